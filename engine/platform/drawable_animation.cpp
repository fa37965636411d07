// The drawable side of key-point animations: the values of a section's
// interpolators applied to the object (scale, position, rotation, outline,
// colours or any attribute), the start and stop notifications, the redraw
// after a step, and the collision test of a moving object.
#include <vector>

#include "engine/geometry/collision/collision.h"
#include "engine/geometry/collision/collision_2d.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/key_point_animation.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/outline.h"
#include "engine/platform/platform_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_expr.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

namespace {

// Marks a coordinate the interpolator leaves open. It is compared exactly, so it must reach the
// tests below without any arithmetic done on it.
constexpr float kUnset = 100000.0f;
// A side of this size or more means that the object's scale values are shares of its encloser's
// client size.
constexpr float kRelativeSide = 200000.0f;
// Class tag of objects that keep their anchor when a position is applied.
constexpr unsigned long kTagKeepsAnchor = 0x400000;
// The node flag of an interpolator's outline or colour object attached to
// the object it drives.
constexpr unsigned long kObjAnimationValue = 0x2000000;

// The argument is typed by the named class when the script context knows it, else by the
// animation's own class, and as a plain object when there is no animation to ask.
void AddAnimationArgument(Dictionary* args, const char* name, NamedObject* animation, const char* className) {
  TaggedValue value;
  ObjType* type = className && g_scriptContext ? g_scriptContext->GetObjectClass(className) : nullptr;
  if (!type || type == KernelType(kKernelVoid)) type = animation ? animation->MyClass() : nullptr;
  value.tag = type ? static_cast<TypeTag*>(type) : KernelTag(kKernelObject);
  value.value.p = animation;
  AddObjectArgument(args, name, value);
}

// At the actor itself a notification goes up only when the parent is an animation group. Once it
// has left the actor, every further holder passes it on, up to the first parent that is not a
// drawable.
bool PassesToParent(NamedDrawingObject* object, NamedObject* actor) {
  if (object != actor) return true;
  NamedDrawingObject* holder = DrawableOf(object->parent);
  return holder && InClassNamed(holder, "AnimateGroup");
}

// Nodes that are not drawables are left out. The result is a copy, so the step that follows walks
// a fixed list.
std::vector<NamedDrawingObject*> DrawableChildren(NamedDrawingObject* object) {
  std::vector<NamedDrawingObject*> children;
  for (TreeNode* node : ChildrenOf(object))
    if (NamedDrawingObject* child = DrawableOf(node)) children.push_back(child);
  return children;
}

// Applies the interpolator to each object with its target mode 0, and moves
// their change marks up to `holder`.
void StepEach(NamedDrawingObject* holder, const std::vector<NamedDrawingObject*>& objects, KPSectionInterface* section,
              InterpolatorInterface* interpolator) {
  const unsigned short mode = interpolator->TargetMode();
  // With its own mode still set, each object would send the interpolator on to its children
  // instead of taking the value itself.
  interpolator->SetTargetMode(0);
  for (NamedDrawingObject* object : objects) {
    object->StepKPAnimation(section, interpolator);
    // The mark moves so that the holder's DoAnimationStep redraws for all of them, and no child is
    // left with a mark of its own.
    if (object->state & kDrawStateChanged) {
      object->state &= ~kDrawStateChanged;
      holder->state |= kDrawStateChanged;
    }
  }
  // The interpolator is used again at the next step and must find its own mode, or it would then
  // drive the holder itself.
  interpolator->SetTargetMode(mode);
}

// Stores an outline or colour object in the attribute: an existing one
// takes over the new one's data when it can hold it; else the new one is
// attached in its place, and a held one an earlier step made is freed.
bool StoreValueObject(NamedDrawingObject* object, void* address, ObjFrozenName* member, NamedObject* made,
                      InterpolatorInterface* interpolator) {
  // The address is that of the attribute's storage, which holds a pointer to the current object or
  // null.
  auto* existing = *static_cast<NamedObject**>(address);
  if (existing && interpolator->TakeOver(existing, made)) {
    // Only the data was wanted: the new object was never attached, so it is freed here. The
    // attribute keeps its object, and the change is announced by hand because SetValue is not
    // called.
    made->RemoveForDelete();
    TreeNode::Free(made);
    object->WhenAttributeChanged(address);
    return true;
  }
  object->AddControlNode(made);
  // The flag lets a later step tell this object from one that was set in some other way.
  made->flags |= kObjAnimationValue;
  TaggedValue value;
  value.tag = made->MyClass();
  value.value.p = made;
  member->SetValue(object, value, object);
  // Deleted only after the attribute points to the new object. An object without the flag was not
  // made by a step and is left alone.
  if (existing && (existing->flags & kObjAnimationValue)) object->DeleteChild(existing, 0, 1);
  return true;
}

// The interpolator's name chooses the attribute: one called "width" drives the member "width".
// Returns whether a value was stored, which StepKPAnimation turns into the change mark.
bool StepAttribute(NamedDrawingObject* object, KPSectionInterface* section, InterpolatorInterface* interpolator) {
  NamedObject* node = interpolator->InterpolatorObject();
  if (!node || node->IsAnonymous()) return false;
  ObjType* type = object->MyClass();
  ObjName* name = type ? type->SearchMember(node->Name()) : nullptr;
  // Only stored attributes of the object's class are driven.
  auto* member = name && name->ExprCategory() == kCategoryFrozenName ? static_cast<ObjFrozenName*>(name) : nullptr;
  if (!member || !member->type) return false;
  TaggedValue where;
  member->GetAddress(object, where);
  void* address = where.value.p;
  if (!address) return false;
  const unsigned kind = interpolator->ValueKind();
  // Outlines and colours are whole objects that have to be made and owned, unlike the other kinds,
  // which are plain values assigned below.
  if (kind == kInterpolateOutline || kind == kInterpolateColors) {
    NamedObject* made = interpolator->MakeValueObject(section);
    if (!made) return false;
    if (!member->type->AcceptType(made->MyClass())) {
      // Nothing owns the new object yet, so a type mismatch has to free it here.
      TreeNode::Free(made);
      return false;
    }
    return StoreValueObject(object, address, member, made, interpolator);
  }
  TaggedValue value;
  // The type is checked before the assignment, so a value the attribute cannot hold leaves it
  // unchanged.
  bool stored = interpolator->ValueAt(section, value) && value.Type() && member->type->AcceptType(value.Type());
  if (stored) member->SetValue(object, value, object);
  // Runs whether or not the value was stored, since ValueAt may have filled it either way.
  value.Clearance();
  return stored;
}

// The value is cleared before the return, so the pointer carries no hold on the object.
// IsAnimateObj only compares it.
NamedObject* AnimationTarget(NamedObject* animation) {
  TaggedValue target;
  NamedObject* object = nullptr;
  if (animation->GetAttributeValue("target", target) && IsObjectCode(target.Kind()))
    object = static_cast<NamedObject*>(target.value.p);
  target.Clearance();
  return object;
}

}  // namespace

