#include "engine/platform/image/files/shared_images.h"

#include <strings.h>

#include <string>

#include "engine/core/files.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/pixels/files/jpeg_file.h"
#include "engine/pixels/image_stream.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/image/files/image_file_io.h"
#include "engine/platform/image/files/image_file_services.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr char kImageKindFolder[] = "image";
// Reloads read every picture anew and tell plug-ins so.
constexpr unsigned long kReloadFlags = kLoadReloading | kLoadEmptyIfMissing;

ObjType* PictureType() { return KernelType(kKernelImageStruct); }
ObjType* StreamType() { return KernelType(kKernelImageStream); }

// The user to record for a request: none with kLoadNoUser.
NamedObject* RecordedUser(NamedObject* user, unsigned long flags) { return flags & kLoadNoUser ? nullptr : user; }

// The file a name refers to, closed again: its resolved path, or nothing.
bool FindPictureFile(const char* name, const char* folder, NamedObject* user, ThreadPreload* preload,
                     std::string& resolved) {
  FILE* file = GetImageFileServices().SearchFile(name, resolved, user, kImageKindFolder, folder, preload);
  if (!file) return false;
  CloseFile(file);
  return true;
}

// The pool's entry of a path (either picture type) with the user recorded;
// null when the pool has none.
DataShared* ReuseEntry(const char* path, NamedObject* user) {
  GlobalLock lock;
  DataShared* entry = FindSharedDataByPath(path, PictureType(), StreamType());
  if (entry && user) entry->Register(user);
  return entry;
}

DataShared* Register(const char* name, void* data, ObjType* type, NamedObject* user) {
  DataPool* pool = GetImageFileServices().SharedDataPool();
  return pool ? pool->RegisterData(name, data, type, user) : nullptr;
}

// The first picture of the list, taken out of it; the others are deleted.
ImageStruct* KeepFirstPicture(List<ImageStruct*>& list) {
  ImageStruct* first = list.Empty() ? nullptr : list.Head()->item;
  if (first) list.Remove(first);
  DeleteImageList(list);
  return first;
}

// The pictures of the list as one entry: one picture as itself, more as a
// stream of frames. The list is left empty; without a pool the pictures
// are deleted.
DataShared* RegisterPictures(const char* path, List<ImageStruct*>& list, NamedObject* user) {
  if (list.Empty() || !GetImageFileServices().SharedDataPool()) {
    DeleteImageList(list);
    return nullptr;
  }
  if (list.Size() == 1) return Register(path, KeepFirstPicture(list), PictureType(), user);
  ImageStream* stream = NewImageStream();
  stream->CombineImageList(list);
  return Register(path, stream, StreamType(), user);
}

// Names that depend on the application's environment: "#" on the
// interface style, "@" on the language.
void MarkEnvironmentName(DataShared* entry, const char* name) {
  if (!entry || !name) return;
  GlobalLock lock;
  if (name[0] == '#') entry->dataFlags |= kSharedByStyleName;
  if (name[0] == '@') entry->dataFlags |= kSharedByLanguageName;
}

// The entry's old data is freed through its type and the picture takes its
// place. Entries are shared with the preload workers: under the global lock.
void ReplaceEntryData(DataShared* entry, ImageStruct* picture) {
  GlobalLock lock;
  ObjType* oldType = nullptr;
  void* old = entry->GetData(oldType);
  entry->SetData(PictureType(), picture);
  if (old && old != picture && oldType) oldType->FreeInstance(old);
}

}  // namespace

DataShared* FindSharedDataByPath(const char* path, ObjType* type1, ObjType* type2) {
  DataPool* pool = GetImageFileServices().SharedDataPool();
  if (!path || !*path || !pool) return nullptr;
  std::string name(path);
  SetPathSeparator(name.data());
  // Preload workers search too: the pool is read under the global lock.
  GlobalLock lock;
  SearchResult found;
  pool->SearchDown(name.c_str(), found);
  DataShared* hit = nullptr;
  found.ForEach([&](NamedNode* node) {
    auto* entry = dynamic_cast<DataShared*>(node);
    if (hit || !entry) return;
    if (entry->type == type1 || (type2 && entry->type == type2)) hit = entry;
  });
  return hit;
}

DataShared* LoadSharedImage(const char* name, const char* folder, NamedObject* user, unsigned long flags,
                            ThreadPreload* preload, const char* password) {
  if (!name || !*name) return nullptr;
  NamedObject* recorded = RecordedUser(user, flags);
  std::string resolved;
  if (!FindPictureFile(name, folder, user, preload, resolved)) {
    if (DataShared* known = ReuseEntry(name, recorded)) return known;
    return flags & kLoadEmptyIfMissing ? Register(name, nullptr, PictureType(), recorded) : nullptr;
  }
  if (DataShared* known = ReuseEntry(resolved.c_str(), recorded)) return known;
  if (flags & kLoadDeferred) return Register(resolved.c_str(), nullptr, PictureType(), recorded);
  List<ImageStruct*> list;
  ReadImageFile(name, list, flags, resolved.c_str(), password);
  if (list.Empty() && g_scriptContext)
    g_scriptContext->LogFault("The picture file \"" + resolved +
                              "\" cannot be read: it is damaged or of a kind no reader knows");
  DataShared* entry = RegisterPictures(resolved.c_str(), list, recorded);
  MarkEnvironmentName(entry, name);
  return entry;
}

