/*
 * Turns a control grid into the grid that gets drawn, then derives normals, a bound box and a
 * filled drawing record from it. Data runs one way: GetDrawPoints takes the control grid, lets
 * Combine add edit mesh offsets and displacement, the normal functions read the result, and
 * FillRender puts pointers to these caches into the record that DrawSelf draws. Results are kept
 * after the first request, so code that changes an input must call a clear function before the
 * next request. The draw grid may be the control grid itself, not a copy, which is why it is
 * dropped before the control grid is freed or replaced.
 */
#include "engine/3d/geometry/surface.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/3d/geometry/surface_arithmetic.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/geometry/texture_surface.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/texture.h"
#include "engine/geometry/grid_normals.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/vector/modifiers/modifier.h"

namespace {

// How far a flat bound box reaches out on each side of its one plane.
constexpr float kMinimumBoxExtent = 0.001f;

// Points lie row after row, so (2, 3) in a grid of 10 columns is element 23. The row is widened to
// 64 bits before the multiplication, which keeps a large grid from overflowing int. Indices are
// not checked.
XYZ& GridAt(XYZMatrix* grid, int r, int c) { return grid->Points()[int64_t(r) * grid->columns + c]; }
const XYZ& GridAt(const XYZMatrix* grid, int r, int c) { return grid->Points()[int64_t(r) * grid->columns + c]; }

// A null grid has no size, so callers need no null test of their own.
bool HasSize(const XYZMatrix* a, int rows, int columns) { return a && a->rows == rows && a->columns == columns; }

void LogSurfaceFault(NamedObject& surface, const std::string& what) {
  if (g_scriptContext)
    g_scriptContext->LogFault(std::string("Surface \"") + (surface.Name() ? surface.Name() : "") + "\": " + what);
}

// A grid of `rows` x `columns` resampled from `source`: rows first, then
// columns, each only where the count differs. Null when too large.
XYZMatrix* ResampledGrid(const XYZMatrix* source, int rows, int columns) {
  // Works on a copy: the source stays untouched, and the caller gets a new block to free even when
  // both counts already match.
  OwnedBlock<XYZMatrix> grid(NewXYZMatrix(source));
  if (grid && grid->rows != rows) {
    XYZMatrix* next = NewXYZMatrix(rows, grid->columns, grid->closedRows, grid->closedColumns);
    remodel_i(grid.get(), next);
    // The previous grid is freed here, after remodel_i has read it.
    grid.reset(next);
  }
  if (grid && grid->columns != columns) {
    XYZMatrix* next = NewXYZMatrix(grid->rows, columns, grid->closedRows, grid->closedColumns);
    remodel_j(grid.get(), next);
    grid.reset(next);
  }
  return grid.release();
}

// Visits the points of a grid that an offset or a displacement moves,
// keeping its seams: with closed rows the last row is skipped and then
// copied from the first; otherwise a pole row has its first point moved
// and copied across it. In the rows visited the last point of a row is a
// copy of its first when the columns close.
template <class Move>
void MoveGridPoints(XYZMatrix* grid, uint32_t flags, uint32_t firstRowPole, uint32_t lastRowPole, Move&& move) {
  const int R = grid->rows;
  const int C = grid->columns;
  int first = 0;
  int last = R - 1;
  // The move runs once for a pole, with column 0, and the result is spread over the row. Moving
  // each column by its own offset would tear the single cap point apart.
  auto pole = [&](int r) {
    move(r, 0, GridAt(grid, r, 0));
    for (int c = 1; c < C; ++c) GridAt(grid, r, c) = GridAt(grid, r, 0);
  };
  // Closed rows take precedence over the pole flags. With 5 rows, rows 0 to 3 are moved and row 4
  // is copied from row 0 at the end.
  if (flags & kGridRowsClosed) {
    last = R - 2;
  } else {
    if (flags & firstRowPole) {
      pole(0);
      first = 1;
    }
    if (flags & lastRowPole) {
      pole(R - 1);
      last = R - 2;
    }
  }
  for (int r = first; r <= last; ++r)
    for (int c = 0; c < C; ++c) {
      // Column 0 of this row has already been moved, because columns run upwards, so the copy
      // takes the moved point and the seam stays shut.
      if ((flags & kGridColumnsClosed) && c == C - 1)
        GridAt(grid, r, c) = GridAt(grid, r, 0);
      else
        move(r, c, GridAt(grid, r, c));
    }
  // Has to follow the loop, since row 0 must hold its final points before it is copied.
  if (flags & kGridRowsClosed)
    for (int c = 0; c < C; ++c) GridAt(grid, R - 1, c) = GridAt(grid, 0, c);
}

// The last index of a range: `end`, or the last one when negative or too
// large.
int LastInRange(int end, int count) { return end < 0 || end >= count ? count - 1 : end; }

// Only an exactly flat axis is widened: 2 to 2 becomes 1.999 to 2.001, while a merely thin axis
// keeps its extent.
void WidenFlatAxis(float& low, float& high) {
  if (low != high) return;
  low -= kMinimumBoxExtent;
  high += kMinimumBoxExtent;
}

XYZ PointSum(XYZ a, XYZ b) { return XYZ{a.x + b.x, a.y + b.y, a.z + b.z}; }
bool IsZeroVector(const XYZ& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

// The face normal of the cell with corners a, b (next column), c and d
// (next row): the unit cross product of its first two edges, a zero vector
// for a degenerate cell.
XYZ CellNormal(XYZ a, XYZ b, XYZ c, XYZ d) {
  // An edge of no length is replaced by the diagonal to c, so a cell that shrinks to a triangle at
  // a pole still gets a normal. Without a value, c coincides with a as well.
  auto edge = [&](XYZ to) -> std::optional<XYZ> {
    if (to == a) to = c;
    if (to == a) return std::nullopt;
    return XYZ{to.x - a.x, to.y - a.y, to.z - a.z};
  };
  const std::optional<XYZ> first = edge(b);
  const std::optional<XYZ> second = edge(d);
  // The edges are equal when b and d both coincide with a, as both then fall back to the diagonal,
  // or when b and d are the same point. Neither case spans a plane.
  if (!first || !second || *first == *second) return XYZ{0, 0, 0};
  XYZ n;
  // The order of the edges decides which side the normal points to; swapping them would turn it
  // around.
  CrossProduct(*first, *second, n);
  Normalization(n);
  return n;
}

}  // namespace

Surface* AsSurface(NamedObject* object) { return dynamic_cast<Surface*>(object); }

Surface::Surface(unsigned long classId, const char* name, NamedObject* parent) : NamedObject(classId, name, parent) {
  if (parent) parent->AddControlNode(this);
}

// The class id is 0 when the type "Surface" is not registered at the time of construction.
Surface::Surface(const char* name, NamedObject* parent)
    : Surface(RegisteredType("Surface") ? RegisteredType("Surface")->ClassID() : 0, name, parent) {}

// ---- Object model

void Surface::Initialize() {
  flags |= kObjSingleton;
  NamedObject::Initialize();
  // A reversed range becomes the full one: start 5 with end 3 turns into -1 and -1, which
  // GetFromTo reads as first to last. Both values must be above 0 for this to apply.
  if (start_i > 0 && end_i > 0 && start_i > end_i) start_i = end_i = -1;
  if (start_j > 0 && end_j > 0 && start_j > end_j) start_j = end_j = -1;
}

bool Surface::AllowAttrChange(void* member, TaggedValue& newValue) {
  if (member == &i_num || member == &j_num) {
    const std::optional<double> value = drawable_natives::NumberOf(newValue);
    // The other count enters as at least 2, because WhenAttributeChanged raises both counts to
    // that minimum. The product is taken in double, so huge values cannot wrap around and pass the
    // limit.
    const double other = member == &i_num ? j_num : i_num;
    if (value && *value * std::max(other, 2.0) > double(kMaxMatrixElements)) {
      LogSurfaceFault(*this, "a grid of " + std::to_string(int64_t(*value)) + " x " + std::to_string(int64_t(other)) +
                                 " points is too large; the grid stays as it was");
      return false;
    }
  }
  // Here the draw grid is just a pointer to the block in the points field. It is dropped before
  // the field changes, or it would go on pointing at the old block.
  if (member == &points && drawPoints.IsControlGrid()) drawPoints.Drop();
  return NamedObject::AllowAttrChange(member, newValue);
}

void Surface::WhenAttributeChanged(void* member) {
  if (member == &i_num || member == &j_num) {
    // Two points per direction are the least that make a cell.
    i_num = std::max(i_num, 2);
    j_num = std::max(j_num, 2);
    // While the surface loads, the counts alone make the default grid when
    // it is first asked for; only a grid given before them is resampled.
    XYZMatrix* control = flags & kObjInitialized ? GetControlPoints() : points;
    // The control grid may already have the right size, for instance when GetControlPoints has
    // just made it from the new counts; then nothing is resampled.
    if (control && !HasSize(control, i_num, j_num)) {
      if (XYZMatrix* resampled = ResampledGrid(control, i_num, j_num))
        ReplaceControlGrid(resampled);
      else
        LogSurfaceFault(*this, "the control grid could not be resampled; it stays as it was");
    }
  } else if (member == &start_i || member == &start_j || member == &end_i || member == &end_j) {
    // Grids and normals cover the full index range, so a new drawn range leaves them valid. The
    // bound box and the shape's caches depend on the range and are renewed.
    DropShapeCaches();
    MarkBoxStale();
  } else if (member == &points || member == &edit_mesh) {
    if (flags & kObjInitialized) ClearInternalPoints();
  }
  NamedObject::WhenAttributeChanged(member);
}

void Surface::Clearance() {
  // Goes before the release of points, because the draw grid may be that same block.
  drawPoints.Drop();
  MemFree(edit_mesh);
  edit_mesh = nullptr;
  vertexNormals.reset();
  cornerNormals.reset();
  faceNormals.reset();
  transformedCornerNormals.reset();
  MemFree(points);
  points = nullptr;
  NamedObject::Clearance();
}

void Surface::WriteToFileWhenEditing(const char* fileName, const char* name, NamedObject* root, FILE* f, int& lines,
                                     int indent, unsigned long options) {
  OwnedBlock<XYZMatrix> moved;
  // Offsets are written into the control points only if the mesh belongs to the control grid and
  // matches its size. Otherwise the base class writes the fields as they are.
  if (points && edit_mesh && !UseMesh() && HasSize(edit_mesh, points->rows, points->columns)) {
    moved.reset(NewXYZMatrix(points));
    if (moved)
      for (int64_t k = 0; k < moved->PointCount(); ++k)
        moved->Points()[k] = PointSum(moved->Points()[k], edit_mesh->Points()[k]);
  }
  if (!moved) {
    NamedObject::WriteToFileWhenEditing(fileName, name, root, f, lines, indent, options);
    return;
  }
  XYZMatrix* own = points;
  // The field is lent the moved copy while the base class writes it. It must get its own grid back
  // before returning, since the copy is freed at the end of this function.
  points = moved.get();
  NamedObject::WriteToFileWhenEditing(fileName, name, root, f, lines, indent, options);
  points = own;
}

// ---- Clearing

void Surface::ClearPointNormals() {
  // The transformed normals are made from the corner normals, so both go together.
  cornerNormals.reset();
  transformedCornerNormals.reset();
}

void Surface::ClearNormals() {
  vertexNormals.reset();
  faceNormals.reset();
  ClearPointNormals();
}

// The control grid stays; the next GetDrawPoints rebuilds the draw grid from it and sets the
// displaced flag again if a displacement applies.
void Surface::ClearInternalPoints() {
  drawPoints.Drop();
  ClearNormals();
  grid_flags &= ~uint32_t(kGridDisplaced);
  MarkBoxStale();
  DropShapeCaches();
}

void Surface::ClearPoints() {
  drawPoints.Drop();
  ClearNormals();
  grid_flags &= ~uint32_t(kGridDisplaced);
  MarkBoxStale();
  ObjType* plain = RegisteredType("Surface");
  // A plain surface keeps its control grid, which cannot be generated again from other fields.
  // Another class id, or an unregistered "Surface" type, has the grid freed so that the next
  // request makes it anew.
  if (!plain || ClassID() != plain->ClassID()) {
    MemFree(points);
    points = nullptr;
  }
  SurfaceHolder* holder = Holder();
  if (!holder) return;
  holder->ClearShapeCaches();
  // Climbs from the holding node through directly nested modified copies and stops at the first
  // ancestor that is not one. HoldingNode is not null here, because Holder found a shape there.
  for (NamedObject* up = HoldingNode()->Encloser(); up; up = up->Encloser()) {
    auto* modified = dynamic_cast<ModifiedCopyHolder*>(up);
    if (!modified) break;
    modified->ClearModified();
  }
}

// Takes over ownership of the grid passed in. The clearing comes first so that no draw grid still
// points at the old block when it is freed.
void Surface::ReplaceControlGrid(XYZMatrix* grid) {
  XYZMatrix* old = points;
  ClearPoints();
  // ClearPoints may already have freed the old grid and emptied the field. An unchanged pointer
  // means it did not, so the block is freed exactly once.
  if (points == old) MemFree(old);
  points = grid;
}

void Surface::DropShapeCaches() {
  if (SurfaceHolder* holder = Holder()) holder->ClearShapeCaches();
}

bool Surface::ShareInternalPoints(Surface& other) {
  XYZMatrix* grid = other.GetDrawPoints();
  if (!grid) return false;
  // A control grid belongs to the other surface's field and could be freed there while this
  // surface still shows it. A copy held by shared ownership avoids that.
  if (other.drawPoints.IsControlGrid()) {
    XYZMatrix* copy = NewXYZMatrix(grid);
    if (!copy) return false;
    other.drawPoints.Own(copy);
  }
  // Built before the sharing so that both surfaces hold the same normals instead of computing them
  // twice.
  other.GetNormals();
  // Must come before the two assignments below, as it would drop the shared grid and normals
  // again.
  ClearInternalPoints();
  drawPoints.ShareWith(other.drawPoints);
  vertexNormals = other.vertexNormals;
  return true;
}

NamedObject* Surface::HoldingNode() {
  NamedObject* up = Encloser();
  // A drawable keeps its control objects in a dictionary of its own, which
  // stands between the surface and the node.
  if (up && (flags & kObjControlNode) && !AsObject3D(up) && up->Encloser() && AsObject3D(up->Encloser()))
    up = up->Encloser();
  return up;
}

// Looks at the holding node alone, and that node must be both a 3D object and a SurfaceHolder.
// GetStyle, by contrast, climbs to the nearest holder however far up it is.
SurfaceHolder* Surface::Holder() {
  NamedObject* up = HoldingNode();
  return up && AsObject3D(up) ? dynamic_cast<SurfaceHolder*>(up) : nullptr;
}

// ---- Grids

XYZMatrix* Surface::GetPoints() {
  if (points) return points;
  i_num = std::max(i_num, 2);
  j_num = std::max(j_num, 2);
  // The two zeros leave rows and columns open. Columns run along x and rows along y, so row 2,
  // column 3 lies at (0.3, 0.2, 0), and 10 x 10 points span 0 to 0.9 both ways.
  points = NewXYZMatrix(i_num, j_num, 0, 0);
  if (!points) {
    LogSurfaceFault(*this, "no memory for a grid of " + std::to_string(i_num) + " x " + std::to_string(j_num));
    return nullptr;
  }
  for (int i = 0; i < i_num; ++i)
    for (int j = 0; j < j_num; ++j) GridAt(points, i, j) = XYZ{0.1f * float(j), 0.1f * float(i), 0};
  return points;
}

XYZMatrix* Surface::GetControlPoints() { return points ? points : GetPoints(); }

XYZMatrix* Surface::GetDrawPoints() {
  if (XYZMatrix* drawn = drawPoints.get()) return drawn;
  XYZMatrix* control = GetPoints();
  if (!control) return nullptr;
  XYZMatrix* grid = control;
  // Copy is set because this is still the control grid. Combine changes the pointer only when it
  // had something to add, which the comparison below uses to decide between sharing and owning.
  Combine(grid, 1);
  if (grid == control)
    drawPoints.Share(control);
  else
    drawPoints.Own(grid);
  return drawPoints.get();
}

XYZMatrix* Surface::GetPoints(int n, int m) {
  // An existing control grid is returned before n and m are looked at.
  if (points) return points;
  XYZMatrix* drawn = GetDrawPoints();
  if (!drawn) return nullptr;
  if (n == 0 && m == 0) return drawn;
  XYZMatrix* resampled = ResampledGrid(drawn, n ? n : drawn->rows, m ? m : drawn->columns);
  if (!resampled) return nullptr;
  // Clears the draw grid, so the drawn pointer must not be used after this line. The resampled
  // grid was made beforehand for that reason.
  ReplaceControlGrid(resampled);
  return points;
}

XYZMatrix* Surface::ReSetInternalPoints(int n, int m, unsigned char& changed) {
  changed = 0;
  XYZMatrix* control = GetControlPoints();
  // A draw grid of the surface's own is returned at the size it has, even if that is smaller than
  // asked for.
  if (drawPoints.get() && !drawPoints.IsControlGrid()) return drawPoints.get();
  if (!control) return nullptr;
  if ((n == 0 || n == control->rows) && (m == 0 || m == control->columns)) return control;
  // Counts are never lowered: a 10 x 10 control grid asked for 20 x 5 gives 20 x 10. Combine is
  // not run on the result here.
  XYZMatrix* grid = ResampledGrid(control, std::max(control->rows, n), std::max(control->columns, m));
  if (!grid) return nullptr;
  drawPoints.Own(grid);
  changed = 1;
  return grid;
}

void Surface::Combine(XYZMatrix*& grid, unsigned char copy) {
  if (!grid || grid->rows < 2 || grid->columns < 2) return;
  // Takes copy by reference and clears it once it has made a copy. The displacement then moves
  // that copy in place; a second copy would leak the first.
  ApplyEditMesh(grid, copy);
  if (ApplyDisplacement(grid, copy)) {
    // Vertex normals that were cached before the displacement no longer fit the grid.
    vertexNormals.reset();
    grid_flags |= kGridDisplaced;
  }
}

void Surface::ApplyEditMesh(XYZMatrix*& grid, unsigned char& copy) {
  if (!edit_mesh || !HasSize(edit_mesh, grid->rows, grid->columns)) return;
  if (copy) {
    XYZMatrix* own = NewXYZMatrix(grid);
    // Without memory for the copy the offsets are left out, and the caller's grid stays unchanged.
    if (!own) return;
    grid = own;
    copy = 0;
  }
  const XYZMatrix* mesh = edit_mesh;
  MoveGridPoints(grid, grid_flags, kGridTopPole, kGridBottomPole,
                 [mesh](int r, int c, XYZ& p) { p = PointSum(p, GridAt(mesh, r, c)); });
}

// Moves the points along their normals by the brightness of the displacement map. Returns false
// with the grid untouched when the map, its pixels, matching texture coordinates, the normals or
// memory for a copy are missing.
bool Surface::ApplyDisplacement(XYZMatrix*& grid, unsigned char copy) {
  SurfaceHolder* holder = Holder();
  Material* material = holder ? AsMaterial(holder->ShapeMaterial()) : nullptr;
  auto* map = material ? dynamic_cast<Texture*>(material->displace_map) : nullptr;
  if (!map) return false;
  const std::span<const uint8_t> pixels = map->GetImagePixels();
  const int width = map->PixelWidth();
  const int height = map->PixelHeight();
  // Four bytes are counted per pixel, so a 64 x 64 map needs at least 16384 bytes. This check is
  // what keeps the lookup below within the image.
  if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height) * 4) return false;
  const XYMatrix* coords = holder->ShapeTexCoords();
  if (!coords || coords->rows != grid->rows || coords->columns != grid->columns) return false;
  // The normals of the grid as it stands, before it is displaced.
  XYZMatrix* computed = nullptr;
  // These normals serve this call alone and are not cached. They must be complete before the first
  // point moves, or later points would be pushed along normals of a half-moved grid.
  CalculateNormals(grid, computed);
  const OwnedBlock<XYZMatrix> normals(computed);
  if (!HasSize(normals.get(), grid->rows, grid->columns)) return false;
  if (copy) {
    XYZMatrix* own = NewXYZMatrix(grid);
    if (!own) return false;
    grid = own;
  }
  const float low = material->displace_min;
  const float range = material->displace_max - material->displace_min;
  const int columns = grid->columns;
  auto displace = [&](int r, int c, XYZ& p) {
    const XY uv = coords->Points()[int64_t(r) * columns + c];
    // A coordinate of 1 would land one pixel past the edge: at width 256 it gives 256 and is
    // clamped to 255. Coordinates outside 0 to 1 stick to the border.
    const int x = std::clamp(int(float(width) * uv.x), 0, width - 1);
    const int y = std::clamp(int(float(height) * uv.y), 0, height - 1);
    // Reads the first byte of the pixel. 0 gives displace_min and 255 gives displace_max; with a
    // range from 0 to 2, a byte of 51 moves the point by 0.4.
    const float d = low + range * float(pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]) / 255.0f;
    const XYZ n = GridAt(normals.get(), r, c);
    p = XYZ{p.x + d * n.x, p.y + d * n.y, p.z + d * n.z};
  };
  // The pole rows change places here: a bottom cap lies in the first row.
  MoveGridPoints(grid, grid_flags, kGridBottomPole, kGridTopPole, displace);
  return true;
}

