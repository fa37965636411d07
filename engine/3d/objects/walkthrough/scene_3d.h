// Scene3D (script class "Scene3D", on "Perspective"): the walk-through
// world. A perspective world whose viewer walks, drives or flies through it:
// keys, drags, the wheel and a joystick set the steering input, and a timer
// step (code 8, every `interval` ms) moves the eye and the centre by the
// navigation mode, lets the endless-looking scenery shapes (ground, sky,
// water, wall, cosmos, tunnel) follow the viewer, places the first role,
// loads the content zones and rooms around the viewer and raises the
// script events of the walk.
//
// Most events go along the scene chain: the child "maingroup" (when there
// is one), then the first role (when set), then the scene itself; the
// first receiver whose handler handles the event ends the chain.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/3d/scene/model_3d.h"
#include "engine/core/list.h"

class Dictionary;
class Doorway;
class Material;
class Path3D;
class Region3D;
class Region3DList;
class Room;
class Shape3D;
class TaggedValue;
class Zone3D;

// The enumeration "NavgateStyle": how a step moves the viewer.
enum NavgateStyle : uint16_t {
  kNavSteering = 0,
  kNavStraight = 1,
  kNavFlight = 2,
  kNavAbsolute = 3,
  kNavFreeFlight = 4,
};

// The flag set "RoleStyle": first-role and step options.
enum RoleStyleBit : uint32_t {
  kRoleKeepOrientation = 1u << 0,
  kRoleOnGround = 1u << 1,
  kRoleOnWater = 1u << 2,
  kRoleStepCallback = 1u << 3,
  kRoleAutoLoadRoom = 1u << 4,
  kRoleBirdsEye = 1u << 5,
};

// Bits of Scene3D::state.
enum Scene3DStateBit : uint32_t {
  kScenePaused = 1u << 0,
  // The first scenery is still to be set up by the next step.
  kSceneFirstSceneryPending = 1u << 31,
};

// The timer code of the walk's step.
constexpr uint32_t kSceneStepTimer = 8;
// The zone index while the walker is in no zone.
constexpr int kNoZoneIndex = -100000;
// The largest pitch, either way, that the elevation may be set to.
constexpr double kMaxElevation = 1.4;

// Fills the "$input" dictionary that one receiver of a scene event owns.
using SceneEventInput = std::function<void(Dictionary* input)>;

// Adds an "XYZScale" value under the name.
void AddTripleInput(Dictionary* args, const char* name, const XYZ& value);

// The speed limited to -limit ... limit, then brought toward 0 by the
// resistance (stopping at 0).
void DampSpeed(float& speed, float resistance, float limit);
// The height of the room's "floor" (an Object3D child) under the position;
// 0 without a room, a floor or a height there.
float FloorHeightUnder(NamedObject* room, const XYZ& position);

class Scene3D : public Perspective {
 public:
  Scene3D(unsigned long classId, const char* name, NamedObject* parent);
  // A scene of the registered class "Scene3D".
  Scene3D(const char* name, NamedObject* parent);

  // ---- Object model (scene_3d.cpp)
  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void WhenTimerEvent(unsigned int code, void* data) override;
  // Clears every reference field that holds the object (not only the
  // first), answering the first one's address.
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  NamedObject* IsAnimateObj(List<NamedObject*>& out) override;
  void SetAnimateStartFrame(int frame, float rate) override;
  float AnimateStartFrame(float rate) override;
  int ExecuteAnimation(unsigned short code, int value) override;
  int ExecuteAnimation(unsigned short code) override;
  // Marks the material as scenery when it dresses the ground, the water or
  // the sky.
  void SetObjectMaterial(Material* material, Object3D* node) override;
  // An elevation outside -1.4 ... 1.4 is refused.
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  void WhenAttributeChanged(void* member) override;

  // ---- Input (scene_3d_navigation.cpp)
  bool WhenKey(unsigned key, const char* text) override;
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  unsigned char WhenJoystickInput(unsigned long kind, JoystickMessage* message) override;

  // ---- Scenery and first role (scene_3d_ground.cpp)
  void SetScenery() override;
  // The height of the shape's surface grid under the position, the grid
  // tiled endlessly about the origin.
  float GetSurfaceHeight(Shape3D* shape, XYZ& position);
  void SetSurfaceRange(Shape3D* shape);
  void SetCylinderRange(Shape3D* shape);
  void SetSphereRange(Shape3D* shape);
  void SetTunnelRange(Shape3D* shape);
  void SetFirstRole(Object3D* role);
  void SetFirstRoles();

  // ---- Zones and sceneries (scene_3d_zones.cpp)
  Zone3D* LoadZone(int x, int y, int z, unsigned char preload);
  Zone3D* CheckZone();
  Zone3D* LoadScenery(const char* file, unsigned char preload, Doorway* doorway);
  Zone3D* GetOutsideScenery(Doorway* doorway);
  // The back ends of the script methods of the same names.
  Room* CurrentRoom();
  Doorway* EnterDoor();
  void LoadRoom(Doorway* door, bool preload);
  void UnloadRoom(const char* room);
  // A world file taken over anew: the loaded zones and sceneries go and
  // the first scenery is set up again by the next step.
  void BeforeWorldTaken(Model3D& loaded) override;

