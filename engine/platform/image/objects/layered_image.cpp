/*
 * Finds, checks and loads images whose layers sit in an archive behind an ordinary picture.
 * LoadLayeredImage resolves a name and picks the reader by extension: LoadLayeredImageFile for png
 * and jpg, a plug-in filter for the rest. The built-in reader takes the archive offset from the
 * trailer, reads the archive into memory, unpacks it into a temporary folder and loads the start
 * file from there. Each step runs only when the one before it succeeded, and the folder goes at
 * the end of the load, whatever the outcome. Both readers end in KeepImageOnly, which removes a
 * loaded object that is no image.
 */
#include "engine/platform/image/objects/layered_image.h"

#include <strings.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/byte_reader.h"
#include "engine/core/files.h"
#include "engine/core/list.h"
#include "engine/core/paths.h"
#include "engine/os/system_places.h"
#include "engine/platform/image/files/image_file_filter.h"
#include "engine/platform/image/files/image_file_services.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/load/zip_extract.h"
#include "engine/script/obj_script.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"

namespace {

constexpr size_t kLayeredTagSize = 4;
// Four bytes of tag and four of archive offset.
constexpr size_t kLayeredTrailerSize = 8;
constexpr char kLayeredTrailerTag[] = "yimg";
constexpr char kLayeredPngTag[] = "ypng";
constexpr char kLayeredJpegTag[] = "yjpg";
constexpr char kLayeredStartFile[] = "start.yobj";
// Extensions longer than this choose no plug-in.
constexpr size_t kLayeredMaxFilterExtension = 30;

// Drops the result of closing, so a writer has to find its errors before the handle goes.
struct LayeredFileCloser {
  void operator()(FILE* file) const { CloseFile(file); }
};
using LayeredFile = std::unique_ptr<FILE, LayeredFileCloser>;

// A private temporary folder removed with its contents when this goes.
class LayeredWorkFolder {
 public:
  LayeredWorkFolder() : path_(os::MakePrivateTempFolder()) {}
  ~LayeredWorkFolder() {
    // With an error code, remove_all reports a file system failure here instead of throwing, which
    // inside a destructor would end the program. A folder that cannot be removed is left behind.
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  // A copy would remove the same folder a second time, or while the other object still uses it.
  LayeredWorkFolder(const LayeredWorkFolder&) = delete;
  LayeredWorkFolder& operator=(const LayeredWorkFolder&) = delete;

  bool Usable() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

// Without a script context there is no log and the message is dropped.
void LogLayeredFault(const char* path, const std::string& what) {
  if (g_scriptContext) g_scriptContext->LogFault(std::string("The layered image ") + path + " " + what);
}

// The file's size; none when it cannot be told.
std::optional<uint64_t> LayeredFileSize(FILE* file) {
  // Leaves the file position at the end; ReadLayeredBytes seeks before it reads, so callers need
  // not restore it.
  if (FileSeek(file, 0, SEEK_END) != 0) return std::nullopt;
  const long size = FileTell(file);
  if (size < 0) return std::nullopt;
  return uint64_t(size);
}

bool ReadLayeredBytes(FILE* file, uint64_t offset, uint8_t* buffer, size_t count) {
  // The offset is compared with LONG_MAX first because the seek takes a long, which has 32 bits on
  // some platforms; a larger offset would turn into another position.
  if (offset > uint64_t(LONG_MAX) || FileSeek(file, long(offset), SEEK_SET) != 0) return false;
  return FileReadBin(buffer, 1, count, file) == count;
}

bool TagIs(std::span<const uint8_t> bytes, const char* tag) {
  // The length is tested before memcmp, so a span of another size is never read past its end. The
  // terminating zero of the tag is not compared.
  return bytes.size() == kLayeredTagSize && std::memcmp(bytes.data(), tag, kLayeredTagSize) == 0;
}

// The archive offset that the open file's trailer names, when it and the
// picture tag before the archive are sound; 0 otherwise.
int LayeredArchiveOffset(FILE* file) {
  const std::optional<uint64_t> size = LayeredFileSize(file);
  // The smallest file accepted has 4 + 8 = 12 bytes. This also keeps the subtractions of the
  // trailer size below from wrapping round.
  if (!size || *size < kLayeredTagSize + kLayeredTrailerSize) return 0;
  uint8_t trailer[kLayeredTrailerSize];
  if (!ReadLayeredBytes(file, *size - kLayeredTrailerSize, trailer, sizeof trailer)) return 0;
  ByteReader reader(trailer, sizeof trailer);
  const bool trailerTagged = TagIs(reader.Bytes(kLayeredTagSize), kLayeredTrailerTag);
  const uint32_t offset = reader.U32();
  // The offset needs four bytes before it for the picture tag and may not reach into the trailer.
  // In a file of 1000 bytes it must lie within 4 and 992; for 604 the tag is read from bytes 600
  // to 603. The INT_MAX test keeps the conversion to int exact.
  if (reader.Failed() || !trailerTagged || offset < kLayeredTagSize || offset > *size - kLayeredTrailerSize ||
      offset > uint32_t(INT_MAX))
    return 0;
  uint8_t kind[kLayeredTagSize];
  if (!ReadLayeredBytes(file, offset - kLayeredTagSize, kind, sizeof kind)) return 0;
  const std::span<const uint8_t> kindTag(kind, sizeof kind);
  return TagIs(kindTag, kLayeredPngTag) || TagIs(kindTag, kLayeredJpegTag) ? int(offset) : 0;
}

// The archive's bytes: from the offset up to the trailer. None when they
// cannot be read or pass kLayeredMaxArchiveSize.
std::optional<std::vector<uint8_t>> ReadLayeredArchive(const char* path, int offset) {
  LayeredFile file(OpenFile(path, "rb", false));
  const std::optional<uint64_t> size = file ? LayeredFileSize(file.get()) : std::nullopt;
  // The file has been opened anew since its offset was checked and may have changed, so the size
  // is tested again. Without this the next subtraction could wrap to a huge length.
  if (!size || *size < uint64_t(offset) + kLayeredTrailerSize) return std::nullopt;
  // For a file of 1000 bytes and offset 604 this gives 1000 - 8 - 604 = 388 bytes. The limit is
  // applied before the buffer is allocated.
  const uint64_t length = *size - kLayeredTrailerSize - uint64_t(offset);
  if (length > kLayeredMaxArchiveSize) return std::nullopt;
  std::vector<uint8_t> archive(size_t(length), 0);
  if (!ReadLayeredBytes(file.get(), uint64_t(offset), archive.data(), archive.size())) return std::nullopt;
  return archive;
}

// A member is a plain file name at the archive's top level: no folder
// part, no drive letter, not "." or "..", no control character.
bool LayeredMemberNameUsable(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.size() > kLayeredMaxMemberName) return false;
  for (const char c : name) {
    // Plain char may be signed, and bytes from 0x80 up would then be negative and fail the test
    // for control characters. As unsigned values they pass, so names in UTF-8 are accepted.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

// Writes a member as a new file of the folder; false when a file of that
// name is there already or the file cannot be written.
bool WriteLayeredMember(const LayeredWorkFolder& folder, std::string_view name, std::span<const uint8_t> bytes) {
  LayeredFile file(OpenFile((folder / name).c_str(), "wbx", false));
  // The flush makes buffered bytes reach the system here, so that a full disk, for example, counts
  // as a failed write; an error on closing would go unnoticed.
  return file && FileWriteBin(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
         std::fflush(file.get()) == 0;
}

// Unpacks every member of the archive into the folder; the reason when it
// cannot.
std::optional<std::string> UnpackLayeredArchive(std::span<const uint8_t> archive, const LayeredWorkFolder& folder) {
  constexpr ZipEntryLimits limits{kLayeredMaxMembers, kLayeredMaxMemberSize, kLayeredMaxUnpackedSize,
                                  kLayeredMaxMemberName};
  std::optional<std::string> refusal;
  bool startFound = false;
  // Returning false from the callback stops the walk at the first refused member. Members written
  // before that stay in the folder until it is removed.
  const bool unpacked = ForEachZipEntry(archive, limits, [&](std::string_view name, std::span<const uint8_t> bytes) {
    if (!LayeredMemberNameUsable(name))
      refusal = "has a member whose name is no plain file name";
    else if (!WriteLayeredMember(folder, name, bytes))
      refusal = "has a member that cannot be written, or one name twice";
    // The name is compared exactly, so "Start.yobj" does not count as the start file.
    startFound = startFound || name == kLayeredStartFile;
    return !refusal;
  });
  // The refusal is looked at first, because a stopped walk would otherwise be reported as a
  // damaged archive.
  if (refusal) return refusal;
  if (!unpacked) return "has a damaged archive or one past the limits";
  if (!startFound) return std::string("has no ") + kLayeredStartFile;
  return std::nullopt;
}

// The object is taken out through RemoveForDelete before its memory is freed; the pointer is
// invalid afterwards.
void RemoveLoadedObject(NamedObject* object) {
  object->RemoveForDelete();
  TreeNode::Free(object);
}

// The start file's object, loaded as data under the parent: no methods, no
// start-up script run. Its objects find the files they name in the folder
// through a file index of its own.
NamedObject* LoadLayeredStartFile(const LayeredWorkFolder& folder, NamedObject* parent) {
  const long fileIndex = g_scriptContext ? g_scriptContext->RegisterNewFileIndex(folder.Path().c_str(), nullptr, nullptr)
                                         : -1;
  List<ObjScript*> scripts;
  NamedObject* object = LoadObjFromSpec((folder / kLayeredStartFile).c_str(), parent, fileIndex,
                                        KernelType(kKernelObject), kLoadInitialize | kLoadNoScripts, nullptr, &scripts);
  // The loader hands back the scripts it met in this list. They are deleted without being run, and
  // the list is then emptied so that it holds no dangling pointers.
  for (ObjScript* script = scripts.First(); script; script = scripts.Next()) delete script;
  scripts.Clearance();
  return object;
}

// The loaded object when it is an image; otherwise it is removed.
ImageObject* KeepImageOnly(NamedObject* loaded, const char* path) {
  auto* image = dynamic_cast<ImageObject*>(loaded);
  // A null object passes through without a message, since the callers have already logged why
  // nothing was loaded.
  if (image || !loaded) return image;
  RemoveLoadedObject(loaded);
  LogLayeredFault(path, "describes no image");
  return nullptr;
}

// An extension that is too long or has no filter gives null without a log line; a filter that was
// found but read nothing is logged.
ImageObject* LoadThroughFilter(const char* found, const char* extension, NamedObject* parent, unsigned long flags) {
  if (std::strlen(extension) > kLayeredMaxFilterExtension) return nullptr;
  ImageFileFilterHandle filter = CreateImageFileFilter(extension);
  if (!filter) return nullptr;
  NamedObject* loaded = filter->LoadLayeredImage(found, extension, parent, flags);
  if (!loaded) LogLayeredFault(found, std::string("was read by no plug-in for \"") + extension + "\"");
  return KeepImageOnly(loaded, found);
}

}  // namespace

// The result works both as a yes or no and as the offset: a valid offset is at least 4, so 0 can
// only mean no layered image. A null path or a file that does not open gives 0 as well.
int IsVImageFile(const char* path) {
  LayeredFile file(path ? OpenFile(path, "rb", false) : nullptr);
  return file ? LayeredArchiveOffset(file.get()) : 0;
}

// Past the offset test the path is known not to be null, as a null path gives offset 0.
ImageObject* LoadLayeredImageFile(const char* path, NamedObject* parent) {
  const int offset = IsVImageFile(path);
  if (!offset) {
    LogLayeredFault(path ? path : "", "has no layered image trailer");
    return nullptr;
  }
  const std::optional<std::vector<uint8_t>> archive = ReadLayeredArchive(path, offset);
  if (!archive) {
    LogLayeredFault(path, "has an archive that cannot be read or is larger than the limit");
    return nullptr;
  }
  // The folder lives until this function returns, so it outlasts the load of the start file and is
  // removed on each return below. Nothing in the returned image may count on its files afterwards.
  const LayeredWorkFolder folder;
  if (!folder.Usable()) {
    LogLayeredFault(path, "cannot be unpacked: no temporary folder");
    return nullptr;
  }
  if (const std::optional<std::string> fault = UnpackLayeredArchive(*archive, folder)) {
    LogLayeredFault(path, *fault);
    return nullptr;
  }
  NamedObject* loaded = LoadLayeredStartFile(folder, parent);
  if (!loaded) LogLayeredFault(path, std::string("has a ") + kLayeredStartFile + " that does not load");
  return KeepImageOnly(loaded, path);
}

ImageObject* LoadLayeredImage(const char* path, const char* folder, NamedObject* parent, unsigned long flags,
                              ThreadPreload* preload) {
  std::string found;
  FILE* file = GetImageFileServices().SearchFile(path, found, parent, "image", folder, preload);
  if (!file) return nullptr;
  // The search hands back an open file, but the readers open the found path themselves, so only
  // the path is kept.
  CloseFile(file);
  // The extension comes from the name asked for, not from the path found. "a.PNG" is read here,
  // while "a.jpeg" goes to a filter, as only "jpg" is compared.
  const char* extension = GetFileNameExt(path);
  if (!extension || !*extension) return nullptr;
  if (strcasecmp(extension, "png") == 0 || strcasecmp(extension, "jpg") == 0)
    return LoadLayeredImageFile(found.c_str(), parent);
  return LoadThroughFilter(found.c_str(), extension, parent, flags);
}
