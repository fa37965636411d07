/*
 * Shows a scene node in the form a modifier gives it, or a shape blended from two source shapes.
 * The result is a real node, built on demand, cached in `modified` and used for drawing, picking
 * and bounds, while sources below this node are hidden from the normal walk. A change of source or
 * modifier drops the cache through ClearModified, and the next GetModified builds it again.
 * GroupModified replaces the building step and draws both its sources when no blend can be made.
 */
#include "engine/3d/scene/object_modified.h"

#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/pick_3d.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/animation/deformers/deformer.h"
#include "engine/geometry/matrix.h"
#include "engine/vector/modifiers/in_between.h"
#include "engine/vector/modifiers/modifier.h"

namespace {

// The search starts at the parent, so an object does not lie below itself; a null object gives
// false.
bool LiesBelow(NamedObject* object, NamedObject* ancestor) {
  for (NamedObject* up = object ? object->ParentObject() : nullptr; up; up = up->ParentObject())
    if (up == ancestor) return true;
  return false;
}

// The node is taken out of its surroundings first and freed second; the caller's pointer is dead
// afterwards.
void FreeNode(Object3D* node) {
  node->RemoveForDelete();
  TreeNode::Free(node);
}

// The node's own box under its own placement; false when it has none.
bool PlacedOwnBox(Object3D* node, XYZWHD& box, int flag) {
  XYZWHD own{0, 0, 0, 0, 0, 0};
  node->BoundBoxBeforeTransform(own, flag);
  // A flat box still counts: 4 by 4 by 0 passes, and only a box without extent on all three axes
  // is refused. `box` is then left untouched, so a caller can try another node with it.
  if (own.w <= 0 && own.h <= 0 && own.d <= 0) return false;
  if (Matrix4* m = node->GetSelfMatrix()) Transform(m, own);
  box = own;
  return true;
}

// Any code other than x or y means z, so the range of the axis has to be checked before the call,
// as both Flip methods do.
float& Along(XYZ& p, unsigned short axis) { return axis == kAxisX ? p.x : axis == kAxisY ? p.y : p.z; }

// The middle of the box on an axis code.
float Middle(const XYZWHD& box, unsigned short axis) {
  if (axis == kAxisX) return box.x + box.w / 2;
  if (axis == kAxisY) return box.y + box.h / 2;
  return box.z + box.d / 2;
}

void EmptyBoxes(Object3D* node) {
  // A zero width makes BoundBoxBeforeTransform measure again, since it trusts the cached box only
  // when its width is above 0.
  node->boxBeforeTransform = XYZWHD{0, 0, 0, 0, 0, 0};
  node->box.w = -1;
}

}  // namespace

ObjectModified* AsObjectModified(TreeNode* node) { return dynamic_cast<ObjectModified*>(NamedObjectOf(node)); }

ObjectModified::ObjectModified(unsigned long classId, const char* name, NamedObject* parent)
    : Geometry3D(classId, name, parent) {}

ObjectModified::ObjectModified(const char* name, NamedObject* parent)
    : ObjectModified(ClassIdByName("ObjectModified"), name, parent) {}

// ---- Object model

void ObjectModified::Initialize() {
  Geometry3D::Initialize();
  // A source that is already set is kept. Otherwise the first 3D child becomes the source, passing
  // over the cached copy, which is no source.
  if (!source) {
    for (TreeNode* node : ChildrenOf(this)) {
      Object3D* child = AsObject3D(node);
      if (!child || child == modified) continue;
      source = child;
      source->AddRefObject(this);
      break;
    }
  }
  HideBelow(source);
}

// The references are given back while the objects still exist, before the children are cleared.
// The copy was built with this node as its owner, so only the pointer to it is dropped here.
void ObjectModified::BeforeChildClearance() {
  if (source) source->SubRefObject(this);
  if (modifier) modifier->SubRefObject(this);
  source = nullptr;
  modifier = nullptr;
  modified = nullptr;
  Geometry3D::BeforeChildClearance();
}

void ObjectModified::HideBelow(Object3D* object) {
  // A source that lives elsewhere in the scene stays visible in its own place; only one below this
  // node would otherwise show up beside its modified copy.
  if (object && LiesBelow(object, this)) object->draw_style |= kDrawStyleHidden;
}

