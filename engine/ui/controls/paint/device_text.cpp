#include "engine/ui/controls/paint/device_text.h"

#include "engine/platform/draw/draw_device_interface.h"
#include "engine/ui/controls/paint/paint_device.h"

void DrawStringOnDevice(float x, float y, const char* text, int length, FontNode* font, uint32_t colour, float extra) {
  // The device reads a negative length as the whole text.
  if (length < 0) return;
  if (DrawDeviceInterface* device = CurrentPaintDevice()) device->DrawTextEx(x, y, text, length, font, colour, extra);
}
