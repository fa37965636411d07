/*
 * Reduces each obstacle to axis-aligned rectangles on z = 0 and tests the swept sphere against
 * them. CollisionPlanePoints turns the normal onto +z and takes the bounds of the points, then
 * CollisionPlaneRect maps the step into that frame, lets RectContact find the contact and maps the
 * result back. The record is the shared state: it is written only on contact, and a later test on
 * the same record sees the moved step. A box is six such rectangles tried in turn.
 */
#include "engine/geometry/collision/plane_intersection.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/geometry/collision/collision_frame.h"
#include "engine/geometry/collision/sphere_intersection.h"
#include "engine/geometry/hit_test.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"

using namespace collision_detail;

namespace {

// The point of the path where coordinate `axis` reaches `value`.
XYZ PathWhere(XYZ from, XYZ to, float XYZ::*axis, float value) {
  // The step must change along this axis, which the callers check first. t is not limited to 0..1,
  // so the point may lie outside the step.
  float t = (value - from.*axis) / (to.*axis - from.*axis);
  return Plus(from, Times(Minus(to, from), t));
}

XYZ PathAtHeightR(XYZ from, XYZ to, float R) {
  XYZ q = PathWhere(from, to, &XYZ::z, R);
  // Set exactly, so rounding in the interpolation cannot leave the centre slightly off height R.
  q.z = R;
  return q;
}

// Only both ends past the same side rule out a contact; ends past different sides may still cross
// the rectangle.
bool BothBeyond(XYZ from, XYZ to, XYZ min, XYZ max, float R) {
  return (from.x > max.x + R && to.x > max.x + R) || (from.x < min.x - R && to.x < min.x - R) ||
         (from.y > max.y + R && to.y > max.y + R) || (from.y < min.y - R && to.y < min.y - R);
}

// A motion parallel to the plane meets only the edges.
int ParallelContact(float R, XYZ min, XYZ max, XYZ from, XYZ to, XYZ& centre, XY& touch) {
  // Finds where the centre is R away from a side, and gives up when the step hardly moves along
  // that axis, as the division needs a real change. With max.x = 2, R = 0.5 and x going from 4 to
  // 1, the line is 2.5 and t = 0.5.
  auto reach = [&](float XYZ::*axis, float line) {
    if (std::fabs(to.*axis - from.*axis) < 0.00001f) return false;
    centre = PathWhere(from, to, axis, line);
    return true;
  };
  // The start alone chooses the side, x before y, so a start past a corner is tested against the x
  // side only.
  if (from.x > max.x) {
    if (!reach(&XYZ::x, max.x + R)) return 0;
    touch = XY{max.x, centre.y};
  } else if (from.x < min.x) {
    if (!reach(&XYZ::x, min.x - R)) return 0;
    touch = XY{min.x, centre.y};
  } else if (from.y > max.y) {
    if (!reach(&XYZ::y, max.y + R)) return 0;
    touch = XY{centre.x, max.y};
  } else if (from.y < min.y) {
    if (!reach(&XYZ::y, min.y - R)) return 0;
    touch = XY{centre.x, min.y};
  } else {
    return 0;
  }
  return 2;
}

// The depth by which an edge contact at the centre q reaches past the
// rectangle's border, and the normal that goes with it.
XYZ EdgeNormal(XYZ q, XYZ min, XYZ max, XYZ motionBack, float radius) {
  // -1 marks a centre within the y range; otherwise this is the overhang past the y side.
  float outsideY = q.y > max.y ? q.y - max.y : q.y < min.y ? min.y - q.y : -1;
  auto smallerWithY = [&](float k) { return outsideY >= 0 && outsideY < k ? outsideY : k; };
  if (q.x > max.x) {
    float k = VectorAngle(motionBack, XYZ{0, 0, -1}) > 0.7853981f ? radius - q.z : q.x - max.x;
    return XYZ{smallerWithY(k), 0, q.z};
  }
  // With min.x = -2, y in range and the centre at (-2.3, 0, 0.4) this gives (-0.3, 0, 0.4), the
  // vector from the edge to the centre. It is not scaled to length 1.
  if (q.x < min.x) return XYZ{-smallerWithY(min.x - q.x), 0, q.z};
  if (q.y > max.y) return XYZ{0, outsideY, q.z};
  if (q.y < min.y) return XYZ{0, -outsideY, q.z};
  return XYZ{0, 0, q.z};  // on the border itself
}

}  // namespace

