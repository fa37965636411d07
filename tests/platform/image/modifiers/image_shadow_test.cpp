// The drop shadow: the silhouette without feather, the growth and the
// rings of the outward styles, the inward styles, the object drawn over
// its shadow, the fade curve, and the script class with its style names.
#include "engine/platform/image/modifiers/image_shadow.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "engine/platform/draw/color.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/platform/outline.h"
#include "engine/script/types/type_enum.h"
#include "tests/platform/drawable_script_fixture.h"

namespace shadow_testing {
namespace {

// Builds shadows from small solid pictures and reads single pixels whose distance from the
// silhouette's edge is known. The fixture's Run passes a picture to the modifier and copies the
// result with its new size, since outward styles enlarge the picture by the feather on each side
// and inward ones keep its size. Expected values follow from the style, feather, offset, opacity
// and threshold set on the modifier. ModifySize is checked beside the pixels, as both must arrive
// at the same size.
constexpr RGBA kOpaque{200, 40, 40, 255};

struct Shadowed {
  std::vector<RGBA> pixels;  // rows bottom-up
  int width = 0;
  int height = 0;
  // Takes x before y and counts y from the bottom row. It does not check the bounds, so tests
  // assert the size before they read pixels near the edges.
  RGBA At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

class ShadowTest : public ::testing::Test {
 protected:
  // The shadow is created outside the host's tree, so freeing the root's children does not reach
  // it and it is freed by itself.
  ~ShadowTest() override {
    host.Root()->FreeChildren();
    TreeNode::Free(shadow);
  }
  // s.width and s.height go in as the picture's size and come back as the result's. The pixels are
  // copied because the block is released when the function returns; a null block leaves them
  // empty.
  Shadowed Run(const std::vector<RGBA>& in, int w, int h) {
    PixelBlock out;
    Shadowed s{{}, w, h};
    EXPECT_TRUE(shadow->ModifyObjectImage(out, in.data(), s.width, s.height));
    const auto* p = reinterpret_cast<const RGBA*>(out.get());
    if (p) s.pixels.assign(p, p + size_t(s.width) * size_t(s.height));
    return s;
  }
  testing_support::DrawableScriptHost host;
  ImageShadow* shadow = new ImageShadow(0, nullptr, nullptr);
};

TEST_F(ShadowTest, WithoutFeatherOutwardIsTheSilhouetteInTheShadowColour) {
  shadow->style = kShadowOutward;
  shadow->feather = 0;
  shadow->shadowColor = AllocColor(10, 20, 30);
  // The alphas 21 and 20 lie on either side of the initial threshold: 21 belongs to the silhouette
  // and 20 does not.
  const std::vector<RGBA> in = {RGBA{1, 2, 3, 255}, RGBA{1, 2, 3, 21},  RGBA{1, 2, 3, 20},
                                RGBA{1, 2, 3, 0},   RGBA{9, 9, 9, 100}, RGBA{9, 9, 9, 255}};
  const Shadowed s = Run(in, 3, 2);
  ASSERT_EQ(s.width, 3);
  ASSERT_EQ(s.height, 2);
  // Pixels outside the silhouette still take the shadow's colour and differ in the alpha alone.
  const RGBA on{10, 20, 30, 255}, off{10, 20, 30, 0};
  EXPECT_EQ(s.pixels, (std::vector<RGBA>{on, on, off, off, on, on})) << "alpha above 20, a hard edge";
  shadow->opacity = 0.5f;
  // 255 x 0.5 = 127.5, stored as 127.
  EXPECT_EQ(Run(in, 3, 2).pixels[0], (RGBA{10, 20, 30, 127}));
}

TEST_F(ShadowTest, OutwardRingsFallAcrossTheFeather) {
  shadow->style = kShadowOutward;
  // The feather keeps its initial 10, so the result is 100 + 2 x 10 by 50 + 2 x 10 and the
  // silhouette covers columns 10 to 109 and rows 10 to 59.
  const Shadowed s = Run(std::vector<RGBA>(100 * 50, kOpaque), 100, 50);
  ASSERT_EQ(s.width, 120);
  ASSERT_EQ(s.height, 70);
  int w = 100, h = 50, dx = 0, dy = 0;
  shadow->ModifySize(w, h, dx, dy);
  EXPECT_EQ(w, 120);
  EXPECT_EQ(dx, -10);
  EXPECT_EQ(dy, -10);
  EXPECT_EQ(s.At(60, 35).alpha, 255) << "inside the silhouette";
  // Ring i lies i + 1 steps out with alpha (10 - i) x 255 / 11, a straight
  // ramp that the softening keeps: 5 steps out (ring 4) is 139.
  EXPECT_NEAR(s.At(60, 5).alpha, 139, 2);
  // Column 3 is 7 steps left of the silhouette, in ring 6, with the alpha (10 - 6) x 255 / 11 =
  // 92.
  EXPECT_NEAR(s.At(3, 35).alpha, 4 * 255 / 11, 2);
  EXPECT_EQ(s.At(0, 0).alpha, 0) << "20 steps from the corner";
  EXPECT_EQ(s.At(60, 5).red, 0) << "in the shadow colour";
  EXPECT_EQ(shadow->ModifyPriority(), 5);
}

TEST_F(ShadowTest, InwardStylesKeepTheSizeAndShrinkTheSilhouette) {
  shadow->style = kShadowInward;
  shadow->feather = 6;
  Shadowed s = Run(std::vector<RGBA>(40 * 40, kOpaque), 40, 40);
  ASSERT_EQ(s.width, 40);
  EXPECT_EQ(s.At(20, 20).alpha, 255);
  EXPECT_LT(s.At(0, 20).alpha, s.At(3, 20).alpha) << "the rings rise from the picture's edge";
  // The priority depends on the style: 1 here, where the size is kept, and 5 for the outward style
  // that enlarges the picture.
  EXPECT_EQ(shadow->ModifyPriority(), 1);
  // Below full opacity no pixel is opaque: the rings change nothing.
  shadow->opacity = 0.5f;
  s = Run(std::vector<RGBA>(40 * 40, kOpaque), 40, 40);
  EXPECT_NEAR(s.At(20, 20).alpha, 127, 1);
  EXPECT_NEAR(s.At(3, 20).alpha, 127, 1);
}

TEST_F(ShadowTest, ObjOutwardDrawsTheObjectOverItsBlurredShadow) {
  shadow->style = kShadowObjOutward;
  shadow->feather = 4;
  const Shadowed s = Run(std::vector<RGBA>(20 * 20, kOpaque), 20, 20);
  // 20 + 2 x 4 = 28; the object covers 4 to 23 both ways, so column 2 shows shadow alone.
  ASSERT_EQ(s.width, 28);
  ASSERT_EQ(s.height, 28);
  EXPECT_EQ(s.At(14, 14), kOpaque);
  EXPECT_EQ(s.At(4, 4), kOpaque) << "the object's corner, unshifted";
  EXPECT_GT(s.At(2, 14).alpha, 0);
  EXPECT_EQ(s.At(2, 14).red, 0);
  // An offset to the right moves the shadow, not the object.
  shadow->offset = 10;
  const Shadowed moved = Run(std::vector<RGBA>(20 * 20, kOpaque), 20, 20);
  // The shadow with its feather runs from 10 - 4 = 6 to 20 + 10 + 4 = 34. The object starts at 0,
  // so together they need 34 columns, and no room for the feather is left of the object.
  EXPECT_EQ(moved.width, 20 + 8 + 6);
  EXPECT_EQ(moved.At(0, 14), kOpaque) << "the object at the left edge";
  EXPECT_GT(moved.At(32, 14).alpha, 0) << "the shadow to its right";
  EXPECT_EQ(moved.At(32, 14).red, 0);
}

TEST_F(ShadowTest, AFadeCurveOfOneMakesEveryRingOpaque) {
  shadow->style = kShadowOutward;
  const std::vector<float> ones = {0, 1, 1, 1};
  shadow->fade.base.curvePoints = NewFloatsBlock(std::span<const float>(ones));
  ASSERT_NE(shadow->fade.base.curvePoints, nullptr);
  const Shadowed s = Run(std::vector<RGBA>(100 * 50, kOpaque), 100, 50);
  // This pixel is in ring 4, which has the alpha 139 on the straight ramp of the test above; 254
  // leaves room for rounding.
  EXPECT_GE(s.At(60, 5).alpha, 254);
}

TEST_F(ShadowTest, EveryStyleKeepsOrGrowsThePictureAsItsKindSays) {
  shadow->feather = 3;
  // The object is 8 x 6 with a clear margin of 2 around it, so inward and edge styles have
  // transparent pixels to start from.
  std::vector<RGBA> in(12 * 10, RGBA{0, 0, 0, 0});
  for (int y = 2; y < 8; ++y)
    for (int x = 2; x < 10; ++x) in[size_t(y * 12 + x)] = kOpaque;
  // The style codes run from 0 to 11 without a gap, and ObjInward is the highest, so the loop
  // meets every style.
  for (uint16_t style = kShadowOutward; style <= kShadowObjInward; ++style) {
    shadow->style = style;
    const Shadowed s = Run(in, 12, 10);
    // A growing style adds the feather of 3 on both sides, 6 in all.
    const int grown = ImageShadow::Grows(style) ? 6 : 0;
    EXPECT_EQ(s.width, 12 + grown) << "style " << style;
    EXPECT_EQ(s.height, 10 + grown) << "style " << style;
    EXPECT_EQ(shadow->resultPlacement.w, float(12 + grown) / float(s.width)) << "style " << style;
  }
  // Away from the edge, farther than the rings and the softening reach,
  // the object stays opaque: in the shadow colour under GlowInside, in its
  // own under ObjInward, in the source's under Fade.
  const std::vector<RGBA> large(30 * 30, kOpaque);
  for (uint16_t style : {kShadowGlowInside, kShadowObjInward, kShadowFade}) {
    shadow->style = style;
    const RGBA middle = Run(large, 30, 30).At(15, 15);
    EXPECT_EQ(middle.alpha, 255) << "style " << style;
    EXPECT_EQ(middle.red, style == kShadowGlowInside ? 0 : kOpaque.red) << "style " << style;
  }
  // Without feather the edge style leaves the silhouette's rim only.
  shadow->style = kShadowEdge;
  shadow->feather = 0;
  const Shadowed edge = Run(in, 12, 10);
  // Column 2 is the object's first, so it belongs to the rim; column 5 lies three pixels further
  // in and is cleared.
  EXPECT_EQ(edge.At(2, 5).alpha, 255);
  EXPECT_EQ(edge.At(5, 5).alpha, 0);
}

TEST_F(ShadowTest, EmptyPicturesAndLargeFeathersAreRefused) {
  PixelBlock out;
  int w = 0, h = 5;
  // A width of 0 is refused before the pixels are needed, so null can be passed for them.
  EXPECT_FALSE(shadow->ModifyObjectImage(out, nullptr, w, h));
  shadow->feather = -3;
  shadow->style = kShadowOutward;
  const Shadowed s = Run(std::vector<RGBA>(4, kOpaque), 2, 2);
  // The pass sets a negative feather to 0 and stores it, so the picture does not shrink.
  EXPECT_EQ(shadow->feather, 0);
  EXPECT_EQ(s.width, 2);
  w = h = 1;
  std::vector<RGBA> one(1, kOpaque);
  shadow->feather = kMaxShadowFeather + 1;
  EXPECT_FALSE(shadow->ModifyObjectImage(out, one.data(), w, h)) << "a larger feather is refused";
  int dx = 0, dy = 0;
  // For the refused feather ModifySize keeps the size as well. w and h are still 1 after both
  // calls, which the run at the limit below starts from.
  shadow->ModifySize(w, h, dx, dy);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(dx, 0);
  shadow->feather = kMaxShadowFeather;
  ASSERT_TRUE(shadow->ModifyObjectImage(out, one.data(), w, h));
  EXPECT_EQ(w, 1 + 2 * kMaxShadowFeather);
  EXPECT_FALSE(shadow->SupportImageModify());
}

TEST(ShadowScriptClass, ScriptsSetTheShadowAndListItsStylesInTableOrder) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  // Object d sets nothing, so it shows the initial values beside those set on s.
  ASSERT_EQ(host.Compile("object s: ImageShadow { shadow_style = SmoothOutward; feather = 3; offset = 7;"
                         " threshold = 50; opacity = 0.5; }"
                         " object d: ImageShadow {}"),
            0);
  auto* s = dynamic_cast<ImageShadow*>(NamedObjectOf(host.Root()->MyChild("s")));
  auto* d = dynamic_cast<ImageShadow*>(NamedObjectOf(host.Root()->MyChild("d")));
  ASSERT_TRUE(s && d);
  EXPECT_EQ(s->style, kShadowSmoothOutward);
  EXPECT_EQ(s->feather, 3);
  EXPECT_EQ(s->offset, 7);
  EXPECT_EQ(s->threshold, 50);
  EXPECT_FLOAT_EQ(s->opacity, 0.5f);
  EXPECT_EQ(d->style, kShadowSquareOutward) << "the constructor's style";
  EXPECT_FLOAT_EQ(d->opacity, 1.0f);
  auto* cls = dynamic_cast<ImageModifierClassType*>(RegisteredType("ImageShadow"));
  ASSERT_NE(cls, nullptr);
  EXPECT_STREQ(cls->ClassifiedGroup(), "Border");
  EXPECT_STREQ(cls->DisplayName(), "Drop Shadow");
  EXPECT_FALSE(cls->Listed());
  std::vector<std::string> names;
  auto* styles = dynamic_cast<TypeEnum*>(RegisteredType("ShadowStyle"));
  ASSERT_NE(styles, nullptr);
  // Walks the enumerators in the order they were registered, which is not the order of their
  // codes: SmoothOutward, code 10, comes third. A script stores the code, so names and codes are
  // compared together.
  for (NameEnumValue* e = styles->FirstEnumerator(); e; e = styles->NextEnumerator(e))
    names.push_back(std::string(e->Name()) + "=" + std::to_string(e->code));
  EXPECT_EQ(names, (std::vector<std::string>{"Outward=0", "Inward=1", "SmoothOutward=10", "SquareOutward=2",
                                             "SquareInward=3", "Hollow=4", "Fade=5", "ObjOutward=6", "GlowInside=7",
                                             "ObjInward=11", "Edge=8", "Strip=9"}));
  host.Root()->FreeChildren();
}

}  // namespace
}  // namespace shadow_testing
