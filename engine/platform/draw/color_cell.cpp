#include "engine/platform/draw/color_cell.h"

#include <cctype>
#include <string>

#include "engine/platform/draw/color.h"
#include "engine/platform/draw/named_colors.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

NamedObject* g_colorList = nullptr;

std::string Lower(const char* text) {
  std::string lower(text ? text : "");
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

ColorCell::ColorCell(const char* name, NamedObject* parent)
    : NamedObject(ClassIdByName("ColorCell"), name, static_cast<NamedNode*>(parent)) {}

void ColorCell::Initialize() {
  SetSingleton();
  color = AllocColor(rgba.red, rgba.green, rgba.blue);
  if (NamedObject* parent = NamedObjectOf(Parent())) parent->AddControlNode(this);
  NamedObject::Initialize();
}

uint32_t ColorCell::RGBAColor() const { return RGBAWord(rgba); }

void LoadNamedColors(NamedObject* list) {
  if (!list) return;
  for (const NamedColor& entry : NamedColors()) {
    auto* cell = new ColorCell(entry.name, list);
    cell->rgba = entry.rgba;
    cell->Initialize();
  }
}

ColorCell* FindColorCell(NamedObject* list, const char* name) {
  if (!list || !name) return nullptr;
  NamedObject* found = NamedObjectOf(list->MyChild(Lower(name).c_str()));
  return found && found->ClassID() == ClassIdByName("ColorCell") ? static_cast<ColorCell*>(found) : nullptr;
}

void SetColorList(NamedObject* list) { g_colorList = list; }
NamedObject* GetColorList() { return g_colorList; }

void RegisterColorCellClass() {
  auto* type = new MakingClass<ColorCell, MakeForm::kByName>("ColorCell", KernelType(kKernelObject));
  type->DisableMember("route_spec");
  // The field's place inside a cell, measured on one made for the purpose.
  auto* sample = new ColorCell(nullptr, nullptr);
  DefaultAsMade(type->AddField("rgba", KernelType(kKernelRGBA), FieldAt(sample, &sample->rgba), ZeroValue(), 1),
                sample);
  TreeNode::Free(sample);
}
