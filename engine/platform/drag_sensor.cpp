/*
 * Turns pointer events on a target into moves or rotations, and can keep the motion going by timer
 * after the release. In both sensors WhenEvent first lets the pointer record follow the event; a
 * drag then applies the difference between the previous and the current position, and a release
 * with kKeepMotion derives a speed and starts the timer. Each tick makes one step and schedules
 * the next while `moving` holds. Worlds and nodes are handled through the installed 3D hooks,
 * other drawables directly. New positions and angles are sent along named routes before the
 * redraw.
 */
#include "engine/platform/drag_sensor.h"

#include <cmath>
#include <string_view>

#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/objects/route_attributes.h"

namespace {

constexpr double kFullTurn = 6.2831852;

// Answers kPlain for a null object and when no hooks are installed. An answer of kNode or kWorld
// thus proves that the hooks exist, and callers rely on this when they use the hooks pointer
// without a test.
SensorTargetKind KindOf(NamedObject* object) {
  SensorHooks3D* hooks = InstalledSensorHooks3D();
  return hooks && object ? hooks->Kind(object) : SensorTargetKind::kPlain;
}

XYZ Minus(XYZ a, XYZ b) { return XYZ{a.x - b.x, a.y - b.y, a.z - b.z}; }
XYZ Times(XYZ a, float k) { return XYZ{a.x * k, a.y * k, a.z * k}; }
XYZ Cross(XYZ a, XYZ b) { return XYZ{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(XYZ a) { return std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z); }
double Distance(XY a, XY b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }
double AngleWithX(XY from, XY to) { return std::atan2(double(to.y) - from.y, double(to.x) - from.x); }

double VectorAngle(XYZ a, XYZ b) {
  const double lengths = Length(a) * Length(b);
  if (lengths <= 0) return 0;
  const double cosine = (double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z) / lengths;
  // Rounding can push the cosine of two parallel vectors just past 1, where acos gives no number;
  // hence the clamp.
  return std::acos(std::fmax(-1.0, std::fmin(1.0, cosine)));
}

// An angle change brought within one half turn either way.
double Wrapped(double change) {
  while (change > kFullTurn / 2) change -= kFullTurn;
  while (change < -kFullTurn / 2) change += kFullTurn;
  // A step from 3.1 to -3.1 is a raw change of -6.2 and comes out as about 0.083, the short way
  // round.
  return change;
}

NamedDrawingObject* LinkedDrawable(NamedObject* object, const char* name) {
  return dynamic_cast<NamedDrawingObject*>(GetObjectByMemberName(object, name));
}

// The search starts at the node's parent, so a node does not contain itself.
bool Contains(NamedObject* holder, NamedObject* node) {
  for (NamedObject* up = node ? node->ParentObject() : nullptr; up; up = up->ParentObject())
    if (up == holder) return true;
  return false;
}

// The ratio of one drawable's size to another's, per axis (1 where the
// second has no extent).
XY SizeRatio(NamedDrawingObject* of, NamedDrawingObject* to) {
  const WH a = of->SizeBeforeTransform();
  const WH b = to->SizeBeforeTransform();
  return XY{b.w != 0 ? a.w / b.w : 1.0f, b.h != 0 ? a.h / b.h : 1.0f};
}

XYWH PlainRect(NamedDrawingObject* target) {
  const XY at = target->ActualDrawPosition();
  const WH size = target->SizeBeforeTransform();
  return XYWH{at.x, at.y, size.w, size.h};
}

XYWH RectOf(NamedDrawingObject* target) {
  SensorHooks3D* hooks = InstalledSensorHooks3D();
  return KindOf(target) == SensorTargetKind::kNode ? hooks->ScreenRect(target) : PlainRect(target);
}

}  // namespace

// ---- SensorPointer ------------------------------------------------------------------------

void SensorPointer::Follow(int code, WinEventStruct* event) {
  // Without an event the last position is taken again, so a drag then yields a zero difference and
  // the drag step returns early.
  const XY at = event ? event->Position() : current;
  switch (code) {
    case kSensorPress:
      // All three positions start at the press, so the first drag step measures from there and not
      // from the end of an earlier drag.
      press = previous = current = at;
      pressTime = SensorClockMs();
      break;
    case kSensorDrag:
      // `previous` must move on before `current` is overwritten; each step then covers only the
      // way since the last drag event.
      previous = current;
      current = at;
      break;
    case kSensorRelease:
      release = at;
      releaseTime = SensorClockMs();
      break;
    default:
      break;
  }
}

// The shorter the press, the faster the throw: with a speed factor of 2, a press of 400 ms gives
// 0.5 and one of 50 ms gives 4. A duration of zero gives 1 instead of a division by zero, and the
// speed factor then plays no part.
float SensorPointer::ThrowScale(float speedFactor) const {
  const int32_t duration = int32_t(releaseTime - pressTime);
  return duration == 0 ? 1.0f : speedFactor * 100.0f / float(duration);
}

// ---- DragSensor ---------------------------------------------------------------------------

void DragSensor::BeforeChildClearance() {
  StopSensor();
  Sensor::BeforeChildClearance();
}

void* DragSensor::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == motionTarget) {
    // Cleared before StopSensor so that ForgetTarget finds no target and does not call
    // SubRefObject on an object that is being deleted.
    motionTarget = nullptr;
    StopSensor();
  }
  return Sensor::RefObjectDeleted(gone);
}

