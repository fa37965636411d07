// The scale's face and its thumb of every kind: the default thumb straight
// or along a path, a thumb object placed once or repeated along the path,
// and the dial's handles.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/interface_style.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/stroke_and_fill_style.h"
#include "engine/platform/drawable_clip_support.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_curves.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/buttons/bitmap_spec.h"
#include "engine/ui/controls/buttons/button_shape.h"
#include "engine/ui/controls/paint/button_paint.h"
#include "engine/ui/controls/paint/shape_paint.h"
#include "engine/ui/controls/scales/scale.h"

namespace {

using frame_scalars::Unit;

// The most points of the path a bent thumb follows.
constexpr int kMostThumbSamples = 512;

// Style image slots: the first of each pair of inactive and active images.
enum ScaleImageSlot : int {
  // PickStyleImage adds 1 to these numbers for the active image, so a slot given to it must be the
  // first of its pair.
  kImgScaleThumb = 88,
  kImgScaleTop = 90,
  kImgScaleBottom = 92,
  kImgVScale = 94,
  kImgScaleLeft = 96,
  kImgScaleRight = 98,
  kImgHScale = 100,
  kImgVScroll = 108,
  kImgVScrollTop = 110,
  kImgVScrollBottom = 112,
  kImgVThumbTop = 114,
  kImgVThumbBottom = 116,
  kImgVThumb = 118,
  kImgHScroll = 126,
  kImgHScrollLeft = 128,
  kImgHScrollRight = 130,
  kImgHThumbLeft = 132,
  kImgHThumbRight = 134,
  kImgHThumb = 136,
  // DrawSelf fetches the dial and the centre with StyleImage directly, so these two do not change
  // with the focus.
  kImgScaleDial = 259,
  kImgScaleCenter = 261,
};
// The silver of the application's colour table (entry 3), as a colour word.
constexpr uint32_t kSilverWord = 0x02C0C0C0;
// The interface style's colour of scroll-bar parts.
constexpr int kStylePartColour = 10;
// Thumb shapes besides those the shape painter names.
constexpr unsigned short kThumbButtonRect = 3;
constexpr unsigned short kThumbOvalRect = 4;

// Null without an application context and when the slot's object is not a BitmapSpec. Callers test
// the result before relying on the image.
BitmapSpec* StyleImage(int slot, NamedObject* owner) {
  return g_appContext ? dynamic_cast<BitmapSpec*>(g_appContext->GetStyleImage(slot, owner)) : nullptr;
}

// The active image of a pair while the scale's window holds the focus,
// else the inactive one; the other when the chosen one is missing.
BitmapSpec* PickStyleImage(int firstSlot, NamedDrawingObject* owner) {
  // An owner whose view holder is not a DrawingComposite counts as inactive.
  auto* window = dynamic_cast<DrawingComposite*>(owner->GetViewHolder());
  const bool active = window && (window->status & kCompositeFocusTaken);
  BitmapSpec* chosen = StyleImage(firstSlot + (active ? 1 : 0), owner);
  return chosen ? chosen : StyleImage(firstSlot + (active ? 0 : 1), owner);
}

void DrawCentredImage(BitmapSpec* image, const XY& at, const WH& box) {
  // The image keeps its own size. One larger than the box hangs over evenly: 30 wide in a box of
  // 20 starts 5 before it.
  WH size = image->SizeBeforeTransform();
  XY place{at.x + (box.w - size.w) / 2, at.y + (box.h - size.h) / 2};
  image->DrawSelf(place, size, false);
}

XY Plus(XY a, XY b) { return XY{a.x + b.x, a.y + b.y}; }

}  // namespace

// For a length of 100, a thumb of 20 and a value of 0.5, a growing thumb covers 0 to 50 and the
// other kinds 40 to 60. They part at the ends: at a value of 1 a range covers 90 to 110, as its
// value is the middle of the thumb and nothing is clamped here, while a plain or variant thumb
// covers 80 to 100. The growing bit wins when several are set.
void Scale::CoveredStretch(float& start, float& end) {
  const float length = ScaleLength();
  const float t = ThumbLength();
  if (style & kScaleGrowingThumb) {
    start = 0;
    end = length * scale_value;
  } else if (style & kScaleRangeThumb) {
    start = length * scale_value - t / 2;
    end = length * scale_value + t / 2;
  } else {
    const float c = t / 2 + (length - t) * scale_value;
    start = c - t / 2;
    end = c + t / 2;
  }
}

