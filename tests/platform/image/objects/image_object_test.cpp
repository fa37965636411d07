/*
 * Checks how an ImageObject behaves once a script has made it: which pictures it shows, how its
 * stored sides, angle and corners become a scale, a matrix and a size, and when a point hits it. A
 * test compiles a small script, may give the object a picture through ShowPicture, a file or a
 * script call, and then reads fields and methods. Pictures are shared entries that objects
 * register with, so the fixture frees the objects before its services go away. Sides can hold
 * codes instead of lengths, and some tests check that the code survives while the decoded value is
 * used.
 */
#include "engine/platform/image/objects/image_object.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/pixels/image_environment.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/draw/image_environment_hooks.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/image/objects/image_object_class.h"
#include "engine/script/content/content_store.h"
#include "engine/script/content/thread_preload.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/files/image_files_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using image_files_testing::BmpBytes;
using image_files_testing::TestServices;
using testing_support::Arguments;
using testing_support::CallNative;
using testing_support::DrawableScriptHost;

class ImageObjectTest : public ::testing::Test {
 protected:
  ImageObjectTest() {
    DefineImageTypes();
    InitializeImageObjectClasses();
  }
  // The objects leave their pictures while the pool is there.
  ~ImageObjectTest() override { host.Root()->FreeChildren(); }

  // Null both when the script fails to compile and when name is not an ImageObject directly under
  // the root; a nested one has to be looked up through its parent.
  ImageObject* Compile(const std::string& body, const char* name = "pic") {
    if (host.Compile(body) != 0) return nullptr;
    return dynamic_cast<ImageObject*>(NamedObjectOf(host.Root()->MyChild(name)));
  }

  std::string WriteBmp(const std::string& name, int width, int height) {
    const std::string path = folder / name;
    std::ofstream(path, std::ios::binary) << BmpBytes(width, height, 10, 20, 30);
    return path;
  }

  // A one-colour RGBA picture shown by the object.
  void ShowPicture(ImageObject* image, int width, int height, RGBA colour) {
    // Without a block of pixels the picture is filled with the given colour. The object becomes a
    // user of the entry only through Register.
    image->pixmap = CreateSharedImage(*services.pool, nullptr, nullptr, width, height, true, colour);
    image->pixmap->Register(image);
  }

  DrawableScriptHost host;
  TestServices services;
  TempFolder folder;
};

TEST_F(ImageObjectTest, ANewImageShowsNothingAndIsNeverHit) {
  ImageObject* image = Compile("object pic: Image { x = 0; y = 0; }");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixmap, nullptr);
  EXPECT_TRUE(image->IsTransparent());
  EXPECT_FALSE(image->HitImage(0, 0));
  EXPECT_EQ(image->GetSelfTransformMatrix(), nullptr);
  EXPECT_EQ(image->ObjTag2(), 35u);
  EXPECT_EQ(image->threshold, 1.0f);
  EXPECT_EQ(image->width, kImageSideUnset);
}

TEST_F(ImageObjectTest, AnglesAreKeptWithinOneTurn) {
  ImageObject* image = Compile("object pic: Image {}");
  ASSERT_TRUE(image);
  // The stored angle lies from 0 up to but not including 6.2831852. That value is the turn used,
  // not a longer 2 pi: -1 + 6.2831852 = 5.2831852, and at a tolerance of 1e-9 further digits would
  // show. A full turn is stored as 0.
  const struct {
    double set;
    double stored;
  } cases[] = {{-1.0, 5.2831852}, {7.0, 7.0 - 6.2831852}, {1.0, 1.0}, {6.2831852, 0.0}};
  for (const auto& c : cases) {
    image->SetAngle(c.set);
    EXPECT_NEAR(image->GetAngle(), c.stored, 1e-9) << c.set;
  }
}

