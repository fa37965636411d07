// The set "ThumbViewerStyle" and the class "ThumbFrame" (on "Frame") with
// its natives.
#include "engine/files/image_thumb.h"
#include "engine/files/thumb_frame.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"

namespace {

using namespace object_natives::values;

// Each name's place in the array is the number passed to AddName, so the order has to match the
// bit positions of ThumbViewStyle. "Detail" is the thirteenth name and gets 12, as in
// kThumbViewDetail = 1u << 12. Inserting or dropping a name in the middle would shift all the
// later ones onto wrong bits; names without a constant in the enum still hold their place.
ObjType* RegisterThumbViewerStyle() {
  auto* set = new TypeSet("ThumbViewerStyle");
  const char* names[] = {
      "HideText",      "SingleColumn", "NoThumbing",  "AsOrganizer",   "ShowOrder",  "NoHeadFrame",   "NoButtonFrame",
      "AllowDragDrop", "NoInfoFrame",  "NoPopupInfo", "NoBorder",      "Small",      "Detail",        "HiddenBorder",
      "NoThumbSaving", "ResizeObject", "Translate",   "LosslessThumb", "ClicktoAct", "HideExtension", "ImageFileOnly"};
  int bit = 0;
  for (const char* name : names) set->AddName(name, bit++);
  return set;
}

// The enum gives argument positions and must keep the order of the parameter list registered in
// InitializeThumbFrameClass. With the defaults passed here, a script that names just a folder
// redraws but doesn't force a reload.
unsigned long SetFilePath(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kPath, kUpdate, kForce };
  if (ThumbFrame* frame = ThumbFrameOf(self))
    frame->SetFilePath(TextArg(args, kPath), BoolArg(args, kUpdate, true), BoolArg(args, kForce, false));
  return 0;
}

unsigned long SaveThumbInfo(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kSaveImage };
  if (ThumbFrame* frame = ThumbFrameOf(self)) frame->SaveThumbInfo(BoolArg(args, kSaveImage, true));
  return 0;
}

// The object may be null, in which case the frame works on its selected cells.
unsigned long UpdateCurrentThumb(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kObj, kUpdate };
  if (ThumbFrame* frame = ThumbFrameOf(self))
    frame->UpdateCurrentThumb(ObjectArg(args, kObj), BoolArg(args, kUpdate, true));
  return 0;
}

unsigned long SetFocusThumb(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kFilename, kUpdate, kNotify };
  if (ThumbFrame* frame = ThumbFrameOf(self))
    frame->SetFocusThumb(TextArg(args, kFilename), BoolArg(args, kUpdate, true), BoolArg(args, kNotify, true));
  return 0;
}

// Unlike the other natives here, this one answers through `result`, which is set on every path.
// With the scale already at 2, asking for 3 clamps to 2 again and answers false.
unsigned long SetThumbScale(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kScale };
  ThumbFrame* frame = ThumbFrameOf(self);
  const std::optional<double> scale = drawable_natives::NumberArg(args, kScale);
  // The order of the tests matters: `scale` is dereferenced only once both the frame and a number
  // are known to exist.
  SetBool(result, frame && scale && frame->SetThumbScale(float(*scale)));
  return 0;
}

}  // namespace

// "Frame" must be registered beforehand, otherwise this returns without registering anything. A
// second call finds "ThumbFrame" and returns, so the class and its style set aren't made twice.
void InitializeThumbFrameClass() {
  ObjType* base = RegisteredType("Frame");
  if (!g_scriptContext || !base || RegisteredType("ThumbFrame")) return;
  auto* cls = new MakingClass<ThumbFrame>("ThumbFrame", base);
  // Looks the class up by name, so it relies on the line above having registered it.
  RedeclareAsMade(RegisteredType("ThumbFrame"), {"layout"});
  DeclareEvents(cls, {
      {"OnThumbFinish", {}},
      {"OnFileDrop", {{"source", "String"}, {"dest", "String"}}},
      {"OnCategoryChange", {{"cat", "String"}}},
      {"OnFileInfo", {{"thumb", "ImageThumb"}}},
  });
  // Binds script field names to the members themselves, so scripts and C++ share the same storage.
  SampleFields<ThumbFrame> f(cls);
  ObjType* borderImage = RegisteredTypeOrObject("BorderImage");
  f.Add("path", KernelType(kKernelString), &ThumbFrame::path);
  // The style set is created here, past the early return above.
  f.Add("style", RegisterThumbViewerStyle(), &ThumbFrame::style);
  f.Add("filter", KernelType(kKernelString), &ThumbFrame::filter);
  f.Add("thumb_border", borderImage, &ThumbFrame::thumb_border);
  f.Add("menu", KernelType(kKernelString), &ThumbFrame::menu);
  f.Add("border", borderImage, &ThumbFrame::border);
  f.Add("select_border", borderImage, &ThumbFrame::select_border);
  // Shared by the three methods that take an "update" flag.
  constexpr NativeParameter kUpdate{"update", "Bool"};
  // Each entry holds the script name, the result type (null where nothing is answered), the
  // function and its parameters.
  AddNativeMethods(
      cls,
      {
          {"SetFilePath", nullptr, SetFilePath, {{"path", "FolderName"}, kUpdate, {"force", "Bool"}}},
          {"SaveThumbInfo", nullptr, SaveThumbInfo, {{"save_image", "Bool"}}},
          {"UpdateCurrentThumb", nullptr, UpdateCurrentThumb, {{"obj", "Object"}, kUpdate}},
          {"SetFocusThumb", nullptr, SetFocusThumb, {{"filename", "FileName"}, kUpdate, {"notify", "Bool"}}},
          {"SetThumbScale", "Bool", SetThumbScale, {{"scale", "Float"}}},
      },
      1, RegisteredTypeOrAny);
}
