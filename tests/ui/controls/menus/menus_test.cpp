// Drop items, drop sheets, menus and generated menu items: where a pop-up
// goes, Escape in a sheet, the shortcut suffix, the keys of a menu, a
// choice deep in nested menus, the entries of a folder history and of a
// folder, and the mounts that count as removable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/classified_catalogue.h"
#include "engine/app/history_memo.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/os/region.h"
#include "engine/platform/accelerator.h"
#include "engine/platform/key_point_animation.h"
#include "engine/platform/object_tree_list.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/sizable.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/key_code.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/menus/drop_list.h"
#include "engine/ui/controls/menus/drop_sheet.h"
#include "engine/ui/controls/menus/generated_items.h"
#include "engine/ui/controls/menus/menu_item.h"
#include "engine/ui/controls/scales/scale.h"
#include "engine/ui/ui_module.h"

namespace {

constexpr EngineModule kMenuTestModules[] = {kDrawingModule, kUiModule};

// A frame that logs the notifications its children send it.
class NotedFrame : public Frame {
 public:
  NotedFrame(unsigned long classId, const char* name, NamedObject* parent, std::vector<unsigned short>& log)
      : Frame(classId, name, parent), log_(log) {}
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override {
    log_.push_back(code);
    return Frame::ActionNotify(sender, code, data);
  }

 private:
  std::vector<unsigned short>& log_;
};

// A menu item that logs "OnSelected" and answers "OnOpen" as told.
class NotedMenuItem : public MenuItem {
 public:
  NotedMenuItem(unsigned long classId, const char* name, NamedObject* parent, std::vector<std::string>& log)
      : MenuItem(classId, name, parent, true), log_(log) {}
  bool CallScriptHandler(const char* handler, DictionaryPtr, TaggedValue&) override {
    if (std::string(handler) == "OnSelected") log_.push_back(Name());
    return false;
  }

 private:
  std::vector<std::string>& log_;
};

// An object that counts the choices reported to it.
class ChoiceListener : public NamedObject {
 public:
  using NamedObject::NamedObject;
  int ActionNotify(NamedObject*, unsigned short code, void*) override {
    if (code == kMenuChosen) ++chosen;
    return 0;
  }
  int chosen = 0;
};

class MenuTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kMenuTestModules); }
  void SetUp() override {
    window_ = dynamic_cast<DrawingComposite*>(context_.GetObjectClass("Composite")->NewObject("window", nullptr));
    ASSERT_NE(window_, nullptr);
    frame_ = new NotedFrame(ClassIdByName("Frame"), "frame", window_, notes_);
  }
  void TearDown() override { TreeNode::Free(window_); }

  // An item with a sheet (a Menu for menu items) holding one frame.
  template <class Sheet>
  Frame* AddSheet(DropItem* item) {
    auto* sheet = new Sheet(ClassIdByName(std::is_same_v<Sheet, Menu> ? "Menu" : "DropSheet"), "sheet", item);
    auto* inside = new Frame(ClassIdByName("Frame"), "entries", sheet);
    item->Initialize();
    EXPECT_EQ(item->drop_sheet, sheet);
    return inside;
  }
  NotedMenuItem* AddMenuItem(NamedObject* parent, const char* name, char shortcut) {
    auto* item = new NotedMenuItem(ClassIdByName("MenuItem"), name, parent, chosen_);
    item->shortcut = shortcut;
    return item;
  }

  AppContext context_;
  DrawingComposite* window_ = nullptr;
  NotedFrame* frame_ = nullptr;
  std::vector<unsigned short> notes_;
  std::vector<std::string> chosen_;
};

// ---- Placing a pop-up ---------------------------------------------------------------------

struct PlacementCase {
  const char* what;
  XY at;
  WH size;
  float popX;
  float popY;
  unsigned long style;
  WH sheet;
  float cursorX;
  XY expected;
  XY anchor;
};

