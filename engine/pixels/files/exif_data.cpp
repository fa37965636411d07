/*
 * Finds the EXIF segment of a JPEG stream, lets libexif parse it, and spreads the entries over
 * ExifFields through one attribute table that holds each member's tag, kind and byte offset.
 * Reading and copying share one segment walk, which stops at the image data, the end marker or
 * bytes that are no segment. Fields must be initialised before they are filled, because replacing
 * a text frees the old pointer. Copying reads the source block, drops its thumbnail, serialises
 * it, splices it into the target's bytes in memory, and only then replaces the target by a rename.
 */
#include "engine/pixels/files/exif_data.h"

#include <libexif/exif-utils.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/byte_reader.h"
#include "engine/core/memory.h"

namespace {

// How much of a file is searched for its EXIF segment: the segments before
// the picture data, which a camera writes first.
constexpr size_t kExifSearchBytes = size_t{1} << 20;
// A segment's length field counts itself: a payload holds at most this.
constexpr size_t kMaxSegmentPayload = 65535 - 2;
// The array has no terminator beyond its two zero bytes, so sizeof gives 6, the number of bytes
// IsExifSegment compares.
constexpr uint8_t kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};

// These are the second bytes of markers; in the stream each follows a 0xFF.
constexpr uint8_t kMarkerSOI = 0xD8;
constexpr uint8_t kMarkerEOI = 0xD9;
constexpr uint8_t kMarkerSOS = 0xDA;
constexpr uint8_t kMarkerAPP0 = 0xE0;
constexpr uint8_t kMarkerAPP1 = 0xE1;

// Tags whose bytes are kept as a text, whatever their format.
constexpr uint16_t kTagExifVersion = 36864;
constexpr uint16_t kTagFlashPixVersion = 40960;
constexpr uint16_t kTagMakerNote = 37500;
constexpr uint16_t kTagUserComment = 37510;
constexpr uint16_t kTagComponentsConfiguration = 37121;
constexpr uint16_t kTagColorSpace = 40961;

// Built from the same macro list as the members of ExifFields, so each row's offset and size
// follow the struct when an attribute is added or moved. The kind must agree with the member's
// type, since FieldAt casts by it.
const ExifAttributeInfo kExifAttributes[] = {
#define WYM_EXIF_INFO(name, kind, tag, tag2, hidden) \
  {#name, ExifKind::kind, tag, tag2, ExifHidden::hidden, offsetof(ExifFields, name), sizeof(ExifFields::name)},
    WYM_EXIF_ATTRIBUTES(WYM_EXIF_INFO)
#undef WYM_EXIF_INFO
};

// Start to end covers marker, length field and payload, so that range can be copied unchanged. An
// APP0 at offset 2 with length 16 has its 14 payload bytes at 6 and ends at 20. The payload is a
// view into the stream, which must outlive it.
struct JpegSegment {
  uint8_t marker;
  size_t start;  // of the marker's 0xFF
  size_t end;    // past the payload
  std::span<const uint8_t> payload;
};

// One segment at the reader's cursor; nothing for the image data, the end
// of the picture, or bytes that are not a segment.
std::optional<JpegSegment> NextSegment(ByteReader& reader) {
  // Taken before any 0xFF fill bytes, so a copied segment keeps them.
  const size_t start = reader.Position();
  // A refused segment leaves the cursor moved, so a caller that needs the last good position must
  // store it itself, as SpliceExifSegment does.
  if (reader.U8() != 0xFF || reader.Failed()) return std::nullopt;
  uint8_t marker = reader.U8();
  while (marker == 0xFF && !reader.Failed()) marker = reader.U8();
  if (reader.Failed() || marker == kMarkerSOS || marker == kMarkerEOI) return std::nullopt;
  // These markers stand alone: no length field follows, and reading one would swallow the next
  // marker.
  if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) return JpegSegment{marker, start, reader.Position(), {}};
  const uint8_t high = reader.U8(), low = reader.U8();
  const size_t length = size_t(high) << 8 | low;
  // A length below 2 cannot even count its own field, and the subtraction below would wrap around
  // to a huge size.
  if (reader.Failed() || length < 2 || !reader.Contains(reader.Position(), length - 2)) return std::nullopt;
  std::span<const uint8_t> payload = reader.All().subspan(reader.Position(), length - 2);
  reader.Skip(length - 2);
  return JpegSegment{marker, start, reader.Position(), payload};
}

