// Generated images as scripts make them: the picture's size, the frame
// numbers of a cycle, the buffered cycle, and the turbulence's noise, edge
// rules and displacement.
#include "engine/platform/image/objects/image_dynamic.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/pixels/image_struct.h"
#include "engine/platform/draw/win_draw_device.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/image/objects/animate_image.h"
#include "engine/platform/image/objects/image_object_class.h"
#include "engine/platform/image/objects/image_wrapper_class.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "tests/platform/draw/draw_test_support.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/files/image_files_fixture.h"

namespace {

using image_files_testing::TestServices;
using testing_support::DrawableScriptHost;

// Each test compiles a script object into the host's tree, takes it out as a C++ pointer that the
// tree owns, writes its fields directly and reads the result through GetPixmapImageStruct. Fields
// written this way bypass the script's setter, so the tests mark the picture stale or clear it
// themselves when they want a new one.
class GeneratedImages : public ::testing::Test {
 protected:
  GeneratedImages() {
    DefineImageTypes();
    InitializeImageObjectClasses();
    InitializeImageWrapperClasses();
  }
  // The script objects go while the host and the pool are still alive. Members are destroyed after
  // this body, services first, so objects left in the tree would outlast the pool their pixmaps
  // came from.
  ~GeneratedImages() override { host.Root()->FreeChildren(); }

  // Gives null when the script fails to compile and also when the named child is not a T, so one
  // ASSERT_TRUE in the caller covers both.
  template <class T>
  T* Compile(const std::string& body, const char* name) {
    if (host.Compile(body) != 0) return nullptr;
    return dynamic_cast<T*>(NamedObjectOf(host.Root()->MyChild(name)));
  }
  // A width x 1 picture whose pixel x has red x and alpha 255, shown by the
  // image before its initialisation.
  void ShowRamp(ImageDynamic* image, int width) {
    // Four bytes make one pixel, so pixel x starts at byte x * 4. The red byte wraps past 255, so
    // a red value names one column only up to a width of 256.
    PixelBlock pixels = NewPixelBlock(size_t(width) * 4);
    for (int x = 0; x < width; ++x) {
      const uint8_t bytes[4] = {uint8_t(x), 0, 0, 255};
      std::memcpy(pixels.get() + size_t(x) * 4, bytes, 4);
    }
    // The block is moved into the shared image, so `pixels` is empty from here on. The image then
    // registers as a user of the pixmap and is told of the change by the field's address, because
    // a plain assignment notifies nobody.
    image->pixmap = CreateSharedImage(*services.pool, nullptr, std::move(pixels), width, 1, true, RGBA{0, 0, 0, 0});
    image->pixmap->Register(image);
    image->WhenAttributeChanged(&image->pixmap);
  }
  // The red bytes of the generated picture's first row.
  static std::vector<int> Reds(ImageDynamic* image) {
    // Without a picture or buffer the list stays empty, so a comparison with the expected reds
    // fails instead of reading through a null pointer.
    std::vector<int> reds;
    ImageStruct* picture = image->GetPixmapImageStruct();
    int rowBytes = 0;
    const RGBA* pixels = picture ? picture->GetRGBABuffer(rowBytes, true) : nullptr;
    for (int x = 0; pixels && x < picture->Width(); ++x) reds.push_back(pixels[x].red);
    return reds;
  }

  // The order matters: services is declared last and so is destroyed first, before the host.
  DrawableScriptHost host;
  TestServices services;
};

TEST_F(GeneratedImages, WithoutPixmapOrSizeThePictureIs128Square) {
  auto* image = Compile<ImageDynamic>("object gen: ImageDynamic { x = 0; y = 0; }", "gen");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->imageWidth, 128);
  EXPECT_EQ(image->imageHeight, 128);
  ImageStruct* picture = image->GetPixmapImageStruct();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 128);
  EXPECT_EQ(picture->Height(), 128);
  // Without a buffer_size the cycle has a single frame; a buffer_size of 2 gives 2 in the buffered
  // test below.
  EXPECT_EQ(image->FrameNumber(), 1);
  EXPECT_TRUE(host.Context().timers.empty()) << "no delayed start unless start_time is given";
}

