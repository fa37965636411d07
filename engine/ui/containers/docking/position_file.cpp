#include "engine/ui/containers/docking/position_file.h"

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/app/app_context.h"
#include "engine/platform/win_object.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_expr.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/dock_frame.h"
#include "engine/ui/containers/docking/dock_slot.h"
#include "engine/ui/containers/docking/dockable_frame.h"
#include "engine/ui/containers/docking/workspace.h"
#include "engine/ui/containers/frame/frame_scalars.h"

namespace {

// A data attribute of a class: a native field or a member the script
// declared.
ObjName* AttributeOf(TreeNode* node) {
  ObjExpr* expr = ExprOf(node);
  if (!expr) return nullptr;
  const unsigned long category = expr->ExprCategory();
  return category == kCategoryFrozenName || category == kCategoryMemberName ? static_cast<ObjName*>(expr) : nullptr;
}

// One attribute of the position object: a child's rectangle, or "fix".
void ApplyAttribute(DockableFrame* toolbar, const char* name, const TaggedValue& value) {
  if (auto* child = DrawableOf(toolbar->MyChild(name)); child && child->parent == toolbar) {
    if (value.tag != KernelTag(kKernelXYWH) || !value.value.p) return;
    const auto* rect = static_cast<const float*>(value.value.p);
    child->x = rect[0];
    child->y = rect[1];
    if (rect[2] > 0 && rect[3] > 0)
      child->SizeConfigure(frame_scalars::UnitDecoded(rect[2]), frame_scalars::UnitDecoded(rect[3]), true);
    return;
  }
  if (std::string_view(name) != "fix") return;
  const bool set = (value.tag == KernelTag(kKernelBool) && value.value.u != 0) ||
                   (value.tag == KernelTag(kKernelWord) && value.value.w != 0);
  if (set) toolbar->style |= kDockFixed;
}

void ApplyPositions(NamedObject* positions, DockableFrame* toolbar) {
  if (!toolbar->firstChild) return;
  ObjType* type = positions->MyClass();
  if (!type) return;
  for (TreeNode* node : ChildrenOf(type)) {
    ObjName* attribute = AttributeOf(node);
    if (!attribute || !attribute->Name()) continue;
    TaggedValue value;
    attribute->GetValue(positions, value);
    ApplyAttribute(toolbar, attribute->Name(), value);
    value.Clearance();
  }
}

// The toolbar laid out again in its slot; true when the slot's dock frame
// must still stack its slots.
bool RelayoutInSlot(DockableFrame* toolbar, DockSlot* slot, WH before, bool redraw) {
  bool changed = slot->RelayoutTest(nullptr, nullptr);
  VWorkspace* space = toolbar->workspace;
  if (changed && !redraw && space) space->ConfigureChildren(nullptr);
  if (DockFrame* dock = toolbar->dock_frame) {
    const bool column = IsColumnSide(dock->side);
    const float now = column ? toolbar->content_size.w : toolbar->content_size.h;
    if (now != (column ? before.w : before.h) && space) {
      space->UpdateSelf(false);
      changed = false;
    }
  }
  if (redraw) {
    if (!changed)
      slot->UpdateSelf(false);
    else if (DockFrame* owner = slot->OwnerDock())
      owner->ActionNotify(slot, kDockRelayoutRedraw, nullptr);
    return false;
  }
  if (changed && g_appContext) g_appContext->deferredDockSlot = slot;
  return changed;
}

}  // namespace

bool LoadPositionFile(const char* path, DockableFrame* toolbar, bool relayout, bool redraw) {
  if (!path || !toolbar) return false;
  std::error_code error;
  const bool exists = std::filesystem::is_regular_file(path, error);
  if (exists)
    if (NamedObject* positions = LoadObjFromSpec(path, nullptr, -1, nullptr, kLoadInitialize)) {
      ApplyPositions(positions, toolbar);
      positions->Remove();
      TreeNode::Free(positions);
    }
  if (!relayout) return exists;
  const WH before = toolbar->content_size;
  std::string kept = std::move(toolbar->position_file);
  toolbar->position_file.clear();
  toolbar->ClearChildrenPosition();
  toolbar->position_file = std::move(kept);
  toolbar->ConfigureChildren(nullptr);
  const WH children = toolbar->ChildrenSize(false);
  const float marginsW = toolbar->LeftMargin() + toolbar->RightMargin();
  const float marginsH = toolbar->TopMargin() + toolbar->BottomMargin();
  if (children.w > 0 || children.h > 0) toolbar->SizeConfigure(children.w + marginsW, children.h + marginsH, true);
  if (DockSlot* slot = SlotOf(toolbar->parent)) return RelayoutInSlot(toolbar, slot, before, redraw) && exists;
  if (toolbar->dock_frame)
    toolbar->UpdateSelf(false);
  else if (WinObject* view = toolbar->GetViewPort())
    view->Resize(children.w + marginsW, children.h + marginsH);
  return false;
}
