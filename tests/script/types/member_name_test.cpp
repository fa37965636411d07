/*
 * Checks how a ValueMemberName that stores shared data takes part in the data's list of referrers.
 * Storing registers the name, while storing something else or freeing the name takes it off again,
 * and the pool drops an item once its last referrer leaves. Freeing the data first must in turn
 * clear the pointer the name holds.
 */
#include "engine/script/types/member_name.h"

#include <gtest/gtest.h>

#include "engine/core/memory.h"
#include "engine/script/objects/data_pool.h"
#include "tests/support/kernel_types.h"

namespace {

using namespace testing_support;

class ValueMemberNameTest : public ::testing::Test {
 protected:
  // The pool goes first: its users here never leave it on their own.
  void TearDown() override {
    pool->Remove();
    TreeNode::Free(pool);
    TreeNode::Free(root);
  }

  // Wraps the pointer in a value tagged with the shared type; building it does not register a
  // referrer.
  TaggedValue SharedVal(DataShared* shared) {
    TaggedValue value(sharedType, ZeroValue());
    value.value.p = shared;
    return value;
  }

  ScriptContext context;
  KernelTypes kernel;
  ObjType* sharedType = DataSharedType();
  NamedObject* root = new NamedObject(0, "root");
  DataPool* pool = new DataPool("$AppData", root);
  NamedObject* user = new NamedObject(0, "user", static_cast<NamedNode*>(root));
};

TEST_F(ValueMemberNameTest, HoldingSharedDataMakesTheNameAUser) {
  DataShared* shared = pool->RegisterData("photo", NewString("pixels"), nullptr, user);
  auto* local = new ValueMemberName("local", root, sharedType);
  TaggedValue value = SharedVal(shared);
  local->SetValue(nullptr, value, root);
  EXPECT_TRUE(shared->referrers.Contains(local));
  value = SharedVal(shared);
  local->SetValue(value);
  // The two are user, registered by RegisterData, and local.
  EXPECT_EQ(shared->referrers.Size(), 2u) << "the same data given again keeps one registration";

  pool->UnregisterData(shared, user);
  EXPECT_EQ(pool->NumberOfItems(), 1u) << "the name still uses it";
  // Any value that is not the shared data ends the name's use; user has already left, so the pool
  // becomes empty.
  TaggedValue number = IntVal(1);
  local->SetValue(nullptr, number, root);
  EXPECT_TRUE(pool->Empty()) << "freed with its last user";
}

TEST_F(ValueMemberNameTest, AFreedNameLeavesItsSharedData) {
  DataShared* shared = pool->RegisterData("photo", NewString("pixels"), nullptr, user);
  auto* local = new ValueMemberName("local", root, sharedType);
  TaggedValue value = SharedVal(shared);
  local->SetValue(nullptr, value, root);
  local->Remove();
  TreeNode::Free(local);
  EXPECT_EQ(shared->referrers.Size(), 1u);
  EXPECT_TRUE(shared->referrers.Contains(user));
}

TEST_F(ValueMemberNameTest, SharedDataFreedUnderTheNameIsForgotten) {
  DataShared* shared = pool->RegisterData("photo", NewString("pixels"), nullptr, user);
  auto* local = new ValueMemberName("local", root, sharedType);
  TaggedValue value = SharedVal(shared);
  local->SetValue(nullptr, value, root);
  // Frees the data directly while both referrers are still registered, instead of letting them
  // leave.
  shared->Remove();
  TreeNode::Free(shared);
  EXPECT_EQ(local->stored.value.p, nullptr);
  // The tag survives, so the name keeps its type with a null value.
  EXPECT_EQ(local->stored.tag, static_cast<TypeTag*>(sharedType));
}

}  // namespace
