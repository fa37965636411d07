// The main loop of the application object and its private messages.
#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/core/core_context.h"
#include "engine/os/display.h"
#include "engine/platform/win_constants.h"

namespace {

constexpr uint32_t kMsgThreadResult = kWmUser + 107;
constexpr uint32_t kMsgThumbnailFirst = kWmUser + 114;
constexpr uint32_t kMsgThumbnailLast = kWmUser + 117;

bool Quitting(const AppContext& context) { return context.StateFlags & kStateQuit; }

// Takes the next message; false when none came. With scripts running the
// loop does not wait, so that they go on stepping. The global lock is let go
// while the loop waits.
bool NextMessage(os::EventLoop& loop, bool scriptsRunning, os::Event& message) {
  {
    GlobalUnlock unlock;
    if (!loop.Wait(scriptsRunning ? 0 : -1)) return false;
  }
  return loop.Peek(message);
}

bool InRange(uint32_t value, uint32_t first, uint32_t last) { return value >= first && value <= last; }

}  // namespace

void AppModel::HandleEmergency() {
  AppContext* context = g_appContext;
  if (!context || (modelFlags & kModelInEmergency)) return;
  modelFlags |= kModelInEmergency;
  context->DeleteObjectInQueue();
  if (!Quitting(*context)) context->DoScript(nullptr);
  modelFlags &= ~kModelInEmergency;
}

void AppModel::DispatchEvents() {
  AppContext* context = g_appContext;
  if (!context || !context->display || Quitting(*context)) return;
  os::EventLoop& loop = context->display->Loop();
  std::optional<os::Event> held;
  GlobalLock lock;
  for (;;) {
    context->NextLoopPass();
    HandleEmergency();
    // A quit made during the pass ends the loop before it waits for a
    // message that may never come.
    if (Quitting(*context)) break;
    // What the handlers and scripts of the last pass changed shows before
    // the loop waits, which may be long.
    context->UpdateApplication();
    os::Event message;
    if (held) {
      message = std::move(*held);
      held.reset();
    } else if (!NextMessage(loop, !context->RunningScripts.Empty(), message)) {
      continue;
    }
    if (message.kind == os::EventKind::kQuit) {
      QuitApp(message.exit_code);
      break;
    }
    HandleMessage(message, held);
    if (Quitting(*context)) break;
  }
  // The last changes show before the windows go.
  context->UpdateApplication();
}

void AppModel::HandleMessage(const os::Event& message, std::optional<os::Event>& held) {
  AppContext* context = g_appContext;
  os::EventLoop& loop = context->display->Loop();
  if (message.kind != os::EventKind::kUser) {
    context->UpdateApplication();
    loop.Dispatch(message);
    return;
  }
  const uint32_t number = message.message;
  if (number == kMsgTimerSlot) {
    // One waiting message of the window system goes first on the next pass,
    // so that a flood of time-outs does not starve input and painting.
    os::EventFilter system;
    system.kinds = ~os::KindBit(os::EventKind::kUser);
    os::Event waiting;
    if (loop.Peek(waiting, system)) held = std::move(waiting);
    context->CheckTimer(int(message.wparam));
  } else if (number == kMsgPreloadFinished) {
    context->PreloadFinish(reinterpret_cast<ThreadPreload*>(message.lparam));
  } else if (number == kMsgThreadResult || number == kMsgHttpFinished || number == kMsgPackageDownloaded ||
             number == kMsgNetworkPlay || number == kMsgMediaNotify || number == kMsgSoundNotify ||
             InRange(number, kMsgThumbnailFirst, kMsgThumbnailLast)) {
    context->ProcessThreadMessage(message);
  } else if (InRange(number, kMsgDownloadFirst, kMsgDownloadLast)) {
    context->ProcessThreadMessage(message);
  } else if (message.window == 0 && InRange(number, kMsgThreadFirst, kMsgThreadLast)) {
    // A thread's message for an object; the object is gone when it is null.
    if (auto* target = reinterpret_cast<NamedObject*>(message.wparam))
      target->ActionNotify(nullptr, static_cast<unsigned short>(number), reinterpret_cast<void*>(message.lparam));
  } else {
    context->UpdateApplication();
    loop.Dispatch(message);
  }
}
