/*
 * Draws a flat disc from a polar grid of points and a colour matrix with one cell per point, where
 * a row is a ring and a column a direction. Both are built at draw time when missing, and
 * WhenAttributeChanged drops whichever no longer fits. AllowCount guards script changes as well as
 * declared values, and the building loops rely on its limits when they divide by a count less one
 * or index the cells.
 */
#include "engine/3d/objects/decor/shape_disc.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/memory.h"
#include "engine/geometry/distribution.h"
#include "engine/platform/drawable_natives.h"
#include "engine/platform/platform_context.h"
#include "engine/script/script_context.h"

namespace {

constexpr float kDiscFullTurn = 6.2831852f;
// Alpha 0 marks a cell as unpainted, and PaintRays tests for it. A ring colour with alpha 0
// therefore counts as unpainted too.
constexpr RGBA kUnpaintedDisc{255, 255, 255, 0};

template <class Record>
bool IsInsideRecord(const void* member, const Record& record) {
  // Compares addresses, so a change to a field nested in the record is recognised as well as one
  // to the record itself.
  const auto* at = static_cast<const char*>(member);
  const auto* first = reinterpret_cast<const char*>(&record);
  return at >= first && at < first + sizeof(Record);
}

// A random spread added to a band or ray step; never below 0.
int JitteredStep(int step, float shift) {
  if (!(shift > 0)) return step;
  return std::max(0, step + int(NormalDistribution(shift, 0)));
}

// The sums are formed as int, so they cannot overflow a byte: 200 and 100 give 150, and 255 and 0
// give 127.
RGBA AveragedColour(RGBA old, RGBA now) {
  return RGBA{uint8_t((old.red + now.red) / 2), uint8_t((old.green + now.green) / 2),
              uint8_t((old.blue + now.blue) / 2), uint8_t((old.alpha + now.alpha) / 2)};
}

}  // namespace

ShapeDisc::ShapeDisc(unsigned long classId, const char* name, NamedObject* parent) : Shape3D(classId, name, parent) {
  ring_width.constValue = 1;
  const RGBA seed = g_platformContext ? g_platformContext->defaultRGBA : RGBA{0, 0, 0, 255};
  ring_color.constColor = seed;
  ray_color.constColor = seed;
}

void ShapeDisc::Clearance() {
  ring_width.base.Clearance();
  ring_color.Clearance();
  ray_color.Clearance();
  Shape3D::Clearance();
}

// ---- Attributes

bool ShapeDisc::AllowCount(void* member, int value) {
  if (member == &radial_num) {
    // At least 2 rings are needed because the radius is divided by radial_num - 1. The product is
    // formed in 64 bits so that it cannot overflow before the comparison.
    if (value < 2 || int64_t(value) * circular_num > kMaxMatrixElements) return false;
    // Accepting a smaller count also pulls in the limits: going from 36 rings to 10 turns a
    // ring_end of 20 into 0, meaning no end, and a ring_start of 15 into 9.
    if (ring_end > value) ring_end = 0;
    if (ring_start > value - 1) ring_start = value - 1;
    return true;
  }
  if (member == &circular_num) {
    if (value < 4 || int64_t(value) * radial_num > kMaxMatrixElements) return false;
    if (ray_end > value) ray_end = 0;
    if (ray_start > value - 1) ray_start = value - 1;
    return true;
  }
  if (member == &ring_start) return value >= 0 && value <= radial_num - 1 && (ring_end <= 0 || value < ring_end);
  if (member == &ring_end) return value == 0 || (value > ring_start && value <= radial_num - 1);
  if (member == &ray_start) return value >= 0 && value <= circular_num - 1 && (ray_end <= 0 || value < ray_end);
  if (member == &ray_end) return value == 0 || (value > ray_start && value <= circular_num - 1);
  if (member == &ray_width || member == &ray_distance) return value >= 0 && value <= circular_num - 1;
  // Every remaining member lands here, so callers must pass only the integer fields listed in
  // AllowAttrChange.
  return value >= 0 && value <= radial_num - 1;  // ring_distance
}

void ShapeDisc::LogRefused(double value) {
  if (g_scriptContext)
    g_scriptContext->LogRefusal(std::string("ShapeDisc \"") + (Name() ? Name() : "") + "\": the value " +
                                std::to_string(int64_t(value)) +
                                " does not fit the disc's rings and rays and is not taken");
}

bool ShapeDisc::AllowAttrChange(void* member, TaggedValue& newValue) {
  const bool counted = member == &radial_num || member == &circular_num || member == &ring_start ||
                       member == &ring_end || member == &ray_start || member == &ray_end || member == &ray_width ||
                       member == &ray_distance || member == &ring_distance;
  if (!counted) return Shape3D::AllowAttrChange(member, newValue);
  const std::optional<double> value = drawable_natives::NumberOf(newValue);
  // The bound of 1e9 keeps the conversion to int in range. The check sees the value with its
  // fraction cut off.
  if (value && std::isfinite(*value) && std::fabs(*value) < 1e9 && AllowCount(member, int(*value))) return true;
  LogRefused(value.value_or(0));
  return false;
}

void ShapeDisc::Initialize() {
  // The counts come first because the other limits are judged against them. A ring_start of 5 with
  // a ring_end of 3 is refused and becomes 0, after which the end of 3 fits.
  const std::pair<int32_t*, int32_t> declared[] = {
      {&radial_num, 36}, {&circular_num, 72}, {&ring_start, 0},    {&ring_end, 0},    {&ring_distance, 1},
      {&ray_start, 0},   {&ray_end, 0},       {&ray_width, 0},     {&ray_distance, 1},
  };
  for (const auto& [member, initial] : declared) {
    if (AllowCount(member, *member)) continue;
    LogRefused(*member);
    *member = initial;
  }
  Shape3D::Initialize();
}

