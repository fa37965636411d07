// Trusses: the chords, end rings and webs of each cross-section and
// pattern, the placement along the guide line, rebuilding after changes,
// the colours of the frames, the cap on the section count, and the web of
// a curved truss.
#include "engine/3d/objects/architecture/truss.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/3d/geometry/line_set.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/script/script_context.h"
#include "tests/3d/geometry/face_set_test_support.h"
#include "tests/3d/objects/architecture/architecture_draw_support.h"
#include "tests/3d/objects/walkthrough/walkthrough_test_support.h"

namespace {

using face_set_test::Elements;
using face_set_test::Entries;
using face_set_test::Near;
using walkthrough_test::WalkthroughFixture;

// The y of every point of chord j (c points a chord).
std::vector<float> ChordHeights(const LineSet* frame, int j, int c) {
  std::vector<float> out;
  for (int i = 0; i < c; ++i) out.push_back((*frame->points)[j * c + i].y);
  return out;
}

// The polylines of an index, each without its terminator.
std::vector<std::vector<int32_t>> Polylines(const IntegerStream* index) {
  std::vector<std::vector<int32_t>> out(1);
  for (int32_t entry : Entries(index)) {
    if (entry < 0)
      out.emplace_back();
    else
      out.back().push_back(entry);
  }
  out.pop_back();
  return out;
}

class Trusses : public WalkthroughFixture {
 protected:
  // A truss along the line from `from` to `to`, initialised.
  Truss* NewTruss(XYZ from, XYZ to, int32_t sections, float sectionLength, uint16_t shape = kTrussRect,
                  uint16_t pattern = kTrussPatternDefault) {
    auto* truss = NewOf<Truss>("Truss", "truss", world_);
    Refer<NamedObject>(truss, truss->outline, Line(truss, {from, to}, true));
    truss->section_num = sections;
    truss->section_length = sectionLength;
    truss->truss_shape = shape;
    truss->pattern = pattern;
    truss->Initialize();
    truss->BuildTrussFrames();
    return truss;
  }
};

TEST_F(Trusses, WithoutSectionsEachChordHasTwoPointsAndThereIsNoWeb) {
  Truss* truss = NewTruss({0, 0, 0}, {0, 10, 0}, 0, 0);
  LineSet* main = truss->Frame("main_frame");
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->flags & kObjInternal);
  EXPECT_EQ(truss->Frame("sub_frame"), nullptr);
  ASSERT_EQ(ElementCount(main->points), 8);
  for (int j = 0; j < 4; ++j) EXPECT_EQ(ChordHeights(main, j, 2), (std::vector<float>{0, 10})) << j;
  // The closed rings at both ends, then the four chords.
  EXPECT_EQ(Polylines(main->index), (std::vector<std::vector<int32_t>>{
                                        {0, 2, 4, 6, 0}, {1, 3, 5, 7, 1}, {0, 1}, {2, 3}, {4, 5}, {6, 7}}));
  EXPECT_EQ(main->size, 4.0f);
}

TEST_F(Trusses, ChordsAndWebsFollowTheSectionsAndThePattern) {
  struct Case {
    int32_t sections;
    float sectionLength;
    uint16_t pattern;
    std::vector<float> even, offset;  // chords 0 and 1
    std::vector<int32_t> webA;
  };
  const Case cases[] = {
      {3, 2, kTrussPatternDefault, {0, 4, 8, 10}, {0, 2, 6, 10}, {0, 5, 1, 6, 2, 7}},
      {3, 2, kTrussPatternN, {0, 4, 8, 10}, {0, 4, 8, 10}, {0, 5, 1, 6, 2, 7}},
      // Six sections of 2: the last inner point of the even chords reaches the end.
      {-1, 2, kTrussPatternDefault, {0, 2, 4, 6, 8, 10, 10}, {0, 1, 3, 5, 7, 9, 10}, {0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13}},
  };
  for (const Case& c : cases) {
    Truss* truss = NewTruss({0, 0, 0}, {0, 10, 0}, c.sections, c.sectionLength, kTrussRect, c.pattern);
    const LineSet* main = truss->Frame("main_frame");
    const LineSet* sub = truss->Frame("sub_frame");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(sub, nullptr);
    const int chord = int(c.even.size());
    EXPECT_EQ(ChordHeights(main, 0, chord), c.even) << c.sections;
    EXPECT_EQ(ChordHeights(main, 2, chord), c.even) << c.sections;
    EXPECT_EQ(ChordHeights(main, 1, chord), c.offset) << c.sections;
    EXPECT_EQ(ChordHeights(main, 3, chord), c.offset) << c.sections;
    const auto webs = Polylines(sub->index);
    ASSERT_EQ(webs.size(), 4u);
    EXPECT_EQ(webs[0], c.webA) << c.sections;
    EXPECT_NE(sub->index, main->index);
    EXPECT_EQ(Elements(sub->points).size(), Elements(main->points).size());
    Drop(truss);
  }
}

