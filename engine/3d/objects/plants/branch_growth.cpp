// Growth of the branches: step positions, the direction and point of every
// step, the ring of points around it, the fork groups and their directions,
// and the colours of a branch. Every random draw is taken from the engine's
// generator in a fixed order, once per plant; the results stay in the nodes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "engine/3d/objects/plants/branch_node.h"
#include "engine/3d/objects/plants/branch_system.h"
#include "engine/3d/objects/plants/plant_vectors.h"
#include "engine/core/memory.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/outline.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"

namespace {

// Grows a plant depth first. BuildBody walks a branch's step positions, and at each step steers,
// advances and sizes the branch before BuildRing writes a row of the point grid. BranchSpec also
// starts fork groups on the way: PickChildSpec or GrowEndGroup leads to GrowForkGroup, which sets
// up a BranchGrowState for a child and calls BuildBody again. The state holds running values for
// one walk, while the BranchNode keeps steps, lengths, directions and fork counts. A value already
// in the node is used again instead of being drawn, so the order of the steps and of the siblings
// matters.
constexpr XYZ kUp{0, 1, 0};
// The nominal step over which the attraction acts at full strength.
constexpr double kAttractionStepFactor = 3.3333333333333335;
// Draws of a weighted fork-kind pick before it gives up and grows no fork.
constexpr int kMaxSpectrumDraws = 1000;

using plant_vectors::Add;
using plant_vectors::Scaled;
bool IsZero(XYZ a) { return a.x == 0 && a.y == 0 && a.z == 0; }

// The components are drawn into named locals so that the order is x, y, z; as arguments of one
// function call their order would be unspecified and the random sequence could change.
XYZ Jittered(XYZ shift, XYZ v) {
  const float x = NormalDistribution(shift.x, v.x);
  const float y = NormalDistribution(shift.y, v.y);
  const float z = NormalDistribution(shift.z, v.z);
  return {x, y, z};
}

// The vector turned by `angle` about `axis`.
XYZ TurnedVector(XYZ v, float angle, XYZ axis) {
  Matrix4 m;
  rotation_arbitrary(angle, axis, m);
  TransformVector(m, v);
  return v;
}

// The vector turned from +y onto `direction` (the frame of a branch).
XYZ TurnedFromUp(XYZ v, XYZ direction) {
  const float alpha = VectorAngle(kUp, direction);
  // Up and direction are parallel here, so their cross product is zero and gives no axis. The
  // vector comes back unchanged even for a direction straight down; BuildRing therefore flips its
  // offset itself in that case.
  if (alpha == 0 || IsHalfTurn(alpha)) return v;
  XYZ axis;
  CrossProduct(kUp, direction, axis);
  return TurnedVector(v, alpha, axis);
}

// The values of an "AngleStream" block as floats.
std::vector<float> AngleListOf(void* angles) {
  ObjType* stream = KernelType(kKernelAngleStream);
  if (!angles || !stream) return {};
  const StreamView view = ViewStream(stream, angles);
  std::vector<float> out(view.count);
  const size_t size = ElementSize(view.element);
  for (uint32_t i = 0; i < view.count; ++i) {
    // The stream may hold doubles or floats, so the element size decides how each value is read. A
    // missing block gives an empty list, which BaseForkDirection takes as no layer angles.
    if (size == sizeof(double)) {
      double d;
      std::memcpy(&d, view.data + i * size, sizeof d);
      out[i] = float(d);
    } else {
      std::memcpy(&out[i], view.data + i * size, sizeof(float));
    }
  }
  return out;
}

// The copy of an evolve whose curve points are each drawn around their
// value with `shift`.
void CopyEvolve(const Evolvement& from, Evolvement& to, float shift) {
  // Old points go first, so an empty source or a failed allocation leaves the target without
  // points instead of with those of an earlier copy.
  to.ClearPoints();
  to.style = from.style;
  const std::vector<float> points = FloatListOf(from.curvePoints);
  if (points.empty()) return;
  std::vector<float> drawn = points;
  // Points are stored as position and value pairs. Starting at 1 and stepping by 2 changes the
  // values only; the positions keep their order along the curve.
  if (shift > 0)
    for (size_t k = 1; k < drawn.size(); k += 2) drawn[k] = NormalDistribution(shift, drawn[k]);
  void* block = NewStreamBlock(KernelType(kKernelFloat), false, uint32_t(drawn.size()));
  if (!block) return;
  std::memcpy(ViewStream(nullptr, block).data, drawn.data(), drawn.size() * sizeof(float));
  to.curvePoints = block;
  to.SetEvolvePoints();
}

XYZ PointOnOutline(Outline* profile, float at) {
  XYZ point{0, 0, 0}, direction{0, 0, 0};
  profile->CalculatePointAtLength(at, point, direction);
  return point;
}

}  // namespace

