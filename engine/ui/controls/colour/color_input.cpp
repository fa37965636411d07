// The colour field's model: its children per mode, the colour it holds and
// shows on its bars, the notifications of its bars and vertical scale, the
// pointer events and the picks in the wheel, the square and the grids.
#include "engine/ui/controls/colour/color_input.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/distribution.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/pixels/color_hsv.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/script_context.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/border_style.h"
#include "engine/ui/controls/colour/color_drop_list.h"
#include "engine/ui/controls/colour/color_scale.h"
#include "engine/ui/controls/colour/colour_models.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

constexpr RGBA kOpaqueWhite{255, 255, 255, 255};
constexpr RGBA kOpaqueBlack{0, 0, 0, 255};
// The bar and scale style: ticking; their background: solid.
constexpr unsigned long kFieldScaleStyle = 0x2000;
constexpr unsigned long kFieldScaleBackground = 0x10000;
constexpr float kBarTops[4] = {0.1f, 0.35f, 0.6f, 0.85f};
// The corner lists' places: top left, top right, bottom left, bottom right.
constexpr XY kCornerPlaces[4] = {{0.05f, 0.05f}, {0.8f, 0.05f}, {0.05f, 0.85f}, {0.8f, 0.85f}};
constexpr unsigned short kCornerChosen = 11;
constexpr unsigned short kCornerChanged = 3;

// A share of the encloser as a stored length.
float Share(float part) { return kGeoRelativeZero + part * 10000; }

// True for the modes where the pointer picks on the field itself; in the bar modes the child
// scales take the input.
bool PicksInField(unsigned short mode) {
  return mode == kInputHLV || mode == kInputHSV || mode == kInputUniform || mode == kInputUniform2 ||
         mode == kInputBlend;
}

// Zero means the mode has no bars. MakeChildren and ColourBars both loop on this count, so a new
// bar mode needs its case here.
int BarCount(unsigned short mode) {
  switch (mode) {
    case kInputRGB:
    case kInputCMY:
      return 3;
    case kInputCMYK:
      return 4;
    case kInputGray:
      return 1;
    default:
      return 0;
  }
}

// Gives null when there is no script context, the class is unknown or the object is not a T, so
// callers must test the result.
template <class T>
T* MakeChild(const char* cls, NamedObject* parent) {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass(cls) : nullptr;
  return type ? dynamic_cast<T*>(type->NewObject(nullptr, parent)) : nullptr;
}

// Moves the bar and hands back its present cover unchanged. A null bar is skipped, which lets
// SetColor run before the children exist.
void SetBar(::Scale* bar, float value) {
  if (bar) bar->SetValueAndCover(value, bar->cover);
}

}  // namespace

ColorInput::ColorInput(unsigned long classId, const char* name, NamedObject* parent) : Sizable(classId, name, parent) {
  width = 3;
  height = 3;
}

void ColorInput::Initialize() {
  Sizable::Initialize();
  // SetMode ignores a mode equal to the current one, so the wanted mode is set aside and the
  // member zeroed to force the children to be made. The colour follows last, once there are bars
  // to show it.
  const unsigned short wanted = mode ? mode : static_cast<unsigned short>(kInputHSV);
  mode = 0;
  SetMode(wanted);
  SetColor(color);
}

void ColorInput::Clearance() {
  picture.reset();
  Sizable::Clearance();
}

// Clears the member that pointed at the deleted object and returns that member's address; an
// object not held here is left to the base. MakeChildren and MakeCornerLists skip filled slots, so
// a cleared one can be filled again.
void* ColorInput::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == vertical_scale) {
    vertical_scale = nullptr;
    return &vertical_scale;
  }
  for (ColorScale*& bar : bars)
    if (gone && gone == bar) {
      bar = nullptr;
      return &bar;
    }
  for (ColorDropList*& corner : corner_lists)
    if (gone && gone == corner) {
      corner = nullptr;
      return &corner;
    }
  return Sizable::RefObjectDeleted(gone);
}

// ---- Mode and children ------------------------------------------------------------------------

