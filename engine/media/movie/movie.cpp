/*
 * Plays a movie or sound file as a drawable object, by one of two routes. In DirectShow mode a
 * media graph runs by itself and its notifications reach WhenEvent, which takes the waiting frames
 * and the end of the media; otherwise a chain of one-shot timer ticks reads one frame per tick
 * through TimerStep and NextFrame. Load must find the file and its size before either route can
 * play. Both share playState, the player, and keyStepIndex, which names the next key step to
 * report to the script. A new frame drops the cached image, and the next draw builds it again.
 */
#include "engine/media/movie/movie.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "engine/animation/keyframe/kp_animation.h"
#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/app/handler_input.h"
#include "engine/core/core_context.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/media/movie/surface_pixels.h"
#include "engine/os/display.h"
#include "engine/pixels/image_environment.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_object.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/script_context.h"
#include "engine/script/system/file_search.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_blocks.h"

namespace {

constexpr uint32_t kImmediateStartMs = 50;
// How often a movie whose content is still being preloaded asks again to
// start.
constexpr uint32_t kPreloadRetryDelay = 500;
constexpr uint32_t kEveryTimerCode = uint32_t(-1);
constexpr float kFallbackFrameRate = 20.0f;
// The pixel size of a movie whose file was not found, and of a sound-only
// file.
constexpr int kUnknownWidth = 360;
constexpr int kUnknownHeight = 240;
constexpr int kSoundOnlySide = 4;

// The extensions passed in must be lower case, as only the path's own is lowered. A dot inside a
// folder name does not count: "a.b/c" has no extension.
bool HasExtension(const std::string& path, std::initializer_list<const char*> extensions) {
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || path.find_first_of("/\\", dot) != std::string::npos) return false;
  std::string extension = path.substr(dot + 1);
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  return std::any_of(extensions.begin(), extensions.end(), [&](const char* e) { return extension == e; });
}

// The window system's window of a drawable's window.
os::Window* OwnWindowOf(NamedDrawingObject* drawable) {
  WinObject* window = drawable ? drawable->GetOSWindow() : nullptr;
  return window ? window->WindowID() : nullptr;
}

// Converting a double outside the int range is undefined in C++, so the value is clamped first,
// and NaN becomes 0.
int32_t RoundedWithinInt(double value) {
  const double rounded = std::round(value);
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  return std::isnan(rounded) ? 0 : int32_t(std::clamp(rounded, kLow, kHigh));
}

}  // namespace

Movie::Movie(unsigned long classId, const char* name, NamedObject* parent) : ImageObject(classId, name, parent) {
  player.owner = this;
  // The app context ties this number to the movie; BeforeChildClearance undoes it with
  // RemoveDirectShowObj.
  if (g_appContext) player.notifyId = g_appContext->GetDirectShowValue(this);
}

// ---- Object -----------------------------------------------------------------------------------

void Movie::SetCompileInfo(SYCompiler* compiler) {
  ImageObject::SetCompileInfo(compiler);
  // A compiled movie is loaded here, possibly on a preload worker. Load sets sourceKind, so
  // Initialize does not load the file a second time.
  if (source) Load(source, compiler ? compiler->PreloadWorker() : nullptr);
}

void Movie::Initialize() {
  if (sourceKind == kMovieNothing && source) Load(source);
  ImageObject::Initialize();
  // A negative start_time means no automatic start, and zero starts after a short 50 ms delay.
  if ((style & kMovieAutoStart) && start_time >= 0 && g_platformContext)
    g_platformContext->AddTimerEvent(0, this, kMovieTimerStart, nullptr,
                                     start_time == 0 ? kImmediateStartMs : uint32_t(start_time));
}

void Movie::BeforeChildClearance() {
  // The movie is taken off the notification list before its graph goes, and the audio thread ends
  // before the audio stream is released. The exchanges below leave null behind, so clearing again
  // would not free the same memory twice.
  if (g_appContext) g_appContext->RemoveDirectShowObj(this);
  player.ReleaseGraph();
  player.EndAudioThread();
  DeleteTimers();
  frameImage.reset();
  V3dClearTexture(texture);
  player.ReleaseAudioStream();
  player.ReleaseVideoStream();
  MemFree(std::exchange(source, nullptr));
  MemFree(std::exchange(key_steps, nullptr));
  ImageObject::BeforeChildClearance();
}

