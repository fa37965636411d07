// Colour-stop sliders: stops written from colours and lengths and read
// back, a stop added between two takes the colour between them, all stops
// take one colour with or without its alpha, a disabled slider ignores a
// dropped swatch, and the strip shows the gradient of the stops.
#include "engine/ui/controls/colour/color_slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/colour/color_box.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/ui_module.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

// Checks that a slider's stops, a thumb position and a box colour for each, follow from the
// colours and lengths given and can be read back. The fixture registers the engine modules once
// for the suite, then builds a 400-pixel root frame for each test. Sliders are made as children of
// that root, and TearDown frees the root alone, so a test must not free its slider itself. Most
// tests go in through SetSpectrum and look at the result through Entries or GetSpectrum; the last
// one draws and reads pixels.
constexpr EngineModule kColourStopModules[] = {kDrawingModule, kUiModule};
constexpr RGBA kRedStop{255, 0, 0, 255};
constexpr RGBA kBlueStop{0, 0, 255, 255};
constexpr RGBA kGreenStop{0, 255, 0, 255};

class ColourStops : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kColourStopModules); }
  void SetUp() override {
    root_ = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject("root", nullptr));
    root_->width = root_->height = kGeoPixelZero + 400;
    root_->Initialize();
  }
  void TearDown() override { TreeNode::Free(root_); }

  // Leaves the width unset so that the slider keeps its own default, which the first test
  // measures. The root is passed as parent, so the pointer is valid until TearDown.
  ColorSpectrumSlider* MakeSpectrum() {
    auto* slider =
        dynamic_cast<ColorSpectrumSlider*>(context_.GetObjectClass("ColorSpectrumSlider")->NewObject("s", root_));
    slider->x = slider->y = 0;
    slider->Initialize();
    return slider;
  }

  // Keeps the order of Entries, so a comparison with a list checks both the places and the order
  // of the stops.
  static std::vector<float> Positions(const ColorSlider* slider) {
    std::vector<float> p;
    for (const ThumbEntry& e : slider->Entries()) p.push_back(e.position);
    return p;
  }

  AppContext context_;
  Frame* root_ = nullptr;
};

TEST_F(ColourStops, StopsAreWrittenFromColoursAndLengthsAndReadBack) {
  ColorSpectrumSlider* slider = MakeSpectrum();
  EXPECT_NEAR(slider->SizeBeforeTransform().w, Pixels(272), 1e-4) << "the default width";
  const RGBA two[] = {kRedStop, kBlueStop};
  // With an empty length list the two colours land on the two ends, 0 and 1.
  slider->SetSpectrum(two, {});
  EXPECT_EQ(Positions(slider), (std::vector<float>{0, 1}));
  std::vector<RGBA> colours;
  std::vector<float> lengths;
  // Lengths are the gaps between neighbouring stops, one fewer than the colours: stops at 0 and 1
  // give the single length 1.
  slider->GetSpectrum(colours, lengths, false);
  EXPECT_EQ(colours, (std::vector<RGBA>{kRedStop, kBlueStop}));
  EXPECT_EQ(lengths, (std::vector<float>{1}));

  const RGBA three[] = {kRedStop, kGreenStop, kBlueStop};
  // Lengths add up to positions: the second stop sits at 0.25 and the third at 0.25 + 0.75 = 1.
  const float spread[] = {0.25f, 0.75f};
  slider->SetSpectrum(three, spread);
  const std::vector<float> placed = Positions(slider);
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_FLOAT_EQ(placed[0], 0);
  EXPECT_FLOAT_EQ(placed[1], 0.25f);
  EXPECT_FLOAT_EQ(placed[2], 1) << "the last colour always goes to the end";

  const RGBA one[] = {kGreenStop};
  slider->SetSpectrum(one, {});
  // With its one stop moved to the middle, the slider has nothing at 0 or 1. Reading back fills
  // both ends with the nearest colour, so one stop gives three colours and two lengths of 0.5.
  slider->UpdateEntry(slider->Entries().front().thumb, 0.5f);
  slider->GetSpectrum(colours, lengths, false);
  EXPECT_EQ(colours, (std::vector<RGBA>{kGreenStop, kGreenStop, kGreenStop}));
  EXPECT_EQ(lengths, (std::vector<float>{0.5f, 0.5f}));
  slider->GetSpectrum(colours, lengths, true);
  EXPECT_EQ(colours.back(), kGreenStop) << "wrapping ends in the first colour";
}