// ---- Face -----------------------------------------------------------------------------------

void Scale::DrawSelf(XY& position, WH& size) {
  // With this bit the face may come from style images, and the thumb is drawn here, before the
  // children. Without it DrawSelfAfterChild draws the thumb on top of them. Each image branch
  // draws the thumb itself and returns; when a needed image is missing, control falls through to
  // the frame's face below.
  if (style & kScaleDefaultColor) {
    const bool vertical = IsVertical();
    const bool oriented = layout & (kLayHorizontal | kLayVertical);
    if (style & kScaleScrollbar) {
      BitmapSpec* middle = PickStyleImage(vertical ? kImgVScroll : kImgHScroll, this);
      // IsVertical answers false both for a horizontal layout and for none, so the direction is
      // tested as well before an image is stretched along an axis.
      if (middle && oriented) {
        BitmapSpec* start = PickStyleImage(vertical ? kImgVScrollTop : kImgHScrollLeft, this);
        BitmapSpec* end = PickStyleImage(vertical ? kImgVScrollBottom : kImgHScrollRight, this);
        if (vertical)
          DrawThreePartBitmapV(middle, start, end, position, size);
        else
          DrawThreePartBitmapH(middle, start, end, position, size);
        DrawThumb(position.x, position.y);
        return;
      }
    } else if (style & kScaleHandleThumb) {
      BitmapSpec* dial = StyleImage(kImgScaleDial, this);
      BitmapSpec* centre = StyleImage(kImgScaleCenter, this);
      if (dial && centre) {
        DrawCentredImage(dial, position, size);
        DrawThumb(position.x, position.y);
        // Drawn after the thumb so that the centre image covers the inner end of the handle.
        DrawCentredImage(centre, position, size);
        return;
      }
    } else if (!ThumbPath() && oriented) {
      BitmapSpec* middle = PickStyleImage(vertical ? kImgVScale : kImgHScale, this);
      if (middle) {
        BitmapSpec* start = PickStyleImage(vertical ? kImgScaleTop : kImgScaleLeft, this);
        BitmapSpec* end = PickStyleImage(vertical ? kImgScaleBottom : kImgScaleRight, this);
        if (vertical)
          DrawThreePartBitmapV(middle, start, end, position, size);
        else
          DrawThreePartBitmapH(middle, start, end, position, size);
        DrawThumb(position.x, position.y);
        return;
      }
    }
  }
  Frame::DrawSelf(position, size);
  if (Outline* path = ThumbPath(); path && (style & (kScaleDrawThumbPath | kScaleGreyThumbPath))) {
    XY origin;
    WH area;
    ScrollingArea(origin, area);
    const XY at = Plus(position, origin);
    StrokeAndFillStyle stroke;
    if (style & kScaleGreyThumbPath) stroke.penColor = RGBA{192, 192, 192, 255};
    // The path's points are shares of the scrolling area, so the area is passed as the scale and
    // its origin is added to the position.
    path->DrawSelf(at.x, at.y, &stroke, area, 0, 0, 1);
  }
  if (style & kScaleDefaultColor) DrawThumb(position.x, position.y);
}

void Scale::DrawSelfAfterChild(XY& position, WH&) {
  if (!(style & kScaleDefaultColor)) DrawThumb(position.x, position.y);
}

// ---- Thumbs ---------------------------------------------------------------------------------

void Scale::DrawThumb(float x, float y) {
  // Handles come first because the cover tests below must not hide them: a dial shows its handle
  // even at a cover of 0.
  if (style & kScaleHandleThumb) return DrawHandleThumb(x, y);
  if ((style & kScaleGrowingThumb) && cover == 0) return;
  // A variant thumb shows the share in view, so with none or all of it covered there is no thumb
  // to draw.
  if ((style & kScaleVariantThumb) && (cover == 0 || cover == 1)) return;
  if (!DrawableOf(thumb)) return DrawDefaultThumb(x, y);
  // Along a path, a thumb object of the sized kinds is repeated over the covered stretch. Without
  // a path, DrawSingleThumb stretches the one object instead.
  if (ThumbPath() && (style & (kScaleGrowingThumb | kScaleVariantThumb | kScaleRangeThumb)))
    return DrawRepeatingThumbs(x, y);
  DrawSingleThumb(x, y);
}

