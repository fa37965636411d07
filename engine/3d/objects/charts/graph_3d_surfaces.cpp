// Surface charts (a grid of one row per line) and closed blocks (the grid
// with its border walls).
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/3d/geometry/surface.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/objects/charts/graph_3d.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/core/memory.h"
#include "engine/geometry/distribution.h"
#include "engine/platform/data_sheet.h"
#include "engine/script/types/type_matrix.h"

namespace {

constexpr RGBA kWhite{255, 255, 255, 255};
// Partly transparent, so that the line colours below still show through the column tint.
constexpr uint8_t kColumnSheetAlpha = 100;

// A colour of 0 counts as no colour, so such a line is drawn white rather than black.
RGBA LineColour(const DataLine* line) { return line->color ? ColorToRGBA(line->color, 255) : kWhite; }

}  // namespace

// Expects at least one line and one column, since the last line is repeated and the width is
// divided by the column count. Each line fills a strip between two grid rows, hence the extra row.
void Graph3D::BuildSurfaceGraph(const GraphData& data) {
  const int n = data.LineCount();
  const int c = data.columns;
  // Without some depth all rows would fall on the same z.
  const float d = depth > 0 ? depth : 0.01f;
  const float base = data.HeightBase(float(data.most));
  XYZMatrix* grid = NewXYZMatrix(n + 1, c + 1, 0, 0);
  ColorMatrix* colours = NewColorMatrix(n + 1, 1);
  if (!grid || !colours) {
    MemFree(grid);
    MemFree(colours);
    return;
  }
  for (int k = 0; k <= n; ++k) {
    const int i = std::min(k, n - 1);
    colours->Colors()[k] = LineColour(data.lines[size_t(i)]);
    // Rows are centred on z = 0: 3 lines of depth 2 lie at 3, 1, -1 and -3.
    const float z = float(n) * d / 2 - float(k) * d;
    // The height carries over a gap, so 4, missing, 6 is drawn as 4, 4, 6. A row that starts with
    // a gap starts at 0.
    float y = 0;
    for (int j = 0; j <= c; ++j) {
      if (data.HasValue(i, j)) y = data.Value(i, j) / base * size.y;
      grid->Points()[int64_t(k) * (c + 1) + j] = XYZ{-size.x / 2 + float(j) * size.x / float(c), y, z};
    }
  }
  Shape3D* shape = MakeGridShape(this, grid);
  shape->style |= kFaceColorPerFace | kFaceColorPerCol;
  shape->colors = colours;
  shape->Initialize();
  MarkItem(shape);
  // Each title is centred on its cell: with a width of 8 and 4 columns, the first stands at -4 + 1
  // = -3.
  for (int j = 0; j < c; ++j)
    if (const char* title = data.sheet->Title(j); title && *title)
      PlaceItemText("head", j + 1,
                    XYZ{-size.x / 2 + float(j) * size.x / float(c) + size.x / float(c) / 2, text_offset.y,
                        text_offset.z},
                    title, true);
  // A line's text stands in the middle of its strip, and each further row is lifted by text_zlift
  // more.
  for (int k = 0; k < n; ++k)
    PlaceItemText("line", k + 1,
                  XYZ{text_offset.x - size.x / 2, float(k) * text_zlift, float(n) * d / 2 - float(k) * d - d / 2},
                  data.lines[size_t(k)]->text, true);

  if (data.sheet->ColourCount() > 0) {
    // A second sheet just above the first, tinted by the column colours.
    XYZMatrix* raised = NewXYZMatrix(grid);
    ColorMatrix* columnColours = NewColorMatrix(1, c + 1);
    // If memory runs out here, the chart keeps its first sheet and goes without the tint.
    if (!raised || !columnColours) {
      MemFree(raised);
      MemFree(columnColours);
    } else {
      // The small lift keeps the two sheets from lying in the same plane.
      for (int64_t p = 0; p < raised->PointCount(); ++p) raised->Points()[p].y += 0.1f;
      for (int j = 0; j <= c; ++j) {
        RGBA colour = j < data.sheet->ColourCount() ? data.sheet->Colour(j) : kWhite;
        colour.alpha = kColumnSheetAlpha;
        columnColours->Colors()[j] = colour;
      }
      Shape3D* tinted = MakeGridShape(this, raised);
      // The style is taken from the first sheet, but its colours run along the other direction, so
      // the per-column flag is exchanged for the per-row one.
      tinted->style = shape->style | kFaceColorPerFace | kFaceColorPerRow;
      tinted->style &= ~kFaceColorPerCol;
      tinted->colors = columnColours;
      tinted->Initialize();
      MarkItem(tinted);
    }
  }
  // The block gets the adjusted depth d, not the chart's own, so that its walls meet the edge of
  // the sheet.
  if (graph_type == kGraphCube) BuildSurfaceBlock(data, d);
}

void Graph3D::BuildSurfaceBlock(const GraphData& data, float rowDepth) {
  const int n = data.LineCount();
  const int c = data.columns;
  const float base = data.HeightBase(float(data.most));
  // The border has c + 1 points, then n, c and n. With 4 columns and 3 lines that is 5 + 3 + 4 + 3
  // = 15, which must match the four loops that fill it.
  const int around = 2 * c + 2 * n + 1;
  XYZMatrix* grid = NewXYZMatrix(2, around, 0, 0);
  ColorMatrix* colours = NewColorMatrix(1, around + 1);
  if (!grid || !colours) {
    MemFree(grid);
    MemFree(colours);
    return;
  }
  // The grid point (row k, column j) as the surface chart places it.
  auto gridPoint = [&](int k, int j) {
    const int i = std::min(k, n - 1);
    float y = 0;
    // Walks the row from its start to carry heights over gaps just as the sheet does; reading
    // column j alone would tear the wall from the sheet at a gap.
    for (int col = 0; col <= j; ++col)
      if (data.HasValue(i, col)) y = data.Value(i, col) / base * size.y;
    return XYZ{-size.x / 2 + float(j) * size.x / float(c), y, float(n) * rowDepth / 2 - float(k) * rowDepth};
  };
  auto columnColour = [&](int j, int line) {
    return j < data.sheet->ColourCount() ? data.sheet->Colour(j) : LineColour(data.lines[size_t(line)]);
  };
  std::vector<std::pair<XYZ, RGBA>> border;
  // The border goes along the first row, down the last column, back along the last row and up the
  // first column. It ends on the point it began with, which closes the wall.
  for (int j = 0; j <= c; ++j) border.emplace_back(gridPoint(0, j), columnColour(j, 0));
  for (int k = 1; k <= n; ++k) border.emplace_back(gridPoint(k, c), LineColour(data.lines[size_t(std::min(k, n - 1))]));
  for (int j = c - 1; j >= 0; --j) border.emplace_back(gridPoint(n, j), columnColour(j, n - 1));
  for (int k = n - 1; k >= 0; --k) border.emplace_back(gridPoint(k, 0), LineColour(data.lines[size_t(std::min(k, n - 1))]));
  for (int p = 0; p < around; ++p) {
    const XYZ top = border[size_t(p)].first;
    grid->Points()[p] = top;
    // The second grid row is the foot of the wall: the same x and z at height 0.
    grid->Points()[around + p] = XYZ{top.x, 0, top.z};
    colours->Colors()[p] = border[size_t(p)].second;
  }
  // The colour matrix is one longer than the border, so the last colour is repeated.
  colours->Colors()[around] = border.back().second;
  Shape3D* block = MakeGridShape(this, grid);
  block->style |= kFaceColorPerFace | kFaceColorPerCol;
  block->colors = colours;
  block->Initialize();
  MarkItem(block);
}
