// Extrusions: one hidden shape per pair of section and spine strokes, the
// caps, what rebuilds and what does not, refused sweeps, the face-set
// conversion; and the extruded text laid out from glyph outlines.
#include "engine/3d/objects/extrusions/extrusion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/geometry/matrix.h"
#include "engine/3d/objects/extrusions/extrusion_text.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/files/files_module.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_text.h"
#include "engine/script/types/type_matrix.h"
#include "engine/script/types/value.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/vector_module.h"
#include "tests/3d/geometry/primitive_face_test_support.h"
#include "tests/3d/geometry/surface_test_support.h"

namespace {

using surface_test::SurfaceFixture;
using primitive_test::Int;
using primitive_test::SetAttribute;

// The scripts in these tests name types such as Line, Extrusion and ExtrusionText, so this list
// has to be registered before the first object is made.
constexpr EngineModule kExtrusionTestModules[] = {kDrawingModule, kVectorModule, kUiModule, kFilesModule, k3DModule};

// Four corners of a square with sides of 2 around the origin; the first corner is not repeated at
// the end.
const char kSquare[] = "Line { points = (-1, -1, 1, -1, 1, 1, -1, 1); }";
// Three separate strokes of three points each. Together with the two strokes of kTwoSpines they
// give 3 * 2 = 6 pairs.
const char kThreeStrokes[] =
    "OutlineGroup { object a : Line { points = (0, 0, 1, 0, 1, 1); }; object b : Line { points = (2, 0, 3, 0, 3, 1); }; "
    "object c : Line { points = (4, 0, 5, 0, 5, 1); }; }";
const char kTwoSpines[] =
    "OutlineGroup { object s1 : Line { points = (0, 0, 0, 10); }; object s2 : Line { points = (20, 0, 20, 10); }; }";

// Registers the modules once for the whole suite and loads the fonts before each test, because the
// text tests need glyph outlines.
class ExtrusionTest : public SurfaceFixture {
 protected:
  static void SetUpTestSuite() { RegisterModules(kExtrusionTestModules); }
  void SetUp() override { context_.LoadAppFonts(); }

