// The colour pad: its layout in one row or two, typed channels forced into
// 0..255 and pushed to the output swatch, the field's picks, the picture
// picker in the field's place, and where the pad reports its changes.
#include "engine/ui/controls/colour/color_pad.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/os/display.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/inputs/up_down_input.h"
#include "engine/ui/controls/buttons/drawing_button.h"
#include "engine/ui/controls/colour/color_box.h"
#include "engine/ui/controls/colour/color_input.h"
#include "engine/ui/controls/colour/image_pick_frame.h"
#include "engine/ui/controls/text/text_line.h"
#include "engine/ui/ui_module.h"
#include "tests/platform/stub_event.h"

namespace {

using testing_support::StubEvent;

constexpr EngineModule kColorPadTestModules[] = {kDrawingModule, kUiModule};

// A parent logging who reported which code.
class PadParent : public Frame {
 public:
  PadParent(unsigned long classId, std::vector<std::pair<NamedObject*, int>>& log)
      : Frame(classId, "root", nullptr), log_(log) {}
  int ActionNotify(NamedObject* sender, unsigned short code, void*) override {
    log_.emplace_back(sender, code);
    return 0;
  }

 private:
  std::vector<std::pair<NamedObject*, int>>& log_;
};

float PixelsOf(float scalar) { return scalar - kGeoPixelZero; }

class ColorPadTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kColorPadTestModules); }
  void SetUp() override {
    root_ = new PadParent(context_.GetObjectClass("Frame")->ClassID(), log_);
    root_->width = kGeoPixelZero + 600;
    root_->height = kGeoPixelZero + 400;
    root_->Initialize();
  }
  void TearDown() override { TreeNode::Free(root_); }

  ColorPad* Make(float w, float h, bool alpha = false, ColorBox* swatch = nullptr, ImageStruct* picture = nullptr) {
    auto* pad = new ColorPad(context_.GetObjectClass("ColorPad")->ClassID(), "pad", root_);
    pad->image = picture;
    pad->border_style = 0;
    pad->width = kGeoPixelZero + w;
    pad->height = kGeoPixelZero + h;
    pad->with_alpha = alpha;
    pad->color_output = swatch;
    pad->Initialize();
    pad->ConfigureChildren(nullptr);
    log_.clear();
    return pad;
  }
  ColorBox* Swatch(RGBA colour) {
    auto* box = new ColorBox(nullptr, root_);
    box->color = colour;
    box->Initialize();
    return box;
  }
  static void Type(UpDownInput* input, const char* text) {
    input->input->SetText(text, 0);
    input->ActionNotify(input->input, kTextLineKeyChanged, nullptr);
    input->ActionNotify(input->input, kTextLineCommitted, nullptr);
  }
  static std::string Shown(UpDownInput* input) { return input->input->GetText() ? input->input->GetText() : ""; }

  AppContext context_;
  std::vector<std::pair<NamedObject*, int>> log_;
  PadParent* root_ = nullptr;
};

