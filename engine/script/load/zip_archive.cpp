/*
 * Opens a zip archive from a file or from memory through minizip, showing it real 32-bit values
 * where the central directory holds the marker 0xFFFFFFFF and the zip64 extra field has a value
 * that fits. Opening first finds the directory from the archive's end and walks its entries to
 * collect patches. Minizip then reads through callbacks that keep their own position in the source
 * and lay the patches over the bytes read, so the archive itself stays unchanged. The patches have
 * to be in place before minizip opens, and the source has to outlive its handle.
 */
#include "engine/script/load/zip_archive.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/core/byte_reader.h"

namespace {

constexpr uint32_t kZip64Marked = 0xFFFFFFFF;
constexpr uint32_t kZipEndSignature = 0x06054b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kZipEntrySignature = 0x02014b50;
constexpr size_t kZipEndSize = 22;
constexpr size_t kZip64LocatorSize = 20;
constexpr size_t kZip64EndSize = 56;
constexpr size_t kZipEntrySize = 46;
// The end record and the longest comment it may carry, with a zip64
// locator before it.
constexpr size_t kZipTailSize = kZipEndSize + 0xFFFF + kZip64LocatorSize;
// A central directory larger than this is left to minizip unviewed: the
// engine's archives hold at most 65536 entries of short names.
constexpr uint64_t kZipDirectoryCap = uint64_t(64) << 20;

std::vector<uint8_t> ReadArchiveBytes(ZipArchive::Source& source, uint64_t offset, size_t count) {
  std::vector<uint8_t> bytes(count);
  // A read past the end gives a shorter vector, so callers notice truncation by its length or
  // through the reader's failure.
  bytes.resize(source.ReadAt(offset, bytes.data(), count));
  return bytes;
}

struct CentralDirectory {
  uint64_t position = 0;  // in the file, whatever comes before the archive
  uint64_t size = 0;
};

// The zip64 end record's directory, found through the locator before the
// end record at `locatorAt`.
std::optional<CentralDirectory> Zip64Directory(ZipArchive::Source& source, uint64_t locatorAt) {
  const std::vector<uint8_t> locator = ReadArchiveBytes(source, locatorAt, kZip64LocatorSize);
  ByteReader in(locator);
  if (in.U32() != kZip64LocatorSignature || !in.Skip(4)) return std::nullopt;
  const uint64_t recordOffset = in.U64();
  if (in.Failed()) return std::nullopt;
  // The record stands where the locator says, or, with bytes before the
  // archive, right before the locator.
  for (uint64_t at : {recordOffset, locatorAt >= kZip64EndSize ? locatorAt - kZip64EndSize : recordOffset}) {
    const std::vector<uint8_t> record = ReadArchiveBytes(source, at, kZip64EndSize);
    ByteReader end(record);
    if (end.U32() != kZip64EndSignature || !end.Skip(36)) continue;
    const uint64_t size = end.U64();
    // The directory is taken to end where this record starts, so a size greater than the record's
    // position cannot be right.
    if (end.Failed() || size > at) continue;
    return CentralDirectory{at - size, size};
  }
  return std::nullopt;
}

std::optional<CentralDirectory> FindDirectory(ZipArchive::Source& source) {
  const uint64_t tailOffset = source.size > kZipTailSize ? source.size - kZipTailSize : 0;
  const std::vector<uint8_t> tail = ReadArchiveBytes(source, tailOffset, size_t(source.size - tailOffset));
  // Searches backwards, since a comment of unknown length may follow the end record. With a tail
  // of exactly 22 bytes the count starts at 1 and the body runs once, at 0; a shorter tail skips
  // the loop.
  for (size_t at = tail.size() >= kZipEndSize ? tail.size() - kZipEndSize + 1 : 0; at-- > 0;) {
    ByteReader end(std::span<const uint8_t>(tail).subspan(at));
    if (end.U32() != kZipEndSignature) continue;
    if (at >= kZip64LocatorSize)
      if (std::optional<CentralDirectory> zip64 = Zip64Directory(source, tailOffset + at - kZip64LocatorSize)) return zip64;
    end.Skip(8);
    const uint32_t size = end.U32();
    if (end.Failed() || size > tailOffset + at) return std::nullopt;
    // The position is counted back from the end record instead of read from it, which allows for
    // bytes before the archive: a record at 1000 with a directory of 200 bytes gives 800.
    return CentralDirectory{tailOffset + at - size, size};
  }
  return std::nullopt;
}

// The fixed fields that a zip64 extra field may stand for, in its order,
// and where each lies in a central directory entry.
constexpr size_t kZipUnpackedField = 24, kZipPackedField = 20, kZipLocalHeaderField = 42;

// Patches for the marked fixed values of one central directory entry,
// which starts at `base` in the file.
void PatchEntry(ByteReader entry, uint64_t base, std::vector<ZipArchive::Patch>& patches) {
  entry.Skip(kZipPackedField);
  const uint32_t packed = entry.U32();
  const uint32_t unpacked = entry.U32();
  const uint16_t nameLength = entry.U16();
  const uint16_t extraLength = entry.U16();
  entry.Skip(kZipLocalHeaderField - 32);  // the comment's length, the disk, the attributes
  const uint32_t localHeader = entry.U32();
  entry.Skip(nameLength);
  ByteReader extra(entry.Bytes(extraLength));
  if (entry.Failed()) return;
  while (extra.Remaining() >= 4) {
    const uint16_t tag = extra.U16();
    // Taking the whole field here moves past it, so fields with other tags need no further
    // skipping.
    ByteReader field(extra.Bytes(extra.U16()));
    if (extra.Failed()) return;
    if (tag != 1) continue;
    for (auto [value, place] : {std::pair{unpacked, kZipUnpackedField}, std::pair{packed, kZipPackedField},
                                std::pair{localHeader, kZipLocalHeaderField}}) {
      if (value != kZip64Marked) continue;
      // The extra field holds wide values for marked fields only, so one is read per marker, even
      // if it turns out too large to patch. With the unpacked size and local header marked but not
      // the packed size, the first 8 bytes patch base + 24 and the next 8 patch base + 42.
      const uint64_t wide = field.U64();
      if (field.Failed()) return;
      if (wide < kZip64Marked) patches.push_back({base + place, uint32_t(wide)});
    }
    return;
  }
}

std::vector<ZipArchive::Patch> Zip64Patches(ZipArchive::Source& source) {
  const std::optional<CentralDirectory> directory = FindDirectory(source);
  // Checked before the read below, which allocates the directory's full size.
  if (!directory || directory->size > kZipDirectoryCap) return {};
  const std::vector<uint8_t> bytes = ReadArchiveBytes(source, directory->position, size_t(directory->size));
  std::vector<ZipArchive::Patch> patches;
  ByteReader in(bytes);
  while (in.Remaining() >= kZipEntrySize) {
    const size_t start = in.Position();
    if (in.U32() != kZipEntrySignature) break;
    in.Skip(24);
    const size_t nameLength = in.U16(), extraLength = in.U16(), commentLength = in.U16();
    // Back to the entry's start, because PatchEntry counts its field offsets from the signature.
    in.Seek(start);
    PatchEntry(ByteReader(in.Bytes(kZipEntrySize + nameLength + extraLength)), directory->position + start, patches);
    if (in.Failed() || !in.Skip(commentLength)) break;
  }
  return patches;
}

ZipArchive::Source& SourceOf(voidpf stream) { return *static_cast<ZipArchive::Source*>(stream); }

// The opaque pointer is the source itself and serves as the stream; the name minizip passes is
// ignored.
voidpf OpenSource(voidpf opaque, const void*, int) { return opaque; }

uLong ReadSource(voidpf, voidpf stream, void* buffer, uLong size) {
  ZipArchive::Source& source = SourceOf(stream);
  const size_t count = source.ReadAt(source.position, buffer, size);
  source.position += count;
  return uLong(count);
}

uLong WriteNothing(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T TellSource(voidpf, voidpf stream) { return SourceOf(stream).position; }

long SeekSource(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  ZipArchive::Source& source = SourceOf(stream);
  uint64_t base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR)
    base = source.position;
  else if (origin == ZLIB_FILEFUNC_SEEK_END)
    base = source.size;
  // Compares with the room left after the base, so a huge offset cannot wrap around. With size 100
  // and position 90, moving 10 on is accepted and 11 is refused; from the end only 0 passes.
  if (offset > source.size - std::min(base, source.size)) return -1;
  source.position = base + offset;
  return 0;
}

int CloseNothing(voidpf, voidpf) { return 0; }
int NoError(voidpf, voidpf) { return 0; }

}  // namespace

