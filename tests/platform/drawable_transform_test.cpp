/*
 * Checks how a drawable's place, size and angle turn into matrices, bounds and corners, and how
 * scaling, flipping and orienting write back into those fields. The fixture supplies a container
 * with one child, and a test sets angles, client matrices or flags on them and compares the answer
 * with a product or number worked out by hand. Size changes are read from the requests the boxes
 * record. Self matrices are cached per drawable, so one test fills the caches first and then
 * resets them from the container. While a window draws, the matrix comes from the current graphics
 * context's device instead of the parent chain.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

#include "engine/core/core_context.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/win_draw_device.h"
#include "engine/platform/named_drawing_object.h"
#include "tests/platform/geometry_drawables.h"
#include "tests/platform/key_point_stand_ins.h"

namespace {

using namespace testing_support;

// Compares entry by entry with an absolute tolerance of 1e-5, because products built from float
// sines and cosines of pi do not come out exact.
bool SameMatrix(const Matrix3& a, const Matrix3& b) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (std::abs(a[r][c] - b[r][c]) > 1e-5f) return false;
  return true;
}

// Both boxes are created anew for each test, so a changed angle, flag or client matrix does not
// reach the next one. They start without any turn.
class TransformTest : public GeometryTest {
 protected:
  Box* container = MakeBoxAt("container", nullptr, XY{0, 0}, WH{200, 100});
  Box* child = MakeBoxAt("child", container, XY{10, 10}, WH{20, 20});
};

TEST_F(TransformTest, WithoutMatricesBothFormsAnswerFalseAndLeaveTheMatrixAlone) {
  Matrix3 m;
  // The matrix is filled with a recognisable scale first, so a write on the path that answers
  // false would show.
  scale_2d(7, 7, m);
  Matrix3 untouched;
  std::memcpy(untouched, m, sizeof m);
  EXPECT_FALSE(child->GetTransformMatrix(m));
  Matrix3 base;
  translation_2d(1, 2, base);
  EXPECT_FALSE(child->GetTransformMatrix(m, &base));
  EXPECT_TRUE(SameMatrix(m, untouched));
}

TEST_F(TransformTest, TheChainIsParentThenParentClientThenOwn) {
  container->angle = std::numbers::pi / 2;
  container->hasClientMatrix = true;
  scale_2d(2, 3, container->clientMatrix);
  child->angle = std::numbers::pi;
  Matrix3 m;
  ASSERT_TRUE(child->GetTransformMatrix(m));
  Matrix3 expected;
  array_multiplication_333(*container->GetSelfTransformMatrix(), container->clientMatrix, expected);
  // The running product is both input and output here, so this relies on the multiplication
  // reading its operands before it overwrites them.
  array_multiplication_333(expected, *child->GetSelfTransformMatrix(), expected);
  EXPECT_TRUE(SameMatrix(m, expected));

  // A NonClient child takes the chain but not the client matrix.
  child->angle = 0;
  child->draw_style |= kDrawStyleNonClient;
  ASSERT_TRUE(child->GetTransformMatrix(m));
  EXPECT_TRUE(SameMatrix(m, *container->GetSelfTransformMatrix()));

  // The one-level form: the caller's base, the encloser's client matrix, the own.
  child->draw_style &= ~kDrawStyleNonClient;
  Matrix3 base;
  translation_2d(5, 6, base);
  ASSERT_TRUE(child->GetTransformMatrix(m, &base));
  // The child's angle is 0, so its own matrix adds nothing, and the container's quarter turn must
  // not appear: with a given base the chain is not climbed.
  array_multiplication_333(base, container->clientMatrix, expected);
  EXPECT_TRUE(SameMatrix(m, expected));

  // An object that draws untransformed has no matrix even under a turned parent.
  child->state |= kDrawStateNoAncestorTransform;
  EXPECT_FALSE(child->GetTransformMatrix(m));
}

// A graphics context whose device a window draws through.
class DeviceGc : public DrawGC {
 public:
  // Registers itself as the current context for its lifetime. The destructor sets the current one
  // to null rather than to an earlier one, so two must not overlap.
  DeviceGc() {
    logicalPitchX = logicalPitchY = 96;
    SetCurrentDrawGC(this);
  }
  ~DeviceGc() override { SetCurrentDrawGC(nullptr); }
  DrawDeviceInterface* GetDrawDevice() override { return &device; }
  WinDrawDevice device;
};

TEST_F(TransformTest, WhileAWindowDrawsThePushedMatrixIsTheWholeAnswer) {
  DeviceGc gc;
  Matrix3 pushed;
  translation_2d(3, 4, pushed);
  gc.device.PushTransformMatrix(&pushed);
  child->state |= kDrawStateNoAncestorTransform;
  Matrix3 m;
  EXPECT_FALSE(child->GetTransformMatrix(m)) << "no window draws";
  // The pushed matrix counts from this flag on, even for a child that otherwise refuses its
  // ancestors' transforms.
  context.StateFlags |= kStateDrawing;
  ASSERT_TRUE(child->GetTransformMatrix(m));
  EXPECT_TRUE(SameMatrix(m, pushed));
  ASSERT_TRUE(child->GetTransformMatrix(m, nullptr));
  EXPECT_TRUE(SameMatrix(m, pushed));
  context.StateFlags &= ~kStateDrawing;
  gc.device.PopTransformMatrix();
}

TEST_F(TransformTest, BoundsAfterTheOwnTurn) {
  Box* bar = MakeBoxAt("bar", container, XY{0, 0}, WH{100, 20});
  bar->angle = std::numbers::pi / 2;
  XYWH r{};
  bar->SelfBoundRect(r);
  // The bar's middle is (50, 10). A quarter turn about it swaps the sides to 20 x 100, so the left
  // edge is 50 - 10 = 40 and the top is 10 - 50 = -40.
  EXPECT_NEAR(r.x, 40, 1e-4f);
  EXPECT_NEAR(r.y, -40, 1e-4f);
  EXPECT_NEAR(r.w, 20, 1e-4f);
  EXPECT_NEAR(r.h, 100, 1e-4f);
  XY p{0, 0};
  WH s{100, 20};
  Matrix3 m;
  ASSERT_TRUE(bar->TransformBoundRect(p, s, m));
  EXPECT_NEAR(p.x, 40, 1e-4f);
  EXPECT_NEAR(s.h, 100, 1e-4f);
  // The child is not turned, so there is nothing to transform and the answer is false.
  EXPECT_FALSE(child->TransformBoundRect(p, s, m));
}

TEST_F(TransformTest, SetScaleRequestsTheScaledRawSize) {
  child->size = WH{10, 10};
  child->SetScale(XY{-2, 0});
  ASSERT_EQ(child->requested.size(), 1u);
  EXPECT_EQ(child->requested[0], (WH{20, kUnit})) << "negative made positive, zero one scale unit";
  EXPECT_EQ(child->forced[0], 0);
  // An unset side keeps its code.
  child->size = WH{kGeoUnset, 4};
  child->SetScale(XY{2, 2});
  EXPECT_EQ(child->requested[1], (WH{kGeoUnset, 8}));
  // A drawable marked for destruction ignores the scale, so the count of requests stays at two.
  child->flags |= kObjMarkedDestroy;
  child->SetScale(XY{2, 2});
  EXPECT_EQ(child->requested.size(), 2u);
  child->flags &= ~kObjMarkedDestroy;
}

TEST_F(TransformTest, FlipsNeedTheFlipCapability) {
  // The base class cannot flip: nothing changes.
  RecordingDrawable* plain = Make("plain", container);
  plain->x = 3;
  plain->y = 4;
  // An unset axis means the box's own middle, while the call below names the axis 50; neither has
  // an effect without the capability.
  plain->HFlip(kGeoUnset, false);
  plain->VFlip(50, false);
  EXPECT_EQ((XY{plain->x, plain->y}), (XY{3, 4}));
  EXPECT_TRUE(plain->requests.empty());

  // A flippable box mirrored about its middle turns half way round about its
  // top left and keeps its size through a scale.
  child->renderCap = kRenderCapDraw | kRenderCapSize | kRenderCapRotate | kRenderCapFlip;
  child->HFlip(kGeoUnset, false);
  EXPECT_NEAR(child->angle, std::numbers::pi, 1e-5);
  EXPECT_EQ(child->rotationCentre, zeroPoint3);
  // The middle is at x = 10 + 20 / 2 = 20, so the left edge at 10 is mirrored to 30 while y stays.
  EXPECT_NEAR(child->x, 30, 1e-4f);
  EXPECT_NEAR(child->y, 10, 1e-4f);
}

TEST_F(TransformTest, VertexFormWithMirroredCornersGivesAPositiveSize) {
  // A resizable box without flips: the top right left of the top left.
  XY v[4] = {{50, 10}, {20, 10}, {50, 40}, {20, 40}};
  TransformObjFromVertex(child, v, false, nullptr);
  ASSERT_EQ(child->requested.size(), 1u);
  EXPECT_EQ(child->requested[0], (WH{30, 30}));
  EXPECT_EQ(v[0], (XY{20, 10})) << "the caller's top left moves to the left edge";

  XY corners[4];
  GetObjectVertex(child, corners);
  EXPECT_EQ(corners[3], (XY{30, 30}));
}

TEST_F(TransformTest, OrientationOfTheZeroDirectionIsAngleZero) {
  child->angle = 1;
  child->SetOrientation(XYZ{0, 0, 0});
  EXPECT_EQ(child->angle, 0);
  EXPECT_EQ(child->rotationCentre, (XYZ{0.5f, 0.5f, 0}));
  child->SetOrientation(XYZ{0, -1, 0});
  // The angle is kept non-negative: straight against the y axis gives three quarters of a turn,
  // not minus one quarter.
  EXPECT_NEAR(child->angle, 3 * std::numbers::pi / 2, 1e-5);
}

TEST_F(TransformTest, KeySectionOrientationAddsTheSectionRotationAndMarksTheSection) {
  testing_support::StandInSection section;
  section.rotationAngle = 0.25;
  child->SetOrientation(&section, XYZ{0, 1, 0});
  // The direction (0, 1) alone is a quarter turn, and the section's 0.25 is added to it.
  EXPECT_NEAR(child->angle, std::numbers::pi / 2 + 0.25, 1e-5);
  EXPECT_TRUE(section.oriented);
  // A reversing section turns it half a turn further.
  section.oriented = false;
  section.style = kInterpolateReverseOrientation;
  child->SetOrientation(&section, XYZ{0, 1, 0});
  EXPECT_NEAR(child->angle, 3 * std::numbers::pi / 2 + 0.25, 1e-5);
  EXPECT_TRUE(section.oriented);
  // Without a section nothing turns.
  child->SetOrientation(nullptr, XYZ{1, 0, 0});
  EXPECT_NEAR(child->angle, 3 * std::numbers::pi / 2 + 0.25, 1e-5);
}

TEST_F(TransformTest, ResetDropsTheCachedMatricesOfTheSubtreeAndTheBasePicture) {
  Box* grandchild = MakeBoxAt("grandchild", child, XY{1, 1}, WH{2, 2});
  child->angle = grandchild->angle = 1;
  // These calls fill the caches; without them the flags checked below could be false from the
  // start.
  child->GetSelfTransformMatrix();
  grandchild->GetSelfTransformMatrix();
  container->ResetChildTransformMatrix();
  EXPECT_FALSE(child->matrixValid);
  EXPECT_FALSE(grandchild->matrixValid);

  RecordingDrawable* plain = Make("plain", nullptr);
  plain->pixelCache = static_cast<unsigned char*>(MemAlloc(16));
  plain->pixelCacheWidth = plain->pixelCacheHeight = 2;
  plain->ClearTransformMatrix();
  EXPECT_EQ(plain->pixelCache, nullptr);
  EXPECT_EQ(plain->pixelCacheWidth, 0);
  // This drawable has no parent, so the test has to free it itself.
  TreeNode::Free(plain);
}

}  // namespace
