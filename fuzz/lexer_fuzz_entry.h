// One fuzz input through the lexer and both token scanners. The first byte
// chooses the dialect, the kind of source and which lexer operations run
// between tokens; the rest is the source. Shared by the libFuzzer target and
// the test that replays its corpus.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/memory.h"
#include "engine/script/compiler/lexica.h"
#include "engine/script/compiler/parser.h"
#include "engine/script/compiler/sy_parser.h"
#include "engine/script/compiler/symbol_codes.h"
#include "fuzz/fuzz_fail.h"

namespace lexer_fuzz {

enum : uint8_t {
  kPlainDialect = 0x01,
  kSourceKind = 0x06,  // 0 text, 2 memory stream, 4 file in byte mode, 6 file in text mode
  kFoldCase = 0x08,
  kPeek = 0x10,
  kRawContent = 0x20,
  kBackTrack = 0x40,
  kNestedSource = 0x80,
};

// A file holding the bytes, reachable by a path, removed with the object.
class MemoryFile {
 public:
  explicit MemoryFile(const std::string& bytes) : fd_(memfd_create("lexer-fuzz", 0)) {
    if (fd_ >= 0 && write(fd_, bytes.data(), bytes.size()) == ssize_t(bytes.size()))
      path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~MemoryFile() {
    if (fd_ >= 0) close(fd_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  const char* Path() const { return path_.empty() ? nullptr : path_.c_str(); }

 private:
  int fd_;
  std::string path_;
};

inline void Fail(const char* what) { FuzzFail("lexer", what); }

// Reads every value the token carries, as a compiler would.
inline void UseToken(Lexica& lexer, unsigned long code, size_t step) {
  (void)lexer.IntVal();
  (void)lexer.DoubleVal();
  (void)lexer.CharVal();
  if (char* name = lexer.GetName())
    if (std::strlen(name) > size_t(kMaxTokenLength)) Fail("token text too long");
  if (code == kSymString && step % 2 == 0) MemFree(lexer.GetString());
  if (code == kSymWideString && step % 2 == 0) {
    Bit16ArrayVal* wide = lexer.GetWString();
    if (WideTextCount(wide) >= uint32_t(kMaxWideStringLength)) Fail("wide string too long");
    MemFree(wide);
  }
}

inline int RunLexerFuzzInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  SYParser scriptY;
  Parser plain;
  Parser* dialect = (mode & kPlainDialect) ? &plain : static_cast<Parser*>(&scriptY);
  MemoryFile file(text);
  Lexica lexer;
  bool opened = false;
  switch (mode & kSourceKind) {
    case 2:
      if (FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "r"))
        opened = lexer.PushLexica(stream, "memory", dialect) == 1;
      break;
    case 4:
    case 6:
      if (file.Path()) opened = lexer.PushLexica(file.Path(), 0, dialect, (mode & kSourceKind) == 4) == 1;
      break;
  }
  if (!opened) lexer.PushLexica(text.c_str(), 1, dialect);
  if (mode & kFoldCase) lexer.IgnoreCase();

  // Every token consumes input, except the one a peek leaves for the next
  // read; a back-track rereads the input once.
  const size_t bound = 8 * size + 64;
  LexicaStatus status;
  bool saved = false;
  bool backTracked = false;
  bool nested = false;
  for (size_t step = 0;; ++step) {
    if (step > bound) Fail("the scan does not end");
    unsigned long code;
    if ((mode & kPeek) && step % 3 == 1) {
      lexer.PeerSym();
      lexer.RestoreSym();
      code = lexer.GetSym();
    } else {
      code = lexer.GetSym();
    }
    UseToken(lexer, code, step);
    if ((mode & kRawContent) && (code == kSymLParen || code == kSymLBrace)) {
      std::string raw;
      if (code == kSymLParen)
        lexer.GetParentheseContent(raw);
      else
        lexer.GetCurlyBracketContent(raw);
    }
    if ((mode & kBackTrack) && !saved && step == 1) {
      lexer.GetStatus(status);
      saved = true;
    }
    if ((mode & kNestedSource) && !nested && code == kSymSemicolon) {
      nested = true;
      lexer.PushLexica(text.c_str(), 1, dialect);
      for (size_t inner = 0; lexer.GetSym() != kSymEnd; ++inner)
        if (inner > bound) Fail("the nested scan does not end");
      lexer.PopLexica(0);
    }
    if (code == kSymEnd) {
      if (!saved || backTracked) break;
      backTracked = true;
      lexer.SetStatus(status);
    }
  }
  lexer.PopLexica(0);
  return 0;
}

}  // namespace lexer_fuzz
