// A region: a set of pixels made of rectangles (a pixman region underneath).
// Rectangles have exclusive right and bottom edges; polygon regions take the
// pixels whose centres lie inside the polygon.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/os/scan_convert.h"
#include "engine/os/types.h"

namespace os {

enum class RegionKind : uint8_t { Null, Simple, Complex };
enum class RegionOp : uint8_t { And, Or, Xor, Diff, Copy };

class Region {
 public:
  Region();                     // empty
  explicit Region(IRect rect);  // corners are put in order
  Region(const Region& other);
  Region(Region&& other) noexcept;
  Region& operator=(const Region& other);
  Region& operator=(Region&& other) noexcept;
  ~Region();

  static Region FromRects(const std::vector<IRect>& rects);  // their union
  static Region FromSpans(const std::vector<Span>& spans);
  static Region Polygon(const IPoint* points, size_t count, FillMode mode);
  static Region PolyPolygon(const IPoint* points, const int* counts, size_t polygons, FillMode mode);

  // This region becomes a op b (Copy: a); either may be this region itself.
  RegionKind Combine(const Region& a, const Region& b, RegionOp op);
  void SetRect(IRect rect);
  void Clear();
  void Offset(int dx, int dy);

  RegionKind Kind() const;
  bool IsEmpty() const { return Kind() == RegionKind::Null; }
  IRect Box() const;  // (0, 0, 0, 0) when empty
  std::vector<IRect> Rects() const;  // in bands from the top, left to right
  void AppendRects(std::vector<IRect>& out) const;  // the same, added to `out`
  bool Contains(int x, int y) const;
  bool Intersects(const IRect& rect) const;
  bool operator==(const Region& other) const;

 private:
  // Room for a pixman_region32_t (checked in region.cpp), kept inline so that
  // simple regions need no heap memory.
  alignas(8) unsigned char storage_[24];
  void* raw();
  const void* raw() const;
};

}  // namespace os