TEST_F(ImageObjectTest, ARelativeWidthIsAShareOfTheEnclosersClient) {
  const float client = 400;
  // A share is coded as 600000 plus a hundred times the percentage: 605000 is 50 %, so 5000 /
  // 10000 x 400 = 200.
  EXPECT_FLOAT_EQ(DecodeImageSide(605000, &client), 200);
  EXPECT_FLOAT_EQ(DecodeImageSide(605000, nullptr), 0);  // no reference: nothing
  EXPECT_FLOAT_EQ(DecodeImageSide(100000, nullptr), 0);  // unset
  EXPECT_FLOAT_EQ(DecodeImageSide(37, nullptr), 37);
  ImageObject* image =
      Compile("object box: Blank { x = 0; y = 0; width = 400; height = 300; object pic: Image { width = 50%; } }");
  ASSERT_EQ(image, nullptr);  // a child of the box
  image = dynamic_cast<ImageObject*>(NamedObjectOf(host.Root()->MyChild("box")->MyChild("pic")));
  ASSERT_TRUE(image);
  // The field keeps the code; the length of 200 appears only in the scale below.
  EXPECT_FLOAT_EQ(image->width, 605000);
  ShowPicture(image, 100, 50, RGBA{1, 2, 3, 255});
  EXPECT_FLOAT_EQ(image->GetScale().x, 2.0f);  // 200 shown of 100
  EXPECT_FLOAT_EQ(image->GetScale().y, 1.0f);
  ASSERT_TRUE(image->GetSelfTransformMatrix());
}

TEST_F(ImageObjectTest, ThePicturesOwnSizeIsStoredAsUnset) {
  ImageObject* image = Compile("object pic: Image { x = 0; y = 0; width = 30; height = 20; }");
  ASSERT_TRUE(image);
  ShowPicture(image, 16, 8, RGBA{1, 2, 3, 255});
  EXPECT_FLOAT_EQ(image->GetScale().x, 30.0f / 16);
  // The picture's own size is stored as the unset code, so this first call changes the fields and
  // returns true, while the same call again finds nothing to change.
  EXPECT_TRUE(image->SizeConfigure(16, 8, 0));
  EXPECT_EQ(image->width, kImageSideUnset);
  EXPECT_EQ(image->height, kImageSideUnset);
  EXPECT_FALSE(image->SizeConfigure(16, 8, 0));  // already unset: no change
  EXPECT_EQ(image->GetSelfTransformMatrix(), nullptr);
  EXPECT_TRUE(image->SizeConfigure(32, 8, 0));
  EXPECT_EQ(image->width, 32);
}

// The application's picture hooks on a screen of 100 pixels an inch for
// one test; the others measure pictures in pixels.
struct ApplicationImageHooks {
  ApplicationImageHooks() {
    InitializeImageEnvironment();
    SetScreenMetrics(ScreenMetrics::FromDisplay(800, 600, 100, 100));
  }
  ~ApplicationImageHooks() {
    ImageHooks() = savedHooks;
    SetScreenMetrics(savedScreen);
  }
  // Member initialisers run before the constructor's body, so the old hooks and metrics are saved
  // before the body replaces them. The destructor puts them back, or later tests would measure in
  // the wrong unit.
  ImageEnvironment savedHooks = ImageHooks();
  ScreenMetrics savedScreen = GetScreenMetrics();
};

TEST_F(ImageObjectTest, APicturesSizeIsALengthInTheApplicationsUnit) {
  const ApplicationImageHooks hooks;
  ImageObject* image = Compile("object pic: Image { x = 0; y = 0; width = 32p; }");
  ASSERT_TRUE(image);
  ShowPicture(image, 16, 8, RGBA{1, 2, 3, 255});
  // 16 pixels at 100 an inch are 0.16, and 8 are 0.08.
  EXPECT_FLOAT_EQ(image->RawSize().w, 0.16f);
  EXPECT_FLOAT_EQ(image->RawSize().h, 0.08f);
  // A side given in pixels is measured in the same unit: 32 of 16 pixels.
  EXPECT_FLOAT_EQ(image->GetScale().x, 2.0f);
  EXPECT_FLOAT_EQ(image->GetScale().y, 1.0f);
  // The screen's width, a length too, keeps the code that stands for it.
  image->width = 100020;
  EXPECT_FLOAT_EQ(image->GetScale().x, DisplayWidth() / 0.16f);
  // The new width equals what the code stands for, so the code is kept rather than replaced by a
  // plain number.
  image->SizeConfigure(DisplayWidth(), 0.08f, 0);
  EXPECT_EQ(image->width, 100020);
}

