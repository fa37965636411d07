// The displacement filter: the constant shift and turn without a map, the
// shift by a map's grey or its blue and green tiled over the picture, the
// refusal of a map without a picture, and the script class.
#include "engine/platform/image/modifiers/image_displace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "engine/geometry/vector_geometry.h"
#include "engine/pixels/image_stream.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/kernel_types.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/files/image_files_fixture.h"
#include "tests/platform/image/modifiers/filter_pass.h"

namespace {

using filter_testing::CoordinatePicture;
using filter_testing::OwnedFilter;
using filter_testing::RectPass;
using filter_testing::ReadPositionAt;

// Runs the displacement filter over pictures made by CoordinatePicture, so that ReadPositionAt can
// tell from a result pixel which source position it was read from. The tests therefore check
// geometry, not colours: they set style, amount, direction or map on the fixture's filter, run it
// through RectPass and compare read positions with hand-worked ones. A map comes from UseMap,
// which must run before the pass. The script class test stands apart with its own host, since it
// checks how script attributes arrive in the filter's fields.
class DisplaceFilter : public ::testing::Test {
 protected:
  // The members are already constructed when this body runs, so the filter exists before the image
  // types are defined; UseMap and the passes come after both.
  DisplaceFilter() { DefineImageTypes(); }
  // A map of one row of the colours, shared with the filter.
  void UseMap(const std::vector<RGBA>& colors) {
    // The block is sized in bytes and filled by a raw copy, so the colours lie in the map in the
    // order given: entry i becomes the pixel in column i of its single row.
    PixelBlock pixels = NewPixelBlock(colors.size() * sizeof(RGBA));
    std::memcpy(pixels.get(), colors.data(), colors.size() * sizeof(RGBA));
    displace->map =
        CreateSharedImage(*services.pool, nullptr, std::move(pixels), int(colors.size()), 1, true, RGBA{0, 0, 0, 0});
    // A fatal assertion in a helper leaves only the helper, so on failure the test body would go
    // on; here it keeps Register from being called through a null map.
    ASSERT_NE(displace->map, nullptr);
    displace->map->Register(&*displace);
  }

  // Members are destroyed in reverse order: the filter goes first, while the services, whose pool
  // made the map, and the host still exist.
  testing_support::DrawableScriptHost host;
  image_files_testing::TestServices services;
  OwnedFilter<ImageDisplace> displace;
};

TEST_F(DisplaceFilter, DirectionWithoutMapReadsAmountPixelsBack) {
  const struct {
    // The offsets are how far back a pixel reads, so the picture itself moves the same way:
    // direction 0 moves it right, a quarter turn moves it towards larger y, and a half turn moves
    // it left.
    double direction;
    int dx, dy;
  } cases[] = {{0, 10, 0}, {kEngineHalfPi, 0, 10}, {kEnginePi, -10, 0}};
  const std::vector<RGBA> picture = CoordinatePicture(30, 24);
  for (const auto& c : cases) {
    displace->direction = c.direction;
    displace->amount = 10;
    const std::vector<RGBA> out = RectPass(*displace, picture, 30, 24);
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 30; ++x) {
        const filter_testing::Read from = ReadPositionAt(out, 30, 24, x, y);
        // Reads beyond the border repeat the border pixel. With direction 0, x = 25 reads 15,
        // while x = 3 would read -7 and gets 0; with a half turn, x = 25 would read 35 and gets
        // 29.
        ASSERT_EQ(from.x, std::clamp(x - c.dx, 0, 29)) << c.direction << " at " << x << "," << y;
        ASSERT_EQ(from.y, std::clamp(y - c.dy, 0, 23)) << c.direction << " at " << x << "," << y;
      }
    }
  }
  // ModifySize changes its arguments in place, so they start as the picture's own size with no
  // offset. The amount is still 10 from the loop; a half turn moves the picture left, which adds
  // 10 columns (30 + 10 = 40) and puts the new left edge at -10.
  int w = 30, h = 24, dx = 0, dy = 0;
  displace->direction = std::numbers::pi;
  displace->ModifySize(w, h, dx, dy);
  EXPECT_EQ(w, 40);
  EXPECT_EQ(dx, -10);
}

TEST_F(DisplaceFilter, RadialWithoutMapTurnsAboutTheTopLeftCorner) {
  const std::vector<RGBA> picture = CoordinatePicture(10, 10);
  displace->style = kDisplaceRadial;
  // In the radial style the amount is an angle in degrees, not a distance in pixels.
  displace->amount = 90;
  const std::vector<RGBA> out = RectPass(*displace, picture, 10, 10);
  // (c, r) reads (c cos 90 - r sin 90, r cos 90 + c sin 90) = (-r, c).
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 10; ++c) {
      // The source x of -r is never above 0, so it is clamped to column 0 in every row. The pixel
      // (3, 4), for example, would read (-4, 3) and gets (0, 3).
      EXPECT_EQ(ReadPositionAt(out, 10, 10, c, r).x, 0);
      EXPECT_EQ(ReadPositionAt(out, 10, 10, c, r).y, c);
    }
  }
}

