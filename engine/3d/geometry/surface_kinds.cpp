/*
 * Generates the control grids of the round solids, sphere, plane and box, and exact normals for
 * some of them. GetPoints returns the kept grid if there is one; otherwise it settles the counts,
 * allocates, stores the matrix through KeepGrid and fills it in place, and the solids then set
 * their pole and closed-column flags. GetNormals first calls OwnNormalsApply, which makes the
 * drawn points, and leaves the work to the base surface when the exact formula does not apply.
 * After initialisation, a change to a generating attribute drops the grid, and the next request
 * builds it anew.
 */
#include "engine/3d/geometry/surface_kinds.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/object_3d.h"
#include "engine/3d/scene/texture.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/script/script_context.h"
#include "engine/script/types/type_matrix.h"

namespace {

constexpr float kPi = 3.1415926f;
constexpr float kTwoPi = 6.2831852f;
constexpr float kHalfPi = 1.5707963f;
// Below this angle two directions count as one.
constexpr float kNoTurn = 0.001f;

// Points lie row by row, without a bounds check. Widening row before the multiplication keeps
// large grids from overflowing int; row 2, column 3 of a grid 5 wide is index 13.
XYZ& At(XYZMatrix* grid, int row, int column) { return grid->Points()[int64_t(row) * grid->columns + column]; }

// Tests a window around a half turn in radians, since a computed float angle need not equal pi
// exactly.
bool IsOpposite(float angle) { return angle > 3.141f && angle < 3.142f; }

// "j_num" + 1 columns around a solid: 3 when "j_num" is below 1.
int RingColumns(int32_t j) { return j < 1 ? 3 : j == INT32_MAX ? j : j + 1; }

// The last column of a closed grid repeats its first exactly.
void CloseColumns(XYZMatrix* grid) {
  // Copied rather than computed: the sine of a full turn in float is not quite zero and would
  // leave a small gap at the seam.
  for (int row = 0; row < grid->rows; ++row) At(grid, row, grid->columns - 1) = At(grid, row, 0);
}

// The pole bits of a solid with caps, as "NoTop" and "NoBottom" leave them:
// the rows kept are [first, last] of the full grid.
struct Caps {
  // Both ends are inclusive, so the grid has last - first + 1 rows.
  int first = 0;
  int last = 0;
  uint32_t poles = kGridTopPole | kGridBottomPole;
};

// Row 0 is the bottom, so "NoBottom" raises first and "NoTop" lowers last. With 4 rows and both
// styles set, rows 1 to 2 remain and no pole bit is left. Callers pass at least 4 rows, so two
// rings survive.
Caps CapsOf(unsigned long style, int rows) {
  Caps caps;
  caps.last = rows - 1;
  if (style & kFaceNoTop) {
    --caps.last;
    caps.poles &= ~uint32_t(kGridTopPole);
  }
  if (style & kFaceNoBottom) {
    ++caps.first;
    caps.poles &= ~uint32_t(kGridBottomPole);
  }
  return caps;
}

}  // namespace

// ---- Generated surfaces

void GeneratedSurface::WhenAttributeChanged(void* member) {
  if (!GeneratesGrid(member)) {
    Surface::WhenAttributeChanged(member);
    return;
  }
  // New attributes may ask for a different size, so a failure may be logged again.
  gridFaultLogged_ = false;
  if (flags & kObjInitialized) ClearPoints();
  // This goes past Surface's handler straight to NamedObject's; for generating members the
  // ClearPoints call above is what deals with the grid.
  NamedObject::WhenAttributeChanged(member);
}

bool GeneratedSurface::OwnNormalsApply() {
  // Called for its effect on drawPoints, which the test below and the GetNormals methods read
  // afterwards.
  GetDrawPoints();
  return drawPoints.get() && !vertexNormals && !edit_mesh && !(grid_flags & kGridDisplaced);
}

XYZMatrix* GeneratedSurface::KeepNormals(XYZMatrix* normals) {
  vertexNormals = ShareableGrid(normals);
  return normals;
}

