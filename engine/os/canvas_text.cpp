// Text: glyphs are the font's cached grey masks, blended in the text colour;
// in opaque mode the text cell is first painted in the background colour.
// Text ignores the raster operation, as on the Windows device.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/os/canvas.h"
#include "engine/os/canvas_paint.h"

namespace os {
namespace {

// Each channel becomes (t * coverage + d * (255 - coverage)) / 255, rounded
// (exactly t at full coverage). Red and blue share one word (a 16-bit lane
// each holds up to 255 * 255), and x / 255 rounded is (y + (y >> 8)) >> 8
// with y = x + 128. No branch: glyph edges would mispredict it.
inline uint32_t Blend(uint32_t text, uint32_t dest, uint32_t coverage) {
  constexpr uint32_t kRedBlue = 0x00FF00FF, kGreen = 0x0000FF00;
  const uint32_t rest = 255 - coverage;
  uint32_t rb = (text & kRedBlue) * coverage + (dest & kRedBlue) * rest + 0x00800080;
  rb = ((rb + (rb >> 8 & kRedBlue)) >> 8) & kRedBlue;
  uint32_t g = (text >> 8 & 0xFF) * coverage + (dest >> 8 & 0xFF) * rest + 0x80;
  g = (g + (g >> 8)) & kGreen;
  return kOpaqueByte | rb | g;
}

}  // namespace

TextSize Canvas::TextExtent(std::string_view text) const {
  const std::shared_ptr<Font> font = font_ ? font_ : Font::Stock(StockFont::System);
  if (!font) return {};
  return font->TextExtent(text, charExtra_);
}

void Canvas::TextOut(int x, int y, std::string_view text) {
  const std::shared_ptr<Font> font = font_ ? font_ : Font::Stock(StockFont::System);
  if (!font || text.empty()) return;
  const std::u32string chars = font->GetCodePage().Decode(text);
  const FontMetrics& m = font->Metrics();
  const double angle = font->Request().escapement / 10.0 * std::numbers::pi / 180;
  const double dirX = std::cos(angle), dirY = -std::sin(angle);  // along the base line
  const double downX = std::sin(angle), downY = std::cos(angle);  // from the top of the cell down

  if (backgroundMode_ == BackgroundMode::Opaque) {
    const TextSize size = font->TextExtent(text, charExtra_);
    const Rop2 saved = rop2_;
    rop2_ = Rop2::CopyPen;
    PaintSource background;
    background.color = Opaque(backgroundColor_);
    if (angle == 0) {
      PaintRect(ClampedRect(x, y, int64_t(x) + size.width, int64_t(y) + size.height), background);
    } else {
      std::vector<Span> spans;
      const double w = size.width, h = size.height;
      const Contour cell = {{double(x), double(y)},
                            {x + w * dirX, y + w * dirY},
                            {x + w * dirX + h * downX, y + w * dirY + h * downY},
                            {x + h * downX, y + h * downY}};
      ScanPolygon({cell}, FillMode::Alternate, clipBox_, spans);
      PaintSpans(spans, background);
    }
    rop2_ = saved;
  }

  const uint32_t color = Opaque(textColor_);
  double penX = x + m.ascent * downX, penY = y + m.ascent * downY;
  for (char32_t ch : chars) {
    const GlyphImage& g = font->Glyph(ch);
    const int64_t gx = int64_t(std::floor(penX + 0.5)) + g.left;
    const int64_t gy = int64_t(std::floor(penY + 0.5)) - g.top;
    for (int r = 0; r < g.height; ++r) {
      const int64_t row = gy + r;
      if (row < clipBox_.top || row >= clipBox_.bottom || gx >= clipBox_.right || gx + g.width <= clipBox_.left)
        continue;
      const uint8_t* cov = &g.coverage[size_t(r) * size_t(g.width)];
      uint32_t* dest = surface_->Row(int(row));
      ForClipped(int(row), int(gx), int(gx + g.width), [&](int a, int b) {
        for (int px = a; px < b; ++px) {
          const uint32_t c = cov[px - gx];
          if (c) dest[px] = Blend(color, dest[px], c);
        }
      });
    }
    penX += g.advanceX / 64.0 + charExtra_ * dirX;
    penY += g.advanceY / 64.0 + charExtra_ * dirY;
  }
}

}  // namespace os