void Scale::DrawDefaultThumb(float x, float y) {
  // At 0 the covered stretch of a growing thumb is empty.
  if ((style & kScaleGrowingThumb) && scale_value == 0) return;
  // Only the sized kinds are bent. A plain thumb on a curve is a rectangle turned to the path's
  // direction at one point, which StraightThumbRect works out.
  if (ThumbPath() && (style & (kScaleGrowingThumb | kScaleVariantThumb | kScaleRangeThumb)) &&
      !IsStraightThumbPath())
    return DrawDefaultCurveThumb(x, y);
  DrawDefaultStraightThumb(x, y);
}

bool Scale::IsStraightThumbPath() {
  // A path that is not an OutlineCurve cannot tell its number of points and is treated as curved.
  auto* curve = dynamic_cast<OutlineCurve*>(ThumbPath());
  return curve && curve->PointNumber() <= 2;
}

// One pointer shared by all scales. While it is null, DrawDefaultCurveThumb falls back to the
// straight thumb.
Scale::OutlineBender Scale::thumbBender = nullptr;

// Samples the covered stretch of the path into a polyline, builds a flat strip as long as that
// polyline, has thumbBender bend the strip along it and draws the result. When the stretch, the
// area or the sampled length is empty, the straight thumb is drawn.
void Scale::DrawDefaultCurveThumb(float x, float y) {
  Outline* path = ThumbPath();
  float s = 0;
  float e = 0;
  CoveredStretch(s, e);
  XY origin;
  WH area;
  ScrollingArea(origin, area);
  // Lengths along the path are in its units, a share of the area; the
  // spacing of the samples is in the application's.
  const float across = (area.w + area.h) / 2;
  if (!thumbBender || !path || !(e > s) || across <= 0) return DrawDefaultStraightThumb(x, y);
  const float u = Unit();
  const float given = frame_scalars::UnitDecoded(thumb_spacing);
  const float spacing = given > 0 ? given : 8 * u;
  // The mean of the area's sides converts the spacing into path units: in an area of 200 by 100 a
  // spacing of 15 becomes a step of 0.1.
  float step = spacing / across;
  // The two extra samples are the start and the end. A stretch of 0.5 with a step of 0.2 gives 2 +
  // 2 samples, at 0, 0.2, 0.4 and, held back by the minimum below, 0.5. The number stays a float
  // until it has been compared with the limit, so a tiny step cannot overflow the int.
  const float wanted = std::trunc((e - s) / step) + 2;
  const int n = wanted > float(kMostThumbSamples) ? kMostThumbSamples : int(wanted);
  // At the limit the step is widened so that the samples still reach the end of the stretch.
  if (n == kMostThumbSamples) step = (e - s) / float(n - 1);
  std::vector<XYZ> line;
  line.reserve(size_t(n));
  float reach = 0;
  for (int i = 0; i < n; ++i) {
    XYZ p{};
    XYZ d{};
    path->CalculatePointAtLength(std::min(s + float(i) * step, e), p, d);
    line.push_back(XYZ{origin.x + area.w * p.x, origin.y + area.h * p.y, 0});
    // Measured in the scale's coordinates, not in path units, because the strip is built in those
    // and must be as long as the line it is bent along.
    if (i > 0) reach += std::hypot(line[size_t(i)].x - line[size_t(i) - 1].x, line[size_t(i)].y - line[size_t(i) - 1].y);
  }
  if (reach <= 0) return DrawDefaultStraightThumb(x, y);
  // The thumb's rectangle at the first point, its long sides cut finely
  // enough to follow the bend.
  const float thick = ScaleWidth() - 2 * u;
  const XY at{line[0].x, line[0].y - thick / 2};
  // The outline runs along one long side, back along the other and closes on its first point. For
  // 4 samples that is 8 cuts and 9 + 9 + 1 = 19 points.
  const int cuts = 2 * n;
  std::vector<XYZ> outline;
  for (int i = 0; i <= cuts; ++i) outline.push_back(XYZ{at.x + reach * float(i) / float(cuts), at.y, 0});
  for (int i = cuts; i >= 0; --i) outline.push_back(XYZ{at.x + reach * float(i) / float(cuts), at.y + thick, 0});
  outline.push_back(outline.front());
  // A passing shape of its own, freed once drawn.
  auto* strip = new OutlineCurveLine(nullptr, nullptr);
  strip->SetControlPoints(outline);
  strip->Initialize();
  if (thumbBender(*strip, line)) {
    StrokeAndFillStyle pen;
    pen.penColor = RGBA{0, 0, 0, 255};
    pen.penWidth = u;
    // The strip's points are already coordinates and not shares, hence the scale of 1 by 1.
    strip->DrawSelf(x, y, &pen, WH{1, 1}, 0, 0, 1);
  }
  // Freed whether or not the bend worked; after a failed bend no thumb is drawn.
  TreeNode::Free(strip);
}

