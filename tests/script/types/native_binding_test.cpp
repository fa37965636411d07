/*
 * Checks how native functions are bound to script classes and called. A method is declared on a
 * class with AddClass, receives interfaces that list its parameters, and is then called directly
 * or picked by SearchAdaptFuncIO from the argument types. Most calls end in one recording native,
 * which copies what it received into a static log that the tests read afterwards. The log
 * therefore has to be reset between calls whose arguments are compared. The last tests cover a
 * native that calls itself again and references carried over when a tree is copied.
 */
#include "engine/script/types/native_binding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/script/types/native_arguments.h"
#include "engine/script/types/obj_expr_tuple.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_melted_class.h"
#include "engine/script/types/object_value.h"
#include "tests/support/type_classes.h"
#include "tests/support/widgets.h"

namespace {

using namespace testing_support;

// What one native call received.
struct Received {
  std::string name;
  TypeTag* tag;
  // The raw value as passed. Pointers in it are compared for identity; text is read from the copy
  // below, since the argument may be released once the call is over.
  Value value;
  std::string text;
};

struct NativeLog {
  int calls = 0;
  bool hadArguments = false;
  NamedObject* self = nullptr;
  std::vector<Received> arguments;
  // What the native returns as its status: 0 for success, anything else is handed on to the caller
  // as a failure.
  unsigned long answer = 0;
};

// Natives are plain functions without room for test state, so the log is static. It outlives each
// test, which is why the fixture clears it.
NativeLog& Natives() {
  static NativeLog log;
  return log;
}

// Takes the counted arguments by position first and then asks for the two context entries by name.
// The result it hands back is the number of entries recorded, so a call that delivers a and c
// returns 2.
unsigned long Record(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  NativeLog& log = Natives();
  ++log.calls;
  log.self = self;
  log.hadArguments = args != nullptr;
  auto record = [&](const std::string& name, const TaggedValue* value) {
    if (!value) return;
    // Only these two kinds hold a text pointer in the value; for others the same bytes are a
    // number or an object, and reading them as text would be wrong.
    const bool text = value->Kind() == kValueString || value->Kind() == kValueTypeName;
    log.arguments.push_back({name, value->tag, value->value, text && value->value.s ? value->value.s : ""});
  };
  for (size_t position = 0; args && position < args->Count(); ++position)
    record(args->NameAt(position), args->At(position));
  // The context entries lie outside the count, so they are looked up by name. Not every call
  // carries them: the Place calls receive none although a scope and an owner are given.
  for (const char* context : {"%static_scope%", "%static_owner%"})
    if (args) record(context, args->Named(context));
  result = IntVal(int32_t(log.arguments.size()));
  return log.answer;
}

// A name qualified by a class (Class::method).
class QualifierName : public ObjExpr {
 public:
  QualifierName(const char* name, NamedNode* parent) : ObjExpr(name, parent) {}
  unsigned long ExprCategory() override { return kCategoryQualifiedName; }
};

class NativeBindingTest : public ::testing::Test {
 protected:
  // The scope and the owner are objects apart from root, which serves as self, so a test can tell
  // which of the three a native received.
  NativeBindingTest() {
    widgets = new WidgetClass("Widget", KernelType(kKernelObject));
    widgets->DeclareFields();
    root = static_cast<Widget*>(widgets->NewObject("root", nullptr));
    scope = widgets->NewObject("scope", root);
    owner = widgets->NewObject("owner", root);
    // Drops whatever an earlier test left in the static log.
    Natives() = NativeLog();
  }
  ~NativeBindingTest() override { TreeNode::Free(root); }

  // AddClass takes the result type either as a type or as a name, and a bare nullptr would fit
  // both; the typed null picks the first.
  static ObjType* NoResult() { return nullptr; }
  ObjType* Int() { return KernelType(kKernelInt); }
  ObjType* String() { return KernelType(kKernelString); }

