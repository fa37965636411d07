/*
 * Opens fonts through os::Font and compares what they report with fixed numbers or with other
 * answers of the same font. The small helper below builds the requests, so most tests differ just
 * in face, height and turn. Widths from CharWidth serve as the yardstick for text extents, ABC
 * widths, outlines and glyph images, which ties the different queries to one advance per
 * character. The last test reads the process's own memory map to see that fonts of one face share
 * their file. The expected numbers rely on the Liberation fonts being installed.
 */
#include "engine/os/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace os {
namespace {

// The charset stays at FontRequest's default, so a test that needs another one fills in its own
// request. Escapement is in tenths of a degree: 900 is a quarter turn.
std::shared_ptr<Font> OpenFont(const std::string& face, int height, int weight = 400, int escapement = 0) {
  FontRequest r;
  r.face = face;
  r.height = height;
  r.weight = weight;
  r.escapement = escapement;
  return Font::Open(r);
}

TEST(FontTest, WindowsFacesResolveToMetricCompatibleFaces) {
  const std::pair<const char*, const char*> aliases[] = {
      {"Arial", "Liberation Sans"}, {"arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"}, {"MS Sans Serif", "Liberation Sans"}, {"Courier", "Liberation Mono"}};
  // The list holds "Arial" and "arial", so the lookup must ignore case.
  for (const auto& [face, family] : aliases) {
    EXPECT_EQ(Font::ResolveFamily(face), family) << face;
    EXPECT_TRUE(Font::HasFamily(face)) << face;
  }
  const auto arial = OpenFont("Arial", -16);
  ASSERT_TRUE(arial);
  // An aliased font keeps the name it was asked for and gives the substitute just as its family.
  EXPECT_EQ(arial->FaceName(), "Arial");
  EXPECT_EQ(arial->Family(), "Liberation Sans");
  EXPECT_FALSE(Font::HasFamily("No Such Face 12345"));
  // For an unknown face Open still gives a font, but FaceName then reports the family that was
  // really chosen instead of the requested name.
  EXPECT_EQ(OpenFont("No Such Face 12345", -16)->FaceName(), OpenFont("No Such Face 12345", -16)->Family());
}

TEST(FontTest, AdvanceWidthsMatchTheWindowsFaces) {
  // At one pixel per font unit the advances are Arial's and Courier New's
  // own widths (2048 units to the em).
  const auto arial = OpenFont("Arial", -2048);
  ASSERT_TRUE(arial);
  EXPECT_EQ(arial->CharWidth('A'), 1366);
  EXPECT_EQ(arial->CharWidth('a'), 1139);
  EXPECT_EQ(arial->CharWidth(' '), 569);
  EXPECT_EQ(arial->CharWidth('i'), 455);
  const auto courier = OpenFont("Courier New", -2048);
  // In a fixed-pitch face a narrow, a wide and a punctuation character share one advance.
  for (char c : {'i', 'W', '.'}) EXPECT_EQ(courier->CharWidth(uint8_t(c)), 1229) << c;
}

TEST(FontTest, HeightRule) {
  // A negative height asks for the em size, so -20 gives an em of exactly 20 and a taller cell,
  // the excess being the internal leading.
  const auto em = OpenFont("Arial", -20);
  EXPECT_EQ(em->Metrics().emHeight, 20);
  EXPECT_EQ(em->Metrics().height, em->Metrics().ascent + em->Metrics().descent);
  EXPECT_EQ(em->Metrics().internalLeading, em->Metrics().height - 20);
  EXPECT_GT(em->Metrics().internalLeading, 0);
  // A positive height asks for the whole cell, ascent plus descent. The em must then be smaller
  // than 20, and the cell may miss by one pixel through rounding.
  const auto cell = OpenFont("Arial", 20);
  EXPECT_NEAR(cell->Metrics().height, 20, 1);
  EXPECT_LT(cell->Metrics().emHeight, 20);
  EXPECT_GT(cell->Metrics().averageCharWidth, 0);
  EXPECT_GE(cell->Metrics().maxCharWidth, cell->Metrics().averageCharWidth);
  // Height 0 means a default size, not an empty font.
  EXPECT_GT(OpenFont("Arial", 0)->Metrics().emHeight, 0);
  // INT32_MIN has no positive counterpart in 32 bits, so simply negating it would overflow.
  EXPECT_EQ(OpenFont("Arial", INT32_MIN)->Metrics().emHeight, 16384);  // limited, not overflowed
}

TEST(FontTest, TextExtentIsTheSumOfAdvancesPlusCharacterExtra) {
  const auto font = OpenFont("Arial", -16);
  const std::string text = "Hello, World";
  int sum = 0;
  // The cast keeps a char above 127 from turning into a negative code where char is signed.
  for (char c : text) sum += font->CharWidth(uint8_t(c));
  EXPECT_EQ(font->TextExtent(text).width, sum);
  // The extra is added after the last character too: 12 characters with an extra of 3 give 36 more
  // pixels, not 33.
  EXPECT_EQ(font->TextExtent(text, 3).width, sum + 3 * int(text.size()));
  EXPECT_EQ(font->TextExtent(text).height, font->Metrics().height);
  EXPECT_EQ(font->TextExtent("").width, 0);
  // "AV" is not kerned.
  EXPECT_EQ(font->TextExtent("AV").width, font->CharWidth('A') + font->CharWidth('V'));
}

TEST(FontTest, CharacterExtraCountsCharactersNotBytes) {
  FontRequest r;
  r.face = "Arial";
  r.height = -16;
  r.charset = Charset::ShiftJis;
  const auto font = Font::Open(r);
  ASSERT_TRUE(font);
  // The literal is split because a hex escape takes in all hex digits that follow, and "a" is one.
  const std::string text = "\x82\xA0" "a\x82\xA0";  // three characters in five bytes
  const int plain = font->TextExtent(text).width;
  // An extra of 2 over three characters adds 6. Counting bytes would add 10.
  EXPECT_EQ(font->TextExtent(text, 2).width, plain + 6);
  // A double-byte character is passed to CharWidth as one code with the lead byte high: 0x82 and
  // 0xA0 become 0x82A0.
  EXPECT_EQ(plain, 2 * font->CharWidth(0x82A0) + font->CharWidth('a'));
}

TEST(FontTest, AbcWidthsAddUpToTheAdvance) {
  const auto font = OpenFont("Times New Roman", -32);
  for (char c : {'f', 'j', 'W', 'o'}) {
    const AbcWidth abc = font->CharAbc(uint8_t(c));
    // The side bearings a and c may be negative where a glyph overhangs its cell, so only the sum
    // is compared and only the inked part b must be positive.
    EXPECT_EQ(abc.a + abc.b + abc.c, font->CharWidth(uint8_t(c))) << c;
    EXPECT_GT(abc.b, 0) << c;
  }
}

TEST(FontTest, OutlinesInTheNativeForm) {
  const auto font = OpenFont("Arial", -64);
  const std::optional<GlyphOutline> o = font->Outline('O');
  ASSERT_TRUE(o);
  // The letter has an outer and an inner contour.
  EXPECT_EQ(o->contours.size(), 2u);
  int32_t top = INT32_MIN;
  for (const OutlineContour& c : o->contours) {
    ASSERT_FALSE(c.curves.empty());
    for (const OutlineCurve& curve : c.curves) {
      ASSERT_FALSE(curve.points.empty());
      for (const FixedPoint& p : curve.points) top = std::max(top, p.y);
    }
    // The last point repeats the start, so a reader of the outline needs no closing line of its
    // own.
    EXPECT_EQ(c.curves.back().points.back(), c.start);  // each contour closes on its start
  }
  EXPECT_GT(top, 40 << 16);  // y up, in 16.16 pixels, above the base line
  EXPECT_LT(top, 64 << 16);
  bool hasSpline = false;
  for (const OutlineCurve& curve : o->contours[0].curves) hasSpline |= curve.kind == OutlineCurve::Kind::QSpline;
  EXPECT_TRUE(hasSpline);
  const std::optional<GlyphOutline> l = font->Outline('L');
  ASSERT_TRUE(l);
  ASSERT_EQ(l->contours.size(), 1u);
  for (const OutlineCurve& curve : l->contours[0].curves) EXPECT_EQ(curve.kind, OutlineCurve::Kind::Line);
  const std::optional<GlyphOutline> space = font->Outline(' ');
  // A blank glyph is an outline with no contours, which differs from having no outline at all, and
  // it still carries its advance.
  ASSERT_TRUE(space);
  EXPECT_TRUE(space->contours.empty());
  EXPECT_EQ(space->advanceX, font->CharWidth(' '));
}

TEST(FontTest, StockFontsAndFamilyLists) {
  for (StockFont s : {StockFont::AnsiVar, StockFont::AnsiFixed, StockFont::System, StockFont::OemFixed,
                      StockFont::SystemFixed, StockFont::DefaultGui, StockFont::DeviceDefault}) {
    ASSERT_TRUE(Font::Stock(s)) << int(s);
    // Two requests for one stock font must give the same object, not two equal ones.
    EXPECT_EQ(Font::Stock(s), Font::Stock(s));
  }
  EXPECT_EQ(Font::Stock(StockFont::System)->FaceName(), "System");
  EXPECT_EQ(Font::Stock(StockFont::System)->Metrics().weight, 700);
  const auto fixed = Font::Stock(StockFont::AnsiFixed);
  EXPECT_EQ(fixed->CharWidth('i'), fixed->CharWidth('W'));

  const std::vector<FontFamily> latin = Font::Families(Charset::Ansi);
  auto byName = [](const FontFamily& a, const FontFamily& b) { return a.name < b.name; };
  auto sameName = [](const FontFamily& a, const FontFamily& b) { return a.name == b.name; };
  EXPECT_TRUE(std::is_sorted(latin.begin(), latin.end(), byName));
  // adjacent_find sees only neighbours, so this finds all duplicates just because the list is
  // sorted by name.
  EXPECT_EQ(std::adjacent_find(latin.begin(), latin.end(), sameName), latin.end());
  for (const char* f : {"Liberation Sans", "Liberation Serif", "Liberation Mono"}) {
    auto found = std::find_if(latin.begin(), latin.end(), [f](const FontFamily& a) { return a.name == f; });
    ASSERT_NE(found, latin.end()) << f;
    EXPECT_TRUE(found->trueType) << f;
  }
  EXPECT_GE(Font::Families(Charset::Default).size(), latin.size());
}

TEST(FontTest, GlyphsAreCachedGreyMasks) {
  const auto font = OpenFont("Arial", -24);
  const GlyphImage& a = font->Glyph(U'W');
  // Comparing addresses shows that the second request returns the stored image instead of drawing
  // it again.
  EXPECT_EQ(&a, &font->Glyph(U'W'));
  EXPECT_GT(a.width, 0);
  EXPECT_EQ(a.coverage.size(), size_t(a.width) * size_t(a.height));
  // Glyph advances are in 1/64 pixel, while CharWidth is in whole pixels.
  EXPECT_EQ(a.advanceX, font->CharWidth('W') * 64);
  // A value strictly between 0 and 255 proves smoothed edges, since a plain black and white mask
  // would hold only the two ends.
  EXPECT_TRUE(std::any_of(a.coverage.begin(), a.coverage.end(), [](uint8_t c) { return c > 0 && c < 255; }));
  // A quarter turn: the advance points up the screen.
  const auto up = OpenFont("Arial", -24, 400, 900);
  const GlyphImage& turned = up->Glyph(U'W');
  EXPECT_EQ(turned.advanceX, 0);
  EXPECT_EQ(turned.advanceY, -font->CharWidth('W') * 64);
  // An upright W is wider than it is tall, so the turned image must be taller than wide.
  EXPECT_GT(turned.height, turned.width);
}

// How many times the process maps files whose path ends in `name`.
int MappingsOf(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  int count = 0;
  // A line of the map ends with the path of its file. The size test must come first, because for a
  // shorter line the subtraction would wrap and compare would throw.
  for (std::string line; std::getline(maps, line);)
    count += line.size() >= name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0;
  return count;
}

// Each face that FreeType opens by name maps its whole file again, which a
// game with a few sizes of one face paid for in resident memory.
TEST(FontTest, TheSizesOfOneFaceShareOneMappingOfItsFile) {
  const std::string file = "LiberationSans-Regular.ttf";
  const int before = MappingsOf(file);  // 1 while a stock font of the file lives
  {
    const auto small = OpenFont("Arial", -12);
    const auto large = OpenFont("Arial", -24);
    const auto turned = OpenFont("Arial", -24, 400, 900);
    ASSERT_TRUE(small && large && turned);
    // Exactly one mapping is expected whether or not a stock font had already opened the file.
    EXPECT_EQ(MappingsOf(file), 1);
    // Each still draws from the shared bytes.
    EXPECT_GT(small->CharWidth('W'), 0);
    EXPECT_GT(large->CharWidth('W'), small->CharWidth('W'));
    EXPECT_GT(turned->Glyph(U'W').height, 0);
  }
  // The three fonts died with the block above, so the count returns to 1 if another font still
  // holds the file and to 0 otherwise.
  EXPECT_EQ(MappingsOf(file), before) << "the file goes with its last face";
}

}  // namespace
}  // namespace os
