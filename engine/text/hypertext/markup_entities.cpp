/*
 * Translates between character reference names and single bytes with two constant tables, one
 * indexed by byte and one searched by name. Names are bare, without the ampersand and semicolon.
 */
#include "engine/text/hypertext/markup_entities.h"

#include <array>

namespace {

// A name's position is its byte minus 160, so the order is binding: copy stands at index 9 and
// means 169. The 96 names cover 160 to 255 without a gap.
constexpr std::array<std::string_view, 96> kLatin1Names = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

constexpr unsigned char kFirstLatin1 = 160;

struct AsciiEntity {
  std::string_view name;
  unsigned char byte;
};
constexpr AsciiEntity kAsciiEntities[] = {{"quot", 34}, {"amp", 38}, {"lt", 60}, {"gt", 62}};

}  // namespace

// An unknown name gives nullopt. Case matters because Eacute is 201 and eacute 233.
std::optional<unsigned char> EntityByte(std::string_view name) {
  for (size_t i = 0; i < kLatin1Names.size(); ++i)
    if (kLatin1Names[i] == name) return static_cast<unsigned char>(kFirstLatin1 + i);
  for (const AsciiEntity& entity : kAsciiEntities)
    if (entity.name == name) return entity.byte;
  return std::nullopt;
}

// The test keeps the index from going negative; 255 gives 95, the last entry. An ampersand gives
// an empty name, although EntityByte knows amp.
std::string_view EntityName(unsigned char byte) {
  return byte >= kFirstLatin1 ? kLatin1Names[byte - kFirstLatin1] : std::string_view();
}
