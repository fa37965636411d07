/*
 * Turns a file into a small picture, and does so for a whole cache on a worker thread.
 * MakeFileThumbImage picks a reader by the file's extension, works out the full size and lets
 * FitThumbImage scale the result. The worker posts messages that carry its key, never a pointer,
 * and DeliverThumbnailMessage looks the key up on the main thread. An object file has to be drawn
 * there too: RequestSnapshot holds the worker until TakeSnapshotRequest hands over a picture or a
 * stop is requested.
 */
#include "engine/files/thumb_maker.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "engine/app/app_context.h"
#include "engine/core/core_context.h"
#include "engine/core/paths.h"
#include "engine/files/thumb_cache.h"
#include "engine/pixels/files/jpeg_file.h"
#include "engine/pixels/image_resize.h"
#include "engine/platform/image/files/image_file_filter.h"
#include "engine/platform/image/files/image_file_io.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/obj_script.h"
#include "engine/script/system/file_type.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// The "Use3DAcc" bit of a world's "style".
constexpr uint32_t kWorldUse3DAcc = 0x80;

bool ExtensionIs(const std::string& path, std::initializer_list<const char*> names) {
  const char* extension = GetFileNameExt(path.c_str());
  if (!extension) return false;
  return std::any_of(names.begin(), names.end(), [&](const char* name) { return SameFileName(extension, name); });
}

uint16_t CategoryOf(const std::string& path) {
  const char* extension = GetFileNameExt(path.c_str());
  uint16_t category = 0;
  if (extension) GetFileTypeFromExtension(extension, category);
  return category;
}

ImagePtr LoadJpegThumb(const std::string& path, int t) {
  int width = 0, height = 0;
  ExifBlock exif;
  ImagePtr image(LoadJPGThumbImage(path.c_str(), t, width, height, exif));
  // The picture may be a reduced decode, so the size of the original is stored with it. A 4000 x
  // 3000 file decoded to 500 x 375 still counts as 4000 x 3000 in ThumbResizeFactor and in the
  // reported full size.
  if (image) {
    image->fullWidth = width;
    image->fullHeight = height;
  }
  return image;
}

// A picture filter is an object of the script's model: a worker makes and
// uses it under the global lock.
ImagePtr LoadPictureThumb(const std::string& path) {
  const char* extension = GetFileNameExt(path.c_str());
  {
    // The filter is declared after the lock and so is destroyed while the lock is still held. The
    // block ends before ReadImageFile, which runs without this lock; it is reached when there is
    // no filter or the filter yields no picture.
    GlobalLock lock;
    if (ImageFileFilterHandle filter = CreateImageFileFilter(extension ? extension : ""))
      if (ImagePtr image{filter->GetThumbImageStruct(path.c_str(), extension, 4)}) return image;
  }
  List<ImageStruct*> pictures;
  ReadImageFile(path.c_str(), pictures, kLoadOnePicture, path.c_str(), nullptr);
  // The list holds bare pointers: the first picture passes to the returned owner, and any others
  // must be deleted here.
  ImagePtr first(pictures.First());
  for (ImageStruct* other = pictures.Next(); other; other = pictures.Next()) DeleteImageStruct(other);
  pictures.Clearance();
  return first;
}

// The object file loaded without its start-up scripts and drawn as its
// own thumbnail; main thread only.
ImagePtr ObjectSnapshot(const std::string& path, NamedObject* parent) {
  if (!g_appContext) return nullptr;
  ObjType* drawable = g_appContext->GetObjectClass("Drawable");
  if (drawable == KernelType(kKernelVoid)) return nullptr;
  List<ObjScript*> scripts;
  NamedObject* loaded =
      LoadObjFromSpec(path.c_str(), parent, -1, drawable, kLoadInitialize | kLoadNoScripts, nullptr, &scripts);
  // The loader hands the scripts over instead of running them, so they are deleted here.
  for (ObjScript* script = scripts.First(); script; script = scripts.Next()) delete script;
  scripts.Clearance();
  ImagePtr image;
  // Has to come before the picture is asked for, since it changes how a world draws. It accepts
  // the null of a failed load.
  PrepareWorldForSnapshot(loaded);
  if (auto* object = dynamic_cast<NamedDrawingObject*>(loaded)) {
    XY at{0, 0};
    WH size{0, 0};
    image.reset(object->GetObjectThumbImage(at, size, 0xC0C0C0, false));
  }
  // The object was loaded only for its picture and is freed even when it is not a drawable one.
  if (loaded) {
    loaded->RemoveForDelete();
    TreeNode::Free(loaded);
  }
  return image;
}

