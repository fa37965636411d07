/*
 * Turns shape parameters into point lists about the origin by sampling angles or by walking along
 * straight runs. Where the number of points depends on a parameter, it is counted in 64 bits and
 * checked against the limit before the first push, and an empty vector is the refusal. Runs leave
 * out their end point, so that consecutive runs join without duplicates and the builder adds the
 * closing point itself. The rectangle path derives half sizes and corner extents once, then hands
 * them to one builder per corner style. PolygonRing gives the closed ring that ClosedCatmullRom
 * and SubdividedRing expect, and MeshGridLines relies on the exact point order of MeshBorder.
 * Nothing is kept between calls.
 */
#include "engine/geometry/primitive_shapes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTurn = 6.2831852;
constexpr double kQuarterTurn = 1.5707963;
constexpr double kInversePi2 = 0.15915494580678602;  // 1 / 2π

// Takes 64 bits so that callers can widen before they add or multiply; a sum done in int could
// overflow and slip under the limit.
bool Affordable(int64_t count) { return count >= 0 && count <= kMostShapePoints; }

// Makes room for `count` points; false, with nothing allocated, for a count
// past the limit.
bool Reserve(std::vector<XY>& out, int64_t count) {
  if (!Affordable(count)) return false;
  out.reserve(size_t(count));
  return true;
}

XY Lerp(XY from, XY to, float t) { return XY{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}; }

// A run of `count` points spread evenly from `from` towards `to`, leaving
// out `to`.
void AddRun(std::vector<XY>& out, XY from, XY to, int count) {
  // The fraction stops short of 1: a count of 4 gives 0, 0.25, 0.5 and 0.75. A count of 0 or less
  // adds nothing and never reaches the division.
  for (int k = 0; k < count; ++k) out.push_back(Lerp(from, to, float(k) / float(count)));
}

// n points of the curve at angles start + i · by.
template <class Point>
void AddSwept(std::vector<XY>& out, double start, float by, int n, Point point) {
  // The angle is multiplied out from i instead of being summed up, so rounding errors do not pile
  // up along the curve. The last point lies at start + (n − 1) · by.
  for (int i = 0; i < n; ++i) out.push_back(point(start + double(i) * double(by)));
}

void EndArc(std::vector<XY>& out, ArcEnd end) {
  if (end == ArcEnd::kOpen || out.empty()) return;
  // Copied before the origin is pushed, because a push may move the storage.
  const XY first = out.front();
  if (end == ArcEnd::kPie) out.push_back(XY{0, 0});
  out.push_back(first);
}

// Must agree with what EndArc pushes, since CircleShapePoints reserves by it.
int ExtraArcPoints(ArcEnd end) { return end == ArcEnd::kClosed ? 1 : end == ArcEnd::kPie ? 2 : 0; }

// Truncated to an int, within ±10^9 so that twice the result still is one.
int TruncatedInt(double v) { return std::isfinite(v) ? int(std::clamp(std::trunc(v), -1e9, 1e9)) : 0; }

}  // namespace

// Only a positive turn within these bounds or exactly 0 counts; a sweep of −2π or 4π is handled as
// an arc.
bool IsFullTurn(double sweep) { return sweep == 0 || (sweep > 6.2831 && sweep < 6.2832); }

// ---- Circles, ellipses and spirals ---------------------------------------------------------

std::vector<XY> CircleShapePoints(float radius, double start, double sweep, int n, ArcEnd end) {
  std::vector<XY> out;
  const bool full = IsFullTurn(sweep);
  // At least two points are needed because the step below divides by n − 1.
  if (n < 2 || !Reserve(out, int64_t(n) + ExtraArcPoints(end))) return out;
  // n points span n − 1 steps, so the last one falls on the end of the sweep. A full turn with n =
  // 5 steps by a quarter turn and its fifth point comes back to the first, up to rounding.
  const float by = full ? float(kTurn) / float(n - 1) : float(sweep) / float(n - 1);
  AddSwept(out, start, by, n, [&](double t) { return XY{radius * float(std::cos(t)), radius * float(std::sin(t))}; });
  // A full turn has already come back to its start, so `end` is ignored for it, even for a pie.
  if (!full) EndArc(out, end);
  return out;
}

