#include "engine/ui/containers/docking/docking_class.h"

#include <cmath>
#include <cstring>

#include "engine/app/app_setting.h"
#include "engine/app/interface_style.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/ui/containers/docking/divider.h"
#include "engine/ui/containers/docking/dock_frame.h"
#include "engine/ui/containers/docking/dock_slot.h"
#include "engine/ui/containers/docking/dockable_frame.h"
#include "engine/ui/containers/docking/floating_dock.h"
#include "engine/ui/containers/docking/workspace.h"
#include "engine/ui/containers/frame/frame_scalars.h"

namespace {

// Adds the fields of a class through a sample object of its own.
template <typename Native, typename AddFields>
ObjClass* MakeClass(const char* name, ObjType* base, AddFields addFields) {
  auto* cls = new MakingClass<Native>(name, base);
  auto* sample = new Native(cls->ClassID(), nullptr, nullptr);
  auto add = [&](const char* field, ObjType* type, const auto* at) {
    return cls->AddField(field, type, FieldAt(sample, at), ZeroValue(), 1);
  };
  addFields(*sample, add);
  TreeNode::Free(sample);
  return cls;
}

// The application's hand on its workspace's toolbars: it drops, hides and
// shows them, and copies their arrangement into the record it keeps.
unsigned long DropToolbar(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kChild, kX, kY };
  VWorkspace* space = WorkspaceOf(self);
  NamedDrawingObject* child = DrawableOf(object_natives::ObjectArg(args, kChild));
  const float x = frame_scalars::UnitDecoded(float(drawable_natives::NumberArg(args, kX).value_or(0)));
  const float y = frame_scalars::UnitDecoded(float(drawable_natives::NumberArg(args, kY).value_or(0)));
  // A drop point lies within the reach of a window, 32767 pixels either way.
  const float reach = 32767 * frame_scalars::Unit();
  if (!(std::fabs(x) <= reach && std::fabs(y) <= reach)) {
    if (space && g_scriptContext) g_scriptContext->LogFault("WorkSpace: a drop point out of reach is refused");
    object_natives::SetBool(result, false);
    return 0;
  }
  if (space && child) {
    space->PlaceChildAt(child, x, y, DrawableOf(child->parent));
    if (NamedDrawingObject* holder = child->GetViewHolder()) holder->UpdateSelf(0);
  }
  object_natives::SetBool(result, space && child);
  return 0;
}

unsigned long HideToolbar(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kToolbar, kUpdate };
  if (VWorkspace* space = WorkspaceOf(self))
    space->HideDockableFrame(DockableOf(object_natives::ObjectArg(args, kToolbar)),
                             drawable_natives::UpdateArg(args, kUpdate));
  return 0;
}

unsigned long ShowToolbar(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kName, kUpdate };
  VWorkspace* space = WorkspaceOf(self);
  DockableFrame* shown = space ? space->ShowDockableFrame(object_natives::TextArg(args, kName), nullptr, true,
                                                          drawable_natives::UpdateArg(args, kUpdate))
                               : nullptr;
  drawable_natives::SetTypedObject(result, shown, "DockableFrame");
  return 0;
}

unsigned long CollectLayout(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  VWorkspace* space = WorkspaceOf(self);
  if (space && space->config) space->config->CollectToolbarLayout();
  object_natives::SetBool(result, space && space->config);
  return 0;
}

ObjType* RegisterDockStyle() {
  auto* style = new TypeSet("DockStyle");
  style->AddName("Expandable", 0);
  style->AddName("NoClose", 1);
  style->AddName("Fixed", 2);
  style->AddName("NoDock", 3);
  return style;
}

}  // namespace

void InitializeDockingClasses() {
  ObjType* frame = RegisteredType("Frame");
  ObjType* composite = RegisteredType("Composite");
  if (!g_scriptContext || RegisteredType("DockFrame") || !frame || !composite) return;
  ObjType* drawable = KernelType(kKernelDrawable);
  ObjType* dockStyle = RegisterDockStyle();
  ObjType* dimension = KernelType(kKernelGeoDimension);
  ObjType* scalar = KernelType(kKernelGeoScalar);
  ObjClass* dock = MakeClass<DockFrame>("DockFrame", frame, [](DockFrame&, auto) {});
  RedeclareAsMade(RegisteredType("DockFrame"), {"bkg_style", "drag_style", "draw_style"});
  MakeClass<Divider>("Divider", drawable, [&](Divider& s, auto add) {
    DefaultAsMade(add("width", dimension, &s.width), &s);
    DefaultAsMade(add("bound_rect", KernelType(kKernelXYWH), &s.bound_rect), &s);
  });
  MakeClass<DockSlot>("DockSlot", drawable, [&](DockSlot& s, auto add) {
    DefaultAsMade(add("width", dimension, &s.width), &s);
    DefaultAsMade(add("height", dimension, &s.height), &s);
  });
  ObjClass* space = MakeClass<VWorkspace>("WorkSpace", frame, [&](VWorkspace& s, auto add) {
    add("top_dock", dock, &s.top_dock);
    add("left_dock", dock, &s.left_dock);
    add("right_dock", dock, &s.right_dock);
    add("bottom_dock", dock, &s.bottom_dock);
  });
  ObjClass* dockable = MakeClass<DockableFrame>("DockableFrame", frame, [&](DockableFrame& s, auto add) {
    add("style", dockStyle, &s.style);
    add("vref_width", scalar, &s.vref_width);
    add("href_height", scalar, &s.href_height);
    add("fref_width", scalar, &s.fref_width);
    add("fref_height", scalar, &s.fref_height);
  });
  RedeclareAsMade(dockable, {"border_width"});
  MakeClass<FloatingDock>("FloatingDock", composite, [](FloatingDock&, auto) {});
  RedeclareAsMade(RegisteredType("FloatingDock"), {"draw_style"});
  MakeClass<DockableMenuBar>("DockableMenuBar", dockable, [](DockableMenuBar&, auto) {});
  constexpr NativeParameter kUpdate{"update", "Bool"};
  AddNativeMethods(space,
                   {
                       {"PlaceChildAt", "Bool", DropToolbar, {{"child", "Object"}, {"x", "GeoScalar"}, {"y", "GeoScalar"}}},
                       {"HideDockableFrame", nullptr, HideToolbar, {{"toolbar", "Object"}, kUpdate}},
                       {"ShowDockableFrame", "DockableFrame", ShowToolbar, {{"name", "String"}, kUpdate}},
                       {"CollectToolbarLayout", "Bool", CollectLayout, {}},
                   },
                   1, RegisteredTypeOrAny);
}

uint16_t GetCaptionArrangement(AppSetting* setting) {
  if (VWorkspace* space = CurrentWorkspace(); space && space->config && space->config->cap_style)
    return space->config->cap_style;
  if (!setting) return kCapUseDefault;
  if (setting->currentStyle && setting->currentStyle->cap_arrange != kCapUseDefault)
    return setting->currentStyle->cap_arrange;
  const char* name = setting->interfaceStyle;
  if (!name) return kCapMSWindows;
  auto startsWith = [name](const char* prefix) { return std::strncmp(name, prefix, std::strlen(prefix)) == 0; };
  if (startsWith("Aqua")) return kCapMacOSX;
  if (startsWith("MacOS")) return kCapMacOSClassic;
  if (startsWith("MSW")) return kCapMSWindows;
  if (name[0] == 'X') return kCapXMotif;
  return kCapMSWindows;
}
