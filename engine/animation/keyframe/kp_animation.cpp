/*
 * Plays the sections of an animation one after another and applies each step to the actor.
 * StartAnimation resets the counters and takes the first step; in timed play StepAnimation then
 * arms a timer whose event leads back to it, until SectionEnded finds no further section and no
 * repeat left. A drawn actor is captured, stepped and redrawn, while any other actor has its
 * attributes set from the interpolators by name. Starts and stops spread to child animations,
 * group members and the "next" object. Script handlers run in the middle of these paths, so
 * `actor` and `currentSection_` are tested again after them.
 */
#include "engine/animation/keyframe/kp_animation.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/keyframe/interpolator.h"
#include "engine/animation/keyframe/kp_section.h"
#include "engine/app/app_context.h"
#include "engine/app/library/object_groups.h"
#include "engine/core/memory.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

namespace {

// Milliseconds before an automatic start whose start time is 0.
constexpr int32_t kKPAutoStartDelay = 50;
// Milliseconds between attempts to start while the content is still loading.
constexpr int32_t kKPLoadingRetryDelay = 500;
// Marks a rectangle that was not filled in; callers test `x` against it and then pass null instead
// of the rectangle.
constexpr float kUnset = 100000.0f;
// The class tag of an object whose x and y stand for its child's.
constexpr unsigned long kTagStandsForChild = 0x80000;
// The node flag of an object that an animation step made.
constexpr unsigned long kObjMadeByStep = 0x2000000;
// Actions that ask for the redraw of an object drawn by others.
enum : unsigned short {
  kActionRedrawNow = 38,
  kActionRedrawLater = 39,
  kActionChangedUnseen = 40,
  kActionTextureTimed = 96,
  kActionTextureNow = 97,
};

// Such an object can still hang in the tree, so walks over children and calls to "next" have to
// skip it. `object` must not be null.
bool Dropped(NamedObject* object) { return object->flags & (kObjMarkedDestroy | kObjDeleteFlag); }

bool Hidden(NamedDrawingObject* object) { return object->draw_style & kDrawStyleHidden; }
bool InTexture(NamedDrawingObject* object) { return object->state & kDrawStateInAncestorTexture; }
bool NotSelfDraw(NamedDrawingObject* object) { return object->draw_style & kDrawStyleNotSelfDraw; }

// A "$input" dictionary for a handler of `receiver`, outside its children.
Dictionary* NewInput(NamedObject* receiver) {
  auto* args = new Dictionary("$input", receiver);
  args->Detach();
  return args;
}

// A class that is unknown, or that comes back as Void, is passed as a plain object. `object` may
// be null: SectionEnded passes a null section after the last one.
void AddTypedObject(Dictionary* args, const char* name, NamedObject* object, const char* className) {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass(className) : nullptr;
  if (!type || type == KernelType(kKernelVoid)) type = KernelType(kKernelObject);
  TaggedValue value(type, ZeroValue());
  value.value.p = object;
  AddObjectArgument(args, name, value);
}

void AddInt(Dictionary* args, const char* name, int32_t number) {
  TaggedValue value(KernelType(kKernelInt), ZeroValue());
  value.value.i = number;
  AddObjectArgument(args, name, value);
}

// Whatever the handler returns is dropped.
void Raise(NamedObject* receiver, const char* event, Dictionary* args) {
  TaggedValue result;
  receiver->CallScript(event, args, result);
  result.Clearance();
}

// The rectangle and region an object covers before a step.
void CaptureBeforeStep(NamedDrawingObject* object, bool update, XYWH& rect, ClipRegion& region) {
  while (object) {
    NamedDrawingObject* holder = DrawableOf(object->parent);
    os::Region covered;
    // Tested before the hidden style and before `update`, so a child of such a holder is captured
    // even when it is hidden or the animation asks for no update. Its own position and size are
    // used instead of the bounds that ChildBoundRect gives.
    if (holder && (holder->ObjTag() & kTagStandsForChild)) {
      const XY at = object->Position();
      const WH size = object->Size();
      rect = XYWH{at.x, at.y, size.w, size.h};
      if (object->GetThisClipRegion(false, covered)) region = std::move(covered);
      return;
    }
    if (Hidden(object)) {
      object = holder;
      continue;
    }
    if (InTexture(object) || NotSelfDraw(object) || (object->ObjTag() & kTag3DObject) || !update) return;
    XY at{};
    WH size{};
    object->ChildBoundRect(at, size, nullptr, nullptr);
    rect = XYWH{at.x, at.y, size.w, size.h};
    if (object->GetThisClipRegion(false, covered)) region = std::move(covered);
    return;
  }
}

// Looks at ancestors only: `object` itself is not a candidate, and null gives null.
NamedObject* EnclosingOfClass(NamedObject* object, const char* className) {
  for (NamedObject* up = object ? object->ParentObject() : nullptr; up; up = up->ParentObject())
    if (InClassNamed(up, className)) return up;
  return nullptr;
}

void RedrawLater(NamedDrawingObject* target, ClipRegion& old) {
  if (!g_platformContext) return;
  os::Region own;
  if (target->GetClipRegion(own)) {
    // Old and new cover are joined so that the place the object has left is repainted together
    // with the one it has reached.
    if (old) own.Combine(own, *old, os::RegionOp::Or);
    g_platformContext->RequestUpdate(target, std::move(own));
  } else {
    // Without a region of its own the target is updated with the old one alone. Both branches may
    // leave `old` used up, which is why RefreshAnimatedObject resets it at the end.
    g_platformContext->RequestUpdate(target, std::move(old));
  }
}

void RedrawNow(NamedDrawingObject* target, XYWH* rect, ClipRegion& old) {
  target->Erase(rect, true, nullptr, old ? &*old : nullptr);
}


// Whether `object` has an attribute (native or declared in script) named
// `name` that takes values of `type`.
bool DrivesAttribute(NamedObject* object, const char* name, ObjType* type) {
  // An object attribute is known by its declared class: the object it holds
  // may be of a narrower one.
  ObjType* own = name ? object->MyClass() : nullptr;
  ObjName* member = own ? own->SearchMember(name) : nullptr;
  if (ObjType* declared = member ? member->GetFaceType() : nullptr; declared && IsObjectType(declared))
    return declared->AcceptType(type);
  TaggedValue held;
  const bool found = name && object->GetAttributeValue(name, held);
  // Read before the value is cleared. An attribute that is not found, or that holds no type, is
  // not driven.
  ObjType* current = found ? held.Type() : nullptr;
  held.Clearance();
  return current && current->AcceptType(type);
}

}  // namespace

