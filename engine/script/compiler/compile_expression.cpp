// SYCompiler: expressions. Recursive descent with one level per operator
// priority (lower binds tighter; 11 is a word that is no standard operator,
// 12 the assignments): operators that a script class defines for its type
// become calls of that class, the others operator nodes, which literal
// operands fold at once.
#include <cstring>
#include <optional>
#include <string>

#include "engine/script/compiler/compiler_nodes.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/name_enum_value.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_geo_scalar.h"
#include "engine/script/types/object_literal.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_adapt_cost.h"
#include "engine/script/types/type_io.h"

namespace {

// Priorities whose operators group to the right.
bool GroupsRight(long priority) { return priority == 0 || priority == 2 || priority == 12 || priority > 13; }

// True for "!=", "<=", "==" and ">=": '<', '=' and '>' are neighbours in ASCII, so one range
// covers three of them. StandardOpExpr relies on it to tell "<=", a comparison, from "+=", an
// assignment.
bool IsComparisonText(const std::string& op) {
  return op.size() == 2 && op[1] == '=' && (op[0] == '!' || (op[0] >= '<' && op[0] <= '>'));
}

// A text type: the kernel String, or an array or stream of Char.
bool IsTextType(ObjType* type) {
  if (!type) return false;
  if (type->GetValueType() == kValueString) return true;
  ObjType* element = type->IsStreamType() ? type->ElementType() : nullptr;
  return element && element->GetValueType() == kValueChar;
}

// Null is allowed and gives false. SuffixLoop drops the designator in front of such a constant,
// because the value stands without an object.
bool IsSingleConstant(NamedObject* node) {
  const unsigned long tag = node ? node->ObjTag() : 0;
  return tag == kTagEnumValue || tag == kTagSetValue;
}

}  // namespace

// ---- Node bookkeeping ---------------------------------------------------------------------

void SYCompiler::Adopt(NamedObject* node) {
  // A null node or a missing scope is ignored, so callers can pass on a new node without testing
  // either.
  if (node && currentScope) currentScope->AddControlNode(node);
}

// Only nodes the compiler made for an expression (handed to their scope)
// are dropped: a declaration, type or statement that a name led to stays.
void SYCompiler::DropNode(NamedObject* node) {
  // Name nodes are kept even when they are control nodes; DropTempExpr is the variant that also
  // frees temporary names. Null is accepted. The caller is not told whether the node was freed, so
  // it must not use the pointer afterwards.
  if (!node || !node->IsExpr() || node->IsType() || node->IsName() || !(node->flags & kObjControlNode)) return;
  node->Remove();
  TreeNode::Free(node);
}

// Returns true when the node was freed, after which the caller's pointer is dead. With false the
// node is untouched and still belongs to whoever held it.
bool SYCompiler::DropTempExpr(NamedObject* node) {
  if (!node || !node->IsExpr() || node->IsType() || !(node->flags & kObjControlNode)) return false;
  if (node->IsName() && !IsTemporaryName(node)) return false;
  node->Remove();
  TreeNode::Free(node);
  return true;
}

// Peels nested parentheses: "((a))" is a tuple holding a tuple holding a, and the loop runs twice
// to give a. A tuple of two or more items comes back as it is. An empty tuple is freed and gives
// null, so callers must replace their pointer with the result and test it.
NamedObject* SYCompiler::UnwrapSingleTuple(NamedObject* node) {
  while (ObjExprTuple* tuple = AsTupleExpr(node)) {
    std::vector<NamedObject*> items = tuple->Items();
    if (items.size() >= 2) return node;
    NamedObject* item = items.empty() ? nullptr : items.front();
    // The item moves up to the tuple's own parent before the tuple is freed. An item that the
    // tuple merely lists, such as a declaration owned elsewhere, keeps its parent.
    if (item && item->parent == tuple) item->Reparent(tuple->parent);
    tuple->items.Clearance();
    tuple->Remove();
    TreeNode::Free(tuple);
    node = item;
  }
  return node;
}

