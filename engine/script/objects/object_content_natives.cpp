// The natives of the kernel class "Object" that create, order, load, save
// and delete an object's children, and the operations they share.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core_context.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/content/content_store.h"
#include "engine/script/content/thread_preload.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/module_registry.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/object_class.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/objects/object_writer.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/value_blocks.h"

namespace {

using namespace object_natives;

std::string NameUpToSlash(NamedNode* node) {
  if (node->IsAnonymous()) return {};
  const std::string name = node->Name();
  return name.substr(0, name.find('/'));
}

// The order "ArrangeOrder" follows: the reference's children (only the
// drawables of a drawable reference).
std::vector<NamedObject*> ReferenceOrder(NamedObject* ref) {
  const bool drawable = ref->ObjTag() & kTagDrawing;
  std::vector<NamedObject*> order;
  for (TreeNode* node : ChildrenOf(ref)) {
    NamedObject* object = NamedObjectOf(node);
    if (object && !object->IsAnonymous() && (!drawable || (object->ObjTag() & kTagDrawing))) order.push_back(object);
  }
  return order;
}

void RelinkChildren(NamedObject* parent, const std::vector<TreeNode*>& children) {
  if (children.empty()) return;
  for (TreeNode* n : children) n->next = n->prev = n;
  parent->firstChild = children[0];
  for (size_t i = 1; i < children.size(); ++i) parent->firstChild->RingNode::Append(children[i]);
  parent->WhenChildRingChanged();
}

bool IsTransferredDrawable(NamedObject* object) {
  const unsigned long* state = object->DrawStateWord();
  return state && (*state & 0x2000);
}

void CollectContents(NamedObject* holder, unsigned char all, std::vector<NamedObject*>& out) {
  for (TreeNode* node : ChildrenOf(holder)) {
    NamedObject* child = NamedObjectOf(node);
    if (child && (all || (child->flags & kObjContent)) && !IsTransferredDrawable(child)) out.push_back(child);
  }
}

// One new child per text: a copy of the template, or an object of the class
// "StringIcon"; each holds its text.
void CreateStringIcons(NamedObject* self, const std::vector<std::string>& texts, NamedObject* pattern) {
  ObjType* icon = g_scriptContext ? g_scriptContext->GetObjectClass("StringIcon") : nullptr;
  if (!pattern && (!icon || icon == KernelType(kKernelVoid))) return;
  bool made = false;
  for (const std::string& text : texts) {
    Object* copy = pattern ? pattern->Copy(self, nullptr, 0, 1) : nullptr;
    NamedObject* item = pattern ? (copy ? copy->AsNamedObject() : nullptr) : CreateObject(icon, nullptr, self);
    if (!item) continue;
    if (!text.empty()) item->SetText(text.c_str(), 0);
    item->Initialize();
    made = true;
  }
  if (made) self->ChildAdded(nullptr);
}

// A child of the class `type` compiled from its name under `self`, its
// start-up scripts run; the running scripts are set aside meanwhile and
// restored once. Null when the class cannot be made.
NamedObject* CreateDynamicChild(NamedObject* self, ObjType* type, const char* name, bool reportErrors, bool notify,
                                NativeArguments* args, ObjEnvironment* env) {
  if (!g_scriptContext || !type) return nullptr;
  g_scriptContext->PushScripts();
  const unsigned long options = kLoadInitialize | (reportErrors ? static_cast<unsigned long>(kLoadReport) : 0ul);
  // Emptying the error log is file work, done before the lock is taken.
  if (reportErrors) g_scriptContext->ClearErrorLog();
  const char* className = nullptr;
  NamedObject* child = nullptr;
  {
    // The class's name, its look-up and the new object with its members'
    // names take the global lock once.
    GlobalLock lock;
    className = type->Name();
    child = CreateFromClassPrototypes(type, self, name, options);
  }
  if (!child) {
    SYCompiler compiler;
    child = compiler.CreateObjectFromDynamicSpec(className, self, name, options, ObjectArg(args, "%static_scope%"),
                                                 ObjectArg(args, "%static_owner%"), env);
  }
  if (child) {
    child->SetDynamic();
    if (notify) self->WhenChildAdded(child, 0);
    g_scriptContext->DoScript(env);
  }
  g_scriptContext->PopScripts();
  return child;
}

// The template item of "item_type", made under `self`; null without one.
NamedObject* ItemTemplate(NamedObject* self, NativeArguments* args, ObjEnvironment* env) {
  return CreateDynamicChild(self, TypeArg(args, "item_type"), nullptr, false, true, args, env);
}

void FreeTemplate(NamedObject* pattern) {
  if (!pattern) return;
  pattern->Remove();
  TreeNode::Free(pattern);
}

std::vector<std::string> StreamTexts(TaggedValue* items) {
  std::vector<std::string> texts;
  if (!items || items->Kind() != kValueStream || !items->value.p) return texts;
  const StreamView view = ViewStream(items->Type(), items->value.p);
  for (uint32_t i = 0; i < view.count; ++i) {
    const auto* text = static_cast<const char*>(LoadPointer(view.data + i * sizeof(char*)));
    texts.emplace_back(text ? text : "");
  }
  return texts;
}

}  // namespace