  // A native method "Place" with one interface (a: Int, b: Int, c: Int = 7).
  ObjFrozenClass* Place() {
    // The order of AddElement is the order of the positions. Only c has a default, so calls can
    // leave out b to show what happens to a parameter with neither argument nor default.
    ObjFrozenClass* method = widgets->AddClass("Place", Int(), Record, 0);
    TypeIO* io = method->AddInterface(Int());
    io->AddElement("a", Int(), nullptr);
    io->AddElement("b", Int(), nullptr);
    io->AddElement("c", Int(), Constant(io, IntVal(7)));
    io->Initialize();
    return method;
  }
  // An expression that yields a fixed value, hung under holder so that it lives as long as the
  // tuple or interface that uses it.
  static ObjectValue* Constant(NamedObject* holder, TaggedValue value) {
    return new ObjectValue(nullptr, holder, value);
  }
  // Builds a positional call: the items have no names, and their order decides which parameter
  // each one meets.
  ObjExprTuple* Args(std::vector<TaggedValue> values) {
    auto* tuple = new ObjExprTuple(nullptr, root);
    for (TaggedValue& v : values) tuple->AppendItem(Constant(tuple, v));
    return tuple;
  }
  ObjExprTuple* NamedArgs(std::vector<std::pair<const char*, TaggedValue>> values) {
    auto* tuple = new ObjExprTuple(nullptr, root);
    // This switch makes the tuple bind by name; each item then carries the name of the parameter
    // it is meant for.
    tuple->named = 1;
    for (auto& [name, v] : values) tuple->AppendItem(new ObjectValue(name, tuple, v));
    return tuple;
  }
  // Calls with root as self and no interface chosen, in which case the method uses its first one.
  unsigned long Call(ObjClass* method, ObjExprTuple* args, TaggedValue& result) {
    return method->Call(nullptr, root, args, nullptr, result, scope, owner);
  }
  std::vector<std::string> ReceivedNames() {
    std::vector<std::string> names;
    for (const Received& r : Natives().arguments) names.push_back(r.name);
    return names;
  }
  // Finds a recorded argument by name, or null if it did not arrive. The pointer leads into the
  // log, so it is good only until the next call records or the log is reset.
  const Received* Argument(const std::string& name) {
    for (const Received& r : Natives().arguments)
      if (r.name == name) return &r;
    return nullptr;
  }

  ScriptContext context;
  // Built before the constructor body runs, which already needs KernelType for the base of Widget.
  TypeClassKernel kernel;
  WidgetClass* widgets;
  Widget* root;
  NamedObject* scope;
  NamedObject* owner;
};

// ---- Declaring --------------------------------------------------------------------------

TEST_F(NativeBindingTest, MethodsAreChildrenOfTheirClassTypedByTheirResult) {
  ObjFrozenClass* plain = widgets->AddClass("Plain", Int(), Record, 0);
  EXPECT_EQ(plain->parent, static_cast<TreeNode*>(widgets));
  EXPECT_EQ(plain->SuperClass(), Int());
  EXPECT_EQ(plain->ExprCategory(), 0x10200062u);
  EXPECT_TRUE(plain->IsFrozenClass() && plain->IsClass());
  EXPECT_EQ(plain->reserved, 0u);
  EXPECT_EQ(plain->nameFlags, 0u);
  EXPECT_FALSE(plain->IsCallbackFunction());

  // The last argument of AddClass becomes the saved flag: 0 leaves the name flags empty, 1 sets
  // kNameSaved.
  ObjFrozenClass* saved = widgets->AddClass("Saved", NoResult(), Record, 1);
  EXPECT_EQ(saved->SuperClass(), nullptr);
  EXPECT_EQ(saved->nameFlags, ValueType(kNameSaved));
  ObjFrozenClass* callback = widgets->AddCallbackClass("$OnFileDrop", nullptr, Record, 0);
  EXPECT_TRUE(callback->IsCallbackFunction());
  EXPECT_EQ(callback->nameFlags, ValueType(kNameCallback | kNameCallbackMark));

  EXPECT_EQ(widgets->AddClass("ByName", "String", Record, 0)->SuperClass(), String());
  // A type name that cannot be found does not fail the declaration; the result type becomes Any.
  EXPECT_EQ(widgets->AddClass("Unknown", "NoSuchType", Record, 0)->SuperClass(), KernelType(kKernelAny));

  TypeIO* io = plain->AddInterface(String());
  EXPECT_EQ(io->parent, static_cast<TreeNode*>(plain));
  EXPECT_EQ(io->resultType, String());
  EXPECT_TRUE(io->IsAnonymous());
  EXPECT_EQ(plain->FirstIO(), io);
  // NextIO continues from the interface FirstIO returned last, so the FirstIO call above has to
  // come before it.
  TypeIO* second = plain->AddInterface(nullptr);
  EXPECT_EQ(plain->NextIO(), second) << "each AddInterface starts one more overload";
}

TEST_F(NativeBindingTest, ObjectsByClassAndClassesByName) {
  NamedObject* made = CreateObject(widgets, "made", root);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->MyClass(), widgets);
  EXPECT_EQ(made->parent, static_cast<TreeNode*>(root));
  EXPECT_EQ(CreateObject(nullptr, "none", root), nullptr);