TEST(PopupPlacement, BelowAboveBesideThePointerAndAtTheEdges) {
  const WH screen{1024, 768};
  const PlacementCase cases[] = {
      {"fits below", {100, 100}, {50, 20}, kPopUnset, kPopUnset, 0, {80, 100}, 0, {100, 120}, {0, 0}},
      {"goes above", {100, 700}, {50, 20}, kPopUnset, kPopUnset, 0, {80, 100}, 0, {100, 600}, {0, 1}},
      {"neither: 8 px right of the pointer", {100, 700}, {50, 20}, kPopUnset, kPopUnset, 0, {80, 740}, 300,
       {308, 28}, {0, 672.0f / 740}},
      {"neither, no room right: left of the pointer", {100, 700}, {50, 20}, kPopUnset, kPopUnset, 0, {80, 740}, 1000,
       {912, 28}, {1, 672.0f / 740}},
      {"neither, no room either side: at the right edge", {100, 700}, {50, 20}, kPopUnset, kPopUnset, 0, {1020, 740},
       500, {4, 28}, {1, 672.0f / 740}},
      {"pull-down wider than the room right", {1000, 100}, {20, 20}, kPopUnset, kPopUnset, 0, {80, 50}, 0, {944, 120},
       {56.0f / 80, 0}},
      {"side pop at the right edge opens left", {1000, 100}, {20, 20}, kPopUnset, kPopUnset, kDropSidePop, {80, 50},
       0, {920, 100}, {1, 0}},
      {"side pop at the bottom moves up", {100, 740}, {20, 20}, kPopUnset, kPopUnset, kDropSidePop, {80, 50}, 0,
       {120, 718}, {0, 22.0f / 50}},
      {"a set offset has no edge correction", {1000, 700}, {20, 20}, 0, 5, 0, {80, 100}, 0, {1000, 705}, {0, 0.15f}},
      {"a pixel offset counts pixels", {10, 10}, {20, 20}, 120012, kPopUnset, 0, {80, 50}, 0, {22, 30}, {-0.15f, 0}},
  };
  for (const PlacementCase& c : cases) {
    XY anchor{};
    const XY p = PlacePopup(PopupRequest{c.at, c.size, c.popX, c.popY, c.style, c.sheet, screen, c.cursorX, 1}, anchor);
    EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.what;
    EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.what;
    EXPECT_NEAR(anchor.x, c.anchor.x, 1e-5) << c.what;
    EXPECT_NEAR(anchor.y, c.anchor.y, 1e-5) << c.what;
  }
}

// ---- Drop items and sheets ----------------------------------------------------------------

TEST_F(MenuTest, EscapeInASheetWithoutGrabChildCollapsesTheItemWithAction17) {
  auto* item = new DropItem(ClassIdByName("DropItem"), "picker", frame_);
  AddSheet<DropSheet>(item);
  item->OpenSheet(0);
  ASSERT_EQ(item->sheetState, kSheetOpen);
  EXPECT_TRUE(item->drop_sheet->WhenKey(kKeyEsc, ""));
  EXPECT_EQ(notes_, std::vector<unsigned short>{kDropEscape});
  EXPECT_EQ(item->sheetState, kSheetIdle);
  EXPECT_FALSE(item->drop_sheet->IsOpen());
}

TEST_F(MenuTest, DisabledItemsStayClosedAndAClosedItemReopens) {
  auto* item = new DropItem(ClassIdByName("DropItem"), "picker", frame_);
  AddSheet<DropSheet>(item);
  item->Disable(0);
  item->OpenSheet(0);
  EXPECT_EQ(item->sheetState, kSheetIdle);
  item->Enable(0);
  item->OpenSheet(0);
  EXPECT_EQ(item->sheetState, kSheetOpen);
  EXPECT_TRUE(item->drop_sheet->IsOpen());
  item->CloseSheet(0);
  EXPECT_EQ(item->sheetState, kSheetHighlighted) << "an unforced close highlights";
  EXPECT_FALSE(item->drop_sheet->IsOpen());
}

TEST_F(MenuTest, AScrollBarsMenuOpensAtThePointerAndItsTopEntryMovesTheBarToTheStart) {
  auto* bar = dynamic_cast<Scale*>(context_.GetObjectClass("Scale")->NewObject("bar", frame_));
  ASSERT_NE(bar, nullptr);
  bar->style = kScaleScrollbar;
  bar->width = kGeoPixelZero + 200;
  bar->height = kGeoPixelZero + 16;
  bar->Initialize();
  frame_->ConfigureChildren(nullptr);
  bar->cover = 0.25f;
  bar->scale_value = 0.6f;
  const XY at = bar->DrawPosition();
  context_.lastPointerPosition = XY{at.x + bar->Size().w / 2, at.y + bar->Size().h / 2};
  EXPECT_EQ(bar->GetInstanceMenu(window_), bar);
  auto* menu = dynamic_cast<Menu*>(context_.popupMenu);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->ParentObject(), bar);
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_EQ(context_.popupMenuOwner, bar);
  EXPECT_FLOAT_EQ(menu->win_x, context_.lastPointerPosition.x) << "the window sits at the screen's origin";
  std::vector<std::string> names;
  MenuItem* top = nullptr;
  std::vector<TreeNode*> pending = ChildrenOf(menu);
  for (size_t i = 0; i < pending.size(); ++i) {
    if (MenuItem* item = MenuItemOf(NamedObjectOf(pending[i]))) {
      names.push_back(item->Name());
      if (names.back() == "MenuScrollTop") top = item;
    }
    for (TreeNode* child : ChildrenOf(pending[i])) pending.push_back(child);
  }
  const std::vector<std::string> entries = {"MenuScrollHere", "MenuScrollRst", "MenuScrollTop", "MenuScrollBot"};
  EXPECT_EQ(names, entries);
  ASSERT_NE(top, nullptr);
  top->Activate();
  EXPECT_EQ(bar->scale_value, 0.0f);
  EXPECT_FALSE(menu->IsOpen());
}