TEST_F(ColourStops, AListOfTooManyColoursMakesAtMostTheMostStops) {
  ColorSpectrumSlider* slider = MakeSpectrum();
  // Goes 500 over the limit. The surplus is dropped without an error, and the last stop that is
  // kept still sits at 1, so the stops span the whole strip.
  const std::vector<RGBA> many(kMostColourStops + 500, kRedStop);
  slider->SetSpectrum(many, {});
  EXPECT_EQ(slider->Entries().size(), kMostColourStops);
  EXPECT_FLOAT_EQ(slider->Entries().back().position, 1);
}

TEST_F(ColourStops, ANewStopTakesTheColourBetweenItsNeighbours) {
  ColorSpectrumSlider* slider = MakeSpectrum();
  const RGBA two[] = {kRedStop, kBlueStop};
  slider->SetSpectrum(two, {});
  // The path runs 256 pixels from 8 pixels in; with a 16-pixel stop a
  // quarter of the usable 240 pixels lies 68 pixels along.
  const auto added = slider->AddThumbAt(XY{Pixels(8 + 68), Pixels(8)});
  // An ASSERT, because the lines below dereference the optional.
  ASSERT_TRUE(added.has_value());
  // The point is 68 pixels along the path; less half a stop, 8 pixels, that is 60 of the usable
  // 240, or 0.25.
  EXPECT_NEAR(added->position, 0.25f, 1e-4);
  // Channels are cut down, not rounded: red is 255 * 0.75 = 191.25, giving 191, and blue is 255 *
  // 0.25 = 63.75, giving 63.
  EXPECT_EQ(dynamic_cast<ColorBox*>(added->thumb)->color, (RGBA{191, 0, 63, 255}));
}

TEST_F(ColourStops, AllStopsTakeOneColourWithOrWithoutItsAlpha) {
  ColorSpectrumSlider* slider = MakeSpectrum();
  // The two alphas differ, so the result shows whether each stop kept its own.
  const RGBA two[] = {RGBA{255, 0, 0, 100}, RGBA{0, 0, 255, 200}};
  slider->SetSpectrum(two, {});
  // With the second argument false, red, green and blue are replaced and the alphas 100 and 200
  // stay; with true, below, the 4 replaces them as well.
  slider->SetAllColor(RGBA{1, 2, 3, 4}, false, false);
  std::vector<RGBA> colours;
  std::vector<float> lengths;
  slider->GetSpectrum(colours, lengths, false);
  EXPECT_EQ(colours, (std::vector<RGBA>{RGBA{1, 2, 3, 100}, RGBA{1, 2, 3, 200}}));
  slider->SetAllColor(RGBA{1, 2, 3, 4}, true, false);
  slider->GetSpectrum(colours, lengths, false);
  EXPECT_EQ(colours, (std::vector<RGBA>{RGBA{1, 2, 3, 4}, RGBA{1, 2, 3, 4}}));
}

TEST_F(ColourStops, ADisabledSliderIgnoresADroppedSwatch) {
  auto* slider = dynamic_cast<ColorSlider*>(context_.GetObjectClass("ColorSlider")->NewObject("plain", root_));
  slider->Initialize();
  auto* swatch = dynamic_cast<ColorBox*>(context_.GetObjectClass("ColorBox")->NewObject("swatch", root_));
  swatch->Initialize();
  // Set after Initialize and with |=, which leaves the other state bits as they were.
  slider->state |= kDrawStateDisabled;
  slider->ActionNotify(swatch, kColorDropped, nullptr);
  EXPECT_TRUE(slider->Entries().empty());
}

TEST_F(ColourStops, TheStripShowsTheGradientOfTheStops) {
  // DrawSelf is given no target, so the surface has to exist before the draw. Its 300 pixels hold
  // the whole 272-pixel slider.
  PaintSurface surface(300, 60);
  ColorSpectrumSlider* slider = MakeSpectrum();
  const RGBA two[] = {kRedStop, kBlueStop};
  slider->SetSpectrum(two, {});
  XY at{0, 0};
  WH size = slider->SizeBeforeTransform();
  slider->DrawSelf(at, size);
  // The path runs from x = 8 to 264, so 10 and 260 lie just inside its ends, where the mix is
  // still nearly pure.
  EXPECT_GT(surface.At(10, 22).r, 240) << "red at the left of the strip";
  EXPECT_GT(surface.At(260, 22).b, 240) << "blue at the right";
  EXPECT_EQ(surface.At(8, 16), kPaintDimGrey) << "the strip's frame";
}

}  // namespace