void DragSensor::StopSensor() {
  moving = false;
  if (g_platformContext) g_platformContext->DeleteTimerEvent(this, ~0u);
  ForgetTarget();
}

void DragSensor::StartMotion(NamedDrawingObject* target) {
  // A call while a motion runs stops it and starts nothing. Callers that want to change the speed
  // of a running motion test `moving` first.
  if (moving) {
    StopSensor();
    return;
  }
  ForgetTarget();
  motionTarget = target;
  // The sensor registers with its target so that RefObjectDeleted can react when the target goes
  // away; ForgetTarget takes the registration back.
  target->AddRefObject(this);
  moving = true;
  ScheduleStep();
}

// Asks for a single step. The timer handlers call this again after a step that leaves `moving`
// set, so clearing that flag is enough to end the chain.
void DragSensor::ScheduleStep() {
  if (g_platformContext && motionTarget)
    g_platformContext->AddTimerEvent(0, this, kSensorStepTimer, motionTarget, interval);
}

void DragSensor::ForgetTarget() {
  if (motionTarget) motionTarget->SubRefObject(this);
  motionTarget = nullptr;
}

void DragSensor::Redraw(NamedDrawingObject* object) {
  if (!object || !g_platformContext) return;
  SensorHooks3D* hooks = InstalledSensorHooks3D();
  // A node is shown through its world, so the world is what gets updated; a node outside a world
  // requests nothing.
  NamedDrawingObject* shown = KindOf(object) == SensorTargetKind::kNode ? hooks->WorldOf(object) : object;
  if (shown) g_platformContext->RequestUpdate(shown, std::nullopt);
}

void DragSensor::RedrawAfterDrag(NamedDrawingObject* target, bool routed) {
  // Read before Redraw, which makes an update request of its own. The immediate update is meant
  // for a request that was already pending once the routes had run.
  const bool pending = routed && g_platformContext && g_platformContext->pendingUpdateRoot;
  Redraw(target);
  if (pending) g_platformContext->UpdateApplication();
}

// ---- SensorMove ---------------------------------------------------------------------------

int SensorMove::WhenEvent(NamedDrawingObject* target, int code, WinEventStruct* event) {
  // An inactive sensor does not even follow the pointer; positions and times stay as the last
  // event during activity left them.
  if (!active) return 0;
  pointer.Follow(code, event);
  SensorHooks3D* hooks = InstalledSensorHooks3D();
  switch (code) {
    case kSensorPress:
      // Reset first, so that a press on something other than a node does not keep the pick of an
      // earlier one. The drag and glide steps of a node pass this pick on to Translate.
      picked = SensorPick{};
      if (target && KindOf(target) == SensorTargetKind::kNode) hooks->Pick(target, event, picked);
      break;
    case kSensorRelease:
      if ((style & kKeepMotion) && target) StartGlide(target);
      break;
    case kSensorDrag:
      // Dragging takes over from a running glide. The motion is ended here without StopSensor,
      // which would also set the velocity to zero.
      if (moving) {
        moving = false;
        if (g_platformContext) g_platformContext->DeleteTimerEvent(this, ~0u);
        ForgetTarget();
      }
      if (target) DragStep(target);
      break;
    default:
      break;
  }
  return Sensor::WhenEvent(target, code, event);
}

void SensorMove::StopSensor() {
  DragSensor::StopSensor();
  velocity = XYZ{0, 0, 0};
}

void SensorMove::DragStep(NamedDrawingObject* target) {
  const XY d{pointer.current.x - pointer.previous.x, pointer.current.y - pointer.previous.y};
  if (d.x == 0 && d.y == 0) return;
  switch (KindOf(target)) {
    case SensorTargetKind::kWorld:
      DragWorld(target);
      break;
    case SensorTargetKind::kNode:
      DragNode(target);
      break;
    case SensorTargetKind::kPlain:
      DragPlain(target, d);
      break;
  }
}

void SensorMove::DragWorld(NamedDrawingObject* world) {
  SensorHooks3D* hooks = InstalledSensorHooks3D();
  hooks->MoveWorld(world, pointer.previous, pointer.current, limit);
  const XYZ view = hooks->ViewPoint(world);
  LimitTest(view);
  // The order of the tests matters: nothing is sent while the view stands still, and a linked
  // "motion" target that takes the move keeps the view from being published.
  const bool routed =
      !(view == lastCentre) && !MoveLinked(world, nullptr, pointer.previous, pointer.current) && PublishView(world, view);
  lastCentre = view;
  RedrawAfterDrag(world, routed);
}