ImagePtr Resized(ImageStruct* image, double factor) {
  const int w = image->Width(), h = image->Height();
  // A side never falls below one pixel: 1000 x 2 at a factor of 0.128 gives 128 x 0.256, which
  // rounds to 0 and is raised to 1.
  const int newW = std::max(1, int(std::lround(w * factor)));
  const int newH = std::max(1, int(std::lround(h * factor)));
  const RGBA* rgba = image->BuildRGBABuffer();
  if (!rgba) return nullptr;
  const PixelLayout layout{w, h, 4, false};
  PixelBlock pixels = ResizePixels(std::span(reinterpret_cast<const uint8_t*>(rgba), size_t(layout.Bytes())), layout,
                                   newW, newH, ResizeFilter::kResample);
  if (!pixels) return nullptr;
  ImagePtr resized(CreateImage(std::move(pixels), PixelBlock(), newW, newH, true));
  // Only the resolution is carried over here, not the recorded full size, so a caller that needs
  // the full size must read it before resizing, as MakeFileThumbImage does.
  if (resized) resized->dotsPerInch = image->dotsPerInch;
  return resized;
}

// Workers by key; the main thread alone starts, stops and looks them up.
std::map<int64_t, ThumbCache*>& LiveWorkers() {
  static std::map<int64_t, ThumbCache*> workers;
  return workers;
}

// Keys count up and are not reused, so a late message of an ended worker cannot reach the cache of
// a newer one.
std::atomic<int64_t> g_nextWorkerKey{1};

// Object files of folders outside the application's own content get no
// snapshot: browsing such a folder shows pictures only, as ImageFileOnly does.
bool ShowsObjectThumbs(const ThumbCache& cache) {
  return !(cache.Style() & kThumbStyleImageFileOnly) && IsApplicationContent(cache.Folder().c_str());
}

}  // namespace

void PrepareWorldForSnapshot(NamedObject* object) {
  ObjType* world = RegisteredType("World3D");
  if (!object || !world || !object->IsObjectOf(world->ClassID())) return;
  TaggedValue style;
  if (!object->GetAttributeValue("style", style)) return;
  // Clears that single bit and keeps the rest of the style, so 0x81 becomes 0x01.
  style.value.u &= ~kWorldUse3DAcc;
  object->SetAttributeValue("style", style);
  style.Clearance();
}

// With t = 128, a picture of 1600 x 1200 gets min(0.08, 0.107) = 0.08 and becomes 128 x 96. One of
// 100 x 75 decoded from 4000 x 3000 gets 1.28 and is brought up to 128 x 96, while a file that is
// itself 100 x 75 stays as it is. Sizes of zero or less give 1, which avoids a division by zero.
double ThumbResizeFactor(int w, int h, int sourceW, int sourceH, int t) {
  if (w <= 0 || h <= 0 || t <= 0) return 1.0;
  const bool larger = w > t || h > t;
  const bool reducedBelow = w < t && h < t && (sourceW > t || sourceH > t);
  if (!larger && !reducedBelow) return 1.0;
  return std::min(double(t) / w, double(t) / h);
}

ImagePtr MakeFileThumbImage(const std::string& path, int t, WH& full, ThumbCache& cache,
                            ThreadGetFileThumb* worker) {
  // Cleared first, so that a file without a thumbnail reports a size of zero.
  full = WH{0, 0};
  ImagePtr image;
  if (ExtensionIs(path, {"jpg", "jpeg", "jiff"})) {
    image = LoadJpegThumb(path, t);
  } else {
    const uint16_t category = CategoryOf(path);
    if (category == kFileCategoryImage) {
      image = LoadPictureThumb(path);
    } else if (category == kFileCategoryEngine && ShowsObjectThumbs(cache)) {
      // Without a worker the caller must be on the main thread, as the object is then loaded and
      // drawn right here.
      image = worker ? worker->RequestSnapshot(path) : ObjectSnapshot(path, cache.Owner());
    }
  }
  if (!image) return nullptr;
  const bool hasSource = image->fullWidth > 0 && image->fullHeight > 0;
  const int sourceW = hasSource ? image->fullWidth : image->Width();
  const int sourceH = hasSource ? image->fullHeight : image->Height();
  const float pixel = cache.PixelUnit();
  full = WH{float(sourceW) * pixel, float(sourceH) * pixel};
  return FitThumbImage(std::move(image), t);
}

