/*
 * Builds and samples row-by-row grids of points, colours and texture coordinates, and evaluates
 * normals and cubic patches on them. The resampling functions share one step: SamplePlaceOf turns
 * an output position into a source interval and a fraction, and the caller blends the two ends.
 * Grids of unequal size are first brought to a common size, columns before rows, and then blended
 * point by point. Cubic surfaces load one 4 x 4 window of control points at a time and weigh it
 * with basis values computed once. Apart from reading the global script context for a fallback
 * colour, the functions work on their arguments, and most refuse empty or undersized input before
 * touching its elements.
 */
#include "engine/3d/geometry/surface_arithmetic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/3d/geometry/surface.h"
#include "engine/core/memory.h"
#include "engine/geometry/collision/collision_frame.h"
#include "engine/geometry/collision/collision_response.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/script/script_context.h"
#include "engine/vector/modifiers/modifier.h"

namespace {

// Colour bits of a face style.
constexpr unsigned long kColorTile = 0x80;
constexpr unsigned long kColorAsIs = 0x100;

// Without a script context the colour value falls back to 0; alpha is 255 in both cases.
RGBA SystemTextColour() {
  return ColorToRGBA(g_scriptContext ? g_scriptContext->GetWindowTextColor() : 0, 255);
}

XYZ GridMinus(XYZ a, XYZ b) { return XYZ{a.x - b.x, a.y - b.y, a.z - b.z}; }
XYZ GridPlus(XYZ a, XYZ b) { return XYZ{a.x + b.x, a.y + b.y, a.z + b.z}; }
XYZ GridCross(XYZ a, XYZ b) {
  XYZ out;
  CrossProduct(a, b, out);
  return out;
}
// The vector is taken by value, so normalising it in place leaves the caller's copy unchanged.
XYZ GridUnit(XYZ v) {
  Normalization(v);
  return v;
}

// A null grid counts as 0 rows, so the range checks of the callers reject it before they read any
// point.
int RowsOf(const XYZMatrix* m) { return m ? m->rows : 0; }
int ColumnsOf(const XYZMatrix* m) { return m ? m->columns : 0; }

// Where sample s of n falls among k source points: the interval and the
// fraction, the interval kept inside the source.
struct SamplePlace {
  int index;
  int next;
  float fraction;
};
// Needs k of at least 1: with k = 0, next would become -1, so callers turn away empty sources
// first. At the last source point next equals index; for k = 5 and index 4, both are 4 and the
// blend stays inside the source.
SamplePlace SamplePlaceOf(int s, int n, int k) {
  SamplePlace p{0, 0, 0};
  DistributionDelta(s, n, k, p.index, p.fraction);
  p.index = std::clamp(p.index, 0, std::max(k - 1, 0));
  p.next = std::min(p.index + 1, k - 1);
  return p;
}

// Clamping comes before the narrowing cast, because a value such as 256 would otherwise wrap to 0.
uint8_t ChannelOf(float v) { return uint8_t(std::clamp(int(v), 0, 255)); }

// Step t of d between a and b with integer steps truncating toward zero.
RGBA ColourStep(RGBA a, RGBA b, int t, int d) {
  // The subtraction is done in int so that a falling channel can go negative. From 10 to 5 at step
  // 1 of 2 the change is -5 / 2 = -2, giving 8. d must not be 0.
  auto one = [t, d](uint8_t x, uint8_t y) { return uint8_t(int(x) + t * (int(y) - int(x)) / d); };
  return RGBA{one(a.red, b.red), one(a.green, b.green), one(a.blue, b.blue), one(a.alpha, b.alpha)};
}

// n colours from a line of s source colours: the first n when the line is
// long enough, the one colour repeated, or the line stretched over its
// segments.
std::vector<RGBA> StretchLine(const std::vector<RGBA>& line, int n) {
  // The line must hold at least one colour; GetInternalColors returns early for a source without
  // rows or columns.
  const int s = int(line.size());
  std::vector<RGBA> out;
  out.reserve(size_t(n));
  if (n <= s) return std::vector<RGBA>(line.begin(), line.begin() + n);
  if (s == 1) return std::vector<RGBA>(size_t(n), line[0]);
  // The n outputs are shared among the segments, the first ones taking one more when the division
  // leaves a rest. For 3 colours and n = 5 there are 2 segments, q = 2 and longer = 1, so the
  // lengths are 3 and 2. The output is colour 0, its blends at 1/3 and 2/3, colour 1, then the
  // blend halfway to colour 2.
  const int segments = s - 1;
  const int q = n / segments;
  const int longer = n % segments;
  int segment = 0;
  int step = 0;
  while (int(out.size()) < n) {
    const int length = q + (segment < longer ? 1 : 0);
    // The end of one segment is the start of the next, so the colour pushed here stands for step 0
    // of the new segment, and counting resumes at 1.
    if (step >= length) {
      out.push_back(line[size_t(segment) + 1]);
      ++segment;
      step = 1;
      continue;
    }
    out.push_back(ColourStep(line[size_t(segment)], line[size_t(segment) + 1], step, length));
    ++step;
  }
  return out;
}

void FillColours(ColorMatrix* target, RGBA colour) {
  // The product is formed in 64 bits so that a large matrix does not overflow int.
  const int64_t n = int64_t(target->rows) * target->columns;
  std::fill(target->Colors(), target->Colors() + n, colour);
}

// from and to are point numbers, to included as the last end point. A stride of 1 walks along a
// row; a stride of the column count walks down a column.
float PolylineLength(const XYZ* p, int from, int to, int stride) {
  float length = 0;
  for (int k = from; k < to; ++k) length += Distance(p[k * stride], p[(k + 1) * stride]);
  return length;
}

// A fraction of the polyline's length, or an even share when it has none.
float ShareOfLength(float part, float whole, int k, int last) {
  return whole > 0 ? part / whole : float(k) / float(last);
}

// Entries that are not a Modifier are skipped, and so are null entries, since dynamic_cast yields
// null for both.
template <class Apply>
void ForEachModifier(const ModifierList* modifiers, Apply&& apply) {
  if (!modifiers) return;
  for (ModifierBase* base : *modifiers)
    if (auto* modifier = dynamic_cast<Modifier*>(base)) apply(*modifier);
}

bool NoModifiers(const ModifierList* modifiers) { return !modifiers || modifiers->empty(); }

// Rows go with u^3, u^2, u and 1, columns with the four control points. At u = 0 the last row
// alone counts, giving weights 1/6, 4/6, 1/6, 0, so the curve generally passes near its control
// points and not through them.
constexpr float kBSpline[4][4] = {{-1 / 6.0f, 3 / 6.0f, -3 / 6.0f, 1 / 6.0f},
                                  {3 / 6.0f, -6 / 6.0f, 3 / 6.0f, 0},
                                  {-3 / 6.0f, 0, 3 / 6.0f, 0},
                                  {1 / 6.0f, 4 / 6.0f, 1 / 6.0f, 0}};
// Same layout as kBSpline. At u = 0 the weights are 0, 1, 0, 0 and at u = 1 they are 0, 0, 1, 0,
// so a segment runs exactly from the second control point to the third; at u = 0.5 they are
// -0.0625, 0.5625, 0.5625, -0.0625.
constexpr float kCatmullRom[4][4] = {{-0.5f, 1.5f, -1.5f, 0.5f},
                                     {1.0f, -2.5f, 2.0f, -0.5f},
                                     {-0.5f, 0, 0.5f, 0},
                                     {0, 1.0f, 0, 0}};

using Weights4 = std::array<float, 4>;

// [u^3, u^2, u, 1] x basis.
Weights4 BasisWeights(float u, const float (&basis)[4][4]) {
  const float powers[4] = {u * u * u, u * u, u, 1};
  Weights4 out{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) out[size_t(c)] += powers[r] * basis[r][c];
  return out;
}

// s x G x t.
float PatchValue(const Weights4& s, const float (&g)[4][4], const Weights4& t) {
  float sum = 0;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) sum += s[size_t(r)] * g[r][c] * t[size_t(c)];
  return sum;
}

}  // namespace

