// Operator expression nodes: binary and suffix operators, prefix
// operators, member access and indexing. The arithmetic is the values'
// own (BinaryEvaluate, PrefixEvaluate); the nodes decide the order of
// evaluation, short-circuiting and how a changed value is stored back.
// Operand fields are plain references: the operands are children of the
// scope the compiler built them in (member expressions own theirs).
#pragma once

#include <cstdint>

#include "engine/script/eval/eval_nodes.h"
#include "engine/script/eval/eval_result.h"
#include "engine/script/eval/obj_expr_name.h"
#include "engine/script/types/found_again.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/value.h"

class ObjExprDynamicName;
class ObjExprIndex;
class VariableName;

// The routine of a node's operator for two operands of one kernel number
// type: it leaves the result in `left`; a comparison gives `truth` (the
// kernel "Bool").
using ScalarRoutine = void (*)(TaggedValue& left, const TaggedValue& right, TypeTag* truth);

// The kernel number type a node's operands had last, with the node's
// routine for it (null when the operator has no direct path for that
// type): operands of that type again find their routine without asking for
// the kernel types. Only kernel types are kept, which live as long as the
// compiled code does.
struct ScalarKindMemo {
  TypeTag* tag = nullptr;
  ScalarRoutine routine = nullptr;
  TypeTag* truth = nullptr;
};

// Writes the low 32 bits of a value (an Int or a Float) with one
// eight-byte store, keeping the bytes above them. A narrower store
// that the next reader copies whole cannot be forwarded to that wider load:
// in a tight loop the stall costs more than the arithmetic.
inline void PutLowWord(Value& value, uint32_t word) {
  value.raw = (value.raw & ~uint64_t{0xFFFFFFFF}) | word;
}

// A comparison of two Ints, as the Int operators compare (any code but the
// other five compares with >=).
inline bool CompareInts(BinaryOp code, int32_t a, int32_t b) {
  switch (code) {
    case BinaryOp::kEqual:
      return a == b;
    case BinaryOp::kNotEqual:
      return a != b;
    case BinaryOp::kLess:
      return a < b;
    case BinaryOp::kLessEqual:
      return a <= b;
    case BinaryOp::kGreater:
      return a > b;
    default:
      return a >= b;
  }
}

// How a node reads one of its operands: a local is read from its frame
// slot and a value node's value as it is, when either is whole in its eight
// bytes, and an Int element of a named collection at a local or constant
// index where it lies; anything else is evaluated. The operand's form is
// asked once: the operands of a node stay what the compiler made them.
class DirectOperand {
 public:
  // An operand known to have no direct path (a call, an operator) is
  // evaluated at once.
  unsigned long Read(NamedObject* operand, ObjEnvironment* env, TaggedValue& out) {
    if (form_ == Form::kOther) return operand->Evaluate(env, out, 1);
    return ReadInPlace(operand, env, out) ? 0 : ReadOtherwise(operand, env, out);
  }
  // The direct paths alone: true when the operand was read from its slot,
  // its value node or its element, which runs no code; false, `out`
  // unchanged, otherwise.
  bool ReadInPlace(NamedObject* operand, ObjEnvironment* env, TaggedValue& out) {
    if (form_ == Form::kLocalName) return static_cast<ObjExprName*>(operand)->ReadLocalInPlace(env, out);
    if (form_ == Form::kIntElement) return ReadIntElement(operand, env, out);
    if (form_ != Form::kValueNode) return false;
    const TaggedValue& held = static_cast<ObjectValue*>(operand)->value;
    if (!held.tag || !IsCopiedByValue(held.tag->KnownKind())) return false;
    out = held;
    return true;
  }
  // Where the operand's value lies, not copied: a local's frame slot or a
  // value node's value; null for any other operand or a name that is no
  // local here. Nothing is run.
  const TaggedValue* PlacedValue(NamedObject* operand, ObjEnvironment* env) {
    if (form_ == Form::kUnknown) Decide(operand);
    if (form_ == Form::kLocalName) return static_cast<ObjExprName*>(operand)->LocalValue(env);
    return form_ == Form::kValueNode ? &static_cast<ObjectValue*>(operand)->value : nullptr;
  }
  // Whether the operand is a name or a value node, which PlacedValue may
  // find where it lies.
  bool MayBePlaced(NamedObject* operand) {
    if (form_ == Form::kUnknown) Decide(operand);
    return form_ == Form::kLocalName || form_ == Form::kValueNode;
  }
  // The local variable a name operand finds in its frame slot; null for
  // any other operand.
  VariableName* SlotVariable(NamedObject* operand, ObjEnvironment* env) {
    if (form_ == Form::kUnknown) Decide(operand);
    return form_ == Form::kLocalName ? static_cast<ObjExprName*>(operand)->SlotVariable(env) : nullptr;
  }

