// Leaves: a group of leaf nodes grown at a branch step. A leaf's points are
// a small grid in its own coordinates (a surface's points, a profile swept
// along the kind's spine, or a flat grid), scaled, moved onto the growth
// point, turned so that its stem axis lies along its direction and then
// turned about that direction so that its face points as the kind asks.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/3d/geometry/extrusion_record.h"
#include "engine/3d/geometry/surface.h"
#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/objects/plants/branch_node.h"
#include "engine/3d/objects/plants/branch_system.h"
#include "engine/3d/objects/plants/plant_vectors.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/texture.h"
#include "engine/3d/scene/texture_image.h"
#include "engine/files/thumb_spec.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_curves.h"

namespace {

constexpr float kQuarterTurn = 1.5707963f;

using plant_vectors::Add;
using plant_vectors::Sub;

// The operands' order sets the sign of the axis, and with it the sense of every turn made about
// it.
XYZ Cross(XYZ a, XYZ b) {
  XYZ out;
  CrossProduct(a, b, out);
  return out;
}

// Turns the points by `angle` about `axis` through `through`.
void TurnPoints(XYZMatrix* points, float angle, XYZ axis, XYZ through) {
  // A leaf can be without points, for instance when the plant's point bound refused its grid, so
  // null is accepted here.
  if (!points) return;
  Matrix4 m;
  rotation_arbitrary(angle, axis, through, m);
  Transform(m, points);
}

// A temporary child outline leaves its owner's children before it is freed.
struct RemoveAndFree {
  void operator()(NamedObject* object) const {
    object->RemoveForDelete();
    TreeNode::Free(object);
  }
};
using TemporaryOutline = std::unique_ptr<OutlineCurveLine, RemoveAndFree>;

// A temporary straight outline through the points, a child of `owner`.
TemporaryOutline TemporaryLine(NamedObject* owner, std::span<const XYZ> ends, bool in3D) {
  TemporaryOutline line(new OutlineCurveLine(nullptr, owner));
  line->flags |= kObjInternal;
  if (in3D) line->style |= kOutline3D;
  // The control points and the 3D style are in place before Initialize is called on the line.
  line->SetControlPoints(ends);
  line->Initialize();
  return line;
}

}  // namespace

void LeafSpec::GrowForks(BranchGrowState& state, bool atEnd, int n, XYZ&) { GrowLeafGroup(state, atEnd, n); }

// A leaf_scale of 0.01 with a picture of 200 by 300 pixels gives a leaf of 2 by 3. Without a
// material, map or picture the scale itself is the size.
void LeafSpec::UpdateLeafSize() {
  leafWidth = leaf_scale.x;
  leafHeight = leaf_scale.y;
  Material* paint = AsMaterial(material);
  auto* map = paint ? dynamic_cast<TextureImage*>(paint->diffuse_map) : nullptr;
  ImageStruct* picture = map && map->pixmap ? SharedEntryPicture(map->pixmap) : nullptr;
  if (!picture) return;
  leafWidth = leaf_scale.x * float(picture->Width());
  leafHeight = leaf_scale.y * float(picture->Height());
}

