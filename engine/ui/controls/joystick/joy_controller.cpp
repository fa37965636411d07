/*
 * Turns joystick state into calls of a target's WhenJoystickInput. A timer event polls the device,
 * the device hands its state back to its owner, and the controller compares that state with the
 * last one reported and passes on the differences. Each poll queues the next, and timerActive
 * tells that this chain is running. Key presses are turned into a message of the same form and
 * take the same path, so they too need a device to be held.
 */
#include "engine/ui/controls/joystick/joy_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/platform/platform_context.h"
#include "engine/ui/controls/joystick/joystick_device.h"

namespace {

// Buttons the controller tells of, and the shortest poll period.
constexpr int kReportedButtons = 8;
// Also catches an interval of zero or below, which would otherwise become a huge unsigned delay.
constexpr int32_t kShortestInterval = 10;

// The hat angles of the hat keys, in the order of `hatKeys`: the angles a
// real hat gives (0 right, a quarter turn down).
constexpr double kHatKeyAngles[8] = {3.1415926, 0, 4.7123889, 1.5707963, 3.92699075, 5.49778705, 2.35619445, 0.78539815};

// `last` holds the position last reported, not the last one polled, so slow movement adds up: with
// a tolerance of 0.05, a drift of 0.03 is held back and reported once it reaches 0.06.
bool Moved(const float (&last)[3], float a, float b, float c, float tolerance) {
  return std::fabs(a - last[0]) >= tolerance || std::fabs(b - last[1]) >= tolerance ||
         std::fabs(c - last[2]) >= tolerance;
}

}  // namespace

JoyController::JoyController(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, static_cast<NamedNode*>(parent)) {
  // Claiming may find no free joystick and leave the device null; polling then does not start
  // until TakeDevice supplies one.
  if (parent) device = Joysticks().Claim(this);
}

void JoyController::Initialize() {
  flags |= kObjSingleton;
  NamedObject::Initialize();
  if (NamedObject* owner = ParentObject()) owner->AddControlNode(this);
  StartPolling();
}

void JoyController::Clearance() {
  // The timer entry and the device's link to this object have to go while the object is still
  // whole.
  DropDevice();
  NamedObject::Clearance();
}

void JoyController::QueuePoll() {
  if (g_platformContext)
    g_platformContext->AddTimerEvent(0, this, kJoyPollTimer, nullptr, uint32_t(std::max(interval, kShortestInterval)));
}

void JoyController::StartPolling() {
  if (!device || timerActive) return;
  timerActive = 1;
  QueuePoll();
}

void JoyController::DropDevice() {
  if (timerActive && g_platformContext) g_platformContext->DeleteTimerEvent(this, uint32_t(-1));
  timerActive = 0;
  // The owner is cleared only if it is still this controller. A device that another object has
  // taken over meanwhile keeps its new owner.
  if (device && device->Owner() == this) device->SetOwner(nullptr);
  device.reset();
}

// Does not make this controller the owner; the caller sets that on the device.
void JoyController::TakeDevice(std::shared_ptr<JoystickDevice> taken) {
  device = std::move(taken);
  StartPolling();
}

void JoyController::WhenTimerEvent(unsigned int code, void*) {
  if (code != kJoyPollTimer || !device) return;
  // Keeps the device alive while the owner's handlers run.
  const std::shared_ptr<JoystickDevice> polled = device;
  if (!polled->Poll() && polled->Gone()) {
    // The handlers may have exchanged the device during the poll, so only the one that failed is
    // dropped.
    if (device == polled) DropDevice();
    return;
  }
  // Queued after the handlers have run. If one of them called DropDevice, timerActive is 0 and the
  // chain ends here.
  if (device == polled && timerActive) QueuePoll();
}

NamedObject* JoyController::Target() {
  NamedObject* target = ParentObject();
  // Steps over one transparent encloser at most, so the input reaches the object around it.
  if (target && (target->flags & kObjEncloserTransparent)) target = target->ParentObject();
  return target;
}

