#include "engine/script/types/found_again.h"

#include <gtest/gtest.h>

#include "engine/script/objects/named_object.h"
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

}  // namespace
