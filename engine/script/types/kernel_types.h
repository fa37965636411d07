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
  kKernelRGBA = 28,
  kKernelByte = 34,
  kKernelBytes = 35,
  kKernelChars = 36,
  kKernelShorts = 37,
  kKernelIntegers = 38,
  kKernelFloats = 39,
  kKernelDoubles = 40,
  kKernelStrings = 41,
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
  kKernelLanguage = 85,
  kKernelFontSize = 117,
  kKernelFontWeight = 118,
  kKernelDataShared = 123,
  kKernelColor = 125,
  kKernelFolderName = 128,
  kKernelTypeCount = 150,
};

// The type in a slot; null without a context or before it is registered.
ObjType* KernelType(int slot);
TypeTag* KernelTag(int slot);

// Creates the kernel's built-in types in their fixed order and puts each
// into its slot: the root, number and text types, the code types, the
// generic structural types and their named instances, the kernel
// enumerations and set, and the kernel classes. Called once at start-up,
// before any other class is registered; a second call changes nothing.
void RegisterKernelValueTypes();

// The colour types ("Color", "RGBA", "RGB") belong to the drawing layer,
// which hands its registration in here: RegisterKernelValueTypes runs it
// after the kernel's own types, before any type made of colours.
void SetColorTypeRegistration(void (*registration)());
