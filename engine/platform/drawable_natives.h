// The native methods of the script class "Drawable" and the reading of their
// arguments. Each reads its parameters by name from the argument dictionary
// (a parameter the caller left out is absent), applies its own defaults,
// writes its result and answers 0.
#pragma once

#include <optional>

#include "engine/core/geo_types.h"
#include "engine/script/objects/object_natives.h"

class NamedDrawingObject;
class ObjType;

namespace drawable_natives {

using namespace object_natives::values;

// ---- Arguments
// A number of any numeric kind; none when the argument is not given.
std::optional<double> NumberArg(NativeArguments* args, const char* name);
std::optional<double> NumberArg(NativeArguments* args, size_t position);
// The number a value holds (a "Time" in milliseconds); none for a value
// that is no number.
std::optional<double> NumberOf(const TaggedValue& value);
// A tuple of two or three floats ("XY", "XYScale", "XYZ", "XYZScale");
// none when not given. A missing third element reads 0.
std::optional<XY> PairArg(NativeArguments* args, size_t position);
std::optional<XYZ> TripleArg(NativeArguments* args, const char* name);
std::optional<XYZ> TripleArg(NativeArguments* args, size_t position);
// A geometric scalar a script gives as a length or a coordinate: a count
// of scale units (pixels) becomes logical units, any other code (unset
// included) 0, a plain value stays.
float ScriptLength(float v);
// A point or size a script gives as two lengths, each read by ScriptLength.
std::optional<XY> LengthPairArg(NativeArguments* args, size_t position);
// "update": absent counts as true.
bool UpdateArg(NativeArguments* args);
bool UpdateArg(NativeArguments* args, size_t position);
// Where the object stands: an open window's place for a composite that has
// one (its stored place does not follow the window), else its own place.
XY ShownPosition(NamedDrawingObject* object);
// After a change: redraws the object now, or marks it for the next update.
void RedrawOrMark(NamedDrawingObject* object, bool update);

// ---- Results
// An empty value of the class or type of that name ("Any" when there is none).
void SetEmpty(TaggedValue& result, const char* typeName);
// The object typed with its own class, or an empty value of `emptyType`.
void SetTypedObject(TaggedValue& result, NamedObject* object, const char* emptyType);
void SetFloat(TaggedValue& result, float number, int slot);
// A new tuple value of the kernel type in `slot` holding `count` floats.
void SetFloats(TaggedValue& result, int slot, const float* values, unsigned count);

#define DRAWABLE_NATIVE(name) \
  unsigned long name(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env)

// State, visibility and drawing (drawable_natives_state.cpp).
DRAWABLE_NATIVE(Update);
DRAWABLE_NATIVE(Hidden);
DRAWABLE_NATIVE(Hide);
DRAWABLE_NATIVE(Show);
DRAWABLE_NATIVE(Disable);
DRAWABLE_NATIVE(Enable);
DRAWABLE_NATIVE(ConfigureChildren);
DRAWABLE_NATIVE(Reset);
DRAWABLE_NATIVE(DisableErase);
DRAWABLE_NATIVE(EnableErase);
DRAWABLE_NATIVE(GetText);
DRAWABLE_NATIVE(GetRegString);
DRAWABLE_NATIVE(SetRegString);
DRAWABLE_NATIVE(Print);
DRAWABLE_NATIVE(WhatIsThis);
DRAWABLE_NATIVE(ObjectPath);
DRAWABLE_NATIVE(Width);
DRAWABLE_NATIVE(Height);
DRAWABLE_NATIVE(RawSize);
DRAWABLE_NATIVE(X);
DRAWABLE_NATIVE(Y);
DRAWABLE_NATIVE(AbsX);
DRAWABLE_NATIVE(AbsY);
DRAWABLE_NATIVE(ViewX);
DRAWABLE_NATIVE(ViewY);
DRAWABLE_NATIVE(GetViewHolder);
DRAWABLE_NATIVE(Raise);
DRAWABLE_NATIVE(Lower);
DRAWABLE_NATIVE(RaiseOne);
DRAWABLE_NATIVE(PlaceInFront);
DRAWABLE_NATIVE(HitAt);
DRAWABLE_NATIVE(HitWith);
DRAWABLE_NATIVE(HitIn);

// Geometry, colour, animation and collision (drawable_natives_geometry.cpp,
// drawable_natives_animation.cpp).
DRAWABLE_NATIVE(Move);
DRAWABLE_NATIVE(MoveTo);
DRAWABLE_NATIVE(MoveR);
DRAWABLE_NATIVE(Center);
DRAWABLE_NATIVE(Resize);
DRAWABLE_NATIVE(ResizeR);
DRAWABLE_NATIVE(SetCenter);
DRAWABLE_NATIVE(Rotate);
DRAWABLE_NATIVE(Shear);
DRAWABLE_NATIVE(Scale);
DRAWABLE_NATIVE(Transform);
DRAWABLE_NATIVE(GetBoundRect);
DRAWABLE_NATIVE(LowerOne);
DRAWABLE_NATIVE(SetColor);
DRAWABLE_NATIVE(SetRGBAIntensity);
DRAWABLE_NATIVE(SetTransparency);
DRAWABLE_NATIVE(Rotating);
DRAWABLE_NATIVE(Rotating2);
DRAWABLE_NATIVE(MoveOnPath);
DRAWABLE_NATIVE(Moving);
DRAWABLE_NATIVE(Moving2);
DRAWABLE_NATIVE(Scaling);
DRAWABLE_NATIVE(Scaling2);
DRAWABLE_NATIVE(CollisionTest);
DRAWABLE_NATIVE(CollisionGroupTest);

// Cursors, object replacement, links and network (drawable_natives_links.cpp).
DRAWABLE_NATIVE(ChangeCursor);
DRAWABLE_NATIVE(ChangeToCursor);
DRAWABLE_NATIVE(ChangeCursorRes);
DRAWABLE_NATIVE(ShowCursor);
DRAWABLE_NATIVE(ChangeCursorObject);
DRAWABLE_NATIVE(GrabKeyboard);
DRAWABLE_NATIVE(ReleaseKeyboard);
DRAWABLE_NATIVE(GrabMouse);
DRAWABLE_NATIVE(ReleaseMouse);
DRAWABLE_NATIVE(Replace);
DRAWABLE_NATIVE(ReplaceChild);
DRAWABLE_NATIVE(LoadHyperLink);
DRAWABLE_NATIVE(Submit);
DRAWABLE_NATIVE(HTTPCommand);
DRAWABLE_NATIVE(HitChild);
DRAWABLE_NATIVE(SetFrameMap);
DRAWABLE_NATIVE(SetFrame);
DRAWABLE_NATIVE(EditMemo);

#undef DRAWABLE_NATIVE

}  // namespace drawable_natives
