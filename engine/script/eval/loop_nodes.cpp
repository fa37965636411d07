#include "engine/script/eval/loop_nodes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/script/eval/assignment_nodes.h"
#include "engine/script/eval/eval_context.h"
#include "engine/script/eval/eval_nodes.h"
#include "engine/script/eval/obj_environment.h"
#include "engine/script/eval/obj_expr_name.h"
#include "engine/script/eval/operator_nodes.h"
#include "engine/script/eval/statement_nodes.h"
#include "engine/script/types/found_again.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/member_name.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/value_blocks.h"

namespace {

enum class Pass { kGoOn, kEnd };

// What a loop does after its body: a break aimed at it (or at the
// innermost target) ends it and is removed; a continue aimed at it is
// removed and the loop goes on; other transfers and returns end it.
Pass AfterBody(ObjExpr* loop, unsigned long& result, TaggedValue& out) {
  if (result & EvalBreak) {
    result = EndBreakAt(loop, result, out, true);
    return Pass::kEnd;
  }
  if (result & EvalContinue) {
    if (TransferTarget(out) != loop) return Pass::kEnd;
    result &= ~EvalContinue;
  }
  return result & EvalReturn ? Pass::kEnd : Pass::kGoOn;
}

void EvaluateAll(ObjEnvironment* env, List<NamedObject*>& list) {
  auto* head = list.Head();
  for (auto* link = head; link; link = link->Next() == head ? nullptr : link->Next())
    if (link->item) link->item->Evaluate(env, 1);
}

}  // namespace

// ---- loops whose passes run no code ---------------------------------------------------

namespace {

// An Int operand of a loop's test, found once where it lies: a local's
// slot, a value node's value, or an Int element of a named collection with
// the place of its index. While the passes of a loop run no code (a test
// of such operands, a step of an Int local), these places stay where they
// are; what they hold is read again at each pass.
class IntPlace {
 public:
  // Each field is set here before it is read: a loop finds its places at
  // every start, so they are not cleared first.
  bool Find(NamedObject* operand, ObjEnvironment* env) {
    element_ = nullptr;
    read_ = nullptr;
    switch (CategoryOf(operand)) {
      case kCategoryExprName:
        value_ = static_cast<ObjExprName*>(operand)->LocalValue(env);
        return value_ != nullptr;
      case kCategoryObjectValue:
        value_ = &static_cast<ObjectValue*>(operand)->value;
        return true;
      case kCategoryIndexExpr:
        element_ = static_cast<ObjExprIndex*>(operand);
        return element_->ReadsInPlace() && element_->ViewIntElements(env, elements_);
      default:
        return false;
    }
  }
  // False when the place holds no Int now, or the index lies outside the
  // elements (the general path then reports it).
  bool Read(TypeTag* intTag, int32_t& out) {
    if (!element_) {
      if (value_->tag != intTag) return false;
      out = value_->value.i;
      return true;
    }
    const TaggedValue* index = elements_.index;
    if (index->tag != intTag || uint32_t(index->value.i) >= elements_.count) return false;
    read_ = elements_.data + elements_.head + size_t(uint32_t(index->value.i)) * elements_.size;
    std::memcpy(&out, read_, sizeof out);
    return true;
  }
  // The element read last is the one its node selected last.
  void Leave() {
    if (element_ && read_) element_->NoteSelected(read_);
  }

 private:
  const TaggedValue* value_;
  ObjExprIndex* element_;
  ObjExprIndex::IntElements elements_;
  char* read_;
};

// A comparison of two Ints found where they lie, as IntPlace finds them.
class IntTestInPlace {
 public:
  bool Find(NamedObject* condition, ObjEnvironment* env) {
    if (CategoryOf(condition) != kCategoryBinary) return false;
    auto* test = static_cast<ObjExprBinary*>(condition);
    code_ = test->code;
    return code_ >= BinaryOp::kEqual && code_ <= BinaryOp::kGreaterEqual && test->left && test->right &&
           first_.Find(test->left, env) && second_.Find(test->right, env);
  }
  // False when an operand holds no Int in place at this pass.
  bool Holds(TypeTag* intTag, bool& holds) {
    int32_t a = 0, b = 0;
    if (!first_.Read(intTag, a) || !second_.Read(intTag, b)) return false;
    holds = CompareInts(code_, a, b);
    return true;
  }
  void Leave() {
    first_.Leave();
    second_.Leave();
  }

