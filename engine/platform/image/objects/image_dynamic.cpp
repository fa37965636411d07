/*
 * Plays pictures that are computed frame by frame from a source image, and derives a turbulence
 * effect from that. A timer steps frameNumber and marks the picture stale; the next request for
 * the picture or the next drawing runs GetDynamicImage, which calls the virtual GenerateImage with
 * the frame's phase. The result lives in one reused picture or, with a buffer size, in a ring of
 * frames that are replayed once made. current_ only points into one of these two owners, so code
 * that moves or drops pictures has to set it again.
 */
#include "engine/platform/image/objects/image_dynamic.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string>

#include "engine/pixels/image_resize.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/draw/image_drawing.h"
#include "engine/platform/image/objects/animate_image.h"
#include "engine/platform/platform_context.h"
#include "engine/script/script_context.h"
#include "engine/script/types/value.h"

namespace {

constexpr uint32_t kDynamicStartMs = 50;
constexpr uint32_t kAllDynamicTimers = uint32_t(-1);
constexpr float kDynamicFallbackRate = 20.0f;
// Noise values are rand / 32670 - 0.5, as the turbulence tables were made.
constexpr float kNoiseScale = 1.0f / 32670.0f;

// Halves round up, so 2.5 gives 3, while truncation pulls negatives towards zero, so -1.6 gives
// -1. Clamping comes before the cast because converting a double outside the integer's range is
// undefined; NaN becomes 0.
int32_t DynamicRounded(double value) {
  const double rounded = std::trunc(value + 0.5);
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  return std::isnan(rounded) ? 0 : int32_t(std::clamp(rounded, kLow, kHigh));
}

// The integer an attribute change brings; false when it is no number.
bool IncomingInt(TaggedValue& value, int64_t& number) {
  if (!value.tag) return false;
  number = value.value.i;
  return true;
}

void Refuse(const std::string& what) {
  if (g_scriptContext) g_scriptContext->LogRefusal(what);
}

}  // namespace

ImageDynamic::ImageDynamic(unsigned long classId, const char* name, NamedObject* parent)
    : ImageObject(classId, name, parent) {}

unsigned long ImageDynamic::ObjTag() { return kTagDrawable | kTagAnimatedObject; }

// A side set above 0 wins, then the source picture's side, then the default, and the cap comes
// last because a source picture may exceed it. The base class's picture is asked for by name: the
// override here would start generating before the sides are settled.
void ImageDynamic::Initialize() {
  ImageObject::Initialize();
  if (ImageStruct* picture = ImageObject::GetPixmapImageStruct()) {
    if (imageWidth <= 0) imageWidth = picture->Width();
    if (imageHeight <= 0) imageHeight = picture->Height();
  }
  if (imageWidth <= 0) imageWidth = kDefaultGeneratedSide;
  if (imageHeight <= 0) imageHeight = kDefaultGeneratedSide;
  imageWidth = std::min(imageWidth, int32_t(kMaxGeneratedSide));
  imageHeight = std::min(imageHeight, int32_t(kMaxGeneratedSide));
  bufferSize = std::clamp(bufferSize, 0, int32_t(kMaxBufferedFrames));
  ResizeFrameBuffer();
  // A negative startTime means no automatic start, 0 starts after 50 ms, and any other value is
  // the delay in milliseconds.
  if (startTime >= 0 && g_platformContext)
    g_platformContext->AddTimerEvent(0, this, kAnimateTimerStart, nullptr,
                                     startTime == 0 ? kDynamicStartMs : uint32_t(startTime));
}

// The timers go first, so that no pending start or frame event finds the object already emptied.
void ImageDynamic::Clearance() {
  if (g_platformContext) g_platformContext->DeleteTimerEvent(this, kAllDynamicTimers);
  sourcePixels_.clear();
  ClearDynamicImage();
  ImageObject::Clearance();
}

bool ImageDynamic::AllowAttrChange(void* field, TaggedValue& value) {
  int64_t number = 0;
  // Only sides that are too large are refused. Zero and negative ones pass: Initialize replaces
  // them, and GeneratedSizeValid stops generating as long as they stand.
  if ((field == &imageWidth || field == &imageHeight) && IncomingInt(value, number) && number > kMaxGeneratedSide) {
    Refuse("a generated picture side of " + std::to_string(number) + " pixels (the most is " +
           std::to_string(kMaxGeneratedSide) + ")");
    return false;
  }
  if (field == &bufferSize && IncomingInt(value, number) && (number < 0 || number > kMaxBufferedFrames)) {
    Refuse("a buffer of " + std::to_string(number) + " frames (at most " + std::to_string(kMaxBufferedFrames) + ")");
    return false;
  }
  return ImageObject::AllowAttrChange(field, value);
}

