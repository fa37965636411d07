// Border images: the nine slices drawn over a frame, the edges repeated a
// whole number of times, the middle band of the clip mapping, see-through
// rectangles, and the borders a script may not give.
#include "engine/ui/containers/frame/border_image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/app_context.h"
#include "engine/app/app_setting.h"
#include "engine/app/interface_style.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/ui_module.h"
#include "tests/ui/class_surface.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

// The Outline script class comes with neither module, so the tests build their outlines with new,
// while frames, images and windows are made by looking up the class name.
constexpr EngineModule kBorderImageTestModules[] = {kDrawingModule, kUiModule};

// One opaque colour for each kind of slice, so a single pixel read back tells which slice of the
// picture was drawn there.
constexpr RGBA kSliceRed{255, 0, 0, 255};
constexpr RGBA kSliceGreen{0, 255, 0, 255};
constexpr RGBA kSliceBlue{0, 0, 255, 255};
constexpr RGBA kSliceYellow{255, 255, 0, 255};

// Each test gets its own context, pool and root frame. Objects a test makes under root_ are left
// to TearDown; anything made without a parent has to be freed by the test or by a derived fixture.
class BorderImageDrawing : public testing::Test {
 protected:
  // GoogleTest runs this once per suite, and the two derived fixtures inherit it, so one run of
  // the program can call RegisterModules several times. The plain TEST cases never pass through
  // here and only use functions that work on bare numbers.
  static void SetUpTestSuite() { RegisterModules(kBorderImageTestModules); }
  void SetUp() override {
    root_ = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject("root", nullptr));
    root_->Initialize();
  }
  void TearDown() override {
    // The root goes before the pool, because the images below it still hold pixmaps created in
    // that pool.
    TreeNode::Free(root_);
    TreeNode::Free(pool_);
  }
  // A picture of 6 x 6 pixels under a border image of 2-pixel borders: red
  // corners, green top and bottom edges, yellow side edges, a blue middle.
  BorderImage* MakeImage(NamedObject* parent) {
    // The returned image has not been through Initialize, so its borders are unchecked until a
    // test calls that itself.
    auto* image = dynamic_cast<BorderImage*>(context_.GetObjectClass("BorderImage")->NewObject("ring", parent));
    PixelBlock pixels = NewPixelBlock(36 * sizeof(RGBA));
    auto* rgba = reinterpret_cast<RGBA*>(pixels.get());
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 6; ++x) {
        // Columns 0, 1, 4 and 5 count as sides, which leaves columns 2 and 3 for the middle; rows
        // are split the same way.
        const bool sideX = x < 2 || x >= 4;
        const bool sideY = y < 2 || y >= 4;
        // The corner case has to be asked first, since a corner pixel is also on a side in each
        // direction. Pixel (5, 0) is red, (3, 0) green, (0, 3) yellow and (3, 3) blue.
        rgba[y * 6 + x] = sideX && sideY ? kSliceRed : sideY ? kSliceGreen : sideX ? kSliceYellow : kSliceBlue;
      }
    }
    // The pixel block is moved into the shared image here, so rgba must not be used after this
    // line.
    image->pixmap = CreateSharedImage(*pool_, nullptr, std::move(pixels), 6, 6, true, RGBA{});
    // Assigning the pointer does not record the user; wherever these tests give an image a pixmap,
    // they register the holder straight afterwards.
    image->pixmap->Register(image);
    image->left_border = image->right_border = image->top_border = image->bottom_border = Px(2);
    return image;
  }

  AppContext context_;
  DataPool* pool_ = new DataPool(nullptr, nullptr);
  Frame* root_ = nullptr;
};

// Alpha is dropped, which loses nothing for the opaque colours used here.
os::Color32 ColourOf(RGBA c) { return os::Color32::FromRGB(c.red, c.green, c.blue); }

