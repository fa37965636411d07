// Doorway (script class "Doorway"): a door frame of the walk-through
// world, a 3D outline standing upright in its own x-y plane, that the walker
// passes through along its local z axis (positive z is the outside, from
// which it is entered). The doorway keeps a status word of range and
// crossing events that every passage test rewrites, opens and closes with
// animations and sounds, names the content file of the room behind it
// ("file#door": the file, then the doorway of that room to enter by) and
// raises "OnEnterDoor", "OnLeaveDoor", "OnVisibleChange" and "OnRoomLoaded".
// The frame itself is never drawn.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/3d/objects/lines/outline_3d.h"

class Scene3D;
class Zone3D;

// Bits of `doorway_style` (the set "DoorwayStyle").
enum DoorwayStyleBit : uint32_t {
  kDoorwayAutoLoad = 1u << 0,
};

// Bits of the status word (the set "DoorwayStatus").
enum DoorwayStatusBit : uint32_t {
  kDoorVisibilityChanged = 1u << 0,
  kDoorWithinDoorRange = 1u << 2,
  kDoorEnterRange = 1u << 3,
  kDoorEntering = 1u << 4,
  kDoorExitRange = 1u << 5,
  kDoorExiting = 1u << 6,
  kDoorOnExit = 1u << 7,
  kDoorOnEnter = 1u << 8,
  kDoorOpen = 1u << 9,
};
// The bits that live from one passage test to the next.
constexpr uint32_t kDoorRangeBits = 0x1FC;   // bits 2 to 8
constexpr uint32_t kDoorEventBits = 0x1F8;   // bits 3 to 8

// The kind (ObjTag2) of doorways.
constexpr unsigned long kKindDoorway = 120;

class Doorway : public Outline3D {
 public:
  Doorway(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  unsigned long ObjTag2() override { return kKindDoorway; }

  // ---- Scene node
  // Raises "OnVisibleChange" when the frame comes into or leaves the view,
  // and then may preload the room behind.
  bool VisibilityCheck(Model3D* world) override;
  using NamedDrawingObject::DrawSelf;
  // Only the visibility check: the frame is not drawn.
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;
  Outline* PathOutline() override { return GetOutline(); }

  // ---- The doorway's own operations
  // Updates the status word for the step from `from` to `to` (world space)
  // and answers whether the step passes through the frame; then `distance`
  // is the distance from `from` to the crossing. `reach` is not read.
  bool TestPassage(XYZ from, XYZ to, float reach, float& distance);
  void SetOpen(bool open);
  // The script method "LoadRoom".
  void LoadRoom(bool preload);
  // The script method "UnloadRoom": the scenery of that name, compared
  // without regard to case or the kind of path separator.
  void UnloadRoom(const char* room);

  // Script fields.
  uint32_t doorway_style = 0;  // DoorwayStyle
  char* entry = nullptr;       // owned
  float trigger_max = 10.0f;
  float trigger_min = 8.0f;
  float door_width = 20.0f;
  NamedObject* open_animation = nullptr;   // referenced
  NamedObject* close_animation = nullptr;  // referenced
  NamedObject* open_sound = nullptr;       // referenced
  NamedObject* close_sound = nullptr;      // referenced

  // The status word (DoorwayStatus), read by scripts through "GetStatus".
  uint32_t status = 0;
  // The scene that owns the doorway, set when its scenery is set up.
  Scene3D* scene = nullptr;

 private:
  // Closes the door and raises "OnLeaveDoor".
  void LeaveDoor();
  // Of a doorway that came into view: loads the room behind ahead of time
  // when the doorway or the world's role style asks for it.
  void PreloadRoomBehind(Model3D* world);
};

Doorway* AsDoorway(TreeNode* node);

// Calls the doorway's handler `handler` with "$input" {"room": the file
// name of `scenery` without folder and extension, "status"}; answers what
// CallScript answers.
int RaiseDoorwayEvent(const char* handler, NamedObject* scenery, Doorway* doorway);

// Of a scenery being unloaded: deletes the sceneries its AutoLoad doorways
// loaded, except `scenery` itself and the scene's current scenery.
void UnloadAutoLoadedRooms(Scene3D* scene, Zone3D* scenery);

// The sets "DoorwayStyle" and "DoorwayStatus".
void RegisterDoorwaySets();
// The class "Doorway" (on "Outline3D").
void RegisterDoorwayClass();