// ---- Menu items ---------------------------------------------------------------------------

TEST_F(MenuTest, AShortcutMissingFromTheTextIsShownInBracketsAfterIt) {
  struct {
    const char* text;
    char shortcut;
    unsigned long style;
    const char* suffix;
  } const cases[] = {
      {"Open", 'x', 0, "(x)"},
      {"Open", 'x', kDropWithDialog, "(x)..."},
      {"Open", 'p', 0, ""},
      {"Open", 'P', kDropWithDialog, "..."},
      {"Open", 'p', kDropShortcutAtEnd, "(p)"},
      {"Open", 0, kDropWithDialog, "..."},
  };
  for (const auto& c : cases) {
    MenuItem* item = AddMenuItem(frame_, "item", c.shortcut);
    item->style = c.style;
    item->text.SetText(c.text);
    char letter = 0;
    float offset = 0;
    const bool found = item->GetShortcutChar(c.text, nullptr, letter, offset);
    EXPECT_EQ(item->GetSuffixString(found), c.suffix) << c.text << " / " << c.shortcut;
    item->Remove();
    TreeNode::Free(item);
  }
}

// What a drop list shows of an item comes from the item's text, not from
// its name; a buffer too small cuts the text.
TEST_F(MenuTest, AnItemsFontTextIsItsShownText) {
  auto* list = dynamic_cast<DropList*>(context_.GetObjectClass("DropList")->NewObject("list", frame_));
  ASSERT_NE(list, nullptr);
  MenuItem* item = AddMenuItem(frame_, "item", 'o');
  item->text.SetText("Open");
  EXPECT_EQ(list->EntryText(item), "Open");
  FontNode* font = nullptr;
  char small[3] = {};
  EXPECT_TRUE(item->GetFontText(font, small, sizeof small));
  EXPECT_STREQ(small, "Op");
}

TEST_F(MenuTest, UpOnTheFirstItemWrapsToTheLastAndLetterKeysChooseFromTheTop) {
  MenuItem* file = AddMenuItem(frame_, "file", 'f');
  Frame* entries = AddSheet<Menu>(file);
  MenuItem* open = AddMenuItem(entries, "open", 'o');
  MenuItem* save = AddMenuItem(entries, "save", 's');
  MenuItem* other = AddMenuItem(entries, "other", 'o');
  auto* menu = static_cast<Menu*>(file->drop_sheet);
  menu->WhenKey(kKeyDown, "");
  EXPECT_EQ(menu->FocusChild(), open) << "the first item when none has the focus";
  menu->WhenKey(kKeyUp, "");
  EXPECT_EQ(menu->FocusChild(), other) << "Up wraps to the last";
  EXPECT_EQ(other->sheetState, kSheetHighlighted);
  menu->WhenKey(kKeyDown, "");
  EXPECT_EQ(menu->FocusChild(), open) << "Down wraps to the first";
  menu->WhenKey(kKeyDown, "");
  EXPECT_EQ(menu->FocusChild(), save);
  menu->WhenKey('z', "z");
  EXPECT_EQ(menu->FocusChild(), save) << "a letter without an item changes nothing";
  EXPECT_TRUE(chosen_.empty());
  menu->WhenKey('O', "O");
  EXPECT_EQ(chosen_, std::vector<std::string>{"open"}) << "the first match from the top, never after wrapping";
}

