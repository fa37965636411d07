/*
 * Wraps OpenAL Soft so that many listeners can play through one device shared by the whole
 * process. The library is loaded and the device opened on first use, and both facts live in one
 * mutex-guarded record together with a count of live contexts; closing or replacing the device is
 * refused while that count is above zero. Sources and streams hold a reference to their context,
 * so the context has to outlive them. Their calls make it current for the calling thread, talk to
 * OpenAL, and restore what was current before. Sample data goes through one checked upload path,
 * and a stream cycles its buffers between a free list and a play queue.
 */
#include "engine/os/audio_device.h"

#include <array>
#include <cstdlib>
#include <mutex>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/os/shared_library.h"

namespace os {

namespace {

// One list feeds both the struct's members and its symbol table, so a function is added here once
// and the two cannot drift apart.
#define WYM_OPENAL_FUNCTIONS(X)                                                                        \
  X(alBufferData) X(alDeleteBuffers) X(alDeleteSources) X(alDistanceModel) X(alDopplerFactor)          \
  X(alGenBuffers) X(alGenSources) X(alGetError) X(alGetSourcei) X(alListener3f) X(alListenerf)         \
  X(alListenerfv) X(alSource3f) X(alSourcePause) X(alSourcePlay) X(alSourceQueueBuffers)               \
  X(alSourceRewind) X(alSourceStop) X(alSourceUnqueueBuffers) X(alSourcef) X(alSourcei)                \
  X(alSpeedOfSound) X(alcCloseDevice) X(alcCreateContext) X(alcDestroyContext) X(alcGetThreadContext) \
  X(alcIsRenderFormatSupportedSOFT) X(alcLoopbackOpenDeviceSOFT) X(alcOpenDevice)                     \
  X(alcRenderSamplesSOFT) X(alcSetThreadContext)

// The function pointers are filled in at run time, so the program starts on a machine without the
// library and merely has no sound there.
struct OpenAlFunctions {
  WYM_OPENAL_FUNCTIONS(WYM_LIBRARY_SLOT)
  auto Slots() { return std::to_array({WYM_OPENAL_FUNCTIONS(WYM_LIBRARY_SYMBOL)}); }
};

// OpenAL Soft, loaded when sound is first asked for; null without it.
// Everything past the opening of a device runs only once it is loaded.
const OpenAlFunctions* Al() {
  // A function-local static is initialised once even when several threads ask together, so the
  // load is attempted a single time and its result kept.
  static const LibraryFunctions<OpenAlFunctions> openAl("sound", {"libopenal.so.1"});
  return openAl.Get();
}

// The mutex guards every other field. It does not cover calls on sources or streams, which depend
// on the thread's own current context instead.
struct SharedDevice {
  std::mutex mutex;
  ALCdevice* device = nullptr;
  bool openFailed = false;  // the default device would not open; not tried again
  int loopbackRate = 0;     // 0: the default device
  int contexts = 0;
};

// Built on first call rather than at program start, so it exists before the exit handler below is
// registered and is therefore destroyed after that handler has run.
SharedDevice& Shared() {
  static SharedDevice shared;
  return shared;
}

// The device, opened on first use; null without output. Called locked.
// The program closes it as it ends, once every context is gone.
ALCdevice* OpenedDevice(SharedDevice& shared) {
  if (!shared.device && !shared.openFailed && shared.loopbackRate == 0) {
    // A missing library is remembered like a device that would not open, so later callers get null
    // at once until Close clears the flag.
    if (!Al()) {
      shared.openFailed = true;
      return nullptr;
    }
    shared.device = Al()->alcOpenDevice(nullptr);
    shared.openFailed = shared.device == nullptr;
    static std::once_flag closeAtExit;
    // Registered once even if the device is closed and opened again. Close copes with being called
    // when nothing is open.
    if (shared.device) std::call_once(closeAtExit, [] { std::atexit(AudioDevice::Close); });
  }
  return shared.device;
}

// Maps channels and sample width to an OpenAL format, or AL_NONE for a pair it has no entry for.
// Samples of 32 bits are taken as floats, not integers.
ALenum BufferFormat(const AudioFormat& format) {
  const bool stereo = format.channels == 2;
  if (format.channels != 1 && !stereo) return AL_NONE;
  switch (format.bitsPerSample) {
    case 8: return stereo ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
    case 16: return stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    case 32: return stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32;
    default: return AL_NONE;
  }
}

// Uploads samples into a buffer and reports whether OpenAL took them. Needs the owning context to
// be current.
bool FillBuffer(ALuint buffer, const AudioFormat& format, std::span<const uint8_t> samples) {
  const ALenum layout = BufferFormat(format);
  // The layout test has to come before the division below: a default format has a frame size of
  // zero. The size limit keeps the cast to the signed 32-bit ALsizei from overflowing.
  if (layout == AL_NONE || format.sampleRate <= 0 || samples.size() > size_t(INT32_MAX)) return false;
  // Trailing bytes that do not fill a frame are dropped: 10 bytes of 16-bit stereo, at 4 bytes a
  // frame, upload as 8.
  const size_t whole = samples.size() - samples.size() % format.FrameBytes();
  // OpenAL keeps an error until it is read, so an old one is cleared first; otherwise it would be
  // blamed on this upload.
  Al()->alGetError();
  Al()->alBufferData(buffer, layout, samples.data(), ALsizei(whole), format.sampleRate);
  return Al()->alGetError() == AL_NO_ERROR;
}

// A source that has never played, or was rewound, is in OpenAL's initial state, which counts as
// stopped here.
AudioState StateOf(ALuint source) {
  ALint state = AL_STOPPED;
  Al()->alGetSourcei(source, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return AudioState::kPlaying;
  if (state == AL_PAUSED) return AudioState::kPaused;
  return AudioState::kStopped;
}

}  // namespace

// Makes a context current for this thread for the length of a call, then
// puts back whatever was current before.
class AudioContextScope {
 public:
  // The previous context is read before the switch, which lets scopes nest: an inner one hands
  // back the outer one's context.
  explicit AudioContextScope(const AudioContext& context) : previous_(Al()->alcGetThreadContext()) {
    Al()->alcSetThreadContext(static_cast<ALCcontext*>(context.context_));
  }
  ~AudioContextScope() { Al()->alcSetThreadContext(previous_); }
  AudioContextScope(const AudioContextScope&) = delete;
  AudioContextScope& operator=(const AudioContextScope&) = delete;

