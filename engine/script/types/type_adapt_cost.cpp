/*
 * Measures how far one script type is from another by walking the structure of both together.
 * TypeCost asks Equal first and then hands the pair to StructuralCost, which goes down into tuple
 * elements, array and stream elements and the alternatives of super types. Equal in turn takes a
 * cost of 0 as equality for most kinds, so the two sides call each other. Both share a per-thread
 * stack of the pairs under way, which ends cycles, and a depth count that grows with each step
 * into a nested type.
 */
#include "engine/script/types/type_adapt_cost.h"

#include <algorithm>
#include <vector>

#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_io.h"
#include "engine/script/types/type_super.h"

namespace {

// Types may contain each other (a tuple holding a stream of itself). A
// comparison that comes round to itself counts as matching, so that such
// types compare by their structure and the walk ends; past this depth the
// answer is "does not fit".
constexpr int kMaxDepth = 64;

// Part of the key of a comparison under way. TypeCost enters a pair as kCost and then asks Equal
// about the same pair; without the question in the key Equal would find that entry, take it for a
// repeat and call any two types equal.
enum class Question { kCost, kEqual, kTuple };

struct Comparison {
  Question question;
  ObjType* from;
  ObjType* to;
  bool operator==(const Comparison&) const = default;
};

// Used strictly as a stack: the innermost comparison is at the back. One per thread, so that walks
// on different threads do not see each other's pairs.
thread_local std::vector<Comparison> comparisonsUnderWay;

// Marks a comparison as under way for its lifetime; `Repeated()` tells
// whether the same comparison was already under way further out.
class ComparisonScope {
 public:
  ComparisonScope(Question question, ObjType* from, ObjType* to) : comparison_{question, from, to} {
    // The search has to come before the push, or each scope would find its own entry and report a
    // repeat.
    repeated_ =
        std::find(comparisonsUnderWay.begin(), comparisonsUnderWay.end(), comparison_) != comparisonsUnderWay.end();
    comparisonsUnderWay.push_back(comparison_);
  }
  // Removes the back entry without looking at it, which is right only while scopes end in reverse
  // order of their start. That is why they are locals and cannot be copied.
  ~ComparisonScope() { comparisonsUnderWay.pop_back(); }
  ComparisonScope(const ComparisonScope&) = delete;
  ComparisonScope& operator=(const ComparisonScope&) = delete;
  bool Repeated() const { return repeated_; }

