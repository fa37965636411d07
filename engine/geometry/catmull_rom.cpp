/*
 * Samples a cubic section between each pair of neighbouring points and strings the sections
 * together without repeating the joints.
 */
#include "engine/geometry/catmull_rom.h"

#include <cstddef>

namespace {

// Rows multiply [t³, t², t, 1]; columns weigh the four points P(s-1) .. P(s+2).
constexpr float kBasis[4][4] = {
    {-0.5f, 1.5f, -1.5f, 0.5f},
    {1.0f, -2.5f, 2.0f, -0.5f},
    {-0.5f, 0.0f, 0.5f, 0.0f},
    {0.0f, 1.0f, 0.0f, 0.0f},
};

XY SectionPoint(const XY (&g)[4], float t) {
  const float powers[4] = {t * t * t, t * t, t, 1.0f};
  XY p{0.0f, 0.0f};
  for (int j = 0; j < 4; ++j) {
    float weight = 0.0f;
    for (int r = 0; r < 4; ++r) weight += powers[r] * kBasis[r][j];
    p.x += weight * g[j].x;
    p.y += weight * g[j].y;
  }
  return p;
}

}  // namespace

std::vector<XY> CatmullRomDrawPoints(std::span<const XY> points, int steps) {
  const size_t n = points.size();
  if (n <= 1) return {points.begin(), points.end()};
  if (steps <= 0) steps = kDefaultCurveSteps;
  std::vector<XY> out;
  out.reserve((n - 1) * size_t(steps) + 1);
  for (size_t s = 0; s + 1 < n; ++s) {
    // A missing neighbour is replaced by the end point itself: two points give P0, P0, P1, P1.
    const XY g[4] = {points[s > 0 ? s - 1 : 0], points[s], points[s + 1], points[s + 2 < n ? s + 2 : n - 1]};
    // Stops short of t = 1, which is the next section's t = 0; only the last section adds it, so 3
    // points at 10 steps give 21.
    for (int i = 0; i < steps; ++i) out.push_back(SectionPoint(g, float(i) / float(steps)));
    if (s + 2 == n) out.push_back(SectionPoint(g, 1.0f));
  }
  return out;
}
