/*
 * Draws on small in-memory surfaces and compares the resulting pixels with values worked out by
 * hand or by a plain per-pixel rule. Most tests share a fixture that pairs a white 32 x 32 surface
 * with a canvas writing to it, and read back through the surface rather than the canvas. A table
 * of cases on 64 x 64 surfaces pairs drawing calls at huge coordinates with the colour expected at
 * each pixel. The last tests convert surfaces and masks to and from bitmap byte layouts. Canvas
 * state such as pen, clip and raster operation carries over from call to call within a test, so
 * the order of the calls matters.
 */
#include "engine/os/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace os {
namespace {

constexpr Color32 kWhite = Color32::FromRGB(255, 255, 255);
constexpr Color32 kBlack = Color32::FromRGB(0, 0, 0);
constexpr Color32 kRed = Color32::FromRGB(255, 0, 0);
constexpr Color32 kBlue = Color32::FromRGB(0, 0, 255);

// Drops the top byte, which holds alpha, so comparisons made through Rgb say nothing about
// opacity. Red sits in bits 16 to 23, so kRed gives 0xFF0000.
uint32_t Rgb(const Surface& s, int x, int y) { return s.GetPixel(x, y).Packed() & 0xFFFFFF; }
uint32_t Rgb(Color32 c) { return c.Packed() & 0xFFFFFF; }

// A small surface, white unless a test paints it otherwise.
class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = Surface::Create(32, 32);
    surface->Fill(kWhite);
    // The canvas draws on the surface it is given here, so tests may repaint the surface directly
    // between canvas calls.
    canvas = std::make_unique<Canvas>(*surface);
  }
  // Fills the surface with distinct colours so raster operations show.
  void FillPattern() {
    // x * 8 and y * 8 reach at most 248 and do not wrap, so no two pixels share a colour and a
    // misplaced pixel shows.
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) surface->SetPixel(x, y, Color32::FromRGB(uint8_t(x * 8), uint8_t(y * 8), uint8_t(x ^ y)));
  }
  // A row-by-row snapshot with pixel (x, y) at index y * 32 + x. It keeps the alpha byte, so a
  // comparison of two snapshots is stricter than one through Rgb.
  std::vector<uint32_t> Pixels() const {
    std::vector<uint32_t> out;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) out.push_back(surface->GetPixel(x, y).Packed());
    return out;
  }
  int Count(uint32_t rgb) const {
    int n = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) n += Rgb(*surface, x, y) == rgb;
    return n;
  }
  // Declared before the canvas so that it is destroyed after it; members go in reverse order.
  std::unique_ptr<Surface> surface;
  std::unique_ptr<Canvas> canvas;
};

TEST_F(CanvasTest, RectangleExcludesRightAndBottomEdges) {
  canvas->SetPen(Pen::Solid(kBlack));
  canvas->SetBrush(Brush::Solid(kWhite));
  // The fill must differ from both pen and brush, or the pixels just outside the box could not be
  // told from those inside.
  surface->Fill(kRed);
  canvas->Rectangle({10, 10, 20, 20});
  EXPECT_EQ(Rgb(*surface, 10, 10), Rgb(kBlack));
  EXPECT_EQ(Rgb(*surface, 19, 19), Rgb(kBlack));
  EXPECT_EQ(Rgb(*surface, 19, 10), Rgb(kBlack));
  EXPECT_EQ(Rgb(*surface, 15, 15), Rgb(kWhite));
  EXPECT_EQ(Rgb(*surface, 20, 20), Rgb(kRed));
  EXPECT_EQ(Rgb(*surface, 20, 15), Rgb(kRed));
  // The box covers 10 x 10 pixels. Its inside is 8 x 8 = 64, which leaves 100 - 64 = 36 for the
  // outline.
  EXPECT_EQ(Count(Rgb(kBlack)), 36);
  EXPECT_EQ(Count(Rgb(kWhite)), 64);
}

TEST_F(CanvasTest, RectangleWithNullPenIsOnePixelSmaller) {
  canvas->SetPen(Pen::None());
  canvas->SetBrush(Brush::Solid(kBlue));
  canvas->Rectangle({10, 10, 20, 20});
  EXPECT_EQ(Rgb(*surface, 10, 10), Rgb(kBlue));
  EXPECT_EQ(Rgb(*surface, 18, 18), Rgb(kBlue));
  EXPECT_EQ(Rgb(*surface, 19, 19), Rgb(kWhite));
  // The missing outline costs the last row and column: pixels 10 to 18 both ways, 9 x 9 = 81. Many
  // tests below add one to the right and bottom edges for this reason.
  EXPECT_EQ(Count(Rgb(kBlue)), 81);
}

TEST_F(CanvasTest, LineExcludesItsLastPixel) {
  canvas->SetPen(Pen::Solid(kBlack));
  canvas->MoveTo(0, 0);
  canvas->LineTo(5, 0);
  for (int x = 0; x <= 4; ++x) EXPECT_EQ(Rgb(*surface, x, 0), Rgb(kBlack)) << x;
  EXPECT_EQ(Rgb(*surface, 5, 0), Rgb(kWhite));
  EXPECT_EQ(canvas->CurrentPosition(), (IPoint{5, 0}));
  // The end left out by the first line is drawn as the start of this one, so joined lines paint
  // their shared corner once.
  canvas->LineTo(5, 5);  // continues from the current position
  EXPECT_EQ(Rgb(*surface, 5, 0), Rgb(kBlack));
  EXPECT_EQ(Rgb(*surface, 5, 4), Rgb(kBlack));
  EXPECT_EQ(Rgb(*surface, 5, 5), Rgb(kWhite));
}

TEST_F(CanvasTest, SteepAndBackwardLinesCoverOnePixelPerStep) {
  canvas->SetPen(Pen::Solid(kBlack));
  canvas->MoveTo(3, 20);
  canvas->LineTo(7, 2);  // 18 steps up, 4 across
  EXPECT_EQ(Count(Rgb(kBlack)), 18);
  EXPECT_EQ(Rgb(*surface, 3, 20), Rgb(kBlack));
  EXPECT_EQ(Rgb(*surface, 7, 2), Rgb(kWhite));
  // Rows 3 to 20 are the 18 steps; the end at row 2 is left out. One pixel in each row means the
  // line has neither gaps nor doubled steps along its longer axis.
  for (int y = 3; y <= 20; ++y) {
    int inRow = 0;
    for (int x = 0; x < 32; ++x) inRow += Rgb(*surface, x, y) == Rgb(kBlack);
    EXPECT_EQ(inRow, 1) << y;
  }
}

TEST_F(CanvasTest, XorLineTwiceRestoresEveryPixel) {
  FillPattern();
  const auto before = Pixels();
  canvas->SetPen(Pen::Solid(Color32::FromRGB(0x5A, 0xA5, 0xFF)));
  canvas->SetRop2(Rop2::XorPen);
  const IPoint zigzag[] = {{1, 1}, {30, 7}, {4, 29}, {28, 30}};
  canvas->Polyline(zigzag, 4);
  // Without this check a canvas that drew nothing at all would pass the comparison at the end.
  EXPECT_NE(Pixels(), before);
  // The same path flips the same bits again, and x ^ p ^ p = x. Where segments cross, a pixel is
  // flipped more often, but the two passes together still flip it an even number of times.
  canvas->Polyline(zigzag, 4);
  EXPECT_EQ(Pixels(), before);
}

TEST_F(CanvasTest, BinaryRasterOperationsFollowTheirTruthTables) {
  // The top bytes, 0xF0 against 0xCC, already pair pen and destination bits in all four ways, so a
  // wrong entry of a truth table cannot hide. For XorPen the result is 0x3C5AC3.
  const uint32_t p = 0x00F0F0F0 & 0xFFFFFF, d = 0x00CCAA33;
  using Fn = std::function<uint32_t(uint32_t, uint32_t)>;
  const std::pair<Rop2, Fn> table[] = {
      {Rop2::Black, [](uint32_t, uint32_t) { return 0u; }},
      {Rop2::NotMergePen, [](uint32_t P, uint32_t D) { return ~(P | D); }},
      {Rop2::MaskNotPen, [](uint32_t P, uint32_t D) { return ~P & D; }},
      {Rop2::NotCopyPen, [](uint32_t P, uint32_t) { return ~P; }},
      {Rop2::MaskPenNot, [](uint32_t P, uint32_t D) { return P & ~D; }},
      {Rop2::Not, [](uint32_t, uint32_t D) { return ~D; }},
      {Rop2::XorPen, [](uint32_t P, uint32_t D) { return P ^ D; }},
      {Rop2::NotMaskPen, [](uint32_t P, uint32_t D) { return ~(P & D); }},
      {Rop2::MaskPen, [](uint32_t P, uint32_t D) { return P & D; }},
      {Rop2::NotXorPen, [](uint32_t P, uint32_t D) { return ~(P ^ D); }},
      {Rop2::Nop, [](uint32_t, uint32_t D) { return D; }},
      {Rop2::MergeNotPen, [](uint32_t P, uint32_t D) { return ~P | D; }},
      {Rop2::CopyPen, [](uint32_t P, uint32_t) { return P; }},
      {Rop2::MergePenNot, [](uint32_t P, uint32_t D) { return P | ~D; }},
      {Rop2::MergePen, [](uint32_t P, uint32_t D) { return P | D; }},
      {Rop2::White, [](uint32_t, uint32_t) { return ~0u; }},
  };
  for (const auto& [op, fn] : table) {
    // Puts the destination back, since the previous operation has overwritten this pixel.
    surface->SetPixel(3, 3, Color32::FromPacked(d));
    canvas->SetRop2(op);
    canvas->SetPen(Pen::None());
    canvas->SetBrush(Brush::Solid(Color32::FromPacked(p)));
    canvas->Rectangle({3, 3, 5, 5});  // the null pen leaves pixel (3, 3) only
    // The inverting functions also set bits in the top byte, so the result is masked before it is
    // compared.
    EXPECT_EQ(Rgb(*surface, 3, 3), fn(p, d) & 0xFFFFFF) << int(op);
    EXPECT_EQ(Rgb(*surface, 4, 4), Rgb(kWhite)) << int(op);
  }
}

