/*
 * Carries the results of background loads over to the main thread. CreatePreloadThread hangs a
 * worker under the thread list and StartPreloadThread runs it; at its end WorkerFinished queues it
 * and announces it. ProcessFinishedPreloads then empties the queue, and PreloadFinish frees the
 * worker before it notifies the requester or calls the target's handler, replacing the content
 * itself when no handler exists. Records, queue and thread list share the global lock, while
 * waiting for workers, running scripts and freeing trees happen outside it. OwnerGone drops what
 * belongs to an object that is being freed.
 */
#include "engine/script/content/content_store.h"

#include <algorithm>

#include "engine/core/core_context.h"
#include "engine/core/paths.h"
#include "engine/script/content/loader_content_hooks.h"
#include "engine/script/content/thread_preload.h"
#include "engine/script/obj_script.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/objects/object_class.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"

namespace {

unsigned long ObjectClassID() {
  ObjType* type = KernelType(kKernelObject);
  return type ? type->ClassID() : 0;
}

// A missing key matches only a null `key`. A stored empty string is a key like others, so it is
// not found by a null one.
bool SameKey(const std::optional<std::string>& stored, const char* key) {
  return stored ? key && *stored == key : !key;
}

// The "$input" argument record of a handler call: "name" is `text`. It
// belongs to the receiver (its names are qualified by the receiver's) but
// is none of its children.
Dictionary* NameArgument(NamedObject* receiver, const std::string& text) {
  auto* args = new Dictionary("$input", receiver);
  args->Detach();
  // Without the kernel string type the record is still returned, but has no "name". The caller
  // must pass the record on to CallScript or free it.
  if (ObjType* type = KernelType(kKernelString)) {
    Value v = ZeroValue();
    v.p = NewString(text.c_str());
    TaggedValue value(type, v);
    new ObjectValue("name", args, value);
  }
  return args;
}

}  // namespace

bool ContentHooks::CallScript(NamedObject* object, const char* handler, Dictionary* args) {
  TaggedValue result;
  const bool called = object->CallScript(handler, args, result);
  result.Clearance();
  return called;
}

// Frees only what is still here: scripts moved out by Combine are no longer in the list, and a
// null `tree` is skipped, so whoever keeps the tree has to clear that field first.
ContentRecord::~ContentRecord() {
  // The scripts first: their owners are objects of the tree.
  for (ObjScript* script = scripts.First(); script; script = scripts.Next()) delete script;
  scripts.Clearance();
  ContentStore::FreeParkedTree(tree);
}

ContentStore::ContentStore() = default;

ContentStore::~ContentStore() {
  std::vector<ThreadPreload*> workers;
  {
    GlobalLock lock;
    if (threadList_)
      for (TreeNode* node : ChildrenOf(threadList_)) workers.push_back(static_cast<ThreadPreload*>(node));
  }
  // All workers end before the first is freed. The lock is not held meanwhile, because a worker on
  // its way out takes it in WorkerFinished; for the same reason the queue is cleared only
  // afterwards.
  for (ThreadPreload* worker : workers) worker->Terminate();
  finished_.clear();
  // One by one: a worker on its way out looks at the others.
  for (ThreadPreload* worker : workers) {
    worker->Remove();
    TreeNode::Free(worker);
  }
  TreeNode::Free(threadList_);
  threadList_ = nullptr;
  std::vector<std::unique_ptr<ContentRecord>> records;
  {
    GlobalLock lock;
    // The records are moved out under the lock so that their trees are freed without it.
    records.swap(records_);
  }
  records.clear();
}

void ContentStore::UpdateTracked() {
  // Recounts both lists instead of adjusting a counter: 2 parked records and 1 worker give 3.
  // Callers hold the lock and call this after each change.
  size_t workers = threadList_ ? ChildrenOf(threadList_).size() : 0;
  tracked_ = records_.size() + workers;
}

NamedObject* ContentStore::ThreadList() {
  if (!threadList_) threadList_ = new NamedObject(ObjectClassID(), "$threads");
  return threadList_;
}

void ContentStore::FreeParkedTree(NamedObject* tree) {
  if (!tree) return;
  tree->RemoveForDelete();
  TreeNode::Free(tree);
}

// ---- The content list ----------------------------------------------------------------------

bool ContentStore::Matches(const ContentRecord& record, const char* path, const char* key, NamedObject* owner) const {
  // With a key the path is ignored; without one the file name decides, and a null path then
  // matches nothing.
  if (record.owner != owner || !SameKey(record.key, key)) return false;
  return key || (path && SameFileName(record.path.c_str(), path));
}

NamedObject* ContentStore::FindContentRecord(const char* path, const char* key, NamedObject* owner,
                                             List<ObjScript*>* scriptsOut) {
  GlobalLock lock;
  for (auto& record : records_) {
    if (!Matches(*record, path, key, owner)) continue;
    if (scriptsOut) scriptsOut->Combine(record->scripts);
    // The record stays in the list and still owns the tree, even if its scripts have just been
    // moved out.
    return record->tree;
  }
  return nullptr;
}

