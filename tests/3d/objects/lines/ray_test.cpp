// Rays: the pieces of stepped width and their Neon cores, the rays that the
// points and outlines give, the part between t1 and t2, their colours, box
// and picking.
#include "engine/3d/objects/lines/ray.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/3d/scene/pick_3d.h"
#include "engine/geometry/hit_settings.h"
#include "engine/platform/drawable_clip_support.h"
#include "engine/platform/outline_curves.h"
#include "tests/3d/geometry/surface_draw_support.h"

namespace {

using namespace surface_draw_test;

constexpr RGBA kOpaqueWhite{255, 255, 255, 255};

TEST(CutRay, WidthsStepByPixelsAndNeonCoresShowFromFivePixels) {
  std::vector<RayPiece> pieces;
  const RGBA faded{255, 255, 255, 0};
  CutRay(XYZ{0, 0, 0}, XYZ{10, 0, 0}, 2, 7, kOpaqueWhite, faded, false, pieces);
  std::vector<int> widths;
  for (const RayPiece& p : pieces) widths.push_back(p.width);
  EXPECT_EQ(widths, (std::vector<int>{3, 4, 5, 6, 7}));
  // The pieces join end to end, and their colours blend along the ray.
  EXPECT_EQ(pieces.front().from.x, 0.0f);
  EXPECT_FLOAT_EQ(pieces.back().to.x, 10.0f);
  EXPECT_EQ(pieces[1].from.x, pieces[0].to.x);
  EXPECT_EQ(pieces[0].fromColour.alpha, 255);
  EXPECT_EQ(pieces[1].fromColour, pieces[0].toColour);

  // With Neon each piece is a faint glow, followed by its bright core a
  // fifth as wide where that is at least a pixel: cores 0, 0, 1, 1, 1.
  CutRay(XYZ{0, 0, 0}, XYZ{10, 0, 0}, 2, 7, kOpaqueWhite, kOpaqueWhite, true, pieces);
  widths.clear();
  for (const RayPiece& p : pieces) widths.push_back(p.width);
  EXPECT_EQ(widths, (std::vector<int>{3, 4, 5, 1, 6, 1, 7, 1}));
  EXPECT_EQ(pieces[0].fromColour.alpha, 76);
  EXPECT_EQ(pieces[3].fromColour.alpha, 255);

  // Equal widths make one piece.
  CutRay(XYZ{0, 0, 0}, XYZ{10, 0, 0}, 4, 4, kOpaqueWhite, kOpaqueWhite, false, pieces);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].width, 4);
}

OutlineCurveLine* RayLine(NamedObject* parent, const std::vector<XYZ>& points) {
  auto* line = new OutlineCurveLine(nullptr, parent);
  line->step = 1;
  line->SetControlPoints(points);
  line->Initialize();
  return line;
}

std::vector<XYZ> RayEnds(Ray& ray, int end) {
  std::vector<XYZ> ends;
  const std::vector<float>& r = ray.ComputeRayPoints();
  for (size_t k = 0; k + 5 < r.size(); k += 6) ends.push_back(XYZ{r[k + 3 * end], r[k + 3 * end + 1], r[k + 3 * end + 2]});
  return ends;
}

class RayTest : public SurfaceDrawFixture {
 protected:
  Ray* NewRay(const char* text = "Ray { }") {
    const std::string name = "beam" + std::to_string(++made_);
    return MakeAs<Ray>(name.c_str(), text, world_);
  }
  int made_ = 0;
  void Use(Ray& ray, NamedObject*& held, const std::vector<XYZ>& points) {
    held = RayLine(&ray, points);
    held->AddRefObject(&ray);
    ray.WhenAttributeChanged(&held);
  }
};

TEST_F(RayTest, ADefaultRayRunsFromTheOriginToTenTenFadingOut) {
  Ray* ray = NewRay();
  ASSERT_NE(ray, nullptr);
  EXPECT_EQ(ray->ComputeRayPoints(), (std::vector<float>{0, 0, 0, 10, 10, 0}));
  EXPECT_EQ(ray->currentStartColour, kOpaqueWhite);
  EXPECT_EQ(ray->currentEndColour, (RGBA{255, 255, 255, 0}));
  EXPECT_EQ(ray->GetRGBA(), kOpaqueWhite);
  EXPECT_EQ(ray->start_size, drawable_clip::PixelLength(1));
  EXPECT_GT(ray->end_size, ray->start_size);
  XYZWHD box{};
  ray->BoundBoxBeforeTransform(box, 0);
  EXPECT_EQ(box, (XYZWHD{0, 0, 0, 10, 10, 0}));
  // Swapped alphas: the more opaque end colour answers.
  ray->start_color.alpha = 0;
  ray->WhenAttributeChanged(&ray->start_color);
  ray->end_color.alpha = 255;
  ray->WhenAttributeChanged(&ray->end_color);
  EXPECT_EQ(ray->GetRGBA(), ray->currentEndColour);
}

