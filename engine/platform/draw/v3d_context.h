// The 3D drawing state that the V3d functions share: the flags that switch
// render-list recording and normal flipping on, the current blend factors
// and the rectangle of the last GL viewport. There is one for the
// application; it belongs to the main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/os/types.h"
#include "engine/platform/draw/render_list.h"

class DrawDeviceInterface;

enum V3dFlag : uint32_t {
  kV3dPickInsideGroups = 0x10,        // groups styled "Group" let picks through to their nodes
  kV3dFlipNormals = 0x1000,           // V3dNormal sends and records normals negated
  kV3dRecordRenderList = 0x8000,      // V3d calls also record into the render list
  kV3dSecondShadowPass = 0x8000000,   // the second texture-shadow pass of a world
  kV3dNoBackgroundQuad = 0x40000000,  // worlds lay no translucent background quad
};

struct V3dState {
  uint32_t flags = 0;
  // The current blend factors; a source of -1 means blending is off.
  int32_t blendSource = -1;
  int32_t blendDestination = 0;
  // Window pixels, top-left origin.
  os::IRect glViewport{};
  // The tag of the drawing pass the current 3D node draws in.
  uint32_t passTag = 0;
  // Textures and lists kept by 3D surfaces; FreeRenderCache at the end.
  std::unique_ptr<RenderCache> renderCache;
};

V3dState& CurrentV3dState();
// The device of the current graphics context; null without one.
DrawDeviceInterface* V3dCurrentDevice();
