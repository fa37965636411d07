// The keyword test of the code editor: the words of a keyword file, or,
// without one, the keywords of the script language.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "engine/text/editor/keyword_set.h"

class CodeKeywordSet : public KeywordSet {
 public:
  // Reads the keyword file of the language under the working folder;
  // nothing without a language or when the file cannot be read.
  void Load(const char* language) override;
  // Reads a keyword file: identifiers and string literals up to the first
  // token of any other kind. False when it cannot be opened.
  bool LoadFile(const char* path);
  bool IsKeyword(const char* word, int length) override;
  void AddKeyword(const std::string& name) { keywords_->insert(name); }
  bool HasKeywordList() const { return keywords_.has_value(); }

 private:
  std::optional<std::set<std::string>> keywords_;
};

// The keyword file of a language: "<working>/supp/toolbox/code/CodeEditFrame/
// <language>/keywords". None when the language is not a plain name.
std::optional<std::string> KeywordFilePath(const char* workingFolder, const char* language);
