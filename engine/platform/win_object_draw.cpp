// The drawing brackets of a window without a window of the window system:
// the main window object draws for it.
#include "engine/platform/win_object.h"

void WinObject::StartDraw() {
  if (WinObject* main = MainWindow()) main->StartDraw();
}

void WinObject::EndDraw() {
  if (WinObject* main = MainWindow()) main->EndDraw();
}

void WinObject::FlushWindow(const os::Region* region) {
  if (WinObject* main = MainWindow()) main->FlushWindow(region);
}

bool WinObject::InView(XY position, WH size) {
  WinObject* main = MainWindow();
  return !main || main->InView(position, size);
}

void WinObject::ActualPosition(XY* xy) {
  if (!xy) return;
  const XY at = ActualDrawPosition();
  xy->x += at.x;
  xy->y += at.y;
}
