// One step of the walk-through world: the viewer moves along the camera's
// track, a followed path or by its navigation mode; then the step is shaken,
// held within the height limits, checked against the regions of the zone,
// the barrier group and the walls of the room, the figures are placed, the
// camera follows and the script hears of every notable moment.
#include <cmath>
#include <vector>

#include "engine/3d/geometry/extrusion_surface.h"
#include "engine/3d/objects/walkthrough/doorway.h"
#include "engine/3d/objects/walkthrough/path_3d.h"
#include "engine/3d/objects/walkthrough/region_3d.h"
#include "engine/3d/objects/walkthrough/room.h"
#include "engine/3d/objects/walkthrough/scene_3d.h"
#include "engine/3d/objects/walkthrough/scenery_window.h"
#include "engine/3d/objects/walkthrough/zone_3d.h"
#include "engine/3d/scene/camera.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/geometry/collision/collision.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"

namespace {

// A rand() value times this is a fraction from 0 to slightly above 1.
constexpr double kShakeFraction = 1.0 / 32670;
// How far beyond the near distance the barrier test looks ahead of the eye.
constexpr float kBarrierReach = 0.1f;
// How far beyond the near distance a room's walls are felt.
constexpr float kWallReach = 5;
// A wall crossed this close before a doorway's passage belongs to the
// doorway.
constexpr float kDoorwayWallTolerance = 2;

// The items of a list as they are now; events may change the list.
template <class T>
std::vector<T> ItemsNow(List<T>& list) {
  std::vector<T> items;
  for (T item = list.First(); item; item = list.Next()) items.push_back(item);
  return items;
}

// What the walker does after a region or a barrier stopped its step.
enum class Blocked { kBounce, kKeepSpeed, kStop };

// The answer of an "OnOffense" or "OnBarrier" handler, read as a 16-bit
// number: 0 bounces, 2 keeps the speed, anything else (or no handler) stops.
Blocked BlockedBy(bool handled, const TaggedValue& result) {
  if (!handled) return Blocked::kStop;
  const int16_t answer = result.tag ? int16_t(result.value.w) : 0;
  if (answer == 0) return Blocked::kBounce;
  return answer == 2 ? Blocked::kKeepSpeed : Blocked::kStop;
}

// The point `reach` in front of `eye` on the line of sight toward `centre`.
XYZ AheadOfEye(const XYZ& eye, const XYZ& centre, float reach) {
  XYZ back{eye.x - centre.x, eye.y - centre.y, eye.z - centre.z};
  Normalization(back);
  return XYZ{eye.x - reach * back.x, eye.y - reach * back.y, eye.z - reach * back.z};
}

// An object as a handler argument, typed by its own class (Object when it
// has none, or for none).
void AddNodeInput(Dictionary* args, const char* name, NamedObject* node) {
  ObjType* type = node ? node->MyClass() : nullptr;
  if (!type) type = KernelType(kKernelObject);
  if (!type) return;
  TaggedValue value(type, ZeroValue());
  value.value.p = node;
  AddObjectArgument(args, name, value);
}

// The 3D members of the named object group, in group order.
std::vector<Object3D*> Group3DMembers(const char* group) {
  std::vector<Object3D*> members;
  if (!group || !*group || !g_platformContext) return members;
  for (NamedObject* member : g_platformContext->ObjectGroupObjects(group))
    if (member->ObjTag() & kTag3DObject)
      if (Object3D* node = AsObject3D(member)) members.push_back(node);
  return members;
}

// The region list's placement in the zone grid.
ZonePlacement PlacementOf(const Zone3D& zone, const XYZ& size) {
  return ZonePlacement{zone.zone_x * size.x, zone.zone_z * size.z, size.x, size.z};
}

// An event without arguments on one object; true when it was handled.
bool RaiseOn(NamedObject* receiver, const char* event) {
  if (!receiver) return false;
  TaggedValue result;
  const bool handled = receiver->CallScript(event, nullptr, result);
  result.Clearance();
  return handled;
}

bool RaiseAlongChain(Scene3D& scene, const char* event, const SceneEventInput& input = nullptr) {
  TaggedValue result;
  const bool handled = scene.RaiseSceneChainEvent(event, input, result);
  result.Clearance();
  return handled;
}

// The tests of one step after the viewer moved, with the eye and centre
// from before the move.
class WalkStep {
 public:
  explicit WalkStep(Scene3D& scene) : scene_(scene), eye0_(scene.eye), centre0_(scene.centre) {}

  void FollowTunnel();
  void AlongTrack(Camera& track);
  void Disturb();
  void KeepWithinHeightLimits();
  void CheckRegions();
  void CheckBarrier();
  void CheckDoorways();
  void CheckRoomWalls();
  // Moves the walker along the followed path; true at its end.
  bool AlongPath();
  void EndPath();