std::vector<XY> EllipseShapePoints(float a, float b, double start, double sweep, int n, ArcEnd end) {
  std::vector<XY> out;
  // Two more than n covers the largest case, the pie; a full turn uses one of them.
  if (n < 2 || !Reserve(out, int64_t(n) + 2)) return out;
  const auto point = [&](double t) { return XY{a * float(std::cos(t)), b * float(std::sin(t))}; };
  if (IsFullTurn(sweep)) {
    // Divides by n where the circle divides by n − 1: n = 4 gives four distinct points, and the
    // copy of the first pushed afterwards makes the fifth and closes the ring exactly.
    for (int i = 0; i < n; ++i) out.push_back(point(start + double(i) * (kTurn / n)));
    out.push_back(out.front());
    return out;
  }
  AddSwept(out, start, float(sweep) / float(n - 1), n, point);
  EndArc(out, end);
  return out;
}

float EllipseChordLength(float rx, float ry) {
  float length = 0;
  XY previous{rx, 0};
  // 40 steps of this angle make one turn, starting from the point at angle 0. Chords cut inside
  // the curve, so the sum falls slightly short: for rx = ry = 1 it is about 6.2767 instead of 2π.
  for (int k = 1; k <= 40; ++k) {
    const double t = k * 0.15707964;
    const XY p{rx * float(std::cos(t)), ry * float(std::sin(t))};
    length += std::hypot(p.x - previous.x, p.y - previous.y);
    previous = p;
  }
  return length;
}

int SpiralPointCount(double sweep) {
  // SpiralShapePoints gives no points for a count of 0.
  if (!std::isfinite(sweep)) return 0;
  const double turns = std::trunc(std::fabs(sweep)) * kInversePi2;
  // A sweep of 2π truncates to 6 radians, which is 0.955 turns, so the count is trunc(1.955 · 30)
  // = 58. A sweep of 0 gives 30.
  const double count = std::trunc((turns + 1) * 30);
  // Compared as a double, because converting a value too large for int is undefined. One past the
  // limit is returned so that Reserve refuses it, instead of a shortened spiral being drawn.
  return count > double(kMostShapePoints) ? int(kMostShapePoints) + 1 : int(count);
}

std::vector<XY> SpiralShapePoints(float a, double start, double sweep, int n, bool logarithmic) {
  std::vector<XY> out;
  if (n < 2 || !Reserve(out, n)) return out;
  AddSwept(out, start, float(sweep) / float(n - 1), n, [&](double t) {
    // The radius follows the absolute angle t, which includes `start`: a linear spiral that starts
    // at 2π begins at radius a, not at 0. A negative t gives the linear form a negative radius,
    // which puts the point on the opposite side of the origin.
    const double r = logarithmic ? 0.1 * std::exp(a * t) : a * t * kInversePi2;
    return XY{float(r * std::cos(t)), float(r * std::sin(t))};
  });
  return out;
}

// ---- Polygons ------------------------------------------------------------------------------

std::vector<XY> PolygonRing(int edges, float r1, double r1Angle, float r2, double r2Angle) {
  std::vector<XY> out;
  if (edges < 1 || !Reserve(out, 2 * int64_t(edges) + 1)) return out;
  const float alpha = float(kTurn / edges);
  for (int i = 0; i < edges; ++i) {
    const double outer = double(i) * double(alpha) + r1Angle;
    const double inner = r2Angle + double(i) * double(alpha);
    // Outer vertices land on even indices and inner ones on odd indices; 5 edges give 10 vertices
    // and the closing one.
    out.push_back(XY{r1 * float(std::cos(outer)), r1 * float(std::sin(outer))});
    out.push_back(XY{r2 * float(std::cos(inner)), r2 * float(std::sin(inner))});
  }
  // An exact copy of the first vertex, which the neighbour lookup in ClosedCatmullRom depends on.
  out.push_back(out.front());
  return out;
}

