// The point modifiers "Morphing" and "Deformation" as scripts make them:
// the field warp of line pairs, the attraction of a point, the centre's
// force over the frames, the fading of marks and the in-betweens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry/geo_stream.h"
#include "engine/platform/outline.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/outline_curves.h"
#include "engine/vector/modifiers/deformation.h"
#include "engine/vector/modifiers/morphing.h"
#include "tests/animation/animation_script_test.h"
#include "tests/animation/animators/animator_test_modules.h"

namespace {

// Makes the modifiers from script text. The tests then either call the warp functions on their
// line blocks directly or go through Modify and AnimationStep.
class MorphingAndDeformation : public AnimationScriptTest {
 protected:
  static void SetUpTestSuite() { RegisterModules(kAnimatorTestModules); }

  // A wrong class or a failed script gives null and a noted failure, but the test goes on, so
  // callers check the pointer before using it.
  template <typename Kind>
  Kind* MakeAs(const std::string& text) {
    // A fresh name for each object keeps several modifiers in one test apart.
    const std::string name = "m" + std::to_string(++made_);
    auto* made = dynamic_cast<Kind*>(Make(name.c_str(), text));
    EXPECT_NE(made, nullptr) << text;
    return made;
  }
  // Modify changes the point it is given; working on the by-value copy leaves the caller's point
  // as it was.
  static XY Moved(Modifier* m, XY p) {
    m->Modify(p);
    return p;
  }
  int made_ = 0;
};

void ExpectNear(XY got, XY want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-4) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4) << what;
}

// The pair amounts to one complex factor, 2i: (1, 1) becomes 2i * (1 + i) = -2 + 2i, which is (-2,
// 2). Points off the segment, or beyond its ends, follow the same rule.
TEST_F(MorphingAndDeformation, OnePairMovesEveryPointByItsSimilarity) {
  // (0,0)-(1,0) onto (0,0)-(0,2): a quarter turn and twice the size.
  auto* m = MakeAs<Morphing>("Morphing { start_lines = (0, 0, 1, 0); end_lines = (0, 0, 0, 2); }");
  ASSERT_NE(m, nullptr);
  std::vector<XY> points{{1, 1}, {2, 0}, {0, -1}};
  // The blocks are flat floats, four to a segment: x and y of its start, then of its end.
  WarpByLinePairs(FloatsOfBlock(m->startLines), FloatsOfBlock(m->endLines), points);
  ExpectNear(points[0], {-2, 2}, "(1, 1)");
  ExpectNear(points[1], {0, 4}, "(2, 0)");
  ExpectNear(points[2], {2, 0}, "(0, -1)");
}

TEST_F(MorphingAndDeformation, EqualPolygonsGiveTheIdentityAndWarpAnOutline) {
  auto* m = MakeAs<Morphing>(
      "Morphing { start_points = (0, 0, 4, 0, 4, 4, 0, 4); end_points = (0, 0, 4, 0, 4, 4, 0, 4); }");
  ASSERT_NE(m, nullptr);
  auto* line = new OutlineCurveLine(nullptr, m);
  line->SetControlPoints(std::vector<XYZ>{{1, 1, 0}, {3, 2, 0}});
  line->Initialize();
  // Modify takes the pointer itself by reference, so it needs a variable of exactly type Outline*;
  // `line` could not be bound to it.
  Outline* outline = line;
  m->Modify(outline, static_cast<unsigned char>(0));
  // Four corners give four segments, the closing one from (0, 4) back to (0, 0) included: 4 * 4 =
  // 16 floats.
  ASSERT_EQ(FloatsOfBlock(m->startLines).size(), 16u) << "four segments made from the points";
  const GeoStream* points = line->GetDrawPoints();
  ASSERT_EQ(PointCount(points, 2), 2);
  ExpectNear(XY{(*points)[0], (*points)[1]}, {1, 1}, "first");
  ExpectNear(XY{(*points)[2], (*points)[3]}, {3, 2}, "second");
}

TEST_F(MorphingAndDeformation, AStartSegmentWithoutLengthIsLeftOut) {
  // Start and end segments are matched by position, so the first start segment, a single point at
  // (5, 5), must take its end partner (0, 0)-(3, 3) out with it. What remains is the pair in
  // `one`, and both warps must agree.
  auto* both = MakeAs<Morphing>("Morphing { start_lines = (5, 5, 5, 5, 0, 0, 1, 0); end_lines = (0, 0, 3, 3, 0, 0, 0, 2); }");
  auto* one = MakeAs<Morphing>("Morphing { start_lines = (0, 0, 1, 0); end_lines = (0, 0, 0, 2); }");
  ASSERT_TRUE(both && one);
  XY a{1, 1}, b{3, -2};
  XY c = a, d = b;
  WarpPairByLinePairs(FloatsOfBlock(both->startLines), FloatsOfBlock(both->endLines), a, b);
  WarpPairByLinePairs(FloatsOfBlock(one->startLines), FloatsOfBlock(one->endLines), c, d);
  ExpectNear(a, c, "first of the pair");
  ExpectNear(b, d, "second of the pair");
  // A segment without length has no direction and would bring in a division by zero, which would
  // show here as a value that isn't finite.
  EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(b.y));
}

