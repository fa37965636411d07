/*
 * Works out how a box moving from corners S to corners E crosses the rectangle in the plane z = 0,
 * and picks the face normal and border heights of that crossing. BoxPlaneCrossings chooses its
 * course by how many corners change side: with one or two, just the faces holding them are
 * weighed; otherwise the corners' own piercing points are tried first, then the six faces. The
 * face functions share one FaceScan whose best angle carries over from face to face, so the
 * earlier face in kFaces wins a tie. When one or two corners change side but no edge is counted,
 * BoxTouchesRect decides.
 */
#include "engine/geometry/collision/box_crossing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/geometry/collision/collision_frame.h"
#include "engine/geometry/collision/collision_response.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"

using namespace collision_detail;

namespace {

constexpr float kNone = 100000.0f;

// opposite is an index into kFaces: entry 2, with corners 0 4 5 1, names entry 4, with corners 2 6
// 7 3.
struct FaceEntry {
  BoxFaceIndices corners;
  int opposite;
};

// F1 to F6 in the order they are tried.
constexpr FaceEntry kFaces[6] = {
    {{0, 1, 2, 3}, 1}, {{7, 6, 5, 4}, 0}, {{0, 4, 5, 1}, 4}, {{1, 5, 6, 2}, 5}, {{2, 6, 7, 3}, 2}, {{3, 7, 4, 0}, 3},
};

bool StrictlyInRect(XY p, XYZ min, XYZ max) { return p.x > min.x && p.x < max.x && p.y > min.y && p.y < max.y; }

bool InRect(XY p, XYZ min, XYZ max) { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }

bool InClosedRange(float v, float a, float b) { return v >= std::min(a, b) && v <= std::max(a, b); }

// The angle between the motion and the face's normal line, 0 to a quarter turn.
float FoldedAngle(XYZ n, XYZ motion) {
  // The normal may point to either side of the face, so 120 degrees counts as 60 and only the tilt
  // matters.
  float theta = VectorAngle(n, motion);
  return theta > float(kEngineHalfPi) ? float(kEnginePi) - theta : theta;
}

XYZ FaceNormal(const BoxCorners& E, const BoxFaceIndices& f) { return GetNormal(E[f[0]], E[f[1]], E[f[2]], E[f[3]]); }

bool Holds(const BoxFaceIndices& f, int k) { return std::find(f.begin(), f.end(), k) != f.end(); }

// Returns the fraction of a-b at which (x, y, 0) lies, measured on the first axis with enough
// extent to divide by: a.x = 2, b.x = 6 and x = 3 give 0.25. An edge upright in x and y is
// measured in z, where the point's height is 0, hence -a.z.
float SegmentParameter(XYZ a, XYZ b, float x, float y) {
  if (std::fabs(b.x - a.x) > 0.00001f) return (x - a.x) / (b.x - a.x);
  if (std::fabs(b.y - a.y) > 0.00001f) return (y - a.y) / (b.y - a.y);
  if (std::fabs(b.z - a.z) > 0.00001f) return -a.z / (b.z - a.z);
  return 0;
}

// IsBetween in the plane.
bool SameSide2D(XY a, XY b, XY q) {
  // For q on the line a-b the ratio is negative only beyond the ends: with a.x = 0 and b.x = 4,
  // q.x = 1 gives 1/3 and q.x = 5 gives -5. When q and b share x, y decides; when they coincide, q
  // counts as between.
  if (std::fabs(b.x - q.x) > 0.00001f) return (q.x - a.x) / (b.x - q.x) >= 0;
  if (std::fabs(b.y - q.y) > 0.00001f) return (q.y - a.y) / (b.y - q.y) >= 0;
  return true;
}

void AccumulateContact(int c, int& total, float ho, float hb, float& maximum, float& minimum) {
  if (c > 0) total += c;
  minimum = std::min(minimum, ho);
  // kNone is shut out here because it would win a maximum; in the minimum above it loses to real
  // heights by itself.
  if (hb != kNone) maximum = std::max(maximum, hb);
}

// The height of the segment P-Q where it passes the border line `axis` = c.
float EdgeHeightAt(XYZ P, XYZ Q, XYZ min, XYZ max, float c, float XYZ::*axis, float XYZ::*other) {
  bool reaches = InClosedRange(min.*axis, P.*axis, Q.*axis) || InClosedRange(max.*axis, P.*axis, Q.*axis);
  if (!reaches || std::fabs(Q.*axis - P.*axis) <= 0.001f) return kNone;
  float t = (c - P.*axis) / (Q.*axis - P.*axis);
  XYZ point;
  point.*axis = c;
  point.*other = P.*other + t * (Q.*other - P.*other);
  point.z = P.z + t * (Q.z - P.z);
  return IsBetween(P, Q, point) ? point.z : kNone;
}

// Takes the first edge of f that passes the given border line. When both lines are set, or no edge
// passes, the answer is 0, the height of the plane, and not kNone.
float FaceHeightAtBorder(const BoxCorners& E, const BoxFaceIndices& f, XYZ min, XYZ max, float xLine, float yLine) {
  if (xLine != kNone && yLine != kNone) return 0;
  bool onX = xLine != kNone;
  for (int i = 0; i < 4; ++i) {
    XYZ P = E[f[i]], Q = E[f[(i + 1) % 4]];
    float h = onX ? EdgeHeightAt(P, Q, min, max, xLine, &XYZ::x, &XYZ::y)
                  : EdgeHeightAt(P, Q, min, max, yLine, &XYZ::y, &XYZ::x);
    if (h != kNone) return h;
  }
  return 0;
}

float OppositeFaceHeight(const BoxCorners& E, int face, XYZ min, XYZ max, float xLine, float yLine) {
  return FaceHeightAtBorder(E, kFaces[kFaces[face].opposite].corners, min, max, xLine, yLine);
}

// The working values of the face tests.
struct FaceScan {
  // A folded angle is at most a quarter turn, so the first face weighed beats this half turn.
  double best = kEnginePi;
  XYZ* faceNormal;
  float ho = kNone;
  float hb = kNone;
};

// Step through the face's edges: the lowest border crossing (hb) and the
// number of edges that pierce the plane strictly inside the rectangle.
int ScanEdges(const BoxCorners& E, int face, XYZ min, XYZ max, FaceScan& scan, float& xLine, float& yLine) {
  const BoxFaceIndices& f = kFaces[face].corners;
  scan.hb = kNone;
  xLine = yLine = kNone;
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    XYZ P = E[f[i]], Q = E[f[(i + 1) % 4]];
    scan.hb = std::min(scan.hb, EdgeBorderCrossing(P, Q, min, max, xLine, yLine));
    XY X;
    if (CrossZeroPlane(P, Q, X) && StrictlyInRect(X, min, max)) ++count;
  }
  return count;
}

