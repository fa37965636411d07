// The colour dialogue: a first run starts from the settings' defaults and
// stores what it ended with even when cancelled; an accepted swatch of a
// palette takes a name no sibling has; the dialogue's palette, mode buttons
// and swap buttons move the colour about; the display mode chooses the
// channels and value displays; typed channels and opacity make the colour;
// a picture's picker replaces the field.
#include "engine/ui/controls/colour/color_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/persistent_registry.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/os/display.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/inputs/up_down_input.h"
#include "engine/ui/controls/buttons/drawing_button.h"
#include "engine/ui/controls/colour/color_box.h"
#include "engine/ui/controls/colour/color_input.h"
#include "engine/ui/controls/colour/image_pick_frame.h"
#include "engine/ui/controls/colour/palette_display.h"
#include "engine/ui/controls/inputs/obj_value_drop_list.h"
#include "engine/ui/controls/inputs/value_display.h"
#include "engine/ui/controls/label/label.h"
#include "engine/ui/controls/menus/drop_item.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/text_line.h"
#include "engine/ui/ui_module.h"
#include "tests/platform/stub_event.h"
#include "tests/support/temp_folder.h"

namespace {

// The fixture looks up the window, the dialogue and its settings by type name, so these modules
// must be registered before the first test runs.
constexpr EngineModule kColourDialogueModules[] = {kDrawingModule, kUiModule};

// The dialogues the tests make hang in the fixture's window, and no test frees one itself:
// TearDown frees the window instead.
class ColorDialogueTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kColourDialogueModules); }
  void SetUp() override {
    context_.workingPath = folder_.Path();
    window_ = dynamic_cast<DrawingComposite*>(context_.GetObjectClass("Composite")->NewObject("window", nullptr));
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use the
    // window without checking it.
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    // The environment belongs to the whole process, so an answer set by one test would otherwise
    // still be given in the next.
    unsetenv("WYM_DIALOG_ANSWER");
    TreeNode::Free(window_);
  }
  // The options are set between construction and Initialize because that is where the controls are
  // chosen: an opacity input only with show_opacity, and a picker in place of the field and its
  // mode buttons when there is an image.
  ColorDialog* MakeDialog(bool withOpacity = false, ImageStruct* image = nullptr) {
    auto* dialogue = new ColorDialog(ClassIdByName("ColorDialog"), nullptr, window_);
    dialogue->show_opacity = withOpacity;
    dialogue->image = image;
    dialogue->Initialize();
    return dialogue;
  }
  // The user types into a number input and presses Enter.
  static void Type(UpDownInput* input, const std::string& text) {
    // Setting the text alone does not change the colour. The notice sent to the number input, with
    // its text line as the sender, is what commits the value.
    input->input->SetText(text.c_str(), 0);
    input->ActionNotify(input->input, kTextLineCommitted, nullptr);
  }
  // Reads the first count channel inputs, cut to whole numbers, so a fraction in a converted value
  // does not show in the expected lists.
  static std::vector<int> Shown(ColorDialog* dialogue, int count) {
    std::vector<int> values;
    for (int k = 0; k < count; ++k) values.push_back(int(dialogue->ChannelInput(k)->GetValue()));
    return values;
  }
  // The dialogue stores into the same object this returns, so a pointer taken before
  // StartColorDialogue shows afterwards what the run left there.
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

  // The variable answers the dialogue without a user: "1" cancels it and StartColorDialogue
  // returns 0, while "0" accepts it and the result is 1.
  setenv("WYM_DIALOG_ANSWER", "1", 1);
  // Neither this colour nor any swatch is the start here: with a null swatch the dialogue takes
  // the stored new colour, white, and writes it over these numbers.
  RGBA colour{1, 2, 3, 4};
  // The caption is looked for in what the run writes to stderr. Gtest allows one capture at a
  // time, so each one has to be fetched before the next begins.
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
  // The number tried first is 2: "Sky" is taken, "Sky2" is taken, so "Sky3" is the answer.
  EXPECT_EQ(FreeSwatchName(palette, other, "Sky"), "Sky3");
  // The swatch itself does not count as a sibling, otherwise accepting it unchanged would rename
  // it.
  EXPECT_EQ(FreeSwatchName(palette, sky, "Sky"), "Sky") << "its own name stays";
  EXPECT_EQ(FreeSwatchName(palette, other, "Lake"), "Lake");

  setenv("WYM_DIALOG_ANSWER", "0", 1);
  // Starts as zeros, so the colour checked below can only have come from the swatch.
  RGBA colour{};
  testing::internal::CaptureStderr();
  EXPECT_EQ(StartColorDialogue(other, colour, nullptr, 0, "@ChangeColor", window_), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(colour, (RGBA{0, 50, 150, 255})) << "the swatch's colour is where the dialogue starts";
  EXPECT_STREQ(other->Name(), "Sea") << "the name line showed the swatch's own name";

  // A second swatch named Sky (brought in beside the first) is accepted
  // with its name in the name line: Sky and Sky2 are taken.
  auto* second = new ColorBox("Sky", palette);
  second->color = RGBA{1, 2, 3, 255};
  second->Initialize();
  testing::internal::CaptureStderr();
  // The caption key decides about the name: with "@ChangeColor" the accepted name is made free
  // among the siblings, while the run with a null caption further down leaves a duplicate alone.
  EXPECT_EQ(StartColorDialogue(second, colour, nullptr, 0, "@ChangeColor", window_), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_STREQ(second->Name(), "Sky3");
  EXPECT_STREQ(sky->Name(), "Sky");
  // Without a caption key of the palette's own the name stays.
  auto* third = new ColorBox("Sky", palette);
  third->Initialize();
  testing::internal::CaptureStderr();
  StartColorDialogue(third, colour, nullptr, 0, nullptr, window_);
  testing::internal::GetCapturedStderr();
  EXPECT_STREQ(third->Name(), "Sky");
}

TEST_F(ColorDialogueTest, ThePaletteTheModeButtonsAndTheSwapButtonsMoveTheColour) {
  auto* dialogue = new ColorDialog(ClassIdByName("ColorDialog"), nullptr, window_);
  dialogue->Initialize();
  ASSERT_NE(dialogue->Field(), nullptr);
  EXPECT_EQ(dialogue->Field()->mode, kInputHSV);
  ColorBox* swatch = dialogue->Palette()->AddBox("Moss", RGBA{40, 90, 30, 255});
  // Selecting a swatch in the dialogue's own palette is enough to carry its colour to the current
  // colour and the field, and its name to the name line.
  swatch->SelectBox(true);
  EXPECT_EQ(dialogue->current, (RGBA{40, 90, 30, 255}));
  EXPECT_STREQ(dialogue->NameLine()->GetText(), "Moss");
  // The square picks again where the colour lies, within a unit.
  EXPECT_NEAR(dialogue->Field()->color.green, 90, 1) << "the field shows the choice";
  dialogue->SetInputMode(kInputRGB);
  EXPECT_EQ(dialogue->Field()->mode, kInputRGB);
  // The way back: a colour set in the field is what the dialogue then answers. In RGB mode it
  // comes back exactly, without the unit of play allowed for the HSV square above.
  dialogue->Field()->SetColor(RGBA{40, 90, 30, 255});
  EXPECT_EQ(dialogue->GetRGBA(), (RGBA{40, 90, 30, 255}));
}

TEST_F(ColorDialogueTest, TheDisplayModeChoosesTheChannelsTheirRangesAndTheValueDisplays) {
  struct Case {
    uint16_t mode;
    const char* first_label;
    int shown;  // channel inputs shown
    // The upper end of the first input follows the unit of its channel: 360 for a hue in degrees,
    // 100 for a percentage, 255 for a byte.
    double first_max;
    // The displays beside the inputs show other models than the chosen one. The first gives R,G,B
    // unless that is the mode itself, and then H,S,B; the last gives Y,I,Q except for gray and
    // YIQ, where it gives C,M,Y,K.
    const char* first_values;
    const char* last_values;
  } cases[] = {
      {kDisplayRGB, "R", 3, 255, "H,S,B", "Y,I,Q"},        {kDisplayHLS, "H", 3, 360, "R,G,B", "Y,I,Q"},
      {kDisplayHSB, "H", 3, 360, "R,G,B", "Y,I,Q"},        {kDisplayCMYK, "C", 4, 100, "R,G,B", "Y,I,Q"},
      {kDisplayCMYK255, "C", 4, 255, "R,G,B", "Y,I,Q"},    {kDisplayCMY, "C", 3, 100, "R,G,B", "Y,I,Q"},
      {kDisplayGray, "Gray", 1, 255, "R,G,B", "C,M,Y,K"},  {kDisplayYIQ, "Y", 3, 255, "R,G,B", "C,M,Y,K"},
  };
  ColorDialog* dialogue = MakeDialog();
  EXPECT_EQ(dialogue->display_mode, kDisplayRGB) << "a new dialogue shows \"RGB\"";
  EXPECT_EQ(dialogue->DisplayModeList()->val.value.w, kDisplayRGB);
  EXPECT_EQ(dialogue->DisplayModeList()->ValueText(), "RGB");
  EXPECT_EQ(Shown(dialogue, 3), (std::vector<int>{255, 255, 255})) << "white";
  EXPECT_FLOAT_EQ(dialogue->Values(3)->SizeBeforeTransform().w, Pixels(54));
  EXPECT_FLOAT_EQ(dialogue->ChannelInput(3)->SizeBeforeTransform().w, Pixels(58));
  // One dialogue goes through all the modes in turn, so inputs hidden by one mode must appear
  // again in the next: gray leaves one of four, and YIQ after it needs three.
  for (const Case& c : cases) {
    dialogue->SetDisplayMode(c.mode);
    EXPECT_STREQ(dialogue->ChannelLabel(0)->GetText(), c.first_label) << c.mode;
    // Labels and inputs are hidden in pairs. For gray, with one channel shown, k = 1, 2 and 3 are
    // hidden.
    for (int k = 0; k < 4; ++k) {
      const bool hidden = dialogue->ChannelInput(k)->draw_style & kDrawStyleHidden;
      EXPECT_EQ(hidden, k >= c.shown) << c.mode << " input " << k;
      EXPECT_EQ(bool(dialogue->ChannelLabel(k)->draw_style & kDrawStyleHidden), hidden) << c.mode << " label " << k;
    }
    EXPECT_EQ(dialogue->ChannelInput(0)->max_val, c.first_max) << c.mode;
    EXPECT_EQ(dialogue->ChannelInput(0)->min_val, 0) << c.mode;
    EXPECT_STREQ(dialogue->Values(0)->name_list, c.first_values) << c.mode;
    EXPECT_STREQ(dialogue->Values(3)->name_list, c.last_values) << c.mode;
  }
  // Chosen in the list, the mode changes the inputs and the displays.
  dialogue->current = RGBA{255, 0, 0, 255};
  Value hls = ZeroValue();
  hls.w = kDisplayHLS;
  // This only makes the list show the value. The dialogue reads it from the list when the notice
  // of the next line arrives.
  dialogue->DisplayModeList()->ShowValue(hls, false);
  dialogue->ActionNotify(dialogue->DisplayModeList(), kDropSelectionMade, nullptr);
  EXPECT_EQ(dialogue->display_mode, kDisplayHLS);
  // Pure red has hue 0, lies halfway between black and white with lightness 50, and is fully
  // saturated at 100.
  EXPECT_EQ(Shown(dialogue, 3), (std::vector<int>{0, 50, 100})) << "H, L and S of red";
  EXPECT_EQ(dialogue->Values(0)->ValueText(0), "255") << "R of R,G,B";
  EXPECT_EQ(dialogue->Values(2)->ValueCount(), 4u) << "C,M,Y,K has four";
}

TEST_F(ColorDialogueTest, ATypedChannelMakesTheColourOfTheSwatchesTheFieldAndTheValues) {
  struct Case {
    // Each row gives a mode, a start colour, what the inputs must show for it, what is typed into
    // them from left to right, and the colour that results. In the RGB row 300 becomes 255, -4
    // becomes 0 and the alpha of 77 stays.
    uint16_t mode;
    RGBA start;
    std::vector<int> shown;
    std::vector<std::string> typed;
    RGBA made;
  } cases[] = {
      // HLS and HSB give opaque colours; the other models keep the alpha.
      {kDisplayHLS, {255, 0, 0, 128}, {0, 50, 100}, {"0", "50", "100"}, {255, 0, 0, 255}},
      {kDisplayHSB, {0, 0, 255, 128}, {240, 100, 100}, {"120", "100", "100"}, {0, 255, 0, 255}},
      {kDisplayGray, {30, 60, 90, 128}, {60}, {"100"}, {100, 100, 100, 128}},
      {kDisplayRGB, {1, 2, 3, 77}, {1, 2, 3}, {"300", "-4", "9"}, {255, 0, 9, 77}},
      {kDisplayCMY, {255, 255, 255, 9}, {0, 0, 0}, {"100", "0", "0"}, {0, 255, 255, 9}},
      // Typed beyond their ranges, lightness and saturation are their
      // ends: the conversion would otherwise wrap past a byte.
      {kDisplayHLS, {0, 0, 0, 255}, {0, 0, 0}, {"0", "1000", "0"}, {255, 255, 255, 255}},
      // I and Q keep their sign: blue comes back as it was shown.
      {kDisplayYIQ, {0, 0, 255, 200}, {28, -81, 79}, {"28", "-81", "79"}, {0, 0, 255, 200}},
  };
  ColorDialog* dialogue = MakeDialog();
  ASSERT_NE(dialogue->Field(), nullptr);
  for (const Case& c : cases) {
    dialogue->SetDisplayMode(c.mode);
    dialogue->current = c.start;
    // The current colour was written directly into the member, so it has to be passed on to the
    // inputs before they are read.
    dialogue->ApplyColor(false);
    const int count = int(c.shown.size());
    EXPECT_EQ(Shown(dialogue, count), c.shown) << c.mode;
    // Each Enter makes a complete colour from the value typed and those still shown in the other
    // inputs. In the row that starts from black, hue 0 keeps black, lightness 1000 counts as 100
    // and gives white, and saturation 0 leaves it white.
    for (int k = 0; k < count; ++k) Type(dialogue->ChannelInput(k), c.typed[k]);
    const RGBA made = dialogue->current;
    // Converting to another model and back may round by one unit in red, green and blue. The alpha
    // takes no part in the conversion and must match exactly.
    EXPECT_NEAR(made.red, c.made.red, 1) << c.mode;
    EXPECT_NEAR(made.green, c.made.green, 1) << c.mode;
    EXPECT_NEAR(made.blue, c.made.blue, 1) << c.mode;
    EXPECT_EQ(made.alpha, c.made.alpha) << c.mode;
    // Compared with the colour really made and not with the table, so the swatch has to agree
    // exactly even where rounding moved the result by one.
    EXPECT_EQ(dialogue->NewSwatch()->color, made) << c.mode;
    // The field picks again where the colour lies, within a unit.
    EXPECT_NEAR(dialogue->Field()->color.red, made.red, 1) << c.mode << ": the field follows";
    // In RGB mode the first display shows H,S,B, so it has no red to compare.
    if (c.mode != kDisplayRGB) {
      EXPECT_EQ(dialogue->Values(0)->ValueText(0), std::to_string(made.red)) << c.mode << ": R of R,G,B";
    }
  }
}

TEST_F(ColorDialogueTest, TheOpacityInputSetsTheAlphaOfEveryColourTheDialogueTakes) {
  ColorDialog* dialogue = MakeDialog(true);
  UpDownInput* opacity = dialogue->OpacityInput();
  ASSERT_NE(opacity, nullptr);
  EXPECT_EQ(opacity->GetValue(), 100) << "white is opaque";
  EXPECT_EQ(opacity->max_val, 100);
  ColorBox* half = dialogue->Palette()->AddBox("Half", RGBA{10, 20, 30, 128});
  half->SelectBox(true);
  // 128 x 100 / 255 is 50.2 and is shown as 50. The alpha itself stays at 128 until something is
  // typed.
  EXPECT_EQ(opacity->GetValue(), 50) << "128 x 100 / 255";
  Type(opacity, "20");
  // 20 percent of 255 is 51; red, green and blue are left as they were.
  EXPECT_EQ(dialogue->current, (RGBA{10, 20, 30, 51}));
  EXPECT_EQ(dialogue->NewSwatch()->color.alpha, 51);
  Type(opacity, "150");
  EXPECT_EQ(dialogue->current.alpha, 255) << "beyond 100 is opaque";
  Type(opacity, "-5");
  EXPECT_EQ(dialogue->current.alpha, 0);
  Type(opacity, "40");
  // A pick in the field takes the typed opacity.
  dialogue->Field()->color = RGBA{200, 100, 0, 255};
  dialogue->ActionNotify(dialogue->Field(), 3, nullptr);
  EXPECT_EQ(dialogue->current, (RGBA{200, 100, 0, 102}));
  // HSB makes the colour opaque; the input still shows what was typed.
  dialogue->SetDisplayMode(kDisplayHSB);
  Type(dialogue->ChannelInput(0), "0");
  EXPECT_EQ(dialogue->current.alpha, 255);
  EXPECT_EQ(opacity->GetValue(), 40);

  ColorDialog* plain = MakeDialog();
  EXPECT_EQ(plain->OpacityInput(), nullptr);
  // An alpha of 7 in the field is replaced by 255, as there is no opacity input to take one from.
  // Code 24 is taken as a pick just like code 3 above.
  plain->Field()->color = RGBA{200, 100, 0, 7};
  plain->ActionNotify(plain->Field(), 24, nullptr);
  EXPECT_EQ(plain->current, (RGBA{200, 100, 0, 255})) << "no opacity input: opaque";
}

TEST_F(ColorDialogueTest, AModeButtonSwitchesTheField) {
  ColorDialog* dialogue = MakeDialog();
  // The modes in the order of the buttons: entry k is what button k must switch to.
  const uint16_t modes[8] = {kInputHSV, kInputHLV, kInputRGB, kInputUniform,
                             kInputBlend, kInputCMYK, kInputGray, kInputCMY};
  // A new dialogue starts in HSV, the mode of button 0. Going from the last button down to the
  // first makes every press a real change, that of button 0 included.
  for (int k = 7; k >= 0; --k) {
    dialogue->ActionNotify(dialogue->ModeButton(k), kNotifyPushActivated, nullptr);
    EXPECT_EQ(dialogue->input_mode, modes[k]) << "button " << k;
    EXPECT_EQ(dialogue->Field()->mode, modes[k]) << "button " << k;
  }
}

TEST_F(ColorDialogueTest, WithAPictureItsPickerReplacesTheFieldAndAPressTakesThePixel) {
  std::unique_ptr<os::Display> display = os::Display::OpenHeadless();
  os::Display* const before = g_platformContext->display;
  g_platformContext->display = display.get();
  auto violet = os::Surface::Create(4, 4);
  violet->Fill(os::Color32::FromRGB(120, 40, 200));
  // The patch covers the pixels 50 to 53 both ways, so the pointer at (51, 51) is on it. It has
  // the same colour as the picture.
  display->PutOnScreen(os::IPoint{50, 50}, *violet, nullptr);
  display->WarpPointer(os::IPoint{51, 51});

  // The test owns the picture and lends the dialogue a plain pointer, which the picker then holds
  // as it is.
  ImagePtr picture(CreateImage(nullptr, 8, 8, false, RGBA{120, 40, 200, 255}, false));
  ColorDialog* dialogue = MakeDialog(false, picture.get());
  ASSERT_NE(dialogue->Picker(), nullptr);
  EXPECT_EQ(dialogue->Field(), nullptr);
  EXPECT_EQ(dialogue->ModeButton(0), nullptr) << "no field, no mode buttons";
  EXPECT_EQ(dialogue->Picker()->image, picture.get());
  // Set to something other than 255, so the press below shows that a picked pixel also makes the
  // colour opaque.
  dialogue->current.alpha = 9;
  testing_support::StubEvent press(kEventButtonPress);
  dialogue->Picker()->WhenEvent(nullptr, kEventButtonPress, &press);
  EXPECT_EQ(dialogue->current, (RGBA{120, 40, 200, 255}));
  EXPECT_EQ(dialogue->NewSwatch()->color, (RGBA{120, 40, 200, 255}));
  EXPECT_EQ(Shown(dialogue, 3), (std::vector<int>{120, 40, 200}));
  g_platformContext->display = before;
}

TEST_F(ColorDialogueTest, TheSettingsKeepTheWindowsPlace) {
  ColorDialogSettings* settings = Settings();
  ASSERT_NE(settings, nullptr);
  // The place and the mode are set before the run, to be read when the dialogue opens and stored
  // again when it ends. A cancelled run stores its state as well, so both must come through it
  // unchanged.
  settings->xywh = XYWH{Pixels(40), Pixels(30), Pixels(620), Pixels(480)};
  settings->dmode = kDisplayYIQ;
  setenv("WYM_DIALOG_ANSWER", "1", 1);
  RGBA colour{};
  testing::internal::CaptureStderr();
  StartColorDialogue(nullptr, colour, nullptr, 1, nullptr, window_);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(settings->xywh.x, Pixels(40));
  EXPECT_EQ(settings->xywh.y, Pixels(30));
  EXPECT_EQ(settings->dmode, kDisplayYIQ);
}

}  // namespace
