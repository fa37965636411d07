/*
 * Converts outlines to Bezier curves, Lines, copies, blends of two shapes and modified copies, and
 * turns sampled strokes into curves. Conversion to Beziers takes one of two main paths: quadratic
 * splines, and contours that mix them with Lines, are rewritten as exact cubics, while other
 * strokes are sampled with GetInterPoints and fitted by ConvertToBezier. Groups are walked
 * recursively and rebuilt as new groups with the same style. Results are created under the given
 * parent, and null means that nothing came out.
 */
#include "engine/vector/outline_conversion.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/list.h"
#include "engine/core/memory.h"
#include "engine/geometry/cubic_curve.h"
#include "engine/geometry/curve_fitting.h"
#include "engine/geometry/hit_test.h"
#include "engine/geometry/path_measure.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/modifier.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_glyph.h"
#include "engine/platform/outline_group.h"

namespace {

constexpr float kCornerAngle = 2.0943952f;  // 120 degrees: sharper turns split a stroke
constexpr float kSectionTurn = 1.5707963f;  // a section turns at most a right angle
constexpr float kCollinearAngle = 0.001f;
// Marks a section that has no first vector yet; the value lies far outside the range of an angle
// in radians.
constexpr float kUnsetAngle = -10000.0f;
constexpr float kNoPoints = 100000.0f;

XY At(const GeoStream* s, int i) { return XY{(*s)[2 * i], (*s)[2 * i + 1]}; }
XY Minus(XY a, XY b) { return XY{a.x - b.x, a.y - b.y}; }

// The 2D points of a stream, none past the most a curve may hold.
std::vector<XY> PointsOf(const GeoStream* s) {
  // Over the limit the result is empty, not cut to the first kMaxCurveSamples points.
  // CreateOutline and CreateOutlines stop at an empty list.
  const int n = PointCount(s, 2);
  if (n > kMaxCurveSamples) return {};
  std::vector<XY> points;
  points.reserve(size_t(n));
  for (int i = 0; i < n; ++i) points.push_back(At(s, i));
  return points;
}

OwnedGeoStream StreamOf(std::span<const XY> points) {
  OwnedGeoStream s(NewGeoStream(int(points.size()) * 2));
  if (!s) return nullptr;
  for (size_t i = 0; i < points.size(); ++i) {
    (*s)[int(2 * i)] = points[i].x;
    (*s)[int(2 * i + 1)] = points[i].y;
  }
  return s;
}

std::vector<XYZ> XYZOf(const GeoStream* s, int dimension) {
  std::vector<XYZ> points(size_t(PointCount(s, dimension)));
  for (size_t i = 0; i < points.size(); ++i) points[i] = PathPoint(s, dimension, int(i));
  return points;
}

// The style bits go on before the points, so SetControlPoints and Initialize already see a 3D
// curve as 3D. With a null parent the caller has to free the curve, as MakeCopyInCurve does.
template <typename Curve>
Curve* NewCurve(NamedObject* parent, std::span<const XYZ> points, uint32_t styleBits) {
  auto* curve = new Curve(nullptr, parent);
  curve->style |= styleBits;
  curve->SetControlPoints(points);
  curve->Initialize();
  return curve;
}

OutlineCurveLine* NewLine(NamedObject* parent, std::span<const XY> points) {
  std::vector<XYZ> controls;
  controls.reserve(points.size());
  for (XY p : points) controls.push_back(XYZ{p.x, p.y, 0});
  return NewCurve<OutlineCurveLine>(parent, controls, 0);
}

void Discard(NamedObject* object) {
  if (!object) return;
  object->RemoveForDelete();
  TreeNode::Free(object);
}

// Fitted Bezier pieces of 2D points (four control points each), freed with
// the list.
struct Pieces {
  // The list owns the fitted streams, so copying is deleted: two copies would free the same ones.
  List<GeoStream*> list;
  Pieces(const GeoStream* points, float error) { ConvertToBezier(points, error, list); }
  ~Pieces() { list.DeepClearance(); }
  Pieces(const Pieces&) = delete;
  Pieces& operator=(const Pieces&) = delete;
  std::vector<std::vector<XY>> Controls() {
    std::vector<std::vector<XY>> all;
    for (GeoStream* s = list.First(); s; s = list.Next()) all.push_back(PointsOf(s));
    return all;
  }
};

// The joint between two pieces is smooth when it lies on the line from the
// last handle before it to the first handle after it, clear of both.
bool SmoothJoint(const std::vector<XY>& before, const std::vector<XY>& after) {
  // The handles are before[2] and after[1] and the joint is after[0], so `before` has to be a full
  // cubic. With handles (2, 0) and (4, 0) a joint at (3, 0) is smooth and one at (3, 1) is not.
  if (before.size() < 4 || after.size() < 2) return false;
  uint32_t result = 0;
  PointHitLine(before[2], after[1], after[0], 0.01f, result);
  return result == 3;
}

// One Bezier child a piece, the smooth joints marked; the curves made.
std::vector<OutlineCurveBezier*> AddBezierPieces(NamedObject* parent, const std::vector<std::vector<XY>>& pieces) {
  std::vector<OutlineCurveBezier*> made;
  for (size_t k = 0; k < pieces.size(); ++k) {
    std::vector<XYZ> controls;
    for (XY p : pieces[k]) controls.push_back(XYZ{p.x, p.y, 0});
    auto* curve = NewCurve<OutlineCurveBezier>(parent, controls, 0);
    if (k > 0 && SmoothJoint(pieces[k - 1], pieces[k])) {
      made.back()->style |= kOutlineEndSmooth;
      curve->style |= kOutlineStartSmooth;
    }
    made.push_back(curve);
  }
  return made;
}

// The pieces joined into one chain, each later one without its first point.
std::vector<XYZ> JoinedPieces(const std::vector<std::vector<XY>>& pieces) {
  // Neighbouring pieces share a point, and keeping it once gives the 1 + 3k points a Bezier chain
  // needs: two pieces of four points make 7, not 8.
  std::vector<XYZ> chain;
  for (size_t k = 0; k < pieces.size(); ++k)
    for (size_t i = k == 0 ? 0 : 1; i < pieces[k].size(); ++i) chain.push_back(XYZ{pieces[k][i].x, pieces[k][i].y, 0});
  return chain;
}

// The indices where a stroke turns by 120 degrees or more, ending with the
// last point.
std::vector<int> CornerBreaks(const std::vector<XY>& p) {
  // The angle is taken between the vectors that reach p[k] from its two neighbours, so a straight
  // run gives 180 degrees and small values are sharp corners. For (0, 0), (1, 0), (1, 1) the
  // vectors are (1, 0) and (0, -1), which gives 90 degrees and a break at index 1. The list must
  // not be empty, as the last index is appended without a test; a single point gives the break 0.
  std::vector<int> breaks;
  const int n = int(p.size());
  for (int k = 1; k + 1 < n; ++k)
    if (std::fabs(VectorAngle(Minus(p[k], p[k - 1]), Minus(p[k], p[k + 1]))) <= kCornerAngle) breaks.push_back(k);
  breaks.push_back(n - 1);
  return breaks;
}

// The same, also breaking where a section has turned by more than a right
// angle since its first vector.
std::vector<int> SectionBreaks(const std::vector<XY>& p) {
  // The first inner point of a section records its incoming vector. At later points r - a comes to
  // the turn from that vector to the current incoming one. With steady turns of 40 degrees it is
  // 0, 40, 80 and then 120 at the fourth inner point, which exceeds a right angle and breaks
  // there; the size of a is 140 throughout, so the corner test does not fire.
  std::vector<int> breaks;
  const int n = int(p.size());
  float reference = kUnsetAngle;
  XY first{};
  for (int k = 1; k + 1 < n; ++k) {
    const XY in = Minus(p[k], p[k - 1]);
    const XY out = Minus(p[k], p[k + 1]);
    const float a = VectorAngle(in, out);
    float r = a;
    if (reference == kUnsetAngle) {
      reference = a;
      first = in;
    } else {
      r = VectorAngle(first, out);
    }
    if (std::fabs(a) <= kCornerAngle || std::fabs(r - a) > kSectionTurn) {
      breaks.push_back(k);
      reference = kUnsetAngle;
    }
  }
  breaks.push_back(n - 1);
  return breaks;
}

// The points kept of a free-hand stroke: each at least 4 × tolerance from
// the one before in x or y, collinear runs reduced to their ends.
std::vector<XY> ThinnedPoints(const std::vector<XY>& p, float tolerance) {
  std::vector<XY> kept;
  if (p.empty()) return kept;
  kept.push_back(p[0]);
  float lastDirection = 0;
  const float gap = 4 * tolerance;
  for (size_t i = 1; i < p.size(); ++i) {
    const bool last = i + 1 == p.size();
    const XY d = Minus(p[i], kept.back());
    // A point is dropped when it is near in both x and y: at tolerance 1 the gap is 4, so an
    // offset of (3, 3) goes and (5, 0) passes. The last point skips this test and the next one, so
    // the stroke's end is kept exactly.
    if (!last && std::fabs(d.x) < gap && std::fabs(d.y) < gap) continue;
    const float direction = std::atan2(d.y, d.x);
    // With one point kept there is no direction to compare, and moving that point would lose the
    // stroke's start. While a run is extended, lastDirection stays that of its first chord, so
    // small bends cannot add up unnoticed.
    if (!last && kept.size() >= 2 && std::fabs(direction - lastDirection) < kCollinearAngle) {
      kept.back() = p[i];
      continue;
    }
    kept.push_back(p[i]);
    lastDirection = direction;
  }
  return kept;
}

// The section's points with a practically straight run cut to its ends.
std::vector<XY> Simplified(std::span<const XY> section, float tolerance, OwnedGeoStream& stream) {
  // `stream` receives the reduced stream and the return value holds its points. Callers count the
  // points to tell a straight run (fewer than 3) from a curve, and fit Beziers to the stream.
  GeoStream* s = StreamOf(section).release();
  ConvertToLine(s, tolerance);
  stream.reset(s);
  return PointsOf(s);
}

// ---- Exact cubic forms ----------------------------------------------------------------------

XYZ Toward(const XYZ& from, const XYZ& to, float t) {
  return XYZ{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y), from.z + t * (to.z - from.z)};
}