// ---- Colours

void GetColor(const ColorStream* colors, const IntegerStream* index, int k, RGBA& out) {
  const int n = ElementCount(colors);
  if (index) {
    // A k outside the index stream becomes -1 and then fails the same test as a bad entry, so both
    // end in the text colour. That also holds when the colour stream is empty, because this branch
    // runs before the check for n == 0.
    const int mapped = k >= 0 && k < ElementCount(index) ? (*index)[k] : -1;
    out = mapped >= 0 && mapped < n ? (*colors)[mapped] : SystemTextColour();
    return;
  }
  if (n == 0) {
    out = RGBA{0, 0, 0, 0};
    return;
  }
  out = (*colors)[std::clamp(k, 0, n - 1)];
}

// out must have room for four bytes; they are written in the memory order of RGBA.
void GetColor(const ColorStream* colors, const IntegerStream* index, int k, unsigned char* out) {
  RGBA c;
  GetColor(colors, index, k, c);
  std::memcpy(out, &c, 4);
}

void GetInternalColors(const unsigned char* grid, int rows, int columns, ColorMatrix*& target) {
  // On unusable input the target keeps its former contents.
  if (!grid || !target || rows < 1 || columns < 1 || target->rows < 1 || target->columns < 1) return;
  auto at = [grid, columns](int r, int c, int channel) { return float(grid[(size_t(r) * columns + c) * 4 + channel]); };
  RGBA* out = target->Colors();
  for (int i = 0; i < target->rows; ++i) {
    const SamplePlace row = SamplePlaceOf(i, target->rows, rows);
    for (int j = 0; j < target->columns; ++j) {
      const SamplePlace col = SamplePlaceOf(j, target->columns, columns);
      uint8_t channels[4];
      for (int ch = 0; ch < 4; ++ch) {
        // The blends along the two rows are cut to whole numbers before the blend between the
        // rows. With 10 and 15 at fraction 0.5 the top is 12, not 12.5; with a bottom of 20 and a
        // row fraction of 0.5 the channel becomes 16.
        const int top = int(at(row.index, col.index, ch) + (at(row.index, col.next, ch) - at(row.index, col.index, ch)) * col.fraction);
        const int bottom = int(at(row.next, col.index, ch) + (at(row.next, col.next, ch) - at(row.next, col.index, ch)) * col.fraction);
        channels[ch] = ChannelOf(float(top) + float(bottom - top) * row.fraction);
      }
      std::memcpy(&out[size_t(i) * target->columns + j], channels, 4);
    }
  }
}

