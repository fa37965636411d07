// SYCompiler: declarations and bodies of classes and objects. A body is
// executed while it is read: classes, types and objects are created and
// attribute values computed and stored at once; only the bodies of
// functions, constructors ("enter") and destructors ("exit") become
// statement trees, run later.
#include <cstring>
#include <string>
#include <utility>

#include "engine/core/memory.h"
#include "engine/script/compiler/compiler_nodes.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/eval/eval_nodes.h"
#include "engine/script/eval/operator_nodes.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/member_name.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/obj_expr_tuple.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_adapt_cost.h"
#include "engine/script/types/type_io.h"

namespace {

bool IsAssignText(const char* text) { return std::strcmp(text, "=") == 0 || std::strcmp(text, ":=") == 0; }

// A number, a text or null: a value no object of a class makes its own.
bool IsPlainValue(const TaggedValue& value) {
  // Object codes are excluded explicitly, since being copied by value is not enough: the value
  // would still name one particular object.
  const ValueType kind = value.Kind();
  return kind == kValueNull || kind == kValueString || kind == kValueWideString ||
         (IsCopiedByValue(kind) && !IsObjectCode(kind));
}

// A start value written as a literal, or folded into one: the same for
// every object.
bool IsLiteral(NamedObject* initial) {
  // An object that is no expression is never a literal, even though it needs no evaluation.
  if (!initial->IsExpr()) return false;
  switch (static_cast<ObjExpr*>(initial)->ExprCategory()) {
    case kCategoryObjectValue:
      return IsPlainValue(static_cast<ObjectValue*>(initial)->value);
    case kCategoryCharLiteral:
    case kCategoryIntLiteral:
    case kCategoryFloatLiteral:
    case kCategoryDoubleLiteral:
    case kCategoryEnumLiteral:
    case kCategoryStringLiteral:
    case kCategoryByteLiteral:
    case kCategoryWordLiteral:
    case kCategoryNullLiteral:
      return true;
    default:
      return false;
  }
}

// The declarations that hold or run code: a data-only load passes them over.
bool DeclaresCode(unsigned long symbol) {
  // Plain "object" declarations, member declarations and assignments are not listed: they carry
  // the data that such a load is for. "with" is listed because its body may declare functions.
  switch (symbol) {
    case kSymClass:
    case kSymFunc:
    case kSymExit:
    case kSymAuto:
    case kSymEnter:
    case kSymWith:
    case kSymPersistent:
      return true;
    default:
      return false;
  }
}

bool IsSameFile(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// The member flags that declaration specifiers give.
unsigned long MemberFlags(unsigned long specifiers) {
  unsigned long flags = 0;
  if (specifiers & kSpecExact) flags |= 0x20;
  if (specifiers & kSpecConst) flags |= 0x4;
  if (specifiers & kSpecValue) flags |= 0x10;
  return flags;
}

// Whether two interfaces have the same operator format: the same count of
// leading parameters and the same words with the same counts.
bool SameOperatorFormat(TypeIO* a, TypeIO* b) {
  // Both word lists are rings, walked in step until one of them is back at its start. The last
  // test then rejects lists of different length: for one word against two, x has returned to its
  // start while y stands at its second word.
  if (a->leadingParameters != b->leadingParameters) return false;
  OperatorString* x = a->words;
  OperatorString* y = b->words;
  if (!x || !y) return !x && !y;
  do {
    if (std::strcmp(x->word, y->word) != 0 || x->parameterCount != y->parameterCount) return false;
    x = static_cast<OperatorString*>(x->next);
    y = static_cast<OperatorString*>(y->next);
  } while (x != a->words && y != b->words);
  return x == a->words && y == b->words;
}

}  // namespace

// ---- Bodies -------------------------------------------------------------------------------

void SYCompiler::ClassBody(bool hypertextTag, bool predefine) {
  // Bodies nest through DeclarationInClassBody and CreateObject, so the depth of recursion follows
  // the source text and has to be bounded. A refused body is left unread.
  NestingGuard guard(*this);
  if (guard.Refused()) return;
  while (Sym() != kSymRBrace) {
    if (Sym() == kSymEnd) {
      Error("RConBrExpected");
      return;
    }
    // The saved position lets SkipSymbolIfStuck see that a declaration consumed nothing. Without
    // the pair, a symbol that no branch takes would keep this loop running for ever.
    lexer.SavePosition();
    DeclarationInClassBody(predefine);
    SkipSymbolIfStuck();
  }
  // In a hypertext tag that ends right after the brace, the brace stays the current symbol, so
  // that the '>' is not read here as an operator.
  if (!hypertextTag || lexer.PeerNonSpaceChar() != '>') NextSym();
}

// From an opening bracket to the token after its match.
void SYCompiler::SkipBracketed() {
  // The kind of bracket is noted before NextSym replaces the symbol, as it decides which of the
  // two skips finds the match.
  const unsigned long opening = Sym();
  NextSym();
  if (opening == kSymLParen)
    lexer.SkipParentheses();
  else
    lexer.SkipCurlyBrackets();
  NextSym();
}

bool SYCompiler::SkipToSemicolonAndOne() {
  lexer.GetToSym(kSymSemicolon);
  NextSym();
  return false;
}

void SYCompiler::NeedsClassFileRead() {
  // Marks the class of an object read from another file as having a body that the class alone does
  // not reproduce. Methods and members with literal start values do not lead here; objects, with
  // blocks, assignments, destructors and computed start values do.
  if (!currentOwner || !(currentOwner->flags & kObjOtherFile)) return;
  if (ObjMeltedClass* melted = AsMeltedClass(currentOwner->MyClass())) melted->classFlags |= kClassReadsClassFile;
}

// ---- Data-only loads ----------------------------------------------------------------------

void SYCompiler::SkipDeclaration() {
  for (;;) {
    switch (Sym()) {
      // A closing brace is left in place because it ends the enclosing body, and ClassBody must
      // still see it.
      case kSymEnd:
      case kSymRBrace:
        return;
      case kSymSemicolon:
        NextSym();
        return;
      // A braced body ends the declaration, with or without a semicolon behind it. Parentheses do
      // not: in func F(a) { ... } the parameters are passed over and the loop goes on to the body.
      case kSymLBrace:
        SkipBracketed();
        if (Sym() == kSymSemicolon) NextSym();
        return;
      case kSymLParen:
        SkipBracketed();
        break;
      default:
        NextSym();
        break;
    }
  }
}

bool SYCompiler::InLoadedTree(NamedObject* object) const {
  // The root counts as part of its own tree, while a null object belongs to none.
  for (TreeNode* node = object; node; node = node->parent)
    if (node == dataRoot) return true;
  return false;
}

bool SYCompiler::DataValueAllowed(const TaggedValue& value) const {
  if (!DataOnly()) return true;
  // A value that holds no object is allowed; one that does must point into the tree being loaded,
  // so that data cannot get hold of objects elsewhere in the program.
  NamedObject* held = HeldObject(value);
  return !held || InLoadedTree(held);
}

void SYCompiler::DeclarationInClassBody(bool predefine) {
  // This comes before the switch, so that a data-only load builds nothing for a declaration with
  // code, not even an empty class or block.
  if (DataOnly() && DeclaresCode(Sym())) {
    SkipDeclaration();
    return;
  }
  switch (Sym()) {
    case kSymClass:
      NeedsClassFileRead();
      DeclareType(predefine);
      return;
    case kSymFunc:
      FunctionDeclaration(predefine);
      return;
    case kSymExit:
      NeedsClassFileRead();
      Destructor();
      return;
    case kSymAuto:
      if (NextSym() != kSymEnter) {
        SyntaxErrorToSemicolon();
      }
      if (currentOwner) currentOwner->flags |= kObjAuto;
      Constructor();
      if (currentOwner) currentOwner->flags &= ~kObjAuto;
      return;
    case kSymEnter:
      // The flag set for "auto" applies to one constructor. It is cleared again here, so that it
      // cannot mark the next one.
      Constructor();
      if (currentOwner) currentOwner->flags &= ~kObjAuto;
      return;
    case kSymWith:
      NeedsClassFileRead();
      WithBlock();
      return;
    case kSymPersistent:
      NeedsClassFileRead();
      // Only an object can be persistent. The flag is passed to CreateObject, which reads the
      // stored state once the body is complete.
      if (NextSym() != kSymObject) {
        Error("ObjectExpected");
        return;
      }
      NextSym();
      CreateObject(false, true, predefine);
      if (Sym() == kSymSemicolon) NextSym();
      return;
    case kSymObject:
      NeedsClassFileRead();
      NextSym();
      CreateObject(false, false, predefine);
      if (Sym() == kSymSemicolon) NextSym();
      return;
    case kSymPredefine: {
      const unsigned long next = NextSym();
      // The declaration is read by a second call with the flag set. With any other symbol the word
      // is dropped, and ClassBody reads what follows as an ordinary declaration.
      if (next == kSymClass || next == kSymObject || next == kSymFunc || next == kSymIdentifier)
        DeclarationInClassBody(true);
      return;
    }
    case kSymSemicolon:
      NextSym();
      return;
    case kSymIdentifier: {
      const unsigned long next = lexer.PeerSym();
      // The text is copied before RestoreSym, after which Text() gives the identifier again and no
      // longer the symbol behind it.
      const std::string nextText = Text();
      lexer.RestoreSym();
      if (next == kSymComma) {
        MemberDeclaration(false, predefine);
      } else if (next == kSymColon && !NativeObjectAttribute(Text())) {
        // "name : X" can declare a member or the object for a native attribute, and only the
        // owner's class can tell which. The search made for this test is kept, and
        // MemberDeclaration uses it again.
        MemberDeclaration(false, predefine);
      } else if (next == kSymColon) {
        // An object declaration does not use the kept search, and its body may compile other
        // declarations, so the search is dropped before it could be taken for one of theirs.
        keptMemberSearch_ = {};
        NeedsClassFileRead();
        CreateObject(false, false, predefine);
      } else if (next == kSymOperator && (nextText == "=" || nextText == ".")) {
        NeedsClassFileRead();
        NameInitialization();
      } else {
        NeedsClassFileRead();
        SyntaxErrorToSemicolon();
      }
      return;
    }
    case kSymConst:
    case kSymExact:
    case kSymValue:
      if (lexer.MemberModifiersAllowed()) {
        MemberDeclaration(false, predefine);
        return;
      }
      NeedsClassFileRead();
      SyntaxErrorToSemicolon();
      return;
    default:
      NeedsClassFileRead();
      if (IsOperatorText("<") && currentOwner && IsHyperTextOwner(currentOwner)) {
        currentOwner->MyClass()->ReadClassBody(this, currentOwner, 1);
        return;
      }
      SyntaxErrorToSemicolon();
      return;
  }
}

// Whether the owner's class derives from "Object" and has a native
// attribute of that name: "name :" then declares an object for it.
bool SYCompiler::NativeObjectAttribute(const char* name) {
  // The old search is cleared first, so that an early return leaves nothing behind. A search that
  // found nothing is kept too: that the name is new is just what MemberDeclaration wants to know.
  keptMemberSearch_ = {};
  ObjType* cls = currentOwner ? currentOwner->MyClass() : nullptr;
  ObjType* object = Kernel(kKernelObject);
  if (!cls || !object || !cls->IsSubtypeOf(object)) return false;
  SearchResult r;
  cls->SearchMember(name, r);
  keptMemberSearch_ = {name, cls, ClassEpoch(), r.FirstFound()};
  NamedObject* found = NamedObjectOf(r.FirstFound());
  ObjName* member = found && found->IsName() ? static_cast<ObjName*>(found) : nullptr;
  return member && member->ExprCategory() == kCategoryFrozenName;
}

NamedNode* SYCompiler::DeclaredMemberOf(ObjType* own, const std::string& name, bool kept) {
  // Taking the search out means that it serves one name at most. In "a, b : T" it was made for a,
  // and b is searched for in full.
  const KeptMemberSearch search = std::exchange(keptMemberSearch_, {});
  SearchResult r;
  if (kept && search.cls && search.name == name) {
    // The same class, or the class just made for the object's members on
    // top of it.
    if (own == search.cls && search.epoch == ClassEpoch()) return search.found;
    // The epoch is not compared here, since making the object's own class has just changed it. The
    // new class is searched by itself, and the kept answer still covers everything above it.
    if (own->SuperClass() == search.cls) {
      own->SearchDown(name.c_str(), r);
      return r.Found() ? r.FirstFound() : search.found;
    }
  }
  own->SearchMember(name.c_str(), r);
  return r.FirstFound();
}

// ---- Specifiers and name declarations -----------------------------------------------------

void SYCompiler::NameSpecifier(unsigned long& specifiers) {
  for (;;) {
    unsigned long bit = 0;
    switch (Sym()) {
      case kSymAbstract:
        bit = kSpecAbstract;
        break;
      case kSymConcrete:
        bit = kSpecConcrete;
        break;
      case kSymConst:
        bit = kSpecConst;
        break;
      case kSymExact:
        bit = kSpecExact;
        break;
      case kSymValue:
        bit = kSpecValue;
        break;
      default:
        return;
    }
    // A conflict is reported but the bit is added all the same, so reading goes on to the name.
    // Abstract excludes concrete and exact, in either order; const and value go with any of the
    // others.
    if (specifiers & bit) {
      Error("DeclSpecifier1");
    } else if ((bit == kSpecAbstract && (specifiers & (kSpecConcrete | kSpecExact))) ||
               (bit == kSpecConcrete && (specifiers & kSpecAbstract)) ||
               (bit == kSpecExact && (specifiers & kSpecAbstract))) {
      Error("DeclSpecifier2");
    }
    specifiers |= bit;
    NextSym();
  }
}

void SYCompiler::NameDeclaration(unsigned long& specifiers, std::vector<std::string>& names, ObjType*& type,
                                 NamedObject*& initial, int kind, bool predefine, std::optional<TaggedValue>* folded) {
  // Hands the start value back in one of two forms: a node in `initial`, which the caller owns, or
  // a plain value in `folded`. Both stay empty when the declaration has no assignment or its value
  // could not be read.
  names.clear();
  type = nullptr;
  initial = nullptr;
  NameSpecifier(specifiers);
  bool anonymous =
      Sym() == kSymLParen || Sym() == kSymRParen || Sym() == kSymSelfClass || Sym() == kSymEnum || Sym() == kSymSet;
  if (!anonymous && Sym() == kSymIdentifier) {
    // One symbol of lookahead tells a name from a type. An identifier followed by neither a colon
    // nor a comma is the type of an element without a name.
    const unsigned long next = lexer.PeerSym();
    lexer.RestoreSym();
    anonymous = next != kSymColon && next != kSymComma;
  }
  if (anonymous) {
    specifiers |= kSpecNoNames;
    // The declaration is still read to its end, so the caller gets a type but an empty list of
    // names.
    if (kind != kDeclareElement) Error("AnonymousNameNotAllowed");
  } else {
    if (Sym() != kSymIdentifier) {
      Error("DeclNameExpected");
      return;
    }
    while (Sym() == kSymIdentifier) {
      const std::string name = Text();
      // A refused name is left out and the others go on, so "a, a, b : T" reports the second a and
      // declares a and b.
      bool keep = true;
      for (const std::string& earlier : names)
        if (earlier == name) keep = false;
      if (!keep) {
        ErrorWithName("NameAlreadyDefined", name.c_str());
      } else if (NamedObject* existing = DeclaredMemberName(name.c_str())) {
        // Reading its class file again for another instance, the member is
        // the class's own: the object gets its variable and start value.
        keep = ImportedFromCurrentFile(currentOwner);
        if (!keep && !(existing->flags & kFlagPredefined) &&
            !(static_cast<ObjName*>(existing)->nameFlags & kFlagPredefined))
          ErrorWithName("NameAlreadyDefined", name.c_str());
      }
      if (keep) names.push_back(name);
      if (NextSym() == kSymComma) NextSym();
    }
    if (Sym() != kSymColon) {
      Error("ColonMissing");
    } else {
      NextSym();
    }
  }
  type = DeclaredType();
  if (!type || type == Kernel(kKernelVoid)) {
    // A void type is left as it is, and MemberDeclaration gives up on it. A null type becomes
    // "any", so the code below can use it without a test.
    Error("TypeExprExpected");
    if (!type) type = Kernel(kKernelAny);
  }
  (void)predefine;
  if (Sym() != kSymOperator || !IsAssignText(Text())) return;
  NextSym();
  // A type-of type is not resolved yet, so there is nothing to convert a start value into. The
  // value is skipped up to the symbol that can end a declaration or parameter.
  if (type->ExprCategory() == kCategoryTypeOf) {
    Error("UnknownType");
    lexer.GetToSym(kSymComma, kSymSemicolon, kSymRParen);
    return;
  }
  // A folded value can be handed to one variable only, because storing it clears it. With several
  // names the start value stays a node, which is evaluated anew for each of them.
  if (!folded || names.size() != 1) {
    initial = Expression(type, 12);
    return;
  }
  // As Expression, but a plain folded value needs no node made, evaluated
  // and dropped again.
  TaggedValue value;
  NamedObject* node = nullptr;
  const int read = ExpressionValue(type, value, node, 12, true);
  if (read == 0 && !node && IsPlainValue(value)) {
    *folded = value;
    return;
  }
  if (read == 0 && !node) {
    initial = FoldedValueNode(value);
    return;
  }
  // What is left is a failure or an expression that must be evaluated. Neither uses `value`, so it
  // is cleared, and after a failure the node is not passed on.
  value.Clearance();
  initial = read < 0 ? nullptr : node;
}

// A member name of that name declared in the owner's class (not inherited).
NamedObject* SYCompiler::DeclaredMemberName(const char* name) {
  // Inside a function or block the scope differs from the owner, and names declared there are no
  // members. An object still marked as needing its own class has none of its own members yet; what
  // its class holds belongs to other objects too.
  if (!currentOwner || currentScope != currentOwner) return nullptr;
  ObjType* cls = currentOwner->MyClass();
  if (!cls || !cls->IsMeltedClass() || (currentOwner->flags & kObjNeedMeltedClass)) return nullptr;
  SearchResult r;
  cls->SearchDown(name, r);
  ObjExpr* found = ExprOf(r.FirstFound());
  return found && found->ExprCategory() == kCategoryMemberName ? found : nullptr;
}

// ---- Members ------------------------------------------------------------------------------

void SYCompiler::MemberDeclaration(bool reuseVariable, bool predefine) {
  (void)reuseVariable;
  // Only the search made for this declaration's name may be kept: it is
  // taken here, before anything else can compile another declaration.
  KeptMemberSearch search = std::exchange(keptMemberSearch_, {});
  unsigned long specifiers = 0;
  std::vector<std::string> names;
  ObjType* type = nullptr;
  NamedObject* initial = nullptr;
  std::optional<TaggedValue> folded;
  NameDeclaration(specifiers, names, type, initial, kDeclareMember, predefine, &folded);
  const bool hasStart = initial || folded;
  // A literal is the same for each object and can be taken from the class. A computed value or a
  // customized type can differ, so the file has to be read again for another object.
  if ((initial && !IsLiteral(initial)) || (type && type->IsCustomized())) NeedsClassFileRead();
  if (!currentOwner || type == Kernel(kKernelVoid)) {
    DropNode(initial);
    if (folded) folded->Clearance();
    // The semicolon stays the current symbol, and DeclarationInClassBody passes it as an empty
    // declaration.
    if (currentOwner) lexer.GetToSym(kSymSemicolon);
    return;
  }
  ObjMeltedClass* own = AsMeltedClass(currentOwner->MyClass());
  // Until now the object may have shared the class it was created from. A member must not be added
  // there, where other objects would get it too, so the object is given a class of its own first.
  if (!own || (currentOwner->flags & kObjNeedMeltedClass)) {
    currentOwner->ReparentMemberClass(nullptr);
    own = AsMeltedClass(currentOwner->MyClass());
  }
  // A type made for this declaration under the object itself (a type-of, a
  // type name, a super type) lives as long as the member name that the
  // class keeps for it, not only as long as the object's children.
  const bool typeMoved = own && type->parent == currentOwner;
  if (typeMoved) type->Reparent(own);
  // The kept search holds while the start value runs nothing (no node to
  // evaluate, no conversion of a customized type) and no type moved into
  // the class.
  const bool searchKept = !initial && !typeMoved && !type->IsCustomized();
  // Only now is the search put back, after the type and start value have been read, because
  // reading them may have compiled declarations that replaced it.
  keptMemberSearch_ = std::move(search);
  for (const std::string& name : names) {
    VariableName* variable = nullptr;
    // A variable that exists already is kept with its flags and gets the new start value. This
    // happens when a class file is read again for an object that has the variable.
    if (ObjExpr* existing = ExprOf(currentOwner->MyChild(name.c_str()));
        existing && existing->ExprCategory() == kCategoryVariableName) {
      variable = static_cast<VariableName*>(static_cast<NamedObject*>(existing));
    } else {
      variable = new VariableName(name.c_str(), currentOwner, type);
      currentOwner->AddControlNode(variable);
      if (predefine) variable->flags |= kFlagPredefined;
      variable->nameFlags |= MemberFlags(specifiers);
      variable->SetDynamic();
      // A tuple, array or stream variable starts with a zero-filled
      // instance; a type of no size (the generic tuple) has none.
      TaggedValue empty(type, ZeroValue());
      if (!hasStart && type->StaticSize() > 0) variable->SetValue(empty);
    }
    if (initial) {
      // Evaluated once for each name, so "a, b : T = f()" runs f twice and the two variables do
      // not share one result.
      StoreInitialValue(variable, type, initial);
    } else if (folded) {
      StoreStartValue(variable, type, *folded);
      // StoreStartValue has taken care of the value. Emptying the optional keeps the cleanup after
      // the loop from clearing it a second time.
      folded.reset();
    }
    if (!own) continue;
    // The variable belongs to the object, the member name to its class. The name is added only
    // when neither the class nor one above it has it already.
    ObjExpr* declared = ExprOf(DeclaredMemberOf(own, name, searchKept));
    if (!declared) {
      auto* member = new MemberName(name.c_str(), own, type);
      if (predefine) member->nameFlags |= kFlagPredefined;
      if (hasStart) member->nameFlags |= kNameHasInitialValue;
      member->nameFlags |= MemberFlags(specifiers);
      member->SetDynamic();
      // A computed start value stays with the member; a literal's value is
      // in the variable already, and its node goes with the declaration.
      if (initial && initial->IsExpr() && !initial->IsName() && !IsLiteral(initial)) initial->Reparent(member);
    } else if (hasStart && declared->IsName() && declared->ExprCategory() != kCategoryMemberName) {
      ErrorWithName("NameAlreadyDefined", name.c_str());
    }
  }
  // A computed start value may have moved under a member name. It is dropped only while it is
  // still a child of this scope, else the class would keep a freed node.
  if (initial && initial->parent == currentScope) DropNode(initial);
  if (folded) folded->Clearance();  // its name was refused
}

// Evaluates an initial value at once for the owner and stores it in the
// variable, converted into the declared type.
void SYCompiler::StoreInitialValue(NamedObject* variable, ObjType* type, NamedObject* initial) {
  TaggedValue value;
  // The failure is registered here because EvaluateInOwner stays silent, and the variable keeps
  // the value it had.
  if (!EvaluateInOwner(initial, value)) {
    Error("ExceptionExtra");
    return;
  }
  StoreStartValue(variable, type, value);
}

void SYCompiler::StoreStartValue(NamedObject* variable, ObjType* type, TaggedValue& value) {
  auto* name = static_cast<VariableName*>(variable);
  // A customized type runs its own conversion. If that refuses, the variable gets nothing and the
  // flag at the end is not set. The source is cleared only after the answer 1; after any other,
  // clearing it could take away what the converted value still uses.
  if (type->IsCustomized()) {
    TaggedValue converted;
    const long answer = type->InstanceConvertFrom(converted, value, currentOwner);
    if (answer < 0) {
      Error("ExceptionInputType");
      value.Clearance();
      return;
    }
    name->SetValue(converted);
    if (answer == 1) value.Clearance();
  } else {
    // Other types convert into a zeroed value of the declared type. A value that cannot be
    // converted is stored as it is, and then it must not be cleared.
    TaggedValue converted(type, ZeroValue());
    if (type->InstanceConvertFrom(converted, value, currentOwner) >= 0) {
      name->SetValue(converted);
      value.Clearance();
    } else {
      name->SetValue(value);
    }
  }
  name->nameFlags |= kNameHasInitialValue;
}

bool SYCompiler::EvaluateInOwner(NamedObject* node, TaggedValue& out) {
  if (!node) return false;
  // A class name alone is no value (its node would be read as a value of
  // the class); the caller registers the failure.
  if (ObjExpr* expr = ExprOf(node); expr && expr->IsType()) return false;
  // Data is tested twice: here for what the expression would read, before anything runs, and after
  // evaluation for the object that the result may hold.
  if (DataOnly() && !ReadsDataOnly(node)) return false;
  // A literal reads no name: it needs no frame, which a file of many
  // declarations would otherwise make and free once for each.
  ObjEnvironment* env = IsLiteral(node) ? nullptr : NewOwnerEnvironment(environment, currentOwner);
  // The lowest bit of the answer marks a failure. On failure, and for a value that data may not
  // hold, `out` is cleared and reset, so the caller never has to clean it up.
  const unsigned long result = node->Evaluate(env, out, 1);
  if (env) FreeOwnerEnvironment(env, environment);
  if ((result & 1) == 0 && DataValueAllowed(out)) return true;
  out.Clearance();
  out = TaggedValue();
  return false;
}

// ---- Types --------------------------------------------------------------------------------

ObjType* SYCompiler::DeclareType(bool predefine) {
  if (NextSym() != kSymIdentifier) {
    Error("NotAClassName");
    SkipToSemicolonAndOne();
    return nullptr;
  }
  const std::string name = Text();
  ObjType* cls = currentOwner ? currentOwner->MyClass() : nullptr;
  if (cls && cls->IsMeltedClass() && !(currentOwner->flags & kObjNeedMeltedClass)) {
    SearchResult r;
    cls->SearchDown(name.c_str(), r);
    if (NamedObject* existing = NamedObjectOf(r.FirstFound())) {
      // A type that was announced with "predefine", or that came with the class file now being
      // read, is passed over without an error. Each of these cases skips the new declaration, so
      // the existing type stays in force.
      if ((!existing->IsType() || !(existing->flags & kFlagPredefined)) && !ImportedFromCurrentFile(currentOwner))
        ErrorWithName("NameAlreadyDefined", name.c_str());
      SkipToSemicolonAndOne();
      return nullptr;
    }
  }
  // Both separators are accepted, and the symbol after them selects the kind of type.
  const unsigned long separator = NextSym();
  if (separator != kSymColon && separator != kSymIs) {
    SyntaxErrorToSemicolon();
    return nullptr;
  }
  ObjType* type = nullptr;
  switch (NextSym()) {
    case kSymEnum:
      NextSym();
      type = GetEnumType(name.c_str(), false);
      break;
    case kSymSet:
      NextSym();
      type = GetSetType(name.c_str(), false);
      break;
    case kSymTuple:
    case kSymLParen:
      // Unlike the two cases above, the current symbol is not passed first: it may be the opening
      // parenthesis itself, which GetTupleType has to tell from the word "tuple".
      type = GetTupleType(name.c_str(), false);
      break;
    case kSymIdentifier:
      // The text of a compiled file also declares named array types
      // ("Name : Element[count]") and classes with a body of their own
      // ("Name : Super { body }"), which source text cannot.
      if (lexer.MemberModifiersAllowed()) {
        type = CompiledFileType(name.c_str());
        break;
      }
      [[fallthrough]];
    default:
      Error("WrongClass");
      SkipToSemicolonAndOne();
      return nullptr;
  }
  // The kernel's own enum and set types can come back here as the answer. They are shared by
  // everything, so they must not be flagged as predefined for one class.
  if (type && predefine && type != Kernel(kKernelEnum) && type != Kernel(kKernelSet)) type->flags |= kFlagPredefined;
  return nullptr;
}

ObjType* SYCompiler::CompiledFileType(const char* name) {
  const unsigned long next = lexer.PeerSym();
  // One symbol after the element name decides: "[" makes an array type, anything else a class.
  const bool array = next == kSymOperator && std::strcmp(Text(), "[") == 0;
  lexer.RestoreSym();
  if (!array) {
    // The class is written out again as class text beginning "class Name : Super" and goes through
    // the import like any other. The super name is taken before NextSym moves off it; the body is
    // optional.
    std::string text = std::string("class ") + name + " : " + Text();
    if (NextSym() == kSymLBrace) {
      std::string body;
      lexer.GetCurlyBracketContent(body);
      text += "\n{" + body;
      NextSym();
    }
    return ImportClassText(name, text + ";");
  }
  ObjType* element = PrimitiveDeclaredType();
  if (!element || element == Kernel(kKernelVoid) || !IsOperatorText("[")) {
    Error("WrongClass");
    SkipToSemicolonAndOne();
    return nullptr;
  }
  return GetArrayClass(name, element);
}

// ---- Functions ----------------------------------------------------------------------------

bool SYCompiler::isInterfaceDeclStart(unsigned long code) { return code == kSymLParen || code == kSymPrefix; }

TypeIO* SYCompiler::JudgeInterfaceHasDecl(ObjMeltedClass* function, TypeIO* io, bool& existed) {
  // Either adopts `io` into the function or frees it in favour of an equal one. The caller must go
  // on with the returned interface, because after a match its own pointer is dangling.
  existed = false;
  const bool prefix = io->nameFlags & kIOPrefix;
  TypeIO* sameFormat = nullptr;
  for (ObjType* other = function->FirstIO(); other; other = function->NextIO()) {
    if (other == io) continue;
    auto* candidate = static_cast<TypeIO*>(other);
    // Prefix and other interfaces are kept apart: they neither count as equal nor have to agree in
    // format.
    if (bool(candidate->nameFlags & kIOPrefix) != prefix) continue;
    if (!sameFormat) sameFormat = candidate;
    // A cost of zero means the same parameters. A different result type is then an error, as a
    // call could not choose by it, but the earlier interface is used all the same.
    if (GetTupleAdaptCost(io, candidate) != 0) continue;
    const bool sameResult =
        (!io->resultType && !candidate->resultType) ||
        (io->resultType && candidate->resultType && GetTypeAdaptCost(io->resultType, candidate->resultType) == 0);
    if (!sameResult) Error("InterfaceDiffOutput");
    io->Remove();
    TreeNode::Free(io);
    existed = true;
    return candidate;
  }
  // Calls are read by the words of the first interface, as GetParas does, so all interfaces of one
  // function have to share one format.
  if (sameFormat && !SameOperatorFormat(sameFormat, io)) Error("OPFormatConflict");
  function->interfaces.Append(io);
  return io;
}

TypeIO* SYCompiler::InterfaceDeclaration(ObjMeltedClass* function, bool& existed) {
  // A declaration without parentheses gets an empty interface, so "func F" and "func F()" are
  // judged alike.
  TypeIO* io = isInterfaceDeclStart(Sym()) ? GetTypeIO(nullptr, function) : new TypeIO(nullptr, function, nullptr);
  return JudgeInterfaceHasDecl(function, io, existed);
}

void SYCompiler::InterfaceList(ObjMeltedClass* function) {
  while (isInterfaceDeclStart(Sym())) {
    // Without a function the interfaces are skipped but still consumed, so the caller finds the
    // lexer in the same place either way.
    if (function) {
      bool existed = false;
      InterfaceDeclaration(function, existed);
    } else {
      lexer.SkipParentheses();
      NextSym();
    }
    if (Sym() != kSymComma) return;
    NextSym();
  }
}

// Whether the owner's class, or a melted super class of it, was imported
// from the class file that is being read now.
bool SYCompiler::ImportedFromCurrentFile(NamedObject* owner) {
  const char* path = lexer.SourcePath();
  const char* text = lexer.SourceText();
  if (!owner || (!path && !text)) return false;
  // The walk ends at the first class that is not melted. A melted class that was not imported,
  // such as an object's own anonymous one, is passed over, and its super classes are still looked
  // at.
  for (ObjType* cls = owner->MyClass(); cls && cls->IsMeltedClass(); cls = cls->SuperClass()) {
    if (!(cls->classFlags & kClassImported)) continue;
    if (path && IsSameFile(cls->SourceFile(), path)) return true;
    // A class declared in a compiled file is read from its own text.
    const std::string& classText = AsMeltedClass(cls)->KnownFacts().classText;
    // This compares addresses and not contents: it asks whether the lexer is reading the very
    // buffer that the class keeps. An equal text in another buffer does not count.
    if (!path && !classText.empty() && text == classText.c_str()) return true;
  }
  return false;
}

// Compiles the statement after "{" into a block.
void SYCompiler::CompileBodyInto(ObjBlock* block) {
  PushScope(block);
  // A statement that could not be read is null, and the block then simply stays without it.
  if (NamedObject* statement = Statement(nullptr, block)) AppendToBlock(block, statement);
  PopScope();
}

void SYCompiler::FunctionDeclaration(bool predefine) {
  bool isOperator = false;
  if (NextSym() == kSymOperatorKeyword) {
    isOperator = true;
    NextSym();
  }
  if (!(Sym() == kSymIdentifier || (isOperator && Sym() == kSymOperator))) {
    Error("FuncNameExpected");
    SkipToSemicolonAndOne();
    return;
  }
  const std::string name = Text();
  NextSym();
  if (!currentOwner) {
    Error("FuncNameExpected");
    SkipToSemicolonAndOne();
    return;
  }
  // The whole declaration must still be consumed: an optional prefix, the parameters, a result
  // type up to the brace or semicolon, and the body. Stopping earlier would have the rest read as
  // members.
  if ((compileFlags & kCompileNoMethods) || ImportedFromCurrentFile(currentOwner)) {
    // Methods are not wanted, or the class has the method already: its
    // declaration is passed over.
    if (Sym() == kSymPrefix) NextSym();
    if (Sym() == kSymLParen) {
      SkipBracketed();
      if (Sym() == kSymColon) lexer.GetToSym(kSymLBrace, kSymSemicolon);
    }
    if (Sym() == kSymLBrace)
      SkipBracketed();
    else
      NextSym();
    return;
  }
  // Overloads share one member class: each declaration of the name adds an interface to it, and
  // InterfaceDeclaration finds out whether the same one is there already.
  ObjMeltedClass* function = currentOwner->CreateMemberClass(name.c_str(), Kernel(kKernelFunction), nullptr);
  function->nameFlags |= isOperator ? kClassOperator : kClassFunction;
  bool existed = false;
  TypeIO* io = InterfaceDeclaration(function, existed);
  if (predefine) io->nameFlags |= kFlagPredefined;
  if (Sym() == kSymLBrace) {
    if (io->nameFlags & kIOHasBody) Error("FuncIOAlreadyImp");
    ObjBlock* block = InterfaceBody(io);
    // The owner and the block are pushed while the body is read, so its names are resolved from
    // both. They are popped in reverse order, on the failure of the statement too.
    PushOwner(currentOwner);
    PushScope(block);
    NamedObject* statement = Statement(nullptr, block);
    if (statement) AppendToBlock(block, statement);
    PopScope();
    PopOwner();
    io->nameFlags |= kIOHasBody;
    if (Sym() == kSymSemicolon) NextSym();
  } else if (Sym() == kSymSemicolon) {
    io->nameFlags &= ~kIOHasBody;
    NextSym();
  } else {
    Error("SColonExpected");
    NextSym();
  }
}

// ---- Constructors and destructors ---------------------------------------------------------

void SYCompiler::Constructor() {
  NextSym();
  NamedObject* owner = currentOwner;
  if (!owner) {
    lexer.SkipOneStatement();
    return;
  }
  const bool hasInterface = isInterfaceDeclStart(Sym());
  if (hasInterface && ImportedFromCurrentFile(owner)) {
    // The class has this constructor already.
    if (Sym() == kSymPrefix) NextSym();
    if (Sym() == kSymLParen) SkipBracketed();
    if (Sym() == kSymLBrace) SkipBracketed();
    if (Sym() == kSymSemicolon) NextSym();
    return;
  }
  ObjBlock* block = nullptr;
  // CreateObject marks the objects it makes with kObjSingleton. For those the body becomes the
  // object's own "enter" block; a class, or an object that is read from a class file, gets a
  // constructor interface that other objects can call.
  const bool declared = !(owner->flags & kObjSingleton) || (owner->flags & kObjClassFile);
  if (hasInterface && declared) {
    ObjMeltedClass* own = owner->GetMeltedClass();
    bool existed = false;
    TypeIO* io = InterfaceDeclaration(own, existed);
    // An automatic constructor is called without arguments, so one with parameters is refused. The
    // mark is what ChainConstructor looks for in the classes derived from this one.
    if (owner->flags & kObjAuto) {
      if (io->FirstElement())
        Error("ConstrcutorBodyExpected");
      else
        io->nameFlags |= kIOAutoCall;
    }
    // The first declaration of an interface stands. A repeated one is consumed with its body, so
    // that reading goes on behind it.
    if (existed) {
      if (Sym() == kSymLBrace) {
        lexer.SkipCurlyBrackets();
        NextSym();
      } else {
        Error("ConstrcutorBodyExpected");
      }
      if (Sym() == kSymSemicolon) NextSym();
      return;
    }
    if (Sym() != kSymLBrace) {
      Error("ConstrcutorBodyExpected");
      return;
    }
    if (io->nameFlags & kIOHasBody) Error("FuncIOAlreadyImp");
    block = InterfaceBody(io);
    io->nameFlags |= kIOHasBody;
  } else {
    if (hasInterface) {
      NextSym();
      if (Sym() != kSymRParen) Error("RParentExpected");
      lexer.SkipParentheses();
      NextSym();
    }
    if (Sym() != kSymLBrace) {
      Error("ConstrcutorBodyExpected");
      return;
    }
    // The body belongs to this one object and not to its class, so another object can get it only
    // by reading the file again.
    NeedsClassFileRead();
    block = EnterBlockOf(owner);
    owner->ReparentMemberClass(nullptr);
  }
  PushOwner(owner);
  PushScope(block);
  if (NamedObject* statement = Statement(nullptr, block)) AppendToBlock(block, statement);
  PopScope();
  PopOwner();
  // The call to the super class goes in after the body has been compiled, because it is placed
  // inside the compound statement that the body produced.
  ChainConstructor(block);
  if (Sym() == kSymSemicolon) NextSym();
}

// The automatic call of the first super class constructor marked for it,
// inserted first into the body's compound statement.
void SYCompiler::ChainConstructor(ObjBlock* block) {
  ObjType* cls = currentOwner ? currentOwner->MyClass() : nullptr;
  // Only the nearest super class with an automatic constructor is called. That constructor went
  // through this method itself and begins with the call of the next one up, so a second call here
  // would run the upper ones twice.
  for (ObjType* super = cls ? cls->SuperClass() : nullptr; super && super->IsMeltedClass();
       super = super->SuperClass()) {
    auto* melted = static_cast<ObjMeltedClass*>(super);
    for (ObjType* io = melted->FirstIO(); io; io = melted->NextIO()) {
      if (!(io->nameFlags & kIOAutoCall)) continue;
      InsertAutoCall(block, melted, static_cast<TypeIO*>(io), currentOwner);
      return;
    }
  }
}

void SYCompiler::Destructor() {
  NamedObject* owner = currentOwner;
  NextSym();
  if (Sym() == kSymLParen) {
    if (NextSym() != kSymRParen) {
      Error("RParentExpected");
      lexer.SkipParentheses();
    }
    NextSym();
  }
  if (!owner) {
    lexer.SkipOneStatement();
    return;
  }
  ObjBlock* block = CreateNamedBlock(owner, "exit");
  // The flag is set together with the block, so that the destructor can be noticed on the object
  // without searching for "exit".
  owner->flags |= kObjHasExit;
  PushOwner(owner);
  PushScope(block);
  if (NamedObject* statement = Statement(nullptr, block)) AppendToBlock(block, statement);
  PopScope();
  PopOwner();
  if (Sym() == kSymSemicolon) NextSym();
}

// ---- Objects ------------------------------------------------------------------------------

ObjType* SYCompiler::GetTypeName(std::string& className) {
  if (Sym() != kSymIdentifier) {
    Error("ClassExpected");
    return nullptr;
  }
  className = Text();
  NextSym();
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass(className.c_str()) : nullptr;
  // The classes known to the context come before names in scope. For an unknown name the answer is
  // the void type, with className filled in, and that is how CreateObject knows what to import.
  if (type && type != Kernel(kKernelVoid)) return type;
  SearchResult r;
  SearchFromCurrentScope(className.c_str(), r);
  ObjExpr* found = ExprOf(r.FirstFound());
  return found && found->IsType() ? static_cast<ObjType*>(static_cast<NamedObject*>(found)) : type;
}

ObjType* SYCompiler::GetObjectName(std::string& objectName, std::string& className, bool) {
  objectName.clear();
  // The default stands for "no class was named", and CreateObject must not try to import it. It
  // stays when only an object name is given, as in reopening an object that exists.
  className = "AnyObject";
  if (Sym() == kSymIdentifier) {
    objectName = Text();
    NextSym();
  } else if (Sym() == kSymString) {
    const std::optional<std::string>& text = lexer.Element().string;
    // A quoted object name is cut to its first 512 characters.
    if (text) objectName.assign(*text, 0, 512);
    NextSym();
  }
  if (Sym() != kSymColon && Sym() != kSymIs) return nullptr;
  NextSym();
  if (Sym() == kSymLBrace) {
    Error("ClassNameExpected");
    return nullptr;
  }
  return GetTypeName(className);
}

NamedObject* SYCompiler::CreateObject(bool hypertextTag, bool persistent, bool predefine) {
  // Works in stages: read name, class, arguments and place; import an unknown class; reopen or
  // create the object; compile its constructor call; read its body; then assign and initialise it.
  // The order matters, because the body may use what the constructor call and the attribute set
  // up.
  NamedObject* owner = currentOwner;
  std::string objectName, className;
  ObjType* cls = GetObjectName(objectName, className, hypertextTag);
  // The arguments are only collected as text at this point. They can be compiled only when the
  // object exists, since the call hangs in its "enter" block.
  std::string arguments;
  if (Sym() == kSymLParen) {
    lexer.GetParentheseContent(arguments);
    NextSym();
  }
  std::string place;
  if (Sym() == kSymAt) {
    if (NextSym() == kSymString && lexer.Element().string) place = *lexer.Element().string;
    NextSym();
  }
  if (!owner) {
    if (Sym() == kSymLBrace) lexer.SkipCurlyBrackets();
    return nullptr;
  }
  // A class the context does not know comes from its class file; a missing
  // file has been reported by the import.
  bool importTried = false;
  // No import is tried when the owner has a child of this name already: the declaration then
  // reopens it or fails on the name.
  if ((!cls || cls == Kernel(kKernelVoid)) && !className.empty() && className != "AnyObject" &&
      !NamedObjectOf(owner->MyChild(objectName.c_str()))) {
    importTried = true;
    if (ObjType* imported = ImportClassSpec(className.c_str(), place.empty() ? nullptr : place.c_str(), "ycls"))
      cls = imported;
  }
  NamedObject* object = nullptr;
  bool reopened = false;
  if (!objectName.empty()) {
    if (NamedObject* existing = NamedObjectOf(owner->MyChild(objectName.c_str()))) {
      ObjType* existingClass = existing->MyClass();
      // An object may be declared again when it came from a declaration and the new one names no
      // class, its own class or a super class of it. Any other child of that name is an error.
      if ((existing->flags & kObjSingleton) && (!cls || (existingClass && existingClass->IsSubtypeOf(cls)))) {
        object = existing;
        reopened = true;
        if ((existing->flags & kFlagPredefined) && !(existing->flags & (kObjDetached | kObjControlNode)))
          existing->BackToFront(0);
      } else {
        ErrorWithName("NameAlreadyDefined", objectName.c_str());
        if (Sym() == kSymLBrace) {
          lexer.SkipCurlyBrackets();
          NextSym();
        }
        return nullptr;
      }
    }
  }
  const char* name = objectName.empty() ? nullptr : objectName.c_str();
  if (!object) {
    if (!cls || cls == Kernel(kKernelVoid)) {
      // After an attempted import the failure has been reported, and a second error for the same
      // class would only repeat it.
      if (!importTried) Error("ClassExpected");
      if (Sym() == kSymLBrace) {
        lexer.SkipCurlyBrackets();
        NextSym();
      }
      return nullptr;
    }
    if (!cls->IsClass()) {
      Error("NotAInstClass");
      lexer.GetToSym(kSymSemicolon);
      return nullptr;
    }
    object = ::CreateObject(cls, name, owner);
    if (!object) {
      Error("NotAInstClass");
      lexer.GetToSym(kSymSemicolon);
      return nullptr;
    }
    // The marks and the file index are set before the owner is told of its new child, so
    // ChildAdded sees the object complete with them.
    object->flags |= kObjSingleton;
    object->fileIndex = fileIndex;
    object->SetDynamic();
    if (persistent) object->flags |= kObjPersistent;
    owner->ChildAdded(object);
  }
  // A conversion may copy the object, so it waits until the body has been
  // read; the other objects are the attribute's value while it is read.
  // Most objects are named after no attribute: one search tells.
  const bool forAttribute = !reopened && DeclaredAttribute(owner, object);
  const bool convertedLater = forAttribute && ConvertedForAttribute(owner, object);
  if (forAttribute && !convertedLater) AssignToAttribute(owner, object);
  if (!predefine && !reopened) {
    // Data runs no constructor.
    const bool callsConstructor = !DataOnly();
    if (callsConstructor && !arguments.empty())
      CompileConstructorCall(object, arguments, owner);
    else if (callsConstructor && HasParameterlessInterface(object->MyClass()))
      CompileConstructorCall(object, "()", owner);
    // The class files add their contents before the body below is read, so what the body says
    // comes after the class and can change it.
    FillFromClassFiles(object, object->MyClass());
  }
  if (Sym() == kSymLBrace) {
    NextSym();
    PushOwner(object);
    ObjType* own = object->MyClass();
    // Only an anonymous melted class belongs to this object alone. Any other is shared, and the
    // flag makes the first member declared in the body create a class for the object.
    if (!(own && own->IsMeltedClass() && own->IsAnonymous())) object->flags |= kObjNeedMeltedClass;
    // The class may read the body in a form of its own; only if it declines is the text read as
    // declarations.
    if (!own || !own->ReadClassBody(this, object, 0)) ClassBody(hypertextTag, predefine);
    PopOwner();
  } else if (Sym() != kSymSemicolon && !hypertextTag) {
    Error("SColonExpected");
  }
  // The stored state is read after the body, so that the values written in the source cannot
  // overwrite it.
  if (persistent && !reopened) object->ReadPersistentObj(this);
  if (convertedLater) AssignToAttribute(owner, object);
  // A predefined object is only announced: it is returned without being registered or initialised.
  if (predefine) {
    object->flags |= kFlagPredefined;
    return object;
  }
  if (!reopened) {
    // The constructor call, when there is one, is the start of the "enter"
    // block: the block is registered once, for the object.
    object->SetCompileInfo(this);
    RegisterAndInitialize(object);
  }
  return object;
}

// An object declared under the name of an attribute of its owner's class
// becomes that attribute's value.
ObjName* SYCompiler::DeclaredAttribute(NamedObject* owner, NamedObject* object) {
  if (object->IsAnonymous()) return nullptr;
  ObjType* cls = owner->MyClass();
  ObjName* attribute = cls ? cls->SearchMember(object->Name()) : nullptr;
  // Only native attributes count. A member declared in script that happens to have the object's
  // name is not assigned.
  return attribute && attribute->ExprCategory() == kCategoryFrozenName ? attribute : nullptr;
}

bool SYCompiler::ConvertedForAttribute(NamedObject* owner, NamedObject* object) {
  ObjName* attribute = DeclaredAttribute(owner, object);
  ObjType* type = attribute ? attribute->GetFaceType() : nullptr;
  ObjType* own = object->MyClass();
  // True when the object's class does not fit the attribute. Such an object waits until its body
  // has been read, or the conversion would copy a half-filled object.
  return type && own && !own->IsSubtypeOf(type);
}

void SYCompiler::AssignToAttribute(NamedObject* owner, NamedObject*& object) {
  ObjName* attribute = DeclaredAttribute(owner, object);
  if (!attribute) return;
  ObjType* type = attribute->GetFaceType();
  ObjType* own = object->MyClass();
  if (type && own && !own->IsSubtypeOf(type)) {
    bool reused = false;
    // The conversion may return another object, and the caller's pointer is changed to it. Unless
    // the original was reused inside the replacement, it is taken out of the tree and freed, so no
    // other pointer to it may be used after this call.
    NamedObject* replacement = type->ConvertObject(object->Name(), owner, object, reused, 0);
    if (replacement && replacement != object) {
      if (!reused) {
        object->Remove();
        TreeNode::Free(object);
      }
      object = replacement;
    }
    own = object->MyClass();
  }
  if (type && own && !own->IsSubtypeOf(type)) {
    Error("TypeMismatch");
    return;
  }
  TaggedValue current;
  attribute->GetValue(owner, current);
  // Writing is left out when the attribute holds this object already, so that it is not treated as
  // a change. The shared mark is set in both cases.
  if (!(IsObjectCode(current.Kind()) && current.value.p == object)) {
    TaggedValue value(own, ZeroValue());
    value.value.p = object;
    attribute->SetValue(owner, value, owner);
  }
  object->flags |= kObjSharedReference;
}

bool SYCompiler::HasParameterlessInterface(ObjType* cls) {
  ObjMeltedClass* melted = AsMeltedClass(cls);
  // An anonymous class is the one made for this object alone; constructors written for its kind
  // are in the class above it.
  if (melted && melted->IsAnonymous()) melted = AsMeltedClass(melted->SuperClass());
  if (!melted) return false;
  for (ObjType* io = melted->FirstIO(); io; io = melted->NextIO())
    if (!io->FirstElement()) return true;
  return false;
}

ObjBlock* SYCompiler::CompileConstructorCall(NamedObject* object, const std::string& arguments,
                                             NamedObject* callOwner) {
  ObjBlock* block = ReplaceEnterBlock(object);
  // The arguments are read as a small source of their own, parentheses included, as the "()" in
  // CreateObject shows. The lexer is put back by PopLexica at the end, so nothing in between may
  // return early.
  if (!block || PushLexica(arguments.c_str(), 1, nullptr) != 1) return block;
  NextSym();
  // Names in the arguments are looked up from the object that contains the declaration, not from
  // the new one. The scope is the block, so the call node is created beneath it.
  PushOwner(callOwner);
  PushScope(block);
  if (Sym() == kSymLParen) {
    NextSym();
    ObjType* cls = object->MyClass();
    NamedObject* call = cls && cls->IsClass() ? ClassCall(object, cls, block, callOwner) : nullptr;
    if (call) AppendToBlock(block, call);
  }
  PopScope();
  PopOwner();
  lexer.PopLexica(0);
  return block;
}

// ---- Initializations ----------------------------------------------------------------------

// The window object of an application file stands for the application:
// a member that only the application object has ("title", "app_style") is
// set on the application object. Other objects under the application (an
// AppModel's own children) keep their unknown names as errors.
NamedObject* SYCompiler::InitializedOwner() {
  NamedObject* application = g_scriptContext ? g_scriptContext->appModel : nullptr;
  // Only a direct child of the application can stand for it; deeper objects keep themselves as
  // owner.
  if (!currentOwner || !application || currentOwner == application || currentOwner->parent != application)
    return currentOwner;
  ObjType* window = g_scriptContext->GetObjectClass("Composite");
  if (!window || !currentOwner->IsObjectOf(window->ClassID())) return currentOwner;
  ObjType* own = currentOwner->MyClass();
  ObjType* applicationClass = application->MyClass();
  const char* name = Text();
  // The window comes first: the application is chosen only for a name that neither the window's
  // class nor its children know and that the application's class has.
  if (!own || !applicationClass || own->SearchMember(name) || currentOwner->MyChild(name) ||
      !applicationClass->SearchMember(name))
    return currentOwner;
  return application;
}

void SYCompiler::NameInitialization() {
  ObjName* member = nullptr;
  TaggedValue reference;
  NamedObject* object = GetQualident(InitializedOwner(), member, reference);
  if (member && member->IsExpr() && static_cast<ObjExpr*>(static_cast<NamedObject*>(member))->IsClass())
    Error("MemberNameExpected");
  if (Sym() != kSymOperator || !IsAssignText(Text())) {
    lexer.GetToSym(kSymSemicolon);
    NextSym();
    return;
  }
  NextSym();
  ObjType* type = member ? member->GetFaceType() : Kernel(kKernelAny);
  if (!type) type = Kernel(kKernelAny);
  // The expected type is set just while the value is read and then put back, because reading it
  // can lead to further initialisations that have their own.
  ObjType* saved = expectedType;
  if (type->IsCustomized()) expectedType = type;
  TaggedValue value;
  NamedObject* node = nullptr;
  const int read = ExpressionValue(type, value, node, 12, false);
  expectedType = saved;
  bool haveValue = read == 0 && !node;
  if (!haveValue && node) {
    ObjExpr* expr = ExprOf(node);
    // A name that resolves to an object of a fitting class gives that object itself, without any
    // evaluation.
    if (expr && expr->ExprCategory() == kCategoryExprName && ResolvedMemberOf(node) &&
        ResolvedMemberOf(node)->MyClass() && ResolvedMemberOf(node)->MyClass()->IsSubtypeOf(type)) {
      value = TaggedValue(ResolvedMemberOf(node)->MyClass(), ZeroValue());
      value.value.p = ResolvedMemberOf(node);
      haveValue = true;
    } else if (!node->IsExpr()) {
      value = TaggedValue(node->MyClass(), ZeroValue());
      value.value.p = node;
      haveValue = true;
      // An object of another class than the member's is converted by the
      // member's class, or refused.
      if (ObjType* own = value.Type(); type->IsClass() && own && !own->IsSubtypeOf(type)) {
        // The conversion writes its result into `value`, so the source has to be a separate copy.
        TaggedValue given = value;
        haveValue = type->InstanceConvertFrom(value, given, currentOwner) >= 0;
        if (!haveValue) Error("TypeMismatch");
      }
      // The node is the object being assigned. Forgetting it here keeps the cleanup further down
      // away from it.
      node = nullptr;
    } else {
      TaggedValue evaluated;
      if (EvaluateInOwner(node, evaluated)) {
        haveValue = type->InstanceConvertFrom(value, evaluated, currentOwner) >= 0;
        if (!haveValue) value.Clearance();
        evaluated.Clearance();
      } else {
        Error("ExceptionExtra");
      }
    }
  }
  // Both sides are tested: the object that is written to and the object that the value may hold
  // must lie in the loaded tree.
  if (haveValue && object && DataOnly() && (!InLoadedTree(object) || !DataValueAllowed(value))) {
    // Data sets the members of its own objects to its own values only.
    Error(InLoadedTree(object) ? "ConstExprExpected" : "MemberNameExpected");
    value.Clearance();
  } else if (!object || !haveValue) {
    Error("NameExpressionExpected");
    value.Clearance();
  } else if (reference.tag && reference.value.p) {
    // The name led to a place inside a value, not to a member as a whole. It is written directly,
    // and the object is told of the change here because no member's SetValue is involved.
    TypeOfTag(reference.tag)->SetInstanceValue(reference.value.p, value, object);
    object->WhenAttributeChanged(reference.value.p);
  } else if (member) {
    member->SetValue(object, value, object);
    value.Clearance();
  } else {
    // The name is no member (a type or an object of its own): nothing
    // would take the value.
    Error("MemberNameExpected");
    value.Clearance();
  }
  // Only expression nodes were made for this statement. A name node is left alone, since it
  // belongs to the tree it was found in.
  if (node && node->IsExpr() && !node->IsName()) DropNode(node);
  if (Sym() != kSymSemicolon) {
    NextSym();
    if (Sym() != kSymSemicolon) {
      Error("SColonExpected");
      return;
    }
  }
  NextSym();
}

void SYCompiler::WithNameInitialization() { NameInitialization(); }

void SYCompiler::NameInitializationList() {
  while (Sym() != kSymRBrace && Sym() != kSymEnd) {
    lexer.SavePosition();
    if (Sym() == kSymSemicolon) {
      NextSym();
    } else if (Sym() == kSymWith) {
      if (DataOnly())
        SkipDeclaration();
      else
        WithBlock();
    } else if (Sym() == kSymObject) {
      NextSym();
      CreateObject(false, false, false);
    } else if (Sym() == kSymIdentifier) {
      // In this list a name with a colon declares an object in every case, while a class body
      // would first consider a member.
      const bool declaration = lexer.PeerSym() == kSymColon;
      lexer.RestoreSym();
      if (declaration)
        CreateObject(false, false, false);
      else
        NameInitialization();
    } else {
      SyntaxErrorToSemicolon();
    }
    SkipSymbolIfStuck();
  }
  CloseBrace("RConBrExpected");
}

// ---- With blocks --------------------------------------------------------------------------

NamedObject* SYCompiler::WithDesignator() {
  // Finds the object that a with block works on. Each path that ends on a member gives null,
  // because a member is no object whose scope could be opened.
  NamedObject* start = nullptr;
  switch (Sym()) {
    case kSymSelf:
      start = currentOwner;
      break;
    case kSymOwner:
      start = currentOwner ? currentOwner->Encloser() : nullptr;
      break;
    case kSymRoot:
      start = g_scriptContext ? g_scriptContext->appModel : nullptr;
      break;
    default: {
      ObjName* member = nullptr;
      TaggedValue reference;
      NamedObject* object = GetQualident(currentOwner, member, reference);
      return member ? nullptr : object;
    }
  }
  NextSym();
  // Self, owner or root can stand alone or begin a longer path. GetQualident then starts from that
  // object and not from the current owner.
  if (!IsOperatorText(".")) return start;
  if (NextSym() != kSymIdentifier) {
    Error("MemberNameExpected");
    return nullptr;
  }
  ObjName* member = nullptr;
  TaggedValue reference;
  NamedObject* object = start ? GetQualident(start, member, reference) : nullptr;
  return member ? nullptr : object;
}

void SYCompiler::WithBlock() {
  SkipKeywordAndLParen();
  NamedObject* object = WithDesignator();
  if (!object) Error("ObjectNameExpected");
  RequireRParen();
  // The block of an unknown object is skipped as a whole; read with the outer owner, its
  // assignments would change the wrong object.
  if (!object) {
    if (Sym() == kSymLBrace) {
      lexer.SkipCurlyBrackets();
      NextSym();
    } else {
      SkipToSemicolonAndOne();
    }
    return;
  }
  // Making the object the current owner is what directs the items to it. WithItems relies on this,
  // as it uses currentOwner without a test.
  PushOwner(object);
  WithItems(Sym() != kSymLBrace);
  PopOwner();
}

void SYCompiler::WithItems(bool single) {
  // Without braces the block is one item, and only an empty statement, a function or an assignment
  // is possible.
  if (single) {
    if (Sym() == kSymSemicolon) {
      NextSym();
    } else if (Sym() == kSymFunc) {
      FunctionDeclaration(false);
    } else if (Sym() == kSymIdentifier) {
      NameInitialization();
    } else {
      Error("UnexpectedSymbol");
      SkipToSemicolonAndOne();
    }
    return;
  }
  NextSym();
  while (Sym() != kSymRBrace && Sym() != kSymEnd) {
    lexer.SavePosition();
    if (Sym() == kSymIdentifier) {
      const unsigned long next = lexer.PeerSym();
      const std::string text = Text();
      lexer.RestoreSym();
      if (next == kSymColon) {
        ObjType* cls = currentOwner->MyClass();
        // The lexer has been restored by now, so Text() is the name again. The copy above was
        // needed for the operator behind it.
        ObjName* member = cls ? cls->SearchMember(Text()) : nullptr;
        // The same choice as in a class body: a native attribute of a class derived from "Object"
        // gets an object, any other name becomes a member.
        if (member && member->ExprCategory() != kCategoryMemberName && cls->IsSubtypeOf(Kernel(kKernelObject)))
          CreateObject(false, false, false);
        else
          MemberDeclaration(false, false);
      } else if (next == kSymOperator && (text == "=" || text == ".")) {
        NameInitialization();
      } else {
        SyntaxErrorToSemicolon();
      }
    } else if (Sym() != kSymPredefine) {
      DeclarationInClassBody(false);
    } else {
      SyntaxErrorToSemicolon();
    }
    SkipSymbolIfStuck();
  }
  CloseBrace("RConBrExpected");
}
