// Small text functions: case conversion, comma lists, splitting and free
// child names.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/list.h"

class NamedNode;

// Copies at most n characters upper-cased, then a zero (out holds n + 1).
void CaptalizeString(char* out, const char* source, int n);
// Copies at most n - 1 characters lower-cased, then a zero (out holds n).
void LowercaseString(char* out, const char* source, int n);
// Whether `word` is one item of the comma list (exact comparison).
bool InString(const char* word, const char* list);
// Appends each item of `text` to `items` as a new engine string.
void IsolateString(const char* text, List<char*>& items);
void IsolateStringWithSeparator(const char* text, List<char*>& items, char separator);
// The first free child name "<base><n>" or "<base>_<index>_<n>" (n from 1 to
// 998) in the shared text buffer; null when every one is taken.
char* AskForName(const char* base, NamedNode* parent);
char* AskForIndexedName(const char* base, NamedNode* parent, int index);

// `folder` and `name` joined by one '/'.
std::string JoinPath(const std::string& folder, const char* name);

// Form encoding: ASCII letters, digits and the characters of `plainMarks`
// stay, a blank becomes '+', every other byte "%XX" in upper-case hex.
std::string UrlEncode(std::string_view text, std::string_view plainMarks);

// `text` made safe inside hypertext and markup: '<', '>', '&' and '"' become
// "&lt;", "&gt;", "&amp;" and "&quot;"; every other byte stays.
std::string EscapeMarkup(std::string_view text);