void LeafSpec::GrowLeafGroup(BranchGrowState& p, bool atEnd, int n) {
  UpdateLeafSize();
  // The children would lie one level deeper, so the level bound is tested for them, not for the
  // branch.
  if (n <= 0 || p.level + 1 >= kMaxPlantLevels) return;
  BranchSystem& plant = *p.system;
  const XYZ base = IsUnsetPoint(fork_axis) ? p.direction : fork_axis;
  const int layers = std::clamp(fork_layer, 1, kMaxForkGroup);
  for (int k = 0; k < layers; ++k) {
    const float lt = float(layer_thick.base.GetEvolveValue(k, layers));
    const float ll = float(layer_length.base.GetEvolveValue(k, layers));
    // The base direction starts unset in each layer, so one layer does not pass it on to the next.
    XYZ layerBase{kPlantUnset, kPlantUnset, kPlantUnset};
    for (int j = 0; j < n; ++j) {
      // A node left from an earlier growth is reused with its level, step and flags as they are;
      // only new nodes get those set.
      BranchNode* node = p.nextChild;
      const bool reused = node != nullptr;
      if (!node) {
        node = plant.NewBranchNode(p.node);
        // The plant is full, so the group ends here with the leaves it already has.
        if (!node) return;
        node->level = p.level + 1;
        node->forkStep = p.stepIndex;
        node->flags |= kBranchLeaf;
        // Root is tested first, so a group that is both at the root and at the top counts as root.
        // DrawBranch and GrowthScale read the top flag.
        if (p.atRoot)
          node->flags |= kBranchRoot;
        else if (p.atTop)
          node->flags |= kBranchTop;
      }
      BranchGrowState c;
      c.system = p.system;
      c.level = p.level + 1;
      c.parent = &p;
      c.node = node;
      c.scaleValue = p.scaleValue;
      c.step = p.scaleValue * step_length;
      c.layerScale = {lt, ll, lt};
      c.inheritedScale = {p.scaleValue * p.inheritedScale.x, p.scaleValue * p.inheritedScale.y,
                          p.scaleValue * p.inheritedScale.z};
      // The spread comes first and the mean second, so each leaf varies about the size scaled for
      // its branch.
      c.leafWidth = NormalDistribution(leaf_scale_shift.x, p.scaleValue * leafWidth);
      c.leafHeight = NormalDistribution(leaf_scale_shift.y, p.scaleValue * leafHeight);
      node->spec = this;
      c.position = p.position;
      c.parentDirection = p.direction;
      // PlaceLeaf reads the direction and the sweep scale from `c`, and neither is set in this
      // loop, so both calls have to come before it.
      StartFork(c, p, *node, base, layerBase, k, layers, j, n, atEnd);
      EvaluateSweep(c, j, n);
      PlaceLeaf(c);
      // The children form a ring. Coming round to the first one means that none is left to reuse,
      // and null makes the rest of the group new nodes.
      if (reused) p.nextChild = static_cast<BranchNode*>(node->Next() == p.node->firstChild ? nullptr : node->Next());
    }
  }
}

XYZMatrix* LeafSpec::BuildLeafPoints(const BranchGrowState& state) {
  const float w = state.leafWidth, h = state.leafHeight;
  auto* path = dynamic_cast<Outline*>(spine);
  auto* section = dynamic_cast<Outline*>(cross_section);
  if (path || section) {
    // Declared before the record, the temporary line is destroyed after it, so the record never
    // holds a freed outline.
    TemporaryOutline temporary;
    ExtrusionRecord record;
    if (path) {
      record.spine = path;
      record.spine_step = spine_step;
      if (!section) {
        // The kind has a spine but no profile, so a straight line of the leaf's width is swept
        // along it.
        const XYZ ends[2] = {{-w / 2, 0, 0}, {w / 2, 0, 0}};
        temporary = TemporaryLine(this, ends, false);
      }
    } else {
      // The kind has a profile but no spine, so the profile is swept straight up z over the leaf's
      // height.
      const XYZ ends[2] = {{0, 0, 0}, {0, 0, h}};
      temporary = TemporaryLine(this, ends, true);
      record.spine = temporary.get();
      record.spine_step = spine_step;
    }
    record.cross_section = section ? static_cast<NamedObject*>(section) : temporary.get();
    record.style = section ? uint32_t(kExtrusionMultiCrossSection) : 0u;
    record.Initialize();
    XYZMatrix* points = record.GetPoints();
    // Both outlines belong to the kind or to the temporary holder, so the record lets go of them
    // before it is destroyed.
    record.spine = record.cross_section = nullptr;
    state.system->AdmitBranchGrid(points);
    return points;
  }
  // A step near zero would make the quotient huge, so ten rows per unit of length are used
  // instead. The cap is applied while the count is still a float, before the cast to int could
  // overflow.
  const float rowSource = state.step > 0.001f ? length / state.step : length * 10;
  const int rows = int(std::min(rowSource, float(kMaxBranchSteps)));
  const int columns = cross_section_step;
  if (rows < 1 || columns < 1) return nullptr;
  XYZMatrix* grid = state.system->NewBranchGrid(rows, columns);
  if (!grid) return nullptr;
  // A single row lies at the base, a single column on the middle line.
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) {
      // Width 2 over 5 columns gives x of -1, -0.5, 0, 0.5 and 1. The tests for a single row or
      // column avoid dividing by zero.
      const float x = columns > 1 ? float(j) * w / float(columns - 1) - w / 2 : 0;
      const float z = rows > 1 ? float(i) * h / float(rows - 1) : 0;
      grid->Points()[int64_t(i) * columns + j] = XYZ{x, 0, z};
    }
  return grid;
}

