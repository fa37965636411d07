/*
 * Loads the keyword list of a language from a file and answers whether a word is in it. Until a
 * file has been opened, IsKeyword asks the script language's own table instead.
 */
#include "engine/text/editor/code_keyword_set.h"

#include <cstring>
#include <string>

#include "engine/core/memory.h"
#include "engine/script/compiler/lexica.h"
#include "engine/script/compiler/sy_parser.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/script_context.h"

namespace {

constexpr size_t kMaxLanguageName = 64;

// The name becomes one path component, so separators, colons and ".." are refused: "c" passes,
// "../c" does not.
bool PlainLanguageName(const char* name) {
  const size_t length = name ? std::strlen(name) : 0;
  if (length == 0 || length > kMaxLanguageName) return false;
  if (std::strcmp(name, ".") == 0 || std::strstr(name, "..")) return false;
  return std::strpbrk(name, "/\\:") == nullptr;
}

}  // namespace

std::optional<std::string> KeywordFilePath(const char* workingFolder, const char* language) {
  if (!PlainLanguageName(language)) return std::nullopt;
  // A null folder and "c" give "./supp/toolbox/code/CodeEditFrame/c/keywords".
  std::string path = workingFolder && *workingFolder ? workingFolder : ".";
  if (path.back() != '/') path += '/';
  return path + "supp/toolbox/code/CodeEditFrame/" + language + "/keywords";
}

void CodeKeywordSet::Load(const char* language) {
  if (!language || !*language) return;
  const char* working = g_scriptContext ? g_scriptContext->WorkingPath(nullptr) : nullptr;
  if (std::optional<std::string> path = KeywordFilePath(working, language)) LoadFile(path->c_str());
}

bool CodeKeywordSet::LoadFile(const char* path) {
  Lexica lexer;
  if (!path || lexer.PushLexica(path, 0) != 1) return false;
  // Must precede the first GetSym: a word reported under a keyword symbol would end the loop
  // below.
  lexer.IgnoreKeyword();
  // From here on the list counts as loaded, so an empty file means no keywords rather than the
  // fallback.
  keywords_.emplace();
  for (;;) {
    const unsigned long symbol = lexer.GetSym();
    if (symbol == kSymIdentifier) {
      AddKeyword(lexer.Text());
    } else if (symbol == kSymString) {
      char* literal = lexer.GetString();
      if (literal && *literal) AddKeyword(literal);
      // The literal is owned here; the set holds its own copy.
      MemFree(literal);
    } else {
      break;
    }
  }
  lexer.PopLexica();
  return true;
}

bool CodeKeywordSet::IsKeyword(const char* word, int length) {
  if (!word || length <= 0) return false;
  std::string name(word, size_t(length));
  if (keywords_) return keywords_->count(name) > 0;
  return ScriptYKeyWord(name.data(), 0) != kSymIdentifier;
}
