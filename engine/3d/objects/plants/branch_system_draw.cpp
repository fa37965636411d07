// Drawing, bounds and picking of a grown plant. Each branch or leaf is a
// grid drawn through one surface record per level of the tree; "age" and
// "top_age" cut the trunks, hide and shrink the young forks. Normals,
// texture coordinates and jittered colours are made on a node's first draw
// and kept in it, and each node records its own render list once, so the
// many small grids of a plant are replayed rather than rebuilt.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/3d/geometry/grid_drawers.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/geometry/texture_surface.h"
#include "engine/3d/objects/decor/facing_matrix.h"
#include "engine/3d/objects/plants/branch_system.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/pick_3d.h"
#include "engine/3d/scene/shape_3d_texcoord.h"
#include "engine/3d/scene/texture.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/grid_normals.h"
#include "engine/geometry/hit_settings.h"
#include "engine/geometry/hit_test.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/vector/modifiers/modifier.h"

namespace {

// The render mode of a world that draws only geometry with a material.
constexpr int16_t kRenderMaterialOnly = 8;

// Under a mirrored view front and back faces trade places, so the inverse choice is made. False
// tells the caller to draw nothing.
bool ChooseDrawSide(Model3D* world, uint32_t faceStyle) {
  const bool mirrored = CurrentV3dState().flags & kV3dFlipNormals;
  return mirrored ? SetInverseDrawSide(world, faceStyle) : SetDrawSide(world, faceStyle);
}

}  // namespace

// ---- Derived per-node data

ColorMatrix* BranchSystem::GetBranchColorMatrix(BranchNode& node) {
  // Returning the kept matrix first is what makes the jitter steady: the random numbers are drawn
  // once per node, not once per frame.
  if (node.colors) return node.colors.get();
  BranchNodeSpec* kind = node.spec;
  // The index was picked when the leaf or branch grew, so it is checked against the cache as it
  // stands now. Null means that the node is drawn without colours of its own.
  if (node.colorIndex < 0 || !kind || !node.points || size_t(node.colorIndex) >= kind->colorCache.size())
    return nullptr;
  BranchColorEntry& entry = kind->colorCache[size_t(node.colorIndex)];
  if (!entry.colors) return nullptr;
  const ColorMatrix& shared = *entry.colors;
  const int rows = node.points->rows, columns = node.points->columns;
  const float shifts[4] = {kind->red_shift, kind->green_shift, kind->blue_shift, kind->alpha_shift};
  const bool jitter = std::any_of(std::begin(shifts), std::end(shifts), [](float s) { return s > 0; });
  const bool fits = shared.rows == rows && shared.columns == columns;
  // This matrix still belongs to the kind and is not put in node.colors, so callers must neither
  // free nor change it.
  if (fits && !jitter) return entry.colors.get();
  // The kind's colours were made for the grid of the branch that picked
  // them first; a branch of another size takes them row by row in
  // proportion.
  ColorMatrixPtr own(NewColorMatrix(rows, columns));
  if (!own) return nullptr;
  node.hasAlpha = entry.hasAlpha;
  // Clamping to 0..255 before the cast keeps a bright channel from wrapping round to a dark one. A
  // channel without a shift draws no random number.
  const auto channel = [](float shift, uint8_t value) {
    return shift > 0 ? uint8_t(ClampedNormalDistribution(shift, value, 0, 255)) : value;
  };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // With 4 shared rows spread over 10, row 5 takes 5 * 4 / 10 = 2 and row 9 takes 3, so the
      // index stays below the shared count. The product is formed in 64 bits so that large grids
      // do not overflow it.
      const int sr = int(int64_t(r) * shared.rows / rows), sc = int(int64_t(c) * shared.columns / columns);
      const RGBA from = entry.colors->Colors()[int64_t(sr) * shared.columns + sc];
      const uint8_t red = channel(shifts[0], from.red);
      const uint8_t green = channel(shifts[1], from.green);
      const uint8_t blue = channel(shifts[2], from.blue);
      const uint8_t alpha = channel(shifts[3], from.alpha);
      // Jitter can make a single point translucent in an otherwise opaque matrix, and one such
      // point is enough to mark the node.
      if (alpha < 255) node.hasAlpha = 1;
      own->Colors()[int64_t(r) * columns + c] = RGBA{red, green, blue, alpha};
    }
  node.colors = std::move(own);
  return node.colors.get();
}

XYZMatrix* BranchSystem::GetBranchNormals(BranchNode& node) {
  // CalculateNormals hands back a new matrix through `made`, and the node takes ownership of it.
  // Without points the answer is null.
  if (!node.normals && node.points) {
    XYZMatrix* made = nullptr;
    CalculateNormals(node.points.get(), made);
    node.normals.reset(made);
  }
  return node.normals.get();
}

