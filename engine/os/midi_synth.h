// Standard MIDI files played through FluidSynth with the General MIDI sound
// font, rendered by a feeder thread into a stream of an audio context.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "engine/os/audio_device.h"

namespace os {

class MidiSynth {
 public:
  // The sound font used when none is given.
  static const char* DefaultSoundFont();
  // A player of the file's bytes in `context`; null when the bytes are no
  // MIDI file, the sound font cannot be read or the context has no source
  // left.
  static std::unique_ptr<MidiSynth> Create(AudioContext& context, std::span<const uint8_t> file,
                                           const std::string& soundFont = DefaultSoundFont());
  ~MidiSynth();
  MidiSynth(const MidiSynth&) = delete;
  MidiSynth& operator=(const MidiSynth&) = delete;

  // Starts from the beginning, over and over with `loop`.
  void Play(bool loop);
  void Pause();
  void Resume();
  void Stop();
  // Whether the file has been played to its end and heard.
  bool Finished() const { return finished_; }
  // The times a looping file reached its end and began again since the
  // last call.
  int TakeCompletions() { return completions_.exchange(0); }
  void SetGain(float gain);

 private:
  struct Synth;
  MidiSynth(std::unique_ptr<Synth> synth, std::unique_ptr<AudioStream> stream);
  void Feed();
  void Join();

  std::unique_ptr<Synth> synth_;
  std::unique_ptr<AudioStream> stream_;
  std::mutex mutex_;  // the synthesiser between the feeder and Pause/Resume
  std::thread feeder_;
  std::atomic<bool> stop_ = false;
  std::atomic<bool> paused_ = false;
  std::atomic<bool> finished_ = false;
  std::atomic<int> completions_ = 0;
  bool loop_ = false;  // set before the feeder starts
};

}  // namespace os