  // Makes section and spine as named objects first, because the extrusion's script refers to them
  // by name. The running number keeps names apart when a test calls this repeatedly: section0,
  // spine0 and ex0, then section1 and so on. The text in "more" is placed after those two
  // attributes, so it must be complete attribute statements.
  Extrusion* Extrude(const std::string& section, const std::string& spine, const std::string& more = "") {
    const std::string n = std::to_string(made_++);
    MakeAs<Outline>(("section" + n).c_str(), section);
    MakeAs<Outline>(("spine" + n).c_str(), spine);
    return MakeAs<Extrusion>(("ex" + n).c_str(),
                             "Extrusion { cross_section = section" + n + "; spine = spine" + n + "; " + more + " }");
  }
  // GoogleTest creates a new fixture object for every test, so the numbering starts at 0 each
  // time.
  int made_ = 0;
};

TEST_F(ExtrusionTest, ThreeSectionStrokesAlongTwoSpineStrokesMakeSixHiddenShapes) {
  Extrusion* ex = Extrude(kThreeStrokes, kTwoSpines);
  ASSERT_NE(ex, nullptr);
  // Making the extrusion sweeps nothing yet; the shapes appear once something needs them or
  // BuildExtrusion is called.
  EXPECT_TRUE(ex->GeneratedShapes().empty());
  ex->BuildExtrusion();
  ASSERT_EQ(ex->GeneratedShapes().size(), 6u);
  for (Shape3D* shape : ex->GeneratedShapes()) {
    EXPECT_TRUE(shape->draw_style & kDrawStyleHidden);
    EXPECT_TRUE(shape->flags & kObjInternal);
    EXPECT_TRUE(shape->IsDetached());
    ASSERT_NE(shape->surface, nullptr);
    EXPECT_NE(shape->surface->points, nullptr);
  }
  // The generated shapes are not children: the tree holds only the
  // script's own.
  for (TreeNode* node : ChildrenOf(ex)) EXPECT_EQ(AsShape3D(node), nullptr);
  // One shared cap serves both ends.
  EXPECT_FALSE(ex->TopCap().empty());
  // Both ends have the same section, so the bottom cap stays empty and must not be read as a
  // missing end.
  EXPECT_TRUE(ex->BottomCap().empty());
  EXPECT_EQ(ex->ObjTag3D(), 0x12001u);
}

TEST_F(ExtrusionTest, SectionsOfUnequalStrokesGiveOneShapePerStrokeOfTheFirst) {
  // The second section runs out after one stroke and lends it to the
  // second step; the third, a single stroke, lends itself to every step.
  const std::string sections =
      "OutlineGroup { "
      "object one : OutlineGroup { object a : Line { points = (0, 0, 1, 0, 1, 1); }; "
      "object b : Line { points = (2, 0, 3, 0, 3, 1); }; }; "
      "object two : OutlineGroup { object c : Line { points = (0, 0, 2, 0, 2, 2); }; }; "
      "object three : Line { points = (0, 0, 3, 0, 3, 3); }; }";
  Extrusion* ex = Extrude(sections, "Line3D { points = (0, 0, 0, 0, 0, 10); }", "ex_style = MultiCrossSection;");
  ASSERT_NE(ex, nullptr);
  ex->BuildExtrusion();
  // The first section has two strokes, so there are two shapes, although the three sections
  // together hold four strokes.
  EXPECT_EQ(ex->GeneratedShapes().size(), 2u);
  // The record's own list of sections is given back.
  ASSERT_EQ(ex->record.sections.size(), 3u);
  // The sweep works on one stroke per section at a time, yet afterwards the record must list the
  // whole sections again, beginning with "one".
  EXPECT_STREQ(ex->record.sections[0]->Name(), "one");
  // The first section caps the start, the last one the end.
  EXPECT_FALSE(ex->TopCap().empty());
  // Unlike the case of a single section, the ends differ here, so the bottom needs a cap of its
  // own.
  EXPECT_FALSE(ex->BottomCap().empty());
}

TEST_F(ExtrusionTest, CapsArePickedUnlessBothAreOff) {
  Extrusion* ex = Extrude(kSquare, "Line3D { points = (0, 0, -1, 0, 0, 1); }");
  float value = kNoPick;
  XYZ hit{0, 0, 0}, normal{0, 0, 0};
  XY texcoord{0, 0};
  // No build comes before this pick, so PickSelf has to provide the shapes itself. The spine runs
  // along z, so a point inside the square meets a cap, while (5, 5) lies outside it.
  EXPECT_EQ(ex->PickSelf(XY{0.5f, 0.5f}, nullptr, 0, value, hit, normal, texcoord, false), ex);
  EXPECT_EQ(ex->PickSelf(XY{5, 5}, nullptr, 0, value, hit, normal, texcoord, false), nullptr);
  // With both caps off, the same point looks through the open tube between the side walls and hits
  // nothing.
  ex->style = kFaceNoTop | kFaceNoBottom;
  EXPECT_EQ(ex->PickSelf(XY{0.5f, 0.5f}, nullptr, 0, value, hit, normal, texcoord, false), nullptr);
}

// Checks that moving the head drags the other spine points along at their old spacing. In the
// first case the head goes from 0 to 1, and the points 3 units apart follow from -3 to -2 and from
// -6 to -5. In the reversed case the points 0, 3 and 6 shift to -1, 2 and 5.
TEST_F(ExtrusionTest, ATrackWalksTheSpineAfterItsHeadAndRebuilds) {
  struct Case {
    uint32_t style;
    const char* spine;
    std::vector<XYZ> walked;
  };
  const Case cases[] = {
      {0, "Line { points = (0, 0, -3, 0, -6, 0); }", {XYZ{1, 0, 0}, XYZ{-2, 0, 0}, XYZ{-5, 0, 0}}},
      // A spine drawn the other way follows the track backwards.
      {kFaceReverseTrack, "Line { points = (0, 0, 3, 0, 6, 0); }", {XYZ{-1, 0, 0}, XYZ{2, 0, 0}, XYZ{5, 0, 0}}},
  };
  for (const Case& c : cases) {
    Extrusion* ex = Extrude(kSquare, c.spine);
    ex->style = c.style;
    ex->BuildExtrusion();
    ASSERT_FALSE(ex->GeneratedShapes().empty());
    XYZ track{1, 0, 0};
    ex->SetTrack(track);
    // The spine has changed under the built shapes, so SetTrack must drop them; the next need
    // sweeps the new path.
    EXPECT_TRUE(ex->GeneratedShapes().empty());
    auto* spine = dynamic_cast<OutlineCurve*>(ex->record.spine);
    ASSERT_NE(spine, nullptr);
    const std::vector<XYZ> points = spine->ControlPoints();
    // The sizes are asserted before the loop because it indexes both lists with the same k.
    ASSERT_EQ(points.size(), c.walked.size());
    for (size_t k = 0; k < points.size(); ++k) EXPECT_NEAR(points[k].x, c.walked[k].x, 1e-4) << c.style << " " << k;
  }
}

TEST_F(ExtrusionTest, EveryShapeJoinsTheFaceSet) {
  Extrusion* ex = Extrude(kThreeStrokes, kTwoSpines);
  // The caps are switched off so that the point total is the sum of the side shapes alone; cap
  // points would make the whole larger than its parts.
  ex->style = kFaceNoTop | kFaceNoBottom;
  ex->BuildExtrusion();
  ASSERT_EQ(ex->GeneratedShapes().size(), 6u);
  int64_t points = 0;
  for (Shape3D* shape : ex->GeneratedShapes()) {
    FaceSet* part = shape->ToFaceSet(false, nullptr, nullptr);
    ASSERT_NE(part, nullptr);
    points += ElementCount(part->points);
    // The converted face set belongs to the caller, who takes it out of use first and then frees
    // it. Its points are counted before that, as they go with it.
    part->RemoveForDelete();
    TreeNode::Free(part);
  }
  FaceSet* whole = ex->ToFaceSet(false, nullptr, nullptr);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(ElementCount(whole->points), points);
  EXPECT_EQ(ex->GeneratedShapes().size(), 6u);
}

TEST_F(ExtrusionTest, NothingIsBuiltWithoutASpine) {
  MakeAs<Outline>("lonely", kSquare);
  auto* ex = MakeAs<Extrusion>("ex", "Extrusion { cross_section = lonely; }");
  ex->BuildExtrusion();
  EXPECT_TRUE(ex->GeneratedShapes().empty());
  EXPECT_EQ(ex->ToFaceSet(false, nullptr, nullptr), nullptr);
  // The box starts with ones so that a width of 0 proves the call wrote an empty box and did not
  // just leave it alone.
  XYZWHD box{1, 1, 1, 1, 1, 1};
  ex->BoundBoxBeforeTransform(box, 0);
  EXPECT_EQ(box.w, 0);
}

TEST_F(ExtrusionTest, SweepChangesRebuildAndOtherAttributesKeepTheShapes) {
  Extrusion* ex = Extrude(kSquare, "Line { points = (0, 0, 0, 10); }");
  ex->BuildExtrusion();
  ASSERT_EQ(ex->GeneratedShapes().size(), 1u);
  // Comparing the pointer, not only the count, shows that the very same shape survives; a rebuild
  // could also end with one shape.
  const Shape3D* built = ex->GeneratedShapes().front();
  // The address of a field tells WhenAttributeChanged which attribute changed. Those listed here
  // leave the swept surface as it is, so a costly rebuild is avoided.
  for (void* kept : std::initializer_list<void*>{&ex->record.flatness, &ex->top_indent, &ex->bottom_indent,
                                                  &ex->crease_angle, &ex->colors, &ex->top_color}) {
    ex->WhenAttributeChanged(kept);
    ASSERT_EQ(ex->GeneratedShapes().size(), 1u);
    EXPECT_EQ(ex->GeneratedShapes().front(), built);
  }
  // The number of spine steps decides the swept points, so shapes and cap are both discarded and
  // wait for the next build.
  ex->WhenAttributeChanged(&ex->record.spine_step);
  EXPECT_TRUE(ex->GeneratedShapes().empty());
  EXPECT_TRUE(ex->TopCap().empty());
}

TEST_F(ExtrusionTest, TheShapesBorrowTheCurrentColours) {
  Extrusion* ex = Extrude(kSquare, "Line { points = (0, 0, 0, 10); }");
  ex->BuildExtrusion();
  ASSERT_EQ(ex->GeneratedShapes().size(), 1u);
  ColorMatrix* first = NewColorMatrix(2, 2);
  // A plain assignment tells the extrusion nothing. The call after it passes the new matrix on to
  // shapes that are already built.
  ex->colors = first;
  ex->WhenAttributeChanged(&ex->colors);
  EXPECT_EQ(ex->GeneratedShapes().front()->colors, first);
  // New colours replace the old ones, which the extrusion frees.
  ex->colors = NewColorMatrix(3, 3);
  MemFree(first);
  // Until this call the shape still points at the first matrix, so nothing may use its colours in
  // between.
  ex->WhenAttributeChanged(&ex->colors);
  EXPECT_EQ(ex->GeneratedShapes().front()->colors, ex->colors);
}

TEST_F(ExtrusionTest, RefusedSpineStepsKeepTheOldValueWithALoggedFault) {
  Extrusion* ex = Extrude(kSquare, "Line { points = (0, 0, 0, 10); }", "spine_step = 4;");
  // One value below the range and one at the matrix element limit; both must leave the declared 4
  // in place. They go through SetAttribute because a direct write to the field would skip the
  // check.
  for (int32_t steps : {-1, int32_t(kMaxMatrixElements)}) {
    testing::internal::CaptureStderr();
    SetAttribute(ex, "spine_step", Int(steps));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("spine steps are not taken"), std::string::npos) << log;
    EXPECT_EQ(ex->record.spine_step, 4);
  }
}

