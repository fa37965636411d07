/*
 * Builds regular polygons and stars from a closed ring of outer and inner vertices, and
 * rectangular meshes from a border with grid lines between its points. For a polygon the placement
 * enters once, at the ring of GetControlPoints; GetBasicPoints then smooths or subdivides that
 * ring and BuildInterPoints only adds the z coordinate. A mesh keeps just its border as points:
 * grid lines are index pairs into it, and ForEachGridLine lays one temporary line along each for
 * drawing. Both shapes check their size against limits before generating anything, and yield null
 * when it is exceeded.
 */
#include "engine/vector/primitives/outline_polygon.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/geometry/hit_settings.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/path_measure.h"
#include "engine/geometry/rectangle.h"
#include "engine/geometry/transform_2d.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/objects/dictionary.h"
#include "engine/vector/strokes/v_stroke.h"
#include "engine/vector/v_shape.h"

namespace {

// The most points a step may spread along a polygon side.
constexpr int kMostPolygonStep = 1 << 16;

}  // namespace

// ---- Polygon -------------------------------------------------------------------------------

OutlinePolygon::OutlinePolygon(const char* name, NamedObject* parent)
    : OutlinePolygon(ClassIdByName("Polygon"), name, parent) {}

OutlinePolygon::OutlinePolygon(unsigned long classId, const char* name, NamedObject* parent)
    : CentredPrimitive(classId, name, parent) {}

bool OutlinePolygon::AllowAttrChange(void* field, TaggedValue& value) {
  // A refused side count ends the test here; the base class is then not asked.
  return AllowSideCount(*this, field, value, {&edges}) && CentredPrimitive::AllowAttrChange(field, value);
}

void OutlinePolygon::WhenAttributeChanged(void* field) {
  if (Among(field, {&r1, &r2, &r1Angle, &r2Angle, &edges})) ParametersChanged();
  // Runs on a change of any field, so the base handler finds at least one edge.
  if (edges < 1) edges = 1;
  OutlinePrimitive::WhenAttributeChanged(field);
}

// Five edges give 1.2566. The lower bound of 1 keeps the division defined while edges is 0 or
// negative.
float OutlinePolygon::GetAngle() const { return float(6.2831852 / std::max(edges, 1)); }

int OutlinePolygon::GetNum() const {
  // An outer and an inner vertex for each edge and the first one repeated to close the ring: 5
  // edges make 11. The sum is done in 64 bits and capped, since doubling a large count would
  // overflow an int.
  return int(std::min<int64_t>(2 * int64_t(edges) + 1, std::numeric_limits<int>::max()));
}

const GeoStream* OutlinePolygon::GetControlPoints() {
  // A refused ring stays null and is tried again at the next call.
  if (!controlPoints_ && edges > 0 && limitLog_.SidesWithinLimit(*this, edges))
    controlPoints_ = PlacedStream(PolygonRing(edges, r1, r1Angle, r2, r2Angle));
  return controlPoints_.get();
}

OwnedGeoStream OutlinePolygon::GetBasicPoints() {
  const std::vector<XY> ring = XYOf(GetControlPoints());
  if (ring.empty()) return nullptr;
  const bool smooth = style & kOutlineSmooth;
  // Smoothing needs at least one point a side. The 10 is stored in the attribute itself, so later
  // readers of step see it too.
  if (smooth && step < 1) step = 10;
  const int spread = std::min(step, kMostPolygonStep);
  // The ring repeats its first vertex, so 11 vertices have 10 sides. Smoothed with step 10 they
  // need 10 · 10 + 1 = 101 points, straight with step 3 they need 10 · 4 + 1 = 41, and without a
  // step the 11 themselves. The products are formed in 64 bits so that the comparison with the
  // limit cannot be spoiled by overflow.
  const int64_t wanted = smooth       ? int64_t(spread) * int64_t(ring.size() - 1) + 1
                         : spread > 0 ? int64_t(ring.size() - 1) * (spread + 1) + 1
                                      : int64_t(ring.size());
  if (wanted > kMostShapePoints) {
    limitLog_.TooManyPoints(*this);
    return nullptr;
  }
  OwnedGeoStream points = StreamOfXY(smooth       ? ClosedCatmullRom(ring, spread)
                                     : spread > 0 ? SubdividedRing(ring, spread)
                                                  : ring);
  return reverse ? ReversePoints(std::move(points), 2) : std::move(points);
}

