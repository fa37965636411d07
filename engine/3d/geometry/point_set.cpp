/*
 * Holds what point sets and line sets share, followed by the point set itself. Points come from
 * the script arrays or from a source object, and ReplacePoints is the step through which a
 * source's points are stored, written back and the cached boxes and draw list dropped. Drawing
 * goes over a DrawnPoints object, which applies the modifier stack without touching the stored
 * points. A node object may stand at every point; it is then also part of the bounding box, of
 * flips and of copies.
 */
#include "engine/3d/geometry/point_set.h"

#include <GL/gl.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/3d/geometry/line_set.h"
#include "engine/3d/geometry/surface.h"
#include "engine/3d/geometry/surface_arithmetic.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/modifier_stack_3d.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/vector/modifiers/modifier.h"

namespace {

// The exact coordinates of a point as a key: equal floats give equal keys
// (0 and -0 alike).
struct PointKey {
  uint32_t x, y, z;
  bool operator==(const PointKey&) const = default;
};

struct PointKeyHash {
  size_t operator()(const PointKey& k) const {
    return size_t(k.x) * 0x9E3779B1u ^ size_t(k.y) * 0x85EBCA77u ^ size_t(k.z) * 0xC2B2AE3Du;
  }
};

// Zero and minus zero compare equal but differ in their sign bit, so both are given the same bits
// here.
uint32_t CoordinateBits(float v) { return v == 0 ? 0u : std::bit_cast<uint32_t>(v); }

bool HasNaN(const XYZ& p) { return std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z); }

}  // namespace

// ---- Shared helpers ------------------------------------------------------------------

bool CollectSurfaceRangePoints(Surface& surface, SurfaceRangePoints& out) {
  // Numbers the distinct points of the drawn range in row order. A range of 2 rows and 5 columns
  // whose last column repeats the first gives 8 points and the numbers 0 1 2 3 0 4 5 6 7 4. On
  // false, out is left unchanged.
  const XYZMatrix* grid = surface.GetDrawPoints();
  if (!grid || grid->PointCount() == 0) return false;
  // Ends past the grid stand for its last row or column.
  auto lastOf = [](int32_t end, int32_t count) { return end < 0 || end >= count ? count - 1 : end; };
  const int32_t firstRow = std::max(surface.start_i, 0), lastRow = lastOf(surface.end_i, grid->rows);
  const int32_t firstColumn = std::max(surface.start_j, 0), lastColumn = lastOf(surface.end_j, grid->columns);
  // A start beyond the end, or beyond the grid, leaves nothing to collect.
  if (firstRow > lastRow || firstColumn > lastColumn) return false;
  out.rows = lastRow - firstRow + 1;
  out.columns = lastColumn - firstColumn + 1;
  out.points.clear();
  out.numbers.assign(size_t(out.rows) * size_t(out.columns), 0);
  std::unordered_map<PointKey, int32_t, PointKeyHash> seen;
  const XYZ* p = grid->Points();
  size_t at = 0;
  for (int32_t i = firstRow; i <= lastRow; ++i) {
    for (int32_t j = firstColumn; j <= lastColumn; ++j) {
      // The row offset is computed in 64 bits so that it cannot overflow on a large grid.
      const XYZ& q = p[int64_t(i) * grid->columns + j];
      const int32_t next = int32_t(out.points.size());
      // A coordinate that is not a number equals nothing, not even itself.
      if (HasNaN(q)) {
        // Such a point gets a number of its own and stays out of the map, whose keys would match
        // it by its bits.
        out.numbers[at++] = next;
        out.points.push_back(q);
        continue;
      }
      // An already known point keeps its earlier number, since try_emplace does not overwrite;
      // only a new one is added to the list, at position next.
      auto [found, added] = seen.try_emplace(PointKey{CoordinateBits(q.x), CoordinateBits(q.y), CoordinateBits(q.z)}, next);
      out.numbers[at++] = found->second;
      if (added) out.points.push_back(q);
    }
  }
  return true;
}

// The bent stream is taken over only when ModifyPoints reports a change. Without a stack or
// modifiers nothing is computed.
DrawnPoints::DrawnPoints(XYZStream* own, ModifierStack3D* stack) : own_(own) {
  if (!own || !stack || stack->Modifiers().empty()) return;
  unsigned char modified = 0;
  XYZStream* bent = ModifyPoints(&stack->Modifiers(), own, modified);
  if (modified) modified_.reset(bent);
}

// Under a mirroring transform the winding of faces is reversed, so the opposite side has to be
// chosen. On false the callers draw nothing.
bool ChoosePointDrawSide(Model3D* world, uint32_t faceStyle) {
  const bool mirrored = CurrentV3dState().flags & kV3dFlipNormals;
  return mirrored ? SetInverseDrawSide(world, faceStyle) : SetDrawSide(world, faceStyle);
}

// ---- PointGeometry ----------------------------------------------------------------------

