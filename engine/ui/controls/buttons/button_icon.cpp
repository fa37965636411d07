/*
 * Picks, measures and draws the picture of an icon button. GetIcon chooses between the focus,
 * active and gray pictures from the inert state, the phase and the level; drawing and measuring
 * both go through it, so they agree on the picture. DrawSelf works from back to front: shape,
 * picture, outline. The pictures come from the application by name and are kept as plain pointers,
 * and a failed lookup leaves the previous one in place.
 */
#include "engine/ui/controls/buttons/button_icon.h"

#include <string>

#include "engine/app/app_context.h"
#include "engine/platform/win_object.h"
#include "engine/script/script_context.h"
#include "engine/ui/controls/buttons/bitmap_spec.h"
#include "engine/ui/controls/buttons/button_shape.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/containers/frame/frame.h"

namespace {

// The enter-actor outline pictures of a "Push" button.
constexpr int kEnterActorMiddle = 256;

// Packs the colour as 0x02BBGGRR: red 255, green 128, blue 0 gives 0x020080FF. The high byte keeps
// black at 0x02000000, apart from 0, which means "inherit". Alpha is dropped.
uint32_t ColourWord(const RGBA& c) { return 0x02000000u | (uint32_t(c.blue) << 16) | (uint32_t(c.green) << 8) | c.red; }

RGBA RgbaOf(uint32_t word) {
  return RGBA{uint8_t(word & 0xFF), uint8_t((word >> 8) & 0xFF), uint8_t((word >> 16) & 0xFF), 255};
}

BitmapSpec* StylePicture(int index, NamedObject* owner) {
  return g_appContext ? dynamic_cast<BitmapSpec*>(g_appContext->GetStyleImage(index, owner)) : nullptr;
}

}  // namespace

ButtonIcon::ButtonIcon(unsigned long classId, const char* name, NamedObject* parent)
    : DrawingButton(classId, name, parent) {}

BitmapSpec* ButtonIcon::LookUpIcon(const char* name, bool logMissing) {
  // A null or empty name ends here without a log entry, so it cannot be used to clear a picture.
  if (!name || !*name || !g_appContext) return nullptr;
  auto* icon = dynamic_cast<BitmapSpec*>(g_appContext->GetIcon(this, name));
  // An entry that is not a BitmapSpec counts as missing too.
  if (!icon && logMissing && g_scriptContext)
    g_scriptContext->LogFault(std::string("Button \"") + (Name() ? Name() : "") + "\": there is no icon \"" + name +
                              "\"");
  return icon;
}

void ButtonIcon::SetFocusIcon(const char* name) {
  if (BitmapSpec* icon = LookUpIcon(name, true)) focus_icon = icon;
}

void ButtonIcon::SetActiveIcon(const char* name) {
  if (BitmapSpec* icon = LookUpIcon(name, true)) active_icon = icon;
}

void ButtonIcon::SetGrayIcon(const char* name) {
  if (BitmapSpec* icon = LookUpIcon(name, true)) gray_icon = icon;
}

bool ButtonIcon::SetText(const char* name, unsigned char) {
  BitmapSpec* icon = LookUpIcon(name, false);
  if (!icon || icon == focus_icon) return false;
  focus_icon = icon;
  return true;
}

BitmapSpec* ButtonIcon::GetIcon() {
  BitmapSpec* const f = focus_icon;
  BitmapSpec* const a = active_icon;
  if (IsInert()) {
    if (gray_icon) return gray_icon;
    // A focus picture named "ok" leads to a lookup of "gok". A hit is stored, so later calls
    // return it at once; a miss falls through to the normal choice and is looked up again next
    // time.
    if (f && f->Name()) {
      if (BitmapSpec* grey = LookUpIcon((std::string("g") + f->Name()).c_str(), false)) {
        gray_icon = grey;
        return grey;
      }
    }
  }
  const bool on = level >= 0.5f;
  if (draw_style & kDrawStyleCursorSensitive) {
    if (IsToggle()) {
      switch (phase) {
        case kPhaseIdle:
        case kPhaseFocused:
          return on && a ? a : f;
        case kPhasePressed:
          return a ? a : f;
        // Pressed with the cursor outside shows the reverse of the current state: the focus
        // picture when on, the active one when off.
        case kPhasePressedOutside:
          return on || !a ? f : a;
        default:
          return nullptr;
      }
    }
    switch (phase) {
      case kPhaseIdle:
        // A button without a shape rests on its gray picture, if it has one, and shows the focus
        // picture once the cursor is on it.
        return gray_icon && shape == 0 ? gray_icon : f;
      case kPhaseFocused:
      case kPhasePressedOutside:
        return f;
      case kPhasePressed:
        return a ? a : f;
      default:
        return nullptr;
    }
  }
  return on && a ? a : f;
}

