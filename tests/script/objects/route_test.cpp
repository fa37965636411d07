// Routes through objects compiled from script text: a change of a source
// attribute reaches the destination's member, transformed by the route
// function, once per change even when routes form a cycle.
#include "engine/script/objects/route.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/memory.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/obj_type.h"
#include "tests/support/script_host.h"
#include "tests/support/widgets.h"

namespace {

using namespace testing_support;

// A class whose "count" lies elsewhere than a Widget's, with a Double and a Bool.
class Gadget : public NamedObject {
 public:
  using NamedObject::NamedObject;
  // The members ahead of count shift its offset. A route that stored by the source's offset
  // instead of looking the name up in the destination's class would miss it.
  double level = 0;
  // GadgetClass does not register this member, so scripts cannot set it by name; a non-zero value
  // means a stray write.
  int32_t pad = 0;
  int32_t count = 0;
  uint16_t on = 0;
};

class GadgetClass : public ObjClass {
 public:
  GadgetClass() : ObjClass("Gadget", KernelType(kKernelObject)) {
    auto* sample = new Gadget(0, nullptr, static_cast<NamedNode*>(nullptr));
    auto at = [&](const auto* member) { return FieldAt(sample, member); };
    AddField("level", KernelType(kKernelDouble), at(&sample->level), ZeroValue(), 1);
    AddField("count", KernelType(kKernelInt), at(&sample->count), ZeroValue(), 1);
    AddField("on", KernelType(kKernelBool), at(&sample->on), ZeroValue(), 1);
    TreeNode::Free(sample);
  }
  NamedObject* NewObject(const char* name, NamedObject* parent) override {
    return new Gadget(ClassID(), name, static_cast<NamedNode*>(parent));
  }
};

class RouteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The Widget fields must be declared before a test compiles text that uses them.
    widgets->DeclareFields();
    ObjType* object = KernelType(kKernelObject);
    // When the context already knows Route, the existing "route_spec" member is looked up instead
    // of being declared again. Either way routeSpecMember ends up pointing at the member that the
    // tests inspect.
    if (host.Context().GetObjectClass("Route") != KernelType(kKernelVoid)) {
      routeSpecMember = static_cast<ObjFrozenName*>(ExprOf(object->MyChild("route_spec")));
      return;
    }
    // The test's "Object" declares "route_spec" over the object's reference.
    auto* sample = new NamedObject(0, nullptr);
    const FieldPlace place = FieldAt(sample, &sample->reference);
    TreeNode::Free(sample);
    // The field is added without a type because RouteSpec does not exist yet.
    // InitializeRouteClasses runs afterwards and returns the member, whose type is RouteSpec by
    // then.
    object->AddField("route_spec", static_cast<ObjType*>(nullptr), place, ZeroValue(), 0);
    routeSpecMember = InitializeRouteClasses();
  }

  // Compiles declarations as a class body of the host's root and answers whether no error was
  // recorded. The added brace ends the body. GetSym reads the first symbol before ClassBody
  // starts, and the error list is read while the lexica is still pushed. The local text has to
  // outlive PopLexica, since the lexer was given only its character pointer.
  bool Compile(const std::string& body) {
    const std::string text = body + "\n}";
    SYCompiler compiler;
    compiler.PushLexica(text.c_str(), 1, nullptr);
    compiler.PushOwner(host.Root());
    compiler.Lexer().GetSym();
    compiler.ClassBody(false, false);
    compiler.PopOwner();
    ErrorList* errors = compiler.Lexer().Errors();
    const bool clean = !errors || !errors->Entries();
    compiler.PopLexica();
    return clean;
  }
  // Finds an object by its dotted path below the root. The cast to T is unchecked, so the caller
  // must name the class the object was really compiled with.
  template <typename T = NamedObject>
  T* At(const char* path) {
    return static_cast<T*>(NamedObjectOf(host.Root()->MyOffspring(path)));
  }
  // Goes through SetAttributeValue rather than writing the member directly, because a direct write
  // would not make a route fire.
  static bool SetInt(NamedObject* object, const char* name, int n) {
    TaggedValue value(KernelTag(kKernelInt), ZeroValue());
    value.value.i = n;
    return object->SetAttributeValue(name, value);
  }

  ScriptHost host;
  WidgetClass* widgets = new WidgetClass("Widget", KernelType(kKernelObject));
  GadgetClass* gadgets = new GadgetClass;
  ObjFrozenName* routeSpecMember = nullptr;
};

