/*
 * Plays sounds in a fixed table of slots that share one audio context. Play checks the kind, finds
 * a slot and starts either a wave source or the synthesiser in it, while Stop and Evict empty
 * slots through FreeSlot. A slot's sound pointer and that sound's slot_ mirror each other, so both
 * must be set and cleared together. At most one sound is held as the current music, and starting
 * another stops it first.
 */
#include "engine/media/sound/sound_device.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "engine/media/sound/output_volume.h"
#include "engine/media/sound/riff_wave.h"
#include "engine/media/sound/sound_object.h"

namespace {

// Lets callers ask whether the device exists without making one.
std::unique_ptr<SoundDevice>& DeviceHolder() {
  static std::unique_ptr<SoundDevice> device;
  return device;
}

// CD audio tracks are recognised by their files but not played.
bool IsCdTrack(const char* path) {
  const char* dot = path ? std::strrchr(path, '.') : nullptr;
  // Three letters are compared without case, so "track01.CDA" matches; a path without a dot does
  // not.
  return dot && strncasecmp(dot + 1, "cda", 3) == 0;
}

}  // namespace

SoundDevice& TheSoundDevice() {
  std::unique_ptr<SoundDevice>& device = DeviceHolder();
  if (!device) {
    device = std::make_unique<SoundDevice>();
    static std::once_flag closeAtExit;
    // Registered once even if the device is made again after a close. The holder is constructed
    // earlier, so at exit this handler runs before the holder's destructor.
    std::call_once(closeAtExit, [] { std::atexit(CloseSoundDevice); });
  }
  return *device;
}

void ApplyOutputGainToSoundDevice() {
  if (DeviceHolder()) DeviceHolder()->ApplyGains();
}

void CloseSoundDevice() {
  // The sounds and their context must go before the output they play through.
  DeviceHolder().reset();
  os::AudioDevice::Close();
}

SoundDevice::SoundDevice() = default;

SoundDevice::~SoundDevice() { Clear(); }

bool SoundDevice::Play(SoundObject* sound) {
  if (!sound || !sound->source || !*sound->source) return false;
  const uint16_t kind = sound->Kind();
  // SoundKindOfPath gives CD tracks the device kind as well, so the kind test alone would let them
  // through.
  if ((kind != kSoundKindWave && kind != kSoundKindDevice) || IsCdTrack(sound->source)) return false;
  if (!context_) context_ = os::AudioContext::Create();
  if (!context_) return false;
  // A sound that already has a slot keeps it, so playing it again works even when the table is
  // full.
  const int index = sound->slot_ >= 0 ? sound->slot_ : TakeSlot(sound);
  if (index < 0) return false;
  Slot& slot = slots_[size_t(index)];
  // Both links are set before starting, so that FreeSlot can undo them if the start fails.
  slot.sound = sound;
  sound->slot_ = index;
  const bool started = kind == kSoundKindWave ? PlayWave(sound, slot) : PlayMusic(sound, slot);
  if (!started) {
    FreeSlot(index);
    return false;
  }
  sound->state_ = kSoundPlaying;
  return true;
}

int SoundDevice::TakeSlot(SoundObject* sound) {
  for (int i = 0; i < kSlots; ++i)
    if (!slots_[size_t(i)].sound) return i;
  // With no slot empty, the lowest one whose sound does not loop is taken: if 0 and 1 loop and 2
  // does not, 2 is returned.
  for (int i = 0; i < kSlots; ++i) {
    SoundObject* held = slots_[size_t(i)].sound;
    if (held != sound && !held->Looping()) {
      Evict(i);
      return i;
    }
  }
  return -1;
}

bool SoundDevice::PlayWave(SoundObject* sound, Slot& slot) {
  if (sound->resolvedPath_.empty() && !sound->SearchSource()) return false;
  std::vector<uint8_t> image;
  WaveFormat format;
  std::span<const uint8_t> samples;
  if (!ReadWaveFile(sound->resolvedPath_, image, format, samples)) return false;
  if (!slot.wave) slot.wave = os::AudioSource::Create(*context_);
  if (!slot.wave || !slot.wave->Load(OutputFormat(format), samples)) return false;
  slot.wave->SetRelative(true);
  // The context is shared, so the output's gain is multiplied into each source: intensity 0.8
  // gives 0.1, and an output gain of 0.5 makes it 0.05.
  slot.wave->SetGain(SoundVolumeGain(sound->intensity) * WaveOutputGain());
  slot.wave->Play(sound->Looping());
  return true;
}