// Consumes both bytes, leaving the cursor at the first segment, where NextSegment expects it.
bool StartsJpeg(ByteReader& reader) { return reader.U8() == 0xFF && reader.U8() == kMarkerSOI && !reader.Failed(); }

// The header check matters because APP1 also carries other data, such as XMP, which must be
// neither parsed as EXIF nor removed.
bool IsExifSegment(const JpegSegment& segment) {
  return segment.marker == kMarkerAPP1 && segment.payload.size() >= sizeof(kExifHeader) &&
         std::memcmp(segment.payload.data(), kExifHeader, sizeof(kExifHeader)) == 0;
}

// Stops at the limit or the end of the file; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadFileBytes(const char* path, size_t limit) {
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes;
  std::vector<char> chunk(65536);
  while (file && bytes.size() < limit) {
    file.read(chunk.data(), std::streamsize(std::min(chunk.size(), limit - bytes.size())));
    // The last read usually falls short of the chunk, so only the count actually delivered is
    // appended.
    bytes.insert(bytes.end(), chunk.data(), chunk.data() + file.gcount());
  }
  return bytes;
}

// Whether the stream continues at offset with the image data or its end.
bool AtImageData(std::span<const uint8_t> jpeg, size_t offset) {
  // The segment walk ends the same way at the image data and at damaged bytes; this check tells
  // the two apart before a file is rewritten.
  ByteReader reader(jpeg);
  reader.Seek(offset);
  if (reader.U8() != 0xFF) return false;
  uint8_t marker = reader.U8();
  while (marker == 0xFF && !reader.Failed()) marker = reader.U8();
  return !reader.Failed() && (marker == kMarkerSOS || marker == kMarkerEOI);
}

// A block with only a thumbnail counts as filled too.
bool HasEntries(const ExifData* data) {
  for (int ifd = 0; ifd < EXIF_IFD_COUNT; ++ifd) {
    if (data->ifd[ifd] && data->ifd[ifd]->count > 0) return true;
  }
  return data->data && data->size > 0;
}

// T must be the member type that belongs to the attribute's kind, and the offset must come from
// the attribute table; neither is checked here.
template <class T>
T& FieldAt(ExifFields& fields, size_t offset) {
  return *reinterpret_cast<T*>(reinterpret_cast<char*>(&fields) + offset);
}

template <class T>
const T& FieldAt(const ExifFields& fields, size_t offset) {
  return *reinterpret_cast<const T*>(reinterpret_cast<const char*>(&fields) + offset);
}

void SetText(ExifFields& fields, const ExifAttributeInfo& attribute, std::span<const uint8_t> bytes) {
  // An empty entry leaves an earlier text in place, and a text meant for a numeric attribute is
  // ignored, so a char* is never written over a number.
  if (attribute.kind != ExifKind::String || bytes.empty()) return;
  char*& text = FieldAt<char*>(fields, attribute.offset);
  // The same tag may occur in several IFDs; the earlier text is freed before the later one takes
  // its place.
  MemFree(text);
  text = NewString(bytes.size(), reinterpret_cast<const char*>(bytes.data()));
}

