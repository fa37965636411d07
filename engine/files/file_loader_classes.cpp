/*
 * Registers the script classes of the file enumerators, loaders and selectors, and holds the
 * native functions behind their script methods. A native casts its receiver to the C++ class,
 * reads its arguments by position, calls the object and puts any answer into result. A receiver of
 * another class gives a neutral answer (null, -1, 0 or false) or no action. Style sets and base
 * classes are made before the classes that need them, because registration takes the finished type
 * as an argument.
 */
#include "engine/files/file_loader_classes.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/files/file_enumerator.h"
#include "engine/files/file_loader.h"
#include "engine/files/file_selector.h"
#include "engine/files/text_loader.h"
#include "engine/files/thumb_spec.h"
#include "engine/platform/image/image_attached_object.h"
#include "engine/platform/image/image_types.h"
#include "engine/script/module_registry.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value.h"

namespace {

using namespace object_natives::values;

// Null for a null receiver or one of another class. A FileLoader passes too, as it derives from
// FileEnumerator, so the enumerator natives also serve loaders.
FileEnumerator* EnumeratorOf(NamedObject* self) { return dynamic_cast<FileEnumerator*>(self); }
FileSelector* SelectorOf(NamedObject* self) { return dynamic_cast<FileSelector*>(self); }

// No file gives a null text, not an empty one. ScriptPathOf is called even then, so it has to
// accept null; the local string keeps the characters alive until SetText returns.
void SetFilePath(TaggedValue& result, const FileNode* file) {
  const std::string path = ScriptPathOf(file);
  SetText(result, file ? path.c_str() : nullptr, kKernelString);
}

// The direction is a template argument because the method table takes plain functions, one for
// each script name. Step is virtual: on a FileLoader the same call also loads the file, and gives
// null while another is loading.
template <int direction>
unsigned long StepFile(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  FileEnumerator* enumerator = EnumeratorOf(self);
  SetFilePath(result, enumerator ? enumerator->Step(direction) : nullptr);
  return 0;
}

unsigned long CurrentFilePath(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  FileEnumerator* enumerator = EnumeratorOf(self);
  SetFilePath(result, enumerator ? enumerator->CurrentFile() : nullptr);
  return 0;
}

// Missing arguments fall back to 0. Move is virtual, so a FileLoader refuses here as well while it
// is loading, and takes a negative index as the last file.
unsigned long GotoFileByIndex(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kIndex, kMode };
  FileEnumerator* enumerator = EnumeratorOf(self);
  SetFilePath(result, enumerator ? enumerator->Move(IntArg(args, kIndex, 0), IntArg(args, kMode, 0)) : nullptr);
  return 0;
}

unsigned long GetFileIndex(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kName };
  FileEnumerator* enumerator = EnumeratorOf(self);
  const FileNode* node = enumerator ? enumerator->FindNode(TextArg(args, kName)) : nullptr;
  // A folder has a node but does not count as a file: it gives -1, as an unknown name does.
  SetInt(result, node && !node->isFolder ? node->index : -1);
  return 0;
}

unsigned long GetThumbSpec(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kPath };
  FileEnumerator* enumerator = EnumeratorOf(self);
  const char* path = TextArg(args, kPath);
  FileNode* node = nullptr;
  // An empty or missing path means the current file. The record handed out is the node's own, not
  // a copy.
  if (enumerator) node = path && *path ? enumerator->FindNode(path) : enumerator->CurrentFile();
  SetObject(result, node ? node->thumb : nullptr);
  return 0;
}

// The current file's record and its path; null without a record.
ThumbSpec* CurrentRecord(NamedObject* self, std::string& path) {
  FileEnumerator* enumerator = EnumeratorOf(self);
  FileNode* node = enumerator ? enumerator->CurrentFile() : nullptr;
  // The path is filled in only when there is a record, so callers test the returned pointer before
  // they use it.
  if (!node || !node->thumb) return nullptr;
  path = ScriptPathOf(node);
  return node->thumb;
}

