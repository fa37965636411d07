// The start the docking tests share: the drawing and interface modules
// registered, objects made through their script classes, and lengths in
// the scale unit.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/docking/dock_frame.h"
#include "engine/ui/containers/docking/dock_slot.h"
#include "engine/ui/containers/docking/dockable_frame.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/ui_module.h"

inline bool IsRowSideCode(uint16_t side) { return side == 4 || side == 8; }

// Context: the application context the case runs with (one whose timer
// events the case fires itself, for example).
template <typename Context>
class DockingTestWith : public testing::Test {
 protected:
  static constexpr EngineModule kDockingModules[] = {kDrawingModule, kUiModule};
  static void SetUpTestSuite() { RegisterModules(kDockingModules); }

  static float U(float n = 1) { return n * frame_scalars::Unit(); }

  template <typename T>
  T* Make(const char* cls, const char* name, NamedObject* parent) {
    return dynamic_cast<T*>(context_.GetObjectClass(cls)->NewObject(name, parent));
  }
  // A top (or other side) dock of the given length at the origin.
  DockFrame* NewDock(uint16_t side, float length) {
    auto* dock = Make<DockFrame>("DockFrame", "dock", nullptr);
    dock->side = side;
    dock->x = 0;
    dock->y = 0;
    dock->stored_size = IsRowSideCode(side) ? WH{length, 0} : WH{0, length};
    dock->Initialize();
    return dock;
  }
  // A plain frame of w by h units.
  Frame* NewBox(const char* name, float w, float h) {
    auto* box = Make<Frame>("Frame", name, nullptr);
    box->width = kGeoPixelZero + w;
    box->height = kGeoPixelZero + h;
    box->Initialize();
    box->SetGeometric(0, 0);
    return box;
  }
  DockableFrame* NewToolbar(const char* name, NamedObject* parent, unsigned long style) {
    auto* toolbar = Make<DockableFrame>("DockableFrame", name, parent);
    toolbar->style = style;
    return toolbar;
  }
  static std::vector<DockSlot*> Slots(DockFrame* dock) {
    std::vector<DockSlot*> slots;
    for (TreeNode* node : ChildrenOf(dock))
      if (DockSlot* slot = SlotOf(node)) slots.push_back(slot);
    return slots;
  }

  Context context_;
};

using DockingTest = DockingTestWith<AppContext>;