// Four section points along four million steps would need about sixteen million points. The
// refusal must leave neither shapes nor a cap behind, so no half-made sweep can be drawn.
TEST_F(ExtrusionTest, ASweepTooLargeIsCountedBeforeItIsMadeAndLogged) {
  testing::internal::CaptureStderr();
  Extrusion* ex = Extrude(kSquare, "Line { points = (0, 0, 0, 10); }", "spine_step = 4000000;");
  ex->BuildExtrusion();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ex->GeneratedShapes().empty());
  EXPECT_TRUE(ex->TopCap().empty());
  EXPECT_NE(log.find("too large"), std::string::npos) << log;
}

TEST_F(ExtrusionTest, AnEmptySectionIsNotSweptAndSaysSo) {
  testing::internal::CaptureStderr();
  Extrusion* ex = Extrude("Line { }", "Line { points = (0, 0, 0, 10); }");
  ex->BuildExtrusion();
  // This is a second need of the shapes after the failed build. It has to return null again
  // without repeating the message.
  EXPECT_EQ(ex->ToFaceSet(false, nullptr, nullptr), nullptr);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ex->GeneratedShapes().empty());
  EXPECT_TRUE(ex->TopCap().empty());
  // Said once, not at every later need of the shapes.
  EXPECT_NE(log.find("without points"), std::string::npos) << log;
  // The first and the last place of the message are the same only if it occurs once.
  EXPECT_EQ(log.find("without points"), log.rfind("without points")) << log;
}

