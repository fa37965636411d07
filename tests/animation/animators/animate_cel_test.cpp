// Cel animations as scripts make them: the grid cut from a sprite sheet,
// the rectangles of the grid in whole pixels, rebuilding with the first
// cel's settings, the pixels of a cel with its tint, and the hit test.
#include "engine/animation/animators/animate_cel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/byte_reader.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/script/objects/data_pool.h"
#include "engine/ui/ui_module.h"
#include "tests/animation/animation_script_test.h"
#include "tests/animation/animators/animator_test_modules.h"
#include "tests/vector/modifiers/animator_test_support.h"

namespace {

// SetUpTestSuite registers these once, before the first fixture object is made, so the script
// classes exist by the time Make reads a description.
constexpr EngineModule kCelTestModules[] = {kDrawingModule, kUiModule, kVectorModule, kAnimationModule};

using CelContext = animator_testing::TimerQueueOf<AppContext>;

struct Rgb {
  uint8_t r, g, b;
};

// A 24-bit BMP whose pixel (x, y from the top) has the colour given.
std::string SheetBmp(int width, int height, const std::function<Rgb(int, int)>& colour) {
  // BMP rows are padded to a multiple of four bytes. A width of 3 gives 9 bytes of colour, and (9
  // + 3) & ~3 = 12; a width of 4 is already 12 and stays so.
  const int rowBytes = (width * 3 + 3) & ~3;
  ByteWriter out;
  out.U8('B');
  out.U8('M');
  // The 54 is the 14-byte file header plus the 40-byte info header. A 3 by 4 sheet comes to 54 +
  // 12 * 4 = 102 bytes.
  out.U32(uint32_t(54 + rowBytes * height));
  out.U32(0);
  out.U32(54);
  out.U32(40);
  out.I32(width);
  // A positive height tells a BMP reader that the rows are stored from the bottom up, which is why
  // the pixel loop below starts at height - 1. Writing them top down would turn the sheet upside
  // down and put each strip's colours in the wrong cel.
  out.I32(height);
  out.U16(1);
  out.U16(24);
  out.U32(0);
  out.U32(uint32_t(rowBytes * height));
  out.I32(2835);
  out.I32(2835);
  out.U32(0);
  out.U32(0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = colour(x, y);
      // A 24-bit BMP stores blue, green, red, the reverse of the order in Rgb.
      out.U8(c.b);
      out.U8(c.g);
      out.U8(c.r);
    }
    // Fills the row up to rowBytes. With a width of 3 it writes the bytes 9, 10 and 11; with a
    // width of 4 it writes none.
    for (int pad = width * 3; pad < rowBytes; ++pad) out.U8(0);
  }
  return std::string(out.Data().begin(), out.Data().end());
}

// Each test writes its bitmaps into folder_ and builds cels from them through a script, so the
// loader, the pool and the grid cutting all take part. The screen metrics and the draw context are
// shared by the whole process, so the constructor saves what it changes and the destructor puts it
// back.
class AnimateCels : public AnimationScriptTestOf<CelContext> {
 protected:
  static void SetUpTestSuite() { RegisterModules(kCelTestModules); }
  // One unit a pixel, for the picture sizes and the pixel conversions.
  AnimateCels()
      : saved_(GetScreenMetrics()), savedPitch_{CurrentDrawGC().logicalPitchX, CurrentDrawGC().logicalPitchY} {
    // Starts from a copy, so that pixelSize is the one metric that differs. The saved values were
    // read in the initialiser list, before this body changes anything.
    ScreenMetrics unit = saved_;
    unit.pixelSize = 1;
    SetScreenMetrics(unit);
    CurrentDrawGC().logicalPitchX = CurrentDrawGC().logicalPitchY = 1;
  }
  // Runs after a failed ASSERT too, since that only returns from the test body. Later tests
  // therefore see the metrics and pitches they started with.
  ~AnimateCels() override {
    SetScreenMetrics(saved_);
    CurrentDrawGC().logicalPitchX = savedPitch_.x;
    CurrentDrawGC().logicalPitchY = savedPitch_.y;
  }

