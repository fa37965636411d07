// SYCompiler: statements. Each statement node is made under its holder,
// becomes the current scope while its parts are compiled (so that what is
// declared in it is found from it) and hands the scope back at its end.
// Labels name statement nodes; break and continue find their target while
// compiling by walking the scopes outward.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/script/compiler/compiler_nodes.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_io.h"

namespace {

// Narrower than StartsStatement: the symbol must open a statement and isStatementSy must also set
// its compound flag. CheckStatement uses the pair to tell a label that may stand from one that is
// only recognised and then reported.
bool StartsLabelledStatement(unsigned long sym) {
  unsigned char compound = 0;
  return isStatementSy(sym, compound) && compound;
}

bool StartsStatement(unsigned long sym) {
  unsigned char compound = 0;
  return isStatementSy(sym, compound);
}

// A statement node of a category from compound (0xA0000071) to inspect
// (0xA000007A), or null.
ObjExpr* StatementNode(NamedObject* node) {
  // The test is a numeric range, so it relies on the statement categories lying next to each
  // other. A node whose category falls outside the two bounds yields null, and
  // LocateTransferTarget then passes over it.
  ObjExpr* expr = ExprOf(node);
  if (!expr) return nullptr;
  const unsigned long category = expr->ExprCategory();
  return category >= kCategoryCompound && category <= kCategoryInspect ? expr : nullptr;
}

bool IsLoop(unsigned long category) {
  return category == kCategoryWhile || category == kCategoryDo || category == kCategoryFor ||
         category == kCategoryForeach;
}

}  // namespace

// Moves on by one symbol when the statement just compiled consumed none, so
// that a body loop always ends.
void SYCompiler::SkipSymbolIfStuck() {
  // Compares with the place stored by lexer.SavePosition, so the caller must save it before each
  // statement. A closing brace or the end of the text is left alone because the body loops stop on
  // those themselves; skipping a brace here would take it from CloseBrace.
  if (lexer.PositionUnchanged() && Sym() != kSymRBrace && Sym() != kSymEnd) NextSym();
}

// Consumes the closing brace of a body, or reports `error` when it is missing.
void SYCompiler::CloseBrace(const char* error) {
  if (Sym() == kSymRBrace)
    NextSym();
  else
    Error(error);
}

// Consumes the symbol `expected`, or reports `error` when another stands there.
void SYCompiler::SkipExpected(unsigned long expected, const char* error) {
  // On a mismatch nothing is consumed: the unexpected symbol stays current, and the caller goes on
  // parsing from it as if the missing one had been there.
  if (Sym() != expected)
    Error(error);
  else
    NextSym();
}

// Consumes the keyword that opens a statement and the parenthesis after it.
void SYCompiler::SkipKeywordAndLParen() {
  // The keyword is still current on entry, so the first NextSym steps over it and answers the
  // symbol behind it. If that is no parenthesis it stays current and the head is read from there.
  if (NextSym() != kSymLParen)
    Error("LParentExpected");
  else
    NextSym();
}

void SYCompiler::SyntaxErrorToSemicolon() {
  Error("Syntax");
  SkipToSemicolonAndOne();
}

// ---- Dispatch -----------------------------------------------------------------------------

void SYCompiler::CheckStatement(bool& isDeclaration, bool& labelable, bool& isLabel) {
  // Classifies what starts at the current symbol without consuming it. "a, b : Int" is a
  // declaration because of the comma; "a : Int" is one when the symbol after the colon opens no
  // statement; "a : while" is a label that may stand; "a : break" is a label too, but labelable is
  // false unless break is flagged as compound.
  isDeclaration = labelable = isLabel = false;
  const unsigned long sym = Sym();
  if (sym == kSymConst || sym == kSymExact) {
    isDeclaration = true;
    return;
  }
  // Without a leading const or exact, only an identifier can begin a declaration or a label. For
  // other symbols the three flags stay false and the lexer has not looked ahead.
  if (sym != kSymIdentifier) return;
  const unsigned long next = lexer.PeerSym();
  if (next == kSymComma) {
    isDeclaration = true;
  } else if (next == kSymColon) {
    // A second symbol of lookahead is needed, since a name and a colon begin both a label and a
    // declaration.
    const unsigned long after = lexer.PeerSym();
    isLabel = StartsStatement(after);
    labelable = isLabel && StartsLabelledStatement(after);
    isDeclaration = !isLabel;
    // Each PeerSym is paired with one RestoreSym: this one undoes the look behind the colon, the
    // one below the look behind the identifier. An unpaired call would leave the lexer out of step
    // with the current symbol.
    lexer.RestoreSym();
  }
  lexer.RestoreSym();
}

