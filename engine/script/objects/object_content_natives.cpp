// The natives of the kernel class "Object" that create, order, load, save
// and delete an object's children, and the operations they share.
#include <string>
#include <vector>

#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/object_class.h"
#include "engine/script/objects/object_natives.h"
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

// A new child of the class "StringIcon" per text, each holding its text.
void CreateStringIcons(NamedObject* self, const std::vector<std::string>& texts) {
  ObjType* icon = g_scriptContext ? g_scriptContext->GetObjectClass("StringIcon") : nullptr;
  if (!icon || icon == KernelType(kKernelVoid)) return;
  bool made = false;
  for (const std::string& text : texts) {
    NamedObject* item = CreateObject(icon, nullptr, self);
    if (!item) continue;
    if (!text.empty()) item->SetText(text.c_str(), 0);
    item->Initialize();
    made = true;
  }
  if (made) self->ChildAdded(nullptr);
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

unsigned long ArrangeOrder(NamedObject* self, Dictionary* args, TaggedValue&, ObjEnvironment*) {
  NamedObject* ref = ObjectArg(args, "ref");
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

unsigned long AddTextItems(NamedObject* self, Dictionary* args, TaggedValue&, ObjEnvironment*) {
  TaggedValue* items = ValueArg(args, "items");
  if (!items) return 0;
  // A template item of "item_type" is compiled from its class name by the
  // script loader's dynamic objects, which this build does not have yet.
  if (TypeArg(args, "item_type")) return 1;
  CreateStringIcons(self, StreamTexts(items));
  return 0;
}

// The application's text file search and the script loader come with the
// loading work; until then the natives that need them answer a failed call.
unsigned long LoadTextItems(NamedObject*, Dictionary* args, TaggedValue&, ObjEnvironment*) {
  const char* file = TextArg(args, "file");
  return file && *file ? 1 : 0;
}

unsigned long LoadText(NamedObject*, Dictionary*, TaggedValue& result, ObjEnvironment*) {
  SetText(result, nullptr, kKernelString);
  return 1;
}

unsigned long Create(NamedObject*, Dictionary* args, TaggedValue& result, ObjEnvironment*) {
  SetObject(result, nullptr);
  return TypeArg(args, "obj_type") ? 1 : 0;
}

unsigned long SaveToClass(NamedObject*, Dictionary* args, TaggedValue&, ObjEnvironment*) {
  const char* path = TextArg(args, "path");
  if (!path) return 0;
  if (TextArg(args, "ext") && !TextArg(args, "name")) return 0;
  return 1;
}

unsigned long LoadChild(NamedObject*, Dictionary* args, TaggedValue&, ObjEnvironment*) {
  return TextArg(args, "file") && TextArg(args, "name") ? 1 : 0;
}

unsigned long LoadContent(NamedObject* self, Dictionary* args, TaggedValue& result, ObjEnvironment*) {
  const char* name = TextArg(args, "name");
  if (name && *name && self->MyChild(name)) return 0;
  SetObject(result, nullptr);
  DeleteContents(self, 0);
  if (!TextArg(args, "file")) {
    if (BoolArg(args, "update") && (self->ObjTag() & kTagDrawing)) self->UpdateSelf(0);
    return 0;
  }
  return 1;
}

// Advance loads come with the content loader.
unsigned long Preload(NamedObject*, Dictionary* args, TaggedValue&, ObjEnvironment*) {
  return TextArg(args, "file") ? 1 : 0;
}

unsigned long StopThread(NamedObject*, Dictionary*, TaggedValue&, ObjEnvironment*) { return 0; }

unsigned long GetLoadStatus(NamedObject*, Dictionary*, TaggedValue&, ObjEnvironment*) { return 1; }

unsigned long HasLoaded(NamedObject*, Dictionary*, TaggedValue& result, ObjEnvironment*) {
  SetBool(result, false);
  return 0;
}

// No file filter is registered yet: nothing can be imported, and an
// extension without a filter counts as exported.
unsigned long Import(NamedObject*, Dictionary*, TaggedValue& result, ObjEnvironment*) {
  SetObject(result, nullptr);
  return 1;
}

unsigned long Export(NamedObject*, Dictionary*, TaggedValue&, ObjEnvironment*) { return 0; }

// Signals come with the animation classes.
unsigned long Wait(NamedObject*, Dictionary*, TaggedValue&, ObjEnvironment*) { return 1; }

}  // namespace object_natives