// With 2-pixel borders the middle spans x 2 to 17 and y 2 to 13. The 2 x 2 blue slice is therefore
// stretched 8 times across, (20 - 4) / (6 - 4), and 6 times down, (16 - 4) / 2. The points (1, 1),
// (2, 2) and (17, 13) lie right at the joints, so a border off by one pixel shows up.
TEST_F(BorderImageDrawing, NineSlicesKeepTheBordersAndStretchTheMiddle) {
  PaintSurface s(20, 16);
  BorderImage* image = MakeImage(root_);
  DrawBorderImage(image, XY{0, 0}, WH{Px(20), Px(16)}, 0, nullptr);
  const struct {
    int x, y;
    RGBA colour;
  } cases[] = {{0, 0, kSliceRed},    {1, 1, kSliceRed},     {19, 15, kSliceRed},  {18, 0, kSliceRed},
               {10, 0, kSliceGreen}, {10, 15, kSliceGreen}, {0, 8, kSliceYellow}, {19, 8, kSliceYellow},
               {2, 2, kSliceBlue},   {17, 13, kSliceBlue},  {10, 8, kSliceBlue}};
  for (const auto& c : cases) EXPECT_EQ(s.At(c.x, c.y), ColourOf(c.colour)) << c.x << ", " << c.y;
}

TEST_F(BorderImageDrawing, AnImageWithoutBordersIsStretchedOverTheWholeFrame) {
  PaintSurface s(12, 12);
  BorderImage* image = MakeImage(root_);
  // Without borders the whole picture is scaled by 2, its own colour pattern included: pixel (6,
  // 6) reads source pixel (3, 3), which is blue, and (6, 0) reads (3, 0), which is green.
  image->left_border = image->right_border = image->top_border = image->bottom_border = 0;
  DrawBorderImage(image, XY{0, 0}, WH{Px(12), Px(12)}, 0, nullptr);
  EXPECT_EQ(s.At(0, 0), ColourOf(kSliceRed));
  EXPECT_EQ(s.At(6, 6), ColourOf(kSliceBlue));
  EXPECT_EQ(s.At(6, 0), ColourOf(kSliceGreen));
  EXPECT_EQ(s.At(11, 11), ColourOf(kSliceRed));
}

// The green fill is what survives where nothing may be painted. Without the clip, (0, 0) would
// turn red from the corner slice. The middle slice is blue throughout, so (15, 15) comes out the
// same however the tiles are aligned.
TEST_F(BorderImageDrawing, OnlyTheUpdateAreaIsPainted) {
  PaintSurface s(40, 40);
  s.Fill(kGreen);
  BorderImage* image = MakeImage(root_);
  os::Region update(os::IRect{10, 10, 20, 20});
  ASSERT_TRUE(s.device.PushClipRegion(update));
  DrawBorderImage(image, XY{0, 0}, WH{Px(40), Px(40)}, kBkgTile, nullptr);
  s.device.PopClipRegion();
  EXPECT_EQ(s.At(0, 0), kGreen) << "the corner lies outside the update";
  EXPECT_EQ(s.At(15, 15), ColourOf(kSliceBlue));
}

// The frame's colour is a darker blue than the picture's middle slice, so the centre pixel tells
// whether the frame's fill or the picture's middle ended up there. The corner shows that the
// borders are still drawn.
TEST_F(BorderImageDrawing, NoClientLeavesTheMiddleToTheFramesColour) {
  PaintSurface s(20, 20);
  s.Fill(kGreen);
  Frame* frame = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject("holder", root_));
  frame->bkg_color = AllocColor(0, 0, 100);
  frame->SizeConfigure(Px(20), Px(20), 1);
  BorderImage* image = MakeImage(frame);
  frame->background = image;
  // The background field is a bare assignment, so the reference the frame holds on the image is
  // added by hand.
  image->AddRefObject(frame);
  frame->bkg_style = kBkgNoClient;
  XY at{0, 0};
  WH size{Px(20), Px(20)};
  frame->DrawSelf(at, size);
  EXPECT_EQ(s.At(10, 10), os::Color32::FromRGB(0, 0, 100));
  EXPECT_EQ(s.At(0, 0), ColourOf(kSliceRed));
}