// A node without a type of its own counts as Any. Null comes back for a null node, so callers that
// use the type directly must have a node first.
ObjType* SYCompiler::StaticType(NamedObject* node) {
  if (!node) return nullptr;
  ObjType* type = node->GetFaceType();
  return type ? type : Kernel(kKernelAny);
}

// ---- Levels -------------------------------------------------------------------------------

NamedObject* SYCompiler::Expression(int level) {
  // Each level parses its left operand with the next tighter level, then loops over the operators
  // that its own priority admits. In "a = b + c" the "+" is taken while the right side of "=" is
  // read, so the assignment receives the finished sum. Null means that no operand was found or
  // that it failed.
  if (level < 0) return nullptr;
  if (level <= 2) return PrefixExpression();
  // A full expression is one level of nesting (its own levels are not).
  std::optional<NestingGuard> guard;
  // Guarding level 12 alone counts one nested expression once, although the call passes through
  // ten further levels on its way down.
  if (level == 12) guard.emplace(*this);
  if (guard && guard->Refused()) return nullptr;
  NamedObject* left = Expression(level - 1);
  // Identifiers are tested too, because a script class may define a word as an operator.
  while (left && (Sym() == kSymOperator || Sym() == kSymIdentifier)) {
    const std::string op = Text();
    // A looser operator stays the current symbol, and the loop of an outer level picks it up.
    if (operatorPriority(op.c_str()) > level) break;
    // The lookup comes before NextSym because ClassOperatorCall steps over an infix operator
    // itself.
    if (ObjClass* cls = GetOperatorTypeName(op.c_str(), StaticType(left))) {
      left = ClassOperatorCall(cls, left, level, false);
      continue;
    }
    NextSym();
    NamedObject* result = StandardOpExpr(left, op.c_str(), level);
    if (!result) {
      // The left operand may be gone with it (an empty tuple is freed).
      Error("NameOperatorExpected");
      return nullptr;
    }
    // The result becomes the left operand of the next round, so "a - b - c" groups as "(a - b) -
    // c".
    left = result;
  }
  return left;
}

// A call of the script class that implements an operator, with `left` as
// its target.
NamedObject* SYCompiler::ClassOperatorCall(ObjClass* cls, NamedObject* left, int level, bool prefix) {
  // The infix form goes on after this error with a null io, for which SuffixOperands reads one
  // operand and expects no words. The prefix form gives the operand back instead.
  if (!prefix && !cls->FirstNonPrefixIO()) Error("PrefixOperatorAsSuffix");
  if (prefix && !cls->FirstPrefixIO()) {
    Error("NotAPrefixOperator");
    return left;
  }
  // A name operator needs something that can be named on its left. After the error the infix form
  // still reads on, so that the operator symbol and its operands are consumed; a prefix operator
  // has already been passed by PrefixExpression.
  if (cls->IsNameOperator()) {
    if (!IsNameExpressionNode(left)) {
      Error("NameExpressionExpected");
      if (prefix) return left;
    } else if (!prefix && left->IsName() && (static_cast<ObjName*>(left)->nameFlags & 0x4)) {
      Error("NameOperatorOnConst");
    }
  }
  auto* io = static_cast<TypeIO*>(prefix ? cls->FirstPrefixIO() : cls->FirstNonPrefixIO());
  // An infix operator is still the current symbol here, while PrefixExpression has already moved
  // past a prefix one. A second step would swallow the first symbol of the operand.
  if (!prefix) NextSym();
  NamedObject* operands = SuffixOperands(prefix ? 2 : level, cls, io);
  TypeIO* chosen = SelectInputType(left, cls, operands, prefix);
  ObjExprCreate* call = NewCall(currentScope, left, cls, AsTupleExpr(operands), chosen);
  Adopt(call);
  return call;
}