std::vector<XY> ClosedCatmullRom(std::span<const XY> ring, int step) {
  std::vector<XY> out;
  const int m = int(ring.size());
  if (m < 2 || step < 1 || !Reserve(out, int64_t(step) * (m - 1) + 1)) return out;
  // The ring is closed: before its first point comes the one before its
  // last, after its last the one after its first.
  const auto at = [&](int j) { return ring[size_t(j < 0 ? m - 2 : j >= m ? 1 : j)]; };
  // m points make m − 1 segments, because the last point repeats the first. The neighbours reach
  // from index −1 to m, the two cases that `at` wraps.
  for (int k = 0; k + 1 < m; ++k) {
    const XY p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
    const auto coefficients = [&](float w0, float w1, float w2, float w3) {
      return XY{w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y};
    };
    // Coefficients of the cubic c0·t³ + c1·t² + c2·t + p1. At t = 0 it gives p1 and at t = 1 the
    // weights add up to p2 alone, so the curve passes through the ring points. The slope at p1 is
    // (p2 − p0) / 2, which the neighbouring segment shares, so there is no kink at the joint.
    const XY c0 = coefficients(-0.5f, 1.5f, -1.5f, 0.5f);
    const XY c1 = coefficients(1.0f, -2.5f, 2.0f, -0.5f);
    const XY c2 = coefficients(-0.5f, 0, 0.5f, 0);
    for (int i = 0; i < step; ++i) {
      const float t = float(i) / float(step);
      out.push_back(XY{((c0.x * t + c1.x) * t + c2.x) * t + p1.x, ((c0.y * t + c1.y) * t + c2.y) * t + p1.y});
    }
  }
  // t stays below 1 in each segment, so the end of the last one has to be added.
  out.push_back(ring[size_t(m - 1)]);
  return out;
}

std::vector<XY> SubdividedRing(std::span<const XY> ring, int step) {
  std::vector<XY> out;
  const int m = int(ring.size());
  if (m < 1 || step < 0 || !Reserve(out, (int64_t(m) - 1) * (int64_t(step) + 1) + 1)) return out;
  // A step of 0 gives the ring's own points; a step of 3 on a ring of 5 gives 4 · 4 + 1 = 17. The
  // sum step + 1 cannot overflow here, since Reserve has already refused such a step when there is
  // a segment to fill.
  for (int k = 0; k + 1 < m; ++k) AddRun(out, ring[size_t(k)], ring[size_t(k) + 1], step + 1);
  out.push_back(ring[0]);
  return out;
}

// ---- Rectangles ----------------------------------------------------------------------------