  std::string WriteSheet(
      const std::string& name, int width, int height, const std::function<Rgb(int, int)>& colour = [](int, int) {
        return Rgb{10, 20, 30};
      }) {
    const std::string path = folder_ / name;
    // The stream is a temporary that closes at the end of this statement, so the whole picture is
    // on disk before the caller gets the path.
    std::ofstream(path, std::ios::binary) << SheetBmp(width, height, colour);
    return path;
  }
  AnimationCell* Sheet(const std::string& path, const std::string& attributes) {
    // The counter gives each sheet its own name, as some tests make several under one root.
    const std::string name = "sheet" + std::to_string(++made_);
    // The cast gives null when Make fails as well as when it makes another class. The EXPECT below
    // records the failure but does not stop the test, so callers assert on the pointer before
    // using it.
    auto* made = dynamic_cast<AnimationCell*>(
        Make(name.c_str(), "AnimateCel { x = 0; y = 0; pixmap = \"" + path + "\"; " + attributes + " }"));
    EXPECT_NE(made, nullptr);
    return made;
  }
  ScreenMetrics saved_;
  XY savedPitch_;
  int made_ = 0;
};

TEST_F(AnimateCels, ASheetIsCutRowByRowIntoEqualCels) {
  AnimationCell* sheet = Sheet(WriteSheet("sheet.bmp", 400, 300), "rows = 3; cols = 4;");
  ASSERT_NE(sheet, nullptr);
  const std::vector<ImageCell*> cels = sheet->Cels();
  ASSERT_EQ(cels.size(), 12u);
  EXPECT_EQ(sheet->FrameNumber(), 12);
  for (ImageCell* cel : cels) {
    EXPECT_EQ(cel->rect.w, 100.0f);
    EXPECT_EQ(cel->rect.h, 100.0f);
    EXPECT_EQ(cel->owner, sheet);
    EXPECT_TRUE(cel->flags & kObjInternal);
  }
  // Cel 5 is row 1, column 1 (5 = 1 * 4 + 1), and cel 11 is row 2, column 3, so x is the column
  // times 100 and y the row times 100. A grid filled column by column would fail here.
  EXPECT_EQ(cels[5]->rect, (XYWH{100, 100, 100, 100}));
  EXPECT_EQ(cels[11]->rect, (XYWH{300, 200, 100, 100}));
}

TEST_F(AnimateCels, TheDefaultRectsAreWholePixelsWhileTheCutKeepsFractions) {
  AnimationCell* sheet = Sheet(WriteSheet("ten.bmp", 10, 10), "rows = 1; cols = 3;");
  ASSERT_NE(sheet, nullptr);
  std::vector<ImageCell*> cels = sheet->Cels();
  ASSERT_EQ(cels.size(), 3u);
  // A width of 10 cut in three gives 3.333 a cel, so the second starts at 3.333 and the third at
  // 6.667.
  const float cut[] = {0, 3.333f, 6.667f};
  for (size_t i = 0; i < cels.size(); ++i) {
    EXPECT_NEAR(cels[i]->rect.x, cut[i], 0.001f) << i;
    EXPECT_NEAR(cels[i]->rect.w, 3.333f, 0.001f) << i;
  }
  // Rewrites the rectangles of the existing cels, so the pointers fetched above stay good and show
  // the new values.
  sheet->GetDefaultRect();
  // The last cel starts at 6, not at 7 as rounding 6.667 would give. Three cels of 3 cover 9 of
  // the 10 pixels and leave the last column out.
  const float whole[] = {0, 3, 6};
  for (size_t i = 0; i < cels.size(); ++i) {
    EXPECT_EQ(cels[i]->rect.x, whole[i]) << i;
    EXPECT_EQ(cels[i]->rect.w, 3.0f) << i;
  }
}

