// The natives of "Drawable" that move, centre, resize and transform the
// object, colour it, lower it one step and give its bound rectangle.
#include <algorithm>
#include <cstring>

#include "engine/geometry/geo_scalar.h"
#include "engine/platform/drawable_natives.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/win_object.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/script/types/kernel_types.h"

namespace drawable_natives {

namespace {

NamedDrawingObject* AsDrawable(NamedObject* self) { return dynamic_cast<NamedDrawingObject*>(self); }

bool IsRelative(float stored) { return stored >= kGeoRelativeStart; }

NamedDrawingObject* GraphicEncloser(NamedDrawingObject* object) {
  return dynamic_cast<NamedDrawingObject*>(object->GetGraphicEncloser());
}

// The reference of relative sizes: the client size of the encloser.
WH EncloserClientSize(NamedDrawingObject* encloser) {
  if (!encloser) return WH{0, 0};
  return (encloser->ObjTag() & kTagTopLevelWindow) ? encloser->ClientSize4PercentChildren() : encloser->ClientSize();
}

// The area the object covers now, for the erase after a change.
XYWH CurrentArea(NamedDrawingObject* object) {
  const XY at = object->DrawPosition();
  const WH size = object->Size();
  return XYWH{at.x, at.y, size.w, size.h};
}

// After a change of place or size: the old area is brought up to date now,
// or the object is marked for the next update.
void EraseOrMark(NamedDrawingObject* object, XYWH old, bool update) {
  if (update)
    object->Erase(&old, true, nullptr, nullptr);
  else
    object->state |= kDrawStateChanged;
}

void MoveInPlace(NamedDrawingObject* object, XY to, bool update) {
  const XYWH old = CurrentArea(object);
  object->PositionConfigure(to.x, to.y, true);
  EraseOrMark(object, old, update);
}

void ScaleSize(NamedDrawingObject* object, XY scale) {
  const WH size = object->Size();
  object->SizeConfigure(size.w * scale.x, size.h * scale.y, true);
}

void SetCenterXY(NamedDrawingObject* object, XY center) { object->SetCenterPosition(XYZ{center.x, center.y, 0}); }

}  // namespace

// ---- Moving and centring ------------------------------------------------------------------

unsigned long Move(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kX, kY, kUpdate };
  NamedDrawingObject* object = AsDrawable(self);
  const std::optional<double> x = NumberArg(args, kX);
  const std::optional<double> y = NumberArg(args, kY);
  NamedDrawingObject* parent = object ? DrawableOf(object->parent) : nullptr;
  if (!parent || (!x && !y)) return 0;
  const bool update = UpdateArg(args, kUpdate);
  const XY at = object->DrawPosition();
  parent->Move(object, at.x + ScriptLength(float(x.value_or(0))), at.y + ScriptLength(float(y.value_or(0))), update);
  if (!update) object->state |= kDrawStateChanged;
  return 0;
}

XY ShownPosition(NamedDrawingObject* object) {
  auto* composite = dynamic_cast<DrawingComposite*>(object);
  if (!composite || !composite->window) return object->Position();
  XYWH shown{};
  composite->window->Rect(&shown);
  return XY{shown.x, shown.y};
}

unsigned long MoveTo(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kX, kY, kUpdate };
  NamedDrawingObject* object = AsDrawable(self);
  const std::optional<double> x = NumberArg(args, kX);
  const std::optional<double> y = NumberArg(args, kY);
  if (!object || !object->parent || (!x && !y)) return 0;
  // A composite with an open window moves its window: that is what shows it.
  if (auto* composite = dynamic_cast<DrawingComposite*>(object); composite && composite->window) {
    XYWH now{};
    composite->window->Rect(&now);
    composite->window->Move(x ? float(*x) : now.x, y ? float(*y) : now.y);
    return 0;
  }
  // A missing coordinate keeps the stored one.
  MoveInPlace(object, XY{x ? float(*x) : object->x, y ? float(*y) : object->y}, UpdateArg(args, kUpdate));
  return 0;
}

unsigned long MoveR(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kX, kY, kUpdate };
  NamedDrawingObject* object = AsDrawable(self);
  const std::optional<double> x = NumberArg(args, kX);
  const std::optional<double> y = NumberArg(args, kY);
  NamedDrawingObject* encloser = object ? GraphicEncloser(object) : nullptr;
  if (!encloser || (!x && !y)) return 0;
  const WH reference = encloser->Size();
  XY to = object->DrawPosition();
  // A missing offset moves nothing on its axis; a plain number is a share
  // of the encloser for an object placed relative to it, and a coded
  // scalar (pixels) is a length.
  if (x) to.x += IsRelative(object->x) && *x < kGeoUnset ? float(*x) * reference.w : ScriptLength(float(*x));
  if (y) to.y += IsRelative(object->y) && *y < kGeoUnset ? float(*y) * reference.h : ScriptLength(float(*y));
  MoveInPlace(object, to, UpdateArg(args, kUpdate));
  return 0;
}