TEST_F(GeneratedImages, AStartTimeArmsTheDelayedStartAndPlayStepsTheFrames) {
  ASSERT_TRUE(Compile<ImageDynamic>("object gen: ImageDynamic { x = 0; y = 0; }", "gen"));
  ObjType* cls = RegisteredType("ImageDynamic");
  ASSERT_TRUE(cls);
  // The second object is built by hand because startTime has to be in place before Initialize,
  // which arms the timer. The compiled object serves only to show that the script class works.
  auto* image = new ImageDynamic(cls->ClassID(), "started", host.Root());
  image->startTime = 0;
  image->Initialize();
  ASSERT_EQ(host.Context().timers.size(), 1u);
  EXPECT_EQ(host.Context().timers.front().interval, 50u) << "a start time of 0 starts after 50 ms";
  // No clock runs here: the test delivers the timer event itself, with the code the image
  // registered. That sets playing, and the frame event after it brings frameNumber to 1.
  image->WhenTimerEvent(host.Context().timers.front().code, nullptr);
  EXPECT_TRUE(image->playing);
  image->WhenTimerEvent(kAnimateTimerFrame, nullptr);
  EXPECT_EQ(image->frameNumber, 1);
  // Stopping returns -1, clears playing and also removes the timers, so no later event can step a
  // stopped image.
  EXPECT_EQ(image->ExecuteAnimation(kAnimateStop), -1);
  EXPECT_FALSE(image->playing);
  EXPECT_TRUE(host.Context().timers.empty());
}

TEST_F(GeneratedImages, FrameNumbersRunFromZeroToFramesAndWrap) {
  auto* image = Compile<ImageDynamic>("object gen: ImageDynamic { x = 0; y = 0; frames = 100; }", "gen");
  ASSERT_TRUE(image);
  XYWH rect{};
  ClipRegion region;
  // With frames = 100 the number 100 itself is still allowed, and the next step goes to 0, not
  // 101. Going back from 0 gives 99, not 100.
  image->frameNumber = 100;
  image->AnimationStep(rect, region, kAnimateStepNext);
  EXPECT_EQ(image->frameNumber, 0);
  image->AnimationStep(rect, region, kAnimateStepPrevious);
  EXPECT_EQ(image->frameNumber, 99);
  // A step that is neither the next nor the previous constant is taken as a frame number. 250 lies
  // past 100 and gives 0, not the remainder 50.
  image->AnimationStep(rect, region, 250);
  EXPECT_EQ(image->frameNumber, 0) << "a number past frames";
  EXPECT_TRUE(image->stale);
  image->frames = 0;
  EXPECT_EQ(image->Phase(), 0.0f) << "no frames give phase 0, never a division by zero";
}

TEST_F(GeneratedImages, OversizedPicturesAndBuffersAreCappedOrRefused) {
  // Two of the three values are far too large: the width is cut to kMaxGeneratedSide and the
  // buffer to kMaxBufferedFrames, while the height of 20 is within range and stays.
  auto* image = Compile<ImageDynamic>(
      "object gen: ImageDynamic { x = 0; y = 0; image_width = 100000; image_height = 20; buffer_size = 99999; }",
      "gen");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->imageWidth, ImageDynamic::kMaxGeneratedSide) << "capped at the start";
  EXPECT_EQ(image->imageHeight, 20);
  EXPECT_EQ(image->bufferSize, ImageDynamic::kMaxBufferedFrames);
  TaggedValue wide(KernelTag(kKernelInt), ZeroValue());
  // 1 << 30 is 1073741824. After the start an oversized value is not cut to the limit as it was
  // above: the write is dropped and the old 20 remains.
  wide.value.i = 1 << 30;
  image->SetAttributeValue("image_height", wide);
  EXPECT_EQ(image->imageHeight, 20) << "refused later";
}