NamedObject* SYCompiler::Statement(const char* label, NamedObject* holder) {
  // Statements recurse through their bodies, so the guard is held for the whole call. A refusal
  // returns null without consuming anything; in the body loops SkipSymbolIfStuck then moves the
  // lexer on.
  NestingGuard guard(*this);
  if (guard.Refused()) return nullptr;
  switch (Sym()) {
    case kSymLBrace:
      return CompoundStatement(label, holder);
    case kSymSemicolon:
      // An empty statement makes no node. Null therefore does not by itself mean an error, and
      // callers must accept it.
      NextSym();
      return nullptr;
    case kSymDo:
      return DoStatement(label, holder);
    case kSymFor:
      return ForStatement(label, holder);
    case kSymForeach:
      return ForeachStatement(label, holder);
    case kSymIf:
      return IfStatement(label, holder);
    case kSymInspect:
      return InspectStatement(label, holder);
    case kSymSwitch:
      return SwitchStatement(label, holder);
    case kSymWhile:
      return WhileStatement(label, holder);
    case kSymWith:
      return WithStatement(label, holder);
    case kSymBreak:
      // Break, continue, return, assert and expression statements take no label parameter, so a
      // label passed in for one of them goes no further than here.
      return BreakStatement(holder);
    case kSymContinue:
      return ContinueStatement(holder);
    case kSymAssume:
      return AssumeStatement(label, holder);
    case kSymReturn:
      return ReturnStatement(holder);
    case kSymAssert:
      return AssertStatement(holder);
    default:
      return ExpressionStatement(holder);
  }
}

// The label before a statement, checked against `holder`; the statement
// after it.
NamedObject* SYCompiler::LabeledStatement(NamedObject* holder) {
  bool isDeclaration = false, labelable = false, isLabel = false;
  CheckStatement(isDeclaration, labelable, isLabel);
  std::string label;
  if (isLabel) {
    // The text must be copied before the two NextSym calls, which step over the name and the
    // colon.
    label = Text();
    // A clash is reported, but the label is kept and the statement still compiled under it.
    if (IsSameNameDeclared(label.c_str(), holder)) Error("LableDeclConflict");
    NextSym();
    NextSym();
    // The label has been consumed by now, so clearing it lets the statement behind it compile as
    // an unlabelled one after a single error.
    if (!labelable) {
      Error("StatementLabel");
      label.clear();
    }
  }
  return Statement(label.empty() ? nullptr : label.c_str(), holder);
}

void SYCompiler::StatementInCompound(ObjExprCompound* compound) {
  bool isDeclaration = false, labelable = false, isLabel = false;
  CheckStatement(isDeclaration, labelable, isLabel);
  if (isDeclaration) {
    // BlockNameDeclaration adds the locals to the compound itself, so nothing is passed to AddExpr
    // on this path. The compound gets its own environment only when at least one name was really
    // declared.
    if (BlockNameDeclaration(compound)) SetOwnEnvironment(compound);
    RequireSemicolon("SemicolonCHMissing");
    return;
  }
  // Taken before the statement is compiled, because compiling moves the lexer on and the place
  // would otherwise be that of the statement's end.
  const SourcePlace place = SourcePlace::In(lexer.SourcePath(), lexer.SourceLine(), lexer.SourceColumn());
  if (NamedObject* statement = LabeledStatement(compound)) compound->AddExpr(statement, place);
}

void SYCompiler::RequireSemicolon(const char* key) {
  if (Sym() == kSymSemicolon)
    NextSym();
  else
    Error(key);
}

// ---- Blocks -------------------------------------------------------------------------------

NamedObject* SYCompiler::CompoundStatement(const char* label, NamedObject* holder) {
  ObjExprCompound* compound = NewCompound(label, holder);
  // Pushed before the first inner statement so that names declared in the block, and a break that
  // names its label, are found by walking outward from currentScope. The matching PopScope is
  // reached on every path, errors included.
  PushScope(compound);
  NextSym();
  // The end of the text also ends the loop; CloseBrace then reports the missing brace.
  while (Sym() != kSymRBrace && Sym() != kSymEnd) {
    lexer.SavePosition();
    StatementInCompound(compound);
    // A statement that consumed nothing must not stop the walk.
    SkipSymbolIfStuck();
  }
  CloseBrace("RConBrExpected");
  PopScope();
  return compound;
}

