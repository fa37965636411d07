/*
 * Keeps the stops of a gradient as colour boxes: a stop's colour is in its box, its place in the
 * base slider's entry for that box. AddThumbAt blends a new stop's colour from its neighbours,
 * while a dropped swatch goes past that blend and hands over its own colour. The bulk edits change
 * the boxes in place and redraw only when asked, without a report. Telling others is a separate
 * step, done by ReportValueChange.
 */
#include "engine/ui/controls/colour/color_slider.h"

#include <algorithm>

#include "engine/platform/drag_record.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/platform_context.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/ui/controls/colour/color_box.h"
#include "engine/ui/controls/colour/gradient.h"
#include "engine/ui/controls/paint/shape_paint.h"

namespace {

// Drops the fraction, so scaling does not undo itself: 255 by 0.5 gives 127, and 127 by 2 gives
// 254. The product must stay below 256 and not be negative, as other floats have no defined
// conversion to a byte.
uint8_t Scaled(uint8_t alpha, float factor) { return uint8_t(float(alpha) * factor); }

uint8_t Between(uint8_t a, uint8_t b, float u) { return uint8_t((1 - u) * float(a) + u * float(b)); }

}  // namespace

ColorSlider::ColorSlider(unsigned long classId, const char* name, NamedObject* parent)
    : MultiThumbSlider(classId, name, parent) {
  draw_style |= kThumbsKeepAngle;
}

// Null also for a thumb that is not a colour box, so callers that walk the entries must check each
// result.
ColorBox* ColorSlider::StopAt(size_t index) const {
  return index < Entries().size() ? dynamic_cast<ColorBox*>(Entries()[index].thumb) : nullptr;
}

void ColorSlider::Report(unsigned short code, void* data) {
  if (NotifyConnection(this, code, data)) return;
  if (NamedObject* up = ParentObject()) up->ActionNotify(this, code, data);
}

NamedDrawingObject* ColorSlider::CreateThumb() { return MakeStop(kShapeRound); }

// Gives null when there is no script context or no usable "ColorBox" class. The shape is set
// before Initialize so that the box is set up with it.
NamedDrawingObject* ColorSlider::MakeStop(uint16_t shape) {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("ColorBox") : nullptr;
  if (!type || type == KernelType(kKernelVoid)) return nullptr;
  auto* box = dynamic_cast<ColorBox*>(type->NewObject(nullptr, this));
  if (!box) return nullptr;
  box->shape = shape;
  box->Initialize();
  box->ConfigureChildren(nullptr);
  return box;
}

std::optional<ThumbEntry> ColorSlider::AddThumbAt(const XY& point) {
  std::optional<ThumbEntry> added = MultiThumbSlider::AddThumbAt(point);
  if (!added) return added;
  const auto& entries = Entries();
  // The entry is looked up by its thumb, since its place among the entries tells which stops are
  // its neighbours.
  const auto at =
      std::find_if(entries.begin(), entries.end(), [&](const ThumbEntry& e) { return e.thumb == added->thumb; });
  auto* box = dynamic_cast<ColorBox*>(added->thumb);
  if (at == entries.end() || !box) return added;
  const size_t i = size_t(at - entries.begin());
  const ThumbEntry* previous = i > 0 ? &entries[i - 1] : nullptr;
  const ThumbEntry* next = i + 1 < entries.size()                    ? &entries[i + 1]
                           : (draw_style & kColorStopsWrap) && i > 0 ? &entries.front()
                                                                     : nullptr;
  auto* before = previous ? dynamic_cast<ColorBox*>(previous->thumb) : nullptr;
  auto* after = next ? dynamic_cast<ColorBox*>(next->thumb) : nullptr;
  // Stops at 0.25 and 0.75 with a new one at 0.375 give u = 0.25, so reds of 0 and 200 make 50.
  // Two neighbours at the same position would divide by zero; the new stop then copies the one
  // before it.
  if (before && after && previous->position != next->position) {
    const float u = (added->position - previous->position) / (next->position - previous->position);
    const RGBA a = before->color;
    const RGBA b = after->color;
    box->color = RGBA{Between(a.red, b.red, u), Between(a.green, b.green, u), Between(a.blue, b.blue, u),
                      Between(a.alpha, b.alpha, u)};
  } else if (before) {
    box->color = before->color;
  } else if (after) {
    box->color = after->color;
  }
  return added;
}

