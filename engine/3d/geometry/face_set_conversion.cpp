/*
 * Turns scene nodes into face sets through the ToFaceSet overrides. A shape builds points and
 * faces from its surface grid, a group combines the sets of its children, a modified copy converts
 * its modified object, and plain nodes merge their children into one set. Each step may yield
 * null, which callers pass over. The results then take placement, material, name and control nodes
 * from the node they replace. References are counted by user, so whatever exchanges a material, an
 * actor or a source releases the old one and registers the new one.
 */
#include "engine/3d/geometry/face_set_conversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/3d/geometry/combine_indexed_geometry.h"
#include "engine/3d/geometry/face_set.h"
#include "engine/3d/scene/group_3d.h"
#include "engine/3d/scene/object_modified.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/animation/keyframe/kp_animation.h"
#include "engine/animation/motion/animation.h"
#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"

namespace {

// Marks of children that never take part in a conversion.
constexpr unsigned long kNotConverted = kObjInternal | kObjSharedReference;

// Compared axis by axis, not by distance; each difference must stay below the tolerance.
bool Coincide(const XYZ& a, const XYZ& b) {
  return std::fabs(a.x - b.x) < 0.00001f && std::fabs(a.y - b.y) < 0.00001f && std::fabs(a.z - b.z) < 0.00001f;
}

template <class S, class T>
S* StreamOf(const std::vector<T>& list, S* (*make)(int)) {
  // An empty list gives null rather than an empty stream, so a grid without faces leaves the face
  // set without an index.
  if (list.empty() || list.size() > size_t(INT32_MAX)) return nullptr;
  S* stream = make(int(list.size()));
  if (stream) std::memcpy(stream->Elements(), list.data(), list.size() * sizeof(T));
  return stream;
}

XYZStream* NewConvertedPoints(int n) { return NewXYZStream(n); }
IntegerStream* NewConvertedIndex(int n) { return NewIntegerStream(n); }

// A private copy of `material` used by `user`, or null.
NamedObject* PrivateMaterialCopy(NamedObject* material, Geometry3D* user) {
  Object* copied = material ? material->Copy(user, nullptr, 0, 1) : nullptr;
  NamedObject* copy = copied ? copied->AsNamedObject() : nullptr;
  if (!copy) return nullptr;
  // The mark makes later conversions treat the copy as private: it is passed over both among
  // children and among control nodes.
  copy->flags |= kObjSharedReference;
  copy->AddRefObject(user);
  return copy;
}

void GivePrivateMaterial(FaceSet* faces, NamedObject* material) {
  // The copy is made first, so a failed copy leaves the face set with the material it had.
  if (NamedObject* copy = PrivateMaterialCopy(material, faces)) {
    if (faces->material) faces->material->SubRefObject(faces);
    faces->material = copy;
  }
}

void TakePlacement(FaceSet* faces, Object3D* from) {
  faces->center = from->center;
  faces->scale = from->scale;
  faces->angle = from->angle;
  faces->axis = from->axis;
  faces->draw_style = from->draw_style;
  // Only geometry has a style to hand over; from other nodes the face set keeps its own.
  if (Geometry3D* geometry = AsGeometry3D(from)) faces->style = geometry->style;
  faces->PlacementChanged();
}

void TakeName(FaceSet* faces, Object3D* from) {
  if (!from->IsAnonymous() && from->Name()) faces->Rename(from->Name());
}

uint16_t HintOf(uint32_t surfaceType) {
  // The tests run in order of precedence: a type with both the sphere and the box bit counts as a
  // sphere.
  if (surfaceType & kSurfaceSphere) return kShapeHintSphere;
  if (surfaceType & kSurfaceBox) return kShapeHintBox;
  if (surfaceType & (kSurfaceCone | kSurfaceCylinder | kSurfaceSweep)) return kShapeHintCylinder;
  return kShapeHintDefault;
}

// The drawn range clipped to the grid; false when it holds no vertex.
bool ClippedRange(Surface* surface, const XYZMatrix& grid, GridRange& range) {
  if (!surface->GetFromTo(range.fromRow, range.fromColumn, range.toRow, range.toColumn)) return false;
  range.fromRow = std::max(range.fromRow, 0);
  range.fromColumn = std::max(range.fromColumn, 0);
  // The end row and column are exclusive, so they may equal the grid's counts but not pass them.
  range.toRow = std::min(range.toRow, grid.rows);
  range.toColumn = std::min(range.toColumn, grid.columns);
  return range.Rows() > 0 && range.Columns() > 0;
}

void RetargetAnimation(NamedObject* original, NamedObject* copy, Object3D* source, FaceSet* target) {
  NamedObject** actor = nullptr;
  NamedObject* was = nullptr;
  // The tag picks the class to try, and the cast confirms it. If either cast fails, `actor` stays
  // null and the copy is left as it is.
  if (copy->ObjTag2() == 2) {
    auto* from = dynamic_cast<Animation*>(original);
    auto* to = dynamic_cast<Animation*>(copy);
    if (from && to) was = from->actor, actor = &to->actor;
  } else if (copy->ObjTag2() == 1) {
    auto* from = dynamic_cast<KPAnimation*>(original);
    auto* to = dynamic_cast<KPAnimation*>(copy);
    if (from && to) was = from->actor, actor = &to->actor;
  }
  // An animation that acts on some other object keeps that actor; only one that acted on the
  // converted node moves to the face set.
  if (!actor || was != source) return;
  if (*actor) (*actor)->SubRefObject(copy);
  *actor = target;
  target->AddRefObject(copy);
}

}  // namespace

