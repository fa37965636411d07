/*
 * Registers the script side of drawables and sensors: classes, fields with their defaults, events,
 * enumerations and native methods. InitializeDrawableClasses drives it and does nothing once the
 * "Drawable" slot is filled. Types are found by name or by kernel slot at the moment a field or
 * method is added, so the order of the steps carries meaning: enumerations, sensors and the cursor
 * class come before "Drawable", and "Sizable" and its heirs after it. Field places are measured on
 * short-lived sample objects, which ties each script field to the C++ member of the real class.
 */
#include "engine/platform/drawable_class.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "engine/core/memory.h"
#include "engine/platform/blank.h"
#include "engine/platform/data_sheet.h"
#include "engine/platform/drag_sensor.h"
#include "engine/platform/drawable_natives.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/sensor.h"
#include "engine/platform/wym_cursor.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_io.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/type_tuple.h"

namespace {

using namespace drawable_natives;

// The mark that the fields "user_cursor", "sensor", "target" and "group"
// carry in their descriptor (ObjFrozenName::options).
constexpr unsigned long kFieldMark = 0x1;

using Method = NativeMethod;

// The same last parameter for the many methods that can redraw at once; sharing it keeps its name
// and type alike in all of them.
constexpr NativeParameter kUpdate{"update", "Bool"};

// Passes RegisteredTypeOrAny as the lookup for the type names in the tables. A type has to be
// registered before the table that names it is added, or the name does not resolve to that type.
void AddMethods(ObjType* cls, std::initializer_list<Method> methods) {
  AddNativeMethods(cls, methods, 1, RegisteredTypeOrAny);
}

// Codes count up from 0 in list order: {"Back", "Stick", "Slide"} gives 0, 1 and 2. Putting a new
// name in the middle renumbers those after it, so code that compares with the numbers would have
// to follow. An empty list gives an enumeration whose names the caller adds with codes of its own.
TypeEnum* MakeEnum(const char* name, std::initializer_list<const char*> names) {
  auto* type = new TypeEnum(name);
  unsigned short code = 0;
  for (const char* item : names) type->AddName(item, code++);
  return type;
}

// Describes the C++ struct HitStruct to scripts. The offsets come from the struct itself, so a
// moved member is followed, but a renamed or retyped one must be changed here too. The slot of
// "Drawable" is read for "hit" and has to be filled by then.
void MakeHitStruct() {
  auto* hit = new TypeTuple("HitStruct");
  hit->AddElement("new_pos", KernelType(kKernelXYZScale), offsetof(HitStruct, new_pos), static_cast<ObjExpr*>(nullptr));
  hit->AddElement("new_dir", KernelType(kKernelXYZScale), offsetof(HitStruct, new_dir), static_cast<ObjExpr*>(nullptr));
  hit->AddElement("hit", KernelType(kKernelDrawable), offsetof(HitStruct, hit), static_cast<ObjExpr*>(nullptr));
  // Comes after the last element, so that the finished list is what gets initialized.
  hit->Initialize();
}

// The methods up to "GetViewHolder", in their order of registration.
void AddStateAndGeometryMethods(ObjType* drawable) {
  // Each entry gives the script name, the result type or null for none, the native function and
  // the parameters in call order. The parameter lists are the contract with the native functions:
  // swapping two entries, such as "steps" and "center" of "Rotating", changes what a script's
  // arguments mean without any error in the C++ code.
  AddMethods(
      drawable,
      {
          {"Update", nullptr, Update, {}, false},
          {"Hidden", "Bool", Hidden, {}},
          {"Hide", nullptr, Hide, {kUpdate}},
          {"ConfigureChildren", nullptr, ConfigureChildren, {}},
          {"Reset", nullptr, Reset, {}},
          {"Show", nullptr, Show, {kUpdate}},
          {"DisableErase", nullptr, DisableErase, {}, false},
          {"EnableErase", nullptr, EnableErase, {}, false},
          {"Replace", nullptr, Replace, {{"name", "String"}, {"obj_type", "Type"}, kUpdate}},
          {"ReplaceChild",
           nullptr,
           ReplaceChild,
           {{"child", "String"}, {"name", "String"}, {"obj_type", "Type"}, kUpdate}},
          {"Move", nullptr, Move, {{"x", "GeoScalar"}, {"y", "GeoScalar"}, kUpdate}},
          {"MoveTo", nullptr, MoveTo, {{"x", "GeoScalar"}, {"y", "GeoScalar"}, kUpdate}},
          {"MoveR", nullptr, MoveR, {{"x", "GeoScalar"}, {"y", "GeoScalar"}, kUpdate}},
          {"Center", nullptr, Center, {kUpdate}},
          {"Resize", nullptr, Resize, {{"w", "GeoScalar"}, {"h", "GeoScalar"}, kUpdate}},
          {"ResizeR", nullptr, ResizeR, {{"w", "GeoScalar"}, {"h", "GeoScalar"}, kUpdate}},
          {"SetCenter", nullptr, SetCenter, {{"center", "XYScale"}}},
          {"Rotate", nullptr, Rotate, {{"angle", "Angle"}, {"center", "XYScale"}, kUpdate}},
          {"Shear", nullptr, Shear, {{"shear", "XYScale"}, {"center", "XYScale"}, kUpdate}},
          {"Scale", nullptr, Scale, {{"scale", "XYScale"}, {"center", "XYScale"}, kUpdate}},
          {"Transform",
           nullptr,
           Transform,
           {{"center", "XYScale"},
            {"scale", "XYScale"},
            {"angle", "Angle360"},
            {"shear", "XYScale"},
            {"translate", "XY"},
            kUpdate}},
          // The animation starters answer "Drawable" until the class
          // "KPAnimation" registers and takes their result type over.
          {"Rotating",
           "Drawable",
           Rotating,
           {{"angle", "Angle"},
            {"group", "String"},
            {"steps", "Int"},
            {"center", "XYZScale"},
            {"axis", "XYZScale"},
            {"interval", "Time"}}},
          {"Rotating2",
           "Drawable",
           Rotating2,
           {{"angle1", "Angle"},
            {"angle2", "Angle"},
            {"group", "String"},
            {"steps", "Int"},
            {"center", "XYZScale"},
            {"axis", "XYZScale"},
            {"interval", "Time"}}},
          {"MoveOnPath",
           "Drawable",
           MoveOnPath,
           {{"path", "Outline"}, {"group", "String"}, {"steps", "Int"}, {"change_ori", "Bool"}, {"interval", "Time"}}},
          {"Moving",
           "Drawable",
           Moving,
           {{"position", "XYZ"}, {"group", "String"}, {"steps", "Int"}, {"change_ori", "Bool"}, {"interval", "Time"}}},
          {"Moving2",
           "Drawable",
           Moving2,
           {{"position1", "XYZ"},
            {"position2", "XYZ"},
            {"group", "String"},
            {"steps", "Int"},
            {"change_ori", "Bool"},
            {"interval", "Time"}}},
          {"Scaling",
           "Drawable",
           Scaling,
           {{"scale", "XYZScale"},
            {"group", "String"},
            {"steps", "Int"},
            {"center", "XYZScale"},
            {"interval", "Time"}}},
          {"Scaling2",
           "Drawable",
           Scaling2,
           {{"scale1", "XYZScale"},
            {"scale2", "XYZScale"},
            {"group", "String"},
            {"steps", "Int"},
            {"center", "XYZScale"},
            {"interval", "Time"}}},
          {"GetBoundRect", "XYWH", GetBoundRect, {}},
          {"Width", "GeoScalar", Width, {}},
          {"Height", "GeoScalar", Height, {}},
          {"RawSize", "WH", RawSize, {}},
          {"X", "GeoScalar", X, {}},
          {"AbsX", "GeoScalar", AbsX, {}},
          {"ViewX", "GeoScalar", ViewX, {}},
          {"Y", "GeoScalar", Y, {}},
          {"AbsY", "GeoScalar", AbsY, {}},
          {"ViewY", "GeoScalar", ViewY, {}},
          {"Raise", nullptr, Raise, {kUpdate}},
          {"RaiseOne", nullptr, RaiseOne, {kUpdate}},
          {"Lower", nullptr, Lower, {kUpdate}},
          {"LowerOne", nullptr, LowerOne, {kUpdate}},
          {"PlaceInFront", nullptr, PlaceInFront, {{"obj", "Object"}, kUpdate}},
          {"GetViewHolder", "Drawable", GetViewHolder, {}},
      });
}

// The methods from "ChangeCursor" to "HitIn", in their order of
// registration; "HTTPMethod" is made where "Submit" first needs it.
void AddPointerAndLinkMethods(ObjType* drawable) {
  // Nothing in this first table names "HTTPMethod", so it can be added before that enumeration
  // exists.
  AddMethods(drawable, {
                           {"ChangeCursor", nullptr, ChangeCursor, {{"name", "String"}}},
                           {"ChangeToCursor", nullptr, ChangeToCursor, {{"cursor", "Cursor"}}},
                           {"ChangeCursorRes", nullptr, ChangeCursorRes, {{"resource", "String"}}},
                           {"ShowCursor", nullptr, ShowCursor, {{"cursor", "String"}}},
                           {"ChangeCursorObject",
                            nullptr,
                            ChangeCursorObject,
                            {{"obj_type", "Type"}, {"x_hot", "GeoScalar"}, {"y_hot", "GeoScalar"}}},
                           {"GrabKeyboard", nullptr, GrabKeyboard, {}, false},
                           {"ReleaseKeyboard", "Bool", ReleaseKeyboard, {}},
                           {"GrabMouse", nullptr, GrabMouse, {}, false},
                           {"ReleaseMouse", nullptr, ReleaseMouse, {}, false},
                           {"Print", nullptr, Print, {{"option", "PrintOption"}, {"dialogue", "Bool"}}},
                           {"WhatIsThis", nullptr, WhatIsThis, {{"floating", "Bool"}, {"path", "String"}}},
                           {"ObjectPath", "String", ObjectPath, {}},
                       });
  // "GET" gets code 0 and "POST" code 1. The table has to be split here, because the next one
  // looks the enumeration up by name.
  MakeEnum("HTTPMethod", {"GET", "POST"});
  AddMethods(drawable,
             {
                 {"Submit", "String", Submit, {{"action", "String"}, {"method", "HTTPMethod"}, {"wait", "Bool"}}},
                 {"HTTPCommand",
                  "String",
                  HTTPCommand,
                  {{"path", "String"}, {"method", "HTTPMethod"}, {"data", "String"}, {"wait", "Bool"}}},
                 {"HitAt", "Bool", HitAt, {{"x", "GeoScalar"}, {"y", "GeoScalar"}}},
                 {"HitChild", "Object", HitChild, {{"x", "GeoScalar"}, {"y", "GeoScalar"}}},
                 {"HitWith", "Bool", HitWith, {{"obj", "Object"}}},
                 {"HitIn", "Object", HitIn, {{"container", "Object"}}},
             });
}

// The collision methods and the rest, in their order of registration;
// "HitStruct" is made where the collision methods first need it.
void AddCollisionAndOtherMethods(ObjType* drawable) {
  // Must follow the filling of the "Drawable" slot, which InitializeDrawableClass does just before
  // calling this function.
  MakeHitStruct();
  // "BounceStyle" is looked up here as well; InitializeDrawableClasses has made it before any
  // class is registered.
  AddMethods(drawable,
             {
                 {"CollisionTest",
                  "HitStruct",
                  CollisionTest,
                  {{"next_move", "XYZScale"}, {"other", "Drawable"}, {"bounce", "BounceStyle"}}},
                 {"CollisionGroupTest",
                  "HitStruct",
                  CollisionGroupTest,
                  {{"next_move", "XYZScale"}, {"group", "String"}, {"bounce", "BounceStyle"}}},
                 {"SetColor", nullptr, SetColor, {{"color", "RGBA"}, {"change_alpha", "Bool"}, kUpdate}},
                 {"SetRGBAIntensity",
                  nullptr,
                  SetRGBAIntensity,
                  {{"red", "Float01"}, {"green", "Float01"}, {"blue", "Float01"}, {"alpha", "Float01"}, kUpdate}},
                 {"SetTransparency", nullptr, SetTransparency, {{"trans", "Float"}, kUpdate}},
                 {"GetText", "String", GetText, {}},
                 // Like the content-loading methods of "Object", a compiled
                 // call records the folder of the script that holds it.
                 {"LoadHyperLink", "Drawable", LoadHyperLink, {{"link", "String"}, {"target", "String"}}},
                 {"SetFrameMap", nullptr, SetFrameMap, {{"map", "Integers"}}},
                 {"SetFrame", nullptr, SetFrame, {{"frame", "Int"}}},
                 {"Disable", nullptr, Disable, {kUpdate}},
                 {"Enable", nullptr, Enable, {kUpdate}},
                 {"GetRegString", "String", GetRegString, {}},
                 {"SetRegString", nullptr, SetRegString, {{"string", "String"}}},
                 {"EditMemo",
                  "String",
                  EditMemo,
                  {{"category", "String"},
                   {"memo", "String"},
                   {"current", "String"},
                   {"title", "String"},
                   {"help", "String"}}},
             });
}

// Adds the fields that scripts can read and write directly. The order of the calls is the order of
// registration.
void AddDrawableFields(ObjType* drawable) {
  // A real object is made because the place of a member is measured from its address inside a
  // living instance.
  auto* sample = new NamedDrawingObject(drawable->ClassID(), nullptr);
  Value unset = ZeroValue();
  // The default of x and y, 100000, is a mark for "no place given", unlike 0, which would be a
  // valid place. Starting from ZeroValue clears the rest of the value before the float is written.
  unset.f = 100000.0f;
  // Adds one field and, when asked, marks its descriptor with kFieldMark. The last argument
  // decides that, so a field moved or copied in the list below should bring its own flag along.
  auto field = [&](const char* name, ObjType* type, FieldPlace place, Value fallback, bool marked) {
    ObjFrozenName* added = drawable->AddField(name, type, place, fallback, 1);
    if (marked) MarkField(added, kFieldMark);
  };
  field("x", KernelType(kKernelGeoScalar), FieldAt(sample, &sample->x), unset, false);
  field("y", KernelType(kKernelGeoScalar), FieldAt(sample, &sample->y), unset, false);
  field("draw_style", KernelType(kKernelDrawStyle), FieldAt(sample, &sample->draw_style), ZeroValue(), false);
  // "Cursor" and "Sensor" are looked up by name, which is why their classes are set up before
  // "Drawable" in InitializeDrawableClasses.
  field("user_cursor", RegisteredTypeOrAny("Cursor"), FieldAt(sample, &sample->user_cursor), ZeroValue(), true);
  field("sensor", RegisteredTypeOrAny("Sensor"), FieldAt(sample, &sample->sensor), ZeroValue(), true);
  field("link", KernelType(kKernelFileName), FieldAt(sample, &sample->link), ZeroValue(), false);
  field("target", KernelType(kKernelString), FieldAt(sample, &sample->target), ZeroValue(), true);
  field("group", KernelType(kKernelString), FieldAt(sample, &sample->group), ZeroValue(), true);
  // The sample may go once the last place has been measured; the fields keep no pointer into it.
  TreeNode::Free(sample);
}

// Builds the "Drawable" class on top of "Object". The events, fields and first two groups of
// methods are added before the class takes its kernel slot, the collision methods after it,
// because their struct reads that slot.
void InitializeDrawableClass() {
  auto* drawable = new MakingClass<NamedDrawingObject>("Drawable", KernelType(kKernelObject));
  // Declares each event with the names and types of the arguments its handler gets. Some of these
  // types, such as "KPAnimation", are plain names here like those in the method tables.
  DeclareEvents(drawable, {
      {"OnCreation", {}},
      {"OnDisplay", {}},
      {"OnLButtonPress", {{"pos", "XY"}, {"key_status", "Int"}}},
      {"OnRButtonPress", {{"pos", "XY"}, {"key_status", "Int"}}},
      {"OnMButtonPress", {{"pos", "XY"}, {"key_status", "Int"}}},
      {"OnLButtonRelease", {{"pos", "XY"}, {"key_status", "Int"}}},
      {"OnRButtonRelease", {{"pos", "XY"}, {"key_status", "Int"}}},
      {"OnMButtonRelease", {{"pos", "XY"}, {"key_status", "Int"}}},
      {"OnCursorEnter", {{"pos", "XY"}}},
      {"OnCursorLeave", {{"pos", "XY"}}},
      {"OnCursorMove", {{"pos", "XY"}}},
      {"OnDrag", {{"pos", "XY"}}},
      {"OnActivate", {}},
      {"OnDeactivate", {}},
      {"OnKey", {{"key", "KeySym"}}},
      {"OnDropFiles", {{"files", "Strings"}}},
      {"OnFocus", {}},
      {"OnLoseFocus", {}},
      {"OnGrab", {}},
      {"OnLoseGrab", {}},
      {"OnMoveWindow", {{"pos", "WH"}}},
      {"OnChangePos", {{"pos", "XY"}}},
      {"OnChangeSize", {{"size", "WH"}}},
      {"OnMoved", {}},
      {"OnShow", {}},
      {"OnHide", {}},
      {"OnChildAdded", {{"child", "Drawable"}}},
      {"OnChildRemoved", {{"child", "Drawable"}}},
      {"OnChildMoved", {{"child", "Drawable"}}},
      {"OnChildResized", {{"child", "Drawable"}}},
      {"OnChildReparented", {{"child", "Drawable"}}},
      {"OnChildRemoving", {{"child", "Drawable"}}},
      {"OnReparent", {}},
      {"OnItemDropped", {{"pos", "XY"}, {"item", "Drawable"}}},
      {"OnLoadInstanceMenu", {}},
      {"OnAnimationStart", {{"animation", "Object"}}},
      {"OnAnimationStop", {{"animation", "Object"}}},
      {"OnKPAnimationStart", {{"kpa", "KPAnimation"}}},
      {"OnKPAnimationStop", {{"kpa", "KPAnimation"}}},
      {"OnHTTPFinish", {{"string", "String"}, {"leng", "Int"}}},
      {"OnDownloadStart", {{"website", "String"}, {"path", "String"}, {"file", "String"}}},
      {"OnDownloading", {{"file_size", "Int"}, {"loaded_size", "Int"}}},
      {"OnDownloadFinish", {{"success", "Bool"}}},
      {"OnDisplayUnmatch", {}},
      {"OnKPAnimationStep", {{"kpa", "KPAnimation"}, {"step", "Int"}}},
      {"OnKPSectionEnd", {{"kpsec", "KPSection"}}},
      {"OnAnimationEnd", {{"animation", "Animation"}}},
      {"OnFileActivate", {{"file", "String"}, {"hint", "String"}}},
      {"OnFileSelected", {{"path", "FileName"}}},
  });
  // Fields go in before the methods, so the class has its data layout when the first method is
  // added.
  AddDrawableFields(drawable);
  AddStateAndGeometryMethods(drawable);
  AddPointerAndLinkMethods(drawable);
  // "HitStruct" holds a "Drawable": the class takes its slot first.
  PutKernelType(kKernelDrawable, drawable);
  // These come last since "HitStruct" needs the slot filled on the line above.
  AddCollisionAndOtherMethods(drawable);
}

// "Sizable" with its width and height, "Blank" with its clip outline and
// "Eraser".
void InitializeSizableClasses() {
  // The base class is read from the "Drawable" slot, so InitializeDrawableClass has to have run.
  auto* sizable = new MakingClass<Sizable>("Sizable", KernelType(kKernelDrawable));
  DeclareEvents(sizable, {
      {"OnSizeChanged", {}},
  });
  PutKernelType(kKernelSizable, sizable);
  auto* blank = new MakingClass<Blank>("Blank", sizable);
  // One "Blank" serves to measure for two classes: width and height belong to Sizable, which Blank
  // inherits, and clip to Blank itself. Each field is still added to the class that owns it, so
  // that all heirs of "Sizable" get width and height.
  auto* sample = new Blank(blank->ClassID(), nullptr, nullptr);
  Value unset = ZeroValue();
  // A size cannot be negative, so -1 can stand for a width or height that was not given, while 0
  // stays a usable size.
  unset.f = -1.0f;
  sizable->AddField("width", KernelType(kKernelGeoDimension), FieldAt(sample, &sample->width), unset, 1);
  sizable->AddField("height", KernelType(kKernelGeoDimension), FieldAt(sample, &sample->height), unset, 1);
  blank->AddField("clip", RegisteredTypeOrAny("Outline"), FieldAt(sample, &sample->clip), ZeroValue(), 1);
  // Freed only after width, height and clip have all been measured on it.
  TreeNode::Free(sample);
  // "Eraser" gets everything from "Blank"; no field or event is added for it here.
  new MakingClass<Eraser>("Eraser", blank);
}


// ---- Sensors ----------------------------------------------------------------------------------

// A default of three floats, which the field's descriptor owns.
Value FloatTripleValue(float x, float y, float z) {
  // If the allocation fails, the value stays zero, and the field then has a null default instead
  // of a triple.
  Value v = ZeroValue();
  v.p = MemAlloc(3 * sizeof(float));
  if (v.p) {
    // The numbers are gathered in a local array and copied as one block of 12 bytes, as the value
    // holds just an untyped pointer.
    const float triple[3] = {x, y, z};
    std::memcpy(v.p, triple, sizeof triple);
  }
  return v;
}

// A new sensor is active, and so is one written without "active": only an
// inactive sensor is written with it.
void AddSensorFields(ObjClass* cls) {
  SampleFields<Sensor> fields(cls);
  // The media module registers "Sound" later; until then any object.
  ObjType* sound = RegisteredTypeOr("Sound", kKernelObject);
  // The fields named without a default, such as "group" and the sounds, take the one that Add
  // supplies.
  fields.Add("active", KernelType(kKernelBool), &Sensor::active, IntValue(1));
  fields.Add("group", KernelType(kKernelString), &Sensor::group);
  fields.Add("grab_sound", sound, &Sensor::grab_sound);
  fields.Add("lose_sound", sound, &Sensor::lose_sound);
  fields.Add("press_sound", sound, &Sensor::press_sound);
  fields.Add("release_sound", sound, &Sensor::release_sound);
}

// The members belong to DragSensor, but the sample is of class T, so the places are measured
// within the class that is being registered.
template <class T>
void AddMotionFields(SampleFields<T>& fields, ObjType* limit, ObjType* style) {
  fields.Add("limit", limit, &DragSensor::limit);
  fields.Add("style", style, &DragSensor::style);
  // A sensor written without "interval" gets 50.
  fields.Add("interval", KernelType(kKernelTime), &DragSensor::interval, IntValue(50));
}

// Shared by the rotating and the moving sensor, so both start with the same defaults, 0.1 for the
// speed factor and 0.02 for the resistance. A change here reaches both classes.
template <class T>
void AddThrowFields(SampleFields<T>& fields) {
  fields.Add("speed_factor", KernelType(kKernelFloat), &DragSensor::speed_factor, FloatValue(0.1f));
  fields.Add("resistance", KernelType(kKernelFloat), &DragSensor::resistance, FloatValue(0.02f));
}

// Adds its motion fields one by one instead of through AddMotionFields, because "rotate_axis" and
// "center" stand between "limit" and "style" and the order of the calls is the order of
// registration. A field added to AddMotionFields therefore does not reach this class.
void AddSensorRotateFields(ObjClass* cls, ObjType* limit, ObjType* style) {
  SampleFields<SensorRotate> fields(cls);
  ObjType* triple = KernelType(kKernelXYZScale);
  fields.Add("limit", limit, &DragSensor::limit);
  // Each triple is a separate allocation, even with equal numbers. Sharing one block between two
  // fields would give it two owners.
  fields.Add("rotate_axis", triple, &SensorRotate::rotate_axis, FloatTripleValue(0, 0, 0));
  fields.Add("center", triple, &SensorRotate::center, FloatTripleValue(0, 0, 0));
  fields.Add("style", style, &DragSensor::style);
  fields.Add("interval", KernelType(kKernelTime), &DragSensor::interval, IntValue(50));
  AddThrowFields(fields);
  // The bounds of a rotation are single angles; AddSensorMoveFields uses the same two names for
  // triples, one number for each axis.
  fields.Add("max_limit", KernelType(kKernelAngle), &SensorRotate::max_limit);
  fields.Add("min_limit", KernelType(kKernelAngle), &SensorRotate::min_limit);
}

// Takes the common motion fields first, then the throw fields, and closes with the bounds as
// triples of zeros. `limit` has to be the "MoveLimit" type, whose codes differ from those of
// "RotationLimit".
void AddSensorMoveFields(ObjClass* cls, ObjType* limit, ObjType* style) {
  SampleFields<SensorMove> fields(cls);
  ObjType* triple = KernelType(kKernelXYZScale);
  AddMotionFields(fields, limit, style);
  AddThrowFields(fields);
  fields.Add("max_limit", triple, &SensorMove::max_limit, FloatTripleValue(0, 0, 0));
  fields.Add("min_limit", triple, &SensorMove::min_limit, FloatTripleValue(0, 0, 0));
}

// Registers what the touch sensor holds about a touch. None of these members comes from
// DragSensor, so neither AddMotionFields nor AddThrowFields applies.
void AddSensorTouchFields(ObjClass* cls) {
  SampleFields<SensorTouch> fields(cls);
  ObjType* triple = KernelType(kKernelXYZScale);
  ObjType* boolean = KernelType(kKernelBool);
  fields.Add("position", triple, &SensorTouch::position, FloatTripleValue(0, 0, 0));
  fields.Add("normal", triple, &SensorTouch::normal, FloatTripleValue(0, 0, 0));
  // Two numbers instead of three, so the default is a pair; a default has to match the size of its
  // field's type.
  fields.Add("tex_coord", KernelType(kKernelXYScale), &SensorTouch::tex_coord, FloatPairValue(0, 0));
  fields.Add("touch_time", KernelType(kKernelTime), &SensorTouch::touch_time);
  fields.Add("enter_time", KernelType(kKernelTime), &SensorTouch::enter_time);
  fields.Add("is_over", boolean, &SensorTouch::is_over);
  fields.Add("in_touch", boolean, &SensorTouch::in_touch);
}

}  // namespace

