// Work sheets in a workspace: tiling, the caption that shows a maximized
// inner sheet, the sizing limits and the icon's thumbnail.
#include <string>
#include <vector>

#include "engine/ui/containers/docking/caption.h"
#include "engine/ui/containers/docking/window_list.h"
#include "engine/ui/containers/docking/work_sheet.h"
#include "engine/ui/containers/docking/workspace.h"
#include "engine/platform/sizable.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "tests/ui/containers/docking/docking_test.h"

namespace {

// The list entries of the files module, as far as the window list uses
// them: a drawable that keeps its text.
class ListEntry : public Sizable {
 public:
  using Sizable::Sizable;
  ~ListEntry() override = default;
  bool SetText(const char* value, unsigned char) override {
    text_ = value ? value : "";
    return true;
  }
  const char* GetText() override { return text_.c_str(); }

 private:
  std::string text_;
};

class WorkSheetTest : public DockingTest {
 protected:
  VWorkspace* NewWorkspace(NamedObject* parent, float w, float h) {
    auto* space = Make<VWorkspace>("WorkSpace", "space", parent);
    space->width = kGeoPixelZero + w;
    space->height = kGeoPixelZero + h;
    return space;
  }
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

TEST_F(WorkSheetTest, TilingGivesColumnsOrRowsBySheetCount) {
  struct Case {
    int sheets;
    bool across;
    std::vector<int> groups;  // sheets per column (rows when across)
  } cases[] = {{5, false, {2, 3}}, {4, false, {2, 2}}, {6, false, {2, 2, 2}}, {7, false, {2, 2, 3}},
               {3, false, {1, 1, 1}}, {2, true, {1, 1}}, {6, true, {2, 2, 2}}};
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
    const WH client = space->ClientSize();
    size_t next = 0;
    for (size_t line = 0; line < c.groups.size(); ++line)
      for (int i = 0; i < c.groups[line]; ++i, ++next) {
        const XYWH box = Box(sheets[next]);
        const float along = c.across ? client.w / float(c.groups[line]) : client.h / float(c.groups[line]);
        const float across = c.across ? client.h / float(c.groups.size()) : client.w / float(c.groups.size());
        SCOPED_TRACE(testing::Message() << c.sheets << " sheets, line " << line << ", item " << i);
        EXPECT_NEAR(c.across ? box.x : box.y, float(i) * along, 0.01f);
        EXPECT_NEAR(c.across ? box.y : box.x, float(line) * across, 0.01f);
        EXPECT_NEAR(c.across ? box.w : box.h, along, 0.01f);
        EXPECT_NEAR(c.across ? box.h : box.w, across, 0.01f);
      }
    TreeNode::Free(space);
  }
}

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

  inner->Maximize(false);
  EXPECT_TRUE(inner->IsMaximized());
  EXPECT_EQ(outer->maximized_child, inner);
  EXPECT_STREQ(bar->ShownTitle(), "Editor - [notes.txt]");
  EXPECT_FALSE(bar->sheet_close_button->draw_style & kDrawStyleHidden);
  EXPECT_TRUE(inner->SheetCaption()->draw_style & kDrawStyleHidden);
  EXPECT_EQ(inner->SizeBeforeTransform().w, space->ClientSize().w);

  inner->Restore(false);
  EXPECT_FALSE(inner->IsMaximized());
  EXPECT_STREQ(bar->ShownTitle(), "Editor");
  EXPECT_TRUE(bar->sheet_close_button->draw_style & kDrawStyleHidden);
  EXPECT_FALSE(inner->SheetCaption()->draw_style & kDrawStyleHidden);
  TreeNode::Free(outer);
}

TEST_F(WorkSheetTest, SizingKeepsTheSmallestSheetAndTheIconShowsAThumbnail) {
  WorkSheet* sheet = NewSheet("s", nullptr, "s");
  EXPECT_FLOAT_EQ(sheet->AdjustResizeW(U(20), U(1000)), U(150));
  EXPECT_FLOAT_EQ(sheet->AdjustResizeH(U(3), U(1000)), U(26));
  EXPECT_FLOAT_EQ(sheet->AdjustResizeW(U(400), U(1000)), U(400));
  // Restoring a sheet that is neither maximized nor iconized keeps its size.
  const WH before = sheet->SizeBeforeTransform();
  sheet->Restore(false);
  EXPECT_FLOAT_EQ(sheet->SizeBeforeTransform().w, before.w);
  EXPECT_FLOAT_EQ(sheet->SizeBeforeTransform().h, before.h);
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
  space->ActivateWorksheet(a, false);
  a->Maximize(false);
  a->Iconize(false);
  EXPECT_TRUE(a->IsIconized());
  EXPECT_TRUE(a->sheet_state & kSheetWasMaximized);
  EXPECT_EQ(space->ActiveSheet(), b);
  a->Restore(false);
  EXPECT_TRUE(a->IsMaximized());
  EXPECT_FALSE(a->IsIconized());
  // A sheet with no icon place yet goes to the bottom-left cell.
  XY place{kGeoUnset, kGeoUnset};
  space->AskIconPosition(place);
  EXPECT_FLOAT_EQ(place.x, 0);
  EXPECT_FLOAT_EQ(place.y, 0);
  TreeNode::Free(space);
}

TEST_F(WorkSheetTest, WindowListNamesDocumentSheetsAndClosesTheChosenOne) {
  if (!RegisteredType("StringIcon")) new MakingClass<ListEntry>("StringIcon", KernelType(kKernelSizable));
  VWorkspace* space = NewWorkspace(nullptr, 600, 400);
  space->Initialize();
  space->SetGeometric(0, 0);
  WorkSheet* a = NewSheet("a", space, "a");
  WorkSheet* b = NewSheet("b", space, "b");
  NewSheet("untitled", space, "untitled");
  ASSERT_TRUE(a->SetFilePath("docs/a.txt", true));
  ASSERT_TRUE(b->SetFilePath("docs/b.txt", true));
  EXPECT_STREQ(a->Name(), "a.txt");
  EXPECT_STREQ(CaptionOf(a->caption)->ShownTitle(), "a.txt");
  space->ActivateWorksheet(b, false);

  auto* frame = new WindowListFrame(ClassIdByName("Frame"), nullptr, nullptr);
  frame->workspace = space;
  frame->Initialize();
  ASSERT_NE(frame->list, nullptr);
  std::vector<std::string> names;
  for (TreeNode* node : ChildrenOf(frame->list))
    if (NamedDrawingObject* item = DrawableOf(node); item && item->IsObjectOf("StringIcon")) names.push_back(item->GetText());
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
