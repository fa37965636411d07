/*
 * Tests a box-shaped mover, or the boxes in a group, against a plane and turns a contact into new
 * motion values in the collision record. The corners at the start and end of the step are mapped
 * into the plane's frame, where the number of lowest corners picks corner, edge or face handling.
 * The handlers adjust step and speed in that frame, and Finish writes the step back in world
 * space. Some contacts only reverse the speed and leave the recorded step as it was. The group
 * tests repeat the single-box test for their children.
 */
#include "engine/geometry/collision/box_contact.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <vector>

#include "engine/geometry/collision/collision_frame.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"

using namespace collision_detail;

namespace {

// Stands for "no value": negated for a missing border height, and as the width when no row of the
// overhang table applies.
constexpr float kNone = 100000.0f;

// A zero divisor gives 0, so a box without size (half diagonal 0) gets speed 0 instead of an
// infinite one.
float Ratio(float a, float b) { return b == 0 ? 0 : a / b; }

XYZ Centre(XYZ lo, XYZ hi) { return XYZ{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2}; }

// One step of a box mover against a plane, worked out in the plane's frame:
// the plane is z = 0, the rectangle [min.x, max.x] × [min.y, max.y], and the
// frame is turned over when the box comes from below the plane, so that the
// box always comes from +z.
class BoxLanding {
 public:
  // `min` and `max` must already be in the plane's frame, while the corners and `endCentre` come
  // in world space and are mapped by Run. The contact normal starts along z with the length of n.
  BoxLanding(CollisionStruct& record, const BoxCorners& start, const BoxCorners& end, XYZ endCentre, XYZ min, XYZ max,
             XYZ n, XYZ halfSize)
      : record_(record),
        S_(start),
        E_(end),
        endCentre_(endCentre),
        min_(min),
        max_(max),
        contactNormal_{0, 0, Length(n)},
        H_(Length(halfSize)) {}

  int Run(const Matrix4* placement, const Matrix4* rotation);

 private:
  using Landing = std::function<int()>;

  void MapAll(const Matrix4& m);
  // The side is the one the step starts on, so that a box whose centre
  // passes the plane within one step still lands on the side it came from;
  // a step that starts on the plane takes the side it ends on.
  bool ComesFromBelow() const { return from_.z != 0 ? from_.z < 0 : endCentre_.z < 0; }
  void TakeBounds();
  bool Outside(XYZ p) const { return p.x > max_.x || p.y > max_.y || p.x < min_.x || p.y < min_.y; }
  bool BoundsWithinRect() const {
    return cmax_.x <= max_.x && cmax_.y <= max_.y && cmin_.x >= min_.x && cmin_.y >= min_.y;
  }
  XYZ ToWorld(XYZ v) const { return frame_.OutVector(v); }

  int OneCorner(int a);
  int TwoCorners(int a, int b);
  int Face();
  int Overhang(const XYZ* A, const XYZ* B);
  int Crossing(const XYZ* A, const XYZ* B, const Landing& landing);
  int CornerLanding(int a);
  int EdgeLanding(int a, int b);
  bool OverhangResponse(const XYZ* A, const XYZ* B, XYZ N, float p);
  bool TipResponse(XYZ C, XYZ M);
  void TranslateBoxToPlane();
  void LandingSpeed(float drop, float rectCentre, float boxCentre, float boxHigh, float boxLow, float rectHigh,
                    float rectLow);
  int Finish(int code);

