// The script classes "Joint3D" (on "Object") and "Motion3D" (on
// "AnimateObject").
#include "engine/3d/objects/motion/joint_3d.h"
#include "engine/3d/objects/motion/motion_3d.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_arguments.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"

namespace {

namespace natives = drawable_natives;

// The shared signature names self, args and result for the bodies below. None of them writes
// result, and each returns 0 even when it did nothing.
#define MOTION_NATIVE(name)                                                                                    \
  unsigned long name(NamedObject* self, [[maybe_unused]] NativeArguments* args, [[maybe_unused]] TaggedValue& result, \
                     ObjEnvironment*)

// "forward", "update": absent counts as true.
bool FlagArg(NativeArguments* args, size_t position) {
  // Only the low byte of a given value is tested: 1 reads as true, 0 as false, and so does 0x100.
  // A null args is treated like a missing argument.
  const TaggedValue* given = args ? args->At(position) : nullptr;
  return !given || (given->value.u & 0xFF);
}

// A self that is no Motion3D makes the call do nothing; the other natives here keep the same rule.
MOTION_NATIVE(MoveNative) {
  enum Parameter : size_t { kForward };
  if (Motion3D* motion = AsMotion3D(self)) motion->Move(FlagArg(args, kForward));
  return 0;
}

MOTION_NATIVE(RotateOnSiteNative) {
  // The enumerators index args, so their order must match the parameter list given for this method
  // in RegisterMotion3DClass.
  enum Parameter : size_t { kAngle, kAxis, kCenter, kUpdate };
  Motion3D* motion = AsMotion3D(self);
  // The angle is the one required argument: without it nothing turns, while axis, center and
  // update fall back to defaults.
  const std::optional<double> angle = natives::NumberArg(args, kAngle);
  if (!motion || !angle) return 0;
  // A missing center travels as kUnsetValue in all three coordinates, because (0, 0, 0) would be a
  // real point.
  const XYZ unset{kUnsetValue, kUnsetValue, kUnsetValue};
  motion->RotateOnSite(*angle, natives::TripleArg(args, kAxis).value_or(XYZ{0, 1, 0}),
                       natives::TripleArg(args, kCenter).value_or(unset), FlagArg(args, kUpdate));
  return 0;
}

MOTION_NATIVE(SetDirectionNative) {
  enum Parameter : size_t { kDirection };
  Motion3D* motion = AsMotion3D(self);
  // The direction is replaced as a whole or left as it was; it is stored as given, without
  // normalizing.
  if (const std::optional<XYZ> direction = natives::TripleArg(args, kDirection); motion && direction)
    motion->direction = *direction;
  return 0;
}

MOTION_NATIVE(SetSpeedNative) {
  enum Parameter : size_t { kSpeed };
  Motion3D* motion = AsMotion3D(self);
  if (const std::optional<double> speed = natives::NumberArg(args, kSpeed); motion && speed)
    motion->speed = float(*speed);
  return 0;
}

// Must run before RegisterMotion3DClass, whose "skeleton" field looks up "Joint3D" by name.
void RegisterJoint3DClass() {
  auto* cls = new MakingClass<Joint3D>("Joint3D", KernelType(kKernelObject));
  SampleFields<Joint3D> f(cls);
  f.Add("offset", KernelType(kKernelXYZScale), &Joint3D::offset, XYZDefault(0, 0, 0));
  f.Add("pos_motion", KernelType(kKernelXYZScaleStream), &Joint3D::pos_motion);
  f.Add("ori_motion", KernelType(kKernelXYZScaleStream), &Joint3D::ori_motion);
  f.Add("skin", KernelType(kKernelIntegers), &Joint3D::skin);
  f.Add("obj", RegisteredTypeOrObject("Geometry"), &Joint3D::obj);
}

void RegisterMotion3DClass(ObjType* animator) {
  auto* cls = new MakingClass<Motion3D>("Motion3D", animator);
  // The lookup by name relies on the construction just above, so this line cannot move before it.
  RedeclareAsMade(RegisteredType("Motion3D"), {"frames"});
  SampleFields<Motion3D> f(cls);
  f.Add("motion_file", KernelType(kKernelFileName), &Motion3D::motion_file);
  f.Add("skeleton", RegisteredTypeOrObject("Joint3D"), &Motion3D::skeleton);
  f.Add("consecutive", KernelType(kKernelBool), &Motion3D::consecutive);
  f.Add("direction", KernelType(kKernelXYZScale), &Motion3D::direction,
        XYZDefault(kUnsetValue, kUnsetValue, kUnsetValue));
  f.Add("speed", KernelType(kKernelFloat), &Motion3D::speed);
  // The order of parameters in each entry is the order in which the natives index args. Adding or
  // moving one means changing the matching enum too.
  AddNativeMethods(cls,
                   {
                       {"Move", nullptr, MoveNative, {{"forward", "Bool"}}},
                       {"RotateOnSite", nullptr, RotateOnSiteNative,
                        {{"angle", "Angle"}, {"axis", "XYZScale"}, {"center", "XYZScale"}, {"update", "Bool"}}},
                       {"SetDirection", nullptr, SetDirectionNative, {{"direction", "XYZScale"}}},
                       {"SetSpeed", nullptr, SetSpeedNative, {{"speed", "Float"}}},
                   },
                   1, RegisteredTypeOrObject);
}

}  // namespace

void InitializeMotion3DClasses() {
  ObjType* animator = RegisteredType("AnimateObject");
  // Without the base type there is nothing to derive from. A registered "Joint3D" marks the work
  // as done, so a second call changes nothing.
  if (!animator || RegisteredType("Joint3D")) return;
  RegisterJoint3DClass();
  RegisterMotion3DClass(animator);
}