// The redraw after a step: timed steps ask for an update of the region,
// others redraw at once.
void RefreshAnimatedObject(NamedDrawingObject* object, ClipRegion& old, XYWH* rect, bool timed, bool update) {
  if (Hidden(object)) {
    // An object made by a step is shown through its holder, so the holder is redrawn although the
    // object itself is hidden.
    if (object->flags & kObjMadeByStep) {
      if (NamedDrawingObject* holder = DrawableOf(object->parent)) {
        if (timed)
          RedrawLater(holder, old);
        else
          RedrawNow(holder, rect, old);
      }
    } else {
      object->ActionNotify(object, update ? kActionRedrawLater : kActionChangedUnseen, nullptr);
      // StepActor reads this bit after the next step to see whether anything changed; left set, it
      // would report this step's change again.
      object->state &= ~kDrawStateChanged;
    }
  } else if (InTexture(object)) {
    if (NamedObject* texture = EnclosingOfClass(object, "TextureObject"))
      texture->ActionNotify(object, timed ? kActionTextureTimed : kActionTextureNow, rect);
    object->state &= ~kDrawStateChanged;
  } else if (NotSelfDraw(object)) {
    const unsigned short code = update ? (timed ? kActionRedrawNow : kActionRedrawLater) : kActionChangedUnseen;
    object->ActionNotify(object, code, nullptr);
    object->state &= ~kDrawStateChanged;
  } else if (update && !(object->state & kDrawStateHiddenMark)) {
    NamedDrawingObject* target = object;
    // An element of a hypertext is redrawn through the text around it, or through its parent when
    // there is no such text.
    if (object->ObjTag2() == kKindHypertextElement) {
      NamedDrawingObject* text = DrawableOf(EnclosingOfClass(object, "HyperText"));
      target = text ? text : DrawableOf(object->parent);
    }
    if (target) {
      if (timed)
        RedrawLater(target, old);
      else
        RedrawNow(target, rect, old);
    }
    object->state &= ~kDrawStateChanged;
  }
  // Also done when nothing was redrawn, so the caller must not use the region after this call.
  old.reset();
}

