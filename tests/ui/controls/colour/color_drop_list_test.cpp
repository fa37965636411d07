// Colour drop lists: the head text and the stored alpha, the panel sized to
// the recent palette, and the ways out of the panel: a swatch (not one
// dragged away) or "clear" choose and tell the script, "cancel" brings back
// the colour the list had when it opened and tells nobody.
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
#include "engine/ui/controls/colour/color_box.h"
#include "engine/ui/controls/colour/palette_display.h"
#include "engine/ui/controls/menus/drop_sheet.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/ui_module.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr EngineModule kColourListTestModules[] = {kDrawingModule, kUiModule};

// Logs the script events it would raise.
class LoggedColorList : public ColorDropList {
 public:
  LoggedColorList(NamedObject* parent, std::vector<std::string>& log)
      : ColorDropList(ClassIdByName("ColorDropList"), "colours", parent), log_(log) {}
  unsigned char CallScript(const char* name, Dictionary* args, TaggedValue& result) override {
    if (std::string(name) == "OnColorSelected") log_.push_back(name);
    TreeNode::Free(args);
    result = TaggedValue();
    return 1;
  }

 private:
  std::vector<std::string>& log_;
};

class ColorDropListTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kColourListTestModules); }
  void SetUp() override {
    context_.workingPath = folder_.Path();
    window_ = dynamic_cast<DrawingComposite*>(context_.GetObjectClass("Composite")->NewObject("window", nullptr));
    ASSERT_NE(window_, nullptr);
    list_ = new LoggedColorList(window_, events_);
    list_->Initialize();
  }
  void TearDown() override { TreeNode::Free(window_); }

  std::string HeadText() {
    const char* text = list_->GetText();
    return text ? text : "";
  }
  void Press(const char* button) {
    NamedObject* pressed = list_->PanelButton(button);
    ASSERT_NE(pressed, nullptr) << button;
    list_->ActionNotify(pressed, kNotifyPushActivated, nullptr);
  }
  // Saves a palette of `count` greys and makes it the recent one.
  void RecentPaletteOf(int count) {
    auto* palette = new PaletteDisplay(nullptr, window_);
    palette->Initialize();
    for (int i = 0; i < count; ++i) palette->AddBox(nullptr, RGBA{uint8_t(i), uint8_t(i), uint8_t(i), 255});
    ASSERT_TRUE(palette->SavePalette(folder_.Path() + "/greys.ypl"));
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
  swatches[2]->Select(true);
  drag.moved = false;
  drag.pressed = nullptr;
  EXPECT_TRUE(events_.empty());
  EXPECT_TRUE(list_->drop_sheet->IsOpen());
  swatches[1]->Select(true);
  EXPECT_EQ(list_->color.red, 1);
  EXPECT_EQ(HeadText(), "(1, 1, 1)");
  EXPECT_EQ(events_, std::vector<std::string>{"OnColorSelected"});
  EXPECT_FALSE(list_->drop_sheet->IsOpen());

  list_->OpenSheet(0);
  list_->SetColor(RGBA{9, 9, 9, 255}, true);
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

}  // namespace