void ImageDynamic::WhenAttributeChanged(void* field) {
  if (field == &pixmap || field == &mask) {
    // The source copy is only read again when it is empty, so a new pixmap or mask would have no
    // effect without this.
    sourcePixels_.clear();
    ClearDynamicImage();
  }
  if (field == &bufferSize && size_t(std::max(bufferSize, 0)) != frameBuffer_.size()) ResizeFrameBuffer();
  ImageObject::WhenAttributeChanged(field);
}

// Moves between the single picture and the ring without losing what is shown, if it can: the first
// frame becomes the single picture, or the single picture fills an empty first slot. Shrinking
// destroys the frames past the new size, so current_ must be pointed at a survivor; it may be
// null, which makes the next request generate.
void ImageDynamic::ResizeFrameBuffer() {
  const size_t size = size_t(std::clamp(bufferSize, 0, int32_t(kMaxBufferedFrames)));
  if (size == 0) {
    // The first buffered frame stays shown.
    if (!frameBuffer_.empty() && frameBuffer_.front()) ownPicture_ = std::move(frameBuffer_.front());
    frameBuffer_.clear();
    current_ = ownPicture_.get();
  } else {
    frameBuffer_.resize(size);
    if (ownPicture_ && !frameBuffer_.front()) frameBuffer_.front() = std::move(ownPicture_);
    ownPicture_.reset();
    current_ = frameBuffer_.front().get();
  }
  bufferCursor = 0;
}

// Keeps the number of buffer slots and empties them, so each frame is generated anew when its turn
// comes.
void ImageDynamic::ClearDynamicImage() {
  ownPicture_.reset();
  for (ImagePtr& frame : frameBuffer_) frame.reset();
  current_ = nullptr;
}

// ---- Playing --------------------------------------------------------------------------------

void ImageDynamic::WhenTimerEvent(unsigned int code, void* data) {
  if (code == kAnimateTimerStart) {
    ExecuteAnimation(kAnimatePlay);
    return;
  }
  if (code != kAnimateTimerFrame) {
    ImageObject::WhenTimerEvent(code, data);
    return;
  }
  // Each frame event arms the next one. playing is read after the step, so a stop made during the
  // step ends the chain.
  DoAnimationStep(0, kAnimateStepNext);
  if (playing) ArmFrameTimer();
}

void ImageDynamic::ArmFrameTimer() {
  // A negative interval becomes 0 before the cast, which would otherwise turn it into a huge
  // unsigned delay.
  if (g_platformContext)
    g_platformContext->AddTimerEvent(0, this, kAnimateTimerFrame, nullptr, uint32_t(std::max(0, int(interval))));
}

// Removes a pending start as well as the next frame, so stopping before the delayed start keeps
// the animation from starting. frameNumber stays where it is.
void ImageDynamic::StopPlaying() {
  if (g_platformContext) g_platformContext->DeleteTimerEvent(this, kAllDynamicTimers);
  playing = 0;
}

NamedObject* ImageDynamic::IsAnimateObj(List<NamedObject*>& out) {
  if (NamedObject* found = ImageObject::IsAnimateObj(out)) return found;
  out.Append(this);
  return this;
}

int ImageDynamic::ExecuteAnimation(unsigned short code) {
  switch (code) {
    case kAnimateBegin:
    case kAnimateEnd:
    case kAnimateStop:
      StopPlaying();
      break;
    case kAnimatePlay:
      // Playing again while playing does nothing; a second timer chain would double the speed.
      if (!playing) {
        playing = 1;
        ArmFrameTimer();
      }
      break;
    case kAnimateStep:
    case kAnimateNext:
      DoAnimationStep(0, kAnimateStepNext);
      break;
    case kAnimateBack:
      DoAnimationStep(0, kAnimateStepPrevious);
      break;
    default:
      break;
  }
  return -1;
}

int ImageDynamic::ExecuteAnimation(unsigned short code, int frame) {
  if (code == kAnimateGoto) DoAnimationStep(0, frame);
  return -1;
}

