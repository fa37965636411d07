// One fuzz input through the RIFF walks of sound files: as a wave file (its
// format and samples) and as a CD audio track file (its track number).
// Shared by the libFuzzer targets and the test that replays their corpora.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/media/sound/riff_wave.h"
#include "fuzz/fuzz_fail.h"

namespace wave_fuzz {

inline int RunWaveFuzzInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> image(data, size);
  WaveFormat format;
  std::span<const uint8_t> samples;
  if (!ParseRiffWave(image, format, samples)) return 0;
  if (samples.data() < image.data() || samples.data() + samples.size() > image.data() + image.size())
    FuzzFail("wave", "samples outside the file");
  if (samples.data() < image.data() + 12) FuzzFail("wave", "samples inside the RIFF header");
  const os::AudioFormat output = OutputFormat(format);
  if (output.Playable() && output.FrameBytes() == 0) FuzzFail("wave", "a playable format without frames");
  return 0;
}

inline int RunCdaFuzzInput(const uint8_t* data, size_t size) {
  const int track = ParseCdaTrack({data, size});
  if (track < -1 || track > 0xFFFF) FuzzFail("cda", "a track number out of range");
  return 0;
}

}  // namespace wave_fuzz
