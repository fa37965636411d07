// The gradient editor's slider: triangle stops along its own straight line
// over a strip of the gradient they make, read and written as colours with
// the lengths between them.
#include <algorithm>

#include "engine/platform/outline_curves.h"
#include "engine/script/types/value.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/colour/color_box.h"
#include "engine/ui/controls/colour/color_slider.h"
#include "engine/ui/controls/colour/gradient.h"
#include "engine/ui/controls/paint/colour_boxes.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/paint/shape_paint.h"

ColorSpectrumSlider::ColorSpectrumSlider(unsigned long classId, const char* name, NamedObject* parent)
    : ColorSlider(classId, name, parent) {}

// True only for the line this slider made itself. A path set from elsewhere keeps its points and
// takes the base's way through ConfigureChildren.
bool ColorSpectrumSlider::HasOwnPath() const {
  return thumb_path && thumb_path->parent == this && (thumb_path->flags & kObjInternal);
}

// From 8 pixels in at the left to 8 pixels in at the right, 8 pixels down.
void ColorSpectrumSlider::SetOwnPathPoints() {
  auto* line = dynamic_cast<OutlineCurveLine*>(thumb_path);
  if (!line) return;
  const float w = SizeBeforeTransform().w;
  // At the default width of 272 pixels the line runs from 8 to 264 and is 256 long, the same span
  // as the strip in DrawSelf.
  const XYZ ends[2] = {XYZ{Pixels(8), Pixels(8), 0}, XYZ{w - Pixels(8), Pixels(8), 0}};
  line->SetControlPoints(ends);
}

void ColorSpectrumSlider::Initialize() {
  if (!frame_scalars::IsExplicitSize(width)) width = kGeoPixelZero + 272;
  if (!frame_scalars::IsExplicitSize(height)) height = kGeoPixelZero + 28;
  // The line is in place before the base initialises, and its internal flag is what HasOwnPath
  // looks for later.
  if (!thumb_path) {
    auto* line = new OutlineCurveLine(nullptr, this);
    line->flags |= kObjInternal;
    thumb_path = line;
    line->AddRefObject(this);
    line->Initialize();
  }
  ColorSlider::Initialize();
  // The line's ends follow the width, known once the slider is set up.
  if (HasOwnPath()) SetOwnPathPoints();
}

// A new width changes the line's length, so the stops are read as fractions and built anew along
// it. The boxes are replaced, so pointers to the old stops do not outlast this call. Stops that
// leave an end free gain one there: 0.25 and 0.75 come back as 0, 0.25, 0.75 and 1.
bool ColorSpectrumSlider::ConfigureChildren(void* arg) {
  if (!HasOwnPath()) return ColorSlider::ConfigureChildren(arg);
  SetOwnPathPoints();
  std::vector<RGBA> colours;
  std::vector<float> lengths;
  GetSpectrum(colours, lengths, false);
  SetSpectrum(colours, lengths);
  return false;
}

float ColorSpectrumSlider::BottomMargin() { return RawSize().h / 2; }

NamedDrawingObject* ColorSpectrumSlider::CreateThumb() { return MakeStop(kShapeTriangleDown); }

// A colour change in one of the swatches is passed on with that swatch as data, unlike
// ReportValueChange, which sends null. Other codes, drops among them, go to ColorSlider.
int ColorSpectrumSlider::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (code != kColorChanged || !dynamic_cast<ColorBox*>(sender)) return ColorSlider::ActionNotify(sender, code, data);
  UpdateSelf(0);
  Report(kColorChanged, sender);
  TaggedValue result;
  CallScriptHandler("OnValueChanged", nullptr, result);
  return 0;
}

