// A frame's border styles, its title and the border zones a point hits.
#include <algorithm>
#include <cstring>

#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/ui/containers/frame/border_image.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/paint/button_paint.h"
#include "engine/ui/controls/paint/device_text.h"
#include "engine/ui/controls/paint/frame_pieces.h"
#include "engine/ui/controls/paint/paint_device.h"

using frame_scalars::UnitDecoded;

namespace {

// The title masks of the bottom group: Bottom alone, with Left, with
// Right, with Center.
bool IsBottomTitleMask(unsigned long mask) { return mask == 8 || mask == 9 || mask == 10 || mask == 72; }

// The greys a disabled frame draws with.
uint32_t DisabledLineGrey() { return PaintGrey(168); }
uint32_t DisabledSideGrey() { return PaintGrey(178); }

// The longest corner zone.
float MaxCornerZone() { return 20 * PixelLength(1); }

// A corner zone of `e`: four times it, or e itself where four times would
// pass half the frame; never more than the longest zone.
float CornerZoneOf(float e, float quad, const WH& size) {
  // With e 4 in a frame of 100 by 60, four times it is 16, within half of 60, and is used. With e
  // 10 it would be 40, past 30, so the zone stays 10.
  const float zone = quad > size.w / 2 || quad > size.h / 2 ? e : quad;
  return std::min(zone, MaxCornerZone());
}

}  // namespace

bool Frame::TitleAtBottom() const { return IsBottomTitleMask(title_pos); }

// A title_pos of 0 means no title and is neither top nor bottom, so both tests must be asked
// before a frame line is moved.
bool Frame::TitleAtTop() const { return title_pos != 0 && !IsBottomTitleMask(title_pos); }

uint32_t Frame::FaceColour() {
  // Any value but 1 is handed back as it is, including 0 for no colour.
  if (bkg_color != 1) return bkg_color;
  return g_appContext ? g_appContext->GetStyleColor(3, this) : PaintLightGrey();
}

// ---- The order of the frame's own picture ---------------------------------------------------

void Frame::DrawSelf(XY& position, WH& size) {
  // A working copy: it is set to none once a border image has painted the edges, so that the
  // switch below adds no second border, while border_style itself stays unchanged.
  unsigned short style = border_style;
  bool imageDrawn = false;
  // A border image used as background replaces both the background and the border style. Its
  // lookup comes first, before bkg_style is passed on, because it may change that field.
  if (auto* image = dynamic_cast<BorderImage*>(GetBackgroundImage())) {
    DrawBorderImage(image, position, size, bkg_style, this);
    style = kBorderNone;
    imageDrawn = true;
  } else if (style < 8 || style > 13) {
    // The background goes first so that the border lines lie on top of it.
    DrawBackground(position, size, true);
  } else if (BorderImage* styled = StyleBorderImage()) {
    DrawBorderImage(styled, position, size, bkg_style, this);
    style = kBorderNone;
    imageDrawn = true;
  } else {
    // A styled border without a picture falls back to the raised edge, with the ordinary
    // background below.
    style = kBorderExtrude;
    DrawBackground(position, size, true);
  }
  switch (style) {
    case kBorderSimple:
      DrawSimpleFrame(position, size);
      break;
    case kBorderExtrude:
      DrawExtrudeFrame(position, size);
      break;
    case kBorderEmboss:
      DrawConcaveFrame(position, size);
      break;
    case kBorderThick:
      DrawThickFrame(position, size);
      break;
    case kBorderSizeSash:
      DrawSash(position, size);
      break;
    case kBorderPlain:
      DrawPlainFrame(position, size);
      break;
    default:
      break;
  }
  // Asks border_style rather than the working copy, which is none after an image. The title comes
  // last because it may paint over part of the border line.
  if ((imageDrawn || border_style != kBorderNone) && title_pos) DrawTitle(position, size);
}

// ---- Border styles --------------------------------------------------------------------------

