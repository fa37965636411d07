/*
 * Checks the functions that say what it costs to use one type where another is wanted: 0 when
 * nothing needs adapting, a positive number when it fits with adaptation, -1 when it does not fit.
 * The given type comes first and the wanted type second, and direction matters, so several pairs
 * appear both ways with different answers. Tuples and interfaces have cost functions of their own,
 * and TypesEqual is checked on the same types. Types are compared by structure; the names given
 * here only make failures readable.
 */
#include "engine/script/types/type_adapt_cost.h"

#include <gtest/gtest.h>

#include "tests/support/type_classes.h"

namespace {

using namespace testing_support;

// A tuple element that stands for a type parameter.
class TypeParameter : public ObjTupleEleName {
 public:
  // Handing `parent` to the base enters the element in that tuple, so a bare `new` is enough to
  // add one.
  TypeParameter(const char* name, NamedNode* parent, ObjType* type) : ObjTupleEleName(name, parent, type, 0) {}
  // This answer sets it apart from a plain element, which does not fit where a type parameter is
  // wanted.
  bool IsType() override { return true; }
};

// The type of an expression: stands for the expression's static type.
class ExpressionType : public ObjType {
 public:
  explicit ExpressionType(ObjType* of) : ObjType(kValueAny, nullptr), of_(of) {}
  unsigned long ExprCategory() override { return kCategoryTypeOf; }
  using ObjType::GetFaceType;
  // Supplies the type that is compared in place of this one. The using line above keeps the base
  // overloads visible, which this override would otherwise hide.
  ObjType* GetFaceType(ObjEnvironment*) override { return of_; }

