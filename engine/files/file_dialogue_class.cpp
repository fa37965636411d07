// The classes "FileDialogFrame" (on "Frame") and "FileDialog" (on
// "Dialogue") with their native "GetSelectedFiles".
#include "engine/app/library/library_values.h"
#include "engine/core/memory.h"
#include "engine/files/file_dialogue.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_stream.h"

namespace {

using namespace object_natives::values;

void SetPaths(TaggedValue& result, const std::vector<std::string>& paths) {
  StringStream* stream = paths.empty() ? nullptr : NewStringStream(int(paths.size()));
  for (size_t i = 0; stream && i < paths.size(); ++i) stream->Texts()[i] = NewString(paths[i].c_str());
  library_values::SetBlock(result, kKernelStrings, stream);
}

unsigned long FrameSelectedFiles(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kFolder };
  FileDialogFrame* body = FileDialogFrameOf(self);
  SetPaths(result, body ? body->GetSelectedFiles(BoolArg(args, kFolder, false)) : std::vector<std::string>());
  return 0;
}

unsigned long DialogueSelectedFiles(NamedObject* self, NativeArguments* args, TaggedValue& result,
                                    ObjEnvironment*) {
  enum Parameter : size_t { kFolder };
  FileDialogue* dialogue = FileDialogueOf(self);
  SetPaths(result, dialogue ? dialogue->GetSelectedFiles(BoolArg(args, kFolder, false)) : std::vector<std::string>());
  return 0;
}

void RegisterFrame(ObjType* frame, ObjType* dialogType) {
  auto* cls = new MakingClass<FileDialogFrame>("FileDialogFrame", frame);
  DeclareEvents(cls, {
      {"OnFileSelected", {{"name", "FileName"}}},
      {"OnCancel", {}},
  });
  SampleFields<FileDialogFrame> f(cls);
  f.Add("path", KernelType(kKernelFolderName), &FileDialogFrame::path);
  f.Add("filename", KernelType(kKernelFileName), &FileDialogFrame::filename);
  f.Add("filter", KernelType(kKernelStrings), &FileDialogFrame::filter);
  f.Add("filterindex", KernelType(kKernelInt), &FileDialogFrame::filterindex);
  f.Add("dialog_type", dialogType, &FileDialogFrame::dialog_type);
  f.Add("custom_frame", frame, &FileDialogFrame::custom_frame);
  AddNativeMethods(cls, {{"GetSelectedFiles", "Strings", FrameSelectedFiles, {{"folder", "Bool"}}}}, 1,
                   RegisteredTypeOrAny);
}

void RegisterDialogue(ObjType* dialogue) {
  auto* cls = new MakingClass<FileDialogue>("FileDialog", dialogue);
  SampleFields<FileDialogue> f(cls);
  f.Add("path", KernelType(kKernelFolderName), &FileDialogue::path);
  f.Add("filename", KernelType(kKernelFileName), &FileDialogue::filename);
  f.Add("filter", KernelType(kKernelStrings), &FileDialogue::filter);
  f.Add("filterindex", KernelType(kKernelInt), &FileDialogue::filterindex);
  AddNativeMethods(cls, {{"GetSelectedFiles", "Strings", DialogueSelectedFiles, {{"folder", "Bool"}}}}, 1,
                   RegisteredTypeOrAny);
}

}  // namespace

void InitializeFileDialogueClasses() {
  ObjType* frame = RegisteredType("Frame");
  ObjType* dialogue = RegisteredType("Dialogue");
  ObjType* dialogType = RegisteredType("FileDialogType");
  if (!g_scriptContext || !frame || !dialogue || !dialogType || RegisteredType("FileDialogFrame")) return;
  RegisterFrame(frame, dialogType);
  RegisterDialogue(dialogue);
}
