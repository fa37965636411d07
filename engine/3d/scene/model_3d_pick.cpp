// The world's picks and ray queries: the node under a point of the world,
// the members of object groups that a point or a ray meets, and paths over
// surface shapes.
#include <cmath>
#include <cstring>

#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/scene/texture_object.h"
#include "engine/app/app_context.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/outline_curves.h"

namespace {

// A node's pick asked to report its hit in its own coordinates.
constexpr bool kOwnCoordinates = true;

bool NameBeginsWith(NamedObject* node, const char* filter) {
  if (node->IsAnonymous()) return false;
  const char* name = node->Name();
  return name && std::strncmp(name, filter, std::strlen(filter)) == 0;
}

// Whether an unfiltered pick asks the child.
bool PickReaches(Object3D* child) {
  if (child->state & kDrawStateInCursor) return false;
  return !(child->draw_style & (kDrawStylePickDisable | kDrawStyleHidden));
}

std::array<float, 6> PositionAndDirection(XYZ position, XYZ direction) {
  return {position.x, position.y, position.z, direction.x, direction.y, direction.z};
}

// The matrix that moves the ray's start to the origin and turns its
// direction onto +z; false for a ray without a direction.
bool RayMatrix(const std::array<float, 6>& ray, Matrix4& m) {
  XYZ d{ray[3], ray[4], ray[5]};
  if (d.x == 0 && d.y == 0 && d.z == 0) return false;
  Normalization(d);
  translation_3d(-ray[0], -ray[1], -ray[2], m);
  const XYZ zAxis{0, 0, 1};
  const float angle = VectorAngle(d, zAxis);
  if (angle == 0) return true;
  Matrix4 turn;
  if (angle > 3.141f && angle < 3.142f) {
    rotation_arbitrary(3.1415925f, XYZ{0, 1, 0}, turn);
  } else {
    XYZ axis{};
    CrossProduct(d, zAxis, axis);
    rotation_arbitrary(angle, axis, turn);
  }
  array_multiplication_444(turn, m, m);
  return true;
}

}  // namespace

XY Model3D::RectanglePoint(XY windowPoint) {
  const XY drawn = ActualDrawPosition();
  return XY{windowPoint.x - drawn.x, Size().h - (windowPoint.y - drawn.y)};
}

NamedDrawingObject* Model3D::Pick(XY point, const char* filter, unsigned long mask) {
  if (draw_style & kDrawStylePickDisable) return nullptr;
  Matrix4 m;
  GetModel3DMatrix(m);
  const XY p = RectanglePoint(point);
  PickStruct* record = g_appContext ? &g_appContext->pickInfo : nullptr;
  if (record) record->ClearPickInfo();
  const bool filtered = filter && *filter;
  float best = kNoPick;
  NamedDrawingObject* result = nullptr;
  for (TreeNode* node : ChildrenOf(this)) {
    Object3D* child = AsObject3D(node);
    if (!child) continue;
    if (filtered ? !NameBeginsWith(child, filter) : !PickReaches(child)) continue;
    float depth = kNoPick;
    XYZ position{kNoPick, 0, 0};
    XYZ normal{kNoPick, 0, 0};
    XY texCoord{kNoPick, 0};
    NamedDrawingObject* hit = child->Pick(p, &m, mask, depth, position, normal, texCoord, !filtered);
    if (!hit || !(best == kNoPick || best < depth)) continue;
    result = hit;
    best = depth;
    if (!record) continue;
    record->point = position;
    record->normal = normal;
    record->u = texCoord.x;
    record->v = texCoord.y;
    record->depth = depth;
    // The geometry picks of the nodes asked later rewrite the record.
    pickWinner_ = *record;
  }
  if (record) {
    if (result)
      *record = pickWinner_;
    else
      record->ClearPickInfo();
  }
  return result;
}

Object3D* Model3D::PickInGroup(XY point, const char* groupName) {
  if (!groupName || !g_platformContext) return nullptr;
  Matrix4 m;
  GetModel3DMatrix(m);
  for (NamedDrawingObject* member : g_platformContext->ObjectGroupMembers(groupName)) {
    Object3D* node = AsObject3D(member);
    if (!node || node->GetOutmostModel() != this) continue;
    float depth = kNoPick;
    XYZ position{};
    XYZ normal{};
    XY texCoord{};
    if (node->Pick(point, &m, 0, depth, position, normal, texCoord, false)) return node;
  }
  return nullptr;
}

std::optional<std::array<float, 6>> Model3D::GetHitPosition(XY point, Object3D* node) {
  if (!node) return std::nullopt;
  Matrix4 m;
  GetModel3DMatrix(m);
  float depth = kNoPick;
  XYZ position{};
  XYZ normal{};
  XY texCoord{};
  if (!node->Pick(point, &m, 0, depth, position, normal, texCoord, kOwnCoordinates)) return std::nullopt;
  Normalization(normal);
  return PositionAndDirection(position, normal);
}