  // The answer is an index into the class table, not a pointer. The new class is entered there,
  // hung under the class library and found by name, all in one step.
  const unsigned long id = NewClass("Gizmo", widgets);
  ObjType* gizmo = context.ClassTableEntry(id);
  ASSERT_NE(gizmo, nullptr);
  EXPECT_STREQ(gizmo->Name(), "Gizmo");
  EXPECT_TRUE(gizmo->IsClass());
  EXPECT_EQ(gizmo->SuperClass(), widgets);
  EXPECT_EQ(gizmo->parent, static_cast<TreeNode*>(context.ClassLibrary));
  EXPECT_EQ(context.GetObjectClass("Gizmo"), gizmo);
}

TEST_F(NativeBindingTest, MethodsAreFoundUpTheClassChain) {
  ObjFrozenClass* place = Place();
  // Gadget derives from Widget and declares nothing itself, so finding Place on a gadget means the
  // search went up to the super class.
  auto* gadgets = new WidgetClass("Gadget", widgets);
  NamedObject* gadget = gadgets->NewObject("gadget", root);
  EXPECT_EQ(GetObjectMemberClass(gadget, "Place"), place);
  EXPECT_EQ(GetObjectMemberClass(gadget, "count"), nullptr) << "an attribute is no method";
  EXPECT_EQ(GetObjectMemberClass(gadget, "Missing"), nullptr);
  // An object whose class id is a bare value code has no class to search.
  auto* number = new NamedObject(kValueInt, "number", root);
  EXPECT_EQ(GetObjectMemberClass(number, "Place"), nullptr) << "value codes have no methods";

  EXPECT_TRUE(HasScriptMethod(gadget, "Place"));
  EXPECT_FALSE(HasScriptMethod(gadget, "count"));
  EXPECT_FALSE(HasScriptMethod(gadget, nullptr));
  // The object's own class, where script methods for this single object are kept; HasScriptMethod
  // must look there as well as in the declared classes.
  ObjMeltedClass* own = gadget->GetMeltedClass();
  new ObjMeltedClass("Scripted", own, KernelType(kKernelFunction));
  EXPECT_TRUE(HasScriptMethod(gadget, "Scripted"));

  // Starts with a number so that the null tag below shows that a failed read clears the output.
  TaggedValue out = IntVal(1);
  EXPECT_FALSE(gadget->GetAttributeValue("Place", out)) << "a method is no attribute";
  EXPECT_EQ(out.tag, nullptr);
}

// ---- Calling ----------------------------------------------------------------------------

