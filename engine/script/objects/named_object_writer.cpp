// The editing writer of NamedObject: an application's object files as the
// authoring tool keeps them. Each object is one block: a header line
// "object name:Class", its attributes as "field=value;" lines, references to
// other objects as paths relative to the object, its children nested.
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/script/objects/object_writer.h"
#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/member_name.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr const char* kFileHeader = "//by ULM3.00";
constexpr const char* kUnnamedBase = "_unnamed";

// Counts the lines of `text` (a line end each) unless counting is off.
void CountLines(int& lines, const std::string& text) {
  if (!lines) return;
  for (char c : text) lines += c == '\n';
}

void Put(FILE* f, int& lines, const std::string& text) {
  std::fputs(text.c_str(), f);
  CountLines(lines, text);
}

std::string Tabs(int count) { return std::string(count > 0 ? size_t(count) : 0, '\t'); }

ObjFrozenName* AsField(TreeNode* node) {
  ObjExpr* expr = ExprOf(node);
  return expr && expr->ExprCategory() == kCategoryFrozenName ? static_cast<ObjFrozenName*>(expr) : nullptr;
}

// The native attributes a class declares itself, in member order.
std::vector<ObjFrozenName*> DeclaredFields(ObjType* type) {
  std::vector<ObjFrozenName*> fields;
  for (TreeNode* node : ChildrenOf(type))
    if (ObjFrozenName* field = AsField(node)) fields.push_back(field);
  return fields;
}

bool IsReferenceField(ObjFrozenName* field) { return IsObjectType(field->type); }

NamedObject* HeldObject(NamedObject* holder, ObjFrozenName* field) {
  TaggedValue value;
  field->GetValue(holder, value);
  return static_cast<NamedObject*>(value.value.p);
}

// Objects the writers walk into: named objects that are singletons, not
// internal and not kept in another file; expressions are no such objects.
bool IsWrittenChild(NamedObject* object) {
  return object && !object->IsExpr() && (object->flags & kObjSingleton) &&
         !(object->flags & (kObjInternal | kObjOtherFile));
}

// The children the editing writer walks: those of a drawing object's
// control-node holder first, then the object's own.
std::vector<NamedObject*> WalkedChildren(NamedObject* object) {
  std::vector<NamedObject*> children;
  if (object->ObjTag() & kTagDrawing)
    if (NamedObject* holder = object->GetControlNode(nullptr, nullptr))
      for (TreeNode* node : ChildrenOf(holder)) children.push_back(NamedObjectOf(node));
  for (TreeNode* node : ChildrenOf(object)) children.push_back(NamedObjectOf(node));
  return children;
}

// ---- Naming before saving ----------------------------------------------------------------

// The declared field of a non-melted class of `encloser` that holds `object`.
const char* HoldingFieldName(NamedObject* encloser, NamedObject* object) {
  for (ObjType* type = encloser->MyClass(); type; type = type->SuperClass()) {
    if (type->IsMeltedClass()) continue;
    for (ObjFrozenName* field : DeclaredFields(type))
      if (IsReferenceField(field) && HeldObject(encloser, field) == object) return field->Name();
  }
  return nullptr;
}

// Gives an anonymous object the name of the field that holds it in its
// encloser, else the first free "_unnamed_<level>_<n>" among its siblings.
void NameAnonymous(NamedObject* object, int level) {
  NamedObject* encloser = object->Encloser();
  if (!encloser) return;
  const char* name = HoldingFieldName(encloser, object);
  if (!name || encloser->MyChild(name)) name = AskForIndexedName(kUnnamedBase, object->Parent(), level);
  if (name) object->Rename(std::string(name).c_str());
}