// The sensor's routes come first; the world's own only without them.
bool SensorMove::PublishView(NamedDrawingObject* world, const XYZ& view) {
  const XYZ eye = InstalledSensorHooks3D()->EyePosition(world);
  // Both results are stored before they are combined; a direct || would skip "eye_position" as
  // soon as "center" found a route.
  const bool centre = RouteXYZAttribute(this, "center", view);
  const bool eyes = RouteXYZAttribute(this, "eye_position", eye);
  if (centre || eyes) return true;
  const bool worldCentre = RouteXYZAttribute(world, "center", view);
  const bool worldEyes = RouteXYZAttribute(world, "eye_position", eye);
  return worldCentre || worldEyes;
}

// The position after the move is what "center" carries.
void SensorMove::DragPlain(NamedDrawingObject* target, XY d) {
  // Only the limits X and Y restrict a plain drawable. Any other limit lets both components
  // through, since there is no depth to move in.
  const XY offset = limit == kDimensionX ? XY{d.x, 0} : limit == kDimensionY ? XY{0, d.y} : d;
  const XY from = target->PositionBeforeTransform();
  // Requested before the move as well as after it, so that both the old and the new place are
  // covered.
  Redraw(target);
  target->PositionConfigure(from.x + offset.x, from.y + offset.y, 1);
  const XY now = target->PositionBeforeTransform();
  bool routed = false;
  if (now.x != lastCentre.x || now.y != lastCentre.y) {
    lastCentre = XYZ{now.x, now.y, 0};
    routed = Publish(this, lastCentre);
  }
  RedrawAfterDrag(target, routed);
}

void SensorMove::DragNode(NamedDrawingObject* node) {
  SensorHooks3D* hooks = InstalledSensorHooks3D();
  NamedDrawingObject* world = hooks->WorldOf(node);
  if (!world) return;
  const XYZ by = MoveVector(world, pointer.previous, pointer.current);
  hooks->Translate(node, by, picked);
  XYZ centre{0, 0, 0};
  node->GetCenter(centre);
  LimitTest(centre);
  bool routed = false;
  if (!(centre == lastCentre)) {
    routed = Publish(this, centre);
    lastCentre = centre;
    // Publish stands on the left of || so that the node's own route runs even when the sensor's
    // already succeeded.
    if (!MoveLinked(node, &by, pointer.previous, pointer.current)) routed = Publish(node, centre) || routed;
  }
  RedrawAfterDrag(node, routed);
}

XYZ SensorMove::MoveVector(NamedDrawingObject* world, XY from, XY to) const {
  SensorHooks3D* hooks = InstalledSensorHooks3D();
  const XYZ a = hooks->PointerToModel(world, from);
  const XYZ b = hooks->PointerToModel(world, to);
  const XYZ d = Minus(b, a);
  // The pointer has no depth axis, so half of the vertical way is turned into depth. From (0, 0,
  // 0) to (2, 4, 0) the depth is -2: kDimensionZX gives (2, 0, -2), while kDimensionYZ uses half
  // of x and gives (0, 4, 1).
  const float depth = (a.y - b.y) * 0.5f + d.z;
  switch (limit) {
    case kDimensionXY:
      return XYZ{d.x, d.y, 0};
    case kDimensionYZ:
      return XYZ{0, d.y, d.x * 0.5f + d.z};
    case kDimensionZX:
      return XYZ{d.x, 0, depth};
    case kDimensionX:
      return XYZ{d.x, 0, 0};
    case kDimensionY:
      return XYZ{0, d.y, 0};
    case kDimensionZ:
      return XYZ{0, 0, depth};
    default:
      return d;
  }
}

// Carries the drawable linked as "motion" along. True means that the link took the move and the
// caller must leave out the target's own routes; false means that there is no link or only a plain
// drawable.
bool SensorMove::MoveLinked(NamedDrawingObject* target, const XYZ* by, XY from, XY to) {
  NamedDrawingObject* motion = LinkedDrawable(target, "motion");
  SensorHooks3D* hooks = InstalledSensorHooks3D();
  switch (KindOf(motion)) {
    case SensorTargetKind::kNode: {
      NamedDrawingObject* world = hooks->WorldOf(motion);
      if (!world) return true;
      // `by` is null when a world was dragged; the vector is then measured in the world of the
      // linked node.
      hooks->Translate(motion, by ? *by : MoveVector(world, from, to), SensorPick{});
      // The caller redraws the dragged target's world itself, so only a different world needs a
      // request here.
      if (world != target && world != hooks->WorldOf(target)) Redraw(world);
      return true;
    }
    case SensorTargetKind::kWorld:
      hooks->MoveWorld(motion, from, to, limit);
      if (motion != target) Redraw(motion);
      return true;
    case SensorTargetKind::kPlain:
      return false;
  }
  return false;
}