void Frame::DrawSimpleFrame(const XY& position, const WH& size) {
  const float u = PixelLength(1);
  const uint32_t line = IsDisabled() ? DisabledLineGrey() : PaintDimGrey();
  // Without a title the height is 0 and no text is measured.
  const float th = title_pos ? TitleHeight() : 0;
  float top = 0;
  float h = size.h - 2 * u;
  float shift = u;
  if (TitleAtBottom()) {
    h = size.h - th / 2;
  } else if (TitleAtTop()) {
    // The upper line runs through the middle of the title. For a height of 100, a title of 16 and
    // a unit of 1, the first frame starts at 9 and is 89 high.
    top = th / 2 + u;
    h = size.h - th / 2 - 3 * u;
  }
  DrawDeviceRectFrame(position.x, position.y + top, size.w - 2 * u, h, line);
  // The white frame repeats the first one a unit to the right and down, which makes the pair look
  // like a groove. The sizes above leave room for this shift.
  DrawDeviceRectFrame(position.x + shift, position.y + top + shift, size.w - 2 * u, h, PaintWhite());
}

void Frame::DrawPlainFrame(const XY& position, const WH& size) {
  const float u = PixelLength(1);
  const uint32_t line = IsDisabled() ? DisabledLineGrey() : uint32_t(GetForegroundColor(1));
  // As in DrawSimpleFrame, half the title's height is given up on its side so that the line meets
  // the middle of the text.
  const float th = title_pos ? TitleHeight() : 0;
  if (TitleAtBottom())
    DrawDeviceRectFrame(position.x, position.y, size.w - u, size.h - th / 2 + u, line);
  else if (TitleAtTop())
    DrawDeviceRectFrame(position.x, position.y + th / 2 + u, size.w - u, size.h - th / 2 - 2 * u, line);
  else
    DrawDeviceRectFrame(position.x, position.y, size.w, size.h, line);
}

void Frame::DrawExtrudeFrame(const XY& position, const WH& size) { DrawBevelFrame(position, size, true); }

void Frame::DrawConcaveFrame(const XY& position, const WH& size) { DrawBevelFrame(position, size, false); }

// PaintButtonRect paints the face and the outer edge; further lines follow only for a wide border.
// Raised and sunken differ in the pressed flag and in which sides get the light colours.
void Frame::DrawBevelFrame(const XY& position, const WH& size, bool raised) {
  const bool off = IsDisabled();
  unsigned flags = raised ? 0u : unsigned(kPaintPressed);
  if (off) flags |= kPaintDisabled;
  const uint32_t face = FaceColour();
  PaintButtonRect(position, size, face, face, flags);
  const float u = PixelLength(1);
  const float bw = UnitDecoded(border_width);
  // Borders narrower than four units have no room for inner lines and keep just the button edge.
  if (bw < 4 * u) return;
  const uint32_t dark = off ? DisabledLineGrey() : PaintBlack();
  const uint32_t side = off ? DisabledSideGrey() : PaintDimGrey();
  const uint32_t top = raised ? PaintWhite() : dark;
  const uint32_t bottom = raised ? dark : PaintWhite();
  const uint32_t left = raised ? PaintLightGrey() : side;
  const uint32_t right = raised ? side : PaintLightGrey();
  const float pen = u;
  const float x = position.x;
  const float y = position.y;
  const float w = size.w;
  const float h = size.h;
  // Lines are two units apart. For a border of 6 and a unit of 1, the top and left lines lie at 2
  // and 4.
  for (float t = 2 * u; t < bw; t += 2 * u) {
    DrawPenLineOnDevice(x + t, y + t, x + w - t - u, y + t, pen, top);
    DrawPenLineOnDevice(x + t, y + t, x + t, y + h - t - 3 * u, pen, left);
  }
  // Starts a unit earlier than the loop above but counts from two units inside the far edge: for
  // the same border the lines lie 3, 5 and 7 from the bottom and right.
  for (float t = u; t < bw; t += 2 * u) {
    DrawPenLineOnDevice(x + t, y + h - 2 * u - t, x + w - t - 2 * u, y + h - 2 * u - t, pen, bottom);
    DrawPenLineOnDevice(x + w - 2 * u - t, y + t, x + w - 2 * u - t, y + h - t - 3 * u, pen, right);
  }
}

// What remains of the left margin without left_margin and hmargin, both resolved against the
// frame's width. A margin of 12 with 5 and 3 set leaves 4. DrawThickFrame and the hit zones rely
// on this share.
float Frame::LeftBorderShare() {
  return LeftMargin() - (ModifiedGeoScalar(left_margin, SizeBeforeTransform().w) +
                         ModifiedGeoScalar(hmargin, SizeBeforeTransform().w));
}