TEST_F(NativeBindingTest, FewerPositionalArgumentsStillCallTheNative) {
  ObjFrozenClass* place = Place();
  TaggedValue result;
  EXPECT_EQ(Call(place, Args({IntVal(1)}), result), 0u);
  ASSERT_EQ(Natives().calls, 1);
  EXPECT_EQ(Natives().self, root);
  EXPECT_EQ(ReceivedNames(), (std::vector<std::string>{"a", "c"})) << "b has no default and is left out";
  EXPECT_EQ(Argument("a")->value.i, 1);
  EXPECT_EQ(Argument("c")->value.i, 7);
  EXPECT_EQ(result.value.i, 2) << "the native's result reaches the caller";

  Natives() = NativeLog();
  EXPECT_EQ(Call(place, Args({IntVal(1), IntVal(2), IntVal(3), IntVal(4)}), result), 0u);
  EXPECT_EQ(ReceivedNames(), (std::vector<std::string>{"a", "b", "c"})) << "extra arguments are ignored";
  EXPECT_EQ(Argument("c")->value.i, 3);

  Natives() = NativeLog();
  // Set after the reset, which would otherwise put it back to 0.
  Natives().answer = 1;
  EXPECT_EQ(Call(place, nullptr, result), 1u) << "the native's failure is passed on";
  EXPECT_EQ(ReceivedNames(), (std::vector<std::string>{"c"}));
}

// Named calls are stricter than positional ones: a parameter with neither a name in the call nor a
// default stops the call before the native runs. The order in the call does not matter, as b
// before a still arrives as a, b, c.
TEST_F(NativeBindingTest, NamedArgumentsMustNameEveryParameterWithoutDefault) {
  ObjFrozenClass* place = Place();
  TaggedValue result;
  EXPECT_EQ(Call(place, NamedArgs({{"a", IntVal(1)}, {"c", IntVal(3)}}), result), 1u);
  EXPECT_EQ(Natives().calls, 0) << "b has no default and was not named";

  EXPECT_EQ(Call(place, NamedArgs({{"b", IntVal(2)}, {"a", IntVal(1)}}), result), 0u);
  ASSERT_EQ(Natives().calls, 1);
  EXPECT_EQ(ReceivedNames(), (std::vector<std::string>{"a", "b", "c"})) << "in parameter order";
  EXPECT_EQ(Argument("a")->value.i, 1);
  EXPECT_EQ(Argument("b")->value.i, 2);
  EXPECT_EQ(Argument("c")->value.i, 7);
}

TEST_F(NativeBindingTest, ArgumentsAreConvertedToTheParameterTypes) {
  ObjFrozenClass* method = widgets->AddClass("Label", NoResult(), Record, 0);
  TypeIO* io = method->AddInterface(nullptr);
  io->AddElement("size", Int(), nullptr);
  io->AddElement("text", String(), nullptr);
  TaggedValue result;
  EXPECT_EQ(Call(method, Args({FloatVal(2.9f), TextVal("hello")}), result), 0u);
  ASSERT_EQ(Natives().calls, 1);
  EXPECT_EQ(Argument("size")->tag, KernelTag(kKernelInt));
  // The fraction is cut off and not rounded: 2.9 arrives as 2.
  EXPECT_EQ(Argument("size")->value.i, 2);
  EXPECT_EQ(Argument("text")->text, "hello");

  EXPECT_EQ(Call(method, Args({IntVal(1), IntVal(5)}), result), 1u) << "a number is no text";
  // Still 1 from the successful call before; the failed conversion must stop ahead of the native.
  EXPECT_EQ(Natives().calls, 1) << "the native is not called";

  auto* failing = new ObjExprTuple(nullptr, root);
  // A plain expression node that has nothing to evaluate to, unlike the constants used elsewhere.
  failing->AppendItem(new ObjExpr(nullptr, failing));
  EXPECT_EQ(Call(method, failing, result), 1u) << "an argument without a value fails the call";
  EXPECT_EQ(Natives().calls, 1);
}

