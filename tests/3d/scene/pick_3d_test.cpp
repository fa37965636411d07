// The pointer tests against projected nodes, lines, quads and boxes, the
// union of boxes, outline boxes, an object's window rectangle and the
// resampling of colour grids.
#include "engine/3d/scene/pick_3d.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/3d/scene/model_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/point_stream_spare.h"
#include "engine/script/types/evolvement.h"
#include "engine/script/types/type_matrix.h"
#include "tests/3d/geometry/surface_draw_support.h"

namespace {

constexpr EngineModule kPickTestModules[] = {kDrawingModule, k3DModule};

// One expected answer of a pointer test. A miss is written as result 0, flags 0 and kNoPickDepth.
struct PickCase {
  const char* what;
  XY pointer;
  unsigned char result;
  unsigned long flags;
  float depth;
  int index;  // checked when the result is 1 and the flags are 1 or 2
};

// A flat quad at z = 5 from (0, 0) to (10, 10), counter-clockwise.
constexpr XYZ kFlatQuad[4] = {{0, 0, 5}, {10, 0, 5}, {10, 10, 5}, {0, 10, 5}};
// A quad rising in y: z = 0.8 y; its edge 1 is vertical on the screen.
constexpr XYZ kRisingQuad[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 8}, {0, 10, 8}};
// Collapsed quads: a triangle (two equal corners) and a line.
constexpr XYZ kTriangleQuad[4] = {{0, 0, 5}, {10, 0, 5}, {5, 10, 5}, {5, 10, 5}};
// Corners 1 and 3 are the same point, so the outline runs along the diagonal and back and encloses
// no area.
constexpr XYZ kLineQuad[4] = {{0, 0, 5}, {5, 5, 5}, {10, 10, 5}, {5, 5, 5}};

// The index says which corner or edge was hit, so it is compared for those two kinds only; for a
// hit inside, the index in the table is a mere filler.
void ExpectPick(const PickCase& c, unsigned char result, unsigned long flags, float depth, int index) {
  SCOPED_TRACE(c.what);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(flags, c.flags);
  EXPECT_NEAR(depth, c.depth, 1e-4);
  if (c.result && (c.flags == kPickFlagNode || c.flags == kPickFlagEdge)) {
    EXPECT_EQ(index, c.index);
  }
}

TEST(PickPrimitives, QuadsReportCornersEdgesAndInsides) {
  struct QuadCase {
    const XYZ* quad;
    PickCase pick;
  };
  // The tolerance is 0.5. At (10, 0.4) the pointer lies exactly on edge 1 but also within reach of
  // corner 1, and the corner wins. Edge 3 closes the quad from corner 3 back to corner 0. At (5,
  // -0.3) the bottom edge is within the tolerance, yet the pointer is outside the quad and misses.
  // On the rising quad y = 5 gives a depth of 0.8 * 5 = 4.
  const QuadCase cases[] = {
      {kFlatQuad, {"inside a flat quad", {5, 5}, 1, kPickFlagInside, 5, 0}},
      {kFlatQuad, {"on a corner", {0.3f, 0.2f}, 1, kPickFlagNode, 5, 0}},
      {kFlatQuad, {"a corner wins over its edge", {10, 0.4f}, 1, kPickFlagNode, 5, 1}},
      {kFlatQuad, {"on the bottom edge", {5, 0.2f}, 1, kPickFlagEdge, 5, 0}},
      {kFlatQuad, {"on the closing edge", {0.2f, 5}, 1, kPickFlagEdge, 5, 3}},
      {kFlatQuad, {"far outside", {20, 20}, 0, 0, kNoPickDepth, 0}},
      {kFlatQuad, {"just outside an edge", {5, -0.3f}, 0, 0, kNoPickDepth, 0}},
      {kRisingQuad, {"a vertical edge interpolates in y", {9.8f, 5}, 1, kPickFlagEdge, 4, 1}},
      {kRisingQuad, {"a level edge interpolates in x", {5, 0.2f}, 1, kPickFlagEdge, 0, 0}},
      {kRisingQuad, {"inside a slanted quad", {5, 5}, 1, kPickFlagInside, 4, 0}},
      {kTriangleQuad, {"inside a collapsed corner", {5, 3}, 1, kPickFlagInside, 5, 0}},
      {kTriangleQuad, {"beside the triangle", {1, 9}, 0, 0, kNoPickDepth, 0}},
      {kLineQuad, {"on a quad collapsed to a line", {2, 2.1f}, 1, kPickFlagEdge, 5, 0}},
      {kLineQuad, {"off the line", {2, 4}, 0, 0, kNoPickDepth, 0}},
  };
  for (const QuadCase& c : cases) {
    unsigned long flags = 99;
    float depth = 0;
    int index = -1;
    const unsigned char result = PickOnQuad(c.pick.pointer, 0.5f, c.quad, flags, depth, index);
    // On a miss the expected values are put in for flags and depth, so only the result is checked
    // then; what PickOnQuad leaves in them is not tested.
    ExpectPick(c.pick, result, result ? flags : 0, result ? depth : kNoPickDepth, index);
  }
}

