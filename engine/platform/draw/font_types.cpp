/*
 * Defines the script types for fonts and reads and writes their sizes and weights. Both kinds of
 * measure fit into one int32: a plain number, a positive or negative marker for a relative step,
 * or, for sizes, a percentage moved away from zero by kFontPercentBase. ReadInstanceValue produces
 * these values from tokens and TextOf turns them back into text, so the two have to change
 * together. InitializeFontClasses creates the types in order of dependence, since FontSpec and the
 * "Font" tuple refer to the earlier ones.
 */
#include "engine/platform/draw/font_types.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <span>

#include "engine/platform/draw/font_node.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/type_tuple.h"

namespace {

struct Keyword {
  const char* name;
  int32_t value;
};

// Names here have to be lower case and at most 15 letters long, the form in which Lowered delivers
// what it is compared with.
constexpr Keyword kSizeKeywords[] = {
    {"asis", 0},
    {"xxsmall", 6},
    {"xsmall", 8},
    {"small", 10},
    {"medium", 12},
    {"large", 18},
    {"xlarge", 24},
    {"xxlarge", 36},
    {"smaller", -kFontSizeLarger},
    {"larger", kFontSizeLarger},
};

constexpr Keyword kWeightKeywords[] = {
    {"asis", 0},
    {"xxlight", 100},
    {"xlight", 200},
    {"light", 300},
    {"normal", 400},
    {"medium", 500},
    {"semibold", 600},
    {"bold", 700},
    {"xbold", 800},
    {"xxbold", 900},
    {"lighter", -kFontWeightBolder},
    {"bolder", kFontWeightBolder},
};

// No keyword reaches this length, so a longer name that was cut matches none by accident.
constexpr size_t kKeywordLetters = 15;

// A name lowered to at most 15 letters.
std::string Lowered(const char* name) {
  std::string out;
  for (size_t i = 0; name[i] && out.size() < kKeywordLetters; ++i)
    out += char(std::tolower(static_cast<unsigned char>(name[i])));
  return out;
}

bool IsOperatorToken(Lexica& lexer, const char* text) {
  return lexer.Sym() == kSymOperator && lexer.Text() && std::strcmp(lexer.Text(), text) == 0;
}

// Tokens after which a value is complete.
bool EndsValue(unsigned long sym) {
  return sym == kSymSemicolon || sym == kSymComma || sym == kSymRParen || sym == kSymRBrace || sym == kSymEnd;
}

// Value codes of the numeric types a size or weight accepts.
bool IsAcceptedNumber(ValueType code) {
  // That leaves 4 to 8, 10, 11, 15 and 16.
  return code >= 4 && code <= 16 && code != 9 && code != 12 && code != 13 && code != 14;
}

}  // namespace

FontMeasureType::FontMeasureType(const char* name, Kind kind)
    : TypeIntWord(name, KernelType(kKernelIntegral)), kind_(kind) {}

bool FontMeasureType::AcceptType(ObjType* from) {
  return from == this || (from && IsAcceptedNumber(from->GetValueType()));
}

std::string FontMeasureType::TextOf(int32_t v) const {
  if (kind_ == Kind::kWeight) {
    // Only these two weights are written by name; 600 is written as "600", which reads back to the
    // same value as "semibold".
    if (v == 300) return "Light";
    if (v == 700) return "Bold";
    // The markers are tested before the sign, which would turn one into a number and the other
    // into "AsIs".
    if (v == kFontWeightBolder) return "Bolder";
    if (v == -kFontWeightBolder) return "Lighter";
    return v > 0 ? std::to_string(v) : "AsIs";
  }
  // Relative sizes are written as they are read, so that a saved size
  // reads back the same.
  if (v == kFontSizeLarger) return "larger";
  if (v == -kFontSizeLarger) return "smaller";
  // A value of kFontPercentBase + 120 gives "+120%", and -(kFontPercentBase + 20) gives "-20%".
  // The arithmetic is 64 bits wide, so negating the smallest int32 does not overflow.
  if (v >= kFontPercentBase) return "+" + std::to_string(int64_t(v) - kFontPercentBase) + "%";
  if (v < -kFontPercentBase) return "-" + std::to_string(-int64_t(v) - kFontPercentBase) + "%";
  return v == 0 ? "AsIs" : std::to_string(v);
}

void FontMeasureType::ValueName(DynamicString& out, void* address, NamedObject*) {
  if (!address) return;
  int32_t v = 0;
  // Copies bytes, so the address needs no particular alignment.
  std::memcpy(&v, address, sizeof v);
  out.PutString(TextOf(v).c_str());
}