// The count is length / slice rounded to the nearest whole number, with halves going up: 24 / 10 =
// 2.4 gives 2 and 25 / 10 = 2.5 gives 3. It does not fall below 1, so 0.2 still yields one copy,
// and a slice of length 0 yields 1 instead of a division by zero.
TEST(BorderTiles, EdgesRepeatTheNearestWholeNumberOfTimes) {
  const struct {
    float length, slice;
    int copies;
  } cases[] = {{2.4f, 1, 2}, {2.5f, 1, 3}, {24, 10, 2}, {25, 10, 3}, {0.2f, 1, 1}, {5, 0, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(BorderTileCount(c.length, c.slice), c.copies) << c.length << " / " << c.slice;
  }
  // The copies are resized to fill the edge exactly: 24 / 2 gives 12 for a slice of 10.
  EXPECT_FLOAT_EQ(24.0f / float(BorderTileCount(24, 10)), 12.0f) << "two copies of 1.2 slices";
}

TEST_F(BorderImageDrawing, RepeatedEdgesShowWholeCopiesOfTheSlice) {
  // The top edge slice of a 6-pixel picture with 2-pixel borders is 2
  // pixels long; 16 pixels of edge hold 8 copies, each starting green.
  PaintSurface s(20, 10);
  BorderImage* image = MakeImage(root_);
  DrawBorderImage(image, XY{0, 0}, WH{Px(20), Px(10)}, kBkgTileBorder, nullptr);
  // The loop leaves out the corner columns 0, 1, 18 and 19, which are red. A gap between copies,
  // or a copy that took in part of a corner, would break the run of green.
  for (int x = 2; x < 18; ++x) EXPECT_EQ(s.At(x, 0), ColourOf(kSliceGreen)) << x;
}

// The scale is (target - bands) / (source - bands), and a source with no middle left gives 0
// rather than an infinite or negative scale.
TEST(NineSliceMapping, BandsThatCoverTheSourceLeaveNoMiddle) {
  // Bands of 3 + 3 over a 6-long source: no middle band, scale 0.
  EXPECT_EQ(NineSliceScale(20, 6, 6), 0.0f);
  // Bands of 8 exceed the source of 6; the plain quotient would be 12 / -2 = -6.
  EXPECT_EQ(NineSliceScale(20, 6, 8), 0.0f);
  // (20 - 4) / (6 - 4) = 8.
  EXPECT_FLOAT_EQ(NineSliceScale(20, 6, 4), 8.0f);
  const float scale = NineSliceScale(20, 6, 6);
  // The values around 3 straddle the point where the two bands meet, and 0 and 6 are the ends.
  // Each must map to a finite place within the target even though there is no middle to scale.
  for (float at : {0.0f, 2.9f, 3.0f, 3.1f, 6.0f}) {
    const float mapped = NineSliceMap(at, 6, 20, 3, 3, scale);
    EXPECT_TRUE(std::isfinite(mapped)) << at;
    EXPECT_GE(mapped, 0.0f);
    EXPECT_LE(mapped, 20.0f);
  }
  // A point of the right band keeps its distance from the far edge.
  EXPECT_FLOAT_EQ(NineSliceMap(5, 6, 20, 2, 2, NineSliceScale(20, 6, 4)), 19.0f);
  // A point of the middle band is scaled from the end of the left band: 2 + (3 - 2) * 8 = 10.
  EXPECT_FLOAT_EQ(NineSliceMap(3, 6, 20, 2, 2, NineSliceScale(20, 6, 4)), 10.0f);
}

// MakeImage sets no border_clip, and the false result is how a caller learns that there is no
// shape to cut to.
TEST_F(BorderImageDrawing, WithoutAnOutlineThereIsNoClip) {
  PaintSurface s(4, 4);
  BorderImage* image = MakeImage(root_);
  os::Region region;
  EXPECT_FALSE(image->CreateClipRegion(0, 0, WH{Px(20), Px(20)}, region));
}

TEST_F(BorderImageDrawing, SeeThroughRectanglesComeFromTheStream) {
  PaintSurface s(4, 4);
  BorderImage* image = MakeImage(root_);
  // Top-left 3 x 4 pixels, top-right too small, then a left strip of 1.
  GeoStream* stream = NewGeoStream(9);
  // The values begin with width and height pairs for the corners: 3 x 4 at index 0, then 0.2 x 5
  // at index 2. Indexes 4 to 7 stay zero, and index 8 is the width of the left strip.
  const float values[9] = {Px(3), Px(4), Px(0.2f), Px(5), 0, 0, 0, 0, Px(1)};
  for (int i = 0; i < 9; ++i) (*stream)[i] = values[i];
  image->trans_region = stream;
  os::Region region;
  ASSERT_TRUE(image->GetBorderTransparentRegion(XY{0, 0}, WH{Px(20), Px(20)}, region));
  // The 3 x 4 rectangle covers columns 0 to 2 and rows 0 to 3, so (2, 3) is its last pixel and (3,
  // 3) the first one past it.
  EXPECT_TRUE(region.Contains(2, 3));
  EXPECT_FALSE(region.Contains(3, 3));
  EXPECT_FALSE(region.Contains(19, 0)) << "a rectangle narrower than a pixel is left out";
  EXPECT_TRUE(region.Contains(0, 10)) << "the left strip between the borders";
  // Row 19 belongs to the bottom border, where the left strip no longer reaches.
  EXPECT_FALSE(region.Contains(0, 19));
}

// A frame of 20 x 20 pixels under the root with the ring picture as its
// background and a child filling it red.
class BorderImageFrame : public BorderImageDrawing {
 protected:
  void SetUp() override {
    BorderImageDrawing::SetUp();
    frame_ = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject("holder", root_));
    frame_->Initialize();
    frame_->SizeConfigure(Px(20), Px(20), 1);
    image_ = MakeImage(frame_);
    // The image is a child node of the frame as well as its background; these flags set it apart
    // from an ordinary child such as the red one.
    image_->draw_style |= kDrawStyleHidden | kDrawStyleNonClient;
    frame_->background = image_;
    image_->AddRefObject(frame_);
  }
  // The outline through fractions of the picture as the image's clip.
  void ClipTo(std::vector<XYZ> fractions) {
    // Control points are given as fractions from 0 to 1 and must be set before Initialize. The
    // outline is made under the image, which also takes a reference on it.
    auto* outline = new OutlineCurveLine(nullptr, image_);
    outline->SetControlPoints(fractions);
    outline->Initialize();
    image_->border_clip = outline;
    outline->AddRefObject(image_);
  }
  Frame* AddRedChild() {
    Frame* child = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject("inner", frame_));
    child->Initialize();
    child->bkg_color = AllocColor(255, 0, 0);
    child->SizeConfigure(Px(20), Px(20), 1);
    // The child is as large as the frame and shifted up and left by one border width. It covers
    // the points the tests sample, so where red is missing the clip has removed it, not the
    // child's own edge.
    child->PositionConfigure(-Px(2), -Px(2), 1);
    return child;
  }

  Frame* frame_ = nullptr;
  BorderImage* image_ = nullptr;
};