TEST(PickPrimitives, NodesHitWithinTheTolerance) {
  unsigned long flags = 0;
  float depth = 0;
  // Exactly at the tolerance counts without a matrix ...
  EXPECT_EQ(PickOnNode(XY{1, 1}, 1, XYZ{0, 0, 7}, flags, depth), 1);
  // The hit at (1, 1) shows that the tolerance applies to x and y separately: the straight
  // distance is about 1.41, more than the tolerance of 1, but neither axis exceeds it.
  EXPECT_EQ(flags, kPickFlagNode);
  EXPECT_EQ(depth, 7);
  EXPECT_EQ(PickOnNode(XY{1.01f, 0}, 1, XYZ{0, 0, 7}, flags, depth), 0);
  // A miss overwrites the depth of 7 left by the call before, so a caller cannot mistake an old
  // depth for a new one.
  EXPECT_EQ(depth, kNoPickDepth);
  // ... but not through one, not even the identity.
  Matrix4 identity;
  InitialMatrix(identity);
  // With a matrix the comparison is strict, so a distance equal to the tolerance misses. Merging
  // the two overloads would change the result exactly at this limit.
  EXPECT_EQ(PickOnNode(XY{1, 1}, 1, &identity, XYZ{0, 0, 7}, flags, depth), 0);
  EXPECT_EQ(flags, 0u);
  // Through a matrix the node is moved; the depth is its own z.
  Matrix4 move;
  translation_3d(10, 0, 3, move);
  EXPECT_EQ(PickOnNode(XY{10.5f, 0}, 1, &move, XYZ{0, 0, 7}, flags, depth), 1);
  // The matrix would move z to 7 + 3 = 10, but the reported depth stays 7.
  EXPECT_EQ(depth, 7);
  EXPECT_EQ(PickOnNode(XY{0, 0}, 1, &move, XYZ{0, 0, 7}, flags, depth), 0);
}

TEST(PickPrimitives, LinesReportTheSegmentOrAnEnd) {
  struct LineCase {
    Matrix4* matrix;
    PickCase pick;
  };
  Matrix4 up;
  translation_3d(0, 10, 0, up);
  // The segment runs from (0, 0, 0) to (10, 0, 10), so its depth equals x: 5 in the middle and 10
  // at the far end. For a node hit, index 0 is the first end and 1 the second.
  const LineCase cases[] = {
      {nullptr, {"on the segment", {5, 0.2f}, 1, kPickFlagEdge, 5, 0}},
      {nullptr, {"at the far end", {10.5f, 0}, 1, kPickFlagNode, 10, 1}},
      {nullptr, {"at the near end", {-0.5f, 0}, 1, kPickFlagNode, 0, 0}},
      {nullptr, {"beside the segment", {5, 3}, 0, 0, kNoPickDepth, 0}},
      {&up, {"the moved segment", {5, 10}, 1, kPickFlagEdge, 5, 0}},
      {&up, {"where the segment was", {5, 0}, 0, 0, kNoPickDepth, 0}},
  };
  for (const LineCase& c : cases) {
    // The ends are set up again for each case, because PickOnLine writes the transformed points
    // back into them.
    XYZ a{0, 0, 0};
    XYZ b{10, 0, 10};
    unsigned long flags = 99;
    float depth = 0;
    int index = -1;
    const unsigned char result = PickOnLine(c.pick.pointer, 0.5f, 1, 1, c.matrix, a, b, flags, index, depth);
    // Flags and depth are passed on as they came back, also for a miss, so here the function must
    // itself replace the starting 99 with 0 and set kNoPickDepth.
    ExpectPick(c.pick, result, flags, depth, index);
    // The ends come back through the matrix.
    EXPECT_EQ(a.y, c.matrix ? 10 : 0);
  }
}

