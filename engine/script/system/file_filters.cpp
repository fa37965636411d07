/*
 * Keeps a process-wide list of filter classes and finds the one that handles a file extension.
 * RegisterFileFilter adds a class, Clearance takes it out again, and GetFileFilterClass asks the
 * registered `choose` hook or, without one, scans the list. The list is read and changed under one
 * mutex. The root class is made through the script context, so InitializeFileFilterClasses has no
 * effect before a context exists.
 */
#include "engine/script/system/file_filters.h"

#include <strings.h>

#include <algorithm>
#include <mutex>
#include <string_view>

#include "engine/script/module_registry.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"

namespace {

// The registered classes, in the order of registration. Preload workers
// look filters up while they load pictures.
struct FilterRegistry {
  std::mutex mutex;
  std::vector<FileFilterClass*> classes;
};

// Never destroyed: a context that outlives the statics made after it (one
// kept in a static until the process ends) still frees its classes, which
// leave the registry on their way out.
FilterRegistry& Registry() {
  static FilterRegistry* const registry = new FilterRegistry;
  return *registry;
}

// "png" and "png,Portable Network Graphics" both name "png".
bool NamesExtension(std::string_view entry, const char* extension) {
  // Without a comma, find gives npos and substr takes the whole entry. The copy gives strcasecmp
  // the terminated string it needs.
  const std::string bare(entry.substr(0, entry.find(',')));
  return strcasecmp(bare.c_str(), extension) == 0;
}

bool HandlesExtension(FileFilterClass* cls, const char* extension) {
  const std::vector<std::string> types = cls->SupportedFileTypes();
  return std::any_of(types.begin(), types.end(),
                     [&](const std::string& entry) { return NamesExtension(entry, extension); });
}

ObjType* RootFilterClass() {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("FileFilter") : nullptr;
  // The void type counts as "no such class", just as null does.
  return type && type != KernelType(kKernelVoid) ? type : nullptr;
}

}  // namespace

FileFilterClass::FileFilterClass(const char* name, ObjType* super) : ObjPluginClass(name, super) {}

FileFilterClass::FileFilterClass(const char* name) : ObjPluginClass(name, KernelType(kKernelObject)) {}

void FileFilterClass::Clearance() {
  {
    // The inner block releases the mutex before the base clearance runs; by then a scan of the
    // list can no longer meet this class.
    FilterRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    std::erase(registry.classes, this);
  }
  ObjClass::Clearance();
}

FileFilter::FileFilter(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, static_cast<NamedNode*>(parent)) {}

int FileFilter::Import(const char*, const char*, TaggedValue&, NamedObject*) { return -1; }

int FileFilter::Export(const char*, const char*, TaggedValue&, NamedObject*) { return -1; }

void InitializeFileFilterClasses() {
  if (!g_scriptContext || RootFilterClass()) return;
  new FileFilterClass("FileFilter", KernelType(kKernelAnyObject));
}

void RegisterFileFilter(FileFilterClass* cls) {
  if (!cls) return;
  FilterRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  // A second registration keeps the first position, which matters because the lookup takes the
  // first match.
  if (std::find(registry.classes.begin(), registry.classes.end(), cls) == registry.classes.end())
    registry.classes.push_back(cls);
}

std::vector<FileFilterClass*> RegisteredFileFilters() {
  FilterRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  // The copy is made under the lock, so the caller can walk it without holding the mutex.
  return registry.classes;
}

FileFilterClass* GetFileFilterClass(const char* extension) {
  if (!extension || !*extension) return nullptr;
  // The hook's answer is final, even when it is null. It runs before the mutex is taken, so it may
  // call RegisteredFileFilters itself.
  if (const FileFilterHooks filters = RegisteredFileFilterHooks(); filters.choose) return filters.choose(extension);
  FilterRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  // SupportedFileTypes runs with the mutex held. std::mutex is not recursive, so an override must
  // not call back into the registry.
  for (FileFilterClass* cls : registry.classes)
    if (HandlesExtension(cls, extension)) return cls;
  return nullptr;
}
