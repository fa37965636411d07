// What the key-point animation tests share: a context whose timer events
// wait in a list of the test's own, on a clock the test moves, and objects
// made from script text under a root.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "tests/animation/animation_test_modules.h"
#include "tests/support/fake_timer_queue.h"

namespace keyframe_testing {

// Timer events wait in a list; the clock starts at 1000.
using TimerListContext = testing_support::FakeTimerQueue<AppContext>;

class KeyframeTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kAnimationTestModules); }

  KeyframeTest() {
    context_.now = 1000;
    root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_.NameTable);
    context_.appModel = root_;
  }
  ~KeyframeTest() override {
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
  template <class T>
  T* Find(NamedObject* holder, const char* path) {
    return dynamic_cast<T*>(NamedObjectOf(holder->MyChild(path)));
  }
  int32_t IntOf(NamedObject* object, const char* name) {
    TaggedValue value;
    if (!object || !object->GetAttributeValue(name, value)) return -999;
    const int32_t number = value.value.i;
    value.Clearance();
    return number;
  }

  TimerListContext context_;
  NamedObject* root_ = nullptr;
};

}  // namespace keyframe_testing
