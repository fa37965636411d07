/*
 * Runs a damped wave over the vertices of a 3D shape's grid and bends, tilts and shades the shape
 * to match. Each ModifyGeometry call is one step: Prepare checks the grids and takes snapshots,
 * Simulate advances the height field, ShapeVertices writes the result, Seam closes the edges and
 * LightUnderwater shades the second surface. Output is computed from the snapshots, so heights and
 * shading do not pile up from step to step. Ruffle, fed by the pointer or by auto start, is what
 * sets flat water moving. The height field and snapshots live until the surface, its size or the
 * temporary settings change.
 */
#include "engine/animation/deformers/liquid_motion.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/script/script_context.h"

namespace {

// Ruffle clamps its centre to 1 … side − 2 and touches the cells around it. With 4 points the
// centre is 1 or 2 and the neighbours stay within 0 … 3.
constexpr int kLeastGridSide = 4;

// b has to lie in 0 … 1, or the casts to uint8_t could go out of range. Both callers keep to this,
// passing a table entry or 1 minus one. Fractions are cut off: 201 at 0.5 gives 100.
RGBA Shaded(const RGBA& c, float b, uint8_t alpha) {
  return RGBA{uint8_t(float(c.red) * b), uint8_t(float(c.green) * b), uint8_t(float(c.blue) * b), alpha};
}

// A zero vector comes back unchanged instead of being divided by zero.
XYZ Normalised(const XYZ& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0 ? XYZ{v.x / length, v.y / length, v.z / length} : v;
}

// An index within the grid, wrapping around at its edges.
int Wrapped(int i, int count) { return ((i % count) + count) % count; }

}  // namespace

// Built once, on first use. Entries fall as the index rises: entry 0 is (253 / 255)², about 0.98,
// entry 128 is (31 / 255)², about 0.015, and from entry 215 on the integer division gives 0,
// because 40³ is below 65536.
const std::array<float, 256>& LiquidMotion::ShadingTable() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> made{};
    for (int i = 0; i < 256; ++i) {
      const int64_t down = 255 - i;
      const float level = float((down * down * down / 65536) % 256) / 255.0f;
      made[size_t(i)] = level * level;
    }
    return made;
  }();
  return table;
}

// A changed parameter also allows the refusal message to be logged again. The null test on field
// matters while surface_ is null: without it a null field would match and reset the water.
void LiquidMotion::WhenAttributeChanged(void* field) {
  if (field == &depth || field == &radius || field == &attenuation) {
    refusedLogged_ = false;
    RefreshModified3D(this);
  }
  // The water surface reports its own changes with itself in place of a
  // member.
  if (field && (field == surface_ || field == &surface_)) ClearTempSettings();
  Modifier::WhenAttributeChanged(field);
}

// Empties the pool but keeps the references to both surfaces. Zeroed sizes make the next Prepare
// start afresh; until then At must not be called, as it would take a remainder by zero.
void LiquidMotion::DropSnapshots() {
  field_.clear();
  pointSnapshot_.clear();
  normalSnapshot_.clear();
  colourSnapshot_.clear();
  underwaterSnapshot_.clear();
  rows_ = columns_ = underwaterRows_ = underwaterColumns_ = 0;
}

void LiquidMotion::ClearTempSettings() { DropSnapshots(); }

void LiquidMotion::Clearance() {
  DropSnapshots();
  Modifier::Clearance();
}

// Gives back both references before the base class goes on.
void LiquidMotion::BeforeChildClearance() {
  Follow(surface_, nullptr);
  Follow(underwaterSurface_, nullptr);
  Modifier::BeforeChildClearance();
}

// The pointer is cleared without SubRefObject, since the object itself is going away. The address
// of the member that held it is returned; other objects are left to the base class.
void* LiquidMotion::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == surface_) {
    surface_ = nullptr;
    DropSnapshots();
    return &surface_;
  }
  if (gone && gone == underwaterSurface_) {
    underwaterSurface_ = nullptr;
    underwaterSnapshot_.clear();
    return &underwaterSurface_;
  }
  return Modifier::RefObjectDeleted(gone);
}

