// The modal loop of a dialogue, the repaint of a composite's children and
// the closing of the application's pop-up menu.
#include <algorithm>
#include <optional>

#include "engine/core/core_context.h"
#include "engine/os/display.h"
#include "engine/os/event_loop.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_object.h"

namespace {

// The one-shot timer event that keeps the timers going while a loop waits.
constexpr uint32_t kModalTimerCode = 0xFFFFFFFFu;
constexpr uint32_t kModalTimerInterval = 100;
// CheckTimer's slot for every expired slot.
constexpr int kEveryTimerSlot = -1;

bool IsThreadResult(uint32_t message) {
  return message == kWmUser + 107 || message == kMsgHttpFinished || message == kMsgPackageDownloaded ||
         message == kMsgNetworkPlay || message == kMsgMediaNotify || message == kMsgSoundNotify ||
         (message >= kMsgDownloadFirst && message <= kMsgDownloadLast) ||
         (message >= kWmUser + 114 && message <= kWmUser + 117);
}

void KeepQuit(PlatformContext& context, const os::Event& quit, std::optional<int>& quitCode) {
  quitCode = quit.exit_code;
  context.quitRequested = true;
  context.StateFlags |= kStateQuit;
}

}  // namespace

// ---- The modal loop ----------------------------------------------------------------------

void DrawingComposite::DialogMessageLoop(DrawingComposite* dialogue) {
  PlatformContext* context = g_platformContext;
  if (!dialogue || !context || !context->display) return;
  os::EventLoop& loop = context->display->Loop();
  const unsigned long style = dialogue->DialogStyle();
  const bool forbidden = style & kDialogForbidden;
  const bool flushQueue = !(style & kDialogKeepDeletionQueue);

  DrawingComposite* previous = modalDialog;
  modalDialog = dialogue;
  // While the loop runs, the owner and the dialogue are in use: a handler
  // that queues either for deletion cannot free it under the loop. The
  // dialogue is watched through its referrers, so that the bit is given back
  // only to a dialogue that still exists.
  const bool ownerWasInUse = flags & kObjDeleteWaits;
  const bool dialogueWasInUse = dialogue->flags & kObjDeleteWaits;
  flags |= kObjDeleteWaits;
  dialogue->flags |= kObjDeleteWaits;
  dialogue->AddRefObject(this);
  modalGuards_.push_back(dialogue);
  if (!forbidden) context->AddTimerEvent(0, this, kModalTimerCode, nullptr, kModalTimerInterval);

  std::optional<int> quitCode;
  while (modalDialog) {
    context->NextLoopPass();
    if (flushQueue) context->DeleteObjectInQueue();
    if (context->StateFlags & kStateQuit) break;
    os::Event message;
    {
      // Workers take the global lock while the loop waits.
      GlobalUnlock unlock;
      if (!loop.Wait(-1)) continue;
    }
    if (!loop.Peek(message)) continue;
    if (message.kind == os::EventKind::kQuit) {
      // Kept for the main loop, which ends on it after this loop.
      KeepQuit(*context, message, quitCode);
      continue;
    }
    if (message.kind != os::EventKind::kUser) {
      context->UpdateApplication();
      loop.Dispatch(message);
      continue;
    }
    if (message.message == kMsgPreloadFinished) {
      context->PreloadFinish(reinterpret_cast<ThreadPreload*>(message.lparam));
    } else if (IsThreadResult(message.message)) {
      context->ProcessThreadMessage(message);
    } else if (message.message == kMsgTimerSlot) {
      if (forbidden) continue;
      // The timers run, then one waiting message other than the engine's
      // own goes, so that a busy timer cannot starve input.
      os::EventFilter plain;
      plain.kinds &= ~os::KindBit(os::EventKind::kUser);
      os::Event waiting;
      const bool took = loop.Peek(waiting, plain);
      context->CheckTimer(kEveryTimerSlot);
      if (!took) continue;
      if (flushQueue) context->DeleteObjectInQueue();
      if (context->StateFlags & kStateQuit) break;
      if (waiting.kind == os::EventKind::kQuit) {
        KeepQuit(*context, waiting, quitCode);
        break;
      }
      context->UpdateApplication();
      loop.Dispatch(waiting);
    } else {
      context->UpdateApplication();
      loop.Dispatch(message);
    }
  }

  NamedObject* const dialogueAlive = modalGuards_.back();
  modalGuards_.pop_back();
  if (dialogueAlive) {
    dialogueAlive->SubRefObject(this);
    if (!dialogueWasInUse) dialogueAlive->flags &= ~kObjDeleteWaits;
  }
  if (!ownerWasInUse) flags &= ~kObjDeleteWaits;
  // An outer dialogue freed meanwhile is no longer open.
  if (previous && std::find(modalGuards_.begin(), modalGuards_.end(), previous) == modalGuards_.end())
    previous = nullptr;
  modalDialog = previous;
  // The keyboard goes back to the window under the closed dialogue.
  if (previous) {
    if (previous->window && !(previous->status & kCompositeDestroyed)) {
      previous->SetToForeground(0);
    } else {
      modalDialog = nullptr;
    }
  } else if (window) {
    SetToForeground(0);
  }
  if (forbidden) {
    context->CheckTimer(kEveryTimerSlot);
  } else {
    context->AddTimerEvent(0, this, kModalTimerCode, nullptr, kModalTimerInterval);
  }
  if (quitCode) loop.PostQuit(*quitCode);
}
