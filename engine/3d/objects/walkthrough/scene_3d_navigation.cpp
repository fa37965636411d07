// The walk-through world's controls and motion rules. The controls only set
// the steering input (`direction`), the speed change of the next step
// (`thrust`), the speed and the elevation; the step then moves the eye and
// the centre by the navigation mode.
#include <algorithm>
#include <cmath>

#include "engine/3d/objects/walkthrough/room.h"
#include "engine/3d/objects/walkthrough/scene_3d.h"
#include "engine/3d/objects/walkthrough/zone_3d.h"
#include "engine/app/handler_input.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/sensor.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/key_code.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

namespace {

// The pitch keys' step and the elevation beyond which they stop.
constexpr double kPitchStep = 0.035;
// A release nearer than this to its press is a click.
constexpr float kClickDistance = 0.05f;
// The steering input of one key or a full drag.
constexpr float kTurnInput = 0.2f;
constexpr float kClimbInput = 0.1f;
constexpr double kPitchAxisTurn = 1.5707963;

// Joystick message kinds.
constexpr unsigned long kJoyButtonDown = 1;
constexpr unsigned long kJoyButtonUp = 2;

bool SteersByView(uint16_t mode) { return mode == kNavSteering || mode == kNavFlight || mode == kNavFreeFlight; }

// The thrust of the Steering mode for the climb input y: forward for an
// upward input, `sign` giving which way is up.
float SteeringThrust(float accelerate, float y, float speed, float sign) {
  const float thrust = accelerate * std::max(std::fabs(40 * y), speed);
  return y * sign > 0 ? -thrust : thrust;
}

// Turns p about the axis (a unit vector) through the origin by the angle.
XYZ TurnAbout(const XYZ& p, const XYZ& axis, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double dot = double(axis.x) * p.x + double(axis.y) * p.y + double(axis.z) * p.z;
  XYZ cross;
  CrossProduct(axis, p, cross);
  return XYZ{float(p.x * c + cross.x * s + axis.x * dot * (1 - c)),
             float(p.y * c + cross.y * s + axis.y * dot * (1 - c)),
             float(p.z * c + cross.z * s + axis.z * dot * (1 - c))};
}

}  // namespace

void DampSpeed(float& speed, float resistance, float limit) {
  if (speed > limit)
    speed = limit;
  else if (speed < -limit)
    speed = -limit;
  if (resistance == 0) return;
  if (speed > 0)
    speed = std::max(speed - resistance, 0.0f);
  else if (speed < 0)
    speed = std::min(speed + resistance, 0.0f);
}

float Scene3D::ControlStep() const { return std::fabs(speed) > 1 ? accelerate * speed : accelerate; }

// ---- Keys

bool Scene3D::WhenKey(unsigned key, const char* text) {
  if (!navigating) return NamedDrawingObject::WhenKey(key, text);
  if (key == key_speedup || key == key_break) {
    thrust = key == key_speedup ? ControlStep() : -ControlStep();
    Pressed();
    return true;
  }
  float a = 0, b = 0;
  switch (key) {
    case kKeyLeft:
      a = -kTurnInput;
      break;
    case kKeyRight:
      a = kTurnInput;
      break;
    case kKeyUp:
      b = -kClimbInput;
      break;
    case kKeyDown:
      b = kClimbInput;
      break;
    case kKeyPgUp:
      if (!(role_style & kRoleBirdsEye) && elevation <= kMaxElevation) elevation += kPitchStep;
      return NamedDrawingObject::WhenKey(key, text);
    case kKeyPgDn:
      if (!(role_style & kRoleBirdsEye) && elevation >= -kMaxElevation) elevation -= kPitchStep;
      return NamedDrawingObject::WhenKey(key, text);
    default:
      return NamedDrawingObject::WhenKey(key, text);
  }
  Pressed();
  if (SteersByView(nav_style)) {
    direction.x = a;
    direction.y = nav_style == kNavSteering ? b : std::clamp(direction.y + b, -kTurnInput, kTurnInput);
    direction.z = 0;
    if (nav_style == kNavSteering) thrust = SteeringThrust(accelerate, direction.y, speed, 1);
    return true;
  }
  direction = XYZ{a, 0, b};
  thrust = std::fabs(speed) > 1 ? accelerate * std::fabs(speed) : accelerate;
  // A standing walker gets going against the resistance.
  if (speed == 0 && thrust < resistance) thrust += resistance;
  return true;
}

