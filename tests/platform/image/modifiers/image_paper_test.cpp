// Paper: the sheet's size from the paper size, the paper picture or the
// borders, the picture fitted into the free box by its ratio, the paper
// picture resized to the sheet, and the refused attributes.
#include "engine/platform/image/modifiers/image_paper.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/image/objects/image_modified.h"
#include "engine/platform/image/objects/image_object_class.h"
#include "engine/platform/image/objects/image_object_factories.h"
#include "tests/platform/image/files/image_files_fixture.h"
#include "tests/platform/image/modifiers/frame_picture_fixture.h"

namespace {

using frame_testing::FramedPicture;
using frame_testing::ResultAt;

// Checks that the sheet's size, the place of the picture on it and the pixels drawn agree. Tests
// set sizes, borders or a paper picture on the modifier, then ask ModifySize for the layout alone
// or call Run for the pixels, and look at single points on both sides of an expected border. The
// placement is read from resultPlacement as fractions of the sheet. The last test goes through a
// modified image, where the same layout shows up as a larger picture and a negative offset.
constexpr RGBA kPaperInk{200, 10, 10, 255};
constexpr RGBA kPaperGrey{90, 90, 90, 255};

class PaperTest : public ::testing::Test {
 protected:
  ~PaperTest() override { TreeNode::Free(paper); }
  // ModifyObjectImage takes w and h as the picture's size and hands back the sheet's size in them,
  // so they are set from the input before each call. Emptying out first lets a test tell a
  // refusal, which leaves it empty, from the result of an earlier run.
  bool Run(const FramedPicture& in) {
    w = in.w;
    h = in.h;
    out.reset();
    return paper->ModifyObjectImage(out, in.pixels.data(), w, h);
  }

