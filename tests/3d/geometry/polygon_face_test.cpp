// Flat faces from outlines: the polygon stream's conversion into face sets
// (strips, triangles, truncated counts, damaged streams), the face's
// drawing (pass filter, wire loops, normal side, pixels), its conversion,
// its heights, and 3D text laid out and picked.
#include "engine/3d/geometry/polygon_face.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/polygon_face_draw.h"
#include "engine/3d/geometry/text_3d.h"
#include "engine/3d/objects/lines/outline_3d.h"
#include "engine/geometry/path_measure.h"
#include "engine/geometry/polygon_tessellation.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_text.h"
#include "engine/script/script_context.h"
#include "tests/3d/geometry/face_set_test_support.h"
#include "tests/3d/geometry/surface_draw_support.h"

namespace {

using namespace face_set_test;
using namespace surface_draw_test;

// A unique_ptr would otherwise call delete on the face set; this releases it through
// TreeNode::Free instead.
struct FreeTree {
  void operator()(FaceSet* faces) const { TreeNode::Free(faces); }
};
using OwnedFaceSet = std::unique_ptr<FaceSet, FreeTree>;

// One input stream with the points and index list expected from it. The stream holds x, y pairs,
// so each expected point has z 0, and each expected triangle is three indices closed by -1.
struct StreamCase {
  const char* what;
  std::vector<float> stream;
  std::vector<XYZ> points;
  std::vector<int32_t> index;
};

// In these streams a record starts with its kind: 1 is followed by three points, 3 by a count of
// floats and then that many floats, and 0 ends the walk. A strip turns every second triangle round
// to keep one winding: four points give (0, 1, 2) and (1, 3, 2), five add (2, 3, 4).
TEST(PolygonStream, ConvertsTrianglesAndStripsIntoFaces) {
  // NaN compares false with every number, so a range test on the count has to reject it explicitly
  // or by the way it is phrased. The case expects an empty face set, the same as for a count far
  // beyond the stream's length.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const StreamCase cases[] = {
      {"end mark only", {0.0f}, {}, {}},
      {"strip of 3", {3, 6, 0, 0, 1, 0, 0, 1, 0}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, -1}},
      {"strip of 4",
       {3, 8, 0, 0, 1, 0, 0, 1, 1, 1, 0},
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
       {0, 1, 2, -1, 1, 3, 2, -1}},
      {"strip of 5",
       {3, 10, 0, 0, 1, 0, 0, 1, 1, 1, 0, 2, 0},
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}},
       {0, 1, 2, -1, 1, 3, 2, -1, 2, 3, 4, -1}},
      {"two triangles",
       {1, 0, 0, 1, 0, 0, 1, 1, 5, 5, 6, 5, 5, 6, 0},
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 0}, {6, 5, 0}, {5, 6, 0}},
       {0, 1, 2, -1, 3, 4, 5, -1}},
      // A count of 9 holds 4 points; the next record starts 10 floats on.
      {"odd count truncated",
       {3, 9, 0, 0, 1, 0, 0, 1, 1, 1, 1, 7, 7, 8, 7, 7, 8, 0},
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {7, 7, 0}, {8, 7, 0}, {7, 8, 0}},
       {0, 1, 2, -1, 1, 3, 2, -1, 4, 5, 6, -1}},
      // Quads are stepped over; indices continue after earlier records.
      {"quads stepped over",
       {5, 0, 0, 1, 0, 1, 1, 0, 1, 7, 4, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 1, 0},
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
       {0, 1, 2, -1}},
      {"truncated record ends the walk", {1, 0, 0, 1, 0, 0, 1, 1, 5, 5}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, -1}},
      {"count that is no number", {3, nan, 0, 0, 1, 0, 0, 1}, {}, {}},
      {"huge count", {3, 1e30f, 0, 0, 1, 0, 0, 1}, {}, {}},
      {"unknown kind", {2, 0, 0, 1, 0, 0, 1}, {}, {}},
  };
  for (const StreamCase& c : cases) {
    // Even a damaged stream yields a face set, just an empty or shorter one, so null is a failure
    // in every case. The result has no parent that would free it, which is why the test owns it.
    OwnedFaceSet faces(BuildFaceSetFromPolygonStream(c.stream));
    ASSERT_NE(faces, nullptr) << c.what;
    EXPECT_EQ(faces->ParentObject(), nullptr) << c.what;
    EXPECT_EQ(Entries(faces->index), c.index) << c.what;
    const std::vector<XYZ> points = Elements(faces->points);
    // The sizes must agree before the loop below, which indexes c.points by the positions of the
    // converted points.
    ASSERT_EQ(points.size(), c.points.size()) << c.what;
    for (size_t k = 0; k < points.size(); ++k) EXPECT_TRUE(Near(points[k], c.points[k])) << c.what << " " << k;
  }
}

