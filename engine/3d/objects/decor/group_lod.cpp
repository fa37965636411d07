/*
 * Measures the viewer's distance on each draw or pick and forwards the call to the one child
 * selected. No choice is stored between calls, so a moved viewer or an edited threshold block
 * takes effect at the next call.
 */
#include "engine/3d/objects/decor/group_lod.h"

#include "engine/3d/objects/decor/billboard.h"
#include "engine/3d/scene/camera.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/core/memory.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/outline.h"

GroupLOD::GroupLOD(unsigned long classId, const char* name, NamedObject* parent) : Group3D(classId, name, parent) {}

void GroupLOD::Clearance() {
  MemFree(range);
  range = nullptr;
  Group3D::Clearance();
}

XYZ GroupLOD::ViewerOf(Model3D* model) {
  if (Camera* camera = AsCamera(model->camera)) return camera->eye_position;
  return model->eye;
}

Object3D* GroupLOD::SelectLOD(Model3D* model) {
  const std::vector<Object3D*> children = Children3D(this);
  if (children.empty()) return nullptr;
  const std::span<const float> thresholds = FloatsOfBlock(range);
  if (!model) model = GetOutmostModel();
  if (thresholds.empty() || !model) return children.front();
  const float distance = Distance(center, ViewerOf(model));
  size_t chosen = 0;
  // With thresholds {10, 20} a distance of 10 gives child 0, and both 15 and 25 give child 1. The
  // scan stops at the first threshold not exceeded, so they must ascend. Surplus thresholds stay
  // on the last child.
  for (size_t i = 0; i < thresholds.size() && distance > thresholds[i];) {
    ++i;
    if (i == thresholds.size()) break;
    if (chosen + 1 < children.size()) ++chosen;
  }
  return children[chosen];
}

void GroupLOD::DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) {
  if (Object3D* child = SelectLOD(world)) child->Draw(0, world, style, stack, 0);
}

NamedDrawingObject* GroupLOD::Pick(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit,
                                   XYZ& normal, XY& texcoord, bool flag) {
  // May clear the cursor-sensitive request in the local mode, so the child is not tested for it
  // again.
  if (!PassesPickRefusals(*this, mode)) return nullptr;
  // The child's own picking places it under all its parents, the group
  // included.
  Object3D* child = SelectLOD(nullptr);
  return child ? child->Pick(point, matrix, mode, value, hit, normal, texcoord, flag) : nullptr;
}