 private:
  void Decide(NamedObject* operand);
  // The first reading decides the form; what has no direct path is
  // evaluated. Kept out of line, so that the direct reads stay small
  // enough to be inlined where they are asked.
  [[gnu::noinline]] unsigned long ReadOtherwise(NamedObject* operand, ObjEnvironment* env, TaggedValue& out);
  static bool ReadIntElement(NamedObject* operand, ObjEnvironment* env, TaggedValue& out);

  enum class Form : unsigned char { kUnknown, kLocalName, kValueNode, kIntElement, kOther };
  Form form_ = Form::kUnknown;
};

class ObjExprBinary : public ObjExpr {
 public:
  // `op` is copied, at most three characters. A suffix "++" or "--" has
  // no right operand.
  ObjExprBinary(const char* name, NamedNode* parent, const char* op, NamedObject* leftOperand,
                NamedObject* rightOperand);

  bool IsExecutable() override { return true; }
  unsigned long ExprCategory() override { return kCategoryBinary; }
  using ObjExpr::GetFaceType;
  // "Bool" for comparisons and logic, else the left operand's type.
  ObjType* GetFaceType() override;
  using ObjExpr::Evaluate;
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;
  // Whether the node's value holds as a condition, as ConditionHolds
  // tells, reached without a virtual call; the result word in `result`.
  bool Holds(ObjEnvironment* env, unsigned long& result);
  // Evaluates the node for its effect alone (a loop's step, "i++"), its
  // value dropped, without a virtual call.
  unsigned long EvaluateForEffect(ObjEnvironment* env);
  // The step of an Int variable in place ("i++" as a loop's body) alone:
  // true when it was done, false, nothing changed, for any other node or
  // operand (Evaluate then takes its general way).
  bool StepIntForEffect(ObjEnvironment* env) {
    TaggedValue old;
    return !right && left && StepIntInPlace(env, old);
  }

  char op[4] = {};
  NamedObject* left = nullptr;
  NamedObject* right = nullptr;

  // The operator, read from the text when the node is made.
  using Code = BinaryOp;
  Code code = Code::kNone;

 private:
  // Evaluate of a node with both operands.
  unsigned long EvaluateOperands(ObjEnvironment* env, TaggedValue& out);
  unsigned long EvaluateSuffix(ObjEnvironment* env, TaggedValue& out);
  // i++ and i-- of an Int variable that a target without effects names:
  // the variable steps in place and `out` receives the old value. False
  // when the operand is anything else.
  bool StepIntInPlace(ObjEnvironment* env, TaggedValue& out);
  // The variable the left operand names when it runs no code and holds its
  // own number; null otherwise.
  VariableName* PlainNumberOperand(ObjEnvironment* env);
  EffectFreeOperand plainLeft_;

