/*
 * Turns two source nodes into polygon solids, cuts them against each other and wraps the pieces
 * that the operation keeps in a new face set. Drawing and GetModified both go through Combine,
 * which returns the held result when there is one and otherwise converts, splits, links,
 * classifies and builds, in that order. Conversion follows modified copies down to a face set or a
 * surface grid and brings the corners into this node's space. A null from Combine means that there
 * is no result to show, and DrawSelf then draws the sources themselves.
 */
#include "engine/3d/objects/solids/object_bool.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/solid_boolean.h"

namespace {

// The placement of a node: its own matrix after the one accumulated above
// it, whichever of the two there is.
const Matrix4* CombinedPlacement(const Matrix4* own, const Matrix4* accumulated, Matrix4& product) {
  // Null stands for no transform. The returned pointer may point into `product`, so the caller
  // must keep that matrix alive as long as it uses the placement.
  if (own && accumulated) {
    array_multiplication_444(*accumulated, *own, product);
    return &product;
  }
  return own ? own : accumulated;
}

// The point comes in by value, so placing it leaves the source's own points as they were.
void AppendPoint(BoolSolid& solid, XYZ p, const Matrix4* placement) {
  if (placement) Transform(*placement, p);
  solid.points.Append(Double3{p.x, p.y, p.z});
}

bool SamePlace(const Double3& a, const Double3& b) {
  constexpr double kNear = 1e-7;
  return std::fabs(a.x - b.x) < kNear && std::fabs(a.y - b.y) < kNear && std::fabs(a.z - b.z) < kNear;
}

// A corner at the place of the one before it is left out: the cells at a
// surface's poles repeat their pole, and the point a ray test starts from
// would otherwise lie on the polygon's edge instead of inside it.
void DropRepeatedCorners(const BoolSolid& solid, std::vector<int32_t>& indices) {
  // Works in place: `kept` never passes the reading position. A pole cell 0, 1, 4, 3 whose corners
  // 0 and 1 coincide becomes 0, 4, 3, and the second loop trims corners at the end that meet the
  // first one again.
  size_t kept = 0;
  for (int32_t index : indices)
    if (kept == 0 || !SamePlace(solid.points[indices[kept - 1]], solid.points[index])) indices[kept++] = index;
  while (kept > 1 && SamePlace(solid.points[indices[kept - 1]], solid.points[indices[0]])) --kept;
  indices.resize(kept);
}

void AddPolygon(BoolSolid& solid, std::vector<int32_t>& indices) {
  DropRepeatedCorners(solid, indices);
  if (indices.empty()) return;
  // Polygons are stored closed, with the first index repeated at the end: 0, 4, 3 becomes 0, 4, 3,
  // 0.
  if (indices.back() != indices.front()) indices.push_back(indices.front());
  BoolPolygon& polygon = solid.NewPolygon(solid.ring);
  polygon.indices.swap(indices);
  polygon.ComputeBounds(solid.points);
}

// The search starts above the node and stops at the nearest world view; one that is not a Model3D
// gives null.
Model3D* EnclosingWorld(NamedObject* node) {
  for (NamedObject* up = node->Encloser(); up; up = up->Encloser())
    if (up->ObjTag2() == kKindWorldView) return dynamic_cast<Model3D*>(up);
  return nullptr;
}

NamedObject* MaterialOfSource(Object3D* source) {
  if (!source) return nullptr;
  if (auto* modified = dynamic_cast<ObjectModified*>(source)) return modified->GetTargetMat();
  Geometry3D* geometry = AsGeometry3D(source);
  return geometry ? geometry->material : nullptr;
}

}  // namespace

XYZWHD GetPlacedBoundBox(Object3D* node) {
  XYZWHD box{0, 0, 0, 0, 0, 0};
  node->BoundBoxBeforeTransform(box, 0);
  if (Matrix4* own = node->GetSelfMatrix()) Transform(own, box);
  return box;
}