TEST_F(GeneratedImages, ABufferedCycleIsGeneratedOnceAndReplayed) {
  auto* image = Compile<ImageDynamic>("object gen: ImageDynamic { x = 0; y = 0; buffer_size = 2; }", "gen");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->FrameNumber(), 2);
  ImageStruct* first = image->GetPixmapImageStruct();
  // Marking the picture stale makes the next call move on in the cycle. With two buffers the three
  // calls give first, second, first, and comparing pointers shows that the third call reuses the
  // stored picture rather than making an equal one.
  image->stale = 1;
  ImageStruct* second = image->GetPixmapImageStruct();
  image->stale = 1;
  EXPECT_NE(first, second);
  EXPECT_EQ(image->GetPixmapImageStruct(), first) << "the cycle replays";
}

TEST_F(GeneratedImages, TheBaseGeneratorCopiesThePixmap) {
  auto* image = Compile<ImageDynamic>("object gen: ImageDynamic { x = 0; y = 0; }", "gen");
  ASSERT_TRUE(image);
  ShowRamp(image, 5);
  // The generated size is set to that of the ramp, so column x of the result is expected to hold
  // red x, with no scaling in between.
  image->imageWidth = 5;
  image->imageHeight = 1;
  EXPECT_EQ(Reds(image), (std::vector<int>{0, 1, 2, 3, 4}));
}

// Drawn part by part, a generated picture takes the object's intensities.
TEST_F(GeneratedImages, APartDrawnIsTinted) {
  auto* image = Compile<ImageDynamic>("object gen: ImageDynamic { x = 0; y = 0; green_intense = 0.5; }", "gen");
  ASSERT_TRUE(image);
  PixelBlock pixels = NewPixelBlock(4 * 2 * 4);
  for (int i = 0; i < 8; ++i) {
    // The left two columns are yellow and the right two cyan. Both have green at 255, so the
    // halved green shows on either side, while red or blue stays at 255 to tell the halves apart.
    const RGBA colour = i % 4 < 2 ? RGBA{255, 255, 0, 255} : RGBA{0, 255, 255, 255};
    std::memcpy(pixels.get() + size_t(i) * 4, &colour, 4);
  }
  image->pixmap = CreateSharedImage(*services.pool, nullptr, std::move(pixels), 4, 2, true, RGBA{0, 0, 0, 0});
  image->pixmap->Register(image);
  image->WhenAttributeChanged(&image->pixmap);
  image->imageWidth = 4;
  image->imageHeight = 2;
  ASSERT_TRUE(image->GetPixmapImageStruct());
  WinDrawDevice device;
  DeviceGC gc{&device};
  device.CreateDeviceBitmap(40, 16);
  device.DisableTransformMatrix();
  // The 4 x 2 picture is stretched over 32 x 8 device pixels, so each source pixel covers 8 x 4.
  // Device column 4 is source column 0 and device column 35 is source column (35 - 4) / 8 = 3.
  // Half of 255 is 127.5, hence the tolerance of 1 around 127.
  image->DrawLocal(XY{Px(4), Px(4)}, WH{Px(32), Px(8)}, XY{0, 0}, WH{Px(4), Px(2)});
  auto pixel = [&](int x, int y) {
    const os::Color32 c = device.DeviceBitmap()->GetPixel(x, y);
    return RGBA{c.r, c.g, c.b, 255};
  };
  EXPECT_EQ(pixel(4, 6).red, 255);
  EXPECT_NEAR(pixel(4, 6).green, 127, 1) << "the green intensity darkens the picture";
  EXPECT_EQ(pixel(35, 6).blue, 255);
  EXPECT_NEAR(pixel(35, 6).green, 127, 1);
}