// Swaps the pointer directly, not through Follow, so no reference is added or given back here.
// Snapshots of the old object are dropped because they hold its points and colours.
void LiquidMotion::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == surface_) {
    surface_ = now;
    DropSnapshots();
  }
  if (old && old == underwaterSurface_) {
    underwaterSurface_ = now;
    underwaterSnapshot_.clear();
  }
  Modifier::RefObjectChanged(old, now);
}

// Keeps one reference per held pointer. The early return matters because this runs on every step
// with mostly the same object.
void LiquidMotion::Follow(NamedObject*& held, NamedObject* now) {
  if (held == now) return;
  if (held) held->SubRefObject(this);
  held = now;
  if (held) held->AddRefObject(this);
}

// Without a blend, the modifier left in side is the answer. other is cast only once a blend
// exists. The water's heights and snapshots are not blended.
Modifier* LiquidMotion::MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) {
  Modifier* side = nullptr;
  LiquidMotion* blend = NewModifierInBetween(this, t, other, made, parent, side);
  if (!blend) return side;
  auto* to = static_cast<LiquidMotion*>(other);
  blend->depth = BlendValue(depth, to->depth, t);
  blend->radius = BlendValue(radius, to->radius, t);
  blend->attenuation = BlendValue(attenuation, to->attenuation, t);
  blend->lightPos = BlendPoint(lightPos, to->lightPos, t, false);
  return blend;
}

// ---- The height field -------------------------------------------------------------------------

LiquidMotion::Cell& LiquidMotion::At(int row, int column) {
  return field_[size_t(Wrapped(row, rows_)) * size_t(columns_) + size_t(Wrapped(column, columns_))];
}

const LiquidMotion::Cell& LiquidMotion::At(int row, int column) const {
  return field_[size_t(Wrapped(row, rows_)) * size_t(columns_) + size_t(Wrapped(column, columns_))];
}

// Unlike At, this does not wrap. The empty test comes first, so At is not reached without a field.
float LiquidMotion::HeightAt(int row, int column) const {
  return field_.empty() || row < 0 || column < 0 || row >= rows_ || column >= columns_ ? 0 : At(row, column).height;
}

float LiquidMotion::VelocityAt(int row, int column) const {
  return field_.empty() || row < 0 || column < 0 || row >= rows_ || column >= columns_ ? 0
                                                                                       : At(row, column).velocity;
}

void LiquidMotion::Ruffle(float u, float v, float strength) {
  if (field_.empty() || pointSnapshot_.empty() || !std::isfinite(u) || !std::isfinite(v) ||
      !std::isfinite(strength))
    return;
  // Scaled before the cast: a far position must not overflow the integer.
  const int c = int(std::clamp(float(columns_) * u, 1.0f, float(columns_ - 2)));
  const int r = int(std::clamp(float(rows_) * v, 1.0f, float(rows_ - 2)));
  At(r, c).velocity -= 2 * strength;
  for (const auto& [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) At(r + dr, c + dc).velocity -= strength;
  for (const auto& [dr, dc] : {std::pair{-1, -1}, {-1, 1}, {1, -1}, {1, 1}})
    At(r + dr, c + dc).velocity -= strength / 2;
}

// Two passes: the first sets velocities from the old heights, the second moves the heights. Moving
// them in one pass would let a cell see neighbours already advanced, and the wave would depend on
// the scan order.
void LiquidMotion::Simulate() {
  const float keep = 1 - std::clamp(attenuation, 0.0f, 1.0f);
  // The disc's radius is 0.6 × radius, as 0.36 is 0.6²: the default 35 gives 21 cells.
  const float reach = 0.36f * radius * radius;
  const int midRow = rows_ / 2;
  const int midColumn = columns_ / 2;
  std::vector<bool> pool(field_.size());
  double total = 0;
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < columns_; ++c) {
      Cell& cell = At(r, c);
      const bool inside = float((r - midRow) * (r - midRow) + (c - midColumn) * (c - midColumn)) < reach;
      pool[size_t(r) * size_t(columns_) + size_t(c)] = inside;
      if (inside) {
        const float diagonal = At(r - 1, c - 1).height + At(r - 1, c + 1).height + At(r + 1, c - 1).height +
                               At(r + 1, c + 1).height;
        const float direct = At(r - 1, c).height + At(r + 1, c).height + At(r, c - 1).height + At(r, c + 1).height;
        // The weights add up to 1 (4 / 12 + 4 / 6), so level water feels no pull. A resting cell
        // of height 1 among zeros gets w = 0 and velocity −0.25.
        const float w = diagonal / 12 + direct / 6;
        cell.velocity = (w - cell.height) * 0.25f + keep * cell.velocity;
      } else {
        cell = Cell{};
      }
      // Adds up the heights as the second pass will make them, before the mean is taken off.
      total += double(cell.height) + double(cell.velocity);
    }
  const float mean = float(total / double(field_.size()));
  // The mean level is taken out of the pool only: the water outside the
  // disc stays still.
  for (size_t i = 0; i < field_.size(); ++i)
    if (pool[i]) field_[i].height += field_[i].velocity - mean;
}