TEST_F(ImageObjectTest, APixelIsHitWhenItsTransparencyIsBelowTheThreshold) {
  ImageObject* image = Compile("object pic: Image { x = 0; y = 0; }");
  ASSERT_TRUE(image);
  ShowPicture(image, 2, 2, RGBA{200, 100, 50, 127});  // alpha just below 0.5
  // The pixel's transparency is 1 - 127 / 255, about 0.502: below the thresholds 1.0 and 0.6, but
  // not below 0.5.
  const struct {
    float threshold;
    bool hit;
  } cases[] = {{1.0f, true}, {0.6f, true}, {0.5f, false}, {0.0f, false}};
  for (const auto& c : cases) {
    image->threshold = c.threshold;
    EXPECT_EQ(image->HitImage(0, 0), c.hit) << c.threshold;
  }
  // The last case left the threshold at 0, where even a pixel of the picture is not hit; it has to
  // be up again for the miss to come from the position.
  image->threshold = 1.0f;
  EXPECT_FALSE(image->HitImage(5, 0));  // outside the picture
}

TEST_F(ImageObjectTest, IntensitiesAndTransparencyGiveTheObjectsColour) {
  ImageObject* image = Compile("object pic: Image { red_intense = 0.5; transparency = 0.25; }");
  ASSERT_TRUE(image);
  const RGBA colour = image->GetRGBAIntensity();
  // 255 x 0.5 = 127.5 is cut to 127. Alpha is the opposite of transparency: (1 - 0.25) x 255 =
  // 191.25 gives 191.
  EXPECT_EQ(colour.red, 127);
  EXPECT_EQ(colour.alpha, 191);
  EXPECT_EQ(colour.green, 255);
  float rgba[4] = {-1, 0.25f, -1, 2.0f};  // negative channels and alpha outside 0..1 stay
  image->SetRGBAIntensity(rgba);
  EXPECT_EQ(image->redIntensity, 0.5f);
  EXPECT_EQ(image->greenIntensity, 0.25f);
  EXPECT_EQ(image->transparency, 0.25f);
}

TEST_F(ImageObjectTest, PicturesLoadFromFilesAndAreShared) {
  const std::string path = WriteBmp("pic.bmp", 6, 4);
  const std::string body =
      "object pic: Image { pixmap = \"" + path + "\"; } object other: Image { pixmap = \"" + path + "\"; }";
  ImageObject* image = Compile(body);
  ASSERT_TRUE(image);
  auto* other = dynamic_cast<ImageObject*>(NamedObjectOf(host.Root()->MyChild("other")));
  ASSERT_TRUE(image->pixmap);
  EXPECT_EQ(image->pixmap, other->pixmap);
  TaggedValue result;
  Arguments none;
  ASSERT_TRUE(CallNative(image, "RawWidth", none.Get(), result));
  EXPECT_EQ(result.value.i, 6);
  ASSERT_TRUE(CallNative(image, "RawHeight", none.Get(), result));
  EXPECT_EQ(result.value.i, 4);
  EXPECT_EQ(image->RawSize().w, 6);
  result.Clearance();
}

TEST_F(ImageObjectTest, LoadImageWithoutPreloadAlwaysLoadsThePicture) {
  ImageObject* image = Compile("object pic: Image {}");
  ASSERT_TRUE(image);
  const std::string path = WriteBmp("a.bmp", 3, 2);
  Arguments args;
  // With preload 0 the file goes to the pixmap at once, and the mask flag of 1 does not send it to
  // the mask.
  args.Text("file", path.c_str()).Int("preload", 0).Int("mask", 1);
  TaggedValue result;
  ASSERT_TRUE(CallNative(image, "LoadImage", args.Get(), result));
  ASSERT_TRUE(image->GetPixmapImageStruct());
  EXPECT_EQ(image->GetPixmapImageStruct()->Width(), 3);
  EXPECT_EQ(image->mask, nullptr);
  // SetPixmap shows the files it names and nothing for one it does not.
  Arguments pixmapOnly;
  pixmapOnly.Text("mask", path.c_str());
  ASSERT_TRUE(CallNative(image, "SetPixmap", pixmapOnly.Get(), result));
  EXPECT_EQ(image->pixmap, nullptr);
  ASSERT_TRUE(image->mask);
  EXPECT_EQ(image->transparency, 0.0f);
  result.Clearance();
}

