/*
 * Gives visible scene nodes their shared behaviour: materials are looked up the tree, boxes are
 * merged from below, and pointer events go to a linked picture, a group or a 2D drawing shown on
 * the surface. Boxes, internal points and the render list are derived data that a change drops;
 * the box is merged again on the next request. An attribute change comes in two steps, a check
 * while the field still holds the old value and a notice once it holds the new one. Motion and
 * materials are referenced objects, so their deletion, replacement and release are handled here
 * too.
 */
#include "engine/3d/scene/geometry_3d.h"

#include <algorithm>
#include <array>

#include "engine/3d/geometry/face_set_skin.h"
#include "engine/3d/geometry/surface_arithmetic.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/objects/motion/joint_3d.h"
#include "engine/3d/objects/motion/motion_3d.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/texture.h"
#include "engine/3d/scene/texture_image.h"
#include "engine/3d/scene/texture_object.h"
#include "engine/app/app_context.h"
#include "engine/files/thumb_spec.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/image/objects/image_object_hotspots.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"

namespace {

// A texture rectangle side at or below this stands for the whole picture.
constexpr float kWholePictureSide = 0.00001f;

// All three sides must be 0 or less: a flat box of 0 by 2 by 2 still counts as a box and takes
// part in a merge.
bool IsUnsetBox(const XYZWHD& box) { return box.w <= 0 && box.h <= 0 && box.d <= 0; }

// The smallest box holding both; an empty box adds nothing.
XYZWHD MergedBox(const XYZWHD& a, const XYZWHD& b) {
  if (IsUnsetBox(a)) return b;
  if (IsUnsetBox(b)) return a;
  const float x = std::min(a.x, b.x), y = std::min(a.y, b.y), z = std::min(a.z, b.z);
  // The far edges are compared, not the sides. With x 0 and width 2 against x 1 and width 3, the
  // edges are 2 and 4, so the result starts at 0 and is 4 wide.
  return XYZWHD{x, y, z, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y,
                std::max(a.z + a.d, b.z + b.d) - z};
}

// The box of the eight corners of `box` under the matrix.
XYZWHD MappedBox(const Matrix4& m, const XYZWHD& box) {
  XYZ low{kUnsetValue, 0, 0}, high{0, 0, 0};
  // Each bit of the corner number picks the near or far side on one axis: corner 5 is binary 101,
  // the far x, near y and far z. All eight are needed because a rotation can make any of them the
  // outermost.
  for (int corner = 0; corner < 8; ++corner) {
    const XYZ p = Mapped(m, XYZ{box.x + ((corner & 1) ? box.w : 0), box.y + ((corner & 2) ? box.h : 0),
                                box.z + ((corner & 4) ? box.d : 0)});
    // The marker in low.x means that no corner has been mapped yet. The first one sets both ends,
    // so the starting zeros never stretch the box towards the origin.
    if (low.x == kUnsetValue) {
      low = high = p;
      continue;
    }
    low = XYZ{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = XYZ{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  return XYZWHD{low.x, low.y, low.z, high.x - low.x, high.y - low.y, high.z - low.z};
}

bool IsPointerCode(int code) {
  return code == kEventButtonPress || code == kEventButtonRelease || code == kEventDrag || code == kEventPointerMove;
}

}  // namespace

void Geometry3D::OutlineChanged() {
  // A negative width is enough to drop a box, since BoundBoxBeforeTransform trusts its cache only
  // while the width is above 0.
  box.w = -1;
  boxBeforeTransform.w = -1;
  ClearInternalPoints();
  ClearDrawList();
}

Geometry3D* AsGeometry3D(TreeNode* node) {
  Object3D* object = AsObject3D(node);
  return object && (object->ObjTag3D() & kTag3DGeometry) ? dynamic_cast<Geometry3D*>(object) : nullptr;
}

void ClearChildInternalPoints(Object3D* holder, NamedObject* material) {
  Material* paint = AsMaterial(material);
  // Only a displacement map makes the internal points depend on the material, so for other
  // materials the whole walk is skipped.
  if (!holder || !paint || !paint->displace_map) return;
  // GetMaterial also finds inherited materials, so a node without one of its own is cleared when
  // the material it inherits matches. The walk goes on below nodes that use another material.
  if (Geometry3D* geometry = AsGeometry3D(holder); geometry && geometry->GetMaterial() == material)
    geometry->ClearInternalPoints();
  for (TreeNode* node : ChildrenOf(holder))
    if (Object3D* child = AsObject3D(node)) ClearChildInternalPoints(child, material);
}

Geometry3D::Geometry3D(unsigned long classId, const char* name, NamedObject* parent)
    : Object3D(classId, name, parent) {}

// ---- Object model

void Geometry3D::Clearance() {
  ClearDrawList();
  Object3D::Clearance();
}

void Geometry3D::BeforeChildClearance() {
  // Each filled field gives back its own reference: a material set as both front and back is
  // released twice.
  for (NamedObject* held : {material, back_material, motion})
    if (held) held->SubRefObject(this);
  Object3D::BeforeChildClearance();
}

void* Geometry3D::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** field : {&motion, &material, &back_material}) {
    // A null argument must match nothing, or an empty field would be reported as the one that held
    // the deleted object. On a match the address of the emptied field is returned.
    if (!gone || *field != gone) continue;
    *field = nullptr;
    return field;
  }
  return Object3D::RefObjectDeleted(gone);
}

void Geometry3D::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // Without this test a null old object would match every empty field and fill it with the new
  // one.
  if (old)
    for (NamedObject** field : {&motion, &material, &back_material})
      if (*field == old) *field = now;
  Object3D::RefObjectChanged(old, now);
}