bool ColorSlider::AcceptAtNormal(NamedObject* object) {
  return dynamic_cast<ColorBox*>(object) || MultiThumbSlider::AcceptAtNormal(object);
}

int ColorSlider::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (state & kDrawStateDisabled) return 0;
  auto* dropped = dynamic_cast<ColorBox*>(sender);
  if (code != kColorDropped || !dropped) return MultiThumbSlider::ActionNotify(sender, code, data);
  if (!g_platformContext) return 0;
  const DragRecord& drag = g_platformContext->drag;
  const XY origin = AbsolutePosition();
  const XY start = ClientStartXY();
  // The drag position is absolute, so the slider's own position and the start of its client area
  // are taken off: 120 with a hot offset of 5, an origin of 100 and a start of 2 gives 23.
  const XY point{drag.pos.x + drag.hotOffset.x - origin.x - start.x,
                 drag.pos.y + drag.hotOffset.y - origin.y - start.y};
  // The base version is called on purpose: the override would work out a blend that the dropped
  // colour replaces at once.
  std::optional<ThumbEntry> added = MultiThumbSlider::AddThumbAt(point);
  if (!added) return 0;
  if (auto* stop = dynamic_cast<ColorBox*>(added->thumb)) stop->color = dropped->color;
  const auto& entries = Entries();
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].thumb == added->thumb) SelectThumb(int(i), true);
  // The base hears of the drop only once the stop exists, has its colour and is selected.
  MultiThumbSlider::ActionNotify(sender, code, data);
  UpdateSelf(0);
  return 0;
}

void ColorSlider::ScaleAlphas(float factor, bool redraw) {
  for (size_t i = 0; i < Entries().size(); ++i)
    if (ColorBox* stop = StopAt(i)) stop->color.alpha = Scaled(stop->color.alpha, factor);
  if (redraw) UpdateSelf(0);
}

void ColorSlider::SetAllColor(RGBA colour, bool changeAlpha, bool redraw) {
  for (size_t i = 0; i < Entries().size(); ++i)
    if (ColorBox* stop = StopAt(i))
      stop->color = RGBA{colour.red, colour.green, colour.blue, changeAlpha ? colour.alpha : stop->color.alpha};
  if (redraw) UpdateSelf(0);
}

void ColorSlider::ScaleSelectedAlpha(float factor, bool redraw) {
  // Written as a negation so that NaN is turned away too, along with factors of 1 and more.
  if (!(factor < 1)) return;
  int index = -1;
  auto* stop = dynamic_cast<ColorBox*>(FirstSelectedThumb(index));
  if (!stop) return;
  stop->color.alpha = Scaled(stop->color.alpha, factor);
  if (redraw) UpdateSelf(0);
}

void ColorSlider::SetSpectrumStreams(void* colourBlock, void* lengthBlock) {
  SetSpectrum(ColourBlockElements(colourBlock), FloatBlockElements(lengthBlock));
}

// Clears the lists so that a caller does not go on with what they held before.
void ColorSlider::GetSpectrum(std::vector<RGBA>& colours, std::vector<float>& lengths, bool) {
  colours.clear();
  lengths.clear();
}

void ColorSlider::ReportValueChange() {
  Report(kColorChanged, nullptr);
  TaggedValue result;
  CallScriptHandler("OnValueChanged", nullptr, result);
  UpdateSelf(0);
}

// The thumbs are copied to a list first, because RemoveEntry changes the entries being walked.
// Each entry goes before its thumb is deleted, so that no entry is left pointing to a deleted one.
void ColorSlider::RemoveAllThumbs() {
  std::vector<NamedDrawingObject*> thumbs;
  for (const ThumbEntry& e : Entries()) thumbs.push_back(e.thumb);
  for (NamedDrawingObject* thumb : thumbs) {
    RemoveEntry(thumb);
    DeleteChild(thumb, 0, 0);
  }
  UpdateSelf(0);
}
