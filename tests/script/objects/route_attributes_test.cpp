// The typed route calls: each wraps its value in the script type of the
// member and hands it along the object's route, which answers whether it
// took the value; an object that is not initialised takes nothing.
#include "engine/script/objects/route_attributes.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/script/objects/route.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_date_time.h"
#include "tests/support/compile_body.h"
#include "tests/support/script_host.h"

namespace {

using namespace testing_support;

// A class with one member of each routed type.
class Holder : public NamedObject {
 public:
  using NamedObject::NamedObject;
  XYZ spot{0, 0, 0};
  XY mark{0, 0};
  double turn = 0;
  int32_t since = 0;
  uint16_t on = 0;
};

// Each field is registered by the place of a member inside a Holder. A throwaway instance supplies
// the addresses for FieldAt and is freed once the last field is added, so no AddField call may
// follow the Free.
class HolderClass : public ObjClass {
 public:
  HolderClass() : ObjClass("Holder", KernelType(kKernelObject)) {
    InitializeDateTimeClasses();
    auto* sample = new Holder(0, nullptr, static_cast<NamedNode*>(nullptr));
    auto at = [&](const auto* member) { return FieldAt(sample, member); };
    AddField("spot", KernelType(kKernelXYZScale), at(&sample->spot), ZeroValue(), 1);
    AddField("mark", KernelType(kKernelXYScale), at(&sample->mark), ZeroValue(), 1);
    AddField("turn", KernelType(kKernelAngle), at(&sample->turn), ZeroValue(), 1);
    AddField("since", KernelType(kKernelTime), at(&sample->since), ZeroValue(), 1);
    AddField("on", KernelType(kKernelBool), at(&sample->on), ZeroValue(), 1);
    TreeNode::Free(sample);
  }
  NamedObject* NewObject(const char* name, NamedObject* parent) override {
    return new Holder(ClassID(), name, static_cast<NamedNode*>(parent));
  }
};

class RouteAttributesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GetObjectClass answers the Void type for a class it does not know. The guard keeps a context
    // that already has Route from adding "route_spec" to the kernel Object type a second time.
    if (host.Context().GetObjectClass("Route") == KernelType(kKernelVoid)) {
      auto* sample = new NamedObject(0, nullptr);
      const FieldPlace place = FieldAt(sample, &sample->reference);
      TreeNode::Free(sample);
      KernelType(kKernelObject)->AddField("route_spec", static_cast<ObjType*>(nullptr), place, ZeroValue(), 0);
      InitializeRouteClasses();
    }
    // Each Route is named after the source member it listens to. None sets a dest_attr, so the
    // value lands in the target's member of the same name. The target comes first in the text
    // because the routes refer to it.
    ASSERT_EQ(CompileBodyInto(host.Root(), R"(
      object target : Holder { };
      object source : Holder {
        object route_spec : RouteSpec {
          object spot : Route { dest = target; };
          object mark : Route { dest = target; };
          object turn : Route { dest = target; };
          object since : Route { dest = target; };
          object on : Route { dest = target; };
        };
      };)",
                              text),
              0);
    source = dynamic_cast<Holder*>(NamedObjectOf(host.Root()->MyChild("source")));
    target = dynamic_cast<Holder*>(NamedObjectOf(host.Root()->MyChild("target")));
    ASSERT_TRUE(source && target);
  }

  ScriptHost host;
  // Members are built in declaration order, so the host exists before the class registers itself,
  // and both exist before SetUp compiles text that names Holder.
  HolderClass* holders = new HolderClass;
  std::string text;
  Holder* source = nullptr;
  Holder* target = nullptr;
};

TEST_F(RouteAttributesTest, EachTypedValueReachesTheRoutedMember) {
  EXPECT_TRUE(RouteXYZAttribute(source, "spot", XYZ{1, 2, 3}));
  EXPECT_TRUE(RouteXYAttribute(source, "mark", XY{4, 5}));
  EXPECT_TRUE(RouteAngleAttribute(source, "turn", 1.25));
  EXPECT_TRUE(RouteTimeAttribute(source, "since", 500));
  EXPECT_TRUE(RouteBooleanAttribute(source, "on", 1));
  EXPECT_EQ(target->spot, (XYZ{1, 2, 3}));
  EXPECT_EQ(target->mark, (XY{4, 5}));
  EXPECT_DOUBLE_EQ(target->turn, 1.25);
  EXPECT_EQ(target->since, 500);
  EXPECT_EQ(target->on, 1);
  // The lookup by member name answers the destination of the route, not the Route object itself.
  EXPECT_EQ(GetObjectByMemberName(source, "spot"), target);
}

TEST_F(RouteAttributesTest, WithoutARouteOrBeforeInitialisationNothingIsTaken) {
  // The target was compiled without a route_spec, while the source has one but no route called
  // "elsewhere". Both cases are refused.
  EXPECT_FALSE(RouteXYZAttribute(target, "spot", XYZ{1, 2, 3}));
  EXPECT_FALSE(RouteXYZAttribute(source, "elsewhere", XYZ{1, 2, 3}));
  EXPECT_EQ(GetObjectByMemberName(source, "elsewhere"), nullptr);
  // Only the flag changes here; the routes for "spot" and "on" stay in place, so the refusals
  // below come from the missing flag alone.
  source->flags &= ~kObjInitialized;
  EXPECT_FALSE(RouteXYZAttribute(source, "spot", XYZ{7, 8, 9}));
  EXPECT_FALSE(RouteBooleanAttribute(source, "on", 1));
  EXPECT_EQ(GetObjectByMemberName(source, "spot"), nullptr);
  source->flags |= kObjInitialized;
  // Zeros prove that neither the refused {7, 8, 9} nor the refused 1 was stored before the call
  // answered false.
  EXPECT_EQ(target->spot, (XYZ{0, 0, 0}));
  EXPECT_EQ(target->on, 0);
}

}  // namespace
