/*
 * Turns a contour about an axis into a grid of points, one row per contour point and one column
 * per step of the turn, with radius and height scaled by percentage curves along the way.
 * GetDrawPoints drops a kept grid whose contour has since changed, and GetPoints builds a new one
 * when none is kept: it collects the contour's points, sweeps them, adds pole rows through
 * WithCaps and hands the result to KeepGrid. The attribute and reference hooks tie into this by
 * clearing the grid or naming the members it depends on.
 */
#include "engine/3d/geometry/sweep_surface.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/3d/geometry/surface_arithmetic.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/drawable_natives.h"
#include "engine/platform/outline.h"
#include "engine/script/script_context.h"
#include "engine/script/types/type_matrix.h"

namespace {

// Radians: an axis closer than this to +y is swept without turning the contour.
constexpr float kSweepNoTurn = 0.001f;
constexpr double kSweepPi = 3.141592653589793;

void SweepSetEvolve(FloatEvolvement& e, uint32_t style, float constant, float max, float min) {
  e.base.style = style;
  e.constValue = constant;
  e.maxValue = max;
  e.minValue = min;
}

// Must match the values the constructor sets, since IsDefaultAttrValue reports the attribute as
// default on this answer. A single curve point already makes it differ.
bool IsEvolveStart(FloatEvolvement& e) {
  return FloatsOfBlock(e.base.curvePoints).empty() && e.base.style == kEvolvePercentage && e.constValue == 100 &&
         e.maxValue == 200 && e.minValue == 0;
}

uint64_t SweepGenerationOf(Outline* outline) { return outline ? outline->ShapeGeneration() : 0; }

XYZ& SweepAt(XYZMatrix* grid, int row, int column) { return grid->Points()[int64_t(row) * grid->columns + column]; }

std::vector<XYZ> SweepPointsOf(const GeoStream* s, int dimension) {
  std::vector<XYZ> out;
  for (int k = 0; k < PointCount(s, dimension); ++k) {
    const float* p = s->Elements() + int64_t(k) * dimension;
    out.push_back(XYZ{p[0], p[1], dimension == 3 ? p[2] : 0});
  }
  return out;
}

// The mean of a row's points; the repeated last point of a closed ring is
// counted once.
XYZ RowAverage(XYZMatrix* grid, int row) {
  const int count = grid->closedColumns && grid->columns > 1 ? grid->columns - 1 : grid->columns;
  XYZ sum{0, 0, 0};
  for (int j = 0; j < count; ++j) {
    const XYZ& p = SweepAt(grid, row, j);
    sum = XYZ{sum.x + p.x, sum.y + p.y, sum.z + p.z};
  }
  const float n = float(count);
  return XYZ{sum.x / n, sum.y / n, sum.z / n};
}

}  // namespace

SweepSurface::SweepSurface(unsigned long classId, const char* name, NamedObject* parent)
    : GeneratedSurface(classId, name, parent) {
  SweepSetEvolve(radius, kEvolvePercentage, 100, 200, 0);
  SweepSetEvolve(height, kEvolvePercentage, 100, 200, 0);
}

Outline* SweepSurface::Contour() const { return OutlineOf(contour); }

void SweepSurface::Clearance() {
  radius.base.Clearance();
  height.base.Clearance();
  GeneratedSurface::Clearance();
}

// The reference is given up before the pointer is cleared, so a second call finds null and does
// not release it twice.
void SweepSurface::BeforeChildClearance() {
  if (contour) {
    contour->SubRefObject(this);
    contour = nullptr;
  }
  GeneratedSurface::BeforeChildClearance();
}

bool SweepSurface::IsDefaultAttrValue(void* member, void* value, unsigned char& isDefault) {
  for (FloatEvolvement* e : {&radius, &height})
    if (member == &e->base.style) {
      isDefault = IsEvolveStart(*e) ? 1 : 0;
      return true;
    }
  return GeneratedSurface::IsDefaultAttrValue(member, value, isDefault);
}

// Below 2 columns the step angle in GetPoints would divide by zero or less. A value that is not a
// number passes on to the base class, and the grid's total size is tested only in GetPoints, where
// the row count is known.
bool SweepSurface::AllowAttrChange(void* member, TaggedValue& newValue) {
  if (member == &division) {
    const std::optional<double> asked = drawable_natives::NumberOf(newValue);
    if (asked && (*asked < 2 || *asked > double(kMaxMatrixElements))) {
      if (g_scriptContext)
        g_scriptContext->LogFault(std::string("SweepSurface \"") + (Name() ? Name() : "") + "\": a division of " +
                                  std::to_string(int64_t(*asked)) + " is not taken (2 to " +
                                  std::to_string(kMaxMatrixElements) + ")");
      return false;
    }
  }
  return GeneratedSurface::AllowAttrChange(member, newValue);
}

