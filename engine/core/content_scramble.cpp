#include "engine/core/content_scramble.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/byte_reader.h"
#include "engine/core/files.h"
#include "engine/core/string_scramble.h"

namespace {

constexpr size_t kSignatureSize = sizeof kScrambledSignature;  // the signature and its NUL
// A power of two: the filler takes the key's low bits.
constexpr long kFillerModulus = 64;

struct FileCloser {
  void operator()(FILE* file) const { CloseFile(file); }
};

// The whole content of a file; nothing when it cannot be opened or read or
// is larger than the cap.
std::optional<std::vector<uint8_t>> ReadWholeFile(const char* path) {
  std::unique_ptr<FILE, FileCloser> file(OpenFile(path, "rb", false));
  if (!file || FileSeek(file.get(), 0, SEEK_END) != 0) return std::nullopt;
  const long size = FileTell(file.get());
  if (size < 0 || size > kScrambledMaximumSize || FileSeek(file.get(), 0, SEEK_SET) != 0) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (FileReadBin(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return std::nullopt;
  return bytes;
}

// The content with each whole 32-bit word XORed with the key, appended.
void AppendScrambledWords(ByteWriter& out, std::span<const uint8_t> content, uint32_t key) {
  ByteReader in(content);
  while (in.Remaining() >= 4) out.U32(in.U32() ^ key);
  out.Bytes(in.Bytes(in.Remaining()));
}

// The bytes a picture file of a kind the engine reads opens with.
bool OpensWithPictureSignature(std::span<const uint8_t> head) {
  static constexpr std::string_view kSignatures[] = {
      std::string_view("\x89PNG\r\n\x1a\n", 8), "GIF87a", "GIF89a", "\xff\xd8\xff", "BM"};
  const std::string_view text(reinterpret_cast<const char*>(head.data()), head.size());
  return std::any_of(std::begin(kSignatures), std::end(kSignatures),
                     [&](std::string_view signature) { return text.starts_with(signature); });
}

// The first bytes of a file, at most `count`.
std::vector<uint8_t> ReadFileHead(const char* path, size_t count) {
  std::unique_ptr<FILE, FileCloser> file(OpenFile(path, "rb", false));
  if (!file) return {};
  std::vector<uint8_t> bytes(count);
  bytes.resize(FileReadBin(bytes.data(), 1, count, file.get()));
  return bytes;
}

}  // namespace

size_t ScrambleFillerLength(long key) { return key > 0 ? static_cast<size_t>(key % kFillerModulus) : 0; }

bool IsEncrypted(const char* path) {
  std::unique_ptr<FILE, FileCloser> file(OpenFile(path, "rb", false));
  if (!file || FileSeek(file.get(), 0, SEEK_END) != 0) return false;
  if (FileTell(file.get()) <= kScrambledMinimumSize || FileSeek(file.get(), 0, SEEK_SET) != 0) return false;
  char head[kSignatureSize + 1] = {};
  if (FileReadBin(head, 1, kSignatureSize, file.get()) != kSignatureSize) return false;
  // Compared as a text: the signature must be followed by its NUL.
  return strcasecmp(head, kScrambledSignature) == 0;
}

bool EncrypteBits(std::span<uint8_t> data, const char* password) {
  const auto key = static_cast<uint32_t>(psw2key(password));
  ByteWriter scrambled;
  AppendScrambledWords(scrambled, data, key);
  std::copy(scrambled.Data().begin(), scrambled.Data().end(), data.begin());
  return true;
}

bool EncrypteFile(const char* from, const char* to, const char* password) {
  const long key = psw2key(password);
  const size_t filler = ScrambleFillerLength(key);
  const auto content = ReadWholeFile(from);
  if (!content) return false;
  ByteWriter out;
  out.Bytes(std::span(reinterpret_cast<const uint8_t*>(kScrambledSignature), kSignatureSize));
  // The filler copies the content's bytes that end one byte before its last
  // one; it is never read back, so a short content leaves zeros in front.
  const size_t size = content->size();
  for (size_t i = 0; i < filler; ++i) {
    const size_t at = size - filler - 1 + i;  // wraps past zero for short content
    out.U8(at < size ? (*content)[at] : 0);
  }
  AppendScrambledWords(out, *content, static_cast<uint32_t>(key));
  return ReplaceFileContent(to, out.Data().data(), out.Size());
}

bool DencrypteFile(const char* from, const char* to, const char* password) {
  const long key = psw2key(password);
  const size_t head = kSignatureSize + ScrambleFillerLength(key);
  const auto scrambled = ReadWholeFile(from);
  if (!scrambled || scrambled->size() < head) return false;
  ByteWriter plain;
  AppendScrambledWords(plain, std::span(*scrambled).subspan(head), static_cast<uint32_t>(key));
  return ReplaceFileContent(to, plain.Data().data(), plain.Size());
}

bool ComparePassword(const char* path, const char* password) {
  if (!path || !IsEncrypted(path)) return false;
  const long key = psw2key(password);
  const size_t head = kSignatureSize + ScrambleFillerLength(key);
  constexpr size_t kBodyStart = 8;  // enough for the longest picture signature
  const std::vector<uint8_t> bytes = ReadFileHead(path, head + kBodyStart);
  if (bytes.size() < head + kBodyStart) return false;
  ByteWriter plain;
  AppendScrambledWords(plain, std::span(bytes).subspan(head), static_cast<uint32_t>(key));
  return OpensWithPictureSignature(plain.Data());
}

bool CopyImage(const char* from, const char* to, const char* password) {
  if (password) return EncrypteFile(from, to, password);
  return FileCopy(from, to, true);
}
