#include "engine/ui/containers/frame/visible_area.h"

#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"

VisibleArea::VisibleArea() {
  DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice();
  if (device && !device->TransformEnabled()) clip_ = device->GetClipRegion();
}

bool VisibleArea::Shows(float x, float y, float w, float h) const {
  if (!clip_) return true;
  const DrawGC& gc = CurrentDrawGC();
  const os::IRect box{int(gc.PixelX(x)), int(gc.PixelY(y)), int(gc.PixelX(x + w)) + 1, int(gc.PixelY(y + h)) + 1};
  return clip_->Intersects(box);
}
