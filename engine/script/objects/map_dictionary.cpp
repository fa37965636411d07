#include "engine/script/objects/map_dictionary.h"

#include <string>

#include "engine/core/memory.h"
#include "engine/script/objects/object_writer.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr unsigned long kMapNodeTag2 = 14;

MapNode* AsMapNode(NamedNode* node) {
  NamedObject* object = NamedObjectOf(node);
  return object && object->ObjTag2() == kMapNodeTag2 ? static_cast<MapNode*>(object) : nullptr;
}

// The String text form of a mapped text: quoted and escaped; "" for none.
// A text as a String literal; "" for none.
std::string QuotedText(const char* value) {
  ObjType* text = KernelType(kKernelString);
  if (!value || !text) return "\"\"";
  DynamicString out;
  text->ValueName(out, &value, nullptr);
  return out.length > 0 ? std::string(out.Text()) : std::string("\"\"");
}

std::string MappedText(MapNode* node) { return QuotedText(node->value); }

// The key escaped like a text, so that a key holding a quote or a
// backslash reads back as it was.
std::string MappedLine(MapNode* node) { return QuotedText(node->Name()) + "    " + MappedText(node); }

void WriteLine(FILE* file, int& lines, int tabs, const std::string& text) {
  for (int i = 0; i < tabs; ++i) std::fputc('\t', file);
  std::fputs(text.c_str(), file);
  std::fputc('\n', file);
  if (lines) ++lines;
}

}  // namespace

// ---- MapNode -----------------------------------------------------------------------------

MapNode::MapNode(const char* name, NamedObject* parent)
    : NamedObject(ClassIdByName("MapNode"), name, static_cast<NamedNode*>(parent)) {
  if (parent) parent->AddControlNode(this);
}

void MapNode::Initialize() {
  SetSingleton();
  NamedObject::Initialize();
}

void MapNode::Clearance() {
  MemFree(value);
  value = nullptr;
  NamedObject::Clearance();
}

// ---- MapDictionary -------------------------------------------------------------------------

MapDictionary::MapDictionary(const char* name, NamedObject* parent)
    : Dictionary(ClassIdByName("MapDictionary"), name, parent) {}

const char* MapDictionary::Map(const char* name) {
  MapNode* node = AsMapNode(MyChild(name));
  return node ? node->value : nullptr;
}

void MapDictionary::WriteToFileWhenEditing(const char* fileName, const char* name, NamedObject* root, FILE* f,
                                           int& lines, int indent, unsigned long options) {
  if (!(options & kWriteCompactMap)) {
    NamedObject::WriteToFileWhenEditing(fileName, name, root, f, lines, indent, options);
    return;
  }
  if (!f) return;
  NamedObject* classFileObject = nullptr;
  WriteObjectHeader(classFileObject, fileName, name, root, f, lines, indent, options);
  WriteCompactBody(f, lines, indent);
}

void MapDictionary::WriteCompactBody(FILE* file, int& lines, int indent) {
  if (!file) return;
  if (TreeNode* first = firstChild) {
    TreeNode* n = first;
    do {
      MapNode* node = AsMapNode(static_cast<NamedNode*>(n));
      if (node && !node->IsAnonymous()) WriteLine(file, lines, indent + 1, MappedLine(node));
      n = n->Next();
    } while (n != first);
  }
  WriteLine(file, lines, indent, "};");
}

void MapDictionary::WriteClassLines(FILE* file) {
  if (!file) return;
  int lines = 0;
  for (TreeNode* n : ChildrenOf(this)) {
    MapNode* node = AsMapNode(static_cast<NamedNode*>(n));
    if (node && !node->IsAnonymous() && node->value) WriteLine(file, lines, 2, MappedLine(node));
  }
}

// ---- Script class ------------------------------------------------------------------------

void RegisterMapNodeClass() {
  auto* type = new MakingClass<MapNode, MakeForm::kByName>("MapNode", KernelType(kKernelObject));
  type->DisableMember("route_spec");
  // The text's place inside a node, measured on one made for the purpose.
  auto* sample = new MapNode(nullptr, nullptr);
  const FieldPlace place = FieldAt(sample, &sample->value);
  TreeNode::Free(sample);
  type->AddField("map_string", KernelType(kKernelString), place, ZeroValue(), 1);
}