DataShared* LoadOneSharedImage(const char* name, const char* folder, NamedObject* user, unsigned long flags,
                               const char* password) {
  return LoadSharedImage(name, folder, user, flags, nullptr, password);
}

DataShared* LoadSharedImageScaled(const char* name, const char* folder, NamedObject* user, unsigned long flags,
                                  ThreadPreload* preload, const char* password, int loadSize, float threshold) {
  if (!name || !*name) return nullptr;
  NamedObject* recorded = RecordedUser(user, flags);
  std::string resolved;
  if (!FindPictureFile(name, folder, user, preload, resolved)) return nullptr;
  if (flags & kLoadReuseScaled)
    if (DataShared* known = ReuseEntry(resolved.c_str(), recorded)) return known;
  const char* extension = GetFileNameExt(name);
  const bool jpeg = extension && (strcasecmp(extension, "jpg") == 0 || strcasecmp(extension, "yjpg") == 0);
  if (!jpeg) {
    List<ImageStruct*> list;
    ReadImageFile(name, list, flags, resolved.c_str(), password);
    ImageStruct* picture = KeepFirstPicture(list);
    if (!picture) return nullptr;
    if (DataShared* entry = Register(resolved.c_str(), picture, PictureType(), recorded)) return entry;
    DeleteImageStruct(picture);
    return nullptr;
  }
  ImageStruct* picture = nullptr;
  ReadPlainContent(resolved.c_str(), extension, password, [&](const char* plainPath) {
    picture = LoadJPGImage(plainPath, password, loadSize, threshold);
    return picture ? 1 : 0;
  });
  if (!picture) return nullptr;
  const bool fullSize = picture->Width() == picture->fullWidth && picture->Height() == picture->fullHeight;
  const bool underPath = (flags & kLoadReuseScaled) && fullSize;
  DataShared* entry = Register(underPath ? resolved.c_str() : nullptr, picture, PictureType(), recorded);
  if (!entry) {
    DeleteImageStruct(picture);
    return nullptr;
  }
  // A reduced picture keeps its file as its source, so that a full-size
  // request does not find it under the path.
  if (!underPath) {
    MemFree(entry->source);
    entry->source = NewString(resolved.c_str());
  }
  return entry;
}

unsigned char ReloadShareData(DataShared* entry, const char* password) {
  if (!entry || entry->type != PictureType()) return 0;
  const char* name = entry->IsAnonymous() ? entry->source : entry->Name();
  std::string resolved;
  if (!name || !FindPictureFile(name, nullptr, nullptr, nullptr, resolved)) return 0;
  List<ImageStruct*> list;
  const int read = ReadImageFile(name, list, kReloadFlags, resolved.c_str(), password);
  if (ImageStruct* picture = KeepFirstPicture(list)) ReplaceEntryData(entry, picture);
  return static_cast<unsigned char>(read);
}

namespace {

// Reads the file `name` refers to; the first picture and the number read.
ImageStruct* RereadPicture(const char* name, std::string& resolved, const char* password, int& read) {
  read = 0;
  if (!name || !FindPictureFile(name, nullptr, nullptr, nullptr, resolved)) return nullptr;
  List<ImageStruct*> list;
  read = ReadImageFile(name, list, kLoadOnePicture, resolved.c_str(), password);
  return KeepFirstPicture(list);
}

}  // namespace

DataShared* ReloadImage(const char* name, const char* password) {
  std::string resolved;
  int read = 0;
  ImageStruct* picture = RereadPicture(name, resolved, password, read);
  if (!picture) return nullptr;
  if (DataShared* entry = FindSharedDataByPath(resolved.c_str(), PictureType(), StreamType())) {
    ReplaceEntryData(entry, picture);
    return entry;
  }
  if (DataShared* entry = Register(name, picture, PictureType(), nullptr)) return entry;
  DeleteImageStruct(picture);
  return nullptr;
}

unsigned char ReloadImage(DataShared* entry, const char* password) {
  if (!entry || entry->IsAnonymous()) return 0;
  std::string resolved;
  int read = 0;
  ImageStruct* picture = RereadPicture(entry->Name(), resolved, password, read);
  if (picture && read > 0)
    ReplaceEntryData(entry, picture);
  else
    DeleteImageStruct(picture);
  return static_cast<unsigned char>(read);
}