KPAnimation::KPAnimation(unsigned long classID, const char* name, NamedObject* parent)
    : NamedObject(classID, name, static_cast<NamedNode*>(parent)) {}

// ---- Life cycle ---------------------------------------------------------------------------------

void KPAnimation::Initialize() {
  // Read before the base call, so that joining the group, choosing the actor and arming the start
  // happen on the first initialisation only.
  const bool first = !(flags & kObjInitialized);
  NamedObject::Initialize();
  if (!first) return;
  JoinGroup();
  NamedObject* encloser = ParentObject();
  // The enclosing object becomes the actor by default, but not when it is an animation: a nested
  // animation is started by its parent, and GetControlObject finds the actor further up.
  if (!actor && encloser && !dynamic_cast<KPAnimation*>(encloser)) {
    actor = encloser;
    actor->AddRefObject(this);
  }
  // A negative start time switches the automatic start off; 0 becomes the short default delay, and
  // a positive value is used as it is.
  if ((style & kStyleAutoStart) && startTime >= 0)
    ArmTimer(kAnimationTimerStart, startTime == 0 ? kKPAutoStartDelay : startTime);
}

void KPAnimation::Clearance() {
  MemFree(group);
  group = nullptr;
  // Pending timers go before the base clears the object, so that no step reaches an animation that
  // is being taken down.
  if (g_appContext) g_appContext->DeleteTimerEvent(this, uint32_t(-1));
  NamedObject::Clearance();
}

void KPAnimation::MarkDestroy() {
  // Steps stop as soon as the animation is marked; WhenTimerEvent tests the mark as well.
  if (g_appContext) g_appContext->DeleteTimerEvent(this, uint32_t(-1));
  NamedObject::MarkDestroy();
}

// Clears the field that held the deleted object and returns the address of that field. Objects
// other than the actor and "next" are left to the base class.
void* KPAnimation::RefObjectDeleted(NamedObject* deleted) {
  if (deleted && deleted == actor) {
    actor = nullptr;
    return &actor;
  }
  if (deleted && deleted == next) {
    next = nullptr;
    return &next;
  }
  return NamedObject::RefObjectDeleted(deleted);
}

void KPAnimation::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // Both fields are looked at because one object may be actor and "next" at once. The test of
  // `old` keeps empty fields from being filled.
  for (NamedObject** held : {&actor, &next})
    if (old && *held == old) *held = now;
  NamedObject::RefObjectChanged(old, now);
}

bool KPAnimation::AllowAttrChange(void* field, TaggedValue& value) {
  // Has to happen while `group` still holds the old name, as LeaveGroup finds the membership by
  // it. WhenAttributeChanged joins the new group afterwards.
  if (field == &group) LeaveGroup();
  return NamedObject::AllowAttrChange(field, value);
}

void KPAnimation::WhenAttributeChanged(void* field) {
  // Before initialisation the name is only stored; Initialize does the joining then.
  if (field == &group && (flags & kObjInitialized)) JoinGroup();
  NamedObject::WhenAttributeChanged(field);
}

void KPAnimation::JoinGroup() {
  if (!group || !*group) return;
  Dictionary* members = GetObjectGroup(group, true);
  // The group is made when it does not exist yet. The lookup keeps an animation from being listed
  // twice, for instance when the same name is set again.
  if (members && !FindGroupItem(this, members)) new GroupItem(members, this);
}

void KPAnimation::LeaveGroup() {
  if (!group || !*group) return;
  if (GroupItem* item = FindGroupItem(this, GetObjectGroup(group, false))) RemoveAndFree(item);
}

// ---- Sections -----------------------------------------------------------------------------------

