/*
 * Checks what the markup reader makes of short texts: paragraphs, runs with their styles, special
 * elements and the errors it reports. Most tests pass a string through ReadMarkup, which uses
 * default options, and then compare the resulting document. Broken markup still gives a document,
 * so the error tests check both the error and what was read around it. The last test covers
 * reading markup from a file, with its size limit.
 */
#include "engine/text/hypertext/markup_reader.h"

#include <gtest/gtest.h>

#include <string>


namespace {

// Starts from an empty document in each call, so a test that reads twice can tell whether the
// reader carries state from one read to the next.
HyperDocument ReadMarkup(const std::string& text, std::vector<MarkupError>* errors = nullptr) {
  HyperDocument document;
  auto found = ReadHyperTextMarkup(text, document, MarkupReadOptions{});
  if (errors) *errors = std::move(found);
  return document;
}

// A copy: the document is often a temporary.
DocElement OnlyElement(const HyperDocument& document) {
  // These are EXPECT checks because a function that returns a value cannot use ASSERT. The guard
  // after them returns a default element instead of indexing into an empty list, so the caller's
  // own checks fail in an orderly way.
  EXPECT_EQ(document.paragraphs.size(), 1u);
  if (document.paragraphs.empty() || document.paragraphs[0].elements.empty()) return {};
  EXPECT_EQ(document.paragraphs[0].elements.size(), 1u);
  return document.paragraphs[0].elements[0];
}

TEST(HypertextMarkupReader, BoldGivesItsOwnRunAndThePlainTextTheParagraphsWeight) {
  const HyperDocument document = ReadMarkup("<b>bold</b> plain");
  ASSERT_EQ(document.paragraphs.size(), 1u);
  const auto& runs = document.paragraphs[0].elements;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "bold");
  EXPECT_EQ(runs[0].style->font_weight, 700);
  EXPECT_EQ(runs[1].text, " plain");
  // Weight 0 means that the run sets none and takes the paragraph's.
  EXPECT_EQ(runs[1].style->font_weight, 0);
}

TEST(HypertextMarkupReader, NestedCharacterTagsCloseOneByOne) {
  const HyperDocument document = ReadMarkup("<b><i>x</i>y</b>z");
  const auto& runs = document.paragraphs.at(0).elements;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].style->font_weight, 700);
  EXPECT_EQ(runs[0].style->font_style, kFontItalic);
  EXPECT_EQ(runs[1].style->font_weight, 700);
  EXPECT_EQ(runs[1].style->font_style, kFontRegular);
  EXPECT_EQ(runs[2].style->font_weight, 0);
}

// The size is stored as a negative code that is relative to the text around it. Resolved with 20
// and 16 it gives 10, half of the first number and not of the second.
TEST(HypertextMarkupReader, SubscriptIsHalfSizeAtTheBottom) {
  const DocElement run = OnlyElement(ReadMarkup("<sub>2</sub>"));
  EXPECT_EQ(run.style->font_size, -65585);
  EXPECT_EQ(run.style->alignment, kAlignBottom);
  EXPECT_EQ(ResolveFontSize(run.style->font_size, 20, 16), 10);
}

TEST(HypertextMarkupReader, BoldInsideAnExplicitWeightOrsTheWeights) {
  const DocElement run = OnlyElement(ReadMarkup("<t : HTTextStyle{ font_weight = 400; }><b>x</b></t>"));
  // The bits of the two weights are joined, not added or replaced: 400 | 700 = 956.
  EXPECT_EQ(run.style->font_weight, 956);
}

TEST(HypertextMarkupReader, ALinksColourWinsOverAnExplicitStyle) {
  HyperDocument document;
  MarkupReadOptions options;
  options.linkColor = 0x0000FF;
  // The inner style asks for green and is closest to the text, yet the link's blue is what the run
  // gets. The underline comes with the link too.
  ReadHyperTextMarkup("<a href=\"page.yht\" target=main.view><t : HTTextStyle{ color = (0, 255, 0); }>go</t></a>",
                      document, options);
  const DocElement run = OnlyElement(document);
  EXPECT_EQ(run.style->color, 0x0000FFu);
  EXPECT_EQ(run.style->link, "page.yht");
  // The dot in the written target is stored as a comma.
  EXPECT_EQ(run.style->target, "main,view");
  EXPECT_EQ(run.style->text_deco, kDecoUnderline);
}