void Movie::WhenAttributeChanged(void* field) {
  if (field == &source) {
    // Playback stops and both streams are released before the new file is loaded, so nothing goes
    // on reading the old one.
    Stop();
    player.ReleaseVideoStream();
    player.ReleaseAudioStream();
    if (source) {
      // Before initialization, setting the source only stores it; Initialize does the loading.
      if (flags & kObjInitialized) Load(source);
    } else {
      playState = kMovieStopped;
      DropFrame();
      V3dClearTexture(texture);
      player.filePath.clear();
    }
    return;
  }
  if (field == &interval) {
    // The interval is in milliseconds and the frame duration in 100-ns units, so 40 becomes
    // 400000. Zero or less leaves the duration as it is.
    if (interval > 0) player.frameDuration = int64_t(interval) * kMediaUnitsPerMs;
    return;
  }
  ImageObject::WhenAttributeChanged(field);
  FollowVideoWindow();
}

bool Movie::PositionConfigure(float px, float py, unsigned char overwrite) {
  const bool moved = ImageObject::PositionConfigure(px, py, overwrite);
  if (moved) FollowVideoWindow();
  return moved;
}

void Movie::WhenTimerEvent(unsigned int code, void* data) {
  if (code == kMovieTimerStart) {
    // While the movie is still detached the start is put off, and this same timer asks again 500
    // ms later.
    if (flags & kObjLoadedDetached) {
      if (g_platformContext) g_platformContext->AddTimerEvent(0, this, kMovieTimerStart, nullptr, kPreloadRetryDelay);
      return;
    }
    Start(true, true, true);
    return;
  }
  if (code == kMovieTimerTick) {
    TimerStep(true);
    return;
  }
  ImageObject::WhenTimerEvent(code, data);
}

int Movie::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  // A drawable's events: the image object's picture links and hotspots
  // are not a movie's.
  if (code != kMsgMediaNotify) return NamedDrawingObject::WhenEvent(window, code, event);
  long taken = 0;
  // One notification can stand for several events, so the queue is emptied. The graph is tested on
  // each pass because handling an event may release it.
  while (player.HasGraph() && player.graph->TakeEvent(taken)) {
    if (taken == kGraphNewFrame) {
      if (player.graph->TakeFrame(player.videoSurface)) ShowGraphFrame();
    } else if (taken == kGraphComplete) {
      GraphComplete();
      // GraphComplete may have released the graph or started it over, so this round ends here; a
      // restarted graph announces its own events.
      break;
    }
  }
  return 0;
}

void Movie::GraphComplete() {
  if (!DirectShowMode()) {
    DeleteTimers();
    return;
  }
  if (style & kMovieLoop) {
    // The worker has finished but is not yet joined, so the graph still counts as running.
    // SetPosition therefore joins it and starts a new run from the beginning, with no separate Run
    // call.
    player.graph->SetPosition(0);
    playState = kMoviePlaying;
    keyStepIndex = 0;
    if (KeyStepCount() > 0) ArmTick(KeyStepTime(0));
    CallHandler("OnMovieComplete", nullptr);
    return;
  }
  // This must be noted before ReleaseGraph, after which the window can no longer be tested.
  const bool hadWindow = player.videoWindow != nullptr;
  player.ReleaseGraph();
  playState = kMovieStopped;
  // The last frame stays, drawn by the movie now that its window is gone.
  if (hadWindow) ShowNewFrame(false);
  CallHandler("OnMovieStop", nullptr);
}

void Movie::ShowGraphFrame() {
  if (player.videoWindow) {
    FollowVideoWindow();
    if (player.videoWindow->ShowFrame(player.videoSurface)) {
      // The window now shows a newer picture than the cached image, so the image is dropped.
      DropFrame();
      return;
    }
  }
  ShowNewFrame(false);
}

void Movie::OpenVideoWindow() {
  if (player.videoWindow || !player.HasGraph() || !player.graph->HasPicture() || !g_platformContext ||
      !g_platformContext->display)
    return;
  os::Window* host = OwnWindowOf(this);
  // A movie without a window of its own borrows the one of the app model. If there is none either,
  // frames are drawn by the movie itself.
  if (!host && g_appContext) host = OwnWindowOf(DrawableOf(g_appContext->appModel));
  if (!host) return;
  player.videoWindow = os::VideoWindow::Create(*g_platformContext->display, *host, VideoWindowRect());
  FollowVideoWindow();
}