void LeafSpec::PlaceLeaf(BranchGrowState& c) {
  BranchNode& node = *c.node;
  const XYZ sp = stem_position;
  XYZ stem, face, q;
  if (auto* shape = dynamic_cast<Surface*>(surface)) {
    XYZMatrix* drawn = shape->GetDrawPoints();
    // The leaf takes a copy because its points are transformed in place below, and the surface may
    // serve many leaves.
    XYZMatrix* copy = drawn ? NewXYZMatrix(drawn) : nullptr;
    c.system->AdmitBranchGrid(copy);
    node.points.reset(copy);
    stem = IsUnsetPoint(stem_orientation) ? XYZ{0, 1, 0} : stem_orientation;
    face = IsUnsetPoint(face_orientation) ? XYZ{1, 0, 0} : face_orientation;
    XYZWHD box{0, 0, 0, 0, 0, 0};
    shape->BoundBox(box, 1);
    // Height is measured from the box's lower half: with a height of 2, a stem position of 0 gives
    // -1 and 1 gives +1. Width and depth are measured from the middle.
    q = {box.w * sp.x, box.h * sp.y - box.h * 0.5f, box.d * sp.z};
  } else {
    node.points.reset(BuildLeafPoints(c));
    stem = IsUnsetPoint(stem_orientation) ? XYZ{0, 0, 1} : stem_orientation;
    face = IsUnsetPoint(face_orientation) ? XYZ{0, 1, 0} : face_orientation;
    // A built leaf stands along z, so the y of the stem position runs up its height, and 0, 0 is
    // the middle of its base.
    q = {sp.x * c.leafWidth, 0, sp.y * c.leafHeight};
  }
  const float alpha = VectorAngle(stem, c.direction);
  XYZ s{c.inheritedScale.x * c.layerScale.x * c.sweepScale.x, c.inheritedScale.y * c.layerScale.y * c.sweepScale.y,
        c.inheritedScale.z * c.layerScale.z * c.sweepScale.z};
  // A leaf swept along the kind's own spine does not use leafHeight, so the y scale is applied
  // here instead.
  if (spine) s.z *= leaf_scale.y;
  Matrix4 m, step;
  const XYZ move = Sub(c.position, q);
  translation_3d(move.x, move.y, move.z, m);
  scale_3d(s.x, s.y, s.z, step);
  array_multiplication_444(m, step, m);
  if (alpha != 0) {
    // For opposite directions the cross product is zero and gives no axis, so the leaf is turned
    // over about its face.
    if (IsHalfTurn(alpha))
      rotation_arbitrary(kPlantHalfTurn, face, c.position, step);
    else
      rotation_arbitrary(alpha, Cross(stem, c.direction), c.position, step);
    // The turn is multiplied in on the other side from the scale, so it acts on the leaf already
    // moved to the growth point.
    array_multiplication_444(step, m, m);
  }
  if (node.points) Transform(m, node.points.get());
  // Two points are carried through the matrix and subtracted, so the move cancels and only the
  // face's new direction remains.
  XYZ tip = Add(q, face), anchor = q;
  Transform(m, tip);
  Transform(m, anchor);
  OrientLeafFace(c, Sub(tip, anchor));
  // The colours are picked last because they depend on the finished grid.
  node.colorIndex = PickColorMatrix(c, node.points.get());
}

