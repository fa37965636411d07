/*
 * Joints keep their frame values and skin numbers in script stream blocks, which the code reaches
 * through spans that check the block first. Copying between skeletons and drawing both walk the
 * Joint3D children recursively in child order. A draw pushes each joint's matrix onto the V3d
 * matrix stack, so a child inherits the shifts and turns above it. Nested draws share one list of
 * geometries in progress, which stops a geometry from drawing itself endlessly through its own
 * skeleton.
 */
#include "engine/3d/objects/motion/joint_3d.h"

#include <algorithm>
#include <cstring>

#include "engine/3d/objects/motion/motion_3d.h"
#include "engine/3d/scene/object_3d.h"
#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_blocks.h"

namespace {

// Radians per degree: a stored rotation of 90 becomes about 1.5708 before it reaches the rotation
// matrices.
constexpr float kJointDegree = 0.0174533f;

// The geometries whose joints are being drawn, innermost last.
std::vector<NamedObject*>& GeometriesInDrawing() {
  static std::vector<NamedObject*> drawing;
  return drawing;
}

template <class Element>
std::span<Element> StreamElements(void* block, int kernelType) {
  if (!block) return {};
  const StreamView view = ViewStream(KernelType(kernelType), block);
  // An element size other than Element's gives an empty span, since the cast below would read the
  // block with the wrong stride.
  if (view.count == 0 || ElementSize(view.element) != sizeof(Element)) return {};
  return {reinterpret_cast<Element*>(view.data), view.count};
}

void* NewStreamBlockOf(int kernelType, uint32_t count) {
  ObjType* type = KernelType(kernelType);
  return type ? NewStreamBlock(type->ElementType(), false, count) : nullptr;
}

}  // namespace

void* NewPointStreamBlock(uint32_t count) { return NewStreamBlockOf(kKernelXYZScaleStream, count); }
void* NewIntegerStreamBlock(uint32_t count) { return NewStreamBlockOf(kKernelIntegers, count); }

Joint3D* AsJoint3D(TreeNode* node) { return dynamic_cast<Joint3D*>(node); }

Joint3D::Joint3D(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, static_cast<NamedNode*>(parent)) {}

Joint3D::Joint3D(const char* name, NamedObject* parent)
    : Joint3D(RegisteredType("Joint3D") ? RegisteredType("Joint3D")->ClassID() : 0, name, parent) {}

void Joint3D::Initialize() {
  // Initialised together with its parent.
  flags |= kObjSingleton;
  NamedObject::Initialize();
}

void Joint3D::Clearance() {
  // Nulling each pointer after the free makes the span accessors return empty and keeps a second
  // pass from freeing a block twice.
  for (void** stream : {&pos_motion, &ori_motion, &skin}) {
    MemFree(*stream);
    *stream = nullptr;
  }
  NamedObject::Clearance();
}

void Joint3D::BeforeChildClearance() {
  if (obj) obj->SubRefObject(this);
  obj = nullptr;
  NamedObject::BeforeChildClearance();
}

void* Joint3D::RefObjectDeleted(NamedObject* gone) {
  if (gone && obj == gone) {
    obj = nullptr;
    return &obj;
  }
  return NamedObject::RefObjectDeleted(gone);
}

void Joint3D::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && obj == old) obj = now;
  NamedObject::RefObjectChanged(old, now);
}

void Joint3D::WhenAttributeChanged(void* member) {
  // The offset places the child joints wherever there is no position for the frame, so the cached
  // boxes of the geometry go stale. The search ends at the nearest Motion3D above.
  if (member == &offset) {
    for (NamedObject* above = ParentObject(); above; above = above->ParentObject())
      if (auto* motion = dynamic_cast<Motion3D*>(above)) {
        motion->ClearGeometryBoxes(0);
        break;
      }
  }
  NamedObject::WhenAttributeChanged(member);
}

// The spans point into the blocks themselves: writes reach the stream, and a span dangles once its
// block is freed or replaced.
std::span<XYZ> Joint3D::Positions() const { return StreamElements<XYZ>(pos_motion, kKernelXYZScaleStream); }
std::span<XYZ> Joint3D::Rotations() const { return StreamElements<XYZ>(ori_motion, kKernelXYZScaleStream); }
std::span<const int32_t> Joint3D::Skin() const { return StreamElements<const int32_t>(skin, kKernelIntegers); }

