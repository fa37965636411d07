/*
 * Checks what the script side sees of the drawable classes: the registered methods, fields, enums
 * and struct layout, and the objects that compiled scripts create from them. The registration
 * tests look members up through the script context and compare them with the C++ constants, sizes
 * and offsets they have to match. The later tests compile short scripts through the host, fetch
 * the objects by name and ask them for sizes or hits. The lookups depend on the fixture's host
 * having set up the context first.
 */
#include "engine/platform/drawable_class.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/platform/blank.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/type_enum.h"
#include "tests/platform/drawable_script_fixture.h"

namespace {

using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Compared element by element with the registered methods, so a method that is added, removed or
// moved has to be changed here at the same position.
const char* const kMethodOrder[] = {
    "Update",
    "Hidden",
    "Hide",
    "ConfigureChildren",
    "Reset",
    "Show",
    "DisableErase",
    "EnableErase",
    "Replace",
    "ReplaceChild",
    "Move",
    "MoveTo",
    "MoveR",
    "Center",
    "Resize",
    "ResizeR",
    "SetCenter",
    "Rotate",
    "Shear",
    "Scale",
    "Transform",
    "Rotating",
    "Rotating2",
    "MoveOnPath",
    "Moving",
    "Moving2",
    "Scaling",
    "Scaling2",
    "GetBoundRect",
    "Width",
    "Height",
    "RawSize",
    "X",
    "AbsX",
    "ViewX",
    "Y",
    "AbsY",
    "ViewY",
    "Raise",
    "RaiseOne",
    "Lower",
    "LowerOne",
    "PlaceInFront",
    "GetViewHolder",
    "ChangeCursor",
    "ChangeToCursor",
    "ChangeCursorRes",
    "ShowCursor",
    "ChangeCursorObject",
    "GrabKeyboard",
    "ReleaseKeyboard",
    "GrabMouse",
    "ReleaseMouse",
    "Print",
    "WhatIsThis",
    "ObjectPath",
    "Submit",
    "HTTPCommand",
    "HitAt",
    "HitChild",
    "HitWith",
    "HitIn",
    "CollisionTest",
    "CollisionGroupTest",
    "SetColor",
    "SetRGBAIntensity",
    "SetTransparency",
    "GetText",
    "LoadHyperLink",
    "SetFrameMap",
    "SetFrame",
    "Disable",
    "Enable",
    "GetRegString",
    "SetRegString",
    "EditMemo",
};

// Null when the name is missing or is not a field; the callers dereference the result at once, so
// they must pass names that exist.
ObjFrozenName* Field(ObjType* cls, const char* name) { return dynamic_cast<ObjFrozenName*>(cls->SearchMember(name)); }

// IsType() has to be asked before the static_cast, which is valid only for names that are types.
// Missing names, plain fields and other kinds of type all give null.
ObjFrozenClass* Method(ObjType* cls, const char* name) {
  ObjName* found = cls->SearchMember(name);
  return found && found->IsType() ? dynamic_cast<ObjFrozenClass*>(static_cast<ObjType*>(found)) : nullptr;
}

// Returns 0xFFFF when the enum or the enumerator is missing, so a lost name shows up as a failed
// comparison. With no enum the loop starts at null and found is not dereferenced.
unsigned short EnumCode(const char* type, const char* name) {
  auto* found = dynamic_cast<TypeEnum*>(g_scriptContext->GetObjectClass(type));
  for (NameEnumValue* e = found ? found->FirstEnumerator() : nullptr; e; e = found->NextEnumerator(e))
    if (std::strcmp(e->Name(), name) == 0) return e->code;
  return 0xFFFF;
}

class DrawableClassTest : public ::testing::Test {
 protected:
  ObjType* Drawable() { return KernelType(kKernelDrawable); }
  DrawableScriptHost host;
};

TEST_F(DrawableClassTest, RegistersTheSeventySixMethodsInOrderWithTheirParameterLists) {
  ASSERT_NE(Drawable(), nullptr);
  EXPECT_EQ(g_scriptContext->GetObjectClass("Drawable"), Drawable());
  std::vector<std::string> names;
  // Fields are children of the class too; the cast drops them and keeps the methods in child
  // order.
  for (TreeNode* node : ChildrenOf(Drawable()))
    if (auto* method = dynamic_cast<ObjFrozenClass*>(NamedObjectOf(node))) names.push_back(method->Name());
  EXPECT_THAT(names, ElementsAreArray(kMethodOrder));
  // Six methods declare no parameter list at all; "Hidden" an empty one.
  for (const char* bare : {"Update", "DisableErase", "EnableErase", "GrabKeyboard", "GrabMouse", "ReleaseMouse"})
    EXPECT_EQ(Method(Drawable(), bare)->FirstIO(), nullptr) << bare;
  // An empty parameter list still yields a first node, unlike the null of a method declared
  // without a list.
  ASSERT_NE(Method(Drawable(), "Hidden")->FirstIO(), nullptr);
  // A method's SuperClass() need not be the class that declares it: Rotating gives Drawable,
  // CollisionTest gives HitStruct.
  EXPECT_EQ(Method(Drawable(), "Rotating")->SuperClass(), Drawable());
  EXPECT_EQ(Method(Drawable(), "CollisionTest")->SuperClass(), g_scriptContext->GetObjectClass("HitStruct"));
}

TEST_F(DrawableClassTest, FieldsBindTheMembersAndFourCarryTheMark) {
  auto* sample = new NamedDrawingObject(Drawable()->ClassID(), nullptr);
  // The values are set on the C++ members and read back by script name, which proves that each
  // name is bound to the right member. The float arrives in value.f, the flags in value.u.
  sample->x = 3.5f;
  sample->draw_style = kDrawStyleNoErase;
  TaggedValue value;
  ASSERT_TRUE(sample->GetAttributeValue("x", value));
  EXPECT_FLOAT_EQ(value.value.f, 3.5f);
  ASSERT_TRUE(sample->GetAttributeValue("draw_style", value));
  EXPECT_EQ(value.value.u, kDrawStyleNoErase);
  TreeNode::Free(sample);
  EXPECT_FLOAT_EQ(Field(Drawable(), "y")->defaultValue.f, 100000.0f);
  for (const char* marked : {"user_cursor", "sensor", "target", "group"})
    EXPECT_EQ(Field(Drawable(), marked)->options & 1, 1u) << marked;
  for (const char* plain : {"x", "y", "draw_style", "link"}) EXPECT_EQ(Field(Drawable(), plain)->options & 1, 0u);
  EXPECT_EQ(Field(Drawable(), "sensor")->type, g_scriptContext->GetObjectClass("Sensor"));
}

TEST_F(DrawableClassTest, DeclaresTheEnumsAndTheHitStructLayout) {
  EXPECT_EQ(EnumCode("BounceStyle", "Stick"), kBounceStick);
  EXPECT_EQ(EnumCode("BounceStyle", "Slide"), kBounceSlide);
  EXPECT_EQ(EnumCode("PrintOption", "FitToPaper"), kPrintFitToPaper);
  EXPECT_EQ(EnumCode("HTTPMethod", "POST"), kHttpPost);
  ObjType* hit = g_scriptContext->GetObjectClass("HitStruct");
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->StaticSize(), sizeof(HitStruct));
  std::vector<std::pair<std::string, unsigned>> elements;
  // Scripts and C++ share this memory, so names, order and offsets all have to agree with the C++
  // struct.
  for (ObjTupleEleName* e = hit->FirstElement(); e; e = hit->NextElement(e))
    elements.emplace_back(e->Name(), e->offset);
  EXPECT_THAT(elements, ElementsAre(std::pair<std::string, unsigned>{"new_pos", offsetof(HitStruct, new_pos)},
                                    std::pair<std::string, unsigned>{"new_dir", offsetof(HitStruct, new_dir)},
                                    std::pair<std::string, unsigned>{"hit", offsetof(HitStruct, hit)}));
  // A second registration changes nothing.
  InitializeDrawableClasses();
  EXPECT_EQ(g_scriptContext->GetObjectClass("Drawable"), Drawable());
}