// BranchSpec::BuildBody reads this flag to decide whether a node's children are to be walked again
// or new ones added. The recursion also passes through nodes of other types, so branches below
// them are marked too.
void MarkBranchNodesGrown(TreeNode* root) {
  if (auto* node = dynamic_cast<BranchNode*>(root)) node->flags |= kBranchGrown;
  for (TreeNode* child : ChildrenOf(root)) MarkBranchNodesGrown(child);
}

// ---- Profiles and steps

void BranchNodeSpec::PrepareCrossSections() {
  // The axis is normalized in place, but an unset one is left alone, since scaling the marker
  // value would make it look like a real axis.
  if (!IsUnsetPoint(fork_axis)) Normalization(fork_axis);
  profiles_.clear();
  auto* section = dynamic_cast<Outline*>(cross_section);
  if (!section) return;
  // A single stroke is itself the one profile. Otherwise the child outlines become the profiles in
  // child order, and BuildRing blends between neighbours along the branch. The list holds plain
  // pointers into the section and is refilled for each body.
  if (section->IsSingleStroke()) {
    profiles_.push_back(section);
    return;
  }
  for (TreeNode* child : ChildrenOf(section))
    if (auto* profile = dynamic_cast<Outline*>(child)) profiles_.push_back(profile);
}

// Positions start at 0, rise strictly and stay below the length. With length 1, step 0.3 and no
// spread they are 0, 0.3, 0.6 and 0.9, as 1.2 would pass the end. A length that is not positive
// gives an empty list, and BuildBody then makes no points.
std::vector<float> BranchNodeSpec::MakeStepPositions(const BranchGrowState& state) {
  const float total = state.length;
  std::vector<float> positions;
  if (!(total > 0)) return positions;
  positions.push_back(0);
  float sum = 0;
  while (int(positions.size()) < kMaxBranchSteps) {
    // A step as long as the branch or longer would leave a single position, so 95 percent of the
    // length is used: the branch gets 0 and 0.95 of its length.
    float s = state.step < total ? NormalDistribution(step_length_shift, state.step) : 0.95f * total;
    // A random draw can be tiny or negative. The floor keeps the positions rising and the loop
    // moving toward the end.
    if (s < 0.01f) s = 0.01f;
    sum += s;
    if (sum >= total) break;
    positions.push_back(sum);
  }
  return positions;
}

// ---- One step

float BranchNodeSpec::EvaluateHardness(const BranchGrowState& state) {
  return NormalDistribution(hardness_shift, float(hardness.base.GetEvolveValue(state.t, length)));
}

// The new direction is a weighted sum of the pull, the branch's own axis offset and the old
// direction times the hardness, so a harder branch bends less. With step 0.3 the factor g is 1;
// attraction 0.5 along (0, -1, 0), hardness 1, no offset and direction (1, 0, 0) give (1, -0.5,
// 0), normalized to about (0.89, -0.45, 0). A branch with a spine is not steered.
void BranchNodeSpec::SteerDirection(BranchGrowState& state) {
  if (spine) return;
  const float h = EvaluateHardness(state);
  const BranchSystem& plant = *state.system;
  const float g = float(state.step * kAttractionStepFactor);
  // With an attraction point the vector to it is not normalized, so the pull grows with the
  // distance. Without one, the fixed direction is used.
  XYZ pull = IsUnsetPoint(plant.attraction_pos)
                 ? Scaled(plant.attraction_dir, g)
                 : Scaled(XYZ{plant.attraction_pos.x - state.position.x, plant.attraction_pos.y - state.position.y,
                              plant.attraction_pos.z - state.position.z},
                          g);
  XYZ steered = Add(Add(Scaled(pull, plant.attraction), state.axisOffset), Scaled(state.direction, h));
  Normalization(steered);
  // The jitter comes after the normalization, so the direction may be slightly off unit length;
  // the next step weighs it as it is.
  state.direction = Jittered(fork_axis_shift, steered);
}

