#include "engine/ui/controls/text/edit_mark.h"

#include <algorithm>

#include "engine/os/region.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/drawable_clip_support.h"
#include "engine/ui/controls/paint/paint_device.h"

VEditMark::VEditMark(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent), colour(PaintWhite()) {
  state |= kEditMarkStateBit;
}

void VEditMark::Initialize() {
  state |= kEditMarkInFrontBit;
  NamedDrawingObject::Initialize();
}

void VEditMark::Clearance() {
  ranges_.clear();
  ranges_.shrink_to_fit();
  NamedDrawingObject::Clearance();
}

void VEditMark::EndSetMark() {
  complete_ = true;
  UpdateMarkSize();
}

WH VEditMark::MySize() { return complete_ ? naturalSize_ : NamedDrawingObject::MySize(); }

WH VEditMark::UpdateMarkSize() {
  if (ranges_.empty()) return WH{0, 0};
  float left = 10000, top = 10000, right = -10000, bottom = -10000;
  for (const XYWH& r : ranges_) {
    left = std::min(left, r.x);
    top = std::min(top, r.y);
    right = std::max(right, r.x + r.w);
    bottom = std::max(bottom, r.y + r.h);
  }
  x = left;
  y = top;
  naturalSize_ = WH{right - left, bottom - top};
  for (XYWH& r : ranges_) {
    r.x -= left;
    r.y -= top;
  }
  return naturalSize_;
}

template <typename Visit>
void VEditMark::EachRangeInView(Visit&& visit) {
  auto* owner = DrawableOf(parent);
  if (!owner) return;
  const XY base = owner->DrawPosition();
  const XY start = owner->ChildStartXY();
  const float viewTop = base.y;
  const float viewBottom = base.y + owner->ClientSize().h + start.y;
  for (const XYWH& r : ranges_) {
    const float left = base.x + start.x + x + r.x;
    const float top = base.y + start.y + y + r.y;
    if (top + r.h < viewTop) continue;
    // The rectangles come in line order: none further down is in view.
    if (top > viewBottom) break;
    visit(XYWH{left, top, r.w, r.h});
  }
}

void VEditMark::DrawMark() {
  DrawDeviceInterface* device = CurrentPaintDevice();
  if (!device || !IsMarkExist()) return;
  EachRangeInView([&](const XYWH& r) { device->XorFillRect(r.x, r.y, r.w, r.h, colour); });
}

bool VEditMark::GetThisClipRegion(bool /*margin*/, os::Region& out) {
  out.Clear();
  if (!DrawableOf(parent)) return false;
  std::vector<os::IRect> pixels;
  EachRangeInView([&](const XYWH& r) {
    pixels.push_back(drawable_clip::StandardPixelRect(XY{r.x, r.y}, WH{r.w, r.h}));
  });
  out = os::Region::FromRects(pixels);
  return true;
}
