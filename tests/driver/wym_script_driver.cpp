// The script test driver: loads a ScriptY application file into a fresh
// context, runs the scheduled scripts until the application quits, no
// script is left or the step limit is reached, and prints the loaded tree
// (objects with their classes and member values) to standard output.
//
//   wym_script_driver [--steps <n>] [--application] <file>
//
// The current folder is the system folder (its "work/error.log" receives
// the compile errors) and the folder scripts write their files to; the
// file's folder is the application folder. With --application the file is
// loaded into an application object as the player makes it, whose file
// search then finds the files the scripts name; otherwise into a plain
// object. Exit codes: 0 loaded and run,
// 1 the load failed, 2 the step limit was reached, 3 bad arguments; a quit
// with a code of its own exits with that code.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/app/kernel_classes.h"
#include "engine/modules/engine_modules.h"
#include "engine/script/eval/eval_context.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr uint64_t kDefaultSteps = 1000000;
// Passes over the script list; each pass steps every script once.
constexpr int kMaxPasses = 100000;

// The first named class of the object's class chain.
const char* ClassNameOf(NamedObject* object) {
  for (ObjType* type = object->MyClass(); type; type = type->SuperClass())
    if (!type->IsAnonymous()) return type->Name();
  return "?";
}

void PrintVariables(NamedObject* holder, int depth) {
  for (TreeNode* node : ChildrenOf(holder)) {
    ObjExpr* expr = ExprOf(node);
    if (!expr || expr->ExprCategory() != kCategoryVariableName) continue;
    auto* variable = static_cast<VariableName*>(static_cast<NamedObject*>(expr));
    DynamicString text;
    variable->stored.ValueName(text, holder);
    std::printf("%*s%s = %s\n", depth * 2, "", variable->Name(), text.Text());
  }
}

void PrintTree(NamedObject* object, int depth) {
  std::printf("%*s%s : %s\n", depth * 2, "", object->IsAnonymous() ? "[unnamed]" : object->Name(), ClassNameOf(object));
  NamedObject* holder = object->GetControlNode(nullptr, nullptr);
  PrintVariables(holder ? holder : object, depth + 1);
  for (TreeNode* child : ChildrenOf(object))
    if (NamedObject* named = NamedObjectOf(child); named && !named->IsExpr()) PrintTree(named, depth + 1);
}

// Steps the scheduled scripts; false when the step limit ended them.
bool RunScripts(AppContext& context) {
  for (int pass = 0; pass < kMaxPasses && !context.RunningScripts.Empty(); ++pass) {
    if (context.StateFlags & kStateQuit) return true;
    context.DoScript(nullptr);
    if (ScriptStepBudgetExhausted()) return false;
  }
  return context.RunningScripts.Empty() || (context.StateFlags & kStateQuit);
}

int Run(const char* file, uint64_t steps, bool asApplication) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(file, error);
  RegisterEngineModules();
  AppContext context;
  context.systemPath = std::filesystem::current_path(error).string();
  context.workingPath = path.parent_path().string();
  InitializeWYMKernelClasses();
  NamedObject* root = nullptr;
  if (asApplication) {
    auto* application = new AppModel("Main");
    application->flags |= kObjInternal;  // as the player's: never written
    root = application;
  } else {
    root = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context.NameTable);
  }
  context.appModel = root;
  SetScriptStepBudget(steps);
  unsigned char failed = 0;
  NamedObject* loaded = LoadEnvironment(path.string().c_str(), root, failed);
  int code = 0;
  if (failed) {
    std::printf("load failed\n");
    code = 1;
  } else {
    if (!RunScripts(context)) {
      std::printf("step limit reached\n");
      code = 2;
    }
    if (loaded) PrintTree(loaded, 0);
    if (code == 0 && context.postedQuitCode) code = *context.postedQuitCode;
  }
  SetScriptStepBudget(0);
  context.ClearAllScripts();
  context.FreeApplication();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t steps = kDefaultSteps;
  const char* file = nullptr;
  bool asApplication = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--steps") == 0 && i + 1 < argc)
      steps = std::strtoull(argv[++i], nullptr, 10);
    else if (std::strcmp(argv[i], "--application") == 0)
      asApplication = true;
    else if (!file)
      file = argv[i];
  }
  if (!file || steps == 0) {
    std::fprintf(stderr, "usage: wym_script_driver [--steps <n>] [--application] <file>\n");
    return 3;
  }
  std::fflush(stdout);
  const int code = Run(file, steps, asApplication);
  std::fflush(stdout);
  return code;
}
