// The movie (script class "Movie"): a drawable that shows a video file and
// plays its sound track. In stream mode its frame timer pulls one frame per
// tick on the main thread; in DirectShow mode (always for MP3 and MP2
// files) the player's graph plays the file on a worker paced by the sound,
// and its frames and its end arrive as notifications. The frame is kept as
// an engine picture and drawn like an image object's (scaled, sheared,
// turned, distorted, tinted, transparent) and uploaded as a texture when a
// 3D object asks for one. While a graph plays, its frames show in a child
// window of the movie's window placed over the movie, which then draws
// nothing itself. Key steps raise "OnKeyStep" as the stream passes them;
// the animation commands drive the movie frame by frame.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/media/movie/movie_control.h"
#include "engine/platform/draw/v3d_textures.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/image/objects/image_object.h"

// Bits of "MovieStyle".
enum MovieStyleBit : uint32_t {
  kMovieDirectShow = 1u << 0,
  kMovieUseAlpha = 1u << 1,
  kMovieNoUpdate = 1u << 2,
  kMovieAutoStart = 1u << 3,
  kMovieLoop = 1u << 4,
  kMovieAsynchronous = 1u << 5,
};

enum MoviePlayState : int16_t { kMoviePlaying = 0, kMovieStopped = 1, kMoviePaused = 2 };
enum MovieSourceKind : uint8_t { kMovieNothing = 0, kMovieVideo = 1, kMovieAudioOnly = 2 };
// Timer codes: frame and key-step ticks, and the delayed start.
enum : unsigned { kMovieTimerTick = 8, kMovieTimerStart = 11 };
constexpr unsigned long kKindMovie = 36;

// A frame's pixels on their way to a texture: power-of-two frames straight
// from the decoded surface, others converted and scaled to power-of-two
// sides first.
struct MovieTexturePixels {
  int width = 0;
  int height = 0;
  int format = 0;  // V3dTextureFormat
  std::span<const uint8_t> pixels;
  std::vector<uint8_t> converted;
  bool straight = false;
};

class Movie : public ImageObject, public MoviePlayerOwner {
 public:
  Movie(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object
  unsigned long ObjTag() override { return 0x1001001; }
  unsigned long ObjTag2() override { return kKindMovie; }
  void Initialize() override;
  void SetCompileInfo(SYCompiler* compiler) override;
  void WhenAttributeChanged(void* field) override;
  void BeforeChildClearance() override;
  void WhenTimerEvent(unsigned int code, void* data) override;
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;

  // ---- Playing
  // The file becomes the movie's: found in the kind folder "movie", its
  // rate, size and frame count read. A movie compiled on a preload worker
  // is loaded there, its file searched (and fetched) with that worker.
  void Load(const char* path, ThreadPreload* worker = nullptr);
  MediaResult Start(bool armTimer, bool withAudio, bool startAudioThread);
  MediaResult Play();
  // DirectShow mode: the player's graph runs, the first key step armed.
  MediaResult RunGraph();
  void Stop();
  // The tick count (milliseconds).
  uint32_t Pause();
  void Continue();
  // Reads the next frame; with `defer` the redraw waits for the next pass.
  bool NextFrame(bool defer);
  void TimerStep(bool rearm);
  void ArmKeyStepTimer(int64_t ms);
  void SeekKeyIndex(int64_t ms);
  int GetFrameCount();
  int64_t GetFrameDuration();
  // Frame duration times frame count (100-ns units) within the Time type.
  int32_t GetDurationTime();

  using NamedDrawingObject::DrawSelf;
  // ---- Drawing
  void DrawSelf(XY& pos, WH& size) override;
  bool PositionConfigure(float px, float py, unsigned char overwrite) override;
  void Show(unsigned char update) override;
  void Hide(unsigned char update) override;
  WH RawSize() override;
  WH MySize() override { return RawSize(); }
  ImageStruct* GetPixmapImageStruct() override;
  bool IsTransparent() override;
  bool Need3DDrawDevice() override;
  unsigned long GetRenderCap() override { return 127; }
  // The current frame as a picture, made from the decoded frame on first
  // need.
  void BuildFrameImage();
  // The frame as a texture of the current rendering context: bound again
  // while it is valid, else loaded from the frame (movie_texture.cpp).
  V3DTexture* CreateTextureHandle(int mode, bool mipmap) override;
  // What the upload takes; false without a frame of a depth it knows.
  bool TexturePixels(MovieTexturePixels& out);

  // ---- Animation
  NamedObject* IsAnimateObj(List<NamedObject*>& out) override;
  int ExecuteAnimation(unsigned short code) override;
  int ExecuteAnimation(unsigned short code, int frame) override;
  void SetAnimateStartFrame(int frame, float framesPerSecond) override;
  float AnimateStartFrame(float framesPerSecond) override;

  // ---- What the player asks
  void SetFrameSize(int width, int height) override;
  void SetFramesPerSecond(int fps) override { framesPerSecond = fps; }
  int FrameCount() const override { return frameCount; }
  void SetFrameCount(int count) override { frameCount = count; }
  bool IsPlaying() const override { return playState == kMoviePlaying; }
  void SetPlaying() override { playState = kMoviePlaying; }
  void OpenForSound() override { Start(false, false, false); }
  void ShowFrameNow() override { NextFrame(false); }
  void MoveKeySteps(int64_t ms, bool arm) override;

  // Script fields (width, height, shear, center, angle, distort,
  // transparency and the intensities are the image object's).
  char* source = nullptr;  // owned
  uint32_t style = 0;
  void* key_steps = nullptr;  // owned "TimeStream" block
  int32_t interval = 0;
  int32_t start_time = 0;

  int pixelWidth = -1;
  int pixelHeight = -1;
  int frameCount = 0;
  int frameIndex = 0;
  int16_t playState = kMovieStopped;
  uint8_t sourceKind = kMovieNothing;
  int framesPerSecond = 30;
  int keyStepIndex = 0;
  bool pixelsHaveAlpha = false;
  ImagePtr frameImage;
  V3DTexture texture;
  MovieControlStruct player;

 private:
  // The resolved path of a source, empty when it is nowhere.
  std::string FindMovieFile(const char* path, ThreadPreload* worker);
  void ArmTick(int64_t ms);
  void DeleteTimers();
  // A new frame is in the surface: the picture is made again and redrawn.
  void ShowNewFrame(bool defer);
  // The graph reached the end: it plays again with Loop, else it goes.
  void GraphComplete();
  // A frame of the graph: shown in the video window, else drawn.
  void ShowGraphFrame();
  // The graph's video window over the movie, in the movie's window (else
  // the application's); none without a picture or a window.
  void OpenVideoWindow();
  // The video window takes the movie's place and size, and hides while the
  // movie is hidden.
  void FollowVideoWindow();
  os::IRect VideoWindowRect();
  void GraphKeyStep(bool rearm);
  // The frame image goes; the next draw builds it again.
  void DropFrame();
  // The key steps' times (milliseconds).
  int KeyStepCount() const;
  int32_t KeyStepTime(int index) const;
  void KeyStep(int32_t time);
  // The stream opened for a frame-by-frame command (left paused when it
  // had to be opened); false when it cannot be.
  bool OpenedForStepping();
  float StartFrameRate(float framesPerSecond) const;
  bool DirectShowMode() const { return style & kMovieDirectShow; }
};
