/*
 * Holds a line's string together with a cached width and height that are measured through the font
 * the line asks for. Edits clear sizeValid_, and UpdateLineSize measures again when it finds the
 * flag cleared; hit tests and range rectangles call it before they read the cached values.
 * DrawLine walks the text word by word and uses the cached width as its running offset. Font, tab
 * span, delimiters and word colours are asked through virtual methods, so an override changes
 * measuring, word finding and drawing alike.
 */
#include "engine/ui/controls/text/edit_line.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/app/app_context.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/ui/controls/paint/device_text.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/paint/shape_paint.h"
#include "engine/ui/controls/text/edit_mark.h"

namespace {

constexpr char kLineEndMark = 30;

// Bytes of 128 and above, as in multi-byte characters, are not word characters, so IfDelimiter
// answers true for them.
bool IsLineWordChar(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_';
}

bool IsBlankTabOrReturn(char c) { return c == ' ' || c == '\t' || c == '\n'; }

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Keeps a font locked while a line draws with it.
class LockedLineFont {
 public:
  // The font must not be null. Copying is deleted below so that one Lock is matched by exactly one
  // Unlock.
  explicit LockedLineFont(FontNode* font) : font_(font) { font_->Lock(); }
  ~LockedLineFont() { font_->Unlock(); }
  LockedLineFont(const LockedLineFont&) = delete;
  LockedLineFont& operator=(const LockedLineFont&) = delete;

 private:
  FontNode* font_;
};

}  // namespace

EditLine::EditLine() : wordColor(PaintBlack()), decoColor(PaintWhite()), position{0, 0} {}

void EditLine::Clearance() {
  text_.clear();
  text_.shrink_to_fit();
}

void EditLine::SetFont(const char* name, int size, unsigned long style, long weight, unsigned short set) {
  // Only the pointer is kept, so the name must stay alive as long as the line may ask for its
  // font.
  fontName = name;
  fontSize = size;
  fontStyle = style;
  fontWeight = weight;
  charSet = set;
  sizeValid_ = false;
}

void EditLine::SetSpacing(float value) {
  sizeValid_ = false;
  // A negative value leaves the spacing as it was.
  if (value >= 0) spacing = value;
}

void EditLine::SetLanguage(LanguageSpec* value) {
  language = value;
  sizeValid_ = false;
}

void EditLine::SetTextDeco(unsigned long deco, unsigned long colour) {
  if (deco != kEditLineNoDecoChange) decoration = deco;
  if (colour != 0) decoColor = colour;
}

// Asks the application context on each call, so changed font fields need no further step to take
// effect. An empty name is passed on as null.
FontNode* EditLine::GetStringFont(unsigned char /*refresh*/) {
  if (!g_appContext) return font = nullptr;
  const char* face = fontName && fontName[0] ? fontName : nullptr;
  font = g_appContext->GetFont(owner, face, fontStyle, int(fontWeight), fontSize, charSet, 0, language, 0);
  // The spacing is written to the font itself, so the measuring and drawing that follow use this
  // line's value.
  if (font) font->extraSpacing = spacing;
  return font;
}

void EditLine::SetText(const char* text) {
  text_ = text ? text : "";
  sizeValid_ = false;
}

namespace {

// Must run before the string is changed, since it copies the text that undoing needs.
void Record(EditLineRecord* record, EditLine* line, const std::string& old, int position) {
  if (!record) return;
  record->line = line;
  record->saved = old;
  record->savedCursor = position;
}

}  // namespace

void EditLine::DeleteText(int from, int to, EditLineRecord* record) {
  const int length = Length();
  from = std::clamp(from, 0, length);
  to = std::clamp(to, 0, length);
  // Only a reversed range stops here. An empty one goes on and fills the record though no byte is
  // erased; on a text of 5 bytes, 3 to 100 is clamped and removes bytes 3 and 4.
  if (to < from) return;
  Record(record, this, text_, from);
  text_.erase(size_t(from), size_t(to - from));
  // Without this, UpdateLineSize would answer with the size of the old text.
  sizeValid_ = false;
  UpdateLineSize();
}

void EditLine::InsertText(int position, const char* text, EditLineRecord* record) {
  // Returns before Record, so the caller's record stays untouched when there is nothing to insert.
  if (!text || !text[0]) return;
  position = std::clamp(position, 0, Length());
  Record(record, this, text_, position);
  text_.insert(size_t(position), text);
  sizeValid_ = false;
  UpdateLineSize();
}

void EditLine::SwapText(std::string& other) {
  text_.swap(other);
  sizeValid_ = false;
}

void EditLine::ZeroText() {
  // A plain memset before clear() could be dropped by the optimizer, while explicit_bzero is kept.
  // It has to come first, because after clear() the size is 0 and nothing would be overwritten.
  explicit_bzero(text_.data(), text_.size());
  text_.clear();
}