// ---- Shared operations ------------------------------------------------------------------------

NamedObject* ResolveObjectPath(NamedObject* object, const char* path) {
  if (!object || !path || !*path) return nullptr;
  const std::string text(path);
  size_t end = text.find('.');
  const std::string first = text.substr(0, end);
  SearchResult found;
  object->Search(first.c_str(), found);
  NamedObject* current = NamedObjectOf(found.FirstFound());
  while (current && end != std::string::npos) {
    const size_t start = end + 1;
    end = text.find('.', start);
    const std::string component = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    current = NamedObjectOf(current->MyChild(component.c_str()));
  }
  return current;
}

std::vector<std::string> GetTextLines(const char* text) {
  std::vector<std::string> lines;
  if (!text) return lines;
  std::string line;
  for (const char* p = text;; ++p) {
    if (*p && *p != '\n' && *p != '\f' && *p != '\r') {
      line += *p;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line.clear();
    if (!*p) break;
  }
  return lines;
}

void DeleteContents(NamedObject* object, unsigned char all) {
  if (!object) return;
  std::vector<NamedObject*> doomed;
  CollectContents(object, all, doomed);
  if (object->ObjTag() & kTagDrawing)
    if (NamedObject* control = object->GetControlNode(nullptr, nullptr)) CollectContents(control, 0, doomed);
  for (NamedObject* child : doomed) object->DeleteChild(child, 0, 0);
}

namespace object_natives {

unsigned long ArrangeOrder(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kRef };
  NamedObject* ref = ObjectArg(args, kRef);
  if (!ref) {
    self->SortChildOnText(1, 0);
    return 0;
  }
  std::vector<TreeNode*> rest = ChildrenOf(self);
  std::vector<TreeNode*> ordered;
  for (NamedObject* model : ReferenceOrder(ref)) {
    const std::string wanted = NameUpToSlash(model);
    for (auto it = rest.begin(); it != rest.end(); ++it) {
      auto* child = static_cast<NamedNode*>(*it);
      if (!(child->StructureType() & kNamedStructure) || NameUpToSlash(child) != wanted) continue;
      ordered.push_back(*it);
      rest.erase(it);
      break;
    }
  }
  ordered.insert(ordered.end(), rest.begin(), rest.end());
  RelinkChildren(self, ordered);
  return 0;
}

unsigned long AddTextItems(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment* env) {
  enum Parameter : size_t { kItems, kItemType };
  TaggedValue* items = ValueArg(args, kItems);
  if (!items || !items->tag) return 0;
  NamedObject* pattern = ItemTemplate(self, args, env);
  CreateStringIcons(self, StreamTexts(items), pattern);
  FreeTemplate(pattern);
  return 0;
}

// The text items' file search comes with the text subsystem; until then
// a file to read answers a failed call.
unsigned long LoadTextItems(NamedObject*, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kFile, kItemType };
  const char* file = TextArg(args, kFile);
  return file && *file ? 1 : 0;
}

unsigned long LoadText(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kFile };
  const char* file = TextArg(args, kFile);
  const TextFileReader read = RegisteredTextFileReader();
  const std::optional<std::string> text = file && *file && read ? read(file, self) : std::nullopt;
  SetText(result, text ? text->c_str() : nullptr, kKernelString);
  return 0;
}

namespace {

// The places of Create's parameters: "name", "obj_type", "update",
// "reporterror" and "notify".
enum CreatePlace : size_t { kCreateName, kCreateType, kCreateUpdate, kCreateReportError, kCreateNotify };

}  // namespace

unsigned long Create(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env) {
  SetObject(result, nullptr);
  ObjType* type = TypeArg(args, kCreateType);
  if (!type) return 0;
  NamedObject* child = CreateDynamicChild(self, type, TextArg(args, kCreateName), BoolArg(args, kCreateReportError),
                                          BoolArg(args, kCreateNotify), args, env);
  if (!child) return 0;
  SetObject(result, child);
  if ((child->ObjTag() & kTagDrawing) && BoolArg(args, kCreateUpdate)) child->UpdateSelf(0);
  return 0;
}

// A file that cannot be written, or that the script may not write, leaves
// nothing behind and fails nothing.
unsigned long SaveToClass(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kName, kPath, kExt, kSimple };
  const char* name = TextArg(args, kName);
  const char* path = TextArg(args, kPath);
  const char* ext = TextArg(args, kExt);
  const bool simple = BoolArg(args, kSimple, false);
  const std::string file = SaveToClassPath(self, name, path, ext, simple);
  if (!file.empty() && g_scriptContext && g_scriptContext->ScriptMayChange(file.c_str()))
    ::SaveToClass(self, name, path, ext, simple);
  return 0;
}

unsigned long LoadChild(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment* env) {
  enum Parameter : size_t { kName, kFile, kUpdate };
  const char* file = TextArg(args, kFile);
  const char* name = TextArg(args, kName);
  if (file && name) self->LoadChildren(file, name, BoolArg(args, kUpdate), nullptr, env);
  return 0;
}

