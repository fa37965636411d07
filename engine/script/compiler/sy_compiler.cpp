// SYCompiler: life cycle, sources, the scope and owner stacks, name look-up
// and qualified names, and the length-prefixed strings of compiled files.
#include "engine/script/compiler/sy_compiler.h"

#include <cstdint>
#include <cstring>

#include "engine/core/memory.h"
#include "engine/script/compiler/compiler_nodes.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/obj_script.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/withdrawn_members.h"

namespace {

// The names a bare name may mean when no scope knows it: the class
// library, the application object, then the standard library object's
// members.
void SearchGlobalNames(const char* name, SearchResult& r) {
  if (!name || !g_scriptContext) return;
  if (NamedNode* library = g_scriptContext->ClassLibrary) library->SearchDown(name, r);
  // Stopping at the first level that knows the name makes a class library entry hide an
  // application one of the same name, so the two never count as ambiguous together.
  if (r.Found()) return;
  if (NamedObject* application = g_scriptContext->appModel) application->SearchDown(name, r);
  if (r.Found()) return;
  if (NamedObject* builtIns = g_scriptContext->standardLibrary) builtIns->SearchScope(name, nullptr, r, 0);
}

NamedObject* FirstObject(SearchResult& r) { return NamedObjectOf(r.FirstFound()); }

// The member of `cls` that `name` finds, none when the class withdraws it
// from the scripts of its objects (a light's "center").
ObjName* VisibleMember(ObjType* cls, const char* name) {
  ObjName* found = cls ? cls->SearchMember(name) : nullptr;
  return found && MemberWithdrawn(cls, found) ? nullptr : found;
}

// Reads the low byte first on every machine: the bytes 5 and 1 give 5 + 256 = 261. Both a failed
// read and a stored zero return 0, and only ok tells them apart.
uint16_t ReadLength(FILE* file, bool& ok) {
  unsigned char bytes[2];
  ok = file && std::fread(bytes, 1, 2, file) == 2;
  return ok ? uint16_t(bytes[0] | (bytes[1] << 8)) : 0;
}

}  // namespace

// ---- Nesting ------------------------------------------------------------------------------

NestingGuard::NestingGuard(SYCompiler& compiler) : compiler_(compiler) {
  // The increment comes first in the condition, so the depth also rises for a level that is
  // refused because of an earlier overflow.
  if (++compiler_.nestingDepth <= kMaxNestingDepth && !compiler_.nestingOverflow) return;
  refused_ = true;
  if (!compiler_.nestingOverflow) {
    // The error has to be registered before the flag is set, because Error stays silent once
    // nestingOverflow is true. Guards that follow find the flag set and are refused without a
    // second report.
    compiler_.Error("NestingTooDeep");
    compiler_.nestingOverflow = true;
    // Nothing after such a text can be trusted to close what it opened.
    compiler_.lexer.GetToSym(kSymEnd);
  }
}

// ---- Life cycle ---------------------------------------------------------------------------

// What compiling declares may change which method a call chooses.
SYCompiler::SYCompiler() { MoveClassEpoch(); }

SYCompiler::SYCompiler(ThreadPreload* worker) : SYCompiler() { preloadWorker = worker; }

// Deletes the ObjScripts still listed in registeredScripts, which RegisterScript allocated.
SYCompiler::~SYCompiler() {
  MoveClassEpoch();
  for (ObjScript* script = registeredScripts.First(); script; script = registeredScripts.Next()) delete script;
}

void SYCompiler::RegisterScript(NamedObject* object, ObjExpr* block) {
  if (object && block) registeredScripts.Append(new ObjScript(object, block));
}

void SYCompiler::HandOverScripts() {
  // Without a context the scripts stay registered here, and the destructor deletes them.
  if (!g_scriptContext) return;
  g_scriptContext->RunningScripts.Combine(registeredScripts);
}

// Empties the stacks but leaves currentScope and currentOwner as they are. A PopScope or PopOwner
// after this finds an empty stack and sets them to null.
void SYCompiler::Clearance() {
  classPath.clear();
  ownerStack.clear();
  scopeStack.clear();
}

unsigned char SYCompiler::PushLexica(const char* text, char isText, Parser* parser) {
  return lexer.PushLexica(text, isText, parser ? parser : &dialect, 0);
}

unsigned long SYCompiler::PopLexica(int keepFile) { return lexer.PopLexica(keepFile); }