// With d the distance from P to A, the move along the line to A is f / d, a negative f pointing
// away from A.
TEST_F(MorphingAndDeformation, AttractPointPullsAtMostOntoThePointAndPushesHardNearIt) {
  struct Case {
    XY p;
    XY a;
    float f;
    XY want;
    const char* what;
  };
  // Worked moves: f = 2 at d = 4 gives 2 / 4 = 0.5, while f = 2 at d = 1 gives 2 and is cut to 1.
  // The push at d = 0.05 moves 10 - 0.05 = 9.95 instead of 1 / 0.05 = 20.
  const Case cases[] = {
      {{0, 0}, {1, 0}, 2, {1, 0}, "a pull of 2 at d = 1 would pass A: P lands on A"},
      {{0, 0}, {4, 0}, 2, {0.5f, 0}, "a pull falls off as 1 / d"},
      {{0, 0}, {0.05f, 0}, -1, {-9.95f, 0}, "a push within 0.101 moves 10 - d"},
      {{0, 0}, {2, 0}, -1, {-0.5f, 0}, "a push farther away falls off as 1 / d"},
      {{3, 3}, {3, 3}, 5, {3, 3}, "no distance, no move"},
  };
  for (const Case& c : cases) {
    XY p = c.p;
    AttractPoint(p, c.a, c.f);
    ExpectNear(p, c.want, c.what);
  }
}

TEST_F(MorphingAndDeformation, TheCentresForceGrowsOverTheFramesFromNothing) {
  // Under Evolving the force is scaled by frame / (frames - 1). With one frame that divisor is 0,
  // and the share must come out as nothing.
  auto* d = MakeAs<Deformation>("Deformation { force = 2; center = (4, 0, 0); ani_style = Evolving; frames = 1; }");
  ASSERT_NE(d, nullptr);
  ExpectNear(Moved(d, {0, 0}), {0, 0}, "frames 1, its only frame: unmoved");
  d->force = -0.5f;
  ExpectNear(Moved(d, {0, 0}), {0, 0}, "a push too stays still on the only frame");
  d->force = 2;
  d->frames = 11;
  // Frame 5 of 11 gives 5 / 10, so the force is 1 and the point moves 1 / 4 = 0.25 towards the
  // centre at distance 4.
  d->frame = 5;
  ExpectNear(Moved(d, {0, 0}), {0.25f, 0}, "half the force half way: 1 / d of it");
  d->aniStyle = 0;
  ExpectNear(Moved(d, {0, 0}), {0.5f, 0}, "without Evolving the whole force");
  // The list is used up when the object is made: its first point goes to `center`, the second
  // plays no part in it, and the field is left null.
  auto* given = MakeAs<Deformation>("Deformation { attraction_pos = ((3, 4, 0), (7, 7, 7)); }");
  ASSERT_NE(given, nullptr);
  ExpectNear(XY{given->center.x, given->center.y}, {3, 4}, "the first point given is the centre");
  EXPECT_EQ(given->attractionPos, nullptr);
}

TEST_F(MorphingAndDeformation, MarksAttractWithTheirForcesAndFadeUntilTheRunStops) {
  auto* d = MakeAs<Deformation>("Deformation { force = 0.1; recover_step = 20; }");
  ASSERT_NE(d, nullptr);
  // `marks` and `forces` run in parallel, one force for each mark, so they are set together.
  d->marks = {XYZ{1, 0, 0}, XYZ{0, 1, 0}};
  // The forces become 0.1 * 0.1 / 0.1 = 0.1 and 0.02 * 0.02 / 0.1 = 0.004. The first moves the
  // point to (0.1, 0). The second pulls from there, at a squared distance of 1.01, which gives the
  // small step back in x.
  d->forces = {0.1f, 0.02f};
  // A mark attracts with f * f / force.
  ExpectNear(Moved(d, {0, 0}), {0.1f - 0.0004f / 1.01f, 0.004f / 1.01f}, "both marks in turn");
  d->running = true;
  // Each step takes 0.1 / 2 = 0.05 off both forces: 0.1 becomes 0.05, and 0.02 would become -0.03
  // but is held at 0. The run goes on while one force is left.
  d->AnimationStep(0, kStepOn);
  EXPECT_NEAR(d->forces[0], 0.05f, 1e-6) << "force / count per step";
  EXPECT_FLOAT_EQ(d->forces[1], 0) << "a mark that passes zero stays there";
  EXPECT_TRUE(d->running);
  d->AnimationStep(0, kStepOn);
  EXPECT_FLOAT_EQ(d->forces[0], 0);
  EXPECT_FALSE(d->running) << "every mark faded: the run stops";
  d->recoverStep = -7;
  // The field was written directly, so the change is announced by hand, by the field's address.
  // The handler raises -7 to the lowest step count, 1.
  d->WhenAttributeChanged(&d->recoverStep);
  EXPECT_EQ(d->recoverStep, 1);
  EXPECT_TRUE(d->marks.empty()) << "a new recover_step drops the marks";
}

