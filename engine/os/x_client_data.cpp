/*
 * Turns what other X clients send into paths, clipboard formats, bitmaps and setting values, and
 * wraps bitmaps for the way out. The functions work on their arguments alone and keep no state, so
 * calls may come in any order. PathsOfUriList drops just the line that PathOfUri rejects and goes
 * on, while XSettingsString gives up on the whole property at the first damaged record, because a
 * record's start is known only by walking the ones before it. BmpFromDib and DibFromBmp are
 * opposites: one puts a 14-byte file header in front, the other checks its two letters and cuts it
 * off.
 */
#include "engine/os/x_client_data.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "engine/core/byte_reader.h"

namespace os {
namespace {

constexpr size_t kBmpFileHeader = 14;
// The order counts, as TextTargetNames hands this array out with the preferred name first.
// FormatsOfTargets only tests membership, so a name added here is also taken as text there.
const char* const kTextTargets[] = {"UTF8_STRING", "text/plain;charset=utf-8", "STRING", "TEXT", "text/plain"};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "file:///a%20b" or "file://localhost/a%20b" to "/a b"; empty for other
// addresses, malformed escapes and raw control characters.
std::string PathOfUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.substr(0, kScheme.size()) != kScheme) return {};
  uri.remove_prefix(kScheme.size());
  const size_t slash = uri.find('/');
  if (slash == std::string_view::npos) return {};
  const std::string_view host = uri.substr(0, slash);
  if (!host.empty() && host != "localhost") return {};
  uri.remove_prefix(slash);
  std::string path;
  for (size_t i = 0; i < uri.size(); ++i) {
    // An address holds no raw control characters: a zero byte would cut
    // the path short where it is opened.
    if (static_cast<unsigned char>(uri[i]) < 0x20 || uri[i] == 0x7f) return {};
    if (uri[i] != '%') {
      path.push_back(uri[i]);
      continue;
    }
    // Both digits must exist: in "/a%20" i is 2 and 4 < 5 passes, in "/a%2" 4 >= 4 is refused.
    if (i + 2 >= uri.size()) return {};
    const int high = HexValue(uri[i + 1]);
    const int low = HexValue(uri[i + 2]);
    // "%00" is refused for the same reason as a raw zero byte; other escaped control characters
    // are let through.
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return {};
    path.push_back(char(high * 16 + low));
    i += 2;
  }
  return path;
}

void PutLittle32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Has no bounds check, so the caller must know that four bytes follow `at`. BmpFromDib's test for
// 40 bytes covers its furthest read, bytes 32 to 35.
uint32_t Little32(const std::vector<uint8_t>& in, size_t at) {
  return uint32_t(in[at]) | uint32_t(in[at + 1]) << 8 | uint32_t(in[at + 2]) << 16 | uint32_t(in[at + 3]) << 24;
}

}  // namespace

std::span<const char* const> TextTargetNames() { return kTextTargets; }

std::vector<std::string> PathsOfUriList(const std::vector<uint8_t>& data) {
  std::vector<std::string> paths;
  std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\0')) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    std::string path = PathOfUri(line);
    if (!path.empty()) paths.push_back(std::move(path));
  }
  return paths;
}

std::vector<ClipboardFormat> FormatsOfTargets(const std::vector<std::string>& targets,
                                              const std::vector<std::string>& registered) {
  std::vector<ClipboardFormat> formats;
  auto add = [&](ClipboardFormat f) {
    if (std::find(formats.begin(), formats.end(), f) == formats.end()) formats.push_back(f);
  };
  for (const std::string& name : targets) {
    if (std::find_if(std::begin(kTextTargets), std::end(kTextTargets), [&](const char* t) { return name == t; }) !=
        std::end(kTextTargets)) {
      add(kClipboardText);
    } else if (name == "image/bmp") {
      add(kClipboardDib);
    } else {
      // Runs on after a match, so a name registered twice yields both of its formats.
      for (size_t r = 0; r < registered.size(); ++r) {
        if (registered[r] == name) add(kFirstRegisteredFormat + ClipboardFormat(r));
      }
    }
  }
  return formats;
}

