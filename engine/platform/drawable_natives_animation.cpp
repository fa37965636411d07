// The natives of "Drawable" that start key-point animations and test
// collisions.
#include <vector>

#include "engine/core/memory.h"
#include "engine/platform/drawable_class.h"
#include "engine/platform/drawable_natives.h"
#include "engine/platform/key_point_starters.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace drawable_natives {

namespace {

NamedDrawingObject* AsDrawable(NamedObject* self) { return dynamic_cast<NamedDrawingObject*>(self); }

// The arguments every starter reads, with their defaults.
struct StarterArguments {
  const char* group;
  int steps;
  int interval;
  bool changeOri;
  XYZ center;
  XYZ axis;
};

StarterArguments ReadStarterArguments(NamedDrawingObject* object, NativeArguments* args) {
  StarterArguments read{};
  read.group = TextArg(args, "group");
  read.steps = IntArg(args, "steps", 1);
  read.interval = int(NumberArg(args, "interval").value_or(20));
  read.changeOri = BoolArg(args, "change_ori", false);
  if (const std::optional<XYZ> center = TripleArg(args, "center"))
    read.center = *center;
  else
    object->GetCenterPosition(read.center);
  read.axis = TripleArg(args, "axis").value_or(XYZ{0, 0, 1});
  return read;
}

// Every starter answers a "KPAnimation", empty when nothing was started.
unsigned long Answer(TaggedValue& result, NamedObject* animation) {
  SetTypedObject(result, animation, "KPAnimation");
  return 0;
}

// A member of three floats of a 3D object by name; none when it has none.
std::optional<XYZ> PointMember(NamedObject* object, const char* member) {
  TaggedValue value;
  if (!object->GetAttributeValue(member, value)) return std::nullopt;
  std::optional<XYZ> point;
  if (value.Kind() == kValueTuple && value.value.p) {
    const auto* floats = static_cast<const float*>(value.value.p);
    point = XYZ{floats[0], floats[1], floats[2]};
  }
  value.Clearance();
  return point;
}

// The record the collision methods fill: the requested move (or where the
// object is), the direction of a 3D group or world (else along x), no hit.
HitStruct* NewHitStruct(NamedDrawingObject* object, const std::optional<XYZ>& nextMove, bool group3D, bool world) {
  auto* hit = static_cast<HitStruct*>(MemAlloc(sizeof(HitStruct)));
  if (!hit) return nullptr;
  if (nextMove) {
    hit->new_pos = *nextMove;
  } else if (std::optional<XYZ> centre =
                 (object->ObjTag() & kTag3DObject) ? PointMember(object, "center") : std::nullopt) {
    hit->new_pos = *centre;
  } else {
    const XY at = object->PositionBeforeTransform();
    hit->new_pos = XYZ{at.x, at.y, 0};
  }
  std::optional<XYZ> direction;
  if (group3D || world) direction = PointMember(object, "orientation");
  hit->new_dir = direction.value_or(XYZ{1, 0, 0});
  hit->hit = nullptr;
  return hit;
}

void SetHitStruct(TaggedValue& result, HitStruct* hit) {
  result.Clearance();
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("HitStruct") : nullptr;
  Value v = ZeroValue();
  v.p = hit;
  result = TaggedValue(type, v);
}

unsigned short BounceArg(NativeArguments* args) { return static_cast<unsigned short>(IntArg(args, "bounce", kBounceStick)); }

}  // namespace

// ---- Animation starters ---------------------------------------------------------------------

unsigned long Rotating(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kAngle, kGroup, kSteps, kCenter, kAxis, kInterval };
  SetEmpty(result, "KPAnimation");
  NamedDrawingObject* object = AsDrawable(self);
  const std::optional<double> angle = NumberArg(args, kAngle);
  if (!object || !angle) return 0;
  const StarterArguments a = ReadStarterArguments(object, args);
  return Answer(result,
                MakeRotatingAnimation(object, a.group, true, *angle, *angle, a.axis, a.center, a.steps, a.interval));
}

unsigned long Rotating2(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kAngle1, kAngle2, kGroup, kSteps, kCenter, kAxis, kInterval };
  SetEmpty(result, "KPAnimation");
  NamedDrawingObject* object = AsDrawable(self);
  const std::optional<double> angle1 = NumberArg(args, kAngle1);
  const std::optional<double> angle2 = NumberArg(args, kAngle2);
  if (!object || !angle1 || !angle2 || *angle1 == *angle2) return 0;
  const StarterArguments a = ReadStarterArguments(object, args);
  return Answer(result,
                MakeRotatingAnimation(object, a.group, false, *angle1, *angle2, a.axis, a.center, a.steps, a.interval));
}

