/*
 * Carries a dialogue from its making to its close reason. VCreateDialog and CreateAppDialogue
 * build the object, then call Initialize and OpenWindow in that order; a modal one goes on to
 * RunModal, which waits in the message loop of an owner window. WhenWindowEvent filters input,
 * HandleCharacter decides who gets a key, and WhenKey works on the shared enterActor, keyActors
 * and keyCursor. A closing action stores closeReason before it calls CloseWindow, and
 * VCreateDialog returns that reason once the modal run is over. WhenDestroy then detaches a modal
 * dialogue from its owner, or deletes a non-modal one that VCreateDialog made.
 */
#include "engine/platform/app_dialogue.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/os/display.h"
#include "engine/os/window.h"
#include "engine/platform/key_point_animation.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/sizable.h"
#include "engine/platform/user_actions.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/platform/win_object.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/key_code.h"
#include "engine/script/types/value.h"

namespace {

// The drawable state bits of an open and of an active window.
constexpr unsigned long kDrawStateOpen = 0x1;
constexpr unsigned long kDrawStateActive = 0x1000;
// Children are not drawn while an opening animation runs.
constexpr unsigned long kDrawStyleAnimating = 0x200;
// The window style of a dialogue: Floating, KeepZOrder, SaveUnder.
constexpr unsigned long kDialogueWinStyle = 0x1018;
// A dialogue's window: Child and Popup, and bit 24.
constexpr unsigned long kDialogueWindowBits = kCompositeStyleChild | kCompositeStylePopup | (1ul << 24);
// Button press action of a button.
constexpr unsigned short kActionPressed = 31;
// The default size of a dialogue with stored settings, in pixels.
constexpr float kSettingsWidth = 600;
constexpr float kSettingsHeight = 400;
// The standard colour a dialogue without a background colour of its own
// shows behind its children: white.
constexpr int kDialogueBackgroundEntry = 1;
// The last close reason a script names (Reason10).
constexpr long kLastCloseReason = 10;
// The longest help name taken from a script.
constexpr size_t kMaxHelpNameLength = 64;
// Animation commands.
constexpr unsigned short kAnimationPlay = 2;
constexpr unsigned short kAnimationPlayBack = 3;

// The reason each closing action kind gives (200 to 204).
constexpr uint16_t kActionReasons[] = {kCloseOkay, kCloseCancel, kCloseRetry, kCloseIgnore, kCloseQuit};

// The copy comes from MemAlloc because its holders release it with MemFree. Null gives null, and
// so does a failed allocation.
char* CopyText(const char* text) {
  if (!text) return nullptr;
  const size_t n = std::strlen(text);
  auto* copy = static_cast<char*>(MemAlloc(n + 1));
  if (copy) std::memcpy(copy, text, n + 1);
  return copy;
}

// Copies before it frees, so text may point into the old contents of slot. A null text empties the
// slot.
void ReplaceText(char*& slot, const char* text) {
  char* copy = CopyText(text);
  MemFree(slot);
  slot = copy;
}

// An event with a recorded action comes from a replay; only one without counts as the user's own
// input. No event at all is not real either.
bool IsRealEvent(WinEventStruct* event) { return event && event->RecordedAction() == 0; }

unsigned EventKey(WinEventStruct* event, char (&text)[8]) { return event ? event->Character(text, sizeof text, 0) : 0; }

// Lengths carry their unit in their range. One in the pixel band counts pixels from kGeoPixelZero,
// so kGeoPixelZero + 300 becomes 300 * pixelSize. An unset length becomes 0, and the rest pass
// unchanged.
float ScaleUnitOffset(float v) {
  if (v >= kGeoPixelBandStart && v < kGeoRelativeStart) return (v - kGeoPixelZero) * GetScreenMetrics().pixelSize;
  if (v >= kGeoUnset) return 0;
  return v;
}

// Whether anyone can answer a dialogue: the headless back end gets no input.
bool UserCanAnswer() {
  PlatformContext* context = g_platformContext;
  return context && context->display && !context->display->IsHeadless();
}

// The close reason the WYM_DIALOG_ANSWER test hook gives every modal
// dialogue; none when it is unset or names no close reason.
std::optional<uint16_t> TestHookAnswer() {
  const char* hook = std::getenv("WYM_DIALOG_ANSWER");
  if (!hook || !*hook) return std::nullopt;
  // The whole text must be a number from 0 to 10: "3" gives 3, while "3x" stops at the x and "11"
  // and "-1" are out of range, so these three give no answer.
  char* end = nullptr;
  const long answer = std::strtol(hook, &end, 10);
  if (*end || answer < 0 || answer > kLastCloseReason) return std::nullopt;
  return uint16_t(answer);
}

DrawingComposite* ApplicationComposite() {
  return g_platformContext ? dynamic_cast<DrawingComposite*>(g_platformContext->appModel) : nullptr;
}

bool IsModelActive() {
  auto* model = g_platformContext ? dynamic_cast<NamedDrawingObject*>(g_platformContext->appModel) : nullptr;
  return model && (model->state & kDrawStateActive);
}

}  // namespace

