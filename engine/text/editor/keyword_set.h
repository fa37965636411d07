// The keyword test of an editor document.
#pragma once

// A plain text document's test: no keywords; every byte but a
// letter, a digit or '_' delimits words.
class KeywordSet {
 public:
  virtual ~KeywordSet() = default;
  virtual void Load(const char* /*language*/) {}
  virtual bool IsKeyword(const char* /*word*/, int /*length*/) { return false; }
  bool IsDelimiter(char c) const;
  // A one-byte text that is a delimiter.
  bool IsDelimiterText(const char* text) const;
};

