// Motion tests: an application context with the animators and the 3D
// classes, a world holding a face set, and BVH files written to a private
// folder.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/objects/motion/joint_3d.h"
#include "engine/3d/objects/motion/motion_3d.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/animation/animation_module.h"
#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/files/files_module.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "tests/support/temp_folder.h"

namespace motion_test {

inline bool Near(const XYZ& a, const XYZ& b, float tolerance = 1e-4f) {
  return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance && std::fabs(a.z - b.z) < tolerance;
}

// A two-frame walk: a six-channel root, a rotation joint with an end site.
inline constexpr const char* kThreeFrameWalk = R"(HIERARCHY
ROOT Hips
{
  OFFSET 0 10 0
  CHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation Yrotation
  JOINT Chest
  {
    OFFSET 0 5 0
    CHANNELS 3 Zrotation Xrotation Yrotation
    End Site
    {
      OFFSET 0 2.5 0
    }
  }
}
MOTION
Frames: 3
Frame Time: 0.04
0 0 0 0 0 0 0 0 0
1 0 0 0 0 0 0 0 0
4 0 2 0 0 0 0 0 0
)";

inline constexpr EngineModule kMotionTestModules[] = {kDrawingModule, kFilesModule, kAnimationModule, k3DModule};

class MotionWorld : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kMotionTestModules); }
  void SetUp() override {
    world_ = dynamic_cast<Model3D*>(context_.GetObjectClass("World3D")->NewObject("world", nullptr));
    ASSERT_NE(world_, nullptr);
    context_.appModel = new AppModel("App");
  }
  void TearDown() override { TreeNode::Free(world_); }

  // The file's path in the private folder, written with `text`.
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / name, std::ios::binary) << text;
    return folder_ / name;
  }
  // A face set of the world with the points and one face over them.
  FaceSet* Faces(std::initializer_list<XYZ> points) {
    auto* faces = new FaceSet("faces", world_);
    faces->points = NewXYZStream(int(points.size()));
    int k = 0;
    for (const XYZ& p : points) (*faces->points)[k++] = p;
    faces->index = NewIntegerStream(int(points.size()) + 1);
    for (k = 0; k < int(points.size()); ++k) (*faces->index)[k] = k;
    (*faces->index)[k] = -1;
    return faces;
  }
  // A Motion3D of the geometry, held as its "motion", reading the file
  // (none for an empty path); not initialised.
  Motion3D* MotionOf(Geometry3D* geometry, const std::string& path) {
    auto* motion = new Motion3D(RegisteredType("Motion3D")->ClassID(), "motion", geometry);
    if (!path.empty()) motion->motion_file = NewString(path.c_str());
    geometry->motion = motion;
    motion->AddRefObject(geometry);
    return motion;
  }

  AppContext context_;
  Model3D* world_ = nullptr;
  TempFolder folder_;
};

// A joint of the class under the parent with the offset, initialised.
inline Joint3D* NewJoint(NamedObject* parent, const char* name, XYZ offset) {
  auto* joint = new Joint3D(name, parent);
  joint->offset = offset;
  joint->Initialize();
  return joint;
}

inline void SetSkin(Joint3D* joint, std::initializer_list<int32_t> numbers) {
  MemFree(joint->skin);
  joint->skin = NewIntegerStreamBlock(uint32_t(numbers.size()));
  std::copy(numbers.begin(), numbers.end(), const_cast<int32_t*>(joint->Skin().data()));
}

inline void SetRotations(Joint3D* joint, std::initializer_list<XYZ> rotations) {
  MemFree(joint->ori_motion);
  joint->ori_motion = NewPointStreamBlock(uint32_t(rotations.size()));
  std::copy(rotations.begin(), rotations.end(), joint->Rotations().begin());
}

}  // namespace motion_test
