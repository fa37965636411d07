/*
 * Lays several thumbs one after another along the thumb path and draws those that touch the
 * stretch covered by the value. The layout is kept in three parallel arrays of positions, points
 * and directions; an empty position array means there is none. Initialize builds it when a path
 * exists, a change of path or count drops it, and the next DrawThumb builds it again. Scale
 * factors and colours are interpolated from their streams by the thumb's length along the path, so
 * colours need a finished layout, while the layout itself already uses the scale factors.
 */
#include "engine/ui/controls/scales/scale_dispersal.h"

#include <algorithm>
#include <span>

#include "engine/core/memory.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"
#include "engine/ui/containers/frame/frame_scalars.h"

namespace {

// Fractions below this count as none.
constexpr float kLeastFraction = 0.000001f;
// The floats of one colour: red, green, blue and alpha.
constexpr size_t kColourFloats = 4;

// Where a length of the path falls among `count` entries spread evenly over
// its `total` length.
void SpreadAt(float position, float total, int count, int& index, float& fraction) {
  FDistributionDelta(position, total, count, index, fraction);
  // Callers read the entry at index and the one after it, so index stops at count - 2: with 5
  // entries it is at most 3 and the pair is 3 and 4. This needs a count of at least 2, since
  // std::clamp is undefined when its upper bound is below its lower one; the callers deal with 0
  // and 1 entries first.
  index = std::clamp(index, 0, count - 2);
  if (fraction < kLeastFraction) fraction = 0;
  fraction = std::min(fraction, 1.0f);
}

}  // namespace

ScaleDispersal::ScaleDispersal(unsigned long classId, const char* name, NamedObject* parent)
    : Scale(classId, name, parent) {}

// Frees the two blocks this class owns before the base clears itself. The pointers are nulled
// because ScaleEntries takes null to mean that there is no stream.
void ScaleDispersal::Clearance() {
  FreeDispersalLayout();
  MemFree(thumb_scale);
  thumb_scale = nullptr;
  MemFree(thumb_color);
  thumb_color = nullptr;
  Scale::Clearance();
}

void ScaleDispersal::Initialize() {
  Scale::Initialize();
  // A path is made only when there is a thumb object to show and none was given. The scale then
  // enters itself as a referrer of the new path, since thumb_path is a reference like one set from
  // outside.
  if (DrawableOf(thumb) && !thumb_path) {
    if (Outline* made = MakeThumbPath()) {
      made->AddRefObject(this);
      thumb_path = made;
    }
  }
  if (ThumbPath()) LayoutDispersalThumbs();
}

void ScaleDispersal::WhenAttributeChanged(void* member) {
  // The last test catches a change reported with the path object itself instead of the address of
  // the thumb_path member. Its null check keeps a null member from matching a null thumb_path.
  if (member == &thumb_path || member == &thumb_num || (member && member == thumb_path)) FreeDispersalLayout();
  Scale::WhenAttributeChanged(member);
}

std::vector<NamedDrawingObject*> ScaleDispersal::ThumbChildren() {
  std::vector<NamedDrawingObject*> children;
  NamedDrawingObject* shown = DrawableOf(thumb);
  if (!shown) return children;
  for (TreeNode* node : ChildrenOf(shown))
    if (NamedDrawingObject* child = DrawableOf(node)) children.push_back(child);
  return children;
}

// With a horizontal or vertical layout the path is a line through the middle of the scale. Without
// one it is a curve through the centres of the thumb object's children, and fewer than two
// children give no path.
Outline* ScaleDispersal::MakeThumbPath() {
  std::vector<XYZ> points;
  OutlineCurve* path = nullptr;
  const WH size = SizeBeforeTransform();
  if (layout & (kLayHorizontal | kLayVertical)) {
    if (IsVertical())
      points = {{size.w / 2, 0, 0}, {size.w / 2, size.h, 0}};
    else
      points = {{0, size.h / 2, 0}, {size.w, size.h / 2, 0}};
    path = new OutlineCurveLine(nullptr, this);
  } else {
    const std::vector<NamedDrawingObject*> children = ThumbChildren();
    if (children.size() < 2) return nullptr;
    XY previous{0, 0};
    float previousHalfWidth = 0;
    for (NamedDrawingObject* child : children) {
      const WH s = child->SizeBeforeTransform();
      const XY at = child->PositionBeforeTransform();
      // A child with an unset coordinate takes it from the child before it, which is why the
      // centre and half width are carried along the loop. Both start at zero for the first child.
      const XY centre{child->x == kGeoUnset ? previous.x + previousHalfWidth : at.x + s.w / 2,
                      child->y == kGeoUnset ? previous.y : at.y + s.h / 2};
      points.push_back(XYZ{centre.x, centre.y, 0});
      previous = centre;
      previousHalfWidth = s.w / 2;
    }
    path = new OutlineCurveCatmull(nullptr, this);
  }
  // Thumb paths are read in shares of the scrolling area.
  XY origin;
  WH area;
  ScrollingArea(origin, area);
  // In an area of 200 by 100 the point (100, 50) is stored as (0.5, 0.5). PlaceDispersalThumb
  // multiplies by the area again. A side that is not above zero is skipped to avoid dividing by
  // it.
  for (XYZ& p : points) {
    if (area.w > 0) p.x /= area.w;
    if (area.h > 0) p.y /= area.h;
  }
  path->SetControlPoints(points);
  path->Initialize();
  return path;
}