TEST_F(MenuTest, AChoiceThreeMenusDeepClosesEverySheetAndReportsOnce) {
  MenuItem* top = AddMenuItem(frame_, "top", 'a');
  top->style |= kDropToplevel;
  MenuItem* middle = AddMenuItem(AddSheet<Menu>(top), "middle", 'b');
  MenuItem* inner = AddMenuItem(AddSheet<Menu>(middle), "inner", 'c');
  MenuItem* leaf = AddMenuItem(AddSheet<Menu>(inner), "leaf", 'd');
  auto* listener = new ChoiceListener(ClassIdByName("Object"), "listener", window_);
  leaf->AddConnect(listener, 1);
  // The user opens the top menu and goes down and right with the keys,
  // which reach the innermost menu through the grabs of the outer ones.
  top->OpenByUser();
  auto* outer = static_cast<Menu*>(top->drop_sheet);
  outer->WhenKey(kKeyDown, "");
  outer->WhenKey(kKeyRight, "");
  outer->WhenKey(kKeyRight, "");
  for (MenuItem* item : {top, middle, inner}) ASSERT_TRUE(item->drop_sheet->IsOpen()) << item->Name();
  EXPECT_EQ(inner->drop_sheet->FocusChild(), leaf);
  EXPECT_TRUE(window_->status & kCompositeMenuMode);
  outer->WhenKey(kKeyEnter, "");
  EXPECT_EQ(listener->chosen, 1);
  EXPECT_EQ(chosen_, std::vector<std::string>{"leaf"});
  for (MenuItem* item : {top, middle, inner}) {
    EXPECT_FALSE(item->drop_sheet->IsOpen()) << item->Name();
    EXPECT_EQ(item->sheetState, kSheetIdle) << item->Name();
  }
  EXPECT_FALSE(window_->status & kCompositeMenuMode);
  EXPECT_EQ(window_->FocusChild(), nullptr);
}

TEST_F(MenuTest, AnItemMadeByClassNameHasTheMenuFontAndAGeneratedOneTheApplications) {
  NamedObject* byName = context_.GetObjectClass("MenuItem")->NewObject("named", frame_);
  auto* named = MenuItemOf(byName);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->text.font_size, 16);
  EXPECT_EQ(named->text.font_weight, 400);
  EXPECT_EQ(named->text.font_style, 0u);
  auto* history = MenuItemOf(context_.GetObjectClass("MenuItemHistory")->NewObject("recent", frame_));
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(history->text.font_size, 0);
  EXPECT_EQ(history->text.font_weight, 400);
  EXPECT_EQ(history->text.font_style, 1u) << "AsIs";
}

TEST_F(MenuTest, MenuBarKeysMoveAlongTheTopItemsAndOpenTheirSheets) {
  auto* bar = new MenuBar(ClassIdByName("MenuBar"), "bar", frame_);
  MenuItem* file = AddMenuItem(bar, "file", 'f');
  MenuItem* edit = AddMenuItem(bar, "edit", 'e');
  for (MenuItem* item : {file, edit}) item->style |= kDropToplevel;
  MenuItem* open = AddMenuItem(AddSheet<Menu>(file), "open", 'o');
  MenuItem* undo = AddMenuItem(AddSheet<Menu>(edit), "undo", 'u');
  bar->WhenKey(kKeyRight, "");
  EXPECT_EQ(window_->FocusChild(), file) << "the first top item when none has the focus";
  EXPECT_EQ(file->sheetState, kSheetHighlighted);
  EXPECT_FALSE(file->drop_sheet->IsOpen()) << "Right does not open";
  bar->WhenKey(kKeyDown, "");
  EXPECT_TRUE(file->drop_sheet->IsOpen());
  EXPECT_EQ(file->drop_sheet->FocusChild(), open);
  EXPECT_TRUE(window_->status & kCompositeMenuMode);
  // Right in a menu on an item without a sheet goes on to the next menu
  // of the bar and opens it.
  static_cast<Menu*>(file->drop_sheet)->WhenKey(kKeyRight, "");
  EXPECT_FALSE(file->drop_sheet->IsOpen());
  EXPECT_EQ(window_->FocusChild(), edit);
  EXPECT_TRUE(edit->drop_sheet->IsOpen());
  EXPECT_EQ(edit->drop_sheet->FocusChild(), undo);
  static_cast<Menu*>(edit->drop_sheet)->WhenKey(kKeyLeft, "");
  EXPECT_EQ(window_->FocusChild(), file) << "Left in a first-level menu goes to the previous one";
  EXPECT_TRUE(file->drop_sheet->IsOpen());
  static_cast<Menu*>(file->drop_sheet)->WhenKey(kKeyEsc, "");
  EXPECT_FALSE(file->drop_sheet->IsOpen());
  EXPECT_FALSE(window_->status & kCompositeMenuMode);
  EXPECT_EQ(window_->FocusChild(), nullptr);
}