// A face holding the crossing corner(s) whose normal lies closer to the
// motion than every earlier face gives its values.
int FaceCrossingsOf(const BoxCorners& E, int face, XYZ min, XYZ max, XYZ motion, FaceScan& scan) {
  XYZ n = FaceNormal(E, kFaces[face].corners);
  float theta = FoldedAngle(n, motion);
  // Leaves before scan is touched, so ho and hb keep the last accepted face's values.
  // AccumulateContact then takes them in again without effect, as a repeated value changes neither
  // a minimum nor a maximum.
  if (theta >= scan.best) return 0;
  scan.best = theta;
  *scan.faceNormal = n;
  float xLine, yLine;
  int count = ScanEdges(E, face, min, max, scan, xLine, yLine);
  // Has to follow ScanEdges, which sets the border lines read here.
  scan.ho = OppositeFaceHeight(E, face, min, max, xLine, yLine);
  return count;
}

int FaceCrossingsAtCorner(const BoxCorners& E, int k, int face, XYZ min, XYZ max, XYZ motion, FaceScan& scan) {
  if (!Holds(kFaces[face].corners, k)) return 0;
  return FaceCrossingsOf(E, face, min, max, motion, scan);
}

int FaceCrossingsAtEdge(const BoxCorners& E, int k1, int k2, int face, XYZ min, XYZ max, XYZ motion, FaceScan& scan) {
  // Two corners joined by an edge share two faces; corners such as 0 and 6 share none, and then
  // every face answers 0.
  if (!Holds(kFaces[face].corners, k1) || !Holds(kFaces[face].corners, k2)) return 0;
  return FaceCrossingsOf(E, face, min, max, motion, scan);
}

