/*
 * Exchanges one drawable for another while a key-point animation runs with the transition as its
 * actor. StartTransition provides the animation, which calls back: KPAnimationStart takes the
 * pictures and hides the real objects, KPAnimationStep stores the progress in delta and asks for a
 * redraw, and KPAnimationStop settles what stays visible. DrawSelf paints from the stored picture
 * and delta. The objects involved are counted references set through Hold and Release. For the
 * length of a run the transition may sit under another parent, with owner remembering the real
 * one.
 */
#include "engine/animation/transitions/transition.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/animation/keyframe/kp_animation.h"
#include "engine/animation/keyframe/kp_section.h"
#include "engine/app/app_context.h"
#include "engine/platform/draw/image_drawing.h"
#include "engine/platform/draw/image_from_device.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr int32_t kTransitionAutoStartDelay = 50;
constexpr int32_t kTransitionLoadingRetryDelay = 500;
constexpr float kTransitionDefaultRate = 20;

bool Dropped(NamedObject* object) { return object->flags & (kObjMarkedDestroy | kObjDeleteFlag); }
bool Hidden(NamedDrawingObject* object) { return object->draw_style & kDrawStyleHidden; }

// Whether `inner` lies in the subtree under `outer`.
bool Inside(TreeNode* inner, TreeNode* outer) {
  // The walk begins at the parent, so an object does not count as inside itself, and a null inner
  // gives false.
  for (TreeNode* up = inner ? inner->parent : nullptr; up; up = up->parent)
    if (up == outer) return true;
  return false;
}

unsigned long ClassIdOf(const char* name) {
  ObjType* type = RegisteredType(name);
  // Zero stands for a class that is not registered; CreateAnimation then builds nothing.
  return type ? type->ClassID() : 0;
}

void Raise(NamedObject* receiver, const char* event) {
  TaggedValue result;
  receiver->CallScript(event, nullptr, result);
  result.Clearance();
}

// The object drawn into a picture; `at` and `extent` receive its place and
// size even when no picture could be made (no drawing device).
ImagePtr Capture(NamedDrawingObject* object, XY& at, WH& extent) {
  std::unique_ptr<DrawDeviceContext> raster = object->GetObjectRasterImage(at, extent, 0, nullptr, nullptr);
  return ImagePtr(raster ? CreateImage(raster.get()) : nullptr);
}

// Both limits are exact in a double, so a result such as 3e9 becomes 2147483647 instead of
// overflowing the cast.
int32_t ClampToInt(double value) { return int32_t(std::clamp(value, double(INT32_MIN), double(INT32_MAX))); }

}  // namespace

Transition* AsTransitionObject(NamedObject* object) {
  return object && object->ObjTag2() == kKindTransition ? dynamic_cast<Transition*>(object) : nullptr;
}

Transition::Transition(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent) {}

// ---- References -------------------------------------------------------------------------------

void Transition::Release(NamedObject*& held) {
  if (held) held->SubRefObject(this);
  held = nullptr;
}

void Transition::Hold(NamedObject*& slot, NamedObject* object) {
  // Holding the same object again must not touch the count; releasing it first could drop the last
  // reference.
  if (slot == object) return;
  Release(slot);
  slot = object;
  if (object) object->AddRefObject(this);
}

void Transition::SetObjectInTransition(NamedDrawingObject* in, NamedDrawingObject* out, NamedDrawingObject* by) {
  // The three slots count separately, and a null argument simply empties its slot.
  HoldDrawable(objIn, in);
  HoldDrawable(objOut, out);
  HoldDrawable(holder, by);
}

void* Transition::RefObjectDeleted(NamedObject* deleted) {
  if (!deleted) return NamedDrawingObject::RefObjectDeleted(deleted);
  // In this and the following branches the slot is emptied without SubRefObject, because the
  // object is already being deleted, and the slot's address is returned. Objects not held here are
  // left to the base class.
  if (deleted == owner) {
    // The run moved the transition away from the owner that is going now;
    // the transition goes with it, and its run steps no more.
    owner = nullptr;
    inTransition = kTransitionIdle;
    if (g_appContext) {
      g_appContext->DeleteTimerEvent(this, uint32_t(-1));
      if (animation) g_appContext->DeleteTimerEvent(animation, uint32_t(-1));
    }
    if (parent) RemoveForDelete();
    if (g_scriptContext) g_scriptContext->DeleteObject(this);
    return &owner;
  }
  if (deleted == holder) {
    holder = nullptr;
    return &holder;
  }
  if (deleted == objOut) {
    objOut = nullptr;
    return &objOut;
  }
  if (deleted == objIn) {
    objIn = nullptr;
    return &objIn;
  }
  if (deleted == animation) {
    animation = nullptr;
    return &animation;
  }
  return NamedDrawingObject::RefObjectDeleted(deleted);
}

