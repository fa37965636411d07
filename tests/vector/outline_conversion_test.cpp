// Outlines built from sampled points and converted between forms.
#include "engine/vector/outline_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/geometry/cubic_curve.h"
#include "engine/geometry/path_measure.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_group.h"
#include "engine/script/objects/dictionary.h"

namespace {

// Builds outlines from point streams and control points, converts them to lines, curves, Beziers
// and in-betweens, and checks the points that come out. Nearly everything made here hangs under
// holder_, which the destructor frees as a whole, so the tests seldom free an outline themselves.
// holder_ is made after context_ and freed before it. The helpers give an outline its control
// points or members first and call Initialize afterwards.
class OutlineConversion : public testing::Test {
 protected:
  OutlineConversion() : holder_(new Dictionary("holder", nullptr)) {}
  ~OutlineConversion() override { TreeNode::Free(holder_); }

  static GeoStream* Stream(const std::vector<XY>& points) {
    // A stream is sized in floats, not points: two for each point, x before y.
    GeoStream* s = NewGeoStream(int(points.size()) * 2);
    for (size_t i = 0; i < points.size(); ++i) {
      (*s)[int(2 * i)] = points[i].x;
      (*s)[int(2 * i + 1)] = points[i].y;
    }
    return s;
  }
  // Without a parent argument the curve goes under holder_ and is freed with it; GroupOf passes
  // its group instead.
  template <typename T>
  T* Curve(std::vector<XYZ> points, NamedObject* parent = nullptr) {
    auto* curve = new T(nullptr, parent ? parent : holder_);
    curve->SetControlPoints(points);
    curve->Initialize();
    return curve;
  }
  // A separate-strokes group of n short lines.
  OutlineGroup* GroupOf(int n, float y) {
    auto* group = new OutlineGroup(nullptr, holder_);
    // Line i runs from x = i to i + 0.5, which leaves a gap of 0.5 before the next one.
    for (int i = 0; i < n; ++i) Curve<OutlineCurveLine>({{float(i), y, 0}, {float(i) + 0.5f, y, 0}}, group);
    group->Initialize();
    return group;
  }

  AppContext context_;
  Dictionary* holder_;
};

TEST_F(OutlineConversion, StraightRunsMakeOneLineAndARightAngleTwoCurves) {
  Outline* straight = CreateOutline(holder_, Stream({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}), 0.01f);
  ASSERT_NE(straight, nullptr);
  EXPECT_EQ(straight->CurveType(), kOutlineKindLine);
  EXPECT_EQ(dynamic_cast<OutlineCurve*>(straight)->PointNumber(), 2) << "the run is cut to its ends";

  // The run turns by a right angle at (2, 0), and that point ends one curve and begins the next.
  Outline* corner = CreateOutline(holder_, Stream({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}), 0.01f);
  ASSERT_NE(corner, nullptr);
  ASSERT_EQ(corner->CurveType(), kOutlineKindGroup);
  const std::vector<Outline*> curves = OutlineChildren(corner);
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_EQ(dynamic_cast<OutlineCurve*>(curves[1])->GetPoint(0), (XYZ{2, 0, 0})) << "the second starts at the corner";

  EXPECT_EQ(CreateOutline(holder_, nullptr, 0.01f), nullptr);
}

TEST_F(OutlineConversion, ABentRunBecomesBezierPieces) {
  std::vector<XY> arc;
  // 21 points on a unit circle, 0.05 rad apart, covering 1 rad from the point (1, 0).
  for (int k = 0; k <= 20; ++k) arc.push_back({std::cos(k * 0.05f), std::sin(k * 0.05f)});
  Outline* curve = CreateOutline(holder_, Stream(arc), 0.01f);
  ASSERT_NE(curve, nullptr);
  // The fit may need one piece or several, and several come as a group. Either form is accepted,
  // and the first piece is the one examined.
  Outline* first = curve->CurveType() == kOutlineKindGroup ? OutlineChildren(curve).front() : curve;
  EXPECT_EQ(first->CurveType(), kOutlineKindBezier);
  EXPECT_EQ(dynamic_cast<OutlineCurve*>(first)->GetPoint(0), (XYZ{1, 0, 0}));
}

TEST_F(OutlineConversion, CreateOutlinesThinsClosePointsAndPlacesInFrontWhenAsked) {
  auto* group = GroupOf(1, 5);
  Outline* existing = OutlineChildren(group).front();
  // The middle points lie within 4 × tolerance of the first: only the last is kept of them.
  GeoStream* points = Stream({{0, 0}, {0.01f, 0}, {0.02f, 0.01f}, {1, 0}});
  // Here 4 × 0.01 = 0.04, and the middle points are 0.01 and about 0.022 away from the first, so
  // both go. The last argument puts the new line ahead of the member already there.
  CreateOutlines(*group, points, 0.01f, true);
  const std::vector<Outline*> children = OutlineChildren(group);
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[1], existing);
  auto* line = dynamic_cast<OutlineCurveLine*>(children[0]);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->ControlPoints(), (std::vector<XYZ>{{0, 0, 0}, {1, 0, 0}}));
  // CreateOutlines leaves the stream to its caller.
  MemFree(points);
}