KPSection* KPAnimation::FirstKPSection() {
  // Children may also be nested animations or other objects, so the cast picks out the sections.
  for (TreeNode* node : ChildrenOf(this))
    if (auto* section = dynamic_cast<KPSection*>(NamedObjectOf(node)); section && !Dropped(section)) return section;
  return nullptr;
}

KPSection* KPAnimation::NextKPSection(KPSection* section) {
  for (TreeNode* node = SiblingBeside(section, true); node; node = SiblingBeside(node, true))
    if (auto* found = dynamic_cast<KPSection*>(NamedObjectOf(node)); found && !Dropped(found)) return found;
  return nullptr;
}

KPSection* KPAnimation::PreviousKPSection(KPSection* section) {
  for (TreeNode* node = SiblingBeside(section, false); node; node = SiblingBeside(node, false))
    if (auto* found = dynamic_cast<KPSection*>(NamedObjectOf(node)); found && !Dropped(found)) return found;
  return nullptr;
}

KPSection* KPAnimation::LastKPSection() {
  KPSection* last = nullptr;
  for (KPSection* section = FirstKPSection(); section; section = NextKPSection(section)) last = section;
  return last;
}

KPSectionInterface* KPAnimation::CurrentSection() { return currentSection_; }

void KPAnimation::AddKPSection(KPSection* section) {
  // Keeps the running total that GetDelta divides by. TotalSteps does not use it, but counts
  // afresh at the current frame rate.
  if (section) totalSteps_ += section->StepNumber(0);
}

int KPAnimation::TotalSteps() {
  const int fps = GetFPS();
  // Summed in 64 bits and clamped on return, so that many long sections cannot overflow the int.
  int64_t total = 0;
  for (KPSection* section = FirstKPSection(); section; section = NextKPSection(section))
    total += section->StepNumber(fps);
  return int(std::clamp<int64_t>(total, 0, INT32_MAX));
}

// The section being played decides, then the first section; 20 applies when there is none.
int KPAnimation::GetFPS() {
  if (currentSection_) return currentSection_->GetFPS();
  if (KPSection* first = FirstKPSection()) return first->GetFPS();
  return 20;
}

float KPAnimation::GetDelta() const {
  // Position in the whole animation, counted from step 0: with 11 steps, step 5 gives 5 / 10 = 0.5
  // and step 10 gives 1. The test keeps a single step from dividing by 0.
  return totalSteps_ > 1 ? float(currentStep_) / float(totalSteps_ - 1) : 0.0f;
}

// ---- Timers -------------------------------------------------------------------------------------

bool KPAnimation::ContentLoading() const { return flags & kObjLoadedDetached; }

void KPAnimation::ArmTimer(uint32_t code, int32_t delay) {
  // A negative delay counts as 0. Without an application context nothing is armed, so no timed
  // step follows.
  if (g_appContext) g_appContext->AddTimerEvent(0, this, code, nullptr, uint32_t(std::max(delay, 0)));
}

// While loading lasts, the start event arms itself again through WhenTimerEvent; the real start
// comes with the first event after it.
void KPAnimation::RequestStart() {
  if (ContentLoading())
    ArmTimer(kAnimationTimerStart, kKPLoadingRetryDelay);
  else
    StartAnimation(true);
}

void KPAnimation::WhenTimerEvent(unsigned int code, void*) {
  if (Dropped(this)) return;
  if (code == kAnimationTimerStep) {
    // The pause is over once its timer fires, so the step runs with the running status.
    if (status_ == kAnimationWaiting) status_ = kAnimationRunning;
    StepAnimation(true);
  } else if (code == kAnimationTimerStart) {
    RequestStart();
  }
}

// Only records the pause. The timer is armed by StepAnimation, when the step of the section
// reports that it is suspended.
void KPAnimation::Wait(int32_t ms, uint16_t value) {
  waitTime_ = ms;
  waitValue_ = value;
  status_ = kAnimationWaiting;
}

// ---- Start --------------------------------------------------------------------------------------

