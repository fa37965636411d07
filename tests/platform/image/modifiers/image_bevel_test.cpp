// The bevel: the light of the outline from the way each edge faces the
// light, the band carried inward, the lighting by strength, the growing
// styles, the refused attributes and the script class.
#include "engine/platform/image/modifiers/image_bevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/name_enum_value.h"
#include "engine/script/types/type_enum.h"
#include "tests/platform/drawable_script_fixture.h"

namespace {

RGBA BevelGrey(uint8_t v, uint8_t alpha = 255) { return RGBA{v, v, v, alpha}; }

// A picture of w x h pixels (rows bottom-up as in memory).
struct BevelPicture {
  BevelPicture(int width, int height, RGBA fill) : w(width), h(height), pixels(size_t(width * height), fill) {}
  RGBA& At(int x, int y) { return pixels[size_t(y * w + x)]; }
  int w, h;
  std::vector<RGBA> pixels;
};

class BevelTest : public ::testing::Test {
 protected:
  ~BevelTest() override { TreeNode::Free(bevel); }
  // A sharp bevel one pixel deep: no blur of the light, no softening.
  void Sharp() {
    bevel->width = 1;
    bevel->hardness = 10;
    bevel->smooth = 0;
  }
  bool Run(const BevelPicture& in) {
    w = in.w;
    h = in.h;
    out.reset();
    return bevel->ModifyObjectImage(out, in.pixels.data(), w, h);
  }
  RGBA Out(int x, int y) const { return reinterpret_cast<const RGBA*>(out.get())[y * w + x]; }

  ImageBevel* bevel = new ImageBevel(0, nullptr, nullptr);
  PixelBlock out;
  int w = 0, h = 0;
};

TEST(BevelProfile, LastPassRisesAndTheThirdFromLastDips) {
  const std::vector<std::vector<int>> profiles = {
      {200}, {200, 200}, {200, 200, 200}, {200, 200, 200, 235}, {200, 200, 200, 200, 235},
      {200, 200, 200, 160, 200, 235}};
  for (const auto& expected : profiles) {
    const int width = int(expected.size());
    std::vector<int> profile;
    for (int pass = 0; pass < width; ++pass) profile.push_back(ImageBevel::ProfileValue(width, pass));
    EXPECT_EQ(profile, expected) << "width " << width;
  }
}

// Grey 128 lit by white and shaded by black: the light side of the square
// (left column and last memory row with the light at 45 degrees) rises,
// the other side falls, and the inner pixels keep their colour.
TEST_F(BevelTest, OutlineIsLitByTheWayItsEdgeFacesTheLight) {
  struct Case {
    double angle;
    int strength, strength2;
    uint8_t left, right, firstRow, lastRow;
  };
  const Case cases[] = {
      {0.785398163397448, 100, 100, 158, 96, 96, 158},  // light values 191 and 64
      {0.0, 100, 100, 190, 64, 128, 128},               // 255 and 0 across; the rows face sideways
      {0.785398163397448, 0, 100, 128, 96, 96, 128},    // no light: the lit side stays
      {0.785398163397448, 100, 0, 158, 128, 128, 158},  // no shade: the shaded side stays
  };
  for (const Case& c : cases) {
    Sharp();
    bevel->angle = c.angle;
    bevel->strength = c.strength;
    bevel->strength2 = c.strength2;
    BevelPicture square(10, 10, BevelGrey(128));
    ASSERT_TRUE(Run(square));
    ASSERT_EQ(w, 10);
    EXPECT_EQ(Out(0, 5), BevelGrey(c.left)) << c.angle << " " << c.strength << " " << c.strength2;
    EXPECT_EQ(Out(9, 5), BevelGrey(c.right));
    EXPECT_EQ(Out(5, 0), BevelGrey(c.firstRow));
    EXPECT_EQ(Out(5, 9), BevelGrey(c.lastRow));
    EXPECT_EQ(Out(1, 5), BevelGrey(c.left)) << "the band's pass takes the light of its outline";
    EXPECT_EQ(Out(5, 5), BevelGrey(128)) << "beyond the band";
  }
}

// An inside pixel whose only outline neighbour is diagonal: the carry
// reaches it through all eight neighbours, but with ridge only along rows
// and columns.
TEST_F(BevelTest, RidgeCarriesAlongRowsAndColumnsOnly) {
  BevelPicture picture(8, 8, BevelGrey(128));
  picture.At(4, 3) = picture.At(4, 4) = BevelGrey(128, 0);
  Sharp();
  ASSERT_TRUE(Run(picture));
  EXPECT_EQ(Out(2, 2), BevelGrey(96)) << "fed by the shaded edge at (3, 3)";
  EXPECT_EQ(Out(4, 3).alpha, 0) << "a transparent pixel stays transparent";
  bevel->ridge = true;
  ASSERT_TRUE(Run(picture));
  EXPECT_EQ(Out(2, 2), BevelGrey(128));
}

// With its initial values (a band 6 deep, blurred light, softened edge)
// the bevel lights the side that faces the light and shades the other.
TEST_F(BevelTest, InitialBevelLightsOneSideAndShadesTheOther) {
  BevelPicture picture(30, 30, BevelGrey(0, 0));
  for (int y = 5; y < 25; ++y)
    for (int x = 5; x < 25; ++x) picture.At(x, y) = BevelGrey(128);
  ASSERT_TRUE(Run(picture));
  EXPECT_GT(Out(6, 15).red, 140) << "the left side faces the light";
  EXPECT_LT(Out(23, 15).red, 116) << "the right side faces away";
  EXPECT_GT(Out(15, 23).red, 140) << "the last memory row faces the light";
  EXPECT_NEAR(Out(15, 15).red, 128, 2) << "beyond the band only the blur's trace";
  EXPECT_EQ(Out(2, 2).alpha, 0);
}

TEST_F(BevelTest, GrowingStylesReportTheGrowthTheyGive) {
  bevel->style = kBevelChrome;
  for (int smooth : {0, 3, 20}) {
    bevel->smooth = smooth;
    int sw = 12, sh = 9, dx = 0, dy = 0;
    bevel->ModifySize(sw, sh, dx, dy);
    ASSERT_TRUE(Run(BevelPicture(12, 9, BevelGrey(128))));
    EXPECT_EQ(w, sw) << "smooth " << smooth;
    EXPECT_EQ(h, sh);
    EXPECT_EQ(w, 12 + 2 * smooth);
    EXPECT_EQ(dx, -smooth);
    EXPECT_EQ(dy, -smooth);
  }
  bevel->style = kBevelRounded;
  int sw = 12, sh = 9, dx = 5, dy = 5;
  bevel->ModifySize(sw, sh, dx, dy);
  EXPECT_EQ(sw, 12);
  EXPECT_EQ(dx, 0);
}

TEST_F(BevelTest, TwoToneAndErodingStylesShapeTheBand) {
  Sharp();
  bevel->style = kBevelChrome;
  ASSERT_TRUE(Run(BevelPicture(10, 10, BevelGrey(128))));
  EXPECT_EQ(Out(0, 5), BevelGrey(255)) << "full light";
  EXPECT_EQ(Out(9, 5), BevelGrey(0)) << "full shade";
  EXPECT_EQ(Out(5, 5), BevelGrey(128));
  bevel->style = kBevelWideHollow;
  ASSERT_TRUE(Run(BevelPicture(10, 10, BevelGrey(128))));
  EXPECT_EQ(Out(5, 5).alpha, 0) << "the hollow inside";
  EXPECT_EQ(Out(0, 5).alpha, 255) << "the outline at depth 0";
}

TEST(BevelRefusal, AttributesOutOfRangeAreRefusedAndLogged) {
  testing_support::DrawableScriptHost host;
  const BevelPicture picture(4, 4, BevelGrey(128));
  auto run = [&](ImageBevel& bevel) {
    PixelBlock out;
    int w = 4, h = 4;
    const bool done = bevel.ModifyObjectImage(out, picture.pixels.data(), w, h);
    EXPECT_EQ(done, bool(out));
    EXPECT_EQ(w, 4);
    return done;
  };
  for (auto set : {+[](ImageBevel& b) { b.hardness = 11; }, +[](ImageBevel& b) { b.width = 256; },
                   +[](ImageBevel& b) { b.strength = -1; }, +[](ImageBevel& b) { b.strength2 = 101; }}) {
    auto* bevel = new ImageBevel(0, "edge", nullptr);
    set(*bevel);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(run(*bevel));
    bevel->style = kBevelChrome;
    int sw = 4, sh = 4, dx = 0, dy = 0;
    bevel->ModifySize(sw, sh, dx, dy);
    EXPECT_EQ(sw, 4) << "a refused bevel grows nothing";
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ImageBevel \"edge\": "), std::string::npos);
    TreeNode::Free(bevel);
  }
  auto* bevel = new ImageBevel(0, nullptr, nullptr);
  bevel->width = -3;
  EXPECT_TRUE(run(*bevel)) << "a negative width counts as 0";
  TreeNode::Free(bevel);
}