// Each hook is tested before it is called, so a dialogue works without a title bar when none are
// installed.
DialogueTitleBarHooks g_dialogueTitleBar;

// ---- Construction ------------------------------------------------------------------------

AppDialogue::AppDialogue(const char* name, NamedObject* parentObject)
    : AppDialogue(ClassIdByName("Dialogue"), name, parentObject) {}

AppDialogue::AppDialogue(unsigned long classId, const char* name, NamedObject* parentObject)
    : DrawingComposite(classId, name, parentObject) {
  initDialogue();
}

// Cancel is the reason reported when the dialogue closes without an answer. A window size of 0
// means not chosen yet; OpenWindow then derives it from the contents.
void AppDialogue::initDialogue() {
  style = kDialogStyleModal;
  closeReason = kCloseCancel;
  win_style = kDialogueWinStyle;
  win_width = win_height = 0;
}

// The dialogue stays hidden until OpenWindow clears the flag. An existing title bar is kept, so a
// bar that came with the dialogue is not doubled.
void AppDialogue::Initialize() {
  draw_style |= kDrawStyleHidden;
  if (!titleBar && !(style & kDialogStyleNoTitlebar) && g_dialogueTitleBar.make) g_dialogueTitleBar.make(*this);
  DrawingComposite::Initialize();
  if (NamedDrawingObject* content = ContentFrame(); content && g_dialogueTitleBar.borderContent)
    g_dialogueTitleBar.borderContent(*content);
  // A dialogue opened over a dialogue in demonstration mode inherits it.
  if (auto* holder = dynamic_cast<AppDialogue*>(DrawableOf(parent) ? DrawableOf(parent)->GetViewHolder() : nullptr))
    if (holder->style & kDialogStyleInDemo) style |= kDialogStyleInDemo;
}

// The slot is emptied before the reference is given back, so a call back into this dialogue during
// the release no longer finds the object there.
void AppDialogue::DropReference(NamedObject*& slot) {
  if (!slot) return;
  NamedObject* gone = slot;
  slot = nullptr;
  gone->SubRefObject(this);
}

// Forgets the plain pointers to children before the base class clears those children, then ends
// the running effects and gives back the references to them. An effect has to be stopped while its
// slot still names it, hence the order inside both loops.
void AppDialogue::BeforeChildClearance() {
  keyActors.clear();
  keyCursor = 0;
  currentNotifier = nullptr;
  enterActor = nullptr;
  infoFrame = nullptr;
  for (NamedObject** animation : {&open_animation, &close_animation}) {
    if (*animation) (*animation)->ExecuteAnimation(kAnimationPlayBack);
    DropReference(*animation);
  }
  for (NamedObject** sound : {&open_sound, &close_sound}) {
    if (*sound) PlayEffectSound(*sound, false);
    DropReference(*sound);
  }
  DrawingComposite::BeforeChildClearance();
}

void AppDialogue::Clearance() {
  MemFree(title);
  MemFree(settingsName);
  MemFree(action_file);
  title = settingsName = action_file = nullptr;
  DrawingComposite::Clearance();
}

// One call empties one slot and returns its address. An object held twice, such as one sound for
// both opening and closing, takes a call for each slot. An object in none of the four is left to
// the base class.
void* AppDialogue::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** slot : {&open_animation, &close_animation, &open_sound, &close_sound}) {
    if (*slot == gone) {
      *slot = nullptr;
      return slot;
    }
  }
  return DrawingComposite::RefObjectDeleted(gone);
}

void AppDialogue::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // Unlike a deletion, a replacement is made in all matching slots at once.
  for (NamedObject** slot : {&open_animation, &close_animation, &open_sound, &close_sound})
    if (*slot == old) *slot = now;
  NamedDrawingObject::RefObjectChanged(old, now);
}

// ---- The window --------------------------------------------------------------------------

NamedDrawingObject* AppDialogue::ContentFrame() {
  // Gives the frame only when it is unambiguous: a custom dialogue, one without a frame and one
  // with two or more all give null. The title bar is passed over, as it may be a frame itself.
  if (style & kDialogStyleCustomDialog) return nullptr;
  NamedDrawingObject* found = nullptr;
  for (TreeNode* node : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(node);
    if (!child || child == titleBar || !child->IsObjectOf("Frame")) continue;
    if (found) return nullptr;
    found = child;
  }
  return found;
}

// Only an internal title bar takes room from the contents; one that is an ordinary child gives 0.
float AppDialogue::TitleMargin() {
  if (!titleBar || !(titleBar->flags & kObjInternal)) return 0;
  return titleBar->SizeBeforeTransform().h;
}