os::IRect Movie::VideoWindowRect() {
  const XY at = ActualDrawPosition();
  const WH size = Size();
  const DrawGC& gc = CurrentDrawGC();
  const int x = int(gc.PixelX(at.x));
  const int y = int(gc.PixelY(at.y));
  // Width and height are at least one pixel, so a movie of size zero still gives a valid
  // rectangle.
  return os::IRect{x, y, x + std::max(int(gc.PixelX(size.w)), 1), y + std::max(int(gc.PixelY(size.h)), 1)};
}

// The video window is separate from the drawing, so it must be moved, shown or hidden whenever the
// movie is. Without a window this does nothing, and callers need not check.
void Movie::FollowVideoWindow() {
  if (!player.videoWindow) return;
  if (IsHidden()) {
    player.videoWindow->Hide();
    return;
  }
  player.videoWindow->Place(VideoWindowRect());
  player.videoWindow->Show();
}

// ---- Loading ----------------------------------------------------------------------------------

std::string Movie::FindMovieFile(const char* path, ThreadPreload* worker) {
  std::string found;
  FILE* file = nullptr;
  // The app model's own search is preferred; the script context's places are used when there is no
  // such model.
  if (auto* model = g_appContext ? dynamic_cast<AppModel*>(g_appContext->appModel) : nullptr) {
    file = model->SearchFile(path, found, this, "movie", nullptr, sourceFolder, nullptr, worker);
  } else if (g_scriptContext) {
    FileSearchPlaces places;
    g_scriptContext->GetSearchPlaces(this, places);
    FileSearchRequest request;
    request.name = path;
    request.subFolder = "movie";
    request.baseFolder = sourceFolder;
    file = ::SearchFile(request, places, found);
  }
  // Only the path is wanted, so the opened file is closed at once. Afterwards the pointer serves
  // just as the sign that a file was found.
  if (file) std::fclose(file);
  return file ? found : std::string();
}

void Movie::Load(const char* path, ThreadPreload* worker) {
  if (!path) return;
  // On a preload worker the movie is being compiled into a tree the main
  // thread cannot see yet; the lock keeps the main thread out of the object
  // model while the file is found and read.
  std::optional<GlobalLock> lock;
  if (worker) lock.emplace();
  sourceKind = kMovieVideo;
  player.audioFailed = false;
  std::string found = FindMovieFile(path, worker);
  player.graphDuration = 0;
  player.streamDuration = 0;
  frameCount = 0;
  frameIndex = 0;
  DropFrame();
  V3dClearTexture(texture);
  // Minus one marks a size not known yet. Whatever is still negative at the end gets a default: 4
  // by 4 for sound, 360 by 240 otherwise.
  pixelWidth = pixelHeight = -1;
  if (!found.empty()) {
    if (HasExtension(found, {"mp3", "mp2"})) {
      // These files are played by the graph, so the style is switched here and the later calls to
      // Start and Play take that route.
      style |= kMovieDirectShow;
      sourceKind = kMovieAudioOnly;
    }
    SetPathSeparator(found.data());
    player.filePath = found;
    if (playState != kMoviePlaying && sourceKind != kMovieAudioOnly) player.ProbeVideo();
  } else {
    player.frameDuration = 0;
  }
  const bool soundOnly = sourceKind == kMovieAudioOnly;
  if (pixelWidth < 0) pixelWidth = soundOnly ? kSoundOnlySide : kUnknownWidth;
  if (pixelHeight < 0) pixelHeight = soundOnly ? kSoundOnlySide : kUnknownHeight;
}

// ---- Playing ----------------------------------------------------------------------------------

MediaResult Movie::Start(bool armTimer, bool withAudio, bool startAudioThread) {
  // Returns 0 for success. The three flags let a caller open the streams without making time pass:
  // GetFrameCount and OpenedForStepping pass no timer and no audio thread.
  if (DirectShowMode()) return RunGraph();
  keyStepIndex = 0;
  const MediaResult opened = player.OpenVideoForPlay(true);
  if (opened != 0) return opened;
  if (withAudio) player.AudioStreamInitialize();
  if (startAudioThread) player.StartAudioThread();
  if (armTimer) ArmTick(player.frameDuration / kMediaUnitsPerMs);
  return 0;
}

