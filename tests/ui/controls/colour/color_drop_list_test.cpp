// Colour drop lists: the head text and the stored alpha, the panel sized to
// the recent palette with the colour pad under it, and the ways out of the
// panel: a swatch (not one dragged away) or "clear" choose and tell the
// script, "cancel" brings back the colour the list had when it opened and
// tells nobody. The colour-list and gradient lists edit their colours in
// the panel and take them on "okay".
#include "engine/ui/controls/colour/color_drop_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/history_memo.h"
#include "engine/core/memory.h"
#include "engine/platform/drag_record.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/buttons/drawing_button.h"
#include "engine/script/types/kernel_types.h"
#include "engine/ui/containers/inputs/up_down_input.h"
#include "engine/ui/controls/colour/color_box.h"
#include "engine/ui/controls/colour/color_evolve_drop_list.h"
#include "engine/ui/controls/colour/color_list_box.h"
#include "engine/ui/controls/colour/color_list_drop_list.h"
#include "engine/ui/controls/colour/color_pad.h"
#include "engine/ui/controls/colour/color_slider.h"
#include "engine/ui/controls/colour/gradient.h"
#include "engine/ui/controls/colour/palette_display.h"
#include "engine/ui/controls/text/text_line.h"
#include "engine/ui/controls/menus/drop_sheet.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/ui_module.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr EngineModule kColourListTestModules[] = {kDrawingModule, kUiModule};

// Logs the script events it would raise.
template <class List>
class Logged : public List {
 public:
  Logged(const char* className, NamedObject* parent, std::vector<std::string>& log)
      : List(ClassIdByName(className), "colours", parent), log_(log) {}
  unsigned char CallScript(const char* name, Dictionary* args, TaggedValue& result) override {
    if (std::string(name) == "OnColorSelected") log_.push_back(name);
    TreeNode::Free(args);
    result = TaggedValue();
    return 1;
  }

 private:
  std::vector<std::string>& log_;
};
using LoggedColorList = Logged<ColorDropList>;

class ColorDropListTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kColourListTestModules); }
  void SetUp() override {
    context_.workingPath = folder_.Path();
    window_ = dynamic_cast<DrawingComposite*>(context_.GetObjectClass("Composite")->NewObject("window", nullptr));
    ASSERT_NE(window_, nullptr);
    list_ = new LoggedColorList("ColorDropList", window_, events_);
    list_->Initialize();
  }
  void TearDown() override { TreeNode::Free(window_); }

  std::string HeadText() {
    const char* text = list_->GetText();
    return text ? text : "";
  }
  static void Press(ColorDropList* list, const char* button) {
    NamedObject* pressed = list->PanelButton(button);
    ASSERT_NE(pressed, nullptr) << button;
    list->ActionNotify(pressed, kNotifyPushActivated, nullptr);
  }
  void Press(const char* button) { Press(list_, button); }
  // Types into the pad's channel input (0 red .. 2 blue) and commits.
  static void TypeInPad(ColorDropList* list, int channel, const char* text) {
    ColorPad* pad = list->Pad();
    ASSERT_NE(pad, nullptr);
    UpDownInput* input = pad->Input(channel);
    ASSERT_NE(input, nullptr);
    input->input->SetText(text, 0);
    input->ActionNotify(input->input, kTextLineKeyChanged, nullptr);
    input->ActionNotify(input->input, kTextLineCommitted, nullptr);
  }
  static std::vector<ColorBox*> SwatchesOf(NamedObject* holder) {
    std::vector<ColorBox*> boxes;
    for (TreeNode* node : ChildrenOf(holder))
      if (auto* box = dynamic_cast<ColorBox*>(node)) boxes.push_back(box);
    return boxes;
  }
  // Saves a palette of `count` greys and makes it the recent one.
  void RecentPaletteOf(int count) {
    auto* palette = new PaletteDisplay(nullptr, window_);
    palette->Initialize();
    for (int i = 0; i < count; ++i) palette->AddBox(nullptr, RGBA{uint8_t(i), uint8_t(i), uint8_t(i), 255});
    ASSERT_TRUE(palette->SavePalette(folder_.Path() + "/greys.ypl"));
    ASSERT_TRUE(palette->OpenPaletteFile(folder_.Path() + "/greys.ypl"));
    window_->DeleteChild(palette, 0, 0);
  }

  TempFolder folder_;
  AppContext context_;
  DrawingComposite* window_ = nullptr;
  LoggedColorList* list_ = nullptr;
  std::vector<std::string> events_;
};

