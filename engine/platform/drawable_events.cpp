// Event dispatch of drawables: engine events become calls of the object's
// script handlers by name, with the effects, hint, sensor and hyperlink
// steps around them.
#include <string>

#include "engine/core/memory.h"
#include "engine/platform/drag_record.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/sensor.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/platform/win_object.h"
#include "engine/script/module_registry.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_stream.h"

namespace {

constexpr float kRelativeScalar = 200000.0f;

DictionaryPtr NewArguments(NamedDrawingObject* receiver) {
  // The dictionary belongs to the receiver (its names are qualified by the
  // receiver's) but is none of its children.
  DictionaryPtr args(new Dictionary("$input", receiver));
  args->Detach();
  return args;
}

void AddInteger(Dictionary* args, const char* name, ObjType* type, uint32_t number) {
  if (!type) return;
  Value v = ZeroValue();
  v.u = number;
  TaggedValue value(type, v);
  new ObjectValue(name, args, value);
}

}  // namespace

// ---- Argument dictionaries ----------------------------------------------------------------

XY NamedDrawingObject::EventPosition(WinEventStruct* event, NamedObject* relativeTo) {
  XY p = event ? event->Position() : (g_platformContext ? g_platformContext->lastPointerPosition : XY{0, 0});
  const XY origin = ActualDrawPosition();
  p.x -= origin.x;
  p.y -= origin.y;
  NamedDrawingObject* reference = DrawableOf(relativeTo);
  if (!reference || !GetGraphicEncloser()) return p;
  // A relative position makes "pos" a fraction of the container on that axis.
  const WH size = reference->SizeBeforeTransform();
  if (x >= kRelativeScalar && size.w != 0) p.x /= size.w;
  if (y >= kRelativeScalar && size.h != 0) p.y /= size.h;
  return p;
}

DictionaryPtr NamedDrawingObject::MakeButtonCallback(WinEventStruct* event) {
  DictionaryPtr args = NewArguments(this);
  const XY pos = EventPosition(event, ParentObject());
  AddPairArgument(args.get(), "pos", "XY", pos.x, pos.y);
  unsigned status = 0;
  if (event) {
    if (event->ShiftDown()) status |= kKeyStatusShift;
    if (event->ControlDown()) status |= kKeyStatusCtrl;
    if (event->AltDown()) status |= kKeyStatusAlt;
  }
  AddInteger(args.get(), "key_status", KernelType(kKernelInt), status);
  return args;
}

DictionaryPtr NamedDrawingObject::MakeCursorCallback(WinEventStruct* event) {
  DictionaryPtr args = NewArguments(this);
  const XY pos = EventPosition(event, GetGraphicEncloser());
  AddPairArgument(args.get(), "pos", "XY", pos.x, pos.y);
  return args;
}

// ---- Handler calls ------------------------------------------------------------------------

bool NamedDrawingObject::CallCursorHandler(const char* handler, WinEventStruct* event) {
  return CallHandler(handler, MakeCursorCallback(event));
}

bool NamedDrawingObject::CallScriptHandler(const char* handler, DictionaryPtr args, TaggedValue& result) {
  return CallScript(handler, args.release(), result);
}

bool NamedDrawingObject::CallHandler(const char* handler, DictionaryPtr args) {
  TaggedValue result;
  const bool ran = CallHandler(handler, std::move(args), result);
  result.Clearance();
  return ran;
}

bool NamedDrawingObject::CallHandler(const char* handler, DictionaryPtr args, TaggedValue& result) {
  return CallScriptHandler(handler, std::move(args), result);
}

// ---- Effects ------------------------------------------------------------------------------

NamedObject* NamedDrawingObject::EffectSound(const char* name) {
  for (NamedObject* holder : {static_cast<NamedObject*>(this), ParentObject()}) {
    if (!holder) continue;
    NamedObject* sound = NamedObjectOf(holder->MyChild(name));
    if (sound && sound->ObjTag2() == kKindSound) return sound;
  }
  return nullptr;
}

// Heard through the media module; silent without it.
bool NamedDrawingObject::EffectSoundPlaying(NamedObject* sound) {
  const SoundHooks hooks = RegisteredSoundHooks();
  return sound && hooks.playing && hooks.playing(sound);
}

void NamedDrawingObject::PlayEffectSound(NamedObject* sound, bool play) {
  const SoundHooks hooks = RegisteredSoundHooks();
  if (!sound) return;
  if (play && hooks.play) hooks.play(sound, nullptr, 0);
  if (!play && hooks.stop) hooks.stop(sound);
}

NamedObject* NamedDrawingObject::EffectAnimation(const char* name) { return NamedObjectOf(MyChild(name)); }

void NamedDrawingObject::RunEffectAnimation(NamedObject* animation, int command) {
  if (animation) animation->ExecuteAnimation(static_cast<unsigned short>(command));
}

void NamedDrawingObject::StartEffects(const char* starting, const char* stopping) {
  const std::string start(starting);
  const std::string stop(stopping);
  if (NamedObject* sound = EffectSound((stop + "_sound").c_str()); sound && EffectSoundPlaying(sound))
    PlayEffectSound(sound, false);
  if (NamedObject* sound = EffectSound((start + "_sound").c_str())) PlayEffectSound(sound, true);
  if (NamedObject* animation = EffectAnimation((stop + "_animation").c_str()))
    RunEffectAnimation(animation, kAnimationStop);
  if (NamedObject* animation = EffectAnimation((start + "_animation").c_str()))
    RunEffectAnimation(animation, kAnimationStart);
}

// ---- Dispatch -----------------------------------------------------------------------------

void NamedDrawingObject::HideHint() {
  if ((draw_style & kDrawStylePopHint) && g_platformContext) g_platformContext->HideHintInfo(this);
}