// Frames count from 1 here, so frame 1 starts at time 0 and frame 11 at 20 per second gives 10 /
// 20 * 1000 = 500 ms. Without a rate the interval supplies it (50 ms gives 20), and an interval
// below 1 falls back to 20. Frame 0 gives a negative time, which Initialize takes as no automatic
// start.
void ImageDynamic::SetAnimateStartFrame(int frame, float framesPerSecond) {
  const float rate = framesPerSecond > 0 ? framesPerSecond : interval < 1 ? kDynamicFallbackRate : 1000.0f / interval;
  startTime = DynamicRounded(double(frame - int64_t(1)) / rate * 1000.0);
}

// The inverse of SetAnimateStartFrame: 500 ms at 20 per second gives 20 * 500 * 0.001 + 1 = 11.
// Times of 0 and below read as frame 1.
float ImageDynamic::AnimateStartFrame(float framesPerSecond) {
  if (startTime <= 0) return 1.0f;
  const float rate = framesPerSecond > 0 ? framesPerSecond : interval < 1 ? kDynamicFallbackRate : 1000.0f / interval;
  return float(DynamicRounded(double(rate) * startTime * 0.001) + 1);
}

// step is a frame number unless it equals one of the two step codes. frameNumber may reach frames
// itself: with frames at 10, next goes from 9 to 10 and from 10 to 0, while previous goes from 0
// to 9. The last max covers frames at 0, where the wrap would give -1.
void ImageDynamic::AnimationStep(XYWH&, ClipRegion&, int step) {
  int number = step;
  if (step == kAnimateStepPrevious) number = frameNumber - 1;
  if (step == kAnimateStepNext) number = frameNumber >= frames ? 0 : frameNumber + 1;
  if (number < 0) number = frames - 1;
  if (number > frames) number = 0;
  frameNumber = std::max(number, 0);
  stale = 1;
  state |= kDrawStateChanged;
}

// Picks the buffer slot and leaves frameNumber alone. GetDynamicImage puts a slot outside the ring
// back to 0.
void ImageDynamic::SetFrame(int frame, bool) {
  bufferCursor = frame;
  stale = 1;
}

// ---- Picture --------------------------------------------------------------------------------

float ImageDynamic::Phase() const { return frames > 0 ? float(frameNumber) / float(frames) : 0.0f; }

bool ImageDynamic::GeneratedSizeValid() const {
  return imageWidth > 0 && imageHeight > 0 && imageWidth <= kMaxGeneratedSide && imageHeight <= kMaxGeneratedSide;
}

// Makes the current picture ready, and leaves it null if none can be made. With a buffer of 3, the
// first three calls generate slots 0, 1 and 2 and the fourth shows slot 0 again without
// generating, so a full ring repeats its frames whatever the phase.
void ImageDynamic::GetDynamicImage() {
  if (!GeneratedSizeValid()) return;
  if (bufferSize > 0) {
    if (frameBuffer_.size() != size_t(bufferSize)) ResizeFrameBuffer();
    if (bufferCursor < 0 || bufferCursor >= bufferSize) bufferCursor = 0;
    current_ = frameBuffer_[size_t(bufferCursor)].get();
    if (current_) {
      ++bufferCursor;
      stale = 0;
      return;
    }
  }
  // The base class call fetches the source picture; the virtual one would lead straight back into
  // this function.
  ImageStruct* picture = ImageObject::GetPixmapImageStruct();
  if (picture && sourcePixels_.empty()) {
    picture->ApplyAlphaMask(nullptr, 1.0f, true, false, 0, nullptr);
    int rowBytes = 0;
    const RGBA* rgba = picture->GetRGBABuffer(rowBytes, true);
    const int w = picture->Width();
    const int h = picture->Height();
    // The span treats the pixels as one run of w * 4 byte rows, so padded rows cannot be taken.
    // The source then stays empty, and GenerateImage gets null and writes nothing.
    if (rgba && w > 0 && h > 0 && rowBytes == w * 4) {
      const std::span<const uint8_t> pixels(reinterpret_cast<const uint8_t*>(rgba), size_t(w) * size_t(h) * 4);
      if (w == imageWidth && h == imageHeight)
        sourcePixels_.assign(pixels.begin(), pixels.end());
      else
        sourcePixels_ = ImageResize32(pixels, w, h, imageWidth, imageHeight);
    }
  }
  // Without a buffer this runs only for the first frame; later frames overwrite the same picture.
  if (!current_) {
    PixelBlock block = NewPixelBlock(size_t(imageWidth) * size_t(imageHeight) * 4);
    ImagePtr made(block ? CreateImage(std::move(block), imageWidth, imageHeight, true, RGBA{255, 255, 255, 255}, false)
                        : nullptr);
    if (!made) return;
    current_ = made.get();
    if (bufferSize > 0)
      frameBuffer_[size_t(bufferCursor)] = std::move(made);
    else
      ownPicture_ = std::move(made);
  }
  int rowBytes = 0;
  RGBA* destination = current_->GetRGBABuffer(rowBytes, true);
  GenerateImage(destination, sourcePixels_.empty() ? nullptr : reinterpret_cast<const RGBA*>(sourcePixels_.data()),
                rowBytes, imageWidth, imageHeight, Phase());
  // The pixels changed under the picture's device copies and effects.
  current_->deviceBitmaps.reset();
  current_->effectPixels.reset();
  if (bufferSize > 0) ++bufferCursor;
  stale = 0;
}