TEST_F(ColorDropListTest, TheHeadShowsTheColourAndAlphaIsKeptOnlyWhenShown) {
  EXPECT_EQ(HeadText(), "(0, 0, 0)");
  list_->SetColor(RGBA{10, 20, 30, 100}, true);
  EXPECT_EQ(list_->color.alpha, 255) << "without show alpha the colour is opaque";
  EXPECT_EQ(HeadText(), "(10, 20, 30)");
  RGBA swatch{};
  ASSERT_TRUE(list_->GetSwatchColor(swatch));
  EXPECT_EQ(swatch.blue, 30);
  list_->show_alpha = 1;
  list_->SetColor(RGBA{10, 20, 30, 100}, true);
  EXPECT_EQ(list_->color.alpha, 100);
  EXPECT_EQ(HeadText(), "(10, 20, 30, 100)");
  char* registry = list_->GetRegiterString();
  EXPECT_STREQ(registry, "(10, 20, 30, 100)");
  MemFree(registry);
  list_->SetRegiterString("(1, 2)", 1);
  EXPECT_EQ(HeadText(), "(10, 20, 30, 100)") << "a text that is no colour changes nothing";
  EXPECT_TRUE(events_.empty());
}

TEST_F(ColorDropListTest, SeventeenRecentColoursMakeTwoRowsThirtySixPixelsHigh) {
  RecentPaletteOf(17);
  list_->OpenSheet(0);
  PaletteDisplay* palette = list_->Palette();
  ASSERT_NE(palette, nullptr);
  int swatches = 0;
  for (TreeNode* node : ChildrenOf(palette)) swatches += dynamic_cast<ColorBox*>(node) != nullptr;
  ASSERT_EQ(swatches, 17);
  EXPECT_FLOAT_EQ(palette->Size().h, Pixels(36));
  EXPECT_FLOAT_EQ(palette->Size().w, Pixels(260));
  auto* okay = DrawableOf(list_->PanelButton("_okay"));
  ASSERT_NE(okay, nullptr);
  EXPECT_FLOAT_EQ(okay->Position().y, Pixels(36 + 220)) << "the colour pad's room lies between";
  EXPECT_GE(list_->drop_sheet->win_height, Pixels(36 + 220 + 22)) << "the buttons show whole";
  ColorPad* pad = list_->Pad();
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->color_output, list_->Swatch()) << "the pad edits the head swatch";
  EXPECT_FLOAT_EQ(pad->Position().y, Pixels(36 + 2));
  EXPECT_FLOAT_EQ(pad->Size().w, Pixels(260));
  EXPECT_FLOAT_EQ(pad->Size().h, Pixels(214));
  EXPECT_EQ(pad->Input(3), nullptr) << "no alpha input without show alpha";
  list_->CloseSheet(1);
  EXPECT_EQ(list_->Palette(), nullptr) << "the panel goes with the sheet";
}