// ---- Shared steps

void CollectGridPoints(const XYZMatrix& grid, const GridRange& range, bool rowsClosed, bool columnsClosed,
                       GridCollection& out) {
  const int width = range.Columns();
  // The closing row repeats the first only when the range spans the whole grid. In a partial range
  // the last row holds points of its own.
  const bool rowsWrap = rowsClosed && range.fromRow == 0 && range.toRow == grid.rows && grid.rows >= 2;
  const bool columnsWrap = columnsClosed && range.fromColumn == 0 && range.toColumn == grid.columns && grid.columns >= 2;
  const XYZ* p = grid.Points();
  out.vertexMap.assign(size_t(range.Rows()) * size_t(width), 0);
  for (int r = range.fromRow; r < range.toRow; ++r) {
    int32_t* row = out.vertexMap.data() + size_t(r - range.fromRow) * width;
    // The first row's numbers are already in the map, because rows are visited in ascending order.
    if (rowsWrap && r == grid.rows - 1) {
      std::memcpy(row, out.vertexMap.data(), size_t(width) * sizeof(int32_t));
      continue;
    }
    for (int c = range.fromColumn; c < range.toColumn; ++c) {
      if (columnsWrap && c == grid.columns - 1) {
        row[c - range.fromColumn] = row[0];
        continue;
      }
      // The grid index and the point number drift apart in a closed grid. With three columns, the
      // last one closing, the first row makes points 0 and 1; the vertex at row 1, column 0 then
      // has grid index 3 but becomes point 2. Colours are therefore looked up by the stored grid
      // index.
      const int64_t at = int64_t(r) * grid.columns + c;
      row[c - range.fromColumn] = int32_t(out.points.size());
      out.points.push_back(p[at]);
      out.colourIndices.push_back(int32_t(at));
    }
  }
}

// Needs the vertex map that CollectGridPoints filled for the same range, and can run only once on
// it. A range of one row or one column gives no faces.
void CollectGridFaces(const XYZMatrix& grid, const GridRange& range, GridCollection& out) {
  const int width = range.Columns();
  const XYZ* p = grid.Points();
  auto point = [&](int r, int c) { return p[int64_t(r) * grid.columns + c]; };
  auto mapped = [&](int r, int c) {
    return out.vertexMap[size_t(r - range.fromRow) * width + size_t(c - range.fromColumn)];
  };
  for (int r = range.fromRow + 1; r < range.toRow; ++r) {
    for (int c = range.fromColumn + 1; c < range.toColumn; ++c) {
      out.faces.push_back(mapped(r - 1, c - 1));
      // Positions are compared, not point numbers, since the vertices of a pole row have different
      // numbers at the same place. Where row r-1 is such a pole, the cell keeps (r-1, c-1), (r, c)
      // and (r, c-1).
      if (!Coincide(point(r - 1, c - 1), point(r - 1, c))) out.faces.push_back(mapped(r - 1, c));
      out.faces.push_back(mapped(r, c));
      if (!Coincide(point(r, c), point(r, c - 1))) out.faces.push_back(mapped(r, c - 1));
      out.faces.push_back(-1);
    }
  }
  out.vertexMap = {};
}

