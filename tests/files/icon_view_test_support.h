// The icon views of fixtures/icon_views.yobj compiled into a window, with
// the modules icons need.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animation_module.h"
#include "engine/app/app_context.h"
#include "engine/files/files_module.h"
#include "engine/files/icon.h"
#include "engine/files/icon_view.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/text_module.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/vector_module.h"
#include "tests/support/compile_body.h"
#include "tests/support/fake_timer_queue.h"
#include "tests/support/file_text.h"

namespace icon_view_testing {

// Finds icons for the test cases by name, so that they need not walk the tree. SetUp compiles the
// fixture text into a new window, keeps its "views" frame and then starts the window. View, Item
// and Counter look up from that frame and Child from the holder it is given, so the first three
// need a SetUp that passed. The compiled objects hang under the window and go with it in TearDown.
inline constexpr EngineModule kIconViewTestModules[] = {kDrawingModule, kVectorModule,    kUiModule,
                                                        kTextModule,    kAnimationModule, kFilesModule};

// Each test has a window of its own and may delete or restyle what is in it; the registered
// modules are shared by the suite.
class IconViewFixture : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kIconViewTestModules); }
  void SetUp() override {
    context_.LoadAppFonts();
    window_ = dynamic_cast<DrawingComposite*>(context_.GetObjectClass("Composite")->NewObject("window", nullptr));
    ASSERT_NE(window_, nullptr);
    const std::string fixture = ReadFileText(std::string(WYM_TEST_DATA) + "/../files/fixtures/icon_views.yobj");
    ASSERT_FALSE(fixture.empty());
    ASSERT_EQ(CompileBodyInto(window_, fixture, text_), 0);
    views_ = FrameOf(window_->MyChild("views"));
    ASSERT_NE(views_, nullptr);
    window_->Initialize();
    views_->ConfigureChildren(nullptr);
  }
  void TearDown() override { TreeNode::Free(window_); }

  IconView* View(const char* name) { return IconViewOf(NamedObjectOf(views_->MyChild(name))); }
  NamedObject* Child(NamedObject* holder, const char* name) { return NamedObjectOf(holder->MyChild(name)); }
  // Null when the child is of another class than T, so a test asserts the result before it uses
  // it.
  template <class T>
  T* Item(const char* view, const char* name) {
    return dynamic_cast<T*>(Child(View(view), name));
  }
  // The name must be that of an integer attribute, as the integer member is read; it is copied out
  // before Clearance.
  int Counter(const char* view, const char* name) {
    TaggedValue value;
    EXPECT_TRUE(View(view)->GetAttributeValue(name, value));
    const int count = value.value.i;
    value.Clearance();
    return count;
  }

  // Declared first and so destroyed last, after the other members.
  testing_support::FakeTimerQueue<AppContext> context_;
  DrawingComposite* window_ = nullptr;
  Frame* views_ = nullptr;
  std::string text_;
};

}  // namespace icon_view_testing
