// The device's text: measuring, drawing and the text pen.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/device_fonts.h"
#include "engine/platform/draw/draw_defaults.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/win_draw_device.h"
#include "engine/platform/draw/win_draw_device_internal.h"

namespace {

// Font metrics in pixels become the font's logical metrics by this factor.
constexpr float kFontMetricScale = 0.013837f;

// Gives null when there are no device fonts; SelectFont then leaves the context's font alone.
std::shared_ptr<os::Font> OsFontOf(FontNode* font) {
  DeviceFonts* fonts = GetDeviceFonts();
  return fonts ? fonts->OsFont(font) : nullptr;
}

FontNode* StyleFont() {
  DeviceFonts* fonts = GetDeviceFonts();
  return fonts ? fonts->StyleFont() : nullptr;
}

FontNode* DefaultFont() {
  DeviceFonts* fonts = GetDeviceFonts();
  return fonts ? fonts->DefaultFont() : nullptr;
}

// A length of zero or less means text up to its terminating null: "abc" with 0 or -1 gives 3. Null
// text returns the length unchanged, so callers still have to test the result.
int TextLength(const char* text, int length) { return length > 0 || !text ? length : int(std::strlen(text)); }

}  // namespace

// Needs dc_. When no system font is found for the node, the font selected before stays in use, and
// measuring and drawing go on with that one.
void WinDrawDevice::SelectFont(FontNode* font) {
  if (auto os = OsFontOf(font)) dc_->SetFont(std::move(os));
}

std::shared_ptr<os::Font> WinDrawDevice::FontInUse() const {
  // Callers use the result without testing it, so the stock system font stands in when the context
  // has none set. dc_ must exist.
  if (const auto& font = dc_->GetFont()) return font;
  return os::Font::Stock(os::StockFont::System);
}

void WinDrawDevice::SetTextPen(int mode, FontNode* font, uint32_t colour) {
  // The default is resolved first, so the stored colour, the context and the next device all get
  // the same value. currentColor_ is set even without a context; DrawTextCaret draws with it
  // later.
  colour = draw_internal::ColorOrDefault(colour);
  currentColor_ = colour;
  if (dc_) {
    dc_->SetTextColor(ToColor32(colour));
    dc_->SetBackgroundColor(ToColor32(backgroundColor_));
    SelectFont(font);
    dc_->SetBackgroundMode(mode == 3 ? os::BackgroundMode::Opaque : os::BackgroundMode::Transparent);
  }
  Forward([&](auto& next) { next.SetTextPen(mode, font, colour); });
}

// Needs dc_. It resets the context's two colours but neither the selected font nor currentColor_.
void WinDrawDevice::ResetDefaultTextColors() {
  const DrawDefaults& defaults = GetDrawDefaults();
  dc_->SetTextColor(ToColor32(defaults.textColor));
  dc_->SetBackgroundColor(ToColor32(defaults.backgroundColor));
}

void WinDrawDevice::TextOutPixels(os::IPoint at, const char* text, int length) {
  // The length must not be negative, since the cast would turn it into a huge size; callers test
  // it first.
  dc_->TextOut(at.x, at.y, std::string_view(text, size_t(length)));
}

WH WinDrawDevice::TextInfo(const char* text, int length, FontNode* font) {
  // Measuring needs a context: one compatible with the screen is made and
  // kept.
  if (!dc_) CreateDrawDevice(nullptr);
  length = TextLength(text, length);
  // Null or empty text measures one pixel wide and zero high, and the font selection is left
  // untouched.
  if (!text || length <= 0) return WH{GEO_SCALAR_X(1), 0};
  // The font stays selected in the context after measuring, so code that measures with one font
  // and draws with another must select again.
  SelectFont(font);
  const os::TextSize size = FontInUse()->TextExtent(std::string_view(text, size_t(length)));
  return WH{GEO_SCALAR_X(size.width + 1), GEO_SCALAR_Y(size.height)};
}

WH WinDrawDevice::TextInfo(const char* text, int length) { return TextInfo(text, length, DefaultFont()); }

WH WinDrawDevice::GetTextMatrix(FontNode* font) {
  if (!dc_) CreateDrawDevice(nullptr);
  SelectFont(font);
  const os::FontMetrics metrics = FontInUse()->Metrics();
  // Metrics are stored under the font node asked for, so a null font is measured with whatever is
  // in use but not recorded.
  if (DeviceFonts* fonts = GetDeviceFonts(); fonts && font) fonts->StoreMetrics(font, metrics);
  return WH{metrics.averageCharWidth * kFontMetricScale, metrics.height * kFontMetricScale};
}