void SetText(ExifFields& fields, const ExifAttributeInfo& attribute, const std::string& text) {
  SetText(fields, attribute, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Drops the fraction towards zero (2.9 gives 2, -2.9 gives -2) and clamps first, because casting a
// double outside the int32_t range is undefined. NaN passes both comparisons, so the caller must
// exclude it.
int32_t TruncatedInt(double value) {
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return int32_t(value);
}

// A number for a String attribute matches neither kind and changes nothing.
void SetNumber(ExifFields& fields, const ExifAttributeInfo& attribute, double value) {
  if (std::isnan(value)) return;
  if (attribute.kind == ExifKind::Int) FieldAt<int32_t>(fields, attribute.offset) = TruncatedInt(value);
  if (attribute.kind == ExifKind::Float) FieldAt<float>(fields, attribute.offset) = float(value);
}

// An UNDEFINED entry as a number: one byte, a 16-bit value, exactly three
// bytes or a 32-bit value, in the block's byte order; longer ones are -1.
double UndefinedNumber(std::span<const uint8_t> bytes, ExifByteOrder order) {
  switch (bytes.size()) {
    case 1:
      return bytes[0];
    case 2:
      return exif_get_short(bytes.data(), order);
    case 3:
      // The bytes 01 02 03 give 0x030201 = 197121 in Intel order and 0x010203 = 66051 in Motorola
      // order.
      return order == EXIF_BYTE_ORDER_INTEL ? bytes[0] | bytes[1] << 8 | bytes[2] << 16
                                            : bytes[0] << 16 | bytes[1] << 8 | bytes[2];
    case 4:
      return exif_get_long(bytes.data(), order);
    default:
      return -1;
  }
}

// The first component of a numeric entry; nothing for other formats or an
// entry too short for its format. A ratio with denominator 0 is -1.
std::optional<double> FirstNumber(const ExifEntry& entry, std::span<const uint8_t> bytes, ExifByteOrder order) {
  ByteReader reader(bytes);
  switch (entry.format) {
    case EXIF_FORMAT_SHORT: {
      auto value = reader.Bytes(2);
      return value.empty() ? std::nullopt : std::optional<double>(int16_t(exif_get_short(value.data(), order)));
    }
    case EXIF_FORMAT_LONG:
    case EXIF_FORMAT_SLONG: {
      auto value = reader.Bytes(4);
      return value.empty() ? std::nullopt : std::optional<double>(exif_get_slong(value.data(), order));
    }
    case EXIF_FORMAT_RATIONAL: {
      auto value = reader.Bytes(8);
      if (value.empty()) return std::nullopt;
      const ExifRational r = exif_get_rational(value.data(), order);
      // Tested before dividing: 1/200 gives 0.005, while a zero denominator would give infinity or
      // NaN.
      return r.denominator == 0 ? -1.0 : double(r.numerator) / double(r.denominator);
    }
    case EXIF_FORMAT_SRATIONAL: {
      auto value = reader.Bytes(8);
      if (value.empty()) return std::nullopt;
      const ExifSRational r = exif_get_srational(value.data(), order);
      return r.denominator == 0 ? -1.0 : double(r.numerator) / double(r.denominator);
    }
    case EXIF_FORMAT_UNDEFINED:
      if (bytes.empty()) return std::nullopt;
      return UndefinedNumber(bytes, order);
    default:
      return std::nullopt;
  }
}

// The first match in table order wins. A second tag of 0 means there is none and is not compared.
const ExifAttributeInfo* AttributeForTag(uint16_t tag) {
  for (const ExifAttributeInfo& attribute : kExifAttributes) {
    if (attribute.tag == tag || (attribute.secondTag != 0 && attribute.secondTag == tag)) return &attribute;
  }
  return nullptr;
}

void ApplyEntry(const ExifEntry& entry, ExifByteOrder order, ExifFields& fields) {
  const uint16_t tag = uint16_t(entry.tag);
  // Tag 0 is refused before the lookup: attributes without a tag store 0, so it would match the
  // first of them, Sensitivity.
  const ExifAttributeInfo* attribute = tag ? AttributeForTag(tag) : nullptr;
  if (!attribute) return;
  const std::span<const uint8_t> bytes(entry.data, entry.data ? entry.size : 0);
  // These tags are handled before the format is looked at. Their attributes are Strings, so an
  // UNDEFINED entry sent down the numeric path would be dropped by SetNumber.
  switch (tag) {
    case kTagExifVersion:
    case kTagFlashPixVersion:
    case kTagMakerNote:
    case kTagUserComment:
      return SetText(fields, *attribute, bytes);
    case kTagComponentsConfiguration: {
      std::string digits;
      // Each byte is a small component number turned into its digit: 1, 2, 3, 0 becomes "1230".
      for (uint8_t b : bytes) digits.push_back(char('0' + b));
      return SetText(fields, *attribute, digits);
    }
    case kTagColorSpace:
      if (bytes.size() >= 2) SetText(fields, *attribute, exif_get_short(bytes.data(), order) == 1 ? "sRGB" : "other");
      return;
    default:
      break;
  }
  if (entry.format == EXIF_FORMAT_ASCII) return SetText(fields, *attribute, bytes);
  if (auto number = FirstNumber(entry, bytes, order)) SetNumber(fields, *attribute, *number);
}

// Deletes the named file on every exit from its scope unless the path was cleared, which is how
// ReplaceFile says there is nothing left to remove.
struct TemporaryFile {
  std::string path;
  ~TemporaryFile() {
    if (!path.empty()) std::remove(path.c_str());
  }
};

// One write may take only part of the bytes, so the rest is offered again until none is left.
bool WriteAll(int descriptor, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written <= 0) return false;
    bytes = bytes.subspan(size_t(written));
  }
  return true;
}

