// The tokens of a code editor's line and their colours.
#pragma once

#include <cstdint>

class KeywordSet;
class MultilineText;

enum class CodeTokenKind : uint8_t { kPlain, kKeyword, kComment, kString, kNumber, kOperator, kChar };

// What runs on from the last token into the next one.
enum CodeTokenState : uint16_t { kCodeTokenNormal = 0, kCodeTokenLineComment = 1, kCodeTokenString = 2 };

// Measures the token at `text`: answers its length in bytes (0 at the end
// of the line), sets its kind and carries the token state and the running
// block-comment depth on.
int NextCodeToken(const char* text, uint16_t& state, int16_t& depth, KeywordSet* keywords, CodeTokenKind& kind);

// The colour of a kind in a document: the code settings' colour, or the
// document's plain colour when it has no code settings.
uint32_t CodeTokenColor(CodeTokenKind kind, MultilineText* document);