// A section without steps, with a negative repeat or with disordered
// keyframes cannot be played: the animation is not started and says why
// once.
bool KPAnimation::Playable() {
  for (KPSection* section = FirstKPSection(); section; section = NextKPSection(section)) {
    const char* fault = section->Fault();
    if (!fault) continue;
    if (!faultLogged_ && g_scriptContext) {
      const char* name = Name() ? Name() : "";
      const char* sectionName = section->Name() ? section->Name() : "";
      g_scriptContext->LogFault(std::string("KPAnimation \"") + name + "\" does not start: its section \"" +
                                sectionName + "\" " + fault);
    }
    // Keeps a repeated start from logging the same trouble again; a later check that passes clears
    // it, so a new fault is logged once more.
    faultLogged_ = true;
    return false;
  }
  faultLogged_ = false;
  return true;
}

void KPAnimation::TellActorStart() {
  if (NamedDrawingObject* drawable = DrawableOf(actor)) {
    // Only an object that draws itself is unhidden here; one in a texture or drawn by others keeps
    // its hidden style.
    if (Hidden(drawable) && !InTexture(drawable) && !NotSelfDraw(drawable)) drawable->draw_style &= ~kDrawStyleHidden;
    drawable->KPAnimationStart(this);
  } else if (actor) {
    NamedObjectAnimationStart();
  }
}

void KPAnimation::TellActorStop() {
  if (NamedDrawingObject* drawable = DrawableOf(actor))
    drawable->KPAnimationStop(this);
  else if (actor)
    NamedObjectAnimationStop();
}

// The list is fixed when it is taken, so a child added by a handler during a start or stop is not
// reached by that round.
std::vector<KPAnimation*> KPAnimation::ChildAnimations() {
  std::vector<KPAnimation*> children;
  for (TreeNode* node : ChildrenOf(this))
    if (auto* child = dynamic_cast<KPAnimation*>(NamedObjectOf(node)); child && !Dropped(child))
      children.push_back(child);
  return children;
}

void KPAnimation::StartAnimation(bool timed) {
  // A start reached again through the chain of "next" animations, whose
  // first steps may end them at once, would never come back.
  if (status_ == kAnimationRunning || starting_) return;
  if (!Playable()) return;
  starting_ = true;
  // The rewound status is kept until the first step, which puts the result of the section in its
  // place.
  if (status_ != kAnimationRewound) status_ = kAnimationStarting;
  currentStep_ = 0;
  repeatCounter_ = 0;
  firstSection_ = currentSection_ = FirstKPSection();
  if (currentSection_) {
    TellActorStart();
    NotifyKPAnimationTargets(this, kActionAnimationStarted, nullptr);
    // Tested again because the actor and the targets have just been told of the start and may have
    // changed the animation.
    if (currentSection_) currentSection_->Start();
  }
  // The first step is taken at once; waiting begins after it.
  StepAnimation(timed);
  for (KPAnimation* child : ChildAnimations()) child->StartAnimation(timed);
  StartGroup(timed);
  // A status set by the first step, such as waiting or idle, is left alone.
  if (status_ == kAnimationRewound || status_ == kAnimationStarting) status_ = kAnimationRunning;
  // Without timers "next" is started along with this animation. In timed play SectionEnded starts
  // it when the last pass is over.
  if (!timed && next && !Dropped(next)) {
    if (auto* following = dynamic_cast<KPAnimation*>(next))
      following->StartAnimation(false);
    else
      next->ExecuteAnimation(0);
  }
  starting_ = false;
}

namespace {

// The members of the group other than this animation, as they are now;
// each is looked up again before it is told, so that members may leave
// meanwhile.
template <class Each>
void ForGroupMembers(const char* name, NamedObject* self, Each each) {
  Dictionary* members = name && *name ? GetObjectGroup(name, false) : nullptr;
  if (!members) return;
  std::vector<NamedObject*> listed;
  for (TreeNode* node : ChildrenOf(members))
    if (auto* item = dynamic_cast<GroupItem*>(node); item && item->object && item->object != self)
      listed.push_back(item->object);
  for (NamedObject* member : listed)
    if (FindGroupItem(member, members) && !Dropped(member)) each(member);
}

}  // namespace

