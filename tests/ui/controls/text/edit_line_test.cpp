// Editor lines: columns, words, search, hits and the rectangles a line
// writes into a selection mark.
#include "engine/ui/controls/text/edit_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/app_context.h"
#include "engine/platform/draw/font_node.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/edit_mark.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

// Checks one EditLine by setting a text and asking for columns, words, matches, hits, mark
// rectangles and pixels. Line replaces the text of the fixture's single line and returns that same
// object, so later statements that use the member directly work on the text set last. Marks are
// created apart from the line: the line writes rectangles into them between StartSetMark and
// EndSetMark, and the test that made a mark frees it. SetUp loads the fonts first, because widths
// and drawing depend on them.
class EditLineTest : public testing::Test {
 protected:
  void SetUp() override { context.LoadAppFonts(); }
  EditLine& Line(const char* text) {
    line.SetText(text);
    return line;
  }
  VEditMark* NewMark() {
    return new VEditMark(KernelType(kKernelDrawable)->ClassID(), "mark", nullptr);
  }

  AppContext context;
  EditLine line;
};

TEST_F(EditLineTest, ColumnsExpandTabsToMultiplesOfTheSpan) {
  // The tab fills columns 0 to 7, so index 1, just behind it, is column 8 and the letter moves
  // index 2 to column 9.
  EXPECT_EQ(Line("\ta").GetColumn(1), 8);
  EXPECT_EQ(line.GetColumn(2), 9);
  EXPECT_EQ(line.GetInternalColumn(8), 1);
  EXPECT_EQ(line.GetInternalColumn(3), 1) << "a column inside a tab reads as the index after it";
  EXPECT_EQ(line.GetInternalColumn(40), 2) << "past the end: the end";
  // Two letters leave the tab six columns to fill, so index 3 lands on column 8 and not on 10.
  EXPECT_EQ(Line("ab\tc").GetColumn(3), 8);
  EXPECT_EQ(Line("ab\x1e\tc").GetColumn(5), 2) << "code 30 ends the visible text";
}

TEST_F(EditLineTest, TheWordAroundAnIndex) {
  struct Case {
    const char* text;
    int index;
    bool found;
    int start, end;
  } cases[] = {
      {"(abc", 2, true, 0, 4},   // index 0 is never examined for a delimiter
      {"a (b", 2, true, 2, 3},   // a delimiter alone
      {"x ab", 3, true, 2, 4},   // stops at the blank
      {"x+ab", 3, true, 2, 4},   // points after the delimiter
      {"a\tb", 1, true, 1, 2},   // a tab is a word
      {"a b", 1, false, 0, 0},   // a blank is none
      {"ab", 5, false, 0, 0},    // outside the text
  };
  for (const Case& c : cases) {
    // The bounds are half open: in "x ab" the word 2 to 4 is "ab". Where no word is found the
    // bounds in the table are mere fillers, so the loop moves on without comparing them.
    int start = 0, end = 0;
    EXPECT_EQ(bool(Line(c.text).GetWordInPos(c.index, start, end)), c.found) << c.text;
    if (!c.found) continue;
    EXPECT_EQ(start, c.start) << c.text;
    EXPECT_EQ(end, c.end) << c.text;
  }
}

