// SYCompiler: calls. A class call Class(...), a method call a.M(...) and
// the named form M(name = value, ...) become call nodes; the interface
// (overload) is chosen while the arguments are read: every interface is a
// candidate, each argument keeps those whose parameter it fits, and the
// first complete candidate in declaration order wins.
#include <cstring>

#include "engine/script/compiler/compiler_nodes.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_literal.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_adapt_cost.h"
#include "engine/script/types/type_io.h"

namespace {

// The way back from a candidate to its interface: a parameter is a child of the interface that
// declares it. Null when the parent is anything else.
TypeIO* InterfaceOf(ObjTupleEleName* parameter) {
  ObjExpr* io = ExprOf(parameter ? parameter->parent : nullptr);
  return io && io->ExprCategory() == kCategoryTypeIO ? static_cast<TypeIO*>(io) : nullptr;
}

// The static type of a parameter; a type-of parameter stands for the type
// of its expression.
ObjType* ParameterType(ObjTupleEleName* parameter) {
  ObjType* type = parameter ? parameter->GetFaceType() : nullptr;
  if (type && type->ExprCategory() == kCategoryTypeOf) return type->GetFaceType();
  return type ? type : KernelType(kKernelAny);
}

// The type a lone constant argument is read in: a "Type" parameter reads
// a class text ("class Name { ... }") as one, where its face type (the
// class a type value names) is not known yet.
ObjType* ConstantType(ObjTupleEleName* parameter) {
  ObjType* declared = parameter ? parameter->declaredType : nullptr;
  if (declared && declared->ExprCategory() != kCategoryTypeOf && declared->GetValueType() == kValueTypeName)
    return declared;
  return ParameterType(parameter);
}

// A cost of zero or more means that the value can be adapted. A negative cost is not final,
// because the target type may still take the value through AcceptType.
bool Adapts(ObjType* from, ObjType* to) { return GetTypeAdaptCost(from, to) >= 0 || (to && to->AcceptType(from)); }

bool IsAssignSign(SYCompiler&, Lexica& lexer) {
  return lexer.Sym() == kSymOperator && (std::strcmp(lexer.Text(), "=") == 0 || std::strcmp(lexer.Text(), ":=") == 0);
}

}  // namespace

// ---- Candidates ---------------------------------------------------------------------------

bool SYCompiler::PrepareCompatiblePara(ObjClass* cls, std::vector<ObjTupleEleName*>& list, const char* name) {
  // The list holds one parameter for each interface still in the running. By position it starts at
  // the first parameters, so an interface without any is not entered; by name it holds the
  // parameter of that name in each interface that has one.
  list.clear();
  if (!cls) return true;
  for (ObjType* io = cls->FirstIO(); io; io = cls->NextIO()) {
    ObjTupleEleName* parameter = nullptr;
    if (name) {
      ObjName* found = io->SearchMember(name);
      // The parent test keeps out a name that the search found somewhere other than among the
      // interface's own parameters.
      if (found && found->ExprCategory() == kCategoryTupleEleName && found->parent == io)
        parameter = static_cast<ObjTupleEleName*>(found);
    } else {
      parameter = io->FirstElement();
    }
    if (parameter) list.push_back(parameter);
  }
  return true;
}

bool SYCompiler::PrepareNextCompatiblePara(std::vector<ObjTupleEleName*>& list, const char* name) {
  // Moves each candidate on within its own interface and drops those with nowhere to go. For M(a)
  // and M(a, b), both standing at a, one comma leaves just b and a second one leaves an empty
  // list, which the callers report. By name the whole interface is searched from its start, so
  // named arguments need not follow the declared order.
  std::vector<ObjTupleEleName*> next;
  for (ObjTupleEleName* candidate : list) {
    TypeIO* io = InterfaceOf(candidate);
    if (!io) continue;
    ObjTupleEleName* parameter = nullptr;
    if (name) {
      for (ObjTupleEleName* e = io->FirstElement(); e; e = io->NextElement(e))
        if (!e->IsAnonymous() && std::strcmp(e->Name(), name) == 0) parameter = e;
    } else {
      parameter = io->NextElement(candidate);
    }
    if (parameter) next.push_back(parameter);
  }
  list.swap(next);
  return true;
}