bool Surface::GetFromTo(int& fromRow, int& fromColumn, int& toRow, int& toColumn) {
  const XYZMatrix* grid = GetDrawPoints();
  if (!grid) return false;
  fromRow = std::max(start_i, 0);
  fromColumn = std::max(start_j, 0);
  // Adding 1 makes the end exclusive: on 10 rows, end_i of 5 gives 6, and end_i of -1 gives 10. A
  // start is raised to 0 but not limited at the top.
  toRow = LastInRange(end_i, grid->rows) + 1;
  toColumn = LastInRange(end_j, grid->columns) + 1;
  return true;
}

void Surface::BoundBox(XYZWHD& box, int kind) {
  // A width of 0 or more marks the stored box as valid, and MarkBoxStale sets -1. The two kinds
  // that include control points are computed afresh on each call.
  if (kind != kBoxControlPoints && kind != kBoxDrawnAndControl && boundBox.w >= 0) {
    box = boundBox;
    return;
  }
  PointExtent extent;
  const XYZMatrix* control = GetPoints();
  if (kind == kBoxControlPoints) {
    if (control) extent.Add(control, 0, control->rows - 1, 0, control->columns - 1);
  } else if (const XYZMatrix* grid = GetDrawPoints()) {
    // The last indices are inclusive here, unlike those of GetFromTo, so no 1 is added.
    extent.Add(grid, std::max(start_i, 0), LastInRange(end_i, grid->rows), std::max(start_j, 0),
               LastInRange(end_j, grid->columns));
    // When the draw grid is the control grid itself, its points need no second pass.
    if (kind == kBoxDrawnAndControl && control && control != grid)
      extent.Add(control, 0, control->rows - 1, 0, control->columns - 1);
  }
  WidenFlatAxis(extent.low.x, extent.high.x);
  WidenFlatAxis(extent.low.y, extent.high.y);
  WidenFlatAxis(extent.low.z, extent.high.z);
  boundBox = extent.Box();
  box = boundBox;
}