void LeafSpec::OrientLeafFace(BranchGrowState& c, XYZ face) {
  XYZMatrix* points = c.node->points.get();
  const XYZ at = c.position, d = c.direction;
  const XYZ dp = c.parent ? c.parent->direction : d;
  // The normal is perpendicular to the axis, so the quarter turn after it brings the face into the
  // plane of the two directions that made the normal.
  const auto faceTo = [&](XYZ normal, XYZ axis) {
    const float gamma = VectorAngle(face, normal);
    // A half turn has no cross product for an axis. Half a turn plus a quarter equals a quarter
    // turn back, so one turn does both.
    if (IsHalfTurn(gamma)) {
      TurnPoints(points, -kQuarterTurn, axis, at);
      return;
    }
    if (gamma != 0) TurnPoints(points, gamma, Cross(face, normal), at);
    TurnPoints(points, kQuarterTurn, axis, at);
  };
  if ((style & kBranchLeafFaceCenter) && (style & kBranchParentAsStem)) {
    // The stem here is the parent's direction and the normal needs that of the grandparent, so a
    // leaf without one keeps its face.
    if (!c.parent || !c.parent->parent) return;
    faceTo(Cross(c.parent->parent->direction, dp), dp);
  } else if (style & kBranchLeafFaceCenter) {
    faceTo(Cross(dp, d), d);
  } else if (style & kBranchFanGrow) {
    const float gamma = VectorAngle(face, Cross(fan_face, d));
    if (gamma != 0 && !IsHalfTurn(gamma)) TurnPoints(points, gamma, d, at);
    // The quarter turn goes the opposite way from the one in faceTo.
    TurnPoints(points, -kQuarterTurn, d, at);
  } else if (!IsUnsetPoint(leaf_face)) {
    const float gamma = VectorAngle(face, leaf_face);
    if (gamma == 0) return;
    if (IsHalfTurn(gamma))
      TurnPoints(points, kPlantHalfTurn, d, at);
    else
      TurnPoints(points, gamma, Cross(face, leaf_face), at);
  }
}

// ---- The picture's aspect

Texture* GetLeafSpecImage(LeafSpec& leaf) {
  Material* paint = AsMaterial(leaf.material);
  return paint ? dynamic_cast<Texture*>(paint->diffuse_map) : nullptr;
}

void UpdateLeafTextureAspect(Texture* texture, LeafSpec& leaf) {
  auto* plane = dynamic_cast<Plane*>(leaf.surface);
  // Only a Plane that keeps its ratio follows the picture; other surfaces, and a null texture, are
  // left alone.
  if (!texture || !plane || !plane->keep_ratio) return;
  plane->ratio = texture->Aspect();
  // The change is reported as one of x_size, although it is the ratio that was written.
  plane->WhenAttributeChanged(&plane->x_size);
}

namespace {

// The leaf kinds among the object's referrers, gathered before any is told.
std::vector<LeafSpec*> LeavesReferringTo(NamedObject& object) {
  std::vector<LeafSpec*> leaves;
  // The list walks with a cursor of its own, so a walk started while a leaf is being told would
  // disturb this one. Hence the separate vector.
  for (NamedObject* referrer = object.referrers.First(); referrer; referrer = object.referrers.Next())
    if (auto* leaf = dynamic_cast<LeafSpec*>(referrer)) leaves.push_back(leaf);
  return leaves;
}

void TellLeavesOfNewMap(Material& material) {
  auto* texture = dynamic_cast<Texture*>(material.diffuse_map);
  // A kind can refer to the material through another field, so the field itself is checked.
  for (LeafSpec* leaf : LeavesReferringTo(material))
    if (leaf->material == &material) UpdateLeafTextureAspect(texture, *leaf);
}

// The first leaf on this plane that has a texture decides the aspect. When none has, `aspect` is
// left unchanged and the answer is false.
bool AspectOfLeafPlane(Plane& plane, float& aspect) {
  for (LeafSpec* leaf : LeavesReferringTo(plane)) {
    if (leaf->surface != &plane) continue;
    if (Texture* texture = GetLeafSpecImage(*leaf)) {
      aspect = texture->Aspect();
      return true;
    }
  }
  return false;
}

}  // namespace

void ConnectLeafPictures() {
  // Through these two hooks a new map reaches the planes of the leaves, and a plane can ask for
  // its leaf's aspect, without either class knowing about plants. Setting them again does no harm.
  Material::diffuseMapChanged = TellLeavesOfNewMap;
  Plane::leafAspect = AspectOfLeafPlane;
}
