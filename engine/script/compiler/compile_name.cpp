// SYCompiler: primaries and names. Literals, parenthesised lists, class
// texts, "null", values of the expected type's own syntax, and names:
// locals and parameters, members of enclosing objects, objects, scope
// selectors, self, owner, root and super.
#include <cstring>
#include <string>

#include "engine/core/memory.h"
#include "engine/script/compiler/compiler_nodes.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/name_enum_value.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_literal.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_geo_scalar.h"

namespace {

// A class that no call can take: it has no calling interface (the
// modifier class "Transform3D", beside the built-in of that name).
bool IsUncallableClass(NamedObject* node) {
  if (!node || !node->IsExpr() || !static_cast<ObjExpr*>(node)->IsClass()) return false;
  return !static_cast<ObjClass*>(static_cast<ObjType*>(node))->FirstIO();
}

// Whether "(" follows the current symbol; the lexer stays where it was.
bool NextIsLParen(Lexica& lexer) {
  const bool call = lexer.PeerSym() == kSymLParen;
  lexer.RestoreSym();
  return call;
}

// The built-in of that name, a member of the standard library object
// (which becomes the prefix); null when there is none.
NamedObject* BuiltInNamed(const char* name, NamedObject*& prefix) {
  NamedObject* library = g_scriptContext ? g_scriptContext->standardLibrary : nullptr;
  if (!library) return nullptr;
  SearchResult found;
  NamedObject* scope = library->SearchScope(name, nullptr, found, 0);
  NamedObject* builtIn = NamedObjectOf(found.FirstFound());
  // The prefix is written only on a hit, so the caller keeps its own when there is no such
  // built-in.
  if (builtIn) prefix = scope;
  return builtIn;
}

bool IsSingleConstant(NamedObject* node) {
  const unsigned long tag = node ? node->ObjTag() : 0;
  return tag == kTagEnumValue || tag == kTagSetValue;
}

// The first instance of a per-object class stands for it.
NamedObject* InstanceForClass(NamedObject* scope) {
  // A scope that is no per-object class, or a class without an instance yet, is returned
  // unchanged.
  ObjExpr* expr = ExprOf(scope);
  if (expr && expr->ExprCategory() == kCategoryMeltedClass)
    if (NamedObject* instance = static_cast<ObjMeltedClass*>(expr)->FirstInstance()) return instance;
  return scope;
}

}  // namespace

// ---- Primaries ----------------------------------------------------------------------------

// A plain number that an operator follows where a length is wanted
// ("2.5 * 10p", "3 + w"): it is a number operand, not a length in inches,
// so it scales or joins the length it meets.
bool SYCompiler::NumberOperandOfLength() {
  // The range test relies on the codes from kSymInteger to kSymDouble being consecutive and
  // covering the number symbols. Without an expected type the cast gives null and the answer is
  // false.
  if (!dynamic_cast<TypeGeoScalar*>(expectedType) || Sym() < kSymInteger || Sym() > kSymDouble) return false;
  // "%" does not count, so "50%" is left to the length type's own syntax. The test must run before
  // RestoreSym, while the lexer still stands on the peeked symbol.
  const bool operatorNext = lexer.PeerSym() == kSymOperator && !lexer.IsOperator('%');
  lexer.RestoreSym();
  return operatorNext;
}

