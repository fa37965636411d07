// The chart's texts: the default line and column texts, their placement,
// the pie texts of the current item and the legend.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/3d/geometry/primitive_face.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/objects/charts/graph_3d.h"
#include "engine/3d/objects/extrusions/label_3d.h"
#include "engine/core/memory.h"
#include "engine/geometry/distribution.h"
#include "engine/platform/data_sheet.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr size_t kMaxPercentTitle = 32;

// Callers count from 1, so the first column's text is "head1".
std::string TextName(const char* prefix, int n) { return std::string(prefix) + std::to_string(n); }

bool HasText(const char* text) { return text && *text; }

// The centre is a plain field, so the object has to be told that its placement changed.
void SetCentre(Object3D* object, XYZ centre) {
  object->center = centre;
  object->PlacementChanged();
}

void SetHidden(Object3D* object, bool hidden) {
  if (hidden)
    object->draw_style |= kDrawStyleHidden;
  else
    object->draw_style &= ~kDrawStyleHidden;
}

// A missing object measures 0 on every side, which lets BuildLegend lay out an entry that lacks
// its marker or text.
XYZWHD BoxOf(Object3D* object) {
  XYZWHD box{0, 0, 0, 0, 0, 0};
  if (object) object->BoundBoxBeforeTransform(box, 0);
  return box;
}

// A small box of 2 units a side that shows a legend entry's colour.
Object3D* MakeLegendMarker(NamedObject* parent) {
  // The box is made through the type registry, so the result is null when the type is not
  // registered or yields another class.
  ObjType* boxClass = RegisteredType("GeoBox");
  auto* marker = boxClass ? dynamic_cast<GeoBox*>(boxClass->NewObject("marker", parent)) : nullptr;
  if (!marker) return nullptr;
  marker->size = XYZ{2, 2, 2};
  marker->level = 2;
  marker->style |= kFaceFrontFaceOnly;
  marker->crease_angle = 0;
  marker->Initialize();
  return marker;
}

}  // namespace

// Rounds to whole percents by adding a half and cutting off: 0.256 becomes 26.1 and so 26%. A null
// title leaves just the percentage after a space.
std::string FormatPercentText(const char* title, double fraction) {
  std::string text = title ? std::string(title).substr(0, kMaxPercentTitle) : std::string();
  // The clamp keeps the number within the range of int, as converting a larger one is undefined.
  const double percent = std::clamp(fraction * 100 + 0.5, -2.0e9, 2.0e9);
  return text + " " + std::to_string(int(percent)) + "%";
}

// ---- Making and placing texts

NamedObject* Graph3D::MakeGraphLabel(const char* name, const char* text, NamedObject* parent) {
  // A text marker is the pattern for all texts and keeps its own font settings. A null text leaves
  // the wording of the copy alone, while a plain label starts out empty.
  if (text_marker) {
    auto* copy = dynamic_cast<NamedObject*>(text_marker->Copy(parent, name, 0, 1));
    if (!copy) return nullptr;
    copy->flags |= kObjInternal;
    if (text) copy->SetText(text, 0);
    return copy;
  }
  auto* label = new Label3D(name, parent);
  label->flags |= kObjInternal;
  label->SetText(text ? text : "", 0);
  label->text.font_size = font_size;
  if (HasText(font_name)) {
    // The label has a font name of its own, so the old string is freed before a new copy replaces
    // it.
    MemFree(label->text.font_name);
    label->text.font_name = NewString(font_name);
  }
  label->text.font_style = font_style;
  label->text.font_weight = font_weight;
  label->text.char_set = char_set;
  label->color = color;
  label->Initialize();
  return label;
}

void Graph3D::MakeDefaultTexts(const GraphData& data) {
  const bool bars = graph_type == kGraphBar || graph_type == kGraphStackBar;
  const bool byLine = graph_style & kGraphClusterByLine;
  // Bars clustered by line get no column texts, and bars clustered by column get no line texts.
  const bool columnTexts = (graph_style & kGraphDefaColText) && !(bars && byLine);
  const bool lineTexts = (graph_style & kGraphDefaLineText) && !(bars && !byLine);
  if (!columnTexts && !lineTexts) return;
  // The group is kept in a member and used again when the texts are made anew.
  if (!textGroup_) {
    textGroup_ = new Group3D(nullptr, this);
    textGroup_->flags |= kObjInternal;
    textGroup_->Initialize();
  }
  auto make = [this](const std::string& name, const char* text) {
    // A text that is already there under the same name is kept, and no default is made beside it.
    if (!MyChild(name.c_str())) MakeGraphLabel(name.c_str(), text, textGroup_);
  };
  // Column texts keep their column number: titles "A", empty and "C" give head1 and head3.
  if (columnTexts)
    for (int i = 0; i < data.sheet->TitleCount(); ++i)
      if (HasText(data.sheet->Title(i))) make(TextName("head", i + 1), data.sheet->Title(i));
  if (lineTexts) {
    int n = 0;
    for (DataLine* line : data.lines)
      if (HasText(line->text)) make(TextName("line", ++n), line->text);
  }
}

Object3D* Graph3D::FindText(const char* prefix, int n) {
  const std::string name = TextName(prefix, n);
  NamedNode* found = MyChild(name.c_str());
  // The chart's own child comes first, so it wins over a default text of the same name in the
  // group.
  if (!found && textGroup_) found = textGroup_->MyChild(name.c_str());
  return AsObject3D(found);
}