// Appends the cubic of a straight run to a chain that ends at `from`.
void AppendLineCubic(std::vector<XYZ>& chain, const XYZ& from, const XYZ& to) {
  // Handles at the thirds make the cubic run evenly along the line: (0, 0) to (3, 0) adds (1, 0),
  // (2, 0), (3, 0).
  chain.push_back(Toward(from, to, 1.0f / 3));
  chain.push_back(Toward(from, to, 2.0f / 3));
  chain.push_back(to);
}

// Appends the sections of a glyph's quadratic spline raised to cubics: the
// conic (a, c, b) is the cubic (a, a + 2/3 (c - a), b + 2/3 (c - b), b).
void AppendQuadraticCubics(std::vector<XYZ>& chain, const std::vector<XYZ>& controls) {
  // Needs at least three controls, the first already in the chain. Between two neighbouring
  // handles the curve passes through their midpoint, which is not stored. Controls (0, 0), (3, 0),
  // (3, 6), (0, 6) give two sections meeting at (3, 3): first (2, 0), (3, 1), (3, 3), then (3, 5),
  // (2, 6), (0, 6).
  const size_t n = controls.size();
  XYZ from = controls[0];
  for (size_t i = 1; i + 1 < n; ++i) {
    const XYZ& c = controls[i];
    const XYZ to = i + 2 < n ? Toward(c, controls[i + 1], 0.5f) : controls[n - 1];
    chain.push_back(Toward(from, c, 2.0f / 3));
    chain.push_back(Toward(to, c, 2.0f / 3));
    chain.push_back(to);
    from = to;
  }
}

