/*
 * Holds one process-wide pointer that callers install and read back; starts null.
 */
#include "engine/platform/draw/device_fonts.h"

namespace {

DeviceFonts* g_deviceFonts = nullptr;

}  // namespace

DeviceFonts* GetDeviceFonts() { return g_deviceFonts; }
void SetDeviceFonts(DeviceFonts* fonts) { g_deviceFonts = fonts; }