WH EditLine::GetStringSize(int from, int to) {
  FontNode* f = GetStringFont(0);
  if (!f) return WH{0, 0};
  if (from < to) {
    // The range is measured as the difference of two prefixes, because a tab's width depends on
    // what stands before it. In a fixed-width font the tab in "a\t" gets 8 - 1 = 7 blanks;
    // measured alone it would get 8.
    const WH through = f->GetMixedStringSize(text_.c_str(), to, 8);
    const float before = from > 0 ? f->GetMixedStringSize(text_.c_str(), from, 8).w : 0.0f;
    return WH{through.w - before, through.h};
  }
  return WH{0, f->StringSize(" ", 1).h};
}

WH EditLine::UpdateLineSize() {
  if (!sizeValid_) {
    const WH size = GetStringSize(0, Length());
    lineWidth_ = size.w;
    lineHeight_ = size.h;
    sizeValid_ = true;
  }
  return WH{lineWidth_, lineHeight_};
}

int EditLine::GetColumn(int index) {
  // GetTabSpan can be overridden; the floor of 1 keeps the remainder below from dividing by zero.
  const int span = std::max(GetTabSpan(), 1);
  int column = 0;
  for (int i = 0; i < index && i < Length(); ++i) {
    const char c = text_[size_t(i)];
    if (c == 0 || c == kLineEndMark) break;
    // A tab fills up to the next stop: in "ab\tc" with a span of 8 it is met at column 2 and adds
    // 6, so index 3 is column 8.
    column += c == '\t' ? span - column % span : 1;
  }
  return column;
}

int EditLine::GetInternalColumn(int wanted) {
  const int span = std::max(GetTabSpan(), 1);
  int column = 0;
  int i = 0;
  for (; i < Length(); ++i) {
    const char c = text_[size_t(i)];
    // The column is tested before each step, so a wanted column inside a tab answers the index
    // after the tab: column 4 in "ab\tc" gives 3.
    if (c == 0 || c == kLineEndMark || column >= wanted) break;
    column += c == '\t' ? span - column % span : 1;
  }
  return i;
}

unsigned char EditLine::IfDelimiter(char c) { return !IsLineWordChar(c); }

unsigned long EditLine::GetWordColor(const char* /*word*/, int /*length*/, const char* /*text*/) { return wordColor; }

unsigned char EditLine::GetWordInPos(int index, int& start, int& end) {
  const int length = Length();
  if (index < 0 || index >= length) return false;
  const char* text = text_.c_str();
  const char at = text[index];
  if (at == ' ' || at == '\n' || at == kLineEndMark || at == 0) return false;
  if (at == '\t') {
    start = index;
    end = index + 1;
    return true;
  }
  // Both ends start at the index and walk outwards, by the font's characters or by bytes without a
  // font. In "foo bar-baz" index 9 gives the range 8 to 11, and index 7, the hyphen, gives 7 to 8.
  // The false answers above leave start and end unwritten.
  FontNode* f = GetStringFont(0);
  start = index;
  while (start > 0) {
    const char c = text[start];
    if (IsBlankTabOrReturn(c)) break;
    if (IfDelimiter(c)) {
      // Back to the character after the delimiter.
      if (start != index) {
        if (f) f->NextChar(text, start); else ++start;
      }
      break;
    }
    if (f) f->PreviousChar(text, start); else --start;
  }
  // The walk back stops on the blank itself, so one step leads to the word's first byte.
  if (text[start] == ' ' || text[start] == '\t') ++start;
  end = index;
  while (end < length) {
    const char c = text[end];
    if (IsBlankTabOrReturn(c)) break;
    if (IfDelimiter(c)) {
      // A delimiter under the index is the whole word; one met later ends the word and is left
      // out.
      if (end == index) {
        if (f) f->NextChar(text, end); else ++end;
      }
      break;
    }
    if (f) f->NextChar(text, end); else ++end;
  }
  // Keeps the end inside the text after steps by whole characters.
  end = std::min(end, length);
  return start != end;
}

int EditLine::SearchString(const char* pattern, int from, unsigned char backward) {
  if (text_.empty() || !pattern) return -1;
  const int length = Length();
  if (!backward) {
    from = std::max(from, 0);
    if (from >= length) return -1;
    const size_t found = text_.find(pattern, size_t(from));
    return found == std::string::npos ? -1 : int(found);
  }
  if (from <= 0) return -1;
  const std::string_view wanted(pattern);
  const size_t limit = size_t(std::min(from, length));
  int last = -1;
  // Only the start of a match must lie before the limit: "ab" in "abab" searched backwards from 3
  // gives 2, though that match ends at 4. Stepping on by one byte also finds overlapping matches.
  for (size_t at = text_.find(wanted, 0); at != std::string::npos && at < limit; at = text_.find(wanted, at + 1))
    last = int(at);
  return last;
}