// Every face gives its values; its angle is taken against the reversed path
// of the first point where one of its edges pierces the rectangle.
int FaceCrossings(const BoxCorners& S, const BoxCorners& E, int face, XYZ min, XYZ max, FaceScan& scan) {
  const BoxFaceIndices& f = kFaces[face].corners;
  scan.hb = scan.ho = kNone;
  float xLine = kNone, yLine = kNone;
  int count = 0;
  XYZ motion = unsetPoint3;
  for (int i = 0; i < 4; ++i) {
    int p = f[i], q = f[(i + 1) % 4];
    scan.hb = std::min(scan.hb, EdgeBorderCrossing(E[p], E[q], min, max, xLine, yLine));
    XY X;
    if (!CrossZeroPlane(E[p], E[q], X) || !StrictlyInRect(X, min, max)) continue;
    ++count;
    // The first piercing edge alone sets the path, which relies on unsetPoint3.x being equal to
    // kNone.
    if (motion.x == kNone) {
      // Follows the piercing point back to the start of the step by keeping its fraction along the
      // edge: a quarter of the way along E[p]-E[q] becomes a quarter of the way along S[p]-S[q].
      // The motion points backwards, which FoldedAngle makes irrelevant.
      XYZ start = MakeInBetween(S[p], S[q], SegmentParameter(E[p], E[q], X.x, X.y));
      motion = Minus(start, XYZ{X.x, X.y, 0});
    }
  }
  if (count > 0) {
    XYZ n = FaceNormal(E, f);
    float theta = FoldedAngle(n, motion);
    if (theta < scan.best) {
      scan.best = theta;
      *scan.faceNormal = n;
    }
    scan.ho = OppositeFaceHeight(E, face, min, max, xLine, yLine);
  }
  return count;
}

// The corners that pierce the rectangle during the step move towards (or
// along) the border nearest to them, or sit midway.
bool CornerCrossingsInside(const BoxCorners& S, const BoxCorners& E, XYZ min, XYZ max, XYZ& faceNormal) {
  XY point{0, 0}, motion{0, 0};
  int kept = 0;
  for (int i = 0; i < 8; ++i) {
    XY X;
    if (S[i].z * E[i].z > 0 || !CrossZeroPlane(S[i], E[i], X) || !InRect(X, min, max)) continue;
    point = XY{point.x + X.x, point.y + X.y};
    motion = XY{motion.x + E[i].x - S[i].x, motion.y + E[i].y - S[i].y};
    ++kept;
  }
  if (kept == 0) return false;
  point = XY{point.x / float(kept), point.y / float(kept)};
  motion = XY{motion.x / float(kept), motion.y / float(kept)};
  bool onY = std::fabs(point.y) >= std::fabs(point.x);
  float a = onY ? point.y - min.y : point.x - min.x;
  float b = onY ? max.y - point.y : max.x - point.x;
  float m = onY ? motion.y : motion.x;
  // a and b are the distances to the low and high border. With y from -2 to 2 and the point at
  // 1.5, a = 3.5 and b = 0.5: m = -1 leads away from the nearer border and gives false, while m =
  // 1 or 0 passes.
  if ((a < b && m > 0) || (a > b && m < 0)) return false;
  faceNormal = XYZ{0, 0, 1};
  return true;
}

bool FaceTouchesRect(XYZ min, XYZ max, const XYZ (&corners)[4]) {
  XY first{0, 0};
  int crossings = 0;
  for (int i = 0; i < 4; ++i) {
    XY X;
    if (!CrossZeroPlane(corners[i], corners[(i + 1) % 4], X)) continue;
    if (++crossings == 2) return SegmentTouchesRect(min, max, first, X);
    first = X;
  }
  return crossings == 1;
}