// ---- Taps

void Scene3D::Pressed() {
  pressUnstepped_ = true;
  tapped_ = 0;
}

void Scene3D::LetGo(uint8_t parts) {
  // A second release of the same tap keeps what the first one saved.
  const uint8_t fresh = pressUnstepped_ ? uint8_t(parts & ~tapped_) : 0;
  if (fresh & kLetGoThrust) tappedThrust_ = thrust;
  if (fresh & kLetGoTurn) tappedTurn_ = direction.x;
  tapped_ |= fresh;
  if (parts & kLetGoThrust) thrust = 0;
  if (parts & kLetGoTurn) direction.x = 0;
}

void Scene3D::ReplayTap() {
  if (tapped_ & kLetGoThrust) thrust = tappedThrust_;
  if (tapped_ & kLetGoTurn) direction.x = tappedTurn_;
}

void Scene3D::EndTap() {
  if (tapped_ & kLetGoThrust) thrust = 0;
  if (tapped_ & kLetGoTurn) direction.x = 0;
  tapped_ = 0;
  pressUnstepped_ = false;
}

// ---- Pointer and key-release events

void Scene3D::SteerByDrag(XY press, XY release, uint32_t milliseconds) {
  // The newer control wins over a tap that waits for its step.
  EndTap();
  const float length = Distance(press, release);
  if (length <= kClickDistance) {
    direction = XYZ{0, 0, 0};
    speed = 0;
    thrust = 0;
    return;
  }
  // Screen y grows downward: an upward drag steers up.
  XY way{release.x - press.x, press.y - release.y};
  Normalization(way);
  // A press and release within the same millisecond count as one apart.
  thrust = length * 1000 / float(std::max<uint32_t>(milliseconds, 1));
  if (SteersByView(nav_style)) {
    direction = XYZ{kTurnInput * way.x, kTurnInput * way.y, 0};
    if (nav_style == kNavSteering) thrust = SteeringThrust(accelerate, direction.y, speed, -1);
  } else {
    direction = XYZ{kTurnInput * way.x, 0, -kTurnInput * way.y};
  }
}

int Scene3D::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  // In its own window the world steers on the event from that window, in
  // that window's pixels; the copy handed back by the window around it is
  // skipped (it would steer twice, a press and a release possibly measured
  // from different corners). Key releases reach only that first pass.
  if (event && !IsForwardedCopy(event)) {
    switch (code) {
      case kEventButtonPress:
        if (event->Button() == 1) {
          pressAt_ = event->Position();
          pressMs_ = SensorClockMs();
        }
        break;
      case kEventButtonRelease:
        if (event->Button() == 1) SteerByDrag(pressAt_, event->Position(), SensorClockMs() - pressMs_);
        break;
      case kEventKeyUp: {
        char text[8] = {};
        const unsigned key = event->Character(text, sizeof text, 0);
        if (key == kKeyLeft || key == kKeyRight)
          LetGo(SteersByView(nav_style) ? kLetGoTurn : kLetGoThrust);
        else if (key == kKeyUp || key == kKeyDown || key == key_speedup || key == key_break)
          LetGo(kLetGoThrust);
        break;
      }
      case kEventWheel: {
        const float turn = event->MotionDelta().x;
        if (turn != 0) EndTap();
        if (turn > 0)
          thrust = accelerate * speed;
        else if (turn < 0)
          thrust = -accelerate * speed;
        break;
      }
      default:
        break;
    }
  }
  return Model3D::WhenEvent(window, code, event);
}

