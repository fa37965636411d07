/*
 * Starts rotate, scale and move animations on a drawable and returns the new child, or null. Each
 * starter fills a plan from NewPlan with its kind, style bits and values and passes it to Start,
 * which clears the place among the object's children and then calls the installed maker. The maker
 * is one pointer shared by all starters, so it must be set before any of them can work. Both
 * motion starters use the name "$moving", so a running animation of one blocks the other.
 */
#include "engine/platform/key_point_starters.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/named_drawing_object.h"

namespace {

// Not owned: whoever installs the maker keeps it alive, or installs null before it goes.
KeyPointAnimationMaker* g_maker = nullptr;

// The child of that name, or null.
NamedObject* ChildNamed(NamedObject* object, const char* name) {
  for (TreeNode* node : ChildrenOf(object)) {
    NamedObject* child = NamedObjectOf(node);
    if (child && !child->IsAnonymous() && std::strcmp(child->Name(), name) == 0) return child;
  }
  return nullptr;
}

// A stopped animation of the name makes way for the new one; false while
// one runs (or without a maker), and then nothing changes.
bool ClearAnimationPlace(NamedDrawingObject* object, const char* name) {
  // Tested first because IsRunning needs the maker; without one a stopped animation also stays in
  // place.
  if (!g_maker) return false;
  NamedObject* old = ChildNamed(object, name);
  if (!old) return true;
  if (g_maker->IsRunning(old)) return false;
  old->RemoveForDelete();
  TreeNode::Free(old);
  return true;
}

// The plan keeps the name pointer itself, so the callers pass string literals.
KeyPointPlan NewPlan(const char* name, const char* group, int steps, int interval) {
  KeyPointPlan plan;
  plan.name = name;
  if (group) {
    plan.group = group;
    plan.interpolatorFlags |= kInterpolatorGroupFlag;
  }
  // The clamp keeps the relative starters from dividing by zero, so they must divide by plan.steps
  // and not by their own argument.
  plan.steps = std::max(steps, 1);
  plan.interval = interval;
  return plan;
}

NamedObject* Start(NamedDrawingObject* object, const KeyPointPlan& plan) {
  return ClearAnimationPlace(object, plan.name) ? g_maker->StartAnimation(object, plan) : nullptr;
}

bool Is3D(NamedDrawingObject* object) { return object->ObjTag() & kTag3DObject; }

XYZ PerStep(const XYZ& v, int steps) { return XYZ{v.x / steps, v.y / steps, v.z / steps}; }

// Two calls give four floats for a 2D object and six for a 3D one.
void AppendPoint(std::vector<float>& out, const XYZ& p, bool threeD) {
  out.push_back(p.x);
  out.push_back(p.y);
  if (threeD) out.push_back(p.z);
}

}  // namespace

void SetKeyPointAnimationMaker(KeyPointAnimationMaker* maker) { g_maker = maker; }
KeyPointAnimationMaker* GetKeyPointAnimationMaker() { return g_maker; }

NamedObject* MakeRotatingAnimation(NamedDrawingObject* object, const char* group, bool relative, double angle1,
                                   double angle2, const XYZ& axis, const XYZ& center, int steps, int interval) {
  KeyPointPlan plan = NewPlan("$rotating", group, steps, interval);
  plan.kind = KeyPointInterpolator::kRotate;
  plan.axis = axis;
  plan.center = center;
  if (relative) {
    plan.sectionStyle |= kSectionRotateRelative;
    // Relative values are the change for one step: 90 degrees in 30 steps stores 3 in both angles.
    // angle2 is not used.
    plan.angles[0] = plan.angles[1] = angle1 / plan.steps;
  } else {
    plan.angles[0] = angle1;
    plan.angles[1] = angle2;
  }
  return Start(object, plan);
}

NamedObject* MakeScalingAnimation(NamedDrawingObject* object, const char* group, bool relative, const XYZ& scale1,
                                  const XYZ& scale2, const XYZ& center, int steps, int interval) {
  KeyPointPlan plan = NewPlan("$scaling", group, steps, interval);
  plan.kind = KeyPointInterpolator::kScale;
  plan.center = center;
  const bool threeD = Is3D(object);
  if (threeD) plan.sectionStyle |= kSectionScale3D;
  if (relative) {
    plan.sectionStyle |= kSectionScaleRelative;
    // Only scale1 counts here; the same step goes in twice, so the value stays constant over the
    // section.
    const XYZ step = PerStep(scale1, plan.steps);
    AppendPoint(plan.scales, step, threeD);
    AppendPoint(plan.scales, step, threeD);
  } else {
    AppendPoint(plan.scales, scale1, threeD);
    AppendPoint(plan.scales, scale2, threeD);
  }
  return Start(object, plan);
}

NamedObject* MakeMovingAnimation(NamedDrawingObject* object, const char* group, bool relative, bool changeOri,
                                 const XYZ& position1, const XYZ& position2, int steps, int interval) {
  KeyPointPlan plan = NewPlan("$moving", group, steps, interval);
  plan.kind = KeyPointInterpolator::kMotion;
  if (changeOri) plan.sectionStyle |= kSectionOrientationChange;
  const bool threeD = Is3D(object);
  if (threeD) {
    plan.outline3D = true;
    plan.sectionStyle |= kSectionMotion3D;
  }
  if (relative) {
    plan.sectionStyle |= kSectionPositionRelative;
    const XYZ step = PerStep(position1, plan.steps);
    AppendPoint(plan.linePoints, step, threeD);
    AppendPoint(plan.linePoints, step, threeD);
  } else {
    AppendPoint(plan.linePoints, position1, threeD);
    AppendPoint(plan.linePoints, position2, threeD);
  }
  return Start(object, plan);
}

NamedObject* MakeMovingOnPathAnimation(NamedDrawingObject* object, const char* group, bool changeOri, NamedObject* path,
                                       int steps, int interval) {
  // Returns before Start, so a stopped "$moving" animation is kept when there is no path.
  if (!path) return nullptr;
  KeyPointPlan plan = NewPlan("$moving", group, steps, interval);
  plan.kind = KeyPointInterpolator::kMotion;
  if (changeOri) plan.sectionStyle |= kSectionOrientationChange;
  plan.pathSource = path;
  return Start(object, plan);
}