unsigned long TransferSpec(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kImage };
  TaggedValue* image = ValueArg(args, kImage);
  // A value without a type is not looked into; it counts as no picture, and the call then changes
  // nothing.
  ImageStruct* picture = image && image->tag ? SharedEntryPicture(static_cast<DataShared*>(image->value.p)) : nullptr;
  if (!picture) return 0;
  // The old attachment goes first, whether or not there is a new one: a picture must not keep the
  // record of an earlier file when the current one has none. What is attached afterwards is a copy
  // carrying the file's path, so the enumerator's own record stays with its node.
  SetPictureAttachedObject(picture, nullptr);
  std::string path;
  if (ThumbSpec* record = CurrentRecord(self, path))
    SetPictureAttachedObject(picture, CopyThumbSpec(*record, nullptr, path.c_str()));
  return 0;
}

unsigned long CopySpec(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kObj };
  std::string path;
  ThumbSpec* record = CurrentRecord(self, path);
  NamedObject* target = ObjectArg(args, kObj);
  // The copying itself is done by a registered hook. Without a hook, a current record or a target
  // object the call has no effect, and the script is not told.
  if (const SpecToTextureHook toTexture = RegisteredSpecToTextureHook(); toTexture && record && target)
    toTexture(record, target);
  return 0;
}

unsigned long FileNumber(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  FileEnumerator* enumerator = EnumeratorOf(self);
  SetInt(result, enumerator ? enumerator->FileNumber() : 0);
  return 0;
}

unsigned long LoadFile(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kIndex };
  FileSelector* selector = SelectorOf(self);
  // The index goes through unchanged, so the selector's special values work from scripts too: -1
  // picks the next file and 0, also used when the argument is missing, loads the current one
  // again.
  SetBool(result, selector && selector->LoadFile(IntArg(args, kIndex, 0)));
  return 0;
}

unsigned long LoadNextFile(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  FileSelector* selector = SelectorOf(self);
  SetBool(result, selector && selector->LoadFile(-1));
  return 0;
}

unsigned long CurrentFile(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  FileSelector* selector = SelectorOf(self);
  // -1 is kept for a receiver that is no selector; a selector whose state was reset answers 0,
  // since its files are numbered from 1.
  SetInt(result, selector ? selector->CurrentFile() : -1);
  return 0;
}

unsigned long FileCount(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  FileSelector* selector = SelectorOf(self);
  SetInt(result, selector ? selector->FileCount() : 0);
  return 0;
}

// The number in each pair is a bit position, not a mask, which is why 0 can stand for a real
// member.
ObjType* RegisterStyleSet(const char* name, std::initializer_list<std::pair<const char*, int>> members) {
  auto* set = new TypeSet(name);
  for (const auto& [member, bit] : members) set->AddName(member, bit);
  return set;
}

// Returns the new class because RegisterFileLoader needs it as the base of its own.
ObjClass* RegisterFileEnumerator(ObjType* styles) {
  auto* cls = new MakingClass<FileEnumerator>("FileEnumerator", KernelType(kKernelObject));
  DeclareEvents(cls, {
      {"OnLastFile", {}},
      {"OnAllFilesListed", {}},
  });
  SampleFields<FileEnumerator> f(cls);
  f.Add("style", styles, &FileEnumerator::style);
  f.Add("path", KernelType(kKernelFolderName), &FileEnumerator::path);
  f.Add("filter", KernelType(kKernelString), &FileEnumerator::filter);
  // The parameter lists here must keep the order of the Parameter enums in the natives, which read
  // by position: "index" before "mode" in GotoFileByIndex. A null return type marks the methods
  // that leave result alone.
  AddNativeMethods(cls,
                   {{"NextFile", "String", StepFile<kStepNext>, {}},
                    {"PrevFile", "String", StepFile<kStepPrevious>, {}},
                    {"FirstFile", "String", StepFile<kStepFirst>, {}},
                    {"LastFile", "String", StepFile<kStepLast>, {}},
                    {"CurrentFilePath", "String", CurrentFilePath, {}},
                    {"GotoFileByIndex", "String", GotoFileByIndex, {{"index", "Int"}, {"mode", "Int"}}},
                    {"GetFileIndex", "Int", GetFileIndex, {{"name", "String"}}},
                    {"GetThumbSpec", "ThumbSpec", GetThumbSpec, {{"path", "FileName"}}},
                    {"FileNumber", "Int", FileNumber, {{"image", "Int"}}},
                    {"TransferSpec", nullptr, TransferSpec, {{"image", "ImageStruct"}}},
                    {"CopySpec", nullptr, CopySpec, {{"obj", "Object"}}}},
                   1, RegisteredTypeOrAny);
  return cls;
}