void KPAnimation::StartGroup(bool timed) {
  ForGroupMembers(group, this, [timed](NamedObject* member) {
    if (auto* animation = dynamic_cast<KPAnimation*>(member)) {
      // The name is taken away while the member starts, so that its own StartGroup finds no group
      // and does not start all the members over again. It is put back afterwards, and the
      // membership itself is untouched.
      char* kept = animation->group;
      animation->group = nullptr;
      animation->StartAnimation(timed);
      animation->group = kept;
    } else if (member->ObjTag() & 0x1000000) {
      member->ExecuteAnimation(timed ? 2 : 0);
    }
  });
}

void KPAnimation::StopGroup(bool reset) {
  ForGroupMembers(group, this, [reset](NamedObject* member) {
    if (auto* animation = dynamic_cast<KPAnimation*>(member)) {
      // Hidden for the same reason as in StartGroup: the stop should reach each member from here
      // and not spread again from the member.
      char* kept = animation->group;
      animation->group = nullptr;
      animation->StopAnimation(reset);
      animation->group = kept;
    } else if (member->ObjTag() & 0x1000000) {
      member->ExecuteAnimation(reset ? 0 : 3);
    }
  });
}

// ---- Steps --------------------------------------------------------------------------------------

void KPAnimation::StepActor(bool timed) {
  NamedDrawingObject* drawable = DrawableOf(actor);
  if (!drawable) {
    NamedObjectAnimationStep(timed);
    return;
  }
  bool update = !(style & kStyleNoUpdate);
  XYWH rect{kUnset, kUnset, kUnset, kUnset};
  ClipRegion region;
  // The old place is taken before the handler and the step, as either may move the actor.
  CaptureBeforeStep(drawable, update, rect, region);
  const bool callback = style & kStyleStepCallback;
  if (callback) {
    Dictionary* args = NewInput(drawable);
    AddTypedObject(args, "kpa", this, "KPAnimation");
    AddInt(args, "step", currentStep_);
    Raise(drawable, "OnKPAnimationStep", args);
    // The handler may have stopped the animation or freed the actor.
    if (DrawableOf(actor) != drawable || !currentSection_) return;
  }
  drawable->KPAnimationStep(this, rect, region);
  // With the step callback the actor is still stepped, but no redraw is asked for here.
  if (callback) return;
  // A step that changed nothing still goes on to the refresh, which then sends the unseen-change
  // notice where one applies and drops the region.
  if (!(drawable->state & kDrawStateChanged)) update = false;
  RefreshAnimatedObject(drawable, region, rect.x == kUnset ? nullptr : &rect, timed, update);
}

void KPAnimation::StepAnimation(bool timed) {
  if (!currentSection_) return;
  // An actor that is still loading is not touched, but the section goes on counting, so those
  // steps pass without being shown.
  if (actor && !(actor->flags & kObjLoadedDetached)) StepActor(timed);
  if (!currentSection_) return;
  // Counted after the actor was stepped, so the first step shown is number 0.
  ++currentStep_;
  // The result of the section becomes the status of the animation, and the tests below read it
  // from there.
  status_ = currentSection_->Step();
  if (status_ == kSectionEnded) {
    SectionEnded(timed);
    return;
  }
  if (status_ == kSectionSuspend) {
    TaggedValue result;
    CallScript("OnAnimationSuspend", nullptr, result);
    result.Clearance();
    // With no positive wait time, or in untimed play, no timer is armed and the animation stays
    // suspended until something else steps it.
    if (waitTime_ > 0 && timed) ArmTimer(kAnimationTimerStep, waitTime_);
    return;
  }
  if (timed) ArmTimer(kAnimationTimerStep, currentSection_->WaitInterval());
}