MediaResult Movie::RunGraph() {
  const MediaResult result = player.RunGraph();
  if (result == 0) OpenVideoWindow();
  // In graph mode frames arrive as events, so the tick serves the key steps alone and is not armed
  // when there are none.
  if (KeyStepCount() > 0) ArmTick(KeyStepTime(0));
  return result;
}

MediaResult Movie::Play() {
  if (DirectShowMode()) return RunGraph();
  keyStepIndex = 0;
  // A stream that is already open is rewound and used again, which saves opening the file once
  // more.
  if (!player.HasVideoStream()) {
    const MediaResult opened = player.OpenVideoForPlay(false);
    if (opened != 0) return opened;
  } else {
    playState = kMoviePlaying;
    player.videoStream->Seek(0);
    player.streamPosition = 0;
  }
  ArmTick(player.frameDuration / kMediaUnitsPerMs);
  player.StartAudioThread();
  return 0;
}

// Besides the tick, this removes a start that is still waiting, because DeleteTimers covers all of
// the movie's timer codes.
void Movie::Stop() {
  playState = kMovieStopped;
  player.Stop(style);
  DeleteTimers();
}

uint32_t Movie::Pause() {
  // Pausing a movie that is not playing changes nothing; the current system time is returned
  // either way.
  if (playState == kMoviePlaying) {
    playState = kMoviePaused;
    player.Pause(style);
    DeleteTimers();
  }
  return GetSysTime();
}

void Movie::Continue() {
  if (playState != kMoviePaused) return;
  if (player.HasGraph()) {
    // The graph goes on from the stored graphPosition. That position, in seconds, also finds the
    // next key step: 2.5 becomes 2500 ms.
    player.graph->SetPosition(player.graphPosition);
    player.graph->Run();
    playState = kMoviePlaying;
    ArmKeyStepTimer(int64_t(player.graphPosition * 1000));
    return;
  }
  if (!player.HasVideoStream()) return;
  player.StartAudioThread();
  // The seek goes to streamPosition, which TimerStep and the stepping commands keep up to date.
  player.videoStream->Seek(player.streamPosition);
  player.videoRunning = true;
  playState = kMoviePlaying;
  ArmTick(player.frameDuration / kMediaUnitsPerMs);
}

// The result says whether there was a stream to read, not whether a new frame was shown.
bool Movie::NextFrame(bool defer) {
  if (DirectShowMode() || !player.HasVideoStream()) return false;
  switch (player.UpdateVideoSample()) {
    case os::MediaRead::kData:
      ShowNewFrame(defer);
      break;
    case os::MediaRead::kEnd:
      if (playState == kMoviePlaying) {
        // Stop also ends the pending timers; a looping movie then plays again from the beginning.
        // Without the loop style playState stays stopped, which is how TimerStep knows to call
        // OnMovieStop.
        Stop();
        if (style & kMovieLoop) Play();
      }
      break;
    case os::MediaRead::kFailed:
    case os::MediaRead::kDamaged:
      // The last good frame stays.
      break;
  }
  return true;
}

void Movie::ShowNewFrame(bool defer) {
  // The cached image goes even when updates are turned off, so a later draw shows the newest
  // frame.
  DropFrame();
  if (style & kMovieNoUpdate) return;
  ClipRegion region;
  if (os::Region own; GetThisClipRegion(false, own)) region = std::move(own);
  RefreshAnimatedObject(this, region, nullptr, defer, true);
}

void Movie::GraphKeyStep(bool rearm) {
  if (!key_steps || !player.HasGraph() || keyStepIndex >= KeyStepCount()) return;
  player.graphPosition = player.graph->Position();
  // The index moves on before the script handler runs, so a handler that restarts or seeks the
  // movie does not have its new index changed afterwards.
  KeyStep(KeyStepTime(keyStepIndex++));
  // The next tick is set by the distance to the next step: a step at 3000 ms with the graph at 2.1
  // s waits 900 ms. If the step is already overdue the wait is negative, and ArmTick makes it 0.
  if (rearm && keyStepIndex < KeyStepCount())
    ArmTick(int64_t(double(KeyStepTime(keyStepIndex)) - player.graphPosition * 1000));
}