TEST_F(AnimateCels, NoRowsNoColsOrNoSheetKeepNoFrames) {
  const std::string path = WriteSheet("plain.bmp", 40, 40);
  // Zero and negative counts are both tried, on either side of the grid. The sheet object itself
  // must still be made; it just holds no cels, and asking it for pixels gives an empty result.
  for (const char* grid : {"rows = 0; cols = 4;", "rows = 2; cols = 0;", "rows = -1; cols = 2;"}) {
    AnimationCell* sheet = Sheet(path, grid);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->FrameNumber(), 0) << grid;
    int w = 0, h = 0;
    AntialiasData ad;
    EXPECT_TRUE(sheet->GetObjectRGBAPixels(w, h, ad, false, false).empty()) << grid;
  }
  auto* bare = dynamic_cast<AnimationCell*>(Make("bare", "AnimateCel { rows = 2; cols = 2; }"));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->FrameNumber(), 0) << "no sheet";
}

TEST_F(AnimateCels, AGridPastTheCapIsRefused) {
  // The product is 10,000,000,000, more than a 32-bit int can hold, so the refusal must also work
  // for counts whose plain int product would overflow.
  AnimationCell* sheet = Sheet(WriteSheet("wide.bmp", 100, 100), "rows = 100000; cols = 100000;");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->FrameNumber(), 0);
  // The refusal must be told to the script's author, in a report that mentions the cels, and not
  // only show as an empty animation.
  EXPECT_NE(Reports().find("cels"), std::string::npos) << Reports();
}

TEST_F(AnimateCels, ChangingRowsKeepsTheFirstCelsSettingsOnEveryNewCel) {
  AnimationCell* sheet = Sheet(WriteSheet("grid.bmp", 40, 40), "rows = 1; cols = 2;");
  ASSERT_NE(sheet, nullptr);
  // These settings go on the first cel alone; the second keeps its own, so finding them on all
  // four later proves they were copied from the first.
  ImageCell* first = sheet->Cels().front();
  first->transparency = 0.5f;
  first->redIntensity = 0.25f;
  first->SetAngle(1.0);
  first->width = 33;
  TaggedValue rows(KernelTag(kKernelInt), ZeroValue());
  rows.value.i = 2;
  // Setting the attribute rebuilds the grid before it returns. The cels are fetched again
  // afterwards, and first is not used any more, because a rebuild may replace the objects it
  // pointed to.
  ASSERT_TRUE(sheet->SetAttributeValue("rows", rows));
  const std::vector<ImageCell*> cels = sheet->Cels();
  ASSERT_EQ(cels.size(), 4u);
  for (ImageCell* cel : cels) {
    EXPECT_EQ(cel->transparency, 0.5f);
    EXPECT_EQ(cel->redIntensity, 0.25f);
    EXPECT_EQ(cel->angle, 1.0);
    EXPECT_EQ(cel->width, 33.0f);
    // The rectangle is not among the settings carried over: 40 pixels in two rows give 20, where
    // the first cel had 40.
    EXPECT_EQ(cel->rect.h, 20.0f) << "the new grid's cells";
  }
}

TEST_F(AnimateCels, ACelsPixelsAreItsStripBottomRowFirstWithItsTint) {
  // Two rows: the top strip red above a blue row, the bottom strip green.
  const auto colour = [](int, int y) { return y < 2 ? (y == 0 ? Rgb{255, 0, 0} : Rgb{0, 0, 255}) : Rgb{0, 255, 0}; };
  AnimationCell* sheet = Sheet(WriteSheet("strips.bmp", 3, 4, colour), "rows = 2; cols = 1;");
  ASSERT_NE(sheet, nullptr);
  ImageCell* top = sheet->Cels().front();
  int w = 0, h = 0;
  AntialiasData ad;
  std::vector<uint8_t> pixels = top->GetObjectRGBAPixels(w, h, ad, false, false);
  ASSERT_EQ(w, 3);
  ASSERT_EQ(h, 2);
  // The cel covers sheet rows 0 (red) and 1 (blue), so its bottom row is blue. A row is 3 * 4 = 12
  // bytes, which puts the red row at offset 12.
  EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4), (std::vector<uint8_t>{0, 0, 255, 255}))
      << "the strip's bottom row first";
  EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + 12, pixels.begin() + 16), (std::vector<uint8_t>{255, 0, 0, 255}));
  top->transparency = 0.25f;
  pixels = top->GetObjectRGBAPixels(w, h, ad, false, false);
  ASSERT_EQ(pixels.size(), 24u);
  // 255 * 0.75 = 191.25, and adding 0.5 gives 191.75, cut to 191.
  EXPECT_EQ(pixels[3], 191) << "alpha 255 x 0.75 + 0.5";
  EXPECT_EQ(pixels[2], 255) << "intensities of 1 leave the colour";
  // Moves to the second cel, which covers the green rows. Its transparency was not touched; only
  // the top cel was tinted.
  sheet->SetFrame(1, false);
  pixels = sheet->GetObjectRGBAPixels(w, h, ad, false, false);
  ASSERT_EQ(pixels.size(), 24u);
  EXPECT_EQ(pixels[1], 255) << "the animation's pixels are its current cel's";
}

