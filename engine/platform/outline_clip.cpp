// Outlines as clip shapes and hit areas: the points are traced as a path on
// the current device, and the path becomes a region or the device clip.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/path_measure.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/win_draw_device_internal.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_group.h"

namespace {

constexpr int kClipModeAnd = 1;
constexpr int kClipModeOr = 2;
constexpr int kClipModeCopy = 5;

// Random and tiled clips place at most this many copies: a count from a
// script, or a tile far smaller than the area, must not keep the device
// tracing paths for hours.
constexpr int64_t kMaxClipCopies = 10000;

// The divisor of the random offsets: a draw of 32767 reaches just past the
// scale, as it always has.
constexpr float kClipRandomDivisor = 32670.0f;

DrawDeviceInterface* ClipDevice() { return CurrentDrawGC().GetDrawDevice(); }

// The 2D points of a stream in `dimension` floats each, scaled, in a buffer
// kept for the next trace of the thread.
const std::vector<XY>& ScaledClipPoints(const GeoStream* points, int dimension, const WH& scale) {
  thread_local std::vector<XY> buffer;
  buffer.clear();
  const int n = PointCount(points, dimension);
  buffer.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    const XYZ p = PathPoint(points, dimension, i);
    buffer.push_back(XY{p.x * scale.w, p.y * scale.h});
  }
  return buffer;
}

// Records the points, placed at (x, y) with the scale, as the device's path.
void TraceOutlinePath(DrawDeviceInterface& device, const GeoStream* points, int dimension, float x, float y,
                      const WH& scale) {
  const std::vector<XY>& scaled = ScaledClipPoints(points, dimension, scale);
  device.BeginPath();
  device.DrawPolyline(x, y, scaled.data(), int(scaled.size()));
  device.EndPath(0);
}

// The outline's bounds multiplied by the scale.
XYWH ScaledOutlineBounds(Outline& outline, const WH& scale) {
  const XYWH box = outline.BoundRect(0);
  return XYWH{box.x * scale.w, box.y * scale.h, box.w * scale.w, box.h * scale.h};
}

}  // namespace

std::optional<os::Region> Outline::GetClipRegion(float x, float y, const WH& scale) {
  if (scale.w <= 0 || scale.h <= 0) return std::nullopt;
  DrawDeviceInterface* device = ClipDevice();
  const GeoStream* points = GetDrawPoints();
  if (!device || !points) return std::nullopt;
  TraceOutlinePath(*device, points, Dimension(), x, y, scale);
  return device->PathToRegion();
}

bool Outline::SetClip(float x, float y, const WH& scale, int mode) {
  DrawDeviceInterface* device = ClipDevice();
  const GeoStream* points = GetInterPoints();
  if (!device || !points) return false;
  TraceOutlinePath(*device, points, Dimension(), x, y, scale);
  return device->ClipPath(mode, nullptr);
}

void Outline::SetClipRandom(const XY& centre, const WH& scale, int count) {
  DrawDeviceInterface* device = ClipDevice();
  const GeoStream* points = GetInterPoints();
  if (!device || !points) return;
  const XYWH box = ScaledOutlineBounds(*this, scale);
  const XY origin{centre.x - box.w / 2 - box.x, centre.y - box.h / 2 - box.y};
  const int copies = int(std::clamp<int64_t>(count, 1, kMaxClipCopies));
  for (int i = 0; i < copies; ++i) {
    const float rx = float(EngineRand());
    const float ry = float(EngineRand());
    TraceOutlinePath(*device, points, Dimension(), origin.x + scale.w * rx / kClipRandomDivisor,
                     origin.y + scale.h * ry / kClipRandomDivisor, scale);
    device->ClipPath(i == 0 ? kClipModeAnd : kClipModeOr, nullptr);
  }
}

void Outline::SetClipTile(const XY& origin, const WH& scale, const XY& offset, const WH& tile) {
  DrawDeviceInterface* device = ClipDevice();
  const GeoStream* points = GetInterPoints();
  if (!device || !points) return;
  const XYWH box = ScaledOutlineBounds(*this, scale);
  WH step{scale.w * tile.w, scale.h * tile.h};
  if (step.w <= 0) step.w = box.w;
  if (step.h <= 0) step.h = box.h;
  if (!(step.w > 0) || !(step.h > 0)) return;
  const double columns = std::ceil(double(scale.w) / step.w);
  const double rows = std::ceil(double(scale.h) / step.h);
  if (!(columns * rows <= double(kMaxClipCopies))) return;
  auto resolved = [](float value, float factor) {
    return value < kUnsetCoordinate ? value * factor : value == kUnsetCoordinate ? kGeoCenter : value;
  };
  const XY place = GetGeoXY(XY{resolved(offset.x, scale.w), resolved(offset.y, scale.h)}, step, WH{box.w, box.h});
  const XY shift{place.x - box.x, place.y - box.y};
  int mode = kClipModeAnd;
  for (float y = origin.y; y < origin.y + scale.h; y += step.h) {
    for (float x = origin.x; x < origin.x + scale.w; x += step.w) {
      TraceOutlinePath(*device, points, Dimension(), x + shift.x, y + shift.y, scale);
      device->ClipPath(mode, nullptr);
      mode = kClipModeOr;
    }
  }
}

float Outline::HitTest(float x, float y, unsigned long& status, Outline*& hit) {
  status = 0;
  hit = nullptr;
  HitTest(x, y, status, 0ul);
  if (status) {
    hit = this;
    return 0.0f;
  }
  DrawDeviceInterface* device = ClipDevice();
  const std::optional<os::Region> area = GetClipRegion(0, 0, WH{1, 1});
  if (!device || !area || !device->PointInRegion(*area, XY{x, y})) return kUnsetCoordinate;
  hit = this;
  status |= 1;
  return 0.0f;
}

std::optional<os::Region> OutlineGroup::GetClipRegion(float x, float y, const WH& scale) {
  if (IsSingleStroke()) return Outline::GetClipRegion(x, y, scale);
  return CombinedMemberRegion(Members(), x, y, scale, style & kOutlineXorRegion);
}

std::optional<os::Region> CombinedMemberRegion(std::span<Outline* const> members, float x, float y, const WH& scale,
                                               bool exclusive) {
  if (members.empty()) return std::nullopt;
  const os::RegionOp op = exclusive ? os::RegionOp::Xor : os::RegionOp::Or;
  os::Region area;
  for (Outline* member : members)
    if (const std::optional<os::Region> own = member->GetClipRegion(x, y, scale)) area.Combine(area, *own, op);
  return area;
}

bool OutlineGroup::SetClip(float x, float y, const WH& scale, int mode) {
  DrawDeviceInterface* device = ClipDevice();
  if (!device) return false;
  std::optional<os::Region> saved = device->GetClipRegion();
  if (IsSingleStroke()) {
    // Without a clip before, the area itself becomes the clip: combining it
    // by "or" with the whole surface would clip nothing.
    return Outline::SetClip(x, y, scale, saved ? kClipModeAnd : kClipModeCopy);
  }
  device->SetClipRegion(nullptr);
  bool any = false;
  for (Outline* member : Members()) any |= member->SetClip(x, y, scale, any ? kClipModeOr : kClipModeAnd);
  std::optional<os::Region> area = any ? device->GetClipRegion() : std::nullopt;
  if (area && saved) area->Combine(*saved, *area, draw_internal::RegionOpOfMode(mode));
  device->SetClipRegion(area ? &*area : saved ? &*saved : nullptr);
  return any;
}