namespace {

struct RectFrame {
  float A, B;    // half sizes
  float cx, cy;  // corner extents
};

RectFrame FrameOf(const RectShape& rect) {
  RectFrame f{rect.a / 2, rect.b / 2, 0, 0};
  f.cx = rect.roundness * f.A;
  f.cy = rect.roundness * f.B;
  // With a = 4, b = 2 and roundness 0.5 the extents are 1 and 0.5; symmetry makes both 0.5.
  if (rect.symmetry) f.cx = f.cy = std::min(f.cx, f.cy);
  return f;
}

std::vector<XY> SquareCorners(const RectShape& rect, const RectFrame& f) {
  const float A = f.A, B = f.B;
  if (rect.step <= 1) return {{A, 0}, {A, B}, {0, B}, {-A, B}, {-A, 0}, {-A, -B}, {0, -B}, {A, -B}, {A, 0}};
  const double g = rect.step;
  const double sum = double(rect.a) + double(rect.b);
  // Shares the points out by side length, so that spacing is about equal all round. i is for half
  // a vertical side and n for half a horizontal one: a = 4, b = 2 and step 6 give i = 4 and n = 8,
  // hence 49 points 0.25 apart. If the sizes add up to 0, the quotient is not finite, TruncatedInt
  // makes it 0 and only the closing point is left.
  const int i = std::max(0, TruncatedInt(2 * g * rect.b / sum + 0.5));
  const int n = std::max(0, TruncatedInt(2 * g * rect.a / sum + 0.5));
  std::vector<XY> out;
  if (!Reserve(out, 4 * (int64_t(i) + n) + 1)) return out;
  AddRun(out, XY{A, 0}, XY{A, B}, i);
  AddRun(out, XY{A, B}, XY{-A, B}, 2 * n);
  AddRun(out, XY{-A, B}, XY{-A, -B}, 2 * i);
  AddRun(out, XY{-A, -B}, XY{A, -B}, 2 * n);
  AddRun(out, XY{A, -B}, XY{A, 0}, i);
  out.push_back(XY{A, 0});
  return out;
}

std::vector<XY> ArcCorners(const RectShape& rect, const RectFrame& f) {
  const float A = f.A, B = f.B, cx = f.cx, cy = f.cy, r = rect.roundness;
  const double s = rect.step;
  int inside = 10;  // points inside each corner
  int side = 2;     // points along each side between its ends
  if (rect.step > 0) {
    // Step 10 with roundness 0.5 gives 5 points inside each corner and 6 along each side, 4 · (6 +
    // 5) + 5 = 49 in all.
    inside = TruncatedInt(s * r + 0.5);
    if (r > 0.001f && inside < 2) inside = 2;
    // Kept even, because the outline starts and ends in the middle of the right side and each half
    // takes side / 2 steps.
    side = 2 * TruncatedInt(s * (1 - r) * 0.5 + 0.5);
    if (r < 0.999f && side < 2) side = 2;
  }
  inside = std::max(inside, 0);
  // Roundness above 1 makes the side count negative.
  side = std::max(side, 0);
  const int h = side / 2;
  // The fraction of half a side for each step, so k running up to `side` covers the whole side.
  // With no steps only k = 0 is used, and 0 avoids the division.
  const float along = h > 0 ? 1.0f / float(h) : 0;
  // The side loops emit both ends of each arc, so the quarter turn is split into inside + 1 parts:
  // two inside points lie at 30° and 60°.
  const double by = kQuarterTurn / (inside + 1);
  const bool round = rect.cornerStyle == kCornerRound;
  std::vector<XY> out;
  if (!Reserve(out, 4 * (int64_t(side) + inside) + 5)) return out;
  // A corner: Round turns about its inner point from `roundFrom`, CurveIn
  // about the rectangle's corner back from `inFrom`.
  const auto corner = [&](XY roundCentre, double roundFrom, XY inCentre, double inFrom) {
    for (int j = 1; j <= inside; ++j) {
      // Both styles run between the same two side ends in the same order. At the first corner
      // Round climbs from 0° about the inner point, while CurveIn falls from 270° about the
      // rectangle's corner; both go from (A, B − cy) to (A − cx, B).
      const double t = round ? roundFrom + j * by : inFrom - j * by;
      const XY c = round ? roundCentre : inCentre;
      out.push_back(XY{c.x + cx * float(std::cos(t)), c.y + cy * float(std::sin(t))});
    }
  };
  for (int k = 0; k <= h; ++k) out.push_back(XY{A, float(k) * (B - cy) * along});
  corner({A - cx, B - cy}, 0, {A, B}, 4.71238898);
  for (int k = 0; k <= side; ++k) out.push_back(XY{A - cx - float(k) * (A - cx) * along, B});
  corner({cx - A, B - cy}, kQuarterTurn, {-A, B}, kTurn);
  for (int k = 0; k <= side; ++k) out.push_back(XY{-A, B - cy - float(k) * (B - cy) * along});
  corner({cx - A, cy - B}, 3.1415926, {-A, -B}, kQuarterTurn);
  for (int k = 0; k <= side; ++k) out.push_back(XY{cx - A + float(k) * (A - cx) * along, -B});
  corner({A - cx, cy - B}, 4.71238898, {A, -B}, 3.1415926);
  for (int k = 0; k <= h; ++k) out.push_back(XY{A, cy - B + float(k) * (B - cy) * along});
  return out;
}

// The corners named by `corners` (their points in order round the shape)
// joined by runs: `runs` gives for each run its start and end index among
// them and whether it is a side (n points) or a cut (N points).
struct Run {
  int from, to;
  bool isSide;
  int times;  // sides spanning two halves count twice
};

std::vector<XY> RunsThrough(std::span<const XY> corners, std::span<const Run> runs, int sidePoints, int cutPoints) {
  int64_t total = 1;
  for (const Run& run : runs) total += int64_t(run.times) * (run.isSide ? sidePoints : cutPoints);
  std::vector<XY> out;
  if (!Reserve(out, total)) return out;
  for (const Run& run : runs)
    AddRun(out, corners[size_t(run.from)], corners[size_t(run.to)], run.times * (run.isSide ? sidePoints : cutPoints));
  // Runs leave out their ends, so the last corner closes the outline.
  out.push_back(corners.back());
  return out;
}

std::vector<XY> CrossCorners(const RectShape& rect, const RectFrame& f) {
  const float A = f.A, B = f.B, cx = f.cx, cy = f.cy;
  std::vector<XY> corners = {
      {A, 0},  {A, B - cy},  {A - cx, B - cy}, {A - cx, B},  {0, B},  {cx - A, B},  {cx - A, B - cy}, {-A, B - cy},
      {-A, 0}, {-A, cy - B}, {cx - A, cy - B}, {cx - A, -B}, {0, -B}, {A - cx, -B}, {A - cx, cy - B}, {A, cy - B},
      {A, 0}};
  if (rect.step <= 0) return corners;
  const double s = rect.step;
  const int cut = std::max(1, TruncatedInt(s * rect.roundness + 0.5));
  const int side = std::max(1, TruncatedInt(s * (1 - rect.roundness) + 0.5));
  // A run from 3 to 5 passes over corner 4, the middle of that side; its doubled count is even, so
  // the middle is still hit. Step 4 with roundness 0.25 gives cut = 1 and side = 3: 8 · 3 + 8 · 1
  // + 1 = 33 points.
  const Run runs[] = {{0, 1, true, 1},    {1, 2, false, 1},   {2, 3, false, 1},  {3, 5, true, 2},    {5, 6, false, 1},
                      {6, 7, false, 1},   {7, 9, true, 2},    {9, 10, false, 1}, {10, 11, false, 1}, {11, 13, true, 2},
                      {13, 14, false, 1}, {14, 15, false, 1}, {15, 16, true, 1}};
  return RunsThrough(corners, runs, side, cut);
}

std::vector<XY> BevelCorners(const RectShape& rect, const RectFrame& f) {
  const float A = f.A, B = f.B, cx = f.cx, cy = f.cy;
  std::vector<XY> corners = {{A, 0},       {A, B - cy},  {A - cx, B}, {0, B},       {cx - A, B}, {-A, B - cy}, {-A, 0},
                             {-A, cy - B}, {cx - A, -B}, {0, -B},     {A - cx, -B}, {A, cy - B}, {A, 0}};
  if (rect.step <= 0) return corners;
  const double s = rect.step;
  // One slanted cut replaces the two legs of a cross corner, hence the factor 2.
  const int cut = std::max(1, TruncatedInt(2 * s * rect.roundness));
  // The added 1 keeps at least one point per half side for roundness up to 1; an empty run would
  // drop its starting corner.
  const int side = std::max(0, TruncatedInt(s * (1 - rect.roundness) + 1));
  const Run runs[] = {{0, 1, true, 1},  {1, 2, false, 1}, {2, 4, true, 2},    {4, 5, false, 1}, {5, 7, true, 2},
                      {7, 8, false, 1}, {8, 10, true, 2}, {10, 11, false, 1}, {11, 12, true, 1}};
  return RunsThrough(corners, runs, side, cut);
}

}  // namespace

