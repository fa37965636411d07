// SurfaceModified (script class "SurfaceModified"): shows another surface,
// its source, bent by a modifier. The draw grid is a copy of the source's
// draw grid with the modifier applied; without a modifier the source draws
// itself unchanged, without a source nothing is drawn. A source given as a
// child of this surface is taken out of the tree and owned.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/3d/geometry/surface.h"

class Modifier;

// SurfaceType of a modified surface.
constexpr uint32_t kSurfaceModifiedKind = 64;

class SurfaceModified : public Surface {
 public:
  SurfaceModified(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  uint32_t SurfaceType() override { return kSurfaceModifiedKind; }
  void DrawSelf(SurfaceRenderStruct* render) override;
  // A copy of the source's draw grid, made when missing.
  XYZMatrix* GetControlPoints() override;
  XYZMatrix* GetDrawPoints() override;
  // The draw grid; without one a copy of the control grid becomes it.
  XYZMatrix* GetPoints() override;

  // Applies the modifier: to the control grid when the holding shape draws
  // wires, else to a fresh draw grid.
  void CreateModified();
  // Whether the source was this surface's child and is now its own.
  bool OwnsSource() const { return ownerWord & kOwnsSource; }

  // Script fields.
  Surface* surface = nullptr;       // the source
  NamedObject* modifier = nullptr;  // a "Modifier"
  uint32_t ownerWord = 0;

 private:
  static constexpr uint32_t kOwnsSource = 0x80000000u;
  Modifier* TheModifier();
};

// "SurfaceModified" (on "Surface").
void RegisterModifiedSurfaceClass();
