#include "engine/ui/controls/inputs/ruler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/app/app_context.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/inputs/header.h"
#include "engine/ui/controls/paint/device_text.h"
#include "engine/ui/controls/paint/paint_device.h"

using frame_scalars::UnitDecoded;

namespace {

// Major marks are at least this many pixels apart, sub marks at least
// kSubmarkPixels.
constexpr float kMajorPixels = 40;
constexpr float kSubmarkPixels = 4;
// More intervals than this before the visible part means the origin lies
// out of any useful reach: nothing is drawn.
constexpr double kFarthestInterval = 1e7;
// The default thickness of a ruler across its axis.
constexpr float kRulerThickness = 0.18f;

void ReportAction(NamedObject* self, unsigned short code) {
  if (self->NotifyConnection(self, code, nullptr)) return;
  if (NamedObject* up = self->ParentObject()) up->ActionNotify(self, code, nullptr);
}

FontNode* RulerFont(NamedObject* owner, double angle) {
  return g_appContext ? g_appContext->GetFont(owner, nullptr, 0, 400, 12, 0, angle, nullptr, 0) : nullptr;
}

// The least whole count of `step` that reaches `least`.
double StepsToReach(float least, float step) { return std::max(1.0, std::ceil(double(least) / double(step))); }

}  // namespace

Ruler::Ruler(unsigned long classId, const char* name, NamedObject* parent) : Frame(classId, name, parent) {}

// ---- Object side ------------------------------------------------------------------------------

void Ruler::Initialize() {
  Frame::Initialize();
  for (NamedObject* picture : {mark, submark, halfmark})
    if (NamedDrawingObject* shown = picture ? DrawableOf(picture) : nullptr; shown && IsAncestorOf(shown, nullptr))
      shown->draw_style |= kDrawStyleHidden | kDrawStyleNonClient;
}

void Ruler::BeforeChildClearance() {
  for (NamedObject** picture : {&mark, &submark, &halfmark}) {
    if (*picture) (*picture)->SubRefObject(this);
    *picture = nullptr;
  }
  Frame::BeforeChildClearance();
}

void* Ruler::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** picture : {&mark, &submark, &halfmark}) {
    if (gone && *picture == gone) {
      *picture = nullptr;
      return picture;
    }
  }
  return Frame::RefObjectDeleted(gone);
}

void Ruler::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** picture : {&mark, &submark, &halfmark})
    if (old && *picture == old) *picture = now;
  Frame::RefObjectChanged(old, now);
}

void Ruler::LoseFocus() {
  Frame::LoseFocus();
  ReportAction(this, kActionLaidOut);
}

// ---- Geometry and scrolling -------------------------------------------------------------------

bool Ruler::IsTopDown() {
  const WH s = Size();
  return s.h > s.w;
}

// The start and the shown length follow the ruler's own direction, so that
// a ruler reads back the start it stored whatever its layout set says.
float Ruler::StartPos() { return IsTopDown() ? start_xy.y : start_xy.x; }

float Ruler::ShownLength() {
  const WH area = ClientSize();
  return IsTopDown() ? area.h : area.w;
}

float Ruler::ContentLength() { return UnitDecoded(length); }

WH Ruler::DefaChildrenSize() {
  const float along = UnitDecoded(length);
  return IsTopDown() ? WH{kRulerThickness, along} : WH{along, kRulerThickness};
}

float Ruler::GetScrollPos() {
  const float g = ShownLength();
  const float c = ContentLength();
  if (c <= g) return 0;
  return StartPos() / (c - g);
}

float Ruler::SetScrollPos(float position, bool update) {
  const float g = ShownLength();
  const float c = ContentLength();
  const float e = std::clamp(std::isfinite(position) ? (c - g) * position : 0.0f, 0.0f, std::max(0.0f, c - g));
  (IsTopDown() ? start_xy.y : start_xy.x) = e;
  ClearTransformMatrix();
  if (update) UpdateSelf(0);
  return c > 0 ? e / c : 0;
}

