// The classes "DirectoryView" (on "Frame") and "FileInput" (on "Sizable")
// with the file input's natives.
#include <algorithm>
#include <string>

#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/files/directory_view.h"
#include "engine/files/file_input.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

using namespace object_natives::values;

// Field options: an object the owner follows; a second name of a field,
// read in script text but never written.
constexpr unsigned long kReferenceField = 0x400;
constexpr unsigned long kSecondNameField = 0x10000;

// An empty line gives a null string rather than an empty one, and so does an object that is no
// file input.
unsigned long GetFilePath(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  FileInput* input = FileInputOf(self);
  const std::string text = input ? input->LineText() : std::string();
  SetText(result, text.empty() ? nullptr : text.c_str(), kKernelString);
  return 0;
}

// A missing path empties the line. "update" counts as true when the script leaves it out.
unsigned long SetFilePath(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kPath, kUpdate };
  if (FileInput* input = FileInputOf(self)) {
    // The system's form of the path: '/' separators.
    std::string path = TextArg(args, kPath) ? GetOSDirPath(TextArg(args, kPath)) : "";
    // Works on the string's own copy, so what GetOSDirPath returned is not altered; a remaining
    // "a\b" becomes "a/b".
    std::replace(path.begin(), path.end(), '\\', '/');
    input->SetLineText(path.c_str(), BoolArg(args, kUpdate, true));
  }
  return 0;
}

// Needs an input that is a TextLine. With another control, or none, the call does nothing and
// still returns 0.
unsigned long PopEdit(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kTitle };
  FileInput* input = FileInputOf(self);
  if (auto* line = input ? dynamic_cast<TextLine*>(input->input) : nullptr) line->StartPopupEdit(TextArg(args, kTitle));
  return 0;
}

// Makes the class on the given base and ties its script fields to the members of FileInput. The
// field types are looked up by name at this moment, so types registered later are not found.
void RegisterFileInput(ObjType* sizable) {
  auto* cls = new MakingClass<FileInput>("FileInput", sizable);
  DeclareEvents(cls, {
      {"OnStartPick", {}},
      {"OnSelect", {}},
  });
  SampleFields<FileInput> f(cls);
  ObjType* text = KernelType(kKernelString);
  ObjType* flag = KernelType(kKernelBool);
  // Both spellings are bound to the same member, so a script using either reaches one value. The
  // mark on this one keeps it from being written out a second time.
  MarkField(f.Add("catagory", text, &FileInput::category), kSecondNameField);
  f.Add("category", text, &FileInput::category);
  // The input and the button are followed, not plain values, hence the mark on both fields.
  MarkField(f.Add("input", RegisteredTypeOrObject("TextInput"), &FileInput::input), kReferenceField);
  MarkField(f.Add("pick_btn", RegisteredTypeOrObject("AbstractButton"), &FileInput::pick_btn), kReferenceField);
  f.Add("path", text, &FileInput::path);
  f.Add("pick_folder", flag, &FileInput::pick_folder);
  f.Add("no_history", flag, &FileInput::no_history);
  f.Add("check_valid", flag, &FileInput::check_valid);
  f.Add("dont_check", flag, &FileInput::dont_check);
  // The enumeration is registered together with the file view, which RegisterFilesModule lists
  // before the folder controls. That order has to stay for the name to be found here.
  f.Add("dialog_type", RegisteredTypeOrObject("FileDialogType"), &FileInput::dialog_type);
  f.Add("dialog_title", text, &FileInput::dialog_title);
  AddNativeMethods(cls,
                   {{"GetFilePath", "String", GetFilePath, {}},
                    {"SetFilePath", nullptr, SetFilePath, {{"path", "String"}, {"update", "Bool"}}},
                    {"PopEdit", nullptr, PopEdit, {{"title", "String"}}}},
                   1, RegisteredTypeOrAny);
}

}  // namespace

// Both classes are made in one call, so testing for "DirectoryView" is enough to keep "FileInput"
// from being registered twice. If either base type is missing, neither class is made.
void InitializeFolderControlClasses() {
  ObjType* frame = RegisteredType("Frame");
  ObjType* sizable = KernelType(kKernelSizable);
  if (!g_scriptContext || !frame || !sizable || RegisteredType("DirectoryView")) return;
  auto* view = new MakingClass<DirectoryView>("DirectoryView", frame);
  SampleFields<DirectoryView> f(view);
  f.Add("dir", KernelType(kKernelString), &DirectoryView::dir);
  RegisterFileInput(sizable);
}
