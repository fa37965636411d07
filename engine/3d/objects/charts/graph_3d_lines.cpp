// Line charts (a path per line, drawn as a 3D line or carried by a copied
// marker) and area charts (a closed profile per line swept into a ribbon).
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/3d/geometry/extrusion_surface.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/objects/charts/graph_3d.h"
#include "engine/3d/objects/extrusions/extrusion.h"
#include "engine/3d/objects/lines/outline_3d.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/core/memory.h"
#include "engine/geometry/distribution.h"
#include "engine/platform/data_sheet.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_curves.h"

namespace {

// Points `holder`'s reference field at `now`, moving the registration.
void Refer(NamedObject*& field, NamedObject* holder, NamedObject* now) {
  // Otherwise the old target is released before the field is overwritten, as its address is gone
  // afterwards.
  if (field == now) return;
  if (field) field->SubRefObject(holder);
  field = now;
  if (now) now->AddRefObject(holder);
}

// A column's point lies at the left edge of its share of the width: size.x 60 with 4 columns gives
// -30, -15, 0 and 15, so no point reaches the right edge.
float ColumnX(const XYZ& size, int j, int columns) { return -size.x / 2 + float(j) * size.x / float(columns); }

// The holder of a path drops what it made from the old points.
void PathChanged(Object3D* item, Outline* path) {
  // The casts pick out what the item really is, since a copied marker can be any of these types.
  // Without the clearing it would go on using what it made from the earlier points.
  if (path) path->ClearInternalPoints();
  if (auto* line = dynamic_cast<Outline3D*>(item)) line->ClearComponent();
  if (Extrusion* extrusion = AsExtrusion(item)) extrusion->ClearComponent();
  if (auto* shape = dynamic_cast<Shape3D*>(item)) {
    shape->ClearInternalPoints();
    shape->ClearShapeCaches();
  }
}

}  // namespace

uint16_t Graph3D::LineMarkerKind() {
  // The first match wins, and a marker that fits no test is ignored in favour of a plain 3D line.
  // Each other result implies that data_marker is set, which MakeLineItem relies on when it copies
  // it.
  auto* marker = AsObject3D(data_marker);
  if (!marker) return kMarkerOwn;
  if (AsExtrusion(marker)) return kMarkerExtrusionSpine;
  if (marker->ObjTag3D() & kTag3DPathObject) return kMarkerOutline3D;
  if (ExtrusionSurfaceOf(marker)) return kMarkerSurfaceSpine;
  return kMarkerOwn;
}

Outline* Graph3D::MakeLinePath(NamedObject*& field, NamedObject* owner, int points) {
  auto* path = dynamic_cast<OutlineCurveLine*>(field);
  // Only a path of the owner's own is reused or removed: one shared with
  // other objects (the marker's original) stays as it is.
  const bool own = field && field->parent == owner;
  if (field && (!path || !own)) {
    // Kept in a local because Refer empties the field; the object is freed only after this holder
    // has let go of it, and only if the owner is its parent.
    NamedObject* old = field;
    Refer(field, owner, nullptr);
    if (own) {
      old->RemoveForDelete();
      TreeNode::Free(old);
    }
    path = nullptr;
  }
  if (path) {
    path->ClearInternalPoints();
  } else {
    path = new OutlineCurveLine(nullptr, owner);
    path->flags |= kObjSharedReference;
    path->step = 10;
    Refer(field, owner, path);
  }
  MemFree(path->points);
  // Three floats per point, so 4 points make a block of 12. BuildLineGraph later writes the
  // coordinates straight into it.
  const std::vector<float> zeros(size_t(points) * 3, 0.0f);
  path->points = NewFloatsBlock(zeros);
  path->style |= kOutline3D;
  if (!(path->flags & kObjInitialized)) path->Initialize();
  return path;
}

Object3D* Graph3D::MakeLineItem(int points, uint32_t lineColour, Outline*& path) {
  // Stays null if the copied marker has no place for a path; the item is still returned, and the
  // caller must cope with both.
  path = nullptr;
  if (markerKind_ == kMarkerOwn) {
    auto* line = new Outline3D(nullptr, this);
    path = MakeLinePath(line->outline, line, points);
    if (lineColour) {
      line->color = ColorToRGBA(lineColour, 255);
      line->currentColour = line->color;
    }
    line->Initialize();
    MarkItem(line);
    return line;
  }
  auto* item = dynamic_cast<Object3D*>(data_marker->Copy(this, nullptr, 0, 1));
  if (!item) return nullptr;
  if (markerKind_ == kMarkerSurfaceSpine) {
    if (ExtrusionSurface* surface = ExtrusionSurfaceOf(item))
      path = MakeLinePath(surface->record.spine, surface, points);
  } else if (markerKind_ == kMarkerExtrusionSpine) {
    if (Extrusion* extrusion = AsExtrusion(item)) path = MakeLinePath(extrusion->record.spine, extrusion, points);
  } else if (auto* line = dynamic_cast<Outline3D*>(item)) {
    path = MakeLinePath(line->outline, line, points);
  }
  if (!(item->flags & kObjInitialized)) item->Initialize();
  MarkItem(item);
  if (lineColour) SetItemColor(item, ColorToRGBA(lineColour, 255));
  return item;
}