unsigned long LoadContent(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env) {
  enum Parameter : size_t { kName, kFile, kUpdate };
  const char* name = TextArg(args, kName);
  // A tree parked for this object under the name is known by it but is no
  // child yet.
  NamedObject* existing = name && *name ? NamedObjectOf(self->MyChild(name)) : nullptr;
  if (existing && !existing->IsDetached()) return 0;
  SetObject(result, nullptr);
  DeleteContents(self, 0);
  const char* file = TextArg(args, kFile);
  const bool update = BoolArg(args, kUpdate);
  if (!file) {
    if (update && (self->ObjTag() & kTagDrawing)) self->UpdateSelf(0);
    return 0;
  }
  SetObject(result, self->LoadChildren(file, name, update, nullptr, env));
  return 0;
}

unsigned long Preload(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kName, kFile };
  const char* file = TextArg(args, kFile);
  if (!file || !g_scriptContext) return 0;
  ContentStore& store = g_scriptContext->Content();
  // An image is loaded for texture use by objects drawn as textures, else
  // as an image; object files load as content.
  unsigned short kind = 0;
  if (store.hooks && store.hooks->CheckFileType(file) == kFileCategoryImage)
    kind = (self->flags & kObjDrawnAsTexture) ? kPreloadTexture : kPreloadImage;
  self->Preload(file, nullptr, TextArg(args, kName), nullptr, kind);
  return 0;
}

unsigned long StopThread(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (g_scriptContext) g_scriptContext->Content().MarkPreloadFrameDone(self);
  return 0;
}

// A new "LoadStatus" record: the state words of this object's running
// preload of that name, all zero when none runs.
unsigned long GetLoadStatus(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kName };
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("LoadStatus") : nullptr;
  if (!type || type == KernelType(kKernelVoid)) return 1;
  auto* record = static_cast<LoadStatusRecord*>(MemAlloc(sizeof(LoadStatusRecord)));
  *record = g_scriptContext->Content().LoadStatus(TextArg(args, kName), self);
  result.Clearance();
  Value v = ZeroValue();
  v.p = record;
  result = TaggedValue(type, v);
  return 0;
}

unsigned long HasLoaded(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kName };
  SetBool(result, g_scriptContext && g_scriptContext->Content().HasLoaded(TextArg(args, kName), self));
  return 0;
}

// No file filter is registered yet: nothing can be imported, and an
// extension without a filter counts as exported.
// The file read through the file filter of its extension: the object the
// filter made becomes loaded content of this object, under the name when
// one is given. Fails (1) when nothing was read.
unsigned long Import(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kName, kFile, kUpdate };
  SetObject(result, nullptr);
  const char* file = TextArg(args, kFile);
  const FileFilterHooks filters = RegisteredFileFilterHooks();
  if (!file || !*file || !filters.importFile) return 1;
  TaggedValue read;
  const int answer = filters.importFile(file, GetFileNameExt(file), read, self);
  NamedObject* made = IsObjectType(read.Type()) ? static_cast<NamedObject*>(read.value.p) : nullptr;
  if (answer <= 0 || !made) {
    // What a failing filter left goes.
    if (!made) {
      read.Clearance();
    } else if (!made->parent) {
      made->RemoveForDelete();
      TreeNode::Free(made);
    }
    return 1;
  }
  if (made->parent) made->Remove();
  made->Attach(self);
  if (const char* name = TextArg(args, kName); name && *name) made->Rename(name);
  made->flags |= kObjContent;
  made->Initialize();
  SetObject(result, made);
  if ((made->ObjTag() & kTagDrawing) && BoolArg(args, kUpdate)) made->UpdateSelf(0);
  return 0;
}

// The object written through the file filter of the file's extension, when
// the script may write the file; an extension without a filter counts as
// done.
unsigned long Export(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kName, kFile };
  const char* file = TextArg(args, kFile);
  const FileFilterHooks filters = RegisteredFileFilterHooks();
  if (!file || !*file || !filters.exportFile || !filters.choose(GetFileNameExt(file))) return 0;
  if (!g_scriptContext || !g_scriptContext->ScriptMayChange(file)) {
    if (g_scriptContext) g_scriptContext->LogRefusal(std::string("writing ") + file);
    return 1;
  }
  TaggedValue value;
  SetObject(value, self);
  return filters.exportFile(file, GetFileNameExt(file), value, self) == 0 ? 1 : 0;
}

// Without the argument, or on what is no signal, the call fails; on a null
// signal it does nothing.
unsigned long Wait(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kSignal };
  const TaggedValue* given = ValueArg(args, kSignal);
  if (!given || !given->tag) return 1;
  NamedObject* signal = ObjectArg(args, kSignal);
  if (!signal) return 0;
  const SignalWaiter waiter = RegisteredSignalWaiter();
  return waiter && waiter(signal, self) ? 0 : 1;
}

}  // namespace object_natives
