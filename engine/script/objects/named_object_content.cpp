// Content files of a named object: loading an object file on the calling
// thread, taking a tree that a preload worker parked, starting preloads.
#include <memory>
#include <string>
#include <utility>

#include "engine/core/core_context.h"
#include "engine/core/paths.h"
#include "engine/script/content/content_store.h"
#include "engine/script/content/thread_preload.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/obj_script.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"

namespace {

// Clears the mark of a detached load on an object and its object
// descendants.
void ClearLoadedDetached(NamedObject* object) {
  object->flags &= ~kObjLoadedDetached;
  for (TreeNode* node : ChildrenOf(object))
    if (NamedObject* child = NamedObjectOf(node)) ClearLoadedDetached(child);
}

std::string NormalizedPath(const char* path) {
  std::string normalized(path);
  SetPathSeparator(normalized.data());
  return normalized;
}

// Runs the start-up scripts of a tree loaded on the calling thread once,
// apart from the scripts already running.
void RunScripts(List<ObjScript*>& scripts) {
  if (scripts.Empty()) return;
  g_scriptContext->PushScripts();
  g_scriptContext->RunningScripts.Combine(scripts);
  g_scriptContext->DoScript(nullptr);
  g_scriptContext->PopScripts();
}

}  // namespace

NamedObject* NamedObject::AttachParkedTree(NamedObject* tree) {
  // A parked tree is detached from the object it was loaded for and still
  // names it as its parent.
  if (tree->IsDetached() && tree->parent == this)
    tree->Attach(this);
  else
    tree->Reparent(this);
  tree->flags |= kObjContent;
  ClearLoadedDetached(tree);
  g_scriptContext->ClearTimerPending();
  return tree;
}

// Main thread, after a parked tree could not be used: waits for the worker
// that still loads the same request and takes what it parked.
NamedObject* NamedObject::WaitForPreload(ThreadPreload* worker, const char* path, const char* key) {
  // Waited for with the global lock let go: the worker needs it to finish.
  worker->WaitFinish();
  worker->ReleaseTarget();
  return TakeParkedContent(path, nullptr, key, nullptr, true);
}

// Main thread: the tree parked for this request, attached. A tree that is
// not initialized is freed; `last` answers null then, else the file is
// loaded again (by the worker that still runs, or here).
NamedObject* NamedObject::TakeParkedContent(const char* path, ObjType* type, const char* key, const char* folder,
                                            bool last) {
  ContentStore& store = g_scriptContext->Content();
  std::unique_ptr<ContentRecord> record = store.TakeContentRecord(path, key, this, &g_scriptContext->RunningScripts);
  if (!record) return last ? nullptr : LoadContentFile(path, type, key, folder, nullptr);
  if (record->tree->flags & kObjInitialized) return AttachParkedTree(std::exchange(record->tree, nullptr));
  record.reset();
  if (last) return nullptr;
  if (ThreadPreload* worker = store.FindPreloadWorker(path, key, this)) return WaitForPreload(worker, path, key);
  return LoadContentFile(path, type, key, folder, nullptr);
}

NamedObject* NamedObject::LoadContent(const char* path, ObjType* type, const char* key, const char* folder,
                                      ThreadPreload* worker) {
  if (!path || !g_scriptContext) return nullptr;
  const std::string normalized = NormalizedPath(path);
  ContentStore& store = g_scriptContext->Content();
  if (worker) {
    GlobalLock lock;
    if (NamedObject* parked = store.FindContentRecord(normalized.c_str(), key, this)) return parked;
    return LoadContentFile(normalized.c_str(), type, key, folder, worker);
  }
  if (!store.FindContentRecord(normalized.c_str(), key, this))
    return LoadContentFile(normalized.c_str(), type, key, folder, nullptr);
  return TakeParkedContent(normalized.c_str(), type, key, folder, false);
}

NamedObject* NamedObject::LoadContentFile(const char* path, ObjType* type, const char* key, const char* folder,
                                          ThreadPreload* worker) {
  ContentHooks* hooks = g_scriptContext->Content().hooks.get();
  if (!hooks) return nullptr;
  // Held for the whole load: on a worker it guards the object model, on the
  // main thread it keeps workers out of the tree being built.
  GlobalLock lock;
  const int category = hooks->CheckFileType(path);
  ResolvedFile file;
  if (!hooks->SearchFile(this, path, category == kFileCategoryImage ? "image" : folder, worker, file)) return nullptr;
  // Pictures load as shared image data through the objects that show them
  // (an image object's LoadContent): here an image file loads nothing.
  if (category != kFileCategoryObject) return nullptr;
  const long index = file.fromWeb ? hooks->GetNewFileIndex(file.path.c_str()) : -1;
  List<ObjScript*> scripts;
  NamedObject* tree = nullptr;
  {
    // Whatever registers scripts during the load registers them with the
    // tree, never with the scripts running on the main thread.
    ScriptCollector collect(scripts);
    tree = hooks->LoadObjFromSpec(file.path.c_str(), this, index, type, worker ? kLoadOptionPreload : 0, key, &scripts,
                                  worker);
    if (tree) {
      tree->SetDynamic();
      tree->flags |= kObjContent;
      tree->Initialize();
    }
  }
  if (!worker) {
    RunScripts(scripts);
    return tree;
  }
  if (!tree) return nullptr;
  tree->Detach();
  auto record = std::make_unique<ContentRecord>();
  if (key) record->key = key;
  record->path = file.path;
  record->owner = this;
  record->tree = tree;
  record->scripts.Combine(scripts);
  g_scriptContext->Content().Park(std::move(record));
  return tree;
}

NamedObject* NamedObject::Preload(const char* path, ObjType*, const char* key, const char* folder,
                                  unsigned short imageKind) {
  if (!g_scriptContext) return nullptr;
  ContentStore& store = g_scriptContext->Content();
  if (key && store.FindContentRecord(nullptr, key, this)) return nullptr;
  if (!path || !store.hooks) return nullptr;
  const std::string normalized = NormalizedPath(path);
  const int category = store.hooks->CheckFileType(normalized.c_str());
  ResolvedFile file;
  if (!store.hooks->SearchFile(this, normalized.c_str(), category == kFileCategoryImage ? "image" : folder, nullptr,
                               file))
    return nullptr;
  const char* resolved = file.path.c_str();
  NamedObject* parked = store.FindContentRecord(nullptr, resolved, this);
  if (!parked && store.FindPreloadWorker(resolved, key, this)) return nullptr;
  store.StartPreloadThread(store.CreatePreloadThread(this, resolved, key, imageKind));
  return parked;
}

NamedObject* NamedObject::LoadChildren(const char* path, const char* key, unsigned char configure, const char* folder,
                                       ObjEnvironment* env) {
  if (!g_scriptContext) return nullptr;
  g_scriptContext->PushScripts();
  NamedObject* result = LoadContent(path, nullptr, key, folder, nullptr);
  if (result) {
    result->ConfigureChildren(nullptr);
    result->SetDynamic();
    result->flags |= kObjContent;
    WhenChildAdded(result, 0);
    g_scriptContext->DoScript(env);
    if ((result->ObjTag() & kTagDrawing) && configure) result->UpdateSelf(0);
  }
  g_scriptContext->PopScripts();
  return result;
}