TEST(PickPrimitives, BoxesAreHitOnAnyFace) {
  struct BoxCase {
    const char* what;
    XYZWHD box;
    Matrix4* matrix;
    XY pointer;
    unsigned char result;
    unsigned long flags;
  };
  Matrix4 aside;
  translation_3d(100, 0, 0, aside);
  Matrix4 turned;
  // A quarter turn, given in radians. It brings the box's depth of 30 along x, so the pointer at x
  // = 15 hits although the box is only 1 wide before turning.
  rotation_y(1.5707963f, turned);
  const BoxCase cases[] = {
      {"inside the front face", {0, 0, 0, 10, 10, 10}, nullptr, {5, 5}, 1, kPickFlagInside},
      {"on a corner", {0, 0, 0, 10, 10, 10}, nullptr, {0.2f, 0.2f}, 1, kPickFlagNode},
      {"on an edge", {0, 0, 0, 10, 10, 10}, nullptr, {5, 0.2f}, 1, kPickFlagEdge},
      {"outside", {0, 0, 0, 10, 10, 10}, nullptr, {20, 20}, 0, 0},
      {"a moved box", {0, 0, 0, 10, 10, 10}, &aside, {105, 5}, 1, kPickFlagInside},
      {"where the moved box was", {0, 0, 0, 10, 10, 10}, &aside, {5, 5}, 0, 0},
      // Turned a quarter about y, the box's depth lies across the screen.
      {"a turned box shows its depth", {0, 0, 0, 1, 10, 30}, &turned, {15, 5}, 1, kPickFlagInside},
      {"a flat box", {0, 0, 0, 10, 10, 0}, nullptr, {5, 5}, 1, kPickFlagInside},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.what);
    unsigned long flags = 0;
    EXPECT_EQ(PickOnBox(c.pointer, 0.5f, c.matrix, c.box, flags), c.result);
    // The flags are compared for hits only; their value after a miss is left open.
    if (c.result) {
      EXPECT_EQ(flags, c.flags);
    }
  }
}

TEST(PickPrimitives, CombineBoxSkipsAnEmptyBox) {
  const XYZWHD other{1, 2, 3, 4, 5, 6};
  const XYZWHD empty{50, 50, 50, 0, 0, 0};
  // An empty box has no extent in any direction. Its origin at 50 must not stretch the result,
  // whichever of the two arguments it is.
  EXPECT_EQ(CombineBox(empty, other), other);
  EXPECT_EQ(CombineBox(other, empty), other);
  // In x, 0..1 and 2..3 join to 0..3, with the gap included; in y, 0..1 and -1..0 join to -1..1, a
  // height of 2; in z the longer 0..3 holds.
  EXPECT_EQ(CombineBox(XYZWHD{0, 0, 0, 1, 1, 1}, XYZWHD{2, -1, 0, 1, 1, 3}), (XYZWHD{0, -1, 0, 3, 2, 3}));
  // A box flat in one direction only is a box.
  EXPECT_EQ(CombineBox(XYZWHD{5, 0, 0, 0, 1, 1}, XYZWHD{0, 0, 0, 1, 1, 1}), (XYZWHD{0, 0, 0, 5, 1, 1}));
}