float Frame::RightBorderShare() {
  return RightMargin() - (ModifiedGeoScalar(right_margin, SizeBeforeTransform().w) +
                          ModifiedGeoScalar(hmargin, SizeBeforeTransform().w));
}

// Vertical margins are resolved against the height, not the width.
float Frame::TopBorderShare() {
  return TopMargin() -
         (ModifiedGeoScalar(top_margin, SizeBeforeTransform().h) + ModifiedGeoScalar(vmargin, SizeBeforeTransform().h));
}

float Frame::BottomBorderShare() {
  return BottomMargin() - (ModifiedGeoScalar(bottom_margin, SizeBeforeTransform().h) +
                           ModifiedGeoScalar(vmargin, SizeBeforeTransform().h));
}

void Frame::DrawThickFrame(const XY& position, const WH& size) {
  const bool off = IsDisabled();
  const uint32_t face = FaceColour();
  PaintButtonRect(position, size, face, face, off ? unsigned(kPaintDisabled) : 0u);
  const float u = PixelLength(1);
  const float l = LeftBorderShare();
  const float r = RightBorderShare();
  const float t = TopBorderShare();
  const float b = BottomBorderShare();
  // The sunken inner edge lies two units outside the border's share and is painted over the raised
  // outer one. For a width of 100, shares of 6 and a unit of 1, it starts at 4 and is 92 wide.
  PaintButtonRect(XY{position.x + l - 2 * u, position.y + t - 2 * u},
                  WH{size.w - l - r + 4 * u, size.h - t - b + 4 * u}, face, face,
                  kPaintPressed | (off ? unsigned(kPaintDisabled) : 0u));
}

// Draws just the corners and edges whose bits are set in sash_pos, and measures by the frame's own
// size, not by the one passed in.
void Frame::DrawSash(const XY& position, const WH& /*size*/) {
  if (!sash_pos) return;
  const float fw = FrameWidth();
  if (fw <= 0) return;
  const float u = PixelLength(1);
  const WH own = SizeBeforeTransform();
  // Too thin for shaped pieces, so a simple frame stands in for all of them, whichever bits are
  // set.
  if (fw < 4 * u) {
    DrawSimpleFrame(position, own);
    return;
  }
  const uint32_t colour = FaceColour();
  // A corner is four frame widths long: 20 for a width of 5.
  const float cs = 4 * fw;
  const float x = position.x;
  const float y = position.y;
  const float w = own.w;
  const float h = own.h;
  const bool tl = sash_pos & (1ul << 4);
  const bool tr = sash_pos & (1ul << 5);
  const bool bl = sash_pos & (1ul << 6);
  const bool br = sash_pos & (1ul << 7);
  if (tl) DrawTopLeftCorner(XY{x, y}, WH{cs, cs}, fw, colour);
  if (tr) DrawTopRightCorner(XY{x + w - cs, y}, WH{cs, cs}, fw, colour);
  if (bl) DrawBottomLeftCorner(XY{x, y + h - cs}, WH{cs, cs}, fw, colour);
  if (br) DrawBottomRightCorner(XY{x + w - cs, y + h - cs}, WH{cs, cs}, fw, colour);
  // An edge gives up a corner's length at each end whose corner is drawn.
  auto span = [cs](bool startCorner, bool endCorner, float length, float& start) {
    // For an edge of 200 and corners of 20, two drawn corners give a start of 20 and a length of
    // 160; with the start corner alone the length is 180.
    start = startCorner ? cs : 0;
    return length - start - (endCorner ? cs : 0);
  };
  // span writes the start here, so each length is computed in its own statement before the start
  // is used to place the edge.
  float s = 0;
  if (sash_pos & kEdgeTop) {
    const float len = span(tl, tr, w, s);
    DrawTopEdge(XY{x + s, y}, WH{len, fw}, colour, 0, 0);
  }
  if (sash_pos & kEdgeBottom) {
    const float len = span(bl, br, w, s);
    DrawBottomEdge(XY{x + s, y + h - fw}, WH{len, fw}, colour, 0, 0);
  }
  if (sash_pos & kEdgeLeft) {
    const float len = span(tl, bl, h, s);
    DrawLeftEdge(XY{x, y + s}, WH{fw, len}, colour, 0, 0);
  }
  if (sash_pos & kEdgeRight) {
    const float len = span(tr, br, h, s);
    DrawRightEdge(XY{x + w - fw, y + s}, WH{fw, len}, colour, 0, 0);
  }
}

