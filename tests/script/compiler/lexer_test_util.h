// Helpers of the lexer tests: scanning a text to its tokens, reading the
// keys of the registered errors, and a private temporary folder.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/script/compiler/error_list.h"
#include "engine/script/compiler/lexica.h"

struct Token {
  unsigned long code;
  std::string text;
  bool operator==(const Token&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Token& t) { return out << t.code << " \"" << t.text << "\""; }

// The messages of the entries of a list (the key of an undefined one).
inline std::vector<std::string> ErrorKeys(const ErrorList* list) {
  std::vector<std::string> keys;
  if (!list || !list->Entries()) return keys;
  ErrorNode* n = list->Entries();
  do {
    keys.push_back(n->type ? n->type->Name() : (n->extra ? n->extra : ""));
    n = n->Next();
  } while (n != list->Entries());
  return keys;
}

// Every token of `text` up to the end: its code and, for names, operators
// and numbers, its text.
inline std::vector<Token> ScanAll(Lexica& lexer, size_t limit = 100000) {
  std::vector<Token> tokens;
  for (unsigned long code = lexer.GetSym(); code != 0 && tokens.size() < limit; code = lexer.GetSym()) {
    const bool textual = code == 599 || code == 600 || code == 601 || (code >= 71 && code <= 78);
    tokens.push_back({code, textual ? lexer.Text() : ""});
  }
  return tokens;
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wym-lexer-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string file = path_ + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string path_;
};
