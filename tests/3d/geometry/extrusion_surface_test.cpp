// Extrusion surfaces: sections turned onto the spine, widened at joints,
// flattened and scaled, a closed spine's repeated row, a grid too large to
// make, a cross section that changes shape, a shape following its track;
// and the hit test on a 3D curve.
#include "engine/3d/geometry/extrusion_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_curves.h"
#include "engine/vector/vector_module.h"
#include "tests/3d/geometry/surface_test_support.h"

namespace surface_test {
namespace {

constexpr EngineModule kExtrusionTestModules[] = {kDrawingModule, kVectorModule, kFilesModule, k3DModule};

const XYZ& ExtrudedAt(const XYZMatrix* grid, int row, int column) { return grid->Points()[row * grid->columns + column]; }

float AlongDot(XYZ a, XYZ b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The largest reach of a row's points from `centre` along the direction.
float Reach(const XYZMatrix* grid, int row, XYZ centre, XYZ direction) {
  float most = 0;
  for (int j = 0; j < grid->columns; ++j) {
    const XYZ p = ExtrudedAt(grid, row, j);
    most = std::max(most, std::fabs(AlongDot(XYZ{p.x - centre.x, p.y - centre.y, p.z - centre.z}, direction)));
  }
  return most;
}

// A square of side 2 about the origin in the x-y plane.
const char kSquare[] = "Line { points = (-1, -1, 1, -1, 1, 1, -1, 1); }";

class ExtrusionSurfaces : public SurfaceFixture {
 protected:
  static void SetUpTestSuite() { RegisterModules(kExtrusionTestModules); }

  // A surface extruding the section along the spine (outline texts).
  ExtrusionSurface* Extrude(const std::string& section, const std::string& spine, const std::string& more = "") {
    const std::string n = std::to_string(made_++);
    MakeAs<Outline>(("section" + n).c_str(), section);
    MakeAs<Outline>(("spine" + n).c_str(), spine);
    return MakeAs<ExtrusionSurface>(("ex" + n).c_str(), "ExtrusionSurface { cross_section = section" + n +
                                                             "; spine = spine" + n + "; " + more + " }");
  }
  static void SetCurve(ExtrusionSurface* s, FloatEvolvement& e, float value) {
    const float curve[] = {0, value, 1, value};
    e.base.curvePoints = NewFloatsBlock(curve);
    s->WhenAttributeChanged(&e.base.style);
  }
  int made_ = 0;
};

TEST_F(ExtrusionSurfaces, AStraightSpineTurnsTheSectionOnceOntoItsDirection) {
  ExtrusionSurface* s = Extrude(kSquare, "Line { points = (0, 0, 10, 0); }", "spine_step = 2;");
  const XYZMatrix* grid = s->GetDrawPoints();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->rows, 3);
  EXPECT_EQ(grid->columns, 4);
  EXPECT_EQ(s->SurfaceType(), kSurfaceExtrusion);
  // The flat section lies across the spine, laid from the x-y plane into
  // the x-z plane, at every row alike.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) {
      const XYZ p = ExtrudedAt(grid, i, j);
      EXPECT_NEAR(p.x, 5.0f * float(i), 1e-4) << i << "," << j;
      EXPECT_NEAR(std::fabs(p.y), 1, 1e-4) << i << "," << j;
      EXPECT_NEAR(std::fabs(p.z), 1, 1e-4) << i << "," << j;
      ExpectNear(p, XYZ{ExtrudedAt(grid, 0, j).x + 5.0f * float(i), ExtrudedAt(grid, 0, j).y, ExtrudedAt(grid, 0, j).z}, "unturned");
    }
}

TEST_F(ExtrusionSurfaces, AJointSectionIsWidenedAlongTheBendAtMostTwice) {
  struct Case {
    const char* spine;
    XYZ joint;
    XYZ across;  // the bend's direction across the joint section
    float reach;
  };
  const float h = std::sqrt(0.5f);
  const Case cases[] = {
      // A right angle: 1 / cos 45°.
      {"Line { points = (0, 0, 10, 0, 10, 10); }", {10, 0, 0}, {h, 0, -h}, std::sqrt(2.0f)},
      // Nearly turning back: the widening stops at 2.
      {"Line { points = (0, 0, 10, 0, 0, 1); }", {10, 0, 0}, {0, 0, 0}, 2},
  };
  for (const Case& c : cases) {
    ExtrusionSurface* s = Extrude(kSquare, c.spine);
    const XYZMatrix* grid = s->GetDrawPoints();
    ASSERT_NE(grid, nullptr) << c.spine;
    ASSERT_EQ(grid->rows, 3) << c.spine;
    // Across the bend the section reaches further; along y it keeps its
    // half side of 1.
    EXPECT_NEAR(Reach(grid, 1, c.joint, XYZ{0, 1, 0}), 1, 1e-4) << c.spine;
    float widest = 0;
    for (int j = 0; j < 4; ++j) {
      const XYZ p = ExtrudedAt(grid, 1, j);
      widest = std::max(widest, std::hypot(p.x - c.joint.x, p.z - c.joint.z));
    }
    EXPECT_NEAR(widest, c.reach, 1e-3) << c.spine;
    if (c.across.x != 0) {
      EXPECT_NEAR(Reach(grid, 1, c.joint, c.across), c.reach, 1e-3) << c.spine;
    }
    // The ends are not joints.
    EXPECT_NEAR(Reach(grid, 0, XYZ{0, 0, 0}, XYZ{0, 0, 1}), 1, 1e-4) << c.spine;
  }
}

TEST_F(ExtrusionSurfaces, FlatnessAndScaleShapeTheSectionOnlyWithACurve) {
  struct Case {
    float flatness;  // 0: no flatness curve
    float scale;     // 0: no scale curve
    float x, y;      // the half sides of the section
  };
  // With a curve on either, the other's constant counts too.
  const Case cases[] = {{50, 0, 1, 0.5f}, {-50, 0, 0.5f, 1}, {150, 0, 1, 0}, {0, 50, 0.5f, 0.5f}, {0, 0, 1, 1}};
  for (const Case& c : cases) {
    ExtrusionSurface* s =
        Extrude(kSquare, "Line { points = (0, 0, 10, 0); }", "ex_style = SimpleExtrusion; spine_step = 1;");
    if (c.flatness != 0) SetCurve(s, s->record.flatness, c.flatness);
    if (c.scale != 0) SetCurve(s, s->record.scale, c.scale);
    // A constant alone is not applied.
    if (c.scale == 0 && c.flatness == 0) {
      s->record.scale.constValue = 50;
      s->WhenAttributeChanged(&s->record.scale.base.style);
    }
    const XYZMatrix* grid = s->GetDrawPoints();
    ASSERT_NE(grid, nullptr);
    EXPECT_NEAR(Reach(grid, 0, XYZ{0, 0, 0}, XYZ{1, 0, 0}), c.x, 1e-4) << c.flatness << " " << c.scale;
    EXPECT_NEAR(Reach(grid, 0, XYZ{0, 0, 0}, XYZ{0, 1, 0}), c.y, 1e-4) << c.flatness << " " << c.scale;
    // Sections are only moved: the last row lies 10 further along x.
    ExpectNear(ExtrudedAt(grid, 1, 2), XYZ{ExtrudedAt(grid, 0, 2).x + 10, ExtrudedAt(grid, 0, 2).y, 0}, "moved");
  }
}

TEST_F(ExtrusionSurfaces, AClosedSpineRepeatsItsFirstRowAndAClosedSectionItsFirstColumn) {
  ExtrusionSurface* s = Extrude("Line { points = (-1, -1, 1, -1, 1, 1, -1, 1); style = ClosePath; }",
                                "Line { points = (0, 0, 10, 0, 10, 10, 0, 0); }");
  const XYZMatrix* grid = s->GetDrawPoints();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->rows, 4);
  ASSERT_EQ(grid->columns, 5);
  for (int j = 0; j < 5; ++j) EXPECT_EQ(ExtrudedAt(grid, 3, j), ExtrudedAt(grid, 0, j)) << j;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ExtrudedAt(grid, i, 4), ExtrudedAt(grid, i, 0)) << i;
  EXPECT_EQ(s->grid_flags & (kGridRowsClosed | kGridColumnsClosed), uint32_t(kGridRowsClosed | kGridColumnsClosed));
}

