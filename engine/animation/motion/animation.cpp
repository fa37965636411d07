/*
 * Moves an actor freely, towards a target or along a path, one step per timer tick. StartAnimation
 * checks the parameters, BeginRun resets the run, and StepAnimation places the actor at position_,
 * ages the run and computes the next position, so a step shows what the step before worked out.
 * Collision may then replace that position and the direction. The timer is armed again until the
 * life is used up or the actor stands still. Actors in 2D are placed directly, those in 3D through
 * the installed hooks; the flags in state_ carry the run from call to call.
 */
#include "engine/animation/motion/animation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "engine/animation/keyframe/kp_animation.h"
#include "engine/app/app_context.h"
#include "engine/app/library/object_groups.h"
#include "engine/core/memory.h"
#include "engine/geometry/collision/collision.h"
#include "engine/geometry/collision/collision_response.h"
#include "engine/geometry/collision/plane_intersection.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/image/objects/animate_image.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/outline.h"
#include "engine/platform/platform_context.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/module_registry.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

namespace {

// Marks a point as unset when all three coordinates hold it. A float stores 100000 exactly, so
// IsUnset can compare for equality.
constexpr float kMotionUnset = 100000.0f;
constexpr float kStandstillSpeed = 0.002f;
constexpr double kStandstillSpin = 0.000001;
// Scales the script's attraction to a pull per step: an attraction of 100 becomes 0.049.
constexpr float kPullScale = 0.00049f;
constexpr double kTurnStep = 0.05;
constexpr int32_t kMotionAutoStartDelay = 50;
constexpr int32_t kLoadingRetry = 500;
constexpr float kFramesPerSecond = 20;

bool IsUnset(const XYZ& p) { return p.x == kMotionUnset && p.y == kMotionUnset && p.z == kMotionUnset; }
XYZ UnsetPoint() { return XYZ{kMotionUnset, kMotionUnset, kMotionUnset}; }
XYZ Add(const XYZ& a, const XYZ& b) { return XYZ{a.x + b.x, a.y + b.y, a.z + b.z}; }
XYZ Sub(const XYZ& a, const XYZ& b) { return XYZ{a.x - b.x, a.y - b.y, a.z - b.z}; }
XYZ Times(const XYZ& a, float k) { return XYZ{a.x * k, a.y * k, a.z * k}; }
bool Finite(const XYZ& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

XYZ Unit(XYZ v) {
  Normalization(v);
  return v;
}

int32_t ClampToMilliseconds(double value) {
  // Converting a double outside the int32 range is undefined, so the value is clamped first.
  return int32_t(
      std::clamp(value, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

void RaiseOn(NamedObject* receiver, const char* event, Dictionary* args) {
  TaggedValue result;
  receiver->CallScript(event, args, result);
  // The handler's answer is not used, but it may hold something to release.
  result.Clearance();
}

// A "$input" dictionary for a handler of `receiver`, outside its children.
Dictionary* NewInputOf(NamedObject* receiver) {
  auto* args = new Dictionary("$input", receiver);
  args->Detach();
  return args;
}

}  // namespace

Animation::Animation(unsigned long classID, const char* name, NamedObject* parent)
    : NamedObject(classID, name, static_cast<NamedNode*>(parent)) {}

unsigned long Animation::ObjTag() { return kTagObject | kTagAnimatedObject; }

NamedDrawingObject* Animation::ActorDrawable() const { return actor ? DrawableOf(actor) : nullptr; }

bool Animation::Is3DActor() const {
  NamedDrawingObject* drawable = ActorDrawable();
  return drawable && (drawable->ObjTag() & kTag3DObject);
}

// Null both for a 2D actor and for a 3D actor without installed hooks, so code meant for 2D has to
// test Is3DActor as well.
Actor3DHooks* Animation::Hooks3D() const { return Is3DActor() ? InstalledActor3DHooks() : nullptr; }

void Animation::KeepInitialPose() {
  if (Actor3DHooks* hooks = Hooks3D()) initialPose_ = hooks->Pose(ActorDrawable());
}

// ---- Life cycle ---------------------------------------------------------------------------------

void Animation::Initialize() {
  // Read before the base call, so that a repeated Initialize neither adds the control node nor
  // arms the start timer again.
  const bool first = !(flags & kObjInitialized);
  NamedObject::Initialize();
  if (!first) return;
  if (NamedObject* holder = ParentObject()) holder->AddControlNode(this);
  KeepInitialPose();
  currentSpin_ = deltaAngle;
  currentAxis_ = axis;
  // A negative start time means no automatic start; 0 still waits the short default delay.
  if ((style & kMotionAutoStart) && startTime >= 0)
    ArmTimer(kMotionTimerStart, startTime == 0 ? kMotionAutoStartDelay : startTime);
}

void Animation::Clearance() {
  // Timers go first, so that no tick reaches an object that is being taken apart.
  DeleteTimers();
  MemFree(collision);
  MemFree(shield);
  collision = shield = nullptr;
  NamedObject::Clearance();
}

void Animation::BeforeChildClearance() {
  if (actor) actor->SubRefObject(this);
  actor = nullptr;
  NamedObject::BeforeChildClearance();
}

void Animation::WhenAttributeChanged(void* field) {
  // Arrival makes AnimationStep return early, so a new target has to clear it before the actor
  // moves again.
  if (field == &target) state_ &= ~kMotionArrived;
  // A new 3D actor starts the next run from where it stands.
  if (field == &actor && (flags & kObjInitialized) && !(state_ & kMotionRunning) && Hooks3D()) {
    KeepInitialPose();
    startPosition_ = UnsetPoint();
  }
  NamedObject::WhenAttributeChanged(field);
}

void* Animation::RefObjectDeleted(NamedObject* deleted) {
  if (deleted && deleted == actor) {
    actor = nullptr;
    return &actor;
  }
  if (deleted && deleted == targetObj) {
    // The target point keeps the last centre it was given, so the actor still heads for where the
    // object was.
    targetObj = nullptr;
    return &targetObj;
  }
  if (deleted && deleted == path) {
    path = nullptr;
    return &path;
  }
  return NamedObject::RefObjectDeleted(deleted);
}

void Animation::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && actor == old) actor = now;
  if (old && targetObj == old) targetObj = now;
  NamedObject::RefObjectChanged(old, now);
}

NamedObject* Animation::IsAnimateObj(List<NamedObject*>& out) {
  if (!out.Contains(this)) out.Append(this);
  return this;
}

void Animation::ArmTimer(uint32_t code, int32_t delay) {
  // A negative delay becomes 0; converted to unsigned as it is, it would turn into a very long
  // wait.
  if (g_platformContext) g_platformContext->AddTimerEvent(0, this, code, nullptr, uint32_t(std::max(delay, 0)));
}

void Animation::DeleteTimers() {
  if (g_platformContext) g_platformContext->DeleteTimerEvent(this, uint32_t(-1));
}

// ---- Commands -----------------------------------------------------------------------------------

int Animation::ExecuteAnimation(unsigned short code) {
  switch (code) {
    case kAnimateBegin:
    case kAnimateEnd:
      // StopAnimation rewinds a run that has not ended but returns at once for one that has, so
      // RewindAnimation is called again for that case. After a rewind already done it does
      // nothing, because the start position is then unset.
      StopAnimation(true);
      RewindAnimation();
      state_ &= ~kMotionRunning;
      break;
    case kAnimatePlay:
      StartAnimation(true);
      break;
    case kAnimateStop:
      StopAnimation(false);
      break;
    case kAnimateStep:
    case kAnimateNext:
      // A single step is taken without arming the timer, whether it continues a run or opens one.
      if (state_ & kMotionRunning)
        StepAnimation(false);
      else
        StartAnimation(false);
      break;
    default:
      break;
  }
  return -1;
}

// Steps on behalf of a caller that keeps its own time: no timer is armed, and the answer is 0 once
// the run has ended and -1 while it goes on.
int Animation::ExecuteAnimation(unsigned short, int) {
  if (state_ & kMotionSuspended) state_ = uint16_t((state_ & ~kMotionSuspended) | kMotionRunning);
  StepAnimation(false);
  return (state_ & kMotionEnded) ? 0 : -1;
}

void Animation::WhenTimerEvent(unsigned int code, void*) {
  if (flags & (kObjMarkedDestroy | kObjDeleteFlag)) return;
  if (code == kMotionTimerStep) {
    if (state_ & kMotionSuspended) state_ = uint16_t((state_ & ~kMotionSuspended) | kMotionRunning);
    StepAnimation(true);
  } else if (code == kMotionTimerStart) {
    // The start is put off in steps of kLoadingRetry for as long as the flag is set.
    if (flags & kObjLoadedDetached)
      ArmTimer(kMotionTimerStart, kLoadingRetry);
    else
      StartAnimation(true);
  }
}

// Frames count from 1. With a start time of 500 and an interval of 50 the rate is 20 per second,
// 10 frames have passed, and the answer is 11. A rate given by the caller wins over the interval.
float Animation::AnimateStartFrame(float rate) {
  if (startTime <= 0) return 1;
  const float fps = rate > 0 ? rate : interval > 0 ? 1000.0f / float(interval) : kFramesPerSecond;
  return float(std::trunc(double(fps) * startTime * 0.001 + 0.5) + 1);
}

void Animation::SetAnimateStartFrame(int frame, float rate) {
  const float fps = rate > 0 ? rate : interval > 0 ? 1000.0f / float(interval) : kFramesPerSecond;
  // The reverse of AnimateStartFrame: frame 11 at 20 per second is 10 / 20 * 1000 = 500
  // milliseconds. A frame below 1 means an immediate start.
  startTime = frame < 1 ? 0 : ClampToMilliseconds(std::trunc((double(frame) - 1) / fps * 1000 + 0.5));
}

// ---- Runs ---------------------------------------------------------------------------------------

bool Animation::Playable() {
  const char* fault = nullptr;
  // The interval is both the timer delay and the amount the age grows by; at 0 the ticks would
  // come without pause and the age would never reach the life.
  if (interval <= 0)
    fault = "its interval is not above 0";
  else if (!std::isfinite(initialSpeed) || !std::isfinite(resistance) || !std::isfinite(attraction) ||
           !std::isfinite(deltaAngle) || !Finite(direction) || !Finite(attractionDir) || !Finite(axis))
    fault = "a speed, direction or pull is not a finite number";
  if (!fault) {
    // A successful check allows the next fault to be logged again; until then repeated attempts
    // log once.
    faultLogged_ = false;
    return true;
  }
  if (!faultLogged_ && g_scriptContext)
    g_scriptContext->LogFault(std::string("Animation \"") + (Name() ? Name() : "") + "\" does not start: " + fault);
  faultLogged_ = true;
  return false;
}

void Animation::StartAnimation(bool rearm) {
  // Play is ignored while a run is under way. A run flagged as running but without a position is
  // begun afresh.
  if ((state_ & kMotionRunning) && !IsUnset(position_)) return;
  if (!Playable()) return;
  BeginRun();
  StepAnimation(rearm);
}

void Animation::BeginRun() {
  // The direction is reduced to unit length so that speed_ alone is the distance covered per step.
  currentDirection_ = Unit(direction);
  age_ = 0;
  face_ = currentDirection_;
  speed_ = initialSpeed;
  currentSpin_ = deltaAngle;
  // Assigned rather than added, which drops arrival, path progress, face lock and the ended flag
  // of the previous run.
  state_ = kMotionRunning;
  spinAngle_ = 0;
  landed_ = false;
  if (Actor3DHooks* hooks = Hooks3D()) {
    NamedDrawingObject* drawable = ActorDrawable();
    // The kept pose is restored before the centre is read, so a replay does not start from where
    // the last run left the actor.
    hooks->SetPose(drawable, initialPose_);
    NamedDrawingObject* holder = hooks->MovingHolder(drawable);
    (holder ? holder : drawable)->GetCenter(position_);
    previousPosition_ = position_;
    // Kept when already set, so a replay without a rewind can still be rewound to the first start.
    // RewindAnimation unsets it.
    if (IsUnset(startPosition_)) startPosition_ = position_;
    return;
  }
  if (NamedDrawingObject* drawable = ActorDrawable()) {
    if (!Is3DActor() && IsUnset(startPosition_)) {
      // In 2D the start is the position before transform, which RewindAnimation gives back to
      // PositionConfigure, while position_ is the centre. The two are not interchangeable.
      const XY at = drawable->PositionBeforeTransform();
      startPosition_ = XYZ{at.x, at.y, 0};
    }
    drawable->GetCenter(position_);
    previousPosition_ = position_;
    if (!Is3DActor()) drawable->WhenAnimationStart(this);
  }
}

int Animation::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (code != kActionImpact) return NamedObject::ActionNotify(sender, code, data);
  const XYZ impact = g_appContext ? g_appContext->pickInfo.impact : XYZ{0, 0, 0};
  // A non-finite impact would spoil speed and direction for the rest of the run, so it is dropped.
  if (!Finite(impact)) return 0;
  const bool going = (state_ & kMotionRunning) && !IsUnset(position_);
  if (!going) {
    if (!Playable()) return 0;
    BeginRun();
    // A struck object that stood still moves off with the impact alone.
    speed_ = 0;
  }
  // The impact is a full vector with its own length, hence the amount of 1. For an actor at rest,
  // an impact of (3, 4, 0) gives speed 5 along (0.6, 0.8, 0).
  CombineSpeed(1, impact);
  // A run already under way is left to its own next step; a new one needs this first step to arm
  // the timer.
  if (!going) StepAnimation(true);
  return 0;
}

void Animation::StepAnimation(bool rearm) {
  if (NamedDrawingObject* drawable = ActorDrawable()) {
    if (Is3DActor())
      Step3DAnimation();
    else
      Step2DAnimation(drawable);
  }
  // A life of 0 or less sets no limit. With a life of 1000 and an interval of 50 the run ends on
  // step 20. Otherwise both speed and spin must have died down, so an actor spinning on the spot
  // keeps running.
  if ((life > 0 && age_ >= life) || (std::fabs(speed_) <= kStandstillSpeed && std::fabs(currentSpin_) < kStandstillSpin))
    state_ = kMotionEnded;
  // A handler called during the step may have ended the run too, so the flag is tested and not the
  // condition above.
  if (state_ & kMotionEnded) {
    // Removed before the handler is called, so that a run started from OnAnimationEnd keeps the
    // timer it arms.
    DeleteTimers();
    if (actor) RaiseEnd();
  } else if (rearm) {
    ArmTimer(kMotionTimerStep, interval);
  }
}

void Animation::RaiseEnd() {
  Dictionary* args = NewInputOf(actor);
  // The argument carries the animation's own class when it has one, and the general object type
  // otherwise.
  TaggedValue value(MyClass() ? static_cast<ObjType*>(MyClass()) : KernelType(kKernelObject), ZeroValue());
  value.value.p = this;
  AddObjectArgument(args, "animation", value);
  RaiseOn(actor, "OnAnimationEnd", args);
}

void Animation::RaiseEvolveStep() {
  Dictionary* args = NewInputOf(this);
  TaggedValue value(KernelType(kKernelInt), ZeroValue());
  value.value.i = age_;
  AddObjectArgument(args, "age", value);
  RaiseOn(this, "OnEvolveStep", args);
}

void Animation::StopAnimation(bool rewind) {
  // A run that has ended is not stopped twice, so the drawable is not told again.
  if (state_ & kMotionEnded) return;
  DeleteTimers();
  if (rewind) {
    age_ = 0;
    RewindAnimation();
  }
  state_ = kMotionEnded;
  if (NamedDrawingObject* drawable = ActorDrawable()) drawable->WhenAnimationStop(this);
}

void Animation::RewindAnimation() {
  // There is nothing to go back to before the first run or after a rewind, as the last line of
  // this method unsets the point.
  if (IsUnset(startPosition_)) return;
  currentSpin_ = deltaAngle;
  currentAxis_ = axis;
  NamedDrawingObject* drawable = ActorDrawable();
  if (Actor3DHooks* hooks = Hooks3D()) {
    hooks->SetPose(drawable, initialPose_);
    if (NamedDrawingObject* holder = hooks->MovingHolder(drawable)) hooks->MoveHolderTo(holder, startPosition_);
    // Both positions are set alike, so no stretch is left over between the old place and the
    // start.
    position_ = previousPosition_ = startPosition_;
    spinAngle_ = 0;
    landed_ = false;
    hooks->Redraw(drawable);
  } else if (drawable && !Is3DActor()) {
    ClipRegion region;
    // The region is taken before the move, so that the refresh also covers the place the actor
    // leaves.
    if (os::Region own; drawable->GetThisClipRegion(false, own)) region = std::move(own);
    drawable->PositionConfigure(startPosition_.x, startPosition_.y, true);
    RefreshAnimatedObject(drawable, region, nullptr, true, true);
  }
  startPosition_ = UnsetPoint();
}

// ---- Speed and face -----------------------------------------------------------------------------

void Animation::ChangeSpeed(float newSpeed, const XYZ& newDirection) {
  speed_ = newSpeed;
  currentDirection_ = newDirection;
}

void Animation::CombineSpeed(float amount, const XYZ& way) {
  // Adds the two velocities as vectors: speed 3 along x combined with 4 along y gives speed 5
  // along (0.6, 0.8, 0).
  const XYZ velocity = Add(Times(currentDirection_, speed_), Times(way, amount));
  speed_ = float(Distance(velocity));
  currentDirection_ = Unit(velocity);
}

void Animation::StopMotion() {
  // The speed is put aside for ResumeMotion. StepAnimation counts 0 as standing still, so until
  // then spin alone keeps the run from ending.
  stoppedSpeed_ = speed_;
  speed_ = 0;
}

void Animation::ResumeMotion() { speed_ = stoppedSpeed_; }

void Animation::LockFaceTo(const XYZ& point) {
  // The flag stops TurnFace from setting the face back to the direction of motion once the turn is
  // done.
  state_ |= kMotionFaceLocked;
  StartTurn(Sub(point, position_));
}

void Animation::UnlockFace() {
  state_ &= ~kMotionFaceLocked;
  // The face turns back gradually and follows the direction of motion after that.
  StartTurn(currentDirection_);
}

void Animation::StartTurn(const XYZ& goal) {
  turnAngle_ = VectorAngle(face_, goal);
  // For vectors in line with each other, or opposed to within a small margin, the cross product
  // gives no usable axis, so the vertical one stands in.
  if (turnAngle_ == 0 || (turnAngle_ > 3.141 && turnAngle_ < 3.142))
    turnAxis_ = XYZ{0, 1, 0};
  else
    CrossProduct(face_, goal, turnAxis_);
  if (turnAngle_ == 0) return;
  state_ |= kMotionFaceTurning;
  // The matrix holds one fixed step and is reused by TurnFace until the angle is covered.
  rotation_arbitrary(float(kTurnStep), turnAxis_, turnMatrix_);
  turned_ = 0;
}

void Animation::TurnFace() {
  if (state_ & kMotionFaceTurning) {
    Transform(turnMatrix_, face_);
    turned_ += kTurnStep;
    // The turn overshoots by less than one step: a quarter turn of 1.571 takes 32 steps of 0.05,
    // which add up to 1.6. An unlocked face then takes the exact direction on the next step.
    if (turned_ > turnAngle_) state_ &= ~kMotionFaceTurning;
  } else if (!(state_ & kMotionFaceLocked)) {
    face_ = currentDirection_;
  }
}

// ---- Placement ----------------------------------------------------------------------------------

void Animation::Step2DAnimation(NamedDrawingObject* drawable) {
  ClipRegion region;
  // Fetched before the actor moves, since the refresh below needs the area it is leaving.
  if (os::Region own; drawable->GetThisClipRegion(false, own)) region = std::move(own);
  drawable->SetFrame(frameNumber_, false);
  const WH raw = drawable->RawSize();
  // position_ is the centre and the drawable wants its corner: a 40 by 20 actor centred on (100,
  // 100) goes to (80, 90).
  drawable->PositionConfigure(position_.x - raw.w / 2, position_.y - raw.h / 2, true);
  if (!(style & kMotionSimpleTranslate)) {
    double angle = AngleWithX(XY{face_.x, face_.y});
    // To keep the actor upright, a heading between a quarter and a half turn gets half a turn more
    // and the horizontal flip instead of the vertical one: 2.5 becomes about 5.64. The other
    // headings keep their angle.
    if (style & kMotionKeepUp) {
      if (angle <= kEngineHalfPi) {
        drawable->VFlip(kMotionUnset, false);
      } else if (angle <= kEnginePi) {
        angle += kEnginePi;
        drawable->HFlip(kMotionUnset, false);
      } else {
        drawable->VFlip(kMotionUnset, false);
      }
    }
    drawable->SetAngle(angle);
  }
  drawable->state |= kDrawStateMoved;
  RefreshAnimatedObject(drawable, region, nullptr, true, true);
  // Ageing comes before AnimationStep, so the age given to OnEvolveStep includes this step.
  AddToAge();
  AnimationStep();
}

// An endless run keeps its age at the largest count rather than wrapping
// to a negative one.
void Animation::AddToAge() { age_ = int32_t(std::min<int64_t>(int64_t(age_) + interval, INT32_MAX)); }

// Without the scene's hooks a 3D actor only ages.
void Animation::Step3DAnimation() {
  NamedDrawingObject* drawable = ActorDrawable();
  Actor3DHooks* hooks = Hooks3D();
  // A position that is not finite is not handed to the scene; the actor stays where it is but the
  // run still ages.
  if (hooks && drawable && Finite(position_)) Place3DActor(drawable, *hooks);
  if (drawable) drawable->state |= kDrawStateMoved;
  AddToAge();
  AnimationStep();
  if (hooks && drawable) hooks->Redraw(drawable);
}

// The actor (or the holder that carries it along its track) is put on the
// position; unless it only moves, it turns to face its way or spins on
// from its starting turn about its own centre.
void Animation::Place3DActor(NamedDrawingObject* drawable, Actor3DHooks& hooks) {
  // An actor with a holder is only moved: the return skips turning, spinning and the damping of
  // the spin.
  if (NamedDrawingObject* holder = hooks.MovingHolder(drawable)) {
    hooks.MoveHolderTo(holder, position_);
    return;
  }
  Actor3DPose pose = hooks.Pose(drawable);
  // position_ is in world coordinates, while a pose keeps its centre in the parent's frame.
  pose.centre = hooks.ToParentFrame(drawable, position_);
  if (style & kMotionSimpleTranslate) {
    hooks.SetPose(drawable, pose);
    return;
  }
  spinAngle_ = std::fmod(spinAngle_ + currentSpin_, kFullTurn);
  // std::fmod keeps the sign of its argument, so a backward spin is lifted into the range from 0
  // to a full turn.
  if (spinAngle_ < 0) spinAngle_ += kFullTurn;
  // Resistance damps the spin as it does the speed: at 0.1 a spin of 1 drops to 0.9.
  currentSpin_ *= 1 - resistance;
  if (hooks.FacesItsWay(drawable)) {
    hooks.SetPose(drawable, pose);
    hooks.Face(drawable, face_);
    return;
  }
  // spinAngle_ is the total so far, so the starting turn has to be restored before it is applied.
  // Otherwise the totals would pile up: at 0.1 per step the third step would show 0.6 instead of
  // 0.3.
  pose.axis = initialPose_.axis;
  pose.angle = initialPose_.angle;
  hooks.SetPose(drawable, pose);
  hooks.Spin(drawable, spinAngle_, currentAxis_);
}

// ---- Motion -------------------------------------------------------------------------------------

void Animation::AnimationStep() {
  // After arrival the face, the obstacles, the frames and the evolve handler rest too, not just
  // the position.
  if (!actor || (state_ & kMotionArrived)) return;
  // With 3 steps per frame, the picture advances on every third step.
  const bool frameDue = ++stepCounter_ >= stepsPerFrame_;
  if (frameDue) stepCounter_ = 0;
  if (state_ & kMotionRunning) {
    const float pull = attraction * kPullScale;
    // The centre is read again each step, so a moving object is followed. A path takes precedence
    // over a target, and a target over free motion.
    if (NamedDrawingObject* followed = targetObj ? DrawableOf(targetObj) : nullptr) followed->GetCenter(target);
    if (path)
      FollowPath();
    else if (IsUnset(target))
      MoveFree(pull, attractionDir);
    else
      HeadForTarget(pull);
  }
  TurnFace();
  // The stretch is tested while previousPosition_ still holds its beginning; what Collision leaves
  // in position_ becomes the start of the next one.
  Collision(previousPosition_, position_);
  previousPosition_ = position_;
  if (frameDue) ++frameNumber_;
  if (style & kMotionEvolveCallback) RaiseEvolveStep();
}

void Animation::MoveFree(float pull, const XYZ& way) {
  // The step uses the speed before damping: at speed 10 and resistance 0.1 the actor moves 10 now
  // and 9 next time.
  position_ = Add(previousPosition_, Times(currentDirection_, speed_));
  if (resistance != 0) speed_ *= 1 - resistance;
  // A pull of 0 or less has no effect. A positive one shifts this step and also joins the
  // velocity, so it builds up from step to step.
  if (pull > 0) {
    position_ = Add(position_, Times(way, pull));
    CombineSpeed(pull, way);
  }
}

void Animation::HeadForTarget(float pull) {
  const XYZ toTarget = Sub(target, previousPosition_);
  const float distance = float(Distance(toTarget));
  // Overwrites the script's attraction direction for as long as there is a target.
  attractionDir = Unit(toTarget);
  // Within one step of the target the actor is put right on it rather than past it. Speed is left
  // alone, so the run ticks on until its life ends or a new target is set.
  if (distance <= speed_) {
    state_ |= kMotionArrived;
    position_ = target;
    return;
  }
  // The actor keeps to its current direction and the pull alone bends it towards the target;
  // without attraction it arrives only if that direction leads close enough.
  MoveFree(pull, attractionDir);
}

void Animation::FollowPath() {
  // The path runs in phases: approach its start, follow it, finish. This first call just sets up
  // the approach and does not move the actor. Resistance and attraction play no part on a path.
  if (!(state_ & (kMotionOnPath | kMotionApproaching))) {
    XYZ startDirection{1, 0, 0};
    path->CalculatePointAtLength(0, pathStart_, startDirection);
    // During the approach pathLength_ and pathPosition_ measure the straight way to the path's
    // start; afterwards they are reused for the curve.
    pathLength_ = Distance(pathStart_, position_);
    if (!(state_ & kMotionFaceLocked)) StartTurn(startDirection);
    state_ = uint16_t((state_ & ~kMotionPathFinished) | kMotionApproaching);
    pathPosition_ = 0;
  } else if (state_ & kMotionApproaching) {
    pathPosition_ += speed_;
    // With 25 to go and speed 10 the actor moves twice, and the third step, at 30, puts it exactly
    // on the start.
    if (pathLength_ <= pathPosition_) {
      position_ = pathStart_;
      state_ = uint16_t((state_ & ~kMotionApproaching) | kMotionOnPath);
      pathLength_ = path->CurveLength();
      pathPosition_ = 0;
    } else {
      position_ = Add(position_, Times(Unit(Sub(pathStart_, position_)), speed_));
    }
  } else if (pathPosition_ < pathLength_) {
    pathPosition_ += speed_;
    XYZ at = position_;
    XYZ way = currentDirection_;
    // If the path gives no point, or one that is not finite, position and direction stay as they
    // were while the length still advances.
    if (path->CalculatePointAtLength(pathPosition_, at, way) != -1 && Finite(at)) {
      position_ = at;
      currentDirection_ = way;
    }
  } else {
    // With neither phase flag left, the next step sets up the approach again, so the path repeats
    // for as long as the run lasts.
    state_ = uint16_t((state_ & ~kMotionOnPath) | kMotionPathFinished);
  }
}

// ---- Obstacles ----------------------------------------------------------------------------------

void Animation::Collision(const XYZ& from, const XYZ& to) {
  NamedDrawingObject* drawable = ActorDrawable();
  // Without a collision group name, or before the first position is known, there is nothing to
  // test.
  if (!drawable || !collision || !*collision || IsUnset(from)) return;
  Dictionary* group = GetObjectGroup(collision, false);
  if (!group) return;
  for (TreeNode* node : ChildrenOf(group)) {
    auto* item = dynamic_cast<GroupItem*>(NamedObjectOf(node));
    NamedDrawingObject* obstacle = item ? DrawableOf(item->object) : nullptr;
    // The actor may belong to the group it collides with and must not hit itself.
    if (!obstacle || obstacle == drawable) continue;
    if (!(obstacle->ObjTag() & kTag3DObject)) {
      if (Bounce(drawable, obstacle, from, to, [&](CollisionStruct& record) {
            // Members are tested one at a time and the first hit ends the loop, so the group's
            // order decides and a step has at most one bounce.
            List<NamedObject*> obstacles;
            obstacles.Append(obstacle);
            return drawable->CollisionDetect(drawable, record, obstacles, 0);
          }))
        return;
      continue;
    }
    // A 3D actor meets 3D members in the world's coordinates. A 2D actor
    // meets them on the screen, as the flat box of the rectangle they
    // cover, when the style asks so or they hold no geometry to meet.
    if (Is3DActor()) {
      if (Bounce3D(drawable, obstacle, from, to)) return;
      continue;
    }
    Actor3DHooks* hooks = InstalledActor3DHooks();
    if (!hooks || (!(style & kMotionScreenObstacles) && hooks->HasGeometry(obstacle))) continue;
    const XYWH rect = hooks->ScreenRect(obstacle);
    // The box reaches from -0.5 to 0.5 in depth, so it encloses the plane z = 0 in which a 2D
    // actor moves.
    const XYZWHD slab{rect.x, rect.y, -0.5f, rect.w, rect.h, 1};
    if (Bounce(drawable, obstacle, from, to, [&](CollisionStruct& record) { return CollisionFlatBox(record, slab) != 0; }))
      return;
  }
  // A box that landed on a plane and kept none of its speed stays put.
  if (landed_ && energy_ == 0) speed_ = 0;
}

// The actor, a ball of its collision range, runs from `from` to `to`; the
// bounce gives the new place and way, and the contact's energy factor
// scales the speed.
bool Animation::Bounce3D(NamedDrawingObject* drawable, NamedDrawingObject* obstacle, const XYZ& from,
                         const XYZ& to) {
  // An actor carried by a holder along its track meets obstacles with the
  // holder's geometry.
  Actor3DHooks* hooks = Hooks3D();
  // The holder, when there is one, is also what gets tested, so pose and range must come from it
  // and not from the actor.
  NamedDrawingObject* holder = hooks ? hooks->MovingHolder(drawable) : nullptr;
  NamedDrawingObject* mover = holder ? holder : drawable;
  CollisionStruct record;
  record.from = from;
  record.to = to;
  // A box lands with the turn it has at the end of the step.
  const Actor3DPose pose = hooks ? hooks->Pose(mover) : Actor3DPose{};
  record.axis = pose.axis;
  record.angle = pose.angle;
  record.radius = Get3DRange(dynamic_cast<Object3DInterface*>(mover));
  record.direction = currentDirection_;
  record.speed = speed_;
  List<NamedObject*> obstacles;
  obstacles.Append(obstacle);
  // Values that are not finite are turned away before the geometry sees them; on a miss the
  // actor's state is untouched.
  if (!IsFiniteStep(record) || !mover->CollisionDetect(mover, record, obstacles, 0)) return false;
  XYZ newPosition = record.to;
  XYZ newDirection = record.direction;
  GetNewBouncePos(record, newPosition, newDirection);
  if (Finite(newPosition)) position_ = newPosition;
  // A direction without length cannot be made a unit vector, so the old one is kept.
  if (Finite(newDirection) && Distance(newDirection) > 0) currentDirection_ = Unit(newDirection);
  // A box landing on a plane gets its speed and the share it keeps from
  // the landing; any other contact keeps the speed.
  if (std::isfinite(record.speed) && std::isfinite(record.factor)) speed_ = record.speed * record.factor;
  // Kept beyond this step: Collision reads both in a later step without a hit to hold a landed box
  // in place.
  landed_ = record.box_contact != 0;
  energy_ = record.factor;
  HitObstacle(obstacle, record, from, to);
  return true;
}

// The step is tested in drawing-window coordinates, the actor's parent
// origin added, and the bounce answered in the parent's again.
bool Animation::Bounce(NamedDrawingObject* drawable, NamedDrawingObject* obstacle, const XYZ& from, const XYZ& to,
                       const std::function<bool(CollisionStruct&)>& meets) {
  const XY own = drawable->PositionBeforeTransform();
  const XY drawn = drawable->DrawPositionBeforeTransform(nullptr);
  // The difference of drawn and own position is the parent's origin. Drawn at (130, 70) with its
  // own position (30, 20), the actor has an origin of (100, 50), and a start of (40, 25) is tested
  // as (140, 75).
  const XYZ origin{drawn.x - own.x, drawn.y - own.y, 0};
  CollisionStruct record;
  record.from = Add(from, origin);
  record.to = Add(to, origin);
  if (!IsFiniteStep(record) || !meets(record)) return false;
  XYZ newPosition = record.to;
  XYZ newDirection = currentDirection_;
  GetNewBouncePos(record, newPosition, newDirection);
  // The actor is placed on the contact itself; the bounce contributes only its new direction.
  position_ = Sub(record.contact, origin);
  position_.z = 0;
  currentDirection_ = Unit(newDirection);
  landed_ = false;
  HitObstacle(obstacle, record, from, to);
  return true;
}

void Animation::HitObstacle(NamedDrawingObject* obstacle, const CollisionStruct& record, const XYZ& from,
                            const XYZ& to) {
  // Looked up by name among the obstacle's children, so it is the struck object that decides what
  // plays.
  if (NamedObject* hit = NamedObjectOf(obstacle->MyChild("hit_animation"))) hit->ExecuteAnimation(kAnimatePlay);
  // Heard through the media module; silent without it.
  const SoundHooks sounds = RegisteredSoundHooks();
  if (NamedObject* sound = NamedObjectOf(obstacle->MyChild("hit_sound")); sound && sounds.play)
    sounds.play(sound, nullptr, 0);
  NamedObject* sensor = obstacle->sensor;
  if (!sensor || !g_appContext) return;
  PickStruct& pick = g_appContext->pickInfo;
  // pickInfo is shared by the whole application, so it is cleared and filled completely before the
  // sensor is notified; an Animation receiving kActionImpact reads its impact from there.
  pick.ClearPickInfo();
  pick.point = record.contact;
  pick.normal = record.normal;
  pick.u = record.tex_u;
  pick.v = record.tex_v;
  pick.impact = Sub(to, from);
  sensor->ActionNotify(obstacle, kActionImpact, actor);
}