TEST_F(ExtrusionTest, ASpaceInATextMakesNoLetterAndNoFault) {
  testing::internal::CaptureStderr();
  auto* text = MakeAs<ExtrusionText>("spaced", "ExtrusionText { text = \"A B\"; }");
  const std::string log = testing::internal::GetCapturedStderr();
  int built = 0;
  for (TreeNode* node : ChildrenOf(text))
    if (Extrusion* letter = AsExtrusion(node)) {
      letter->BuildExtrusion();
      // Counts letters that have shapes, not the letter objects, so a space may own an extrusion
      // as long as nothing is swept for it. "A B" therefore gives 2.
      built += letter->GeneratedShapes().empty() ? 0 : 1;
    }
  EXPECT_EQ(built, 2);
  EXPECT_EQ(log.find("Extrusion"), std::string::npos) << log;
}

TEST_F(ExtrusionTest, NegativeIndentsBecomeZero) {
  Extrusion* ex = Extrude(kSquare, "Line { points = (0, 0, 0, 10); }", "top_indent = -0.5; bottom_indent = -2;");
  EXPECT_EQ(ex->top_indent, 0);
  EXPECT_EQ(ex->bottom_indent, 0);
}

TEST_F(ExtrusionTest, AnIndentedCapMovesAlongTheSpine) {
  Extrusion* ex = Extrude(kSquare, "Line3D { points = (0, 0, 0, 0, 0, 8); }");
  ex->BuildExtrusion();
  Matrix4 made;
  const Matrix4* flush = ex->GetCapMatrix(true, made);
  ASSERT_NE(flush, nullptr);
  // Without an indent the record's start matrix is the placement itself.
  EXPECT_EQ(flush, &ex->record.first_matrix->m);
  XYZ start{0, 0, 0};
  Transform(*flush, start);
  // GetCapMatrix reads the indent at each call, so no notification or rebuild is needed. The spine
  // is 8 units long, and 0.25 of it moves the cap 2 units along z.
  ex->top_indent = 0.25f;
  const Matrix4* indented = ex->GetCapMatrix(true, made);
  ASSERT_EQ(indented, &made);
  XYZ moved{0, 0, 0};
  Transform(*indented, moved);
  EXPECT_NEAR(moved.z - start.z, 2.0f, 1e-4);
  EXPECT_NEAR(moved.x - start.x, 0, 1e-4);
}

