// Drawing point and line sets on an off-screen context: the segments an
// index names, a lone point, tubes along the segments built once from the
// cross section, sized points and their colours, and the node drawn at
// every point.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/3d/geometry/line_set.h"
#include "engine/3d/geometry/point_set.h"
#include "engine/3d/geometry/surface.h"
#include "engine/platform/outline_curves.h"
#include "tests/3d/geometry/face_set_test_support.h"
#include "tests/3d/geometry/surface_draw_support.h"

namespace {

using namespace face_set_test;
using namespace surface_draw_test;

constexpr RGBA kRed{255, 0, 0, 255};
const os::Color32 kRedPixel = os::Color32::FromRGB(255, 0, 0);

class PointLineDrawing : public SurfaceDrawFixture {
 protected:
  void SetUp() override {
    SurfaceDrawFixture::SetUp();
    // Deep enough for tubes lying in the view's plane.
    V3dOrtho(0, kSide, 0, kSide, -10, 10);
  }
  template <class T>
  T* Make(const char* className, std::vector<XYZ> points) {
    auto* made = dynamic_cast<T*>(context_.GetObjectClass(className)->NewObject("set", world_));
    made->points = Points(points);
    made->colors = NewColorStream(1);
    (*made->colors)[0] = kRed;
    made->style = kFaceColorTile;
    return made;
  }
  LineSet* Lines(std::vector<XYZ> points, IntegerStream* index) {
    auto* lines = Make<LineSet>("LineSet", points);
    lines->index = index;
    lines->size = 3;
    lines->WriteScriptArrays();
    lines->Initialize();
    return lines;
  }
  // A cross section: the square of 2 * half units.
  Outline* Profile(float half) {
    auto* profile = new OutlineCurveLine(nullptr, root_);
    const std::vector<XYZ> corners{{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0},
                                   {-half, -half, 0}};
    profile->SetControlPoints(corners);
    profile->Initialize();
    return profile;
  }
  // Assigns the cross section as the script does and reports the change.
  static void SetCrossSection(LineSet* lines, Outline* profile) {
    if (lines->cross_section) lines->cross_section->SubRefObject(lines);
    lines->cross_section = profile;
    profile->AddRefObject(lines);
    lines->WhenAttributeChanged(&lines->cross_section);
  }
};

TEST_F(PointLineDrawing, AnIndexDrawsTheSegmentsItsPolylinesName) {
  LineSet* lines = Lines({{4, 4, 0}, {28, 4, 0}, {28, 28, 0}, {4, 28, 0}, {4, 16, 0}}, Index({0, 1, 2, -1, 3, 4}));
  device.EnableRenderList();
  lines->DrawSelf(world_, 0, nullptr);
  const std::vector<Batch> batches = Recorded();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].primitive, GL_LINES);
  EXPECT_EQ(batches[0].points, (std::vector<XYZ>{{4, 4, 0}, {28, 4, 0}, {28, 4, 0}, {28, 28, 0}, {4, 28, 0},
                                                 {4, 16, 0}}));
  Wipe();
  lines->DrawSelf(world_, 0, nullptr);
  EXPECT_EQ(At(16, 4), kRedPixel) << "0-1";
  EXPECT_EQ(At(28, 16), kRedPixel) << "1-2";
  EXPECT_EQ(At(4, 22), kRedPixel) << "3-4";
  EXPECT_EQ(At(16, 28), kWhite) << "2 and 3 are not joined";
  EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
}

TEST_F(PointLineDrawing, WithoutAnIndexOnePointDrawsNoSegmentAndTwoDrawOne) {
  Outline* profile = Profile(2);
  for (bool tube : {false, true}) {
    LineSet* lone = Lines({{16, 16, 0}}, nullptr);
    if (tube) SetCrossSection(lone, profile);
    Wipe();
    lone->DrawSelf(world_, 0, nullptr);
    EXPECT_EQ(CountNot(kWhite), 0) << (tube ? "tube" : "line");
    LineSet* pair = Lines({{4, 16, 0}, {28, 16, 0}}, nullptr);
    if (tube) SetCrossSection(pair, profile);
    pair->DrawSelf(world_, 0, nullptr);
    EXPECT_EQ(At(16, 16), kRedPixel) << (tube ? "tube" : "line");
    EXPECT_EQ(At(16, 24), kWhite) << (tube ? "tube" : "line");
  }
}