bool SensorMove::Publish(NamedObject* on, const XYZ& centre) { return RouteXYZAttribute(on, "center", centre); }

void SensorMove::StartGlide(NamedDrawingObject* target) {
  // A press released at the same point is no throw; it also ends a glide that is still running.
  if (pointer.press == pointer.release) {
    StopSensor();
    return;
  }
  // A throw of 60 to the right within 200 ms at speed factor 1 gives k = 0.5 and thus a velocity
  // of 30 per timer step.
  const float k = pointer.ThrowScale(speed_factor);
  const XY d{pointer.release.x - pointer.press.x, pointer.release.y - pointer.press.y};
  SensorHooks3D* hooks = InstalledSensorHooks3D();
  switch (KindOf(target)) {
    case SensorTargetKind::kWorld:
      // The velocity of a world stays in pointer units. For the limits with depth the vertical way
      // is kept in z, and GlideWorld reads it back from there.
      switch (limit) {
        case kDimensionX:
          velocity = XYZ{d.x * k, 0, 0};
          break;
        case kDimensionY:
          velocity = XYZ{0, d.y * k, 0};
          break;
        case kDimensionZ:
          velocity = XYZ{0, 0, d.y * k};
          break;
        case kDimensionZX:
          velocity = XYZ{d.x * k, 0, d.y * k};
          break;
        default:
          velocity = XYZ{d.x * k, d.y * k, 0};
          break;
      }
      break;
    case SensorTargetKind::kNode: {
      NamedDrawingObject* world = hooks->WorldOf(target);
      if (!world) return;
      // Translate takes model coordinates, so both pointer positions are converted before their
      // difference is taken.
      const XYZ move = Times(Minus(hooks->PointerToModel(world, pointer.release),
                                   hooks->PointerToModel(world, pointer.press)), k);
      velocity = limit == kDimensionX   ? XYZ{move.x, 0, 0}
                 : limit == kDimensionY ? XYZ{0, move.y, 0}
                 : limit == kDimensionZ ? XYZ{0, 0, move.z}
                                        : move;
      break;
    }
    case SensorTargetKind::kPlain:
      // A plain drawable does not glide: no timer ticks for nothing.
      StopSensor();
      return;
  }
  StartMotion(target);
}

void SensorMove::StartPush(NamedDrawingObject* owner, XYZ push) {
  velocity = push;
  // A running motion just continues with the new velocity; StartMotion would stop it.
  if (!moving) StartMotion(owner);
}

// Returns 1 for codes it does not handle and 0 for a collision, even when the sender is no node
// and nothing moves.
int SensorMove::ActionNotify(NamedObject* from, unsigned short code, void*) {
  if (code != kSensorCollisionPush) return 1;
  SensorHooks3D* hooks = InstalledSensorHooks3D();
  auto* owner = dynamic_cast<NamedDrawingObject*>(from);
  if (owner && KindOf(owner) == SensorTargetKind::kNode) {
    XYZ hit{0, 0, 0};
    XYZ push{0, 0, 0};
    hooks->CollisionPush(hit, push);
    StartPush(owner, push);
  }
  return 0;
}

void SensorMove::WhenTimerEvent(unsigned int code, void*) {
  // Drops a tick that arrives after the motion was stopped or its target forgotten.
  if (code != kSensorStepTimer || !moving || !motionTarget) return;
  GlideStep();
  // Tested again because LimitTest may have ended the motion during the step.
  if (moving) ScheduleStep();
}

void SensorMove::GlideStep() {
  switch (KindOf(motionTarget)) {
    case SensorTargetKind::kWorld:
      GlideWorld(motionTarget);
      break;
    case SensorTargetKind::kNode:
      GlideNode(motionTarget);
      break;
    case SensorTargetKind::kPlain:
      break;
  }
}

// A gliding world keeps its speed until a limit or a new drag stops it.
void SensorMove::GlideWorld(NamedDrawingObject* world) {
  SensorHooks3D* hooks = InstalledSensorHooks3D();
  const float w = limit == kDimensionZ || limit == kDimensionZX ? velocity.z : velocity.y;
  const XY step{velocity.x, w};
  // The step is passed as a pointer movement that starts at (0, 0).
  hooks->MoveWorld(world, XY{0, 0}, step, limit);
  const XYZ view = hooks->ViewPoint(world);
  LimitTest(view);
  if (!(view == lastCentre)) {
    NamedDrawingObject* motion = LinkedDrawable(world, "motion");
    const SensorTargetKind kind = KindOf(motion);
    if (kind == SensorTargetKind::kNode) {
      hooks->Translate(motion, velocity, SensorPick{});
      if (hooks->WorldOf(motion) != world) Redraw(motion);
    } else if (kind == SensorTargetKind::kWorld) {
      // A linked world twice as wide as this one gets twice the horizontal step, so both move by
      // the same share of their width.
      const XY ratio = SizeRatio(motion, world);
      hooks->MoveWorld(motion, XY{0, 0}, XY{step.x * ratio.x, step.y * ratio.y}, limit);
      if (motion != world) Redraw(motion);
    } else {
      PublishView(world, view);
    }
  }
  lastCentre = view;
  Redraw(world);
}

