/*
 * Turns a pointer event on a drawable into sounds, attribute routes and script calls. An event
 * enters at WhenEvent; an active sensor reports its own touch state or forwards to its children
 * first, then the base plays the sounds and repeats the event to the named group. Picking and
 * moving 3D nodes, playing sounds and group membership go through hooks and the platform context,
 * and each of these steps is skipped when its provider is absent. Group membership follows the
 * "group" string, so a sensor leaves under the old name before that string is changed or freed.
 */
#include "engine/platform/sensor.h"

#include "engine/core/memory.h"
#include "engine/os/tick.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/sensor_hooks.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/module_registry.h"
#include "engine/script/objects/route.h"
#include "engine/script/objects/route_attributes.h"
#include "engine/script/types/type_tag.h"

namespace {

// Null means that SensorClockMs reads the system tick.
uint32_t (*g_sensorClock)() = nullptr;
SensorHooks3D* g_sensorHooks3D = nullptr;

// The hooks are fetched again for each call, so a later registration takes effect at once; an
// empty sound field or a missing hook makes this a no-op.
void PlaySound(NamedObject* sound) {
  const SoundHooks hooks = RegisteredSoundHooks();
  if (sound && hooks.play) hooks.play(sound, nullptr, 0);
}

void StopSoundWhenPlaying(NamedObject* sound) {
  const SoundHooks hooks = RegisteredSoundHooks();
  if (sound && hooks.playing && hooks.stop && hooks.playing(sound)) hooks.stop(sound);
}

// True implies that 3D hooks are installed, which RouteTouch relies on when it calls Pick without
// a null test of its own.
bool IsNode3D(NamedObject* object) {
  SensorHooks3D* hooks = InstalledSensorHooks3D();
  return hooks && hooks->Kind(object) == SensorTargetKind::kNode;
}

}  // namespace

uint32_t SensorClockMs() { return g_sensorClock ? g_sensorClock() : os::TickMs(); }
void SetSensorClock(uint32_t (*clock)()) { g_sensorClock = clock; }
SensorHooks3D* InstalledSensorHooks3D() { return g_sensorHooks3D; }
void InstallSensorHooks3D(SensorHooks3D* hooks) { g_sensorHooks3D = hooks; }

// ---- Sensor -------------------------------------------------------------------------------

Sensor::Sensor(unsigned long classID, const char* name, NamedObject* parent)
    : NamedObject(classID, name, static_cast<NamedNode*>(parent)) {}

void Sensor::Initialize() {
  NamedObject::Initialize();
  JoinGroup();
  if (NamedObject* owner = ParentObject()) owner->AddControlNode(this);
}

void Sensor::Clearance() {
  MemFree(group);
  group = nullptr;
  NamedObject::Clearance();
}

// Stops the sounds without asking whether they play, unlike StopSoundWhenPlaying. LeaveGroup needs
// the group name, so it has to run before Clearance frees it.
void Sensor::BeforeChildClearance() {
  const SoundHooks hooks = RegisteredSoundHooks();
  for (NamedObject* sound : {grab_sound, lose_sound, press_sound, release_sound})
    if (sound && hooks.stop) hooks.stop(sound);
  LeaveGroup();
  NamedObject::BeforeChildClearance();
}

// Clears one matching sound field per call and returns that field's address; the base is asked
// when none of the four matches.
void* Sensor::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** held : {&grab_sound, &lose_sound, &press_sound, &release_sound})
    if (gone && *held == gone) {
      *held = nullptr;
      return held;
    }
  return NamedObject::RefObjectDeleted(gone);
}

// Unlike RefObjectDeleted this goes through all four fields, so a sound used for two events is
// replaced in both, and the base is told as well.
void Sensor::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** held : {&grab_sound, &lose_sound, &press_sound, &release_sound})
    if (old && *held == old) *held = now;
  NamedObject::RefObjectChanged(old, now);
}

bool Sensor::AllowAttrChange(void* member, TaggedValue& value) {
  // The field still holds the old name here; after the change WhenAttributeChanged joins under the
  // new one.
  if (member == &group) LeaveGroup();
  return NamedObject::AllowAttrChange(member, value);
}

void Sensor::WhenAttributeChanged(void* member) {
  NamedObject::WhenAttributeChanged(member);
  if (member == &group) JoinGroup();
  if (member == &active && !active) StopSensor();
}