NamedObject* SYCompiler::StandardOpExpr(NamedObject* left, const char* op, int level) {
  const std::string text = op;
  if (text == "=" || text == ":=") return AssignOpExpr(left, nullptr);
  // "+=" ends in '=' and is no comparison, so it is cut to "+" and becomes a compound assignment.
  // "==" and "<=" fail the test and go to OpExpr.
  if (text.size() >= 2 && text.back() == '=' && !IsComparisonText(text)) {
    const std::string bare = text.substr(0, text.size() - 1);
    return AssignOpExpr(left, bare.c_str());
  }
  return OpExpr(op, left, level);
}

NamedObject* SYCompiler::OpExpr(const char* op, NamedObject* left, int level) {
  const std::string text = op;
  ObjType* type = StaticType(left);
  ObjType* object = Kernel(kKernelObject);
  // For a comparison of objects the right side is read as any Object, not as the class of the left
  // operand, so objects of unrelated classes can be compared.
  if ((text == "==" || text == "!=") && object && type->IsSubtypeOf(object)) type = object;
  if (type->IsTupleType()) {
    // "(a) + b" works on a itself, and the type is taken again from the unwrapped item. For "()"
    // the tuple is already freed, so null goes back and Expression reports the error.
    left = UnwrapSingleTuple(left);
    if (!left) return nullptr;
    if (!AsTupleExpr(left)) type = StaticType(left);
  }
  ObjType* wanted = type;
  // When the left type has the class code kValueTypeDefined, these three operators take a Double
  // on the right instead of another value of the left type.
  if ((text == "/" || text == "*" || text == "%") && type->ClassID() == kValueTypeDefined)
    wanted = Kernel(kKernelDouble);
  else if (LengthOperandAhead(type))
    wanted = expectedType;
  const long priority = operatorPriority(op);
  ErrorList* errors = lexer.Errors();
  // The count taken before the operand shows whether reading it already logged something, in which
  // case "ExpressionExpected" is not added.
  const int before = errors ? errors->Total() : 0;
  // A right-grouping operator reads its right side at its own level, so "a op b op c" becomes "a
  // op (b op c)". The others read one level tighter and leave the next operator of equal priority
  // to the loop in Expression.
  NamedObject* right = Expression(wanted, GroupsRight(priority) ? level : level - 1);
  // Only "++" and "--" stand without a right operand.
  if (!right && text != "++" && text != "--") {
    if (!errors || errors->Total() == before) Error("ExpressionExpected");
    return left;
  }
  bool accepted = false;
  // The left type decides whether the operator is accepted; the right type is looked at only in
  // the "+" case below. A left operand that is still a tuple is judged by its single item type, if
  // it has one.
  if (!type->IsTupleType()) {
    accepted = type->Performs(op);
  } else if (ObjType* single = SingleItemType(left)) {
    accepted = single->Performs(op);
  }
  // "+" also joins two texts, or two streams with the same element type, where the left type does
  // not list the operator itself.
  if (!accepted && text == "+" && right) {
    ObjType* rightType = StaticType(right);
    accepted = (IsTextType(type) && IsTextType(rightType)) ||
               (type->IsStreamType() && rightType->IsStreamType() && type->ElementType() == rightType->ElementType());
  }
  if (!accepted) {
    // The rejected right operand is released and the left one stands for the whole expression, so
    // parsing goes on after the error.
    DropNode(right);
    Error("OperatorNameNotAccepted");
    return left;
  }
  if (right) {
    // Perform gives a node when the operands could be folded and null otherwise. The right operand
    // is dropped after that call, since folding still reads it. Without a right operand no folding
    // is tried.
    if (NamedObject* folded = left->Perform(op, right)) {
      DropNode(right);
      return folded;
    }
  }
  NamedObject* binary = NewBinary(currentScope, op, left, right);
  Adopt(binary);
  return binary;
}