// Runs are written several pixels at a time: runs of every length from
// every offset change exactly their own pixels.
TEST_F(CanvasTest, RasterOperationRunsChangeExactlyTheirPixels) {
  FillPattern();
  const auto before = Pixels();
  const uint32_t p = 0x5AA50F;
  canvas->SetPen(Pen::None());
  canvas->SetBrush(Brush::Solid(Color32::FromPacked(p)));
  for (Rop2 op : {Rop2::XorPen, Rop2::CopyPen}) {
    canvas->SetRop2(op);
    // The null pen takes one off the width and height. For y = 7 the box runs from x = 2 to 11,
    // which paints pixels 2 to 9 of row 7: eight, or y + 1.
    for (int y = 0; y < 12; ++y) canvas->Rectangle({y % 5, y, y % 5 + y + 2, y + 2});  // y + 1 pixels of row y
    const auto after = Pixels();
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const uint32_t old = before[size_t(y * 32 + x)];
        const bool inRun = y < 12 && x >= y % 5 && x < y % 5 + y + 1;
        // Inside a run the alpha byte must end as 0xFF, even for XorPen, where the colour is
        // 0x5AA50F mixed into the old pixel. Outside a run the whole old value must survive.
        const uint32_t want = !inRun ? old : op == Rop2::XorPen ? (old ^ p) | 0xFF000000 : p | 0xFF000000;
        EXPECT_EQ(after[size_t(y * 32 + x)], want) << int(op) << " " << x << "," << y;
      }
    }
    // Gives the next operation the same starting pixels that the snapshot was taken from.
    FillPattern();
  }
}

TEST_F(CanvasTest, SrcInvertTwiceRestoresTheDestination) {
  FillPattern();
  const auto before = Pixels();
  auto source = Surface::Create(20, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) source->SetPixel(x, y, Color32::FromRGB(uint8_t(x * 13), uint8_t(y * 7), 0x99));
  // The 20 x 20 block lands on x 5 to 24 and y 6 to 25, wholly inside the surface, so the whole
  // source takes part in both passes.
  canvas->BitBlt(5, 6, 20, 20, source.get(), 0, 0, rop3::kSrcInvert);
  EXPECT_NE(Pixels(), before);
  canvas->BitBlt(5, 6, 20, 20, source.get(), 0, 0, rop3::kSrcInvert);
  EXPECT_EQ(Pixels(), before);
}

TEST_F(CanvasTest, SrcAndAndSrcPaintTruthTables) {
  auto source = Surface::Create(4, 1);
  const uint32_t src[4] = {0x000000, 0xFFFFFF, 0x0F0F0F, 0xF00FF0};
  const uint32_t dst[4] = {0xFFFFFF, 0x000000, 0x3C3C3C, 0x123456};
  for (int i = 0; i < 4; ++i) source->SetPixel(i, 0, Color32::FromPacked(src[i]));
  for (uint8_t rop : {rop3::kSrcAnd, rop3::kSrcPaint}) {
    // The destination is written afresh for each operation; otherwise the second would read the
    // result of the first.
    for (int i = 0; i < 4; ++i) surface->SetPixel(i, 0, Color32::FromPacked(dst[i]));
    canvas->BitBlt(0, 0, 4, 1, source.get(), 0, 0, rop);
    for (int i = 0; i < 4; ++i) {
      // For the last pixel, 0xF00FF0 with 0x123456 gives 0x100450 for the AND and 0xF23FF6 for the
      // OR.
      const uint32_t expected = rop == rop3::kSrcAnd ? (src[i] & dst[i]) : (src[i] | dst[i]);
      EXPECT_EQ(Rgb(*surface, i, 0), expected) << int(rop) << " pixel " << i;
    }
  }
}

TEST_F(CanvasTest, TernaryCodesReadPatternSourceAndDestination) {
  // 0xE2 = (S & P) | (D & ~S) ... evaluated bit by bit against its definition.
  auto source = Surface::Create(1, 1);
  // The three values differ in where their bits are set, so the 24 bit positions look up different
  // entries of the code.
  const uint32_t p = 0x0000FF, s = 0x00FF00 | 0x0F, d = 0xF0F0F0;
  source->SetPixel(0, 0, Color32::FromPacked(s));
  for (int code : {0x00, 0x1B, 0x5A, 0xB8, 0xE2, 0xFF}) {
    surface->SetPixel(2, 2, Color32::FromPacked(d));
    canvas->SetBrush(Brush::Solid(Color32::FromPacked(p)));
    canvas->BitBlt(2, 2, 1, 1, source.get(), 0, 0, uint8_t(code));
    uint32_t expected = 0;
    for (int bit = 0; bit < 24; ++bit) {
      // The pattern bit weighs 4, the source bit 2 and the destination bit 1, and the sum picks a
      // bit of the code. At bit 4 they are 1, 0 and 1, so the index is 5; bit 5 of 0xE2 is 1, so
      // the result has bit 4 set.
      const int index = (p >> bit & 1) * 4 + (s >> bit & 1) * 2 + (d >> bit & 1);
      expected |= uint32_t(code >> index & 1) << bit;
    }
    EXPECT_EQ(Rgb(*surface, 2, 2), expected) << code;
  }
}

TEST_F(CanvasTest, BlitOntoItselfReadsThePixelsBeforeTheCopy) {
  FillPattern();
  // Both colours are read before the copy, because the copy overwrites (5, 5) with what was at (2,
  // 2).
  const Color32 at00 = surface->GetPixel(0, 0), at55 = surface->GetPixel(5, 5);
  canvas->BitBlt(3, 3, 20, 20, surface.get(), 0, 0, rop3::kSrcCopy);
  EXPECT_EQ(Rgb(*surface, 3, 3), Rgb(at00));
  // This pixel comes from (5, 5), which is itself inside the destination. A copy running top down
  // in place would already have replaced it and would deliver the colour from (2, 2).
  EXPECT_EQ(Rgb(*surface, 8, 8), Rgb(at55));
}

// A plain copy against the rule it keeps pixel by pixel: a pixel inside the
// destination rectangle, the clip and the source becomes the source pixel as
// it was before the copy, made opaque; every other pixel keeps all four bytes.
// The table crosses clips of no, one and several rectangles with copies
// from another surface and within the surface in every direction.
TEST(CanvasPlainCopyTest, CopiesMatchThePixelRuleUnderEveryClipAndOverlap) {
  // A destination position and size, then the source position. Source positions may be negative
  // and sizes may reach past either surface.
  struct Copy {
    int x, y, w, h, sx, sy;
    bool fromItself;
  };
  const std::vector<Copy> copies = {
      {2, 3, 20, 17, 1, 0, false}, {-5, -4, 40, 40, 0, 0, false}, {10, 12, 30, 30, -6, -3, false},
      {0, 0, 32, 32, 5, 7, false}, {4, 3, 20, 20, 1, 0, true},    {1, 0, 20, 20, 4, 3, true},
      {7, 5, 20, 20, 2, 5, true},  {2, 5, 20, 20, 7, 5, true},    {5, 9, 20, 20, 5, 2, true},
      {5, 2, 20, 20, 5, 9, true},  {3, 3, 26, 26, 3, 3, true},    {0, 0, 32, 32, 9, 0, true},
      {9, 1, 23, 31, 0, 0, true},  {-3, -3, 35, 35, 0, 0, true},
  };
  const std::vector<std::optional<Region>> clips = {
      std::nullopt,
      Region(IRect{4, 4, 28, 28}),
      Region::FromRects({IRect{0, 0, 10, 32}, IRect{14, 5, 18, 20}, IRect{22, 2, 32, 25}}),
      [] {
        // A 28 x 28 square with a 12 x 12 hole, so some rows of the clip split into two runs while
        // others stay whole.
        Region ring(IRect{2, 2, 30, 30});
        ring.Combine(ring, Region(IRect{8, 8, 20, 20}), RegionOp::Diff);
        return ring;
      }(),
  };
  // Writes raw 32-bit values, so the alpha bytes vary too. Only then can the test see that copied
  // pixels become opaque and the others keep their alpha.
  auto paint = [](Surface& s, uint32_t seed) {
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x) s.Row(y)[x] = (uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u) + seed;
  };
  auto snapshot = [](const Surface& s) {
    std::vector<uint32_t> out;
    // Goes through Row for each line, so nothing here relies on rows lying next to each other in
    // memory.
    for (int y = 0; y < s.Height(); ++y) out.insert(out.end(), s.Row(y), s.Row(y) + s.Width());
    return out;
  };
  for (size_t c = 0; c < clips.size(); ++c) {
    for (const Copy& copy : copies) {
      // Fresh surfaces for each pair of clip and copy keep one case from feeding its result into
      // the next.
      auto target = Surface::Create(32, 32);
      auto other = Surface::Create(20, 24);
      paint(*target, 7);
      // A different seed from the target's, so a pixel taken from the wrong surface does not
      // match.
      paint(*other, 0x5A000013);
      // For a copy within the surface this names the target itself, which the blit changes. The
      // expected values therefore come from the snapshots below and not from the live source.
      const Surface& source = copy.fromItself ? *target : *other;
      const std::vector<uint32_t> before = snapshot(*target), sourceBefore = snapshot(source);
      Canvas canvas(*target);
      // An empty optional leaves the canvas as it was created, without a clip.
      if (clips[c]) canvas.SetClipRegion(*clips[c]);
      canvas.BitBlt(copy.x, copy.y, copy.w, copy.h, &source, copy.sx, copy.sy, rop3::kSrcCopy);
      int wrong = 0;
      for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
          // Maps a target pixel back to its source. With the copy to (10, 12) from (-6, -3), x =
          // 16 gives 16 - 10 - 6 = 0, so columns 10 to 15 have no source pixel and must stay
          // unchanged.
          const int fx = x - copy.x + copy.sx, fy = y - copy.y + copy.sy;
          const bool copied = x >= copy.x && x < copy.x + copy.w && y >= copy.y && y < copy.y + copy.h &&
                              (!clips[c] || clips[c]->Contains(x, y)) && fx >= 0 && fx < source.Width() && fy >= 0 &&
                              fy < source.Height();
          const uint32_t expected =
              copied ? sourceBefore[size_t(fy * source.Width() + fx)] | 0xFF000000u : before[size_t(y * 32 + x)];
          wrong += target->Row(y)[x] != expected;
        }
      }
      // One count per case keeps a broken copy from reporting up to 1024 separate failures.
      EXPECT_EQ(wrong, 0) << "clip " << c << ", copy to " << copy.x << "," << copy.y << " from " << copy.sx << ","
                          << copy.sy << (copy.fromItself ? " within the surface" : "");
    }
  }
}