void SensorMove::GlideNode(NamedDrawingObject* node) {
  SensorHooks3D* hooks = InstalledSensorHooks3D();
  hooks->Translate(node, velocity, picked);
  XYZ centre{0, 0, 0};
  node->GetCenter(centre);
  // Runs after the translation, so a node can pass its bound by one step. It also runs before the
  // linked target moves, which therefore already gets the reversed or stopped velocity.
  LimitTest(centre);
  if (!(centre == lastCentre)) {
    Publish(this, centre);
    lastCentre = centre;
    NamedDrawingObject* motion = LinkedDrawable(node, "motion");
    const SensorTargetKind kind = KindOf(motion);
    if (kind == SensorTargetKind::kNode) {
      hooks->Translate(motion, velocity, SensorPick{});
      if (hooks->WorldOf(motion) != hooks->WorldOf(node)) Redraw(motion);
    } else if (kind == SensorTargetKind::kWorld) {
      hooks->MoveWorld(motion, XY{0, 0}, XY{velocity.x, velocity.y}, limit);
      if (motion != hooks->WorldOf(node)) Redraw(motion);
    } else {
      Publish(node, centre);
    }
  }
  // With a resistance of 0.1 a velocity of 10 falls to 9, then 8.1; with 0 the node keeps its
  // speed.
  velocity = Times(velocity, 1.0f - resistance);
  Redraw(node);
}

// Only a component that leads further out is turned back or stopped, so
// that a throw from outside back into the bounds is not held at the edge.
void SensorMove::LimitTest(const XYZ& point) {
  const bool testX = limit == kDimensionXYZ || limit == kDimensionXY || limit == kDimensionZX || limit == kDimensionX;
  const bool testY = limit == kDimensionXYZ || limit == kDimensionXY || limit == kDimensionYZ || limit == kDimensionY;
  const bool testZ = limit == kDimensionXYZ || limit == kDimensionYZ || limit == kDimensionZX || limit == kDimensionZ;
  const bool pingPong = style & kPingPong;
  auto test = [&](bool tested, float at, float max, float min, float& speed) {
    // A maximum that is not above the minimum switches the test off for that axis, so two equal
    // limits mean no bounds.
    if (!tested || !(max > min)) return;
    // With a maximum of 10, a node at 11 with speed 3 gets -3 in ping-pong style and is back at 8
    // after the next step; otherwise its speed on this axis becomes 0.
    if ((at > max && speed > 0) || (at < min && speed < 0)) speed = pingPong ? -speed : 0.0f;
  };
  test(testX, point.x, max_limit.x, min_limit.x, velocity.x);
  test(testY, point.y, max_limit.y, min_limit.y, velocity.y);
  test(testZ, point.z, max_limit.z, min_limit.z, velocity.z);
  // One stopped axis does not end the motion; the others glide on until all three components are
  // zero.
  if (!pingPong && velocity.x == 0 && velocity.y == 0 && velocity.z == 0) moving = false;
}

// ---- SensorRotate -------------------------------------------------------------------------

int SensorRotate::WhenEvent(NamedDrawingObject* target, int code, WinEventStruct* event) {
  if (!active) return 0;
  pointer.Follow(code, event);
  switch (code) {
    case kSensorPress:
      if (target) grabZone = GrabZone(target);
      break;
    case kSensorRelease:
      if ((style & kKeepMotion) && target) StartSpin(target);
      // Cleared after StartSpin. The value -1 means that no zone is known, and a drag that comes
      // without a press determines one itself.
      grabZone = -1;
      break;
    case kSensorDrag:
      if (moving) {
        // StopSensor is not used here because it would also drop the grab zone set by the press.
        moving = false;
        if (g_platformContext) g_platformContext->DeleteTimerEvent(this, ~0u);
        ForgetTarget();
        // Makes this step empty, so the drag that stops a spin does not turn the target yet;
        // turning begins with the next event.
        pointer.previous = pointer.current;
      }
      if (target && grabZone == -1) grabZone = GrabZone(target);
      if (target) DragStep(target);
      break;
    default:
      break;
  }
  return Sensor::WhenEvent(target, code, event);
}

void SensorRotate::StopSensor() {
  DragSensor::StopSensor();
  speed = 0;
  grabZone = -1;
}

