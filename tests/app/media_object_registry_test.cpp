/*
 * Checks that the registry numbers a new record one above the highest it still holds, so a number
 * freed at the end comes back and one freed in the middle does not.
 */
#include "engine/app/media_object_registry.h"

#include <gtest/gtest.h>

#include "engine/script/objects/named_object.h"

namespace {

TEST(MediaObjectRegistry, NumbersFollowTheLastRecord) {
  NamedObject* objects[] = {new NamedObject(0, "a"), new NamedObject(0, "b"), new NamedObject(0, "c")};
  NamedObject& a = *objects[0];
  NamedObject& b = *objects[1];
  NamedObject& c = *objects[2];
  MediaObjectRegistry registry;
  EXPECT_EQ(registry.Register(&a), 0);
  EXPECT_EQ(registry.Register(&b), 1);
  EXPECT_EQ(registry.Register(&c), 2);
  registry.Remove(&c);
  EXPECT_EQ(registry.Find(2), nullptr);
  EXPECT_EQ(registry.Register(&c), 2) << "the last number comes back";
  registry.Remove(&b);
  // c still holds 2, so b moves on to 3 and the gap at 1 stays empty.
  EXPECT_EQ(registry.Register(&b), 3);
  EXPECT_EQ(registry.Find(1), nullptr);
  EXPECT_EQ(registry.Find(3), &b);
  EXPECT_EQ(registry.Find(0), &a);
  EXPECT_EQ(registry.Find(99), nullptr);
  for (NamedObject* object : objects) TreeNode::Free(object);
}

}  // namespace