TEST_F(Trusses, TriangleAndCrossedWebs) {
  // A triangle of derived sections stops each web one point short.
  Truss* triangle = NewTruss({0, 0, 0}, {0, 10, 0}, -1, 2, kTrussTriangle);
  const auto derived = Polylines(triangle->Frame("sub_frame")->index);
  ASSERT_EQ(derived.size(), 3u);
  for (const auto& web : derived) EXPECT_EQ(web.size(), 2u * 6 - 1);
  Drop(triangle);
  triangle = NewTruss({0, 0, 0}, {0, 10, 0}, 4, 2, kTrussTriangle);
  for (const auto& web : Polylines(triangle->Frame("sub_frame")->index)) EXPECT_EQ(web.size(), 8u);
  // The chords stand on an equilateral triangle of side `size` about the axis.
  const std::vector<XYZ> corners = Elements(triangle->Frame("main_frame")->points);
  EXPECT_NEAR(Distance(corners[0], corners[5]), 5.0f, 1e-3f);
  EXPECT_NEAR(Distance(corners[5], corners[10]), 5.0f, 1e-3f);
  Drop(triangle);
  Truss* crossed = NewTruss({0, 0, 0}, {0, 10, 0}, 4, 2, kTrussIShape, kTrussPatternX);
  EXPECT_EQ(Polylines(crossed->Frame("sub_frame")->index),
            (std::vector<std::vector<int32_t>>{{0, 6, 2, 8, 4}, {5, 1, 7, 3, 9}}));
}

TEST_F(Trusses, TheGirderIsPlacedOnTheGuideSegment) {
  // Along +x from (1, 2, 3): the girder's +y turns onto +x.
  Truss* truss = NewTruss({1, 2, 3}, {11, 2, 3}, 0, 0);
  const std::vector<XYZ> p = Elements(truss->Frame("main_frame")->points);
  // Chord 0 sits at (h, h) of the cross-section, h = 2.5: the quarter turn
  // about -z carries its x onto -y.
  EXPECT_TRUE(Near(p[0], XYZ{1, 2 - 2.5f, 3 + 2.5f}, 1e-3f));
  EXPECT_NEAR(p[1].x, 11, 1e-3f);
  EXPECT_NEAR(Distance(p[0], p[1]), 10, 1e-3f);
  Drop(truss);
  // Straight down: a half turn about x.
  truss = NewTruss({0, 0, 0}, {0, -10, 0}, 0, 0);
  const std::vector<XYZ> down = Elements(truss->Frame("main_frame")->points);
  EXPECT_TRUE(Near(down[1], XYZ{2.5f, -10, -2.5f}, 1e-3f));
}

