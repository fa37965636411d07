/*
 * Loading parses the BVH text into a plain BvhMotion first and then builds a Joint3D tree from it,
 * so a refused file leaves the running skeleton untouched. During a run the hooks move or turn the
 * enclosing geometry, using the first and last points of the root joint's position stream as the
 * travel of one pass. The centre in savedPosition ties these hooks together: it is recorded at a
 * start, restored on a return to the beginning and unset when a new run should continue from the
 * current place.
 */
#include "engine/3d/objects/motion/motion_3d.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/objects/motion/bvh_reader.h"
#include "engine/3d/objects/motion/joint_3d.h"
#include "engine/3d/scene/object_3d.h"
#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/core/files.h"
#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"

namespace {

// Travel shorter than this on every axis turns nothing.
constexpr float kLeastTravel = 0.001f;

// Only x is tested. The exact comparison works because the unset value is assigned, not computed.
bool IsUnsetMotionPoint(const XYZ& p) { return p.x == kUnsetValue; }
constexpr XYZ kUnsetMotionPoint{kUnsetValue, kUnsetValue, kUnsetValue};

std::string WholeMotionFile(FILE* file) {
  std::string text;
  char block[65536];
  // fread returns 0 at the end of the file and on a read error alike, so either one ends the text
  // with what was read so far.
  for (size_t read; (read = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, read);
  return text;
}

void* JointPointBlock(const std::vector<XYZ>& points) {
  void* block = NewPointStreamBlock(uint32_t(points.size()));
  if (block && !points.empty())
    std::copy(points.begin(), points.end(),
              reinterpret_cast<XYZ*>(ViewStream(KernelType(kKernelXYZScaleStream), block).data));
  return block;
}

// The new joint hangs under `parent`, which is why the recursive call can drop its result. Offset
// and streams are filled in before Initialize runs.
Joint3D* MakeJointTree(const BvhJoint& from, const char* name, NamedObject* parent) {
  auto* joint = new Joint3D(name, parent);
  joint->offset = from.offset;
  if (from.hasPosition) joint->pos_motion = JointPointBlock(from.positions);
  if (from.hasRotation) joint->ori_motion = JointPointBlock(from.rotations);
  joint->Initialize();
  for (const BvhJoint& child : from.children) MakeJointTree(child, child.name.c_str(), joint);
  return joint;
}

// The way from b to a: the end point goes first.
XYZ TravelBetween(const XYZ& a, const XYZ& b) { return XYZ{a.x - b.x, a.y - b.y, a.z - b.z}; }

}  // namespace

Motion3D* AsMotion3D(NamedObject* object) { return dynamic_cast<Motion3D*>(object); }

Motion3D::Motion3D(unsigned long classId, const char* name, NamedObject* parent)
    : AnimateObject(classId, name, parent) {
  // Until a file gives a count, this 0 is also the stream length LoadMotionFile hands the reader
  // to fall back on.
  frames = 0;
}

// ---- Object model

void Motion3D::Initialize() {
  // A skeleton that is already set is kept, and the file is not read over it.
  if (motion_file && !skeleton) LoadMotionFile();
  AnimateObject::Initialize();
}

void Motion3D::WhenAttributeChanged(void* member) {
  const bool initialised = flags & kObjInitialized;
  if (member == &motion_file) {
    // Before initialisation the name is merely stored; Initialize does the loading.
    if (motion_file && initialised) {
      LoadMotionFile();
      ClearGeometryBoxes(0);
    }
  } else if (member == &consecutive) {
    // Switching on records the present centre unless a start is already known; switching off
    // forgets it, so that a later run does not return to an old place.
    if (!consecutive)
      savedPosition = kUnsetMotionPoint;
    else if (Object3D* geometry = Geometry(); geometry && IsUnsetMotionPoint(savedPosition))
      savedPosition = geometry->center;
  } else if (member == &skeleton) {
    if (initialised) ClearGeometryBoxes(-1);
  }
  AnimateObject::WhenAttributeChanged(member);
}

void Motion3D::Clearance() {
  MemFree(motion_file);
  motion_file = nullptr;
  AnimateObject::Clearance();
}

void Motion3D::BeforeChildClearance() {
  // The skeleton is normally a child of this motion, so the reference must be given up while the
  // child still exists.
  if (skeleton) skeleton->SubRefObject(this);
  skeleton = nullptr;
  AnimateObject::BeforeChildClearance();
}

void* Motion3D::RefObjectDeleted(NamedObject* gone) {
  if (gone && skeleton == gone) {
    skeleton = nullptr;
    return &skeleton;
  }
  return AnimateObject::RefObjectDeleted(gone);
}

void Motion3D::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && skeleton == old) skeleton = now;
  AnimateObject::RefObjectChanged(old, now);
}

// ---- The geometry

Joint3D* Motion3D::Skeleton() const { return AsJoint3D(skeleton); }