// Null for a null object and for one that is not a key-point animation.
KPAnimationInterface* AsKPAnimation(NamedObject* object) { return dynamic_cast<KPAnimationInterface*>(object); }

// ---- Notifications ----------------------------------------------------------------------------

void NamedDrawingObject::KPAnimationStart(KPAnimationInterface* animation) {
  if (!animation) return;
  NamedObject* actor = animation->Actor();
  // Holders hear of it before the actor's own handler runs. A holder is not the actor, so here it
  // does no more than pass the notification on.
  if (PassesToParent(this, actor))
    if (NamedDrawingObject* holder = DrawableOf(parent)) holder->KPAnimationStart(animation);
  if (actor != this) return;
  DictionaryPtr args = NewHandlerArguments(this);
  AddAnimationArgument(args.get(), "kpa", animation->AnimationObject(), "KPAnimation");
  CallHandler("OnKPAnimationStart", std::move(args));
}

void NamedDrawingObject::KPAnimationStop(KPAnimationInterface* animation) {
  if (!animation) return;
  NamedObject* actor = animation->Actor();
  if (PassesToParent(this, actor))
    if (NamedDrawingObject* holder = DrawableOf(parent)) holder->KPAnimationStop(animation);
  if (actor == this) {
    // Hidden as a script hides it: the place it stood is drawn again.
    if (animation->Style() & kInterpolateHideWhenStop) Hide(1);
    DictionaryPtr args = NewHandlerArguments(this);
    AddAnimationArgument(args.get(), "kpa", animation->AnimationObject(), "KPAnimation");
    CallHandler("OnKPAnimationStop", std::move(args));
  }
  // The window is told directly as well, since the way up through the parents may end at the
  // actor. The comparison with this keeps the window from calling itself without end.
  NamedDrawingObject* window = GetViewHolder();
  if (window && window != this) window->KPAnimationStop(animation);
}

