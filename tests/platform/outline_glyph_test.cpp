// Glyph outlines: the contours of a character as children of one glyph,
// filled by exclusive or so that holes stay empty, placed and measured as
// one outline, and kept until the character or the font changes.
#include "engine/platform/outline_glyph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/os/font.h"
#include "engine/platform/draw/font_node.h"
#include "tests/platform/draw/arial_test_font.h"
#include "tests/platform/outline_device_fixture.h"
#include "tests/platform/outline_fixture.h"

namespace {

// A context that hands out the test font and notes the faces asked for.
class FaceNotingContext : public ScriptContext {
 public:
  // Only the face is looked at, and a null one is noted as an empty string. Each request gets the
  // same font, so a test learns what was asked for from faces and not from the result.
  FontNode* GetFont(NamedObject*, const char* face, unsigned long, int, int, unsigned short, double, LanguageSpec*,
                    unsigned char) override {
    faces.push_back(face ? face : "");
    return font;
  }
  // Locks and unlocks of a real font cancel out and null counts for nothing, so 0 means that each
  // lock was given back.
  void LockFont(FontNode* f) override { locks += f ? 1 : 0; }
  void UnlockFont(FontNode* f) override { locks -= f ? 1 : 0; }
  FontNode* font = nullptr;
  std::vector<std::string> faces;
  int locks = 0;
};

class OutlineGlyphs : public ::testing::Test {
 protected:
  OutlineGlyphs() : font(testing_support::NewArialTestFont(32)) {
    // The context must have its font before a glyph without one asks for it.
    context.font = font;
    holder = new Dictionary("holder", nullptr);
  }
  ~OutlineGlyphs() override {
    // Glyphs go before the font because they may still hold it, and both go while the context, a
    // member, is alive to take the unlock.
    TreeNode::Free(holder);
    TreeNode::Free(font);
  }

  // The holder owns the glyph, so tests don't free it. SetChar writes the character's cell size to
  // its last argument, which is dropped here.
  OutlineGlyph* Glyph(uint32_t code) {
    auto* glyph = new OutlineGlyph(nullptr, holder);
    glyph->Initialize();
    WH cell{0, 0};
    glyph->SetChar(code, font, false, cell);
    return glyph;
  }

