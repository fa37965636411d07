/*
 * Walks an enumerator's files and hands each one to the target's preload, one at a time. A step
 * timer, an animation command or a notification leads to Step, which takes the next file and gives
 * it to LoadFile. The finished preload comes back through ActionNotify to TakePreload, where the
 * script or the default loading uses it. loading_ makes Step refuse while a preload is out,
 * pending_ remembers a timer tick that fell in that time, and running_ keeps the step timer
 * re-arming.
 */
#include "engine/files/file_loader.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/keyframe/kp_animation.h"
#include "engine/core/core_context.h"
#include "engine/core/memory.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/platform/platform_context.h"
#include "engine/script/content/content_store.h"
#include "engine/script/content/thread_preload.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/object_class.h"
#include "engine/script/script_context.h"
#include "engine/script/system/file_type.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"

namespace {

constexpr uint32_t kLoaderFirstStepMs = 50;

// With no rate given, an interval of 5000 ms makes 0.2 frames per second, one frame per file. The
// result is above zero in each case, so LoaderStartTime can divide by it.
float LoaderFramesPerSecond(int32_t interval, float framesPerSecond) {
  if (framesPerSecond > 0) return framesPerSecond;
  return interval > 0 ? 1000.0f / float(interval) : 20.0f;
}

// What the filter's first extension names: 1 images, 2 object files, 0
// anything else; no filter means object files.
int FilterKind(const char* filter) {
  std::string text = filter ? filter : "";
  const size_t start = text.find_first_not_of(" .");
  if (start == std::string::npos) return 2;
  // Only the first extension counts: ".jpg,.png" gives "jpg". Without a comma find returns npos,
  // and the count is then still longer than the text, so substr runs to its end.
  text = text.substr(start, text.find(',', start) - start);
  if (text == "images") return 1;
  uint16_t category = 0;
  const uint16_t type = GetFileTypeFromExtension(text.c_str(), category);
  if (category == kFileCategoryImage) return 1;
  return type == kFileTypeObject || type == kFileTypeCompiledObject ? 2 : 0;
}

// The "$input" record of "OnPreload": "file" is the loaded path.
Dictionary* LoadedFileArgument(NamedObject* receiver, const std::string& path) {
  auto* args = new Dictionary("$input", receiver);
  args->Detach();
  if (ObjType* type = KernelType(kKernelString)) {
    Value v = ZeroValue();
    v.p = NewString(path.c_str());
    TaggedValue value(type, v);
    new ObjectValue("file", args, value);
  }
  return args;
}

}  // namespace

// Frames count from 1. A start time of 10000 ms with an interval of 5000 and no rate gives 0.2 *
// 10 = 2, plus 1: frame 3. LoaderStartTime turns frame 3 back into 2 / 0.2 * 1000 = 10000 ms.
float LoaderStartFrame(int32_t startTime, int32_t interval, float framesPerSecond) {
  if (startTime <= 0) return 1.0f;
  const float f = LoaderFramesPerSecond(interval, framesPerSecond);
  return std::trunc(f * float(startTime) * 0.001f + 0.5f) + 1.0f;
}

int32_t LoaderStartTime(int frame, int32_t interval, float framesPerSecond) {
  if (frame < 1) return 0;
  const float f = LoaderFramesPerSecond(interval, framesPerSecond);
  return int32_t(std::trunc(float(frame - 1) / f * 1000.0f + 0.5f));
}

FileLoader::FileLoader(unsigned long classId, const char* name, NamedObject* parent)
    : FileEnumerator(classId, name, parent) {}

void FileLoader::StopTimers() {
  if (g_platformContext) g_platformContext->DeleteTimerEvent(this, uint32_t(-1));
}

// The timers are registered with this object's pointer, so they are stopped before the rest is
// torn down.
void FileLoader::Clearance() {
  StopTimers();
  FileEnumerator::Clearance();
}

// The three objects are referenced, not owned: each reference is given back and the field nulled,
// so a second pass finds nothing to release.
void FileLoader::BeforeChildClearance() {
  for (NamedObject** field : {&target, &start_animation, &finish_animation}) {
    if (*field) (*field)->SubRefObject(this);
    *field = nullptr;
  }
  FileEnumerator::BeforeChildClearance();
}

void FileLoader::Initialize() {
  FileEnumerator::Initialize();
  // A negative start_time turns the automatic start off; zero is replaced by the short first
  // delay.
  if ((style & kLoadAutoStart) && start_time >= 0 && g_platformContext)
    g_platformContext->AddTimerEvent(0, this, kLoaderStartTimer, nullptr,
                                     start_time == 0 ? kLoaderFirstStepMs : uint32_t(start_time));
}

void FileLoader::WhenTimerEvent(unsigned int code, void*) {
  if (!g_platformContext) return;
  if (code == kLoaderStartTimer) {
    running_ = true;
    g_platformContext->AddTimerEvent(0, this, kLoaderStepTimer, nullptr, uint32_t(std::max(0, int(start_time))));
    return;
  }
  if (code != kLoaderStepTimer) return;
  if (loading_)
    pending_ = true;
  else
    StepInDirection(-1);
  // running_ is read after the step, because Step clears it when the enumerator has no further
  // file; that ends the chain of timers.
  if (running_) g_platformContext->AddTimerEvent(0, this, kLoaderStepTimer, nullptr, uint32_t(std::max(0, int(interval))));
}

