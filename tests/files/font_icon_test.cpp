// The font panel with its font icons: a user category lists its installed
// fonts by name; fonts are added to other user categories only, removed
// from the shown one, and a removed category gives way to "All True Type";
// the sample shows a touched font's own script; icons know TrueType and
// symbol fonts.
#include "engine/files/font_icon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_module.h"
#include "engine/app/app_context.h"
#include "engine/app/app_fonts.h"
#include "engine/app/history_memo.h"
#include "engine/files/files_module.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/text_module.h"
#include "engine/ui/controls/buttons/button_text.h"
#include "engine/ui/controls/inputs/font_chooser_panel.h"
#include "engine/ui/controls/inputs/font_drop_list.h"
#include "engine/ui/controls/label/label.h"
#include "engine/ui/controls/menus/drop_item.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/vector_module.h"

namespace {

constexpr EngineModule kFontPanelTestModules[] = {kDrawingModule, kVectorModule,    kUiModule,
                                                  kTextModule,    kAnimationModule, kFilesModule};
constexpr uint16_t kHangul = 5;
constexpr uint16_t kSymbol = 3;

// The panel is built over a drop list whose current font is "Liberation Serif" and whose category
// is "Headings". The tests then send it the notifications its controls would send and read the
// result from its lists and from the memos.
class FontChooserPanelTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kFontPanelTestModules); }
  void SetUp() override {
    // The list must be loaded before the two made-up fonts join it. They exist only as names with
    // a character set, which is all these tests need of them.
    context_.LoadAppFonts();
    (new FontNameNode("Test Hangul", context_.GetFontList()))->charSet = kHangul;
    (new FontNameNode("Test Symbol", context_.GetFontList()))->charSet = kSymbol;
    window_ = dynamic_cast<DrawingComposite*>(context_.GetObjectClass("Composite")->NewObject("window", nullptr));
    ASSERT_NE(window_, nullptr);
    // The test holds the memos, so that they live between the panel's calls.
    for (const char* name : {"category", "Recent", "Favorite", "Headings", "Titles"})
      memos_.push_back(RequestPersistMemo("font", name, window_, 0));
    // A memo puts its newest item first, so "Headings" reads Sans, Mono, Gone Family 7, Serif.
    // That is not the order by name, so a sorted panel list must be the panel's own work.
    for (const char* font : {"Liberation Serif", "Gone Family 7", "Liberation Mono", "Liberation Sans"})
      Memo("Headings")->AddItem(font);
    Memo("category")->AddItem("Headings");
    fonts_ = new FontDropList(ClassIdByName("FontDropList"), "fonts", window_);
    fonts_->Initialize();
    // The restored text holds the font and then the category. It comes before Build, so that the
    // panel opens on both.
    fonts_->SetRegiterString("Liberation Serif,Headings", 0);
    panel_ = new FontChooserPanel(window_);
    panel_->Build(fonts_);
  }
  // The memos were requested in the window's name, so they are released while the window still
  // exists. Freeing the window then takes its children with it.
  void TearDown() override {
    for (VHistoryMemo* memo : memos_) ReleaseHistoryMemo(memo, window_);
    TreeNode::Free(window_);
  }

  // A memo's own name joins its kind and its name, so Memo("Titles") looks for "font_Titles". An
  // unknown name gives null.
  VHistoryMemo* Memo(const std::string& name) {
    for (VHistoryMemo* memo : memos_)
      if (memo && memo->Name() && std::string(memo->Name()) == "font_" + name) return memo;
    return nullptr;
  }
  // The place in the walk is kept by the memo, so two walks over the same memo must not be nested.
  static std::vector<std::string> Items(VHistoryMemo* memo) {
    std::vector<std::string> items;
    for (const char* item = memo->FirstItem(); item; item = memo->NextItem()) items.emplace_back(item);
    return items;
  }
  // Children that are no icons, and icons without text, are left out.
  std::vector<std::string> Texts(Frame* list) {
    std::vector<std::string> texts;
    for (TreeNode* node : ChildrenOf(list))
      if (auto* icon = IconOf(node); icon && icon->text) texts.emplace_back(icon->text);
    return texts;
  }
  Icon* Entry(Frame* list, const std::string& text) {
    for (TreeNode* node : ChildrenOf(list))
      if (auto* icon = IconOf(node); icon && icon->text && text == icon->text) return icon;
    return nullptr;
  }
  // The notification goes straight to the panel, as if the button had sent it, so no mouse input
  // is needed.
  void Press(NamedObject* button) { panel_->ActionNotify(button, kDropActivated, nullptr); }

  AppContext context_;
  DrawingComposite* window_ = nullptr;
  std::vector<VHistoryMemo*> memos_;
  FontDropList* fonts_ = nullptr;
  FontChooserPanel* panel_ = nullptr;
};

TEST_F(FontChooserPanelTest, AUserCategoryListsItsInstalledFontsByName) {
  EXPECT_EQ(panel_->ShownCategory(), "Headings");
  EXPECT_EQ(Texts(panel_->fonts), (std::vector<std::string>{"Liberation Mono", "Liberation Sans", "Liberation Serif"}))
      << "a font no longer installed is left out";
  EXPECT_EQ(Items(Memo("Headings")).size(), 4u) << "and stays in the memo";
  EXPECT_EQ(panel_->ChosenFont(), "Liberation Serif") << "the current font";
  EXPECT_FALSE(panel_->remove_font->state & kDrawStateDisabled) << "a user category can lose fonts";
  for (TreeNode* node : ChildrenOf(panel_->fonts))
    if (auto* icon = dynamic_cast<FontIcon*>(node)) {
      EXPECT_TRUE(icon->trueType) << icon->text;
    }

  // "Recent" keeps the order of use and cannot lose fonts.
  for (const char* font : {"Liberation Sans", "Liberation Mono"}) Memo("Recent")->AddItem(font);
  panel_->categories->SetHeadText("Recent", false, false);
  // Changing the head text does not refill the list by itself; the panel does that on this
  // notification from the category list.
  panel_->ActionNotify(panel_->categories, 11, nullptr);
  EXPECT_EQ(Texts(panel_->fonts), (std::vector<std::string>{"Liberation Mono", "Liberation Sans"}));
  EXPECT_TRUE(panel_->remove_font->state & kDrawStateDisabled);
  EXPECT_TRUE(panel_->remove_group->state & kDrawStateDisabled);
}