TEST_F(DisplaceFilter, MapGreyScalesTheShiftAndIsTiledOverThePicture) {
  const std::vector<RGBA> picture = CoordinatePicture(20, 4);
  // Style, amount and direction keep their initial values here. The map is two pixels wide, so
  // when tiled its grey 255 falls on even columns and its grey 127 on odd ones: column 12 takes
  // the first, column 13 the second.
  UseMap({RGBA{255, 255, 255, 255}, RGBA{127, 127, 127, 255}});
  const std::vector<RGBA> out = RectPass(*displace, picture, 20, 4);
  // Grey 255: 128/255 of the shift of 10, rounded: 5; grey 127: none.
  EXPECT_EQ(ReadPositionAt(out, 20, 4, 12, 1).x, 7);
  EXPECT_EQ(ReadPositionAt(out, 20, 4, 13, 1).x, 13);
  // The area starts at the odd column 1 to tell the two possible origins apart. Were the map laid
  // from the area's corner, column 12 would be the eleventh step, take grey 127 and read 12
  // instead of 7.
  const std::vector<RGBA> shifted = RectPass(*displace, picture, 20, 4, RECT{1, 0, 19, 3});
  EXPECT_EQ(ReadPositionAt(shifted, 20, 4, 12, 1).x, 7) << "the map lies over the picture, whatever the area";
  EXPECT_EQ(ReadPositionAt(shifted, 20, 4, 13, 1).x, 13);
}

TEST_F(DisplaceFilter, RGBVectorShiftsByBlueAcrossAndGreenDown) {
  const std::vector<RGBA> picture = CoordinatePicture(20, 20);
  displace->style = kDisplaceRGBVector;
  // A single map pixel covers the whole picture when tiled, so the position tested does not
  // matter. Red is 90 so that a mix-up of channels shows: it would shift by (90 - 127) / 255 x 10,
  // about -1.5, and give neither expected value.
  UseMap({RGBA{90, 255, 0, 255}});
  const std::vector<RGBA> out = RectPass(*displace, picture, 20, 20);
  // Blue 0: x - (-127/255) x 10 = x + 4.98; green 255: y - 5.02.
  EXPECT_EQ(ReadPositionAt(out, 20, 20, 6, 10).x, 11);
  EXPECT_EQ(ReadPositionAt(out, 20, 20, 6, 10).y, 5);
}

TEST_F(DisplaceFilter, MapWithoutAPictureIsRefusedAndChangesNothing) {
  const std::vector<RGBA> picture = CoordinatePicture(12, 6);
  // The map is a registered image stream that was given no pixels, so the pointer is not null and
  // the filter has to look into the stream to find out that there is nothing to read.
  displace->map = services.pool->RegisterData(nullptr, NewImageStream(), KernelType(kKernelImageStream), &*displace);
  ASSERT_NE(displace->map, nullptr);
  // Capturing starts before both kinds of pass and ends after them, so the log searched below
  // covers the area pass and the object pass together.
  testing::internal::CaptureStderr();
  EXPECT_EQ(RectPass(*displace, picture, 12, 6), picture);
  PixelBlock out;
  int w = 12, h = 6;
  // The two ways in report the refusal differently: the area pass gives back the picture as it
  // was, the object pass returns false.
  EXPECT_FALSE(displace->ModifyObjectImage(out, picture.data(), w, h));
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("displacement map"), std::string::npos) << logged;
  EXPECT_NE(logged.find("holds no picture"), std::string::npos) << logged;
}

TEST(DisplaceScriptClass, ScriptsSetStyleAmountAndDirection) {
  testing_support::DrawableScriptHost host;
  // Both calls have to come before Compile, which needs the name ImageDisplace to be known; the
  // base class is set up ahead of the classes built on it.
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  ASSERT_EQ(host.Compile("object d: ImageDisplace { style = RGBVector; amount = 25; direction = 90; }"), 0);
  auto* displace = dynamic_cast<ImageDisplace*>(NamedObjectOf(host.Root()->MyChild("d")));
  ASSERT_NE(displace, nullptr);
  EXPECT_EQ(displace->style, kDisplaceRGBVector);
  EXPECT_FLOAT_EQ(displace->amount, 25);
  EXPECT_NEAR(displace->direction, kEngineHalfPi, 1e-6) << "angles are held in radians";
  EXPECT_EQ(displace->map, nullptr);
  auto* type = dynamic_cast<ImageModifierClassType*>(RegisteredType("ImageDisplace"));
  ASSERT_NE(type, nullptr);
  EXPECT_STREQ(type->DisplayName(), "Displacement");
  // The object d hangs below the root, so this comes after the last read through displace.
  host.Root()->FreeChildren();
}

}  // namespace