// Divides the rectangle into three by three cells, numbered 0 to 8 with y choosing the row. In a
// 300 by 300 rectangle a press at (150, 30) from its corner is row 0, column 1: zone 1. A press
// outside falls into the nearest outer cell, and an empty rectangle counts as the middle, 4.
int SensorRotate::GrabZone(NamedDrawingObject* target) const {
  NamedDrawingObject* measured = target;
  SensorHooks3D* hooks = InstalledSensorHooks3D();
  if (KindOf(target) == SensorTargetKind::kNode && target->Name() && std::string_view(target->Name()) == "mainbody")
    if (NamedDrawingObject* world = hooks->WorldOf(target)) measured = world;
  const XYWH rect = KindOf(measured) == SensorTargetKind::kNode ? hooks->ScreenRect(measured) : PlainRect(measured);
  if (rect.w <= 0 || rect.h <= 0) return 4;
  auto cell = [](float f) { return f < 0.333f ? 0 : f < 0.666f ? 1 : 2; };
  return cell((pointer.press.y - rect.y) / rect.h) * 3 + cell((pointer.press.x - rect.x) / rect.w);
}

uint16_t SensorRotate::DragAxis() const {
  // A fixed limit wins over the zone. With free rotation the middle cells of the outer rows turn
  // about X, those of the outer columns about Y, and the corners and the centre about Z.
  if (limit != kDimensionXYZ) return limit;
  if (grabZone == 1 || grabZone == 7) return kDimensionX;
  if (grabZone == 3 || grabZone == 5) return kDimensionY;
  return kDimensionZ;
}

void SensorRotate::AngleLimitTest(double angle) {
  // Bounds apply only when the maximum lies above the minimum; an angle exactly on a bound is
  // still inside.
  if (!(max_limit > min_limit) || (angle <= max_limit && angle >= min_limit)) return;
  speed = (style & kPingPong) ? -speed : 0.0;
  if (speed == 0) moving = false;
}

// For a world whose child "sample" is a node, that node is turned in its place. Other targets, and
// worlds without such a child, come back unchanged.
NamedDrawingObject* SensorRotate::Sample(NamedDrawingObject* target) {
  if (KindOf(target) != SensorTargetKind::kWorld) return target;
  auto* sample = dynamic_cast<NamedDrawingObject*>(NamedObjectOf(target->MyChild("sample")));
  return KindOf(sample) == SensorTargetKind::kNode ? sample : target;
}

// Finds the drawable linked as "rotate"; a plain one counts as none. `contains` tells that the
// linked node is an ancestor of `node`, in which case the callers turn the ancestor instead of
// both.
NamedDrawingObject* SensorRotate::Linked(NamedDrawingObject* node, bool& contains) const {
  NamedDrawingObject* rotate = LinkedDrawable(node, "rotate");
  contains = KindOf(rotate) == SensorTargetKind::kNode && Contains(rotate, node);
  return KindOf(rotate) == SensorTargetKind::kPlain ? nullptr : rotate;
}

void SensorRotate::DragStep(NamedDrawingObject* target) {
  if (pointer.current == pointer.previous) return;
  target = Sample(target);
  SensorHooks3D* hooks = InstalledSensorHooks3D();
  switch (KindOf(target)) {
    case SensorTargetKind::kWorld: {
      hooks->RotateWorld(target, pointer.current, pointer.previous, DragAxis());
      TurnWorldsLinked(target, true);
      break;
    }
    case SensorTargetKind::kNode:
      DragNode(target);
      break;
    case SensorTargetKind::kPlain:
      DragPlain(target);
      break;
  }
}

void SensorRotate::TurnWorldsLinked(NamedDrawingObject* world, bool dragged) {
  SensorHooks3D* hooks = InstalledSensorHooks3D();
  bool contains = false;
  NamedDrawingObject* rotate = Linked(world, contains);
  if (KindOf(rotate) == SensorTargetKind::kNode) {
    // Only a drag has a pointer movement to apply; timer steps pass false and leave the turning to
    // the speed and axis.
    if (dragged) hooks->RotateByPointer(rotate, pointer.previous, pointer.current, DragAxis());
    hooks->Rotate(rotate, speed, rotate_axis, center);
    if (hooks->WorldOf(rotate) != world) Redraw(rotate);
  } else if (rotate) {
    hooks->TurnWorld(rotate, speed, rotate_axis, XYZ{0, 0, 0});
    if (rotate != world) Redraw(rotate);
  }
  Redraw(world);
}

// The angle is remembered before it is routed, so the same angle is not sent twice. False means
// either no change or no route.
bool SensorRotate::PublishAngle(double now) {
  if (now == lastAngle) return false;
  lastAngle = now;
  return RouteAngleAttribute(this, "angle", now);
}

