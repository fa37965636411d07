/*
 * Converts between logical units and device pixels through the current graphics context, and
 * brackets changes of a device's clip. A bracket first offers the clip to the device; if the
 * device does not take it, the bracket copies the old clip, narrows the region by it and selects
 * the result. It remembers which way it went, because Restore has to undo the change in the same
 * way.
 */
#include "engine/platform/drawable_clip_support.h"

#include "engine/geometry/screen_metrics.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"

namespace drawable_clip {

DrawDeviceInterface* CurrentDevice() { return CurrentDrawGC().GetDrawDevice(); }

float PixelLength(int n) {
  const ScreenMetrics& metrics = GetScreenMetrics();
  // An entry that is not positive counts as unset. It and lengths outside the table are computed
  // from the horizontal pitch, for heights too.
  if (n >= 1 && n <= kPixelUnitCount && metrics.pixelUnit[n - 1] > 0) return metrics.pixelUnit[n - 1];
  return float(n) / CurrentDrawGC().logicalPitchX;
}

os::IRect StandardPixelRect(XY pos, WH size) {
  const DrawGC& gc = CurrentDrawGC();
  const int left = int(gc.PixelX(pos.x));
  const int top = int(gc.PixelY(pos.y));
  const float px = PixelLength(1);
  return os::IRect{left, top, left + int(gc.PixelX(size.w + px)) - 1, top + int(gc.PixelY(size.h + px)) - 1};
}

void ClipBracket::Select(DrawDeviceInterface* device, os::Region& region) {
  // A bracket holds one change at a time, so an earlier one is undone before the device's clip is
  // read again.
  Restore();
  if (device && device->PushClipRegion(region)) {
    device_ = device;
    pushed_ = true;
    return;
  }
  Save(device);
  if (!device_) return;
  // This narrows the caller's region itself, which therefore may come back smaller.
  if (saved_) region.Combine(region, *saved_, os::RegionOp::And);
  device_->SelectClipRegion(&region);
}

void ClipBracket::SelectBox(DrawDeviceInterface* device, const os::IRect& box) {
  Restore();
  if (device && device->PushClipRect(box)) {
    device_ = device;
    pushed_ = true;
    return;
  }
  os::Region region(box);
  Select(device, region);
}

void ClipBracket::Save(DrawDeviceInterface* device) {
  Restore();
  if (!device) return;
  device_ = device;
  saved_ = device->GetClipRegion();
}

void ClipBracket::Restore() {
  if (!device_) return;
  if (pushed_)
    device_->PopClipRegion();
  else
    device_->SelectClipRegion(saved_ ? &*saved_ : nullptr);
  // Clearing the device makes a second Restore, such as the one in the destructor, do nothing.
  device_ = nullptr;
  pushed_ = false;
  saved_.reset();
}

}  // namespace drawable_clip