NamedObject* SYCompiler::BlockNameDeclaration(NamedObject* holder) {
  // NameDeclaration reads the whole declaration once and fills these. For "a, b : Int = 1" the
  // loop below makes two locals, both given the same type and the same initial expression node.
  unsigned long specifiers = 0;
  std::vector<std::string> names;
  ObjType* type = nullptr;
  NamedObject* initial = nullptr;
  NameDeclaration(specifiers, names, type, initial, kDeclareLocal, false);
  ObjExprLocalName* last = nullptr;
  for (const std::string& name : names) {
    NoteLocalFromCall(name.c_str(), initial);
    last = NewLocalName(name.c_str(), holder, type, initial);
    ApplyLocalFlags(last, specifiers);
    AddStatement(holder, last);
  }
  // The last local made, or null when no name was read. Callers use it as a sign that something
  // was declared; the locals already hang under the holder.
  return last;
}

// ---- Parenthesised heads ------------------------------------------------------------------

// "(" expression ")" of if, while, do, switch and assert: the expression,
// with the keys of a missing part registered.
NamedObject* SYCompiler::ParenthesisedHead(const char* missingKey, bool& ok) {
  ok = true;
  // After a missing parenthesis the expression is still read from the current symbol, which keeps
  // the rest of the statement in step.
  if (Sym() != kSymLParen) {
    Error("LParentExpected");
    ok = false;
  } else {
    NextSym();
  }
  // "()" gives null without calling Expression, so the missing part is reported under missingKey;
  // a null missingKey would leave it unreported.
  NamedObject* expression = Sym() == kSymRParen ? nullptr : Expression(12);
  if (!expression && missingKey) Error(missingKey);
  RequireRParen();
  return expression;
}

void SYCompiler::RequireRParen() {
  if (Sym() == kSymRParen) {
    NextSym();
    return;
  }
  // The symbol that stands here is not skipped, so the body that follows is compiled from it.
  Error("RParentExpected");
}

NamedObject* SYCompiler::IfStatement(const char* label, NamedObject* holder) {
  NamedObject* node = NewIf(label, holder);
  PushScope(node);
  NextSym();
  bool ok = false;
  SetCondition(node, ParenthesisedHead("CondExprExpected", ok));
  // The body consumes an else that follows it before this method looks for one. In "if (a) if (b)
  // x; else y;" the inner if has therefore taken the else, and the outer one finds none.
  SetBody(node, LabeledStatement(node));
  if (Sym() == kSymElse) {
    NextSym();
    SetElse(node, LabeledStatement(node));
  }
  PopScope();
  return node;
}

NamedObject* SYCompiler::WhileStatement(const char* label, NamedObject* holder) {
  NamedObject* node = NewWhile(label, holder);
  // The loop has to be in scope before its body is compiled: break and continue look for their
  // target among the scopes open at that moment.
  PushScope(node);
  NextSym();
  bool ok = false;
  SetCondition(node, ParenthesisedHead("CondExprExpected", ok));
  SetBody(node, LabeledStatement(node));
  PopScope();
  return node;
}

NamedObject* SYCompiler::DoStatement(const char* label, NamedObject* holder) {
  NamedObject* node = NewDo(label, holder);
  PushScope(node);
  NextSym();
  // The body comes before the condition here. A semicolon after the closing parenthesis is not
  // consumed by this method; in a block it is read next as an empty statement and adds no node.
  SetBody(node, LabeledStatement(node));
  if (Sym() != kSymWhile) {
    Error("WhileMissing");
  } else {
    NextSym();
    bool ok = false;
    SetCondition(node, ParenthesisedHead("CondExprExpected", ok));
  }
  PopScope();
  return node;
}

// A declaration ("i : Int = 0") where a for head wants expressions.
bool SYCompiler::ForHeadDeclares() {
  bool isDeclaration = false, labelable = false, isLabel = false;
  CheckStatement(isDeclaration, labelable, isLabel);
  // CheckStatement also answers true for a leading const or exact. The identifier test leaves
  // those out, so the caller can quote the current text as the name.
  return isDeclaration && Sym() == kSymIdentifier;
}

