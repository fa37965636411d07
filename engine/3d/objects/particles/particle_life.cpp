// The life of one particle: launch, attraction, evolution of scale, angle
// and colour, turbulence, colour shifts at birth and the trail.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/3d/geometry/surface.h"
#include "engine/3d/objects/particles/particle_system.h"
#include "engine/app/app_context.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/pixels/color_hsv.h"
#include "engine/platform/outline.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"

namespace {

// Points an outline gives when the system asks for none; the grid side of a
// surface likewise.
constexpr int kDefaultLinePoints = 100;
// This is a side length, so the default gives a grid of up to 20 by 20, or 400 points.
constexpr int kDefaultFacePoints = 20;

float LifeEvolve(FloatEvolvement& e, const ParticleNode* p) {
  return float(e.base.GetEvolveValue(float(p->age), float(p->life)));
}

float LifeEvolve(AngleEvolvement& e, const ParticleNode* p) {
  return float(e.base.GetEvolveValue(float(p->age), float(p->life)));
}

// The factor of one axis: the size damped by the axis's flatness.
float FlatnessFactor(float size, float flatness) {
  // Flatness is a fraction here. A size of 1.5 with flatness 0.5 gives 0.75; a flatness of 1 gives
  // 0.0001, so that the axis never collapses to zero. The upper limit of 10 applies only to a
  // flattened axis.
  if (flatness <= 0) return size;
  const float factor = size * (1 - flatness);
  return factor <= 0 ? 0.0001f : std::min(factor, 10.0f);
}

// The step through int64_t keeps the low eight bits of a value beyond a byte, so 300 becomes 44.
// Converting such a float straight to uint8_t would be undefined in C++.
uint8_t ChannelByte(float value) { return uint8_t(int64_t(value)); }

// The shift is the width of an even spread centred on the channel: a channel of 200 with shift 10
// and scale 5 lands between 175 and 225, and is then held within 0 and high.
int ShiftedChannel(int channel, int shift, float scale, int high) {
  return std::clamp(int(float(channel) + (ParticleRandomFraction() - 0.5f) * float(shift) * scale), 0, high);
}

void* NewXYZStreamBlock(const std::vector<XYZ>& points) {
  ObjType* stream = KernelType(kKernelXYZScaleStream);
  // No points means no block, and callers take null as having no attraction points.
  if (!stream || points.empty()) return nullptr;
  void* block = NewStreamBlock(stream->ElementType(), false, uint32_t(points.size()));
  if (block) std::memcpy(ViewStream(stream, block).data, points.data(), points.size() * sizeof(XYZ));
  return block;
}

}  // namespace

void ParticleSystem::LaunchParticle(ParticleNode* p) {
  p->flags &= uint8_t(~kParticleAsleep);
  // The caller must have placed the particle already. AimAttraction measures from start, so this
  // has to be set before it is called.
  p->start = p->xyz;
  // The spread is drawn around 1 and then multiplied, so speed_shift is relative to the speed and
  // not an absolute amount.
  p->v = NormalDistribution(speed_shift, 1) * speed;
  p->dir = XYZ{NormalDistribution(direction_shift.x, direction.x), NormalDistribution(direction_shift.y, direction.y),
               NormalDistribution(direction_shift.z, direction.z)};
  Normalization(p->dir);
  // A particle that is launched again may still carry the point of its earlier life. This mark
  // makes AimAttraction choose a new one.
  p->attraction_pos.x = kNoAttraction;
  if (HasAttractionSource()) {
    AimAttraction(p);
    return;
  }
  // Without a source the pull has a fixed direction. An axis without a shift takes the configured
  // value exactly and makes no random draw.
  p->attraction_dir = XYZ{attraction_shift.x > 0 ? NormalDistribution(attraction_shift.x, attraction_dir.x) : attraction_dir.x,
                          attraction_shift.y > 0 ? NormalDistribution(attraction_shift.y, attraction_dir.y) : attraction_dir.y,
                          attraction_shift.z > 0 ? NormalDistribution(attraction_shift.z, attraction_dir.z) : attraction_dir.z};
}