TEST_F(FontChooserPanelTest, FontsGoToOtherUserCategoriesAndLeaveTheShownOne) {
  panel_->fonts->Select(Entry(panel_->fonts, "Liberation Mono"), kSelectAlone, 0, 0);
  const std::vector<std::string> before = Items(Memo("Headings"));
  panel_->add_categories->SetHeadText("Headings", false, false);
  Press(panel_->add_font);
  EXPECT_EQ(Items(Memo("Headings")), before) << "adding to the category shown does nothing";
  // This count is the baseline: each refused name must leave it unchanged after both buttons, the
  // one that adds a font and the one that adds a category.
  const size_t categories = Texts(panel_->categories->ListFrame()).size();
  for (const char* refused : {"All Mine", "Recent", "  "}) {
    panel_->add_categories->SetHeadText(refused, false, false);
    Press(panel_->add_font);
    Press(panel_->add_group);
    EXPECT_EQ(Texts(panel_->categories->ListFrame()).size(), categories) << refused;
  }
  EXPECT_EQ(Memo("Recent")->FirstItem(), nullptr) << "fonts are never added to the recent ones";
  // "Titles" is not yet a category, so adding the font has to create it as well. It must then
  // appear in both drop lists and, as the newest item, first in the category memo.
  panel_->add_categories->SetHeadText("Titles", false, false);
  Press(panel_->add_font);
  EXPECT_NE(Entry(panel_->categories->ListFrame(), "Titles"), nullptr) << "a new category";
  EXPECT_NE(Entry(panel_->add_categories->ListFrame(), "Titles"), nullptr);
  EXPECT_STREQ(Memo("Titles")->FirstItem(), "Liberation Mono");
  EXPECT_STREQ(Memo("category")->FirstItem(), "Titles");

  panel_->fonts->Select(Entry(panel_->fonts, "Liberation Sans"), kSelectAlone, 0, 0);
  Press(panel_->remove_font);
  // Removal takes out the one font and keeps the order of the rest, including the font that is not
  // installed and that the panel does not show.
  EXPECT_EQ(Items(Memo("Headings")), (std::vector<std::string>{"Liberation Mono", "Gone Family 7", "Liberation Serif"}));
}

TEST_F(FontChooserPanelTest, ARemovedCategoryGivesWayToAllTrueType) {
  Press(panel_->remove_group);
  EXPECT_EQ(panel_->ShownCategory(), "All True Type");
  EXPECT_EQ(Entry(panel_->categories->ListFrame(), "Headings"), nullptr);
  // The name must also leave the category memo, not only the drop list.
  for (const std::string& name : Items(Memo("category"))) EXPECT_NE(name, "Headings");
  const std::vector<std::string> listed = Texts(panel_->fonts);
  ASSERT_FALSE(listed.empty());
  // The order differs from a user category's: by name alone, Liberation Mono would stand before
  // Liberation Serif.
  EXPECT_EQ(listed.front(), "Liberation Serif") << "the current font first";
  // The panel now shows "All True Type", so the same button is aimed at a built-in category and
  // must leave it there.
  Press(panel_->remove_group);
  EXPECT_EQ(Entry(panel_->categories->ListFrame(), "All True Type")->text, std::string("All True Type"))
      << "built-in categories stay";
}

TEST_F(FontChooserPanelTest, TheSampleShowsATouchedFontsOwnScript) {
  // Both icons are children of the panel's font list, so they are freed with it and TearDown needs
  // no extra step.
  auto* hangul = new FontIcon(panel_->fonts, "Test Hangul", 18, false);
  auto* symbol = new FontIcon(panel_->fonts, "Test Symbol", 18, false);
  // The notification carries the touched icon, and the sample takes its font, character set and
  // text from it.
  panel_->ActionNotify(panel_->fonts, kDropSelection, hangul);
  EXPECT_STREQ(panel_->sample->text.font_name, "Test Hangul");
  EXPECT_EQ(panel_->sample->text.char_set, kHangul);
  EXPECT_STREQ(panel_->sample->text.string, "\xC4\xDA\xB8\xAE\xBE\xC6\xC4\xDA\xB5\xE5");
  // Touching an ordinary font next shows that the sample text is chosen anew each time and does
  // not stay with the earlier script.
  panel_->ActionNotify(panel_->fonts, kDropSelection, Entry(panel_->fonts, "Liberation Mono"));
  EXPECT_STREQ(panel_->sample->text.string, "AaBbCc");
  EXPECT_TRUE(symbol->symbol);
  EXPECT_FALSE(hangul->symbol);
  EXPECT_EQ(symbol->font_name, nullptr) << "a symbol font names itself in the default font";
  // A new text is a new font name, so the icon works out its kind again: the former symbol icon
  // now counts as TrueType.
  symbol->SetText("Liberation Sans", 0);
  EXPECT_FALSE(symbol->symbol);
  EXPECT_TRUE(symbol->trueType);
}

}  // namespace
