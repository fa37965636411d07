// Where a body or a tag of markup ends, with the bodies that definitions
// hold inside their braces passed over whole.
#include "engine/text/hypertext/markup_extent.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The part of `text` the extent takes until it is complete (all of it when
// it never is).
std::string BodyOf(const std::string& text) {
  MarkupExtent extent(MarkupExtent::Start::kBody);
  for (size_t i = 0; i < text.size(); ++i)
    if (extent.Take(text[i])) return text.substr(0, i + 1);
  return text;
}

TEST(HypertextMarkupExtent, ABodyEndsAtItsOwnClosingTag) {
  const struct {
    const char* text;
    const char* body;
  } cases[] = {
      {"<ht>a</ht> rest", "<ht>a</ht>"},
      {"<HT>a</Ht > rest", "<HT>a</Ht >"},
      {"<html>a</html> rest", "<html>a</html>"},
      // Text outside tags may hold braces and quotes.
      {"<ht>{ \" }</ht> rest", "<ht>{ \" }</ht>"},
      // A body inside a definition's braces ends there, not the outer one.
      {"<ht><p : S{ o : HyperText { <ht>x</ht> }; }>y</ht> rest", "<ht><p : S{ o : HyperText { <ht>x</ht> }; }>y</ht>"},
      {"<ht><p : S{ o : H { <ht><p : S{ o : H { <HTML>x</html> }; }>z</ht> }; }>y</ht> rest",
       "<ht><p : S{ o : H { <ht><p : S{ o : H { <HTML>x</html> }; }>z</ht> }; }>y</ht>"},
      // The nested body's text is text: its braces and quotes count for nothing.
      {"<ht><p : S{ o : H { <ht>} \"</ht> }; }>y</ht> rest", "<ht><p : S{ o : H { <ht>} \"</ht> }; }>y</ht>"},
      // Strings and comments hide what they hold; "<htm" begins no body.
      {"<ht><t : S{ f = \"</ht>\"; }>a</ht> rest", "<ht><t : S{ f = \"</ht>\"; }>a</ht>"},
      {"<ht><!-- { --></ht> rest", "<ht><!-- { --></ht>"},
      {"<ht><p : S{ a = <htm>; }>y</ht> rest", "<ht><p : S{ a = <htm>; }>y</ht>"},
      // Never closed: all of it.
      {"<ht><p : S{ o : H { <ht>x }>", "<ht><p : S{ o : H { <ht>x }>"},
  };
  for (const auto& c : cases) EXPECT_EQ(BodyOf(c.text), c.body) << c.text;
}

TEST(HypertextMarkupExtent, BodiesNestedBeyondTheBoundFollowTheirBraces) {
  std::string body = "x";
  for (int i = 0; i < 1000; ++i) body = "<ht><p : S{ o : H { " + body + " }; }>y</ht>";
  EXPECT_EQ(BodyOf(body + " rest"), body);
}

TEST(HypertextMarkupExtent, ATagEndsAtTheCloseOutsideItsBracesAndBodies) {
  const std::string tag = " : S{ o : H { <ht>a > b</ht> }; }> after";
  MarkupExtent extent(MarkupExtent::Start::kTag);
  size_t end = 0;
  while (end < tag.size() && !extent.EndsTag(tag[end])) extent.Take(tag[end++]);
  EXPECT_EQ(tag.substr(0, end), " : S{ o : H { <ht>a > b</ht> }; }");
}

}  // namespace
