// The modified copies shapes and groups make of themselves for the modified
// copy nodes that show them.
#include <utility>

#include "engine/3d/scene/group_3d.h"
#include "engine/3d/scene/object_modified.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/script/objects/data_pool.h"
#include "engine/vector/modifiers/modifier.h"

namespace {

// The decals of a shape go with its copy.
void CopyDecals(Shape3D* from, Shape3D* to) {
  for (TreeNode* node : ChildrenOf(from)) {
    Object3D* child = AsObject3D(node);
    if (child && (child->ObjTag3D() & kTag3DDecal)) child->Copy(to, nullptr, 0, 1);
  }
}

void ShareLooks(Shape3D* from, Shape3D* to) {
  for (auto [source, target] : {std::pair{&from->color_image, &to->color_image}, std::pair{&from->mask, &to->mask}}) {
    *target = *source;
    if (*target) (*target)->Register(to);
  }
  to->colors = from->colors ? NewColorMatrix(from->colors) : nullptr;
  to->style = from->style;
  to->draw_style = from->draw_style;
  to->color_delta = from->color_delta;
  to->crease_angle = from->crease_angle;
  to->center = from->center;
  to->scale = from->scale;
  to->angle = from->angle;
  to->axis = from->axis;
}

}  // namespace

Object3D* Shape3D::CreateModified(Modifier* with, Object3D* owner) {
  if (!with || !surface) return nullptr;
  XYZMatrix* grid = surface->GetDrawPoints();
  if (!grid) return nullptr;
  XYZMatrix* copied = NewXYZMatrix(grid);
  if (!copied) return nullptr;
  auto* made = new Shape3D(nullptr, owner);
  auto* plain = new Surface(nullptr, made);
  plain->start_i = surface->start_i;
  plain->start_j = surface->start_j;
  plain->end_i = surface->end_i;
  plain->end_j = surface->end_j;
  plain->points = copied;
  made->surface = plain;
  plain->AddRefObject(made);
  plain->flags |= kObjInternal;
  plain->Initialize();
  CopyDecals(this, made);
  ShareLooks(this, made);
  made->flags |= kObjInternal;
  made->Initialize();
  if (with->ModifierType() & kModifierDeformsVertexGrid)
    made->Modify(with);
  else if (XYZMatrix* points = plain->GetDrawPoints())
    with->Modify(points);
  return made;
}

void Shape3D::Modify(Modifier* with) {
  if (!with || !surface) return;
  if (XYZMatrix* points = surface->GetDrawPoints()) with->Modify(points);
  ClearShapeCaches();
}

Object3D* Group3D::CreateModified(Modifier* with, Object3D* owner) {
  if (!with) return nullptr;
  auto* made = new Group3D(nullptr, owner);
  made->Initialize();
  made->flags |= kObjInternal;
  made->center = center;
  made->scale = scale;
  made->angle = angle;
  made->axis = axis;
  made->PlacementChanged();
  for (TreeNode* node : ChildrenOf(this))
    if (Object3D* child = AsObject3D(node)) child->CreateModified(with, made);
  return made;
}