void AppDialogue::OpenWindow(const char* shownTitle, unsigned char keepOnScreen) {
  PlatformContext* context = g_platformContext;
  if (context) {
    context->HideHintInfo(nullptr);
    context->DeletePopMenu();
  }
  // Opening an open dialogue only raises it: size, caption, sounds and animations stay as they
  // are.
  if ((state & kDrawStateOpen) && window) {
    window->Raise();
    return;
  }
  // Each axis is derived on its own and only while it is 0, so a chosen width survives a derived
  // height. A client width of 300 with frame margins of 10 and 10 gives 320. The result is stored,
  // so the next opening uses it again.
  if (win_width == 0 || win_height == 0) {
    const WH client = ClientSize();
    NamedDrawingObject* frame = ContentFrame();
    const float marginsW = frame ? frame->LeftMargin() + frame->RightMargin() : 0;
    const float marginsH = frame ? frame->TopMargin() + frame->BottomMargin() : 0;
    if (win_width == 0) win_width = client.w + marginsW;
    if (win_height == 0) win_height = client.h + marginsH;
  }
  if (!bkg_color && context) bkg_color = context->StandardColor(kDialogueBackgroundEntry);
  // The window keeps Floating only for modal or floating dialogues.
  const unsigned long saved = win_style;
  // Wrapper bits are taken out and the dialogue bits put in for this opening only; win_style gets
  // its saved value back after the base call.
  unsigned long shown = (win_style & ~kCompositeStyleWinWrapper) | kDialogueWindowBits;
  if (!(style & (kDialogStyleForbidden | kDialogStyleModal | kDialogStyleFloating))) shown &= ~kCompositeStyleFloating;
  if (style & kDialogStyleTransparent) shown |= kCompositeStyleTransparent;
  if (style & kDialogStyleEnableEsc) shown |= kCompositeStyleEnableEsc;
  // A dialogue is a top-level window of its own, never inside its owner's.
  win_style = shown & ~kCompositeStyleChild;
  // Without a title of its own the caption shows the one its window gets.
  if (caption && !(title && *title) && shownTitle && *shownTitle) caption->SetText(shownTitle, false);
  DrawingComposite::OpenWindow(title ? title : shownTitle, keepOnScreen);
  win_style = saved;
  // The Esc bit is the one that has to outlast the restore, because WhenKey and HandleCharacter
  // look for it in win_style when a key arrives.
  if (style & kDialogStyleEnableEsc) win_style |= kCompositeStyleEnableEsc;
  // When no window came up, the dialogue stays hidden and no effect starts.
  if (!window) return;
  // The bar spans the window the dialogue opened with.
  if (titleBar && (titleBar->flags & kObjInternal) && g_dialogueTitleBar.arrange)
    g_dialogueTitleBar.arrange(*this, ClientSize().w);

  // Closing effects end before the opening ones start, for a dialogue that is opened again while
  // it is still closing.
  if (close_sound) PlayEffectSound(close_sound, false);
  if (close_animation) close_animation->ExecuteAnimation(kAnimationPlayBack);
  draw_style &= ~kDrawStyleAnimating;
  if (open_sound) PlayEffectSound(open_sound, true);
  if (open_animation) {
    open_animation->ExecuteAnimation(kAnimationPlay);
    // KPAnimationStop takes this flag away when the opening animation ends; until then the
    // children stay undrawn.
    draw_style |= kDrawStyleAnimating;
  }
  draw_style &= ~kDrawStyleHidden;
  if (window->WindowID()) window->WindowID()->ReleaseCapture();
  SetToForeground(0);
}

// With a closing animation on an open dialogue this only starts the animation and returns while
// the window still exists; KPAnimationStop does the real closing. Without one, or when the
// dialogue is not open, the window closes at once. Callers must not assume that the window is gone
// on return.
void AppDialogue::CloseWindow() {
  if (open_animation) open_animation->ExecuteAnimation(kAnimationPlayBack);
  if (open_sound) PlayEffectSound(open_sound, false);
  if (close_sound) PlayEffectSound(close_sound, true);
  if (!close_animation || !(state & kDrawStateOpen)) {
    DrawingComposite::CloseWindow();
    return;
  }
  // The window closes when the closing animation stops.
  close_animation->ExecuteAnimation(kAnimationPlay);
}

// Second half of an animated close: the base class hears of the stop first, then the window closes
// and the open bit is cleared, so that a later OpenWindow does not take the dialogue for an open
// one. The end of the opening animation only lets the children be drawn again.
void AppDialogue::KPAnimationStop(KPAnimationInterface* animation) {
  NamedObject* stopped = animation ? animation->AnimationObject() : nullptr;
  if (stopped && stopped == close_animation) {
    NamedDrawingObject::KPAnimationStop(animation);
    DrawingComposite::CloseWindow();
    state &= ~kDrawStateOpen;
    return;
  }
  if (stopped && stopped == open_animation) draw_style &= ~kDrawStyleAnimating;
  NamedDrawingObject::KPAnimationStop(animation);
}

