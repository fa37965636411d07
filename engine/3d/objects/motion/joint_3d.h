// Joint3D (script class "Joint3D"): one joint of a skeleton that a Motion3D
// plays. A joint holds its rest offset from its parent joint, one position
// and one rotation per frame (rotations in degrees about x, y and z), the
// numbers of the points of a skinned face set that follow it, and a
// geometry drawn with it. Its child joints are its Joint3D children in
// child order; other children are ignored.
//
// The streams are script stream blocks ("XYZScaleStream", "Integers"): a
// count word, then the elements. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/3d/scene/object_3d.h"
#include "engine/core/geo_types.h"
#include "engine/script/objects/named_object.h"

class Joint3D : public NamedObject {
 public:
  Joint3D(unsigned long classId, const char* name, NamedObject* parent);
  // A joint of the registered class "Joint3D".
  Joint3D(const char* name, NamedObject* parent);

  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenAttributeChanged(void* member) override;

  // The channel points, one per frame, and the skin's point numbers; empty
  // without the stream.
  std::span<XYZ> Positions() const;
  std::span<XYZ> Rotations() const;
  std::span<const int32_t> Skin() const;
  // The Joint3D children, in child order.
  std::vector<Joint3D*> ChildJoints();

  // Makes the skin points relative to the skeleton: each point a child
  // joint lists loses (x, y, z), then the same for the child with its
  // offset added. Numbers outside the points are skipped.
  void OffsetJointSkinVertices(float x, float y, float z, std::span<XYZ> vertices);
  // Takes the source joint's skin (a copy) or, without one, its geometry,
  // then does the same for the child joints paired in child order.
  void CopyJointTree(Joint3D* source);

  XYZ offset{0, 0, 0};
  void* pos_motion = nullptr;  // XYZScaleStream, owned
  void* ori_motion = nullptr;  // XYZScaleStream, owned
  void* skin = nullptr;        // Integers, owned
  NamedObject* obj = nullptr;  // a geometry, referenced
};

Joint3D* AsJoint3D(TreeNode* node);

// Draws the "obj" geometries of the joint and its child joints at the
// frame: each joint's geometry in the frame of its parent joints, then the
// joint's own frame (its position at the frame, else its offset, and its
// rotation) for its children. A geometry already being drawn for a joint
// further up is passed over, so that a joint showing its own holder draws
// it once more at most.
void DrawJointTree(Joint3D& joint, int frame, Model3D* world, DrawStyle style, ModifierStack3D* stack);

// A stream block of `count` zeroed points, or of `count` zeroed integers;
// null when memory runs out.
void* NewPointStreamBlock(uint32_t count);
void* NewIntegerStreamBlock(uint32_t count);