NamedObject* Motion3D::GeometryNode() {
  NamedObject* up = Encloser();
  // A 3D node keeps its control objects in a dictionary of its own, which
  // stands between the motion and the node.
  if (up && (flags & kObjControlNode) && !AsObject3D(up) && up->Encloser()) up = up->Encloser();
  return up;
}

Object3D* Motion3D::Geometry() {
  Object3D* node = AsObject3D(GeometryNode());
  // A 3D node without the geometry tag counts as no geometry, and the placement methods then do
  // nothing.
  return node && (node->ObjTag3D() & kTag3DGeometry) ? node : nullptr;
}

FaceSet* Motion3D::FaceGeometry() { return AsFaceSet(GeometryNode()); }

void Motion3D::ClearGeometryBoxes(float width) {
  Object3D* geometry = Geometry();
  if (!geometry) return;
  for (XYZWHD* box : {&geometry->box, &geometry->boxBeforeTransform}) {
    if (width == 0)
      *box = XYZWHD{0, 0, 0, 0, 0, 0};
    else
      box->w = width;
  }
}

void Motion3D::DropGeometryDrawList() {
  // The recorded drawing holds the skin in an earlier pose; kept, it would be shown again in place
  // of the new frame.
  if (FaceSet* faces = FaceGeometry()) faces->ClearDrawList();
}

// ---- Reading the motion file

void Motion3D::LogMotionFault(const char* what) {
  if (!g_scriptContext) return;
  // Name and file may be null, which a string must not be built from.
  g_scriptContext->LogFault(std::string("\"") + (Name() ? Name() : "") + "\": the motion file \"" +
                            (motion_file ? motion_file : "") + "\" " + what + "; the motion stays as it was");
}

bool Motion3D::LoadMotionFile() {
  // An unset or empty name is no fault and writes no line to the log.
  if (!motion_file || !*motion_file) return false;
  auto* application = g_appContext ? dynamic_cast<AppModel*>(g_appContext->appModel) : nullptr;
  std::string found;
  FILE* file = application ? application->SearchFile(motion_file, found, this, "sound", nullptr, nullptr, nullptr,
                                                     nullptr)
                           : nullptr;
  if (!file) {
    LogMotionFault("is missing or cannot be read");
    return false;
  }
  const std::string text = WholeMotionFile(file);
  CloseFile(file);
  BvhMotion motion;
  std::string fault;
  if (!ReadBvhMotion(text, frames, motion, fault)) {
    LogMotionFault(fault.c_str());
    return false;
  }
  // A file without a root is accepted when a skeleton already exists: the joints stay, and the
  // frame count and interval are still taken over.
  if (motion.root) {
    ReplaceSkeleton(*motion.root);
  } else if (!Skeleton()) {
    LogMotionFault("describes no skeleton");
    return false;
  }
  if (motion.frames) frames = *motion.frames;
  if (motion.interval) interval = *motion.interval;
  frame = std::clamp(frame, 0, FrameNumber() - 1);
  return true;
}

void Motion3D::ReplaceSkeleton(const BvhJoint& root) {
  // The old root is kept in a local because its skins and geometries are read after the member has
  // moved to the new tree. It may be freed only after CopyJointTree.
  Joint3D* old = Skeleton();
  if (skeleton) skeleton->SubRefObject(this);
  skeleton = nullptr;
  Joint3D* made = MakeJointTree(root, "skeleton", this);
  made->AddRefObject(this);
  skeleton = made;
  if (!old) return;
  made->CopyJointTree(old);
  // A skeleton the script took from elsewhere stays where it is.
  if (old->ParentObject() != this) return;
  old->RemoveForDelete();
  TreeNode::Free(old);
}

// ---- Playing

int Motion3D::ExecuteAnimation(unsigned short code) {
  if (code == kAnimateBegin || code == kAnimateEnd) DropGeometryDrawList();
  return AnimateObject::ExecuteAnimation(code);
}

void Motion3D::AnimationStep(int unused, int code) {
  DropGeometryDrawList();
  if (FaceSet* faces = FaceGeometry()) faces->ClearNormals();
  AnimateObject::AnimationStep(unused, code);
}

void Motion3D::Move(bool forward) {
  // Tested first, so that a call during a run changes neither the loop flag nor the direction of
  // play.
  if (running) return;
  aniStyle &= ~uint32_t(kAnimateLoop);
  backward = !forward;
  if (!forward) {
    // Going backward starts at the last frame, so a consecutive geometry is first set back by one
    // travel. With a root going from z 0 to z 30 it moves by -30, and the last frame then shows
    // the root where the first one stood. Unsetting savedPosition lets the new start be recorded
    // from there.
    WrapGeometry(false);
    savedPosition = kUnsetMotionPoint;
  }
  StartAnimation();
  if (!forward) {
    // Set after StartAnimation, so that the last frame stands whatever frame the start left.
    frame = FrameNumber() - 1;
    UpdateObject();
  }
}

bool Motion3D::RootTravel(XYZ& first, XYZ& last) const {
  const Joint3D* root = Skeleton();
  const std::span<XYZ> positions = root ? root->Positions() : std::span<XYZ>{};
  // A stream of one point passes and gives a travel of zero.
  if (positions.empty()) return false;
  first = positions.front();
  last = positions.back();
  return true;
}