void GetInternalColors(const ColorMatrix* source, ColorMatrix* target, unsigned long faceStyle) {
  if (!target || target->rows < 1 || target->columns < 1) return;
  const int R = target->rows;
  const int C = target->columns;
  RGBA* out = target->Colors();
  if (!source) {
    FillColours(target, SystemTextColour());
    return;
  }
  const int r = source->rows;
  const int c = source->columns;
  // An empty source, unlike a missing one, leaves the target as it was. The check also protects
  // the modulo below and StretchLine from a zero size.
  if (r < 1 || c < 1) return;
  // The cast is there to call Colors() on a const matrix; the source is read and not written.
  const RGBA* in = const_cast<ColorMatrix*>(source)->Colors();
  if (faceStyle & kColorTile) {
    // Indices wrap at the source size: with 3 source columns, target column 7 takes source column
    // 1.
    for (int i = 0; i < R; ++i)
      for (int j = 0; j < C; ++j) out[size_t(i) * C + j] = in[size_t(i % r) * c + j % c];
    return;
  }
  // Tested after the tile bit, so tiling wins when both are set. Target cells beyond the source
  // get the text colour.
  if (faceStyle & kColorAsIs) {
    const RGBA fallback = SystemTextColour();
    for (int i = 0; i < R; ++i)
      for (int j = 0; j < C; ++j) out[size_t(i) * C + j] = i < r && j < c ? in[size_t(i) * c + j] : fallback;
    return;
  }
  // Each source row to C columns, then each column to R rows.
  std::vector<std::vector<RGBA>> rows(static_cast<size_t>(r));
  // The intermediate result has r rows of C colours. A direction in which the target is not longer
  // than the source is cut, not shrunk: 6 source columns into 4 keep the first 4.
  for (int i = 0; i < r; ++i) rows[size_t(i)] = StretchLine(std::vector<RGBA>(in + size_t(i) * c, in + size_t(i + 1) * c), C);
  for (int j = 0; j < C; ++j) {
    std::vector<RGBA> column(static_cast<size_t>(r));
    for (int i = 0; i < r; ++i) column[size_t(i)] = rows[size_t(i)][size_t(j)];
    const std::vector<RGBA> stretched = StretchLine(column, R);
    for (int i = 0; i < R; ++i) out[size_t(i) * C + j] = stretched[size_t(i)];
  }
}

// ---- Texture coordinates

