/*
 * Turns a key-point plan into a running animation. StartAnimation builds the tree from the top
 * down, animation, section, then one rotation, scale or motion, and copies the values of the plan
 * into blocks of their own. It then ties the actor to the animation, initialises the three from
 * the inside out and starts them on timers. A motion that ends up without a path makes the whole
 * start fail with null.
 */
#include "engine/animation/keyframe/key_point_maker.h"

#include <cstring>
#include <span>
#include <vector>

#include "engine/animation/keyframe/kp_animation.h"
#include "engine/animation/keyframe/kp_drawable_kinds.h"
#include "engine/animation/keyframe/kp_section.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_blocks.h"

namespace {

// A stream block of `count` elements of the kernel type, from `bytes`.
void* StreamOf(int kernelElement, uint32_t count, const void* bytes, size_t size) {
  // `size` is in bytes and has to match `count` elements. With a size of 0 the block is returned
  // with nothing copied.
  void* block = NewStreamBlock(KernelType(kernelElement), false, count);
  if (block && size) std::memcpy(static_cast<char*>(block) + kStreamHeaderSize, bytes, size);
  return block;
}

// Gives 0 for a class that is not registered; StartAnimation builds nothing when the animation or
// section class gives 0.
unsigned long ClassIdOf(const char* name) {
  ObjType* type = RegisteredType(name);
  return type ? type->ClassID() : 0;
}

Interpolator* MakeRotation(const KeyPointPlan& plan, KPSection* section, const char* name) {
  auto* made = new KPRotate(ClassIdOf("KPRotate"), name, section);
  // The axis is written twice so that it has a key for each of the two angles; both keys are
  // equal.
  const XYZ axes[2] = {plan.axis, plan.axis};
  made->axis = StreamOf(kKernelXYZScale, 2, axes, sizeof axes);
  made->rotate = StreamOf(kKernelAngle, 2, plan.angles, sizeof plan.angles);
  made->center = plan.center;
  return made;
}

Interpolator* MakeScale(const KeyPointPlan& plan, KPSection* section, const char* name) {
  auto* made = new KPScale(ClassIdOf("KPScale"), name, section);
  made->scale = StreamOf(kKernelFloat, uint32_t(plan.scales.size()), plan.scales.data(),
                         plan.scales.size() * sizeof(float));
  made->center = plan.center;
  return made;
}

// The straight line of the plan, or a copy of its path; null for a path
// without points.
Outline* MakePath(const KeyPointPlan& plan, NamedObject* holder) {
  if (plan.pathSource) {
    auto* source = dynamic_cast<Outline*>(plan.pathSource);
    return source ? source->ToLine(holder) : nullptr;
  }
  ObjType* lineClass = RegisteredType(plan.outline3D ? "Line3D" : "Line");
  auto* line = lineClass ? dynamic_cast<OutlineCurve*>(lineClass->NewObject(nullptr, holder)) : nullptr;
  if (!line) return nullptr;
  const size_t d = plan.outline3D ? 3 : 2;
  std::vector<XYZ> points;
  // Floats left over after the last whole point are ignored: 7 floats make two points in 3D, and
  // three in 2D, where z is 0.
  for (size_t i = 0; i + d <= plan.linePoints.size(); i += d)
    points.push_back(XYZ{plan.linePoints[i], plan.linePoints[i + 1], d == 3 ? plan.linePoints[i + 2] : 0.0f});
  line->SetControlPoints(points);
  line->Initialize();
  return line;
}

Interpolator* MakeMotion(const KeyPointPlan& plan, KPSection* section, const char* name) {
  auto* made = new KPMotion(ClassIdOf("KPMotion"), name, section);
  Outline* path = MakePath(plan, made);
  // Returned without a path on purpose: StartAnimation recognises the failure by the null `path`.
  if (!path || path->PointNumber() < 1) return made;
  path->flags |= kOutlineOwnedByAnimation;
  // Added to the style that StartAnimation has already copied from the plan; copying the plan's
  // style later would wipe this bit.
  if (path->Is3D()) section->style |= kSectionMotion3D;
  made->path = path;
  path->AddRefObject(made);
  return made;
}

}  // namespace

bool KPAnimationMaker::IsRunning(NamedObject* animation) {
  auto* kpa = dynamic_cast<KPAnimation*>(animation);
  // Waiting counts as running too, as only the idle status is excluded. A null or foreign object
  // gives false.
  return kpa && kpa->Status() != kAnimationIdle;
}

NamedObject* KPAnimationMaker::StartAnimation(NamedDrawingObject* actor, const KeyPointPlan& plan) {
  const unsigned long animationClass = ClassIdOf("KPAnimation");
  const unsigned long sectionClass = ClassIdOf("KPSection");
  if (!actor || !animationClass || !sectionClass) return nullptr;
  auto* animation = new KPAnimation(animationClass, plan.name, actor);
  auto* section = new KPSection(sectionClass, nullptr, animation);
  section->steps = plan.steps;
  section->interval = plan.interval;
  section->style = plan.sectionStyle;
  const char* name = plan.group.empty() ? nullptr : plan.group.c_str();
  Interpolator* made = nullptr;
  switch (plan.kind) {
    case KeyPointInterpolator::kRotate:
      made = MakeRotation(plan, section, name);
      break;
    case KeyPointInterpolator::kScale:
      made = MakeScale(plan, section, name);
      break;
    case KeyPointInterpolator::kMotion:
      made = MakeMotion(plan, section, name);
      break;
  }
  auto* motion = dynamic_cast<KPMotion*>(made);
  // Rotations and scales give a null cast and pass. The test comes before the actor refers to the
  // animation, so only the new tree has to be undone.
  if (motion && !motion->path) {
    animation->RemoveForDelete();
    TreeNode::Free(animation);
    return nullptr;
  }
  // Set before Initialize, which would otherwise take the parent as actor and add a reference of
  // its own.
  animation->actor = actor;
  actor->AddRefObject(animation);
  made->interpolatorFlags |= uint32_t(plan.interpolatorFlags);
  made->Initialize();
  section->Initialize();
  animation->Initialize();
  // Takes the first step before it returns; later steps come from timers.
  animation->StartAnimation(true);
  return animation;
}

void InstallKeyPointAnimationMaker() {
  // Static, so the installed pointer stays valid after this function returns.
  static KPAnimationMaker maker;
  SetKeyPointAnimationMaker(&maker);
}
