// The stack of active modifiers while a 3D world is drawn. The 3D drawing
// walks the scene depth first: before an object it notes the last entries
// of both lists, pushes the object's modifiers, draws the object and its
// children, then pops back to the noted entries, so a group's modifiers act
// on everything inside it. The geometry renderers read the lists to move
// the points and colours they draw. The lists do not own their entries;
// modifiers made for one drawing pass (object flag kObjPassModifier) are
// freed by Clearance. Main thread only.
#pragma once

#include <vector>

#include "engine/core/geo_types.h"

class ModifierBase;

// An object flag: a modifier made for one drawing pass of a world.
constexpr unsigned long kObjPassModifier = 0x8000;

class ModifierStack3D {
 public:
  ModifierStack3D() = default;
  ~ModifierStack3D() { Clearance(); }
  ModifierStack3D(const ModifierStack3D&) = delete;
  ModifierStack3D& operator=(const ModifierStack3D&) = delete;

  void PushModifier(ModifierBase* modifier);
  void PushColorModifier(ModifierBase* modifier);
  // Unlinks every entry after the first occurrence of `last` (all of them
  // for null; none when `last` is not in the list), and the same for the
  // colour list with `lastColour`.
  void PopModifier(ModifierBase* last, ModifierBase* lastColour);
  // The last entries, to pop back to (null for an empty list).
  ModifierBase* LastModifier() const { return modifiers_.empty() ? nullptr : modifiers_.back(); }
  ModifierBase* LastColorModifier() const { return colours_.empty() ? nullptr : colours_.back(); }

  // Saves the GL matrix and multiplies it by m; PopMatrix restores it.
  void PushMatrix(const Matrix4& m);
  void PopMatrix();

  // Empties the modifier list between drawing passes, freeing the pass
  // modifiers; the colour list stays.
  void Clearance();

  const std::vector<ModifierBase*>& Modifiers() const { return modifiers_; }
  const std::vector<ModifierBase*>& ColorModifiers() const { return colours_; }

 private:
  std::vector<ModifierBase*> modifiers_;
  std::vector<ModifierBase*> colours_;
};
