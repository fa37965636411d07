// Boxes of 3D objects and outlines, an object's rectangle in its world's
// window, the drawing of 3D polylines and the resampling of colour grids.
#include "engine/3d/scene/pick_3d.h"

#include <GL/gl.h>
#include <algorithm>
#include <vector>

#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/object_3d.h"
#include "engine/core/memory.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/types/evolvement.h"
#include "engine/script/types/type_matrix.h"

namespace {

// A flat outline box gets this extent on its flat axis, starting this far
// before the outline's plane.
constexpr float kFlatBoxExtent = 0.02f;
constexpr float kFlatBoxOffset = 0.01f;

// Both bounds must start from a real point or from an inverted range; a zeroed start would pull
// the origin into the result.
void Widen(XYZ& low, XYZ& high, const XYZ& p) {
  low = XYZ{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
  high = XYZ{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
}

// Points that are not three-dimensional are placed at z = 0.
std::vector<XYZ> DrawnPointsOf(Outline* outline) {
  std::vector<XYZ> points;
  const GeoStream* drawn = outline->GetDrawPoints();
  const int dim = outline->Dimension();
  const int n = PointCount(drawn, dim);
  points.reserve(size_t(n));
  for (int k = 0; k < n; ++k) {
    const float* f = drawn->Elements() + ptrdiff_t(k) * dim;
    points.push_back(XYZ{f[0], f[1], dim == 3 ? f[2] : 0.0f});
  }
  return points;
}

// An outline that is not an OutlineCurve yields no control points, so kind 2 of OutlineBoundBox
// then returns the zero box.
std::vector<XYZ> ControlPointsOf(Outline* outline) {
  auto* curve = dynamic_cast<OutlineCurve*>(outline);
  return curve ? curve->ControlPoints() : std::vector<XYZ>{};
}

// Keeps a zero extent from making a flat box.
void GiveFlatAxisExtent(float& start, float& extent) {
  // The offset is half the extent, which keeps the outline in the middle: a flat axis at 5 becomes
  // start 4.99 with extent 0.02.
  if (extent != 0) return;
  extent = kFlatBoxExtent;
  start -= kFlatBoxOffset;
}

// Colours lie row by row: with 4 columns, row 2, column 1 is element 9. The indices are not
// checked here.
RGBA ColorAt(ColorMatrix* m, int row, int column) { return m->Colors()[ptrdiff_t(row) * m->columns + column]; }

// The blend at (index, fraction) of `count` key colours read by `at`; the
// last key stands for the one after it.
template <typename Read>
RGBA BlendAt(int index, float fraction, int count, Read at) {
  // With 3 keys and index 2, `next` stays 2 and the last colour is blended with itself instead of
  // reading past the grid.
  const int next = std::min(index + 1, count - 1);
  return RGBABetween(at(index), at(next), fraction);
}

bool HasWidthValues(FloatEvolvement* evolution) {
  return evolution && evolution->base.values && evolution->base.values->count > 0;
}

// Restores GL_LIGHTING as it was.
class LightingOff {
 public:
  // The state is read before lighting is switched off; the destructor needs it to leave lighting
  // off for a caller that had it off.
  LightingOff() : lit_(glIsEnabled(GL_LIGHTING)) { glDisable(GL_LIGHTING); }
  ~LightingOff() {
    if (lit_) glEnable(GL_LIGHTING);
  }
  // A copy would turn lighting back on at its own destruction, while the first object is still in
  // use.
  LightingOff(const LightingOff&) = delete;
  LightingOff& operator=(const LightingOff&) = delete;

 private:
  bool lit_;
};

// Turns a fraction into a point index, rounding down: 0.25 of 10 points gives 2. The result stays
// within 0 to n, so it can serve as an exclusive end.
int PointBound(float fraction, int n) {
  if (fraction <= 0) return 0;
  if (fraction >= 1) return n;
  return int(float(n) * fraction);
}

void EmitPoint(const float* f, int dim) {
  if (dim == 2)
    V3dVertex(f[0], f[1]);
  else
    V3dVertex(f);
}

}  // namespace

XYZWHD CombineBox(XYZWHD a, XYZWHD b) {
  // Only a box with all three extents zero counts as none, and its position is then ignored. A box
  // flat on one axis still takes part in the union.
  if (a.w == 0 && a.h == 0 && a.d == 0) return b;
  if (b.w == 0 && b.h == 0 && b.d == 0) return a;
  const XYZ low{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
  // The far sides are compared, not the extents: x 0 with w 2 and x 1 with w 3 give x 0 with w 4.
  const XYZ high{std::max(a.x + a.w, b.x + b.w), std::max(a.y + a.h, b.y + b.h), std::max(a.z + a.d, b.z + b.d)};
  return XYZWHD{low.x, low.y, low.z, high.x - low.x, high.y - low.y, high.z - low.z};
}

XYZWHD OutlineBoundBox(Outline* outline, int kind) {
  if (!outline) return XYZWHD{0, 0, 0, 0, 0, 0};
  std::vector<XYZ> points = kind == 2 ? ControlPointsOf(outline) : DrawnPointsOf(outline);
  if (kind == 3) {
    const std::vector<XYZ> controls = ControlPointsOf(outline);
    points.insert(points.end(), controls.begin(), controls.end());
  }
  // Returning before the flat axes are widened keeps a pointless outline at zero extent, which
  // CombineBox takes as none. A single point, by contrast, becomes a small cube.
  if (points.empty()) return XYZWHD{0, 0, 0, 0, 0, 0};
  XYZ low = points.front();
  XYZ high = low;
  for (const XYZ& p : points) Widen(low, high, p);
  XYZWHD box{low.x, low.y, low.z, high.x - low.x, high.y - low.y, high.z - low.z};
  GiveFlatAxisExtent(box.x, box.w);
  GiveFlatAxisExtent(box.y, box.h);
  GiveFlatAxisExtent(box.z, box.d);
  return box;
}

void Get2DBoundRect(Model3D* world, Object3D* object, XY& position, WH& size) {
  // Cleared first, so that each early return below leaves a zero rectangle.
  position = XY{0, 0};
  size = WH{0, 0};
  if (!object) return;
  if (!world) world = object->GetOutmostModel();
  if (!world) return;
  // The world box already stands in the world's space.
  XYZWHD box;
  object->BoundBox(box, 0);
  Matrix4 view;
  world->GetModel3DMatrix(view);
  const float shownHeight = world->Size().h;
  // kNoPickDepth serves here just as a large number to start an inverted range; the z bounds are
  // not used.
  XYZ low{kNoPickDepth, kNoPickDepth, 0};
  XYZ high{-kNoPickDepth, -kNoPickDepth, 0};
  // All eight corners are projected, because after a turn or perspective any of them may be the
  // outermost.
  for (int k = 0; k < 8; ++k) {
    XYZ p{box.x + (k & 1 ? box.w : 0), box.y + (k & 2 ? box.h : 0), box.z + (k & 4 ? box.d : 0)};
    Transform(view, p);
    // Flips y after the projection: at a height of 600, y = 150 becomes 450.
    p.y = shownHeight - p.y;
    Widen(low, high, p);
  }
  position = XY{low.x, low.y};
  size = WH{high.x - low.x, high.y - low.y};
}

void DrawOutline3D(GeoStream* points, int dim, RGBA colour, float width, float smoothing,
                   FloatEvolvement* widthEvolution, ColorEvolvement* colourEvolution, float start, float end) {
  if (dim != 2 && dim != 3) return;
  const int n = PointCount(points, dim);
  if (n == 0) return;
  // The drawn points are `first` up to but not including `bound`: 8 points from 0.25 to 0.75 give
  // points 2 to 5, three segments.
  const int first = PointBound(start, n);
  const int bound = PointBound(end, n);
  if (first >= bound) return;
  // Made after the early returns and kept to the end of the function, so lighting comes back only
  // once everything is drawn.
  LightingOff unlit;
  const bool smooth = smoothing <= 0;
  if (smooth) {
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
  }
  const float* f = points->Elements();
  if (width > 0) {
    const bool evolving = HasWidthValues(widthEvolution) || (colourEvolution && colourEvolution->colors);
    if (evolving) {
      // Each segment is its own primitive because OpenGL takes no width change inside one. The
      // evolutions are read at the segment's place in the whole polyline, so drawing only a part
      // leaves its widths and colours unchanged. A width value of 50 with `width` 4 draws 2 wide.
      for (int k = first + 1; k < bound; ++k) {
        const float segmentWidth =
            HasWidthValues(widthEvolution)
                ? float(widthEvolution->base.GetEvolveValue(k - 1, n - 1)) * width * 0.01f
                : width;
        glLineWidth(segmentWidth);
        V3dStartRenderLine();
        V3dColor(colourEvolution && colourEvolution->colors ? colourEvolution->GetEvolveValue(k - 1, n - 1)
                                                            : colour);
        EmitPoint(f + ptrdiff_t(k - 1) * dim, dim);
        EmitPoint(f + ptrdiff_t(k) * dim, dim);
        V3dEndRender();
      }
    } else {
      glLineWidth(width);
      V3dStartRenderLineStrip();
      V3dColor(colour);
      for (int k = first; k < bound; ++k) EmitPoint(f + ptrdiff_t(k) * dim, dim);
      V3dEndRender();
    }
    // Width and smoothing are set to fixed values here, not to what the caller had, unlike the
    // lighting.
    glLineWidth(1.0f);
  }
  if (smooth) {
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POINT_SMOOTH);
  }
  V3dDefaultColor();
}

void SetColorMatrix(ColorMatrix* source, ColorMatrix* target) {
  if (!source || !target || source->rows < 1 || source->columns < 1 || target->rows < 1 || target->columns < 1)
    return;
  // Works in two passes through a grid with the target's rows and the source's columns: a 2 by 5
  // source and a 4 by 3 target use a 4 by 5 one. If it cannot be made, the target stays as it was.
  ColorMatrix* rowsDone = NewColorMatrix(target->rows, source->columns);
  if (!rowsDone) return;
  for (int i = 0; i < target->rows; ++i) {
    int r = 0;
    float t = 0;
    DistributionDelta(i, target->rows, source->rows, r, t);
    for (int j = 0; j < source->columns; ++j)
      rowsDone->Colors()[ptrdiff_t(i) * source->columns + j] =
          BlendAt(r, t, source->rows, [&](int row) { return ColorAt(source, row, j); });
  }
  // The second pass takes its colours from `rowsDone` alone, blending along the columns what the
  // first pass blended along the rows.
  for (int k = 0; k < target->columns; ++k) {
    int c = 0;
    float t = 0;
    DistributionDelta(k, target->columns, source->columns, c, t);
    for (int i = 0; i < target->rows; ++i)
      target->Colors()[ptrdiff_t(i) * target->columns + k] =
          BlendAt(c, t, source->columns, [&](int column) { return ColorAt(rowsDone, i, column); });
  }
  MemFree(rowsDone);
}