// Gives the same pick for any object and event: the point (1, 2, 0) with the normal (0, 0, 1).
std::optional<DeformationPick> PickAtOneTwo(NamedDrawingObject*, int, WinEventStruct*) {
  return DeformationPick{XYZ{1, 2, 0}, XYZ{0, 0, 1}, std::nullopt};
}

TEST_F(MorphingAndDeformation, APressOnASensitiveObjectSetsAMarkInTheSlotOfTheFrame) {
  auto* d = MakeAs<Deformation>("Deformation { force = 0.5; offset = 2; recover_step = 4; frames = 8; }");
  auto* box = dynamic_cast<NamedDrawingObject*>(Make("box", "Blank { width = 10; height = 10; }"));
  ASSERT_TRUE(d && box);
  EXPECT_EQ(d->WhenEvent(box, 1034, nullptr), 0) << "the object is not cursor-sensitive";
  box->draw_style |= kDrawStyleCursorSensitive;
  EXPECT_EQ(d->WhenEvent(box, 1035, nullptr), 0) << "a release sets nothing";
  // The press counts as handled even though nothing is picked: the slots are laid out, all with
  // force 0.
  EXPECT_EQ(d->WhenEvent(box, 1034, nullptr), 1);
  EXPECT_EQ(d->marks.size(), 4u) << "recover_step slots";
  EXPECT_TRUE(std::all_of(d->forces.begin(), d->forces.end(), [](float f) { return f == 0; }))
      << "without a 3D scene nothing is picked";
  // The pick source is static and so shared by all Deformation objects; it is put back right after
  // the event so that later tests don't get this pick.
  Deformation::pickSource = PickAtOneTwo;
  d->frame = 5;
  EXPECT_EQ(d->WhenEvent(box, 1058, nullptr), 1);
  // The slot is 5 * 4 / 8 = 2.5, cut to 2. The mark is the picked point plus offset 2 times the
  // normal: (1, 2, 0) + (0, 0, 2).
  Deformation::pickSource = RecordedPick;
  // Frame 5 of 8 falls in slot 2 of 4; the mark lies offset along the normal.
  EXPECT_EQ(d->marks[2], (XYZ{1, 2, 2}));
  EXPECT_FLOAT_EQ(d->forces[2], 0.5f);
  EXPECT_TRUE(d->running);
  EXPECT_TRUE(d->aniStyle & kAnimateLoop);
  // The press started a looping run, which is ended here before the objects go away.
  d->ExecuteAnimation(kAnimateStop);
}

TEST_F(MorphingAndDeformation, InBetweensBlendTheCentreForceAndLines) {
  auto* a = MakeAs<Deformation>("Deformation { force = 1; center = (0, 0, 0); }");
  auto* b = MakeAs<Deformation>("Deformation { force = 3; center = (4, 2, 0); }");
  ASSERT_TRUE(a && b);
  unsigned char made = 0;
  // A quarter of the way from a to b: force 1 + 0.25 * 2 = 1.5, centre (0 + 0.25 * 4, 0 + 0.25 *
  // 2) = (1, 0.5). `made` becomes 1 because the answer is a new object.
  auto* blend = dynamic_cast<Deformation*>(a->MakeInBetween(0.25f, b, made, nullptr));
  ASSERT_NE(blend, nullptr);
  EXPECT_EQ(made, 1);
  EXPECT_FLOAT_EQ(blend->force, 1.5f);
  ExpectNear(XY{blend->center.x, blend->center.y}, {1, 0.5f}, "centre");
  auto* m = MakeAs<Morphing>("Morphing { start_lines = (0, 0, 1, 0); end_lines = (0, 0, 0, 2); }");
  // This side has two start segments against one and no end lines, so the blend keeps four floats,
  // the first being (0 + 2) / 2 = 1.
  auto* n = MakeAs<Morphing>("Morphing { start_lines = (2, 0, 3, 0, 9, 9, 9, 9); }");
  ASSERT_TRUE(m && n);
  auto* lines = dynamic_cast<Morphing*>(m->MakeInBetween(0.5f, n, made, nullptr));
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(FloatsOfBlock(lines->startLines).size(), 4u) << "over the shorter stream";
  EXPECT_FLOAT_EQ(FloatsOfBlock(lines->startLines)[0], 1);
  EXPECT_EQ(lines->endLines, nullptr) << "none where one side has none";
}

}  // namespace