TEST_F(PointLineDrawing, TubesFollowEverySegmentFromOneTubeSurface) {
  LineSet* lines = Lines({{4, 8, 0}, {28, 8, 0}, {28, 28, 0}}, nullptr);
  MemFree(lines->colors);
  lines->colors = nullptr;
  SetCrossSection(lines, Profile(2));
  V3dColor(kRed);
  lines->DrawSelf(world_, 0, nullptr);
  Surface* tube = lines->TubeSurface();
  ASSERT_NE(tube, nullptr);
  EXPECT_TRUE(tube->flags & kObjInternal) << "the tube is not saved";
  ASSERT_NE(lines->renderList, nullptr);
  // Drawn again, the same tube and its list serve every segment.
  Wipe();
  V3dColor(kRed);
  lines->DrawSelf(world_, 0, nullptr);
  EXPECT_EQ(lines->TubeSurface(), tube);
  EXPECT_NE(At(16, 8), kWhite) << "along x";
  EXPECT_NE(At(28, 18), kWhite) << "along y";
  EXPECT_EQ(At(16, 20), kWhite);
  // Another cross section drops the tube and its list.
  SetCrossSection(lines, Profile(1));
  EXPECT_EQ(lines->TubeSurface(), nullptr);
  EXPECT_EQ(lines->renderList, nullptr);
}

TEST_F(PointLineDrawing, TubesTakeThePointColoursAndAOnePointSectionDrawsNothing) {
  LineSet* lines = Lines({{4, 8, 0}, {28, 8, 0}, {28, 28, 0}}, nullptr);
  SetCrossSection(lines, Profile(2));
  lines->DrawSelf(world_, 0, nullptr);
  EXPECT_EQ(At(16, 8), kRedPixel);
  EXPECT_EQ(At(28, 18), kRedPixel);
  auto* dot = new OutlineCurveLine(nullptr, root_);
  dot->SetControlPoints(std::vector<XYZ>{{0, 0, 0}});
  dot->Initialize();
  SetCrossSection(lines, dot);
  Wipe();
  lines->DrawSelf(world_, 0, nullptr);
  EXPECT_EQ(lines->TubeSurface(), nullptr);
  EXPECT_EQ(CountNot(kWhite), 0);
}

TEST_F(PointLineDrawing, SizedPointsTakeTheirColourAndAlphaZeroHidesOne) {
  auto* dots = Make<PointSet>("PointSet", {{8, 8, 0}, {24, 24, 0}});
  MemFree(dots->colors);
  dots->colors = NewColorStream(2);
  (*dots->colors)[0] = kRed;
  (*dots->colors)[1] = RGBA{0, 0, 255, 0};
  dots->style = kFaceColorAsIs;
  dots->size = 5;
  dots->Initialize();
  dots->DrawSelf(world_, 0, nullptr);
  EXPECT_EQ(At(8, 8), kRedPixel);
  EXPECT_EQ(At(24, 24), kWhite);
  // The other pass draws nothing.
  Wipe();
  dots->DrawSelf(world_, kDrawStylePassBit, nullptr);
  EXPECT_EQ(CountNot(kWhite), 0);
}

TEST_F(PointLineDrawing, TheNodeIsDrawnAtEveryPoint) {
  FaceSet* square = NewFaceSet(root_, Points({{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}}), Index({0, 1, 2, 3, -1}));
  square->colors = NewColorStream(1);
  (*square->colors)[0] = kRed;
  square->style = kFaceColorTile;
  for (const char* kind : {"PointSet", "LineSet"}) {
    Wipe();
    auto* set = Make<PointGeometry>(kind, {{8, 8, 0}, {24, 24, 0}});
    MemFree(set->colors);
    set->colors = nullptr;
    set->size = 0.01f;
    set->node = square;
    set->Initialize();
    set->DrawSelf(world_, 0, nullptr);
    EXPECT_NE(At(9, 9), kWhite) << kind;
    EXPECT_NE(At(23, 23), kWhite) << kind;
    EXPECT_EQ(At(8, 24), kWhite) << kind;
    set->node = nullptr;
  }
}

}  // namespace
