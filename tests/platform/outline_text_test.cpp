// Texts as outlines: glyph children laid side by side into the unit square,
// placed by start, size, shear and angle, flipped, and laid out again when
// the text or its font changes.
#include "engine/platform/outline_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/hit_test.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/draw/font_types.h"
#include "engine/platform/outline_glyph.h"
#include "tests/platform/draw/arial_test_font.h"
#include "tests/platform/outline_fixture.h"

namespace {

// A context whose every font is the one test font.
class OneFontContext : public ScriptContext {
 public:
  // Whatever is asked for, the answer is the same font, or null for a context without one. The
  // context doesn't own it.
  FontNode* GetFont(NamedObject*, const char*, unsigned long, int, int, unsigned short, double, LanguageSpec*,
                    unsigned char) override {
    return font;
  }
  FontNode* font = nullptr;
};

// Every text is a child of the holder, which frees them all in the end. The font is made and freed
// apart from them, and the context just points to it.
class OutlineTextTest : public ::testing::Test {
 protected:
  OutlineTextTest() : font(testing_support::NewArialTestFont(32)) {
    context.font = font;
    holder = new Dictionary("holder", nullptr);
  }
  ~OutlineTextTest() override {
    // The texts go first, while the font their glyphs were made from still exists.
    TreeNode::Free(holder);
    TreeNode::Free(font);
  }

  OutlineText* Make(const char* text) {
    auto* outline = new OutlineText(nullptr, holder);
    outline->SetText(text, 0);
    outline->Initialize();
    return outline;
  }
  static std::vector<OutlineGlyph*> Glyphs(OutlineText* text) {
    std::vector<OutlineGlyph*> out;
    // A child of another type stays in the list as null, so the size is that of all children;
    // check an entry for null before using it.
    for (Outline* child : OutlineChildren(text)) out.push_back(dynamic_cast<OutlineGlyph*>(child));
    return out;
  }
  static XYWH Bounds(Outline* outline) { return GetRect(2, outline->GetInterPoints()); }
  static std::vector<XYZ> Points(Outline* outline) {
    std::vector<XYZ> out;
    const GeoStream* points = outline->GetInterPoints();
    for (int i = 0; i < PointCount(points, 2); ++i) out.push_back(PathPoint(points, 2, i));
    return out;
  }
  // Changes a field the way a script does: the value, then the notice.
  template <typename T>
  static void Change(OutlineText* text, T& field, T value) {
    field = value;
    text->WhenAttributeChanged(&field);
  }