TEST_F(ColorDropListTest, ASwatchOrClearChoosesAndCancelRestoresSilently) {
  RecentPaletteOf(3);
  list_->SetColor(RGBA{200, 100, 50, 255}, true);

  list_->OpenSheet(0);
  ASSERT_NE(list_->Palette(), nullptr);
  std::vector<ColorBox*> swatches;
  for (TreeNode* node : ChildrenOf(list_->Palette()))
    if (auto* box = dynamic_cast<ColorBox*>(node)) swatches.push_back(box);
  ASSERT_EQ(swatches.size(), 3u);
  // A swatch dragged away from its place is not chosen.
  ASSERT_NE(g_platformContext, nullptr);
  DragRecord& drag = g_platformContext->drag;
  drag.moved = true;
  drag.pressed = swatches[2];
  drag.origin = XY{0, 0};
  drag.pos = XY{Pixels(5), 0};
  swatches[2]->SelectBox(true);
  drag.moved = false;
  drag.pressed = nullptr;
  EXPECT_TRUE(events_.empty());
  EXPECT_TRUE(list_->drop_sheet->IsOpen());
  swatches[1]->SelectBox(true);
  EXPECT_EQ(list_->color.red, 1);
  EXPECT_EQ(HeadText(), "(1, 1, 1)");
  EXPECT_EQ(events_, std::vector<std::string>{"OnColorSelected"});
  EXPECT_FALSE(list_->drop_sheet->IsOpen());

  list_->OpenSheet(0);
  TypeInPad(list_, 0, "300");
  EXPECT_EQ(list_->color, (RGBA{255, 1, 1, 255})) << "the pad's try shows in the list";
  EXPECT_EQ(HeadText(), "(255, 1, 1)");
  EXPECT_EQ(events_.size(), 1u) << "a try in the pad is no choice";
  Press("_cancel");
  EXPECT_EQ(list_->color.red, 1) << "the colour the list had when it opened";
  EXPECT_EQ(HeadText(), "(1, 1, 1)");
  EXPECT_EQ(events_.size(), 1u) << "cancel raises nothing";

  list_->OpenSheet(0);
  Press("_clear");
  EXPECT_EQ(list_->color.alpha, 0) << "clear chooses a fully transparent black";
  EXPECT_EQ(HeadText(), "null");
  EXPECT_EQ(events_.size(), 2u);
  EXPECT_FALSE(list_->drop_sheet->IsOpen());
}

// A colour list: its colours in the head strip and above the recent
// palette; a colour chosen there is edited in the pad, "okay" takes the
// list, "clear" empties it.
TEST_F(ColorDropListTest, AColourListIsEditedAboveThePaletteAndTakenOnOkay) {
  RecentPaletteOf(2);
  auto* strip = new Logged<ColorListDropList>("ColorListDropList", window_, events_);
  const RGBA start[] = {{10, 0, 0, 255}, {20, 0, 0, 128}, {30, 0, 0, 255}};
  strip->colors = NewColourBlock(start);
  strip->Initialize();
  EXPECT_EQ(strip->show_alpha, 1);
  ASSERT_NE(strip->Strip(), nullptr);
  EXPECT_EQ(ElementCount(strip->Strip()->Colors()), 3) << "the head strip shows a copy";

  strip->OpenSheet(0);
  PaletteDisplay* own = strip->ListPalette();
  ASSERT_NE(own, nullptr);
  std::vector<ColorBox*> boxes = SwatchesOf(own);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_FLOAT_EQ(own->Size().h, Pixels(128));
  EXPECT_FLOAT_EQ(own->Size().w, Pixels(260));
  ASSERT_NE(strip->Palette(), nullptr);
  EXPECT_FLOAT_EQ(strip->Palette()->Position().y, Pixels(136)) << "the recent palette lies under the list's colours";
  EXPECT_EQ(SwatchesOf(strip->Palette()).size(), 2u);

  boxes[1]->SelectBox(true);
  EXPECT_EQ(strip->Pad()->color, (RGBA{20, 0, 0, 128})) << "the chosen colour shows in the pad";
  EXPECT_TRUE(strip->drop_sheet->IsOpen()) << "choosing among the list's colours keeps the panel";
  TypeInPad(strip, 1, "77");
  EXPECT_EQ(boxes[1]->color, (RGBA{20, 77, 0, 128})) << "the pad edits the chosen colour";
  EXPECT_TRUE(events_.empty());

  Press(strip, "_okay");
  const std::span<const RGBA> taken = ColourBlockElements(strip->colors);
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[1], (RGBA{20, 77, 0, 128}));
  EXPECT_EQ((*strip->Strip()->Colors())[1], (RGBA{20, 77, 0, 128}));
  EXPECT_EQ(events_, std::vector<std::string>{"OnColorSelected"});

  char* text = strip->GetRegiterString();
  ASSERT_NE(text, nullptr);
  auto* copy = new ColorListDropList(ClassIdByName("ColorListDropList"), "copy", window_);
  copy->Initialize();
  copy->SetRegiterString(text, 1);
  ASSERT_EQ(ColourBlockElements(copy->colors).size(), 3u) << "the registry text reads back: " << text;
  MemFree(text);
  EXPECT_EQ(ColourBlockElements(copy->colors)[1], (RGBA{20, 77, 0, 128}));
  for (const char* broken : {"((1, 2, 3, 4),", "((1, 2, 3))", "((1, 2, 3, 400))", "((1, 2, 3, 4)) x"}) {
    copy->SetRegiterString(broken, 1);
    EXPECT_EQ(ColourBlockElements(copy->colors).size(), 3u) << "a broken text changes nothing: " << broken;
  }
  copy->SetRegiterString("null", 1);
  EXPECT_EQ(copy->colors, nullptr);

  strip->OpenSheet(0);
  Press(strip, "_clear");
  EXPECT_EQ(strip->colors, nullptr) << "clear empties the list";
  EXPECT_EQ(strip->Strip()->Colors(), nullptr);
  EXPECT_EQ(events_.size(), 2u);
}

