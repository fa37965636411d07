// The classes "ThumbViewSettings", "ObjectBrowserSettings", "ThumbViewer",
// "ImageBrowser" and "ObjectBrowser" with the browsers' natives.
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/files/thumb_frame.h"
#include "engine/files/thumb_viewer.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/objects/object_writer.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_stream.h"

namespace {

using namespace object_natives::values;

// Paths are compared as plain text, so two spellings of one folder count as different. With force
// left out the folder is focused again even when it is already the current one; a script passes
// force as false to skip that. A missing or empty path leaves the viewer as it is.
unsigned long SetViewerFilePath(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kPath, kUpdate, kForce };
  ThumbViewer* viewer = ThumbViewerOf(self);
  const char* folder = TextArg(args, kPath);
  if (!viewer || !folder || !*folder) return 0;
  const bool force = BoolArg(args, kForce, true);
  if (force || !viewer->path || std::string(viewer->path) != folder)
    viewer->FocusPath(folder, BoolArg(args, kUpdate, true));
  return 0;
}

// The script gets a new string list holding its own copy of each path, filled slot by slot since
// the stream is created with exactly files.size() entries. Without a viewer the list is empty
// rather than null, so a script can loop over it unchecked.
unsigned long GetSelectedFiles(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  ThumbViewer* viewer = ThumbViewerOf(self);
  const std::vector<std::string> files = viewer ? viewer->GetSelectedFiles() : std::vector<std::string>();
  StringStream* list = NewStringStream(files.size());
  char** texts = list->Texts();
  for (size_t i = 0; i < files.size(); ++i) texts[i] = NewString(files[i].c_str());
  result.Clearance();
  Value value = ZeroValue();
  value.p = list;
  result = TaggedValue(KernelType(kKernelStrings), value);
  return 0;
}

unsigned long SaveViewerThumbInfo(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kSaveImage };
  if (ThumbViewer* viewer = ThumbViewerOf(self)) viewer->SaveThumbInfo(BoolArg(args, kSaveImage, true));
  return 0;
}

// This one function answers both GetThumbFrame and GetDirFrame in the method table below, so a
// change here alters both script methods. The frame may be the favourites strip instead of the
// main frame.
unsigned long GetThumbFrame(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  ThumbViewer* viewer = ThumbViewerOf(self);
  SetObject(result, viewer ? viewer->GetThumbFrame() : nullptr);
  return 0;
}

// Backs both GetCurrentPath and GetFilePath, which differ only in the result type they declare to
// scripts.
unsigned long GetViewerPath(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  ThumbViewer* viewer = ThumbViewerOf(self);
  object_natives::values::SetText(result, viewer ? viewer->path : nullptr, kKernelString);
  return 0;
}

// Does nothing when CompositeSettings is not registered yet or the settings class already exists.
void RegisterSettings() {
  ObjType* base = RegisteredType("CompositeSettings");
  if (!base || RegisteredType("ThumbViewSettings")) return;
  auto* cls = new MakingClass<ThumbViewSettings>("ThumbViewSettings", base);
  SampleFields<ThumbViewSettings> f(cls);
  ObjType* scalar = KernelType(kKernelGeoScalar);
  f.Add("thumb_wh", KernelType(kKernelWH), &ThumbViewSettings::thumb_wh);
  f.Add("left_w", scalar, &ThumbViewSettings::left_w);
  f.Add("top_h", scalar, &ThumbViewSettings::top_h);
  f.Add("focus_dir", KernelType(kKernelString), &ThumbViewSettings::focus_dir);
  f.Add("focus_icon", KernelType(kKernelString), &ThumbViewSettings::focus_icon);
  // Both script classes are built on the same C++ type, with ObjectBrowserSettings deriving from
  // ThumbViewSettings. The member topleft_w therefore exists in each settings object, but only the
  // object browser's class declares it as a field.
  auto* objects = new MakingClass<ThumbViewSettings>("ObjectBrowserSettings", cls);
  SampleFields<ThumbViewSettings>(objects).Add("topleft_w", scalar, &ThumbViewSettings::topleft_w);
}

}  // namespace

// Frame and ThumbViewerStyle have to be registered before this call: without either one it returns
// with nothing registered, and it can then be called again. Once ThumbViewer exists, further calls
// have no effect.
void InitializeThumbViewerClasses() {
  ObjType* frame = RegisteredType("Frame");
  ObjType* style = RegisteredType("ThumbViewerStyle");
  if (!g_scriptContext || !frame || !style || RegisteredType("ThumbViewer")) return;
  RegisterSettings();
  auto* cls = new MakingClass<ThumbViewer>("ThumbViewer", frame);
  DeclareEvents(cls, {
      {"OnDirChanged", {}},
      {"OnFileActivated", {{"file", "Strings"}}},
      {"OnItemSelectRelease", {{"item", "Drawable"}}},
  });
  SampleFields<ThumbViewer> f(cls);
  ObjType* text = KernelType(kKernelString);
  f.Add("style", style, &ThumbViewer::style);
  f.Add("path", text, &ThumbViewer::path);
  f.Add("toolset", text, &ThumbViewer::toolset);
  // The old spelling is read but never written.
  MarkField(f.Add("catagory", text, &ThumbViewer::category), kFieldNotSaved);
  // Both spellings point at the same member, so a value read under either name ends up in
  // category.
  f.Add("category", text, &ThumbViewer::category);
  f.Add("sub_cat", text, &ThumbViewer::sub_cat);
  f.Add("menu", text, &ThumbViewer::menu);
  constexpr NativeParameter kUpdate{"update", "Bool"};
  AddNativeMethods(cls,
                   {
                       {"SetFilePath", nullptr, SetViewerFilePath, {{"path", "FolderName"}, kUpdate, {"force", "Bool"}}},
                       {"GetSelectedFiles", "Strings", GetSelectedFiles, {}},
                       {"SaveThumbInfo", nullptr, SaveViewerThumbInfo, {{"save_image", "Bool"}}},
                       {"GetThumbFrame", "ThumbFrame", GetThumbFrame, {}},
                       {"GetDirFrame", "Frame", GetThumbFrame, {}},
                       {"GetCurrentPath", "String", GetViewerPath, {}},
                       {"GetFilePath", "FolderName", GetViewerPath, {}},
                   },
                   1, RegisteredTypeOrAny);
  // The two browsers take ThumbViewer's class as their base, so they are created after its events,
  // fields and natives have been declared on it and add none of their own here.
  new MakingClass<ImageBrowser>("ImageBrowser", cls);
  new MakingClass<ObjectBrowser>("ObjectBrowser", cls);
}
