// Icon views: the templates given as children are hidden and drawn only
// through the icons, the indent and node template set the tree's steps,
// the focus and selection templates replace the drawn marks, a file icon's
// template follows its state and kind, and memo paths drop items whose
// files are gone.
#include "engine/files/icon_view.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/history_memo.h"
#include "engine/files/icon_layout.h"
#include "engine/files/object_icon.h"
#include "tests/files/icon_view_test_support.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

using icon_view_testing::IconViewFixture;

class IconViewTest : public IconViewFixture {};

TEST_F(IconViewTest, TemplateChildrenAreDrawnOnlyThroughTheIcons) {
  IconView* view = View("objects");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->ObjTag2(), IconView::kTag2);
  for (const char* name : {"plus", "box", "mark"}) {
    auto* shape = DrawableOf(Child(view, name));
    ASSERT_NE(shape, nullptr) << name;
    EXPECT_TRUE(shape->draw_style & kDrawStyleHidden) << name;
    EXPECT_TRUE(shape->draw_style & kDrawStyleNonClient) << name;
  }
  EXPECT_EQ(view->expand_node, Child(view, "plus"));
  // The indent is 20 px; the node is the template's size.
  auto* pages = Item<ObjectIcon>("objects", "pages");
  ASSERT_NE(pages, nullptr);
  auto* inner = new Icon(ClassIdByName("Icon"), "inner", pages);
  float indent = 0;
  WH node;
  TreeIndent(inner, indent, node);
  EXPECT_FLOAT_EQ(indent, Pixels(20));
  EXPECT_FLOAT_EQ(node.w, Pixels(11));
  // A deleted template is let go.
  NamedObject* plus = Child(view, "plus");
  plus->RemoveForDelete();
  TreeNode::Free(plus);
  EXPECT_EQ(view->expand_node, nullptr);
  TreeIndent(inner, indent, node);
  EXPECT_FLOAT_EQ(node.w, Pixels(kIconNodePixels));
}

TEST_F(IconViewTest, FocusAndSelectionTemplatesReplaceTheDrawnMarks) {
  IconView* view = View("objects");
  auto* pages = Item<ObjectIcon>("objects", "pages");
  ASSERT_NE(pages, nullptr);
  auto* box = DrawableOf(Child(view, "box"));
  ASSERT_NE(box, nullptr);
  const os::Color32 blue = os::Color32::FromRGB(0, 0, 255);
  auto drawnBlue = [&]() {
    PaintSurface surface(300, 40);
    surface.Fill(kPaintWhite);
    XY at{0, 0};
    WH size = pages->ThisItemSize();
    pages->DrawSelf(at, size);
    int n = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 300; ++x) n += surface.At(x, y) == blue;
    return n;
  };
  EXPECT_EQ(drawnBlue(), 0);
  view->Select(pages, kSelectAlone, 0, 0);
  ASSERT_TRUE(pages->IsSelectedItem());
  EXPECT_GT(drawnBlue(), 0) << "the selection box is the template, stretched behind the text";
  view->Select(nullptr, kSelectRemoveQuiet, 0, 0);
  // The focus mark is the highlight template.
  pages->state |= kDrawStateFocus;
  EXPECT_GT(drawnBlue(), 0);
  pages->state &= ~kDrawStateFocus;
}

