#include "engine/modules/engine_modules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/script/module_registry.h"
#include "engine/script/types/class_origin.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"

namespace {

// The script classes each module registers. A module of the engine without
// a row here, or a class of a row that its module no longer registers,
// fails the tests below.
struct ModuleClasses {
  const char* module;
  std::vector<const char*> classes;
};

const std::vector<ModuleClasses>& ClassesByModule() {
  static const std::vector<ModuleClasses> table = {
      {"drawing", {"Color", "RGBA", "RGB"}},
      {"vector",
       {"OutlineStyle", "CurveType", "Outline", "OutlineGroup", "OutlineCurve", "Line", "Line3D", "Curve", "Curve3D",
        "Hermite", "BSpline", "BSpline3D", "Bezier", "Bezier3D", "HotSpot", "HotSpotShape"}},
      {"ui", {"BackgroundStyle", "Frame", "BitmapSpec", "IconImage", "BitmapIcon"}},
      // "Alignment" is in no row: the interface module's tables and forms and
      // the hypertext classes each make it when the other has not.
      {"text",
       {"HTParaFormat", "Attachment", "Direction", "HTTextStyle", "HTElement", "HTString", "HTObject",
        "HTBlank", "HTTab", "HTBreak", "CountFormat", "TimeMode", "HTTime", "HTDate", "HTCount", "HTAnchor",
        "TabStyle", "HyperText", "HTParaStyle", "HTPara"}},
      {"animation",
       {"ScheduleStyle", "Event", "RepeatEvent", "EventCreate", "EventDelete", "Schedule", "Signal", "StateTransition",
        "StateMachine"}},
      {"files", {"ThumbSpec"}},
      {"media", {"GUID", "NetworkProtocol", "Player", "PlayStation"}},
      {"3d", {"Object3D", "World3D", "Orthogonal", "Perspective"}},
  };
  return table;
}

bool HasClass(AppContext& context, const char* name) { return context.GetObjectClass(name) != KernelType(kKernelVoid); }

// The engine's modules but one.
std::vector<EngineModule> EngineModulesWithout(const std::string& left) {
  std::vector<EngineModule> modules;
  for (const EngineModule& module : EngineModules())
    if (module.name != left) modules.push_back(module);
  return modules;
}

TEST(EngineModules, EveryModuleHasItsRowOfClasses) {
  RegisterEngineModules();
  std::vector<std::string> listed;
  for (const ModuleClasses& row : ClassesByModule()) listed.emplace_back(row.module);
  EXPECT_EQ(RegisteredModuleNames(), listed);
}

TEST(EngineModules, TheContextHasTheClassesOfEveryModule) {
  RegisterEngineModules();
  AppContext context;
  for (const ModuleClasses& row : ClassesByModule())
    for (const char* name : row.classes) EXPECT_TRUE(HasClass(context, name)) << row.module << ": " << name;
}

std::string OriginOf(AppContext& context, const char* name) {
  const char* origin = ClassOriginOf(context.GetObjectClass(name));
  return origin ? origin : "none";
}

// A class keeps the module that registered it, whether at a level of the
// class table, inside the kernel types (the colours) or as a unit of the 2D
// group (the frames).
TEST(EngineModules, EveryClassOfAModuleKeepsItsModuleAsItsOrigin) {
  RegisterEngineModules();
  AppContext context;
  for (const ModuleClasses& row : ClassesByModule())
    for (const char* name : row.classes) EXPECT_EQ(OriginOf(context, name), row.module) << name;
}

// The engine's own classes keep the layer that registers them, a row of
// the class table or a unit of the 2D group; a class a script declares has
// none.
TEST(EngineModules, TheEnginesOwnClassesKeepTheirLayers) {
  RegisterEngineModules();
  AppContext context;
  const struct {
    const char* name;
    const char* layer;
  } classes[] = {{"Object", "script"},      {"Dictionary", "script"}, {"Drawable", "platform"},
                 {"PageControl", "platform"}, {"Image", "platform"},   {"AppModel", "app"},
                 {"ContentControl", "app"}};
  for (const auto& c : classes) EXPECT_EQ(OriginOf(context, c.name), c.layer) << c.name;
  // Made outside every registration; the class library frees it with the
  // context.
  EXPECT_EQ(ClassOriginOf(new ObjClass("MadeOutsideTheRegistrations")), nullptr);
}

// A class made where a class with an origin was freed has the origin it was
// made in, none here, not the freed class's.
TEST(EngineModules, AClassMadeWhereAnotherWasFreedKeepsNoneOfItsOrigin) {
  RegisterEngineModules();
  AppContext context;
  ObjClass* freed = nullptr;
  {
    const ClassOrigin origin("platform");
    freed = new ObjClass("Fleeting");
  }
  ASSERT_STREQ(ClassOriginOf(freed), "platform");
  const void* address = freed;
  freed->Remove();
  TreeNode::Free(freed);
  auto* made = new ObjClass("Lasting");
  if (made != address) GTEST_SKIP() << "the new class was placed elsewhere";
  EXPECT_EQ(ClassOriginOf(made), nullptr);
}

// Without its module, a class is not there: the module's registration is
// what brings it. ("RGBA" stays: the animation value types make a colour
// word type of that name when no colours were registered.)
TEST(EngineModules, AModuleLeftOutLeavesOutItsClasses) {
  for (const ModuleClasses& row : ClassesByModule()) {
    RegisterModules(EngineModulesWithout(row.module));
    AppContext context;
    for (const char* name : row.classes) {
      if (std::string(name) == "RGBA") continue;
      EXPECT_FALSE(HasClass(context, name)) << row.module << ": " << name;
    }
  }
  RegisterEngineModules();
}

// A frame's client clip takes outlines only; without the vector module it
// takes any value.
TEST(EngineModules, AFramesClientClipIsAnOutline) {
  auto clipType = [](AppContext& context) {
    auto* field = dynamic_cast<ObjFrozenName*>(context.GetObjectClass("Frame")->SearchMember("client_clip"));
    return field ? field->type : nullptr;
  };
  RegisterEngineModules();
  {
    AppContext context;
    EXPECT_EQ(clipType(context), context.GetObjectClass("Outline"));
  }
  RegisterModules(EngineModulesWithout("vector"));
  {
    AppContext context;
    EXPECT_EQ(clipType(context), KernelType(kKernelAny));
  }
  RegisterEngineModules();
}

TEST(EngineModules, TheAnimationModuleWritesCompiledSchedules) {
  RegisterModules(EngineModulesWithout("animation"));
  EXPECT_EQ(RegisteredScheduleWriter(), nullptr);
  RegisterEngineModules();
  ASSERT_NE(RegisteredScheduleWriter(), nullptr);
  EXPECT_EQ(RegisteredScheduleWriter()({CompiledScheduleClause{.time = 5, .action = "{ x = 1; }"}}),
            "at 5 do { x = 1; };\n");
}

// What a module saw of the engine's classes when its level ran.
std::vector<std::string> g_seen;

void SeeResourceClassAt(const char* level) {
  const bool there = g_appContext && g_appContext->GetObjectClass("VResource") != KernelType(kKernelVoid);
  g_seen.push_back(std::string(level) + (there ? " after resources" : " before resources"));
}

void RegisterLevelRecorder(ModuleRegistrar& registrar) {
  registrar.Classes(ClassLevel::kResources, [] { SeeResourceClassAt("resources"); });
  registrar.Classes(ClassLevel::kSchedules, [] { SeeResourceClassAt("schedules"); });
  registrar.Classes(ClassLevel::kFileFilters, [] { SeeResourceClassAt("file filters"); });
}

// The class table's levels run in order, each after the engine's own row
// of that level.
TEST(EngineModules, ALevelRunsAfterTheEngineRowOfItsLevel) {
  const EngineModule recorder[] = {{"recorder", RegisterLevelRecorder}};
  RegisterModules(recorder);
  g_seen.clear();
  {
    AppContext context;
  }
  RegisterEngineModules();
  EXPECT_EQ(g_seen, (std::vector<std::string>{"schedules before resources", "resources after resources",
                                              "file filters after resources"}));
}

TEST(EngineModules, RegisteringAgainChangesNothing) {
  RegisterEngineModules();
  RegisterEngineModules();
  EXPECT_EQ(RegisteredModuleNames().size(), EngineModules().size());
  AppContext context;
  EXPECT_TRUE(HasClass(context, "Schedule"));
}

}  // namespace