TEST_F(OutlineConversion, InBetweensOfGroupsPairMembersAndTakeTheRestByT) {
  OutlineGroup* three = GroupOf(3, 0);
  OutlineGroup* five = GroupOf(5, 2);
  struct Case {
    float t;
    size_t children;
  };
  // Three members find a partner and two of the five do not. At t 0.5 those two are included,
  // giving 5 children; at 0.4 they are left out, giving 3.
  for (const Case& c : {Case{0.5f, 5}, Case{0.4f, 3}}) {
    Outline* mixed = MakeInBetween(*three, five, c.t, holder_);
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(OutlineChildren(mixed).size(), c.children) << "t " << c.t;
    const GeoStream* first = OutlineChildren(mixed).front()->GetInterPoints();
    // The first members lie at y 0 and y 2, so the mixed one lies at 2t: 1 for t 0.5 and 0.8 for t
    // 0.4.
    EXPECT_NEAR(PathPoint(first, 2, 0).y, 2 * c.t, 1e-5);
  }
  Outline* copy = MakeInBetween(*three, five, 0, holder_);
  EXPECT_EQ(OutlineChildren(copy).size(), 3u) << "t 0 copies this group";
}

TEST_F(OutlineConversion, CopiesAreLinesThroughTheDrawnPoints) {
  auto* bezier = Curve<OutlineCurveBezier>({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}});
  Outline* copy = MakeCopy(*bezier, holder_);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->CurveType(), kOutlineKindLine);
  // The copy has as many points as the curve is drawn with, not the 4 control points it was
  // defined by.
  EXPECT_EQ(copy->InternalPointNumber(), bezier->InternalPointNumber());
  auto* empty = new OutlineGroup(nullptr, holder_);
  empty->Initialize();
  EXPECT_EQ(MakeCopy(*empty, holder_), nullptr);
}

TEST_F(OutlineConversion, BezierFormsOfStrokes) {
  auto* line = Curve<OutlineCurveLine>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  Outline* group = ToBezier(*line, holder_, true);
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->IsSingleStroke());
  ASSERT_FALSE(OutlineChildren(group).empty());
  // The first member is a curve itself, not a further group.
  EXPECT_EQ(OutlineChildren(OutlineChildren(group).front()).size(), 0u);
  EXPECT_EQ(OutlineChildren(group).front()->CurveType(), kOutlineKindBezier);

  auto* solid = new OutlineCurveLine(nullptr, holder_);
  solid->style |= kOutline3D;
  solid->SetControlPoints(std::vector<XYZ>{{0, 0, 0}, {1, 0, 1}});
  solid->Initialize();
  EXPECT_EQ(ToBezier(*solid, holder_, false), nullptr) << "3D outlines have no Bezier form";
}

