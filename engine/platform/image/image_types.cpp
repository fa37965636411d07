/*
 * Gives scripts pictures and picture streams as values. An attribute stores one pointer to a
 * DataShared entry, and the get, set and clear methods move that pointer while set and clear also
 * keep the owner's registration with the entry in step. FreeInstance and ConvertData work one
 * level deeper, on the picture or stream that an entry holds. DefineImageTypes has to fill the
 * kernel slots first, because SharedEntryPicture compares an entry's type with them.
 */
#include "engine/platform/image/image_types.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "engine/pixels/image_stream.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/image/files/image_file_filter.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/script_context.h"
#include "engine/script/system/file_type.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value.h"

namespace {

// Returns a reference, so that callers can overwrite the slot as well as read it; `address` must
// not be null.
DataShared*& HeldEntry(void* address) { return *static_cast<DataShared**>(address); }

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Whether `path` lies in `folder` (given with or without its closing
// separator), compared without regard to case.
bool BeginsWithFolder(const std::string& path, const char* folder) {
  // A null or empty folder counts as length 0 and matches nothing, which also keeps folder[n - 1]
  // below within the string.
  const size_t n = folder ? std::strlen(folder) : 0;
  if (n == 0 || path.size() < n || strncasecmp(path.c_str(), folder, n) != 0) return false;
  // The match has to end at a separator: "/app/data" begins "/app/data/x.png" but not
  // "/app/database/x.png".
  return IsSeparator(folder[n - 1]) || (path.size() > n && IsSeparator(path[n]));
}

// The entry's path without the first of the application's folders that
// begins it, and without the resource folder of the file's kind after that;
// `system` tells that the system folder was removed.
std::string ShortenedPath(const std::string& path, bool stream, bool& system) {
  system = false;
  if (!g_scriptContext) return path;
  // The order matters, as the first match ends the search: a path below both the base and the
  // system folder loses the base folder, and `system` stays false.
  const char* folders[3] = {g_scriptContext->basePath.empty() ? nullptr : g_scriptContext->basePath.c_str(),
                            g_scriptContext->WorkingPath(nullptr), g_scriptContext->SystemPath()};
  if (stream && folders[2] && folders[1] && strcasecmp(folders[1], folders[2]) == 0) folders[2] = nullptr;
  std::string rest = path;
  for (int i = 0; i < 3; ++i) {
    if (!BeginsWithFolder(path, folders[i])) continue;
    rest = path.substr(std::strlen(folders[i]));
    if (!rest.empty() && IsSeparator(rest[0])) rest.erase(0, 1);
    system = i == 2;
    const char* resource = nullptr;
    CheckResourceType(path.c_str(), resource);
    // The name must be followed by a separator, so that only a whole folder is cut. With base
    // "/app" and a resource folder "pics", "/app/pics/a.png" becomes "a.png", while
    // "/app/pics.png" stays "pics.png".
    const size_t n = resource ? std::strlen(resource) : 0;
    if (n > 0 && rest.size() > n && strncasecmp(rest.c_str(), resource, n) == 0 && IsSeparator(rest[n])) {
      rest.erase(0, n + 1);
    }
    break;
  }
  for (char& c : rest) {
    if (c == '\\') c = '/';
  }
  return rest;
}

}  // namespace

ImageValueType::ImageValueType(const char* name, bool stream)
    : ObjType(kValueTypeDefined, name, KernelType(kKernelAny)), stream_(stream) {}

// Lends the pointer without registering a user, so the value is good only while some user keeps
// the entry. A null address gives a null value, and the slot size is returned either way.
unsigned ImageValueType::GetInstanceValue(void* address, TaggedValue& out, unsigned char) {
  out.tag = this;
  out.value = ZeroValue();
  if (address) out.value.p = HeldEntry(address);
  return sizeof(void*);
}

// Moves the pointer out and empties the slot without unregistering the owner; whoever takes the
// value also takes over that registration.
unsigned ImageValueType::GetInstanceValueAndClearValue(void* address, TaggedValue& out, NamedObject*) {
  GetInstanceValue(address, out, 0);
  if (address) HeldEntry(address) = nullptr;
  return sizeof(void*);
}

bool ImageValueType::SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) {
  if (!address) return false;
  // A value without a tag stands for null and empties the slot; one of the defined kind is taken
  // to carry a DataShared pointer.
  if (in.tag && in.Kind() != kValueTypeDefined) return false;
  DataShared* entry = in.tag ? static_cast<DataShared*>(in.value.p) : nullptr;
  DataShared* old = HeldEntry(address);
  // Setting the same entry again stops here, so the owner is not registered a second time.
  if (entry == old) return true;
  // The new entry is joined first, so that the old one, when it is the
  // same data under another entry, is not freed on the way.
  if (entry && owner) entry->Register(owner);
  HeldEntry(address) = entry;
  if (old && owner) UnregisterSharedData(old, owner);
  return true;
}