// One axis with a gap is enough to part the boxes. With a.x = 0 and a.w = 2, a box at b.x = 2
// still overlaps because the tests are strict, while one at b.x = 3 does not. Widths, heights and
// depths must not be negative.
bool BoxesOverlap(const XYZWHD& a, const XYZWHD& b) {
  return !(b.x + b.w < a.x || b.y + b.h < a.y || b.z + b.d < a.z || a.x + a.w < b.x || a.y + a.h < b.y ||
           a.z + a.d < b.z);
}

ObjectBool::ObjectBool(unsigned long classId, const char* name, NamedObject* parent)
    : GroupModified(classId, name, parent) {}

ObjectBool::ObjectBool(const char* name, NamedObject* parent) : ObjectBool(ClassIdByName("ObjectBool"), name, parent) {}

void ObjectBool::WhenAttributeChanged(void* member) {
  if (member == &operation) {
    ClearModified();
  } else if (member == &crease_angle) {
    // Without a result there is nothing to refresh, since Combine copies the current angle into
    // the one it builds.
    if (FaceSet* result = AsFaceSet(modified)) {
      result->crease_angle = crease_angle;
      result->ClearSmoothNormals();
    }
  }
  GroupModified::WhenAttributeChanged(member);
}

void ObjectBool::DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) {
  if (!source || !source1) return;
  if (Object3D* result = Combine()) {
    result->Draw(0, world, style, stack, 0);
    return;
  }
  source->Draw(0, world, style, stack, 0);
  source1->Draw(0, world, style, stack, 0);
}

NamedObject* ObjectBool::GetMaterial() {
  if (material) return material;
  for (Object3D* from : {source, source1})
    if (NamedObject* found = MaterialOfSource(from)) return found;
  Model3D* world = EnclosingWorld(this);
  return world ? world->GetMaterial() : nullptr;
}

Object3D* ObjectBool::GetModified() {
  if (!source || !source1) return nullptr;
  return Combine();
}

Object3D* ObjectBool::Combine() {
  if (modified || !source || !source1) return modified;
  const XYZWHD boxA = GetPlacedBoundBox(source), boxB = GetPlacedBoundBox(source1);
  if (!BoxesOverlap(boxA, boxB)) {
    // DrawSelf falls back on drawing both sources, so neither may stay hidden.
    source->draw_style &= ~kDrawStyleHidden;
    source1->draw_style &= ~kDrawStyleHidden;
    return nullptr;
  }
  BoolSolid a, b;
  if (!ConvertToPolygons(source, a, nullptr) || !ConvertToPolygons(source1, b, nullptr)) return nullptr;
  // Counted before splitting, so these cover only the sources' own points.
  a.basePointCount = a.points.Count();
  b.basePointCount = b.points.Count();
  SplitIntersectingPolygons(a, b);
  // Linked after the split, so that the links join the cut pieces and not the polygons they came
  // from.
  LinkAdjacentPolygons(a);
  LinkAdjacentPolygons(b);
  Classify(a, b, boxA, boxB, operation);
  const BoolResult kept = BuildResult(a, b, operation);
  if (kept.points.empty()) return nullptr;
  XYZStream* points = NewXYZStream(int(kept.points.size()));
  IntegerStream* faces = NewIntegerStream(int(kept.faces.size()));
  if (!points || !faces) {
    // One stream may exist without the other, and no face set owns either yet.
    MemFree(points);
    MemFree(faces);
    return nullptr;
  }
  std::copy(kept.points.begin(), kept.points.end(), points->Elements());
  std::copy(kept.faces.begin(), kept.faces.end(), faces->Elements());
  auto* result = new FaceSet(nullptr, this);
  result->points = points;
  result->index = faces;
  result->WriteScriptArrays();
  result->Initialize();
  result->style = style;
  result->crease_angle = crease_angle;
  result->draw_style &= ~kDrawStyleHidden;
  // Built in: not saved with the node, nor drawn by its child loop.
  result->flags |= kObjInternal;
  modified = result;
  return modified;
}

