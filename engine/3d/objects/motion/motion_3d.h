// Motion3D (script class "Motion3D"): an animator that plays a skeletal
// motion read from a BVH file on the 3D geometry enclosing it. Reading the
// file builds the skeleton, a tree of Joint3D children of the Motion3D under
// the root joint "skeleton"; each frame step redraws the geometry, which
// poses its joint geometries or its skin by the joints' values at the
// current frame.
//
// Beyond the frames a Motion3D places its geometry: with "consecutive" a
// run continues where the previous one ended (the geometry moves by the
// root joint's travel at every wrap), with "direction" and "speed" the
// geometry turns step by step until the root's travel points along the
// direction, and "RotateOnSite" turns it about the root joint's position.
//
// A point whose x is 100000 is unset. Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/vector/modifiers/animate_object.h"

struct BvhJoint;
class FaceSet;
class Joint3D;
class Object3D;

class Motion3D : public AnimateObject {
 public:
  Motion3D(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  void Initialize() override;
  void WhenAttributeChanged(void* member) override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  // ---- Animation: each step and each jump to the first or last frame
  // drops the geometry's recorded drawing (and normals) first.
  using AnimateObject::ExecuteAnimation;
  int ExecuteAnimation(unsigned short code) override;
  void AnimationStep(int unused, int code) override;

  // Reads motion_file, found by the application's file search in its
  // "sound" folders, into the skeleton, "frames" and "interval". A file
  // with a hierarchy replaces the skeleton, the skins and joint geometries
  // of the old joints carried over joint by joint; a missing, unreadable or
  // refused file changes nothing and writes a line to the error log.
  bool LoadMotionFile();
  // Starts a run unless one is under way, Loop cleared: forward from frame
  // 0, or backward from the last frame.
  void Move(bool forward);
  // Turns the geometry by `angle` about `axis` (its own axis when unset)
  // through `center` (unset: the root joint's position at the current
  // frame); with `update` the world redraws at once, else at its next
  // update.
  void RotateOnSite(double angle, XYZ axis, XYZ center, bool update);

  // The root joint, or null.
  Joint3D* Skeleton() const;
  // The object the motion belongs to: its encloser, or the encloser's
  // when the motion is one of its control objects.
  NamedObject* GeometryNode();
  // The enclosing 3D geometry, or null.
  Object3D* Geometry();
  // The enclosing face set, or null.
  FaceSet* FaceGeometry();
  // Both cached boxes of the geometry get this width (0: all zero).
  void ClearGeometryBoxes(float width);

  char* motion_file = nullptr;      // owned
  NamedObject* skeleton = nullptr;  // a Joint3D, referenced
  uint16_t consecutive = 0;
  XYZ direction{kUnsetValue, kUnsetValue, kUnsetValue};
  float speed = 0;
  // The geometry's centre at the start of the current run.
  XYZ savedPosition{kUnsetValue, kUnsetValue, kUnsetValue};

 protected:
  void SetChangeWhileAnimation() override;
  void SetBodyForth() override;
  void SetLoopStart() override;
  void SetLoopBegin() override;
  void SetLoopForth() override;
  void SetLoopBack() override;

 private:
  void TurnTowardDirection();
  // Moves the geometry by the root's travel (forward) or back by it.
  void WrapGeometry(bool forward);
  // The first and last point of the root's position stream; false without.
  bool RootTravel(XYZ& first, XYZ& last) const;
  // The root's position at the current frame under the geometry's
  // placement, else the geometry's centre.
  XYZ RootPivot(Object3D& geometry);
  void DropGeometryDrawList();
  // Makes a new skeleton from the read root and puts it in place of the
  // old one, whose skins and joint geometries it takes.
  void ReplaceSkeleton(const BvhJoint& root);
  void LogMotionFault(const char* what);
};

Motion3D* AsMotion3D(NamedObject* object);

// Registers "Joint3D", then "Motion3D" (on "AnimateObject"); a second call
// registers nothing.
void InitializeMotion3DClasses();