// Every anonymous object of `root`'s tree that is referred to from inside
// the tree gets a name, and so does each anonymous encloser up to `root`.
void NameReferredObjects(NamedObject* root, NamedObject* object, int level) {
  for (NamedObject* child : WalkedChildren(object)) {
    if (!IsWrittenChild(child)) continue;
    if (child->IsReferred(root)) {
      int up = level + 1;
      for (NamedObject* o = child; o && o != root; o = o->Encloser(), --up)
        if (o->IsAnonymous()) NameAnonymous(o, up);
    }
    NameReferredObjects(root, child, level + 1);
  }
}

// ---- References --------------------------------------------------------------------------

// The encloser chain of `object` from `root` down to it; empty when it does
// not reach `root`.
std::vector<NamedObject*> ChainFrom(NamedObject* root, NamedObject* object) {
  std::vector<NamedObject*> chain;
  for (NamedObject* o = object; o; o = o->Encloser()) {
    chain.insert(chain.begin(), o);
    if (o == root) return chain;
  }
  return {};
}

// Names joined by "."; empty when one of them is anonymous.
std::string JoinedNames(const std::vector<NamedObject*>& chain, size_t from) {
  std::string text;
  for (size_t i = from; i < chain.size(); ++i) {
    if (chain[i]->IsAnonymous()) return {};
    if (!text.empty()) text += '.';
    text += chain[i]->Name();
  }
  return text;
}

// The text that names `target` from the object `from` inside the file of
// `root`: "owner", "self", a path down, the root's name or "owner." steps up
// and a path down. Empty when the reference cannot be written.
std::string ReferenceText(NamedObject* from, NamedObject* target, NamedObject* root) {
  if (target == from->Encloser()) return "owner";
  if (target == from) return "self";
  std::vector<NamedObject*> below = ChainFrom(from, target);
  if (!below.empty()) return JoinedNames(below, 1);
  if (target == root) {
    if (root->IsAnonymous()) return {};
    return std::string(root->Name()) + ((root->flags & kObjClassFile) ? "::self" : "");
  }
  std::vector<NamedObject*> fromChain = ChainFrom(root, from);
  std::vector<NamedObject*> targetChain = ChainFrom(root, target);
  if (fromChain.empty() || targetChain.empty()) return {};
  size_t shared = 0;
  while (shared < fromChain.size() && shared < targetChain.size() && fromChain[shared] == targetChain[shared]) ++shared;
  if (shared >= targetChain.size()) return target->IsAnonymous() ? std::string() : std::string(target->Name());
  const std::string down = JoinedNames(targetChain, shared);
  if (down.empty()) return {};
  std::string text;
  for (size_t i = shared; i < fromChain.size(); ++i) text += "owner.";
  return text + down;
}

NamedObject* OutermostEncloser(NamedObject* object) {
  NamedObject* outer = object;
  while (NamedObject* up = outer->Encloser()) outer = up;
  return outer;
}

// ---- Attributes ---------------------------------------------------------------------------

// Whether the attribute of `object` equals that of the class file's object
// (or, without one, the field's default).
bool Unchanged(NamedObject* object, ObjFrozenName* field, NamedObject* classFileObject, NamedObject* root) {
  TaggedValue value;
  field->GetValue(object, value);
  bool same = false;
  if (!classFileObject) {
    same = field->IsDefaultValue(value, object);
  } else {
    TaggedValue other;
    field->GetValue(classFileObject, other);
    if (IsReferenceField(field)) {
      auto* mine = static_cast<NamedObject*>(value.value.p);
      auto* theirs = static_cast<NamedObject*>(other.value.p);
      same = (!mine && !theirs) || (mine && theirs &&
                                    ReferenceText(object, mine, root) ==
                                        ReferenceText(classFileObject, theirs, OutermostEncloser(classFileObject)));
    } else {
      same = DeepSameValue(field->type, value.value, other.Type(), other.value);
    }
    if (!IsReferenceField(field)) other.Clearance();
  }
  if (!IsReferenceField(field)) value.Clearance();
  return same;
}