// Builds the cached attraction points: from the line, from the face, else
// the "attraction_pos" stream itself.
void ParticleSystem::BuildAttractionPoints() {
  std::vector<XYZ> points;
  if (attraction_line) {
    points = attraction_line->GetEvenPoints(attraction_num < 1 ? kDefaultLinePoints
                                                               : std::min(attraction_num, kMaxParticlesPerEmission));
    // An unset point takes a copy of an earlier one: the k-th unset point the
    // k-th point of the list.
    size_t unset = 0;
    for (XYZ& point : points)
      if (point.x == kNoAttraction) point = points[unset++];
    // In 2D the points are stored as fractions of the system's size: x = 50 in a width of 200
    // becomes 0.25. A zero width or height leaves that coordinate as it is. Unset points are
    // filled in before this, while their mark can still be recognised.
    if (Is2D()) {
      const WH area = SizeBeforeTransform();
      for (XYZ& point : points) {
        if (area.w != 0) point.x /= area.w;
        if (area.h != 0) point.y /= area.h;
      }
    }
  } else if (attraction_face) {
    const int n = attraction_num < 1 ? kDefaultFacePoints : std::min(attraction_num, kMaxAttractionGridSide);
    if (const XYZMatrix* grid = attraction_face->GetPoints(n, n)) {
      const XYZ* first = grid->Points();
      // The grid may hold fewer points than asked for, so its own count limits the copy.
      points.assign(first, first + std::min<int64_t>(grid->PointCount(), int64_t(n) * n));
    }
  } else {
    // The stream is borrowed, not copied. The cleared ownership flag tells AllowAttrChange to drop
    // the alias before the stream is replaced.
    attraction_points = attraction_pos;
    attraction_points_owned = false;
    return;
  }
  attraction_points = NewXYZStreamBlock(points);
  // If there were no points the cache stays null and unowned, so the next particle without a point
  // tries the build again.
  attraction_points_owned = attraction_points != nullptr;
}

int ParticleSystem::AimAttraction(ParticleNode* p) {
  // A particle that already has its point keeps it, and only direction and strength are worked out
  // again.
  if (!p->HasAttraction()) {
    if (!attraction_points) BuildAttractionPoints();
    const StreamView view = ViewStream(KernelType(kKernelXYZScaleStream), attraction_points);
    const int count = view.data ? int(view.count) : 0;
    if (count > 0) {
      int index = 0;
      if (style & kParticleRandomAttraction) {
        index = int(ParticleRandomFraction() * float(count));
        // Covers a random fraction of exactly 1, which would otherwise index one past the last
        // point.
        if (index >= count) index -= count;
      } else {
        // Points are handed out in turn. With three points the index runs 0, 1, 2, and 3 goes back
        // to 0. The unsigned comparison also catches a negative index.
        if (uint32_t(attraction_index) >= uint32_t(count)) attraction_index = 0;
        index = attraction_index;
      }
      XYZ point;
      std::memcpy(&point, view.data + size_t(index) * sizeof(XYZ), sizeof point);
      p->attraction_pos = XYZ{attraction_shift.x > 0 ? NormalDistribution(attraction_shift.x, point.x) : point.x,
                              attraction_shift.y > 0 ? NormalDistribution(attraction_shift.y, point.y) : point.y,
                              attraction_shift.z > 0 ? NormalDistribution(attraction_shift.z, point.z) : point.z};
    }
  }
  p->attraction_dir = XYZ{p->attraction_pos.x - p->start.x, p->attraction_pos.y - p->start.y,
                          p->attraction_pos.z - p->start.z};
  // The pull falls with the square of the distance and is zero inside blackhole_radius. With an
  // attraction of 50 at distance 10, 2D gives 0.5 and 3D gives 50; with attraction_pos set and no
  // attraction_dir, 3D squares the attraction and gives 2500.
  const float d = Distance(p->start, p->attraction_pos);
  if (d < blackhole_radius)
    p->attraction = 0;
  else if (Is2D())
    p->attraction = attraction / (d * d);
  else if (attraction_pos && attraction_dir.x == 0 && attraction_dir.y == 0 && attraction_dir.z == 0)
    p->attraction = 100 * attraction * attraction / (d * d);
  else
    p->attraction = 100 * attraction / (d * d);
  return ++attraction_index;
}