PointGeometry::PointGeometry(unsigned long classId, const char* name, NamedObject* parent, float initialSize)
    : IndexedGeometry(classId, name, parent), size(initialSize) {}

// The script arrays are read first so that a source, when there is one, replaces them. The base is
// initialized last, with the final points in place.
void PointGeometry::Initialize() {
  ReadScriptArrays();
  if (source) TakeFromSource(source);
  IndexedGeometry::Initialize();
}

void PointGeometry::WhenAttributeChanged(void* member) {
  if (member == &node) {
    ResetBoxes();
  } else if (member == &source) {
    // A source assigned later is hidden once its points are taken; Initialize takes the points
    // without hiding it.
    if (Realized() && source && TakeFromSource(source)) HideSource();
    ResetBoxes();
  } else if (member == &pointsField) {
    ResetBoxes();
  }
  IndexedGeometry::WhenAttributeChanged(member);
}

void PointGeometry::HideSource() {
  if (auto* drawable = dynamic_cast<NamedDrawingObject*>(source)) drawable->draw_style |= kDrawStyleHidden;
}

void PointGeometry::BeforeChildClearance() {
  // Both references are given back and cleared before the children go, as the node may itself be a
  // child.
  for (NamedObject** field : {&node, &source}) {
    if (*field) (*field)->SubRefObject(this);
    *field = nullptr;
  }
  IndexedGeometry::BeforeChildClearance();
}

void* PointGeometry::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == node) {
    node = nullptr;
    ResetBoxes();
    return &node;
  }
  if (gone && gone == source) {
    source = nullptr;
    return &source;
  }
  return IndexedGeometry::RefObjectDeleted(gone);
}

// The two tests are independent because one object may serve as node and source at once.
void PointGeometry::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && node == old) node = now;
  if (old && source == old) source = now;
  IndexedGeometry::RefObjectChanged(old, now);
}

bool PointGeometry::IsAttribute(Object3D* object) {
  return (object && (object == node || object == source)) || IndexedGeometry::IsAttribute(object);
}

Object3D* PointGeometry::NodeObject() { return AsObject3D(node); }

// Refuses null, the object itself and whatever lies below it.
bool PointGeometry::IsForeignSource(NamedObject* from) {
  return from && from != this && !IsAncestorOf(from, nullptr);
}

// A width of zero marks a box as not computed, which is what BoundBoxBeforeTransform tests.
void PointGeometry::ResetBoxes() {
  boxBeforeTransform = XYZWHD{0, 0, 0, 0, 0, 0};
  box = XYZWHD{0, 0, 0, 0, 0, 0};
}

// Widens the box of the points by half the node's size on each side, since a node may stand at an
// outermost point. A box from x = 0 of width 10 with a node of width 4 becomes x = -2, width 14.
void PointGeometry::BoundBoxBeforeTransform(XYZWHD& out, int flag) {
  if (boxBeforeTransform.w > 0) {
    out = boxBeforeTransform;
    return;
  }
  IndexedGeometry::BoundBoxBeforeTransform(out, flag);
  Object3D* shown = NodeObject();
  if (!shown) return;
  XYZWHD nodeBox{0, 0, 0, 0, 0, 0};
  shown->BoundBoxBeforeTransform(nodeBox, flag);
  // The node's own placement can turn or scale it, so its box is transformed before its size is
  // used.
  if (Matrix4* placement = shown->GetSelfMatrix()) Transform(placement, nodeBox);
  out.x -= nodeBox.w / 2;
  out.y -= nodeBox.h / 2;
  out.z -= nodeBox.d / 2;
  out.w += nodeBox.w;
  out.h += nodeBox.h;
  out.d += nodeBox.d;
  boxBeforeTransform = out;
}

void PointGeometry::Flip(unsigned short axis, float pivot) {
  if (ElementCount(points) == 0 || axis < kAxisX || axis > kAxisZ) return;
  MirrorPoints(points, axis, pivot);
  ResetBoxes();
  WriteScriptArrays();
  Object3D* shown = NodeObject();
  // The node is flipped with an unset pivot, the other children about 0. The loop below leaves the
  // node out, as it would otherwise be flipped twice when it is also a child.
  if (shown) shown->Flip(axis, kUnsetValue);
  for (TreeNode* child : ChildrenOf(this))
    if (Object3D* object = AsObject3D(child); object && object != shown) object->Flip(axis, 0);
}

// Copies the list into a new stream before freeing the old one; an empty list leaves no points.
// The boxes and the draw list were made from the old points and have to go with them.
void PointGeometry::ReplacePoints(const std::vector<XYZ>& list) {
  XYZStream* made = list.empty() ? nullptr : NewXYZStream(int(list.size()));
  if (made) std::memcpy(made->Elements(), list.data(), list.size() * sizeof(XYZ));
  MemFree(points);
  points = made;
  WriteScriptArrays();
  ResetBoxes();
  ClearDrawList();
}