TEST_F(EditLineTest, WholeWordSearchSkipsWordsThatBeginWithOtherLetters) {
  // The three flags are backwards, match case and whole word. The "ab" at index 1 lies inside
  // "cab" and is passed over, which leaves the one at 4.
  EXPECT_EQ(Line("cab ab").SearchString("ab", 0, false, true, true), 4);
  EXPECT_EQ(Line("aab").SearchString("ab", 0, false, true, true), 1) << "a failed comparison moves on one character";
  EXPECT_EQ(Line("ab abc").SearchString("ab", 1, false, true, true), -1) << "followed by a word character";
  EXPECT_EQ(Line("x+ab").SearchString("+ab", 0, false, true, true), 1) << "a pattern of a delimiter ignores words";
  EXPECT_EQ(Line("AB ab").SearchString("ab", 0, false, false, false), 0) << "ASCII letters fold";
  EXPECT_EQ(Line("AB ab").SearchString("ab", 0, false, true, false), 3);
  // A backward match must start before the given position: from 7 the one at 6 counts, from 6 only
  // the one at 3, and from 0 none is left.
  EXPECT_EQ(Line("ab ab ab").SearchString("ab", 7, true, true, true), 6);
  EXPECT_EQ(line.SearchString("ab", 6, true, true, true), 3) << "backwards: starts before the position";
  EXPECT_EQ(line.SearchString("ab", 0, true, true, true), -1);
  EXPECT_EQ(line.SearchString("ab", 8, false, true, true), -1) << "forwards from the end";
  EXPECT_EQ(Line("").SearchString("ab", 0, false, true, true), -1);
}

TEST_F(EditLineTest, SubstringSearchForwardsAndBackwards) {
  Line("abcabc");
  // A negative start searches from the beginning, and a backward start past the end searches from
  // the end. Forwards from 2 the match at 1 is already behind, so the one at 4 is found.
  EXPECT_EQ(line.SearchString("bc", -4, false), 1);
  EXPECT_EQ(line.SearchString("bc", 2, false), 4);
  EXPECT_EQ(line.SearchString("bc", 6, false), -1);
  EXPECT_EQ(line.SearchString("bc", 4, true), 1);
  EXPECT_EQ(line.SearchString("bc", 40, true), 4);
  EXPECT_EQ(line.SearchString(nullptr, 0, false), -1);
}

TEST_F(EditLineTest, HitsLeftAndRightOfTheLineClampToItsEnds) {
  Line("hello");
  // The line begins at x = 1, so 0.5 lies left of it. CheckHitPos reports a miss with a special
  // value, while MustHitPos turns the same miss into a usable index, 0 on the left and the text
  // length 5 on the right.
  line.position = XY{1, 0};
  const float width = line.UpdateLineSize().w;
  ASSERT_GT(width, 0);
  EXPECT_EQ(line.CheckHitPos(0.5f, 8, 1, 0, 1), -1);
  EXPECT_EQ(line.MustHitPos(0.5f, 8, 1, 0, 1), 0);
  EXPECT_EQ(line.CheckHitPos(1 + width + 0.1f, 8, 1, 0, 1), kHitPastEnd);
  EXPECT_EQ(line.MustHitPos(1 + width + 0.1f, 8, 1, 0, 1), 5);
  EXPECT_EQ(line.MustHitPos(1.0001f, 8, 1, 0, 1), 0);
  EXPECT_EQ(Line("").MustHitPos(2, 8, 1, 0, 1), 0);
}

TEST_F(EditLineTest, MarkRectanglesCoverTheRangeAndAnEmptyLineIsOnePixelWide) {
  VEditMark* mark = NewMark();
  mark->StartSetMark();
  Line("").SetMark(mark, 0, 5, XY{2, 3});
  ASSERT_EQ(mark->Ranges().size(), 1u);
  EXPECT_FLOAT_EQ(mark->Ranges()[0].w, PixelLength(1));
  EXPECT_FLOAT_EQ(mark->Ranges()[0].x, 2);

  // Starting again drops the rectangle of the empty line, so the count below is 1 and not 2.
  mark->StartSetMark();
  // The reversed bounds 3 and 1 are put in order and cover "bc": the rectangle starts after the
  // width of "a" and is as wide as the characters 1 to 3.
  Line("abcd").SetMark(mark, 3, 1, XY{0, 0});
  line.SetMark(mark, 2, 2, XY{0, 0});
  ASSERT_EQ(mark->Ranges().size(), 1u) << "equal bounds add nothing";
  EXPECT_FLOAT_EQ(mark->Ranges()[0].x, line.GetStringSize(0, 1).w);
  EXPECT_FLOAT_EQ(mark->Ranges()[0].w, line.GetStringSize(1, 3).w);
  EXPECT_FLOAT_EQ(mark->Ranges()[0].h, line.GetLineHeight() + PixelLength(1));
  TreeNode::Free(mark);
}