size_t ZipArchive::Source::ReadAt(uint64_t offset, void* buffer, size_t count) {
  if (offset >= size || count == 0) return 0;
  count = size_t(std::min<uint64_t>(count, size - offset));
  size_t got = 0;
  if (file) {
    if (fseeko(file, off_t(offset), SEEK_SET) == 0) got = fread(buffer, 1, count, file);
  } else {
    std::memcpy(buffer, memory.data() + offset, count);
    got = count;
  }
  auto* bytes = static_cast<uint8_t*>(buffer);
  for (const Patch& patch : patches)
    for (int i = 0; i < 4; ++i) {
      // Patches are applied byte by byte, lowest byte first, as a read may begin or end inside a
      // field. A patch at 100 and a read from 102 puts the value's upper two bytes at the buffer's
      // start.
      const uint64_t at = patch.offset + uint64_t(i);
      if (at >= offset && at < offset + got) bytes[at - offset] = uint8_t(patch.value >> (8 * i));
    }
  return got;
}

ZipArchive::ZipArchive(const std::string& path) {
  if (path.empty()) return;
  source_.file = fopen(path.c_str(), "rbe");
  if (!source_.file) return;
  // Returning early from here on leaves the file open until the destructor closes it.
  if (fseeko(source_.file, 0, SEEK_END) != 0) return;
  const off_t size = ftello(source_.file);
  if (size < 0) return;
  source_.size = uint64_t(size);
  Open();
}

ZipArchive::ZipArchive(std::span<const uint8_t> bytes) {
  // Only a view is kept: the caller's bytes must stay valid as long as the archive is in use.
  source_.memory = bytes;
  source_.size = bytes.size();
  Open();
}

ZipArchive::~ZipArchive() {
  // Minizip goes first, as its handle reads through the source; its close callback does nothing,
  // so the file is closed here.
  if (zip_) unzClose(zip_);
  if (source_.file) fclose(source_.file);
}

void ZipArchive::Open() {
  // The scan runs while the source has no patches yet, so it sees the markers as stored.
  source_.patches = Zip64Patches(source_);
  zlib_filefunc64_def functions{};
  functions.zopen64_file = OpenSource;
  functions.zread_file = ReadSource;
  functions.zwrite_file = WriteNothing;
  functions.ztell64_file = TellSource;
  functions.zseek64_file = SeekSource;
  functions.zclose_file = CloseNothing;
  functions.zerror_file = NoError;
  // Minizip keeps this address, so the archive object must not move while the handle is open.
  functions.opaque = &source_;
  zip_ = unzOpen2_64("", &functions);
}
