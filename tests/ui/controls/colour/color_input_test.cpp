// The colour field: the children each mode keeps and makes, the bars that
// show a colour and compose one, the picks in the wheel, the square and
// the grids with the codes they report, and the wheel as drawn.
#include "engine/ui/controls/colour/color_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/win_constants.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/colour/color_drop_list.h"
#include "engine/ui/controls/colour/color_scale.h"
#include "engine/ui/ui_module.h"
#include "tests/platform/stub_event.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

using testing_support::StubEvent;

constexpr EngineModule kColourFieldModules[] = {kDrawingModule, kUiModule};

float FieldPx(float n) { return kGeoPixelZero + n; }

class FieldParent : public Frame {
 public:
  FieldParent(unsigned long classId, std::vector<int>& codes) : Frame(classId, "root", nullptr), codes_(codes) {}
  int ActionNotify(NamedObject*, unsigned short code, void*) override {
    codes_.push_back(code);
    return 0;
  }

 private:
  std::vector<int>& codes_;
};

class ColourField : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kColourFieldModules); }
  void SetUp() override {
    root_ = new FieldParent(context_.GetObjectClass("Frame")->ClassID(), codes_);
    root_->width = FieldPx(400);
    root_->height = FieldPx(400);
    root_->Initialize();
  }
  void TearDown() override { TreeNode::Free(root_); }

  ColorInput* Make(unsigned short mode, float side = 200) {
    auto* field = dynamic_cast<ColorInput*>(context_.GetObjectClass("ColorInput")->NewObject("field", root_));
    field->x = field->y = 0;
    field->width = field->height = FieldPx(side);
    field->mode = mode;
    field->Initialize();
    root_->ConfigureChildren(nullptr);
    codes_.clear();
    return field;
  }

  // A press, a drag and a release at a point of the field in pixels.
  void Click(ColorInput* field, float px, float py) {
    const XY origin = field->ActualDrawPositionBeforeTransform();
    const float pixel = field->SizeBeforeTransform().w / 200;
    StubEvent event(kEventButtonPress, XY{origin.x + px * pixel, origin.y + py * pixel});
    field->WhenEvent(nullptr, kEventButtonPress, &event);
    field->WhenEvent(nullptr, kEventDrag, &event);
    field->WhenEvent(nullptr, kEventButtonRelease, &event);
  }

  AppContext context_;
  std::vector<int> codes_;
  FieldParent* root_ = nullptr;
};

TEST_F(ColourField, AFieldOfNoModeStartsInHSVWithAVerticalScaleAndNoBars) {
  ColorInput* field = Make(0);
  EXPECT_EQ(field->mode, kInputHSV);
  EXPECT_NE(field->vertical_scale, nullptr);
  EXPECT_EQ(field->bars[0], nullptr);
  auto* byScript = dynamic_cast<ColorInput*>(context_.GetObjectClass("ColorInput")->NewObject("s", root_));
  EXPECT_EQ(byScript->width, 3.0f);
  EXPECT_EQ(byScript->height, 3.0f);
}

TEST_F(ColourField, SwitchingModesKeepsTheBarsItCanUseAndRecoloursThem) {
  ColorInput* field = Make(kInputCMYK);
  ASSERT_NE(field->bars[3], nullptr);
  ColorScale* first = field->bars[0];
  field->SetMode(kInputCMY);
  EXPECT_EQ(field->bars[0], first) << "bars 1-3 stay";
  EXPECT_EQ(field->bars[3], nullptr) << "bar 4 goes";
  EXPECT_EQ(first->color1, (RGBA{255, 255, 255, 255}));
  EXPECT_EQ(first->color2, (RGBA{0, 255, 255, 255}));
  field->SetMode(kInputHLV);
  EXPECT_EQ(field->bars[0], nullptr);
  EXPECT_NE(field->vertical_scale, nullptr);
  EXPECT_EQ(field->FirstChildInType(ClassIdByName("ColorScale")), nullptr) << "the bars are gone";
}

TEST_F(ColourField, TheBarsShowTheColourAndComposeIt) {
  ColorInput* field = Make(kInputRGB);
  field->SetColor(RGBA{255, 128, 0, 255});
  EXPECT_FLOAT_EQ(field->bars[0]->scale_value, 1.0f);
  EXPECT_NEAR(field->bars[1]->scale_value, 0.502f, 0.001f);
  EXPECT_FLOAT_EQ(field->bars[2]->scale_value, 0.0f);

  field->bars[2]->scale_value = 1;
  field->ActionNotify(field->bars[2], kScaleDragged, nullptr);
  EXPECT_EQ(field->color, (RGBA{255, 128, 255, 255}));
  field->ActionNotify(field->bars[2], kScaleDragged, nullptr);
  field->ActionNotify(field->bars[2], kScalePressEnded, nullptr);
  EXPECT_EQ(codes_, (std::vector<int>{24, 3})) << "an unchanged drag reports nothing, the release always";
}

TEST_F(ColourField, MovingACMYKInkBarSetsTheBlackBarToTheLeastInk) {
  ColorInput* field = Make(kInputCMYK);
  field->bars[0]->scale_value = 0.2f;
  field->bars[1]->scale_value = 0.7f;
  field->bars[2]->scale_value = 0.4f;
  field->ActionNotify(field->bars[0], kScaleDragged, nullptr);
  EXPECT_FLOAT_EQ(field->bars[3]->scale_value, 0.2f);
}