XYZMatrix* GeneratedSurface::KeepGrid(XYZMatrix* grid, int rows, int columns) {
  // Repeated requests for a failing grid log one message. Without a script context the flag stays
  // unset, so the message can still appear once there is one.
  if (!grid && !gridFaultLogged_ && g_scriptContext) {
    gridFaultLogged_ = true;
    g_scriptContext->LogFault(std::string("Surface \"") + (Name() ? Name() : "") + "\": a grid of " +
                              std::to_string(rows) + " x " + std::to_string(columns) +
                              " points is too large; the surface stays empty");
  }
  // Stored before the caller fills it, so callers must go on to write every point. A null leaves
  // points empty, and the next GetPoints tries again.
  points = grid;
  return grid;
}

// ---- Solids turned about y

RoundSolid::RoundSolid(unsigned long classId, const char* name, NamedObject* parent)
    : GeneratedSurface(classId, name, parent) {
  // Four rows are two poles and two rings; 16 becomes 17 columns in RingColumns, the last closing
  // the ring.
  i_num = 4;
  j_num = 16;
}

bool RoundSolid::GeneratesGrid(void* member) {
  return member == &r || member == &h || GeneratedSurface::GeneratesGrid(member);
}

// i counts rows of the full solid and i - first rows of the grid, so leaving out a cap does not
// move the other rings. A pole row is one point on the axis repeated in every column.
void RoundSolid::FillRows(XYZMatrix* grid, int first, int last, int n) {
  const int c = grid->columns;
  for (int i = first; i <= last; ++i) {
    XYZ* row = &At(grid, i - first, 0);
    if (i == 0 || i == n - 1) {
      std::fill_n(row, c, XYZ{0, i == 0 ? -h / 2 : h / 2, 0});
      continue;
    }
    const Ring ring = RingAt(i, n);
    for (int j = 0; j < c; ++j) {
      // The divisor is at least 1, as RingColumns gives no fewer than 2 columns. With 17 columns
      // each step is 22.5 degrees, starting on +z when FirstTurn is 0.
      const float turn = float(j) * kTwoPi / float(c - 1) + FirstTurn();
      row[j] = XYZ{ring.radius * std::sin(turn), ring.y, ring.radius * std::cos(turn)};
    }
  }
  CloseColumns(grid);
}

// ---- Cone

RoundSolid::Ring Cone::RingAt(int i, int n) {
  // With r 5, h 10 and n 4, e is 5: row 1 has radius 5 at y -5, row 2 has radius 2.5 at y 0, and
  // the apex row lies at y 5. A nearly flat cone keeps radius r throughout, which avoids dividing
  // by a zero h.
  const float e = h / float(n - 2);
  const float a = std::fabs(h) <= 0.0001f ? r : r * (1 - float(i - 1) * e / h);
  return Ring{a, float(i - 1) * e - h / 2};
}

XYZMatrix* Cone::GetPoints() {
  if (points) return points;
  if (i_num <= 3) i_num = 4;
  const int n = i_num;
  const int c = RingColumns(j_num);
  const bool noBottom = GetStyle() & kFaceNoBottom;
  const int first = noBottom ? 1 : 0;
  XYZMatrix* grid = KeepGrid(NewXYZMatrix(n - first, c, 0, 1), n - first, c);
  if (!grid) return nullptr;
  FillRows(grid, first, n - 1, n);
  // The apex row is also a single repeated point, yet it gets no top pole bit; GetNormals likewise
  // gives it the slanted side normals. Both bits are set or cleared outright so that none survives
  // from an earlier grid.
  grid_flags = (grid_flags | kGridColumnsClosed) & ~uint32_t(kGridTopPole);
  grid_flags = noBottom ? grid_flags & ~uint32_t(kGridBottomPole) : grid_flags | kGridBottomPole;
  return grid;
}

