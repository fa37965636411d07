/*
 * Checks how a document model is tidied and turned into plain text, without any display or layout.
 * The two helpers build elements by hand, and the tests put them into paragraphs and compare what
 * is left. Tidying works in place, so the tests look at the same paragraph or document again
 * afterwards.
 */
#include "engine/text/hypertext/hyper_document.h"

#include <gtest/gtest.h>

namespace {

DocElement TextRun(const char* text, int weight = 0) {
  DocElement run;
  // The style must be set before its weight can be written through the arrow.
  run.style = TextStyleFields{};
  run.style->font_weight = weight;
  run.text = text;
  return run;
}

DocElement Element(ElementKind kind) {
  DocElement element;
  element.kind = kind;
  return element;
}

TEST(HypertextDocument, TidyingMergesEqualRunsAndTrimsTheTail) {
  DocParagraph paragraph;
  // The empty run vanishes and the two runs of equal style join. Their trailing white space stays,
  // because the run of weight 700 after it is now the tail.
  paragraph.elements = {TextRun("one "), TextRun(""), TextRun("two  \t\n"), TextRun("x", 700)};
  ASSERT_TRUE(ReflushParagraph(paragraph, 1.0f));
  ASSERT_EQ(paragraph.elements.size(), 2u);
  EXPECT_EQ(paragraph.elements[0].text, "one two  \t\n");
  paragraph.elements = {TextRun("one "), TextRun("two  ")};
  ReflushParagraph(paragraph, 1.0f);
  ASSERT_EQ(paragraph.elements.size(), 1u);
  EXPECT_EQ(paragraph.elements[0].text, "one two");
}

TEST(HypertextDocument, BlankTailsGoAndABlankParagraphKeepsOneBlank) {
  DocParagraph blanks;
  blanks.elements = {TextRun("   ")};
  ASSERT_TRUE(ReflushParagraph(blanks, 1.0f));
  EXPECT_EQ(blanks.elements.at(0).text, " ");
  DocParagraph afterTab;
  // A tail of blanks goes even when its weight differs, since the tab still fills the paragraph.
  afterTab.elements = {Element(ElementKind::kTab), TextRun("  ", 700)};
  ReflushParagraph(afterTab, 1.0f);
  ASSERT_EQ(afterTab.elements.size(), 1u);
  EXPECT_EQ(afterTab.elements[0].kind, ElementKind::kTab);
  HyperDocument document;
  document.paragraphs.resize(2);
  document.paragraphs[1].elements = {TextRun("kept")};
  ReflushDocument(document, 1.0f);
  ASSERT_EQ(document.paragraphs.size(), 1u);
}

TEST(HypertextDocument, PlainTextOfRunsBreaksAndParagraphs) {
  HyperDocument document;
  document.paragraphs.resize(2);
  document.paragraphs[0].elements = {TextRun("first"), Element(ElementKind::kBreak)};
  document.paragraphs[1].elements = {TextRun("sec"), Element(ElementKind::kBlank), TextRun("ond"), Element(ElementKind::kAnchor)};
  // The break and the paragraph's end each give a line end, hence two. The anchor gives nothing.
  // Zero sets no limit, while a limit of 3 still lets the whole first paragraph out.
  EXPECT_EQ(ConvertToPlainText(document, 0), "first\n\nsec ond");
  EXPECT_EQ(ConvertToPlainText(document, 3), "first\n");
  EXPECT_FALSE(ConvertToPlainText(HyperDocument{}, 0));
}

}  // namespace
