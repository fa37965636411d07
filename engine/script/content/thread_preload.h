// Worker threads of the object model. A VThread is a script object that
// owns one thread; the object it works for (its target) holds a reference
// to it, so deleting the target abandons the work. A ThreadPreload loads an
// object's content file in advance: it takes the global lock, checks that
// it was not asked to stop, loads the whole file under the lock and parks
// the loaded tree in the context's content list. The main thread applies
// the result (ContentStore::ProcessFinishedPreloads).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "engine/script/objects/named_object.h"

class ContentStore;

// VThread state bits.
enum : uint32_t {
  kThreadFinished = 0x1,   // finished, or asked to stop
  kThreadAbandoned = 0x4,  // the target went away: the result is thrown away
  kThreadWaitsMain = 0x8,
};

// Worker kinds.
enum : uint16_t {
  kPreloadContent = 1,
  kPreloadTexture = 2,
  kPreloadImage = 3,
  kPreloadTextureMask = 4,
  kPreloadImageMask = 5,
};

class VThread : public NamedObject {
 public:
  VThread(const char* name, NamedObject* parent);
  ~VThread() override;

  // A running thread is stopped and joined first; the target drops its
  // reference to the worker.
  void BeforeChildClearance() override;
  // The target deleted: the work is abandoned; replaced: followed.
  void* RefObjectDeleted(NamedObject* o) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  // Runs `body` on a thread of its own; false when none could be started.
  bool Start(std::function<void()> body);
  // Asks the thread to stop and waits for it. Threads are never killed: a
  // worker checks the stop bits each time it takes the global lock.
  virtual void Terminate();
  bool IsAlive() const { return running_; }
  // Waits until the thread has ended. The calling thread's hold on the
  // global lock is let go meanwhile: the worker needs it to finish.
  void WaitFinish();
  bool StopRequested() const { return state & (kThreadFinished | kThreadAbandoned); }
  // The target forgets the worker and the worker its target.
  void ReleaseTarget();

  uint16_t priority = 0;
  uint16_t kind = 0;
  std::atomic<uint32_t> state = 0;
  // Read and changed only under the global lock.
  NamedObject* target = nullptr;

 private:
  std::thread thread_;
  std::atomic<bool> running_ = false;
};

class ThreadPreload : public VThread {
 public:
  ThreadPreload(ContentStore& store, NamedObject* threadList);

  // Mode 0: the target is being deleted (the work is abandoned). Mode 1, on
  // the worker: unless abandoned, the target loads the content with this
  // worker, then the finished bit is set. Always 0.
  short WhenAccessSharedResource(short mode);
  // The key text, or null.
  const char* ContentName() const { return contentName ? contentName->c_str() : nullptr; }

  std::optional<std::string> contentName;
  std::string contentPath;

 private:
  friend class ContentStore;
  // The thread: the load under the global lock, then the worker is handed
  // to the main thread.
  void Run();

  ContentStore& store_;
};