TEST_F(ExtrusionTest, TranslucentCapColoursMakeATransparentMaterial) {
  Extrusion* ex = Extrude(kSquare, "Line { points = (0, 0, 0, 10); }");
  EXPECT_FALSE(ex->IsTransparentMaterial());
  // One translucent cap is enough: 128 is below the opaque 255, while the top colour stays as it
  // was.
  ex->bottom_color.alpha = 128;
  EXPECT_TRUE(ex->IsTransparentMaterial());
}

TEST_F(ExtrusionTest, TheFaceSetJoinsSidesAndCapsUnlessBothCapsAreOff) {
  Extrusion* ex = Extrude(kSquare, "Line { points = (0, 0, 0, 10); }");
  ex->style = kFaceNoTop | kFaceNoBottom;
  FaceSet* sides = ex->ToFaceSet(false, nullptr, nullptr);
  ASSERT_NE(sides, nullptr);
  // The count is kept in a variable because the face set is freed before the comparison with the
  // capped one.
  const int64_t sidePoints = ElementCount(sides->points);
  EXPECT_GT(sidePoints, 0);
  sides->RemoveForDelete();
  TreeNode::Free(sides);

  ex->style = 0;
  FaceSet* whole = ex->ToFaceSet(false, nullptr, nullptr);
  ASSERT_NE(whole, nullptr);
  EXPECT_GT(ElementCount(whole->points), sidePoints);
  EXPECT_STREQ(whole->Name(), ex->Name());
  // The extrusion keeps its shapes; the face set is a copy.
  EXPECT_EQ(ex->GeneratedShapes().size(), 1u);
}

// ---- Extruded text