bool Ruler::ResetStartXY(float x, float y, bool /*update*/, bool /*clamp*/) {
  if (x == start_xy.x && y == start_xy.y) return false;
  const float most = std::max(0.0f, ContentLength() - ShownLength());
  x = std::isfinite(x) ? std::clamp(x, 0.0f, most) : 0.0f;
  y = std::isfinite(y) ? std::clamp(y, 0.0f, most) : 0.0f;
  (IsTopDown() ? start_xy.y : start_xy.x) = IsTopDown() ? y : x;
  ClearTransformMatrix();
  UpdateSelf(0);
  ReportAction(this, kActionStartReset);
  return true;
}

// ---- Drawing ----------------------------------------------------------------------------------

void Ruler::DrawSelf(XY& position, WH& size) {
  Frame::DrawSelf(position, size);
  DrawRulerScales(position, size);
}

uint32_t Ruler::MarkColour() { return mark_color ? mark_color : uint32_t(GetForegroundColor(1)); }

void Ruler::DrawRulerScales(XY& position, WH& /*size*/) {
  const bool vertical = IsTopDown();
  const float s = StartPos();
  const XY client = ClientStartXY();
  const float shown = ShownLength();
  const float end = shown + s;
  const float step = UnitDecoded(span) * zoom;
  if (!(step > 0) || !std::isfinite(step)) return;
  const double count = StepsToReach(Pixels(kMajorPixels), step);
  if (count > kFarthestInterval) return;
  const int k = int(count);
  const float major = float(count * step);
  const float from = UnitDecoded(origin);
  const XY base{position.x + client.x, position.y + client.y};
  visible_from_ = vertical ? base.y : base.x;
  visible_to_ = visible_from_ + shown;
  if (from < end) {
    // Intervals that end before the scroll start are skipped at once.
    double skip = std::max(0.0, std::floor((double(s) - from) / major) - 1);
    if (skip > kFarthestInterval) return;
    int i = int(skip);
    int n = int(skip) * k;
    float pos = float(from + skip * major);
    do {
      const float next = pos + major;
      if (next >= s) DrawInterval(base, pos - s, i, k, major, n);
      ++i;
      n += k;
      pos = next;
    } while (pos < end);
  }
  if (from > s) {
    double skip = std::max(0.0, std::floor((double(from) - end) / major) - 1);
    if (skip > kFarthestInterval) return;
    int i = -int(skip);
    int n = -int(skip) * k;
    float pos = float(from - skip * major);
    do {
      pos -= major;
      --i;
      n -= k;
      if (pos < end) DrawInterval(base, pos - s, i, k, major, n);
    } while (pos > s);
  }
}

void Ruler::DrawInterval(const XY& base, float pos, int index, int count, float major, int label) {
  if (IsTopDown()) {
    DrawVSubscale(base.x + subMarkOffset, base.y + pos, index, count, major);
    DrawVScale(base.x, base.y + pos, label);
  } else {
    DrawHSubscale(base.x + pos, base.y + subMarkOffset, index, count, major);
    DrawHScale(base.x + pos, base.y, label);
  }
}

std::string Ruler::MarkNumber(int label) {
  double v = double(label) * increase + start;
  if (round > 1) {
    const long long whole = std::isfinite(v) ? (long long)std::clamp(v, -9e18, 9e18) : 0;
    // Negative numbers wrap into 0 .. round - 1 as the positive ones do.
    v = double(((whole % round) + round) % round);
  }
  char text[400];
  std::snprintf(text, sizeof text, "%f", v);
  return text;
}

std::string Ruler::PrintedNumber(const std::string& number) {
  const size_t point = number.find('.');
  if (point == std::string::npos) return number;
  size_t last = number.find_last_not_of('0');
  if (last == point) --last;
  return number.substr(0, last + 1);
}

