// The script side of window objects: WinStyle's members and bits, the two
// window classes with their fields, and objects made by class.
#include "engine/platform/window_classes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/platform/platform_context.h"
#include "engine/platform/win_os_object.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/type_set.h"
#include "tests/support/kernel_types.h"

namespace {

using namespace testing_support;

// The cases run InitializeWindowClasses against a fresh script context and kernel type table, then
// inspect what it registered. One reads the style set and the fields of the base class, the other
// creates an object of each class and checks its dynamic type or tag. Registration must come first
// in each case, because the fixture itself only prepares the table.
class WindowClassesTest : public ::testing::Test {
 protected:
  // The body runs once context and kernel are built, so the GeoDimension type is in place before a
  // case registers the window classes.
  WindowClassesTest() { KernelTypes::Put(kKernelGeoDimension, new ObjType(kValueFloat, "GeoDimension")); }
  PlatformContext context;
  KernelTypes kernel;
};

TEST_F(WindowClassesTest, RegistersTheStyleSetAndBothClassesOnce) {
  InitializeWindowClasses();
  auto* styleSet = static_cast<TypeSet*>(KernelType(kKernelWinStyle));
  ASSERT_NE(styleSet, nullptr);
  std::map<std::string, int> bits;
  std::string first;
  // The map merges equal names, so its size counts distinct members. The first name is kept apart
  // because the map sorts and loses the set's own order.
  for (NameSetValue* m = styleSet->FirstMember(); m; m = styleSet->NextMember(m)) {
    if (first.empty()) first = m->Name();
    bits[m->Name()] = m->bit;
  }
  EXPECT_EQ(bits.size(), 22u);
  EXPECT_EQ(first, "EnableEsc");
  // These are bit numbers, not masks. Indexing would insert 0 for an unknown name, which is why
  // the size is checked before.
  EXPECT_EQ(bits["EnableEsc"], 25);
  EXPECT_EQ(bits["HasCaption"], 9);
  EXPECT_EQ(bits["SaveUnder"], 12);
  EXPECT_EQ(bits["View3DOnly"], 23);
  EXPECT_EQ(bits["WYMWindow"], 22);

  ObjType* winObject = KernelType(kKernelWinObject);
  ASSERT_NE(winObject, nullptr);
  for (const char* field : {"width", "height", "style"}) EXPECT_NE(winObject->SearchMember(field), nullptr) << field;

  // A second call must leave the same ObjType in the slot, since pointers to the first one may
  // already be in use.
  InitializeWindowClasses();
  EXPECT_EQ(KernelType(kKernelWinObject), winObject);
}

TEST_F(WindowClassesTest, ScriptsCreatingEitherClassGetTheMatchingObject) {
  InitializeWindowClasses();
  NamedObject* plain = CreateObject(KernelType(kKernelWinObject), "plain", nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->ObjTag(), 0x9001u);
  // The base class is reached through its kernel slot, the derived one by name through the script
  // context.
  ObjType* osClass = g_scriptContext->GetObjectClass("WinOSObject");
  ASSERT_NE(osClass, nullptr);
  EXPECT_EQ(osClass->superClass, KernelType(kKernelWinObject));
  NamedObject* os = CreateObject(osClass, "os", nullptr);
  ASSERT_NE(dynamic_cast<WinOSObject*>(os), nullptr);
  EXPECT_STREQ(os->Name(), "os");
  // The case made both objects itself and frees them itself.
  TreeNode::Free(plain);
  TreeNode::Free(os);
}

}  // namespace
