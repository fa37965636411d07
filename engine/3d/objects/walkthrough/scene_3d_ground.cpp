// The scenery that follows the walker and the figures that walk with it:
// the draw windows of the ground, water, sky, wall, cosmos and tunnel
// (and of the shapes of the horizon, wall and cosmos groups), the height of
// a tiled ground under a point, and the placing of the first role and the
// accompanying figures on the ground or the water, with their events.
#include <cmath>
#include <vector>

#include "engine/3d/geometry/surface.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/objects/walkthrough/scene_3d.h"
#include "engine/3d/objects/walkthrough/scenery_window.h"
#include "engine/3d/scene/camera.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/platform_context.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"

namespace {

// The render-pass code of the world's cube-map views.
constexpr int16_t kCubeMapPass = 3;
// Heights closer than this count as standing on the ground.
constexpr float kFootTolerance = 0.001f;
// How far a lifting flight raises the eye on one step.
constexpr float kFlightLift = 50;

// The shape's surface draw grid when it has points.
XYZMatrix* ScenerySurfaceGrid(Shape3D* shape) {
  if (!shape || !shape->surface) return nullptr;
  XYZMatrix* grid = shape->surface->GetDrawPoints();
  return grid && grid->PointCount() > 0 ? grid : nullptr;
}

// The members of the named object group, in group order; none without a
// name or a group.
std::vector<NamedObject*> GroupMembersOf(const char* group) {
  if (!group || !*group || !g_platformContext) return {};
  return g_platformContext->ObjectGroupObjects(group);
}

// The group's members that are shapes among the scene's own children.
std::vector<Shape3D*> SceneShapesOf(Scene3D& scene, const char* group) {
  std::vector<Shape3D*> shapes;
  for (NamedObject* member : GroupMembersOf(group))
    if (member->parent == &scene)
      if (Shape3D* shape = AsShape3D(member)) shapes.push_back(shape);
  return shapes;
}

void MoveShapeTo(Object3D& node, float x, float z) {
  if (node.center.x == x && node.center.z == z) return;
  node.center.x = x;
  node.center.z = z;
  node.PlacementChanged();
}

void MoveShapeHeightTo(Object3D& node, float y) {
  node.center.y = y;
  node.PlacementChanged();
}

bool IsObject3D(NamedObject* node) { return (node->ObjTag() & kTag3DObject) != 0; }

XYZ UnitFigureDirection(XYZ v) {
  Normalization(v);
  return v;
}

}  // namespace

// ---- Heights and windows

float Scene3D::GetSurfaceHeight(Shape3D* shape, XYZ& position) {
  XYZMatrix* grid = ScenerySurfaceGrid(shape);
  return grid ? TiledGridHeight(*grid, position) : 0;
}

void Scene3D::SetScenery() {
  for (Shape3D* shape : {ground, water, sky})
    if (shape) SetSurfaceRange(shape);
  for (Shape3D* shape : SceneShapesOf(*this, horizon_group))
    if (shape != ground && shape != water && shape != sky) SetSurfaceRange(shape);
  if (wall) SetCylinderRange(wall);
  for (Shape3D* shape : SceneShapesOf(*this, wall_group))
    if (shape != wall) SetCylinderRange(shape);
  if (cosmos) SetSphereRange(cosmos);
  for (Shape3D* shape : SceneShapesOf(*this, cosmos_group)) SetSphereRange(shape);
  if (tunnel) SetTunnelRange(tunnel);
}

void Scene3D::SetSurfaceRange(Shape3D* shape) {
  XYZMatrix* grid = ScenerySurfaceGrid(shape);
  if (!grid) return;
  Surface& surface = *shape->surface;
  const TiledWindow window = TiledGridWindow(*grid, centre, x_visible, z_visible);
  if (window.rows) {
    if (shape->center.z != float(window.shiftZ)) {
      shape->center.z = float(window.shiftZ);
      shape->PlacementChanged();
    }
    surface.start_i = window.firstRow;
    surface.end_i = window.lastRow;
  }
  if (window.columns) {
    surface.start_j = window.firstColumn;
    surface.end_j = window.lastColumn;
    if (shape->center.x != float(window.shiftX)) {
      shape->center.x = float(window.shiftX);
      shape->PlacementChanged();
    }
  }
  shape->rangeFlags = kRangeEndlessPlane;
}

void Scene3D::SetCylinderRange(Shape3D* shape) {
  XYZMatrix* grid = ScenerySurfaceGrid(shape);
  if (!grid) return;
  MoveShapeTo(*shape, centre.x, centre.z);
  const AngularColumns columns = FacingColumns(grid->columns, eye, centre, shape->angle, wall_visible);
  shape->surface->start_j = columns.first;
  shape->surface->end_j = columns.last;
  shape->rangeFlags = kRangeClosedColumns;
}