void Graph3D::PlaceItemText(const char* prefix, int n, XYZ position, const char* text, bool visible) {
  // Without any of the text styles, nothing is moved, renamed or shown. A text that does not exist
  // is passed over silently.
  if (!(graph_style & (kGraphDefaLineText | kGraphDefaColText | kGraphAutoText))) return;
  Object3D* found = FindText(prefix, n);
  if (!found) return;
  // Null keeps the present wording; an empty string replaces it.
  if (text) found->SetText(text, 0);
  SetCentre(found, position);
  SetHidden(found, !visible);
}

// ---- Pie texts

void Graph3D::ShowPieTexts(Object3D* item, bool hideTitle, bool hideSlices) {
  // Clustered by line, the pie's title is a "line" text and its slices have "head" texts;
  // clustered by column it is the reverse.
  if (graph_type != kGraphPie || !item) return;
  const bool byLine = graph_style & kGraphClusterByLine;
  const int pie = ItemIndex(item);
  if (Object3D* title = FindText(byLine ? "line" : "head", pie + 1)) SetHidden(title, hideTitle);
  // Hiding the title while the slices are to stay visible ends here, with the slice texts
  // untouched.
  if ((hideTitle && !hideSlices) || pieStart_.empty() || pie < 0) return;
  auto* sheet = dynamic_cast<DataSheet*>(data_sheet);
  GraphData data;
  // Line texts are needed only when the slices stand for lines. Otherwise data stays as
  // constructed and the titles come from the sheet.
  if (sheet && !byLine) GatherData(data);
  for (int j = 0; j < slotsPerPie_; ++j) {
    double start = 0, sweep = 0;
    if (!SliceAngles(pie, j, start, sweep)) continue;
    Object3D* text = FindText(byLine ? "head" : "line", j + 1);
    if (!text) continue;
    // The text goes to the middle of the slice, as in BuildPieGraph: for a slice from 90 to 180
    // degrees, at 135.
    const double m = start + sweep / 2;
    SetCentre(text, XYZ{float(std::cos(m) * (size.x / 2 + text_offset.x)), text_offset.y,
                        float(std::sin(m) * (size.x / 2 + text_offset.z))});
    const char* title = nullptr;
    if (byLine && sheet)
      title = sheet->Title(j);
    else if (j < data.LineCount())
      title = data.lines[size_t(j)]->text;
    text->SetText(FormatPercentText(title, sweep / kGraphTurn).c_str(), 0);
    SetHidden(text, hideSlices);
  }
}

// ---- Legend

Object3D* Graph3D::MakeLegendEntry(NamedObject* legend) {
  // BuildLegend finds the two parts again by the names "marker" and "text".
  auto* entry = new Group3D(nullptr, legend);
  entry->flags |= kObjInternal;
  MakeLegendMarker(entry);
  MakeGraphLabel("text", nullptr, entry);
  entry->Initialize();
  return entry;
}

void Graph3D::BuildLegend(const GraphData& data) {
  // A legend is filled only if the chart has a group of that name; none is created here.
  auto* legend = AsGroup3D(MyChild("legend"));
  if (!legend) return;
  const bool columnMode = (graph_style & kGraphClusterByLine) && graph_type != kGraphLine && graph_type != kGraphArea;
  // A column entry needs both a title and a colour, so 5 titles with 3 colours give 3 entries.
  int count = columnMode ? std::min(data.sheet->TitleCount(), data.sheet->ColourCount()) : data.LineCount();
  if (count < 1) return;
  std::vector<Object3D*> entries;
  for (TreeNode* node : ChildrenOf(legend))
    if (AsGroup3D(node)) entries.push_back(AsObject3D(node));
  // There must be at least one entry, because the first serves as the pattern for the copies
  // below.
  if (entries.empty()) entries.push_back(MakeLegendEntry(legend));
  while (int(entries.size()) < count) {
    auto* copy = dynamic_cast<Object3D*>(entries.front()->Copy(legend, nullptr, 0, 1));
    if (!copy) break;
    copy->flags |= kObjInternal;
    entries.push_back(copy);
  }
  // If copying stopped early, only the entries that exist are filled.
  count = std::min(count, int(entries.size()));
  float y = 0;
  for (int i = 0; i < count; ++i) {
    Object3D* entry = entries[size_t(i)];
    Object3D* marker = AsObject3D(entry->MyChild("marker"));
    if (!marker) marker = MakeLegendMarker(entry);
    Object3D* text = AsObject3D(entry->MyChild("text"));
    if (!text) text = AsObject3D(MakeGraphLabel("text", nullptr, entry));
    const char* title = columnMode ? data.sheet->Title(i) : data.lines[size_t(i)]->text;
    const RGBA colour = columnMode ? data.sheet->Colour(i) : ColorToRGBA(data.lines[size_t(i)]->color, 255);
    if (text) text->SetText(title ? title : "", 0);
    if (marker) SetItemColor(marker, colour);
    // Measured only after the text is set, since the box depends on the wording.
    const XYZWHD markerBox = BoxOf(marker);
    const XYZWHD textBox = BoxOf(text);
    // The taller part sets the row height and the other is centred in it: a marker 2 high in a row
    // of 4 is raised by 1.
    const float row = std::max(markerBox.h, textBox.h);
    if (marker) SetCentre(marker, XYZ{marker->center.x, y + (row - markerBox.h) / 2, marker->center.z});
    if (text)
      SetCentre(text, XYZ{(textBox.w + markerBox.w) / 2 + legend->spacing, y + (row - textBox.h) / 2, text->center.z});
    // Rows go downwards: with a height of 4 and a spacing of 1 they start at 0, -5 and -10.
    y -= row + legend->spacing;
  }
}
