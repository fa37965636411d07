// GroupLOD (script class "GroupLOD"): a group that draws and picks only one
// of its children, chosen by the viewer's distance from the group's centre
// against ascending thresholds: child k while the distance does not exceed
// threshold k. With n thresholds at most n children take part; the last
// threshold only decides whether to look beyond child n - 1.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/3d/scene/group_3d.h"

// The kind word of a level-of-detail group.
constexpr uint32_t kTag3DLevelOfDetail = kTag3DGroupNode | 0x100000;

class GroupLOD : public Group3D {
 public:
  GroupLOD(unsigned long classId, const char* name, NamedObject* parent);

  void Clearance() override;

  // ---- Scene node
  uint32_t ObjTag3D() override { return kTag3DLevelOfDetail; }
  using NamedDrawingObject::DrawSelf;
  // Draws only the selected child.
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;
  // Picks only the selected child, under the group's world placement.
  NamedDrawingObject* Pick(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit, XYZ& normal,
                           XY& texcoord, bool flag) override;

  // The child to use, measured from the eye of `model` (the outermost
  // world when null; its camera's eye when it has one); null without 3D
  // children; the first one without thresholds or world.
  Object3D* SelectLOD(Model3D* model);

  // Script field.
  void* range = nullptr;  // owned "Floats" block

 private:
  // The eye of the world: its camera's when it has one.
  static XYZ ViewerOf(Model3D* model);
};

// The class "GroupLOD" (on "Group3D").
void RegisterGroupLODClass();
