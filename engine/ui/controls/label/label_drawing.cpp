// How a label draws: its text in the colour its state asks for, the
// decorations and the shortcut underline, and its picture as a texture.
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/draw/image_size_adjustment.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/ui/controls/label/label.h"
#include "engine/ui/controls/paint/device_text.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/paint/shape_paint.h"

namespace {

// The interface style's text colour.
constexpr int kStyleTextColour = 16;
// The grey of a disabled label.
constexpr uint32_t kLabelDisabledGrey = AllocColor(168, 168, 168);
// The texture size fitting that averages the spans it shrinks.
constexpr int kLabelTextureSmoothing = 1;

// Line width grows in proportion to the font size: size 24 gives about 0.0083. A size marker such
// as 65535 would give about 22.8, so the size has to be resolved before drawing.
float LabelLineWidth(int32_t fontSize) { return static_cast<float>(fontSize) * 0.00034722223f; }

// The bytes of the first `count` characters of the text.
int LabelVisibleLength(const std::string& shown, FontNode* font, int32_t count) {
  // The count is in characters but the result is in bytes, since a character may take several: a
  // count of 2 over characters of 1 and 2 bytes gives 3. A negative count takes the whole text.
  const int whole = font ? font->StringLength(shown.c_str()) : static_cast<int>(shown.size());
  if (count < 0) return whole;
  int pos = 0;
  for (int32_t walked = 0; walked < count && pos < whole; ++walked) {
    int next = pos;
    // Without a font the characters can't be told apart, and a step that does not advance ends the
    // walk, so the result never stops inside a character.
    if (!font || !font->NextChar(shown.c_str(), next) || next <= pos) break;
    pos = next;
  }
  return pos;
}

}  // namespace

uint32_t Label::OwnColour() {
  // Zero means "not set", so a current colour of 0 falls through to the style's colour, or to
  // black without an application context.
  if (current_color) return current_color;
  return g_appContext ? g_appContext->GetStyleColor(kStyleTextColour, this) : PaintBlack();
}

uint32_t Label::TextColour() {
  // The highlight is tested first, so a label both highlighted and disabled is drawn white, which
  // stays readable on the black box behind it.
  if (deco & kLabelHighlighted) return PaintWhite();
  if (state & kDrawStateDisabled) return kLabelDisabledGrey;
  return OwnColour();
}

void Label::DrawSelf(XY& pos, WH& size) {
  // Runs before the drawing because the line widths below are taken from text.font_size.
  ResolvedFontSize();
  FontNode* font = nullptr;
  std::string shown;
  ShortcutMark mark;
  if (!DisplayText(font, shown, kLabelDrawLength, angle, mark)) return;
  const int length = LabelVisibleLength(shown, font, visible_chars);
  if (length > 0) DrawDecoString(pos.x, pos.y, shown.c_str(), length, font, TextColour(), size);
  if (IsShortcutLetter(shortcut)) DrawShortcut(pos, size, font, mark, OwnColour());
}

void Label::DrawDecoString(float x, float y, const char* string, int length, FontNode* font, uint32_t colour,
                           const WH& size) {
  if (!string || length <= 0 || !font) return;
  // Without decorations neither the box nor the line width is needed.
  if (deco == 0) {
    DrawStringOnDevice(x, y, string, length, font, colour, 0);
    return;
  }
  const bool highlighted = deco & kLabelHighlighted;
  const uint32_t decoColour = highlighted ? PaintWhite() : deco_color ? deco_color : colour;
  const float t = LabelLineWidth(text.font_size);
  const float p = PixelLength(1);
  // Corners run clockwise from the top left, inset by the line width; right and bottom come in one
  // pixel more. With x = 0, width 100, t = 1 and p = 1, the box spans 1 to 98.
  const XY box[4] = {XY{x + t, y + t}, XY{x + size.w - t - p, y + t}, XY{x + size.w - t - p, y + size.h - t - p},
                     XY{x + t, y + size.h - t - p}};
  if (highlighted) {
    const XY closed[5] = {box[0], box[1], box[2], box[3], box[0]};
    // The box must be filled before the string is drawn, or it would cover the text.
    FillPolygonOnDevice(0, 0, closed, 5, PaintBlack());
  }
  DrawStringOnDevice(x, y, string, length, font, colour, 0);
  // The highlight bit is not a line decoration and is masked out: 0x101 leaves 0x1, and 0x100
  // alone draws no lines.
  if (const uint32_t lines = deco & ~kLabelHighlighted) DrawTextDeco(lines, box, t, decoColour);
}

void Label::DrawShortcut(const XY& position, const WH& size, FontNode* font, const ShortcutMark& mark,
                         uint32_t colour) {
  if (!mark.Found() || !font) return;
  // The device draws under the label's matrix, which turns the line with
  // the text.
  const float p = PixelLength(1);
  // The underline is one pixel shorter than the letter is wide and starts one pixel to its left:
  // with offset 30, width 8 and a pixel of 1 it runs from 29 to 36.
  const float w = font->StringSize(&mark.letter, 1).w;
  const XY from{position.x + mark.offset - p, position.y + size.h - PixelLength(2)};
  DrawPenLineOnDevice(from.x, from.y, from.x + w - p, from.y, LabelLineWidth(text.font_size), colour);
}

V3DTexture* Label::CreateTextureHandle() {
  DrawDeviceInterface* device = V3dCurrentDevice();
  if (!device || !device->GLContext()) return nullptr;
  // A nonzero name means the texture was made before; it is passed on with no pixels and zero
  // sizes, so the label is not drawn again.
  if (texture_.name) {
    V3dTexture2D(0, 0, {}, texture_, false, kV3dEnvModulate, kV3dTextureRGBA);
    return &texture_;
  }
  int w = 0;
  int h = 0;
  AntialiasData background;
  std::vector<uint8_t> pixels = GetObjectRGBAPixels(w, h, background, true, false);
  if (pixels.empty() || w <= 0 || h <= 0) return nullptr;
  int sideW = w;
  int sideH = h;
  // The sides are set back to the drawn size when the fitting fails, so that they match the pixels
  // handed over.
  if (!ImageSizeAdjustment(w, h, pixels, sideW, sideH, 32, kLabelTextureSmoothing)) {
    sideW = w;
    sideH = h;
  }
  V3dTexture2D(sideW, sideH, pixels, texture_, false, kV3dEnvModulate, kV3dTextureRGBA);
  return texture_.name ? &texture_ : nullptr;
}

void Label::ReleaseTexture() { V3dClearTexture(texture_); }