void BranchNodeSpec::AdvanceAlongDirection(BranchGrowState& state, float delta) {
  // The first step has delta 0 and keeps the starting position and direction, also on a branch
  // with a spine.
  if (delta == 0) return;
  if (auto* path = dynamic_cast<Outline*>(spine)) {
    XYZ point{0, 0, 0}, tangent{0, 0, 0};
    // On a spine the point and tangent at arc length t replace the walked ones. A negative result
    // leaves the previous position and direction in place.
    if (path->CalculatePointAtLength(state.t, point, tangent) >= 0) {
      state.position = point;
      state.direction = tangent;
    }
    return;
  }
  const float alpha = VectorAngle(kUp, state.direction);
  if (alpha == 0) {
    state.position.y += delta;
  } else if (IsHalfTurn(alpha)) {
    state.position.y -= delta;
  } else {
    // The point is first moved by delta along +y and then turned about the current position by the
    // angle from +y to the direction. From the origin with direction (1, 0, 0) and delta 2 it
    // lands on (2, 0, 0). The two vertical cases above are separate because they have no turning
    // axis.
    XYZ axis;
    CrossProduct(kUp, state.direction, axis);
    Matrix4 m;
    rotation_arbitrary(alpha, axis, state.position, m);
    XYZ ahead{state.position.x, state.position.y + delta, state.position.z};
    Transform(m, ahead);
    state.position = ahead;
  }
}

void BranchNodeSpec::EvaluateThickness(BranchGrowState& state) {
  const float th = float(thick.base.GetEvolveValue(state.t, length));
  // With a spread each axis gets its own draw, so the ring can be uneven. Without one no draw is
  // taken, which also means that switching the spread on shifts the later random values.
  if (thick_shift > 0) {
    const float x = NormalDistribution(thick_shift, th);
    const float y = NormalDistribution(thick_shift, th);
    const float z = NormalDistribution(thick_shift, th);
    state.thickness = {x, y, z};
  } else {
    state.thickness = {th, th, th};
  }
}

// The offset circles the branch line in the frame of an upright branch; BuildRing turns it to the
// real direction. The curve length is the distance of one full turn: with 4 and t at 1 the angle
// is a quarter turn, giving (0, 0, amp). Without curve points, or with a value of 0, one turn
// takes a distance of 1.
void BranchNodeSpec::EvaluateCurveOffset(BranchGrowState& state) {
  const float amp = float(state.curveAmp.base.GetEvolveValue(state.t, length));
  float angle = state.t * kPlantTwoPi;
  if (state.curveLength.base.curvePoints) {
    const float wave = float(state.curveLength.base.GetEvolveValue(state.t, length));
    if (wave != 0) angle = state.t * kPlantTwoPi / wave;
  }
  state.offset = {std::cos(angle) * amp, 0, std::sin(angle) * amp};
}