bool SweepSurface::GeneratesGrid(void* member) {
  const void* inputs[] = {&height.base.style, &radius.base.style, &start_angle, &sweep_angle,
                          &edit_mesh,         &division,          &contour,     &axis};
  for (const void* input : inputs)
    if (member == input) return true;
  return GeneratedSurface::GeneratesGrid(member);
}

NamedObject* SweepSurface::WhenChildAdded(NamedObject* child, unsigned char flag) {
  if (flags & kObjInitialized) ClearPoints();
  return GeneratedSurface::WhenChildAdded(child, flag);
}

void* SweepSurface::RefObjectDeleted(NamedObject* gone) {
  // Compared before the base call, so the answer holds whatever that call does to the field.
  const bool source = gone && gone == contour;
  void* field = GeneratedSurface::RefObjectDeleted(gone);
  if (source) {
    contour = nullptr;
    ClearPoints();
  }
  return field;
}

void SweepSurface::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == contour) {
    contour = now;
    ClearPoints();
  }
  GeneratedSurface::RefObjectChanged(old, now);
}

// A changed contour is noticed here by its generation number, at the next request for points.
XYZMatrix* SweepSurface::GetDrawPoints() {
  if (points && SweepGenerationOf(Contour()) != contourGeneration_) ClearPoints();
  return GeneratedSurface::GetDrawPoints();
}

// The caller must have checked that there is a contour. A closed path gets its first point again
// at the end unless it is already there: a square of 4 points gives 5 rows.
std::vector<XYZ> SweepSurface::ContourPoints() {
  Outline* outline = Contour();
  const int d = outline->Dimension();
  const GeoStream* drawn = outline->GetDrawPoints();
  std::vector<XYZ> out;
  // An evolving height needs a point at every step around the turn; the
  // contour itself is left as it is.
  if (!FloatsOfBlock(height.base.curvePoints).empty() && PointCount(drawn, d) < division) {
    const OwnedBlock<GeoStream> more(adjust_point_num(division, d, drawn));
    out = SweepPointsOf(more.get(), d);
  } else {
    out = SweepPointsOf(drawn, d);
  }
  if ((outline->style & kOutlineClosePath) && out.size() > 1) {
    const XYZ a = out.front(), b = out.back();
    if (a.x != b.x || a.y != b.y || a.z != b.z) out.push_back(a);
  }
  return out;
}