// The line of a reference attribute, or nothing.
std::string ReferenceLine(NamedObject* object, ObjFrozenName* field, NamedObject* root, const std::string& lead,
                          const std::string& prefix) {
  NamedObject* target = HeldObject(object, field);
  if (!target) return {};
  const std::string fieldName = field->Name();
  if ((target->flags & kObjSharedReference) && object->IsAncestorOf(target, nullptr)) {
    if (target->IsAnonymous()) {
      target->Rename(fieldName.c_str());
      target->flags |= kObjWritePredefine;
    }
    if (fieldName == target->Name()) return {};
    return lead + fieldName + "=" + target->Name() + ";\n";
  }
  if (target->IsAnonymous() || (target->flags & kObjInternal)) return {};
  const std::string text = ReferenceText(object, target, root);
  if (text.empty()) return {};
  return lead + fieldName + "=" + prefix + text + ";\n";
}

std::string ValueLine(NamedObject* object, ObjFrozenName* field, const std::string& lead) {
  DynamicString text;
  field->type->ValueName(text, reinterpret_cast<char*>(object) + field->offset, object);
  return lead + field->Name() + "=" + text.Text() + ";\n";
}

// ---- Members of an object's own body -------------------------------------------------------

// The classes that hold what an object's own body declares: the anonymous
// melted classes from `type` up to the first class with a name or a file.
std::vector<ObjType*> OwnBodyClasses(ObjType* type) {
  std::vector<ObjType*> classes;
  for (; type && type->IsMeltedClass() && type->IsAnonymous() && !type->SourceFile(); type = type->SuperClass())
    classes.push_back(type);
  return classes;
}

// A declared type as a declaration writes it: a named type by its name, an
// array or stream by its element and brackets ("Int[3][]"). Empty for a
// type that has no such text.
std::string DeclaredTypeText(ObjType* type) {
  std::string brackets;
  for (; type && type->IsAnonymous() && type->IsStreamType(); type = type->ElementType())
    brackets += type->IsArrayType() ? "[" + std::to_string(type->ArrayLength()) + "]" : std::string("[]");
  if (!type || type->IsAnonymous()) return {};
  return type->Name() + brackets;
}

// The declaration line of a member of the object's own body: "name:Type"
// and "=value" when the object's variable holds one.
std::string MemberLine(NamedObject* object, MemberName* member, const std::string& lead) {
  const std::string type = DeclaredTypeText(member->declaredType);
  if (type.empty() || member->IsAnonymous()) return {};
  std::string line = lead + member->Name() + ":" + type;
  TaggedValue value;
  if (member->GetValue(object, value) && value.tag) {
    DynamicString text;
    value.ValueName(text, object);
    if (*text.Text()) line += std::string("=") + text.Text();
  }
  value.Clearance();
  return line + ";\n";
}

// The members the object's own body declares, in declaration order; they
// make the object's class again when the text is read back.
void WriteOwnMembers(NamedObject* object, ObjType* type, FILE* f, int& lines, const std::string& lead) {
  std::vector<ObjType*> classes = OwnBodyClasses(type);
  for (auto it = classes.rbegin(); it != classes.rend(); ++it)
    for (TreeNode* node : ChildrenOf(*it))
      if (ObjExpr* expr = ExprOf(node); expr && expr->ExprCategory() == kCategoryMemberName)
        Put(f, lines, MemberLine(object, static_cast<MemberName*>(expr), lead));
}

// Whether the object's value of a member its named script class declares
// is left out: a value holding an object (a declaration does not write a
// reference), or, with `changedOnly`, one the class file's object holds too.
bool MemberValueLeftOut(NamedObject* object, MemberName* member, NamedObject* classFileObject, bool changedOnly) {
  TaggedValue value;
  if (!member->GetValue(object, value) || !value.tag || IsObjectType(value.Type())) {
    value.Clearance();
    return true;
  }
  bool same = false;
  if (changedOnly && classFileObject) {
    TaggedValue other;
    same = member->GetValue(classFileObject, other) && other.tag &&
           DeepSameValue(value.Type(), value.value, other.Type(), other.value);
    other.Clearance();
  }
  value.Clearance();
  return same;
}