void Movie::TimerStep(bool rearm) {
  if (DirectShowMode()) {
    GraphKeyStep(rearm);
    return;
  }
  NextFrame(rearm);
  // NextFrame may have reached the end and stopped the movie. The script is told and no further
  // tick is armed.
  if (playState == kMovieStopped) {
    CallHandler("OnMovieStop", nullptr);
    return;
  }
  if (playState == kMoviePlaying && rearm) ArmTick(player.frameDuration / kMediaUnitsPerMs);
  if (!key_steps || !player.HasVideoStream()) return;
  player.streamPosition = player.videoStream->Time();
  // At most one key step is reported per tick, so steps that lie closer together than the frames
  // are spread over the following ticks.
  if (keyStepIndex < KeyStepCount() && KeyStepTime(keyStepIndex) <= player.streamPosition / kMediaUnitsPerMs) {
    const int32_t time = KeyStepTime(keyStepIndex++);
    KeyStep(time);
  }
}

void Movie::KeyStep(int32_t time) {
  Dictionary* args = NewHandlerInput(this);
  AddIntInput(args, "time", time);
  ::CallHandler(this, "OnKeyStep", args);
}

int Movie::KeyStepCount() const {
  if (!key_steps) return 0;
  return int(ViewStream(RegisteredType("TimeStream"), key_steps).count);
}

// The index must be below KeyStepCount, since it goes straight into the stored data.
int32_t Movie::KeyStepTime(int index) const {
  const StreamView view = ViewStream(RegisteredType("TimeStream"), key_steps);
  return int32_t(LoadU32(view.data + size_t(index) * ElementSize(view.element)));
}

void Movie::ArmKeyStepTimer(int64_t ms) {
  SeekKeyIndex(ms);
  // The wait is counted from the given time: at 3200 ms a step at 5000 ms is 1800 ms away. A step
  // at time 0 arms no timer.
  if (keyStepIndex < KeyStepCount() && KeyStepTime(keyStepIndex) > 0) ArmTick(KeyStepTime(keyStepIndex) - ms);
}

// Finds the first step not earlier than the given time; the steps must be in ascending order. With
// steps at 1000, 2000 and 3000, a time of 2000 gives index 1, so a step exactly at that time is
// still to come.
void Movie::SeekKeyIndex(int64_t ms) {
  keyStepIndex = 0;
  const int count = KeyStepCount();
  while (keyStepIndex < count && KeyStepTime(keyStepIndex) < ms) ++keyStepIndex;
}

void Movie::MoveKeySteps(int64_t ms, bool arm) {
  if (arm)
    ArmKeyStepTimer(ms);
  else
    SeekKeyIndex(ms);
}

int Movie::GetFrameCount() {
  if (sourceKind == kMovieAudioOnly) return 0;
  // Zero stands for not counted yet. The streams are opened without timer or audio thread, so
  // asking for the count does not set the movie going.
  if (frameCount == 0) {
    if (!player.HasVideoStream()) Start(false, true, false);
    player.CountFrames();
  }
  return frameCount;
}

int64_t Movie::GetFrameDuration() {
  // A duration of zero is taken as not known yet, and opening the video is the way to learn it.
  if (player.frameDuration == 0) player.OpenVideoForPlay(true);
  return int64_t(uint32_t(player.frameDuration));
}

int32_t Movie::GetDurationTime() {
  // Media longer than the Time type holds (about 214 s) answer its
  // largest value.
  const int64_t duration = player.frameDuration * int64_t(frameCount);
  return int32_t(std::clamp<int64_t>(duration, 0, std::numeric_limits<int32_t>::max()));
}

// One tick chain per movie: a new tick replaces the one pending (a loop's
// restart inside a tick, Play while playing).
void Movie::ArmTick(int64_t ms) {
  if (!g_platformContext) return;
  g_platformContext->DeleteTimerEvent(this, kMovieTimerTick);
  g_platformContext->AddTimerEvent(0, this, kMovieTimerTick, nullptr,
                                   uint32_t(std::clamp<int64_t>(ms, 0, std::numeric_limits<int32_t>::max())));
}

