// Object icons: the text names the object and, with "ShowTypeInfo" or for
// an anonymous object, its class; expanding lists the object's components
// as object icons (sorted with "Sort"); deleting the shown object collapses
// the icon and tells the view; renaming in place never renames the object;
// the class part is drawn in its own colour.
#include "engine/files/object_icon.h"

#include <string>
#include <vector>

#include "engine/files/icon_layout.h"
#include "engine/platform/draw/font_node.h"
#include "tests/files/icon_view_test_support.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

using icon_view_testing::IconViewFixture;

class ObjectIconTest : public IconViewFixture {
 protected:
  ObjectIcon* Pages() { return Item<ObjectIcon>("objects", "pages"); }
  NamedObject* Album() { return Child(views_, "album"); }
  static std::string Shown(ObjectIcon* icon, int size = 256) {
    FontNode* font = nullptr;
    std::vector<char> buffer(size_t(size), 'x');
    EXPECT_TRUE(icon->GetFontText(font, buffer.data(), size));
    return buffer.data();
  }
  static std::vector<std::string> ChildNames(NamedObject* holder) {
    std::vector<std::string> names;
    for (TreeNode* n : ChildrenOf(holder))
      if (auto* icon = dynamic_cast<ObjectIcon*>(n)) names.emplace_back(icon->Name());
    return names;
  }
};

TEST_F(ObjectIconTest, TheTextNamesTheObjectAndItsClass) {
  ObjectIcon* pages = Pages();
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->obj, Album());
  EXPECT_EQ(Shown(pages), "album [Frame] ");
  EXPECT_STREQ(pages->GetText(), "album [Frame] ");
  pages->style &= ~kIconShowTypeInfo;
  EXPECT_EQ(Shown(pages), "album");
  // A name that leaves no room for the class stays alone; a short room
  // cuts the class name.
  pages->style |= kIconShowTypeInfo;
  EXPECT_EQ(Shown(pages, 9), "album");
  EXPECT_EQ(Shown(pages, 15), "album [Fra] ");
  // An anonymous object shows its class, with or without "ShowTypeInfo".
  auto* anonymous = new Frame(ClassIdByName("Frame"), nullptr, views_);
  pages->ShowObject(anonymous);
  EXPECT_EQ(Shown(pages), "[Frame] ");
  pages->style &= ~kIconShowTypeInfo;
  EXPECT_EQ(Shown(pages), "[Frame] ");
  // No object: "Unknown".
  EXPECT_EQ(Shown(Item<ObjectIcon>("objects", "nothing")), "Unknown");
  EXPECT_TRUE(Item<ObjectIcon>("objects", "nothing")->IsLeaf());
}

TEST_F(ObjectIconTest, ExpandingListsTheComponentsSortedWhenAsked) {
  ObjectIcon* pages = Pages();
  ASSERT_NE(pages, nullptr);
  EXPECT_FALSE(pages->IsLeaf());
  ASSERT_TRUE(pages->Expand());
  EXPECT_TRUE(pages->IsExpanded());
  EXPECT_EQ(ChildNames(pages), (std::vector<std::string>{"cover", "back"}));
  auto* cover = dynamic_cast<ObjectIcon*>(NamedObjectOf(pages->MyChild("cover")));
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->obj, Child(Album(), "cover"));
  EXPECT_TRUE(cover->flags & kObjContent) << "listed icons are not written with the view";
  EXPECT_EQ(cover->style, pages->style);
  EXPECT_TRUE(cover->IsLeaf());
  EXPECT_EQ(Shown(cover), "cover [Frame] ");
  // Sorted by name, descending with "Descend".
  auto* sorted = new ObjectIcon(ClassIdByName("ObjectIcon"), "sorted", View("objects"));
  sorted->style = kIconSort;
  sorted->ShowObject(Album());
  sorted->Initialize();
  ASSERT_TRUE(sorted->Expand());
  EXPECT_EQ(ChildNames(sorted), (std::vector<std::string>{"back", "cover"}));
  auto* descending = new ObjectIcon(ClassIdByName("ObjectIcon"), "descending", View("objects"));
  descending->style = kIconSort | kIconDescend;
  descending->ShowObject(Album());
  descending->Initialize();
  ASSERT_TRUE(descending->Expand());
  EXPECT_EQ(ChildNames(descending), (std::vector<std::string>{"cover", "back"}));
}

TEST_F(ObjectIconTest, DeletingTheShownObjectCollapsesTheIconAndTellsTheView) {
  ObjectIcon* pages = Pages();
  ASSERT_NE(pages, nullptr);
  ASSERT_TRUE(pages->Expand());
  NamedObject* album = Album();
  album->RemoveForDelete();
  TreeNode::Free(album);
  EXPECT_EQ(pages->obj, nullptr);
  EXPECT_FALSE(pages->IsExpanded());
  EXPECT_EQ(Counter("objects", "collapsed"), 1);
  EXPECT_EQ(Shown(pages), "Unknown");
  EXPECT_TRUE(pages->IsLeaf());
  EXPECT_FALSE(pages->Expand());
}

TEST_F(ObjectIconTest, RenamingInPlaceNeverRenamesTheObject) {
  ObjectIcon* pages = Pages();
  ASSERT_NE(pages, nullptr);
  EXPECT_FALSE(pages->RenameItem("stolen"));
  EXPECT_STREQ(Album()->Name(), "album");
  EXPECT_STREQ(pages->Name(), "pages");
}

TEST_F(ObjectIconTest, TheClassPartIsDrawnInItsOwnColour) {
  ObjectIcon* pages = Pages();
  ASSERT_NE(pages, nullptr);
  FontNode* font = context_.GetFont(pages, nullptr, 0, 700, 28, 0, 0, nullptr, 0);
  ASSERT_NE(font, nullptr);
  // Pixels whose one channel stands out: red, green or blue.
  struct Tally {
    int red = 0, green = 0, blue = 0;
  };
  auto drawn = [&](uint32_t colour) {
    PaintSurface surface(400, 50);
    surface.Fill(kPaintWhite);
    pages->DrawItemText("album [Frame] ", 0, 0, font, colour);
    Tally t;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 400; ++x) {
        const os::Color32 c = surface.At(x, y);
        t.red += c.r > 100 && c.g < 60 && c.b < 60;
        t.green += c.g > 100 && c.r < 60 && c.b < 60;
        t.blue += c.b > 100 && c.r < 60 && c.g < 60;
      }
    return t;
  };
  Tally plain = drawn(AllocColor(0, 0, 0));
  EXPECT_GT(plain.green, 0) << "the class part";
  EXPECT_EQ(plain.blue, 0);
  EXPECT_EQ(plain.red, 0);
  // An owner transparent to its enclosers draws the name in navy; an object
  // from another file its class in dark red.
  views_->flags |= kObjEncloserTransparent;
  Album()->flags |= kObjOtherFile;
  Tally marked = drawn(AllocColor(0, 0, 0));
  EXPECT_GT(marked.blue, 0);
  EXPECT_GT(marked.red, 0);
  EXPECT_EQ(marked.green, 0);
}

}  // namespace
