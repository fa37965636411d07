// The set "FileViewStyle", the enumeration "FileDialogType" and the class
// "FileView" (on "Frame") with its native.
#include "engine/app/library/library_values.h"
#include "engine/core/memory.h"
#include "engine/files/file_view.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/type_stream.h"

namespace {

using namespace object_natives::values;

// Gives scripts their view of the file list: a style set, a dialog type enumeration and the class
// built on "Frame". InitializeFileViewClasses drives the rest and makes the style set first, since
// the "style" field needs its type. The native GetSelectedFiles asks the view behind the script
// object for its paths and hands them back as one block of strings.
ObjType* RegisterFileViewStyle() {
  auto* set = new TypeSet("FileViewStyle");
  // The place in the list is the number passed on, "PressToAct" 0 up to "ColumnShow" 3, so a new
  // name belongs at the end.
  unsigned short bit = 0;
  for (const char* name : {"PressToAct", "ListShow", "DetailShow", "ColumnShow"}) set->AddName(name, bit++);
  return set;
}

void RegisterFileDialogType() {
  auto* type = new TypeEnum("FileDialogType");
  // Codes follow the order of the names: "Load" is 0, "PickFileOrFolder" 5.
  unsigned short code = 0;
  for (const char* name : {"Load", "Save", "Pick", "PickFolder", "Multiple", "PickFileOrFolder"})
    type->AddName(name, code++);
}

unsigned long GetSelectedFiles(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kFolder };
  FileView* view = FileViewOf(self);
  std::vector<std::string> paths;
  if (view) paths = view->GetSelectedFiles(BoolArg(args, kFolder, false));
  // With nothing selected, or no view behind the object, no stream is made and the result is set
  // from a null block.
  StringStream* stream = paths.empty() ? nullptr : NewStringStream(int(paths.size()));
  for (size_t i = 0; stream && i < paths.size(); ++i) stream->Texts()[i] = NewString(paths[i].c_str());
  library_values::SetBlock(result, kKernelStrings, stream);
  return 0;
}

}  // namespace

void InitializeFileViewClasses() {
  ObjType* frame = RegisteredType("Frame");
  // Without a context or "Frame" nothing is registered, and a second call stops here because
  // "FileView" then exists.
  if (!g_scriptContext || !frame || RegisteredType("FileView")) return;
  ObjType* style = RegisterFileViewStyle();
  RegisterFileDialogType();
  auto* cls = new MakingClass<FileView>("FileView", frame);
  DeclareEvents(cls, {
      {"OnFileSelected", {{"file", "Strings"}}},
      {"OnFileActivated", {{"file", "Strings"}}},
      {"OnFileSelectChanged", {}},
  });
  SampleFields<FileView> f(cls);
  f.Add("style", style, &FileView::style);
  f.Add("path", KernelType(kKernelFileName), &FileView::path);
  f.Add("filter", KernelType(kKernelString), &FileView::filter);
  AddNativeMethods(cls, {{"GetSelectedFiles", "Strings", GetSelectedFiles, {{"folder", "Bool"}}}}, 1,
                   RegisteredTypeOrAny);
}