 private:
  ObjType* of_;
};

class AdaptCostTest : public ::testing::Test {
 protected:
  ObjType* Int() { return KernelType(kKernelInt); }
  ObjType* Float() { return KernelType(kKernelFloat); }
  ObjType* String() { return KernelType(kKernelString); }
  // Elements go in without names, so these tuples differ only in the types, order and number of
  // their elements.
  TypeTuple* Tuple(const char* name, std::initializer_list<ObjType*> elements) {
    auto* tuple = new TypeTuple(name);
    for (ObjType* e : elements) tuple->AddElement(nullptr, e, nullptr);
    tuple->Initialize();
    return tuple;
  }
  ScriptContext context;
  TypeClassKernel kernel;
};

TEST_F(AdaptCostTest, PlainTypes) {
  auto* shape = new ObjClass("Shape", KernelType(kKernelObject));
  auto* box = new ObjClass("Box", shape);
  // Plain values compare by value code, and no numeric conversion is counted: Int to Float is -1.
  // Any takes an Int at cost 1 but does not fit where an Int is wanted. A class fits its
  // ancestors, not its descendants. Null fits only null.
  const struct {
    ObjType* from;
    ObjType* to;
    int cost;
  } table[] = {
      {Int(), Int(), 0},
      {kernel.int10, Int(), 0},  // the same value code
      {new TypeEnum("A"), new TypeEnum("B"), 0},
      {Int(), Float(), -1},
      {KernelType(kKernelAny), KernelType(kKernelAny), 0},
      {Int(), KernelType(kKernelAny), 1},
      {KernelType(kKernelAny), Int(), -1},
      {box, box, 0},
      {box, shape, 1},
      {box, KernelType(kKernelObject), 1},  // a grandparent is at distance 1 too
      {shape, box, -1},
      {Int(), shape, -1},
      {nullptr, nullptr, 0},
      {Int(), nullptr, -1},
      {nullptr, Int(), -1},
  };
  for (const auto& row : table)
    EXPECT_EQ(GetTypeAdaptCost(row.from, row.to), row.cost)
        << (row.from ? row.from->Name() : "null") << " to " << (row.to ? row.to->Name() : "null");
}

TEST_F(AdaptCostTest, ArraysAndStreams) {
  auto* ints3 = new TypeArray("Int3", Int(), 3);
  auto* floats = new TypeStream("Floats", Float());
  auto* moreInts = new TypeStream("MoreInts", Int());
  // A shorter array fits a longer one: Float3 to Float4 is 0 for the elements plus 1. Int3 to
  // Float3 fails because Int to Float already does. Streams compare by element type, so two
  // separately named Int streams cost 0.
  const struct {
    ObjType* from;
    ObjType* to;
    int cost;
  } table[] = {
      {kernel.float3, kernel.float4, 1},  // the element cost plus one
      {kernel.float4, kernel.float3, -1},
      {kernel.float3, kernel.float3, 0},
      {ints3, kernel.float3, -1},
      {kernel.float3, KernelType(kKernelArray), 1},
      {kernel.float3, KernelType(kKernelSuper), 1},
      {kernel.float3, floats, 0},  // equal as stream types of the same elements
      {kernel.ints, moreInts, 0},
      {kernel.ints, KernelType(kKernelStream), 1},
      {kernel.ints, kernel.strings, -1},
      {kernel.ints, KernelType(kKernelSuper), 1},
      {kernel.ints, Int(), -1},
      {floats, kernel.float3, 0},  // an array is a stream type too
  };
  for (const auto& row : table)
    EXPECT_EQ(GetTypeAdaptCost(row.from, row.to), row.cost) << row.from->Name() << " to " << row.to->Name();
}

TEST_F(AdaptCostTest, TuplesCompareElementByElement) {
  TypeTuple* pair = Tuple("Pair", {Int(), String()});
  TypeTuple* same = Tuple("Same", {Int(), String()});
  TypeTuple* longer = Tuple("Longer", {Int(), String(), Float(), Float()});
  TypeTuple* shorter = Tuple("Shorter", {Int()});
  TypeTuple* swapped = Tuple("Swapped", {String(), Int()});
  // For `longer`, Int and String match at cost 0 each and the two extra Floats add 1 together.
  // `shorter` lacks the String, and `swapped` fails at its first element.
  const struct {
    ObjType* from;
    ObjType* to;
    int cost;
  } table[] = {
      {same, pair, 0},
      {longer, pair, 1},  // extra elements cost one, however many
      {shorter, pair, -1},
      {swapped, pair, -1},
      {pair, KernelType(kKernelTuple), 1},
      {pair, KernelType(kKernelSuper), 1},
      {pair, Int(), -1},
  };
  for (const auto& row : table)
    EXPECT_EQ(GetTypeAdaptCost(row.from, row.to), row.cost) << row.from->Name() << " to " << row.to->Name();
  EXPECT_EQ(GetTupleAdaptCost(longer, pair), 1);
  EXPECT_EQ(GetTupleAdaptCost(nullptr, pair), -1);
  EXPECT_TRUE(TypesEqual(pair, same));
  // Equality is stricter than fitting: `longer` fits `pair` at cost 1 but is not equal to it.
  EXPECT_FALSE(TypesEqual(pair, longer));

  // Type parameters adapt by the cost of their types.
  auto* shape = new ObjClass("Shape", KernelType(kKernelObject));
  auto* box = new ObjClass("Box", shape);
  auto* wanted = new TypeTuple("Wanted");
  new TypeParameter("t", wanted, shape);
  auto* given = new TypeTuple("Given");
  new TypeParameter("t", given, box);
  auto* plain = new TypeTuple("Plain");
  plain->AddElement("t", box, nullptr);
  // Box to Shape costs 1, and that becomes the cost of the whole tuple; the other way round a
  // Shape is no Box.
  EXPECT_EQ(GetTupleAdaptCost(given, wanted), 1);
  EXPECT_EQ(GetTupleAdaptCost(wanted, given), -1);
  EXPECT_EQ(GetTupleAdaptCost(plain, wanted), -1) << "a type parameter needs a type parameter";
}

TEST_F(AdaptCostTest, SuperTypesOfferTheirAlternatives) {
  TypeSuper* textOrInt = MakeSuper("TextOrInt", {String(), Int()});
  TypeSuper* intOrText = MakeSuper("IntOrText", {Int(), String()});
  TypeSuper* sameOrder = MakeSuper("SameOrder", {String(), Int()});
  TypeSuper* ints = MakeSuper("Ints", {Int()});
  auto* shape = new ObjClass("Shape", KernelType(kKernelObject));
  auto* box = new ObjClass("Box", shape);
  TypeSuper* shapes = MakeSuper("Shapes", {shape});
  // String does not fit Int, so the search goes on to the Int alternative and gives its cost of 0.
  EXPECT_EQ(GetTypeAdaptCost(textOrInt, Int()), 0) << "the first alternative that fits";
  EXPECT_EQ(GetTypeAdaptCost(Int(), textOrInt), 0);
  // The cost of the matching alternative, Box to Shape, is passed on without a surcharge.
  EXPECT_EQ(GetTypeAdaptCost(box, shapes), 1);
  EXPECT_EQ(GetTypeAdaptCost(Float(), ints), -1);
  EXPECT_EQ(GetTypeAdaptCost(Float(), KernelType(kKernelSuper)), 1) << "no alternatives: anything fits";
  EXPECT_TRUE(TypesEqual(textOrInt, sameOrder));
  EXPECT_FALSE(TypesEqual(textOrInt, intOrText)) << "alternatives compare in order";
  EXPECT_FALSE(TypesEqual(textOrInt, ints));
}

TEST_F(AdaptCostTest, InterfacesAndExpressionTypes) {
  auto* first = new TypeIO("first", Int());
  first->AddElement("x", Float(), nullptr);
  auto* second = new TypeIO("second", Int());
  second->AddElement("x", Float(), nullptr);
  auto* noResult = new TypeIO("none");
  // Has the same element as the other two, so only the missing result can make the comparison
  // fail.
  noResult->AddElement("x", Float(), nullptr);
  // Its Float element matches as well, so the -1 below comes from its not being an interface.
  TypeTuple* tuple = Tuple("Floating", {Float()});
  EXPECT_EQ(GetIOAdaptCost(first, second), 0);
  EXPECT_EQ(GetIOAdaptCost(first, noResult), -1) << "results differ";
  EXPECT_EQ(GetIOAdaptCost(first, tuple), -1) << "only one is an interface";
  EXPECT_TRUE(TypesEqual(first, second));
  EXPECT_FALSE(TypesEqual(first, noResult));

  auto* typeOfBox = new ExpressionType(kernel.float3);
  // The expression stands for Float3, so this is Float3 to Float4: 0 for the elements plus 1.
  EXPECT_EQ(GetTypeAdaptCost(typeOfBox, kernel.float4), 1) << "the expression's static type adapts";
  EXPECT_EQ(GetTypeAdaptCost(kernel.float4, typeOfBox), -1) << "only the value type is replaced";
}

// Each tuple holds a stream of itself, so plain recursion would never end. The comparison has to
// treat a pair that is already being compared as equal and let the remaining elements decide.
TEST_F(AdaptCostTest, TypesThatContainThemselvesCompareByStructure) {
  auto* first = new TypeTuple("First");
  auto* second = new TypeTuple("Second");
  auto* firsts = new TypeStream("Firsts", first);
  auto* seconds = new TypeStream("Seconds", second);
  // Four self-references per tuple would multiply the work by four at each level if pairs in
  // progress were not remembered.
  for (int i = 0; i < 4; ++i) {
    first->AddElement(nullptr, firsts, nullptr);
    second->AddElement(nullptr, seconds, nullptr);
  }
  first->AddElement(nullptr, Int(), nullptr);
  second->AddElement(nullptr, Int(), nullptr);
  EXPECT_TRUE(TypesEqual(first, second));
  EXPECT_EQ(GetTypeAdaptCost(firsts, seconds), 0);
  // Starts like First, with a stream of itself, but has a String second where First has another
  // stream. Assuming equality for the pair in progress must not hide that difference.
  auto* third = new TypeTuple("Third");
  auto* thirds = new TypeStream("Thirds", third);
  third->AddElement(nullptr, thirds, nullptr);
  third->AddElement(nullptr, String(), nullptr);
  EXPECT_FALSE(TypesEqual(first, third));
  EXPECT_EQ(GetTypeAdaptCost(firsts, thirds), -1);
}

}  // namespace
