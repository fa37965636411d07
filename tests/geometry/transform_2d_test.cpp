#include "engine/geometry/transform_2d.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "headless_screen.h"

namespace {

struct BlockFree {
  void operator()(void* block) const { MemFree(block); }
};
using OwnedMatrix = std::unique_ptr<Matrix3, BlockFree>;

constexpr float kPi = float(kEnginePi);

XY Applied(const Matrix3& m, XY p) {
  Transform(m, p);
  return p;
}

void ExpectNear(XY p, XY expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(p.x, expected.x, tolerance);
  EXPECT_NEAR(p.y, expected.y, tolerance);
}

void ExpectIdentity(const Matrix3& m) {
  Matrix3 identity;
  InitialMatrix(identity);
  EXPECT_EQ(std::memcmp(m, identity, sizeof(Matrix3)), 0);
}

TEST(Transform2D, CompositionActsAboutThePivot) {
  Matrix3 m;
  transform_2d(XY{10, 10}, XY{5, 5}, kPi, unitPoint, zeroPoint, m);
  ExpectNear(Applied(m, XY{15, 15}), XY{15, 15});
  ExpectNear(Applied(m, XY{10, 10}), XY{20, 20});

  transform_2d(XY{10, 10}, XY{5, 5}, 0, unitPoint, zeroPoint, m);
  ExpectIdentity(m);
  transform_2d(zeroPoint, XY{5, 5}, 0, unitPoint, zeroPoint, m);
  ExpectIdentity(m);

  // Scale, then x shear, then rotation, then y shear, about position + centre.
  const XY position{1, 2}, centre{3, 1}, scale{2, 3}, shear{0.5f, 0.25f};
  const float angle = 0.3f;
  transform_2d(position, centre, angle, scale, shear, m);
  const XY pivot{4, 3};
  Matrix3 s, kx, r, ky;
  scale_2d(scale.x, scale.y, pivot, s);
  shear_x(shear.x, pivot.y, kx);
  rotation_2d(angle, pivot, r);
  shear_y(shear.y, pivot.x, ky);
  for (XY p : {XY{0, 0}, XY{7, -2}, XY{4, 3}}) {
    XY expected = p;
    Transform(s, expected);
    Transform(kx, expected);
    Transform(r, expected);
    Transform(ky, expected);
    ExpectNear(Applied(m, p), expected);
  }

  // The backward form takes the same factors in reverse order.
  backward_transform_2d(position, centre, angle, scale, shear, m);
  for (XY p : {XY{0, 0}, XY{7, -2}}) {
    XY expected = p;
    Transform(r, expected);
    Transform(ky, expected);
    Transform(kx, expected);
    Transform(s, expected);
    ExpectNear(Applied(m, p), expected);
  }
  backward_transform_2d(zeroPoint, centre, 0, unitPoint, zeroPoint, m);
  ExpectIdentity(m);
}

TEST(Transform2D, GetMatrixAndItsDecomposition) {
  EXPECT_EQ(GetMatrix(zeroPoint, unitPoint, zeroPoint, 0), nullptr);

  struct Case {
    XY t, s;
    float k;
    double angle;
  };
  const Case cases[] = {
      {{3, -4}, {2, 0.5f}, 0.75f, 1.2},
      {{0, 0}, {1, 1}, 0, 5.5},
      {{1, 1}, {0.3f, -2}, -1.5f, 3.0},
      {{-7, 2}, {4, 4}, 0, 0},
  };
  for (const Case& c : cases) {
    OwnedMatrix m(GetMatrix(c.t, c.s, XY{c.k, 0}, c.angle));
    ASSERT_TRUE(m);
    XY position{9, 9}, scale{9, 9}, shear{9, 9};
    double angle = 9;
    MatrixToPara(m.get(), position, scale, shear, angle);
    ExpectNear(position, c.t);
    ExpectNear(scale, c.s);
    ExpectNear(shear, XY{c.k, 0});
    EXPECT_NEAR(angle, c.angle, 1e-4);
  }

  // A flat y scale comes back as the smallest scale and no shear.
  OwnedMatrix flat(GetMatrix(zeroPoint, XY{2, 0}, XY{0.5f, 0}, 0));
  XY position, scale, shear;
  double angle;
  MatrixToPara(flat.get(), position, scale, shear, angle);
  ExpectNear(scale, XY{2, 0.0001f}, 1e-7f);
  EXPECT_EQ(shear, zeroPoint);

  XY untouched{5, 5};
  MatrixToPara(nullptr, untouched, scale, shear, angle);
  EXPECT_EQ(untouched, (XY{5, 5}));
}

TEST(Transform2D, SegmentMappingAndRotationHandles) {
  OwnedMatrix m(TransfigMatrix(XY{0, 0}, XY{1, 0}, XY{5, 5}, XY{5, 7}));
  ASSERT_TRUE(m);
  ExpectNear(Applied(*m, XY{1, 0}), XY{5, 7});
  ExpectNear(Applied(*m, XY{0, 0}), XY{5, 5});
  EXPECT_EQ(TransfigMatrix(XY{1, 1}, XY{1, 1}, XY{0, 0}, XY{1, 0}), nullptr);

  Matrix3 r;
  GetRotateM(XY{2, 1}, XY{1, 2}, XY{1, 1}, r);
  ExpectNear(Applied(r, XY{2, 1}), XY{1, 2});
  ExpectNear(Applied(r, XY{1, 1}), XY{1, 1});
}

class ScaleHandle : public HeadlessScreen {};

TEST_F(ScaleHandle, FactorsAnchorsAndMirrorFlags) {
  const XYWH original{0, 0, 10, 20};
  struct Case {
    uint32_t handle;
    XY point;
    XY fixed;     // the anchor, which the matrix keeps
    XY dragged;   // a box corner moved by the handle
    XY expected;  // where that corner goes
    uint32_t flags;
  };
  const Case cases[] = {
      {kHandleRight, {15, 3}, {0, 0}, {10, 20}, {15, 20}, 0},
      {kHandleLeft, {-5, 3}, {10, 0}, {0, 0}, {-5, 0}, 0},
      {kHandleBottom, {3, 30}, {0, 0}, {10, 20}, {10, 30}, 0},
      {kHandleTop, {3, 5}, {0, 20}, {0, 0}, {0, 5}, 0},
      {kHandleBottomRight, {5, 10}, {0, 0}, {10, 20}, {5, 10}, 0},
      {kHandleTopLeft, {5, 10}, {10, 20}, {0, 0}, {5, 10}, 0},
      {kHandleTopRight, {20, -20}, {0, 20}, {10, 0}, {20, -20}, 0},
      {kHandleBottomLeft, {-10, 40}, {10, 0}, {0, 20}, {-10, 40}, 0},
      // Dragged past the anchor: a mirror, reported by the flags.
      {kHandleRight, {-10, 3}, {0, 0}, {10, 0}, {-10, 0}, kMirrorX},
      {kHandleTopLeft, {20, 30}, {10, 20}, {0, 0}, {20, 30}, kMirrorX | kMirrorY},
  };
  for (const Case& c : cases) {
    XYWH box = original;
    Matrix3 m;
    uint32_t flags = 0x100;
    GetScaleM(&c.point, c.handle, &box, m, flags);
    ExpectNear(Applied(m, c.fixed), c.fixed);
    ExpectNear(Applied(m, c.dragged), c.expected);
    EXPECT_EQ(flags, 0x100 | c.flags) << "handle " << c.handle;
  }
}

TEST_F(ScaleHandle, NeverSingular) {
  XYWH box{0, 0, 10, 20};
  Matrix3 m;
  uint32_t flags = 0;
  XY onLeft{0, 5};
  GetScaleM(&onLeft, kHandleRight, &box, m, flags);
  EXPECT_FLOAT_EQ(m[0][0], 0.001f);  // pushed to L + 0.001, the factor raised to 0.001
  EXPECT_EQ(flags, kMirrorX);
  EXPECT_EQ(GetInverseMatrix(m), 1);
  XYWH narrow{0, 0, 0.5f, 20};
  GetScaleM(&onLeft, kHandleRight, &narrow, m, flags);
  EXPECT_FLOAT_EQ(m[0][0], 0.002f);  // (L + 0.001 - L) / 0.5

  // Within the snapping tolerance of a dock drag, just left of the anchor.
  Modify([](ScreenMetrics& metrics) { metrics.dockDragRect = XYWH{-2, 0, 0, 0}; });
  XY nearLeft{-1, 5};
  flags = 0;
  GetScaleM(&nearLeft, kHandleRight, &box, m, flags);
  EXPECT_FLOAT_EQ(m[0][0], -0.001f);  // the factor -0.0001 grows to -0.001

  // A box without extent gets one.
  XYWH flat{0, 0, 0, -3};
  XY point{5, 5};
  GetScaleM(&point, kHandleBottomRight, &flat, m, flags);
  EXPECT_EQ(flat.w, 0.001f);
  EXPECT_EQ(flat.h, 0.001f);

  Matrix3 untouched{{7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
  GetScaleM(&point, 3, &box, untouched, flags);
  GetScaleM(nullptr, kHandleRight, &box, untouched, flags);
  EXPECT_EQ(untouched[0][0], 7);
}

TEST(Transform2D, ShearHandles) {
  const XYWH box{0, 0, 10, 20};
  Matrix3 m;
  GetShearM(5, kHandleRight, &box, m);
  ExpectNear(Applied(m, XY{10, 0}), XY{10, 5});
  ExpectNear(Applied(m, XY{0, 0}), XY{0, 0});
  GetShearM(5, kHandleLeft, &box, m);
  ExpectNear(Applied(m, XY{0, 0}), XY{0, 5});
  ExpectNear(Applied(m, XY{10, 0}), XY{10, 0});
  GetShearM(4, kHandleBottom, &box, m);
  ExpectNear(Applied(m, XY{0, 20}), XY{4, 20});
  ExpectNear(Applied(m, XY{0, 0}), XY{0, 0});
  GetShearM(4, kHandleTop, &box, m);
  ExpectNear(Applied(m, XY{0, 0}), XY{4, 0});
  ExpectNear(Applied(m, XY{0, 20}), XY{0, 20});

  Matrix3 untouched{{7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
  GetShearM(4, kHandleTopLeft, &box, untouched);
  const XYWH thin{0, 0, 0, 20};
  GetShearM(4, kHandleRight, &thin, untouched);
  GetShearM(4, kHandleRight, nullptr, untouched);
  EXPECT_EQ(untouched[1][1], 7);
}

TEST(Transform2D, PointSetConveniences) {
  XY p{2, 1};
  Transform(2, 2, XY{1, 1}, 0, p, 0);
  ExpectNear(p, XY{3, 1});
  // Rotate then scale, or scale then rotate: different with unequal factors.
  XY a{2, 1}, b{2, 1};
  Transform(2, 1, XY{1, 1}, float(kEngineHalfPi), a, 1);
  Transform(2, 1, XY{1, 1}, float(kEngineHalfPi), b, 0);
  ExpectNear(a, XY{1, 2});
  ExpectNear(b, XY{1, 3});

  GeoStream* s = NewGeoStream(5);
  for (int i = 0; i < 5; ++i) (*s)[i] = float(i);
  Transform(1, 1, zeroPoint, kPi, s, 0);
  ExpectNear(XY{(*s)[2], (*s)[3]}, XY{-2, -3});
  EXPECT_EQ((*s)[4], 4);
  TranslateGeoStream2D(1, 2, s);
  ScaleGeoStream2D(2, 3, s);
  ExpectNear(XY{(*s)[2], (*s)[3]}, XY{-2, -3});
  EXPECT_EQ((*s)[4], 4);
  ScaleGeoStream3D(1, 2, 3, s);  // one whole triple
  ExpectNear(XY{(*s)[1], (*s)[2]}, XY{6, -6});
  EXPECT_NEAR((*s)[3], -3, 1e-4);
  MemFree(s);
  TranslateGeoStream2D(1, 1, nullptr);

  XY points[2] = {{2, 0}, {0, 0}};
  rotate_points(2, points, XY{0, -1}, zeroPoint);
  ExpectNear(points[0], XY{0, -2});
  rotateA_points(2, points, kEngineHalfPi, XY{0, 0});
  ExpectNear(points[0], XY{2, 0});
  rotateA_points(-1, points, 1, zeroPoint);
  rotate_points(2, nullptr, XY{0, 1}, zeroPoint);
}

}  // namespace