XYZ Motion3D::RootPivot(Object3D& geometry) {
  const Joint3D* root = Skeleton();
  const std::span<XYZ> positions = root ? root->Positions() : std::span<XYZ>{};
  if (frame >= 0 && size_t(frame) < positions.size()) {
    XYZ pivot = positions[size_t(frame)];
    if (Matrix4* placement = geometry.GetSelfMatrix()) Transform(*placement, pivot);
    return pivot;
  }
  XYZ centre;
  geometry.GetCenter(centre);
  return centre;
}

void Motion3D::WrapGeometry(bool forward) {
  Object3D* geometry = Geometry();
  XYZ first, last;
  if (!consecutive || !geometry || !RootTravel(first, last)) return;
  // The stream is in the geometry's own axes, while Translate moves the placed geometry, so the
  // travel is turned along with it. At a forward wrap the root jumps from its last point to its
  // first; adding last minus first hides that jump.
  if (Matrix4* turn = geometry->GetSelfRotateMatrix()) {
    Transform(*turn, first);
    Transform(*turn, last);
  }
  const XYZ travel = forward ? TravelBetween(last, first) : TravelBetween(first, last);
  geometry->Translate(travel.x, travel.y, travel.z);
}

void Motion3D::TurnTowardDirection() {
  Object3D* geometry = Geometry();
  XYZ first, last;
  if (IsUnsetMotionPoint(direction) || speed == 0 || !geometry || !RootTravel(first, last)) return;
  const XYZ travel = TravelBetween(last, first);
  // A motion on the spot has no heading to turn.
  if (std::abs(travel.x) < kLeastTravel && std::abs(travel.y) < kLeastTravel && std::abs(travel.z) < kLeastTravel)
    return;
  // The heading is taken under the current placement, so each step measures the angle still left
  // after the turns before it.
  if (Matrix4* placement = geometry->GetSelfMatrix()) {
    Transform(*placement, first);
    Transform(*placement, last);
  }
  const XYZ moved = TravelBetween(last, first);
  const float angle = VectorAngle(moved, direction);
  // Written this way round, the test also stops on an angle that is not a number.
  if (!(angle > 0)) return;
  // Speed is an angle per millisecond, held to the angle left so the turn does not overshoot. With
  // interval 40 and speed 0.001 a step is 0.04; an angle of 0.1 is closed in steps of 0.04, 0.04
  // and 0.02.
  const double step = std::min(double(interval) * double(speed), double(angle));
  XYZ axis;
  CrossProduct(moved, direction, axis);
  // Opposite directions leave no cross product: the turn goes about the
  // geometry's own axis.
  if (axis.x == 0 && axis.y == 0 && axis.z == 0) axis = geometry->axis;
  geometry->RotateSimple(step, axis, RootPivot(*geometry), false);
}

void Motion3D::RotateOnSite(double angle, XYZ axis, XYZ center, bool update) {
  Object3D* geometry = Geometry();
  if (!geometry) return;
  if (IsUnsetMotionPoint(center)) center = RootPivot(*geometry);
  if (IsUnsetMotionPoint(axis)) axis = geometry->axis;
  geometry->RotateSimple(angle, axis, center, false);
  // A geometry outside any model is turned but has nothing to redraw.
  if (geometry->GetOutmostModel()) drawable_natives::RedrawOrMark(geometry, update);
}

// ---- Hooks of the run

void Motion3D::SetChangeWhileAnimation() { TurnTowardDirection(); }

// Continues a run from where the last pass ended: the geometry moves on by one travel, and the
// unset savedPosition makes the next SetLoopStart record the new centre.
void Motion3D::SetBodyForth() {
  if (!consecutive) return;
  WrapGeometry(true);
  savedPosition = kUnsetMotionPoint;
  frame = 0;
}

// The first start records the centre; a later one with a recorded centre goes back to it.
void Motion3D::SetLoopStart() {
  if (!consecutive) return;
  if (!IsUnsetMotionPoint(savedPosition))
    SetLoopBegin();
  else if (Object3D* geometry = Geometry())
    savedPosition = geometry->center;
}

void Motion3D::SetLoopBegin() {
  Object3D* geometry = Geometry();
  if (!consecutive || IsUnsetMotionPoint(savedPosition) || !geometry) return;
  const XYZ& c = geometry->center;
  // The saved point is a plain copy of the centre, so exact equality means nothing moved and
  // PlacementChanged can be spared.
  if (c.x == savedPosition.x && c.y == savedPosition.y && c.z == savedPosition.z) return;
  geometry->center = savedPosition;
  geometry->PlacementChanged();
}

// Unlike SetBodyForth, the loop wraps keep savedPosition: after three wraps with a travel of 30
// the geometry is 90 away, and SetLoopBegin can still bring it back to the start of the run.
void Motion3D::SetLoopForth() { WrapGeometry(true); }
void Motion3D::SetLoopBack() { WrapGeometry(false); }