TEST_F(MenuTest, ATopItemsShortcutIsAnAltAcceleratorThatOpensItsSheet) {
  context_.appModel = window_;
  MenuItem* file = AddMenuItem(frame_, "file", 'f');
  file->style |= kDropToplevel;
  AddMenuItem(AddSheet<Menu>(file), "open", 'o');
  EXPECT_FALSE(file->style & kDropSidePop) << "a top item opens below";
  ASSERT_TRUE(window_->RunAccelerator('f', kAccelAlt));
  EXPECT_TRUE(file->drop_sheet->IsOpen());
  EXPECT_EQ(window_->FocusChild(), file);
  EXPECT_TRUE(window_->status & kCompositeMenuMode);
  file->Remove();
  TreeNode::Free(file);
  EXPECT_FALSE(window_->RunAccelerator('f', kAccelAlt)) << "the accelerator goes with its item";
  context_.appModel = nullptr;
}

TEST_F(MenuTest, AnImageItemWithoutHighlightShowsGrayIdleFocusHighlightedAndActiveOpen) {
  auto* item = static_cast<MenuItemEx*>(context_.GetObjectClass("MenuItemEx")->NewObject("pictured", frame_));
  NamedObject* images[3] = {};
  for (NamedObject*& image : images) {
    image = context_.GetObjectClass("Sizable")->NewObject(nullptr, item);
    image->AddRefObject(item);
  }
  item->gray_image = images[0];
  item->focus_image = images[1];
  item->active_image = images[2];
  item->style |= kDropDisableHighlight;
  const auto shown = [&] {
    int visible = -1;
    for (int i = 0; i < 3; ++i)
      if (!(DrawableOf(images[i])->draw_style & kDrawStyleHidden)) visible = visible < 0 ? i : 9;
    return visible;
  };
  const struct {
    uint16_t state;
    int image;
  } cases[] = {{kSheetIdle, 0}, {kSheetHighlighted, 1}, {kSheetOpen, 2}, {kSheetPressedAgain, 2}};
  for (const auto& c : cases) {
    item->sheetState = c.state;
    item->SelectItemImage();
    EXPECT_EQ(shown(), c.image) << "state " << c.state;
  }
  item->style &= ~kDropDisableHighlight;
  item->sheetState = kSheetIdle;
  item->SelectItemImage();
  EXPECT_EQ(shown(), 1) << "an idle item with highlight shows its focus image";

  // Without a text only the shown picture is hit.
  frame_->x = frame_->y = 0;
  frame_->width = frame_->height = 200;
  item->x = item->y = 0;
  item->width = 100;
  item->height = 20;
  for (NamedObject* image : images) {
    auto* picture = static_cast<Sizable*>(DrawableOf(image));
    picture->x = picture->y = 0;
    picture->width = picture->height = 10;
  }
  item->InvalidateGeometry();
  unsigned long code = 0;
  NamedDrawingObject* child = nullptr;
  EXPECT_EQ(item->CheckHitState(50, 10, code, child, nullptr, 1), 0.0f) << "the box, with a text";
  item->style |= kDropHideText;
  EXPECT_EQ(item->CheckHitState(5, 5, code, child, nullptr, 1), 0.0f);
  EXPECT_EQ(code, 1u);
  EXPECT_EQ(item->CheckHitState(50, 10, code, child, nullptr, 1), kHitMissDistance) << "beside the picture";
}

// An animation that drives its actor, as far as the actor's search for its
// animations asks.
class DrivingAnimation : public NamedObject, public KPAnimationInterface {
 public:
  explicit DrivingAnimation(NamedObject* parent) : NamedObject(KernelType(kKernelObject)->ClassID(), "kpa", parent) {}
  unsigned long ObjTag2() override { return kKindKPAnimation; }
  NamedObject* AnimationObject() override { return this; }
  NamedObject* Actor() override { return actor; }
  void SetActor(NamedObject* a) override { actor = a; }
  unsigned long Style() override { return 0; }
  int PlayMode() override { return 0; }
  KPSectionInterface* CurrentSection() override { return nullptr; }
  void Start(unsigned short) override {}
  void Stop(unsigned short) override {}
  NamedObject* actor = nullptr;
};

