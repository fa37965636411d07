// The height fields: "ElevationGrid" and its smoothed variants.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/3d/geometry/surface_arithmetic.h"
#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/drawable_natives.h"
#include "engine/platform/outline.h"
#include "engine/script/script_context.h"
#include "engine/script/types/type_matrix.h"

namespace {

// Without a script context the message is dropped. A surface without a name is reported with empty
// quotes.
void LogGridFault(NamedObject& surface, const std::string& what) {
  if (g_scriptContext)
    g_scriptContext->LogFault(std::string("Surface \"") + (surface.Name() ? surface.Name() : "") + "\": " + what);
}

}  // namespace

// Adds the heights and both spacings to the members that the base already counts as shaping the
// grid.
bool ElevationGrid::GeneratesGrid(void* member) {
  return member == &height || member == &x_spacing || member == &z_spacing || GeneratedSurface::GeneratesGrid(member);
}

// The height block belongs to this object. It is set to null after the release so that later code
// does not reach freed memory.
void ElevationGrid::Clearance() {
  MemFree(height);
  height = nullptr;
  GeneratedSurface::Clearance();
}

std::span<float> ElevationGrid::Heights() { return FloatsOfBlock(height); }

XYZMatrix* ElevationGrid::GetControlPoints() { return GetDrawPoints(); }

// Builds the grid once and then returns the kept one. The counts are raised to 2 in the members
// themselves, so BuildHeightGrid can rely on them, and a missing height list becomes a list of
// zeros, that is, a flat field.
XYZMatrix* ElevationGrid::GetPoints() {
  if (points) return points;
  i_num = std::max(i_num, 2);
  j_num = std::max(j_num, 2);
  // The product is formed in 64 bits because two large int counts could overflow before the limit
  // is checked.
  const int64_t count = int64_t(i_num) * j_num;
  if (count > kMaxMatrixElements) return KeepGrid(nullptr, j_num, i_num);
  if (!height) height = NewFloatsBlock(std::vector<float>(size_t(count), 0.0f));
  return BuildHeightGrid(Heights());
}

// Rows run along x and columns along z, both centred on the origin: with j_num 3 and x_spacing 2
// the rows lie at x = -2, 0 and 2. A height list that is too short is filled up with 0, and
// surplus heights are ignored.
XYZMatrix* ElevationGrid::BuildHeightGrid(std::span<const float> heights) {
  const int rows = j_num;
  const int columns = i_num;
  XYZMatrix* grid = KeepGrid(NewXYZMatrix(rows, columns, 0, 0), rows, columns);
  if (!grid) return nullptr;
  const float left = -float(rows - 1) * x_spacing / 2;
  const float back = -float(columns - 1) * z_spacing / 2;
  XYZ* p = grid->Points();
  for (int j = 0; j < rows; ++j)
    for (int k = 0; k < columns; ++k, ++p) {
      // Heights are stored row by row, so consecutive values step along z first.
      const size_t index = size_t(j) * size_t(columns) + size_t(k);
      *p =
          XYZ{left + float(j) * x_spacing, index < heights.size() ? heights[index] : 0.0f, back + float(k) * z_spacing};
    }
  return grid;
}

bool ElevationGrid::AllowAttrChange(void* member, TaggedValue& newValue) {
  if (member == &i_num || member == &j_num) {
    const std::optional<double> value = drawable_natives::NumberOf(newValue);
    // Only a value that reads as a number is checked here; anything else is left for the base to
    // judge.
    if (value && *value < 2) {
      LogGridFault(*this, "a height field needs at least 2 rows and 2 columns; the grid stays as it was");
      return false;
    }
    if (!GeneratedSurface::AllowAttrChange(member, newValue)) return false;
    // Edited points are turned back into heights only after the base has agreed, so a refused
    // change leaves the heights alone.
    if ((flags & kObjInitialized) && KeepsEditedHeights()) HeightsFromPoints();
    return true;
  }
  return GeneratedSurface::AllowAttrChange(member, newValue);
}