void Transition::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old) {
    // These three slots are typed as drawables, so a successor that cannot be drawn leaves them
    // null, while animation and owner accept whatever object comes.
    if (holder == old) holder = DrawableOf(now);
    if (objOut == old) objOut = DrawableOf(now);
    if (objIn == old) objIn = DrawableOf(now);
    if (animation == old) animation = now;
    if (owner == old) owner = now;
  }
  NamedDrawingObject::RefObjectChanged(old, now);
}

void Transition::BeforeChildClearance() {
  // The slots are emptied before the references are given up, so a call that comes back into this
  // object meanwhile finds nothing to release twice.
  NamedObject* held[] = {holder, objOut, objIn, animation, owner};
  holder = objOut = objIn = nullptr;
  animation = owner = nullptr;
  for (NamedObject* object : held)
    if (object) object->SubRefObject(this);
  NamedDrawingObject::BeforeChildClearance();
}

void Transition::Clearance() {
  if (g_appContext) g_appContext->DeleteTimerEvent(this, uint32_t(-1));
  firstImage.reset();
  secondImage.reset();
  NamedDrawingObject::Clearance();
}

// ---- Start ------------------------------------------------------------------------------------

void Transition::Initialize() {
  // Read before the base call, which may set the flag; afterwards a first initialization could not
  // be told from a repeated one.
  const bool first = !(flags & kObjInitialized);
  NamedDrawingObject::Initialize();
  // A negative start time rules out the automatic start. Zero waits 50 ms, and a value such as 800
  // is used as the delay itself.
  if (!first || !(style & kTransitionAutoStart) || startTime < 0 || !g_appContext) return;
  g_appContext->AddTimerEvent(0, this, kAnimationTimerStart, nullptr,
                              uint32_t(startTime == 0 ? kTransitionAutoStartDelay : startTime));
}

bool Transition::ContentLoading() const { return flags & kObjLoadedDetached; }

void Transition::RequestStart() {
  if (ContentLoading()) {
    // The timer leads back here through WhenTimerEvent, so the request keeps repeating until the
    // loading flag is gone.
    if (g_appContext) g_appContext->AddTimerEvent(0, this, kAnimationTimerStart, nullptr, kTransitionLoadingRetryDelay);
    return;
  }
  StartTransition(true);
}

void Transition::WhenTimerEvent(unsigned int code, void* data) {
  if (code != kAnimationTimerStart) {
    NamedDrawingObject::WhenTimerEvent(code, data);
    return;
  }
  // A timer set earlier can still fire after the transition was marked for deletion; it must not
  // begin a run then.
  if (!Dropped(this)) RequestStart();
}

// CreateAnimation marks its product with kObjInternal. StopTransition relies on the mark to
// discard that animation but keep one supplied from outside.
bool Transition::BuiltAnimation() const { return animation && (animation->flags & kObjInternal); }

KPAnimation* Transition::CreateAnimation() {
  // An animation that is already set is used as it is. If it is not a KPAnimation the result is
  // null, and StartTransition starts nothing.
  if (animation) return dynamic_cast<KPAnimation*>(animation);
  const unsigned long animationClass = ClassIdOf("KPAnimation");
  const unsigned long sectionClass = ClassIdOf("KPSection");
  if (!animationClass || !sectionClass) return nullptr;
  auto* made = new KPAnimation(animationClass, "animation", this);
  made->flags |= kObjInternal;
  made->repeat = 1;
  auto* section = new KPSection(sectionClass, nullptr, made);
  // The section copies the step count here; a later change has to go through SetStep to reach it.
  section->steps = steps;
  section->Initialize();
  made->actor = this;
  // The actor field was assigned directly, so the animation's reference to the transition is
  // registered by hand. Hold then adds the reference in the other direction.
  AddRefObject(made);
  made->Initialize();
  Hold(animation, made);
  return made;
}

void Transition::StartTransition(bool timed) {
  KPAnimation* running = CreateAnimation();
  // Objects inside the transition's own subtree are first brought to their state before the
  // exchange: the leaving one visible, the coming one hidden. Objects elsewhere keep the state
  // they have.
  if (objOut && Hidden(objOut) && Inside(objOut, this)) objOut->Show(true);
  if (objIn && !Hidden(objIn) && Inside(objIn, this)) objIn->Hide(true);
  if (running) running->StartAnimation(timed);
}

