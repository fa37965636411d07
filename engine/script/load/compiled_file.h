// Compiled application and class files (".yexe", ".ybin"): the header with
// its file tag and flags, the log-on and string blocks, the zipped body and
// the coded body. The body is read into ScriptY text which the loader then
// compiles as it compiles a source file, so a compiled file gives exactly
// the objects, classes and trees that its source gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Bytes that hold a password: cleared before their memory is released.
class SecretBytes {
 public:
  SecretBytes() = default;
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;
  ~SecretBytes() { Clear(); }

  void Assign(std::span<const uint8_t> bytes);
  void Clear();
  std::span<const uint8_t> Bytes() const { return bytes_; }
  bool Empty() const { return bytes_.empty(); }
  bool Equals(std::span<const uint8_t> other) const;

 private:
  std::vector<uint8_t> bytes_;
};

// Header flags.
enum : uint8_t {
  kCompiledZipped = 0x1,
  kCompiledLogOn = 0x2,
  kCompiledStringBlock = 0x4,
};

constexpr size_t kCompiledHeaderSize = 36;
// A compiled file, and the body unpacked from a zipped one, are read up to
// this size.
constexpr size_t kCompiledFileCap = 64u << 20;

// What kind of file the body is read as.
enum class CompiledLayout { kObject, kApplication, kClass };

// A compiled file read into source text. `errorKey` names the first fault;
// `warnings` the parts that were skipped (the error log receives them, the
// load goes on).
struct CompiledSource {
  uint8_t flags = 0;
  SecretBytes logOn;
  SecretBytes stringBlock;
  std::string text;
  // The folder of the file read (file names in it may be relative to it).
  std::string folder;
  std::string errorKey;
  std::string errorDetail;
  std::vector<std::string> warnings;
};

// Whether the eight bytes are one of the two file tags.
bool IsCompiledFileTag(std::span<const uint8_t> tag);
// Reads the file at `path`: the tag is checked before anything else is
// read; false (with errorKey) for a file that cannot be used.
bool ReadCompiledFile(const char* path, CompiledLayout layout, CompiledSource& out);
// The same for the bytes of a whole file.
bool ReadCompiledBytes(std::span<const uint8_t> file, CompiledLayout layout, CompiledSource& out);

// The log-on question for a protected file: 0 when the user gave the
// password whose scrambled form is `expected`, else non-zero (cancelled).
int StartLogOnDialogue(std::span<const uint8_t> expected);

// The passwords that protected compiled files brought: the application's
// log-on block, the blocks of files accepted so far and the content
// password of the file read last (with a terminating zero).
class CompiledPasswords {
 public:
  static CompiledPasswords& Get();

  // Whether the file's log-on block needs no question: the application's
  // own, or one already accepted for that path.
  bool Accepted(const std::string& path, std::span<const uint8_t> logOn) const;
  void Accept(const std::string& path, std::span<const uint8_t> logOn);
  void SetApplicationLogOn(std::span<const uint8_t> logOn) { applicationLogOn_.Assign(logOn); }
  const SecretBytes& ApplicationLogOn() const { return applicationLogOn_; }
  void SetContentPassword(std::span<const uint8_t> text);
  const char* ContentPassword() const;
  void Clear();

 private:
  struct Record {
    std::string path;
    SecretBytes logOn;
  };
  SecretBytes applicationLogOn_;
  SecretBytes contentPassword_;
  std::vector<std::unique_ptr<Record>> records_;
};
