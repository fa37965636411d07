// Door (script class "Door", a face set): a rectangular panel `width` by
// `height` with a frame border `door_marge` wide, flat (one sheet at z = 0)
// or `thickness` thick (front at z = thickness / 2, back at -thickness / 2,
// closed along the outer sides). The material's picture covers the front;
// the inner panel is mapped `image_marge` inside the picture's edges. The
// door makes its points, faces and texture coordinates when first asked.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/3d/geometry/face_set.h"

// The kind (ObjTag2) of doors.
constexpr unsigned long kKindDoor = 202;

class Door : public FaceSet {
 public:
  Door(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  unsigned long ObjTag2() override { return kKindDoor; }
  void Clearance() override;
  void WhenAttributeChanged(void* member) override;

  // ---- Geometry
  XYZStream* GetPoints() override;
  IntegerStream* GetIndex() override;
  const IntegerStream* FaceIndices() override;
  // The script's point_tex, else its index_tex, else one (u, v) per point.
  XYStream* GetFaceTexCoords() override;
  void ClearPoints() override;
  void ClearTexCoord() override;

  // Script fields.
  float width = 8.0f;
  float height = 10.0f;
  float thickness = 0;
  float image_marge = 0.25f;
  float door_marge = 1.0f;

 private:
  void Generate();

  XYStream* doorTexCoords_ = nullptr;  // owned
};

// The class "Door" (on "FaceSet").
void RegisterDoorClass();
