// Work sheets in a workspace: tiling, the caption that shows a maximized
// inner sheet, the sizing limits and the icon's thumbnail.
#include "engine/ui/containers/docking/work_sheet.h"

#include <string>
#include <vector>

#include "engine/app/app_setting.h"
#include "engine/core/memory.h"
#include "engine/platform/sizable.h"
#include "engine/platform/win_constants.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/docking/caption.h"
#include "engine/ui/containers/docking/window_list.h"
#include "engine/ui/containers/docking/workspace.h"
#include "tests/ui/containers/docking/docking_test.h"

namespace {

// The list entries of the files module, as far as the window list uses
// them: a drawable that keeps its text.
class ListEntry : public Sizable {
 public:
  using Sizable::Sizable;
  ~ListEntry() override = default;
  bool SetText(const char* value, unsigned char) override {
    // A null value is stored as empty text, so GetText can hand out its pointer without a check.
    // That pointer holds until the next SetText.
    text_ = value ? value : "";
    return true;
  }
  const char* GetText() override { return text_.c_str(); }

 private:
  std::string text_;
};

// The helpers build workspaces and sheets by hand. A tree made with a null parent is owned by the
// test that asked for it, which ends with TreeNode::Free on the root; sheets go with the workspace
// they were put in.
class WorkSheetTest : public DockingTest {
 protected:
  // Sizes are stored as kGeoPixelZero plus a pixel count. Initialize is left to the caller,
  // because a test may first want to hang the workspace into an enclosing sheet.
  VWorkspace* NewWorkspace(NamedObject* parent, float w, float h) {
    auto* space = Make<VWorkspace>("WorkSpace", "space", parent);
    space->width = kGeoPixelZero + w;
    space->height = kGeoPixelZero + h;
    return space;
  }
  // Title and size are set before Initialize, and SetGeometric then lays the sheet out, so a sheet
  // comes back with positions that can be read at once. A null title leaves the title untouched; a
  // null name is used where a test tells its sheets apart by pointer.
  WorkSheet* NewSheet(const char* name, NamedObject* parent, const char* title) {
    auto* sheet = Make<WorkSheet>("WorkSheet", name, parent);
    if (title) sheet->SetTitle(title);
    sheet->width = kGeoPixelZero + 200;
    sheet->height = kGeoPixelZero + 100;
    sheet->Initialize();
    sheet->SetGeometric(0, 0);
    return sheet;
  }
  static XYWH Box(WorkSheet* sheet) {
    const XY at = sheet->PositionBeforeTransform();
    const WH size = sheet->SizeBeforeTransform();
    return XYWH{at.x, at.y, size.w, size.h};
  }
};

// Sheets are dealt into lines in creation order, and the later lines take the surplus. Five sheets
// give two columns of 2 and 3, seven give three columns of 2, 2 and 3, while three sheets stand
// side by side in columns of one.
TEST_F(WorkSheetTest, TilingGivesColumnsOrRowsBySheetCount) {
  struct Case {
    int sheets;
    bool across;
    std::vector<int> groups;  // sheets per column (rows when across)
  } cases[] = {{5, false, {2, 3}},    {4, false, {2, 2}}, {6, false, {2, 2, 2}}, {7, false, {2, 2, 3}},
               {3, false, {1, 1, 1}}, {2, true, {1, 1}},  {6, true, {2, 2, 2}}};
  // Each case gets a workspace of its own and frees it at the end of the round, so sheets of one
  // case cannot be counted in the next.
  for (const Case& c : cases) {
    VWorkspace* space = NewWorkspace(nullptr, 600, 400);
    space->Initialize();
    space->SetGeometric(0, 0);
    std::vector<WorkSheet*> sheets;
    for (int i = 0; i < c.sheets; ++i) sheets.push_back(NewSheet(nullptr, space, nullptr));
    if (c.across)
      space->HTileWorksheet();
    else
      space->VTileWorksheet();
    // The expected boxes are worked out from the client area and not from the 600 by 400 given
    // above, since the tiles have to fill what the workspace really leaves for its sheets.
    const WH client = space->ClientSize();
    // This index runs on through all lines without being reset. For groups {2, 3} it pairs sheets
    // 0 and 1 with the first line and sheets 2, 3 and 4 with the second.
    size_t next = 0;
    for (size_t line = 0; line < c.groups.size(); ++line)
      for (int i = 0; i < c.groups[line]; ++i, ++next) {
        const XYWH box = Box(sheets[next]);
        // "along" is a sheet's share within its line and "across" the thickness of the line. With
        // 7 sheets in columns, the sheets of the last column are client.h / 3 high, the others
        // client.h / 2, and all are client.w / 3 wide.
        const float along = c.across ? client.w / float(c.groups[line]) : client.h / float(c.groups[line]);
        const float across = c.across ? client.h / float(c.groups.size()) : client.w / float(c.groups.size());
        SCOPED_TRACE(testing::Message() << c.sheets << " sheets, line " << line << ", item " << i);
        // Rows are columns with the axes exchanged, so one set of four checks serves both
        // directions by choosing which coordinate is compared.
        EXPECT_NEAR(c.across ? box.x : box.y, float(i) * along, 0.01f);
        EXPECT_NEAR(c.across ? box.y : box.x, float(line) * across, 0.01f);
        EXPECT_NEAR(c.across ? box.w : box.h, along, 0.01f);
        EXPECT_NEAR(c.across ? box.h : box.w, across, 0.01f);
      }
    TreeNode::Free(space);
  }
}

// Builds a sheet that holds a workspace that holds a sheet, then follows the title, the buttons
// and the back pointers of the outer sheet while the inner one is maximized, restored and finally
// deleted.
TEST_F(WorkSheetTest, EnclosingCaptionShowsMaximizedInnerSheet) {
  auto* outer = Make<WorkSheet>("WorkSheet", "editor", nullptr);
  outer->SetTitle("Editor");
  outer->width = kGeoPixelZero + 600;
  outer->height = kGeoPixelZero + 400;
  VWorkspace* space = NewWorkspace(outer, 580, 360);
  space->Initialize();
  outer->sheet = space;
  outer->Initialize();
  outer->SetGeometric(0, 0);
  WorkSheet* inner = NewSheet("notes", space, "notes.txt");
  Caption* bar = outer->SheetCaption();
  ASSERT_NE(bar, nullptr);
  ASSERT_STREQ(bar->ShownTitle(), "Editor");

  // Maximizing hands the inner sheet's caption over to the outer one: the inner caption is hidden,
  // its title is appended in brackets and the outer caption shows its sheet close button. The
  // inner sheet then spans the full client width.
  inner->Maximize(false);
  EXPECT_TRUE(inner->IsMaximized());
  EXPECT_EQ(outer->maximized_child, inner);
  EXPECT_STREQ(bar->ShownTitle(), "Editor - [notes.txt]");
  EXPECT_FALSE(bar->sheet_close_button->draw_style & kDrawStyleHidden);
  EXPECT_TRUE(inner->SheetCaption()->draw_style & kDrawStyleHidden);
  EXPECT_EQ(inner->SizeBeforeTransform().w, space->ClientSize().w);

  // Restoring has to undo all of that. A title left as "Editor - [notes.txt]" or a button still
  // shown would refer to a sheet that is no longer maximized.
  inner->Restore(false);
  EXPECT_FALSE(inner->IsMaximized());
  EXPECT_STREQ(bar->ShownTitle(), "Editor");
  EXPECT_TRUE(bar->sheet_close_button->draw_style & kDrawStyleHidden);
  EXPECT_FALSE(inner->SheetCaption()->draw_style & kDrawStyleHidden);

  // A maximized inner sheet that goes is forgotten by the enclosing sheet
  // and by its workspace.
  inner->Maximize(false);
  // Together with the maximizing above, this makes two places point at the inner sheet, the outer
  // sheet's maximized_child and the workspace's active_sheet, so that the deletion has both to
  // clear.
  space->SetActiveSheet(inner);
  // RemoveForDelete runs while the sheet is still alive and in the tree; Free then destroys it.
  // The checks afterwards compare the two pointers with null and do not follow them.
  inner->RemoveForDelete();
  TreeNode::Free(inner);
  EXPECT_EQ(outer->maximized_child, nullptr);
  EXPECT_EQ(space->active_sheet, nullptr);
  TreeNode::Free(outer);
}

TEST_F(WorkSheetTest, SizingKeepsTheSmallestSheetAndTheIconShowsAThumbnail) {
  WorkSheet* sheet = NewSheet("s", nullptr, "s");
  // Requests below the smallest size are raised to it: a width of 20 becomes 150 and a height of 3
  // becomes 26. A width of 400 lies above the floor and comes back unchanged.
  EXPECT_FLOAT_EQ(sheet->AdjustResizeW(U(20), U(1000)), U(150));
  EXPECT_FLOAT_EQ(sheet->AdjustResizeH(U(3), U(1000)), U(26));
  EXPECT_FLOAT_EQ(sheet->AdjustResizeW(U(400), U(1000)), U(400));
  // Restoring a sheet that is neither maximized nor iconized keeps its size.
  const WH before = sheet->SizeBeforeTransform();
  sheet->Restore(false);
  EXPECT_FLOAT_EQ(sheet->SizeBeforeTransform().w, before.w);
  EXPECT_FLOAT_EQ(sheet->SizeBeforeTransform().h, before.h);
  // Both sides shrink by the same factor, here 0.28, so 200 by 100 becomes 56 by 28 and keeps its
  // ratio of 2 to 1.
  const WH thumb = WorkSheet::ThumbnailSize(WH{U(200), U(100)});
  EXPECT_FLOAT_EQ(thumb.w, U(56));
  EXPECT_FLOAT_EQ(thumb.h, U(28));
  TreeNode::Free(sheet);
}

TEST_F(WorkSheetTest, IconizeAndRestoreKeepTheMaximizedState) {
  VWorkspace* space = NewWorkspace(nullptr, 600, 400);
  space->Initialize();
  space->SetGeometric(0, 0);
  WorkSheet* a = NewSheet("a", space, "a");
  WorkSheet* b = NewSheet("b", space, "b");
  // The sheet must be the active one before it is iconized; otherwise the check that the
  // activation passes on to b would say nothing.
  space->ActivateWorksheet(a, false);
  a->Maximize(false);
  a->Iconize(false);
  EXPECT_TRUE(a->IsIconized());
  // The maximized state is remembered in a flag of its own while the sheet is an icon. Restore
  // reads it and goes back to maximized instead of to the normal size.
  EXPECT_TRUE(a->sheet_state & kSheetWasMaximized);
  EXPECT_EQ(space->ActiveSheet(), b);
  a->Restore(false);
  EXPECT_TRUE(a->IsMaximized());
  EXPECT_FALSE(a->IsIconized());
  // A sheet with no icon place yet goes to the bottom-left cell.
  XY place{kGeoUnset, kGeoUnset};
  // By now a is restored and b was never iconized, so no cell is taken and the first one, (0, 0),
  // is given out.
  space->AskIconPosition(place);
  EXPECT_FLOAT_EQ(place.x, 0);
  EXPECT_FLOAT_EQ(place.y, 0);
  TreeNode::Free(space);
}

TEST_F(WorkSheetTest, CaptionPressesReachTheSheet) {
  VWorkspace* space = NewWorkspace(nullptr, 600, 400);
  space->Initialize();
  space->SetGeometric(0, 0);
  WorkSheet* sheet = NewSheet("s", space, "s");
  NewSheet("t", space, "t");
  Caption* bar = sheet->SheetCaption();
  // A double click on an inactive sheet's caption activates it maximized;
  // a second one restores it.
  bar->WhenEvent(nullptr, kEventDoubleClick, nullptr);
  EXPECT_EQ(space->ActiveSheet(), sheet);
  // One double click does two things here, activating the sheet and maximizing it. The maximize
  // button's code follows the state, so the same button then offers to restore.
  EXPECT_TRUE(sheet->IsMaximized());
  EXPECT_EQ(bar->maximize_button->code, kCapButtonRestore);
  bar->WhenEvent(nullptr, kEventDoubleClick, nullptr);
  EXPECT_FALSE(sheet->IsMaximized());
  EXPECT_EQ(bar->maximize_button->code, kCapButtonMaximize);
  // The minimize button iconizes the sheet and becomes a restore button.
  bar->ActionNotify(bar->minimize_button, kNotifyPushActivated, nullptr);
  EXPECT_TRUE(sheet->IsIconized());
  EXPECT_EQ(bar->minimize_button->code, kCapButtonRestore);
  // The same button is pressed again. As its code is now kCapButtonRestore, this press brings the
  // sheet back instead of iconizing it, and the code returns to minimize.
  bar->ActionNotify(bar->minimize_button, kNotifyPushActivated, nullptr);
  EXPECT_FALSE(sheet->IsIconized());
  EXPECT_EQ(bar->minimize_button->code, kCapButtonMinimize);
  TreeNode::Free(space);
}

TEST_F(WorkSheetTest, CascadeStepsByTheCaptionAndStartsAgainAtTheTop) {
  VWorkspace* space = NewWorkspace(nullptr, 700, 500);
  space->Initialize();
  space->SetGeometric(0, 0);
  std::vector<WorkSheet*> sheets;
  for (int i = 0; i < 7; ++i) sheets.push_back(NewSheet(nullptr, space, "s"));
  space->CascadeWorksheet();
  const WH client = space->ClientSize();
  // The cascade step is the height of a sheet's own caption, so the titles of covered sheets stay
  // visible. The test pins it to 20 because the offsets below are computed with it.
  const float step = sheets.front()->SheetCaption()->SizeBeforeTransform().h;
  ASSERT_NEAR(step, U(20), 0.001f);
  // Above 400 pixels of client height the sheets are five steps smaller;
  // the sixth step would reach past the bottom and starts again at 0.
  const float h = client.h - 5 * step;
  // Offsets in steps, for seven sheets. With a client height of 500 the sheets are 400 high: the
  // sixth stands at 100 and ends exactly at 500, while a seventh at 120 would end at 520 and so
  // returns to 0.
  const float offsets[] = {0, 1, 2, 3, 4, 5, 0};
  for (size_t i = 0; i < sheets.size(); ++i) {
    const XYWH box = Box(sheets[i]);
    SCOPED_TRACE(i);
    EXPECT_NEAR(box.x, offsets[i] * step, 0.001f);
    EXPECT_NEAR(box.y, offsets[i] * step, 0.001f);
    EXPECT_NEAR(box.w, client.w - 5 * step, 0.01f);
    EXPECT_NEAR(box.h, h, 0.01f);
  }
  TreeNode::Free(space);
}

TEST_F(WorkSheetTest, TheFocusMovesOnlyAmongShownSheets) {
  VWorkspace* space = NewWorkspace(nullptr, 600, 400);
  space->Initialize();
  space->SetGeometric(0, 0);
  WorkSheet* a = NewSheet("a", space, "a");
  WorkSheet* b = NewSheet("b", space, "b");
  WorkSheet* c = NewSheet("c", space, "c");
  // Without an active sheet the first one is taken, and only its
  // activation raises it; from the top sheet the focus goes round to the
  // bottom one.
  space->NextWorksheet();
  EXPECT_EQ(space->ActiveSheet(), a);
  // Activation moves a sheet to the end of the child list, which is the top. The list a, b, c has
  // become b, c, a, so b is now in front.
  EXPECT_EQ(space->LastChild(), a);
  EXPECT_EQ(space->Worksheets().front(), b);
  space->PrevWorksheet();
  EXPECT_EQ(space->ActiveSheet(), b);
  // Deactivating with only iconized others keeps the sheet active.
  space->ActivateWorksheet(a, false);
  b->Iconize(false);
  c->Iconize(false);
  // The null answer means that no successor was found: b and c are icons and cannot take the
  // focus, so a remains active rather than leaving the workspace without an active sheet.
  EXPECT_EQ(space->DeactivateWorksheet(a, false), nullptr);
  EXPECT_EQ(space->ActiveSheet(), a);
  TreeNode::Free(space);
}

TEST_F(WorkSheetTest, IconPlacesFillTheBottomRowFirst) {
  VWorkspace* space = NewWorkspace(nullptr, 320, 400);
  space->Initialize();
  space->SetGeometric(0, 0);
  WH icon;
  space->AskIconSize(icon);
  EXPECT_FLOAT_EQ(icon.w, U(64));
  // The conversion drops the fraction, so a cell that would be cut off at the right edge is not
  // counted. A client width of 320 and icons of 64 give 5 cells.
  const int perRow = int(space->ClientSize().w / icon.w);
  std::vector<WorkSheet*> sheets;
  for (int i = 0; i < perRow; ++i) sheets.push_back(NewSheet(nullptr, space, "s"));
  // The sheets are iconized in creation order once all exist, so sheet i takes cell i of the
  // bottom row.
  for (WorkSheet* sheet : sheets) sheet->Iconize(false);
  for (int i = 0; i < perRow; ++i) {
    EXPECT_FLOAT_EQ(sheets[size_t(i)]->icon_position.x, float(i) * icon.w);
    // icon_position.y counts upwards from the bottom of the client area, unlike the sheet's own
    // position, which counts down from the top. The bottom row therefore has y = 0 and the row
    // above it y = icon.h.
    EXPECT_FLOAT_EQ(sheets[size_t(i)]->icon_position.y, 0);
  }
  XY next{kGeoUnset, kGeoUnset};
  space->AskIconPosition(next);
  EXPECT_FLOAT_EQ(next.x, 0);
  EXPECT_FLOAT_EQ(next.y, icon.h);
  // A place that is already set is returned as it came, even though (3, 7) lies within a taken
  // cell. Searching for a cell is reserved for unset places.
  XY kept{U(3), U(7)};
  space->AskIconPosition(kept);
  EXPECT_FLOAT_EQ(kept.x, U(3));
  EXPECT_FLOAT_EQ(kept.y, U(7));
  // The icons rest on the bottom of the client area.
  EXPECT_NEAR(sheets[0]->PositionBeforeTransform().y, space->ClientSize().h - icon.h, 0.001f);
  TreeNode::Free(space);
}

// The caption arrangement follows the interface style's name.
class CaptionArrangementTest : public WorkSheetTest {
 protected:
  // Call this before the caption is made, so that its layout already sees the new style name. The
  // setting's string is released with MemFree, so it gets its own copy and not the literal.
  void UseStyleName(const char* name) {
    AppSetting* setting = context_.GetEnvironment(nullptr);
    MemFree(setting->interfaceStyle);
    setting->interfaceStyle = NewString(name);
  }
  Caption* NewCaption(float w) {
    auto* bar = Make<Caption>("Caption", "bar", nullptr);
    bar->SetTitle("Title");
    bar->width = kGeoPixelZero + w;
    bar->height = kGeoPixelZero + 20;
    bar->Initialize();
    bar->SetGeometric(0, 0);
    // The explicit layout pass puts the parts in place, so their positions can be read without
    // drawing anything. The caption has no parent and is freed by the test.
    bar->ConfigureChildren(nullptr);
    return bar;
  }
  static float X(NamedObject* part) { return DrawableOf(part)->PositionBeforeTransform().x; }
  static float Y(NamedObject* part) { return DrawableOf(part)->PositionBeforeTransform().y; }
  static float W(NamedObject* part) { return DrawableOf(part)->SizeBeforeTransform().w; }
  static float Right(NamedObject* part) { return X(part) + W(part); }
};

TEST_F(CaptionArrangementTest, WindowsButtonsStandAtTheRightAndSheetButtonsTakeToolRoom) {
  UseStyleName("MSWindows");
  Caption* bar = NewCaption(400);
  const float w = bar->ClientSize().w;
  // The row is built from the right edge inwards: 6 units of margin, the close button, a gap of 2,
  // the maximize button and, touching it, the minimize button. In a caption 400 wide the close
  // button ends at 394.
  EXPECT_FLOAT_EQ(Right(bar->close_button), w - U(6));
  EXPECT_FLOAT_EQ(Right(bar->maximize_button) + U(2), X(bar->close_button));
  EXPECT_FLOAT_EQ(Right(bar->minimize_button), X(bar->maximize_button));
  EXPECT_FLOAT_EQ(Right(bar->logo) + U(2), X(bar->title_image));
  EXPECT_FLOAT_EQ(Y(bar->close_button), U(1));
  EXPECT_FLOAT_EQ(bar->tool_x, Right(bar->title_image) + U(8));
  // Kept from the layout without sheet buttons. Showing them takes effect in the next
  // ConfigureChildren, which has to find their room in the tool area.
  const float toolWidth = bar->tool_width;
  for (CaptionButton* button : {bar->sheet_close_button, bar->sheet_restore_button, bar->sheet_minimize_button})
    SetPartHidden(button, false);
  bar->ConfigureChildren(nullptr);
  EXPECT_LT(bar->tool_width, toolWidth);
  EXPECT_FLOAT_EQ(Y(bar->sheet_close_button), U(6));
  EXPECT_LT(Right(bar->sheet_close_button), X(bar->minimize_button));
  TreeNode::Free(bar);
}

TEST_F(CaptionArrangementTest, MacArrangementsPutTheCloseButtonAtTheLeft) {
  UseStyleName("Aqua");
  Caption* bar = NewCaption(400);
  EXPECT_FLOAT_EQ(X(bar->close_button), U(6));
  EXPECT_FLOAT_EQ(X(bar->minimize_button), Right(bar->close_button) + U(4));
  EXPECT_FLOAT_EQ(X(bar->maximize_button), Right(bar->minimize_button) + U(4));
  EXPECT_FLOAT_EQ(X(bar->logo), Right(bar->maximize_button) + U(20));
  // Shown sheet buttons move the logo and the title along.
  const float logoX = X(bar->logo);
  SetPartHidden(bar->sheet_close_button, false);
  bar->ConfigureChildren(nullptr);
  EXPECT_FLOAT_EQ(X(bar->sheet_close_button), Right(bar->maximize_button) + U(12));
  // Without sheet buttons the logo stands 20 after the maximize button. The shown button starts 12
  // after it, so moving the logo by the button's width plus 12 leaves the same 20 between the
  // button and the logo.
  EXPECT_FLOAT_EQ(X(bar->logo), logoX + W(bar->sheet_close_button) + U(12));
  TreeNode::Free(bar);

  UseStyleName("MacOS");
  bar = NewCaption(400);
  const float w = bar->ClientSize().w;
  // This arrangement is split: the close button stands flush at the left edge, while the minimize
  // and maximize buttons stand at the right as in the Windows one.
  EXPECT_FLOAT_EQ(X(bar->close_button), 0);
  EXPECT_FLOAT_EQ(Right(bar->maximize_button), w - U(6));
  EXPECT_FLOAT_EQ(Right(bar->minimize_button), X(bar->maximize_button));
  EXPECT_FLOAT_EQ(X(bar->logo), Right(bar->close_button) + U(20));
  TreeNode::Free(bar);
}

TEST_F(CaptionArrangementTest, AnIconizedSheetSpreadsItsButtonsAlongTheBottom) {
  UseStyleName("MSWindows");
  VWorkspace* space = NewWorkspace(nullptr, 600, 400);
  space->Initialize();
  space->SetGeometric(0, 0);
  WorkSheet* sheet = NewSheet("s", space, "s");
  NewSheet("t", space, "t");
  space->ActivateWorksheet(sheet, false);
  sheet->Iconize(false);
  Caption* bar = sheet->SheetCaption();
  const WH icon = bar->ClientSize();
  EXPECT_FLOAT_EQ(icon.w, U(64));
  // The width left over by three buttons is shared by four gaps, one before, two between and one
  // after them. Buttons 16 wide in an icon of 64 would leave 16, so gaps of 4.
  const float gap = (icon.w - W(bar->close_button) - W(bar->maximize_button) - W(bar->minimize_button)) / 4;
  EXPECT_NEAR(X(bar->minimize_button), gap, 1e-5f);
  EXPECT_NEAR(X(bar->maximize_button), Right(bar->minimize_button) + gap, 1e-5f);
  EXPECT_NEAR(X(bar->close_button), Right(bar->maximize_button) + gap, 1e-5f);
  EXPECT_FLOAT_EQ(Y(bar->close_button), icon.h - DrawableOf(bar->close_button)->SizeBeforeTransform().h - U(4));
  // The close button is placed although it is hidden, so its position is right as soon as it is
  // shown.
  EXPECT_TRUE(bar->close_button->draw_style & kDrawStyleHidden);
  EXPECT_TRUE(DrawableOf(bar->title_image)->draw_style & kDrawStyleHidden);
  TreeNode::Free(space);
}

TEST_F(WorkSheetTest, WindowListNamesDocumentSheetsAndClosesTheChosenOne) {
  // A type name is registered once per process, so an entry made earlier, here or elsewhere, is
  // kept. The registration object is not freed by the test.
  if (!RegisteredType("StringIcon")) new MakingClass<ListEntry>("StringIcon", KernelType(kKernelSizable));
  VWorkspace* space = NewWorkspace(nullptr, 600, 400);
  space->Initialize();
  space->SetGeometric(0, 0);
  WorkSheet* a = NewSheet("a", space, "a");
  WorkSheet* b = NewSheet("b", space, "b");
  NewSheet("untitled", space, "untitled");
  // Setting the path also renames the sheet and its caption to the last part, "docs/a.txt" to
  // "a.txt". The third sheet gets no path and therefore does not appear in the list.
  ASSERT_TRUE(a->SetFilePath("docs/a.txt", true));
  ASSERT_TRUE(b->SetFilePath("docs/b.txt", true));
  EXPECT_STREQ(a->Name(), "a.txt");
  EXPECT_STREQ(CaptionOf(a->caption)->ShownTitle(), "a.txt");
  space->ActivateWorksheet(b, false);

  auto* frame = new WindowListFrame(ClassIdByName("Frame"), nullptr, nullptr);
  // The frame needs its workspace before Initialize, which builds the list from the workspace's
  // sheets and selects the entry of the active one, b.
  frame->workspace = space;
  frame->Initialize();
  ASSERT_NE(frame->list, nullptr);
  std::vector<std::string> names;
  for (TreeNode* node : ChildrenOf(frame->list))
    if (NamedDrawingObject* item = DrawableOf(node); item && item->IsObjectOf("StringIcon"))
      names.push_back(item->GetText());
  EXPECT_EQ(names, (std::vector<std::string>{"docs/a.txt", "docs/b.txt"}));
  ASSERT_NE(frame->list->FirstSelected(), nullptr);
  EXPECT_STREQ(frame->list->FirstSelected()->GetText(), "docs/b.txt");

  // Closing the last item selects the first remaining one.
  frame->ActionNotify(frame->close_button, 31, nullptr);
  ASSERT_NE(frame->list->FirstSelected(), nullptr);
  EXPECT_STREQ(frame->list->FirstSelected()->GetText(), "docs/a.txt");
  frame->ActionNotify(frame->activate_button, 31, nullptr);
  EXPECT_EQ(space->ActiveSheet(), a);
  TreeNode::Free(frame);
  // With no one to answer, the modal list closes at once.
  space->ListWindows();
  TreeNode::Free(space);
}

}  // namespace
