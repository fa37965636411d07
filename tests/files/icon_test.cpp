// Icons in lists written as script: renaming in place starts after the
// double-click time on a second short press on a selected item's text and
// a double click cancels it; check boxes of "MultiSel" lists take presses
// at the item's left edge; item sizes and tree indents; string entries of
// plain lists keep the entry behaviour. Icons that list their children
// reopen the branches that were open, by name; presses and releases play
// the effects of the image shown. A press that arms renaming is also the
// drawable's press; "GetText" answers the translated text; the grab
// animation stands first among an icon's animations.
#include "engine/files/icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/animation/animation_module.h"
#include "engine/app/app_context.h"
#include "engine/files/files_module.h"
#include "engine/files/icon_layout.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/object_tree_list.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/text_module.h"
#include "engine/ui/containers/frame/border_image.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/text_line.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/vector_module.h"
#include "tests/platform/stub_event.h"
#include "tests/support/compile_body.h"
#include "tests/support/fake_timer_queue.h"
#include "tests/support/file_text.h"
#include "tests/support/script_calls.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

using testing_support::FakeTimerQueue;
using testing_support::RunScriptMethod;
using testing_support::StubEvent;

constexpr EngineModule kIconTestModules[] = {kDrawingModule, kVectorModule,    kUiModule,
                                             kTextModule,    kAnimationModule, kFilesModule};
constexpr uint32_t kDesktopDoubleClickMs = 400;
// The animation command "Step".
constexpr unsigned short kIconAnimationStep = 4;

class IconTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kIconTestModules); }
  void SetUp() override {
    context_.LoadAppFonts();
    context_.displayMetrics.doubleClickMs = kDesktopDoubleClickMs;
    window_ = dynamic_cast<DrawingComposite*>(context_.GetObjectClass("Composite")->NewObject("window", nullptr));
    ASSERT_NE(window_, nullptr);
    const std::string fixture = ReadFileText(std::string(WYM_TEST_DATA) + "/../files/fixtures/icon_lists.yobj");
    ASSERT_FALSE(fixture.empty());
    ASSERT_EQ(CompileBodyInto(window_, fixture, text_), 0);
    lists_ = FrameOf(window_->MyChild("lists"));
    ASSERT_NE(lists_, nullptr);
    lists_->ConfigureChildren(nullptr);
  }
  void TearDown() override { TreeNode::Free(window_); }

  Frame* View(const char* name) { return FrameOf(lists_->MyChild(name)); }
  Icon* Item(const char* view, const char* name) { return IconOf(View(view)->MyChild(name)); }
  int Counter(const char* view, const char* name) {
    TaggedValue value;
    EXPECT_TRUE(View(view)->GetAttributeValue(name, value));
    const int count = value.value.i;
    value.Clearance();
    return count;
  }
  // A point of the item at (dx, dy) pixels from its drawing position.
  static XY At(Icon* icon, float dx, float dy) {
    const XY origin = icon->DrawPositionBeforeTransform(nullptr);
    return XY{origin.x + Pixels(dx), origin.y + Pixels(dy)};
  }
  // A point on the item's text, right of its middle.
  static XY OnText(Icon* icon) {
    const XY origin = icon->DrawPositionBeforeTransform(nullptr);
    const WH item = icon->ThisItemSize();
    return XY{origin.x + item.w * 3 / 4, origin.y + item.h / 2};
  }
  static void Send(Icon* icon, int code, XY at, unsigned keys = 0) {
    StubEvent event(code, at);
    event.keyState = keys;
    icon->WhenEvent(nullptr, code, &event);
  }
  static void Click(Icon* icon, XY press, XY release) {
    Send(icon, kEventButtonPress, press);
    Send(icon, kEventButtonRelease, release);
  }

  FakeTimerQueue<AppContext> context_;
  DrawingComposite* window_ = nullptr;
  Frame* lists_ = nullptr;
  std::string text_;
};

