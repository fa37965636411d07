/*
 * Builds a room's parts along its footline, stops the walker there and orders the walls for
 * drawing. Each rebuild empties the wall list, frees the built-in children and walks the footline
 * again, placing a wall per segment and a floor and ceiling per stroke. A stamp of the footline's
 * shape is taken with each build, and drawing compares it to notice later edits. The wall list
 * holds plain pointers to children, so it has to be emptied or trimmed whenever walls go.
 */
#include "engine/3d/objects/walkthrough/room.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/geometry/geo_stream.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/path_measure.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_group.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr float kWallHalfTurn = 3.1415926f;

// A point of an outline in the floor plane: (x, z) of a 3D point, (x, y) of
// a 2D one; y is 0.
XYZ FloorPoint(const GeoStream* points, int dimension, int k) {
  const XYZ p = PathPoint(points, dimension, k);
  return XYZ{p.x, 0, dimension == 3 ? p.z : p.y};
}

Material* MaterialChild(NamedObject* room, const std::string& name) {
  return AsMaterial(NamedObjectOf(room->MyChild(name.c_str())));
}

Object3D* Object3DChild(NamedObject* room, const std::string& name) { return AsObject3D(room->MyChild(name.c_str())); }

// Gives `node` the material (referenced); nothing without one.
void Dress(Geometry3D* node, NamedObject* paint) {
  if (!paint) return;
  node->material = paint;
  paint->AddRefObject(node);
}

// The turn about y that carries the x axis onto the direction (dx, 0, dz).
double WallAngle(float dx, float dz) {
  const XYZ along{dx, 0, dz};
  float angle = VectorAngle(XYZ{1, 0, 0}, along);
  // Near 0 and near a half turn the cross product almost vanishes and its sign is unreliable, so
  // these two angles are returned as fixed values.
  if (std::fabs(angle) < 0.001f) return 0;
  if (std::fabs(angle - kWallHalfTurn) < 0.001f) return kWallHalfTurn;
  XYZ normal{0, 0, 0};
  CrossProduct(XYZ{1, 0, 0}, along, normal);
  // The cross product's y is -dz, which gives the angle its sign: the direction (0, 0, 1) turns by
  // minus a quarter turn, (0, 0, -1) by plus a quarter.
  if (normal.y < 0) angle = -angle;
  return angle;
}

// The fan of floor or ceiling triangles over n points: around the first
// point, or with `fromCentre` around an extra point 0 in the middle.
IntegerStream* FanIndex(int n, bool fromCentre) {
  // Four points around the first give 2 triangles, (0, 2, 1) and (0, 3, 2). Around a centre the
  // outline's points are numbered 1 to 4 and give 3, one for each consecutive pair.
  const int last = fromCentre ? n - 1 : n - 2;
  const int triangles = last;
  if (triangles < 1) return nullptr;
  // Each triangle takes three indices and a closing -1.
  IntegerStream* index = NewIntegerStream(triangles * 4);
  if (!index) return nullptr;
  int32_t* at = index->Elements();
  for (int k = 1; k <= last; ++k) {
    *at++ = 0;
    *at++ = k + 1;
    *at++ = k;
    *at++ = -1;
  }
  return index;
}

}  // namespace

Room::Room(unsigned long classId, const char* name, NamedObject* parent) : Group3D(classId, name, parent) {}

Room* AsRoom(TreeNode* node) { return dynamic_cast<Room*>(node); }

// ---- Object model

void Room::Initialize() {
  // The stairs can supply the missing footline, so they are asked before the first build.
  AdoptStairFootline();
  if (footline) RebuildGeometry();
  Group3D::Initialize();
}

void Room::Clearance() {
  walls_.clear();
  Group3D::Clearance();
}

void Room::BeforeChildClearance() {
  // The reference is given back before the children are cleared, because an adopted footline is
  // itself a child of this room.
  if (footline) footline->SubRefObject(this);
  footline = nullptr;
  Group3D::BeforeChildClearance();
}

void Room::WhenAttributeChanged(void* member) {
  if (member == &footline) ForgetLineFootline();
  // Before initialization a write builds nothing; Initialize then builds once with all the fields
  // set.
  if ((member == &footline || member == &room_style || member == &height) && (flags & kObjInitialized))
    RebuildGeometry();
  Group3D::WhenAttributeChanged(member);
}

void* Room::RefObjectDeleted(NamedObject* gone) {
  // The cached line was made from the footline that is going, so both are let go together.
  if (gone && gone == footline) {
    footline = nullptr;
    ForgetLineFootline();
    return &footline;
  }
  return Group3D::RefObjectDeleted(gone);
}