TEST_F(MenuTest, AnImageItemChoosesItsPictureWhenPickedAndItsGrabAnimationStandsForIt) {
  auto* item = static_cast<MenuItemEx*>(context_.GetObjectClass("MenuItemEx")->NewObject("pictured", frame_));
  NamedObject* images[2] = {};
  for (NamedObject*& image : images) {
    image = context_.GetObjectClass("Sizable")->NewObject(nullptr, item);
    image->AddRefObject(item);
  }
  item->focus_image = images[0];
  item->active_image = images[1];
  item->Initialize();
  EXPECT_TRUE(DrawableOf(images[1])->draw_style & kDrawStyleHidden);
  item->sheetState = kSheetOpen;
  ObjectTreeList picked;
  item->PickHit(picked, os::Region(os::IRect{0, 0, 1, 1}), nullptr, nullptr, nullptr);
  EXPECT_FALSE(DrawableOf(images[1])->draw_style & kDrawStyleHidden) << "the open item's picture is chosen";
  EXPECT_TRUE(DrawableOf(images[0])->draw_style & kDrawStyleHidden);

  List<NamedObject*> found;
  EXPECT_EQ(item->IsAnimateObj(found), nullptr);
  auto* grab = new DrivingAnimation(frame_);
  item->grab_animation = grab;
  EXPECT_EQ(item->IsAnimateObj(found), nullptr) << "without an animation of its own the item has none";
  auto* driving = new DrivingAnimation(frame_);
  driving->actor = item;
  item->AddRefObject(driving);
  EXPECT_EQ(item->IsAnimateObj(found), grab);
  item->grab_animation = nullptr;
  EXPECT_EQ(item->IsAnimateObj(found), driving);
  item->SubRefObject(driving);
}

TEST_F(MenuTest, TheStyleSetWritesForceAnimationAndNeverItsSecondNames) {
  ObjType* set = context_.GetObjectClass("DropItemStyle");
  ASSERT_NE(set, nullptr);
  const struct {
    uint32_t mask;
    const char* written;
  } cases[] = {{1u << 20, "(ForceAnimation)"}, {(1u << 12) | (1u << 15) | 1u, "(Disabled)"}, {1u << 16, "(ShortcutAtEnd)"}};
  for (const auto& c : cases) {
    DynamicString out;
    uint32_t mask = c.mask;
    set->ValueName(out, &mask, nullptr);
    EXPECT_STREQ(out.Text(), c.written);
  }
}

TEST_F(MenuTest, TheDefaultSizeGrowsASmallerSideAndKeepsAPixelCountAPixelCount) {
  context_.LoadAppFonts();
  MenuItem* item = AddMenuItem(frame_, "item", 0);
  item->text.SetText("Open");
  item->width = 120000.0f + 2;  // two pixels
  item->height = 500.0f;        // larger than any text
  item->DefaSizeSettings();
  EXPECT_GT(item->width, 120002.0f) << "grown, as a pixel count";
  EXPECT_LT(item->width, 200000.0f);
  EXPECT_EQ(item->height, 500.0f) << "a larger side stays";
  item->width = -1;
  item->style |= kDropWithDialog;
  item->DefaSizeSettings();
  const float withSuffix = item->width;
  item->width = -1;
  item->style &= ~kDropWithDialog;
  item->DefaSizeSettings();
  EXPECT_GT(withSuffix, item->width) << "the suffix takes room";
}

// ---- Generated items ----------------------------------------------------------------------

std::vector<RemovableMount> NoRemovableMounts() { return {}; }

std::vector<MenuItem*> EntriesOf(MenuItem* item) {
  std::vector<MenuItem*> entries;
  Frame* place = nullptr;
  for (TreeNode* node : ChildrenOf(item->drop_sheet))
    if ((place = FrameOf(node))) break;
  for (TreeNode* node : ChildrenOf(place))
    if (MenuItem* entry = MenuItemOf(NamedObjectOf(node))) entries.push_back(entry);
  return entries;
}

std::vector<std::string> TextsOf(const std::vector<MenuItem*>& items) {
  std::vector<std::string> texts;
  for (MenuItem* item : items) texts.push_back(item->text.string ? item->text.string : "");
  return texts;
}

