// The natives of "Composite" for accelerators, the message pump, the drag
// style and the recording and playback of user actions.
#include <strings.h>

#include <cstring>

#include "engine/core/core_context.h"
#include "engine/os/display.h"
#include "engine/os/event_loop.h"
#include "engine/platform/accelerator.h"
#include "engine/platform/composite_natives.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/script/eval/obj_environment.h"

namespace composite_natives {

namespace {

DrawingComposite* AsComposite(NamedObject* self) { return dynamic_cast<DrawingComposite*>(self); }

// "CTRL+" and one character, in any case: the character's code; 0 for any
// other text.
unsigned CtrlKeyOf(const char* text) {
  constexpr size_t kPrefix = 5;
  if (!text || std::strlen(text) <= kPrefix || strncasecmp(text, "CTRL+", kPrefix) != 0) return 0;
  return static_cast<unsigned char>(text[kPrefix]);
}

// One waiting message of the application's queue, handled as the loops do.
void HandleWaitingMessage(PlatformContext& context, os::EventLoop& loop, const os::Event& message) {
  if (message.kind == os::EventKind::kUser) {
    if (message.message == kMsgTimerSlot) {
      context.CheckTimer(int(message.wparam));
      return;
    }
    if (message.message == kMsgPreloadFinished) {
      context.PreloadFinish(reinterpret_cast<ThreadPreload*>(message.lparam));
      return;
    }
    if (message.message == kWmUser + 107 || message.message == kMsgNetworkPlay || message.message == kMsgMediaNotify ||
        message.message == kMsgSoundNotify || (message.message >= kWmUser + 114 && message.message <= kWmUser + 117)) {
      context.ProcessThreadMessage(message);
      return;
    }
  }
  context.UpdateApplication();
  loop.Dispatch(message);
}

}  // namespace

unsigned long AddAccScript(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment* env) {
  enum Parameter : size_t { kAccKey, kScript };
  DrawingComposite* composite = AsComposite(self);
  TaggedValue* script = ValueArg(args, kScript);
  const unsigned key = CtrlKeyOf(TextArg(args, kAccKey));
  if (!composite || !script || script->Kind() != kValueBlock || !script->value.p || !key) return 0;
  TaggedValue ownerValue;
  NamedObject* owner = env ? env->GetOwner(ownerValue) : nullptr;
  ownerValue.Clearance();
  composite->AddAcceleratorScript(key, kAccelCtrl, static_cast<ObjBlock*>(script->value.p), owner);
  return 0;
}

unsigned long DeleteAcc(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kAccKey };
  DrawingComposite* composite = AsComposite(self);
  if (!composite) return 0;
  const char* text = TextArg(args, kAccKey);
  if (!text) {
    composite->DeleteAccelerator(static_cast<NamedObject*>(composite));
    return 0;
  }
  // The keys "AddAccScript" adds, else any accelerator text.
  unsigned key = CtrlKeyOf(text);
  unsigned long modifiers = kAccelCtrl;
  if (!key) ParseAccelerator(text, key, modifiers);
  if (key) composite->DeleteAccelerator(key, modifiers);
  return 0;
}

unsigned long DispatchMessage(NamedObject*, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  PlatformContext* context = g_platformContext;
  if (!context || !context->display) return 0;
  os::EventLoop& loop = context->display->Loop();
  os::Event message;
  while (!(context->StateFlags & kStateQuit) && loop.Wait(0) && loop.Peek(message)) {
    if (message.kind == os::EventKind::kQuit) {
      // The quit goes back for the main loop, which ends on it.
      loop.Post(message);
      break;
    }
    HandleWaitingMessage(*context, loop, message);
  }
  return 0;
}

unsigned long DispatchTimer(NamedObject*, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  // A slot outside 0-15 runs every expired one.
  if (g_platformContext) g_platformContext->CheckTimer(-1);
  return 0;
}

unsigned long SetDragStyle(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  DrawingComposite* composite = AsComposite(self);
  TaggedValue* style = ValueArg(args, "drag_style");
  if (composite && style && style->tag) composite->dragStyle = style->value.u;
  return 0;
}

}  // namespace composite_natives