// The field text of a route's attribute, as the writer writes it.
std::string FieldText(NamedObject* object, const char* name) {
  // The member is looked up in the object's class, and its type then formats the bytes found at
  // the object's address plus the member's offset. This makes an enum come out by name, such as
  // AsIs.
  ObjExpr* field = ExprOf(object->MyClass()->SearchMember(name));
  auto* frozen = static_cast<ObjFrozenName*>(field);
  DynamicString text;
  frozen->type->ValueName(text, reinterpret_cast<char*>(object) + frozen->offset, object);
  return text.Text();
}

TEST_F(RouteTest, RegistrationGivesObjectsRouteSpecsThatRoutesDoNotHave) {
  ASSERT_NE(routeSpecMember, nullptr);
  ObjType* spec = host.Context().GetObjectClass("RouteSpec");
  ObjType* route = host.Context().GetObjectClass("Route");
  EXPECT_EQ(routeSpecMember->type, spec);
  // The same member is open to a Widget but disabled for RouteSpec and Route, so routes cannot
  // carry routes of their own.
  EXPECT_FALSE(widgets->MemberDisabled(KernelType(kKernelObject), routeSpecMember, nullptr, nullptr));
  for (ObjType* type : {spec, route})
    EXPECT_TRUE(type->MemberDisabled(KernelType(kKernelObject), routeSpecMember, nullptr, nullptr)) << type->Name();
  ObjType* function = host.Context().GetObjectClass("RouteFunc");
  ASSERT_TRUE(function && function->IsEnumType());
}

TEST_F(RouteTest, ANewRouteStartsAsIsWithUnitFactors) {
  ASSERT_TRUE(Compile("object source: Widget { object route_spec: RouteSpec { object count: Route { } } }"));
  auto* route = At<Route>("source.route_spec.count");
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->c0, 0.0f);
  EXPECT_EQ(route->c1, 1.0f);
  EXPECT_EQ(route->c2, 1.0f);
  EXPECT_EQ(route->route_func, kRouteAsIs);
  EXPECT_EQ(FieldText(route, "route_func"), "AsIs");
  EXPECT_EQ(route->ObjTag(), 0x2001u);
  EXPECT_TRUE(route->IsSingleton());
  EXPECT_TRUE(route->flags & kObjControlNode) << "a control node of its route specification";
  // "route_spec" was declared over the place of the reference member, so compiling the
  // specification fills that pointer.
  EXPECT_EQ(At("source")->reference, At("source.route_spec"));
}

TEST_F(RouteTest, AChangeReachesTheDestinationsOwnMember) {
  ASSERT_TRUE(
      Compile("object target: Gadget { }"
              " object other: Widget { }"
              " object source: Widget { object route_spec: RouteSpec {"
              "   object count: Route { dest = target; }"
              "   object label: Route { dest = target; }"
              " } }"));
  EXPECT_TRUE(SetInt(At("source"), "count", 5));
  EXPECT_EQ(At<Gadget>("target")->count, 5) << "the Gadget's count, not the Widget's place";
  EXPECT_EQ(At<Gadget>("target")->pad, 0);
  TaggedValue text(KernelTag(kKernelString), ZeroValue());
  text.value.s = NewString("x");
  // The answer is true although the Gadget has no label: it reports the store in the source
  // itself, not what became of the route.
  EXPECT_TRUE(At("source")->SetAttributeValue("label", text));
  text.Clearance();
  EXPECT_FALSE(RouteAttribute(At("source"), "label", text)) << "a Gadget has no label: the route did not fire";
  TaggedValue six(KernelTag(kKernelInt), ZeroValue());
  six.value.i = 6;
  // RouteAttribute hands the value straight to the route without setting the source's own count
  // first.
  EXPECT_TRUE(RouteAttribute(At("source"), "count", six)) << "a route fired when it stored the value";
  EXPECT_EQ(At<Gadget>("target")->count, 6);
  EXPECT_TRUE(SetInt(At("other"), "count", 1));
  EXPECT_EQ(At<Gadget>("target")->count, 6) << "an object without routes changes nothing else";
}