void BakeMatrixIntoPoints(FaceSet* faces, const Matrix4& matrix) {
  XYZStream* points = faces->points;
  // The own matrix has to be applied before the placement is reset below; afterwards it would no
  // longer describe where the points belong. Without the reset the placement would act on the
  // moved points a second time.
  if (Matrix4* own = faces->GetSelfMatrix(); own && points) Transform(*own, points);
  if (points) Transform(matrix, points);
  faces->center = XYZ{0, 0, 0};
  faces->scale = XYZ{1, 1, 1};
  faces->angle = 0;
  faces->PlacementChanged();
  faces->ClearPoints();
}

void CopyControlNodesToFaceSet(Object3D* source, FaceSet* target) {
  if (!source->controlNodes) return;
  // The nodes are gathered before any is copied, so that copying and adding cannot disturb the
  // walk over the children.
  std::vector<NamedObject*> originals;
  for (TreeNode* node : ChildrenOf(source->controlNodes))
    if (NamedObject* control = NamedObjectOf(node); control && !(control->flags & kObjSharedReference))
      originals.push_back(control);
  for (NamedObject* original : originals) {
    const char* name = original->IsAnonymous() ? nullptr : original->Name();
    Object* copied = original->Copy(target, name, 0, 1);
    NamedObject* copy = copied ? copied->AsNamedObject() : nullptr;
    if (!copy) continue;
    target->AddControlNode(copy);
    // A copied animation may still act on the source, so it is pointed at the target after it has
    // joined the target's control nodes.
    RetargetAnimation(original, copy, source, target);
  }
}

// ---- Modified copies re-pointed

void Object3D::ChangeModifiedSource(Object3D* replacement) {
  ObjectModified* holder = ClearParModified();
  if (!holder || !replacement) return;
  Object3D** field = nullptr;
  if (holder->source == this)
    field = &holder->source;
  else if (auto* pair = dynamic_cast<GroupModified*>(holder); pair && (holder->ObjTag3D() & kTag3DTwoSources) &&
                                                              pair->source1 == this)
    field = &pair->source1;
  // The holder refers to this node through neither field, so there is no reference to exchange.
  if (!field) return;
  (*field)->SubRefObject(holder);
  *field = replacement;
  replacement->flags |= kObjSharedReference;
  replacement->AddRefObject(holder);
}

// ---- Plain nodes and geometry holders

FaceSet* Object3D::ToFaceSet(bool, NamedObject*, Matrix4* matrix) { return ConvertChildToFaceSet(nullptr, matrix); }

FaceSet* Object3D::ConvertChildToFaceSet(FaceSet* set, Matrix4* matrix) {
  std::vector<Object3D*> children;
  bool started = false;
  for (TreeNode* node : ChildrenOf(this)) {
    Object3D* child = AsObject3D(node);
    if (!child || child == set) continue;
    // Leading internal nodes and attributes are skipped until the first other child. From there on
    // attributes are no longer filtered, only children marked internal or shared.
    if (!started) {
      if ((child->flags & kObjInternal) || IsAttribute(child)) continue;
      started = true;
    }
    if (!(child->flags & kNotConverted)) children.push_back(child);
  }
  // Without such a child the given set comes back unchanged, which may be null. Once one was found
  // a set is made, even if that child was itself left out for its shared mark.
  if (!started) return set;
  if (!set) {
    set = new FaceSet(nullptr, Encloser());
    set->Initialize();
  }
  // Works on the gathered list because Reparent moves nodes between parents, which would upset a
  // walk over the live children.
  for (Object3D* child : children) {
    FaceSet* part = child->ToFaceSet(false, set, matrix);
    if (!part || part == set) continue;
    set->MergeFaceSet(part);
    // The child's face set draws on the set's points from below it.
    if (part->ParentObject() != set) part->Reparent(set);
  }
  return set;
}

FaceSet* Geometry3D::ConvertChildToFaceSet(FaceSet* set, Matrix4* matrix) {
  FaceSet* result = Object3D::ConvertChildToFaceSet(set, matrix);
  // A material the set already has, for instance from a child, takes precedence over this node's.
  if (result && material && !result->material) GivePrivateMaterial(result, material);
  return result;
}

// ---- Groups

FaceSet* Group3D::ToFaceSet(bool, NamedObject* owner, Matrix4*) {
  // Listed before converting, since a shape's face set is created under the shape's parent, here
  // this group, and a live walk could meet it.
  std::vector<Object3D*> children;
  for (TreeNode* node : ChildrenOf(this))
    if (Object3D* child = AsObject3D(node)) children.push_back(child);
  if (children.empty()) return nullptr;
  if (!owner) owner = Encloser();
  FaceSet* result = nullptr;
  for (Object3D* child : children)
    if (FaceSet* part = child->ToFaceSet(true, nullptr, nullptr)) result = CombineIndexedGeometry(result, part, owner);
  if (!result) return nullptr;
  TakePlacement(result, this);
  // Unlike the conversion of child nodes, the group's material replaces the one the combined set
  // brought along.
  if (material) GivePrivateMaterial(result, material);
  TakeName(result, this);
  CopyControlNodesToFaceSet(this, result);
  return result;
}