 private:
  BinaryOp code_ = BinaryOp::kNone;
  IntPlace first_;
  IntPlace second_;
};

// The step of an Int local by one ("i++", "i--"), found once in its slot.
class IntCounterInPlace {
 public:
  bool Find(NamedObject* step, ObjEnvironment* env) {
    if (CategoryOf(step) != kCategoryBinary) return false;
    auto* binary = static_cast<ObjExprBinary*>(step);
    if ((binary->code != BinaryOp::kIncrement && binary->code != BinaryOp::kDecrement) || binary->right ||
        CategoryOf(binary->left) != kCategoryExprName)
      return false;
    by_ = binary->code == BinaryOp::kIncrement ? 1u : ~0u;
    variable_ = static_cast<ObjExprName*>(binary->left)->SlotVariable(env);
    return variable_ != nullptr;
  }
  // Whether the local holds an Int of its own now, which Step steps.
  bool Steps(TypeTag* intTag) const {
    return variable_->stored.tag == intTag && variable_->declaredType == intTag;
  }
  // An Int steps by one with a 32-bit wrap, as its own operator does.
  void Step() { PutLowWord(variable_->stored.value, variable_->stored.value.u + by_); }

 private:
  VariableName* variable_ = nullptr;
  uint32_t by_ = 1;
};

enum class InPlace { kDone, kFailed, kStopped };

// The passes of a while loop testing two Ints where they lie, with a body
// that steps an Int local by one or no body: nothing in them runs code, so
// the places are found once. kStopped when a pass found something else in
// a place before doing anything (the general path goes on from there).
InPlace WhileInPlace(NamedObject* condition, NamedObject* body, ObjEnvironment* env, TypeTag* intTag) {
  IntTestInPlace test;
  IntCounterInPlace counter;
  if (!intTag || !test.Find(condition, env) || (body && !counter.Find(body, env))) return InPlace::kStopped;
  InPlace answer = InPlace::kStopped;
  for (;;) {
    bool holds = false;
    if (!test.Holds(intTag, holds)) break;
    if (!holds) {
      answer = InPlace::kDone;
      break;
    }
    if (body && !counter.Steps(intTag)) break;
    if (!TakeScriptStep()) {
      answer = InPlace::kFailed;
      break;
    }
    if (body) counter.Step();
  }
  test.Leave();
  return answer;
}

// The passes of a for loop testing two Ints where they lie, stepping an
// Int local by one, with a body that is a fused Int step of a local (or no
// body), as WhileInPlace.
InPlace ForInPlace(NamedObject* condition, ObjExprAssign* assignment, NamedObject* step, ObjEnvironment* env,
                   TypeTag* intTag) {
  IntTestInPlace test;
  IntCounterInPlace counter;
  VariableName* target = nullptr;
  const TaggedValue* given = nullptr;
  if (!intTag || !test.Find(condition, env) || !counter.Find(step, env) ||
      (assignment && !assignment->FindIntStepPlaces(env, target, given)))
    return InPlace::kStopped;
  InPlace answer = InPlace::kStopped;
  for (;;) {
    bool holds = false;
    if (!test.Holds(intTag, holds)) break;
    if (!holds) {
      answer = InPlace::kDone;
      break;
    }
    // The body and the counter are asked before the pass: a pass is done
    // whole or not at all.
    if (!counter.Steps(intTag) || (assignment && !assignment->StepsIntAt(target, given))) break;
    if (!TakeScriptStep()) {
      answer = InPlace::kFailed;
      break;
    }
    if (assignment) assignment->StepIntAt(target, given);
    counter.Step();
  }
  test.Leave();
  return answer;
}

}  // namespace

// ---- while and do ----------------------------------------------------------------------

ObjExprWhile::ObjExprWhile(const char* name, NamedNode* parentNode, NamedObject* conditionExpr,
                           NamedObject* bodyStatement)
    : ObjExpr(name, parentNode), condition(conditionExpr), body(bodyStatement) {}

