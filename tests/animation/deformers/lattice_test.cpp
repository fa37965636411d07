// The lattice deformers as scripts make them: rectangular and box lattices
// (VFFD, FFD) and polar and cylindrical ones (VFFDCircle, FFDCylinder):
// counts kept in range, refused sizes, undeformed lattices that leave
// every point in place, and moved lattice points that bend the object.
#include "engine/animation/deformers/lattice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/animation/deformers/polar_lattice.h"
#include "engine/core/memory.h"
#include "engine/platform/outline_curves.h"
#include "tests/animation/animation_script_test.h"
#include "tests/animation/animators/animator_test_modules.h"

namespace lattice_tests {

// Fixture with two ways to make a deformer: Over puts it on a modified outline, whose bounds then
// give the lattice its frame, while MakeAs makes it alone, to be fitted to the first stream it
// modifies.
class LatticeTest : public AnimationScriptTest {
 protected:
  static void SetUpTestSuite() { RegisterModules(kAnimatorTestModules); }

  // A modified outline over a line through `points` whose modifier is the
  // deformer `text`; answers the deformer.
  template <typename Kind>
  Kind* Over(const std::string& points, const std::string& text) {
    const std::string name = "shown" + std::to_string(++made_);
    NamedObject* shown = Make(name.c_str(), "OutlineModified { object source : Line { points = (" + points +
                                                "); }; object lattice : " + text + "; modifier = lattice; }");
    // Make may answer null, so the child is looked up only when the object exists. A child of
    // another class also gives null, and callers have to check for it.
    auto* made = shown ? dynamic_cast<Kind*>(NamedObjectOf(shown->MyChild("lattice"))) : nullptr;
    EXPECT_NE(made, nullptr) << text;
    return made;
  }
  template <typename Kind>
  Kind* MakeAs(const std::string& text) {
    const std::string name = "d" + std::to_string(++made_);
    auto* made = dynamic_cast<Kind*>(Make(name.c_str(), text));
    EXPECT_NE(made, nullptr) << text;
    return made;
  }
  OutlineCurveLine* Line(std::vector<XYZ> points, bool spatial = false) {
    const std::string name = "line" + std::to_string(++made_);
    auto* line = new OutlineCurveLine(name.c_str(), root_);
    if (spatial) line->style |= kOutline3D;
    line->SetControlPoints(points);
    line->Initialize();
    return line;
  }
  static std::vector<XY> Points(Outline* outline) {
    std::vector<XY> out;
    const GeoStream* s = outline->GetDrawPoints();
    // The coordinates lie flat with d to a point, so the loop steps by d and keeps x and y only.
    const int d = outline->Dimension();
    for (int i = 0; i < PointCount(s, d); ++i) out.push_back(XY{(*s)[i * d], (*s)[i * d + 1]});
    return out;
  }
  static void Deform(Modifier* m, Outline* outline) {
    // Modify works on a copy of the pointer. The tests look at the outline they passed in, so they
    // depend on its draw points being changed in place.
    Outline* handed = outline;
    m->Modify(handed, static_cast<unsigned char>(0));
  }