void Graph3D::BuildLineGraph(const GraphData& data) {
  // Kept in a member because SweepLineItem needs it later, long after the items are built.
  markerKind_ = LineMarkerKind();
  const int n = data.LineCount();
  const int c = data.columns;
  const float g = depth + spacing;
  const float base = data.HeightBase(float(data.most));
  for (int i = 0; i < n; ++i) {
    // Centres the lines around z 0, the first one in front: 3 lines with a g of 10 lie at 10, 0
    // and -10.
    const float z = float(n - 1) * g / 2 - float(i) * g;
    DataLine* line = data.lines[size_t(i)];
    Outline* path = nullptr;
    Object3D* item = MakeLineItem(c, line->color, path);
    if (!item) continue;
    auto* curve = dynamic_cast<OutlineCurve*>(path);
    // A view into the path's own block, so the writes below change the path itself. Without a path
    // it is empty and the loop doesn't run.
    const std::span<float> points = curve ? FloatsOfBlock(curve->points) : std::span<float>();
    for (int j = 0; j < c && size_t(j) * 3 + 2 < points.size(); ++j) {
      if (!data.HasValue(i, j)) continue;
      points[size_t(j) * 3] = ColumnX(size, j, c);
      // A value equal to base reaches the full height: 5 with base 10 and size.y 60 gives 30.
      points[size_t(j) * 3 + 1] = data.Value(i, j) / base * size.y;
      points[size_t(j) * 3 + 2] = z;
    }
    // Has to follow the writes, because MakeLineItem has already initialized the item with all
    // points at zero.
    PathChanged(item, path);
    if (i == 0)
      for (int j = 0; j < c; ++j)
        if (const char* title = data.sheet->Title(j); title && *title)
          PlaceItemText("head", j + 1, XYZ{ColumnX(size, j, c), text_offset.y, text_offset.z}, title, true);
    // The line's title starts at the height of its first point, and text_zlift raises it further
    // for each later line.
    const float firstY = points.size() >= 3 ? points[1] : 0;
    PlaceItemText("line", i + 1, XYZ{text_offset.x - size.x / 2, float(i) * text_zlift + firstY, z}, line->text,
                  !(graph_style & kGraphShowOneByOne));
  }
}

void Graph3D::SweepLineItem(Object3D* item, float level) {
  if (!item) return;
  if (markerKind_ == kMarkerSurfaceSpine) {
    auto* shape = dynamic_cast<Shape3D*>(item);
    Surface* surface = shape ? shape->surface : nullptr;
    XYZMatrix* grid = surface ? surface->GetPoints() : nullptr;
    if (!grid) return;
    // The 0.1 guards against rounding: half of 10 rows gives 5.1 and so 5, and a product of 4.9999
    // still counts as 5.
    surface->start_i = int32_t(std::trunc(level * float(grid->rows) + 0.1f));
    shape->ClearDrawList();
    return;
  }
  if (markerKind_ == kMarkerExtrusionSpine) return;
  if (auto* line = dynamic_cast<Outline3D*>(item)) {
    // A plain line takes the level as it is, as the part of its length to draw.
    line->draw_end = level;
    line->ClearDrawList();
  }
}

// ---- Areas

void Graph3D::BuildAreaGraph(const GraphData& data) {
  const int n = data.LineCount();
  const int c = data.columns;
  // A chart without depth still gets a thin ribbon, as the spine below runs from z - d to z and
  // would otherwise have no length.
  const float d = depth > 0 ? depth : 0.01f;
  const float g = d + spacing;
  const float base = data.HeightBase(float(data.most));
  for (int i = 0; i < n; ++i) {
    const float z = float(n - 1) * g / 2 - float(i) * g;
    DataLine* line = data.lines[size_t(i)];
    // A missing value repeats the height before it, and one at the start counts as 0: heights of
    // none, 20, none, 30 become 0, 20, 20, 30.
    std::vector<float> heights(size_t(c), 0.0f);
    for (int j = 0; j < c; ++j)
      heights[size_t(j)] = data.HasValue(i, j) ? data.Value(i, j) / base * size.y : (j > 0 ? heights[size_t(j) - 1] : 0);
    // The outline runs along the base line to the last column, back over the tops from right to
    // left, and down to its start. With 4 columns that makes 2 + 4 + 1 = 7 points, or 14 floats.
    std::vector<float> profile{-size.x / 2, 0, ColumnX(size, c - 1, c), 0};
    for (int j = c - 1; j >= 0; --j) {
      profile.push_back(ColumnX(size, j, c));
      profile.push_back(heights[size_t(j)]);
    }
    profile.push_back(-size.x / 2);
    profile.push_back(0);
    auto* ribbon = new Extrusion(nullptr, this);
    ribbon->style |= kFaceFrontFaceOnly;
    auto* section = new OutlineCurveLine(nullptr, ribbon);
    section->flags |= kObjSharedReference;
    section->style |= kOutlineClosePath;
    section->points = NewFloatsBlock(profile);
    section->Initialize();
    // The cross section and the spine are both put in place before the ribbon is initialized.
    // Refer also registers the ribbon as the section's user.
    Refer(ribbon->record.cross_section, ribbon, section);
    MakeStraightSpine(ribbon, z - d, z, false);
    ribbon->Initialize();
    MarkItem(ribbon);
    if (line->color) SetItemColor(ribbon, ColorToRGBA(line->color, 255));
    if (i == 0)
      for (int j = 0; j < c; ++j)
        if (const char* title = data.sheet->Title(j); title && *title)
          PlaceItemText("head", j + 1, XYZ{ColumnX(size, j, c), text_offset.y, text_offset.z}, title, true);
    PlaceItemText("line", i + 1, XYZ{text_offset.x - size.x / 2, float(i) * text_zlift, z - g / 2}, line->text,
                  !(graph_style & kGraphShowOneByOne));
  }
}
