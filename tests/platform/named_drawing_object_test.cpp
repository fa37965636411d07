#include "engine/platform/named_drawing_object.h"

#include <gtest/gtest.h>

#include "engine/core/name_table.h"
#include "tests/platform/drawable_fixture.h"

namespace {

using namespace testing_support;
using ::testing::ElementsAre;

class DrawableModelTest : public DrawableTest {};

TEST_F(DrawableModelTest, StartsHiddenFreeAndTakesTheNoTransformBitOnlyFromADrawableParent) {
  RecordingDrawable* root = Make("root", nullptr);
  EXPECT_EQ(root->state, static_cast<unsigned long>(kDrawStateShowName));
  EXPECT_EQ(root->x, 100000.0f);
  EXPECT_TRUE(root->ObjTag() & kTagDrawing);
  root->state |= kDrawStateNoAncestorTransform;
  RecordingDrawable* child = Make("child", root);
  EXPECT_TRUE(child->state & kDrawStateNoAncestorTransform);
  auto* plain = new SoundStub("plain", root);
  RecordingDrawable* underPlain = Make("under", plain);
  EXPECT_FALSE(underPlain->state & kDrawStateNoAncestorTransform);
  TreeNode::Free(root);
}

TEST_F(DrawableModelTest, InitializeRunsOnCreationAndAsksTheWindowForSensorAndGrab) {
  RecordingDrawable* window = MakeComposite("window", nullptr);
  RecordingDrawable* item = Make("item", window);
  item->draw_style = kDrawStyleSenseActive | kDrawStyleInitialGrab;
  item->handlers["OnCreation"] = 0;
  item->Initialize();
  EXPECT_THAT(item->CalledHandlers(), ElementsAre("OnCreation"));
  EXPECT_THAT(window->requests, ElementsAre("sensor + item", "grab item"));
  EXPECT_TRUE(item->flags & kObjInitialized);

  // Without a window nothing is grabbed, and nothing fails.
  RecordingDrawable* lonely = Make("lonely", nullptr);
  lonely->draw_style = kDrawStyleInitialGrab;
  lonely->Initialize();
  EXPECT_TRUE(lonely->flags & kObjInitialized);
  TreeNode::Free(lonely);
  TreeNode::Free(window);
}

TEST_F(DrawableModelTest, ControlNodesLiveInTheirDictionaryAndAreInitializedFirst) {
  RecordingDrawable* owner = Make("owner", nullptr);
  RecordingDrawable* animator = Make("animator", nullptr);
  animator->SetSingleton();
  animator->handlers["OnCreation"] = 0;
  owner->AddControlNode(animator);
  ASSERT_NE(owner->controlNodes, nullptr);
  EXPECT_EQ(owner->firstChild, nullptr);
  EXPECT_EQ(owner->GetControlNode("animator", nullptr), animator);
  EXPECT_STREQ(owner->controlNodes->Name(), "$CONTROL");
  // Without a name the holder itself answers: the script members live there.
  EXPECT_EQ(owner->GetControlNode(nullptr, nullptr), owner->controlNodes);
  owner->Initialize();
  EXPECT_THAT(animator->CalledHandlers(), ElementsAre("OnCreation"));
  TreeNode::Free(owner);
}

// The name "b" is shared by two siblings, and so is "c" of their children
// (qualified by the shared identifier). Taking one "b" out leaves the other
// with the table entries.
TEST_F(DrawableModelTest, RemovedSubtreeGivesItsSharedNamesToTheSurvivors) {
  RecordingDrawable* root = Make("root", nullptr);
  RecordingDrawable* leaving = Make("b", root);
  RecordingDrawable* staying = Make("b", root);
  RecordingDrawable* leavingChild = Make("c", leaving);
  RecordingDrawable* stayingChild = Make("c", staying);
  RecordingDrawable* anonymous = Make(nullptr, leaving);
  RecordingDrawable* control = Make("mover", nullptr);
  leavingChild->AddControlNode(control);
  ASSERT_EQ(leaving->id, staying->id);
  ASSERT_EQ(leavingChild->id, stayingChild->id);
  VNameTable* table = root->table;
  const long shared = staying->id;
  const long sharedChild = stayingChild->id;
  ASSERT_EQ(static_cast<Node*>(table->GetEntry(shared))->Category(), kSynonymCategory);
  ASSERT_LT(anonymous->id, 0);
  ASSERT_GT(control->id, 0);
  Dictionary* dictionary = leavingChild->controlNodes;

  leaving->RemoveForDelete();

  EXPECT_EQ(table->GetEntry(shared), staying);
  EXPECT_EQ(table->GetEntry(sharedChild), stayingChild);
  EXPECT_EQ(staying->id, shared);
  for (NamedNode* n : std::initializer_list<NamedNode*>{leaving, leavingChild, anonymous, control, dictionary})
    EXPECT_EQ(n->id, 0) << Label(static_cast<NamedObject*>(n));
  EXPECT_EQ(root->MyChild("b"), staying);
  TreeNode::Free(leaving);
  TreeNode::Free(root);
}

TEST_F(DrawableModelTest, ClearanceAndRemovalClearTheRecordsThatPointToTheObject) {
  RecordingDrawable* window = MakeComposite("window", nullptr);
  RecordingDrawable* item = Make("item", window);
  item->draw_style = kDrawStyleSenseActive;
  context.cursorOwner = item;
  context.currentEventTarget = item;
  context.pendingUpdateRoot = item;
  context.dragSource = item;

  window->requests.clear();
  item->RemoveForDelete();
  EXPECT_THAT(window->requests, ElementsAre("clear item", "sensor - item"));
  EXPECT_EQ(context.currentEventTarget, nullptr);
  EXPECT_TRUE(item->draw_style & kDrawStyleHidden);
  TreeNode::Free(item);
  EXPECT_EQ(context.cursorOwner, nullptr);
  EXPECT_EQ(context.pendingUpdateRoot, nullptr);
  EXPECT_EQ(context.dragSource, nullptr);
  TreeNode::Free(window);
}

TEST_F(DrawableModelTest, ReferencedCursorAndSensorAreForgottenWhenTheyGo) {
  RecordingDrawable* item = Make("item", nullptr);
  auto* cursor = new SoundStub("cursor", nullptr);
  auto* replacement = new SoundStub("replacement", nullptr);
  item->user_cursor = cursor;
  item->sensor = cursor;
  cursor->AddRefObject(item);
  item->RefObjectChanged(cursor, replacement);
  EXPECT_EQ(item->user_cursor, replacement);
  EXPECT_EQ(item->sensor, replacement);
  EXPECT_EQ(item->RefObjectDeleted(replacement), &item->user_cursor);
  EXPECT_EQ(item->RefObjectDeleted(replacement), &item->sensor);
  EXPECT_EQ(item->sensor, nullptr);
  cursor->SubRefObject(item);
  TreeNode::Free(item);
  TreeNode::Free(cursor);
  TreeNode::Free(replacement);
}

}  // namespace