// The corners come in the order start, end, end, start along the path, or clockwise from the top
// left without one. DrawDefaultStraightThumb reads the width from corners 0 and 1 and the height
// from corners 0 and 3, so the order must stay.
void Scale::StraightThumbRect(XY corners[4]) {
  const float w = ScaleWidth() - 2 * Unit();
  const float length = ScaleLength();
  const float t = ThumbLength();
  if (Outline* path = ThumbPath()) {
    // The middle of the thumb as a length along the path. For a growing thumb it is half the
    // covered stretch, which starts at 0.
    const float c = (style & kScaleGrowingThumb) ? length * scale_value / 2
                    : (style & kScaleRangeThumb) ? length * scale_value
                                                 : (length - t) * scale_value + t / 2;
    XYZ p{};
    XYZ d{};
    path->CalculatePointAtLength(c, p, d);
    XY origin;
    WH area;
    ScrollingArea(origin, area);
    const XY centre{origin.x + area.w * p.x, origin.y + area.h * p.y};
    // The direction is in shares of the area, so it is corrected for the area's proportions before
    // the angle is taken. In an area of 200 by 100 the direction (1, 1) becomes (1, 0.5), about 27
    // degrees instead of 45.
    const float dy = area.w > 0 ? d.y * area.h / area.w : d.y;
    const float angle = std::atan2(dy, d.x);
    const float cs = std::cos(angle);
    const float sn = std::sin(angle);
    const XY local[4] = {{-t / 2, -w / 2}, {t / 2, -w / 2}, {t / 2, w / 2}, {-t / 2, w / 2}};
    for (int i = 0; i < 4; ++i)
      corners[i] = XY{centre.x + local[i].x * cs - local[i].y * sn, centre.y + local[i].x * sn + local[i].y * cs};
    return;
  }
  float s = 0;
  float e = 0;
  CoveredStretch(s, e);
  const float u = Unit();
  if (IsVertical()) {
    const float a = StartMargin() + ScrollYShift();
    const float left = ScrollXShift() + u;
    // w is already 2u less than the scale's width, so for a width of 20 and a u of 1 the thumb
    // runs from 1 to 18. The drawing code adds u again where it needs the full box.
    const float right = ScrollXShift() + w;
    corners[0] = XY{left, a + s};
    corners[1] = XY{right, a + s};
    corners[2] = XY{right, a + e};
    corners[3] = XY{left, a + e};
  } else {
    const float a = StartMargin() + ScrollXShift();
    const float top = ScrollYShift() + u;
    const float bottom = ScrollYShift() + w;
    corners[0] = XY{a + s, top};
    corners[1] = XY{a + e, top};
    corners[2] = XY{a + e, bottom};
    corners[3] = XY{a + s, bottom};
  }
}