// Writes the bytes beside `path` and renames them over it.
bool ReplaceFile(const char* path, std::span<const uint8_t> bytes) {
  // Keeping the temporary in the target's directory keeps both on one file system, which rename
  // needs. mkstemp replaces the six X in place, so the path then names the real file.
  TemporaryFile temporary{std::string(path) + ".exifXXXXXX"};
  const int descriptor = ::mkstemp(temporary.path.data());
  if (descriptor < 0) {
    // No file was created, so the destructor must not try to remove one.
    temporary.path.clear();
    return false;
  }
  const bool written = WriteAll(descriptor, bytes);
  // The descriptor is closed even after a failed write, and a failing close counts as failure
  // because it can report a delayed write error.
  if (::close(descriptor) != 0 || !written) return false;
  if (std::rename(temporary.path.c_str(), path) != 0) return false;
  temporary.path.clear();
  return true;
}

// The JPEG stream with `block` as its one EXIF segment, after the SOI
// marker and any APP0 segments; empty when the stream is not a JPEG.
std::vector<uint8_t> SpliceExifSegment(std::span<const uint8_t> jpeg, std::span<const uint8_t> block) {
  ByteReader reader(jpeg);
  if (!StartsJpeg(reader)) return {};
  std::vector<uint8_t> out{0xFF, kMarkerSOI};
  bool inserted = false;
  auto insert = [&] {
    // The length is big-endian and counts itself: a block of 300 bytes gives 302, written as 01
    // 2E. The block may hold at most kMaxSegmentPayload bytes, or the length would lose its upper
    // bits; CopyExifBlock checks this.
    out.insert(out.end(), {0xFF, kMarkerAPP1, uint8_t((block.size() + 2) >> 8), uint8_t((block.size() + 2) & 0xFF)});
    out.insert(out.end(), block.begin(), block.end());
    inserted = true;
  };
  // End of the last whole segment. From here the stream is copied verbatim, so it must not include
  // what the failed last NextSegment consumed.
  size_t rest = reader.Position();
  while (auto segment = NextSegment(reader)) {
    // The block goes in before the first segment that is not APP0, even if that one is the old
    // EXIF segment being left out.
    if (!inserted && segment->marker != kMarkerAPP0) insert();
    if (!IsExifSegment(*segment)) out.insert(out.end(), jpeg.begin() + segment->start, jpeg.begin() + segment->end);
    rest = reader.Position();
  }
  if (!AtImageData(jpeg, rest)) return {};
  // Reached when the stream held no segments or only APP0 ones before the image data.
  if (!inserted) insert();
  out.insert(out.end(), jpeg.begin() + rest, jpeg.end());
  return out;
}

}  // namespace

std::span<const ExifAttributeInfo> ExifAttributes() { return kExifAttributes; }

const ExifAttributeInfo* ExifAttributeAt(size_t offset) {
  for (const ExifAttributeInfo& attribute : kExifAttributes) {
    if (attribute.offset == offset) return &attribute;
  }
  return nullptr;
}

const ExifAttributeInfo* ExifAttributeNamed(const char* name) {
  if (!name) return nullptr;
  for (const ExifAttributeInfo& attribute : kExifAttributes) {
    if (std::strcmp(attribute.name, name) == 0) return &attribute;
  }
  return nullptr;
}

void ResetExifFields(ExifFields& fields) {
  for (const ExifAttributeInfo& attribute : kExifAttributes) {
    switch (attribute.kind) {
      case ExifKind::Int:
        FieldAt<int32_t>(fields, attribute.offset) = -1;
        break;
      case ExifKind::Float:
        FieldAt<float>(fields, attribute.offset) = -1.0f;
        break;
      case ExifKind::String:
        // Only forgets the pointer, so calling this on fields that still own texts leaks them;
        // ClearExifFields frees first.
        FieldAt<char*>(fields, attribute.offset) = nullptr;
        break;
    }
  }
  // This attribute is hidden only at exactly 0, so the -1 set by the loop would make an absent
  // value appear.
  fields.CompressBPP = 0.0f;
}

void ClearExifFields(ExifFields& fields) {
  for (const ExifAttributeInfo& attribute : kExifAttributes) {
    if (attribute.kind == ExifKind::String) MemFree(FieldAt<char*>(fields, attribute.offset));
  }
  ResetExifFields(fields);
}