XYZMatrix* SweepSurface::GetPoints() {
  if (points) return points;
  // Cleared before the early exits, so a failed build leaves no flags of an earlier grid behind.
  grid_flags &= ~uint32_t(kGridRowsClosed | kGridColumnsClosed | kGridTopPole | kGridBottomPole);
  Outline* outline = Contour();
  if (!outline || division < 2) return nullptr;
  contourGeneration_ = SweepGenerationOf(outline);
  const std::vector<XYZ> shape = ContourPoints();
  if (shape.empty()) return nullptr;
  // Held in 64 bits so that the size product below cannot overflow before it is compared with the
  // limit.
  const int64_t rows = int64_t(shape.size());
  const int columns = division;
  // Room for the two pole rows is counted before anything is made.
  if ((rows + 2) * columns > kMaxMatrixElements) return KeepGrid(nullptr, int(rows), columns);
  const bool closedRows = outline->style & kOutlineClosePath;
  // A float cannot hold a full turn exactly, hence the narrow band around 2 pi. A turn of -2 pi or
  // 4 pi counts as open.
  const bool closedColumns = sweep_angle > 6.2831 && sweep_angle < 6.2832;
  OwnedBlock<XYZMatrix> grid(NewXYZMatrix(int(rows), columns, closedRows, closedColumns));
  if (!grid) return KeepGrid(nullptr, int(rows), columns);

  // The contour is turned so that the axis becomes y, swept about y, and
  // turned back.
  Matrix4 toY, back;
  const float alpha = VectorAngle(XYZ{0, 1, 0}, axis);
  const bool turned = alpha > kSweepNoTurn;
  // For an axis pointing along -y the cross product below vanishes and gives no direction to turn
  // about. Half a turn about x does the job and is its own inverse.
  if (turned && alpha > 3.141f) {
    rotation_x(float(kSweepPi), toY);
    rotation_x(float(kSweepPi), back);
  } else if (turned) {
    XYZ about{0, 0, 0};
    CrossProduct(axis, XYZ{0, 1, 0}, about);
    Normalization(about);
    rotation_arbitrary(alpha, about, toY);
    rotation_arbitrary(-alpha, about, back);
  }
  // The first and last columns lie at the two ends of the turn: a division of 5 over a full turn
  // steps by a quarter, and column 4 falls on column 0.
  const double step = sweep_angle / double(columns - 1);
  std::vector<float> radiusAt(static_cast<size_t>(columns)), heightAt(static_cast<size_t>(columns));
  for (int i = 0; i < columns; ++i) {
    // Percent becomes a factor, 100 giving 1. The curves depend on the column alone, so they are
    // evaluated once for all rows.
    radiusAt[size_t(i)] = 0.01f * float(radius.base.GetEvolveValue(i, columns));
    heightAt[size_t(i)] = 0.01f * float(height.base.GetEvolveValue(i, columns));
  }
  for (int k = 0; k < int(rows); ++k) {
    XYZ p = shape[size_t(k)];
    if (turned) Transform(toY, p);
    // A point off the x-y plane keeps its own angle about the axis; one on
    // it starts at angle 0, on either side of the axis.
    float r = p.x;
    double phi = 0;
    if (p.z != 0) {
      r = std::sqrt(p.x * p.x + p.z * p.z);
      phi = std::atan2(p.z, p.x);
    }
    for (int i = 0; i < columns; ++i) {
      const double angle = double(i) * step + phi + start_angle;
      const float across = radiusAt[size_t(i)] * r;
      // Angle 0 points along z: at 100 percent, contour point (3, 2, 0) goes to (0, 2, 3), and a
      // quarter turn later to (3, 2, 0).
      XYZ q{float(std::sin(angle)) * across, heightAt[size_t(i)] * p.y, float(std::cos(angle)) * across};
      // Turned back only after scaling, so that height acts along the axis and radius across it.
      if (turned) Transform(back, q);
      SweepAt(grid.get(), k, i) = q;
    }
    // Rounding, or curves that end on another value than they start with, would leave a gap at the
    // seam; the first column wins.
    if (closedColumns) SweepAt(grid.get(), k, columns - 1) = SweepAt(grid.get(), k, 0);
  }
  if (closedRows) grid_flags |= kGridRowsClosed;
  if (closedColumns) grid_flags |= kGridColumnsClosed;
  // A closed contour has no end rows to cap. WithCaps takes over the released grid.
  XYZMatrix* made = closedRows ? grid.release() : WithCaps(grid.release());
  return made ? KeepGrid(made, made->rows, made->columns) : KeepGrid(nullptr, int(rows), columns);
}

// Owns the grid it is given: returns it unchanged when the style wants no caps, otherwise frees
// it, also when memory for the capped one runs out. With both caps 10 rows become 12: top pole in
// row 0, the grid in 1 to 10, bottom pole in 11.
XYZMatrix* SweepSurface::WithCaps(XYZMatrix* grid) {
  const unsigned long style = GetStyle();
  const bool top = !(style & kFaceNoTop);
  const bool bottom = !(style & kFaceNoBottom);
  if (!top && !bottom) return grid;
  const OwnedBlock<XYZMatrix> open(grid);
  const int rows = grid->rows + int(top) + int(bottom);
  XYZMatrix* capped = NewXYZMatrix(rows, grid->columns, 0, grid->closedColumns);
  if (!capped) return nullptr;
  int row = 0;
  // A pole row repeats one point, the mean of the neighbouring row, in every column, which keeps
  // the grid rectangular.
  if (top) std::fill_n(&SweepAt(capped, row++, 0), grid->columns, RowAverage(grid, 0));
  std::copy_n(grid->Points(), grid->PointCount(), &SweepAt(capped, row, 0));
  if (bottom) std::fill_n(&SweepAt(capped, rows - 1, 0), grid->columns, RowAverage(grid, grid->rows - 1));
  // Set only once the capped grid exists, so the flags never announce rows that were not made.
  if (top) grid_flags |= kGridTopPole;
  if (bottom) grid_flags |= kGridBottomPole;
  return capped;
}
