#include "engine/platform/image/files/image_file_io.h"

#include <strings.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/content_scramble.h"
#include "engine/core/files.h"
#include "engine/core/paths.h"
#include "engine/os/system_places.h"
#include "engine/pixels/files/bmp_file.h"
#include "engine/pixels/files/gif_file.h"
#include "engine/pixels/files/jpeg_file.h"
#include "engine/pixels/files/png_file.h"
#include "engine/pixels/image_stream.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/image/files/image_file_filter.h"
#include "engine/platform/image/files/image_file_services.h"
#include "engine/script/load/compiled_file.h"
#include "engine/script/script_context.h"
#include "engine/script/system/file_type.h"

namespace {

// Resource kinds of the built-in readers.
constexpr uint16_t kKindBmp = 2;
constexpr uint16_t kKindGif = 3;
constexpr uint16_t kKindJpeg = 4;
constexpr uint16_t kKindPng = 5;
constexpr int kDefaultJpegQuality = 75;
constexpr float kFullJpegScale = 1.5f;

struct FileCloser {
  void operator()(FILE* file) const { CloseFile(file); }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

// A file name in a private temporary folder of its own; the folder goes with
// everything in it when this goes, whatever happened in between.
class TemporaryFile {
 public:
  TemporaryFile(const char* prefix, const char* extension) : folder_(os::MakePrivateTempFolder()) {
    if (folder_.empty()) return;
    path_ = folder_ + "/" + prefix + "1";
    if (extension && *extension) path_ += std::string(".") + extension;
  }
  ~TemporaryFile() {
    std::error_code error;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, error);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool Usable() const { return !path_.empty(); }
  const char* Path() const { return path_.c_str(); }