void AppDialogue::WhenDestroy(WinObject* win) {
  // The destruction of some other window is passed on and has no effect on the life of this
  // dialogue.
  if (!win || win != window) {
    DrawingComposite::WhenDestroy(win);
    return;
  }
  DrawingComposite::WhenDestroy(win);
  NamedDrawingObject* up = DrawableOf(parent);
  auto* holder = dynamic_cast<DrawingComposite*>(up ? up->GetViewHolder() : nullptr);
  // A modal dialogue is only detached here, not deleted, because VCreateDialog still reads its
  // closeReason and frees it afterwards. The window above it and the one whose loop it waits in
  // can differ, so both are checked, and each is cleared only if it still names this dialogue.
  if (IsModal()) {
    if (holder && holder->modalDialog == this) holder->modalDialog = nullptr;
    if (loopOwner_ && loopOwner_->modalDialog == this) loopOwner_->modalDialog = nullptr;
    return;
  }
  // No caller keeps waiting for a non-modal dialogue from VCreateDialog, so it has itself deleted
  // when its window goes. Nothing may use the object after DeleteObject.
  if (flags & kObjMadeByCreateDialog) {
    RemoveForDelete();
    MarkDestroy();
    if (g_platformContext) g_platformContext->DeleteObject(this);
  }
}

// Waits for the answer in the owner's message loop. Three cases close the dialogue without
// waiting: an answer from the test hook, no user to answer, and no other window to wait in. The
// last two leave closeReason as it stands, which is cancel unless something has changed it.
void AppDialogue::RunModal(DrawingComposite* owner) {
  if (std::optional<uint16_t> answer = TestHookAnswer()) {
    std::fprintf(stderr, "%s: answered %u by the test hook\n", title ? title : "", unsigned(*answer));
    closeReason = *answer;
    CloseWindow();
    return;
  }
  if (!UserCanAnswer()) {
    std::fprintf(stderr, "%s: no user to answer; closed\n", title ? title : "");
    CloseWindow();
    return;
  }
  // A dialogue outside any window waits in the application's loop.
  if (!owner) owner = ApplicationComposite();
  if (!owner || owner == this) {
    std::fprintf(stderr, "%s: no window to wait in; closed\n", title ? title : "");
    CloseWindow();
    return;
  }
  // Remembered for the length of the loop so that WhenDestroy can reach the waiting window, which
  // need not be the parent when the application's window stands in for a missing owner.
  loopOwner_ = owner;
  owner->DialogMessageLoop(this);
  loopOwner_ = nullptr;
}

bool AppDialogue::SizeConfigure(float w, float h, unsigned char force) {
  // The bar is fitted to the new width before the base class configures the rest.
  if (titleBar && (titleBar->flags & kObjInternal) && g_dialogueTitleBar.arrange) g_dialogueTitleBar.arrange(*this, w);
  return DrawingComposite::SizeConfigure(w, h, force);
}

unsigned long AppDialogue::DragStyle() {
  if (g_platformContext) g_platformContext->dragStyleFlag = 1;
  return 0;
}

// ---- Enter actor and key actors ----------------------------------------------------------

void AppDialogue::SetEnterActor(NamedDrawingObject* actor, unsigned char redraw, unsigned short mode) {
  // For the actor that is already set, only the armed bit can change. Arming an armed actor,
  // disarming an unarmed one and kEnterKeepArmed all return without a notice or a redraw.
  if (actor == enterActor) {
    if (!actor) return;
    const bool armed = actor->state & kStateEnterArmed;
    if (mode == kEnterDisarm && armed) {
      actor->state &= ~kStateEnterArmed;
      actor->ActionNotify(this, kActionEnterDisarmed, nullptr);
    } else if (mode == kEnterArm && !armed) {
      actor->state |= kStateEnterArmed;
      actor->ActionNotify(this, kActionEnterArmed, nullptr);
    } else {
      return;
    }
    if (redraw) actor->UpdateSelf(false);
    return;
  }
  // The old actor loses its bits and gets its notice while enterActor still names it; only then
  // does the new one take over. Its armed state is noted first, since the next lines clear it and
  // kEnterKeepArmed hands it on.
  bool previousArmed = false;
  if (NamedDrawingObject* previous = enterActor) {
    previousArmed = previous->state & kStateEnterArmed;
    previous->state &= ~(kStateEnterActor | kStateEnterArmed);
    previous->ActionNotify(this, kActionEnterDropped, nullptr);
    if (redraw) previous->UpdateSelf(false);
  }
  enterActor = actor;
  if (!actor) return;
  // With kEnterKeepArmed the new actor is armed exactly when the old one was; without an old actor
  // it starts unarmed.
  if (mode == kEnterArm || (mode == kEnterKeepArmed && previousArmed)) {
    actor->state |= kStateEnterArmed;
    actor->ActionNotify(this, kActionEnterArmed, nullptr);
  } else {
    actor->state &= ~kStateEnterArmed;
    actor->ActionNotify(this, kActionEnterUnarmed, nullptr);
  }
  actor->state |= kStateEnterActor;
  if (redraw) actor->UpdateSelf(false);
}

void AppDialogue::RegisterKeyActor(NamedDrawingObject* object, bool asEnterActor) {
  // Only descendants of the dialogue are taken, never the dialogue itself. The order of
  // registration is the order in which the arrow keys step.
  if (!object || object == this || !IsAncestorOf(object, nullptr)) return;
  keyActors.push_back(object);
  if (asEnterActor) SetEnterActor(object, false, kEnterArm);
}