// Only the loader's own fields are added; "style", "path", "filter" and the file methods come from
// the enumerator class given as the base.
void RegisterFileLoader(ObjClass* enumerator) {
  auto* cls = new MakingClass<FileLoader>("FileLoader", enumerator);
  SampleFields<FileLoader> f(cls);
  ObjType* time = KernelType(kKernelTime);
  ObjType* object = KernelType(kKernelObject);
  // The default repeats the initialiser of FileLoader::interval, so a change to one has to be made
  // to the other.
  f.Add("interval", time, &FileLoader::interval, IntValue(5000));
  f.Add("start_time", time, &FileLoader::start_time);
  f.Add("target", object, &FileLoader::target);
  f.Add("start_animation", object, &FileLoader::start_animation);
  f.Add("finish_animation", object, &FileLoader::finish_animation);
}

// TextLoader is based on the plain object class, not on the enumerator, so it declares every field
// itself. Its "path" is a file name, where the enumerator's is a folder name.
void RegisterTextLoader(ObjType* styles) {
  auto* cls = new MakingClass<TextLoader>("TextLoader", KernelType(kKernelObject));
  SampleFields<TextLoader> f(cls);
  ObjType* time = KernelType(kKernelTime);
  ObjType* object = KernelType(kKernelObject);
  f.Add("style", styles, &TextLoader::style);
  f.Add("path", KernelType(kKernelFileName), &TextLoader::path);
  f.Add("text", KernelType(kKernelStrings), &TextLoader::text);
  f.Add("interval", time, &TextLoader::interval, IntValue(5000));
  f.Add("start_time", time, &TextLoader::start_time);
  f.Add("target", object, &TextLoader::target);
  f.Add("start_animation", object, &TextLoader::start_animation);
  f.Add("finish_animation", object, &TextLoader::finish_animation);
}

void RegisterFileSelector() {
  // FileSelector looks this class up by name when it reads a folder's count file, so the name here
  // and the one in ReadCounts must stay the same.
  auto* counts = new MakingClass<FileCountSpec>("FileCountSpec", KernelType(kKernelObject));
  {
    SampleFields<FileCountSpec> f(counts);
    f.Add("count", KernelType(kKernelInt), &FileCountSpec::count);
    f.Add("pre", KernelType(kKernelString), &FileCountSpec::pre);
  }
  ObjType* styles = RegisterStyleSet("FileSelStyle", {{"Random", 0}, {"NoRepeat", 1}, {"LoadFirst", 2}});
  auto* cls = new MakingClass<FileSelector>("FileSelector", KernelType(kKernelObject));
  SampleFields<FileSelector> f(cls);
  f.Add("style", styles, &FileSelector::style);
  f.Add("path", KernelType(kKernelFolderName), &FileSelector::path);
  f.Add("target", KernelType(kKernelDrawable), &FileSelector::target);
  AddNativeMethods(cls,
                   {{"LoadFile", "Bool", LoadFile, {{"index", "Int"}}},
                    {"LoadNextFile", "Bool", LoadNextFile, {}},
                    {"CurrentFile", "Int", CurrentFile, {}},
                    {"FileCount", "Int", FileCount, {}}},
                   1, RegisteredTypeOrAny);
}

}  // namespace

void InitializeFileLoaderClasses() {
  // "FileEnumerator" stands for the whole group: once it is registered, a further call does
  // nothing, so no class is made twice.
  if (!g_scriptContext || RegisteredType("FileEnumerator")) return;
  ObjType* fileStyles = RegisterStyleSet("FileLoadStyle", {{"Loop", 0},
                                                           {"PingPong", 1},
                                                           {"AutoStart", 2},
                                                           {"SubFolders", 3},
                                                           {"NoUpdate", 4},
                                                           {"UseThumbInfo", 5},
                                                           {"RandomShow", 6}});
  // The gaps are deliberate values, not an order: each name has the same bit as in
  // "FileLoadStyle", for example 2 for "AutoStart".
  ObjType* textStyles = RegisterStyleSet("TextLoadStyle", {{"Loop", 0}, {"AutoStart", 2}, {"NoUpdate", 4}});
  // The inner call runs first, so the enumerator class is complete when the loader is derived from
  // it.
  RegisterFileLoader(RegisterFileEnumerator(fileStyles));
  RegisterTextLoader(textStyles);
  RegisterFileSelector();
}
