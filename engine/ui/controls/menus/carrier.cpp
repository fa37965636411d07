/*
 * Shows another object in the carrier's place: as the drawable itself, as its outline, or as an
 * icon with a name. The mode and CarriedDrawable decide which, and the icon is the fallback when
 * the object can't be shown as a drawable. For outlines and hit tests the carried drawable is lent
 * the carrier's parent and position, then gets its own back. The carrier registers itself as a
 * referrer of the object, so it is told when the object is deleted or replaced.
 */
#include "engine/ui/controls/menus/carrier.h"

#include <algorithm>

#include "engine/app/app_context.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/object_icon.h"
#include "engine/ui/controls/paint/device_text.h"
#include "engine/ui/controls/paint/paint_device.h"

// The size a carrier reports while it carries nothing.
WH g_emptyCarrierSize{0, 0};

namespace {

// Lends the carried drawable the carrier's parent and position for one
// call and gives its own back afterwards.
class LentPlace {
 public:
  // The old parent and position are saved in the initialiser list, before the body overwrites
  // them. The drawable is held by plain pointer and must outlive this object.
  LentPlace(NamedDrawingObject* carried, Carrier* carrier)
      : carried_(carried), parent_(carried->parent), x_(carried->x), y_(carried->y) {
    carried->parent = carrier->parent;
    carried->x = carrier->x;
    carried->y = carrier->y;
    Replaced();
  }
  // Runs on every way out of the scope, so the drawable can't keep the borrowed place after an
  // early return.
  ~LentPlace() {
    carried_->parent = parent_;
    carried_->x = x_;
    carried_->y = y_;
    Replaced();
  }
  LentPlace(const LentPlace&) = delete;
  LentPlace& operator=(const LentPlace&) = delete;

 private:
  // A turned drawable's matrix holds its place: it is made again there.
  void Replaced() {
    carried_->InvalidateGeometry();
    carried_->ClearTransformMatrix();
  }

  NamedDrawingObject* carried_;
  TreeNode* parent_;
  float x_;
  float y_;
};

}  // namespace

Carrier::Carrier(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent) {}

NamedDrawingObject* Carrier::CarriedDrawable() {
  // Showing itself or one of its ancestors would lead the carrier back into its own drawing
  // without end. Callers treat null as "use the icon" or as "act as a plain object".
  NamedDrawingObject* carried = DrawableOf(obj);
  // A carrier never shows itself or an object that holds it.
  if (!carried || carried == this || carried->IsAncestorOf(this, nullptr)) return nullptr;
  return carried;
}

void Carrier::SetCarriedObject(NamedObject* object) {
  // Setting the same object again leaves its reference untouched; otherwise the old one is
  // released before the new one is registered.
  if (object == obj) return;
  if (obj) obj->SubRefObject(this);
  obj = object;
  if (obj) obj->AddRefObject(this);
}

void Carrier::BeforeChildClearance() {
  // The reference is given back while the carrier is still whole, and the null pointer sends later
  // calls down their empty paths.
  if (obj) obj->SubRefObject(this);
  obj = nullptr;
  NamedDrawingObject::BeforeChildClearance();
}

void* Carrier::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == obj) {
    // The object is already going, so the pointer is only cleared, with no SubRefObject; the
    // answer is the address of the member that held it.
    obj = nullptr;
    return &obj;
  }
  return NamedDrawingObject::RefObjectDeleted(gone);
}

void Carrier::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == obj) obj = now;
  NamedDrawingObject::RefObjectChanged(old, now);
}

WH Carrier::IconOfCarriedSize() {
  // Uses DrawableOf rather than CarriedDrawable: an ancestor can't be drawn inside the carrier,
  // but its icon can.
  NamedDrawingObject* carried = DrawableOf(obj);
  return carried ? carried->IconSize(0) : ObjectIconSize(0);
}

WH Carrier::MySize() {
  if (!obj) return g_emptyCarrierSize;
  NamedDrawingObject* carried = CarriedDrawable();
  if (mode == kCarryDrawable && carried) return carried->SizeBeforeTransform();
  const WH icon = IconOfCarriedSize();
  FontNode* font = g_appContext ? g_appContext->DefaultFont() : nullptr;
  const WH name = font && obj->Name() ? font->StringSize(obj->Name()) : WH{0, 0};
  // Icon and name side by side, as tall as the taller one plus two pixels. With a 16 by 16 icon, a
  // 40 by 12 name and a pixel of 1, this gives 62 by 18.
  return WH{name.w + PixelLength(6) + icon.w, std::max(icon.h, name.h) + PixelLength(2)};
}

void Carrier::DrawIconAndName(const XY& at) {
  const WH icon = IconOfCarriedSize();
  if (NamedDrawingObject* carried = DrawableOf(obj))
    carried->DrawIcon(at.x, at.y, 0, icon.w, icon.h);
  else
    DrawObjectIcon(obj, at.x, at.y, 0, icon.w, icon.h);
  if (!(state & kDrawStateShowName) || !Name()) return;
  FontNode* font = g_appContext ? g_appContext->DefaultFont() : nullptr;
  const WH name = font ? font->StringSize(Name()) : WH{0, 0};
  const float tall = std::max(icon.h, name.h);
  const uint32_t colour = g_appContext ? g_appContext->GetWindowTextColor() : 0;
  // The name is centred against the taller of the two: a 12 high name beside a 16 high icon starts
  // 2 lower.
  DrawStringOnDevice(at.x + icon.w + PixelLength(2), at.y + (tall - name.h) / 2, Name(), 0, font, colour, 0);
}

void Carrier::DrawSelf(XY& at, WH& size) {
  if (!obj) return;
  NamedDrawingObject* carried = CarriedDrawable();
  if (carried && mode == kCarryOutline) {
    DrawOutline(0, GetForegroundColor(1));
    return;
  }
  if (carried && mode == kCarryDrawable) {
    // Position and size are handed over as arguments, so no place is lent here.
    carried->Draw(at, size, nullptr);
    return;
  }
  DrawIconAndName(at);
}

void Carrier::DrawOutline(unsigned long flags, unsigned long colour) {
  NamedDrawingObject* carried = mode == kCarryIcon ? nullptr : CarriedDrawable();
  if (!carried) {
    NamedDrawingObject::DrawOutline(flags, colour);
    return;
  }
  // Lent until the function returns, so the outline is drawn where the carrier stands.
  LentPlace lent(carried, this);
  carried->DrawOutline(flags, colour);
}

float Carrier::CheckHitState(float px, float py, unsigned long& code, NamedDrawingObject*& child, XY* local,
                             unsigned char boxOnly) {
  child = nullptr;
  if (!obj) {
    code = 0;
    return kHitMissDistance;
  }
  NamedDrawingObject* carried = CarriedDrawable();
  if (!carried) return NamedDrawingObject::CheckHitState(px, py, code, child, local, boxOnly);
  float distance = kHitMissDistance;
  {
    // The inner scope ends the loan as soon as the hit test is done. The part that was hit lands
    // in `inner` and is dropped, so `child` stays null.
    LentPlace lent(carried, this);
    NamedDrawingObject* inner = nullptr;
    distance = carried->CheckHitState(px, py, code, inner, local, boxOnly);
  }
  // The carrier itself is the object hit, never a part of the carried one.
  code &= ~kHitCodeChildren;
  return distance;
}