void Surface::Flip(unsigned short axis, float position) {
  if (!points) return;
  // An unknown axis code moves no point but still drops the derived grids.
  if (axis < kAxisX || axis > kAxisZ) {
    ClearInternalPoints();
    return;
  }
  if (position == kUnsetValue) {
    XYZWHD box;
    BoundBox(box, 1);
    // For the x axis, a box at 1 with width 4 mirrors about 3.
    position = axis == kAxisX ? box.x + box.w / 2 : axis == kAxisY ? box.y + box.h / 2 : box.z + box.d / 2;
  }
  for (int64_t k = 0; k < points->PointCount(); ++k) {
    XYZ& p = points->Points()[k];
    float& c = axis == kAxisX ? p.x : axis == kAxisY ? p.y : p.z;
    // Reflects the coordinate: about position 3, a point at 1 goes to 5, and a second flip about 3
    // brings it back.
    c = 2 * position - c;
  }
  ClearInternalPoints();
}

unsigned long Surface::GetStyle() {
  for (TreeNode* node = parent; node; node = node->parent)
    if (auto* holder = dynamic_cast<SurfaceHolder*>(NamedObjectOf(node))) return holder->ShapeStyle();
  return 0;
}

Model3D* Surface::GetOutmostModel() {
  for (TreeNode* node = parent; node; node = node->parent) {
    NamedObject* object = NamedObjectOf(node);
    // The search ends at the nearest world even if it is not a Model3D, in which case the answer
    // is null.
    if (object && object->ObjTag2() == kKindWorldView) return dynamic_cast<Model3D*>(object);
  }
  return nullptr;
}

