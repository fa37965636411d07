#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/obj_script.h"
#include "engine/script/objects/named_object.h"
#include "tests/support/widgets.h"

namespace {

using namespace testing_support;

// A context that counts the failed statements it is told of.
class ReportingContext : public ScriptContext {
 public:
  void ReportException(NamedObject* object) override { reported.push_back(NameOf(object)); }
  std::vector<std::string> reported;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().clear();
    widget->DeclareFields();
  }
  Widget* Make(const char* name, NamedObject* parentObject, bool singleton = true) {
    auto* w = static_cast<Widget*>(widget->NewObject(name, parentObject));
    if (singleton) w->SetSingleton();
    return w;
  }
  void GiveEnter(NamedObject* o) { new TestBlock("enter", o); }
  void GiveExit(NamedObject* o, std::initializer_list<std::pair<const char*, unsigned long>> statements) {
    auto* block = new TestBlock("exit", o);
    for (const auto& [text, result] : statements) new LoggingStatement(text, block, result);
    o->flags |= kObjHasExit;
  }
  std::vector<std::string> ScriptOwners() {
    std::vector<std::string> owners;
    for (ObjScript* s = context.RunningScripts.First(); s; s = context.RunningScripts.Next())
      owners.push_back(NameOf(s->owner));
    return owners;
  }

  ReportingContext context;
  KernelTypes kernel;
  WidgetClass* widget = new WidgetClass("Widget", KernelType(kKernelObject));
};

TEST_F(LifecycleTest, InitializeRunsEnterBlocksOfChildrenBeforeTheirParents) {
  Widget* root = Make("root", nullptr);
  Widget* child = Make("child", root);
  Widget* grandchild = Make("grandchild", child);
  for (NamedObject* o :
       {static_cast<NamedObject*>(root), static_cast<NamedObject*>(child), static_cast<NamedObject*>(grandchild)})
    GiveEnter(o);
  root->Initialize();
  EXPECT_EQ(ScriptOwners(), (std::vector<std::string>{"grandchild", "child", "root"}));
  EXPECT_TRUE(grandchild->flags & kObjInitialized);
  EXPECT_TRUE(root->flags & kObjEnterRegistered);
  root->Initialize();
  EXPECT_EQ(ScriptOwners().size(), 3u) << "the enter block is registered once";
  TreeNode::Free(root);
  EXPECT_TRUE(context.RunningScripts.Empty()) << "freed objects take their scripts along";
}

TEST_F(LifecycleTest, InitializeVisitsOnlyChildrenThatWereThereAndAreSingletons) {
  class Spawner : public Widget {
   public:
    using Widget::Widget;
    void Initialize() override {
      Widget::Initialize();
      spawned = new Widget(ClassID(), "spawned", Parent());
      spawned->SetSingleton();
    }
    Widget* spawned = nullptr;
  };
  Widget* root = Make("root", nullptr);
  Widget* plain = Make("plain", root, false);
  auto* spawner = new Spawner(widget->ClassID(), "spawner", root);
  spawner->SetSingleton();
  root->Initialize();
  EXPECT_TRUE(spawner->flags & kObjInitialized);
  EXPECT_FALSE(spawner->spawned->flags & kObjInitialized) << "added meanwhile: not visited";
  EXPECT_FALSE(plain->flags & kObjInitialized) << "not a singleton";
  EXPECT_EQ(Log(), (std::vector<std::string>{"init root", "init spawner"}));
  TreeNode::Free(root);
}

TEST_F(LifecycleTest, ExitBlocksRunOnceLastChildFirstBeforeTheParent) {
  Widget* root = Make("root", nullptr);
  Widget* first = Make("first", root);
  Widget* second = Make("second", root);
  GiveExit(root, {{"root exit", 0}});
  GiveExit(first, {{"first exit", 0}});
  GiveExit(second, {{"second exit", 0}});
  root->MarkDestroy();
  EXPECT_EQ(Log(), (std::vector<std::string>{"second exit", "first exit", "root exit"}));
  EXPECT_TRUE(root->flags & kObjExitDone);
  EXPECT_TRUE(first->flags & kObjMarkedDestroy);
  EXPECT_EQ(root->MyChild("exit"), nullptr) << "the exit block is freed after it ran";
  TreeNode::Free(root);
  EXPECT_EQ(Log().size(), 3u) << "freeing does not run them again";
}

TEST_F(LifecycleTest, AFailedExitStatementIsReportedAndTheRestStillRuns) {
  Widget* w = Make("w", nullptr);
  GiveExit(w, {{"one", 0}, {"fails", 1}, {"three", 0}});
  TreeNode::Free(w);
  EXPECT_EQ(Log(), (std::vector<std::string>{"one", "fails", "three"}));
  EXPECT_EQ(context.reported, std::vector<std::string>{"w"});
}

TEST_F(LifecycleTest, DeferredDeletionKeepsTheChildUntilTheNextPassButFreesItsName) {
  Widget* root = Make("root", nullptr);
  Widget* child = Make("child", root);
  Widget* grandchild = Make("inner", child);
  EXPECT_TRUE(root->DeleteChild(child, 0, 0));
  EXPECT_EQ(root->MyChild("child"), nullptr);
  EXPECT_TRUE(child->flags & kObjMarkedDestroy);
  EXPECT_EQ(child->parent, nullptr);
  EXPECT_EQ(child->id, 0) << "the names of the subtree are given back at once";
  EXPECT_EQ(grandchild->id, 0);
  Widget* again = Make("child", root);
  EXPECT_EQ(root->MyChild("child"), again) << "the name can be used again at once";
  EXPECT_TRUE(context.DeletionQueue.Contains(child));
  Log().clear();

  context.DeleteObjectInQueue();
  EXPECT_TRUE(context.DeletionQueue.Empty());
  EXPECT_FALSE(root->DeleteChild(nullptr, 0, 0));
  TreeNode::Free(root);
}