TEST_F(CanvasTest, StretchBltNearestNeighbourAndMirror) {
  auto source = Surface::Create(2, 2);
  source->SetPixel(0, 0, kRed);
  source->SetPixel(1, 0, kBlue);
  source->SetPixel(0, 1, kBlack);
  source->SetPixel(1, 1, kWhite);
  // A factor of four: source column 0 fills x 0 to 3 and column 1 fills x 4 to 7, and the rows
  // split the same way. The checks sit on both sides of that border.
  canvas->StretchBlt(0, 0, 8, 8, source.get(), 0, 0, 2, 2, rop3::kSrcCopy);
  EXPECT_EQ(Rgb(*surface, 3, 3), Rgb(kRed));
  EXPECT_EQ(Rgb(*surface, 4, 3), Rgb(kBlue));
  EXPECT_EQ(Rgb(*surface, 3, 4), Rgb(kBlack));
  EXPECT_EQ(Rgb(*surface, 8, 0), Rgb(kWhite));  // outside the destination
  canvas->StretchBlt(24, 0, -8, 8, source.get(), 0, 0, 2, 2, rop3::kSrcCopy);  // mirrored: x 16..23
  EXPECT_EQ(Rgb(*surface, 16, 0), Rgb(kBlue));
  EXPECT_EQ(Rgb(*surface, 23, 0), Rgb(kRed));
}

TEST_F(CanvasTest, MaskBltChoosesTheOperationByMaskBit) {
  auto source = Surface::Create(2, 1);
  source->SetPixel(0, 0, kRed);
  source->SetPixel(1, 0, kRed);
  Mask1 mask(2, 1);
  // Sets the bit for the left pixel alone, so the copy applies there and the right pixel takes the
  // second operation.
  mask.Set(0, 0, true);
  surface->SetPixel(0, 0, kBlue);
  surface->SetPixel(1, 0, kBlue);
  // In 0xAA the set bits are those with an odd index, where the destination bit is 1, so the
  // result equals the destination whatever the source holds.
  canvas->MaskBlt(0, 0, 2, 1, source.get(), 0, 0, mask, 0, 0, rop3::kSrcCopy, 0xAA /* keep destination */);
  EXPECT_EQ(Rgb(*surface, 0, 0), Rgb(kRed));
  EXPECT_EQ(Rgb(*surface, 1, 0), Rgb(kBlue));
}

TEST_F(CanvasTest, PlgBltMapsTheSourceOntoTheParallelogram) {
  auto source = Surface::Create(4, 2);
  source->Fill(kBlue);
  source->SetPixel(0, 0, kRed);
  // The three points are where the source's upper left, upper right and lower left corners go.
  // Here they keep the 4 x 2 size, so this call is a plain copy to (10, 10).
  const IPoint identity[3] = {{10, 10}, {14, 10}, {10, 12}};
  canvas->PlgBlt(identity, *source, 0, 0, 4, 2, nullptr, 0, 0);
  EXPECT_EQ(Rgb(*surface, 10, 10), Rgb(kRed));
  EXPECT_EQ(Rgb(*surface, 13, 11), Rgb(kBlue));
  EXPECT_EQ(Rgb(*surface, 14, 10), Rgb(kWhite));
  // Turned a quarter: the source's top row runs down the left edge.
  const IPoint turned[3] = {{2, 20}, {2, 24}, {0, 20}};
  canvas->PlgBlt(turned, *source, 0, 0, 4, 2, nullptr, 0, 0);
  // The source's x now runs down and its y runs left from the edge at x = 2. Source (0, 0)
  // therefore lands on (1, 20), (3, 0) on (1, 23) and (0, 1) on (0, 20).
  EXPECT_EQ(Rgb(*surface, 1, 20), Rgb(kRed));
  EXPECT_EQ(Rgb(*surface, 1, 23), Rgb(kBlue));
  EXPECT_EQ(Rgb(*surface, 0, 20), Rgb(kBlue));
}

TEST_F(CanvasTest, PlgAlphaBlendMixesTheTurnedSourceByItsAlpha) {
  auto source = Surface::Create(4, 2);
  // Blue is given at full strength next to an alpha of 128: the colour is not multiplied by its
  // alpha beforehand.
  source->Fill(Color32::FromRGB(0, 0, 255, 128));
  source->SetPixel(0, 0, Color32::FromRGB(255, 0, 0, 255));
  source->SetPixel(3, 1, Color32::FromRGB(255, 0, 0, 0));
  // Turned a quarter over the white surface: the top row runs down the
  // left edge; a clear pixel leaves the surface alone.
  const IPoint turned[3] = {{2, 20}, {2, 24}, {0, 20}};
  canvas->PlgAlphaBlend(turned, *source, 0, 0, 4, 2);
  EXPECT_EQ(Rgb(*surface, 1, 20), Rgb(kRed));
  // Red and green keep 255 * (255 - 128) / 255 = 127 of the white below, while blue is 255 in both
  // layers and stays 255.
  EXPECT_EQ(Rgb(*surface, 1, 23), Rgb(Color32::FromRGB(127, 127, 255)));
  EXPECT_EQ(Rgb(*surface, 0, 23), Rgb(kWhite));
  EXPECT_EQ(Rgb(*surface, 2, 20), Rgb(kWhite));
}

TEST_F(CanvasTest, DashedPenGapsFollowTheBackgroundMode) {
  canvas->SetPen(Pen::Styled(PenStyle::Dash, kBlack));
  canvas->SetBackgroundColor(kRed);
  canvas->SetBackgroundMode(BackgroundMode::Transparent);
  canvas->MoveTo(0, 1);
  canvas->LineTo(30, 1);
  EXPECT_EQ(Rgb(*surface, 0, 1), Rgb(kBlack));
  // A dash covers 18 pixels and a gap 6: x 0 to 17 is drawn, 18 to 23 left out, and the next dash
  // starts at 24.
  EXPECT_EQ(Rgb(*surface, 17, 1), Rgb(kBlack));
  EXPECT_EQ(Rgb(*surface, 18, 1), Rgb(kWhite));
  EXPECT_EQ(Rgb(*surface, 23, 1), Rgb(kWhite));
  EXPECT_EQ(Rgb(*surface, 24, 1), Rgb(kBlack));
  canvas->SetBackgroundMode(BackgroundMode::Opaque);
  // The new line starts its pattern afresh, so its first gap is again at x = 18, now filled with
  // the background colour.
  canvas->MoveTo(0, 2);
  canvas->LineTo(30, 2);
  EXPECT_EQ(Rgb(*surface, 18, 2), Rgb(kRed));
  // The end pixel is left out in opaque mode as well, so the background colour does not reach it.
  EXPECT_EQ(Rgb(*surface, 30, 2), Rgb(kWhite));
}

TEST_F(CanvasTest, HatchesAreAnchoredAtTheOrigin) {
  canvas->SetPen(Pen::None());
  canvas->SetBrush(Brush::Hatched(HatchStyle::Horizontal, kBlack));
  canvas->SetBackgroundMode(BackgroundMode::Transparent);
  canvas->Rectangle({0, 0, 17, 9});
  canvas->Rectangle({5, 10, 26, 21});  // a different offset, the same grid
  for (int y = 0; y < 20; ++y) {
    // Lines fall on rows 3, 11 and 19 of the surface. Were the pattern counted from the second
    // rectangle's top at y = 10, its first line would be on row 13.
    const bool line = y % 8 == 3;
    // Column 2 lies in the first rectangle alone, which ends at row 7; column 10 is crossed by
    // both.
    EXPECT_EQ(Rgb(*surface, 2, y) == Rgb(kBlack), line && y < 8) << y;
    EXPECT_EQ(Rgb(*surface, 10, y) == Rgb(kBlack), line) << y;
  }
  canvas->SetBackgroundMode(BackgroundMode::Opaque);
  canvas->SetBackgroundColor(kBlue);
  canvas->Rectangle({20, 0, 29, 9});
  EXPECT_EQ(Rgb(*surface, 22, 3), Rgb(kBlack));
  EXPECT_EQ(Rgb(*surface, 22, 4), Rgb(kBlue));
}