// ---- Normals

XYZMatrix* Surface::GetNormals() {
  if (vertexNormals) return vertexNormals.get();
  XYZMatrix* computed = nullptr;
  CalculateNormals(GetDrawPoints(), computed);
  // Held by shared ownership because ShareInternalPoints hands the same block to other surfaces. A
  // null result leaves the cache empty, so the next call tries again.
  vertexNormals = ShareableGrid(computed);
  return computed;
}

XYZMatrix* Surface::GetFaceNormal() {
  if (faceNormals) return faceNormals.get();
  const XYZMatrix* grid = GetDrawPoints();
  if (!grid || grid->rows < 2 || grid->columns < 2) return nullptr;
  const int R = grid->rows;
  const int C = grid->columns;
  // Has the size of the draw grid, so a point's index also finds a face normal. A 10 x 10 grid has
  // 81 cells; the remaining row and column are filled by copying.
  faceNormals.reset(NewXYZMatrix(R, C, 0, 0));
  XYZMatrix* out = faceNormals.get();
  if (!out) return nullptr;
  for (int r = 1; r < R; ++r) {
    for (int c = 1; c < C; ++c)
      GridAt(out, r - 1, c - 1) =
          CellNormal(GridAt(grid, r - 1, c - 1), GridAt(grid, r - 1, c), GridAt(grid, r, c), GridAt(grid, r, c - 1));
    GridAt(out, r - 1, C - 1) = GridAt(out, r - 1, C - 2);
  }
  // Runs after the loop so that row R - 2, including its last column, is complete.
  for (int c = 0; c < C; ++c) GridAt(out, R - 1, c) = GridAt(out, R - 2, c);
  return out;
}

