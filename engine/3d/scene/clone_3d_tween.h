// Tween3D (script class "Tween3D"): draws a start shape, an end shape and
// `step` shapes between them at even fractions, made for each drawing and
// freed after it. The shapes are not copied: the tween lends them its face
// style while they draw.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/3d/scene/geometry_3d.h"

class Shape3D;

// The kind word of a tween: geometry, drawable geometry and the tween bit.
constexpr uint32_t kTag3DTween = kTag3DGeometry | 0x1000 | kTag3DDrawableGeometry;

class Tween3D : public Geometry3D {
 public:
  Tween3D(unsigned long classId, const char* name, NamedObject* parent);

  // The most in-between shapes a script may ask for: each is made anew for
  // every drawing.
  static constexpr int32_t kMaxStep = 10000;

  // ---- Object model
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;

  // ---- Scene node
  uint32_t ObjTag3D() override { return kTag3DTween; }
  bool IsAttribute(Object3D* object) override;
  using NamedDrawingObject::DrawSelf;
  // The start shape, the in-betweens and the end shape, each with the
  // tween's face style.
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;
  // The start shape, then the end shape; a hit reports the tween.
  NamedDrawingObject* PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit,
                               XYZ& normal, XY& texcoord, bool flag) override;
  // The start, the in-betweens and the end joined into one face set under
  // the tween's encloser, named and placed as the tween; the arguments are
  // not read. Null when no shape gives faces.
  FaceSet* ToFaceSet(bool retarget, NamedObject* owner, Matrix4* matrix) override;

  // The in-between at fraction t under the tween, which the caller frees;
  // null without both shapes.
  Shape3D* MakeInBetween(float t);

  Shape3D* start_shape = nullptr;  // referenced
  Shape3D* end_shape = nullptr;    // referenced
  int32_t step = 4;

 private:
  // Draws the shape with the tween's face style lent to it.
  void DrawLent(Shape3D* shape, Model3D* world, DrawStyle style, ModifierStack3D* stack);

  bool visiting_ = false;
};

// "Tween3D" (on "Geometry").
void RegisterTween3DClass();
