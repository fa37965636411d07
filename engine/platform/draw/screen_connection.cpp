/*
 * Points the current graphics context at the whole screen and draws an inverted frame there.
 * ConnectMainWindow comes first, since XorRectFrameOnScreen refuses a context that is not drawing
 * on the screen, and DisconnectCurrent ends it. The context and display are looked up again on
 * every call.
 */
#include "engine/platform/draw/screen_connection.h"

#include <algorithm>

#include "engine/os/display.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/platform_context.h"

namespace {

// Null both without a context and when the current one is not a WinDrawGC.
WinDrawGC* CurrentGC() { return dynamic_cast<WinDrawGC*>(g_currentDrawGC); }

os::Display* CurrentDisplay() { return g_platformContext ? g_platformContext->display : nullptr; }

}  // namespace

void ConnectMainWindow() {
  WinDrawGC* gc = CurrentGC();
  if (!gc) return;
  gc->ConnectScreen();
  os::Display* display = CurrentDisplay();
  // Pixels per logical unit: at pitch 2 and scale 1.5, a 1920 pixel screen is 640 units wide.
  const float pixelsX = gc->LogicalPichX() * gc->ScaleX();
  const float pixelsY = gc->LogicalPichY() * gc->ScaleY();
  // The buffer is the screen, in logical units.
  if (display && pixelsX > 0 && pixelsY > 0)
    gc->SetBufferSize(float(display->ScreenWidth()) / pixelsX, float(display->ScreenHeight()) / pixelsY);
}

void DisconnectCurrent() {
  if (WinDrawGC* gc = CurrentGC()) gc->DisconnectDrawable();
}

bool XorRectFrameOnScreen(float x, float y, float w, float h, uint32_t colour, int width) {
  WinDrawGC* gc = CurrentGC();
  os::Display* display = CurrentDisplay();
  if (!gc || !gc->DrawsOnScreen() || !display) return false;
  const os::IRect rect{int(gc->PixelX(x)), int(gc->PixelY(y)), int(gc->PixelX(x + w)), int(gc->PixelY(y + h))};
  const os::Color32 inverting =
      os::Color32::FromRGB(uint8_t(colour & 0xFF), uint8_t(colour >> 8 & 0xFF), uint8_t(colour >> 16 & 0xFF));
  // A width of 0 or less still draws one pixel thick.
  display->XorScreenFrame(rect, inverting, std::max(width, 1));
  display->Flush();
  return true;
}
