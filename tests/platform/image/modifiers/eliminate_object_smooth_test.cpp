// Eliminating small objects: what fits inside the ring of background goes,
// what is larger stays, and a tolerance of 0 keeps every pixel.
#include "engine/platform/image/modifiers/eliminate_object_smooth.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/image/modifiers/filter_pass.h"

namespace {

using testing_support::FilterPass;

// The largest square the tests draw, side 6, covers 6 to 11 in both directions, so at least 6
// white pixels lie between it and the picture's edges.
constexpr int kSmoothSide = 20;
constexpr RGBA kWhite{255, 255, 255, 255};
constexpr RGBA kDark{20, 30, 40, 255};

// A dark square of the side with its top-left corner at (6, 6).
std::vector<RGBA> DarkSquare(int side) {
  // With side 0 the loops below paint nothing, and the all-white picture serves as the expected
  // result once an object is gone.
  std::vector<RGBA> picture(kSmoothSide * kSmoothSide, kWhite);
  for (int y = 6; y < 6 + side; ++y)
    for (int x = 6; x < 6 + side; ++x) picture[size_t(y * kSmoothSide + x)] = kDark;
  return picture;
}

class EliminateObjectSmoothFilter : public ::testing::Test {
 protected:
  ~EliminateObjectSmoothFilter() override { TreeNode::Free(smooth); }
  EliminateObjectSmooth* smooth = new EliminateObjectSmooth(0, nullptr, nullptr);
};

TEST_F(EliminateObjectSmoothFilter, ObjectsInsideTheRingGoLargerOnesStay) {
  EXPECT_EQ(smooth->radius, 3);
  // A ring of radius 3 encloses 2 * 3 - 1 = 5 pixels across, so side 5 still goes and side 6 is
  // the first to stay.
  for (int side : {1, 3, 5}) EXPECT_EQ(FilterPass(*smooth, DarkSquare(side), kSmoothSide, kSmoothSide), DarkSquare(0)) << side;
  EXPECT_EQ(FilterPass(*smooth, DarkSquare(6), kSmoothSide, kSmoothSide), DarkSquare(6));
}

TEST_F(EliminateObjectSmoothFilter, ToleranceAndBackgroundDecide) {
  smooth->tolerance = 0;
  EXPECT_EQ(FilterPass(*smooth, DarkSquare(2), kSmoothSide, kSmoothSide), DarkSquare(2)) << "nothing counts as background";
  smooth->tolerance = 10;
  smooth->backgroundColor = 0x00FF00;
  EXPECT_EQ(FilterPass(*smooth, DarkSquare(2), kSmoothSide, kSmoothSide), DarkSquare(2)) << "white is no green background";
}

TEST_F(EliminateObjectSmoothFilter, RadiusOutsideItsRangeIsRefused) {
  // A lone dark pixel goes at radius 3, so its survival shows the refusal. FilterPass returns an
  // empty vector when nothing is lent, so equality also proves that the loan was granted.
  for (int radius : {-1, kMaxWindowRadius + 1}) {
    smooth->radius = radius;
    EXPECT_EQ(FilterPass(*smooth, DarkSquare(1), kSmoothSide, kSmoothSide), DarkSquare(1)) << radius;
  }
  smooth->radius = 0;
  EXPECT_EQ(FilterPass(*smooth, DarkSquare(1), kSmoothSide, kSmoothSide), DarkSquare(1)) << "a ring of radius 0 paints nothing";
}

}  // namespace