XYZMatrix* Cone::GetNormals() {
  const float length = std::sqrt(r * r + h * h);
  // A cone with neither radius nor height has no slant to divide by, so the base answers.
  if (!OwnNormalsApply() || length == 0) return Surface::GetNormals();
  const XYZMatrix* drawn = drawPoints.get();
  XYZMatrix* normals = NewXYZMatrix(drawn->rows, drawn->columns, drawn->closedRows, drawn->closedColumns);
  if (!normals) return nullptr;
  const int c = drawn->columns;
  for (int i = 0; i < drawn->rows; ++i)
    for (int j = 0; j < c; ++j) {
      // Must match the turn in FillRows, where a cone starts at 0. The side normal leans by the
      // slant: r 3 and h 4 give length 5, so 0.8 outward and 0.6 up.
      const float turn = c > 1 ? float(j) * kTwoPi / float(c - 1) : 0;
      // Only a bottom cap that is there faces down.
      At(normals, i, j) = i == 0 && (grid_flags & kGridBottomPole)
                              ? XYZ{0, -1, 0}
                              : XYZ{h / length * std::sin(turn), r / length, h / length * std::cos(turn)};
    }
  return KeepNormals(normals);
}

// ---- Sphere

Sphere::Sphere(unsigned long classId, const char* name, NamedObject* parent) : GeneratedSurface(classId, name, parent) {
  i_num = 16;
  j_num = 16;
}

bool Sphere::GeneratesGrid(void* member) { return member == &r || GeneratedSurface::GeneratesGrid(member); }

XYZMatrix* Sphere::GetPoints() {
  if (points) return points;
  i_num = std::max(i_num, 2);
  j_num = std::max(j_num, 2);
  const int n = i_num;
  // Here j_num already includes the closing column, unlike the round solids: 16 gives 15 steps of
  // 24 degrees.
  const int c = j_num;
  XYZMatrix* grid = KeepGrid(NewXYZMatrix(n, c, 0, 1), n, c);
  if (!grid) return nullptr;
  for (int i = 0; i < n; ++i) {
    // Runs from -90 to 90 degrees; n is at least 2, so the divisor is never zero. The poles are
    // written directly below because the cosine of a quarter turn in float is not exactly zero.
    const float latitude = float(i) * kPi / float(n - 1) - kHalfPi;
    for (int j = 0; j + 1 < c; ++j) {
      const float longitude = float(j) * kTwoPi / float(c - 1) + kHalfPi;
      XYZ& p = At(grid, i, j);
      if (i == 0 || i == n - 1)
        p = XYZ{0, i == 0 ? -r : r, 0};
      else
        p = XYZ{std::sin(longitude) * r * std::cos(latitude), std::sin(latitude) * r,
                std::cos(latitude) * std::cos(longitude) * r};
    }
  }
  CloseColumns(grid);
  grid_flags |= kGridColumnsClosed | kGridTopPole | kGridBottomPole;
  return grid;
}

XYZMatrix* Sphere::GetNormals() {
  if (!OwnNormalsApply()) return Surface::GetNormals();
  if (r == 0) return nullptr;
  // Starts as a copy of the drawn points and is turned into normals in place. The sphere is
  // centred on the origin, so a point over r is its outward direction: (3, 4, 0) with r 5 gives
  // (0.6, 0.8, 0).
  XYZMatrix* normals = NewXYZMatrix(drawPoints.get());
  if (!normals) return nullptr;
  for (int64_t k = 0; k < normals->PointCount(); ++k) {
    XYZ& p = normals->Points()[k];
    p = XYZ{p.x / r, p.y / r, p.z / r};
  }
  return KeepNormals(normals);
}

// The matrix moves only the centre; r is used unscaled. A centre at (3, 0, 10) with r 5 has d 4
// and gives z 6; at (3, 0, 2) the near crossing is -2, so the far one, 6, is taken. z is left
// untouched on false.
bool Sphere::GetMinPlusZ(Matrix4* matrix, float& z) {
  XYZ c{0, 0, 0};
  if (matrix) Transform(*matrix, c);
  const float across = std::sqrt(c.x * c.x + c.y * c.y);
  // Besides ruling out misses, this keeps the square root below from a negative argument.
  if (c.z < -r || across > r) return false;
  const float d = std::sqrt(r * r - across * across);
  if (c.z - d > 0) {
    z = c.z - d;
    return true;
  }
  if (c.z + d > 0) {
    z = c.z + d;
    return true;
  }
  return false;
}