  CollisionStruct& record_;
  BoxCorners S_, E_;
  XYZ endCentre_, min_, max_;
  XYZ contactNormal_;
  float H_;  // the half diagonal
  XYZ from_ = zeroPoint3, to_ = zeroPoint3;
  XYZ cmin_ = zeroPoint3, cmax_ = zeroPoint3;
  CollisionFrame frame_;
  bool halfTurn_ = false;
  bool movingAway_ = false;
};

// Step, centre and corners must all go through the same matrix, or the heights compared later
// would belong to different frames.
void BoxLanding::MapAll(const Matrix4& m) {
  for (XYZ* p : {&from_, &to_, &endCentre_}) Transform(m, *p);
  for (XYZ& p : S_) Transform(m, p);
  for (XYZ& p : E_) Transform(m, p);
}

void BoxLanding::TakeBounds() {
  cmin_ = cmax_ = E_[0];
  for (XYZ c : E_) {
    cmin_ = XYZ{std::min(cmin_.x, c.x), std::min(cmin_.y, c.y), std::min(cmin_.z, c.z)};
    cmax_ = XYZ{std::max(cmax_.x, c.x), std::max(cmax_.y, c.y), std::max(cmax_.z, c.z)};
  }
}

int BoxLanding::Run(const Matrix4* placement, const Matrix4* rotation) {
  if (placement) {
    // The inverse of the placement takes world points into the obstacle's own frame; a placement
    // that cannot be inverted counts as no contact.
    std::copy(&(*placement)[0][0], &(*placement)[0][0] + 16, &frame_.in[0][0]);
    if (!GetInverseMatrix(frame_.in)) return 0;
  } else {
    InitialMatrix(frame_.in);
  }
  if (rotation) array_multiplication_444(*rotation, frame_.in, frame_.in);
  from_ = record_.from;
  to_ = record_.to;
  MapAll(frame_.in);
  TakeBounds();
  // Only the box at the end of the step is compared with the rectangle; bounds that just touch
  // still count as overlapping.
  if (max_.x < cmin_.x || max_.y < cmin_.y || cmax_.x < min_.x || cmax_.y < min_.y) return 0;
  // No contact when the step stays on one side and the end box is clear of the plane: z from 5 to
  // 3 with a box from 2 to 4 gives 15 > 0 and 8 > 0. A box reaching from -1 to 5 goes on.
  if (from_.z * to_.z > 0 && cmin_.z * cmax_.z > 0) return 0;
  if (ComesFromBelow()) {
    // The half turn about x negates z, so the bounds have to be taken again, and frame_ is turned
    // along with the points so that results still map back to the world.
    halfTurn_ = true;
    Matrix4 half;
    rotation_x(float(kEnginePi), half);
    MapAll(half);
    frame_.TurnOver();
    TakeBounds();
  }
  if (!frame_.Complete()) return 0;
  movingAway_ = from_.z > 0 && to_.z > 0 && to_.z > from_.z;
  // Corners within 0.001 of the lowest count as equally low: one is a corner landing, two an edge,
  // four a face. Other counts, such as all eight of a box flatter than that, give code 0, though
  // Finish still writes the record.
  std::vector<int> lowest;
  for (int i = 0; i < 8; ++i)
    if (E_[i].z - cmin_.z < 0.001f) lowest.push_back(i);
  switch (lowest.size()) {
    case 1:
      return OneCorner(lowest[0]);
    case 2:
      return TwoCorners(lowest[0], lowest[1]);
    case 4:
      return Face();
    default:
      return Finish(0);
  }
}

// A lowest corner that went through the plane in this step lands. On the border, or for a box
// moving away or turned over, it lands only if it is at the plane or the whole box is within the
// rectangle. Crossing settles the remaining cases.
int BoxLanding::OneCorner(int a) {
  XYZ A = E_[a];
  if (Outside(A)) return Overhang(&A, nullptr);
  // Kept as a callable because a landing shifts the box and changes the record, which must not
  // happen if Crossing settles on an overhang.
  Landing landing = [this, a] { return CornerLanding(a); };
  bool onBorder = A.x == max_.x || A.y == max_.y || A.x == min_.x || A.y == min_.y;
  if (movingAway_ || halfTurn_ || onBorder) {
    if (std::fabs(cmin_.z) <= 0.001f || BoundsWithinRect()) return landing();
    return Crossing(&A, nullptr, landing);
  }
  if (A.z * S_[a].z < 0) return landing();
  return Crossing(&A, nullptr, landing);
}

int BoxLanding::TwoCorners(int a, int b) {
  XYZ A = E_[a], B = E_[b];
  // Both ends must be beyond the same border: an edge longer than the rectangle can have both ends
  // outside and still lie across it.
  bool bothBeyond = (A.x > max_.x && B.x > max_.x) || (A.x < min_.x && B.x < min_.x) ||
                    (A.y > max_.y && B.y > max_.y) || (A.y < min_.y && B.y < min_.y);
  if (bothBeyond) return Overhang(&A, &B);
  Landing landing = [this, a, b] { return EdgeLanding(a, b); };
  bool insideX = A.x > min_.x && A.x < max_.x && B.x > min_.x && B.x < max_.x;
  bool insideY = A.y > min_.y && A.y < max_.y && B.y > min_.y && B.y < max_.y;
  if (movingAway_ || halfTurn_ || (!insideX && !insideY)) {
    if (std::fabs(cmin_.z) > 0.001f && !BoundsWithinRect()) return Crossing(&A, &B, landing);
    return landing();
  }
  if (A.z * S_[a].z < 0 || B.z * S_[b].z < 0) return landing();
  return Crossing(&A, &B, landing);
}

int BoxLanding::Face() {
  float drop = std::fabs(from_.z - to_.z);
  // Without a drop there is no landing speed to work out: the motion is reversed and the recorded
  // step stays as it is.
  if (drop < 0.000001f) {
    record_.speed = -record_.speed;
    return 1;
  }
  drop = std::min(drop, 3.0f);
  XYZ C = Centre(cmin_, cmax_);
  XYZ R = Centre(min_, max_);
  float dx = std::fabs(C.x - R.x), dy = std::fabs(C.y - R.y);
  // An overhang also needs the centres more than 0.01 apart, so a larger box set centrally on the
  // rectangle comes to rest.
  bool overhangX = dx > 0.01f && (cmax_.x > max_.x || cmin_.x < min_.x);
  bool overhangY = dy > 0.01f && (cmax_.y > max_.y || cmin_.y < min_.y);
  // With an overhang on both axes the larger centre offset decides, and x wins a tie. The
  // direction runs along the border concerned, hence along x for an overhang in y.
  if (overhangY && (!overhangX || dy > dx)) {
    LandingSpeed(drop, R.y, C.y, cmax_.y, cmin_.y, max_.y, min_.y);
    record_.direction = ToWorld(XYZ{C.y > R.y ? 1.0f : -1.0f, 0, 0});
  } else if (overhangX) {
    LandingSpeed(drop, R.x, C.x, cmax_.x, cmin_.x, max_.x, min_.x);
    record_.direction = ToWorld(XYZ{0, C.x > R.x ? 1.0f : -1.0f, 0});
  } else {
    record_.speed = 0;
  }
  // Rest the face on the plane.
  float p = -cmin_.z;
  // A lowest height of -0.4 gives p = 0.4. Both ends take the same shift, so the step keeps its
  // length and direction.
  if (p != 0) {
    XYZ shift = TranslateToHeight(p, Minus(from_, to_));
    from_ = Plus(from_, shift);
    to_ = Plus(to_, shift);
  }
  return Finish(1);
}

// Handles lowest corners beyond the border: no crossing means no contact, otherwise the code is 2.
// If OverhangResponse only reversed the speed, Finish is skipped and the record keeps its step and
// normal.
int BoxLanding::Overhang(const XYZ* A, const XYZ* B) {
  XYZ N = zeroVector3;
  float borderHeight, oppositeHeight;
  if (BoxPlaneCrossings(S_, E_, min_, max_, N, borderHeight, oppositeHeight) < 1) return 0;
  if (OverhangResponse(A, B, N, std::max(0.0f, -oppositeHeight))) return 2;
  return Finish(2);
}

// The count of crossings decides: none is no contact, four or more run the landing, one to three
// are treated as an overhang.
int BoxLanding::Crossing(const XYZ* A, const XYZ* B, const Landing& landing) {
  XYZ N = zeroVector3;
  float borderHeight, oppositeHeight;
  int n = BoxPlaneCrossings(S_, E_, min_, max_, N, borderHeight, oppositeHeight);
  if (n == 0) return 0;
  if (n >= 4) return landing();
  // Turned over, a border that no face crossed gives no depth to go back by.
  float p = !halfTurn_ ? std::max(0.0f, -oppositeHeight) : borderHeight == -kNone ? 0 : -borderHeight;
  if (OverhangResponse(A, B, N, p)) return 2;
  return Finish(2);
}

int BoxLanding::CornerLanding(int a) {
  TranslateBoxToPlane();
  // The answer is not needed here: even if only the speed was reversed, the shifted step is
  // written back.
  TipResponse(Centre(cmin_, cmax_), E_[a]);
  return Finish(1);
}

int BoxLanding::EdgeLanding(int a, int b) {
  TranslateBoxToPlane();
  // Read after the shift, since that has moved the corners.
  XYZ A = E_[a], B = E_[b];
  XYZ M{(A.x + B.x) / 2, (A.y + B.y) / 2, 0};
  XYZ C = Centre(cmin_, cmax_);
  C.z = 0;
  // Without a drop only the speed is reversed, and the record keeps the step from before the
  // shift.
  if (TipResponse(C, M)) return 1;
  return Finish(1);
}

// The bounds are taken again because both callers read the box's centre from them next.
void BoxLanding::TranslateBoxToPlane() {
  XYZ shift = TranslateToHeight(-cmin_.z, Minus(from_, to_));
  for (XYZ& p : E_) p = Plus(p, shift);
  from_ = Plus(from_, shift);
  to_ = Plus(to_, shift);
  TakeBounds();
}

// Returns true if it only reversed the speed. Otherwise it has set new motion, a new contact
// normal and, for a depth p, a shifted step, which the caller still has to write back through
// Finish.
bool BoxLanding::OverhangResponse(const XYZ* A, const XYZ* B, XYZ N, float p) {
  float drop = std::fabs(from_.z - to_.z);
  // A box already moving at more than 0.1 is also just turned back when the step's drop is under
  // 1.
  if (drop < 0.000001f || (drop < 1 && record_.speed > 0.1f)) {
    record_.speed = -record_.speed;
    return true;
  }
  drop = std::min(drop, 3.0f);
  XYZ C = Centre(cmin_, cmax_);
  // B is null for a single corner; then A alone decides.
  auto beyond = [&](auto test) { return test(*A) && (!B || test(*B)); };
  float widthX = cmax_.x - cmin_.x, widthY = cmax_.y - cmin_.y;
  // One row of the overhang table: direction t, the point Q on the border level with the box's
  // centre, and the box's width W across that border.
  struct Choice {
    XYZ t;
    XYZ Q;
    float W;
    bool clearY;  // else x is cleared
  };
  // The first matching row wins, so the order matters: lowest corners beyond a border come before
  // a box that merely sticks out, and x comes before y in both groups.
  Choice c{record_.direction, zeroPoint3, kNone, false};
  bool open = false;
  if (beyond([&](XYZ q) { return q.x > max_.x; }))
    c = {{0, C.x < max_.x ? -1.0f : 1.0f, 0}, {max_.x, C.y, 0}, widthX, true};
  else if (beyond([&](XYZ q) { return q.x < min_.x; }))
    c = {{0, C.x > min_.x ? 1.0f : -1.0f, 0}, {min_.x, C.y, 0}, widthX, true};  // NOLINT(bugprone-branch-clone)
  else if (beyond([&](XYZ q) { return q.y > max_.y; }))
    c = {{C.y < max_.y ? 1.0f : -1.0f, 0, 0}, {C.x, max_.y, 0}, widthY, false};
  else if (beyond([&](XYZ q) { return q.y < min_.y; }))
    c = {{C.y > min_.y ? -1.0f : 1.0f, 0, 0}, {C.x, min_.y, 0}, widthY, false};
  else if (cmax_.x > max_.x)
    c = {{0, C.x < max_.x ? 1.0f : -1.0f, 0}, {max_.x, C.y, 0}, widthX, true};
  // The overhang table gives this row the same direction as the row "beyond
  // min.x" above, not the mirror of the row "cmax.x > max.x"; kept as the
  // table has it (hence the checker's note on the repeated branch).
  else if (cmin_.x < min_.x)
    c = {{0, C.x > min_.x ? 1.0f : -1.0f, 0}, {min_.x, C.y, 0}, widthX, true};
  else if (cmax_.y > max_.y)
    c = {{C.y < max_.y ? -1.0f : 1.0f, 0, 0}, {C.x, max_.y, 0}, widthY, false};
  else if (cmin_.y < min_.y)
    c = {{C.y > min_.y ? 1.0f : -1.0f, 0, 0}, {C.x, min_.y, 0}, widthY, false};
  else
    open = true;  // keeps the record's own direction
  // With e = 1, drop = 2, H_ = 2.5 and W = 4, s is 1 * 2 * 0.05 / 2.5 = 0.04 and f is 3 / 4 =
  // 0.75. Without a matching row e is the current speed and W is kNone, which puts f close to 1.
  float e = open ? record_.speed : Distance(C, c.Q);
  float s = Ratio(e * drop * 0.05f, H_);
  float f = Ratio(c.W - e, c.W);
  // The record's own direction is already in world space and must not be mapped again.
  UpdateBounceMotion(record_, open ? c.t : ToWorld(c.t), s, f);
  // The part along the border is dropped, so the normal leans only across it.
  contactNormal_ = c.clearY ? XYZ{N.x, 0, N.z} : XYZ{0, N.y, N.z};
  // The box comes from +z: the normal faces that side whatever way the plane faces.
  if (contactNormal_.z < 0) contactNormal_ = Negated(contactNormal_);
  if (std::fabs(p) > 0.0001f) {
    XYZ shift = TranslateToHeight(p, Minus(to_, from_));
    from_ = Plus(from_, shift);
    to_ = Plus(to_, shift);
  }
  return false;
}

bool BoxLanding::TipResponse(XYZ C, XYZ M) {
  float drop = std::fabs(from_.z - to_.z);
  if (drop < 0.000001f) {
    record_.speed = -record_.speed;
    return true;
  }
  // Above a drop of 1 the tipping speed no longer grows with the fall.
  drop = std::min(drop, 1.0f);
  // Across the line from the box's centre to the point it stands on.
  XYZ t{M.y - C.y, C.x - M.x, 0};
  // With the centre 1 away from the support, drop = 1 and H_ = 2, s is 0.025 and f is 0.95. Beyond
  // s = 0.25 f stays at 0.5, the value 1 - 2 * s has there. A centre right above the support gives
  // s = 0.
  float s = Ratio(std::hypot(M.x - C.x, M.y - C.y) * drop * 0.05f, H_);
  float f = s <= 0.25f ? 1 - 2 * s : 0.5f;
  UpdateBounceMotion(record_, ToWorld(t), s, f);
  return false;
}

void BoxLanding::LandingSpeed(float drop, float rectCentre, float boxCentre, float boxHigh, float boxLow,
                              float rectHigh, float rectLow) {
  float W = boxHigh - boxLow;
  if (W <= 0) return;
  // Sticking out on both sides, the box takes its speed from the centre offset and keeps its old
  // factor.
  if (boxHigh > rectHigh && boxLow < rectLow) {
    record_.speed = drop * std::fabs(rectCentre - boxCentre) * 0.05f / W;
  } else if (boxHigh > rectHigh) {
    record_.factor = (rectHigh - boxLow) / W;
    record_.speed = drop * (boxHigh - rectHigh) * 0.05f / W;
  } else {
    // Here boxLow is below rectLow, since Face calls this only for an axis on which the box sticks
    // out.
    record_.factor = (boxHigh - rectLow) / W;
    record_.speed = drop * (rectLow - boxLow) * 0.05f / W;
  }
}

// Must follow the last change to from_, to_ and contactNormal_. A box moving away keeps the old
// normal and loses its bounce, except for an overhang (code 2), which sets the normal regardless.
int BoxLanding::Finish(int code) {
  record_.from = frame_.Out(from_);
  record_.to = frame_.Out(to_);
  if (!movingAway_ || code == 2)
    record_.normal = ToWorld(contactNormal_);
  else
    record_.bounce = 0;
  return code;
}

SurfaceInterface* SurfaceOf(Object3DInterface& object) {
  Shape3DInterface* shape = object.AsShape3DInterface();
  return shape ? shape->GetSurface() : nullptr;
}

// The box's corners where it stands and where the step ends (with the end
// orientation of the record), and its centre there.
struct BoxStep {
  XYZ halfSize;
  BoxCorners start, end;
  XYZ endCentre = zeroPoint3;
};

// Corners start out about the box's own centre; if a matrix is not available, that set stays
// unmapped.
BoxStep MoveBox(const CollisionStruct& record, Object3DInterface& box) {
  BoxStep step;
  BoxCorners corners;
  GetBoxCorners(step.halfSize, corners, box);
  step.start = step.end = corners;
  Matrix4 m;
  if (box.GetGeometryMatrix(m))
    for (XYZ& p : step.start) Transform(m, p);
  if (box.GetPlacementAt(record.to, record.axis, record.angle, m)) {
    for (XYZ& p : step.end) Transform(m, p);
    Transform(m, step.endCentre);
  }
  return step;
}

// The landing on the plane through the points (in the obstacle's own
// frame) with normal n; a contact point is the shortened end of the step.
int LandOnPlane(CollisionStruct& record, Object3DInterface& obstacle, Object3DInterface& box,
                std::span<const XYZ> points, XYZ n) {
  BoxStep step = MoveBox(record, box);
  Matrix4 placement, rotation;
  bool placed = obstacle.GetGeometryMatrix(placement);
  bool turned = RotationOnto(n, XYZ{0, 0, 1}, rotation);
  auto turnedPoint = [&](XYZ p) {
    if (turned) Transform(rotation, p);
    return p;
  };
  // The span must not be empty, which the callers check. The rectangle is measured with the same
  // rotation that Run receives, so that both lie in one frame.
  XYZ min = turnedPoint(points[0]), max = min;
  for (XYZ point : points) {
    XYZ p = turnedPoint(point);
    min = XYZ{std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = XYZ{std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
  BoxLanding landing(record, step.start, step.end, step.endCentre, min, max, n, step.halfSize);
  int code = landing.Run(placed ? &placement : nullptr, turned ? &rotation : nullptr);
  if (code != 0) record.contact = record.to;
  return code;
}

}  // namespace

bool IsBoxMover(Object3DInterface& object) {
  uint32_t tag = object.ObjTag3D();
  if (tag & kTag3DGeoBox) return true;
  if (!(tag & kTag3DShape)) return false;
  SurfaceInterface* surface = SurfaceOf(object);
  return surface && surface->SurfaceType() == kSurfaceBox;
}

void GetBoxCorners(XYZ& halfSize, BoxCorners& corners, Object3DInterface& box) {
  SurfaceInterface* surface = SurfaceOf(box);
  FaceSetInterface* faces = box.AsFaceSetInterface();
  // With neither a surface nor a face set the size is zero and all corners fall on the centre. A
  // size of (2, 4, 6) gives the half size (1, 2, 3) and corner 0 at (-1, 2, 3).
  XYZ size = surface ? surface->BoxSize() : faces ? faces->BoxSizes() : zeroVector3;
  float hx = size.x / 2, hy = size.y / 2, hz = size.z / 2;
  halfSize = XYZ{hx, hy, hz};
  corners = {XYZ{-hx, hy, hz}, {-hx, -hy, hz},  {hx, -hy, hz},  {hx, hy, hz},
             {-hx, hy, -hz},   {-hx, -hy, -hz}, {hx, -hy, -hz}, {hx, hy, -hz}};
}

int CollisionPlaneBox(CollisionStruct& record, Object3DInterface* plane, Object3DInterface* box) {
  record.box_contact = 1;
  SurfaceInterface* surface = plane ? SurfaceOf(*plane) : nullptr;
  const XYZMatrix* grid = surface ? surface->GetDrawPoints() : nullptr;
  if (!grid || grid->PointCount() == 0 || !box) return 0;
  std::span<const XYZ> points(grid->Points(), size_t(grid->PointCount()));
  // `surface` cannot be null here, because the grid that was just checked came from it.
  return LandOnPlane(record, *plane, *box, points, surface->PlaneNormal());
}

int CollisionGeoPlaneBox(CollisionStruct& record, Object3DInterface* geoPlane, Object3DInterface* box) {
  record.box_contact = 1;
  FaceSetInterface* faces = geoPlane ? geoPlane->AsFaceSetInterface() : nullptr;
  const XYZStream* points = faces ? faces->GetPoints() : nullptr;
  if (ElementCount(points) == 0 || !box) return 0;
  std::span<const XYZ> view(points->Elements(), size_t(points->count));
  // The points of a "GeoPlane" are taken to face +z in its own frame, so the normal is fixed.
  return LandOnPlane(record, *geoPlane, *box, view, XYZ{0, 0, 1});
}

namespace {

using BoxTest = int (*)(CollisionStruct&, Object3DInterface*, Object3DInterface*);

// `path` holds the groups being walked; a group met again inside itself is
// not walked twice.
uint8_t GroupOnPlane(CollisionStruct& record, Object3DInterface* plane, Object3DInterface& group, bool& othersFound,
                     BoxTest test, bool anyContact, std::vector<Object3DInterface*>& path) {
  // Walks the children until one counts as a hit, so othersFound covers only the children visited
  // up to then.
  othersFound = false;
  if (std::find(path.begin(), path.end(), &group) != path.end()) return 0;
  path.push_back(&group);
  uint8_t hit = 0;
  for (Object3DInterface* child = group.NextChild3D(nullptr); child && !hit; child = group.NextChild3D(child)) {
    if (IsBoxMover(*child)) {
      int code = test(record, plane, child);
      // Without anyContact an overhang (code 2) does not end the walk, and the next child is
      // tested with the record as that overhang left it.
      hit = code == 1 || (anyContact && code != 0);
    } else if (child->ObjTag3D() & kTag3DGroup) {
      bool childOthers = false;
      hit = GroupOnPlane(record, plane, *child, childOthers, test, anyContact, path);
      othersFound = othersFound || childOthers;
    } else {
      othersFound = true;
    }
  }
  // Removing the group again lets it be walked once more where it appears beside itself rather
  // than inside itself.
  path.pop_back();
  return hit;
}

}  // namespace

uint8_t CollisionPlaneGroup(CollisionStruct& record, Object3DInterface* plane, Object3DInterface* group,
                            bool& othersFound) {
  othersFound = false;
  std::vector<Object3DInterface*> path;
  return group ? GroupOnPlane(record, plane, *group, othersFound, CollisionPlaneBox, false, path) : 0;
}

uint8_t CollisionGeoPlaneGroup(CollisionStruct& record, Object3DInterface* geoPlane, Object3DInterface* group,
                               bool& othersFound) {
  othersFound = false;
  std::vector<Object3DInterface*> path;
  return group ? GroupOnPlane(record, geoPlane, *group, othersFound, CollisionGeoPlaneBox, true, path) : 0;
}

// At rest the record takes s and f, but keeps its direction if d is the same or opposite; opposite
// makes the speed negative. Once moving, direction and factor stay, and s only changes the signed
// speed.
void UpdateBounceMotion(CollisionStruct& record, XYZ d, float s, float f) {
  float theta = VectorAngle(record.direction, d);
  float& speed = record.speed;
  if (std::fabs(speed) < 0.00001f) {
    record.factor = f;
    if (theta < 0.001f) {
      speed = s;
    } else if (IsHalfTurn(theta)) {
      speed = -s;
    } else {
      record.direction = d;
      speed = s;
    }
  } else if (theta < float(kEngineHalfPi)) {
    // For d on the same side the larger speed wins: 0.2 and 0.3 give 0.3. Against a backward speed
    // of -0.2, s = 0.3 leaves 0.1.
    if (speed > 0)
      speed = std::max(speed, s);
    else
      speed = s > -speed ? speed + s : s;
  } else if (speed > 0) {
    // For d on the opposite side a stronger s reverses the motion: speed 0.2 and s = 0.3 give
    // -0.1.
    speed = s >= speed ? speed - s : -s;
  } else if (s > -speed) {
    speed = -s;
  }
}