void Geometry3D::DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  const Motion3D* player = AsMotion3D(motion);
  Joint3D* root = player ? player->Skeleton() : nullptr;
  if (root && !(style & kFaceDrawWire)) DrawJointTree(*root, player->frame, world, drawStyle, stack);
}

bool Geometry3D::AllowAttrChange(void* member, TaggedValue& value) {
  if (!Object3D::AllowAttrChange(member, value)) return false;
  if (member != &motion) return true;
  const bool held = IsObjectCode(value.Kind()) || value.Kind() == kValueRef;
  const Motion3D* now = held ? AsMotion3D(static_cast<NamedObject*>(value.value.p)) : nullptr;
  // The field still holds the old motion here, which makes this the last moment to reach its
  // skeleton. Nothing is copied when either skeleton is missing or both motions share one.
  const Motion3D* before = AsMotion3D(motion);
  Joint3D* taker = now ? now->Skeleton() : nullptr;
  Joint3D* giver = before ? before->Skeleton() : nullptr;
  if (taker && giver && taker != giver) taker->CopyJointTree(giver);
  return true;
}

void Geometry3D::WhenAttributeChanged(void* member) {
  if (member == &material || member == &back_material) {
    // The member is the address of one of the two material fields, so reading through it yields
    // the material that has just been set.
    if (Realized()) MaterialChanged(*static_cast<NamedObject**>(member));
  } else if (member == &style) {
    if (Realized()) ClearDrawList();
  }
  Object3D::WhenAttributeChanged(member);
}

void Geometry3D::MaterialChanged(NamedObject* changed) {
  // The new material is already in place, so nodes that inherit it from here are found. The render
  // list, in contrast, is dropped for this node alone and with any material.
  ClearChildInternalPoints(this, changed);
  ClearDrawList();
}

int Geometry3D::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  auto* changed = static_cast<NamedObject*>(data);
  if (code == kNotifyModifierChanged && changed && (changed->ObjTag() & kTagModifierObject)) {
    ClearDrawList();
    return 0;
  }
  return Object3D::ActionNotify(sender, code, data);
}

void Geometry3D::ClearDeviceHandle() {
  ClearDrawList();
  for (TreeNode* node : ChildrenOf(this)) {
    NamedObject* child = NamedObjectOf(node);
    // Only children flagged as control nodes are looked at, and of those only textures hold a
    // device handle to drop here.
    if (!child || !(child->flags & kObjControlNode)) continue;
    if (SceneTexture* texture = AsSceneTexture(child)) texture->ClearDeviceHandle();
  }
  Object3D::ClearDeviceHandle();
}

void Geometry3D::SetFrame(int frame, bool loop) {
  Material* paint = AsMaterial(material);
  if (!paint) return;
  if (auto* shown = dynamic_cast<TextureObject*>(paint->diffuse_map))
    if (auto* drawing = dynamic_cast<NamedDrawingObject*>(shown->obj)) drawing->SetFrame(frame, loop);
  // Empty fields need no test of their own, as a dynamic_cast of null gives null. The frame goes
  // to the node's own material only, not to an inherited one.
  for (NamedObject* animated : {paint->tex_modifier, paint->spec_modifier, paint->clr_modifier, paint->ref_modifier,
                                paint->vex_modifier, paint->flash_animate})
    if (auto* drawing = dynamic_cast<NamedDrawingObject*>(animated)) drawing->SetFrame(frame, loop);
}