NamedObject* SYCompiler::ForStatement(const char* label, NamedObject* holder) {
  NamedObject* node = NewFor(label, holder);
  PushScope(node);
  SkipKeywordAndLParen();
  // Reads expressions separated by commas, for the start list when step is false and for the step
  // list when it is true. An expression that comes back null is not added, but a comma after it
  // still continues the list.
  auto expressionList = [&](bool step) {
    for (;;) {
      NamedObject* expression = Expression(12);
      if (expression) AddForExpression(node, expression, step);
      if (Sym() != kSymComma) break;
      NextSym();
    }
  };
  if (ForHeadDeclares()) {
    // One error for the slip; the name is still declared in the loop, so
    // the rest of the loop compiles without a cascade of errors about it.
    ErrorWithQuotedName("ForHeadDeclaration", Text());
    BlockNameDeclaration(node);
    if (Sym() == kSymSemicolon) NextSym();
  } else if (Sym() != kSymSemicolon) {
    expressionList(false);
    // Steps over the semicolon behind the start list. A closing parenthesis is left in place, so a
    // head cut short there skips the condition and the step and ends at RequireRParen.
    if (Sym() != kSymRParen) NextSym();
  } else {
    NextSym();
  }
  // Each part may be absent. For "for (;;)" the first semicolon has been consumed above, the
  // second one means no condition and is consumed next, and the parenthesis then means no step
  // list.
  if (Sym() != kSymSemicolon && Sym() != kSymRParen) SetCondition(node, Expression(12));
  if (Sym() == kSymSemicolon) NextSym();
  if (Sym() != kSymSemicolon && Sym() != kSymRParen) expressionList(true);
  RequireRParen();
  SetBody(node, LabeledStatement(node));
  PopScope();
  return node;
}

NamedObject* SYCompiler::ForeachStatement(const char* label, NamedObject* holder) {
  NamedObject* node = NewForeach(label, holder);
  PushScope(node);
  SkipKeywordAndLParen();
  ObjExprLocalName* variable = nullptr;
  if (Sym() != kSymIdentifier) {
    Error("IdentfierExpected");
  } else {
    // The variable is made before its collection is known, so it starts as Any and gets its real
    // type further down.
    variable = NewLocalName(Text(), node, Kernel(kKernelAny), nullptr);
    SetLoopVariable(node, variable);
    NextSym();
  }
  SkipExpected(kSymIn, "InMissing");
  NamedObject* collection = Expression(12);
  if (!collection) {
    Error("ListValueWanted");
  } else {
    SetCollection(node, collection);
    ObjType* type = StaticType(collection);
    // For an array or stream the variable takes the element type, so a collection of Int values
    // gives an Int variable. In the other cases it takes the static type of the expression itself.
    // This must be done before the body is compiled, which resolves uses of the variable by that
    // type.
    if ((type->IsArrayType() || type->IsStreamType()) && type->ElementType()) type = type->ElementType();
    if (variable) SetDeclaredType(variable, type);
  }
  RequireRParen();
  SetBody(node, LabeledStatement(node));
  PopScope();
  return node;
}

// "identifier :" before the expression of with, inspect and assume: a
// local of type Any under the holder.
NamedObject* SYCompiler::BoundName(NamedObject* holder) {
  if (Sym() != kSymIdentifier) return nullptr;
  // One symbol of lookahead, undone at once. When no colon follows, null is returned with the
  // identifier still current, ready to be read as the start of the expression.
  const bool bound = lexer.PeerSym() == kSymColon;
  lexer.RestoreSym();
  if (!bound) return nullptr;
  ObjExprLocalName* name = NewLocalName(Text(), holder, Kernel(kKernelAny), nullptr);
  NextSym();
  NextSym();
  return name;
}

NamedObject* SYCompiler::WithStatement(const char* label, NamedObject* holder) {
  NamedObject* node = NewWith(label, holder);
  SkipKeywordAndLParen();
  auto* bound = static_cast<ObjExprLocalName*>(BoundName(node));
  if (bound) SetBoundName(node, bound);
  // The with node is in scope only while its expression is read and again for the body. The checks
  // between them run with the outer scope current, so the two pushes each need their own pop.
  PushScope(node);
  NamedObject* expression = Expression(12);
  PopScope();
  if (expression) {
    SetWithObject(node, expression);
    if (expression->IsExpr() && !IsNameExpressionNode(expression)) Error("WithExprNotName");
    if (bound) {
      // A drawing object binds its class, and is constant when that class
      // is; another expression is constant when it names an object fixed
      // while compiling, or a constant name.
      NamedObject* object = expression->IsExpr() ? StaticContextOrResolved(expression) : expression;
      bool constant =
          object != nullptr || (expression->IsName() && (static_cast<ObjName*>(expression)->nameFlags & 0x4));
      // For a drawing object the class decides both things: it becomes the declared type of the
      // bound name, and its flag replaces the constness worked out above. Without a class the name
      // stays Any and the expression counts as not constant.
      if (object && (object->ObjTag() & kTagDrawing)) {
        ObjType* cls = object->MyClass();
        if (cls) SetDeclaredType(bound, cls);
        constant = cls && (cls->nameFlags & 0x4);
      }
      if (!constant) Error("WithExprNotConst");
    }
  }
  RequireRParen();
  PushScope(node);
  SetBody(node, LabeledStatement(node));
  PopScope();
  return node;
}

