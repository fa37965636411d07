// Joysticks of the machine, read through the kernel's input event devices
// (/dev/input/event*): each device that reports a stick becomes a
// JoystickSource, which hands over the changes it reported since the last
// call. The user must be allowed to read those devices.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace os {

// X, Y, Z and the rudder and other axes R, U, V.
inline constexpr int kJoystickAxes = 6;
inline constexpr int kJoystickMaxButtons = 32;

// The range of an axis as the device gives it; absent axes have none.
struct JoystickRange {
  int32_t min = 0;
  int32_t max = 0;
  bool present = false;
};

// One change: an axis (index 0-5 as above), a direction of the hat, or a
// button (index 0-31) pressed (1) or released (0).
struct JoystickEvent {
  enum class Kind : uint8_t { kAxis, kHatX, kHatY, kButton };
  Kind kind = Kind::kAxis;
  int index = 0;
  int32_t value = 0;
};

class JoystickSource {
 public:
  virtual ~JoystickSource() = default;
  virtual JoystickRange AxisRange(int axis) const = 0;
  virtual int ButtonCount() const = 0;
  // Appends the changes pending (at first, the state the device is in);
  // false when the device cannot be read any more (it was unplugged).
  virtual bool Drain(std::vector<JoystickEvent>& events) = 0;
};

// Every joystick that can be opened, in the order of the device numbers.
std::vector<std::unique_ptr<JoystickSource>> OpenJoysticks();

// The hat's direction as hundredths of degrees clockwise from forward, or
// 65535 when it is centred; x and y are the signs of the hat's axes (y
// below zero: pushed forward).
int HatHundredths(int x, int y);

}  // namespace os