void Room::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == footline) {
    footline = now;
    ForgetLineFootline();
    if (flags & kObjInitialized) RebuildGeometry();
  }
  Group3D::RefObjectChanged(old, now);
}

void Room::ClearChildRecord(NamedObject* child) {
  // An author's wall that goes leaves no record behind.
  std::erase_if(walls_, [child](const RoomWall& record) { return record.wall == child; });
  Group3D::ClearChildRecord(child);
}

void Room::ClearComponent() {
  ForgetLineFootline();
  RebuildGeometry();
}

void Room::ForgetLineFootline() { lineFootline_.Forget(); }

Outline* Room::FloorFootline() {
  auto* shape = dynamic_cast<Outline*>(footline);
  if (!shape) return nullptr;
  if (shape->Dimension() == 2) return shape;
  return lineFootline_.For(shape, this, true);
}

// ---- Building

void Room::RebuildGeometry() {
  // Emptied before the children are freed, as the records point at them.
  walls_.clear();
  RemoveBuiltParts();
  // The cached line is a built-in child too, so this comes after the removal, which has already
  // freed it.
  lineFootline_.Released();
  builtStamp_ = ShapeStamp(dynamic_cast<Outline*>(footline));
  BuildGeometry(dynamic_cast<Outline*>(footline));
}

void Room::BuildGeometry(Outline* shape) {
  if (!shape) return;
  // A group is built member by member. Segment numbers start again at 0 in each, so "material0"
  // dresses the first made wall of every member.
  if (!shape->IsSingleStroke()) {
    (void)shape->GetDrawPoints();
    for (Outline* member : OutlineChildren(shape)) BuildGeometry(member);
    return;
  }
  const GeoStream* points = shape->GetDrawPoints();
  const int d = shape->Dimension();
  const int n = PointCount(points, d);
  if (n < 1) return;
  NamedObject* wallMaterial = MaterialChild(this, "wall_material");
  NamedObject* floorMaterial = MaterialChild(this, "floor_material");
  NamedObject* ceilingMaterial = MaterialChild(this, "ceiling_material");
  // A stroke of n points gets n - 1 walls: a square needs its first point repeated as a fifth to
  // have four.
  for (int i = 0; i + 1 < n; ++i) {
    const XYZ p1 = FloorPoint(points, d, i);
    const XYZ p2 = FloorPoint(points, d, i + 1);
    // An author's wall comes first; without one, the custom-wall bit leaves the segment open, and
    // otherwise a wall is made.
    if (Object3D* custom = Object3DChild(this, "wall" + std::to_string(i))) {
      FitCustomWall(custom, Distance(p1, p2));
      PlaceWall(custom, p1, p2, false);
    } else if (!(room_style & kRoomCustomWall)) {
      MakeWall(i, p1, p2, wallMaterial);
    }
  }
  if (n < 3) return;
  if (!Object3DChild(this, "floor") && !(room_style & kRoomCustomFloor))
    MakeFaces(points, d, 0, "floor", floorMaterial);
  if (!Object3DChild(this, "ceiling") && !(room_style & kRoomCustomCeiling))
    MakeFaces(points, d, height, nullptr, ceilingMaterial);
}

void Room::FitCustomWall(Object3D* wall, float length) {
  XYZWHD box{0, 0, 0, 0, 0, 0};
  wall->BoundBoxBeforeTransform(box, 0);
  // The scale is set, not multiplied, so repeated builds do not add up: a wall 50 wide on a
  // segment of 200 gets 4. A wall with almost no width is left alone, which avoids dividing by
  // nearly zero.
  if (box.w > 0.001f && box.w != length) wall->scale.x = length / box.w;
}

void Room::MakeWall(int index, XYZ p1, XYZ p2, NamedObject* wallMaterial) {
  ObjType* planeType = RegisteredType("Plane");
  if (!planeType) return;
  auto* wall = new Shape3D(nullptr, this);
  wall->flags |= kObjInternal;
  // The made wall takes over the room's own choice of which face sides to show.
  wall->style |= style & (kFaceFrontFaceOnly | kFaceBackFaceOnly);
  auto* plane = dynamic_cast<Plane*>(planeType->NewObject("surface", wall));
  if (plane) {
    // The sizes and grid are set before Initialize, so the plane is initialized with its final
    // shape.
    plane->x_size = Distance(p1, p2);
    plane->y_size = height;
    plane->i_num = grid;
    plane->j_num = grid;
    plane->flags |= kObjSharedReference;
    plane->Initialize();
    wall->surface = plane;
    plane->AddRefObject(wall);
  }
  NamedObject* paint = MaterialChild(this, "material" + std::to_string(index));
  // The segment's own material wins over the common wall material.
  Dress(wall, paint ? paint : wallMaterial);
  PlaceWall(wall, p1, p2, true);
  wall->Initialize();
}

