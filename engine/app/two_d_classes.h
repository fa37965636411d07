// The group registration of the engine's 2D classes: drawing objects,
// widgets, containers, media objects, file browsers and, as one of its
// units, the 3D classes. The class table's 2D level runs it once, after the
// application classes and before the built-in file filters.
#pragma once

#include <span>

#include "engine/script/module_registry.h"

// Where a unit of the group comes from.
enum class ClassUnitSource : unsigned char {
  kEngine,      // the engine's own layers: `registration` below
  kModule,     // the module that hands it in under the routine's name
  // Made elsewhere in the class table, where the classes it needs already
  // stand: at the bitmap level (the thumbnail record, the image wrappers)
  // or by the files module after the group, at the library level. The unit
  // runs nothing here.
  kOtherLevel
};

struct ClassUnit {
  const char* routine;
  ClassUnitSource source;
  ClassRegistration registration = nullptr;
  // The engine's layer that a unit of its own belongs to, the class origin
  // of what it registers.
  const char* layer = nullptr;
};

// The group's units, in the order they register.
std::span<const ClassUnit> TwoDClassUnits();

// Runs every unit of the group once, in order; a module's unit runs when
// its module is registered.
void Initialize2DClasses();