bool IsQuadraticSpline(Outline& outline) {
  auto* spline = dynamic_cast<OutlineCurveBSpline*>(&outline);
  return spline && spline->splineKind == OutlineCurveBSpline::kQuadratic && !spline->Is3D();
}

// Appends the exact cubic form of a Line or a quadratic spline; false for
// other outlines.
bool AppendExactCubics(std::vector<XYZ>& chain, Outline& outline) {
  // The tests come before the first append, so a refused outline leaves the chain as it was.
  auto* curve = dynamic_cast<OutlineCurve*>(&outline);
  if (!curve || curve->Is3D()) return false;
  const bool quadratic = IsQuadraticSpline(*curve);
  if (!quadratic && curve->CurveType() != kOutlineKindLine) return false;
  const std::vector<XYZ> controls = curve->ControlPoints();
  if (controls.empty()) return false;
  // Only the member that opens the chain adds its start. A later one is taken to begin where the
  // chain ends, and its own first point just helps to place the handles.
  if (chain.empty()) chain.push_back(controls[0]);
  if (quadratic && controls.size() > 2) {
    AppendQuadraticCubics(chain, controls);
  } else {
    for (size_t i = 1; i < controls.size(); ++i) AppendLineCubic(chain, controls[i - 1], controls[i]);
  }
  return true;
}