int NamedDrawingObject::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  const bool cursorSensitive = draw_style & kDrawStyleCursorSensitive;
  switch (code) {
    case kEventDisplay:
      CallHandler("OnDisplay", nullptr);
      break;
    case kEventButtonPress: {
      HideHint();
      const int button = event ? event->Button() : 0;
      if (button == 1) {
        NamedDrawingObject* holder = GetViewHolder();
        if (holder && (draw_style & kDrawStyleGrabMouse)) holder->ChildRequestFocus(this, 0, 1);
        if (holder && (draw_style & kDrawStyleGrabKeyboard)) holder->ChildRequestGrab(this, 0);
      }
      static const char* const kPress[] = {"OnLButtonPress", "OnRButtonPress", "OnMButtonPress"};
      const bool handled = button >= 1 && button <= 3 && CallHandler(kPress[button - 1], MakeButtonCallback(event));
      if (!handled) TellPageControl(window, code, event);
      TellSensor(window, code, event);
      if (!handled && button == 1) StartPressEffects();
      break;
    }
    case kEventButtonRelease: {
      const int button = event ? event->Button() : 0;
      bool handled = false;
      if (button == 1) {
        NamedDrawingObject* holder = GetViewHolder();
        if (holder && (draw_style & kDrawStyleGrabMouse)) holder->ChildReleaseFocus();
        handled = CallHandler("OnLButtonRelease", MakeButtonCallback(event));
      } else if (button == 2 || button == 3) {
        CallHandler(button == 2 ? "OnRButtonRelease" : "OnMButtonRelease", MakeButtonCallback(event));
      }
      TellSensor(window, code, event);
      if (link) {
        if (g_platformContext) g_platformContext->LoadHyperTarget(link, target, this);
      } else if (button == 1 && !handled) {
        StartReleaseEffects();
      }
      break;
    }
    case kEventCursorEnter:
      state |= kDrawStateCursorInside;
      if ((draw_style & kDrawStylePopHint) && g_platformContext &&
          !(g_platformContext->popupFlags & kPopupHintsSuppressed))
        g_platformContext->HintInfoPending(this);
      if (cursorSensitive) CallHandler("OnCursorEnter", MakeCursorCallback(event));
      TellSensor(window, code, event);
      if (cursorSensitive) StartEnterEffects();
      break;
    case kEventCursorLeave:
      state &= ~kDrawStateCursorInside;
      HideHint();
      if (cursorSensitive) CallHandler("OnCursorLeave", MakeCursorCallback(event));
      TellSensor(window, code, event);
      if (cursorSensitive) StartLeaveEffects();
      break;
    case kEventActivate:
      CallHandler("OnActivate", nullptr);
      break;
    case kEventDeactivate:
      CallHandler("OnDeactivate", nullptr);
      break;
    case kEventDrag:
      if (cursorSensitive) CallHandler("OnDrag", MakeCursorCallback(event));
      TellSensor(window, code, event);
      break;
    case kEventPointerMove:
      if (cursorSensitive) CallHandler("OnCursorMove", MakeCursorCallback(event));
      TellSensor(window, code, event);
      if (g_platformContext) g_platformContext->ChangeCursor(this, GetCursor());
      break;
    case kEventWheel: {
      HideHint();
      NamedDrawingObject* up = DrawableOf(parent);
      if (up && !up->IsObjectOf("Composite")) {
        if (event) event->forward = 0;
        return up->WhenEvent(window, code, event);
      }
      TellSensor(window, code, event);
      break;
    }
    default:
      break;
  }
  return 0;
}

// ---- Keys ---------------------------------------------------------------------------------

bool NamedDrawingObject::OfferKey(unsigned key) {
  DictionaryPtr args = NewArguments(this);
  ObjType* keyType = RegisteredType("KeySym");
  AddInteger(args.get(), "key", keyType ? keyType : KernelType(kKernelInt), key);
  TaggedValue result;
  const bool ran = CallHandler("OnKey", std::move(args), result);
  const bool taken = ran && (result.value.u & 0xFFFF) != 0;
  result.Clearance();
  return taken;
}

bool NamedDrawingObject::WhenKey(unsigned key, const char* text) {
  if (NamedDrawingObject* keyTarget = KeyTarget(); keyTarget && keyTarget->OfferKey(key)) return true;
  const bool taken = OfferKey(key);
  if (!taken) TellPageControlKey(key, text);
  return taken;
}

// ---- Dropped files ------------------------------------------------------------------------

bool NamedDrawingObject::OnDragDropFiles(XY) {
  if (!HasScriptMethod(this, "OnDropFiles")) return false;
  WinObject* window = DropWindowOf(this);
  if (!window || !window->GetFirstDragDropFile()) return false;
  int count = 1;
  while (window->GetNextDragDropFile()) ++count;
  StringStream* files = NewStringStream(count);
  char** texts = files->Texts();
  int i = 0;
  for (const char* name = window->GetFirstDragDropFile(); name && i < count; name = window->GetNextDragDropFile())
    texts[i++] = NewString(name);
  DictionaryPtr args = NewArguments(this);
  if (ObjType* type = KernelType(kKernelStrings)) {
    Value v = ZeroValue();
    v.p = files;
    TaggedValue value(type, v);
    new ObjectValue("files", args.get(), value);
  } else {
    DeleteStringStream(files);
  }
  CallHandler("OnDropFiles", std::move(args));
  return true;
}

void NamedDrawingObject::TellSensor(WinObject*, int code, WinEventStruct* event) {
  if (auto* pointer = dynamic_cast<Sensor*>(sensor)) pointer->WhenEvent(this, code, event);
}