std::vector<uint8_t> BmpFromDib(const std::vector<uint8_t>& dib) {
  // The vector starts zeroed, which leaves the reserved header bytes 6 to 9 at zero.
  std::vector<uint8_t> out(kBmpFileHeader + dib.size());
  out[0] = 'B';
  out[1] = 'M';
  PutLittle32(out, 2, uint32_t(kBmpFileHeader + dib.size()));
  uint64_t offset = kBmpFileHeader;
  if (dib.size() >= 40) {
    // Held in 64 bits so that a huge damaged size cannot wrap around before the offset is capped
    // below.
    const uint64_t header = Little32(dib, 0);
    const uint32_t bpp = uint32_t(dib[14]) | uint32_t(dib[15]) << 8;
    const uint32_t compression = Little32(dib, 16);
    uint32_t colours = Little32(dib, 32);
    // A count of zero means the full table for the depth, 256 entries at 8 bits. The depth test
    // also keeps the shift in range.
    if (colours == 0 && bpp <= 8) colours = 1u << bpp;
    // With compression 3 three 4-byte colour masks follow a 40-byte header; longer headers hold
    // them inside their own size.
    const uint64_t masks = (compression == 3 && header == 40) ? 12 : 0;
    // A 40-byte header at 8 bits with a zero count gives 14 + 40 + 0 + 256 * 4 = 1078.
    offset += header + masks + std::min<uint32_t>(colours, 256) * 4;
  }
  // A damaged header cannot point past the file.
  PutLittle32(out, 10, uint32_t(std::min<uint64_t>(offset, kBmpFileHeader + dib.size())));
  std::copy(dib.begin(), dib.end(), out.begin() + kBmpFileHeader);
  return out;
}

std::optional<std::vector<uint8_t>> DibFromBmp(const std::vector<uint8_t>& bmp) {
  // The length is tested first so that both letters can be read. Exactly 14 bytes give an empty
  // bitmap, not nullopt.
  if (bmp.size() < kBmpFileHeader || bmp[0] != 'B' || bmp[1] != 'M') return std::nullopt;
  return std::vector<uint8_t>(bmp.begin() + kBmpFileHeader, bmp.end());
}

namespace {

// ByteReader reads little-endian; a big-endian property swaps its words.
struct XSettingsReader {
  ByteReader in;
  bool bigEndian = false;
  uint16_t U16() {
    const uint16_t v = in.U16();
    return bigEndian ? uint16_t(v >> 8 | v << 8) : v;
  }
  uint32_t U32() {
    const uint32_t v = in.U32();
    return bigEndian ? __builtin_bswap32(v) : v;
  }
  // Skips the padding after `length` bytes to a multiple of 4.
  bool SkipPadding(size_t length) { return in.Skip((4 - length % 4) % 4); }
};

enum XSettingType : uint8_t { kXSettingInteger = 0, kXSettingString = 1, kXSettingColour = 2 };

}  // namespace

std::optional<std::string> XSettingsString(const std::vector<uint8_t>& property, std::string_view name) {
  XSettingsReader r{ByteReader(property.data(), property.size())};
  const uint8_t order = r.in.U8();
  if (order > 1) return std::nullopt;
  r.bigEndian = order == 1;
  r.in.Skip(3);
  r.U32();  // serial
  // A larger count is cut to the limit rather than refused, so a setting among the first 4096 is
  // still found.
  const uint32_t count = std::min(r.U32(), kMaxXSettingsCount);
  for (uint32_t i = 0; i < count && !r.in.Failed(); ++i) {
    const uint8_t type = r.in.U8();
    r.in.U8();
    const uint16_t nameLength = r.U16();
    const std::span<const uint8_t> settingName = r.in.Bytes(nameLength);
    r.SkipPadding(nameLength);
    r.U32();  // last change serial
    if (r.in.Failed()) return std::nullopt;
    // Only the string case uses this: an integer or colour of the wanted name is stepped over and
    // the search goes on.
    const bool wanted = std::string_view(reinterpret_cast<const char*>(settingName.data()), settingName.size()) == name;
    switch (type) {
      case kXSettingInteger:
        r.U32();
        break;
      case kXSettingString: {
        const uint32_t length = r.U32();
        const std::span<const uint8_t> value = r.in.Bytes(length);
        if (r.in.Failed() || value.size() != length) return std::nullopt;
        if (wanted) return std::string(value.begin(), value.end());
        r.SkipPadding(length);
        break;
      }
      case kXSettingColour:
        r.in.Skip(8);
        break;
      default:
        // The length of an unknown type is unknown too, so the next record cannot be located.
        return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace os