  OneFontContext context;
  FontNode* font = nullptr;
  Dictionary* holder = nullptr;
};

TEST_F(OutlineTextTest, GlyphsStandSideBySideInTheUnitSquareAndASpaceOnlyAdvances) {
  OutlineText* text = Make("AB C");
  ASSERT_NE(text->GetInterPoints(), nullptr);
  // Four characters give three glyphs: the space makes no child.
  const std::vector<OutlineGlyph*> glyphs = Glyphs(text);
  ASSERT_EQ(glyphs.size(), 3u);
  for (OutlineGlyph* glyph : glyphs) {
    ASSERT_NE(glyph, nullptr);
    EXPECT_TRUE(glyph->flags & kObjInternal) << "generated, never saved";
    EXPECT_TRUE(glyph->style & kOutlineXorRegion);
  }
  const XYWH all = Bounds(text);
  EXPECT_GE(all.x, -1e-4f);
  EXPECT_LE(all.x + all.w, 1.0f + 1e-4f);
  EXPECT_GE(all.y, -1e-4f);
  EXPECT_LE(all.y + all.h, 1.0f + 1e-4f);
  const XYWH a = Bounds(glyphs[0]);
  const XYWH b = Bounds(glyphs[1]);
  const XYWH c = Bounds(glyphs[2]);
  EXPECT_LT(a.x, b.x);
  // Compared are the gaps between boxes, from the right edge of one glyph to the left edge of the
  // next, so the widths of the letters don't matter.
  EXPECT_GT(c.x - (b.x + b.w), b.x - (a.x + a.w)) << "the space widens the gap before C";
  EXPECT_EQ(text->CurveType(), kOutlineKindText);
  EXPECT_FALSE(text->IsSingleStroke());
}

TEST_F(OutlineTextTest, ALeadingAtSignIsShownAsWritten) {
  OutlineText* text = Make("@A");
  text->GetInterPoints();
  // Two glyphs mean that the sign got one of its own and was not taken for a prefix.
  EXPECT_EQ(Glyphs(text).size(), 2u);
}

TEST_F(OutlineTextTest, WithoutTextOrFontThereAreNoPoints) {
  OutlineText* empty = Make("");
  EXPECT_EQ(empty->GetInterPoints(), nullptr);
  // All zero here, unlike the one-pixel box that Outline::BoundRect gives a group without points.
  EXPECT_EQ(empty->BoundRect(0), (XYWH{0, 0, 0, 0}));
  EXPECT_FLOAT_EQ(empty->CurveLength(), 0);
  // This clears the context's pointer alone; the fixture's own one still frees the font at the
  // end.
  context.font = nullptr;
  OutlineText* fontless = Make("A");
  EXPECT_EQ(fontless->GetInterPoints(), nullptr);
  EXPECT_TRUE(OutlineChildren(fontless).empty());
}

TEST_F(OutlineTextTest, StartAndSizePlaceTheUnitSquare) {
  const XYWH unit = Bounds(Make("Hi"));
  OutlineText* placed = Make("Hi");
  // Start and size are written before any points are asked for, so the first build finds them and
  // no notice is needed.
  placed->start = XY{10, 20};
  placed->size = WH{100, 50};
  // The size scales the unit square and the start then moves it: a glyph edge at 0.1 would come to
  // 10 + 0.1 * 100 = 20.
  const XYWH box = placed->BoundRect(0);
  EXPECT_NEAR(box.x, 10 + unit.x * 100, 1e-3);
  EXPECT_NEAR(box.y, 20 + unit.y * 50, 1e-3);
  EXPECT_NEAR(box.w, unit.w * 100, 1e-3);
  EXPECT_NEAR(box.h, unit.h * 50, 1e-3);
  // The glyphs' own points are placed too: the group rules see them there.
  const std::vector<OutlineGlyph*> glyphs = Glyphs(placed);
  EXPECT_NEAR(Bounds(glyphs.front()).x, box.x, 1e-3);
}

TEST_F(OutlineTextTest, LengthGrowsWithTheSizeAndAHitFindsAGlyph) {
  OutlineText* text = Make("L");
  const float unit = text->CurveLength();
  ASSERT_GT(unit, 0);
  // Here the length was measured before, so points exist already and the notice is needed for the
  // new size to reach them. Twice the width and height make every edge twice as long.
  Change(text, text->size, WH{2, 2});
  EXPECT_NEAR(text->CurveLength(), 2 * unit, 1e-3);
  const XYWH box = text->BoundRect(0);
  unsigned long status = 0;
  Outline* hit = nullptr;
  // Five to the right of the box there is no glyph, which gives the same 100000 and null as a miss
  // in a group.
  EXPECT_EQ(text->HitTest(box.x + box.w + 5, box.y, status, hit), 100000.0f);
  EXPECT_EQ(hit, nullptr);
}

TEST_F(OutlineTextTest, ATransformJoinsThePlacementAndSurvivesARebuild) {
  OutlineText* text = Make("T");
  text->size = WH{40, 40};
  const XYWH before = text->BoundRect(0);
  Matrix3 move;
  translation_2d(5, -3, move);
  // The transform is taken apart into the placement fields. The move ends up in the start, (0, 0)
  // to (5, -3), and the size keeps its 40.
  text->Transform(move);
  const XYWH moved = text->BoundRect(0);
  EXPECT_NEAR(moved.x, before.x + 5, 1e-3);
  EXPECT_NEAR(moved.y, before.y - 3, 1e-3);
  EXPECT_NEAR(text->start.x, 5, 1e-4);
  EXPECT_NEAR(text->start.y, -3, 1e-4);
  EXPECT_NEAR(text->size.w, 40, 1e-3);
  // Dropping the points forces a build from the fields alone. Had the transform moved just the
  // cached points, the box would now be back where it was before.
  text->ClearInternalPoints();
  const XYWH rebuilt = text->BoundRect(0);
  EXPECT_NEAR(rebuilt.x, moved.x, 1e-3);
  EXPECT_NEAR(rebuilt.w, moved.w, 1e-3);
  // A turn and a shear are kept as angle and shear: rebuilt from them the
  // points are where the transform put them.
  Matrix3 turn;
  rotation_2d(0.5f, turn);
  text->Transform(turn);
  Matrix3 slant;
  shear_x(0.25f, 0, slant);
  text->Transform(slant);
  const std::vector<XYZ> transformed = Points(text);
  EXPECT_NE(text->angle, 0);
  text->ClearInternalPoints();
  const std::vector<XYZ> again = Points(text);
  // The point counts must match before the two lists are compared index by index.
  ASSERT_EQ(again.size(), transformed.size());
  for (size_t i = 0; i < again.size(); ++i) {
    EXPECT_NEAR(again[i].x, transformed[i].x, 1e-3) << i;
    EXPECT_NEAR(again[i].y, transformed[i].y, 1e-3) << i;
  }
}

TEST_F(OutlineTextTest, AChangedTextIsLaidOutAgainAndAMoveKeepsTheGlyphs) {
  OutlineText* text = Make("AB");
  text->GetInterPoints();
  Outline* first = Glyphs(text).front();
  Change(text, text->start, XY{3, 4});
  // The same pointer as before: the glyph object was kept and moved, not made anew.
  EXPECT_EQ(Glyphs(text).front(), first) << "placing needs no new glyphs";
  const XYWH box = text->BoundRect(0);
  EXPECT_NEAR(box.x, Bounds(first).x, 1e-4);
  // The unit square now begins at x = 3, and the glyphs lie within it.
  EXPECT_GE(box.x, 3);
  // The text owns its string, so the old one is freed before the new one takes its place. Written
  // by hand like this, the change also needs the notice; SetText below does without one from the
  // caller.
  MemFree(text->text);
  text->text = NewString("ABCD");
  text->WhenAttributeChanged(&text->text);
  // The notice removes the glyphs, and the next GetInterPoints makes the new ones. Pointers to
  // glyphs from before the change must not be used after it.
  EXPECT_TRUE(Glyphs(text).empty()) << "dropped at once";
  text->GetInterPoints();
  EXPECT_EQ(Glyphs(text).size(), 4u);
  EXPECT_TRUE(text->SetText("Q", 0));
  text->GetInterPoints();
  EXPECT_EQ(Glyphs(text).size(), 1u);
}

TEST_F(OutlineTextTest, AChangedStepReachesEveryCurve) {
  OutlineText* text = Make("S");
  text->GetInterPoints();
  Change(text, text->step, 4);
  text->GetInterPoints();
  int curves = 0;
  // The list serves as a stack: each outline taken off puts its children on, so glyphs, their
  // contours and whatever lies below are all visited.
  std::vector<Outline*> pending = OutlineChildren(text);
  while (!pending.empty()) {
    Outline* outline = pending.back();
    pending.pop_back();
    EXPECT_EQ(outline->step, 4);
    if (dynamic_cast<OutlineCurve*>(outline)) ++curves;
    for (Outline* child : OutlineChildren(outline)) pending.push_back(child);
  }
  // Without a curve in the tree the checks in the loop would say nothing about curves.
  EXPECT_GT(curves, 0);
}

TEST_F(OutlineTextTest, AnHFlipMirrorsTheGlyphsAboutTheMiddleOfTheSquare) {
  const XYWH plain = Bounds(Make("F"));
  OutlineText* text = Make("F");
  text->GetInterPoints();
  text->HFlip(100000);
  EXPECT_TRUE(text->style & kOutlineHFlip);
  const XYWH flipped = Bounds(text);
  // The flip takes x to 1 - x, so the old right edge becomes the left one: a box from 0.2 to 0.7
  // would come to lie from 0.3 to 0.8.
  EXPECT_NEAR(flipped.x, 1 - (plain.x + plain.w), 1e-4);
  EXPECT_NEAR(flipped.w, plain.w, 1e-4);
  EXPECT_NEAR(flipped.y, plain.y, 1e-4);
}

TEST_F(OutlineTextTest, TheDimensionStaysTwo) {
  OutlineText* text = Make("A");
  text->style |= kOutline3D;
  // The notice names the spacing, not the style, and still takes the 3D bit back out.
  text->WhenAttributeChanged(&text->spacing);
  EXPECT_FALSE(text->Is3D());
}

}  // namespace
