#include "engine/script/load/compiled_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/byte_reader.h"
#include "engine/core/paths.h"
#include "engine/script/load/compiled_decoder.h"
#include "engine/script/load/zip_extract.h"
#include "engine/script/module_registry.h"

namespace {

constexpr uint8_t kTagWym[8] = {'@', 'W', '@', 'Y', '@', 'M', '@', 0};
constexpr uint8_t kTagUlm[8] = {'@', 'U', '@', 'L', '@', 'M', '@', 0};
constexpr size_t kFlagsOffset = 12;
constexpr size_t kLogOnLengthOffset = 20;
constexpr size_t kStringLengthOffset = 21;

bool Fail(CompiledSource& out, const char* key) {
  out.errorKey = key;
  return false;
}

// The body after the header and its blocks; a zipped body is unpacked into
// `unpacked` and must start with a header of its own, which is skipped.
bool ReadBlocks(ByteReader& reader, CompiledSource& out, std::vector<uint8_t>& unpacked) {
  const std::span<const uint8_t> file = reader.All();
  out.flags = file[kFlagsOffset];
  reader.Seek(kCompiledHeaderSize);
  if (out.flags & kCompiledLogOn) out.logOn.Assign(reader.Bytes(file[kLogOnLengthOffset]));
  if (out.flags & kCompiledStringBlock) out.stringBlock.Assign(reader.Bytes(file[kStringLengthOffset]));
  if (reader.Failed()) return Fail(out, "CompiledFileDamaged");
  if (!(out.flags & kCompiledZipped)) return true;
  if (!ExtractFirstZipEntry(reader.Bytes(reader.Remaining()), kCompiledFileCap, unpacked))
    return Fail(out, "CompiledUnpackFailed");
  if (unpacked.size() < kCompiledHeaderSize || !IsCompiledFileTag(std::span(unpacked).first(8)))
    return Fail(out, "CompiledFileTag");
  reader = ByteReader(unpacked);
  reader.Seek(kCompiledHeaderSize);
  return true;
}

// An opened file, closed on every path out.
struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

void SecretBytes::Assign(std::span<const uint8_t> bytes) {
  Clear();
  bytes_.assign(bytes.begin(), bytes.end());
}

void SecretBytes::Clear() {
  // Through a volatile pointer, so the clearing is not dropped as a dead store.
  volatile uint8_t* p = bytes_.data();
  for (size_t i = 0; i < bytes_.size(); ++i) p[i] = 0;
  bytes_.clear();
}

bool SecretBytes::Equals(std::span<const uint8_t> other) const {
  return other.size() == bytes_.size() && std::equal(other.begin(), other.end(), bytes_.begin());
}

bool IsCompiledFileTag(std::span<const uint8_t> tag) {
  return tag.size() == 8 && (std::memcmp(tag.data(), kTagWym, 8) == 0 || std::memcmp(tag.data(), kTagUlm, 8) == 0);
}

bool ReadCompiledBytes(std::span<const uint8_t> file, CompiledLayout layout, CompiledSource& out) {
  if (file.size() < kCompiledHeaderSize || !IsCompiledFileTag(file.first(8))) return Fail(out, "CompiledFileTag");
  ByteReader reader(file);
  std::vector<uint8_t> unpacked;
  if (!ReadBlocks(reader, out, unpacked)) return false;
  return DecodeCompiledBody(reader, layout, out);
}

bool ReadCompiledFile(const char* path, CompiledLayout layout, CompiledSource& out) {
  std::unique_ptr<FILE, FileCloser> file(path ? std::fopen(path, "rb") : nullptr);
  if (!file) return Fail(out, "FileNotFound");
  // The tag alone first: a file of another kind is not read any further.
  uint8_t tag[8];
  if (std::fread(tag, 1, sizeof tag, file.get()) != sizeof tag || !IsCompiledFileTag(tag))
    return Fail(out, "CompiledFileTag");
  out.folder = GetFilePath(path);
  std::vector<uint8_t> bytes(tag, tag + sizeof tag);
  uint8_t piece[65536];
  for (size_t count; (count = std::fread(piece, 1, sizeof piece, file.get())) > 0;) {
    if (bytes.size() + count > kCompiledFileCap) return Fail(out, "CompiledFileTooLarge");
    bytes.insert(bytes.end(), piece, piece + count);
  }
  return ReadCompiledBytes(bytes, layout, out);
}

// The WYM_DIALOG_ANSWER test hook answers the question at once (0 gives
// the password); otherwise the controls' "Log On" dialogue asks, and without
// it the question is cancelled.
int StartLogOnDialogue(std::span<const uint8_t> expected) {
  if (const char* answer = std::getenv("WYM_DIALOG_ANSWER")) {
    std::fprintf(stderr, "Log On: Password:\n");
    return std::atoi(answer) == 0 ? 0 : 1;
  }
  if (const DialogueHooks hooks = RegisteredDialogueHooks(); hooks.logOn) return hooks.logOn(expected);
  return 1;
}

CompiledPasswords& CompiledPasswords::Get() {
  static CompiledPasswords passwords;
  return passwords;
}

bool CompiledPasswords::Accepted(const std::string& path, std::span<const uint8_t> logOn) const {
  if (!applicationLogOn_.Empty() && applicationLogOn_.Equals(logOn)) return true;
  for (const auto& record : records_)
    if (record->path == path) return true;
  return false;
}

void CompiledPasswords::Accept(const std::string& path, std::span<const uint8_t> logOn) {
  auto record = std::make_unique<Record>();
  record->path = path;
  record->logOn.Assign(logOn);
  records_.push_back(std::move(record));
}

void CompiledPasswords::SetContentPassword(std::span<const uint8_t> text) {
  std::vector<uint8_t> terminated(text.begin(), text.end());
  terminated.push_back(0);
  contentPassword_.Assign(terminated);
  volatile uint8_t* p = terminated.data();
  for (size_t i = 0; i < terminated.size(); ++i) p[i] = 0;
}

const char* CompiledPasswords::ContentPassword() const {
  return contentPassword_.Empty() ? nullptr : reinterpret_cast<const char*>(contentPassword_.Bytes().data());
}

void CompiledPasswords::Clear() {
  applicationLogOn_.Clear();
  contentPassword_.Clear();
  records_.clear();
}
