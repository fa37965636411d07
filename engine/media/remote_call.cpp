/*
 * Splits the text of a call at its first "(", checks the part before it as a name and runs a
 * LiteralReader over the rest. The reader is a cursor that skips blanks before each token, so
 * blanks may stand between tokens but not inside the name. A failed literal can leave the cursor
 * moved, so ReadRemoteCall does not retry and gives no call at the first failure. The result holds
 * its own copies of the name and the strings.
 */
#include "engine/media/remote_call.h"

#include <cctype>
#include <charconv>

namespace {

// The most arguments one call carries.
constexpr size_t kMostArguments = 64;

// Views the text without owning it, so the text must outlive the reader.
class LiteralReader {
 public:
  explicit LiteralReader(std::string_view text) : text_(text) {}

  void SkipBlanks() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  bool Take(char c) {
    SkipBlanks();
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool AtEnd() {
    SkipBlanks();
    return at_ == text_.size();
  }

  std::optional<RemoteLiteral> Literal() {
    SkipBlanks();
    if (at_ >= text_.size()) return std::nullopt;
    const char c = text_[at_];
    if (c == '"') return Text();
    if (c == '-' || c == '+' || c == '.' || std::isdigit(static_cast<unsigned char>(c))) return Number();
    for (const auto& [word, value] :
         {std::pair<std::string_view, RemoteLiteral>{"True", true}, {"False", false}, {"null", RemoteNull{}}}) {
      if (text_.substr(at_, word.size()) != word) continue;
      const size_t after = at_ + word.size();
      // The word must end here: "Trueish" is refused instead of being read as True with letters
      // left over.
      if (after < text_.size() && IsNameChar(text_[after])) return std::nullopt;
      at_ = after;
      return value;
    }
    return std::nullopt;
  }

  static bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

 private:
  std::optional<RemoteLiteral> Text() {
    std::string out;
    for (++at_; at_ < text_.size(); ++at_) {
      char c = text_[at_];
      if (c == '"') {
        ++at_;
        return out;
      }
      if (c == '\\') {
        if (++at_ >= text_.size()) return std::nullopt;
        // The escapes \n, \t, \r, \\ and \" only.
        constexpr std::string_view kWritten = "ntr\\\"", kMeant = "\n\t\r\\\"";
        // The two strings run in parallel: "t" is at index 1 of kWritten and the tab at index 1 of
        // kMeant.
        const size_t escape = kWritten.find(text_[at_]);
        if (escape == std::string_view::npos) return std::nullopt;
        c = kMeant[escape];
      }
      out.push_back(c);
    }
    return std::nullopt;
  }

  std::optional<RemoteLiteral> Number() {
    size_t end = at_;
    if (text_[end] == '-' || text_[end] == '+') ++end;
    bool fraction = false;
    const size_t digitsFrom = end;
    while (end < text_.size() &&
           (std::isdigit(static_cast<unsigned char>(text_[end])) || text_[end] == '.' || text_[end] == 'e' ||
            text_[end] == 'E' ||
            ((text_[end] == '-' || text_[end] == '+') && (text_[end - 1] == 'e' || text_[end - 1] == 'E')))) {
      // Anything but a digit makes the number a double, so 1e3 is the double 1000. A malformed run
      // such as 1.2.3 is taken whole here and refused below, when from_chars stops short of its
      // end.
      fraction = fraction || !std::isdigit(static_cast<unsigned char>(text_[end]));
      ++end;
    }
    if (end == digitsFrom || (end < text_.size() && IsNameChar(text_[end]))) return std::nullopt;
    // from_chars takes no leading '+'.
    const size_t from = text_[at_] == '+' ? at_ + 1 : at_;
    const char* first = text_.data() + from;
    const char* last = text_.data() + end;
    at_ = end;
    if (!fraction) {
      int32_t whole = 0;
      const auto [stop, error] = std::from_chars(first, last, whole);
      // A whole number too large for int32_t falls through to the double: 3000000000 comes back as
      // 3e9.
      if (error == std::errc() && stop == last) return whole;
    }
    double number = 0;
    const auto [stop, error] = std::from_chars(first, last, number);
    if (error != std::errc() || stop != last) return std::nullopt;
    return number;
  }

  std::string_view text_;
  size_t at_ = 0;
};

}  // namespace

std::optional<RemoteCall> ReadRemoteCall(std::string_view text) {
  const size_t open = text.find('(');
  if (open == std::string_view::npos) return std::nullopt;
  std::string_view name = text.substr(0, open);
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) name.remove_prefix(1);
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) return std::nullopt;
  for (char c : name)
    if (!LiteralReader::IsNameChar(c)) return std::nullopt;
  RemoteCall call;
  call.method = std::string(name);
  LiteralReader reader(text.substr(open + 1));
  if (!reader.Take(')')) {
    do {
      auto literal = reader.Literal();
      // A 65th argument voids the call. So does a comma with no literal after it, as in "f(1,)".
      if (!literal || call.arguments.size() >= kMostArguments) return std::nullopt;
      call.arguments.push_back(std::move(*literal));
    } while (reader.Take(','));
    if (!reader.Take(')')) return std::nullopt;
  }
  // Text after the closing parenthesis voids the call, as in "f(1) g".
  if (!reader.AtEnd()) return std::nullopt;
  return call;
}