unsigned long Scaling(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kScale, kGroup, kSteps, kCenter, kInterval };
  SetEmpty(result, "KPAnimation");
  NamedDrawingObject* object = AsDrawable(self);
  const std::optional<XYZ> scale = TripleArg(args, kScale);
  if (!object || !scale) return 0;
  const StarterArguments a = ReadStarterArguments(object, args);
  return Answer(result, MakeScalingAnimation(object, a.group, true, *scale, *scale, a.center, a.steps, a.interval));
}

unsigned long Scaling2(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kScale1, kScale2, kGroup, kSteps, kCenter, kInterval };
  SetEmpty(result, "KPAnimation");
  NamedDrawingObject* object = AsDrawable(self);
  const std::optional<XYZ> scale1 = TripleArg(args, kScale1);
  const std::optional<XYZ> scale2 = TripleArg(args, kScale2);
  if (!object || !scale1 || !scale2) return 0;
  const StarterArguments a = ReadStarterArguments(object, args);
  return Answer(result, MakeScalingAnimation(object, a.group, false, *scale1, *scale2, a.center, a.steps, a.interval));
}

unsigned long Moving(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kPosition, kGroup, kSteps, kChangeOri, kInterval };
  SetEmpty(result, "KPAnimation");
  NamedDrawingObject* object = AsDrawable(self);
  const std::optional<XYZ> position = TripleArg(args, kPosition);
  if (!object || !position) return 0;
  const StarterArguments a = ReadStarterArguments(object, args);
  return Answer(result,
                MakeMovingAnimation(object, a.group, true, a.changeOri, *position, *position, a.steps, a.interval));
}

unsigned long Moving2(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kPosition1, kPosition2, kGroup, kSteps, kChangeOri, kInterval };
  SetEmpty(result, "KPAnimation");
  NamedDrawingObject* object = AsDrawable(self);
  const std::optional<XYZ> position1 = TripleArg(args, kPosition1);
  const std::optional<XYZ> position2 = TripleArg(args, kPosition2);
  if (!object || !position1 || !position2) return 0;
  const StarterArguments a = ReadStarterArguments(object, args);
  return Answer(result,
                MakeMovingAnimation(object, a.group, false, a.changeOri, *position1, *position2, a.steps, a.interval));
}

unsigned long MoveOnPath(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kPath, kGroup, kSteps, kChangeOri, kInterval };
  SetEmpty(result, "KPAnimation");
  NamedDrawingObject* object = AsDrawable(self);
  NamedObject* path = ObjectArg(args, kPath);
  if (!object || !path) return 0;
  const StarterArguments a = ReadStarterArguments(object, args);
  return Answer(result, MakeMovingOnPathAnimation(object, a.group, a.changeOri, path, a.steps, a.interval));
}

// ---- Collisions --------------------------------------------------------------------------------

unsigned long CollisionTest(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kNextMove, kOther, kBounce };
  NamedDrawingObject* object = AsDrawable(self);
  if (!object) return 0;
  const std::optional<XYZ> nextMove = TripleArg(args, kNextMove);
  HitStruct* hit = NewHitStruct(object, nextMove, object->IsObjectOf("Group3D"), object->IsObjectOf("World3D"));
  if (!hit) return 0;
  NamedDrawingObject* other = AsDrawable(ObjectArg(args, kOther));
  if (nextMove && other) object->CollisionTest(*nextMove, other, BounceArg(args), hit);
  SetHitStruct(result, hit);
  return 0;
}

unsigned long CollisionGroupTest(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kNextMove, kGroup, kBounce };
  NamedDrawingObject* object = AsDrawable(self);
  if (!object) return 0;
  const std::optional<XYZ> nextMove = TripleArg(args, kNextMove);
  const bool is3D = object->ObjTag() & kTag3DObject;
  HitStruct* hit =
      NewHitStruct(object, nextMove, is3D && object->IsObjectOf("Group3D"), object->ObjTag2() == kKindWorldView);
  if (!hit) return 0;
  const char* group = TextArg(args, kGroup);
  // The group is looked up, never made; its drawable members are tested in
  // ring order up to the first hit.
  if (nextMove && group && g_platformContext) {
    const unsigned short bounce = BounceArg(args);
    for (NamedDrawingObject* member : g_platformContext->ObjectGroupMembers(group)) {
      object->CollisionTest(*nextMove, member, bounce, hit);
      if (hit->hit) break;
    }
  }
  SetHitStruct(result, hit);
  return 0;
}

}  // namespace drawable_natives