TEST_F(LifecycleTest, ObjectsNamedAndAnonymousHaveTheirTexts) {
  ObjClass* button = new WidgetClass("Button", widget);
  NamedObject* anonymous = button->NewObject(nullptr, nullptr);
  EXPECT_STREQ(anonymous->GetText(), "[unnamed Button]");
  NamedObject* named = button->NewObject("ok", nullptr);
  EXPECT_STREQ(named->GetText(), "ok");
  NamedObject* unknown = new NamedObject(4444, nullptr);
  EXPECT_STREQ(unknown->GetText(), "[unnamed Any]");
  for (NamedObject* o : {anonymous, named, unknown}) TreeNode::Free(o);
}

TEST_F(LifecycleTest, ChildrenSortByTheirTextsWithNumbersInOrder) {
  Widget* root = Make("root", nullptr);
  for (const char* name : {"itemA", "item10", "item2", "Photo10.jpg", "Photo9.jpg"}) Make(name, root);
  auto names = [&] {
    std::vector<std::string> order;
    for (NamedObject* c = root->FirstChildInType(widget->ClassID()); c; c = root->NextChildInType(c, widget->ClassID()))
      order.push_back(c->Name());
    return order;
  };
  root->SortChildOnText(1, 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"Photo9.jpg", "Photo10.jpg", "item2", "item10", "itemA"}));
  root->SortChildOnText(0, 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"itemA", "item10", "item2", "Photo10.jpg", "Photo9.jpg"}));
  TreeNode::Free(root);
}

TEST_F(LifecycleTest, AttributeChangesReachReferrersWithoutEndlessRecursion) {
  class Counting : public Widget {
   public:
    using Widget::Widget;
    void WhenAttributeChanged(void* field) override {
      ++calls;
      NamedObject::WhenAttributeChanged(field);
    }
    int calls = 0;
  };
  Widget* root = Make("root", nullptr);
  auto* a = new Counting(widget->ClassID(), "a", root);
  auto* b = new Counting(widget->ClassID(), "b", root);
  a->AddRefObject(b);
  b->AddRefObject(a);
  a->WhenAttributeChanged(nullptr);
  EXPECT_EQ(a->calls, 2);
  EXPECT_EQ(b->calls, 1);
  EXPECT_TRUE(a->referrers.Contains(b)) << "the referrers come back";
  EXPECT_TRUE(b->referrers.Contains(a));
  a->referrers.Clearance();
  b->referrers.Clearance();
  TreeNode::Free(root);
}

TEST_F(LifecycleTest, ReferrersAreToldOfDeletionAndReplacement) {
  Widget* root = Make("root", nullptr);
  Widget* target = Make("target", root);
  Widget* inside = Make("inside", target);
  Widget* outside = Make("outside", root);
  Widget* replacement = Make("replacement", root);
  inside->reference = target;
  outside->reference = target;
  target->AddRefObject(inside);
  target->AddRefObject(outside);
  target->NotifyRefChange(replacement);
  EXPECT_EQ(inside->reference, nullptr) << "a referrer inside the replaced subtree loses it";
  EXPECT_EQ(outside->reference, replacement);
  EXPECT_TRUE(replacement->referrers.Contains(outside));
  EXPECT_TRUE(target->referrers.Empty());

  EXPECT_TRUE(replacement->SubRefObject(outside));
  EXPECT_TRUE(replacement->SubRefObject(outside)) << "not there: still true";
  replacement->AddRefObject(root);
  EXPECT_FALSE(replacement->SubRefObject(nullptr));
  replacement->SubRefObject(root);
  EXPECT_TRUE(replacement->SubRefObject(nullptr));

  SetPartner(widget, outside, replacement);
  outside->reference = nullptr;
  replacement->MarkDestroy();
  EXPECT_EQ(outside->partner, nullptr) << "an attribute holding a deleted object is cleared";
  EXPECT_EQ(outside->reference, nullptr);
  TreeNode::Free(root);
}

TEST_F(LifecycleTest, AFreedReferrerLeavesTheListsOfWhatItHeld) {
  Widget* root = Make("root", nullptr);
  Widget* a = Make("a", root);
  Widget* b = Make("b", root);
  SetPartner(widget, a, b);
  EXPECT_TRUE(b->referrers.Contains(a));
  a->Remove();
  TreeNode::Free(a);
  EXPECT_TRUE(b->referrers.Empty());
  TreeNode::Free(root);
}

TEST_F(LifecycleTest, IsReferredLooksForReferrersInsideASubtree) {
  Widget* root = Make("root", nullptr);
  Widget* target = Make("target", root);
  Widget* user = Make("user", root);
  Widget* internal = Make("internal", root);
  internal->flags |= kObjInternal;
  target->AddRefObject(internal);
  EXPECT_FALSE(target->IsReferred(root));
  target->AddRefObject(user);
  EXPECT_TRUE(target->IsReferred(root));
  EXPECT_FALSE(target->IsReferred(target));
  target->referrers.Clearance();
  TreeNode::Free(root);
}

}  // namespace