TEST_F(RouteTest, RouteFunctionsTransformTheValue) {
  ASSERT_TRUE(
      Compile("object target: Gadget { }"
              " object source: Gadget { object route_spec: RouteSpec {"
              "   object count: Route { dest = target; dest_attr = \"level\"; route_func = Factor; }"
              "   object on: Route { dest = target; route_func = Negative; }"
              " } }"));
  // The route sets no factors, so c0, c1 and c2 keep 0, 1 and 1, and the Int 5 arrives in level as
  // 5.0.
  EXPECT_TRUE(SetInt(At("source"), "count", 5));
  EXPECT_EQ(At<Gadget>("target")->level, 5.0) << "converted to a Double";
  // The source's flag is already False, so this set does not alter it, yet the route still fires
  // and stores the negated value.
  TaggedValue flag(KernelTag(kKernelBool), ZeroValue());
  EXPECT_TRUE(At("source")->SetAttributeValue("on", flag));
  EXPECT_EQ(At<Gadget>("target")->on, 1) << "False becomes True";
  flag.value.w = 1;
  EXPECT_TRUE(At("source")->SetAttributeValue("on", flag));
  EXPECT_EQ(At<Gadget>("target")->on, 0);
}

TEST_F(RouteTest, CustomizeAsksTheRoutesScriptMethod) {
  ASSERT_TRUE(
      Compile("object target: Gadget { }"
              " object source: Gadget { object route_spec: RouteSpec {"
              "   object count: Route { dest = target; dest_attr = \"level\"; route_func = Customize; c1 = 3;"
              "     func RouteFunc(x: Double): Double { return x * c1 + 1; } }"
              " } }"));
  // The route's method sees its own c1: 5 * 3 + 1 gives 16.
  EXPECT_TRUE(SetInt(At("source"), "count", 5));
  EXPECT_EQ(At<Gadget>("target")->level, 16.0);
}

TEST_F(RouteTest, ACycleOfRoutesStopsAtTheBusyRoute) {
  // All three objects are compiled empty first, because a's route names b before b's own body with
  // its route has been read.
  ASSERT_TRUE(Compile("object a: Widget { } object b: Widget { } object c: Widget { }"));
  // a.count -> b.count -> c.count -> a.count
  ASSERT_TRUE(
      Compile("object a: Widget { object route_spec: RouteSpec { object count: Route { dest = b; } } }"
              " object b: Widget { object route_spec: RouteSpec { object count: Route { dest = c; } } }"
              " object c: Widget { object route_spec: RouteSpec { object count: Route { dest = a; } } }"));
  // The 4 goes from a to b, on to c and back to a, where the route of a is still busy and ends the
  // round. Each busy mark must be back at 0 afterwards, or the next change would be blocked.
  EXPECT_TRUE(SetInt(At("a"), "count", 4));
  for (const char* name : {"a", "b", "c"}) EXPECT_EQ(At<Widget>(name)->count, 4) << name;
  for (const char* path : {"a.route_spec.count", "b.route_spec.count", "c.route_spec.count"})
    EXPECT_EQ(At<Route>(path)->busy, 0) << path;
}

TEST_F(RouteTest, AFreedDestinationLeavesTheRouteWithoutOne) {
  ASSERT_TRUE(
      Compile("object target: Gadget { }"
              " object source: Widget { object route_spec: RouteSpec { object count: Route { dest = target; } } }"));
  auto* route = At<Route>("source.route_spec.count");
  ASSERT_TRUE(route->IsDynamic()) << "made by a script";
  NamedObject* target = At("target");
  // The target is taken out of the tree before it is freed. Freeing it must also clear the route's
  // dest, which would otherwise dangle.
  target->Remove();
  TreeNode::Free(target);
  EXPECT_EQ(route->dest, nullptr);
  // Setting the source still succeeds without a destination; only the direct route call reports
  // that nothing took the value.
  EXPECT_TRUE(SetInt(At("source"), "count", 5));
  TaggedValue value(KernelTag(kKernelInt), ZeroValue());
  EXPECT_FALSE(RouteAttribute(At("source"), "count", value));
}

}  // namespace
