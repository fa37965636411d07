#include "engine/script/types/class_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/script_context.h"
#include "engine/script/types/obj_type.h"
#include "tests/support/kernel_types.h"

namespace {

using namespace testing_support;

std::string Names(const std::vector<ScriptEvent>& events) {
  std::string names;
  for (const ScriptEvent& event : events) {
    names += names.empty() ? "" : " ";
    names += event.name;
    for (const EventParameter& p : event.parameters) names += std::string(":") + p.name + "/" + p.type;
  }
  return names;
}

class ClassEventsTest : public ::testing::Test {
 protected:
  ScriptContext context;
  KernelTypes kernel;
};

// Events keep the order of their declaration; an event declared again (a
// derived registration that hands it other values) takes the old one's
// place rather than standing twice.
TEST_F(ClassEventsTest, AnEventDeclaredAgainReplacesTheFirstInItsPlace) {
  ObjClass* widget = new ObjClass("Widget", KernelType(kKernelObject));
  DeclareEvents(widget, {{"OnPress", {{"pos", "XY"}}}, {"OnShow", {}}});
  DeclareEvents(widget, {{"OnPress", {}}, {"OnKey", {{"key", "KeySym"}}}});
  EXPECT_EQ(Names(ClassEvents(widget)), "OnPress OnShow OnKey:key/KeySym");
}

}  // namespace