void Transition::StopTransition() {
  auto* running = dynamic_cast<KPAnimation*>(animation);
  if (running) running->StopAnimation(false);
  ClearObjectImages();
  // A supplied animation stays in place for the next start. A built one is thrown away, and the
  // next StartTransition makes a new one with the current step count.
  if (!BuiltAnimation()) return;
  // The animation may be the caller (a handler of its step stops the
  // transition): it leaves the tree now and is freed later.
  NamedObject* built = animation;
  // Release empties the member, which is why the pointer was copied first.
  Release(animation);
  built->RemoveForDelete();
  if (g_scriptContext) g_scriptContext->DeleteObject(built);
}

void Transition::SetStep(int32_t step) {
  // Zero and negative counts are ignored. Without an animation the new count just waits in steps
  // for CreateAnimation.
  if (step <= 0) return;
  steps = step;
  auto* running = dynamic_cast<KPAnimation*>(animation);
  if (!running) return;
  running->SetTotalSteps(step);
  for (TreeNode* node : ChildrenOf(running)) {
    if (auto* section = dynamic_cast<KPSection*>(NamedObjectOf(node))) {
      section->steps = step;
      section->WhenAttributeChanged(&section->steps);
      return;
    }
  }
}

// ---- The run ----------------------------------------------------------------------------------

void Transition::KPAnimationStart(KPAnimationInterface* running) {
  inTransition = kTransitionStarted;
  NamedObject* encloser = GetGraphicEncloser();
  // A parent that cannot be drawn gives no place to paint, so the transition moves under its
  // graphic encloser. The test on owner keeps a second start from overwriting the remembered
  // parent. The move must precede SetObjectImages, which computes the position relative to the
  // current parent.
  if (!DrawableOf(parent) && encloser && !owner) {
    Hold(owner, ParentObject());
    Reparent(encloser);
  }
  SetObjectImages();
  // The previous run ended with Hide, so the bit has to go before the transition can be seen
  // again.
  draw_style &= ~kDrawStyleHidden;
  NamedObject* runningObject = running ? running->AnimationObject() : nullptr;
  // A run can be driven by an animation other than the stored one. The driving one is taken over,
  // so that stopping and frame-rate lookups reach the animation that is really running.
  if (animation != runningObject) {
    if (animation && !BuiltAnimation()) Release(animation);
    Hold(animation, runningObject);
  }
  NamedDrawingObject::KPAnimationStart(running);
  Raise(this, "OnTransitionStart");
}

KPSectionInterface* Transition::KPAnimationStep(KPAnimationInterface* running, XYWH& rect, ClipRegion& region) {
  KPSectionInterface* section = NamedDrawingObject::KPAnimationStep(running, rect, region);
  auto* stepping = running ? dynamic_cast<KPAnimation*>(running->AnimationObject()) : nullptr;
  // Set before the event, so a script handler reads the progress of the current step. It is 0 when
  // the caller is not a KPAnimation.
  delta = stepping ? stepping->GetDelta() : 0;
  Raise(this, "OnTransitionStep");
  // The first step only moves the state from started to running; the redraw is requested from the
  // second step on.
  if (inTransition == kTransitionStarted)
    inTransition = kTransitionRunning;
  else
    UpdateSelf(0);
  state &= ~kDrawStateChanged;
  return section;
}

void Transition::GiveBackToOwner() {
  if (!owner) return;
  // Reparent needs the owner, and Release empties that slot, so the order matters.
  Reparent(owner);
  Release(owner);
}

void Transition::KPAnimationStop(KPAnimationInterface* running) {
  if (holder && objOut) {
    // Freed at once unless the leaving object holds this transition or the
    // animation that is calling.
    NamedObject* stepping = running ? running->AnimationObject() : nullptr;
    const bool inUse = Inside(this, objOut) || (stepping && Inside(stepping, objOut));
    // A transition that is itself dynamic content deletes the leaving object. One declared
    // statically hides it, so the object is still there for another run.
    if (flags & kObjContent) {
      NamedObject* keeper = objOut->ParentObject();
      if (keeper) keeper->DeleteChild(objOut, 0, inUse ? 0 : 1);
    } else {
      objOut->Hide(true);
    }
  }
  if (objIn) objIn->Show(true);
  ClearObjectImages();
  Hide(true);
  // The pictures are gone, the state is idle and the old parent is restored before the script
  // hears of the end, so its handler sees a finished transition.
  inTransition = kTransitionIdle;
  GiveBackToOwner();
  Raise(this, "OnTransitionStop");
  // A transition that deletes itself does not notify its holder.
  if (deleteWhenDone) {
    if (g_scriptContext) g_scriptContext->DeleteObject(this);
  } else if (holder) {
    holder->ActionNotify(this, kActionTransitionDone, nullptr);
  }
}