// Combines the caller's matrix with the geometry's own placement. The result points into the
// caller's product, so it lives as long as that does; null means that there is nothing to
// transform by.
Matrix4* PointGeometry::PointPickMatrix(Matrix4* matrix, Matrix4& product) {
  Matrix4 placement;
  const bool placed = GetGeometryMatrix(placement);
  if (matrix && placed) array_multiplication_444(*matrix, placement, product);
  else if (matrix) std::memcpy(product, *matrix, sizeof(Matrix4));
  else if (placed) std::memcpy(product, placement, sizeof(Matrix4));
  else return nullptr;
  return &product;
}

// The streams are copied, not shared, so a modifier can bend the copy's points alone. The source
// is not carried over: Initialize would otherwise take its points again and replace the copied
// ones.
void PointGeometry::CopyPointsInto(PointGeometry& copy) {
  copy.points = ElementCount(points) ? NewXYZStream(points) : nullptr;
  copy.colors = ElementCount(colors) ? NewColorStream(colors) : nullptr;
  copy.color_index = ElementCount(color_index) ? NewIntegerStream(color_index) : nullptr;
  copy.center = center;
  copy.scale = scale;
  copy.axis = axis;
  copy.angle = angle;
  copy.size = size;
  copy.style = style;
  copy.draw_style = draw_style;
  if (node) {
    // The node is copied as well, and the copy is registered as its holder.
    auto* copied = dynamic_cast<NamedObject*>(node->Copy(&copy, nullptr, 0, 1));
    if (copied) {
      copied->AddRefObject(&copy);
      copied->flags |= kObjSharedReference;
      copy.node = copied;
    }
  }
}

// ---- PointSet ------------------------------------------------------------------------------

PointSet::PointSet(unsigned long classId, const char* name, NamedObject* parent)
    : PointGeometry(classId, name, parent, 10.0f) {}

// A missing surface or an empty range leaves the present points as they are.
void PointSet::SetPointFromSurface(Surface* surface) {
  SurfaceRangePoints range;
  if (!surface || !CollectSurfaceRangePoints(*surface, range)) return;
  ReplacePoints(range.points);
}

bool PointSet::TakePointsFromSource(NamedObject* from) {
  if (!IsForeignSource(from)) return false;
  Object3D* object = AsObject3D(from);
  if (!object) return false;
  if (Shape3D* shape = AsShape3D(object)) {
    if (!shape->surface) return false;
    SetPointFromSurface(shape->surface);
    return true;
  }
  XYZStream* taken = nullptr;
  // A line set gives its points without the way they are joined.
  if (FaceSet* faces = AsFaceSet(object)) taken = faces->GetPoints();
  else if (auto* lines = dynamic_cast<LineSet*>(object)) taken = lines->points;
  else return false;
  const int32_t n = ElementCount(taken);
  ReplacePoints(n ? std::vector<XYZ>(taken->Elements(), taken->Elements() + n) : std::vector<XYZ>{});
  return true;
}

void PointSet::DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  // An object is drawn only in the pass that its own draw style names, so it does not appear in
  // both.
  if ((drawStyle & kDrawStylePassBit) != (draw_style & kDrawStylePassBit) || ElementCount(points) == 0) return;
  if (!ChoosePointDrawSide(world, style)) return;
  const DrawnPoints drawn(points, stack);
  if (NodeObject())
    DrawNode(world, drawStyle, stack, *drawn.get());
  else
    DrawSimplePoint(*drawn.get());
}

void PointSet::DrawSimplePoint(const XYZStream& drawn) {
  const int32_t n = ElementCount(&drawn);
  for (int32_t k = 0; k < n; ++k) {
    const RGBA c = GetColor(k, n);
    V3dDrawSizedPoint(V3dSizedPoint{drawn[k], size, c.red, c.green, c.blue, c.alpha});
  }
  V3dDefaultColor();
}

// Needs a node, which DrawSelf has checked. The node is drawn once per point, moved there by a
// translation that is undone before the next one.
void PointSet::DrawNode(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack, const XYZStream& drawn) {
  Object3D* shown = NodeObject();
  const int32_t n = ElementCount(&drawn);
  const bool coloured = ElementCount(colors) > 0;
  for (int32_t k = 0; k < n; ++k) {
    if (coloured) V3dColor(GetColor(k, n));
    glPushMatrix();
    glTranslatef(drawn[k].x, drawn[k].y, drawn[k].z);
    shown->Draw(0, world, drawStyle, stack, 0);
    glPopMatrix();
  }
}

Object3D* PointSet::CreateModified(Modifier* modifier, Object3D* owner) {
  if (!modifier || ElementCount(points) == 0) return nullptr;
  auto* copy = new PointSet(ClassID(), nullptr, owner);
  CopyPointsInto(*copy);
  copy->flags |= kObjInternal;
  // The fields are written before Initialize because it reads the points back from them, and again
  // after Modify so that they hold the bent points.
  copy->WriteScriptArrays();
  copy->Initialize();
  if (copy->points) modifier->Modify(copy->points);
  copy->WriteScriptArrays();
  return copy;
}
