// The launching and system query built-ins of the standard library:
// starting programs, opening documents, addresses and folders, a registry
// value, the default character set, the waiting cursor and the 3D probe.
// Each is a native of the standard library class, registered by the
// built-in table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/app/library/library_native.h"

class AppContext;

namespace launch_builtins {

LIBRARY_NATIVE(LaunchApp);
LIBRARY_NATIVE(LaunchAppForFile);
LIBRARY_NATIVE(LaunchWebBrowser);
LIBRARY_NATIVE(LaunchFileExplorer);
LIBRARY_NATIVE(GetOSRegitryValue);
LIBRARY_NATIVE(SetDefaultCharSet);
LIBRARY_NATIVE(ShowWaitingCursor);
LIBRARY_NATIVE(Get3DCapibility);
LIBRARY_NATIVE(Get3DRenderer);

// System3DCap bits.
enum System3DCapBit : uint32_t { k3DAccelerated = 0x1, k3DCubeMap = 0x2, k3DMultiTexture = 0x4, k3DShadow = 0x8 };

// What an OpenGL driver told the probe.
struct GLProbeResult {
  uint32_t capabilityBits = 0;  // the drawing device's GLCapability bits
  uint32_t quirkBits = 0;       // its GLQuirk bits
  std::string renderer;
  int32_t maxTextureSize = 0;
};
// The probe: asks an OpenGL context of its own; none when OpenGL gives none.
using GLProbe = std::optional<GLProbeResult> (*)();
// Replaces the probe (tests); null restores the OpenGL one.
void SetGLProbe(GLProbe probe);
// Runs the probe once per context and answers the cached System3DCap bits.
uint32_t Probe3D(AppContext& context);

}  // namespace launch_builtins