// The plain version shows the source unchanged. Source rows are tightly packed while the
// destination may have padding, hence the row by row copy.
void ImageDynamic::GenerateImage(RGBA* destination, const RGBA* source, int rowBytes, int width, int height, float) {
  if (!destination || !source) return;
  const size_t row = size_t(width) * 4;
  auto* to = reinterpret_cast<uint8_t*>(destination);
  const auto* from = reinterpret_cast<const uint8_t*>(source);
  if (size_t(rowBytes) == row) {
    std::memcpy(to, from, row * size_t(height));
    return;
  }
  for (int y = 0; y < height; ++y) std::memcpy(to + size_t(y) * size_t(rowBytes), from + size_t(y) * row, row);
}

ImageStruct* ImageDynamic::GetPixmapImageStruct() {
  if (!current_ || stale) GetDynamicImage();
  return current_;
}

WH ImageDynamic::RawSize() {
  // A stale picture is good enough for its size, and generating here would move bufferCursor on by
  // a frame.
  if (!current_) GetDynamicImage();
  return current_ ? current_->DisplaySize() : WH{0, 0};
}

void ImageDynamic::DrawSelf(XY& pos, WH&) {
  // Generating comes before the transparency test, so a fully transparent object still moves
  // through its buffer.
  if (!current_ || stale) GetDynamicImage();
  if (transparency == 1.0f || !current_) return;
  current_->SetIntensity(GetMaskImageStruct(), 1.0f - transparency, redIntensity, greenIntensity, blueIntensity);
  DistortPoints corners;
  const bool distorted = DistortCorners(corners);
  DrawImagePart(current_, pos.x, pos.y, 0, 0, 0, 0, true, 0, distorted ? &corners : nullptr, 0);
}

void ImageDynamic::DrawLocal(const XY& to, const WH& toSize, const XY& from, const WH& fromSize) {
  ImageStruct* picture = GetPixmapImageStruct();
  if (transparency == 1.0f || !picture) return;
  ApplyEffects(picture);
  // Generated pictures are always drawn smoothed.
  DrawPictureLocal(picture, to, toSize, from, fromSize, true);
}

// ---- Turbulence -----------------------------------------------------------------------------

ImageTurbu::ImageTurbu(unsigned long classId, const char* name, NamedObject* parent)
    : ImageDynamic(classId, name, parent) {}

// Only the upper limit is refused here; values below 2 are raised when GenerateImage runs.
bool ImageTurbu::AllowAttrChange(void* field, TaggedValue& value) {
  int64_t number = 0;
  if (field == &scatter && IncomingInt(value, number) && number > kMaxScatter) {
    Refuse("a scatter of " + std::to_string(number) + " (the most is " + std::to_string(kMaxScatter) + ")");
    return false;
  }
  return ImageDynamic::AllowAttrChange(field, value);
}

void ImageTurbu::WhenAttributeChanged(void* field) {
  // Buffered frames would otherwise go on being replayed with the old settings.
  if (field == &scatter || field == &intensity || field == &style || field == &xfactor || field == &yfactor)
    ClearDynamicImage();
  ImageDynamic::WhenAttributeChanged(field);
}