TEST_F(MenuTest, TheCopyToHistoryListsMailThenTheNumberedEntriesThenChooseOtherFolder) {
  g_removableMounts = NoRemovableMounts;
  auto* holder = new ChoiceListener(ClassIdByName("Object"), "holder", window_);
  VHistoryMemo* memo = RequestHistoryMemo("test_copyto", -1, nullptr, holder);
  ASSERT_NE(memo, nullptr);
  memo->PushItem("Pictures,/home/u/pictures");
  memo->PushItem("a,b,c");
  memo->PushItem("bare");
  for (int i = 4; i <= 10; ++i) memo->PushItem(("folder " + std::to_string(i) + ",/f" + std::to_string(i)).c_str());
  auto* item = static_cast<MenuItemHistory*>(context_.GetObjectClass("MenuItemHistory")->NewObject("copy", frame_));
  item->registry = NewString("copyto");
  item->catagory = NewString("test");
  item->Initialize();
  ASSERT_TRUE(item->AddContents());
  const std::vector<MenuItem*> entries = EntriesOf(item);
  ASSERT_EQ(entries.size(), 12u);
  EXPECT_STREQ(entries[0]->text.string, "@Mail");
  EXPECT_STREQ(entries[1]->text.string, "1 Pictures");
  EXPECT_STREQ(static_cast<MenuItemFileList*>(entries[1])->path, "/home/u/pictures");
  EXPECT_STREQ(entries[2]->text.string, "2 a,b") << "the last comma parts label and path";
  EXPECT_STREQ(static_cast<MenuItemFileList*>(entries[2])->path, "c");
  EXPECT_STREQ(entries[3]->text.string, "3 bare");
  EXPECT_STREQ(static_cast<MenuItemFileList*>(entries[3])->path, "bare");
  EXPECT_EQ(entries[9]->shortcut, '9');
  EXPECT_STREQ(entries[10]->text.string, "10 folder 10");
  EXPECT_EQ(entries[10]->shortcut, 0) << "the tenth entry has no shortcut";
  EXPECT_STREQ(entries[11]->text.string, "@ChooseOtherFolder");
  EXPECT_EQ(entries[11]->text.font_weight, 900);
  EXPECT_EQ(entries[11]->shortcut, 'C');
  for (MenuItem* entry : entries) EXPECT_TRUE(entry->flags & kObjInternal);
  ASSERT_TRUE(item->AddContents()) << "a second opening makes the list again";
  EXPECT_EQ(EntriesOf(item).size(), 12u);
  ReleaseHistoryMemo(memo, holder);
}

TEST_F(MenuTest, AHistoryThatCannotBeHadKeepsTheOtherItemsAndLogsOnce) {
  g_removableMounts = NoRemovableMounts;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "wym-menus-history";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "work");
  context_.systemPath = dir.string();
  auto* item = static_cast<MenuItemHistory*>(context_.GetObjectClass("MenuItemHistory")->NewObject("copy", frame_));
  item->registry = NewString("../copyto");
  item->catagory = NewString("test");
  item->Initialize();
  context_.ClearErrorLog();
  ASSERT_TRUE(item->AddContents());
  ASSERT_TRUE(item->AddContents());
  EXPECT_EQ(TextsOf(EntriesOf(item)), std::vector<std::string>{}) << "no extras for an unknown memo";
  MemFree(item->registry);
  item->registry = NewString("moveto/../x");
  ASSERT_TRUE(item->AddContents());
  std::ifstream log(dir / "work" / "error.log");
  const std::string text((std::istreambuf_iterator<char>(log)), {});
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  std::filesystem::remove_all(dir);
}

TEST_F(MenuTest, AFolderListListsItsEntriesAndAMissingFolderLogsOnce) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "wym-menus-folder";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "work");
  std::filesystem::create_directories(dir / "list");
  std::ofstream(dir / "list" / "b.txt") << "b";
  std::ofstream(dir / "list" / "a.txt") << "a";
  context_.systemPath = dir.string();
  context_.workingPath = dir.string();
  auto* item = static_cast<MenuItemFileList*>(context_.GetObjectClass("MenuItemFileList")->NewObject("files", frame_));
  CreateStandardMenuSheet(item);
  item->path = NewString("list");
  ASSERT_TRUE(item->AddContents());
  const std::vector<MenuItem*> entries = EntriesOf(item);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_STREQ(entries[0]->text.string, "a");
  EXPECT_FALSE(static_cast<MenuItemFileList*>(entries[0])->listing) << "entries list nothing themselves";
  EXPECT_FALSE(static_cast<MenuItemFileList*>(entries[0])->AddContents());
  MemFree(item->path);
  item->path = NewString(std::string(1500, 'x').c_str());
  context_.ClearErrorLog();
  EXPECT_FALSE(item->AddContents());
  EXPECT_FALSE(item->AddContents());
  std::ifstream log(dir / "work" / "error.log");
  const std::string text((std::istreambuf_iterator<char>(log)), {});
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  std::filesystem::remove_all(dir);
}