// A closed square outline from (x0, y0) of side s, for the faces.
OutlineCurveLine* SquareOutline(NamedObject* parent, float x0, float y0, float s) {
  auto* line = new OutlineCurveLine(nullptr, parent);
  // The closing flag stands in for a repeated first point: the four corners are given once and the
  // last side comes from the style.
  line->style |= kOutlineClosePath;
  line->SetControlPoints(std::vector<XYZ>{{x0, y0, 0}, {x0 + s, y0, 0}, {x0 + s, y0 + s, 0}, {x0, y0 + s, 0}});
  line->Initialize();
  return line;
}

class PolygonFaceDrawing : public SurfaceDrawFixture {
 protected:
  // A face showing the square (4, 4) to (28, 28) of the view.
  PolygonFace* Square() {
    auto* face = new PolygonFace("face", world_);
    face->outline = SquareOutline(face, 4, 4, 24);
    // The outline field is a reference besides the parent link, so the face is registered with the
    // outline as its user; the material is handled the same way further down.
    face->outline->AddRefObject(face);
    face->Initialize();
    return face;
  }
};

// Pixel (16, 16) lies inside the square from 4 to 28, while (1, 1) and (30, 30) lie outside it on
// both sides. The inner pixel is compared with white, not with red, so the test fixes the covered
// area and not the shade.
TEST_F(PolygonFaceDrawing, TheFaceFillsItsOutline) {
  PolygonFace* face = Square();
  ASSERT_FALSE(face->Stream().empty());
  V3dColor(RGBA{255, 0, 0, 255});
  face->DrawSelf(world_, 0, nullptr);
  EXPECT_NE(At(16, 16), kWhite);
  EXPECT_EQ(At(1, 1), kWhite);
  EXPECT_EQ(At(30, 30), kWhite);
}

TEST_F(PolygonFaceDrawing, AnOutlineThatChangesShapeIsCutAgain) {
  PolygonFace* face = Square();
  // This is a copy, so cutting the outline again cannot alter it and the comparison below has the
  // old stream to look at.
  const std::vector<float> before = face->Stream();
  auto* line = dynamic_cast<OutlineCurveLine*>(face->outline);
  // The test tells the face nothing: the new control points alone must make the next Stream()
  // differ. Three points form one triangle, so the new stream has to open with a triangle record.
  line->SetControlPoints(std::vector<XYZ>{{0, 0, 0}, {8, 0, 0}, {0, 8, 0}});
  const std::vector<float>& after = face->Stream();
  ASSERT_FALSE(after.empty());
  EXPECT_NE(after, before);
  EXPECT_EQ(after[0], kPolygonTriangle);
}

TEST_F(PolygonFaceDrawing, TheOtherPassDrawsNothing) {
  PolygonFace* face = Square();
  // Recording has to be switched on before DrawSelf for Recorded() to have batches to report. The
  // test then checks both the recorded batches and the pixels, so output by either way would show.
  device.EnableRenderList();
  face->DrawSelf(world_, kDrawStylePassBit, nullptr);
  EXPECT_TRUE(Recorded().empty());
  EXPECT_EQ(CountNot(kWhite), 0);
}

