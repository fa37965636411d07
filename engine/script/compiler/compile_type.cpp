// SYCompiler: type specifications. A type expression of the text becomes a
// type object: a class by name (imported from its class file on first use),
// an enumeration, a flag set, a tuple, an array or stream, a super type, a
// type-of or a type name, and the calling interfaces of functions.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/core/memory.h"
#include "engine/script/compiler/compiler_nodes.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/type_array.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_io.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/type_super.h"
#include "engine/script/types/type_tuple.h"
#include "engine/script/types/type_type_name.h"

// ---- Placement ----------------------------------------------------------------------------

// The object under which a new named type is placed; null for the class
// library.
NamedObject* SYCompiler::TypeHome(const char* name, bool global) {
  if (global || !currentOwner) return nullptr;
  ObjType* cls = currentOwner->MyClass();
  ObjMeltedClass* melted = AsMeltedClass(cls);
  const bool anonymous = !name || !*name;
  if ((melted && !(currentOwner->flags & kObjNeedMeltedClass)) || anonymous || currentScope != currentOwner)
    return currentScope && currentScope != currentOwner ? currentScope : static_cast<NamedObject*>(cls);
  // A named type declared directly in an object body: the object gets a
  // class of its own, which holds the type.
  ObjMeltedClass* own = currentOwner->GetMeltedClass();
  if (currentOwner->flags & kObjNeedMeltedClass) {
    own = new ObjMeltedClass(nullptr, nullptr, cls);
    own->AddInstance(currentOwner);
    currentOwner->SetClassID(own->ClassID());
  }
  currentOwner->flags &= ~kObjNeedMeltedClass;
  return own;
}

// ---- Declared types -----------------------------------------------------------------------

ObjType* SYCompiler::DeclaredType() {
  NestingGuard guard(*this);
  if (guard.Refused()) return nullptr;
  ObjType* type = PrimitiveDeclaredType();
  if (!type || type == Kernel(kKernelVoid)) return type;
  while (IsOperatorText("[")) {
    type = GetArrayClass(nullptr, type);
    if (!type) return nullptr;
  }
  return type;
}

ObjType* SYCompiler::ResolveTypeName(const char* name) {
  ObjType* cls = g_scriptContext ? g_scriptContext->GetObjectClass(name) : nullptr;
  if (cls && cls != Kernel(kKernelVoid)) return cls;
  SearchResult r;
  if (currentScope) currentScope->SearchScope(name, currentOwner, r, 1);
  NamedObject* found = NamedObjectOf(r.FirstFound());
  if (!found) return ReadTypeSpec(name, "ycls", nullptr);
  if (found->IsName() && found->IsType()) {
    auto* type = static_cast<ObjType*>(found);
    ObjType* super = type->SuperClass();
    if (super == Kernel(kKernelTuple) || super == Kernel(kKernelEnum) || super == Kernel(kKernelSet) ||
        type->IsClass() || type->IsArrayType() || type->IsSuperType())
      return type;
    if (type->ExprCategory() == kCategoryTypeTypeName) {
      auto* named = new TypeTypeName(name, currentScope);
      named->constraint = static_cast<TypeTypeName*>(type)->constraint;
      return named;
    }
  }
  return cls;
}

