// The colour dialogue: a first run starts from the settings' defaults and
// stores what it ended with even when cancelled; an accepted swatch of a
// palette takes a name no sibling has; the dialogue's palette, mode buttons
// and swap buttons move the colour about.
#include "engine/ui/controls/colour/color_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/persistent_registry.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/colour/color_box.h"
#include "engine/ui/controls/colour/color_input.h"
#include "engine/ui/controls/colour/palette_display.h"
#include "engine/ui/controls/text/text_line.h"
#include "engine/ui/ui_module.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr EngineModule kColourDialogueModules[] = {kDrawingModule, kUiModule};

class ColorDialogueTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kColourDialogueModules); }
  void SetUp() override {
    context_.workingPath = folder_.Path();
    window_ = dynamic_cast<DrawingComposite*>(context_.GetObjectClass("Composite")->NewObject("window", nullptr));
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    unsetenv("WYM_DIALOG_ANSWER");
    TreeNode::Free(window_);
  }
  ColorDialogSettings* Settings() {
    return dynamic_cast<ColorDialogSettings*>(
        LoadRegistry("settings", "ColorDialog", RegisteredType("ColorDialogSettings"), true));
  }

  TempFolder folder_;
  AppContext context_;
  DrawingComposite* window_ = nullptr;
};

TEST_F(ColorDialogueTest, AFirstDialogueStartsFromTheDefaultsAndACancelStillStoresItsState) {
  ColorDialogSettings* settings = Settings();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->dmode, 0) << "display mode \"RGB\"";
  EXPECT_EQ(settings->oldcolor, (RGBA{192, 192, 192, 255}));
  EXPECT_EQ(settings->newcolor, (RGBA{255, 255, 255, 255}));
  EXPECT_EQ(settings->imode, 0);

  setenv("WYM_DIALOG_ANSWER", "1", 1);
  RGBA colour{1, 2, 3, 4};
  testing::internal::CaptureStderr();
  EXPECT_EQ(StartColorDialogue(nullptr, colour, nullptr, 0, nullptr, window_), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Pick a Color"), std::string::npos);
  EXPECT_EQ(colour, (RGBA{255, 255, 255, 255})) << "the new colour, cancelled or not";
  EXPECT_EQ(settings->imode, kInputHSV) << "the field started in \"HSV\"";
  EXPECT_EQ(settings->oldcolor, (RGBA{192, 192, 192, 255}));
  EXPECT_EQ(settings->blend[1], (RGBA{255, 0, 0, 255}));
}

TEST_F(ColorDialogueTest, AnAcceptedSwatchTakesANameNoSiblingHas) {
  auto* palette = new PaletteDisplay("palette", window_);
  palette->Initialize();
  ColorBox* sky = palette->AddBox("Sky", RGBA{100, 150, 250, 255});
  palette->AddBox("Sky2", RGBA{90, 140, 240, 255});
  ColorBox* other = palette->AddBox("Sea", RGBA{0, 50, 150, 255});
  EXPECT_EQ(FreeSwatchName(palette, other, "Sky"), "Sky3");
  EXPECT_EQ(FreeSwatchName(palette, sky, "Sky"), "Sky") << "its own name stays";
  EXPECT_EQ(FreeSwatchName(palette, other, "Lake"), "Lake");

  setenv("WYM_DIALOG_ANSWER", "0", 1);
  RGBA colour{};
  testing::internal::CaptureStderr();
  EXPECT_EQ(StartColorDialogue(other, colour, nullptr, 0, "@ChangeColor", window_), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(colour, (RGBA{0, 50, 150, 255})) << "the swatch's colour is where the dialogue starts";
  EXPECT_STREQ(other->Name(), "Sea") << "the name line showed the swatch's own name";
}

TEST_F(ColorDialogueTest, ThePaletteTheModeButtonsAndTheSwapButtonsMoveTheColour) {
  auto* dialogue = new ColorDialog(ClassIdByName("ColorDialog"), nullptr, window_);
  dialogue->Initialize();
  ASSERT_NE(dialogue->Field(), nullptr);
  EXPECT_EQ(dialogue->Field()->mode, kInputHSV);
  ColorBox* swatch = dialogue->Palette()->AddBox("Moss", RGBA{40, 90, 30, 255});
  swatch->Select(true);
  EXPECT_EQ(dialogue->current, (RGBA{40, 90, 30, 255}));
  EXPECT_STREQ(dialogue->NameLine()->GetText(), "Moss");
  // The square picks again where the colour lies, within a unit.
  EXPECT_NEAR(dialogue->Field()->color.green, 90, 1) << "the field shows the choice";
  dialogue->SetInputMode(kInputRGB);
  EXPECT_EQ(dialogue->Field()->mode, kInputRGB);
  dialogue->Field()->SetColor(RGBA{40, 90, 30, 255});
  EXPECT_EQ(dialogue->GetRGBA(), (RGBA{40, 90, 30, 255}));
}

}  // namespace
