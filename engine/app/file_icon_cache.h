// The small icons that file views show for files and programs, cached for
// the whole run. A program's entry owns its icon; the entry of a kind of
// file (an extension or a file type) shares the icon of its owner.
#pragma once

#include <memory>
#include <string>

#include "engine/os/surface.h"
#include "engine/script/objects/named_object.h"

class Dictionary;
namespace os {
class FileTypeIcons;
}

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
  FileIconCache();
  ~FileIconCache();
  FileIconCache(const FileIconCache&) = delete;
  FileIconCache& operator=(const FileIconCache&) = delete;

  // Frees every entry with its icons (the context does so while its name
  // table still exists).
  void Clear();

  // The cached entry of a file: of the whole path for a program ("exe",
  // any case; `isProgram` set), else of the kind of file `extension` names
  // (an extension in lower case, or a file type). Null when nothing is
  // cached.
  FileIconEntry* FindFileIcon(const char* file, const char* extension, bool& isProgram);
  // Records the icon of `program` (an entry of that name keeps its icon and
  // the new one is dropped) and, with an extension, an entry of the
  // extension that shares it. Answers the program's entry.
  FileIconEntry* RegiterFileIcon(const char* program, const char* extension, std::unique_ptr<os::Surface> icon);

  // The desktop's file types and icon theme that IconOfFile reads.
  bool HasFileTypes() const { return types_ != nullptr; }
  void SetFileTypes(std::unique_ptr<os::FileTypeIcons> types);

  // The icon of a file, `size` pixels square at best: a program ("exe", any
  // case; `isProgram` set) gets the picture of its type cached under its
  // path; any other file the picture of its type, shared by every file of
  // that type (the type's entry is named after the type, its owner after
  // the picture file). Null when the theme has no picture or the picture
  // cannot be read: the views then show the engine's own images.
  os::Surface* IconOfFile(const char* file, int size, bool& isProgram);

 private:
  Dictionary* cache_ = nullptr;  // owned; made on first use
  std::unique_ptr<os::FileTypeIcons> types_;
};

// A picture file of the icon theme as straight-alpha pixels; null when it
// is no PNG, is damaged, larger than kMaxIconFileBytes or wider or higher
// than kMaxIconSide.
inline constexpr size_t kMaxIconFileBytes = size_t(1) << 20;
inline constexpr int kMaxIconSide = 512;
std::unique_ptr<os::Surface> ReadIconPicture(const std::string& path);