TEST(PickPrimitives, SetColorMatrixResamplesBothWays) {
  constexpr RGBA kRed{255, 0, 0, 255};
  constexpr RGBA kGreen{0, 255, 0, 255};
  constexpr RGBA kBlue{0, 0, 255, 255};
  constexpr RGBA kWhite{255, 255, 255, 255};
  // The matrices are released with MemFree, not delete, so the deleter has to be given along with
  // the pointer.
  std::unique_ptr<ColorMatrix, void (*)(void*)> source(NewColorMatrix(2, 2), MemFree);
  std::unique_ptr<ColorMatrix, void (*)(void*)> target(NewColorMatrix(3, 3), MemFree);
  const RGBA corners[4] = {kRed, kGreen, kBlue, kWhite};
  std::copy(corners, corners + 4, source->Colors());
  // Going from 2 x 2 to 3 x 3 puts the source's corners at 0, 2, 6 and 8 of the target, stored row
  // by row. The points between them are mixed half and half: 1 from red and green, 3 from red and
  // blue.
  SetColorMatrix(source.get(), target.get());
  const RGBA* got = target->Colors();
  EXPECT_EQ(got[0], kRed);
  EXPECT_EQ(got[2], kGreen);
  EXPECT_EQ(got[6], kBlue);
  EXPECT_EQ(got[8], kWhite);
  EXPECT_EQ(got[1], RGBABetween(kRed, kGreen, 0.5f));
  EXPECT_EQ(got[3], RGBABetween(kRed, kBlue, 0.5f));
  // A single colour fills the target; nothing past the source is read.
  std::unique_ptr<ColorMatrix, void (*)(void*)> single(NewColorMatrix(1, 1), MemFree);
  single->Colors()[0] = kBlue;
  SetColorMatrix(single.get(), target.get());
  for (int k = 0; k < 9; ++k) EXPECT_EQ(target->Colors()[k], kBlue);
}

class PickBounds : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kPickTestModules); }
  void TearDown() override {
    // The objects are freed here, while context_, which made them, still exists; it is destroyed
    // only with the fixture.
    for (NamedObject* made : made_) TreeNode::Free(made);
  }
  NamedObject* Make(const char* cls, const char* name, NamedObject* parent) {
    NamedObject* object = context_.GetObjectClass(cls)->NewObject(name, parent);
    // Only objects without a parent are recorded. One with a parent is left to that parent, so
    // that TearDown does not free it a second time.
    if (!parent) made_.push_back(object);
    return object;
  }

  AppContext context_;
  std::vector<NamedObject*> made_;
};

TEST_F(PickBounds, AFlatOutlineBoxGetsTheDefaultExtent) {
  auto* line = new OutlineCurveLine("line", nullptr);
  // This curve is not made through Make, so it has to be recorded by hand to be freed in TearDown.
  made_.push_back(line);
  const XYZ points[] = {{0, 1, 0}, {4, 1, 0}};
  line->SetControlPoints(points);
  const XYZWHD box = OutlineBoundBox(line, 2);
  EXPECT_EQ(box.x, 0);
  EXPECT_EQ(box.w, 4);
  // Flat in y and z: both get the extent, starting before the line.
  EXPECT_GT(box.h, 0);
  // The line lies at y = 1, strictly between the two sides of the widened box.
  EXPECT_LT(box.y, 1);
  EXPECT_GT(box.y + box.h, 1);
  EXPECT_GT(box.d, 0);
  EXPECT_EQ(OutlineBoundBox(line, 0).w, 4);
  EXPECT_EQ(OutlineBoundBox(nullptr, 0), (XYZWHD{0, 0, 0, 0, 0, 0}));
}

TEST_F(PickBounds, AnObjectOutsideAWorldHasNoRectangle) {
  auto* loose = dynamic_cast<Object3D*>(Make("Object3D", "loose", nullptr));
  ASSERT_NE(loose, nullptr);
  // Both start out non-zero, so that the zeros expected below prove that the call wrote them.
  XY position{1, 1};
  WH size{1, 1};
  Get2DBoundRect(nullptr, loose, position, size);
  EXPECT_EQ(position, (XY{0, 0}));
  EXPECT_EQ(size, (WH{0, 0}));
}