std::vector<XY> RectShapePoints(const RectShape& rect) {
  // Checked first because a NaN roundness would fail the comparison below and go on to the corner
  // builders.
  if (!std::isfinite(rect.a) || !std::isfinite(rect.b) || !std::isfinite(rect.roundness)) return {};
  const RectFrame frame = FrameOf(rect);
  // Negative roundness also ends here, and the corner style is not looked at.
  if (rect.roundness < 0.0001f) return SquareCorners(rect, frame);
  switch (rect.cornerStyle) {
    case kCornerRound:
    case kCornerCurveIn:
      return ArcCorners(rect, frame);
    case kCornerCross:
      return CrossCorners(rect, frame);
    case kCornerBevel:
      return BevelCorners(rect, frame);
    default:
      return {};
  }
}

std::array<XY, 8> RectNodePoints(const RectShape& rect) {
  const RectFrame f = FrameOf(rect);
  const float A = f.A, B = f.B, cx = f.cx, cy = f.cy;
  // Consecutive pairs are the right, top, left and bottom sides. With roundness 0, the end of one
  // side coincides with the start of the next.
  return {XY{A, cy - B},  XY{A, B - cy},  XY{A - cx, B},  XY{cx - A, B},
          XY{-A, B - cy}, XY{-A, cy - B}, XY{cx - A, -B}, XY{A - cx, -B}};
}

