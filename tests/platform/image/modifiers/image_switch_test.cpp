// Switch and weld: the halves of the area change places, the edges blend
// with the opposite edges over the border, and the stop record ends a
// pass between rows.
#include "engine/platform/image/modifiers/image_switch.h"

#include <gtest/gtest.h>

#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/platform/image/objects/image_modified.h"
#include "engine/platform/image/objects/image_object_class.h"
#include "engine/platform/image/objects/image_object_factories.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/files/image_files_fixture.h"
#include "tests/platform/image/modifiers/top_down_picture.h"

namespace switch_testing {

using filter_testing::Numbered;
using filter_testing::TopDownPicture;

// Only the red channel varies, so a pixel's red value is enough to tell where it came from.
RGBA Red(uint8_t v) { return RGBA{v, 0, 0, 255}; }

// The reds of row 0, left to right, or of column 0, top to bottom.
std::vector<int> RowReds(const TopDownPicture& p) {
  std::vector<int> reds;
  for (int c = 0; c < p.width; ++c) reds.push_back(p.At(0, c).red);
  return reds;
}
std::vector<int> ColumnReds(const TopDownPicture& p) {
  std::vector<int> reds;
  for (int r = 0; r < p.height; ++r) reds.push_back(p.At(r, 0).red);
  return reds;
}

// The filter is a tree node and is released through TreeNode::Free. The destructor does this even
// when an assertion ends a test early. Tests that set no mode rely on left-right being the
// default.
class SwitchFilter : public ::testing::Test {
 protected:
  ~SwitchFilter() override { TreeNode::Free(filter); }
  Switch* filter = new Switch(0, nullptr, nullptr);
};

TEST_F(SwitchFilter, LeftRightExchangesTheHalvesAndBackAgain) {
  // Half of 4 is 2, so column c takes the pixel of column (c + 2) % 4. A second pass moves by 2
  // again, which makes a full round of 4 and restores the row.
  TopDownPicture picture(4, 1);
  for (int c = 0; c < 4; ++c) picture.At(0, c) = Red(uint8_t(10 + c));
  picture.Run(*filter);
  EXPECT_EQ(RowReds(picture), (std::vector<int>{12, 13, 10, 11}));
  picture.Run(*filter);
  EXPECT_EQ(RowReds(picture), (std::vector<int>{10, 11, 12, 13}));
}

TEST_F(SwitchFilter, TopDownOnThreeRowsPutsTheLastFirst) {
  filter->mode = kSwitchTopDown;
  TopDownPicture picture(2, 3);
  // Both columns get the same reds, so the check of column 1 below shows that whole rows move, not
  // just the first pixel of each.
  for (int r = 0; r < 3; ++r) picture.At(r, 0) = picture.At(r, 1) = Red(uint8_t(r));
  picture.Run(*filter);
  // Half of 3 rounds down to 1, so the last row comes first and the other two follow in their old
  // order: rows 2, 0, 1.
  EXPECT_EQ(ColumnReds(picture), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(picture.At(0, 1).red, 2);
}

TEST_F(SwitchFilter, OddWidthsRollLikeOddHeights) {
  // Half of 5 rounds down to 2: columns 3 and 4 come first, then 0, 1 and 2. Old columns 4 and 0
  // end up side by side. Unlike with an even width, a second pass would not restore the row.
  TopDownPicture picture(5, 1);
  for (int c = 0; c < 5; ++c) picture.At(0, c) = Red(uint8_t(c));
  picture.Run(*filter);
  EXPECT_EQ(RowReds(picture), (std::vector<int>{3, 4, 0, 1, 2})) << "the former edges meet in the middle";
}

TEST_F(SwitchFilter, OnePixelWideAndCrossAndAreas) {
  // A single column has no two halves to exchange, so a left-right pass must leave it alone.
  TopDownPicture narrow(1, 3);
  for (int r = 0; r < 3; ++r) narrow.At(r, 0) = Red(uint8_t(r));
  const TopDownPicture unchanged = narrow;
  narrow.Run(*filter);
  EXPECT_EQ(narrow, unchanged);

  filter->mode = kSwitchCross;
  TopDownPicture picture = Numbered(4, 4);
  const TopDownPicture before = picture;
  picture.Run(*filter);
  // Cross exchanges on both axes, so each pixel comes from two rows and two columns away: (0, 0)
  // from (2, 2) and (3, 1) from (1, 3).
  EXPECT_EQ(picture.At(0, 0), before.At(2, 2));
  EXPECT_EQ(picture.At(3, 1), before.At(1, 3));

  // Only the area (columns 1 and 2 of row 1) changes.
  filter->mode = kSwitchLeftRight;
  picture = before;
  picture.Run(*filter, 1, 1, 2, 1);
  // The halves are those of the area, here one column each, and not those of the whole picture.
  // The neighbours in row 0 and column 0 must stay as they were.
  EXPECT_EQ(picture.At(1, 1), before.At(1, 2));
  EXPECT_EQ(picture.At(1, 2), before.At(1, 1));
  EXPECT_EQ(picture.At(0, 1), before.At(0, 1));
  EXPECT_EQ(picture.At(1, 0), before.At(1, 0));
}

TEST_F(SwitchFilter, StopRecordEndsThePass) {
  // The bit is set before the pass begins. The picture stays equal only if the record is consulted
  // before the first row is changed.
  ModifierStop stop{kModifierStopBit};
  filter->stop = &stop;
  const TopDownPicture before = Numbered(4, 4);
  TopDownPicture picture = before;
  picture.Run(*filter);
  EXPECT_EQ(picture, before);
}

// Owns its node in the same way as the switch fixture. Each test sets the border itself, and a
// test that sets no mode welds left and right.
class WeldFilter : public ::testing::Test {
 protected:
  ~WeldFilter() override { TreeNode::Free(weld); }
  ImageWeld* weld = new ImageWeld(0, nullptr, nullptr);
};

TEST_F(WeldFilter, EdgesBlendWithTheOppositeEdgesByFallingWeights) {
  // More than the area can hold: the border is limited to half the width, so 5 columns on each
  // side take part.
  weld->border = 100;
  // Left half red 0, right half red 255: a 10 x 10 area works with 5.
  TopDownPicture picture(10, 10);
  // Opposite columns are 0 and 255, so a left column's result equals its weight, and a right
  // column keeps 255 less that weight: 255 - 128 = 127 at the outer edge and 255 - 42 = 213 next
  // to the middle.
  for (int r = 0; r < 10; ++r)
    for (int c = 5; c < 10; ++c) picture.At(r, c) = Red(255);
  picture.Run(*weld);
  // Weights falling from 128 by 128 / 6 in single precision, truncated:
  // 128, 106, 85, 63, 42.
  EXPECT_EQ(RowReds(picture), (std::vector<int>{128, 106, 85, 63, 42, 213, 192, 170, 149, 127}));
}

TEST_F(WeldFilter, BorderZeroOrEqualEdgesChangeNothing) {
  weld->border = 0;
  const TopDownPicture numbered = Numbered(6, 6);
  TopDownPicture picture = numbered;
  picture.Run(*weld);
  EXPECT_EQ(picture, numbered);

  weld->border = 2;
  weld->mode = kSwitchTopDown;
  // The reds differ from column to column but not from row to row. Welding top with bottom mixes
  // equal values and changes nothing, while welding left with right would show at once.
  TopDownPicture columns(6, 6);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) columns.At(r, c) = Red(uint8_t(c * 40));
  const TopDownPicture before = columns;
  columns.Run(*weld);
  EXPECT_EQ(columns, before) << "top and bottom rows are equal";
}

TEST_F(WeldFilter, CrossWeldsTheRowsOfTheWeldedColumns) {
  weld->border = 1;
  weld->mode = kSwitchCross;
  TopDownPicture picture(4, 4);
  picture.At(0, 0) = Red(200);
  picture.Run(*weld);
  // Columns at weight 128: (0, 0) becomes 200 x 127 / 255 = 99 and (0, 3)
  // 200 x 128 / 255 = 100. Then the rows, from the welded columns: (0, 0)
  // mixes with (3, 0), which is 0, and (3, 3) takes 128 of (0, 3)'s 100.
  EXPECT_EQ(picture.At(0, 0).red, 99 * 127 / 255);
  // The value is 50. This pixel started at 0 and lies diagonally opposite the only coloured one,
  // so red reaches it only through both welds, by way of (0, 3).
  EXPECT_EQ(picture.At(3, 3).red, 100 * 128 / 255);
}

TEST(SwitchScriptClass, ScriptsSetSwitchAndWeld) {
  testing_support::DrawableScriptHost host;
  // The classes have to be registered before Compile, because the script refers to them by name.
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  ASSERT_EQ(host.Compile("object s: Switch { mode = Cross; } object w: ImageWeld { mode = TopDown; border = 4; }"), 0);
  auto* filter = dynamic_cast<Switch*>(NamedObjectOf(host.Root()->MyChild("s")));
  auto* weld = dynamic_cast<ImageWeld*>(NamedObjectOf(host.Root()->MyChild("w")));
  ASSERT_NE(filter, nullptr);
  ASSERT_NE(weld, nullptr);
  EXPECT_EQ(filter->mode, kSwitchCross);
  EXPECT_EQ(weld->mode, kSwitchTopDown);
  EXPECT_EQ(weld->border, 4);
  auto* cls = dynamic_cast<ImageModifierClassType*>(RegisteredType("ImageWeld"));
  ASSERT_NE(cls, nullptr);
  EXPECT_STREQ(cls->ClassifiedGroup(), "Adjust");
  EXPECT_STREQ(cls->DisplayName(), "Image Weld");
  host.Root()->FreeChildren();
}

TEST(SwitchScriptClass, ModifiedImageShowsItsSourceSwitched) {
  testing_support::DrawableScriptHost host;
  image_files_testing::TestServices services;
  DrawGC gc;
  gc.logicalPitchX = gc.logicalPitchY = 1;
  // The current GC is set for the whole test and cleared at its end, since gc is a local that must
  // not be left behind as the current one.
  SetCurrentDrawGC(&gc);
  DefineImageTypes();
  InitializeImageObjectClasses();
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  // The box is compiled on its own first: it has to exist as the parent of src, and the later
  // script refers to box.src.
  ASSERT_EQ(host.Compile("object box: Blank { x = 0; y = 0; width = 100; height = 100; }"), 0);
  // Three rows whose reds are their numbers from the top (rows bottom-up
  // in memory).
  ImageObject* source = CreateEmptyImageObject("src", host.Drawable("box"), 2, 3, RGBA{0, 0, 0, 255}, true);
  ASSERT_NE(source, nullptr);
  RGBA* rows = source->GetPixmapImageStruct()->RGBABuffer();
  // Row r from the top lies at memory row 2 - r, two pixels wide. Row 0 therefore fills indices 4
  // and 5, and row 2 fills 0 and 1.
  for (int r = 0; r < 3; ++r) rows[(2 - r) * 2] = rows[(2 - r) * 2 + 1] = Red(uint8_t(r));
  ASSERT_EQ(host.Compile("object m: ImageModified { source = box.src; object s: Switch { mode = TopDown; } }"
                         " func run(): Int { m.Modify(False, False); return m.RawHeight(); }"),
            0);
  // This call also runs Modify, so it has to come before the shown picture is read. The height of
  // 3 confirms that a switch keeps the size.
  EXPECT_EQ(host.RunInt(), 3);
  auto* shown = dynamic_cast<ImageModified*>(host.Drawable("m"));
  ASSERT_NE(shown, nullptr);
  ImageStruct* picture = shown->GetPixmapImageStruct();
  ASSERT_TRUE(picture && picture->RGBABuffer());
  const RGBA* shownRows = picture->RGBABuffer();
  // Indices 4, 2 and 0 are the top, middle and bottom rows. Reds 2, 0, 1 from the top are the same
  // order as when the filter runs directly on three rows.
  EXPECT_EQ(shownRows[4].red, 2) << "R2 on top";
  EXPECT_EQ(shownRows[2].red, 0);
  EXPECT_EQ(shownRows[0].red, 1) << "R1 at the bottom";
  // The script objects are freed while the GC is still current, and only then is it cleared.
  host.Root()->FreeChildren();
  SetCurrentDrawGC(nullptr);
}

}  // namespace switch_testing
