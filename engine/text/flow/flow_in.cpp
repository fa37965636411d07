/*
 * Fills the inside of an outline with a flow's items, row after row. A line laid across the
 * outline is cut into the intervals that lie inside it; two such cuts, at the top and the bottom
 * of a row, give the spans where items may stand, and Run walks the items through those spans.
 * AreaMeasure has to come before an AreaLayout is built, because it sets the line_step and
 * outline_rect that the constructor copies. What does not fit stays in the caller's first and
 * distance for the next element of the flow.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "engine/platform/draw/font_node.h"
#include "engine/platform/outline.h"
#include "engine/text/flow/text_flow.h"

// Lines across the outline: rows (at a y) or, for "Vertical", columns (at
// an x). "Along" is the direction of the run in a line, "across" the
// direction in which the lines follow one another.
class AreaLayout {
 public:
  AreaLayout(FlowIn& element, VTextFlow* flow, WH scale)
      : element_(element),
        flow_(flow),
        vertical_(element.flow_style & kTextFlowVertical),
        scale_(scale),
        step_(element.line_step),
        rect_(element.outline_rect) {}

  struct Interval {
    float from;
    float to;
  };
  // failed means that the intersection itself gave no answer, while empty intervals with failed
  // unset mean that the line misses the outline. odd marks a hit left without a partner.
  struct Cut {
    bool failed = false;
    bool odd = false;
    std::vector<Interval> intervals;
  };

  // Where the line at `at` lies inside the outline.
  Cut Intervals(float at) const {
    Cut cut;
    std::vector<XY> hits;
    // The line sticks out by 1 on both sides of the bounding rectangle, so it starts and ends
    // outside the outline and the hits pair up as entry and exit.
    const XY from = vertical_ ? XY{at, rect_.y - 1} : XY{rect_.x - 1, at};
    const XY to = vertical_ ? XY{at, rect_.y + rect_.h + 1} : XY{rect_.x + rect_.w + 1, at};
    const int n = element_.outline->IntersectionWithLine(from, to, hits, true);
    if (n < 0 || n == Outline::kNoOutlinePoints) {
      cut.failed = true;
      return cut;
    }
    auto along = [&](const XY& p) { return vertical_ ? p.y : p.x; };
    auto across = [&](const XY& p) { return vertical_ ? p.x : p.y; };
    // Pairs are formed from neighbours, so the hits must be in order along the line: hits at 9, 2,
    // 7 and 5 give the intervals 2 to 5 and 7 to 9. Hits that nearly coincide are ordered by their
    // other coordinate.
    std::sort(hits.begin(), hits.end(), [&](const XY& l, const XY& r) {
      if (std::fabs(along(l) - along(r)) > 0.000001f) return along(l) < along(r);
      return across(r) - across(l) > 0.00001f;
    });
    cut.odd = hits.size() % 2 != 0;
    for (size_t i = 0; i + 1 < hits.size(); i += 2) cut.intervals.push_back({along(hits[i]), along(hits[i + 1])});
    return cut;
  }

  float InsideLength(float at) const {
    float length = 0;
    for (const Interval& i : Intervals(at).intervals) length += i.to - i.from;
    return length;
  }

  float FirstAcross() const { return vertical_ ? rect_.x : rect_.y; }
  float FarAcross() const { return vertical_ ? rect_.x + rect_.w : rect_.y + rect_.h; }

  // The first line from `from` on, one row step apart, that meets the
  // outline.
  std::optional<float> FindLine(float from) const {
    for (int k = 0; k <= int(FlowIn::kMaxAreaLines); ++k) {
      const float at = from + float(k) * step_;
      if (!(at < FarAcross())) return std::nullopt;
      if (!Intervals(at).intervals.empty()) return at;
    }
    return std::nullopt;
  }

  float SpanStart(const XYWH& s) const { return vertical_ ? s.y : s.x; }
  float SpanLength(const XYWH& s) const { return vertical_ ? s.h : s.w; }

  // The spans of a row from `top`, `height` tall: where the top and the
  // bottom line are both inside. Null on a failure.
  std::optional<std::vector<XYWH>> Spans(float top, float height) const {
    const Cut upper = Intervals(top);
    if (upper.failed || upper.odd) return std::nullopt;
    const Cut lower = Intervals(top + height);
    if (lower.failed) return std::nullopt;
    std::vector<XYWH> spans;
    // Both lists ascend, so one pass is enough: the interval that ends first is done and its list
    // moves on. With 0 to 10 above, and 2 to 4 and 6 to 12 below, the spans are 2 to 4 and 6 to
    // 10.
    size_t i = 0, j = 0;
    while (i < upper.intervals.size() && j < lower.intervals.size()) {
      const Interval& a = upper.intervals[i];
      const Interval& b = lower.intervals[j];
      const float from = std::max(a.from, b.from), to = std::min(a.to, b.to);
      if (to - from >= 0.0001f)
        spans.push_back(vertical_ ? XYWH{top, from, height, to - from} : XYWH{from, top, to - from, height});
      if (a.to < b.to)
        ++i;
      else
        ++j;
    }
    return spans;
  }

  struct Measure {
    float run;     // along the run, spacing and space included
    float height;  // across it
    float space;
    float offset;
  };

  Measure MeasureItem(NamedDrawingObject* item) const {
    const WH size = item->SizeBeforeTransform();
    Measure m{size.w, size.h, 0, 0};
    auto* label = dynamic_cast<LabelTF*>(item);
    if (label && label->text.string && *label->text.string) {
      const XY spacing = GetLabelTFSpacing(label);
      m.space = spacing.x;
      m.offset = spacing.y;
      // One character is measured, as SplitLabelTFText cuts the flow's labels down to one each.
      // The font's widths replace the label's own size, and the label's space goes into the run.
      if (FontNode* font = label->GetLabelFont()) {
        const char* cursor = label->text.string;
        CharWidthInfo widths;
        font->CharWidth(font->GetChar(cursor), widths);
        m.run = widths.a + widths.b + widths.c + m.space;
        m.height = font->Height();
      }
    }
    // In a vertical flow the item's height is what it uses up of the line, and its width is what
    // the row needs.
    if (vertical_) std::swap(m.run, m.height);
    m.run = (element_.Spacing() + m.run) / scale_.w;
    if (!std::isfinite(m.run)) m.run = 0;
    // An item of no height (or none that can be told) still takes a row
    // step, so the rows move on.
    m.height /= scale_.h;
    if (!(m.height >= step_)) m.height = step_;
    m.space /= scale_.w;
    m.offset /= scale_.h;
    return m;
  }

  // Places items from `first`; see FlowElement::LayoutElement.
  bool Run(NamedDrawingObject*& first, float& distance) {
    float startCursor = 0;
    std::optional<float> top = FindLine(FirstAcross() + step_);
    if (!top) return true;
    // A start distance is spent line by line before anything is placed, in the same measure as
    // AreaMeasure's sum. With 4 inside each line and a distance of 6, the first line takes 4 and
    // the run starts on the second with the cursor at 2.
    if (distance > 0) {
      const float firstLine = *top;
      top.reset();
      for (int k = 0; k <= int(FlowIn::kMaxAreaLines); ++k) {
        const float at = firstLine + float(k) * step_;
        if (!(at < FarAcross())) break;
        const float length = InsideLength(at);
        if (distance >= length) {
          distance -= length;
          continue;
        }
        top = at;
        startCursor = distance;
        distance = 0;
        break;
      }
      // The start lies beyond this area: its lines have been subtracted from distance, and the
      // rest goes on to the next element.
      if (!top) return false;
    }
    top_ = *top;
    cursor_ = rowCursor_ = startCursor;
    NamedDrawingObject* item = first;
    rowFirst_ = item;
    while (item) {
      const Measure m = MeasureItem(item);
      if (m.height > height_) {
        heightBefore_ = height_;
        height_ = m.height;
        std::optional<std::vector<XYWH>> cut = Spans(top_, height_);
        if (!cut) {
          SetRow();
          first = item;
          return true;
        }
        if (cut->empty()) {
          if (row_.empty()) break;
          SetRow();
          if (!NextRow(item)) break;
          continue;
        }
        if (*cut != spans_) {
          if (row_.empty()) {
            spans_ = std::move(*cut);
            span_ = 0;
            cursor_ = rowCursor_;
          } else if (TotalLength(*cut) > cursor_ + m.run) {
            // The taller row is wide enough still: the row starts again.
            spans_ = std::move(*cut);
            span_ = 0;
            cursor_ = rowCursor_;
            row_.clear();
            grown_ = true;
            // The row's items go in again under the greater height. The restarts come to an end
            // because a further one needs an item taller still.
            item = rowFirst_;
            continue;
          } else {
            height_ = heightBefore_;
            SetRow();
            if (!NextRow(item)) break;
            continue;
          }
        }
      }
      if (span_ >= spans_.size() || cursor_ + m.run > SpanLength(spans_[span_])) {
        if (span_ < spans_.size()) ++span_;
        cursor_ = 0;
        if (span_ >= spans_.size()) {
          // The restarted row may have filled up before it reached the tall item. If nothing
          // placed exceeds the former height, the row falls back to it: grown from 10 to 14
          // without the 14 in it, it is set at 10.
          const bool fitsLower = std::none_of(row_.begin(), row_.end(),
                                              [&](const Placed& p) { return p.height > heightBefore_; });
          if (grown_ && fitsLower) height_ = heightBefore_;
          grown_ = false;
          SetRow();
          if (!NextRow(item)) break;
          continue;
        }
      }
      row_.push_back({item, SpanStart(spans_[span_]) + m.space + cursor_, m.offset, m.height});
      cursor_ += m.run;
      item = NextFlowItem(flow_, item);
    }
    // At a break the row is already set or empty; when the items run out it is still waiting.
    if (!item) SetRow();
    first = item;
    return true;
  }

 private:
  struct Placed {
    NamedDrawingObject* item;
    float along;
    float offset;
    float height;
  };

  float TotalLength(const std::vector<XYWH>& spans) const {
    float total = 0;
    for (const XYWH& s : spans) total += SpanLength(s);
    return total;
  }

  // The row's items stand on its bottom line.
  void SetRow() {
    if (row_.empty()) return;
    for (const Placed& p : row_) {
      const float across = top_ + height_ + p.offset;
      // x and y are still in the outline's units. Scaling turns them into drawing units, and
      // subtracting the item's size puts its far edge on the row's bottom line.
      const float x = vertical_ ? across : p.along;
      const float y = vertical_ ? p.along : across;
      const WH size = p.item->SizeBeforeTransform();
      p.item->draw_style &= ~kDrawStyleHidden;
      if (vertical_)
        p.item->PositionConfigure(x * scale_.w - size.w, y * scale_.h, 1);
      else
        p.item->PositionConfigure(x * scale_.w, y * scale_.h - size.h, 1);
      p.item->SetRotation(XYZ{0, 1, 0}, 0);
    }
    // The first item of the earlier rows is read before SetPlacedRange drops the old range, so the
    // range grows row by row from the same start.
    NamedDrawingObject* firstItem = element_.FirstItem();
    element_.SetPlacedRange(firstItem ? firstItem : row_.front().item, row_.back().item);
    row_.clear();
  }

  // The next row starts at the bottom line when it is inside the outline,
  // else at the next line that meets it; false when there is none.
  bool NextRow(NamedDrawingObject* item) {
    if (++rows_ > int(FlowIn::kMaxAreaLines)) return false;
    const float bottom = top_ + height_;
    if (Intervals(bottom).intervals.empty()) {
      const std::optional<float> next = FindLine(bottom + step_);
      if (!next) return false;
      top_ = *next;
    } else {
      top_ = bottom;
    }
    height_ = heightBefore_ = 0;
    spans_.clear();
    span_ = 0;
    cursor_ = rowCursor_ = 0;
    grown_ = false;
    rowFirst_ = item;
    return true;
  }

  FlowIn& element_;
  VTextFlow* flow_;
  const bool vertical_;
  const WH scale_;
  const float step_;
  const XYWH rect_;

  float top_ = 0;
  float height_ = 0;
  float heightBefore_ = 0;
  std::vector<XYWH> spans_;
  size_t span_ = 0;
  float cursor_ = 0;
  float rowCursor_ = 0;
  bool grown_ = false;
  std::vector<Placed> row_;
  NamedDrawingObject* rowFirst_ = nullptr;
  int rows_ = 0;
};

FlowIn::FlowIn(unsigned long classId, const char* name, NamedObject* parent) : FlowElement(classId, name, parent) {}

void FlowIn::Initialize() {
  if (outline) capacity = AreaMeasure();
  FlowElement::Initialize();
}

float FlowIn::AreaMeasure() {
  line_step = 0.01f;
  outline_rect = outline ? outline->BoundRect(0) : XYWH{};
  const XYWH& r = outline_rect;
  const bool finite = std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
  if (!outline || !finite || !(r.w > 0.005f) || !(r.h > 0.005f)) return 0;
  const bool vertical = flow_style & kTextFlowVertical;
  // The step grows with the outline so that kMaxAreaLines steps cover it from side to side.
  line_step = std::max(0.01f, (vertical ? r.w : r.h) / kMaxAreaLines);
  const AreaLayout lines(*this, nullptr, WH{1, 1});
  // The measure is the summed length of the lines inside the outline, not a surface: at a step of
  // 0.01 a rectangle 2 wide and 1 high is met by about 99 lines and gives about 198.
  double measure = 0;
  for (int k = 1; k <= int(kMaxAreaLines); ++k) {
    const float at = lines.FirstAcross() + float(k) * line_step;
    if (!(at < lines.FarAcross())) break;
    const AreaLayout::Cut cut = lines.Intervals(at);
    if (cut.failed) break;
    for (const AreaLayout::Interval& i : cut.intervals) measure += i.to - i.from;
  }
  return float(measure);
}

bool FlowIn::LayoutElement(VTextFlow* flow, NamedDrawingObject*& first, float& distance) {
  // The old range goes first, since SetRow keeps an existing first item as the start of the run.
  DropPlacedRange();
  if (!outline) return false;
  const WH scale = OutlineBoundSize(nullptr);
  if (!(scale.w >= 0.01f) || !(scale.h >= 0.01f)) return false;
  start_distance = distance;
  capacity = AreaMeasure();
  if (!(capacity > 0.01f)) return false;
  // Set even if there are no items left, so that a later attribute change still makes the flow lay
  // out again.
  laid_out = true;
  if (!first) return false;
  AreaLayout layout(*this, flow, scale);
  return layout.Run(first, distance);
}

void FlowIn::ResetElement() {
  if (!laid_out) return;
  laid_out = false;
  for (NamedDrawingObject* item : PlacedItems()) item->draw_style |= kDrawStyleHidden;
}

bool FlowIn::GetThisClipRegion(bool margin, os::Region& out) { return PlacedItemsRegion(margin, out); }

float FlowIn::CheckHitState(float, float, unsigned long& code, NamedDrawingObject*& child, XY*, unsigned char) {
  return OutlineHitState(code, child);
}
