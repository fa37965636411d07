#include "engine/3d/scene/depth_mesh_shadow.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/os/gl_context.h"
#include "engine/os/surface.h"

namespace {

constexpr int kSide = 64;

// World to light: an orthographic light tilted 30 degrees about y, so that
// its rays run toward +x as they fall (direction (0.5, 0, -0.866)).
void LightView() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-2, 2, -2, 2, 1, 20);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslated(0, 0, -10);
  glRotated(30, 0, 1, 0);
}

void Square(double x, double y, double half, double z) {
  glBegin(GL_QUADS);
  glVertex3d(x - half, y - half, z);
  glVertex3d(x + half, y - half, z);
  glVertex3d(x + half, y + half, z);
  glVertex3d(x - half, y + half, z);
  glEnd();
}

// A floor at z = 0 and a square of side 0.5 at height 1 over the origin:
// its shadow on the floor covers x 0.33 to 0.83 and y -0.25 to 0.25.
void Scene() {
  Square(0, 0, 6, 0);
  Square(0, 0, 0.25, 1);
}

DoubleMatrix44 Current(GLenum which) {
  DoubleMatrix44 m;
  glGetDoublev(which, m.data());
  return m;
}

}  // namespace

class DepthMeshShadowGL : public ::testing::TestWithParam<int> {
 protected:
  // The light's pass on a depth buffer of the bits under test; the
  // camera's on one with a stencil (Mesa offers none beside 16 bits).
  void SetUp() override {
    lightSurface = os::Surface::Create(kSide, kSide);
    cameraSurface = os::Surface::Create(kSide, kSide);
    ASSERT_TRUE(lightSurface && cameraSurface);
    lightContext = os::GLContext::CreateOffscreen(*lightSurface, GetParam());
    cameraContext = os::GLContext::CreateOffscreen(*cameraSurface, 24);
    ASSERT_TRUE(lightContext) << "no context with a depth buffer of " << GetParam() << " bits";
    ASSERT_TRUE(cameraContext);
    GLint depth = 0, stencil = 0;
    ASSERT_TRUE(lightContext->MakeCurrent());
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    EXPECT_EQ(depth, GetParam());
    ASSERT_TRUE(cameraContext->MakeCurrent());
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_EQ(depth, 24);
    ASSERT_EQ(stencil, 8);
  }

  void TearDown() override { os::GLContext::ReleaseCurrent(); }

  // The light's pass: its depth image into the grid, the edges and the matrix.
  void LightPass() {
    ASSERT_TRUE(lightContext->MakeCurrent());
    glViewport(0, 0, kSide, kSide);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    LightView();
    Scene();
    glReadPixels(0, 0, kSide, kSide, GL_DEPTH_COMPONENT, GL_INT, grid.DepthBlock().data());
    ASSERT_TRUE(MarkDepthEdges(grid));
    ASSERT_TRUE(GetDepthMeshMatrix(matrix, kSide));
  }

  // The camera's pass looking down from above: the scene's depth, then the
  // shadow volume into the stencil as the world's shadow pass sets it up.
  void CameraPass(double left, double right, double bottom, double top, double nearZ, double x, double y,
                  double height) {
    ASSERT_TRUE(cameraContext->MakeCurrent());
    glViewport(0, 0, kSide, kSide);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, right, bottom, top, nearZ, 20);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(-x, -y, -height);
    Scene();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glTranslated(0, 0, 0.0005);
    glOrtho(left, right, bottom, top, nearZ, 20);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
    glDepthMask(GL_FALSE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
  }

  std::vector<uint8_t> Stencil() {
    glFinish();
    std::vector<uint8_t> stencil(size_t(kSide * kSide));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSide, kSide, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
    return stencil;
  }

  std::unique_ptr<os::Surface> lightSurface, cameraSurface;
  std::unique_ptr<os::GLContext> lightContext, cameraContext;
  DepthMeshGrid grid = *DepthMeshGrid::Create(kSide);
  Matrix4 matrix{};
};