// Removes the plain pointers to an object that is going away, as they would dangle otherwise. The
// cursor returns to the first key actor only if the list really lost an entry.
void AppDialogue::ClearFocusRecord(NamedObject* object) {
  if (currentNotifier || enterActor) {
    if (currentNotifier == object) currentNotifier = nullptr;
    if (enterActor == object) enterActor = nullptr;
  }
  auto* drawable = dynamic_cast<NamedDrawingObject*>(object);
  if (drawable) {
    const auto before = keyActors.size();
    std::erase(keyActors, drawable);
    if (keyActors.size() != before) keyCursor = 0;
  }
  DrawingComposite::ClearFocusRecord(object);
}

void AppDialogue::ClearChildrenFocusRecord(NamedDrawingObject* object) {
  NamedDrawingObject* child = object ? DrawableOf(object->firstChild) : nullptr;
  if (child && (currentNotifier || enterActor)) {
    if (currentNotifier == child) currentNotifier = nullptr;
    if (enterActor == child) enterActor = nullptr;
    std::erase(keyActors, child);
    keyCursor = 0;
  }
}

// Null is allowed and just clears currentNotifier, which is what a key without a matching shortcut
// does.
void AppDialogue::PressKeyActor(NamedDrawingObject* actor) {
  currentNotifier = actor;
  if (actor) actor->AcceleratorKey(this);
}

void AppDialogue::StepKeyActor(bool forward) {
  if (keyActors.empty()) return;
  const size_t n = keyActors.size();
  // WhenKey may put back a cursor from before a press that shortened the list: 4 with three actors
  // left becomes 1.
  keyCursor = keyCursor % n;
  // Both directions wrap round. Adding n before subtracting 1 keeps the unsigned value from
  // passing below zero: from 0 with three actors, back gives (0 + 3 - 1) % 3 = 2.
  keyCursor = forward ? (keyCursor + 1) % n : (keyCursor + n - 1) % n;
  SetEnterActor(keyActors[keyCursor], true, kEnterKeepArmed);
}

// The shortcut of a key actor's text: the character after its first '&'.
void AppDialogue::PressShortcut(unsigned key) {
  // Only codes below 256 go through toupper, which is not defined for larger ones.
  const unsigned upper = key < 256 ? unsigned(std::toupper(int(key))) : key;
  NamedDrawingObject* found = nullptr;
  for (NamedDrawingObject* actor : keyActors) {
    if (!actor->IsObjectOf("ButtonText")) continue;
    FontNode* font = nullptr;
    char text[256] = {};
    actor->GetFontText(font, text, sizeof text);
    const char* amp = std::strchr(text, '&');
    // Case does not matter, so "E&xit" answers to both x and X. A text that has no '&', or ends
    // with it, has no shortcut. The first match in registration order wins.
    if (!amp || !amp[1]) continue;
    if (unsigned(std::toupper(static_cast<unsigned char>(amp[1]))) == upper) {
      found = actor;
      break;
    }
  }
  PressKeyActor(found);
}

void AppDialogue::FrontMainWindow() {
  auto* model = g_platformContext ? dynamic_cast<NamedDrawingObject*>(g_platformContext->appModel) : nullptr;
  if (model && model != this && model->Window()) model->SetToForeground(0);
}

// ---- Input -------------------------------------------------------------------------------

int AppDialogue::ActionNotify(NamedObject* from, unsigned short kind, void* data) {
  // The close button counts as cancel, whatever reason was stored before.
  if (from && from == closeButton && kind == kActionPressed) {
    closeReason = kCloseCancel;
    CloseWindow();
    return 0;
  }
  if (from && from == infoButton && kind == kActionPressed) {
    TaggedValue result;
    // A script handler that ran replaces the built-in help, whatever it returned. Without one the
    // info button toggles the info frame.
    const bool ran = CallScriptHandler("OnRequestInfo", nullptr, result);
    result.Clearance();
    if (!ran) {
      if (infoFrame)
        DeleteInfoFrame();
      else
        CreateInfoFrame();
    }
    return 0;
  }
  // A non-null data is taken as the NamedObject the action is about and goes before the sender, so
  // callers may pass nothing else there. With neither given, the former notifier stays.
  if (data || from) currentNotifier = dynamic_cast<NamedDrawingObject*>(data ? static_cast<NamedObject*>(data) : from);
  if (kind >= kActionCloseOkay && kind <= kActionCloseQuit) {
    // The kind indexes the table by its distance from kActionCloseOkay: 202 - 200 = 2 gives
    // kCloseRetry. Kinds and table must therefore keep the same order.
    closeReason = kActionReasons[kind - kActionCloseOkay];
    CloseWindow();
    return 0;
  }
  NamedDrawingObject::ActionNotify(from, kind, data);
  return 0;
}

// The script handler may veto: the dialogue closes if there is no handler or if it returns
// non-zero. The value is read before Clearance releases the result.
void AppDialogue::EscapeWithHandler() {
  TaggedValue result;
  const bool ran = CallScriptHandler("OnWindowDestroy", nullptr, result);
  const bool close = !ran || result.value.u != 0;
  result.Clearance();
  if (close) CloseWindow();
}

