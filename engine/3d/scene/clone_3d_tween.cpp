/*
 * Shows two referenced shapes and the stages between them as one node. Drawing, picking and
 * conversion to a face set start with a SourceVisit on the same busy flag, so a shape that leads
 * back to the tween ends the call instead of looping. The in-betweens live only inside the loop
 * that makes them, in drawing and in conversion, and picking tests the two end shapes alone. The
 * shapes are held by reference, so the reference callbacks must keep both fields current.
 */
#include "engine/3d/scene/clone_3d_tween.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/3d/geometry/combine_indexed_geometry.h"
#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/face_set_conversion.h"
#include "engine/3d/scene/clone_3d.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/platform/drawable_natives.h"

namespace {

void FreeNode(Object3D* node) {
  node->RemoveForDelete();
  TreeNode::Free(node);
}

// The shape's faces with its placement baked in: the shape's face set
// converted once more, the first one freed.
FaceSet* PlacedFaces(Shape3D* shape) {
  FaceSet* first = shape ? shape->ToFaceSet(true, nullptr, nullptr) : nullptr;
  if (!first) return nullptr;
  FaceSet* placed = first->ToFaceSet(true, nullptr, nullptr);
  // The second conversion may hand back the same node; freeing it then would destroy the result.
  if (placed != first) FreeNode(first);
  return placed;
}

}  // namespace

Tween3D::Tween3D(unsigned long classId, const char* name, NamedObject* parent) : Geometry3D(classId, name, parent) {}

void Tween3D::BeforeChildClearance() {
  if (start_shape) start_shape->SubRefObject(this);
  if (end_shape) end_shape->SubRefObject(this);
  start_shape = nullptr;
  end_shape = nullptr;
  Geometry3D::BeforeChildClearance();
}

void* Tween3D::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == start_shape) {
    start_shape = nullptr;
    return &start_shape;
  }
  if (gone && gone == end_shape) {
    end_shape = nullptr;
    return &end_shape;
  }
  return Geometry3D::RefObjectDeleted(gone);
}

void Tween3D::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // Two separate tests, because one shape may fill both fields.
  if (old && old == start_shape) start_shape = AsShape3D(now);
  if (old && old == end_shape) end_shape = AsShape3D(now);
  Geometry3D::RefObjectChanged(old, now);
}

bool Tween3D::AllowAttrChange(void* member, TaggedValue& newValue) {
  if (member == &step) {
    const std::optional<double> value = drawable_natives::NumberOf(newValue);
    // Only a number above kMaxStep is refused here: 10000 passes this test, and so does a negative
    // one, which later gives no in-betweens.
    if (value && *value > kMaxStep) {
      LogRefusedSize(*this, "step", *value, kMaxStep);
      return false;
    }
  }
  return Geometry3D::AllowAttrChange(member, newValue);
}

bool Tween3D::IsAttribute(Object3D* object) {
  return (object && (object == start_shape || object == end_shape)) || Geometry3D::IsAttribute(object);
}

Shape3D* Tween3D::MakeInBetween(float t) {
  if (!start_shape || !end_shape) return nullptr;
  return start_shape->MakeShapeInBetween(end_shape, t, this);
}

void Tween3D::DrawLent(Shape3D* shape, Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  // The shape is only referenced, so its own style is put back after the draw.
  const uint32_t kept = shape->style;
  shape->style = style;
  shape->Draw(0, world, drawStyle, stack, 0);
  shape->style = kept;
}

void Tween3D::DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  SourceVisit visit(visiting_);
  if (!visit.Entered() || !start_shape) return;
  DrawLent(start_shape, world, drawStyle, stack);
  if (!end_shape) return;
  // Code can write `step` without AllowAttrChange, so the limit is applied again. With step 4 the
  // fractions are 1/5, 2/5, 3/5 and 4/5; 0 and 1 are the end shapes themselves.
  const int32_t steps = std::min(step, kMaxStep);
  for (int32_t i = 1; i <= steps; ++i) {
    Shape3D* between = MakeInBetween(float(i) / float(steps + 1));
    if (!between) continue;
    between->style = style;
    between->Draw(0, world, drawStyle, stack, 0);
    FreeNode(between);
  }
  DrawLent(end_shape, world, drawStyle, stack);
}

NamedDrawingObject* Tween3D::PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit,
                                      XYZ& normal, XY& texcoord, bool flag) {
  SourceVisit visit(visiting_);
  if (!visit.Entered()) return nullptr;
  for (Shape3D* shape : {start_shape, end_shape})
    if (shape && shape->Pick(point, matrix, mode, value, hit, normal, texcoord, flag)) return this;
  return nullptr;
}

FaceSet* Tween3D::ToFaceSet(bool, NamedObject*, Matrix4*) {
  SourceVisit visit(visiting_);
  if (!visit.Entered()) return nullptr;
  NamedObject* owner = Encloser();
  FaceSet* result = CombineIndexedGeometry(PlacedFaces(start_shape), PlacedFaces(end_shape), owner);
  if (start_shape && end_shape) {
    const int32_t steps = std::min(step, kMaxStep);
    for (int32_t i = 1; i <= steps; ++i) {
      Shape3D* between = MakeInBetween(float(i) / float(steps + 1));
      if (!between) continue;
      if (FaceSet* faces = PlacedFaces(between)) result = CombineIndexedGeometry(result, faces, owner);
      FreeNode(between);
    }
  }
  if (!result) return nullptr;
  if (!IsAnonymous() && Name()) result->Rename(Name());
  CopyControlNodesToFaceSet(this, result);
  result->center = center;
  result->scale = scale;
  result->angle = angle;
  result->axis = axis;
  // The four fields are written directly, so the face set is told of its new placement afterwards.
  result->PlacementChanged();
  // The list is complete before the first Copy, so the walk over the children cannot be disturbed
  // by it. The end shapes are left out because their faces are already in the result.
  std::vector<Geometry3D*> extras;
  for (TreeNode* node : ChildrenOf(this))
    if (Geometry3D* child = AsGeometry3D(node); child && child != start_shape && child != end_shape)
      extras.push_back(child);
  for (Geometry3D* child : extras) child->Copy(result, nullptr, 0, 1);
  ChangeModifiedSource(result);
  return result;
}