// ---- Pictures ---------------------------------------------------------------------------------

void Transition::ClearObjectImages() {
  firstImage.reset();
  if (!keepBackground) secondImage.reset();
}

void Transition::SetObjectImages() {
  ClearObjectImages();
  if (auto* composite = dynamic_cast<DrawingComposite*>(objIn)) {
    SetCompositeObjectImage(composite);
    return;
  }
  const bool animateOut = style & kTransitionAnimateOut;
  // The first picture is the one that is wiped: the leaving object with kTransitionAnimateOut,
  // otherwise the coming one.
  NamedDrawingObject* first = animateOut ? objOut : objIn;
  NamedDrawingObject* second = animateOut ? objIn : objOut;
  if (first) {
    XY at{};
    WH extent{};
    // The capture comes before the hiding, so the picture is taken while the object is still in
    // its shown state.
    firstImage = Capture(first, at, extent);
    first->Hide(false);
    NamedDrawingObject* above = DrawableOf(parent);
    // Under a parent without its own window the captured position is made relative to that parent:
    // 130 with a parent origin of 100 gives x = 30.
    if (above && !above->HasWindow()) {
      const XY origin = above->ActualDrawPositionBeforeTransform();
      at.x -= origin.x;
      at.y -= origin.y;
    }
    x = at.x;
    y = at.y;
    size = extent;
  }
  // The second object is captured and hidden only for these three styles. With style 0, for
  // example, objIn is wiped in while objOut keeps its visible state until the run stops.
  if (second && (style & (kTransitionAnimateBoth | kTransitionOutOverIn | kTransitionRefreshBack))) {
    secondImage = Capture(second, backgroundPosition, backgroundSize);
    second->Hide(false);
  }
}

// A window's children are drawn into the first picture. The screen behind
// a window has no capture here: the engine draws only into its own
// windows, so there is no second picture of it.
void Transition::SetCompositeObjectImage(DrawingComposite* composite) {
  ClearObjectImages();
  HoldDrawable(objIn, static_cast<NamedDrawingObject*>(composite));
  // With no leaving object, KPAnimationStop has nothing to hide or delete. The cast gives the
  // template a pointer type to deduce, which a bare nullptr would not.
  HoldDrawable(objOut, static_cast<NamedDrawingObject*>(nullptr));
  if (!composite) return;
  XY at{};
  WH extent = composite->Size();
  std::unique_ptr<DrawDeviceContext> raster = composite->GetChildrenRasterImage(at, extent, nullptr);
  firstImage = ImagePtr(raster ? CreateImage(raster.get()) : nullptr);
  size = extent;
  x = 0;
  y = 0;
}

// ---- Drawing ----------------------------------------------------------------------------------

// The wipe: the picture's part from its left edge to delta of its width.
void Transition::DrawSelf(XY& pos, WH&) {
  if (inTransition == kTransitionIdle || !firstImage) return;
  const int height = firstImage->Height();
  // A picture 200 wide at delta 0.25 shows its left 50 columns. At delta 0.001 the width rounds to
  // 0 and nothing is drawn yet.
  const int shown = int(std::lround(double(std::clamp(delta, 0.0f, 1.0f)) * firstImage->Width()));
  // A source width below 1 would stand for the whole picture.
  if (shown < 1 || height < 1) return;
  DrawImagePart(firstImage.get(), pos.x, pos.y, 0, 0, shown, height, false, 0, nullptr, 0);
}

void Transition::DrawBackground() {
  // The zero source size draws the whole picture.
  if (secondImage) DrawImagePart(secondImage.get(), backgroundPosition.x, backgroundPosition.y, 0, 0, 0, 0, false, 0,
                                 nullptr, 0);
}