// On return prefix is null for literals and lists. For names it is the scope or object in which
// the name was found, which SimpleExpression uses as designator.
NamedObject* SYCompiler::PrimaryExpression(NamedObject*& prefix) {
  prefix = nullptr;
  if (expectedType && !NumberOperandOfLength()) {
    TaggedValue value;
    // The expected type gets the first try, since its own syntax may look like a name or number. A
    // result of 0 or less falls through to the ordinary symbols.
    if (expectedType->ReadInstanceValue(this, value, currentOwner) > 0) {
      auto* node = new ObjectValue(nullptr, currentScope, value);
      node->SetClassID(expectedType->ClassID());
      Adopt(node);
      return node;
    }
  }
  NamedObject* node = nullptr;
  switch (Sym()) {
    case kSymLParen:
      NextSym();
      return ExpressionList();
    case kSymInteger:
    case kSymHex32:
      // The value is fetched before NextSym, which replaces the current symbol. A hex literal
      // keeps its 32 bits, so 0xFFFFFFFF becomes -1.
      node = new IntLiteral(nullptr, currentScope, int32_t(Sym() == kSymHex32 ? lexer.GetBit32() : lexer.GetInteger()));
      NextSym();
      break;
    case kSymFloat:
      node = new FloatLiteral(nullptr, currentScope, lexer.GetFloat());
      NextSym();
      break;
    case kSymDouble:
      node = new DoubleLiteral(nullptr, currentScope, lexer.GetDouble());
      NextSym();
      break;
    case kSymChar:
      node = new CharLiteral(nullptr, currentScope, lexer.CharVal());
      NextSym();
      break;
    case kSymString: {
      char* text = lexer.GetString();
      node = new StringLiteral(nullptr, currentScope, text ? text : NewString(""));
      NextSym();
      break;
    }
    case kSymClass: {
      if (NextSym() != kSymIdentifier) {
        Error("ClassExpected");
        // A class body without a name is skipped as a whole, so its contents do not raise further
        // errors.
        if (Sym() == kSymLBrace) {
          lexer.SkipCurlyBrackets();
          NextSym();
        }
        return nullptr;
      }
      std::string text = Text();
      // The name is saved before this step. With a body, name and braces form one string: the
      // class text is stored as a string literal and is not compiled here.
      if (NextSym() == kSymLBrace) {
        std::string body;
        lexer.GetCurlyBracketContent(body);
        text += "{" + body;
        NextSym();
      }
      node = new StringLiteral(nullptr, currentScope, NewString(text.c_str()));
      break;
    }
    case kSymNull:
      node = new NullLiteral(nullptr, currentScope);
      NextSym();
      break;
    case kSymConst: {
      // Typed constants are read only from compiled text. Elsewhere NameExpression has no case for
      // this symbol and returns null.
      if (!lexer.ReadsCompiledText()) return NameExpression(prefix);
      TaggedValue value;
      if (TypedConstant(value) < 0) return nullptr;
      return FoldedValueNode(value);
    }
    default:
      return NameExpression(prefix);
  }
  // The literal cases end here to be adopted once; the cases that return directly hand over nodes
  // that need no adoption here.
  Adopt(node);
  return node;
}

// ---- Names --------------------------------------------------------------------------------

NamedObject* SYCompiler::NameExpression(NamedObject*& prefix) {
  const unsigned long sym = Sym();
  if (sym == kSymIdentifier) {
    // The symbol after the identifier is only peeked at, so Text() still gives the name to
    // ScopeSelector or FindName.
    const bool scoped = lexer.PeerSym() == kSymScope;
    lexer.RestoreSym();
    if (scoped) return ScopeSelector();
  }
  if (sym == kSymSelf) return SelfName(prefix);
  if (sym == kSymOwner) return OwnerName(prefix);
  if (sym == kSymRoot) return RootName(prefix);
  // No error is raised and no symbol consumed, which leaves the caller free to report what it
  // expected.
  if (sym != kSymIdentifier && sym != kSymSuper) return nullptr;
  return FindName(prefix);
}

// Identifier "::": a constant of a value class, or the enclosing object
// whose script class bears that name.
NamedObject* SYCompiler::ScopeSelector() {
  const std::string name = Text();
  ObjType* cls = g_scriptContext ? g_scriptContext->GetObjectClass(name.c_str()) : nullptr;
  if (cls && cls != Kernel(kKernelVoid) && cls->ClassID() <= kFirstClassCode) {
    // Two steps pass the name and the "::", so the constant itself is the current symbol. The
    // object branch below passes only the name and leaves "::" for SuffixLoop, which then reads
    // the member.
    NextSym();
    NextSym();
    TaggedValue value;
    NamedObject* node = nullptr;
    const int read = ExpressionValue(cls, value, node, 12, false);
    if (read == 0 && !node) return FoldedValueNode(value);
    value.Clearance();
    return node;
  }
  // Owners are walked outward and, for each, the script classes it inherits from, so the nearest
  // object wins even when the name is that of a base class.
  for (NamedObject* o = currentOwner; o; o = o->Encloser()) {
    for (ObjType* c = o->MyClass(); c && c->IsMeltedClass(); c = c->SuperClass()) {
      if (c->IsAnonymous() || std::strcmp(c->Name(), name.c_str()) != 0) continue;
      NamedObject* selector = NewScopeSelector(currentScope, name.c_str(), o);
      Adopt(selector);
      NextSym();
      return selector;
    }
  }
  Error("WrongScopeSelector");
  NextSym();
  return nullptr;
}