void ParticleSystem::EvolveParticleScale(ParticleNode* p) {
  // Size and flatness are percentages, so both are brought to fractions before FlatnessFactor
  // combines them. The result multiplies base_scale, which is not changed, so the steps do not
  // build up.
  const float a = LifeEvolve(size_evolve, p) * 0.01f;
  const XYZ flat{LifeEvolve(xflatness_evolve, p) * 0.01f, LifeEvolve(yflatness_evolve, p) * 0.01f,
                 LifeEvolve(zflatness_evolve, p) * 0.01f};
  p->scale = XYZ{FlatnessFactor(a, flat.x) * p->base_scale.x, FlatnessFactor(a, flat.y) * p->base_scale.y,
                 FlatnessFactor(a, flat.z) * p->base_scale.z};
}

void ParticleSystem::EvolveParticleAngle(ParticleNode* p) { p->angle = LifeEvolve(angle_evolve, p) + p->base_angle; }

void ParticleSystem::EvolveParticleColor(ParticleNode* p) {
  // Each channel is worked out from base_color and not from the last colour, so rounding losses do
  // not add up over the particle's life.
  p->color.red = ChannelByte(float(p->base_color.red) * LifeEvolve(red_evolve, p) * 0.01f);
  p->color.green = ChannelByte(float(p->base_color.green) * LifeEvolve(green_evolve, p) * 0.01f);
  p->color.blue = ChannelByte(float(p->base_color.blue) * LifeEvolve(blue_evolve, p) * 0.01f);
  p->color.alpha = ChannelByte(float(p->base_color.alpha) * LifeEvolve(alpha_evolve, p) * 0.01f);
}

void ParticleSystem::ApplyTurbulence(ParticleNode* p) {
  const float d = NormalDistribution(turbulence_shift, LifeEvolve(turbulence_evolve, p) * 0.01f);
  // The offset is first laid out on a circle around the vertical axis, then turned so that the
  // circle stands across the particle's direction.
  XYZ moved{p->xyz.x + d * std::cos(p->turbulence_phase), p->xyz.y, p->xyz.z + d * std::sin(p->turbulence_phase)};
  const XYZ up{0, 1, 0};
  const float theta = VectorAngle(up, p->dir);
  // For a direction straight up or straight down the cross product gives no axis to turn about.
  // The flat circle already stands across such a direction, so the rotation is skipped.
  if (theta != 0 && theta <= 3.141f) {
    XYZ axis;
    CrossProduct(up, p->dir, axis);
    Matrix4 m;
    // The rotation is about the particle's old position, so only the offset turns. For this reason
    // xyz is written after it.
    rotation_arbitrary(theta, axis, p->xyz, m);
    Transform(m, moved);
  }
  p->xyz = moved;
  // One full circle takes turbulence_step calls: with 8 steps each call turns by an eighth. The
  // phase is wrapped so that it stays small and precise.
  p->turbulence_phase += float(kEngineTwoPi) / float(turbulence_step);
  if (p->turbulence_phase > float(kEngineTwoPi)) p->turbulence_phase -= float(kEngineTwoPi);
}

RGBA ParticleSystem::ShiftColor(RGBA colour, float red, float green, float blue, float alpha, bool hsb) {
  // Shifts are cut to whole numbers, so one below 1 has no effect.
  const int r = int(red), g = int(green), b = int(blue), a = int(alpha);
  // With no colour shift the trip through HSV is left out, so its rounding cannot alter the
  // colour.
  if (hsb && (r > 0 || g > 0 || b > 0)) {
    int hsv[3];
    ConvertRGBToHSV(hsv, colour);
    // The factor 7.2 fits a shift in percent to the 360 degrees of hue: a shift of 10 moves it by
    // up to 36 either way. Hue is clamped at the ends and does not wrap round.
    if (r > 0) hsv[0] = ShiftedChannel(hsv[0], r, 7.2f, 360);
    if (g > 0) hsv[1] = ShiftedChannel(hsv[1], g, 2, 100);
    if (b > 0) hsv[2] = ShiftedChannel(hsv[2], b, 2, 100);
    const uint8_t keptAlpha = colour.alpha;
    ConvertHSVToRGB(double(hsv[0]), hsv[1] * 0.01, hsv[2] * 0.01, colour);
    colour.alpha = keptAlpha;
  } else if (!hsb) {
    if (r > 0) colour.red = uint8_t(ShiftedChannel(colour.red, r, 5, 255));
    if (g > 0) colour.green = uint8_t(ShiftedChannel(colour.green, g, 5, 255));
    if (b > 0) colour.blue = uint8_t(ShiftedChannel(colour.blue, b, 5, 255));
  }
  if (a > 0) colour.alpha = uint8_t(ShiftedChannel(colour.alpha, a, 5, 255));
  return colour;
}