// ---- Joystick

unsigned char Scene3D::WhenJoystickInput(unsigned long kind, JoystickMessage* message) {
  if (!message) return 0;
  switch (kind) {
    case kJoyButtonDown:
    case kJoyButtonUp: {
      const bool down = kind == kJoyButtonDown;
      if (nav_style != kNavSteering && (message->button == joy_speedup || message->button == joy_break)) {
        if (down) {
          thrust = message->button == joy_speedup ? ControlStep() : -ControlStep();
          Pressed();
        } else {
          LetGo(kLetGoThrust);
        }
        return 0;
      }
      const int button = message->button;
      TaggedValue result;
      RaiseSceneChainEvent(down ? "OnJoyButtonPress" : "OnJoyButtonRelease",
                           [button](Dictionary* input) { AddIntInput(input, "button", button); }, result);
      result.Clearance();
      return 1;
    }
    case 8:
    case 24: {
      EndTap();
      const float x = message->x, y = message->y;
      if (nav_style == kNavStraight || nav_style == kNavAbsolute) {
        direction = XYZ{x, 0, y};
        thrust = accelerate * speed;
        return 1;
      }
      if (!SteersByView(nav_style)) return 1;
      direction = XYZ{x, y, 0};
      if (nav_style == kNavSteering) {
        thrust = SteeringThrust(accelerate, y, std::fabs(speed), 1);
      } else if (message->buttons != 0) {
        const bool speedupHeld = joy_speedup >= 1 && joy_speedup <= 32 && (message->buttons & (1u << (joy_speedup - 1)));
        thrust = (speed >= 0) == speedupHeld ? ControlStep() : -ControlStep();
      }
      return 1;
    }
    case 4:
    case 12:
    case 28:
      return 1;
    default:
      return 0;
  }
}

// ---- Motion rules

float FloorHeightUnder(NamedObject* room, const XYZ& position) {
  ObjType* node = RegisteredType("Object3D");
  auto* floor = room && node ? dynamic_cast<Object3D*>(room->MyChildInType("floor", node->ClassID())) : nullptr;
  float height = 0;
  return floor && floor->GetHeight(position, height) ? height : 0;
}

float Scene3D::GetFloorHeight() {
  if (!current_scenery || !current_scenery->room) return 0;
  const float floor = FloorHeightUnder(current_scenery->room, eye);
  return floor + savedEye.y + foot_offset - eye.y;
}

void Scene3D::Straight() {
  speed += thrust;
  DampSpeed(speed, resistance, speed_limit);
  const float floor = GetFloorHeight();
  XY heading{centre.x - eye.x, centre.z - eye.z};
  const float reach = float(Distance(heading));
  Normalization(heading);
  eye.x += direction.x * speed * 4;
  eye.z += direction.z * speed * 4;
  eye.y += floor + alt_speed;
  centre.x = eye.x + reach * heading.x;
  centre.z = eye.z + reach * heading.y;
  centre.y += floor;
  SetElevation();
}

void Scene3D::Absolute() {
  speed += thrust;
  DampSpeed(speed, resistance, speed_limit);
  const float floor = GetFloorHeight();
  const XY view{centre.x - eye.x, centre.z - eye.z};
  const float reach = float(Distance(view));
  const double angle = (1 - omega) * AngleWithX(view) + omega * AngleWithX(XY{direction.x, direction.z});
  eye.x += direction.x * speed;
  eye.z += direction.z * speed;
  eye.y += alt_speed + floor;
  centre.x = eye.x + float(std::cos(angle) * reach);
  centre.z = eye.z + float(std::sin(angle) * reach);
  centre.y += floor;
  SetElevation();
}

