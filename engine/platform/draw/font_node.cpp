/*
 * Measures and splits text for one font: it decides how many bytes make a character, finds where
 * words end and turns pixel advances into logical widths. Style() works out the byte style afresh
 * at each call, so a change of char_set or of the override takes effect at once, and the character
 * and word walks branch on it. Widths go through TextWidth, which sums AdvancePixels and converts
 * the sum, so string sizes and hit tests follow the same arithmetic. SetFont has to run before
 * real widths are available; without an os font, widths are estimated from averageWidth.
 */
#include "engine/platform/draw/font_node.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/geometry/geo_scalar.h"
#include "engine/script/objects/dictionary.h"

namespace {

constexpr uint8_t kTab = 9;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kNoWidthByte = 30;

bool IsWordLetter(uint8_t b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_'; }
bool IsDigitChar(uint8_t b) { return b >= '0' && b <= '9'; }
bool IsWordChar(uint8_t b) { return IsWordLetter(b) || IsDigitChar(b); }
// strchr also finds the terminator of its own list, so without the test for 0 the end of a text
// would count as closing punctuation and NextCharAfterWord would step past it.
bool IsWordEndPunct(uint8_t b) { return b != 0 && std::strchr("!\"%',-.:;>?@]}", b) != nullptr; }
bool IsWordStartPunct(uint8_t b) { return b != 0 && std::strchr("#$(<{", b) != nullptr; }
// In Shift-JIS these bytes are complete characters although their high bit is set; the other bytes
// from 0x80 up are treated as lead bytes.
bool IsHalfWidthKana(uint8_t b) { return b >= 0xA1 && b <= 0xDF; }

uint8_t ByteAt(const char* s, int i) { return static_cast<uint8_t>(s[i]); }
// The low byte of the 16-bit unit at byte i (units are high byte first).
uint8_t UnitLow(const char* s, int i) { return ByteAt(s, i + 1); }
// Both bytes have to be 0: the high byte alone is 0 in every ASCII character, as in 00 41 for "A".
bool UnitIsEnd(const char* s, int i) { return s[i] == 0 && (s[i + 1] == 0); }

}  // namespace

uint16_t& CharSetOverride() {
  static uint16_t value = 0;
  return value;
}

// A width that grows character by character: the pixels of a run and its
// bytes, turned into logical units as StringSize does for the whole run.
class TextWidth {
 public:
  explicit TextWidth(const FontNode& font) : font_(font) {}
  void Add(uint32_t code, int bytes) {
    pixels_ += font_.AdvancePixels(code);
    bytes_ += bytes;
  }
  float Width() const {
    // Without this an empty run would get the extra pixel below and a negative share of
    // extraSpacing.
    if (bytes_ == 0) return 0;
    // The estimate counts bytes, not characters, so a double-byte character is two average widths
    // wide.
    if ((font_.style & kFontMeasureByAverage) || !font_.fontHandle)
      return float(bytes_) * (font_.averageWidth + font_.extraSpacing);
    // The sum is converted once, with one pixel added for the whole run, and extraSpacing falls
    // between bytes: two bytes of 7 pixels each give 15 pixels plus one extraSpacing.
    return GEO_SCALAR_X(int32_t(pixels_ + 1)) + float(bytes_ - 1) * font_.extraSpacing;
  }

