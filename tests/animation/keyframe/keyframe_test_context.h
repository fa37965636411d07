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

namespace keyframe_testing {

class TimerListContext : public AppContext {
 public:
  struct Armed {
    NamedObject* target;
    uint32_t code;
    uint32_t delay;
    uint32_t due;
  };
  void AddTimerEvent(uint16_t, NamedObject* target, uint32_t code, void*, uint32_t delay) override {
    armed.push_back({target, code, delay, now + delay});
  }
  void DeleteTimerEvent(NamedObject* target, uint32_t code) override {
    std::erase_if(armed, [&](const Armed& a) { return a.target == target && (int32_t(code) < 0 || a.code == code); });
  }
  // Fires the event due first, the clock moved to its due time; false when
  // none is waiting.
  bool FireNext() {
    if (armed.empty()) return false;
    const auto first = std::min_element(armed.begin(), armed.end(),
                                        [](const Armed& a, const Armed& b) { return int32_t(a.due - b.due) < 0; });
    const Armed fired = *first;
    armed.erase(first);
    if (int32_t(fired.due - now) > 0) now = fired.due;
    fired.target->WhenTimerEvent(fired.code, nullptr);
    return true;
  }
  // Fires what falls due up to `until` on the clock.
  void RunUntil(uint32_t until) {
    while (!armed.empty()) {
      const auto first = std::min_element(armed.begin(), armed.end(),
                                          [](const Armed& a, const Armed& b) { return int32_t(a.due - b.due) < 0; });
      if (int32_t(first->due - until) > 0) break;
      FireNext();
    }
    now = until;
  }
  std::vector<Armed> ArmedFor(NamedObject* target) const {
    std::vector<Armed> found;
    for (const Armed& a : armed)
      if (a.target == target) found.push_back(a);
    return found;
  }

  std::vector<Armed> armed;
  uint32_t now = 1000;
};

class KeyframeTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kAnimationTestModules); }

  KeyframeTest() {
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
