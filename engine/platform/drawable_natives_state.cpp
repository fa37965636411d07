// The natives of "Drawable" that forward to one operation of the drawable:
// state, visibility, texts, positions and sizes, stacking and hit tests; and
// the reading of the natives' arguments.
#include <cstring>

#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/drawable_natives.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_numeric.h"

namespace drawable_natives {

namespace {

NamedDrawingObject* AsDrawable(NamedObject* self) { return dynamic_cast<NamedDrawingObject*>(self); }

// The floats of a tuple argument; false when it is not a given tuple.
bool TupleFloatsOf(const TaggedValue* value, float* out, unsigned count) {
  if (!value || !value->tag || value->Kind() != kValueTuple || !value->value.p) return false;
  ObjType* type = value->Type();
  const unsigned size = type ? type->StaticSize() : 0;
  const auto* block = static_cast<const float*>(value->value.p);
  for (unsigned i = 0; i < count; ++i) out[i] = (i + 1) * sizeof(float) <= size ? block[i] : 0.0f;
  return true;
}

bool TupleFloats(NativeArguments* args, const char* name, float* out, unsigned count) {
  return TupleFloatsOf(ValueArg(args, name), out, count);
}

bool TupleFloats(NativeArguments* args, size_t position, float* out, unsigned count) {
  return TupleFloatsOf(ValueArg(args, position), out, count);
}

// Results that forward a float of the drawable.
unsigned long Forward(NamedObject* self, TaggedValue& result, float (*read)(NamedDrawingObject*)) {
  if (NamedDrawingObject* object = AsDrawable(self)) SetFloat(result, read(object), kKernelGeoScalar);
  return 0;
}

}  // namespace

std::optional<double> NumberOf(const TaggedValue& value) {
  switch (value.Kind()) {
    case kValueFloat:
      return value.value.f;
    case kValueDouble:
      return value.value.d;
    case kValueInt:
    case kValueKeySym:
    case kValueSet:
      return value.value.i;
    case kValueWord:
    case kValueEnum:
    case kValueChar:
      return value.value.w;
    case kValueByte:
      return value.value.b;
    case kValueTypeDefined:
      // Times, dates and the other one-integer types read themselves.
      if (dynamic_cast<const TypeIntWord*>(value.Type())) return value.value.i;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// ---- Arguments and results ------------------------------------------------------------

std::optional<double> NumberArg(NativeArguments* args, const char* name) {
  TaggedValue* value = ValueArg(args, name);
  return value && value->tag ? NumberOf(*value) : std::nullopt;
}

std::optional<double> NumberArg(NativeArguments* args, size_t position) {
  TaggedValue* value = ValueArg(args, position);
  return value && value->tag ? NumberOf(*value) : std::nullopt;
}

float ScriptLength(float v) {
  if (v >= kGeoPixelBandStart && v < kGeoRelativeStart)
    return (v - kGeoPixelZero) * (g_platformContext ? g_platformContext->displayMetrics.unit : 0.0f);
  return v >= kGeoUnset ? 0.0f : v;
}

std::optional<XY> PairArg(NativeArguments* args, size_t position) {
  float v[2];
  if (!TupleFloats(args, position, v, 2)) return std::nullopt;
  return XY{v[0], v[1]};
}

std::optional<XY> LengthPairArg(NativeArguments* args, size_t position) {
  const std::optional<XY> pair = PairArg(args, position);
  if (!pair) return std::nullopt;
  return XY{ScriptLength(pair->x), ScriptLength(pair->y)};
}

std::optional<XYZ> TripleArg(NativeArguments* args, const char* name) {
  float v[3];
  if (!TupleFloats(args, name, v, 3)) return std::nullopt;
  return XYZ{v[0], v[1], v[2]};
}

std::optional<XYZ> TripleArg(NativeArguments* args, size_t position) {
  float v[3];
  if (!TupleFloats(args, position, v, 3)) return std::nullopt;
  return XYZ{v[0], v[1], v[2]};
}

bool UpdateArg(NativeArguments* args) { return BoolArg(args, "update", true); }

bool UpdateArg(NativeArguments* args, size_t position) { return BoolArg(args, position, true); }

void RedrawOrMark(NamedDrawingObject* object, bool update) {
  if (update)
    object->UpdateSelf(false);
  else
    object->state |= kDrawStateChanged;
}

void SetEmpty(TaggedValue& result, const char* typeName) {
  result.Clearance();
  result = TaggedValue(RegisteredTypeOrAny(typeName), ZeroValue());
}

void SetTypedObject(TaggedValue& result, NamedObject* object, const char* emptyType) {
  if (object)
    SetObject(result, object);
  else
    SetEmpty(result, emptyType);
}

void SetFloat(TaggedValue& result, float number, int slot) {
  result.Clearance();
  result = TaggedValue(KernelTag(slot), ZeroValue());
  result.value.f = number;
}

void SetFloats(TaggedValue& result, int slot, const float* values, unsigned count) {
  result.Clearance();
  auto* block = static_cast<float*>(MemAlloc(count * sizeof(float)));
  if (!block) return;
  for (unsigned i = 0; i < count; ++i) block[i] = values[i];
  Value v = ZeroValue();
  v.p = block;
  result = TaggedValue(KernelTag(slot), v);
}

// ---- State, visibility and drawing ----------------------------------------------------

unsigned long Update(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (NamedDrawingObject* object = AsDrawable(self)) object->UpdateSelf(false);
  return 0;
}

unsigned long Hidden(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  if (NamedDrawingObject* object = AsDrawable(self)) SetBool(result, object->IsHidden());
  return 0;
}

unsigned long Hide(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kUpdate };
  if (NamedDrawingObject* object = AsDrawable(self)) object->Hide(UpdateArg(args, kUpdate));
  return 0;
}

unsigned long Show(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kUpdate };
  if (NamedDrawingObject* object = AsDrawable(self)) object->Show(UpdateArg(args, kUpdate));
  return 0;
}

unsigned long Disable(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kUpdate };
  if (NamedDrawingObject* object = AsDrawable(self)) object->Disable(UpdateArg(args, kUpdate));
  return 0;
}