void Movie::DeleteTimers() {
  if (g_platformContext) g_platformContext->DeleteTimerEvent(this, kEveryTimerCode);
}

// ---- Drawing ----------------------------------------------------------------------------------

void Movie::SetFrameSize(int width, int height) {
  pixelWidth = width;
  pixelHeight = height;
}

void Movie::DropFrame() {
  frameImage.reset();
  // The texture keeps its name until the next upload replaces it.
  state &= ~kDrawStateTextureValid;
}

void Movie::DrawSelf(XY& pos, WH& size) {
  // The graph's window shows the picture over the movie.
  if (player.videoWindow) {
    // Drawing is a further chance to bring the window to the movie's current place, for moves that
    // did not come through PositionConfigure.
    FollowVideoWindow();
    return;
  }
  ImageObject::DrawSelf(pos, size);
}

void Movie::Show(unsigned char update) {
  ImageObject::Show(update);
  FollowVideoWindow();
}

void Movie::Hide(unsigned char update) {
  ImageObject::Hide(update);
  FollowVideoWindow();
}

WH Movie::RawSize() {
  const float length = ImageHooks().pixelLength ? ImageHooks().pixelLength() : 1.0f;
  // A size still marked -1 counts as 0. The hook's pixel length turns pixels into the drawing's
  // units, and without it one pixel is one unit.
  return WH{float(std::max(pixelWidth, 0)) * length, float(std::max(pixelHeight, 0)) * length};
}

void Movie::BuildFrameImage() {
  // The image is kept until DropFrame, so redrawing the same frame does not copy the pixels again.
  // If the copy fails nothing is cached, and the next request tries again.
  if (frameImage || pixelWidth <= 0 || pixelHeight <= 0) return;
  pixelsHaveAlpha = transparency > 0 || (style & kMovieUseAlpha);
  PixelBlock pixels = CopySurfaceToPixels(&player.videoSurface, pixelWidth, pixelHeight, pixelsHaveAlpha, false, 1.0f);
  if (!pixels) return;
  frameImage.reset(CreateImage(std::move(pixels), pixelWidth, pixelHeight, pixelsHaveAlpha, RGBA{0, 0, 0, 0}, false));
}

ImageStruct* Movie::GetPixmapImageStruct() {
  BuildFrameImage();
  return frameImage.get();
}

bool Movie::IsTransparent() {
  // Without a frame image nothing covers what lies behind, so the movie counts as transparent.
  // Turned or sheared, it no longer fills its rectangle.
  return transparency > 0 || !frameImage || angle != 0 || shear.x != 0 || shear.y != 0 ||
         (DirectShowMode() && playState == kMovieStopped);
}

bool Movie::Need3DDrawDevice() {
  if (sourceKind == kMovieAudioOnly || DirectShowMode()) return false;
  return transparency > 0 || redIntensity < 1 || greenIntensity < 1 || blueIntensity < 1 || angle != 0 ||
         shear.x != 0 || shear.y != 0 || distort;
}

// ---- Animation --------------------------------------------------------------------------------

NamedObject* Movie::IsAnimateObj(List<NamedObject*>& out) {
  ImageObject::IsAnimateObj(out);
  out.Append(this);
  return this;
}

// The first positive rate wins: the caller's, then the one from the interval, then the movie's
// own, then 20. An interval of 40 ms gives 25 frames per second.
float Movie::StartFrameRate(float framesPerSecond) const {
  if (framesPerSecond > 0) return framesPerSecond;
  if (interval > 0) return 1000.0f / float(interval);
  if (this->framesPerSecond > 0) return float(this->framesPerSecond);
  return kFallbackFrameRate;
}

// Frames are numbered from 1 here: a start at 2000 ms with 25 frames per second is frame 51. A
// start time of zero or less is frame 1.
float Movie::AnimateStartFrame(float framesPerSecond) {
  if (start_time <= 0) return 1.0f;
  return float(RoundedWithinInt(double(start_time) * StartFrameRate(framesPerSecond) * 0.001) + 1);
}

// The reverse of AnimateStartFrame: frame 51 at 25 frames per second gives 2000 ms. Frames below 1
// give 0, which also replaces a negative start time.
void Movie::SetAnimateStartFrame(int frame, float framesPerSecond) {
  start_time = frame < 1 ? 0 : RoundedWithinInt(double(frame - 1) / StartFrameRate(framesPerSecond) * 1000.0);
}

