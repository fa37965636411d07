/*
 * Carries one HTTP request to a worker thread and its answer back to the main thread.
 * StartHTTPCommand copies the request into a new worker and starts Run, which copies the fields it
 * needs under the global lock, does the transfer without it and then queues the worker in
 * Finished(). A posted message announces this, and ProcessFinishedHttpCommands takes the workers
 * off the list, freeing each before it calls the handler.
 */
#include "engine/app/thread_http_command.h"

#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/handler_input.h"
#include "engine/core/core_context.h"
#include "engine/os/http_client.h"
#include "engine/os/net_socket.h"
#include "engine/platform/form_data.h"
#include "engine/platform/win_constants.h"

namespace {

// Commands whose answer is in, waiting for the main thread; under the
// global lock.
std::vector<ThreadHTTPCommand*>& Finished() {
  static std::vector<ThreadHTTPCommand*> finished;
  return finished;
}

}  // namespace

ThreadHTTPCommand::ThreadHTTPCommand(NamedObject* owner) : VThread(nullptr, owner) { kind = kThreadHttpCommand; }

ThreadHTTPCommand::~ThreadHTTPCommand() {
  // Stopped here, while StopWork still reaches the socket.
  Terminate();
  GlobalLock lock;
  // A command freed while it waits leaves the list, so the main thread can't take a dangling
  // pointer from it.
  std::erase(Finished(), this);
}

void ThreadHTTPCommand::StopWork() { os::ShutdownSocket(socket); }

void ThreadHTTPCommand::Run(ThreadControl& control) {
  os::HttpFormRequest fetch;
  bool sent = true;
  {
    GlobalLock lock;
    // Once detached, the worker object may already be gone, so control is checked under the lock
    // before any member is touched.
    if (control.detached) return;
    sent = !refused;
    fetch.method = method;
    fetch.url = url;
    fetch.body = body;
  }
  fetch.watcher = [this, &control](int fd) {
    GlobalLock lock;
    if (control.detached) return;
    socket = fd;
    // A stop asked for before the socket existed is seen here.
    if (fd >= 0 && (state & kThreadFinished)) os::ShutdownSocket(fd);
  };
  // A refused command sends nothing but still ends normally with an empty response, so its handler
  // gets "leng" 0.
  std::optional<std::string> answer = sent ? os::FormatHttpFormRequest(fetch) : std::nullopt;
  GlobalLock lock;
  if (control.detached) return;
  // Read before kThreadFinished is set below; afterwards every command would look stopped.
  const bool stopped = state & kThreadFinished;
  response = std::move(answer).value_or("");
  state |= kThreadFinished;
  // A command stopped or abandoned is freed with its object.
  if (stopped || (state & kThreadAbandoned) || !target) {
    if (g_appContext) g_appContext->PostMainMessage(kWmUser + 107, 0, reinterpret_cast<intptr_t>(this));
    return;
  }
  Finished().push_back(this);
  if (g_appContext) g_appContext->PostMainMessage(kMsgHttpFinished, 0, reinterpret_cast<intptr_t>(this));
}

bool StartHTTPCommand(NamedObject* owner, const HttpRequest& request) {
  if (!owner || request.url.empty()) return false;
  auto* worker = new ThreadHTTPCommand(owner);
  worker->method = request.method;
  worker->url = request.url;
  worker->body = request.body;
  worker->contentType = request.contentType;
  worker->refused = request.refused;
  worker->formFlag = request.contentType.empty() ? 0 : 1;
  {
    GlobalLock lock;
    worker->target = owner;
    owner->AddRefObject(worker);
  }
  if (worker->Start([worker](ThreadControl& control) { worker->Run(control); })) return true;
  // No thread was started, so Run can't queue this worker and it has to be freed here.
  worker->ReleaseTarget();
  worker->Remove();
  TreeNode::Free(worker);
  return false;
}

int ProcessFinishedHttpCommands() {
  int count = 0;
  // One at a time: a handler may free another command that waits here.
  for (;; ++count) {
    ThreadHTTPCommand* worker = nullptr;
    {
      GlobalLock lock;
      if (Finished().empty()) break;
      worker = Finished().front();
      Finished().erase(Finished().begin());
    }
    std::string text = std::move(worker->response);
    NamedObject* target = nullptr;
    {
      GlobalLock lock;
      if (!(worker->state & kThreadAbandoned)) target = worker->target;
    }
    // The response and the target were taken out above because the worker is gone before the
    // handler is called.
    worker->ReleaseTarget();
    worker->Remove();
    TreeNode::Free(worker);
    // An abandoned command gets no handler call, but continue still passes through ++count, so it
    // is counted.
    if (!target) continue;
    Dictionary* args = NewHandlerInput(target);
    AddTextInput(args, "string", text);
    AddIntInput(args, "leng", int(text.size()));
    CallHandler(target, "OnHTTPFinish", args);
  }
  return count;
}
