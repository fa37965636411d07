#include "engine/text/hypertext/para_style_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/hypertext/reading_context.h"

namespace {

TEST(HypertextStyleSheet, TheStandardSheetHasTwelveStylesAndNoUL) {
  const StyleSheet sheet = StandardStyleSheet(1.0f);
  ASSERT_EQ(sheet.size(), 12u);
  const char* names[] = {"Heading 1", "Heading 2", "Heading 3", "Heading 4", "Heading 5",  "Heading 6",
                         "DL",        "OL",        "OL1",       "IL",        "Pre",        "Default Style"};
  for (size_t i = 0; i < sheet.size(); ++i) EXPECT_EQ(sheet[i].name, names[i]);
  EXPECT_EQ(FindParaStyle(sheet, "UL"), nullptr);
  EXPECT_EQ(sheet[2].font_size, 24);
  EXPECT_EQ(sheet[2].font_weight, 700);
  EXPECT_EQ(sheet[2].category, "Heading");
  EXPECT_EQ(sheet[10].format, unsigned(kParaNoCollapse | kParaNoWrap));
}

TEST(HypertextStyleSheet, OpeningsNumberHeadingsAndLists) {
  // "Heading 3": two levels shown as they are, the third counted up.
  const ParaStyleFields heading = *StandardParaStyle(3, 1.0f);
  ASSERT_EQ(heading.opening.size(), 6u);
  EXPECT_EQ(heading.opening[0].number, 0);
  EXPECT_EQ(heading.opening[4].count_format, kCountRelative);
  EXPECT_EQ(heading.opening[4].number, 1);
  EXPECT_EQ(heading.opening[5].text, ".");
  const ParaStyleFields bullet = *StandardParaStyle(kStyleUL, 2.0f);
  ASSERT_EQ(bullet.opening.size(), 2u);
  EXPECT_EQ(bullet.opening[0].text, "\x95");
  EXPECT_EQ(bullet.opening[1].kind, ElementKind::kTab);
  EXPECT_EQ(bullet.begin_indent, 40.0f);
  EXPECT_EQ(bullet.first_indent, -40.0f);
  EXPECT_EQ(StandardParaStyle(13, 1.0f)->opening[0].count_format, kCountFixed);
  EXPECT_FALSE(StandardParaStyle(14, 1.0f));
  EXPECT_FALSE(StandardParaStyle(0, 1.0f));
}

TEST(HypertextStyleSheet, CopyingKeepsTheTargetsNextStyleWhenTheSourceNamesItself) {
  ParaStyleFields from = *StandardParaStyle(kStyleOL, 1.0f);
  from.next_style = from.name;
  ParaStyleFields to;
  to.next_style = "Mine";
  to.position = 5;
  CopyParaStyle(to, from, false);
  EXPECT_EQ(to.next_style, "Mine");
  EXPECT_EQ(to.position, 5.0f);
  EXPECT_TRUE(to.opening.empty());
  CopyParaStyle(to, from, true);
  EXPECT_EQ(to.opening.size(), 2u);
  EXPECT_EQ(to.category, "OL");
}

TEST(HypertextStyleSheet, AParagraphDerivesItsTextStyleFromItsStyleOrItsBase) {
  const StyleSheet sheet = StandardStyleSheet(1.0f);
  ParaStyleFields indirect = IndirectParaStyle(1);
  indirect.font_name = "Serif";
  const TextStyleFields derived = DerivedTextStyle(indirect, sheet);
  EXPECT_EQ(derived.font_size, 48);
  EXPECT_EQ(derived.font_weight, 700);
  EXPECT_EQ(derived.font_name, "Serif");
  EXPECT_EQ(IndirectParaStyle(99).base_style, "");
}

TEST(HypertextReadingContext, ClosingTagsStopAtTheParagraphMarker) {
  ReadingContext context;
  context.Head().font_weight |= kBoldWeight;
  ASSERT_TRUE(context.Push(kTagBold));
  context.PushParagraphMarker();
  context.Remove(kTagBold);  // opened before the marker: removes nothing
  TextStyleFields after;
  context.FillTextStyle(after);
  EXPECT_EQ(after.font_weight, 0);  // the marker also ends what a run takes
  context.Head().font_style = kFontItalic;
  ASSERT_TRUE(context.Push(kTagItalic));
  TextStyleFields italic;
  context.FillTextStyle(italic);
  EXPECT_EQ(italic.font_style, kFontItalic);
  context.Remove(kTagItalic);
  TextStyleFields plain;
  context.FillTextStyle(plain);
  EXPECT_EQ(plain.font_style, kFontRegular);
}

TEST(HypertextFontSizes, RelativeSizesAndTheShownSize) {
  const struct {
    int size, reference, fallback, resolved;
  } cases[] = {
      {-65585, 20, 16, 10}, {-65585, 0, 16, 8},  {65535 + 150, 20, 16, 30}, {12, 20, 16, 12},
      {0, 20, 16, 0},       {2147483647, 2000000000, 16, 1 << 20},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveFontSize(c.size, c.reference, c.fallback), c.resolved) << c.size;
  EXPECT_EQ(ShownFontSize(0, 1.5f), 24);
  EXPECT_EQ(ShownFontSize(-65535, 1.0f), 12);
  EXPECT_EQ(ShownFontSize(65535, 1.0f), 24);
}

}  // namespace
