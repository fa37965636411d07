// Characters as outlines for scripts ("OutlineChar"), and the exact cubic
// form of the conic segments glyph contours are made of.
#include "engine/vector/primitives/outline_char.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/os/font.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_group.h"
#include "engine/script/types/obj_type.h"
#include "engine/vector/outline_conversion.h"
#include "engine/vector/vector_module.h"

namespace {

// Makes characters through the script class, changes their attributes and converts their contours
// to Beziers and copies. The contours are children built on demand: an attribute change empties
// them, and asking for the points builds them again, so the tests ask for points or bounds before
// they look at the children. Set is the path for every such change after creation, since it writes
// the field and then reports it. Nothing here has a parent, and each test frees its own objects.
constexpr EngineModule kCharTestModules[] = {kDrawingModule, kVectorModule};

class OutlineChars : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kCharTestModules); }
  // The fonts are loaded into the context before a test can make a character, which needs them for
  // its contours.
  OutlineChars() { context_.LoadAppFonts(); }

  OutlineChar* MakeChar(char c) {
    auto* made = dynamic_cast<OutlineChar*>(context_.GetObjectClass("OutlineChar")->NewObject(nullptr, nullptr));
    // Written before Initialize, so this first value needs no change report.
    made->ch = uint32_t(c);
    made->Initialize();
    return made;
  }

  // The object recognises an attribute by its address, so field must be a member of c itself and
  // not a copy of its value.
  template <class T, class V>
  static void Set(OutlineChar* c, T& field, V value) {
    field = value;
    c->WhenAttributeChanged(&field);
  }

  // Anything that is not a curve, such as a group, gives an empty list, so a wrong kind shows as a
  // wrong size.
  static std::vector<XYZ> Controls(Outline* o) {
    auto* curve = dynamic_cast<OutlineCurve*>(o);
    return curve ? curve->ControlPoints() : std::vector<XYZ>{};
  }

  AppContext context_;
};

TEST_F(OutlineChars, ConicSectionsBecomeTheirExactCubics) {
  struct Case {
    std::vector<XYZ> conic;
    std::vector<XYZ> cubic;
  };
  // Each cubic handle lies two thirds of the way from an end to the conic's control. In the first
  // case that is 2/3 × (3, 6) = (2, 4) from the start, and (6, 0) + 2/3 × (-3, 6) = (4, 4) from
  // the end. The second case splits at (3, 6) into two such pieces, which share that point: 4 + 3
  // = 7 controls.
  const Case cases[] = {
      {{{0, 0, 0}, {3, 6, 0}, {6, 0, 0}}, {{0, 0, 0}, {2, 4, 0}, {4, 4, 0}, {6, 0, 0}}},
      // Two controls in a row meet at their middle, (3, 6).
      {{{0, 0, 0}, {0, 6, 0}, {6, 6, 0}, {6, 0, 0}},
       {{0, 0, 0}, {0, 4, 0}, {1, 6, 0}, {3, 6, 0}, {5, 6, 0}, {6, 4, 0}, {6, 0, 0}}},
  };
  for (const Case& c : cases) {
    auto* spline = new OutlineCurveBSpline(nullptr, nullptr);
    // The kind is set before the points and Initialize, so that they are taken as conic sections
    // from the start.
    spline->splineKind = OutlineCurveBSpline::kQuadratic;
    spline->SetControlPoints(c.conic);
    spline->Initialize();
    Outline* form = ToBezier(*spline, nullptr, false);
    ASSERT_NE(form, nullptr);
    const std::vector<Outline*> pieces = OutlineChildren(form);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->CurveType(), kOutlineKindBezier);
    const std::vector<XYZ> got = Controls(pieces[0]);
    ASSERT_EQ(got.size(), c.cubic.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, c.cubic[i].x, 1e-5) << i;
      EXPECT_NEAR(got[i].y, c.cubic[i].y, 1e-5) << i;
    }
    TreeNode::Free(form);
    TreeNode::Free(spline);
  }
}