// The basic points come from the placed ring, so they are only lifted to z = 0 here; applying the
// matrix again would move the shape twice.
OwnedGeoStream OutlinePolygon::BuildInterPoints() {
  OwnedGeoStream basic = GetBasicPoints();
  const int n = PointCount(basic.get(), 2);
  if (n < 1) return nullptr;
  std::vector<XYZ> points(size_t(n), XYZ{0, 0, 0});
  for (int i = 0; i < n; ++i) points[size_t(i)] = XYZ{(*basic)[2 * i], (*basic)[2 * i + 1], 0};
  Combine(points);
  return PointStream(points);
}

void OutlinePolygon::Transform(const Matrix3& m) {
  // Both caches are filled under the old placement before m is applied to them. Filled later, from
  // the joined matrix, they would already contain m and receive it a second time.
  GetControlPoints();
  GetInterPoints();
  if (controlPoints_) ::Transform(m, controlPoints_.get());
  if (drawPoints_) ::Transform(m, drawPoints_.get());
  ClearSidePoints();
  Matrix3* joined = nullptr;
  // A copy is combined, because the old matrix belongs to matrix_ until the reset below replaces
  // it.
  if (const Matrix3* placement = GetMatrix()) joined = NewMatrix(placement);
  CombineMatrix(&m, joined);
  matrix_.reset(joined);
  matrixMade_ = true;
  // Writes the joined placement back into the attributes, so that they describe the moved shape.
  MatrixToPara(joined, center, scale, shear, angle);
  // A negative length means not measured yet.
  cachedLength = -1.0f;
}

bool OutlinePolygon::NodeHitStatus(float x, float y, float tolerance, int& node, float& /*length*/, XY& /*hit*/,
                                   XY& /*direction*/, unsigned long& status, const Matrix4* /*matrix*/) {
  const GeoStream* ring = GetControlPoints();
  // Leaves out the closing repeat: with 5 edges nodes 0 to 9 are tested, and a hit on the first
  // vertex reports 0, not 10.
  const int vertices = std::min(PointCount(ring, 2), GetNum() - 1);
  for (int i = 0; i < vertices; ++i) {
    if (std::hypot((*ring)[2 * i] - x, (*ring)[2 * i + 1] - y) <= tolerance) {
      node = i;
      status = kNodeHitStatus;
      return true;
    }
  }
  return false;
}

float OutlinePolygon::BasicCurveLength() {
  if (style & kMeasuredLengthBits) return CurveLength();
  if (edges < 1) edges = 1;
  // The perimeter through the outer vertices alone; r2 does not enter. For 5 edges and r1 = 0.5 it
  // is 5 · sin 36°, about 2.94.
  return 2 * float(edges) * r1 * std::sin(GetAngle() / 2);
}

Outline* OutlinePolygon::ToBezier(NamedObject* parent, bool separate) {
  if (style & kOutlineSmooth) return StrokeToBezier(*this, parent, separate);
  Outline* made = PolylineToBezier(parent, GetInterPoints(), Dimension(), false);
  if (made) made->style |= kOutlineClosePath;
  return made;
}

void OutlinePolygon::HFlip(float axis) {
  const double alpha = GetAngle();
  if (r1Angle != r2Angle) {
    // An outer vertex at t moves to a half turn minus t. Its inner neighbour lands on the other
    // side of it, so r2Angle takes the next inner vertex instead: with 5 edges (spacing 1.257) and
    // a gap of 0.4, the new gap is 0.857.
    const double turned = kHalfTurn - r1Angle;
    r2Angle = turned + (alpha - (r2Angle - r1Angle));
    r1Angle = turned;
  } else {
    std::swap(r1, r2);
    r1Angle = r2Angle = kHalfTurn - r2Angle;
  }
  CentredPrimitive::HFlip(axis);
}