// ---- Meshes --------------------------------------------------------------------------------

std::vector<XY> MeshBorder(float a, float b, int aNum, int bNum) {
  std::vector<XY> out;
  if (aNum < 1 || bNum < 1 || !Reserve(out, 2 * (int64_t(aNum) + bNum) + 1)) return out;
  const float h = b / float(bNum);
  const float u = a / float(aNum);
  // Each side leaves its end corner to the next one. The sides therefore start at indices 0, bNum,
  // bNum + aNum and 2 · bNum + aNum, which MeshGridLines counts on.
  for (int i = 0; i < bNum; ++i) out.push_back(XY{a / 2, -b / 2 + float(i) * h});
  for (int i = 0; i < aNum; ++i) out.push_back(XY{a / 2 - float(i) * u, b / 2});
  for (int i = 0; i < bNum; ++i) out.push_back(XY{-a / 2, b / 2 - float(i) * h});
  for (int i = 0; i < aNum; ++i) out.push_back(XY{-a / 2 + float(i) * u, -b / 2});
  out.push_back(out.front());
  return out;
}

std::vector<std::pair<int, int>> MeshGridLines(int aNum, int bNum) {
  std::vector<std::pair<int, int>> lines;
  // The limit on the sum also keeps the doubled indices below within int.
  if (aNum < 1 || bNum < 1 || !Affordable(int64_t(aNum) + bNum)) return lines;
  // Opposite sides run in opposite directions, so one index rises while the other falls. For 3 × 2
  // cells the horizontal line is (1, 6) and the vertical ones are (3, 9) and (4, 8). The border
  // itself is not included, so a single cell gives no lines.
  for (int i = 1; i < bNum; ++i) lines.emplace_back(i, aNum + 2 * bNum - i);
  for (int j = 1; j < aNum; ++j) lines.emplace_back(bNum + j, 2 * (aNum + bNum) - j);
  return lines;
}
