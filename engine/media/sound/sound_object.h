// A sound (script class "Sound"): a file whose extension chooses how it
// plays. Wave files play in the sound's own listener context with 3D
// placement; MIDI files play through the context's sound device; other
// audio files (MP3, MP2, AIFF, AU, SND, WMA) play through the media
// player, whose end arrives as a notification; CD audio track files are
// recognised but not played. The sound reports its end to
// scripts ("OnSoundStop") and to its owner (action 60).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/geo_types.h"
#include "engine/media/movie/movie_control.h"
#include "engine/os/audio_device.h"
#include "engine/script/objects/named_object.h"

// The set "SoundStyle".
enum : uint32_t { kSoundLoop = 1u << 0, kSoundAutoStart = 1u << 1 };

// The sound's state.
enum : uint16_t { kSoundStopped = 0, kSoundPlaying = 1, kSoundPaused = 2 };

// How the source file plays, chosen by its extension.
enum : uint16_t { kSoundKindNone = 0, kSoundKindWave = 1, kSoundKindDevice = 2, kSoundKindMedia = 3 };

// Told to the owner when the sound ends by itself or the device stops it.
constexpr unsigned short kActionSoundStopped = 60;

// The timer codes of sounds: the end poll and the automatic start.
constexpr uint32_t kSoundTimerEndPoll = 8;
constexpr uint32_t kSoundTimerStart = 11;
constexpr uint32_t kSoundEndPollDelay = 1000;

// The angle value that marks a cone angle as not set.
constexpr double kSoundAngleUnset = 6.2831852;

// The kind of a file name's extension.
uint16_t SoundKindOfPath(const char* path);

// The gain of a volume from 0 to 1: 100 dB below full at 0 (which is
// silence), full at 1.
float SoundVolumeGain(float volume);

// Gives every loaded wave the wave output's gain.
void ApplyOutputGainToSounds();

class SoundObject : public NamedObject {
 public:
  SoundObject(unsigned long classId, const char* name, NamedObject* parent);

  unsigned long ObjTag2() override;
  void Initialize() override;
  void Clearance() override;
  void SetCompileInfo(SYCompiler* compiler) override;
  void WhenTimerEvent(unsigned int code, void* data) override;
  void WhenAttributeChanged(void* field) override;
  bool IsDefaultAttrValue(void* field, void* value, unsigned char& isDefault) override;
  void* RefObjectDeleted(NamedObject* gone) override;

  // A copy of `path` becomes the source and its extension the kind; null
  // clears both.
  void SetSource(const char* path);
  // Plays from the start of the file; `path` (may be null) replaces the
  // source. True when playback started.
  bool Play(const char* path, bool loop);
  void Stop();
  void Pause();
  void Resume();
  // Loads the wave of `path` (the source when null or empty).
  bool CreateSound(const char* path);
  bool PreLoad();
  // Tells the owner that the sound stopped.
  void Stopped();
  // The media player's notification (WM_USER+113): its end stops the
  // sound, or starts a looping one again.
  int WhenEvent(void* window, uint32_t message, void* event);

  void SetPosition(float x, float y, float z);
  void SetListenerPosition(float x, float y, float z);
  void SetDirection(float x, float y, float z);
  void SetInsideAngle(double degrees);
  void SetOutsideAngle(double degrees);
  void SetVolume(float volume);
  void SetOutsideVolume(float volume);
  // Balance -1 (left) to 1 (right).
  void SetChannel(float balance);
  // Adds `pitch` Hz to the frequency playing now.
  void SetFrequency(float pitch);
  void SetMinDistance(float distance);
  void SetMaxDistance(float distance);
  void SetDopplerFactor(float factor);
  void SetListenerVelocity(float x, float y, float z);

  uint16_t State() const { return state_; }
  uint16_t Kind() const { return kind_; }
  int Slot() const { return slot_; }
  // The frequency asked of the output, in Hz; 0 before a wave is loaded
  // or a media sound opened.
  int Frequency() const { return frequency_; }
  // The file the source was found as; empty before.
  const std::string& ResolvedPath() const { return resolvedPath_; }
  bool Looping() const { return style & kSoundLoop; }

  // Script fields.
  NamedObject* owner = nullptr;  // referenced
  char* source = nullptr;        // owned
  float balance = 0;
  int32_t priority = 0;
  uint32_t style = 0;
  uint16_t loop = 0;  // Bool: the Loop bit of "style"
  XYZ location{};
  XYZ listener_location{};
  XYZ velocity{};
  XYZ direction{0, 0, 1};
  double volume_angle = kSoundAngleUnset;  // Angle
  double cut_off = kSoundAngleUnset;       // Angle
  float intensity = 1.0f;
  float outside_volume = 0;
  float dopler_factor = 0.1f;
  float pitch = 0;
  float min_distance = 1.0f;
  float max_distance = 10.0f;
  int32_t start_time = 0;

 private:
  friend class SoundDevice;
  friend void ApplyOutputGainToSounds();
  // What the sound is heard through now: its loaded wave, or the stream
  // of its media player's graph. Null members when neither is there.
  struct Hearing {
    os::AudioContext* listener = nullptr;
    os::AudioEmitter* source = nullptr;
    int channels = 0;
    int sampleRate = 0;
  };
  Hearing HeardThrough() const;
  // Finds the source file; false when it is not found.
  bool SearchSource();
  bool LoadWave();
  void ReleaseWave();
  void ApplyPlaySettings();
  void ApplyCone();
  void ApplyBalance();
  void ApplyFrequency();
  void ApplyOutputGain();
  // Keeps the sound among those the output volume reaches while it has a
  // wave or a media player.
  void UpdateHeardList();
  void EndPoll();
  void AutoStart();
  bool Live() const { return output_ && output_->Loaded(); }
  // Plays the file through the media player; false when it is not found
  // or does not play.
  bool PlayMedia();
  // Opens the media player's graph when there is none and gives its sound
  // the sound's settings; 0 or the failure.
  MediaResult OpenMedia();
  void ReleasePlayer();

  uint16_t state_ = kSoundStopped;
  uint16_t kind_ = kSoundKindNone;
  int slot_ = -1;
  int frequency_ = 0;
  bool searched_ = false;
  std::string baseFolder_;
  std::string resolvedPath_;
  std::unique_ptr<os::AudioContext> context_;
  std::unique_ptr<os::AudioSource> output_;  // dies before its context
  std::unique_ptr<MovieControlStruct> player_;
};
