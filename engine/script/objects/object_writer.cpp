#include "engine/script/objects/object_writer.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr const char* kPersistentFolder = "persistent";
constexpr const char* kPersistentExtension = ".yspc";
constexpr const char* kClassExtension = "ycls";
// A persistent file holds a few values; a larger one is not read.
constexpr size_t kMaxPersistentFileSize = 16u << 20;

// The objects whose blocks are being written on this thread: a reference
// back to one of them is not written again.
thread_local std::vector<NamedObject*> t_writing;

class WritingObject {
 public:
  explicit WritingObject(NamedObject* object) { t_writing.push_back(object); }
  ~WritingObject() { t_writing.pop_back(); }
  WritingObject(const WritingObject&) = delete;
  WritingObject& operator=(const WritingObject&) = delete;
  static bool Active(NamedObject* object) {
    return std::find(t_writing.begin(), t_writing.end(), object) != t_writing.end();
  }
};

// What `write` puts into a FILE, as text; nothing when the text could not
// be made, so that no file is replaced by a partial one.
template <typename Write>
std::optional<std::string> TextOf(Write write) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&buffer, &size);
  if (!f) return std::nullopt;
  write(f);
  const bool failed = std::ferror(f) != 0;
  const bool closed = std::fclose(f) == 0;
  std::optional<std::string> text;
  if (!failed && closed) text.emplace(buffer, size);
  std::free(buffer);
  return text;
}

// The file gets `text` through a temporary file beside it and a rename;
// its folder is made when missing.
bool WriteFileText(const std::string& path, const std::optional<std::string>& text) {
  if (!text) return false;
  const std::string folder = GetFilePath(path.c_str());
  if (!folder.empty() && !isDirectory(folder.c_str()) && !CreateFolder(folder.c_str(), true, nullptr)) return false;
  return ReplaceFileContent(path.c_str(), text->data(), text->size());
}

bool IsClassExtension(const char* extension) { return extension && strcasecmp(extension, kClassExtension) == 0; }

ObjFrozenName* AsField(TreeNode* node) {
  ObjExpr* expr = ExprOf(node);
  return expr && expr->ExprCategory() == kCategoryFrozenName ? static_cast<ObjFrozenName*>(expr) : nullptr;
}

ObjType* FirstFrozenClass(NamedObject* object) {
  ObjType* type = object->MyClass();
  while (type && type->IsMeltedClass()) type = type->SuperClass();
  return type;
}

// A text of an object type that begins with the context's base path loses
// it and the separator after it.
std::string WithoutBasePath(ObjType* type, std::string text) {
  const std::string base = g_scriptContext ? g_scriptContext->basePath : std::string();
  if (base.empty() || !IsObjectType(type) || text.compare(0, base.size(), base) != 0) return text;
  text.erase(0, base.size());
  if (!text.empty() && (text[0] == '/' || text[0] == '\\')) text.erase(0, 1);
  return text;
}

bool IsSavedField(NamedObject* object, ObjType* declaring, ObjFrozenName* field) {
  if (!field->type || !(field->nameFlags & kNameSaved) || (field->options & kFieldNotSaved)) return false;
  ObjType* own = object->MyClass();
  if (own && own->MemberDisabled(declaring, field, nullptr, object)) return false;
  TaggedValue value;
  field->GetValue(object, value);
  const bool isDefault = field->IsDefaultValue(value, object);
  if (!IsObjectType(field->type)) value.Clearance();
  return !isDefault;
}

void WriteValueField(FILE* f, int depth, NamedObject* object, ObjFrozenName* field, const char* prefix) {
  DynamicString text;
  field->type->ValueName(text, reinterpret_cast<char*>(object) + field->offset, object);
  WriteIndent(f, depth);
  if (prefix) std::fprintf(f, "%s.", prefix);
  std::fprintf(f, "%s = %s;\n", field->Name(), WithoutBasePath(field->type, text.Text()).c_str());
}

// The variables an object declares (those of a drawing object's control-node
// holder for a drawing object) as "name = value;" lines at depth 1.
void WriteVariables(FILE* f, NamedObject* object) {
  NamedObject* holder = object;
  if (object->ObjTag() & kTagDrawing)
    if (NamedObject* controls = object->GetControlNode(nullptr, nullptr)) holder = controls;
  for (TreeNode* node : ChildrenOf(holder)) {
    ObjExpr* expr = ExprOf(node);
    if (!expr || expr->ExprCategory() != kCategoryVariableName || expr->IsAnonymous()) continue;
    TaggedValue value;
    static_cast<ObjName*>(expr)->GetValue(nullptr, value);
    if (!value.tag) continue;
    DynamicString text;
    value.ValueName(text, object);
    std::fprintf(f, "\t%s = %s;\n", expr->Name(), WithoutBasePath(value.Type(), text.Text()).c_str());
    value.Clearance();
  }
}