TEST_F(CanvasTest, PatternBrushUsesTextAndBackgroundColours) {
  // One byte per row, highest bit leftmost, repeated every 8 pixels both ways. The upper four rows
  // set the left half and the lower four the right half.
  canvas->SetBrush(Brush::Pattern({0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F}));
  canvas->SetTextColor(kRed);
  canvas->SetBackgroundColor(kBlue);
  // This operation reads the brush and no source, so a null source is allowed.
  canvas->BitBlt(0, 0, 16, 16, nullptr, 0, 0, rop3::kPatCopy);
  EXPECT_EQ(Rgb(*surface, 0, 0), Rgb(kBlue));  // 1 bits: background
  EXPECT_EQ(Rgb(*surface, 4, 0), Rgb(kRed));   // 0 bits: text colour
  EXPECT_EQ(Rgb(*surface, 8, 4), Rgb(kRed));
  // Wraps to column 4 of row 4, where 0x0F has a set bit, hence the background colour.
  EXPECT_EQ(Rgb(*surface, 12, 12), Rgb(kBlue));
}

TEST_F(CanvasTest, PolygonFillModes) {
  const IPoint star[] = {{16, 0}, {25, 29}, {0, 11}, {31, 11}, {6, 29}};
  canvas->SetPen(Pen::None());
  canvas->SetBrush(Brush::Solid(kBlack));
  // No fill mode is set yet, so this checks the one a new canvas starts with. The star's middle is
  // enclosed twice, and counting crossings makes it a hole.
  canvas->Polygon(star, 5);
  EXPECT_EQ(Rgb(*surface, 16, 16), Rgb(kWhite));
  EXPECT_EQ(Rgb(*surface, 16, 4), Rgb(kBlack));
  canvas->SetPolyFillMode(FillMode::Winding);
  canvas->Polygon(star, 5);
  // The outline goes round the middle twice in the same direction, so its winding number is not
  // zero and the hole is filled.
  EXPECT_EQ(Rgb(*surface, 16, 16), Rgb(kBlack));
}

TEST_F(CanvasTest, EllipseStaysInsideItsBox) {
  canvas->SetPen(Pen::Solid(kBlack));
  canvas->SetBrush(Brush::Solid(kRed));
  canvas->Ellipse({4, 6, 24, 20});
  EXPECT_EQ(Rgb(*surface, 14, 13), Rgb(kRed));
  EXPECT_EQ(Rgb(*surface, 4, 13), Rgb(kBlack));   // leftmost column, middle row
  EXPECT_EQ(Rgb(*surface, 23, 13), Rgb(kBlack));  // rightmost column inside the box
  EXPECT_EQ(Rgb(*surface, 14, 6), Rgb(kBlack));
  EXPECT_EQ(Rgb(*surface, 14, 19), Rgb(kBlack));
  EXPECT_EQ(Rgb(*surface, 4, 6), Rgb(kWhite));  // corners stay untouched
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (Rgb(*surface, x, y) != Rgb(kWhite)) {
        EXPECT_TRUE(x >= 4 && x < 24 && y >= 6 && y < 20) << x << "," << y;
        // The box covers columns 4 to 23, so the mirror image of x is 4 + 23 - x = 27 - x.
        EXPECT_NE(Rgb(*surface, 27 - x, y), Rgb(kWhite)) << "symmetry " << x << "," << y;
      }
    }
  }
}

TEST_F(CanvasTest, PieAndChordKeepTheirSide) {
  canvas->SetPen(Pen::None());
  canvas->SetBrush(Brush::Solid(kBlack));
  // The quarter from the right (0 degrees) counter-clockwise to the top.
  canvas->Pie({0, 0, 32, 32}, {31, 16}, {16, 0});
  EXPECT_EQ(Rgb(*surface, 24, 8), Rgb(kBlack));
  EXPECT_EQ(Rgb(*surface, 8, 8), Rgb(kWhite));
  EXPECT_EQ(Rgb(*surface, 24, 24), Rgb(kWhite));
  // Clears the quarter, so that the checks below see the chord alone.
  surface->Fill(kWhite);
  // The end points give directions from the centre, and the sweep is counter-clockwise on the
  // screen: from the right over the top to the left.
  canvas->Chord({0, 0, 32, 32}, {31, 16}, {0, 16});  // the upper half
  EXPECT_EQ(Rgb(*surface, 16, 4), Rgb(kBlack));
  EXPECT_EQ(Rgb(*surface, 16, 24), Rgb(kWhite));
}

TEST_F(CanvasTest, ArcDrawsOnlyItsSweep) {
  canvas->SetPen(Pen::Solid(kBlack));
  canvas->Arc({0, 0, 32, 32}, {31, 16}, {16, 0});
  // Makes sure something was drawn, as the loop below would pass on an empty surface.
  EXPECT_GT(Count(Rgb(kBlack)), 10);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (Rgb(*surface, x, y) == Rgb(kBlack)) {
        EXPECT_TRUE(x >= 15 && y <= 16) << x << "," << y;
        // Near the circle only: no chord joins the ends.
        EXPECT_GE(std::hypot(x - 15.5, y - 15.5), 14) << x << "," << y;
      }
}

TEST_F(CanvasTest, WidePenCoversItsWidth) {
  canvas->SetPen(Pen::Solid(kBlack, 5));
  canvas->MoveTo(4, 16);
  canvas->LineTo(28, 16);
  // Five rows centred on y = 16, two on either side of the middle one.
  for (int y = 14; y <= 18; ++y) EXPECT_EQ(Rgb(*surface, 16, y), Rgb(kBlack)) << y;
  EXPECT_EQ(Rgb(*surface, 16, 13), Rgb(kWhite));
  EXPECT_EQ(Rgb(*surface, 16, 19), Rgb(kWhite));
  EXPECT_EQ(Rgb(*surface, 29, 16), Rgb(kBlack));  // round cap past the end
}

TEST_F(CanvasTest, GeometricPenKeepsCapsAndDashes) {
  Pen pen = Pen::Styled(PenStyle::Dash, kBlack);
  // Width 3 covers rows 9 to 11. It is the geometric flag that keeps the dashes and the flat cap
  // at this width, as the plain pen at the end shows.
  pen.width = 3;
  pen.geometric = true;
  pen.cap = LineCap::Flat;
  canvas->SetPen(pen);
  canvas->SetBackgroundColor(kRed);
  canvas->SetBackgroundMode(BackgroundMode::Opaque);
  canvas->MoveTo(2, 10);
  canvas->LineTo(26, 10);  // dashes of 9 pixels, gaps of 3
  EXPECT_EQ(Rgb(*surface, 1, 10), Rgb(kWhite));  // flat cap: nothing before the start
  EXPECT_EQ(Rgb(*surface, 4, 9), Rgb(kBlack));
  EXPECT_EQ(Rgb(*surface, 4, 11), Rgb(kBlack));
  EXPECT_EQ(Rgb(*surface, 4, 12), Rgb(kWhite));
  // From x = 2 the first dash takes 2 to 10 and the gap 11 to 13; the next dash starts at 14.
  EXPECT_EQ(Rgb(*surface, 12, 10), Rgb(kRed));  // a gap in the background colour
  EXPECT_EQ(Rgb(*surface, 15, 10), Rgb(kBlack));
  EXPECT_EQ(Rgb(*surface, 27, 10), Rgb(kWhite));
  // A plain wide pen ignores the dash style.
  Pen plain = Pen::Styled(PenStyle::Dash, kBlue);
  plain.width = 3;
  canvas->SetPen(plain);
  canvas->MoveTo(2, 20);
  canvas->LineTo(26, 20);
  EXPECT_EQ(Rgb(*surface, 12, 20), Rgb(kBlue));
}

TEST_F(CanvasTest, RotatedTextRunsUpwards) {
  FontRequest request;
  request.face = "Arial";
  request.height = -12;
  // Tenths of a degree, counter-clockwise: a quarter turn, so the baseline runs up the surface.
  request.escapement = 900;
  canvas->SetFont(Font::Open(request));
  canvas->SetTextColor(kBlack);
  canvas->SetBackgroundMode(BackgroundMode::Transparent);
  canvas->TextOut(4, 30, "HHH");
  // The starting values make an empty drawing fail, since top would still be 32.
  int top = 32, right = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (Rgb(*surface, x, y) != Rgb(kWhite)) top = std::min(top, y), right = std::max(right, x);
  EXPECT_LT(top, 12);    // three letters up from y = 30
  EXPECT_LT(right, 20);  // and no wider than a line
}

TEST_F(CanvasTest, ClipRegionLimitsEveryOperation) {
  canvas->SetClipRegion(Region(IRect{0, 0, 16, 32}));
  canvas->SetPen(Pen::Solid(kBlack));
  canvas->SetBrush(Brush::Solid(kRed));
  canvas->Rectangle({8, 8, 24, 24});
  canvas->MoveTo(0, 2);
  canvas->LineTo(32, 2);
  auto source = Surface::Create(32, 32);
  source->Fill(kBlue);
  canvas->BitBlt(0, 28, 32, 4, source.get(), 0, 0, rop3::kSrcCopy);
  // The clip ends before column 16, while the rectangle, the line and the blit all reach beyond
  // it. None of them may leave a mark on the right half.
  for (int y = 0; y < 32; ++y)
    for (int x = 16; x < 32; ++x) EXPECT_EQ(Rgb(*surface, x, y), Rgb(kWhite)) << x << "," << y;
  EXPECT_EQ(Rgb(*surface, 12, 12), Rgb(kRed));
  EXPECT_EQ(Rgb(*surface, 15, 2), Rgb(kBlack));
  EXPECT_EQ(Rgb(*surface, 3, 30), Rgb(kBlue));
  EXPECT_TRUE(canvas->PointVisible(15, 0));
  EXPECT_FALSE(canvas->PointVisible(16, 0));
  canvas->RemoveClipRegion();
  EXPECT_TRUE(canvas->PointVisible(16, 0));
}

