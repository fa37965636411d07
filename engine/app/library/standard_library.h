// The standard library object, "Standard Library": the one instance of the
// standard library class, on which every built-in is called. It has no
// parent and lives as long as the application context.
#pragma once

#include "engine/script/objects/named_object.h"

// One step below the float nearest to pi (0x40490FDB): 0x40490FDA.
constexpr float kLibraryPi = 3.1415925f;

class StandardLibrary : public NamedObject {
 public:
  // An object of the class `classID` ("VLibrary").
  explicit StandardLibrary(unsigned long classID);

  float pi = kLibraryPi;
};

struct FieldPlace;
// The place of `pi` inside the object, for the class's field.
FieldPlace StandardLibraryPiPlace();

// Makes the standard library object and hands it to the context, unless
// it exists or the class is not registered.
void CreateStandardLibrary();
// Frees the context's standard library object.
void FreeStandardLibrary();