TEST(BevelScriptClass, ScriptsSetTheBevelAndItsStylesKeepTheirOrder) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  auto* styles = dynamic_cast<TypeEnum*>(RegisteredType("BevelStyle"));
  ASSERT_NE(styles, nullptr);
  std::vector<std::string> names;
  std::vector<int> codes;
  for (NameEnumValue* e = styles->FirstEnumerator(); e; e = styles->NextEnumerator(e)) {
    names.emplace_back(e->Name());
    codes.push_back(e->code);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Rounded", "Flat", "Wide", "Glass", "Glass2", "Button", "Button2",
                                             "GrowInner", "DarkInner", "Chrome", "Metalic", "BlackOutline",
                                             "WideErode", "WideHollow", "HollowContour", "Router"}));
  EXPECT_EQ(codes, (std::vector<int>{0, 8, 15, 1, 4, 14, 2, 11, 3, 5, 6, 7, 9, 10, 12, 13}));
  auto* cls = dynamic_cast<ImageModifierClassType*>(RegisteredType("ImageBevel"));
  ASSERT_NE(cls, nullptr);
  EXPECT_STREQ(cls->ClassifiedGroup(), "Bevel");
  EXPECT_STREQ(cls->DisplayName(), "Bevel");
  EXPECT_FALSE(cls->Listed());
  ASSERT_EQ(host.Compile("object b: ImageBevel { bevel_style = Glass2; width = 3; ridge = True; smooth = 7; }"), 0);
  auto* bevel = dynamic_cast<ImageBevel*>(NamedObjectOf(host.Root()->MyChild("b")));
  ASSERT_NE(bevel, nullptr);
  EXPECT_EQ(bevel->style, kBevelGlass2);
  EXPECT_EQ(bevel->width, 3);
  EXPECT_TRUE(bevel->ridge);
  EXPECT_EQ(bevel->smooth, 7);
  EXPECT_EQ(bevel->hardness, 8);
  EXPECT_EQ(bevel->lightColor, (RGBA{255, 255, 255, 255}));
  EXPECT_DOUBLE_EQ(bevel->angle, 0.785398163397448);
  EXPECT_FALSE(bevel->SupportImageModify());
  EXPECT_EQ(bevel->ModifyPriority(), 1);
  host.Root()->FreeChildren();
}

}  // namespace