TEST_F(ImageObjectTest, AMaskAloneGetsAClearPictureOfItsSize) {
  const std::string path = WriteBmp("mask.bmp", 5, 3);
  ImageObject* image = Compile("object pic: Image { mask = \"" + path + "\"; }");
  ASSERT_TRUE(image);
  // The script names no pixmap, yet the object gets one of the mask's 5 x 3 pixels, which counts
  // as transparent.
  ImageStruct* picture = image->GetPixmapImageStruct();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 5);
  EXPECT_EQ(picture->Height(), 3);
  EXPECT_TRUE(image->IsTransparent());
}

TEST_F(ImageObjectTest, AStyleChangeLoadsStyledPicturesAgainAndDropsPlainOnes) {
  ImageObject* image = Compile("object pic: Image {}");
  ASSERT_TRUE(image);
  const std::string styled = WriteBmp("styled.bmp", 3, 3);
  const std::string plain = WriteBmp("plain.bmp", 2, 2);
  // The leading # marks the pixmap as styled; the mask's plain path does not. That difference
  // decides which of the two survives the style change below.
  image->SetImage(("#" + styled).c_str(), plain.c_str(), 0.5f);
  ASSERT_TRUE(image->pixmap);
  ASSERT_TRUE(image->mask);
  EXPECT_EQ(image->transparency, 0.5f);
  image->EnvironmentChanged(1);  // a language change leaves "#" pictures
  EXPECT_TRUE(image->mask);
  image->EnvironmentChanged(5);
  EXPECT_TRUE(image->pixmap);
  EXPECT_EQ(image->mask, nullptr);
  EXPECT_EQ(image->transparency, 0.0f);
}

TEST_F(ImageObjectTest, ThreadPreloadHandsItsPictureOrMaskToTheImage) {
  ImageObject* image = Compile("object pic: Image {}");
  ASSERT_TRUE(image);
  const std::string path = WriteBmp("late.bmp", 7, 5);
  ContentStore& store = host.Context().Content();
  // Each worker loads on a std::thread of its own under the global lock.
  for (uint16_t kind : {uint16_t{kPreloadImage}, uint16_t{kPreloadImageMask}}) {
    ThreadPreload* worker = store.CreatePreloadThread(image, path.c_str(), nullptr, kind);
    ASSERT_TRUE(store.StartPreloadThread(worker));
    // ProcessFinishedPreloads counts workers that are done, so the test has to wait first to get
    // exactly 1.
    worker->WaitFinish();
    EXPECT_EQ(store.ProcessFinishedPreloads(), 1);
  }
  ASSERT_TRUE(image->pixmap);
  EXPECT_EQ(image->pixmap, image->mask);  // one shared entry, two uses
  EXPECT_EQ(image->GetPixmapImageStruct()->Width(), 7);
}