TEST_F(ExtrusionSurfaces, AGridTooLargeIsCountedBeforeItIsMadeAndLoggedOnce) {
  testing::internal::CaptureStderr();
  ExtrusionSurface* s = Extrude(kSquare, "Line { points = (0, 0, 10, 0); }", "spine_step = 4000000;");
  EXPECT_EQ(s->GetDrawPoints(), nullptr);
  EXPECT_EQ(s->GetDrawPoints(), nullptr);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("too large"), std::string::npos) << log;
  EXPECT_EQ(log.find("too large"), log.rfind("too large")) << log;
}

TEST_F(ExtrusionSurfaces, ASectionThatChangesShapeOrGoesAwayRemakesTheGrid) {
  ExtrusionSurface* s = Extrude(kSquare, "Line { points = (0, 0, 10, 0); }", "spine_step = 1;");
  ASSERT_NE(s->GetDrawPoints(), nullptr);
  EXPECT_NEAR(Reach(s->GetDrawPoints(), 0, XYZ{0, 0, 0}, XYZ{0, 1, 0}), 1, 1e-4);
  Outline* section = s->record.CrossSection();
  ASSERT_NE(section, nullptr);
  section->ScaleAtOrigin(3, 3, 1);
  ASSERT_NE(s->GetDrawPoints(), nullptr);
  EXPECT_NEAR(Reach(s->GetDrawPoints(), 0, XYZ{0, 0, 0}, XYZ{0, 1, 0}), 3, 1e-4);
  EXPECT_TRUE(root_->DeleteChild(section, 0, 1));
  EXPECT_EQ(s->record.cross_section, nullptr);
  EXPECT_EQ(s->GetDrawPoints(), nullptr);
}