NamedObject* SYCompiler::AssumeStatement(const char* label, NamedObject* holder) {
  NamedObject* node = NewAssume(label, holder);
  PushScope(node);
  SkipKeywordAndLParen();
  std::string name;
  // The peek happens whenever the current symbol is an identifier, so both branches restore it:
  // the first when a colon followed, the second when something else did.
  if (Sym() == kSymIdentifier && lexer.PeerSym() == kSymColon) {
    lexer.RestoreSym();
    name = Text();
    NextSym();
    NextSym();
  } else if (Sym() == kSymIdentifier) {
    lexer.RestoreSym();
  }
  // Made before the expression is read, with a null name when none was written. The tested
  // expression and the type are attached to this node afterwards.
  NamedObject* assumed = NewAssumedName(name.empty() ? nullptr : name.c_str(), node);
  SetAssumedName(node, assumed);
  SetTestedExpression(assumed, Expression(12));
  SkipExpected(kSymIs, "IsMissing");
  // Records how the type was qualified: 0 for a plain type, 1 after sub, 2 after super.
  // InspectClauses uses the same numbers.
  int mode = 0;
  if (Sym() == kSymSub) mode = 1;
  if (Sym() == kSymSuper) mode = 2;
  if (mode) NextSym();
  ObjType* type = nullptr;
  if (Sym() == kSymIdentifier) {
    std::string typeName;
    type = GetTypeName(typeName);
    // When the name gives no type, or gives Void, it is passed on to be read as a type
    // specification. If that gives nothing usable either, the error below is raised and Void
    // stands in, so SetAssumedType never receives null.
    if (!type || type == Kernel(kKernelVoid)) type = ReadTypeSpec(typeName.c_str(), "ycls", nullptr);
  } else {
    NextSym();
  }
  if (!type || type == Kernel(kKernelVoid)) {
    Error("TypeExprExpected");
    type = Kernel(kKernelVoid);
  }
  SetAssumedType(assumed, type, mode);
  RequireRParen();
  SetBody(node, LabeledStatement(node));
  if (Sym() == kSymElse) {
    NextSym();
    SetElse(node, LabeledStatement(node));
  }
  PopScope();
  return node;
}

// ---- Switch and inspect -------------------------------------------------------------------

long SYCompiler::CheckCaseExpr(NamedObject* value, ObjType* type, std::string& name, const char*& error) {
  error = nullptr;
  name.clear();
  // The type is null when SwitchStatement has rejected the selector. That was reported there, so
  // the case values are read without a further error and count as 0.
  if (!type) return 0;
  if (!value) {
    error = "CaseExprExpect";
    return 0;
  }
  TaggedValue constant;
  const long read = value->GetValueInType(type, constant);
  if (read < 0) {
    error = "CaseExprValue";
    return 0;
  }
  Value converted = ZeroValue();
  // Every case value is brought to an integer, whatever its own kind. The constant is cleared only
  // after this, since the conversion still reads it.
  ConvertVal(kValueInt, constant.Kind(), converted, constant.value);
  if (read > 0) constant.Clearance();
  char text[16];
  // The number printed as unsigned is the group's name, which turns the search for duplicates into
  // a name lookup in the switch. With a 32-bit unsigned, -1 becomes "4294967295"; ten digits and
  // the terminator fit the 16 characters.
  std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(converted.i));
  name = text;
  if (IsSameNameDeclared(text, currentScope)) {
    // A duplicate loses its name but keeps its value, so the caller makes a nameless group and the
    // first holder of the name stays the one that is found.
    name.clear();
    error = "CaseValueOverlap";
  }
  return converted.i;
}

