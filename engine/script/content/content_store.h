// Content loaded in the background: the content list, where preload
// workers park the trees they loaded until the object that asked for them
// takes them, and the thread list of the preload workers. Both are read and
// changed only under the global lock. One store belongs to the script
// context (ScriptContext::Content).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/list.h"
#include "engine/script/content/content_hooks.h"

class NamedObject;
class ObjScript;
class ThreadPreload;
struct LoadStatusRecord;

// The notification code a preload's requester receives, with the target as
// sender and a PreloadOutcome as data.
inline constexpr unsigned short kActionPreloadDone = 299;

// A finished preload as its requester learns of it.
struct PreloadOutcome {
  std::string path;
  std::optional<std::string> key;
  uint16_t kind = 0;
};

// One tree loaded in the background, owned until it is taken.
struct ContentRecord {
  ContentRecord() = default;
  // Frees the scripts that did not run and the tree unless it was taken.
  ~ContentRecord();
  ContentRecord(const ContentRecord&) = delete;
  ContentRecord& operator=(const ContentRecord&) = delete;

  std::optional<std::string> key;
  std::string path;
  NamedObject* owner = nullptr;
  NamedObject* tree = nullptr;
  List<ObjScript*> scripts;
};

class ContentStore {
 public:
  ContentStore();
  // Stops every worker, then frees the workers and the parked trees.
  ~ContentStore();
  ContentStore(const ContentStore&) = delete;
  ContentStore& operator=(const ContentStore&) = delete;

  // Finding, classifying and compiling files, and the handler calls; the
  // context's store starts with LoaderContentHooks.
  std::unique_ptr<ContentHooks> hooks;
  // Called on a worker's thread when it has ended its work: the main loop
  // sets it to post itself a wake-up (kMsgPreloadFinished) and then calls
  // ProcessFinishedPreloads.
  std::function<void()> announceFinished;
  // The same for a worker whose target went away (its result is thrown
  // away): the main loop posts kWmUser + 107. Without it announceFinished
  // is called.
  std::function<void()> announceAbandoned;

  // The tree of the first record of `owner` with exactly that key, or
  // (without a key) the first keyless one for the same file; null when
  // none. Its scripts move to the end of `scriptsOut` when that is given.
  NamedObject* FindContentRecord(const char* path, const char* key, NamedObject* owner,
                                 List<ObjScript*>* scriptsOut = nullptr);
  // The same record, taken out of the list (its scripts moved as above).
  std::unique_ptr<ContentRecord> TakeContentRecord(const char* path, const char* key, NamedObject* owner,
                                                   List<ObjScript*>* scriptsOut);
  // Parks a record loaded by a worker.
  void Park(std::unique_ptr<ContentRecord> record);
  // A record of `owner` with exactly the key `name` is parked.
  bool HasLoaded(const char* name, NamedObject* owner);

  // The first worker of `owner` with that key, or (without a key) keyless
  // for the same file; null when none.
  ThreadPreload* FindPreloadWorker(const char* path, const char* key, NamedObject* owner);
  // Asks every worker of `owner` to stop; true when there was one.
  bool MarkPreloadFrameDone(NamedObject* owner);
  // A worker for `target` that loads `path` under the key `name`, not yet
  // started; null without a target or a path, while quitting, or when an
  // image worker of the same kind already serves the target.
  ThreadPreload* CreatePreloadThread(NamedObject* target, const char* path, const char* name, uint16_t kind);
  // Starts a worker; one that cannot start is freed.
  bool StartPreloadThread(ThreadPreload* worker);
  // The newest worker of `target`; null when none.
  ThreadPreload* LastPreloadWorker(NamedObject* target);

  // Main thread: applies the results of the workers that have finished
  // since the last call and frees them; answers how many there were. The
  // main loop calls it whenever a worker has announced its end.
  int ProcessFinishedPreloads();
  // Main thread: a finished worker's result is applied and the target's
  // "OnPreload" (or "OnPreloadMask") handler is called; a worker with a
  // requester leaves both to the requester.
  void PreloadFinish(ThreadPreload* worker);

  // An object is freed: its workers are abandoned and its parked trees
  // freed with it; workers it requested for others forget it.
  void OwnerGone(NamedObject* owner);

  // Worker side: the worker has ended its work and waits to be applied.
  void WorkerFinished(ThreadPreload* worker);
  // Frees a record's tree after removing it for deletion.
  static void FreeParkedTree(NamedObject* tree);
  // The context's thread list, made when first asked for; every preload
  // worker is one of its children. Under the global lock.
  NamedObject* ThreadList();
  // The status words of the preload of `owner` under the key `name`; all
  // zero when none is running.
  LoadStatusRecord LoadStatus(const char* name, NamedObject* owner);

 private:
  void FreeWorker(ThreadPreload* worker);
  bool Matches(const ContentRecord& record, const char* path, const char* key, NamedObject* owner) const;
  void UpdateTracked();

  std::vector<std::unique_ptr<ContentRecord>> records_;
  std::vector<ThreadPreload*> finished_;
  NamedObject* threadList_ = nullptr;
  // Records and workers alive; read without the lock to skip the work of
  // OwnerGone for objects while there is nothing to look at.
  std::atomic<size_t> tracked_ = 0;
};
