/*
 * Exercises the bookkeeping of shared resources: a manager holds each one by name, and the
 * resource's referrers list grows with each request and shrinks with each release. Dropping the
 * last user does not delete anything; that takes a separate DelResource. Other tests create the
 * same classes by name, as scripts do, and map a script type to the folder of its files.
 */
#include "engine/app/resource_manager.h"

#include <gtest/gtest.h>

#include "engine/app/app_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

namespace {

class ResourceManagerTest : public ::testing::Test {
 protected:
  int Users(NamedObject* resource) { return int(resource->referrers.Size()); }

  AppContext context;
  // Bound through the context, so context has to stay declared above it: members are initialised
  // in order of declaration.
  VResourceManager& manager = *context.resourceManager;
  // Parentless objects are freed with the context.
  Dictionary& user = *new Dictionary("user", nullptr);
  Dictionary& other = *new Dictionary("other", nullptr);
};

TEST_F(ResourceManagerTest, UsersAreCountedPerRequestAndReleasedOneAtATime) {
  auto* history = new VResource("history", nullptr);
  // A request for an unknown name gives null and does not create the resource.
  EXPECT_EQ(manager.RequestResource("history", &user), nullptr);
  EXPECT_EQ(manager.AddNewResource(history, &user), 1);
  EXPECT_EQ(Users(history), 1);
  EXPECT_EQ(manager.AddNewResource(history, &other), 1);
  EXPECT_EQ(Users(history), 1) << "a resource already held takes no user";
  // The same user may hold a resource several times. The count goes 1, 2, 3 here, and each request
  // needs a release of its own.
  EXPECT_EQ(manager.RequestResource("history", &user), history);
  EXPECT_EQ(manager.RequestResource("history", &user), history);
  EXPECT_EQ(Users(history), 3);
  EXPECT_EQ(manager.ReleaseResource("history", &user), 1);
  EXPECT_EQ(Users(history), 2);
  // The results differ: 1 when a user was taken off, 0 when the resource is known but no user was
  // given, -1 when no resource matches.
  EXPECT_EQ(manager.ReleaseResource("history", nullptr), 0);
  EXPECT_EQ(Users(history), 2);
  EXPECT_EQ(manager.ReleaseResource("", &user), -1);
  EXPECT_EQ(manager.ReleaseResource("none", &user), -1);
  EXPECT_EQ(manager.ReleaseResource(static_cast<VResource*>(nullptr), &user), -1);
  // Release by pointer works on the same list as release by name: 2 users, then 1, then 0.
  EXPECT_EQ(manager.ReleaseResource(history, &user), 1);
  EXPECT_EQ(manager.ReleaseResource(history, &user), 1);
  EXPECT_EQ(Users(history), 0);
  EXPECT_TRUE(manager.IfContainResource(history)) << "a resource without users stays";
  EXPECT_STREQ(history->GetResourceType(), "history");
  EXPECT_EQ(manager.DelResource("history"), 1);
  EXPECT_EQ(manager.DelResource("history"), 0);
  EXPECT_EQ(manager.DelResource(static_cast<VResource*>(nullptr)), 0);
}

TEST_F(ResourceManagerTest, OnlyTheDictionarysOwnChildIsContained) {
  auto* held = new VResource("recent", nullptr);
  manager.AddNewResource(held, nullptr);
  // It has the same name as the held one, so a lookup by name alone would take it for contained.
  // The check must compare the object itself.
  VResource& stranger = *new VResource("recent", nullptr);
  EXPECT_TRUE(manager.IfContainResource(held));
  EXPECT_FALSE(manager.IfContainResource(&stranger));
  EXPECT_FALSE(manager.IfContainResource(nullptr));
  EXPECT_TRUE(stranger.flags & kObjControlNode) << "a resource without a parent is a control node";
  context.ReleaseResource(held, nullptr);
}

TEST_F(ResourceManagerTest, ScriptsMakeResourcesAndManagersByClassName) {
  ObjType* resource = context.GetObjectClass("VResource");
  ObjType* managerClass = context.GetObjectClass("ResourceManager");
  ASSERT_NE(resource, KernelType(kKernelVoid));
  ASSERT_NE(managerClass, KernelType(kKernelVoid));
  EXPECT_EQ(resource->SuperClass(), KernelType(kKernelObject));
  NamedObject* made = context.CreateObject(managerClass, "resources", &user);
  auto* madeManager = dynamic_cast<VResourceManager*>(made);
  ASSERT_NE(madeManager, nullptr);
  // The manager made by name is the parent of its dictionary, and scripts reach that same
  // dictionary as the attribute resource_dic.
  EXPECT_EQ(madeManager->resourceDic->parent, madeManager);
  TaggedValue value;
  ASSERT_TRUE(made->GetAttributeValue("resource_dic", value));
  EXPECT_EQ(value.value.p, madeManager->resourceDic);
  EXPECT_NE(dynamic_cast<VResource*>(context.CreateObject(resource, "shared", &user)), nullptr);
}

TEST(ResourceDirs, FilesOfAScriptTypeHaveTheirFolder) {
  AppContext context;
  const struct {
    const char* type;
    const char* folder;
  } cases[] = {{"Sound", "sound"},       {"Movie", "movie"},   {"HyperText", "hypertext"},
               {"ImageStruct", "image"}, {"XYMatrix", "data"}, {"XYZMatrix", "data"}};
  for (const auto& c : cases) {
    EXPECT_STREQ(GetResourceDir(new ObjClass(c.type, KernelType(kKernelObject))), c.folder) << c.type;
  }
  // Type names are matched with their case: Sound has a folder, sound has none.
  EXPECT_EQ(GetResourceDir(new ObjClass("sound", KernelType(kKernelObject))), nullptr);
  auto* geometry = new ObjClass("IndexedGeometry", KernelType(kKernelObject));
  // The base class counts too: a Mesh whose superclass is IndexedGeometry gets data. The plain
  // kernel object and a null type end in null.
  EXPECT_STREQ(GetResourceDir(new ObjClass("Mesh", geometry)), "data");
  EXPECT_EQ(GetResourceDir(KernelType(kKernelObject)), nullptr);
  EXPECT_EQ(GetResourceDir(nullptr), nullptr);
}

}  // namespace
