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
  kKernelFolderName = 128,
  kKernelTypeCount = 150,
};

// The type in a slot; null without a context or before it is registered.
ObjType* KernelType(int slot);
TypeTag* KernelTag(int slot);
