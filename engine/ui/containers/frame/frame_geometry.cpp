// How a frame settles its size, its margins, its client area and its turn.
#include <algorithm>
#include <cmath>

#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/transform_2d.h"
#include "engine/platform/app_dialogue.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/frame/frame_scalars.h"

using frame_scalars::IsExplicitSize;
using frame_scalars::IsMissingSize;
using frame_scalars::IsRelativeLength;
using frame_scalars::Unit;
using frame_scalars::UnitDecoded;

namespace {

// A full turn as the angles are folded by it.
constexpr double kFrameFullTurn = 6.2831852;
// Below this turn a frame has no matrix.
constexpr double kFrameNoTurn = 0.0001;
// The sash bits of each side that count for the sash border styles.
constexpr unsigned long kLeftSashes = 0x51;
constexpr unsigned long kRightSashes = 0xA2;
constexpr unsigned long kTopSashes = 0x34;
constexpr unsigned long kBottomSashes = 0xC8;
// The second object tag of hypertexts, which turn with their frame.
constexpr unsigned long kKindHyperText = 30;

// The border style as the margins read it: the styles of the interface
// style's border images draw as Extrude while the style has no images.
unsigned short MarginBorderStyle(unsigned short style) {
  return style > kBorderCustomSash ? static_cast<unsigned short>(kBorderExtrude) : style;
}

// A stored width (height) read from the display, unit and share codes:
// a share of `reference`, or the bare fraction without one.
float DecodedSize(float v, float reference, float displayLength) {
  if (IsRelativeLength(v)) {
    const float share = (v - kGeoRelativeZero) * 0.0001f;
    return reference > 0 ? reference * share : share;
  }
  if (frame_scalars::IsUnitCount(v)) return (v - kGeoPixelZero) * Unit();
  if (v == kGeoScreenWidth || v == kGeoScreenHeight) return displayLength;
  return v;
}

// A computed length as a share of the encloser's length (step 4 of the
// default size settings).
float AsShare(float length, float encloserLength, bool computed, float stored) {
  if (encloserLength > 0) return computed ? length / encloserLength * 10000.0f + kGeoRelativeZero : stored;
  return length > 0 ? kGeoRelativeFull : kGeoRelativeZero;
}

}  // namespace

// ---- Margins ---------------------------------------------------------------------------------

float Frame::FrameWidth() {
  const float w = UnitDecoded(border_width);
  switch (border_style) {
    case kBorderNone:
      return 0;
    case kBorderSimple:
      return 2 * Unit();
    case kBorderThick:
    case kBorderSizeSash:
    case kBorderCustomSash:
      return std::max(w, 4 * Unit());
    case kBorderPlain:
      return Unit();
    default:
      return std::max(w, 2 * Unit());
  }
}

namespace {

// The border part of one side: the line width of the border style, for the
// sash styles only on sides that carry a sash.
float BorderPart(Frame* frame, unsigned long sashBits) {
  const unsigned short style = MarginBorderStyle(frame->border_style);
  if (style == kBorderNone) return 0;
  if ((style == kBorderSizeSash || style == kBorderCustomSash) && !(frame->sash_pos & sashBits)) return 0;
  return frame->FrameWidth();
}

// The border part of the top or bottom side with the room of a title drawn
// on that side, so that the children stand below (above) the title.
float TitledBorderPart(Frame* frame, float border, bool titleHere) {
  const unsigned short style = MarginBorderStyle(frame->border_style);
  if (style == kBorderNone || !titleHere) return border;
  const float title = frame->TitleHeight();
  return style == kBorderThick ? std::max(border, title + 9 * Unit()) : border + title;
}

// The room a frame of a dialogue's content leaves at its top for the
// dialogue's title bar, which stands over the frame's top border; 0 for
// other frames and for the bar itself.
float DialogueTitleRoom(Frame* frame) {
  if (frame->draw_style & kDrawStyleNonClient) return 0;
  auto* dialogue = dynamic_cast<AppDialogue*>(NamedObjectOf(frame->parent));
  return dialogue ? dialogue->TitleMargin() : 0;
}

}  // namespace

float Frame::LeftFrameMargin() {
  return BorderPart(this, kLeftSashes) + ModifiedGeoScalar(left_margin, SizeBeforeTransform().w);
}

float Frame::RightFrameMargin() {
  return BorderPart(this, kRightSashes) + ModifiedGeoScalar(right_margin, SizeBeforeTransform().w);
}

float Frame::TopFrameMargin() {
  const float titleRoom = DialogueTitleRoom(this);
  const float border = titleRoom > 0 ? titleRoom : BorderPart(this, kTopSashes);
  return TitledBorderPart(this, border, TitleAtTop()) + ModifiedGeoScalar(top_margin, SizeBeforeTransform().h);
}

float Frame::BottomFrameMargin() {
  return TitledBorderPart(this, BorderPart(this, kBottomSashes), TitleAtBottom()) +
         ModifiedGeoScalar(bottom_margin, SizeBeforeTransform().h);
}