TEST_F(AnimateCels, TransformedPixelsTakeTheCelsDisplayedSize) {
  AnimationCell* sheet = Sheet(WriteSheet("scaled.bmp", 6, 4), "rows = 2; cols = 2;");
  ASSERT_NE(sheet, nullptr);
  ImageCell* cel = sheet->Cels().front();
  // The grid cuts cels of 3 by 2 pixels, so this asks for twice the size each way. With the
  // transform flag set, the answer is 6 * 4 * 4 = 96 bytes rather than the strip's 24.
  cel->width = 6;
  cel->height = 4;
  int w = 0, h = 0;
  AntialiasData ad;
  const std::vector<uint8_t> pixels = cel->GetObjectRGBAPixels(w, h, ad, true, false);
  EXPECT_EQ(w, 6);
  EXPECT_EQ(h, 4);
  EXPECT_EQ(pixels.size(), size_t(w) * size_t(h) * 4);
}

TEST_F(AnimateCels, TheHitTestReadsTheSheetsAlphaAgainstTheThreshold) {
  AnimationCell* sheet = Sheet(WriteSheet("hit.bmp", 20, 10), "rows = 1; cols = 2;");
  ASSERT_NE(sheet, nullptr);
  ImageCell* second = sheet->Cels()[1];
  // The point is relative to the cel: the second one starts at x = 10 in the sheet, yet x = 3 hits
  // it and x = 10 is the first column past its width.
  EXPECT_TRUE(second->HitImage(3, 3));
  EXPECT_FALSE(second->HitImage(10, 3)) << "outside the cel's rectangle";
  EXPECT_FALSE(second->HitImage(-1, 3));
  second->threshold = 0;
  EXPECT_FALSE(second->HitImage(3, 3)) << "a threshold of 0 never hits";
}

TEST_F(AnimateCels, ANeutralCelDrawnAfterATintedOneRestoresTheSharedSheet) {
  AnimationCell* sheet = Sheet(WriteSheet("tint.bmp", 20, 10), "rows = 1; cols = 2;");
  ASSERT_NE(sheet, nullptr);
  std::vector<ImageCell*> cels = sheet->Cels();
  ASSERT_EQ(cels.size(), 2u);
  XY at{0, 0};
  WH size{10, 10};
  // Both cels draw from the one sheet, so the tint a draw applies outlives that draw. The order
  // matters: without a reset, the second cel would come out half transparent too.
  cels[0]->transparency = 0.5f;
  cels[0]->DrawSelf(at, size);
  EXPECT_TRUE(sheet->pixmapTinted);
  cels[1]->DrawSelf(at, size);
  EXPECT_FALSE(sheet->pixmapTinted) << "the neutral cel applied neutral factors once";
  // This is answered from the cel's own settings and not from the state of the sheet, which is
  // neutral again by now.
  EXPECT_TRUE(cels[0]->Need3DDrawDevice());
  EXPECT_FALSE(cels[1]->Need3DDrawDevice());
}