void SYCompiler::Error(const char* key) {
  if (!nestingOverflow) lexer.ErrorRegister(key);
}

// Takes over extra: it is freed here when errors are suppressed and passed on to the lexer
// otherwise. The caller must allocate it so that MemFree can release it, as NewString's results
// are here, and must not use it afterwards.
void SYCompiler::Error(const char* key, char* extra) {
  if (nestingOverflow) {
    MemFree(extra);
    return;
  }
  lexer.ErrorRegister(key, extra);
}

void SYCompiler::ErrorWithName(const char* key, const char* name) {
  // Error may register nothing, for instance after a nesting overflow. Comparing the total before
  // and after keeps a hint from landing on an older, unrelated entry.
  const int before = lexer.Errors() ? lexer.Errors()->Total() : 0;
  Error(key, NewString(name ? name : ""));
  HintForName(key, name, before);
}

void SYCompiler::ErrorWithQuotedName(const char* key, const char* name) {
  const int before = lexer.Errors() ? lexer.Errors()->Total() : 0;
  const std::string quoted = std::string("\"") + (name ? name : "") + "\"";
  Error(key, NewString(quoted.c_str()));
  // The hint gets the bare name, since it is compared with plain words and the quoted form would
  // never match.
  HintForName(key, name, before);
}

void SYCompiler::ErrorWithHint(const char* key, const std::string& hint) {
  const int before = lexer.Errors() ? lexer.Errors()->Total() : 0;
  Error(key);
  if (lexer.Errors() && lexer.Errors()->Total() != before) lexer.Errors()->LastEntry()->hint = hint;
}

void SYCompiler::HintForName(const char* key, const char* name, int entriesBefore) {
  ErrorList* errors = lexer.Errors();
  if (!errors || errors->Total() == entriesBefore || !name || std::strcmp(key, "NameNotDefined") != 0) return;
  if (std::strcmp(name, "width") != 0 && std::strcmp(name, "height") != 0) return;
  // The hint is given only where win_width can be reached from the current scope, so an undefined
  // "width" in code unrelated to a window gets none.
  SearchResult window;
  if (currentScope) currentScope->SearchScope("win_width", currentOwner, window, 1);
  if (window.Found()) errors->LastEntry()->hint = "a window's size is win_width and win_height";
}

void SYCompiler::HintLastError(int entriesBefore, const std::string& hint) {
  ErrorList* errors = lexer.Errors();
  if (errors && errors->Total() != entriesBefore && !hint.empty()) errors->LastEntry()->hint = hint;
}

namespace {

bool IsColourType(ObjType* type) {
  return type && (type->IsSubtypeOf(KernelType(kKernelRGBA)) || type->IsSubtypeOf(KernelType(kKernelColor)));
}

// "an Object", "a Frame".
std::string WithArticle(const char* name) {
  // strchr also finds the terminating zero of its list, so the test of name[0] is what keeps an
  // empty name from counting as a vowel.
  const bool vowel = name && std::strchr("AEIOUaeiou", name[0]) && name[0];
  return std::string(vowel ? "an " : "a ") + (name ? name : "");
}

// The call whose answer `value` is, when it answers in a class.
ObjExprCreate* ClassAnsweringCall(NamedObject* value) {
  ObjExpr* expr = ExprOf(value);
  // The category has to be checked before the cast to ObjExprCreate. Calls without a method name
  // are left out below because the hints build their text from it.
  if (!expr || expr->ExprCategory() != kCategoryCreate) return nullptr;
  auto* call = static_cast<ObjExprCreate*>(expr);
  ObjType* answer = call->GetFaceType();
  return call->methodName && answer && answer->IsClass() ? call : nullptr;
}

}  // namespace

void SYCompiler::HintForMismatch(int entriesBefore, ObjType* wanted, NamedObject* value) {
  if (IsColourType(wanted)) {
    HintLastError(entriesBefore, "a colour argument is MakeColor(r, g, b, a)");
    return;
  }
  ObjExprCreate* call = ClassAnsweringCall(value);
  ObjType* answer = call ? call->GetFaceType() : nullptr;
  // Narrowing helps only when the wanted class is a true subclass of the answered one. If Frame
  // derives from Object, a call answering Object where a Frame is wanted gets the hint; two
  // unrelated classes or equal ones get none.
  if (!answer || !wanted || !wanted->IsClass() || wanted == answer || !wanted->IsSubtypeOf(answer)) return;
  HintLastError(entriesBefore, std::string(call->methodName) + " answers " + WithArticle(answer->Name()) + ", not " +
                                   WithArticle(wanted->Name()) + ": keep it in a local of class " + answer->Name() +
                                   " and narrow it with assume (x : local is " + wanted->Name() + ")");
}

