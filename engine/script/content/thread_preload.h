// Worker threads of the object model. A VThread is a script object that
// owns one thread; the object it works for (its target) holds a reference
// to it, so deleting the target abandons the work. A ThreadPreload loads an
// object's content file in advance: it takes the global lock, checks that
// it was not asked to stop, loads the whole file under the lock and parks
// the loaded tree in the context's content list. The main thread applies
// the result (ContentStore::ProcessFinishedPreloads).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

// What a worker's thread shares with its object. The thread keeps it alive
// by itself: a thread that did not stop in time is detached and abandoned,
// and from then on it must not touch its worker object. A body checks
// `detached` each time it has taken the global lock before it looks at the
// worker; `detached` is set under the global lock.
struct ThreadControl {
  bool detached = false;
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
};

// How long Terminate waits for a thread asked to stop.
constexpr std::chrono::milliseconds kThreadStopWait{5000};

// The state words of a preload as "GetLoadStatus" reports them: the
// reserved transfer value, the bytes of every transfer, the value and the
// bytes of the current transfer context, and that context's name.
struct LoadStatusRecord {
  int32_t inLoad = 0;
  int32_t totalSize = 0;
  int32_t totalLoaded = 0;
  int32_t size = 0;
  int32_t loaded = 0;
  char* path = nullptr;  // engine memory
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
  bool Start(std::function<void(ThreadControl&)> body);
  // Asks the thread to stop (the finished bit, then StopWork) and waits up
  // to kThreadStopWait for it. Threads are never killed: one that has not
  // ended by then is detached and left to end by itself.
  virtual void Terminate();
  // A thread exists and has not ended.
  bool IsAlive() const;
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
  // The object that started the load for the target, when another: it is
  // told of the end (ActionNotify 299) and applies the result itself.
  NamedObject* requester = nullptr;

 protected:
  // Called by Terminate after the finished bit is set, under the global
  // lock: a worker blocked outside the lock (in a socket) is woken here.
  virtual void StopWork() {}

 private:
  // Waits for the thread at most `limit` (forever without one); true when
  // it ended and was joined.
  bool Join(std::optional<std::chrono::milliseconds> limit);

  std::thread thread_;
  std::shared_ptr<ThreadControl> control_;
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

  // Transfer contexts of the download code, under the global lock: the
  // current value, counter and name are saved and a new context begins
  // (its name a copy of `name`, none when empty; its counter 0); PopContext
  // restores the newest saved one (none saved: nothing happens).
  void PushContext(const char* name, int value);
  void PopContext();
  // Bytes transferred: added to the current context and the total.
  void AddTransferred(int32_t count);
  // The state words and the context name, under the global lock.
  LoadStatusRecord Status();
  // Told of the socket a transfer of this worker waits on (-1 before it is
  // closed); takes the global lock. A stop asked for before the socket
  // existed shuts it down at once.
  void WatchSocket(int fd);

  std::optional<std::string> contentName;
  std::string contentPath;
  int32_t transferValue = 0;
  int32_t totalTransferred = 0;
  int32_t contextValue = 0;
  int32_t contextCounter = 0;
  std::optional<std::string> contextName;
  // The socket a transfer waits on, -1 when none; under the global lock.
  int socket = -1;

 protected:
  // Shuts the transfer's socket down; its owner closes it.
  void StopWork() override;

 private:
  friend class ContentStore;
  // The thread: the load under the global lock, then the worker is handed
  // to the main thread.
  void Run(ThreadControl& control);

  struct SavedContext {
    int32_t value;
    int32_t counter;
    std::optional<std::string> name;
  };
  std::vector<SavedContext> contextStack_;

 protected:
  ContentStore& store_;
};
