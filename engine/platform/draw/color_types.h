// The script forms of colours: the value types "Color" (a colour word),
// "RGBA" and "RGB", their literals, conversions and texts, and the names
// of colours.
//
// Literals: "(r, g, b[, a])" with integers, or fractions of 1 when any
// number is written as a real or "f" follows the ")" ("i" forces
// integers); "hsv(h, s, v[, a])" with an optional angle unit after the
// hue; a colour name as an identifier or a string; null; an integer
// 0xRRGGBB.
#pragma once

#include <cstdint>

class Lexica;
class SYCompiler;

// The colour word of a name: "Background" (1), "Foreground" (the default
// foreground colour), "Nackground" (0, no colour), then the named colours;
// each keyword's first letter in either case. False for a name that is
// not known; `out` is then 0.
bool ResolveColorName(const char* name, uint32_t& out, bool rgba);

// Reads one colour literal at the compiler's current symbol and moves past
// it; malformed numbers are reported as "FloatExpected". A colour word, or
// with `rgba` the word 0xAABBGGRR.
uint32_t GetColor(SYCompiler& compiler, bool rgba);
// Whether a colour literal starts at the current symbol.
bool IsColorLiteral(Lexica& lexer, bool rgba);

// Registers "Color" (kernel slot 125), "RGBA" (slot 28) and "RGB"; runs
// before the types made of colours. A second call changes nothing.
void InitializeColorTypes();
