// The small icons that file views show for files and programs, cached for
// the whole run. A program's entry owns its icon; an extension's entry
// shares the icon of the program that opens such files.
#pragma once

#include <memory>

#include "engine/os/surface.h"
#include "engine/script/objects/named_object.h"

class Dictionary;

class FileIconEntry : public NamedObject {
 public:
  // An owning entry (no `owner`) keeps `icon`; a sharing entry points to
  // its owner's icon.
  FileIconEntry(const char* name, NamedObject* parent, FileIconEntry* owner, std::unique_ptr<os::Surface> icon);

  FileIconEntry* Owner() const { return owner_; }
  // The icon; null when the program has none.
  os::Surface* Icon() const { return owner_ ? owner_->Icon() : icon_.get(); }

 private:
  FileIconEntry* owner_;
  std::unique_ptr<os::Surface> icon_;
};

// The cache of a context (an unnamed dictionary of FileIconEntry items).
class FileIconCache {
 public:
  FileIconCache() = default;
  ~FileIconCache() { Clear(); }
  FileIconCache(const FileIconCache&) = delete;
  FileIconCache& operator=(const FileIconCache&) = delete;

  // Frees every entry with its icons (the context does so while its name
  // table still exists).
  void Clear();

  // The cached entry of a file: of the whole path for a program ("exe",
  // any case; `isProgram` set), else of the extension (lower case). Null
  // when nothing is cached.
  FileIconEntry* FindFileIcon(const char* file, const char* extension, bool& isProgram);
  // Records the icon of `program` (an entry of that name keeps its icon and
  // the new one is dropped) and, with an extension, an entry of the
  // extension that shares it. Answers the program's entry.
  FileIconEntry* RegiterFileIcon(const char* program, const char* extension, std::unique_ptr<os::Surface> icon);

 private:
  Dictionary* cache_ = nullptr;  // owned; made on first use
};