// ---- Plane

Plane::Plane(unsigned long classId, const char* name, NamedObject* parent) : GeneratedSurface(classId, name, parent) {}

bool Plane::GeneratesGrid(void* member) {
  return member == &x_size || member == &y_size || member == &keep_ratio || member == &normal ||
         GeneratedSurface::GeneratesGrid(member);
}

namespace {

// A zero normal stands for the plane's own (0, 0, 1).
void NormaliseNormal(XYZ& normal) {
  if (normal.x == 0 && normal.y == 0 && normal.z == 0)
    normal = XYZ{0, 0, 1};
  else
    Normalization(normal);
}

}  // namespace

void Plane::Initialize() {
  // GetNormals hands this vector out unchanged for every point, so it must have unit length here
  // and after each later change.
  NormaliseNormal(normal);
  GeneratedSurface::Initialize();
}

void Plane::WhenAttributeChanged(void* member) {
  if (member == &i_num || member == &j_num) {
    i_num = std::max(i_num, 2);
    j_num = std::max(j_num, 2);
  }
  GeneratedSurface::WhenAttributeChanged(member);
  if (member == &normal) NormaliseNormal(normal);
}

void Plane::TransferAttributes(Object* target, Dictionary* map) {
  GeneratedSurface::TransferAttributes(target, map);
  // ratio is not a generating attribute; it is carried over by hand, and only to a target that is
  // a Plane.
  if (auto* other = dynamic_cast<Plane*>(target)) other->ratio = ratio;
}

bool Plane::NormalTurn(Matrix4& turn) {
  const XYZ up{0, 0, 1};
  const float angle = VectorAngle(up, normal);
  // The negated comparison also treats a NaN angle as no turn. turn is not written on this path,
  // so callers must check the result before using it.
  if (!(angle >= kNoTurn)) return false;
  // Opposite directions have a zero cross product and thus no axis, so the half turn is made about
  // x instead.
  if (IsOpposite(angle)) {
    rotation_x(kPi, turn);
    return true;
  }
  XYZ about;
  CrossProduct(up, normal, about);
  rotation_arbitrary(angle, about, turn);
  return true;
}

bool (*Plane::leafAspect)(Plane& plane, float& aspect) = nullptr;

void Plane::RefreshRatio() {
  Object3D* node = AsObject3D(HoldingNode());
  if (node && (node->ObjTag3D() & kTag3DSurfaceShape)) {
    if (auto* texture = dynamic_cast<Texture*>(node->GetTexture())) ratio = texture->Aspect();
    // A surface shape without such a texture keeps its previous ratio, and leafAspect is not
    // asked.
    return;
  }
  if (float aspect = 0; leafAspect && leafAspect(*this, aspect)) ratio = aspect;
}

XYZMatrix* Plane::GetPoints() {
  if (points) return points;
  i_num = std::max(i_num, 2);
  j_num = std::max(j_num, 2);
  float w = x_size;
  float t = y_size;
  if (keep_ratio) {
    // Protects the division below; no grid is made and nothing is logged.
    if (y_size < 1e-7f) return nullptr;
    RefreshRatio();
    // Fits the picture inside x_size by y_size without changing either member. For 10 by 10, a
    // ratio of 2 gives 10 by 5 and a ratio of 0.5 gives 5 by 10.
    if (x_size / y_size > ratio) {
      w = y_size * ratio;
    } else if (ratio > 1e-6f) {
      t = x_size / ratio;
    }
  }
  const int n = i_num;
  const int c = j_num;
  XYZMatrix* grid = KeepGrid(NewXYZMatrix(n, c, 0, 0), n, c);
  if (!grid) return nullptr;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < c; ++j)
      At(grid, i, j) = XYZ{float(j) * w / float(c - 1) - w / 2, float(i) * t / float(n - 1) - t / 2, 0};
  Matrix4 turn{};
  // The grid is laid out flat at z = 0 around the origin first, then turned onto the normal as a
  // whole.
  if (NormalTurn(turn)) Transform(turn, grid);
  return grid;
}