bool Transition::GetThisClipRegion(bool margin, os::Region& out) {
  const bool own = NamedDrawingObject::GetThisClipRegion(margin, out);
  // Without a second picture the base answer stands. With one, the result is true even if the base
  // had no region, and then the background rectangle alone is the region.
  if (!secondImage) return own;
  os::Region back;
  NamedDrawingObject::GetThisClipRegion(backgroundPosition, backgroundSize, margin, back);
  if (own)
    out.Combine(out, back, os::RegionOp::Or);
  else
    out = std::move(back);
  return true;
}

// ---- Animation commands -----------------------------------------------------------------------

NamedObject* Transition::IsAnimateObj(List<NamedObject*>& out) {
  // An answer from the base class comes first. Otherwise the transition counts as animated once it
  // has an object to bring in or out, and it is listed once however often it is asked.
  if (NamedObject* own = NamedDrawingObject::IsAnimateObj(out)) return own;
  if (!objIn && !objOut) return nullptr;
  if (!out.Contains(this)) out.Append(this);
  return this;
}

float Transition::AnimateStartFrame(float fps) {
  if (fps <= 0) {
    auto* running = dynamic_cast<KPAnimation*>(animation);
    fps = running ? float(running->GetFPS()) : kTransitionDefaultRate;
  }
  // Frames count from 1. A start time of 1000 ms at 20 frames per second gives 20.5, cut to 20,
  // and so frame 21.
  if (startTime <= 0) return 1;
  return float(ClampToInt(std::trunc(double(startTime) * fps * 0.001 + 0.5)) + 1);
}

void Transition::SetAnimateStartFrame(int frame, float fps) {
  if (fps <= 0) {
    auto* running = dynamic_cast<KPAnimation*>(animation);
    fps = running ? float(running->GetFPS()) : kTransitionDefaultRate;
  }
  // The inverse of AnimateStartFrame: frame 21 at 20 frames per second gives 1000 ms. Frame 1 and
  // anything below it give 0.
  startTime = frame < 1 ? 0 : ClampToInt(std::trunc(double(frame - 1) / fps * 1000 + 0.5));
}

int Transition::ExecuteAnimation(unsigned short command) {
  // The untimed start is used here to get an animation that can take the command. If none can be
  // made the answer is 0.
  if (!animation) StartTransition(false);
  return animation ? animation->ExecuteAnimation(command) : 0;
}

int Transition::ExecuteAnimation(unsigned short command, int frame) {
  if (!animation) StartTransition(false);
  return animation ? animation->ExecuteAnimation(command, frame) : 0;
}

// ---- "Transfer" -------------------------------------------------------------------------------

NamedObject* Transition::ReplaceByNewObject(const char* oldName, const char* newName, ObjType* newType,
                                            NamedObject* where, NamedObject* scope, NamedObject* scopeOwner,
                                            ObjEnvironment* env) {
  if (!newType || !g_scriptContext) return nullptr;
  if (!where) where = ParentObject();
  if (!where) return nullptr;
  // Looked up before the new object exists, so the two may share a name without the new one being
  // mistaken for the old.
  NamedObject* old = oldName && *oldName ? NamedObjectOf(where->MyChild(oldName)) : nullptr;
  // A child without kObjContent is not replaced; it stays, and the new object comes in beside it.
  if (old && !(old->flags & kObjContent)) old = nullptr;
  g_scriptContext->PushScripts();
  NamedObject* made = nullptr;
  {
    // The compiler's scope ends before the scripts run below.
    SYCompiler compiler;
    made = compiler.CreateObjectFromDynamicSpec(newType->Name(), where, newName, kLoadReport | kLoadInitialize, scope,
                                                scopeOwner, env);
  }
  if (made) {
    made->SetDynamic();
    made->flags |= kObjContent;
    // Hidden before its scripts run, so the object does not appear ahead of the transition.
    if (NamedDrawingObject* drawn = DrawableOf(made)) drawn->Hide(false);
    g_scriptContext->DoScript(env);
    where->WhenChildAdded(made, 1);
  }
  g_scriptContext->PopScripts();
  NamedDrawingObject* in = DrawableOf(made);
  NamedDrawingObject* out = DrawableOf(old);
  // The wipe needs drawables on both sides. If either is missing, the exchange is made directly
  // and no run starts.
  if (old && (!in || !out)) {
    // The deletion waits for the queue: the old object may be running the
    // script that called.
    where->DeleteChild(old, 1, 0);
    // Without a transition the new object shows at once.
    if (in) in->Show(1);
    return made;
  }
  // Reached with no old object as well; the new one is then brought in with an empty leaving slot.
  if (in) {
    SetObjectInTransition(in, out, DrawableOf(where));
    StartTransition(true);
  }
  return made;
}