bool IsSavedChild(NamedObject* child) {
  return child && !child->IsExpr() && (child->flags & kObjSingleton) && !(child->flags & kObjInternal) &&
         !child->NoSave();
}

// The body of a saved object: its attributes, then with `variables` its
// declared variables, with `children` its singleton children.
void WriteObjectBody(FILE* f, NamedObject* object, const char* name, bool variables, bool children) {
  ObjType* type = FirstFrozenClass(object);
  if (name && *name) WriteQuotedText(name, f);
  if (type) std::fprintf(f, ": %s", type->Name());
  std::fputs("\n{\n", f);
  if (type && type->WriteClassBody(f, object)) {
    std::fputs("};\n", f);
    return;
  }
  WritingObject writing(object);
  WriteClassAttributes(f, 1, object, nullptr);
  if (variables) WriteVariables(f, object);
  if (children)
    for (TreeNode* node : ChildrenOf(object))
      if (NamedObject* child = NamedObjectOf(node); IsSavedChild(child))
        WriteChildObjects(f, 1, child, nullptr, nullptr);
  std::fputs("};\n", f);
}

}  // namespace

void WriteIndent(FILE* f, int count) {
  for (int i = 0; i < count; ++i) std::fputc('\t', f);
}

void WriteQuotedText(const char* text, FILE* f) {
  if (!text || !*text) return;
  auto letter = [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  bool identifier = letter(static_cast<unsigned char>(text[0]));
  for (const char* p = text + 1; identifier && *p; ++p)
    identifier = letter(static_cast<unsigned char>(*p)) || (*p >= '0' && *p <= '9');
  if (identifier)
    std::fputs(text, f);
  else
    std::fprintf(f, "\"%s\"", text);
}

void WriteClassAttributes(FILE* f, int depth, NamedObject* object, const char* prefix) {
  std::vector<ObjType*> chain;
  for (ObjType* type = object->MyClass(); type; type = type->SuperClass()) chain.push_back(type);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    for (TreeNode* node : ChildrenOf(*it)) {
      ObjFrozenName* field = AsField(node);
      if (!field || !IsSavedField(object, *it, field)) continue;
      if (!IsObjectType(field->type)) {
        WriteValueField(f, depth, object, field, prefix);
        continue;
      }
      TaggedValue value;
      field->GetValue(object, value);
      if (auto* held = static_cast<NamedObject*>(value.value.p))
        WriteChildObjects(f, depth, held, prefix, field->Name());
    }
  }
}

void WriteChildObjects(FILE* f, int depth, NamedObject* object, const char* prefix, const char* name) {
  ObjType* type = object ? object->MyClass() : nullptr;
  if (!type || WritingObject::Active(object)) return;
  WritingObject writing(object);
  WriteIndent(f, depth);
  std::fputs("object ", f);
  if (name)
    std::fputs(name, f);
  else if (!object->IsAnonymous())
    WriteQuotedText(object->Name(), f);
  std::fprintf(f, ": %s\n", type->IsAnonymous() ? "" : type->Name());
  WriteIndent(f, depth);
  std::fputs("{\n", f);
  if (type->WriteClassBody(f, object)) {
    WriteIndent(f, depth);
    std::fputs("};\n", f);
    return;
  }
  WriteClassAttributes(f, depth + 1, object, prefix);
  for (TreeNode* node : ChildrenOf(object)) {
    NamedObject* child = NamedObjectOf(node);
    if (child && !child->IsExpr() && (child->flags & kObjSingleton) &&
        !(child->flags & (kObjInternal | kObjSharedReference)))
      WriteChildObjects(f, depth + 1, child, nullptr, nullptr);
  }
  WriteIndent(f, depth);
  std::fputs("}\n", f);
}

void WriteObjectFile(FILE* f, NamedObject* object, const char* name, unsigned char withValues) {
  if (!f || !object) return;
  WriteObjectBody(f, object, name, withValues, withValues);
}

