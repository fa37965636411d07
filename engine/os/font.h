// Fonts on FreeType and fontconfig with the measures of the Windows device:
// the height rule (negative: em height, positive: cell height), metrics from
// the font's Windows ascent and descent, extents as sums of hinted advances
// without kerning, ABC widths and glyph outlines in TrueType's native form.
// Windows face names are mapped to metric-compatible installed faces.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/os/code_page.h"
#include "engine/os/types.h"

namespace os {

struct FontRequest {
  std::string face;  // empty: the default face
  int height = 0;    // < 0: em height in pixels; > 0: cell height; 0: default size
  int weight = 400;  // 100 (thin) to 900 (black); 0 means 400
  bool italic = false;
  Charset charset = Charset::Default;
  int escapement = 0;  // tenths of a degree, counter-clockwise
};

struct FontMetrics {
  int height = 0;  // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;  // height - em height
  int externalLeading = 0;
  int averageCharWidth = 0;
  int maxCharWidth = 0;
  int emHeight = 0;  // pixels per em
  int weight = 400;
  bool italic = false;
};

struct TextSize {
  int width = 0;
  int height = 0;
  bool operator==(const TextSize&) const = default;
};

// A: space before the glyph, B: the glyph's ink, C: space after it.
struct AbcWidth {
  int a = 0;
  int b = 0;
  int c = 0;
};

// 16.16 fixed-point coordinates, y up, origin on the base line.
struct FixedPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const FixedPoint&) const = default;
};

// One record of a contour: a run of lines to each point, or a quadratic
// B-spline whose points are off-curve controls except the last, which is on
// the curve (between two controls the curve passes their middle).
struct OutlineCurve {
  enum class Kind : uint8_t { Line = 1, QSpline = 2 };
  Kind kind = Kind::Line;
  std::vector<FixedPoint> points;
};

// A closed contour: from its start point through its curves and back.
struct OutlineContour {
  FixedPoint start;
  std::vector<OutlineCurve> curves;
};

struct GlyphOutline {
  std::vector<OutlineContour> contours;  // empty for a blank glyph
  int advanceX = 0;  // pixels
  int advanceY = 0;
};

// A glyph as a grey coverage mask, placed relative to the pen position on the
// base line (top is the distance from the base line up to the first row).
struct GlyphImage {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;
  int32_t advanceX = 0;  // 26.6 fixed point, y down
  int32_t advanceY = 0;
};

// An installed family the font lists offer; TrueType or CFF outlines.
struct FontFamily {
  std::string name;
  bool trueType = false;  // false: CFF outlines only
};

enum class StockFont : uint8_t { AnsiVar, AnsiFixed, System, OemFixed, SystemFixed, DefaultGui, DeviceDefault };

class Font {
 public:
  // Null only when no font file at all can be loaded.
  static std::shared_ptr<Font> Open(const FontRequest& request);
  static std::shared_ptr<Font> Stock(StockFont which);
  // Installed TrueType and CFF families that cover the charset's language,
  // sorted, each once (TrueType when any of its files is).
  static std::vector<FontFamily> Families(Charset charset);
  // Whether the face is installed, directly or through the alias table.
  static bool HasFamily(std::string_view face);
  // The installed family a face name resolves to (alias table, then fontconfig).
  static std::string ResolveFamily(std::string_view face);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const FontRequest& Request() const;
  // The requested face when it is installed or aliased, else the family used.
  const std::string& FaceName() const;
  const std::string& Family() const;  // the installed family in use
  const std::string& FilePath() const;
  const CodePage& GetCodePage() const;
  const FontMetrics& Metrics() const;

  // Text and codes are in the font's code page (a code above 255 is a
  // double-byte character: lead byte << 8 | trail byte).
  TextSize TextExtent(std::string_view text, int charExtra = 0) const;
  int CharWidth(uint32_t code) const;
  AbcWidth CharAbc(uint32_t code) const;
  // Unrotated, hinted outline; empty when the glyph cannot be loaded.
  std::optional<GlyphOutline> Outline(uint32_t code) const;

  // Cached grey masks by Unicode character (rotated by the escapement).
  const GlyphImage& Glyph(char32_t ch) const;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace os