// One "case" clause: every label gets a group, the first holds the
// statements and the others refer to it. Answers the first group.
NamedObject* SYCompiler::CaseClause(ObjExprSwitch* node, ObjType* selectorType) {
  ObjExprCaseGroup* first = nullptr;
  const char* lastError = nullptr;
  auto addGroup = [&](const std::string& name, long value) {
    // While first is still null the new group is made without a reference and becomes first; each
    // later group receives it. "case 1, 2:" gives group 1 with the statements and group 2
    // referring to group 1.
    ObjExprCaseGroup* group = NewCaseGroup(name.empty() ? nullptr : name.c_str(), node, value, first);
    if (!first) first = group;
  };
  // One case value compiled, checked and dropped: its number, its group name and its error.
  auto readCaseValue = [&](std::string& name, const char*& error) {
    NamedObject* valueNode = selectorType ? Expression(selectorType, 12) : Expression(12);
    const long value = CheckCaseExpr(valueNode, selectorType, name, error);
    // Only the number is needed, so the expression node is dropped once it has been checked.
    DropNode(valueNode);
    return value;
  };
  NextSym();
  for (;;) {
    std::string name;
    const char* error = nullptr;
    const long value = readCaseValue(name, error);
    // Later errors overwrite earlier ones, and the survivor is reported once after the whole label
    // list. A range that is too large is reported on the spot instead.
    if (error) lastError = error;
    addGroup(name, value);
    if (Sym() == kSymRange) {
      NextSym();
      std::string lastName;
      const char* lastValueError = nullptr;
      const long last = readCaseValue(lastName, lastValueError);
      if (lastValueError) lastError = lastValueError;
      // A range may run either way. From 1 to 4 the step is 1, the span 3, and the loop adds 2, 3
      // and 4; from 5 to 3 the step is -1, the span 2, and it adds 4 and 3. The first value
      // already has its group.
      const long step = last >= value ? 1 : -1;
      const long span = (last - value) * step;
      // Bounds the number of groups one range can create. Beyond the limit only the group of the
      // first value remains.
      if (span > kMaxCaseRange) {
        Error("CaseRangeTooLarge");
      } else if (!lastValueError) {
        for (long v = value + step; v != last + step; v += step) {
          char text[16];
          std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(v));
          // Values already taken are left out one by one, and the rest of the range still gets its
          // groups.
          if (IsSameNameDeclared(text, node)) {
            lastError = "CaseValueOverlap";
            continue;
          }
          addGroup(text, v);
        }
      }
    }
    if (Sym() != kSymComma) break;
    NextSym();
  }
  if (lastError) Error(lastError);
  return first;
}

void SYCompiler::ClauseStatements(ObjExprCompound* group, ObjExprLocalName* bound, ObjType* caseType) {
  SkipExpected(kSymColon, "ColonMissing");
  PushScope(group);
  // A clause has no closing symbol of its own: the next case or default, the brace of the whole
  // statement or the end of the text finishes it. None of these is consumed here.
  while (Sym() != kSymRBrace && Sym() != kSymCase && Sym() != kSymDefault && Sym() != kSymEnd) {
    // Within an inspect clause the bound name has the type of that clause. It is set again for
    // each statement and put back to Any after it, so the narrowed type does not reach the next
    // clause. SwitchStatement passes null and skips both steps.
    if (bound) SetDeclaredType(bound, caseType);
    lexer.SavePosition();
    StatementInCompound(group);
    SkipSymbolIfStuck();
    if (bound) SetDeclaredType(bound, Kernel(kKernelAny));
  }
  PopScope();
}

NamedObject* SYCompiler::SwitchStatement(const char* label, NamedObject* holder) {
  ObjExprSwitch* node = NewSwitch(label, holder);
  PushScope(node);
  SkipKeywordAndLParen();
  NamedObject* selector = Expression(12);
  SetSelector(node, selector);
  ObjType* selectorType = selector ? StaticType(selector) : nullptr;
  const ValueType code = selectorType ? selectorType->GetValueType() : 0;
  // The switch accepts only value types from kValueEnum to kValueKeySym, a range that depends on
  // the order of those codes. With the type set to null the clauses are still compiled, but their
  // values are no longer checked.
  if (code < kValueEnum || code > kValueKeySym) {
    Error("WrongSwitchExpr");
    selectorType = nullptr;
  }
  RequireRParen();
  SkipExpected(kSymLBrace, "LConBrExpected");
  while (Sym() == kSymCase || Sym() == kSymDefault) {
    ObjExprCompound* group = nullptr;
    if (Sym() == kSymDefault) {
      // The default clause is found by its name, like the numbered ones. A second default is
      // reported and made without a name, so its statements are still compiled.
      const bool exists = IsSameNameDeclared("default", node);
      if (exists) Error("CaseDefaultOverlap");
      group = NewCaseGroup(exists ? nullptr : "default", node, 0, nullptr);
      NextSym();
    } else {
      group = AsCompound(CaseClause(node, selectorType));
    }
    if (group)
      ClauseStatements(group, nullptr, nullptr);
    else
      lexer.GetToSym(kSymCase, kSymDefault, kSymRBrace);
  }
  CloseBrace("LConBrExpected");
  PopScope();
  return node;
}