// The sensor's route "angle" carries the angle the step reached.
void SensorRotate::DragNode(NamedDrawingObject* node) {
  SensorHooks3D* hooks = InstalledSensorHooks3D();
  bool contains = false;
  NamedDrawingObject* rotate = Linked(node, contains);
  if (contains) {
    node = rotate;
    rotate = nullptr;
  }
  NamedDrawingObject* world = hooks->WorldOf(node);
  if (!world) return;
  // The angles before and after decide whether the linked target follows: when the node did not
  // turn, neither does the link.
  const double before = hooks->Angle(node);
  hooks->RotateByPointer(node, pointer.previous, pointer.current, DragAxis());
  const double now = hooks->Angle(node);
  bool routed = PublishAngle(now);
  if (before != now) {
    const SensorTargetKind kind = KindOf(rotate);
    if (kind == SensorTargetKind::kNode) {
      const XYWH a = hooks->ScreenRect(rotate);
      const XYWH b = hooks->ScreenRect(node);
      // Scales the pointer to the linked node: at half the width, an x of 80 becomes 40.
      const XY ratio{b.w != 0 ? a.w / b.w : 1.0f, b.h != 0 ? a.h / b.h : 1.0f};
      hooks->RotateByPointer(rotate, XY{pointer.previous.x * ratio.x, pointer.previous.y * ratio.y},
                             XY{pointer.current.x * ratio.x, pointer.current.y * ratio.y}, DragAxis());
      if (hooks->WorldOf(rotate) != world) Redraw(rotate);
    } else if (kind == SensorTargetKind::kWorld) {
      const XY ratio = SizeRatio(rotate, world);
      hooks->RotateWorld(rotate, XY{pointer.previous.x * ratio.x, -pointer.previous.y * ratio.y},
                         XY{pointer.current.x * ratio.x, -pointer.current.y * ratio.y}, DragAxis());
      if (rotate == world)
        hooks->SetAngle(node, before);
      else
        Redraw(rotate);
    } else {
      // Evaluated separately so that a route for "angle" does not suppress the one for "axis".
      const bool angle = RouteAngleAttribute(node, "angle", now);
      const bool axis = RouteXYZAttribute(node, "axis", hooks->Axis(node));
      routed = routed || angle || axis;
    }
  }
  RedrawAfterDrag(world, routed);
}

// Both directions of the drag turn the target. What is published is the
// angle the target took: a drawable that has no angle of its own (a Blank)
// is not turned, and nothing is routed or redrawn for it.
void SensorRotate::DragPlain(NamedDrawingObject* target) {
  const XYWH rect = PlainRect(target);
  // Here `center` is a fraction of the rectangle: (0.5, 0.5) in a 200 by 100 rectangle at (10, 20)
  // gives the point (110, 70).
  const XY c{rect.x + rect.w * center.x, rect.y + rect.h * center.y};
  // atan2 jumps between plus and minus half a turn on the left of the centre; without Wrapped a
  // small drag across that line would count as almost a full turn.
  const double change = Wrapped(AngleWithX(c, pointer.current) - AngleWithX(c, pointer.previous));
  if (change == 0) return;
  const double before = target->GetAngle();
  target->SetAngle(before + change);
  const double now = target->GetAngle();
  if (now == before) return;
  RedrawAfterDrag(target, PublishAngle(now));
}

void SensorRotate::StartSpin(NamedDrawingObject* target) {
  const double distance = Distance(pointer.press, pointer.release);
  // Too short a way is no throw. The test also protects the division by `distance` further down.
  if (distance < 0.00001) {
    StopSensor();
    return;
  }
  target = Sample(target);
  const float k = pointer.ThrowScale(speed_factor);
  const XY d{pointer.release.x - pointer.press.x, pointer.release.y - pointer.press.y};
  const SensorTargetKind kind = KindOf(target);
  if (kind == SensorTargetKind::kPlain) {
    // The larger component gives the sense of rotation and the full distance gives the speed: a
    // throw of (-30, 40) spins forwards with 50 * k. On a tie the vertical one decides.
    const float decisive = std::fabs(d.x) > std::fabs(d.y) ? d.x : d.y;
    speed = decisive > 0 ? distance * k : -distance * k;
  } else {
    // A world spins as a node would, measured on its own rectangle.
    if (kind == SensorTargetKind::kNode) target->GetCenter(center);
    const XYWH rect = RectOf(target);
    const XY c{rect.x + rect.w / 2, rect.y + rect.h / 2};
    switch (limit) {
      case kDimensionX:
        rotate_axis = XYZ{1, 0, 0};
        speed = d.y * k;
        break;
      case kDimensionY:
        rotate_axis = XYZ{0, 1, 0};
        speed = d.x * k;
        break;
      case kDimensionZ:
        rotate_axis = XYZ{0, 0, 1};
        speed = Wrapped(AngleWithX(c, pointer.press) - AngleWithX(c, pointer.release)) * k;
        break;
      default: {
        // The axis lies in the screen plane at right angles to the throw: a throw straight to the
        // right has the direction (1, 0, 0), and the cross product gives the axis (0, 1, 0).
        const XYZ direction = Times(XYZ{d.x, -d.y, 0}, float(1.0 / distance));
        rotate_axis = Cross(XYZ{0, 0, 1}, direction);
        speed = distance * k;
        break;
      }
    }
  }
  StartMotion(target);
}

