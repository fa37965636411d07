/*
 * Makes the motion class known to the script system: it registers the type, declares its step
 * event and ties script attribute names to members of Animation, with a default where one is
 * given. One entry call does it all, after registering the frame and cel animator classes and the
 * style set. The order matters, because the "style" field looks its set up by name and the set has
 * to exist by then.
 */
#include "engine/animation/motion/motion_classes.h"

#include <cstring>
#include <utility>

#include "engine/animation/animators/animate_cel.h"
#include "engine/animation/animators/animate_frame.h"
#include "engine/animation/motion/animation.h"
#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value.h"

namespace {

// The value carries only a pointer, so the three floats get a heap block of their own. If the
// allocation fails, the result stays the zero value with a null pointer.
Value TripleDefault(float x, float y, float z) {
  Value v = ZeroValue();
  v.p = MemAlloc(3 * sizeof(float));
  if (v.p) {
    const float triple[3] = {x, y, z};
    std::memcpy(v.p, triple, sizeof triple);
  }
  return v;
}

// The numbers are bit positions, not masks: EvolveCallback at 3 is 1 << 3 = 0x8, which is
// kMotionEvolveCallback. The table and the enum in animation.h have to change together.
void RegisterAnimationStyle() {
  auto* style = new TypeSet("AnimationStyle");
  const std::pair<const char*, unsigned short> bits[] = {{"SimpleTranslate", 0}, {"KeepUp", 1},
                                                         {"EvolveCallback", 3},  {"DisableLoop", 4},
                                                         {"AutoStart", 5},       {"Collision2D", 6}};
  for (const auto& [name, bit] : bits) style->AddName(name, bit);
}

}  // namespace

void InitializeAnimationClasses() {
  // A repeated call finds the type and leaves before anything is registered twice.
  if (!g_scriptContext || RegisteredType("Animation")) return;
  RegisterAnimateFrameClass();
  InitializeCelClasses();
  RegisterAnimationStyle();
  auto* cls = new MakingClass<Animation>("Animation", KernelType(kKernelObject));
  DeclareEvents(cls, {
      {"OnEvolveStep", {{"age", "Int"}}},
  });
  SampleFields<Animation> fields(cls);
  ObjType* drawable = KernelType(kKernelDrawable);
  ObjType* point = KernelType(kKernelXYZScale);
  fields.Add("actor", drawable, &Animation::actor);
  fields.Add("interval", KernelType(kKernelTime), &Animation::interval, IntValue(50));
  fields.Add("start_time", KernelType(kKernelTime), &Animation::startTime, IntValue(0));
  fields.Add("bounce", RegisteredTypeOrAny("BounceStyle"), &Animation::bounce);
  fields.Add("style", RegisteredTypeOrAny("AnimationStyle"), &Animation::style);
  fields.Add("resistance", KernelType(kKernelFloat), &Animation::resistance, FloatValue(0));
  fields.Add("path", RegisteredTypeOrAny("Outline"), &Animation::path);
  fields.Add("target_obj", drawable, &Animation::targetObj);
  fields.Add("life", KernelType(kKernelTime), &Animation::life, IntValue(0));
  // The defaults given in this table repeat the member initialisers in animation.h, here 0.5, so a
  // change to one needs the same change in the other.
  fields.Add("initial_speed", KernelType(kKernelFloat), &Animation::initialSpeed, FloatValue(0.5f));
  fields.Add("direction", point, &Animation::direction, TripleDefault(1, 0, 0));
  fields.AddAsMade("attraction", KernelType(kKernelFloat), &Animation::attraction);
  fields.Add("attraction_dir", point, &Animation::attractionDir, TripleDefault(0, -1, 0));
  fields.Add("target", point, &Animation::target, TripleDefault(100000.0f, 100000.0f, 100000.0f));
  fields.Add("axis", point, &Animation::axis, TripleDefault(0, 1, 0));
  fields.Add("delta_angle", KernelType(kKernelAngle), &Animation::deltaAngle);
  fields.Add("collision", KernelType(kKernelString), &Animation::collision);
  fields.Add("shield", KernelType(kKernelString), &Animation::shield);
}