// Fills row i of the grid. The frame is put together from translation, the four scales and the
// tilt from +y, then each profile point is sent through it. It reads position, direction,
// thickness, offset and twist from the state, so these must be evaluated for the step first.
void BranchNodeSpec::BuildRing(BranchGrowState& state, XYZMatrix& grid, int i, int n) {
  const float alpha = VectorAngle(kUp, state.direction);
  const bool upright = alpha == 0 || IsHalfTurn(alpha);
  XYZ offset = state.offset;
  if (!IsZero(offset)) {
    if (IsHalfTurn(alpha)) {
      offset.x = -offset.x;
      offset.z = -offset.z;
    } else if (alpha != 0) {
      offset = TurnedFromUp(offset, state.direction);
    }
  }
  XYZ* row = grid.Points() + int64_t(i) * grid.columns;
  const XYZ centre = Add(state.position, offset);
  // Without a profile the branch is only a line, and its row gets the one centre point.
  if (profiles_.empty()) {
    row[0] = centre;
    return;
  }
  Matrix4 frame, step;
  translation_3d(centre.x, centre.y, centre.z, frame);
  for (const XYZ& s : {state.thickness, state.sweepScale, state.inheritedScale, state.layerScale}) {
    scale_3d(s.x, s.y, s.z, step);
    array_multiplication_444(frame, step, frame);
  }
  if (!upright) {
    XYZ axis;
    CrossProduct(kUp, state.direction, axis);
    rotation_arbitrary(alpha, axis, step);
    array_multiplication_444(frame, step, frame);
  }
  // The twist multiplies from the other side than the scales and the tilt, and turns about the
  // branch position, not the ring's centre. A ring with a curve offset is therefore carried round
  // the branch line as well.
  if (state.twistValue != 0) {
    rotation_arbitrary(state.twistValue, state.direction, state.position, step);
    array_multiplication_444(step, frame, frame);
  }
  const int columns = grid.columns;
  const auto at = [&](Outline* profile, int j) {
    // Dividing by columns - 1 puts the last point at the full curve length. With 5 columns and a
    // length of 8 the points lie at 0, 2, 4, 6 and 8.
    return PointOnOutline(profile, float(j) * profile->CurveLength() / float(columns - 1));
  };
  int k = 0;
  float f = 0;
  const int count = int(profiles_.size());
  if (count > 1) {
    const std::vector<float> widths = FloatListOf(cross_section_dist);
    if (!widths.empty()) {
      FloatStream* spectrum = NewFloatStream(int(widths.size()));
      if (spectrum) std::copy(widths.begin(), widths.end(), spectrum->Elements());
      DistributionSpectrum(i, n, spectrum, k, f, count);
      MemFree(spectrum);
    } else {
      DistributionDelta(i, n, count, k, f);
    }
    // The blend reads profile k + 1 as well, so k may be at most count - 2. With f at 0.25, a
    // coordinate of 0 in one profile and 4 in the next gives 1.
    k = std::clamp(k, 0, count - 2);
  }
  for (int j = 0; j < columns; ++j) {
    XYZ p = at(profiles_[size_t(k)], j);
    if (count > 1) {
      const XYZ b = at(profiles_[size_t(k + 1)], j);
      p = {p.x + (b.x - p.x) * f, p.y + (b.y - p.y) * f, p.z + (b.z - p.z) * f};
    }
    Transform(frame, p);
    row[j] = p;
  }
}

void BranchNodeSpec::EvaluateSweep(BranchGrowState& state, int j, int n) {
  state.sweepScale = {float(sweep_thick.base.GetEvolveValue(j, n)), float(sweep_length.base.GetEvolveValue(j, n)), 1};
}

void BranchNodeSpec::CopyTwistEvolve(BranchGrowState& state) {
  state.twist.constValue = twist.constValue;
  state.twist.maxValue = twist.maxValue;
  state.twist.minValue = twist.minValue;
  // The points are copied with a fresh spread for each branch, so the state has its own twist
  // curve and the shared spec stays unchanged.
  CopyEvolve(twist.base, state.twist.base, twist_shift);
}

void BranchNodeSpec::CopyCurveEvolves(BranchGrowState& state) {
  for (auto [from, to, shift] : {std::tuple{&curve_amp, &state.curveAmp, curve_amp_shift},
                                 std::tuple{&curve_length, &state.curveLength, curve_length_shift}}) {
    to->constValue = from->constValue;
    to->maxValue = from->maxValue;
    to->minValue = from->minValue;
    CopyEvolve(from->base, to->base, shift);
  }
  // Drawn once per branch and added at each steering step, so it bends the whole branch steadily
  // to one side.
  state.axisOffset = Jittered(curve_axis_shift, XYZ{0, 0, 0});
}

// ---- Fork directions

void BranchNodeSpec::StartFork(BranchGrowState& fork, const BranchGrowState& parent, BranchNode& node, XYZ base,
                               XYZ& layerBase, int k, int layers, int j, int n, bool atEnd) {
  // A direction kept in the node is taken as it is, with no draw. Otherwise the layer's base is
  // made by the first fork that needs it and shared by the rest of the layer through layerBase. A
  // lone fork in a root or top group carries on in the parent's direction.
  if (!IsUnsetPoint(node.direction)) {
    fork.direction = node.direction;
  } else {
    if (IsUnsetPoint(layerBase)) layerBase = BaseForkDirection(fork, base, parent.turn, k, layers);
    fork.direction = n == 1 && atEnd ? parent.direction : ForkDirection(fork, base, layerBase, j, n);
    node.direction = fork.direction;
  }
  // The displacement is drawn once and kept in the node; only a positive one moves the start of
  // the fork along its direction.
  if (node.displacement == kPlantUnset) node.displacement = NormalDistribution(displacement_shift, displacement);
  if (node.displacement > 0) fork.position = Add(fork.position, Scaled(fork.direction, node.displacement));
}