bool ColorInput::AllowAttrChange(void* member, TaggedValue& newValue) {
  // The children are rebuilt while the member still holds the old mode, because SetMode compares
  // the two. SetColor then moves the new bars to the colour already held.
  if (member == &mode && (flags & kObjInitialized) && newValue.value.w != mode) {
    SetMode(newValue.value.w);
    SetColor(color);
    UpdateSelf(0);
  }
  return Sizable::AllowAttrChange(member, newValue);
}

// Children of the old mode go before the new mode is stored, and MakeChildren reads the stored
// mode. The picture, the selected cell and the marker belong to the old mode, so they are reset
// too.
void ColorInput::SetMode(unsigned short newMode) {
  if (newMode == mode || newMode == 0) return;
  RemoveUnneededChildren(newMode);
  mode = newMode;
  picture.reset();
  selected_row = selected_column = -1;
  marker = XY{kMarkerUnset, kMarkerUnset};
  MakeChildren();
  ColourBars();
}

void ColorInput::RemoveUnneededChildren(unsigned short newMode) {
  // Bars shared by the two modes survive: from CMYK to RGB only the fourth is dropped, and from
  // RGB to CMYK one is added. For gray the count is 0, so its single bar is made anew.
  const int keep = newMode == kInputCMYK ? 4 : (newMode == kInputRGB || newMode == kInputCMY) ? 3 : 0;
  auto drop = [this](NamedObject* child) {
    // Undoes the AddRefObject made at creation. The callers have already nulled the member with
    // std::exchange, so no slot still points at the child while it is deleted.
    child->SubRefObject(this);
    DeleteChild(child, 0, 0);
  };
  for (int k = keep; k < 4; ++k)
    if (ColorScale* bar = std::exchange(bars[k], nullptr)) drop(bar);
  if (newMode != kInputHLV && newMode != kInputHSV)
    if (::Scale* scale = std::exchange(vertical_scale, nullptr)) drop(scale);
  // The corners stay for the next "Blend".
  if (newMode != kInputBlend)
    for (int k = 0; k < 4; ++k)
      if (ColorDropList* corner = std::exchange(corner_lists[k], nullptr)) {
        // The colour is saved before the list is deleted, and MakeCornerLists gives it to the new
        // list when the blend mode returns.
        corner->GetSwatchColor(corners[k]);
        corner->Disconnect(this);
        drop(corner);
      }
}

void ColorInput::MakeCornerLists() {
  for (int k = 0; k < 4; ++k) {
    // Lists that already exist are kept, so the call can be repeated. When one cannot be made the
    // rest stay null, and the other methods test for that.
    if (corner_lists[k]) continue;
    auto* corner = MakeChild<ColorDropList>("ColorDropList", this);
    if (!corner) return;
    corner->x = Share(kCornerPlaces[k].x);
    corner->y = Share(kCornerPlaces[k].y);
    corner->width = Share(0.15f);
    corner->height = Share(0.1f);
    // The colour is set before Initialize so that the list starts with the remembered corner.
    corner->color = corners[k];
    corner->style |= kDropHideText;
    corner->AddRefObject(this);
    corner->AddConnect(this, 1);
    corner->Initialize();
    corner->ConfigureChildren(nullptr);
    corner_lists[k] = corner;
  }
}

bool ColorInput::TakeCornerChoice(NamedObject* sender, unsigned short code) {
  const auto* corner = std::find(std::begin(corner_lists), std::end(corner_lists), sender);
  // The sender test matters because a null sender would match an empty slot. True tells
  // ActionNotify that the message came from a corner, even when its code is not one that counts.
  if (!sender || corner == std::end(corner_lists)) return false;
  if (mode == kInputBlend && (code == kCornerChosen || code == kCornerChanged)) {
    UpdateSelf(0);
    corners[corner - std::begin(corner_lists)] = (*corner)->color;
    Report(kColorInputDone, sender);
  }
  return true;
}

