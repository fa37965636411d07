#include "engine/app/file_icon_cache.h"

#include <strings.h>

#include <string>

#include "engine/script/objects/dictionary.h"

FileIconEntry::FileIconEntry(const char* name, NamedObject* parent, FileIconEntry* owner,
                             std::unique_ptr<os::Surface> icon)
    : NamedObject(0, name, parent), owner_(owner), icon_(owner ? nullptr : std::move(icon)) {}

void FileIconCache::Clear() {
  if (cache_) TreeNode::Free(cache_);
  cache_ = nullptr;
}

FileIconEntry* FileIconCache::FindFileIcon(const char* file, const char* extension, bool& isProgram) {
  isProgram = extension && strcasecmp(extension, "exe") == 0;
  if (!cache_) return nullptr;
  const char* key = isProgram ? file : extension;
  return key ? dynamic_cast<FileIconEntry*>(cache_->Lookup(key)) : nullptr;
}

FileIconEntry* FileIconCache::RegiterFileIcon(const char* program, const char* extension,
                                              std::unique_ptr<os::Surface> icon) {
  if (!cache_) cache_ = new Dictionary(nullptr, nullptr);
  auto* owner = program ? dynamic_cast<FileIconEntry*>(cache_->Lookup(program)) : nullptr;
  // An entry with an owner shares its icon; the program's own entry is the owner.
  if (owner && owner->Owner()) owner = owner->Owner();
  if (!owner) owner = new FileIconEntry(program, cache_, nullptr, std::move(icon));
  if (extension && *extension) new FileIconEntry(extension, cache_, owner, nullptr);
  return owner;
}
