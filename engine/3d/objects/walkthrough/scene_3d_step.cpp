// One step of the walk-through world: the viewer moves by its navigation
// mode.
#include "engine/3d/objects/walkthrough/scene_3d.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"

void Scene3D::SetPosition() {
  switch (nav_style) {
    case kNavStraight:
      Straight();
      break;
    case kNavAbsolute:
      Absolute();
      break;
    case kNavFreeFlight:
      FreeFlying();
      break;
    case kNavSteering:
    case kNavFlight:
      // With Shift held the walker slides sideways instead of turning, at
      // least a little faster than the resistance takes away.
      if (g_platformContext && (g_platformContext->modifierState & kKeyStatusShift)) {
        if (speed <= resistance) speed = resistance + 0.1f;
        Straight();
      } else {
        Steering();
      }
      break;
    default:
      break;
  }
}
