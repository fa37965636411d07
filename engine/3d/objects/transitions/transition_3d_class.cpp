/*
 * Registers two script classes on top of existing base types. The world's class is made first,
 * because the "world" field of the transition's class is typed by the class object that the first
 * registration returns.
 */
#include "engine/3d/objects/transitions/transition_3d.h"
#include "engine/3d/objects/transitions/transition_3d_classes.h"
#include "engine/3d/objects/transitions/transition_world.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

ObjClass* RegisterTransitionWorld(ObjType* perspective) {
  auto* cls = new MakingClass<TransitionWorld>("TransitionWorld", perspective);
  SampleFields<TransitionWorld> fields(cls);
  ObjType* shape = RegisteredTypeOrAny("Shape3D");
  fields.Add("shape_in", shape, &TransitionWorld::shapeIn);
  fields.Add("shape_out", shape, &TransitionWorld::shapeOut);
  return cls;
}

void RegisterTransition3D(ObjType* transition, ObjClass* world) {
  auto* cls = new MakingClass<Transition3D>("Transition3D", transition);
  SampleFields<Transition3D> fields(cls);
  fields.Add("world", world, &Transition3D::world);
}

}  // namespace

void InitializeTransition3DClasses() {
  // The transition's class is the later of the two to be registered, so finding it means both are
  // there and a repeated call adds nothing.
  if (!g_scriptContext || RegisteredType("Transition3D")) return;
  ObjType* perspective = RegisteredType("Perspective");
  ObjType* transition = RegisteredType("Transition");
  if (!perspective || !transition) return;
  RegisterTransition3D(transition, RegisterTransitionWorld(perspective));
}