void ObjectModified::TakeSource(Object3D* object) {
  source = object;
  source->AddRefObject(this);
  // The mark makes the recursive GetModified pass over this object when it copies the children of
  // a node.
  source->flags |= kObjSharedReference;
}

NamedObject* ObjectModified::WhenChildAdded(NamedObject* child, unsigned char update) {
  Object3D* object = AsObject3D(child);
  // Only the first ordinary child becomes the source; later ones stay plain children. Internal
  // objects are ruled out because they are made by the engine's own nodes, like the cached copy.
  if (!source && object && object != modified && !(object->flags & kObjInternal)) TakeSource(object);
  return Geometry3D::WhenChildAdded(child, update);
}

void ObjectModified::WhenAttributeChanged(void* member) {
  // Members are recognised by their address. Before the node is realised there is nothing to hide
  // or drop here, as Initialize hides the source later.
  if (member == &source || member == &modifier) {
    if (Realized()) {
      HideBelow(source);
      ClearModified();
    }
    if (member == &source && modifier) modifier->ClearTempSettings();
  } else if (member == &style && Realized()) {
    // The style is handed on to the existing copy, which saves building it again.
    if (Geometry3D* copy = AsGeometry3D(modified)) copy->style = style;
  }
  Geometry3D::WhenAttributeChanged(member);
}

void* ObjectModified::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == source) {
    // Cleared before ClearModified, so nothing can build a new copy from the object that is going
    // away. The address of the emptied member is the return value.
    source = nullptr;
    ClearModified();
    return &source;
  }
  if (gone && gone == modifier) {
    modifier = nullptr;
    ClearModified();
    return &modifier;
  }
  return Geometry3D::RefObjectDeleted(gone);
}

void ObjectModified::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == source) {
    // A replacement of another class turns into null, which leaves the node without a source. Both
    // members are tested, as one object may be exchanged for the other's role, and the base class
    // is told in either case.
    source = AsObject3D(now);
    HideBelow(source);
    ClearModified();
  }
  if (old && old == modifier) {
    modifier = dynamic_cast<Modifier*>(now);
    ClearModified();
  }
  Geometry3D::RefObjectChanged(old, now);
}

void ObjectModified::SetFrame(int frame, bool loop) {
  if (modifier) {
    modifier->SetFrame(frame, loop);
    // Only an evolving modifier makes the copy stale by a change of frame; for others the cached
    // copy is kept.
    if (modifier->aniStyle & kAnimateEvolving) ClearModified();
  }
  if (source) source->SetFrame(frame, loop);
}

// ---- The cached copy

Object3D* ObjectModified::BuildModified(bool marks) {
  // Without a source this returns null. A failed build is not remembered, so the next call tries
  // again.
  if (modified || !source) return modified;
  modified = source->CreateModified(modifier, this);
  if (modified && marks) {
    // The source may be hidden, but its copy has to show. The internal mark keeps the child walk
    // in Object3D::Draw from drawing the copy a second time, since DrawSelf draws it.
    modified->draw_style &= ~kDrawStyleHidden;
    modified->flags |= kObjInternal;
  }
  return modified;
}

Object3D* ObjectModified::GetModified() { return BuildModified(true); }

void ObjectModified::ResetCachedBoxes() { EmptyBoxes(this); }

void ObjectModified::ClearModified() {
  if (modified) {
    Object3D* gone = modified;
    // The member is emptied before the node is freed, so code that runs during the removal finds
    // no half-deleted copy.
    modified = nullptr;
    FreeNode(gone);
  }
  // Done even without a copy, because the boxes may have been measured from the source.
  ResetCachedBoxes();
}

Object3D* ObjectModified::GetModified(Object3D* object, Object3D* owner) {
  if (!object) return nullptr;
  Object3D* result = object->CreateModified(modifier, owner);
  // A group's copy holds its children's copies already.
  if (result && !(object->ObjTag3D() & (kTag3DModifiedCopy | kTag3DGroup))) {
    for (TreeNode* node : ChildrenOf(object)) {
      Object3D* child = AsObject3D(node);
      if (child && !(child->flags & (kObjSharedReference | kObjInternal))) GetModified(child, result);
    }
  }
  if (!result) return nullptr;
  if (result->ObjTag3D() & kTag3DGeometry) {
    // Children are copied before this point, so each level of the recursion overwrites what the
    // deeper ones set, and the outermost geometry has the last word on this node's styles.
    if (Geometry3D* geometry = AsGeometry3D(result)) style = geometry->style;
    draw_style = result->draw_style & ~0x8002ul;
  }
  result->draw_style &= ~kDrawStyleHidden;
  return result;
}