bool Frame::HScrollShown() {
  NamedDrawingObject* bar = DrawableOf(hscroll);
  return (show_style & kShowHScroll) && bar && !(bar->draw_style & kDrawStyleHidden);
}

bool Frame::VScrollShown() {
  NamedDrawingObject* bar = DrawableOf(vscroll);
  return (show_style & kShowVScroll) && bar && !(bar->draw_style & kDrawStyleHidden);
}

namespace {

// The width (height) of an attached scroll bar on the side asked: shown,
// non-client, a child of the frame and on that side.
float AttachedBar(Frame* frame, NamedObject* bar, bool shown, bool onThisSide, bool width) {
  NamedDrawingObject* d = DrawableOf(bar);
  if (!shown || !d || !(d->draw_style & kDrawStyleNonClient) || d->parent != frame || !onThisSide) return 0;
  const WH s = d->SizeBeforeTransform();
  return width ? s.w : s.h;
}

}  // namespace

float Frame::LeftMargin() {
  return ModifiedGeoScalar(hmargin, SizeBeforeTransform().w) + LeftFrameMargin() +
         AttachedBar(this, vscroll, VScrollShown(), show_style & kShowVScrollLeft, true);
}

float Frame::RightMargin() {
  return ModifiedGeoScalar(hmargin, SizeBeforeTransform().w) + RightFrameMargin() +
         AttachedBar(this, vscroll, VScrollShown(), !(show_style & kShowVScrollLeft), true);
}

float Frame::TopMargin() {
  return ModifiedGeoScalar(vmargin, SizeBeforeTransform().h) + TopFrameMargin() +
         AttachedBar(this, hscroll, HScrollShown(), show_style & kShowHScrollTop, false);
}

float Frame::BottomMargin() {
  return ModifiedGeoScalar(vmargin, SizeBeforeTransform().h) + BottomFrameMargin() +
         AttachedBar(this, hscroll, HScrollShown(), !(show_style & kShowHScrollTop), false);
}

// ---- Client area -------------------------------------------------------------------------------

WH Frame::ClientSize() {
  const WH s = SizeBeforeTransform();
  return WH{std::max(0.0f, s.w - LeftMargin() - RightMargin()), std::max(0.0f, s.h - TopMargin() - BottomMargin())};
}

WH Frame::ScrolllessClientSize() {
  NamedObject* h = hscroll;
  NamedObject* v = vscroll;
  hscroll = nullptr;
  vscroll = nullptr;
  const WH c = ClientSize();
  hscroll = h;
  vscroll = v;
  return c;
}

XY Frame::ChildStartXY() {
  const XY start = ClientStartXY();
  return XY{start.x - start_xy.x, start.y - start_xy.y};
}

void Frame::MinimumXYWH(XYWH& rect) {
  rect = XYWH{kGeoUnset, kGeoUnset, LeftMargin() + RightMargin(), TopMargin() + BottomMargin()};
}

float Frame::GlideLength() {
  const WH c = ClientSize();
  return (layout & kLayVertical) ? c.h : c.w;
}

float Frame::ContentLength() { return (layout & kLayVertical) ? content_size.h : content_size.w; }

float Frame::GetHSpacing() { return UnitDecoded(hspacing); }

float Frame::GetVSpacing() { return UnitDecoded(vspacing); }

// ---- Sizes ----------------------------------------------------------------------------------------

WH Frame::MySize() {
  if (stored_size.w < 0) stored_size.w = width;
  if (stored_size.h < 0) stored_size.h = height;
  return stored_size;
}

void Frame::SetSize(float w, float h) {
  stored_size = WH{w, h};
  width = w;
  height = h;
}

WH Frame::ChildrenSize(bool recompute) {
  if (!recompute && content_size.w > 0 && content_size.h > 0) return content_size;
  return NamedDrawingObject::ChildrenSize(recompute);
}

WH Frame::RawSize() {
  if (IsExplicitSize(width) && IsExplicitSize(height)) {
    WH reference{0, 0};
    if (NamedDrawingObject* encloser = DrawableOf(GetGraphicEncloser()))
      reference = (draw_style & kDrawStyleNonClient) ? encloser->SizeBeforeTransform() : encloser->ClientSize();
    return WH{DecodedSize(width, reference.w, DisplayWidth()), DecodedSize(height, reference.h, DisplayHeight())};
  }
  WH s = DefaChildrenSize();
  if (NamedDrawingObject* shown = DrawableOf(background); shown && (s.w <= 0 || s.h <= 0)) {
    const WH b = shown->SizeBeforeTransform();
    if (s.w <= 0) s.w = b.w;
    if (s.h <= 0) s.h = b.h;
  }
  const WH result{LeftMargin() + RightMargin() + s.w, TopMargin() + BottomMargin() + s.h};
  if (width < 0 && result.w > 0) width = result.w;
  if (height < 0 && result.h > 0) height = result.h;
  return result;
}