void OutlinePolygon::VFlip(float axis) {
  const double alpha = GetAngle();
  if (r1Angle != r2Angle) {
    // The same turn about the other axis: with 5 edges, angles 0.2 and 0.6 become −0.2 and 0.657.
    const double turned = -r1Angle;
    r2Angle = turned + (alpha - (r2Angle - r1Angle));
    r1Angle = turned;
  } else {
    std::swap(r1, r2);
    r1Angle = r2Angle = -r2Angle;
  }
  CentredPrimitive::VFlip(axis);
}

void OutlinePolygon::SetValue(XY centre, int edgeCount, float outer, double outerAngle, float inner,
                              double innerAngle) {
  center = centre;
  // Clamped before the lines below, which divide by the count through GetAngle and directly.
  edges = std::clamp(edgeCount, 1, kMostPrimitiveSides);
  r1 = outer;
  r1Angle = outerAngle;
  // The middle of a side lies at the outer radius times the cosine of half the spacing: 0.5 · cos
  // 36° = 0.4045 for 5 edges. With the unset angle, half the spacing or 0.628, this gives the
  // plain pentagon of the default values.
  r2 = inner < 0 ? outer * std::cos(GetAngle() / 2) : inner;
  r2Angle = innerAngle == double(kUnsetAxis) ? kHalfTurn / edges + outerAngle : innerAngle;
  ClearPoints();
}

// ---- Mesh ----------------------------------------------------------------------------------

OutlineMesh::OutlineMesh(const char* name, NamedObject* parent) : OutlineMesh(ClassIdByName("Mesh"), name, parent) {}

OutlineMesh::OutlineMesh(unsigned long classId, const char* name, NamedObject* parent)
    : OutlinePrimitive(classId, name, parent) {}

bool OutlineMesh::AllowAttrChange(void* field, TaggedValue& value) {
  return AllowSideCount(*this, field, value, {&aNum, &bNum}) && OutlinePrimitive::AllowAttrChange(field, value);
}

// The counts are public fields that can be written without an attribute change, so the methods
// that compute from them raise them again.
void OutlineMesh::RaiseCellCounts() {
  aNum = std::max(aNum, 1);
  bNum = std::max(bNum, 1);
}

void OutlineMesh::WhenAttributeChanged(void* field) {
  if (Among(field, {&a, &b, &aNum, &bNum})) {
    RaiseCellCounts();
    ParametersChanged();
  }
  OutlinePrimitive::WhenAttributeChanged(field);
}

int OutlineMesh::GetNum() {
  RaiseCellCounts();
  // Two sides of aNum cells and two of bNum: 9 and 9 give 36 border points.
  return int(std::min<int64_t>(2 * (int64_t(aNum) + bNum), std::numeric_limits<int>::max()));
}

OwnedGeoStream OutlineMesh::GetBasicPoints() {
  RaiseCellCounts();
  if (!limitLog_.SidesWithinLimit(*this, std::max(aNum, bNum))) return nullptr;
  OwnedGeoStream points = StreamOfXY(MeshBorder(a, b, aNum, bNum));
  return reverse ? ReversePoints(std::move(points), 2) : std::move(points);
}

std::vector<std::pair<int, int>> OutlineMesh::GetGridLines() const { return MeshGridLines(aNum, bNum); }

bool OutlineMesh::GridLineEnds(const std::pair<int, int>& line, XYZ (&ends)[2]) {
  const GeoStream* points = GetInterPoints();
  const int d = Dimension();
  const int n = PointCount(points, d);
  // The border may be missing or shorter than the counts suggest, for instance when the side limit
  // refused it. Callers skip such a line, and the ends stay unset.
  if (line.first < 0 || line.second < 0 || line.first >= n || line.second >= n) return false;
  ends[0] = PathPoint(points, d, line.first);
  ends[1] = PathPoint(points, d, line.second);
  return true;
}