// The members the object's named script classes declare, the base classes'
// first, as declarations holding the object's values: read back, each sets
// the variable the class file gave the object.
void WriteClassMemberValues(NamedObject* object, ObjType* type, NamedObject* classFileObject, unsigned long options,
                            FILE* f, int& lines, const std::string& lead) {
  std::vector<ObjType*> classes;
  for (ObjType* t = type; t && t->IsMeltedClass(); t = t->SuperClass())
    if (!t->IsAnonymous() || t->SourceFile()) classes.push_back(t);
  const bool changedOnly = options & kWriteChangedOnly;
  for (auto it = classes.rbegin(); it != classes.rend(); ++it)
    for (TreeNode* node : ChildrenOf(*it)) {
      ObjExpr* expr = ExprOf(node);
      if (!expr || expr->ExprCategory() != kCategoryMemberName) continue;
      auto* member = static_cast<MemberName*>(expr);
      if (!MemberValueLeftOut(object, member, classFileObject, changedOnly))
        Put(f, lines, MemberLine(object, member, lead));
    }
}

// Sets the context's "writing object text" state for its lifetime.
class WritingState {
 public:
  WritingState() : was_(g_scriptContext && (g_scriptContext->StateFlags & kStateWritingObject)) {
    if (g_scriptContext) g_scriptContext->StateFlags |= kStateWritingObject;
  }
  ~WritingState() {
    if (g_scriptContext && !was_) g_scriptContext->StateFlags &= ~kStateWritingObject;
  }
  WritingState(const WritingState&) = delete;
  WritingState& operator=(const WritingState&) = delete;

 private:
  bool was_;
};

// ---- References to objects written later ---------------------------------------------------

// A reference whose target is declared further down the file: a reader
// finds the target only once it is declared, so the line waits for the end
// of the block that holds both, holder and target (`at`).
struct LaterReference {
  NamedObject* at;
  std::string line;  // without the block's indentation
};

// The objects of one written file declared so far and the references that
// wait for their targets. Files are written one at a time on the main
// thread; a file written while another is (a persistent child's own file)
// gets a session of its own.
struct WriteSession {
  NamedObject* root = nullptr;
  std::unordered_set<NamedObject*> declared;
  std::vector<LaterReference> waiting;
};

std::vector<WriteSession>& WriteSessions() {
  static std::vector<WriteSession> sessions;
  return sessions;
}

WriteSession* SessionOf(NamedObject* root) {
  std::vector<WriteSession>& sessions = WriteSessions();
  return !sessions.empty() && sessions.back().root == root ? &sessions.back() : nullptr;
}

// The innermost object enclosing both `a` and `b` (either of them itself).
NamedObject* CommonEncloser(NamedObject* a, NamedObject* b) {
  for (NamedObject* o = a; o; o = o->Encloser())
    if (o == b || o->IsAncestorOf(b, nullptr)) return o;
  return nullptr;
}

// Defers the reference of `holder`'s field to `target` when the target is
// in the file but not declared yet; false when the line is written now.
bool DeferredReference(WriteSession* session, NamedObject* holder, ObjFrozenName* field, NamedObject* target,
                       const std::string& line) {
  if (!session || !target || line.empty() || session->declared.count(target)) return false;
  if (target != session->root && !session->root->IsAncestorOf(target, nullptr)) return false;
  NamedObject* at = CommonEncloser(holder, target);
  if (!at) return false;
  if (at == holder) {
    session->waiting.push_back({at, line});
    return true;
  }
  const std::string path = JoinedNames(ChainFrom(at, holder), 1);
  const std::string text = ReferenceText(at, target, session->root);
  if (path.empty() || text.empty()) return false;
  session->waiting.push_back({at, path + "." + field->Name() + "=" + text + ";\n"});
  return true;
}

