// Room (script class "Room"): a group that builds its own walls, floor and
// ceiling from its floor outline (the footline, in the room's x-z plane),
// blocks the walker of the walk-through world at its walls and draws its
// walls back to front. One wall stands on every pair of consecutive
// footline points; the outline is not closed for it. Children the author
// names "wall0", "wall1", ... "floor" and "ceiling" replace the parts the
// room would make, "material0", ... "wall_material", "floor_material" and
// "ceiling_material" dress them; the parts the room makes are built-in
// children, made again whenever the shaping fields change.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/3d/objects/walkthrough/floor_line.h"
#include "engine/3d/scene/group_3d.h"

class Outline;

// Bits of `room_style` (the set "RoomStyle").
enum RoomStyleBit : uint32_t {
  kRoomCustomCeiling = 1u << 0,
  kRoomCustomFloor = 1u << 1,
  kRoomFromCenter = 1u << 2,
  kRoomCustomWall = 1u << 3,
};

// The kind (ObjTag2) of spiral stairs, whose sides make no walls.
constexpr unsigned long kKindSpiralStair = 201;

// The height a new room is given.
constexpr float kRoomDefaultHeight = 108.0f;

// One wall made or placed by the last build: its centre as the build set it
// and the wall object (a child of the room).
struct RoomWall {
  XYZ centre{0, 0, 0};
  Object3D* wall = nullptr;
};

class Room : public Group3D {
 public:
  Room(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void WhenAttributeChanged(void* member) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void ClearChildRecord(NamedObject* child) override;
  // A stair of the room changed its sides: the walls follow.
  void ResetImage() override { ClearComponent(); }

  using NamedDrawingObject::DrawSelf;
  // ---- Scene node
  // The walls are drawn after the other children, farthest first.
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;

  // ---- The room's own operations
  // Walls, floor and ceiling for one outline (each member of a group).
  void BuildGeometry(Outline* shape);
  // Drops every built-in child and the wall list, then builds along the
  // footline.
  void RebuildGeometry();
  // Without a footline: one made of the side curves of the room's stairs
  // (a spiral stair gives none), a built-in child.
  void AdoptStairFootline();
  // Whether the step from `from` to `to`, lengthened by `clearance`,
  // crosses the footline; `hit` takes the crossing in world space.
  bool CrossFootline(XYZ from, XYZ to, XYZ& hit, float clearance);
  // Drops the cached line of a 3D footline and builds again.
  void ClearComponent();
  // The footline as the tests read it in the floor plane: itself when 2D,
  // else its cached line (made on first need); null when there is none.
  Outline* FloorFootline();

  const std::vector<RoomWall>& Walls() const { return walls_; }
  int WallCount() const { return int(walls_.size()); }

  // Script fields.
  uint32_t room_style = 0;  // RoomStyle
  float height = kRoomDefaultHeight;
  NamedObject* footline = nullptr;  // referenced

  // Points per side of every wall surface the room makes.
  int grid = 2;

 private:
  void ForgetLineFootline();
  void RemoveBuiltParts();
  // Stretches an author's wall along x to the segment's length.
  void FitCustomWall(Object3D* wall, float length);
  void MakeWall(int index, XYZ p1, XYZ p2, NamedObject* wallMaterial);
  void PlaceWall(Object3D* wall, XYZ p1, XYZ p2, bool made);
  void MakeFaces(const GeoStream* points, int dimension, float level, const char* name, NamedObject* paint);

  std::vector<RoomWall> walls_;
  // The line (or group of lines) through the (x, z) of a 3D footline, a
  // built-in child.
  FloorLine lineFootline_;
  // The footline's shape when the room was built along it.
  uint64_t builtStamp_ = 0;
};

Room* AsRoom(TreeNode* node);

// The set "RoomStyle" and the class "Room" (on "Group3D").
void RegisterRoomClass();