void OutlineMesh::HitTest(float x, float y, unsigned long& status, unsigned long mode) {
  const GeoStream* border = GetInterPoints();
  // Without a border, status keeps the caller's value; otherwise it is written even when nothing
  // is hit.
  if (!border) return;
  const float tolerance = GetHitSettings().hitTolerance;
  uint32_t hit = 0;
  int index = 0;
  CommonHitTest(border, x, y, hit, uint32_t(mode), tolerance, index);
  for (const auto& line : GetGridLines()) {
    // The first hit ends the search, so the border takes precedence over the grid lines.
    if (hit) break;
    XYZ ends[2];
    if (!GridLineEnds(line, ends)) continue;
    const XY flat[] = {{ends[0].x, ends[0].y}, {ends[1].x, ends[1].y}};
    CommonHitTest(StreamOfXY(flat).get(), x, y, hit, uint32_t(mode), tolerance, index);
  }
  status = hit;
}

template <class Draw>
void OutlineMesh::ForEachGridLine(Draw draw) {
  // One child line of the mesh serves all grid lines in turn, with new control points each time,
  // and is freed at the end. The callback must therefore not keep the reference it gets.
  auto* line = new OutlineCurveLine(nullptr, this);
  line->flags |= kObjInternal;
  line->Initialize();
  for (const auto& grid : GetGridLines()) {
    XYZ ends[2];
    if (!GridLineEnds(grid, ends)) continue;
    line->SetControlPoints(ends);
    draw(*line);
  }
  line->RemoveForDelete();
  TreeNode::Free(line);
}

void OutlineMesh::DrawSelf(float x, float y, const StrokeAndFillStyle* style, WH scale, unsigned long flags,
                           float start, float end) {
  if ((this->style & kOutlineHidden) || !GetDrawPoints()) return;
  DrawOutline(x, y, GetDrawPoints(), Dimension(), style, scale, flags, start, end);
  // The grid lines are drawn as lines of their own, never filled.
  StrokeAndFillStyle unfilled;
  // Works on a copy, as the caller's style is const; a null style is passed on as null. Start and
  // end go unchanged to each grid line, so the range applies to every line by itself.
  if (style) unfilled = *style;
  unfilled.fillColor.alpha = 0;
  ForEachGridLine(
      [&](OutlineCurveLine& line) { line.DrawSelf(x, y, style ? &unfilled : nullptr, scale, flags, start, end); });
}

void OutlineMesh::DrawOutlineInAlpha(float x, float y, const StrokeAndFillStyle& style, WH scale, float start,
                                     float end) {
  Outline::DrawOutlineInAlpha(x, y, style, scale, start, end);
  StrokeAndFillStyle unfilled = style;
  unfilled.fillColor.alpha = 0;
  // A vector shape's pen is as thick as the shape asks, measured against
  // its graph; elsewhere the style's pen.
  VShape* shape = nullptr;
  // Climbs to the nearest vector shape and stops there.
  for (NamedObject* above = ParentObject(); above && !shape; above = above->ParentObject())
    shape = dynamic_cast<VShape*>(above);
  ForEachGridLine([&](OutlineCurveLine& line) {
    const WH graph = shape ? shape->OutlineBoundSize(nullptr) : WH{0, 0};
    // The sum is the divisor below, so an empty graph takes the other branch.
    if (shape && graph.w + graph.h > 0) {
      PenShape pen;
      // Half the thickness over the mean of width and height: thickness 4 on a graph of 100 by 100
      // gives 4 / 200 = 0.02.
      pen.halfWidth = shape->PenThickness() / (graph.w + graph.h);
      line.MakeUniformOutlines(pen, true);
    } else {
      line.EnsureSidePoints(style.penWidth, scale.w, &style);
    }
    line.DrawOutlineInAlpha(x, y, unfilled, scale, start, end);
  });
}

void OutlineMesh::DrawStroke(VStroke* stroke, XY& position, WH& scale, float start, float end) {
  if (!stroke) return;
  stroke->DrawSelf(this, position, scale, start, end);
  // The result is cleared after each path, before the same stroke object runs along the next one.
  stroke->ClearResult();
  ForEachGridLine([&](OutlineCurveLine& line) {
    stroke->DrawSelf(&line, position, scale, start, end);
    stroke->ClearResult();
  });
}