// The cubic sections of a quadratic spline or of a single-stroke group of
// Lines and quadratic splines with at least one spline (a glyph's
// contour), closed as the group closes; empty for anything else, which is
// fitted instead.
std::vector<XYZ> ExactCubics(Outline& outline) {
  std::vector<XYZ> chain;
  if (IsQuadraticSpline(outline)) {
    AppendExactCubics(chain, outline);
    return chain;
  }
  auto* group = dynamic_cast<OutlineGroup*>(&outline);
  if (!group || !group->IsSingleStroke()) return {};
  const std::vector<Outline*> members = OutlineChildren(group);
  // A group of Lines alone also comes back empty and takes the fitting path.
  if (std::none_of(members.begin(), members.end(), [](Outline* m) { return IsQuadraticSpline(*m); })) return {};
  // One member without an exact form discards the whole chain, so a stroke is never half exact and
  // half fitted.
  for (Outline* member : members)
    if (!AppendExactCubics(chain, *member)) return {};
  // The straight closing section is added only when the ends differ, so a contour that already
  // returns to its start gets no section of zero length.
  if ((group->style & kOutlineClosePath) && chain.size() > 1 &&
      (chain.front().x != chain.back().x || chain.front().y != chain.back().y))
    AppendLineCubic(chain, chain.back(), chain.front());
  return chain;
}

// The points moved by a glyph's placement.
void PlaceByGlyph(OutlineGlyph& glyph, std::vector<XYZ>& points) {
  if (const Matrix3* m = glyph.GetMatrix())
    for (XYZ& p : points) ::Transform(*m, p);
}

// A glyph's contours as Bezier curves in a group with the glyph's style.
Outline* GlyphToBezier(OutlineGlyph& glyph, NamedObject* parent, bool asGroup) {
  // The call is made for its effect on the glyph, ahead of reading its contours; the samples it
  // returns are not used.
  glyph.GetInterPoints();
  const std::vector<Outline*> contours = OutlineChildren(&glyph);
  if (contours.empty()) return nullptr;
  auto* group = new OutlineGroup(nullptr, parent);
  for (Outline* contour : contours) {
    std::vector<XYZ> chain = ExactCubics(*contour);
    if (chain.empty()) {
      ToBezier(*contour, group, asGroup);
      continue;
    }
    PlaceByGlyph(glyph, chain);
    auto* curve = NewCurve<OutlineCurveBezier>(group, chain, 0);
    // Just these two bits pass from the contour to its curve; the glyph's style goes on the group.
    curve->style |= contour->style & (kOutlineSingleStroke | kOutlineClosePath);
  }
  group->style = glyph.style;
  group->Initialize();
  return group;
}

// One Bezier through a glyph's contours in order, each joined at the end
// of the one before.
OutlineCurve* GlyphInCurve(OutlineGlyph& glyph, NamedObject* parent) {
  glyph.GetInterPoints();
  std::vector<XYZ> chain;
  for (Outline* contour : OutlineChildren(&glyph)) {
    const std::vector<XYZ> own = ExactCubics(*contour);
    // Contours without an exact form are left out here, not fitted as in GlyphToBezier. A later
    // contour loses its first point to keep the count at 1 + 3k, so its first section starts from
    // the end of the contour before.
    if (own.empty()) continue;
    chain.insert(chain.end(), own.begin() + (chain.empty() ? 0 : 1), own.end());
  }
  if (chain.empty()) return nullptr;
  PlaceByGlyph(glyph, chain);
  return NewCurve<OutlineCurveBezier>(parent, chain, 0);
}

Outline* CurveToBezier(OutlineCurve& curve, NamedObject* parent);

}  // namespace

// The exact form is tried only when one curve is wanted; a request for a group goes through
// fitting, where each piece becomes a child of its own. On the fitting path an outline without
// samples, or one that is not 2D, gives null.
Outline* StrokeToBezier(Outline& outline, NamedObject* parent, bool asGroup) {
  if (!asGroup)
    if (const std::vector<XYZ> exact = ExactCubics(outline); !exact.empty())
      return NewCurve<OutlineCurveBezier>(parent, exact, 0);
  const GeoStream* points = outline.GetInterPoints();
  if (!points || outline.Dimension() != 2) return nullptr;
  const XYWH box = outline.BoundRect(0);
  // The tolerance follows the shorter side of the bounds: a 200 by 100 box gives 0.001. The floor
  // keeps it above zero for a flat box.
  const float tolerance = std::max(0.00001f * std::min(box.w, box.h), 0.000001f);
  // The samples belong to the outline, so the fitting gets a copy.
  OwnedGeoStream copy(NewGeoStream(points));
  Pieces fitted(copy.get(), tolerance);
  const std::vector<std::vector<XY>> pieces = fitted.Controls();
  if (pieces.empty()) return nullptr;
  if (!asGroup) return NewCurve<OutlineCurveBezier>(parent, JoinedPieces(pieces), 0);
  // When the parent is a group the pieces go straight into it and the parent itself is returned,
  // so the result is not always a new object.
  auto* group = dynamic_cast<OutlineGroup*>(parent);
  if (!group) {
    group = new OutlineGroup(nullptr, parent);
    group->style |= kOutlineSingleStroke;
  }
  AddBezierPieces(group, pieces);
  group->Initialize();
  return group;
}

