/*
 * Plays a stream of frames with two one-shot timers and answers the commands that position it.
 * Initialize arms the delayed start, whose event issues the Play command; Play sets the playing
 * flag and arms the frame timer, and each frame event asks for the next frame and arms the timer
 * again while the flag is set. Commands, steps and frame edits share currentFrame, which may lie
 * past the end until GetPixmapImageStruct next fetches the picture. The stream is looked up
 * through the pixmap at each use, so a missing picture counts as having no frames.
 */
#include "engine/platform/image/objects/animate_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/pixels/image_stream.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/platform_context.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/kernel_types.h"

namespace {

// The delayed start fires this soon when its delay is 0.
constexpr uint32_t kImmediateStartMs = 50;
// Frames a second when the interval gives none.
constexpr float kFallbackFrameRate = 20.0f;
constexpr uint32_t kEveryTimerCode = uint32_t(-1);

// A frame number after `frame`, without passing the largest int.
int FrameAfter(int frame) { return frame == std::numeric_limits<int>::max() ? frame : frame + 1; }

// A number of milliseconds or frames, rounded half up and kept within int.
int32_t RoundedWithinInt(double value) {
  const double rounded = std::trunc(value + 0.5);
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  // NaN is handled before the clamp, which would pass it through to a conversion that is undefined
  // for it.
  return std::isnan(rounded) ? 0 : int32_t(std::clamp(rounded, kLow, kHigh));
}

}  // namespace

AnimateImage::AnimateImage(unsigned long classId, const char* name, NamedObject* parent)
    : ImageObject(classId, name, parent) {}

// ---- Object ---------------------------------------------------------------------------------

void AnimateImage::Initialize() {
  // A delay of 0 still goes through the timer, so playing begins after Initialize has returned.
  if (startDelay >= 0 && g_platformContext)
    g_platformContext->AddTimerEvent(0, this, kAnimateTimerStart, nullptr,
                                     startDelay == 0 ? kImmediateStartMs : uint32_t(startDelay));
  ImageObject::Initialize();
}

void AnimateImage::Clearance() {
  // The timers were armed with this object as their target, so they go before the base class takes
  // the object down.
  if (g_platformContext) g_platformContext->DeleteTimerEvent(this, kEveryTimerCode);
  ImageObject::Clearance();
}

void AnimateImage::WhenTimerEvent(unsigned int code, void* data) {
  if (code == kAnimateTimerStart) {
    ExecuteAnimation(kAnimatePlay);
    return;
  }
  if (code != kAnimateTimerFrame) {
    ImageObject::WhenTimerEvent(code, data);
    return;
  }
  DoAnimationStep(currentFrame, kAnimateStepNext);
  // The flag is read after the step, so a stop that happens during the step keeps the timer from
  // being armed again.
  if (playing) ArmFrameTimer();
}

void AnimateImage::ArmFrameTimer() {
  // A negative interval is raised to 0; converted directly, -1 would become a wait of 4294967295
  // ms.
  if (g_platformContext)
    g_platformContext->AddTimerEvent(0, this, kAnimateTimerFrame, nullptr, uint32_t(std::max(0, int(interval))));
}

void AnimateImage::StopPlaying() {
  if (!playing) return;
  if (g_platformContext) g_platformContext->DeleteTimerEvent(this, kEveryTimerCode);
  playing = 0;
}

// ---- Animation ------------------------------------------------------------------------------

NamedObject* AnimateImage::IsAnimateObj(List<NamedObject*>& out) {
  if (NamedObject* found = ImageObject::IsAnimateObj(out)) return found;
  out.Append(this);
  return this;
}

int AnimateImage::ExecuteAnimation(unsigned short code) {
  if (!pixmap) return -1;
  const int count = GetImageNumber();
  if (count == 0) return 0;
  // Added in 64 bits because Goto can leave currentFrame at the largest int. With 5 frames, frame
  // 4 is followed by 0.
  const int next = int((int64_t(currentFrame) + 1) % count);
  switch (code) {
    case kAnimateBegin:
      StopPlaying();
      currentFrame = 0;
      break;
    case kAnimateEnd:
      // A repeated End at the last frame does not call "OnSectionEnd" again.
      if (currentFrame != count - 1) {
        currentFrame = count - 1;
        SectionEnd();
      }
      break;
    case kAnimatePlay:
      // Play while already playing arms nothing; a second frame timer would re-arm itself beside
      // the first and speed up the animation.
      if (!playing) {
        playing = 1;
        ArmFrameTimer();
      }
      break;
    case kAnimateStop:
      StopPlaying();
      break;
    case kAnimateStep:
    case kAnimateNext:
      // The handler runs before the move, and next was computed beforehand, so a frame the handler
      // sets is overwritten here.
      if (next == 0) SectionEnd();
      currentFrame = next;
      break;
    case kAnimateBack:
      // Going back from frame 0 wraps to the last frame without "OnSectionEnd".
      currentFrame = currentFrame <= 0 ? count - 1 : currentFrame - 1;
      break;
    default:
      break;
  }
  UpdateSelf(0);
  return FrameAfter(currentFrame);
}

