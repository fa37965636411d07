/*
 * Exercises the list of running scripts that a script context keeps. Scripts are registered with
 * an owner, stepped until they finish and then dropped, while pushing sets the current list aside
 * for a fresh one and popping brings it back. The tests read the list mostly through its owners'
 * names, in running order. They also cover owners that are freed while scripts of theirs are still
 * listed, in the current list or a saved one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/obj_script.h"
#include "engine/script/script_context.h"
#include "tests/support/widgets.h"

namespace {

using namespace testing_support;

class ScriptListTest : public ::testing::Test {
 protected:
  NamedObject* Make(const char* name) {
    NamedObject* o = new NamedObject(0, name, static_cast<NamedNode*>(root));
    o->flags |= kObjEnterRegistered;
    return o;
  }
  // Next takes no argument, so the list itself remembers the position; a second walk started
  // inside this loop would disturb it. A script without an owner shows as "-".
  std::vector<std::string> Owners() {
    std::vector<std::string> owners;
    for (ObjScript* s = context.RunningScripts.First(); s; s = context.RunningScripts.Next())
      owners.push_back(s->owner ? NameOf(s->owner) : "-");
    return owners;
  }
  void TearDown() override { TreeNode::Free(root); }

  ScriptContext context;
  NamedObject* root = new NamedObject(0, "root");
};

TEST_F(ScriptListTest, ScriptsJoinTheEndOfTheRunningList) {
  NamedObject* a = Make("a");
  NamedObject* b = Make("b");
  context.RegisterScript(a, nullptr);
  context.RegisterScript(b, nullptr);
  context.RegisterScript(a, nullptr);
  EXPECT_EQ(Owners(), (std::vector<std::string>{"a", "b", "a"}));
  EXPECT_FALSE(context.RunningScripts.First()->Finished());
  // Both entries of a go in one call, not just the first one found.
  context.UnregisterScript(a);
  EXPECT_EQ(Owners(), std::vector<std::string>{"b"});
}

// Counts how often it is told that its script ran to the end.
class Finisher : public NamedObject {
 public:
  Finisher(const char* name, NamedNode* parentNode) : NamedObject(0, name, parentNode) {}
  void ScriptFinished() override { ++finished; }
  int finished = 0;
};

TEST_F(ScriptListTest, AnEmptyBlockFinishesAtOnceWithoutAnEnvironment) {
  auto* owner = new Finisher("owner", root);
  context.RegisterScript(owner, nullptr);
  ObjScript* script = context.RunningScripts.First();
  script->Step(nullptr);
  EXPECT_TRUE(script->Finished());
  EXPECT_EQ(script->environment, nullptr);
  // The script is already finished, so this pass removes it from the list and tells its owner. The
  // second pass finds an empty list, which keeps the count at 1.
  context.DoScript(nullptr);
  EXPECT_TRUE(context.RunningScripts.Empty());
  EXPECT_EQ(owner->finished, 1);
  context.DoScript(nullptr);
  EXPECT_EQ(owner->finished, 1) << "told exactly once";
}

TEST_F(ScriptListTest, PushAndPopBracketAFreshList) {
  NamedObject* outer = Make("outer");
  NamedObject* inner = Make("inner");
  context.RegisterScript(outer, nullptr);
  context.PushScripts();
  EXPECT_TRUE(context.RunningScripts.Empty());
  context.RegisterScript(inner, nullptr);
  // A script may be registered without an owner.
  context.RegisterScript(nullptr, nullptr);
  EXPECT_EQ(Owners(), (std::vector<std::string>{"inner", "-"}));
  context.PopScripts();
  EXPECT_EQ(Owners(), std::vector<std::string>{"outer"}) << "the outer list is intact";
  context.PopScripts();
  EXPECT_TRUE(context.RunningScripts.Empty()) << "popping without a saved list leaves it empty";
}

TEST_F(ScriptListTest, AnOwnerLeavesTheSavedListsToo) {
  NamedObject* gone = Make("gone");
  NamedObject* kept = Make("kept");
  context.RegisterScript(gone, nullptr);
  context.RegisterScript(kept, nullptr);
  context.PushScripts();
  // The same owner now has a script in the saved list and one in the current list. Freeing it must
  // remove both, or the list restored by PopScripts would hold a script with a dangling owner.
  context.RegisterScript(gone, nullptr);
  gone->Remove();
  TreeNode::Free(gone);
  EXPECT_TRUE(context.RunningScripts.Empty());
  context.PopScripts();
  EXPECT_EQ(Owners(), std::vector<std::string>{"kept"});
}

TEST_F(ScriptListTest, ClearingFreesEveryList) {
  context.RegisterScript(Make("a"), nullptr);
  context.PushScripts();
  context.RegisterScript(Make("b"), nullptr);
  context.ClearAllScripts();
  EXPECT_TRUE(context.RunningScripts.Empty());
  // Popping would bring back the list holding a if clearing had emptied only the current one.
  context.PopScripts();
  EXPECT_TRUE(context.RunningScripts.Empty());
}

}  // namespace