void ColorSpectrumSlider::SetSpectrum(std::span<const RGBA> colours, std::span<const float> lengths) {
  colours = colours.first(std::min(colours.size(), kMostColourStops));
  lengths = lengths.first(std::min(lengths.size(), kMostColourStops));
  auto* path = dynamic_cast<Outline*>(thumb_path);
  // Tested before anything is removed: an empty list leaves the present stops as they are.
  if (colours.empty() || !path) return;
  // Every child but the path goes, not just the stops.
  for (TreeNode* child : ChildrenOf(this))
    if (child != thumb_path) DeleteChild(static_cast<NamedObject*>(child), 0, 0);
  for (const ThumbEntry& e : std::vector<ThumbEntry>(Entries())) RemoveEntry(e.thumb);
  const float total = path->CurveLength();
  const size_t n = colours.size();
  // Start distances: from the lengths when given, else evenly spread.
  std::vector<float> starts;
  // Lengths are fractions of the path. With a path of 256 and lengths 0.25 and 0.75 the starts are
  // 0 and 64; the last length is not read, as colours without a start go to the end of the path.
  if (!lengths.empty()) {
    starts.push_back(0);
    for (size_t k = 0; k + 1 < lengths.size(); ++k) starts.push_back(starts.back() + total * lengths[k]);
  } else {
    // Three colours start at 0 and half the path, the third falling to the end. A single colour
    // skips the loop, which avoids dividing by zero, and also lands at the end.
    for (size_t k = 0; k + 1 < n; ++k) starts.push_back(total * float(k) / float(n - 1));
  }
  const WH client = ClientSize();
  for (size_t i = 0; i < n; ++i) {
    NamedDrawingObject* thumb = CreateThumb();
    auto* box = dynamic_cast<ColorBox*>(thumb);
    if (!box) return;
    const bool placed = i < starts.size();
    const WH size = thumb->SizeBeforeTransform();
    PlaceThumb(thumb, placed ? starts[i] : total, size.w, size.h, client);
    box->color = colours[i];
    // PlaceThumb takes a distance, the entry a fraction from 0 to 1. On a path without length the
    // fraction is 1 for each stop.
    InsertEntry(thumb, placed && total > 0 ? starts[i] / total : 1);
  }
  // The Sizable version is named because this class's own ConfigureChildren calls SetSpectrum and
  // would recurse.
  Sizable::ConfigureChildren(nullptr);
}

void ColorSpectrumSlider::GetSpectrum(std::vector<RGBA>& colours, std::vector<float>& lengths, bool wrap) {
  colours.clear();
  lengths.clear();
  const auto& entries = Entries();
  if (!thumb_path || entries.empty()) return;
  auto colourAt = [&](size_t i) {
    ColorBox* stop = StopAt(i);
    // A thumb that is no colour box counts as opaque black, which keeps colours and lengths in
    // step.
    return stop ? stop->color : RGBA{0, 0, 0, 255};
  };
  const RGBA first = colourAt(0);
  if (entries[0].position > 0) {
    colours.push_back(first);
    lengths.push_back(entries[0].position);
  }
  colours.push_back(first);
  for (size_t k = 1; k < entries.size(); ++k) {
    lengths.push_back(entries[k].position - entries[k - 1].position);
    colours.push_back(colourAt(k));
  }
  const float last = entries.back().position;
  if (last < 1) {
    lengths.push_back(1 - last);
    colours.push_back(wrap ? first : colours.back());
  }
}

void ColorSpectrumSlider::DrawSelf(XY& position, WH& size) {
  const float x = position.x;
  const float y = position.y;
  const float w = size.w;
  const float h = size.h;
  // The checker band below the stops.
  DrawCheckerStripes(XY{x, y + Pixels(16)}, WH{w, h - Pixels(16)}, std::max(h / 8, Pixels(4)));
  std::vector<RGBA> colours;
  std::vector<float> lengths;
  GetSpectrum(colours, lengths, false);
  const XY strip{x + Pixels(8), y + Pixels(16)};
  // Inset by 8 pixels on both sides like the path, so a stop stands over its own colour in the
  // strip.
  const WH stripSize{w - Pixels(16), h - Pixels(16)};
  DrawColorSpectrumBox(strip, stripSize, colours, lengths, 1);
  DrawDeviceRectFrame(strip.x, strip.y, stripSize.w, stripSize.h, PaintDimGrey());
  DrawDeviceRectFrame(strip.x - Pixels(1), strip.y - Pixels(1), stripSize.w, stripSize.h, PaintWhite());
  DrawDeviceRectFrame(x, y, w, Pixels(15), PaintDimGrey());
}
