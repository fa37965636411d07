// The media player of a movie or a sound. The graph route plays the whole
// file by itself on a worker (media_graph.h) and tells the main thread of
// its frames and its end by a posted message carrying `notifyId`. The
// stream route: the owner movie pulls one video frame per tick on the main
// thread, and an audio worker reads the sound and writes it to the wave
// output. Every operation runs
// on the main thread; the worker touches only the audio reader, the audio
// block, the byte count and the wave output, and every operation that
// needs those stops the worker (cooperatively) and joins it first.
#pragma once

#include <atomic>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/media/movie/media_graph.h"
#include "engine/media/movie/wave_out_player.h"
#include "engine/os/media_decoder.h"
#include "engine/os/video_window.h"

// Results of the player's operations: 0 done, negative a failure.
using MediaResult = int32_t;
constexpr MediaResult kMediaNoStream = -1;
// Sound refused after its format could not be read.
constexpr MediaResult kMediaRefused = int32_t(0x80004003u);
// The sound device could not be opened.
constexpr MediaResult kMediaNoOutput = int32_t(0x80004005u);

// The style bit of Stop and Pause that leaves the streams alone (a movie's
// DirectShow bit).
constexpr unsigned kMediaGraphOnly = 1;

// Times in 100-nanosecond units.
constexpr int64_t kMediaUnitsPerMs = 10'000;
// The time of a frame when the file names no frame rate (33 ms), and the
// duration frames are counted with when none is known (15 a second).
constexpr int64_t kDefaultTimePerFrame = 330'000;
constexpr int64_t kCountingFrameDuration = 666'666;
// A seek position with all bits set: the end of the media.
constexpr int64_t kMediaEnd = -1;

// What the player asks of the movie that owns it.
class MoviePlayerOwner {
 public:
  virtual ~MoviePlayerOwner() = default;
  virtual void SetFrameSize(int width, int height) = 0;
  virtual void SetFramesPerSecond(int fps) = 0;
  virtual int FrameCount() const = 0;
  virtual void SetFrameCount(int count) = 0;
  virtual bool IsPlaying() const = 0;
  virtual void SetPlaying() = 0;
  // Opens the video stream without timer and audio thread.
  virtual void OpenForSound() = 0;
  // Reads and shows the frame at the stream's place now.
  virtual void ShowFrameNow() = 0;
  // Key steps from `ms` on: the first one at or after it comes next; with
  // `arm`, its tick is armed.
  virtual void MoveKeySteps(int64_t ms, bool arm) = 0;
};

struct MovieControlStruct {
  MovieControlStruct() = default;
  ~MovieControlStruct();
  MovieControlStruct(const MovieControlStruct&) = delete;
  MovieControlStruct& operator=(const MovieControlStruct&) = delete;

  // ---- Graph route
  // Opens `filePath` into a graph when there is none, ready to run; 0 or
  // the failure.
  MediaResult OpenGraph();
  // Opens the graph when there is none and runs it from `graphPosition`;
  // 0 or the failure.
  MediaResult RunGraph();
  void ReleaseGraph();
  bool HasGraph() const { return graph != nullptr; }

  // ---- Stream route
  MediaResult OpenVideoStream();
  MediaResult OpenVideoForPlay(bool resetRate);
  // Learns the frame rate, size and count of the file without keeping it
  // open.
  void ProbeVideo();
  void ReleaseVideoStream();
  bool HasVideoStream() const { return videoStream != nullptr; }
  // Decodes the next frame into the surface while the stream runs.
  os::MediaRead UpdateVideoSample();

  MediaResult OpenAudioStream();
  MediaResult AudioStreamInitialize();
  bool StartAudioThread();
  bool AudioThreadRunning() const { return audioThread.joinable(); }
  // Asks the worker to stop and joins it.
  void EndAudioThread();
  void ReleaseAudioStream();

  // ---- Both routes
  void Pause(unsigned style);
  void Stop(unsigned style);
  void Seek(int64_t position, bool updateKeySteps);
  int64_t CountFrames();

  double graphPosition = 0;    // seconds
  int64_t streamPosition = 0;  // kMediaEnd: the end
  double graphDuration = 0;    // seconds
  int64_t streamDuration = 0;
  std::string filePath;  // UTF-8, any length
  int frameWidth = 0;
  int frameHeight = 0;
  long notifyId = 0;
  std::unique_ptr<os::MediaDecoder> videoStream;
  os::VideoSurface videoSurface;
  bool videoRunning = false;
  std::unique_ptr<os::MediaDecoder> audioStream;
  std::vector<uint8_t> audioBuffer;
  uint32_t audioBufferSize = 0;
  os::PcmFormat audioFormat;
  std::unique_ptr<WaveOutPlayer> wavePlayer;
  uint32_t audioBytes = 0;
  std::thread audioThread;
  std::atomic<bool> stopAudio{false};
  bool audioFailed = false;
  int64_t frameDuration = 0;
  MoviePlayerOwner* owner = nullptr;
  std::unique_ptr<MediaGraph> graph;
  // The child window the graph's pictures are shown in over the owner
  // movie; it goes with the graph.
  std::unique_ptr<os::VideoWindow> videoWindow;
  // Tells the main thread (from the graph's worker) that the graph has an
  // event: the message is WM_USER+110 for a movie's player, +113 for a
  // sound's. Unset, it is posted to the main loop; tests set their own.
  std::function<void(uint32_t message, long id)> notify;

 private:
  // The worker: reads blocks of sound and writes them out until the end,
  // a failure or the stop flag.
  void AudioStreamThread();
  // Reads the reported time per frame and the frame size into the player
  // and the owner; false when the stream gives no frame size.
  void TakeVideoFormat(bool resetRate, bool onlyWhenUnknown);
};