namespace {

Outline* GroupToBezier(OutlineGroup& group, NamedObject* parent, bool asGroup) {
  if (group.IsSingleStroke() && !asGroup) return StrokeToBezier(group, parent, false);
  const std::vector<Outline*> children = OutlineChildren(&group);
  if (children.empty()) return nullptr;
  auto* made = new OutlineGroup(nullptr, parent);
  bool any = false;
  // The |= does not short-circuit, so the remaining children are still converted after the first
  // success.
  for (Outline* child : children) any |= ToBezier(*child, made, asGroup) != nullptr;
  if (!any) {
    Discard(made);
    return nullptr;
  }
  made->style = group.style;
  made->Initialize();
  return made;
}

Outline* CurveToBezier(OutlineCurve& curve, NamedObject* parent) {
  // The Bezier is wrapped in a SingleStroke group whatever ToBezier was asked for. StrokeToBezier
  // gets asGroup false here, since true would put the separate pieces into this group.
  auto* group = new OutlineGroup(nullptr, parent);
  group->style |= kOutlineSingleStroke;
  group->Initialize();
  if (!StrokeToBezier(curve, group, false)) {
    Discard(group);
    return nullptr;
  }
  return group;
}

Outline* StrokeCopy(Outline& outline, NamedObject* parent) {
  // The copy is a Line through the drawn points, so the kind of curve and its controls are not
  // kept; of the style just the 3D bit carries over.
  const GeoStream* points = outline.GetDrawPoints();
  if (!points) return nullptr;
  const int d = outline.Dimension();
  return NewCurve<OutlineCurveLine>(parent, XYZOf(points, d), outline.style & kOutline3D);
}

OutlineGroup* NewGroupLike(const Outline& model, NamedObject* parent) {
  auto* group = new OutlineGroup(nullptr, parent);
  group->style = model.style;
  group->Initialize();
  return group;
}

Outline* StrokeInBetween(Outline& a, Outline& b, float t, NamedObject* parent) {
  auto* from = const_cast<GeoStream*>(a.GetInterPoints());
  auto* to = const_cast<GeoStream*>(b.GetInterPoints());
  if (!from || !to) return nullptr;
  // MakeInBetweenGeoStream sets the dimension of the blend here, which decides how the stream is
  // read and whether the Line is marked 3D.
  int dimension = 2;
  OwnedGeoStream mixed(MakeInBetweenGeoStream(from, to, t, a.Dimension(), b.Dimension(), dimension));
  if (!mixed) return nullptr;
  return NewCurve<OutlineCurveLine>(parent, XYZOf(mixed.get(), dimension), dimension == 3 ? uint32_t(kOutline3D) : 0u);
}

// Whether both handles of a Bezier section lie on its chord, clear of its
// ends.
bool StraightSection(const XYZ& from, const XYZ& a, const XYZ& b, const XYZ& to) {
  // Compares x and y alone. On the chord (0, 0) to (3, 0), handles (1, 0) and (2, 0) make a
  // straight section; a handle at (1, 1) does not.
  uint32_t first = 0, second = 0;
  PointHitLine(XY{from.x, from.y}, XY{to.x, to.y}, XY{a.x, a.y}, 0.01f, first);
  PointHitLine(XY{from.x, from.y}, XY{to.x, to.y}, XY{b.x, b.y}, 0.01f, second);
  return first == 3 && second == 3;
}

// Control points a section of the kind advances by, and its sections.
int SectionStride(OutlineCurve& curve) { return curve.CurveType() == kOutlineKindBezier ? 3 : 1; }
// Seven points are two sections of a Bezier or six of a Line. Leftover points that do not fill a
// Bezier section are not counted.
int SectionCount(OutlineCurve& curve) {
  const int n = curve.PointNumber();
  return n < 2 ? 0 : (n - 1) / SectionStride(curve);
}

constexpr int kSectionSamples = 16;  // chords measuring a curved section

float SectionLength(OutlineCurve& curve, int section) {
  // A section of a Line is one chord; other kinds are summed over 16 chords, which on a bend comes
  // out slightly short of the true arc. rec.section takes the index of the section's first control
  // point, not the section number. A local rec leaves the running state of Interpolate untouched.
  const int first = section * SectionStride(curve);
  if (curve.CurveType() == kOutlineKindLine) return curve.PointDistance(first);
  InterplateStruct rec(kSectionSamples);
  rec.section = first;
  rec.steps = kSectionSamples + 1;
  curve.InitializeMatrix(rec);
  float length = 0;
  XYZ before = CubicPoint(rec.matrix, 0);
  for (int i = 1; i <= kSectionSamples; ++i) {
    const XYZ at = CubicPoint(rec.matrix, float(i) / kSectionSamples);
    length += std::sqrt((at.x - before.x) * (at.x - before.x) + (at.y - before.y) * (at.y - before.y) +
                        (at.z - before.z) * (at.z - before.z));
    before = at;
  }
  return length;
}

// The steps of a share of the length: a fraction above one half rounds up.
int StepsOf(float share, float total, int samples) {
  // A share of 30 in 100 with 16 samples is 4.8 and gives 5 steps; 25 in 100 with 10 samples is
  // exactly 2.5 and gives 2.
  if (total <= 0) return 0;
  const float exact = share / total * float(samples);
  const float whole = std::floor(exact);
  return int(exact - whole > 0.5f ? whole + 1 : whole);
}

}  // namespace

