/*
 * Builds the script side of the top-level window: the sets it uses, then the class with its
 * events, fields and native methods. InitializeCompositeClasses runs the steps in an order set by
 * names, because a type has to be registered before a method signature mentions it. Field
 * positions are taken from a temporary DrawingComposite that lives only while the fields are
 * added. The method table ties each script name to a function of composite_natives.
 */
#include "engine/platform/composite_class.h"

#include <initializer_list>
#include <utility>

#include "engine/platform/composite_natives.h"
#include "engine/platform/composite_records.h"
#include "engine/platform/dialogue_class.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value.h"

namespace {

// The number beside a name is a bit position, not a mask: {"Detail", 12} stands for 1 << 12. The
// pointer is not kept, since users reach the set by its name.
void MakeSet(const char* name, std::initializer_list<std::pair<const char*, unsigned short>> members) {
  auto* set = new TypeSet(name);
  for (const auto& [member, bit] : members) set->AddName(member, bit);
}

// The list is not in bit order: NoInfoFrame is bit 8 and stands before AllowDragDrop, bit 7. The
// number counts, not the place in the list.
void MakeThumbViewerStyle() {
  MakeSet(
      "ThumbViewerStyle",
      {{"HideText", 0},      {"SingleColumn", 1},  {"NoThumbing", 2},     {"AsOrganizer", 3},   {"ShowOrder", 4},
       {"NoHeadFrame", 5},   {"NoButtonFrame", 6}, {"NoInfoFrame", 8},    {"AllowDragDrop", 7}, {"NoPopupInfo", 9},
       {"NoBorder", 10},     {"Small", 11},        {"Detail", 12},        {"HiddenBorder", 13}, {"NoThumbSaving", 14},
       {"ResizeObject", 15}, {"Translate", 16},    {"LosslessThumb", 17}, {"ClicktoAct", 18},   {"HideExtension", 19},
       {"ImageFileOnly", 20}});
}

// The positions have to agree with WinStatusBit, which native code uses for the same value. An
// open, active window is bits 0 and 5, so 1 + 32 = 33.
void MakeWinStatus() {
  MakeSet("WinStatus", {{"Open", 0},
                        {"Iconized", 1},
                        {"Fullscreen", 2},
                        {"GrabMouse", 3},
                        {"GrabKeyboard", 4},
                        {"Active", 5},
                        {"Destroyed", 6}});
}

void AddCompositeFields(ObjType* composite) {
  // A real object is needed because FieldAt works from the address of a member together with the
  // object that holds it.
  auto* sample = new DrawingComposite(composite->ClassID(), nullptr);
  Value unset = ZeroValue();
  // Position fields start as kCompositeUnset rather than 0, so that a window without a chosen
  // position differs from one placed at 0. Sizes, style and colour start at zero.
  unset.f = kCompositeUnset;
  composite->AddField("win_width", KernelType(kKernelGeoDimension), FieldAt(sample, &sample->win_width),
                      ZeroValue(), 1);
  composite->AddField("win_height", KernelType(kKernelGeoDimension), FieldAt(sample, &sample->win_height),
                      ZeroValue(), 1);
  composite->AddField("win_style", KernelType(kKernelWinStyle), FieldAt(sample, &sample->win_style), ZeroValue(),
                      1);
  composite->AddField("win_x", KernelType(kKernelGeoScalar), FieldAt(sample, &sample->win_x), unset, 1);
  composite->AddField("win_y", KernelType(kKernelGeoScalar), FieldAt(sample, &sample->win_y), unset, 1);
  composite->AddField("bkg_color", KernelType(kKernelColor), FieldAt(sample, &sample->bkg_color), ZeroValue(), 1);
  // The sample may go only after the last FieldAt call, since each of them takes addresses inside
  // it.
  TreeNode::Free(sample);
}

void AddCompositeMethods(ObjType* composite) {
  using namespace composite_natives;
  // These parameters are shared by CreateDialog and LoadDialog, which keeps the tails of the two
  // signatures alike; OpenWindow uses the title as well.
  constexpr NativeParameter kTitle{"title"};
  constexpr NativeParameter kMemo{"memo"};
  constexpr NativeParameter kStyle{"style", "DialogStyle"};
  constexpr NativeParameter kWidth{"width", "GeoScalar"};
  constexpr NativeParameter kHeight{"height", "GeoScalar"};
  // A row holds the script name, the result type (null for none), the native function and the
  // parameters with their type names. Parameter order is part of what scripts rely on: OpenWindow
  // takes h before w, while MoveWindow takes w before h.
  AddNativeMethods(
      composite,
      {
          {"MoveWindow",
           nullptr,
           MoveWindow,
           {{"x", "GeoScalar"}, {"y", "GeoScalar"}, {"w", "GeoScalar"}, {"h", "GeoScalar"}}},
          {"MoveWindowR", nullptr, MoveWindowR, {{"x", "GeoScalar"}, {"y", "GeoScalar"}}},
          {"ResizeWindow", nullptr, ResizeWindow, {{"w", "GeoScalar"}, {"h", "GeoScalar"}}},
          {"ResizeWindowR", nullptr, ResizeWindowR, {{"w", "GeoScalar"}, {"h", "GeoScalar"}}},
          {"IconizeWindow", nullptr, IconizeWindow, {}},
          {"RestoreWindow", nullptr, RestoreWindow, {}},
          {"MaximizeWindow", nullptr, MaximizeWindow, {{"fullscreen", "Bool"}}},
          {"RaiseWindow", nullptr, RaiseWindow, {}},
          {"LowerWindow", nullptr, LowerWindow, {}},
          {"OpenWindow",
           nullptr,
           OpenWindow,
           {kTitle, {"x", "GeoScalar"}, {"y", "GeoScalar"}, {"h", "GeoScalar"}, {"w", "GeoScalar"}}},
          {"GetWindowStatus", "WinStatus", GetWindowStatus, {}},
          {"CloseWindow", nullptr, CloseWindow, {}},
          {"GetWindowRect", "XYWH", GetWindowRect, {}},
          {"ShowWindowClip", nullptr, ShowWindowClip, {{"show", "Bool"}}},
          {"AddAccScript", nullptr, AddAccScript, {{"acc_key"}, {"script", "Block"}}},
          {"DeleteAcc", nullptr, DeleteAcc, {{"acc_key"}}},
          {"DispatchMessage", nullptr, DispatchMessage, {}, false},
          {"DispatchTimer", nullptr, DispatchTimer, {}, false},
          {"SetDragStyle", nullptr, SetDragStyle, {{"drag_style", "DragStyle"}}},
          {"CreateDialog",
           "CloseReason",
           CreateDialog,
           {{"dialog_type", "Type"}, kTitle, kMemo, kStyle, kWidth, kHeight}},
          // A compiled call records the folder of the calling script, where
          // a relative path is looked for.
          {"LoadDialog", "CloseReason", LoadDialog, {{"path", "FileName"}, kTitle, kMemo, kStyle, kWidth, kHeight}},
          {"OpenBrowser",
           "Strings",
           OpenBrowser,
           {{"caption"}, {"path"}, {"category"}, {"filename"}, {"setting"}, {"owner", "Object"}}},
          {"FirstTimeMessage", nullptr, FirstTimeMessage, {{"message"}, {"caption"}}},
          {"MessageBox",
           "Int",
           MessageBox,
           {{"message"},
            {"caption"},
            {"buttons"},
            {"enteract", "Int"},
            {"file"},
            {"supp1"},
            {"supp2"},
            {"supp3"},
            {"supp4"}}},
          {"StartRecord", nullptr, StartRecord, {{"file"}, {"restart", "Bool"}}},
          {"StopRecord", nullptr, StopRecord, {}},
          {"StartPlayRecord", nullptr, StartPlayRecord, {{"file"}}},
          {"StopPlayRecord", nullptr, StopPlayRecord, {}},
      },
      1, RegisteredTypeOrAny);
}

}  // namespace

