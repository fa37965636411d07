/*
 * Paints a field of hues along the longer side of a box and turns pointer positions on it into
 * change reports. Painting and picking share no state: a pointer event stores a spot in pick_point
 * and announces it, but works out no colour and redraws nothing. WhenEvent sends left presses,
 * drags and releases through TakePoint, which drops repeats, then tells connected objects or the
 * parent, and last the script.
 */
#include "engine/ui/controls/colour/color_pick_box.h"

#include "engine/geometry/geo_scalar.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/types/value.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/paint/colour_boxes.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/stock_cursor.h"

namespace {

constexpr RGBA kPickWhite{255, 255, 255, 255};
constexpr RGBA kPickBlack{0, 0, 0, 255};
// The hues at the borders of the six segments.
constexpr RGBA kHueBorders[7] = {{255, 0, 0, 255}, {255, 255, 0, 255}, {0, 255, 0, 255}, {0, 255, 255, 255},
                                 {0, 0, 255, 255}, {255, 0, 255, 255}, {255, 0, 0, 255}};
// Where the full hue sits between the white edge (0) and the black edge
// (1): at -0.1 of the -1..1 span from the white side.
constexpr float kHueLine = 0.55f;

// Six hue segments left to right, white at the top and black at the bottom.
void DrawHuesAcross(const XY& at, const WH& size) {
  const float segment = size.w / 6;
  const float upper = size.h * kHueLine;
  for (int k = 0; k < 6; ++k) {
    const RGBA a = kHueBorders[k];
    const RGBA b = kHueBorders[k + 1];
    const float x = at.x + segment * float(k);
    // The corner colours go top left, top right, bottom left, bottom right. Both rectangles have a
    // and b along the line where they meet, so the full hue passes over it without a seam. A
    // height of 100 splits into 55 above and 45 below.
    DrawShadedRect(XY{x, at.y}, WH{segment, upper}, kPickWhite, kPickWhite, a, b);
    DrawShadedRect(XY{x, at.y + upper}, WH{segment, size.h - upper}, a, b, kPickBlack, kPickBlack);
  }
}

// Six hue segments top to bottom, white at the left and black at the right.
void DrawHuesDown(const XY& at, const WH& size) {
  const float segment = size.h / 6;
  const float left = size.w * kHueLine;
  for (int k = 0; k < 6; ++k) {
    const RGBA a = kHueBorders[k];
    const RGBA b = kHueBorders[k + 1];
    const float y = at.y + segment * float(k);
    DrawShadedRect(XY{at.x, y}, WH{left, segment}, kPickWhite, a, kPickWhite, b);
    DrawShadedRect(XY{at.x + left, y}, WH{size.w - left, segment}, a, kPickBlack, b, kPickBlack);
  }
}

}  // namespace

ColorPickBox::ColorPickBox(unsigned long classId, const char* name, NamedObject* parent)
    : Sizable(classId, name, parent) {}

void ColorPickBox::Initialize() {
  // Sizes set explicitly are kept; the others get their default before the base initialises.
  if (!frame_scalars::IsExplicitSize(width)) width = kGeoPixelZero + 256;
  if (!frame_scalars::IsExplicitSize(height)) height = kGeoPixelZero + 25;
  Sizable::Initialize();
}

void ColorPickBox::DrawSelf(XY& position, WH& size) {
  const XY inner{position.x + Pixels(2), position.y + Pixels(2)};
  const WH innerSize{size.w - Pixels(2), size.h - Pixels(2)};
  // A square box counts as high, so its hues run downwards.
  if (size.w > size.h)
    DrawHuesAcross(inner, innerSize);
  else
    DrawHuesDown(inner, innerSize);
  // The frames come after the hues so that they lie on top, and the white one covers the grey one
  // where they cross.
  const float w = size.w - Pixels(1);
  const float h = size.h - Pixels(1);
  DrawDeviceRectFrame(position.x, position.y, w, h, PaintDimGrey());
  DrawDeviceRectFrame(position.x + Pixels(1), position.y + Pixels(1), w, h, PaintWhite());
}

// The spot is not clamped: on the top or left border, or outside the box, a coordinate can be
// negative or beyond the size, and readers of pick_point must allow for that. A release at the
// spot of the last press or drag reports nothing more.
void ColorPickBox::TakePoint(WinEventStruct* event) {
  const XY at = event->Position();
  const XY origin = ActualDrawPosition();
  const XY spot{at.x - origin.x - Pixels(2), at.y - origin.y - Pixels(2)};
  if (spot.x == pick_point.x && spot.y == pick_point.y) return;
  // Stored before the reports, which carry no data: listeners read the spot from here.
  pick_point = spot;
  // The parent hears of it only when no connected object took the report; the script handler runs
  // either way.
  if (!NotifyConnection(this, kColorPicked, nullptr))
    if (NamedObject* up = ParentObject()) up->ActionNotify(this, kColorPicked, nullptr);
  TaggedValue result;
  CallScriptHandler("OnColorChanged", nullptr, result);
}

int ColorPickBox::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  // A null event counts as no left button, so TakePoint can use its event unchecked.
  const bool left = event && event->Button() == 1;
  NamedDrawingObject* holder = GetViewHolder();
  if (left && code == kEventButtonPress) {
    if (holder) holder->ChildRequestFocus(this, 0, 1);
    TakePoint(event);
  } else if (left && code == kEventButtonRelease) {
    if (holder) holder->ChildReleaseFocus();
    TakePoint(event);
  } else if (left && code == kEventDrag) {
    TakePoint(event);
  }
  return Sizable::WhenEvent(window, code, event);
}

NamedObject* ColorPickBox::GetCursor() {
  return (state & kDrawStateDisabled) ? Sizable::GetCursor() : StockCursorByName("ColorPick");
}