void Scale::DrawDefaultStraightThumb(float x, float y) {
  XY corners[4];
  StraightThumbRect(corners);
  for (XY& corner : corners) corner = Plus(corner, XY{x, y});
  const bool sized = style & (kScaleGrowingThumb | kScaleVariantThumb | kScaleRangeThumb);
  const float u = Unit();
  const float width = corners[1].x - corners[0].x;
  const float height = corners[3].y - corners[0].y;
  if (style & kScaleDefaultColor) {
    const bool vertical = IsVertical();
    if (sized && !ThumbPath()) {
      BitmapSpec* middle = PickStyleImage(vertical ? kImgVThumb : kImgHThumb, this);
      if (middle) {
        BitmapSpec* start = PickStyleImage(vertical ? kImgVThumbTop : kImgHThumbLeft, this);
        BitmapSpec* end = PickStyleImage(vertical ? kImgVThumbBottom : kImgHThumbRight, this);
        const float w = ScaleWidth();
        if (vertical)
          DrawThreePartBitmapV(middle, start, end, XY{corners[0].x - u, corners[0].y}, WH{w, height + 2 * u});
        else
          DrawThreePartBitmapH(middle, start, end, XY{corners[0].x, corners[0].y - u}, WH{width + 2 * u, w});
        return;
      }
    } else if (!sized) {
      if (BitmapSpec* image = PickStyleImage(kImgScaleThumb, this)) {
        DrawCentredImage(image, corners[0], WH{width, height});
        return;
      }
    }
  }
  uint32_t edge = 0;
  if ((style & kScaleDefaultColor) && g_appContext) edge = g_appContext->GetStyleColor(kStylePartColour, this);
  // The shape painters take an upright box, while a thumb on a path may be turned. Thumbs on a
  // path and the sized kinds are therefore painted as a quad below. A shape without a case in the
  // switch draws nothing.
  if (!ThumbPath() && !sized && thumb_shape != kShapeRect) {
    const XY at = corners[0];
    const WH box{width + u, height + u};
    const unsigned flags = (state & kDrawStateDisabled) ? unsigned(kPaintDisabled) : 0u;
    switch (thumb_shape) {
      case kShapeRound:
        return PaintButtonCircle(at, box, edge, kSilverWord, flags);
      case kThumbButtonRect:
        return PaintButtonRect(at, box, edge, kSilverWord, flags);
      case kThumbOvalRect:
        return PaintButtonOval(at, box, edge, kSilverWord, flags);
      case kShapeTriangleLeft:
        return PaintButtonTriLeft(at, box, edge, kSilverWord, flags);
      case kShapeTriangleRight:
        return PaintButtonTriRight(at, box, edge, kSilverWord, flags);
      case kShapeTriangleUp:
        return PaintButtonTriUp(at, box, edge, kSilverWord, flags);
      case kShapeTriangleDown:
        return PaintButtonTriDown(at, box, edge, kSilverWord, flags);
      case kShapeRhombus:
        return PaintButtonRombus(at, box, edge, kSilverWord, flags);
      default:
        return;
    }
  }
  PaintShadedQuad(corners, edge, 0);
}

// Needs a drawable thumb object; DrawThumb checks for it first. The object itself is resized and
// moved, so it keeps the last drawn geometry.
void Scale::DrawSingleThumb(float x, float y) {
  NamedDrawingObject* shown = DrawableOf(thumb);
  const float w = ScaleWidth();
  WH size = shown->SizeBeforeTransform();
  // A side that is not above zero is replaced by the scale's width, and the result is stored in
  // the object, so later draws start from a usable size.
  if (!(size.w > 0) || !(size.h > 0)) {
    size = WH{size.w > 0 ? size.w : w, size.h > 0 ? size.h : w};
    shown->SetGeometric(size.w, size.h);
  }
  const float length = ScaleLength();
  const bool vertical = IsVertical();
  // Without a path the object is fitted to the travel: it takes the scale's width across and the
  // length of its kind along. On a path it keeps its own size.
  if (!ThumbPath()) {
    float along = vertical ? size.h : size.w;
    if (style & kScaleGrowingThumb)
      along = length * scale_value;
    else if (style & kScaleRangeThumb)
      along = length * cover;
    else if (style & kScaleVariantThumb)
      along = ThumbCoverageLength();
    // Keeps the object from being given no length, as with a value or cover of 0.
    if (!(along > 0)) along = w;
    size = vertical ? WH{w, along} : WH{along, w};
    shown->SizeConfigure(size.w, size.h, 1);
  }
  const float t = ThumbLength();
  const float c = (style & kScaleGrowingThumb) ? length * scale_value / 2
                  : (style & kScaleRangeThumb) ? length * scale_value
                                               : (length - t) * scale_value + t / 2;
  if (ThumbPath()) {
    XY point;
    ScaleMarkPosition(c, point);
    const XY at{point.x - size.w / 2, point.y - size.h / 2};
    shown->PositionConfigure(at.x, at.y, 1);
    XY drawAt{x + at.x, y + at.y};
    shown->Draw(drawAt, size, nullptr);
    return;
  }
  const float u = Unit();
  // With a length of 100, a thumb of 20, a value of 0.5 and a u of 1, the middle c is 50 and the
  // thumb starts at 50 - 10 + 2 = 42, plus the margin and the shift.
  const float start = StartMargin() + (vertical ? ScrollYShift() : ScrollXShift()) + c - t / 2 + 2 * u;
  const float across = vertical ? ScrollXShift() : ScrollYShift();
  const XY at = vertical ? XY{across, start} : XY{start, across};
  shown->PositionConfigure(at.x, at.y, 1);
  XY drawAt{x + at.x, y + at.y};
  WH drawSize = vertical ? WH{size.w, size.h + 2 * u} : WH{size.w + 2 * u, size.h};
  shown->Draw(drawAt, drawSize, nullptr);
}

