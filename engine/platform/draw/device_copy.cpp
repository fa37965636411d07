#include "engine/platform/draw/device_copy.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/os/canvas.h"
#include "engine/os/display.h"
#include "engine/os/mask1.h"
#include "engine/os/raster_op.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/platform_context.h"

namespace {

// v's whole part, plus one when it has a fraction.
int CeilOf(double v) {
  const double whole = std::trunc(v);
  return int(whole) + (v != whole ? 1 : 0);
}

// The largest side of a picture put on the screen.
constexpr int kMaxScreenCopySide = 16384;

os::Display* CurrentDisplay() { return g_platformContext ? g_platformContext->display : nullptr; }

}  // namespace

void DeleteDevice(DrawDeviceInterface*& device) {
  if (!device) return;
  device->ReleaseDrawDevice(nullptr);
  delete device;
  device = nullptr;
}

std::vector<RegionBlit> PlanRegionCopy(int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                                       const os::Region* region) {
  std::vector<RegionBlit> blits;
  const bool sameSize = w == sw && h == sh;
  if (!region) {
    blits.push_back(RegionBlit{x, y, w, h, sx, sy, sw, sh});
    return blits;
  }
  if (sw <= 0 || sh <= 0) return blits;
  os::Region parts(os::IRect{x, y, x + w, y + h});
  parts.Combine(parts, *region, os::RegionOp::And);
  const double fx = double(w) / sw;
  const double fy = double(h) / sh;
  for (const os::IRect& r : parts.Rects()) {
    if (sameSize) {
      blits.push_back(
          RegionBlit{r.left, r.top, r.Width(), r.Height(), sx + r.left - x, sy + r.top - y, r.Width(), r.Height()});
      continue;
    }
    const double u = (r.left - x) / fx;
    const double v = (r.top - y) / fy;
    const double fu = u - std::trunc(u);
    const double fv = v - std::trunc(v);
    const int cw = std::min(CeilOf(fu + r.Width() / fx), sw);
    const int ch = std::min(CeilOf(fv + r.Height() / fy), sh);
    blits.push_back(RegionBlit{r.left - int(std::trunc(fu * fx + 0.5)), r.top - int(std::trunc(fv * fy + 0.5)),
                               int(std::trunc(fx * cw + 0.5)), int(std::trunc(fy * ch + 0.5)), sx + int(std::trunc(u)),
                               sy + int(std::trunc(v)), cw, ch});
  }
  return blits;
}

void CopyDevice(DrawDeviceInterface* target, DrawDeviceInterface* source, int x, int y, int w, int h, int sx, int sy,
                int sw, int sh, const os::Region* region) {
  if (!target && g_currentDrawGC) target = g_currentDrawGC->GetDrawDevice();
  if (!target || !source || !target->GetDrawDevice() || !source->GetDrawDevice()) return;
  os::Canvas& to = *target->GetDrawDevice();
  const os::Surface& from = source->GetDrawDevice()->Target();
  for (const RegionBlit& b : PlanRegionCopy(x, y, w, h, sx, sy, sw, sh, region)) {
    if (b.w == b.sw && b.h == b.sh) {
      to.BitBlt(b.x, b.y, b.w, b.h, &from, b.sx, b.sy, os::rop3::kSrcCopy);
    } else {
      to.StretchBlt(b.x, b.y, b.w, b.h, &from, b.sx, b.sy, b.sw, b.sh, os::rop3::kSrcCopy);
    }
  }
}