XYZ BranchNodeSpec::BaseForkDirection(BranchGrowState& state, XYZ base, double turn, int k, int layers) {
  if (style & kBranchFanGrow) {
    // An unset fan axis is drawn once and stored in the spec, so the later forks of this spec fan
    // about the same axis.
    if (IsUnsetPoint(fan_face)) {
      const float x = 2 * PlantUniform() - 1;
      const float y = 2 * PlantUniform() - 1;
      const float z = 2 * PlantUniform() - 1;
      fan_face = {x, y, z};
    }
    // The base is turned back by the fork angle, and ForkDirection then spreads the group over
    // twice that angle. With 0.5 and three forks they stand at -0.5, 0 and 0.5 from the base.
    return TurnedVector(base, -float(fork_angle), fan_face);
  }
  const double a = turn != kPlantUnset ? turn : PlantUniform() * kPlantTwoPi;
  // The angle shrinks evenly from layer to layer: 1.2 over three layers gives 1.2, 0.8 and 0.4.
  // Layer angles replace this, one value for all the layers or several interpolated across them.
  double b = fork_angle - (fork_angle / std::max(layers, 1)) * k;
  const std::vector<float> angles = AngleListOf(layer_angles);
  if (angles.size() == 1) {
    b = angles[0];
  } else if (angles.size() > 1) {
    int index = 0;
    float f = 0;
    DistributionDelta(k, layers, int(angles.size()), index, f);
    index = std::clamp(index, 0, int(angles.size()) - 2);
    b = angles[size_t(index)] + (angles[size_t(index) + 1] - angles[size_t(index)]) * f;
  }
  const float beta = NormalDistribution(fork_angle_shift, float(b));
  state.node->turnAngle = float(a);
  state.node->forkAngle = beta;
  // A direction at angle beta from +y and a around it, which is then turned into the frame of the
  // base.
  const XYZ s{float(std::cos(a)) * std::sin(beta), std::cos(beta), float(std::sin(a)) * std::sin(beta)};
  return TurnedFromUp(s, base);
}

XYZ BranchNodeSpec::ForkDirection(BranchGrowState& state, XYZ, XYZ layerBase, int j, int n) {
  XYZ x = layerBase;
  if (style & kBranchConeRandomGrow) {
    const float a = 2 * PlantUniform() - 1;
    const float b = 2 * PlantUniform() - 1;
    const float c = 2 * PlantUniform() - 1;
    // A random cone fork ignores the layer's base and draws its own direction.
    x = {a, b, c};
  } else if (j != 0 && n != 1) {
    if (style & kBranchFanGrow)
      x = TurnedVector(x, 2 * float(fork_angle) * float(j) / float(n - 1), fan_face);
    else
      x = TurnedVector(x, float(sweep_angle) * float(j) / float(n), state.parentDirection);
  }
  Normalization(x);
  return Jittered(fork_axis_shift, x);
}

// ---- Colours