// The first point is repeated at the end to close the shape.
const std::vector<XYZ> kDiamond{{0.5f, 0, 0}, {1, 0.5f, 0}, {0.5f, 1, 0}, {0, 0.5f, 0}, {0.5f, 0, 0}};

// On the 20-pixel frame the corners fall at (10, 0), (20, 10), (10, 20) and (0, 10). A point is
// inside when its x and y distances from the centre add up to less than 10: (10, 3) gives 7, while
// (3, 3) gives 14, (16, 16) gives 12 and (3, 16) gives 13.
TEST_F(BorderImageFrame, ChildrenAreCutToTheShapeOfTheBorderClip) {
  // The diamond's corners land on the middles of the frame's edges: the
  // borders keep their 2 pixels and the middle band stretches.
  ClipTo(kDiamond);
  AddRedChild();
  PaintSurface s(20, 20);
  s.Fill(kGreen);
  XY at{0, 0};
  WH size{Px(20), Px(20)};
  frame_->Draw(at, size, nullptr);
  const os::Color32 red = os::Color32::FromRGB(255, 0, 0);
  EXPECT_EQ(s.At(10, 10), red);
  EXPECT_EQ(s.At(10, 3), red);
  EXPECT_NE(s.At(3, 3), red) << "inside the client area, outside the clip";
  EXPECT_NE(s.At(16, 16), red);
  EXPECT_NE(s.At(3, 16), red);

  os::Region children;
  // The same shape is asked for as a region, so that the query and the drawing are held to the
  // same answer.
  ASSERT_TRUE(frame_->GetChildrenClipRegion(&at, children));
  EXPECT_TRUE(children.Contains(10, 10));
  EXPECT_FALSE(children.Contains(3, 3));
}