unsigned long ObjExprWhile::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  if (!condition) return EvalFailed;
  unsigned long result = 0;
  // A body that steps an Int ("i++") leaves no value and transfers nothing.
  auto* step = CategoryOf(body) == kCategoryBinary ? static_cast<ObjExprBinary*>(body) : nullptr;
  if (step || !body) {
    if (!intTag_) intTag_ = KernelTag(kKernelInt);
    const InPlace run = WhileInPlace(condition, body, env, intTag_);
    if (run != InPlace::kStopped) return run == InPlace::kDone ? 0 : EvalFailed;
  }
  bool holds = test_.Holds(condition, env, result);
  while (holds) {
    if (!TakeScriptStep()) return EvalFailed;
    if (step && step->StepIntForEffect(env)) {
      holds = test_.Holds(condition, env, result);
      continue;
    }
    result = body ? body->Evaluate(env, out, 1) : 0;
    if ((result & EvalFailed) || AfterBody(this, result, out) == Pass::kEnd) return result;
    holds = test_.Holds(condition, env, result);
    out.Clearance();
  }
  return result;
}

ObjExprDo::ObjExprDo(const char* name, NamedNode* parentNode, NamedObject* conditionExpr, NamedObject* bodyStatement)
    : ObjExpr(name, parentNode), condition(conditionExpr), body(bodyStatement) {}

unsigned long ObjExprDo::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  if (!condition) return EvalFailed;
  unsigned long result = 0;
  bool holds = true;
  while (holds) {
    if (!TakeScriptStep()) return EvalFailed;
    result = body ? body->Evaluate(env, out, 1) : 0;
    if ((result & EvalFailed) || AfterBody(this, result, out) == Pass::kEnd) return result;
    out.Clearance();
    holds = test_.Holds(condition, env, result);
  }
  return result;
}

// ---- for ---------------------------------------------------------------------------------

ObjExprFor::ObjExprFor(const char* name, NamedNode* parentNode) : ObjExpr(name, parentNode) {}

void ObjExprFor::Clearance() {
  initials.Clearance();
  steps.Clearance();
  ObjExpr::Clearance();
}

ObjExprBinary* ObjExprFor::SingleOperatorStep() {
  auto* head = steps.Head();
  if (!head || head->Next() != head || CategoryOf(head->item) != kCategoryBinary) return nullptr;
  return static_cast<ObjExprBinary*>(head->item);
}

namespace {

// The parts of a counted loop ("i < n" tested, "i++" stepped) that have an
// Int path of their own: a condition comparing two Ints that lie in local
// slots or value nodes, and a step of an Int local by one. Both are read
// and written where they lie, found again at every pass since the body may
// run any code; an operand that holds anything else at a pass takes the
// general path for that pass.
class CountedIntLoop {
 public:
  CountedIntLoop(NamedObject* condition, ObjExprBinary* step) : int_(KernelTag(kKernelInt)) {
    if (CategoryOf(condition) == kCategoryBinary) {
      auto* test = static_cast<ObjExprBinary*>(condition);
      if (test->code >= BinaryOp::kEqual && test->code <= BinaryOp::kGreaterEqual) {
        first_ = Operand(test->left);
        second_ = Operand(test->right);
        compared_ = first_.form != Form::kOther && second_.form != Form::kOther ? test->code : BinaryOp::kNone;
      }
    }
    if (step && (step->code == BinaryOp::kIncrement || step->code == BinaryOp::kDecrement) && !step->right &&
        CategoryOf(step->left) == kCategoryExprName) {
      counter_ = static_cast<ObjExprName*>(step->left);
      by_ = step->code == BinaryOp::kIncrement ? 1u : ~0u;
    }
  }

  // False when the condition has no Int path at this pass.
  bool Holds(ObjEnvironment* env, bool& holds) {
    if (compared_ == BinaryOp::kNone || !int_) return false;
    const TaggedValue* a = Placed(first_, env);
    const TaggedValue* b = a && a->tag == int_ ? Placed(second_, env) : nullptr;
    if (!b || b->tag != int_) return false;
    holds = CompareInts(compared_, a->value.i, b->value.i);
    return true;
  }

  // False when the step has no Int path at this pass.
  bool Step(ObjEnvironment* env) {
    VariableName* variable = counter_ && int_ ? counter_->SlotVariable(env) : nullptr;
    if (!variable || variable->stored.tag != int_ || variable->declaredType != int_) return false;
    // An Int steps by one with a 32-bit wrap, as its own operator does.
    PutLowWord(variable->stored.value, variable->stored.value.u + by_);
    return true;
  }

 private:
  enum class Form : unsigned char { kLocal, kValueNode, kOther };
  struct Place {
    Form form = Form::kOther;
    NamedObject* node = nullptr;
  };

