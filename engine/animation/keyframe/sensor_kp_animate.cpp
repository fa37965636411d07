/*
 * Turns pointer events into play and pause commands for four optional animations, each event
 * pausing its opposite's animation before playing its own. While the sensor is active the event
 * then goes on to Sensor. The animations are plain references, so the two RefObject methods keep
 * them current when objects are deleted or replaced.
 */
#include "engine/animation/keyframe/sensor_kp_animate.h"

#include "engine/animation/keyframe/kp_animation.h"

namespace {

enum : int { kButtonPress = 1034, kButtonRelease = 1035, kCursorEnter = 1054, kCursorLeave = 1055 };
enum : unsigned short { kPlay = 2, kPause = 3 };

void Command(NamedObject* animation, unsigned short command) {
  if (animation) animation->ExecuteAnimation(command);
}

}  // namespace

SensorKPAnimate::SensorKPAnimate(unsigned long classID, const char* name, NamedObject* parent)
    : Sensor(classID, name, parent) {}

int SensorKPAnimate::WhenEvent(NamedDrawingObject* target, int code, WinEventStruct* event) {
  // An inactive sensor does not pass the event to Sensor either.
  if (!active) return 0;
  switch (code) {
    case kButtonPress:
      Command(releaseAnimation, kPause);
      Command(pressAnimation, kPlay);
      break;
    case kButtonRelease:
      // Without a release animation the press animation plays on after the button goes up.
      if (releaseAnimation) {
        Command(pressAnimation, kPause);
        Command(releaseAnimation, kPlay);
      }
      break;
    case kCursorEnter:
      Command(loseAnimation, kPause);
      Command(grabAnimation, kPlay);
      break;
    case kCursorLeave:
      // Unlike on release, the pause here does not depend on having a successor.
      Command(grabAnimation, kPause);
      if (loseAnimation) {
        Command(grabAnimation, kPause);
        Command(loseAnimation, kPlay);
      }
      break;
    default:
      break;
  }
  return Sensor::WhenEvent(target, code, event);
}

NamedObject* SensorKPAnimate::IsAnimateObj(List<NamedObject*>& out) {
  NamedObject* own = Sensor::IsAnimateObj(out);
  return grabAnimation && out.Contains(this) ? grabAnimation : own;
}

void* SensorKPAnimate::RefObjectDeleted(NamedObject* deleted) {
  for (NamedObject** held : {&grabAnimation, &loseAnimation, &pressAnimation, &releaseAnimation})
    if (deleted && *held == deleted) {
      *held = nullptr;
      // Reports the address of the slot it cleared.
      return held;
    }
  return Sensor::RefObjectDeleted(deleted);
}

void SensorKPAnimate::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // One animation may fill several slots, so each match is replaced.
  for (NamedObject** held : {&grabAnimation, &loseAnimation, &pressAnimation, &releaseAnimation})
    if (old && *held == old) *held = now;
  Sensor::RefObjectChanged(old, now);
}

void SensorKPAnimate::BeforeChildClearance() {
  // The cast skips empty slots and animations of other classes.
  for (NamedObject* held : {grabAnimation, loseAnimation, pressAnimation, releaseAnimation})
    if (auto* animation = dynamic_cast<KPAnimation*>(held)) animation->StopAnimation(false);
  // The script fields let go of the four animations with the others.
  Sensor::BeforeChildClearance();
}