// ---- Shapes

FaceSet* Shape3D::ToFaceSet(bool retarget, NamedObject*, Matrix4* matrix) {
  if (!surface) return nullptr;
  XYZMatrix* grid = surface->GetDrawPoints();
  GridRange range;
  if (!grid || grid->PointCount() == 0 || !ClippedRange(surface, *grid, range)) return nullptr;
  GridCollection collected;
  // Either the grid or the surface may declare a direction closed. Points must be collected before
  // faces, which read the vertex map.
  CollectGridPoints(*grid, range, grid->closedRows || (surface->grid_flags & kGridRowsClosed),
                    grid->closedColumns || (surface->grid_flags & kGridColumnsClosed), collected);
  CollectGridFaces(*grid, range, collected);
  if (collected.points.empty()) return nullptr;
  auto* faces = new FaceSet(nullptr, ParentObject());
  TakePlacement(faces, this);
  faces->shape_hint = HintOf(surface->SurfaceType());
  faces->points = StreamOf(collected.points, NewConvertedPoints);
  faces->index = StreamOf(collected.faces, NewConvertedIndex);
  if (ColorMatrix* internal = colors ? GetInternalColors() : nullptr) {
    // The colour grid may be smaller than the point grid; points beyond it become opaque black, so
    // that there is still one colour per point.
    const int64_t available = int64_t(internal->rows) * internal->columns;
    faces->colors = NewColorStream(int(collected.colourIndices.size()));
    for (size_t k = 0; faces->colors && k < collected.colourIndices.size(); ++k) {
      const int32_t at = collected.colourIndices[k];
      (*faces->colors)[int(k)] = at < available ? internal->Colors()[at] : RGBA{0, 0, 0, 255};
    }
  }
  // Baking precedes WriteScriptArrays, so that the arrays are written from the moved points.
  if (matrix) BakeMatrixIntoPoints(faces, *matrix);
  faces->WriteScriptArrays();
  ConvertChildToFaceSet(faces, nullptr);
  TakeName(faces, this);
  CopyControlNodesToFaceSet(this, faces);
  faces->Initialize();
  if (retarget) ChangeModifiedSource(faces);
  return faces;
}

// ---- Modified copies

FaceSet* ObjectModified::ToFaceSet(bool retarget, NamedObject* owner, Matrix4* matrix) {
  Object3D* copy = GetModified();
  if (!copy) return nullptr;
  if (!owner) owner = Encloser();
  // Passes false so that the modified object does not re-point its own user; this node does that
  // for itself at the end if asked.
  FaceSet* made = copy->ToFaceSet(false, owner, matrix);
  if (made) {
    // A shape's face set appears beside the shape, here below this node.
    if (made->ParentObject() != owner) made->Reparent(owner);
    // With the internal mark left on, a later conversion would pass over the new set.
    made->flags &= ~kObjInternal;
    // The two placements are joined by adding centres and multiplying scales: a scale of 2 on the
    // made set and 3 on this node gives 6. This node's turn follows separately as a rotation.
    made->center = XYZ{made->center.x + center.x, made->center.y + center.y, made->center.z + center.z};
    made->scale = XYZ{made->scale.x * scale.x, made->scale.y * scale.y, made->scale.z * scale.z};
    made->PlacementChanged();
    if (angle != 0) made->Rotate(angle, axis, XYZ{0, 0, 0});
    // Baking comes after this node's placement has been joined in, so that the points carry both.
    // The matrix is then used up and cleared; it reaches the children below only when no set was
    // made.
    if (matrix) {
      BakeMatrixIntoPoints(made, *matrix);
      made->WriteScriptArrays();
      matrix = nullptr;
    }
    if (NamedObject* target = GetTargetMat(); target && !made->material) GivePrivateMaterial(made, target);
    TakeName(made, this);
    CopyControlNodesToFaceSet(this, made);
    made->Initialize();
  }
  // Runs even when `made` is null, in which case the children may start a set of their own.
  FaceSet* result = Geometry3D::ConvertChildToFaceSet(made, matrix);
  if (retarget && result) ChangeModifiedSource(result);
  return result;
}
