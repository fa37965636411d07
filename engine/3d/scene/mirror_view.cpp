/*
 * Calculates the camera from which the picture in a flat mirror or refracting surface is drawn.
 * PlanarView takes the eye into the surface's own frame, mirrors or shifts it there, and projects
 * the corners across the new line of sight to get distances, extents, clip plane and texture
 * record. It returns nothing when the surface is seen edge-on, from a back that the flags do not
 * enable, or with a corner almost at the eye. GroundMirrorView handles the plane y = 0, where
 * mirroring only flips the sign of y.
 */
#include "engine/3d/scene/mirror_view.h"

#include <algorithm>
#include <cmath>

#include "engine/3d/scene/matrix_44d.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"

namespace mirror_geometry {

constexpr double kRightAngle = 1.5707963;
constexpr float kHalfTurn = 3.1415925f;
// tan(pi / 4): the widest a mirror may reach, per unit of distance.
const double kViewSlope = std::tan(0.78539815);

XYZ Minus(const XYZ& a, const XYZ& b) { return XYZ{a.x - b.x, a.y - b.y, a.z - b.z}; }
XYZ Plus(const XYZ& a, const XYZ& b) { return XYZ{a.x + b.x, a.y + b.y, a.z + b.z}; }
XYZ Times(const XYZ& a, double k) { return XYZ{float(a.x * k), float(a.y * k), float(a.z * k)}; }
double Dot(const XYZ& a, const XYZ& b) { return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z; }
XYZ Cross(const XYZ& a, const XYZ& b) {
  XYZ out{};
  CrossProduct(a, b, out);
  return out;
}
XYZ Unit(XYZ v) {
  Normalization(v);
  return v;
}
XYZ Through(const Matrix4& m, XYZ p) {
  Transform(m, p);
  return p;
}

bool IsHalfTurn(double a) { return a > 3.141 && a < 3.142; }

// The rotation that turns `from` onto `to`; false when they already agree.
bool TurnOnto(const XYZ& from, const XYZ& to, const XYZ& halfTurnAxis, Matrix4& r) {
  const double a = VectorAngle(from, to);
  // The matrix is left unset here, so callers multiply by it only when the result is true.
  if (a <= 0.001) return false;
  // Opposite vectors have a zero cross product and so give no axis; the caller supplies one, which
  // must be perpendicular to `from`.
  if (IsHalfTurn(a)) {
    rotation_arbitrary(kHalfTurn, halfTurnAxis, r);
  } else {
    rotation_arbitrary(float(a), Cross(from, to), r);
  }
  return true;
}

// The row-major copy is read by InvertMatrix44d as the transpose. Inverting and transposing
// commute, so copying back with the same indices gives the right inverse. When it fails, `out` is
// untouched.
bool Inverse(const Matrix4& m, Matrix4& out) {
  DoubleMatrix44 d{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) d[size_t(i * 4 + j)] = m[i][j];
  DoubleMatrix44 inverse{};
  if (!InvertMatrix44d(inverse, d)) return false;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out[i][j] = float(inverse[size_t(i * 4 + j)]);
  return true;
}

std::optional<MirrorView> PlanarView(const MirrorSurface& surface, bool reflect, uint8_t mirrorFlags,
                                     float transparency) {
  Matrix4 matrix;
  std::copy(&surface.matrix[0][0], &surface.matrix[0][0] + 16, &matrix[0][0]);
  // A mirror larger than the view would show is cut down to what it can.
  const XYZ origin = Through(matrix, XYZ{0, 0, 0});
  // The slope is 1, so an eye 10 away gives a reach of 7, and a mirror 20 wide is cut from a half
  // width of 10 to 7.
  const double reach = kViewSlope * Distance(origin, surface.eye) * 0.7;
  const float halfW = surface.size.w / 2, halfH = surface.size.h / 2;
  const float hx = float(std::min<double>(halfW, reach));
  const float hy = float(std::min<double>(halfH, reach));

  Matrix4 turn;
  // From here on the surface lies in the local plane z = 0, as the mirrored eye and the corners
  // below require.
  if (TurnOnto(XYZ{0, 0, 1}, surface.normal, XYZ{0, 1, 0}, turn)) array_multiplication_444(matrix, turn, matrix);
  XYZ localEye = surface.eye;
  if (Matrix4 inverse; Inverse(matrix, inverse)) Transform(inverse, localEye);

  const double a = VectorAngle(XYZ{0, 0, 1}, localEye);
  // An eye in the surface's plane sees it edge-on, with no area to show.
  if (std::fabs(a - kRightAngle) < 0.001) return std::nullopt;
  const bool behind = a > kRightAngle;
  if (behind && !(mirrorFlags & (reflect ? kMirrorFlagBackReflection : kMirrorFlagBackRefraction))) return std::nullopt;
  // Reflection puts the eye at its mirror image behind z = 0. Refraction moves it along local y
  // instead: a transparency of 0.8 shifts it by -1, and 1 leaves it in place.
  if (reflect)
    localEye.z = -localEye.z;
  else
    localEye.y += (transparency - 1) * 5;

  const std::array<XYZ, 4> corners{Through(matrix, XYZ{-hx, hy, 0}), Through(matrix, XYZ{hx, hy, 0}),
                                   Through(matrix, XYZ{hx, -hy, 0}), Through(matrix, XYZ{-hx, -hy, 0})};
  MirrorView view;
  view.eye = Through(matrix, localEye);
  for (const XYZ& c : corners)
    if (Distance(c, view.eye) < 0.005f) return std::nullopt;

  const XYZ& c1 = corners[0];
  const XYZ& c2 = corners[1];
  const XYZ& c3 = corners[2];
  const XYZ& c4 = corners[3];
  const XYZ target = Times(Plus(Plus(c1, c2), Plus(c3, c4)), 0.25);
  // The normal points to the side the picture shows: seen from the front, that is the front for
  // reflection and the back for refraction. An eye behind the surface swaps the two.
  const bool frontWinding = reflect != behind;
  const XYZ n = frontWinding ? Unit(Cross(Minus(c1, c2), Minus(c3, c2))) : Unit(Cross(Minus(c3, c2), Minus(c1, c2)));
  view.clipPlane = {n.x, n.y, n.z, -Dot(n, c1)};

  // The corners projected from the eye onto the plane through the nearest
  // corner across the line of sight.
  const XYZ q = Unit(Minus(target, view.eye));
  XYZ nearest = c2;
  for (const XYZ* c : {&c1, &c3, &c4})
    if (Distance(*c, view.eye) < Distance(nearest, view.eye)) nearest = *c;
  const double across = Dot(q, Minus(nearest, view.eye));
  auto project = [&](const XYZ& p) {
    const XYZ d = Minus(p, view.eye);
    const double along = Dot(q, d);
    // Scales the offset from the eye: with the plane at 2 and a point at 4 along the sight, the
    // offset is halved. A point level with the eye has no projection and is returned unchanged.
    return along != 0 ? Plus(view.eye, Times(d, across / along)) : p;
  };
  std::array<XYZ, 4> projected{};
  for (size_t i = 0; i < 4; ++i) projected[i] = project(corners[i]);
  view.target = project(target);
  view.nearDistance = Distance(view.target, view.eye);
  view.farDistance = 20 * view.nearDistance;
  view.up = Minus(Times(Plus(projected[0], projected[1]), 0.5), view.target);

  // The frame that looks along the view, upper edge up.
  Matrix4 frame;
  MakeLookAlongMatrix(view.target, view.eye, frame, reflect ? 1 : 0);
  for (XYZ& p : projected) Transform(frame, p);
  const XYZ upperMiddle = Times(Plus(projected[0], projected[1]), 0.5);
  // Rolls the frame about the line of sight until the upper edge's middle lies along +y. The roll
  // also goes into `frame`, so that the recorded corners turn with the projected ones.
  if (Matrix4 upright; TurnOnto(upperMiddle, XYZ{0, 1, 0}, XYZ{0, 0, 1}, upright)) {
    for (XYZ& p : projected) Transform(upright, p);
    array_multiplication_444(upright, frame, frame);
  }
  float least = 0, greatest = 0, lowest = 0, highest = 0;
  for (const XYZ& p : projected) {
    least = std::min(least, p.x);
    greatest = std::max(greatest, p.x);
    lowest = std::min(lowest, p.y);
    highest = std::max(highest, p.y);
  }
  // The view is symmetric about its axis, so the wider side counts: x from -2 to 3 gives 3.
  view.right = std::max(-least, greatest);
  view.top = std::max(-lowest, highest);

  // Stores the unprojected corners, reordered to start at the lower left as MirrorPlaneRecord
  // asks.
  view.record.corners = {Through(frame, c4), Through(frame, c3), Through(frame, c2), Through(frame, c1)};
  view.record.nearDistance = reflect ? view.nearDistance : -view.nearDistance;
  // Maps the extent onto half the texture: a right of 4 gives 0.125, and 4 * 0.125 = 0.5. An
  // extent of 0 gives scale 0 instead of a division by zero.
  view.record.scaleX = view.right > 0 ? 0.5f / view.right : 0;
  view.record.scaleY = view.top > 0 ? 0.5f / view.top : 0;
  // The fraction cut from each half side: 10 reduced to 7 gives 0.3, and an uncut mirror gives 0.
  view.clamp = XY{halfW > 0 ? (halfW - hx) / halfW : 0, halfH > 0 ? (halfH - hy) / halfH : 0};
  return view;
}

}  // namespace mirror_geometry

std::optional<MirrorView> PlanarMirrorView(const MirrorSurface& surface, bool reflect, uint8_t mirrorFlags,
                                           float transparency) {
  return mirror_geometry::PlanarView(surface, reflect, mirrorFlags, transparency);
}

// The target is passed through unmirrored, so `centre` is taken as the point the mirrored eye
// looks at. The extents and distances are the caller's; record and clamp are not set here.
MirrorView GroundMirrorView(const XYZ& eye, const XYZ& centre, const XYZ& up, float right, float top,
                            float nearDistance, float farDistance) {
  MirrorView view;
  view.target = centre;
  view.eye = XYZ{eye.x, -eye.y, eye.z};
  view.up = XYZ{up.x, -up.y, up.z};
  view.clipPlane = {0, 1, 0, 0};
  view.nearDistance = nearDistance;
  view.farDistance = farDistance;
  view.right = right;
  view.top = top;
  return view;
}
