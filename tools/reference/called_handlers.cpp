/*
 * Finds handler names by one forward scan over the raw text of each source file, without parsing
 * C++. The folder walk gathers and sorts the paths, then a fresh scanner per file adds to one
 * shared map. A scanner's read position and line counter have to advance together, because the
 * counter becomes part of the recorded place. The first place found for a name stays.
 */
#include "tools/reference/called_handlers.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

bool IsSource(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".cpp" || extension == ".h";
}

// "OnTop" passes. "Once" fails because its third character is not upper case, and "OnLoad failed"
// fails because of the space.
bool IsHandlerName(const std::string& text) {
  if (text.size() < 3 || text.compare(0, 2, "On") != 0 || !std::isupper(static_cast<unsigned char>(text[2])))
    return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Reads the literals of one file, stepping over comments, character
// literals and escapes.
class LiteralScanner {
 public:
  LiteralScanner(const std::string& text, std::string where, std::map<std::string, std::string>& names)
      : text_(text), where_(std::move(where)), names_(names) {}

  void Scan() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\n') {
        ++line_;
        ++at_;
      } else if (StartsWith("//")) {
        SkipTo("\n", false);
      } else if (StartsWith("/*")) {
        SkipTo("*/", true);
      } else if (StartsWith(kDeclaration)) {
        SkipDeclaration();
      } else if (c == '"') {
        ReadString(true);
      } else if (c == '\'') {
        SkipCharacter();
      } else {
        ++at_;
      }
    }
  }

 private:
  bool StartsWith(const char* prefix) const {
    return text_.compare(at_, std::char_traits<char>::length(prefix), prefix) == 0;
  }

  void SkipTo(const std::string& end, bool pastEnd) {
    const size_t found = text_.find(end, at_);
    // Without an end mark the rest of the text is skipped. With pastEnd false the scan stops on
    // the newline itself, which Scan then counts.
    const size_t stop = found == std::string::npos ? text_.size() : found + (pastEnd ? end.size() : 0);
    line_ += int(std::count(text_.begin() + long(at_), text_.begin() + long(stop), '\n'));
    at_ = stop;
  }

  // The events a class declares name handlers without calling them.
  static constexpr const char* kDeclaration = "DeclareEvents(";

  void SkipDeclaration() {
    // The position still stands on the first letter of kDeclaration, so its own parenthesis raises
    // the depth to 1 and the matching one ends the skip. Literals go through ReadString so that a
    // parenthesis inside one does not count.
    int depth = 0;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '"') {
        ReadString(false);
        continue;
      }
      if (c == '\n') ++line_;
      ++at_;
      if (c == '(') ++depth;
      if (c == ')' && --depth == 0) return;
    }
  }

  void ReadString(bool keep) {
    std::string literal;
    for (++at_; at_ < text_.size() && text_[at_] != '"' && text_[at_] != '\n'; ++at_) {
      // Drops the backslash and takes the next character as it is, so an escaped quote does not
      // end the literal.
      if (text_[at_] == '\\' && at_ + 1 < text_.size()) ++at_;
      literal += text_[at_];
    }
    if (at_ < text_.size() && text_[at_] == '"') ++at_;
    if (keep && IsHandlerName(literal)) names_.emplace(literal, where_ + ":" + std::to_string(line_));
  }

  void SkipCharacter() {
    for (++at_; at_ < text_.size() && text_[at_] != '\'' && text_[at_] != '\n'; ++at_)
      if (text_[at_] == '\\') ++at_;
    if (at_ < text_.size() && text_[at_] == '\'') ++at_;
  }

  const std::string& text_;
  const std::string where_;
  std::map<std::string, std::string>& names_;
  size_t at_ = 0;
  int line_ = 1;
};

}  // namespace

std::map<std::string, std::string> HandlerNamesInSources(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (it->is_regular_file() && IsSource(it->path())) files.push_back(it->path());
  // Directory order is unspecified; sorting keeps the place reported for a name the same from run
  // to run.
  std::sort(files.begin(), files.end());
  std::map<std::string, std::string> names;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    LiteralScanner(content, std::filesystem::relative(file, folder).string(), names).Scan();
  }
  return names;
}