// ---- A step -----------------------------------------------------------------------------------

bool LiquidMotion::Prepare(LiquidGrids& grids) {
  XYZMatrix* points = grids.points;
  if (!points || points->rows < kLeastGridSide || points->columns < kLeastGridSide) return false;
  if (!std::isfinite(depth) || !std::isfinite(radius) || !std::isfinite(attenuation)) {
    if (!refusedLogged_ && g_scriptContext)
      g_scriptContext->LogRefusal(std::string("LiquidMotion \"") + (Name() ? Name() : "") +
                                  "\": a depth, radius or attenuation that is not a number; the shape is left as it is");
    refusedLogged_ = true;
    return false;
  }
  const size_t count = size_t(points->PointCount());
  ColorMatrix* colours = grids.colours;
  if (!colours || int64_t(colours->rows) * colours->columns != int64_t(count)) return false;
  if (grids.normals && grids.normals->PointCount() != int64_t(count)) grids.normals = nullptr;
  if (grids.texCoords && grids.texCoords->PointCount() != int64_t(count)) grids.texCoords = nullptr;
  // Another surface, or the same one at another size, starts a new pool.
  if (grids.surface != surface_ || points->rows != rows_ || points->columns != columns_) DropSnapshots();
  // Must come after the comparison above, which needs the previous surface.
  Follow(surface_, grids.surface);
  rows_ = points->rows;
  columns_ = points->columns;
  if (pointSnapshot_.empty()) pointSnapshot_.assign(points->Points(), points->Points() + count);
  if (normalSnapshot_.empty() && grids.normals)
    normalSnapshot_.assign(grids.normals->Points(), grids.normals->Points() + count);
  if (colourSnapshot_.empty()) colourSnapshot_.assign(colours->Colors(), colours->Colors() + count);
  // Comes after the point snapshot because Ruffle does nothing while either the field or that
  // snapshot is empty.
  if (field_.empty()) {
    field_.assign(count, Cell{});
    if (aniStyle & kAnimateAutoStart) Ruffle(0.5f, 0.5f, depth);
  }
  return true;
}

void LiquidMotion::ModifyGeometry(LiquidGrids& grids) {
  if (!Prepare(grids)) return;
  Simulate();
  std::vector<float> brightness(field_.size());
  ShapeVertices(grids, brightness);
  Seam(grids);
  LightUnderwater(grids, brightness);
}