// A pushed clip is cut by the clip in force; each pop gives back the clip
// that was in force before its push, a replaced clip in between included.
TEST_F(CanvasTest, PushedClipsNarrowAndPopBackInOrder) {
  canvas->SetClipRegion(Region(IRect{0, 0, 16, 32}));
  Region inner(IRect{8, 0, 32, 8});
  // The argument is changed in place, so it must be a named region and a caller that needs the
  // full shape has to keep a copy.
  canvas->PushClip(inner);
  EXPECT_EQ(inner, Region(IRect{8, 0, 16, 8})) << "the region given is cut by the clip in force";
  EXPECT_TRUE(canvas->PointVisible(8, 7));
  EXPECT_FALSE(canvas->PointVisible(16, 0));
  EXPECT_FALSE(canvas->PointVisible(8, 8));
  Region innermost(IRect{0, 0, 10, 4});
  canvas->PushClip(innermost);
  // This region starts at x = 0, but the clip in force starts at 8, so what remains is x 8 to 9
  // and y 0 to 3.
  EXPECT_FALSE(canvas->PointVisible(7, 0));
  EXPECT_TRUE(canvas->PointVisible(9, 3));
  Region apart(IRect{12, 0, 20, 4});
  canvas->PushClip(apart);
  EXPECT_TRUE(apart.IsEmpty()) << "a box beside the clip in force leaves nothing";
  // An empty clip hides everything, which is not the same as having no clip, where everything
  // shows.
  EXPECT_FALSE(canvas->PointVisible(12, 0));
  canvas->PopClip();
  canvas->RemoveClipRegion();  // drawing code may replace the clip meanwhile
  // Undoes the second push and brings back x 8 to 15, y 0 to 7, although the clip was removed in
  // between.
  canvas->PopClip();
  EXPECT_TRUE(canvas->PointVisible(8, 7));
  EXPECT_FALSE(canvas->PointVisible(7, 0));
  canvas->PopClip();
  // A null view means that no clip is set, so this must hold before the pointer is read.
  ASSERT_NE(canvas->ClipRegionView(), nullptr);
  EXPECT_EQ(*canvas->ClipRegionView(), Region(IRect{0, 0, 16, 32}));
  EXPECT_TRUE(canvas->PointVisible(0, 31));
  EXPECT_FALSE(canvas->PointVisible(16, 0));
  canvas->PopClip();  // nothing pushed: the clip stays
  EXPECT_TRUE(canvas->PointVisible(0, 31));
  canvas->SetBrush(Brush::Solid(kRed));
  // The clip given back must also bind drawing, not just the answers to PointVisible: x = 20 is
  // outside it and x = 4 inside.
  canvas->Rectangle({0, 0, 32, 32});
  EXPECT_EQ(Rgb(*surface, 20, 20), Rgb(kWhite));
  EXPECT_EQ(Rgb(*surface, 4, 20), Rgb(kRed));
}

// The states a pop leaves behind are filled again by the next push: a clip
// of two bands pushed and popped leaves nothing in a later one-box clip,
// and a box reaching past the surface is cut at its edge.
TEST_F(CanvasTest, PushedClipsReuseTheirPlacesWithoutKeepingOldBands) {
  Region bands = Region(IRect{0, 0, 8, 4});
  // Two boxes that share neither rows nor columns, so the bounding box of the region holds points
  // the clip must hide, such as (10, 2).
  bands.Combine(bands, Region(IRect{20, 10, 30, 14}), RegionOp::Or);
  canvas->PushClip(bands);
  EXPECT_TRUE(canvas->PointVisible(25, 12));
  EXPECT_FALSE(canvas->PointVisible(10, 2));
  canvas->PopClip();
  Region box(IRect{24, 24, 64, 64});
  canvas->PushClip(box);
  EXPECT_FALSE(canvas->PointVisible(25, 12)) << "a band of the popped clip stayed";
  EXPECT_TRUE(canvas->PointVisible(31, 31));
  EXPECT_FALSE(canvas->PointVisible(32, 31));
  canvas->SetBrush(Brush::Solid(kRed));
  canvas->Rectangle({0, 0, 32, 32});
  EXPECT_EQ(Rgb(*surface, 25, 12), Rgb(kWhite));
  EXPECT_EQ(Rgb(*surface, 30, 30), Rgb(kRed));
  canvas->PopClip();
  // The clip pushed here was cut to the surface, yet the pop gives back no clip at all rather than
  // a clip of the surface's size.
  EXPECT_EQ(canvas->ClipRegionView(), nullptr);
  EXPECT_TRUE(canvas->PointVisible(0, 0));
}

// A box pushed as a box narrows the clip exactly as the same box pushed as
// a region: after every step of a sequence of pushes, pops and replaced
// clips both canvases have the same clip region, the same visible points,
// answer the same containment question and paint the same pixels.
TEST_F(CanvasTest, ClipBoxesPushedLikeRegions) {
  auto other = Surface::Create(32, 32);
  other->Fill(kWhite);
  // The second canvas draws on its own white surface, so the pixels left by the two ways of
  // pushing can be compared after each step.
  Canvas byRegion(*other);
  Region bands(IRect{0, 0, 8, 4});
  bands.Combine(bands, Region(IRect{20, 10, 30, 14}), RegionOp::Or);
  struct Step {
    const char* name;
    std::function<void(Canvas&, bool asBox)> apply;
  };
  auto push = [](IRect box) {
    // Captures the box by value, as the returned function is run after this call has ended.
    return [box](Canvas& c, bool asBox) {
      if (asBox) {
        c.PushClipBox(box);
      } else {
        // A new region for each call, because PushClip cuts the one it is given.
        Region r(box);
        c.PushClip(r);
      }
    };
  };
  // Five pushes are followed by three pops, so two are still open when the two-band clip replaces
  // the current one. Two more pushes and four pops empty the stack; the second of those pops must
  // bring the bands back, the third the clip of the first box. The final pop finds nothing to
  // undo.
  const Step steps[] = {
      {"box past the surface without a clip", push(IRect{-8, -8, 24, 20})},
      {"box inside", push(IRect{4, 2, 12, 30})},
      {"corners given backwards", push(IRect{10, 16, 6, 3})},
      {"box beside the clip", push(IRect{20, 0, 28, 8})},
      {"box inside nothing", push(IRect{0, 0, 32, 32})},
      {"pop", [](Canvas& c, bool) { c.PopClip(); }},
      {"pop", [](Canvas& c, bool) { c.PopClip(); }},
      {"pop", [](Canvas& c, bool) { c.PopClip(); }},
      {"clip of two bands", [&](Canvas& c, bool) { c.SetClipRegion(bands); }},
      {"box across the bands", push(IRect{4, 2, 26, 12})},
      {"box within", push(IRect{5, 2, 7, 3})},
      {"pop", [](Canvas& c, bool) { c.PopClip(); }},
      {"pop", [](Canvas& c, bool) { c.PopClip(); }},
      {"pop", [](Canvas& c, bool) { c.PopClip(); }},
      {"pop", [](Canvas& c, bool) { c.PopClip(); }},
      {"pop with nothing pushed", [](Canvas& c, bool) { c.PopClip(); }},
  };
  const IRect probes[] = {{0, 0, 32, 32}, {4, 2, 12, 20}, {-8, -8, 24, 20}, {6, 3, 10, 16}};
  int shade = 0;
  for (const Step& step : steps) {
    step.apply(*canvas, true);
    step.apply(byRegion, false);
    const std::optional<Region> boxClip = canvas->GetClipRegion();
    const std::optional<Region> regionClip = byRegion.GetClipRegion();
    // Fatal on a mismatch, since both values are read below once one of them is known to exist.
    ASSERT_EQ(boxClip.has_value(), regionClip.has_value()) << step.name;
    if (boxClip) {
      EXPECT_EQ(*boxClip, *regionClip) << step.name;
    }
    for (const IRect& probe : probes)
      EXPECT_EQ(canvas->ClipLiesWithin(probe), byRegion.ClipLiesWithin(probe)) << step.name;
    // Steps through -1, 2, 5 and so on to 32, so points just outside the surface are asked about
    // on both sides.
    for (int y = -1; y < 33; y += 3)
      for (int x = -1; x < 33; x += 3)
        EXPECT_EQ(canvas->PointVisible(x, y), byRegion.PointVisible(x, y)) << step.name << " at " << x << ", " << y;
    // A new colour for each step shows exactly which pixels the current clip let through. The 16
    // steps end at shade 225, so neither channel leaves its range.
    const Brush fill = Brush::Solid(Color32::FromRGB(uint8_t(shade), 0, uint8_t(255 - shade)));
    shade += 15;
    canvas->SetBrush(fill);
    byRegion.SetBrush(fill);
    // The outline lies outside the surface on all sides, so only the brush can reach a visible
    // pixel.
    canvas->Rectangle({-4, -4, 40, 40});
    byRegion.Rectangle({-4, -4, 40, 40});
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        ASSERT_EQ(surface->GetPixel(x, y).Packed(), other->GetPixel(x, y).Packed()) << step.name << " at " << x << ", " << y;
  }
}

TEST_F(CanvasTest, TriangularPathToRegionContainsItsCentroid) {
  canvas->BeginPath();
  canvas->MoveTo(2, 2);
  canvas->LineTo(29, 5);
  canvas->LineTo(8, 27);
  canvas->CloseFigure();
  canvas->EndPath();
  const std::optional<Region> region = canvas->PathToRegion();
  ASSERT_TRUE(region);
  // The mean of the corners in whole numbers: 39 / 3 = 13 and 34 / 3 = 11.
  EXPECT_TRUE(region->Contains((2 + 29 + 8) / 3, (2 + 5 + 27) / 3));
  // Inside the triangle's bounding box but beyond its slanted side, so a region made of the
  // bounding box alone would fail.
  EXPECT_FALSE(region->Contains(28, 26));
  EXPECT_EQ(Count(Rgb(kBlack)), 0);  // recording drew nothing
  EXPECT_FALSE(canvas->PathToRegion());  // the path is used up
}