bool JoyController::ReportButtons(NamedObject* target, JoystickMessage& message) {
  // The new state is stored before any handler runs, so a nested report compares with it and does
  // not repeat these changes.
  const uint32_t before = std::exchange(lastButtons, message.buttons);
  const int count = std::min(device->ranges[6], kReportedButtons);
  bool reported = false;
  // Every button that changed, in the order of the buttons.
  for (int button = 0; button < count; ++button) {
    const uint32_t bit = 1u << button;
    // The exclusive or leaves the changed bits. Going from 5 (buttons 1 and 3) to 6 (buttons 2 and
    // 3) leaves 3: button 1 is reported released, button 2 pressed, and button 3 is skipped.
    if (!((before ^ message.buttons) & bit)) continue;
    message.button = uint16_t(button + 1);
    target->WhenJoystickInput((message.buttons & bit) ? kJoyButtonPressed : kJoyButtonReleased, &message);
    reported = true;
  }
  return reported;
}

unsigned char JoyController::WhenJoystickInput(unsigned long, JoystickMessage* message) {
  if (!device || !message) return false;
  NamedObject* target = Target();
  if (!target) return false;
  // A button change ends the call before the axes are compared or stored, so movement in the same
  // message is still seen as a difference next time.
  if (device->ranges[6] > 0 && ReportButtons(target, *message)) return true;
  unsigned long changes = 0;
  // A negative hat angle means the message says nothing of the hat, as with keys that are not hat
  // keys.
  if (message->pov >= 0 && message->pov != lastPov) {
    changes |= kJoyHatTurned;
    lastPov = message->pov;
  }
  if (Moved(lastXYZ, message->x, message->y, message->z, tolerance)) {
    changes |= kJoyStickMoved;
    lastXYZ[0] = message->x, lastXYZ[1] = message->y, lastXYZ[2] = message->z;
  }
  if (Moved(lastRUV, message->r, message->u, message->v, tolerance)) {
    changes |= kJoyRuvMoved;
    lastRUV[0] = message->r, lastRUV[1] = message->u, lastRUV[2] = message->v;
  }
  if (changes) {
    target->WhenJoystickInput(changes, message);
    return true;
  }
  // With `continous` set, a stick at rest is reported too, as moved, on each message without other
  // changes.
  if (!continous) return false;
  lastXYZ[0] = message->x, lastXYZ[1] = message->y, lastXYZ[2] = message->z;
  target->WhenJoystickInput(kJoyStickMoved, message);
  return true;
}

unsigned char JoyController::WhenKey(unsigned key, unsigned char down) {
  const int keyState = g_platformContext ? int(g_platformContext->keyboardState) : 0;
  JoystickMessage message;
  if (keyState == axisKeyState) {
    float* axes[] = {&message.x, &message.x, &message.y, &message.y, &message.z, &message.z};
    // Keys come in pairs for each axis, the even place pushing to 1 and the odd one to -1. With
    // the default keys, 12 at place 2 sets y to 1 and 11 at place 3 sets it to -1.
    for (int i = 0; i < 6; ++i)
      if (int(key) == axisKeys[i]) *axes[i] = i % 2 == 0 ? 1.0f : -1.0f;
  }
  message.pov = -1;
  if (keyState == hatKeyState) {
    for (int i = 0; i < 8; ++i)
      if (int(key) == hatKeys[i]) {
        message.pov = kHatKeyAngles[i];
        break;
      }
  }
  // Starting from the buttons last reported means that one key changes only its own bit. With the
  // default keys, 50 is at place 1 and so stands for button 2.
  message.buttons = lastButtons;
  for (int i = 0; i < 8; ++i) {
    if (int(key) != buttonKeys[i]) continue;
    if (down)
      message.buttons |= 1u << i;
    else
      message.buttons &= ~(1u << i);
  }
  return WhenJoystickInput(kJoyRawState, &message);
}