TypeIO* SYCompiler::GetCompatibleIO(std::vector<ObjTupleEleName*>& list) {
  // Each candidate stands at the parameter that the last argument fitted. An interface is complete
  // when no parameter follows, so the list order, which is declaration order, decides between
  // several complete ones.
  for (ObjTupleEleName* candidate : list) {
    TypeIO* io = InterfaceOf(candidate);
    if (!io) continue;
    ObjTupleEleName* rest = io->NextElement(candidate);
    if (!rest) return io;
    ObjType* owner = ExprOf(io->parent) && static_cast<ObjExpr*>(io->parent)->IsType()
                         ? static_cast<ObjType*>(static_cast<NamedObject*>(static_cast<ObjExpr*>(io->parent)))
                         : nullptr;
    // An interface of a class that is not melted is taken even when parameters are left over. For
    // a melted class each remaining parameter needs a default: M(a, b = 2) called with one
    // argument is complete, M(a, b) is not.
    if (!owner || !owner->IsMeltedClass()) return io;
    bool defaults = true;
    for (; rest; rest = io->NextElement(rest))
      if (!rest->valueHolder) defaults = false;
    if (defaults) return io;
  }
  return nullptr;
}

// ---- Arguments ----------------------------------------------------------------------------

void SYCompiler::MismatchedArgument(const std::vector<ObjTupleEleName*>& candidates) {
  // The number of entries is read before Error adds its own, and is handed on with the type of
  // each candidate that refused the argument.
  const int entries = ErrorEntries();
  Error("TypeMismatch");
  for (ObjTupleEleName* candidate : candidates) HintForMismatch(entries, ParameterType(candidate), nullptr);
}

NamedObject* SYCompiler::Expression(std::vector<ObjTupleEleName*>& candidates, int level) {
  // A lone constant of a candidate's parameter type.
  for (size_t i = 0; i < candidates.size(); ++i) {
    // Each candidate's type is tried in turn on the source text, before any expression node is
    // built. The first type that reads the argument as a constant settles what value it folds to.
    ObjType* type = ConstantType(candidates[i]);
    TaggedValue value;
    if (ConstantValue(type, value) != 0) continue;
    // Candidates before i have refused the constant and drop out. A later one stays when its
    // parameter type adapts to the type just used or is accepted by it.
    std::vector<ObjTupleEleName*> kept{candidates[i]};
    for (size_t j = i + 1; j < candidates.size(); ++j) {
      ObjType* later = ParameterType(candidates[j]);
      if (GetTypeAdaptCost(later, type) >= 0 || type->AcceptType(later)) kept.push_back(candidates[j]);
    }
    candidates.swap(kept);
    return FoldedValueNode(value);
  }
  NamedObject* node = Expression(level);
  if (!node) return nullptr;
  const unsigned long tag = node->ObjTag();
  // Nodes with these two tags are returned without a type check, and the candidate list stays as
  // it was.
  if (tag == 0x3 || tag == 0x5) return node;
  for (size_t i = 0; i < candidates.size(); ++i) {
    ObjType* type = ParameterType(candidates[i]);
    TaggedValue value;
    const long read = node->GetValueInType(type, value);
    bool matched = false;
    // A negative answer means that the node has no value of this type yet and its static type must
    // decide. A positive one means that the value read has to be cleared here; zero means that it
    // must not be.
    if (read >= 0) {
      matched = true;
      if (GetValueTypeResultKind(type->GetValueType(), value.Kind()) == 0) {
        // The copy is made before the value is cleared and the node dropped, because the value may
        // still refer to what they hold.
        TaggedValue copy(value.tag, ZeroValue());
        DeepCopy(copy, value);
        if (read > 0) value.Clearance();
        DropNode(node);
        node = FoldedValueNode(copy);
      } else if (read > 0) {
        value.Clearance();
      }
    } else {
      ObjType* nodeType = StaticType(node);
      // A tuple that does not fit as a tuple gets a second chance as its single item, so that (x)
      // can be passed where x would fit.
      if (!Adapts(nodeType, type) && nodeType->IsTupleType())
        if (ObjType* single = SingleItemType(node)) nodeType = single;
      matched = Adapts(nodeType, type);
    }
    if (!matched) continue;
    std::vector<ObjTupleEleName*> kept{candidates[i]};
    for (size_t j = i + 1; j < candidates.size(); ++j) {
      ObjType* later = ParameterType(candidates[j]);
      if (GetTypeAdaptCost(later, type) < 0 || type->AcceptType(later)) kept.push_back(candidates[j]);
    }
    candidates.swap(kept);
    return node;
  }
  DropNode(node);
  return nullptr;
}