void WinDrawDevice::DrawText(float x, float y, const char* text, int length) {
  // A length of zero or less draws nothing here; unlike in TextInfo, it is not replaced by the
  // text's own length. Font and colours are those already selected.
  if (dc_ && text && length > 0) TextOutPixels(PipelinePixel(XY{x, y}), text, length);
  Forward([&](auto& next) { next.DrawText(x, y, text, length); });
}

void WinDrawDevice::DrawText(float x, float y, const char* text, int length, uint32_t colour) {
  if (dc_ && text && length > 0) {
    // The transformed point is kept, not just its pixel, because ModifyColor needs both. The pixel
    // under the text must be read before the text covers it.
    const XY t = TransformPoint(XY{x, y});
    const DrawGC& gc = CurrentDrawGC();
    const os::IPoint at{int(gc.PixelX(t.x)), int(gc.PixelY(t.y))};
    if (HasColorModifiers()) colour = ModifyColor(colour, t, PixelUnder(at));
    {
      ForwardSuppressor quiet(*this);
      SetTextPen(0, StyleFont(), colour);
    }
    TextOutPixels(at, text, length);
    ResetDefaultTextColors();
  }
  Forward([&](auto& next) { next.DrawText(x, y, text, length, colour); });
}

void WinDrawDevice::DrawText(float x, float y, const char* text, uint32_t colour) {
  if (dc_ && text) {
    ForwardSuppressor quiet(*this);
    DrawText(x, y, text, int(std::strlen(text)), colour);
  }
  Forward([&](auto& next) { next.DrawText(x, y, text, colour); });
}

void WinDrawDevice::DrawCharText(float x, float y, const char* text, uint32_t colour) {
  if (dc_) {
    ForwardSuppressor quiet(*this);
    DrawCharText(x, y, text, StyleFont(), colour);
  }
  Forward([&](auto& next) { next.DrawCharText(x, y, text, colour); });
}

void WinDrawDevice::DrawCharText(float x, float y, const char* text, FontNode* font, uint32_t colour) {
  if (dc_ && text) {
    ForwardSuppressor quiet(*this);
    SetTextPen(0, font, colour);
    const float height = FontInUse()->Metrics().height * kFontMetricScale;
    for (const char* c = text; *c; ++c) {
      // y moves on before each character, so the first one stands one line below the given y. A
      // font 16 pixels high gives steps of 16 * 0.013837, about 0.22.
      y += height;
      DrawText(x, y, c, 1);
    }
    dc_->SetTextColor(ToColor32(GetDrawDefaults().textColor));
  }
  Forward([&](auto& next) { next.DrawCharText(x, y, text, font, colour); });
}

void WinDrawDevice::DrawTextCaret(float x, float y) {
  if (dc_) {
    ForwardSuppressor quiet(*this);
    SetPen(0, PenWidthPixels(draw_internal::OnePixelLength()), currentColor_);
    const float height = TextInfo("X", 1, DefaultFont()).h;
    DrawLine(x, y, x, y + height);
  }
  Forward([&](auto& next) { next.DrawTextCaret(x, y); });
}

void WinDrawDevice::DrawTextEx(float x, float y, const char* text, int length, FontNode* font, uint32_t colour,
                               float spacing) {
  if (dc_ && text) {
    ForwardSuppressor quiet(*this);
    // DrawTextExHere does not forward anything itself; this method does so after the suppressor
    // has ended.
    DrawTextExHere(x, y, text, length, font, colour, spacing);
  }
  Forward([&](auto& next) { next.DrawTextEx(x, y, text, length, font, colour, spacing); });
}

