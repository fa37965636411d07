// The script classes "FileIcon" (on "Icon") and "FileLinkIcon" (on
// "FileIcon").
#include "engine/files/file_icon.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"

namespace {

using namespace object_natives::values;

unsigned long SetInfo(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  FileIcon* icon = FileIconOf(self);
  if (!icon) return 0;
  const TaggedValue* value = ValueArg(args, size_t(0));
  // A missing argument, or one that is no string, becomes null and so clears the information text.
  icon->SetInfo(value && value->Kind() == kValueString ? value->value.s : nullptr);
  return 0;
}

unsigned long GetVirtualPath(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  FileIcon* icon = FileIconOf(self);
  const std::string folder = icon ? icon->GetVirtualPath() : std::string();
  // Script gets a null string both for an object that is no file icon and for an icon whose parent
  // is no virtual folder.
  SetText(result, folder.empty() ? nullptr : folder.c_str(), kKernelString);
  return 0;
}

}  // namespace

void InitializeFileIconClasses() {
  ObjType* icon = RegisteredType("Icon");
  // Does nothing until "Icon" is registered, because that type is the base of the first class made
  // here; a repeated call stops at the second test.
  if (!g_scriptContext || RegisteredType("FileIcon") || !icon) return;
  auto* fileIcon = new MakingClass<FileIcon>("FileIcon", icon);
  SampleFields<FileIcon> f(fileIcon);
  f.Add("path", KernelType(kKernelString), &FileIcon::path);
  AddNativeMethods(fileIcon,
                   {{"SetInfo", nullptr, SetInfo, {{"info", "String"}}},
                    {"GetVirtualPath", "String", GetVirtualPath, {}}},
                   1, RegisteredTypeOrAny);
  // Takes the type made above as its base, so it has to come after it.
  new MakingClass<FileLinkIcon>("FileLinkIcon", fileIcon);
}