void Geometry3D::SetRGBAIntensity(float* rgba) {
  if (SceneMaterial* paint = AsSceneMaterial(material)) paint->MaterialSetRGBAIntensity(rgba);
  Object3D::SetRGBAIntensity(rgba);
}

// ---- Boxes

void Geometry3D::BoundBoxBeforeTransform(XYZWHD& out, int flag) {
  // A merge that ends with no width is stored too but fails this test, so such a node is measured
  // again on each call.
  if (boxBeforeTransform.w > 0) {
    out = boxBeforeTransform;
    return;
  }
  XYZWHD merged{0, 0, 0, 0, 0, 0};
  PointExtent joints;
  AddSkeletonToExtent(motion, joints);
  if (joints.any) merged = joints.Box();
  for (TreeNode* node : ChildrenOf(this)) {
    Geometry3D* child = AsGeometry3D(node);
    // Internal children are left out, so helper objects do not enlarge the box.
    if (!child || (child->flags & kObjInternal)) continue;
    XYZWHD own{0, 0, 0, 0, 0, 0};
    child->BoundBoxBeforeTransform(own, flag);
    if (IsUnsetBox(own)) continue;
    // The child's box is in the child's own space and has to be mapped into this node's before
    // merging. Without a matrix it is taken as it is.
    if (Matrix4* placement = child->GetSelfMatrix()) own = MappedBox(*placement, own);
    merged = MergedBox(merged, own);
  }
  boxBeforeTransform = merged;
  out = merged;
}

// ---- Materials and textures

NamedObject* Geometry3D::GetMaterial() {
  if (material) return material;
  for (NamedObject* up = Encloser(); up; up = up->Encloser()) {
    // The climb ends at the first world view, even when that has no default material.
    if (up->ObjTag2() == kKindWorldView) {
      auto* world = dynamic_cast<Model3D*>(up);
      return world ? world->GetMaterial() : nullptr;
    }
    // The holder's own lookup climbs further by itself; the loop goes on only when that found
    // nothing.
    if (Geometry3D* holder = AsGeometry3D(up))
      if (NamedObject* found = holder->GetMaterial()) return found;
  }
  return nullptr;
}

NamedObject* Geometry3D::GetTexture() {
  Material* paint = AsMaterial(GetMaterial());
  if (!paint) return nullptr;
  return paint->diffuse_map ? paint->diffuse_map : paint->bump_map;
}

void Geometry3D::SetTextureImage() {
  Material* paint = AsMaterial(material);
  if (auto* texture = paint ? dynamic_cast<Texture*>(paint->diffuse_map) : nullptr) texture->SetTextureImage();
}

bool Geometry3D::SetText(const char* text, unsigned char update) {
  Material* paint = AsMaterial(material);
  auto* shown = paint ? dynamic_cast<TextureObject*>(paint->diffuse_map) : nullptr;
  if (!shown || !shown->obj || !shown->obj->SetText(text, update)) return false;
  shown->ActionNotify(shown->obj, kTextureObjectChanged, nullptr);
  return true;
}

bool Geometry3D::IsTransparentMaterial() {
  Material* paint = AsMaterial(GetMaterial());
  if (!paint) return false;
  if (paint->IsTransparentMaterial()) return true;
  SceneTexture* texture = AsSceneTexture(paint->diffuse_map);
  return texture && texture->IsTransparentMaterial();
}

bool Geometry3D::HasTransparentMaterial() {
  if (IsTransparentMaterial()) return true;
  // The qualified call skips overrides: a derived class that answers false for itself still has
  // its material and texture checked here.
  return Geometry3D::IsTransparentMaterial();
}

// ---- Pointer events

NamedDrawingObject* Geometry3D::WrappedDrawing() {
  Material* paint = AsMaterial(GetMaterial());
  auto* shown = paint ? dynamic_cast<TextureObject*>(paint->diffuse_map) : nullptr;
  return shown ? dynamic_cast<NamedDrawingObject*>(shown->obj) : nullptr;
}

