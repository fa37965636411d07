// The system information, display and input built-ins of the standard
// library: the engine's version and kind, the machine's memory and disk space, the screen and the engine's length
// units, the mouse and the keys, joysticks, the speaker volume and printing a file. Each is a native of the standard
// library class, registered by the built-in table.
#pragma once

#include "engine/app/library/library_native.h"

class AppContext;

namespace system_info_builtins {

LIBRARY_NATIVE(WYMVersion);
LIBRARY_NATIVE(WYMType);
LIBRARY_NATIVE(WYM3DEngine);
LIBRARY_NATIVE(ColorDepth);
LIBRARY_NATIVE(DisplayWidth);
LIBRARY_NATIVE(DisplayHeight);
LIBRARY_NATIVE(ScalarInInch);
LIBRARY_NATIVE(ScalarInMM);
LIBRARY_NATIVE(XScalarInPixel);
LIBRARY_NATIVE(YScalarInPixel);
LIBRARY_NATIVE(XPixelSize);
LIBRARY_NATIVE(YPixelSize);
LIBRARY_NATIVE(SetTextureSize);
LIBRARY_NATIVE(CPUType);
LIBRARY_NATIVE(TotalPhysicalMemory);
LIBRARY_NATIVE(TotalMemory);
LIBRARY_NATIVE(FreeMemory);
LIBRARY_NATIVE(UserName);
LIBRARY_NATIVE(JoystickNumber);
LIBRARY_NATIVE(FreeDiskSpace);
LIBRARY_NATIVE(GetJoystickInfo);
LIBRARY_NATIVE(GetMouseEvent);
LIBRARY_NATIVE(GetKeyStatus);
LIBRARY_NATIVE(SetVolumeFactor);
LIBRARY_NATIVE(GetSpeakerVolume);
LIBRARY_NATIVE(SetSpeakerVolume);
LIBRARY_NATIVE(PrintFile);

// The length in inches of a geometric scalar: pixel counts through the
// screen's pixel unit, the other codes 0, plain lengths unchanged.
float PlainLength(float scalar);
// Scales every speaker's volume by `factor` (taken into 0 to 1) of the
// reference volume.
void ApplyVolumeFactor(AppContext& context, float factor);

}  // namespace system_info_builtins