// These three parameter kinds are not converted in the usual way: a type is given by its name as
// text, a tuple expression is passed on as the object itself, and a super type lets the value
// through with its own tag.
TEST_F(NativeBindingTest, TypeTupleAndSuperParameters) {
  auto* either = new TypeSuper("Either");
  either->AddElement(Int());
  either->AddElement(String());
  either->Initialize();
  ObjFrozenClass* method = widgets->AddClass("Make", NoResult(), Record, 0);
  TypeIO* io = method->AddInterface(nullptr);
  io->AddElement("kind", KernelType(kKernelType), nullptr);
  io->AddElement("items", KernelType(kKernelTuple), nullptr);
  io->AddElement("any", either, nullptr);

  auto* args = new ObjExprTuple(nullptr, root);
  args->AppendItem(Constant(args, TextVal("Widget")));
  auto* items = new ObjExprTuple(nullptr, args);
  items->AppendItem(Constant(items, IntVal(1)));
  args->AppendItem(items);
  args->AppendItem(Constant(args, TextVal("either")));
  TaggedValue result;
  EXPECT_EQ(Call(method, args, result), 0u);
  ASSERT_EQ(Natives().calls, 1);
  EXPECT_EQ(ReceivedNames(), (std::vector<std::string>{"kind", "items", "any", "%static_scope%", "%static_owner%"}));
  EXPECT_EQ(Argument("kind")->text, "Widget");
  EXPECT_EQ(Argument("%static_scope%")->tag, KernelTag(kKernelObject));
  EXPECT_EQ(Argument("%static_scope%")->value.p, scope);
  EXPECT_EQ(Argument("%static_owner%")->value.p, owner);
  EXPECT_EQ(Argument("items")->value.p, static_cast<NamedObject*>(items)) << "the tuple expression itself";
  EXPECT_EQ(Argument("any")->tag, KernelTag(kKernelString)) << "a super type takes the value unchanged";

  Natives() = NativeLog();
  auto* named = NamedArgs({{"kind", TextVal("Widget")}, {"any", IntVal(3)}});
  // Added last but declared second, so receiving kind, items, any shows that the parameter order
  // wins for tuples too.
  auto* namedItems = new ObjExprTuple("items", named);
  named->AppendItem(namedItems);
  EXPECT_EQ(Call(method, named, result), 0u);
  EXPECT_EQ(ReceivedNames(), (std::vector<std::string>{"kind", "items", "any"})) << "named calls pass no context";
}

// Reads the first element out of the raw tuple block, which works only while that block is alive.
// Failing with 1 when the pair is absent keeps a lost argument from passing as a number.
unsigned long FirstNumberOfPair(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  TaggedValue* pair = args->Named("pair");
  if (!pair || !pair->value.p) return 1;
  int32_t first;
  // The block is plain bytes, so the number is copied out instead of being read through a cast
  // pointer.
  std::memcpy(&first, pair->value.p, sizeof first);
  result = IntVal(first);
  return 0;
}

TEST_F(NativeBindingTest, TupleValuesLiveUntilTheCallIsOver) {
  auto* pairType = new TypeTuple("Pair");
  pairType->AddElement("n", Int(), nullptr);
  pairType->AddElement("text", String(), nullptr);
  // Settles the layout; the size and the element offset used below are read after it.
  pairType->Initialize();
  auto* block = static_cast<char*>(MemAlloc(pairType->StaticSize()));
  const int32_t n = 41;
  std::memcpy(block, &n, sizeof n);
  char* text = NewString("inside");
  // The text element holds a pointer, so it is the pointer that is copied into the block, at the
  // offset the type gives for its second element.
  std::memcpy(block + pairType->NextElement(pairType->FirstElement())->offset, &text, sizeof text);
  TaggedValue pair(pairType, ZeroValue());
  pair.value.p = block;

  ObjFrozenClass* method = widgets->AddClass("First", Int(), FirstNumberOfPair, 0);
  method->AddInterface(Int())->AddElement("pair", KernelType(kKernelTuple), nullptr);
  TaggedValue result;
  EXPECT_EQ(Call(method, Args({pair}), result), 0u);
  EXPECT_EQ(result.value.i, 41);
}

// Without an interface there is nothing to bind to, so the native runs with a null argument list
// even though one argument was passed. A method without a native function answers 1.
TEST_F(NativeBindingTest, CallsWithoutInterfaceOrNative) {
  ObjFrozenClass* bare = widgets->AddClass("Bare", NoResult(), Record, 0);
  TaggedValue result;
  EXPECT_EQ(Call(bare, Args({IntVal(1)}), result), 0u);
  EXPECT_EQ(Natives().calls, 1);
  EXPECT_FALSE(Natives().hadArguments) << "no parameters, no arguments";
  ObjFrozenClass* empty = widgets->AddClass("Empty", NoResult(), nullptr, 0);
  empty->AddInterface(nullptr);
  EXPECT_EQ(Call(empty, nullptr, result), 1u);

  // An interface given explicitly is used instead of the first.
  ObjFrozenClass* place = Place();
  // The second interface of Place. If the call fell back to the first one, the log would show a
  // and c instead of z.
  TypeIO* other = place->AddInterface(nullptr);
  other->AddElement("z", Int(), nullptr);
  Natives() = NativeLog();
  EXPECT_EQ(place->Call(nullptr, root, Args({IntVal(9)}), other, result, scope, owner), 0u);
  EXPECT_EQ(ReceivedNames(), (std::vector<std::string>{"z"}));
}