void Frame::DefaSizeSettings() {
  content_size = DefaChildrenSize();
  bool widthComputed = false;
  bool heightComputed = false;
  if (show_style & kShowElastic) {
    stored_size = WH{LeftMargin() + RightMargin() + content_size.w, TopMargin() + BottomMargin() + content_size.h};
  } else {
    if (IsMissingSize(stored_size.w)) {
      stored_size.w = LeftMargin() + RightMargin() + content_size.w;
      widthComputed = true;
    }
    if (IsMissingSize(stored_size.h)) {
      stored_size.h = TopMargin() + BottomMargin() + content_size.h;
      heightComputed = true;
    }
    if (show_style & kShowFitIn) {
      const WH c = ClientSize();
      const float sx = c.w > 0 && content_size.w > 0 && c.w != content_size.w ? c.w / content_size.w : 1.0f;
      const float sy = c.h > 0 && content_size.h > 0 && c.h != content_size.h ? c.h / content_size.h : 1.0f;
      if (sx != 1.0f || sy != 1.0f) {
        StrechChildren(sx, sy);
        content_size = c;
        stored_size = WH{LeftMargin() + RightMargin() + c.w, TopMargin() + BottomMargin() + c.h};
        widthComputed = heightComputed = true;
      }
    }
  }
  NamedDrawingObject* encloser = DrawableOf(GetGraphicEncloser());
  if (encloser && (IsRelativeLength(stored_size.w) || IsRelativeLength(stored_size.h))) {
    const WH p = encloser->SizeBeforeTransform();
    if (IsRelativeLength(stored_size.w)) stored_size.w = AsShare(stored_size.w, p.w, widthComputed, stored_size.w);
    if (IsRelativeLength(stored_size.h)) stored_size.h = AsShare(stored_size.h, p.h, heightComputed, stored_size.h);
  }
  if (IsMissingSize(width) && IsExplicitSize(stored_size.w)) width = stored_size.w;
  if (IsMissingSize(height) && IsExplicitSize(stored_size.h)) height = stored_size.h;
}

unsigned long Frame::SizeHint() {
  unsigned long hint = 0;
  if ((layout & (kLayWidthAsNeeded | kLayHeightAsNeeded)) ||
      ((layout & kLayWrap) && (layout & (kLayHorizontal | kLayVertical))))
    hint = 0x93;
  const bool spansW = (layout & kLayAttachLeft) && (layout & kLayAttachRight);
  const bool spansH = (layout & kLayAttachTop) && (layout & kLayAttachBottom);
  if ((layout & (kLayFloatingW | kLayUseMaxW)) || spansW) hint += 0x5;
  if ((layout & (kLayFloatingH | kLayUseMaxH)) || spansH) hint += 0xA;
  const WH s = GetSize();
  if (IsRelativeLength(s.w)) hint += s.w == kGeoRelativeFull ? 0x5 : 0x1;
  if (IsRelativeLength(s.h)) hint += s.h == kGeoRelativeFull ? 0xA : 0x2;
  return hint;
}

// ---- Rotation ---------------------------------------------------------------------------------------

void Frame::SetAngle(double a) {
  if (a >= kFrameFullTurn)
    a -= kFrameFullTurn;
  else if (a < 0)
    a += kFrameFullTurn;
  angle = a;
  ClearTransformMatrix();
  for (TreeNode* n = firstChild; n;) {
    NamedDrawingObject* d = DrawableOf(n);
    if (d && d->ObjTag2() == kKindHyperText) d->SetAngle(angle);
    n = n->Next();
    if (n == firstChild) break;
  }
}

void Frame::GetCenterPosition(XYZ& centre) { centre = XYZ{center.x, center.y, 0}; }

void Frame::SetCenterPosition(const XYZ& centre) { center = XY{centre.x, centre.y}; }

void Frame::ClearTransformMatrix() {
  transform_matrix.reset();
  NamedDrawingObject::ClearTransformMatrix();
}

Matrix3* Frame::GetSelfTransformMatrix() {
  if (!transform_matrix) {
    if (std::fabs(angle) < kFrameNoTurn) return nullptr;
    const bool own = (state & kDrawStateCapturing) || !DrawableOf(parent);
    SetTransformMatrix(own ? PositionBeforeTransform() : DrawPositionBeforeTransform(nullptr));
  }
  return transform_matrix ? &transform_matrix->m : nullptr;
}

void Frame::SetTransformMatrix(const XY& position) {
  if (transform_matrix || position.x == kGeoUnset || position.y == kGeoUnset) return;
  if (std::fabs(angle) < kFrameNoTurn) {
    turned_offset = XY{0, 0};
    return;
  }
  WH size = SizeBeforeTransform();
  const XY c{center.x == kGeoUnset ? 0 : size.w * center.x, center.y == kGeoUnset ? 0 : size.h * center.y};
  transform_matrix = std::make_unique<OwnMatrix>();
  transform_2d(position, c, static_cast<float>(angle), XY{1, 1}, XY{0, 0}, transform_matrix->m);
  Matrix3 turn;
  rotation_2d(static_cast<float>(angle), c, turn);
  XY corner{0, 0};
  XY at{0, 0};
  TransformBox(turn, at, corner, size);
  turned_offset = at;
}