void SYCompiler::InspectClauses(NamedObject* node, ObjExprLocalName* bound) {
  while (Sym() == kSymCase || Sym() == kSymDefault) {
    NamedObject* item = nullptr;
    ObjType* type = Kernel(kKernelAny);
    if (Sym() == kSymDefault) {
      const bool exists = IsSameNameDeclared("default", node);
      if (exists) Error("CaseDefaultOverlap");
      item = NewInspectCase(exists ? nullptr : "default", node, type, 0);
      NextSym();
    } else {
      int mode = 0;
      // NextSym leaves the case keyword behind; the test for super then looks at that same new
      // symbol, so at most one of the two words is taken.
      if (NextSym() == kSymSub) mode = 1;
      if (Sym() == kSymSuper) mode = 2;
      if (mode) NextSym();
      std::string typeName;
      type = Sym() == kSymIdentifier ? GetTypeName(typeName) : nullptr;
      if (!type || type == Kernel(kKernelAny) || type == Kernel(kKernelVoid)) {
        Error("TypeExprExpected");
        // Steps over the symbol that was no usable type, unless it is already the colon
        // ClauseStatements expects.
        if (Sym() != kSymColon) NextSym();
      }
      item = NewInspectCase(nullptr, node, type, mode);
    }
    ClauseStatements(InspectCaseBody(item), bound, type);
  }
}

NamedObject* SYCompiler::InspectStatement(const char* label, NamedObject* holder) {
  NamedObject* node = NewInspect(label, holder);
  PushScope(node);
  SkipKeywordAndLParen();
  auto* bound = static_cast<ObjExprLocalName*>(BoundName(node));
  if (bound) SetBoundName(node, bound);
  NamedObject* expression = Expression(12);
  if (!expression) Error("CondExprMissing");
  SetInspected(node, expression);
  RequireRParen();
  SkipExpected(kSymLBrace, "LConBrExpected");
  InspectClauses(node, bound);
  CloseBrace("LConBrExpected");
  PopScope();
  return node;
}

// ---- Transfers ----------------------------------------------------------------------------

namespace {

// Break also stops at a switch or inspect, while continue passes through them. In a switch inside
// a while, a plain break leaves the switch and a plain continue goes to the while.
bool IsBreakable(unsigned long category) {
  return IsLoop(category) || category == kCategorySwitch || category == kCategoryInspect;
}

bool IsContinuable(unsigned long category) { return IsLoop(category); }

}  // namespace

// The innermost enclosing statement named `label`, or without a label the innermost one whose
// category `unlabelledTarget` accepts.
NamedObject* SYCompiler::LocateTransferTarget(const char* label, bool (*unlabelledTarget)(unsigned long)) {
  // Starts at the current scope and goes outward until an encloser is missing or is no expression
  // node, so the target has to be a statement still being compiled.
  for (NamedObject* n = currentScope; n && n->IsExpr(); n = n->Encloser()) {
    ObjExpr* statement = StatementNode(n);
    if (!statement) continue;
    if (label) {
      if (!statement->IsAnonymous() && std::strcmp(statement->Name(), label) == 0) return statement;
    } else if (unlabelledTarget(statement->ExprCategory())) {
      return statement;
    }
  }
  return nullptr;
}

NamedObject* SYCompiler::LocateBreakableStatement(const char* label) {
  return LocateTransferTarget(label, IsBreakable);
}

NamedObject* SYCompiler::LocateContinuableStatement(const char* label) {
  return LocateTransferTarget(label, IsContinuable);
}

// The optional label after `break` or `continue`; empty when there is none.
std::string SYCompiler::TransferLabel() {
  std::string label;
  // The first NextSym steps over break or continue. Whatever follows other than an identifier
  // stays current for the semicolon check.
  if (NextSym() == kSymIdentifier) {
    label = Text();
    NextSym();
  }
  return label;
}

NamedObject* SYCompiler::BreakStatement(NamedObject* holder) {
  const std::string label = TransferLabel();
  NamedObject* target = LocateBreakableStatement(label.empty() ? nullptr : label.c_str());
  // The node is made even without a target, with null in its place, and the semicolon is still
  // consumed so that the next statement starts cleanly.
  if (!target) Error("WrongBreakTarget");
  NamedObject* node = NewBreak(holder, target);
  RequireSemicolon("SemicolonCHMissing");
  return node;
}

