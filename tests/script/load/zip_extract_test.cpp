// The in-memory unpacking of a compiled file's zipped body and of every
// entry of an archive: only stored and deflated entries whose bytes match
// their declared size and check sum are answered, and an entry that
// declares more than the cap or more than its compressed bytes can hold is
// refused before it is unpacked; a whole archive past its limits is refused
// before any entry is handed over.
#include "engine/script/load/zip_extract.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/support/zip_writer.h"

namespace {

// Negative window bits make zlib write a bare deflate stream without its own header and trailer,
// which is the form a zip entry's body has. The buffer is sized by deflateBound, so one deflate
// call with Z_FINISH can write the whole stream, and total_out then cuts off the unused tail.
std::string RawDeflate(const std::string& text) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, uLong(text.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = uInt(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = uInt(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// The sum is taken over the text before packing, since a zip header declares the check sum of the
// unpacked bytes.
uint32_t Crc(const std::string& text) {
  return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
}

// Size and check sum come in apart from the bytes, so a test can make a declaration disagree with
// the body. The bytes must already be in the form that the method names: RawDeflate output for
// Z_DEFLATED, plain text for 0.
ZipTestEntry RawEntry(const std::string& bytes, int method, uint64_t size, uint32_t crc) {
  ZipTestEntry entry;
  entry.name = "body.ybin";
  entry.data = bytes;
  entry.raw = true;
  entry.method = method;
  entry.rawSize = size;
  entry.rawCrc = crc;
  return entry;
}

// The archive of the one entry; with `relabel`, its method in both headers
// becomes that number (minizip writes only the methods it knows).
std::vector<uint8_t> Archive(const ZipTestEntry& entry, uint8_t relabel = 0) {
  TempFolder folder;
  const std::string path = folder / "body.zip";
  if (!WriteTestZip(path, {entry})) return {};
  std::ifstream file(path, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(file), {});
  if (relabel) {
    const size_t local = bytes.find("PK\x03\x04"), central = bytes.find("PK\x01\x02");
    if (local == std::string::npos || central == std::string::npos) return {};
    // The method is a little-endian 16-bit field at offset 8 of the local header and offset 10 of
    // the central one. Writing the low byte is enough, as the methods used here are below 256 and
    // leave the high byte zero. Both copies change together, so the headers still agree and the
    // method itself is what gets refused.
    bytes[local + 8] = char(relabel);
    bytes[central + 10] = char(relabel);
  }
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// This is 27 + 4000 = 4027 bytes; the long run of one letter packs to a small fraction of that, so
// packed and unpacked sizes are far apart.
const std::string kText = "object Main { int a = 1; }\n" + std::string(4000, 'x');

TEST(ZipExtract, SoundEntriesUnpackToTheirBytes) {
  for (int method : {0, Z_DEFLATED}) {
    SCOPED_TRACE(method);
    ZipTestEntry entry;
    entry.name = "body.ybin";
    entry.data = kText;
    entry.method = method;
    std::vector<uint8_t> out;
    ASSERT_TRUE(ExtractFirstZipEntry(Archive(entry), 1 << 20, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), kText);
  }
}

TEST(ZipExtract, EntriesThatDisagreeWithTheirDeclarationsAreRefused) {
  const std::string packed = RawDeflate(kText);
  const uint32_t crc = Crc(kText);
  struct Case {
    const char* what;
    ZipTestEntry entry;
    size_t cap;
    uint8_t relabel = 0;
  };
  // Each row spoils one thing and keeps the rest right. The cap row allows 4026 bytes for a
  // declared 4027. The last row declares 2000 times the packed length, while deflate reaches about
  // 1032 to 1 at best; its cap of 1 << 30 lies above that size, so the cap is not what refuses it.
  const Case cases[] = {
      // Bytes that a reader of the raw data would take as they are.
      {"bzip2", RawEntry(kText, 0, kText.size(), crc), 1 << 20, 12},
      {"an unknown method", RawEntry(kText, 0, kText.size(), crc), 1 << 20, 99},
      {"a wrong check sum", RawEntry(packed, Z_DEFLATED, kText.size(), crc ^ 1), 1 << 20},
      {"fewer bytes than declared", RawEntry(packed, Z_DEFLATED, kText.size() + 10, crc), 1 << 20},
      {"more bytes than declared", RawEntry(packed, Z_DEFLATED, kText.size() - 10, crc), 1 << 20},
      {"a stored size unlike its bytes", RawEntry(kText, 0, kText.size() + 1, crc), 1 << 20},
      {"a size past the cap", RawEntry(packed, Z_DEFLATED, kText.size(), crc), kText.size() - 1},
      {"a size no deflate stream reaches", RawEntry(packed, Z_DEFLATED, uint64_t(packed.size()) * 2000, crc),
       size_t(1) << 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> archive = Archive(c.entry, c.relabel);
    // An archive that could not be built comes back empty and would be refused too, so this keeps
    // such a failure from passing as the expected refusal.
    ASSERT_FALSE(archive.empty());
    // The output starts with old content, so finding it empty shows that a refusal clears it.
    std::vector<uint8_t> out{1, 2, 3};
    EXPECT_FALSE(ExtractFirstZipEntry(archive, c.cap, out));
    EXPECT_TRUE(out.empty());
  }
}

std::vector<uint8_t> ArchiveOf(const std::vector<ZipTestEntry>& entries) {
  TempFolder folder;
  const std::string path = folder / "all.zip";
  if (!WriteTestZip(path, entries)) return {};
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

ZipTestEntry Named(const std::string& name, const std::string& data) {
  ZipTestEntry entry;
  entry.name = name;
  entry.data = data;
  return entry;
}

// In order: number of entries, bytes of one entry, bytes of all entries together, length of a
// name.
constexpr ZipEntryLimits kRoomyLimits{8, 1 << 20, 1 << 21, 64};

using Handed = std::vector<std::pair<std::string, std::string>>;

// Name and bytes are copied into strings, so the collected pairs do not depend on views that
// belong to the callback. The callback accepts every entry, so a false result comes from the walk
// itself.
bool Walk(const std::vector<uint8_t>& archive, const ZipEntryLimits& limits, Handed& handed) {
  return ForEachZipEntry(archive, limits, [&](std::string_view name, std::span<const uint8_t> bytes) {
    handed.emplace_back(std::string(name), std::string(bytes.begin(), bytes.end()));
    return true;
  });
}

TEST(ZipEntryWalk, EveryEntryIsHandedOverInOrder) {
  // The empty entry stands between two others to show that a length of zero is handed over like
  // any other and does not end the walk.
  const std::vector<uint8_t> archive = ArchiveOf({Named("a.txt", kText), Named("empty", ""), Named("b.bin", "xyz")});
  Handed handed;
  ASSERT_TRUE(Walk(archive, kRoomyLimits, handed));
  const Handed expected = {{"a.txt", kText}, {"empty", ""}, {"b.bin", "xyz"}};
  EXPECT_EQ(handed, expected);
}

TEST(ZipEntryWalk, AnArchivePastItsLimitsHandsOverNothing) {
  const std::vector<uint8_t> archive = ArchiveOf({Named("first", "12345"), Named("second-name", "6789")});
  struct Case {
    const char* what;
    ZipEntryLimits limits;
  };
  // The archive holds 2 entries of 5 and 4 bytes with names of 5 and 11 letters, so the rows fail
  // on 2 > 1, 5 > 4, 9 > 8 and 11 > 6. In the rows for total bytes and name length the first entry
  // fits by itself, so an empty result shows that the limits are checked ahead of the first
  // hand-over.
  const Case cases[] = {
      {"more entries than allowed", {1, 1 << 20, 1 << 21, 64}},
      {"an entry larger than allowed", {8, 4, 1 << 21, 64}},
      {"more bytes together than allowed", {8, 1 << 20, 8, 64}},
      {"a name longer than allowed", {8, 1 << 20, 1 << 21, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Handed handed;
    EXPECT_FALSE(Walk(archive, c.limits, handed));
    EXPECT_TRUE(handed.empty());
  }
  Handed handed;
  // The signature of an end record with the rest of the record cut off.
  EXPECT_FALSE(Walk({'P', 'K', 5, 6, 0, 0}, kRoomyLimits, handed));
  EXPECT_TRUE(handed.empty());
}

TEST(ZipEntryWalk, ADamagedEntryOrARefusalEndsTheWalk) {
  // One flipped bit in the check sum leaves sizes and limits in order, so the fault shows when the
  // walk reaches this entry, after "sound" has been handed over.
  ZipTestEntry damaged = RawEntry(RawDeflate(kText), Z_DEFLATED, kText.size(), Crc(kText) ^ 1);
  damaged.name = "damaged";
  Handed handed;
  EXPECT_FALSE(Walk(ArchiveOf({Named("sound", "ok"), damaged, Named("after", "no")}), kRoomyLimits, handed));
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].first, "sound");

  int calls = 0;
  // The callback answers false on its first call and would answer true on a second, so a walk that
  // ignored the refusal would leave calls at 2.
  EXPECT_FALSE(ForEachZipEntry(ArchiveOf({Named("one", "1"), Named("two", "2")}), kRoomyLimits,
                               [&](std::string_view, std::span<const uint8_t>) { return ++calls > 1; }));
  EXPECT_EQ(calls, 1);
}

}  // namespace
