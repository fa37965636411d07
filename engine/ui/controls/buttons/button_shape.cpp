/*
 * Works out the room a button shape needs and paints the shape, from the interface style's
 * pictures where they exist and with the paint functions otherwise. DrawButtonShape first decides
 * whether a background is wanted at all, then resolves the face colour, turns the button's state
 * into paint flags and branches on the shape number. Two lookups serve the pictures: one picks a
 * variant by paint flags, the other by the button's level. GetShapeInsets serves both measuring
 * and placing the content, so a change there moves both.
 */
#include "engine/ui/controls/buttons/button_shape.h"

#include <algorithm>

#include "engine/app/app_context.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/ui/controls/buttons/bitmap_spec.h"
#include "engine/ui/controls/buttons/drawing_button.h"
#include "engine/ui/controls/paint/button_paint.h"
#include "engine/ui/controls/paint/frame_pieces.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// The interface style's colour index of "bkg_color".
constexpr int kStyleBackgroundIndex = 3;
// The style images of the shapes.
constexpr int kImageRect = 49;
// These indices name the normal look. The disabled picture is one below and the pressed one above,
// so 58 stands for the group 57, 58 and 59.
constexpr int kImageRound = 40;
constexpr int kImagePushMiddle = 58;
constexpr int kImagePushStart = 61;
constexpr int kImagePushEnd = 64;
constexpr int kImageDrop = 181;
constexpr int kImageDropPlain = 175;
constexpr int kImageDropRect = 178;

BitmapSpec* StyleImage(int index, NamedObject* owner) {
  // The index check matters for callers that subtract one from an index to find a variant.
  if (!g_appContext || index < 0) return nullptr;
  return dynamic_cast<BitmapSpec*>(g_appContext->GetStyleImage(index, owner));
}

float DeviceScale() {
  DrawDeviceInterface* device = CurrentPaintDevice();
  const float scale = device ? device->GetScaleFactor() : 1.0f;
  // A zero or negative factor would collapse or mirror the offsets that are multiplied by it, so 1
  // is used instead.
  return scale > 0 ? scale : 1.0f;
}

// A missing picture measures zero, which lets the three-part drawing subtract its end widths
// without a check.
WH NaturalSize(BitmapSpec* image) { return image ? image->SizeBeforeTransform() : WH{0, 0}; }

void DrawPiece(BitmapSpec* image, float x, float y, float w, float h) {
  // The middle piece of a narrow button can come out with a negative width; it is dropped here.
  if (!image || w <= 0 || h <= 0) return;
  XY at{x, y};
  WH size{w, h};
  image->DrawSelf(at, size);
}

// The inset of a shape of three pictures: half of each end picture's width
// beyond one pixel, when the middle picture exists.
float ThreePartInset(int middle, int start, int end, NamedObject* owner) {
  // With one unit per pixel and both ends 12 wide, the inset is 3 + 5 + 5 = 13. Without the middle
  // picture the shape is painted instead, and 3 pixels are enough.
  float dx = PixelLength(3);
  if (!StyleImage(middle, owner)) return dx;
  for (int index : {start, end})
    if (BitmapSpec* piece = StyleImage(index, owner)) dx += NaturalSize(piece).w / 2 - PixelLength(1);
  return dx;
}

using Painter = void (*)(XY, WH, uint32_t, uint32_t, unsigned);

// A style picture by paint flags over the rectangle, else the painter.
void ImageOrPaint(int index, NamedObject* owner, const XY& at, const WH& size, Painter paint, uint32_t edge,
                  uint32_t face, unsigned flags) {
  if (BitmapSpec* image = GetStateStyleImage(index, flags, owner)) {
    DrawPiece(image, at.x, at.y, size.w, size.h);
    return;
  }
  paint(at, size, edge, face, flags);
}

void PaintRectOnePixelSmaller(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags) {
  const float p = PixelLength(1);
  PaintButtonRect(at, WH{size.w - p, size.h - p}, edge, face, flags);
}

// This and the next three functions have exactly the Painter signature, so that PaintTag can take
// them as a pointer.
void PaintTopTagPiece(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags) {
  PaintTopTag(at, size, edge, face, flags);
}
void PaintBottomTagPiece(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags) {
  PaintBottomTag(at, size, edge, face, flags);
}
void PaintLeftTagPiece(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags) {
  PaintLeftTag(at, size, edge, face, flags);
}
void PaintRightTagPiece(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags) {
  PaintRightTag(at, size, edge, face, flags);
}