// A length with its unit ("1 + 10p", "2 * 10p") after a plain number, where
// a length is wanted: the length stays a length, so the number joins it as
// it joins a length variable, instead of the length's coded value being
// taken for a number.
bool SYCompiler::LengthOperandAhead(ObjType* leftType) {
  if (!expectedType || !dynamic_cast<TypeGeoScalar*>(expectedType)) return false;
  const ValueType kind = leftType->GetValueType();
  // The left operand must be a plain number. Enum and set values pass IsNumberKind but are
  // excluded, as are type-defined values.
  if (leftType->ClassID() == kValueTypeDefined || !IsNumberKind(kind) || kind == kValueEnum || kind == kValueSet)
    return false;
  return LengthAhead(true);
}

// A null op is the plain assignment; otherwise op is the operator without its '=', such as "+" for
// "+=". A node is built even after an error, with a null value if none could be read.
NamedObject* SYCompiler::AssignOpExpr(NamedObject* target, const char* op) {
  if (target && target->IsExpr() && static_cast<ObjExpr*>(target)->IsClass()) Error("NotANameExpr");
  ObjType* type = StaticType(target);
  ObjType* saved = expectedType;
  // A customized target type becomes the expected type, so PrimaryExpression first tries that
  // type's own value syntax. The former type is restored right after the value, or it would leak
  // into the code that follows.
  if (type->IsCustomized()) expectedType = type;
  // A value that failed with an error of its own (a call's argument) is
  // reported once, by that error.
  const ErrorList* errors = lexer.Errors();
  const int before = errors ? errors->Errors() : 0;
  // Level 12 includes the assignments themselves, so "a = b = c" assigns the result of "b = c" to
  // a.
  NamedObject* value = Expression(type, 12);
  expectedType = saved;
  const bool reported = errors && errors->Errors() != before;
  if ((!value && !reported) || (value && value->IsExpr() && static_cast<ObjExpr*>(value)->IsClass())) {
    // The number of entries is taken before the error is added, so that HintForMismatch can tell
    // what this mismatch contributed.
    const int entries = ErrorEntries();
    Error("TypeMismatch");
    HintForMismatch(entries, type, value);
  }
  if (target && !op && !target->IsAnonymous()) NoteLocalFromCall(target->Name(), value);
  NamedObject* assign = NewAssign(currentScope, op, target, value);
  Adopt(assign);
  return assign;
}

// ---- Prefix operators ---------------------------------------------------------------------

NamedObject* SYCompiler::PrefixExpression() {
  if (Sym() != kSymOperator) return SimpleExpression();
  // Each prefix operator recurses once, so a long row of them has to be counted here; the guard in
  // Expression sees only full expressions.
  NestingGuard guard(*this);
  if (guard.Refused()) return nullptr;
  const std::string op = Text();
  NextSym();
  // The recursion makes the operator nearest the operand apply first: "- ! x" negates the result
  // of "! x".
  NamedObject* operand = PrefixExpression();
  if (!operand) {
    Error("ExprAtferPrefixMissing");
    return nullptr;
  }
  operand = UnwrapSingleTuple(operand);
  if (!operand) return nullptr;
  // An operator that a script class defines for the operand's type takes precedence over the
  // built-in one.
  if (ObjClass* cls = GetOperatorTypeName(op.c_str(), StaticType(operand)))
    return ClassOperatorCall(cls, operand, 2, true);
  NamedObject* result = PrefixOpExpr(op.c_str(), operand);
  if (!result) {
    Error("NameOperatorExpected");
    return operand;
  }
  return result;
}

// Null means that the operand's type does not accept the operator; the operand is then untouched
// and the caller may still return it. The operand must not be null.
NamedObject* SYCompiler::PrefixOpExpr(const char* op, NamedObject* operand) {
  if (!StaticType(operand)->PerformsPrefix(op)) return nullptr;
  if (NamedObject* folded = operand->Perform(op)) return folded;
  NamedObject* prefix = NewPrefix(currentScope, op, operand);
  Adopt(prefix);
  return prefix;
}

// ---- Operands of class-defined operators --------------------------------------------------

