#include "engine/script/content/thread_preload.h"

#include "engine/core/core_context.h"
#include "engine/os/net_socket.h"
#include "engine/script/content/content_store.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {
unsigned long ObjectClassID() {
  ObjType* type = KernelType(kKernelObject);
  return type ? type->ClassID() : 0;
}
}  // namespace

// ---- VThread ------------------------------------------------------------------------------

VThread::VThread(const char* name, NamedObject* parent) : NamedObject(ObjectClassID(), name, parent) {
  if (parent) parent->AddControlNode(this);
}

// A worker freed without its Clearance (never through the tree) still
// stops its thread rather than leave it running on a freed object.
VThread::~VThread() {
  if (thread_.joinable()) Terminate();
}

bool VThread::Start(std::function<void(ThreadControl&)> body) {
  if (thread_.joinable()) return false;
  auto control = std::make_shared<ThreadControl>();
  try {
    // Threads run at the normal priority: the system gives a process no
    // lower one per thread without privileges.
    thread_ = std::thread([control, body = std::move(body)] {
      body(*control);
      {
        std::lock_guard hold(control->mutex);
        control->done = true;
      }
      control->ended.notify_all();
    });
  } catch (const std::system_error&) {
    return false;
  }
  control_ = std::move(control);
  return true;
}

bool VThread::IsAlive() const {
  if (!thread_.joinable() || !control_) return false;
  std::lock_guard hold(control_->mutex);
  return !control_->done;
}

void VThread::Terminate() {
  {
    GlobalLock lock;
    state |= kThreadFinished;
    StopWork();
  }
  if (Join(kThreadStopWait)) return;
  // Not ended in time: the thread goes on alone and never looks at this
  // object again (it checks `detached` under the global lock).
  GlobalLock lock;
  control_->detached = true;
  thread_.detach();
  control_.reset();
}

void VThread::WaitFinish() { Join(std::nullopt); }

bool VThread::Join(std::optional<std::chrono::milliseconds> limit) {
  if (!thread_.joinable() || thread_.get_id() == std::this_thread::get_id()) return true;
  GlobalUnlock unlocked;
  {
    std::unique_lock hold(control_->mutex);
    auto ended = [this] { return control_->done; };
    if (!limit)
      control_->ended.wait(hold, ended);
    else if (!control_->ended.wait_for(hold, *limit, ended))
      return false;
  }
  thread_.join();
  control_.reset();
  return true;
}

void VThread::ReleaseTarget() {
  GlobalLock lock;
  if (target) target->SubRefObject(this);
  target = nullptr;
}

void VThread::BeforeChildClearance() {
  Terminate();
  ReleaseTarget();
  NamedObject::BeforeChildClearance();
}

void* VThread::RefObjectDeleted(NamedObject* o) {
  GlobalLock lock;
  if (o && o == target) {
    target = nullptr;
    state |= kThreadAbandoned;
    return &target;
  }
  return NamedObject::RefObjectDeleted(o);
}

void VThread::RefObjectChanged(NamedObject* old, NamedObject* now) {
  GlobalLock lock;
  if (old && old == target) target = now;
  NamedObject::RefObjectChanged(old, now);
}

// ---- ThreadPreload ----------------------------------------------------------------------------

ThreadPreload::ThreadPreload(ContentStore& store, NamedObject* threadList)
    : VThread(nullptr, threadList), store_(store) {
  priority = 1;
  kind = kPreloadContent;
}

short ThreadPreload::WhenAccessSharedResource(short mode) {
  GlobalLock lock;
  if (mode == 0) {
    target = nullptr;
    state |= kThreadAbandoned;
    return 0;
  }
  // Checked after the lock is taken: a stop asked for while the worker
  // waited for the lock is seen before anything is loaded.
  const bool quitting = g_scriptContext && (g_scriptContext->StateFlags & kStateQuit);
  if (!StopRequested() && !quitting && target)
    target->LoadContent(contentPath.c_str(), nullptr, ContentName(), nullptr, this);
  state |= kThreadFinished;
  return 0;
}

void ThreadPreload::PushContext(const char* name, int value) {
  // The saved contexts are a ring: the oldest goes when it is full.
  constexpr size_t kSavedContexts = 16;
  GlobalLock lock;
  if (contextStack_.size() == kSavedContexts) contextStack_.erase(contextStack_.begin());
  contextStack_.push_back({contextValue, contextCounter, std::move(contextName)});
  contextName.reset();
  if (name && *name) contextName = name;
  contextValue = value;
  contextCounter = 0;
}

void ThreadPreload::PopContext() {
  GlobalLock lock;
  if (contextStack_.empty()) return;
  SavedContext& saved = contextStack_.back();
  contextValue = saved.value;
  contextCounter = saved.counter;
  contextName = std::move(saved.name);
  contextStack_.pop_back();
}

void ThreadPreload::AddTransferred(int32_t count) {
  GlobalLock lock;
  // The words wrap as the 32-bit counters they stand for.
  totalTransferred = int32_t(uint32_t(totalTransferred) + uint32_t(count));
  contextCounter = int32_t(uint32_t(contextCounter) + uint32_t(count));
}

void ThreadPreload::WatchSocket(int fd) {
  GlobalLock lock;
  socket = fd;
  if (fd >= 0 && StopRequested()) os::ShutdownSocket(fd);
}

void ThreadPreload::StopWork() { os::ShutdownSocket(socket); }

LoadStatusRecord ThreadPreload::Status() {
  GlobalLock lock;
  LoadStatusRecord status;
  status.inLoad = 1;
  status.totalSize = transferValue;
  status.totalLoaded = totalTransferred;
  status.size = contextValue;
  status.loaded = contextCounter;
  status.path = contextName ? NewString(contextName->c_str()) : nullptr;
  return status;
}

void ThreadPreload::Run(ThreadControl& control) {
  GlobalLock lock;
  if (control.detached) return;
  WhenAccessSharedResource(1);
  if (!target) state |= kThreadAbandoned;
  store_.WorkerFinished(this);
}