TEST_F(RayTest, OnlyThePartBetweenT1AndT2IsDrawn) {
  Ray* ray = NewRay("Ray { t1 = 0.5; }");
  EXPECT_EQ(ray->ComputeRayPoints(), (std::vector<float>{5, 5, 0, 10, 10, 0}));
  ray->t2 = 0.5f;
  ray->WhenAttributeChanged(&ray->t2);
  EXPECT_EQ(ray->ComputeRayPoints(), (std::vector<float>{5, 5, 0, 5, 5, 0}));
}

TEST_F(RayTest, OutlinesGiveOneRayAPoint) {
  Ray* ray = NewRay();
  // An open destination of 12 points and a source: the source is sampled
  // at 12 evenly spaced points, joined pairwise.
  std::vector<XYZ> twelve;
  for (int k = 0; k < 12; ++k) twelve.push_back(XYZ{float(k), 20, 0});
  Use(*ray, ray->dest_outline, twelve);
  Use(*ray, ray->source_outline, {{0, 0, 0}, {22, 0, 0}});
  const std::vector<XYZ> starts = RayEnds(*ray, 0);
  const std::vector<XYZ> ends = RayEnds(*ray, 1);
  ASSERT_EQ(starts.size(), 12u);
  EXPECT_EQ(ends, twelve);
  for (int k = 0; k < 12; ++k) EXPECT_NEAR(starts[size_t(k)].x, 2.0f * float(k), 1e-4f) << k;

  // A closed destination repeating its first point, with a point within
  // a pixel of the one before: neither gives a ray; from `source` alone.
  Ray* fan = NewRay();
  const float pixel = drawable_clip::PixelLength(1);
  Use(*fan, fan->dest_outline, {{0, 0, 0}, {8, 0, 0}, {8, pixel / 2, 0}, {8, 8, 0}, {0, 8, 0}, {0, 0, 0}});
  EXPECT_EQ(RayEnds(*fan, 1), (std::vector<XYZ>{{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {0, 8, 0}}));
  EXPECT_EQ(RayEnds(*fan, 0), std::vector<XYZ>(4, XYZ{0, 0, 0}));
  // A ray count samples the outline evenly, its ends included.
  fan->ray_num = 3;
  fan->WhenAttributeChanged(&fan->ray_num);
  const std::vector<XYZ> sampled = RayEnds(*fan, 1);
  ASSERT_EQ(sampled.size(), 3u);
  EXPECT_EQ(sampled.front(), (XYZ{0, 0, 0}));
  EXPECT_NEAR(sampled.back().x, 0.0f, 1e-4f);
  EXPECT_NEAR(sampled.back().y, 0.0f, 1e-4f);
  // A ray count beyond the cap takes the capped number of samples.
  fan->ray_num = 2000000000;
  fan->WhenAttributeChanged(&fan->ray_num);
  EXPECT_EQ(RayEnds(*fan, 1).size(), 4096u);
}

TEST_F(RayTest, SourceSamplesLeftFromAShorterDestinationJoinOnlyTheirPairs) {
  Ray* ray = NewRay();
  Use(*ray, ray->dest_outline, {{0, 10, 0}, {4, 10, 0}, {8, 10, 0}});
  Use(*ray, ray->source_outline, {{0, 0, 0}, {8, 0, 0}});
  ASSERT_EQ(RayEnds(*ray, 0).size(), 3u);
  // A new destination of five points: the three source samples stay.
  Use(*ray, ray->dest_outline, {{0, 10, 0}, {2, 10, 0}, {4, 10, 0}, {6, 10, 0}, {8, 10, 0}});
  EXPECT_EQ(RayEnds(*ray, 1), (std::vector<XYZ>{{0, 10, 0}, {2, 10, 0}, {4, 10, 0}}));
}

TEST_F(RayTest, ALostOutlineGivesItsPlaceBackToThePoint) {
  Ray* ray = NewRay();
  Use(*ray, ray->dest_outline, {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}});
  EXPECT_EQ(RayEnds(*ray, 1).size(), 3u);
  NamedObject* gone = ray->dest_outline;
  gone->RemoveForDelete();
  TreeNode::Free(gone);
  EXPECT_EQ(ray->dest_outline, nullptr);
  EXPECT_EQ(ray->ComputeRayPoints(), (std::vector<float>{0, 0, 0, 10, 10, 0}));
}