TEST_F(Trusses, ReshapingRebuildsAndColoursChangeInPlace) {
  Truss* truss = NewTruss({0, 0, 0}, {0, 10, 0}, 3, 2);
  truss->section_num = 2;
  truss->WhenAttributeChanged(&truss->section_num);
  EXPECT_EQ(truss->built, 0);
  EXPECT_EQ(truss->Frame("main_frame"), nullptr);
  XYZWHD box{};
  truss->BoundBoxBeforeTransform(box, 0);
  EXPECT_EQ(truss->built, 1);
  EXPECT_NEAR(box.h, 10, 1e-4f);
  EXPECT_EQ(ElementCount(truss->Frame("main_frame")->points), 12);
  // A guide changed in place builds again at the next need.
  dynamic_cast<OutlineCurve*>(truss->outline)->SetControlPoints(std::vector<XYZ>{{0, 0, 0}, {0, 20, 0}});
  truss->BuildTrussFrames();
  EXPECT_EQ(ChordHeights(truss->Frame("main_frame"), 0, 3).back(), 20);
  // A web colour without alpha builds a web without colours; SetTrussColor
  // paints both frames.
  truss->sub_color = RGBA{10, 20, 30, 0};
  truss->section_num = 3;
  truss->WhenAttributeChanged(&truss->section_num);
  truss->BuildTrussFrames();
  EXPECT_EQ(truss->Frame("sub_frame")->colors, nullptr);
  EXPECT_NE(truss->Frame("main_frame")->colors, nullptr);
  truss->SetTrussColor(RGBA{1, 2, 3, 4});
  for (const char* name : {"main_frame", "sub_frame"}) {
    ASSERT_EQ(ElementCount(truss->Frame(name)->colors), 1) << name;
    EXPECT_EQ((*truss->Frame(name)->colors)[0], (RGBA{1, 2, 3, 4})) << name;
  }
  truss->thick = 7;
  truss->WhenAttributeChanged(&truss->thick);
  EXPECT_EQ(truss->Frame("main_frame")->size, 7);
}

TEST_F(Trusses, AGuideThatIsNoLineOrTooShortBuildsNothing) {
  auto* truss = NewOf<Truss>("Truss", "truss", world_);
  truss->Initialize();
  truss->BuildTrussFrames();
  EXPECT_EQ(truss->built, 0);
  Refer<NamedObject>(truss, truss->outline, Line(truss, {{0, 0, 0}}, true));
  truss->BuildTrussFrames();
  EXPECT_EQ(truss->built, 0);
  EXPECT_TRUE(ChildrenOf(truss).size() == 1u);
}

TEST_F(Trusses, AHugeSectionCountIsRefusedBeforeAnythingIsMade) {
  for (auto [sections, length] : {std::pair{-1, 1e-7f}, std::pair{2147483647, 2.0f}}) {
    Truss* truss = NewTruss({0, 0, 0}, {0, 1000, 0}, sections, length);
    EXPECT_EQ(truss->Frame("main_frame"), nullptr) << sections;
    EXPECT_EQ(truss->built, 1) << "refused once, not at every draw";
    Drop(truss);
  }
}

TEST_F(Trusses, SizeAndThickMustBePositive) {
  Truss* truss = NewTruss({0, 0, 0}, {0, 10, 0}, 0, 0);
  TaggedValue zero(KernelType(kKernelFloat), FloatValue(0));
  EXPECT_FALSE(truss->AllowAttrChange(&truss->size, zero));
  EXPECT_FALSE(truss->AllowAttrChange(&truss->thick, zero));
  TaggedValue one(KernelType(kKernelFloat), FloatValue(1));
  EXPECT_TRUE(truss->AllowAttrChange(&truss->size, one));
}

TEST_F(Trusses, ACurvedTrussWebAlternatesBetweenItsOutlines) {
  auto* curved = NewOf<CurvedTruss>("CurvedTruss", "curved", world_);
  Refer<NamedObject>(curved, curved->outline1, Line(curved, {{0, 0, 0}, {10, 0, 0}}, true));
  Refer<NamedObject>(curved, curved->outline2, Line(curved, {{0, 5, 0}, {10, 5, 0}}, true));
  curved->section_num = 2;
  curved->Initialize();
  curved->ComputeCurvedTrussWeb();
  const std::vector<XYZ> expected{{0, 0, 0}, {2.5f, 5, 0}, {5, 0, 0}, {7.5f, 5, 0}, {10, 0, 0}};
  ASSERT_EQ(curved->WebPoints().size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_TRUE(Near(curved->WebPoints()[k], expected[k], 1e-3f)) << k;
  // A derived count: sections of 4 along 10 give three pairs, the second
  // outline sampled half a section on.
  curved->section_num = -1;
  curved->section_length = 4;
  curved->WhenAttributeChanged(&curved->section_length);
  curved->ComputeCurvedTrussWeb();
  ASSERT_EQ(curved->WebPoints().size(), 6u);
  EXPECT_TRUE(Near(curved->WebPoints()[1], XYZ{2, 5, 0}, 1e-3f));
  EXPECT_TRUE(Near(curved->WebPoints()[4], XYZ{8, 0, 0}, 1e-3f));
  // A profile turns the chords and bars into line sets.
  curved->cross_section = Line(curved, {{0, 0, 0}, {1, 0, 0}}, false);
  curved->cross_section->AddRefObject(curved);
  curved->BuildCurvedTrussLines();
  int lines = 0;
  for (TreeNode* node : ChildrenOf(curved)) lines += dynamic_cast<LineSet*>(node) ? 1 : 0;
  EXPECT_EQ(lines, 4);
}

}  // namespace

