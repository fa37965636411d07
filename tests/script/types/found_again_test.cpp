#include "engine/script/types/found_again.h"

#include <gtest/gtest.h>

#include "engine/core/named_node.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/obj_name.h"
#include "tests/support/type_classes.h"

namespace {

using namespace testing_support;

// A kept answer holds while the object it was found from keeps its class:
// a plain object is read by its class identifier, which a context made or
// gone anew may give another class.
TEST(FoundAgain, AKeptAnswerGoesWhenTheClassOfItsObjectChanges) {
  ScriptContext context;
  TypeClassKernel kernel;
  auto* object = new NamedObject(KernelType(kKernelObject)->ClassID(), "o", context.NameTable);
  FoundAgain<int> kept;
  kept.Keep(SearchStamp::Of(object), 1);
  ASSERT_NE(kept.At(SearchStamp::Of(object)), nullptr);
  object->SetClassID(KernelType(kKernelAnyObject)->ClassID());
  EXPECT_EQ(kept.At(SearchStamp::Of(object)), nullptr) << "another class identifier";

  kept.Keep(SearchStamp::Of(object), 2);
  {
    ScriptContext other;
    EXPECT_EQ(kept.At(SearchStamp::Of(object)), nullptr) << "a context made since";
  }
  {
    ScriptContext other;
    kept.Keep(SearchStamp::Of(object), 4);
  }
  EXPECT_EQ(kept.At(SearchStamp::Of(object)), nullptr) << "a context gone since";

  TreeNode::Free(object);
}

void MakeAndFree(NamedObject* parent, const char* name) {
  auto* object = new NamedObject(KernelType(kKernelObject)->ClassID(), name, parent);
  object->Remove();
  TreeNode::Free(object);
}

// Making and freeing an unnamed object (its dummy identifier given out and
// taken back) or letting a member's kept name go leaves an answer whose
// start and nodes all have entries: a loop that makes and deletes unnamed
// objects keeps the searches of its other names. An answer that started
// from or found a node without an entry goes, as one does when an entry
// goes.
TEST(FoundAgain, NamesOutsideTheTablesTouchOnlyTheAnswersOfNodesWithoutEntries) {
  ScriptContext context;
  TypeClassKernel kernel;
  const unsigned long objectClass = KernelType(kKernelObject)->ClassID();
  auto* root = new NamedObject(objectClass, "root", context.NameTable);
  auto* named = new NamedObject(objectClass, "named", root);
  auto* unnamed = new NamedObject(objectClass, "", root);
  auto* member = new VariableName(UnlistedNode{}, KernelType(kKernelInt));
  member->KeepName(KeptNameText("m"));
  unnamed->AdoptKeptNameChild(member);
  ASSERT_GT(named->id, 0);
  ASSERT_LT(unnamed->id, 0);

  struct Change {
    const char* what;
    void (*make)(NamedObject* parent, NamedObject* unnamed);
  };
  const Change changes[] = {
      {"an unnamed object made and freed",
       [](NamedObject* parent, NamedObject*) { MakeAndFree(parent, ""); }},
      {"another member's kept name let go",
       [](NamedObject*, NamedObject* unnamed) {
         auto* kept = new VariableName(UnlistedNode{}, KernelType(kKernelInt));
         kept->KeepName(KeptNameText("k"));
         unnamed->AdoptKeptNameChild(kept);
         kept->Remove();
         TreeNode::Free(kept);
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    FoundAgain<NamedObject*> listed, fromUnnamed, foundUnnamed;
    FoundAgain<VariableName*> foundMember;
    listed.Keep(SearchStamp::Of(root), named);
    fromUnnamed.Keep(SearchStamp::Of(unnamed), root);
    foundUnnamed.Keep(SearchStamp::Of(root), unnamed);
    foundMember.Keep(SearchStamp::Of(unnamed), member);
    change.make(root, unnamed);
    EXPECT_NE(listed.At(SearchStamp::Of(root)), nullptr) << "start and answer have entries";
    EXPECT_EQ(fromUnnamed.At(SearchStamp::Of(unnamed)), nullptr) << "started from an unnamed object";
    EXPECT_EQ(foundUnnamed.At(SearchStamp::Of(root)), nullptr) << "found an unnamed object";
    EXPECT_EQ(foundMember.At(SearchStamp::Of(unnamed)), nullptr) << "found a member that keeps its name";
  }

  FoundAgain<NamedObject*> listed;
  listed.Keep(SearchStamp::Of(root), named);
  MakeAndFree(root, "gone");
  EXPECT_EQ(listed.At(SearchStamp::Of(root)), nullptr) << "an entry made and given up";

  TreeNode::Free(root);
}

}  // namespace