// Returns false in one case only, Esc in a modal dialogue that has neither an info frame nor the
// Esc style; HandleCharacter then offers the key to the grab child.
bool AppDialogue::WhenKey(unsigned key, const char* text) {
  (void)text;
  switch (key) {
    case kKeyEnter:
      if (enterActor) {
        PressKeyActor(enterActor);
      } else if (!IsModal()) {
        FrontMainWindow();
      }
      return true;
    case 0:
      return true;
    case kKeyEsc: {
      // Esc takes away the info frame first, so a second Esc is needed to reach the dialogue
      // itself.
      if (infoFrame) {
        DeleteInfoFrame();
        return true;
      }
      if (win_style & kCompositeStyleEnableEsc) {
        EscapeWithHandler();
        return true;
      }
      if (IsModal()) return false;
      TaggedValue result;
      // Without the Esc style a non-modal dialogue stays open: the first Drawable child gets
      // OnEscape, the dialogue gets it if that child has no handler, and the main window comes to
      // the front.
      NamedDrawingObject* first = nullptr;
      for (TreeNode* node : ChildrenOf(this))
        if (NamedDrawingObject* child = DrawableOf(node); child && child->IsObjectOf("Drawable")) {
          first = child;
          break;
        }
      if (!first || !first->CallScriptHandler("OnEscape", nullptr, result))
        CallScriptHandler("OnEscape", nullptr, result);
      result.Clearance();
      FrontMainWindow();
      return true;
    }
    case kKeyLeft:
    case kKeyUp:
      StepKeyActor(false);
      return true;
    case kKeyRight:
    case kKeyDown:
      StepKeyActor(true);
      [[fallthrough]];
    default: {
      // A press can move the cursor, for instance when it removes a key actor, so the position is
      // put back afterwards.
      const size_t kept = keyCursor;
      PressShortcut(key);
      keyCursor = kept;
      return true;
    }
  }
}

// Notices the user taking the mouse during a replay and returns true when the event must be
// swallowed. The caller passes real events only, so event is not null here.
bool AppDialogue::TakeOverCheck(int code, WinEventStruct* event) {
  UserActions* recorder = WindowRecorder(this);
  if (!recorder) return false;
  // Once the user has taken over, each further pointer action sets the time back to 0.
  if (status & kCompositeTakenOver) {
    if ((code >= kEventButtonPress && code <= kEventDoubleClick) || code == kEventDrag || code == kEventPointerMove)
      recorder->takeOverTime = 0;
  } else if (code == kEventPointerMove && !recorder->quiet) {
    int px = 0;
    int py = 0;
    event->ScreenPixelPosition(px, py);
    // The first move only sets the starting point. Later moves are measured from that point and
    // not from the last event, so slow drift adds up; reaching kTakeOverDistance on one axis is
    // enough, provided the dialogue or the application window is active.
    if (recorder->lastPointerX == kNoPointer) {
      recorder->lastPointerX = px;
      recorder->lastPointerY = py;
    } else if ((std::abs(px - recorder->lastPointerX) >= kTakeOverDistance ||
                std::abs(py - recorder->lastPointerY) >= kTakeOverDistance) &&
               ((state & kDrawStateActive) || IsModelActive())) {
      recorder->lastPointerX = kNoPointer;
      status |= kCompositeTakenOver;
      recorder->takeOverTime = 0;
    }
  }
  // Taken over or not, the events that the demonstration filter lets through still reach the
  // dialogue.
  return !PassesDemoFilter(code, event);
}

void AppDialogue::HandleCharacter(WinObject* win, WinEventStruct* event) {
  // A message-only dialogue closes at any character, and the character still goes through the
  // steps below.
  if (style & kDialogStyleMessageOnly) CloseWindow();
  if (WinObject* grab = GetGrabWindow()) {
    grab->WhenEvent(win, kEventCharacter, event);
    return;
  }
  char text[8] = {};
  const unsigned key = EventKey(event, text);
  // Esc is offered in a fixed order: OnWindowDestroy, whose answer alone decides if it exists,
  // then OnEscape of the first Drawable child, then OnEscape of the dialogue. The window closes by
  // itself only if none of them ran.
  if (key == kKeyEsc && ((win_style & kCompositeStyleEnableEsc) || (style & kDialogStyleInDemo))) {
    TaggedValue result;
    const bool ran = CallScriptHandler("OnWindowDestroy", nullptr, result);
    const bool answer = result.value.u != 0;
    result.Clearance();
    if (ran) {
      if (answer) CloseWindow();
      return;
    }
    if (style & kDialogStyleMessageOnly) LoseFocus();
    bool handled = false;
    for (TreeNode* node : ChildrenOf(this)) {
      NamedDrawingObject* child = DrawableOf(node);
      if (!child || !child->IsObjectOf("Drawable")) continue;
      handled = child->CallScriptHandler("OnEscape", nullptr, result);
      result.Clearance();
      break;
    }
    if (!handled) {
      handled = CallScriptHandler("OnEscape", nullptr, result);
      result.Clearance();
    }
    if (!handled) CloseWindow();
    return;
  }
  const unsigned long keyState = g_platformContext ? g_platformContext->modifierState : event->KeyStatus();
  if (keyState & kKeyStatusCtrl) {
    // With Ctrl held, the grab child's accelerators go before those of the dialogue, and the key
    // is not treated as text.
    if (!grabChild || !grabChild->WhenAcceleratorKey(key, text)) WhenAcceleratorKey(key, text);
    return;
  }
  if (key == kKeyEsc) {
    // Here the dialogue goes first and the grab child gets only the Esc that WhenKey declined.
    if (!WhenKey(key, text) && grabChild) grabChild->WhenKey(key, text);
    return;
  }
  if (NamedDrawingObject::WhenKey(key, text) || !key) return;
  // Enter that the grab child leaves (a text without a caret) presses the
  // enter actor.
  if (!grabChild || (!grabChild->WhenKey(key, text) && key == kKeyEnter)) WhenKey(key, text);
}

