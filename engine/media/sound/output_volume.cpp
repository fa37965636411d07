/*
 * Keeps one volume word for wave and one for music, both starting at full, for the life of the
 * program. A setter clamps and stores the halves, then has the gains applied: a wave change goes
 * to the sounds and the device, a music change to the device alone. The gain functions average the
 * halves on demand.
 */
#include "engine/media/sound/output_volume.h"

#include <algorithm>
#include <cstdint>

#include "engine/media/sound/sound_device.h"
#include "engine/media/sound/sound_object.h"

namespace {

struct OutputWord {
  int high = 0xFFFF;
  int low = 0xFFFF;

  int Half(bool wantHigh) const { return wantHigh ? high : low; }
  void Set(int first, int second) {
    if (first >= 0) high = std::min(first, 0xFFFF);
    if (second >= 0) low = std::min(second, 0xFFFF);
  }
  // Halves of 0xFFFF and 0 give 65535 / 131070, a gain of 0.5.
  float Gain() const { return float(high + low) / (2.0f * 0xFFFF); }
};

OutputWord& WaveWord() {
  static OutputWord word;
  return word;
}

OutputWord& MidiWord() {
  static OutputWord word;
  return word;
}

}  // namespace

int GetWaveOutVolume(bool high) { return WaveWord().Half(high); }
int GetMidiOutVolume(bool high) { return MidiWord().Half(high); }

void SetWaveOutVolume(int first, int second) {
  if (first < 0 && second < 0) return;
  WaveWord().Set(first, second);
  ApplyOutputGainToSounds();
  ApplyOutputGainToSoundDevice();
}

void SetMidiOutVolume(int first, int second) {
  if (first < 0 && second < 0) return;
  MidiWord().Set(first, second);
  ApplyOutputGainToSoundDevice();
}

float WaveOutputGain() { return WaveWord().Gain(); }
float MidiOutputGain() { return MidiWord().Gain(); }