TEST_F(IconViewTest, AFileIconsTemplateFollowsItsStateAndKind) {
  IconView* view = View("words");
  ASSERT_NE(view, nullptr);
  auto shape = [&](NamedObject* IconView::*field) {
    auto* made = new Icon(ClassIdByName("Icon"), nullptr, view);
    made->draw_style |= kDrawStyleNonClient | kDrawStyleHidden;
    view->*field = made;
    made->AddRefObject(view);
    return made;
  };
  NamedDrawingObject* focus = shape(&IconView::focus_icon);
  NamedDrawingObject* selectedFolder = shape(&IconView::select_folder_icon);
  NamedDrawingObject* selectedFile = shape(&IconView::select_file_icon);
  NamedDrawingObject* file = shape(&IconView::file_icon);
  NamedDrawingObject* folder = shape(&IconView::folder_icon);
  NamedDrawingObject* folderOpen = shape(&IconView::folder_open_icon);
  NamedDrawingObject* dir = shape(&IconView::dir_icon);
  NamedDrawingObject* dirOpen = shape(&IconView::dir_open_icon);
  auto* item = new Icon(ClassIdByName("Icon"), "item", view);
  item->Initialize();
  const struct {
    unsigned long style, state;
    FileIconKind kind;
    NamedDrawingObject* shown;
  } cases[] = {
      {kIconOnFocus, 0, {false, false}, focus},
      {0, kIconDropTarget, {true, false}, focus},
      {0, kIconDropTarget, {false, false}, file},
      {0, kIconSelected, {true, true}, selectedFolder},
      {0, kIconSelected, {false, false}, selectedFile},
      {0, 0, {false, false}, file},
      {0, 0, {true, true}, folder},
      {0, kIconExpanded, {true, true}, folderOpen},
      {0, 0, {true, false}, dir},
      {0, kIconExpanded, {true, false}, dirOpen},
  };
  for (const auto& c : cases) {
    item->style = c.style;
    item->iconFlags = c.state;
    EXPECT_EQ(GetKindTemplate(item, c.kind), c.shown) << c.style << " " << c.state << " " << c.kind.folder;
  }
  // Selected folders take the file's selection image when they have none;
  // a missing open image gives the closed one.
  view->select_folder_icon->SubRefObject(view);
  view->select_folder_icon = nullptr;
  view->folder_open_icon->SubRefObject(view);
  view->folder_open_icon = nullptr;
  item->style = 0;
  item->iconFlags = kIconSelected;
  EXPECT_EQ(GetKindTemplate(item, {true, true}), selectedFile);
  item->iconFlags = kIconExpanded;
  EXPECT_EQ(GetKindTemplate(item, {true, true}), folder);
  // Outside an icon view there is no template.
  auto* loose = new Icon(ClassIdByName("Icon"), "loose", views_);
  EXPECT_EQ(GetKindTemplate(loose, {false, false}), nullptr);
}

TEST_F(IconViewTest, AMemoPathDropsItemsWhoseFilesAreGone) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("icon_view_memo_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string kept = (folder / "kept.txt").string();
  const std::string other = (folder / "other.txt").string();
  std::ofstream(kept) << "k";
  std::ofstream(other) << "o";
  const std::string gone = (folder / "gone.txt").string();
  VHistoryMemo* memo = RequestPersistMemo("recent", "files", window_, 0);
  ASSERT_NE(memo, nullptr);
  for (const std::string& item : {kept, gone, other}) memo->AddItem(item.c_str());
  IconView* view = View("classes");
  EXPECT_TRUE(IconView::LoadPath(view, "recent/files", kLoadMemoByFolder));
  std::vector<std::string> left;
  for (const char* item = memo->FirstItem(); item; item = memo->NextItem()) left.emplace_back(item);
  EXPECT_EQ(left, (std::vector<std::string>{other, kept}));
  if (RegisteredType("FileLinkIcon")) {
    // One link icon for the folder holds both files.
    NamedObject* link = Child(view, folder.string().c_str());
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->IsObjectOf("FileLinkIcon"));
    EXPECT_NE(link->MyChild("kept.txt"), nullptr);
    EXPECT_NE(link->MyChild("other.txt"), nullptr);
    EXPECT_TRUE(link->flags & kObjContent);
  }
  // Other modes list the folder (which holds no sub-folders); a memo that
  // cannot be had leaves the view empty.
  EXPECT_TRUE(IconView::LoadPath(view, folder.string().c_str(), 0));
  EXPECT_FALSE(IconView::LoadPath(view, "", kLoadMemoFiles));
  EXPECT_EQ(view->FirstClientChildInType(ClassIdByName("Drawable")), nullptr);
  ReleaseHistoryMemo(memo, window_);
  fs::remove_all(folder);
}

}  // namespace