TEST_F(ExtrusionSurfaces, SeveralSectionsAreBlendedAlongTheSpine) {
  // A square of half side 1 and one of half side 3, the second with more
  // points: each row has as many points as the larger.
  ExtrusionSurface* s = Extrude(
      "OutlineGroup { object small : Line { points = (-1, -1, 1, -1, 1, 1, -1, 1); }; "
      "object large : Line { points = (-3, -3, 0, -3, 3, -3, 3, 3, -3, 3, -3, 0); }; }",
      "Line { points = (0, 0, 10, 0); }", "ex_style = (SimpleExtrusion, MultiCrossSection); spine_step = 2;");
  const XYZMatrix* grid = s->GetDrawPoints();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->rows, 3);
  EXPECT_EQ(grid->columns, 6);
  EXPECT_EQ(grid->closedRows, 0);
  EXPECT_EQ(grid->closedColumns, 0);
  const float reach[] = {1, 2, 3};
  for (int i = 0; i < 3; ++i) {
    const XYZ centre{5.0f * float(i), 0, 0};
    EXPECT_NEAR(Reach(grid, i, centre, XYZ{0, 1, 0}), reach[i], 1e-4) << i;
    EXPECT_NEAR(Reach(grid, i, centre, XYZ{1, 0, 0}), reach[i], 1e-4) << i;
  }
}

TEST_F(ExtrusionSurfaces, EvolvingValuesAtTheirDefaultsAreNotWritten) {
  ExtrusionSurface* s = Extrude(kSquare, "Line { points = (0, 0, 10, 0); }");
  ExtrusionRecord& r = s->record;
  for (FloatEvolvement* e : {&r.xcenter, &r.ycenter, &r.scale, &r.flatness, &r.xscale_center, &r.yscale_center}) {
    unsigned char isDefault = 0;
    EXPECT_TRUE(s->IsDefaultAttrValue(&e->base.style, nullptr, isDefault));
    EXPECT_EQ(isDefault, 1);
    e->constValue += 1;
    EXPECT_TRUE(s->IsDefaultAttrValue(&e->base.style, nullptr, isDefault));
    EXPECT_EQ(isDefault, 0);
  }
  unsigned char isDefault = 0;
  EXPECT_TRUE(s->IsDefaultAttrValue(&r.rotation.base.style, nullptr, isDefault));
  EXPECT_EQ(isDefault, 1);
  EXPECT_FALSE(s->IsDefaultAttrValue(&r.spine_step, nullptr, isDefault));
}