TEST_P(DepthMeshShadowGL, TheMatrixTakesSamplesBackToTheSurfacesTheLightSaw) {
  LightPass();
  // Grid samples over the floor and over the square, a little behind them.
  const struct {
    int column, row;
    double z;
  } samples[] = {{10, 32, 0}, {50, 10, 0}, {40, 32, 1}, {38, 30, 1}};
  for (const auto& s : samples) {
    const double depth = grid.Depth(s.row, s.column);
    double world[4];
    for (int i = 0; i < 4; ++i)
      world[i] = matrix[i][0] * s.column + matrix[i][1] * s.row + matrix[i][2] * depth + matrix[i][3];
    EXPECT_NEAR(world[2] / world[3], s.z, 2e-3) << s.column << " " << s.row;
    EXPECT_LT(world[2] / world[3], s.z) << "behind the surface";
  }
}

TEST_P(DepthMeshShadowGL, TheStencilHoldsTheSquaresShadowOnTheFloor) {
  LightPass();
  CameraPass(-2, 2, -2, 2, 1, 0, 0, 10);
  const DoubleMatrix44 projection = Current(GL_PROJECTION_MATRIX), view = Current(GL_MODELVIEW_MATRIX);
  ASSERT_TRUE(DrawDepthMeshShadow(matrix, grid));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_PROJECTION);
  EXPECT_EQ(Current(GL_PROJECTION_MATRIX), projection);
  EXPECT_EQ(Current(GL_MODELVIEW_MATRIX), view);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

  const std::vector<uint8_t> stencil = Stencil();
  // 16 pixels a unit, (0, 0) at pixel 32.
  auto at = [&](double x, double y) { return stencil[size_t(int(32 + 16 * y) * kSide + int(32 + 16 * x))] & 1; };
  EXPECT_EQ(at(0.58, 0), 1) << "in the shadow";
  EXPECT_EQ(at(0.45, 0.15), 1) << "in the shadow";
  EXPECT_EQ(at(0, 0), 0) << "on the square";
  EXPECT_EQ(at(-1, 0), 0) << "lit floor";
  EXPECT_EQ(at(1.2, 0), 0) << "lit floor beyond the shadow";
  EXPECT_EQ(at(0.58, 0.6), 0) << "lit floor beside the shadow";
  int shadowed = 0;
  for (uint8_t s : stencil) shadowed += s & 1;
  // The shadow is 8 × 8 pixels.
  EXPECT_GE(shadowed, 45);
  EXPECT_LE(shadowed, 85);
}

TEST_P(DepthMeshShadowGL, ACameraInsideTheShadowCountsEveryPixelByItsCap) {
  LightPass();
  // Between the square and the floor, looking down into the shadow: the
  // whole near plane lies in shadow.
  CameraPass(-0.05, 0.05, -0.05, 0.05, 0.01, 0.4, 0, 0.3);
  ASSERT_TRUE(DrawDepthMeshShadow(matrix, grid));
  const std::vector<uint8_t> stencil = Stencil();
  int shadowed = 0;
  for (uint8_t s : stencil) shadowed += s & 1;
  EXPECT_EQ(shadowed, kSide * kSide);
}

TEST_P(DepthMeshShadowGL, SingularMatricesMakeNoShadowAndDrawNothing) {
  LightPass();
  CameraPass(-2, 2, -2, 2, 1, 0, 0, 10);
  // A camera view that flattens everything.
  glMatrixMode(GL_MODELVIEW);
  glScaled(1, 1, 0);
  EXPECT_FALSE(DrawDepthMeshShadow(matrix, grid));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  for (uint8_t s : Stencil()) ASSERT_EQ(s, 0);
  // A light view that flattens everything gives no matrix.
  Matrix4 untouched{};
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glScaled(0, 1, 1);
  EXPECT_FALSE(GetDepthMeshMatrix(untouched, kSide));
  EXPECT_EQ(untouched[0][0], 0);
}

INSTANTIATE_TEST_SUITE_P(DepthBits, DepthMeshShadowGL, ::testing::Values(16, 24, 32));