  static Place Operand(NamedObject* operand) {
    const unsigned long category = CategoryOf(operand);
    if (category == kCategoryExprName) return {Form::kLocal, operand};
    if (category == kCategoryObjectValue) return {Form::kValueNode, operand};
    return {};
  }
  static const TaggedValue* Placed(const Place& place, ObjEnvironment* env) {
    if (place.form == Form::kLocal) return static_cast<ObjExprName*>(place.node)->LocalValue(env);
    return &static_cast<ObjectValue*>(place.node)->value;
  }

  TypeTag* int_;
  BinaryOp compared_ = BinaryOp::kNone;
  Place first_;
  Place second_;
  ObjExprName* counter_ = nullptr;
  uint32_t by_ = 1;
};

}  // namespace

unsigned long ObjExprFor::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  EvaluateAll(env, initials);
  ObjExprBinary* step = SingleOperatorStep();
  CountedIntLoop counted(condition, step);
  // A body that is one assignment may be a fused Int step, which leaves no
  // value and transfers nothing.
  auto* assignment = CategoryOf(body) == kCategoryAssign ? static_cast<ObjExprAssign*>(body) : nullptr;
  if (assignment && !assignment->MayStepInt()) assignment = nullptr;
  unsigned long result = 0;
  // The fused step of a body is learned by its first pass: the passes in
  // place are tried before it and after it.
  int triesInPlace = condition && step && (!body || assignment) ? 2 : 0;
  for (;;) {
    if (triesInPlace > 0) {
      --triesInPlace;
      if (!intTag_) intTag_ = KernelTag(kKernelInt);
      const InPlace run = ForInPlace(condition, assignment, step, env, intTag_);
      if (run != InPlace::kStopped) return run == InPlace::kDone ? 0 : EvalFailed;
    }
    if (condition) {
      bool holds = false;
      unsigned long tested = 0;
      if (!counted.Holds(env, holds)) holds = test_.Holds(condition, env, tested);
      if (!holds) return tested;
    }
    if (!TakeScriptStep()) return EvalFailed;
    if (!assignment || !assignment->StepIntLocalForEffect(env)) {
      // A failing body does not end the loop.
      result = body ? body->Evaluate(env, out, 1) : 0;
      if (AfterBody(this, result, out) == Pass::kEnd) return result;
      out.Clearance();
    }
    if (counted.Step(env)) continue;
    if (step)
      step->EvaluateForEffect(env);
    else
      EvaluateAll(env, steps);
  }
}

// ---- foreach -----------------------------------------------------------------------------

namespace {

// Where a walk over an object's children stands: the child visited and
// the one after it. The cursor is a referrer of both and of the parent, so
// deleting one of them, at once or deferred, moves the cursor on instead of
// leaving it on a freed child.
class ChildCursor : public NamedObject {
 public:
  explicit ChildCursor(NamedObject* parentObject) : NamedObject(0, nullptr), parent_(parentObject) { Watch(parent_); }

  // Takes the cursor off the objects it watches and frees it.
  void Release() {
    for (NamedObject* object : adopted_) object->referrers.Remove(this);
    Unwatch(parent_);
    Unwatch(current_);
    Unwatch(next_);
    parent_ = nullptr;
    current_ = next_ = nullptr;
    TreeNode::Free(this);
  }

  // Visits `child`: it and its following sibling are watched.
  void Visit(TreeNode* child) {
    Unwatch(current_);
    Unwatch(next_);
    current_ = child;
    next_ = Following(child);
    Watch(current_);
    Watch(next_);
  }
  TreeNode* Visited() const { return current_; }
  TreeNode* Upcoming() const { return next_; }

  void* RefObjectDeleted(NamedObject* o) override {
    if (!o) return nullptr;
    std::erase(adopted_, o);
    if (o == parent_) {
      Unwatch(current_);
      Unwatch(next_);
      parent_ = nullptr;
      current_ = next_ = nullptr;
      return nullptr;
    }
    if (o == current_) current_ = nullptr;
    if (o == next_) {
      // Still among the children (deferred deletion, or not yet taken
      // out): the walk goes on after it; else after the visited child.
      TreeNode* from = o->parent == parent_ ? o : current_;
      next_ = from && from->parent == parent_ ? Following(from) : nullptr;
      Watch(next_);
    }
    return nullptr;
  }
  // An object replaced by another counts as deleted here; the replacement
  // lists the cursor as its referrer afterwards, so it is kept to be told
  // when the cursor goes.
  void RefObjectChanged(NamedObject* old, NamedObject* now) override {
    RefObjectDeleted(old);
    if (now) adopted_.push_back(now);
  }