std::unique_ptr<ContentRecord> ContentStore::TakeContentRecord(const char* path, const char* key, NamedObject* owner,
                                                               List<ObjScript*>* scriptsOut) {
  GlobalLock lock;
  auto found = std::find_if(records_.begin(), records_.end(),
                            [&](const auto& record) { return Matches(*record, path, key, owner); });
  if (found == records_.end()) return nullptr;
  // Moved out before the erase, which then removes an empty pointer. The tree now belongs to the
  // caller's record and is freed with it.
  std::unique_ptr<ContentRecord> record = std::move(*found);
  records_.erase(found);
  UpdateTracked();
  if (scriptsOut) scriptsOut->Combine(record->scripts);
  return record;
}

void ContentStore::Park(std::unique_ptr<ContentRecord> record) {
  GlobalLock lock;
  // An equal record is not replaced. Lookups run from the front, so of two with the same owner and
  // key the one parked first is found first.
  records_.push_back(std::move(record));
  UpdateTracked();
}

bool ContentStore::HasLoaded(const char* name, NamedObject* owner) {
  if (!name || !*name) return false;
  GlobalLock lock;
  return std::any_of(records_.begin(), records_.end(),
                     [&](const auto& record) { return record->owner == owner && SameKey(record->key, name); });
}

// ---- Workers --------------------------------------------------------------------------------

ThreadPreload* ContentStore::FindPreloadWorker(const char* path, const char* key, NamedObject* owner) {
  GlobalLock lock;
  if (!threadList_) return nullptr;
  for (TreeNode* node : ChildrenOf(threadList_)) {
    auto* worker = static_cast<ThreadPreload*>(node);
    if (worker->target != owner || !SameKey(worker->contentName, key)) continue;
    if (key || (path && SameFileName(worker->contentPath.c_str(), path))) return worker;
  }
  return nullptr;
}

LoadStatusRecord ContentStore::LoadStatus(const char* name, NamedObject* owner) {
  // Held across both calls so that the worker found can't be freed before its status is read.
  // FindPreloadWorker locks again, so the lock has to be re-entrant.
  GlobalLock lock;
  ThreadPreload* worker = name && *name ? FindPreloadWorker(nullptr, name, owner) : nullptr;
  return worker ? worker->Status() : LoadStatusRecord{};
}

bool ContentStore::MarkPreloadFrameDone(NamedObject* owner) {
  GlobalLock lock;
  bool found = false;
  if (!threadList_) return false;
  for (TreeNode* node : ChildrenOf(threadList_)) {
    auto* worker = static_cast<ThreadPreload*>(node);
    if (worker->target != owner) continue;
    // Only a mark: the worker stays in the list until it has finished, and ProcessFinishedPreloads
    // then frees it without applying its result.
    worker->state |= kThreadAbandoned;
    found = true;
  }
  return found;
}

ThreadPreload* ContentStore::CreatePreloadThread(NamedObject* target, const char* path, const char* name,
                                                 uint16_t kind) {
  if (!target || !path || !g_scriptContext || (g_scriptContext->StateFlags & kStateQuit)) return nullptr;
  GlobalLock lock;
  // Relies on the image kinds being consecutive values; a kind outside the range is treated as
  // kPreloadContent below.
  const bool imageKind = kind >= kPreloadTexture && kind <= kPreloadImageMask;
  if (imageKind && threadList_)
    for (TreeNode* node : ChildrenOf(threadList_)) {
      auto* other = static_cast<ThreadPreload*>(node);
      // An abandoned worker does not block a new one, as its result will not be applied. Content
      // workers have no such limit.
      if (other->target == target && other->kind == kind && !(other->state & kThreadAbandoned)) return nullptr;
    }
  auto* worker = new ThreadPreload(*this, ThreadList());
  worker->kind = imageKind ? kind : uint16_t{kPreloadContent};
  worker->contentPath = path;
  if (name) worker->contentName = name;
  worker->target = target;
  target->AddRefObject(worker);
  UpdateTracked();
  return worker;
}

bool ContentStore::StartPreloadThread(ThreadPreload* worker) {
  if (!worker) return false;
  // The thread uses the bare pointer, which stays valid because FreeWorker terminates the worker
  // before freeing it. After a failed start the caller's pointer is dead.
  if (worker->Start([worker](ThreadControl& control) { worker->Run(control); })) return true;
  FreeWorker(worker);
  return false;
}

ThreadPreload* ContentStore::LastPreloadWorker(NamedObject* target) {
  GlobalLock lock;
  if (!threadList_ || !target) return nullptr;
  ThreadPreload* last = nullptr;
  for (TreeNode* node : ChildrenOf(threadList_))
    if (auto* worker = static_cast<ThreadPreload*>(node); worker->target == target) last = worker;
  return last;
}