TEST(HypertextMarkupReader, CharacterReferences) {
  // A number after "&#" is hexadecimal: 0x41 is "A", while decimal 41 would be ")". Without the
  // "#" it is decimal, so 160 gives the byte A0. An unknown name, zero, or a number too large for
  // one byte leaves just the "&" and drops the rest up to the semicolon. An "&" followed by a
  // space is plain text.
  const struct {
    const char* markup;
    const char* text;
  } cases[] = {
      {"&eacute;", "\xE9"},  {"&Eacute;", "\xC9"},   {"a&nosuch;b", "a&b"}, {"&160;x", "\xA0x"},
      {"&#41;", "A"},        {"&lt;&amp;&gt;", "<&>"}, {"A & B", "A & B"},  {"&0;", "&"},
      {"&999;", "&"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    EXPECT_EQ(OnlyElement(ReadMarkup(c.markup)).text, c.text);
  }
}

TEST(HypertextMarkupReader, Counters) {
  // A sign with no number after it counts as one step, so "n+" is +1 and "n-" is -1. An equals
  // sign with no number fixes nothing and is read like a bare "n".
  const struct {
    const char* markup;
    int format;
    int number;
  } cases[] = {
      {"<n>", kCountSameAsAbove, 0}, {"<n+2>", kCountRelative, 2}, {"<n+>", kCountRelative, 1},
      {"<n-3>", kCountRelative, -3}, {"<n->", kCountRelative, -1}, {"<n=5>", kCountFixed, 5},
      {"<n=-4>", kCountFixed, -4},   {"<n=>", kCountSameAsAbove, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    const DocElement count = OnlyElement(ReadMarkup(c.markup));
    EXPECT_EQ(count.kind, ElementKind::kCount);
    EXPECT_EQ(count.count_format, c.format);
    EXPECT_EQ(count.number, c.number);
  }
}

TEST(HypertextMarkupReader, BreaksTakeTheFirstLetterOrTheWrittenSet) {
  // A bare word is judged by its first letter, whatever its case, and a letter that fits no side
  // clears nothing. A list in parentheses may name several sides, whose flags are joined.
  const struct {
    const char* markup;
    unsigned clear;
  } cases[] = {
      {"<br>", kClearNone},           {"<br clear=left>", kClearLeft},     {"<break clear= (Left);>", kClearLeft},
      {"<br clear=Down>", kClearDown}, {"<break clear= (Right, Up);>", kClearRight | kClearUp},
      {"<br clear=x>", kClearNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    const DocElement brk = OnlyElement(ReadMarkup(c.markup));
    EXPECT_EQ(brk.kind, ElementKind::kBreak);
    EXPECT_EQ(brk.clear, c.clear);
  }
}

// The second paragraph asking for "Intro" is kept with its text but gets no name, so a name leads
// to one paragraph only. The closing tag ends the second paragraph, which gives "three" one of its
// own.
TEST(HypertextMarkupReader, AParagraphNameIsClaimedOnce) {
  const HyperDocument document = ReadMarkup("<p Intro>one<p Intro>two</p>three");
  ASSERT_EQ(document.paragraphs.size(), 3u);
  EXPECT_EQ(document.paragraphs[0].name, "Intro");
  EXPECT_EQ(document.paragraphs[1].name, "");
  EXPECT_EQ(document.paragraphs[1].elements.at(0).text, "two");
  EXPECT_EQ(document.paragraphs[2].elements.at(0).text, "three");
}

TEST(HypertextMarkupReader, LineEndsAfterTagsGoAndInsideTextStayAndTailsAreTrimmed) {
  // The three line ends after the first tag are skipped and the one between the words stays. The
  // two blanks and the line end before the next tag are cut off as the paragraph's tail.
  const HyperDocument document = ReadMarkup("<p>\r\n\nfirst\nline  \n<p>second");
  ASSERT_EQ(document.paragraphs.size(), 2u);
  EXPECT_EQ(document.paragraphs[0].elements.at(0).text, "first\nline");
}

TEST(HypertextMarkupReader, ListItemsTakeTheirListsStyleAndTheListStateEndsWithTheRead) {
  const HyperDocument ordered = ReadMarkup("<ol><li>one<li>two</ol><li>three");
  ASSERT_EQ(ordered.paragraphs.size(), 3u);
  EXPECT_EQ(ordered.paragraphs[0].style->base_style, "OL");
  EXPECT_EQ(ordered.paragraphs[1].style->base_style, "OL");
  // The ordered list is closed by now, so an item outside any list falls back to the "UL" style.
  EXPECT_EQ(ordered.paragraphs[2].style->base_style, "UL");
  // A list left open does not carry over into the next document.
  ReadMarkup("<ol><li>open");
  EXPECT_EQ(ReadMarkup("<li>next").paragraphs.at(0).style->base_style, "UL");
}

TEST(HypertextMarkupReader, StylesOfTheParagraphTag) {
  std::vector<MarkupError> errors;
  // The one text covers three ways to style a paragraph: a written definition, a heading and a
  // preformatted block. The heading also names the style for the paragraph that follows it.
  const HyperDocument document =
      ReadMarkup("<p : HTParaStyle{ font_size = 12; align = 0; tabs = ((10, AlignEnd)); }>x<h2>y<pre>z", &errors);
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(document.paragraphs.size(), 3u);
  EXPECT_EQ(document.paragraphs[0].style->font_size, 12);
  EXPECT_EQ(document.paragraphs[0].style->align, unsigned(kAlignLeft));
  ASSERT_EQ(document.paragraphs[0].style->tabs.size(), 1u);
  EXPECT_EQ(document.paragraphs[0].style->tabs[0].style, kTabAlignEnd);
  EXPECT_EQ(document.paragraphs[1].style->base_style, "Heading 2");
  EXPECT_EQ(document.paragraphs[1].style->next_style, "Default Style");
  EXPECT_EQ(document.paragraphs[2].style->base_style, "Pre");
}

TEST(HypertextMarkupReader, BrokenStylesAndObjectsAreErrorsAndTheRestIsRead) {
  // In each case the text outside the broken tag survives as the last element. In the object case
  // the "}>" lies inside a string, so it ends neither the braces nor the tag, and the text in
  // front of it is what remains.
  const struct {
    const char* markup;
    const char* error;
  } cases[] = {
      {"<p : HTParaStyle{ font_size = \"x\"; }>after", "ErrHyperTextParaStyleReading"},
      {"<t : HTTextStyle{ font_weight = 4 >after", "ErrTextStyleReading"},
      {"<t : Other{}>after", "ErrTextStyleReading"},
      {"after<object : Image{ x = \"}>\"", "ErrEmbeddedObjEnding"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    std::vector<MarkupError> errors;
    const HyperDocument document = ReadMarkup(c.markup, &errors);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].key, c.error);
    ASSERT_EQ(document.paragraphs.size(), 1u);
    EXPECT_EQ(document.paragraphs[0].elements.back().text, "after");
  }
}

TEST(HypertextMarkupReader, ATagLeftOpenAfterItsDefinitionIsAnErrorWhereTheTagEndIsWanted) {
  // The offset is that of the first character after the closing brace, where ">" was expected: the
  // line end at 22 in the first case, the blank at 42 in the second.
  const struct {
    const char* markup;
    const char* error;
    size_t offset;
    ElementKind kept;
  } cases[] = {
      {"<p>a<object : Image{ }\n<p>next", "ErrEmbeddedObjEnding", 22, ElementKind::kObject},
      {"<p>a<t : HTTextStyle{ font_weight = 700; } b\n<p>next", "ErrTextStyleReading", 42, ElementKind::kString},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    std::vector<MarkupError> errors;
    const HyperDocument document = ReadMarkup(c.markup, &errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].key, c.error);
    EXPECT_EQ(errors[0].offset, c.offset);
    // The definition read so far is used, and the paragraph after it is read.
    ASSERT_EQ(document.paragraphs.size(), 2u);
    EXPECT_EQ(document.paragraphs[0].elements.back().kind, c.kept);
    EXPECT_EQ(document.paragraphs[1].elements.back().text, "next");
  }
}

TEST(HypertextMarkupReader, SizesAreReadWithTheirUnits) {
  // One float carries both size and unit. Pixels are stored as 120000 plus their number, so 96p
  // becomes 120096, and 50% becomes 605000. Centimetres are turned into inches, 2.54 of them
  // making 1, and a bare number stays as it is.
  const struct {
    const char* markup;
    float width;
  } cases[] = {
      {"<blank width=96p; height=40p>", 120096.0f},
      {"<blank width=50%; height=40p>", 605000.0f},
      {"<blank width=2.54cm; height=40p>", 1.0f},
      {"<blank width=1.5; height=40p>", 1.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    const DocElement blank = OnlyElement(ReadMarkup(c.markup));
    // Allows for rounding where a unit is converted.
    EXPECT_NEAR(blank.width, c.width, 1e-3);
    EXPECT_FLOAT_EQ(blank.height, 120040.0f);
  }
}

TEST(HypertextMarkupReader, DeepNestingIsRefusedNotFollowed) {
  std::string markup;
  // None of the 20000 tags is closed, so following each one would go that many levels deep. The
  // reader reports an error instead and still returns a document.
  for (int i = 0; i < 20000; ++i) markup += "<b>x";
  std::vector<MarkupError> errors;
  const HyperDocument document = ReadMarkup(markup, &errors);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].key, "ErrHyperTextNesting");
  // The runs all have the same style and become one.
  EXPECT_EQ(document.paragraphs.at(0).elements.size(), 1u);
}