void InitializeCompositeClasses() {
  // A call that comes too early returns before anything is registered, so a later one can still do
  // the whole work. Once the Composite slot is filled, further calls stop here.
  if (!g_scriptContext || KernelType(kKernelComposite) || !KernelType(kKernelDrawable)) return;
  MakeThumbViewerStyle();
  MakeWinStatus();
  // DialogStyle and CloseReason appear by name in the method table, so they have to exist before
  // AddCompositeMethods runs; the same holds for WinStatus above.
  RegisterDialogueTypes();
  MakeSet("ObjectMapStyle", {{"XLoop", 0}, {"YLoop", 1}, {"Cache", 2}});
  auto* composite = PutKernelType(
      kKernelComposite, new MakingClass<DrawingComposite, MakeForm::kByName>("Composite", KernelType(kKernelDrawable)));
  RedeclareAsMade(composite, {"draw_style"});
  // The spelling has to match the strings passed to CallWindowHandler and CallHandler, as handlers
  // are found by name. Only OnDeviceChanged declares an argument, and WhenDeviceChange fills it
  // under the same name, "driver".
  DeclareEvents(composite, {
      {"OnWindowExpose", {}},
      {"OnWindowDestroy", {}},
      {"OnWindowMinimized", {}},
      {"OnWindowEnter", {}},
      {"OnWindowLeave", {}},
      {"OnWindowActivate", {}},
      {"OnWindowDeactivate", {}},
      {"OnDeviceChanged", {{"driver", "String"}}},
      {"OnEscape", {}},
  });
  AddCompositeFields(composite);
  AddCompositeMethods(composite);
  InitializeObjectMapSpecClass();
  InitializeDialogueClasses();
}