TEST_F(DrawableClassTest, SizableClassesMakeTheirObjectsWithWidthAndHeight) {
  ASSERT_EQ(host.Compile("object s: Sizable { width = 120010; height = 50; }"
                         " object b: Blank { width = 2; height = 1; } object e: Eraser {}"),
            0);
  EXPECT_EQ(KernelType(kKernelSizable), g_scriptContext->GetObjectClass("Sizable"));
  auto* s = dynamic_cast<Sizable*>(host.Drawable("s"));
  ASSERT_NE(s, nullptr);
  // The unit must be set before DefaSize() uses it. At 0.01 per unit the width 120010 comes out as
  // 0.1, which is ten units, while the height 50 is returned unchanged.
  host.Context().displayMetrics.unit = 0.01f;
  const WH size = s->DefaSize();
  EXPECT_FLOAT_EQ(size.w, 0.1f);
  EXPECT_FLOAT_EQ(size.h, 50);
  EXPECT_NE(dynamic_cast<Blank*>(host.Drawable("b")), nullptr);
  EXPECT_NE(dynamic_cast<Eraser*>(host.Drawable("e")), nullptr);
  EXPECT_FLOAT_EQ(Field(g_scriptContext->GetObjectClass("Sizable"), "width")->defaultValue.f, -1.0f);
}

