/*
 * Copies, splits, joins and encodes short strings, and finds unused child names. The functions
 * fall into two groups: those on plain C strings write into a buffer or list the caller passes,
 * and those on std::string return a new value. The name search is the exception, as its result
 * lies in the shared text buffer and lasts until that buffer's next use.
 */
#include "engine/core/text_utils.h"

#include <cstdio>
#include <cstring>

#include "engine/core/core_context.h"
#include "engine/core/named_node.h"

namespace {

constexpr int kMaxFreeNameNumber = 998;

bool IsItemEnd(char c) { return c == 0 || c == '\n' || c == '\f' || c == ',' || c == ';'; }
// Blanks and tabs are gaps but do not end an item, so "a b, c" splits into "a b" and "c".
bool IsItemGap(char c) { return c == '\t' || c == '\n' || c == '\f' || c == ' ' || c == ',' || c == ';'; }

// Writes candidates into the shared buffer until the parent has no child of that name. Without a
// parent the first candidate is returned unchecked.
template <typename Format>
char* FirstFreeName(NamedNode* parent, Format format) {
  char* buffer = SharedTextBuffer();
  for (int n = 1; n <= kMaxFreeNameNumber; ++n) {
    format(buffer, n);
    if (!parent || !parent->MyChild(buffer)) return buffer;
  }
  return nullptr;
}

}  // namespace

// A null source gives an empty string, so out needs room for the zero even then.
void CaptalizeString(char* out, const char* source, int n) {
  int i = 0;
  for (; source && i < n && source[i]; ++i) {
    const char c = source[i];
    out[i] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
  }
  out[i] = 0;
}

void LowercaseString(char* out, const char* source, int n) {
  if (n < 1) return;
  int i = 0;
  for (; source && i < n - 1 && source[i]; ++i) {
    const char c = source[i];
    out[i] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  }
  out[i] = 0;
}

bool InString(const char* word, const char* list) {
  if (!word || !list) return false;
  const size_t length = std::strlen(word);
  for (const char* item = list;;) {
    const char* comma = std::strchr(item, ',');
    // Items are compared untrimmed: "a, b" holds " b" but not "b". An empty word matches an empty
    // item, as in "a,,b".
    const size_t itemLength = comma ? size_t(comma - item) : std::strlen(item);
    if (itemLength == length && std::strncmp(item, word, length) == 0) return true;
    if (!comma) return false;
    item = comma + 1;
  }
}

void IsolateString(const char* text, List<char*>& items) {
  if (!text) return;
  while (*text == ' ') ++text;
  while (*text) {
    size_t length = 0;
    while (!IsItemEnd(text[length])) ++length;
    // Reached when the text starts with a separator: ",a" adds nothing. Later runs of separators
    // are skipped as one gap.
    if (length == 0) return;
    items.Append(NewString(length, text));
    text += length;
    if (!*text) return;
    ++text;
    while (IsItemGap(*text)) ++text;
  }
}

void IsolateStringWithSeparator(const char* text, List<char*>& items, char separator) {
  if (!text) return;
  while (*text) {
    size_t length = 0;
    while (text[length] && text[length] != separator) ++length;
    if (length == 0) return;
    // Blanks are skipped after a separator but kept before it and at the start: " a ; b" split at
    // ';' gives " a " and "b".
    items.Append(NewString(length, text));
    text += length;
    if (!*text) return;
    while (*text == ' ' || *text == separator) ++text;
  }
}

char* AskForName(const char* base, NamedNode* parent) {
  return FirstFreeName(parent, [&](char* buffer, int n) { std::snprintf(buffer, kTextBufferSize, "%s%d", base, n); });
}

char* AskForIndexedName(const char* base, NamedNode* parent, int index) {
  return FirstFreeName(
      parent, [&](char* buffer, int n) { std::snprintf(buffer, kTextBufferSize, "%s_%d_%d", base, index, n); });
}

std::string JoinPath(const std::string& folder, const char* name) {
  std::string path = folder;
  // An empty folder gets no slash, so the name stays relative.
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  return path + name;
}

std::string UrlEncode(std::string_view text, std::string_view plainMarks) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Unsigned, so that the shift below gives a valid index: 0xE9 becomes "%E9", from 14 and 9.
    const auto byte = static_cast<unsigned char>(c);
    // Tested before the blank, so a blank listed in plainMarks stays a blank. A zero byte is
    // encoded even if listed.
    const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                       (byte && plainMarks.find(c) != std::string_view::npos);
    if (plain) {
      out += c;
    } else if (byte == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

std::string EscapeMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // One pass over the input, so the ampersands added here are not escaped again. Escaping a result
  // a second time does change it: "&lt;" becomes "&amp;lt;".
  for (const char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}