TEST_F(IconTest, ASecondShortPressOnTheTextRenamesAfterTheDoubleClickTime) {
  Icon* report = Item("names", "report");
  ASSERT_NE(report, nullptr);
  ASSERT_GT(report->ThisItemSize().w, Pixels(20));
  // The first press selects and never arms renaming.
  Click(report, OnText(report), OnText(report));
  EXPECT_TRUE(View("names")->IsSelected(report));
  EXPECT_EQ(Counter("names", "selected"), 1);
  EXPECT_EQ(Counter("names", "released"), 1);
  EXPECT_TRUE(context_.ArmedFor(report).empty());
  // The second press on the text, released 3 px away, arms the timer with
  // the desktop's double-click time.
  const XY press = OnText(report);
  Click(report, press, XY{press.x + Pixels(3), press.y - Pixels(3)});
  ASSERT_EQ(context_.ArmedFor(report).size(), 1u);
  EXPECT_EQ(context_.ArmedFor(report)[0].delay, kDesktopDoubleClickMs);
  EXPECT_EQ(report->editor, nullptr);
  context_.Fire();
  ASSERT_NE(report->editor, nullptr);
  EXPECT_STREQ(report->editor->GetText(), "report");
  EXPECT_TRUE(report->iconFlags & kIconEditing);
  // Finishing the edit renames the item and tells the view.
  report->editor->SetText("summary", 0);
  report->ActionNotify(report->editor, kTextLineKeyboardLost, nullptr);
  EXPECT_EQ(report->editor, nullptr);
  EXPECT_STREQ(report->Name(), "summary");
  EXPECT_EQ(Counter("names", "heard"), 3);
}

TEST_F(IconTest, ADoubleClickOrAFarReleaseStartsNoRename) {
  Icon* report = Item("names", "report");
  ASSERT_NE(report, nullptr);
  Click(report, OnText(report), OnText(report));
  // A double click after the short release: the timer fires, nothing starts.
  Click(report, OnText(report), OnText(report));
  ASSERT_EQ(context_.ArmedFor(report).size(), 1u);
  Send(report, kEventDoubleClick, OnText(report));
  EXPECT_EQ(Counter("names", "dclicked"), 1);
  context_.Fire();
  EXPECT_EQ(report->editor, nullptr);
  EXPECT_STREQ(report->Name(), "report");
  // A release 5 px away arms nothing; the item stays selected.
  const XY press = OnText(report);
  Click(report, press, XY{press.x + Pixels(5), press.y});
  EXPECT_TRUE(context_.ArmedFor(report).empty());
  EXPECT_TRUE(View("names")->IsSelected(report));
}

TEST_F(IconTest, APressThatArmsRenamingIsAlsoAnOrdinaryPress) {
  Icon* report = Item("names", "report");
  ASSERT_NE(report, nullptr);
  // The selecting press is the icon's own; the press that arms renaming
  // reaches the drawable's handling, whose handler runs.
  Click(report, OnText(report), OnText(report));
  EXPECT_EQ(Counter("names", "selected"), 1);
  TaggedValue presses;
  ASSERT_TRUE(report->GetAttributeValue("presses", presses));
  EXPECT_EQ(presses.value.i, 0);
  Send(report, kEventButtonPress, OnText(report));
  EXPECT_TRUE(report->iconFlags & kIconRenamePending);
  ASSERT_TRUE(report->GetAttributeValue("presses", presses));
  EXPECT_EQ(presses.value.i, 1);
  EXPECT_EQ(Counter("names", "selected"), 1);
  // An icon outside any view marks itself selected and is pressed as a
  // drawable too.
  auto* loose = new Icon(ClassIdByName("Icon"), "loose", nullptr);
  loose->Initialize();
  Send(loose, kEventButtonPress, XY{1, 1});
  EXPECT_TRUE(loose->IsSelectedItem());
  TreeNode::Free(loose);
}

TEST_F(IconTest, GetTextAnswersTheShownTextTranslatedUnlessNoTranslate) {
  Icon* report = Item("names", "report");
  ASSERT_NE(report, nullptr);
  Dictionary* words = context_.SetNativeLanguage(nullptr);
  ASSERT_NE(words, nullptr);
  auto* word = new DictionaryItem("report", words);
  word->data = NewString("rapport");
  auto shown = [&] {
    EXPECT_TRUE(RunScriptMethod(View("names"), "ReadShownText"));
    TaggedValue value;
    EXPECT_TRUE(View("names")->GetAttributeValue("shown", value));
    const std::string text = value.value.s ? value.value.s : "<none>";
    value.Clearance();
    return text;
  };
  EXPECT_EQ(shown(), "rapport");
  report->style |= kIconNoTranslate;
  EXPECT_EQ(shown(), "report");
  // An anonymous icon without text or image shows none.
  auto* anonymous = new Icon(ClassIdByName("Icon"), nullptr, View("names"));
  anonymous->Initialize();
  FontNode* font = nullptr;
  char buffer[16];
  EXPECT_FALSE(anonymous->GetFontText(font, buffer, sizeof buffer));
  EXPECT_EQ(anonymous->GetInfo(), nullptr);
}

