/*
 * Turns hypertext markup, a run of bytes holding text and tags, into the paragraphs and elements
 * of a HyperDocument, and returns the errors met on the way. A MarkupReader serves one call: its
 * loop sends text up to the next "<" to the run reader and each tag to a dispatcher by code, and
 * both draw on one shared Scanner. Style tags change the head of a ReadingContext, which then
 * fills the styles of later runs, counts, stamps and variables, while element tags add to the
 * current paragraph. Style definitions go first to the caller's reader, if one is given, and then
 * to the plain parser here. Errors are collected without stopping the read, and the document is
 * reflushed once at the end.
 */
#include "engine/text/hypertext/markup_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <utility>

#include "engine/geometry/geo_scalar.h"
#include "engine/script/types/geo_scalar_text.h"
#include "engine/text/hypertext/markup_entities.h"
#include "engine/text/hypertext/markup_extent.h"
#include "engine/text/hypertext/markup_values.h"
#include "engine/text/hypertext/reading_context.h"

namespace {

struct TagWord {
  std::string_view word;
  int code;
};

// Words are compared without regard to case and the first match wins, so several spellings can
// share a code. H1 to H6 carry literal codes: these must stay consecutive and agree with
// kTagHeading1 to kTagHeading6, because ReadElementTag turns the distance from kTagHeading1 into a
// heading style.
constexpr TagWord kTagWords[] = {
    {"B", kTagBold},          {"BOLD", kTagBold},       {"I", kTagItalic},           {"ITALIC", kTagItalic},
    {"U", kTagUnderline},     {"UNDERLINE", kTagUnderline}, {"BIG", kTagBig},        {"EM", kTagEmphasis},
    {"SMALL", kTagSmall},     {"SUB", kTagSub},         {"SUP", kTagSup},            {"T", kTagTextStyle},
    {"BR", kTagBreak},        {"BREAK", kTagBreak},     {"BLANK", kTagBlank},        {"OBJECT", kTagEmbeddedObject},
    {"N", kTagCount},         {"ANCHOR", kTagAnchor},   {"BEGIN", kTagBegin},        {"END", kTagEndBody},
    {"HT", kTagBody},         {"HTML", kTagBody},       {"A", kTagLink},             {"P", kTagParagraph},
    {"UL", kTagUnorderedList}, {"OL", kTagOrderedList}, {"DL", kTagDefinitionList},  {"PRE", kTagPre},
    {"LI", kTagListItem},     {"H1", 240},              {"H2", 241},                 {"H3", 242},
    {"H4", 243},              {"H5", 244},              {"H6", 245},                 {"DATE", kTagDate},
    {"TIME", kTagTime},       {"VAR", kTagVariable},
};

// List states of the reader.
enum : int { kListNone = 0, kListDefinition = 8, kListOrdered = 9, kListUnordered = 11 };

// The keys handed to Error(), which pairs each with the scanner's position at that moment. None of
// them ends the read; the tag is applied or dropped and the loop goes on.
constexpr char kParaStyleError[] = "ErrHyperTextParaStyleReading";
constexpr char kTextStyleError[] = "ErrTextStyleReading";
constexpr char kObjectEndError[] = "ErrEmbeddedObjEnding";
constexpr char kNestingError[] = "ErrHyperTextNesting";

// The casts matter for bytes above 127: where char is signed they are negative, and the cctype
// functions are undefined for negative values other than EOF.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One value of a style definition or an attribute.
struct MarkupValue {
  // kNone also stands for a value that could not be read. The conversions below all answer nullopt
  // for it, so a malformed value and one of the wrong kind are refused in the same way.
  enum Kind { kNone, kNumber, kString, kName, kList } kind = kNone;
  double number = 0;
  std::string text;                // a string's text, a name, or a number's unit ("p", "%")
  std::vector<MarkupValue> items;  // a parenthesised list
};

// The characters of one read, with the small scanners every tag uses.
class Scanner {
 public:
  // Keeps a view, not a copy: the text has to outlive the scanner and the views that Identifier()
  // returns into it.
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  // Past the end this gives a zero byte, which a zero byte in the text gives too, so only AtEnd()
  // tells them apart. Loops that wait for a particular character, a blank or a letter can rely on
  // Peek() alone, since zero matches none of these.
  char Peek(size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }
  char Take() { return AtEnd() ? '\0' : text_[pos_++]; }
  size_t Position() const { return pos_; }
  void Seek(size_t pos) { pos_ = std::min(pos, text_.size()); }
  // A definition up to the ">" outside its braces and strings (which is
  // left), or through the brace that closes its body.
  std::string Definition() {
    // The extent has to be fed each character once and in order, because its answers depend on all
    // it has seen. EndsTag is asked before a character is taken, which leaves the ">" in place;
    // ClosedBraces is asked after, which keeps the closing brace in the definition.
    MarkupExtent extent(MarkupExtent::Start::kTag);
    std::string definition;
    while (!AtEnd() && !extent.EndsTag(Peek())) {
      const char c = Take();
      definition += c;
      extent.Take(c);
      if (extent.ClosedBraces()) break;
    }
    return definition;
  }
  // The end of a tag after a definition: blanks, a ";" or "}", blanks and
  // the ">", which is taken; false (after the blanks) without it.
  bool TakeTagEnd() {
    SkipBlanks();
    if (Peek() == ';' || Peek() == '}') Take();
    SkipBlanks();
    return TakeIf('>');
  }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(Peek())) ++pos_;
  }
  // Past the next '>' (or to the end).
  void SkipPastTagEnd() {
    // Quotes and braces mean nothing here: the first ">" from the current position ends the tag. A
    // ">" inside a quoted value is passed over only if that value was read beforehand.
    while (!AtEnd() && Take() != '>') {
    }
  }
  bool TakeIf(char c) {
    // The AtEnd() test keeps a search for a zero byte from succeeding, and moving the position,
    // past the end.
    if (Peek() != c || AtEnd()) return false;
    ++pos_;
    return true;
  }
  // Gives an empty view and does not move when no identifier starts here. A loop built on it must
  // then take a character itself or stop, or it would never advance.
  std::string_view Identifier() {
    const size_t start = pos_;
    if (IsIdentStart(Peek()))
      while (!AtEnd() && IsIdentChar(Peek())) ++pos_;
    return text_.substr(start, pos_ - start);
  }
  // A number: an optional sign, digits, a fraction; a unit word or "%"
  // after it is taken into `unit`.
  std::optional<double> Number(std::string* unit = nullptr) {
    // Remembered so that a failed number takes nothing: "-" alone or "1.2.3" puts the position
    // back here and answers nullopt.
    const size_t start = pos_;
    if (Peek() == '-' || Peek() == '+') ++pos_;
    while (!AtEnd() && (std::isdigit(static_cast<unsigned char>(Peek())) || Peek() == '.')) ++pos_;
    double value = 0;
    // std::from_chars accepts a minus sign but no plus sign, so a leading "+" is stepped over by
    // hand.
    const char* first = text_.data() + start + (start < text_.size() && text_[start] == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(first, text_.data() + pos_, value);
    // The whole span of digits and dots has to be used. For "1.2.3" the conversion stops after
    // "1.2", short of the end of the span, and the number is refused instead of being cut short.
    if (error != std::errc() || end != text_.data() + pos_) {
      pos_ = start;
      return std::nullopt;
    }
    // The unit follows without a blank: "96p" gives 96 and "p", "50%" gives 50 and "%". An
    // exponent is not part of a number, so "1e5" gives 1 with the unit "e5".
    const std::string_view word = TakeIf('%') ? std::string_view("%") : Identifier();
    if (unit) *unit = std::string(word);
    return value;
  }
  // A string literal in double quotes; backslash escapes the next byte.
  std::optional<std::string> String() {
    if (!TakeIf('"')) return std::nullopt;
    std::string text;
    while (!AtEnd() && Peek() != '"') {
      char c = Take();
      // Only "n" has a meaning of its own after a backslash, a line feed. Any other escaped byte
      // stands for itself, which is how a quote or a backslash gets into a string.
      if (c == '\\' && !AtEnd()) {
        c = Take();
        if (c == 'n') c = '\n';
      }
      text += c;
    }
    // A string without its closing quote is no value, and by then the scanner has run to the end
    // of the text. Callers that want to go on from the tag must seek back themselves.
    if (!TakeIf('"')) return std::nullopt;
    return text;
  }
  // A number, string, name or parenthesised list (nested at most `depth`).
  MarkupValue Value(int depth = 2) {
    // Failure shows as kind kNone, not as an error. Where no value starts at all, only the blanks
    // before it have been taken.
    SkipBlanks();
    MarkupValue value;
    if (Peek() == '"') {
      if (auto text = String()) {
        value.kind = MarkupValue::kString;
        value.text = std::move(*text);
      }
    } else if (Peek() == '(' && depth > 0) {
      // Each level of parentheses uses up one of `depth`. With the default of 2, "((1p, Left))" is
      // read as a list in a list, while a third "(" arrives with depth 0, fits no kind of value
      // and makes the whole value kNone.
      Take();
      value.kind = MarkupValue::kList;
      for (SkipBlanks(); !AtEnd() && Peek() != ')'; SkipBlanks()) {
        MarkupValue item = Value(depth - 1);
        if (item.kind == MarkupValue::kNone) return MarkupValue{};
        value.items.push_back(std::move(item));
        SkipBlanks();
        // The comma is optional, so "(1 2 3)" and "(1, 2, 3)" give the same list, and a comma
        // before the closing parenthesis is accepted.
        TakeIf(',');
      }
      if (!TakeIf(')')) return MarkupValue{};
    } else if (IsIdentStart(Peek())) {
      value.kind = MarkupValue::kName;
      value.text = Identifier();
    } else if (auto number = Number(&value.text)) {
      value.kind = MarkupValue::kNumber;
      value.number = *number;
    }
    return value;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Converting a double outside the range of int is undefined, so it is clamped first; fractions are
// cut towards zero. The negated comparison also catches NaN. The lower bound is -2147483647, so
// the result can be negated without overflow.
int ClampedInt(double number) {
  if (!(number > -2147483647.0)) return -2147483647;
  if (number > 2147483647.0) return 2147483647;
  return int(number);
}

// A unit after the number is ignored: "12p" gives 12.
std::optional<int> IntOf(const MarkupValue& value) {
  if (value.kind != MarkupValue::kNumber) return std::nullopt;
  return ClampedInt(value.number);
}

// A geometric scalar as the GeoScalar type reads it: a number in its unit
// ("96p", "2.5cm", "50%"; plain inches without one) or a position word.
std::optional<float> GeoScalarOf(const MarkupValue& value) {
  if (value.kind == MarkupValue::kName) {
    // Tested before the word lookup, since "default" means the unset value. For the other words a
    // code of 0 is taken to mean that the word is unknown.
    if (EqualIgnoringCase(value.text, "default")) return kGeoUnset;
    const float code = GeoScalarCodeOfWord(value.text.c_str());
    return code != 0 ? std::optional<float>(code) : std::nullopt;
  }
  if (value.kind != MarkupValue::kNumber) return std::nullopt;
  // Without a unit the number itself is the scalar and is not passed through EncodeGeoScalar, so
  // "2.5" stays 2.5.
  if (value.text.empty()) return float(value.number);
  const int unit = value.text == "%" ? int(kUnitPercent) : ParseGeoUnit(value.text.c_str());
  // A unit word for which ParseGeoUnit answers kUnitNone does not refuse the value; the number is
  // encoded as inches.
  return EncodeGeoScalar(float(value.number), unit == kUnitNone ? int(kUnitInch) : unit);
}

// A colour written as (red, green, blue), packed red in the low byte.
std::optional<uint32_t> ColourOf(const MarkupValue& value) {
  if (value.kind == MarkupValue::kNumber) return uint32_t(ClampedInt(value.number));
  if (value.kind != MarkupValue::kList || value.items.size() != 3) return std::nullopt;
  uint32_t colour = 0;
  for (size_t i = 0; i < 3; ++i) {
    const auto part = IntOf(value.items[i]);
    // A part out of range refuses the whole colour; it is not clamped. Keeping each part within 0
    // to 255 is also what stops it from spilling into its neighbour's byte.
    if (!part || *part < 0 || *part > 255) return std::nullopt;
    // For (255, 128, 0) this adds 255, then 128 shifted by 8 (32768), then 0: 33023, or 0x0080FF.
    colour |= uint32_t(*part) << (8 * i);
  }
  return colour;
}

// A set written as a number or as "(Name, Name)".
std::optional<unsigned> SetOf(const MarkupValue& value, std::span<const std::string_view> names) {
  if (value.kind == MarkupValue::kNumber) return unsigned(ClampedInt(value.number));
  if (value.kind == MarkupValue::kName) {
    // One bare name is a set of one, the same as that name in parentheses.
    auto bit = SetBitOfName(value.text, names);
    return bit ? std::optional<unsigned>(1u << *bit) : std::nullopt;
  }
  if (value.kind != MarkupValue::kList) return std::nullopt;
  // An empty list leaves this at 0 and is a valid, empty set. Names at bits 0 and 2 give 1 | 4 =
  // 5, and a name given twice changes nothing. One unknown name refuses the whole set.
  unsigned bits = 0;
  for (const MarkupValue& item : value.items) {
    auto bit = item.kind == MarkupValue::kName ? SetBitOfName(item.text, names) : std::nullopt;
    if (!bit) return std::nullopt;
    bits |= 1u << *bit;
  }
  return bits;
}

std::optional<std::string> StringOf(const MarkupValue& value) {
  if (value.kind != MarkupValue::kString) return std::nullopt;
  return value.text;
}

template <typename T, typename U>
bool Assign(T& field, const std::optional<U>& value) {
  // A refused value leaves the field as it was. The false travels up through the field functions
  // to ReadDefinition, which gives up the definition there.
  if (!value) return false;
  field = T(*value);
  return true;
}

// The font and colour fields a text style and a paragraph style share.
template <typename Style>
bool AssignFontField(Style& style, std::string_view field, const MarkupValue& value) {
  if (field == "font_name") return Assign(style.font_name, StringOf(value));
  if (field == "font_size") return Assign(style.font_size, IntOf(value));
  if (field == "font_weight") return Assign(style.font_weight, IntOf(value));
  if (field == "font_style") return Assign(style.font_style, IntOf(value));
  if (field == "char_set") return Assign(style.char_set, IntOf(value));
  if (field == "color") return Assign(style.color, ColourOf(value));
  if (field == "deco_color") return Assign(style.deco_color, ColourOf(value));
  if (field == "text_deco") return Assign(style.text_deco, SetOf(value, kTextDecoNames));
  return false;
}

// The fields a text style and a paragraph style share by name.
bool AssignTextField(TextStyleFields& style, std::string_view field, const MarkupValue& value) {
  // False can mean an unknown field or a font field with a bad value. The second case falls
  // through the names below, matches none of them, and so still ends in false.
  if (AssignFontField(style, field, value)) return true;
  if (field == "spacing") return Assign(style.spacing, GeoScalarOf(value));
  if (field == "position") return Assign(style.position, GeoScalarOf(value));
  if (field == "align") return Assign(style.alignment, IntOf(value));
  if (field == "link") return Assign(style.link, StringOf(value));
  if (field == "target") return Assign(style.target, StringOf(value));
  if (field == "language") return Assign(style.language, IntOf(value));
  return false;
}

std::optional<std::vector<TabStop>> TabsOf(const MarkupValue& value) {
  if (value.kind != MarkupValue::kList) return std::nullopt;
  std::vector<TabStop> tabs;
  for (const MarkupValue& item : value.items) {
    // Every item has to be a pair of position and style name. One bad item refuses the whole list,
    // so a paragraph does not get only part of its tabs.
    if (item.kind != MarkupValue::kList || item.items.size() != 2) return std::nullopt;
    const auto position = GeoScalarOf(item.items[0]);
    const auto style = item.items[1].kind == MarkupValue::kName ? SetBitOfName(item.items[1].text, kTabStyleNames)
                                                                : std::nullopt;
    if (!position || !style) return std::nullopt;
    // The style is stored as the name's index in kTabStyleNames, not as a mask: the name at index
    // 2 is kept as 2, not 4.
    tabs.push_back({*position, int(*style)});
  }
  return tabs;
}

bool AssignParaField(ParaStyleFields& style, std::string_view field, const MarkupValue& value) {
  // As for text styles, a font field with a bad value passes on through the names below and ends
  // in false.
  if (AssignFontField(style, field, value)) return true;
  if (field == "format") return Assign(style.format, IntOf(value));
  if (field == "align") return Assign(style.align, IntOf(value));
  if (field == "letter_spacing") return Assign(style.letter_spacing, GeoScalarOf(value));
  if (field == "first_indent") return Assign(style.first_indent, GeoScalarOf(value));
  if (field == "begin_indent") return Assign(style.begin_indent, GeoScalarOf(value));
  if (field == "end_indent") return Assign(style.end_indent, GeoScalarOf(value));
  if (field == "spacing") return Assign(style.spacing, GeoScalarOf(value));
  if (field == "spacing_before") return Assign(style.spacing_before, GeoScalarOf(value));
  if (field == "spacing_after") return Assign(style.spacing_after, GeoScalarOf(value));
  if (field == "position") return Assign(style.position, GeoScalarOf(value));
  if (field == "category") return Assign(style.category, StringOf(value));
  if (field == "base_style") return Assign(style.base_style, StringOf(value));
  if (field == "next_style") return Assign(style.next_style, StringOf(value));
  if (field == "language") return Assign(style.language, IntOf(value));
  if (field == "tabs") return Assign(style.tabs, TabsOf(value));
  return false;
}

class MarkupReader {
 public:
  // The text, the document and the options are all held by view or reference and must outlive the
  // reader.
  MarkupReader(std::string_view text, HyperDocument& document, const MarkupReadOptions& options)
      : in_(text), document_(document), options_(options) {}

  std::vector<MarkupError> Read(size_t* consumed) {
    const bool continuing = options_.continueLastParagraph && !document_.paragraphs.empty();
    // Noted before the loop, because the tags read there add paragraphs and change the count.
    const bool firstContinued = document_.paragraphs.size() == 1;
    if (continuing) {
      current_ = document_.paragraphs.size() - 1;
      // The marker is pushed at most once in a read: here when a paragraph is continued, otherwise
      // by EnsureParagraph. As current_ is already set, EnsureParagraph then does nothing.
      context_.PushParagraphMarker();
    }
    while (!in_.AtEnd()) {
      EnsureParagraph();
      if (in_.Peek() == '<') {
        in_.Take();
        // The tag that ends the body has been read through its ">" when this returns, so
        // `consumed` points just behind it, before any line break that follows. After other tags,
        // line breaks are dropped and do not become text.
        if (ReadTag() == kTagEndBody) break;
        while (in_.Peek() == '\r' || in_.Peek() == '\n') in_.Take();
        afterTag_ = true;
      } else {
        ReadRun();
        afterTag_ = false;
      }
    }
    if (consumed) *consumed = in_.Position();
    // A continued paragraph that is the document's first stays even when
    // nothing was added to it.
    ReflushDocument(document_, options_.unitScale, continuing && firstContinued);
    // The errors are moved out and the scanner is used up, so Read can be called only once on a
    // reader.
    return std::move(errors_);
  }

 private:
  void Error(const char* key) { errors_.push_back({key, in_.Position()}); }

  // Needs current_ to be set, which EnsureParagraph sees to before each run and each tag. The
  // reference lasts only until a paragraph is added, since the vector may then move its contents.
  DocParagraph& Current() { return document_.paragraphs[*current_]; }

  DocParagraph& NewParagraph(std::optional<ParaStyleFields> style, std::string name = {}) {
    document_.paragraphs.push_back({std::move(name), std::move(style), false, {}});
    current_ = document_.paragraphs.size() - 1;
    return Current();
  }

  void EnsureParagraph() {
    // Runs before tags as well as text. Markup that opens with a P tag in an empty document
    // therefore gets a default paragraph without elements first, and then the paragraph of the
    // tag.
    if (current_) return;
    NewParagraph(IndirectParaStyle(kStyleDefault));
    context_.PushParagraphMarker();
  }

  DocElement& NewElement(ElementKind kind) {
    DocElement element;
    element.kind = kind;
    // Kinds that carry a style start with a default one. ReadRun, ReadCount, ReadStamp and
    // ReadVariable dereference the style without a test, so CarriesStyle must hold for the kinds
    // they create.
    if (CarriesStyle(kind)) element.style = TextStyleFields{};
    Current().elements.push_back(std::move(element));
    // The reference is good only until the next element is added to this paragraph or a paragraph
    // is added to the document.
    return Current().elements.back();
  }

  // ---- Text runs

  void ReadRun() {
    std::string text;
    while (!in_.AtEnd() && in_.Peek() != '<') {
      // A byte produced by a reference goes straight into the run. It is never looked at as
      // markup, so a reference that yields "<" does not begin a tag.
      const char c = in_.Take();
      if (c == '&')
        text += ReadReference();
      else
        text += c;
    }
    if (text.empty()) return;
    // lastTag_ changes only when a style tag is opened. Spaces directly behind either the opening
    // or the closing tag of a link thus count, provided no other style tag was opened in between.
    const bool spacesAfterLink =
        afterTag_ && lastTag_ == kTagLink && text.find_first_not_of(' ') == std::string::npos;
    DocElement& run = NewElement(ElementKind::kString);
    run.text = std::move(text);
    // The fields of the latest T tag go to the first run after it, before the context fills the
    // style. They are dropped at once, so later runs get their style from the context alone.
    if (pendingStyle_) run.style = std::move(*pendingStyle_);
    pendingStyle_.reset();
    context_.FillTextStyle(*run.style, spacesAfterLink);
  }

  // After "&": a number, "#" and hexadecimal digits, or a name, and the
  // character after it; "&" itself for anything else.
  char ReadReference() {
    int code = -1;
    // The first digit after "#" has to be a decimal one; hexadecimal letters may follow it. "#41"
    // gives 4 * 16 + 1 = 65, the letter A, while "41" without "#" is read as decimal 41.
    if (in_.Peek() == '#' && std::isxdigit(static_cast<unsigned char>(in_.Peek(1))) &&
        std::isdigit(static_cast<unsigned char>(in_.Peek(1)))) {
      in_.Take();
      code = ReadDigits(16);
    } else if (std::isdigit(static_cast<unsigned char>(in_.Peek()))) {
      code = ReadDigits(10);
    } else if (IsIdentStart(in_.Peek())) {
      const std::string_view name = in_.Identifier();
      if (auto byte = EntityByte(name)) code = *byte;
      in_.Take();
      return code > 0 ? char(code) : '&';
    } else {
      return '&';
    }
    in_.Take();
    // Zero and codes above 255 do not fit a text byte and give "&" in place of the number, whose
    // digits are already taken.
    return code > 0 && code <= 255 ? char(code) : '&';
  }

  int ReadDigits(int base) {
    int code = 0;
    while (std::isxdigit(static_cast<unsigned char>(in_.Peek()))) {
      const char c = in_.Peek();
      const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
      if (digit >= base) break;
      in_.Take();
      // Digits are still taken once the code has passed 255, but no longer added. The code stays
      // at 4095 or less however long the number is, so it cannot overflow, and ReadReference still
      // sees that it is too large.
      if (code <= 255) code = code * base + digit;
    }
    return code;
  }

  // ---- Tags

  int ReadTag() {
    // A declaration or comment adds nothing to the document and leaves the context alone; it ends
    // at the first ">".
    if (in_.TakeIf('!')) {
      in_.SkipPastTagEnd();
      return 0;
    }
    in_.SkipBlanks();
    const bool closing = in_.TakeIf('/');
    in_.SkipBlanks();
    // Without a letter or "_" after the "#" this is not an anchor. The identifier below is then
    // empty, which makes an unknown tag that is passed over.
    if (in_.Peek() == '#' && IsIdentStart(in_.Peek(1))) {
      in_.Take();
      ReadAnchorName(true);
      return kTagAnchor;
    }
    const int code = MarkupTagCode(in_.Identifier());
    return closing ? ReadClosingTag(code) : ReadOpeningTag(code);
  }

  void PushStyleTag(int tag) {
    lastTag_ = tag;
    // A refused push is only reported. The rest of the tag is still read, so the text behind it is
    // not affected.
    if (!context_.Push(tag)) Error(kNestingError);
  }

  int ReadOpeningTag(int code) {
    // Style tags first write their change into this head and call PushStyleTag afterwards; a new
    // style tag must keep that order. Bold is OR-ed into the weight, while slant, size, decoration
    // and alignment replace what was there.
    TextStyleFields& head = context_.Head();
    switch (code) {
      case kTagBold:
        head.font_weight |= kBoldWeight;
        break;
      case kTagItalic:
        head.font_style = kFontItalic;
        break;
      case kTagUnderline:
        head.text_deco = kDecoUnderline;
        break;
      case kTagBig:
        head.font_size = 24;
        break;
      case kTagEmphasis:
        head.font_weight |= kBoldWeight;
        head.font_style = kFontItalic;
        break;
      case kTagSmall:
        head.font_size = 10;
        break;
      case kTagSub:
      case kTagSup:
        head.font_size = kHalfFontSize;
        head.alignment = code == kTagSub ? kAlignBottom : kAlignTop;
        break;
      case kTagTextStyle:
        ReadTextStyleTag();
        return code;
      case kTagLink:
        ReadLink();
        head.color = options_.linkColor;
        head.text_deco = kDecoUnderline;
        PushStyleTag(code);
        // Returns without the SkipPastTagEnd below, because ReadLink has already taken the ">". A
        // second skip would swallow the text up to the end of the next tag.
        return code;
      default:
        return ReadElementTag(code);
    }
    PushStyleTag(code);
    in_.SkipPastTagEnd();
    return code;
  }

  int ReadClosingTag(int code) {
    switch (code) {
      case kTagBold:
      case kTagItalic:
      case kTagUnderline:
      case kTagBig:
      case kTagEmphasis:
      case kTagSmall:
      case kTagSub:
      case kTagSup:
      case kTagTextStyle:
      case kTagLink:
        // lastTag_ is left alone here, which lets ReadRun recognise spaces behind the closing tag
        // of a link.
        context_.Remove(code);
        break;
      case kTagBody:
      case kTagEndBody:
        in_.SkipPastTagEnd();
        // Both words answer with the one code that Read tests for. The opening form of HT does not
        // end the read: it reaches the default case of ReadElementTag and is ignored.
        return kTagEndBody;
      case kTagUnorderedList:
      case kTagDefinitionList:
        listState_ = kListNone;
        break;
      case kTagOrderedList:
        listState_ = kListNone;
        orderedCount_ = 0;
        break;
      default:
        return ReadElementTag(code);
    }
    in_.SkipPastTagEnd();
    return code;
  }

  // The tags whose closing form acts as their opening form.
  int ReadElementTag(int code) {
    // Cases that return directly have a reader that takes the ">" itself; those that break leave
    // it to the skip at the bottom. Mixing the two up loses text or lets the rest of a tag show up
    // as text.
    switch (code) {
      case kTagBreak:
        ReadBreak();
        return code;
      case kTagBlank:
        ReadBlank();
        return code;
      case kTagEmbeddedObject:
        ReadObject();
        return code;
      case kTagCount:
        ReadCount();
        return code;
      case kTagAnchor:
        ReadAnchorName(false);
        return code;
      case kTagTab:
        NewElement(ElementKind::kTab);
        break;
      case kTagParagraph:
        ReadParagraphTag();
        return code;
      case kTagUnorderedList:
        listState_ = kListUnordered;
        break;
      case kTagOrderedList:
        listState_ = kListOrdered;
        ++orderedCount_;
        break;
      case kTagDefinitionList:
        listState_ = kListDefinition;
        break;
      case kTagPre:
        NewParagraph(IndirectParaStyle(kStylePre));
        break;
      case kTagListItem:
        NewParagraph(IndirectParaStyle(ListItemKind()));
        break;
      case kTagDate:
      case kTagTime:
        ReadStamp(code);
        return code;
      case kTagVariable:
        ReadVariable();
        return code;
      case kTagEndBody:
        in_.SkipPastTagEnd();
        return kTagEndBody;
      default:
        // The distance from the first heading tag is carried over to the styles, so both ranges
        // must be consecutive and in the same order. Any other code left at this point adds
        // nothing, and its tag is skipped.
        if (code >= kTagHeading1 && code <= kTagHeading6)
          NewParagraph(IndirectParaStyle(kStyleHeading1 + code - kTagHeading1));
        break;
    }
    in_.SkipPastTagEnd();
    return code;
  }

  int ListItemKind() const {
    if (listState_ == kListOrdered) return orderedCount_ == 0 ? kStyleOL1 : kStyleOL;
    // An item outside any list falls through to the unordered style.
    if (listState_ == kListDefinition) return kStyleDL;
    return kStyleUL;
  }

  // ---- Style definitions: [name] ": Class { field = value; ... }", then ">"

  template <typename Assign>
  bool ReadDefinition(std::string_view className, const char* unclosedError, Assign assign) {
    // The name before the ":" is optional and is dropped. The class name has to match exactly,
    // case included. On false the scanner stays where reading failed, and the caller has to find
    // the end of the tag.
    in_.SkipBlanks();
    if (IsIdentStart(in_.Peek())) {
      in_.Identifier();
      in_.SkipBlanks();
    }
    if (!in_.TakeIf(':')) return false;
    in_.SkipBlanks();
    if (in_.Identifier() != className) return false;
    in_.SkipBlanks();
    if (!in_.TakeIf('{')) return false;
    for (in_.SkipBlanks(); !in_.AtEnd() && in_.Peek() != '}'; in_.SkipBlanks()) {
      const std::string_view field = in_.Identifier();
      in_.SkipBlanks();
      if (field.empty() || !in_.TakeIf('=')) return false;
      // Fields are written straight into the caller's style as they are read, so those before a
      // bad one keep their values even though the definition fails.
      if (!assign(field, in_.Value())) return false;
      in_.SkipBlanks();
      // The ";" is optional between fields as well as after the last one.
      in_.TakeIf(';');
    }
    if (!in_.TakeIf('}')) return false;
    // A definition the tag does not close is used; the markup goes on
    // right after it.
    const size_t end = in_.Position();
    if (!in_.TakeTagEnd()) {
      // Goes back over the blanks that TakeTagEnd took, so that they count as text again, and does
      // so before Error, which records the position just behind the brace.
      in_.Seek(end);
      Error(unclosedError);
    }
    return true;
  }

  // The definition from `start` read by the reader given for it: its
  // fields, and the tag read past its ">"; false (at `start`) when there is
  // no reader or it answers none.
  template <typename Fields, typename Reader>
  bool ReadByScript(size_t start, const Reader& reader, const char* unclosedError, Fields& fields) {
    if (!reader) return false;
    in_.Seek(start);
    std::string definition = in_.Definition();
    // Without a ":" there is no class to hand over, so the reader is not called and the plain form
    // gets its turn.
    const size_t colon = definition.find(':');
    if (colon == std::string::npos) {
      in_.Seek(start);
      return false;
    }
    const size_t end = in_.Position();
    const bool closed = in_.TakeTagEnd();
    // The class and its body; a name before the ":" names no object here.
    while (!definition.empty() && (definition.back() == ';' || IsBlank(definition.back()))) definition.pop_back();
    // `colon` is still valid after the trimming, which removes only ";" and blanks from the end
    // and so stops at the ":" at the latest.
    std::optional<Fields> read = reader(definition.substr(colon));
    if (!read) {
      // Back to the start without an error: the caller tries ReadDefinition from the same place
      // and reports only if that fails too.
      in_.Seek(start);
      return false;
    }
    // A definition the tag does not close is used; the markup goes on
    // right after it.
    if (!closed) {
      in_.Seek(end);
      Error(unclosedError);
    }
    fields = std::move(*read);
    return true;
  }

  // Past the ">" of the tag whose definition starts at `start`, braces and
  // strings passed over whole; a brace never closed ends at the next ">".
  void SkipTagFrom(size_t start) {
    in_.Seek(start);
    in_.Definition();
    if (in_.TakeTagEnd()) return;
    in_.Seek(start);
    in_.SkipPastTagEnd();
  }

  void ReadTextStyleTag() {
    TextStyleFields style;
    in_.SkipBlanks();
    const size_t start = in_.Position();
    // A T tag without a definition is no error; it sets a style of default fields.
    if (!in_.TakeIf('>')) {
      // The script's reader when there is one, else the plain form.
      bool read = ReadByScript(start, options_.textStyleDefinition, kTextStyleError, style);
      if (!read)
        read = ReadDefinition("HTTextStyle", kTextStyleError, [&style](std::string_view field, const MarkupValue& value) {
        return AssignTextField(style, field, value);
      });
      if (!read) {
        // The tag is still pushed after an error, so its closing tag has something to remove. Any
        // fields that ReadDefinition had read before it failed take effect.
        Error(kTextStyleError);
        SkipTagFrom(start);
      }
    }
    TextStyleFields& head = context_.Head();
    const int language = head.language;
    // The definition replaces the whole head except the language, which is carried over from the
    // head before it.
    head = style;
    head.language = language;
    PushStyleTag(kTagTextStyle);
    // Moved only after the head has its copy. A second T tag before any text replaces this one, as
    // the next run takes just the latest.
    pendingStyle_ = std::move(style);
  }

  // "<p [name] [: HTParaStyle{...}]>"
  void ReadParagraphTag() {
    in_.SkipBlanks();
    std::string name;
    if (IsIdentStart(in_.Peek())) {
      const std::string_view word = in_.Identifier();
      // The word "style" in front of a definition is not taken as the name of the paragraph.
      if (word != "style") name = std::string(word);
    }
    DocParagraph& paragraph = ClaimParagraph(name);
    // Marked as soon as it is chosen, so a later P tag of the same name gets a paragraph of its
    // own.
    paragraph.claimed = true;
    in_.SkipBlanks();
    std::optional<ParaStyleFields> style;
    const size_t start = in_.Position();
    if (!in_.TakeIf('>')) {
      ParaStyleFields read;
      bool ok = ReadByScript(start, options_.paraStyleDefinition, kParaStyleError, read);
      if (!ok)
        ok = ReadDefinition("HTParaStyle", kParaStyleError, [&read](std::string_view field, const MarkupValue& value) {
        return AssignParaField(read, field, value);
      });
      if (!ok) {
        Error(kParaStyleError);
        SkipTagFrom(start);
      }
      // Set after a failed definition too: the paragraph then has the fields read up to the
      // failure, not the default style that a tag without a definition gets.
      style = std::move(read);
    }
    DocParagraph& claimed = Current();
    claimed.style = style ? std::move(*style) : IndirectParaStyle(kStyleDefault);
    // An alignment of 0 counts as not given, so a paragraph opened by a P tag always ends up with
    // one.
    if (claimed.style->align == 0) claimed.style->align = kAlignLeft;
  }

  // A paragraph of that name not yet claimed by a "<p>" is reused; else a
  // new one is made (anonymous when the name is taken).
  DocParagraph& ClaimParagraph(const std::string& name) {
    if (!name.empty()) {
      for (size_t i = 0; i < document_.paragraphs.size(); ++i) {
        if (document_.paragraphs[i].name != name) continue;
        // Two P tags named "a" give one paragraph called "a" and one without a name. Only the
        // first paragraph of that name is looked at.
        if (document_.paragraphs[i].claimed) return NewParagraph(std::nullopt);
        // Elements read from here on are added behind those the paragraph already holds. The
        // paragraph was in the document before this read, since those named here are claimed at
        // once.
        current_ = i;
        return Current();
      }
    }
    return NewParagraph(std::nullopt, name);
  }

  // ---- Element attributes

  // "clear" with a value: its first letter (D, L, R, U), or a set text.
  void ReadBreak() {
    DocElement& brk = NewElement(ElementKind::kBreak);
    in_.SkipBlanks();
    const std::string_view name = in_.Identifier();
    in_.SkipBlanks();
    // Anything other than "clear", or a value that is not recognised, leaves the element's clear
    // field at its initial value; the break itself is added all the same.
    if (EqualIgnoringCase(name, "clear") && in_.TakeIf('=')) {
      in_.SkipBlanks();
      if (in_.Peek() == '(') {
        if (auto bits = SetOf(in_.Value(), kDirectionNames)) brk.clear = *bits;
      } else {
        switch (std::toupper(static_cast<unsigned char>(in_.Peek()))) {
          case 'D': brk.clear = kClearDown; break;
          case 'L': brk.clear = kClearLeft; break;
          case 'R': brk.clear = kClearRight; break;
          case 'U': brk.clear = kClearUp; break;
          default: break;
        }
      }
    }
    in_.SkipPastTagEnd();
  }

  void ReadBlank() {
    DocElement& blank = NewElement(ElementKind::kBlank);
    for (in_.SkipBlanks(); !in_.AtEnd() && in_.Peek() != '>'; in_.SkipBlanks()) {
      const std::string_view name = in_.Identifier();
      if (name.empty()) {
        // Drops a stray character, such as a quote or a comma, so that the loop moves on.
        in_.Take();
        continue;
      }
      in_.SkipBlanks();
      in_.TakeIf('=');
      const auto value = GeoScalarOf(in_.Value());
      // An unreadable size is ignored without an error, and the element keeps its initial width or
      // height.
      if (value && EqualIgnoringCase(name, "width")) blank.width = *value;
      if (value && EqualIgnoringCase(name, "height")) blank.height = *value;
      in_.SkipBlanks();
      in_.TakeIf(';');
    }
    in_.SkipPastTagEnd();
  }

  // "+k", "-k", "=k", "=-k" and nothing.
  void ReadCount() {
    DocElement& count = NewElement(ElementKind::kCount);
    int sign = 0;
    bool fixed = false, digits = false;
    long number = 0;
    while (!in_.AtEnd() && in_.Peek() != '>') {
      const char c = in_.Take();
      if (c == '+') {
        sign = 1;
      } else if (c == '-') {
        sign = -1;
      } else if (c == '=') {
        fixed = true;
        // A sign counts only behind the "=": "=-5" sets -5, while in "-=5" the earlier sign is
        // forgotten and the number is 5.
        sign = 0;
      } else if (std::isdigit(static_cast<unsigned char>(c))) {
        digits = true;
        // Further digits are ignored once the number reaches a million, so it is at most 9999999
        // and fits an int with either sign.
        if (number < 1000000) number = number * 10 + (c - '0');
      }
    }
    in_.SkipPastTagEnd();
    if (fixed) {
      count.count_format = digits ? kCountFixed : kCountSameAsAbove;
      count.number = int(sign < 0 ? -number : number);
    } else if (sign != 0) {
      count.count_format = kCountRelative;
      // A sign alone moves the count by one: "+" gives 1 and "-" gives -1, while "-3" gives -3.
      // Digits without a sign or "=" have no effect.
      count.number = int(digits ? sign * number : sign);
    }
    context_.FillTextStyle(*count.style);
  }

  // "#name", a string, or "name=" an identifier or string.
  void ReadAnchorName(bool afterHash) {
    DocElement& anchor = NewElement(ElementKind::kAnchor);
    in_.SkipBlanks();
    // ReadTag has already taken the "#" when afterHash is set; otherwise it is looked for here.
    // The name then runs to the ">", inner blanks included, with references replaced and trailing
    // blanks cut.
    if (afterHash || in_.TakeIf('#')) {
      std::string name;
      while (!in_.AtEnd() && in_.Peek() != '>') {
        const char c = in_.Take();
        name += c == '&' ? ReadReference() : c;
      }
      while (!name.empty() && IsBlank(name.back())) name.pop_back();
      anchor.text = std::move(name);
    } else if (in_.Peek() == '"') {
      anchor.text = in_.String().value_or("");
    } else if (EqualIgnoringCase(in_.Identifier(), "name")) {
      in_.SkipBlanks();
      in_.TakeIf('=');
      in_.SkipBlanks();
      const MarkupValue value = in_.Value();
      if (value.kind == MarkupValue::kName || value.kind == MarkupValue::kString) anchor.text = value.text;
    }
    in_.SkipPastTagEnd();
  }

  // HREF and TARGET into the head; the first other attribute ends it.
  void ReadLink() {
    TextStyleFields& head = context_.Head();
    // Cleared first, so that a link without one of the attributes does not take over the value of
    // a link around it.
    head.link.clear();
    head.target.clear();
    for (in_.SkipBlanks(); IsIdentStart(in_.Peek()); in_.SkipBlanks()) {
      const std::string_view name = in_.Identifier();
      in_.SkipBlanks();
      in_.TakeIf('=');
      in_.SkipBlanks();
      if (EqualIgnoringCase(name, "href")) {
        // Only a quoted address is read; anything else leaves the link empty.
        head.link = in_.String().value_or("");
      } else if (EqualIgnoringCase(name, "target")) {
        head.target = ReadTarget();
      } else {
        break;
      }
      in_.SkipBlanks();
      in_.TakeIf(';');
    }
    in_.SkipPastTagEnd();
  }

  std::string ReadTarget() {
    if (in_.Peek() == '"') return in_.String().value_or("");
    std::string target(in_.Identifier());
    while (in_.Peek() == '.' || in_.Peek() == ',') {
      in_.Take();
      // Parts may be separated by "." or ",", and both are stored as a comma: "a.b" becomes "a,b".
      target += ',';
      target += in_.Identifier();
    }
    return target;
  }

  // "mode", "format" and "value" (a date's "day" as well).
  void ReadStamp(int code) {
    DocElement& stamp = NewElement(code == kTagDate ? ElementKind::kDate : ElementKind::kTime);
    for (in_.SkipBlanks(); !in_.AtEnd() && in_.Peek() != '>'; in_.SkipBlanks()) {
      const std::string_view name = in_.Identifier();
      if (name.empty()) {
        in_.Take();
        continue;
      }
      in_.SkipBlanks();
      in_.TakeIf('=');
      // A quoted format is read whole here, so a ">" inside it does not end the loop. A value of
      // an unexpected kind is read and then ignored.
      const MarkupValue value = in_.Value();
      if (EqualIgnoringCase(name, "mode") && value.kind == MarkupValue::kName) {
        if (auto mode = TimeModeOfName(value.text)) stamp.mode = *mode;
      } else if (EqualIgnoringCase(name, "format") && value.kind == MarkupValue::kString) {
        stamp.format = value.text;
      } else if (EqualIgnoringCase(name, "value") || (code == kTagDate && EqualIgnoringCase(name, "day"))) {
        if (auto number = IntOf(value)) stamp.stored = *number;
      }
      in_.SkipBlanks();
      in_.TakeIf(';');
    }
    in_.SkipPastTagEnd();
    context_.FillTextStyle(*stamp.style);
  }

  void ReadVariable() {
    DocElement& variable = NewElement(ElementKind::kVariable);
    for (in_.SkipBlanks(); !in_.AtEnd() && in_.Peek() != '>'; in_.SkipBlanks()) {
      const std::string_view name = in_.Identifier();
      if (name.empty()) {
        // The ";" between attributes ends up here too, as this loop does not take it separately.
        in_.Take();
        continue;
      }
      in_.SkipBlanks();
      in_.TakeIf('=');
      const MarkupValue value = in_.Value();
      if (EqualIgnoringCase(name, "tag") && value.kind == MarkupValue::kName) {
        if (auto tag = VariableTagOfName(value.text)) variable.variable_tag = *tag;
      } else if (EqualIgnoringCase(name, "key") &&
                 (value.kind == MarkupValue::kName || value.kind == MarkupValue::kString)) {
        variable.text = value.text;
      }
    }
    in_.SkipPastTagEnd();
    context_.FillTextStyle(*variable.style);
  }

  // The object's definition up to the ">" outside its braces and strings.
  void ReadObject() {
    std::string definition = in_.Definition();
    const size_t end = in_.Position();
    // An object the tag does not close is used; the markup goes on right
    // after it.
    if (!in_.TakeTagEnd()) {
      in_.Seek(end);
      Error(kObjectEndError);
      // A definition cut off by the end of the markup is no object.
      if (in_.AtEnd()) return;
    }
    while (!definition.empty() && (definition.back() == ';' || IsBlank(definition.back()))) definition.pop_back();
    // If nothing but blanks was given, the string is already empty here, find_first_not_of answers
    // npos, and the erase has nothing to do.
    definition.erase(0, definition.find_first_not_of(" \t\r\n"));
    DocElement& object = NewElement(ElementKind::kObject);
    object.text = std::move(definition);
  }

  Scanner in_;
  HyperDocument& document_;
  const MarkupReadOptions& options_;
  ReadingContext context_;
  // An index, not a pointer, because the vector of paragraphs grows during the read. Unset only
  // until the first paragraph is chosen.
  std::optional<size_t> current_;
  std::optional<TextStyleFields> pendingStyle_;
  std::vector<MarkupError> errors_;
  int listState_ = kListNone;
  int orderedCount_ = 0;
  int lastTag_ = 0;
  // Whether the latest piece read was a tag. Together with lastTag_ it tells ReadRun that a run
  // stands directly behind a link's tag.
  bool afterTag_ = false;
};

}  // namespace

int MarkupTagCode(std::string_view word) {
  // An empty word comes from a tag without a name, which the reader then skips as unknown.
  if (word.empty()) return kTagUnknown;
  for (const TagWord& tag : kTagWords)
    if (EqualIgnoringCase(tag.word, word)) return tag.code;
  // Any longer word that begins with TAB, such as "tab2", is a tab as well. The table is searched
  // first, so an entry there would take precedence.
  if (word.size() > 3 && EqualIgnoringCase(word.substr(0, 3), "TAB")) return kTagTab;
  if (EqualIgnoringCase(word, "TAB")) return kTagTab;
  return kTagUnknown;
}

std::vector<MarkupError> ReadHyperTextMarkup(std::string_view text, HyperDocument& document,
                                             const MarkupReadOptions& options, size_t* consumed) {
  // The reader exists for this call only, which is why it can hold plain references to the
  // arguments. `consumed` may be null.
  return MarkupReader(text, document, options).Read(consumed);
}

std::optional<std::string> ReadMarkupFile(FILE* file, size_t limit) {
  if (!file) return std::nullopt;
  std::string text;
  char buffer[16384];
  while (true) {
    const size_t got = std::fread(buffer, 1, sizeof buffer, file);
    // text.size() never exceeds `limit`, because this test comes before each append, so the
    // subtraction cannot wrap. With a limit of 20000 and 16384 bytes read, the next block may hold
    // up to 3616. A file of exactly `limit` bytes is accepted.
    if (got > limit - text.size()) return std::nullopt;
    text.append(buffer, got);
    // std::fread returns less than asked for both at the end of the file and on an error;
    // std::ferror below tells the two apart.
    if (got < sizeof buffer) break;
  }
  // After an error the part already read is discarded. An empty file, in contrast, gives an empty
  // string. The file is left open for the caller in every case.
  if (std::ferror(file)) return std::nullopt;
  return text;
}