XYMatrix* BranchSystem::GetBranchTexCoord(BranchNode& node, Material* paint) {
  // The coordinates are made for the diffuse map of the paint that comes first. While they are
  // kept, the paint of later calls is not looked at.
  if (!node.texCoords && node.points)
    node.texCoords.reset(GetTexCoord(paint ? dynamic_cast<Texture*>(paint->diffuse_map) : nullptr, node.points.get()));
  return node.texCoords.get();
}

// ---- Growth by age

int BranchSystem::LastDrawnRow(const BranchNode& node) const {
  // Only trunks that are not leaves are cut by rows; forks are shrunk or left out instead. The -1
  // also serves as the "no limit" that DrawBranch hands to the level below.
  if (node.level != 0 || !(age < 1) || node.HasFlag(kBranchLeaf) || !node.points) return -1;
  const int rows = node.points->rows;
  // Adding 0.5 rounds to the nearest row: 11 rows at age 0.5 give int(10 * 0.5 + 0.5) = 5, and age
  // 0 gives row 0.
  return std::min(int(float(rows - 1) * age + 0.5f), rows - 1);
}

float BranchSystem::GrowthScale(const BranchNode& node, int limit) const {
  if (node.HasFlag(kBranchTop) && !node.HasFlag(kBranchLeaf)) {
    // With top_age 0.8 and age 0.9 the top fork has half its size, 0.1 / 0.2, and at or below 0.8
    // it has none. A top_age of 1 would divide by zero, so the fork then appears all at once at
    // age 1.
    const float s = top_age < 1 ? std::max((age - top_age) / (1 - top_age), 0.0f) : (age >= 1 ? 1.0f : 0.0f);
    // A scale above 0.99 counts as full size, which spares DrawBranch a matrix that would hardly
    // show.
    return s <= 0.99f ? s : 1.0f;
  }
  if (node.level == 0) return age < 1 ? age : 1.0f;
  // A fork on a trunk starts to grow when the trunk reaches its row. With limit 10 and age 0.5, a
  // fork at row 4 gets (0.5 - 0.4) / 0.6, about 0.17, while one at row 8 is held at the floor of
  // 0.1. Deeper levels return 1 because they are drawn inside their parent's matrix and shrink
  // with it.
  if (node.level == 1 && limit > 0 && node.forkStep <= limit) {
    const float f = float(node.forkStep) / float(limit);
    if (f < 1) {
      const float s = std::max((age - f) / (1 - f), 0.1f);
      if (s < 1) return s;
    }
  }
  return 1.0f;
}

// ---- Drawing

void BranchSystem::DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) {
  // The plant is drawn only in the pass whose bit matches its own style, so the same node is not
  // drawn in both.
  if ((draw_style & kDrawStyleHidden) || (style & kDrawStylePassBit) != (draw_style & kDrawStylePassBit)) return;
  // This may free the old tree and grow another, so tree_ must not be read before it. It can also
  // leave no tree at all.
  ProcessBranches();
  if (!tree_) return;
  const bool wire = style & kDrawStyleWireFrame;
  if (!ChooseDrawSide(world, this->style)) return;
  DrawBranch(world, tree_.get(), stack, wire, style, nullptr);
}

void BranchSystem::DrawRecord(BranchNode& child, SurfaceRenderStruct& record, bool textured) {
  const bool facing = child.spec && (child.spec->style & kBranchBillboardLeaf);
  // The facing matrix stays on the GL stack until the pop below, so no return may come between the
  // two.
  if (facing) PushFacingMatrix(GetOutmostModel(), this, true);
  if (textured)
    DrawTextureSurface(&record);
  else
    DrawSurface(&record);
  if (facing) glPopMatrix();
}