TEST_F(PolygonFaceDrawing, WireFacesAreLineLoopsWithoutTextureCoordinates) {
  PolygonFace* face = Square();
  face->style = kFaceDrawWire;
  device.EnableRenderList();
  face->DrawSelf(world_, 0, nullptr);
  const std::vector<Batch> loops = Recorded();
  // Without this check an empty recording would pass, since the loop below would have nothing to
  // test.
  ASSERT_FALSE(loops.empty());
  for (const Batch& loop : loops) {
    EXPECT_NE(loop.primitive, GL_TRIANGLES);
    EXPECT_NE(loop.primitive, GL_TRIANGLE_STRIP);
    EXPECT_TRUE(loop.texCoords.empty());
    for (const XYZ& p : loop.points) EXPECT_EQ(p.z, 0.0f);
  }
}

// A white light shining along the face's normal lights it, with and
// without material; the normal left over from earlier drawing points the
// other way, so a face that sent none would stay dark.
TEST_F(PolygonFaceDrawing, ClockwiseChoosesTheNormalSide) {
  for (bool clockwise : {false, true})
    for (bool painted : {false, true}) {
      SCOPED_TRACE(std::string(clockwise ? "clockwise" : "counter-clockwise") + (painted ? ", material" : ""));
      // The drawing surface is shared by the four rounds, so the square of the previous round is
      // cleared before the lit pixel is read again.
      Wipe();
      PolygonFace* face = Square();
      face->style = clockwise ? uint32_t(kFaceClockwise) : 0u;
      if (painted) {
        face->material = context_.GetObjectClass("Material")->NewObject("paint", world_);
        face->material->AddRefObject(face);
      }
      // Style 0 gives the normal (0, 0, -1) and the clockwise style gives (0, 0, 1). The same sign
      // then places the light, so each round lights the side its normal should face.
      const float side = clockwise ? 1.0f : -1.0f;
      device.EnableRenderList();
      face->DrawSelf(world_, 0, nullptr);
      const std::vector<Batch> drawn = Recorded();
      ASSERT_FALSE(drawn.empty());
      ASSERT_FALSE(drawn[0].normals.empty());
      EXPECT_TRUE(Near(drawn[0].normals[0], XYZ{0, 0, side}));

      // A fourth component of 0 makes this a directional light, and the vector points towards it.
      // As it equals the expected normal, the diffuse term is at its full value; a normal of the
      // opposite sign would get none.
      const GLfloat towards[4] = {0, 0, side, 0};
      glLightfv(GL_LIGHT0, GL_POSITION, towards);
      glEnable(GL_LIGHT0);
      glEnable(GL_LIGHTING);
      V3dNormal(0, 0, -side);
      V3dColor(RGBA{255, 255, 255, 255});
      face->DrawSelf(world_, 0, nullptr);
      const os::Color32 lit = At(16, 16);
      // Lighting is context state that outlives the draw, so it is switched off again; otherwise
      // the next round's first, recorded draw would start with it on.
      glDisable(GL_LIGHTING);
      glDisable(GL_LIGHT0);
      // The three channels must add up to more than 300, an average above 100 of 255. That leaves
      // room for a material that dims the white light, yet is well above black.
      EXPECT_GT(int(lit.r) + lit.g + lit.b, 3 * 100);
    }
}

// A face without an outline is a valid object: each operation answers with its empty result (no
// pixels, a null face set, false, a null pick) and has to cope with the null outline.
TEST_F(PolygonFaceDrawing, WithoutOutlineTheFaceIsEmpty) {
  auto* face = new PolygonFace("bare", world_);
  face->Initialize();
  face->DrawSelf(world_, 0, nullptr);
  EXPECT_EQ(CountNot(kWhite), 0);
  EXPECT_EQ(face->ToFaceSet(false, nullptr, nullptr), nullptr);
  float height = 0;
  EXPECT_FALSE(face->GetHeight(XYZ{0, 10, 0}, height));
  XYZ hit{}, normal{};
  XY tex{};
  float depth = kNoPick;
  EXPECT_EQ(face->PickSelf(XY{16, 16}, nullptr, 0, depth, hit, normal, tex, false), nullptr);
}

