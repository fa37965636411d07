// Sound tests listen through OpenAL Soft's loopback device: the shared
// output is swapped for it, and what all contexts mix is rendered into
// stereo float frames and measured.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/os/audio_device.h"

namespace audio_test {

inline constexpr int kRate = 44100;

// Stereo frames and their measures.
struct Rendered {
  std::vector<float> samples;  // interleaved left, right

  double Rms(int channel) const {
    double sum = 0;
    const size_t frames = samples.size() / 2;
    for (size_t i = 0; i < frames; ++i) sum += double(samples[i * 2 + size_t(channel)]) * samples[i * 2 + size_t(channel)];
    return frames ? std::sqrt(sum / double(frames)) : 0;
  }
  bool Silent() const {
    for (float sample : samples)
      if (std::fabs(sample) > 1e-6f) return false;
    return true;
  }
  // Upward zero crossings of the left channel per second.
  double Frequency() const {
    int crossings = 0;
    const size_t frames = samples.size() / 2;
    for (size_t i = 1; i < frames; ++i)
      if (samples[(i - 1) * 2] < 0 && samples[i * 2] >= 0) ++crossings;
    return frames ? crossings * double(kRate) / double(frames) : 0;
  }
};

inline Rendered Render(int frames) {
  Rendered rendered;
  rendered.samples.resize(size_t(frames) * 2);
  os::AudioDevice::RenderLoopback(rendered.samples);
  return rendered;
}

// A sine of `hertz` at full scale, 16-bit.
inline std::vector<uint8_t> ToneSamples(double hertz, int frames, int channels = 1, int rate = kRate) {
  std::vector<uint8_t> bytes(size_t(frames) * size_t(channels) * 2);
  for (int i = 0; i < frames; ++i) {
    const auto value = int16_t(std::lround(32000.0 * std::sin(2 * M_PI * hertz * i / rate)));
    for (int c = 0; c < channels; ++c) std::memcpy(&bytes[(size_t(i) * size_t(channels) + size_t(c)) * 2], &value, 2);
  }
  return bytes;
}

inline void Put32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

// A whole RIFF/WAVE file of 16-bit PCM holding `samples`.
inline std::string WaveFile(const std::vector<uint8_t>& samples, int channels = 1, int rate = kRate) {
  std::string file = "RIFF";
  Put32(file, uint32_t(4 + 8 + 16 + 8 + samples.size()));
  file += "WAVEfmt ";
  Put32(file, 16);
  Put32(file, uint32_t(1 | (channels << 16)));
  Put32(file, uint32_t(rate));
  Put32(file, uint32_t(rate * channels * 2));
  Put32(file, uint32_t((channels * 2) | (16 << 16)));
  file += "data";
  Put32(file, uint32_t(samples.size()));
  file.append(reinterpret_cast<const char*>(samples.data()), samples.size());
  return file;
}

}  // namespace audio_test