ObjType* SYCompiler::PrimitiveDeclaredType() {
  const unsigned long sym = Sym();
  if (sym == kSymTypeof) return TypeOfType();
  if (sym == kSymSuper) return SuperTypeSpec();
  if (sym == kSymEnum || sym == kSymSet) {
    if (NextSym() != kSymLParen) {
      Error("LParentExpected");
      lexer.GetToSym(kSymRParen, kSymComma, kSymSemicolon);
      return nullptr;
    }
    return sym == kSymEnum ? GetEnumType(nullptr, false) : GetSetType(nullptr, false);
  }
  if (sym == kSymTuple) {
    if (NextSym() != kSymLParen) return Kernel(kKernelTuple);
    return GetTupleType(nullptr, false);
  }
  if (sym == kSymLParen) return GetTupleType(nullptr, false);
  if (sym == kSymTypeKeyword) {
    if (NextSym() != kSymOf) {
      Error("LParentExpected");
      lexer.GetToSym(kSymRParen, kSymComma, kSymSemicolon);
      return nullptr;
    }
    NextSym();
    NamedObject* target = SimpleExpression();
    auto* named = new TypeTypeName(nullptr, currentScope);
    ObjType* constraint = target ? target->GetFaceType() : nullptr;
    named->constraint = constraint ? constraint : Kernel(kKernelAny);
    return named;
  }
  if (IsOperatorText("[")) return GetArrayClass(nullptr, Kernel(kKernelAny));
  if (!isClassName(sym)) {
    NextSym();
    return nullptr;
  }
  const std::string name = Text();
  ObjType* type = ResolveTypeName(name.c_str());
  NextSym();
  return type;
}

ObjType* SYCompiler::TypeOfType() {
  if (NextSym() != kSymLParen) {
    Error("LParentExpected");
    lexer.GetToSym(kSymRParen, kSymComma, kSymSemicolon);
    return nullptr;
  }
  NextSym();
  NamedObject* expression = SimpleExpression();
  if (Sym() != kSymRParen) {
    Error("RParentExpected");
    lexer.GetToSym(kSymRParen, kSymComma, kSymSemicolon);
  } else {
    NextSym();
  }
  if (!expression) return nullptr;
  auto* type = NewTypeOf(expression, currentScope);
  if (currentScope) currentScope->AddControlNode(type);
  return type;
}

ObjType* SYCompiler::SuperTypeSpec() {
  if (NextSym() != kSymLParen) {
    Error("LParentExpected");
    lexer.GetToSym(kSymRParen, kSymComma, kSymSemicolon);
    return nullptr;
  }
  TypeSuper* super = nullptr;
  NextSym();
  while (Sym() != kSymRParen && Sym() != kSymEnd) {
    ObjType* member = nullptr;
    if (isClassName(Sym())) {
      NamedObject* prefix = nullptr;
      NamedObject* named = NameExpression(prefix);
      if (named && named->IsType()) member = static_cast<ObjType*>(named);
    }
    if (!member) {
      Error("LParentExpected");
      lexer.GetToSym(kSymRParen, kSymComma, kSymSemicolon);
    } else {
      if (!super) super = new TypeSuper(nullptr, currentScope);
      super->AddElement(member);
    }
    if (Sym() != kSymComma) break;
    NextSym();
  }
  if (Sym() != kSymRParen) {
    Error("RParentExpected");
    lexer.GetToSym(kSymRParen);
  }
  if (Sym() == kSymRParen) NextSym();
  if (super) super->Initialize();
  return super;
}

// ---- Enumerations and sets ----------------------------------------------------------------

ObjType* SYCompiler::GetEnumType(const char* name, bool global) {
  if (NextSym() == kSymRParen) {
    Error("EnumTypeEmpty");
    NextSym();
    return Kernel(kKernelEnum);
  }
  NamedObject* home = TypeHome(name, global);
  auto* type = home ? new TypeEnum(name, home) : new TypeEnum(name);
  long next = 0;
  for (;;) {
    if (Sym() != kSymIdentifier) {
      Error("EnumNameExpected");
      NextSym();
      break;
    }
    const std::string item = Text();
    if (NextSym() == kSymOperator && (std::strcmp(Text(), "=") == 0 || std::strcmp(Text(), ":=") == 0)) {
      NextSym();
      TaggedValue value;
      NamedObject* node = nullptr;
      if (ExpressionValue(Kernel(kKernelInt), value, node, 12, false) == 0 && !node) {
        next = value.value.i;
      } else {
        Error("IntegerWanted");
        DropNode(node);
      }
      value.Clearance();
    }
    type->AddName(item.c_str(), static_cast<unsigned short>(next));
    next = static_cast<unsigned short>(next + 1);
    if (Sym() != kSymComma) break;
    NextSym();
  }
  if (Sym() != kSymRParen && Sym() != kSymRBrace) Error("RParentExpected");
  NextSym();
  return type;
}

