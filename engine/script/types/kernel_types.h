// Fixed slots of the context's kernel type table: the built-in types that
// the value code and the object model reach by number.
#pragma once

class ObjType;
class TypeTag;

enum KernelSlot : int {
  kKernelAny = 0,
  kKernelVoid = 1,
  kKernelNumeric = 2,
  kKernelIntegral = 3,
  kKernelWord = 4,
  kKernelChar = 5,
  kKernelInt = 6,
  kKernelFloat = 7,
  kKernelDouble = 8,
  kKernelString = 9,
  kKernelFileName = 10,
  kKernelImageFileName = 11,
  kKernelFontName = 12,
  kKernelTuple = 13,
  kKernelSuper = 14,
  kKernelArray = 15,
  kKernelStream = 16,
  kKernelEnum = 17,
  kKernelSet = 18,
  kKernelIO = 19,
  kKernelBool = 20,
  kKernelXY = 21,
  kKernelXYZ = 22,
  kKernelWH = 23,
  kKernelWHD = 24,
  kKernelWHScale = 25,
  kKernelXYWH = 26,
  kKernelXYZWHD = 27,
  kKernelRGBA = 28,
  kKernelKeySym = 29,
  kKernelXYScale = 30,
  kKernelXYZScale = 31,
  kKernelXYAngle = 32,
  kKernelXYZAngle = 33,
  kKernelByte = 34,
  kKernelBytes = 35,
  kKernelChars = 36,
  kKernelShorts = 37,
  kKernelIntegers = 38,
  kKernelFloats = 39,
  kKernelDoubles = 40,
  kKernelStrings = 41,
  kKernelGeoStream = 42,
  kKernelAngleStream = 43,
  kKernelColorStream = 44,
  kKernelXYStream = 45,
  kKernelXYZStream = 46,
  kKernelXYMatrix = 47,
  kKernelXYZMatrix = 48,
  kKernelColorMatrix = 49,
  kKernelXYScaleStream = 50,
  kKernelXYZScaleStream = 51,
  kKernelXYZAngleStream = 52,
  kKernelXYZAngleStream2 = 53,
  kKernelFloat3 = 54,
  kKernelFloat4 = 55,
  kKernelInt10 = 56,
  kKernelInt100 = 57,
  kKernelFloat10 = 58,
  kKernelFloat01 = 59,
  kKernelFloat100 = 60,
  kKernelType = 61,
  kKernelStatic = 62,
  kKernelRef = 63,
  kKernelStatement = 64,
  kKernelBlock = 65,
  kKernelFunction = 66,
  kKernelExpression = 67,
  kKernelAnyObject = 68,
  kKernelObject = 69,
  kKernelDictionary = 70,
  kKernelGeoScalar = 72,
  kKernelAngle = 73,
  kKernelAngle360 = 74,
  kKernelDragStyle = 75,
  kKernelDragReason = 76,
  kKernelKeyState = 77,
  kKernelLayoutStyle = 78,
  kKernelShowStyle = 79,
  kKernelGeoDimension = 80,
  kKernelDrawStyle = 81,
  kKernelCubDir = 82,
  kKernelBorderPosition = 83,
  kKernelEdgePosition = 84,
  kKernelLanguage = 85,
  kKernelTime = 86,
  kKernelDate = 87,
  kKernelFloatEvolve = 94,
  kKernelGeoEvolve = 95,
  kKernelAngleEvolve = 96,
  kKernelIntegerEvolve = 97,
  kKernelColorEvolve = 98,
  kKernelVelocity = 99,
  // The application class "AppModel", registered by the application kernel.
  kKernelAppModel = 114,
  kKernelFontSize = 117,
  kKernelFontWeight = 118,
  // The picture value type "ImageStruct", whose values are shared-data
  // entries, and next to it "ImageStream".
  kKernelDataShared = 123,
  kKernelImageStruct = kKernelDataShared,
  kKernelImageStream = 124,
  kKernelColor = 125,
  kKernelWHDScale = 127,
  kKernelFolderName = 128,
  kKernelWinStyle = 131,
  kKernelWinObject = 132,
  kKernelDrawable = 133,
  kKernelSizable = 134,
  kKernelTypeCount = 150,
};

// The type in a slot; null without a context or before it is registered.
ObjType* KernelType(int slot);
TypeTag* KernelTag(int slot);
// A type registered by name (a class, set or enumeration another module may
// have left out); null while there is none.
ObjType* RegisteredType(const char* name);
// RegisteredType, or the kernel type in `fallbackSlot` while there is none.
ObjType* RegisteredTypeOr(const char* name, int fallbackSlot);
// The same with "Object" or "Any" to fall back on, for tables of native
// methods that name their parameter types.
ObjType* RegisteredTypeOrObject(const char* name);
ObjType* RegisteredTypeOrAny(const char* name);

// Registration tables name this slot for types found by name only.
constexpr int kNoKernelSlot = -1;
// Puts a type made at registration into its slot (none for kNoKernelSlot)
// and hands it back.
ObjType* PutKernelType(int slot, ObjType* type);
template <typename T>
T* PutKernelType(int slot, T* type) {
  PutKernelType(slot, static_cast<ObjType*>(type));
  return type;
}

// Creates the kernel's built-in types in their fixed order and puts each
// into its slot: the root, number and text types, the code types, the
// generic structural types and their named instances, the kernel
// enumerations and set, and the kernel classes; then the registered
// modules' types of the kernel-types level (the drawing layer's colours),
// and the animation value types that are made of them. Called once at
// start-up, before any other class is registered; a second call changes
// nothing.
void RegisterKernelValueTypes();
