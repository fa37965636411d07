// Face-set tests: streams made from lists, and face sets in a world of an
// application context with the 3D classes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/drawing_module.h"

namespace face_set_test {

inline XYZStream* Points(std::initializer_list<XYZ> list) {
  XYZStream* s = NewXYZStream(int(list.size()));
  int k = 0;
  for (const XYZ& p : list) (*s)[k++] = p;
  return s;
}

inline XYZStream* Points(const std::vector<XYZ>& list) {
  XYZStream* s = NewXYZStream(int(list.size()));
  for (size_t k = 0; k < list.size(); ++k) (*s)[int(k)] = list[k];
  return s;
}

inline IntegerStream* Index(const std::vector<int32_t>& list) {
  IntegerStream* s = NewIntegerStream(int(list.size()));
  for (size_t k = 0; k < list.size(); ++k) (*s)[int(k)] = list[k];
  return s;
}

inline std::vector<int32_t> Entries(const IntegerStream* s) {
  return s ? std::vector<int32_t>(s->Elements(), s->Elements() + ElementCount(s)) : std::vector<int32_t>{};
}

inline std::vector<XYZ> Elements(const XYZStream* s) {
  return s ? std::vector<XYZ>(s->Elements(), s->Elements() + ElementCount(s)) : std::vector<XYZ>{};
}

inline bool Near(const XYZ& a, const XYZ& b, float tolerance = 1e-4f) {
  return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance && std::fabs(a.z - b.z) < tolerance;
}

inline XYZ Unit(XYZ v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return XYZ{v.x / length, v.y / length, v.z / length};
}

// A face set under `parent` with the given points (none for a sub-mesh)
// and index, initialised.
inline FaceSet* NewFaceSet(NamedObject* parent, XYZStream* points, IntegerStream* index, const char* name = "faces") {
  auto* faces = new FaceSet(name, parent);
  faces->points = points;
  faces->index = index;
  faces->Initialize();
  return faces;
}

// The unit cube's eight corners and its six faces, each a quadrilateral
// turning counter-clockwise seen from outside.
inline FaceSet* NewCube(NamedObject* parent) {
  XYZStream* p = Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
  IntegerStream* faces = Index({0, 3, 2, 1, -1, 4, 5, 6, 7, -1, 0, 1, 5, 4, -1, 2, 3, 7, 6, -1, 1, 2, 6, 5, -1,
                                0, 4, 7, 3, -1});
  return NewFaceSet(parent, p, faces, "cube");
}

// A world of an application context with the drawing and 3D classes, for
// the face sets of a test.
class FaceSetWorld : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static constexpr EngineModule modules[] = {kDrawingModule, k3DModule};
    RegisterModules(modules);
  }
  void SetUp() override {
    world_ = dynamic_cast<Model3D*>(context_.GetObjectClass("World3D")->NewObject("world", nullptr));
    ASSERT_NE(world_, nullptr);
  }
  void TearDown() override { TreeNode::Free(world_); }

  AppContext context_;
  Model3D* world_ = nullptr;
};

}  // namespace face_set_test