int SensorRotate::ActionNotify(NamedObject* from, unsigned short code, void*) {
  if (code != kSensorCollisionPush) return 1;
  auto* owner = Sample(dynamic_cast<NamedDrawingObject*>(from));
  if (!owner || KindOf(owner) != SensorTargetKind::kNode) return 0;
  SensorHooks3D* hooks = InstalledSensorHooks3D();
  XYZ hit{0, 0, 0};
  XYZ push{0, 0, 0};
  hooks->CollisionPush(hit, push);
  owner->GetCenter(center);
  // `a` leads from the centre to the point hit and `b` to the same point after the push. For a =
  // (1, 0, 0) and a push of (0, 1, 0) the angle is an eighth of a turn, the speed twice that, and
  // the free axis is (0, 0, 1). A push straight away from the centre gives no spin.
  const XYZ a = Minus(hit, center);
  const XYZ b = XYZ{hit.x + push.x - center.x, hit.y + push.y - center.y, hit.z + push.z - center.z};
  speed = 2 * VectorAngle(a, b);
  rotate_axis = limit == kDimensionX ? XYZ{1, 0, 0}
                : limit == kDimensionY ? XYZ{0, 1, 0}
                : limit == kDimensionZ ? XYZ{0, 0, 1}
                                       : Cross(a, b);
  // A spin already running takes the new speed and axis at its next step; StartMotion would stop
  // it.
  if (!moving) StartMotion(owner);
  return 0;
}

void SensorRotate::WhenTimerEvent(unsigned int code, void*) {
  if (code != kSensorStepTimer || !moving || !motionTarget) return;
  SpinStep();
  if (moving) ScheduleStep();
}

void SensorRotate::SpinStep() {
  NamedDrawingObject* target = Sample(motionTarget);
  SensorHooks3D* hooks = InstalledSensorHooks3D();
  switch (KindOf(target)) {
    case SensorTargetKind::kWorld: {
      // The spin of a world is neither damped nor tested against the angle limits, so it goes on
      // until a drag or StopSensor ends it.
      hooks->TurnWorld(target, speed, rotate_axis, XYZ{0, 0, 0});
      TurnWorldsLinked(target, false);
      break;
    }
    case SensorTargetKind::kNode:
      SpinNode(target);
      break;
    case SensorTargetKind::kPlain: {
      // A drawable without an angle of its own does not spin: no timer
      // ticks for nothing.
      const double before = target->GetAngle();
      target->SetRotation(center, before + speed);
      const double now = target->GetAngle();
      if (now == before) {
        StopSensor();
        break;
      }
      AngleLimitTest(now);
      PublishAngle(now);
      Redraw(target);
      break;
    }
  }
}

void SensorRotate::SpinNode(NamedDrawingObject* node) {
  SensorHooks3D* hooks = InstalledSensorHooks3D();
  bool contains = false;
  NamedDrawingObject* rotate = Linked(node, contains);
  // As in a drag, an ancestor linked as "rotate" is turned in place of the node, and no linked
  // target remains.
  if (contains) {
    node = rotate;
    rotate = nullptr;
  }
  const double before = hooks->Angle(node);
  hooks->Rotate(node, speed, rotate_axis, center);
  const double now = hooks->Angle(node);
  // Comes before the linked target turns, so that one already receives the reversed or stopped
  // speed.
  AngleLimitTest(now);
  PublishAngle(now);
  if (before != now) {
    NamedDrawingObject* world = hooks->WorldOf(node);
    const SensorTargetKind kind = KindOf(rotate);
    if (kind == SensorTargetKind::kNode) {
      hooks->Rotate(rotate, speed, rotate_axis, center);
      if (node->ParentObject() == rotate) hooks->SetAngle(node, 0);
      if (hooks->WorldOf(rotate) != world) Redraw(rotate);
    } else if (kind == SensorTargetKind::kWorld) {
      hooks->TurnWorld(rotate, speed, rotate_axis, XYZ{0, 0, 0});
      if (rotate == world)
        hooks->SetAngle(node, before);
      else
        Redraw(rotate);
    } else {
      RouteAngleAttribute(node, "angle", now);
      RouteXYZAttribute(node, "axis", hooks->Axis(node));
    }
  }
  // With a resistance of 0.25 a speed of 0.2 falls to 0.15, then 0.1125. The damping comes last,
  // so this step and the linked target still used the full speed.
  speed *= 1.0 - resistance;
  Redraw(node);
}