std::vector<Joint3D*> Joint3D::ChildJoints() {
  std::vector<Joint3D*> joints;
  for (TreeNode* child : ChildrenOf(this))
    if (Joint3D* joint = AsJoint3D(child)) joints.push_back(joint);
  return joints;
}

// The skin of the joint it is called on is left alone. Called with (0, 0, 0) on a root whose child
// has offset (0, 10, 0), it leaves the child's points unchanged and takes 10 off y for the
// grandchildren's points. A point listed by two joints is shifted twice.
void Joint3D::OffsetJointSkinVertices(float x, float y, float z, std::span<XYZ> vertices) {
  for (Joint3D* child : ChildJoints()) {
    for (const int32_t k : child->Skin()) {
      if (k < 0 || size_t(k) >= vertices.size()) continue;
      XYZ& p = vertices[size_t(k)];
      p = XYZ{p.x - x, p.y - y, p.z - z};
    }
    child->OffsetJointSkinVertices(x + child->offset.x, y + child->offset.y, z + child->offset.z, vertices);
  }
}

void Joint3D::CopyJointTree(Joint3D* source) {
  // Copying from itself would free the skin before it is read.
  if (!source || source == this) return;
  // A source skin block wins over its geometry even when it holds no numbers; this joint then ends
  // up with no skin.
  if (source->skin) {
    const std::span<const int32_t> from = source->Skin();
    MemFree(skin);
    skin = nullptr;
    if (!from.empty()) {
      skin = NewIntegerStreamBlock(uint32_t(from.size()));
      const std::span<int32_t> to = StreamElements<int32_t>(skin, kKernelIntegers);
      // A failed allocation gives an empty span, so the sizes differ and nothing is copied.
      if (to.size() == from.size()) std::copy(from.begin(), from.end(), to.begin());
    }
  } else if (source->obj) {
    if (obj != source->obj) {
      if (obj) obj->SubRefObject(this);
      obj = source->obj;
      obj->AddRefObject(this);
    }
    if (Object3D* node = AsObject3D(obj)) node->PlacementChanged();
  }
  const std::vector<Joint3D*> targets = ChildJoints();
  const std::vector<Joint3D*> sources = source->ChildJoints();
  // Joints without a partner keep what they have: with three targets and two sources the third
  // target is untouched.
  for (size_t k = 0; k < std::min(targets.size(), sources.size()); ++k) targets[k]->CopyJointTree(sources[k]);
}

void DrawJointTree(Joint3D& joint, int frame, Model3D* world, DrawStyle style, ModifierStack3D* stack) {
  std::vector<NamedObject*>& drawing = GeometriesInDrawing();
  Object3D* shown = AsObject3D(joint.obj);
  // A joint may show the geometry that holds its own skeleton; without this test that draw would
  // recurse without end.
  if (shown && std::find(drawing.begin(), drawing.end(), shown) == drawing.end()) {
    drawing.push_back(shown);
    shown->Draw(0, world, style, stack, 0);
    drawing.pop_back();
  }
  const std::span<XYZ> positions = joint.Positions();
  const std::span<XYZ> rotations = joint.Rotations();
  const bool inFrame = frame >= 0;
  // The fallback is decided joint by joint: a negative frame, or one past the end of this joint's
  // stream, takes the rest offset.
  const XYZ at = inFrame && size_t(frame) < positions.size() ? positions[size_t(frame)] : joint.offset;
  Matrix4 place, turn;
  translation_3d(at.x, at.y, at.z, place);
  if (inFrame && size_t(frame) < rotations.size()) {
    const XYZ& r = rotations[size_t(frame)];
    Matrix4 rx, ry, rz, xy;
    rotation_x(r.x * kJointDegree, rx);
    rotation_y(r.y * kJointDegree, ry);
    rotation_z(r.z * kJointDegree, rz);
    // Rotations do not commute, so the order matters: z by (x by y), the Zrotation, Xrotation,
    // Yrotation order of a BVH frame line, though the triple is stored as x, y, z.
    array_multiplication_444(rx, ry, xy);
    array_multiplication_444(rz, xy, turn);
    array_multiplication_444(place, turn, place);
  }
  V3dPushMatrix(place);
  for (Joint3D* child : joint.ChildJoints()) DrawJointTree(*child, frame, world, style, stack);
  V3dPopMatrix();
}