std::string ObjectFileText(NamedObject* object, const char* name, unsigned char withValues) {
  return TextOf([&](FILE* f) { WriteObjectFile(f, object, name, withValues); }).value_or("");
}

std::string ObjectText(NamedObject* object, unsigned long options) {
  if (!object) return {};
  return TextOf([&](FILE* f) {
           int lines = 0;
           object->WriteToFile(nullptr, object, f, lines, 0, options);
         })
      .value_or("");
}

namespace {

// The name a saved object is written under: `name`, else its own.
std::string SavedObjectName(NamedObject* object, const char* name) {
  return name ? name : (object->IsAnonymous() ? "" : object->Name());
}

// "<folder>/<name>.<extension>", or `folder` itself without extension;
// empty when the name or the extension is no safe path component.
std::string SavedObjectPath(const std::string& name, const char* folder, const char* extension) {
  if (!extension) return folder;
  if (!IsSafeComponent(name) || !IsSafeComponent(extension)) return {};
  return JoinPath(folder, (name + "." + extension).c_str());
}

}  // namespace

bool SaveObject(NamedObject* object, const char* name, const char* folder, const char* extension,
                unsigned char withValues) {
  if (!object || !object->MyClass() || !folder) return false;
  std::string objectName = SavedObjectName(object, name);
  const std::string path = SavedObjectPath(objectName, folder, extension);
  if (path.empty()) return false;
  if (!extension && !objectName.empty() && objectName[0] == ' ') objectName.clear();
  const auto text = TextOf([&](FILE* f) {
    std::fputs(IsClassExtension(extension) ? "class " : "object ", f);
    WriteObjectFile(f, object, objectName.c_str(), withValues);
  });
  return WriteFileText(path, text);
}

bool WriteObjects4Tesk(const char* path, NamedObject* object, NamedObject* others) {
  if (!path || !object) return false;
  ObjType* type = object->MyClass();
  const auto text = TextOf([&](FILE* f) {
    if (!type) return;
    WritingObject writing(object);
    std::fprintf(f, "object graph:%s\n{\n", type->Name());
    WriteClassAttributes(f, 1, object, nullptr);
    if (others) {
      NamedObject* o = others;
      do {
        if ((o->flags & kObjSingleton) && !(o->flags & kObjInternal)) WriteChildObjects(f, 1, o, nullptr, nullptr);
        o = NamedObjectOf(o->Next());
      } while (o && o != others);
    }
    std::fputs("}", f);
  });
  return WriteFileText(path, text) && type;
}

std::string SaveToClassPath(NamedObject* object, const char* name, const char* path, const char* ext, bool simple) {
  if (!object || !path) return {};
  if (simple) return SavedObjectPath(SavedObjectName(object, name), path, ext);
  if (ext && !name) return {};
  return SavedObjectPath(name ? name : "", path, ext);
}

bool SaveToClass(NamedObject* object, const char* name, const char* path, const char* ext, bool simple) {
  if (!object || !path) return false;
  if (simple) return SaveObject(object, name, path, ext, 1);
  const std::string file = SaveToClassPath(object, name, path, ext, false);
  if (file.empty()) return false;
  const std::string kept = object->IsAnonymous() ? std::string() : std::string(object->Name());
  bool madeClass = false;
  if (IsClassExtension(ext)) {
    if (object->flags & kObjClassFile)
      object->Rename(GetPureFileName(file.c_str(), false).c_str());
    else
      madeClass = object->ChangeToYclsObject(file.c_str(), nullptr, nullptr);
  }
  const auto text = TextOf([&](FILE* f) {
    int lines = 0;
    object->WriteToFile(file.c_str(), object, f, lines, 0, kWriteHeader | kWritePredefines | kWriteChangedOnly);
  });
  if (madeClass) object->ChangeToYobjObject(file.c_str());
  if (kept.empty())
    object->RenameToAnonymous();
  else if (kept != (object->IsAnonymous() ? "" : object->Name()))
    object->Rename(kept.c_str());
  return WriteFileText(file, text);
}

// ---- Persistent objects ----------------------------------------------------------------------