TEST_F(PolygonFaceDrawing, TheFaceConvertsToTheTrianglesOfItsStream) {
  PolygonFace* face = Square();
  face->center = XYZ{1, 2, 3};
  // The centre is written straight into the field, so the face has to be told that its placement
  // changed before anything relies on it.
  face->PlacementChanged();
  // The second argument becomes the parent of the new face set. It therefore belongs to the
  // world's tree and, unlike the parentless sets of the stream test, is not freed here.
  FaceSet* faces = face->ToFaceSet(false, world_, nullptr);
  ASSERT_NE(faces, nullptr);
  EXPECT_EQ(faces->ParentObject(), world_);
  EXPECT_STREQ(faces->Name(), "face");
  EXPECT_TRUE(Near(faces->center, XYZ{1, 2, 3}));
  // A square cuts into two triangles, whichever diagonal is used.
  EXPECT_EQ(CountFaces(faces->index, ElementCount(faces->points)), 2);
}

TEST_F(PolygonFaceDrawing, HeightsAreMeasuredInTheFacesOwnSpace) {
  // Seen from above in its own space the face is the line z = 0 from x 4
  // to 28: a point over it finds a height on the face, and that height
  // counts only when the point lies above it.
  PolygonFace* face = Square();
  // With the centre at x 100, the world's x 116 is 16 in the face's own space, inside 4 to 28, and
  // 140 is 40, outside it.
  face->center = XYZ{100, 0, 0};
  face->PlacementChanged();
  float height = 0;
  EXPECT_TRUE(face->GetHeight(XYZ{116, 50, 0}, height));
  // Seen edge on, the face has every y from 4 to 28 at this x, so the test accepts the whole range
  // instead of one value.
  EXPECT_GE(height, 4.0f);
  EXPECT_LE(height, 28.0f);
  // The point is at y 0, below even the lowest possible height of 4, so the height found does not
  // count.
  EXPECT_FALSE(face->GetHeight(XYZ{116, 0, 0}, height));
  EXPECT_FALSE(face->GetHeight(XYZ{140, 50, 0}, height));
}

// The three points lie in the plane y = x, and the arguments are x, z and the points. At (5, 2)
// the height is 5, at (2, 5) it is 2, so swapping x and z would show. Both spots have x + z = 7,
// inside the triangle's edge x + z = 10.
TEST(PolygonHeight, PlaneOfASlopedTriangle) {
  const std::vector<XYZ> slope{{0, 0, 0}, {10, 10, 0}, {0, 0, 10}};
  EXPECT_NEAR(PolygonPlaneHeight(5, 2, slope), 5, 1e-4);
  // Without points there is no plane, and the function answers 100000 instead of reporting a
  // failure; a caller has to know this value.
  EXPECT_EQ(PolygonPlaneHeight(5, 2, {}), 100000.0f);
  float height = 0;
  EXPECT_TRUE(PolygonHeight(2, 5, slope, height));
  EXPECT_NEAR(height, 2, 1e-4);
  // The plane continues to (20, 20) and has height 20 there, but the spot is outside the triangle,
  // so PolygonHeight must refuse it.
  EXPECT_FALSE(PolygonHeight(20, 20, slope, height));
}

// ---- 3D text