void WinDrawDevice::DrawTextExHere(float x, float y, const char* text, int length, FontNode* font, uint32_t colour,
                                   float spacing) {
  DeviceFonts* fonts = GetDeviceFonts();
  if (!font) font = StyleFont();
  // The start point goes through the matrix only; the modifiers bend each
  // character's position below.
  XY start{x, y};
  const Matrix3* m = TransformEnabled() ? GetTransformMatrix() : nullptr;
  const float fontAngle = fonts && font ? fonts->Angle(font) : 0.0f;
  float angle = fontAngle;
  float scale = 1.0f;
  if (m) {
    Transform(*m, start);
    // Transforming the origin and the unit point and subtracting them removes the matrix's shift.
    // What remains gives the scale by its length and the text's angle by its direction: a vector
    // of (0, 2) means scale 2. That angle replaces the font's own.
    XY origin{0, 0};
    XY unitX{1, 0};
    Transform(*m, origin);
    Transform(*m, unitX);
    scale = std::hypot(unitX.x - origin.x, unitX.y - origin.y);
    angle = AngleWithX(XY{unitX.x - origin.x, unitX.y - origin.y}) * 57.29578f;
  }
  length = TextLength(text, length);
  if (length <= 0) return;

  // A scaled or turned text asks the fonts for a matching copy of the font
  // and stretches to the width the text had in the original.
  float targetWidth = -1;
  FontNode* used = font;
  if (fonts && font && (std::fabs(angle - fontAngle) > 0.01f || std::fabs(scale - 1) > 0.01f)) {
    if (FontNode* turned = fonts->TransformedFont(font, scale, angle)) {
      // The width is measured in the original font. This selects that font in the context, so the
      // font to draw with has to be selected after it.
      targetWidth = TextInfo(text, length, font).w * scale;
      used = turned;
    }
  }
  SelectFont(used);
  const os::FontMetrics metrics = FontInUse()->Metrics();
  const float usedAngle = fonts && used ? fonts->Angle(used) : 0.0f;
  const float radians = usedAngle * 0.017452922f;
  if (usedAngle != 0) {
    // Turned text is moved by half the depth below the baseline, at right angles to its direction.
    // At 90 degrees the sine is 1, so x grows by half of drop and y hardly changes.
    const float drop = (metrics.height - metrics.ascent) * kFontMetricScale;
    start.x -= drop * -std::sin(radians) * 0.5f;
    start.y -= drop * std::cos(radians) * 0.5f;
  }
  // The difference in width is spread over the bytes and replaces the caller's spacing: a target
  // of 2.0 against 1.8 measured over 10 bytes gives 0.02 each.
  if (targetWidth >= 0) spacing = (targetWidth - TextInfo(text, length, used).w) / float(length);
  const int extra = int(CurrentDrawGC().PixelX(spacing));

  const float textLimit = GetDrawDefaults().textLimit;
  // Bent positions, colours that vary with position and a text limit have to be settled for each
  // character, so a single output call will not do.
  if (HasSpaceModifiers() || HasColorModifiers() || textLimit != kUnsetValue) {
    DrawTextByCharacter(start, text, length, used, colour, spacing, radians, textLimit);
  } else {
    SetTextPen(0, used, colour);
    if (extra) dc_->SetCharacterExtra(extra);
    TextOutPixels(os::IPoint{int(CurrentDrawGC().PixelX(start.x)), int(CurrentDrawGC().PixelY(start.y))}, text, length);
    // The extra spacing belongs to the context and would otherwise widen later text.
    dc_->SetCharacterExtra(0);
  }
  ResetDefaultTextColors();
}

void WinDrawDevice::DrawTextByCharacter(XY start, const char* text, int length, FontNode* font, uint32_t colour,
                                        float spacing, float radians, float textLimit) {
  DeviceFonts* fonts = GetDeviceFonts();
  const DrawGC& gc = CurrentDrawGC();
  const std::optional<os::Region> clip = dc_->GetClipRegion();
  const os::IRect clipBox = clip ? clip->Box() : dc_->Target().Bounds();
  int done = 0;
  while (done < length) {
    int bytes = fonts ? fonts->CharBytes(font, text + done) : 1;
    // A size below 1 or one reaching past the end falls back to a single byte, so the loop keeps
    // moving and does not read beyond length.
    if (bytes < 1 || done + bytes > length) bytes = 1;
    // The text so far is measured as a whole, so the pixel TextInfo adds does not pile up with
    // each character. The first character needs its own case, as a length of 0 would make TextInfo
    // measure the entire text.
    const float advance = done == 0 ? 0.0f : TextInfo(text, done, font).w + float(done) * spacing;
    XY at{start.x + advance * std::cos(radians), start.y + advance * std::sin(radians)};
    const bool hadTransform = TransformEnabled();
    // start has already been through the matrix, so it is switched off to keep TransformPoint from
    // applying it again, then switched back on if it was on before.
    DisableTransformMatrix();
    at = TransformPoint(at);
    if (hadTransform) EnableTransformMatrix();
    // Characters at or beyond the limit are skipped, but the loop goes on, since a bent position
    // further along may fall below it again.
    if (at.x < textLimit) {
      const os::IPoint pixel{int(gc.PixelX(at.x)), int(gc.PixelY(at.y))};
      uint32_t c = colour;
      if (HasColorModifiers()) {
        // The sample is held inside the clip box, whose right and bottom edges are exclusive: in a
        // box from 10 to 20, x = 25 reads pixel 19. The inner max keeps the bounds in order for an
        // empty box, as std::clamp requires.
        const os::IPoint sample{std::clamp(pixel.x, clipBox.left, std::max(clipBox.left, clipBox.right - 1)),
                                std::clamp(pixel.y, clipBox.top, std::max(clipBox.top, clipBox.bottom - 1))};
        c = ModifyColor(colour, at, PixelUnder(sample));
      }
      SetTextPen(0, font, c);
      TextOutPixels(pixel, text + done, bytes);
    }
    done += bytes;
  }
}