TEST_F(IconTest, TheGrabAnimationStandsFirstAmongTheIconsAnimations) {
  Icon* lamp = Item("lamps", "lamp");
  ASSERT_NE(lamp, nullptr);
  NamedObject* glow = NamedObjectOf(View("lamps")->MyChild("glow"));
  ASSERT_EQ(lamp->grab_animation, glow);
  List<NamedObject*> found;
  EXPECT_EQ(lamp->IsAnimateObj(found), glow);
  EXPECT_EQ(found.Size(), 1u);
  // Stepping the icon's animations steps the grab animation with its own.
  const float lampX = lamp->x;
  const float frameY = View("lamps")->y;
  lamp->ExecuteAnimation(kIconAnimationStep);
  EXPECT_NE(lamp->x, lampX);
  EXPECT_NE(View("lamps")->y, frameY);
  // Without a grab animation the icon's own comes first.
  lamp->grab_animation->SubRefObject(lamp);
  lamp->grab_animation = nullptr;
  List<NamedObject*> own;
  EXPECT_EQ(lamp->IsAnimateObj(own), NamedObjectOf(lamp->MyChild("walk")));
}

TEST_F(IconTest, MultiSelItemsHitTheirCheckBoxAtTheLeftEdgeAndTheTextFurtherRight) {
  Icon* first = Item("checks", "first");
  ASSERT_NE(first, nullptr);
  const struct {
    float dx;
    unsigned long code;
  } cases[] = {{0.5f, 0x41}, {6, 0x41}, {11.5f, 0x41}, {12.5f, 0x11}, {20, 0x11}};
  for (const auto& c : cases) {
    const XY at = At(first, c.dx, 2);
    unsigned long code = 0;
    NamedDrawingObject* child = nullptr;
    first->CheckHitState(at.x, at.y, code, child, nullptr, 1);
    EXPECT_EQ(code, c.code) << c.dx << " px";
  }
  // The box column widens the item; a press toggles the selection.
  EXPECT_GE(first->ThisItemSize().w, Pixels(kIconCheckBoxPixels));
  Click(first, At(first, 6, 2), At(first, 6, 2));
  EXPECT_TRUE(View("checks")->IsSelected(first));
  Click(first, At(first, 6, 2), At(first, 6, 2));
  EXPECT_FALSE(View("checks")->IsSelected(first));
  // Items of "MultiSel" lists take no double clicks.
  EXPECT_FALSE(first->draw_style & kDrawStyleDoubleClick);
}

TEST_F(IconTest, GetAllSelectAnswersTheWholeSelection) {
  Icon* first = Item("checks", "first");
  Icon* second = Item("checks", "second");
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(RunScriptMethod(View("checks"), "CountChosen"));
  EXPECT_EQ(Counter("checks", "chosen"), 0);
  Click(first, At(first, 6, 2), At(first, 6, 2));
  Click(second, At(second, 6, 2), At(second, 6, 2));
  ASSERT_TRUE(RunScriptMethod(View("checks"), "CountChosen"));
  EXPECT_EQ(Counter("checks", "chosen"), 2);
}

TEST_F(IconTest, AnIconMenuTheViewNamesButCannotLoadFallsBackToTheView) {
  Icon* second = Item("checks", "second");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetInstanceMenuOwner(), View("checks"));
  second->GetInstanceMenu(window_);
  EXPECT_EQ(Counter("checks", "asked"), 1);
  EXPECT_EQ(context_.popupMenu, nullptr);
  // While a menu is open no other is asked for.
  context_.popupMenu = window_;
  EXPECT_EQ(second->GetInstanceMenu(window_), nullptr);
  EXPECT_EQ(Counter("checks", "asked"), 1);
  context_.popupMenu = nullptr;
  // An icon outside any frame has no menu.
  auto* loose = new Icon(ClassIdByName("Icon"), "loose", nullptr);
  loose->Initialize();
  EXPECT_EQ(loose->GetInstanceMenu(window_), nullptr);
  TreeNode::Free(loose);
}