NamedObject* SYCompiler::ContinueStatement(NamedObject* holder) {
  const std::string label = TransferLabel();
  NamedObject* target = LocateContinuableStatement(label.empty() ? nullptr : label.c_str());
  if (!target) Error("WrongContinueTarget");
  NamedObject* node = NewContinue(holder, target);
  RequireSemicolon("SemicolonCHMissing");
  return node;
}

// The result type of the interface whose body is being compiled.
ObjType* SYCompiler::InterfaceResultType() {
  for (TreeNode* n = currentScope; n; n = n->parent) {
    ObjExpr* expr = ExprOf(n);
    // Only a block directly under a TypeIO node counts. Other blocks on the way are passed over
    // and the walk goes on outward; null means no interface encloses the scope.
    if (!expr || expr->ExprCategory() != kCategoryBlock) continue;
    ObjExpr* io = ExprOf(n->parent);
    if (io && io->ExprCategory() == kCategoryTypeIO)
      return static_cast<TypeIO*>(static_cast<NamedObject*>(io))->resultType;
  }
  return nullptr;
}

NamedObject* SYCompiler::ReturnStatement(NamedObject* holder) {
  NamedObject* node = NewReturn(holder);
  PushScope(node);
  NextSym();
  if (Sym() != kSymSemicolon) {
    ObjType* result = InterfaceResultType();
    // With a known result type the value is compiled against it, otherwise without an expected
    // type. A bare "return;" leaves the value unset.
    SetReturnValue(node, result ? Expression(result, 12) : Expression(12));
  }
  PopScope();
  RequireSemicolon("SemicolonCHMissing");
  return node;
}

NamedObject* SYCompiler::AssertStatement(NamedObject* holder) {
  NamedObject* node = NewAssert(holder);
  PushScope(node);
  NextSym();
  bool ok = false;
  SetCondition(node, ParenthesisedHead("CondExprExpected", ok));
  PopScope();
  RequireSemicolon("SemicolonCHMissing");
  return node;
}

NamedObject* SYCompiler::ExpressionStatement(NamedObject* holder) {
  const unsigned long sym = Sym();
  if (sym == kSymConst || sym == kSymExact) return BlockNameDeclaration(holder);
  if (sym == kSymIdentifier) {
    bool isDeclaration = false, labelable = false, isLabel = false;
    // Statement is also called directly, as TranslateCommand does, without the check made by
    // LabeledStatement. A declaration or label at that point is therefore recognised here.
    CheckStatement(isDeclaration, labelable, isLabel);
    if (isDeclaration) return BlockNameDeclaration(holder);
    if (isLabel) {
      const std::string label = Text();
      NextSym();
      NextSym();
      return Statement(labelable ? label.c_str() : nullptr, holder);
    }
  }
  if (sym == kSymIdentifier || sym == kSymSelf || sym == kSymOwner || sym == kSymRoot || sym == kSymSuper ||
      sym == kSymOperator) {
    NamedObject* expression = Expression(12);
    // A class name alone is the class itself, which belongs to the class
    // library and may not become a statement of the block.
    if (expression && (!expression->IsExpr() || ExprOf(expression)->IsType())) {
      Error("ExpressionExpected");
      // Moves to the semicolon without consuming it, so the test below takes it and no second
      // error is raised.
      lexer.GetToSym(kSymSemicolon);
      expression = nullptr;
    }
    if (Sym() == kSymSemicolon)
      NextSym();
    else
      Error("SColonExpected");
    return expression;
  }
  Error("Syntax");
  // Recovery skips the rest of the statement together with its semicolon, so that one bad start
  // gives one syntax error.
  lexer.GetToSym(kSymSemicolon);
  NextSym();
  return nullptr;
}

// ---- Commands -----------------------------------------------------------------------------

ObjBlock* SYCompiler::TranslateCommand(const char* text) {
  // Any result other than 1 means there is nothing to compile, and no PopLexica is due. After a 1,
  // the pop at the end must be reached to give the previous source back.
  if (!text || PushLexica(text, 1, nullptr) != 1) return nullptr;
  ObjBlock* block = NewDetachedBlock();
  // Loads the first symbol of the pushed text, which Statement expects to be current.
  NextSym();
  PushScope(block);
  // One statement is compiled and whatever follows it in the text is not read. If it yields no
  // node, the block is returned empty rather than null.
  if (NamedObject* statement = Statement(nullptr, block)) AppendToBlock(block, statement);
  PopScope();
  PopLexica();
  return block;
}
