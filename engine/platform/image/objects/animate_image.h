// The animated image (script class "AnimateImage", under "Image"): an image
// object whose picture is a stream of frames, of which it shows one at a
// time. A one-shot timer steps the frame every interval while it plays; the
// animation commands (the codes of "AnimationCode") start, stop and
// position it, and "OnSectionEnd" tells the script each time the sequence
// starts over or reaches its end.
#pragma once

#include <cstdint>

#include "engine/platform/image/objects/image_object.h"

class ImageStream;

// The class tag of animated images: a drawable with the animated-object bit.
constexpr unsigned long kTagAnimatedObject = 0x1000000;

// The animation codes of "AnimationCode" an animated image answers.
enum AnimateImageCode : unsigned short {
  kAnimateBegin = 0,
  kAnimateEnd = 1,
  kAnimatePlay = 2,
  kAnimateStop = 3,
  kAnimateStep = 4,
  kAnimateNext = 5,
  kAnimateBack = 6,
  kAnimateGoto = 7,
};

// Timer codes: the next frame, and the delayed start.
enum : unsigned { kAnimateTimerFrame = 8, kAnimateTimerStart = 11 };

// Steps of AnimationStep besides a frame number.
enum : int { kAnimateStepPrevious = -2, kAnimateStepNext = -1 };

class AnimateImage : public ImageObject {
 public:
  AnimateImage(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object
  unsigned long ObjTag() override { return kTagDrawable | kTagAnimatedObject; }
  // Arms the delayed start when a start delay is set.
  void Initialize() override;
  // Stops every timer of the object first.
  void Clearance() override;
  // The frame timer shows the next frame and, while playing, arms itself
  // again; the delayed start starts playing.
  void WhenTimerEvent(unsigned int code, void* data) override;

  // ---- Animation
  // The drawable's animations when it has some, else the object itself.
  NamedObject* IsAnimateObj(List<NamedObject*>& out) override;
  // Begin, End, Play, Stop, Step, Next and Back; -1 without picture, 0
  // without frames, else the frame shown counted from 1.
  int ExecuteAnimation(unsigned short code) override;
  // Goto the frame (kept as given: a frame past the end shows frame 0).
  int ExecuteAnimation(unsigned short code, int frame) override;
  // The start delay of a start at `frame` (counted from 1) at that many
  // frames a second (0: the interval's).
  void SetAnimateStartFrame(int frame, float framesPerSecond) override;
  float AnimateStartFrame(float framesPerSecond) override;
  // Previous frame (-2), next frame (-1, starting over with
  // "OnSectionEnd"), or that frame.
  void AnimationStep(XYWH& rect, ClipRegion& region, int step) override;
  // A new frame becomes current and marks the object for redrawing.
  void SetFrame(int frame, bool loop) override;
  int FrameNumber() override { return GetImageNumber(); }

  // ---- Frames
  // The number of frames; 0 without picture.
  int GetImageNumber();
  // Inserts the frame (null with `copyCurrent`: a copy of the current one)
  // at `index` (-1: the current frame's place); where it went. Without
  // picture the index is answered and the frame is not taken.
  int InsertOneFrame(int index, ImageStruct* frame, bool copyCurrent);
  // Removes the frame at `index` (-1: the current one) and hands it over;
  // -1 when there is no such frame. Without picture the index is answered.
  int DeleteOneFrame(int index, ImageStruct*& removed);
  // The current frame; a current frame outside the frames goes back to 0.
  ImageStruct* GetPixmapImageStruct() override;

  int32_t currentFrame = 0;
  uint8_t playing = 0;
  int32_t interval = 50;
  int32_t startDelay = -1;  // negative: no delayed start

 private:
  ImageStream* PixmapStream();
  void SectionEnd() { CallHandler("OnSectionEnd", nullptr); }
  void StopPlaying();
  void ArmFrameTimer();
  float FrameRate(float framesPerSecond) const;
};