TEST_F(BorderImageFrame, TheClientClipOutlineCutsTheChildrenToo) {
  auto* outline = new OutlineCurveLine(nullptr, frame_);
  outline->SetControlPoints(kDiamond);
  outline->Initialize();
  frame_->client_clip = outline;
  outline->AddRefObject(frame_);
  PaintSurface s(20, 20);
  const XY at{0, 0};
  os::Region children;
  ASSERT_TRUE(frame_->GetChildrenClipRegion(&at, children));
  EXPECT_TRUE(children.Contains(10, 10));
  EXPECT_FALSE(children.Contains(3, 3)) << "outside the diamond over the client area";
  // Clearing the field and dropping the reference undo the two steps above. The next call must
  // then give the plain client area, so the clip has to follow the field's present value.
  frame_->client_clip = nullptr;
  outline->SubRefObject(frame_);
  ASSERT_TRUE(frame_->GetChildrenClipRegion(&at, children));
  EXPECT_TRUE(children.Contains(3, 3));
}

// The counterpart of the diamond test: with the same red child and no outline, (3, 3) is red, so
// its absence there is due to the clip alone. (17, 17) is the last pixel before the bottom right
// border.
TEST_F(BorderImageFrame, WithoutAnOutlineTheChildrenFillTheClientArea) {
  AddRedChild();
  PaintSurface s(20, 20);
  XY at{0, 0};
  WH size{Px(20), Px(20)};
  frame_->Draw(at, size, nullptr);
  EXPECT_EQ(s.At(3, 3), os::Color32::FromRGB(255, 0, 0));
  EXPECT_EQ(s.At(17, 17), os::Color32::FromRGB(255, 0, 0));
}

TEST_F(BorderImageFrame, TheSeeThroughRegionFollowsTheBackground) {
  PaintSurface s(4, 4);
  // Top-left corner of 3 x 4 pixels.
  GeoStream* stream = NewGeoStream(2);
  (*stream)[0] = Px(3);
  (*stream)[1] = Px(4);
  // The stream may be shorter than the full list of rectangles; two values describe the top-left
  // corner only.
  image_->trans_region = stream;
  os::Region region;
  ASSERT_TRUE(frame_->GetTransparentRegion(region)) << "the border image's see-through rectangles";
  EXPECT_TRUE(region.Contains(2, 3));
  EXPECT_FALSE(region.Contains(10, 10));

  frame_->bkg_color = AllocColor(1, 2, 3);
  EXPECT_FALSE(frame_->GetTransparentRegion(region)) << "a colour covers the frame";
  // Zero means no colour, so the checks below see a frame without a fill.
  frame_->bkg_color = 0;

  // The frame's reference is given back before the field is cleared, the reverse of SetUp.
  image_->SubRefObject(frame_);
  frame_->background = nullptr;
  ASSERT_TRUE(frame_->GetTransparentRegion(region)) << "nothing covers the frame";
  EXPECT_EQ(region.Box(), (os::IRect{0, 0, 20, 20}));
}