 private:
  TreeNode* Following(TreeNode* child) const {
    if (!child || !parent_ || child->parent != parent_) return nullptr;
    TreeNode* following = child->Next();
    return following == parent_->firstChild || following == child ? nullptr : following;
  }
  void Watch(TreeNode* node) {
    if (NamedObject* object = NamedObjectOf(node)) object->referrers.Append(this);
  }
  void Unwatch(TreeNode* node) {
    if (NamedObject* object = NamedObjectOf(node)) object->referrers.Remove(this);
  }

  NamedObject* parent_ = nullptr;
  TreeNode* current_ = nullptr;
  TreeNode* next_ = nullptr;
  std::vector<NamedObject*> adopted_;
};

// The elements of one collection value and the walk over them.
class ElementWalk {
 public:
  ElementWalk() = default;
  ~ElementWalk() {
    if (cursor_) cursor_->Release();
  }
  ElementWalk(const ElementWalk&) = delete;
  ElementWalk& operator=(const ElementWalk&) = delete;

  // False when the value is no collection.
  bool Start(TaggedValue& collection) {
    kind_ = collection.Kind();
    ObjType* type = collection.Type();
    type_ = type;
    tag_ = collection.tag;
    handle_ = collection.value.p;
    switch (kind_) {
      case kValueString:
        text_ = collection.value.s;
        count_ = text_ ? uint32_t(std::strlen(text_)) : 0;
        element_ = KernelType(kKernelChar);
        return true;
      case kValueTuple:
        tuple_ = type;
        block_ = static_cast<char*>(collection.value.p);
        member_ = block_ ? type->FirstElement() : nullptr;
        for (ObjTupleEleName* m = member_; m; m = type->NextElement(m)) ++count_;
        element_ = member_ ? member_->declaredType : nullptr;
        return true;
      case kValueArray:
        element_ = type->ElementType();
        block_ = static_cast<char*>(collection.value.p);
        count_ = block_ ? uint32_t(std::max(type->ArrayLength(), 0)) : 0;
        return true;
      case kValueStream: {
        StreamView view = ViewStream(type, collection.value.p);
        element_ = view.element;
        block_ = view.data;
        count_ = collection.value.p ? view.count : 0;
        return true;
      }
      default:
        if (!IsObjectCode(kind_)) return false;
        {
          auto* object = static_cast<NamedObject*>(collection.value.p);
          count_ = object && object->firstChild ? 1 : 0;
          if (count_) {
            cursor_ = new ChildCursor(object);
            cursor_->Visit(object->firstChild);
          }
          return true;
        }
    }
  }

  bool Empty() const { return count_ == 0; }

  // Takes the collection's value found again after a pass (`now`): the
  // walk goes on in the storage it holds now, placed again when the body
  // replaced or resized it. False, the walk over, when it is now a
  // collection of another kind or type, or ends before the current
  // element; nothing freed is then read or written.
  bool Rebase(const TaggedValue& now) {
    if (IsObjectCode(kind_)) return true;
    // Mostly the same value as before the pass.
    if (now.tag == tag_ && now.value.p == handle_ && kind_ != kValueStream) return index_ < count_;
    if (now.Kind() != kind_ || now.Type() != type_ || !now.value.p) return false;
    if (kind_ == kValueStream) {
      StreamView view = ViewStream(type_, now.value.p);
      if (view.element != element_) return false;
      block_ = view.data;
      count_ = view.count;
    } else if (now.value.p != handle_) {
      if (kind_ == kValueString) {
        text_ = now.value.s;
        count_ = uint32_t(std::strlen(text_));
      } else {
        block_ = static_cast<char*>(now.value.p);
      }
    }
    tag_ = now.tag;
    handle_ = now.value.p;
    return index_ < count_;
  }
  ObjType* ElementType() const { return element_; }

