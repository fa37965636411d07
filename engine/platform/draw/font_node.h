// The engine's font: a named object of the script class "FontSpec" that
// holds an os font and the measures that text layout needs. Every text
// object asks it how long a string is, where the next character or word
// begins, how wide a run of words with tabs is and which character lies
// under a horizontal position.
//
// Positions and lengths are byte offsets into a zero-terminated byte
// string, also for double-byte character sets; widths and heights are
// logical units (inches).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/geo_types.h"
#include "engine/os/font.h"
#include "engine/script/objects/named_object.h"

// Engine bits of FontNode::style beside the FontStyle members (bits 0-8).
constexpr uint32_t kFontMeasureByAverage = 0x10000000;
constexpr uint32_t kFontOverlappingStrokes = 0x20000000;

// CharSet values that decide how bytes make characters.
constexpr uint16_t kCharSetUnicode = 2;
constexpr uint16_t kCharSetShiftJis = 4;

// The A width (space before the glyph), B (the glyph), C (space after it).
struct CharWidthInfo {
  float a = 0;
  float b = 0;
  float c = 0;
};

// The character-set override of the running application (0: none); when
// set, it decides the byte style of every font.
uint16_t& CharSetOverride();

class FontNode : public NamedObject {
 public:
  // Of the class "FontSpec"; a font with a parent is one of its control
  // nodes.
  FontNode(const char* name, NamedObject* parent);

  void Clearance() override;

  void Lock() { ++lockCount; }
  void Unlock() {
    if (lockCount > 0) --lockCount;
  }
  static os::Font* FontID(FontNode* font) { return font ? font->fontHandle.get() : nullptr; }
  float Height() const { return height; }
  float AverageWidth() const { return averageWidth; }
  float MaxCharWidth() const { return maxCharWidth; }
  float Ascent() const { return ascent; }
  float InternalLeading() const { return internalLeading; }
  float ExternalLeading() const { return externalLeading; }
  // False only for a face with overlapping strokes asked with flag 0x8000.
  bool IsXorStroke(uint32_t flags) const { return !((style & kFontOverlappingStrokes) && (flags & 0x8000)); }
  // Takes an os font and keeps its metrics in logical units.
  void SetFont(std::shared_ptr<os::Font> font);

  // ---- Characters -------------------------------------------------------
  // 2 two-byte units, 3 multibyte, 1 single byte.
  int CodeByteStyle() const;
  bool IsLeadByte(uint8_t b) const;
  // The character at the cursor (a double-byte one as lead << 8 | trail);
  // the cursor moves past it.
  uint32_t GetChar(const char*& cursor) const;
  bool NextChar(const char* str, int& pos) const;
  bool PreviousChar(const char* str, int& pos) const;
  // An index inside a character moves to its end.
  int AdjustIndex(const char* str, int i) const;
  int NumOfChars(const char* str) const;
  int StringLength(const char* str) const;

  // ---- Words ------------------------------------------------------------
  static bool IsSeperator(uint8_t b);
  // The end of the word that begins at str, its length in `len`; null and
  // 0 at the terminator or a tab.
  const char* GetWordInString(const char* str, int& len) const;
  // The end of the run a line may not be broken inside.
  const char* NextCharAfterWord(const char* str, int& len) const;

  // ---- Sizes ------------------------------------------------------------
  WH StringSize(const char* str, int n) const;
  WH StringSize(const char* str) const { return StringSize(str, StringLength(str)); }
  void CharWidth(uint32_t code, CharWidthInfo& info) const;
  // The size of the first n bytes of a text with tab stops every `tab`
  // blanks.
  WH GetMixedStringSize(const char* str, int n, int tab) const;
  // The byte index at horizontal offset x; with `nearest` a character
  // counts from its middle.
  int GetPosInText(const char* str, float x, int tab, bool nearest) const;
  // Skip blanks (and tabs, line feeds, white space) from str; `count` gets
  // the bytes passed and `width` their width.
  const char* SkipBlank(const char* str, int& count, float& width) const;
  const char* SkipBlankTab(const char* str, int& count, float& width, int& tabColumns) const;
  const char* SkipBlankTabReturn(const char* str, int& count, float& width, int tabColumns) const;
  const char* SkipWhiteSpace(const char* str, int& count, float& width, int tabColumns) const;

  std::shared_ptr<os::Font> fontHandle;
  uint32_t style = 0;
  int32_t weight = 400;
  int32_t size = 0;
  uint16_t char_set = 0;
  double angle = 0;
  int32_t lockCount = 0;
  bool isStock = false;
  float maxCharWidth = 0;
  float averageWidth = 0;
  float height = 0;
  float ascent = 0;
  float internalLeading = 0;
  float externalLeading = 0;
  float extraSpacing = 0;

 private:
  friend class TextWidth;
  enum class Bytes { kSingle, kTwoByte, kJapanese, kMulti };
  Bytes Style() const;
  // Pixels a character advances; single bytes come from a table filled on
  // first use.
  int AdvancePixels(uint32_t code) const;
  float BlankWidth() const;

  mutable std::array<int16_t, 256> byteAdvance_{};
  mutable bool byteAdvanceFilled_ = false;
};

// Makes a stock font named after its face under `parent`; null when there
// is none.
FontNode* MakeStockFont(os::StockFont id, NamedObject* parent);
// Makes the five stock fonts under `parent` and answers the first (the
// variable-pitch one), the fallback of the application's fonts.
FontNode* LoadStockFonts(NamedObject* parent);
