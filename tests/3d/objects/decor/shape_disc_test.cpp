// Shape discs: a grid of rings and rays, bands of rings painted from the
// ring ramp, rays from the ray ramp averaging with the rings they cross,
// and the limits that keep counts, bands and rays consistent.
#include <cmath>

#include "engine/3d/objects/decor/shape_disc.h"
#include "tests/3d/objects/decor/decor_test_support.h"

namespace decor_test {
namespace {

// Gives each test a fresh disc of 12 rings by 8 columns. Everything not declared here, such as the
// ring and ray settings, starts from its initial value, so a test sets only what it is about.
class ShapeDiscFixture : public DecorFixture {
 protected:
  void SetUp() override {
    DecorFixture::SetUp();
    world_ = Make("w", "World3D { object d : ShapeDisc { radial_num = 12; circular_num = 8; }; }");
    disc_ = Child<ShapeDisc>(world_, "d");
    ASSERT_NE(disc_, nullptr);
  }
  // Colours lie row by row, ring first and ray second: At(2, 5) with 8 columns reads element 21.
  // BuildDiscColors must have run before, since the colour matrix is dereferenced without a check.
  RGBA At(int row, int column) { return disc_->colors->Colors()[row * disc_->colors->columns + column]; }

  NamedObject* world_ = nullptr;
  ShapeDisc* disc_ = nullptr;
};

TEST_F(ShapeDiscFixture, TheGridRunsFromTheCentreToTheRimAndRoundAFullTurn) {
  disc_->BuildDiscSurface();
  ASSERT_NE(disc_->surface, nullptr);
  XYZMatrix* grid = disc_->surface->points;
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->rows, 12);
  ASSERT_EQ(grid->columns, 8);
  ExpectPointNear(grid->Points()[0], XYZ{0, 0, 0});
  // Row 11 is the rim at radius 10. Eight columns make seven steps, so columns 0 and 7 fall on the
  // same point and close the turn.
  ExpectPointNear(grid->Points()[11 * 8], XYZ{10, 0, 0});
  ExpectPointNear(grid->Points()[11 * 8 + 7], XYZ{10, 0, 0});
  // Column 2 lies two of the seven steps round, about 1.795 radians.
  const float quarter = 2 * 6.2831852f / 7;
  ExpectPointNear(grid->Points()[11 * 8 + 2], XYZ{10 * std::cos(quarter), 10 * std::sin(quarter), 0});
  // A disc without size has no grid.
  NamedObject* flat = Make("f", "World3D { object d : ShapeDisc { size = 0; }; }");
  Child<ShapeDisc>(flat, "d")->BuildDiscSurface();
  EXPECT_EQ(Child<ShapeDisc>(flat, "d")->surface, nullptr);
}

TEST_F(ShapeDiscFixture, BandsOfRingsArePaintedFromTheStartEveryRingDistance) {
  disc_->ring_width.constValue = 2;
  disc_->ring_distance = 4;
  disc_->ring_color.constColor = RGBA{10, 20, 30, 255};
  disc_->BuildDiscColors();
  ASSERT_NE(disc_->colors, nullptr);
  for (int row = 0; row < 12; ++row) {
    // Width 2 in every 4 rings paints rows 0, 1, 4, 5, 8 and 9. ring_end still has its initial 0,
    // which does not stop the bands at the first ring.
    const bool painted = row % 4 < 2;
    EXPECT_EQ(At(row, 3), painted ? (RGBA{10, 20, 30, 255}) : (RGBA{255, 255, 255, 0})) << "row " << row;
  }
}

TEST_F(ShapeDiscFixture, ARayAveragesWithThePaintedRingsItCrossesAndReplacesTheTransparentWhite) {
  disc_->ring_width.constValue = 1;
  // With a distance of 0 the band does not repeat on the next ring: ring 2 is painted and ring 3
  // stays clear.
  disc_->ring_distance = 0;
  disc_->ring_start = 2;
  disc_->ring_color.constColor = RGBA{0, 0, 0, 255};
  disc_->ray_width = 1;
  disc_->ray_start = 5;
  disc_->ray_distance = 0;
  disc_->ray_color.constColor = RGBA{200, 100, 50, 255};
  disc_->BuildDiscColors();
  ASSERT_NE(disc_->colors, nullptr);
  // Each channel is the mean of ring and ray: (0 + 200) / 2 = 100, then 50 and 25, while two
  // opaque alphas stay 255.
  EXPECT_EQ(At(2, 5), (RGBA{100, 50, 25, 255}));
  // Ring 3 is unpainted here, so the ray's colour is taken whole. Averaging with the transparent
  // white would give a red of about 227 and half the alpha.
  EXPECT_EQ(At(3, 5), (RGBA{200, 100, 50, 255}));
  EXPECT_EQ(At(2, 4), (RGBA{0, 0, 0, 255}));
  EXPECT_EQ(At(3, 4), (RGBA{255, 255, 255, 0}));
}

TEST_F(ShapeDiscFixture, CountsAndLimitsThatDoNotFitAreRefusedAndTheOldValueStays) {
  testing::internal::CaptureStderr();
  SetNumber(disc_, "radial_num", 1);
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_EQ(disc_->radial_num, 12);
  EXPECT_NE(logged.find("ShapeDisc \"d\""), std::string::npos) << logged;
  // The member pointer lets one loop read back whichever field a row names. Ring limits are
  // indices below the 12 rings and ray limits stay below the 8 columns, so 12 and 8 are the first
  // values too large.
  const struct {
    const char* field;
    int value;
    int32_t ShapeDisc::*member;
    int kept;
  } refused[] = {
      {"circular_num", 3, &ShapeDisc::circular_num, 8},
      {"circular_num", 1 << 20, &ShapeDisc::circular_num, 8},
      {"ring_start", 12, &ShapeDisc::ring_start, 0},
      {"ring_end", 12, &ShapeDisc::ring_end, 0},
      {"ray_width", 8, &ShapeDisc::ray_width, 0},
      {"ray_distance", -1, &ShapeDisc::ray_distance, 1},
      {"ring_distance", 12, &ShapeDisc::ring_distance, 1},
  };
  testing::internal::CaptureStderr();
  for (const auto& r : refused) {
    SetNumber(disc_, r.field, r.value);
    EXPECT_EQ(disc_->*r.member, r.kept) << r.field << " = " << r.value;
  }
  testing::internal::GetCapturedStderr();
  // Fewer rings pull the band limits in.
  SetNumber(disc_, "ring_end", 11);
  SetNumber(disc_, "ring_start", 10);
  ASSERT_EQ(disc_->ring_end, 11);
  // Ten rings leave rows 0 to 9. An end of 11 falls back to 0, while a start of 10 is pulled to
  // the last row, 9.
  SetNumber(disc_, "radial_num", 10);
  EXPECT_EQ(disc_->radial_num, 10);
  EXPECT_EQ(disc_->ring_end, 0);
  EXPECT_EQ(disc_->ring_start, 9);
}

// A declaration has no earlier value to keep, so a refused count takes the type's initial one, 36
// rings and 72 columns, instead of the fixture's 12 and 8.
TEST_F(ShapeDiscFixture, DeclaredCountsThatDoNotFitAreLoggedAndTakeTheirInitialValues) {
  testing::internal::CaptureStderr();
  NamedObject* declared =
      Make("d", "World3D { object d : ShapeDisc { radial_num = 1; circular_num = 2; ring_end = -4; ray_width = 99; } }");
  const std::string logged = testing::internal::GetCapturedStderr();
  auto* disc = Child<ShapeDisc>(declared, "d");
  EXPECT_EQ(disc->radial_num, 36);
  EXPECT_EQ(disc->circular_num, 72);
  EXPECT_EQ(disc->ring_end, 0);
  EXPECT_EQ(disc->ray_width, 0);
  EXPECT_NE(logged.find("ShapeDisc \"d\""), std::string::npos) << logged;
}

TEST_F(ShapeDiscFixture, ChangingTheRingsRepaintsAndChangingTheGridRebuildsIt) {
  disc_->BuildDiscSurface();
  disc_->BuildDiscColors();
  ASSERT_NE(disc_->colors, nullptr);
  // Ring settings touch only the paint, so the colours are dropped and the grid survives.
  SetNumber(disc_, "ring_distance", 3);
  EXPECT_EQ(disc_->colors, nullptr);
  EXPECT_NE(disc_->surface, nullptr);
  // The column count shapes both matrices. Points and colours must agree on it, hence both are
  // built again and compared with 16.
  SetNumber(disc_, "circular_num", 16);
  EXPECT_EQ(disc_->surface, nullptr);
  disc_->BuildDiscSurface();
  disc_->BuildDiscColors();
  EXPECT_EQ(disc_->surface->points->columns, 16);
  EXPECT_EQ(disc_->colors->columns, 16);
}

}  // namespace
}  // namespace decor_test
