/*
 * Poses a motion's skeleton at its current frame and uses the result to deform a face set, draw
 * its bones or grow a bounding extent. The walk over the joints is recursive: PosedJoint works out
 * one joint's position and rotation, and PoseJoints and AddPointToBoundBox hand these down to the
 * children. BindSkinPoints has to run before a solid skinned draw, because it fills the skin
 * points that GetSkinPoints returns, for the face set itself or for its sub-meshes.
 * DrawSkinnedFaceSet poses a fresh copy of them at each draw and lends that copy to DrawFaces in
 * place of the points.
 */
#include "engine/3d/geometry/face_set_skin.h"

#include <cmath>
#include <cstring>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/grid_drawers.h"
#include "engine/3d/geometry/surface_arithmetic.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/objects/motion/joint_3d.h"
#include "engine/3d/objects/motion/motion_3d.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/platform_context.h"

namespace {

// Radians in one degree: 90 degrees become 1.570797.
constexpr float kJointDegree = 0.0174533f;
// A bone shorter than this on every axis is not drawn.
constexpr float kShortestBone = 0.01f;

// The rotation of a joint's frame entry: Rz · (Rx · Ry).
void JointRotation(const XYZ& degrees, Matrix4& out) {
  Matrix4 rx, ry, rz, xy;
  rotation_x(degrees.x * kJointDegree, rx);
  rotation_y(degrees.y * kJointDegree, ry);
  rotation_z(degrees.z * kJointDegree, rz);
  // The rightmost factor acts first, so a point is turned about y, then x, then z. Another order
  // would give a different pose as soon as two of the angles are not zero.
  array_multiplication_444(rx, ry, xy);
  array_multiplication_444(rz, xy, out);
}

XYZ JointSum(const XYZ& a, const XYZ& b) { return XYZ{a.x + b.x, a.y + b.y, a.z + b.z}; }

// Opaque black stands in while there is no platform context.
RGBA BoneColour() { return g_platformContext ? g_platformContext->defaultRGBA : RGBA{0, 0, 0, 255}; }

Joint3D* SkeletonOf(NamedObject* motion) {
  const Motion3D* player = AsMotion3D(motion);
  return player ? player->Skeleton() : nullptr;
}

// The joint's posed position at the frame (`base` moved by its position
// there); `turn` becomes its rotation there after `parent`.
XYZ PosedJoint(XYZ base, Joint3D& joint, int frame, const Matrix4* parent, Matrix4& turn) {
  const std::span<XYZ> positions = joint.Positions();
  const std::span<XYZ> rotations = joint.Rotations();
  // Positions and rotations are checked separately, so a joint with fewer of one than the other
  // still uses the list that reaches the frame. A negative frame leaves the base where it is and
  // adds no rotation of the joint's own.
  const bool inFrame = frame >= 0;
  if (inFrame && size_t(frame) < positions.size()) base = JointSum(base, positions[size_t(frame)]);
  if (inFrame && size_t(frame) < rotations.size())
    JointRotation(rotations[size_t(frame)], turn);
  else
    InitialMatrix(turn);
  // With the parent on the left, the joint's own rotation acts first and those of its ancestors
  // follow.
  if (parent) array_multiplication_444(*parent, turn, turn);
  return base;
}

}  // namespace

void PoseJoints(XYZ base, Joint3D& joint, int frame, const Matrix4* parent, bool bones, std::span<XYZ> skin) {
  Matrix4 turn;
  base = PosedJoint(base, joint, frame, parent, turn);
  for (Joint3D* child : joint.ChildJoints()) {
    // With the base at (0,2,0) and a turn that takes x to y, a child offset of (1,0,0) becomes
    // (0,1,0) and the child stands at (0,3,0).
    XYZ at = child->offset;
    Transform(turn, at);
    at = JointSum(at, base);
    if (bones) DrawBone(base, at, BoneColour());
    // The points a child lists follow this joint's rotation and base, not the child's own. They
    // are changed in place: the span has to hold unposed coordinates at each call, and a number
    // listed twice is moved twice. The skin list of the joint first passed in is not read.
    for (const int32_t k : child->Skin()) {
      if (k < 0 || size_t(k) >= skin.size()) continue;
      XYZ& p = skin[size_t(k)];
      Transform(turn, p);
      p = JointSum(p, base);
    }
    PoseJoints(at, *child, frame, &turn, bones, skin);
  }
}

void AddPointToBoundBox(XYZ point, Joint3D& joint, int frame, const Matrix4* matrix, PointExtent& extent) {
  Matrix4 turn;
  point = PosedJoint(point, joint, frame, matrix, turn);
  extent.Add(point);
  for (Joint3D* child : joint.ChildJoints()) {
    XYZ at = child->offset;
    Transform(turn, at);
    // The child receives its place before its own movement; PosedJoint adds the child's position
    // at the frame inside the call.
    AddPointToBoundBox(JointSum(at, point), *child, frame, &turn, extent);
  }
}