TEST_F(RayTest, WidthsInPixelsDrawAsSteppedPiecesAndThePlainCaseAsOneBatch) {
  Ray* ray = NewRay("Ray { start_size = 120002; end_size = 120007; ray_style = (Neon); }");
  device.EnableRenderList();
  ray->DrawSelf(world_, 0, nullptr);
  int lines = 0;
  for (const Batch& batch : Recorded()) lines += batch.primitive == GL_LINES;
  EXPECT_EQ(lines, 8);  // five glows and three cores

  Ray* plain = NewRay("Ray { start_size = 120003; end_size = 120003; end_color = (255, 255, 255, 255); }");
  Use(*plain, plain->dest_outline, {{0, 20, 0}, {10, 20, 0}, {20, 20, 0}});
  device.EnableRenderList();
  plain->DrawSelf(world_, 0, nullptr);
  const std::vector<Batch> batches = Recorded();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].points.size(), 6u);
}

TEST_F(RayTest, AWideRayPaintsItsPixels) {
  Ray* ray = NewRay(
      "Ray { source = (0, 16, 0); dest = (32, 16, 0); start_size = 120004; end_size = 120004;"
      " start_color = (255, 0, 0, 255); end_color = (255, 0, 0, 255); }");
  ray->DrawSelf(world_, 0, nullptr);
  EXPECT_NE(At(16, 16), kWhite);
  EXPECT_EQ(At(16, 26), kWhite);
}

TEST_F(RayTest, IntensityScalesBothColours) {
  Ray* ray = NewRay("Ray { start_color = (200, 100, 50, 255); end_color = (100, 100, 100, 0); }");
  float half[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  ray->SetRGBAIntensity(half);
  EXPECT_EQ(ray->currentStartColour, (RGBA{100, 50, 25, 127}));
  EXPECT_EQ(ray->currentEndColour, (RGBA{50, 50, 50, 0}));
  ray->SetFillColor(RGBA{1, 2, 3, 4}, false);
  EXPECT_EQ(ray->currentStartColour, (RGBA{1, 2, 3, 255}));
  EXPECT_EQ(ray->currentEndColour, (RGBA{1, 2, 3, 0}));
}

TEST_F(RayTest, PickingARayAnswersTheRay) {
  Ray* ray = NewRay();
  const HitToleranceScope tolerance(1);
  float depth = kNoPickDepth;
  XYZ hit{}, normal{};
  XY tex{};
  EXPECT_EQ(ray->PickSelf(XY{5, 5}, nullptr, 0, depth, hit, normal, tex, false), ray);
  EXPECT_EQ(ray->PickSelf(XY{5, 9}, nullptr, 0, depth, hit, normal, tex, false), nullptr);
}

TEST_F(RayTest, AFlipMirrorsThePointsAboutTheRaysMiddle) {
  Ray* ray = NewRay("Ray { source = (0, 0, 0); dest = (10, 4, 2); }");
  ray->Flip(4, 100);
  EXPECT_EQ(ray->source, (XYZ{10, 0, 0}));
  EXPECT_EQ(ray->dest, (XYZ{0, 4, 2}));
  ray->Flip(6, 100);
  EXPECT_EQ(ray->source.z, 2.0f);
  EXPECT_EQ(ray->dest.z, 0.0f);
  EXPECT_EQ(ray->ComputeRayPoints(), (std::vector<float>{10, 0, 2, 0, 4, 0}));
}

}  // namespace

namespace {

using namespace surface_draw_test;

TEST_F(RayTest, WithAMaterialEachRayIsABandOfItsWidthInWorldUnits) {
  Ray* ray = NewRay(
      "Ray { source = (0, 16, 0); dest = (32, 16, 0); start_size = 4; end_size = 8;"
      " start_color = (255, 0, 0, 255); end_color = (255, 0, 0, 255); }");
  ray->material = context_.GetObjectClass("Material")->NewObject("paint", world_);
  ray->material->AddRefObject(ray);
  world_->eye = XYZ{0, 0, 100};
  world_->centre = XYZ{0, 0, 0};
  V3dColor(RGBA{255, 0, 0, 255});
  ray->DrawSelf(world_, 0, nullptr);
  // 4 units across at the source, 8 at the destination.
  EXPECT_NE(At(4, 17), kWhite);
  EXPECT_EQ(At(4, 20), kWhite);
  EXPECT_NE(At(28, 19), kWhite);
  EXPECT_EQ(At(28, 23), kWhite);
  // The band is drawn, not kept: nothing is left among the children.
  EXPECT_TRUE(ChildrenOf(ray).empty());
}

}  // namespace
