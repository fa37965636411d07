/*
 * Answers file icons from a dictionary and fills it from the icon theme on a miss. IconOfFile
 * tries the cache, by path for a program and by type for other files, then has the picture found,
 * decodes it with ReadIconPicture and records the result. Program paths, picture paths and type
 * names are keys of the same dictionary, and a type's entry only points to the entry that owns the
 * pixels. Surfaces handed out belong to those entries, so they must not be used after Clear.
 */
#include "engine/app/file_icon_cache.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/core/paths.h"
#include "engine/os/file_type_icons.h"
#include "engine/pixels/files/png_file.h"
#include "engine/pixels/image_struct.h"
#include "engine/script/objects/dictionary.h"

namespace {

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

struct ImageDeleter {
  void operator()(ImageStruct* image) const { DeleteImageStruct(image); }
};

}  // namespace

std::unique_ptr<os::Surface> ReadIconPicture(const std::string& path) {
  // Opened without waiting: only a regular file is read.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // Once fdopen succeeds the stream owns the descriptor and closes it on each later return; only
  // when it fails must the descriptor be closed by hand.
  std::unique_ptr<FILE, FileCloser> file(fdopen(fd, "rb"));
  if (!file) {
    close(fd);
    return nullptr;
  }
  struct stat info {};
  // The checks look at the open descriptor, not the path, so they hold for the very file that is
  // then decoded.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || size_t(info.st_size) > kMaxIconFileBytes) return nullptr;
  const std::unique_ptr<ImageStruct, ImageDeleter> image(ReadPNGImage(file.get()));
  if (!image) return nullptr;
  const int width = image->Width(), height = image->Height();
  if (width < 1 || height < 1 || width > kMaxIconSide || height > kMaxIconSide) return nullptr;
  const bool alpha = IfUseAlpha(image.get());
  int rowBytes = 0;
  const RGBA* rows = image->GetRGBABuffer(rowBytes, true);
  // The copy below steps in whole RGBA pixels, so the rows must lie packed without padding.
  if (!rows || rowBytes != width * int(sizeof(RGBA))) return nullptr;
  std::unique_ptr<os::Surface> picture = os::Surface::Create(width, height);
  if (!picture) return nullptr;
  for (int y = 0; y < height; ++y) {
    // With a height of 16, output row 0 takes buffer row 15 and output row 15 takes buffer row 0.
    const RGBA* in = rows + size_t(height - 1 - y) * size_t(width);  // bottom row first
    uint32_t* out = picture->Row(y);
    for (int x = 0; x < width; ++x)
      out[x] = os::Color32::FromRGB(in[x].red, in[x].green, in[x].blue, alpha ? in[x].alpha : 255).Packed();
  }
  return picture;
}

// A sharing entry holds no pixels itself: an icon passed along with an owner is dropped.
FileIconEntry::FileIconEntry(const char* name, NamedObject* parent, FileIconEntry* owner,
                             std::unique_ptr<os::Surface> icon)
    : NamedObject(0, name, parent), owner_(owner), icon_(owner ? nullptr : std::move(icon)) {}

FileIconCache::FileIconCache() = default;
FileIconCache::~FileIconCache() { Clear(); }

void FileIconCache::SetFileTypes(std::unique_ptr<os::FileTypeIcons> types) { types_ = std::move(types); }

void FileIconCache::Clear() {
  if (cache_) TreeNode::Free(cache_);
  // Set to null so that a second call, such as the destructor's, does nothing, and a later
  // registration makes a new dictionary.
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

os::Surface* FileIconCache::IconOfFile(const char* file, int size, bool& isProgram) {
  isProgram = false;
  if (!file || !*file) return nullptr;
  const char* extension = GetFileNameExt(file);
  isProgram = extension && strcasecmp(extension, "exe") == 0;
  // The key is the path as given, not the resolved one, and the registration below uses the same
  // text. A cached program is answered even without file types.
  if (isProgram)
    if (FileIconEntry* cached = FindFileIcon(file, extension, isProgram)) return cached->Icon();
  if (!types_) return nullptr;
  // An engine path may use '\\' and differ in case from the file on disk.
  std::string path = ResolveFilePath(file);
  if (path.empty()) path = file;
  const std::string type = types_->TypeOfFile(path);
  bool byType = false;
  if (!isProgram)
    if (FileIconEntry* cached = FindFileIcon(file, type.c_str(), byType)) return cached->Icon();
  const std::string picture = types_->IconFileOfType(type, size);
  std::unique_ptr<os::Surface> icon = picture.empty() ? nullptr : ReadIconPicture(picture);
  // A program owns its picture; the files of a type share the one of the
  // picture file, and a type without a picture is remembered as such.
  if (isProgram) return RegiterFileIcon(file, nullptr, std::move(icon))->Icon();
  // Decided while `icon` still holds the picture, as the call below moves it away. Without a
  // picture the owner is an unnamed entry with no icon; the entry of a non-empty type then points
  // to it, so the next file of that type gets its null from the cache.
  const char* owner = icon ? picture.c_str() : nullptr;
  return RegiterFileIcon(owner, type.c_str(), std::move(icon))->Icon();
}