TEST_F(IconTest, ItemSizesAndTreeIndents) {
  // Without image and text an item of a small list is the gap alone.
  auto* blank = new Icon(ClassIdByName("Icon"), nullptr, View("plain"));
  blank->Initialize();
  blank->DefaSizeSettings();
  EXPECT_FLOAT_EQ(blank->itemSize.w, Pixels(4));
  EXPECT_FLOAT_EQ(blank->itemSize.h, 0);
  // "indent" values: pixel codes, and the unset ones giving twice the node.
  const float node = Pixels(kIconNodePixels);
  const struct {
    float value;
    float indent;
  } indents[] = {{120020, Pixels(20)}, {120000, 0}, {100000, 2 * node}, {0, 2 * node}, {250000, 2 * node}};
  for (const auto& c : indents) EXPECT_FLOAT_EQ(IndentFromValue(c.value, node, Pixels(1)), c.indent) << c.value;
  // A top-level icon has no indent; one below an icon has twice 9 px.
  Icon* entry = Item("plain", "entry");
  float indent = -1;
  WH nodeSize;
  TreeIndent(entry, indent, nodeSize);
  EXPECT_EQ(indent, 0);
  auto* inner = new Icon(ClassIdByName("Icon"), "inner", entry);
  TreeIndent(inner, indent, nodeSize);
  EXPECT_FLOAT_EQ(indent, 2 * node);
  EXPECT_FLOAT_EQ(nodeSize.w, node);
}

TEST_F(IconTest, StringEntriesOfPlainListsKeepTheEntryBehaviour) {
  Icon* entry = Item("plain", "entry");
  Icon* branch = Item("tree", "branch");
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(branch, nullptr);
  EXPECT_TRUE(entry->IsListEntry());
  EXPECT_FALSE(branch->IsListEntry());
  EXPECT_FALSE(Item("names", "report")->IsListEntry());
  // An icon given a text, as value lists make them, is an entry too.
  auto* value = new Icon(ClassIdByName("Icon"), "Bold", View("plain"));
  value->Initialize();
  EXPECT_FALSE(value->IsListEntry());
  value->SetText("Bold", 0);
  EXPECT_TRUE(value->IsListEntry());
  // The entry answers every hit on it as its text and is chosen by a press.
  const XY at = At(entry, 1, 1);
  unsigned long code = 0;
  NamedDrawingObject* child = nullptr;
  entry->CheckHitState(at.x, at.y, code, child, nullptr, 1);
  EXPECT_TRUE(code & kIconHitText);
  Send(entry, kEventButtonPress, at);
  EXPECT_TRUE(View("plain")->IsSelected(entry));
  EXPECT_STREQ(entry->GetText(), "entry");
}

TEST_F(IconTest, APressOnATopLevelTreeImageTogglesTheBranch) {
  Icon* branch = Item("tree", "branch");
  ASSERT_NE(branch, nullptr);
  Icon* leaf = IconOf(branch->MyChild("leaf"));
  ASSERT_NE(leaf, nullptr);
  EXPECT_FALSE(branch->IsLeaf());
  EXPECT_TRUE(leaf->IsLeaf());
  EXPECT_FALSE(branch->IsTopLevel() && leaf->IsTopLevel());
  // A top-level item's image column reaches the node width.
  Click(branch, At(branch, 3, 2), At(branch, 3, 2));
  EXPECT_TRUE(branch->IsExpanded());
  EXPECT_EQ(Counter("tree", "expanded"), 1);
  EXPECT_GT(branch->MySize().h, branch->ThisItemSize().h) << "the expanded item holds its child's row";
  Click(branch, At(branch, 3, 2), At(branch, 3, 2));
  EXPECT_FALSE(branch->IsExpanded());
  EXPECT_EQ(Counter("tree", "collapsed"), 1);
  EXPECT_FLOAT_EQ(branch->MySize().h, branch->ThisItemSize().h);
}

