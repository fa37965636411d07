// Zip archives are read through minizip with file functions over a span of
// memory: nothing is written to disk.
#include "engine/script/load/zip_extract.h"

#include <unzip.h>

#include <algorithm>
#include <cstring>

namespace {

struct MemoryArchive {
  std::span<const uint8_t> bytes;
  size_t position = 0;
};

voidpf OpenMemory(voidpf opaque, const void*, int) { return opaque; }

uLong ReadMemory(voidpf, voidpf stream, void* buffer, uLong size) {
  auto* archive = static_cast<MemoryArchive*>(stream);
  const size_t count = std::min<size_t>(size, archive->bytes.size() - archive->position);
  if (count) std::memcpy(buffer, archive->bytes.data() + archive->position, count);
  archive->position += count;
  return uLong(count);
}

uLong WriteMemory(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T TellMemory(voidpf, voidpf stream) { return static_cast<MemoryArchive*>(stream)->position; }

long SeekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* archive = static_cast<MemoryArchive*>(stream);
  const size_t size = archive->bytes.size();
  size_t base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR)
    base = archive->position;
  else if (origin == ZLIB_FILEFUNC_SEEK_END)
    base = size;
  if (offset > size - base) return -1;
  archive->position = base + size_t(offset);
  return 0;
}

int CloseMemory(voidpf, voidpf) { return 0; }
int ErrorMemory(voidpf, voidpf) { return 0; }

}  // namespace

bool ExtractFirstZipEntry(std::span<const uint8_t> bytes, size_t sizeCap, std::vector<uint8_t>& out) {
  out.clear();
  MemoryArchive archive{bytes};
  zlib_filefunc64_def functions{};
  functions.zopen64_file = OpenMemory;
  functions.zread_file = ReadMemory;
  functions.zwrite_file = WriteMemory;
  functions.ztell64_file = TellMemory;
  functions.zseek64_file = SeekMemory;
  functions.zclose_file = CloseMemory;
  functions.zerror_file = ErrorMemory;
  functions.opaque = &archive;
  unzFile zip = unzOpen2_64("", &functions);
  if (!zip) return false;
  bool ok = unzGoToFirstFile(zip) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK;
  if (ok) {
    // The declared size is not trusted: the entry is read in pieces up to
    // the cap and one byte past it tells that it is too large.
    uint8_t piece[16384];
    for (;;) {
      const int count = unzReadCurrentFile(zip, piece, sizeof piece);
      if (count < 0 || out.size() + size_t(count) > sizeCap) ok = false;
      if (count <= 0 || !ok) break;
      out.insert(out.end(), piece, piece + count);
    }
    if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
  }
  unzClose(zip);
  if (!ok) out.clear();
  return ok;
}