void Scene3D::SetSphereRange(Shape3D* shape) {
  XYZMatrix* grid = ScenerySurfaceGrid(shape);
  if (!grid) return;
  Surface& surface = *shape->surface;
  MoveShapeTo(*shape, centre.x, centre.z);
  const AngularColumns columns = FacingColumns(grid->columns, eye, centre, shape->angle, cosmos_visible);
  surface.start_j = columns.first;
  surface.end_j = columns.last;
  shape->rangeFlags = kRangeClosedColumns;
  const SphereWindow rows = FacingRows(grid->rows, eye, centre, cosmos_visible);
  surface.start_i = rows.firstRow;
  surface.end_i = rows.lastRow;
  if (rows.allColumns) {
    surface.start_j = 0;
    surface.end_j = -1;
  }
}

void Scene3D::SetTunnelRange(Shape3D* shape) {
  if (tunnel_visible < 0) return;
  XYZMatrix* grid = ScenerySurfaceGrid(shape);
  Camera* track = AsCamera(camera);
  if (!grid || !track || track->navigationPoints.empty() || grid->rows <= 2) return;
  const int32_t count = int32_t(std::min<size_t>(track->navigationPoints.size(), size_t(kMaxCameraSteps)));
  const bool closed = grid->closedRows != 0;
  const TunnelRows rows =
      TunnelWindow(grid->rows, closed, track->stepIndex, count, tunnel_visible, renderMode == kCubeMapPass);
  shape->surface->start_i = rows.first;
  shape->surface->end_i = rows.last;
  if (closed) shape->rangeFlags = kRangeClosedRows;
}

// ---- The first role and the accompanying figures

namespace {

// Raises the event on the scene's child "maingroup", then on the figure,
// then on the scene, until one handles it.
bool RaiseFigureEvent(Scene3D& scene, Object3D* figure, const char* event, float altitude, bool withAltitude) {
  NamedObject* receivers[] = {NamedObjectOf(scene.MyChild("maingroup")), figure, &scene};
  for (NamedObject* receiver : receivers) {
    if (!receiver) continue;
    Dictionary* args = withAltitude ? receiver->NewInputDictionary() : nullptr;
    if (args) {
      TaggedValue value(KernelType(kKernelFloat), FloatValue(altitude));
      AddObjectArgument(args, "altitude", value);
    }
    TaggedValue result;
    const bool handled = receiver->CallScript(event, args, result);
    result.Clearance();
    if (handled) return true;
  }
  return false;
}

bool RaiseFigureEvent(Scene3D& scene, Object3D* figure, const char* event) {
  return RaiseFigureEvent(scene, figure, event, 0, false);
}

float BoxHeightOf(Object3D& figure) {
  XYZWHD box{};
  figure.BoundBox(box, 0);
  return box.h;
}

}  // namespace

void Scene3D::SetFirstRoles() {
  if (first_role) SetFirstRole(first_role);
  for (NamedObject* member : GroupMembersOf(accompany)) {
    if (member->parent != this || member == first_role || !IsObject3D(member)) continue;
    if (Object3D* figure = AsObject3D(member)) SetFirstRole(figure);
  }
}

void Scene3D::SetFirstRole(Object3D* role) {
  if (!role) return;
  Object3D& figure = *role;
  figure.PlacementChanged();
  const float y0 = figure.center.y;
  const bool flying = nav_style == kNavFlight || nav_style == kNavFreeFlight;
  figure.center.x = centre.x;
  figure.center.z = centre.z;
  if (flying) figure.center.y = centre.y;
  if (role_style & kRoleKeepOrientation) {
    if (IsObject3D(role) && (figure.ObjTag3D() & kTag3DGroup)) {
      const XYZ ahead = UnitFigureDirection(XYZ{centre.x - eye.x, 0, centre.z - eye.z});
      if (nav_style == kNavFlight) {
        const bool rising = direction.y > 0.01f && centre.y < high_limit;
        const bool sinking = direction.y < -0.01f && centre.y > low_limit;
        eye.y += kFlightLift * (rising || sinking ? direction.y : 0);
      }
      figure.SetOrientation(ahead);
    } else {
      figure.SetOrientation(UnitFigureDirection(XYZ{centre.x - eye.x, centre.y - eye.y, centre.z - eye.z}));
    }
  }
  figure.PlacementChanged();
  float g = 0;
  const float half = BoxHeightOf(figure) * 0.5f;
  if (ground) {
    g = GetSurfaceHeight(ground, centre) + half;
    if (role_style & kRoleOnGround) {
      const bool stepped = std::fabs(figure.center.y - g) > kFootTolerance;
      if (!stepped || !RaiseFigureEvent(*this, role, "OnFootChange", g, true))
        MoveShapeHeightTo(figure, g + foot_offset);
    }
  }
  if (water) {
    const float w = GetSurfaceHeight(water, centre);
    const float y = figure.center.y;
    if (role_style & kRoleOnWater)
      MoveShapeHeightTo(figure, w + foot_offset);
    else if (y < w + half && w + half < y0)
      RaiseFigureEvent(*this, role, "OnIntoWater");
    else if (y0 < w - half && w - half < y)
      RaiseFigureEvent(*this, role, "OnIntoAir");
  }
  if (ground && !(role_style & kRoleOnGround) && figure.center.y < g && g <= y0)
    RaiseFigureEvent(*this, role, "OnTouchGround");
}