// The alpha of a cel's first pixel (its strip's bottom-left).
int FirstAlpha(ImageCell* cel) {
  int w = 0, h = 0;
  AntialiasData ad;
  const std::vector<uint8_t> pixels = cel->GetObjectRGBAPixels(w, h, ad, false, false);
  // The -1 marks a cel without pixels, so that it cannot be taken for an alpha of 0, which the
  // mask test expects as a real answer.
  return pixels.size() >= 4 ? pixels[3] : -1;
}

TEST_F(AnimateCels, AMaskBecomesTheSheetsAlpha) {
  const std::string mask = WriteSheet("mask.bmp", 4, 2, [](int x, int) {
    // The mask changes at x = 2, exactly where the 4-pixel sheet is cut into two cels, so each cel
    // is wholly clear or wholly opaque.
    const uint8_t grey = x < 2 ? 0 : 255;
    return Rgb{grey, grey, grey};
  });
  AnimationCell* sheet = Sheet(WriteSheet("masked.bmp", 4, 2), "rows = 1; cols = 2; mask = \"" + mask + "\";");
  ASSERT_NE(sheet, nullptr);
  std::vector<ImageCell*> cels = sheet->Cels();
  ASSERT_EQ(cels.size(), 2u);
  EXPECT_EQ(FirstAlpha(cels[0]), 0) << "black in the mask is clear";
  EXPECT_EQ(FirstAlpha(cels[1]), 255) << "white is opaque";
  EXPECT_FALSE(cels[0]->HitImage(1, 1)) << "a clear cel is not hit";
  EXPECT_TRUE(cels[1]->HitImage(1, 1));
}

TEST_F(AnimateCels, SetImageSwapsThePicturesAndKeepsTheGrid) {
  const std::string red = WriteSheet("red.bmp", 4, 2, [](int, int) { return Rgb{255, 0, 0}; });
  AnimationCell* sheet = Sheet(red, "rows = 1; cols = 2;");
  ASSERT_NE(sheet, nullptr);
  // A second user keeps the red entry in the pool.
  ASSERT_NE(Sheet(red, "rows = 1; cols = 1;"), nullptr);
  const std::vector<ImageCell*> cels = sheet->Cels();
  // A plain pointer that does not keep the entry alive. It may be read after the swap only because
  // the second sheet still refers to the entry.
  DataShared* redEntry = sheet->pixmap;
  ASSERT_NE(redEntry, nullptr);
  const std::string green = WriteSheet("green.bmp", 4, 2, [](int, int) { return Rgb{0, 255, 0}; });
  sheet->SetImage(green.c_str(), "");
  ASSERT_NE(sheet->pixmap, redEntry);
  EXPECT_FALSE(redEntry->referrers.Contains(sheet)) << "the old sheet is let go";
  EXPECT_EQ(sheet->Cels(), cels) << "the grid stays";
  // Reads the green byte of the first cel afresh at each call: 0 for the red sheet, 255 for the
  // green one, and -1 if there are no pixels.
  const auto firstGreen = [&] {
    int w = 0, h = 0;
    AntialiasData ad;
    const std::vector<uint8_t> pixels = cels[0]->GetObjectRGBAPixels(w, h, ad, false, false);
    return pixels.size() >= 4 ? int(pixels[1]) : -1;
  };
  EXPECT_EQ(firstGreen(), 255);

  // A missing or broken file, or no name, keeps the picture shown.
  DataShared* shown = sheet->pixmap;
  // The text begins with the BMP signature, so a loader that looks no further than the first two
  // bytes would accept it.
  std::ofstream(folder_ / "broken.bmp", std::ios::binary) << "BM not a picture";
  for (const std::string& name : {folder_ / "missing.bmp", folder_ / "broken.bmp", std::string()}) {
    // Each name is tried as picture and as mask at once; a failure must leave the old picture in
    // place and must not leave a half-loaded mask.
    sheet->SetImage(name.c_str(), name.c_str());
    EXPECT_EQ(sheet->pixmap, shown) << name;
    EXPECT_EQ(sheet->mask, nullptr) << name;
  }
  EXPECT_EQ(firstGreen(), 255);

  // Loading the shown sheet again leaves one record of this user: after
  // one release the entry no longer names it.
  sheet->SetImage(green.c_str(), nullptr);
  ASSERT_EQ(sheet->pixmap, shown);
  shown->Unregister(sheet);
  EXPECT_FALSE(shown->referrers.Contains(sheet));
  // Puts back the record taken away by hand, so that the entry's referrers match sheet->pixmap
  // again when the sheet is let go.
  shown->Register(sheet);

  sheet->SetImage(nullptr, green.c_str());
  // The mask names the file already shown as the picture, so the pool hands out the same entry for
  // both uses.
  EXPECT_EQ(sheet->mask, shown) << "the mask loads on its own";
}

