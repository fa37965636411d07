/*
 * Plays a media file either through a graph that runs by itself or through separate video and
 * audio decoders. The presence of a graph selects the route when seeking and counting frames,
 * while pausing and stopping deal with both. On the stream route the video is opened and counted
 * first, because sound needs the open video stream and the end position needs its duration. The
 * audio worker shares the reader, the block and the wave output with the main thread, so it is
 * joined before these are moved or released. Both routes report size, rate, frame count and key
 * step position back to the owner.
 */
#include "engine/media/movie/movie_control.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/app/app_context.h"
#include "engine/os/display.h"
#include "engine/os/event_loop.h"
#include "engine/platform/win_constants.h"

namespace {

// The wave output and the player that fills it must be given the same count.
constexpr int kWaveBuffers = 2;

}  // namespace

// Releasing the audio also joins its worker; destroying a thread that is still joinable would end
// the program.
MovieControlStruct::~MovieControlStruct() {
  ReleaseGraph();
  ReleaseAudioStream();
  ReleaseVideoStream();
}

// ---- Graph ------------------------------------------------------------------------------------

MediaResult MovieControlStruct::OpenGraph() {
  if (graph) return 0;
  int error = 0;
  graph = MediaGraph::Open(filePath, &error);
  // An error that is not negative still becomes a failure, so a result of 0 means that a graph
  // exists.
  if (!graph) return error < 0 ? error : kMediaNoStream;
  const uint32_t message = owner ? kMsgMediaNotify : kMsgSoundNotify;
  std::function<void(uint32_t, long)> tell = notify;
  if (!tell && g_appContext && g_appContext->display) {
    // The loop is taken here, on the main thread; posting to it is safe
    // from the worker.
    os::EventLoop* loop = &g_appContext->display->Loop();
    tell = [loop](uint32_t number, long id) {
      os::Event event;
      event.kind = os::EventKind::kUser;
      event.message = number;
      event.lparam = id;
      loop->Post(event);
    };
  }
  // The id and the message are copied here, so a later change of `notifyId` or `owner` does not
  // reach a graph that is already open. With no way to tell the main thread, the graph still opens
  // but announces nothing.
  if (tell) graph->SetAnnounce([tell, message, id = notifyId] { tell(message, id); });
  return 0;
}

MediaResult MovieControlStruct::RunGraph() {
  if (const MediaResult opened = OpenGraph(); opened != 0) return opened;
  if (graphPosition != 0) graph->SetPosition(graphPosition);
  graph->Run();
  if (owner) {
    owner->SetPlaying();
    // The key steps go back to the first one without arming its tick; arming is left to the
    // caller.
    owner->MoveKeySteps(0, false);
  }
  return 0;
}

void MovieControlStruct::ReleaseGraph() {
  videoWindow.reset();
  graph.reset();
}

// ---- Video ------------------------------------------------------------------------------------

MediaResult MovieControlStruct::OpenVideoStream() {
  int error = 0;
  videoStream = os::MediaDecoder::Open(filePath, os::MediaKind::kVideo, &error);
  return videoStream ? 0 : error;
}

// A known frame duration is replaced only with `resetRate` set and `onlyWhenUnknown` clear. The
// owner gets the rate of the file in either case, rounded: 330,000 units a frame give 30.3, so 30
// frames a second.
void MovieControlStruct::TakeVideoFormat(bool resetRate, bool onlyWhenUnknown) {
  int64_t timePerFrame = videoStream->FrameDuration();
  if (timePerFrame == 0) timePerFrame = kDefaultTimePerFrame;
  if (frameDuration == 0 || (resetRate && !onlyWhenUnknown)) frameDuration = timePerFrame;
  frameWidth = videoStream->Width();
  frameHeight = videoStream->Height();
  if (owner) {
    owner->SetFramesPerSecond(int(std::lround(double(os::kMediaTimeUnitsPerSecond) / double(timePerFrame))));
    owner->SetFrameSize(frameWidth, frameHeight);
  }
}