void NamedDrawingObject::WhenAnimationStart(NamedObject* animation) {
  DictionaryPtr args = NewHandlerArguments(this);
  // Without a class name the argument takes the animation's own class.
  AddAnimationArgument(args.get(), "animation", animation, nullptr);
  CallHandler("OnAnimationStart", std::move(args));
}

void NamedDrawingObject::WhenAnimationStop(NamedObject* animation) {
  DictionaryPtr args = NewHandlerArguments(this);
  AddAnimationArgument(args.get(), "animation", animation, nullptr);
  CallHandler("OnAnimationStop", std::move(args));
}

// ---- Steps ------------------------------------------------------------------------------------

KPSectionInterface* NamedDrawingObject::KPAnimationStep(KPAnimationInterface* animation, XYWH&, ClipRegion&) {
  // Null tells the caller that there is no current section; a section without interpolators is
  // still returned.
  KPSectionInterface* section = animation ? animation->CurrentSection() : nullptr;
  if (!section) return nullptr;
  const std::vector<InterpolatorInterface*> interpolators = section->Interpolators();
  if (interpolators.empty()) return section;
  // The flags must describe this step alone, because one of them decides below whether the final
  // interpolator runs.
  section->ClearStepFlags();
  InterpolatorInterface* last = section->FinalInterpolator();
  // The final interpolator is held back so that it acts on what the others have already set.
  for (InterpolatorInterface* interpolator : interpolators)
    if (interpolator && interpolator != last && interpolator->Steps()) StepKPAnimation(section, interpolator);
  // A flag raised by this round of interpolators puts the final one off to a later step. When it
  // does run, it is not asked Steps() as the others are.
  if (section->FirstStepFlag()) return section;
  if (last) StepKPAnimation(section, last);
  return section;
}