NamedObject* SYCompiler::SuffixOperands(int level, ObjClass* op, TypeIO* io) {
  const int count = io ? io->leadingParameters : 1;
  OperatorString* words = io ? io->words : nullptr;
  ObjExprTuple* collector = nullptr;
  // One operand without further words is returned directly. Any other form gets a tuple, pushed as
  // the scope while the operands are read; readOperands itself appends nothing to it.
  if (count != 1 || words) {
    collector = NewTuple(currentScope);
    Adopt(collector);
    PushScope(collector);
  }
  const long priority = operatorPriority(op->Name());
  const int lastLevel = GroupsRight(priority) ? level - 1 : level;
  auto readOperands = [&](int wanted, bool last) {
    NamedObject* single = nullptr;
    int read = 0;
    while (read < wanted) {
      // Only the very last operand of the operator stops at lastLevel. Earlier ones are followed
      // by a comma or an operator word and can be full expressions of level 12.
      const bool final = last && read + 1 == wanted;
      NamedObject* operand = Expression(final ? lastLevel : 12);
      if (!operand) break;
      single = operand;
      ++read;
      if (Sym() != kSymComma) break;
      NextSym();
    }
    if (read < wanted) Error("OperandMissing");
    return single;
  };
  NamedObject* single = readOperands(count, !words);
  if (words) {
    // The words form a ring, so the loop ends when it comes back to the first one, and a word
    // whose successor is the first is the last.
    OperatorString* word = words;
    do {
      // The word counts as a key for this one test. Both ways out pop it again, and on success it
      // is popped before NextSym, so the operands after it are read without it.
      lexer.PushTempKey(word->word);
      if (Sym() != kSymTempKey) {
        Error("OpStringMissing");
        lexer.PopTempKey();
        break;
      }
      lexer.PopTempKey();
      NextSym();
      readOperands(word->parameterCount, static_cast<OperatorString*>(word->next) == words);
      word = static_cast<OperatorString*>(word->next);
    } while (word != words);
  }
  if (!collector) return single;
  PopScope();
  return collector;
}

TypeIO* SYCompiler::SelectInputType(NamedObject*, ObjClass* op, NamedObject*, bool) {
  return op ? static_cast<TypeIO*>(op->FirstIO()) : nullptr;
}

// ---- Simple expressions -------------------------------------------------------------------

NamedObject* SYCompiler::SimpleExpression() {
  NamedObject* designator = nullptr;
  NamedObject* result = PrimaryExpression(designator);
  // A constant takes no suffix, so a "." or "(" behind it is left to the caller.
  if (!result || IsSingleConstant(result)) return result;
  if (result->IsExpr() && result->IsName() && !IsMemberNameNode(result) && designator) {
    result = MemberJoin(designator, result);
  } else if (!result->IsExpr() && result->IsNamedObject() && (result->flags & kObjSingleton)) {
    // The suffix code and the operators work on expression nodes, so an object found by name is
    // wrapped in one first.
    NamedObject* wrapped = NewDynamicName(currentScope, result);
    Adopt(wrapped);
    result = wrapped;
  }
  return SuffixLoop(result, designator);
}

// A member expression of a designator and a name found in its scope.
NamedObject* SYCompiler::MemberJoin(NamedObject* designator, NamedObject* member) {
  // An object is no expression node and cannot be the left side of a member node, so it gets a
  // path name first.
  if (!designator->IsExpr()) {
    NamedObject* wrapped = NewPathName(currentScope, designator, member->Name());
    Adopt(wrapped);
    designator = wrapped;
  }
  NamedObject* node = NewMember(currentScope, designator, member);
  Adopt(node);
  return node;
}