int BranchNodeSpec::PickColorMatrix(const BranchGrowState&, const XYZMatrix* grid) {
  if (!grid || grid->PointCount() == 0) return -1;
  const int rows = grid->rows, columns = grid->columns;
  ObjType* stream = KernelType(kKernelColorStream);
  const StreamView view = color_variation && stream ? ViewStream(stream, color_variation) : StreamView{};
  const int k = int(view.count);
  if (k > 0) {
    if (colorCache.empty()) colorCache.resize(size_t(k));
    const int index = k == 1 ? 0 : UniformPick(0.01f, k);
    BranchColorEntry& entry = colorCache[size_t(std::min(index, int(colorCache.size()) - 1))];
    if (entry.colors) return index;
    const RGBA c = reinterpret_cast<const RGBA*>(view.data)[index];
    entry.colors.reset(NewColorMatrix(rows, columns));
    if (!entry.colors) return -1;
    for (int r = 0; r < rows; ++r) {
      // The curves are percentages of the picked colour: red 200 with a curve value of 50 gives
      // 100.
      const RGBA cell{uint8_t(c.red * red_evolve.base.GetEvolveValue(r, rows) * 0.01),
                      uint8_t(c.green * green_evolve.base.GetEvolveValue(r, rows) * 0.01),
                      uint8_t(c.blue * blue_evolve.base.GetEvolveValue(r, rows) * 0.01),
                      uint8_t(c.alpha * alpha_evolve.base.GetEvolveValue(r, rows) * 0.01)};
      if (cell.alpha < 255) entry.hasAlpha = 1;
      std::fill_n(entry.colors->Colors() + int64_t(r) * columns, columns, cell);
    }
    return index;
  }
  if (!alpha_evolve.base.curvePoints) return -1;
  ColorMatrixPtr made(NewColorMatrix(rows, columns));
  if (!made) return -1;
  BranchColorEntry entry;
  for (int r = 0; r < rows; ++r) {
    // Here the percentage is scaled straight to a byte, so 50 gives 127.
    const RGBA cell{255, 255, 255, uint8_t(alpha_evolve.base.GetEvolveValue(r, rows) * 2.55)};
    if (cell.alpha < 255) entry.hasAlpha = 1;
    std::fill_n(made->Colors() + int64_t(r) * columns, columns, cell);
  }
  entry.colors = std::move(made);
  colorCache.clear();
  colorCache.push_back(std::move(entry));
  return 0;
}

// ---- Bodies

void BranchNodeSpec::BuildBody(BranchGrowState& state) {
  PrepareCrossSections();
  BranchNode& node = *state.node;
  if (node.steps.empty()) node.steps = MakeStepPositions(state);
  const int steps = int(node.steps.size());
  if (steps == 0) return;
  XYZMatrixPtr grid(state.system->NewBranchGrid(steps, RingColumns()));
  if (!grid) return;
  for (int i = 0; i < steps; ++i) {
    const float delta = i == 0 ? 0 : node.steps[size_t(i)] - node.steps[size_t(i) - 1];
    state.stepIndex = i;
    state.t = node.steps[size_t(i)];
    SteerDirection(state);
    AdvanceAlongDirection(state, delta);
    state.twistValue = float(state.twist.base.GetEvolveValue(state.t, length));
    EvaluateThickness(state);
    EvaluateCurveOffset(state);
    if (i == 0) node.root = state.position;
    BuildRing(state, *grid, i, steps);
  }
  node.points = std::move(grid);
  node.colorIndex = PickColorMatrix(state, node.points.get());
}

void BranchSpec::GrowEndGroup(BranchGrowState& state, NamedObject* kind, int n, XYZ& summed) {
  if (auto* chosen = AsBranchNodeSpec(kind))
    chosen->GrowForks(state, true, n, summed);
  else if (n > 0)
    PickChildSpec(state, true, n, summed);
}

