/*
 * Checks how script objects queued for deletion are freed: DeleteObject puts an object in the
 * DeletionQueue of a ScriptContext, and DeleteObjectInQueue frees what waits there. Doomed appends
 * a line to the shared Log() as it is freed, so a test reads both the order and the number of
 * freeings from that log. The fixture empties the log before a test and frees the tree under root
 * after it, so an object that a test frees by hand is first unlinked with Remove.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/script_context.h"
#include "tests/support/widgets.h"

namespace {

using namespace testing_support;

// An object that logs when it is freed and may queue another on its way.
class Doomed : public NamedObject {
 public:
  Doomed(const char* name, NamedNode* parentNode) : NamedObject(0, name, parentNode), label(name) {}
  // The name itself is given back before the object is freed.
  void BeforeChildClearance() override {
    Log().push_back("free " + label);
    // Queues the next object while a pass over the queue may still be running, which is the case
    // ObjectsQueuedDuringThePassAreFreedInIt relies on.
    if (next) g_scriptContext->DeleteObject(next);
    NamedObject::BeforeChildClearance();
  }
  NamedObject* next = nullptr;
  std::string label;
};

class DeletionQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { Log().clear(); }
  // Runs before the fixture's members are destroyed, so the objects left in the tree are freed
  // while the context still exists.
  void TearDown() override { TreeNode::Free(root); }
  Doomed* Make(const char* name, NamedObject* parentObject = nullptr) {
    return new Doomed(name, parentObject ? static_cast<NamedNode*>(parentObject) : static_cast<NamedNode*>(root));
  }

  // Declared before root, so the context is constructed before the first object is.
  ScriptContext context;
  NamedObject* root = new NamedObject(0, "root");
};

TEST_F(DeletionQueueTest, AnObjectQueuedTwiceIsFreedOnce) {
  Doomed* a = Make("a");
  context.DeleteObject(a);
  context.DeleteObject(a);
  EXPECT_EQ(context.DeletionQueue.Size(), 1u);
  context.DeleteObjectInQueue();
  EXPECT_EQ(Log(), std::vector<std::string>{"free a"});
  EXPECT_EQ(root->MyChild("a"), nullptr);
}

TEST_F(DeletionQueueTest, AQueuedAncestorReplacesItsQueuedDescendants) {
  Doomed* parent = Make("parent");
  Doomed* child = Make("child", parent);
  Doomed* grandchild = Make("grandchild", child);
  Doomed* bystander = Make("bystander");
  // The queue ends as bystander, parent: the parent takes the places of grandchild and child but
  // goes in at the back, which is why bystander is freed first although grandchild was queued
  // before it.
  context.DeleteObject(grandchild);
  context.DeleteObject(bystander);
  context.DeleteObject(child);
  context.DeleteObject(parent);
  EXPECT_EQ(context.DeletionQueue.Size(), 2u) << "the parent stands for its queued descendants";
  context.DeleteObjectInQueue();
  EXPECT_EQ(Log(), (std::vector<std::string>{"free bystander", "free parent", "free child", "free grandchild"}));
  EXPECT_EQ(root->MyChild("parent"), nullptr);
  Log().clear();

  // The opposite order: the ancestor already waits when its descendant is queued, and each must
  // still be freed once, the ancestor first.
  Doomed* other = Make("other");
  Doomed* inside = Make("inside", other);
  context.DeleteObject(other);
  context.DeleteObject(inside);
  context.DeleteObjectInQueue();
  EXPECT_EQ(Log(), (std::vector<std::string>{"free other", "free inside"}));
}

// Queued descendants in every branch and at every depth under the ancestor
// leave the queue, and nothing beside the ancestor does.
TEST_F(DeletionQueueTest, AQueuedAncestorReplacesQueuedDescendantsInEveryBranch) {
  Doomed* parent = Make("parent");
  Doomed* first = Make("first", parent);
  Doomed* second = Make("second", parent);
  Doomed* third = Make("third", parent);
  Doomed* deep = Make("deep", Make("middle", first));
  Doomed* secondChild = Make("secondChild", second);
  Doomed* cousin = Make("cousin", Make("uncle"));
  for (Doomed* queued : {deep, secondChild, cousin, third}) context.DeleteObject(queued);
  context.DeleteObject(parent);
  EXPECT_EQ(context.DeletionQueue.Size(), 2u) << "the cousin and the parent";
  context.DeleteObjectInQueue();
  EXPECT_EQ(Log().front(), "free cousin");
  // Eight is the cousin plus seven objects: parent, first, middle, deep, second, secondChild and
  // third. The uncle was not queued and stays in the tree until TearDown.
  EXPECT_EQ(Log().size(), 8u) << "every object under the parent freed once, with it";
  EXPECT_EQ(root->MyChild("parent"), nullptr);
}

TEST_F(DeletionQueueTest, ObjectsInUseWaitWhileLaterOnesGo) {
  Doomed* busy = Make("busy");
  Doomed* idle = Make("idle");
  busy->flags |= kObjDeleteWaits;
  context.DeleteObject(busy);
  context.DeleteObject(idle);
  context.DeleteObjectInQueue();
  EXPECT_EQ(Log(), std::vector<std::string>{"free idle"});
  EXPECT_TRUE(context.DeletionQueue.Contains(busy));
  // Clearing the flag frees nothing by itself; the object is still queued and goes in the next
  // pass.
  busy->flags &= ~kObjDeleteWaits;
  context.DeleteObjectInQueue();
  EXPECT_EQ(Log(), (std::vector<std::string>{"free idle", "free busy"}));
}

TEST_F(DeletionQueueTest, ObjectsQueuedDuringThePassAreFreedInIt) {
  Doomed* first = Make("first");
  Doomed* second = Make("second");
  first->next = second;
  context.DeleteObject(first);
  context.DeleteObjectInQueue();
  EXPECT_EQ(Log(), (std::vector<std::string>{"free first", "free second"}));
  EXPECT_TRUE(context.DeletionQueue.Empty());
}

TEST_F(DeletionQueueTest, AFreedObjectLeavesTheQueue) {
  Doomed* a = Make("a");
  context.DeleteObject(a);
  // Frees the object behind the queue's back. A pointer left in the queue would be freed again by
  // a later pass.
  a->Remove();
  TreeNode::Free(a);
  EXPECT_TRUE(context.DeletionQueue.Empty());
}

TEST_F(DeletionQueueTest, AnObjectInUseThatIsFreedElsewhereLeavesTheQueue) {
  Doomed* busy = Make("busy");
  Doomed* later = Make("later");
  busy->flags |= kObjDeleteWaits;
  context.DeleteObject(busy);
  context.DeleteObjectInQueue();
  ASSERT_TRUE(context.DeletionQueue.Contains(busy));
  busy->Remove();
  TreeNode::Free(busy);
  context.DeleteObject(later);
  EXPECT_EQ(context.DeletionQueue.Size(), 1u);
  context.DeleteObjectInQueue();
  // "free busy" comes from the direct TreeNode::Free above, and the last pass adds "free later"
  // alone.
  EXPECT_EQ(Log(), (std::vector<std::string>{"free busy", "free later"}));
}

TEST_F(DeletionQueueTest, AFreedSubtreeLeavesEveryQueueAndTheRestKeepOrder) {
  Doomed* parent = Make("parent");
  Doomed* child = Make("child", parent);
  Doomed* first = Make("first");
  Doomed* last = Make("last");
  // A second queue apart from the context's own. The child waits in both, and freeing its parent,
  // which is in neither, must take it out of both.
  ObjectDeletionQueue windowQueue;
  windowQueue.Queue(first);
  windowQueue.Queue(child);
  windowQueue.Queue(last);
  context.DeleteObject(child);
  parent->Remove();
  TreeNode::Free(parent);
  EXPECT_FALSE(windowQueue.Contains(child));
  EXPECT_TRUE(context.DeletionQueue.Empty());
  Log().clear();
  windowQueue.Flush();
  EXPECT_EQ(Log(), (std::vector<std::string>{"free first", "free last"}));
}

TEST(DeletionQueue, TheContextFreesWhatIsStillQueuedWhenItEnds) {
  Log().clear();
  {
    ScriptContext context;
    // Without a parent no tree owns these objects, so the queue is what has to free them when the
    // context's scope ends.
    Doomed* loose = new Doomed("loose", static_cast<NamedNode*>(nullptr));
    Doomed* busy = new Doomed("busy", static_cast<NamedNode*>(nullptr));
    busy->flags |= kObjDeleteWaits;
    context.DeleteObject(loose);
    context.DeleteObject(busy);
  }
  EXPECT_EQ(Log(), (std::vector<std::string>{"free loose", "free busy"})) << "in use or not, nothing is left";
}

}  // namespace