// The rule decides whether zero is a value: a Flash of 0 is shown (Negative), an ExposureTime of 0
// is not (NotPositive). The initial -1 is hidden by both.
bool ExifAttributeHidden(const ExifFields& fields, const ExifAttributeInfo& attribute) {
  if (attribute.hidden == ExifHidden::Always) return true;
  if (attribute.kind == ExifKind::String) return FieldAt<char*>(fields, attribute.offset) == nullptr;
  const double value = attribute.kind == ExifKind::Int ? double(FieldAt<int32_t>(fields, attribute.offset))
                                                       : double(FieldAt<float>(fields, attribute.offset));
  switch (attribute.hidden) {
    case ExifHidden::BelowOne:
      return value < 1;
    case ExifHidden::Negative:
      return value < 0;
    case ExifHidden::NotPositive:
      return value <= 0;
    case ExifHidden::Zero:
      return value == 0;
    default:
      return false;
  }
}

// Nothing is reset here: attributes the block lacks keep their previous values, so clear the
// fields before reusing them for another picture.
void FillExifFields(ExifData* data, ExifFields& fields) {
  if (!data) return;
  const ExifByteOrder order = exif_data_get_byte_order(data);
  for (int ifd = 0; ifd < EXIF_IFD_COUNT; ++ifd) {
    const ExifContent* content = data->ifd[ifd];
    if (!content) continue;
    for (unsigned k = 0; k < content->count; ++k) {
      if (content->entries[k]) ApplyEntry(*content->entries[k], order, fields);
    }
  }
}

// The result points into the caller's bytes and is valid only as long as they are.
std::span<const uint8_t> FindExifSegment(std::span<const uint8_t> jpeg) {
  ByteReader reader(jpeg);
  if (!StartsJpeg(reader)) return {};
  while (auto segment = NextSegment(reader)) {
    if (IsExifSegment(*segment)) return segment->payload;
  }
  return {};
}

ExifBlock ReadExifBlock(std::span<const uint8_t> jpeg) {
  const std::span<const uint8_t> segment = FindExifSegment(jpeg);
  if (segment.empty()) return nullptr;
  ExifBlock block(exif_data_new());
  if (!block) return nullptr;
  // Read what the block holds, without the entries the standard would add.
  exif_data_unset_option(block.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_load_data(block.get(), segment.data(), unsigned(segment.size()));
  // The move is required: a conditional with nullptr as its other branch would otherwise try to
  // copy the unique_ptr.
  return HasEntries(block.get()) ? std::move(block) : nullptr;
}

ExifBlock ReadExifBlockFromFile(const char* path) {
  if (!path) return nullptr;
  // These bytes are gone on return; the block stays valid because libexif copies entry data into
  // its own memory.
  const std::vector<uint8_t> head = ReadFileBytes(path, kExifSearchBytes);
  return ReadExifBlock(head);
}

// A view into the block's memory, valid until the thumbnail is dropped or the block released.
std::span<const uint8_t> ExifThumbnailBytes(const ExifData* data) {
  if (!data || !data->data) return {};
  return std::span<const uint8_t>(data->data, data->size);
}

void DropExifThumbnail(ExifData* data) {
  if (!data) return;
  // exif_data_new allocates through libexif's default allocator, malloc.
  std::free(data->data);
  // Cleared so that releasing the block does not free the thumbnail a second time, and so that
  // saving writes none.
  data->data = nullptr;
  data->size = 0;
}

bool CopyExifBlock(const char* from, const char* to) {
  if (!from || !to) return false;
  ExifBlock block = ReadExifBlockFromFile(from);
  if (!block) return false;
  // Must come before saving: the thumbnail would otherwise count towards the one-segment limit.
  DropExifThumbnail(block.get());
  unsigned char* saved = nullptr;
  unsigned int savedSize = 0;
  exif_data_save_data(block.get(), &saved, &savedSize);
  // The buffer comes from libexif's malloc and is owned from here on, so the early returns below
  // free it too.
  const std::unique_ptr<unsigned char, decltype(&std::free)> owned(saved, &std::free);
  if (!saved || savedSize == 0 || savedSize > kMaxSegmentPayload) return false;
  const std::vector<uint8_t> target = ReadFileBytes(to, SIZE_MAX);
  const std::vector<uint8_t> spliced = SpliceExifSegment(target, std::span<const uint8_t>(saved, savedSize));
  // An empty result means the target was refused, and its file has not been touched yet.
  return !spliced.empty() && ReplaceFile(to, spliced);
}