// The first cylinder hit in this order wins, even if another is met earlier on the path. The
// cylinders have no ends, so a hit may lie past a corner; RectContact rejects those too far out.
bool RectEdgeContact(XYZ& centre, float R, XYZ min, XYZ max, XYZ from, XYZ to, XY& touch) {
  if (CylinderEntryPointY(centre, R, max.x, from, to)) {
    touch = XY{max.x, centre.y};
  } else if (CylinderEntryPointY(centre, R, min.x, from, to)) {
    touch = XY{min.x, centre.y};
  } else if (CylinderEntryPointX(centre, R, max.y, from, to)) {
    touch = XY{centre.x, max.y};
  } else if (CylinderEntryPointX(centre, R, min.y, from, to)) {
    touch = XY{centre.x, min.y};
  } else {
    return false;
  }
  return true;
}

int RectContact(float R, XYZ min, XYZ max, XYZ from, XYZ to, XYZ& centre, XY& touch) {
  // CollisionPlaneRect turns the frame so that the mover starts on the +z side; a positive product
  // then means that the sphere ends clear of the plane. R = 1 and from.z = 5 give 5 for to.z = 2,
  // no contact, but -2.5 for to.z = 0.5, and the test goes on.
  if ((to.z - R) * from.z > 0) return 0;
  if (BothBeyond(from, to, min, max, R)) return 0;
  // Has to come before PathAtHeightR, which divides by the change in z.
  if (std::fabs(to.z - from.z) <= 0.00001f) return ParallelContact(R, min, max, from, to, centre, touch);
  bool startsOutside = from.x < min.x || from.x > max.x || from.y < min.y || from.y > max.y;
  if (!startsOutside) {
    // For a step towards the plane that starts lower than R, t is negative and this point lies
    // behind `from`.
    centre = PathAtHeightR(from, to, R);
    touch = XY{centre.x, centre.y};
  } else if (!RectEdgeContact(centre, R, min, max, from, to, touch)) {
    // A step that misses the edge cylinders can still come down on the face, unless both ends lie
    // off the same side.
    if (BothBeyond(from, to, min, max, 0)) return 0;
    centre = PathAtHeightR(from, to, R);
    if (!IsBetween(from, to, centre)) return 0;
    touch = XY{centre.x, centre.y};
  }
  // The centre alone decides the code, whichever branch found it. For x in [-1, 1], R = 0.5 and y
  // well inside, x = 0.9 gives 1, 1.2 gives 2 and 1.6 gives 0; a centre exactly on the border
  // gives 2.
  if (centre.x > max.x + R || centre.x < min.x - R || centre.y > max.y + R || centre.y < min.y - R) return 0;
  if (centre.x > min.x && centre.x < max.x && centre.y > min.y && centre.y < max.y) return 1;
  return 2;
}

int CollisionPlaneRect(CollisionStruct& record, const Matrix4* placement, const Matrix4* rotation, XYZ max, XYZ min,
                       XYZ n, XY& touch) {
  CollisionFrame frame;
  if (placement) {
    // The inversion works in place, so it is done on a copy. A placement that cannot be inverted
    // counts as no contact.
    std::copy(&(*placement)[0][0], &(*placement)[0][0] + 16, &frame.in[0][0]);
    if (!GetInverseMatrix(frame.in)) return 0;
  } else {
    InitialMatrix(frame.in);
  }
  if (rotation) array_multiplication_444(*rotation, frame.in, frame.in);
  // Turning changes the frame, so both ends are mapped only afterwards; the coordinates used in
  // this check are out of date by then.
  if (frame.In(record.from).z < 0) frame.TurnOver();
  if (!frame.Complete()) return 0;
  XYZ from = frame.In(record.from);
  XYZ to = frame.In(record.to);
  XYZ centre;
  int code = RectContact(record.radius, min, max, from, to, centre, touch);
  if (code == 0) return 0;
  XYZ back = Minus(from, to);
  XYZ normal = n;
  if (code == 1) {
    // The end is brought to height R along the way back: R = 1 and to.z = 0.25 need a rise of
    // 0.75. Both ends take the same shift, so the step keeps its direction and length.
    float dz = record.radius - to.z;
    if (std::fabs(dz) > 0.0001f) {
      XYZ shift = TranslateToHeight(dz, back);
      from = Plus(from, shift);
      to = Plus(to, shift);
    }
  } else {
    normal = EdgeNormal(centre, min, max, back, record.radius);
    float distance = Distance(centre, to);
    from = MovedAlong(from, back, distance);
    to = MovedAlong(to, back, distance);
  }
  record.from = frame.Out(from);
  record.to = frame.Out(to);
  record.normal = frame.OutVector(normal);
  record.contact = record.to;
  return code;
}

