// The terrain surface: heights sampled from a height-map picture between
// "bottom" and "top", rebuilt when the picture, the range or the grid
// changes, and an empty surface with one logged error for a missing or
// unreadable picture.
#include "engine/3d/geometry/terrain_surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/image/image_create.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/script_context.h"
#include "tests/3d/geometry/surface_test_support.h"

namespace surface_test {
namespace {

class TerrainSurfaces : public SurfaceFixture {
 protected:
  // The terrains let their pictures go before the pictures are freed.
  ~TerrainSurfaces() override {
    for (TerrainSurface* terrain : terrains_) {
      terrain->Remove();
      TreeNode::Free(terrain);
    }
    for (DataShared* picture : pictures_) TreeNode::Free(picture);
  }
  TerrainSurface* NewTerrain(const std::string& body) {
    const std::string name = "t" + std::to_string(terrains_.size());
    terrains_.push_back(MakeAs<TerrainSurface>(name.c_str(), "TerrainSurface { " + body + " }"));
    return terrains_.back();
  }
  // A shared picture of width x height pixels, each from colour(x, y)
  // with y counted from the top.
  template <class Colour>
  DataShared* Picture(int width, int height, Colour&& colour) {
    ImageStruct* image = CreateImage(nullptr, width, height, true, RGBA{0, 0, 0, 255}, false);
    int rowBytes = 0;
    RGBA* pixels = image->GetRGBABuffer(rowBytes, true);
    // The rows are stored from the bottom up.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels[(height - 1 - y) * width + x] = colour(x, y);
    auto* shared = new DataShared("picture", nullptr);
    shared->SetData(KernelType(kKernelImageStruct), image);
    pictures_.push_back(shared);
    return shared;
  }
  static void Show(TerrainSurface* terrain, DataShared* picture) {
    picture->Register(terrain);
    terrain->height_map = picture;
    terrain->WhenAttributeChanged(&terrain->height_map);
  }
  static RGBA Grey(uint8_t level) { return RGBA{level, level, level, 255}; }

  std::vector<TerrainSurface*> terrains_;
  std::vector<DataShared*> pictures_;
};

TEST_F(TerrainSurfaces, AWhitePictureLiesFlatAtTheTopAndABlackOneAtTheBottom) {
  struct Case {
    uint8_t level;
    float y;
  };
  for (const Case& c : {Case{255, 10}, Case{0, 0}}) {
    TerrainSurface* terrain = NewTerrain("bottom = 0; top = 10; i_num = 4; j_num = 3;");
    Show(terrain, Picture(2, 2, [&](int, int) { return Grey(c.level); }));
    const XYZMatrix* grid = terrain->GetDrawPoints();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rows, 3);
    EXPECT_EQ(grid->columns, 4);
    for (int64_t k = 0; k < grid->PointCount(); ++k) ASSERT_FLOAT_EQ(grid->Points()[k].y, c.y) << k;
    EXPECT_EQ(terrain->SurfaceType(), 256u);
  }
}

TEST_F(TerrainSurfaces, EachGridPointSamplesItsBandOfThePicture) {
  // A 3 x 3 picture: the top row 255, the others by column 0, 51, 102.
  TerrainSurface* terrain = NewTerrain("bottom = 0; top = 1; i_num = 3; j_num = 3; x_spacing = 2; z_spacing = 4;");
  Show(terrain, Picture(3, 3, [](int x, int y) { return Grey(y == 0 ? 255 : uint8_t(51 * x)); }));
  const XYZMatrix* grid = terrain->GetDrawPoints();
  ASSERT_NE(grid, nullptr);
  // The first band (a = 0) is the top row; later bands lie below it.
  const float expected[] = {1, 1, 1, 0, 0.2f, 0.4f, 0, 0.2f, 0.4f};
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(grid->Points()[k].y, expected[k], 1e-5) << k;
  ExpectNear(grid->Points()[0], XYZ{-2, 1, -4}, "the first corner");
  ExpectNear(grid->Points()[8], XYZ{2, 0.4f, 4}, "the last corner");
}

TEST_F(TerrainSurfaces, ChangesOfTheRangeRebuildTheHeightsButTheScriptsPictureDoesNot) {
  TerrainSurface* terrain = NewTerrain("bottom = 1; i_num = 2; j_num = 2;");
  Show(terrain, Picture(2, 2, [](int, int) { return Grey(255); }));
  EXPECT_FLOAT_EQ(terrain->GetDrawPoints()->Points()[0].y, 0.2f) << "the range starts at 1 to 0.2";
  terrain->top = 2;
  terrain->WhenAttributeChanged(&terrain->top);
  EXPECT_FLOAT_EQ(terrain->GetDrawPoints()->Points()[0].y, 2);

  const XYZMatrix* grid = terrain->GetDrawPoints();
  DataShared* other = Picture(1, 1, [](int, int) { return Grey(0); });
  other->Register(terrain);
  terrain->map_image = other;
  terrain->WhenAttributeChanged(&terrain->map_image);
  EXPECT_EQ(terrain->GetDrawPoints(), grid) << "the script's picture changes nothing";
}

TEST_F(TerrainSurfaces, GivenHeightsServeUntilTheGridChanges) {
  TerrainSurface* terrain = NewTerrain("i_num = 2; j_num = 2; height = (5, 6, 7, 8); top = 3;");
  Show(terrain, Picture(2, 2, [](int, int) { return Grey(255); }));
  // The picture's change dropped the given heights.
  EXPECT_FLOAT_EQ(terrain->GetDrawPoints()->Points()[3].y, 3);

  TerrainSurface* given = NewTerrain("i_num = 2; j_num = 2; height = (5, 6, 7, 8);");
  EXPECT_FLOAT_EQ(given->GetDrawPoints()->Points()[3].y, 8) << "no picture: the script's heights";
}

// How many lines of the text report a terrain fault.
size_t TerrainFaults(const std::string& log) {
  size_t count = 0;
  for (size_t at = log.find("Terrain \""); at != std::string::npos; at = log.find("Terrain \"", at + 1)) ++count;
  return count;
}

TEST_F(TerrainSurfaces, AMissingOrUnreadablePictureLeavesTheTerrainEmptyWithOneError) {
  testing::internal::CaptureStderr();
  TerrainSurface* none = NewTerrain("i_num = 3; j_num = 3;");
  EXPECT_EQ(none->GetDrawPoints(), nullptr) << "no picture, no heights";

  TerrainSurface* terrain = NewTerrain("i_num = 3; j_num = 3;");
  auto* empty = new DataShared("picture", nullptr);
  pictures_.push_back(empty);
  Show(terrain, empty);
  EXPECT_EQ(terrain->GetDrawPoints(), nullptr);
  XYZWHD box;
  terrain->BoundBox(box, 0);
  EXPECT_EQ(terrain->GetDrawPoints(), nullptr);
  const std::string missing = testing::internal::GetCapturedStderr();
  EXPECT_EQ(TerrainFaults(missing), 1u) << "logged once, and not for a terrain without a map: " << missing;

  testing::internal::CaptureStderr();
  TerrainSurface* huge = NewTerrain("i_num = 3000; j_num = 3000;");
  Show(huge, Picture(1, 1, [](int, int) { return Grey(255); }));
  EXPECT_EQ(huge->GetDrawPoints(), nullptr) << "too many heights: none made";
  EXPECT_EQ(TerrainFaults(testing::internal::GetCapturedStderr()), 1u);
}

}  // namespace
}  // namespace surface_test