// ---- Choosing among overloads -------------------------------------------------------------

TEST_F(NativeBindingTest, OverloadsAreChosenByTheArgumentTypesInDeclarationOrder) {
  ObjFrozenClass* set = widgets->AddClass("Set", NoResult(), Record, 0);
  TypeIO* byNumber = set->AddInterface(nullptr);
  byNumber->AddElement("x", Int(), nullptr);
  TypeIO* byText = set->AddInterface(nullptr);
  byText->AddElement("x", String(), nullptr);
  TypeIO* pair = set->AddInterface(nullptr);
  pair->AddElement("x", Int(), nullptr);
  pair->AddElement("y", Int(), nullptr);

  const struct {
    std::vector<TaggedValue> args;
    TypeIO* expected;
  } cases[] = {
      {{IntVal(1)}, byNumber},
      {{TextVal("a")}, byText},
      {{IntVal(1), IntVal(2)}, pair},
      {{}, byNumber},  // natives take missing trailing arguments
  };
  for (const auto& c : cases) {
    TypeIO* chosen = nullptr;
    EXPECT_EQ(SearchAdaptFuncIO(nullptr, root, "Set", Args(c.args), chosen, nullptr, nullptr), set);
    EXPECT_EQ(chosen, c.expected) << c.args.size() << " arguments";
  }
  TypeIO* chosen = nullptr;
  // The search is stricter than the call itself: Call ignores surplus arguments, but an interface
  // with fewer parameters than arguments is never chosen here.
  EXPECT_EQ(SearchAdaptFuncIO(nullptr, root, "Set", Args({IntVal(1), IntVal(2), IntVal(3)}), chosen, nullptr, nullptr),
            nullptr)
      << "more arguments than any interface takes";
  // The text fits only byText, which takes one argument, and pair wants a number first, so nothing
  // is left.
  EXPECT_EQ(SearchAdaptFuncIO(nullptr, root, "Set", Args({TextVal("a"), IntVal(2)}), chosen, nullptr, nullptr),
            nullptr);
}

TEST_F(NativeBindingTest, ObjectArgumentsFitTheirSuperClasses) {
  auto* gadgets = new WidgetClass("Gadget", widgets);
  ObjFrozenClass* attach = widgets->AddClass("Attach", NoResult(), Record, 0);
  // The narrower class is declared first on purpose: a Gadget also fits a Widget parameter, so
  // with the order turned round the Widget interface would win for both objects.
  TypeIO* toGadget = attach->AddInterface(nullptr);
  toGadget->AddElement("to", gadgets, nullptr);
  TypeIO* toWidget = attach->AddInterface(nullptr);
  toWidget->AddElement("to", widgets, nullptr);
  auto objectArg = [&](NamedObject* object) {
    TaggedValue value;
    object->ToValue(value);
    return Args({value});
  };
  TypeIO* chosen = nullptr;
  SearchAdaptFuncIO(nullptr, root, "Attach", objectArg(gadgets->NewObject("g", root)), chosen, nullptr, nullptr);
  EXPECT_EQ(chosen, toGadget);
  SearchAdaptFuncIO(nullptr, root, "Attach", objectArg(scope), chosen, nullptr, nullptr);
  EXPECT_EQ(chosen, toWidget) << "a Widget is no Gadget";
}