void SYCompiler::NoteLocalFromCall(const char* local, NamedObject* value) {
  if (!local || !*local) return;
  // The latest value decides: a local that is given anything but a class-answering call loses its
  // earlier note. Notes are kept by name alone, so a local of the same name elsewhere replaces
  // them too.
  if (ObjExprCreate* call = ClassAnsweringCall(value))
    localsFromCalls_[local] = CallAnswer{call->methodName, call->GetFaceType()};
  else
    localsFromCalls_.erase(local);
}

void SYCompiler::HintForMemberOfLocal(int entriesBefore, NamedObject* local, const char* member) {
  // A use of the local names it through its declaration.
  NamedObject* declaration = local;
  if (ObjExpr* expr = ExprOf(local); expr && expr->ExprCategory() == kCategoryExprName)
    declaration = static_cast<ObjExprName*>(expr)->declaration;
  if (!declaration || declaration->IsAnonymous() || !member) return;
  const std::string name = declaration->Name();
  auto noted = localsFromCalls_.find(name);
  // Since notes are kept by name, the static type must still equal the noted one. A variable that
  // has been narrowed, or a namesake of another class, gets no hint.
  if (noted == localsFromCalls_.end() || StaticType(local) != noted->second.type) return;
  HintLastError(entriesBefore, "\"" + name + "\" holds what " + noted->second.method + " answers, " +
                                   WithArticle(noted->second.type->Name()) + ": assume (x : " + name +
                                   " is Class) narrows it to a class that has \"" + member + "\"");
}

// ---- Scopes and owners --------------------------------------------------------------------

void SYCompiler::PushScope(NamedObject* scope) {
  // A null scope is not stacked, because PopScope turns an empty stack back into null. Starting
  // from none, pushing A and then B stacks only A, and two pops give A and then null.
  if (currentScope) scopeStack.push_back(currentScope);
  currentScope = scope;
}

void SYCompiler::PopScope() {
  if (scopeStack.empty()) {
    currentScope = nullptr;
    return;
  }
  currentScope = scopeStack.back();
  scopeStack.pop_back();
}

// Saves both the scope and the owner, then makes the new owner the current scope as well. It must
// be undone with PopOwner; PopScope alone would leave currentOwner pointing at the inner owner.
void SYCompiler::PushOwner(NamedObject* owner) {
  if (currentScope) scopeStack.push_back(currentScope);
  if (currentOwner) ownerStack.push_back(currentOwner);
  currentOwner = owner;
  currentScope = owner;
}

void SYCompiler::PopOwner() {
  PopScope();
  if (ownerStack.empty()) {
    currentOwner = nullptr;
    return;
  }
  currentOwner = ownerStack.back();
  ownerStack.pop_back();
}

// ---- Searching ----------------------------------------------------------------------------

void SYCompiler::SearchCurrentScope(const char* name, SearchResult& r) { SearchScope(currentScope, name, r); }

void SYCompiler::SearchScope(NamedObject* scope, const char* name, SearchResult& r) {
  if (!name) return;
  // The global names stand in for a null scope only; a scope that lacks the name does not fall
  // back to them. SearchFromCurrentScope does.
  if (scope)
    scope->SearchThisScope(name, r);
  else
    SearchGlobalNames(name, r);
}

void SYCompiler::SearchFromCurrentScope(const char* name, SearchResult& r) {
  if (!name) return;
  if (currentScope) currentScope->SearchScope(name, currentOwner, r, 1);
  if (!r.Found()) SearchGlobalNames(name, r);
}

bool SYCompiler::IsSameNameDeclared(const char* name, NamedObject* scope) {
  if (!name) return false;
  SearchResult r;
  // A null scope means the current scope here, whereas GetNameAndCheckUnique passes null on to
  // SearchScope and so searches the global names.
  if (scope)
    scope->SearchThisScope(name, r);
  else
    SearchCurrentScope(name, r);
  return r.Found();
}