MediaResult MovieControlStruct::OpenVideoForPlay(bool resetRate) {
  const MediaResult opened = OpenVideoStream();
  if (!videoStream) return opened < 0 ? opened : kMediaNoStream;
  TakeVideoFormat(resetRate, false);
  // Counting comes after the format, whose frame duration it divides by, and before the seek,
  // which needs the stream duration when the position is the end marker.
  CountFrames();
  if (streamPosition != 0) videoStream->Seek(streamPosition == kMediaEnd ? streamDuration : streamPosition);
  videoRunning = true;
  if (owner) owner->SetPlaying();
  return 0;
}

void MovieControlStruct::ProbeVideo() {
  // A stream that was open for playing is closed too, and is not opened again afterwards.
  ReleaseVideoStream();
  OpenVideoStream();
  if (!videoStream) return;
  TakeVideoFormat(false, true);
  CountFrames();
  ReleaseVideoStream();
}

void MovieControlStruct::ReleaseVideoStream() {
  videoStream.reset();
  videoRunning = false;
}

os::MediaRead MovieControlStruct::UpdateVideoSample() {
  // A stream that is open but not running counts as a failed read, and the surface is left alone.
  if (!videoStream || !videoRunning) return os::MediaRead::kFailed;
  return videoStream->NextFrame(videoSurface);
}

// ---- Sound ------------------------------------------------------------------------------------

MediaResult MovieControlStruct::OpenAudioStream() {
  int error = 0;
  audioStream = os::MediaDecoder::Open(filePath, os::MediaKind::kAudio, &error);
  return audioStream ? 0 : error;
}

MediaResult MovieControlStruct::AudioStreamInitialize() {
  if (audioFailed) return kMediaRefused;
  if (audioStream) ReleaseAudioStream();
  // The owner is asked to open the video, which may still fail, so the stream is checked again
  // below.
  if (!videoStream && owner) owner->OpenForSound();
  if (!videoStream || !owner) return kMediaNoStream;
  const MediaResult opened = OpenAudioStream();
  if (!audioStream) {
    // A sound track whose format cannot be read refuses sound until the
    // file is loaded again; a file without one simply has none.
    if (opened != os::kMediaNoSuchStream) {
      audioFailed = true;
      return opened;
    }
    return kMediaNoStream;
  }
  audioFormat = audioStream->Format();
  // One block holds a second of sound: 44,100 Hz, stereo, 16 bits make 176,400 bytes.
  audioBufferSize = uint32_t(audioFormat.BytesPerSecond());
  std::unique_ptr<WaveOutput> output = OpenWaveOutput(audioFormat, kWaveBuffers);
  if (!output) {
    // StartAudioThread takes an existing reader as a sign that sound is ready, so the reader must
    // not outlive a failed output.
    audioStream.reset();
    return kMediaNoOutput;
  }
  audioBuffer.assign(audioBufferSize, 0);
  wavePlayer = std::make_unique<WaveOutPlayer>(std::move(output), kWaveBuffers, audioBufferSize);
  return 0;
}

bool MovieControlStruct::StartAudioThread() {
  // The old worker must be joined first: assigning to a joinable thread ends the program, and the
  // seek below must not run beside a read.
  EndAudioThread();
  if (!audioStream) AudioStreamInitialize();
  if (!audioStream) return false;
  audioStream->Seek(streamPosition == kMediaEnd ? streamDuration : streamPosition);
  audioThread = std::thread([this] { AudioStreamThread(); });
  return true;
}

// The loop does not test the stop flag itself; it hands the flag to the wave player and leaves
// when a write returns false. A read in progress is finished first, so joining can take that long.
void MovieControlStruct::AudioStreamThread() {
  for (;;) {
    if (!wavePlayer || audioBuffer.empty()) return;
    size_t filled = 0;
    const os::MediaRead read = audioStream->ReadAudio(audioBuffer, filled);
    audioBytes = uint32_t(filled);
    if (read == os::MediaRead::kEnd) {
      wavePlayer->Finish(stopAudio);
      return;
    }
    if (read != os::MediaRead::kData || !wavePlayer->Write(std::span(audioBuffer).first(filled), stopAudio)) return;
  }
}