namespace {

// Trusses drawn on an off-screen context, one unit a pixel.
class TrussDrawing : public architecture_test::ArchitectureDrawing {};

TEST_F(TrussDrawing, TheFramesAreDrawnInTheirColours) {
  // An L girder standing up the middle: chords at x = 6 and x = 26 in the
  // view's plane, the third behind it.
  auto* truss = dynamic_cast<Truss*>(context_.GetObjectClass("Truss")->NewObject("truss", world_));
  auto* guide = architecture_test::Lines::Line(truss, {{6, 2, 0}, {6, 30, 0}}, true);
  truss->outline = guide;
  guide->AddRefObject(truss);
  truss->truss_shape = kTrussLShape;
  truss->size = 20;
  truss->section_num = 3;
  truss->color = RGBA{255, 0, 0, 255};
  truss->sub_color = RGBA{0, 255, 0, 255};
  truss->Initialize();
  Wipe();
  truss->Draw(0, world_, 0, nullptr, 0);
  const os::Color32 red = os::Color32::FromRGB(255, 0, 0);
  EXPECT_EQ(At(6, 16), red);
  EXPECT_EQ(At(26, 16), red);
  const int all = CountNot(kWhite);
  int green = 0;
  for (int x = 8; x < 25; ++x)
    for (int y = 3; y < 29; ++y) green += At(x, y) == os::Color32::FromRGB(0, 255, 0) ? 1 : 0;
  EXPECT_GT(green, 20) << "the web between the chords";
  EXPECT_GT(all, green);
}

}  // namespace

namespace {

class CurvedTrussDrawing : public architecture_test::ArchitectureDrawing {};

TEST_F(CurvedTrussDrawing, ChordsAndBarsAreThickPixelsWideAndTheWebRunsBetween) {
  auto* curved = dynamic_cast<CurvedTruss*>(context_.GetObjectClass("CurvedTruss")->NewObject("curved", world_));
  curved->outline1 = architecture_test::Lines::Line(curved, {{4, 2, 0}, {4, 30, 0}}, true);
  curved->outline2 = architecture_test::Lines::Line(curved, {{28, 2, 0}, {28, 30, 0}}, true);
  curved->outline1->AddRefObject(curved);
  curved->outline2->AddRefObject(curved);
  curved->section_num = 2;
  curved->color = RGBA{255, 0, 0, 255};
  curved->sub_color = RGBA{0, 0, 255, 255};
  curved->Initialize();
  Wipe();
  curved->Draw(0, world_, 0, nullptr, 0);
  const os::Color32 red = os::Color32::FromRGB(255, 0, 0), blue = os::Color32::FromRGB(0, 0, 255);
  EXPECT_EQ(At(4, 10), red);
  EXPECT_EQ(At(28, 16), red);
  EXPECT_EQ(At(20, 1), red) << "the bar joining the first points";
  int reds = 0, blues = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      reds += At(x, y) == red ? 1 : 0;
      blues += At(x, y) == blue ? 1 : 0;
    }
  // Two chords and two bars of about 4 pixels: far from filling the view
  // (1024 pixels).
  EXPECT_LT(reds, 600);
  EXPECT_GT(blues, 20);
}

}  // namespace