TEST_F(GeneratedImages, ColumnAndRowRulesWrapClampOrReject) {
  auto* turbu = Compile<ImageTurbu>("object t: ImageTurbu { x = 0; y = 0; style = XWrap; }", "t");
  ASSERT_TRUE(turbu);
  struct Case {
    uint32_t style;
    int x;
    bool accepted;
    int read;
  };
  // In a row of 100, column -3 wraps to 97 or clamps to 0. With no rule it is rejected and the
  // index is left as it was. 103 wraps to 3, and 99, the last column, needs no rule.
  const Case cases[] = {{kTurbuXWrap, -3, true, 97},
                        {kTurbuXClamp, -3, true, 0},
                        {0, -3, false, -3},
                        {kTurbuXWrap, 103, true, 3},
                        {0, 99, true, 99}};
  for (const Case& c : cases) {
    turbu->style = c.style;
    // The index is passed by reference and rewritten in place, so each case works on a copy.
    int x = c.x;
    EXPECT_EQ(turbu->AdjustXIndex(x, 100), c.accepted) << c.style << " " << c.x;
    EXPECT_EQ(x, c.read) << c.style << " " << c.x;
  }
  turbu->style = kTurbuYWrap;
  int y = -1;
  EXPECT_TRUE(turbu->AdjustYIndex(y, 10));
  EXPECT_EQ(y, 9);
  // This style has an X in its name but is tested on rows: row 12 of 10 is accepted and read as
  // row 9.
  turbu->style = kTurbuXBorder;
  y = 12;
  EXPECT_TRUE(turbu->AdjustYIndex(y, 10));
  EXPECT_EQ(y, 9) << "XBorder clamps rows";
}

TEST_F(GeneratedImages, NoIntensityLeavesTheSourceAndScatterIsRaisedToTwo) {
  auto* turbu = Compile<ImageTurbu>(
      "object t: ImageTurbu { x = 0; y = 0; intensity = 0; scatter = 1; image_width = 6; image_height = 1; }", "t");
  ASSERT_TRUE(turbu);
  ShowRamp(turbu, 6);
  // The three pairs cover both factors set, only the vertical one and only the horizontal one.
  // With intensity 0 each must reproduce the ramp exactly.
  for (const auto& [fx, fy] : {std::pair{1.0f, 1.0f}, {0.0f, 0.5f}, {0.5f, 0.0f}}) {
    turbu->xfactor = fx;
    turbu->yfactor = fy;
    // The factors were written directly, so the finished picture has to be dropped. Otherwise Reds
    // could read the one made for the previous pair.
    turbu->ClearDynamicImage();
    EXPECT_EQ(Reds(turbu), (std::vector<int>{0, 1, 2, 3, 4, 5})) << fx << " " << fy;
  }
  EXPECT_EQ(turbu->scatter, 2);
}

TEST_F(GeneratedImages, ExtremeIntensitiesNeitherHangNorOverflow) {
  auto* turbu = Compile<ImageTurbu>(
      "object t: ImageTurbu { x = 0; y = 0; xfactor = 1; yfactor = 1; image_width = 8; image_height = 2; }", "t");
  ASSERT_TRUE(turbu);
  ShowRamp(turbu, 8);
  // A huge, a tiny and an infinite intensity are tried. Just the row's length is checked, since
  // the colours are not fixed at such values: generation has to end and give all 8 columns.
  for (float intensity : {1e30f, 1e-30f, std::numeric_limits<float>::infinity()}) {
    turbu->intensity = intensity;
    turbu->ClearDynamicImage();
    EXPECT_EQ(Reds(turbu).size(), 8u) << intensity;
  }
}

TEST_F(GeneratedImages, TheNoiseIsSeededAndDisplacedPixelsComeFromTheSource) {
  auto* turbu = Compile<ImageTurbu>(
      "object t: ImageTurbu { x = 0; y = 0; intensity = 40; xfactor = 0; yfactor = 1; image_width = 64; "
      "image_height = 1; }",
      "t");
  ASSERT_TRUE(turbu);
  ShowRamp(turbu, 64);
  turbu->SeedNoise(7);
  const std::vector<int> first = Reds(turbu);
  // Seeding again restarts the noise, and clearing the picture forces a new generation. Without
  // the clearing the second read could return the stored picture, and the comparison would prove
  // nothing.
  turbu->SeedNoise(7);
  turbu->ClearDynamicImage();
  EXPECT_EQ(Reds(turbu), first) << "the same seed, the same ripple";
  int moved = 0;
  // Column x of the source has red x, so any other red marks a column that no longer shows its own
  // pixel. Red 12 in column 10, for example, was read from source column 12.
  for (size_t x = 0; x < first.size(); ++x) moved += first[x] != int(x);
  EXPECT_GT(moved, 0) << "the noise displaces columns";
}

}  // namespace