bool EditLine::MatchAt(const char* pattern, int patternLength, int at, bool caseSensitive) const {
  // Rejects a match that would run past the text, so the loop needs no further bounds check.
  if (at + patternLength > Length()) return false;
  for (int k = 0; k < patternLength; ++k) {
    const char a = text_[size_t(at + k)];
    const char b = pattern[k];
    if (caseSensitive ? a != b : FoldAscii(a) != FoldAscii(b)) return false;
  }
  return true;
}

int EditLine::SearchString(const char* pattern, int from, unsigned char backward, unsigned char caseSensitive,
                           unsigned char wholeWord) {
  if (text_.empty() || !pattern || !pattern[0]) return -1;
  const int length = Length();
  const int patternLength = int(std::string_view(pattern).size());
  // A pattern that begins with another byte, such as "-x", is searched without the word rules even
  // when whole words are asked for.
  const bool words = wholeWord && IsLineWordChar(pattern[0]);
  const char first = caseSensitive ? pattern[0] : FoldAscii(pattern[0]);
  int start = 0;
  int stop = length;
  if (backward) {
    if (from <= 0) return -1;
    stop = std::min(from, length);
  } else {
    start = std::max(from, 0);
    if (start >= length) return -1;
  }
  int last = -1;
  for (int i = start; i < stop;) {
    const char c = caseSensitive ? text_[size_t(i)] : FoldAscii(text_[size_t(i)]);
    if (c != first) {
      // The rest of the word is passed over when its byte differs from the pattern's first:
      // searching "cat" in "scat cat" jumps from 0 to 4 and finds 5.
      if (words && IsLineWordChar(c)) {
        while (i < length && IsLineWordChar(text_[size_t(i)])) ++i;
      } else {
        ++i;
      }
      continue;
    }
    // With the word rules "cat" is refused in "cats", while a match that ends the text needs no
    // byte after it.
    const bool accepted = MatchAt(pattern, patternLength, i, caseSensitive) &&
                          !(words && i + patternLength < length && IsLineWordChar(text_[size_t(i + patternLength)]));
    if (accepted) {
      if (!backward) return i;
      // A backward search also scans from the start, so the last match kept is the one nearest
      // before the limit.
      last = i;
    }
    ++i;
  }
  return last;
}

int EditLine::CheckHitPos(float x, int hint, float scale, float /*unused*/, unsigned char flag) {
  FontNode* f = GetStringFont(0);
  if (!f || text_.empty() || x < position.x) return -1;
  UpdateLineSize();
  if (x > position.x + scale * lineWidth_) return kHitPastEnd;
  // The cached width is unscaled, so the distance is divided by the scale before the font sees it:
  // with the line at 10 and a scale of 2, an x of 16 is 3 into the text.
  const int index = f->GetPosInText(text_.c_str(), (x - position.x) / scale, hint, flag != 0);
  return index >= Length() ? kHitPastEnd : index;
}

int EditLine::MustHitPos(float x, int hint, float scale, float unused, unsigned char flag) {
  const int index = CheckHitPos(x, hint, scale, unused, flag);
  if (index == -1) return 0;
  return index == kHitPastEnd ? Length() : index;
}

XYWH EditLine::RangeBox(int from, int to, XY origin) {
  const float onePixel = PixelLength(1);
  if (text_.empty()) return XYWH{origin.x, origin.y, onePixel, GetStringSize(0, 0).h + onePixel};
  const int length = Length();
  // A negative end (-1) means the end of the line.
  if (to < 0 || to > length) to = length;
  from = std::clamp(from, 0, length);
  // The ends may come in either order: 6 and 2 cover bytes 2 to 5.
  const int low = std::min(from, to);
  const int high = std::max(from, to);
  // SetMark and DrawMark skip a rectangle without width, so an empty range in a line with text
  // leaves no mark.
  if (low == high) return XYWH{origin.x, origin.y, 0, 0};
  // Brings lineHeight_ up to date for the rectangle below.
  UpdateLineSize();
  const float before = low > 0 ? GetStringSize(0, low).w : 0.0f;
  const float width = GetStringSize(low, high).w;
  return XYWH{origin.x + before, origin.y, width, lineHeight_ + onePixel};
}

void EditLine::SetMark(VEditMark* mark, int from, int to) { SetMark(mark, from, to, position); }

void EditLine::SetMark(VEditMark* mark, int from, int to, XY origin) {
  if (!mark) return;
  const XYWH box = RangeBox(from, to, origin);
  if (box.w > 0) mark->AddMarkRange(box.x, box.y, box.w, box.h);
}