bool BranchSystem::DrawBranchGrid(Model3D* world, BranchNode& child, SurfaceRenderStruct& record, bool wire,
                                  const SurfaceRenderStruct* parentRecord) {
  ColorMatrix* colours = GetBranchColorMatrix(child);
  // A grid one column wide has no neighbouring column to span a surface with, so it takes the
  // simple path. In wire drawing the false also ends the rest of the level.
  if (child.points->columns == 1) {
    if (wire) return false;
    SimpleSurface(child.points.get(), colours, 1.0f);
    return true;
  }
  // Each child starts from the record's plain drawing: what one sibling's
  // material asked for does not carry over to the next.
  record.draw_mode = kSurfaceFilled;
  record.u_tiles = record.v_tiles = 1;
  record.tex_coords = nullptr;
  record.plane_mapping = 0;
  record.reflect_matrix = nullptr;
  record.geometry_matrix = nullptr;
  record.points = child.points.get();
  record.colors = colours;
  // The kind's own material wins, then the one the parent was drawn with, and only a trunk asks
  // the plant. A leaf without a material thus takes on that of its branch.
  NamedObject* own = child.spec ? child.spec->material : nullptr;
  Material* paint = AsMaterial(own ? own : parentRecord ? parentRecord->material : GetMaterial());
  record.material = paint;
  record.normals = GetBranchNormals(child);
  const bool materialOnly = world && world->renderMode == kRenderMaterialOnly;
  // Wire drawing leaves before the render list is touched, so a list recorded from the filled
  // surface is neither replayed nor replaced. True is returned even when nothing was drawn, so the
  // subtree is still visited.
  if (wire) {
    record.draw_mode = kSurfaceWire;
    if (!materialOnly) DrawRecord(child, record, false);
    return true;
  }
  if (!ChooseDrawSide(world, style)) return false;
  // The plant has one renderList slot, lent to each child in turn. The child's list must go back
  // at the end, so a return added between the two moves would lose it.
  renderList = std::move(child.drawList);
  if (paint) {
    paint->EnableMaterial(this);
    if (paint->style & kMaterialPlaneReflect) {
      record.plane_mapping = 1;
      record.plane_normal = paint->plane_normal;
    }
    if (paint->diffuse_map || paint->bump_map) record.tex_coords = GetBranchTexCoord(child, paint);
    const bool generated = paint->reflectionTexture.name || paint->refractionTexture.name;
    if (generated && !(paint->style & kMaterialPlaneReflect)) {
      // The parent's matrix is reused so that it is worked out once at the top of a subtree. The
      // pointer may refer to a member of the plant, which outlives the records of all levels.
      if (parentRecord && parentRecord->reflect_matrix) {
        record.reflect_matrix = parentRecord->reflect_matrix;
      } else {
        GetViewProjectedTextureMatrix(this, reflectMatrix_);
        record.reflect_matrix = &reflectMatrix_;
      }
    }
    auto* colouring = dynamic_cast<Modifier*>(paint->clr_modifier);
    if (colouring && (colouring->style & kModifierSpace)) {
      if (parentRecord && parentRecord->geometry_matrix)
        record.geometry_matrix = parentRecord->geometry_matrix;
      else
        record.geometry_matrix = GetGeometryMatrix(geometryMatrix_) ? &geometryMatrix_ : nullptr;
    }
    Texture* map = dynamic_cast<Texture*>(paint->diffuse_map);
    // The record repeats the picture only for a map that is not mirrored and keeps the default
    // wrap mode. A map numbered 2 by 3 is drawn with 2 and 3 tiles, and others stay at 1 by 1.
    if (map && !(map->style & kTextureMirror) && map->wrap_mode == kWrapUseDefault &&
        (map->u_number > 1 || map->v_number > 1)) {
      record.u_tiles = map->u_number;
      record.v_tiles = map->v_number;
      record.draw_mode = kSurfaceTiled;
    }
    DrawRecord(child, record, true);
    paint->DisableMaterial();
  } else if (!materialOnly) {
    DrawRecord(child, record, false);
  }
  child.drawList = std::move(renderList);
  return true;
}

void BranchSystem::DrawBranch(Model3D* world, TreeNode* node, ModifierStack3D* stack, bool wire, DrawStyle style,
                              const SurfaceRenderStruct* parentRecord) {
  auto* first = static_cast<BranchNode*>(node->firstChild);
  if (!first) return;
  // The first child decides for the whole level: if it is a leaf, a wire drawing shows none of its
  // siblings either.
  if (wire && first->spec && first->spec->IsLeafSpec()) return;
  SurfaceRenderStruct record;
  InitSurfaceRenderStruct(&record);
  // The parent's end_i is the last row it drew, or -1 when it drew them all, in which case no fork
  // is held back.
  const int limit = parentRecord ? parentRecord->end_i : -1;
  record.scale_matrix = parentRecord ? parentRecord->scale_matrix : GetScaleMatrix();
  record.face_style = this->style;
  record.alpha = 1.0f;
  record.world = world;
  record.object = this;
  record.modifier_stack = stack;
  renderList.reset();
  for (TreeNode* walk : ChildrenOf(node)) {
    auto& child = *static_cast<BranchNode*>(walk);
    // A child without points is passed over together with its subtree.
    if (!child.points) continue;
    const bool shownTop = child.HasFlag(kBranchTop) && age >= top_age;
    // With limit 5, forks at rows 0 to 4 are drawn and those from row 5 on wait. Top forks are
    // exempt once the plant has reached top_age.
    if (limit >= 0 && child.forkStep >= limit && !shownTop) continue;
    const int last = LastDrawnRow(child);
    record.end_i = last;
    record.range_flags = last >= 0 ? uint32_t(kRangePartialWindow) : 0u;
    const float s = GrowthScale(child, limit);
    const bool scaled = s < 1;
    // Scaling about the child's root keeps the fork attached to its parent. The subtree is drawn
    // before the pop, so it shrinks along with it.
    if (scaled) {
      glPushMatrix();
      Matrix4 m;
      scale_3d(s, s, s, child.root, m);
      V3dMultMatrix(m);
    }
    const bool goOn = DrawBranchGrid(world, child, record, wire, parentRecord);
    if (goOn) DrawBranch(world, &child, stack, wire, style, &record);
    if (scaled) glPopMatrix();
    // The test comes after the pop, so that ending the level early leaves the matrix stack
    // balanced.
    if (!goOn) return;
  }
}