XYZStream* Surface::GetPosNormals(double creaseAngle) {
  if (cornerNormals) return cornerNormals.get();
  const XYZMatrix* grid = GetDrawPoints();
  XYZMatrix* faces = GetFaceNormal();
  if (!grid || !faces) return nullptr;
  const int rows = grid->rows - 1;
  const int columns = grid->columns - 1;
  // Four corners per cell: a 10 x 10 grid gives 4 * 9 * 9 = 324 normals.
  cornerNormals.reset(NewXYZStream(4 * rows * columns));
  XYZStream* out = cornerNormals.get();
  if (!out) return nullptr;
  // With a single column of cells, the neighbour across the seam would be the cell itself.
  const bool wraps = grid->closedColumns && columns >= 2;
  // The face normal of cell (r, c) counted from 0, or none outside.
  auto face = [&](int r, int c) -> const XYZ* {
    // With 9 columns of cells, column -1 becomes 8 and column 9 becomes 0. The added count keeps
    // the remainder from going negative. Rows are not wrapped.
    if (wraps) c = (c + columns) % columns;
    if (r < 0 || r >= rows || c < 0 || c >= columns) return nullptr;
    return &GridAt(faces, r, c);
  };
  // The neighbours of each corner, in corner order, as cell offsets.
  static constexpr int kNeighbours[4][3][2] = {{{0, -1}, {-1, -1}, {-1, 0}},
                                               {{-1, 0}, {-1, 1}, {0, 1}},
                                               {{0, 1}, {1, 1}, {1, 0}},
                                               {{0, -1}, {1, -1}, {1, 0}}};
  XYZ* corner = out->Elements();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const XYZ own = *face(r, c);
      for (const auto& neighbours : kNeighbours) {
        XYZ sum = own;
        int count = 1;
        if (!IsZeroVector(own))
          for (const auto& offset : neighbours) {
            const XYZ* other = face(r + offset[0], c + offset[1]);
            // Neighbours are compared with this cell's own normal, not with each other, so the two
            // sides of a sharp edge keep different normals at the same point. Degenerate cells
            // have no direction and are left out.
            if (!other || IsZeroVector(*other) || VectorAngle(*other, own) > creaseAngle) continue;
            sum = PointSum(sum, *other);
            ++count;
          }
        if (count > 1) sum = XYZ{sum.x / float(count), sum.y / float(count), sum.z / float(count)};
        Normalization(sum);
        *corner++ = sum;
      }
    }
  return out;
}

