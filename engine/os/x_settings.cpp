#include "engine/os/x_settings.h"

#include "engine/core/byte_reader.h"

namespace os {
namespace {

enum SettingType : uint8_t { kSettingInteger = 0, kSettingString = 1, kSettingColour = 2 };
// The property begins with its byte order: 0 least significant byte first.
constexpr uint8_t kMsbFirst = 1;
// Far more settings than any desktop publishes; a larger count is damage.
constexpr uint32_t kMostSettings = 4096;

uint16_t Swap16(uint16_t v) { return uint16_t((v >> 8) | (v << 8)); }
uint32_t Swap32(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

size_t Padded(size_t n) { return (n + 3) & ~size_t(3); }

// Reads the property's numbers in its own byte order.
class SettingsReader {
 public:
  SettingsReader(std::span<const uint8_t> bytes, bool msb) : reader_(bytes), msb_(msb) {}
  uint16_t U16() { return msb_ ? Swap16(reader_.U16()) : reader_.U16(); }
  uint32_t U32() { return msb_ ? Swap32(reader_.U32()) : reader_.U32(); }
  ByteReader& Bytes() { return reader_; }

 private:
  ByteReader reader_;
  bool msb_;
};

// Moves past a setting's value; false when it does not fit.
bool SkipValue(SettingsReader& in, uint8_t type) {
  switch (type) {
    case kSettingInteger:
      return in.Bytes().Skip(4);
    case kSettingString: {
      const uint32_t length = in.U32();
      return !in.Bytes().Failed() && in.Bytes().Skip(Padded(length));
    }
    case kSettingColour:
      return in.Bytes().Skip(8);
    default:
      return false;
  }
}

}  // namespace

std::optional<int32_t> XSettingsInteger(std::span<const uint8_t> property, std::string_view name) {
  if (property.empty()) return std::nullopt;
  SettingsReader in(property, property[0] == kMsbFirst);
  in.Bytes().Skip(4);
  in.U32();  // serial
  const uint32_t count = in.U32();
  if (in.Bytes().Failed() || count > kMostSettings) return std::nullopt;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t type = in.Bytes().U8();
    in.Bytes().Skip(1);
    const uint16_t nameLength = in.U16();
    const std::span<const uint8_t> settingName = in.Bytes().Bytes(nameLength);
    in.Bytes().Skip(Padded(nameLength) - nameLength);
    in.U32();  // serial of the last change
    if (in.Bytes().Failed()) return std::nullopt;
    const std::string_view read(reinterpret_cast<const char*>(settingName.data()), settingName.size());
    if (type == kSettingInteger && read == name) {
      const int32_t value = int32_t(in.U32());
      if (in.Bytes().Failed()) return std::nullopt;
      return value;
    }
    if (!SkipValue(in, type)) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace os
