// Drop lists: the standard head, button, sheet and list they make, the
// list's height and width limits, where the sheet opens near the display's
// bottom, the head text of one or several selections, and a choice made in
// the list.
#include "engine/ui/controls/menus/drop_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/sizable.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/menus/drop_sheet.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/text_line.h"
#include "engine/ui/ui_module.h"

namespace {

constexpr EngineModule kDropListTestModules[] = {kDrawingModule, kUiModule};

// A list entry of a fixed size that shows a text.
class Entry : public Sizable {
 public:
  Entry(NamedObject* parent, const char* text, float w, float h)
      : Sizable(ClassIdByName("Sizable"), text, parent), text_(text) {
    width = w;
    height = h;
  }
  const char* GetText() override { return text_.c_str(); }
  bool GetFontText(FontNode*& font, char* buffer, int size) override {
    font = nullptr;
    std::strncpy(buffer, text_.c_str(), size_t(size) - 1);
    buffer[size - 1] = 0;
    return true;
  }

 private:
  std::string text_;
};

// A frame that logs the codes its children send it.
class Listener : public Frame {
 public:
  Listener(NamedObject* parent, std::vector<unsigned short>& log)
      : Frame(ClassIdByName("Frame"), "holder", parent), log_(log) {}
  int ActionNotify(NamedObject*, unsigned short code, void*) override {
    log_.push_back(code);
    return 0;
  }

 private:
  std::vector<unsigned short>& log_;
};

class DropListTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kDropListTestModules); }
  void SetUp() override {
    context_.LoadAppFonts();
    window_ = dynamic_cast<DrawingComposite*>(context_.GetObjectClass("Composite")->NewObject("window", nullptr));
    ASSERT_NE(window_, nullptr);
    holder_ = new Listener(window_, heard_);
  }
  void TearDown() override { TreeNode::Free(window_); }

  DropList* Make(unsigned long style = 0) {
    auto* drop = new DropList(ClassIdByName("DropList"), "pick", holder_);
    drop->style = style;
    drop->Initialize();
    return drop;
  }
  static void Fill(DropList* drop, int count, float w, float h) {
    for (int i = 0; i < count; ++i) new Entry(drop->ListFrame(), ("entry" + std::to_string(i)).c_str(), w, h);
    drop->ConfigureChildren(nullptr);
  }
  static std::string HeadText(DropList* drop) {
    char buffer[64] = {};
    FontNode* font = nullptr;
    drop->GetFontText(font, buffer, sizeof buffer);
    return buffer;
  }

  AppContext context_;
  DrawingComposite* window_ = nullptr;
  Listener* holder_ = nullptr;
  std::vector<unsigned short> heard_;
};

TEST_F(DropListTest, WithoutPartsOfItsOwnItMakesAnInputHeadADropButtonASheetAndAList) {
  DropList* drop = Make();
  TextLine* head = TextLineOf(drop->list_head);
  ASSERT_NE(head, nullptr);
  EXPECT_TRUE(head->flags & kObjInternal);
  auto* button = dynamic_cast<ButtonIcon*>(drop->drop_button);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->shape, 29);
  EXPECT_EQ(button->ParentObject(), head->ParentObject()) << "head and button share the head frame";
  ASSERT_NE(drop->drop_sheet, nullptr);
  EXPECT_STREQ(drop->drop_sheet->Name(), "drop_sheet");
  ASSERT_NE(drop->ListFrame(), nullptr);
  EXPECT_EQ(drop->ListFrame()->ParentObject(), drop->drop_sheet);
  EXPECT_FALSE(head->style & kTextLineDisplayOnly);
  DropList* fixed = Make(kDropReadOnly);
  EXPECT_TRUE(TextLineOf(fixed->list_head)->style & kTextLineDisplayOnly) << "a ReadOnly head cannot be edited";
}

TEST_F(DropListTest, TheListIsAtMost480PixelsHighAndNeverNarrowerThanTheDropList) {
  DropList* drop = Make();
  drop->SizeConfigure(Pixels(300), Pixels(22), 1);
  Fill(drop, 40, Pixels(50), Pixels(20));
  const WH size = drop->ListFrame()->Size();
  EXPECT_NEAR(size.h, Pixels(480), Pixels(1) / 2);
  EXPECT_NEAR(size.w, Pixels(300), Pixels(1) / 2);
  DropList* few = Make();
  Fill(few, 2, Pixels(20), Pixels(20));
  EXPECT_LT(few->ListFrame()->Size().h, Pixels(100));
  EXPECT_GE(few->ListFrame()->Size().w, few->Size().w);
}

TEST_F(DropListTest, ASheetThatFitsNeitherBelowNorAboveStops24PixelsAboveTheBottom) {
  DropList* drop = Make();
  const float tall = DisplayHeight();
  XY anchor{};
  const XY at = drop->PopPosition(WH{Pixels(100), tall}, anchor);
  EXPECT_NEAR(at.y, DisplayHeight() - Pixels(24) - tall, Pixels(1) / 2);
  const XY below = drop->PopPosition(WH{Pixels(100), Pixels(50)}, anchor);
  NamedDrawingObject* button = DrawableOf(drop->drop_button);
  EXPECT_NEAR(below.y, button->AbsolutePosition().y + button->Size().h, Pixels(1) / 2);
}

TEST_F(DropListTest, SeveralSelectionsShowTheirCountOrTheirTitles) {
  DropList* drop = Make(kDropMultiSel);
  drop->ListFrame()->show_style |= kShowMultiSel;
  Fill(drop, 3, Pixels(50), Pixels(20));
  EXPECT_EQ(HeadText(drop), "");
  for (TreeNode* node : ChildrenOf(drop->ListFrame()))
    if (auto* entry = dynamic_cast<Entry*>(node)) drop->ListFrame()->Select(entry, kSelectAdd, 0, 0);
  EXPECT_EQ(HeadText(drop), "3 items");
  drop->style |= kDropSetValue;
  EXPECT_EQ(HeadText(drop), "(entry0,entry1,entry2)");
  drop->ResetHeadText();
  EXPECT_STREQ(drop->GetText(), "(entry0,entry1,entry2)");
}

TEST_F(DropListTest, AChoiceInTheListShowsItInTheHeadAndTellsTheParent) {
  DropList* drop = Make();
  Fill(drop, 3, Pixels(50), Pixels(20));
  Entry* second = nullptr;
  for (TreeNode* node : ChildrenOf(drop->ListFrame()))
    if (auto* entry = dynamic_cast<Entry*>(node); entry && std::strcmp(entry->GetText(), "entry1") == 0) second = entry;
  ASSERT_NE(second, nullptr);
  drop->ListFrame()->ChooseChild(second, kDropSelection, false);
  EXPECT_STREQ(drop->GetText(), "entry1");
  ASSERT_FALSE(heard_.empty());
  EXPECT_EQ(heard_.back(), kDropSelectionMade);
  EXPECT_EQ(drop->NumberOfSelections(), 1);
}

}  // namespace