ObjType* SYCompiler::GetSetType(const char* name, bool global) {
  if (NextSym() == kSymRParen) {
    Error("SetTypeEmpty");
    NextSym();
    return Kernel(kKernelSet);
  }
  NamedObject* home = TypeHome(name, global);
  auto* type = home ? new TypeSet(name, home) : new TypeSet(name);
  unsigned short bit = 0;
  for (;;) {
    if (Sym() != kSymIdentifier) {
      Error("SetNameExpected");
      NextSym();
      break;
    }
    type->AddName(Text(), bit++);
    if (NextSym() != kSymComma) break;
    NextSym();
  }
  if (Sym() != kSymRParen) Error("RParentExpected");
  NextSym();
  return type;
}

// ---- Tuples -------------------------------------------------------------------------------

// Element declarations up to ")": each name an element of the tuple (or a
// parameter of the interface); false when a declaration named no type.
bool SYCompiler::ReadElementDeclarations(TypeTuple* tuple) {
  while (Sym() != kSymRParen) {
    if (Sym() == kSymEnd) {
      Error("RParentExpected");
      return true;
    }
    lexer.SavePosition();
    unsigned long specifiers = 0;
    std::vector<std::string> names;
    ObjType* type = nullptr;
    NamedObject* initial = nullptr;
    NameDeclaration(specifiers, names, type, initial, kDeclareElement, false);
    if (lexer.PositionUnchanged()) NextSym();
    if (type == Kernel(kKernelVoid)) return false;
    auto* defaultValue = static_cast<ObjExpr*>(initial && initial->IsExpr() ? initial : nullptr);
    if (names.empty())
      tuple->AddElement(nullptr, type, defaultValue);
    else
      for (const std::string& name : names) tuple->AddElement(name.c_str(), type, defaultValue);
    if (Sym() == kSymSemicolon || Sym() == kSymComma) NextSym();
  }
  return true;
}

ObjType* SYCompiler::GetTupleType(const char* name, bool global) {
  if (Sym() == kSymTuple) NextSym();
  if (Sym() != kSymLParen) Error("LParentExpected");
  NamedObject* home = TypeHome(name, global);
  if (name && home && home == currentOwner->MyClass()) {
    SearchResult r;
    home->SearchDown(name, r);
    if (NamedObject* existing = NamedObjectOf(r.FirstFound())) {
      if (!(existing->IsType() && (existing->flags & kFlagPredefined))) ErrorWithName("NameAlreadyDefined", name);
      lexer.SkipParentheses();
      NextSym();
      return nullptr;
    }
  }
  auto* tuple = home ? new TypeTuple(name, home) : new TypeTuple(name);
  if (global)
    PushOwner(tuple);
  else
    PushScope(tuple);
  if (Sym() == kSymLParen) NextSym();
  const bool complete = ReadElementDeclarations(tuple);
  if (global)
    PopOwner();
  else
    PopScope();
  if (!complete) {
    lexer.GetToSym(kSymRParen);
    NextSym();
    tuple->Remove();
    TreeNode::Free(tuple);
    return nullptr;
  }
  if (Sym() == kSymRParen) NextSym();
  tuple->Initialize();
  return tuple;
}

// ---- Arrays and streams -------------------------------------------------------------------