class Text3DLayout : public SurfaceDrawFixture {
 protected:
  // The base fixture has to run first because it prepares the context; the fonts must be loaded
  // before a test initialises a text, whose layout measures glyphs.
  void SetUp() override {
    SurfaceDrawFixture::SetUp();
    context_.LoadAppFonts();
  }
  // The class name follows from T: PolyFaceText picks its own, and every other T creates an
  // "OutlineText3D". T must be one of these two, as the cast result is used unchecked. The string
  // is set before Initialize, so the first layout already has it.
  template <class T>
  T* NewText(const char* text) {
    auto* made = dynamic_cast<T*>(context_.GetObjectClass(std::is_same_v<T, PolyFaceText> ? "PolyFaceText"
                                                                                           : "OutlineText3D")
                                      ->NewObject("text", world_));
    made->text.SetText(text);
    made->Initialize();
    return made;
  }
  // Returns the generated characters in child order. The internal flag separates them from
  // children added by hand, which may be of the same class.
  template <class Child>
  static std::vector<Child*> Characters(Object3D* text) {
    std::vector<Child*> found;
    for (TreeNode* node : ChildrenOf(text))
      if (auto* child = dynamic_cast<Child*>(node); child && (child->flags & kObjInternal)) found.push_back(child);
    return found;
  }
};

TEST_F(Text3DLayout, OneCharacterIsTenTimesItsAspectLongAndCentredBeforeTheOrigin) {
  auto* text = NewText<PolyFaceText>("W");
  FontNode* font = g_scriptContext->GetFont(text, nullptr, 0, 400, kText3DFontSize, 0, 0.0, nullptr, 0);
  ASSERT_NE(font, nullptr);
  const WH size = font->StringSize("W");
  // The character cell is 10 high and keeps the font's aspect. A glyph measuring 12 by 16 would be
  // 10 * 12 / 16 = 7.5 long, with its centre at x -3.75.
  const float length = 10.0f * size.w / size.h;
  const std::vector<PolygonFace*> characters = Characters<PolygonFace>(text);
  ASSERT_EQ(characters.size(), 1u);
  EXPECT_NEAR(characters[0]->center.x, -length / 2, 1e-3);
  auto* shape = dynamic_cast<OutlineText*>(characters[0]->outline);
  ASSERT_NE(shape, nullptr);
  EXPECT_NEAR(shape->size.w, length, 1e-3);
  EXPECT_EQ(shape->size.h, 10.0f);
  EXPECT_STREQ(shape->text, "W");
  EXPECT_EQ(shape->style, uint32_t(kOutlineVFlip));
}

TEST_F(Text3DLayout, CharactersFollowEachOtherWithTheSpacing) {
  auto* text = NewText<OutlineText3D>("AB");
  text->spacing = 2;
  // Assigning the field lays out nothing. The call names the changed field by its address, and the
  // characters are collected after it because a new layout may replace them.
  text->WhenAttributeChanged(&text->spacing);
  const std::vector<Outline3D*> characters = Characters<Outline3D>(text);
  ASSERT_EQ(characters.size(), 2u);
  auto width = [](Outline3D* c) { return dynamic_cast<OutlineText*>(c->outline)->size.w; };
  // The laid-out length, spacing included, is shared out among the
  // characters; the first one's centre stands at minus half of it.
  const float length = width(characters[0]) + width(characters[1]);
  EXPECT_NEAR(characters[0]->center.x, -length / 2, 1e-3);
  // The distance between centres is half of each width plus the spacing. With widths 6 and 8 the
  // first centre is at -7 and the second at -7 + 7 + 2 = 2.
  EXPECT_NEAR(characters[1]->center.x - characters[0]->center.x,
              (width(characters[0]) + width(characters[1])) / 2 + 2, 1e-3);
}

TEST_F(Text3DLayout, SetTextRebuildsAndKeepsChildrenOfTheAuthor) {
  auto* text = NewText<PolyFaceText>("AB");
  // This child has the class of the characters but not their internal flag, so the counts below
  // leave it out.
  auto* own = new PolygonFace("own", text);
  own->Initialize();
  // A null text is refused and leaves the two characters in place. Setting "AB" again is accepted
  // and still builds new objects, so pointers to characters must not be kept across SetText; the
  // old one is compared here, not dereferenced.
  EXPECT_FALSE(text->SetText(nullptr, 0));
  EXPECT_EQ(Characters<PolygonFace>(text).size(), 2u);
  const PolygonFace* before = Characters<PolygonFace>(text)[0];
  EXPECT_TRUE(text->SetText("AB", 0));
  ASSERT_EQ(Characters<PolygonFace>(text).size(), 2u);
  EXPECT_NE(Characters<PolygonFace>(text)[0], before);
  EXPECT_TRUE(text->SetText("xyz", 0));
  EXPECT_EQ(Characters<PolygonFace>(text).size(), 3u);
  EXPECT_EQ(own->ParentObject(), text);
}