using surface_draw_test::Batch;

class OutlineDrawing : public surface_draw_test::SurfaceDrawFixture {
 protected:
  std::vector<Batch> Drawn(int dim, float start, float end, float width = 2, ColorEvolvement* colours = nullptr) {
    // Recording has to be switched on before the outline is drawn, since Recorded returns the
    // batches gathered from then on.
    device.EnableRenderList();
    DrawOutline3D(points_.get(), dim, kOrange, width, 1, nullptr, colours, start, end);
    return Recorded();
  }
  static constexpr RGBA kOrange{255, 128, 0, 255};
  // Four points along x (or, read two floats a point, six).
  OwnedGeoStream points_ = [] {
    // Twelve floats with no record of their grouping: the dim passed to Drawn decides whether they
    // are 12 / 3 = 4 points or 12 / 2 = 6.
    OwnedGeoStream s(NewGeoStream(12));
    for (int k = 0; k < 4; ++k) {
      s->Elements()[3 * k] = float(k);
      s->Elements()[3 * k + 1] = 0;
      s->Elements()[3 * k + 2] = 0;
    }
    return s;
  }();
};

TEST_F(OutlineDrawing, DrawsThePointsBetweenStartAndEnd) {
  // Lighting is switched on first so that the check after drawing means something: the call must
  // leave it on. The line width must likewise be back at 1 after drawing with 2.
  glEnable(GL_LIGHTING);
  std::vector<Batch> batches = Drawn(3, 0, 1);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].primitive, GL_LINE_STRIP);
  EXPECT_EQ(batches[0].points, (std::vector<XYZ>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
  EXPECT_EQ(batches[0].colours[0], kOrange);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  GLfloat width = 0;
  glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 1);
  // The second half only; nothing between equal bounds, nor without width.
  batches = Drawn(3, 0.5f, 1);
  ASSERT_EQ(batches.size(), 1u);
  // Start and end are fractions of the stream: 0.5 of four points begins at point 2, leaving the
  // last two.
  EXPECT_EQ(batches[0].points, (std::vector<XYZ>{{2, 0, 0}, {3, 0, 0}}));
  EXPECT_TRUE(Drawn(3, 0.5f, 0.5f).empty());
  EXPECT_TRUE(Drawn(3, 0, 1, 0).empty());
  // Read two floats a point, the same floats are six points in a plane.
  batches = Drawn(2, 0, 1);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].points.size(), 6u);
  // Taken in pairs, the floats 0, 0, 0, 1, 0, 0 begin with (0, 0) and (0, 1), so the x of the
  // second point is now read as a y.
  EXPECT_EQ(batches[0].points[1], (XYZ{0, 1, 0}));
}

TEST_F(OutlineDrawing, AnEvolvingColourDrawsEachSegmentByItself) {
  constexpr RGBA kRed{255, 0, 0, 255};
  constexpr RGBA kBlue{0, 0, 255, 255};
  ColorEvolvement colours;
  const RGBA spectrum[] = {kRed, kBlue};
  colours.SetValue(spectrum, {});
  const std::vector<Batch> batches = Drawn(3, 0, 1, 2, &colours);
  // Four points have three segments between them. Each becomes a batch of its own with its own
  // colour, where a fixed colour needs one strip.
  ASSERT_EQ(batches.size(), 3u);
  for (const Batch& b : batches) EXPECT_EQ(b.primitive, GL_LINES);
  EXPECT_EQ(batches[0].points, (std::vector<XYZ>{{0, 0, 0}, {1, 0, 0}}));
  EXPECT_EQ(batches[0].colours[0], kRed);
  EXPECT_EQ(batches[2].points, (std::vector<XYZ>{{2, 0, 0}, {3, 0, 0}}));
  // The first segment has the start of the spectrum; for the last it is only required that the
  // colour has moved on from red, not that it has reached blue.
  EXPECT_NE(batches[2].colours[0], kRed);
}

}  // namespace