TEST_F(DrawableClassTest, ABlankWithoutClipTakesHitsInsideItsBoxOnly) {
  ASSERT_EQ(host.Compile("object b: Blank { x = 0; y = 0; width = 2; height = 1; }"), 0);
  NamedDrawingObject* b = host.Drawable("b");
  unsigned long code = 0;
  NamedDrawingObject* child = nullptr;
  EXPECT_FLOAT_EQ(b->CheckHitState(1, 0.5f, code, child, nullptr, false), 0);
  EXPECT_EQ(code, kHitCodeHit);
  // code still holds the hit from the call before, so the zero checked next shows that a miss
  // resets it.
  EXPECT_FLOAT_EQ(b->CheckHitState(3, 0.5f, code, child, nullptr, false), kHitMissDistance);
  EXPECT_EQ(code, 0u);
}

// The clip is a real outline: a triangle over half the box.
TEST_F(DrawableClassTest, ABlankWithAClipOutlineTakesHitsInsideTheOutlineOnly) {
  ASSERT_EQ(host.Compile("object b: Blank { x = 0; y = 0; width = 2; height = 2; }"), 0);
  auto* b = dynamic_cast<Blank*>(host.Drawable("b"));
  ASSERT_NE(b, nullptr);
  auto* triangle = new OutlineCurveLine(nullptr, b);
  // The first point is repeated to close the outline. Its slanted side is the line x + y = 2: the
  // point (0.5, 0.5) adds up to 1 and lies inside, while (1.8, 1.8) adds up to 3.6 and misses
  // although it is within the 2 by 2 box.
  triangle->SetControlPoints(std::vector<XYZ>{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 0}});
  b->clip = triangle;
  // clip was assigned directly, so the reference to b is registered by hand.
  triangle->AddRefObject(b);
  unsigned long code = 0;
  NamedDrawingObject* child = nullptr;
  EXPECT_FLOAT_EQ(b->CheckHitState(0.5f, 0.5f, code, child, nullptr, false), 0);
  EXPECT_EQ(code, kHitCodeHit);
  EXPECT_FLOAT_EQ(b->CheckHitState(1.8f, 1.8f, code, child, nullptr, false), kHitMissDistance);
  EXPECT_EQ(code, 0u);
}

}  // namespace