NamedObject* SYCompiler::GetNameAndCheckUnique(const char* name, NamedObject* scope) {
  if (!name) return nullptr;
  SearchResult r;
  SearchScope(scope, name, r);
  NamedObject* first = FirstObject(r);
  if (!first) {
    ErrorWithName("NameNotDefined", name);
    return nullptr;
  }
  // An ambiguous name is reported, yet the first match is still returned so that the caller can
  // carry on.
  if (r.MultipleFound()) ErrorWithName("NameAmbiguous", first->Name());
  return first;
}

// Registers no error itself but hands the key back through error, leaving the report to the
// caller. A null name returns null with no error set.
NamedObject* SYCompiler::GetNameForUse(const char* name, NamedObject* scope, const char*& error) {
  error = nullptr;
  if (!name) return nullptr;
  SearchResult r;
  if (scope) {
    scope->SearchScope(name, currentOwner, r, 1);
    if (!r.Found()) SearchGlobalNames(name, r);
  } else {
    SearchFromCurrentScope(name, r);
  }
  NamedObject* first = FirstObject(r);
  if (!first) {
    error = "NameNotDefined";
    return nullptr;
  }
  if (r.MultipleFound()) {
    error = "NameAmbiguous";
    // For an ambiguous name the result is the encloser of the first match, not the match itself.
    // Callers must look at error before they use a non-null result as the named object.
    return first->Encloser();
  }
  return first;
}

NamedObject* SYCompiler::GetMemberNameForUse(const char* name, NamedObject* object, const char*& error) {
  error = nullptr;
  if (!name || !object) return nullptr;
  SearchResult r;
  // Three kinds of object are searched differently. One that is not a name is searched in its own
  // scope first and then in its class, a type in its own members, and any other name in the
  // members of its static type. A name without a static type ends as "NameNotDefined".
  if (!object->IsName()) {
    object->SearchThisScope(name, r);
    if (!r.Found())
      if (ObjType* cls = object->MyClass()) cls->SearchMember(name, r);
  } else if (object->IsType()) {
    static_cast<ObjType*>(object)->SearchMember(name, r);
  } else if (ObjType* face = object->GetFaceType()) {
    face->SearchMember(name, r);
  }
  NamedObject* first = FirstObject(r);
  if (!first)
    error = "NameNotDefined";
  else if (r.MultipleFound())
    error = "NameAmbiguous";
  return first;
}

ObjClass* SYCompiler::GetOperatorTypeName(const char* name, NamedObject* object) {
  const char* error = nullptr;
  // The error key is dropped, so a missing member and one that is no operator class both come back
  // as null without a report.
  NamedObject* found = GetMemberNameForUse(name, object, error);
  if (!found || !found->IsName() || !found->IsType()) return nullptr;
  auto* type = static_cast<ObjType*>(found);
  return type->IsOperatorType() && type->IsClass() ? static_cast<ObjClass*>(type) : nullptr;
}

// ---- Qualified names ----------------------------------------------------------------------

// While a persistent file is read back, a single name that the object's
// script declared as a member stands for the object's variable of that name,
// which keeps the member's value.
ObjName* SYCompiler::PersistentVariable(NamedObject* object, const std::vector<std::string>& names, size_t first,
                                        ObjName* found) {
  // Reads found without a null test, so the caller must have found a member first. A path such as
  // "a.b" never qualifies, only a lone name.
  if (!readingPersistentValues || first != 0 || names.size() != 1 || found->ExprCategory() != kCategoryMemberName)
    return nullptr;
  ObjExpr* variable = ExprOf(object->MyChild(names[0].c_str()));
  return variable && variable->ExprCategory() == kCategoryVariableName ? static_cast<ObjName*>(variable) : nullptr;
}

