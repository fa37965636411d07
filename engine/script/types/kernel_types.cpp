/*
 * Fills the context's table of built-in types at start-up, from the root type "Any" to the object
 * classes. The tables of rows name parents and elements by slot number, and each slot is looked up
 * at the moment its row is handled, so a type must come after the ones it is built from. The
 * geometry types are made in the middle, once numbers, streams and float arrays exist. Module
 * classes and animation types come last because they build on the rest.
 */
#include "engine/script/types/kernel_types.h"

#include <initializer_list>

#include "engine/script/objects/data_pool.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/objects/object_class.h"
#include "engine/script/objects/route.h"
#include "engine/script/module_registry.h"
#include "engine/script/script_context.h"
#include "engine/script/types/evolvement.h"
#include "engine/script/types/geometry_value_types.h"
#include "engine/script/types/kernel_value_type.h"
#include "engine/script/types/type_array.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_io.h"
#include "engine/script/types/type_numeric.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/type_stream.h"
#include "engine/script/types/type_super.h"
#include "engine/script/types/type_tuple.h"
#include "engine/script/types/type_key_sym.h"
#include "engine/script/types/type_type_name.h"

namespace {

// A row may name a parent made by an earlier row of the same table. A parent slot that is still
// empty would pass null as the parent.
struct TypeRow {
  const char* name;
  ValueType code;
  int superSlot;
  int slot;
};

void RegisterValueTypes(std::initializer_list<TypeRow> rows) {
  for (const TypeRow& row : rows) PutKernelType(row.slot, new KernelValueType(row.code, row.name, KernelType(row.superSlot)));
}

// Types that only mark the code of their values.
void RegisterCodeTypes(std::initializer_list<TypeRow> rows) {
  for (const TypeRow& row : rows) PutKernelType(row.slot, new ObjType(row.code, row.name, KernelType(row.superSlot)));
}

struct ElementRow {
  const char* name;
  int elementSlot;
  int slot;
};

void RegisterStreams(std::initializer_list<ElementRow> rows) {
  for (const ElementRow& row : rows) {
    auto* stream = PutKernelType(row.slot, new TypeStream(row.name, KernelType(row.elementSlot)));
    // Marks these ready-made streams as internal; the generic TypeStream is made elsewhere and
    // does not get the flag here.
    stream->flags |= kObjInternal;
  }
}

// Members named in order get the codes (or bits) 0, 1, 2 ...
template <typename T>
T* WithMembers(T* type, std::initializer_list<const char*> names) {
  // The position in the list is the value, so a name put in the middle renumbers all that follow.
  // New names belong at the end.
  unsigned short next = 0;
  for (const char* name : names) type->AddName(name, next++);
  return type;
}

void RegisterRootAndValueTypes() {
  // Comes first because nearly all types below hang from it, directly or through Numeric and
  // Integral.
  ObjType* any = PutKernelType(kKernelAny, new ObjType(kValueAny, "Any"));
  PutKernelType(kKernelVoid, new ObjType(kValueVoid, "Void"));
  // Numeric and Integral have no value code of their own and carry kValueAny; they serve as
  // parents for the number types.
  PutKernelType(kKernelNumeric, new TypeNumeric(kValueAny, "Numeric", any));
  PutKernelType(kKernelIntegral, new TypeIntegral(kValueAny, "Integral", any));
  RegisterValueTypes({
      {"Char", kValueChar, kKernelIntegral, kKernelChar},
      {"Byte", kValueByte, kKernelIntegral, kKernelByte},
      {"Word", kValueWord, kKernelIntegral, kKernelWord},
  });
  // Kept in no slot, so it cannot be reached through KernelType.
  new ObjType(kValueNull, "$NULL", any);
  // Several names share one value code: Int10, Int100 and Int all hold kValueInt. The code alone
  // cannot tell them apart; the type must be looked at.
  RegisterValueTypes({
      {"Int10", kValueInt, kKernelIntegral, kKernelInt10},
      {"Int100", kValueInt, kKernelIntegral, kKernelInt100},
      {"Int", kValueInt, kKernelIntegral, kKernelInt},
      {"Float01", kValueFloat, kKernelNumeric, kKernelFloat01},
      {"Float10", kValueFloat, kKernelNumeric, kKernelFloat10},
      {"Float100", kValueFloat, kKernelNumeric, kKernelFloat100},
      {"Float", kValueFloat, kKernelNumeric, kKernelFloat},
      {"Double", kValueDouble, kKernelNumeric, kKernelDouble},
      {"FileName", kValueString, kKernelAny, kKernelFileName},
      {"FolderName", kValueString, kKernelAny, kKernelFolderName},
      {"ImageFileName", kValueString, kKernelAny, kKernelImageFileName},
      {"FontName", kValueString, kKernelAny, kKernelFontName},
      {"String", kValueString, kKernelAny, kKernelString},
  });
  RegisterCodeTypes({
      {"Expression", kValueExpression, kKernelAny, kKernelExpression},
      {"Block", kValueBlock, kKernelAny, kKernelBlock},
      {"Function", kValueFunction, kKernelAny, kKernelFunction},
      {"Statement", kValueStatement, kKernelAny, kKernelStatement},
      {"Environment", kValueEnvironment, kKernelAny, kNoKernelSlot},
  });
}

// The generic structural types, each made before the types made from it.
void RegisterStructuralTypes() {
  // Made without arguments, these are the generic forms. Named ones, such as the streams and
  // arrays below, are separate objects in slots of their own.
  PutKernelType(kKernelTuple, new TypeTuple);
  PutKernelType(kKernelSuper, new TypeSuper);
  PutKernelType(kKernelEnum, new TypeEnum);
  PutKernelType(kKernelSet, new TypeSet);
  PutKernelType(kKernelStream, new TypeStream);
  PutKernelType(kKernelArray, new TypeArray);
  PutKernelType(kKernelIO, new TypeIO);
  PutKernelType(kKernelType, new TypeTypeName("Type"));
  RegisterCodeTypes({
      {"Static", kValueStatic, kKernelAny, kKernelStatic},
      {"Ref", kValueRef, kKernelAny, kKernelRef},
  });
  // The element types come from RegisterRootAndValueTypes, which therefore has to run before this
  // function.
  RegisterStreams({
      {"Bytes", kKernelByte, kKernelBytes},
      {"Chars", kKernelChar, kKernelChars},
      {"Integers", kKernelInt, kKernelIntegers},
      {"Shorts", kKernelWord, kKernelShorts},
      {"Floats", kKernelFloat, kKernelFloats},
      {"Doubles", kKernelDouble, kKernelDoubles},
      {"Strings", kKernelString, kKernelStrings},
  });
  // The geometry step later uses these two as the rows of its transform arrays, so they must be in
  // place before it.
  PutKernelType(kKernelFloat3, new TypeArray("Float3", KernelType(kKernelFloat), 3));
  PutKernelType(kKernelFloat4, new TypeArray("Float4", KernelType(kKernelFloat), 4));
}

void RegisterEnumerations() {
  // False gets 0 and True gets 1 from their order.
  PutKernelType(kKernelBool, WithMembers(new TypeBool("Bool"), {"False", "True"}));
  WithMembers(new TypeEnum("State"), {"Off", "On"});
  WithMembers(new TypeEnum("Quality"), {"Low", "MediumLow", "Medium", "MediumHigh", "High"});
  // The order gives the same numbers as GeoUnit: Inch 0, Millimeter 1, Pixel 2, Point 3,
  // Centimeter 4. Both lists have to change together.
  WithMembers(new TypeEnum("ScalarUnit"), {"Inch", "Millimeter", "Pixel", "Point", "Centimeter"});
  WithMembers(new TypeEnum("AnimationCode"), {"Begin", "End", "Play", "Stop", "Step", "Next", "Back", "Goto", "Pause",
                                              "GotoKey", "NextKey", "BackKey"});
  InitializeKeySymType();
  // Must stay after the structural types, since it takes Float, Float3 and Float4 from their
  // slots.
  RegisterGeometryValueTypes();
  // As a set, the running numbers are bits: Button1 is bit 0 and Button8 is bit 7.
  WithMembers(new TypeSet("JoystickButton"),
              {"Button1", "Button2", "Button3", "Button4", "Button5", "Button6", "Button7", "Button8"});
}

void RegisterKernelClasses() {
  // Comes before the class set-up calls below, so its slot is already filled when they run.
  PutKernelType(kKernelAnyObject, new ObjClass("AnyObject", KernelType(kKernelAny)));
  InitializeObjectClass();
  InitializeDictionaryClass();
  InitializeMapDictionaryClass();
  RegisterMapNodeClass();
  RegisterDataPoolClass();
  // Routes derive from the kernel class "Object" and type its "route_spec".
  if (KernelType(kKernelObject)) InitializeRouteClasses();
}

}  // namespace

void RegisterKernelValueTypes() {
  // "Any" is the first slot filled, so it shows whether an earlier call has run. Without a context
  // there is no table to fill, and the call does nothing.
  if (!g_scriptContext || g_scriptContext->KernelTypes[kKernelAny]) return;
  RegisterRootAndValueTypes();
  RegisterStructuralTypes();
  RegisterEnumerations();
  RegisterKernelClasses();
  // Modules find all kernel types and classes in place here, and the animation types after them
  // can use what the modules add.
  RegisterModuleClasses(ClassLevel::kKernelTypes);
  RegisterAnimationValueTypes();
}