// A gradient: its stops in the editor above the recent palette; a palette
// colour or the pad colours the selected stop, "okay" takes the stops and
// their lengths, "clear" removes them.
TEST_F(ColorDropListTest, AGradientIsEditedThroughItsSelectedStopAndTakenOnOkay) {
  RecentPaletteOf(2);
  auto* run = new Logged<ColorEvolveDropList>("ColorEvolveDropList", window_, events_);
  const RGBA start[] = {{255, 0, 0, 255}, {0, 0, 255, 255}};
  const float lengths[] = {1};
  run->colors = NewColourBlock(start);
  run->distribution = NewFloatBlock(lengths);
  run->Initialize();
  ASSERT_NE(run->HeadGradient(), nullptr);
  EXPECT_EQ(ColourBlockElements(run->HeadGradient()->colors).size(), 2u);
  EXPECT_NE(run->HeadGradient()->colors, run->colors) << "the head holds a copy";

  run->OpenSheet(0);
  ColorSpectrumSlider* editor = run->Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->ThumbCount(), 2);
  EXPECT_FLOAT_EQ(editor->Size().h, Pixels(48));
  EXPECT_FLOAT_EQ(run->Palette()->Position().y, Pixels(56));

  editor->SelectThumb(1, false);
  ASSERT_NE(run->SelectedColorBox(), nullptr);
  std::vector<ColorBox*> recent = SwatchesOf(run->Palette());
  ASSERT_EQ(recent.size(), 2u);
  recent[1]->SelectBox(true);
  EXPECT_EQ(run->SelectedColorBox()->color, (RGBA{1, 1, 1, 255})) << "the palette colours the selected stop";
  EXPECT_TRUE(run->drop_sheet->IsOpen());
  EXPECT_TRUE(events_.empty());
  TypeInPad(run, 2, "90");
  EXPECT_EQ(run->SelectedColorBox()->color, (RGBA{1, 1, 90, 255})) << "so does the pad";

  Press(run, "_okay");
  ASSERT_EQ(ColourBlockElements(run->colors).size(), 2u);
  EXPECT_EQ(ColourBlockElements(run->colors)[1], (RGBA{1, 1, 90, 255}));
  EXPECT_EQ(FloatBlockElements(run->distribution).size(), 1u);
  EXPECT_EQ(ColourBlockElements(run->HeadGradient()->colors)[1], (RGBA{1, 1, 90, 255}));
  EXPECT_EQ(events_, std::vector<std::string>{"OnColorSelected"});

  char* text = run->GetRegiterString();
  ASSERT_NE(text, nullptr);
  EXPECT_NE(std::string(text).find(';'), std::string::npos) << text;
  auto* copy = new ColorEvolveDropList(ClassIdByName("ColorEvolveDropList"), "copy", window_);
  copy->Initialize();
  copy->SetRegiterString(text, 1);
  MemFree(text);
  EXPECT_EQ(ColourBlockElements(copy->colors).size(), 2u);
  EXPECT_EQ(FloatBlockElements(copy->distribution).size(), 1u);
  copy->SetRegiterString("((1, 2, 3, 4));(0.5, x)", 1);
  EXPECT_EQ(ColourBlockElements(copy->colors).size(), 2u) << "unreadable lengths change nothing";
  copy->SetRegiterString(";", 1);
  EXPECT_EQ(copy->colors, nullptr) << "a text without colours empties the gradient";

  run->OpenSheet(0);
  Press(run, "_clear");
  EXPECT_EQ(run->colors, nullptr) << "clear removes every stop";
}

}  // namespace