// A picture of 10 x 10 distorted into a quadrilateral of 20 x 10: the
// object is hit inside the quadrilateral, even where the picture has no
// pixel, and its size is the quadrilateral's box; a relative corner is a
// share of the displayed size.
TEST_F(ImageObjectTest, ADistortedPictureIsHitInItsQuadrilateral) {
  ImageObject* image = Compile("object pic: Image { x = 0; y = 0; distort = ((0, 0), (20, 0), (20, 10), (0, 10)); }");
  ASSERT_TRUE(image);
  ShowPicture(image, 10, 10, RGBA{1, 2, 3, 255});
  // x = 15 lies beyond the picture's 10 columns but within the 20 of the quadrilateral.
  EXPECT_TRUE(image->HitImage(15, 5));
  EXPECT_TRUE(image->HitImage(1, 1));
  EXPECT_FALSE(image->HitImage(25, 5));
  EXPECT_FALSE(image->HitImage(15, 12));
  EXPECT_EQ(image->SizeBeforeTransform(), (WH{20, 10}));
  const StreamView corners = ViewStream(KernelType(kKernelXYStream), image->distort);
  ASSERT_EQ(corners.count, 4u);
  auto* values = reinterpret_cast<float*>(corners.data);
  // The floats run x, y for each corner, so 2 and 4 are the x of the two right corners. The view
  // writes straight into the object's distort: 15000 / 10000 x 10 = 15.
  values[2] = values[4] = 615000;  // 150 % of the width of 10
  EXPECT_EQ(image->SizeBeforeTransform(), (WH{15, 10}));
  EXPECT_FALSE(image->HitImage(17, 5));
}

// Corners given in the parent's coordinates: the object moves to their top
// left and keeps them relative to it; they come back as given, and the
// transform is dropped. Without a distortion the corners are the box's.
TEST_F(ImageObjectTest, DistortCornersAreKeptFromTheirTopLeftAndComeBackAsGiven) {
  ImageObject* image = Compile("object pic: Image { x = 10; y = 10; width = 20; angle = 1.0; }");
  ASSERT_TRUE(image);
  ShowPicture(image, 10, 5, RGBA{1, 2, 3, 255});
  std::array<XY, 4> box;
  // With no turn the corners are the plain box: 10 + 20 = 30 across, and 10 + 5 = 15 down, as the
  // height is unset and the picture is 5 high.
  image->SetAngle(0);
  ASSERT_TRUE(image->GetDistort(box));
  EXPECT_EQ(box, (std::array<XY, 4>{XY{10, 10}, XY{30, 10}, XY{30, 15}, XY{10, 15}}));
  image->SetAngle(1.0);
  // The top left is the smallest x and the smallest y, 20 and 20, taken from different corners, so
  // it is not itself a corner. The first corner is then stored as (20 - 20, 25 - 20) = (0, 5), and
  // the size is 52 - 20 = 32 by 44 - 20 = 24.
  const std::array<XY, 4> given{XY{20, 25}, XY{50, 20}, XY{52, 40}, XY{22, 44}};
  image->SetDistort(given);
  EXPECT_EQ(image->PositionBeforeTransform(), (XY{20, 20}));
  EXPECT_EQ(image->GetAngle(), 0);
  EXPECT_EQ(image->width, 10);  // the picture's own size
  EXPECT_EQ(image->GetSelfTransformMatrix(), nullptr);
  const StreamView stored = ViewStream(KernelType(kKernelXYStream), image->distort);
  ASSERT_EQ(stored.count, 4u);
  const auto* values = reinterpret_cast<const float*>(stored.data);
  EXPECT_EQ(std::vector<float>(values, values + 8), (std::vector<float>{0, 5, 30, 0, 32, 20, 2, 24}));
  std::array<XY, 4> back;
  ASSERT_TRUE(image->GetDistort(back));
  EXPECT_EQ(back, given);
  EXPECT_EQ(image->SizeBeforeTransform(), (WH{32, 24}));
}

// A script's stream of two points is too short for four corners: it is
// made anew rather than written past.
TEST_F(ImageObjectTest, AShortDistortStreamIsMadeAnewForFourCorners) {
  ImageObject* image = Compile("object pic: Image { x = 0; y = 0; distort = ((0, 0), (5, 5)); }");
  ASSERT_TRUE(image);
  // Four corners take 8 floats, while the script's stream of two points holds 4.
  image->SetDistort({XY{1, 1}, XY{9, 1}, XY{9, 9}, XY{1, 9}});
  EXPECT_EQ(ViewStream(KernelType(kKernelXYStream), image->distort).count, 4u);
  std::array<XY, 4> back;
  image->GetDistort(back);
  // The corner is stored as (8, 8) from the object's place at (1, 1) and comes back as (9, 9).
  EXPECT_EQ(back[2], (XY{9, 9}));
}

}  // namespace
