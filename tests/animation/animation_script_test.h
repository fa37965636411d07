// A context with the animation classes, a root object "Main" and a "log"
// object whose text the scripts of a test extend, for the tests that drive
// animation objects through their script methods. The context's error log
// is in a folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/app/app_context.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "tests/animation/animation_test_modules.h"
#include "tests/support/file_text.h"
#include "tests/support/script_calls.h"
#include "tests/support/temp_folder.h"

// `Context` is the application context of the test (one with a timer
// queue of its own, for instance).
template <typename Context>
class AnimationScriptTestOf : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kAnimationTestModules); }

  AnimationScriptTestOf() {
    context_.systemPath = folder_.Path();
    root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_.NameTable);
    context_.appModel = root_;
    log_ = Make("log", "Object { text : String = \"\"; }");
  }
  ~AnimationScriptTestOf() override {
    context_.ClearAllScripts();
    context_.appModel = nullptr;
    TreeNode::Free(root_);
    context_.DeleteObjectInQueue();
  }

  NamedObject* Make(const char* name, const std::string& text) {
    NamedObject* made = CreateObjectFromDynamicSpec(text.c_str(), root_, name, 3);
    EXPECT_NE(made, nullptr) << text;
    return made;
  }
  static bool Run(NamedObject* object, const char* method) { return testing_support::RunScriptMethod(object, method); }
  std::string Log() { return testing_support::TextAttribute(log_); }

  // The reports of failed scripts so far.
  std::string Reports() const { return ReadFileText(folder_ / "work/error.log"); }

  TempFolder folder_;
  Context context_;
  NamedObject* root_ = nullptr;
  NamedObject* log_ = nullptr;
};

using AnimationScriptTest = AnimationScriptTestOf<AppContext>;