void TransformAll(const Matrix4& m, std::vector<XYZ>& points) {
  for (XYZ& p : points) Transform(m, p);
}

// Whether the four points lie within the box C once the box is turned to lie
// along the axes.
bool RectInsideBox(std::vector<XYZ> C, std::vector<XYZ> points) {
  // C and points are copies that go through the same transforms, so their relation holds. C[0]
  // moves to the origin, the edge to C[1] onto the x axis, then the edge to C[3] onto y; that
  // second turn must be worked out from the already turned C[3]. With the edges along the axes, lo
  // to hi is the box itself and not a looser hull.
  Matrix4 m;
  XYZ origin = C[0];
  translation_3d(-origin.x, -origin.y, -origin.z, m);
  TransformAll(m, C);
  TransformAll(m, points);
  if (RotationOnto(C[1], XYZ{1, 0, 0}, m)) {
    TransformAll(m, C);
    TransformAll(m, points);
  }
  if (RotationOnto(C[3], XYZ{0, 1, 0}, m)) {
    TransformAll(m, C);
    TransformAll(m, points);
  }
  XYZ lo = C[0], hi = C[0];
  for (XYZ c : C) {
    lo = XYZ{std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
    hi = XYZ{std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
  }
  return std::all_of(points.begin(), points.end(), [&](XYZ p) {
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  });
}

}  // namespace

bool CrossZeroPlane(XYZ a, XYZ b, XY& out) {
  // A product of 0 passes, so an end lying on the plane counts as a crossing.
  if (std::fabs(b.z - a.z) <= 0.001f || a.z * b.z > 0) return false;
  // k is minus the fraction along a-b: a.z = -1 and b.z = 3 give k = -0.25, and subtracting k
  // times the span lands a quarter of the way towards b.
  float k = a.z / (b.z - a.z);
  out = XY{a.x - k * (b.x - a.x), a.y - k * (b.y - a.y)};
  return true;
}

float EdgeBorderCrossing(XYZ P, XYZ Q, XYZ min, XYZ max, float& xLine, float& yLine) {
  float z = kNone;
  auto pass = [&](float XYZ::*axis, float XYZ::*other, float& line) {
    bool reaches = InClosedRange(min.*axis, P.*axis, Q.*axis) || InClosedRange(max.*axis, P.*axis, Q.*axis);
    if (!reaches || std::fabs(Q.*axis - P.*axis) <= 0.001f) return;
    // Both borders are tried even if the edge reaches just one. From P = (0, 0, -1) to Q = (4, 0,
    // 1) with x borders -1 and 2, border 2 gives t = 0.5 and height 0, while -1 gives t = -0.25, a
    // point off the edge that IsBetween has to drop.
    for (float c : {min.*axis, max.*axis}) {
      float t = (c - P.*axis) / (Q.*axis - P.*axis);
      float o = P.*other + (Q.*other - P.*other) * t;
      if (o < min.*other || o > max.*other) continue;
      XYZ point;
      point.*axis = c;
      point.*other = o;
      point.z = P.z + (Q.z - P.z) * t;
      if (!IsBetween(P, Q, point)) continue;
      z = std::min(z, point.z);
      line = c;
    }
  };
  pass(&XYZ::x, &XYZ::y, xLine);
  pass(&XYZ::y, &XYZ::x, yLine);
  return z;
}

bool SegmentTouchesRect(XYZ min, XYZ max, XY P, XY Q) {
  float dy = Q.y - P.y;
  if (std::fabs(dy) <= 0.00001f) {
    if (P.y >= min.y && P.y <= max.y && (InClosedRange(P.x, min.x, max.x) || InClosedRange(Q.x, min.x, max.x)))
      return true;
  } else {
    for (float line : {min.y, max.y}) {
      float x = P.x + (line - P.y) * (Q.x - P.x) / dy;
      if (x >= min.x && x <= max.x && SameSide2D(P, Q, XY{x, line})) return true;
    }
  }
  // Level segments that run right across are caught here: from (-5, 0) to (5, 0) with borders -1
  // and 1 neither end is in range above, but the line x = -1 is met at y = 0.
  float dx = Q.x - P.x;
  if (std::fabs(dx) <= 0.00001f) {
    return P.x >= min.x && P.x <= max.x && (InClosedRange(P.y, min.y, max.y) || InClosedRange(Q.y, min.y, max.y));
  }
  for (float line : {min.x, max.x}) {
    float y = P.y + (line - P.x) * dy / dx;
    if (y >= min.y && y <= max.y && SameSide2D(P, Q, XY{line, y})) return true;
  }
  return false;
}

bool BoxTouchesRect(const BoxCorners& E, XYZ min, XYZ max) {
  constexpr int kTouchFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                     {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (const auto& f : kTouchFaces) {
    const XYZ corners[4] = {E[f[0]], E[f[1]], E[f[2]], E[f[3]]};
    if (FaceTouchesRect(min, max, corners)) return true;
  }
  XYZ lo = E[0], hi = E[0];
  for (XYZ c : E) {
    lo = XYZ{std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
    hi = XYZ{std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
  }
  // A cheap necessary condition: a box that encloses the rectangle has bounds that do so too. A
  // tilted box can meet it and still miss a corner, so RectInsideBox decides.
  if (!(lo.x < min.x && lo.y < min.y && hi.x > max.x && hi.y > max.y && lo.z < 0 && hi.z > 0)) return false;
  return RectInsideBox({E.begin(), E.end()},
                       {{min.x, min.y, 0}, {min.x, max.y, 0}, {max.x, min.y, 0}, {max.x, max.y, 0}});
}

int BoxPlaneCrossings(const BoxCorners& S, const BoxCorners& E, XYZ min, XYZ max, XYZ& faceNormal, float& borderHeight,
                      float& oppositeHeight) {
  std::vector<int> crossing;
  for (int i = 0; i < 8; ++i)
    if (S[i].z * E[i].z <= 0) crossing.push_back(i);
  // Starting values that real heights replace. They come back unchanged when no face supplies a
  // height, and also with the early result 3.
  borderHeight = -kNone;
  oppositeHeight = kNone;
  FaceScan scan{kEnginePi, &faceNormal, kNone, kNone};
  int total = 0;
  int n;
  if (crossing.size() == 1 || crossing.size() == 2) {
    int k1 = crossing.front(), k2 = crossing.back();
    // The mean motion of both corners; for a single one k1 equals k2, and half of the doubled sum
    // is that corner's own motion.
    XYZ motion = Times(Minus(Plus(E[k1], E[k2]), Plus(S[k1], S[k2])), 0.5f);
    for (int face = 0; face < 6; ++face) {
      int c = crossing.size() == 1 ? FaceCrossingsAtCorner(E, k1, face, min, max, motion, scan)
                                   : FaceCrossingsAtEdge(E, k1, k2, face, min, max, motion, scan);
      AccumulateContact(c, total, scan.ho, scan.hb, borderHeight, oppositeHeight);
    }
    n = int(crossing.size());
  } else {
    if (CornerCrossingsInside(S, E, min, max, faceNormal)) return 3;
    for (int face = 0; face < 6; ++face) {
      int c = FaceCrossings(S, E, face, min, max, scan);
      oppositeHeight = std::min(oppositeHeight, scan.ho);
      if (scan.hb != kNone) borderHeight = std::max(borderHeight, scan.hb);
      total += c;
    }
    // An edge belongs to two faces and is counted by both, so four edges through the rectangle
    // make a total of 8 and a result of 4.
    n = total / 2;
  }
  // With total 0 the branch above gives n = 0, so the whole-box test matters just for one or two
  // crossing corners.
  if (total == 0) return n == 0 || !BoxTouchesRect(E, min, max) ? 0 : n;
  return n;
}
