// The start the tabbed frame tests share: the drawing and interface modules
// registered, and tabbed frames of named pages made
// through the script class and laid out.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/sizable.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/tabs/tab_list.h"
#include "engine/ui/containers/tabs/tabbed_frame.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/ui_module.h"
#include "tests/ui/controls/paint/paint_test_support.h"

class TabsTest : public testing::Test {
 protected:
  static constexpr EngineModule kTabsModules[] = {kDrawingModule, kUiModule};
  static void SetUpTestSuite() { RegisterModules(kTabsModules); }
  void SetUp() override {
    root_ = Make<Frame>("Frame", "root", nullptr);
    root_->Initialize();
  }
  void TearDown() override { TreeNode::Free(root_); }

  template <typename T>
  T* Make(const char* cls, const char* name, NamedObject* parent) {
    return dynamic_cast<T*>(context_.GetObjectClass(cls)->NewObject(name, parent));
  }
  Frame* NewPage(NamedObject* parent, const char* name) {
    Frame* page = Make<Frame>("Frame", name, parent);
    page->Initialize();
    return page;
  }
  // A tabbed frame of w x h pixels with a page a name, laid out.
  TabbedFrame* NewTabbed(unsigned long style, std::initializer_list<const char*> names,
                         NamedObject* sample = nullptr, float w = 300, float h = 200) {
    auto* tabs = Make<TabbedFrame>("TabbedFrame", "tabs", root_);
    tabs->style = style;
    tabs->tab_sample = sample;
    for (const char* name : names) NewPage(tabs, name);
    tabs->Initialize();
    tabs->SizeConfigure(w * PixelLength(1), h * PixelLength(1), 1);
    return tabs;
  }
  // A text button of w x h pixels that every tab copies.
  NamedDrawingObject* NewSample(float w, float h) {
    auto* sample = Make<Sizable>("ButtonText", "sample", root_);
    sample->width = PixelCode(w);
    sample->height = PixelCode(h);
    sample->Initialize();
    return sample;
  }
  static std::vector<NamedDrawingObject*> Pages(TabbedFrame* tabs) {
    std::vector<NamedDrawingObject*> pages;
    for (TreeNode* node : ChildrenOf(tabs)) {
      NamedDrawingObject* child = DrawableOf(node);
      if (child && !tabs->IsOwnPart(child) && !(child->draw_style & kDrawStyleNonClient)) pages.push_back(child);
    }
    return pages;
  }
  static std::vector<std::string> Texts(TabbedFrame* tabs) {
    std::vector<std::string> texts;
    for (const TabPair& pair : tabs->tab_list->tab_pairs) {
      const char* text = pair.button ? pair.button->GetText() : nullptr;
      texts.push_back(text ? text : "");
    }
    return texts;
  }

  AppContext context_;
  Frame* root_ = nullptr;
};