TEST(HypertextMarkupReader, ElementsAndEndOfBody) {
  size_t consumed = 0;
  HyperDocument document;
  const std::string text =
      "a<tab><blank width=5; height=2><anchor #top><time mode=update_on_time><date day=7 format=\"%d\">"
      "<var tag=FileSize key=\"k\"><object : Image{ file = \"a>b.png\"; }>z</ht>rest";
  // The count of consumed characters goes past the closing tag, so a caller can go on with the
  // text behind it.
  ReadHyperTextMarkup(text, document, MarkupReadOptions{}, &consumed);
  EXPECT_EQ(text.substr(consumed), "rest");
  const auto& e = document.paragraphs.at(0).elements;
  ASSERT_EQ(e.size(), 9u);
  EXPECT_EQ(e[1].kind, ElementKind::kTab);
  EXPECT_EQ(e[2].width, 5.0f);
  EXPECT_EQ(e[2].height, 2.0f);
  // The name of an anchor is stored without its "#".
  EXPECT_EQ(e[3].text, "top");
  EXPECT_EQ(e[4].mode, kUpdateOnTime);
  EXPECT_EQ(e[5].stored, 7);
  EXPECT_EQ(e[5].format, "%d");
  EXPECT_EQ(e[6].variable_tag, 10);
  EXPECT_EQ(e[6].text, "k");
  // The object's definition is kept as written, from the colon to its closing brace. The ">"
  // inside the quoted file name does not end the tag.
  EXPECT_EQ(e[7].text, ": Image{ file = \"a>b.png\"; }");
}

}  // namespace