void KPAnimation::SectionEnded(bool timed) {
  // Advanced before the handler is called, so "kpsec" is the section that follows, and null after
  // the last one.
  currentSection_ = NextKPSection(currentSection_);
  if (actor) {
    Dictionary* args = NewInput(actor);
    AddTypedObject(args, "kpsec", currentSection_, "KPSection");
    Raise(actor, "OnKPSectionEnd", args);
  }
  if (!currentSection_) {
    ++repeatCounter_;
    // One pass is counted each time the sections run out. With `repeat` 3 the counter reaches 3
    // after the third pass and the animation ends; with `repeat` 0 or the loop style it starts
    // over every time.
    if (!(style & kStyleLoop) && repeat != 0 && repeatCounter_ >= repeat) {
      status_ = kAnimationIdle;
      repeatCounter_ = 0;
      // Sent as a timer event to "next" itself, which may be any object that handles the start
      // code. A negative `nextStart` means no delay.
      if (next && g_appContext) g_appContext->AddTimerEvent(0, next, kAnimationTimerStart, nullptr, uint32_t(std::max(nextStart, 0)));
      NotifyKPAnimationTargets(this, kActionAnimationStopped, nullptr);
      TellActorStop();
      return;
    }
    // The first section is looked up again only when none was remembered from the start.
    if (!firstSection_) firstSection_ = FirstKPSection();
    currentSection_ = firstSection_;
    if (!currentSection_) return;
  }
  currentSection_->Start();
  status_ = kAnimationRunning;
  // The new section does not step at once: its first step comes after its own wait.
  if (timed) ArmTimer(kAnimationTimerStep, currentSection_->WaitInterval());
}

// ---- Stop ---------------------------------------------------------------------------------------

void KPAnimation::StopAnimation(bool reset) {
  if (status_ == kAnimationIdle) return;
  if (g_appContext) g_appContext->DeleteTimerEvent(this, uint32_t(-1));
  // Set before the stop is passed on, so that a chain of "next" animations, or a group, that leads
  // back here ends at the idle test above.
  status_ = kAnimationIdle;
  if (next && !Dropped(next)) {
    if (auto* following = dynamic_cast<KPAnimation*>(next))
      following->StopAnimation(reset);
    else
      next->ExecuteAnimation(reset ? 0 : 3);
  }
  // Without `reset` the counters and the sections stay where they were, so the actor can rest at
  // the step it has reached.
  if (reset) {
    repeatCounter_ = 0;
    currentStep_ = 0;
    for (KPSection* section = FirstKPSection(); section; section = NextKPSection(section)) section->Stop();
  }
  TellActorStop();
  NotifyKPAnimationTargets(this, kActionAnimationStopped, nullptr);
  for (KPAnimation* child : ChildAnimations()) child->StopAnimation(reset);
  StopGroup(reset);
}

// ---- Actors that are not drawn ------------------------------------------------------------------

void KPAnimation::NamedObjectAnimationStart() {
  if (!actor) return;
  Dictionary* args = NewInput(actor);
  AddTypedObject(args, "kpa", this, "KPAnimation");
  Raise(actor, "OnKPAnimationStart", args);
  // The actor is read again since the handler may have removed it. What gets shown is the drawn
  // object around the actor, as the actor has no picture of its own.
  NamedDrawingObject* encloser = actor ? DrawableOf(actor->GetGraphicEncloser()) : nullptr;
  if (encloser && Hidden(encloser) && !InTexture(encloser) && !NotSelfDraw(encloser))
    encloser->draw_style &= ~kDrawStyleHidden;
}

void KPAnimation::NamedObjectAnimationStop() {
  if (!actor) return;
  Dictionary* args = NewInput(actor);
  AddTypedObject(args, "kpa", this, "KPAnimation");
  Raise(actor, "OnKPAnimationStop", args);
  // The style is needed for hiding, and the actor is tested again after its handler.
  if (!(style & kStyleHideWhenStop) || !actor) return;
  if (NamedDrawingObject* encloser = DrawableOf(actor->GetGraphicEncloser())) encloser->Hide(1);
}

