// Texts drawn through the current device: the length rules and the default
// font.
#include "engine/ui/controls/paint/device_text.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/app_context.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

// Draws short black texts on small white surfaces and compares the resulting bitmaps, since the
// drawing call itself reports nothing here. The fixture loads the fonts and makes the stock font
// the default before a test runs, which the calls with a null font rely on. Drawn creates a new
// surface just before drawing, so that the text lands on it and earlier results stay intact for
// comparison.
class DeviceText : public testing::Test {
 protected:
  DeviceText() {
    context.LoadAppFonts();
    context.deviceFonts->SetDefaultFont(context.stockFont);
  }
  std::unique_ptr<PaintSurface> Drawn(const char* text, int length, FontNode* font) {
    auto surface = std::make_unique<PaintSurface>(80, 30);
    DrawStringOnDevice(Px(4), Px(4), text, length, font, AllocColor(0, 0, 0), 0);
    return surface;
  }
  AppContext context;
};

TEST_F(DeviceText, LengthZeroDrawsTheWholeTextANegativeLengthNothing) {
  const auto whole = Drawn("abc", 0, nullptr);
  const auto three = Drawn("abc", 3, nullptr);
  const auto two = Drawn("abc", 2, nullptr);
  const auto none = Drawn("abc", -1, nullptr);
  // Rules out blank bitmaps, which would make the comparison below pass for nothing.
  EXPECT_GT(CountNotWhite(whole->Bitmap()), 20);
  EXPECT_TRUE(SamePixels(whole->Bitmap(), three->Bitmap()));
  EXPECT_LT(CountNotWhite(two->Bitmap()), CountNotWhite(three->Bitmap()));
  EXPECT_EQ(CountNotWhite(none->Bitmap()), 0);
}

TEST_F(DeviceText, NoFontDrawsInTheDefaultFont) {
  FontNode* big = context.GetFont(nullptr, "Arial", 0, 700, 28, 0, 0, nullptr, 0);
  ASSERT_NE(big, nullptr);
  const auto none = Drawn("Hello", 0, nullptr);
  const auto defaultFont = Drawn("Hello", 0, context.DefaultFont());
  const auto bigFont = Drawn("Hello", 0, big);
  EXPECT_TRUE(SamePixels(none->Bitmap(), defaultFont->Bitmap()));
  // A different font must change the pixels, or the match above would prove little.
  EXPECT_FALSE(SamePixels(none->Bitmap(), bigFont->Bitmap()));
}

TEST_F(DeviceText, ExtraSpaceWidensTheText) {
  auto widest = [](const os::Surface& s) {
    int right = 0;
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x)
        if (!(s.GetPixel(x, y) == kPaintWhite)) right = std::max(right, x);
    return right;
  };
  const auto plain = Drawn("iii", 0, nullptr);
  auto spaced = std::make_unique<PaintSurface>(80, 30);
  // Called directly because Drawn passes no extra space. Three letters have two gaps, so 5 pixels
  // each move the right end by 10; asking for 9 leaves one for rounding.
  DrawStringOnDevice(Px(4), Px(4), "iii", 0, nullptr, AllocColor(0, 0, 0), Px(5));
  EXPECT_GE(widest(spaced->Bitmap()), widest(plain->Bitmap()) + 9);
}

}  // namespace