// ---- Title ----------------------------------------------------------------------------------

namespace {

// `key` through the application's translation; as it is without one.
const char* TranslatedTitle(NamedObject* owner, const char* key) {
  if (!g_appContext) return key;
  FontNode* font = nullptr;
  const char* translated = g_appContext->NationTranslation(owner, key, font);
  // A missing translation shows the key itself instead of nothing.
  return translated ? translated : key;
}

WH TitleExtent(const char* text) {
  DrawDeviceInterface* device = CurrentPaintDevice();
  // Without a paint device nothing can be measured and the size is 0, so title heights and places
  // depend on a current device.
  if (!device || !text) return WH{0, 0};
  // Uses the same default font as DrawTitle; measuring with another would misplace the text and
  // the strip behind it.
  return device->TextInfo(text, int(std::strlen(text)), g_appContext ? g_appContext->DefaultFont() : nullptr);
}

}  // namespace

const char* Frame::TitleString() {
  // A leading '@' marks a key to translate, so "@Open" looks up "Open"; other titles are shown
  // literally. An empty title is kept and does not fall back to the name.
  if (title) return *title == '@' ? TranslatedTitle(this, title + 1) : title;
  const char* own = Name();
  if (!own || !*own) return nullptr;
  // The name, in contrast to the title, is translated with or without the '@'.
  return TranslatedTitle(this, *own == '@' ? own + 1 : own);
}

float Frame::TitleHeight() {
  // A fixed sample with a tall letter and a descending one keeps the height the same for all
  // titles in the font.
  const float fontHeight = TitleExtent("Ag").h;
  if (border_style == kBorderSimple || border_style == kBorderPlain) return fontHeight;
  return fontHeight + 8 * PixelLength(1);
}

// The place is relative to the frame's corner; DrawTitle adds the position. The two switches
// settle across and down separately, both from the same mask.
XY Frame::TitlePosition() {
  const float u = PixelLength(1);
  const float fw = FrameWidth();
  const float lm = LeftMargin();
  const float cw = ClientSize().w;
  const float tw = TitleExtent(TitleString()).w;
  const float h = SizeBeforeTransform().h;
  const float th = TitleHeight();
  const bool bevel = border_style == kBorderExtrude || border_style == kBorderEmboss;
  const bool thick = border_style == kBorderThick;
  XY at{0, 0};
  switch (title_pos) {
    case 1:
    case 5:
    case 9:
      at.x = lm + 2 * u;
      break;
    case 2:
    case 6:
    case 10:
      at.x = lm + cw - tw - 2 * u;
      break;
    case 4:
    case 8:
    case 64:
    case 68:
    case 72:
      // A title wider than the client starts at the margin instead of left of it: with a client of
      // 100, a text of 40 is moved in by 30 and one of 120 by 0.
      at.x = lm + (std::max(cw, tw) - tw) / 2;
      break;
    default:
      at.x = bevel ? fw : thick ? 6 * u : lm + 2 * u;
      break;
  }
  switch (title_pos) {
    case 8:
    case 9:
    case 10:
    case 72:
    case 73:
    case 74:
    case 75:
      // For a thick border the title height holds eight extra units. With a height of 100, a text
      // of 16 and a unit of 1, the title height is 24 and the place 78, so the text ends 6 above
      // the bottom, just as it starts 6 below the top.
      at.y = bevel ? h - th - fw : thick ? h - th + 2 * u : h - th;
      // In a frame lower than its title the text starts at the upper edge instead of above it.
      at.y = std::max(at.y, 0.0f);
      break;
    default:
      at.y = bevel ? fw : thick ? 6 * u : 0;
      break;
  }
  return at;
}

