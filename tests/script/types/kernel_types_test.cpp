/*
 * Checks the built-in script types after registration: their slots, names, class codes and super
 * types, and the objects made from them. The fixture registers the types in a fresh context, and
 * the tests reach them by slot through KernelType or by name through the context. Several types
 * share one class code, so a code alone does not identify a type, and much of the checking is
 * about keeping such types apart. Objects made by the tests hang below one root node, which is
 * freed before the context goes.
 */
#include "engine/script/types/kernel_types.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/memory.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_value_type.h"
#include "engine/script/types/object_literal.h"
#include "engine/script/types/type_array.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/type_stream.h"

namespace {

class KernelTypesTest : public ::testing::Test {
 protected:
  // The members are constructed before this body runs, so the context already exists when the
  // types are registered.
  KernelTypesTest() { RegisterKernelValueTypes(); }
  // A destructor body runs before the members are destroyed, so the objects below root go while
  // the context and its types are still there.
  ~KernelTypesTest() override { TreeNode::Free(root); }

  // The context answers the Void type for a name it does not know. Turning that into null lets
  // ASSERT_NE catch a missing type; it also means that Void itself cannot be fetched this way.
  ObjType* Named(const char* name) {
    ObjType* type = context.GetObjectClass(name);
    return type == KernelType(kKernelVoid) ? nullptr : type;
  }
  // A dash stands for no super type, and a null type gives the same, so a failed lookup shows as a
  // mismatch rather than a crash.
  static std::string SuperName(ObjType* type) {
    return type && type->SuperClass() ? type->SuperClass()->Name() : std::string("-");
  }
  // The text is copied into the returned string before the local buffer is destroyed.
  static std::string Text(Object* object) {
    DynamicString out;
    object->ValueName(out, nullptr);
    return out.Text();
  }