// Fills brightness for LightUnderwater as it goes. Light and slopes are worked out in grid cells
// counted from the middle, not in the shape's own coordinates.
void LiquidMotion::ShapeVertices(LiquidGrids& grids, std::vector<float>& brightness) {
  const std::array<float, 256>& table = ShadingTable();
  XYZ* points = grids.points->Points();
  RGBA* colours = grids.colours->Colors();
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < columns_; ++c) {
      const size_t i = size_t(r) * size_t(columns_) + size_t(c);
      const float h = At(r, c).height;
      const float x = float(c - columns_ / 2);
      const float y = float(r - rows_ / 2);
      points[i] = XYZ{pointSnapshot_[i].x, pointSnapshot_[i].y + h, pointSnapshot_[i].z};
      auto height = [&](int dr, int dc) { return At(r + dr, c + dc).height; };
      // The three cells on the left minus the three on the right; gz does the same with the row
      // before and the row after. If the left three stand 0.1 higher, gx is 0.3.
      const float gx = (height(0, -1) - height(0, 1)) + (height(-1, -1) - height(1, 1)) -
                       (height(-1, 1) - height(1, -1));
      const float gz = (height(-1, 0) - height(1, 0)) + (height(-1, -1) - height(1, 1)) +
                       (height(-1, 1) - height(1, -1));
      const XYZ n = Normalised(XYZ{gx, 1, gz});
      if (grids.normals && !normalSnapshot_.empty())
        grids.normals->Points()[i] = SumOf(normalSnapshot_[i], XYZ{n.x, n.y - 1, n.z});
      const XYZ light = Normalised(XYZ{grids.eye.x - x, grids.eye.y - h, grids.eye.z - y});
      // A viewer below the water gives a negative product: the table's ends
      // bound the index.
      const float lit = 255 * (light.x * n.x + light.y * n.y + light.z * n.z);
      const float b = table[size_t(std::clamp(lit, 0.0f, 255.0f))];
      brightness[i] = b;
      colours[i] = Shaded(colourSnapshot_[i], b, grids.alpha);
      // Tests against a sphere of the given radius centred 0.8 × radius above the water. At height
      // 0 it cuts out the same 0.6 × radius disc that Simulate uses; points inside it keep their
      // texture coordinates.
      const float rise = h - 0.8f * radius;
      if (grids.texCoords && rise * rise + x * x + y * y >= radius * radius)
        grids.texCoords->Points()[i] = XY{x / float(columns_) + 0.5f, y / float(rows_) + 0.5f};
    }
}

// Runs after all points are moved, since it copies finished positions. Closed columns repeat the
// first column in the last, and seamRowEnds draws the first and last rows together into one point
// each. Normals and colours are not touched.
void LiquidMotion::Seam(LiquidGrids& grids) const {
  XYZMatrix& grid = *grids.points;
  XYZ* p = grid.Points();
  const size_t columns = size_t(columns_);
  const size_t last = size_t(rows_ - 1) * columns;
  if (grid.closedColumns) {
    for (size_t r = 0; r < size_t(rows_); ++r) p[r * columns + columns - 1] = p[r * columns];
    if (grids.seamRowEnds)
      for (size_t c = 1; c < columns; ++c) {
        p[c] = p[0];
        p[last + c] = p[last];
      }
  }
  if (grid.closedRows)
    for (size_t c = 0; c < columns; ++c) p[last + c] = p[c];
}

// Each water cell is scaled down or up to an underwater cell: with 40 water rows over 10, row 39
// lands on row 9. Where several share a cell the last one counts, as each starts from the snapshot
// colour.
void LiquidMotion::LightUnderwater(LiquidGrids& grids, const std::vector<float>& brightness) {
  ColorMatrix* below = grids.underwater;
  Follow(underwaterSurface_, below ? grids.underwaterSurface : nullptr);
  if (!below || below->rows < 1 || below->columns < 1) return;
  if (below->rows != underwaterRows_ || below->columns != underwaterColumns_) underwaterSnapshot_.clear();
  if (underwaterSnapshot_.empty()) {
    underwaterRows_ = below->rows;
    underwaterColumns_ = below->columns;
    underwaterSnapshot_.assign(below->Colors(), below->Colors() + size_t(below->rows) * size_t(below->columns));
  }
  RGBA* colours = below->Colors();
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < columns_; ++c) {
      const size_t under = size_t(int64_t(r) * underwaterRows_ / rows_) * size_t(underwaterColumns_) +
                           size_t(int64_t(c) * underwaterColumns_ / columns_);
      const RGBA& was = underwaterSnapshot_[under];
      colours[under] = Shaded(was, 1 - brightness[size_t(r) * size_t(columns_) + size_t(c)], was.alpha);
    }
}

// ---- The pointer ------------------------------------------------------------------------------

int LiquidMotion::WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) {
  const PointerTake take = TakePointer(drawing, code, event);
  if (!take.pick) return take.answer;
  if (aniStyle & kAnimateAutoStart) return 1;
  const DeformationPick& pick = *take.pick;
  if (pick.row >= 0 && rows_ > 0 && columns_ > 0)
    Ruffle(float(pick.column) / float(columns_), float(pick.row) / float(rows_), depth);
  else if (pick.texture)
    Ruffle(pick.texture->x, pick.texture->y, depth);
  // The copy is built again to show the ruffle.
  RefreshModified3D(this);
  RestartOrRedraw(*this, drawing, code, false);
  return 1;
}