Outline* ToLine(OutlineCurve& curve, NamedObject* parent) {
  const std::vector<XYZ> controls = curve.ControlPoints();
  if (controls.empty()) return nullptr;
  if (curve.CurveType() != kOutlineKindBezier || curve.Is3D() || controls.size() < 4)
    return NewCurve<OutlineCurveLine>(parent, controls, curve.style & kOutline3D);
  std::vector<XYZ> polygon{controls[0]};
  for (size_t i = 0; i + 3 < controls.size(); i += 3) {
    // A curved section adds its two handles as corners, so the result follows the control polygon
    // and is not a flattened curve; a straight section adds just its end. Four controls give 2
    // points when straight and 4 when curved.
    if (!StraightSection(controls[i], controls[i + 1], controls[i + 2], controls[i + 3])) {
      polygon.push_back(controls[i + 1]);
      polygon.push_back(controls[i + 2]);
    }
    polygon.push_back(controls[i + 3]);
  }
  return NewCurve<OutlineCurveLine>(parent, polygon, kOutlineSingleStroke);
}

OutlineCurve* MakeCopyInCurve(Outline& outline, NamedObject* parent) {
  if (auto* curve = dynamic_cast<OutlineCurve*>(&outline)) return curve->MakeCopyInCurve(parent);
  if (auto* glyph = dynamic_cast<OutlineGlyph*>(&outline)) return GlyphInCurve(*glyph, parent);
  if (outline.IsSingleStroke()) return dynamic_cast<OutlineCurve*>(ToBezier(outline, parent, false));
  std::vector<XYZ> chain;
  for (Outline* child : OutlineChildren(&outline)) {
    // These intermediate forms have no parent and are freed below once their points are copied
    // into the chain.
    auto* form = child->IsSingleStroke() ? dynamic_cast<OutlineCurve*>(StrokeToBezier(*child, nullptr, false))
                                         : MakeCopyInCurve(*child, nullptr);
    if (!form) continue;
    const std::vector<XYZ> points = form->ControlPoints();
    chain.insert(chain.end(), points.begin() + (chain.empty() ? 0 : 1), points.end());
    TreeNode::Free(form);
  }
  if (chain.empty()) return nullptr;
  return NewCurve<OutlineCurveBezier>(parent, chain, 0);
}

bool Interpolate(OutlineCurve& curve, XYZ& point, XYZ& direction, InterplateStruct& state) {
  // Yields one sample a call. The caller passes the same state each time with sampleTotal
  // unchanged; a negative section starts the walk and also marks its end, so a call after the end
  // starts over. state.section is the index of a control point, hence the conversions by stride.
  const int sections = SectionCount(curve);
  const int stride = SectionStride(curve);
  float total = 0;
  for (int k = 0; k < sections; ++k) total += SectionLength(curve, k);
  if (state.section < 0) {
    if (sections == 0 || total <= 0) return false;
    state.section = 0;
    state.stepIndex = 0;
    state.steps = StepsOf(SectionLength(curve, 0), total, state.sampleTotal);
  }
  // Sections too short for a step of their own pass their share on.
  float carried = 0;
  // With sections of length 1, 1 and 8 and 4 samples, the first comes to 0.4 and gets no step, so
  // its length is carried; the second comes to 0.8 with it and gets 1 step; the carry is then
  // cleared and the third comes to 3.2 and gets 3.
  while (state.stepIndex >= state.steps) {
    const int next = state.section / stride + 1;
    if (next >= sections) {
      state.section = -1;
      return false;
    }
    carried = state.steps > 0 ? 0 : carried + SectionLength(curve, state.section / stride);
    state.section = next * stride;
    state.stepIndex = 0;
    state.steps = StepsOf(carried + SectionLength(curve, next), total, state.sampleTotal);
  }
  // The matrix serves the whole section, so it is built at the first step and kept in the state.
  if (state.stepIndex == 0) curve.InitializeMatrix(state);
  curve.CalculatePoint(point, direction, state);
  ++state.stepIndex;
  return true;
}