void Sensor::JoinGroup() {
  // A name set before kObjInitialized is in the flags joins nothing yet; Initialize calls this
  // again for it. Null and empty names both mean no group.
  if (group && *group && g_platformContext && (flags & kObjInitialized))
    g_platformContext->JoinObjectGroup(group, this);
}

void Sensor::LeaveGroup() {
  if (group && *group && g_platformContext) g_platformContext->LeaveObjectGroup(group, this);
}

int Sensor::WhenEvent(NamedDrawingObject* target, int code, WinEventStruct* event) {
  if (!active) return 0;
  PlaySounds(code);
  TellGroup(target, code, event);
  return 1;
}

// The sound of the opposite event stops before this one plays.
void Sensor::PlaySounds(int code) {
  switch (code) {
    case kSensorPress:
      StopSoundWhenPlaying(release_sound);
      PlaySound(press_sound);
      break;
    case kSensorRelease:
      StopSoundWhenPlaying(press_sound);
      PlaySound(release_sound);
      break;
    case kSensorEnter:
      StopSoundWhenPlaying(lose_sound);
      PlaySound(grab_sound);
      break;
    case kSensorLeave:
      StopSoundWhenPlaying(grab_sound);
      PlaySound(lose_sound);
      break;
    default:
      break;
  }
}

// The other sensors of the group hear the event once: each one's group is
// cleared while it handles it, so the event goes no further, and the sensor
// that received it does not hear it again.
void Sensor::TellGroup(NamedDrawingObject* target, int code, WinEventStruct* event) {
  if (!group || !*group || !g_platformContext) return;
  // Members that are not sensors are passed over. The call below is virtual, so a SensorTouch in
  // the group also routes its own values, for the same target.
  for (NamedObject* member : g_platformContext->ObjectGroupObjects(group)) {
    auto* other = dynamic_cast<Sensor*>(member);
    if (!other || other == this) continue;
    char* kept = other->group;
    // With a null group the other sensor's TellGroup returns at its first test. The pointer is put
    // back afterwards, so the string keeps its owner.
    other->group = nullptr;
    other->WhenEvent(target, code, event);
    other->group = kept;
  }
}

// ---- SensorGroup --------------------------------------------------------------------------

int SensorGroup::WhenEvent(NamedDrawingObject* target, int code, WinEventStruct* event) {
  // An inactive group also silences its children. Otherwise they hear the event before the group's
  // own sounds play, and their results are ignored.
  if (!active) return 0;
  for (TreeNode* node : ChildrenOf(this))
    if (auto* child = dynamic_cast<Sensor*>(NamedObjectOf(node))) child->WhenEvent(target, code, event);
  return Sensor::WhenEvent(target, code, event);
}

void SensorGroup::StopSensor() {
  for (TreeNode* node : ChildrenOf(this))
    if (auto* child = dynamic_cast<Sensor*>(NamedObjectOf(node))) child->StopSensor();
}

// ---- SensorTouch --------------------------------------------------------------------------

int SensorTouch::WhenEvent(NamedDrawingObject* target, int code, WinEventStruct* event) {
  if (!active) return 0;
  if (!target) return Sensor::WhenEvent(target, code, event);
  // Enter and leave carry no touch point. A move without kDrawStyleCursorSensitive skips
  // RouteTouch but still reaches RouteState, which updates the time and calls "OnDrag".
  const bool touches = code == kSensorPress || code == kSensorRelease || code == kSensorDrag ||
                       (code == kSensorMove && (target->draw_style & kDrawStyleCursorSensitive));
  // Runs before RouteState so that the position, normal and texture coordinate are up to date when
  // the script handler is called.
  if (touches) RouteTouch(target, event);
  RouteState(code);
  return Sensor::WhenEvent(target, code, event);
}

void SensorTouch::RouteTouch(NamedDrawingObject* target, WinEventStruct* event) {
  SensorHooks3D* hooks = InstalledSensorHooks3D();
  SensorPick pick;
  const bool node = IsNode3D(target);
  const bool hit = node && hooks->Pick(target, event, pick);
  XYZ hitPoint = pick.point;
  if (!node && event) {
    // On a plain drawable the touch is the point relative to it.
    const XY at = event->Position();
    // With the pointer at (120, 80) and the drawable drawn at (100, 50), the touch is (20, 30, 0).
    const XY origin = target->ActualDrawPosition();
    hitPoint = XYZ{at.x - origin.x, at.y - origin.y, 0};
  }
  // The follower is tried only with a real point: a node the pick missed, or a plain drawable
  // without an event, moves nothing.
  const bool moved = (hit || (!node && event)) && MoveFollower(target, event, node, hitPoint);
  // A plain drawable has no surface to report.
  if (!hit) return;
  // A moved follower takes the place of the "position" report, so the field keeps its old value;
  // the normal and texture coordinate are still routed.
  if (!moved) {
    position = pick.point;
    RouteXYZAttribute(this, "position", position);
  }
  normal = pick.normal;
  RouteXYZAttribute(this, "normal", normal);
  tex_coord = pick.texCoord;
  RouteXYAttribute(this, "tex_coord", tex_coord);
}