  frame_testing::FrameHost frames;
  // The name "sheet" is part of the messages that the refusal test looks for.
  ImagePaper* paper = new ImagePaper(0, "sheet", nullptr);
  PixelBlock out;
  int w = 0, h = 0;
};

TEST_F(PaperTest, BordersMakeTheSheetAroundThePicture) {
  paper->leftBorder = paper->rightBorder = paper->topBorder = paper->bottomBorder = 10;
  FramedPicture picture(100, 50, kPaperInk);
  picture.At(0, 0) = kPaperGrey;
  // The sheet is 10 + 100 + 10 wide and 10 + 50 + 10 high. dx and dy give the sheet's corner
  // relative to the picture's, hence the minus signs.
  int sw = 100, sh = 50, dx = 0, dy = 0;
  paper->ModifySize(sw, sh, dx, dy);
  EXPECT_EQ(sw, 120);
  EXPECT_EQ(sh, 70);
  EXPECT_EQ(dx, -10);
  EXPECT_EQ(dy, -10);
  ASSERT_TRUE(Run(picture));
  ASSERT_EQ(w, 120);
  ASSERT_EQ(h, 70);
  EXPECT_EQ(ResultAt(out, w, h, 10, 10), kPaperGrey) << "the picture's corner at (10, 10)";
  // The picture covers columns 10 to 109 and rows 10 to 59, so this is its last pixel, while
  // columns 9 and 110 are already paper.
  EXPECT_EQ(ResultAt(out, w, h, 109, 59), kPaperInk);
  EXPECT_EQ(ResultAt(out, w, h, 9, 10), (RGBA{255, 255, 255, 255})) << "the paper colour";
  EXPECT_EQ(ResultAt(out, w, h, 110, 59), (RGBA{255, 255, 255, 255}));
  EXPECT_FLOAT_EQ(paper->resultPlacement.x, 10.0f / 120);
  EXPECT_FLOAT_EQ(paper->resultPlacement.h, 50.0f / 70);
}

TEST_F(PaperTest, RatioNarrowsThePictureBeforeItIsFitted) {
  // A ratio of 2 makes the 100 x 100 picture 50 x 100. That already fills the height of the 200 x
  // 100 sheet, so it keeps its size and is centred at (200 - 50) / 2 = 75, with column 74 the last
  // of the paper on its left.
  paper->ratio = 2;
  paper->paperWidth = 200;
  paper->paperHeight = 100;
  ASSERT_TRUE(Run(FramedPicture(100, 100, kPaperInk)));
  EXPECT_EQ(w, 200);
  EXPECT_FLOAT_EQ(paper->resultPlacement.x * 200, 75);
  EXPECT_FLOAT_EQ(paper->resultPlacement.w * 200, 50);
  EXPECT_FLOAT_EQ(paper->resultPlacement.h * 100, 100);
  EXPECT_EQ(ResultAt(out, w, h, 75, 50), kPaperInk);
  EXPECT_EQ(ResultAt(out, w, h, 74, 50), (RGBA{255, 255, 255, 255}));
}

// The sheet of a paper picture is its size, or the paper size it is
// resized to, made again when that size changes.
TEST_F(PaperTest, PaperPictureIsResizedToTheSheet) {
  paper->paper = frames.Share(FramedPicture(40, 30, kPaperGrey), paper);
  ASSERT_NE(paper->paper, nullptr);
  // Width 0 means no paper size, which leaves the picture's own 40; the height is not set and
  // stays 30. The three widths run on one modifier, so 60 has to work after a sheet of 80 was
  // made.
  for (int sheetWidth : {0, 80, 60}) {
    paper->paperWidth = sheetWidth;
    ASSERT_TRUE(Run(FramedPicture(10, 10, kPaperInk)));
    EXPECT_EQ(w, sheetWidth ? sheetWidth : 40);
    EXPECT_EQ(h, 30);
    // Opposite corners show the paper picture reaching across the whole sheet. The square picture
    // can fill at most 30 of the 40 or more columns, so it does not cover them.
    EXPECT_EQ(ResultAt(out, w, h, 0, 0), kPaperGrey);
    EXPECT_EQ(ResultAt(out, w, h, w - 1, h - 1), kPaperGrey);
    EXPECT_EQ(ResultAt(out, w, h, w / 2, h / 2), kPaperInk);
  }
}

// Refused values leave the picture as it is and say why; no sheet larger
// than the limit is allocated, however large the borders.
TEST_F(PaperTest, OutOfRangeValuesAreRefusedAndLogged) {
  // The attribute text is both the label of a failure and the part of the message expected after
  // the modifier's name. The setters capture nothing, which lets the lambdas convert to plain
  // function pointers.
  struct Case {
    const char* attribute;
    void (*set)(ImagePaper&);
  };
  const Case cases[] = {
      {"left_border -1", [](ImagePaper& p) { p.leftBorder = -1; }},
      {"bottom_border 4097", [](ImagePaper& p) { p.bottomBorder = 4097; }},
      {"paper_width 70000", [](ImagePaper& p) { p.paperWidth = 70000; }},
      {"ratio 0", [](ImagePaper& p) { p.ratio = 0; }},
      {"a picture of 8292 x 8292", [](ImagePaper& p) {
         // Each border is at its limit of 4096 and passes by itself; the sum, 100 + 2 x 4096 =
         // 8292 a side, is what gets refused.
         p.leftBorder = p.rightBorder = p.topBorder = p.bottomBorder = kMaxFrameMargin;
       }},
  };
  for (const Case& c : cases) {
    // A new modifier for each case keeps the refused value of one from hiding the next. The
    // pointer is replaced at once because the fixture's destructor frees whatever it holds.
    TreeNode::Free(paper);
    paper = new ImagePaper(0, "sheet", nullptr);
    c.set(*paper);
    // Googletest allows one capture of stderr at a time, so each is ended by GetCapturedStderr
    // before the next case begins. It spans just the one run, and the text found belongs to this
    // case.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Run(FramedPicture(100, 100, kPaperInk))) << c.attribute;
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find(std::string("ImagePaper \"sheet\": ") + c.attribute), std::string::npos) << logged;
    EXPECT_FALSE(out);
    EXPECT_EQ(w, 100);
  }
  int sw = 100, sh = 100, dx = 0, dy = 0;
  // ModifySize has to refuse what ModifyObjectImage refuses, or the layout would reserve room for
  // a sheet that is not drawn.
  paper->leftBorder = -5;
  paper->ModifySize(sw, sh, dx, dy);
  EXPECT_EQ(sw, 100) << "a refused paper keeps the size";
}

