/*
 * Builds the one shared 3D state on first use and looks up the current device.
 */
#include "engine/platform/draw/v3d_context.h"

#include "engine/platform/draw/draw_gc.h"

V3dState& CurrentV3dState() {
  static V3dState state;
  return state;
}

DrawDeviceInterface* V3dCurrentDevice() { return CurrentDrawGC().GetDrawDevice3D(); }
