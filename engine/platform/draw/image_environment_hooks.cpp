/*
 * Fills the picture layer's hook table with functions that read the current graphics context,
 * platform context or 3D state at the moment of each call. A later change of context therefore
 * needs no new setup.
 */
#include "engine/platform/draw/image_environment_hooks.h"

#include "engine/geometry/screen_metrics.h"
#include "engine/os/display.h"
#include "engine/pixels/image_environment.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/platform_context.h"

namespace {

float DisplayScale() { return g_currentDrawGC ? g_currentDrawGC->displayScaleX : 1.0f; }

// A picture pixel measures one device pixel, as the pixel lengths of every
// drawable do.
float PixelLength() { return GetScreenMetrics().pixelSize; }

// Falls back to 24 bits while no platform context or no display exists.
int ScreenDepth() {
  const os::Display* display = g_platformContext ? g_platformContext->display : nullptr;
  return display ? display->Depth() : 24;
}

void ToDevicePixels(float& width, float& height) {
  // Without a current graphics context the lengths come back unconverted.
  if (!g_currentDrawGC) return;
  width = float(g_currentDrawGC->PixelX(width));
  height = float(g_currentDrawGC->PixelY(height));
}

void BlendFactors(int32_t& source, int32_t& destination) {
  const V3dState& state = CurrentV3dState();
  source = state.blendSource;
  // A source factor of -1 makes the destination -1 as well, whatever the state holds.
  destination = state.blendSource == -1 ? -1 : state.blendDestination;
}

}  // namespace

void InitializeImageEnvironment() {
  ImageEnvironment& hooks = ImageHooks();
  hooks.displayScale = DisplayScale;
  hooks.pixelLength = PixelLength;
  hooks.screenDepth = ScreenDepth;
  hooks.toDevicePixels = ToDevicePixels;
  hooks.blendFactors = BlendFactors;
  DefineImageTypes();
}