unsigned long ButtonIcon::GetBackgroundColor(unsigned char inherit) {
  if (inherit && !bkg_color) {
    NamedDrawingObject* owner = DrawableOf(parent);
    // Passes the inherit flag on, so an owner without a colour of its own can ask further up.
    if (owner && (owner->ObjTag() & 0x1000)) return owner->GetBackgroundColor(1);
    if (WinObject* window = GetOSWindow()) return window->Background();
    return 0;
  }
  return FaceColour();
}

uint32_t ButtonIcon::FaceColour() { return ResolveFace(bkg_color); }

RGBA ButtonIcon::GetRGBA() { return bkg_color ? RgbaOf(FaceColour()) : DrawingButton::GetRGBA(); }

// A fully transparent colour is stored as 0 and so means "inherit".
void ButtonIcon::SetFillColor(const RGBA& color, bool) { bkg_color = color.alpha ? ColourWord(color) : 0; }

void ButtonIcon::DrawIconInBox(BitmapSpec* icon, const XY& at, const WH& box, bool disabled) {
  if (!icon) return;
  WH size = icon->SizeBeforeTransform();
  // A picture larger than the box gets a negative offset and sticks out equally on both sides.
  XY place{at.x + (box.w - size.w) / 2, at.y + (box.h - size.h) / 2};
  icon->DrawSelf(place, size, disabled);
}

void ButtonIcon::DrawEnterActorOutline(const XY& at, const WH& size) {
  if (shape != kButtonShapePush || !(state & kDrawStateEnterActor)) return;
  if (BitmapSpec* middle = StylePicture(kEnterActorMiddle, this)) {
    DrawThreePartBitmapH(middle, StylePicture(kEnterActorMiddle + 1, this), StylePicture(kEnterActorMiddle + 2, this),
                         at, size);
    return;
  }
  DrawDeviceRectFrame(at.x, at.y, size.w, size.h, PaintBlack());
}

void ButtonIcon::DrawSelf(XY& at, WH& size) {
  const bool shapeDrawn = DrawButtonShape(at, size, bkg_color);
  float dx = 0;
  float dy = 0;
  GetShapeInsets(shape, size, this, dx, dy);
  XY box{at.x + dx, at.y + dy};
  const WH inner{size.w - 2 * dx, size.h - 2 * dy};
  if (BitmapSpec* icon = GetIcon()) {
    // An off button has its picture one pixel up and to the left; when on, the shift is gone, so
    // the picture seems to move in with the press.
    if ((shapeDrawn || (style & kButtonPushAnimate)) && level <= 0.5f) {
      box.x -= PixelLength(1);
      box.y -= PixelLength(1);
    }
    DrawIconInBox(icon, box, inner, IsInert());
  }
  DrawEnterActorOutline(at, size);
}

WH ButtonIcon::DefaSize() {
  BitmapSpec* icon = GetIcon();
  WH size = icon ? icon->MySize() : WH{PixelLength(16), PixelLength(16)};
  AddShapeMargins(shape, size, this);
  return size;
}

bool ButtonIcon::ConfigureChildren(void*) {
  flags |= kObjConfiguring;
  // One unusable side is enough to replace both sides here.
  if (UnusableButtonSide(width) || UnusableButtonSide(height)) {
    const WH size = DefaSize();
    SizeConfigure(size.w, size.h, 1);
  }
  flags &= ~kObjConfiguring;
  flags |= kObjConfigured;
  return true;
}