  // Whether the elements are kernel Ints (`intTag`) lying in an array or
  // stream, which LoadInt and StoreInt read and write as their four bytes.
  bool HoldsInts(TypeTag* intTag) const {
    return (kind_ == kValueArray || kind_ == kValueStream) && element_ && element_ == intTag;
  }
  // The current Int element into an Int variable holding an Int, as Load
  // and the variable's store would leave it; false, nothing read, when the
  // variable holds anything else now.
  bool LoadInt(VariableName* variable, TypeTag* intTag) {
    if (variable->stored.tag != intTag || variable->declaredType != intTag) return false;
    int32_t element = 0;
    std::memcpy(&element, Address(), sizeof element);
    PutLowWord(variable->stored.value, uint32_t(element));
    return true;
  }
  // Writes an Int variable back into the current Int element, as Store
  // would; false, nothing written, when the variable holds no Int now.
  bool StoreInt(const VariableName* variable, TypeTag* intTag) {
    if (variable->stored.tag != intTag) return false;
    std::memcpy(Address(), &variable->stored.value.i, sizeof(int32_t));
    return true;
  }

  // The current element as a value of its own.
  void Load(TaggedValue& out) {
    out = TaggedValue();
    if (kind_ == kValueString) {
      out = TaggedValue(KernelTag(kKernelChar), ZeroValue());
      out.value.w = uint16_t(int16_t(static_cast<signed char>(text_[index_])));
      return;
    }
    if (IsObjectCode(kind_)) {
      SetObjectValue(out, NamedObjectOf(cursor_->Visited()));
      return;
    }
    if (!element_) return;
    out.tag = element_;
    element_->GetInstanceValue(Address(), out, 1);
    if (!out.tag) out.tag = element_;
  }

  // Writes the loop variable back into the element it came from.
  void Store(TaggedValue& variable) {
    if (kind_ == kValueString) {
      text_[index_] = char(variable.value.b);
      return;
    }
    if (IsObjectCode(kind_) || !element_) return;
    TaggedValue copy;
    if (!ConvertOwned(element_, variable, nullptr, copy)) return;
    if (!element_->SetInstanceValue(Address(), copy, nullptr)) copy.Clearance();
  }

  // Moves to the next element; false after the last.
  bool Advance() {
    if (IsObjectCode(kind_)) {
      TreeNode* next = cursor_->Upcoming();
      if (next) cursor_->Visit(next);
      return next != nullptr;
    }
    if (index_ + 1 >= count_) return false;
    if (kind_ == kValueTuple) {
      member_ = tuple_->NextElement(member_);
      element_ = member_ ? member_->declaredType : nullptr;
    }
    ++index_;
    return true;
  }

 private:
  char* Address() {
    if (kind_ == kValueTuple) return block_ + member_->offset;
    // The element type of an array or stream stays: its layout is asked once.
    if (!elementSize_) {
      elementHead_ = size_t(element_->HeadOffset());
      elementSize_ = ElementSize(element_);
    }
    return block_ + elementHead_ + size_t(index_) * elementSize_;
  }

  ValueType kind_ = kValueVoid;
  ObjType* type_ = nullptr;
  TypeTag* tag_ = nullptr;
  void* handle_ = nullptr;
  uint32_t count_ = 0;
  uint32_t index_ = 0;
  ObjType* element_ = nullptr;
  char* text_ = nullptr;
  char* block_ = nullptr;
  ObjType* tuple_ = nullptr;
  ObjTupleEleName* member_ = nullptr;
  ChildCursor* cursor_ = nullptr;
  size_t elementHead_ = 0;
  size_t elementSize_ = 0;
};

// The variable a collection names when the running code reaches it by
// name (a local, or a member of its owner or an owner outward): the loop
// walks its own storage. Null for any other collection, which is walked
// as an evaluated copy.
VariableName* CollectionVariable(ObjEnvironment* env, NamedObject* collection) {
  const unsigned long category = CategoryOf(collection);
  if (category != kCategoryExprName && category != kCategoryMemberName) return nullptr;
  NamedObject* name = nullptr;
  TaggedValue reference;
  NamedObject* holder = static_cast<ObjExpr*>(collection)->EvaluateName(env, name, reference);
  const unsigned long found = CategoryOf(name);
  if (!holder || (found != kCategoryValueMemberName && found != kCategoryVariableName)) return nullptr;
  return static_cast<VariableName*>(name);
}

// The variable a collection names, found again after each pass. A member
// name's variable stays what it found while the running code's owner, its
// class, the classes and the name tables stay (deleting or renaming an
// object changes them), so it is searched for again only then.
class CollectionFinder {
 public:
  CollectionFinder(ObjEnvironment* env, NamedObject* collection, VariableName* found)
      : env_(env), collection_(collection) {
    if (CategoryOf(collection) != kCategoryMemberName) return;
    owner_ = env ? env->OwnerObject() : nullptr;
    if (owner_) kept_.Keep(SearchStamp::Of(owner_), found);
  }