void Frame::DrawTitle(const XY& position, const WH& /*size*/) {
  const char* text = title_pos ? TitleString() : nullptr;
  if (!text) return;
  const float u = PixelLength(1);
  const XY place = TitlePosition();
  const float px = position.x + place.x;
  const float py = position.y + place.y;
  const WH extent = TitleExtent(text);
  const bool off = IsDisabled();
  const uint32_t textColour = off ? DisabledLineGrey() : uint32_t(GetForegroundColor(1));
  FontNode* font = g_appContext ? g_appContext->DefaultFont() : nullptr;
  if (border_style == kBorderExtrude || border_style == kBorderEmboss) {
    DrawStringOnDevice(px, py, text, 0, font, textColour, 0);
    const float lm = LeftMargin();
    const float cw = ClientSize().w;
    const float ly = TitleAtBottom() ? py + 2 * u : py + TitleHeight() - 2 * u;
    const uint32_t line = off ? DisabledLineGrey() : PaintDimGrey();
    // A white and a darker line, one unit apart, form a groove across the client width.
    DrawPenLineOnDevice(position.x + lm, ly, position.x + lm + cw, ly, u, PaintWhite());
    DrawPenLineOnDevice(position.x + lm, ly + u, position.x + lm + cw, ly + u, u, line);
    return;
  }
  if (border_style == kBorderThick) {
    DrawStringOnDevice(px, py, text, 0, font, textColour, 0);
    return;
  }
  if (border_style == kBorderSimple || border_style == kBorderPlain) {
    uint32_t fill = uint32_t(GetBackgroundColor(1));
    // 0 means that no colour was found up the chain; the strip still needs one to hide the line.
    if (!fill) fill = g_appContext ? g_appContext->GetStyleColor(3, this) : PaintLightGrey();
    // Wipes out the border line behind the text. For a simple frame with a text height of 16 and a
    // unit of 1, the strip covers 8 to 12 and the upper lines lie at 9 and 10. It must come before
    // the text.
    FillCurrentDeviceRect(px, py + extent.h / 2, extent.w + 2 * u, 4 * u, fill);
  }
  // The text starts a unit inside the strip, which is two units wider than it, so a gap stays at
  // both ends.
  DrawStringOnDevice(px + u, py, text, 0, font, textColour, 0);
}

// ---- Border zones ---------------------------------------------------------------------------

float Frame::EdgeCornerSensitivity() {
  const float u = PixelLength(1);
  const WH size = SizeBeforeTransform();
  // A border image set as background goes before the style's picture, which is looked up only if
  // there is none.
  BorderImage* image = dynamic_cast<BorderImage*>(GetBackgroundImage());
  if (!image && border_style >= 8 && border_style <= 13) image = StyleBorderImage();
  if (image) {
    const float m = image->WidestBorder();
    const float quad = 4 * m;
    // With a widest border of 3 and a unit of 1 the zone is 12; in a frame 20 wide that passes
    // half, and the zone becomes 4. The longest zone caps both.
    const float zone = quad > size.w / 2 || quad > size.h / 2 ? std::max(m, 4 * u) : quad;
    return std::min(zone, MaxCornerZone());
  }
  const float bw = UnitDecoded(border_width);
  switch (border_style) {
    case kBorderNone:
      return 0;
    case kBorderSimple:
      return 2 * u;
    case kBorderExtrude:
    case kBorderEmboss:
      return std::max(bw, 2 * u);
    case kBorderThick:
      return std::max(bw, 4 * u);
    case kBorderPlain:
      return u;
    default: {
      const float e = std::max(bw, 4 * u);
      return CornerZoneOf(e, 4 * e, size);
    }
  }
}