// The argument tuple of a call: under the holder (with the owner pushed
// while the arguments are read) when one is given apart from the current
// scope, else under the call node.
ObjExprTuple* SYCompiler::NewArgumentTuple(ObjExprCreate* call, NamedObject* holder, NamedObject* owner, bool& pushed) {
  // `pushed` tells the caller whether it has to pop the owner when the arguments are read. A tuple
  // made under the holder is not a child of the call, so the call is told separately that it owns
  // it.
  pushed = false;
  ObjExprTuple* tuple = nullptr;
  if (holder && owner && holder != currentScope) {
    tuple = NewTuple(holder);
    PushOwner(owner);
    pushed = true;
    SetCallOwnsTuple(call, tuple);
  } else {
    tuple = NewTuple(call);
  }
  SetCallArguments(call, tuple);
  return tuple;
}

ObjExprTuple* SYCompiler::GetParas(ObjExprCreate* call, NamedObject* holder, NamedObject* owner) {
  // Starts at the first symbol after the opening parenthesis and ends behind the closing one. A
  // call without arguments gets an interface but no tuple, so null is not a sign of failure;
  // ClassCall goes by the error count instead.
  ObjClass* cls = CalledClass(call);
  if (Sym() == kSymRParen) {
    NextSym();
    if (!cls || cls->ExprCategory() == kCategoryFrozenClass) return nullptr;
    TypeIO* chosen = nullptr;
    for (ObjType* io = cls->FirstIO(); io && !chosen; io = cls->NextIO())
      if (!io->FirstElement()) chosen = static_cast<TypeIO*>(io);
    // The class's own interfaces come first. Only when each of them wants an argument is a method
    // of the same name in a super class asked for one without parameters.
    if (!chosen) chosen = InheritedParameterlessIO(cls);
    if (!chosen) Error("TooManyActualPara");
    SetCallInterface(call, chosen);
    return nullptr;
  }
  std::vector<ObjTupleEleName*> candidates;
  PrepareCompatiblePara(cls, candidates, nullptr);
  // An empty list here means that no interface has any parameter, so no argument can fit and the
  // whole list is skipped.
  if (candidates.empty()) {
    lexer.SkipParentheses();
    Error("RParentExpected");
    NextSym();
    return nullptr;
  }
  bool pushed = false;
  ObjExprTuple* tuple = NewArgumentTuple(call, holder, owner, pushed);
  PushScope(tuple);
  OperatorString* words = nullptr;
  if (cls && cls->IsMeltedClass() && (cls->nameFlags & 0x10000000))
    if (ObjType* first = cls->FirstIO()) words = static_cast<TypeIO*>(first)->words;
  OperatorString* word = words;
  bool failed = false;
  while (Sym() != kSymRParen && Sym() != kSymEnd) {
    NamedObject* argument = Expression(candidates, 12);
    if (!argument) {
      MismatchedArgument(candidates);
      lexer.SkipParentheses();
      // SkipParentheses has already moved the lexer on, so the flag stops the check after the loop
      // from reporting the same argument a second time.
      failed = true;
      break;
    }
    tuple->AppendItem(argument);
    if (Sym() == kSymComma) {
      // The candidates move on before the next argument is read, so that it is matched against the
      // right parameter. With none left the call has more arguments than any interface that fitted
      // so far.
      PrepareNextCompatiblePara(candidates, nullptr);
      if (candidates.empty()) {
        Error("RParentExpected");
        lexer.SkipParentheses();
        failed = true;
        break;
      }
      NextSym();
      continue;
    }
    if (Sym() == kSymRParen && !words) {
      // Choosing waits for the closing parenthesis, because only then is it known how many
      // parameters were left without an argument.
      TypeIO* chosen = GetCompatibleIO(candidates);
      if (!chosen) Error("MoreActualParaExpected");
      SetCallInterface(call, chosen);
      break;
    }
    if (Sym() == kSymRParen && word) {
      // The parameters of an operator with words are spread over several parentheses, as in Op(a)
      // word (b). At the first closing one the lexer looks two symbols ahead, and the call goes on
      // only if they are the expected word and another opening parenthesis.
      const unsigned long after = lexer.PeerSym();
      bool continues = after == kSymIdentifier && std::strcmp(Text(), word->word) == 0;
      if (continues) continues = lexer.PeerSym() == kSymLParen;
      if (continues) {
        lexer.RestoreSym();
        lexer.RestoreSym();
        // The three steps pass the closing parenthesis, the word and the next opening parenthesis,
        // so that the loop resumes at an argument.
        NextSym();
        NextSym();
        NextSym();
        // The words form a ring. Coming back to the first means that all are used, and null keeps
        // the next closing parenthesis from being taken for a continuation.
        word = static_cast<OperatorString*>(word->next) == words ? nullptr : static_cast<OperatorString*>(word->next);
        PrepareNextCompatiblePara(candidates, nullptr);
        continue;
      }
      if (after == kSymIdentifier) lexer.RestoreSym();
      lexer.RestoreSym();
    }
    break;
  }
  PopScope();
  if (Sym() != kSymRParen && !failed) Error("RParentExpected");
  if (Sym() == kSymRParen) NextSym();
  if (pushed) PopOwner();
  return tuple;
}

