// The start the group tests share: the drawing and interface modules
// registered and a root frame 400 x 300 that the groups hang under, with
// makers of groups and of plain sized children.
#pragma once

#include <gtest/gtest.h>

#include "engine/app/app_context.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/sizable.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/ui_module.h"

class GroupTreeTest : public testing::Test {
 protected:
  static constexpr EngineModule kGroupTreeModules[] = {kDrawingModule, kUiModule};
  static void SetUpTestSuite() { RegisterModules(kGroupTreeModules); }
  void SetUp() override {
    root_ = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject("root", nullptr));
    root_->x = 0;
    root_->y = 0;
    root_->width = 400;
    root_->height = 300;
    root_->Initialize();
  }
  void TearDown() override { TreeNode::Free(root_); }

  template <typename T>
  T* Make(const char* className, const char* name, NamedObject* parent) {
    return dynamic_cast<T*>(context_.GetObjectClass(className)->NewObject(name, parent));
  }
  Sizable* Box(const char* name, NamedObject* parent, float x, float y, float w, float h) {
    auto* box = Make<Sizable>("Sizable", name, parent);
    box->x = x;
    box->y = y;
    box->width = w;
    box->height = h;
    return box;
  }

  AppContext context_;
  Frame* root_ = nullptr;
};