int AppDialogue::WhenWindowEvent(WinObject* win, int code, WinEventStruct* event) {
  // Both filters apply to real input only, so that replayed events can still operate the dialogue
  // while the user's own are held back.
  const bool real = IsRealEvent(event);
  if ((status & kCompositeReplaying) && real && TakeOverCheck(code, event)) return 0;
  if ((style & kDialogStyleInDemo) && real && !PassesDemoFilter(code, event)) return 0;
  switch (code) {
    case kEventDisplay:
      // Taking the focus and the keyboard as soon as it is shown lets the next key dismiss the
      // dialogue.
      if (style & kDialogStyleMessageOnly) {
        GetFocus();
        GrabKeyboard();
      }
      return DrawingComposite::WhenWindowEvent(win, code, event);
    case kEventCharacter:
      HandleCharacter(win, event);
      return 0;
    case kEventFunctionKey: {
      char text[8] = {};
      // Tested before the message-only case below, so this key does not close such a dialogue when
      // an action file is named. Without a file it counts as any other function key.
      if (EventKey(event, text) == kStopRecordingKey && action_file && *action_file) {
        StartWindowRecording(this, action_file, 1);
        return 0;
      }
      [[fallthrough]];
    }
    case kEventButtonPress:
    case kEventWheel:
      if (style & kDialogStyleMessageOnly) {
        LoseFocus();
        CloseWindow();
      }
      return DrawingComposite::WhenWindowEvent(win, code, event);
    default:
      return DrawingComposite::WhenWindowEvent(win, code, event);
  }
}

// Holds back pointer and key input and lets only Esc through among the characters. Other events,
// such as display, pass, so the window still gets drawn.
bool PassesDemoFilter(int code, WinEventStruct* event) {
  switch (code) {
    case kEventButtonPress:
    case kEventButtonRelease:
    case kEventDoubleClick:
    case kEventKeyDown:
    case kEventKeyUp:
    case kEventCursorEnter:
    case kEventCursorLeave:
    case kEventDrag:
    case kEventPointerMove:
    case kEventWheel:
      return false;
    case kEventCharacter: {
      char text[8] = {};
      return EventKey(event, text) == kKeyEsc;
    }
    default:
      return true;
  }
}

// ---- Info frame --------------------------------------------------------------------------

std::vector<std::string> InfoFileChain(const char* name) {
  std::string help = name && *name ? name : "dialogue";
  // The name becomes part of a path, so it must be a single component of at most 64 characters
  // without a colon. Any other name leaves only the last page of the chain.
  const bool plain = help.size() <= kMaxHelpNameLength && IsSafeComponent(help) && help.find(':') == std::string::npos;
  std::vector<std::string> chain;
  if (plain) {
    // The name "setup" gives "@dlginfo/setup.yobj", then "supp/info/dlginfo/setup.yobj", then the
    // page for missing help.
    chain.push_back("@dlginfo/" + help + ".yobj");
    chain.push_back("supp/info/dlginfo/" + help + ".yobj");
  }
  // Made in place: a temporary string moved in made GCC's link-time
  // optimiser see a copy of its 30 characters out of a 16-byte buffer that
  // no run takes.
  chain.emplace_back("supp/info/dlginfo/nohelp.yobj");
  return chain;
}

void AppDialogue::CreateInfoFrame() {
  // There is one info frame at a time, and it covers the whole client area.
  if (infoFrame) return;
  auto* frame = new Sizable(ClassIdByName("Sizable"), nullptr, this);
  const WH client = ClientSize();
  frame->x = frame->y = 0;
  frame->width = client.w;
  frame->height = client.h;
  frame->flags |= kObjInternal;
  frame->Initialize();
  infoFrame = frame;
  if (helpHint) {
    helpHint->StopBlink(false);
    helpHint->Hide(true);
  }
  const char* folder = g_scriptContext ? g_scriptContext->WorkingPath(this) : nullptr;
  // Without a working folder no page is tried and the frame stays empty.
  if (!folder || !*folder) return;
  // The dialogue's own help page, else the application's, else the page
  // that says there is none; when all fail the frame stays empty.
  for (const std::string& file : InfoFileChain(settingsName)) {
    std::string found;
    if (frame->LoadHyperLink(file.c_str(), this, found)) break;
  }
  frame->UpdateSelf(false);
}

