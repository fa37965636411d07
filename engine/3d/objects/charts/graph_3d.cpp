/*
 * Turns a data sheet into chart children on demand and discards them when something they depend on
 * changes. GatherData condenses the sheet into a GraphData, which BuildGraph passes to the text,
 * legend and geometry builders. The built_ flag makes repeated build calls cheap, and ClearGraph
 * resets it so that the next draw or transparency query builds again. Pointers to generated items
 * are not owned, so removal and clearing drop them before the children go.
 */
#include "engine/3d/objects/charts/graph_3d.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/3d/geometry/extrusion_surface.h"
#include "engine/3d/scene/scene_members.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/core/memory.h"
#include "engine/platform/data_sheet.h"
#include "engine/platform/drawable_child_search.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

// ---- Data

bool GraphData::HasValue(int i, int j) const {
  // Lines may be shorter than the column count: with 5 columns and a line of 3 values, j = 3 gives
  // false. The test of i comes first because it guards the indexing of lines.
  return i >= 0 && i < LineCount() && j >= 0 && size_t(j) < lines[size_t(i)]->Values().size();
}

// Does no range check, so HasValue(i, j) must hold first.
float GraphData::Value(int i, int j) const { return lines[size_t(i)]->Values()[size_t(j)]; }

float GraphData::HeightBase(float most) const {
  // A greatest value of 0.8 truncates to 0 in GatherData; given that 0, this falls through and
  // returns 0.8 if no value has a larger magnitude. Values of -3 and -8 give 8.
  if (most > 0) return most;
  float magnitude = 0;
  for (DataLine* line : lines)
    for (float v : line->Values()) magnitude = std::max(magnitude, std::fabs(v));
  return magnitude > 0 ? magnitude : 1.0f;
}

ExtrusionSurface* ExtrusionSurfaceOf(Object3D* object) {
  auto* shape = dynamic_cast<Shape3D*>(object);
  return shape ? dynamic_cast<ExtrusionSurface*>(shape->surface) : nullptr;
}

bool IsGraphItem(TreeNode* node) {
  auto* object = AsObject3D(node);
  return object && (object->state & kDrawStateChartItem);
}

Graph3D* AsGraph3D(TreeNode* node) { return dynamic_cast<Graph3D*>(NamedObjectOf(node)); }

// ---- Construction and object model

Graph3D::Graph3D(unsigned long classId, const char* name, NamedObject* parent) : Group3D(classId, name, parent) {
  spacing = 0.1f;
}

Graph3D::Graph3D(const char* name, NamedObject* parent)
    : Graph3D(RegisteredType("Graph3D") ? RegisteredType("Graph3D")->ClassID() : 0, name, parent) {}

void Graph3D::Initialize() { Object3D::Initialize(); }

void Graph3D::Clearance() {
  pieStart_.clear();
  pieSweep_.clear();
  MemFree(font_name);
  font_name = nullptr;
  Geometry3D::Clearance();
}

void Graph3D::BeforeChildClearance() {
  // Each reference is given back once; the null left in the field prevents a second release.
  for (NamedObject** field : {&data_sheet, &data_marker, &text_marker})
    if (*field) {
      (*field)->SubRefObject(this);
      *field = nullptr;
    }
  currentItem_ = nullptr;
  pointerItem_ = nullptr;
  textGroup_ = nullptr;
  Group3D::BeforeChildClearance();
}

void* Graph3D::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** field : {&data_sheet, &data_marker, &text_marker})
    if (gone && *field == gone) {
      *field = nullptr;
      // Only clears, with no rebuild here; the next draw builds from whatever references remain.
      if (flags & kObjInitialized) ClearGraph();
      return nullptr;
    }
  return Group3D::RefObjectDeleted(gone);
}

void Graph3D::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** field : {&data_sheet, &data_marker, &text_marker})
    if (old && *field == old) {
      *field = now;
      if (flags & kObjInitialized) ClearGraph();
      return;
    }
  Group3D::RefObjectChanged(old, now);
}

bool Graph3D::WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) {
  // Runs before the base class handles the removal, because the search reads the parent links of
  // the remembered items.
  ForgetItem(child);
  return Group3D::WhenChildRemoved(child, update, region);
}

void Graph3D::ForgetItem(NamedObject* child) {
  if (!child) return;
  // Walks up from the item, so removing a whole cluster also forgets a current item nested inside
  // it.
  auto within = [child](Object3D* item) {
    for (TreeNode* node = item; node; node = node->parent)
      if (node == child) return true;
    return false;
  };
  if (currentItem_ && within(currentItem_)) currentItem_ = nullptr;
  if (pointerItem_ && within(pointerItem_)) pointerItem_ = nullptr;
  if (textGroup_ && within(textGroup_)) textGroup_ = nullptr;
}

bool Graph3D::HasTransparentMaterial() {
  // Not before the chart is set up: its sheet may still be loading.
  if (flags & kObjInitialized) BuildGraph();
  return Group3D::HasTransparentMaterial();
}

void Graph3D::DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) {
  BuildGraph();
  Group3D::DrawSelf(world, style, stack);
}