NamedObject* SYCompiler::ResolveQualifiedMembers(NamedObject* object, const std::vector<std::string>& names,
                                                 size_t first, ObjName*& member, TaggedValue& reference,
                                                 bool& settled) {
  // Tells the caller how to read a null result. While settled is false, the first name was no
  // visible member and other ways may be tried; once it is true, the outcome is final, errors
  // included.
  settled = false;
  ObjType* cls = object ? object->MyClass() : nullptr;
  if (!cls || first >= names.size()) return nullptr;
  ObjName* found = VisibleMember(cls, names[first].c_str());
  if (!found) return nullptr;
  settled = true;
  // Only a frozen member can start a path. Any other kind is accepted solely as a persistent
  // variable and is otherwise a syntax error.
  if (found->ExprCategory() != kCategoryFrozenName) {
    if (ObjName* variable = PersistentVariable(object, names, first, found)) {
      member = variable;
      return object;
    }
    Error("Syntax");
    return nullptr;
  }
  found->GetAddress(object, reference);
  ObjType* type = found->GetFaceType();
  size_t next = first + 1;
  // Checks ahead that a further name has something to be looked up in. With "x.y" and x a plain
  // number, the path fails here rather than in the loop.
  if (next < names.size() && !(type && (type->IsClass() || type->IsTupleType()))) {
    Error("ClassResName");
    return nullptr;
  }
  NamedObject* current = object;
  member = found;
  for (; next < names.size(); ++next) {
    const char* name = names[next].c_str();
    ObjType* nextClass = nullptr;
    // A class-typed member leads into another object, the child that carries the member's name, so
    // the address gathered so far is cleared. A tuple-typed member stays within the same object,
    // and its address is kept as the base for the next element.
    if (type && type->IsClass()) {
      current = NamedObjectOf(current->MyChild(member->Name()));
      if (!current) {
        Error("ObjectExpected");
        return nullptr;
      }
      nextClass = current->MyClass();
      reference = TaggedValue();
    } else {
      nextClass = type;
    }
    ObjName* element = VisibleMember(nextClass, name);
    if (!element) {
      // A name that is no member may still be a child object. With type reset to null the next
      // round has no class to search, so the names after it can match only children.
      if (NamedObject* child = current ? NamedObjectOf(current->MyChild(name)) : nullptr) {
        current = child;
        member = nullptr;
        type = nullptr;
        continue;
      }
      ErrorWithName("NameNotDefined", name);
      // Returns the object reached so far although the error is registered, unlike the other
      // failures here, which return null.
      return current;
    }
    const unsigned long category = element->ExprCategory();
    if (category != kCategoryTupleEleName && category != kCategoryFrozenName) {
      Error("ClassResName");
      return nullptr;
    }
    // The old reference is still needed as the base while the new address is worked out, hence a
    // separate value. For "pos.x" with a tuple pos, reference holds the address of pos, and x is
    // located from there.
    TaggedValue inner;
    if (type && type->IsTupleType() && reference.tag)
      element->GetAddress(reference.value.p, inner);
    else
      element->GetAddress(current, inner);
    reference = inner;
    member = element;
    type = element->GetFaceType();
    if (next + 1 < names.size() && !(type && (type->IsClass() || type->IsTupleType()))) {
      Error("ClassResName");
      return nullptr;
    }
  }
  return current;
}

NamedObject* SYCompiler::WalkQualident(NamedObject* scope, const std::vector<std::string>& names, ObjName*& member,
                                       TaggedValue& reference, std::string& stoppedAt) {
  const char* first = names[0].c_str();
  // The first name is looked up among the scope's children, then compared with the scope's own
  // name, then searched globally, so the nearest meaning wins. Both scope and names[0] must exist.
  NamedObject* object = NamedObjectOf(scope->MyChild(first));
  if (!object && !scope->IsAnonymous() && std::strcmp(scope->Name(), first) == 0) object = scope;
  if (!object) {
    SearchResult r;
    SearchGlobalNames(first, r);
    object = FirstObject(r);
  }
  stoppedAt = names[0];
  if (!object) return nullptr;
  for (size_t i = 1; i < names.size(); ++i) {
    const char* name = names[i].c_str();
    // Remembers the name being tried so that GetQualident can quote it: if "a.b.c" fails at the
    // second step, the message names "b".
    stoppedAt = names[i];
    ObjType* cls = object->MyClass();
    // An object without a class is treated as having the members common to any object.
    if (!cls) cls = Kernel(kKernelAnyObject);
    ObjName* found = VisibleMember(cls, name);
    NamedObject* child = NamedObjectOf(object->MyChild(name));
    if (found) {
      member = found;
      if (i + 1 == names.size()) return object;
      // When the member also has a real child object, the remaining names are resolved inside that
      // object first. If that gives nothing, the walk goes on from the child.
      if (child && !child->IsName()) {
        bool settled = false;
        if (NamedObject* result = ResolveQualifiedMembers(child, names, i + 1, member, reference, settled))
          return result;
        object = child;
        continue;
      }
      ObjType* type = found->GetFaceType();
      // A tuple has no child object to step into. Resolution restarts at this same name, not the
      // next one, so that the tuple's own address is taken before its element's.
      if (type && type->IsTupleType()) {
        bool settled = false;
        NamedObject* result = ResolveQualifiedMembers(object, names, i, member, reference, settled);
        if (!result && !settled) Error("ClassResName");
        return result;
      }
      Error("ClassResName");
      return nullptr;
    }
    if (!child) return nullptr;
    // A child that is itself a name has nothing below it to walk into, so it is accepted only as
    // the last part.
    if (child->IsName()) {
      member = static_cast<ObjName*>(child);
      return i + 1 == names.size() ? object : nullptr;
    }
    object = child;
  }
  return object;
}

