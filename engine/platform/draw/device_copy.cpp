#include "engine/platform/draw/device_copy.h"

#include <algorithm>
#include <cmath>

#include "engine/os/canvas.h"
#include "engine/os/raster_op.h"
#include "engine/platform/draw/draw_gc.h"

namespace {

// v's whole part, plus one when it has a fraction.
int CeilOf(double v) {
  const double whole = std::trunc(v);
  return int(whole) + (v != whole ? 1 : 0);
}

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

os::Region TranslateRegion(const os::Region& region, float dx, float dy) {
  os::Region moved(region);
  const DrawGC* gc = g_currentDrawGC;
  if (gc) moved.Offset(int(gc->AbsPixelX(dx)), int(gc->AbsPixelY(dy)));
  return moved;
}