// Every suffix wraps the result so far, and the loop goes on with the new node: "a.b[1]" becomes
// an index of a member of a. The designator is the place where the first name was found and serves
// as target if that name is a class to call.
NamedObject* SYCompiler::SuffixLoop(NamedObject* result, NamedObject* designator) {
  for (;;) {
    if (Sym() == kSymScope || IsOperatorText(".")) {
      NextSym();
      result = UnwrapSingleTuple(result);
      if (!result) return nullptr;
      if (result->IsExpr() && static_cast<ObjExpr*>(result)->IsClass()) Error("ParameterWanted");
      if (Sym() != kSymSelf && Sym() != kSymOwner && Sym() != kSymIdentifier) Error("IdentfierExpected");
      // NameExpression may change its argument to the scope in which it found the member. The copy
      // keeps result as the designator for the member node.
      NamedObject* prefix = result;
      NamedObject* member = NameExpression(prefix);
      if (!member) {
        Error("MemberNameExpected");
        lexer.GetToSym(kSymSemicolon);
        return result;
      }
      if (IsSingleConstant(member)) {
        DropNode(result);
        return member;
      }
      if (member->IsExpr() && !member->IsName() && !IsSelfOrOwner(member) && !IsResolvedNameExpression(member)) {
        Error("DeclaredNameExpected");
        return result;
      }
      if (IsMemberNameNode(member) && IsAnonymousMeltedClass(member->Encloser())) {
        member = PlainNameFor(currentScope, member);
      } else if (!member->IsExpr() && (member->flags & kObjSingleton)) {
        NamedObject* wrapped = NewDynamicName(currentScope, member);
        Adopt(wrapped);
        member = wrapped;
      }
      NamedObject* node = NewMember(currentScope, result, member);
      Adopt(node);
      result = node;
      continue;
    }
    if (Sym() == kSymLParen) {
      result = UnwrapSingleTuple(result);
      if (!result || !result->IsExpr()) {
        Error("InstantiationNeedsType");
        return result;
      }
      NamedObject* target = designator;
      NamedObject* cls = result;
      if (IsMemberExpr(result)) {
        // In "a.C(...)" the object a is the target and C the class. Both parts are fetched before
        // DetachMember takes the class out of the member node.
        target = DesignatorOf(result);
        cls = MemberOf(result);
        DetachMember(result);
        if (!cls || !cls->IsExpr() || !static_cast<ObjExpr*>(cls)->IsClass()) {
          Error("InstantiationNeedsType");
          // Null and not the result, because the member expression has already been taken apart.
          return nullptr;
        }
      } else if (!static_cast<ObjExpr*>(result)->IsClass()) {
        Error("InstantiationNeedsType");
        return result;
      }
      // The position is taken before NextSym leaves the "(", so the call is recorded at its
      // bracket.
      const int line = lexer.SourceLine(), column = lexer.SourceColumn();
      NextSym();
      result = ClassCall(target ? target : currentOwner, cls, currentScope, currentOwner, line, column);
      if (!result) return nullptr;
      // The next "(" would apply to the result of this call, so the old designator must not be its
      // target.
      designator = nullptr;
      continue;
    }
    if (IsOperatorText("[")) {
      if (result->IsExpr() && static_cast<ObjExpr*>(result)->IsClass()) Error("ParameterWanted");
      ObjType* type = StaticType(result);
      const ValueType code = type->ClassID();
      if (code == kValueArray || code == kValueStream) {
        // "]" has to be a key before NextSym reads the first symbol of the index. It is popped
        // before the symbol after the bracket is read; in "a[b[1]]" the inner pair leaves the
        // outer key in force.
        lexer.PushTempKey("]");
        NextSym();
        NamedObject* index = Expression(Kernel(kKernelInt), 12);
        if (Sym() != kSymTempKey) Error("RBracketCHMissing");
        lexer.PopTempKey();
        NextSym();
        NamedObject* node = NewIndex(currentScope, result, index);
        Adopt(node);
        result = node;
        continue;
      }
      ObjClass* cls = GetOperatorTypeName("[", type);
      if (!cls) {
        Error("SubscribeUnexpected");
        return result;
      }
      // There is no NextSym here because ClassOperatorCall steps over the "[" itself.
      result = ClassOperatorCall(cls, result, 1, false);
      continue;
    }
    break;
  }
  // The loop has ended without a call, so a method or class function that is still the result was
  // named without its parameters.
  if (result &&
      (IsNativeMethod(result) || (result->IsName() && (static_cast<ObjName*>(result)->nameFlags & kClassFunction))))
    Error("ParameterWanted");
  return result;
}