ObjType* SYCompiler::GetArrayClass(const char* name, ObjType* element) {
  NestingGuard guard(*this);
  if (guard.Refused()) return nullptr;
  NamedObject* home = TypeHome(name, false);
  if (NextSym() == kSymOperator && std::strcmp(Text(), "]") == 0) {
    if (NextSym() == kSymOperator && std::strcmp(Text(), "[") == 0) element = GetArrayClass(nullptr, element);
    if (!element) return nullptr;
    return home ? new TypeStream(name, home, element) : new TypeStream(name, element);
  }
  lexer.PushTempKey("]");
  TaggedValue size;
  NamedObject* node = nullptr;
  long length = 0;
  if (ExpressionValue(Kernel(kKernelInt), size, node, 12, false) == 0 && !node && size.value.i >= 0) {
    length = size.value.i;
  } else {
    Error("ArrayIndex");
    DropNode(node);
  }
  size.Clearance();
  if (Sym() != kSymTempKey) Error("RBracketMissing");
  lexer.PopTempKey();
  NextSym();
  if (IsOperatorText("[")) element = GetArrayClass(nullptr, element);
  if (!element) return nullptr;
  if (uint64_t(length) * std::max(element->StaticSize(), 1u) > kMaxArrayBytes) {
    Error("ArrayIndex");
    length = 0;
  }
  return home ? new TypeArray(name, home, element, int(length)) : new TypeArray(name, element, int(length));
}

// ---- Calling interfaces -------------------------------------------------------------------

TypeIO* SYCompiler::GetTypeIO(const char* name, ObjClass* function) {
  if (!function) return nullptr;
  // An interface of the function, its child: the two-argument constructor
  // would take a class for the result type and leave the interface without
  // its class.
  auto* io = new TypeIO(name, function, nullptr);
  const bool isOperator = function->IsOperatorType();
  PushOwner(io);
  if (Sym() == kSymPrefix) {
    if (isOperator) {
      function->nameFlags |= kIOPrefix;
      io->nameFlags |= kIOPrefix;
    } else {
      Error("PrefixUnexpected");
    }
    NextSym();
  }
  OperatorString* word = nullptr;
  for (bool first = true;; first = false) {
    if (Sym() != kSymLParen) {
      Error("LParentExpected");
      break;
    }
    NextSym();
    const unsigned before = io->elementCount;
    ObjTupleEleName* last = io->FirstElement();
    while (last && io->NextElement(last)) last = io->NextElement(last);
    ReadElementDeclarations(io);
    if (Sym() == kSymRParen) NextSym();
    io->Initialize();
    const int count = int(io->elementCount - before);
    if (isOperator) {
      if (first) {
        io->leadingParameters = count;
      } else if (word) {
        word->parameterCount = count;
        word->firstParameter = last ? io->NextElement(last) : io->FirstElement();
      }
    }
    if (Sym() != kSymIdentifier && Sym() != kSymOperator) break;
    if (Sym() == kSymOperator && std::strcmp(Text(), ":") == 0) break;
    if (!isOperator) {
      Error("OperatorNameUnexpected");
    } else {
      word = new OperatorString(Text());
      if (io->words)
        io->words->Append(word);
      else
        io->words = word;
    }
    NextSym();
  }
  if (Sym() == kSymColon) {
    NextSym();
    io->resultType = DeclaredType();
  }
  PopOwner();
  return io;
}

// ---- Importing classes --------------------------------------------------------------------

ObjType* SYCompiler::ReadTypeSpec(const char* className, const char* extension, const char* folder) {
  if (!className) return nullptr;
  std::string path, foundFolder;
  const unsigned char opened = SearchFile(className, folder, extension ? extension : "ycls", path, foundFolder);
  if (opened == 0) {
    Error("ClassExpected");
    return Kernel(kKernelVoid);
  }
  if (opened == 2) {
    ErrorWithName("CircularImporting", className);
    return nullptr;
  }
  const std::string savedPath = classPath;
  classPath = foundFolder;
  ObjType* result = ImportClassFile(className);
  PopLexica();
  classPath = savedPath;
  return result;
}