void NamedDrawingObject::StepKPAnimation(KPSectionInterface* section, InterpolatorInterface* interpolator) {
  if (!section || !interpolator) return;
  // The mode chooses who takes the value: 0 this object, 1 every drawable child, 2 and above the
  // children the interpolator names. A key-point animation that plays on children turns the last
  // case into every drawable child.
  const unsigned short mode = interpolator->TargetMode();
  KPAnimationInterface* animation = section->Animation();
  const bool drivesChildren = animation && animation->AnimationObject() &&
                              animation->AnimationObject()->ObjTag2() == kKindKPAnimation &&
                              animation->PlayMode() == kPlayModeChildren;
  if (mode == 1 || (mode >= 2 && drivesChildren)) {
    StepEach(this, DrawableChildren(this), section, interpolator);
    return;
  }
  if (mode >= 2) {
    const std::vector<NamedDrawingObject*> named = interpolator->ControlledChildren(this);
    // When no child is named nothing happens; the value does not fall back to this object.
    if (!named.empty()) StepEach(this, named, section, interpolator);
    return;
  }
  NamedObject* node = interpolator->InterpolatorObject();
  if (interpolator->ToGroup()) {
    NamedObject* sectionObject = section->SectionObject();
    const bool named = sectionObject && !sectionObject->IsAnonymous() && node && !node->IsAnonymous();
    if (!named || !g_platformContext) return;
    // Lowered during the loop, because each member's call would otherwise come back to this branch
    // and walk the group again without end. The members keep their own change marks, unlike in
    // StepEach.
    interpolator->SetToGroup(false);
    for (NamedDrawingObject* member : g_platformContext->ObjectGroupMembers(node->Name()))
      member->StepKPAnimation(section, interpolator);
    interpolator->SetToGroup(true);
    return;
  }
  bool changed = false;
  switch (interpolator->ValueKind()) {
    case kInterpolateScale: {
      XYZ orientation{};
      XYZ scale = interpolator->PointAt(section, orientation);
      // One open coordinate cancels the whole scale step, and the object is not marked as changed.
      if (scale.x == kUnset || scale.y == kUnset || scale.z == kUnset) return;
      if (section->Style() & kInterpolateScaleRelative) {
        SetScale(XY{scale.x, scale.y});
      } else {
        const WH own = MySize();
        NamedDrawingObject* encloser = DrawableOf(Encloser());
        if (encloser && (own.w >= kRelativeSide || own.h >= kRelativeSide)) {
          const WH client = encloser->ClientSize();
          // With a client width of 800, a value of 0.5 becomes a width of 400. Each side is
          // decided separately, so one can be relative while the other is absolute.
          if (own.w >= kRelativeSide) scale.x *= client.w;
          if (own.h >= kRelativeSide) scale.y *= client.h;
        }
        SetGeometric(scale.x, scale.y);
      }
      changed = true;
      break;
    }
    case kInterpolatePosition: {
      XYZ orientation{};
      XYZ p = interpolator->PointAt(section, orientation);
      if (section->Style() & kInterpolatePositionRelative) {
        // The step goes from where the object stands, whatever unit its
        // position was written in.
        const XY at = PositionBeforeTransform();
        // An open coordinate adds nothing. At (30, 10), a step with x open and y = 5 leads to (30,
        // 15).
        p.x = (p.x == kUnset ? 0 : p.x) + at.x;
        p.y = (p.y == kUnset ? 0 : p.y) + at.y;
        SetPosition(p);
        changed = true;
      } else {
        NamedObject* container = Encloser();
        // An object inside a hypertext is placed in the area around the text, so the search goes
        // one encloser further out.
        if (NamedDrawingObject* text = DrawableOf(container); text && text->ObjTag2() == kKindHypertext)
          container = text->Encloser();
        NamedDrawingObject* holder = DrawableOf(container);
        // An absolute position needs both coordinates; with one of them open the object stays
        // where it is.
        if (holder && p.x != kUnset && p.y != kUnset) {
          const WH client =
              (holder->ObjTag() & kTagTopLevelWindow) ? holder->ClientSize4PercentChildren() : holder->ClientSize();
          p.x *= client.w;
          p.y *= client.h;
          XYZ anchor;
          GetCenterPosition(anchor);
          // The anchor is a share of the object's size that is to land on the point. With a client
          // width of 800, 0.5 gives 400; a width of 100 and an anchor of 0.5 then put the left
          // edge at 350.
          if (!(ObjTag() & kTagKeepsAnchor) && (anchor.x != 0 || anchor.y != 0)) {
            const WH size = Size();
            p.x -= size.w * anchor.x;
            p.y -= size.h * anchor.y;
          }
          SetPosition(p);
          changed = true;
        }
      }
      // Separate from the position: the orientation is applied even when the object could not be
      // moved.
      if (section->Style() & kInterpolateOrientationChange) {
        SetOrientation(section, orientation);
        changed = true;
      }
      break;
    }
    case kInterpolateRotation: {
      double angle = interpolator->AngleAt(section);
      // The current angle already contains the earlier steps, so relative angles add up: two steps
      // of 10 from 0 end at 20.
      if (section->Style() & kInterpolateAngleRelative) angle += GetAngle();
      XYZ centre;
      GetCenterPosition(centre);
      SetRotation(centre, angle);
      changed = true;
      break;
    }
    default:
      changed = StepAttribute(this, section, interpolator);
      break;
  }
  // Only marks the object; DoAnimationStep does the redraw, once for all interpolators of the
  // step.
  if (changed) state |= kDrawStateChanged;
}

void NamedDrawingObject::DoAnimationStep(int, int frame) {
  os::Region own;
  ClipRegion region;
  // The clip and the rectangle below are taken before the step, while the object is still in its
  // old place. The region stays empty when the object has no clip, and Erase then gets null.
  if (GetThisClipRegion(true, own)) region = std::move(own);
  NamedDrawingObject* holder = DrawableOf(parent);
  const XY position = holder && (holder->ObjTag() & kTagPositionHolder) ? Position() : ActualDrawPosition();
  const WH size = Size();
  XYWH rect{position.x, position.y, size.w, size.h};
  AnimationStep(rect, region, frame);
  if (!(state & kDrawStateChanged)) return;
  // An object that is hidden or does not draw itself has no picture of its own to erase, so the
  // change is announced instead.
  if (draw_style & (kDrawStyleHidden | kDrawStyleNotSelfDraw)) {
    ActionNotify(this, kActionVisibilityChanged, nullptr);
  } else if (ObjTag2() == kKindHypertextElement && holder && InClassNamed(holder, "HyperFrame")) {
    Erase(nullptr, true, nullptr, nullptr);
  } else {
    Erase(&rect, true, nullptr, region ? &*region : nullptr);
  }
  // Cleared once the change is dealt with, so that a later step which changes nothing returns
  // early.
  state &= ~kDrawStateChanged;
}