XYZMatrix* Plane::GetNormals() {
  if (!OwnNormalsApply()) return Surface::GetNormals();
  // The copy only supplies the dimensions; its points are all overwritten.
  XYZMatrix* normals = NewXYZMatrix(drawPoints.get());
  if (!normals) return nullptr;
  std::fill_n(normals->Points(), normals->PointCount(), normal);
  return KeepNormals(normals);
}

// Measures against three corners of the grid, not the normal member, and builds the grid if
// needed.
float Plane::GetPointDistance(XYZ point) {
  XYZMatrix* grid = GetPoints();
  if (!grid || grid->PointCount() == 0) return kUnsetValue;
  const XYZ first = At(grid, 0, 0);
  const XYZ rowEnd = At(grid, 0, grid->columns - 1);
  const XYZ columnEnd = At(grid, grid->rows - 1, 0);
  XYZ n;
  CrossProduct(XYZ{rowEnd.x - first.x, rowEnd.y - first.y, rowEnd.z - first.z},
               XYZ{columnEnd.x - first.x, columnEnd.y - first.y, columnEnd.z - first.z}, n);
  const XYZ d{point.x - first.x, point.y - first.y, point.z - first.z};
  const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  // Corners in one line or one spot span no plane, so the distance to the first corner is
  // returned.
  if (length == 0) return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return std::fabs(n.x * d.x + n.y * d.y + n.z * d.z) / length;
}

XYZ Plane::GetLineCrossing(XYZ p1, XYZ p2, float offset) {
  const XYZ unset{kUnsetValue, kUnsetValue, kUnsetValue};
  Matrix4 turn{};
  const bool turned = NormalTurn(turn);
  // The points go into the plane's own frame, where it lies at z = 0; the
  // turn is a rotation, so its transpose takes them there.
  Matrix4 back;
  std::copy(&turn[0][0], &turn[0][0] + 16, &back[0][0]);
  if (turned) {
    TransposeMatrix(back);
    Transform(back, p1);
    Transform(back, p2);
  }
  if (std::fabs(p1.z - p2.z) < 0.0001f) return unset;
  // Solves for z = 0 along the line. With p1.z 4 and p2.z -1, along is -0.2, so the crossing lies
  // a fifth of the way from p2 to p1.
  const float along = p2.z / (p1.z - p2.z);
  XYZ crossing{p2.x - (p1.x - p2.x) * along, p2.y - (p1.y - p2.y) * along, 0};
  if (offset != 0) {
    XYZ u{p1.x - p2.x, p1.y - p2.y, p1.z - p2.z};
    Normalization(u);
    const float alpha = VectorAngle(XYZ{0, 0, 1}, u);
    // step is the length along u that changes z by offset, so a line at 60 degrees needs step 2
    // for offset 1. Near 90 degrees the cosine approaches zero and no usable step exists.
    float step = 0;
    if (alpha < kNoTurn)
      step = offset;
    else if (IsOpposite(alpha))
      step = -offset;
    else if (alpha > 1.5703f && alpha < 1.5713f)
      return unset;
    else
      step = offset / std::cos(alpha);
    crossing = XYZ{crossing.x + step * u.x, crossing.y + step * u.y, crossing.z + step * u.z};
  }
  // Brings the crossing back from the plane's own frame; the unset point returned earlier is never
  // turned.
  if (turned) Transform(turn, crossing);
  return crossing;
}

// ---- Box

Box::Box(unsigned long classId, const char* name, NamedObject* parent) : GeneratedSurface(classId, name, parent) {
  i_num = 4;
  j_num = 5;
}

bool Box::GeneratesGrid(void* member) { return member == &size || GeneratedSurface::GeneratesGrid(member); }

