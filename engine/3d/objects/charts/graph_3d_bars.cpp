// Bars, bars stacked upwards and bars stacked in depth.
#include <algorithm>
#include <cmath>

#include "engine/3d/geometry/primitive_face.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/objects/charts/graph_3d.h"
#include "engine/geometry/distribution.h"
#include "engine/platform/data_sheet.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

// Lays out three kinds of bar chart: side by side, stacked upwards and stacked in depth.
// BuildBarGraph makes one Group3D per cluster, asks MakeBarMarker for a bar for each cell with a
// value, measures that bar's box and scales it to the value. A cluster is a line or a column,
// depending on kGraphClusterByLine, and lineOf and columnOf hide the difference. MakeBarMarker
// copies data_marker or, without one, makes a GeoBox; when it returns null, the cell gets no bar.
Object3D* Graph3D::MakeBarMarker(NamedObject* parent) {
  Object3D* bar = nullptr;
  if (data_marker) {
    bar = dynamic_cast<Object3D*>(data_marker->Copy(parent, nullptr, 0, 1));
    if (bar) bar->draw_style &= ~(kDrawStyleHidden | kDrawStylePickDisable);
  } else if (ObjType* boxClass = RegisteredType("GeoBox")) {
    if (auto* box = dynamic_cast<GeoBox*>(boxClass->NewObject(nullptr, parent))) {
      box->style |= kFaceFrontFaceOnly;
      box->level = 2;
      box->size = XYZ{10, 10, depth > 0 ? depth : 2.0f};
      box->crease_angle = 0;
      bar = box;
    }
  }
  if (!bar) return nullptr;
  if (!(bar->flags & kObjInitialized)) bar->Initialize();
  MarkItem(bar);
  return bar;
}

void Graph3D::BuildBarGraph(const GraphData& data) {
  spacing = std::clamp(spacing, 0.0f, 1.0f);
  const bool byLine = graph_style & kGraphClusterByLine;
  const int n = data.LineCount();
  const int c = data.columns;
  const int clusters = byLine ? n : c;
  const int perCluster = byLine ? c : n;
  auto lineOf = [byLine](int cluster, int bar) { return byLine ? cluster : bar; };
  auto columnOf = [byLine](int cluster, int bar) { return byLine ? bar : cluster; };
  const float r = size.x / float(clusters);
  // With size.x 60, 3 clusters of 2 bars and spacing 0.25, r is 20 and a plain bar is 20 / 2 *
  // 0.75 = 7.5 wide. A stacked bar has the cluster's width to itself: 15.
  const float barWidth = graph_type == kGraphBar ? r / float(perCluster) * (1 - spacing) : r * (1 - spacing);
  const float x0 = -size.x / 2 + barWidth / 2;
  float most = float(data.most);
  if (graph_type == kGraphStackBar) {
    // The tallest stack, up or down, fills the chart's height.
    most = 0;
    for (int k = 0; k < clusters; ++k) {
      // Kept apart because the two sums grow from 0 in opposite directions: 5, 3 and -4 give up 8
      // and down -4, so most becomes 8.
      float up = 0, down = 0;
      for (int b = 0; b < perCluster; ++b)
        if (data.HasValue(lineOf(k, b), columnOf(k, b))) {
          const float v = data.Value(lineOf(k, b), columnOf(k, b));
          (v >= 0 ? up : down) += v;
        }
      most = std::max({most, up, -down});
    }
  }
  const float base = data.HeightBase(most);
  const int columnColours = data.sheet->ColourCount();
  // Negative means not worked out yet. The first bar sets the step and later clusters reuse it, so
  // their rows keep the same distance.
  float zStep = -1;
  float lift = 0;
  for (int k = 0; k < clusters; ++k) {
    auto* cluster = new Group3D(nullptr, this);
    MarkItem(cluster);
    if (graph_style & kGraphShowOneByOne) cluster->scale.y = show_level;
    cluster->Initialize();
    const float clusterX = x0 + float(k) * r;
    float up = 0, down = 0, lowestTop = 0;
    int made = 0;
    for (int b = 0; b < perCluster; ++b) {
      const int i = lineOf(k, b), j = columnOf(k, b);
      if (!data.HasValue(i, j)) continue;
      Object3D* bar = MakeBarMarker(cluster);
      if (!bar) continue;
      XYZWHD box{0, 0, 0, 0, 0, 0};
      bar->BoundBoxBeforeTransform(box, 0);
      // Both are divisors below, so a marker without width or height can't be scaled.
      if (!(box.w > 0) || !(box.h > 0)) continue;
      const float v = data.Value(i, j);
      // A value of 5 with base 10, size.y 60 and a box 10 high gives s 3 and height 30. The height
      // keeps the sign, which later puts the centre of a negative bar below 0.
      const float s = v * size.y / base / box.h;
      const float height = s * box.h;
      // The scale stays positive: a negative value hangs its bar below 0
      // instead of turning the box inside out.
      bar->scale = XYZ{barWidth / box.w, std::fabs(s), depth > 0 && box.d > 0 ? depth / box.d : 1.0f};
      if (byLine) {
        if (j < columnColours)
          SetItemColor(bar, data.sheet->Colour(j));
        else if (graph_type == kGraphZStackBar && columnColours == 0 && data.lines[size_t(i)]->color)
          SetItemColor(bar, ColorToRGBA(data.lines[size_t(i)]->color, 255));
      } else if (data.lines[size_t(i)]->color) {
        SetItemColor(bar, ColorToRGBA(data.lines[size_t(i)]->color, 255));
      }
      XYZ centre{clusterX, height / 2, 0};
      if (graph_type == kGraphBar) {
        centre.x = clusterX + float(b) * barWidth;
      } else if (graph_type == kGraphStackBar) {
        // Each sign has its own running stack: heights 30, -12 and 18 get the centres 15, -6 and
        // 39.
        float& stack = v >= 0 ? up : down;
        centre.y = stack + height / 2;
        stack += height;
      } else {
        if (zStep < 0) zStep = std::trunc((1 + spacing) * bar->scale.z * box.d);
        // Three bars with a step of 12 sit at 18, 6 and -6. The count is of bars made, so an empty
        // cell takes no room here, while a plain bar chart places by b and leaves the gap.
        centre.z = float(perCluster) * zStep / 2 - float(made) * zStep;
        if (k == 0) {
          const char* title = byLine ? data.sheet->Title(j) : data.lines[size_t(i)]->text;
          PlaceItemText(byLine ? "head" : "line", (byLine ? j : i) + 1,
                        XYZ{clusterX - r / 2 + text_offset.x, text_offset.y + lift, centre.z}, title, true);
          lift += text_zlift;
        }
      }
      ++made;
      bar->center = centre;
      bar->PlacementChanged();
      // With a negative height this is the bar's lower edge, so the cluster's title below starts
      // from the deepest bar.
      lowestTop = std::min(lowestTop, centre.y + height / 2);
    }
    const char* title = byLine ? data.lines[size_t(k)]->text : data.sheet->Title(k);
    if (byLine || (title && *title)) {
      const float x = graph_type == kGraphZStackBar ? clusterX : x0 + float(k) * r + r / 2 + text_offset.x;
      PlaceItemText(byLine ? "line" : "head", k + 1, XYZ{x, text_offset.y + lowestTop, text_offset.z}, title, true);
    }
  }
}