void Ruler::DrawHScale(float x, float y, int label) {
  const WH area = ClientSize();
  const std::string number = MarkNumber(label);
  if (NamedDrawingObject* picture = mark ? DrawableOf(mark) : nullptr) {
    picture->SetText(number.c_str(), 0);
    WH own = picture->Size();
    const float ty = std::max(0.0f, area.h - own.h);
    const float offset = UnitDecoded(mark_offset);
    picture->PositionConfigure(offset + UnitDecoded(span) * float(label), ty, 1);
    XY at{x + offset, y + ty};
    picture->Draw(at, own, nullptr);
    return;
  }
  const uint32_t colour = MarkColour();
  DrawPixelLineOnDevice(x, y + Pixels(1), x, y + area.h - Pixels(1), colour);
  DrawStringOnDevice(x + Pixels(2), y, PrintedNumber(number).c_str(), 0, RulerFont(this, 0), colour, 0);
}

void Ruler::DrawVScale(float x, float y, int label) {
  const WH area = ClientSize();
  const std::string number = MarkNumber(label);
  if (NamedDrawingObject* picture = mark ? DrawableOf(mark) : nullptr) {
    picture->SetText(number.c_str(), 0);
    WH own = picture->Size();
    const float tx = std::max(0.0f, area.w - own.w);
    const float offset = UnitDecoded(mark_offset);
    picture->PositionConfigure(tx, offset + UnitDecoded(span) * float(label), 1);
    XY at{x + tx, y + offset};
    picture->Draw(at, own, nullptr);
    return;
  }
  const uint32_t colour = MarkColour();
  DrawPixelLineOnDevice(x + Pixels(1), y, x + area.w - Pixels(1), y, colour);
  DrawStringOnDevice(x - Pixels(1), y - Pixels(1), PrintedNumber(number).c_str(), 0,
                     RulerFont(this, -std::numbers::pi / 2), colour, 0);
}

template <typename Visit>
void Ruler::ForEachSubmark(float at, int count, float major, Visit visit) {
  if (subdivision_num < 2) return;
  const double n = double(subdivision_num) * count;
  const float u = float(major / n);
  if (!(u > 0)) return;
  const double per = StepsToReach(Pixels(kSubmarkPixels), u);
  const double g = per * u;
  const long long half = (long long)(n) / 2;
  // Only the marks over the client area are drawn: the others would be
  // cut away.
  const double stop = std::min(double(major), double(visible_to_) - at);
  for (double j = std::max(1.0, std::ceil((double(visible_from_) - at) / g)); j * g < stop; ++j)
    visit(float(j * g), (long long)(j * per) == half);
}

void Ruler::DrawHSubscale(float x, float y, int /*index*/, int count, float major) {
  const WH area = ClientSize();
  const uint32_t colour = MarkColour();
  NamedDrawingObject* small = submark ? DrawableOf(submark) : nullptr;
  NamedDrawingObject* middle = halfmark ? DrawableOf(halfmark) : small;
  ForEachSubmark(x, count, major, [&](float o, bool isMiddle) {
    if (small) {
      NamedDrawingObject* picture = isMiddle ? middle : small;
      WH own = picture->Size();
      XY at{x + o - own.w / 2, y + std::max(0.0f, area.h - own.h)};
      picture->Draw(at, own, nullptr);
      return;
    }
    const float top = isMiddle ? area.h / 2 - Pixels(1) : area.h * 2 / 3 - Pixels(1);
    DrawPixelLineOnDevice(x + o, y + top, x + o, y + area.h - Pixels(1), colour);
  });
}

void Ruler::DrawVSubscale(float x, float y, int /*index*/, int count, float major) {
  const WH area = ClientSize();
  const uint32_t colour = MarkColour();
  NamedDrawingObject* small = submark ? DrawableOf(submark) : nullptr;
  NamedDrawingObject* middle = halfmark ? DrawableOf(halfmark) : small;
  ForEachSubmark(y, count, major, [&](float o, bool isMiddle) {
    if (small) {
      NamedDrawingObject* picture = isMiddle ? middle : small;
      WH own = picture->Size();
      XY at{x + std::max(0.0f, area.w - own.w), y + o - own.h / 2};
      picture->Draw(at, own, nullptr);
      return;
    }
    const float left = isMiddle ? area.w / 2 : area.w * 2 / 3 - Pixels(1);
    DrawPixelLineOnDevice(x + left, y + o, x + area.w - Pixels(1), y + o, colour);
  });
}
