// The file view: the presentation its style chooses, the detail table's
// cells and sorting headings, the list view's data-kind extensions, the
// selected paths, new folders under the guest rules and the column view.
#include "engine/files/file_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/animation/animation_module.h"
#include "engine/app/app_context.h"
#include "engine/files/file_info_panel.h"
#include "engine/files/files_module.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/module_registry.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/text_module.h"
#include "engine/ui/controls/inputs/header.h"
#include "engine/ui/controls/label/label.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/vector_module.h"
#include "tests/support/temp_folder.h"

namespace {

// RegisterModules gets this list once for the whole suite, before View() looks up the "FileView"
// class by name.
constexpr EngineModule kViewTestModules[] = {kDrawingModule, kVectorModule,    kUiModule,
                                             kTextModule,    kAnimationModule, kFilesModule};

// Each test starts with one sub-folder and three files whose name order and size order differ. By
// name they run big, empty, tune; by size they run empty (0), tune (1500), big (3000). A sort by
// the wrong key therefore shows in the joined names.
class FileViewTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kViewTestModules); }
  void SetUp() override {
    std::filesystem::create_directory(folder / "sub");
    WriteFile("big.txt", 3000);
    WriteFile("empty.txt", 0);
    WriteFile("tune.wav", 1500);
  }
  // The views have no parent, so they are freed here. The context and the folder are members of
  // the fixture and are destroyed only after TearDown, so both still exist while the views go.
  void TearDown() override {
    for (FileView* view : views_) TreeNode::Free(view);
  }
  void WriteFile(const std::string& name, size_t bytes) {
    // The stream is a temporary that closes at the end of the statement, so the full size is on
    // disk before a view reads the folder.
    std::ofstream(folder / name) << std::string(bytes, 'x');
  }
  // The attributes are set before Initialize, which builds the presentation from them. An empty
  // path or a null kind leaves that attribute as the constructor made it. The view is kept in
  // views_, so a test must not free it itself.
  FileView* View(unsigned long style, const std::string& path, unsigned long type = 0, const char* kind = nullptr) {
    auto* view = new FileView(ClassIdByName("FileView"), "view", nullptr);
    view->style = style;
    view->dialogType = type;
    if (kind) view->dataKind = kind;
    view->width = Pixels(500);
    view->height = Pixels(300);
    if (!path.empty()) view->path = NewString(path.c_str());
    view->Initialize();
    views_.push_back(view);
    return view;
  }
  // Children that are not file items are passed over, and the rest keep the container's child
  // order, which the order checks rely on.
  static std::vector<FileViewItem*> Entries(Frame* container) {
    std::vector<FileViewItem*> items;
    for (TreeNode* n : ChildrenOf(container))
      if (auto* item = dynamic_cast<FileViewItem*>(n)) items.push_back(item);
    return items;
  }
  // Joining the names with ";" lets one comparison check both which entries are there and their
  // order. An empty container gives an empty text.
  static std::string Names(Frame* container) {
    std::string names;
    for (FileViewItem* item : Entries(container)) names += std::string(item->Name()) + ";";
    return names;
  }
  static FileViewItem* Entry(Frame* container, const std::string& name) {
    for (FileViewItem* item : Entries(container))
      if (name == item->Name()) return item;
    return nullptr;
  }
  // The heading is looked up afresh for each use, so the tests hold no pointer to one across a
  // sort.
  static FileHeaderButton* Heading(FileView* view, const char* name) {
    for (TreeNode* n : ChildrenOf(view->detailHeader))
      if (auto* button = dynamic_cast<FileHeaderButton*>(n); button && std::string(button->Name()) == name)
        return button;
    return nullptr;
  }
  // The label texts of the row of `item`, in column order.
  static std::vector<std::string> Cells(FileView* view, FileViewItem* item) {
    // The walk goes from the row to its cells and from each cell to its labels. A label without a
    // string still adds "", so a folder's blank size cell keeps its place. A cell without a label
    // adds nothing, so an index equals the column number only while each cell holds one label.
    std::vector<std::string> texts;
    FSlot* slot = view->detailForm->GetRow(item);
    for (TreeNode* c : ChildrenOf(slot))
      for (TreeNode* l : ChildrenOf(c))
        if (auto* label = dynamic_cast<Label*>(l)) texts.push_back(label->text.string ? label->text.string : "");
    return texts;
  }

  AppContext context;
  TempFolder folder;

 private:
  std::vector<FileView*> views_;
};