TEST_F(ColorPadTest, TheModeButtonsLieInOneRowOnAWidePadAndInTwoOnANarrowOne) {
  // Left to right: "HLVColor", "HSVColor", "RGBColor", "GridColor",
  // "GridentColor", "GrayColor", "CMYKColor", "CMYColor"; made in the order
  // HSV, HLV, RGB, Grid, Grident, CMYK, Gray, CMY.
  const int slots[8] = {1, 0, 2, 3, 4, 6, 5, 7};
  struct Case {
    float width;
    float step;
    int perRow;
  } cases[] = {{256, 32, 8}, {200, 56, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    ColorPad* pad = Make(c.width, 194);
    const float firstRow = PixelsOf(pad->ModeButton(0)->y);
    EXPECT_FLOAT_EQ(firstRow, 194 - (c.perRow == 8 ? 40 : 74) + 8);
    for (int k = 0; k < 8; ++k) {
      ASSERT_NE(pad->ModeButton(k), nullptr);
      const int slot = slots[k];
      EXPECT_FLOAT_EQ(PixelsOf(pad->ModeButton(k)->x), c.step * (slot % c.perRow));
      EXPECT_FLOAT_EQ(PixelsOf(pad->ModeButton(k)->y), firstRow + (slot >= c.perRow ? 34 : 0));
    }
  }
}

TEST_F(ColorPadTest, TheFieldAndTheInputsShareTheWidth) {
  struct Case {
    float width;
    bool alpha;
    float field, inputWidth, inputHeight, step;
  } cases[] = {
      {100, false, 46, 50, 24, 48},       // narrow: G = 194 - 74, (120 - 24) / 2
      {256, false, 192, 60, 24, 65},      // G = 154
      {256, true, 192, 60, 22, 44},       // (154 - 22) / 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << (c.alpha ? " with alpha" : ""));
    ColorPad* pad = Make(c.width, 194, c.alpha);
    ASSERT_NE(pad->Field(), nullptr);
    EXPECT_FLOAT_EQ(PixelsOf(pad->Field()->width), c.field);
    for (int k = 0; k < (c.alpha ? 4 : 3); ++k) {
      ASSERT_NE(pad->Input(k), nullptr);
      EXPECT_FLOAT_EQ(PixelsOf(pad->Input(k)->x), c.field + 4);
      EXPECT_FLOAT_EQ(PixelsOf(pad->Input(k)->y), c.step * k);
      EXPECT_FLOAT_EQ(PixelsOf(pad->Input(k)->width), c.inputWidth);
      EXPECT_FLOAT_EQ(PixelsOf(pad->Input(k)->height), c.inputHeight);
    }
    EXPECT_EQ(pad->Input(3) != nullptr, c.alpha);
  }
}

TEST_F(ColorPadTest, TypingPastTheRangeShowsAndUses255AndReportsForTheSwatch) {
  ColorBox* swatch = Swatch(RGBA{10, 20, 30, 255});
  ColorPad* pad = Make(256, 194, false, swatch);
  EXPECT_EQ(Shown(pad->Input(1)), "20") << "the pad starts from the swatch's colour";
  Type(pad->Input(0), "300");
  EXPECT_EQ(Shown(pad->Input(0)), "255");
  EXPECT_EQ(pad->color, (RGBA{255, 20, 30, 255}));
  EXPECT_EQ(swatch->color, (RGBA{255, 20, 30, 255}));
  EXPECT_EQ(pad->Field()->color.red, 255) << "the field follows the inputs";
  ASSERT_FALSE(log_.empty());
  EXPECT_EQ(log_.back(), (std::pair<NamedObject*, int>{swatch, 3})) << "reported on the swatch's behalf";
}

TEST_F(ColorPadTest, APadWithoutSwatchReportsToItsParentAndForgetsADeletedSwatch) {
  ColorPad* pad = Make(256, 194);
  Type(pad->Input(2), "-5");
  EXPECT_EQ(pad->color, (RGBA{0, 0, 0, 255}));
  ASSERT_FALSE(log_.empty());
  EXPECT_EQ(log_.back(), (std::pair<NamedObject*, int>{pad, 3}));

  ColorBox* swatch = Swatch(RGBA{1, 2, 3, 255});
  pad->SetOutputBox(swatch, false);
  EXPECT_EQ(pad->color, (RGBA{1, 2, 3, 255}));
  swatch->Detach();
  TreeNode::Free(swatch);
  EXPECT_EQ(pad->color_output, nullptr);
  Type(pad->Input(0), "7");
  EXPECT_EQ(log_.back(), (std::pair<NamedObject*, int>{pad, 3}));
}

TEST_F(ColorPadTest, APickOnReleaseMakesAClearedColourOpaque) {
  ColorPad* pad = Make(256, 194, true);
  Type(pad->Input(3), "0");
  EXPECT_EQ(pad->color, (RGBA{0, 0, 0, 0}));
  pad->Field()->color = RGBA{200, 100, 50, 255};
  pad->ActionNotify(pad->Field(), 24, nullptr);
  EXPECT_EQ(pad->color, (RGBA{200, 100, 50, 0})) << "while moving the pad keeps its alpha";
  Type(pad->Input(0), "0");
  Type(pad->Input(1), "0");
  Type(pad->Input(2), "0");
  EXPECT_EQ(pad->color, (RGBA{0, 0, 0, 0}));
  pad->Field()->color = RGBA{200, 100, 50, 255};
  pad->ActionNotify(pad->Field(), 3, nullptr);
  EXPECT_EQ(pad->color, (RGBA{200, 100, 50, 255}));
  EXPECT_EQ(Shown(pad->Input(3)), "255");
}

TEST_F(ColorPadTest, AModeButtonSwitchesTheField) {
  ColorPad* pad = Make(256, 194);
  struct Case {
    int button;
    unsigned short mode;
  } cases[] = {{2, kInputRGB}, {0, kInputHLV}, {1, kInputHSV}, {6, kInputGray}, {5, kInputCMYK}};
  for (const Case& c : cases) {
    pad->ActionNotify(pad->ModeButton(c.button), kNotifyPushActivated, nullptr);
    EXPECT_EQ(pad->Field()->mode, c.mode) << c.button;
  }
}

// Given a picture, the pad picks from it in the field's place: a press
// takes the screen colour under the pointer and keeps the pad's alpha, the
// steps of a drag are not taken.
TEST_F(ColorPadTest, APictureTakesTheFieldsPlaceAndAPressInItPicks) {
  std::unique_ptr<os::Display> display = os::Display::OpenHeadless();
  os::Display* const before = g_platformContext->display;
  g_platformContext->display = display.get();
  auto olive = os::Surface::Create(4, 4);
  olive->Fill(os::Color32::FromRGB(120, 130, 40));
  display->PutOnScreen(os::IPoint{50, 50}, *olive, nullptr);
  display->WarpPointer(os::IPoint{51, 51});

  ImagePtr picture(CreateImage(nullptr, 8, 8, false, RGBA{0, 0, 255, 255}, false));
  ColorBox* swatch = Swatch(RGBA{1, 2, 3, 90});
  ColorPad* pad = Make(256, 194, true, swatch, picture.get());
  EXPECT_EQ(pad->Field(), nullptr);
  EXPECT_EQ(pad->ModeButton(0), nullptr) << "no mode buttons beside a picture";
  ImagePickFrame* picker = pad->Picker();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->image, picture.get());
  EXPECT_FLOAT_EQ(PixelsOf(picker->width), 192) << "the field's room";
  EXPECT_FLOAT_EQ(PixelsOf(picker->height), 154);

  StubEvent drag(kEventDrag);
  picker->WhenEvent(nullptr, kEventDrag, &drag);
  EXPECT_EQ(swatch->color, (RGBA{1, 2, 3, 90})) << "a step of the drag is not taken";
  EXPECT_TRUE(log_.empty());
  StubEvent press(kEventButtonPress);
  picker->WhenEvent(nullptr, kEventButtonPress, &press);
  EXPECT_EQ(pad->color, (RGBA{120, 130, 40, 90})) << "the pad keeps its alpha";
  EXPECT_EQ(swatch->color, pad->color);
  EXPECT_EQ(Shown(pad->Input(1)), "130");
  EXPECT_EQ(log_, (std::vector<std::pair<NamedObject*, int>>{{swatch, 3}}));
  g_platformContext->display = before;
}

}  // namespace