 private:
  ALCcontext* previous_;
};

// Shares the format table with the upload, so a layout accepted here is not refused there for its
// channels or width.
bool AudioFormat::Playable() const { return BufferFormat(*this) != AL_NONE && sampleRate > 0; }

// Asking opens the device as a side effect, so the first call may be slow.
bool AudioDevice::Available() {
  SharedDevice& shared = Shared();
  std::lock_guard lock(shared.mutex);
  return OpenedDevice(shared) != nullptr;
}

bool AudioDevice::UseLoopback(int sampleRate) {
  SharedDevice& shared = Shared();
  std::lock_guard lock(shared.mutex);
  // Contexts belong to the device they were made on, so none may exist when it is swapped.
  if (shared.contexts > 0 || !Al()) return false;
  if (shared.device) Al()->alcCloseDevice(shared.device);
  shared.device = Al()->alcLoopbackOpenDeviceSOFT(nullptr);
  // A loopback device that cannot mix stereo floats at this rate is given up. The rate then goes
  // back to 0 and the next use opens the default device.
  if (shared.device &&
      !Al()->alcIsRenderFormatSupportedSOFT(shared.device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    Al()->alcCloseDevice(shared.device);
    shared.device = nullptr;
  }
  shared.loopbackRate = shared.device ? sampleRate : 0;
  // Cleared on both outcomes, so an earlier failure of the default device does not block a later
  // attempt.
  shared.openFailed = false;
  return shared.device != nullptr;
}

bool AudioDevice::RenderLoopback(std::span<float> stereo) {
  SharedDevice& shared = Shared();
  std::lock_guard lock(shared.mutex);
  if (!shared.device || shared.loopbackRate == 0) return false;
  // OpenAL counts frames, not floats: a span of 1024 floats asks for 512 frames. The lock is held
  // throughout, so the device cannot be closed while it renders.
  Al()->alcRenderSamplesSOFT(shared.device, stereo.data(), ALCsizei(stereo.size() / 2));
  return true;
}

void AudioDevice::Close() {
  SharedDevice& shared = Shared();
  std::lock_guard lock(shared.mutex);
  // With a context alive this does nothing and the device stays open.
  if (shared.contexts > 0) return;
  // The library is touched only when a device exists, so closing never loads it.
  if (shared.device) Al()->alcCloseDevice(shared.device);
  shared.device = nullptr;
  shared.loopbackRate = 0;
  shared.openFailed = false;
}

int AudioDevice::ContextCount() {
  SharedDevice& shared = Shared();
  std::lock_guard lock(shared.mutex);
  return shared.contexts;
}

// The lock is held from opening the device to counting the context, so no other thread can close
// or swap the device in between.
std::unique_ptr<AudioContext> AudioContext::Create() {
  SharedDevice& shared = Shared();
  std::lock_guard lock(shared.mutex);
  ALCdevice* device = OpenedDevice(shared);
  if (!device) return nullptr;
  // Attribute pairs ended by a zero. The context has to ask for the same layout and rate that the
  // loopback device was checked for; the default device gets no list and picks its own.
  const ALCint loopbackAttributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                       ALC_FLOAT_SOFT, ALC_FREQUENCY, shared.loopbackRate, ALC_HRTF_SOFT,
                                       ALC_FALSE, 0};
  ALCcontext* context = Al()->alcCreateContext(device, shared.loopbackRate ? loopbackAttributes : nullptr);
  if (!context) return nullptr;
  ++shared.contexts;
  std::unique_ptr<AudioContext> made(new AudioContext(context));
  AudioContextScope scope(*made);
  // The distance model is state of the context, so it is set once here, and each emitter's
  // reference and maximum distances rely on it.
  Al()->alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  return made;
}

AudioContext::~AudioContext() {
  auto* context = static_cast<ALCcontext*>(context_);
  // OpenAL will not destroy a context that is still current, so this thread lets go of it first.
  if (Al()->alcGetThreadContext() == context) Al()->alcSetThreadContext(nullptr);
  Al()->alcDestroyContext(context);
  SharedDevice& shared = Shared();
  std::lock_guard lock(shared.mutex);
  // Counted down only after the context is gone, so a zero count means that the device can be
  // closed.
  --shared.contexts;
}

void AudioContext::SetListenerPosition(AudioVector position) {
  AudioContextScope scope(*this);
  Al()->alListener3f(AL_POSITION, position.x, position.y, position.z);
}

void AudioContext::SetListenerVelocity(AudioVector velocity) {
  AudioContextScope scope(*this);
  Al()->alListener3f(AL_VELOCITY, velocity.x, velocity.y, velocity.z);
}

void AudioContext::SetListenerOrientation(AudioVector at, AudioVector up) {
  AudioContextScope scope(*this);
  // OpenAL takes both vectors as one array of six, facing first and then up.
  const ALfloat orientation[] = {at.x, at.y, at.z, up.x, up.y, up.z};
  Al()->alListenerfv(AL_ORIENTATION, orientation);
}

void AudioContext::SetListenerGain(float gain) {
  AudioContextScope scope(*this);
  Al()->alListenerf(AL_GAIN, gain);
}

bool AudioContext::SetDopplerFactor(float factor) {
  AudioContextScope scope(*this);
  // The old error is cleared so that the answer is about this factor alone.
  Al()->alGetError();
  Al()->alDopplerFactor(factor);
  return Al()->alGetError() == AL_NO_ERROR;
}

void AudioContext::SetSpeedOfSound(float speed) {
  AudioContextScope scope(*this);
  Al()->alSpeedOfSound(speed);
}

std::unique_ptr<AudioSource> AudioSource::Create(AudioContext& context) {
  AudioContextScope scope(context);
  Al()->alGetError();
  ALuint source = 0;
  Al()->alGenSources(1, &source);
  if (Al()->alGetError() != AL_NO_ERROR) return nullptr;
  return std::unique_ptr<AudioSource>(new AudioSource(context, source));
}

// A buffer cannot be deleted while a source uses it, so the source is stopped, detached and
// deleted before its buffer.
AudioSource::~AudioSource() {
  AudioContextScope scope(context_);
  Al()->alSourceStop(source_);
  Al()->alSourcei(source_, AL_BUFFER, 0);
  Al()->alDeleteSources(1, &source_);
  if (buffer_) Al()->alDeleteBuffers(1, &buffer_);
}

bool AudioSource::Load(const AudioFormat& format, std::span<const uint8_t> samples) {
  AudioContextScope scope(context_);
  // The old sound goes before the new one is tried, so a failed load leaves the source empty, with
  // Loaded() false and a default format.
  Al()->alSourceStop(source_);
  Al()->alSourcei(source_, AL_BUFFER, 0);
  if (buffer_) Al()->alDeleteBuffers(1, &buffer_);
  buffer_ = 0;
  format_ = {};
  ALuint buffer = 0;
  Al()->alGetError();
  Al()->alGenBuffers(1, &buffer);
  if (Al()->alGetError() != AL_NO_ERROR) return false;
  if (!FillBuffer(buffer, format, samples)) {
    // The new buffer has no owner yet, so it is deleted here on failure.
    Al()->alDeleteBuffers(1, &buffer);
    return false;
  }
  buffer_ = buffer;
  format_ = format;
  Al()->alSourcei(source_, AL_BUFFER, ALint(buffer_));
  return true;
}

void AudioSource::Play(bool loop) {
  AudioContextScope scope(context_);
  Al()->alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  Al()->alSourcePlay(source_);
}

void AudioSource::Pause() {
  AudioContextScope scope(context_);
  Al()->alSourcePause(source_);
}

void AudioSource::Stop() {
  AudioContextScope scope(context_);
  Al()->alSourceStop(source_);
  // Rewinding puts the source back in its initial state, so the next Play starts from the first
  // sample.
  Al()->alSourceRewind(source_);
}

AudioState AudioSource::State() const {
  AudioContextScope scope(context_);
  return StateOf(source_);
}

void AudioEmitter::SetGain(float gain) {
  AudioContextScope scope(context_);
  Al()->alSourcef(source_, AL_GAIN, gain);
}

void AudioEmitter::SetPitch(float multiplier) {
  AudioContextScope scope(context_);
  Al()->alSourcef(source_, AL_PITCH, multiplier);
}

void AudioEmitter::SetRelative(bool relative) {
  AudioContextScope scope(context_);
  Al()->alSourcei(source_, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE);
}

void AudioEmitter::SetPosition(AudioVector position) {
  AudioContextScope scope(context_);
  Al()->alSource3f(source_, AL_POSITION, position.x, position.y, position.z);
}

void AudioEmitter::SetVelocity(AudioVector velocity) {
  AudioContextScope scope(context_);
  Al()->alSource3f(source_, AL_VELOCITY, velocity.x, velocity.y, velocity.z);
}

void AudioEmitter::SetDirection(AudioVector direction) {
  AudioContextScope scope(context_);
  Al()->alSource3f(source_, AL_DIRECTION, direction.x, direction.y, direction.z);
}

void AudioEmitter::SetCone(float insideDegrees, float outsideDegrees, float outsideGain) {
  AudioContextScope scope(context_);
  Al()->alSourcef(source_, AL_CONE_INNER_ANGLE, insideDegrees);
  Al()->alSourcef(source_, AL_CONE_OUTER_ANGLE, outsideDegrees);
  // Between the two angles OpenAL blends from full gain to this one.
  Al()->alSourcef(source_, AL_CONE_OUTER_GAIN, outsideGain);
}

// With reference 2 and maximum 10, a source at distance 4 plays at 2 / (2 + (4 - 2)) = 0.5 of its
// gain; from 10 on it stays at 0.2, and nearer than 2 it gets no louder.
void AudioEmitter::SetDistances(float reference, float maximum) {
  AudioContextScope scope(context_);
  Al()->alSourcef(source_, AL_REFERENCE_DISTANCE, reference);
  Al()->alSourcef(source_, AL_MAX_DISTANCE, maximum);
  Al()->alSourcef(source_, AL_ROLLOFF_FACTOR, 1.0f);
}

std::unique_ptr<AudioStream> AudioStream::Create(AudioContext& context, int bufferCount) {
  if (bufferCount <= 0) return nullptr;
  AudioContextScope scope(context);
  Al()->alGetError();
  ALuint source = 0;
  Al()->alGenSources(1, &source);
  if (Al()->alGetError() != AL_NO_ERROR) return nullptr;
  // From here the stream owns the source, so an early return deletes it through the destructor.
  std::unique_ptr<AudioStream> stream(new AudioStream(context, source));
  stream->buffers_.resize(size_t(bufferCount));
  Al()->alGenBuffers(bufferCount, stream->buffers_.data());
  if (Al()->alGetError() != AL_NO_ERROR) {
    // No buffers were made, so the list is emptied to keep the destructor from deleting names that
    // do not exist.
    stream->buffers_.clear();
    return nullptr;
  }
  stream->free_ = stream->buffers_;
  return stream;
}

AudioStream::~AudioStream() {
  AudioContextScope scope(context_);
  Al()->alSourceStop(source_);
  Al()->alSourcei(source_, AL_BUFFER, 0);
  Al()->alDeleteSources(1, &source_);
  if (!buffers_.empty()) Al()->alDeleteBuffers(ALsizei(buffers_.size()), buffers_.data());
}

// Takes back the buffers the source has played. Called in the context.
void AudioStream::Reclaim() {
  ALint processed = 0;
  Al()->alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0 && !queued_.empty(); --processed) {
    ALuint buffer = 0;
    Al()->alSourceUnqueueBuffers(source_, 1, &buffer);
    playedFrames_ += queued_.front().frames;
    queued_.pop_front();
    free_.push_back(buffer);
  }
}

int AudioStream::FreeBuffers() {
  AudioContextScope scope(context_);
  Reclaim();
  return int(free_.size());
}

bool AudioStream::Queue(const AudioFormat& format, std::span<const uint8_t> samples) {
  AudioContextScope scope(context_);
  Reclaim();
  if (free_.empty() || !format.Playable()) return false;
  // The buffer stays on the free list until it is filled, so refused samples do not lose it.
  const ALuint buffer = free_.back();
  if (!FillBuffer(buffer, format, samples)) return false;
  free_.pop_back();
  Al()->alSourceQueueBuffers(source_, 1, &buffer);
  // Counts whole frames, matching what the upload kept: 10 bytes at 4 a frame count as 2.
  queued_.push_back({buffer, int(samples.size() / format.FrameBytes())});
  return true;
}

int AudioStream::Pending() {
  AudioContextScope scope(context_);
  Reclaim();
  return int(queued_.size());
}

void AudioStream::Play() {
  AudioContextScope scope(context_);
  // Playing a source that already plays would start its queue over, so a running stream is left
  // alone. After an underrun OpenAL has stopped the source, and this starts it again.
  if (StateOf(source_) != AudioState::kPlaying && !queued_.empty()) Al()->alSourcePlay(source_);
}

void AudioStream::Pause() {
  AudioContextScope scope(context_);
  Al()->alSourcePause(source_);
}

void AudioStream::Stop() {
  AudioContextScope scope(context_);
  Al()->alSourceStop(source_);
  // Detaching drops the whole queue at once, played or not, which OpenAL allows only on a stopped
  // source.
  Al()->alSourcei(source_, AL_BUFFER, 0);
  for (const Queued& queued : queued_) free_.push_back(queued.buffer);
  queued_.clear();
  playedFrames_ = 0;
}

AudioState AudioStream::State() const {
  AudioContextScope scope(context_);
  return StateOf(source_);
}

int64_t AudioStream::PlayedFrames() {
  AudioContextScope scope(context_);
  // The sample offset counts from the start of what is still queued. Reclaiming first moves
  // finished buffers into playedFrames_, so their frames are counted once.
  Reclaim();
  ALint offset = 0;
  Al()->alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
  return playedFrames_ + offset;
}

}  // namespace os