void ScreenToDevice(DrawDeviceInterface* device, int x, int y, int sx, int sy, int w, int h, const os::Region* region) {
  os::Display* display = g_platformContext ? g_platformContext->display : nullptr;
  if (!device || !device->GetDrawDevice() || !display || w <= 0 || h <= 0) return;
  const os::IRect area{sx, sy, sx + w, sy + h};
  std::unique_ptr<os::Surface> shot = display->CaptureScreen(area);
  if (!shot) return;
  // The capture holds only the part of the area on the screen.
  const os::IRect onScreen = os::Intersect(area, os::IRect{0, 0, display->ScreenWidth(), display->ScreenHeight()});
  const int dx = onScreen.left - sx;
  const int dy = onScreen.top - sy;
  os::Canvas& to = *device->GetDrawDevice();
  for (const RegionBlit& b :
       PlanRegionCopy(x + dx, y + dy, shot->Width(), shot->Height(), 0, 0, shot->Width(), shot->Height(), region)) {
    to.BitBlt(b.x, b.y, b.w, b.h, shot.get(), b.sx, b.sy, os::rop3::kSrcCopy);
  }
}

void ScreenToBackBuffer(int x, int y, int sx, int sy, int w, int h) {
  auto* gc = dynamic_cast<WinDrawGC*>(g_currentDrawGC);
  if (gc) ScreenToDevice(gc->BackBuffer(), x, y, sx, sy, w, h, nullptr);
}

void DeviceToScreen(DrawDeviceInterface* device, int sx, int sy, int x, int y, int w, int h, const os::Region* region) {
  os::Display* display = CurrentDisplay();
  if (!device || !device->GetDrawDevice() || !display || w <= 0 || h <= 0 || w > kMaxScreenCopySide ||
      h > kMaxScreenCopySide)
    return;
  std::unique_ptr<os::Surface> picture = os::Surface::Create(w, h);
  if (!picture) return;
  os::Canvas canvas(*picture);
  canvas.BitBlt(0, 0, w, h, &device->GetDrawDevice()->Target(), sx, sy, os::rop3::kSrcCopy);
  std::optional<os::Mask1> mask;
  if (region) {
    // Only the region's part of the rectangle reaches the screen.
    mask.emplace(w, h);
    for (const RegionBlit& b : PlanRegionCopy(x, y, w, h, sx, sy, w, h, region)) {
      for (int row = b.y; row < b.y + b.h; ++row) {
        for (int column = b.x; column < b.x + b.w; ++column) mask->Set(column - x, row - y, true);
      }
    }
  }
  display->PutOnScreen(os::IPoint{x, y}, *picture, mask ? &*mask : nullptr);
  display->Flush();
}

void MaskedBlitToWindow(int sx, int sy, int x, int y, int w, int h) {
  auto* gc = dynamic_cast<WinDrawGC*>(g_currentDrawGC);
  os::Display* display = CurrentDisplay();
  const os::Surface* back = gc && gc->BackBuffer() ? gc->BackBuffer()->DeviceBitmap() : nullptr;
  if (!back || !display || w <= 0 || h <= 0) return;
  const os::IRect area{x, y, x + w, y + h};
  std::unique_ptr<os::Surface> shot = display->CaptureScreen(area);
  if (!shot) return;
  // The capture holds only the part of the area on the screen.
  const os::IRect onScreen = os::Intersect(area, os::IRect{0, 0, display->ScreenWidth(), display->ScreenHeight()});
  const int dx = onScreen.left - x;
  const int dy = onScreen.top - y;
  os::Canvas canvas(*shot);
  const std::optional<os::Mask1>& mask = g_platformContext->dragMask;
  if (mask) {
    canvas.MaskBlt(0, 0, shot->Width(), shot->Height(), back, sx + dx, sy + dy, *mask, dx, dy, os::rop3::kSrcAnd,
                   os::rop3::kSrcPaint);
  } else {
    canvas.BitBlt(0, 0, shot->Width(), shot->Height(), back, sx + dx, sy + dy, os::rop3::kSrcAnd);
  }
  display->PutOnScreen(os::IPoint{onScreen.left, onScreen.top}, *shot, nullptr);
  display->Flush();
}

os::Region TranslateRegion(const os::Region& region, float dx, float dy) {
  os::Region moved(region);
  const DrawGC* gc = g_currentDrawGC;
  if (gc) moved.Offset(int(gc->AbsPixelX(dx)), int(gc->AbsPixelY(dy)));
  return moved;
}