ObjExprTuple* SYCompiler::GetNamedParas(ObjExprCreate* call, NamedObject* holder, NamedObject* owner) {
  ObjClass* cls = CalledClass(call);
  std::vector<ObjTupleEleName*> candidates;
  PrepareCompatiblePara(cls, candidates, Text());
  if (candidates.empty()) {
    Error("ParaNameExpected");
    lexer.SkipParentheses();
    NextSym();
    return nullptr;
  }
  bool pushed = false;
  ObjExprTuple* tuple = NewArgumentTuple(call, holder, owner, pushed);
  tuple->named = 1;
  PushScope(tuple);
  // ClassCall only peeked at the name and the assignment sign, so both are passed here before the
  // first value is read.
  NextSym();
  NextSym();
  while (Sym() != kSymRParen && Sym() != kSymEnd) {
    // All candidates were picked by this name, so the front one speaks for them. The name is
    // copied because Expression replaces the list, and on failure its old contents are not to be
    // relied on.
    const std::string parameter = candidates.front()->Name();
    NamedObject* argument = Expression(candidates, 12);
    if (!argument) {
      MismatchedArgument(candidates);
      lexer.SkipParentheses();
      break;
    }
    if (IsMemberNameNode(argument)) argument = MemberOfEnclosingObject(argument, parameter.c_str());
    tuple->AppendNamedItem(argument, parameter.c_str());
    if (Sym() != kSymComma) {
      SetCallInterface(call, GetCompatibleIO(candidates));
      break;
    }
    NextSym();
    const std::string next = Sym() == kSymIdentifier ? Text() : "";
    // The next name narrows the interfaces that took the arguments so far. M(a = 1, c = 2) thus
    // needs one interface with both a and c, not one with each.
    if (!next.empty()) PrepareNextCompatiblePara(candidates, next.c_str());
    if (next.empty() || candidates.empty()) {
      Error("ParaNameExpected");
      lexer.SkipParentheses();
      break;
    }
    NextSym();
    if (!IsAssignSign(*this, lexer)) {
      Error("EqualSignExpected");
      lexer.SkipParentheses();
      break;
    }
    NextSym();
  }
  PopScope();
  if (Sym() != kSymRParen) Error("RParentExpected");
  if (Sym() == kSymRParen) NextSym();
  if (pushed) PopOwner();
  return tuple;
}

// A member name given as a named argument: a member expression of the
// innermost enclosing object whose class has that member.
NamedObject* SYCompiler::MemberOfEnclosingObject(NamedObject* member, const char* parameter) {
  ObjType* type =
      member->Encloser() && member->Encloser()->IsType() ? static_cast<ObjType*>(member->Encloser()) : nullptr;
  // Walks outwards from the current owner and takes the nearest object whose class is, or derives
  // from, the one that holds the member. Without such an object the bare member is returned
  // unchanged.
  for (NamedObject* o = currentOwner; o && type; o = o->Encloser()) {
    ObjType* cls = o->MyClass();
    if (!cls || !cls->IsSubtypeOf(type)) continue;
    NamedObject* object = NewDynamicName(currentScope, o);
    Adopt(object);
    NamedObject* node = NewMember(currentScope, object, member);
    // The new node bears the name of the parameter, not that of the member it reads.
    node->Rename(parameter);
    Adopt(node);
    return node;
  }
  return member;
}