// Centres the wall on its segment and turns its x axis along it. From (0, 0, 0) to (200, 0, 0) at
// height 108, a made wall gets the centre (100, 54, 0) and angle 0.
void Room::PlaceWall(Object3D* wall, XYZ p1, XYZ p2, bool made) {
  wall->axis = XYZ{0, 1, 0};
  wall->angle = WallAngle(p2.x - p1.x, p2.z - p1.z);
  wall->center.x = (p1.x + p2.x) / 2;
  wall->center.z = (p1.z + p2.z) / 2;
  // An author's wall keeps the y it was given.
  if (made) wall->center.y = height / 2;
  wall->PlacementChanged();
  // Drawing sorts by this copy of the centre, so the record is written after the placement is
  // final.
  walls_.push_back(RoomWall{wall->center, wall});
}

void Room::MakeFaces(const GeoStream* points, int dimension, float level, const char* name, NamedObject* paint) {
  const int n = PointCount(points, dimension);
  const bool fromCentre = room_style & kRoomFromCenter;
  XYZStream* corners = NewXYZStream(fromCentre ? n + 1 : n);
  IntegerStream* index = FanIndex(n, fromCentre);
  // Either allocation can fail alone, so whatever was made is freed and no face set is added.
  if (!corners || !index) {
    MemFree(corners);
    MemFree(index);
    return;
  }
  XYZ* at = corners->Elements();
  if (fromCentre) {
    // The centre is the middle of the bounding box, not the mean of the points: corners (0, 0),
    // (4, 0), (4, 2), (0, 2) give (2, 1). It goes in as point 0, where FanIndex expects it.
    XYZ low = FloorPoint(points, dimension, 0), high = low;
    for (int k = 1; k < n; ++k) {
      const XYZ p = FloorPoint(points, dimension, k);
      low = XYZ{std::min(low.x, p.x), 0, std::min(low.z, p.z)};
      high = XYZ{std::max(high.x, p.x), 0, std::max(high.z, p.z)};
    }
    *at++ = XYZ{(low.x + high.x) / 2, level, (low.z + high.z) / 2};
  }
  for (int k = 0; k < n; ++k) {
    const XYZ p = FloorPoint(points, dimension, k);
    *at++ = XYZ{p.x, level, p.z};
  }
  auto* faces = new FaceSet(name, this);
  faces->flags |= kObjInternal;
  faces->points = corners;
  faces->index = index;
  Dress(faces, paint);
  faces->Initialize();
}

namespace {

// A copy of a stair's side under the footline; a copy comes out 2D (the 3D
// lines share the class of the 2D ones), so the side's dimension is kept
// by hand.
void CopySide(Outline& side, OutlineGroup& sides) {
  Object* made = side.Copy(&sides, nullptr, 0, 1);
  auto* copy = dynamic_cast<Outline*>(made ? made->AsNamedObject() : nullptr);
  // A failed copy, a 2D side and a copy that is already 3D need no correction.
  if (!copy || !side.Is3D() || copy->Is3D()) return;
  copy->style |= kOutline3D;
  copy->ClearInternalPoints();
}

}  // namespace

// Every built-in child goes but a footline the room made itself, which is
// what it builds along.
void Room::RemoveBuiltParts() {
  // Collected first, because removing a child while walking the child list would disturb the walk.
  std::vector<NamedObject*> parts;
  for (TreeNode* node : ChildrenOf(this))
    if (NamedObject* child = NamedObjectOf(node); child && (child->flags & kObjInternal) && child != footline)
      parts.push_back(child);
  for (NamedObject* part : parts) {
    part->RemoveForDelete();
    TreeNode::Free(part);
  }
}