TEST_F(FileViewTest, StyleChoosesThePresentationAndAScriptChangeSwitchesIt) {
  const struct {
    unsigned long style;
    bool list, detail, columns;
  } cases[] = {
      {0, true, false, false},
      {kFileViewListShow, true, false, false},
      {kFileViewDetailShow | kFileViewColumnShow, false, true, false},
      {kFileViewColumnShow, false, false, true},
  };
  // Two rows settle cases that are not obvious: no style at all gives the list, and detail
  // together with columns gives the detail view.
  for (const auto& c : cases) {
    FileView* view = View(c.style, folder.Path());
    EXPECT_EQ(view->listFrame != nullptr, c.list) << c.style;
    EXPECT_EQ(view->detailForm != nullptr && view->detailHeader != nullptr, c.detail) << c.style;
    EXPECT_EQ(view->columnView != nullptr, c.columns) << c.style;
  }
  FileView* view = View(kFileViewListShow, folder.Path());
  view->style = kFileViewColumnShow;
  // The assignment above is a plain store. This call, with the field's address, tells the view
  // which attribute changed and makes it swap the list for the columns.
  view->WhenAttributeChanged(&view->style);
  EXPECT_FALSE(view->listFrame);
  ASSERT_TRUE(view->columnView);
  EXPECT_EQ(view->style & (kFileViewListShow | kFileViewDetailShow | kFileViewColumnShow), kFileViewColumnShow);
}

TEST_F(FileViewTest, DetailCellsAndHeadingsSort) {
  FileView* view = View(kFileViewDetailShow, folder.Path());
  Frame* rows = view->detailForm->rows;
  // The default order puts the folder ahead of the files, though "sub" would come after
  // "empty.txt" by name.
  EXPECT_EQ(Names(rows), "sub;big.txt;empty.txt;tune.wav;");
  const std::vector<std::string> folderCells = Cells(view, Entry(rows, "sub"));
  ASSERT_EQ(folderCells.size(), 3u);
  EXPECT_EQ(folderCells[0], "");
  EXPECT_NE(folderCells[2].find('D'), std::string::npos);
  // Sizes show in whole kilobytes, with 1KB as the least shown: 0 bytes read 1KB, while 3000 bytes
  // are 2 times 1024 and 952 over and read 2KB.
  EXPECT_EQ(Cells(view, Entry(view->detailForm->rows, "empty.txt"))[0], "1KB");
  EXPECT_EQ(Cells(view, Entry(view->detailForm->rows, "big.txt"))[0], "2KB");

  // The first press on a heading sorts upwards: 0, 1500, 3000. The second press on the same
  // heading turns the order round, and the folder stays first both ways.
  view->SortByHeading(Heading(view, "size"));
  EXPECT_EQ(Names(view->detailForm->rows), "sub;empty.txt;tune.wav;big.txt;");
  view->SortByHeading(Heading(view, "size"));
  EXPECT_EQ(view->sortMode, kSortSizeDown);
  EXPECT_EQ(Names(view->detailForm->rows), "sub;big.txt;tune.wav;empty.txt;");
  // A mark of 2 goes with the downward order, 1 with the upward one and 0 with a heading that is
  // not the sort key.
  EXPECT_EQ(Heading(view, "size")->sortMark, 2);
  // Moving to another heading starts upwards again and does not take over the downward direction
  // of the size column.
  view->SortByHeading(Heading(view, "name"));
  EXPECT_EQ(view->sortMode, kSortNameUp);
  EXPECT_EQ(Heading(view, "name")->sortMark, 1);
  EXPECT_EQ(Heading(view, "size")->sortMark, 0);
  // The attribute column never sorts, nor does anything in the fixed order.
  view->SortByHeading(Heading(view, "attribute"));
  EXPECT_EQ(view->sortMode, kSortNameUp);
  view->style |= kFileViewFixedOrder;
  view->SortByHeading(Heading(view, "size"));
  EXPECT_EQ(view->sortMode, kSortNameUp);
}

TEST_F(FileViewTest, SizeCellsStandRightAlignedInTheirColumn) {
  FileView* view = View(kFileViewDetailShow, folder.Path());
  for (const char* name : {"big.txt", "empty.txt"}) {
    FSlot* slot = view->detailForm->GetRow(Entry(view->detailForm->rows, name));
    ASSERT_TRUE(slot) << name;
    FCell* sizeCell = slot->GetCell(0);
    ASSERT_TRUE(sizeCell && sizeCell->FirstChild()) << name;
    auto* label = dynamic_cast<Label*>(sizeCell->FirstChild());
    ASSERT_TRUE(label) << name;
    // The right edge is compared with the cell's width, so the label's position counts from the
    // left edge of its cell.
    const float right = label->Position().x + label->Size().w;
    // This rules out a label at the left edge of a cell so narrow that its right edge would match
    // as well.
    EXPECT_GT(label->Position().x, Pixels(10)) << name;
    EXPECT_NEAR(right, sizeCell->width, Pixels(1)) << name;
  }
}

TEST_F(FileViewTest, FolderOrderListsTheDirSpecEntriesFirstAndNoSpecFiles) {
  // The list names "TUNE.wav" for tune.wav, so names match without regard to case, and "gone.txt",
  // which does not exist, is skipped. The entries left over follow in the usual order, so "sub"
  // comes third, after the two listed files.
  std::ofstream(folder / "_dir.yspc") << "object _dir : DirSpec\n{\n\tfile_list = \"TUNE.wav,big.txt,gone.txt\";\n};\n";
  std::ofstream(folder / "notes.yspc") << "x";
  FileView* view = View(kFileViewDetailShow | kFileViewFixedOrder, folder.Path());
  EXPECT_EQ(Names(view->detailForm->rows), "tune.wav;big.txt;sub;empty.txt;");
  // Outside the fixed order the ".yspc" files are listed as any file.
  FileView* plain = View(kFileViewDetailShow, folder.Path());
  EXPECT_EQ(Names(plain->detailForm->rows), "sub;big.txt;empty.txt;notes.yspc;tune.wav;");
}

