/*
 * Runs a media file on a worker thread that feeds sound to the device and hands decoded frames to
 * the main thread. Run starts the worker at start_, and Pause joins it and stores the clock back
 * in start_, so the two fields carry the position from run to run. Frames and events cross between
 * the threads under mutex_, while the clock and the stop request are atomics. The decoders are
 * touched by the main thread only while no worker runs.
 */
#include "engine/media/movie/media_graph.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace {

constexpr int kSoundBuffers = 4;
// A buffer holds a quarter of a second.
constexpr int kBuffersPerSecond = 4;
constexpr auto kWorkerStep = std::chrono::milliseconds(5);

// Microseconds times ten give 100-ns units: 5 ms is 5000 microseconds, or 50000 units.
int64_t ElapsedUnits(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - since).count() * 10;
}

}  // namespace

std::unique_ptr<MediaGraph> MediaGraph::Open(const std::string& path, int* error) {
  std::unique_ptr<MediaGraph> graph(new MediaGraph);
  int soundError = 0;
  int pictureError = 0;
  // The file is opened twice, so sound and picture each have a decoder that reads and seeks
  // independently.
  graph->sound_ = os::MediaDecoder::Open(path, os::MediaKind::kAudio, &soundError);
  graph->picture_ = os::MediaDecoder::Open(path, os::MediaKind::kVideo, &pictureError);
  if (!graph->sound_ && !graph->picture_) {
    // The sound's error is reported unless it merely says that there is no such stream; then the
    // picture's error tells more.
    if (error) *error = soundError != os::kMediaNoSuchStream ? soundError : pictureError;
    return nullptr;
  }
  graph->duration_ = std::max(graph->sound_ ? graph->sound_->Duration() : 0,
                              graph->picture_ ? graph->picture_->Duration() : 0);
  if (graph->sound_) {
    const os::PcmFormat& pcm = graph->sound_->Format();
    graph->format_ = os::AudioFormat{pcm.channels, 16, pcm.samplesPerSecond};
    graph->context_ = os::AudioContext::Create();
    if (graph->context_ && graph->format_.Playable())
      graph->stream_ = os::AudioStream::Create(*graph->context_, kSoundBuffers);
    // From here on sound_ and stream_ are both set or both null, which lets Work test the stream
    // alone before it uses the sound decoder.
    if (!graph->stream_) graph->sound_.reset();
  }
  return graph;
}

MediaGraph::~MediaGraph() { Pause(); }

void MediaGraph::Run() {
  if (Running()) return;
  // Freshly opened decoders already stand at the beginning, so the first run seeks only if
  // SetPosition was called before it.
  if (moved_) {
    if (sound_) sound_->Seek(start_);
    if (picture_) picture_->Seek(start_);
  }
  moved_ = true;
  clock_ = start_;
  stop_ = false;
  worker_ = std::thread([this] { Work(); });
}

// A worker that reached the end by itself stays joinable, so Running remains true until this join.
// The join must come before clock_ is read, or the worker could still move it. Never call this
// from the announce callback: the worker would be joining itself.
void MediaGraph::Pause() {
  if (!Running()) return;
  stop_ = true;
  worker_.join();
  if (stream_) stream_->Stop();
  start_ = clock_;
}

double MediaGraph::Position() const {
  return double(Running() ? clock_.load() : start_) / double(os::kMediaTimeUnitsPerSecond);
}

void MediaGraph::SetPosition(double seconds) {
  const bool wasRunning = Running();
  Pause();
  // Seconds become 100-ns units, held within the media: 1.5 s is 15000000, and a negative time
  // becomes 0.
  start_ = std::clamp<int64_t>(int64_t(seconds * double(os::kMediaTimeUnitsPerSecond)), 0, duration_);
  moved_ = true;
  if (wasRunning) Run();
}

bool MediaGraph::TakeEvent(long& code) {
  std::lock_guard lock(mutex_);
  if (events_.empty()) return false;
  code = events_.front();
  events_.pop_front();
  return true;
}

bool MediaGraph::TakeFrame(os::VideoSurface& into) {
  std::lock_guard lock(mutex_);
  if (!frameWaiting_) return false;
  // Swapping avoids copying the pixels and gives the worker the caller's old surface to reuse.
  std::swap(into, frame_);
  frameWaiting_ = false;
  return true;
}

void MediaGraph::Announce(long code) {
  {
    // The lock ends before the callback runs, so a callback that takes events or frames does not
    // deadlock on mutex_.
    std::lock_guard lock(mutex_);
    events_.push_back(code);
  }
  if (announce_) announce_();
}

// Fills the buffers that are free now and does not wait for more. A read without data or a block
// the stream refuses also ends the sound for this run.
bool MediaGraph::FeedSound(std::vector<uint8_t>& block) {
  while (stream_->FreeBuffers() > 0) {
    size_t filled = 0;
    if (sound_->ReadAudio(block, filled) != os::MediaRead::kData || filled == 0) return false;
    if (!stream_->Queue(format_, std::span(block).first(filled))) return false;
    stream_->Play();
  }
  // After a starved moment the source stopped; what is queued plays on.
  stream_->Play();
  return true;
}

void MediaGraph::Work() {
  using Clock = std::chrono::steady_clock;
  std::vector<uint8_t> block;
  // Sound at 176400 bytes per second gives blocks of 44100 bytes.
  if (stream_) block.resize(size_t(sound_->Format().BytesPerSecond() / kBuffersPerSecond));
  bool soundLeft = stream_ != nullptr;
  bool pictureLeft = picture_ != nullptr;
  bool frameReady = false;
  os::VideoSurface next;
  // Where the wall clock takes over from the sound's.
  Clock::time_point wallFrom = Clock::now();
  int64_t wallBase = start_;
  bool soundHeard = stream_ == nullptr;
  while (!stop_) {
    if (soundLeft) soundLeft = FeedSound(block);
    // Having read all the sound is not enough: the wall clock takes over once the last queued
    // block has been played, starting from the clock's latest value so that time does not jump.
    if (!soundHeard && !soundLeft && stream_->Pending() == 0) {
      soundHeard = true;
      wallFrom = Clock::now();
      wallBase = clock_;
    }
    // At 44100 frames per second, 22050 played frames put the clock 5000000 units, half a second,
    // after start_.
    const int64_t now = soundHeard ? wallBase + ElapsedUnits(wallFrom)
                                   : start_ + stream_->PlayedFrames() * os::kMediaTimeUnitsPerSecond / format_.sampleRate;
    clock_ = now;
    if (pictureLeft && !frameReady) {
      // A damaged frame is passed over: the frame before it stays shown
      // until the next one is due.
      const os::MediaRead read = picture_->NextFrame(next);
      frameReady = read == os::MediaRead::kData;
      pictureLeft = frameReady || read == os::MediaRead::kDamaged;
    }
    if (frameReady && picture_->Time() <= now) {
      frameReady = false;
      bool announce = false;
      {
        std::lock_guard lock(mutex_);
        std::swap(frame_, next);
        // One announcement until the main thread takes the frame.
        announce = !frameWaiting_;
        frameWaiting_ = true;
      }
      if (announce) Announce(kGraphNewFrame);
      // Going round again without the sleep lets a late picture catch up, since several due frames
      // can be decoded in a row.
      continue;
    }
    if (soundHeard && !pictureLeft && !frameReady) {
      Announce(kGraphComplete);
      return;
    }
    std::this_thread::sleep_for(kWorkerStep);
  }
}