void Graph3D::WhenAttributeChanged(void* member) {
  // A change can be reported with the address of a field or with the referenced object itself, so
  // references are tested both ways. The null checks keep a null member from matching an empty
  // reference.
  const bool rebuilds =
      member == &graph_type || member == &graph_style || member == &spacing || member == &depth ||
      member == &data_sheet || (data_sheet && member == data_sheet) || member == &text_marker ||
      (text_marker && member == text_marker) || member == &data_marker || (data_marker && member == data_marker) ||
      WithinField(member, size) || member == &font_name || member == &font_style || member == &font_weight ||
      member == &font_size || member == &char_set || member == &color || member == &text_zlift ||
      WithinField(member, text_offset) || member == &material || (material && member == material);
  if (flags & kObjInitialized) {
    if (rebuilds) {
      // Clearing has to come first, since BuildGraph returns at once while built_ is set.
      ClearGraph();
      BuildGraph();
    } else if (member == &show_level) {
      ApplyShowLevel();
    }
  }
  Group3D::WhenAttributeChanged(member);
}

// ---- Build

bool Graph3D::GatherData(GraphData& data) {
  auto* sheet = dynamic_cast<DataSheet*>(data_sheet);
  if (!sheet) return false;
  data.sheet = sheet;
  data.lines.clear();
  for (TreeNode* node : ChildrenOf(sheet))
    if (auto* line = dynamic_cast<DataLine*>(NamedObjectOf(node))) data.lines.push_back(line);
  // Titles set the minimum and the longest line can raise it: 3 titles with lines of 4 and 2
  // values give 4 columns.
  data.columns = sheet->TitleCount();
  bool anyValue = false;
  float most = 0, least = 0;
  for (DataLine* line : data.lines) {
    const std::span<const float> values = line->Values();
    data.columns = std::max(data.columns, int(values.size()));
    for (float v : values) {
      // The first value seeds both extremes, so a sheet of -5 and -2 gives most -2 rather than 0.
      most = anyValue ? std::max(most, v) : v;
      least = anyValue ? std::min(least, v) : v;
      anyValue = true;
    }
  }
  if (data.lines.empty() || !anyValue || data.columns < 1) return false;
  if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z) || !std::isfinite(depth) ||
      !std::isfinite(spacing) || !std::isfinite(text_zlift)) {
    if (g_scriptContext)
      g_scriptContext->LogRefusal(std::string("Graph3D \"") + (Name() ? Name() : "") +
                                  "\": a size, depth, spacing or text_zlift that is not a finite number; nothing is built");
    return false;
  }
  // The product is widened before multiplying so that large counts cannot overflow int. 1024 lines
  // of 1024 columns just fit; one more line is refused.
  if (int64_t(data.columns) * data.LineCount() > kMaxGraphCells) {
    if (g_scriptContext)
      g_scriptContext->LogRefusal(std::string("Graph3D \"") + (Name() ? Name() : "") + "\": " +
                                  std::to_string(data.LineCount()) + " lines of " + std::to_string(data.columns) +
                                  " columns exceed the " + std::to_string(kMaxGraphCells) +
                                  " values a chart shows; nothing is built");
    return false;
  }
  // Clamping keeps large values inside the range of int before the cast. Truncation goes towards
  // zero, so 7.9 becomes 7 and -0.5 becomes 0.
  data.most = int(std::trunc(std::clamp(most, -2.0e9f, 2.0e9f)));
  data.least = int(std::trunc(std::clamp(least, -2.0e9f, 2.0e9f)));
  return true;
}

void Graph3D::BuildGraph() {
  if (built_) return;
  // Set before the data is read, so a missing or refused sheet is not read and logged again at
  // every draw; ClearGraph allows another try.
  built_ = true;
  GraphData data;
  if (!GatherData(data)) return;
  dataBuilt_ = true;
  if (graph_style & (kGraphDefaColText | kGraphDefaLineText)) MakeDefaultTexts(data);
  if (graph_style & kGraphAutoLegend) BuildLegend(data);
  switch (graph_type) {
    case kGraphBar:
    case kGraphStackBar:
    case kGraphZStackBar:
      BuildBarGraph(data);
      break;
    case kGraphLine:
      BuildLineGraph(data);
      break;
    case kGraphSurface:
    case kGraphCube:
      BuildSurfaceGraph(data);
      break;
    case kGraphArea:
      BuildAreaGraph(data);
      break;
    case kGraphPie:
      BuildPieGraph(data);
      break;
    default:
      break;
  }
  if (textGroup_) textGroup_->BackToFront(0);
}

void Graph3D::ClearGraph() {
  built_ = false;
  currentItem_ = nullptr;
  pointerItem_ = nullptr;
  // The group's flags are read while it still exists, before the built-in children are removed
  // below. A group without the internal flag stays remembered.
  if (textGroup_ && (textGroup_->flags & kObjInternal)) textGroup_ = nullptr;
  // The legend's generated entries are children of the legend, so they are removed separately from
  // the chart's own.
  if (auto* legend = AsGroup3D(MyChild("legend"))) RemoveBuiltinChildren(legend);
  pieStart_.clear();
  pieSweep_.clear();
  dataBuilt_ = false;
  RemoveBuiltinChildren(this);
}