void AppDialogue::DeleteInfoFrame() {
  if (!infoFrame) return;
  NamedDrawingObject* frame = infoFrame;
  // The member is cleared before the frame is erased and deleted, so a nested call finds nothing
  // left to delete.
  infoFrame = nullptr;
  if (frame == this) return;
  frame->Erase(nullptr, false, nullptr, nullptr);
  frame->RemoveForDelete();
  if (g_platformContext) g_platformContext->DeleteObject(frame);
}

// ---- Making dialogues --------------------------------------------------------------------

AppDialogue* CreateAppDialogue(const char* name, const char* title, NamedObject* owner) {
  // Returns an opened dialogue, or null if an argument or the platform context is missing or the
  // class read is no dialogue.
  if (!name || !owner || !g_platformContext) return nullptr;
  ObjType* dialogueClass = g_platformContext->GetObjectClass("Dialogue");
  NamedObject* made = ReadClassSpec(name, nullptr, dialogueClass, nullptr, owner, "dlg", nullptr);
  auto* dialogue = dynamic_cast<AppDialogue*>(made);
  if (!dialogue) {
    // An object of another class is taken out of the tree and freed here, since the caller gets
    // only null.
    if (made) {
      made->RemoveForDelete();
      TreeNode::Free(made);
    }
    return nullptr;
  }
  // A given title replaces the one from the class, whereas VCreateDialog keeps a title that is
  // already there.
  if (title) ReplaceText(dialogue->title, title);
  dialogue->Initialize();
  dialogue->UpdateSelf(0);
  dialogue->OpenWindow(nullptr, 1);
  return dialogue;
}

unsigned short VCreateDialog(DrawingComposite* owner, NamedObject* content, const char* title, const char* settingsName,
                             unsigned long style, WH& size, ObjEnvironment* environment) {
  (void)environment;
  // The flag marks the object for deletion in WhenDestroy if it turns out to be a non-modal
  // dialogue.
  if (content) {
    content->SetDynamic();
    content->flags |= kObjMadeByCreateDialog;
  }
  AppDialogue* dialogue = dynamic_cast<AppDialogue*>(content);
  if (dialogue) {
    // The size works both ways: a positive one is imposed on the dialogue, otherwise the caller
    // gets back the dialogue's own.
    if (size.w > 0 && size.h > 0) {
      dialogue->win_width = size.w;
      dialogue->win_height = size.h;
    } else {
      size = WH{dialogue->win_width, dialogue->win_height};
    }
  } else {
    // Content that is no dialogue, or none at all, gets a new one around it. Only then does the
    // style argument count; a ready dialogue keeps its own.
    dialogue = new AppDialogue(nullptr, owner);
    dialogue->style = style;
    dialogue->SetDynamic();
    dialogue->flags |= kObjMadeByCreateDialog;
    if (content) {
      content->Reparent(dialogue);
      if (auto* drawable = dynamic_cast<NamedDrawingObject*>(content)) {
        if (size.w > 0 && size.h > 0) drawable->SetSize(size.w, size.h);
        drawable->ConfigureChildren(nullptr);
        // Read after the children are configured, so the caller receives the size the content
        // really took.
        size = drawable->SizeBeforeTransform();
      } else {
        content->ConfigureChildren(nullptr);
      }
    }
  }
  if (title && !dialogue->title) ReplaceText(dialogue->title, title);
  const std::string help = settingsName ? settingsName : "";
  const bool plainHelp = !help.empty() && help.size() <= kMaxHelpNameLength && IsSafeComponent(help) &&
                         help.find(':') == std::string::npos;
  // The window is centred if there is no usable settings name or the dialogue already has one.
  // Otherwise the name is stored, and a missing size becomes 600 by 400 pixels in units of the
  // screen.
  if (!plainHelp || dialogue->settingsName) {
    dialogue->win_style |= kCompositeStyleCenter;
  } else {
    const float unit = GetScreenMetrics().pixelSize;
    float w = size.w > 0 ? ScaleUnitOffset(size.w) : kSettingsWidth * unit;
    float h = size.h > 0 ? ScaleUnitOffset(size.h) : kSettingsHeight * unit;
    if (dialogue->win_width <= 0) dialogue->win_width = w;
    if (dialogue->win_height <= 0) dialogue->win_height = h;
    ReplaceText(dialogue->settingsName, help.c_str());
  }
  dialogue->Initialize();
  dialogue->ConfigureChildren(nullptr);
  dialogue->OpenWindow(nullptr, 1);
  // A non-modal dialogue lives on after the return, so 0 here is no close reason. The forbidden
  // style waits like the modal one.
  if (!(dialogue->style & (kDialogStyleForbidden | kDialogStyleModal))) {
    dialogue->SetToForeground(0);
    return 0;
  }
  dialogue->RunModal(owner);
  // The reason is copied out first, because the next lines free the dialogue.
  const unsigned short reason = dialogue->closeReason;
  dialogue->RemoveForDelete();
  TreeNode::Free(dialogue);
  return reason;
}