namespace {

// Writes the bytes to a temporary file, which vanishes when closed, and reads them back through
// the function under test. The rewind is needed for the read to start at the first byte. If no
// file can be made, a text is returned rather than nullopt, as nullopt would let the check for a
// file over the limit pass.
std::optional<std::string> ReadThroughFile(const std::string& bytes, size_t limit) {
  FILE* file = std::tmpfile();
  if (!file) return std::string("no temporary file");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  std::optional<std::string> text = ReadMarkupFile(file, limit);
  std::fclose(file);
  return text;
}

}  // namespace

TEST(HypertextMarkupFile, AFileIsReadWholeUpToItsLimitAndNotAtAllBeyond) {
  const std::string atLimit(40000, 'a');
  EXPECT_EQ(ReadThroughFile(atLimit, atLimit.size()), atLimit);
  // An empty file is a successful read of nothing, unlike the nullopt for a file one byte over the
  // limit or for a null file.
  EXPECT_EQ(ReadThroughFile("", 10), std::string());
  EXPECT_EQ(ReadThroughFile(atLimit + "b", atLimit.size()), std::nullopt);
  // The length is given because the constructor would otherwise stop at the zero byte. The ten
  // bytes must come back whole, so the reader may not treat the text as zero-terminated.
  const std::string withNul("<b>a\0b</b>", 10);
  EXPECT_EQ(ReadThroughFile(withNul, 100), withNul);
  EXPECT_EQ(ReadMarkupFile(nullptr), std::nullopt);
  EXPECT_EQ(kHyperTextFileLimit, size_t{8} << 20);
}