void ColorInput::MakeChildren() {
  for (int k = 0; k < BarCount(mode); ++k) {
    // A bar kept from the previous mode is not made again; ColourBars gives it the new mode's
    // colours afterwards.
    if (bars[k]) continue;
    auto* bar = MakeChild<ColorScale>("ColorScale", this);
    if (!bar) return;
    bar->x = Share(0.05f);
    bar->y = Share(kBarTops[k]);
    bar->width = Share(0.9f);
    bar->height = Share(0.1f);
    bar->layout = kLayHorizontal;
    bar->scale_value = 0.5f;
    bar->border_style = kBorderEmboss;
    bar->bkg_style = kFieldScaleBackground;
    bar->style = kFieldScaleStyle;
    // The reference makes the bar's deletion reach RefObjectDeleted, which clears the slot.
    bar->AddRefObject(this);
    bar->Initialize();
    bars[k] = bar;
  }
  if ((mode == kInputHLV || mode == kInputHSV) && !vertical_scale) {
    auto* scale = MakeChild<::Scale>("Scale", this);
    if (!scale) return;
    scale->x = Share(0.9f);
    scale->y = Share(0.025f);
    scale->width = Share(0.1f);
    scale->height = Share(0.95f);
    scale->layout = kLayVertical;
    scale->scale_value = 0.5f;
    scale->bkg_style = kFieldScaleBackground;
    scale->style = kFieldScaleStyle;
    scale->thumb_shape = 1;  // "Rect"
    scale->AddRefObject(this);
    scale->Initialize();
    vertical_scale = scale;
  }
  if (mode == kInputBlend) MakeCornerLists();
}

void ColorInput::ColourBars() {
  struct Run {
    RGBA from, to;
  };
  static constexpr Run kRGB[3] = {
      {kOpaqueBlack, {255, 0, 0, 255}}, {kOpaqueBlack, {0, 255, 0, 255}}, {kOpaqueBlack, {0, 0, 255, 255}}};
  static constexpr Run kCMY[3] = {
      {kOpaqueWhite, {0, 255, 255, 255}}, {kOpaqueWhite, {255, 0, 255, 255}}, {kOpaqueWhite, {255, 255, 0, 255}}};
  // The first three runs have equal ends, so those bars show one flat colour; only the black bar
  // runs from white to black.
  static constexpr Run kCMYK[4] = {{{0, 255, 255, 255}, {0, 255, 255, 255}},
                                   {{255, 0, 255, 255}, {255, 0, 255, 255}},
                                   {{255, 255, 0, 255}, {255, 255, 0, 255}},
                                   {kOpaqueWhite, kOpaqueBlack}};
  const Run* runs = mode == kInputRGB ? kRGB : mode == kInputCMY ? kCMY : mode == kInputCMYK ? kCMYK : nullptr;
  // Gray has a bar but no run here, so its colours are left as they are.
  if (!runs) return;
  for (int k = 0; k < BarCount(mode); ++k)
    if (bars[k]) {
      bars[k]->color1 = runs[k].from;
      bars[k]->color2 = runs[k].to;
    }
}

// The middle value stands in when there is no vertical scale, so the picking methods need no test
// of their own.
float ColorInput::ScaleValue() const { return vertical_scale ? vertical_scale->scale_value : 0.5f; }

// ---- Colour ------------------------------------------------------------------------------------

void ColorInput::SetColor(RGBA colour) {
  switch (mode) {
    case kInputRGB:
      color = colour;
      SetBar(bars[0], colour.red / 255.0f);
      SetBar(bars[1], colour.green / 255.0f);
      SetBar(bars[2], colour.blue / 255.0f);
      break;
    case kInputHLV:
      color = colour;
      // The scale runs against lightness: a lightness of 25 percent puts it at 0.75. PickWheel
      // turns it round again with 1 - ScaleValue().
      SetBar(vertical_scale, 1 - RGBToHLS(colour)[1] / 100.0f);
      // The old spot no longer matches the colour; Rebuild calls EnsureMarker before it picks from
      // the marker.
      marker = XY{kMarkerUnset, kMarkerUnset};
      break;
    case kInputHSV: {
      color = colour;
      int hsv[3];
      ConvertRGBToHSV(hsv, colour);
      // A grey has no hue, so the scale keeps its place instead of jumping. Otherwise a hue of 90
      // degrees gives 1 - 90 / 360 = 0.75.
      if (hsv[1] > 0) SetBar(vertical_scale, 1 - hsv[0] / 360.0f);
      marker = XY{kMarkerUnset, kMarkerUnset};
      break;
    }
    case kInputCMYK: {
      color = colour;
      const auto cmyk = RGBToCMYKPercent(colour);
      for (int k = 0; k < 4; ++k) SetBar(bars[k], cmyk[size_t(k)] / 100.0f);
      break;
    }
    case kInputCMY: {
      color = colour;
      const auto cmy = RGBToCMY(colour);
      for (int k = 0; k < 3; ++k) SetBar(bars[k], cmy[size_t(k)] / 100.0f);
      break;
    }
    case kInputGray:
      color = colour;
      SetBar(bars[0], (0.4f * colour.red + 0.4f * colour.green + 0.2f * colour.blue) / 255.0f);
      break;
    default:
      break;  // the grids and the pen test do not hold a colour
  }
}

