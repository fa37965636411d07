// The views of flat mirrors and refracting surfaces: where the mirrored eye
// stands and what it looks at, the frustum and clip plane, the record that
// maps the surface into the texture, and the views that show nothing.
#include "engine/3d/scene/mirror_view.h"

#include <gtest/gtest.h>

#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"

namespace {

void ExpectPoint(const XYZ& got, const XYZ& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
  EXPECT_NEAR(got.z, want.z, 1e-3) << what;
}

// A w x h surface at `at`, facing +z, seen from `eye`.
MirrorSurface PlaneSurface(XYZ at, float w, float h, XYZ eye) {
  MirrorSurface s;
  translation_3d(at.x, at.y, at.z, s.matrix);
  s.size = WH{w, h};
  s.eye = eye;
  return s;
}

TEST(MirrorView, AMirrorSeenHeadOnMirrorsTheEyeBehindIt) {
  const auto view = PlanarMirrorView(PlaneSurface({0, 0, 0}, 4, 2, {0, 0, 10}), true, 0, 0);
  ASSERT_TRUE(view);
  ExpectPoint(view->eye, {0, 0, -10}, "eye");
  ExpectPoint(view->target, {0, 0, 0}, "target");
  EXPECT_NEAR(view->nearDistance, 10, 1e-3);
  EXPECT_NEAR(view->farDistance, 200, 1e-2);
  EXPECT_NEAR(view->right, 2, 1e-3);
  EXPECT_NEAR(view->top, 1, 1e-3);
  XYZ up = view->up;
  Normalization(up);
  ExpectPoint(up, {0, 1, 0}, "up");
  // What lies in front of the mirror is kept.
  EXPECT_NEAR(view->clipPlane[2], 1, 1e-6);
  EXPECT_NEAR(view->clipPlane[3], 0, 1e-6);
  EXPECT_NEAR(view->record.nearDistance, 10, 1e-3);
  EXPECT_NEAR(view->record.scaleX, 0.25, 1e-4);
  EXPECT_NEAR(view->record.scaleY, 0.5, 1e-4);
  EXPECT_EQ(view->clamp, (XY{0, 0}));
}

TEST(MirrorView, AMirrorWiderThanTheViewIsClamped) {
  // At distance 10 a mirror reaches at most 7 from its middle.
  const auto view = PlanarMirrorView(PlaneSurface({0, 0, 0}, 40, 2, {0, 0, 10}), true, 0, 0);
  ASSERT_TRUE(view);
  EXPECT_NEAR(view->clamp.x, (20 - 7) / 20.0, 1e-4);
  EXPECT_NEAR(view->clamp.y, 0, 1e-6);
  EXPECT_NEAR(view->right, 7, 1e-3);
}

TEST(MirrorView, ARefractingSurfaceLooksThroughFromTheEye) {
  const auto view = PlanarMirrorView(PlaneSurface({0, 0, 0}, 4, 2, {0, 0, 10}), false, 0, 0.6f);
  ASSERT_TRUE(view);
  // The eye stays in front, lowered by (0.6 - 1) x 5.
  ExpectPoint(view->eye, {0, -2, 10}, "eye");
  EXPECT_LT(view->record.nearDistance, 0);
}

TEST(MirrorView, SomeSurfacesShowNothing) {
  struct Case {
    const char* what;
    XYZ eye;
    bool reflect;
    uint8_t flags;
    bool shows;
  };
  const Case cases[] = {
      {"edge-on", {0, 10, 0}, true, 0, false},
      {"mirror from behind", {0, 0, -10}, true, 0, false},
      {"mirror from behind, two-sided", {0, 0, -10}, true, kMirrorFlagBackReflection, true},
      {"refraction from behind", {0, 0, -10}, false, kMirrorFlagBackReflection, false},
      {"refraction from behind, two-sided", {0, 0, -10}, false, kMirrorFlagBackRefraction, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlanarMirrorView(PlaneSurface({0, 0, 0}, 4, 2, c.eye), c.reflect, c.flags, 0).has_value(), c.shows) << c.what;
  // A mirrored eye on a corner.
  EXPECT_FALSE(PlanarMirrorView(PlaneSurface({0, 0, 0}, 4, 2, {2, 1, 0.001f}), true, 0, 0));
}

TEST(MirrorView, ATurnedMirrorFacesItsNormal) {
  MirrorSurface s = PlaneSurface({0, 0, 0}, 4, 4, {0, 10, 0});
  s.normal = XYZ{0, 1, 0};
  const auto view = PlanarMirrorView(s, true, 0, 0);
  ASSERT_TRUE(view);
  ExpectPoint(view->eye, {0, -10, 0}, "eye");
  EXPECT_NEAR(view->clipPlane[1], 1, 1e-5);
}

TEST(MirrorView, TheGroundMirrorsTheViewerInY) {
  const MirrorView view = GroundMirrorView({1, 2, 3}, {0, 0, 0}, {0, 1, 0}, 5, 4, 10, 1000);
  ExpectPoint(view.eye, {1, -2, 3}, "eye");
  ExpectPoint(view.up, {0, -1, 0}, "up");
  EXPECT_EQ(view.clipPlane, (std::array<double, 4>{0, 1, 0, 0}));
  EXPECT_EQ(view.nearDistance, 10);
  EXPECT_EQ(view.farDistance, 1000);
}

}  // namespace