bool SensorTouch::MoveFollower(NamedDrawingObject* target, WinEventStruct*, bool hit3D, XYZ hit) {
  auto* route = reference ? dynamic_cast<Route*>(NamedObjectOf(reference->MyChild("position"))) : nullptr;
  // A route that names a destination attribute is an ordinary value route, so it moves nothing.
  if (!route || (route->dest_attr && *route->dest_attr)) return false;
  auto* follower = dynamic_cast<NamedDrawingObject*>(route->dest);
  if (!follower) return false;
  SensorHooks3D* hooks = InstalledSensorHooks3D();
  if (hit3D && hooks && hooks->Kind(follower) == SensorTargetKind::kNode) {
    XYZ centre{0, 0, 0};
    follower->GetCenter(centre);
    // The node is shifted by the difference from its centre: centre (1, 2, 0) and hit (4, 2, 5)
    // give (3, 0, 5).
    hooks->Translate(follower, XYZ{hit.x - centre.x, hit.y - centre.y, hit.z - centre.z}, SensorPick{});
    if (g_platformContext) g_platformContext->RequestUpdate(follower, std::nullopt);
    return true;
  }
  // A hit on a node cannot place a plain drawable, so the caller routes the position instead.
  if (hit3D) return false;
  // A plain drawable is centred on the point: relative to its own parent
  // when the target is that parent, else offset by the target's position.
  const XY base = follower->ParentObject() == target ? XY{0, 0} : target->PositionBeforeTransform();
  const WH size = follower->SizeBeforeTransform();
  follower->Erase(nullptr, true, nullptr, nullptr);
  // Half the size is taken off to centre it. With the target at (100, 50), a hit at (20, 30) and a
  // follower of 40 by 10, the corner goes to (100, 75), or to (0, 25) when the target is its
  // parent. Erase is called on both sides of the move, at the old place and at the new one.
  follower->PositionConfigure(base.x + hit.x - size.w / 2, base.y + hit.y - size.h / 2, 1);
  follower->Erase(nullptr, true, nullptr, nullptr);
  return true;
}

// Each case stores the field, routes it and then calls the script, so a handler sees the new
// state. The one empty value serves whichever call is made and is cleared at the end.
void SensorTouch::RouteState(int code) {
  TaggedValue none;
  switch (code) {
    case kSensorPress:
      touch_time = 0;
      RouteTimeAttribute(this, "touch_time", touch_time);
      in_touch = 1;
      RouteBooleanAttribute(this, "in_touch", in_touch);
      CallScript("OnPress", nullptr, none);
      break;
    case kSensorRelease:
      in_touch = 0;
      RouteBooleanAttribute(this, "in_touch", in_touch);
      CallScript("OnRelease", nullptr, none);
      break;
    case kSensorEnter:
      touch_time = 0;
      RouteTimeAttribute(this, "touch_time", touch_time);
      enter_time = SensorClockMs();
      is_over = 1;
      RouteBooleanAttribute(this, "is_over", is_over);
      CallScript("OnEnter", nullptr, none);
      break;
    case kSensorLeave:
      is_over = 0;
      RouteBooleanAttribute(this, "is_over", is_over);
      CallScript("OnLeave", nullptr, none);
      break;
    case kSensorDrag:
    case kSensorMove:
      // Counted from the last enter, as a press leaves enter_time alone: enter at 1000 and drag at
      // 1800 give 800. The unsigned difference stays right when the clock wraps: enter at
      // 4294967290 and now 10 give 16.
      touch_time = SensorClockMs() - enter_time;
      RouteTimeAttribute(this, "touch_time", touch_time);
      CallScript("OnDrag", nullptr, none);
      break;
    default:
      break;
  }
  none.Clearance();
}