  ScriptContext context;
  // The root has no parent, so nothing but the fixture's destructor frees it.
  NamedObject* root = new NamedObject(0, "root");
};

TEST_F(KernelTypesTest, EveryTypeHasItsSlotCodeAndSuperType) {
  // A marker for the table, not a real code: these classes get their identifier at registration,
  // so the test can check just its lower bound.
  constexpr ValueType kFresh = ~ValueType(0);
  const struct {
    int slot;
    const char* name;
    ValueType code;
    const char* super;
  } table[] = {
      {kKernelAny, "Any", kValueAny, "-"},
      {kKernelVoid, "Void", kValueVoid, "-"},
      {kKernelNumeric, "Numeric", kValueAny, "Any"},
      {kKernelIntegral, "Integral", kValueAny, "Any"},
      {kKernelChar, "Char", kValueChar, "Integral"},
      {kKernelByte, "Byte", kValueByte, "Integral"},
      {kKernelWord, "Word", kValueWord, "Integral"},
      {kKernelInt10, "Int10", kValueInt, "Integral"},
      {kKernelInt100, "Int100", kValueInt, "Integral"},
      {kKernelInt, "Int", kValueInt, "Integral"},
      {kKernelFloat01, "Float01", kValueFloat, "Numeric"},
      {kKernelFloat10, "Float10", kValueFloat, "Numeric"},
      {kKernelFloat100, "Float100", kValueFloat, "Numeric"},
      {kKernelFloat, "Float", kValueFloat, "Numeric"},
      {kKernelDouble, "Double", kValueDouble, "Numeric"},
      {kKernelFileName, "FileName", kValueString, "Any"},
      {kKernelFolderName, "FolderName", kValueString, "Any"},
      {kKernelImageFileName, "ImageFileName", kValueString, "Any"},
      {kKernelFontName, "FontName", kValueString, "Any"},
      {kKernelString, "String", kValueString, "Any"},
      {kKernelExpression, "Expression", kValueExpression, "Any"},
      {kKernelBlock, "Block", kValueBlock, "Any"},
      {kKernelFunction, "Function", kValueFunction, "Any"},
      {kKernelStatement, "Statement", kValueStatement, "Any"},
      {kKernelTuple, "tuple", kValueTuple, "-"},
      {kKernelSuper, "super", kValueSuper, "-"},
      {kKernelEnum, "enum", kValueEnum, "-"},
      {kKernelSet, "set", kValueSet, "-"},
      {kKernelStream, "stream", kValueStream, "-"},
      {kKernelArray, "array", kValueArray, "stream"},
      {kKernelIO, "io", kValueIO, "tuple"},
      {kKernelType, "Type", kValueTypeName, "Any"},
      {kKernelStatic, "Static", kValueStatic, "Any"},
      {kKernelRef, "Ref", kValueRef, "Any"},
      {kKernelBytes, "Bytes", kValueStream, "stream"},
      {kKernelChars, "Chars", kValueStream, "stream"},
      {kKernelIntegers, "Integers", kValueStream, "stream"},
      {kKernelShorts, "Shorts", kValueStream, "stream"},
      {kKernelFloats, "Floats", kValueStream, "stream"},
      {kKernelDoubles, "Doubles", kValueStream, "stream"},
      {kKernelStrings, "Strings", kValueStream, "stream"},
      {kKernelFloat3, "Float3", kValueArray, "stream"},
      {kKernelFloat4, "Float4", kValueArray, "stream"},
      {kKernelBool, "Bool", kValueEnum, "enum"},
      {kKernelAnyObject, "AnyObject", kFresh, "Any"},
      {kKernelObject, "Object", kFresh, "AnyObject"},
      {kKernelDictionary, "Dictionary", kFresh, "Object"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    ObjType* type = KernelType(row.slot);
    ASSERT_NE(type, nullptr);
    EXPECT_STREQ(type->Name(), row.name);
    // The slot and the name must lead to the same type object; a second type of equal name would
    // pass the name check above but fail here.
    EXPECT_EQ(context.GetObjectClass(row.name), type) << "found by name too";
    if (row.code == kFresh)
      EXPECT_GE(type->ClassID(), kFirstFreshClassId);
    else
      EXPECT_EQ(type->ClassID(), row.code);
    EXPECT_EQ(SuperName(type), row.super);
  }
  EXPECT_EQ(KernelType(kKernelStatic)->GetValueType(), ValueType(kValueStatic))
      << "slot 62 is the type of static names; the file filters take no slot";
}

TEST_F(KernelTypesTest, TypesWithoutASlotAreFoundByName) {
  const struct {
    const char* name;
    ValueType code;
    const char* super;
  } table[] = {
      {"$NULL", kValueNull, "Any"},         {"Environment", kValueEnvironment, "Any"},
      {"State", kValueEnum, "enum"},        {"Quality", kValueEnum, "enum"},
      {"ScalarUnit", kValueEnum, "enum"},   {"AnimationCode", kValueEnum, "enum"},
      {"JoystickButton", kValueSet, "set"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    // These types are reached by name alone, and Named turns an unknown one into null, which the
    // next line catches.
    ObjType* type = Named(row.name);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->ClassID(), row.code);
    EXPECT_EQ(SuperName(type), row.super);
  }
  ObjType* mapNode = Named("MapNode");
  ObjType* dataPool = Named("DataPool");
  ASSERT_TRUE(mapNode && dataPool);
  EXPECT_TRUE(mapNode->IsClass() && dataPool->IsClass());
  // MapNode is a class, so its identifier comes from the fresh range instead of being a fixed
  // value code.
  EXPECT_GE(mapNode->ClassID(), kFirstFreshClassId);
}

TEST_F(KernelTypesTest, EnumerationsAndTheSetHaveTheirMembersInOrder) {
  const struct {
    const char* type;
    uint16_t code;
    const char* text;
  } table[] = {
      {"Bool", 0, "False"},
      {"Bool", 1, "True"},
      {"State", 1, "On"},
      {"Quality", 3, "MediumHigh"},
      {"ScalarUnit", 4, "Centimeter"},
      {"AnimationCode", 9, "GotoKey"},
      {"AnimationCode", 11, "BackKey"},
      {"AnimationCode", 12, ""},
  };
  for (const auto& row : table) {
    DynamicString out;
    // ValueName reads the value through an untyped pointer, so the variable must have the 16 bits
    // of a stored enum. Code 12 lies just past BackKey, the last AnimationCode, and writes empty
    // text.
    uint16_t code = row.code;
    Named(row.type)->ValueName(out, &code, nullptr);
    EXPECT_EQ(std::string(out.Text()), row.text) << row.type << " " << row.code;
  }
  auto* buttons = static_cast<TypeSet*>(Named("JoystickButton"));
  // Eight buttons take one bit each, so the full mask is 0xFF.
  EXPECT_EQ(buttons->FullMask(), 0xFFu);
  DynamicString out;
  // 0x81 sets bits 0 and 7, which are the first and the eighth member.
  uint32_t mask = 0x81;
  buttons->ValueName(out, &mask, nullptr);
  EXPECT_STREQ(out.Text(), "(Button1,Button8)");
}

TEST_F(KernelTypesTest, StreamsAndArraysOfTheKernelTypes) {
  const struct {
    int slot;
    int element;
  } streams[] = {
      {kKernelBytes, kKernelByte},     {kKernelChars, kKernelChar},   {kKernelIntegers, kKernelInt},
      {kKernelShorts, kKernelWord},    {kKernelFloats, kKernelFloat}, {kKernelDoubles, kKernelDouble},
      {kKernelStrings, kKernelString},
  };
  for (const auto& row : streams) {
    ObjType* stream = KernelType(row.slot);
    EXPECT_TRUE(stream->IsStreamType());
    EXPECT_EQ(stream->ElementType(), KernelType(row.element)) << stream->Name();
    EXPECT_TRUE(stream->flags & kObjInternal) << "internal: not written, not listed";
  }
  // The general stream type holds elements of Any and, unlike the typed streams above, is not
  // internal.
  EXPECT_EQ(KernelType(kKernelStream)->ElementType(), KernelType(kKernelAny));
  EXPECT_FALSE(KernelType(kKernelStream)->flags & kObjInternal);
  EXPECT_EQ(KernelType(kKernelFloat3)->ArrayLength(), 3);
  EXPECT_EQ(KernelType(kKernelFloat4)->ArrayLength(), 4);
  EXPECT_EQ(KernelType(kKernelFloat4)->ElementType(), KernelType(kKernelFloat));
  // An array's size is its length times its element's size: four floats of 4 bytes make 16.
  EXPECT_EQ(KernelType(kKernelFloat4)->StaticSize(), 16u);
}

TEST_F(KernelTypesTest, RegisteringAgainChangesNothing) {
  ObjType* any = KernelType(kKernelAny);
  ObjType* integers = KernelType(kKernelIntegers);
  // The fixture has already registered the types once, so this is the second call. It must leave
  // the slots pointing at the same objects, since pointers to them may be held elsewhere.
  RegisterKernelValueTypes();
  EXPECT_EQ(KernelType(kKernelAny), any);
  EXPECT_EQ(KernelType(kKernelIntegers), integers);
  SearchResult found;
  // The slots alone would not reveal a duplicate, so the library is searched and the nodes named
  // "Int" are counted.
  context.GetClassLibrary()->SearchDown("Int", found);
  int count = 0;
  found.ForEach([&](NamedNode*) { ++count; });
  EXPECT_EQ(count, 1) << "no second type of the same name";
}

// The class table keeps the first type of a shared code ("Int10" for 10,
// "Float01" for 15, "FileName" for 25); what a literal answers is the type
// it was made as.
TEST_F(KernelTypesTest, LiteralsAnswerTheTypeTheyWereMadeAsNotTheFirstOfTheirCode) {
  // Looking up by code gives the first type registered with it: Int10, not Int, and FileName, not
  // String. A literal that found its class this way would answer the wrong type.
  EXPECT_EQ(context.GetObjectType(kValueInt), KernelType(kKernelInt10));
  EXPECT_EQ(context.GetObjectType(kValueString), KernelType(kKernelFileName));
  // The literals are children of root and are freed with it. The enum literal answers String,
  // although it was made with Bool.
  const struct {
    ObjectLiteral* literal;
    int slot;
  } table[] = {
      {new IntLiteral("i", root, 5), kKernelInt},
      {new FloatLiteral("f", root, 0.5f), kKernelFloat},
      {new StringLiteral("s", root, NewString("text")), kKernelString},
      {new EnumLiteral("e", root, KernelType(kKernelBool), 1), kKernelString},
      {new TupleLiteral("t", root), kKernelTuple},
      {new SuperLiteral("u", root), kKernelSuper},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.literal->Name());
    // The class, the face type and the class name must agree, so they are compared with the same
    // slot.
    EXPECT_EQ(row.literal->MyClass(), KernelType(row.slot));
    EXPECT_EQ(row.literal->GetFaceType(), KernelType(row.slot));
    EXPECT_STREQ(row.literal->MyClassName(), KernelType(row.slot)->Name());
  }
}

TEST_F(KernelTypesTest, APlainTextIsNeverWrittenAsAFileName) {
  // The texts below lie inside this folder, so they could be shortened; the test shows where that
  // happens and where it must not.
  context.workingPath = "/apps/demo";
  auto* text = new StringLiteral("s", root, NewString("/apps/demo/notes.txt"));
  EXPECT_EQ(Text(text), "\"/apps/demo/notes.txt\"");

  // The type asked for is FileName, but the object made is a String literal, so the path is
  // written in full, as for the plain text above.
  NamedObject* made = KernelType(kKernelFileName)->NewObject("f", root);
  TaggedValue path(KernelTag(kKernelString), ZeroValue());
  path.value.s = NewString("/apps/demo/notes.txt");
  ASSERT_TRUE(made->SetValue(path));
  EXPECT_EQ(Text(made), "\"/apps/demo/notes.txt\"") << "a file-name type makes a String literal";

  char* name = NewString("/apps/demo/notes.txt");
  DynamicString out;
  // A string value is passed as the address of its pointer. Writing it leaves the string with the
  // test, which frees it below.
  KernelType(kKernelFileName)->ValueName(out, &name, nullptr);
  EXPECT_STREQ(out.Text(), "\"notes.txt\"") << "a FileName value is written relative to the application";
  MemFree(name);
}

TEST_F(KernelTypesTest, MapNodeAndDataPoolAreMadeByTheirClasses) {
  // CreateObject picks the native class from the type, which is why the result can be cast to
  // MapNode further down.
  NamedObject* node = context.CreateObject(Named("MapNode"), "key", root);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->ObjTag2(), 14u);
  EXPECT_EQ(node->MyClass(), Named("MapNode"));
  TaggedValue text(KernelTag(kKernelString), ZeroValue());
  text.value.s = NewString("mapped");
  ASSERT_TRUE(node->SetAttributeValue("map_string", text));
  // The attribute is backed by the node's own value member, so setting it by name shows there and
  // reading it by name gives the same text.
  EXPECT_STREQ(static_cast<MapNode*>(node)->value, "mapped");
  TaggedValue read;
  ASSERT_TRUE(node->GetAttributeValue("map_string", read));
  EXPECT_STREQ(read.value.s, "mapped");
  // The value read out is released by the test.
  read.Clearance();
  // MapNode lists route_spec among its hidden members, although its super class Object has a
  // member of that name.
  EXPECT_TRUE(Named("MapNode")->hiddenMembers && Named("MapNode")->hiddenMembers->MyChild("route_spec"));