std::string PersistentFilePath(NamedObject* object) {
  if (!object || object->IsAnonymous() || !g_scriptContext || g_scriptContext->workFolder.empty()) return {};
  std::vector<std::string> names;
  for (NamedObject* encloser = object->Encloser(); encloser && !(encloser->flags & kObjInternal);
       encloser = encloser->Encloser()) {
    if (encloser->IsAnonymous() || !IsSafeComponent(encloser->Name())) return {};
    names.insert(names.begin(), encloser->Name());
  }
  const std::string own = std::string(object->Name()) + kPersistentExtension;
  if (!IsSafeComponent(object->Name()) || !IsSafeComponent(own)) return {};
  std::string path = JoinPath(g_scriptContext->workFolder, kPersistentFolder);
  for (const std::string& name : names) path = JoinPath(path, name.c_str());
  return JoinPath(path, own.c_str());
}

bool NamedObject::SavePersistentObj(unsigned char force) {
  if (IsAnonymous()) return false;
  bool written = false;
  if ((flags & kObjPersistent) || force) {
    const std::string path = PersistentFilePath(this);
    if (path.empty()) return false;
    // The object's own variables go with it, so that the members its script
    // declares come back when the file is read into it.
    const auto text = TextOf([&](FILE* f) { WriteObjectBody(f, this, Name(), true, false); });
    if (!WriteFileText(path, text)) return false;
    written = true;
  }
  for (TreeNode* node : ChildrenOf(this)) {
    NamedObject* child = NamedObjectOf(node);
    if (child && !child->IsExpr() && (child->flags & kObjSingleton) && !(child->flags & kObjContent))
      child->SavePersistentObj(written ? 1 : force);
  }
  return written || force;
}

void NamedObject::ReadPersistentObj(SYCompiler* compiler) {
  if (!compiler || !(flags & kObjPersistent)) return;
  const std::string path = PersistentFilePath(this);
  if (path.empty()) return;
  FILE* file = OpenFile(path.c_str(), "rb", false);
  if (!file) return;
  std::string text;
  char chunk[4096];
  size_t read = 0;
  while (text.size() <= kMaxPersistentFileSize && (read = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    text.append(chunk, read);
  std::fclose(file);
  if (text.empty() || text.size() > kMaxPersistentFileSize) return;
  compiler->PushLexica(text.c_str(), 1, nullptr);
  compiler->Lexer().GetSym();
  std::string objectName, className;
  compiler->GetObjectName(objectName, className, false);
  if (compiler->Lexer().Sym() == kSymLBrace) {
    compiler->Lexer().GetSym();
    const bool wasReading = compiler->readingPersistentValues;
    compiler->readingPersistentValues = true;
    compiler->PushOwner(this);
    compiler->ClassBody(false, false);
    compiler->PopOwner();
    compiler->readingPersistentValues = wasReading;
  }
  compiler->PopLexica();
}

// ---- Class files ---------------------------------------------------------------------------

bool NamedObject::ChangeToYclsObject(const char* path, const char* className, NamedObject* owner) {
  flags |= kObjClassFile;
  const std::string name = className ? std::string(className) : GetPureFileName(path, false);
  auto* type = new ObjMeltedClass(name.c_str(), owner, MyClass());
  if (owner) owner->AddControlNode(type);
  type->SetClassFile(path);
  type->SetDynamic();
  type->AddInstance(this);
  type->flags |= kObjInternal | (flags & kObjToolFormat);
  classID = type->ClassID();
  flags &= ~kObjNeedMeltedClass;
  Rename(name.c_str());
  return true;
}

bool NamedObject::ChangeToYobjObject(const char*) {
  flags &= ~kObjClassFile;
  ObjMeltedClass* type = AsMeltedClass(MyClass());
  if (!type) return true;
  ObjType* base = type->SuperClass();
  type->SetSuperClass(nullptr);
  if (base) {
    base->flags = (base->flags & ~kObjToolFormat) | (flags & kObjToolFormat);
    classID = base->ClassID();
  }
  ::DeleteInstance(type, this);
  return true;
}

int NamedObject::GetNewFileIndex(const char* url, const char* path, int&) {
  std::string site, rest;
  if (!path || !g_scriptContext || !IsInternetPath(url, site, rest)) return -1;
  // The folder on the site: from the slash after the host up to the last.
  const std::string webFolder = rest.substr(0, rest.rfind('/'));
  return g_scriptContext->RegisterNewFileIndex(GetFilePath(path).c_str(), site.c_str(), webFolder.c_str());
}

bool NamedObject::IsToolFormatSave() {
  if (flags & kObjNeedMeltedClass) return flags & kObjToolFormat;
  ObjType* type = MyClass();
  if (type && type->IsMeltedClass() && !type->IsAnonymous()) return type->flags & kObjToolFormat;
  return flags & kObjToolFormat;
}
