/*
 * Tells word bytes by ASCII ranges alone, so each byte of a UTF-8 accented letter delimits.
 */
#include "engine/text/editor/keyword_set.h"

bool KeywordSet::IsDelimiter(char c) const {
  const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  return !word;
}

bool KeywordSet::IsDelimiterText(const char* text) const { return text && text[0] && !text[1] && IsDelimiter(text[0]); }