TEST_F(FileViewTest, ListViewTakesTheDataKindsExtensionsAndTheDetailViewDoesNot) {
  for (unsigned long style : {kFileViewListShow, kFileViewDetailShow}) {
    // This view is built by hand because the filter must be set before Initialize, which View()
    // already calls. It is not kept in views_, so the loop frees it.
    auto* view = new FileView(ClassIdByName("FileView"), "view", nullptr);
    view->style = style;
    view->dataKind = "Sound";
    view->filter = NewString(".*");
    view->path = NewString(folder.Path().c_str());
    view->Initialize();
    Frame* shown = view->listFrame ? static_cast<Frame*>(view->listFrame) : view->detailForm->rows;
    // With the kind "Sound" the list keeps only tune.wav among the files, but the folder stays.
    // The detail view, given the same kind and filter, lists all three files.
    EXPECT_EQ(Names(shown), style == kFileViewListShow ? "sub;tune.wav;" : "sub;big.txt;empty.txt;tune.wav;");
    TreeNode::Free(view);
  }
}

TEST_F(FileViewTest, SelectedFilesLeaveFoldersOutUnlessAsked) {
  FileView* view = View(kFileViewListShow, folder.Path(), kFileDialogueMultiple);
  Frame* list = view->listFrame;
  // The dialogue type is what turns multiple selection on. It is asserted first, as the additions
  // below count on it.
  ASSERT_TRUE(list->show_style & kShowMultiSel);
  EXPECT_TRUE(view->GetSelectedFiles(false).empty());
  for (const char* name : {"big.txt", "sub", "tune.wav"}) list->Select(Entry(list, name), kSelectAdd, 0, 0);
  const std::vector<std::string> files = view->GetSelectedFiles(false);
  EXPECT_EQ(files, (std::vector<std::string>{folder / "big.txt", folder / "tune.wav"}));
  EXPECT_EQ(view->GetSelectedFiles(true).size(), 3u);
}

TEST_F(FileViewTest, NewFolderInsideTheApplicationsPlacesOnly) {
  // Making the temporary folder the working path turns it into one of the application's own
  // places, so the first request needs no question to the user.
  context.workingPath = folder.Path();
  FileView* view = View(kFileViewDetailShow, folder.Path());
  FileViewItem* made = view->NewFolder();
  ASSERT_TRUE(made);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "New Folder"));
  EXPECT_TRUE(view->detailForm->rows->IsSelected(made));
  EXPECT_TRUE(view->detailForm->GetRow(made));
  // A second one finds the name taken and makes nothing.
  EXPECT_FALSE(view->NewFolder());

  // Elsewhere the user is asked, and nobody present refuses.
  TempFolder outside;
  FileView* foreign = View(kFileViewListShow, outside.Path());
  EXPECT_FALSE(foreign->NewFolder());
  EXPECT_FALSE(std::filesystem::exists(outside / "New Folder"));
}

TEST_F(FileViewTest, ColumnsFollowThePathAndAFileShowsItsInformation) {
  FileView* view = View(kFileViewColumnShow, folder.Path());
  FileColumnView* columns = view->columnView;
  // The last list column shows the folder of the path itself, and the columns before it lead
  // there.
  FileColumn* last = columns->LastListColumn();
  ASSERT_TRUE(last);
  EXPECT_EQ(Names(last), "sub;big.txt;empty.txt;tune.wav;");
  const size_t shown = columns->Columns().size();
  ASSERT_GE(shown, 3u);

  // Choosing a file adds exactly one column, marked as information and holding the panel. The list
  // columns stay as they were.
  last->Select(Entry(last, "big.txt"), kSelectAlone, 1, 0);
  std::vector<FileColumn*> after = columns->Columns();
  ASSERT_EQ(after.size(), shown + 1);
  EXPECT_TRUE(after.back()->information);
  bool panel = false;
  for (TreeNode* n : ChildrenOf(after.back())) panel = panel || dynamic_cast<FileInfoPanel*>(n);
  EXPECT_TRUE(panel);
  EXPECT_EQ(view->GetSelectedFiles(false), std::vector<std::string>{folder / "big.txt"});

  FileColumn* first = after.front();
  std::vector<FileViewItem*> roots = Entries(first);
  FileViewItem* place = nullptr;
  // The loop has no break, so the last folder in the first column is taken. Which one that is does
  // not matter to the check below.
  for (FileViewItem* item : roots)
    if (item->IsFolder()) place = item;
  ASSERT_TRUE(place);
  first->Select(place, kSelectAlone, 1, 0);
  // A choice in the first column drops all columns after it, the file's information included, and
  // opens one for the chosen folder. That leaves two, however deep the path was.
  EXPECT_EQ(columns->Columns().size(), 2u);
}

}  // namespace