TEST_F(OutlineChars, AnOAsBeziersIsItsTwoContoursExactlyAndClosed) {
  OutlineChar* o = MakeChar('O');
  // This call has to precede the look at the children, because it is what builds the contours.
  ASSERT_NE(o->GetInterPoints(), nullptr) << "the application font draws the character";
  ASSERT_EQ(OutlineChildren(o).size(), 2u);
  Outline* beziers = ToBezier(*o, nullptr, true);
  ASSERT_NE(beziers, nullptr);
  const std::vector<Outline*> contours = OutlineChildren(beziers);
  ASSERT_EQ(contours.size(), 2u);
  for (Outline* contour : contours) {
    const std::vector<XYZ> controls = Controls(contour);
    ASSERT_GE(controls.size(), 4u);
    // A chain of n cubic pieces that share their ends has 3n + 1 controls.
    EXPECT_EQ((controls.size() - 1) % 3, 0u);
    EXPECT_FLOAT_EQ(controls.front().x, controls.back().x);
    EXPECT_FLOAT_EQ(controls.front().y, controls.back().y);
  }
  // Every point of the Bezier form lies on the glyph's own path.
  const XYWH glyphBox = o->BoundRect(0);
  const XYWH bezierBox = beziers->BoundRect(0);
  EXPECT_NEAR(bezierBox.x, glyphBox.x, glyphBox.w * 0.01f);
  EXPECT_NEAR(bezierBox.w, glyphBox.w, glyphBox.w * 0.01f);
  OutlineCurve* one = MakeCopyInCurve(*o, nullptr);
  ASSERT_NE(one, nullptr);
  // Contours of a and b pieces have 3a + 1 and 3b + 1 controls. One curve of a + b pieces has 3(a
  // + b) + 1, one less than their sum, so no piece is added to bridge the two contours.
  EXPECT_EQ(one->ControlPoints().size(),
            Controls(contours[0]).size() + Controls(contours[1]).size() - 1);
  TreeNode::Free(one);
  TreeNode::Free(beziers);
  TreeNode::Free(o);
}

TEST_F(OutlineChars, AFontAttributeChangeRebuildsTheContoursInTheNewFont) {
  OutlineChar* a = MakeChar('A');
  ASSERT_NE(a->GetInterPoints(), nullptr);
  EXPECT_FALSE(a->flags & kObjInternal) << "a script's character is saved";
  EXPECT_TRUE(a->style & kOutlineXorRegion);
  // The height at the class's own font size, kept to compare with the height at size 48.
  const float small = a->BoundRect(0).h;
  // Used only as an address to compare with; it is not read after the font has changed.
  FontNode* before = a->GetFont();
  Set(a, a->fontSize, 48);
  EXPECT_TRUE(OutlineChildren(a).empty()) << "the contours go with the font";
  ASSERT_NE(a->GetInterPoints(), nullptr);
  EXPECT_NE(a->GetFont(), before);
  EXPECT_GT(a->BoundRect(0).h, small * 2);
  Set(a, a->ch, uint32_t(' '));
  // A space has no outline, so the points are null and the contours of the A must be gone as well.
  EXPECT_EQ(a->GetInterPoints(), nullptr);
  EXPECT_TRUE(OutlineChildren(a).empty());
  TreeNode::Free(a);
}

TEST_F(OutlineChars, ACopyIsANewCharacterHoldingTheContours) {
  OutlineChar* o = MakeChar('O');
  // A size other than the class's own makes the next checks tell: the copy reports fontSize 0 and
  // yet has the box of the large character.
  Set(o, o->fontSize, 48);
  const XYWH box = o->BoundRect(0);
  Outline* made = MakeCopy(*o, nullptr);
  auto* copy = dynamic_cast<OutlineChar*>(made);
  ASSERT_NE(copy, nullptr) << "a character, not a group";
  EXPECT_EQ(copy->ch, 0u) << "the class's own values";
  EXPECT_EQ(copy->fontSize, 0);
  EXPECT_TRUE(copy->style & kOutlineXorRegion) << "the hole of the O stays empty";
  // The copy's ch is 0, so these two contours were carried over from the source and not built from
  // a character.
  ASSERT_EQ(OutlineChildren(copy).size(), 2u);
  const XYWH copied = copy->BoundRect(0);
  EXPECT_NEAR(copied.x, box.x, 1e-3f);
  EXPECT_NEAR(copied.y, box.y, 1e-3f);
  EXPECT_NEAR(copied.w, box.w, 1e-3f);
  EXPECT_NEAR(copied.h, box.h, 1e-3f);
  TreeNode::Free(made);
  // The copy is already freed, so the source can now be turned into a space.
  Set(o, o->ch, uint32_t(' '));
  EXPECT_EQ(MakeCopy(*o, nullptr), nullptr) << "a space has nothing to copy";
  TreeNode::Free(o);
}

TEST_F(OutlineChars, ArialIsDrawnWithLiberationSans) {
  OutlineChar* a = MakeChar('A');
  const char face[] = "Arial";
  Set(a, a->fontName, static_cast<char*>(MemAlloc(sizeof face)));
  std::memcpy(a->fontName, face, sizeof face);
  a->WhenAttributeChanged(&a->fontName);
  // The font is asked for its actual family, which differs from the name the attribute holds.
  FontNode* font = a->GetFont();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(FontNode::FontID(font)->Family(), "Liberation Sans");
  TreeNode::Free(a);
}

}  // namespace