XYZMatrix* Box::GetPoints() {
  if (points) return points;
  i_num = std::max(i_num, 4);
  const int n = i_num;
  // Columns are rounded down to a multiple of four plus the closing one, so every side gets q
  // steps and the corners stay sharp: j_num 10 gives 9 columns and q 2. Unlike i_num, j_num itself
  // is not changed.
  const int c = j_num <= 4 ? 5 : j_num / 4 * 4 + 1;
  const int q = c / 4;
  const Caps caps = CapsOf(GetStyle(), n);
  const int rows = caps.last - caps.first + 1;
  XYZMatrix* grid = KeepGrid(NewXYZMatrix(rows, c, 0, 1), rows, c);
  if (!grid) return nullptr;
  const float width = size.x, tall = size.y, depth = size.z;
  const float W = width / 2, D = depth / 2;
  for (int i = caps.first; i <= caps.last; ++i) {
    XYZ* row = &At(grid, i - caps.first, 0);
    if (i == 0 || i == n - 1) {
      std::fill_n(row, c, XYZ{0, i == 0 ? -tall / 2 : tall / 2, 0});
      continue;
    }
    // Rows 1 and n - 2 lie at the same heights as the poles, which makes the caps flat. The raised
    // i_num keeps n - 3 at 1 or more.
    const float y = float(i - 1) * tall / float(n - 3) - tall / 2;
    for (int k = 0; k < q; ++k) {
      const float f = float(k);
      // The sides run +x, -z, -x, +z. Each omits its end corner, which is the first point of the
      // next side.
      row[k] = XYZ{W, y, D - f * depth / float(q)};
      row[q + k] = XYZ{W - f * width / float(q), y, -D};
      row[2 * q + k] = XYZ{-W, y, f * depth / float(q) - D};
      row[3 * q + k] = XYZ{f * width / float(q) - W, y, D};
    }
    row[c - 1] = row[0];
  }
  // Both pole bits are cleared before the current ones are added, so a cap removed by a style
  // change leaves no old bit.
  grid_flags = (grid_flags & ~uint32_t(kGridTopPole | kGridBottomPole)) | kGridColumnsClosed | caps.poles;
  return grid;
}

// ---- Cylinder

RoundSolid::Ring Cylinder::RingAt(int i, int n) { return Ring{r, float(i - 1) * h / float(n - 3) - h / 2}; }

// Starts the seam on +x, where the sine is 1, instead of on +z.
float Cylinder::FirstTurn() { return kHalfPi; }

XYZMatrix* Cylinder::GetPoints() {
  if (points) return points;
  const int n = i_num;
  // RingAt divides by n - 3, so fewer than four rows give no grid.
  if (n < 4) return nullptr;
  const int c = RingColumns(j_num);
  const Caps caps = CapsOf(GetStyle(), n);
  const int rows = caps.last - caps.first + 1;
  XYZMatrix* grid = KeepGrid(NewXYZMatrix(rows, c, 0, 1), rows, c);
  if (!grid) return nullptr;
  FillRows(grid, caps.first, caps.last, n);
  grid_flags = (grid_flags & ~uint32_t(kGridTopPole | kGridBottomPole)) | kGridColumnsClosed | caps.poles;
  return grid;
}

XYZMatrix* Cylinder::GetNormals() {
  if (!OwnNormalsApply()) return Surface::GetNormals();
  if (r == 0) return nullptr;
  XYZMatrix* normals = NewXYZMatrix(drawPoints.get());
  if (!normals) return nullptr;
  const bool bottom = grid_flags & kGridBottomPole;
  const bool top = grid_flags & kGridTopPole;
  for (int64_t k = 0; k < normals->PointCount(); ++k) {
    XYZ& p = normals->Points()[k];
    // With the cap present, the lowest ring shares the pole's height and faces down with it;
    // without the cap bit that ring points outward like the side.
    if (bottom && p.y == -h / 2)
      p = XYZ{0, -1, 0};
    else if (top && p.y == h / 2)
      p = XYZ{0, 1, 0};
    else
      p = XYZ{p.x / r, 0, p.z / r};
  }
  return KeepNormals(normals);
}