// Overwrites the flags rather than adding to them. Right and bottom have no side flag of their
// own: a right edge is the zone flag alone, a bottom edge adds the height flag, and left and top
// add their sides.
void Frame::CheckFrameBorder(float x, float y, unsigned long& flags) {
  flags = kFrameHitFrame | kFrameHitOn;
  // Without zones only the two basic flags remain, which sends CheckHitState on to the background.
  if (!HasBorderZones()) return;
  const WH size = SizeBeforeTransform();
  const float w = size.w;
  const float h = size.h;
  const float s = 2 * PixelLength(1);
  BorderImage* q = dynamic_cast<BorderImage*>(GetBackgroundImage());
  const float ec = EdgeCornerSensitivity();
  const float lm = LeftMargin();
  const float rm = RightMargin();
  const float tm = TopMargin();
  const float bm = BottomMargin();
  // A border image set as background gives each side its own corner length; otherwise one length
  // serves all four.
  const float topCorner = q ? UnitDecoded(q->top_border) : ec;
  const float bottomCorner = q ? UnitDecoded(q->bottom_border) : ec;
  const float leftCorner = q ? UnitDecoded(q->left_border) : ec;
  const float rightCorner = q ? UnitDecoded(q->right_border) : ec;
  // The upper corner also gets the top flag; the lower one gets the corner flag alone, so a
  // missing top flag tells them apart.
  auto sideCorners = [&](unsigned long topFlags) {
    if (y <= 0 || y < topCorner) flags |= topFlags;
    if (y >= h || h - y < bottomCorner) flags |= kFrameHitCorner;
  };
  auto rowCorners = [&](unsigned long leftFlags) {
    if (x <= 0 || x < leftCorner) flags |= leftFlags;
    if (x >= w || w - x < rightCorner) flags |= kFrameHitCorner;
  };
  // The first test gives even a frame without margins a strip two units wide to catch, but yields
  // to the right margin in a very narrow frame. The second widens the strip to the border's share
  // of the margin.
  if ((x <= s && x < w - rm) || (lm > 0 && x <= LeftBorderShare())) {
    flags |= kFrameHitZone | kFrameHitLeftSide;
    sideCorners(kFrameHitCorner | kFrameHitTopSide);
  }
  if (x >= w - s || (rm > 0 && x >= w - s - RightBorderShare())) {
    flags |= kFrameHitZone;
    sideCorners(kFrameHitCorner | kFrameHitTopSide);
  }
  // Not an else branch: a corner point passes both a side test and a row test, and their flags add
  // up.
  if ((y <= s && y < h - bm) || (tm > 0 && y <= TopBorderShare())) {
    flags |= kFrameHitZone | kFrameHitTopSide | kFrameHitHeight;
    rowCorners(kFrameHitCorner | kFrameHitLeftSide);
  }
  if (y >= h - s || (bm > 0 && y >= h - BottomBorderShare())) {
    flags |= kFrameHitZone | kFrameHitHeight;
    rowCorners(kFrameHitCorner | kFrameHitLeftSide);
  }
  // The middle is less than two units from the centre line: for a width of 100 and a unit of 1,
  // between 48 and 52. It counts only on an edge and outside the corners.
  const bool nearMiddle = (x > w / 2 - s && x < w / 2 + s) || (y > h / 2 - s && y < h / 2 + s);
  if (nearMiddle && (flags & kFrameHitZone) && !(flags & kFrameHitCorner)) flags |= kFrameHitEdgeMiddle;
}

float Frame::CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                           unsigned char boxOnly) {
  // Cleared before the test, so a miss leaves no flags and no child. `local` is written only on a
  // hit.
  code = 0;
  child = nullptr;
  XY at{0, 0};
  if (!HitBox(x, y, &at, boxOnly)) return kHitMissDistance;
  if (local) *local = at;
  // The border goes first, as a point in one of its zones belongs to the frame and is not tested
  // for a see-through background.
  CheckFrameBorder(at.x, at.y, code);
  if (code & kFrameHitZone) {
    if (border_style != kBorderNone) code |= kFrameHitBorder;
  } else if (code & kFrameHitOn) {
    CheckBackground(at.x, at.y, code);
  }
  return 0;
}

// ---- Enabling ----------------------------------------------------------------------------------

void Frame::Enable(unsigned char update) {
  // The children form a ring, so the walk ends when the next one is the first again; an empty list
  // is skipped at once.
  for (TreeNode* n = firstChild; n; n = n->Next() == firstChild ? nullptr : n->Next())
    if (NamedDrawingObject* d = DrawableOf(n)) d->Enable(0);
  // The children were called with 0; the caller's `update` goes only to the frame's own call,
  // after all of them have changed.
  NamedDrawingObject::Enable(update);
}

// Mirrors Enable: children first with 0, then the frame with the caller's `update`.
void Frame::Disable(unsigned char update) {
  for (TreeNode* n = firstChild; n; n = n->Next() == firstChild ? nullptr : n->Next())
    if (NamedDrawingObject* d = DrawableOf(n)) d->Disable(0);
  NamedDrawingObject::Disable(update);
}