bool SoundDevice::PlayMusic(SoundObject* sound, Slot& slot) {
  // The earlier music ends before the new file is searched for, so it is silent even if that
  // search fails.
  if (music_ && music_ != sound) Stop(music_);
  if (sound->resolvedPath_.empty() && !sound->SearchSource()) return false;
  std::vector<uint8_t> image;
  if (!ReadSoundFile(sound->resolvedPath_, image)) return false;
  slot.music = os::MidiSynth::Create(*context_, MidiFileBytes(image));
  if (!slot.music) return false;
  slot.music->SetGain(SoundVolumeGain(sound->intensity) * MidiOutputGain());
  slot.music->Play(sound->Looping());
  music_ = sound;
  return true;
}

void SoundDevice::Stop(SoundObject* sound) {
  if (!sound || sound->slot_ < 0) return;
  // The slot is emptied and the state set before the owner is told, so the owner finds the sound
  // already stopped.
  FreeSlot(sound->slot_);
  sound->state_ = kSoundStopped;
  sound->Stopped();
}

void SoundDevice::Evict(int index) { Stop(slots_[size_t(index)].sound); }

void SoundDevice::Clear() {
  for (int i = 0; i < kSlots; ++i)
    if (slots_[size_t(i)].sound) Stop(slots_[size_t(i)].sound);
  context_.reset();
}

// Works silently: state_ is left alone and the owner is not told, which is up to the caller.
void SoundDevice::FreeSlot(int index) {
  if (index < 0 || index >= kSlots) return;
  Slot& slot = slots_[size_t(index)];
  slot.wave.reset();
  slot.music.reset();
  if (slot.sound) {
    if (slot.sound == music_) music_ = nullptr;
    slot.sound->slot_ = -1;
  }
  slot.sound = nullptr;
}

void SoundDevice::Replay(SoundObject* sound) {
  if (!sound || sound->slot_ < 0) return;
  Slot& slot = slots_[size_t(sound->slot_)];
  if (slot.wave) slot.wave->Play(sound->Looping());
  if (slot.music) slot.music->Resume();
}

void SoundDevice::Pause(SoundObject* sound) {
  if (!sound || sound->slot_ < 0 || sound->state_ != kSoundPlaying) return;
  Slot& slot = slots_[size_t(sound->slot_)];
  if (slot.wave) slot.wave->Pause();
  if (slot.music) slot.music->Pause();
  sound->state_ = kSoundPaused;
}

void SoundDevice::Resume(SoundObject* sound) {
  // Needs state_ still paused, so callers must change it only afterwards.
  if (!sound || sound->slot_ < 0 || sound->state_ != kSoundPaused) return;
  Replay(sound);
  sound->state_ = kSoundPlaying;
}

bool SoundDevice::SlotPlaying(int index) const {
  if (index < 0 || index >= kSlots) return false;
  const Slot& slot = slots_[size_t(index)];
  // A paused wave counts as playing here, because only kStopped ends it.
  if (slot.wave) return slot.wave->State() != os::AudioState::kStopped;
  return slot.music && !slot.music->Finished();
}

int SoundDevice::TakeCompletions(int index) {
  if (index < 0 || index >= kSlots || !slots_[size_t(index)].music) return 0;
  return slots_[size_t(index)].music->TakeCompletions();
}

void SoundDevice::ApplyGains() {
  for (Slot& slot : slots_) {
    if (!slot.sound) continue;
    // Computed from the intensity each time, not from the present gain, so repeated calls do not
    // add up.
    const float volume = SoundVolumeGain(slot.sound->intensity);
    if (slot.wave) slot.wave->SetGain(volume * WaveOutputGain());
    if (slot.music) slot.music->SetGain(volume * MidiOutputGain());
  }
}