// Stepping works on a paused movie, so Continue can pick it up from the frame last shown.
bool Movie::OpenedForStepping() {
  if (!player.HasVideoStream() && Start(false, true, false) != 0) return false;
  playState = kMoviePaused;
  return true;
}

// The codes act as the buttons of a player: 0 goes to the first frame, 1 to the last, 2 plays, 3
// pauses, 4 and 5 step forward, 6 steps back. The result is the current frame counted from 1,
// while frameIndex counts from 0; 0 means that there are no frames or the video could not be
// opened.
int Movie::ExecuteAnimation(unsigned short code) {
  // Sound alone has no frames to step through, so the stepping codes do nothing here and the
  // answer is 0.
  if (sourceKind == kMovieAudioOnly) {
    if (code == 0 || code == 1) player.Seek(0, false);
    if (code == 1 && playState == kMoviePlaying) Pause();
    if (code == 2) {
      if (playState == kMoviePaused)
        Continue();
      else if (playState == kMovieStopped)
        Start(true, true, true);
    }
    if (code == 3 && playState == kMoviePlaying) Pause();
    return 0;
  }
  const int count = frameCount;
  if (count <= 0) return 0;
  const int64_t d = player.frameDuration;
  switch (code) {
    case 0:
      if (!OpenedForStepping()) return 0;
      // Seeks aim at the middle of a frame, so a small rounding error cannot land on its
      // neighbour. With frames of 400000 units, frame index 3 is sought at 1400000.
      player.Seek(d / 2, false);
      frameIndex = 0;
      // The position is set to the end of the frame shown, so Continue begins with the one after
      // it.
      player.streamPosition = d;
      return 1;
    case 1:
      if (!OpenedForStepping()) return 0;
      player.Seek(int64_t(count - 1) * d + d / 2, false);
      player.streamPosition = kMediaEnd;
      frameIndex = count - 1;
      return count;
    case 2:
      if (playState == kMoviePaused) {
        Continue();
      } else if (playState == kMovieStopped) {
        Start(true, true, true);
      } else {
        if (player.HasVideoStream()) {
          // Play pressed during play starts over from the first frame. TimerStep then shows a
          // frame at once instead of waiting for the pending tick.
          player.videoStream->Seek(0);
          player.streamPosition = 0;
          player.StartAudioThread();
        } else {
          Start(false, true, true);
        }
        TimerStep(true);
        playState = kMoviePlaying;
      }
      return frameIndex + 1;
    case 3:
      if (playState == kMoviePlaying) {
        Pause();
        // The frame follows from the position: 1250000 divided by 400000 gives index 3. The test
        // keeps an unknown duration from dividing by zero.
        if (d > 0) frameIndex = int(player.streamPosition / d);
      }
      return frameIndex + 1;
    case 4:
    case 5:
      if (frameIndex < count - 1) {
        if (!OpenedForStepping()) return 0;
        player.Seek(int64_t(frameIndex + 1) * d + d / 2, false);
        // frameIndex has not moved yet, so plus 2 is the end of the frame being stepped to. At the
        // last frame the whole step is skipped.
        player.streamPosition = int64_t(frameIndex + 2) * d;
        ++frameIndex;
      }
      return frameIndex + 1;
    case 6:
      // Stepping back stops at the first frame, which is then sought again.
      frameIndex = std::max(frameIndex - 1, 0);
      if (!OpenedForStepping()) return 0;
      player.Seek(int64_t(frameIndex) * d + d / 2, false);
      player.streamPosition = int64_t(frameIndex + 1) * d;
      return frameIndex + 1;
    default:
      return frameIndex + 1;
  }
}

// Code 7 jumps to a frame counted from 0: with frames of 400000 units, frame 9 is sought at
// 3800000 and the answer is 10. Other codes just report the current frame.
int Movie::ExecuteAnimation(unsigned short code, int frame) {
  if (frameCount < 1) return 0;
  if (code == 7) {
    if (!OpenedForStepping()) return 0;
    const int64_t d = player.frameDuration;
    player.Seek(int64_t(frame) * d + d / 2, false);
    player.streamPosition = int64_t(frame + 1) * d;
    frameIndex = frame;
  }
  return frameIndex + 1;
}
