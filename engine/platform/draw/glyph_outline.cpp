#include "engine/platform/draw/glyph_outline.h"

#include <optional>

#include "engine/geometry/screen_metrics.h"
#include "engine/os/font.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/outline_curves.h"

namespace {

float FixedToFloat(int32_t v) { return float(double(v) / 65536.0); }

// Glyph coordinates (pixels, y up from the base line) into the cell's
// logical units.
struct CellMapping {
  float unit;
  float ascent;
  float height;
  bool yUp;
  XY operator()(const os::FixedPoint& p) const {
    const float x = FixedToFloat(p.x) * unit;
    const float y = FixedToFloat(p.y) * unit;
    return yUp ? XY{x, y + (height - ascent)} : XY{x, ascent - y};
  }
};

// Builds the curves of one contour inside its group. Each curve's stream
// begins with the point where the curve before it ended.
class ContourBuilder {
 public:
  ContourBuilder(OutlineGroup* group, XY start) : group_(group), start_(start), last_(start) {}

  void AddRecord(const os::OutlineCurve& record, const CellMapping& map) {
    if (record.points.empty()) return;
    // The group owns its curves.
    OutlineCurve* curve = nullptr;
    if (record.kind == os::OutlineCurve::Kind::QSpline)
      curve = new OutlineCurveBSpline(nullptr, group_);
    else
      curve = new OutlineCurveLine(nullptr, group_);
    curve->points.reserve(record.points.size() + 2);
    curve->points.push_back(last_);
    for (const os::FixedPoint& p : record.points) curve->points.push_back(map(p));
    last_ = curve->points.back();
    lastIsSpline_ = record.kind == os::OutlineCurve::Kind::QSpline;
    lastCurve_ = curve;
  }

  // Back to the start: a spline that ends elsewhere gets a closing line, a
  // line run takes the start point as its last point.
  void Close() {
    if (!lastCurve_ || last_ == start_) return;
    if (!lastIsSpline_) {
      lastCurve_->points.push_back(start_);
      return;
    }
    auto* line = new OutlineCurveLine(nullptr, group_);
    line->points = {last_, start_};
  }

 private:
  OutlineGroup* group_;
  XY start_;
  XY last_;
  OutlineCurve* lastCurve_ = nullptr;
  bool lastIsSpline_ = false;
};

}  // namespace

int GetTextoutline(unsigned character, FontNode* font, NamedObject* parent, unsigned char yUp, WH& cell) {
  os::Font* handle = FontNode::FontID(font);
  if (!handle || !parent) return 0;
  const std::optional<os::GlyphOutline> outline = handle->Outline(character);
  if (!outline || outline->contours.empty()) return 0;
  const float unit = GetScreenMetrics().pixelUnit[0];
  cell = WH{float(outline->advanceX) * unit, font->Height()};
  const CellMapping map{unit, font->Ascent(), font->Height(), yUp != 0};
  int groups = 0;
  for (const os::OutlineContour& contour : outline->contours) {
    auto* group = new OutlineGroup(nullptr, parent);
    group->flags |= kOutlineGroupFlags;
    ContourBuilder builder(group, map(contour.start));
    for (const os::OutlineCurve& record : contour.curves) builder.AddRecord(record, map);
    builder.Close();
    // The curves are complete only now that the contour is closed.
    for (TreeNode* node : ChildrenOf(group)) NamedObjectOf(node)->Initialize();
    ++groups;
  }
  return groups;
}