 private:
  XYZ WalkerPosition() const { return scene_.first_role ? scene_.centre : scene_.eye; }
  void GoBack() {
    scene_.eye = eye0_;
    scene_.centre = centre0_;
  }
  // The step goes back; the speed turns, stays or stops.
  void Block(Blocked how);
  // What one doorway the step passed does: leave or enter its range,
  // pass into the scenery behind it, or start the path that refers to it
  // (false then: no further doorway is looked at).
  bool PassDoorway(Zone3D& scenery, Doorway& door);
  void LeaveRange(Zone3D& scenery, Doorway& door);
  void EnterRange(Zone3D& scenery, Doorway& door);
  void EnterSceneryBehind(Doorway& door);
  void StopPath();

  Scene3D& scene_;
  const XYZ eye0_;
  const XYZ centre0_;
  // The scenery the walker was in when the step began.
  Zone3D* const scenery0_ = scene_.current_scenery;
  // Whether the step passed a doorway, and the nearest passage's distance.
  bool passedDoorway_ = false;
  float doorwayDistance_ = 100000;
};

void WalkStep::FollowTunnel() {
  Camera* track = AsCamera(scene_.camera);
  if (!scene_.tunnel || !track || !track->navigationPoints.empty()) return;
  auto* extrusion = dynamic_cast<ExtrusionSurface*>(scene_.tunnel->surface);
  if (Outline* spine = extrusion ? extrusion->record.Spine() : nullptr) track->SetNavagatingPoints(spine, false);
}

void WalkStep::AlongTrack(Camera& track) {
  Scene3D& s = scene_;
  const float u = std::fabs(s.direction.y) <= 0.0001f ? s.direction.z : s.direction.y;
  s.speed += s.thrust;
  DampSpeed(s.speed, s.resistance, s.speed_limit);
  const int64_t moved = int64_t(track.stepIndex) + TruncIndex(-u * s.speed);
  track.stepIndex = int32_t(std::clamp<int64_t>(moved, -kMaxCameraSteps, kMaxCameraSteps));
  XYZ point, along;
  if (!track.GetNavagatingPoint(point, along)) {
    RaiseAlongChain(s, "OnCameraEnd");
    return;
  }
  const float d = Distance(s.eye, s.centre);
  s.eye = point;
  s.centre = XYZ{point.x + d * along.x, point.y + d * along.y, point.z + d * along.z};
}

void WalkStep::Disturb() {
  Scene3D& s = scene_;
  if (s.disturb == 0) return;
  s.savedUp = s.up;
  const double r1 = EngineRand(), r2 = EngineRand();
  s.up.x = float((r1 * kShakeFraction - 0.5) * s.disturb + s.savedUp.x);
  s.up.z = float((r2 * kShakeFraction - 0.5) * s.disturb + s.savedUp.z);
}

void WalkStep::KeepWithinHeightLimits() {
  Scene3D& s = scene_;
  if (!(s.high_limit > s.low_limit)) return;
  float lift = 0;
  if (s.eye.y > s.high_limit)
    lift = s.high_limit - s.eye.y;
  else if (s.eye.y < s.low_limit)
    lift = s.low_limit - s.eye.y;
  s.eye.y += lift;
  s.centre.y += lift;
}

void WalkStep::Block(Blocked how) {
  GoBack();
  if (how == Blocked::kBounce)
    scene_.speed = -scene_.speed;
  else if (how == Blocked::kStop)
    scene_.speed = 0;
}

void WalkStep::CheckRegions() {
  Scene3D& s = scene_;
  Zone3D* zone = s.CheckZone();
  Region3DList* list = zone ? zone->regions : nullptr;
  if (!list) return;
  const ZonePlacement placement = PlacementOf(*zone, s.zone_size);
  Region3D* old = list->current;
  Region3D* now = list->FindRegion(WalkerPosition(), placement);
  if (now == old) return;
  Region3D* offended = (old && old->style == kRegionConstrain)  ? old
                       : (now && now->style == kRegionProhibit) ? now
                                                                : nullptr;
  if (offended) {
    XYZ hit, edge;
    const bool crossed = s.first_role ? offended->CrossingPoint(centre0_, s.centre, hit, edge, placement)
                                      : offended->CrossingPoint(eye0_, s.eye, hit, edge, placement);
    if (crossed) {
      Dictionary* args = offended->NewInputDictionary();
      AddTripleInput(args, "pos", hit);
      AddTripleInput(args, "dir", edge);
      TaggedValue result;
      const bool handled = offended->CallScript("OnOffense", args, result);
      Block(BlockedBy(handled, result));
      result.Clearance();
      // The zone (and its regions) may have gone with a handler.
      if (s.current_zone == zone) list->current = old;
      return;
    }
  } else {
    RaiseAlongChain(s, "OnRegionChange", [old, now](Dictionary* args) {
      AddNodeInput(args, "old", old);
      AddNodeInput(args, "new", now);
    });
    if (s.current_zone != zone) return;
  }
  RaiseOn(old, "OnExit");
  RaiseOn(now, "OnEnter");
}

void WalkStep::CheckBarrier() {
  Scene3D& s = scene_;
  const std::vector<Object3D*> members = Group3DMembers(s.barrier);
  if (members.empty()) return;
  const float reach = s.viewNear + kBarrierReach;
  CollisionStruct query;
  query.from = AheadOfEye(eye0_, centre0_, reach);
  query.to = AheadOfEye(s.eye, s.centre, reach);
  query.radius = 0;
  for (Object3D* member : members) {
    CollisionStruct record = query;
    if (!EstimateCollision(record, member, nullptr) || !CollisionTest(record, member, nullptr)) continue;
    TaggedValue result;
    const bool handled =
        s.RaiseSceneChainEvent("OnBarrier", [member](Dictionary* args) { AddNodeInput(args, "obj", member); }, result);
    Block(BlockedBy(handled, result));
    result.Clearance();
    return;
  }
}

// "OnEnterRoom" on `receiver`: the rooms are named by their file names
// without folders and extension; the new room is left out for the new
// scenery itself.
bool RaiseRoomEntryEvent(const char* name, Zone3D* old, Zone3D* now, Doorway* door, NamedObject* receiver) {
  if (!receiver) return false;
  Dictionary* args = receiver->NewInputDictionary();
  const auto room = [](Zone3D* scenery) {
    return scenery && scenery->Name() ? GetPureFileName(scenery->Name(), false) : std::string();
  };
  AddTextArgument(args, "oldroom", room(old).c_str());
  if (receiver != now) AddTextArgument(args, "newroom", room(now).c_str());
  AddTextArgument(args, "door", door && door->Name() ? door->Name() : "");
  TaggedValue result;
  const bool handled = receiver->CallScript(name, args, result);
  result.Clearance();
  return handled;
}

void WalkStep::CheckDoorways() {
  Zone3D* scenery = scene_.current_scenery;
  if (!scenery) return;
  for (Doorway* door : ItemsNow(scenery->doorways)) {
    if (!PassDoorway(*scenery, *door)) return;
    // A handler may have unloaded the scenery, and its doorways with it.
    if (!scene_.sceneries.Contains(scenery)) return;
  }
}

bool WalkStep::PassDoorway(Zone3D& scenery, Doorway& door) {
  Scene3D& s = scene_;
  float distance = 0;
  if (!door.TestPassage(eye0_, s.eye, s.viewNear + kWallReach, distance)) return true;
  passedDoorway_ = true;
  doorwayDistance_ = std::min(doorwayDistance_, distance);
  if (door.status & kDoorExitRange)
    LeaveRange(scenery, door);
  else if (door.status & kDoorEnterRange)
    EnterRange(scenery, door);
  if (!s.sceneries.Contains(&scenery)) return false;
  if (door.status & kDoorOnExit) {
    if (doorwayDistance_ <= Distance(s.eye, eye0_)) EnterSceneryBehind(door);
    return true;
  }
  if (!(door.status & kDoorOnEnter) || s.followed_path) return true;
  for (NamedObject* referrer : ItemsNow(door.referrers)) {
    if (referrer->ObjTag2() != kKindPath3D) continue;
    if (Path3D* path = AsPath3D(referrer)) {
      path->AddRefObject(&s);
      s.followed_path = path;
      return false;
    }
  }
  return true;
}

void WalkStep::LeaveRange(Zone3D& scenery, Doorway& door) {
  door.SetOpen(false);
  RaiseDoorwayEvent("OnLeaveDoor", &scenery, &door);
  Zone3D* behind = scene_.GetOutsideScenery(&door);
  if (Doorway* entry = behind ? behind->entry_doorway : nullptr) {
    entry->SetOpen(false);
    RaiseDoorwayEvent("OnLeaveDoor", &scenery, entry);
  }
}

void WalkStep::EnterRange(Zone3D& scenery, Doorway& door) {
  Scene3D& s = scene_;
  door.SetOpen(true);
  RaiseDoorwayEvent("OnEnterDoor", &scenery, &door);
  const bool autoLoad = (s.role_style & kRoleAutoLoadRoom) || (door.doorway_style & kDoorwayAutoLoad);
  if (!autoLoad || !door.entry || !*door.entry || !(door.status & kDoorExiting)) return;
  Zone3D* behind = s.GetOutsideScenery(&door);
  if (!behind) behind = s.LoadScenery(door.entry, 0, &door);
  Doorway* entry = behind ? behind->entry_doorway : nullptr;
  if (!entry) return;
  entry->SetOpen(true);
  RaiseDoorwayEvent("OnEnterDoor", &scenery, entry);
  entry->status |= kDoorWithinDoorRange;
  door.status &= ~uint32_t(kDoorWithinDoorRange);
}

void WalkStep::EnterSceneryBehind(Doorway& door) {
  Scene3D& s = scene_;
  Zone3D* behind = s.GetOutsideScenery(&door);
  if (!behind || behind == s.current_scenery) return;
  s.current_scenery = behind;
  if (!RaiseRoomEntryEvent("OnEnterRoom", scenery0_, behind, &door, behind) &&
      !RaiseRoomEntryEvent("OnEnterRoom", scenery0_, behind, &door, NamedObjectOf(s.MyChild("maingroup"))))
    RaiseRoomEntryEvent("OnEnterRoom", scenery0_, behind, &door, &s);
  if (s.sceneries.Contains(behind)) behind->draw_style &= ~kDrawStyleHidden;
}

bool WalkStep::AlongPath() {
  Scene3D& s = scene_;
  s.speed += s.thrust;
  DampSpeed(s.speed, s.resistance, s.speed_limit);
  XYZ along{s.centre.x - s.eye.x, s.centre.y - s.eye.y, s.centre.z - s.eye.z};
  XYZ walker = WalkerPosition();
  const float height = walker.y;
  if (s.current_scenery) walker.y = s.current_scenery->center.y;
  const bool ended = s.followed_path->StepAlongPath(walker, along, s.speed);
  walker.y = height;
  const float d = Distance(s.eye, s.centre);
  const XYZ reach{d * along.x, d * along.y, d * along.z};
  if (s.first_role) {
    s.centre = walker;
    s.eye = XYZ{walker.x - reach.x, walker.y - reach.y, walker.z - reach.z};
  } else {
    s.eye = walker;
    s.centre = XYZ{walker.x + reach.x, walker.y + reach.y, walker.z + reach.z};
  }
  return ended;
}

void WalkStep::StopPath() {
  Scene3D& s = scene_;
  if (s.followed_path) s.followed_path->SubRefObject(&s);
  s.followed_path = nullptr;
}

void WalkStep::EndPath() {
  Scene3D& s = scene_;
  if (!RaiseAlongChain(s, "OnPathEnd")) StopPath();
  s.speed = 0;
  s.thrust = 0;
}

void WalkStep::CheckRoomWalls() {
  Scene3D& s = scene_;
  Room* room = s.current_scenery ? s.current_scenery->room : nullptr;
  if (!room || !room->footline) return;
  XYZ hit;
  if (!room->CrossFootline(eye0_, s.eye, hit, s.viewNear + kWallReach)) return;
  if (passedDoorway_ && doorwayDistance_ - Distance(hit, eye0_) < kDoorwayWallTolerance) return;
  GoBack();
  s.speed = 0;
  s.thrust = 0;
  StopPath();
}


}  // namespace