NamedObject* SYCompiler::GetQualident(NamedObject* scope, ObjName*& member, TaggedValue& reference) {
  member = nullptr;
  reference = TaggedValue();
  // Returns null without an error and without consuming the symbol, so the caller can still try to
  // read it as something else.
  if (!isClassName(Sym())) return nullptr;
  std::vector<std::string> names{Text()};
  // Collects the parts and stops on the first symbol that does not continue the path: "a.b.c"
  // gives three names, with the lexer on whatever follows c.
  while (NextSym() == kSymOperator && std::strcmp(Text(), ".") == 0) {
    if (NextSym() != kSymIdentifier) {
      Error("NameExpected");
      NextSym();
      break;
    }
    names.emplace_back(Text());
    if (names.size() == kMaxQualidentNames) {
      Error("TooManyLevel");
      break;
    }
  }
  // The limit leaves the loop while the last name is still the current symbol, so it is stepped
  // over here. The other exits have already moved on.
  if (names.size() == kMaxQualidentNames) NextSym();
  ErrorList* errors = lexer.Errors();
  // Counted after the names are read, so a syntax error in the path itself does not silence the
  // report below. That report is left out only when the look-up has registered its own.
  const int before = errors ? errors->Total() : 0;
  bool settled = false;
  NamedObject* result = ResolveQualifiedMembers(scope, names, 0, member, reference, settled);
  if (settled) return result;
  std::string stoppedAt = names[0];
  // The walk dereferences its scope and is skipped for a null one; the first name is then reported
  // as not defined.
  if (scope) result = WalkQualident(scope, names, member, reference, stoppedAt);
  if (!result && (!errors || errors->Total() == before)) ErrorWithName("NameNotDefined", stoppedAt.c_str());
  return result;
}

// ---- Length-prefixed strings --------------------------------------------------------------

char* SYCompiler::ReadCountedString(FILE* file) {
  bool ok = false;
  const uint16_t length = ReadLength(file, ok);
  // An empty string and a failed read both give null. Any other result belongs to the caller, who
  // frees it with MemFree.
  if (!ok || length == 0) return nullptr;
  char* text = NewString(size_t(length));
  if (std::fread(text, 1, length, file) != length) {
    MemFree(text);
    return nullptr;
  }
  text[length] = 0;
  return text;
}

// The buffer must have room for the stored length plus the terminating zero. Unlike
// ReadCountedString, a text that ends early is kept: the part that was read is terminated and
// returned.
char* SYCompiler::ReadCountedStringInto(FILE* file, char* buffer) {
  buffer[0] = 0;
  bool ok = false;
  const uint16_t length = ReadLength(file, ok);
  if (!ok || length == 0) return nullptr;
  const size_t read = std::fread(buffer, 1, length, file);
  buffer[read] = 0;
  return buffer;
}

char* SYCompiler::ReadTaggedCountedString(FILE* file, char* buffer) {
  buffer[0] = 0;
  // The tag byte is consumed whatever its value. The buffer was emptied first, so it holds a valid
  // empty string even when null is returned.
  if (!file || std::fgetc(file) == EOF) return nullptr;
  return ReadCountedStringInto(file, buffer);
}

// ---- Shared steps -------------------------------------------------------------------------

ObjType* SYCompiler::Kernel(int slot) const { return KernelType(slot); }

bool SYCompiler::IsOperatorText(const char* text) const {
  // Both the code and the text must match, so a string token whose text is "." is not taken for
  // the operator.
  return Sym() == kSymOperator && std::strcmp(Text(), text) == 0;
}
