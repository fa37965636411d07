#include "engine/app/key_value_dictionary.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "engine/core/files.h"
#include "engine/core/memory.h"
#include "engine/script/compiler/lexica.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/objects/object_writer.h"
#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// The text of a key or value token: an identifier's name or a string's
// content (an engine string the caller frees); null for any other token.
char* TokenText(Lexica& lexer, unsigned long symbol) {
  if (symbol == kSymIdentifier) return NewString(lexer.Text());
  if (symbol == kSymString) return lexer.GetString();
  return nullptr;
}

void ReadPairs(Lexica& lexer, MapDictionary* map) {
  while (unsigned long symbol = lexer.GetSym()) {
    MapNode* entry = nullptr;
    if (char* key = TokenText(lexer, symbol)) {
      entry = new MapNode(key, map);
      MemFree(key);
    }
    char* value = TokenText(lexer, lexer.GetSym());
    if (value) {
      if (entry)
        entry->value = value;
      else
        MemFree(value);
      continue;
    }
    if (!entry) return;
    map->DeleteChild(entry, 0, 1);
  }
}

bool IsPlainName(const char* text) {
  if (!text || !*text || std::isdigit(static_cast<unsigned char>(*text))) return false;
  for (const char* c = text; *c; ++c)
    if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_') return false;
  return true;
}

std::string QuotedKey(const char* key) {
  if (IsPlainName(key)) return key;
  std::string quoted = "\"";
  for (const char* c = key; *c; ++c) {
    if (*c == '"' || *c == '\\') quoted += '\\';
    quoted += *c;
  }
  return quoted + '"';
}

// An entry without a value is written as an empty string: a key alone would
// pair with the next entry's key when the file is read back.
std::string ValueText(MapNode* node) {
  ObjType* text = KernelType(kKernelString);
  if (!node->value || !node->value[0] || !text) return "\"\"";
  DynamicString out;
  text->ValueName(out, &node->value, nullptr);
  return out.length > 0 ? std::string(out.Text()) : std::string("\"\"");
}

MapNode* AsMapNode(TreeNode* node) { return dynamic_cast<MapNode*>(NamedObjectOf(static_cast<NamedNode*>(node))); }

}  // namespace

MapDictionary* LoadKeyValueDictionary(const char* path, NamedObject* parent) {
  if (!path) return nullptr;
  Lexica lexer;
  if (lexer.PushLexica(path, 0) != 1) return nullptr;
  auto* map = new MapDictionary(nullptr, parent);
  ReadPairs(lexer, map);
  lexer.PopLexica();
  if (!map->firstChild) {
    if (parent)
      parent->DeleteChild(map, 0, 1);
    else
      TreeNode::Free(map);
    return nullptr;
  }
  map->Initialize();
  return map;
}

void SaveKeyValueDictionary(MapDictionary* map, const char* path) {
  if (!map || !path) return;
  FILE* file = OpenFile(path, "w", true);
  if (!file) return;
  for (TreeNode* child : ChildrenOf(map)) {
    MapNode* node = AsMapNode(child);
    if (!node || node->IsAnonymous()) continue;
    const std::string line = QuotedKey(node->Name()) + "\t\t" + ValueText(node) + "\n";
    std::fputs(line.c_str(), file);
  }
  std::fclose(file);
}

void MergeMapDictionary(MapDictionary* target, MapDictionary* source) {
  if (!target || !source) return;
  for (TreeNode* child : ChildrenOf(source)) {
    MapNode* from = AsMapNode(child);
    if (!from || from->IsAnonymous() || !from->value || !from->value[0]) continue;
    MapNode* to = AsMapNode(target->MyChild(from->Name()));
    if (!to) to = new MapNode(from->Name(), target);
    MemFree(to->value);
    to->value = NewString(from->value);
  }
}

namespace {

void FreeMap(MapDictionary* map) {
  map->Remove();
  TreeNode::Free(map);
}

void SetEntry(MapDictionary* map, const char* key, const char* value) {
  if (!key || !*key) return;
  const bool empty = !value || !*value;
  MapNode* entry = AsMapNode(map->MyChild(key));
  if (!entry && empty) return;
  if (!entry) entry = new MapNode(key, map);
  MemFree(entry->value);
  entry->value = empty ? nullptr : NewString(value);
}

}  // namespace

void UpdateKeyValueFile(const char* path, std::span<const char* const> keys, std::span<const char* const> values) {
  const size_t pairs = std::min(keys.size(), values.size());
  if (!path || pairs == 0) return;
  NamedObject* parent = g_scriptContext ? g_scriptContext->appModel : nullptr;
  ObjType* mapClass = g_scriptContext ? g_scriptContext->GetObjectClass("MapDictionary") : nullptr;
  NamedObject* loaded = LoadObjFromSpec(path, parent, -1, mapClass, 0, nullptr, nullptr, nullptr);
  auto* map = dynamic_cast<MapDictionary*>(loaded);
  if (loaded && !map) {
    loaded->Remove();
    TreeNode::Free(loaded);
  }
  const bool plain = map == nullptr;
  if (plain) map = LoadKeyValueDictionary(path, parent);
  if (!map) map = new MapDictionary(nullptr, parent);
  for (size_t i = 0; i < pairs; ++i) SetEntry(map, keys[i], values[i]);
  if (plain)
    SaveKeyValueDictionary(map, path);
  else
    SaveObject(map, nullptr, path, nullptr, 1);
  FreeMap(map);
}
