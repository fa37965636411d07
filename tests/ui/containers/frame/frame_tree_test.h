// The start most frame tests share: the drawing and interface modules
// registered, and a root frame that the test's frames hang under.
#pragma once

#include <gtest/gtest.h>

#include "engine/app/app_context.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/ui_module.h"

class FrameTreeTest : public testing::Test {
 protected:
  static constexpr EngineModule kFrameTreeModules[] = {kDrawingModule, kUiModule};
  static void SetUpTestSuite() { RegisterModules(kFrameTreeModules); }
  void SetUp() override {
    root_ = New("root", nullptr);
    root_->Initialize();
  }
  void TearDown() override { TreeNode::Free(root_); }
  Frame* New(const char* name, NamedObject* parent) {
    return dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject(name, parent));
  }

  AppContext context_;
  Frame* root_ = nullptr;
};