Outline* CreateOutline(NamedObject* parent, GeoStream* points, float tolerance) {
  // Takes ownership of `points`, which is freed on every return path.
  OwnedGeoStream input(points);
  const std::vector<XY> p = PointsOf(points);
  if (p.empty()) return nullptr;
  struct Piece {
    bool bezier;
    std::vector<XY> points;
  };
  std::vector<Piece> pieces;
  int from = 0;
  // A break ends one section and begins the next, so both contain the corner point: breaks 4 and 9
  // give points 0 to 4 and 4 to 9. The size test lets a stroke of a single point through as a
  // Line.
  for (int to : CornerBreaks(p)) {
    if (to == from && p.size() > 1) continue;
    OwnedGeoStream work;
    std::vector<XY> section =
        Simplified(std::span<const XY>(p).subspan(size_t(from), size_t(to - from + 1)), tolerance, work);
    from = to;
    if (section.size() < 3) {
      pieces.push_back({false, std::move(section)});
      continue;
    }
    Pieces fitted(work.get(), tolerance * 0.025f);
    for (auto& controls : fitted.Controls()) pieces.push_back({true, std::move(controls)});
  }
  if (pieces.empty()) return nullptr;
  // The pieces are collected first because their number decides the holder: one goes directly
  // under the parent, several into a new group.
  OutlineGroup* group = pieces.size() > 1 ? new OutlineGroup(nullptr, parent) : nullptr;
  NamedObject* holder = group ? group : parent;
  Outline* first = nullptr;
  for (const Piece& piece : pieces) {
    std::vector<XYZ> controls;
    for (XY q : piece.points) controls.push_back(XYZ{q.x, q.y, 0});
    Outline* curve = piece.bezier ? static_cast<Outline*>(NewCurve<OutlineCurveBezier>(holder, controls, 0))
                                  : NewCurve<OutlineCurveLine>(holder, controls, 0);
    if (!first) first = curve;
  }
  if (!group) return first;
  group->Initialize();
  return group;
}

void CreateOutlines(OutlineGroup& group, const GeoStream* points, float tolerance, bool front) {
  // The stream stays the caller's, unlike in CreateOutline, and the curves join an existing group.
  const std::vector<XY> p = ThinnedPoints(PointsOf(points), tolerance);
  if (p.empty()) return;
  std::vector<Outline*> made;
  OutlineCurveLine* line = nullptr;
  int from = 0;
  for (int to : SectionBreaks(p)) {
    if (to == from && p.size() > 1) continue;
    const std::span<const XY> section = std::span<const XY>(p).subspan(size_t(from), size_t(to - from + 1));
    from = to;
    OwnedGeoStream whole = StreamOf(section);
    XY low{}, high{};
    GetMax(2, whole.get(), low, high);
    const float size = std::max(high.x - low.x, high.y - low.y);
    // The tolerance grows with the section's larger side but does not fall below the given one: at
    // 0.01 a section 200 wide gets 2 and one 0.5 wide gets 0.01.
    const float sectionTolerance = std::max(size * tolerance, tolerance);
    OwnedGeoStream work;
    const std::vector<XY> simple = Simplified(section, sectionTolerance, work);
    if (simple.size() < 3) {
      // `line` is the Line still open for extension. Straight sections in a row add their points
      // to it, without the first, which it already ends with; a fitted section closes it.
      if (!line) {
        line = NewLine(&group, simple);
        made.push_back(line);
      } else if (simple.size() >= 2) {
        std::vector<XYZ> controls = line->ControlPoints();
        for (size_t i = 1; i < simple.size(); ++i) controls.push_back(XYZ{simple[i].x, simple[i].y, 0});
        line->SetControlPoints(controls);
      }
      continue;
    }
    Pieces fitted(work.get(), sectionTolerance * 0.05f);
    for (OutlineCurveBezier* curve : AddBezierPieces(&group, fitted.Controls())) made.push_back(curve);
    line = nullptr;
  }
  if (!front) return;
  // Each call puts a curve first, so going backwards leaves them in stroke order: moving C, then
  // B, then A ends as A, B, C.
  for (auto it = made.rbegin(); it != made.rend(); ++it) group.SetToFirst(*it);
}