TEST_F(AnimateCels, ACelOutsideAnAnimationHasNoOwnerAndShowsNothing) {
  auto* cel = dynamic_cast<ImageCell*>(Make("loose", "ImageCel { rect = (0, 0, 10, 10); }"));
  ASSERT_NE(cel, nullptr);
  EXPECT_EQ(cel->owner, nullptr);
  EXPECT_TRUE(cel->IsTransparent());
  EXPECT_FALSE(cel->HitImage(1, 1));
  int w = 0, h = 0;
  AntialiasData ad;
  EXPECT_TRUE(cel->GetObjectRGBAPixels(w, h, ad, false, false).empty());
}

TEST_F(AnimateCels, AnglesAreNormalisedOnceAndSizesGiveTheScale) {
  auto* cel = dynamic_cast<ImageCell*>(Make("turned", "ImageCel { rect = (0, 0, 100, 100); }"));
  ASSERT_NE(cel, nullptr);
  struct Case {
    double given, stored;
  };
  // A full turn is 6.2831853. 7 - 6.2831853 = 0.7168147 and -1 + 6.2831853 = 5.2831853, but 13
  // loses one turn only and stays above a full one at 6.7168147.
  for (const Case& c : {Case{7.0, 0.7168148}, Case{-1.0, 5.2831852}, Case{13.0, 6.7168148}}) {
    cel->SetAngle(c.given);
    EXPECT_NEAR(cel->angle, c.stored, 1e-6) << c.given;
  }
  cel->height = 200;
  // The scale is the displayed size over the rectangle: 200 / 100 = 2 down, and 1 across because
  // no width was set.
  EXPECT_EQ(cel->GetScale(), (XY{1, 2}));
  cel->rect.w = 0;
  // A zero width would mean dividing by zero. Both factors fall back to 1, including the vertical
  // one, which was 2 a moment ago.
  EXPECT_EQ(cel->GetScale(), (XY{1, 1})) << "an empty rectangle";
}

TEST_F(AnimateCels, AWrittenAnimationCarriesItsFirstCelsPlace) {
  AnimationCell* sheet = Sheet(WriteSheet("written.bmp", 20, 10), "rows = 1; cols = 2;");
  ASSERT_NE(sheet, nullptr);
  for (ImageCell* cel : sheet->Cels()) {
    // The cels get a place different from the sheet's 5 and 6, so the text shows whose place was
    // written.
    cel->x = 12;
    cel->y = 34;
  }
  sheet->x = 5;
  sheet->y = 6;
  const std::string path = folder_ / "written.yobj";
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  int lines = 0;
  sheet->WriteToFileWhenEditing(path.c_str(), nullptr, root_, f, lines, 0, 0);
  // Closing flushes the buffered text; reading the file before this could miss part of it.
  std::fclose(f);
  const std::string text = ReadFileText(path);
  EXPECT_NE(text.find("x=12"), std::string::npos) << text;
  EXPECT_NE(text.find("y=34"), std::string::npos) << text;
  EXPECT_EQ(sheet->x, 5.0f) << "its own place stays";
  ObjType* group = RegisteredType("Group");
  ASSERT_NE(group, nullptr);
  // The flag belongs to the type and so is shared by every Group. If writing left it cleared,
  // objects written later would be affected too.
  EXPECT_TRUE(group->classFlags & kClassHidesMembers) << "groups hide x and y again";
}

}  // namespace