unsigned long Enable(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kUpdate };
  if (NamedDrawingObject* object = AsDrawable(self)) object->Enable(UpdateArg(args, kUpdate));
  return 0;
}

unsigned long ConfigureChildren(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  // The bit is clear while the children are laid out and set afterwards
  // whatever it was before.
  self->flags &= ~static_cast<unsigned long>(kObjStatementRun);
  self->ConfigureChildren(nullptr);
  self->flags |= kObjStatementRun;
  return 0;
}

unsigned long Reset(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (NamedDrawingObject* object = AsDrawable(self)) object->ResetImage();
  return 0;
}

unsigned long DisableErase(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (NamedDrawingObject* object = AsDrawable(self)) object->draw_style |= kDrawStyleNoErase;
  return 0;
}

unsigned long EnableErase(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (NamedDrawingObject* object = AsDrawable(self))
    object->draw_style &= ~static_cast<unsigned long>(kDrawStyleNoErase);
  return 0;
}

unsigned long GetText(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  SetText(result, self->GetText(), kKernelString);
  return 0;
}

unsigned long GetRegString(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  NamedDrawingObject* object = AsDrawable(self);
  if (!object) return 0;
  char* text = object->GetRegiterString();
  SetText(result, text, kKernelString);
  MemFree(text);
  return 0;
}

unsigned long SetRegString(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kString };
  if (NamedDrawingObject* object = AsDrawable(self)) object->SetRegiterString(TextArg(args, kString), true);
  return 0;
}

unsigned long Print(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kOption, kDialogue };
  NamedDrawingObject* object = AsDrawable(self);
  if (!object) return 0;
  const auto option = static_cast<unsigned short>(IntArg(args, kOption, 1));
  object->Print(option, BoolArg(args, kDialogue, true));
  return 0;
}

