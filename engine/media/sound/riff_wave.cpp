#include "engine/media/sound/riff_wave.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/byte_reader.h"

namespace {

constexpr size_t kRiffHeader = 12;
// The largest wave file read whole: four minutes of CD-quality stereo are
// about 42 MB; more than this is refused rather than loaded.
constexpr std::streamoff kLargestWaveFile = std::streamoff(256) << 20;

bool IsTag(std::span<const uint8_t> bytes, const char* tag) {
  return bytes.size() == 4 && std::memcmp(bytes.data(), tag, 4) == 0;
}

// Calls `visit`(identifier, body) for each chunk of a RIFF image of the
// given form, until it answers false. The walk ends at the RIFF size or the
// end of the image, whichever comes first; a chunk that does not fit ends
// it. False when the image is not of that form.
template <typename Visit>
bool WalkRiff(std::span<const uint8_t> image, const char* form, Visit visit) {
  ByteReader reader(image);
  const bool riff = IsTag(reader.Bytes(4), "RIFF");
  const uint64_t riffEnd = 8 + uint64_t(reader.U32());
  if (!riff || !IsTag(reader.Bytes(4), form) || reader.Failed()) return false;
  const size_t end = size_t(std::min<uint64_t>(riffEnd, image.size()));
  ByteReader chunks(image.first(end));
  chunks.Seek(kRiffHeader);
  while (chunks.Remaining() >= 8) {
    std::span<const uint8_t> id = chunks.Bytes(4);
    const uint32_t size = chunks.U32();
    std::span<const uint8_t> body = chunks.Bytes(size);
    if (chunks.Failed()) break;
    if (!visit(id, body)) break;
    if (size % 2 && !chunks.Skip(1)) break;
  }
  return true;
}

}  // namespace

bool ParseRiffWave(std::span<const uint8_t> image, WaveFormat& format, std::span<const uint8_t>& data) {
  bool haveFormat = false, haveData = false, badFormat = false;
  const bool wave = WalkRiff(image, "WAVE", [&](std::span<const uint8_t> id, std::span<const uint8_t> body) {
    if (!haveFormat && IsTag(id, "fmt ")) {
      ByteReader reader(body);
      format.formatTag = reader.U16();
      format.channels = reader.U16();
      format.samplesPerSec = reader.U32();
      format.avgBytesPerSec = reader.U32();
      format.blockAlign = reader.U16();
      format.bitsPerSample = body.size() >= 16 ? reader.U16() : 0;
      const size_t least = format.formatTag == kWaveFormatPcm ? 16 : 14;
      badFormat = body.size() < least;
      haveFormat = !badFormat;
    } else if (!haveData && IsTag(id, "data")) {
      data = body;
      haveData = true;
    }
    return !badFormat && !(haveFormat && haveData);
  });
  return wave && haveFormat && haveData;
}

os::AudioFormat OutputFormat(const WaveFormat& format) {
  const bool pcm = format.formatTag == kWaveFormatPcm && (format.bitsPerSample == 8 || format.bitsPerSample == 16);
  const bool floats = format.formatTag == kWaveFormatFloat && format.bitsPerSample == 32;
  if (!pcm && !floats) return {};
  return {format.channels, format.bitsPerSample, int(std::min<uint32_t>(format.samplesPerSec, INT32_MAX))};
}

bool ReadWaveFile(const std::string& path, std::vector<uint8_t>& image, WaveFormat& format,
                  std::span<const uint8_t>& data) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return false;
  const std::streamoff size = file.tellg();
  if (size < 0 || size > kLargestWaveFile) return false;
  image.resize(size_t(size));
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(image.data()), size)) return false;
  return ParseRiffWave(image, format, data);
}

int ParseCdaTrack(std::span<const uint8_t> image) {
  int track = -1;
  WalkRiff(image, "CDDA", [&](std::span<const uint8_t> id, std::span<const uint8_t> body) {
    if (!IsTag(id, "fmt ")) return true;
    ByteReader reader(body);
    reader.U16();  // the format version
    const uint16_t number = reader.U16();
    if (!reader.Failed()) track = number;
    return false;
  });
  return track;
}