Object3D* ObjectModified::CreateModified(Modifier* with, Object3D* owner) {
  // Modifiers chain here: this node's own modifier is applied first, and `with` then works on that
  // result.
  Object3D* copy = BuildModified(true);
  if (!copy) return nullptr;
  Object3D* result = copy->CreateModified(with, owner);
  if (!result) return nullptr;
  // The new copy stands without this node above it, so this placement is folded in: centres 1 and
  // 2 add to 3, scales 2 and 3 multiply to 6.
  result->center = XYZ{result->center.x + center.x, result->center.y + center.y, result->center.z + center.z};
  result->scale = XYZ{result->scale.x * scale.x, result->scale.y * scale.y, result->scale.z * scale.z};
  Matrix4 turn;
  // The rotation is taken over only when the result has none of its own. The matrix itself is not
  // used, just whether there is one.
  if (GetRotateMatrix(turn) && !result->GetRotateMatrix(turn)) {
    result->angle = angle;
    result->axis = axis;
  }
  result->PlacementChanged();
  return result;
}

NamedObject* ObjectModified::GetTargetMat() {
  // Follows a chain of modified nodes down to the first material. A plain geometry at the end
  // answers with its own, which may be null, and a source of another kind ends the search with
  // null.
  for (ObjectModified* node = this; node;) {
    if (node->material) return node->material;
    Object3D* from = node->source;
    if (!from) return nullptr;
    if (from->ObjTag3D() & kTag3DModifiedCopy) {
      node = dynamic_cast<ObjectModified*>(from);
      continue;
    }
    Geometry3D* geometry = dynamic_cast<Geometry3D*>(from);
    return geometry ? geometry->material : nullptr;
  }
  return nullptr;
}

// ---- Scene node

void ObjectModified::GetCenter(XYZ& centre) {
  // Asks the copy if there is one but does not build it for this; with neither copy nor source the
  // answer is the origin.
  if (Object3D* copy = modified ? modified : source) {
    copy->GetCenter(centre);
    return;
  }
  centre = XYZ{0, 0, 0};
}

void ObjectModified::SetCenter(XYZ centre) {
  if (Object3D* target = modified ? modified : source) target->SetCenter(centre);
}

void ObjectModified::BoundBoxBeforeTransform(XYZWHD& box, int flag) {
  if (boxBeforeTransform.w > 0) {
    box = boxBeforeTransform;
    return;
  }
  Object3D* copy = GetModified();
  // The copy is measured first and the source only when the copy has no extent. If both fail,
  // `box` keeps what the caller put in and nothing is cached.
  if ((copy && PlacedOwnBox(copy, box, flag)) || (source && PlacedOwnBox(source, box, flag)))
    boxBeforeTransform = box;
}

bool ObjectModified::IsAttribute(Object3D* object) {
  // Counting the source as an attribute keeps the child walk in Object3D::Draw from drawing it as
  // an ordinary child.
  return (object && object == source) || Geometry3D::IsAttribute(object);
}

bool ObjectModified::GetHeight(XYZ point, float& height) {
  Object3D* target = modified ? modified : source;
  return target && target->GetHeight(point, height);
}

void ObjectModified::DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) {
  if (!source) return;
  Object3D* copy = GetModified();
  if (!copy) {
    // Without a copy the source is shown unmodified. Its hidden style does not matter, as Draw is
    // called on it directly.
    source->Draw(0, world, style, stack, 0);
    return;
  }
  auto* from = dynamic_cast<Geometry3D*>(source);
  auto* to = dynamic_cast<Geometry3D*>(copy);
  // The source's back material is lent to the copy for this one draw and taken off again, so the
  // copy keeps no pointer to it in between.
  const bool lendBack = from && to && from->back_material;
  if (lendBack) to->back_material = from->back_material;
  copy->Draw(0, world, style, stack, 0);
  if (lendBack) to->back_material = nullptr;
}