  VariableName* Find() {
    if (owner_) {
      const SearchStamp now = SearchStamp::Of(owner_);
      if (VariableName* const* kept = kept_.At(now)) return *kept;
      VariableName* found = CollectionVariable(env_, collection_);
      kept_.Keep(now, found);
      return found;
    }
    return CollectionVariable(env_, collection_);
  }

 private:
  ObjEnvironment* env_;
  NamedObject* collection_;
  NamedObject* owner_ = nullptr;
  FoundAgain<VariableName*> kept_;
};

// Runs the body once per element with the loop variable in an
// environment of its own. A collection walked in its own storage (the
// variable `inPlace`, null for a copy) is found again after each pass,
// since the body may replace it, resize it or delete what holds it: the
// loop variable is written back into what it holds now. When it is no
// longer found, or holds no element at the current place, the loop ends
// without writing that pass's variable back.
unsigned long RunForeach(ObjExprForeach* loop, ObjEnvironment* env, ElementWalk& walk, VariableName* inPlace,
                         TaggedValue& out) {
  CollectionFinder finder(env, loop->collection, inPlace);
  ObjEnvironment* inner = EnterFrame(env);
  ObjExprLocalName* declaration = loop->loopVariable;
  ValueMemberName* variable = inner->BindVariable(declaration, declaration->declaredType);
  // Int elements pass to and from an Int variable as their four bytes.
  TypeTag* intTag = KernelTag(kKernelInt);
  const bool ints = intTag && walk.HoldsInts(intTag);
  TaggedValue element;
  auto load = [&] {
    if (ints && walk.LoadInt(variable, intTag)) return;
    walk.Load(element);
    variable->SetValue(element);
  };
  load();
  unsigned long result = 0;
  for (;;) {
    if (!TakeScriptStep()) {
      result = EvalFailed;
      break;
    }
    // A failing body does not end the loop.
    result = loop->body->Evaluate(inner, out, 1);
    if (inPlace) {
      VariableName* now = finder.Find();
      if (!now || !walk.Rebase(now->stored)) {
        if (AfterBody(loop, result, out) == Pass::kGoOn) out.Clearance();
        break;
      }
    }
    if (!ints || !walk.StoreInt(variable, intTag)) walk.Store(variable->stored);
    if (AfterBody(loop, result, out) == Pass::kEnd) break;
    out.Clearance();
    if (!walk.Advance()) break;
    load();
  }
  LeaveFrame(inner);
  return result;
}

}  // namespace

ObjExprForeach::ObjExprForeach(const char* name, NamedNode* parentNode, ObjExprLocalName* variable,
                               NamedObject* collectionExpr, NamedObject* bodyStatement)
    : ObjExpr(name, parentNode), loopVariable(variable), collection(collectionExpr), body(bodyStatement) {}

NamedObject* ObjExprForeach::SearchScope(const char* name, NamedObject* scope, SearchResult& r, unsigned char climb) {
  if (loopVariable && !loopVariable->IsAnonymous() && name && std::strcmp(loopVariable->Name(), name) == 0) {
    r.AddName(loopVariable, nullptr);
    return this;
  }
  return ObjExpr::SearchScope(name, scope, r, climb);
}

unsigned long ObjExprForeach::Evaluate(ObjEnvironment* env, TaggedValue& out, unsigned char) {
  if (!loopVariable || !collection) return EvalFailed;
  if (!body) return 0;
  TaggedValue whole;
  VariableName* variable = CollectionVariable(env, collection);
  const bool owned = variable == nullptr;
  unsigned long result = 0;
  if (owned) {
    result = collection->Evaluate(env, whole, 1);
    if (result & EvalFailed) {
      whole.Clearance();
      return result;
    }
  }
  ElementWalk walk;
  if (!walk.Start(owned ? whole : variable->stored)) {
    if (owned) whole.Clearance();
    return EvalFailed;
  }
  result = 0;
  if (!walk.Empty()) result = RunForeach(this, env, walk, variable, out);
  if (owned) whole.Clearance();
  return result;
}