  // ---- The walk (scene_3d.cpp, scene_3d_step.cpp)
  // zone_path becomes a copy of the text.
  void SetContentPath(const char* text);
  // One movement step and a redraw, while initialised and not paused.
  void Flying();
  // One movement step.
  void StepMovement();
  // The change of the eye's height that keeps it at the home eye height
  // (plus foot_offset) above the current room's floor; 0 without a room.
  float GetFloorHeight();
  void ClearInvisibleScene() {}
  void Pause() { state |= kScenePaused; }
  void Continue() { state &= ~kScenePaused; }

  // Raises `event` along the scene chain, each receiver with its own
  // "$input" filled by `input` (none without); true when a receiver
  // handled it, `result` then holding its answer.
  bool RaiseSceneChainEvent(const char* event, const SceneEventInput& input, TaggedValue& result);

  // ---- Script fields, in the class's order
  Shape3D* ground = nullptr;      // referenced
  Shape3D* sky = nullptr;         // referenced
  Shape3D* wall = nullptr;        // referenced
  Shape3D* water = nullptr;       // referenced
  Shape3D* cosmos = nullptr;      // referenced
  Shape3D* tunnel = nullptr;      // referenced
  Object3D* first_role = nullptr;  // referenced
  Object3D* spread = nullptr;      // referenced
  float foot_offset = 0;
  char* wall_group = nullptr;     // owned
  char* horizon_group = nullptr;  // owned
  char* init_scenery = nullptr;   // owned
  char* cosmos_group = nullptr;   // owned
  char* accompany = nullptr;      // owned
  char* barrier = nullptr;        // owned
  char* zone_path = nullptr;      // owned
  int32_t x_visible = 20;
  int32_t z_visible = 20;
  int32_t wall_visible = 20;
  int32_t cosmos_visible = 20;
  int32_t tunnel_visible = 50;
  XYZ zone_size{500, 0, 500};
  uint16_t nav_style = kNavSteering;  // NavgateStyle
  uint32_t role_style = 0;            // RoleStyle
  XYZ direction{0, 0, 0};
  float omega = 0.1f;
  float speed = 0;
  float speed_limit = 100;
  float resistance = 0;
  float accelerate = 0.1f;
  float alt_speed = 0;
  float disturb = 0;
  float high_limit = 0;
  float low_limit = 0;
  int32_t interval = 50;
  double elevation = 0;
  int32_t joy_speedup = 2;
  int32_t joy_break = 4;
  uint32_t key_speedup = '=';  // KeySym
  uint32_t key_break = '-';    // KeySym

  // ---- Internal members
  float thrust = 0;
  uint8_t navigating = 0;
  uint32_t state = kSceneFirstSceneryPending;
  List<Zone3D*> zones;      // the zones are children of the scene
  List<Zone3D*> sceneries;  // the sceneries are children of the scene
  Zone3D* current_scenery = nullptr;
  Path3D* followed_path = nullptr;
  std::array<int, 3> zone_index{kNoZoneIndex, kNoZoneIndex, kNoZoneIndex};
  Zone3D* current_zone = nullptr;
  int32_t start_offset = 0;  // ms

 private:
  // The motion rules of the modes (scene_3d_navigation.cpp).
  void Straight();
  void Absolute();
  void FreeFlying();
  // Steering and Flight.
  void Steering();
  // Turns the centre about the eye so that the view keeps its pitch at
  // `elevation`.
  void SetElevation();
  // The speed change of the accelerate and brake controls.
  float ControlStep() const;
  // A drag with the left button: the new steering input and thrust.
  void SteerByDrag(XY press, XY release, uint32_t milliseconds);
  // What a released control takes back: its thrust, its turn (direction.x).
  enum LetGoPart : uint8_t { kLetGoThrust = 1, kLetGoTurn = 2 };
  // A pressed control's input, which no step has applied yet.
  void Pressed();
  // A release takes the parts back at once; when it comes before any step
  // applied the press (a tap between two steps, or the press and release of
  // one event batch), the next step still applies what the press set, once.
  void LetGo(uint8_t parts);
  void ReplayTap();
  void EndTap();

  // The last left-button press on the scene: where and when (ms).
  XY pressAt_{0, 0};
  uint32_t pressMs_ = 0;
  // A press since the last step, and what a release took back before it.
  bool pressUnstepped_ = false;
  uint8_t tapped_ = 0;  // LetGoPart bits
  float tappedThrust_ = 0;
  float tappedTurn_ = 0;
};

// Registers the walk-through world's script classes with their sets.
void InitializeScene3DClasses();