TEST_F(IconTest, NestedRowsOfAnExpandedBranchAreHitPickedAndRedrawnApart) {
  Icon* branch = Item("tree", "branch");
  ASSERT_NE(branch, nullptr);
  Icon* leaf = IconOf(branch->MyChild("leaf"));
  ASSERT_NE(leaf, nullptr);
  const float row = branch->ThisItemSize().h;
  const XY onLeaf = OnText(leaf);
  const XY origin = branch->DrawPositionBeforeTransform(nullptr);
  unsigned long code = 0;
  // Collapsed, nothing below the row is searched.
  EXPECT_EQ(branch->LHitTest(onLeaf.x - origin.x, onLeaf.y - origin.y, code, 0), nullptr);
  Click(branch, At(branch, 3, 2), At(branch, 3, 2));
  ASSERT_TRUE(branch->IsExpanded());
  branch->ConfigureChildren(nullptr);
  const XY leafText = OnText(leaf);
  EXPECT_EQ(branch->LHitTest(leafText.x - origin.x, leafText.y - origin.y, code, 0), leaf);
  EXPECT_EQ(code, kIconHit | kIconHitText);
  // Pick: a region over the branch's own row leaves the leaf out; one over
  // the leaf's row takes it.
  const ScreenMetrics& gc = GetScreenMetrics();
  auto picks = [&](float top, float bottom) {
    const os::Region region(os::IRect{0, int(gc.PixelY(top)), 2000, int(gc.PixelY(bottom))});
    ObjectTreeList list;
    branch->PickChildren(list, region, nullptr, nullptr, nullptr);
    for (ObjectTreeList* node = list.FirstChild(); node; node = node->NextSibling())
      if (node->object == leaf) return true;
    return false;
  };
  EXPECT_FALSE(picks(origin.y, origin.y + row / 2));
  EXPECT_TRUE(picks(leafText.y, leafText.y + Pixels(1)));
  // One item's region is its row, one pixel wider and higher, without the
  // rows of its children.
  const os::IRect box = ItemRegion(branch).Box();
  EXPECT_EQ(box.left, gc.PixelX(origin.x));
  EXPECT_EQ(box.top, gc.PixelY(origin.y));
  EXPECT_EQ(box.right, gc.PixelX(origin.x + branch->ThisItemSize().w) + 1);
  EXPECT_EQ(box.bottom, gc.PixelY(origin.y + row) + 1);
  EXPECT_LT(box.bottom, gc.PixelY(leafText.y));
}

// The row middle of a tree item, in whole pixels from its top.
int RowMiddle(Icon* icon) { return int(std::lround(icon->ThisItemSize().h / 2 / Pixels(1))); }

TEST_F(IconTest, TreeRowsDrawTheirLinesAndNodeBoxes) {
  Icon* branch = Item("tree", "branch");
  Icon* leaf = IconOf(branch->MyChild("leaf"));
  ASSERT_NE(leaf, nullptr);
  Frame* tree = View("tree");
  tree->show_style |= kShowTreeBranch;
  // The last child's line runs from the row top to the middle, then right
  // to twice the node width.
  {
    PaintSurface surface(60, 30);
    surface.Fill(kPaintWhite);
    const int mid = RowMiddle(leaf);
    leaf->DrawTreeItem(0, 0, true, tree);
    EXPECT_FALSE(surface.At(4, 1) == kPaintWhite);
    EXPECT_FALSE(surface.At(12, mid) == kPaintWhite);
    EXPECT_TRUE(surface.At(4, mid + 3) == kPaintWhite) << "the last child's line ends at its middle";
  }
  // With root nodes a top-level item gets an 11 px box at its left, with a
  // stroke while collapsed.
  tree->show_style |= kShowNodeAtRoot;
  const int mid = RowMiddle(branch);
  auto drawn = [&](int px, int py) {
    PaintSurface surface(80, 30);
    surface.Fill(kPaintWhite);
    XY at{0, 0};
    WH size = branch->ThisItemSize();
    branch->DrawSelf(at, size);
    return !(surface.At(px, py) == kPaintWhite);
  };
  EXPECT_TRUE(drawn(0, mid));
  EXPECT_TRUE(drawn(10, mid));
  EXPECT_TRUE(drawn(5, mid - 2)) << "collapsed";
  Click(branch, At(branch, 3, 2), At(branch, 3, 2));
  ASSERT_TRUE(branch->IsExpanded());
  EXPECT_TRUE(drawn(7, mid));
  EXPECT_FALSE(drawn(5, mid - 2)) << "expanded";
}