// ---- Count, scale and colour ----------------------------------------------------------------

bool ScaleDispersal::RepeatsThumbObject(int children) const { return (style & kScaleThumbRepeat) || children < 2; }

// Three children with a thumb_num of 8 give 3 thumbs; one child with a thumb_num of 0 gives 2.
// With kScaleThumbRepeat the number of children still sets the count, although the thumb object
// itself is drawn. The number stored in `children` is not capped.
int ScaleDispersal::DispersalThumbCount(int* children) {
  const int count = DrawableOf(thumb) ? static_cast<int>(ThumbChildren().size()) : 0;
  if (children) *children = count;
  if (!DrawableOf(thumb)) return 0;
  if (count > 1) return std::min(count, kMaxDispersalThumbs);
  return thumb_num > 0 ? std::min(thumb_num, kMaxDispersalThumbs) : 2;
}

std::vector<XY> ScaleDispersal::ScaleEntries() {
  if (!thumb_scale) return {};
  const StreamView view = ViewStream(KernelType(kKernelXYScaleStream), thumb_scale);
  // The block is read as an array of XY, so a stream whose element has another size is refused. A
  // stream that names no element type is accepted as it is.
  if (!view.data || (view.element && ElementSize(view.element) != sizeof(XY))) return {};
  const auto* first = reinterpret_cast<const XY*>(view.data);
  return std::vector<XY>(first, first + view.count);
}

bool ScaleDispersal::DispersalThumbScale(float position, XY& scale) {
  const std::vector<XY> entries = ScaleEntries();
  // Set before any return, so a caller may ignore the result and still multiply by (1, 1).
  scale = XY{1, 1};
  if (entries.empty()) return false;
  // A single entry holds for the whole path; SpreadAt could not take it, as it needs two.
  if (entries.size() == 1) {
    scale = entries[0];
    return true;
  }
  Outline* path = ThumbPath();
  const int count = static_cast<int>(entries.size());
  int index = 0;
  float fraction = 0;
  SpreadAt(position, path ? path->CurveLength() : 0, count, index, fraction);
  const XY a = entries[size_t(index)];
  const XY b = entries[size_t(index) + 1];
  // Between (1, 1) and (3, 3) a fraction of 0.25 gives (1.5, 1.5).
  scale = XY{a.x + (b.x - a.x) * fraction, a.y + (b.y - a.y) * fraction};
  return true;
}

bool ScaleDispersal::DispersalThumbColor(int index, float (&rgba)[4]) {
  std::fill(std::begin(rgba), std::end(rgba), 1.0f);
  const std::span<float> floats = FloatsOfBlock(thumb_color);
  // Whole division drops an incomplete last colour: 10 floats make 2 colours.
  const size_t colours = floats.size() / kColourFloats;
  if (colours == 0) return false;
  // An index outside the layout has no position to interpolate at, so it gets the first colour, as
  // does every thumb when there is just one.
  if (colours == 1 || index < 0 || size_t(index) >= thumb_positions.size()) {
    std::copy_n(floats.begin(), kColourFloats, rgba);
    return true;
  }
  Outline* path = ThumbPath();
  int at = 0;
  float fraction = 0;
  SpreadAt(thumb_positions[size_t(index)], path ? path->CurveLength() : 0, static_cast<int>(colours), at, fraction);
  for (size_t k = 0; k < kColourFloats; ++k) {
    const float a = floats[size_t(at) * kColourFloats + k];
    const float b = floats[(size_t(at) + 1) * kColourFloats + k];
    rgba[k] = a + (b - a) * fraction;
  }
  return true;
}

// ---- Layout and drawing ---------------------------------------------------------------------

void ScaleDispersal::FreeDispersalLayout() {
  thumb_positions.clear();
  thumb_points.clear();
  thumb_directions.clear();
}