void ElevationGrid::WriteToFileWhenEditing(const char* fileName, const char* name, NamedObject* root, FILE* f,
                                           int& lines, int indent, unsigned long options) {
  // Edits live in the points, so they are carried into height and the spacings before the base
  // writes the object.
  if ((flags & kObjInitialized) && KeepsEditedHeights()) HeightsFromPoints();
  GeneratedSurface::WriteToFileWhenEditing(fileName, name, root, f, lines, indent, options);
}

// Recovers the spacings and heights from the grid's points. Spacing is taken from the overall
// extent, so points that were moved unevenly in x or z come back evenly spaced.
void ElevationGrid::HeightsFromPoints() {
  const XYZMatrix* grid = GetControlPoints();
  if (!grid || grid->PointCount() == 0) return;
  const XYZ* p = grid->Points();
  XYZ low = p[0], high = p[0];
  for (int64_t k = 1; k < grid->PointCount(); ++k) {
    low = XYZ{std::min(low.x, p[k].x), std::min(low.y, p[k].y), std::min(low.z, p[k].z)};
    high = XYZ{std::max(high.x, p[k].x), std::max(high.y, p[k].y), std::max(high.z, p[k].z)};
  }
  // A shape's grid is centred again; the shape moves by as much, so that
  // the surface keeps its place.
  XYZ centre{0, 0, 0};
  if (Shape3D* shape = AsShape3D(HoldingNode())) {
    centre = XYZ{(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
    // The difference between the transformed centre and the transformed origin cancels any
    // translation in the placement. With a scale of 2, a centre at x = 1 moves the shape by 2
    // whatever its position.
    XYZ moved = centre;
    XYZ origin{0, 0, 0};
    if (Matrix4* placement = shape->GetSelfMatrix()) {
      Transform(*placement, moved);
      Transform(*placement, origin);
    }
    shape->center = XYZ{shape->center.x + moved.x - origin.x, shape->center.y + moved.y - origin.y,
                        shape->center.z + moved.z - origin.z};
    shape->PlacementChanged();
  }
  const int rows = grid->rows;
  const int columns = grid->columns;
  // There is one interval fewer than there are rows: 5 rows from x = -4 to 4 give a spacing of 2.
  // A single row gives 0 instead of a division by zero.
  x_spacing = rows > 1 ? (high.x - low.x) / float(rows - 1) : 0;
  z_spacing = columns > 1 ? (high.z - low.z) / float(columns - 1) : 0;
  std::vector<float> values(size_t(grid->PointCount()));
  // The shape has already moved up by the centre, so the centre's y is taken off each height;
  // without a shape it is 0.
  for (size_t k = 0; k < values.size(); ++k) values[k] = p[k].y - centre.y;
  // A block of the right size is overwritten in place; it is replaced only when the number of
  // points differs.
  if (Heights().size() == values.size()) {
    std::copy(values.begin(), values.end(), Heights().begin());
  } else {
    MemFree(height);
    height = NewFloatsBlock(values);
  }
}

// ---- Smoothed height fields

SmoothElevationGrid::SmoothElevationGrid(unsigned long classId, const char* name, NamedObject* parent, int basis)
    : ElevationGrid(classId, name, parent), basis_(basis) {}

// The unsmoothed points act as the control grid, and the smoothed result is kept separately in
// drawPoints, which owns it. A failure stores nothing, so the next call tries again.
XYZMatrix* SmoothElevationGrid::GetDrawPoints() {
  if (XYZMatrix* drawn = drawPoints.get()) return drawn;
  const XYZMatrix* control = GetPoints();
  if (!control) return nullptr;
  XYZMatrix* grid = CubicSurfaceInternalPoints(control, 6, basis_, nullptr);
  if (!grid) return nullptr;
  Combine(grid, 0);
  drawPoints.Own(grid);
  return grid;
}

ElevationBSpline::ElevationBSpline(unsigned long classId, const char* name, NamedObject* parent)
    : SmoothElevationGrid(classId, name, parent, kCubicBSpline) {}

ElevationCR::ElevationCR(unsigned long classId, const char* name, NamedObject* parent)
    : SmoothElevationGrid(classId, name, parent, kCubicCatmullRom) {}
