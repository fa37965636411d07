#include "engine/script/content/thread_preload.h"

#include "engine/core/core_context.h"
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
// joins its thread rather than leave it running on a freed object.
VThread::~VThread() {
  if (thread_.joinable()) Terminate();
}

bool VThread::Start(std::function<void()> body) {
  if (thread_.joinable()) return false;
  running_ = true;
  try {
    // Threads run at the normal priority: the system gives a process no
    // lower one per thread without privileges.
    thread_ = std::thread([this, body = std::move(body)] {
      body();
      running_ = false;
    });
  } catch (const std::system_error&) {
    running_ = false;
    return false;
  }
  return true;
}

void VThread::Terminate() {
  state |= kThreadFinished;
  WaitFinish();
}

void VThread::WaitFinish() {
  if (!thread_.joinable() || thread_.get_id() == std::this_thread::get_id()) return;
  GlobalUnlock unlocked;
  thread_.join();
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

void ThreadPreload::Run() {
  GlobalLock lock;
  WhenAccessSharedResource(1);
  if (!target) state |= kThreadAbandoned;
  store_.WorkerFinished(this);
}