TEST_F(CanvasTest, PathsFillStrokeAndClip) {
  canvas->SetPen(Pen::Solid(kBlack));
  canvas->SetBrush(Brush::Solid(kRed));
  canvas->BeginPath();
  canvas->MoveTo(4, 4);
  const IPoint curve[] = {{12, -4}, {20, 12}, {28, 4}};
  // Three points make one curve: two control points and the end, starting from the current
  // position (4, 4).
  canvas->PolyBezierTo(curve, 3);
  canvas->LineTo(28, 28);
  canvas->LineTo(4, 28);
  canvas->EndPath();
  EXPECT_TRUE(canvas->StrokeAndFillPath());
  EXPECT_EQ(Rgb(*surface, 16, 16), Rgb(kRed));
  // No line was recorded from (4, 28) back to (4, 4); stroking and filling closes the open figure
  // and draws this side.
  EXPECT_EQ(Rgb(*surface, 4, 16), Rgb(kBlack));
  // Like PathToRegion, drawing a path consumes it, so a second use has nothing to fill.
  EXPECT_FALSE(canvas->FillPath());

  surface->Fill(kWhite);
  canvas->BeginPath();
  // The recorded outline runs from 0 to 8, and the clip made from it holds pixels 0 to 7.
  canvas->Rectangle({0, 0, 9, 9});
  canvas->EndPath();
  EXPECT_TRUE(canvas->ClipToPath(RegionOp::Copy));
  canvas->SetPen(Pen::None());
  // With the null pen this box covers pixels 0 to 31, the whole surface, so the clip alone decides
  // what turns red.
  canvas->Rectangle({0, 0, 33, 33});
  EXPECT_EQ(Rgb(*surface, 7, 7), Rgb(kRed));
  EXPECT_EQ(Rgb(*surface, 8, 8), Rgb(kWhite));
}

TEST_F(CanvasTest, RegionFillFrameAndInvert) {
  Region region;
  // Two overlapping squares, covering 2 to 11 and 8 to 19 both ways, joined into one region of
  // several rectangles.
  region.Combine(Region(IRect{2, 2, 12, 12}), Region(IRect{8, 8, 20, 20}), RegionOp::Or);
  canvas->FrameRegion(region, Brush::Solid(kBlack), 1, 1);
  EXPECT_EQ(Rgb(*surface, 2, 2), Rgb(kBlack));
  // Column 11 is the last one of the first square, so the frame lies inside the region and not
  // around it.
  EXPECT_EQ(Rgb(*surface, 11, 5), Rgb(kBlack));
  EXPECT_EQ(Rgb(*surface, 5, 5), Rgb(kWhite));
  EXPECT_EQ(Rgb(*surface, 19, 19), Rgb(kBlack));
  canvas->FillRegion(region, Brush::Solid(kRed));
  EXPECT_EQ(Rgb(*surface, 5, 5), Rgb(kRed));
  canvas->InvertRegion(region);
  // Inverted red. The point checked after it lies outside the region and must have kept its white.
  EXPECT_EQ(Rgb(*surface, 5, 5), 0x00FFFF);
  EXPECT_EQ(Rgb(*surface, 21, 21), Rgb(kWhite));
}

TEST_F(CanvasTest, SetPixelIgnoresTheRasterOperation) {
  canvas->SetRop2(Rop2::XorPen);
  canvas->SetPixel(1, 1, kRed);
  // Had the operation applied, red combined with white by XOR would have left 0x00FFFF.
  EXPECT_EQ(Rgb(*surface, 1, 1), Rgb(kRed));
  EXPECT_EQ(surface->GetPixel(1, 1).a, 255);
}