namespace {

// T at (row, column), each index clamped to the last one of the grid.
XY TextureAt(const XYMatrix& texture, int row, int column) {
  // Clamping lets a texture grid smaller than the point grid answer with its last row or column.
  // The grid must not be empty, which SetPlaneTexture checks, or the upper bound would be -1.
  row = std::clamp(row, 0, texture.rows - 1);
  column = std::clamp(column, 0, texture.columns - 1);
  return texture.Points()[int64_t(row) * texture.columns + column];
}

void SetPlaneTexture(CollisionStruct& record, const XYMatrix* texture, XY touch, XYZ min, XYZ max, int rows,
                     int columns) {
  if (!texture || texture->PointCount() == 0) return;
  auto fraction = [](float v, float lo, float hi) {
    // A rectangle without width can give 0 / 0, and std::clamp would pass the NaN on, so it
    // becomes 0 first. For x in [-2, 2] a touch at 1 gives 0.75.
    float f = (v - lo) / (hi - lo);
    return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
  };
  float a = fraction(touch.x, min.x, max.x);
  float e = fraction(touch.y, min.y, max.y);
  // Only the two end coordinates are blended, u along x and v along y; texture values between them
  // have no influence.
  XY first = TextureAt(*texture, 0, 0);
  XY last = TextureAt(*texture, rows - 1, columns - 1);
  record.tex_u = (1 - a) * first.x + a * last.x;
  record.tex_v = (1 - e) * first.y + e * last.y;
}

// The mover's sphere covers the whole rectangle and ends within half its
// radius of the plane.
bool SphereCoversRect(const CollisionStruct& record, XYZ min, XYZ max) {
  XYZ to = record.to;
  float r = record.radius;
  return to.x + r > max.x && to.x - r < min.x && to.y + r > max.y && to.y - r < min.y && std::fabs(to.z) < 0.5f * r;
}

// The plane through the points (in the obstacle's own frame) with normal n.
int CollisionPlanePoints(CollisionStruct& record, const Matrix4* placement, XYZ n, std::span<const XYZ> points,
                         const XYMatrix* texture, int rows, int columns) {
  Matrix4 rotation;
  bool turned = RotationOnto(n, XYZ{0, 0, 1}, rotation);
  // The bounds start inverted so that the first point replaces them.
  XYZ min{kUnsetValue, kUnsetValue, kUnsetValue};
  XYZ max{-kUnsetValue, -kUnsetValue, -kUnsetValue};
  for (XYZ p : points) {
    if (turned) Transform(rotation, p);
    min = XYZ{std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = XYZ{std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
  if (turned) TransformVector(rotation, n);
  if (SphereCoversRect(record, min, max)) return 0;
  XY touch;
  int code = CollisionPlaneRect(record, placement, turned ? &rotation : nullptr, max, min, n, touch);
  if (code != 0) SetPlaneTexture(record, texture, touch, min, max, rows, columns);
  return code;
}

// Null at either stage gives null, which the callers treat as no contact.
SurfaceInterface* SurfaceOf(Object3DInterface* object) {
  Shape3DInterface* shape = object ? object->AsShape3DInterface() : nullptr;
  return shape ? shape->GetSurface() : nullptr;
}

}  // namespace

int CollisionPlane(CollisionStruct& record, Object3DInterface* shape, const XYMatrix* texture) {
  SurfaceInterface* surface = SurfaceOf(shape);
  const XYZMatrix* grid = surface ? surface->GetDrawPoints() : nullptr;
  if (!grid || grid->PointCount() == 0) return 0;
  Matrix4 placement;
  // A grid was found, so `shape` cannot be null here.
  bool placed = shape->GetGeometryMatrix(placement);
  std::span<const XYZ> points(grid->Points(), size_t(grid->PointCount()));
  return CollisionPlanePoints(record, placed ? &placement : nullptr, surface->PlaneNormal(), points, texture,
                              grid->rows, grid->columns);
}

int CollisionGeoPlane(CollisionStruct& record, Object3DInterface* geoPlane) {
  FaceSetInterface* faceSet = geoPlane ? geoPlane->AsFaceSetInterface() : nullptr;
  const XYZStream* points = faceSet ? faceSet->GetPoints() : nullptr;
  if (ElementCount(points) == 0) return 0;
  Matrix4 placement;
  bool placed = geoPlane->GetGeometryMatrix(placement);
  XYZ min, max;
  GetMax(points, min, max);
  XY touch;
  // The points already lie in z = 0, so no rotation is passed and the normal is +z.
  return CollisionPlaneRect(record, placed ? &placement : nullptr, nullptr, max, min, XYZ{0, 0, 1}, touch);
}

namespace {

// With corners taken about the centre, their coordinate along the normal is 0, so the turned face
// lies on z = 0 as RectContact expects. The placement supplies the offset.
struct BoxFace {
  XYZ centre;
  XYZ normal;
  XYZ corners[4];  // about the centre, in the box's frame
};

// The box's faces in the order they are tried.
void BoxFaces(XYZ size, BoxFace (&faces)[6]) {
  float w = size.x / 2, h = size.y / 2, d = size.z / 2;
  auto zFace = [&](float side) {
    return BoxFace{{0, 0, side * d}, {0, 0, side}, {{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}}};
  };
  auto xFace = [&](float side) {
    return BoxFace{{side * w, 0, 0}, {side, 0, 0}, {{0, -h, -d}, {0, h, -d}, {0, h, d}, {0, -h, d}}};
  };
  auto yFace = [&](float side) {
    return BoxFace{{0, side * h, 0}, {0, side, 0}, {{-w, 0, -d}, {w, 0, -d}, {w, 0, d}, {-w, 0, d}}};
  };
  faces[0] = zFace(1);
  faces[1] = zFace(-1);
  faces[2] = xFace(1);
  faces[3] = xFace(-1);
  faces[4] = yFace(1);
  faces[5] = yFace(-1);
}

// The box of that size about the origin of its placement (none: the
// identity): the first face contact decides, else the last edge contact.
uint8_t CollisionBoxFaces(CollisionStruct& record, XYZ size, const Matrix4* boxPlacement) {
  BoxFace faces[6];
  BoxFaces(size, faces);
  bool edgeContact = false;
  CollisionStruct atEdge;
  for (const BoxFace& face : faces) {
    Matrix4 placement;
    translation_3d(face.centre.x, face.centre.y, face.centre.z, placement);
    if (boxPlacement) array_multiplication_444(*boxPlacement, placement, placement);
    // An edge contact has already moved the step in the record, so the remaining faces test the
    // moved step, and a face contact among them still takes over.
    int code = CollisionPlanePoints(record, &placement, face.normal, face.corners, nullptr, 0, 0);
    if (code == 1) return 1;
    if (code == 2) {
      edgeContact = true;
      atEdge = record;
    }
  }
  if (edgeContact) record = atEdge;
  return edgeContact ? 1 : 0;
}

}  // namespace

uint8_t CollisionBox(CollisionStruct& record, Object3DInterface* shape) {
  SurfaceInterface* surface = SurfaceOf(shape);
  if (!surface) return 0;
  Matrix4 boxPlacement;
  bool placed = shape->GetGeometryMatrix(boxPlacement);
  return CollisionBoxFaces(record, surface->BoxSize(), placed ? &boxPlacement : nullptr);
}

uint8_t CollisionFlatBox(CollisionStruct& record, const XYZWHD& box) {
  // The negated test also refuses a NaN size, which a check for <= 0 would let through.
  if (!(box.w > 0 && box.h > 0 && box.d > 0) || !IsFiniteStep(record)) return 0;
  Matrix4 placement;
  // Faces are built about the centre: a box at x = 1 with w = 4 is placed at x = 3.
  translation_3d(box.x + box.w / 2, box.y + box.h / 2, box.z + box.d / 2, placement);
  return CollisionBoxFaces(record, XYZ{box.w, box.h, box.d}, &placement);
}