 private:
  std::string folder_;
  std::string path_;
};

// The extension of a name: the text after the last '.' of its last
// component; null when there is none or it is empty.
const char* ExtensionOf(const char* name) { return name ? GetFileNameExt(name) : nullptr; }

bool IsExtension(const char* extension, const char* wanted) { return extension && strcasecmp(extension, wanted) == 0; }

// A 32-bit picture whose reader left its pixels on the native side keeps
// them as its RGBA pixels, with their alpha counting.
void NormaliseReadPicture(ImageStruct* image) {
  DibInfo* info = image->BitmapInfo();
  if (!info || info->header.bitCount != 32 || image->rgbaPixels || !image->nativePixels) return;
  image->rgbaPixels = std::move(image->nativePixels);
  image->control.a |= kImageAlphaAltered | kImageUseAlpha;
}

void AppendSinglePicture(ImageStruct* image, List<ImageStruct*>& list) {
  NormaliseReadPicture(image);
  list.Append(image);
}

bool IsBuiltInKind(uint16_t kind) { return kind == kKindBmp || kind == kKindGif || kind == kKindJpeg || kind == kKindPng; }

// Reads the plain file at `path` with the reader of its resource kind.
int ReadWithBuiltInReader(uint16_t kind, const char* path, List<ImageStruct*>& list, unsigned long flags) {
  FileHandle file(OpenFile(path, "rb", false));
  if (!file) return 0;
  ImageStruct* image = nullptr;
  switch (kind) {
    case kKindBmp:
      image = LoadBmpImage(file.get());
      break;
    case kKindGif:
      if (!(flags & kLoadOnePicture)) return ReadGifFrames(file.get(), list) ? 1 : 0;
      image = LoadGifFirstFrame(file.get());
      break;
    case kKindJpeg:
      file.reset();
      image = LoadJPGImage(path, nullptr, 0, kFullJpegScale);
      break;
    default:
      image = ReadPNGImage(file.get());
      break;
  }
  if (!image) return 0;
  AppendSinglePicture(image, list);
  return 1;
}

// A filter asked for one picture, then for all of them: 1 for the one
// picture kept, else what its LoadImageA answered.
int LoadOnePictureThroughFilter(ImageFileFilter& filter, const char* path, const char* extension,
                                List<ImageStruct*>& read, unsigned long flags) {
  if (ImageStruct* image = filter.LoadOneImage(path, extension, flags)) {
    AppendSinglePicture(image, read);
    return 1;
  }
  const int count = filter.LoadImageA(path, extension, read, flags);
  if (read.Empty()) return count;
  ImageStruct* first = read.Head()->item;
  read.Remove(first);
  DeleteImageList(read);
  read.Append(first);
  return 1;
}

// A filter asked for all pictures, then for one.
int LoadPicturesThroughFilter(ImageFileFilter& filter, const char* path, const char* extension,
                              List<ImageStruct*>& read, unsigned long flags) {
  const int count = filter.LoadImageA(path, extension, read, flags);
  if (count > 0) return count;
  if (ImageStruct* image = filter.LoadOneImage(path, extension, flags)) {
    AppendSinglePicture(image, read);
    return 1;
  }
  return count;
}

// Extensions longer than this choose no filter.
constexpr size_t kMaxFilterExtension = 30;

// Reads the plain file at `path` through the filter of its extension; 0
// without one. A filter that fails gives no picture (what it left is
// deleted) and its failure is logged under the file's own `shownPath`.
int ReadWithFilter(const char* extension, const char* path, const char* shownPath, List<ImageStruct*>& list,
                   unsigned long flags) {
  if (std::strlen(extension) > kMaxFilterExtension) return 0;
  ImageFileFilterHandle filter = CreateImageFileFilter(extension);
  if (!filter) return 0;
  List<ImageStruct*> read;
  const int count = flags & kLoadOnePicture ? LoadOnePictureThroughFilter(*filter, path, extension, read, flags)
                                            : LoadPicturesThroughFilter(*filter, path, extension, read, flags);
  if (count > 0 && !read.Empty()) {
    list.Combine(read);
    return count;
  }
  DeleteImageList(read);
  if (g_scriptContext)
    g_scriptContext->LogFault(std::string("The picture format plug-in for \"") + extension + "\" read nothing of " +
                              shownPath);
  return count < 0 ? count : 0;
}

}  // namespace

int ReadPlainContent(const char* path, const char* extension, const char* password,
                     const std::function<int(const char* plainPath)>& read) {
  if (!path) return 0;
  path = GetOSDirPath(path);
  if (!IsEncrypted(path)) return read(path);
  // A scrambled file is read through a plain copy that never outlives the
  // call.
  const TemporaryFile plain("_temp", extension);
  if (!plain.Usable() || !DencrypteFile(path, plain.Path(), password)) return 0;
  return read(plain.Path());
}

int ReadImageFile(const char* name, List<ImageStruct*>& list, unsigned long flags, const char* resolvedPath,
                  const char* password) {
  const char* extension = ExtensionOf(name);
  if (!extension) return 0;
  const char* kindFolder = nullptr;
  const uint16_t kind = CheckResourceType(name, kindFolder);
  return ReadPlainContent(resolvedPath, extension, password, [&](const char* plainPath) {
    if (IsBuiltInKind(kind)) return ReadWithBuiltInReader(kind, plainPath, list, flags);
    return ReadWithFilter(extension, plainPath, resolvedPath, list, flags);
  });
}

int LoadImageA(const char* name, List<ImageStruct*>& list, unsigned long flags, const char* password) {
  std::string resolved;
  FILE* file = GetImageFileServices().SearchFile(name, resolved, nullptr, "image", nullptr, nullptr);
  if (!file) return 0;
  CloseFile(file);
  return ReadImageFile(name, list, flags, resolved.c_str(), password);
}

ImageStruct* LoadOneImage(const char* name, unsigned long flags, const char* password) {
  List<ImageStruct*> list;
  LoadImageA(name, list, flags | kLoadOnePicture, password);
  ImageStruct* first = list.Empty() ? nullptr : list.Head()->item;
  if (first) list.Remove(first);
  DeleteImageList(list);
  return first;
}

namespace {

constexpr char kSaveFailedKey[] = "savefail";
constexpr char kSaveFailedText[] = "Cannot save the file %s.";
constexpr char kNoFolderKey[] = "nodir";
constexpr char kNoFolderText[] = "Cannot locate the folder %s.";
constexpr char kUnsupportedKey[] = "fnosupp";
constexpr char kUnsupportedText[] = "The file format %s is not supported.";

bool FolderOfPathExists(const char* path) {
  const std::string folder = GetFilePath(path);
  if (folder.empty()) return true;  // a bare name lies in the current folder
  const uint32_t attributes = GetFileAttr(folder.c_str());
  return attributes != 0 && !(attributes & kAttrMissing);
}

// The whole content of a file; nothing when it cannot be read.
std::optional<std::vector<uint8_t>> FileBytes(const char* path) {
  FileHandle file(OpenFile(path, "rb", false));
  if (!file || FileSeek(file.get(), 0, SEEK_END) != 0) return std::nullopt;
  const long size = FileTell(file.get());
  if (size < 0 || FileSeek(file.get(), 0, SEEK_SET) != 0) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (FileReadBin(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return std::nullopt;
  return bytes;
}

// The finished temporary file takes the destination's place: scrambled when
// the application protects its content, else replaced whole, so that a
// failed write leaves the old file.
bool PutInPlace(const TemporaryFile& temporary, const char* path, bool scramble) {
  const char* password = scramble ? CompiledPasswords::Get().ContentPassword() : nullptr;
  if (password && *password) return EncrypteFile(temporary.Path(), path, password);
  const auto bytes = FileBytes(temporary.Path());
  return bytes && ReplaceFileContent(path, bytes->data(), bytes->size());
}

// The pixel kind a picture is written as: its own bit count.
uint16_t PngKind(ImageStruct* image) { return static_cast<uint16_t>(image->BitsPerPixel()); }

bool WritePng(const char* path, ImageStruct* image) {
  const TemporaryFile temporary("_ulm_temp", "png");
  if (!temporary.Usable()) return false;
  {
    FileHandle file(OpenFile(temporary.Path(), "wb+", false));
    if (!file || !WritePNGImage(file.get(), image, false, PngKind(image))) return false;
  }
  return PutInPlace(temporary, path, false);
}

bool WriteBmp(const char* path, ImageStruct* image) {
  const TemporaryFile temporary("_ulm_temp", "bmp");
  return temporary.Usable() && SaveToBmpFile(temporary.Path(), image, false) && PutInPlace(temporary, path, false);
}

bool WriteJpeg(const char* path, ImageStruct* image, int quality) {
  const TemporaryFile temporary("_ulm_temp", "jpg");
  if (!temporary.Usable()) return false;
  if (!SaveJPEGFile(temporary.Path(), image, quality < 0 ? kDefaultJpegQuality : quality)) return false;
  return PutInPlace(temporary, path, true);
}

}  // namespace

namespace {

bool HasBuiltInWriter(const char* extension) {
  return IsExtension(extension, "bmp") || IsExtension(extension, "jpg") || IsExtension(extension, "png");
}

// The filter of the extension, with the quality to write at when one is
// asked for; null for the built-in formats and extensions without one.
ImageFileFilterHandle SavingFilter(const char* extension, int quality) {
  if (!extension || HasBuiltInWriter(extension) || std::strlen(extension) > kMaxFilterExtension) return nullptr;
  ImageFileFilterHandle filter = CreateImageFileFilter(extension);
  if (filter && quality >= 0) filter->quality = quality;
  return filter;
}

// The folder exists and a read-only destination may be written (asked
// unless `refuseReadOnly`); "nodir" is shown for a missing folder.
bool DestinationWritable(const char* path, bool refuseReadOnly) {
  ImageFileServices& services = GetImageFileServices();
  if (!FolderOfPathExists(path)) {
    services.ShowMessage(kNoFolderKey, kNoFolderText, path);
    return false;
  }
  const uint32_t attributes = GetFileAttr(path);
  if ((attributes & kAttrMissing) || !(attributes & kAttrReadOnly)) return true;
  return !refuseReadOnly && services.ReadOnlyFileChange(path);
}

}  // namespace

int WriteImageFile(const char* path, const char* extension, ImageStruct* image, unsigned long, int quality) {
  if (!path || !image) return 0;
  if (IsExtension(extension, "bmp")) return WriteBmp(path, image) ? 1 : 0;
  if (IsExtension(extension, "jpg")) return WriteJpeg(path, image, quality) ? 1 : 0;
  if (IsExtension(extension, "png")) return WritePng(path, image) ? 1 : 0;
  return -1;
}

bool SaveImage(const char* path, ImageStruct* image, unsigned long flags, int quality) {
  if (!image || !path) return false;
  path = GetOSDirPath(path);
  if (!DestinationWritable(path, flags & kSaveRefuseReadOnly)) return false;
  const char* extension = ExtensionOf(path);
  int written = 0;
  if (ImageFileFilterHandle filter = SavingFilter(extension, quality))
    written = filter->SaveImage(path, extension, image, flags, nullptr) ? 1 : 0;
  else
    written = WriteImageFile(path, extension, image, flags, quality);
  if (written > 0) return true;
  if (flags & kSaveReportFailure) {
    ImageFileServices& services = GetImageFileServices();
    if (written < 0)
      services.ShowMessage(kUnsupportedKey, kUnsupportedText, path);
    else
      services.ShowMessage(kSaveFailedKey, kSaveFailedText, path);
  }
  return false;
}

int SaveImage(const char* path, List<ImageStruct*>& list, unsigned long flags, int quality) {
  if (!path) return 0;
  path = GetOSDirPath(path);
  const char* extension = ExtensionOf(path);
  ImageFileFilterHandle filter = SavingFilter(extension, quality);
  ImageFileServices& services = GetImageFileServices();
  if (!filter) {
    if (flags & kSaveReportFailure) services.ShowMessage(kUnsupportedKey, kUnsupportedText, extension ? extension : "");
    return 0;
  }
  if (!DestinationWritable(path, false)) return 0;
  list.First();
  const int written = filter->SaveImage(path, extension, list, flags, nullptr);
  if (written <= 0 && (flags & kSaveReportFailure)) services.ShowMessage(kSaveFailedKey, kSaveFailedText, path);
  return written;
}