  FaceNotingContext context;
  FontNode* font = nullptr;
  Dictionary* holder = nullptr;
};

TEST_F(OutlineGlyphs, AFilledOShowsItsInnerContourAsAHole) {
  OutlineGlyph* o = Glyph('O');
  EXPECT_EQ(OutlineChildren(o).size(), 2u);
  EXPECT_TRUE(o->style & kOutlineXorRegion);
  EXPECT_TRUE(o->flags & kObjInternal) << "a text's glyph is generated";
  EXPECT_EQ(o->CurveType(), kOutlineKindGlyph);
  testing_support::UnitPixelDeviceGC gc;
  const XYWH box = o->BoundRect(0);
  ASSERT_GT(box.w, 0);
  // The longer side of the box is scaled to 56 of the bitmap's 64 pixels. Drawing at 4 - box.x * s
  // puts the left edge at pixel 4, and a longer side then ends at 60.
  const float s = 56 / std::max(box.w, box.h);
  StrokeAndFillStyle fill;
  fill.penColor = RGBA{0, 0, 0, 0};
  fill.fillColor = RGBA{0, 0, 255, 255};
  o->DrawSelf(4 - box.x * s, 4 - box.y * s, &fill, WH{s, s}, 0, 0, 1);
  // Along the middle row: ink, then the empty counter, then ink again.
  const int row = int(4 + box.h * s / 2);
  std::string runs;
  int firstInk = -1;
  for (int x = 0; x < 64; ++x) {
    const os::Color32 c = gc.device.DeviceBitmap()->GetPixel(x, row);
    // Only full blue without red is ink; a partly covered edge pixel still has some red and counts
    // as empty.
    const char kind = c.b == 255 && c.r == 0 ? '#' : '.';
    if (kind == '#' && firstInk < 0) firstInk = x;
    // Equal neighbours collapse into one character, so the string shows the order of ink and gaps
    // whatever their widths: margin, stroke, hole, stroke, margin.
    if (runs.empty() || runs.back() != kind) runs.push_back(kind);
  }
  EXPECT_EQ(runs, ".#.#.");
  // The region of the glyph has the same hole.
  const std::optional<os::Region> area = o->GetClipRegion(4 - box.x * s, 4 - box.y * s, WH{s, s});
  ASSERT_TRUE(area);
  EXPECT_FALSE(area->Contains(int(4 + box.w * s / 2), row));
  // One pixel past the first ink is well within the left stroke, away from rounding at its edge.
  EXPECT_TRUE(area->Contains(firstInk + 1, row));
}

TEST_F(OutlineGlyphs, ASpaceHasNoChildrenNoLengthNoBoundsAndNoRegion) {
  OutlineGlyph* space = Glyph(' ');
  testing_support::UnitPixelDeviceGC gc;
  EXPECT_TRUE(OutlineChildren(space).empty());
  EXPECT_EQ(space->BoundRect(0), (XYWH{0, 0, 0, 0}));
  EXPECT_FLOAT_EQ(space->CurveLength(), 0);
  // No region at all is returned, rather than an empty one.
  EXPECT_FALSE(space->GetClipRegion(0, 0, WH{1, 1}));
  EXPECT_EQ(space->GetInterPoints(), nullptr);
}

TEST_F(OutlineGlyphs, TheSameCharacterAndFontBuildTheContoursOnce) {
  OutlineGlyph* a = Glyph('A');
  const std::vector<Outline*> first = OutlineChildren(a);
  ASSERT_FALSE(first.empty());
  WH cell{0, 0};
  a->SetChar('A', font, false, cell);
  // The pointers are compared, not the shapes: equal contours built anew would be other objects
  // and fail here.
  EXPECT_EQ(OutlineChildren(a), first);
  for (Outline* contour : first) EXPECT_TRUE(contour->flags & kObjInternal);
  a->SetChar('B', font, false, cell);
  EXPECT_GT(cell.w, 0);
  EXPECT_EQ(a->ch, uint32_t('B'));
}

TEST_F(OutlineGlyphs, PlacementMovesTheContoursAndFlipsMirrorThem) {
  OutlineGlyph* a = Glyph('L');
  const XYWH unplaced = a->BoundRect(0);
  const float length = a->CurveLength();
  EXPECT_GT(length, 0);
  // The internal point number counts the steps between points, hence one less than the points.
  EXPECT_EQ(a->GetPointCount(), a->InternalPointNumber() + 1);
  a->Translate(10, 20);
  const XYWH moved = a->BoundRect(0);
  EXPECT_NEAR(moved.x, unplaced.x + 10, 1e-3);
  EXPECT_NEAR(moved.y, unplaced.y + 20, 1e-3);
  a->ScaleAtOrigon(2, 2);
  EXPECT_NEAR(a->CurveLength(), 2 * length, length * 1e-3);
  // An L mirrored about its middle keeps its box but puts its foot on the
  // other side.
  const XYWH before = a->BoundRect(0);
  const GeoStream* points = a->GetInterPoints();
  // The foot is found among points in the lowest 5% of the box, y growing downwards. Before the
  // flip its rightmost point is taken, afterwards its leftmost.
  float footBefore = 0;
  for (int i = 0; i < PointCount(points, 2); ++i)
    if ((*points)[2 * i + 1] > before.y + before.h * 0.95f) footBefore = std::max(footBefore, (*points)[2 * i]);
  a->HFlip(before.x + before.w / 2);
  const XYWH after = a->BoundRect(0);
  EXPECT_NEAR(after.x, before.x, 1e-3);
  EXPECT_NEAR(after.w, before.w, 1e-3);
  points = a->GetInterPoints();
  float footAfter = after.x + after.w;
  for (int i = 0; i < PointCount(points, 2); ++i)
    if ((*points)[2 * i + 1] > after.y + after.h * 0.95f) footAfter = std::min(footAfter, (*points)[2 * i]);
  // A flip about m takes x to 2 * m - x. In a box from 0 to 10 the middle is 5, and a foot ending
  // at 10 then ends at 0.
  EXPECT_NEAR(footAfter, 2 * (before.x + before.w / 2) - footBefore, 1e-3);
}

TEST_F(OutlineGlyphs, AGlyphWithoutAFontAsksForArialWhichLiberationSansDraws) {
  auto* glyph = new OutlineGlyph(nullptr, holder);
  glyph->Initialize();
  // Setting ch without SetChar leaves the glyph with no font, so GetInterPoints has to ask the
  // context for one.
  glyph->ch = 'A';
  ASSERT_NE(glyph->GetInterPoints(), nullptr);
  ASSERT_FALSE(context.faces.empty());
  EXPECT_EQ(context.faces.front(), "Arial");
  EXPECT_EQ(context.locks, 1) << "the font is held while the glyph keeps it";
  EXPECT_EQ(FontNode::FontID(font)->Family(), "Liberation Sans");
  glyph->RemoveForDelete();
  TreeNode::Free(glyph);
  EXPECT_EQ(context.locks, 0);
}

}  // namespace