XYZStream* Surface::GetScaledPosNormals(double creaseAngle, const Matrix4* scaleMatrix) {
  // The matrix is not compared with the one used before: the first result stands until the corner
  // normals are cleared.
  if (transformedCornerNormals) return transformedCornerNormals.get();
  XYZStream* corners = GetPosNormals(creaseAngle);
  const XYZMatrix* grid = drawPoints.get();
  if (!corners || !scaleMatrix || !grid) return corners;
  // Works on a copy so that the plain corner normals stay available for recorded render lists.
  transformedCornerNormals.reset(NewXYZStream(corners));
  XYZStream* turned = transformedCornerNormals.get();
  if (!turned) return corners;
  // Cells and corners must be visited in the order GetPosNormals wrote them, since the normal
  // pointer simply advances by one per corner.
  static constexpr int kCornerOffsets[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  XYZ* normal = turned->Elements();
  for (int r = 0; r + 1 < grid->rows; ++r)
    for (int c = 0; c + 1 < grid->columns; ++c)
      for (const auto& offset : kCornerOffsets) {
        XYZ point = GridAt(grid, r + offset[0], c + offset[1]);
        TransformVector(*scaleMatrix, point, *normal++);
      }
  return turned;
}

// ---- Drawing

namespace {

// The blended shadow pass draws no plain surface.
constexpr int16_t kRenderModeBlendedShadow = 8;
// A crease angle at or above this smooths over every edge.
constexpr double kSmoothCrease = 3.1414926;

// Whether the node or one of its 3D ancestors is scaled.
bool CarriesScale(Object3D* node) {
  for (TreeNode* up = node; up; up = up->parent) {
    Object3D* node3D = AsObject3D(up);
    // Scales above the first ancestor that is not a 3D object are not considered.
    if (!node3D) return false;
    if (node3D->scale.x != 1 || node3D->scale.y != 1 || node3D->scale.z != 1) return true;
  }
  return false;
}

// While a render list is recorded its normals must come out of scaled
// nodes at unit length, whatever the state when the list is replayed.
void SwitchNormalRescaling(Object3D* node) {
  if (!(CurrentV3dState().flags & kV3dRecordRenderList)) return;
  if (CarriesScale(node)) {
    glEnable(GL_RESCALE_NORMAL);
    glEnable(GL_NORMALIZE);
  } else {
    // Switched off explicitly, so an unscaled node does not inherit the setting a scaled one left
    // behind.
    glDisable(GL_RESCALE_NORMAL);
    glDisable(GL_NORMALIZE);
  }
}

int PlainDraw(const SurfaceRenderStruct& render) {
  return render.world && render.world->renderMode == kRenderModeBlendedShadow ? 0 : 1;
}

Object3D* NearestNode(NamedObject* from) {
  for (TreeNode* up = from->parent; up; up = up->parent)
    if (Object3D* node = AsObject3D(up)) return node;
  return nullptr;
}

}  // namespace

XYZStream* Surface::GetRenderPosNormals(SurfaceRenderStruct* render) {
  // Outside recording, the scale is worked into the normals here. While recording, the plain
  // normals are used and OpenGL is told to bring them to unit length.
  if (!(CurrentV3dState().flags & kV3dRecordRenderList))
    return GetScaledPosNormals(render->crease_angle, render->scale_matrix);
  SwitchNormalRescaling(render->object);
  return GetPosNormals(render->crease_angle);
}

int Surface::FillRender(SurfaceRenderStruct* render, bool drawing) {
  XYZMatrix* grid = GetDrawPoints();
  if (!grid) return -1;
  render->points = grid;
  render->start_i = start_i;
  render->start_j = start_j;
  render->end_i = end_i;
  render->end_j = end_j;
  render->surface = this;
  // Wire styles return before normals and material are looked at, so those fields of the record
  // are left as the caller set them.
  if (render->face_style & kFaceDrawWire) {
    render->draw_mode = kSurfaceWire;
    return PlainDraw(*render);
  }
  if (render->face_style & kFaceDrawFrontWire) {
    Model3D* world = render->world ? render->world : GetOutmostModel();
    Object3D* node = render->object;
    render->draw_mode = kSurfaceWire;
    // Front-only wire needs a world to tell the projection and a node whose own scale is 1.
    // Otherwise the mode stays at plain wire.
    if (node && node->scale == XYZ{1, 1, 1} && world) {
      if (!node->GetGeometryMatrix(renderMatrix)) InitialMatrix(renderMatrix);
      // Points into this surface, so it holds only until the next fill overwrites renderMatrix.
      render->geometry_matrix = &renderMatrix;
      render->draw_mode = world->IsOrthogonal() ? kSurfaceFrontWireOrtho : kSurfaceFrontWirePerspective;
    }
    return PlainDraw(*render);
  }
  // Normals are chosen with or without a material: a lit surface without
  // one is shaded by the default material and needs them as much.
  if ((render->face_style & kFaceSharpEdge) || std::fabs(render->crease_angle) < 0.0001) {
    render->face_style |= kFaceSharpEdge;
    if (drawing) SwitchNormalRescaling(render->object);
    render->normals = GetFaceNormal();
  } else if (render->crease_angle >= kSmoothCrease) {
    if (drawing) SwitchNormalRescaling(render->object);
    render->normals = GetNormals();
  } else {
    render->crease_normals = GetRenderPosNormals(render);
  }
  Material* material = render->material;
  if (!material) return PlainDraw(*render);
  auto* diffuse = dynamic_cast<Texture*>(material->diffuse_map);
  // Tiled drawing is chosen only when the map repeats more than once in some direction, is not
  // mirrored and leaves its wrap mode at the default.
  if (diffuse && !(diffuse->style & kTextureMirror) && diffuse->wrap_mode == kWrapUseDefault &&
      (diffuse->u_number > 1 || diffuse->v_number > 1)) {
    render->u_tiles = diffuse->u_number;
    render->v_tiles = diffuse->v_number;
    render->draw_mode = kSurfaceTiled;
  }
  auto* colouring = dynamic_cast<Modifier*>(material->clr_modifier);
  if (colouring && (colouring->style & kModifierSpace)) {
    Object3D* node = NearestNode(this);
    // Null when there is no node above or it gives no matrix, which replaces whatever the record
    // held before.
    render->geometry_matrix = node && node->GetGeometryMatrix(renderMatrix) ? &renderMatrix : nullptr;
  }
  return 2;
}

void Surface::DrawSelf(SurfaceRenderStruct* render) {
  // Both 0 and -1 end in the default branch, so the shadow pass and a missing grid draw nothing.
  switch (FillRender(render, true)) {
    case 2:
      DrawTextureSurface(render);
      break;
    case 1:
      DrawSurface(render);
      break;
    default:
      break;
  }
}

int PrepareSurfaceRender(NamedObject* surface, SurfaceRenderStruct* render) {
  Surface* s = AsSurface(surface);
  return s ? s->FillRender(render, false) : -1;
}