void Scale::DrawRepeatingThumbs(float x, float y) {
  NamedDrawingObject* shown = DrawableOf(thumb);
  Outline* path = ThumbPath();
  float s = 0;
  float e = 0;
  CoveredStretch(s, e);
  WH size = shown->SizeBeforeTransform();
  // At least one unit, so that a thumb without width or spacing does not lead to a division by
  // zero.
  const float step = std::max(frame_scalars::UnitDecoded(thumb_spacing) + size.w, Unit());
  const float quotient = (e - s) / step;
  // A bounded count: a path far longer than its thumbs draws at most 4096.
  const int n = quotient >= 0 && quotient < 4096 ? static_cast<int>(quotient) + 1 : 1;
  std::vector<float> lengths(n);
  for (int i = 0; i < n; ++i) lengths[i] = std::min(s + i * step, e);
  std::vector<XYZ> points(n);
  std::vector<XYZ> directions(n);
  path->CalculatePointsAtLength(n, 0, lengths.data(), points.data(), directions.data(), false);
  XY origin;
  WH area;
  ScrollingArea(origin, area);
  for (const XYZ& p : points) {
    // The same object is moved from point to point and drawn at each, so it ends up placed at the
    // last one.
    const XY at{origin.x + area.w * p.x - size.w / 2, origin.y + area.h * p.y - size.h / 2};
    shown->PositionConfigure(at.x, at.y, 1);
    XY drawAt{x + at.x, y + at.y};
    WH drawSize = size;
    shown->Draw(drawAt, drawSize, nullptr);
  }
}

void Scale::DrawHandleThumb(float x, float y) {
  if (!ThumbPath()) return;
  XY origin;
  WH area;
  ScrollingArea(origin, area);
  XY centre;
  ScaleCenter(centre);
  // ScaleCenter answers in shares of the area, so it is scaled like a path point. The drawing
  // offset is included here and in pointAt, because DrawHandle works with final coordinates.
  const XY dial{x + origin.x + area.w * centre.x, y + origin.y + area.h * centre.y};
  const float length = ScaleLength();
  auto pointAt = [&](float at) {
    XY p;
    ScaleMarkPosition(at, p);
    return Plus(p, XY{x, y});
  };
  if (style & (kScaleGrowingThumb | kScaleVariantThumb | kScaleRangeThumb)) {
    const float t = ThumbLength();
    float s = length * scale_value;
    float e = s;
    if (style & kScaleGrowingThumb) {
      s = 0;
    } else if (style & kScaleVariantThumb) {
      // The same stretch as in CoveredStretch: a length of 100, a thumb of 20 and a value of 0.5
      // give 40 to 60.
      s = t / 2 + scale_value * (length - t) - t / 2;
      e = s + t;
    } else {
      s -= t / 2;
      e += t / 2;
    }
    // The sector goes first so that the two handles at its edges lie on top of it.
    DrawCoveredSector(x, y, dial, s, e);
    DrawHandle(pointAt(s), dial);
    DrawHandle(pointAt(e), dial);
    return;
  }
  DrawHandle(pointAt(length * scale_value), dial);
}