TEST_F(BorderImageFrame, APlacedPictureLeavesTheFrameSeeThroughOnlyWhenSmaller) {
  PaintSurface s(4, 4);
  auto* picture = dynamic_cast<ImageObject*>(context_.GetObjectClass("Image")->NewObject("picture", frame_));
  // Both images now share one pixmap, so the picture is registered as a further user of it.
  picture->pixmap = image_->pixmap;
  picture->pixmap->Register(picture);
  picture->draw_style |= kDrawStyleHidden | kDrawStyleNonClient;
  // The ring image stays in the tree as a child node but stops being the background, so its
  // reference is handed back before the picture takes its place.
  image_->SubRefObject(frame_);
  frame_->background = picture;
  picture->AddRefObject(frame_);
  os::Region region;
  ASSERT_TRUE(frame_->GetTransparentRegion(region)) << "a 6-pixel picture on a 20-pixel frame";
  // Only the bounding box is compared, so this does not settle whether the picture's own pixels
  // are cut out of the region.
  EXPECT_EQ(region.Box(), (os::IRect{0, 0, 20, 20}));
  // At 6 x 4 the frame is no larger than the 6 x 6 picture in either direction, so nothing shows
  // through.
  frame_->SizeConfigure(Px(6), Px(4), 1);
  EXPECT_FALSE(frame_->GetTransparentRegion(region)) << "the picture covers the frame";
}

TEST_F(BorderImageDrawing, BordersOutOfRangeAreDroppedWithOneError) {
  BorderImage* image = MakeImage(root_);
  image->left_border = -Px(3);
  image->top_border = 500.0f;
  image->right_border = Px(2);
  testing::internal::CaptureStderr();
  // The borders are checked in Initialize, so the bad values must be set before it, and the
  // capture has to enclose just this call.
  image->Initialize();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(image->left_border, 0.0f);
  EXPECT_EQ(image->top_border, 0.0f);
  EXPECT_EQ(image->right_border, Px(2));
  size_t lines = 0;
  // Counts how often the message occurs, moving on one character after each hit. Two borders are
  // wrong here, yet one report is expected for the image.
  for (size_t at = said.find("out of range"); at != std::string::npos; at = said.find("out of range", at + 1)) ++lines;
  EXPECT_EQ(lines, 1u) << said;
}

TEST_F(BorderImageFrame, ATurnedFrameTurnsTheShapeOfItsBorderClip) {
  // The left half of the picture, the frame turned a quarter about its
  // middle: the clip is a half across the top or the bottom.
  ClipTo({{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 1, 0}, {0, 1, 0}, {0, 0, 0}});
  frame_->PositionConfigure(0, 0, 1);
  frame_->center = XY{0.5f, 0.5f};
  // acos(-1) is pi, so the angle is a quarter turn in radians, about the centre given as fractions
  // of the frame.
  frame_->SetAngle(std::acos(-1.0) / 2);
  AddRedChild();
  PaintSurface s(20, 20);
  s.Fill(kGreen);
  os::Region children;
  ASSERT_TRUE(frame_->GetChildrenClipRegion(nullptr, children));
  // The checks hold for either direction of turning: exactly one of the top and bottom points is
  // inside, and two points of the same row agree. An unturned left half would fail the second
  // check, as it holds (4, 5) but not (15, 5).
  EXPECT_NE(children.Contains(10, 4), children.Contains(10, 15)) << "one half across";
  EXPECT_EQ(children.Contains(4, 5), children.Contains(15, 5)) << "not the left half";
  EXPECT_EQ(children.Contains(4, 5), children.Contains(10, 4));

  XY at{0, 0};
  WH size{Px(20), Px(20)};
  frame_->Draw(at, size, nullptr);
  const os::Color32 red = os::Color32::FromRGB(255, 0, 0);
  EXPECT_NE(s.At(10, 4) == red, s.At(10, 15) == red) << "the children drawn in one half across";
  EXPECT_EQ(s.At(4, 5) == red, s.At(15, 5) == red);
}