// Builds a colour from the bar values, a missing bar counting as 0, and tells whether red, green
// or blue changed. Alpha is left alone. Values are cut, not rounded: 0.5 * 255 = 127.5 becomes
// 127.
bool ColorInput::ColorFromBars() {
  auto value = [this](int k) { return bars[k] ? bars[k]->scale_value : 0.0f; };
  auto percent = [&](int k) { return int(value(k) * 100); };
  RGBA made = color;
  switch (mode) {
    case kInputRGB:
      made.red = uint8_t(value(0) * 255);
      made.green = uint8_t(value(1) * 255);
      made.blue = uint8_t(value(2) * 255);
      break;
    case kInputCMYK:
      CMYKPercentToRGB(percent(0), percent(1), percent(2), percent(3), made);
      break;
    case kInputCMY:
      CMYToRGB(percent(0), percent(1), percent(2), made);
      break;
    case kInputGray:
      made.red = made.green = made.blue = uint8_t(value(0) * 255);
      break;
    default:
      return false;
  }
  if (made.red == color.red && made.green == color.green && made.blue == color.blue) return false;
  color.red = made.red;
  color.green = made.green;
  color.blue = made.blue;
  return true;
}

// A connection that takes the message ends it; otherwise the parent is told.
void ColorInput::Report(unsigned short code, void* data) {
  if (NotifyConnection(this, code, data)) return;
  if (NamedObject* up = ParentObject()) up->ActionNotify(this, code, data);
}

int ColorInput::ActionNotify(NamedObject* sender, unsigned short code, void*) {
  if (TakeCornerChoice(sender, code)) return 0;
  const bool moving = code == kScaleDragged;
  // Only a drag or the end of a press counts. The first is reported as moving, the second as done.
  if (!sender || (!moving && code != kScalePressEnded)) return 0;
  if (sender == vertical_scale) {
    if (mode == kInputHLV || mode == kInputHSV) {
      // The vertical scale changes the whole picture, so it is rebuilt and the colour picked again
      // at the marker before the report goes out.
      Rebuild();
      Report(moving ? kColorInputMoving : kColorInputDone, nullptr);
    }
    return 0;
  }
  const auto* bar = std::find(std::begin(bars), std::end(bars), sender);
  if (bar == std::end(bars)) return 0;
  const bool changed = ColorFromBars();
  if (mode == kInputCMYK && bar != &bars[3] && bars[3] && bars[0] && bars[1] && bars[2]) {
    SetBar(bars[3], std::min({bars[0]->scale_value, bars[1]->scale_value, bars[2]->scale_value}));
    bars[3]->UpdateSelf(0);
  }
  // The end of a press is reported even if the last step changed nothing, because the drag before
  // it may have done so. Drag steps that leave the colour alone stay silent.
  if (!moving)
    Report(kColorInputDone, nullptr);
  else if (changed)
    Report(kColorInputMoving, nullptr);
  return 0;
}

// ---- Areas -------------------------------------------------------------------------------------

void ColorInput::MainArea(const XY& at, const WH& size, XY& origin, WH& area) {
  origin = XY{at.x + 0.025f * size.w, at.y + 0.05f * size.h};
  area = WH{0.875f * size.w, 0.9f * size.h};
}