// The tags: three toggle pictures when the middle one exists.
bool PaintTag(DrawingButton* button, int middle, bool vertical, Painter paint, const XY& at, const WH& size,
              uint32_t edge, uint32_t face, unsigned flags) {
  // A piece takes two indices, off and on, hence the steps of two. For middle 199 the on pictures
  // are 199, 201 and 203, and the off ones 198, 200 and 202.
  if (BitmapSpec* centre = GetToggleStyleImage(middle, button)) {
    BitmapSpec* start = GetToggleStyleImage(middle + 2, button);
    BitmapSpec* end = GetToggleStyleImage(middle + 4, button);
    if (vertical)
      DrawThreePartBitmapV(centre, start, end, at, size);
    else
      DrawThreePartBitmapH(centre, start, end, at, size);
  } else {
    paint(at, size, edge, face, flags);
  }
  // False although the tag was painted: callers then leave the content unshifted, unless the
  // push-animate style asks for the shift.
  return false;
}

// Expects 5 to 8; the toggle triangles 25 to 28 arrive here with 20 taken off.
Painter TrianglePainter(uint16_t shape) {
  switch (shape) {
    case 5:
      return PaintButtonTriLeft;
    case 6:
      return PaintButtonTriRight;
    case 7:
      return PaintButtonTriUp;
    default:
      return PaintButtonTriDown;
  }
}

// The drop shapes fall back one to the next: 29, 30, 31, then "Rect".
void PaintDropShape(uint16_t shape, NamedObject* owner, const XY& at, const WH& size, uint32_t edge, uint32_t face,
                    unsigned flags) {
  // Shape 30 tries picture 175, then 178, then the "Rect" picture, and is painted as a rectangle
  // when none of them exists. The loop relies on 31 being the last drop shape.
  for (uint16_t kind = shape; kind <= 31; ++kind) {
    const int index = kind == 29 ? kImageDrop : kind == 30 ? kImageDropPlain : kImageDropRect;
    if (BitmapSpec* image = GetStateStyleImage(index, flags, owner)) {
      DrawPiece(image, at.x, at.y, size.w, size.h);
      return;
    }
  }
  if (BitmapSpec* image = GetStateStyleImage(kImageRect, flags, owner)) {
    DrawRectStyleImage(image, at, size);
    return;
  }
  PaintRectOnePixelSmaller(at, size, edge, face, flags);
}

}  // namespace

void GetShapeInsets(uint16_t shape, const WH& size, NamedObject* owner, float& dx, float& dy) {
  // Shapes without a case below keep these zeros and get no extra room.
  dx = dy = 0;
  switch (shape) {
    case 1:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 29:
    case 30:
    case 31:
      dx = dy = 3.5f * PixelLength(1);
      break;
    case 2:
      // A quarter on both sides leaves the middle half of the circle's box for the content.
      dx = size.w / 4;
      dy = size.h / 4;
      break;
    case 3:
    case 4:
      dx = std::min(size.w, size.h) / 10;
      dy = PixelLength(3);
      break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
      // Half the size on both sides leaves an empty box at the centre, and the content is centred
      // on that point. In AddShapeMargins it doubles the size: 20 by 20 becomes 40 by 40.
      dx = size.w / 2;
      dy = size.h / 2;
      break;
    case 11:
    case 12:
      dx = PixelLength(4);
      dy = PixelLength(3);
      break;
    case 13:
    case 14:
      dx = PixelLength(3);
      dy = PixelLength(4);
      break;
    case 17:
      dx = ThreePartInset(kImagePushMiddle, kImagePushStart, kImagePushEnd, owner);
      dy = PixelLength(3);
      break;
    case 32:
      // The same three indices as shape 32 uses in DrawButtonShape; change them together.
      dx = ThreePartInset(191, 187, 189, owner);
      dy = PixelLength(3);
      break;
    default:
      break;
  }
}

void AddShapeMargins(uint16_t shape, WH& size, NamedObject* owner) {
  float dx = 0;
  float dy = 0;
  // The insets are taken from the content size, before it grows: 40 by 40 in shape 2 has insets of
  // 10 and becomes 60 by 60.
  GetShapeInsets(shape, size, owner, dx, dy);
  size.w += 2 * dx;
  size.h += 2 * dy;
}