NamedObject* SYCompiler::SelfName(NamedObject*& prefix) {
  NextSym();
  // After a designator, self is the object that the designator stands for, and the prefix stays as
  // it is. Without one it is the enclosing class object, or the current owner if there is none.
  if (prefix) {
    NamedObject* self = NewSelf(currentScope, EffectiveObject(prefix));
    Adopt(self);
    return self;
  }
  NamedObject* scope = currentOwner ? currentOwner->GetToClassObjectScope(nullptr) : nullptr;
  if (!scope) scope = currentOwner;
  scope = InstanceForClass(scope);
  NamedObject* self = NewSelf(currentScope, scope);
  Adopt(self);
  prefix = scope ? scope->Encloser() : nullptr;
  return self;
}

NamedObject* SYCompiler::OwnerName(NamedObject*& prefix) {
  NextSym();
  NamedObject* context = nullptr;
  if (prefix) {
    context = OwnerOfDesignator(prefix);
    // No error is raised here; SuffixLoop reports the missing member name.
    if (!context) return nullptr;
  } else {
    NamedObject* scope = currentOwner ? currentOwner->GetToClassObjectScope(nullptr) : nullptr;
    if (!scope) {
      Error("SelfUnresloved");
      return nullptr;
    }
    ObjExpr* expr = ExprOf(scope);
    // For a per-object class without flag 0x2000000 the owner is known only as an Object, and the
    // prefix stays null.
    if (expr && expr->ExprCategory() == kCategoryMeltedClass && !(static_cast<ObjName*>(expr)->nameFlags & 0x2000000)) {
      context = Kernel(kKernelObject);
    } else {
      context = InstanceForClass(scope->Encloser());
      prefix = context;
    }
  }
  NamedObject* owner = NewOwner(currentScope, context);
  Adopt(owner);
  return owner;
}

NamedObject* SYCompiler::RootName(NamedObject*& prefix) {
  NextSym();
  prefix = nullptr;
  NamedObject* scope = currentOwner ? currentOwner->GetToClassObjectScope(nullptr) : nullptr;
  if (!scope) scope = currentOwner;
  NamedObject* top = scope;
  // Climbs to the outermost parent and stops early at a parent that is no named object.
  while (top && top->parent) {
    NamedObject* up = NamedObjectOf(top->parent);
    if (!up) break;
    top = up;
  }
  NamedObject* root = NewRoot(currentScope, InstanceForClass(top));
  Adopt(root);
  return root;
}

// "super" or an identifier: searched in the designator's scope, or from
// the current scope outward and then among the global names.
NamedObject* SYCompiler::FindName(NamedObject*& prefix) {
  const std::string name = Text();
  const bool isSuper = Sym() == kSymSuper;
  // Recorded now because the searches below overwrite prefix.
  const bool plain = !prefix && !isSuper;
  SearchResult r;
  NamedObject* hit = nullptr;
  if (prefix) {
    NamedObject* scope = prefix->SearchScope(name.c_str(), nullptr, r, 0);
    hit = NamedObjectOf(r.FirstFound());
    if (hit) prefix = scope;
  } else if (isSuper) {
    prefix = currentOwner;
    ObjType* cls = currentOwner ? currentOwner->MyClass() : nullptr;
    hit = cls ? cls->SuperClass() : nullptr;
  } else if (currentScope) {
    prefix = currentScope->SearchScope(name.c_str(), currentOwner, r, 1);
    hit = NamedObjectOf(r.FirstFound());
  }
  // Global names are tried only when there is neither a hit nor a scope. A member missing from a
  // designator is thus never replaced by a global of the same name. The class library comes first,
  // then the application model, then the standard library.
  if (!hit && !prefix) {
    SearchResult global;
    if (g_scriptContext && g_scriptContext->ClassLibrary)
      g_scriptContext->ClassLibrary->SearchDown(name.c_str(), global);
    if (!global.Found() && g_scriptContext && g_scriptContext->appModel) {
      prefix = g_scriptContext->appModel->SearchScope(name.c_str(), nullptr, global, 0);
    }
    // The built-ins: members of the standard library object, called on it.
    if (!global.Found() && g_scriptContext && g_scriptContext->standardLibrary)
      prefix = g_scriptContext->standardLibrary->SearchScope(name.c_str(), nullptr, global, 0);
    hit = NamedObjectOf(global.FirstFound());
  }
  // A class that cannot be called gives way to a built-in of the same name only when "(" follows;
  // otherwise the name still means the class. Names behind a designator and "super" are not
  // affected.
  if (plain && IsUncallableClass(hit) && NextIsLParen(lexer))
    if (NamedObject* builtIn = BuiltInNamed(name.c_str(), prefix)) hit = builtIn;
  if (!hit) {
    // Counted before the error is added, so that the hint can be related to it.
    const int before = ErrorEntries();
    ErrorWithQuotedName("NameNotDefined", name.c_str());
    if (prefix) HintForMemberOfLocal(before, prefix, name.c_str());
    // The unknown name is passed even on failure, so the parser moves on.
    NextSym();
    return nullptr;
  }
  NextSym();
  if (IsSingleConstant(hit)) {
    prefix = nullptr;
    return hit;
  }
  if (hit->IsExpr() && (hit->IsName() || IsDeclarationNode(hit))) return NameFromDesignator(prefix, hit);
  return hit;
}