RGBA ParticleSystem::TrailHeadColour(RGBA fallback) const {
  // A trail_color of zero counts as not set, and the fallback is used then.
  if (particle && trail_color) return ColorToRGBA(trail_color, uint8_t(int(trail_start_alpha * 255)));
  return fallback;
}

void ParticleSystem::InitTrail(ParticleNode* p) {
  const int n = std::min(p->trail_points, kMaxTrailLength);
  if (n <= 0) {
    p->trail_points = 0;
    // Swapping with an empty vector gives the memory back, whereas clear would keep the capacity.
    std::vector<TrailRecord>().swap(p->trail);
    return;
  }
  p->trail_points = n;
  RGBA own = p->color;
  own.alpha = uint8_t(int(trail_start_alpha * 255));
  const RGBA c = TrailHeadColour(own);
  // With alpha going from 1 to 0 over 10 records the step is 25, so the records run from 230 down
  // to 5.
  const int step = int((trail_start_alpha - trail_end_alpha) * 255 / float(n));
  p->trail.assign(size_t(n), TrailRecord{});
  for (int i = 0; i < n; ++i) {
    TrailRecord& record = p->trail[size_t(i)];
    record = TrailRecord{p->xyz.x, p->xyz.y, p->xyz.z, c, p->trail_start_size};
    record.color.alpha = uint8_t(int(c.alpha) - (i + 1) * step);
  }
}

void ParticleSystem::FadeTrail(ParticleNode* p, RGBA colour) {
  const int n = int(p->trail.size());
  // At least two records are needed, as the fall is divided by n - 1.
  if (n < 2) return;
  const float fall = (trail_start_alpha - trail_end_alpha) / float(n - 1);
  for (int i = 0; i < n; ++i) {
    RGBA& c = p->trail[size_t(i)].color;
    c = colour;
    c.alpha = ChannelByte(float(colour.alpha) * (trail_start_alpha - float(i) * fall));
  }
}

void ParticleSystem::AdvanceTrail(ParticleNode* p) {
  const int n = int(p->trail.size());
  if (n <= 0) return;
  if (n == 1) {
    p->trail[0] = TrailRecord{p->start.x, p->start.y, p->start.z, p->color, p->trail_start_size};
    return;
  }
  FadeTrail(p, TrailHeadColour(p->color));
  const float narrowing = (p->trail_start_size - p->trail_end_size) / float(n - 1);
  // Runs from the tail to the head so that each record takes its neighbour's position before that
  // one is overwritten. The taper builds up over calls: with sizes 10 to 2 and five records, the
  // first call gives 10, 8, 8, 8, 8 and the fourth 10, 8, 6, 4, 2.
  for (int i = n - 1; i >= 1; --i) {
    TrailRecord& record = p->trail[size_t(i)];
    const TrailRecord& newer = p->trail[size_t(i - 1)];
    record.x = newer.x;
    record.y = newer.y;
    record.z = newer.z;
    record.width = newer.width - narrowing;
  }
  TrailRecord& head = p->trail[0];
  head.x = p->xyz.x;
  head.y = p->xyz.y;
  head.z = p->xyz.z;
  head.width = p->trail_start_size;
}

bool ParticleSystem::HeldByPreload() {
  // Without an application context or a preload hook nothing holds the system back, and the answer
  // is false.
  return g_appContext && g_appContext->timers.preloadPending && g_appContext->timers.preloadPending(this);
}