unsigned long WhatIsThis(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kFloating, kPath };
  NamedDrawingObject* object = AsDrawable(self);
  if (object && g_platformContext)
    g_platformContext->WhatIsThis(object, BoolArg(args, kFloating, false), TextArg(args, kPath));
  return 0;
}

unsigned long ObjectPath(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  NamedDrawingObject* object = AsDrawable(self);
  SetText(result, object ? object->sourceFolder : nullptr, kKernelString);
  return 0;
}

// ---- Positions and sizes ------------------------------------------------------------------

unsigned long Width(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  return Forward(self, result, [](NamedDrawingObject* o) { return o->Size().w; });
}

unsigned long Height(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  return Forward(self, result, [](NamedDrawingObject* o) { return o->Size().h; });
}

unsigned long RawSize(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  NamedDrawingObject* object = AsDrawable(self);
  if (!object) return 0;
  const WH size = object->SizeBeforeTransform();
  const float values[] = {size.w, size.h};
  SetFloats(result, kKernelWH, values, 2);
  return 0;
}

unsigned long X(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  return Forward(self, result, [](NamedDrawingObject* o) { return ShownPosition(o).x; });
}

unsigned long Y(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  return Forward(self, result, [](NamedDrawingObject* o) { return ShownPosition(o).y; });
}

unsigned long AbsX(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  return Forward(self, result, [](NamedDrawingObject* o) { return o->AbsolutePosition().x; });
}

unsigned long AbsY(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  return Forward(self, result, [](NamedDrawingObject* o) { return o->AbsolutePosition().y; });
}

unsigned long ViewX(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  return Forward(self, result, [](NamedDrawingObject* o) { return o->DrawPosition().x; });
}

unsigned long ViewY(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  return Forward(self, result, [](NamedDrawingObject* o) { return o->DrawPosition().y; });
}

unsigned long GetViewHolder(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  NamedDrawingObject* object = AsDrawable(self);
  SetTypedObject(result, object ? object->GetViewHolder() : nullptr, "Drawable");
  return 0;
}

// ---- Stacking ---------------------------------------------------------------------------------

unsigned long Raise(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kUpdate };
  if (self->parent) self->BackToFront(UpdateArg(args, kUpdate));
  return 0;
}

unsigned long Lower(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kUpdate };
  if (self->parent) self->FrontToBack(UpdateArg(args, kUpdate));
  return 0;
}

unsigned long RaiseOne(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kUpdate };
  self->RaiseOne(UpdateArg(args, kUpdate));
  return 0;
}

unsigned long PlaceInFront(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kObj, kUpdate };
  self->PlaceInFrontOf(ObjectArg(args, kObj), UpdateArg(args, kUpdate));
  return 0;
}

// ---- Hit tests ---------------------------------------------------------------------------------

unsigned long HitAt(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kX, kY };
  NamedDrawingObject* object = AsDrawable(self);
  const std::optional<double> x = NumberArg(args, kX);
  const std::optional<double> y = NumberArg(args, kY);
  if (!object || !x || !y) return 0;
  unsigned long code = 0;
  NamedDrawingObject* child = nullptr;
  // Not yet computed: the object maps the point into its own frame. The
  // box is tested bounds included, as a click's hit test does.
  XY local{kUnsetValue, kUnsetValue};
  object->CheckHitState(ScriptLength(float(*x)), ScriptLength(float(*y)), code, child, &local, true);
  SetBool(result, code != 0);
  return 0;
}

unsigned long HitWith(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kObj };
  NamedDrawingObject* object = AsDrawable(self);
  NamedDrawingObject* other = AsDrawable(ObjectArg(args, kObj));
  if (object) SetBool(result, other && object->CheckHit(other));
  return 0;
}

unsigned long HitIn(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kContainer };
  NamedDrawingObject* object = AsDrawable(self);
  NamedDrawingObject* container = AsDrawable(ObjectArg(args, kContainer));
  SetTypedObject(result, object && container ? object->GetHitIn(container) : nullptr, "Object");
  return 0;
}

}  // namespace drawable_natives