void KPAnimation::NamedObjectAnimationStep(bool timed) {
  // The handler runs in addition to the step: unlike for a drawn actor, the redraw below still
  // takes place.
  if (style & kStyleStepCallback) {
    Dictionary* args = NewInput(actor);
    AddTypedObject(args, "kpa", this, "KPAnimation");
    AddInt(args, "step", currentStep_);
    Raise(actor, "OnKPAnimationStep", args);
  }
  if (!actor || !currentSection_) return;
  for (Interpolator* interpolator : currentSection_->InterpolatorChildren()) {
    ObjType* type = interpolator->KPAttrType();
    // The name of an interpolator is the attribute it drives, so one without a name, or without a
    // value type, has nothing to set here.
    if (interpolator->IsAnonymous() || !type) continue;
    if (!DrivesAttribute(actor, interpolator->Name(), type)) continue;
    TaggedValue value;
    NamedObject* replaced = nullptr;
    // An outline is an object that has to be made and owned, so it takes its own path; the other
    // kinds just compute a value.
    if (interpolator->KPType() != kKPTypeOutline)
      interpolator->Current(currentSection_, value);
    else if (!OutlineStepValue(interpolator, value, replaced))
      continue;
    NamedDrawingObject* drawn = nullptr;
    // The nearest drawn ancestor shows the change. If that is a 3D object, no redraw is asked for
    // from here.
    for (NamedObject* up = actor->ParentObject(); up && !drawn; up = up->ParentObject()) drawn = DrawableOf(up);
    ClipRegion region;
    XYWH rect{kUnset, kUnset, kUnset, kUnset};
    if (drawn && (drawn->ObjTag() & kTag3DObject)) drawn = nullptr;
    if (drawn) {
      os::Region covered;
      if (drawn->GetThisClipRegion(false, covered)) region = std::move(covered);
      // Only an immediate redraw uses the rectangle; a timed one works from the region.
      if (!timed) {
        NamedDrawingObject* holder = DrawableOf(drawn->parent);
        const XY at = holder && (holder->ObjTag() & kTagStandsForChild) ? drawn->Position() : drawn->ActualDrawPosition();
        const WH size = drawn->Size();
        rect = XYWH{at.x, at.y, size.w, size.h};
      }
    }
    // The region above was taken before this line, as the new value may change what the drawn
    // object covers.
    actor->SetAttributeValue(interpolator->Name(), value);
    value.Clearance();
    // The old object goes only after the attribute holds the new one; the other way round the
    // attribute would point to a deleted object.
    if (replaced) actor->DeleteChild(replaced, 0, 1);
    if (drawn) RefreshAnimatedObject(drawn, region, rect.x == kUnset ? nullptr : &rect, timed, true);
  }
}

bool KPAnimation::OutlineStepValue(Interpolator* interpolator, TaggedValue& value, NamedObject*& replaced) {
  NamedObject* made = interpolator->MakeValueObject(currentSection_);
  if (!made) return false;
  TaggedValue held;
  NamedObject* old = nullptr;
  // The object held now is needed to decide whether it can be kept. An attribute that is missing
  // or holds no object leaves `old` null.
  if (actor->GetAttributeValue(interpolator->Name(), held) && IsObjectCode(held.Kind()))
    old = static_cast<NamedObject*>(held.value.p);
  held.Clearance();
  NamedObject* stored = made;
  // When the old object can take over the new one, the new one is freed and the old one stays in
  // the attribute, so such a step leaves no extra object behind.
  if (old && interpolator->TakeOver(old, made)) {
    made->RemoveForDelete();
    TreeNode::Free(made);
    stored = old;
  } else {
    made->Reparent(actor);
    made->flags |= kObjMadeByStep;
    // Only an object that an earlier step made is handed back for deletion; one that was in the
    // attribute before the animation is left in place.
    if (old && (old->flags & kObjMadeByStep)) replaced = old;
  }
  // The value carries the class of the object that is really stored, whichever of the two that is.
  value = TaggedValue(stored->MyClass(), ZeroValue());
  value.value.p = stored;
  return true;
}

// ---- Animated objects ---------------------------------------------------------------------------

NamedObject* KPAnimation::IsAnimateObj(List<NamedObject*>& out) {
  // The animation is added once, even if it is asked several times with the same list.
  if (!out.Contains(this)) out.Append(this);
  return this;
}

// A nested animation without an actor uses that of the nearest enclosing animation that has one.
// The search ends with null at a parent that is not an animation.
NamedObject* KPAnimation::GetControlObject() {
  if (actor) return actor;
  if (auto* holder = dynamic_cast<KPAnimation*>(ParentObject())) return holder->GetControlObject();
  return nullptr;
}
