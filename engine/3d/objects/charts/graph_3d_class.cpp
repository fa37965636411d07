// The script types of the charts: the enumeration "GraphType", the set
// "GraphStyle" and the class "Graph3D" (on "Group3D").
#include <utility>

#include "engine/3d/objects/charts/graph_3d.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"

namespace {

// Registers the charts' script types: the two tables feed an enumeration and a set, and
// RegisterGraph3DClasses then makes the class, declares its events and binds script names to
// Graph3D members. The order counts, because the field list refers to both new types. Nothing is
// registered unless Group3D exists and Graph3D doesn't yet, so a second call adds nothing.
constexpr std::pair<const char*, unsigned short> kGraphTypes[] = {
    {"Bar", kGraphBar},   {"StackBar", kGraphStackBar}, {"ZStackBar", kGraphZStackBar}, {"Line", kGraphLine},
    {"Pie", kGraphPie},   {"Surface", kGraphSurface},   {"Area", kGraphArea},           {"Cube", kGraphCube},
};

// These are bit numbers, whereas the chart code tests masks such as kGraphShowByHeight, so each
// number has to match its mask. Bit 3 has no name here.
constexpr std::pair<const char*, unsigned short> kGraphStyles[] = {
    {"ClusterByLine", 0},   {"ShowOneByOne", 1},  {"ShowCurrentOnly", 2}, {"ShowByHeight", 4},
    {"ShowBySweep", 5},     {"ShowByOpacity", 6}, {"ShowByOffset", 7},    {"FocusByScale", 8},
    {"FocusByEmission", 9}, {"FocusByOffset", 10}, {"FocusByGroup", 11},  {"DefaLineText", 12},
    {"DefaColText", 13},    {"AutoText", 14},     {"AutoLegend", 15},
};

}  // namespace

void RegisterGraph3DClasses() {
  ObjType* base = RegisteredType("Group3D");
  if (!base || RegisteredType("Graph3D")) return;
  auto* kinds = new TypeEnum("GraphType");
  for (const auto& [name, value] : kGraphTypes) kinds->AddName(name, value);
  auto* styles = new TypeSet("GraphStyle");
  for (const auto& [name, bit] : kGraphStyles) styles->AddName(name, bit);

  auto* cls = new MakingClass<Graph3D>("Graph3D", base);
  // The lookup goes by name, so it has to follow the making of the class: the check at the top has
  // just found no Graph3D type.
  RedeclareAsMade(RegisteredType("Graph3D"), {"spacing"});
  // FireItemEvent calls these handlers by name and passes item, line and col, so a renamed event
  // or argument has to change in both places. For a top item col is -1.
  DeclareEvents(cls, {
      {"OnItemFocus", {{"item", "Geometry"}, {"line", "Int"}, {"col", "Int"}}},
      {"OnItemLoseFocus", {{"item", "Geometry"}, {"line", "Int"}, {"col", "Int"}}},
      {"OnItemShow", {{"item", "Geometry"}, {"line", "Int"}, {"col", "Int"}}},
  });
  SampleFields<Graph3D> f(cls);
  ObjType* triple = KernelType(kKernelXYZScale);
  ObjType* number = KernelType(kKernelFloat);
  ObjType* geometry = RegisteredTypeOrObject("Geometry");
  f.Add("graph_type", kinds, &Graph3D::graph_type);
  f.Add("graph_style", styles, &Graph3D::graph_style);
  f.Add("data_sheet", RegisteredTypeOrObject("DataSheet"), &Graph3D::data_sheet);
  f.Add("data_marker", geometry, &Graph3D::data_marker);
  f.Add("size", KernelType(kKernelWHDScale), &Graph3D::size, XYZDefault(60, 60, 60));
  f.Add("depth", number, &Graph3D::depth);
  // ApplyLevelToItem works with 1 - level, so the default of 1 leaves no transparency and no show
  // offset.
  f.Add("show_level", KernelType(kKernelFloat01), &Graph3D::show_level, FloatValue(1.0f));
  f.Add("show_offset", triple, &Graph3D::show_offset);
  f.Add("focus_offset", triple, &Graph3D::focus_offset);
  // Focus multiplies the item's own scale by this, so ones leave its size alone.
  f.Add("focus_scale", triple, &Graph3D::focus_scale, XYZDefault(1, 1, 1));
  f.Add("font_name", KernelType(kKernelString), &Graph3D::font_name);
  f.AddAsMade("font_style", RegisteredTypeOr("FontStyle", kKernelAny), &Graph3D::font_style);
  f.Add("font_weight", KernelType(kKernelFontWeight), &Graph3D::font_weight);
  f.Add("font_size", KernelType(kKernelFontSize), &Graph3D::font_size);
  f.Add("char_set", RegisteredTypeOr("CharSet", kKernelAny), &Graph3D::char_set);
  f.Add("color", KernelType(kKernelColor), &Graph3D::color);
  f.Add("text_marker", geometry, &Graph3D::text_marker);
  f.Add("text_offset", triple, &Graph3D::text_offset);
  f.Add("text_zlift", number, &Graph3D::text_zlift);
}