unsigned long Center(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  NamedDrawingObject* object = AsDrawable(self);
  NamedDrawingObject* encloser = object ? GraphicEncloser(object) : nullptr;
  if (!encloser) return 0;
  const XY at = encloser->DrawPosition();
  const WH outer = encloser->Size();
  const WH own = object->Size();
  MoveInPlace(object, XY{at.x + (outer.w - own.w) / 2, at.y + (outer.h - own.h) / 2}, UpdateArg(args));
  return 0;
}

// ---- Resizing --------------------------------------------------------------------------------

unsigned long Resize(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kW, kH, kUpdate };
  NamedDrawingObject* object = AsDrawable(self);
  const std::optional<double> w = NumberArg(args, kW);
  const std::optional<double> h = NumberArg(args, kH);
  if (!object || !object->parent || (!w && !h)) return 0;
  const WH size = object->Size();
  float width = w ? float(*w) : size.w;
  float height = h ? float(*h) : size.h;
  const WH declared = object->MySize();
  if (IsRelative(declared.w) || IsRelative(declared.h)) {
    const WH client = EncloserClientSize(GraphicEncloser(object));
    if (IsRelative(declared.w)) width *= client.w;
    if (IsRelative(declared.h)) height *= client.h;
  }
  const XYWH old = CurrentArea(object);
  object->SizeConfigure(ScriptLength(width), ScriptLength(height), true);
  EraseOrMark(object, old, UpdateArg(args, kUpdate));
  return 0;
}

unsigned long ResizeR(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kW, kH, kUpdate };
  NamedDrawingObject* object = AsDrawable(self);
  const std::optional<double> w = NumberArg(args, kW);
  const std::optional<double> h = NumberArg(args, kH);
  NamedDrawingObject* encloser = object ? GraphicEncloser(object) : nullptr;
  if (!encloser || (!w && !h)) return 0;
  // A missing amount changes nothing on its axis; a plain number is a
  // share of the encloser's client for a size relative to it, and a coded
  // scalar (pixels) is a length.
  const WH declared = object->MySize();
  const WH client = EncloserClientSize(encloser);
  const auto amount = [](std::optional<double> given, bool relative, float reference) {
    if (!given) return 0.0f;
    return relative && *given < kGeoUnset ? float(*given) * reference : ScriptLength(float(*given));
  };
  const float dw = amount(w, IsRelative(declared.w), client.w);
  const float dh = amount(h, IsRelative(declared.h), client.h);
  const XYWH old = CurrentArea(object);
  const WH size = object->Size();
  object->SizeConfigure(size.w + dw, size.h + dh, true);
  EraseOrMark(object, old, UpdateArg(args, kUpdate));
  return 0;
}

// ---- Transforms ----------------------------------------------------------------------------

unsigned long SetCenter(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kCenter };
  NamedDrawingObject* object = AsDrawable(self);
  const std::optional<XY> center = PairArg(args, kCenter);
  if (object && center) SetCenterXY(object, *center);
  return 0;
}

unsigned long Rotate(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kAngle, kCenter, kUpdate };
  NamedDrawingObject* object = AsDrawable(self);
  const std::optional<double> angle = NumberArg(args, kAngle);
  if (!object || !angle) return 0;
  XYZ centre{0, 0, 0};
  if (const std::optional<XY> given = PairArg(args, kCenter)) {
    centre = XYZ{given->x, given->y, 0};
  } else {
    object->GetCenterPosition(centre);
    centre.z = 0;
  }
  object->SetRotation(centre, *angle);
  InvalidateAllDrawableGeometry();
  RedrawOrMark(object, UpdateArg(args, kUpdate));
  return 0;
}

unsigned long Shear(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kShear, kCenter, kUpdate };
  NamedDrawingObject* object = AsDrawable(self);
  const std::optional<XY> shear = PairArg(args, kShear);
  if (!object || !shear) return 0;
  if (const std::optional<XY> center = PairArg(args, kCenter)) SetCenterXY(object, *center);
  object->SetShear(*shear);
  InvalidateAllDrawableGeometry();
  RedrawOrMark(object, UpdateArg(args, kUpdate));
  return 0;
}

unsigned long Scale(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kScale, kCenter, kUpdate };
  NamedDrawingObject* object = AsDrawable(self);
  const std::optional<XY> scale = PairArg(args, kScale);
  if (!object || !scale) return 0;
  ScaleSize(object, *scale);
  if (const std::optional<XY> center = PairArg(args, kCenter)) SetCenterXY(object, *center);
  RedrawOrMark(object, UpdateArg(args, kUpdate));
  return 0;
}