// Each pass steps from a copying node to its modified object, so a nested ObjectBool is combined
// here on demand. A null copy ends the loop with false.
bool ObjectBool::ConvertToPolygons(Object3D* node, BoolSolid& solid, const Matrix4* placement) {
  for (Matrix4 product; node;) {
    if (FaceSet* faces = AsFaceSet(node)) return FaceSetToPolygons(faces, solid, placement);
    if (AsShape3D(node)) return ShapeToPolygons(node, solid, placement);
    auto* copying = dynamic_cast<ObjectModified*>(node);
    if (!copying) return false;
    placement = CombinedPlacement(copying->GetSelfMatrix(), placement, product);
    node = copying->GetModified();
  }
  return false;
}

bool ObjectBool::FaceSetToPolygons(FaceSet* faces, BoolSolid& solid, const Matrix4* placement) {
  XYZStream* points = faces->GetPoints();
  IntegerStream* index = faces->GetIndex();
  if (!points || !index) return false;
  Matrix4 product;
  placement = CombinedPlacement(faces->GetSelfMatrix(), placement, product);
  const int32_t count = ElementCount(points);
  // All points go in first and unshifted, so the index entries can serve as they are; this needs a
  // solid that has no points yet.
  for (int32_t k = 0; k < count; ++k) AppendPoint(solid, (*points)[k], placement);
  std::vector<int32_t> face;
  for (int32_t k = 0, n = ElementCount(index); k < n; ++k) {
    const int32_t entry = (*index)[k];
    if (entry < 0) {
      AddPolygon(solid, face);
      // AddPolygon swaps the list into the polygon, so what comes back must be emptied before the
      // next face.
      face.clear();
    } else if (entry >= count) {
      // A corner outside the points drops the face read so far.
      face.clear();
    } else {
      face.push_back(entry);
    }
  }
  return !solid.ring.empty();
}

bool ObjectBool::ShapeToPolygons(Object3D* node, BoolSolid& solid, const Matrix4* placement) {
  Shape3D* shape = AsShape3D(node);
  Surface* surface = shape ? shape->surface : nullptr;
  if (!surface) return false;
  Matrix4 product;
  placement = CombinedPlacement(shape->GetSelfMatrix(), placement, product);
  XYZMatrix* grid = surface->GetDrawPoints();
  int fromRow = 0, fromColumn = 0, toRow = 0, toColumn = 0;
  if (!grid || !surface->GetFromTo(fromRow, fromColumn, toRow, toColumn)) return false;
  // The range is cut to the grid, and its ends are exclusive.
  fromRow = std::max(fromRow, 0);
  fromColumn = std::max(fromColumn, 0);
  toRow = std::min(toRow, grid->rows);
  toColumn = std::min(toColumn, grid->columns);
  const int32_t columns = toColumn - fromColumn;
  if (toRow <= fromRow || columns <= 0) return false;
  // The range's points row by row; seam points are not merged.
  const int32_t first = solid.points.Count();
  for (int32_t r = fromRow; r < toRow; ++r)
    for (int32_t c = fromColumn; c < toColumn; ++c)
      AppendPoint(solid, grid->Points()[int64_t(r) * grid->columns + c], placement);
  // Rows here are as wide as the range, not the grid. With three columns, a range from 0, 0 and
  // `first` 0, the cell ending at row 1, column 1 has corners 0, 1, 4, 3, in order round its edge.
  const auto at = [&](int32_t r, int32_t c) { return first + (r - fromRow) * columns + (c - fromColumn); };
  for (int32_t r = fromRow + 1; r < toRow; ++r) {
    for (int32_t c = fromColumn + 1; c < toColumn; ++c) {
      std::vector<int32_t> cell{at(r - 1, c - 1), at(r - 1, c), at(r, c), at(r, c - 1)};
      AddPolygon(solid, cell);
    }
  }
  // A single row or column passes the range check but forms no cell, and ends here as false.
  return !solid.ring.empty();
}
