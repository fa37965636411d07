#include "engine/3d/scene/pick_3d.h"

#include <cmath>
#include <memory>

#include "engine/core/memory.h"
#include "engine/geometry/hit_settings.h"
#include "engine/geometry/hit_test.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/rectangle.h"
#include "engine/3d/geometry/surface_arithmetic.h"

namespace {

// The depth of the pointer's x (or y) along the projected edge p-q.
float EdgeDepth(XY pointer, XYZ p, XYZ q) {
  if (std::fabs(q.x - p.x) > 0.0001f) return p.z + (q.z - p.z) * (pointer.x - p.x) / (q.x - p.x);
  if (std::fabs(q.y - p.y) > 0.0001f) return p.z + (q.z - p.z) * (pointer.y - p.y) / (q.y - p.y);
  return std::max(p.z, q.z);
}

}  // namespace

unsigned char PickOnNode(XY pointer, float tolerance, XYZ node, unsigned long& flags, float& depth) {
  flags = 0;
  depth = kNoPickDepth;
  if (std::fabs(pointer.x - node.x) > tolerance || std::fabs(pointer.y - node.y) > tolerance) return 0;
  flags |= kPickFlagNode;
  depth = node.z;
  return 1;
}

unsigned char PickOnQuad(XY pointer, float tolerance, const XYZ* corners, unsigned long& flags, float& depth,
                         int& index) {
  for (int k = 0; k < 4; ++k)
    if (PickOnNode(pointer, tolerance, corners[k], flags, depth)) {
      index = k;
      return 1;
    }
  std::unique_ptr<GeoStream, void (*)(void*)> outline(NewGeoStream(10), MemFree);
  if (!outline) return 0;
  for (int k = 0; k < 5; ++k) {
    (*outline)[2 * k] = corners[k % 4].x;
    (*outline)[2 * k + 1] = corners[k % 4].y;
  }
  uint32_t hit = 0;
  int edge = 0;
  CommonHitTest(outline.get(), pointer.x, pointer.y, hit, GetHitSettings().interiorTest, tolerance, edge);
  if (hit & kHitVertex) {
    // A corner within the outline test's own tolerance.
    index = edge < 0 || edge > 3 ? 0 : edge;
    flags |= kPickFlagNode;
    depth = corners[index].z;
    return 1;
  }
  if (hit & kHitEdge) {
    const int k = edge < 0 || edge > 3 ? 3 : edge;
    depth = EdgeDepth(pointer, corners[k], corners[(k + 1) % 4]);
    flags |= kPickFlagEdge;
    index = k;
    return 1;
  }
  if (hit & kHitInside) {
    depth = PlaneDepthAt(pointer.x, pointer.y, corners[0], corners[1], corners[2], corners[3]);
    if (depth == kNoPickDepth) return 0;
    flags |= kPickFlagInside;
    return 1;
  }
  return 0;
}

unsigned char PickOnBox(XY pointer, float tolerance, Matrix4* matrix, XYZWHD box, unsigned long& flags) {
  XYZ corner[8];
  for (int k = 0; k < 8; ++k) {
    corner[k] = {k & 1 ? box.x + box.w : box.x, k & 2 ? box.y + box.h : box.y, k & 4 ? box.z + box.d : box.z};
    if (matrix) Transform(*matrix, corner[k]);
  }
  static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                       {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& face : kFaces) {
    const XYZ quad[4] = {corner[face[0]], corner[face[1]], corner[face[2]], corner[face[3]]};
    float depth = 0;
    int index = 0;
    if (PickOnQuad(pointer, tolerance, quad, flags, depth, index)) return 1;
  }
  flags = 0;
  return 0;
}