// Writes, at the end of `at`'s block, the references that waited for it.
void WriteWaitingReferences(WriteSession* session, NamedObject* at, FILE* f, int& lines, int indent) {
  if (!session) return;
  std::vector<LaterReference>& waiting = session->waiting;
  for (auto it = waiting.begin(); it != waiting.end();) {
    if (it->at != at) {
      ++it;
      continue;
    }
    Put(f, lines, Tabs(indent) + it->line);
    it = waiting.erase(it);
  }
}

// The class a header names: a melted class by its class file, an anonymous
// one by its first named base. `classFile` receives the file of the class
// so named, when it has one.
std::string HeaderClassName(ObjType* type, ObjType*& named) {
  named = type;
  while (named && named->IsMeltedClass() && named->IsAnonymous() && !named->SourceFile()) named = named->SuperClass();
  if (!named) return {};
  if (named->IsMeltedClass() && named->SourceFile()) return GetPureFileName(named->SourceFile(), false);
  return named->IsAnonymous() ? std::string() : std::string(named->Name());
}

// Whether the " at" clause is left out: the class file lies in the folder
// of the file written or in its sub-folder "class".
bool ClassFileBeside(const std::string& classFolder, const char* fileName) {
  const std::string folder = GetFilePath(fileName);
  return SameFileName(classFolder.c_str(), folder.c_str()) ||
         SameFileName(classFolder.c_str(), JoinPath(folder, "class").c_str());
}

}  // namespace

// ---- Blocks ---------------------------------------------------------------------------------

void NamedObject::WriteToFile(const char* fileName, NamedObject* root, FILE* f, int& lines, int indent,
                              unsigned long options) {
  WriteToFileWhenEditing(fileName, nullptr, root, f, lines, indent, options);
}

void NamedObject::WriteToFileWhenEditing(const char* fileName, const char* name, NamedObject* root, FILE* f, int& lines,
                                         int indent, unsigned long options) {
  if (!f) return;
  if (this == root) WriteSessions().push_back(WriteSession{root, {}, {}});
  if (WriteSession* session = SessionOf(root)) session->declared.insert(this);
  NamedObject* classFileObject = nullptr;
  ObjType* type = WriteObjectHeader(classFileObject, fileName, name, root, f, lines, indent, options);
  if ((options & kWritePredefines) && (this == root || (flags & kObjWritePredefine) || IsAnonymous()))
    WritePredefine(fileName, f, lines, root, indent + 1, 0);
  flags &= ~kObjWritePredefine;
  WriteAttrToFile(root, f, lines, indent + 1, type, classFileObject, nullptr, options);
  if (classFileObject) WriteOtherFileChildChangedAttrToFile(root, f, lines, indent + 1, classFileObject, nullptr);
  WriteChildrenToFile(fileName, root, f, lines, indent + 1, options);
  WriteWaitingReferences(SessionOf(root), this, f, lines, indent + 1);
  Put(f, lines, Tabs(indent) + "};\n");
  if (this == root && SessionOf(root)) WriteSessions().pop_back();
}

ObjType* NamedObject::WriteObjectHeader(NamedObject*& classFileObject, const char* fileName, const char* name,
                                        NamedObject* root, FILE* f, int& lines, int indent, unsigned long options) {
  classFileObject = nullptr;
  if (this == root) {
    NameReferredObjects(root, root, 1);
    Put(f, lines, std::string(kFileHeader) + "\n");
  }
  if (options & kWriteHeader) {
    const bool classKeyword = (flags & kObjClassFile) || (options & kWriteClassKeyword);
    Put(f, lines, Tabs(indent) + (classKeyword ? "class " : "object "));
    const char* shown = name ? name : (IsAnonymous() ? nullptr : Name());
    WriteQuotedText(shown, f);
  }
  std::fputc(':', f);
  ObjType* type = MyClass();
  if ((flags & kObjClassFile) && type) type = type->SuperClass();
  ObjType* named = nullptr;
  const std::string className = type ? HeaderClassName(type, named) : std::string();
  Put(f, lines, className);
  if (ObjMeltedClass* melted = AsMeltedClass(named); melted && melted->SourceFile()) {
    classFileObject = melted->Prototype();
    std::string folder = GetFilePath(melted->SourceFile());
    for (char& c : folder)
      if (c == '\\') c = '/';
    if ((options & kWriteAlwaysAt) || !fileName || !ClassFileBeside(folder, fileName))
      Put(f, lines, " at \"" + folder + "\"");
  }
  Put(f, lines, "\n" + Tabs(indent) + "{\n");
  return type;
}