TEST_F(OutlineConversion, IntersectionsWithASegment) {
  auto* square = Curve<OutlineCurveLine>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
  std::vector<XY> hits;
  // The segment runs from right to left, yet the hits come in rising x, so their order does not
  // follow the segment.
  EXPECT_EQ(square->IntersectionWithLine({2, 0.5f}, {-1, 0.5f}, hits, true), 2);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_FLOAT_EQ(hits[0].x, 0) << "sorted by x";
  EXPECT_FLOAT_EQ(hits[1].x, 1);

  hits.clear();
  // The return value counts crossings, while the list gets two entries for the one hit. The
  // segment meets x = 0 first, but the hit reported is on the right edge, which comes earlier in
  // the square's point order. That edge's vector is (1, 1) - (1, 0) = (0, 1).
  EXPECT_EQ(square->IntersectionWithLine({-1, 0.5f}, {2, 0.5f}, hits, false), 1);
  ASSERT_EQ(hits.size(), 2u) << "the hit and the edge's vector";
  EXPECT_FLOAT_EQ(hits[0].x, 1);
  EXPECT_FLOAT_EQ(hits[1].y, 1);

  hits.clear();
  EXPECT_EQ(square->IntersectionWithLine({0.2f, 0.2f}, {0.8f, 0.6f}, hits, true), 0) << "inside, no crossing";
  auto* bare = new OutlineCurveLine(nullptr, holder_);
  bare->Initialize();
  // An outline without points answers 100000, which a caller must tell apart from a count of
  // crossings; 0 means that nothing was crossed.
  EXPECT_EQ(bare->IntersectionWithLine({0, 0}, {1, 1}, hits, true), 100000);
}

TEST_F(OutlineConversion, LineFormsOfABezierKeepTheHandlesOfBentSectionsOnly) {
  // A straight section (handles on the chord), then a bent one.
  auto* bezier =
      Curve<OutlineCurveBezier>({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 1, 0}, {5, 1, 0}, {6, 0, 0}});
  // Seven controls make two sections that share (3, 0). The handles (1, 0) and (2, 0) lie on the
  // first chord and are dropped, while (4, 1) and (5, 1) stay, which leaves 5 points.
  auto* line = dynamic_cast<OutlineCurveLine*>(ToLine(*bezier, holder_));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->ControlPoints(), (std::vector<XYZ>{{0, 0, 0}, {3, 0, 0}, {4, 1, 0}, {5, 1, 0}, {6, 0, 0}}));
  EXPECT_TRUE(line->style & kOutlineSingleStroke);
  auto* bare = new OutlineCurveBezier(nullptr, holder_);
  bare->Initialize();
  EXPECT_EQ(ToLine(*bare, holder_), nullptr);
}

TEST_F(OutlineConversion, AGroupInCurveFormIsOneBezierThroughItsMembers) {
  OutlineGroup* group = GroupOf(2, 0);
  OutlineCurve* curve = MakeCopyInCurve(*group, holder_);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->CurveType(), kOutlineKindBezier);
  const std::vector<XYZ> points = curve->ControlPoints();
  // The gap between x 0.5 and 1 gets no piece of its own: two pieces need 3 × 2 + 1 = 7 points,
  // and a third would make it 10.
  ASSERT_EQ(points.size(), 7u) << "two pieces sharing no point: 4 + 3";
  EXPECT_EQ(points.front(), (XYZ{0, 0, 0}));
  EXPECT_EQ(points.back(), (XYZ{1.5f, 0, 0}));
}

TEST_F(OutlineConversion, InterpolationSharesStepsBySectionLength) {
  struct Case {
    std::vector<XYZ> points;
    int samples;
    std::vector<float> xs;
  };
  // In the first case two equal sections get 3 of the 6 samples each, so the shared point x = 1
  // comes twice. In the second the first section is 0.1 of 2.1 long, and 4 × 0.1 / 2.1 is about
  // 0.19, less than one sample. All 4 then fall on the second section, 2 / 3 apart from x = 0.1.
  const Case cases[] = {
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 6, {0, 0.5f, 1, 1, 1.5f, 2}},
      // The short first section passes its share on to the second.
      {{{0, 0, 0}, {0.1f, 0, 0}, {2.1f, 0, 0}}, 4, {0.1f, 0.7666667f, 1.4333333f, 2.1f}},
  };
  for (const Case& c : cases) {
    auto* line = Curve<OutlineCurveLine>(c.points);
    // The state carries the position from one call to the next, so one object must serve the whole
    // loop. When Interpolate returns false, the section is back at -1.
    InterplateStruct state(c.samples);
    std::vector<float> xs;
    XYZ point{}, direction{};
    while (Interpolate(*line, point, direction, state)) xs.push_back(point.x);
    ASSERT_EQ(xs.size(), c.xs.size());
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 1e-5) << i;
    EXPECT_EQ(state.section, -1) << "ready to start over";
  }
}

}  // namespace