long FontMeasureType::ReadInstanceValue(SYCompiler* compiler, TaggedValue& out, NamedObject*) {
  // The result is 4 when a value was read and 0 when not. After success the lexer stands on the
  // token behind the value; after a failure it is back where it started.
  if (!compiler) return 0;
  Lexica& lexer = compiler->Lexer();
  const bool size = kind_ == Kind::kSize;
  const int32_t larger = size ? kFontSizeLarger : kFontWeightBolder;
  auto keyword = [&](const char* name, int32_t& value) {
    const std::string lowered = Lowered(name);
    for (const Keyword& k : size ? std::span<const Keyword>(kSizeKeywords) : std::span<const Keyword>(kWeightKeywords))
      if (lowered == k.name) {
        value = k.value;
        return true;
      }
    return false;
  };

  LexicaStatus start;
  // Saved before the sign is consumed, so a failure gives the sign back as well.
  lexer.GetStatus(start);
  auto fail = [&] {
    lexer.SetStatus(start);
    return 0L;
  };
  auto done = [&](int32_t value) {
    Value v = ZeroValue();
    v.i = value;
    out = TaggedValue(this, v);
    return 4L;
  };

  bool negative = false;
  if (IsOperatorToken(lexer, "-") || IsOperatorToken(lexer, "+")) {
    // Has to be noted before GetSym replaces the sign with the next token.
    negative = IsOperatorToken(lexer, "-");
    lexer.GetSym();
  }
  int32_t value = 0;
  if (lexer.Sym() == kSymIdentifier) {
    if (!keyword(lexer.Text(), value)) return fail();
    lexer.GetSym();
    return done(value);
  }
  if (lexer.Sym() != kSymInteger) return fail();
  const int64_t p = negative ? -int64_t(lexer.GetInteger()) : int64_t(lexer.GetInteger());
  lexer.GetSym();
  if (lexer.Sym() == kSymIdentifier) {
    const std::string lowered = Lowered(lexer.Text());
    const char* largerName = size ? "larger" : "bolder";
    const char* smallerName = size ? "smaller" : "lighter";
    if (lowered == largerName || lowered == smallerName) {
      lexer.GetSym();
      // The number in front does not enter the result: "2 larger" reads the same as "larger".
      return done(lowered == largerName ? larger : -larger);
    }
    // Another name counts only when a value could end after it; the name
    // stays for the reader that follows.
    LexicaStatus name;
    lexer.GetStatus(name);
    lexer.GetSym();
    // Tested before the status is restored, while the lexer still stands behind the name. For "-2
    // x;" the result is the smaller or lighter marker, and x is again the current token.
    const bool ends = EndsValue(lexer.Sym());
    lexer.SetStatus(name);
    if (!ends) return fail();
    return done(p >= 0 ? larger : -larger);
  }
  if (IsOperatorToken(lexer, "%")) {
    lexer.GetSym();
    // 120 becomes kFontPercentBase + 120 and -20 becomes -(kFontPercentBase + 20), the two forms
    // that TextOf recognises by their distance from zero.
    const int64_t percent = p >= 0 ? kFontPercentBase + p : -(kFontPercentBase - p);
    // Keeps an oversized percentage at the int32 limit instead of letting it wrap to another
    // meaning.
    return done(int32_t(std::clamp<int64_t>(percent, INT32_MIN, INT32_MAX)));
  }
  // A number followed by anything else may be part of a longer expression, so it is handed back
  // unread.
  if (!EndsValue(lexer.Sym())) return fail();
  return done(int32_t(p));
}

// ---- Registration ----------------------------------------------------------------------------

namespace {

template <typename T>
T* WithNames(T* type, std::initializer_list<const char*> names) {
  // Names are numbered from 0 in list order, so a name inserted in the middle shifts the values
  // after it. FontNode::Style relies on Unicode being 2, ShiftJis 4 and the next four 5 to 8.
  unsigned short next = 0;
  for (const char* name : names) type->AddName(name, next++);
  return type;
}

void RegisterFontSpec(ObjType* styleType, ObjType* charSetType, ObjType* weightType) {
  auto* fontSpec = new MakingClass<FontNode, MakeForm::kByName>("FontSpec", KernelType(kKernelObject));
  fontSpec->DisableMember("route_spec");
  // The fields' places inside a font, measured on one made for the purpose.
  auto* sample = new FontNode(nullptr, nullptr);
  auto offset = [&](const auto* field) { return FieldAt(sample, field); };
  // The defaults here equal FontNode's own initial values, 400 for the weight and 0 for the rest;
  // a change in one place needs the other.
  fontSpec->AddField("size", KernelType(kKernelInt), offset(&sample->size), IntValue(0), 1);
  fontSpec->AddField("char_set", charSetType, offset(&sample->char_set), IntValue(0), 1);
  fontSpec->AddField("weight", weightType, offset(&sample->weight), IntValue(400), 1);
  fontSpec->AddField("style", styleType, offset(&sample->style), IntValue(0), 1);
  // The sample has to live until the last offset is taken.
  TreeNode::Free(sample);
}

}  // namespace

void InitializeFontClasses() {
  // The filled size slot marks the work as done, so a second call changes nothing; without a
  // script context nothing is registered.
  if (!g_scriptContext || g_scriptContext->KernelTypes[kKernelFontSize]) return;
  auto* style = WithNames(new TypeSet("FontStyle"),
                          {"AsIs", "Oblique", "Italic", "Smallcap", "Modern", "Roman", "Script", "Cursive", "Fantasy"});
  auto* size = new FontMeasureType("FontSize", FontMeasureType::Kind::kSize);
  g_scriptContext->KernelTypes[kKernelFontSize] = size;
  auto* weight = new FontMeasureType("FontWeight", FontMeasureType::Kind::kWeight);
  g_scriptContext->KernelTypes[kKernelFontWeight] = weight;
  auto* charSet =
      WithNames(new TypeEnum("CharSet"), {"Default", "Ansi", "Unicode", "Symbol", "ShiftJis", "Hangeul", "ChineseBig5",
                                          "GB2312", "Johab", "Hebrew", "Arabic", "Greek", "Turkish", "Thai",
                                          "EastEurope", "Russian", "Mac", "Baltic", "Vietnamese"});
  WithNames(new TypeSet("TextDeco"), {"AsIs", "Underline", "Overline", "LineThrough", "Box", "Wave"});
  RegisterFontSpec(style, charSet, weight);
  auto* font = new TypeTuple("Font");
  font->AddElement("font_name", KernelType(kKernelString), ZeroValue());
  font->AddElement("style", style, ZeroValue());
  // An unset weight is 0 here, written as "AsIs", whereas a FontSpec starts at 400.
  font->AddElement("weight", weight, ZeroValue());
  font->AddElement("size", size, ZeroValue());
  font->AddElement("char_set", charSet, ZeroValue());
  font->Initialize();
}