TEST_F(ExtrusionTest, ExtrudedTextMakesCharactersTenUnitsTall) {
  auto* text = MakeAs<ExtrusionText>("word", "ExtrusionText { text = \"AB\"; }");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->ObjTag(), 0x2801001u);
  std::vector<Extrusion*> letters;
  for (TreeNode* node : ChildrenOf(text))
    if (Extrusion* letter = AsExtrusion(node)) letters.push_back(letter);
  ASSERT_EQ(letters.size(), 2u);
  std::vector<float> widths;
  for (Extrusion* letter : letters) {
    EXPECT_TRUE(letter->flags & kObjInternal);
    auto* glyphs = dynamic_cast<OutlineText*>(letter->record.cross_section);
    ASSERT_NE(glyphs, nullptr);
    // Every character is laid out 10 units tall.
    EXPECT_EQ(glyphs->size.h, 10.0f);
    widths.push_back(glyphs->size.w);
    XYZWHD box{0, 0, 0, 0, 0, 0};
    // No letter was built explicitly, so asking for the box must sweep it first; otherwise the
    // width would be 0.
    letter->BoundBoxBeforeTransform(box, 0);
    ASSERT_GT(box.w, 0);
    EXPECT_LE(box.h, 10.0f + 1e-3f);
    // The default thick of 2 reaches from z = -1 to z = 1.
    EXPECT_NEAR(box.d, 2.0f, 1e-3);
  }
  // Spacing 0: the widths share the laid-out width, the first centre at
  // minus half of it and the next half of both widths further on.
  const float laidOut = widths[0] + widths[1];
  // With widths of 6 and 8, for example, the laid-out width is 14: the first centre is at -7 and
  // the second 7 further on, at 0.
  EXPECT_NEAR(letters[0]->center.x, -laidOut / 2, 1e-3);
  EXPECT_NEAR(letters[1]->center.x - letters[0]->center.x, laidOut / 2, 1e-3);
}

TEST_F(ExtrusionTest, ANegativeThickIsStoredAsZeroAndMakesFlatLetters) {
  auto* text = MakeAs<ExtrusionText>("flat", "ExtrusionText { text = \"I\"; thick = -3; }");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->thick, 0);
  // The declaration and a later change must both store zero, so the field is made negative again
  // by hand and the change is announced.
  text->thick = -1;
  text->WhenAttributeChanged(&text->thick);
  EXPECT_EQ(text->thick, 0);
  for (TreeNode* node : ChildrenOf(text))
    if (Extrusion* letter = AsExtrusion(node)) {
      XYZWHD box{0, 0, 0, 0, 0, 0};
      letter->BoundBoxBeforeTransform(box, 0);
      // A small tolerance is allowed instead of an exact 0 because the depth comes out of float
      // transforms.
      EXPECT_LT(box.d, 0.01f);
    }
}

TEST_F(ExtrusionTest, ANewThickRemakesTheLettersThatDeep) {
  auto* text = MakeAs<ExtrusionText>("deep", "ExtrusionText { text = \"H\"; }");
  text->thick = 4;
  text->WhenAttributeChanged(&text->thick);
  int letters = 0;
  // The letters are looked up only after the change, because it remakes them and pointers taken
  // earlier would be stale.
  for (TreeNode* node : ChildrenOf(text))
    if (Extrusion* letter = AsExtrusion(node)) {
      ++letters;
      XYZWHD box{0, 0, 0, 0, 0, 0};
      letter->BoundBoxBeforeTransform(box, 0);
      EXPECT_NEAR(box.d, 4.0f, 1e-3);
      // The depth is centred on z = 0, so a thick of 4 starts at -4 / 2 = -2.
      EXPECT_NEAR(box.z, -2.0f, 1e-3);
    }
  // Exactly one letter proves that the old "H" was removed and not left beside the new one.
  EXPECT_EQ(letters, 1);
}

TEST_F(ExtrusionTest, ANewTextReplacesTheLetters) {
  auto* text = MakeAs<ExtrusionText>("word", "ExtrusionText { text = \"AB\"; }");
  ASSERT_TRUE(text->SetText("XYZ", 0));
  int letters = 0;
  for (TreeNode* node : ChildrenOf(text)) letters += AsExtrusion(node) ? 1 : 0;
  // Three, not five: the letters of "AB" must be gone once the new text is laid out.
  EXPECT_EQ(letters, 3);
}

}  // namespace