// Appends every animation that drives this object to `out`, which is not emptied first, and
// returns the first one appended, or null when there are none.
NamedObject* NamedDrawingObject::IsAnimateObj(List<NamedObject*>& out) {
  NamedObject* first = nullptr;
  auto append = [&](NamedObject* animation) {
    out.Append(animation);
    if (!first) first = animation;
  };
  if (List<NamedObject*>::Link* const head = referrers.Head()) {
    // The list is a ring, so the walk ends on coming back to the head. The link moves on before
    // the filters, because a skipped item would otherwise be visited forever.
    List<NamedObject*>::Link* link = head;
    do {
      NamedObject* r = link->item;
      link = link->Next();
      // Referrers without a parent, and internal ones, do not count as animations of the object.
      if (!r || !r->parent || (r->flags & kObjInternal)) continue;
      const unsigned long kind = r->ObjTag2();
      KPAnimationInterface* kpa = kind == kKindKPAnimation ? AsKPAnimation(r) : nullptr;
      // A referrer may mention this object for other reasons, so it counts only when this object
      // is what it moves: the actor of a key-point animation or the target of a frame animation.
      if ((kpa && kpa->Actor() == this) || (kind == kKindFrameAnimation && AnimationTarget(r) == this)) append(r);
    } while (link != head);
  }
  if (controlNodes)
    for (TreeNode* node : ChildrenOf(controlNodes))
      if (NamedObject* control = NamedObjectOf(node); control && control->ObjTag2() == kKindAnimator) append(control);
  return first;
}

// ---- Collision --------------------------------------------------------------------------------

namespace {

// A drawable as the 2D collision tests see it.
class DrawableObstacle : public Drawable2DInterface {
 public:
  // Borrows the drawable, which must outlive the wrapper. CollisionDetect keeps one just for the
  // length of a single test.
  explicit DrawableObstacle(NamedDrawingObject* object) : object_(object) {}
  unsigned long ObjTag() override { return object_->ObjTag(); }
  OutlineInterface* GetOutline() override { return object_->GetOutline(); }
  WH SizeBeforeTransform() override { return object_->SizeBeforeTransform(); }
  WH OutlineBoundSize() override { return object_->OutlineBoundSize(nullptr); }

 private:
  NamedDrawingObject* object_;
};

// A sign of -1 takes a point into an obstacle's coordinates and 1 brings it back. The z value is
// left alone.
void Shift(XYZ& p, const XY& by, float sign) {
  p.x += sign * by.x;
  p.y += sign * by.y;
}

}  // namespace

bool NamedDrawingObject::CollisionDetect(NamedDrawingObject* mover, CollisionStruct& collision,
                                         List<NamedObject*>& obstacles, unsigned char mode) {
  if (!mover || obstacles.Empty()) return false;
  // The walk's position is kept in the list itself, so nothing inside the loop may start another
  // walk of it. The first obstacle hit in list order ends the search, even if a later one is
  // nearer.
  for (NamedObject* obstacle = obstacles.First(); obstacle; obstacle = obstacles.Next()) {
    if (auto* solid = dynamic_cast<Object3DInterface*>(obstacle)) {
      const ParticleState* particle = nullptr;
      // The mover is passed as null when it is not a 3D object. A 3D obstacle that is missed is
      // not tried again as a flat drawable.
      if (Collision3D(collision, solid, mode, particle, dynamic_cast<Object3DInterface*>(mover))) return true;
      continue;
    }
    NamedDrawingObject* drawable = DrawableOf(obstacle);
    if (!drawable) continue;
    const XY origin = drawable->DrawPosition();
    // The test works on a copy, so a miss leaves the caller's path unshifted for the next
    // obstacle. With the obstacle at (100, 50), a start at (90, 60) becomes (-10, 10).
    CollisionStruct local = collision;
    Shift(local.from, origin, -1);
    Shift(local.to, origin, -1);
    DrawableObstacle shape(drawable);
    if (!Collision2D(local, &shape)) continue;
    collision.contact = local.contact;
    // The contact goes back to the caller's coordinates: (0, 10) becomes (100, 60). The normal is
    // a direction and needs no shift.
    Shift(collision.contact, origin, 1);
    collision.normal = local.normal;
    collision.back_off = local.back_off;
    return true;
  }
  return false;
}
