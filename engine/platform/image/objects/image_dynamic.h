// Generated images (script class "ImageDynamic", under "Image"): an image
// object whose picture is computed frame by frame from its pixmap. A timer
// advances the frame number while the image plays; GenerateImage fills the
// picture from the pixmap's pixels and the frame's phase (number / frames).
// With a buffer, the last frames are kept so that a cycle is computed once
// and replayed. The turbulence image ("ImageTurbu") displaces the pixmap's
// pixels by fractal value noise, so that the picture ripples.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/random.h"
#include "engine/pixels/smooth_noise.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/image/objects/image_object.h"

class ImageDynamic : public ImageObject {
 public:
  ImageDynamic(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object
  unsigned long ObjTag() override;
  // The picture's size from the pixmap, else 128 x 128; arms the delayed
  // start.
  void Initialize() override;
  void Clearance() override;
  // A generated picture larger than kMaxGeneratedSide a side, or a buffer
  // of more than kMaxBufferedFrames frames, is refused.
  bool AllowAttrChange(void* field, TaggedValue& value) override;
  void WhenAttributeChanged(void* field) override;
  void WhenTimerEvent(unsigned int code, void* data) override;

  // ---- Animation (the codes of "AnimationCode"; each answers -1)
  NamedObject* IsAnimateObj(List<NamedObject*>& out) override;
  int ExecuteAnimation(unsigned short code) override;
  int ExecuteAnimation(unsigned short code, int frame) override;
  void SetAnimateStartFrame(int frame, float framesPerSecond) override;
  float AnimateStartFrame(float framesPerSecond) override;
  // Previous (-2) or next (-1) frame number, else that number; the numbers
  // run from 0 to frames.
  void AnimationStep(XYWH& rect, ClipRegion& region, int step) override;
  void SetFrame(int frame, bool loop) override;
  int FrameNumber() override { return bufferSize > 0 ? bufferSize : 1; }

  using NamedDrawingObject::DrawSelf;
  // ---- Picture
  void DrawSelf(XY& pos, WH& size) override;
  void DrawLocal(const XY& to, const WH& toSize, const XY& from, const WH& fromSize) override;
  WH RawSize() override;
  // The current picture, generated first when missing or stale.
  ImageStruct* GetPixmapImageStruct() override;

  // Fills `width` x `height` RGBA pixels (rows of `rowBytes`) from the
  // source pixels (rows of exactly `width` pixels) for the phase; the base
  // copies them.
  virtual void GenerateImage(RGBA* destination, const RGBA* source, int rowBytes, int width, int height, float phase);
  // Makes the current picture for the current frame number.
  void GetDynamicImage();
  // Throws the generated pictures away.
  void ClearDynamicImage();
  // The phase of the current frame: 0 when frames is not positive.
  float Phase() const;

  static constexpr int kMaxGeneratedSide = 4096;
  static constexpr int kMaxBufferedFrames = 1024;
  static constexpr int kDefaultGeneratedSide = 128;

  int32_t imageWidth = 0;
  int32_t imageHeight = 0;
  int32_t interval = 50;
  int32_t startTime = -1;  // ms to the delayed start; negative: none
  uint8_t playing = 0;
  uint8_t stale = 1;
  int32_t frameNumber = 0;
  int32_t frames = 100;
  int32_t bufferSize = 0;
  int32_t bufferCursor = 0;

 private:
  void StopPlaying();
  void ArmFrameTimer();
  // The buffer resized to the buffer size, keeping the frames that fit.
  void ResizeFrameBuffer();
  bool GeneratedSizeValid() const;

  ImageStruct* current_ = nullptr;  // in frameBuffer_ or ownPicture_
  ImagePtr ownPicture_;
  std::vector<ImagePtr> frameBuffer_;
  std::vector<uint8_t> sourcePixels_;  // imageWidth x imageHeight RGBA
};

// The set "ImageTurbuStyle" (bit values as the generator tests them).
enum ImageTurbuStyleBit : uint32_t {
  kTurbuXWrap = 0x1,
  kTurbuYWrap = 0x2,
  kTurbuXClamp = 0x4,    // no name in the set
  kTurbuXBorder = 0x8,   // clamps rows
  kTurbuYBorder = 0x10,  // one noise value a pixel for both displacements
};

class ImageTurbu : public ImageDynamic {
 public:
  ImageTurbu(unsigned long classId, const char* name, NamedObject* parent);

  bool AllowAttrChange(void* field, TaggedValue& value) override;
  void WhenAttributeChanged(void* field) override;
  void GenerateImage(RGBA* destination, const RGBA* source, int rowBytes, int width, int height, float phase) override;

  // The noise summed over the octaves intensity, intensity / 2, ... above
  // the smallest octave.
  float Turbulence(float a, float b) const;
  // The column and row rules of the style: whether the index reads a
  // pixel, moved into the picture when the style wraps or clamps.
  bool AdjustXIndex(int& x, int width) const;
  bool AdjustYIndex(int& y, int height) const;
  // Seeds the noise of the next generations.
  void SeedNoise(uint32_t seed) { random_.Seed(seed); }

  static constexpr int kMaxScatter = 1024;
  // Octaves summed at most (an intensity of 2^64 times the smallest).
  static constexpr int kMaxOctaves = 64;

  int32_t scatter = 10;
  float intensity = 4.0f;
  float smallestOctave = 0.5f;
  float xfactor = 1.0f;
  float yfactor = 1.0f;
  uint32_t style = 0;  // an "ImageTurbuStyle" set

 private:
  std::vector<float> grid_;
  EngineRandom random_;
};

