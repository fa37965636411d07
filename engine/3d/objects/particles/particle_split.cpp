// Splitting: emitter particles divide into children, explosion fragments
// are cut into grids of smaller quads; the directions and the birth of
// fragments and the crack grid of an exploding picture.
#include <algorithm>
#include <cmath>

#include "engine/3d/geometry/surface_arithmetic.h"
#include "engine/3d/objects/particles/particle_system.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/media/sound/sound_object.h"
#include "engine/platform/draw/modifier_stack_3d.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/script/eval/eval_nodes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/object_value.h"

namespace {

// Generations beyond this no longer change a split count: the gene factor
// has long taken it to 0 or to the cap.
constexpr int kMaxGeneSteps = 64;

// Keeps a random size factor positive and bounded: -0.3 becomes 0.0001 and 14 becomes 10, so no
// size collapses to zero or flips its sign through the draw.
float SplitLimited(float factor) { return std::clamp(factor, 0.0001f, 10.0f); }

// The braces evaluate left to right, so the draws are made in the order x, y, z. Reordering them
// would change the result of a given random sequence.
XYZ SplitShifted(const XYZ& shift, const XYZ& value) {
  return XYZ{NormalDistribution(shift.x, value.x), NormalDistribution(shift.y, value.y),
             NormalDistribution(shift.z, value.z)};
}

// A component whose shift is zero or negative is passed through without a draw, so the number of
// random values used depends on the shift.
XYZ SplitShiftedWherePositive(const XYZ& shift, const XYZ& value) {
  return XYZ{shift.x > 0 ? NormalDistribution(shift.x, value.x) : value.x,
             shift.y > 0 ? NormalDistribution(shift.y, value.y) : value.y,
             shift.z > 0 ? NormalDistribution(shift.z, value.z) : value.z};
}

// Picks a point in a cube, not a unit vector: fractions 0.25, 0.5 and 1 give (-0.5, 0, 1). The
// callers normalize after adding their own shift.
XYZ RandomDirection() {
  const float x = ParticleRandomFraction() * 2 - 1;
  const float y = ParticleRandomFraction() * 2 - 1;
  const float z = ParticleRandomFraction() * 2 - 1;
  return XYZ{x, y, z};
}

XYZ SplitBetween(const XYZ& a, const XYZ& b, float t) {
  return XYZ{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

XY SplitBetween(const XY& a, const XY& b, float t) { return XY{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

RGBA SplitBetween(const RGBA& a, const RGBA& b, float t) { return RGBABetween(a, b, t); }

// Cell (s..s2, t..t2) of a quad whose corners run 0, 1, 2, 3.
template <typename T>
void CutQuad(const T (&from)[4], float s, float s2, float t, float t2, T (&to)[4]) {
  // t runs along the edges 0-1 and 3-2, s from the first edge to the second. For corners (0,0),
  // (0,1), (1,1), (1,0) with s 0 to 0.5 and t 0.5 to 1, the result is (0,0.5), (0,1), (0.5,1),
  // (0.5,0.5). The corner order is kept, so a piece can be cut again, and neighbours compute their
  // shared corners from the same values, which leaves no gaps.
  const T p = SplitBetween(from[0], from[1], t), q = SplitBetween(from[3], from[2], t);
  const T p2 = SplitBetween(from[0], from[1], t2), q2 = SplitBetween(from[3], from[2], t2);
  to[0] = SplitBetween(p, q, s);
  to[1] = SplitBetween(p2, q2, s);
  to[2] = SplitBetween(p2, q2, s2);
  to[3] = SplitBetween(p, q, s2);
}

// A split count damped by the gene factor once per generation.
template <typename Count>
Count DampedCount(Count k, int level, float gene) {
  // The count type matters: with k 5, gene 0.5 and level 3, an int truncates each time to 2, 1, 0,
  // while a float goes 2.5, 1.25, 0.625. At level 0 the loop does not run and k comes back
  // uncapped, so the callers clamp it again.
  for (int i = 0; i < std::min(level, kMaxGeneSteps); ++i)
    k = Count(std::min(gene * float(k), float(kMaxParticlesPerEmission)));
  return k;
}

void PlaySplitSound(NamedObject* sound) {
  if (auto* player = dynamic_cast<SoundObject*>(sound)) player->Play(nullptr, player->loop != 0);
}

}  // namespace

// A split_level of zero or less means no limit; with 2, particles of levels 0 and 1 may split.
bool ParticleSystem::BelowSplitLevel(const ParticleNode* p) const { return split_level <= 0 || p->level < split_level; }

// The handler sees a copy; its changes are not taken back.
void ParticleSystem::RaiseSplit(const ParticleNode* p) {
  Dictionary* args = NewInputDictionary();
  Particle* copy = Particle::FromParticle(*p);
  if (args && copy) {
    TaggedValue value;
    SetObjectValue(value, copy);
    new ObjectValue("par", args, value);
  }
  TaggedValue result;
  CallScript("OnSplit", args, result);
  result.Clearance();
  if (copy) TreeNode::Free(copy);
}

void ParticleSystem::ShiftSplitAge(ParticleNode* p) {
  // Advances from the previous split age, not from the particle's current age, so a late step does
  // not delay the splits that follow. With a factor of 1, an interval of 100 takes 50 to 150.
  p->split_age = int32_t(NormalDistribution(split_interval_shift, 1) * float(split_interval) + float(p->split_age));
}

float ParticleSystem::SplitSpeed() {
  // A split_speed of zero selects the inherited speed: speed 10 with gene_speed 0.5 gives 5.
  const float s = split_speed != 0 ? split_speed : gene_speed * speed;
  return NormalDistribution(split_speed_shift, s);
}

void ParticleEmitter::SplitParticle(ParticleNode* p, bool& dies) {
  if (!WithinLimit()) return;
  ShiftSplitAge(p);
  // The cast truncates: with a range of 2 to 5, a fraction of 0.9 gives 4.7 and so 4 children.
  int k = int(ParticleRandomFraction() * float(split_max_num - split_min_num) + float(split_min_num));
  k = std::clamp(DampedCount(k, p->level, gene_split_num), 0, kMaxParticlesPerEmission);
  if (!WithinLimit() || !BelowSplitLevel(p)) return;
  // The handler runs script that may change the ring, after which p may no longer be valid. The
  // generation is noted before the call, and a difference ends the split before p is touched
  // again.
  const uint32_t generation = ring_generation;
  RaiseSplit(p);
  if (ring_generation != generation) return;
  ++p->split_count;
  for (int i = 0; i < k; ++i) SplitChild(p);
  // A split_times of zero or less sets no limit. Each split that gets this far counts, even one
  // whose k is 0.
  if (split_times > 0 && p->split_count >= split_times) {
    dies = true;
    p->age = p->life;
  }
}

void ParticleEmitter::SplitChild(ParticleNode* parent) {
  // Tested again for every child, because each one raises the count and the limit can be reached
  // midway through a split.
  if (!WithinLimit() || particle_count >= kMaxParticleCount || !BelowSplitLevel(parent)) return;
  // A particle that carries an explosion makes no children: each of its k turns starts one
  // particle of that explosion instead.
  if (auto* explosion = dynamic_cast<ParticleExplosion*>(parent->obj)) {
    explosion->StartParticles(1);
    return;
  }
  ++particle_count;
  auto* child = new ParticleNode;
  const XYZ base = (style & kParticleExplosiveSplit) ? RandomDirection() : parent->dir;
  const float s = SplitSpeed();
  child->track_gap = kFarFromTrack;
  child->xyz = child->start = parent->xyz;
  const XYZ shift{split_dir_shift, split_dir_shift, split_dir_shift};
  child->dir = SplitShifted(shift, base);
  // Shifting changes the length of the direction, so it is brought back to unit length here; v
  // alone then carries the speed.
  Normalization(child->dir);
  child->axis = SplitShifted(axis_shift, parent->axis);
  child->flags = 0;
  child->v = NormalDistribution(speed_shift, 1) * s;
  // The gene factor applies after the draw, so a child may live shorter than min_life: parent life
  // 100, min_life 20, fraction 0.5 and gene_age 0.5 give (40 + 20) * 0.5 = 30.
  child->life = int32_t((ParticleRandomFraction() * float(parent->life - min_life) + float(min_life)) * gene_age);
  child->turbulence_phase = 0;
  child->scale = child->base_scale =
      XYZ{parent->scale.x * gene_size, parent->scale.y * gene_size, parent->scale.z * gene_size};
  child->age = 0;
  child->obj = nullptr;
  child->attraction_dir = attraction_dir;
  child->split_age = split_age;
  child->angle = child->base_angle = NormalDistribution(angle_shift, 0);
  // The limit holds for the factor, not for the size: a child is at most 10 times as large as its
  // parent, and generations multiply.
  child->size = SplitLimited(NormalDistribution(size_shift, 1) * gene_size) * parent->size;
  child->split_count = 0;
  if (particle) child->frame = parent->frame;
  child->level = parent->level + 1;
  child->status = 0;
  child->color = child->base_color =
      ShiftColor(parent->color, red_shift, green_shift, blue_shift, alpha_shift, (style & kParticleHSBColor) != 0);
  // Comes after the position and the base colour are set, since the copy takes both from the
  // child.
  if (auto* subEmitter = dynamic_cast<ParticleEmitter*>(split_particle)) DressSubEmitter(child, subEmitter);
  child->proto_index = parent->proto_index;
  child->trail_points = int32_t(float(trail_length) * gene_trail);
  child->trail_start_size = trail_start_size * gene_size;
  child->trail_end_size = trail_end_size * gene_size;
  InitTrail(child);
  AimChild(child);
  AppendParticle(child);
  if (split_sound) PlaySplitSound(split_sound);
}

// A child of a sub-emitter template carries its own copy, tinted by its
// colour and emitting where the child is.
void ParticleEmitter::DressSubEmitter(ParticleNode* child, ParticleEmitter* source) {
  // When the copy is not an emitter, the child keeps its null obj and lives on as a plain
  // particle.
  auto* copy = dynamic_cast<ParticleEmitter*>(OwnCopyOf(source, false));
  if (!copy) return;
  child->obj = copy;
  float intensity[4] = {float(child->base_color.red) / 255, float(child->base_color.green) / 255,
                        float(child->base_color.blue) / 255, 1.0f};
  copy->SetRGBAIntensity(intensity);
  // With this flag the copy's step hands its region to its connections or its parent instead of
  // requesting a redraw itself.
  copy->style |= kParticleNoUpdate;
  copy->emit_pos = child->xyz;
}

void ParticleSystem::AimChild(ParticleNode* child) {
  child->attraction_pos.x = kNoAttraction;
  if (HasAttractionSource()) AimAttraction(child);
  // Strength and direction are set with or without a source, after AimAttraction, so these values
  // are the ones that stay. InitFragment sets them only when there is no source.
  child->attraction = attraction;
  child->attraction_dir = SplitShiftedWherePositive(attraction_shift, attraction_dir);
}

void ParticleExplosion::SplitParticle(ParticleNode* p, bool& dies) {
  auto* fragment = dynamic_cast<ParticleFragment*>(p);
  // Fragments check their own split age here, and a particle that is not a fragment is left alone.
  if (!fragment || p->age < p->split_age || !WithinLimit()) return;
  ShiftSplitAge(p);
  // k stays a float so that damping loses no fractions between generations; only the grid sides
  // below are truncated.
  float k = ParticleRandomFraction() * float(split_max_num - split_min_num) + float(split_min_num);
  k = std::clamp(DampedCount(k, p->level, gene_split_num), 0.0f, float(kMaxParticlesPerEmission));
  if (!WithinLimit() || !BelowSplitLevel(p)) return;
  // The count becomes an n by m grid of at most k pieces: 10 gives 3 by 3, 7 gives 2 by 3. Below
  // 1, n is 0, the division is skipped and no piece is made.
  const int n = int(std::sqrt(k));
  const int m = n > 0 ? int(k / float(n)) : 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j)
      if (WithinLimit() && particle_count < kMaxParticleCount) SubFragment(i, j, n, m, fragment);
  // The pieces take the place of the parent, so it goes after one split, whatever number of pieces
  // was made.
  dies = true;
}

void ParticleExplosion::SubFragment(int i, int j, int n, int m, ParticleFragment* parent) {
  ++particle_count;
  auto* quad = new ParticleFragment;
  quad->fragment_kind = parent->fragment_kind;
  XYZ base = (style & kParticleExplosiveSplit) ? RandomDirection() : parent->dir;
  quad->dir = SplitShifted(direction_shift, base);
  Normalization(quad->dir);
  // Cell (i, j) covers an equal share of the parent: i 1 of n 2 gives s from 0.5 to 1.
  const float s = float(i) / float(n), s2 = float(i + 1) / float(n);
  const float t = float(j) / float(m), t2 = float(j + 1) / float(m);
  CutQuad(parent->corners, s, s2, t, t2, quad->corners);
  CutQuad(parent->tex_coords, s, s2, t, t2, quad->tex_coords);
  CutQuad(parent->corner_colors, s, s2, t, t2, quad->corner_colors);
  XYZ sum{0, 0, 0};
  for (const XYZ& corner : quad->corners) sum = XYZ{sum.x + corner.x, sum.y + corner.y, sum.z + corner.z};
  // The corners must be cut first, as the piece's position is their mean.
  quad->xyz = quad->center = quad->start = XYZ{sum.x / 4, sum.y / 4, sum.z / 4};
  quad->v = NormalDistribution(speed_shift, 1) * SplitSpeed();
  quad->axis = SplitShifted(axis_shift, parent->axis);
  quad->size = SplitLimited(NormalDistribution(size_shift, 1) * gene_size) * parent->size;
  quad->life = int32_t((ParticleRandomFraction() * float(parent->life - min_life) + float(min_life)) * gene_age);
  quad->scale = quad->base_scale =
      XYZ{parent->scale.x * gene_size, parent->scale.y * gene_size, parent->scale.z * gene_size};
  quad->split_age = split_age;
  quad->level = parent->level + 1;
  quad->trail_points = int32_t(float(trail_length) * gene_trail);
  quad->trail_start_size = trail_start_size * gene_size;
  quad->trail_end_size = trail_end_size * gene_size;
  InitTrail(quad);
  AimChild(quad);
  AppendParticle(quad);
}

XYZ ParticleSystem::FragmentDirection(ParticleFragment* quad, int row, int column) {
  auto* explosion = dynamic_cast<ParticleExplosion*>(this);
  const uint32_t exStyle = explosion ? explosion->ex_style : 0;
  // Not of unit length: a flat 2 by 2 quad gives a normal of length 4. A strip style then replaces
  // one component by 1 or -1, so larger quads lean less to the side once d is normalized.
  const XYZ normal = FragmentNormal(quad->corners);
  XYZ d{0, 0, 0};
  if (exStyle & kExCollapse)
    d = XYZ{-normal.x, -normal.y, -normal.z};
  else if (exStyle & kExRandom)
    d = RandomDirection();
  else if (direction.x != 0 || direction.y != 0 || direction.z != 0)
    d = direction;
  else
    d = normal;
  // The row decides when there is one, otherwise the column: row 2 gives 1, row 3 gives -1, and
  // row -1 with column 4 gives 1.
  if (exStyle & kExXStrip) d.x = (row >= 0 && row % 2 == 0) || (row < 0 && column % 2 == 0) ? 1.0f : -1.0f;
  if (exStyle & kExYStrip) d.y = column % 2 == 0 ? 1.0f : -1.0f;
  if (exStyle & kExZStrip) {
    d.z = column % 2 == 0 ? 1.0f : -1.0f;
    // A valid row overrides the column's sign, and with the opposite parity to the x strips: row 2
    // gives -1 here.
    if (row >= 0) d.z = row % 2 == 0 ? -1.0f : 1.0f;
  }
  // A random direction is already scattered, so the shift is left out for it.
  if (!(exStyle & kExRandom)) d = SplitShifted(direction_shift, d);
  Normalization(d);
  return d;
}

XYZ FragmentNormal(const XYZ (&corners)[4]) {
  const XYZ& a = corners[0];
  // A quad may have shrunk to a triangle. If a neighbour coincides with corner 0, corner 2 stands
  // in for it; if both do, the two edges are equal and the normal is zero.
  const XYZ& b = corners[1] == a ? corners[2] : corners[1];
  const XYZ& c = corners[3] == a ? corners[2] : corners[3];
  XYZ normal{0, 0, 0};
  CrossProduct(XYZ{b.x - a.x, b.y - a.y, b.z - a.z}, XYZ{c.x - a.x, c.y - a.y, c.z - a.z}, normal);
  return normal;
}

// The caller fills the corners and the direction beforehand: the position is derived from the
// corners, and dir is not set here.
void ParticleSystem::InitFragment(ParticleFragment* quad) {
  XYZ sum{0, 0, 0};
  for (const XYZ& corner : quad->corners) sum = XYZ{sum.x + corner.x, sum.y + corner.y, sum.z + corner.z};
  quad->xyz = quad->start = quad->center = XYZ{sum.x / 4, sum.y / 4, sum.z / 4};
  quad->axis = SplitShifted(axis_shift, axis);
  quad->v = NormalDistribution(speed_shift, 1) * speed;
  quad->size = SplitLimited(NormalDistribution(size_shift, 1)) * size;
  quad->life = int32_t(ParticleRandomFraction() * float(max_life - min_life) + float(min_life));
  quad->scale = quad->base_scale = par_scale;
  quad->flags = 0;
  quad->age = 0;
  quad->angle = quad->base_angle = NormalDistribution(angle_shift, 0);
  quad->proto_index = 0;
  // Each fragment draws its own first split age, so that a nonzero shift spreads the splits of one
  // explosion over time.
  quad->split_age = int32_t(NormalDistribution(split_age_shift, 1) * float(split_age));
  quad->obj = nullptr;
  quad->trail_points = trail_length;
  quad->trail_start_size = trail_start_size;
  quad->trail_end_size = trail_end_size;
  InitTrail(quad);
  quad->attraction_pos.x = kNoAttraction;
  if (HasAttractionSource()) {
    AimAttraction(quad);
  } else {
    quad->attraction = attraction;
    quad->attraction_dir = SplitShiftedWherePositive(attraction_shift, attraction_dir);
  }
  AppendParticle(quad);
}

std::vector<XYZ> ParticleExplosion::CrackGrid(int& side) {
  // A cell size of at least 1/kMaxCrackSide keeps the grid bounded.
  const float cell = std::max(size, 1.0f / float(kMaxCrackSide));
  // Counts grid points, not cells: a cell of 0.25 gives 5 points a side and 4 cells between them,
  // a cell of 0.3 gives 4 points. A size above 1 leaves a single point.
  side = int(1 / cell + 1);
  std::vector<XYZ> grid(size_t(side) * size_t(side), XYZ{0, 0, 0});
  for (int i = 0; i < side; ++i) {
    const float f = SplitLimited(NormalDistribution(size_shift, 1));
    float y = f * float(i) * cell;
    // The last row is pinned to 1, so the cracks reach the picture's edge whatever the draws were.
    if (y > 1 || i == side - 1) y = 1;
    if (y < 0) y = 0;
    float x = 0;
    for (int j = 0; j < side; ++j) {
      XYZ point{x - 0.5f, y - 0.5f, 0};
      // Random steps could put a point before its neighbour and fold a cell over. With cell 0.25,
      // row 1 drawn at 1.4 lies at 0.35 and row 2 drawn at 0.6 at 0.3; the maximum lifts row 2 to
      // 0.35.
      if (j > 0) point.x = std::max(point.x, grid[size_t(i * side + j - 1)].x);
      if (i > 0) point.y = std::max(point.y, grid[size_t((i - 1) * side + j)].y);
      grid[size_t(i * side + j)] = point;
      x += SplitLimited(NormalDistribution(size_shift, 1)) * cell;
      // x already belongs to the next column here, hence the test on j + 1: the last column lands
      // on 1.
      if (x > 1 || j + 1 == side - 1) x = 1;
      x = std::max(x, 0.0f);
    }
  }
  return grid;
}

// The normal goes with every quad: without lighting it changes nothing.
void ParticleExplosion::DrawFragment(ParticleFragment* quad, ModifierStack3D* stack) {
  // Modifiers bend a copy, so the fragment's own corners do not pile up the deformation from draw
  // to draw. The normal is taken from the bent corners.
  XYZ corners[4];
  std::copy(std::begin(quad->corners), std::end(quad->corners), corners);
  if (stack && !stack->Modifiers().empty())
    for (XYZ& corner : corners) ModifyPoint(&stack->Modifiers(), corner);
  XYZ normal = FragmentNormal(corners);
  Normalization(normal);
  const bool coloured = quad->fragment_kind == kFragmentColors || quad->fragment_kind == kFragmentColorsAndTexCoords;
  const bool textured = quad->fragment_kind == kFragmentTexCoords || quad->fragment_kind == kFragmentColorsAndTexCoords;
  V3dStartRenderQuad();
  V3dNormal(normal.x, normal.y, normal.z);
  for (int k = 0; k < 4; ++k) {
    if (coloured) V3dColor(quad->corner_colors[k]);
    if (textured) V3dTexCoord(quad->tex_coords[k].x, quad->tex_coords[k].y);
    V3dVertex(corners[k].x, corners[k].y, corners[k].z);
  }
  V3dEndRender();
}
