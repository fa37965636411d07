#include "engine/text/hypertext/markup_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/hypertext/markup_reader.h"

namespace {

HyperDocument ReadForWriting(const std::string& text) {
  HyperDocument document;
  ReadHyperTextMarkup(text, document, MarkupReadOptions{});
  return document;
}

std::string RoundTrip(const std::string& text) {
  return WriteHyperTextMarkup(ReadForWriting(text), StandardStyleSheet(1.0f));
}

TEST(HypertextMarkupWriter, WritesWhatItReads) {
  const struct {
    const char* markup;
    const char* written;
  } cases[] = {
      {"<b>bold</b> plain", "<p>\n<b>bold</b> plain\n"},
      {"&eacute;t&Eacute;", "<p>\n&eacute;t&Eacute;\n"},
      {"a &lt; b &amp; c", "<p>\na &lt; b &amp; c\n"},
      {"x<n-3>", "<p>\nx\n<n-3>\n"},
      {"x<n+2><n=4><n>", "<p>\nx\n<n+2>\n<n=4>\n<n>\n"},
      {"x<br clear=left>", "<p>\nx\n<break clear= (Left);>\n"},
      {"<p Intro>hello", "<p Intro>\nhello\n"},
      {"<h1>Title", "<p : HTParaStyle{ base_style = \"Heading 1\"; next_style = \"Default Style\";}>\nTitle\n"},
      {"<i><u>x</u></i>", "<p>\n<i><u>x</u></i>\n"},
      {"<b><big>x</big></b>", "<p>\n<t : HTTextStyle{ font_size = 24; font_weight = 700;}>\nx</t>\n\n"},
      {"x<date mode=update_on_save value=5>",
       "<p>\nx<date mode=UPDATE_ON_SAVE VALUE=5>\n"},
      {"x<b><date>", "<p>\nx\n<t : HTTextStyle{ font_weight = 700;}>\n<date></t>\n\n"},
      {"x<anchor #top>", "<p>\nx\n<anchor #top>\n"},
      {"x<object : Image{ file = \"a>b\"; }>", "<p>\nx\n<object : Image{ file = \"a>b\"; }>\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    EXPECT_EQ(RoundTrip(c.markup), c.written);
  }
}

// What is written reads back to the same document: the text and every
// element survive a second round.
TEST(HypertextMarkupWriter, TheWrittenFormReadsBackTheSame) {
  const char* documents[] = {
      "<b>bold</b> plain &eacute; a&lt;b &amp; c",
      "<sub>2</sub> and <sup>3</sup>",
      "<t : HTTextStyle{ font_weight = 400; }><b>heavy</b></t> light",
      "<a href=\"x\\y.yht\">link</a> after",
      "<h2>Head<ol><li>one<li>two</ol><pre>code",
      "x<br clear=down><blank width=3><tab><anchor #a&amp;b><n-3>",
      "x<date mode=update_on_save value=12 format=\"%d.%m\"><time mode=update_on_time>",
      "<p : HTParaStyle{ font_size = 14; color = (1, 2, 3); tabs = ((5, AlignMiddle)); category = \"c\"; }>styled",
      "x<var tag=Registry key=\"a\\\\b\">",
  };
  for (const char* markup : documents) {
    SCOPED_TRACE(markup);
    const std::string once = RoundTrip(markup);
    EXPECT_EQ(RoundTrip(once), once);
  }
}

TEST(HypertextMarkupWriter, ASimpleChangeIsATagAndAnyOtherTheFullStyle) {
  TextStyleFields paragraph;
  TextStyleFields bold = paragraph;
  bold.font_weight = 700;
  std::string out;
  bool atLineStart = false;
  EXPECT_EQ(WriteTextStyleTag(out, bold, &paragraph, atLineStart), 1);
  EXPECT_EQ(out, "<b>");
  TextStyleFields plain = paragraph;
  out.clear();
  EXPECT_EQ(WriteTextStyleTag(out, plain, &paragraph, atLineStart), 0);
  EXPECT_EQ(out, "");
  TextStyleFields boldAndSized = bold;
  boldAndSized.font_size = 12;
  EXPECT_EQ(WriteTextStyleTag(out, boldAndSized, &paragraph, atLineStart), 0);
  EXPECT_EQ(out, "\n<t : HTTextStyle{ font_size = 12; font_weight = 700;}>\n");
  EXPECT_TRUE(atLineStart);
}

}  // namespace