ObjType* SYCompiler::ImportClassFile(const char* className) {
  if (NextSym() != kSymClass) {
    Error("ClassNotFound");
    return nullptr;
  }
  if (NextSym() != kSymIdentifier) {
    Error("NameExpected");
    return nullptr;
  }
  const unsigned long separator = NextSym();
  if (separator != kSymColon && separator != kSymIs) {
    Error("ColonExpected");
    return nullptr;
  }
  switch (NextSym()) {
    case kSymEnum:
      NextSym();
      return GetEnumType(className, true);
    case kSymSet:
      NextSym();
      return GetSetType(className, true);
    case kSymTuple:
    case kSymLParen:
      return GetTupleType(className, true);
    case kSymIdentifier: {
      ObjType* known = g_scriptContext->GetObjectClass(className);
      const bool created = !known || known == Kernel(kKernelVoid);
      ObjType* cls = ImportScriptClass(className);
      if (created) LetObjectsCopyPrototype(AsMeltedClass(cls), lexer.Source() ? lexer.Source() : "");
      return cls;
    }
    default:
      Error("WrongClass");
      lexer.GetToSym(kSymSemicolon);
      NextSym();
      return nullptr;
  }
}

ObjType* SYCompiler::ImportScriptClass(const char* className) {
  const std::string superName = Text();
  if (superName == className) {
    ErrorWithName("CircularImporting", className);
    return nullptr;
  }
  NextSym();
  if (Sym() == kSymLParen) {
    lexer.SkipParentheses();
    NextSym();
  }
  if (Sym() == kSymAt) {
    NextSym();
    if (Sym() == kSymString) NextSym();
  }
  ObjType* super = g_scriptContext->GetObjectClass(superName.c_str());
  if (!super || super == Kernel(kKernelVoid)) {
    super = ReadTypeSpec(superName.c_str(), "ycls", nullptr);
    if (super && super != Kernel(kKernelVoid))
      super->classFlags |= kClassImported;
    else
      super = Kernel(kKernelAny);
  }
  ObjType* cls = g_scriptContext->GetObjectClass(className);
  // Only a super class that derives from the class itself closes a loop; a
  // super class imported earlier is simply used again.
  if (cls && cls != Kernel(kKernelVoid) && super != cls && super->IsSubtypeOf(cls)) Error("InheritanceLoop");
  const bool created = !cls || cls == Kernel(kKernelVoid);
  if (created) {
    auto* melted = new ObjMeltedClass(className, nullptr, super);
    melted->SetDynamic();
    melted->SetClassFile(lexer.Source());
    cls = melted;
  }
  NamedObject* prototype = currentOwner ? ::CreateObject(cls, nullptr, currentOwner) : nullptr;
  if (!prototype && currentOwner) Error("WrongSuperClass");
  if (Sym() == kSymLBrace) {
    if (prototype) {
      PushOwner(prototype);
      prototype->flags |= kObjOtherFile;
      NextSym();
      if (!cls->ReadClassBody(this, prototype, 0)) ClassBody(false, false);
      prototype->flags &= ~kObjOtherFile;
      PopOwner();
    } else {
      lexer.SkipCurlyBrackets();
      NextSym();
    }
  }
  if (ObjMeltedClass* melted = AsMeltedClass(cls); melted && created && prototype) {
    prototype->Remove();
    melted->SetPrototype(prototype);
    for (ObjMeltedClass* m = melted; m; m = AsMeltedClass(m->SuperClass())) m->instances.Clearance();
    melted->referringNames.Clearance();
  }
  cls->classFlags |= kClassImported;
  return cls;
}

bool SYCompiler::IsTypeSpec(const char* text) {
  if (!text || PushLexica(text, 1, nullptr) != 1) return false;
  bool result = NextSym() == kSymClass && NextSym() == kSymIdentifier;
  if (result) {
    const unsigned long separator = NextSym();
    result = separator == kSymColon || separator == kSymIs;
  }
  if (result) {
    const unsigned long kind = NextSym();
    result = kind == kSymLParen || kind == kSymEnum || kind == kSymSet || kind == kSymTuple;
  }
  PopLexica();
  return result;
}
