/*
 * Builds a pop-up menu from a list of entries and opens it at the pointer, tied to the control
 * that asked for it. The scales reach it through the ScaleMenus() hook that InstallScaleMenus
 * fills, and other callers call OpenPopupEntryMenu directly. The platform context holds the single
 * current pop-up, so opening one menu first deletes the one before.
 */
#include "engine/ui/controls/menus/scale_menu.h"

#include <vector>

#include "engine/app/app_context.h"
#include "engine/script/script_context.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/menus/drop_sheet.h"
#include "engine/ui/controls/scales/scale.h"

namespace {

// The application colour a pop-up menu's face takes.
constexpr int kMenuFaceColourEntry = 3;

NamedObject* MakeOfClass(const char* className, const char* name, NamedObject* parent) {
  // A missing script context, an unknown class name or a type that is not an ObjClass ends in
  // null, so callers must test the result.
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass(className) : nullptr;
  auto* cls = dynamic_cast<ObjClass*>(type);
  return cls ? cls->NewObject(name, parent) : nullptr;
}

Frame* MakeMenuFrame(NamedObject* parent, unsigned long layout, unsigned short border) {
  Frame* frame = FrameOf(MakeOfClass("Frame", nullptr, parent));
  if (!frame) return nullptr;
  frame->layout = layout;
  frame->border_style = border;
  return frame;
}

// Where the pointer is on the screen, from its last position in the
// owner's window.
XY PointerOnScreen(NamedDrawingObject* owner) {
  // Subtracting the draw position turns the owner's screen position into its window's origin. With
  // the owner at 500 on the screen and 20 in the window, a pointer at 25 lands on 505.
  const XY inWindow = g_platformContext ? g_platformContext->lastPointerPosition : XY{0, 0};
  const XY screen = owner->AbsolutePosition();
  const XY drawn = owner->DrawPosition();
  return XY{inWindow.x + screen.x - drawn.x, inWindow.y + screen.y - drawn.y};
}

class PopupEntryMenus : public ScaleMenuMaker {
 public:
  NamedDrawingObject* MakeEntryMenu(NamedDrawingObject* owner, const char* const* entries, int count) override {
    // The vector lives only for this call, and the null texts leave the items with just their
    // names.
    std::vector<PopupEntry> named;
    for (int i = 0; i < count; ++i) named.push_back(PopupEntry{entries[i], nullptr});
    return OpenPopupEntryMenu(owner, named);
  }
};

}  // namespace

void InstallScaleMenus() {
  // Static, because the hook keeps this address after the function returns.
  static PopupEntryMenus maker;
  ScaleMenus() = &maker;
}

Menu* OpenPopupEntryMenu(NamedDrawingObject* owner, std::span<const PopupEntry> entries) {
  PlatformContext* context = g_platformContext;
  if (!owner || !context) return nullptr;
  // The old pop-up goes before the new one is built, so it is closed even when building then
  // fails.
  context->DeletePopMenu();
  auto* menu = dynamic_cast<Menu*>(MakeOfClass("Menu", nullptr, owner));
  if (!menu) return nullptr;
  Frame* outer = MakeMenuFrame(
      menu, kLayVertical | kLayAlignLeft | kLayAlignRight | kLayWidthAsNeeded | kLayHeightAsNeeded, kBorderExtrude);
  Frame* inner = outer ? MakeMenuFrame(outer, kLayVertical | kLayAlignLeft | kLayAlignRight | kLayHeightAsNeeded,
                                       kBorderSimple)
                       : nullptr;
  // A half-built menu is freed here, before the context has been given a pointer to it.
  if (!inner) {
    menu->RemoveForDelete();
    TreeNode::Free(menu);
    return nullptr;
  }
  if (g_appContext) outer->bkg_color = g_appContext->colorTable[kMenuFaceColourEntry];
  for (const PopupEntry& entry : entries) {
    NamedObject* item = MakeOfClass("MenuItem", entry.name, inner);
    // An item that can't be made is skipped and the menu still opens with the others.
    if (!item) continue;
    if (entry.text) item->SetText(entry.text, 0);
    item->AddConnect(owner, 1);
  }
  // Initialised from the innermost frame outwards, after the items are in place.
  inner->Initialize();
  outer->Initialize();
  menu->Initialize();
  menu->ConfigureChildren(nullptr);
  const XY at = PointerOnScreen(owner);
  menu->win_x = at.x;
  menu->win_y = at.y;
  // The context learns of the menu and its owner before the window opens.
  context->popupMenu = menu;
  context->popupMenuOwner = owner;
  context->popupMenuTarget = owner;
  menu->OpenWindow(nullptr, 1);
  return menu;
}