TEST_F(CanvasTest, WildCoordinatesAreClippedNotWalked) {
  canvas->SetPen(Pen::Solid(kBlack));
  canvas->SetBrush(Brush::Solid(kRed));
  // The line is 2^32 - 1 pixels long, more than an int holds, so neither its length nor a walk
  // along it is practical.
  canvas->MoveTo(INT32_MIN, 5);
  canvas->LineTo(INT32_MAX, 5);
  EXPECT_EQ(Rgb(*surface, 0, 5), Rgb(kBlack));
  EXPECT_EQ(Rgb(*surface, 31, 5), Rgb(kBlack));
  canvas->MoveTo(INT32_MIN, INT32_MIN);
  canvas->LineTo(INT32_MAX, INT32_MAX);
  canvas->Ellipse({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
  const IPoint huge[] = {{INT32_MIN, 0}, {INT32_MAX, 0}, {0, INT32_MAX}};
  canvas->Polygon(huge, 3);
  // Two rows high, so it changes rows 0 and 1 and leaves the rows checked below alone.
  canvas->StretchBlt(0, 0, INT32_MAX, 2, surface.get(), 0, 0, 1, 1, rop3::kSrcCopy);
  canvas->SetPen(Pen::Solid(kBlue, 3));
  canvas->MoveTo(INT32_MIN, 20);
  canvas->LineTo(INT32_MAX, 20);
  // A pen of width 3 around y = 20 covers rows 19 to 21; row 22 still has the red fill from the
  // shapes before.
  EXPECT_EQ(Rgb(*surface, 10, 19), Rgb(kBlue));
  EXPECT_EQ(Rgb(*surface, 10, 21), Rgb(kBlue));
  EXPECT_EQ(Rgb(*surface, 10, 22), Rgb(kRed));
  // Its outline is far off the surface, so the fill covers the blue line as well.
  canvas->Ellipse({-2000000000, -2000000000, 2000000000, 2000000000});
  EXPECT_EQ(Rgb(*surface, 16, 16), Rgb(kRed));  // inside the huge ellipse and polygon
}

// Every drawing call with coordinates far beyond a 64 x 64 surface returns
// at once and draws exactly the part that shows.
struct WildCase {
  const char* name;
  // Receives a canvas with a black one-pixel pen, a red brush and a white surface of 64 x 64. A
  // case sets whatever it needs beyond that.
  std::function<void(Canvas&, Surface&)> draw;
  // The colour each pixel must have afterwards; nullopt: not checked.
  std::function<std::optional<uint32_t>(int x, int y)> expected;
};

// A box from -kFar to kFar is 2,000,000,000 wide, which still fits in an int. One from -kFarther
// to kFarther is 4,000,000,000 wide and does not, so the two reach different limits of the
// arithmetic.
constexpr int kFar = 1'000'000'000;
constexpr int kFarther = 2'000'000'000;

std::function<std::optional<uint32_t>(int, int)> Everywhere(Color32 c) {
  return [c](int, int) { return std::optional<uint32_t>(Rgb(c)); };
}

std::function<std::optional<uint32_t>(int, int)> Where(std::function<bool(int, int)> inside, Color32 in, Color32 out) {
  // Copies the predicate and both colours, because the result lives on in the table after the
  // arguments are gone.
  return [=](int x, int y) { return std::optional<uint32_t>(inside(x, y) ? Rgb(in) : Rgb(out)); };
}

std::unique_ptr<Surface> FilledSurface(int w, int h, Color32 c) {
  auto s = Surface::Create(w, h);
  s->Fill(c);
  return s;
}

std::shared_ptr<Font> ArialFont() {
  FontRequest request;
  request.face = "Arial";
  request.height = -12;
  return Font::Open(request);
}

const std::vector<WildCase>& WildCases() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid.
  static const std::vector<WildCase> cases = {
      {"null-pen rectangle around the surface",
       [](Canvas& c, Surface&) {
         c.SetPen(Pen::None());
         c.Rectangle({-kFar, -kFar, kFar, kFar});
       },
       Everywhere(kRed)},
      {"null-pen rectangle from y = -10^9 to 10^9",
       [](Canvas& c, Surface&) {
         c.SetPen(Pen::None());
         // The left edge is on the surface and x = 64 is the excluded right edge. The null pen
         // gives up one more column, so column 63 stays white.
         c.Rectangle({0, -kFar, 64, kFar});
       },
       Where([](int x, int) { return x < 63; }, kRed, kWhite)},
      {"outlined rectangle whose sides cross the surface",
       [](Canvas& c, Surface&) { c.Rectangle({10, -kFar, 20, kFar}); },
       [](int x, int) {
         // The box covers x 10 to 19, so its sides are columns 10 and 19; the top and bottom edges
         // are far away.
         return std::optional<uint32_t>(x == 10 || x == 19 ? Rgb(kBlack) : x > 10 && x < 19 ? Rgb(kRed) : Rgb(kWhite));
       }},
      {"rectangle with a dashed pen",
       [](Canvas& c, Surface&) {
         c.SetPen(Pen::Styled(PenStyle::Dash, kBlack));
         c.Rectangle({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
       },
       Everywhere(kRed)},
      {"rectangle with a wide pen whose top edge crosses the surface",
       [](Canvas& c, Surface&) {
         c.SetPen(Pen::Solid(kBlack, 3));
         c.Rectangle({-kFar, 30, kFar, kFar});
       },
       [](int, int y) {
         // The edge at y = 30 is three rows thick: 29, 30 and 31. Below it is the fill.
         return std::optional<uint32_t>(y < 29 ? Rgb(kWhite) : y <= 31 ? Rgb(kBlack) : Rgb(kRed));
       }},
      {"rectangle through a raster operation",
       [](Canvas& c, Surface&) {
         c.SetPen(Pen::None());
         c.SetBrush(Brush::Solid(kWhite));
         // White combined with white by XOR is black, so a pixel painted twice would show up as
         // white again.
         c.SetRop2(Rop2::XorPen);
         c.Rectangle({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
       },
       Everywhere(kBlack)},
      {"ellipse around the surface",
       [](Canvas& c, Surface&) { c.Ellipse({-kFarther, -kFarther, kFarther, kFarther}); }, Everywhere(kRed)},
      {"ellipse whose top crosses the surface",
       [](Canvas& c, Surface&) { c.Ellipse({-kFar, 32, kFar, kFarther + 32}); },
       [](int, int y) {
         // With a radius of 10^9 the curve drops far less than a pixel over 64 columns, so the top
         // looks like a straight row at y = 32.
         return std::optional<uint32_t>(y < 32 ? Rgb(kWhite) : y == 32 ? Rgb(kBlack) : Rgb(kRed));
       }},
      {"ellipse with a dashed pen",
       [](Canvas& c, Surface&) {
         c.SetPen(Pen::Styled(PenStyle::Dash, kBlack));
         c.Ellipse({-kFarther, -kFarther, kFarther, kFarther});
       },
       Everywhere(kRed)},
      {"ellipse with a wide pen",
       [](Canvas& c, Surface&) {
         c.SetPen(Pen::Solid(kBlack, 5));
         c.Ellipse({-kFarther, -kFarther, kFarther, kFarther});
       },
       Everywhere(kRed)},
      {"pie whose quarter holds the surface",
       [](Canvas& c, Surface&) {
         // Centre (-100, -100); from straight down counter-clockwise to the right.
         c.Pie({-kFarther, -kFarther, kFarther - 200, kFarther - 200}, {-100, kFarther}, {kFarther, -100});
       },
       Everywhere(kRed)},
      {"pie that leaves the surface out",
       [](Canvas& c, Surface&) {
         // The same box with its end points swapped sweeps the other three quarters. The surface
         // lies in the missing quarter, right of and below the centre.
         c.Pie({-kFarther, -kFarther, kFarther - 200, kFarther - 200}, {kFarther, -100}, {-100, kFarther});
       },
       Everywhere(kWhite)},
      {"chord whose half holds the surface",
       [](Canvas& c, Surface&) {
         // From the left counter-clockwise to the right passes the bottom, so the lower half is
         // kept; its straight side at y = -100 stays off the surface.
         c.Chord({-kFarther, -kFarther, kFarther - 200, kFarther - 200}, {-kFarther, -100}, {kFarther, -100});
       },
       Everywhere(kRed)},
      {"arc whose top crosses the surface",
       [](Canvas& c, Surface&) { c.Arc({-kFar, 32, kFar, kFarther + 32}, {kFar, kFar + 32}, {-kFar, kFar + 32}); },
       Where([](int, int y) { return y == 32; }, kBlack, kWhite)},
      {"polygon around the surface",
       [](Canvas& c, Surface&) {
         // The top side runs along y = 0 and is drawn in black; the other two sides pass far from
         // the surface, which leaves the rest to the fill.
         const IPoint huge[] = {{INT32_MIN, 0}, {INT32_MAX, 0}, {0, INT32_MAX}};
         c.Polygon(huge, 3);
       },
       Where([](int, int y) { return y == 0; }, kBlack, kRed)},
      {"polyline along the diagonal",
       [](Canvas& c, Surface&) {
         // Both coordinates cover the same distance, so the line must hit x == y exactly; a
         // rounding error in clipping would shift it.
         const IPoint diagonal[] = {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}};
         c.Polyline(diagonal, 2);
       },
       Where([](int x, int y) { return x == y; }, kBlack, kWhite)},
      {"line drawn backwards from the largest x",
       [](Canvas& c, Surface&) {
         c.MoveTo(INT32_MAX, 7);
         c.LineTo(INT32_MIN, 7);
       },
       Where([](int, int y) { return y == 7; }, kBlack, kWhite)},
      {"flat Bezier curve across the surface",
       [](Canvas& c, Surface&) {
         c.MoveTo(INT32_MIN, 40);
         // All points share y = 40, so the curve is a straight row however it is split up.
         const IPoint controls[] = {{-kFar, 40}, {kFar, 40}, {INT32_MAX, 40}};
         c.PolyBezierTo(controls, 3);
       },
       Where([](int, int y) { return y == 40; }, kBlack, kWhite)},
      {"region around the surface",
       [](Canvas& c, Surface&) { c.FillRegion(Region(IRect{-kFar, -kFar, kFar, kFar}), Brush::Solid(kBlue)); },
       Everywhere(kBlue)},
      {"frame of a region reaching the ends of int",
       [](Canvas& c, Surface&) {
         // The right edge at x = 8 is the one near the surface. A frame 4 wide inside it covers x
         // 4 to 7.
         c.FrameRegion(Region(IRect{INT32_MIN, INT32_MIN, 8, INT32_MAX}), Brush::Solid(kBlack), 4, 4);
       },
       Where([](int x, int) { return x >= 4 && x < 8; }, kBlack, kWhite)},
      {"inverted region around the surface",
       [](Canvas& c, Surface&) { c.InvertRegion(Region(IRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX})); },
       Everywhere(kBlack)},
      {"filled path around the surface",
       [](Canvas& c, Surface&) {
         c.BeginPath();
         c.Rectangle({-kFar, -kFar, kFar, kFar});
         c.EndPath();
         EXPECT_TRUE(c.FillPath());
       },
       Everywhere(kRed)},
      {"path of rectangles at the ends of int",
       [](Canvas& c, Surface&) {
         c.BeginPath();
         // Empty boxes at both ends of int. A recorded rectangle ends one before its right and
         // bottom edges, and INT32_MIN - 1 does not fit in an int. They must add nothing to the
         // path.
         c.Rectangle({INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN});
         c.Rectangle({INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX});
         c.Rectangle({INT32_MIN, 10, INT32_MAX, 20});
         c.EndPath();
         EXPECT_TRUE(c.FillPath());
       },
       Where([](int, int y) { return y >= 10 && y < 19; }, kRed, kWhite)},
      {"stroked path with a line across and a curve far away",
       [](Canvas& c, Surface&) {
         c.BeginPath();
         c.MoveTo(-kFar, 20);
         c.LineTo(kFar, 20);
         // The curve leaves from the line's far right end and climbs; where it crosses the columns
         // of the surface it is about 10^9 above it.
         const IPoint curve[] = {{kFar, -kFar}, {-kFar, -kFar}, {-kFar, -kFarther}};
         c.PolyBezierTo(curve, 3);
         c.EndPath();
         EXPECT_TRUE(c.StrokePath());
       },
       Where([](int, int y) { return y == 20; }, kBlack, kWhite)},
      {"clip to a path around the surface",
       [](Canvas& c, Surface&) {
         c.BeginPath();
         c.Rectangle({-kFar, -kFar, kFar, kFar});
         c.EndPath();
         EXPECT_TRUE(c.ClipToPath(RegionOp::Copy));
         c.SetPen(Pen::None());
         c.Rectangle({0, 0, 65, 65});
       },
       Everywhere(kRed)},
      {"text at the ends of int",
       [](Canvas& c, Surface&) {
         c.SetFont(ArialFont());
         // Red stands out from the white surface, so a cell background that reached it would be
         // found as well as a letter.
         c.SetBackgroundColor(kRed);
         // Starting at INT32_MAX - 3, the text runs past the largest int after a few pixels. A sum
         // that wrapped to the other end could bring letters back into view.
         for (const IPoint at : {IPoint{INT32_MAX - 3, 10}, IPoint{INT32_MIN, 10}, IPoint{10, INT32_MAX - 3},
                                 IPoint{10, INT32_MIN}, IPoint{INT32_MIN, INT32_MIN}}) {
           c.TextOut(at.x, at.y, "Far away");
         }
       },
       Everywhere(kWhite)},
      {"rotated text at the ends of int",
       [](Canvas& c, Surface&) {
         FontRequest request;
         request.face = "Arial";
         request.height = -12;
         // 45 degrees, so the pen position moves in x and y at once and both can leave the range
         // of int.
         request.escapement = 450;
         c.SetFont(Font::Open(request));
         c.SetBackgroundColor(kRed);
         c.TextOut(INT32_MAX - 3, INT32_MAX - 3, "Far away");
         c.TextOut(INT32_MIN, INT32_MAX, "Far away");
       },
       Everywhere(kWhite)},
      {"text whose character extra sends the rest away",
       [](Canvas& c, Surface&) {
         c.SetFont(ArialFont());
         c.SetBackgroundColor(kRed);
         // Added to the advance of the first letter, this puts the second one out of reach of an
         // int position, while the first stays visible at (2, 4).
         c.SetCharacterExtra(INT32_MAX);
         c.TextOut(2, 4, "HH");
       },
       [](int x, int y) -> std::optional<uint32_t> {
         // Static, so the font is opened once and not for each of the 4096 pixels.
         static const int height = ArialFont()->Metrics().height;
         if (x >= 2 && y >= 4 && y < 4 + height) return std::nullopt;  // the cell: background and one letter
         return Rgb(kWhite);
       }},
      {"pattern blit over a huge destination",
       [](Canvas& c, Surface&) { c.BitBlt(-kFar, -kFar, kFarther, kFarther, nullptr, 0, 0, rop3::kPatCopy); },
       Everywhere(kRed)},
      {"blit from a source position far away",
       [](Canvas& c, Surface& s) {
         // The first source position lies beyond the right and bottom edges. In the second call
         // the visible part maps to source positions from INT32_MIN to INT32_MIN + 63, all
         // negative, so neither has a source pixel to use.
         c.BitBlt(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, &s, INT32_MAX, INT32_MAX, rop3::kSrcCopy);
         c.BitBlt(0, 0, INT32_MAX, INT32_MAX, &s, INT32_MIN, INT32_MIN, rop3::kSrcInvert);
       },
       Everywhere(kWhite)},
      {"stretched blit over a huge destination",
       [](Canvas& c, Surface&) {
         const auto blue = FilledSurface(1, 1, kBlue);
         c.StretchBlt(-kFar, -kFar, kFarther, kFarther, blue.get(), 0, 0, 1, 1, rop3::kSrcCopy);
       },
       Everywhere(kBlue)},
      {"mirrored stretched blit over a huge destination",
       [](Canvas& c, Surface&) {
         const auto blue = FilledSurface(1, 1, kBlue);
         // Negative sizes run left and up from (kFar, kFar) to -kFar, so the surface lies inside
         // the destination just as in the case before.
         c.StretchBlt(kFar, kFar, -kFarther, -kFarther, blue.get(), 0, 0, 1, 1, rop3::kSrcCopy);
       },
       Everywhere(kBlue)},
      {"masked blit over a huge destination",
       [](Canvas& c, Surface&) {
         // The mask is a single pixel against a huge destination. Both operations are the same, so
         // the result does not depend on how positions beyond the mask are treated.
         c.MaskBlt(-kFar, -kFar, kFarther, kFarther, nullptr, 0, 0, Mask1(1, 1), 0, 0, rop3::kPatCopy,
                   rop3::kPatCopy);
       },
       Everywhere(kRed)},
      {"parallelogram blit over a huge destination",
       [](Canvas& c, Surface&) {
         const auto blue = FilledSurface(2, 2, kBlue);
         const IPoint corners[3] = {{-kFar, -kFar}, {kFar, -kFar}, {-kFar, kFar}};
         c.PlgBlt(corners, *blue, 0, 0, 2, 2, nullptr, 0, 0);
       },
       Everywhere(kBlue)},
      {"alpha blend over a huge destination",
       [](Canvas& c, Surface&) {
         const auto blue = FilledSurface(1, 1, kBlue);
         c.AlphaBlend({-kFar, -kFar, kFar, kFar}, *blue, {0, 0, 1, 1});
       },
       Everywhere(kBlue)},
      {"pixels at the ends of int",
       [](Canvas& c, Surface&) {
         c.SetPixel(INT32_MIN, INT32_MAX, kBlue);
         c.SetPixel(INT32_MAX, INT32_MIN, kBlue);
         c.SetPixel(63, 0, kBlue);
         // Reading outside the surface yields a pixel with all four bytes zero, not the nearest
         // edge colour.
         EXPECT_EQ(c.GetPixel(INT32_MIN, INT32_MIN), Color32::FromPacked(0));
       },
       Where([](int x, int y) { return x == 63 && y == 0; }, kBlue, kWhite)},
  };
  return cases;
}

TEST(CanvasWildCoordinatesTest, EveryShapeDrawsOnlyItsVisiblePart) {
  for (const WildCase& test : WildCases()) {
    SCOPED_TRACE(test.name);
    auto surface = FilledSurface(64, 64, kWhite);
    Canvas canvas(*surface);
    canvas.SetPen(Pen::Solid(kBlack));
    canvas.SetBrush(Brush::Solid(kRed));
    test.draw(canvas, *surface);
    int wrong = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const std::optional<uint32_t> want = test.expected(x, y);
        // Skips pixels that the case leaves open and those that match, so the lines below deal
        // with real differences.
        if (!want || Rgb(*surface, x, y) == *want) continue;
        // Only the first difference is spelled out with its place and colour; the total after the
        // loop tells how widespread the error is.
        if (wrong++ == 0) {
          ADD_FAILURE() << "first wrong pixel " << x << "," << y << ": " << std::hex << Rgb(*surface, x, y);
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(CanvasTest, TextIsDrawnInTheTextColourInsideItsCell) {
  FontRequest request;
  request.face = "Arial";
  request.height = -16;
  canvas->SetFont(Font::Open(request));
  // Fatal, because the font is dereferenced below.
  ASSERT_TRUE(canvas->GetFont());
  canvas->SetTextColor(kBlack);
  canvas->SetBackgroundColor(kRed);
  canvas->SetBackgroundMode(BackgroundMode::Opaque);
  canvas->TextOut(2, 4, "Hi");
  // The measured size defines the cell for the loop, so measuring and drawing are checked against
  // each other.
  const TextSize size = canvas->TextExtent("Hi");
  EXPECT_EQ(size.height, canvas->GetFont()->Metrics().height);
  int ink = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const bool inCell = x >= 2 && x < 2 + size.width && y >= 4 && y < 4 + size.height;
      if (!inCell) {
        EXPECT_EQ(Rgb(*surface, x, y), Rgb(kWhite)) << x << "," << y;
      }
      // Counts pixels of the full text colour; edge pixels blended with red are left out.
      ink += Rgb(*surface, x, y) == Rgb(kBlack);
    }
  }
  EXPECT_GT(ink, 10);
  EXPECT_EQ(Rgb(*surface, 2 + size.width - 1, 4), Rgb(kRed));  // the cell's background
}

// Every pixel of transparent text is the text colour and the old pixel mixed
// by one coverage for all three channels, rounded.
TEST_F(CanvasTest, GlyphEdgesMixTextAndDestinationChannelByChannel) {
  const Color32 text = Color32::FromRGB(200, 100, 50), ground = Color32::FromRGB(10, 220, 130);
  surface->Fill(ground);
  canvas->SetFont(ArialFont());
  canvas->SetTextColor(text);
  canvas->SetBackgroundMode(BackgroundMode::Transparent);
  canvas->TextOut(1, 4, "Wag");
  int mixed = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const Color32 p = surface->GetPixel(x, y);
      bool found = false;
      // Tries all 256 coverages until one explains the three channels together. A pixel whose
      // channels each fit a different coverage is rejected.
      for (int c = 0; c <= 255 && !found; ++c) {
        // Adding 127 before the division rounds to the nearest value. With c = 128 the red channel
        // is (200 * 128 + 10 * 127 + 127) / 255 = 105.
        auto mix = [c](int t, int d) { return (t * c + d * (255 - c) + 127) / 255; };
        found = p.r == mix(text.r, ground.r) && p.g == mix(text.g, ground.g) && p.b == mix(text.b, ground.b);
      }
      EXPECT_TRUE(found) << x << "," << y;
      mixed += !(p == ground) && !(p == text);
    }
  }
  EXPECT_GT(mixed, 5);  // anti-aliased edges, not only full coverage
}

TEST(SurfaceDibTest, TwentyFourBitRoundTripPadsRowsAndPutsTheBottomFirst) {
  auto s = Surface::Create(3, 2);
  s->SetPixel(0, 0, Color32::FromRGB(1, 2, 3));
  s->SetPixel(2, 1, Color32::FromRGB(7, 8, 9));
  const std::vector<uint8_t> dib = s->ToDib24();
  ASSERT_EQ(dib.size(), 24u);  // 9 bytes padded to 12, two rows
  EXPECT_EQ(dib[12 + 0], 3);   // top row comes second; blue first
  EXPECT_EQ(dib[12 + 2], 1);
  // Row y = 1 comes first in the buffer. Its third pixel starts at byte 6 with blue, which is 9.
  EXPECT_EQ(dib[6], 9);
  auto t = Surface::Create(3, 2);
  ASSERT_TRUE(t->FromDib24(dib.data(), dib.size()));
  EXPECT_EQ(t->GetPixel(2, 1), Color32::FromRGB(7, 8, 9));
  // One byte short of the padded size is refused, even though that byte is only padding.
  EXPECT_FALSE(t->FromDib24(dib.data(), dib.size() - 1));
  // Asks for a part of the image: a single padded row comes back, the one at y = 1.
  const std::vector<uint8_t> rows = s->ToDib24(1, 1);
  EXPECT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[6], 9);
}

TEST(SurfaceDibTest, OneBitLayoutAndMasks) {
  const uint8_t bits[8] = {0x80, 0, 0, 0, 0x40, 0, 0, 0};  // bottom row: pixel 0; top row: pixel 1
  auto s = Surface::Create(2, 2);
  // Zero bits take the first colour and one bits the second. Each row takes 4 bytes here even
  // though two pixels need two bits.
  ASSERT_TRUE(s->FromDib1(bits, sizeof bits, kBlack, kWhite));
  EXPECT_EQ(s->GetPixel(0, 1), kWhite);
  EXPECT_EQ(s->GetPixel(1, 0), kWhite);
  EXPECT_EQ(s->GetPixel(0, 0), kBlack);
  EXPECT_FALSE(s->FromDib1(bits, 7, kBlack, kWhite));
  // Pixels of the given colour become 0 bits and the others 1, which matches the colours used
  // above, so the mask reproduces the original bits.
  const Mask1 mask = Mask1::FromSurface(*s, kBlack);
  EXPECT_TRUE(mask.Get(1, 0));
  EXPECT_FALSE(mask.Get(0, 0));
  const std::vector<uint8_t> back = mask.ToDib1();
  EXPECT_EQ(back, std::vector<uint8_t>(bits, bits + 8));
  const std::vector<uint8_t> words = mask.ToRows(2, false);
  // Rows of 2 bytes with the top row first, the reverse of the order in the 4-byte layout, so 0x40
  // now leads.
  EXPECT_EQ(words, (std::vector<uint8_t>{0x40, 0, 0x80, 0}));
  EXPECT_EQ(Mask1::FromRows(words.data(), words.size(), 2, 2, 2, false), mask);
  // Two rows of 2 bytes need 4 bytes, so 3 give no mask.
  EXPECT_FALSE(Mask1::FromRows(words.data(), 3, 2, 2, 2, false));
}

}  // namespace
}  // namespace os