TEST_F(Text3DLayout, ALongTextIsLaidOutUpToTheTextOutlinesLimit) {
  // A full stop takes one byte, so the number of characters laid out can be compared directly with
  // a limit counted in bytes.
  const std::string many(5000, '.');
  auto* text = NewText<OutlineText3D>(many.c_str());
  EXPECT_EQ(Characters<Outline3D>(text).size(), OutlineText::kMaxTextBytes);
}

TEST_F(Text3DLayout, PickingACharacterAnswersTheText) {
  auto* text = NewText<PolyFaceText>("I");
  PolygonFace* character = Characters<PolygonFace>(text).at(0);
  float depth = kNoPick;
  XYZ hit{}, normal{};
  XY tex{};
  // The "I" has its ink in the middle of its cell, so the character's centre hits it. The text
  // stands at the origin, so the character's centre serves as the pick position unchanged.
  const XY onStem{character->center.x, 0};
  EXPECT_EQ(character->PickSelf(onStem, nullptr, 0, depth, hit, normal, tex, false), character);
  depth = kNoPick;
  // Asked directly, the character names itself; asked through the text, the same hit must name the
  // text, so the generated child stays hidden from the caller. The depth is reset first so that
  // the earlier hit cannot compete.
  EXPECT_EQ(text->Pick(onStem, nullptr, 0, depth, hit, normal, tex, false), text);
  depth = kNoPick;
  EXPECT_EQ(text->Pick(XY{character->center.x + 50, 0}, nullptr, 0, depth, hit, normal, tex, false), nullptr);
}

// The glyph contours of a character's face, as the font gave them.
std::vector<std::vector<XY>> GlyphContours(PolygonFace* face) {
  std::vector<std::vector<XY>> contours;
  // The lambda calls itself for nested outlines, which needs a named std::function captured by
  // reference.
  std::function<void(Outline&)> collect = [&](Outline& outline) {
    if (!outline.IsSingleStroke()) {
      (void)outline.GetDrawPoints();
      // The draw points of a compound outline are requested just before and dropped: the call is
      // made for its effect on the outline, ahead of reading the children.
      for (Outline* child : OutlineChildren(&outline)) collect(*child);
      return;
    }
    const GeoStream* points = outline.GetDrawPoints();
    // The reference stays valid while the contour is filled because no other contour is added in
    // that time.
    std::vector<XY>& contour = contours.emplace_back();
    for (int k = 0; k < PointCount(points, outline.Dimension()); ++k) {
      const XYZ p = PathPoint(points, outline.Dimension(), k);
      contour.push_back(XY{p.x, p.y});
    }
  };
  collect(*face->FaceOutline());
  return contours;
}