// ---- Lists --------------------------------------------------------------------------------

NamedObject* SYCompiler::ExpressionList() {
  // The caller has already consumed the "(". "()" gives an empty tuple, which UnwrapSingleTuple
  // later turns into null.
  if (Sym() == kSymRParen) {
    NextSym();
    ObjExprTuple* empty = NewTuple(currentScope);
    Adopt(empty);
    return empty;
  }
  NamedObject* first = Expression(12);
  if (!first) {
    Error("SetNameExpected");
    lexer.GetToSym(kSymLParen, kSymSemicolon);
    return nullptr;
  }
  ObjType* setType = nullptr;
  uint32_t mask = 0;
  ObjExprTuple* tuple = nullptr;
  // The first item decides the kind of list. Set literals of one type merge into a single literal,
  // so masks 1 and 4 give 5; anything else makes a tuple. Type and mask are copied before DropNode
  // may free the literal.
  if (IsSetLiteral(first)) {
    auto* literal = static_cast<SetLiteral*>(first);
    setType = literal->setType;
    mask = literal->mask;
    DropNode(first);
  } else {
    tuple = NewTuple(currentScope);
    Adopt(tuple);
    tuple->AppendItem(first);
    // The first item was read before the tuple existed and therefore hangs in the outer scope; it
    // is moved so that it goes with the tuple. Later items are read with the tuple as scope.
    if (first->IsExpr() && !first->IsName() && first->parent == currentScope) first->Reparent(tuple);
    PushScope(tuple);
  }
  while (Sym() == kSymComma) {
    NextSym();
    NamedObject* item = Expression(12);
    if (tuple) {
      if (item) tuple->AppendItem(item);
    } else if (item && IsSetLiteral(item)) {
      auto* literal = static_cast<SetLiteral*>(item);
      if (literal->setType == setType)
        mask |= literal->mask;
      else
        Error("SetNameWrongType");
      DropNode(item);
    } else {
      Error("SetNameExpected");
      DropNode(item);
    }
  }
  if (Sym() != kSymRParen) {
    Error("RParentExpected");
    lexer.GetToSym(kSymSemicolon, kSymRParen);
  }
  if (Sym() == kSymRParen) NextSym();
  // The scope was pushed only for a tuple, so it is popped only here.
  if (tuple) {
    PopScope();
    return tuple;
  }
  auto* set = new SetLiteral(nullptr, currentScope, setType, mask);
  Adopt(set);
  return set;
}

// ---- Typed expressions --------------------------------------------------------------------

NamedObject* SYCompiler::Expression(ObjType* wanted, int level) {
  TaggedValue value;
  NamedObject* node = nullptr;
  // A read of 0 without a node means that the value was computed at compile time and needs a node
  // of its own. In the other cases the value is cleared, and a negative read gives null.
  const int read = ExpressionValue(wanted, value, node, level, true);
  if (read == 0 && !node) return FoldedValueNode(value);
  value.Clearance();
  return read < 0 ? nullptr : node;
}

// Callers return straight after this and do not clear the value, as they do on their other paths.
NamedObject* SYCompiler::FoldedValueNode(TaggedValue& value) {
  ObjType* type = value.Type();
  auto* node = new ObjectValue(nullptr, currentScope, value);
  if (type) node->SetClassID(type->ClassID());
  Adopt(node);
  return node;
}

// An argument without a matching parameter is still read, as Any, so the parser gets past it.
NamedObject* SYCompiler::GetPara(ObjTupleEleName* param, ObjExprTuple*) {
  return Expression(param ? param->GetFaceType() : Kernel(kKernelAny), 12);
}