  // "||" and "&&" skip their right operand once the left one decides.
  Code shortCircuit_ = Code::kNone;
  ScalarKindMemo scalarKind_;
  DirectOperand leftRead_;
  DirectOperand rightRead_;
  // The kernel Int type the last stepped variable held.
  TypeTag* steppedInt_ = nullptr;
  // The kernel Int type, once this comparison compared two of them: a
  // condition then compares two Ints read in place without a routine.
  TypeTag* comparedInt_ = nullptr;
  // The kernel Int type, once this comparison compared two Ints of which
  // one or both were elements that ReadIntInPlace reads: the condition
  // then compares them read where they lie.
  TypeTag* comparedIntElements_ = nullptr;
  ObjExprIndex* leftElement_ = nullptr;
  ObjExprIndex* rightElement_ = nullptr;
  // The kernel Int, once this +, - or * combined two Ints that lie in local
  // slots or value nodes: two Ints read there are then combined without a
  // routine, with the 32-bit wrap of Int's own operators.
  TypeTag* combinedInt_ = nullptr;
  bool combineDecided_ = false;
  // The kernel Int, once this +, - or * or comparison met an Int local of a
  // frame slot and an Int value node (either side): the two are then read
  // without asking the operands' forms again. Any other pass falls back.
  TypeTag* localWithConstant_ = nullptr;
  ObjExprName* intLocal_ = nullptr;
  ObjectValue* intConstant_ = nullptr;
  bool constantOnLeft_ = false;
  // The local's slot value and the constant's Int, in the operands' order;
  // false when either is no kernel Int at this pass.
  bool LocalAndConstant(ObjEnvironment* env, const TaggedValue*& slot, uint32_t& a, uint32_t& b) {
    slot = intLocal_->LocalValue(env);
    const TaggedValue& constant = intConstant_->value;
    if (!slot || slot->tag != localWithConstant_ || constant.tag != localWithConstant_) return false;
    a = constantOnLeft_ ? constant.value.u : slot->value.u;
    b = constantOnLeft_ ? slot->value.u : constant.value.u;
    return true;
  }
  void LearnLocalWithConstant(TypeTag* intTag);
  bool CombineIntsInPlace(ObjEnvironment* env, TaggedValue& out);
  void LearnCombinedInts(ObjEnvironment* env);
  // Decides which of the two direct paths the comparison of Ints takes.
  void LearnComparedInts(TypeTag* intTag);
  // The comparison of Ints of which one or both are elements; false when
  // an operand cannot be read so at this pass.
  bool IntElementsHold(ObjEnvironment* env, unsigned long& result, bool& holds);
  // An operand read where it lies as an Int: an element, a local or a
  // value node.
  bool IntInPlace(NamedObject* operand, DirectOperand& read, ObjExprIndex* element, ObjEnvironment* env,
                  int32_t& value);
};

// How a loop or an if tests its condition: an operator node of two operands
// (a comparison, a logic operator) is asked directly; any other condition is
// evaluated as ConditionHolds does. The form is decided once for each node
// the test is given.
class DirectCondition {
 public:
  bool Holds(NamedObject* condition, ObjEnvironment* env, unsigned long& result) {
    if (condition != decided_) Decide(condition);
    return binary_ ? binary_->Holds(env, result) : ConditionHolds(env, condition, result);
  }

 private:
  void Decide(NamedObject* condition) {
    decided_ = condition;
    binary_ = CategoryOf(condition) == kCategoryBinary ? static_cast<ObjExprBinary*>(condition) : nullptr;
  }

  NamedObject* decided_ = nullptr;
  ObjExprBinary* binary_ = nullptr;
};

// The direct path of two operands of the same kernel number type (Byte,
// Word, Int, Float, Double): false when the operands or the operator have
// none, else `left` holds the result as the values' own arithmetic gives
// it (integers wrap at their width, comparisons give "Bool"). The routine
// comes from a table by operator and kind.
bool EvaluateScalarOperator(BinaryOp code, TaggedValue& left, const TaggedValue& right);
// EvaluateScalarOperator for a node that keeps a memo; `code` is the
// node's own operator.
bool EvaluateScalarOperatorAnew(BinaryOp code, TaggedValue& left, const TaggedValue& right, ScalarKindMemo& memo);
inline bool EvaluateScalarOperator(BinaryOp code, TaggedValue& left, const TaggedValue& right, ScalarKindMemo& memo) {
  if (!left.tag || left.tag != memo.tag || right.tag != left.tag)
    return EvaluateScalarOperatorAnew(code, left, right, memo);
  if (!memo.routine) return false;
  memo.routine(left, right, memo.truth);
  return true;
}

class ObjExprPrefix : public ObjExpr {
 public:
  ObjExprPrefix(const char* name, NamedNode* parent, const char* op, NamedObject* operandNode);