NamedObject* ObjectModified::GetMaterial() {
  if (material) return material;
  if (NamedObject* target = GetTargetMat()) return target;
  Model3D* world = GetOutmostModel();
  return world ? world->GetMaterial() : nullptr;
}

bool ObjectModified::GetRayHitPosition(Matrix4* matrix, XYZ& hit, XYZ& normal, XY& texcoord, float& distance) {
  // Tests an existing copy only; before the first draw or pick there may be none, and the ray then
  // misses. PickSelf, in contrast, builds the copy when needed.
  return modified && modified->GetRayHitPosition(matrix, hit, normal, texcoord, distance);
}

NamedDrawingObject* ObjectModified::PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit,
                                             XYZ& normal, XY& texcoord, bool flag) {
  Object3D* copy = GetModified();
  if (!copy) return nullptr;
  // A hit on the copy is reported as a hit on this node, since the copy is internal.
  return copy->Pick(point, matrix, mode, value, hit, normal, texcoord, flag) ? this : nullptr;
}

void ObjectModified::ClearTexCoord() {
  if (Geometry3D* copy = AsGeometry3D(modified)) copy->ClearTexCoord();
}

void ObjectModified::FlipOtherChildren(unsigned short axis) {
  for (TreeNode* node : ChildrenOf(this)) {
    Object3D* child = AsObject3D(node);
    // The source and the copy are left out because Flip deals with them itself; turning them here
    // too would undo the mirroring.
    if (child && child != modified && !IsAttribute(child)) child->Flip(axis, 0);
  }
}

void ObjectModified::Flip(unsigned short axis, float position) {
  if (axis < kAxisX || axis > kAxisZ) return;
  // With no source there is nothing to build from again, so the copy itself is mirrored and its
  // boxes are marked for measuring.
  if (!source) {
    if (!modified) return;
    modified->Flip(axis, position);
    EmptyBoxes(modified);
    ResetCachedBoxes();
    return;
  }
  if (position != kUnsetValue) {
    float& c = Along(center, axis);
    // Mirrors the node's centre at the given plane: position 5 and centre 3 give 7. The source is
    // then mirrored about 0, since the node's own move already accounts for the position.
    c = 2 * position - c;
    PlacementChanged();
    position = 0;
  } else {
    XYZWHD box{0, 0, 0, 0, 0, 0};
    // Without a position the source is mirrored in place, about the middle of its box.
    position = PlacedOwnBox(source, box, 0) ? Middle(box, axis) : 0;
  }
  source->Flip(axis, position);
  if (modifier) modifier->Flip(axis, position);
  // The copy is dropped rather than mirrored; the next use builds it from the mirrored source and
  // modifier.
  ClearModified();
  FlipOtherChildren(axis);
}

// ---- GroupModified

GroupModified::GroupModified(unsigned long classId, const char* name, NamedObject* parent)
    : ObjectModified(classId, name, parent) {}

GroupModified::GroupModified(const char* name, NamedObject* parent)
    : GroupModified(ClassIdByName("GroupModified"), name, parent) {}

void GroupModified::Initialize() {
  ObjectModified::Initialize();
  HideBelow(source1);
}

void GroupModified::BeforeChildClearance() {
  if (source1) source1->SubRefObject(this);
  source1 = nullptr;
  ObjectModified::BeforeChildClearance();
}

void GroupModified::WhenAttributeChanged(void* member) {
  if (member == &source1 && Realized() && LiesBelow(source1, this)) {
    HideBelow(source1);
    ClearModified();
  }
  ObjectModified::WhenAttributeChanged(member);
}

void* GroupModified::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == source1) {
    source1 = nullptr;
    ClearModified();
    return &source1;
  }
  return ObjectModified::RefObjectDeleted(gone);
}

void GroupModified::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == source1) {
    source1 = AsObject3D(now);
    HideBelow(source1);
    ClearModified();
  }
  ObjectModified::RefObjectChanged(old, now);
}

void GroupModified::SetFrame(int frame, bool loop) {
  ObjectModified::SetFrame(frame, loop);
  if (source1) source1->SetFrame(frame, loop);
}