TEST_F(BorderImageDrawing, TheScriptFaceOfBordersAndBackgrounds) {
  using namespace testing_support;
  EXPECT_EQ(BaseName("BorderImage"), "Image");
  // The outline classes come with the vector module, which this program
  // does not register: there the clip takes any object.
  const char* outline = ScriptClass("Outline") ? "Outline" : "Any";
  const FieldList fields{{"left_border", "GeoScalar"}, {"right_border", "GeoScalar"}, {"top_border", "GeoScalar"},
                         {"bottom_border", "GeoScalar"}, {"border_clip", outline},      {"trans_region", "GeoStream"},
                         {"trans_inside", "Bool"}};
  // The whole list is compared, so a field added, renamed or retyped on BorderImage needs a change
  // here too.
  EXPECT_EQ(OwnFields("BorderImage"), fields);
  // These numbers are what scripts see. Positions 4 to 7 have no member, so the gap must survive
  // when a member is added.
  EXPECT_EQ(SetMembers("BackgroundStyle"),
            (MemberList{{"Permeable", 0}, {"ClientOnly", 1}, {"Fix", 2}, {"OnTop", 3}, {"Tile", 8}, {"VCenter", 9},
                        {"HCenter", 10}, {"Left", 11}, {"Top", 12}, {"Right", 13}, {"Bottom", 14}, {"Fit", 15},
                        {"Solid", 16}, {"NoClient", 17}, {"TileBorder", 18}}));
  EXPECT_EQ(EnumMembers("BorderStyle"), (MemberList{{"NoBorder", 0}, {"Simple", 1}, {"Extrude", 2}, {"Emboss", 3},
                                                    {"Thick", 4}, {"SizeSash", 5}, {"Plain", 6}, {"CustomSash", 7}}));
  EXPECT_EQ(SetMembers("BorderPosition"), (MemberList{{"Left", 0}, {"Right", 1}, {"Top", 2}, {"Bottom", 3},
                                                      {"Front", 4}, {"Back", 5}, {"Center", 6}}));
  EXPECT_EQ(SetMembers("EdgePosition"), (MemberList{{"Left", 0}, {"Right", 1}, {"Top", 2}, {"Bottom", 3},
                                                    {"TopLeft", 4}, {"TopRight", 5}, {"BottomLeft", 6},
                                                    {"BottomRight", 7}}));
  ObjType* frame = ScriptClass("Frame");
  // For Frame only the presence of the fields is checked, not their types or the full list.
  for (const char* field : {"border_style", "border_width", "title", "title_pos", "sash_pos", "bkg_style", "bkg_color",
                            "color", "background", "client_clip"})
    EXPECT_NE(frame->SearchMember(field), nullptr) << field;
}

TEST_F(BorderImageDrawing, ATurnedFrameTurnsTheClientAreaItsColourIsConfinedTo) {
  // The client area is the right half; turned a quarter, a half across.
  Frame* frame = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject("turned", root_));
  frame->Initialize();
  // A left margin of 10 on a 20-pixel frame leaves columns 10 to 19 as the client area, and
  // kBkgClientOnly keeps the red within it.
  frame->left_margin = Px(10);
  frame->SizeConfigure(Px(20), Px(20), 1);
  frame->PositionConfigure(0, 0, 1);
  frame->bkg_style = kBkgClientOnly;
  frame->bkg_color = AllocColor(255, 0, 0);
  frame->center = XY{0.5f, 0.5f};
  frame->SetAngle(std::acos(-1.0) / 2);
  PaintSurface s(20, 20);
  s.Fill(kGreen);
  XY at{0, 0};
  WH size{Px(20), Px(20)};
  frame->Draw(at, size, nullptr);
  const os::Color32 red = os::Color32::FromRGB(255, 0, 0);
  EXPECT_NE(s.At(10, 4) == red, s.At(10, 15) == red) << "one half across";
  EXPECT_EQ(s.At(4, 5) == red, s.At(15, 5) == red);
  EXPECT_EQ(s.At(4, 15) == red, s.At(15, 15) == red);
}