TEST_F(EditLineTest, AMarkExistsOnlyWhenCompleteWithRectangles) {
  VEditMark* mark = NewMark();
  mark->StartSetMark();
  mark->EndSetMark();
  EXPECT_FALSE(mark->IsMarkExist()) << "no rectangle";
  mark->StartSetMark();
  // The two rectangles span x from 1 to 5 and y from 4 to 7, which gives the box of 4 by 3 with
  // its corner at (1, 4). EndSetMark then shifts them by that corner, so the first one moves from
  // (3, 4) to (2, 0).
  mark->AddMarkRange(3, 4, 2, 1);
  mark->AddMarkRange(1, 6, 1, 1);
  mark->EndSetMark();
  EXPECT_TRUE(mark->IsMarkExist());
  EXPECT_EQ(mark->MySize(), (WH{4, 3}));
  EXPECT_EQ(mark->x, 1);
  EXPECT_EQ(mark->Ranges()[0], (XYWH{2, 0, 2, 1})) << "relative to the box's corner";
  mark->ClearMark();
  EXPECT_FALSE(mark->IsMarkExist());
  EXPECT_EQ(mark->Ranges().size(), 2u) << "the rectangles stay";
  TreeNode::Free(mark);
}

TEST_F(EditLineTest, DecorationsKeepTheirValuesForTheNoChangeArguments) {
  line.SetTextDeco(2, 0x123);
  // Each argument has its own value for no change, the constant for the decoration and 0 for the
  // colour, so a caller can set one without knowing the other.
  line.SetTextDeco(kEditLineNoDecoChange, 0);
  EXPECT_EQ(line.decoration, 2u);
  EXPECT_EQ(line.decoColor, 0x123u);
  line.SetSpacing(-1);
  EXPECT_EQ(line.spacing, 0);
}

TEST_F(EditLineTest, DeleteTextClampsAndIgnoresReversedRanges) {
  // The end is exclusive: 1 to 3 removes "bc". Later the end 99 is cut to the length 4, so 2 to 99
  // removes "ef".
  Line("abcdef").DeleteText(1, 3);
  EXPECT_EQ(line.Text(), "adef");
  line.DeleteText(3, 1);
  EXPECT_EQ(line.Text(), "adef");
  line.DeleteText(2, 99);
  EXPECT_EQ(line.Text(), "ad");
}

TEST_F(EditLineTest, DrawnWordsShowAndAMarkDrawnTwiceRestoresTheScreen) {
  PaintSurface surface(200, 40);
  Line("mark me");
  line.DrawLine(XY{4.0f / 96, 4.0f / 96}, 0);
  const int inked = CountNotWhite(surface.Bitmap());
  EXPECT_GT(inked, 0);
  EXPECT_GT(line.GetLineWidth(), 0);
  auto pixels = [&] {
    std::vector<uint32_t> all;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 200; ++x) all.push_back(surface.At(x, y).Packed());
    return all;
  };
  // The snapshot has to be taken after the text is drawn and before the first mark, since it is
  // the state the second mark must bring back.
  const std::vector<uint32_t> before = pixels();
  line.DrawMark(0, 4, PaintWhite());
  EXPECT_GT(CountNotWhite(surface.Bitmap()), inked) << "the range is inverted";
  line.DrawMark(0, 4, PaintWhite());
  EXPECT_EQ(pixels(), before);

  line.DrawLine(XY{4.0f / 96, 4.0f / 96}, kDrawLinePassword);
  EXPECT_GT(line.GetLineWidth(), 0) << "stars are drawn in place of the text";
}

}  // namespace