void Scene3D::Steering() {
  speed += thrust;
  DampSpeed(speed, resistance, speed_limit);
  const float floor = GetFloorHeight();
  const float dx = centre.x - eye.x, dz = centre.z - eye.z;
  const float reach = std::sqrt(dx * dx + dz * dz);
  const double theta = AngleWithX(XY{dz, dx}) - omega * direction.x;
  const float sinT = float(std::sin(theta)), cosT = float(std::cos(theta));
  if (!first_role) {
    eye.x += sinT * speed;
    eye.z += cosT * speed;
    centre.x = eye.x + reach * sinT;
    centre.z = eye.z + reach * cosT;
  } else {
    // The walker is at the centre; the eye follows it.
    centre.x += sinT * speed;
    centre.z += cosT * speed;
    eye.x = centre.x - reach * sinT;
    eye.z = centre.z - reach * cosT;
  }
  if (nav_style != kNavFlight) {
    eye.y += floor + alt_speed;
    centre.y += floor;
    SetElevation();
    return;
  }
  // Flight: banking, climbing and the height limits; no floor, no pitch.
  if (std::fabs(direction.x) >= 0.01f && (centre.y > low_limit || low_limit == high_limit)) {
    up.x = std::clamp(-direction.x * std::fabs(cosT) * speed * 0.1f, -1.0f, 1.0f);
    up.z = std::clamp(-direction.x * std::fabs(sinT) * speed * 0.1f, -1.0f, 1.0f);
  } else {
    up.x = up.z = 0;
  }
  centre.y += direction.y * 0.5f;
  if (std::fabs(direction.y) >= 0.01f) eye.y = centre.y + (alt_speed * direction.y + 1) * 10;
  if (centre.y > high_limit)
    centre.y = high_limit;
  else if (centre.y < low_limit)
    centre.y = low_limit;
  if (eye.y > high_limit - 10)
    eye.y = high_limit - 10;
  else if (eye.y < low_limit + 10)
    eye.y = low_limit + 10;
}

void Scene3D::FreeFlying() {
  speed += thrust;
  DampSpeed(speed, resistance, speed_limit);
  const XY view{centre.x - eye.x, centre.z - eye.z};
  const float reach = float(Distance(view));
  const double yaw = AngleWithX(view) + direction.x * omega * 4;
  eye.x += float(std::cos(yaw)) * speed;
  eye.z += float(std::sin(yaw)) * speed;
  centre.x = eye.x + reach * float(std::cos(yaw));
  centre.z = eye.z + reach * float(std::sin(yaw));
  const float h = centre.z - eye.z, dy = centre.y - eye.y;
  const float reach2 = std::sqrt(h * h + dy * dy);
  const double pitch = AngleWithX(XY{dy, h}) + direction.y * omega;
  eye.y += float(std::cos(pitch)) * speed;
  eye.z += float(std::sin(pitch)) * speed;
  centre.y = eye.y + reach2 * float(std::cos(pitch));
  centre.z = eye.z + reach2 * float(std::sin(pitch));
  XYZ view3{centre.x - eye.x, centre.y - eye.y, centre.z - eye.z};
  Normalization(view3);
  up = XYZ{0, view3.z, -view3.y};
}

void Scene3D::SetElevation() {
  if (elevation == 0 || (role_style & kRoleBirdsEye)) return;
  const XYZ level{centre.x - eye.x, 0, centre.z - eye.z};
  const XYZ view{level.x, centre.y - eye.y, level.z};
  double turn = elevation;
  if (eye.y != centre.y) {
    double pitch = VectorAngle(level, view);
    if (centre.y < eye.y) pitch = -pitch;
    turn = elevation - pitch;
    if (std::fabs(turn) < 0.0001) return;
  }
  // The level view turned a quarter to the side: the axis the pitch turns
  // about.
  XYZ axis = TurnAbout(level, XYZ{0, 1, 0}, -kPitchAxisTurn);
  Normalization(axis);
  const XYZ turned = TurnAbout(view, axis, turn);
  centre = XYZ{eye.x + turned.x, eye.y + turned.y, eye.z + turned.z};
}