ImagePtr FitThumbImage(ImagePtr image, int t) {
  if (!image) return nullptr;
  const bool hasSource = image->fullWidth > 0 && image->fullHeight > 0;
  const int sourceW = hasSource ? image->fullWidth : image->Width();
  const int sourceH = hasSource ? image->fullHeight : image->Height();
  const double factor = ThumbResizeFactor(image->Width(), image->Height(), sourceW, sourceH, t);
  if (factor == 1.0) return image;
  return Resized(image.get(), factor);
}

ThreadGetFileThumb::ThreadGetFileThumb(ThumbCache& cache) : cache_(cache), key_(g_nextWorkerKey++) {}

ThreadGetFileThumb::~ThreadGetFileThumb() { Stop(); }

void ThreadGetFileThumb::Start() {
  // Registered before the thread runs, so that even its first message finds the cache.
  LiveWorkers()[key_] = &cache_;
  thread_ = std::thread([this] { Run(); });
}

// The stop bit is set first, because both the loop in Run and the wait in RequestSnapshot test it.
// The waiting flag is cleared under the mutex, so the worker cannot miss the change between its
// test and its wait. A second call, such as the destructor's after an explicit Stop, finds nothing
// to join or erase. The cache must outlive this object, since its state is written here.
void ThreadGetFileThumb::Stop() {
  cache_.state |= kThumbStopRequested;
  {
    std::lock_guard lock(mutex_);
    flags &= ~uint32_t(kWaitingForSnapshot);
  }
  wake_.notify_all();
  if (thread_.joinable()) {
    // The worker may need the global lock to finish its cell.
    GlobalUnlock unlock;
    thread_.join();
  }
  LiveWorkers().erase(key_);
}

bool ThreadGetFileThumb::Post(uint32_t message) const {
  return g_appContext && g_appContext->PostMainMessage(message, 0, key_);
}

void ThreadGetFileThumb::Run() {
  while (!(cache_.state & (kThumbStopRequested | kThumbsDone))) {
    if (!cache_.AssignNextThumbCell(this)) break;
    Post(kMsgThumbDone);
  }
  const bool stopped = (cache_.state & kThumbStopRequested) != 0;
  // The flags are set before the last message is posted, so whoever handles it already sees how
  // the run ended. Running out of cells counts as finished, not as stopped.
  flags |= kFinished | (stopped ? kStopped : 0u);
  Post(stopped ? kMsgThumbStopped : kMsgThumbsFinished);
}

ImagePtr ThreadGetFileThumb::RequestSnapshot(const std::string& path) {
  std::unique_lock lock(mutex_);
  snapshot_.reset();
  // Path and flag are set under the mutex before the message goes out. The main thread cannot read
  // them until the wait below releases the mutex, so it never sees half a request.
  snapshotPath_ = path;
  flags |= kWaitingForSnapshot;
  if (!Post(kMsgThumbSnapshot)) {
    flags &= ~uint32_t(kWaitingForSnapshot);
    return nullptr;
  }
  // The loop withstands spurious wake-ups, and the time limit makes the worker test the stop bit
  // again even if no wake-up comes.
  while ((flags & kWaitingForSnapshot) && !(cache_.state & kThumbStopRequested))
    wake_.wait_for(lock, std::chrono::milliseconds(kThumbSnapshotWaitMs));
  flags &= ~uint32_t(kWaitingForSnapshot);
  return std::move(snapshot_);
}

void ThreadGetFileThumb::TakeSnapshotRequest() {
  std::string path;
  {
    std::lock_guard lock(mutex_);
    if (!(flags & kWaitingForSnapshot)) return;
    path = snapshotPath_;
  }
  // Loading and drawing run without the mutex, which the worker needs each time its wait times
  // out.
  ImagePtr image = ObjectSnapshot(path, cache_.Owner());
  {
    std::lock_guard lock(mutex_);
    // If the worker gave up in the meantime, the picture is not handed over and is freed on
    // return.
    if (flags & kWaitingForSnapshot) snapshot_ = std::move(image);
    flags &= ~uint32_t(kWaitingForSnapshot);
  }
  wake_.notify_all();
}

void DeliverThumbnailMessage(uint32_t message, int64_t worker) {
  auto found = LiveWorkers().find(worker);
  if (found != LiveWorkers().end()) found->second->WorkerMessage(message);
}
