// Sound output through OpenAL Soft. One device serves the whole program;
// every listener (a sound object, the context's sound slots, a movie's
// sound) is a context of its own on it, and the device mixes them all.
// Calls on a context's sources make it current for the calling thread only,
// so a worker may feed a stream while the main thread plays sounds.
//
// Tests swap the shared device for a loopback device (no sound card, stereo
// float samples rendered on request) before anything plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

namespace os {

// PCM samples as a wave file or a decoder hands them: 8-bit unsigned or
// 16-bit signed, one or two interleaved channels.
struct AudioFormat {
  int channels = 0;
  int bitsPerSample = 0;
  int sampleRate = 0;
  // Whether OpenAL takes this layout.
  bool Playable() const;
  size_t FrameBytes() const { return size_t(channels) * size_t(bitsPerSample / 8); }
};

struct AudioVector {
  float x = 0, y = 0, z = 0;
};

// The shared output device: opened on first use, kept until the program
// ends (or a test closes it).
class AudioDevice {
 public:
  // Whether the device is (or can now be) open; false without any output.
  static bool Available();
  // Replaces the shared device by a loopback device mixing stereo floats at
  // `sampleRate` with HRTF off. Only while no context is alive.
  static bool UseLoopback(int sampleRate);
  // Mixes the next frames of every context into `stereo` (interleaved left,
  // right); false unless the device is a loopback device.
  static bool RenderLoopback(std::span<float> stereo);
  // Closes the shared device; the next use opens the default one again.
  // Only while no context is alive.
  static void Close();
  // The live contexts on the device.
  static int ContextCount();
};

class AudioSource;
class AudioStream;

// One listener with its own sources, Doppler factor and speed of sound.
class AudioContext {
 public:
  // A context on the shared device; null when there is no output.
  static std::unique_ptr<AudioContext> Create();
  ~AudioContext();
  AudioContext(const AudioContext&) = delete;
  AudioContext& operator=(const AudioContext&) = delete;

  void SetListenerPosition(AudioVector position);
  void SetListenerVelocity(AudioVector velocity);
  // The listener's facing (at) and up vectors.
  void SetListenerOrientation(AudioVector at, AudioVector up);
  void SetListenerGain(float gain);
  // False when OpenAL refused the factor (a negative one).
  bool SetDopplerFactor(float factor);
  void SetSpeedOfSound(float speed);

 private:
  friend class AudioSource;
  friend class AudioStream;
  friend class AudioContextScope;
  explicit AudioContext(void* context) : context_(context) {}
  void* context_;  // ALCcontext
};

enum class AudioState : uint8_t { kStopped, kPlaying, kPaused };

// What every source of a context shares: its gain, rate and place. A
// whole-buffer source and a stream take the same settings the same way.
class AudioEmitter {
 public:
  AudioEmitter(const AudioEmitter&) = delete;
  AudioEmitter& operator=(const AudioEmitter&) = delete;

  void SetGain(float gain);
  // The playing rate as a multiple of the samples' own.
  void SetPitch(float multiplier);
  // Positions and directions relative to the listener instead of absolute.
  void SetRelative(bool relative);
  void SetPosition(AudioVector position);
  void SetVelocity(AudioVector velocity);
  void SetDirection(AudioVector direction);
  // Cone angles in degrees (360: no cone) and the gain outside it.
  void SetCone(float insideDegrees, float outsideDegrees, float outsideGain);
  // Inverse distance, clamped between the two distances, rolloff 1.
  void SetDistances(float reference, float maximum);

 protected:
  AudioEmitter(AudioContext& context, unsigned source) : context_(context), source_(source) {}
  ~AudioEmitter() = default;
  AudioContext& context_;
  unsigned source_;
};

// A source playing one whole buffer of samples, at a place in its context.
class AudioSource : public AudioEmitter {
 public:
  // Null when the context has no source left.
  static std::unique_ptr<AudioSource> Create(AudioContext& context);
  ~AudioSource();

  // Takes the samples (copied); false for a layout OpenAL cannot play or
  // a buffer it refuses. Stops what played before.
  bool Load(const AudioFormat& format, std::span<const uint8_t> samples);
  bool Loaded() const { return buffer_ != 0; }
  int Channels() const { return format_.channels; }
  int SampleRate() const { return format_.sampleRate; }

  void Play(bool loop);
  void Pause();
  void Stop();  // and back to the start
  AudioState State() const;

 private:
  AudioSource(AudioContext& context, unsigned source) : AudioEmitter(context, source) {}
  unsigned buffer_ = 0;
  AudioFormat format_;
};

// A source fed by a queue of buffers: decoded movie sound, synthesised
// music. The writer fills a buffer when one is free and plays.
class AudioStream : public AudioEmitter {
 public:
  // Null when the context has no source left.
  static std::unique_ptr<AudioStream> Create(AudioContext& context, int bufferCount);
  ~AudioStream();

  // Buffers the writer may fill now (played ones come back).
  int FreeBuffers();
  // Queues one buffer of samples; false when none is free or OpenAL refuses
  // the layout.
  bool Queue(const AudioFormat& format, std::span<const uint8_t> samples);
  // Buffers queued and not yet played.
  int Pending();
  // Starts (or, after an underrun, restarts) playing what is queued.
  void Play();
  void Pause();
  // Stops and drops every queued buffer.
  void Stop();
  AudioState State() const;
  // Frames played since the last Stop: the clock of what the listener has
  // heard.
  int64_t PlayedFrames();

 private:
  AudioStream(AudioContext& context, unsigned source) : AudioEmitter(context, source) {}
  void Reclaim();
  struct Queued {
    unsigned buffer;
    int frames;
  };
  std::vector<unsigned> buffers_;  // every buffer, for deletion
  std::vector<unsigned> free_;
  std::deque<Queued> queued_;      // in play order
  int64_t playedFrames_ = 0;
};

}  // namespace os
