// Animation: moves one drawable, its actor, in steps on the timer queue: in
// a straight line at a speed that resistance slows and a constant pull
// bends, towards a target point or object, or along a path outline. It
// places a 2D actor by its centre and turns it to face its way, advances the
// actor's frame, bounces it off the members of a named obstacle group and
// ends when the actor stops or its life is over ("OnAnimationEnd" on the
// actor). A 3D actor is placed through the scene's hooks (or its holder is
// moved along its track), turned to face its way or spun, and bounces off
// the 3D members of its obstacle group. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/animation/motion/actor_3d_hooks.h"
#include "engine/core/geo_types.h"
#include "engine/script/objects/named_object.h"

class NamedDrawingObject;
class Outline;
struct CollisionStruct;

// The set "AnimationStyle".
enum AnimationStyleBit : uint32_t {
  kMotionSimpleTranslate = 0x1,
  kMotionKeepUp = 0x2,
  kMotionEvolveCallback = 0x8,
  kMotionDisableLoop = 0x10,
  kMotionAutoStart = 0x20,
  kMotionCollision2D = 0x40,
  // Without a script name: 3D obstacles are met by the rectangles they
  // cover on the screen.
  kMotionScreenObstacles = 0x800000,
};

// Bits of the run state.
enum : uint16_t {
  kMotionEnded = 0x1,
  kMotionRunning = 0x2,
  kMotionSuspended = 0x4,
  kMotionArrived = 0x10,
  kMotionPathFinished = 0x20,
  kMotionOnPath = 0x40,
  kMotionApproaching = 0x80,
  kMotionFaceLocked = 0x100,
  kMotionFaceTurning = 0x200,
};

// Timer codes: the next step and the delayed start.
enum : uint32_t { kMotionTimerStep = 10, kMotionTimerStart = 11 };

// The notice an obstacle's sensor (and a struck animation) receives of an
// impact.
constexpr unsigned short kActionImpact = 66;

class Animation : public NamedObject {
 public:
  Animation(unsigned long classID, const char* name, NamedObject* parent);

  unsigned long ObjTag() override;
  unsigned long ObjTag2() override { return 2; }
  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void WhenAttributeChanged(void* field) override;
  void* RefObjectDeleted(NamedObject* deleted) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenTimerEvent(unsigned int code, void* data) override;
  NamedObject* IsAnimateObj(List<NamedObject*>& out) override;
  void SetAnimateStartFrame(int frame, float rate) override;
  float AnimateStartFrame(float rate) override;
  int ExecuteAnimation(unsigned short code) override;
  int ExecuteAnimation(unsigned short code, int value) override;
  // Code 66, an impact: the impact of the application's pick record joins
  // the velocity, and a run that is not going starts with it. 0 for the
  // impact, 1 for any other code.
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;

  // The motion of one step: position, direction, face and obstacles.
  virtual void AnimationStep();

  void StartAnimation(bool rearm);
  void StepAnimation(bool rearm);
  void StopAnimation(bool rewind);
  void RewindAnimation();
  void ChangeSpeed(float newSpeed, const XYZ& newDirection);
  // The current velocity plus amount × way becomes the velocity.
  void CombineSpeed(float amount, const XYZ& way);
  void StopMotion();
  void ResumeMotion();
  void LockFaceTo(const XYZ& point);
  void UnlockFace();

  uint16_t State() const { return state_; }
  const XYZ& CurrentPosition() const { return position_; }
  const XYZ& CurrentDirection() const { return currentDirection_; }
  const XYZ& FaceDirection() const { return face_; }
  float Speed() const { return speed_; }
  int32_t Age() const { return age_; }

  // Script attributes.
  uint32_t style = 0;
  uint16_t bounce = 0;
  int32_t interval = 50;
  int32_t life = 0;
  int32_t startTime = 0;
  float initialSpeed = 0.5f;
  XYZ target{100000.0f, 100000.0f, 100000.0f};
  XYZ direction{1, 0, 0};
  double deltaAngle = 0;
  XYZ axis{0, 1, 0};
  float resistance = 0;
  float attraction = 1.0f;
  Outline* path = nullptr;
  XYZ attractionDir{0, -1, 0};
  NamedObject* actor = nullptr;
  NamedObject* targetObj = nullptr;
  char* collision = nullptr;
  char* shield = nullptr;

 private:
  NamedDrawingObject* ActorDrawable() const;
  bool Is3DActor() const;
  // The scene's hooks for a 3D actor; null for a 2D actor or without them.
  Actor3DHooks* Hooks3D() const;
  // Keeps the 3D actor's placement as the one each run starts from.
  void KeepInitialPose();
  // A run that cannot be stepped (no interval, numbers that are not
  // finite) does not start and says why once.
  bool Playable();
  // A new run: direction, speed, spin and the actor's start place.
  void BeginRun();
  void ArmTimer(uint32_t code, int32_t delay);
  void DeleteTimers();
  void Step2DAnimation(NamedDrawingObject* drawable);
  void Step3DAnimation();
  void Place3DActor(NamedDrawingObject* drawable, Actor3DHooks& hooks);
  void AddToAge();
  void FollowPath();
  void MoveFree(float pull, const XYZ& way);
  void HeadForTarget(float pull);
  void TurnFace();
  void StartTurn(const XYZ& goal);
  void Collision(const XYZ& from, const XYZ& to);
  // The step, taken in drawing-window coordinates, against one obstacle by
  // the test `meets`; a contact bounces the actor.
  bool Bounce(NamedDrawingObject* drawable, NamedDrawingObject* obstacle, const XYZ& from, const XYZ& to,
              const std::function<bool(CollisionStruct&)>& meets);
  bool Bounce3D(NamedDrawingObject* drawable, NamedDrawingObject* obstacle, const XYZ& from, const XYZ& to);
  // The struck obstacle plays its hit animation and sound, and its sensor
  // hears of the impact.
  void HitObstacle(NamedDrawingObject* obstacle, const CollisionStruct& record, const XYZ& from, const XYZ& to);
  void RaiseEnd();
  void RaiseEvolveStep();

  uint16_t state_ = 0;
  int32_t age_ = 0;
  float speed_ = 0;
  float stoppedSpeed_ = 0;
  XYZ currentDirection_{1, 0, 0};
  XYZ position_{100000.0f, 100000.0f, 100000.0f};
  XYZ startPosition_{100000.0f, 100000.0f, 100000.0f};
  XYZ previousPosition_{100000.0f, 100000.0f, 100000.0f};
  double currentSpin_ = 0;
  XYZ currentAxis_{0, 1, 0};
  int32_t frameNumber_ = 0;
  int32_t stepCounter_ = 0;
  int32_t stepsPerFrame_ = 1;
  float pathPosition_ = 0;
  float pathLength_ = 0;
  XYZ pathStart_{0, 0, 0};
  XYZ face_{1, 0, 0};
  XYZ turnAxis_{0, 1, 0};
  double turnAngle_ = 0;
  double turned_ = 0;
  Matrix4 turnMatrix_{};
  // A 3D actor's placement at the start and the spin it has turned since.
  Actor3DPose initialPose_;
  double spinAngle_ = 0;
  // Whether the last contact landed a box on a plane, and the share of its
  // speed the contact left it.
  bool landed_ = false;
  float energy_ = 1;
  bool faultLogged_ = false;
};