XYMatrix* GetTexCoord(const XYZMatrix* grid) {
  const int R = RowsOf(grid);
  const int C = ColumnsOf(grid);
  if (R < 2 || C < 2) return nullptr;
  XYMatrix* coords = NewXYMatrix(R, C);
  if (!coords) return nullptr;
  const XYZ* p = grid->Points();
  XY* uv = coords->Points();
  for (int i = 0; i < R; ++i) {
    const XYZ* row = p + size_t(i) * C;
    // The total adds the same distances in the same order as part does below, which is what brings
    // the last share to 1.
    const float whole = PolylineLength(row, 0, C - 1, 1);
    float part = 0;
    for (int j = 0; j < C; ++j) {
      if (j > 0) part += Distance(row[j - 1], row[j]);
      uv[size_t(i) * C + j].x = ShareOfLength(part, whole, j, C - 1);
    }
  }
  for (int j = 0; j < C; ++j) {
    // Starting at p + j with stride C visits the points of column j from top to bottom.
    const float whole = PolylineLength(p + j, 0, R - 1, C);
    float part = 0;
    for (int i = 0; i < R; ++i) {
      if (i > 0) part += Distance(p[size_t(i - 1) * C + j], p[size_t(i) * C + j]);
      uv[size_t(i) * C + j].y = ShareOfLength(part, whole, i, R - 1);
    }
  }
  return coords;
}

void GetTexCoord(XYMatrix*& coords, unsigned char transpose) {
  if (!coords || coords->rows < 2 || coords->columns < 2) return;
  const int R = coords->rows;
  const int C = coords->columns;
  // Both sizes are at least 2 here, so neither divisor is 0. The steps are summed up in the loops,
  // so the last value may differ from 1 by rounding; do not compare it with 1 exactly.
  const float du = 1.0f / float(C - 1);
  const float dv = 1.0f / float(R - 1);
  XY* uv = coords->Points();
  float v = 0;
  for (int i = 0; i < R; ++i, v += dv) {
    float u = 0;
    for (int j = 0; j < C; ++j, u += du) uv[size_t(i) * C + j] = transpose ? XY{v, 1 - u} : XY{u, v};
  }
}

void MirrorTexCoord(XYMatrix*& coords, int down, int across) {
  if (!coords || coords->rows < 2 || coords->columns < 2) return;
  const int R = coords->rows;
  const int C = coords->columns;
  // Counts of 0 or less become one run, and counts above the number of points become one run per
  // interval.
  const int a = down <= 0 ? 1 : down > R ? R - 1 : down;
  const int b = across <= 0 ? 1 : across > C ? C - 1 : across;
  // Both steps are 1 over the intervals per run, rounded up. Here a run is one sweep from 0 to 1
  // or back: 9 columns with across = 2 give 8 / 2 = 4 intervals and h = 0.25, so u goes 0, 0.25,
  // 0.5, 0.75, 1, 0.75, 0.5, 0.25, 0.
  const float h = 1.0f / float((C - 1) / b + ((C - 1) % b ? 1 : 0));
  const float m = 1.0f / float((R - 1 + a - 1) / a);
  // Moves a sweep by its step, clamped to 0 and 1, turning at either end.
  auto advance = [](float& x, float& direction, float step) {
    x = std::clamp(x + direction * step, 0.0f, 1.0f);
    // The exact comparison works because the clamp yields precisely 0 or 1 once a sweep reaches or
    // passes an end.
    if (x == 0 || x == 1) direction = -direction;
  };
  XY* uv = coords->Points();
  float v = 0;
  float vDirection = 1;
  for (int i = 0; i < R; ++i) {
    // Every row restarts the u sweep at 0 going up, while the v sweep carries on from row to row.
    float u = 0;
    float uDirection = 1;
    for (int j = 0; j < C; ++j) {
      uv[size_t(i) * C + j] = XY{u, v};
      advance(u, uDirection, h);
    }
    advance(v, vDirection, m);
  }
}

// ---- In-betweens and resampling