BitmapSpec* GetStateStyleImage(int index, unsigned paintFlags, NamedObject* owner) {
  BitmapSpec* image = StyleImage(index, owner);
  if (!image) return nullptr;
  BitmapSpec* variant = nullptr;
  // Disabled is tested first, so a button that is both disabled and on gets the disabled picture.
  // A missing variant falls back to the normal one.
  if (paintFlags & kPaintDisabled)
    variant = StyleImage(index - 1, owner);
  else if (paintFlags & kPaintPressed)
    variant = StyleImage(index + 1, owner);
  return variant ? variant : image;
}

BitmapSpec* GetToggleStyleImage(int index, DrawingButton* button) {
  // A level of exactly 0.5 counts as on. For index 121 an off button tries 120, then 121; an on
  // button tries 121, then 122.
  const bool off = button->level < 0.5f;
  BitmapSpec* image = StyleImage(off ? index - 1 : index, button);
  return image ? image : StyleImage(off ? index : index + 1, button);
}

void DrawThreePartBitmapH(BitmapSpec* middle, BitmapSpec* start, BitmapSpec* end, const XY& at, const WH& size) {
  const float scale = DeviceScale();
  const float sw = NaturalSize(start).w;
  const float ew = NaturalSize(end).w;
  const float p = PixelLength(1);
  if (start) DrawPiece(start, at.x, at.y, sw, size.h);
  // Offsets are multiplied by the device scale while widths are handed over unscaled. At scale 2,
  // with x 10, width 100 and ends of 12, the end piece starts at 10 + 88 * 2 = 186 and the middle
  // at 34.
  if (end) DrawPiece(end, at.x + (size.w - ew) * scale, at.y, ew, size.h);
  const float from = start ? at.x + sw * scale : at.x;
  // One pixel more than the gap, so the middle, drawn last, overlaps the neighbouring piece and no
  // seam shows.
  const float width = start || end ? size.w - sw - ew + p : size.w;
  DrawPiece(middle, from, at.y, width, size.h);
}

void DrawThreePartBitmapV(BitmapSpec* middle, BitmapSpec* start, BitmapSpec* end, const XY& at, const WH& size) {
  // Unlike the horizontal version, one missing end already drops the other as well.
  if (!start || !end) {
    DrawPiece(middle, at.x, at.y, size.w, size.h);
    return;
  }
  const float scale = DeviceScale();
  const float sh = NaturalSize(start).h;
  const float eh = NaturalSize(end).h;
  DrawPiece(start, at.x, at.y, size.w, sh);
  DrawPiece(end, at.x, at.y + (size.h - eh) * scale, size.w, eh);
  DrawPiece(middle, at.x, at.y + sh * scale, size.w, size.h - sh - eh + PixelLength(1));
}

void DrawRectStyleImage(BitmapSpec* image, const XY& at, const WH& size) {
  if (!image) return;
  // The caps take 4 source pixels on either side, so a source of 8 or less has no middle left to
  // stretch. A button no wider than the picture is drawn in one piece too.
  const WH natural = NaturalSize(image);
  // Glyph pictures have no source rectangle to narrow.
  if (size.w <= natural.w || !image->image || image->rect[2] <= 8) {
    DrawPiece(image, at.x, at.y, size.w, size.h);
    return;
  }
  // The three slices are cut by changing the picture's own source rectangle. It has to be put back
  // before the function ends, or the next drawing of this picture would show a slice.
  const int32_t saved[4] = {image->rect[0], image->rect[1], image->rect[2], image->rect[3]};
  const float scale = DeviceScale();
  const float cap = PixelLength(4);
  // Element 0 is the left edge and element 2 the width. With left 100 and width 40 the slices
  // start at 100, 136 and 104 and are 4, 4 and 32 wide.
  image->rect[2] = 4;
  DrawPiece(image, at.x, at.y, cap, size.h);
  image->rect[0] = saved[0] + saved[2] - 4;
  DrawPiece(image, at.x + (size.w - cap) * scale, at.y, cap, size.h);
  image->rect[0] = saved[0] + 4;
  image->rect[2] = saved[2] - 8;
  DrawPiece(image, at.x + cap * scale, at.y, size.w - PixelLength(8), size.h);
  std::copy(std::begin(saved), std::end(saved), image->rect);
}

