/*
 * Tests a pointer against points, segments, quads and boxes, with the larger shapes resting on the
 * smaller ones. The box test projects its corners and runs the quad test on its faces in turn; the
 * quad test tries its corners as nodes, then hands its outline to the 2D hit test. PickOnQuad
 * takes corners that are already projected, while the functions with a matrix parameter project
 * for themselves. Results come back through the reference parameters, with 1 for a hit and 0 for a
 * miss.
 */
#include "engine/3d/scene/pick_3d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/3d/geometry/surface_arithmetic.h"
#include "engine/geometry/hit_settings.h"
#include "engine/geometry/hit_test.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/rectangle.h"
#include "engine/platform/point_stream_spare.h"

namespace {

// When no stream can be made the empty owner is returned; both callers test for that and report a
// miss.
OwnedGeoStream StreamOf(std::span<const float> values) {
  OwnedGeoStream stream(NewGeoStream(int(values.size())));
  if (stream) std::copy(values.begin(), values.end(), stream->Elements());
  return stream;
}

}  // namespace

// Divides only by a span above 0.0001, so an edge seen end-on falls through to the larger z. For p
// = (0, 0, 10) and q = (10, 0, 20), x = 4 gives 10 + 10 * 4 / 10 = 14. Nothing clamps x or y to
// the edge, so a pointer past an end extrapolates.
float EdgeDepth(const XYZ& p, const XYZ& q, float x, float y) {
  if (std::fabs(q.x - p.x) > 0.0001f) return p.z + (q.z - p.z) * (x - p.x) / (q.x - p.x);
  if (std::fabs(q.y - p.y) > 0.0001f) return p.z + (q.z - p.z) * (y - p.y) / (q.y - p.y);
  return std::max(p.z, q.z);
}

unsigned char PickOnNode(XY pointer, float tolerance, XYZ node, unsigned long& flags, float& depth) {
  flags = 0;
  depth = kNoPickDepth;
  if (std::fabs(pointer.x - node.x) > tolerance || std::fabs(pointer.y - node.y) > tolerance) return 0;
  flags |= kPickFlagNode;
  depth = node.z;
  return 1;
}

unsigned char PickOnNode(XY pointer, float tolerance, Matrix4* matrix, XYZ node, unsigned long& flags,
                         float& depth) {
  flags = 0;
  depth = kNoPickDepth;
  XYZ seen = node;
  if (matrix) Transform(*matrix, seen);
  // A NaN coordinate fails these comparisons and so counts as a miss.
  if (!(std::fabs(pointer.x - seen.x) < tolerance && std::fabs(pointer.y - seen.y) < tolerance)) return 0;
  flags |= kPickFlagNode;
  depth = node.z;
  return 1;
}

// `a` and `b` stay transformed on return, so passing them in again with the same matrix would
// project them twice.
unsigned char PickOnLine(XY pointer, float lineTolerance, float startTolerance, float endTolerance,
                         Matrix4* matrix, XYZ& a, XYZ& b, unsigned long& flags, int& index, float& depth) {
  flags = 0;
  if (matrix) {
    Transform(*matrix, a);
    Transform(*matrix, b);
  }
  const std::array<float, 6> ends{a.x, a.y, a.z, b.x, b.y, b.z};
  OwnedGeoStream line = StreamOf(ends);
  if (!line) return 0;
  uint32_t hit = 0;
  XYZ at{};
  EdgeHitTest3D(line.get(), pointer.x, pointer.y, lineTolerance, startTolerance, endTolerance, hit, depth, index,
                at);
  // The edge bit is tested first, so a hit carrying both bits is reported as an edge.
  if (hit & kHitEdge)
    flags |= kPickFlagEdge;
  else if (hit & kHitVertex)
    flags |= kPickFlagNode;
  return flags ? 1 : 0;
}

unsigned char PickOnQuad(XY pointer, float tolerance, const XYZ* corners, unsigned long& flags, float& depth,
                         int& index) {
  // After four misses `flags` is 0 and `depth` is kNoPickDepth, which the outline test below
  // starts from.
  for (int k = 0; k < 4; ++k)
    if (PickOnNode(pointer, tolerance, corners[k], flags, depth)) {
      index = k;
      return 1;
    }
  // The first corner is repeated at the end, giving five points, so that the side from corner 3
  // back to corner 0 is present.
  const std::array<float, 10> outline{corners[0].x, corners[0].y, corners[1].x, corners[1].y, corners[2].x,
                                      corners[2].y, corners[3].x, corners[3].y, corners[0].x, corners[0].y};
  OwnedGeoStream polygon = StreamOf(outline);
  if (!polygon) return 0;
  uint32_t hit = 0;
  int edge = 0;
  CommonHitTest(polygon.get(), pointer.x, pointer.y, hit, GetHitSettings().interiorTest, tolerance, edge);
  if (hit & kHitVertex) {
    // A corner within the outline test's own tolerance: a ray through a grid
    // point whose coordinates are off by rounding still hits that point.
    index = ((edge % 4) + 4) % 4;
    depth = corners[index].z;
    flags |= kPickFlagNode;
    return 1;
  }
  if (hit & kHitEdge) {
    // Brings the edge number into 0 to 3 even when it is negative: 4 becomes 0 and -1 becomes 3.
    // The next corner wraps likewise, so edge 3 runs from corner 3 to corner 0.
    index = ((edge % 4) + 4) % 4;
    depth = EdgeDepth(corners[index], corners[(index + 1) % 4], pointer.x, pointer.y);
    flags |= kPickFlagEdge;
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
  std::array<XYZ, 8> corner;
  for (int k = 0; k < 8; ++k) {
    // The bits of k pick the far side on x, y and z: k = 5 (binary 101) is (x + w, y, z + d).
    // kFaces relies on this numbering.
    corner[size_t(k)] = XYZ{box.x + (k & 1 ? box.w : 0), box.y + (k & 2 ? box.h : 0), box.z + (k & 4 ? box.d : 0)};
    if (matrix) Transform(*matrix, corner[size_t(k)]);
  }
  // Each face's corners in turn around it: the near and far z faces, then
  // the x faces, then the y faces.
  static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 2, 6, 4},
                                       {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}};
  for (const auto& face : kFaces) {
    const std::array<XYZ, 4> quad{corner[size_t(face[0])], corner[size_t(face[1])], corner[size_t(face[2])],
                                  corner[size_t(face[3])]};
    unsigned long faceFlags = 0;
    float depth = kNoPickDepth;
    int index = 0;
    if (PickOnQuad(pointer, tolerance, quad.data(), faceFlags, depth, index)) {
      // `flags` is written only on a hit, and the face's depth and index are dropped.
      flags = faceFlags;
      return 1;
    }
  }
  return 0;
}