  bool IsExecutable() override { return true; }
  unsigned long ExprCategory() override { return kCategoryPrefix; }
  using ObjExpr::GetFaceType;
  ObjType* GetFaceType() override;
  using ObjExpr::Evaluate;
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;

  char op[4] = {};
  NamedObject* operand = nullptr;

 private:
  PrefixOp code_ = PrefixOp::kNone;
};

// object.member: the designator is resolved at run time (an object, a
// name or member expression), the member is a name object, a name
// expression or a context node (self, owner, dynamic name).
class ObjExprMember : public ObjExpr {
 public:
  ObjExprMember(const char* name, NamedNode* parent, NamedObject* objectDesignator, NamedObject* memberNode);

  NamedObject* Encloser() override;
  NamedObject* SearchScope(const char* name, NamedObject* scope, SearchResult& r, unsigned char climb) override;
  bool IsNameExpression() override { return true; }
  unsigned long ExprCategory() override { return kCategoryMemberExpr; }
  NamedObject* EvaluateName(ObjEnvironment* env, NamedObject*& name, TaggedValue& reference) override;
  using ObjExpr::GetFaceType;
  // The member's static type.
  ObjType* GetFaceType() override;
  using ObjExpr::Evaluate;
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;

  NamedObject* object = nullptr;
  NamedObject* member = nullptr;

 private:
  unsigned long EvaluateElement(ObjEnvironment* env, TaggedValue& out);
  unsigned long EvaluateExpressionMember(NamedObject* target, TaggedValue& out);
  void EvaluateNamedMember(NamedObject* target, TaggedValue& out);
  NamedObject* NameWithReference(NamedObject* target, NamedObject*& name, TaggedValue& reference);
  NamedObject* NameWithoutReference(NamedObject* target, NamedObject*& name);
  // The variable the member declares in `target`, found again without a
  // search while the target, its class, the classes and the name tables
  // stay as they were when it was found.
  VariableName* VariableOf(NamedObject* target);
  // The object the designator denotes now, as ResolveDesignator finds it;
  // a dynamic name ("obj.x") answers its object directly, read as every
  // other designator only when it answers a value holder.
  NamedObject* Target(ObjEnvironment* env, TaggedValue& held);

  FoundAgain<VariableName*> variable_;
  NamedObject* decidedObject_ = nullptr;
  ObjExprDynamicName* namedObject_ = nullptr;
};

// collection[index] over arrays and streams. What one evaluation reads is
// kept on the stack of that evaluation, so a recursive evaluation of the
// same node (an index that calls back into it) cannot disturb it; the node
// remembers only the element the last completed evaluation selected.
class ObjExprIndex : public ObjExpr {
 public:
  ObjExprIndex(const char* name, NamedNode* parent, NamedObject* collectionOperand, NamedObject* indexOperand);