 private:
  Comparison comparison_;
  bool repeated_ = false;
};

int TypeCost(ObjType* from, ObjType* to, int depth);
bool Equal(ObjType* a, ObjType* b, int depth);

bool SameOptional(ObjType* a, ObjType* b, int depth) {
  if (!a || !b) return !a && !b;
  return Equal(a, b, depth);
}

// The static type of a tuple element; null when it declares none.
ObjType* StaticType(ObjTupleEleName* element) { return element->declaredType ? element->GetFaceType() : nullptr; }

// Replaces a type-of expression by the type it stands for, asked without an environment. The
// answer can be null, so callers must test it afterwards.
ObjType* StaticType(ObjType* type) {
  if (type && type->ExprCategory() == kCategoryTypeOf) return type->GetFaceType(static_cast<ObjEnvironment*>(nullptr));
  return type;
}

// Walks both element lists in step. With (Int, Any) wanted and (Int, Int, Int) given, the elements
// cost 0 and 1 and the surplus adds 1, giving 2; the surplus adds 1 however many elements it has.
int TupleCost(ObjType* from, ObjType* to, int depth) {
  if (depth > kMaxDepth) return -1;
  ComparisonScope scope(Question::kTuple, from, to);
  if (scope.Repeated()) return 0;
  int cost = 0;
  ObjTupleEleName* value = from->FirstElement();
  for (ObjTupleEleName* wanted = to->FirstElement(); wanted;
       wanted = to->NextElement(wanted), value = from->NextElement(value)) {
    if (!value) return -1;
    if (wanted->IsType()) {
      if (!value->IsType()) return -1;
      const int step = TypeCost(StaticType(value), StaticType(wanted), depth + 1);
      if (step < 0) return -1;
      cost += step;
    } else if (!SameOptional(StaticType(value), StaticType(wanted), depth + 1)) {
      return -1;
    }
  }
  return value ? cost + 1 : cost;
}

// Result types are compared by pointer, not by structure. Two plain tuples pass as well, since
// then neither side is an interface.
int IOCost(ObjType* from, ObjType* to, int depth) {
  const bool fromIO = from && from->IsIOType();
  const bool toIO = to && to->IsIOType();
  if (!from || !to || fromIO != toIO) return -1;
  if (fromIO && static_cast<TypeIO*>(from)->resultType != static_cast<TypeIO*>(to)->resultType) return -1;
  return TupleCost(from, to, depth);
}

// A shorter array fits a longer one at one extra cost, a longer one never fits a shorter. With
// equal element types, 3 elements for 4 wanted cost 1, and 4 for 3 give -1.
int ArrayCost(ObjType* from, ObjType* to, int depth) {
  const int cost = TypeCost(from->ElementType(), to->ElementType(), depth + 1);
  if (cost < 0) return -1;
  const int have = from->ArrayLength();
  const int want = to->ArrayLength();
  if (have < want) return cost + 1;
  return have == want ? cost : -1;
}

// Order counts: the same alternatives declared in another order are not equal. The loop stops at
// the shorter list, so both must have ended together.
bool SameAlternatives(TypeSuper* a, TypeSuper* b, int depth) {
  ObjDeclaredName* x = a->FirstMember();
  ObjDeclaredName* y = b->FirstMember();
  for (; x && y; x = a->NextMember(x), y = b->NextMember(y))
    if (!SameOptional(x->GetFaceType(), y->GetFaceType(), depth + 1)) return false;
  return !x && !y;
}

// A cost of 0 stands for equality here: a surplus tuple element or a shorter array costs at least
// 1 and so makes the types differ. Interfaces go through IOCost because TupleCost alone would
// ignore their result types.
bool Equal(ObjType* a, ObjType* b, int depth) {
  if (a == b) return true;
  if (!a || !b || depth > kMaxDepth) return false;
  ComparisonScope scope(Question::kEqual, a, b);
  if (scope.Repeated()) return true;
  if (a->IsIOType() && b->IsIOType()) return IOCost(a, b, depth) == 0;
  if (a->IsTupleType() && b->IsTupleType()) return TupleCost(a, b, depth) == 0;
  if (a->IsArrayType() && b->IsArrayType()) return ArrayCost(a, b, depth) == 0;
  if (a->IsStreamType() && b->IsStreamType()) return TypeCost(a->ElementType(), b->ElementType(), depth + 1) == 0;
  if (a->IsSuperType() && b->IsSuperType())
    return SameAlternatives(static_cast<TypeSuper*>(a), static_cast<TypeSuper*>(b), depth);
  return false;
}

// The first alternative that fits decides, even if a later one would cost less, so the order of
// declaration matters.
int CostFromAlternative(TypeSuper* from, ObjType* to, int depth) {
  for (ObjDeclaredName* m = from->FirstMember(); m; m = from->NextMember(m)) {
    const int cost = TypeCost(m->GetFaceType(), to, depth + 1);
    if (cost >= 0) return cost;
  }
  return -1;
}

int CostToAlternative(ObjType* from, TypeSuper* to, int depth) {
  ObjDeclaredName* first = to->FirstMember();
  // A super type that lists no alternatives takes any type, at the cost of a general fit.
  if (!first) return 1;
  for (ObjDeclaredName* m = first; m; m = to->NextMember(m)) {
    const int cost = TypeCost(from, m->GetFaceType(), depth + 1);
    if (cost >= 0) return cost;
  }
  return -1;
}

// Needs two non-null types, which TypeCost has checked. The order of the tests matters: "Any" as
// the target is settled before any structure is looked at, and a super type for which no
// alternative fits still goes on to the class distance.
int StructuralCost(ObjType* from, ObjType* to, int depth) {
  ObjType* any = KernelType(kKernelAny);
  ObjType* genericSuper = KernelType(kKernelSuper);
  if (from == any && to == any) return 0;
  if (to == any) return 1;
  if (from->IsTupleType() && to->IsTupleType()) return TupleCost(from, to, depth);
  if (from->IsTupleType()) return to == KernelType(kKernelTuple) || to == genericSuper ? 1 : -1;
  // The generic "array" has no length: every array adapts to it as below.
  if (from->IsArrayType() && to->IsArrayType() && to != KernelType(kKernelArray)) return ArrayCost(from, to, depth);
  if (from->IsArrayType()) return to == KernelType(kKernelArray) || to == genericSuper ? 1 : -1;
  if (from->IsStreamType() && to->IsStreamType()) return TypeCost(from->ElementType(), to->ElementType(), depth + 1);
  if (from->IsStreamType()) return to == KernelType(kKernelStream) || to == genericSuper ? 1 : -1;
  if (from->IsSuperType()) {
    const int cost = CostFromAlternative(static_cast<TypeSuper*>(from), to, depth);
    if (cost >= 0) return cost;
  }
  if (to->IsSuperType()) {
    const int cost = CostToAlternative(from, static_cast<TypeSuper*>(to), depth);
    if (cost >= 0) return cost;
  }
  if (from->IsClass() && to->IsClass()) return from->Distance(to);
  return -1;
}

int TypeCost(ObjType* from, ObjType* to, int depth) {
  if (depth > kMaxDepth) return -1;
  from = StaticType(from);
  ComparisonScope scope(Question::kCost, from, to);
  if (scope.Repeated()) return 0;
  if (Equal(from, to, depth)) return 0;
  if (!from || !to) return -1;
  const ValueType code = from->Tag();
  // Tuples, arrays and streams can share a value type and still differ in their elements, so they
  // go on to the structural walk. For other types the same value type is enough.
  if (code != kValueTuple && code != kValueArray && code != kValueStream && from->GetValueType() == to->GetValueType())
    return 0;
  return StructuralCost(from, to, depth);
}

}  // namespace

int GetTypeAdaptCost(ObjType* from, ObjType* to) { return TypeCost(from, to, 0); }

// TupleCost reads both lists at once without a null test, so absent types are turned away here.
int GetTupleAdaptCost(ObjType* from, ObjType* to) {
  if (!from || !to) return -1;
  return TupleCost(from, to, 0);
}

int GetIOAdaptCost(ObjType* from, ObjType* to) { return IOCost(from, to, 0); }

bool TypesEqual(ObjType* a, ObjType* b) { return Equal(a, b, 0); }