  int made_ = 0;
};

XY Moved(Modifier* m, XY p) {
  m->Modify(p);
  return p;
}

void ExpectNear(XY got, XY want, const std::string& what, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
}

void ExpectNear(XYZ got, XYZ want, const std::string& what, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

// Streams come from NewXYZStream and go back through MemFree, not delete. Holding them in a
// unique_ptr with this deleter also releases them when an ASSERT leaves the test early.
struct XYZStreamFree {
  void operator()(XYZStream* s) const { MemFree(s); }
};

// ---- VFFD -------------------------------------------------------------------------------------

TEST_F(LatticeTest, VFFDCountsBelowTwoAreRaisedAndTheLatticeIsRebuilt) {
  auto* ffd = Over<VFFD>("0, 0, 4, 2", "VFFD { }");
  ASSERT_NE(ffd, nullptr);
  // The default is 4 by 4 points. Passing true builds the lattice when there is none yet, which
  // the call after the change below relies on again.
  ASSERT_EQ(ffd->Lattice(true).size(), 16u);
  ffd->xNum = 1;
  ffd->WhenAttributeChanged(&ffd->xNum);
  EXPECT_EQ(ffd->xNum, 2);
  // Changing a count throws the points away, since their number no longer fits, so a span from an
  // earlier call must be fetched again. The new lattice has 2 * 4 = 8 points.
  EXPECT_EQ(ffd->points, nullptr) << "the lattice is discarded";
  EXPECT_EQ(ffd->Lattice(true).size(), 8u);
}

TEST_F(LatticeTest, FixedVFFDsKeepTheirSide) {
  // The class name alone sets both counts here, and the scripts give none, so the side has to come
  // from the class.
  const std::pair<const char*, int> fixed[] = {{"VFFD2x2", 2}, {"VFFD3x3", 3}, {"VFFD4x4", 4}};
  for (const auto& [name, side] : fixed) {
    auto* ffd = Over<VFFD>("0, 0, 4, 2", std::string(name) + " { }");
    ASSERT_NE(ffd, nullptr) << name;
    EXPECT_EQ(ffd->xNum, side) << name;
    EXPECT_EQ(ffd->yNum, side) << name;
    EXPECT_EQ(ffd->Lattice(true).size(), size_t(side * side)) << name;
  }
}

TEST_F(LatticeTest, AnUndeformedVFFDMapsEveryPointOntoItself) {
  // The cases cover the smallest lattice, an odd count and one whose two counts differ, where
  // mixing up x and y would show.
  for (const char* counts : {"x_num = 2; y_num = 2;", "x_num = 3; y_num = 3;", "x_num = 4; y_num = 5;"}) {
    auto* ffd = Over<VFFD>("0, 0, 4, 2", std::string("VFFD { ") + counts + " }");
    ASSERT_NE(ffd, nullptr);
    ASSERT_FALSE(ffd->Lattice(true).empty()) << counts;
    // The steps do not divide the frame evenly, so the samples fall at many different fractions of
    // a cell. They end at x = 3.7 and y = 1.74, which is why the far corner needs a check of its
    // own.
    for (float x = 0; x <= 4; x += 0.37f)
      for (float y = 0; y <= 2; y += 0.29f) ExpectNear(Moved(ffd, {x, y}), {x, y}, counts);
    ExpectNear(Moved(ffd, {4, 2}), {4, 2}, "the far corner: the last cell at fraction 1");
  }
}

TEST_F(LatticeTest, VFFDMovesPointsInsideItsFrameAndKeepsTheRest) {
  auto* ffd = Over<VFFD>("0, 0, 4, 2", "VFFD { x_num = 2; y_num = 2; }");
  ASSERT_NE(ffd, nullptr);
  std::span<XY> lattice = ffd->Lattice(true);
  ASSERT_EQ(lattice.size(), 4u);
  ExpectNear(lattice[3], {4, 2}, "point (1, 1) is the frame's far corner");
  // The span refers to the deformer's own points, so writing here bends the lattice directly. Only
  // this corner moves, by (2, 2).
  lattice[3] = XY{6, 4};
  ExpectNear(Moved(ffd, {4, 2}), {6, 4}, "the corner follows its lattice point");
  ExpectNear(Moved(ffd, {0, 0}), {0, 0}, "the opposite corner stays");
  // At u = v = 0.5 each of the four corners has the weight 0.25, so the shift of (2, 2) adds (0.5,
  // 0.5) to (2, 1).
  ExpectNear(Moved(ffd, {2, 1}), {2.5f, 1.5f}, "the middle moves a quarter of the way");
  // Just outside the frame: a rounding error counts as the edge, more
  // leaves the point alone.
  ExpectNear(Moved(ffd, {-0.00002f, 1}), {0, 1}, "u = -0.000005 counts as 0");
  // The frame is 4 wide, so x = -0.0004 is u = -0.0001, which is more than the rounding allowance.
  // Pulling it to the edge would give x = 0.
  ExpectNear(Moved(ffd, {-0.0004f, 1}), {-0.0004f, 1}, "u = -0.0001 is outside");
  ExpectNear(Moved(ffd, {5, 1}), {5, 1}, "right of the frame");

  // A second outline, not the one the deformer belongs to. It goes through the lattice already
  // bent above, so its end at (4, 2) lands on the moved corner.
  OutlineCurveLine* line = Line({{0, 0, 0}, {4, 2, 0}});
  Deform(ffd, line);
  const std::vector<XY> points = Points(line);
  ASSERT_EQ(points.size(), 2u);
  ExpectNear(points.back(), {6, 4}, "an outline's draw points follow");
}

TEST_F(LatticeTest, RefusedLatticesLeaveTheTargetUnchangedWithALoggedReason) {
  // Counts given when the object is made, a script lattice of the wrong
  // size, and a lattice too large to allocate.
  const char* refused[] = {"VFFD { x_num = 0; }", "VFFD { x_num = -3; y_num = 4; }",
                           "VFFD { x_num = 2; y_num = 2; points = (0, 0, 1, 1); }",
                           "VFFD { x_num = 100000; y_num = 100000; }"};
  for (const char* text : refused) {
    auto* ffd = Over<VFFD>("0, 0, 4, 2", text);
    ASSERT_NE(ffd, nullptr);
    OutlineCurveLine* line = Line({{1, 1, 0}, {3, 1, 0}});
    Deform(ffd, line);
    ExpectNear(Points(line).front(), {1, 1}, text);
    ExpectNear(Moved(ffd, {1, 1}), {1, 1}, text);
  }
  // Leaving the points alone is not enough: the log must also name the class and say what
  // happened, so a script's author can find the cause.
  EXPECT_NE(Reports().find("VFFD"), std::string::npos) << Reports();
  EXPECT_NE(Reports().find("left undeformed"), std::string::npos) << Reports();
}

TEST_F(LatticeTest, VFFDFlipsAndTransformsItsLattice) {
  auto* ffd = Over<VFFD>("0, 0, 4, 2", "VFFD { x_num = 2; y_num = 2; }");
  ASSERT_NE(ffd, nullptr);
  ffd->Lattice(true);
  ffd->HFlip(1);
  // The first point starts at (0, 0), and mirroring about x = 1 gives 2 * 1 - 0 = 2. The entries
  // keep their order, so index 0 is now on the right. The second flip starts from this result and
  // gives (2, 2).
  ExpectNear(ffd->Lattice(false)[0], {2, 0}, "mirrored about x = 1");
  ffd->VFlip(1);
  ExpectNear(ffd->Lattice(false)[0], {2, 2}, "mirrored about y = 1");
}

// ---- FFD --------------------------------------------------------------------------------------

TEST_F(LatticeTest, AnUndeformedFFDMapsEveryPointOntoItself) {
  for (const char* counts : {"x_num = 2; y_num = 2; z_num = 2;", "", "x_num = 3; y_num = 2; z_num = 5;"}) {
    auto* ffd = MakeAs<FFD>(std::string("FFD { ") + counts + " }");
    ASSERT_NE(ffd, nullptr);
    std::vector<XYZ> cloud;
    // The remainders by 7, 11 and 5 share no factor, so the 200 points are all different. They
    // fill a box from (0, -1, 0) to (3, 2, 4), which puts the origin inside the box and not at its
    // corner.
    for (int i = 0; i < 200; ++i) cloud.push_back(XYZ{float(i % 7) * 0.5f, float(i % 11) * 0.3f - 1, float(i % 5)});
    std::unique_ptr<XYZStream, XYZStreamFree> stream(NewXYZStream(int(cloud.size())));
    ASSERT_NE(stream, nullptr);
    std::copy(cloud.begin(), cloud.end(), stream->Elements());
    // The first Modify fits the lattice to the stream and then passes the same points through it.
    // All of them lie in the fitted box, so a fault in any cell would show as a moved point.
    ffd->Modify(stream.get());
    EXPECT_FALSE(LatticeXYZ(ffd->points).empty()) << counts;
    for (size_t i = 0; i < cloud.size(); ++i) ExpectNear((*stream)[int(i)], cloud[i], counts, 2e-4f);
  }
}

TEST_F(LatticeTest, AFourByFourBoxIsABezierVolume) {
  auto* ffd = MakeAs<FFD>("FFD { }");
  ASSERT_NE(ffd, nullptr);
  // Two opposite corners are enough to fit the box to the cube from 0 to 3, so the position 1.5 is
  // the fraction 0.5 on each axis.
  std::unique_ptr<XYZStream, XYZStreamFree> stream(NewXYZStream(2));
  (*stream)[0] = XYZ{0, 0, 0};
  (*stream)[1] = XYZ{3, 3, 3};
  ffd->Modify(stream.get());
  std::span<XYZ> lattice = LatticeXYZ(ffd->points);
  ASSERT_EQ(lattice.size(), 64u);
  // Raising one inner control point pulls the middle by its Bernstein
  // weight (3/8)³ but leaves the corners on their control points.
  lattice[size_t((1 * 4 + 1) * 4 + 1)].y += 8;
  std::unique_ptr<XYZStream, XYZStreamFree> probe(NewXYZStream(3));
  (*probe)[0] = XYZ{1.5f, 1.5f, 1.5f};
  (*probe)[1] = XYZ{0, 0, 0};
  (*probe)[2] = XYZ{4, 4, 4};
  // The lattice must be kept from the first call. Fitting again to this stream, which reaches (4,
  // 4, 4), would enlarge the box and lose the raised point.
  ffd->Modify(probe.get());
  ExpectNear((*probe)[0], XYZ{1.5f, 1.5f + 8 * 0.375f * 0.375f * 0.375f, 1.5f}, "the middle");
  ExpectNear((*probe)[1], XYZ{0, 0, 0}, "a corner");
  ExpectNear((*probe)[2], XYZ{4, 4, 4}, "outside the box");
}

// A bent 4 × 4 × 4 lattice against the Bernstein sums in double precision,
// over a count of points that is no multiple of four (the points go four at
// a time) with some outside the box, which stay.
TEST_F(LatticeTest, ABentFourByFourBoxFollowsItsBernsteinSums) {
  auto* ffd = MakeAs<FFD>("FFD { }");
  ASSERT_NE(ffd, nullptr);
  // The box is the unit cube, so a point's coordinates are at once its fractions along the axes
  // and go into the sums below without scaling.
  std::unique_ptr<XYZStream, XYZStreamFree> corners(NewXYZStream(2));
  (*corners)[0] = XYZ{0, 0, 0};
  (*corners)[1] = XYZ{1, 1, 1};
  ffd->Modify(corners.get());
  std::span<XYZ> lattice = LatticeXYZ(ffd->points);
  ASSERT_EQ(lattice.size(), 64u);
  // Each lattice point is moved by an amount that depends on its index, so a mix-up of axes or of
  // the order of points changes the result.
  for (size_t n = 0; n < lattice.size(); ++n) {
    lattice[n].x += 0.2f * std::sin(float(n));
    lattice[n].y += 0.15f * std::cos(float(3 * n));
    lattice[n].z -= 0.1f * float(n % 5);
  }
  const auto bernstein = [](double t, int k) {
    const double s = 1 - t;
    const double b[4] = {s * s * s, 3 * t * s * s, 3 * t * t * s, t * t * t};
    return b[k];
  };
  // 103 is 25 groups of four and 3 left over, so both the groups and the remainder are covered.
  constexpr int kCount = 103;
  std::vector<XYZ> cloud;
  for (int n = 0; n < kCount; ++n)
    cloud.push_back(XYZ{float(n % 13) / 11.0f - 0.05f, float(n % 7) / 6.0f, float(n % 17) / 16.0f});
  std::unique_ptr<XYZStream, XYZStreamFree> stream(NewXYZStream(kCount));
  std::copy(cloud.begin(), cloud.end(), stream->Elements());
  ffd->Modify(stream.get());
  int outside = 0;
  for (int n = 0; n < kCount; ++n) {
    const XYZ& p = cloud[size_t(n)];
    XYZ want = p;
    if (p.x >= 0 && p.x <= 1) {
      double sum[3] = {0, 0, 0};
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
          for (int k = 0; k < 4; ++k) {
            // Sets out the order of the lattice: z picks the slowest index, y the middle one and x
            // the fastest.
            const double b = bernstein(p.z, i) * bernstein(p.y, j) * bernstein(p.x, k);
            const XYZ& q = lattice[size_t((i * 4 + j) * 4 + k)];
            sum[0] += b * q.x;
            sum[1] += b * q.y;
            sum[2] += b * q.z;
          }
      want = XYZ{float(sum[0]), float(sum[1]), float(sum[2])};
    } else {
      ++outside;
    }
    ExpectNear((*stream)[n], want, "point " + std::to_string(n), 1e-6f);
  }
  // Guards the test itself: if no sample fell outside, the rule that such points stay would not
  // have been tried.
  EXPECT_GT(outside, 0);
}

TEST_F(LatticeTest, FFDFlipMirrorsTheLatticeOnTheNamedAxis) {
  auto* ffd = MakeAs<FFD>("FFD { x_num = 2; y_num = 2; z_num = 2; }");
  ASSERT_NE(ffd, nullptr);
  std::unique_ptr<XYZStream, XYZStreamFree> stream(NewXYZStream(2));
  (*stream)[0] = XYZ{0, 0, 0};
  (*stream)[1] = XYZ{2, 2, 2};
  ffd->Modify(stream.get());
  // Code 4 mirrors x, here about 5, so the first point goes from 0 to 2 * 5 - 0 = 10 and its
  // opposite from 2 to 8.
  ffd->Flip(4, 5);
  EXPECT_NEAR(LatticeXYZ(ffd->points)[0].x, 10, 1e-5);
  // An unset position stands for the middle of the lattice, now (8 + 10) / 2 = 9, so the first
  // point goes from 10 to 8.
  ffd->Flip(4, kUnsetCoordinate);
  EXPECT_NEAR(LatticeXYZ(ffd->points)[0].x, 8, 1e-5) << "about the middle of its own extent";
  ffd->Flip(1, 0);
  EXPECT_NEAR(LatticeXYZ(ffd->points)[0].x, 8, 1e-5) << "other codes change nothing";
}

// ---- VFFDCircle and FFDCylinder ---------------------------------------------------------------

TEST_F(LatticeTest, VFFDCircleKeepsItsCountsInRange) {
  auto* disc = Over<VFFDCircle>("0, 0, 2, 2", "VFFDCircle { }");
  ASSERT_NE(disc, nullptr);
  disc->sNum = 4;
  disc->WhenAttributeChanged(&disc->sNum);
  // The two counts have different lower limits: 6 for sNum and 2 for rNum.
  EXPECT_EQ(disc->sNum, 6);
  disc->rNum = 0;
  disc->WhenAttributeChanged(&disc->rNum);
  EXPECT_EQ(disc->rNum, 2);
}

TEST_F(LatticeTest, AnUndeformedDiscKeepsPointsAtTheirRadius) {
  auto* disc = Over<VFFDCircle>("0, 0, 2, 2", "VFFDCircle { r_num = 3; s_num = 8; }");
  ASSERT_NE(disc, nullptr);
  float r = 0;
  // Disc sets the centre and gives the radius that the Lattice calls below need, so it has to come
  // first. For a square of side 2 the radius reaches the corners: √(1 + 1).
  ASSERT_TRUE(disc->Disc(r));
  ExpectNear(disc->center, {1, 1}, "the bounds' centre");
  EXPECT_NEAR(r, std::sqrt(2.0f), 1e-5);
  // One entry for the centre and 8 for each ring outside it: 1 + (3 - 1) * 8 = 17.
  ASSERT_EQ(disc->Lattice(true, r).size(), 17u);
  for (int k = 0; k < 40; ++k) {
    const double a = 2 * std::numbers::pi * k / 40;
    const float at = 0.9f * float(k % 5) / 4;
    const XY p{1 + at * float(std::cos(a)), 1 + at * float(std::sin(a))};
    const XY q = Moved(disc, p);
    // The radius is held to 1e-4 but the position only to 0.05, so a point may slide a little
    // round the circle as long as its distance from the centre stays.
    EXPECT_NEAR(std::hypot(q.x - 1, q.y - 1), at, 1e-4) << "radius kept at sector angle " << a;
    EXPECT_NEAR(q.x, p.x, 0.05f);
    EXPECT_NEAR(q.y, p.y, 0.05f);
  }
  // Near the centre a point goes to the centre entry.
  disc->Lattice(false, r)[0] = XY{1.5f, 1};
  // The point is about 0.0022 from the centre, too near for its angle to count. It takes the
  // centre entry exactly; carrying its offset along would give (1.502, 0.999).
  ExpectNear(Moved(disc, {1.002f, 0.999f}), {1.5f, 1}, "to the lattice's centre");
}

TEST_F(LatticeTest, MovingARingOutwardsBulgesTheShape) {
  auto* disc = Over<VFFDCircle>("0, 0, 2, 2", "VFFDCircle { }");
  ASSERT_NE(disc, nullptr);
  OutlineCurveLine* line = Line({{1.5f, 1, 0}, {1, 1.5f, 0}});
  // This first pass builds the lattice, so disc->points can be read afterwards.
  Deform(disc, line);
  std::span<XY> lattice = LatticeXY(disc->points);
  ASSERT_EQ(lattice.size(), 7u);
  // Entry 0 is the centre and stays. The other six form the single ring and are moved to twice
  // their distance from (1, 1).
  for (size_t i = 1; i < lattice.size(); ++i)
    lattice[i] = XY{1 + 2 * (lattice[i].x - 1), 1 + 2 * (lattice[i].y - 1)};
  const XY q = Moved(disc, {1.5f, 1});
  // The offset (0.5, 0) from the centre (1, 1) doubles to (1, 0), which gives (2, 1).
  ExpectNear(q, {2, 1}, "a ring twice as wide doubles the radius");
}

TEST_F(LatticeTest, AFittedCylinderLeavesAnObjectAroundItsOwnAxisInPlace) {
  auto* cylinder = MakeAs<FFDCylinder>("FFDCylinder { s_num = 8; r_num = 3; h_num = 3; }");
  ASSERT_NE(cylinder, nullptr);
  std::vector<XYZ> cloud;
  for (int i = 0; i < 60; ++i) {
    const double a = 0.37 * i;
    const float r = float(i % 4) * 0.6f;
    // The points wind round the vertical line x = 5, z = 5 at radii from 0 to 1.8 and heights from
    // 0 to 2, so an axis left at the origin would be noticed.
    cloud.push_back(XYZ{5 + r * float(std::cos(a)), float(i % 6) * 0.4f, 5 + r * float(std::sin(a))});
  }
  std::unique_ptr<XYZStream, XYZStreamFree> stream(NewXYZStream(int(cloud.size())));
  std::copy(cloud.begin(), cloud.end(), stream->Elements());
  cylinder->Modify(stream.get());
  // The points are not spread evenly round the line, so the fitted axis may be slightly off 5. The
  // radii below are therefore measured from the axis that was found.
  EXPECT_NEAR(cylinder->axis.x, 5, 0.1f);
  EXPECT_NEAR(cylinder->axis.z, 5, 0.1f);
  for (size_t i = 0; i < cloud.size(); ++i) {
    const XYZ q = (*stream)[int(i)];
    EXPECT_NEAR(std::hypot(q.x - cylinder->axis.x, q.z - cylinder->axis.z),
                std::hypot(cloud[i].x - cylinder->axis.x, cloud[i].z - cylinder->axis.z), 1e-3)
        << "radius of point " << i;
    EXPECT_NEAR(q.y, cloud[i].y, 1e-4);
  }
  cylinder->hNum = 1;
  cylinder->WhenAttributeChanged(&cylinder->hNum);
  EXPECT_EQ(cylinder->hNum, 2);
  // A negative radius marks the cylinder as not fitted. Changing a count sets it back to that,
  // together with raising hNum to its lower limit of 2.
  EXPECT_LT(cylinder->radius, 0) << "fitted again after a change";
}

}  // namespace lattice_tests
