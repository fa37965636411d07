// The mover's step taken in the plane (x, y; z ignored) against a flat
// obstacle: a 2D drawable (its outline, or its rectangle when it has none)
// or a bare outline. On contact `contact` is the point on the outline (z 0),
// `normal` the outline's normal there facing the side the mover comes from,
// and `back_off` 0; `from` and `to` are never moved.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/geometry/collision/collision.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_stream.h"

// `from` and `to` in the drawable's own coordinates. The outline is scaled by
// the drawable's outline bound size; a drawable without outline collides as
// the rectangle (0, 0)-(w, h) of its untransformed size.
uint8_t Collision2D(CollisionStruct& record, Drawable2DInterface* obstacle);
// `from` and `to` in the outline's coordinates. With kCollisionInside in
// `flags` the mover moves inside the outline, which holds it like a wall.
uint8_t CollisionOutline(CollisionStruct& record, OutlineInterface* outline);

// A polyline given by its points (a closed one repeats its first point at
// the end) as the outline tests see it.
class PolylineOutline : public OutlineInterface {
 public:
  explicit PolylineOutline(std::span<const XY> points);
  XYWH BoundRect() override { return bounds_; }
  const GeoStream* GetDrawPoints() override { return points_.get(); }
  int DrawPointStep() override { return 2; }
  uint32_t HitTest(float x, float y, uint32_t interior) override;

 private:
  struct Free {
    void operator()(GeoStream* block) const { MemFree(block); }
  };
  std::unique_ptr<GeoStream, Free> points_;
  XYWH bounds_{0, 0, 0, 0};
};