// Builds a polygon from the centre along the sampled stretch and back, clips to it and draws the
// scroll area's face. Without a face, a path, a device or a stretch of some length nothing is
// drawn, and the handles stand alone.
void Scale::DrawCoveredSector(float x, float y, const XY& centre, float s, float e) {
  NamedDrawingObject* face = DrawableOf(scroll_area);
  Outline* path = ThumbPath();
  DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice();
  if (!face || !path || !device || !(s < e)) return;
  XY origin;
  WH area;
  ScrollingArea(origin, area);
  // Points every 4u along the stretch, the last at its end.
  const float step = 4 * Unit();
  // A stretch of 2.5 steps gives 4 points, at 0, 1, 2 and 2.5 steps. The minimum of 2 keeps both
  // ends of a very short one.
  const int count = std::max(2, int((e - s) / step + 2));
  std::vector<XY> sector{centre};
  for (int i = 0; i < count; ++i) {
    XYZ p{};
    XYZ direction{};
    // A negative result ends the sampling; the polygon is closed with the points found so far.
    if (path->CalculatePointAtLength(std::min(s + float(i) * step, e), p, direction) < 0) break;
    sector.push_back(XY{x + origin.x + area.w * p.x, y + origin.y + area.h * p.y});
  }
  sector.push_back(centre);
  drawable_clip::ClipBracket kept;
  // The clip has to be saved before ClipPath changes it, and the bracket stays in scope until the
  // face has been drawn.
  kept.Save(device);
  device->BeginPath();
  device->DrawPolyline(0, 0, sector.data(), int(sector.size()));
  device->EndPath(0);
  constexpr int kClipAnd = 1;
  device->ClipPath(kClipAnd, nullptr);
  XY at = face->ActualDrawPosition();
  WH size = face->SizeBeforeTransform();
  face->DrawSelf(at, size);
}

// Draws one handle from the dial's centre to a point on the path: the thumb object stretched and
// turned when there is one, otherwise a line in the interface style's or the foreground colour.
void Scale::DrawHandle(const XY& point, const XY& centre) {
  if (NamedDrawingObject* shown = DrawableOf(thumb)) {
    const float dx = point.x - centre.x;
    const float dy = point.y - centre.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    const WH old = shown->SizeBeforeTransform();
    XYZ anchor{};
    shown->GetCenterPosition(anchor);
    const float ax = old.w > 0 ? anchor.x / old.w : 0.5f;
    const float ay = old.h > 0 ? anchor.y / old.h : 0.5f;
    // The part of the object beyond its anchor should span the distance d. With the anchor at 0.2
    // of the width and a d of 80 the object becomes 80 / 0.8 = 100 long. An anchor past the middle
    // takes d as the length, which also avoids a division by zero at 1.
    const float along = ax <= 0.5f ? d / (1 - ax) : d;
    // With kScaleHandleGrows the thickness keeps its proportion to the length: 100 by 10 stretched
    // to 150 becomes 15 thick. Otherwise the thickness stays.
    const float across = (style & kScaleHandleGrows) && old.w > 0 ? old.h * along / old.w : old.h;
    shown->SetGeometric(along, across);
    const XY at{centre.x - old.w * ax, centre.y - old.h * ay};
    shown->PositionConfigure(at.x, at.y, 1);
    shown->SetAngle(std::atan2(dy, dx));
    // No offset is added, as centre and point already contain it.
    XY drawAt = at;
    WH size{along, across};
    shown->Draw(drawAt, size, nullptr);
    return;
  }
  const float width = 3 * Unit();
  if (InterfaceStyle* look = g_appContext ? g_appContext->GetInterfaceStyle(this) : nullptr) {
    const float k = look->handle_offset;
    const XY d{point.x - centre.x, point.y - centre.y};
    // The offset slides the line back through the centre without changing its length: a k of 0.2
    // and a distance of 50 draw it from 10 behind the centre to 40 in front.
    PaintShadedLine(XY{centre.x - d.x * k, centre.y - d.y * k}, XY{centre.x + d.x * (1 - k), centre.y + d.y * (1 - k)},
                    look->handle_color, width);
    return;
  }
  PaintShadedLine(centre, point, static_cast<uint32_t>(GetForegroundColor(1)), width);
}
