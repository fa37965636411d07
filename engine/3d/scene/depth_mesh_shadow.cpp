/*
 * Joins the depth mesh's plain-data passes to OpenGL: matrices and depth bits come from the
 * current context, and two sinks turn traced corners into immediate-mode vertices. The light's
 * half of a frame marks edges and builds the grid-to-world matrix; the camera's half takes both,
 * draws the walls and closes the volume on the near plane. Walls must be traced before the cap,
 * since that pass records the split codes the cap is cut by. Double matrices hold row i, column j
 * at element 4j + i.
 */
#include "engine/3d/scene/depth_mesh_shadow.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/3d/scene/matrix_44d.h"
#include "engine/platform/draw/v3d_primitives.h"

namespace {

// Depth 1.0 as GL_INT, the scale of the integer depth range.
constexpr double kIntegerDepthRange = 2147483647.0;
// The mesh lies this much of the depth range behind the surfaces, so that
// lit surfaces do not shadow themselves.
constexpr double kMeshDepthOffset = 2147483647.0 * 0.00001;

DoubleMatrix44 CurrentGLMatrix(GLenum which) {
  DoubleMatrix44 m;
  glGetDoublev(which, m.data());
  return m;
}

DoubleMatrix44 GLTranslation(double x, double y, double z) {
  return DoubleMatrix44{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

// The row-major float matrix in OpenGL's column order.
DoubleMatrix44 GLColumnOrder(const Matrix4& matrix) {
  DoubleMatrix44 m;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[size_t(4 * j + i)] = matrix[i][j];
  return m;
}

void EmitHomogeneousVertex(const Double4& p) { glVertex4d(p[0], p[1], p[2], p[3]); }

class GLWallSink : public DepthMeshWallSink {
 public:
  void Corner(int column, int row, int32_t depth) override {
    // A background point lies at depth 10^10, more than a GLint holds, so it goes out in
    // homogeneous form; other samples keep their exact integer depth.
    if (depth == kDepthBackground)
      EmitHomogeneousVertex(DepthMeshGridPoint(column, row, depth));
    else
      glVertex3i(column, row, depth);
  }
};

class GLCapSink : public DepthMeshCapSink {
 public:
  void Begin(CapPrimitive kind) override {
    glBegin(kind == CapPrimitive::kTriangles ? GL_TRIANGLES : kind == CapPrimitive::kQuads ? GL_QUADS : GL_POLYGON);
  }
  void Vertex(const Double4& point) override { EmitHomogeneousVertex(point); }
  void End() override { glEnd(); }
};

// What the cap needs of the camera: its projection as it was, the grid's
// map to clip space with the near plane moved to the middle of the depth
// range, and that map's inverse.
struct CameraCap {
  DoubleMatrix44 projection;
  DoubleMatrix44 gridToClip;
  DoubleMatrix44 clipToGrid;
};

// Reads the camera's matrices from the context, so it must run before the grid matrix is
// multiplied into the modelview. A near-plane point has z = −w, which the shift turns into 0.
bool PrepareCameraCap(const DoubleMatrix44& grid, CameraCap& cap) {
  cap.projection = CurrentGLMatrix(GL_PROJECTION_MATRIX);
  // Clip depth becomes z + w: the near plane lands mid-range, unclipped.
  DoubleMatrix44 shifted, view;
  MultMatrix44d(shifted, GLTranslation(0, 0, 1), cap.projection);
  MultMatrix44d(view, CurrentGLMatrix(GL_MODELVIEW_MATRIX), grid);
  MultMatrix44d(cap.gridToClip, shifted, view);
  return InvertMatrix44d(cap.clipToGrid, cap.gridToClip);
}

void DrawWholeViewport() {
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The square of ±2 reaches past the clip square of ±1 on every side, and z = 0 is where the
  // shifted projection puts the near plane.
  glBegin(GL_QUADS);
  glVertex3i(-2, -2, 0);
  glVertex3i(2, -2, 0);
  glVertex3i(2, 2, 0);
  glVertex3i(-2, 2, 0);
  glEnd();
  glMatrixMode(GL_MODELVIEW);
}

void DrawDepthMeshCap(const DoubleMatrix44& grid, DepthMeshGrid& cells, const CameraCap& cap) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glTranslated(0, 0, 1);
  glMultMatrixd(cap.projection.data());
  constexpr double kClipCorners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  std::array<Double4, 4> corners;
  // Clip z = 0 is the near plane in the shifted map, so the inverse carries the screen's four
  // corners on that plane back to the grid.
  for (size_t k = 0; k < 4; ++k)
    MultMatrixVector4d(corners[k], cap.clipToGrid, Double4{kClipCorners[k][0], kClipCorners[k][1], 0, 1});
  const DepthMeshFootprint footprint = NearPlaneFootprint(corners, cells.Size());
  if (footprint.IsEmpty()) {
    glLoadMatrixd(cap.projection.data());
    return;
  }
  const DoubleMatrix44& x = cap.gridToClip;
  // Elements 2, 6, 10 and 14 are the map's third row, which yields the shifted clip z of a grid
  // point. That is 0 on the near plane, so the row is the plane's equation.
  const Double4 plane = OrientNearPlane(Double4{x[2], x[6], x[10], x[14]});
  const bool allInShadow = ClassifyCapCorners(cells, plane, footprint);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  if (allInShadow) {
    DrawWholeViewport();
  } else {
    glMultMatrixd(grid.data());
    GLCapSink sink;
    TraceDepthMeshCap(cells, plane, footprint, sink);
  }
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(cap.projection.data());
}

}  // namespace

bool GetDepthMeshMatrix(Matrix4& matrix, int size) {
  if (size <= 0) return false;
  DoubleMatrix44 projection, view;
  if (!InvertMatrix44d(projection, CurrentGLMatrix(GL_PROJECTION_MATRIX)) ||
      !InvertMatrix44d(view, CurrentGLMatrix(GL_MODELVIEW_MATRIX)))
    return false;
  // Viewport coordinates to normalised device coordinates.
  DoubleMatrix44 normalise = GLTranslation(-1, -1, -1);
  normalise[0] = 2.0 / size;
  normalise[5] = 2.0 / size;
  normalise[10] = 2.0 / kIntegerDepthRange;
  // Samples stand for the centres of their pixels.
  const DoubleMatrix44 centre = GLTranslation(0.5, 0.5, kMeshDepthOffset);
  DoubleMatrix44 m;
  // A point passes through centre, normalise, inverse projection and inverse view in turn. With
  // size 1024, column 0 becomes 0.5, then 0.5 × 2 / 1024 − 1 = −0.9990.
  MultMatrix44d(m, normalise, centre);
  MultMatrix44d(m, projection, m);
  MultMatrix44d(m, view, m);
  // Built apart so that a failure leaves the caller's matrix untouched. The test follows the
  // narrowing because a finite double can overflow a float.
  Matrix4 result;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      result[i][j] = float(m[size_t(4 * j + i)]);
      if (!std::isfinite(result[i][j])) return false;
    }
  }
  std::copy(&result[0][0], &result[0][0] + 16, &matrix[0][0]);
  return true;
}

bool MarkDepthEdges(DepthMeshGrid& grid) {
  GLint depthBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  const std::optional<DepthEdgeThresholds> thresholds = DepthEdgeThresholdsFor(depthBits);
  if (!thresholds) return false;
  MarkDepthEdges(grid, *thresholds);
  return true;
}

bool DrawDepthMeshShadow(const Matrix4& matrix, DepthMeshGrid& grid) {
  const DoubleMatrix44 gridToWorld = GLColumnOrder(matrix);
  CameraCap cap;
  if (!PrepareCameraCap(gridToWorld, cap)) {
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    return false;
  }
  glMatrixMode(GL_MODELVIEW);
  V3dPushMatrix(matrix);
  glBegin(GL_TRIANGLES);
  GLWallSink walls;
  TraceDepthMeshWalls(grid, walls);
  glEnd();
  glPopMatrix();
  // The cap is drawn with shifted depths that do not compare with the scene's; lying on the near
  // plane, it is in front of the visible scene anyway.
  glDisable(GL_DEPTH_TEST);
  DrawDepthMeshCap(gridToWorld, grid, cap);
  return true;
}
