// A media file that plays by itself: a worker thread decodes the sound
// into an OpenAL streaming source and the picture into a frame the main
// thread takes. What the listener has heard (the source's clock) paces
// the picture; without sound, or once it has all been heard, the wall
// clock does. Events (a new frame, the end of the media) are queued and
// announced from the worker through a callback. The worker stops when
// asked and is joined.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/os/audio_device.h"
#include "engine/os/media_decoder.h"

// The graph's events: the media played to its end, a frame waits.
enum : long { kGraphComplete = 1, kGraphNewFrame = 2 };

class MediaGraph {
 public:
  // Null when the file has neither sound nor picture, with `error` the
  // (negative) reason; sound without an output plays silently.
  static std::unique_ptr<MediaGraph> Open(const std::string& path, int* error);
  ~MediaGraph();
  MediaGraph(const MediaGraph&) = delete;
  MediaGraph& operator=(const MediaGraph&) = delete;

  // Called on the worker each time an event is queued; set while the
  // worker does not run.
  void SetAnnounce(std::function<void()> announce) { announce_ = std::move(announce); }
  // Plays from the position.
  void Run();
  // The worker ends; the position stays where the listener is.
  void Pause();
  bool Running() const { return worker_.joinable(); }
  // Seconds; while running, what the clock says.
  double Position() const;
  void SetPosition(double seconds);
  double Duration() const { return double(duration_) / double(os::kMediaTimeUnitsPerSecond); }
  bool HasPicture() const { return picture_ != nullptr; }
  bool HasSound() const { return stream_ != nullptr; }
  // The sound's source and its listener, to be given a gain and a place
  // (the setters are safe beside the worker); null without sound.
  os::AudioEmitter* SoundSource() const { return stream_.get(); }
  os::AudioContext* Listener() const { return stream_ ? context_.get() : nullptr; }
  // The layout the sound is queued in.
  const os::AudioFormat& SoundFormat() const { return format_; }
  // The oldest waiting event; false when none waits.
  bool TakeEvent(long& code);
  // The newest frame, when one came since the last take.
  bool TakeFrame(os::VideoSurface& into);

 private:
  MediaGraph() = default;
  void Work();
  // Queues decoded sound into the free buffers; false once the sound has
  // all been read.
  bool FeedSound(std::vector<uint8_t>& block);
  void Announce(long code);

  std::unique_ptr<os::MediaDecoder> sound_;
  std::unique_ptr<os::MediaDecoder> picture_;
  std::unique_ptr<os::AudioContext> context_;
  std::unique_ptr<os::AudioStream> stream_;  // dies before its context
  os::AudioFormat format_;
  int64_t duration_ = 0;  // read at the opening: the decoders are the worker's
  std::function<void()> announce_;
  std::thread worker_;
  std::atomic<bool> stop_{false};
  int64_t start_ = 0;  // where the next run starts, 100-ns units
  bool moved_ = false;  // the decoders must be put at `start_`
  std::atomic<int64_t> clock_{0};
  mutable std::mutex mutex_;  // guards the events and the frame
  std::deque<long> events_;
  os::VideoSurface frame_;
  bool frameWaiting_ = false;
};
