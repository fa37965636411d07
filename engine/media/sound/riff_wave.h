// RIFF files of sounds: the format and samples of a WAVE file, and the track
// number of a CD audio track file (".cda", a RIFF "CDDA" form).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/os/audio_device.h"

// The "fmt " chunk of a wave file.
struct WaveFormat {
  uint16_t formatTag = 0;  // 1 PCM, 3 float samples
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;  // absent from a 14-byte chunk: 0
};

inline constexpr uint16_t kWaveFormatPcm = 1;
inline constexpr uint16_t kWaveFormatFloat = 3;

// Walks the chunks of a RIFF "WAVE" image for its first "fmt " and first
// "data" chunks; `data` points into `image`. False when either is missing,
// the image is no RIFF/WAVE, a chunk does not fit, or the format chunk is
// shorter than 14 bytes (16 for PCM, which needs its sample size).
bool ParseRiffWave(std::span<const uint8_t> image, WaveFormat& format, std::span<const uint8_t>& data);

// The samples of a wave format as the sound output takes them; a layout it
// cannot play gives a format that is not playable.
os::AudioFormat OutputFormat(const WaveFormat& format);

// Reads a whole wave file into `image` and parses it as above.
bool ReadWaveFile(const std::string& path, std::vector<uint8_t>& image, WaveFormat& format,
                  std::span<const uint8_t>& data);

// The track number of a CD audio track file, -1 when the image is none.
int ParseCdaTrack(std::span<const uint8_t> image);