void EditLine::DrawMark(int from, int to, unsigned long colour) {
  DrawDeviceInterface* device = CurrentPaintDevice();
  if (!device) return;
  const XYWH box = RangeBox(from, to, position);
  if (box.w > 0) device->XorFillRect(box.x, box.y, box.w, box.h, uint32_t(colour));
}

bool EditLine::VisibleSpan(float& left, float& right) {
  // False means that there is no view to clip to, and DrawLine then goes on to the end of the
  // text.
  if (!owner) return false;
  if (owner->HasWindow()) {
    left = 0;
    right = owner->ClientSize().w;
    return true;
  }
  NamedDrawingObject* parent = DrawableOf(owner->parent);
  if (!parent) return false;
  if (parent->ObjTag() & kTagTopLevelWindow) {
    left = 0;
    right = parent->ClientSize4PercentChildren().w;
  } else {
    // An owner without a window draws in its parent's coordinates, so the view starts at the
    // parent's draw position and not at 0.
    left = parent->DrawPosition().x;
    right = left + parent->ClientSize().w;
  }
  return true;
}

void EditLine::DrawLine(XY at, unsigned long flags) {
  position = at;
  FontNode* f = GetStringFont(0);
  if (!f) return;
  LockedLineFont lock(f);
  // One star stands for each byte, not each character, so the drawn string has the same length as
  // the text.
  const std::string shown = (flags & kDrawLinePassword) ? std::string(text_.size(), '*') : text_;
  const float blank = f->StringSize(" ", 1).w;
  lineHeight_ = f->StringSize(" ", 1).h;
  lineWidth_ = 0;
  const float thickness = f->Height() * 0.00034722223f;
  const float onePixel = PixelLength(1);
  float left = 0, right = 0;
  const bool clipped = VisibleSpan(left, right);
  const int span = std::max(GetTabSpan(), 1);
  const char* cursor = shown.c_str();
  while (!(clipped && position.x + lineWidth_ > right)) {
    // The column comes from the width drawn so far, not from a byte count: an offset of 5.2 blanks
    // rounds to column 5, and with a span of 8 the next tab covers 3 columns.
    const int column = blank > 0 ? int(std::lround(lineWidth_ / blank)) : 0;
    int tabColumns = span - column % span;
    int skipped = 0;
    float skippedWidth = 0;
    cursor = f->SkipBlankTab(cursor, skipped, skippedWidth, tabColumns);
    lineWidth_ += skippedWidth;
    if (!cursor || *cursor == 0 || *cursor == kLineEndMark) break;
    int wordLength = 0;
    // At least one byte is taken each time, or the loop would not move on.
    if (!f->GetWordInString(cursor, wordLength) || wordLength <= 0) wordLength = 1;
    const float wordWidth = f->StringSize(cursor, wordLength).w;
    const unsigned long colour = GetWordColor(cursor, wordLength, shown.c_str());
    const float x = position.x + lineWidth_;
    // A word wholly left of the view is not drawn, but its width is still added below so that
    // later words keep their places.
    if (!(clipped && x + wordWidth < left)) {
      DrawStringOnDevice(x, position.y, cursor, wordLength, f, uint32_t(colour), f->extraSpacing);
      if (decoration) {
        const float x0 = x + thickness, y0 = position.y + thickness;
        const float x1 = x + wordWidth - thickness - onePixel, y1 = position.y + lineHeight_ - thickness - onePixel;
        const XY quad[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        DrawTextDeco(decoration, quad, thickness, uint32_t(decoColor));
      }
    }
    lineWidth_ += wordWidth;
    cursor += wordLength;
  }
}

void EditLine::Expand() {
  if (!expand || !owner) return;
  FontNode* lineFont = GetStringFont(0);
  // Without a font this stays 0 and the owner gets the margins alone.
  WH extent{0, 0};
  if (lineFont) {
    extent = text_.empty() ? WH{0, lineFont->StringSize(" ", 1).h} : lineFont->StringSize(text_.c_str(), Length());
  }
  float width = 2 * PixelLength(8) + extent.w;
  float height = extent.h + PixelLength(5);
  if (NamedDrawingObject* holder = DrawableOf(owner->parent)) {
    const WH room = (holder->ObjTag() & kTagTopLevelWindow) ? holder->ClientSize4PercentChildren() : holder->ClientSize();
    const XY at = owner->Position();
    // An owner outside its parent's room keeps one pixel, not a negative size.
    const float least = PixelLength(1);
    // The room is what the parent has left after the owner's position: with a parent width of 10
    // and the owner at 4, a wanted width of 8 becomes 6.
    width = std::max(std::min(width, room.w - at.x), least);
    height = std::max(std::min(height, room.h - at.y), least);
  }
  // Erasing comes before the resize, while the owner still has its old size.
  owner->Erase(nullptr, true, nullptr, nullptr);
  owner->SizeConfigure(width, height, 1);
}