// Adds noise at halving sizes, each size being both the weight and the divisor of the coordinates,
// so coarse noise is strongest. With intensity 8 and smallestOctave 1 the sizes are 8, 4 and 2, if
// kMaxOctaves allows three. Gives 0 for intensities that are not positive or not finite, and while
// grid_ is empty, as it is outside GenerateImage.
float ImageTurbu::Turbulence(float a, float b) const {
  if (!(intensity > smallestOctave) || !std::isfinite(intensity) || grid_.empty()) return 0;
  float sum = 0;
  float size = intensity;
  for (int octave = 0; octave < kMaxOctaves && size > smallestOctave; ++octave, size *= 0.5f)
    sum += size * SmoothNoise(grid_.data(), scatter, a / size, b / size);
  return sum;
}

bool ImageTurbu::AdjustXIndex(int& x, int width) const {
  if (style & kTurbuXClamp) {
    x = std::clamp(x, 0, width - 1);
    return true;
  }
  if (style & kTurbuXWrap) {
    // The remainder of a negative number is negative, hence the added width: for a width of 10, -3
    // becomes 7 and 12 becomes 2. Clamping wins when both bits are set.
    x = ((x % width) + width) % width;
    return true;
  }
  return x >= 0 && x <= width - 1;
}

bool ImageTurbu::AdjustYIndex(int& y, int height) const {
  // kTurbuXBorder is the bit that clamps y. kTurbuYBorder has no part here; GenerateImage uses it
  // to choose noise per pixel.
  if (style & kTurbuXBorder) {
    y = std::clamp(y, 0, height - 1);
    return true;
  }
  if (style & kTurbuYWrap) {
    y = ((y % height) + height) % height;
    return true;
  }
  return y >= 0 && y <= height - 1;
}

void ImageTurbu::GenerateImage(RGBA* destination, const RGBA* source, int rowBytes, int width, int height,
                               float phase) {
  if (!source || !destination || width <= 0 || height <= 0) return;
  // Writes the corrected value back to the attribute, since Turbulence reads scatter itself and it
  // must match the side of grid_.
  scatter = std::clamp(scatter, 2, int32_t(kMaxScatter));
  const int n = scatter;
  grid_.resize(size_t(n) * size_t(n));
  // The grid is filled anew for each frame, so two frames with the same phase still differ.
  for (float& value : grid_) value = float(random_.Next()) * kNoiseScale - 0.5f;
  smallestOctave = intensity * 0.125f;
  if (smallestOctave <= 0) smallestOctave = 0.001f;
  const float t = float(n) * phase;
  const RGBA outside{0, 0, 0, 0};
  const size_t stride = size_t(rowBytes & ~3) / 4;
  const float fx = xfactor;
  const float fy = yfactor;
  const auto column = [&](int x) { return float(n) * float(x) / float(width); };
  const auto row = [&](int y) { return float(n) * float(y) / float(height); };
  // The coordinates are copies that the two index functions may rewrite. Both must accept before
  // the source is indexed; a refused one yields a fully transparent pixel.
  const auto read = [&](int sx, int sy) {
    return AdjustYIndex(sy, height) && AdjustXIndex(sx, width) ? source[size_t(sy) * size_t(width) + size_t(sx)]
                                                               : outside;
  };
  for (int y = 0; y < height; ++y) {
    RGBA* out = destination + size_t(y) * stride;
    if (fx == 0 && fy == 0) {
      std::memcpy(out, source + size_t(y) * size_t(width), size_t(width) * 4);
      continue;
    }
    if (fx == 0) {
      for (int x = 0; x < width; ++x) out[x] = read(PixelIndex(float(x) + fy * Turbulence(t, column(x))), y);
      continue;
    }
    if (fy == 0) {
      const int sy = PixelIndex(float(y) + fx * Turbulence(row(y), t));
      for (int x = 0; x < width; ++x) out[x] = read(x, sy);
      continue;
    }
    const bool perPixel = style & kTurbuYBorder;
    // This shift depends only on the row and the phase, so it is computed once per row. With
    // kTurbuYBorder one noise value per pixel drives both directions, and the phase plays no part.
    const int rowShift = perPixel ? 0 : PixelIndex(float(y) + fy * Turbulence(row(y), t));
    for (int x = 0; x < width; ++x) {
      if (perPixel) {
        const float both = Turbulence(row(y), column(x));
        out[x] = read(PixelIndex(float(x) + fx * both), PixelIndex(float(y) + fy * both));
      } else {
        out[x] = read(PixelIndex(float(x) + fx * Turbulence(t, column(x))), rowShift);
      }
    }
  }
  grid_.clear();
}