 private:
  const FontNode& font_;
  int64_t pixels_ = 0;
  int bytes_ = 0;
};

FontNode::FontNode(const char* name, NamedObject* parent)
    : NamedObject(ClassIdByName("FontSpec"), name, static_cast<NamedNode*>(parent)) {
  if (parent) parent->AddControlNode(this);
}

void FontNode::Clearance() {
  // The measures in logical units stay in the node, so StringSize goes on with the averageWidth
  // estimate.
  fontHandle.reset();
  NamedObject::Clearance();
}

void FontNode::SetFont(std::shared_ptr<os::Font> font) {
  fontHandle = std::move(font);
  // The table holds advances of the former font. It is marked stale before the null test, so that
  // a font set later cannot meet old numbers; with a null font the other measures keep their last
  // values.
  byteAdvanceFilled_ = false;
  if (!fontHandle) return;
  const os::FontMetrics& m = fontHandle->Metrics();
  maxCharWidth = GEO_SCALAR_X(m.maxCharWidth);
  averageWidth = GEO_SCALAR_X(m.averageCharWidth);
  height = GEO_SCALAR_Y(m.height);
  ascent = GEO_SCALAR_Y(m.ascent);
  internalLeading = GEO_SCALAR_Y(m.internalLeading);
  externalLeading = GEO_SCALAR_Y(m.externalLeading);
}

// ---- Characters ---------------------------------------------------------------------------

FontNode::Bytes FontNode::Style() const {
  // A nonzero override wins over the font's own set for splitting characters; StringLength looks
  // at char_set alone.
  const uint16_t set = CharSetOverride() ? CharSetOverride() : char_set;
  if (set == kCharSetUnicode) return Bytes::kTwoByte;
  if (set == kCharSetShiftJis) return Bytes::kJapanese;
  // By the order of names in the script type "CharSet", 5 to 8 are Hangeul, ChineseBig5, GB2312
  // and Johab.
  if (set >= 5 && set <= 8) return Bytes::kMulti;
  return Bytes::kSingle;
}

int FontNode::CodeByteStyle() const {
  switch (Style()) {
    case Bytes::kTwoByte:
      return 2;
    case Bytes::kJapanese:
    case Bytes::kMulti:
      return 3;
    default:
      return 1;
  }
}

bool FontNode::IsLeadByte(uint8_t b) const {
  switch (Style()) {
    case Bytes::kTwoByte:
      return true;
    case Bytes::kJapanese:
      // For example 0x83 leads a pair, while 0xB1 is half-width kana and stands alone.
      return (b & 0x80) && !IsHalfWidthKana(b);
    case Bytes::kMulti:
      return b & 0x80;
    default:
      return false;
  }
}

uint32_t FontNode::GetChar(const char*& cursor) const {
  const uint8_t first = static_cast<uint8_t>(cursor[0]);
  const Bytes s = Style();
  // A lead byte directly before the terminator is returned as a single byte, so the cursor cannot
  // jump over the end. The two-byte style has no such test: callers check for the end first. In
  // the multibyte styles 83 41 gives 0x8341 and moves the cursor by 2.
  if (s == Bytes::kTwoByte || (s != Bytes::kSingle && IsLeadByte(first) && cursor[1] != 0)) {
    const uint32_t code = uint32_t(first) << 8 | static_cast<uint8_t>(cursor[1]);
    cursor += 2;
    return code;
  }
  ++cursor;
  return first;
}

bool FontNode::NextChar(const char* str, int& pos) const {
  if (!str || str[pos] == 0) return false;
  switch (Style()) {
    case Bytes::kTwoByte:
      pos += str[pos + 1] == 0 ? 1 : 2;
      break;
    case Bytes::kJapanese:
    case Bytes::kMulti:
      // The step is 1 when the terminator follows a lead byte, so pos stops on the terminator and
      // the next call answers false.
      pos += IsLeadByte(ByteAt(str, pos)) && str[pos + 1] != 0 ? 2 : 1;
      break;
    default:
      ++pos;
  }
  return true;
}

bool FontNode::PreviousChar(const char* str, int& pos) const {
  if (!str || pos <= 0) return false;
  switch (Style()) {
    case Bytes::kTwoByte:
      pos = pos >= 2 ? pos - 2 : 0;
      break;
    case Bytes::kJapanese:
    case Bytes::kMulti: {
      // A trail byte can have the value of a lead byte or of a letter, so the text cannot be read
      // backwards; the walk starts at byte 0 and finds the character that covers pos - 1. In 83 41
      // 42, pos 3 gives 2, and pos 2 makes the walk overshoot its target 1 and gives 0. pos has to
      // be a character boundary inside the string, as the walk does not look for the terminator.
      const int target = pos - 1;
      int walk = 0;
      while (walk < target) walk += IsLeadByte(ByteAt(str, walk)) ? 2 : 1;
      pos = walk > target ? pos - 2 : target;
      break;
    }
    default:
      --pos;
  }
  return true;
}

int FontNode::AdjustIndex(const char* str, int i) const {
  if (!str || i <= 0) return 0;
  switch (Style()) {
    case Bytes::kTwoByte:
      return i - (i & 1);
    case Bytes::kJapanese:
    case Bytes::kMulti: {
      // Whole characters are passed until i is reached or covered: in 83 41, i = 1 gives 2. The
      // walk stops at the terminator, so an i beyond the text gives its length.
      int pos = 0;
      while (pos < i && str[pos]) pos += IsLeadByte(ByteAt(str, pos)) && str[pos + 1] ? 2 : 1;
      return pos;
    }
    default:
      return i;
  }
}

int FontNode::NumOfChars(const char* str) const {
  if (!str) return 0;
  int count = 0;
  switch (Style()) {
    case Bytes::kTwoByte:
      for (int i = 0; !UnitIsEnd(str, i); i += 2) ++count;
      return count;
    case Bytes::kJapanese:
    case Bytes::kMulti:
      for (int i = 0; str[i];) {
        ++count;
        if (IsLeadByte(ByteAt(str, i))) {
          // The cut-off lead byte has been counted as one character; a step of 2 would pass the
          // terminator and read on behind it.
          if (!str[i + 1]) break;
          i += 2;
        } else {
          ++i;
        }
      }
      return count;
    default:
      return int(std::strlen(str));
  }
}

int FontNode::StringLength(const char* str) const {
  if (!str) return 0;
  if (char_set != kCharSetUnicode) return int(std::strlen(str));
  int units = 0;
  for (int i = 0; !UnitIsEnd(str, i); i += 2) ++units;
  return units;
}

// ---- Words ---------------------------------------------------------------------------------

bool FontNode::IsSeperator(uint8_t b) { return !(IsWordChar(b) || b == '-'); }

const char* FontNode::GetWordInString(const char* str, int& len) const {
  len = 0;
  if (!str) return nullptr;
  const Bytes s = Style();
  const uint8_t first = s == Bytes::kTwoByte ? UnitLow(str, 0) : ByteAt(str, 0);
  const bool atEnd = s == Bytes::kTwoByte ? UnitIsEnd(str, 0) : str[0] == 0;
  // Tabs belong to no word because their width depends on the column; callers with tab stops
  // handle them before asking for a word.
  if (atEnd || first == kTab) return nullptr;
  int i = 0;
  // The first character is taken whatever it is, so len is at least 1 and a caller's loop moves
  // on. Only the characters after it are tested: "can't" splits into "can" and "'t".
  switch (s) {
    case Bytes::kTwoByte:
      i = 2;
      while (!UnitIsEnd(str, i) && IsWordChar(UnitLow(str, i))) i += 2;
      break;
    case Bytes::kJapanese:
      if (IsHalfWidthKana(first)) {
        i = 1;
        while (IsHalfWidthKana(ByteAt(str, i))) ++i;
      } else if (IsLeadByte(first)) {
        i = str[1] ? 2 : 1;
        // A run of double-byte characters is one word until a byte below 0x80, half-width kana or
        // the pair 81 40, the Shift-JIS wide blank.
        while (str[i] && ByteAt(str, i) >= 0x80 && !IsHalfWidthKana(ByteAt(str, i)) &&
               !(ByteAt(str, i) == 0x81 && ByteAt(str, i + 1) == 0x40))
          i += str[i + 1] ? 2 : 1;
      } else {
        i = 1;
        while (IsWordChar(ByteAt(str, i))) ++i;
      }
      break;
    case Bytes::kMulti:
      if (IsLeadByte(first)) {
        // In these sets each double-byte character is a word of its own.
        i = str[1] ? 2 : 1;
      } else {
        i = 1;
        while (IsWordChar(ByteAt(str, i))) ++i;
      }
      break;
    default:
      // Two high bytes in a row stay together even in the single-byte style. Byte 1 may be read
      // because byte 0 is known not to be the terminator.
      if ((first & 0x80) && (ByteAt(str, 1) & 0x80)) {
        i = 2;
      } else {
        i = 1;
        while (IsWordChar(ByteAt(str, i))) ++i;
      }
  }
  len = i;
  return str + i;
}

const char* FontNode::NextCharAfterWord(const char* str, int& len) const {
  len = 0;
  if (!str) return nullptr;
  const Bytes s = Style();
  if (s == Bytes::kTwoByte) {
    if (UnitIsEnd(str, 0) || UnitLow(str, 0) == kTab) return nullptr;
    int i = 2;
    bool afterOpening = IsWordStartPunct(UnitLow(str, 0));
    while (!UnitIsEnd(str, i)) {
      const uint8_t b = UnitLow(str, i);
      if (afterOpening && str[i] == 0 && b <= 0x20) break;
      if (!(IsWordChar(b) || IsWordEndPunct(b) || IsWordStartPunct(b))) break;
      i += 2;
      // Closing punctuation stays with the word before it and ends the run; opening punctuation
      // does not end it, so the text after a bracket stays on the bracket's line.
      if (IsWordEndPunct(b)) break;
      afterOpening = IsWordStartPunct(b);
    }
    len = i;
    return str + i;
  }
  const uint8_t first = ByteAt(str, 0);
  if (first == 0 || first == kTab) return nullptr;
  // A line may be broken after each double-byte or kana character, so the run is just that
  // character. A lead byte before the terminator counts as 1 byte.
  if (s != Bytes::kSingle && first >= 0x80) {
    len = (s == Bytes::kJapanese && IsHalfWidthKana(first)) || !str[1] ? 1 : 2;
    return str + len;
  }
  int i = 1;
  // Word characters continue the run, and one closing mark is taken in before it ends: "end. Next"
  // gives 4, the length of "end.". The first byte is not tested.
  for (;; ++i) {
    const uint8_t b = ByteAt(str, i);
    if (IsWordEndPunct(b)) {
      ++i;
      break;
    }
    if (!IsWordChar(b)) break;
  }
  len = i;
  return str + i;
}

// ---- Sizes ---------------------------------------------------------------------------------

int FontNode::AdvancePixels(uint32_t code) const {
  if (!fontHandle) return 0;
  // The table covers single bytes only; wider codes ask the os font each time.
  if (code > 0xFF) return fontHandle->CharWidth(code);
  // The first request costs 256 width queries, later ones a lookup. The table serves until SetFont
  // marks it stale.
  if (!byteAdvanceFilled_) {
    for (uint32_t b = 0; b < 256; ++b) byteAdvance_[b] = int16_t(fontHandle->CharWidth(b));
    byteAdvanceFilled_ = true;
  }
  return byteAdvance_[code];
}

WH FontNode::StringSize(const char* str, int n) const {
  // An empty text still has the font's height, so an empty line keeps its place in a layout.
  if (!str || n <= 0) return WH{0, height};
  TextWidth width(*this);
  if (Style() == Bytes::kSingle) {
    // One byte, one character: the walk only sums the byte table.
    for (const char* c = str; c < str + n && *c; ++c) width.Add(ByteAt(c, 0), 1);
    return WH{width.Width(), height};
  }
  const char* cursor = str;
  const char* end = str + n;
  const bool units = Style() == Bytes::kTwoByte;
  // The count ends early at the terminator.
  while (cursor < end && (units ? !UnitIsEnd(cursor, 0) : *cursor != 0)) {
    const char* start = cursor;
    const uint32_t code = GetChar(cursor);
    // GetChar reads the whole character even when n ends inside it. Its full pixels count, but
    // only the bytes within n enter the spacing.
    if (cursor > end) cursor = end;  // a lead byte cut off by n
    width.Add(code, int(cursor - start));
  }
  return WH{width.Width(), height};
}

void FontNode::CharWidth(uint32_t code, CharWidthInfo& info) const {
  info = CharWidthInfo{};
  if (!fontHandle) return;
  // The whole advance goes into b, while a and c stay 0, so the sum of the three is still the
  // character's width.
  if (style & kFontMeasureByAverage) {
    info.b = GEO_SCALAR_X(fontHandle->CharWidth(code));
    return;
  }
  const os::AbcWidth abc = fontHandle->CharAbc(code);
  info.a = GEO_SCALAR_X(abc.a);
  info.b = GEO_SCALAR_X(abc.b);
  info.c = GEO_SCALAR_X(abc.c);
}

// With an os font and no averaging this includes TextWidth's extra pixel: a blank that advances 4
// pixels measures 5.
float FontNode::BlankWidth() const { return StringSize(" ", 1).w; }

namespace {

// Blanks from `width` to the next tab stop of `tab` blanks.
int BlanksToTabStop(float width, float blank, int tab) {
  // The width is rounded to the nearest column, as summed floats rarely hit one exactly. With tab
  // 8, a width of 3 blanks leaves 5, and a width of 8 blanks leaves a full 8. tab has to be at
  // least 1, which both callers ensure.
  const long column = blank > 0 ? long(width / blank + 0.5f) : 0;
  return tab - int(column % tab);
}

}  // namespace

WH FontNode::GetMixedStringSize(const char* str, int n, int tab) const {
  const WH blank = StringSize(" ", 1);
  const float sp = blank.w;
  // Keeps the remainder in BlanksToTabStop from dividing by 0.
  if (tab < 1) tab = 1;
  float width = 0;
  for (int i = 0; str && i < n && str[i];) {
    const uint8_t b = ByteAt(str, i);
    if (b == kTab) {
      width += float(BlanksToTabStop(width, sp, tab)) * sp;
      ++i;
    } else if (b == kNoWidthByte) {
      ++i;
    } else if (b == ' ') {
      width += sp;
      ++i;
    } else {
      int len = 0;
      // Without a word the loop moves by one byte, so it cannot stall.
      if (!GetWordInString(str + i, len) || len <= 0) {
        width += StringSize(str + i, 1).w;
        ++i;
      } else if (i + len >= n) {
        // A word that reaches or crosses n is measured up to n only, and the text ends there.
        width += StringSize(str + i, n - i).w;
        break;
      } else {
        width += StringSize(str + i, len).w;
        i += len;
      }
    }
  }
  return WH{width, blank.h};
}

int FontNode::GetPosInText(const char* str, float x, int tab, bool nearest) const {
  if (!str || !str[0] || x <= 0) return 0;
  // GetMixedStringSize turns such a value into 1 instead, so both agree on positions only when
  // they get the same positive tab.
  if (tab <= 0) tab = 8;
  const float sp = BlankWidth();
  float w = 0;
  int i = 0;
  while (str[i]) {
    const uint8_t b = ByteAt(str, i);
    if (b == kTab) {
      const float t = float(BlanksToTabStop(w, sp, tab)) * sp;
      // Tabs and blanks are split at their middle whether or not `nearest` is set.
      if (x <= w + t / 2) return i;
      w += t;
      ++i;
      continue;
    }
    if (b == kNoWidthByte) {
      ++i;
      continue;
    }
    if (b == ' ') {
      if (x <= w + sp / 2) return i;
      w += sp;
      ++i;
      continue;
    }
    int len = 0;
    if (!GetWordInString(str + i, len) || len <= 0) len = 1;
    const float wordWidth = StringSize(str + i, len).w;
    // Words that end left of x are passed whole, with the same per-word widths as in
    // GetMixedStringSize; only the word under x is walked by character.
    if (w + wordWidth < x) {
      w += wordWidth;
      i += len;
      continue;
    }
    // The word's prefixes grow one character at a time.
    const char* word = str + i;
    TextWidth prefix(*this);
    float before = 0;
    for (int pos = 0; pos < len;) {
      const char* cursor = word + pos;
      const uint32_t code = GetChar(cursor);
      const int next = std::min(int(cursor - word), len);
      prefix.Add(code, next - pos);
      const float through = prefix.Width();
      if (through >= x - w) {
        const float own = through - before;
        // Say a character runs from 0.2 to 0.3 and its middle is 0.25. With `nearest`, an offset
        // of 0.26 gives the index after it and 0.24 the index before it; without `nearest`, both
        // give the index before it.
        return nearest && through - own / 2 <= x - w ? i + next : i + pos;
      }
      before = through;
      pos = next;
    }
    // Reached when, for instance, float rounding makes the word test and the prefix test disagree
    // about x.
    return i + len;
  }
  // An x beyond the text gives the text's length.
  return i;
}

namespace {

// The two-byte style's skips: blank, line feed and tab units.
const char* SkipUnits(const char* str, int& count, float& width, float sp, int tabColumns) {
  // count has to be 0 on entry. The terminator's low byte matches none of the three, so the loop
  // ends there. A line feed is as wide as a blank.
  while (str[count] == 0 &&
         (UnitLow(str, count) == ' ' || UnitLow(str, count) == kLineFeed || UnitLow(str, count) == kTab)) {
    width += UnitLow(str, count) == kTab ? float(tabColumns) * sp : sp;
    count += 2;
  }
  return str + count;
}

}  // namespace

const char* FontNode::SkipBlank(const char* str, int& count, float& width) const {
  count = 0;
  width = 0;
  if (!str) return nullptr;
  const float sp = BlankWidth();
  // In this style tabs and line feeds are passed too, with 8 blanks to a tab.
  if (Style() == Bytes::kTwoByte) return SkipUnits(str, count, width, sp, 8);
  for (; str[count] == ' '; ++count) width += sp;
  return str + count;
}

const char* FontNode::SkipBlankTab(const char* str, int& count, float& width, int& tabColumns) const {
  count = 0;
  width = 0;
  if (!str) return nullptr;
  const float sp = BlankWidth();
  if (Style() == Bytes::kTwoByte) return SkipUnits(str, count, width, sp, tabColumns);
  for (;; ++count) {
    if (str[count] == '\t') {
      width += float(tabColumns) * sp;
      // tabColumns holds the columns left to the tab stop. Starting from 8, two blanks leave 6,
      // and a tab then adds 6 blanks, which makes 8 in all and leaves 0 for the caller.
      tabColumns = 0;
    } else if (str[count] == ' ') {
      width += sp;
      if (tabColumns > 0) --tabColumns;
    } else {
      return str + count;
    }
  }
}

const char* FontNode::SkipBlankTabReturn(const char* str, int& count, float& width, int tabColumns) const {
  count = 0;
  width = 0;
  if (!str) return nullptr;
  const float sp = BlankWidth();
  if (Style() == Bytes::kTwoByte) return SkipUnits(str, count, width, sp, tabColumns);
  // Unlike in SkipBlankTab, each tab has the full tabColumns, whatever blanks came before it.
  for (; str[count] == ' ' || str[count] == '\t' || str[count] == '\n'; ++count)
    width += str[count] == '\t' ? float(tabColumns) * sp : sp;
  return str + count;
}

const char* FontNode::SkipWhiteSpace(const char* str, int& count, float& width, int tabColumns) const {
  count = 0;
  width = 0;
  if (!str) return nullptr;
  const float sp = BlankWidth();
  if (Style() == Bytes::kTwoByte) return SkipUnits(str, count, width, sp, tabColumns);
  for (; ByteAt(str, count) >= 1 && ByteAt(str, count) <= 32; ++count)
    width += str[count] == '\t' ? float(tabColumns) * sp : sp;
  return str + count;
}

// ---- Stock fonts ---------------------------------------------------------------------------

FontNode* MakeStockFont(os::StockFont id, NamedObject* parent) {
  std::shared_ptr<os::Font> font = os::Font::Stock(id);
  if (!font) return nullptr;
  auto* node = new FontNode(font->FaceName().c_str(), parent);
  node->isStock = true;
  // Comes after the constructor has read the face name, as the move empties `font`.
  node->SetFont(std::move(font));
  return node;
}

FontNode* LoadStockFonts(NamedObject* parent) {
  FontNode* fallback = nullptr;
  for (os::StockFont id : {os::StockFont::AnsiVar, os::StockFont::AnsiFixed, os::StockFont::System,
                           os::StockFont::OemFixed, os::StockFont::SystemFixed}) {
    FontNode* node = MakeStockFont(id, parent);
    // The first font that could be made becomes the fallback, so a missing variable-pitch font
    // passes the role to the next. The result is null when none could be made.
    if (!fallback) fallback = node;
  }
  return fallback;
}