TEST_F(ColourField, TheWheelAndTheSquarePickByPosition) {
  ColorInput* wheel = Make(kInputHLV);
  wheel->vertical_scale->scale_value = 0.5f;
  // The main area runs from 5 to 180 across and from 10 to 190 down.
  Click(wheel, 5 + 87.5f, 10 + 90);
  EXPECT_EQ(wheel->color, (RGBA{127, 127, 127, 255})) << "the centre is grey at lightness 0.5";
  EXPECT_EQ(codes_, (std::vector<int>{24, 3})) << "the drag reports 24, the release 3";
  Click(wheel, 180, 10 + 90);
  EXPECT_GE(wheel->color.red, 250) << "the rim to the right is red";
  EXPECT_LE(wheel->color.green, 3);

  ColorInput* square = Make(kInputHSV);
  square->vertical_scale->scale_value = 0;  // red
  Click(square, 180, 10);
  EXPECT_EQ(square->color, (RGBA{255, 0, 0, 255})) << "the top right is the pure hue";
  Click(square, 100, 190);
  EXPECT_EQ(square->color, (RGBA{0, 0, 0, 255})) << "the bottom is black";
}

TEST_F(ColourField, PickingTheSameCellTwiceReportsTwiceButChangesOnce) {
  ColorInput* grid = Make(kInputUniform);
  // The grid area starts 10 pixels in; cells are 11.25 pixels.
  Click(grid, 10 + 11.25f * 15.5f, 10 + 11.25f * 15.5f);
  EXPECT_EQ(grid->color, (RGBA{255, 255, 255, 255}));
  grid->color = RGBA{1, 2, 3, 4};
  Click(grid, 10 + 11.25f * 15.5f, 10 + 11.25f * 15.5f);
  EXPECT_EQ(grid->color, (RGBA{1, 2, 3, 4})) << "the same cell changes nothing";
  EXPECT_EQ(codes_, (std::vector<int>{24, 3, 3})) << "a drag within the picked cell reports nothing";

  ColorInput* blend = Make(kInputBlend);
  blend->corners[1] = RGBA{10, 200, 30, 255};
  // The blend grid starts 30 pixels in; cells are 8.75 pixels; a point past
  // the right edge counts as the last column.
  Click(blend, 199, 31);
  EXPECT_EQ(blend->selected_row, 0);
  EXPECT_EQ(blend->selected_column, 15);
  EXPECT_EQ(blend->color, (RGBA{10, 200, 30, 255}));
}

TEST_F(ColourField, BlendCornersArePickedWithColourListsAndOutliveTheMode) {
  ColorInput* blend = Make(kInputBlend);
  for (ColorDropList* corner : blend->corner_lists) ASSERT_NE(corner, nullptr);
  EXPECT_EQ(blend->corner_lists[1]->color, (RGBA{255, 0, 0, 255})) << "each list starts at its corner";
  blend->corner_lists[1]->SetColor(RGBA{10, 200, 30, 255}, false);
  blend->ActionNotify(blend->corner_lists[1], 11, nullptr);
  EXPECT_EQ(blend->corners[1], (RGBA{10, 200, 30, 255}));
  EXPECT_EQ(codes_, std::vector<int>{3}) << "the choice is reported as a change";
  Click(blend, 199, 31);
  EXPECT_EQ(blend->color, (RGBA{10, 200, 30, 255})) << "row 0, column 15 is the top right corner";

  blend->corner_lists[2]->SetColor(RGBA{7, 8, 9, 255}, false);
  blend->SetMode(kInputHSV);
  EXPECT_EQ(blend->FirstChildInType(ClassIdByName("ColorDropList")), nullptr) << "the lists are gone";
  EXPECT_EQ(blend->corners[2], (RGBA{7, 8, 9, 255})) << "the swatch's colour was kept";
  blend->SetMode(kInputBlend);
  EXPECT_EQ(blend->corner_lists[2]->color, (RGBA{7, 8, 9, 255}));
}

int ChannelSum(os::Color32 c) { return c.r + c.g + c.b; }

TEST_F(ColourField, TheWheelAndTheSquareAreDrawnFromTheVerticalScale) {
  PaintSurface surface(200, 200);
  ColorInput* wheel = Make(kInputHLV);
  wheel->vertical_scale->scale_value = 0.5f;
  XY at{0, 0};
  WH size = wheel->SizeBeforeTransform();
  wheel->DrawSelf(at, size);
  const os::Color32 centre = surface.At(92, 100);
  for (int channel : {centre.r, centre.g, centre.b}) EXPECT_NEAR(channel, 127, 2) << "the centre is grey";
  const os::Color32 rim = surface.At(176, 100);
  EXPECT_GT(rim.r, 200) << "red on the right rim";
  EXPECT_LT(rim.b, 40);
  EXPECT_EQ(surface.At(8, 13), kPaintSilver) << "outside the circle";
  ASSERT_NE(wheel->picture, nullptr);
  wheel->Rebuild();
  EXPECT_EQ(wheel->picture, nullptr) << "a rebuild drops the picture";

  ColorInput* square = Make(kInputHSV);
  square->vertical_scale->scale_value = 0;  // red
  square->DrawSelf(at, size);
  EXPECT_GT(ChannelSum(surface.At(14, 17)), 700) << "white at the top left (beside the marker)";
  const os::Color32 hue = surface.At(177, 12);
  EXPECT_GT(hue.r, 240) << "the hue at the top right";
  EXPECT_LT(hue.g + hue.b, 30);
  EXPECT_LT(ChannelSum(surface.At(90, 188)), 20) << "black along the bottom";
}

}  // namespace