void NamedObject::WriteAttrToFile(NamedObject* root, FILE* f, int& lines, int indent, ObjType* type,
                                  NamedObject* classFileObject, const char* prefix, unsigned long options) {
  if (!f || IsExpr()) return;
  WritingState writing;
  ObjType* own = MyClass();
  const std::string pre = prefix ? prefix : "";
  const std::string lead = Tabs(indent) + pre;
  for (ObjType* declaring = type; declaring; declaring = declaring->SuperClass()) {
    for (ObjFrozenName* field : DeclaredFields(declaring)) {
      if (!field->type || (field->options & kFieldNotSaved)) continue;
      if (own && own->MemberDisabled(declaring, field, nullptr, this)) continue;
      if ((options & kWriteChangedOnly) && Unchanged(this, field, classFileObject, root)) continue;
      if (!IsReferenceField(field)) {
        Put(f, lines, ValueLine(this, field, lead));
        continue;
      }
      const std::string line = ReferenceLine(this, field, root, pre, pre);
      if (!prefix && DeferredReference(SessionOf(root), this, field, HeldObject(this, field), line)) continue;
      if (!line.empty()) Put(f, lines, Tabs(indent) + line);
    }
  }
  // Lines with a prefix set attributes of a child from another file.
  if (!prefix) {
    WriteClassMemberValues(this, type, classFileObject, options, f, lines, lead);
    WriteOwnMembers(this, type, f, lines, lead);
  }
}

void NamedObject::WriteChildrenToFile(const char* fileName, NamedObject* root, FILE* f, int& lines, int indent,
                                      unsigned long options) {
  if (!f) return;
  if (ObjTag() & kTagDrawing)
    if (NamedObject* holder = GetControlNode(nullptr, nullptr))
      for (TreeNode* node : ChildrenOf(holder))
        if (NamedObject* child = NamedObjectOf(node); IsWrittenChild(child))
          child->WriteToFileWhenEditing(fileName, nullptr, root, f, lines, indent, options | kWriteHeader);
  for (TreeNode* node : ChildrenOf(this)) {
    NamedObject* child = NamedObjectOf(node);
    if (!child || child->IsExpr() || (child->flags & (kObjInternal | kObjOtherFile))) continue;
    child->WriteToFile(fileName, root, f, lines, indent, options | kWriteHeader);
  }
}

void NamedObject::WriteOtherFileChildChangedAttrToFile(NamedObject* root, FILE* f, int& lines, int indent,
                                                       NamedObject* classFileObject, const char* prefix) {
  if (!f || !classFileObject) return;
  if (prefix) {
    ObjType* firstFrozen = MyClass();
    while (firstFrozen && firstFrozen->IsMeltedClass()) firstFrozen = firstFrozen->SuperClass();
    WriteAttrToFile(root, f, lines, indent, firstFrozen, classFileObject, prefix, kWriteHeader | kWriteChangedOnly);
  }
  for (NamedObject* child : WalkedChildren(this)) {
    if (!child || child->IsExpr() || child->IsAnonymous() || (child->flags & kObjInternal)) continue;
    if (!(child->flags & kObjOtherFile)) continue;
    NamedObject* counterpart = NamedObjectOf(classFileObject->MyChild(child->Name()));
    if (!counterpart) continue;
    const std::string extended = std::string(prefix ? prefix : "") + child->Name() + ".";
    child->WriteOtherFileChildChangedAttrToFile(root, f, lines, indent, counterpart, extended.c_str());
  }
}