void ShapeDisc::WhenAttributeChanged(void* member) {
  const bool grid = member == &radial_num || member == &circular_num;
  // The colour matrix has the grid's dimensions, so new counts invalidate both. A new size moves
  // the points but keeps their number, and the texture coordinates stay.
  if (grid || member == &size || member == &style) {
    DropColors();
    DropSurface();
    if (grid) ClearTexCoord();
  } else if (member == &ring_start || member == &ring_end || member == &ring_distance || member == &ring_shift ||
             member == &ray_width || member == &ray_start || member == &ray_end || member == &ray_distance ||
             member == &ray_shift || member == &len_shift || IsInsideRecord(member, ring_width) ||
             IsInsideRecord(member, ring_color) || IsInsideRecord(member, ray_color)) {
    DropColors();
  }
  Shape3D::WhenAttributeChanged(member);
}

void ShapeDisc::DropSurface() {
  if (!surface) return;
  Surface* gone = surface;
  // The field is emptied before the release, and a null surface is what makes BuildDiscSurface
  // work again.
  surface = nullptr;
  gone->SubRefObject(this);
  gone->RemoveForDelete();
  TreeNode::Free(gone);
  ClearShapeCaches();
  ClearDrawList();
}

void ShapeDisc::DropColors() {
  // The disc owns the matrix it built; a null pointer makes BuildDiscColors paint a new one.
  MemFree(colors);
  colors = nullptr;
  ClearInternalColor();
  ClearDrawList();
}

// ---- Building

void ShapeDisc::BuildDiscSurface() {
  if (surface || !(size > 0)) return;
  XYZMatrix* grid = NewXYZMatrix(radial_num, circular_num, 0, 0);
  if (!grid) return;
  XYZ* points = grid->Points();
  for (int i = 0; i < radial_num; ++i) {
    // With size 10 and 36 rings, row 0 lies wholly at the centre and row 35 at radius 10.
    const float r = float(i) * size / float(radial_num - 1);
    for (int j = 0; j < circular_num; ++j) {
      // Dividing by circular_num - 1 puts the last column on the first one, which closes the disc.
      const float t = float(j) * kDiscFullTurn / float(circular_num - 1);
      points[i * circular_num + j] = XYZ{r * std::cos(t), r * std::sin(t), 0};
    }
  }
  auto* made = new Surface(nullptr, this);
  made->points = grid;
  made->flags |= kObjInternal;
  surface = made;
  made->AddRefObject(this);
  made->Initialize();
  ClearShapeCaches();
}

void ShapeDisc::PaintRings(ColorMatrix& paint) {
  // The end is exclusive, and 0 stands for all rings.
  const int end = ring_end > 0 ? std::min(ring_end, radial_num) : radial_num;
  RGBA* cells = paint.Colors();
  for (int e = std::max(0, ring_start); e < end;) {
    // The clamp keeps a band inside the rows. With a constant width of 3, a distance of 5 and an
    // end of 10, rows 0 to 2 and 5 to 7 are painted.
    const int width = std::clamp(int(ring_width.base.GetEvolveValue(e, end)), 0, end - e);
    for (int row = e; row < e + width; ++row) {
      const RGBA c = ring_color.GetEvolveValue(row, end);
      std::fill(cells + row * paint.columns, cells + (row + 1) * paint.columns, c);
    }
    // A distance of 0 means a single band; without the break the loop might never advance.
    if (ring_distance == 0) break;
    e = JitteredStep(e + ring_distance, ring_shift);
  }
}

void ShapeDisc::PaintRays(ColorMatrix& paint) {
  if (ray_width <= 0) return;
  // The last column at which a whole ray still fits: 72 columns and a width of 2 give 70, covering
  // columns 70 and 71.
  const int limit = (ray_end > 0 ? std::min(ray_end, circular_num) : circular_num) - ray_width;
  RGBA* cells = paint.Colors();
  for (int s = std::max(0, ray_start); s <= limit;) {
    int length = radial_num;
    if (len_shift > 0) {
      const int shortening = int(NormalDistribution(len_shift, 3));
      // Only a positive draw shortens the ray, so no ray reaches past the rim.
      if (shortening > 0) length = std::max(0, radial_num - shortening);
    }
    for (int column = s; column < s + ray_width; ++column)
      for (int row = 0; row < length; ++row) {
        RGBA& cell = cells[row * paint.columns + column];
        const RGBA c = ray_color.GetEvolveValue(row, length);
        // Averaging also applies where a ray overlaps an earlier ray.
        cell = cell.alpha == 0 ? c : AveragedColour(cell, c);
      }
    if (ray_distance == 0) break;
    s = JitteredStep(s + ray_distance, ray_shift);
  }
}

void ShapeDisc::BuildDiscColors() {
  if (colors) return;
  ColorMatrix* paint = NewColorMatrix(radial_num, circular_num);
  if (!paint) return;
  std::fill(paint->Colors(), paint->Colors() + int64_t(radial_num) * circular_num, kUnpaintedDisc);
  // Rings go before rays, since the rays blend with what is already in the cells.
  PaintRings(*paint);
  PaintRays(*paint);
  colors = paint;
  ClearInternalColor();
}

void ShapeDisc::DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  BuildDiscSurface();
  BuildDiscColors();
  // A size of 0 or less yields no surface, and nothing is drawn.
  if (surface) Shape3D::DrawSelf(world, drawStyle, stack);
}
