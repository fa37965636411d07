// The context's sound device: 256 slots of sounds played by file name or
// through the music synthesiser, all in one listener context of their own,
// placed relative to its listener. A full device makes room by stopping the
// first sound that does not loop.
#pragma once

#include <array>
#include <memory>

#include "engine/os/audio_device.h"
#include "engine/os/midi_synth.h"

class SoundObject;

class SoundDevice {
 public:
  static constexpr int kSlots = 256;

  SoundDevice();
  ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  int SlotCount() const { return kSlots; }
  // Plays the sound in a slot; false when it has no source, is no wave or
  // music file, cannot be read, or every slot holds a looping sound.
  bool Play(SoundObject* sound);
  // Stops the sound in its slot; it becomes stopped, is told so, and leaves
  // the slot.
  void Stop(SoundObject* sound);
  // Stops every sound and empties the slots.
  void Clear();
  // Stops and releases what the slot plays and empties it.
  void FreeSlot(int index);
  // Plays the slot's sound again from where it is.
  void Replay(SoundObject* sound);
  void Pause(SoundObject* sound);
  void Resume(SoundObject* sound);
  // The sound that plays music, or null.
  SoundObject* CurrentMciSound() const { return music_; }
  // Whether the slot's sound still plays (false for an empty slot).
  bool SlotPlaying(int index) const;
  // The times the slot's looping music began again since the last call.
  int TakeCompletions(int index);
  // Gives each slot the gain of its sound's volume and of its output.
  void ApplyGains();

 private:
  struct Slot {
    SoundObject* sound = nullptr;
    std::unique_ptr<os::AudioSource> wave;
    std::unique_ptr<os::MidiSynth> music;
  };
  int TakeSlot(SoundObject* sound);
  bool PlayWave(SoundObject* sound, Slot& slot);
  bool PlayMusic(SoundObject* sound, Slot& slot);
  // Ends the slot's sound: stopped, told, out of its slot.
  void Evict(int index);

  std::unique_ptr<os::AudioContext> context_;
  std::array<Slot, kSlots> slots_;  // die before the context
  SoundObject* music_ = nullptr;
};

// The device of the running program, made on first use.
SoundDevice& TheSoundDevice();
// The device's ApplyGains, when it exists.
void ApplyOutputGainToSoundDevice();
// Empties and drops it, then closes the output when no sound is left (the
// application ends).
void CloseSoundDevice();