Outline* ToBezier(Outline& outline, NamedObject* parent, bool asGroup) {
  // The first match decides, so the order counts: an outline's own BezierForm goes ahead of the
  // generic paths, and Bezier is tested before OutlineCurve, which would match it too.
  if (auto* own = dynamic_cast<BezierForm*>(&outline)) return own->ToBezier(parent, asGroup);
  if (auto* group = dynamic_cast<OutlineGroup*>(&outline)) return GroupToBezier(*group, parent, asGroup);
  if (auto* glyph = dynamic_cast<OutlineGlyph*>(&outline)) return GlyphToBezier(*glyph, parent, asGroup);
  if (auto* bezier = dynamic_cast<OutlineCurveBezier*>(&outline)) return bezier->ToBezier(parent, asGroup);
  if (auto* curve = dynamic_cast<OutlineCurve*>(&outline)) return CurveToBezier(*curve, parent);
  return StrokeToBezier(outline, parent, asGroup);
}

Outline* MakeCopy(Outline& outline, NamedObject* parent) {
  if (auto* own = dynamic_cast<CopyForm*>(&outline)) return own->MakeCopy(parent);
  outline.GetInterPoints();
  if (outline.IsSingleStroke()) return StrokeCopy(outline, parent);
  const std::vector<Outline*> children = OutlineChildren(&outline);
  if (children.empty()) return nullptr;
  OutlineGroup* group = NewGroupLike(outline, parent);
  // A child whose copy is null is simply missing from the new group; the group is still returned.
  for (Outline* child : children) MakeCopy(*child, group);
  return group;
}

Outline* MakeInBetween(Outline& outline, Outline* other, float t, NamedObject* parent) {
  // Both ends are copies, not blends, and a missing partner is treated like t = 0.
  if (!other || t == 0) return MakeCopy(outline, parent);
  if (t == 1) return MakeCopy(*other, parent);
  const bool single = outline.IsSingleStroke();
  const bool otherSingle = other->IsSingleStroke();
  if (single && otherSingle) return StrokeInBetween(outline, *other, t, parent);
  const std::vector<Outline*> own = single ? std::vector<Outline*>{} : OutlineChildren(&outline);
  const std::vector<Outline*> theirs = otherSingle ? std::vector<Outline*>{} : OutlineChildren(other);
  OutlineGroup* group = NewGroupLike(single ? *other : outline, parent);
  // A single stroke is blended with each member of the other side's group, so one shape splits
  // into many or many gather into one.
  if (single) {
    for (Outline* child : theirs) MakeInBetween(outline, child, t, group);
  } else if (otherSingle) {
    for (Outline* child : own) MakeInBetween(*child, other, t, group);
  } else {
    // Members pair up by index. With 2 own and 5 of theirs, t = 0.25 gives the 2 blends alone and
    // t = 0.75 adds copies of the last 3, so surplus members switch at one half without blending.
    const size_t paired = std::min(own.size(), theirs.size());
    for (size_t i = 0; i < paired; ++i) MakeInBetween(*own[i], theirs[i], t, group);
    const std::vector<Outline*>& rest = t >= 0.5f ? theirs : own;
    for (size_t i = paired; i < rest.size(); ++i) MakeCopy(*rest[i], group);
  }
  return group;
}

Outline* Modify(Outline& outline, NamedObject* parent, std::span<ModifierBase* const> before, ModifierBase* extra,
                std::span<ModifierBase* const> after) {
  // The modifiers work on this copy, in the order before, extra, after, and null entries are
  // skipped. The flag differs for `before`, whose modifiers are passed kOfGroup.
  Outline* copy = MakeCopy(outline, parent);
  if (!copy) return nullptr;
  constexpr unsigned char kOfGroup = 1, kOwn = 0;
  for (ModifierBase* modifier : before)
    if (modifier) modifier->Modify(copy, kOfGroup);
  if (extra) extra->Modify(copy, kOwn);
  for (ModifierBase* modifier : after)
    if (modifier) modifier->Modify(copy, kOwn);
  return copy;
}

