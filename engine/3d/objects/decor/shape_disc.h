// ShapeDisc (script class "ShapeDisc"): a flat disc of radial_num rings of
// points from the centre to the rim and circular_num points around each
// ring, coloured by bands of rings and by rays from the centre out. The
// colours come from evolving ramps, optionally jittered by the engine's
// random generator; a ray that crosses a painted ring averages the two.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/3d/scene/shape_3d.h"
#include "engine/script/types/evolvement.h"

class ShapeDisc : public Shape3D {
 public:
  ShapeDisc(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  void Clearance() override;
  // Declared counts and limits that do not fit are logged and replaced by
  // their initial values.
  void Initialize() override;
  // Keeps the counts and the band and ray limits consistent; a refused
  // value is logged and the old one stays.
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  void WhenAttributeChanged(void* member) override;

  using NamedDrawingObject::DrawSelf;
  // ---- Drawing
  // Builds the grid and the colours when missing, then draws as a shape.
  void DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) override;

  // The radial_num x circular_num grid (row i the ring at i x size /
  // (radial_num - 1)) as the disc's built-in surface; nothing for a size of
  // 0 or less or when there is one already.
  void BuildDiscSurface();
  // The colour matrix: every point transparent white, then the bands of
  // rings, then the rays. Kept until a colour field changes.
  void BuildDiscColors();

  // Script fields.
  float size = 10.0f;
  int32_t radial_num = 36;
  int32_t circular_num = 72;
  IntegerEvolvement ring_width;
  ColorEvolvement ring_color;
  int32_t ring_start = 0;
  int32_t ring_end = 0;
  int32_t ring_distance = 1;
  float ring_shift = 0;
  ColorEvolvement ray_color;
  int32_t ray_width = 0;
  int32_t ray_start = 0;
  int32_t ray_end = 0;
  int32_t ray_distance = 1;
  float ray_shift = 0;
  float len_shift = 0;

 private:
  void PaintRings(ColorMatrix& paint);
  void PaintRays(ColorMatrix& paint);
  // Whether the value of an integer field may be taken (with the side
  // effects on the limits that depend on it).
  bool AllowCount(void* member, int value);
  void LogRefused(double value);
  void DropSurface();
  void DropColors();
};

// The class "ShapeDisc" (on "Shape3D").
void RegisterShapeDiscClass();
