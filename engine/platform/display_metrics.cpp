#include "engine/platform/display_metrics.h"

#include <algorithm>

#include "engine/geometry/screen_metrics.h"
#include "engine/os/display.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_object.h"

DisplayMetrics ReadDisplayMetrics(os::Display* display) {
  DisplayMetrics m;
  m.screenWidth = display ? display->ScreenWidth() : kHeadlessScreenWidth;
  m.screenHeight = display ? display->ScreenHeight() : kHeadlessScreenHeight;
  m.bitsPerPixel = display ? display->Depth() : 32;
  m.refreshRate = display ? display->RefreshRate() : 0;
  if (display) m.doubleClickMs = display->DoubleClickTime();
  m.pixelsPerInchX = m.pixelsPerInchY = display ? float(display->Dpi()) : kDefaultDpi;
  // X desktops name no colour for window text: black, as on most themes.
  m.windowTextColor = 0;
  m.unit = 1.0f / m.pixelsPerInchX;
  for (int k = 0; k < kUnitMultipleCount; ++k) m.unitMultiples[k] = float(k + 1) * m.unit;
  m.longLengths[0] = m.longLengths[1] = 32 * m.unit;
  m.shortLengths[0] = m.shortLengths[1] = m.unit;
  return m;
}

namespace {

// The main window shrinks to the screen when it is larger than the screen.
void LimitMainWindow(PlatformContext& context, const DisplayMetrics& m) {
  WinObject* main = context.mainWindow;
  if (!main) return;
  const WH size = main->GetSize();
  const float screenW = float(m.screenWidth) * m.unit;
  const float screenH = float(m.screenHeight) / m.pixelsPerInchY;
  if (size.w > screenW || size.h > screenH) {
    main->SizeConfigure(std::min(size.w, screenW), std::min(size.h, screenH), 1);
  }
}

}  // namespace

void LoadDisplayMetrics(PlatformContext& context, std::unique_ptr<WinDrawGC>& drawGC) {
  const DisplayMetrics m = ReadDisplayMetrics(context.display);
  context.displayMetrics = m;
  context.defaultColors[1] = m.windowTextColor;

  ScreenMetrics screen = ScreenMetrics::FromDisplay(m.screenWidth, m.screenHeight, m.pixelsPerInchX, m.pixelsPerInchY);
  const ScreenMetrics& old = GetScreenMetrics();
  screen.scalarUnit = old.scalarUnit;
  screen.taskBar = old.taskBar;
  screen.currentTransform = old.currentTransform;
  SetScreenMetrics(screen);

  if (!drawGC) return;
  // The display changed: a graphics context at the new resolution, with a
  // back buffer of the old one's size when the old one had one.
  const bool hadBackBuffer = drawGC->BackBuffer() != nullptr;
  const int backWidth = drawGC->BackBufferWidth();
  const int backHeight = drawGC->BackBufferHeight();
  const bool wasCurrent = g_currentDrawGC == drawGC.get();
  drawGC = std::make_unique<WinDrawGC>();
  drawGC->SetBackBufferSize(backWidth, backHeight);
  if (wasCurrent) SetCurrentDrawGC(drawGC.get());
  LimitMainWindow(context, m);
  if (hadBackBuffer) drawGC->CreateBackBuffer(nullptr, 0);
}
