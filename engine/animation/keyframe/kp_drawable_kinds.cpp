/*
 * Computes scale, rotation and path position for a drawable at a section's current step. Scale and
 * rotation choose and blend keys through PickKey on every call, while motion samples its path once
 * into positions_ and directions_ and then indexes them by the section's counter. Those samples
 * are dropped when the path or velocity changes and are rebuilt by the next PointAt. A rotation
 * also registers itself with its parent section, which later asks it for the angle. Where no place
 * or scale can be given, the result is 100000 in each coordinate, which callers must tell apart
 * from real values.
 */
#include "engine/animation/keyframe/kp_drawable_kinds.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/animation/keyframe/kp_section.h"
#include "engine/core/memory.h"
#include "engine/geometry/path_measure.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"

namespace {

constexpr float kUnsetPlace = 100000.0f;
constexpr uint32_t kSectionScale3DBit = 0x1000;

XYZ Unset() { return XYZ{kUnsetPlace, kUnsetPlace, kUnsetPlace}; }

float Blend(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// ---- KPScale ------------------------------------------------------------------------------------

KPScale::KPScale(unsigned long classID, const char* name, NamedObject* parent) : Interpolator(classID, name, parent) {}

int KPScale::Dimension() {
  KPSection* section = ParentSection();
  return section && (section->style & kSectionScale3DBit) ? 3 : 2;
}

void KPScale::Clearance() {
  MemFree(scale);
  scale = nullptr;
  Interpolator::Clearance();
}

XYZ KPScale::PointAt(KPSectionInterface* sectionView, XYZ&) {
  auto* section = dynamic_cast<KPSection*>(sectionView);
  const int d = section && (section->style & kSectionScale3DBit) ? 3 : 2;
  const std::span<const float> floats = StreamElements<float>(scale);
  // A key is d consecutive floats, and an incomplete last key is ignored: 7 floats make 3 keys in
  // 2D. The same 6 floats are 3 keys in 2D but 2 keys in 3D, so the style bit changes how the
  // block is read.
  const int keys = int(floats.size()) / d;
  KeyPick pick;
  if (keys < 1 || !PickKey(section, keys, pick)) return Unset();
  // In 2D the third factor stays 1, which leaves depth unscaled.
  float c[3] = {0, 0, 1};
  for (int i = 0; i < d; ++i) {
    const float from = floats[size_t(pick.from * d + i)];
    c[i] = pick.to < 0 ? from : Blend(from, floats[size_t(pick.to * d + i)], pick.fraction);
  }
  return XYZ{c[0], c[1], c[2]};
}

// ---- KPRotate -----------------------------------------------------------------------------------

KPRotate::KPRotate(unsigned long classID, const char* name, NamedObject* parent)
    : Interpolator(classID, name, parent) {
  // SetRotation replaces any earlier rotation, so the last one constructed under a section is the
  // one it uses.
  if (KPSection* section = ParentSection()) section->SetRotation(this);
}

void KPRotate::Clearance() {
  MemFree(axis);
  MemFree(rotate);
  axis = rotate = nullptr;
  Interpolator::Clearance();
}

double KPRotate::AngleAt(KPSectionInterface* sectionView) {
  auto* section = dynamic_cast<KPSection*>(sectionView);
  const std::span<const double> angles = StreamElements<double>(rotate);
  KeyPick pick;
  if (angles.empty() || !PickKey(section, int(angles.size()), pick)) return 0;
  const double from = angles[size_t(pick.from)];
  // The blend is plainly linear and does not look for the shorter way round: halfway from 350 to
  // 10 is 180.
  return pick.to < 0 ? from : from + (angles[size_t(pick.to)] - from) * double(pick.fraction);
}

XYZ KPRotate::PointAt(KPSectionInterface* sectionView, XYZ&) {
  auto* section = dynamic_cast<KPSection*>(sectionView);
  const std::span<const double> angles = StreamElements<double>(rotate);
  const StreamView axisView = axis ? ViewStream(KernelType(kKernelXYZScaleStream), axis) : StreamView{};
  // Elements of another size than XYZ count as no axes, since axisKey copies whole XYZ values. The
  // cap keeps a large unsigned count from turning negative as an int.
  const int axes = ElementSize(axisView.element) == sizeof(XYZ) ? int(std::min<uint32_t>(axisView.count, INT32_MAX)) : 0;
  auto axisKey = [&](int i) {
    XYZ key{0, 0, 1};
    if (i >= 0 && i < axes) std::memcpy(&key, axisView.data + size_t(i) * sizeof(XYZ), sizeof(XYZ));
    return key;
  };
  auto blend = [&](const KeyPick& pick) {
    const XYZ from = axisKey(pick.from);
    if (pick.to < 0) return from;
    const XYZ to = axisKey(pick.to);
    // Components are blended one by one and not normalised: halfway between (1, 0, 0) and (0, 1,
    // 0) is (0.5, 0.5, 0).
    return XYZ{Blend(from.x, to.x, pick.fraction), Blend(from.y, to.y, pick.fraction), Blend(from.z, to.z, pick.fraction)};
  };
  KeyPick pick;
  if (angles.empty() || !PickKey(section, int(angles.size()), pick))
    return mode == kKeyframeMode ? XYZ{0, 0, 0} : Unset();
  // In keyframe mode the angle's pick also indexes the axes, and axisKey fills in (0, 0, 1) for an
  // index past the last axis.
  if (mode == kKeyframeMode) return blend(pick);
  if (axes == 0) return XYZ{0, 0, 1};
  // When the counts differ, the axes get a pick of their own. With 5 angles and 2 axes, an angle
  // index such as 3 would have no axis to go with it.
  if (axes != int(angles.size()) && !PickKey(section, axes, pick)) return XYZ{0, 0, 1};
  return blend(pick);
}

// ---- KPMotion -----------------------------------------------------------------------------------

KPMotion::KPMotion(unsigned long classID, const char* name, NamedObject* parent)
    : Interpolator(classID, name, parent) {}

int KPMotion::Dimension() { return path ? path->Dimension() : 2; }

void KPMotion::Initialize() {
  // A path set beforehand wins; otherwise the first curve among the children is adopted and
  // referenced like an assigned one.
  if (!path)
    for (TreeNode* node : ChildrenOf(this))
      if (auto* curve = dynamic_cast<OutlineCurve*>(NamedObjectOf(node))) {
        path = curve;
        path->AddRefObject(this);
        break;
      }
  Interpolator::Initialize();
}

void KPMotion::WhenAttributeChanged(void* field) {
  // Emptying the samples is enough, because PointAt sees that their size differs from the step
  // count and prepares the path again.
  if (field == &path || field == &velocity) DropSamples();
  Interpolator::WhenAttributeChanged(field);
}

void* KPMotion::RefObjectDeleted(NamedObject* deleted) {
  // The null test matters: without it a null argument would match an unset path.
  if (deleted && deleted == path) {
    path = nullptr;
    DropSamples();
    return &path;
  }
  return Interpolator::RefObjectDeleted(deleted);
}

void KPMotion::DropSamples() {
  positions_.clear();
  directions_.clear();
}

void KPMotion::SampleByDistribution(int count, std::vector<float>& lengths) {
  const float total = path->CurveLength();
  const FloatStream* speeds = velocity.GetVelocityPoints(count);
  const int c = ElementCount(speeds);
  float previous = 0;
  for (int j = 0; j < count; ++j) {
    if (c > 0)
      lengths[size_t(j)] = j < c ? std::min(total, std::max(previous, total * (*speeds)[j])) : previous;
    else
      lengths[size_t(j)] = float(j) * total / float(count);
    // Without velocity points the spacing is even and stops short of the end: 4 steps over 100
    // give 0, 25, 50, 75.
    previous = lengths[size_t(j)];
  }
}

void KPMotion::SampleByKeyframes(int count, std::vector<float>& lengths) {
  const std::span<const int32_t> frames = StreamElements<int32_t>(keyframes);
  std::vector<float> segments(std::max<size_t>(frames.size(), 2));
  path->CurveLength(segments);
  float before = 0;
  for (size_t m = 0; m + 1 < frames.size(); ++m) {
    const int32_t span = frames[m + 1] - frames[m];
    const float rate = span > 0 ? segments[m] / float(span) : 0;
    // Step k stands for frame k + 1. Keyframes 1 and 5 over a segment of 100 give rate 25, so step
    // 1 lies at 25 and step 4 at 100. Each segment writes through to the last step, and the next
    // one overwrites from its own first keyframe.
    for (int k = std::max(frames[m], 0); k < count; ++k) lengths[size_t(k)] = before + rate * float(k - frames[m] + 1);
    before += segments[m];
  }
}

void KPMotion::PreparePath(int count) {
  if (count <= 0 || count > kMaxSectionSteps) {
    DropSamples();
    return;
  }
  if (int(positions_.size()) == count || !path) return;
  // The switch is stored in the interpolator, not just used here. It also ensures that
  // frames.back() below has an element.
  if (mode == kKeyframeMode && StreamElements<int32_t>(keyframes).empty()) mode = kDistributionMode;
  positions_.assign(size_t(count), XYZ{0, 0, 0});
  directions_.assign(size_t(count), XYZ{0, 0, 0});
  std::vector<float> lengths(size_t(count), 0.0f);
  const bool spread = mode != kKeyframeMode;
  if (spread)
    SampleByDistribution(count, lengths);
  else
    SampleByKeyframes(count, lengths);
  if (path->CalculatePointsAtLength(count, 0, lengths.data(), positions_.data(), directions_.data(), true) == -1) {
    // After a failed calculation the samples remain at full size but zero, so PointAt returns the
    // origin and not the unset place.
    std::fill(positions_.begin(), positions_.end(), XYZ{0, 0, 0});
    std::fill(directions_.begin(), directions_.end(), XYZ{0, 0, 0});
    return;
  }
  pathGeneration_ = path->ShapeGeneration();
  if (spread) {
    SpreadRepeatedPoints(directions_, path->style & kOutlineClosePath);
    return;
  }
  const std::span<const int32_t> frames = StreamElements<int32_t>(keyframes);
  // Lengths keep growing past the last keyframe, so later steps repeat the sample before them.
  // With a last keyframe of 5, steps 5 and up copy step 4. Starting at 1 or more keeps k - 1 a
  // valid index.
  for (int k = std::max(frames.back(), 1); k < count; ++k) {
    positions_[size_t(k)] = positions_[size_t(k - 1)];
    directions_[size_t(k)] = directions_[size_t(k - 1)];
  }
}

XYZ KPMotion::PointAt(KPSectionInterface* sectionView, XYZ& orientation) {
  auto* section = dynamic_cast<KPSection*>(sectionView);
  // A changed path or a new step count samples the path again.
  if (path && path->ShapeGeneration() != pathGeneration_) DropSamples();
  // This follows the generation check on purpose: dropped samples have size 0, which differs from
  // the step count and triggers the new sampling.
  if (section && int(positions_.size()) != section->steps) PreparePath(section->steps);
  if (positions_.empty() || !section) return Unset();
  // The clamp keeps the index inside the samples if the counter lies outside the pass.
  const size_t index = size_t(std::clamp(section->counter, 0, int(positions_.size()) - 1));
  orientation = directions_[index];
  return positions_[index];
}

