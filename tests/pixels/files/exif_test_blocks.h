// EXIF blocks made in the tests: TIFF structures of IFD 0, the EXIF IFD and
// IFD 1 (with an optional thumbnail) in either byte order, and JPEG streams
// carrying them, so that sound, Motorola-order and damaged blocks can be
// written entry by entry.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace exif_test {

enum Format : uint16_t { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kUndefined = 7, kSRational = 10 };

struct Entry {
  uint16_t tag;
  uint16_t format;
  uint32_t count;
  std::vector<uint8_t> value;  // already in the block's byte order
};

class BlockWriter {
 public:
  explicit BlockWriter(bool motorola = false) : motorola_(motorola) {}

  std::vector<uint8_t> U16(uint16_t v) const {
    return motorola_ ? std::vector<uint8_t>{uint8_t(v >> 8), uint8_t(v)}
                     : std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8)};
  }
  std::vector<uint8_t> U32(uint32_t v) const {
    std::vector<uint8_t> out =
        motorola_ ? std::vector<uint8_t>{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}
                  : std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return out;
  }

  Entry Short(uint16_t tag, uint16_t v) const { return {tag, kShort, 1, U16(v)}; }
  Entry Long(uint16_t tag, uint32_t v) const { return {tag, kLong, 1, U32(v)}; }
  Entry Rational(uint16_t tag, uint32_t numerator, uint32_t denominator, uint16_t format = kRational) const {
    std::vector<uint8_t> value = U32(numerator);
    const std::vector<uint8_t> d = U32(denominator);
    value.insert(value.end(), d.begin(), d.end());
    return {tag, format, 1, value};
  }
  Entry Ascii(uint16_t tag, const std::string& text) const {
    std::vector<uint8_t> value(text.begin(), text.end());
    value.push_back(0);
    return {tag, kAscii, uint32_t(value.size()), value};
  }
  Entry Undefined(uint16_t tag, std::vector<uint8_t> bytes) const {
    return {tag, kUndefined, uint32_t(bytes.size()), std::move(bytes)};
  }

  std::vector<Entry> ifd0, exif, ifd1;
  std::vector<uint8_t> thumbnail;

  // The TIFF structure: header, IFD 0 (with the EXIF IFD's pointer when
  // there are EXIF entries), the EXIF IFD, IFD 1 (with the thumbnail's
  // offset and length when there is one), the values of more than four
  // bytes, then the thumbnail.
  std::vector<uint8_t> Tiff() const {
    std::vector<Entry> first = ifd0, second = ifd1;
    const bool hasExif = !exif.empty();
    const bool hasThumbnail = !thumbnail.empty();
    if (hasExif) first.push_back(Long(34665, 0));
    if (hasThumbnail) {
      second.push_back(Long(513, 0));
      second.push_back(Long(514, uint32_t(thumbnail.size())));
    }
    const bool hasIfd1 = !second.empty();
    auto ifdSize = [](const std::vector<Entry>& e) { return uint32_t(2 + 12 * e.size() + 4); };
    const uint32_t ifd0At = 8;
    const uint32_t exifAt = ifd0At + ifdSize(first);
    const uint32_t ifd1At = exifAt + (hasExif ? ifdSize(exif) : 0);
    uint32_t dataAt = ifd1At + (hasIfd1 ? ifdSize(second) : 0);
    auto dataSize = [](const std::vector<Entry>& e) {
      uint32_t n = 0;
      for (const Entry& x : e)
        if (x.value.size() > 4) n += uint32_t(x.value.size());
      return n;
    };
    const uint32_t thumbnailAt = dataAt + dataSize(first) + dataSize(exif) + dataSize(second);
    if (hasExif) first.back().value = U32(exifAt);
    if (hasThumbnail) second[second.size() - 2].value = U32(thumbnailAt);

    std::vector<uint8_t> out = motorola_ ? std::vector<uint8_t>{'M', 'M'} : std::vector<uint8_t>{'I', 'I'};
    Append(out, U16(42));
    Append(out, U32(ifd0At));
    std::vector<uint8_t> data;
    auto writeIfd = [&](const std::vector<Entry>& entries, uint32_t next) {
      Append(out, U16(uint16_t(entries.size())));
      for (const Entry& e : entries) {
        Append(out, U16(e.tag));
        Append(out, U16(e.format));
        Append(out, U32(e.count));
        if (e.value.size() > 4) {
          Append(out, U32(dataAt + uint32_t(data.size())));
          Append(data, e.value);
        } else {
          std::vector<uint8_t> inline4 = e.value;
          inline4.resize(4, 0);
          Append(out, inline4);
        }
      }
      Append(out, U32(next));
    };
    writeIfd(first, hasIfd1 ? ifd1At : 0);
    if (hasExif) writeIfd(exif, 0);
    if (hasIfd1) writeIfd(second, 0);
    Append(out, data);
    Append(out, thumbnail);
    return out;
  }

 private:
  static void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) {
    out.insert(out.end(), more.begin(), more.end());
  }
  bool motorola_;
};

// An APP1 segment "Exif" holding the bytes, at most one segment long.
inline std::vector<uint8_t> ExifSegment(const std::vector<uint8_t>& tiff) {
  const size_t payload = std::min<size_t>(tiff.size(), 65535 - 2 - 6);
  const size_t length = payload + 6 + 2;
  std::vector<uint8_t> out{0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length), 'E', 'x', 'i', 'f', 0, 0};
  out.insert(out.end(), tiff.begin(), tiff.begin() + long(payload));
  return out;
}

// A JPEG stream with the EXIF segment right after its SOI marker: into a
// given JPEG, or around nothing (SOI, the segment, EOI).
inline std::vector<uint8_t> WithExif(const std::vector<uint8_t>& tiff, const std::vector<uint8_t>& jpeg = {}) {
  std::vector<uint8_t> out{0xFF, 0xD8};
  const std::vector<uint8_t> segment = ExifSegment(tiff);
  out.insert(out.end(), segment.begin(), segment.end());
  if (jpeg.size() >= 2) {
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  } else {
    out.insert(out.end(), {0xFF, 0xD9});
  }
  return out;
}

}  // namespace exif_test