Object3D* Model3D::GetRayHit(const std::array<float, 6>& ray, const char* groupName) {
  Matrix4 m;
  if (!groupName || !g_platformContext || !RayMatrix(ray, m)) return nullptr;
  Object3D* nearest = nullptr;
  float nearestZ = 0;
  for (NamedDrawingObject* member : g_platformContext->ObjectGroupMembers(groupName)) {
    Object3D* node = AsObject3D(member);
    float z = 0;
    if (!node || node->GetOutmostModel() != this || !node->GetMinPlusZ(&m, z)) continue;
    if (!nearest || z < nearestZ) {
      nearest = node;
      nearestZ = z;
    }
  }
  return nearest;
}

std::optional<std::array<float, 6>> Model3D::GetRayHitPosition(const std::array<float, 6>& ray, Object3D* node) {
  Matrix4 m;
  if (!node || !RayMatrix(ray, m)) return std::nullopt;
  XYZ position{};
  XYZ direction{};
  XY texCoord{};
  float depth = kNoPick;
  if (!node->GetRayHitPosition(&m, position, direction, texCoord, depth)) return std::nullopt;
  return PositionAndDirection(position, direction);
}

Object3D* Model3D::GetNearestObject(XYZ point, const char* groupName) {
  if (!groupName || !g_platformContext) return nullptr;
  Object3D* nearest = nullptr;
  float nearestDistance = 0;
  for (NamedDrawingObject* member : g_platformContext->ObjectGroupMembers(groupName)) {
    Object3D* node = AsObject3D(member);
    if (!node || node->GetOutmostModel() != this) continue;
    XYZ centre{};
    node->GetCenter(centre);
    const float distance = Distance(point, centre);
    if (!nearest || distance < nearestDistance) {
      nearest = node;
      nearestDistance = distance;
    }
  }
  return nearest;
}

NamedObject* Model3D::FindPath(XYZ start, XYZ destination, Object3D* node) {
  if (!node || !(node->ObjTag3D() & kTag3DSurfaceShape)) return nullptr;
  auto* shape = dynamic_cast<Shape3D*>(node);
  OutlineCurveLine* path = shape ? shape->FindPath(start, destination) : nullptr;
  if (!path) return nullptr;
  // The world holds the path for the script, as an object of its own that
  // is never written or drawn.
  path->flags |= kObjInternal;
  path->Attach(this);
  return path;
}

NamedDrawingObject* Model3D::PickObjectInFrame(Object3D* node, XY& point) {
  Model3D* world = node ? node->GetOutmostModel() : nullptr;
  if (!world) return nullptr;
  const XY origin = world->clientWindow ? XY{0, 0} : world->ActualDrawPosition();
  const XY p{point.x - origin.x, world->Size().h - (point.y - origin.y)};
  Matrix4 m;
  world->GetModel3DMatrix(m);
  const unsigned long setAside = node->draw_style & (kDrawStyleGroup | kDrawStyleGrabMouse);
  node->draw_style &= ~setAside;
  float depth = kNoPick;
  XYZ position{};
  XYZ normal{};
  XY texCoord{kNoPick, kNoPick};
  NamedDrawingObject* hit = node->Pick(p, &m, 0, depth, position, normal, texCoord, kOwnCoordinates);
  node->draw_style |= setAside;
  if (hit && g_appContext) {
    PickStruct& record = g_appContext->pickInfo;
    record.point = position;
    record.normal = normal;
    record.u = texCoord.x;
    record.v = texCoord.y;
    record.depth = depth;
  }
  return hit;
}

bool Model3D::MapPointToObjectTexture(Object3D* node, XY& point) {
  Model3D* world = node ? node->GetOutmostModel() : nullptr;
  if (!world || !(node->ObjTag3D() & kTag3DGeometry)) return false;
  auto* texture = dynamic_cast<TextureObject*>(node->GetTexture());
  auto* shown = texture ? dynamic_cast<NamedDrawingObject*>(texture->obj) : nullptr;
  if (!shown) return false;
  Matrix4 m;
  world->GetModel3DMatrix(m);
  float depth = kNoPick;
  XYZ position{};
  XYZ normal{};
  XY texCoord{kNoPick, kNoPick};
  if (node->Pick(world->RectanglePoint(point), &m, 0, depth, position, normal, texCoord, kOwnCoordinates) != node)
    return false;
  const WH size = shown->SizeBeforeTransform();
  point = XY{texCoord.x * size.w, (1 - texCoord.y) * size.h};
  return true;
}

namespace {

// The mirror position of a child: unset stays unset, else the negated
// coordinate of the child's centre.
void FlipChildren(Model3D& world, unsigned short axis, float at) {
  for (TreeNode* node : ChildrenOf(&world)) {
    Object3D* child = AsObject3D(node);
    if (!child) continue;
    XYZ centre{};
    child->GetCenter(centre);
    child->Flip(axis, at == kNoPick ? kNoPick : -(axis == 4 ? centre.x : centre.y));
  }
}

}  // namespace

void Model3D::HFlip(float x, bool) { FlipChildren(*this, 4, x); }

void Model3D::VFlip(float y, bool) { FlipChildren(*this, 5, y); }