bool ImageValueType::ClearInstanceValue(void* address, NamedObject* owner, unsigned char) {
  if (!address) return false;
  // The slot is emptied before the owner leaves the entry, so it does not point at an entry that
  // this may free.
  DataShared* old = HeldEntry(address);
  HeldEntry(address) = nullptr;
  if (old && owner) UnregisterSharedData(old, owner);
  return true;
}

void ImageValueType::FreeInstance(void* block) {
  if (!block) return;
  if (stream_) {
    delete static_cast<ImageStream*>(block);
    return;
  }
  // The shared entry that frees its picture is the picture's owner: the
  // shared bits only stop other holders.
  auto* image = static_cast<ImageStruct*>(block);
  // With these bits still set, DeleteImageStruct would only mark the picture instead of freeing
  // it.
  image->control.b &= ~kImageSharedMask;
  DeleteImageStruct(image);
}

bool ImageValueType::AcceptType(ObjType* from) { return from == this || (from && from->Tag() == kValueString); }

// `data` is taken to be of the opposite kind to the target, since only the target is examined. On
// success `data` and `type` are both replaced, and the caller must go on with the new pointer: a
// converted stream no longer exists. Null means that nothing was changed.
void* ImageValueType::ConvertData(ObjType* to, ObjType*& type, void*& data) {
  if (to == this) return data;
  auto* target = dynamic_cast<ImageValueType*>(to);
  if (!target || !data) return nullptr;
  if (target->stream_) {
    ImageStream* stream = NewImageStream();
    stream->AppendImage(static_cast<ImageStruct*>(data));
    data = stream;
  } else {
    // The stream gives way to its first frame; the other frames go with it.
    auto* stream = static_cast<ImageStream*>(data);
    ImageStruct* first = nullptr;
    // The frame is taken out before the stream is deleted, so that it outlives the stream.
    stream->DeleteOneFrame(0, first);
    delete stream;
    data = first;
  }
  type = to;
  return data;
}

// Writes "a.png" in quotes, or ("a.png", colour) when the picture has a transparent colour; a %
// before the path marks the system folder.
void ImageValueType::ValueName(DynamicString& out, void* address, NamedObject*) {
  DataShared* entry = address ? HeldEntry(address) : nullptr;
  if (!entry) {
    out.PutString("null");
    return;
  }
  const char* name = entry->IsAnonymous() ? entry->source : entry->Name();
  bool system = false;
  const std::string path = ShortenedPath(name ? name : "", stream_, system);
  ImageStruct* image = nullptr;
  // The entry's data may be of the other picture type than this one, so the cast follows the type
  // that GetData reports.
  if (ObjType* held = nullptr; void* data = entry->GetData(held)) {
    auto* heldType = dynamic_cast<ImageValueType*>(held);
    if (heldType)
      image = heldType->stream_ ? static_cast<ImageStream*>(data)->FirstImage() : static_cast<ImageStruct*>(data);
  }
  // The word 0 means no transparent colour, and the parentheses are then left out.
  const uint32_t color = image ? image->TransparentColor() : 0;
  if (color) out.PutChar('(');
  out.PutChar('"');
  if (system) out.PutChar('%');
  out.PutString(path.c_str());
  out.PutChar('"');
  if (color) {
    out.PutString(", ");
    uint32_t word = color;
    if (ObjType* colorType = KernelType(kKernelColor)) {
      colorType->ValueName(out, &word, nullptr);
    } else {
      out.PutString(std::to_string(word).c_str());
    }
    out.PutChar(')');
  }
}

ImageStruct* SharedEntryPicture(DataShared* entry) {
  if (!entry) return nullptr;
  // Reads the stream in place, because ConvertData would delete it and its later frames.
  if (entry->type == KernelType(kKernelImageStream))
    return entry->data ? static_cast<ImageStream*>(entry->data)->FirstImage() : nullptr;
  return static_cast<ImageStruct*>(entry->GetDataInType(KernelType(kKernelImageStruct)));
}

void DefineImageTypes() {
  // After the first run the slot holds an ImageValueType, which is how a second call is
  // recognised.
  if (!g_scriptContext || dynamic_cast<ImageValueType*>(KernelType(kKernelImageStruct))) return;
  PutKernelType(kKernelImageStruct, new ImageValueType("ImageStruct", false));
  PutKernelType(kKernelImageStream, new ImageValueType("ImageStream", true));
  // Plug-ins derive their picture formats from "ImageFileFilter".
  InitializeImageFileFilterClass();
}