unsigned long Transform(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kCenter, kScale, kAngle, kShear, kTranslate, kUpdate };
  NamedDrawingObject* object = AsDrawable(self);
  if (!object) return 0;
  if (const std::optional<XY> center = PairArg(args, kCenter)) SetCenterXY(object, *center);
  bool changed = false;
  if (const std::optional<XY> scale = PairArg(args, kScale)) {
    ScaleSize(object, *scale);
    changed = true;
  }
  if (const std::optional<double> angle = NumberArg(args, kAngle)) {
    XYZ centre{0, 0, 0};
    object->GetCenterPosition(centre);
    object->SetRotation(centre, *angle);
    changed = true;
  }
  if (const std::optional<XY> shear = PairArg(args, kShear)) {
    object->SetShear(*shear);
    changed = true;
  }
  if (const std::optional<XY> translate = PairArg(args, kTranslate)) {
    object->PositionConfigure(translate->x, translate->y, true);
    changed = true;
  }
  // A centre alone neither redraws nor marks the object.
  if (!changed) return 0;
  InvalidateAllDrawableGeometry();
  RedrawOrMark(object, UpdateArg(args, kUpdate));
  return 0;
}

unsigned long GetBoundRect(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  NamedDrawingObject* object = AsDrawable(self);
  if (!object) return 0;
  XY position{0, 0};
  WH size{0, 0};
  object->BoundRect(position, size, nullptr, nullptr);
  const float values[] = {position.x, position.y, size.w, size.h};
  SetFloats(result, kKernelXYWH, values, 4);
  return 0;
}

// ---- Stacking ------------------------------------------------------------------------------

unsigned long LowerOne(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kUpdate };
  NamedDrawingObject* object = AsDrawable(self);
  NamedObject* parent = object ? object->ParentObject() : nullptr;
  if (!parent || !parent->firstChild) return 0;
  const bool update = UpdateArg(args, kUpdate);
  // A top-level object only steps behind another top-level sibling.
  NamedDrawingObject* previous = DrawableOf(object->Prev());
  const bool movable = object != parent->firstChild && (!(object->draw_style & kDrawStyleTopLevel) ||
                                                        (previous && (previous->draw_style & kDrawStyleTopLevel)));
  // The plain step of the ring: the drawable's own LowerOne keeps other
  // rules for top-level siblings.
  if (movable) object->TreeNode::LowerOne(0);
  if (movable && update)
    object->UpdateSelf(false);
  else
    object->state |= kDrawStateChanged;
  return 0;
}

// ---- Colour --------------------------------------------------------------------------------

unsigned long SetColor(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kColor, kChangeAlpha, kUpdate };
  NamedDrawingObject* object = AsDrawable(self);
  TaggedValue* color = ValueArg(args, kColor);
  if (!object || !color || !color->tag) return 0;
  // The value holds the four bytes in place, red first.
  RGBA rgba{};
  std::memcpy(&rgba, &color->value.u, sizeof rgba);
  object->SetFillColor(rgba, BoolArg(args, kChangeAlpha, true));
  RedrawOrMark(object, UpdateArg(args, kUpdate));
  return 0;
}

unsigned long SetRGBAIntensity(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kRed, kGreen, kBlue, kAlpha, kUpdate };
  NamedDrawingObject* object = AsDrawable(self);
  if (!object) return 0;
  const char* names[] = {"red", "green", "blue", "alpha"};
  float rgba[4];
  bool any = false;
  for (int i = 0; i < 4; ++i) {
    const std::optional<double> given = NumberArg(args, names[i]);
    rgba[i] = given ? float(*given) : 1.0f;
    any = any || given.has_value();
  }
  if (!any) return 0;
  object->SetRGBAIntensity(rgba);
  RedrawOrMark(object, UpdateArg(args, kUpdate));
  return 0;
}

unsigned long SetTransparency(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kTrans, kUpdate };
  NamedDrawingObject* object = AsDrawable(self);
  const std::optional<double> trans = NumberArg(args, kTrans);
  if (!object || !trans) return 0;
  const RGBA now = object->GetRGBAIntensity();
  const float alpha = *trans >= 1 ? 0.0f : std::min(1.0f, float(1 - *trans));
  float rgba[4] = {now.red / 255.0f, now.green / 255.0f, now.blue / 255.0f, alpha};
  object->SetRGBAIntensity(rgba);
  RedrawOrMark(object, UpdateArg(args, kUpdate));
  return 0;
}

}  // namespace drawable_natives