// Script methods need more than natives do to be chosen: the interface must carry the compiled
// flag, and each missing argument must have a default. The test adds these one at a time, so each
// refusal has a single cause.
TEST_F(NativeBindingTest, ScriptOverloadsNeedACompiledInterfaceAndDefaults) {
  auto* go = new ObjMeltedClass("Go", widgets, KernelType(kKernelFunction));
  TypeIO* io = go->AddInterface(nullptr);
  io->AddElement("x", Int(), nullptr);
  io->AddElement("y", Int(), nullptr);
  TypeIO* chosen = nullptr;
  EXPECT_EQ(SearchAdaptFuncIO(nullptr, root, "Go", Args({IntVal(1), IntVal(2)}), chosen, nullptr, nullptr), nullptr)
      << "an interface that was not compiled is never chosen";
  io->nameFlags |= kNameCompiledInterface;
  EXPECT_EQ(SearchAdaptFuncIO(nullptr, root, "Go", Args({IntVal(1), IntVal(2)}), chosen, nullptr, nullptr), go);
  EXPECT_EQ(chosen, io);
  chosen = nullptr;
  EXPECT_EQ(SearchAdaptFuncIO(nullptr, root, "Go", Args({IntVal(1)}), chosen, nullptr, nullptr), nullptr)
      << "a script method needs a default for a missing argument";
  // Gives y, the second parameter, a default after the fact; the same call with one argument is
  // then accepted.
  io->NextElement(io->FirstElement())->valueHolder = Constant(io, IntVal(0));
  EXPECT_EQ(SearchAdaptFuncIO(nullptr, root, "Go", Args({IntVal(1)}), chosen, nullptr, nullptr), go);
}

TEST_F(NativeBindingTest, MethodsWithoutInterfaceQualifiersAndFallbacks) {
  ObjFrozenClass* any = widgets->AddClass("Any", NoResult(), Record, 0);
  // An interface of an unrelated method, used as a marker: finding it unchanged proves that the
  // search did not write to chosen.
  TypeIO* untouched = widgets->AddClass("Elsewhere", NoResult(), Record, 0)->AddInterface(nullptr);
  TypeIO* chosen = untouched;
  EXPECT_EQ(SearchAdaptFuncIO(nullptr, root, "Any", Args({TextVal("x"), IntVal(1)}), chosen, nullptr, nullptr), any);
  EXPECT_EQ(chosen, untouched) << "a native without interfaces takes any arguments";

  ObjClass* fallback = widgets->AddClass("Fallback", NoResult(), Record, 0);
  // The fallback is the answer when no method of that name exists; without one the answer is null.
  EXPECT_EQ(SearchAdaptFuncIO(nullptr, root, "Missing", nullptr, chosen, fallback, nullptr), fallback);
  EXPECT_EQ(SearchAdaptFuncIO(nullptr, root, "Missing", nullptr, chosen, nullptr, nullptr), nullptr);

  // Gadget::Show hides Widget::Show unless the call names the class.
  auto* gadgets = new WidgetClass("Gadget", widgets);
  ObjFrozenClass* widgetShow = widgets->AddClass("Show", NoResult(), Record, 0);
  widgetShow->AddInterface(nullptr);
  ObjFrozenClass* gadgetShow = gadgets->AddClass("Show", NoResult(), Record, 0);
  gadgetShow->AddInterface(nullptr);
  NamedObject* gadget = gadgets->NewObject("gadget", root);
  EXPECT_EQ(SearchAdaptFuncIO(nullptr, gadget, "Show", nullptr, chosen, nullptr, nullptr), gadgetShow);
  // Written in capitals while the class is called Widget, so class names in a qualifier match
  // without regard to case.
  auto* qualifier = new QualifierName("WIDGET", root);
  EXPECT_EQ(SearchAdaptFuncIO(nullptr, gadget, "Show", nullptr, chosen, nullptr, qualifier), widgetShow);
  auto* stranger = new QualifierName("Stranger", root);
  // Gadget has a Show and a fallback is given, yet a qualifier that names no class of the object
  // yields neither.
  EXPECT_EQ(SearchAdaptFuncIO(nullptr, gadget, "Show", nullptr, chosen, fallback, stranger), nullptr);
}