void BranchSpec::BuildBody(BranchGrowState& state) {
  PrepareCrossSections();
  CollectChildSpecs();
  BranchNode& node = *state.node;
  if (node.steps.empty()) node.steps = MakeStepPositions(state);
  const int steps = int(node.steps.size());
  if (steps == 0) return;
  // A grown node hands out its children in sibling order, and GrowForkGroup moves this cursor on.
  // A node still in its first growth starts with none, so new children are made.
  state.nextChild = node.HasFlag(kBranchGrown) ? node.FirstBranch() : nullptr;
  XYZMatrixPtr grid;
  // Points that already exist are kept. The walk still runs in full, since the forks need
  // position, direction and scale at each step.
  if (!node.points) {
    grid.reset(state.system->NewBranchGrid(steps, RingColumns()));
    if (!grid) return;
  }
  node.spine.assign(size_t(steps), XYZ{0, 0, 0});
  state.patternCursor = 0;
  state.turn = turn_start != kPlantUnset ? turn_start : PlantUniform() * kPlantTwoPi;
  float forkDistance = state.firstFork;
  float walked = 0;
  // Empty counts mean a first growth, which decides where groups go and records it. Later growths
  // read the counts instead.
  const bool counting = node.forkCounts.empty();
  if (counting) {
    node.forkCounts.assign(size_t(steps), 0);
    forkDistance = NormalDistribution(fork_length_shift, state.firstFork);
  }
  const float parentScale = state.parent ? state.parent->scaleValue : 1.0f;
  for (int i = 0; i < steps; ++i) {
    const float delta = i == 0 ? 0 : node.steps[size_t(i)] - node.steps[size_t(i) - 1];
    state.stepIndex = i;
    state.t = node.steps[size_t(i)];
    SteerDirection(state);
    AdvanceAlongDirection(state, delta);
    state.twistValue = float(state.twist.base.GetEvolveValue(state.t, length));
    EvaluateThickness(state);
    EvaluateCurveOffset(state);
    if (i == 0) node.root = state.position;
    if (grid) BuildRing(state, *grid, i, steps);
    state.contourValue = float(contour.base.GetEvolveValue(i, steps));
    state.scaleValue = float(scale.base.GetEvolveValue(i, steps));
    const bool first = i == 0, last = i == steps - 1;
    int n = 0;
    if (!counting) {
      n = node.forkCounts[size_t(i)];
    } else {
      // The count is drawn for an inner step even when no group turns out to be due there. With
      // limits 2 and 5 and a draw of 0.5 it is 2 + int(1.5) = 3.
      n = first ? root_num : last ? top_num : fork_min_num + int(PlantUniform() * float(fork_max_num - fork_min_num));
      n = std::clamp(n, 0, kMaxForkGroup);
      node.forkCounts[size_t(i)] = n;
    }
    XYZ summed{0, 0, 0};
    if (first) {
      state.atRoot = true;
      GrowEndGroup(state, root_branch, root_num, summed);
      state.atRoot = false;
    }
    if (last) {
      state.atTop = true;
      GrowEndGroup(state, top_branch, top_num, summed);
      state.atTop = false;
    }
    if (!first && !last) {
      if (!counting) {
        // The distance was already tested in the first growth, so a count above 0 is enough here.
        if (n > 0) PickChildSpec(state, false, n, summed);
      } else if (walked < forkDistance) {
        // Only the groups that grew are kept, so that a regrowth of the kept
        // tree puts its forks where they were.
        node.forkCounts[size_t(i)] = 0;
      } else {
        PickChildSpec(state, false, n, summed);
        // The distance to the next group is measured from this one. With steps 0.3 apart and a
        // fork distance of 0.5, the step at 0.3 grows nothing and the one at 0.6 does.
        walked = 0;
        forkDistance =
            NormalDistribution(fork_length_shift, float(fork_length.base.GetEvolveValue(i, steps)) * parentScale);
        const float b = ClampedNormalDistribution(influence_shift, InterpolateFloatList(i, steps, influence, 0), 0, 1);
        ApplyForkInfluence(state, summed, b);
        state.turn += turn_angle != kPlantUnset ? NormalDistribution(turn_shift, float(turn_angle))
                                                : PlantUniform() * kPlantTwoPi;
      }
    }
    node.spine[size_t(i)] = state.position;
    if (i + 1 < steps) walked += node.steps[size_t(i) + 1] - node.steps[size_t(i)];
  }
  if (grid) node.points = std::move(grid);
  node.colorIndex = PickColorMatrix(state, node.points.get());
}

// ---- Fork groups

void BranchSpec::GrowForks(BranchGrowState& state, bool atEnd, int n, XYZ& summed) {
  if (n > 0)
    GrowForkGroup(state, atEnd, n, summed);
  else
    summed = state.direction;
}

// Returns the index of a fork kind, or -1 to grow nothing. In patterned mode the spectrum lists
// indexes used in turn, so 0, 0, 1 repeats along the branch. Otherwise it holds weights, and fewer
// weights than kinds gives an even pick.
int BranchSpec::ChooseChildIndex(BranchGrowState& state, int k) {
  const std::vector<float> spectrum = FloatListOf(fork_spectrum);
  if (!spectrum.empty() && (style & kBranchPatternedFork)) {
    const int index = std::clamp(int(spectrum[size_t(state.patternCursor)]), 0, k - 1);
    state.patternCursor = (state.patternCursor + 1) % int(spectrum.size());
    return index;
  }
  if (int(spectrum.size()) >= k) {
    if (std::none_of(spectrum.begin(), spectrum.begin() + k, [](float w) { return w > 0; })) return -1;
    for (int draw = 0; draw < kMaxSpectrumDraws; ++draw) {
      const int index = UniformPick(0.01f, k);
      // An evenly picked kind is kept with a chance equal to its weight, so weights 1 and 0.5 come
      // out about two to one. The draws are limited because very small weights could reject for a
      // long time.
      if (PlantUniform() <= spectrum[size_t(index)]) return index;
    }
    return -1;
  }
  return UniformPick(0.01f, k);
}

