#include "engine/platform/object_icon.h"

#include "engine/geometry/screen_metrics.h"
#include "engine/platform/drawable_clip_support.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// The class whose icon stands for the object: a class itself, else its
// class, else the class of every object.
ObjType* IconClassOf(NamedObject* object) {
  if (!object) return nullptr;
  if (object->IsType()) return static_cast<ObjType*>(object);
  if (ObjType* own = object->MyClass()) return own;
  return KernelType(kKernelAnyObject);
}

// The display's resolution against the 96 dots per inch icons are made for.
float DisplayScaleFactor() {
  const float dpi = GetScreenMetrics().pixelsPerInchX;
  return dpi > 0 ? dpi / kDefaultDpi : 1.0f;
}

}  // namespace

void DrawObjectIcon(NamedObject* object, float x, float y, unsigned long kind, float w, float h) {
  ObjType* type = IconClassOf(object);
  NamedObject* found = type ? type->GetIconData(kind) : nullptr;
  if (!found || found == NoIconSentinel()) return;
  NamedDrawingObject* icon = DrawableOf(found);
  if (!icon) return;
  WH size = icon->SizeBeforeTransform();
  if (w > 0 && h > 0 && (w != size.w || h != size.h)) size = WH{w, h};
  XY at{x, y};
  icon->Draw(at, size, nullptr);
}

WH ObjectIconSize(unsigned long kind) {
  const float side = float((kind & kIconLarge) ? 32 : 16) * drawable_clip::PixelLength(1) * DisplayScaleFactor();
  return WH{side, side};
}

// ---- The drawable's icon and outline --------------------------------------------------------------

void NamedDrawingObject::DrawIcon(float x, float y, unsigned long kind, float w, float h) {
  DrawObjectIcon(this, x, y, kind, w, h);
}

WH NamedDrawingObject::IconSize(unsigned long kind) { return ObjectIconSize(kind); }