  NamedObject* pool = context.CreateObject(Named("DataPool"), "pool", root);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->ObjTag2(), 16u);
  EXPECT_EQ(pool->MyClass(), Named("DataPool"));
}

// "Object" is registered before the native classes that derive from it.
TEST_F(KernelTypesTest, TheKernelObjectClassesAreTheRootOfTheNativeClasses) {
  // The chain matters for member lookup: MapDictionary and DataPool reach Object through
  // Dictionary, MapNode directly.
  EXPECT_EQ(SuperName(Named("MapDictionary")), "Dictionary");
  EXPECT_EQ(SuperName(Named("MapNode")), "Object");
  EXPECT_EQ(SuperName(Named("DataPool")), "Dictionary");
  ObjType* object = KernelType(kKernelObject);
  ASSERT_NE(object->SearchMember("route_spec"), nullptr);
  ASSERT_NE(object->SearchMember("Rename"), nullptr);
  ObjType* dictionary = KernelType(kKernelDictionary);
  // Dictionary hides the route_spec of its super class Object and has an item_type member that can
  // be found.
  EXPECT_TRUE(dictionary->hiddenMembers && dictionary->hiddenMembers->MyChild("route_spec"));
  EXPECT_NE(dictionary->SearchMember("item_type"), nullptr);

  NamedObject* plain = context.CreateObject(object, "plain", root);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->MyClass(), object);
  NamedObject* map = context.CreateObject(Named("MapDictionary"), "map", root);
  ASSERT_NE(map, nullptr);
  // DataPool objects carry the same tag, so the tag tells the kind of object but not its class;
  // MyClass does that.
  EXPECT_EQ(map->ObjTag2(), 16u) << "a dictionary";
  EXPECT_EQ(map->MyClass(), Named("MapDictionary"));
}

}  // namespace
