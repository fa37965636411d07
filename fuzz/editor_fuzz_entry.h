// One fuzz input through the editor's readers. The first byte chooses what
// the rest is: a text file read and split into the document's lines, which
// join back to the text with the returns before feeds dropped and every
// line's comment depth known; or a keyword file read up to its first token
// of another kind, whose words then colour a line of the same bytes.
// Shared by the libFuzzer target and the test that replays its corpus.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/text/editor/code_keyword_set.h"
#include "engine/text/editor/code_token.h"
#include "engine/text/editor/multiline_text.h"
#include "engine/text/editor/text_file.h"
#include "fuzz/fuzz_fail.h"

namespace editor_fuzz {

enum : uint8_t { kKeywordFile = 0x01 };

inline void Fail(const char* what) { FuzzFail("editor", what); }

// A file holding the bytes, reachable by a path, closed with the object.
class EditorInputFile {
 public:
  explicit EditorInputFile(const std::string& bytes) : fd_(memfd_create("editor-fuzz", 0)) {
    if (fd_ >= 0 && write(fd_, bytes.data(), bytes.size()) == ssize_t(bytes.size()))
      path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~EditorInputFile() {
    if (fd_ >= 0) close(fd_);
  }
  EditorInputFile(const EditorInputFile&) = delete;
  EditorInputFile& operator=(const EditorInputFile&) = delete;
  const char* Path() const { return path_.empty() ? nullptr : path_.c_str(); }

 private:
  int fd_;
  std::string path_;
};

// The text a document's lines join back to: up to the first zero byte, a
// return before a feed dropped, a feed after the last line.
inline std::string ExpectedJoin(const std::string& read) {
  std::string text(read.c_str());
  std::string joined;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) joined += text[i];
  if (joined.empty() || joined.back() != '\n') joined += '\n';
  return joined;
}

inline void SplitTextFile(const std::string& bytes) {
  EditorInputFile file(bytes);
  if (!file.Path()) return;
  const std::optional<std::string> read = ReadTextFile(file.Path(), 0);
  if (!read) Fail("a readable file was refused");
  if (*read != bytes) Fail("the bytes read differ from the file");
  auto* document = new MultilineText(0, "document", nullptr);
  document->SplitTextIntoLines(read->c_str());
  int lines = 0;
  CodeLine* line = document->FirstLine();
  do {
    if (line->startDepth == kUnknownCommentDepth) Fail("a line without its comment depth");
    ++lines;
    line = line->NextLine();
  } while (line != document->FirstLine());
  if (lines > kMaxDocumentLines) Fail("more lines than the cap");
  if (lines < kMaxDocumentLines && document->JoinLineTexts() != ExpectedJoin(*read))
    Fail("the lines do not join back to the text");
  TreeNode::Free(document);
}

inline void ReadKeywordFile(const std::string& bytes) {
  EditorInputFile file(bytes);
  if (!file.Path()) return;
  CodeKeywordSet keywords;
  if (!keywords.LoadFile(file.Path())) Fail("a keyword file could not be opened");
  const std::string line(bytes.c_str());
  uint16_t state = kCodeTokenNormal;
  int16_t depth = 0;
  for (size_t at = 0; at < line.size();) {
    CodeTokenKind kind = CodeTokenKind::kPlain;
    const int length = NextCodeToken(line.c_str() + at, state, depth, &keywords, kind);
    if (length < 0 || at + size_t(length) > line.size()) Fail("a token runs past its line");
    if (depth < 0) Fail("a negative comment depth");
    at += length > 0 ? size_t(length) : 1;
  }
}

inline int RunEditorFuzzInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & kKeywordFile)
    ReadKeywordFile(bytes);
  else
    SplitTextFile(bytes);
  return 0;
}

}  // namespace editor_fuzz
