#include "engine/ui/containers/frame/visible_area.h"

#include <algorithm>

#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"

VisibleArea::VisibleArea() : device_(CurrentDrawGC().GetDrawDevice()) {
  if (device_ && !device_->HasSpaceModifiers()) clip_ = device_->GetClipRegion();
}

bool VisibleArea::Shows(float x, float y, float w, float h) const {
  if (!clip_) return true;
  // The box of the rectangle's corners as the device places them.
  const os::IPoint corners[4] = {device_->PipelinePixel(XY{x, y}), device_->PipelinePixel(XY{x + w, y}),
                                 device_->PipelinePixel(XY{x, y + h}), device_->PipelinePixel(XY{x + w, y + h})};
  os::IRect box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const os::IPoint& p : corners) {
    box.left = std::min(box.left, p.x);
    box.top = std::min(box.top, p.y);
    box.right = std::max(box.right, p.x);
    box.bottom = std::max(box.bottom, p.y);
  }
  box.right += 1;
  box.bottom += 1;
  return clip_->Intersects(box);
}

bool VisibleArea::OnWholePixels(float x, float y, float w, float h) const {
  if (!device_ || device_->HasSpaceModifiers() || (device_->TransformEnabled() && device_->GetTransformMatrix()))
    return false;
  const DrawGC& gc = CurrentDrawGC();
  return gc.PixelX(x + w) - gc.PixelX(x) == gc.PixelX(w) && gc.PixelY(y + h) - gc.PixelY(y) == gc.PixelY(h);
}