void ColorInput::BarArea(const XY& at, const WH& size, XY& origin, WH& area) {
  origin = XY{at.x + 0.925f * size.w, at.y + 0.05f * size.h};
  area = WH{0.05f * size.w, 0.9f * size.h};
}

void ColorInput::GridArea(const XY& at, const WH& size, XY& origin, WH& area) const {
  // The blend grid keeps clear of the corner lists: the upper ones end at 0.05 + 0.1 = 0.15 of the
  // height, where it starts, and the lower ones start at 0.85, where it ends.
  const float inset = mode == kInputBlend ? 0.15f : 0.05f;
  origin = XY{at.x + inset * size.w, at.y + inset * size.h};
  area = WH{(1 - 2 * inset) * size.w, (1 - 2 * inset) * size.h};
}

bool ColorInput::IsSmall() {
  const WH size = SizeBeforeTransform();
  return size.w < Pixels(160) || size.h < Pixels(160);
}

// ---- Pointer -----------------------------------------------------------------------------------

int ColorInput::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  if (!event) return Sizable::WhenEvent(window, code, event);
  switch (code) {
    case kEventButtonPress:
      PressAt(event->Position());
      break;
    case kEventButtonRelease:
      ReleaseAt(event);
      break;
    case kEventDrag: {
      const XY at = event->Position();
      // Subtracting the drawing position turns the event's point into one relative to the field,
      // as PickAt expects.
      const XY origin = ActualDrawPositionBeforeTransform();
      DragTo(event, XY{at.x - origin.x, at.y - origin.y});
      return 0;
    }
    case kEventPointerMove:
      Hover(event);
      // Drags and moves end here, while presses and releases also go on to the base.
      if (g_platformContext) g_platformContext->ChangeCursor(this, GetCursor());
      return 0;
    default:
      break;
  }
  return Sizable::WhenEvent(window, code, event);
}

// Asks the view holder for the focus that ReleaseAt gives back; the colour is not picked until a
// drag or the release.
void ColorInput::PressAt(XY) {
  if (!PicksInField(mode)) return;
  if (NamedDrawingObject* holder = GetViewHolder(); holder && holder != this) holder->ChildRequestFocus(this, 0, 1);
}

void ColorInput::ReleaseAt(WinEventStruct* event) {
  if (!PicksInField(mode)) return;
  const XY at = event->Position();
  const XY origin = ActualDrawPositionBeforeTransform();
  const bool changed = PickAt(XY{at.x - origin.x, at.y - origin.y}, true);
  // PickCell returns false for the cell already selected, which is usual after a drag, so the
  // grids report the release regardless.
  const bool grid = mode == kInputUniform || mode == kInputUniform2 || mode == kInputBlend;
  if (changed || grid)
    if (NamedObject* up = ParentObject()) up->ActionNotify(this, kColorInputDone, nullptr);
  if (NamedDrawingObject* holder = GetViewHolder(); holder && holder != this) holder->ChildReleaseFocus();
}

void ColorInput::DragTo(WinEventStruct*, XY point) {
  // Within one grid cell the pick returns false, so dragging reports once per cell entered. The
  // wheel and the square report each step.
  if (!PicksInField(mode) || !PickAt(point, true)) return;
  if (NamedObject* up = ParentObject()) up->ActionNotify(this, kColorInputMoving, nullptr);
}

// A point of the field (from its drawing position) picks by mode.
bool ColorInput::PickAt(XY point, bool drawMarker) {
  const WH size = SizeBeforeTransform();
  XY origin;
  WH area;
  MainArea(XY{0, 0}, size, origin, area);
  const XY inMain{point.x - origin.x, point.y - origin.y};
  switch (mode) {
    case kInputHLV:
      return PickWheel(inMain, drawMarker, area);
    case kInputHSV:
      return PickSquare(inMain, drawMarker, area);
    case kInputUniform:
    case kInputUniform2:
    case kInputBlend:
      // The grid gets the point unshifted because PickCell subtracts its own GridArea origin.
      return PickCell(point);
    default:
      return false;
  }
}

