// The drag sensors: "SensorMove" moves its target with the pointer and
// "SensorRotate" turns it. The target is a plain drawable, a 3D node, or a
// 3D world whose view then moves or turns. A linked object named by the
// target's route "motion" (moving) or "rotate" (turning) is driven along.
// With KeepMotion the target glides or spins on after the release at the
// speed of the throw, slowed by `resistance` each step, within
// `min_limit` and `max_limit` (reflected there with PingPong). A collision
// that hits the sensor's owner (action 66) starts the same motion.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/platform/sensor.h"
#include "engine/platform/sensor_hooks.h"

// SMotionStyle bits.
enum SensorMotionStyle : uint32_t { kKeepMotion = 0x1, kPingPong = 0x2 };
// MoveLimit and RotationLimit codes.
enum SensorDimension : uint16_t {
  kDimensionXYZ = 0,
  kDimensionXY = 1,
  kDimensionYZ = 2,
  kDimensionZX = 3,
  kDimensionX = 4,
  kDimensionY = 5,
  kDimensionZ = 6,
};
// The timer code of one motion step, and the action of a collision push.
constexpr uint32_t kSensorStepTimer = 10;
constexpr unsigned short kSensorCollisionPush = 66;

// The pointer as a drag sensor follows it: press and release with their
// times, and the previous and current positions of a drag (window
// coordinates, y downward).
struct SensorPointer {
  XY press{0, 0};
  XY release{0, 0};
  uint32_t pressTime = 0;
  uint32_t releaseTime = 0;
  XY previous{0, 0};
  XY current{0, 0};
  // Takes the event's position for the code.
  void Follow(int code, WinEventStruct* event);
  // The throw scale: 1 for a throw within one millisecond, else
  // speed_factor x 100 / its duration.
  float ThrowScale(float speedFactor) const;
};

// What both drag sensors share: the pointer, the target of the motion and
// its timer.
class DragSensor : public Sensor {
 public:
  using Sensor::Sensor;
  // A motion under way ends with the sensor.
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void StopSensor() override;

  uint16_t limit = kDimensionXYZ;  // script "limit"
  uint32_t style = 0;              // script "style"
  uint32_t interval = 50;          // script "interval"
  float speed_factor = 0.1f;       // script "speed_factor"
  float resistance = 0.02f;        // script "resistance"

  SensorPointer pointer;
  // Set while the motion runs on by itself.
  bool moving = false;

 protected:
  // Remembers the target of the motion (which tells the sensor when it
  // goes) and schedules the first step; a running motion is stopped
  // instead.
  void StartMotion(NamedDrawingObject* target);
  void ScheduleStep();
  void ForgetTarget();
  // Redraws the object (a world or node through its world).
  static void Redraw(NamedDrawingObject* object);
  // Redraws the target of a drag step; when the step took a route and the
  // routed changes wait to be drawn, the application is brought up to date
  // at once, the target with them.
  static void RedrawAfterDrag(NamedDrawingObject* target, bool routed);

  NamedDrawingObject* motionTarget = nullptr;
};

class SensorMove : public DragSensor {
 public:
  using DragSensor::DragSensor;
  int WhenEvent(NamedDrawingObject* target, int code, WinEventStruct* event) override;
  void WhenTimerEvent(unsigned int code, void* data) override;
  int ActionNotify(NamedObject* from, unsigned short code, void* data) override;
  void StopSensor() override;

  XYZ max_limit{0, 0, 0};  // script "max_limit"
  XYZ min_limit{0, 0, 0};  // script "min_limit"

  XYZ velocity{0, 0, 0};
  // The last centre published on the route "center"; 100000 while none.
  XYZ lastCentre{100000, 100000, 100000};
  // The element picked at the press, handed to the node while it moves.
  SensorPick picked;

  // Starts the glide of a throw, or (from a collision) with `velocity`.
  void StartGlide(NamedDrawingObject* target);
  void StartPush(NamedDrawingObject* owner, XYZ push);
  // Tests the point against the limits: a bounded axis beyond them has its
  // velocity reversed (PingPong) or stopped.
  void LimitTest(const XYZ& point);

 private:
  void DragStep(NamedDrawingObject* target);
  void DragWorld(NamedDrawingObject* world);
  void DragPlain(NamedDrawingObject* target, XY d);
  void DragNode(NamedDrawingObject* node);
  void GlideStep();
  void GlideWorld(NamedDrawingObject* world);
  void GlideNode(NamedDrawingObject* node);
  // The move of the pointer from `from` to `to` in the world's model space,
  // kept to the axes of `limit`.
  XYZ MoveVector(NamedDrawingObject* world, XY from, XY to) const;
  // Moves the target's "motion" object by the vector (a node; null: the
  // pointer move in its world) or the pointer move (a world); false
  // without one.
  bool MoveLinked(NamedDrawingObject* target, const XYZ* by, XY from, XY to);
  bool Publish(NamedObject* on, const XYZ& centre);
  // Routes the view point and eye of a moved world; false when nothing was
  // routed.
  bool PublishView(NamedDrawingObject* world, const XYZ& view);
};

class SensorRotate : public DragSensor {
 public:
  using DragSensor::DragSensor;
  int WhenEvent(NamedDrawingObject* target, int code, WinEventStruct* event) override;
  void WhenTimerEvent(unsigned int code, void* data) override;
  int ActionNotify(NamedObject* from, unsigned short code, void* data) override;
  void StopSensor() override;

  XYZ rotate_axis{0, 0, 0};  // script "rotate_axis"
  XYZ center{0, 0, 0};       // script "center"
  double max_limit = 0;      // script "max_limit"
  double min_limit = 0;      // script "min_limit"

  double speed = 0;
  double lastAngle = 0;
  int grabZone = -1;

  // The zone of a 3 x 3 grid over the target that the press fell in.
  int GrabZone(NamedDrawingObject* target) const;
  // The axis code of a drag: `limit`, or for DimensionXYZ the one the grab
  // zone chooses.
  uint16_t DragAxis() const;
  void AngleLimitTest(double angle);

 private:
  void DragStep(NamedDrawingObject* target);
  void DragNode(NamedDrawingObject* node);
  void DragPlain(NamedDrawingObject* target);
  void StartSpin(NamedDrawingObject* target);
  void SpinStep();
  void SpinNode(NamedDrawingObject* node);
  // The node the sensor turns for a world target: its 3D child "sample".
  static NamedDrawingObject* Sample(NamedDrawingObject* target);
  // The "rotate" object of the node, and whether it holds the node.
  NamedDrawingObject* Linked(NamedDrawingObject* node, bool& contains) const;
  // Turns the "rotate" object linked to a turned world (a node also by the
  // pointer's turn when dragged), then redraws what changed.
  void TurnWorldsLinked(NamedDrawingObject* world, bool dragged);
  // Routes a changed angle on the sensor; false when nothing was routed.
  bool PublishAngle(double now);
};
