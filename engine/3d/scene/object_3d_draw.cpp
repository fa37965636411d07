// The walk that draws a 3D node and its subtree for one pass of its world:
// modifiers, placement, local lights, the node's own picture, children.
#include <GL/gl.h>

#include <algorithm>

#include "engine/3d/scene/light_3d.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/object_3d.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/modifier_stack_3d.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"
#include "engine/vector/modifiers/modifier.h"

namespace {

// A control object left out of drawing while it is suspended.
constexpr unsigned long kObjControlSuspended = 0x2000000;
bool NodeHidden(NamedDrawingObject* node) { return node->draw_style & kDrawStyleHidden; }

// The geometry a node's deforming modifiers work on: the node's own, or
// the source a clone shows.
Object3D* GeometryBehind(NamedDrawingObject* node) {
  Object3D* object = AsObject3D(node);
  // A clone is followed for one step, and what it shows must itself be tagged as geometry;
  // otherwise the result is null and no deforming mark is set.
  if (object && (object->ObjTag() & kTagClone)) object = dynamic_cast<Object3D*>(object->CloneSource());
  return object && (object->ObjTag3D() & kTag3DGeometry) ? object : nullptr;
}

// Moves the node's 3D children by the modifier instead of bending their
// points: each child's offset becomes where the modifier takes its centre.
void MoveChildrenBy(NamedDrawingObject* node, Modifier* modifier) {
  for (TreeNode* child : ChildrenOf(node)) {
    Object3D* object = AsObject3D(child);
    if (!object) continue;
    XYZ p = object->center;
    modifier->Modify(p);
    // The offset is computed afresh from the untouched `center`, so repeated draws do not add up.
    // A centre at (5, 0, 0) that the modifier takes to (5, 2, 0) gives the offset (0, 2, 0).
    object->offset = XYZ{p.x - object->center.x, p.y - object->center.y, p.z - object->center.z};
    object->PlacementChanged();
  }
}

}  // namespace

// Returns true only when something went onto the stack. The saved modifiers are filled in only for
// a node with controls, so the caller may pop with them only after a true result.
bool Push3DModifier(NamedDrawingObject* node, ModifierStack3D& stack, ModifierBase*& savedModifier,
                    ModifierBase*& savedColourModifier) {
  Object3D* geometry = GeometryBehind(node);
  // The mark is cleared before the early return, so a geometry whose last deforming modifier was
  // removed does not stay marked.
  if (geometry) geometry->renderListBlocks &= ~1u;
  Dictionary* controls = node->controlNodes;
  if (!controls || !controls->firstChild) return false;
  savedModifier = stack.LastModifier();
  savedColourModifier = stack.LastColorModifier();
  bool pushed = false;
  TreeNode* first = controls->firstChild;
  TreeNode* item = first;
  do {
    // The controls form a ring, so stepping back from the first reaches the last. Controls A, B, C
    // are handled as C, B, A, and the loop ends once A is done.
    item = item->Prev();
    NamedObject* control = NamedObjectOf(item);
    auto* modifier = dynamic_cast<Modifier*>(control);
    // In a do-while loop `continue` goes to the condition, so skipping the first control still
    // ends the walk.
    if (!modifier || (control->flags & kObjControlSuspended)) continue;
    const unsigned long tag = control->ObjTag();
    if ((tag & kTagColorModifier) && !(tag & kTagModifier)) {
      if (!(modifier->style & (kModifierOnChild | kModifierInactive))) {
        stack.PushColorModifier(modifier);
        pushed = true;
      }
    } else if ((tag & kTagModifier) && !(modifier->style & kModifierInactive)) {
      // Tested before the on-child style, so a modifier that deforms the vertex grid takes this
      // branch even when both apply. It is not pushed and does not count for the return value.
      if (modifier->ModifierType() & kModifierDeformsVertexGrid) {
        // Deforming the geometry in place is the geometry's business: the
        // mark tells it that its points are bent and its list stale.
        if (geometry) geometry->renderListBlocks |= 1u;
      } else if (modifier->style & kModifierOnChild) {
        MoveChildrenBy(node, modifier);
      } else {
        stack.PushModifier(modifier);
        pushed = true;
      }
    }
  } while (item != first);
  return pushed;
}

void Object3D::SetLocalLight(bool on) {
  for (TreeNode* child : ChildrenOf(this)) {
    Light3D* light = AsLight(NamedObjectOf(child));
    if (!light || !light->local) continue;
    const GLenum id = V3dLightID(light->lightIndex);
    // A light that is switched off also takes the other branch while `on` is true, which keeps its
    // GL light disabled for this subtree.
    if (on && light->on) {
      light->SetLight();
      glEnable(id);
    } else {
      // 180 is GL's value for a light without a cone; restoring it keeps a spot's cone from
      // carrying over to the next use of this light id.
      glLightf(id, GL_SPOT_CUTOFF, 180.0f);
      glDisable(id);
    }
  }
}