TEST_F(IconTest, ADraggedTreeItemDrawsItsRowAtThePointerAndStaysPut) {
  Icon* branch = Item("tree", "branch");
  ASSERT_NE(branch, nullptr);
  const XY home = branch->DrawPositionBeforeTransform(nullptr);
  PaintSurface surface(200, 60);
  surface.Fill(kPaintWhite);
  XY pointer{Pixels(100), Pixels(20)};
  branch->DrawWhenDrag(pointer, 0);
  EXPECT_GT(CountNotWhite(surface.Bitmap()), 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_TRUE(surface.At(x, y) == kPaintWhite) << x << "," << y;
  const XY after = branch->DrawPositionBeforeTransform(nullptr);
  EXPECT_FLOAT_EQ(after.x, home.x);
  EXPECT_FLOAT_EQ(after.y, home.y);
}

// An icon that makes its children when it expands, as folder and object
// icons do: the names the listing gives for its own name, in listing order
// or, with "Sort" or "Descend", in name order.
class ListingIcon : public Icon {
 public:
  using Listing = std::map<std::string, std::vector<std::string>>;
  ListingIcon(const char* name, NamedObject* parent, Listing& listing)
      : Icon(ClassIdByName("Icon"), name, parent), listing_(listing) {}
  bool IsLeaf() override { return listing_[Name()].empty(); }
  bool ExpandChildren(unsigned long viewStyle, NamedDrawingObject* target) override {
    if (style & (kIconSort | kIconDescend)) return ExpandSorted(viewStyle, target);
    return Make(listing_[Name()], target);
  }
  bool ExpandSorted(unsigned long, NamedDrawingObject* target) override {
    std::vector<std::string> names = listing_[Name()];
    std::sort(names.begin(), names.end());
    if (style & kIconDescend) std::reverse(names.begin(), names.end());
    return Make(names, target);
  }
  Icon* Child(const char* name) { return IconOf(MyChild(name)); }
  std::string Order() {
    std::string order;
    for (TreeNode* n : ChildrenOf(this))
      if (Icon* child = IconOf(n)) order += child->Name();
    return order;
  }

 private:
  bool Make(const std::vector<std::string>& names, NamedDrawingObject* target) {
    for (const std::string& name : names) {
      auto* child = new ListingIcon(name.c_str(), target ? target : this, listing_);
      child->style = style & (kIconSort | kIconDescend);
      child->Initialize();
    }
    return !names.empty();
  }
  Listing& listing_;
};

TEST_F(IconTest, AListingIconReopensTheBranchesThatWereOpenByName) {
  ListingIcon::Listing listing{{"root", {"b", "a", "c"}}, {"b", {"x", "y"}}, {"x", {"deep"}}, {"a", {"q"}}};
  auto* root = new ListingIcon("root", View("tree"), listing);
  root->Initialize();
  ASSERT_TRUE(root->Expand());
  EXPECT_EQ(root->Order(), "bac");
  auto* b = static_cast<ListingIcon*>(root->Child("b"));
  ASSERT_TRUE(b->Expand());
  ASSERT_TRUE(b->Child("x")->Expand());
  View("tree")->Select(b->Child("y"), kSelectAlone, 0, 0);
  // Collapsing deletes what the listing made, and its place in the
  // view's selection.
  ASSERT_TRUE(root->Collapse());
  EXPECT_EQ(root->Order(), "");
  EXPECT_EQ(View("tree")->NumberOfSelections(), 0);
  ASSERT_EQ(root->expansionRecord.expanded.size(), 1u);
  EXPECT_EQ(root->expansionRecord.expanded[0].name, "b");
  // Expanding again opens b and x as they were, and a stays closed.
  ASSERT_TRUE(root->Expand());
  b = static_cast<ListingIcon*>(root->Child("b"));
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->IsExpanded());
  EXPECT_TRUE(b->Child("x")->IsExpanded());
  EXPECT_FALSE(root->Child("a")->IsExpanded());
  EXPECT_TRUE(root->expansionRecord.expanded.empty()) << "the record is used up";
  EXPECT_GT(root->MySize().h, 5 * root->ThisItemSize().h) << "the reopened rows are laid out";
  // A child listed under another name is not reopened; sorting lists the
  // children in descending name order and keeps the open branch open.
  ASSERT_TRUE(root->Collapse());
  listing["b"] = {"x2", "y"};
  listing["x2"] = {"deep"};
  root->Sort(false);
  EXPECT_EQ(root->Order(), "cba");
  b = static_cast<ListingIcon*>(root->Child("b"));
  EXPECT_TRUE(b->IsExpanded());
  EXPECT_EQ(b->Order(), "yx2");
  EXPECT_FALSE(b->Child("x2")->IsExpanded());
  // A failed expansion leaves the icon collapsed.
  auto* empty = new ListingIcon("empty", View("tree"), listing);
  empty->Initialize();
  EXPECT_FALSE(empty->Expand());
  EXPECT_FALSE(empty->IsExpanded());
  // The icons go before the listing they read.
  for (Icon* icon : {static_cast<Icon*>(root), static_cast<Icon*>(empty)}) View("tree")->DeleteChild(icon, 0, 1);
  g_scriptContext->DeleteObjectInQueue();
}

