#include "engine/vector/v_fill.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"
#include "engine/vector/v_shape.h"

namespace {

constexpr int kClipAnd = 1;
constexpr int kStripsPerBand = 16;  // a colour runs into the next in this many even steps
constexpr int kMostStrips = 1024;
long fillsDrawn = 0;

std::span<RGBA> ColoursOf(void* block) {
  ObjType* type = KernelType(kKernelColorStream);
  if (!block || !type) return {};
  const StreamView view = ViewStream(type, block);
  return {reinterpret_cast<RGBA*>(view.data), view.count};
}

RGBA Shaded(RGBA c, const VFillRainbow& fill) {
  auto scale = [](uint8_t v, float by) { return uint8_t(std::clamp(v * by, 0.0f, 255.0f)); };
  return RGBA{scale(c.red, fill.redIntense), scale(c.green, fill.greenIntense), scale(c.blue, fill.blueIntense),
              scale(c.alpha, 1 - fill.transparency)};
}

// A strip of the plane across the direction `along` from `from` to `to`
// (distances from `start` along it), `reach` wide on either side.
std::vector<XYZ> Strip(XY start, XY along, float from, float to, float reach) {
  const XY across{-along.y, along.x};
  auto at = [&](float d, float side) {
    return XYZ{start.x + along.x * d + across.x * side, start.y + along.y * d + across.y * side, 0};
  };
  return {at(from, -reach), at(to, -reach), at(to, reach), at(from, reach), at(from, -reach)};
}

}  // namespace

// ---- VFill ------------------------------------------------------------------------------------

VFill::VFill(unsigned long classId, const char* name, NamedObject* parent) : NamedObject(classId, name, parent) {}

void VFill::Initialize() {
  if (NamedObject* parentObject = ParentObject(); parentObject && (parentObject->ObjTag() & kTagDrawable)) {
    owner_ = parentObject;
    owner_->AddControlNode(this);
  }
  flags |= 0x10;
  NamedObject::Initialize();
}

NamedDrawingObject* VFill::GetGraph() {
  auto* shape = dynamic_cast<VShape*>(owner_);
  return shape ? shape->EnclosedGraph() : nullptr;
}

// ---- VFillRainbow -----------------------------------------------------------------------------

long VFillRainbow::FillsDrawn() { return fillsDrawn; }

VFillRainbow::VFillRainbow(const char* name, NamedObject* parent)
    : VFillRainbow(ClassIdByName("VFillRainbow"), name, parent) {}

VFillRainbow::VFillRainbow(unsigned long classId, const char* name, NamedObject* parent)
    : VFill(classId, name, parent) {}

void VFillRainbow::Initialize() { VFill::Initialize(); }

int VFillRainbow::ColourCount() const { return int(ColoursOf(colours.colors).size()); }

void VFillRainbow::SetFillColor(RGBA colour, bool whole) {
  for (RGBA& c : ColoursOf(colours.colors)) {
    const uint8_t alpha = c.alpha;
    c = colour;
    if (!whole) c.alpha = alpha;
  }
}

RGBA VFillRainbow::GetFillRGBA() {
  const std::span<RGBA> list = ColoursOf(colours.colors);
  return list.empty() ? RGBA{255, 255, 255, 255} : list.front();
}

RGBA VFillRainbow::GetFillRGBAIntensity() {
  auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255); };
  return RGBA{byte(redIntense), byte(greenIntense), byte(blueIntense), byte(1 - transparency)};
}

void VFillRainbow::SetFillRGBAIntensity(const float* rgba) {
  if (rgba[3] >= 0 && rgba[3] <= 1) transparency = 1 - rgba[3];
  if (rgba[0] >= 0) redIntense = rgba[0];
  if (rgba[1] >= 0) greenIntense = rgba[1];
  if (rgba[2] >= 0) blueIntense = rgba[2];
}

void VFillRainbow::Fill(VShape* shape, XY& origin, WH& size) {
  ++fillsDrawn;
  const std::span<RGBA> list = ColoursOf(colours.colors);
  if (!shape || !shape->outline || list.empty() || style != kVFillLinear) return;
  DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice();
  if (!device) return;
  StrokeAndFillStyle pen = shape->pen;
  pen.penColor.alpha = 0;
  auto paint = [&](RGBA colour) {
    pen.fillColor = Shaded(colour, *this);
    shape->outline->DrawSelf(origin.x, origin.y, &pen, size, 0, shape->drawStart, shape->drawEnd);
  };
  if (std::all_of(list.begin(), list.end(), [&](RGBA c) { return c == list.front(); })) {
    paint(list.front());
    return;
  }
  // The bands in the shape's normalized coordinates, each strip clipped out
  // of the device's clip and painted with the outline's fill.
  const XYWH box = shape->BoundRect(1);
  const XY start{box.x + box.w * startPos.x, box.y + box.h * startPos.y};
  const XY end{box.x + box.w * endPos.x, box.y + box.h * endPos.y};
  const float length = std::hypot(end.x - start.x, end.y - start.y);
  const XY along = length > 0 ? XY{(end.x - start.x) / length, (end.y - start.y) / length} : XY{1, 0};
  const float reach = 2 * (box.w + box.h) + length;
  std::optional<os::Region> saved = device->GetClipRegion();
  std::unique_ptr<OutlineCurveLine, NodeFree> strip(new OutlineCurveLine(nullptr, nullptr));
  auto paintStrip = [&](float from, float to, RGBA colour) {
    strip->SetControlPoints(Strip(start, along, from, to, reach));
    if (strip->SetClip(origin.x, origin.y, size, kClipAnd)) paint(colour);
    device->SelectClipRegion(saved ? &*saved : nullptr);
  };
  // Each colour runs into the next in even strips; however long the list,
  // no more than kMostStrips are painted.
  const int bands = int(list.size()) - 1;
  const int strips = int(std::min<int64_t>(int64_t(bands) * kStripsPerBand, kMostStrips));
  paintStrip(-reach, 0, list.front());
  for (int i = 0; i < strips; ++i) {
    const float a = float(i) / float(strips);
    const float b = float(i + 1) / float(strips);
    paintStrip(a * length, b * length, colours.GetEvolveValue((a + b) / 2, 1.0f));
  }
  paintStrip(length, reach, list.back());
}