void ContentStore::WorkerFinished(ThreadPreload* worker) {
  GlobalLock lock;
  // Queued before the announcement, so the main thread finds the worker when it wakes. The
  // callback runs with the lock held and must not wait for a thread that needs it.
  finished_.push_back(worker);
  if ((worker->state & kThreadAbandoned) && announceAbandoned)
    announceAbandoned();
  else if (announceFinished)
    announceFinished();
}

void ContentStore::FreeWorker(ThreadPreload* worker) {
  worker->Terminate();
  {
    GlobalLock lock;
    // Done after Terminate, since the worker may have queued itself while ending; a pointer left
    // behind would be used by the next ProcessFinishedPreloads.
    std::erase(finished_, worker);
  }
  worker->Remove();
  TreeNode::Free(worker);
  GlobalLock lock;
  UpdateTracked();
}

int ContentStore::ProcessFinishedPreloads() {
  std::vector<ThreadPreload*> done;
  {
    GlobalLock lock;
    // Taking the whole queue lets handlers run without the lock. Workers that finish meanwhile
    // wait for the next call.
    done.swap(finished_);
  }
  for (ThreadPreload* worker : done) {
    if (worker->state & kThreadAbandoned)
      FreeWorker(worker);
    else
      PreloadFinish(worker);
  }
  return static_cast<int>(done.size());
}

void ContentStore::PreloadFinish(ThreadPreload* worker) {
  const std::optional<std::string> key = worker->contentName;
  const std::string path = worker->contentPath;
  const uint16_t kind = worker->kind;
  NamedObject* target = nullptr;
  NamedObject* requester = nullptr;
  {
    GlobalLock lock;
    // Tested again under the lock, because an object freed by an earlier worker's handler may have
    // abandoned this one since it was queued.
    if (!(worker->state & kThreadAbandoned)) {
      target = worker->target;
      requester = worker->requester;
    }
  }
  // Freed before any handler runs, hence the copies above. An image worker still in the list would
  // make CreatePreloadThread refuse a new one of the same kind for this target.
  FreeWorker(worker);
  if (!target) return;
  if (requester) {
    PreloadOutcome outcome{path, key, kind};
    requester->ActionNotify(target, kActionPreloadDone, &outcome);
    return;
  }
  // A picture the worker loaded was handed to its target (an image object
  // takes it in LoadContent): the target shows it now.
  if (kind != kPreloadContent && (target->ObjTag() & kTagDrawing)) target->UpdateSelf(0);
  const char* handler = kind == kPreloadTextureMask || kind == kPreloadImageMask ? "OnPreloadMask" : "OnPreload";
  // The handler receives the key when there is one, else the path.
  Dictionary* args = NameArgument(target, key ? *key : path);
  bool handled = false;
  if (hooks)
    handled = hooks->CallScript(target, handler, args);
  else
    TreeNode::Free(args);
  if (handled || kind != kPreloadContent) return;
  // Without a handler the content is replaced now by the tree the worker
  // parked; when that tree was taken meanwhile, what the object shows stays.
  const char* keyText = key ? key->c_str() : nullptr;
  // Checked before DeleteContents, which would otherwise empty the target with nothing parked to
  // replace it.
  if (!FindContentRecord(path.c_str(), keyText, target)) return;
  DeleteContents(target, 0);
  target->LoadContent(path.c_str(), nullptr, keyText, nullptr, nullptr);
}

void ContentStore::OwnerGone(NamedObject* owner) {
  if (!tracked_) return;
  std::vector<std::unique_ptr<ContentRecord>> gone;
  {
    GlobalLock lock;
    if (threadList_)
      for (TreeNode* node : ChildrenOf(threadList_)) {
        auto* worker = static_cast<ThreadPreload*>(node);
        if (worker->target == owner) worker->WhenAccessSharedResource(0);
        // The preload itself goes on; with no requester left, PreloadFinish turns to the target's
        // own handler.
        if (worker->requester == owner) worker->requester = nullptr;
      }
    for (auto it = records_.begin(); it != records_.end();) {
      if ((*it)->owner != owner) {
        ++it;
        continue;
      }
      gone.push_back(std::move(*it));
      it = records_.erase(it);
    }
    UpdateTracked();
  }
  // Freed outside the lock, as every other tree the main thread frees.
  gone.clear();
}

// ---- The context's store ---------------------------------------------------------------------

ContentStore& ScriptContext::Content() {
  // Covers both the test and the creation, so two threads asking at once get the same store.
  GlobalLock lock;
  if (!content_) {
    content_ = std::make_unique<ContentStore>();
    content_->hooks = std::make_unique<LoaderContentHooks>();
  }
  return *content_;
}

void ScriptContext::ContentOwnerGone(NamedObject* owner) {
  // Does not create a store just to learn that it holds nothing for the object.
  if (content_) content_->OwnerGone(owner);
}
