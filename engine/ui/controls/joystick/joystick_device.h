// The joysticks of the machine as the engine keeps them: a JoystickDevice
// per stick found, with its ranges, its button count, the state its last
// poll read and the object that owns it, and the table of the devices
// found. Devices are shared: a controller keeps the device it holds alive
// even when the table is emptied and filled again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/os/joystick_source.h"
#include "engine/platform/named_drawing_object.h"

class JoystickDevice {
 public:
  JoystickDevice(int id, std::unique_ptr<os::JoystickSource> source);
  virtual ~JoystickDevice();
  JoystickDevice(const JoystickDevice&) = delete;
  JoystickDevice& operator=(const JoystickDevice&) = delete;

  // Reads every change pending and tells the owner the state (kind 0);
  // false when the device could not be read (then nobody is told).
  virtual bool Poll();
  // The state read: x, y and z from -0.5 to 0.5 across their ranges, r, u
  // and v from 0 to 65535, the hat angle in radians (5.2831852 when
  // centred) and the buttons held.
  JoystickMessage Message() const;
  // Whether the device could not be read any more (it was unplugged).
  bool Gone() const { return gone_; }

  // The object the state goes to; null: none. It is forgotten when the
  // object is deleted.
  NamedObject* Owner() const;
  void SetOwner(NamedObject* owner);

  const int id;
  // The ranges of X, Y and Z and the button count, as the tuple
  // "JoystickInfo" lays them out.
  int32_t ranges[7] = {};

 private:
  class OwnerWatch;
  void Apply(const os::JoystickEvent& event);

  std::unique_ptr<os::JoystickSource> source_;
  std::unique_ptr<OwnerWatch, NodeFree> watch_;
  os::JoystickRange axisRanges_[os::kJoystickAxes];
  int32_t axes_[os::kJoystickAxes] = {};
  int hatX_ = 0;
  int hatY_ = 0;
  uint32_t buttons_ = 0;
  bool gone_ = false;
  std::vector<os::JoystickEvent> events_;
};

class JoystickTable {
 public:
  using Opener = std::vector<std::unique_ptr<os::JoystickSource>> (*)();

  // Fills the table on first use; the number of joysticks.
  int Enumerate();
  // Drops the devices of the table (those a controller holds live on with
  // it) and enumerates again.
  int Renumber();
  // Device number id; null outside the table.
  std::shared_ptr<JoystickDevice> At(int id);
  // The first device without an owner, which takes `owner`; null: none.
  std::shared_ptr<JoystickDevice> Claim(NamedObject* owner);
  // Every device of the table that `owner` owns.
  std::vector<std::shared_ptr<JoystickDevice>> OwnedBy(NamedObject* owner);
  // Where the joysticks come from (the machine's input devices; tests put
  // recorded ones in their place). The table is emptied.
  void SetOpener(Opener opener);

 private:
  std::vector<std::shared_ptr<JoystickDevice>> devices_;
  bool enumerated_ = false;
  Opener opener_ = os::OpenJoysticks;
};

// The engine's joystick table.
JoystickTable& Joysticks();