TEST_F(PaperTest, ScalingThePaperScalesItsSizeAndBorders) {
  paper->paperWidth = 100;
  paper->paperHeight = 60;
  paper->leftBorder = paper->topBorder = 9;
  // The first factor goes to the width and the left border, the second to the height and the top
  // border. 9 x 0.5 = 4.5 is stored as 4.
  paper->ScaleFrameSizes(2.0f, 0.5f, 0, 0);
  EXPECT_EQ(paper->paperWidth, 200);
  EXPECT_EQ(paper->paperHeight, 30);
  EXPECT_EQ(paper->leftBorder, 18);
  EXPECT_EQ(paper->topBorder, 4);
}

TEST_F(PaperTest, ScriptsSetThePaper) {
  ASSERT_EQ(frames.host.Compile("object p: ImagePaper { ratio = 1.5; left_border = 7; paper_height = 90; }"), 0);
  auto* made = dynamic_cast<ImagePaper*>(NamedObjectOf(frames.host.Root()->MyChild("p")));
  ASSERT_NE(made, nullptr);
  EXPECT_FLOAT_EQ(made->ratio, 1.5f);
  EXPECT_EQ(made->leftBorder, 7);
  EXPECT_EQ(made->paperHeight, 90);
  EXPECT_EQ(made->paperColor, (RGBA{255, 255, 255, 255}));
  auto* cls = dynamic_cast<ImageModifierClassType*>(RegisteredType("ImagePaper"));
  ASSERT_NE(cls, nullptr);
  EXPECT_STREQ(cls->ClassifiedGroup(), "Paper");
  EXPECT_STREQ(cls->DisplayName(), "Image Paper");
  EXPECT_FALSE(cls->Listed());
  EXPECT_EQ(made->ModifyPriority(), 2);
}

// A modified image shows its source on the sheet: the larger picture and
// the offset of the source's corner.
TEST(PaperOnModifiedImage, TheSheetIsShownAndTheSourceMovesIn) {
  frame_testing::FrameHost frames;
  image_files_testing::TestServices services;
  InitializeImageObjectClasses();
  DrawGC gc;
  // With a pitch of 1 the offsets expected at the end are the borders in pixels.
  gc.logicalPitchX = gc.logicalPitchY = 1;
  SetCurrentDrawGC(&gc);
  ASSERT_EQ(frames.host.Compile("object box: Blank { x = 0; y = 0; width = 100; height = 100; }"), 0);
  NamedDrawingObject* box = frames.host.Drawable("box");
  ImageObject* source = CreateEmptyImageObject("src", box, 4, 3, kPaperInk, true);
  auto* modified = new ImageModified("shown", box);
  modified->source = source;
  modified->Initialize();
  auto* sheet = new ImagePaper(nullptr, nullptr);
  sheet->leftBorder = sheet->rightBorder = sheet->topBorder = sheet->bottomBorder = 3;
  sheet->paperColor = kPaperGrey;
  modified->SetModifier(sheet);
  modified->Modify(true, false);
  ImageStruct* picture = modified->GetPixmapImageStruct();
  ASSERT_NE(picture, nullptr);
  // The 4 x 3 source with 3 on each side gives 10 x 9.
  EXPECT_EQ(picture->Width(), 10);
  EXPECT_EQ(picture->Height(), 9);
  EXPECT_EQ(picture->RGBABuffer()[0], kPaperGrey);
  // Row 3, column 3 is a corner of the source. Equal borders and a source of one colour make the
  // check independent of the order of rows.
  EXPECT_EQ(picture->RGBABuffer()[3 * 10 + 3], kPaperInk);
  EXPECT_EQ(modified->offsetX, -3);
  EXPECT_EQ(modified->offsetY, -3);
  frames.host.Root()->FreeChildren();
  // gc is a local variable, so the current pointer must let go of it before the test returns; the
  // objects are freed first, while it is still set.
  SetCurrentDrawGC(nullptr);
}

}  // namespace
