// The pens of outline drawing as data: the device pen, brush and stipple a
// style gives, the shading and smoothing alpha, and the pieces of thick
// strokes with their joins and caps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/pen_outline.h"
#include "engine/platform/draw/pen_shading.h"
#include "engine/platform/draw/stroke_and_fill_style.h"
#include "engine/platform/draw/thick_stroke.h"
#include "engine/core/memory.h"

namespace {

// Owns a mask for the length of a scope. A style is given just the pointer, so the holder must
// outlive each use of the style with that mask; it must not be copied, because both copies would
// free the same mask.
struct MaskHolder {
  explicit MaskHolder(std::vector<uint8_t> bytes) : mask(NewBytes(uint32_t(bytes.size()), bytes.data())) {}
  ~MaskHolder() { MemFree(mask); }
  Bit8ArrayVal* mask;
};

// A custom mask of one byte is repeated to fill the 16 bits, 0x0F giving 0x0F0F. Of a longer one
// the first two bytes count, the first as the high byte: 0x12, 0x34, 0x56 give 0x1234. A custom
// line with no mask is drawn solid.
TEST(OutlinePenStyleTest, LineStylesGiveTheirStipples) {
  struct Case {
    int16_t lineStyle;
    std::vector<uint8_t> mask;
    LineStipple expected;
  };
  const Case cases[] = {
      {kSolidLine, {}, {false, 1, 0xFFFF}},      {kOnOffDashLine, {}, {true, 1, 0x00FF}},
      {kDoubleDashLine, {}, {true, 2, 0x00FF}},  {kDotLine, {}, {true, 1, 0x0707}},
      {kDashDotLine, {}, {true, 2, 0x3939}},     {kDashDotDotLine, {}, {true, 2, 0x7F24}},
      {kCustomLine, {0x0F}, {true, 1, 0x0F0F}},  {kCustomLine, {0x12, 0x34, 0x56}, {true, 1, 0x1234}},
      {kCustomLine, {}, {false, 1, 0xFFFF}},
  };
  for (const Case& c : cases) {
    MaskHolder holder(c.mask);
    StrokeAndFillStyle style;
    style.lineStyle = c.lineStyle;
    // For an empty mask the style keeps its default, which tests a custom line that was given no
    // mask.
    if (!c.mask.empty()) style.lineMask = holder.mask;
    const LineStipple s = StippleOf(style);
    EXPECT_EQ(s.enabled, c.expected.enabled) << c.lineStyle;
    // Factor and pattern have no meaning while stippling is off, so they are compared just for
    // enabled stipples.
    if (s.enabled) {
      EXPECT_EQ(s.factor, c.expected.factor) << c.lineStyle;
      EXPECT_EQ(s.pattern, c.expected.pattern) << c.lineStyle;
    }
  }
}

TEST(OutlinePenStyleTest, DevicePenKeepsCornersCapsAndDashes) {
  MaskHolder holder({0xF0});
  StrokeAndFillStyle style;
  style.penColor = RGBA{10, 20, 30, 255};
  style.cornerStyle = kMiterCorner;
  style.lineCaps = kFlatCap;
  style.lineStyle = kCustomLine;
  style.lineMask = holder.mask;
  const os::Pen pen = GeometricPenOf(style, 6);
  EXPECT_TRUE(pen.geometric);
  EXPECT_EQ(pen.width, 6);
  EXPECT_EQ(pen.join, os::LineJoin::Miter);
  EXPECT_EQ(pen.cap, os::LineCap::Flat);
  EXPECT_EQ(pen.style, os::PenStyle::User);
  // 0xF0 is four set bits followed by four clear ones, read from the high bit: a dash of 4 and a
  // gap of 4.
  EXPECT_EQ(pen.dashes, (std::vector<int>{4, 4}));
  EXPECT_EQ(pen.color, os::Color32::FromRGB(10, 20, 30));

  style.lineStyle = kDashDotLine;
  style.cornerStyle = kRoundCorner;
  style.lineCaps = kSquareCap;
  // The mask from above is still set, yet the pen takes the named dash style: the mask counts for
  // custom lines.
  const os::Pen dashDot = GeometricPenOf(style, 1);
  EXPECT_EQ(dashDot.style, os::PenStyle::DashDot);
  EXPECT_EQ(dashDot.join, os::LineJoin::Round);
  EXPECT_EQ(dashDot.cap, os::LineCap::Square);
}

TEST(OutlinePenStyleTest, FillBrushesFollowTheFillStyle) {
  StrokeAndFillStyle style;
  style.fillColor = RGBA{200, 100, 50, 255};
  EXPECT_EQ(FillBrushOf(style).style, os::BrushStyle::Solid);
  style.fillStyle = kDiagCrossFill;
  EXPECT_EQ(FillBrushOf(style).hatch, os::HatchStyle::DiagonalCross);
  // An 8 x 8 cell, lowest bit leftmost: the device paints 0 bits in the fill.
  MaskHolder cell({0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
  style.fillStyle = kCustomFill;
  style.fillMask = cell.mask;
  const os::Brush pattern = FillBrushOf(style);
  ASSERT_EQ(pattern.style, os::BrushStyle::Pattern);
  // Two changes turn 0x01 into 0x7F: the bit order is reversed, giving 0x80, and then each bit is
  // inverted. Row 7 goes from 0x80 through 0x01 to 0xFE. The rows keep their order.
  EXPECT_EQ(pattern.pattern[0], 0x7F);
  EXPECT_EQ(pattern.pattern[7], 0xFE);
  MaskHolder tooSmall({0xFF, 0xFF});
  style.fillMask = tooSmall.mask;
  // Two bytes are too few for the 8 x 8 cell of a device pattern, so the brush falls back to
  // solid.
  EXPECT_EQ(FillBrushOf(style).style, os::BrushStyle::Solid);
}

// The last argument is the spacing of the lines: with 5, a horizontal fill covers y = 10 and not y
// = 11, and a vertical one covers x = 5 and not x = 6. A cross covers a point that lies on either
// kind of line.
TEST(OutlinePenStyleTest, BlendedFillPatterns) {
  StrokeAndFillStyle style;
  struct Case {
    int16_t fillStyle;
    int x, y;
    bool covered;
  };
  const Case cases[] = {
      {kSolidFill, 3, 7, true},       {kHorizontalFill, 3, 10, true}, {kHorizontalFill, 3, 11, false},
      {kVerticalFill, 5, 3, true},    {kVerticalFill, 6, 5, false},   {kCrossFill, 5, 3, true},
      {kCrossFill, 3, 3, false},      {kStippledFill, 2, 3, true},    {kStippledFill, 2, 2, false},
      {kBackStippledFill, 2, 7, true}, {kBackStippledFill, 3, 7, false}, {kDiagCrossFill, 1, 6, true},
  };
  for (const Case& c : cases) {
    style.fillStyle = c.fillStyle;
    EXPECT_EQ(FillPatternCovers(style, c.x, c.y, 5), c.covered) << c.fillStyle << " " << c.x << "," << c.y;
  }
  // A cell of 8 bytes is 8 x 8 bits, one byte a row, repeated.
  MaskHolder cell({0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
  style.fillStyle = kCustomFill;
  style.fillMask = cell.mask;
  EXPECT_TRUE(FillPatternCovers(style, 0, 0, 5));
  // The cell repeats every 8 pixels: x = 11 is bit 3 of row 3, whose byte 0x08 has that bit set.
  EXPECT_TRUE(FillPatternCovers(style, 11, 3, 5));
  EXPECT_FALSE(FillPatternCovers(style, 1, 0, 5));
  MaskHolder oneByte({0xFF});
  style.fillMask = oneByte.mask;
  // A single byte covers nothing, although all its bits are set.
  EXPECT_FALSE(FillPatternCovers(style, 0, 0, 5));
  // Two bytes make a 4 x 4 cell of the first byte's low bits.
  MaskHolder twoBytes({0x05, 0xFF});
  style.fillMask = twoBytes.mask;
  // 0x05 has bits 0 and 2 set, so x = 2 is covered and x = 1 is not, even in row 3. The second
  // byte 0xFF would cover x = 1, so the result shows that it is not used there. x = 4 wraps round
  // to bit 0.
  EXPECT_TRUE(FillPatternCovers(style, 2, 3, 5));
  EXPECT_FALSE(FillPatternCovers(style, 1, 3, 5));
  EXPECT_TRUE(FillPatternCovers(style, 4, 0, 5));
}

TEST(OutlinePenShadingTest, AlphaCurveAndLightFollowTheStyle) {
  StrokeAndFillStyle style;
  style.penColor = RGBA{100, 100, 100, 255};
  EXPECT_EQ(PenAlphaGL(PenShadeStyleOf(style)), 255);
  style.penColor.alpha = 0;
  EXPECT_EQ(PenAlphaGL(PenShadeStyleOf(style)), 0);
  style.penColor.alpha = 255;
  style.penStyle = kPenWatermark;
  // The watermark style halves the alpha: 255 / 2 rounded down is 127.
  EXPECT_EQ(PenAlphaGL(PenShadeStyleOf(style)), 127);

  // Light strength 1000 at the angle 0: a segment whose left normal points
  // along the light angle turns black, the opposite one (all but) white.
  style.lightStrength = 1000;
  // The normal (-1, 0) is the one the segment `up` has below, so the direct call and the call by
  // segment must agree on black.
  EXPECT_EQ(ShadeColor(PenShadeStyleOf(style), -1, 0, nullptr).red, 0);
  const SegmentShade up = ShadeSegmentColor(PenShadeStyleOf(style), XY{0, 0}, XY{0, -10}, 255, nullptr);
  const SegmentShade down = ShadeSegmentColor(PenShadeStyleOf(style), XY{0, 0}, XY{0, 10}, 200, nullptr);
  ASSERT_TRUE(up.known && down.known);
  EXPECT_EQ(up.colour.red, 0);
  EXPECT_GE(down.colour.red, 254);
  // The alpha passed in goes through to the result; shading changes the colour alone.
  EXPECT_EQ(down.colour.alpha, 200);
  style.lightStrength = 0;
  // With no light the pen colour comes back unshaded, but with the alpha of the argument, 200, and
  // not the pen's own 255.
  EXPECT_EQ(ShadeSegmentColor(PenShadeStyleOf(style), XY{0, 0}, XY{0, 10}, 200, nullptr).colour,
            (RGBA{100, 100, 100, 200}));
  style.lightStrength = 1000;
  // A segment of zero length has no direction and so no normal; the result says that its shade is
  // not known.
  EXPECT_FALSE(ShadeSegmentColor(PenShadeStyleOf(style), XY{3, 3}, XY{3, 3}, 255, nullptr).known);
}

// ---- Thick strokes --------------------------------------------------------

class ThickStrokeTest : public ::testing::Test {
 protected:
  // The pieces of a stroke, each with its vertices.
  struct Piece {
    StrokePieceKind kind;
    std::vector<StrokeVertex> vertices;
  };

  // Runs a path through BuildPenSides and BuildThickStroke and returns the pieces as separate
  // lists. The path must have at least one point, because its front and back are read. Style
  // settings are taken from the fixture, so a test sets them before the call.
  std::vector<Piece> Stroke(std::vector<XY> path, float halfWidth) {
    PenShape pen;
    pen.halfWidth = halfWidth;
    sides = BuildPenSides(path, pen, false, false);
    ThickStrokeInput input{sides.left, sides.right, path.front(), path.back(), {1, 0}, {1, 0}};
    // What the pieces held before goes.
    pieces.vertices.assign(3, StrokeVertex{});
    // A stale piece with three vertices is put in first. If BuildThickStroke added to the old
    // contents instead of replacing them, the tests that count pieces would fail.
    pieces.pieces.push_back(StrokePiece{StrokePieceKind::kLines, 0, 3});
    BuildThickStroke(style, input, pieces);
    std::vector<Piece> out;
    for (const StrokePiece& p : pieces.pieces) {
      const std::span<const StrokeVertex> v = pieces.VerticesOf(p);
      // The vertices are copied out because the span refers to storage in `pieces`, which the next
      // call overwrites.
      out.push_back(Piece{p.kind, std::vector<StrokeVertex>(v.begin(), v.end())});
    }
    return out;
  }
  // The number of vertices tells the fans apart in these tests: 13 for a round cap, 5 for a square
  // cap and 9 for the round join of a right angle. Each number includes the centre point.
  static int CountFans(const std::vector<Piece>& pieces, size_t vertices) {
    int n = 0;
    for (const Piece& p : pieces) n += p.kind == StrokePieceKind::kTriangleFan && p.vertices.size() == vertices;
    return n;
  }

  StrokeAndFillStyle style;
  PenSides sides;
  StrokePieces pieces;
};

TEST_F(ThickStrokeTest, RoundCapsOnlyOnOpenStrokes) {
  style.lineCaps = kRoundCap;
  style.cornerStyle = kBevelCorner;
  // The last point repeats the first, which makes the stroke closed; it then has no ends to put
  // caps on.
  const std::vector<XY> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  EXPECT_EQ(CountFans(Stroke(square, 2), 13), 0);
  const std::vector<Piece> open = Stroke({{0, 0}, {10, 0}, {10, 10}}, 2);
  ASSERT_EQ(CountFans(open, 13), 2);
  // The start cap bulges backwards: every rim point lies at x <= 0, within
  // the half width of the start.
  const Piece* start = nullptr;
  // Takes the first fan of cap size as the start cap. The end cap lies about (10, 10), so picking
  // it by mistake would fail the checks below.
  for (const Piece& p : open)
    if (p.kind == StrokePieceKind::kTriangleFan && p.vertices.size() == 13 && !start) start = &p;
  ASSERT_NE(start, nullptr);
  EXPECT_NEAR(start->vertices[0].point.x, 0, 1e-4);
  // Starts at 1 because vertex 0 is the centre of the fan, not a point of the rim.
  for (size_t i = 1; i < start->vertices.size(); ++i) {
    EXPECT_LE(start->vertices[i].point.x, 1e-4);
    EXPECT_NEAR(std::hypot(start->vertices[i].point.x, start->vertices[i].point.y), 2, 1e-3);
  }
}

TEST_F(ThickStrokeTest, SquareCapsNeedDifferentEnds) {
  style.lineCaps = kSquareCap;
  EXPECT_EQ(CountFans(Stroke({{0, 0}, {10, 0}, {10, 10}, {0, 0}}, 2), 5), 0);
  // Two caps, one at each end, while the triangle above returns to its start and gets none.
  EXPECT_EQ(CountFans(Stroke({{0, 0}, {10, 0}}, 2), 5), 2);
}

TEST_F(ThickStrokeTest, RightAngleRoundJoinIsAFanOfEightPoints) {
  style.lineCaps = kFlatCap;
  style.cornerStyle = kRoundCorner;
  const std::vector<Piece> stroke = Stroke({{0, 0}, {10, 0}, {10, 10}}, 2);
  // One corner gives one fan: the centre and eight rim points, which divide the quarter circle
  // into seven steps.
  ASSERT_EQ(CountFans(stroke, 9), 1);
  for (const Piece& p : stroke) {
    if (p.kind != StrokePieceKind::kTriangleFan) continue;
    EXPECT_NEAR(p.vertices[0].point.x, 10, 1e-4);
    EXPECT_NEAR(p.vertices[0].point.y, 0, 1e-4);
    // From the foot on the incoming outer edge to the one on the outgoing.
    EXPECT_NEAR(p.vertices[1].point.x, 10, 1e-3);
    // The stroke turns from +x to +y, so its outer side is at negative y first and at larger x
    // afterwards. The arc about (10, 0) runs from (10, -2) to (12, 0).
    EXPECT_NEAR(p.vertices[1].point.y, -2, 1e-3);
    EXPECT_NEAR(p.vertices[8].point.x, 12, 1e-3);
    EXPECT_NEAR(p.vertices[8].point.y, 0, 1e-3);
    for (size_t i = 1; i < 9; ++i)
      EXPECT_NEAR(std::hypot(p.vertices[i].point.x - 10, p.vertices[i].point.y), 2, 1e-3);
  }
}

TEST_F(ThickStrokeTest, SmoothedPenRetracesItsArcs) {
  style.lineCaps = kFlatCap;
  style.cornerStyle = kRoundCorner;
  style.penStyle = kPenAntialiasing;
  style.penColor = RGBA{10, 20, 30, 128};
  const std::vector<Piece> stroke = Stroke({{0, 0}, {10, 0}, {10, 10}}, 2);
  int rims = 0;
  // Starts at 1 because each piece is compared with the one before it. A fan that came last would
  // not be seen here, but then the count of rims at the end would be 0.
  for (size_t i = 1; i < stroke.size(); ++i) {
    if (stroke[i - 1].kind != StrokePieceKind::kTriangleFan) continue;
    ASSERT_EQ(stroke[i].kind, StrokePieceKind::kLineStrip);
    ASSERT_EQ(stroke[i].vertices.size(), 8u);
    for (size_t k = 0; k < 8; ++k) {
      // The strip has no centre point, so its vertex k matches vertex k + 1 of the fan.
      EXPECT_TRUE(NearlyAt(stroke[i].vertices[k].point, stroke[i - 1].vertices[k + 1].point));
      EXPECT_EQ(stroke[i].vertices[k].colour.alpha, PenAlphaGL(PenShadeStyleOf(style)));
    }
    ++rims;
  }
  EXPECT_EQ(rims, 1);
}

TEST_F(ThickStrokeTest, StraightBevelStrokeIsOnePolygon) {
  style.lineCaps = kFlatCap;
  style.penColor = RGBA{1, 2, 3, 200};
  const std::vector<Piece> stroke = Stroke({{0, 0}, {10, 0}}, 2);
  ASSERT_EQ(stroke.size(), 1u);
  ASSERT_EQ(stroke[0].kind, StrokePieceKind::kPolygon);
  // The order matters: across the end from one side through the path's last point to the other,
  // then back along the start. The first path point (0, 0) is not a vertex.
  const std::vector<XY> expected{{10, 2}, {10, 0}, {10, -2}, {0, -2}, {0, 2}};
  ASSERT_EQ(stroke[0].vertices.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(NearlyAt(stroke[0].vertices[i].point, expected[i])) << i;
    EXPECT_EQ(stroke[0].vertices[i].colour, style.penColor) << i;
  }
}

TEST_F(ThickStrokeTest, MiterCornersMakeOneQuadStrip) {
  style.lineCaps = kFlatCap;
  style.cornerStyle = kMiterCorner;
  const std::vector<Piece> stroke = Stroke({{0, 0}, {10, 0}, {10, 10}}, 2);
  ASSERT_EQ(stroke.size(), 1u);
  EXPECT_EQ(stroke[0].kind, StrokePieceKind::kQuadStrip);
  // Two vertices, one for each side, at each of the three path points; index 3 is therefore the
  // second side at the corner.
  EXPECT_EQ(stroke[0].vertices.size(), 6u);
  // The outer corner is the miter point, √2·w from the vertex.
  EXPECT_NEAR(std::hypot(stroke[0].vertices[3].point.x - 10, stroke[0].vertices[3].point.y), 2 * std::sqrt(2.0f),
              1e-3);
}

TEST_F(ThickStrokeTest, NothingWithoutPenOrPoints) {
  style.penColor.alpha = 0;
  // A fully clear pen gives no pieces, and the stale piece that Stroke puts in has to go as well.
  EXPECT_TRUE(Stroke({{0, 0}, {10, 0}}, 2).empty());
  style.penColor.alpha = 255;
  const std::vector<XY> none;
  // Called directly, because Stroke reads the first and last point of its path and cannot take an
  // empty one.
  BuildThickStroke(style, ThickStrokeInput{none, none, {}, {}, {}, {}}, pieces);
  EXPECT_TRUE(pieces.pieces.empty());
  EXPECT_TRUE(pieces.vertices.empty());
}

TEST_F(ThickStrokeTest, ClosedSquareGetsAClosingJoin) {
  style.lineCaps = kRoundCap;
  style.cornerStyle = kRoundCorner;
  const std::vector<Piece> stroke = Stroke({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 2);
  // Three inner corners and the closing one, each an arc fan about its
  // corner point.
  EXPECT_EQ(CountFans(stroke, 9), 4);
  int closing = 0;
  for (const Piece& p : stroke)
    closing += p.kind == StrokePieceKind::kTriangleFan && NearlyAt(p.vertices[0].point, XY{0, 0});
  EXPECT_EQ(closing, 1);
}

}  // namespace