void Scene3D::StepMovement() {
  if (state & kSceneFirstSceneryPending) {
    SetScenery();
    if (init_scenery && *init_scenery) current_scenery = LoadScenery(init_scenery, 0, nullptr);
    state &= ~kSceneFirstSceneryPending;
  }
  WalkStep step(*this);
  if (disturb != 0) up = savedUp;
  step.FollowTunnel();
  bool pathEnded = false;
  Camera* track = AsCamera(camera);
  if (track && (track->path || !track->navigationPoints.empty())) {
    step.AlongTrack(*track);
  } else if (followed_path) {
    pathEnded = step.AlongPath();
  } else {
    ReplayTap();
    switch (nav_style) {
      case kNavStraight:
        Straight();
        break;
      case kNavAbsolute:
        Absolute();
        break;
      case kNavFreeFlight:
        FreeFlying();
        break;
      case kNavSteering:
      case kNavFlight:
        // With Shift held the walker slides sideways instead of turning, at
        // least a little faster than the resistance takes away.
        if (g_platformContext && (g_platformContext->modifierState & kKeyStatusShift)) {
          if (speed <= resistance) speed = resistance + 0.1f;
          Straight();
        } else {
          Steering();
        }
        break;
      default:
        break;
    }
  }
  EndTap();
  step.Disturb();
  step.KeepWithinHeightLimits();
  step.CheckRegions();
  step.CheckBarrier();
  step.CheckDoorways();
  step.CheckRoomWalls();
  if (current_scenery) current_scenery->BackToFront(false);
  if (pathEnded) step.EndPath();
  SetFirstRoles();
  if ((track = AsCamera(camera))) {
    track->workingEye = eye;
    track->workingCentre = centre;
    track->SetCameraLight();
  }
  if (role_style & kRoleStepCallback) RaiseAlongChain(*this, "OnStep");
}