// Walks p along the path from one thumb's leading edge to the next and stores the centres. Widths
// of 20 with a scale of 1 and a spacing of 5 give 10, 35 and 60. The scale is read at the leading
// edge, because the centre is not known until the width has been scaled. The early returns leave
// an existing layout untouched.
void ScaleDispersal::LayoutDispersalThumbs() {
  Outline* path = ThumbPath();
  NamedDrawingObject* shown = DrawableOf(thumb);
  if (!path || !shown) return;
  int children = 0;
  const int n = DispersalThumbCount(&children);
  if (n <= 0) return;
  const bool repeat = RepeatsThumbObject(children);
  const std::vector<NamedDrawingObject*> kids = ThumbChildren();
  const float spacing = frame_scalars::UnitDecoded(thumb_spacing);
  std::vector<float> positions(static_cast<size_t>(n));
  float p = 0;
  for (size_t i = 0; i < positions.size(); ++i) {
    NamedDrawingObject* object = repeat || i >= kids.size() ? shown : kids[i];
    const WH size = object->SizeBeforeTransform();
    XY scale;
    DispersalThumbScale(p, scale);
    const float d = scale.x * size.w;
    positions[i] = p + d / 2;
    p += d + spacing * scale.x;
  }
  std::vector<XYZ> points(static_cast<size_t>(n));
  std::vector<XYZ> directions(static_cast<size_t>(n));
  path->CalculatePointsAtLength(n, 0, positions.data(), points.data(), directions.data(), false);
  // The three arrays are replaced together and stay equally long, as PlaceDispersalThumb uses one
  // index for all of them.
  thumb_positions = std::move(positions);
  thumb_points.clear();
  thumb_directions.clear();
  for (size_t i = 0; i < points.size(); ++i) {
    thumb_points.push_back(XY{points[i].x, points[i].y});
    thumb_directions.push_back(XY{directions[i].x, directions[i].y});
  }
}

// The index must lie inside the current layout; it is not checked here, and DrawThumb bounds it.
// `size` is handed back without the scale factors.
void ScaleDispersal::PlaceDispersalThumb(NamedDrawingObject* object, int index, WH& size) {
  size = object->RawSize();
  XY scale{1, 1};
  if (!ScaleEntries().empty()) {
    DispersalThumbScale(thumb_positions[size_t(index)], scale);
    object->SizeConfigure(scale.x * size.w, scale.y * size.h, 0);
  }
  XY areaAt;
  WH area;
  ScrollingArea(areaAt, area);
  const XY point = thumb_points[size_t(index)];
  // Turns the path's share back into coordinates and takes off half the scaled size to centre the
  // thumb. With the area at 10 and 200 wide, a share of 0.5 and a 20 wide thumb scaled by 2, x is
  // 10 + 100 - 20 = 90.
  const XY at{areaAt.x + area.w * point.x - scale.x * size.w / 2, areaAt.y + area.h * point.y - scale.y * size.h / 2};
  object->PositionConfigure(at.x, at.y, 1);
  if (!(style & kScaleThumbNoRotate)) object->SetRotation(XYZ{0.5f, 0.5f, 0}, AngleWithX(thumb_directions[size_t(index)]));
  float rgba[4];
  if (DispersalThumbColor(index, rgba)) object->SetRGBAIntensity(rgba);
}

void ScaleDispersal::DrawThumb(float x, float y) {
  // Builds the layout on demand after it was dropped. If there is still none, for want of a path
  // or a thumb object, nothing is drawn.
  if (!HasDispersalLayout()) LayoutDispersalThumbs();
  if (!HasDispersalLayout()) return;
  int children = 0;
  // The children may have changed since the layout was made, so the fresh count is held to the
  // positions that exist.
  const int n = std::min(DispersalThumbCount(&children), static_cast<int>(thumb_positions.size()));
  if (n <= 0) return;
  NamedDrawingObject* shown = DrawableOf(thumb);
  const bool repeat = RepeatsThumbObject(children);
  const std::vector<NamedDrawingObject*> kids = ThumbChildren();
  float s = 0;
  float e = 0;
  CoveredStretch(s, e);
  for (int i = 0; i < n; ++i) {
    if (!repeat && size_t(i) >= kids.size()) break;
    NamedDrawingObject* object = repeat ? shown : kids[size_t(i)];
    WH size;
    PlaceDispersalThumb(object, i, size);
    const float position = thumb_positions[size_t(i)];
    // A thumb counts as covered when its centre is less than half its raw width outside the
    // stretch. With a stretch from 0 to 100 and a width of 20, a centre at 105 is drawn and one at
    // 110 is not.
    if (s - size.w / 2 < position && position < e + size.w / 2) {
      const XY placed = object->PositionBeforeTransform();
      XY drawAt{x + placed.x, y + placed.y};
      object->Draw(drawAt, size, nullptr);
    }
    // Positions rise as long as sizes and spacing are not negative, so later thumbs lie farther
    // out. The test follows the drawing because the first thumb past the end may still reach into
    // the stretch.
    if (position > e) break;
  }
}
