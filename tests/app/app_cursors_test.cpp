// The application's cursors: the stock cursors by name, which window shows
// which cursor, the temporary cursor object and the wait cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/script/objects/dictionary.h"

namespace {

// A minimal drawable whose tag is chosen by its creator, so that one class can serve both as an
// ordinary drawable and as a top-level window.
class Drawable : public NamedDrawingObject {
 public:
  Drawable(const char* name, NamedObject* parent, unsigned long tag = kTagDrawable)
      : NamedDrawingObject(0, name, parent), tag_(tag) {}
  unsigned long ObjTag() override { return tag_; }

 private:
  unsigned long tag_;
};

class AppCursorsTest : public testing::Test {
 protected:
  void SetUp() override {
    context.appModel = application;
    context.LoadAppCursors();
  }
  // The application is unhooked before it is freed, because the context outlives this function and
  // would otherwise be left with a dangling pointer. Freeing it also frees the children still
  // attached to it.
  void TearDown() override {
    context.appModel = nullptr;
    TreeNode::Free(application);
  }
  WYMCursor* Cursor(const char* name) { return context.GetCursor(name); }

  AppContext context;
  // The extra tag bit makes this the top-level window that button and label belong to, which is
  // what cursorOwner is compared with.
  Drawable* application = new Drawable("app", nullptr, kTagDrawable | kTagTopLevelWindow);
  Drawable* button = new Drawable("button", application);
  Drawable* label = new Drawable("label", application);
};

TEST_F(AppCursorsTest, StockCursorsAreFoundByTheirNames) {
  std::vector<std::string> order;
  TreeNode* first = context.cursorDictionary->firstChild;
  // Siblings form a ring: the last child's Next is the first child again, so the loop has to turn
  // that into null to end.
  for (TreeNode* child = first; child; child = child->Next() == first ? nullptr : child->Next())
    order.push_back(static_cast<WYMCursor*>(child)->Name());
  ASSERT_EQ(order.size(), 30u);
  EXPECT_EQ(order[0], "Pointer");
  EXPECT_EQ(order[5], "RPointer");
  EXPECT_EQ(order[22], "HandDClick");
  EXPECT_EQ(order[29], "ColorPick");
  EXPECT_STREQ(context.cursorTable[12]->Name(), "SizeNE");
  // GetCursor answers the pointer cursor, entry 0, for a null name and for one it cannot find.
  // SizeWE is such a miss, as entry 12 goes by another name.
  EXPECT_EQ(Cursor("SizeWE"), Cursor("Pointer")) << "the west-east cursor is named SizeNE";
  EXPECT_EQ(Cursor("No"), context.cursorTable[4]);
  EXPECT_EQ(Cursor(nullptr), context.cursorTable[0]);
  // Look-up by number has no such fallback: a number outside the table gives null.
  EXPECT_EQ(context.StockCursor(128), nullptr);
}

TEST_F(AppCursorsTest, ACursorIsRecordedOncePerWindow) {
  context.ChangeCursor(button, Cursor("Hand"));
  EXPECT_EQ(context.currentCursor, Cursor("Hand"));
  EXPECT_EQ(context.cursorObject, button);
  EXPECT_EQ(context.cursorOwner, application) << "the window without a view holder is the application's";
  context.ChangeCursor(label, Cursor("Hand"));
  EXPECT_EQ(context.cursorObject, button) << "the same cursor in the same window records nothing";
  // A null cursor is ignored and does not clear the current one.
  context.ChangeCursor(label, nullptr);
  EXPECT_EQ(context.currentCursor, Cursor("Hand"));
  context.ChangeCursor(label, Cursor("IBeam"));
  EXPECT_EQ(context.cursorObject, label);
}

TEST_F(AppCursorsTest, TheWaitCursorRestoresTheCursorItReplaced) {
  context.ShowWaitingCursor(false, nullptr);
  EXPECT_EQ(context.currentCursor, nullptr) << "no wait cursor to end";
  context.ChangeCursor(button, Cursor("Cross"));
  context.ShowWaitingCursor(true, label);
  EXPECT_EQ(context.currentCursor, Cursor("Wait"));
  EXPECT_EQ(context.cursorObject, label);
  // Ending the wait brings back the cursor but not the object: Cross was set for button, yet
  // cursorObject stays at label, where the wait cursor was shown.
  context.ShowWaitingCursor(false, nullptr);
  EXPECT_EQ(context.currentCursor, Cursor("Cross"));
  EXPECT_EQ(context.cursorObject, label);
  EXPECT_EQ(context.waitCursor, nullptr);
}

TEST_F(AppCursorsTest, AGoneCursorOrObjectIsForgotten) {
  auto* own = new CursorStock("own", nullptr);
  own->Initialize();
  context.ChangeCursor(button, own);
  // While the wait cursor shows, waitCursor remembers the cursor to restore, here own. Freeing own
  // must clear that pointer, or ending the wait would restore a freed cursor.
  context.ShowWaitingCursor(true, nullptr);
  TreeNode::Free(own);
  EXPECT_EQ(context.waitCursor, nullptr);
  // Taking button out of the tree first keeps the application from reaching it again when TearDown
  // frees the remaining children.
  button->Remove();
  TreeNode::Free(button);
  EXPECT_EQ(context.cursorObject, nullptr);
}

TEST_F(AppCursorsTest, ANewTemporaryCursorFreesTheFormer) {
  auto* first = new CursorStock("first", nullptr);
  context.SetTempCursorObject(button, first);
  EXPECT_EQ(context.tempCursorObject, first);
  EXPECT_EQ(context.currentCursor, first);
  auto* second = new CursorStock("second", nullptr);
  // The context owns the temporary cursor, so first must not be used after this call, and the test
  // frees neither of them.
  context.SetTempCursorObject(button, second);
  EXPECT_EQ(context.tempCursorObject, second) << "the first is freed (a leak would fail the sanitizer)";
}

}  // namespace