uint32_t DrawingButton::ResolveFace(uint32_t colour) {
  // Just the one special value is replaced; 0 passes through unchanged to the painters.
  if (colour != kButtonFaceFromStyle) return colour;
  return g_appContext ? g_appContext->GetStyleColor(kStyleBackgroundIndex, this) : PaintSilver();
}

bool DrawingButton::DrawButtonShape(const XY& at, const WH& size, uint32_t face) {
  if (shape == kButtonShapeNone) return false;
  // A cursor-sensitive button shows its shape while the cursor works on it, or while it is a
  // toggle that is on. At rest or disabled it stays flat.
  if (draw_style & kDrawStyleCursorSensitive) {
    if (style & kButtonDisabled) return false;
    if (phase == kPhaseIdle && !(IsToggle() && IsOn())) return false;
  }
  const float p4 = PixelLength(4);
  // At 4 pixels or less there is no room for edges, and the shape is left out.
  if (size.w <= p4 || size.h <= p4) return false;
  face = ResolveFace(face);
  const uint32_t edge = PaintSilver();
  unsigned flags = 0;
  if (state & kDrawStateDisabled) flags |= kPaintDisabled;
  // The pressed look follows the on state, not the phase.
  if (IsOn()) flags |= kPaintPressed;
  switch (shape) {
    case 1:
      if (BitmapSpec* image = GetStateStyleImage(kImageRect, flags, this))
        DrawRectStyleImage(image, at, size);
      else
        PaintRectOnePixelSmaller(at, size, edge, face, flags);
      return true;
    case 2:
    case 24:
      // Shape 24 shares the round picture and painter with shape 2, though it gets no inset in
      // GetShapeInsets.
      ImageOrPaint(kImageRound, this, at, size, PaintButtonCircle, edge, face, flags);
      return true;
    case 3:
      PaintButtonRect(at, size, edge, face, flags);
      return true;
    case 4:
      PaintButtonOval(at, size, edge, face, flags);
      return true;
    case 5:
    case 6:
    case 7:
    case 8:
      TrianglePainter(shape)(at, size, edge, face, flags);
      return true;
    case 9:
      PaintButtonRombus(at, size, edge, face, flags);
      return true;
    case 11:
      return PaintTag(this, 199, false, PaintTopTagPiece, at, size, edge, face, flags);
    case 12:
      return PaintTag(this, 205, false, PaintBottomTagPiece, at, size, edge, face, flags);
    case 13:
      return PaintTag(this, 217, true, PaintLeftTagPiece, at, size, edge, face, flags);
    case 14:
      return PaintTag(this, 211, true, PaintRightTagPiece, at, size, edge, face, flags);
    case 17:
      if (BitmapSpec* middle = GetStateStyleImage(kImagePushMiddle, flags, this))
        DrawThreePartBitmapH(middle, GetStateStyleImage(kImagePushStart, flags, this),
                             GetStateStyleImage(kImagePushEnd, flags, this), at, size);
      else
        PaintRectOnePixelSmaller(at, size, edge, face, flags);
      return true;
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
      // The picture groups lie three apart: shape 18 uses 67, shape 19 uses 70, and shape 23 uses
      // 82.
      ImageOrPaint(67 + 3 * (shape - 18), this, at, size, PaintRectOnePixelSmaller, edge, face, flags);
      return true;
    case 25:
    case 26:
    case 27:
    case 28: {
      // Indexed by shape minus 25. Without a picture, shapes 25 to 28 are painted as the triangles
      // 5 to 8.
      static constexpr int kToggleImages[] = {121, 124, 103, 106};
      if (BitmapSpec* image = GetToggleStyleImage(kToggleImages[shape - 25], this))
        DrawPiece(image, at.x, at.y, size.w, size.h);
      else
        TrianglePainter(uint16_t(shape - 20))(at, size, edge, face, flags);
      return true;
    }
    case 29:
    case 30:
    case 31:
      PaintDropShape(shape, this, at, size, edge, face, flags);
      return true;
    case 32:
      if (BitmapSpec* middle = GetToggleStyleImage(191, this))
        DrawThreePartBitmapH(middle, GetToggleStyleImage(187, this), GetToggleStyleImage(189, this), at, size);
      else
        PaintRectOnePixelSmaller(at, size, edge, face, flags);
      return true;
    default:
      return false;
  }
}
