/*
 * Gives scripts the window style set and the two window classes, whose NewObject overrides build
 * the matching C++ object when a script creates one. The classes form a chain: WinObject carries
 * the script-visible fields, and WinOSObject is declared with it as its base.
 */
#include "engine/platform/window_classes.h"

#include <utility>

#include "engine/platform/win_os_object.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value.h"

namespace {

// The members of WinStyle in the order scripts list them, with their bits.
constexpr std::pair<const char*, unsigned short> kWinStyleMembers[] = {
    {"EnableEsc", 25},    {"Child", 0},      {"Popup", 2},       {"Floating", 3},       {"KeepZOrder", 4},
    {"FullScreen", 5},    {"Iconized", 6},   {"HasBorder", 7},   {"HasThickBorder", 8}, {"HasCaption", 9},
    {"Transparent", 11},  {"SaveUnder", 12}, {"NoActivate", 13}, {"View2DOnly", 14},    {"View3DOnly", 23},
    {"SingleBuffer", 15}, {"Center", 16},    {"MaxWidth", 17},   {"MaxHeight", 18},     {"Hidden", 19},
    {"WinWrapper", 20},   {"WYMWindow", 22},
};

// Null for a null parent and for one that is not a drawing object; the new window is then built
// without a parent.
NamedDrawingObject* DrawingParent(NamedObject* parent) { return dynamic_cast<NamedDrawingObject*>(parent); }

class WinObjectClass : public ObjClass {
 public:
  using ObjClass::ObjClass;
  NamedObject* NewObject(const char* name, NamedObject* parent) override {
    return new WinObject(name, DrawingParent(parent));
  }
};

class WinOSObjectClass : public ObjClass {
 public:
  using ObjClass::ObjClass;
  NamedObject* NewObject(const char* name, NamedObject* parent) override {
    return new WinOSObject(name, DrawingParent(parent));
  }
};

}  // namespace

void InitializeWindowClasses() {
  if (!g_scriptContext || KernelType(kKernelWinObject)) return;
  auto* styleSet = new TypeSet("WinStyle");
  // Names map to bit numbers, not masks: HasCaption is added as 9, which C++ code tests as 1ul <<
  // 9, or 512. The table and WinStyleBit must therefore agree.
  for (const auto& [name, bit] : kWinStyleMembers) styleSet->AddName(name, bit);
  PutKernelType(kKernelWinStyle, styleSet);

  auto* winObject = new WinObjectClass("WinObject", KernelType(kKernelObject));
  PutKernelType(kKernelWinObject, winObject);
  // The fields' places inside a window object, measured on one made for
  // the purpose.
  auto* sample = new WinObject(winObject->ClassID(), nullptr);
  // Reads addresses inside the sample, so the sample must live until the last AddField.
  auto offset = [&](const auto* field) { return FieldAt(sample, field); };
  winObject->AddField("width", KernelType(kKernelGeoDimension), offset(&sample->width), ZeroValue(), 1);
  winObject->AddField("height", KernelType(kKernelGeoDimension), offset(&sample->height), ZeroValue(), 1);
  winObject->AddField("style", styleSet, offset(&sample->style), ZeroValue(), 1);
  TreeNode::Free(sample);

  // Needs the finished WinObject class as its base, so it comes last.
  new WinOSObjectClass("WinOSObject", winObject);
}