  bool IsNameExpression() override { return true; }
  unsigned long ExprCategory() override { return kCategoryIndexExpr; }
  NamedObject* EvaluateName(ObjEnvironment* env, NamedObject*& name, TaggedValue& reference) override;
  using ObjExpr::GetFaceType;
  // The collection's element type (the collection's type when it has none).
  ObjType* GetFaceType() override;
  // Stores into the element the last evaluation selected; false when it
  // selected none.
  bool SetValue(TaggedValue& value) override;
  using ObjExpr::Evaluate;
  unsigned long Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char deep) override;
  // The object held in the element the last evaluation selected, or null.
  NamedObject* ElementObject();
  // EvaluateName that also tells the index it used.
  NamedObject* EvaluateName(ObjEnvironment* env, NamedObject*& name, TaggedValue& reference, int32_t& at);
  // The element `at` of the collection as it is now, without evaluating
  // the index again: the reference receives its type and address; null
  // when it is out of range.
  NamedObject* LocateElement(ObjEnvironment* env, int32_t at, TaggedValue& reference);
  // Whether ReadIntInPlace may answer: the collection is a name and the
  // index a local or a value node, so reading runs no code.
  bool ReadsInPlace();
  // An Int element of the named collection at an Int index where it lies,
  // read without running code and selected as Evaluate selects it; false,
  // nothing read, for any other element, index or collection, or an index
  // outside it (Evaluate then reports it).
  bool ReadIntInPlace(ObjEnvironment* env, int32_t& value);
  // Writes `value` into the Int element ReadIntInPlace would read, when the
  // collection lies in a variable or value node that no one else is told
  // of a change of (as a store through the element would tell); false,
  // nothing written, otherwise.
  bool StoreIntInPlace(ObjEnvironment* env, int32_t value);
  // The kernel Int, asked once: kernel types live as long as the compiled
  // code does.
  TypeTag* IntTag();
  // Where the Int elements of the named collection lie now, with the place
  // of the index (a local's slot or a value node's value) that selects
  // one. A loop whose passes run no code reads them there at each pass
  // instead of finding the collection again. False when the collection
  // holds no Int elements here or the index lies in no such place.
  struct IntElements {
    char* data = nullptr;
    uint32_t count = 0;
    size_t head = 0;
    size_t size = 0;
    const TaggedValue* index = nullptr;
  };
  bool ViewIntElements(ObjEnvironment* env, IntElements& view) {
    NamedObject* holder = nullptr;
    return ViewIntElements(env, holder, view);
  }
  // Takes the Int element at `element` as the one the last evaluation
  // selected, as ReadIntInPlace does.
  void NoteSelected(char* element) {
    lastElementType = IntTag();
    lastElement = element;
  }

  NamedObject* collection = nullptr;
  NamedObject* index = nullptr;

 private:
  bool IndexesAType() const;
  // Reads the element in place when the collection is a name whose
  // storage can be reached; answers false to have it evaluated as a copy.
  bool EvaluateInPlace(ObjEnvironment* env, TaggedValue& out, unsigned long& result);
  // An Int local or constant index, read where it lies without running
  // code; false for any other index.
  bool IndexInPlace(ObjEnvironment* env, int32_t& at);
  // Where the element ReadIntInPlace reads lies, with the holder the
  // collection was found in; null when it has no such element.
  char* IntElementInPlace(ObjEnvironment* env, NamedObject*& holder);
  bool ViewIntElements(ObjEnvironment* env, NamedObject*& holder, IntElements& view);
  // The element `at` of a reading, and its value (owned): an Int element is
  // placed by the size its type gave once and read as its four bytes.
  char* IntElementAt(ObjType* type, char* data, uint32_t at);
  void LoadIntOrElement(ObjType* type, char* at, TaggedValue& out);
  unsigned long EvaluateCopy(ObjEnvironment* env, TaggedValue& out);
  // The variable holding the collection as the last search of a member
  // name found it, with the object the search answered, when that answer
  // still holds for the running code's owner; null otherwise.
  VariableName* KeptCollection(ObjEnvironment* env, NamedObject*& holder);
  void KeepCollection(ObjEnvironment* env, NamedObject* holder, NamedObject* name);

  // The element last selected: its type and address inside storage that
  // outlives the evaluation (null when the collection was a copy).
  TypeTag* lastElementType = nullptr;
  void* lastElement = nullptr;
  DirectOperand indexRead_;
  TypeTag* intTag_ = nullptr;
  size_t intElementHead_ = 0;
  size_t intElementSize_ = 0;
  // What the array type a collection had last gives of its elements, while
  // the class epoch stays (it moves when any type goes): the elements of
  // that type again are viewed without asking it.
  struct HeldCollection {
    NamedObject* holder = nullptr;
    VariableName* variable = nullptr;
    bool InNameTables() const { return ::InNameTables(holder) && ::InNameTables(variable); }
  };
  FoundAgain<HeldCollection> keptCollection_;
  signed char readsInPlace_ = -1;
  ObjType* viewedArray_ = nullptr;
  uint64_t viewedEpoch_ = 0;
  ObjType* viewedElement_ = nullptr;
  uint32_t viewedCount_ = 0;
};

// The object held in an element reference (an element's type and address);
// null when the element holds no object.
NamedObject* ElementObjectAt(const TaggedValue& reference);
// The first match of `name` in the scope of `object` (the first synonym
// item when several), searching outward when `climb`.
NamedObject* FirstInScope(NamedObject* object, const char* name, unsigned char climb);