// Border style 8 shows the interface style's border of an active window
// while the frame's window is active, its inactive border otherwise.
class ActiveWindowBorder : public BorderImageDrawing {
 protected:
  void SetUp() override {
    BorderImageDrawing::SetUp();
    AppSetting* settings = context_.GetEnvironment(nullptr);
    ASSERT_NE(settings, nullptr);
    look_ = new InterfaceStyle("look", nullptr);
    // The settings get a bare pointer to a style that has no parent, so TearDown has to take it
    // out again and free it.
    settings->currentStyle = look_;
    active_ = MakeImage(root_);
    inactive_ = MakeGreyImage(root_);
    look_->active_border = active_;
    look_->inactive_border = inactive_;
  }
  void TearDown() override {
    // The pointer is cleared before the style is freed, or the settings would be left pointing at
    // freed memory. The border images sit under root_ and go last, with the base fixture.
    context_.GetEnvironment(nullptr)->currentStyle = nullptr;
    TreeNode::Free(look_);
    BorderImageDrawing::TearDown();
  }
  // A plain grey picture of 2 x 2 pixels without borders.
  BorderImage* MakeGreyImage(NamedObject* parent) {
    auto* image = dynamic_cast<BorderImage*>(context_.GetObjectClass("BorderImage")->NewObject("grey", parent));
    PixelBlock pixels = NewPixelBlock(4 * sizeof(RGBA));
    auto* rgba = reinterpret_cast<RGBA*>(pixels.get());
    for (int i = 0; i < 4; ++i) rgba[i] = RGBA{128, 128, 128, 255};
    image->pixmap = CreateSharedImage(*pool_, nullptr, std::move(pixels), 2, 2, true, RGBA{});
    image->pixmap->Register(image);
    return image;
  }
  // Every call draws on a new surface, so a colour left by an earlier call cannot pass for the
  // result. The middle is blue for the active border and grey for the inactive one.
  os::Color32 MiddleDrawn(Frame* frame) {
    PaintSurface s(20, 20);
    XY at{0, 0};
    WH size{Px(20), Px(20)};
    frame->DrawSelf(at, size);
    return s.At(10, 10);
  }

  InterfaceStyle* look_ = nullptr;
  BorderImage* active_ = nullptr;
  BorderImage* inactive_ = nullptr;
};

TEST_F(ActiveWindowBorder, TheFramesOwnStateChoosesTheBorder) {
  Frame* frame = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject("boxed", root_));
  // BorderStyle, as scripts see it, ends at 7, so this value has no name there.
  frame->border_style = 8;
  frame->SizeConfigure(Px(20), Px(20), 1);
  EXPECT_EQ(frame->StyleBorderImage(), inactive_);
  EXPECT_EQ(MiddleDrawn(frame), os::Color32::FromRGB(128, 128, 128));
  // The bit is set on the frame by hand, with no window involved; the next test goes through a
  // window's events instead.
  frame->state |= kDrawStateWindowActive;
  EXPECT_EQ(frame->StyleBorderImage(), active_);
  EXPECT_EQ(MiddleDrawn(frame), ColourOf(kSliceBlue));
  look_->inactive_border = nullptr;
  // The bit must be cleared again, or the active border would be chosen anyway and the fallback
  // would go untested.
  frame->state &= ~kDrawStateWindowActive;
  EXPECT_EQ(frame->StyleBorderImage(), active_) << "without an inactive border the active one serves";
}

TEST_F(ActiveWindowBorder, TheWindowsActivationChoosesTheBorderOfItsFrames) {
  // The window has no parent, so freeing root_ does not reach it and the test frees it at the end,
  // together with its frame.
  auto* window = dynamic_cast<DrawingComposite*>(context_.GetObjectClass("Composite")->NewObject("window", nullptr));
  ASSERT_NE(window, nullptr);
  Frame* frame = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject("boxed", window));
  frame->border_style = 8;
  window->OpenWindow(nullptr, 0);
  EXPECT_EQ(frame->StyleBorderImage(), inactive_);
  // The event sets the bit on the window. The test never touches the frame's own state, so the
  // frame's choice has to come from the window above it.
  window->WhenEvent(nullptr, kEventActivate, nullptr);
  EXPECT_TRUE(window->state & kDrawStateWindowActive);
  EXPECT_EQ(frame->StyleBorderImage(), active_);
  window->WhenEvent(nullptr, kEventDeactivate, nullptr);
  EXPECT_EQ(frame->StyleBorderImage(), inactive_);
  TreeNode::Free(window);
}

}  // namespace
