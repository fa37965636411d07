/*
 * Bends a page by computing one side profile of the curl and mapping every grid point onto it.
 * Modify turns the grid so that the curl runs along x, samples the profile in even steps from the
 * smallest x, replaces each point's x and z by a position on it, and turns the grid back. Level
 * sets how much of the length bends and radius how tightly; in evolving animation both can follow
 * the evolution fraction.
 */
#include "engine/animation/deformers/page_curl.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace {

// Turns every point of the grid about the z axis.
void TurnAboutZ(std::span<XYZ> points, double by) {
  // Sine and cosine are taken once for the whole grid. Calling again with the negated angle undoes
  // the turn, which Modify relies on.
  const float c = float(std::cos(by));
  const float s = float(std::sin(by));
  for (XYZ& p : points) p = XYZ{p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

}  // namespace

void PageCurl::WhenAttributeChanged(void* field) {
  if (field == &level || field == &angle || field == &twist || field == &curlStyle || field == &radius)
    RefreshModified3D(this);
  Modifier::WhenAttributeChanged(field);
}

void PageCurl::Modify(XYZMatrix* grid) {
  if (!grid || grid->rows < 4 || grid->columns < 4) return;
  double a = angle;
  float lambda = level;
  float rho = radius;
  if (aniStyle & kAnimateEvolving) {
    const float t = EvolutionFraction();
    // The evolution fraction replaces level altogether, while angle and radius only shrink towards
    // zero if their flags are set: a radius of 35 is 17.5 at t = 0.5.
    lambda = t;
    if (evolveAngle) a *= 1 - t;
    if (evolveRadius) rho *= 1 - t;
  }
  // Leaves before the first turn, so a page that has not started to curl is not touched by
  // rounding.
  if (lambda <= 0.00001f) return;
  const int rows = grid->rows;
  const int columns = grid->columns;
  const std::span<XYZ> points(grid->Points(), size_t(grid->PointCount()));
  if (a != 0) TurnAboutZ(points, a);
  // The corners are read after the turn; on a flat rectangle the smallest x is always at one of
  // them.
  const XYZ corners[4] = {points[0], points[size_t(columns - 1)], points[size_t((rows - 1) * columns)],
                          points.back()};
  float d = corners[0].x;
  for (const XYZ& c : corners) d = std::min(d, c.x);
  const int n = std::max({rows, columns, 2});
  // Doubling the distance from the z axis to the edge gives the full width only for a page centred
  // on that axis.
  const float length = 2 * std::fabs(d);
  if (length > 0) {
    const float step = length / float(n - 1);
    // The floor keeps the division below finite when evolveRadius has shrunk the radius to
    // nothing.
    rho = std::max(rho, 0.1f);
    const float turn = length / (rho * float(n));
    // With length 100, level 0.25 and n = 11, start is 75 and step is 10, so samples 0 to 7 stay
    // flat and 8 to 10 bend.
    const float start = length * (1 - lambda);
    std::vector<XY> profile(static_cast<size_t>(n));
    profile[0] = XY{d, 0};
    float theta = 0;
    for (int k = 1; k < n; ++k) {
      if (float(k) * step >= start) {
        theta += turn;
        // Holding the heading at about half a turn makes the rest of the page run straight back;
        // the other style keeps adding to theta and winds up.
        if (curlStyle == kPageTurnOver && theta > 3.1415926f) theta = 3.1415925f;
      }
      profile[size_t(k)] = XY{profile[size_t(k - 1)].x + step * std::cos(theta),
                              profile[size_t(k - 1)].y + step * std::sin(theta)};
    }
    const float shear = lambda * twist;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        XYZ& p = points[size_t(r * columns + c)];
        // The distance from the edge, counted in profile steps: 37 units at step 10 give e = 3.7,
        // read 0.7 of the way from sample 3 to sample 4. Both ends are clamped, so i + 1 stays
        // inside the profile.
        const float e = std::max((p.x - d) / step, 0.0f);
        const int i = e < float(n - 1) ? int(e) : n - 1;
        const XY at = i >= n - 1 ? profile[size_t(n - 1)]
                                 : XY{profile[size_t(i)].x + (e - float(i)) * (profile[size_t(i + 1)].x - profile[size_t(i)].x),
                                      profile[size_t(i)].y + (e - float(i)) * (profile[size_t(i + 1)].y - profile[size_t(i)].y)};
        p.x = at.x;
        // The profile height replaces z instead of adding to it, so the incoming page has to be
        // flat.
        p.z = at.y;
        p.y += (float(c) - float(rows / 2)) * shear;
      }
  }
  // Runs even when the length was zero, since the grid has been turned by then.
  if (a != 0) TurnAboutZ(points, -a);
}

Modifier* PageCurl::MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) {
  Modifier* side = nullptr;
  PageCurl* blend = NewModifierInBetween(this, t, other, made, parent, side);
  if (!blend) return side;
  auto* to = static_cast<PageCurl*>(other);
  blend->angle = BlendValue(float(angle), float(to->angle), t);
  blend->radius = BlendValue(radius, to->radius, t);
  blend->level = BlendValue(level, to->level, t);
  blend->twist = BlendValue(twist, to->twist, t);
  return blend;
}