// A "DragonMove" shape moved by a step walks its spine again from the step,
// keeping the spine's length, and its body is made afresh along it.
TEST_F(ExtrusionSurfaces, AShapeMovingWithItsTrackDrawsItsSpineAfterItsHead) {
  struct Case {
    uint32_t style;
    const char* before;
    std::vector<XYZ> spine;
  };
  const char kBehind[] = "Line { points = (0, 0, -3, 0, -6, 0); }";
  const Case cases[] = {
      {kFaceDragonMove, kBehind, {XYZ{1, 0, 0}, XYZ{-2, 0, 0}, XYZ{-5, 0, 0}}},
      // A spine drawn the other way follows the track backwards.
      {kFaceDragonMove | kFaceReverseTrack, "Line { points = (0, 0, 3, 0, 6, 0); }",
       {XYZ{-1, 0, 0}, XYZ{2, 0, 0}, XYZ{5, 0, 0}}},
      {0, kBehind, {XYZ{0, 0, 0}, XYZ{-3, 0, 0}, XYZ{-6, 0, 0}}},
  };
  for (const Case& c : cases) {
    ExtrusionSurface* tube = Extrude(kSquare, c.before);
    auto* snake = new Shape3D("snake", root_);
    ASSERT_TRUE(snake->SetSurface(tube));
    snake->Initialize();
    snake->style |= c.style;
    ASSERT_NE(tube->GetDrawPoints(), nullptr);
    snake->Translate(1, 0, 0);
    auto* spine = dynamic_cast<OutlineCurve*>(tube->record.spine);
    ASSERT_NE(spine, nullptr);
    const std::vector<XYZ> points = spine->ControlPoints();
    ASSERT_EQ(points.size(), c.spine.size()) << c.style;
    for (size_t k = 0; k < points.size(); ++k) {
      EXPECT_NEAR(points[k].x, c.spine[k].x, 1e-4) << c.style << " point " << k;
      EXPECT_NEAR(points[k].y, c.spine[k].y, 1e-4) << c.style << " point " << k;
    }
    EXPECT_NEAR(spine->CurveLength(), 6, 1e-4) << c.style;
    // The first row of the body sits at the head.
    const XYZMatrix* grid = tube->GetDrawPoints();
    ASSERT_NE(grid, nullptr);
    float sum = 0;
    for (int j = 0; j < grid->columns; ++j) sum += ExtrudedAt(grid, 0, j).x;
    EXPECT_NEAR(sum / float(grid->columns), c.spine[0].x, 0.3f) << c.style;
    snake->center = XYZ{0, 0, 0};
  }
}

TEST(PickOnCurve, ReportsAnEdgeAsSixtyFourAVertexAsOneAndAMissAsNoIndex) {
  const float line[] = {0, 0, 10, 0};
  GeoStream* curve = NewGeoStream(4);
  std::copy_n(line, 4, curve->Elements());
  Matrix4 up;
  translation_3d(0, 5, 0, up);
  struct Case {
    XY point;
    const Matrix4* matrix;
    bool hit;
    unsigned long code;
    int index;
  };
  const Case cases[] = {{{5, 0.2f}, nullptr, true, kCurveHitEdge, 0},
                        {{10, 0.1f}, nullptr, true, kCurveHitVertex, 1},
                        {{5, 5}, nullptr, false, 0, -1},
                        {{5, 5}, &up, true, kCurveHitEdge, 0}};
  for (const Case& c : cases) {
    unsigned long hit = 0;
    float depth = 0;
    int index = 7;
    XYZ at{0, 0, 0};
    EXPECT_EQ(PickOnCurve(c.point, 0.5f, 0.5f, 0.5f, c.matrix, curve, 2, hit, depth, index, at), c.hit) << c.point.x;
    EXPECT_EQ(index, c.index) << c.point.x;
    if (c.hit) {
      EXPECT_EQ(hit, c.code) << c.point.x;
    }
  }
  MemFree(curve);
}

}  // namespace
}  // namespace surface_test