bool GroupModified::IsAttribute(Object3D* object) {
  // Both sources are kept out of the child walk, so that they are drawn only by DrawSelf.
  return (object && object == source1) || ObjectModified::IsAttribute(object);
}

Object3D* GroupModified::CreateModified() {
  if (modified) return modified;
  // A blend needs an InBetween modifier and two sources that are both shapes; anything else gives
  // null, and the callers fall back to the sources.
  auto* between = dynamic_cast<InBetween*>(modifier);
  if (!between || !source || !source1) return nullptr;
  if (!(source->ObjTag3D() & kTag3DShape) || !(source1->ObjTag3D() & kTag3DShape)) return nullptr;
  Shape3D* first = AsShape3D(source);
  Shape3D* second = AsShape3D(source1);
  if (!first || !second) return nullptr;
  Shape3D* made = first->MakeShapeInBetween(second, between->delta, this,
                                            AsSurface(MakeSurfaceInBetween(*between, first->surface, second->surface)));
  if (!made) return nullptr;
  made->flags |= kObjInternal;
  if (!made->surface) {
    // The shape is not yet held by `modified`, so it must be freed here or it would stay behind.
    FreeNode(made);
    return nullptr;
  }
  return made;
}

Object3D* GroupModified::BuildInBetween() {
  // A blend that could not be made leaves `modified` null and is tried again at the next call.
  if (modified || !source || !source1) return modified;
  modified = CreateModified();
  if (modified) {
    modified->draw_style &= ~kDrawStyleHidden;
    modified->flags |= kObjInternal;
  }
  return modified;
}

Object3D* GroupModified::GetModified() { return BuildInBetween(); }

void GroupModified::BoundBoxBeforeTransform(XYZWHD& box, int flag) {
  if (boxBeforeTransform.w > 0) {
    box = boxBeforeTransform;
    return;
  }
  // The in-between is measured where it is drawn: under its own placement.
  Object3D* copy = GetModified();
  // When the blend is missing or has no extent, the box covers the sources instead: both combined,
  // or the one that has a box, or an empty box.
  if (!copy || !PlacedOwnBox(copy, box, flag)) {
    XYZWHD first{0, 0, 0, 0, 0, 0}, second{0, 0, 0, 0, 0, 0};
    const bool hasFirst = source && PlacedOwnBox(source, first, flag);
    const bool hasSecond = source1 && PlacedOwnBox(source1, second, flag);
    if (hasFirst && hasSecond)
      box = CombineBox(first, second);
    else
      box = hasFirst ? first : hasSecond ? second : XYZWHD{0, 0, 0, 0, 0, 0};
  }
  // An empty result is stored too, but its zero width means that the next call measures again.
  boxBeforeTransform = box;
}

void GroupModified::DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) {
  if (!source || !source1) return;
  if (Object3D* copy = BuildInBetween()) {
    copy->Draw(0, world, style, stack, 0);
    return;
  }
  // The blend failed, so both sources are shown as they are, one after the other.
  source->Draw(0, world, style, stack, 0);
  source1->Draw(0, world, style, stack, 0);
}

NamedDrawingObject* GroupModified::PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit,
                                            XYZ& normal, XY& texcoord, bool flag) {
  Object3D* copy = GetModified();
  if (!copy) return nullptr;
  return copy->Pick(point, matrix, mode, value, hit, normal, texcoord, flag) ? this : nullptr;
}

void GroupModified::Flip(unsigned short axis, float position) {
  if (axis < kAxisX || axis > kAxisZ) return;
  // With one source missing there is no pair to mirror, and the base class handles the flip.
  if (!source || !source1) {
    ObjectModified::Flip(axis, position);
    return;
  }
  if (position == kUnsetValue) {
    XYZWHD box{0, 0, 0, 0, 0, 0};
    // Measured before anything is mirrored, so that both sources, the modifier and the copy share
    // one plane and keep their places relative to each other.
    BoundBoxBeforeTransform(box, 0);
    position = Middle(box, axis);
  }
  source->Flip(axis, position);
  source1->Flip(axis, position);
  if (modifier) modifier->Flip(axis, position);
  // The copy is mirrored along with its sources, so it stays valid and only the boxes are measured
  // again.
  if (modified) modified->Flip(axis, position);
  ResetCachedBoxes();
  FlipOtherChildren(axis);
}