void AddSkeletonToExtent(NamedObject* motion, PointExtent& extent) {
  Joint3D* root = SkeletonOf(motion);
  // A root was found, so the motion is known to be a Motion3D and the cast needs no second check.
  if (root) AddPointToBoundBox(root->offset, *root, AsMotion3D(motion)->frame, nullptr, extent);
}

void DrawBone(XYZ a, XYZ b, RGBA colour) {
  const XYZ along{b.x - a.x, b.y - a.y, b.z - a.z};
  if (std::fabs(along.x) <= kShortestBone && std::fabs(along.y) <= kShortestBone &&
      std::fabs(along.z) <= kShortestBone)
    return;
  const XYZ up{0, 1, 0};
  const float angle = VectorAngle(up, along);
  Matrix4 turn;
  // When the bone points straight up or down, the cross product below is null and gives no axis to
  // turn about. Up needs no turn, and down takes a half turn about x.
  if (angle == 0) {
    InitialMatrix(turn);
  } else if (angle > 3.141f && angle < 3.142f) {
    rotation_x(3.1415925f, turn);
  } else {
    XYZ axis;
    CrossProduct(up, along, axis);
    rotation_arbitrary(angle, axis, turn);
  }
  // The glyph is one unit long, so its length and its thickness both scale with the bone: at
  // length 2 the side points stand 0.1 from the axis, at half a unit along it.
  const float length = std::sqrt(along.x * along.x + along.y * along.y + along.z * along.z);
  Matrix4 scale, turned, move, matrix;
  scale_3d(length, length, length, scale);
  // The glyph is scaled, then turned, then moved to `a`. Moving it earlier would scale and turn
  // the start point as well.
  array_multiplication_444(turn, scale, turned);
  translation_3d(a.x, a.y, a.z, move);
  array_multiplication_444(move, turned, matrix);
  DrawBoneGlyph(matrix, colour);
}

void DrawBoneGlyph(const Matrix4& matrix, RGBA colour) {
  XYZ origin{0, 0, 0}, tip{0, 1, 0};
  XYZ sides[4] = {{0.05f, 0.25f, 0}, {0, 0.25f, 0.05f}, {-0.05f, 0.25f, 0}, {0, 0.25f, -0.05f}};
  Transform(matrix, origin);
  Transform(matrix, tip);
  for (XYZ& side : sides) Transform(matrix, side);
  UnlitDrawing unlit;
  V3dColor(colour);
  for (const XYZ& side : sides) {
    // Each side point gets its own strip from origin to tip, so the glyph appears as four bent
    // lines.
    V3dStartRenderLineStrip();
    V3dVertex(origin.x, origin.y, origin.z);
    V3dVertex(side.x, side.y, side.z);
    V3dVertex(tip.x, tip.y, tip.z);
    V3dEndRender();
  }
}

// ---- FaceSet

void FaceSet::BindSkinPoints() {
  Joint3D* root = SkeletonOf(motion);
  if (!root) return;
  // Kinds that generate their points make them now; only a skinned face set
  // asks, so that the others keep making theirs when first drawn.
  GetPoints();
  if (!points) return;
  skinPoints_.reset(NewXYZStream(points));
  if (!skinPoints_) return;
  root->OffsetJointSkinVertices(root->offset.x, root->offset.y, root->offset.z,
                                std::span<XYZ>(skinPoints_->Elements(), size_t(ElementCount(skinPoints_.get()))));
}

XYZStream* FaceSet::GetSkinPoints() {
  if (skinPoints_) return skinPoints_.get();
  FaceSet* parent = ParentFaceSet();
  // Sub-meshes without skin points borrow their parent's; the parent keeps ownership.
  return parent ? parent->skinPoints_.get() : nullptr;
}

bool FaceSet::DrawSkinnedFaceSet(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) {
  Joint3D* root = SkeletonOf(motion);
  if (!root) return false;
  const int frame = AsMotion3D(motion)->frame;
  if ((style & kFaceDrawWire) || (drawStyle & kDrawStyleWireFrame)) {
    // The bones are drawn only in the pass that matches this face set's style, but the call
    // reports true in the other pass too.
    if ((drawStyle & kDrawStylePassBit) == (draw_style & kDrawStylePassBit))
      PoseJoints(root->offset, *root, frame, nullptr, true, {});
    return true;
  }
  const XYZStream* skin = GetSkinPoints();
  if (!skin) return false;
  // PoseJoints changes the points in place, so each draw starts from a new copy and the bound
  // points stay ready for the next frame.
  OwnedBlock<XYZStream> posed(NewXYZStream(skin));
  if (!posed) return false;
  PoseJoints(root->offset, *root, frame, nullptr, false,
             std::span<XYZ>(posed->Elements(), size_t(ElementCount(posed.get()))));
  // The faces are drawn once over the posed copy in place of the points.
  XYZStream* own = points;
  points = posed.get();
  DrawFaces(world, drawStyle, stack);
  // The posed copy is freed when this function ends, so the face set's own points have to be back
  // in place before that.
  points = own;
  return true;
}