// Modifiers, matrix and lights are set up in that order and undone in reverse. The hidden style is
// tested for children only, so a direct call draws a hidden node too; ObjectModified relies on
// this to draw its hidden source.
void Object3D::Draw(unsigned char pass, Model3D* world, DrawStyle style, ModifierStack3D* stack, uint32_t tag) {
  const uint32_t kind = ObjTag3D();
  ModifierBase* savedModifier = nullptr;
  ModifierBase* savedColourModifier = nullptr;
  const bool pushedModifiers = stack && Push3DModifier(this, *stack, savedModifier, savedColourModifier);
  Matrix4* own = GetSelfMatrix();
  if (own) {
    if (stack)
      stack->PushMatrix(*own);
    else
      V3dPushMatrix(*own);
  }
  SetLocalLight(true);
  // Guards the node's own picture only; the children are still walked and make their own checks.
  if (VisibilityCheck(world)) {
    CurrentV3dState().passTag = tag;
    DrawSelf(world, style, stack);
  }
  // The children of groups and billboards are not drawn by this walk.
  if (!(kind & (kTag3DGroup | kTag3DBillboard))) {
    for (TreeNode* child : ChildrenOf(this)) {
      Object3D* object = AsObject3D(child);
      if (!object || NodeHidden(object) || (object->flags & kObjInternal) || IsAttribute(object)) continue;
      object->Draw(pass, world, style, stack, tag);
    }
  }
  // Switched off before the parent goes on to the next sibling, so local lights reach only this
  // node and its subtree.
  SetLocalLight(false);
  if (own) {
    if (stack)
      stack->PopMatrix();
    else
      V3dPopMatrix();
  }
  if (pushedModifiers) stack->PopModifier(savedModifier, savedColourModifier);
}

bool IsBoundBoxInView(Model3D* /*world*/, Object3D* node) {
  Matrix4 m;
  V3dGetModelViewMatrix(m);
  if (Matrix4* own = node->GetSelfMatrix()) array_multiplication_444(m, *own, m);
  Matrix4 projection;
  V3dGetProjectionMatrix(projection);
  array_multiplication_444(projection, m, m);
  XYZWHD local{};
  node->BoundBoxBeforeTransform(local, 0);
  XYZ low{kNoPick, kNoPick, kNoPick};
  XYZ high{-kNoPick, -kNoPick, -kNoPick};
  // The three bits of `corner` pick the low or high side on each axis: 5 is binary 101 and gives x
  // + w, y, z + d.
  for (int corner = 0; corner < 8; ++corner) {
    const XYZ p = Mapped(m, XYZ{local.x + (corner & 1 ? local.w : 0), local.y + (corner & 2 ? local.h : 0),
                                local.z + (corner & 4 ? local.d : 0)});
    low = XYZ{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = XYZ{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  // Through the projection, either kind of view volume is the cube from -1
  // to 1.
  return !(high.x < -1 || low.x > 1 || high.y < -1 || low.y > 1 || high.z < -1 || low.z > 1);
}

// The script is told only of a change. Without the world's visibility check a node counts as
// visible, so it is reported once and then stays silent until its state bit is cleared. A null
// world reports nothing.
bool ReportVisibility(Object3D* node, Model3D* world) {
  if (!world) return true;
  const bool last = node->state & kDrawStateLastVisible;
  bool visible = true;
  if (world->style & kView3DVisibleCheck) {
    visible = IsBoundBoxInView(world, node);
    if (visible == last) return visible;
  } else if (last) {
    return true;
  }
  TellVisibilityChanged(node, visible);
  return visible;
}

void TellVisibilityChanged(Object3D* node, bool visible) {
  // Stored before the script runs, so a check made from within the handler compares with the new
  // state.
  if (visible)
    node->state |= kDrawStateLastVisible;
  else
    node->state &= ~kDrawStateLastVisible;
  Dictionary* args = node->NewInputDictionary();
  if (ObjType* type = KernelType(kKernelBool)) {
    Value truth = ZeroValue();
    truth.u = visible ? 1 : 0;
    TaggedValue value(type, truth);
    // The name must match the parameter that RegisterObject3DClass declares for the event.
    new ObjectValue("visible", args, value);
  }
  TaggedValue result;
  node->CallScript("OnVisibleChange", args, result);
  result.Clearance();
}
