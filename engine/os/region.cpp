/*
 * Keeps a set of pixels as a pixman region built in place in the object's own bytes, and turns
 * rectangles, spans and polygons into such sets. Constructors leave an initialised pixman
 * structure and the destructor ends it, so code that builds new contents from scratch ends the old
 * structure first. Polygons go through ScanPolygon as contours and come back as spans, which
 * FromSpans joins into boxes. Set operations, queries and ordinary moves go straight to pixman.
 */
#include "engine/os/region.h"

#include <pixman.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

namespace os {
namespace {

// On a 64-bit system the structure is four 32-bit extents and a pointer, 16 + 8 = 24 bytes. The
// header repeats that size instead of including pixman.h, so a mismatch has to stop the build
// here.
static_assert(sizeof(pixman_region32_t) <= 24, "Region storage too small");
static_assert(alignof(pixman_region32_t) <= 8, "Region storage misaligned");


pixman_region32_t* R(void* p) { return static_cast<pixman_region32_t*>(p); }
const pixman_region32_t* R(const void* p) { return static_cast<const pixman_region32_t*>(p); }

IRect Ordered(IRect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

// Builds on raw or ended storage: nothing the region held before is released here, which is why
// SetRect ends it first. Corners (5, 0, 1, 3) become (1, 0, 5, 3).
void InitRect(pixman_region32_t* region, IRect rect) {
  rect = Ordered(rect);
  if (rect.IsEmpty()) {
    pixman_region32_init(region);
    return;
  }
  pixman_box32_t box{rect.left, rect.top, rect.right, rect.bottom};
  pixman_region32_init_with_extents(region, &box);
}

}  // namespace

void* Region::raw() { return storage_; }
const void* Region::raw() const { return storage_; }

Region::Region() { pixman_region32_init(R(raw())); }

Region::Region(IRect rect) { InitRect(R(raw()), rect); }

Region::Region(const Region& other) {
  pixman_region32_init(R(raw()));
  pixman_region32_copy(R(raw()), const_cast<pixman_region32_t*>(R(other.raw())));
}

// Starting from a valid empty region means the swap leaves that empty one in `other`, whose
// destructor still has an initialised structure to end.
Region::Region(Region&& other) noexcept {
  pixman_region32_init(R(raw()));
  std::swap(*R(raw()), *R(other.raw()));
}

Region& Region::operator=(const Region& other) {
  if (this != &other) pixman_region32_copy(R(raw()), const_cast<pixman_region32_t*>(R(other.raw())));
  return *this;
}

Region& Region::operator=(Region&& other) noexcept {
  // The structure swapped whole: it holds no pointer into itself.
  if (this != &other) std::swap(*R(raw()), *R(other.raw()));
  return *this;
}

Region::~Region() { pixman_region32_fini(R(raw())); }

Region Region::FromRects(const std::vector<IRect>& rects) {
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(rects.size());
  for (IRect r : rects) {
    r = Ordered(r);
    if (!r.IsEmpty()) boxes.push_back({r.left, r.top, r.right, r.bottom});
  }
  Region out;
  // init_rects overwrites the structure without releasing it, so the empty region from the
  // constructor is ended first.
  pixman_region32_fini(R(out.raw()));
  pixman_region32_init_rects(R(out.raw()), boxes.data(), int(boxes.size()));
  return out;
}

Region Region::FromSpans(const std::vector<Span>& spans) {
  // Rows with the same spans as the row above extend its boxes downwards.
  // The boxes come out banded; their storage is kept for the next call
  // unless it grew large.
  thread_local std::vector<pixman_box32_t> boxes;
  boxes.clear();
  size_t rowStart = 0;       // first span of the current row in `spans`
  size_t prevRowStart = 0;   // first span of the previous row
  size_t prevRowCount = 0;
  size_t prevBoxStart = 0;   // its boxes in `boxes`
  bool anyEmpty = false;
  while (rowStart < spans.size()) {
    const int y = spans[rowStart].y;
    size_t end = rowStart;
    while (end < spans.size() && spans[end].y == y) ++end;
    const size_t count = end - rowStart;
    // A run continues only when this row lies directly below and has equal spans. With 2..5 on
    // rows 0 and 1, row 0 adds the box (2, 0, 5, 1) and row 1 just sets its y2 to 2; prevBoxStart
    // stays put so that row 2 can extend the same box.
    bool same = prevRowCount == count && prevRowCount > 0 && spans[prevRowStart].y + 1 == y;
    for (size_t i = 0; same && i < count; ++i) {
      same = spans[prevRowStart + i].x0 == spans[rowStart + i].x0 && spans[prevRowStart + i].x1 == spans[rowStart + i].x1;
    }
    if (same) {
      for (size_t i = 0; i < count; ++i) boxes[prevBoxStart + i].y2 = y + 1;
    } else {
      prevBoxStart = boxes.size();
      for (size_t i = rowStart; i < end; ++i) {
        boxes.push_back({spans[i].x0, y, spans[i].x1, y + 1});
        anyEmpty |= spans[i].x0 >= spans[i].x1;
      }
    }
    prevRowStart = rowStart;
    prevRowCount = count;
    rowStart = end;
  }
  // Empty spans were kept as boxes until now because span i of a repeated row must find its box at
  // prevBoxStart + i.
  if (anyEmpty) std::erase_if(boxes, [](const pixman_box32_t& b) { return b.x1 >= b.x2; });
  Region out;
  pixman_region32_fini(R(out.raw()));
  pixman_region32_init_rects(R(out.raw()), boxes.data(), int(boxes.size()));
  constexpr size_t kKeptBoxes = size_t(1) << 16;
  if (boxes.capacity() > kKeptBoxes) boxes = {};
  return out;
}

Region Region::Polygon(const IPoint* points, size_t count, FillMode mode) {
  const int n = int(std::min<size_t>(count, size_t(INT32_MAX)));
  return PolyPolygon(points, &n, 1, mode);
}

// All polygons are scanned together, so one lying inside another cuts a hole under Alternate. Null
// arrays give an empty region.
Region Region::PolyPolygon(const IPoint* points, const int* counts, size_t polygons, FillMode mode) {
  std::vector<Contour> contours;
  if (points && counts) {
    size_t at = 0;
    for (size_t i = 0; i < polygons; ++i) {
      // Points lie end to end: counts {3, 0, 4} take points 0 to 2 and then 3 to 6, the zero using
      // none.
      if (counts[i] <= 0) continue;
      Contour c;
      c.reserve(size_t(counts[i]));
      for (int k = 0; k < counts[i]; ++k, ++at) c.push_back({double(points[at].x), double(points[at].y)});
      contours.push_back(std::move(c));
    }
  }
  std::vector<Span> spans;
  ScanPolygon(contours, mode, kPolygonRegionBounds, spans);
  return FromSpans(spans);
}

RegionKind Region::Combine(const Region& a, const Region& b, RegionOp op) {
  auto* dst = R(raw());
  auto* ra = const_cast<pixman_region32_t*>(R(a.raw()));
  auto* rb = const_cast<pixman_region32_t*>(R(b.raw()));
  switch (op) {
    case RegionOp::And:
      pixman_region32_intersect(dst, ra, rb);
      break;
    case RegionOp::Or:
      pixman_region32_union(dst, ra, rb);
      break;
    case RegionOp::Diff:
      pixman_region32_subtract(dst, ra, rb);
      break;
    case RegionOp::Copy:
      if (dst != ra) pixman_region32_copy(dst, ra);
      break;
    // Both differences go into temporaries because dst may be a or b: writing the first straight
    // to it would spoil the input of the second.
    case RegionOp::Xor: {
      pixman_region32_t left, right;
      pixman_region32_init(&left);
      pixman_region32_init(&right);
      pixman_region32_subtract(&left, ra, rb);
      pixman_region32_subtract(&right, rb, ra);
      pixman_region32_union(dst, &left, &right);
      pixman_region32_fini(&left);
      pixman_region32_fini(&right);
      break;
    }
  }
  return Kind();
}

void Region::SetRect(IRect rect) {
  pixman_region32_fini(R(raw()));
  InitRect(R(raw()), rect);
}

void Region::Clear() { pixman_region32_clear(R(raw())); }

// pixman adds the offset in int and would wrap around; a region moved past
// the ends of int is cut there instead.
void Region::Offset(int dx, int dy) {
  const IRect box = Box();
  auto fits = [](int64_t lo, int64_t hi, int d) { return lo + d >= INT32_MIN && hi + d <= INT32_MAX; };
  if (fits(box.left, box.right, dx) && fits(box.top, box.bottom, dy)) {
    pixman_region32_translate(R(raw()), dx, dy);
    return;
  }
  auto move = [](int v, int d) { return int(std::clamp<int64_t>(int64_t(v) + d, INT32_MIN, INT32_MAX)); };
  std::vector<IRect> moved;
  for (const IRect& r : Rects()) {
    // A box pushed wholly past the end collapses: left and right of INT32_MAX - 5 and INT32_MAX -
    // 1 moved by 20 both become INT32_MAX, and FromRects drops it as empty.
    moved.push_back({move(r.left, dx), move(r.top, dy), move(r.right, dx), move(r.bottom, dy)});
  }
  *this = FromRects(moved);
}

RegionKind Region::Kind() const {
  const int n = pixman_region32_n_rects(R(raw()));
  if (n == 0) return RegionKind::Null;
  return n == 1 ? RegionKind::Simple : RegionKind::Complex;
}

IRect Region::Box() const {
  if (Kind() == RegionKind::Null) return IRect{};
  const pixman_box32_t* b = pixman_region32_extents(R(raw()));
  return IRect{b->x1, b->y1, b->x2, b->y2};
}

std::vector<IRect> Region::Rects() const {
  std::vector<IRect> out;
  AppendRects(out);
  return out;
}

void Region::AppendRects(std::vector<IRect>& out) const {
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(R(raw()), &n);
  out.reserve(out.size() + size_t(n));
  for (int i = 0; i < n; ++i) out.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
}

bool Region::Contains(int x, int y) const {
  return pixman_region32_contains_point(R(raw()), x, y, nullptr);
}

bool Region::Intersects(const IRect& rect) const {
  const IRect r = Ordered(rect);
  if (r.IsEmpty()) return false;
  // Most rectangles asked about lie away from the region: its extents
  // answer them without the band search.
  const pixman_box32_t& e = R(raw())->extents;
  if (r.right <= e.x1 || r.left >= e.x2 || r.bottom <= e.y1 || r.top >= e.y2) return false;
  pixman_box32_t box{r.left, r.top, r.right, r.bottom};
  // An empty region can get this far, since extents (0, 0, 0, 0) do not rule out a rectangle such
  // as (-1, -1, 1, 1); pixman then answers OUT. A partial overlap counts as intersecting.
  return pixman_region32_contains_rectangle(R(raw()), &box) != PIXMAN_REGION_OUT;
}

bool Region::operator==(const Region& other) const {
  return pixman_region32_equal(R(raw()), R(other.raw()));
}

}  // namespace os