bool ColorInput::PickWheel(XY point, bool drawMarker, WH area) {
  if (area.w <= 0 || area.h <= 0) return false;
  const bool unset = point.x == kMarkerUnset || point.y == kMarkerUnset;
  const XY v = unset ? XY{0.7f, 0.7f} : XY{point.x / area.w, point.y / area.h};
  // Screen y grows downwards, so it is flipped here and flipped back when the spot is worked out.
  const float angle = AngleWithX(XY{v.x - 0.5f, 0.5f - v.y});
  // A point outside the wheel is pulled to the rim at the same angle, so a drag may leave the
  // wheel.
  const float d = std::min(std::hypot(v.x - 0.5f, v.y - 0.5f), 0.5f);
  const float saturation = std::min(2 * d, 1.0f);
  HLSToRGB(angle * 57.295780490442965f, saturation, 1 - ScaleValue(), color);
  const XY spot{(std::cos(angle) * d + 0.5f) * area.w, (0.5f - d * std::sin(angle)) * area.h};
  if (drawMarker)
    MoveMarker(spot);
  else
    marker = spot;
  return true;
}

bool ColorInput::PickSquare(XY point, bool drawMarker, WH area) {
  if (area.w <= 0 || area.h <= 0) return false;
  const XY spot{std::clamp(point.x, 0.0f, area.w), std::clamp(point.y, 0.0f, area.h)};
  // The top edge runs from white to the hue of the scale, and each column then darkens to black.
  // The top right corner is therefore the pure hue and the bottom edge black.
  color = RGBABetween(RGBABetween(kOpaqueWhite, HueAtPosition(ScaleValue()), spot.x / area.w), kOpaqueBlack,
                      spot.y / area.h);
  if (drawMarker)
    MoveMarker(spot);
  else
    marker = spot;
  return true;
}

RGBA ColorInput::CellColour(int row, int column) const {
  if (mode == kInputUniform) return UniformColor(row, column);
  if (mode == kInputUniform2) return Uniform2Color(row, column);
  return BlendColor(corners[0], corners[1], corners[2], corners[3], row, column);
}

bool ColorInput::PickCell(XY point) {
  XY origin;
  WH area;
  GridArea(XY{0, 0}, SizeBeforeTransform(), origin, area);
  if (area.w <= 0 || area.h <= 0) return false;
  // The grids have 16 rows and 16 columns, which is why the indexes below are held to 0..15.
  const WH cell{area.w / 16, area.h / 16};
  auto inside = [](float p, float start, float length, float quarter) {
    // A point at or past the far edge is moved back a quarter cell. With an area of 160 and cells
    // of 10 it lands at 157.5, which gives column 15 and not 16.
    if (p >= start + length) return start + length - quarter;
    return std::max(p, start);
  };
  const float px = inside(point.x, origin.x, area.w, cell.w / 4);
  const float py = inside(point.y, origin.y, area.h, cell.h / 4);
  const int column = std::clamp(int((px - origin.x) / cell.w), 0, 15);
  const int row = std::clamp(int((py - origin.y) / cell.h), 0, 15);
  // An unchanged cell is neither redrawn nor reported as a pick; SetMode sets both indexes to -1
  // so the first pick always counts.
  if (row == selected_row && column == selected_column) return false;
  color = CellColour(row, column);
  selected_row = row;
  selected_column = column;
  UpdateSelf(0);
  return true;
}

void ColorInput::MoveMarker(XY point) {
  marker = point;
  UpdateSelf(0);
}

// Drops the cached picture and picks again at the marker, for use after the scale has moved.
// EnsureMarker must come first, as both picks read the marker. They get false for drawing, so one
// UpdateSelf at the end does for all.
bool ColorInput::Rebuild() {
  picture.reset();
  XY origin;
  WH area;
  MainArea(XY{0, 0}, SizeBeforeTransform(), origin, area);
  EnsureMarker(area);
  bool picked = false;
  if (mode == kInputHLV)
    picked = PickWheel(marker, false, area);
  else if (mode == kInputHSV)
    picked = PickSquare(marker, false, area);
  UpdateSelf(0);
  return picked;
}
