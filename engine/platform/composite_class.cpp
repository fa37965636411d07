#include "engine/platform/composite_class.h"

#include <initializer_list>
#include <utility>

#include "engine/platform/composite_records.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value.h"

namespace {

class CompositeClass : public ObjClass {
 public:
  using ObjClass::ObjClass;
  NamedObject* NewObject(const char* name, NamedObject* parent) override { return new DrawingComposite(name, parent); }
};

void MakeSet(const char* name, std::initializer_list<std::pair<const char*, unsigned short>> members) {
  auto* set = new TypeSet(name);
  for (const auto& [member, bit] : members) set->AddName(member, bit);
}

void MakeThumbViewerStyle() {
  MakeSet(
      "ThumbViewerStyle",
      {{"HideText", 0},      {"SingleColumn", 1},  {"NoThumbing", 2},     {"AsOrganizer", 3},   {"ShowOrder", 4},
       {"NoHeadFrame", 5},   {"NoButtonFrame", 6}, {"NoInfoFrame", 8},    {"AllowDragDrop", 7}, {"NoPopupInfo", 9},
       {"NoBorder", 10},     {"Small", 11},        {"Detail", 12},        {"HiddenBorder", 13}, {"NoThumbSaving", 14},
       {"ResizeObject", 15}, {"Translate", 16},    {"LosslessThumb", 17}, {"ClicktoAct", 18},   {"HideExtension", 19},
       {"ImageFileOnly", 20}});
}

void MakeWinStatus() {
  MakeSet("WinStatus", {{"Open", 0},
                        {"Iconized", 1},
                        {"Fullscreen", 2},
                        {"GrabMouse", 3},
                        {"GrabKeyboard", 4},
                        {"Active", 5},
                        {"Destroyed", 6}});
}

template <typename Field>
unsigned OffsetIn(DrawingComposite* sample, const Field* field) {
  return unsigned(reinterpret_cast<const char*>(field) -
                  reinterpret_cast<const char*>(static_cast<NamedObject*>(sample)));
}

void AddCompositeFields(ObjType* composite) {
  auto* sample = new DrawingComposite(composite->ClassID(), nullptr);
  Value unset = ZeroValue();
  unset.f = kCompositeUnset;
  composite->AddField("win_width", KernelType(kKernelGeoDimension), OffsetIn(sample, &sample->win_width), ZeroValue(),
                      1);
  composite->AddField("win_height", KernelType(kKernelGeoDimension), OffsetIn(sample, &sample->win_height), ZeroValue(),
                      1);
  composite->AddField("win_style", KernelType(kKernelWinStyle), OffsetIn(sample, &sample->win_style), ZeroValue(), 1);
  composite->AddField("win_x", KernelType(kKernelGeoScalar), OffsetIn(sample, &sample->win_x), unset, 1);
  composite->AddField("win_y", KernelType(kKernelGeoScalar), OffsetIn(sample, &sample->win_y), unset, 1);
  composite->AddField("bkg_color", KernelType(kKernelColor), OffsetIn(sample, &sample->bkg_color), ZeroValue(), 1);
  TreeNode::Free(sample);
}

}  // namespace

void InitializeCompositeClasses(const CompositeClassHooks& hooks) {
  if (!g_scriptContext || KernelType(kKernelComposite) || !KernelType(kKernelDrawable)) return;
  MakeThumbViewerStyle();
  MakeWinStatus();
  if (hooks.dialogueTypes) hooks.dialogueTypes();
  MakeSet("ObjectMapStyle", {{"XLoop", 0}, {"YLoop", 1}, {"Cache", 2}});
  auto* composite = PutKernelType(kKernelComposite, new CompositeClass("Composite", KernelType(kKernelDrawable)));
  AddCompositeFields(composite);
  if (hooks.wrapperClasses) hooks.wrapperClasses();
  InitializeObjectMapSpecClass();
  if (hooks.dialogueClasses) hooks.dialogueClasses();
}
