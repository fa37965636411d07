// Primitive meshes drawn on an off-screen context: a primitive that nobody
// asked for its mesh draws the triangles it generates, and a changed
// parameter draws the new mesh.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/3d/geometry/primitive_face.h"
#include "tests/3d/geometry/primitive_face_test_support.h"
#include "tests/3d/geometry/surface_draw_support.h"

namespace {

using namespace surface_draw_test;

class PrimitiveDrawing : public SurfaceDrawFixture {};

TEST_F(PrimitiveDrawing, AFreshPrimitiveDrawsItsTrianglesAndANewLevelDrawsTheNewMesh) {
  PrimitiveFace* box = primitive_test::Make(context_, "GeoBox", world_, "box");
  ASSERT_NE(box, nullptr);
  box->Initialize();
  ASSERT_EQ(box->points, nullptr) << "nothing is made before it is needed";
  box->DrawSelf(world_, 0, nullptr);
  ASSERT_NE(box->renderList, nullptr);
  std::vector<Batch> batches = Batches(*box->renderList);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].primitive, GL_TRIANGLES);
  EXPECT_EQ(batches[0].indices.size(), 36u);
  primitive_test::SetAttribute(box, "level", primitive_test::Int(2));
  EXPECT_EQ(box->renderList, nullptr);
  box->DrawSelf(world_, 0, nullptr);
  ASSERT_NE(box->renderList, nullptr);
  batches = Batches(*box->renderList);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].indices.size(), 48u * 3);
}

}  // namespace