// The first interface without parameters of a method of the same name in
// the super classes of the type that holds the class.
TypeIO* SYCompiler::InheritedParameterlessIO(ObjClass* cls) {
  ObjExpr* holder = ExprOf(cls->parent);
  if (!holder || !holder->IsType() || cls->IsAnonymous()) return nullptr;
  for (ObjType* super = static_cast<ObjType*>(static_cast<NamedObject*>(holder))->SuperClass();
       super && super->IsClass(); super = super->SuperClass()) {
    SearchResult r;
    super->SearchDown(cls->Name(), r);
    ObjExpr* found = ExprOf(r.FirstFound());
    // A super class without a method of the name is passed over. The first one that has it ends
    // the search either way, so a method further up is not reached through one whose interfaces
    // all take parameters.
    if (!found || !found->IsClass()) continue;
    auto* method = static_cast<ObjClass*>(static_cast<NamedObject*>(found));
    for (ObjType* io = method->FirstIO(); io; io = method->NextIO())
      if (!io->FirstElement()) return static_cast<TypeIO*>(io);
    return nullptr;
  }
  return nullptr;
}

// ---- Calls --------------------------------------------------------------------------------

NamedObject* SYCompiler::ClassCall(NamedObject* target, NamedObject* className, NamedObject* holder, NamedObject* owner,
                                   int line, int column) {
  if (!target) {
    lexer.SkipParentheses();
    NextSym();
    return nullptr;
  }
  // The call is attached to the current scope at once, so that arguments can hang below it. Each
  // later failure must therefore remove it from the tree before freeing it.
  ObjExprCreate* call = NewCall(currentScope, nullptr, nullptr, nullptr, nullptr);
  Adopt(call);
  ObjClass* cls = nullptr;
  NamedObject* callTarget = nullptr;
  const char* error = nullptr;
  if (className) {
    // An object that is no expression is wrapped in a reference under the call. The object stays
    // where it is in its own tree, and freeing the call leaves it alone.
    if (!target->IsExpr()) {
      auto* reference = new RefLiteral(nullptr, call, target);
      callTarget = reference;
    } else {
      callTarget = target;
    }
    if (className->IsExpr() && static_cast<ObjExpr*>(className)->IsClass())
      cls = static_cast<ObjClass*>(static_cast<ObjType*>(className));
    else
      error = "NotAInstClass";
  } else if (ObjExpr* expr = ExprOf(target); expr && expr->ExprCategory() == kCategoryRefLiteral) {
    ObjType* held = static_cast<RefLiteral*>(expr)->objectClass;
    if (held && held->IsClass()) {
      cls = static_cast<ObjClass*>(held);
      callTarget = target;
    } else {
      error = "NotAInstClass";
    }
  } else if (expr && expr->IsClass()) {
    cls = static_cast<ObjClass*>(static_cast<ObjType*>(static_cast<NamedObject*>(expr)));
  } else if (expr) {
    error = "NotAInstClass";
  } else {
    // A plain object as target means a constructor call on it: its own class supplies the
    // interfaces. CompileConstructorCall takes the branch above instead, as it names the class
    // itself.
    ObjType* own = target->MyClass();
    if (own && own->IsClass()) cls = static_cast<ObjClass*>(own);
    callTarget = new RefLiteral(nullptr, call, target);
  }
  // callTarget is still null only where the class itself was called, as in Foo(...). There is no
  // object to run on then, so the class has to be a global one.
  if (!error && cls && !callTarget && !cls->IsGlobalName()) error = "NotAFreeClass";
  if (error || !cls) {
    Error(error ? error : "NotAInstClass");
    lexer.SkipParentheses();
    NextSym();
    call->Remove();
    TreeNode::Free(call);
    return nullptr;
  }
  // The first interface is set beforehand, because an operator with words leaves GetParas without
  // choosing another.
  SetCallTarget(call, callTarget, cls, static_cast<TypeIO*>(cls->FirstIO()), holder, owner);
  call->place = SourcePlace::In(lexer.SourcePath(), line, column);
  bool named = false;
  if (Sym() == kSymIdentifier) {
    lexer.PeerSym();
    named = IsAssignSign(*this, lexer);
    lexer.RestoreSym();
  }
  ErrorList* errors = lexer.Errors();
  // The readers of the arguments do not return a failure, so any error added between here and the
  // check below makes the call invalid. Without an error list nothing can be compared, and the
  // call is kept.
  const int before = errors ? errors->Errors() : 0;
  if (named)
    GetNamedParas(call, holder, owner);
  else
    GetParas(call, holder, owner);
  if (cls->ExprCategory() == kCategoryFrozenClass && lexer.SourcePath()) SetCallSourceFolder(call, lexer.SourcePath());
  if (errors && errors->Errors() != before) {
    call->Remove();
    TreeNode::Free(call);
    return nullptr;
  }
  return call;
}
