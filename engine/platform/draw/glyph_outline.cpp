#include "engine/platform/draw/glyph_outline.h"

#include <optional>
#include <vector>

#include "engine/geometry/screen_metrics.h"
#include "engine/os/font.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_group.h"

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
    const bool spline = record.kind == os::OutlineCurve::Kind::QSpline;
    Flush();
    // The group owns its curves.
    if (spline) {
      auto* bspline = new OutlineCurveBSpline(nullptr, group_);
      bspline->splineKind = OutlineCurveBSpline::kQuadratic;
      curve_ = bspline;
    } else {
      curve_ = new OutlineCurveLine(nullptr, group_);
    }
    points_.reserve(record.points.size() + 2);
    points_.push_back(Spatial(last_));
    for (const os::FixedPoint& p : record.points) points_.push_back(Spatial(map(p)));
    last_ = XY{points_.back().x, points_.back().y};
    lastIsSpline_ = spline;
  }

  // Back to the start: a spline that ends elsewhere gets a closing line, a
  // line run takes the start point as its last point.
  void Close() {
    if (curve_ && !(last_ == start_)) {
      if (!lastIsSpline_) {
        points_.push_back(Spatial(start_));
      } else {
        Flush();
        curve_ = new OutlineCurveLine(nullptr, group_);
        points_ = {Spatial(last_), Spatial(start_)};
      }
    }
    Flush();
  }

 private:
  static XYZ Spatial(XY p) { return XYZ{p.x, p.y, 0.0f}; }

  // Hands the points gathered to the curve they belong to.
  void Flush() {
    if (curve_) curve_->SetControlPoints(points_);
    points_.clear();
  }

  OutlineGroup* group_;
  XY start_;
  XY last_;
  OutlineCurve* curve_ = nullptr;
  std::vector<XYZ> points_;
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
    group->style |= kGlyphContourStyle;
    ContourBuilder builder(group, map(contour.start));
    for (const os::OutlineCurve& record : contour.curves) builder.AddRecord(record, map);
    builder.Close();
    // The curves are complete only now that the contour is closed.
    for (TreeNode* node : ChildrenOf(group)) NamedObjectOf(node)->Initialize();
    ++groups;
  }
  return groups;
}