int AnimateImage::ExecuteAnimation(unsigned short code, int frame) {
  if (!pixmap) return -1;
  if (code == kAnimateGoto) {
    const int count = GetImageNumber();
    if (count == 0) return 0;
    // With 5 frames, a Goto to 0, 5 or 10 calls the handler and one to 7 does not; the number is
    // then stored unreduced.
    if (frame % count == 0) SectionEnd();
    currentFrame = frame;
  }
  UpdateSelf(0);
  return FrameAfter(currentFrame);
}

float AnimateImage::FrameRate(float framesPerSecond) const {
  if (framesPerSecond > 0) return framesPerSecond;
  // An interval below 1 would give a division by zero or a negative rate.
  if (interval < 1) return kFallbackFrameRate;
  return 1000.0f / float(interval);
}

void AnimateImage::SetAnimateStartFrame(int frame, float framesPerSecond) {
  // Frame 11 at 20 frames a second starts after 10 / 20 * 1000 = 500 ms; frame 1 gives 0, which is
  // the immediate start.
  startDelay = RoundedWithinInt(double(frame - int64_t(1)) / FrameRate(framesPerSecond) * 1000.0);
}

float AnimateImage::AnimateStartFrame(float framesPerSecond) {
  if (startDelay <= 0) return 1.0f;
  // The reverse of SetAnimateStartFrame: 500 ms at 20 frames a second is 10 frames, so the start
  // is at frame 11.
  return float(FrameAfter(RoundedWithinInt(double(FrameRate(framesPerSecond)) * startDelay * 0.001)));
}

void AnimateImage::AnimationStep(XYWH&, ClipRegion&, int step) {
  const int count = GetImageNumber();
  if (count == 0) {
    if (step == kAnimateStepNext) SectionEnd();
    return;
  }
  int frame = step;
  if (step == kAnimateStepPrevious) {
    frame = currentFrame <= 0 ? count - 1 : currentFrame - 1;
  } else if (step == kAnimateStepNext) {
    // Past the largest int the number stays where it is, so the comparison with count still
    // detects the end.
    frame = FrameAfter(currentFrame);
    if (frame >= count) {
      SectionEnd();
      frame = 0;
    }
  }
  SetFrame(frame, true);
}

void AnimateImage::SetFrame(int frame, bool) {
  // Setting the frame already current leaves the state alone and so asks for no redraw.
  if (frame == currentFrame) return;
  currentFrame = frame;
  state |= kDrawStateChanged;
}

// ---- Frames ---------------------------------------------------------------------------------

ImageStream* AnimateImage::PixmapStream() {
  return pixmap ? static_cast<ImageStream*>(pixmap->GetDataInType(KernelType(kKernelImageStream))) : nullptr;
}

int AnimateImage::GetImageNumber() {
  ImageStream* stream = PixmapStream();
  return stream ? stream->FrameCount() : 0;
}

int AnimateImage::InsertOneFrame(int index, ImageStruct* frame, bool copyCurrent) {
  ImageStream* stream = PixmapStream();
  if (!stream) return index;
  if (index == -1) index = currentFrame;
  if (!frame && copyCurrent) {
    // The stream gets a frame of its own, so the current frame is not in it twice as one object.
    if (ImageStruct* current = GetPixmapImageStruct()) frame = current->Clone();
  }
  stream->InsertOneFrame(index, frame);
  return index;
}

int AnimateImage::DeleteOneFrame(int index, ImageStruct*& removed) {
  removed = nullptr;
  ImageStream* stream = PixmapStream();
  if (!stream) return index;
  if (index == -1) index = currentFrame;
  return stream->DeleteOneFrame(index, removed) ? index : -1;
}

ImageStruct* AnimateImage::GetPixmapImageStruct() {
  ImageStream* stream = PixmapStream();
  if (!stream || stream->FrameCount() == 0) return nullptr;
  if (ImageStruct* shown = stream->Frame(currentFrame)) return shown;
  // Deleting the last of 5 frames while it is current leaves currentFrame at 4 with 4 frames; the
  // next fetch ends up here.
  currentFrame = 0;
  return stream->Frame(0);
}