void Room::AdoptStairFootline() {
  // A footline already set is kept, so sides are adopted only when there is none.
  if (footline) return;
  std::vector<NamedObject*> stairs;
  for (TreeNode* node : ChildrenOf(this))
    if (NamedObject* child = NamedObjectOf(node);
        child && child->IsInstanceOf("Stair") && child->ObjTag2() != kKindSpiralStair)
      stairs.push_back(child);
  if (stairs.empty()) return;
  auto* sides = new OutlineGroup(nullptr, this);
  sides->flags |= kObjInternal | kObjSharedReference;
  sides->style |= kOutline3D;
  for (NamedObject* stair : stairs)
    for (const char* side : {"right_curve", "left_curve"}) {
      TaggedValue value;
      // A stair without this side is skipped; the other side can still be used.
      if (!stair->GetAttributeValue(side, value)) continue;
      if (auto* curve = dynamic_cast<Outline*>(static_cast<NamedObject*>(value.value.p))) CopySide(*curve, *sides);
      value.Clearance();
    }
  sides->Initialize();
  footline = sides;
  // Pairs with the SubRefObject in BeforeChildClearance. The field is set directly, without
  // WhenAttributeChanged, so the caller has to build afterwards.
  sides->AddRefObject(this);
}

// ---- The walker

bool Room::CrossFootline(XYZ from, XYZ to, XYZ& hit, float clearance) {
  // A step of no length has no direction to normalize or lengthen.
  if (!footline || SamePoint(from, to)) return false;
  XYZ step{to.x - from.x, to.y - from.y, to.z - from.z};
  Normalization(step);
  // Lengthened before the change into room space, so `clearance` is a world distance that the
  // room's scale does not alter.
  to = XYZ{to.x + step.x * clearance, to.y + step.y * clearance, to.z + step.z * clearance};
  Matrix4 placement;
  Matrix4 back;
  // The inverse is made on a copy, since the forward matrix is still needed to take the hit back
  // to world space. If either matrix is unavailable, the points are used as they are.
  const bool placed = GetGeometryMatrix(placement) && (std::memcpy(back, placement, sizeof back), GetInverseMatrix(back));
  if (placed) {
    Transform(back, from);
    Transform(back, to);
  }
  Outline* floor = FloorFootline();
  XY crossing{0, 0};
  XY edge{0, 0};
  if (!floor || !FirstCrossing(floor, XY{from.x, from.z}, XY{to.x, to.z}, crossing, edge)) return false;
  const float whole = Distance(XY{from.x, from.z}, XY{to.x, to.z});
  // The share of the lengthened step up to the crossing, measured in the floor plane and then used
  // for the height. A step of 10 with clearance 5 that meets the footline at 12 gives 12 / 15 =
  // 0.8. A purely vertical step has no length there and takes 0.
  const float t = whole > 0 ? Distance(XY{from.x, from.z}, crossing) / whole : 0;
  hit = XYZ{crossing.x, (1 - t) * from.y + t * to.y, crossing.y};
  if (placed) Transform(placement, hit);
  return true;
}

// ---- Drawing

void Room::DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  // Catches a footline whose shape was edited in place, which sets no field of the room.
  if (footline && (flags & kObjInitialized) && ShapeStamp(dynamic_cast<Outline*>(footline)) != builtStamp_)
    RebuildGeometry();
  if (walls_.empty()) {
    Group3D::DrawSelf(world, drawStyle, stack);
    return;
  }
  // The identity stands when there is no drawing context to ask.
  Matrix4 view = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  V3dGetModelViewMatrix(view);
  std::vector<std::pair<float, Object3D*>> byDepth;
  byDepth.reserve(walls_.size());
  for (const RoomWall& record : walls_) {
    // Only the copy is transformed; the record stays in room space for the next frame's view.
    XYZ eye = record.centre;
    Transform(view, eye);
    byDepth.emplace_back(eye.z, record.wall);
  }
  // Everything that is not a recorded wall is drawn first, in child order.
  for (TreeNode* child : ChildrenOf(this)) {
    Object3D* node = AsObject3D(child);
    if (!node || (node->draw_style & kDrawStyleHidden)) continue;
    const bool isWall = std::any_of(walls_.begin(), walls_.end(), [node](const RoomWall& r) { return r.wall == node; });
    if (!isWall) node->Draw(0, world, drawStyle, stack, 0);
  }
  // Farthest first: an exchange sort keeps walls of equal depth in order.
  for (size_t i = 0; i < byDepth.size(); ++i)
    for (size_t j = i + 1; j < byDepth.size(); ++j)
      if (byDepth[i].first > byDepth[j].first) std::swap(byDepth[i], byDepth[j]);
  // Eye-space z is more negative farther away, so ascending order draws -300 before -50.
  for (const auto& [depth, wall] : byDepth)
    if (!(wall->draw_style & kDrawStyleHidden)) wall->Draw(0, world, drawStyle, stack, 0);
}
