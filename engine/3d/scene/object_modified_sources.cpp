// The modified copies shapes and groups make of themselves for the modified
// copy nodes that show them.
#include <algorithm>
#include <utility>

#include "engine/3d/scene/group_3d.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/object_modified.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/animation/deformers/liquid_motion.h"
#include "engine/animation/deformers/page_curl.h"
#include "engine/geometry/collision/collision_objects.h"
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

// The shape's colour grid, made white and opaque for its draw grid when it
// has none.
ColorMatrix* ColoursToShade(Shape3D& shape) {
  const XYZMatrix* grid = shape.surface ? shape.surface->GetDrawPoints() : nullptr;
  if (!shape.colors && grid && grid->PointCount() > 0) {
    shape.colors = NewColorMatrix(grid->rows, grid->columns);
    if (shape.colors) std::fill_n(shape.colors->Colors(), grid->PointCount(), RGBA{255, 255, 255, 255});
  }
  return shape.colors;
}

// One step of the water on the modified copy of a shape: the copy's grids,
// and the source's surface kind, world, material and "underwater" child.
void StirWater(LiquidMotion& water, Shape3D& source, Shape3D& copy) {
  XYZMatrix* points = copy.surface ? copy.surface->GetDrawPoints() : nullptr;
  Model3D* world = source.GetOutmostModel();
  if (!points || !world || !source.surface) return;
  LiquidGrids grids;
  grids.points = points;
  grids.normals = copy.surface->GetNormals();
  grids.colours = ColoursToShade(copy);
  grids.texCoords = copy.GetInternalTexCoord();
  grids.seamRowEnds = source.surface->SurfaceType() & kSurfaceSphere;
  grids.eye = world->eye;
  if (auto* material = dynamic_cast<Material*>(source.GetMaterial()))
    grids.alpha = uint8_t((1 - std::clamp(material->transparency, 0.0f, 1.0f)) * 255);
  grids.surface = source.surface;
  Shape3D* below = AsShape3D(source.MyChild("underwater"));
  if (below && below->surface) {
    grids.underwater = ColoursToShade(*below);
    grids.underwaterSurface = below->surface;
  }
  water.ModifyGeometry(grids);
  copy.ClearInternalColor();
  if (grids.underwater) {
    below->ClearInternalColor();
    below->ClearDrawList();
  }
}

// A page curls only on a plane; other modifiers take any surface.
bool ModifiesSurface(Modifier* with, Surface* surface) {
  return !dynamic_cast<PageCurl*>(with) || surface->SurfaceType() == kSurfacePlane;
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
  if (auto* water = dynamic_cast<LiquidMotion*>(with))
    StirWater(*water, *this, *made);
  else if (with->ModifierType() & kModifierDeformsVertexGrid) {
    // The copy's plain surface no longer tells which kind it was.
    if (ModifiesSurface(with, surface)) made->Modify(with);
  }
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