// Where the horizontal line at y crosses the contours, in order: between
// the first and the second crossing lies ink, then a gap, and so on.
std::vector<float> Crossings(const std::vector<std::vector<XY>>& contours, float y) {
  std::vector<float> xs;
  // Starting j at the last point closes each contour; for an empty one the inner loop does not
  // run.
  for (const auto& contour : contours)
    for (size_t i = 0, j = contour.size() - 1; i < contour.size(); j = i++) {
      const XY a = contour[i], b = contour[j];
      // An edge counts when exactly one end is above y. Level edges drop out, so the division
      // cannot be by zero, and a corner lying on the line is not counted twice as the contour
      // passes through it. The edge (0, 0) to (4, 2) crosses y 0.5 at 0 + 0.5 * 4 / 2 = 1.
      if ((a.y > y) != (b.y > y)) xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
  std::sort(xs.begin(), xs.end());
  return xs;
}

// The area an odd number of contours enclose, summed over thin rows.
double EvenOddArea(const std::vector<std::vector<XY>>& contours) {
  float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
  for (const auto& contour : contours)
    for (const XY& p : contour) low = std::min(low, p.y), high = std::max(high, p.y);
  constexpr int kRows = 4000;
  const double row = (double(high) - low) / kRows;
  double area = 0;
  // Each row is sampled at its middle. A square of side 10 with a square hole of side 4 gives 10
  // per row outside the hole and 3 + 3 through it, which adds up to 84. Without contours there are
  // no crossings and the area is 0.
  for (int r = 0; r < kRows; ++r) {
    const std::vector<float> xs = Crossings(contours, float(low + (r + 0.5) * row));
    for (size_t k = 0; k + 1 < xs.size(); k += 2) area += (xs[k + 1] - xs[k]) * row;
  }
  return area;
}

TEST_F(Text3DLayout, TheTrianglesOfACharacterCoverItsGlyphsInk) {
  // Letters with holes, with several parts, and with both.
  for (const char* character : {"B", "8", "O", "A", "%", "i", "g", "@", "&"}) {
    SCOPED_TRACE(character);
    PolygonFace* face = Characters<PolygonFace>(NewText<PolyFaceText>(character)).at(0);
    const double ink = EvenOddArea(GlyphContours(face));
    ASSERT_GT(ink, 0);
    // The ink is measured from the contours without the tessellation, so a filled hole or a lost
    // part shows as a difference in area. One percent is left for the thin rows' approximation and
    // rounding.
    EXPECT_NEAR(StripListArea(face->Stream()), ink, ink * 0.01);
  }
}

TEST_F(Text3DLayout, PickingFindsTheInkNotTheHoles) {
  // Along a row through the holes every stretch of ink hits and every gap
  // between two stretches misses.
  for (const char* character : {"B", "8", "%"}) {
    SCOPED_TRACE(character);
    PolygonFace* face = Characters<PolygonFace>(NewText<PolyFaceText>(character)).at(0);
    const std::vector<std::vector<XY>> contours = GlyphContours(face);
    for (float y : {-2.5f, -1.5f, 1.5f, 2.5f}) {
      const std::vector<float> xs = Crossings(contours, y);
      // The step is 1, not 2, so gaps are visited too. Crossings at 1, 2, 4 and 5 give the middles
      // 1.5, 3 and 4.5: hit, miss, hit.
      for (size_t k = 0; k + 1 < xs.size(); ++k) {
        // The contours are in the character's own space, while the pick position is in its
        // parent's, so the centre is added.
        const XY at{face->center.x + (xs[k] + xs[k + 1]) / 2, face->center.y + y};
        float depth = kNoPick;
        XYZ hit{}, normal{};
        XY tex{};
        const bool ink = k % 2 == 0;
        EXPECT_EQ(face->PickSelf(at, nullptr, 0, depth, hit, normal, tex, false) != nullptr, ink)
            << "y " << y << " x " << at.x;
      }
    }
  }
}

TEST_F(Text3DLayout, ACharacterDrawsInsideItsCell) {
  auto* text = NewText<PolyFaceText>("I");
  text->scale = XYZ{2, 2, 1};
  text->center = XYZ{16, 16, 0};
  text->PlacementChanged();
  V3dColor(RGBA{255, 0, 0, 255});
  text->Draw(0, world_, 0, nullptr, 0);
  // The same placement applied by hand: the text's centre plus twice the character's own offset.
  // An offset of -1.5 would put the stem at pixel column 13.
  const float stem = 16 + 2 * Characters<PolygonFace>(text).at(0)->center.x;
  EXPECT_NE(At(int(stem), 16), kWhite);
  EXPECT_EQ(At(2, 2), kWhite);
}

}  // namespace
