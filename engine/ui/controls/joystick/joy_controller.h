// JoyController (script class "JoyController"): an invisible object that
// binds a joystick to its parent. It polls the stick on a timer and tells
// the parent of buttons pressed and released, the stick moved beyond a
// tolerance and the hat turned; keys can stand in for the stick.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/script/module_registry.h"
#include "engine/script/objects/named_object.h"

class JoystickDevice;

// The kinds of joystick input a target hears.
enum JoystickInputKind : unsigned long {
  kJoyRawState = 0,
  kJoyButtonPressed = 1,
  kJoyButtonReleased = 2,
  kJoyHatTurned = 4,
  kJoyStickMoved = 8,
  kJoyRuvMoved = 16,
};

// The timer event code of a poll.
inline constexpr unsigned kJoyPollTimer = 8;

class JoyController : public NamedObject {
 public:
  // With a parent it claims the first joystick nobody owns.
  JoyController(unsigned long classId, const char* name, NamedObject* parent);

  void Clearance() override;
  void Initialize() override;
  // Reports the changes of the message to the target: every button that
  // changed, else the hat, the stick and the other axes together.
  unsigned char WhenJoystickInput(unsigned long kind, JoystickMessage* message) override;
  void WhenTimerEvent(unsigned int code, void* data) override;
  // Keys standing in for the stick, the hat and the buttons.
  unsigned char WhenKey(unsigned key, unsigned char down);

  // Takes the device (the controller's own from now on) and polls it when
  // no poll is queued.
  void TakeDevice(std::shared_ptr<JoystickDevice> taken);
  // Queues the first poll unless one is queued or there is no device.
  void StartPolling();
  // Stops polling and gives the device up.
  void DropDevice();

  std::shared_ptr<JoystickDevice> device;
  float tolerance = 0.05f;
  int32_t interval = 100;
  uint8_t timerActive = 0;
  uint16_t continous = 0;  // Bool
  int axisKeyState = 2;
  int axisKeys[6] = {10, 9, 12, 11, 43, 45};
  int hatKeyState = 0;
  int hatKeys[8] = {9, 10, 11, 12, 13, 15, 14, 16};
  int buttonKeys[8] = {49, 50, 51, 52, 53, 54, 55, 56};
  uint32_t lastButtons = 0;
  float lastXYZ[3] = {};
  float lastRUV[3] = {};
  double lastPov = 0;

 private:
  NamedObject* Target();
  bool ReportButtons(NamedObject* target, JoystickMessage& message);
  void QueuePoll();
};

// Registers the tuple "JoystickInfo" and the class "JoyController".
void InitializeJoyControllerClasses();
// Hands the standard library and the object natives the joystick calls.
void RegisterJoystickCalls(ModuleRegistrar& registrar);
