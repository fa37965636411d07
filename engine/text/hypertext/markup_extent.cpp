/*
 * Finds where a tag or an ht body ends, one character at a time, with a stack of frames for bodies
 * and the tags inside them. An opening bracket in a body pushes a tag, and a tag's braces may hold
 * a further body. Take returns true once the stack is empty.
 */
#include "engine/text/hypertext/markup_extent.h"

#include <cctype>

namespace {

// Enough of a tag to know a comment and the end of a body.
constexpr size_t kWordLength = 8;
// Bodies nested deeper than this are passed over as the braces around them
// say (their definitions are refused long before).
constexpr size_t kMaxFrames = 64;

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IsComment(const std::string& word) { return word.size() >= 2 && word[1] == '!'; }

// "</ht>" and "</html>", as the reader ends a body.
bool EndsBody(const std::string& word) {
  const std::string lower = Lower(word);
  return lower == "</ht>" || lower == "</html>";
}

}  // namespace

MarkupExtent::MarkupExtent(Start start) {
  Frame first;
  first.body = start == Start::kBody;
  frames_.push_back(first);
}

// Asks about c without taking it, so call it before Take(c).
bool MarkupExtent::EndsTag(char c) const {
  if (frames_.size() != 1 || frames_.back().body) return false;
  const Frame& tag = frames_.back();
  return c == '>' && !tag.quoted && tag.braces == 0;
}

// True only directly after the brace that closes the outermost pair; the next character resets it.
bool MarkupExtent::ClosedBraces() const {
  return frames_.size() == 1 && !frames_.back().body && frames_.back().closedBraces;
}

bool MarkupExtent::Take(char c) {
  if (frames_.empty()) return true;
  Frame& top = frames_.back();
  if (!top.body) {
    TakeInTag(top, c);
  } else if (c == '<') {
    Frame tag;
    tag.word = "<";
    frames_.push_back(tag);
  }
  return frames_.empty();
}

void MarkupExtent::TakeInTag(Frame& tag, char c) {
  // A comment ends at the first closing bracket; quotes and braces do not count in it.
  if (IsComment(tag.word)) {
    if (c == '>') EndTag();
    return;
  }
  if (!tag.opening.empty() && EnterBody(tag, c)) return;
  if (tag.quoted) {
    if (tag.escaped) tag.escaped = false;
    else if (c == '\\') tag.escaped = true;
    else if (c == '"') tag.quoted = false;
    return;
  }
  tag.closedBraces = false;
  // Blanks are skipped, so an end tag with a space before its bracket still matches.
  if (tag.word.size() < kWordLength && c != ' ' && c != '\t' && c != '\r' && c != '\n') tag.word += c;
  if (c == '"') {
    tag.quoted = true;
  } else if (c == '{') {
    ++tag.braces;
  } else if (c == '}') {
    if (tag.braces > 0) tag.closedBraces = --tag.braces == 0;
  } else if (c == '<' && tag.braces > 0) {
    tag.opening = "<";
  } else if (c == '>' && tag.braces == 0) {
    EndTag();
  }
}

bool MarkupExtent::EnterBody(Frame& tag, char c) {
  if (IsWordChar(c) && tag.opening.size() < kWordLength) {
    tag.opening += c;
    return false;
  }
  const std::string lower = Lower(tag.opening);
  // Cleared before the pushes, which may move the frames and leave tag dangling; the caller
  // returns at once on true.
  tag.opening.clear();
  if ((lower != "<ht" && lower != "<html") || frames_.size() >= kMaxFrames) return false;
  Frame body;
  body.body = true;
  Frame first;
  first.word = lower;
  frames_.push_back(body);
  frames_.push_back(first);
  // c ended the word but still belongs to the new tag.
  TakeInTag(frames_.back(), c);
  return true;
}

void MarkupExtent::EndTag() {
  // Read before the pop, which destroys the word.
  const bool endsBody = EndsBody(frames_.back().word);
  frames_.pop_back();
  if (endsBody && !frames_.empty() && frames_.back().body) frames_.pop_back();
}