bool BranchSystem::IsTransparentMaterial() {
  // The kinds are asked, not the grown nodes, so sorting the plant does not make it grow.
  const std::vector<BranchNodeSpec*> kinds = TrunkSpecs();
  return std::any_of(kinds.begin(), kinds.end(), [](BranchNodeSpec* k) { return k->IsTransparentSpec(); });
}

// ---- Bounds and picking

void BranchSystem::AccumulateBranchBounds(TreeNode* node, XYZ& min, XYZ& max, bool& any) {
  // The cast gives null for a tree node that is not a branch; its children are still visited. Age
  // is not looked at, so the box covers the whole kept plant even when it is drawn younger.
  if (auto* branch = dynamic_cast<BranchNode*>(node)) {
    XYZ lo{0, 0, 0}, hi{0, 0, 0};
    bool has = false;
    if (branch->points && branch->points->PointCount() > 0) {
      GetMax(branch->points.get(), lo, hi);
      // A node without a grid is measured by its spine, so it still counts toward the box.
      has = true;
    } else if (!branch->spine.empty()) {
      lo = hi = branch->spine[0];
      for (const XYZ& p : branch->spine) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      }
      has = true;
    }
    if (has) {
      // The first box found replaces the zeros. Merging with them would stretch the box to the
      // origin for a plant that stands elsewhere.
      if (!any) {
        min = lo;
        max = hi;
        any = true;
      } else {
        min = {std::min(min.x, lo.x), std::min(min.y, lo.y), std::min(min.z, lo.z)};
        max = {std::max(max.x, hi.x), std::max(max.y, hi.y), std::max(max.z, hi.z)};
      }
    }
  }
  for (TreeNode* child : ChildrenOf(node)) AccumulateBranchBounds(child, min, max, any);
}

void BranchSystem::BoundBoxBeforeTransform(XYZWHD& out, int) {
  // A positive width marks the kept box as valid. A box of zero width is measured anew on each
  // call.
  if (boxBeforeTransform.w > 0) {
    out = boxBeforeTransform;
    return;
  }
  ProcessBranches();
  if (!tree_) return;
  XYZ min{0, 0, 0}, max{0, 0, 0};
  bool any = false;
  AccumulateBranchBounds(tree_.get(), min, max, any);
  // With no points anywhere, `out` keeps what the caller put in it, which is why PickSelf passes a
  // zeroed box.
  if (!any) return;
  out = XYZWHD{min.x, min.y, min.z, max.x - min.x, max.y - min.y, max.z - min.z};
  boxBeforeTransform = out;
}

void BranchSystem::BoundBox(XYZWHD& out, int flag) { Object3D::BoundBox(out, flag); }

// A pick tests the plant's box only, not its branches, and the hit point, normal and texture
// coordinate are left unwritten.
NamedDrawingObject* BranchSystem::PickSelf(XY point, Matrix4* matrix, unsigned long, float&, XYZ&, XYZ&, XY&, bool) {
  XYZWHD bounds{0, 0, 0, 0, 0, 0};
  BoundBoxBeforeTransform(bounds, 0);
  Matrix4 placement, product;
  Matrix4* m = matrix;
  if (GetGeometryMatrix(placement)) {
    // The plant's placement is multiplied in after the caller's matrix. If either is absent the
    // other is used alone.
    if (matrix) {
      Multiply4(*matrix, placement, product);
      m = &product;
    } else {
      m = &placement;
    }
  }
  unsigned long hitFlags = 0;
  return PickOnBox(point, GetHitSettings().hitTolerance, m, bounds, hitFlags) ? this : nullptr;
}