void MovieControlStruct::EndAudioThread() {
  // A worker that has run to its end stays joinable until it is joined here, so AudioThreadRunning
  // remains true after the sound has run out.
  if (!audioThread.joinable()) return;
  stopAudio = true;
  audioThread.join();
  // The flag is cleared only after the join; left set, it would stop the next worker too.
  stopAudio = false;
}

void MovieControlStruct::ReleaseAudioStream() {
  EndAudioThread();
  audioBytes = 0;
  audioStream.reset();
  audioBuffer.clear();
  audioBufferSize = 0;
  wavePlayer.reset();
}

// ---- Both routes ------------------------------------------------------------------------------

void MovieControlStruct::Pause(unsigned) {
  if (graph) {
    graph->Pause();
    graphPosition = graph->Position();
  }
  if (!videoStream) return;
  EndAudioThread();
  // The place of the video is kept for both streams, so the sound later starts again where the
  // picture stopped.
  streamPosition = videoStream->Time();
}

void MovieControlStruct::Stop(unsigned style) {
  streamPosition = 0;
  graphPosition = 0;
  ReleaseGraph();
  // Both positions are already back at zero here, even when the streams stay open.
  if (style & kMediaGraphOnly) return;
  ReleaseVideoStream();
  ReleaseAudioStream();
}

void MovieControlStruct::Seek(int64_t position, bool updateKeySteps) {
  graphPosition = double(position / os::kMediaTimeUnitsPerSecond);
  streamPosition = position == kMediaEnd ? streamDuration : position;
  if (graph) {
    // A graph whose owner is not playing is moved without being started; one without an owner runs
    // after each seek.
    const bool run = !owner || owner->IsPlaying();
    if (run) graph->Pause();
    graph->SetPosition(graphPosition);
    if (run) graph->Run();
    if (owner) owner->MoveKeySteps(int64_t(graphPosition * 1000), true);
    return;
  }
  // Read before the join, which makes it false. It is also true when the track had run out, so
  // seeking back in a playing movie brings the sound back.
  const bool hadAudio = AudioThreadRunning();
  EndAudioThread();
  if (videoStream) {
    videoStream->Seek(streamPosition);
    // Without this, the owner's read of the new frame would fail while the movie is paused or
    // stopped.
    if (owner && !owner->IsPlaying()) videoRunning = true;
    if (owner) owner->ShowFrameNow();
  }
  if (!owner || (owner->IsPlaying() && hadAudio)) StartAudioThread();
  if (owner) owner->MoveKeySteps(updateKeySteps ? streamPosition / kMediaUnitsPerMs : 0, false);
}

// With an unknown frame duration, 666,666 units are taken and kept: a graph of 10 seconds then
// counts 150 frames. Without an owner only the duration is learned and the answer is 0.
int64_t MovieControlStruct::CountFrames() {
  if (graph) {
    graphDuration = graph->Duration();
    if (!owner) return 0;
    if (frameDuration == 0) frameDuration = kCountingFrameDuration;
    const double count = graphDuration * double(os::kMediaTimeUnitsPerSecond) / double(frameDuration);
    // The count is clamped before the cast, since converting a double outside the range of int is
    // undefined.
    owner->SetFrameCount(int(std::clamp(count, 0.0, double(INT32_MAX))));
    return int64_t(count);
  }
  if (!videoStream) return 0;
  streamDuration = videoStream->Duration();
  if (!owner) return 0;
  // A count the owner already has is kept on this route, so a new file is counted only after that
  // count is back at zero.
  if (owner->FrameCount() > 0) return owner->FrameCount();
  if (frameDuration == 0) frameDuration = kCountingFrameDuration;
  const int64_t count = streamDuration / frameDuration;
  owner->SetFrameCount(int(std::min<int64_t>(count, INT32_MAX)));
  return count;
}