// While a file is loading, or without a target, the enumerator's position stays where it is, so no
// file is skipped.
FileNode* FileLoader::Step(int direction) {
  if (loading_ || !target) return nullptr;
  FileNode* file = FileEnumerator::Step(direction);
  if (!file) {
    running_ = false;
    return nullptr;
  }
  LoadFile(*file);
  return file;
}

FileNode* FileLoader::Move(int count, int mode) {
  if (loading_ || !target) return nullptr;
  // The base Step is named here because this class's own would load the last file as well.
  if (count < 0) return FileEnumerator::Step(kStepLast);
  return FileEnumerator::Move(count, mode);
}

FileNode* FileLoader::StepInDirection(int how) {
  const bool back = how == -1 ? backward : !backward;
  return Step(back ? kStepPrevious : kStepNext);
}

// The target's type goes before the filter: a texture target gets a texture preload whatever the
// filter names. The target must not be null; Step has checked it.
int FileLoader::PreloadKind() const {
  if (target->IsObjectOf("TextureImage") || target->IsObjectOf("DecalImage")) return kPreloadTexture;
  if (dynamic_cast<ImageObject*>(target)) return kPreloadImage;
  switch (FilterKind(filter)) {
    case 1:
      return kPreloadImage;
    case 2:
      return kPreloadContent;
    default:
      return -1;
  }
}

void FileLoader::LoadFile(const FileNode& file) {
  if (!g_scriptContext) return;
  const int kind = PreloadKind();
  if (kind < 0) return;
  loading_ = true;
  ContentStore& store = g_scriptContext->Content();
  // The target's last worker is compared before and after Preload. None, or the same one, means
  // that nothing was started, and loading_ must be dropped again or Step would go on refusing.
  ThreadPreload* before = store.LastPreloadWorker(target);
  target->Preload(file.path.c_str(), nullptr, nullptr, nullptr, uint16_t(kind == kPreloadContent ? 0 : kind));
  ThreadPreload* started = store.LastPreloadWorker(target);
  if (!started || started == before) {
    loading_ = false;
    return;
  }
  GlobalLock lock;
  started->requester = this;
}

void FileLoader::TakePreload(NamedObject* loaded, const PreloadOutcome& outcome) {
  // Cleared before the script runs, so that an "OnPreload" handler can itself step to the next
  // file.
  loading_ = false;
  if (outcome.kind != kPreloadContent && !(style & kLoadNoUpdate) && (loaded->ObjTag() & kTagDrawing))
    loaded->UpdateSelf(0);
  TaggedValue result;
  const bool handled = loaded->CallScript("OnPreload", LoadedFileArgument(loaded, outcome.path), result);
  result.Clearance();
  const char* key = outcome.key ? outcome.key->c_str() : nullptr;
  // Default loading is for object files the script did not handle. The old contents are deleted
  // only once the store is known to hold the record; otherwise the target keeps them.
  if (!handled && outcome.kind == kPreloadContent && g_scriptContext &&
      g_scriptContext->Content().FindContentRecord(outcome.path.c_str(), key, loaded)) {
    DeleteContents(loaded, 0);
    loaded->LoadContent(outcome.path.c_str(), nullptr, key, nullptr, nullptr);
  }
  // A tick missed during the load is made up now, and the timer it re-armed is dropped first so
  // that two do not run side by side. With an interval of 5000 and a load lasting from 0 to 7000,
  // the tick at 5000 is held, the step comes at 7000 and the next tick at 12000.
  if (running_ && pending_) {
    StopTimers();
    pending_ = false;
    WhenTimerEvent(kLoaderStepTimer, nullptr);
  }
  if (finish_animation) finish_animation->ExecuteAnimation(2);
}

int FileLoader::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (code == kActionPreloadDone && sender && data) {
    TakePreload(sender, *static_cast<PreloadOutcome*>(data));
    return 0;
  }
  if (code == kActionAnimationStopped && sender && sender == start_animation) {
    StepInDirection(-1);
    return 0;
  }
  if (code == kActionNextItem) {
    Step(kStepNext);
    return 0;
  }
  return FileEnumerator::ActionNotify(sender, code, data);
}

int FileLoader::ExecuteAnimation(unsigned short code) {
  switch (code) {
    case 0:
      StopTimers();
      running_ = backward = false;
      // The base Step only moves the position, so rewinding, like going to the end in case 1,
      // loads nothing.
      FileEnumerator::Step(kStepFirst);
      if (Root()) ClearWalk();
      break;
    case 1:
      StopTimers();
      backward = false;
      FileEnumerator::Step(kStepLast);
      running_ = false;
      break;
    case 2:
      // A second start while running is ignored, which keeps a single step timer. The first step
      // comes one interval later.
      if (!running_ && g_platformContext) {
        running_ = true;
        g_platformContext->AddTimerEvent(0, this, kLoaderStepTimer, nullptr, uint32_t(std::max(0, int(interval))));
      }
      break;
    case 3:
      StopTimers();
      running_ = false;
      break;
    case 4:
    case 5:
      StepInDirection(-1);
      break;
    case 6:
      StepInDirection(-2);
      break;
    default:
      break;
  }
  return -1;
}

NamedObject* FileLoader::IsAnimateObj(List<NamedObject*>& out) {
  if (NamedObject* found = FileEnumerator::IsAnimateObj(out)) return found;
  out.Append(this);
  return this;
}

float FileLoader::AnimateStartFrame(float framesPerSecond) {
  return LoaderStartFrame(start_time, interval, framesPerSecond);
}

void FileLoader::SetAnimateStartFrame(int frame, float framesPerSecond) {
  start_time = LoaderStartTime(frame, interval, framesPerSecond);
}