// A class filed in the catalogue under the test's category and a group.
class FiledClass : public ObjClass {
 public:
  FiledClass(const char* name, const char* group) : ObjClass(name), group_(group) {}
  const char* PluginCategory() override { return "TestFilters"; }
  const char* ClassifiedGroup() override { return group_; }

 private:
  const char* group_;
};

// The entries of the frame beside the remembered-choice frame (or of the
// only one) of a classified item's sheet.
std::vector<MenuItem*> ClassifiedEntriesOf(MenuItem* item) {
  std::vector<Frame*> frames;
  Frame* outer = nullptr;
  for (TreeNode* node : ChildrenOf(item->drop_sheet))
    if ((outer = FrameOf(node))) break;
  for (TreeNode* node : ChildrenOf(outer))
    if (Frame* frame = FrameOf(node)) frames.push_back(frame);
  std::vector<MenuItem*> entries;
  for (TreeNode* node : ChildrenOf(frames.back()))
    if (MenuItem* entry = MenuItemOf(NamedObjectOf(node))) entries.push_back(entry);
  return entries;
}

TEST_F(MenuTest, AClassifiedItemListsItsCategoryAndRemembersAChoiceInASubCategory) {
  RegisterClassifiedClass(new FiledClass("Invert", nullptr));
  RegisterClassifiedClass(new FiledClass("Blur", " Soft"));
  RegisterClassifiedClass(new FiledClass("Sharpen", "Soft;"));
  RegisterClassifiedClass(new FiledClass("Emboss", "Relief, Deep"));
  auto* top = static_cast<MenuItemClassified*>(context_.GetObjectClass("MenuItemClassified")->NewObject("filters", frame_));
  top->category = NewString("TestFilters");
  top->style |= kDropToplevel;
  top->Initialize();
  ASSERT_NE(top->menuframe, nullptr);
  ASSERT_TRUE(top->AddContents());
  const std::vector<MenuItem*> entries = ClassifiedEntriesOf(top);
  EXPECT_EQ(TextsOf(entries), (std::vector<std::string>{"Soft", "Relief", "1 Invert"}));
  EXPECT_STREQ(entries[2]->Name(), "Invert");
  EXPECT_EQ(entries[2]->shortcut, '1');

  // A choice in the top item's own sheet is not remembered.
  entries[2]->Activate();
  EXPECT_TRUE(top->rememberedName.empty());

  auto* soft = static_cast<MenuItemClassified*>(entries[0]);
  ASSERT_TRUE(soft->AddContents());
  const std::vector<MenuItem*> softEntries = ClassifiedEntriesOf(soft);
  EXPECT_EQ(TextsOf(softEntries), (std::vector<std::string>{"1 Blur", "2 Sharpen"}));
  softEntries[1]->Activate();
  EXPECT_EQ(top->rememberedName, "Sharpen");
  EXPECT_EQ(top->rememberedText, "Sharpen");

  ASSERT_TRUE(top->AddContents());
  ASSERT_NE(top->rememberItem, nullptr);
  EXPECT_STREQ(top->rememberItem->Name(), "Sharpen");
  EXPECT_STREQ(top->rememberItem->text.string, "0 Sharpen");
  EXPECT_EQ(top->rememberItem->shortcut, '0');
  EXPECT_EQ(ClassifiedEntriesOf(top).size(), 3u) << "the entries are made once";

  top->Remove();
  TreeNode::Free(top);
  const char* stored = context_.GetRegistryValue("recent", "Classified", "TestFilters", nullptr);
  ASSERT_NE(stored, nullptr);
  EXPECT_STREQ(stored, "Sharpen:Sharpen");
}

TEST(RemovableMounts, OnlyMediaMountsCountAndTheirNamesLoseEscapes) {
  const char* mountinfo =
      "22 1 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n"
      "40 22 8:17 / /media/u/usb\\040stick rw - vfat /dev/sdb1 rw\n"
      "41 22 8:33 / /run/media/u/CARD rw - vfat /dev/sdc1 rw\n"
      "42 22 0:5 / /proc rw - proc proc rw\n"
      "broken\n";
  const std::vector<RemovableMount> mounts = RemovableMountsOf(mountinfo);
  ASSERT_EQ(mounts.size(), 2u);
  EXPECT_EQ(mounts[0].name, "usb stick");
  EXPECT_EQ(mounts[0].path, "/media/u/usb stick");
  EXPECT_EQ(mounts[1].name, "CARD");
}

}  // namespace