// A native whose call moves the class epoch and calls it again: the
// outer call still reads its argument by name afterwards.
struct Reentry {
  ObjFrozenClass* method = nullptr;
  NamedObject* self = nullptr;
  // Counts entries into the native. Starting at 0 allows one nested call; starting at 1 prevents
  // it.
  int depth = 0;
  std::string nameAfterInner;
  int32_t valueAfterInner = 0;
};

Reentry& Reentrant() {
  static Reentry state;
  return state;
}

// Only the first entry nests. It moves the epoch, calls the method again without arguments, so the
// inner call gets the default 5, and then reads its own argument, which must still be named "a"
// and hold 9.
unsigned long CallAgain(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  Reentry& state = Reentrant();
  if (state.depth++ == 0) {
    // Has to come before the nested call, so that the inner call finds the epoch changed while the
    // outer one is still using its parameter names.
    MoveClassEpoch();
    TaggedValue inner;
    state.method->Call(nullptr, state.self, nullptr, nullptr, inner, nullptr, nullptr);
    const TaggedValue* a = args ? args->Named("a") : nullptr;
    state.nameAfterInner = args && args->Count() ? args->NameAt(0) : "";
    // The value -1 marks an argument that could no longer be found by name; neither the default 5
    // nor the passed 9 can be mistaken for it.
    state.valueAfterInner = a ? a->value.i : -1;
  }
  result = IntVal(0);
  return 0;
}

TEST_F(NativeBindingTest, ACallKeepsItsParameterNamesWhileANestedCallMovesTheClassEpoch) {
  ObjFrozenClass* again = widgets->AddClass("Again", Int(), CallAgain, 0);
  TypeIO* io = again->AddInterface(Int());
  io->AddElement("a", Int(), Constant(io, IntVal(5)));
  io->Initialize();
  // The state is static, so it is cleared before the method and the object are filled in.
  Reentrant() = Reentry();
  Reentrant().method = again;
  Reentrant().self = root;
  TaggedValue result;
  EXPECT_EQ(Call(again, Args({IntVal(9)}), result), 0u);
  // One entry for the outer call and one for the nested call.
  EXPECT_EQ(Reentrant().depth, 2);
  EXPECT_EQ(Reentrant().nameAfterInner, "a");
  EXPECT_EQ(Reentrant().valueAfterInner, 9);
  // Later calls describe the interface anew and still bind by name.
  Reentrant().depth = 1;
  EXPECT_EQ(Call(again, Args({IntVal(3)}), result), 0u);
}

// ---- Attributes across copies ----------------------------------------------------------------

TEST_F(NativeBindingTest, ReferencesIntoACopiedTreeFollowTheCopy) {
  auto* source = static_cast<Widget*>(widgets->NewObject("source", root));
  auto* a = static_cast<Widget*>(widgets->NewObject("a", source));
  auto* b = static_cast<Widget*>(widgets->NewObject("b", source));
  auto* copy = static_cast<Widget*>(widgets->NewObject("copy", root));
  auto* a2 = static_cast<Widget*>(widgets->NewObject("a", copy));
  auto* b2 = static_cast<Widget*>(widgets->NewObject("b", copy));
  SetPartner(widgets, a, b);
  // Starts on an object outside both trees, so a change made by ModifyMember can be seen.
  SetPartner(widgets, a2, scope);

  widgets->ModifyMember(a2, a);
  EXPECT_EQ(a2->partner, scope) << "only while a copy is under way";
  // These two mark a copy as under way and name its two roots; ModifyMember needs both to
  // translate a reference from one tree to the other.
  context.CopyTop = copy;
  context.CopyTopSource = source;
  widgets->ModifyMember(a2, a);
  EXPECT_EQ(a2->partner, b2);
  // The owner lies outside source and has no counterpart in the copy, so a2 keeps the partner it
  // already had.
  SetPartner(widgets, a, owner);
  widgets->ModifyMember(a2, a);
  EXPECT_EQ(a2->partner, b2) << "a reference out of the source tree is left alone";
  // Ends the copy, so the context holds no pointers to these trees when the fixture frees them.
  context.CopyTop = context.CopyTopSource = nullptr;
}

}  // namespace