// A name found in the scope of a designator, taken by the designator's kind.
NamedObject* SYCompiler::NameFromDesignator(NamedObject* designator, NamedObject* hit) {
  if (!designator) return hit;
  ObjExpr* expr = ExprOf(designator);
  // A designator that is an ordinary expression gives a resolved name only if it leads to an
  // actual object that holds one in this member; otherwise the bare declaration goes back. A type
  // or statement gives a name without an object.
  if (expr && !expr->IsType() && !(expr->ExprCategory() & kCategoryStatementBit)) {
    NamedObject* object = EffectiveObject(designator);
    if (object && !object->IsExpr())
      if (NamedObject* held = ObjectHeldBy(object, hit)) return ResolvedName(designator, hit, held);
    return hit;
  }
  if (expr) return ResolvedName(designator, hit, nullptr);
  if (NamedObject* held = ObjectHeldBy(designator, hit)) return ResolvedName(designator, hit, held);
  return hit;
}

// A name expression with a prefix, the declaration and, for a frozen member
// that designates an object, that object.
NamedObject* SYCompiler::ResolvedName(NamedObject* designator, NamedObject* declaration, NamedObject* member) {
  NamedObject* name = NewName(currentScope, designator, declaration, member);
  Adopt(name);
  return name;
}

// The object a frozen member of object class type holds in `object`.
NamedObject* SYCompiler::ObjectHeldBy(NamedObject* object, NamedObject* hit) {
  ObjExpr* expr = ExprOf(hit);
  if (!expr || expr->ExprCategory() != kCategoryFrozenName) return nullptr;
  ObjType* type = hit->GetFaceType();
  ObjType* objectClass = Kernel(kKernelObject);
  // The value is cast to NamedObject below, so members of other types must be turned away first.
  if (!type || !objectClass || !type->IsSubtypeOf(objectClass)) return nullptr;
  TaggedValue value;
  static_cast<ObjName*>(hit)->GetValue(object, value);
  // The type alone is not enough: a member of object type may hold no object, so the kind of the
  // value is tested before its pointer is used.
  return IsObjectCode(value.Kind()) ? static_cast<NamedObject*>(value.value.p) : nullptr;
}

// Tries the resolved member, then the static context, then falls back on the designator itself.
// The result may therefore still be an expression, and callers that need an object must test for
// that.
NamedObject* SYCompiler::EffectiveObject(NamedObject* designator) {
  if (!designator) return nullptr;
  if (IsMemberExpr(designator)) {
    NamedObject* member = MemberOf(designator);
    if (member && !member->IsExpr() && (member->flags & kObjSingleton))
      designator = member;
    else if (NamedObject* resolved = ResolvedMemberOf(member))
      designator = resolved;
  }
  if (NamedObject* resolved = ResolvedMemberOf(designator)) return resolved;
  if (NamedObject* context = StaticContextOf(ExprOf(designator))) return context;
  return designator;
}

NamedObject* SYCompiler::OwnerOfDesignator(NamedObject* designator) {
  // The owner of "a.b" is that of b, so only the member part counts.
  if (IsMemberExpr(designator)) designator = MemberOf(designator);
  ObjExpr* expr = ExprOf(designator);
  const unsigned long category = expr ? expr->ExprCategory() : 0;
  if (category == kCategoryScopeSelector) {
    for (NamedObject* o = currentOwner; o; o = o->Encloser()) {
      ObjType* cls = o->MyClass();
      if (cls && cls->IsMeltedClass() && !cls->IsAnonymous() && std::strcmp(cls->Name(), designator->Name()) == 0)
        return o->Encloser();
    }
    return nullptr;
  }
  if (category == kCategorySelf || category == kCategoryOwner) {
    NamedObject* context = StaticContextOf(expr);
    // If the context is an actual object, its encloser is the owner. If only a type is known, the
    // designator itself is returned.
    return context && !context->IsExpr() ? context->Encloser() : designator;
  }
  if (category == kCategoryDynamicName) {
    NamedObject* object = StaticContextOf(expr);
    return object ? object->Encloser() : nullptr;
  }
  // Any other designator is returned unchanged and becomes the context of the owner node.
  return designator;
}