TEST_F(IconTest, TheLeftBorderOfANineSliceImageBelongsToTheNodeColumn) {
  Icon* branch = Item("tree", "branch");
  ASSERT_NE(branch, nullptr);
  auto* sliced = new BorderImage(ClassIdByName("BorderImage"), "sliced", branch);
  TaggedValue value(KernelType(kKernelDrawable), ZeroValue());
  value.value.p = sliced;
  ASSERT_TRUE(branch->SetAttributeValue("image", value));
  View("tree")->ConfigureChildren(nullptr);
  auto hit = [&](float dx) {
    const XY at = At(branch, dx, 2);
    unsigned long code = 0;
    NamedDrawingObject* child = nullptr;
    branch->CheckHitState(at.x, at.y, code, child, nullptr, 1);
    return code;
  };
  EXPECT_EQ(hit(5), kIconHit | kIconHitImage);
  sliced->left_border = Pixels(7);
  EXPECT_EQ(hit(5), kIconHit | kIconHitCheckBox);
  EXPECT_EQ(hit(8), kIconHit | kIconHitImage);
}

// A picture that tells which effect animations it started.
class EffectImage : public NamedDrawingObject {
 public:
  EffectImage(const char* name, NamedObject* parent) : NamedDrawingObject(ClassIdByName("Drawable"), name, parent) {
    for (const char* effect : {"press_animation", "release_animation", "enter_animation", "leave_animation"})
      new NamedObject(KernelType(kKernelObject)->ClassID(), effect, this);
  }
  void RunEffectAnimation(NamedObject* animation, int command) override {
    if (command == kAnimationStart) started.push_back(std::string(Name()) + " " + animation->Name());
  }
  std::vector<std::string> started;
};

TEST_F(IconTest, PressAndReleaseEffectsPlayOnTheImageShown) {
  Icon* branch = Item("tree", "branch");
  ASSERT_NE(branch, nullptr);
  auto* closed = new EffectImage("closed", branch);
  auto* open = new EffectImage("open", branch);
  for (auto [attribute, picture] : {std::pair{"image", closed}, std::pair{"image_open", open}}) {
    TaggedValue value(KernelType(kKernelDrawable), ZeroValue());
    value.value.p = picture;
    ASSERT_TRUE(branch->SetAttributeValue(attribute, value));
  }
  branch->Initialize();
  View("tree")->ConfigureChildren(nullptr);
  // On the row's text: no toggle, the closed image shows the effects.
  Click(branch, OnText(branch), OnText(branch));
  EXPECT_EQ(closed->started, (std::vector<std::string>{"closed press_animation", "closed release_animation"}));
  // A press on the image opens the branch; its release plays on the open
  // image, which is shown now.
  closed->started.clear();
  Click(branch, At(branch, 3, 2), At(branch, 3, 2));
  ASSERT_TRUE(branch->IsExpanded());
  EXPECT_EQ(closed->started, std::vector<std::string>{"closed press_animation"});
  EXPECT_EQ(open->started, std::vector<std::string>{"open release_animation"});
  // The pointer entering and leaving a cursor-sensitive icon plays the
  // enter and leave effects on the image shown.
  branch->draw_style |= kDrawStyleCursorSensitive;
  Send(branch, kEventCursorEnter, OnText(branch));
  Send(branch, kEventCursorLeave, OnText(branch));
  EXPECT_EQ(open->started, (std::vector<std::string>{"open release_animation", "open enter_animation",
                                                     "open leave_animation"}));
}

}  // namespace