// Can be called on its own or through InitializeDrawableClasses. A registered "Sensor" makes a
// second call harmless, and without a script context nothing is registered.
void InitializeSensorClasses() {
  if (!g_scriptContext || RegisteredType("Sensor")) return;
  auto* motionStyle = new TypeSet("SMotionStyle");
  motionStyle->AddName("KeepMotion", 0);
  motionStyle->AddName("PingPong", 1);
  // The base comes first, as the other sensor classes are built on this pointer and inherit its
  // fields.
  auto* sensor = new MakingClass<Sensor>("Sensor", KernelType(kKernelObject));
  AddSensorFields(sensor);
  new MakingClass<SensorGroup>("SensorGroup", sensor);
  // Started empty because its codes are the kDimension constants and not the places in a list. The
  // names therefore keep their meaning if the lines are reordered.
  TypeEnum* rotationLimit = MakeEnum("RotationLimit", {});
  rotationLimit->AddName("DimensionXYZ", kDimensionXYZ);
  rotationLimit->AddName("DimensionX", kDimensionX);
  rotationLimit->AddName("DimensionY", kDimensionY);
  rotationLimit->AddName("DimensionZ", kDimensionZ);
  // Here the place in the list is the code: "DimensionXYZ" is 0, "DimensionXY" 1, "DimensionYZ" 2,
  // "DimensionZX" 3, and the single axes X, Y and Z are 4, 5 and 6. New names belong at the end.
  TypeEnum* moveLimit = MakeEnum("MoveLimit", {"DimensionXYZ", "DimensionXY", "DimensionYZ", "DimensionZX",
                                               "DimensionX", "DimensionY", "DimensionZ"});
  // Both motion sensors share the style set but get their own limit type, since a move can be held
  // to a plane of two axes while the rotation names offer single axes or all three.
  AddSensorRotateFields(new MakingClass<SensorRotate>("SensorRotate", sensor), rotationLimit, motionStyle);
  AddSensorMoveFields(new MakingClass<SensorMove>("SensorMove", sensor), moveLimit, motionStyle);
  auto* touch = new MakingClass<SensorTouch>("SensorTouch", sensor);
  AddSensorTouchFields(touch);
  // These events are declared for "SensorTouch" alone; the base and the two motion sensors have
  // none declared here. They carry no arguments, unlike the "OnDrag" of "Drawable", which passes a
  // position.
  DeclareEvents(touch, {
      {"OnPress", {}},
      {"OnRelease", {}},
      {"OnEnter", {}},
      {"OnLeave", {}},
      {"OnDrag", {}},
  });
}

// The entry point for the whole set. A filled "Drawable" slot shows that it has already run, so a
// repeated call changes nothing.
void InitializeDrawableClasses() {
  if (!g_scriptContext || KernelType(kKernelDrawable)) return;
  // Both enumerations are made before the classes because the method tables of "Drawable" look
  // them up by name: "Back" is 0, "Stick" 1 and "Slide" 2.
  MakeEnum("BounceStyle", {"Back", "Stick", "Slide"});
  MakeEnum("PrintOption", {"PixelToPixel", "ActualSize", "FitToPaper"});
  // Ahead of "Drawable", whose field "sensor" is typed with the class registered here.
  InitializeSensorClasses();
  // The field "user_cursor" holds a cursor.
  InitializeCursorBaseClass();
  InitializeDrawableClass();
  // Needs the slot that the call above fills, as "Sizable" is built on "Drawable".
  InitializeSizableClasses();
  // "ContentControl", the set "PageControlStyle" and "PageControl" come
  // with the content and page controls.
  RegisterDataSheetClasses();
}