XY MakeInBetween(XY a, XY b, float t) { return XY{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

XYZ MakeInBetween(XYZ p1, XYZ p2, XYZ p3, XYZ p4, float u, float v) {
  return MakeInBetween(MakeInBetween(p1, p2, u), MakeInBetween(p3, p4, u), v);
}

// The scaling is about the origin and is applied to the copy; the given grid is untouched.
XYZMatrix* MakeInBetween_3d(const XYZMatrix* grid, float t) {
  XYZMatrix* copy = NewXYZMatrix(grid);
  if (!copy) return nullptr;
  XYZ* p = copy->Points();
  for (int64_t k = 0; k < copy->PointCount(); ++k) p[k] = XYZ{p[k].x * t, p[k].y * t, p[k].z * t};
  return copy;
}

// Writes into a target that the caller has already allocated. Rows are handled up to the smaller
// row count, so further target rows keep their contents, and an empty or missing grid on either
// side makes the call do nothing.
void remodel_j(const XYZMatrix* source, XYZMatrix*& target) {
  if (!source || !target || source->PointCount() == 0 || target->PointCount() == 0) return;
  const int rows = std::min(source->rows, target->rows);
  const int from = source->columns;
  const int to = target->columns;
  const XYZ* in = source->Points();
  XYZ* out = target->Points();
  for (int r = 0; r < rows; ++r)
    for (int k = 0; k < to; ++k) {
      if (from == to) {
        out[size_t(r) * to + k] = in[size_t(r) * from + k];
        continue;
      }
      const SamplePlace p = SamplePlaceOf(k, to, from);
      out[size_t(r) * to + k] =
          MakeInBetween(in[size_t(r) * from + p.index], in[size_t(r) * from + p.next], p.fraction);
    }
}

// The counterpart of remodel_j for rows, with the same treatment of missing grids and surplus
// columns.
void remodel_i(const XYZMatrix* source, XYZMatrix*& target) {
  if (!source || !target || source->PointCount() == 0 || target->PointCount() == 0) return;
  const int columns = std::min(source->columns, target->columns);
  const int from = source->rows;
  const int to = target->rows;
  const XYZ* in = source->Points();
  XYZ* out = target->Points();
  for (int k = 0; k < to; ++k) {
    // With equal row counts each row is blended with itself at fraction 0, which copies it.
    const SamplePlace p = from == to ? SamplePlace{k, k, 0} : SamplePlaceOf(k, to, from);
    for (int c = 0; c < columns; ++c)
      out[size_t(k) * target->columns + c] = MakeInBetween(in[size_t(p.index) * source->columns + c],
                                                           in[size_t(p.next) * source->columns + c], p.fraction);
  }
}

XYZMatrix* MakeInBetween_3d(const XYZMatrix* a, const XYZMatrix* b, float t) {
  if (!a || !b || a->PointCount() == 0 || b->PointCount() == 0) return nullptr;
  // The size is the maximum per direction, so it may match neither input: 3 x 5 and 4 x 2 blend at
  // 4 x 5, the first gaining a row and the second three columns and a row count already in place.
  const int R = std::max(a->rows, b->rows);
  const int C = std::max(a->columns, b->columns);
  // A grid at the full size: itself, or resampled columns first, then rows.
  auto toFullSize = [R, C](const XYZMatrix* g) -> OwnedBlock<XYZMatrix> {
    // Works on a copy even when the size already fits, so the inputs stay unchanged and the
    // OwnedBlock can release each intermediate grid.
    OwnedBlock<XYZMatrix> grid(NewXYZMatrix(g));
    if (grid && grid->columns < C) {
      XYZMatrix* wider = NewXYZMatrix(grid->rows, C, grid->closedRows, grid->closedColumns);
      remodel_j(grid.get(), wider);
      // reset comes after the resampling because remodel_j still reads the old grid. If the
      // allocation failed, remodel_j does nothing, the grid becomes null, the row step is skipped
      // and the function returns null.
      grid.reset(wider);
    }
    if (grid && grid->rows < R) {
      XYZMatrix* taller = NewXYZMatrix(R, C, grid->closedRows, grid->closedColumns);
      remodel_i(grid.get(), taller);
      grid.reset(taller);
    }
    return grid;
  };
  const OwnedBlock<XYZMatrix> first = toFullSize(a);
  const OwnedBlock<XYZMatrix> second = toFullSize(b);
  if (!first || !second) return nullptr;
  // The blend is closed in a direction when both inputs are closed in it.
  XYZMatrix* out = NewXYZMatrix(R, C, a->closedRows && b->closedRows ? 1 : 0,
                                a->closedColumns && b->closedColumns ? 1 : 0);
  if (!out) return nullptr;
  for (int64_t k = 0; k < out->PointCount(); ++k)
    out->Points()[k] = MakeInBetween(first->Points()[k], second->Points()[k], t);
  return out;
}

Surface* MakeInBetweenSurface(Surface* a, Surface* b, float t, NamedObject* parent) {
  if (!a || !b) return nullptr;
  auto* surface = new Surface(nullptr, parent);
  // The draw grid is put in place before Initialize runs. Null is returned for a missing input
  // surface; when the blend itself is null, a surface still comes back.
  surface->drawPoints.Own(MakeInBetween_3d(a->GetDrawPoints(), b->GetDrawPoints(), t));
  surface->Initialize();
  return surface;
}

GeoStream* adjust_point_num(int count, int dim, const GeoStream* stream) {
  const int points = PointCount(stream, dim);
  // The element count is multiplied in 64 bits, so a huge count is refused here and count * dim
  // cannot overflow below.
  if ((dim != 2 && dim != 3) || count < 1 || points < 1 || int64_t(count) * dim > kMaxMatrixElements) return nullptr;
  GeoStream* out = NewGeoStream(count * dim);
  if (!out) return nullptr;
  const float* in = stream->Elements();
  for (int k = 0; k < count; ++k) {
    // For a one-point stream index and next are both 0, so the point is blended with itself.
    const SamplePlace p = SamplePlaceOf(k, count, points);
    for (int d = 0; d < dim; ++d) {
      const float a = in[size_t(p.index) * dim + d];
      const float b = in[size_t(p.next) * dim + d];
      (*out)[k * dim + d] = a + (b - a) * p.fraction;
    }
  }
  return out;
}

// ---- Normals and planes

XYZ GetPointNormal(int i, int j, const XYZMatrix* grid) {
  const int R = RowsOf(grid);
  const int C = ColumnsOf(grid);
  if (i < 0 || j < 0 || i >= R || j >= C) return XYZ{0, 0, 0};
  const XYZ* p = grid->Points();
  const XYZ centre = p[size_t(i) * C + j];
  const bool hasN = i > 0, hasS = i < R - 1, hasW = j > 0, hasE = j < C - 1;
  const XYZ n = hasN ? GridMinus(p[size_t(i - 1) * C + j], centre) : XYZ{};
  const XYZ s = hasS ? GridMinus(p[size_t(i + 1) * C + j], centre) : XYZ{};
  const XYZ w = hasW ? GridMinus(p[size_t(i) * C + j - 1], centre) : XYZ{};
  const XYZ e = hasE ? GridMinus(p[size_t(i) * C + j + 1], centre) : XYZ{};
  XYZ sum{0, 0, 0};
  // The pairs go round in one direction, east-south, south-west, west-north, north-east. On a flat
  // grid all four products point the same way; swapping the operands of one would make it cancel
  // another.
  if (hasE && hasS) sum = GridPlus(sum, GridCross(e, s));
  if (hasS && hasW) sum = GridPlus(sum, GridCross(s, w));
  if (hasW && hasN) sum = GridPlus(sum, GridCross(w, n));
  if (hasN && hasE) sum = GridPlus(sum, GridCross(n, e));
  return GridUnit(sum);
}

// Uses one pair of edges, chosen by where the point lies, in contrast to the sum in
// GetPointNormal. The operand order follows the same turn, so the normal does not flip from the
// middle to a border.
XYZ PointNormal(int i, int j, const XYZMatrix* grid) {
  const int R = RowsOf(grid);
  const int C = ColumnsOf(grid);
  if (i < 0 || j < 0 || i >= R || j >= C || R < 2 || C < 2) return XYZ{0, 0, 0};
  const XYZ* p = grid->Points();
  auto at = [p, C](int r, int c) { return p[size_t(r) * C + c]; };
  const XYZ centre = at(i, j);
  // A neighbour, or the stand-in when it coincides with the point.
  auto edge = [&](int r, int c, int r2, int c2) {
    const XYZ q = at(r, c);
    return GridMinus(q == centre ? at(r2, c2) : q, centre);
  };
  const bool firstRow = i == 0, lastRow = i == R - 1, firstCol = j == 0, lastCol = j == C - 1;
  if (R < 3 || C < 3) {
    // The next neighbours, the previous at the end of a row or column.
    const bool east = !lastCol, south = !lastRow;
    const XYZ along = GridMinus(at(i, east ? j + 1 : j - 1), centre);
    const XYZ down = GridMinus(at(south ? i + 1 : i - 1, j), centre);
    // When exactly one of the two edges points backwards the operands are swapped, which keeps the
    // normal on the same side.
    if (east && south) return GridUnit(GridCross(along, down));
    if (!east && south) return GridUnit(GridCross(down, along));
    if (!east && !south) return GridUnit(GridCross(along, down));
    return GridUnit(GridCross(down, along));
  }
  if (firstRow && !lastCol) return GridUnit(GridCross(edge(i, j + 1, i + 1, j + 1), edge(i + 1, j, i + 2, j)));
  if (firstRow) return GridUnit(GridCross(edge(i + 1, j, i + 2, j), edge(i, j - 1, i + 1, j - 1)));
  if (lastRow && !firstCol) return GridUnit(GridCross(edge(i, j - 1, i - 1, j - 1), edge(i - 1, j, i - 2, j)));
  if (lastRow) return GridUnit(GridCross(edge(i - 1, j, i - 2, j), edge(i, j + 1, i - 1, j + 1)));
  if (firstCol) return GridUnit(GridCross(edge(i, j + 1, i, j + 2), edge(i + 1, j, i + 1, j + 1)));
  if (!lastCol) return GridUnit(GridCross(edge(i, j + 1, i + 1, j + 1), edge(i + 1, j, i + 1, j - 1)));
  return GridUnit(GridCross(edge(i + 1, j, i + 1, j - 1), GridMinus(at(i, j - 1), centre)));
}

XYZ GetNormal(XYZ p1, XYZ p2, XYZ p3, XYZ p4) { return collision_detail::GetNormal(p1, p2, p3, p4); }

float PlaneDepthAt(float x, float y, XYZ p1, XYZ p2, XYZ p3, XYZ p4) {
  XYZ n = GetNormal(p1, p2, p3, p4);
  // Tested before normalising, since a zero vector has no direction.
  if (n.x == 0 && n.y == 0 && n.z == 0) return kUnsetValue;
  Normalization(n);
  // An upright plane has no single z at (x, y), so 0 is returned; a caller cannot tell this from a
  // real height of 0.
  if (n.z == 0) return 0;
  if (n.x == 0 && n.y == 0) return p1.z;
  // The plane equation through p1 solved for z. With a normal along (-1, 0, 2), p1 = (0, 0, 5) and
  // x = 4 the height is 5 - (-4) / 2 = 7.
  return p1.z - (n.y * (y - p1.y) + n.x * (x - p1.x)) / n.z;
}

// ---- Cubic patches

void InputData(const XYZMatrix* control, const IntMatrix* sharp, int i, int j, float (&gx)[4][4],
               float (&gy)[4][4], float (&gz)[4][4]) {
  // i + 3 and j + 3 must lie inside the control grid; this is not checked here, and the loop
  // bounds of CubicSurfaceInternalPoints ensure it.
  const int C = control->columns;
  const XYZ* p = control->Points();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      const XYZ q = p[size_t(i + r) * C + j + c];
      gx[r][c] = q.x;
      gy[r][c] = q.y;
      gz[r][c] = q.z;
    }
  // Marks from a matrix of another size are ignored, as their indices would not match the control
  // points.
  if (!sharp || sharp->rows != control->rows || sharp->columns != C) return;
  const int32_t* marks = const_cast<IntMatrix*>(sharp)->Values();
  // An inner point of the patch and the three outer points of its corner.
  struct Corner {
    int r, c;
    int outer[3][2];
  };
  // The four groups of outer points do not overlap and contain no inner point, so several marked
  // corners can be handled in any order without disturbing each other.
  static constexpr Corner kCorners[] = {{1, 1, {{0, 0}, {0, 1}, {1, 0}}},
                                        {1, 2, {{0, 2}, {0, 3}, {1, 3}}},
                                        {2, 1, {{2, 0}, {3, 0}, {3, 1}}},
                                        {2, 2, {{2, 3}, {3, 2}, {3, 3}}}};
  for (const Corner& corner : kCorners) {
    // A mark is looked up at the grid position of the inner point: for the patch at (2, 3), corner
    // (1, 2) reads mark (3, 5). Values of 0 or less mean unmarked.
    if (marks[size_t(i + corner.r) * C + j + corner.c] <= 0) continue;
    for (const auto& o : corner.outer) {
      gx[o[0]][o[1]] = gx[corner.r][corner.c];
      gy[o[0]][o[1]] = gy[corner.r][corner.c];
      gz[o[0]][o[1]] = gz[corner.r][corner.c];
    }
  }
}

XYZMatrix* CubicSurfaceInternalPoints(const XYZMatrix* control, int steps, int kind, const IntMatrix* sharp) {
  const int R = RowsOf(control);
  const int C = ColumnsOf(control);
  if (R < 4 || C < 4 || steps < 1) return nullptr;
  // There are R - 3 overlapping windows down the grid, and adjacent patches share a border row. A
  // 5 x 4 control grid with 4 steps gives 2 * 4 + 1 = 9 rows and 1 * 4 + 1 = 5 columns.
  const int64_t rows = int64_t(steps) * (R - 3) + 1;
  const int64_t columns = int64_t(steps) * (C - 3) + 1;
  if (rows * columns > kMaxMatrixElements) return nullptr;
  XYZMatrix* out = NewXYZMatrix(int(rows), int(columns), 0, 0);
  if (!out) return nullptr;
  // Any kind other than kCubicBSpline selects Catmull-Rom.
  const float (&basis)[4][4] = kind == kCubicBSpline ? kBSpline : kCatmullRom;
  // The weights depend on the step alone, so one table of steps + 1 entries, both ends included,
  // serves both directions of all patches.
  std::vector<Weights4> weights(size_t(steps) + 1);
  for (int k = 0; k <= steps; ++k) weights[size_t(k)] = BasisWeights(float(k) / float(steps), basis);
  XYZ* p = out->Points();
  for (int i = 0; i <= R - 4; ++i)
    for (int j = 0; j <= C - 4; ++j) {
      float gx[4][4], gy[4][4], gz[4][4];
      InputData(control, sharp, i, j, gx, gy, gz);
      // The border at k = steps is left to the next patch, which writes it as its k = 0; the last
      // patch has no successor and writes its own. With 4 steps, output row 4 comes from patch 1
      // at k = 0.
      const int lastK = i == R - 4 ? steps : steps - 1;
      const int lastL = j == C - 4 ? steps : steps - 1;
      for (int k = 0; k <= lastK; ++k)
        for (int l = 0; l <= lastL; ++l) {
          const Weights4& s = weights[size_t(k)];
          const Weights4& t = weights[size_t(l)];
          p[(int64_t(i) * steps + k) * columns + int64_t(j) * steps + l] =
              XYZ{PatchValue(s, gx, t), PatchValue(s, gy, t), PatchValue(s, gz, t)};
        }
    }
  return out;
}

// ---- Modifiers

XYZMatrix* ModifyPoints(const ModifierList* modifiers, XYZMatrix* grid, unsigned char& modified) {
  modified = 0;
  if (NoModifiers(modifiers) || !grid) return grid;
  XYZMatrix* copy = NewXYZMatrix(grid);
  if (!copy) return grid;
  ForEachModifier(modifiers, [copy](Modifier& m) { m.Modify(copy); });
  modified = 1;
  return copy;
}

// Follows the same ownership rule as the grid version.
XYZStream* ModifyPoints(const ModifierList* modifiers, XYZStream* points, unsigned char& modified) {
  modified = 0;
  if (NoModifiers(modifiers) || !points) return points;
  XYZStream* copy = NewXYZStream(points);
  if (!copy) return points;
  ForEachModifier(modifiers, [copy](Modifier& m) { m.Modify(copy); });
  modified = 1;
  return copy;
}

XYZStream* ModifyPoints(const ModifierList* modifiers, int count, const XYZ* points) {
  // Null here tells the caller to go on using its own points. A count of 0 is accepted with a null
  // pointer, as nothing is then read.
  if (NoModifiers(modifiers) || count < 0 || (count > 0 && !points)) return nullptr;
  XYZStream* out = NewXYZStream(count);
  if (!out) return nullptr;
  std::copy(points, points + count, out->Elements());
  ForEachModifier(modifiers, [out](Modifier& m) { m.Modify(out); });
  return out;
}

// Changes the point in place, each modifier seeing the result of the one before.
void ModifyPoint(const ModifierList* modifiers, XYZ& point) {
  ForEachModifier(modifiers, [&point](Modifier& m) { m.Modify(point); });
}

// Calls Modify through ModifierBase directly, so entries that the cast in ForEachModifier would
// skip take part here.
void ModifyPoint(const ModifierList* modifiers, XY& point) {
  if (!modifiers) return;
  for (ModifierBase* m : *modifiers) m->Modify(point);
}

void PointExtent::Add(const XYZ& p) {
  // The first point sets both corners. Comparing it with the initial zeros would pull the origin
  // into the box: a lone point (5, 5, 5) would give a box of size 5 instead of 0.
  if (!any) {
    low = high = p;
    any = true;
    return;
  }
  low = XYZ{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
  high = XYZ{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
}

// The ranges must lie inside the grid, which is not checked. A range whose end is before its start
// adds nothing.
void PointExtent::Add(const XYZMatrix* grid, int fromRow, int toRow, int fromColumn, int toColumn) {
  for (int r = fromRow; r <= toRow; ++r)
    for (int c = fromColumn; c <= toColumn; ++c) Add(grid->Points()[int64_t(r) * grid->columns + c]);
}