void BranchSpec::PickChildSpec(BranchGrowState& state, bool atEnd, int n, XYZ& summed) {
  const int k = int(childSpecs_.size());
  if (k == 0 || n <= 0) return;
  int index = -1;
  if (state.nextChild && state.nextChild->spec) {
    // A kept child names the kind that made it, so a regrowth takes that kind without a draw.
    index = state.nextChild->spec->childIndex;
    if (index >= k) index = 0;
  } else {
    index = ChooseChildIndex(state, k);
  }
  if (index < 0) return;
  childSpecs_[size_t(index)]->GrowForks(state, atEnd, n, summed);
}

void BranchSpec::ApplyForkInfluence(BranchGrowState& state, const XYZ& summed, float b) {
  if (b == 0 || IsZero(summed)) return;
  const float a = b * VectorAngle(summed, state.direction);
  if (a == 0 || IsHalfTurn(a)) return;
  XYZ axis;
  CrossProduct(summed, state.direction, axis);
  // The axis runs from the summed fork directions to the branch direction, so the turn leads away
  // from the forks. With 60 degrees between them and b at 0.5, the branch turns 30 degrees
  // further, to 90.
  state.direction = TurnedVector(state.direction, a, axis);
}

void BranchSpec::GrowForkGroup(BranchGrowState& p, bool atEnd, int n, XYZ& summed) {
  BranchSystem& plant = *p.system;
  // Forks recurse through BuildBody, and this limit ends the recursion.
  if (p.level + 1 >= kMaxPlantLevels) return;
  const XYZ base = IsUnsetPoint(fork_axis) ? p.direction : fork_axis;
  summed = {0, 0, 0};
  const int layers = std::clamp(fork_layer, 1, kMaxForkGroup);
  for (int k = 0; k < layers; ++k) {
    const float lt = fork_layer <= 1 ? 1.0f : float(layer_thick.base.GetEvolveValue(k, layers));
    const float ll = fork_layer <= 1 ? 1.0f : float(layer_length.base.GetEvolveValue(k, layers));
    XYZ layerBase{kPlantUnset, kPlantUnset, kPlantUnset};
    for (int j = 0; j < n; ++j) {
      BranchNode* node = p.nextChild;
      const bool reused = node != nullptr;
      if (!node) {
        node = plant.NewBranchNode(p.node);
        if (!node) return;
        node->level = p.level + 1;
        node->forkStep = p.stepIndex;
        if (p.atRoot)
          node->flags |= kBranchRoot;
        else if (p.atTop)
          node->flags |= kBranchTop;
      }
      // A negative length marks one not yet drawn. Contour 0.5, scale 0.8 and spec length 10 give
      // 4 before the spread.
      if (node->length < 0)
        node->length = ClampedNormalDistribution(length_shift, p.contourValue * p.scaleValue * length, 0, 100000);
      node->spec = this;
      BranchGrowState c;
      c.system = p.system;
      c.level = p.level + 1;
      c.parent = &p;
      c.node = node;
      c.length = node->length;
      c.position = Add(p.position, p.offset);
      c.layerScale = {lt, ll, lt};
      c.scaleValue = p.scaleValue;
      c.parentDirection = p.direction;
      c.t = 0;
      c.firstFork = p.scaleValue * start_fork_length;
      c.step = p.scaleValue * step_length;
      c.inheritedScale = Scaled(p.inheritedScale, p.scaleValue);
      // StartFork needs the node, the position and the parent direction set above, and may move
      // the position, so it must run before BuildBody.
      StartFork(c, p, *node, base, layerBase, k, layers, j, n, atEnd);
      EvaluateSweep(c, j, n);
      CopyTwistEvolve(c);
      CopyCurveEvolves(c);
      BuildBody(c);
      // After BuildBody the direction is the one at the fork's tip, so the influence on the parent
      // follows where the forks ended up.
      summed = Add(summed, c.direction);
      // The siblings form a ring, so coming back to the first child means none are left; further
      // forks then get new nodes.
      if (reused) p.nextChild = static_cast<BranchNode*>(node->Next() == p.node->firstChild ? nullptr : node->Next());
    }
  }
}