int Geometry3D::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  if (style & kFaceWrapper2D) {
    if (event && IsPointerCode(code)) PassEventToWrappedDrawing(window, code, event);
    // With a wrapped drawing the event counts as handled whatever its code, even if the drawing
    // was not hit. Without one, the normal handling below applies.
    if (WrappedDrawing()) return 1;
  }
  // A left press on a picture that carries a link follows it; else a
  // press on a member of a group selects it in the group.
  if (code == kEventButtonPress) {
    if (event && event->Button() == 1) {
      // There are three outcomes: no link falls through to the group selection, a link that loaded
      // a target ends the event, and a link that loaded none goes to the base handler without
      // selecting.
      if (const std::optional<bool> loaded = FollowImageLink()) {
        if (*loaded) return 1;
        return NamedDrawingObject::WhenEvent(window, code, event);
      }
    }
    Object3D* holder = Parent3D();
    if (holder && (holder->ObjTag3D() & kTag3DGroup)) CallItemScriptEvent("OnItemSelected", holder, this);
  }
  return NamedDrawingObject::WhenEvent(window, code, event);
}

std::optional<bool> Geometry3D::FollowImageLink() {
  auto* paint = dynamic_cast<Material*>(material);
  auto* texture = paint ? dynamic_cast<TextureImage*>(paint->diffuse_map) : nullptr;
  if (!texture || !g_appContext) return std::nullopt;
  const PickStruct& pick = g_appContext->pickInfo;
  // The pick must lie within the shown rectangle, edges included. With start (0.25, 0.5) and end
  // (0.75, 1), a pick at (0.5, 0.4) is outside because 0.4 is below 0.5. One side at or below the
  // limit is enough to switch the test off.
  const XY from = texture->start_xy;
  const XY extent{texture->end_xy.x - from.x, texture->end_xy.y - from.y};
  // A rectangle without extent stands for the whole picture.
  if (extent.x > kWholePictureSide && extent.y > kWholePictureSide &&
      !(pick.u >= from.x && pick.u <= from.x + extent.x && pick.v >= from.y && pick.v <= from.y + extent.y))
    return std::nullopt;
  ThumbSpec* record = texture->GetImageSpec();
  const char* link = ImageRecordLink(record);
  if (!link) return std::nullopt;
  return RunImageLink(link, record, this);
}

void Geometry3D::PassEventToWrappedDrawing(WinObject* window, int code, WinEventStruct* event) {
  NamedDrawingObject* drawing = WrappedDrawing();
  if (!drawing || !g_appContext) return;
  PickStruct& pick = g_appContext->pickInfo;
  // The texture point is copied out before the shared pick is cleared; everything below works from
  // the copies.
  const float u = pick.u, v = pick.v;
  pick.ClearPickInfo();
  if (u == PickStruct::kNone || v == PickStruct::kNone) return;
  const WH size = drawing->SizeBeforeTransform();
  // Texture v runs upwards and the drawing's y downwards, hence 1 - v. On a drawing of 200 by 100,
  // u 0.25 and v 0.75 give the point (50, 25).
  const XY point{u * size.w, (1 - v) * size.h};
  unsigned long hitCode = 0;
  NamedDrawingObject* hit = drawing->LHitTest(point.x, point.y, hitCode, 0);
  if (!hit) return;
  // The caller's event is changed in place, so after a hit it carries the drawing's coordinates
  // instead of the window's.
  event->SetPosition(point, false);
  event->forward = 0;
  hit->WhenEvent(window, code, event);
}

// ---- Explosions

void Geometry3D::Explode(NamedObject* explosion) {
  Model3D* world = GetOutmostModel();
  if (!explosion || !world || !dynamic_cast<ExplosionEffect*>(explosion)) return;
  // The copy is started, not the argument, and it is placed under the outermost model rather than
  // under this node.
  auto* copy = dynamic_cast<NamedObject*>(explosion->Copy(world, nullptr, 0, 1));
  auto* effect = dynamic_cast<ExplosionEffect*>(copy);
  if (!effect) return;
  copy->flags |= kObjInternal;
  effect->StartExplosion(this);
}

void PropagateTrackToChildren(Object3D* node, const XYZ& track) {
  for (TreeNode* child : ChildrenOf(node))
    if (Geometry3D* follower = AsGeometry3D(child); follower && (follower->style & kFaceDragonMove)) {
      // Each follower gets a fresh copy, so whatever SetTrack does to its argument cannot reach
      // the next follower.
      XYZ step = track;
      follower->SetTrack(step);
    }
}

void FollowTrack(Geometry3D* node, const XYZ& track) {
  if (node->style & kFaceDragonMove) {
    XYZ step = track;
    node->SetTrack(step);
  }
  // The children get the step even when the node itself does not follow it.
  PropagateTrackToChildren(node, track);
}
