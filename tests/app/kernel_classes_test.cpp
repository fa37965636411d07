#include "engine/app/kernel_classes.h"

#include <gtest/gtest.h>

#include "engine/app/app_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

TEST(KernelClasses, TheKernelValueTypesComeFirstAndOnce) {
  AppContext context;
  InitializeWYMKernelClasses();
  ObjType* any = KernelType(kKernelAny);
  ASSERT_NE(any, nullptr);
  EXPECT_STREQ(any->Name(), "Any");
  EXPECT_STREQ(KernelType(kKernelInt)->Name(), "Int");
  EXPECT_EQ(context.GetObjectType(kValueVoid), KernelType(kKernelVoid));
  EXPECT_EQ(context.GetObjectClass("JoystickButton")->GetValueType(), ValueType(kValueSet));
  // The drawing layer's colour types are among them, in their slots.
  EXPECT_STREQ(KernelType(kKernelRGBA)->Name(), "RGBA");
  EXPECT_STREQ(KernelType(kKernelColor)->Name(), "Color");
  // So are the font types.
  EXPECT_STREQ(KernelType(kKernelFontSize)->Name(), "FontSize");
  EXPECT_STREQ(KernelType(kKernelFontWeight)->Name(), "FontWeight");
  EXPECT_NE(context.GetObjectClass("FontSpec"), KernelType(kKernelVoid));
  // The cursors, under their base class.
  ObjType* cursor = context.GetObjectClass("Cursor");
  ASSERT_NE(cursor, KernelType(kKernelVoid));
  for (const char* name : {"CursorStock", "CursorRes"}) {
    ObjType* type = context.GetObjectClass(name);
    ASSERT_NE(type, KernelType(kKernelVoid)) << name;
    EXPECT_TRUE(type->IsSubtypeOf(cursor)) << name;
  }
  InitializeWYMKernelClasses();
  EXPECT_EQ(KernelType(kKernelAny), any) << "registered once";
}

TEST(KernelClasses, NothingIsRegisteredWithoutAContext) {
  ASSERT_EQ(g_appContext, nullptr);
  InitializeWYMKernelClasses();
  EXPECT_EQ(KernelType(kKernelAny), nullptr);
}

}  // namespace
