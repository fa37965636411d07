// The script class "Object3D" (on "Drawable") with its set "DrawStyle3D".
#include <cstring>
#include <optional>

#include "engine/3d/scene/geometry_3d.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/object_3d.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/core/memory.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"

namespace {

namespace natives = drawable_natives;

// Expands to the head of a native method with the signature that the table in AddObject3DMethods
// takes. `args` and `result` are marked maybe_unused because a getter reads no arguments and a
// mover writes no result.
#define NODE_NATIVE(name)                                                                                      \
  unsigned long name(NamedObject* self, [[maybe_unused]] NativeArguments* args, [[maybe_unused]] TaggedValue& result, \
                     ObjEnvironment*)

// Gives null for a null `self` as well as for an object of another class, so each native tests the
// node before it touches a field.
Object3D* AsNode(NamedObject* self) { return dynamic_cast<Object3D*>(self); }

// After a change of the placement: redraw now or mark for the next update.
void Moved(Object3D* node, NativeArguments* args) {
  // Has to come before the redraw, which may happen right here and must see the new placement.
  node->PlacementChanged();
  natives::RedrawOrMark(node, natives::UpdateArg(args));
}

NODE_NATIVE(GetBoundBox) {
  Object3D* node = AsNode(self);
  if (!node) return 0;
  XYZWHD box;
  node->BoundBox(box, 0);
  // Hands over six consecutive floats starting at `box.x`, so XYZWHD must keep its members
  // adjacent and in this order.
  natives::SetFloats(result, kKernelXYZWHD, &box.x, 6);
  return 0;
}

NODE_NATIVE(GetCenterPoint) {
  Object3D* node = AsNode(self);
  if (!node) return 0;
  XYZWHD box;
  node->BoundBox(box, 0);
  // Half the extent is added to the box's corner: x = 2 with w = 4 gives 4. This is the middle of
  // the bounds, which can differ from the node's `center` field.
  const float middle[3] = {box.x + box.w / 2, box.y + box.h / 2, box.z + box.d / 2};
  natives::SetFloats(result, kKernelXYZScale, middle, 3);
  return 0;
}

NODE_NATIVE(SetOrientation) {
  enum Parameter : size_t { kOrientation, kUpdate };
  Object3D* node = AsNode(self);
  const std::optional<XYZ> direction = natives::TripleArg(args, kOrientation);
  if (!node || !direction) return 0;
  node->SetOrientation(*direction);
  natives::RedrawOrMark(node, natives::UpdateArg(args, kUpdate));
  return 0;
}

NODE_NATIVE(Rotate3D) {
  // The enumerators are positions in the argument list, so they must keep the order of the
  // parameters declared for the method in AddObject3DMethods.
  enum Parameter : size_t { kAngle, kAxis, kUpdate };
  Object3D* node = AsNode(self);
  const std::optional<double> turn = natives::NumberArg(args, kAngle);
  if (!node || !turn) return 0;
  // The axis may be left out; the node then turns about the axis it already has.
  if (const std::optional<XYZ> about = natives::TripleArg(args, kAxis)) node->axis = *about;
  // The angle is replaced, not added to: a node at 30 that gets 45 ends at 45, not at 75.
  node->angle = *turn;
  Moved(node, args);
  return 0;
}

NODE_NATIVE(Scale3D) {
  enum Parameter : size_t { kScale, kUpdate };
  Object3D* node = AsNode(self);
  const std::optional<XYZ> factors = natives::TripleArg(args, kScale);
  if (!node || !factors) return 0;
  // Replaces the factors, so scaling by 2 twice leaves 2, not 4.
  node->scale = *factors;
  Moved(node, args);
  return 0;
}

NODE_NATIVE(Translate3D) {
  enum Parameter : size_t { kTranslate, kUpdate };
  Object3D* node = AsNode(self);
  const std::optional<XYZ> move = natives::TripleArg(args, kTranslate);
  if (!node || !move) return 0;
  // The move is added to `center` as given: 1 moved by 2 becomes 3. Object3D::Translate differs,
  // since it first takes its step through the inverse of the parent's matrix.
  node->center = XYZ{node->center.x + move->x, node->center.y + move->y, node->center.z + move->z};
  // FollowTrack is given the step, not the new position, and only geometry nodes take part.
  if (Geometry3D* geometry = AsGeometry3D(node)) FollowTrack(geometry, *move);
  Moved(node, args);
  return 0;
}

NODE_NATIVE(Move3D) {
  enum Parameter : size_t { kPosition, kUpdate };
  Object3D* node = AsNode(self);
  const std::optional<XYZ> position = natives::TripleArg(args, kPosition);
  if (!node || !position) return 0;
  // An absolute position in the same coordinates as `center`; a missing argument leaves the node
  // where it was.
  node->center = *position;
  Moved(node, args);
  return 0;
}

NODE_NATIVE(GetWorld) {
  Object3D* node = AsNode(self);
  // A `self` that is no 3D node still gets a typed result, holding a null object.
  natives::SetTypedObject(result, node ? node->GetOutmostModel() : nullptr, "World3D");
  return 0;
}

NODE_NATIVE(IsTransparent) {
  Object3D* node = AsNode(self);
  natives::SetBool(result, node && node->HasTransparentMaterial());
  return 0;
}


void AddObject3DFields(ObjClass* cls) {
  SampleFields<Object3D> f(cls);
  ObjType* triple = KernelType(kKernelXYZScale);
  f.Add("draw3d_style", RegisteredTypeOr("DrawStyle3D", kKernelInt), &Object3D::draw3d_style);
  f.Add("center", triple, &Object3D::center, XYZDefault(0, 0, 0));
  // Ones leave the size as it is; zeros would collapse the node to a point.
  f.Add("scale", triple, &Object3D::scale, XYZDefault(1, 1, 1));
  // A zero vector gives no direction to turn about, so the default is the y axis and setting the
  // angle alone is enough to turn a node.
  f.Add("axis", triple, &Object3D::axis, XYZDefault(0, 1, 0));
  f.Add("angle", KernelType(kKernelAngle), &Object3D::angle);
  f.Add("pivot", triple, &Object3D::pivot, XYZDefault(0, 0, 0));
  f.Add("offset", triple, &Object3D::offset, XYZDefault(0, 0, 0));
  // Typed "Geometry" once the geometry class is there.
  f.Add("proxy", cls, &Object3D::proxy);
}

void AddObject3DMethods(ObjClass* cls) {
  AddNativeMethods(cls,
                   {
                       {"GetBoundBox", "XYZWHD", GetBoundBox, {}},
                       {"GetCenterPoint", "XYZScale", GetCenterPoint, {}},
                       {"SetOrientation", nullptr, SetOrientation, {{"orientation", "XYZScale"}, {"update", "Bool"}}},
                       {"Rotate3D", nullptr, Rotate3D, {{"angle", "Angle"}, {"axis", "XYZScale"}, {"update", "Bool"}}},
                       {"Scale3D", nullptr, Scale3D, {{"scale", "XYZScale"}, {"update", "Bool"}}},
                       {"Translate3D", nullptr, Translate3D, {{"translate", "XYZScale"}, {"update", "Bool"}}},
                       {"Move3D", nullptr, Move3D, {{"position", "XYZScale"}, {"update", "Bool"}}},
                       {"GetWorld", "Object", GetWorld, {}},
                       {"IsTransparent", "Bool", IsTransparent, {}},
                   },
                   1, RegisteredTypeOrObject);
}

}  // namespace

void RegisterObject3DClass() {
  // Made before the fields, because AddObject3DFields looks the type up by its name and falls back
  // to a plain int when it is not registered.
  auto* style = new TypeSet("DrawStyle3D");
  style->AddName("NoShadow", 0);
  style->AddName("NoReflect", 1);
  style->AddName("NoRefract", 2);
  style->AddName("Luminous", 3);
  auto* cls = new MakingClass<Object3D>("Object3D", KernelType(kKernelDrawable));
  DeclareEvents(cls, {
      {"OnVisibleChange", {{"visible", "Bool"}}},
  });
  // The flat x and y members are switched off, as a 3D node is placed by its `center` triple.
  cls->DisableMember("x");
  cls->DisableMember("y");
  AddObject3DFields(cls);
  AddObject3DMethods(cls);
}
