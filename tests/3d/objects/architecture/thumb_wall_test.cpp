// Thumbnail walls: tiles laid out as the folder's thumbnail grid shows
// them, each mapping its own rectangle of the shared grid picture; skipped
// leading thumbnails; tiles spread over a surface; and an empty wall for a
// missing or broken index.
#include "engine/3d/objects/architecture/thumb_wall.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/scene/texture_image.h"
#include "engine/3d/three_d_module.h"
#include "engine/core/memory.h"
#include "engine/files/files_module.h"
#include "engine/text/text_module.h"
#include "engine/ui/ui_module.h"
#include "tests/files/thumb_test_support.h"

namespace {

inline constexpr EngineModule kThumbWallModules[] = {kDrawingModule, kVectorModule, kUiModule,
                                                     kTextModule,    kFilesModule,  k3DModule};

// The index of `count` records of 80 x 80 cells, ten a row, on a grid
// picture of 800 x 640.
std::string IndexText(int count) {
  // The picture is named relative to the index, so both files must lie in the same folder.
  std::string text = "object:IconImage\n{\n\tpixmap=\"./grid.png\";\n";
  // Records fill a row before the next one starts: record 11 has the rectangle (80, 80, 80, 80),
  // the second cell of the second row.
  for (int k = 0; k < count; ++k)
    text += "\tobject :ThumbSpec\n\t{\n\t\trect=(" + std::to_string(k % 10 * 80) + ", " + std::to_string(k / 10 * 80) +
            ", 80, 80);\n\t\tfilename=\"f" + std::to_string(k) + ".jpg\";\n\t};\n";
  return text + "}\n";
}

// Each test writes an index beside the grid picture, makes a wall on it and calls BuildThumbWall
// itself in place of a draw. The tiles become children of the wall, and Tiles reads them back.
class ThumbWalls : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kThumbWallModules); }
  void SetUp() override {
    world_ = context_.GetObjectClass("World3D")->NewObject("world", nullptr);
    // Ten cells of 80 across and eight down, the grid that the records refer to.
    ASSERT_TRUE(thumb_testing::WritePicture(folder_ / "grid.png", 800, 640, RGBA{10, 20, 30, 255}));
  }
  void TearDown() override {
    // The world goes first and the deletion queue is emptied after it, while the context still
    // exists.
    TreeNode::Free(world_);
    context_.DeleteObjectInQueue();
  }
  // Returns an initialised wall that has no tiles yet. The index is rewritten at each call.
  Thumb3D* NewWall(int records, int32_t startNum = 0) {
    const std::string index = folder_ / "img_ythumb.yspc";
    std::ofstream(index, std::ios::binary | std::ios::trunc) << IndexText(records);
    auto* wall = dynamic_cast<Thumb3D*>(context_.GetObjectClass("Thumb3D")->NewObject("wall", world_));
    // The wall's path is a string to be released with MemFree, so a test that changes it frees the
    // old one and sets a new one from NewString.
    wall->path = NewString(index.c_str());
    wall->start_num = startNum;
    wall->Initialize();
    return wall;
  }
  // Only shapes marked internal count as tiles, which leaves out other children such as a surface
  // to spread over. The pointers hold until the tiles are next removed, so fetch the list again
  // after a change.
  static std::vector<Shape3D*> Tiles(Thumb3D* wall) {
    std::vector<Shape3D*> tiles;
    for (TreeNode* node : ChildrenOf(wall))
      if (Shape3D* shape = AsShape3D(node); shape && (shape->flags & kObjInternal)) tiles.push_back(shape);
    return tiles;
  }

  AppContext context_;
  NamedObject* world_ = nullptr;
  TempFolder folder_;
};

TEST_F(ThumbWalls, TilesStandAsTheGridShowsThem) {
  Thumb3D* wall = NewWall(12);
  wall->BuildThumbWall();
  const std::vector<Shape3D*> tiles = Tiles(wall);
  ASSERT_EQ(tiles.size(), 12u);
  // Tile k stands at x = -5 + k % 10 and y = 4 - k / 10, so tile 10 begins the second row one unit
  // lower.
  EXPECT_EQ(tiles[0]->center, (XYZ{-5, 4, 0}));
  EXPECT_EQ(tiles[1]->center, (XYZ{-4, 4, 0}));
  EXPECT_EQ(tiles[10]->center, (XYZ{-5, 3, 0}));
  auto* plane = dynamic_cast<Plane*>(tiles[0]->surface);
  ASSERT_NE(plane, nullptr);
  EXPECT_STREQ(plane->Name(), "surface");
  EXPECT_FLOAT_EQ(plane->x_size, 1);
  EXPECT_FLOAT_EQ(plane->y_size, 1);
  EXPECT_EQ(plane->i_num, 2);
  // The first tile maps the top left cell of the picture.
  const XYMatrix* uv = tiles[0]->ShapeTexCoords();
  ASSERT_NE(uv, nullptr);
  ASSERT_EQ(uv->PointCount(), 4);
  // A cell is 80 / 800 = 0.1 wide and 80 / 640 = 0.125 high. The picture's v runs upwards, so the
  // top row lies between 0.875 and 1.
  EXPECT_EQ(uv->Points()[0], (XY{0, 0.875f}));
  EXPECT_EQ(uv->Points()[3], (XY{0.1f, 1}));
  // One material for all, showing the grid.
  auto* material = dynamic_cast<Material*>(wall->material);
  ASSERT_NE(material, nullptr);
  EXPECT_STREQ(material->Name(), "material");
  // The alpha is compared with itself, so only the three colours are tested.
  EXPECT_EQ(material->diffuse, (RGBA{255, 255, 255, material->diffuse.alpha}));
  auto* texture = dynamic_cast<TextureImage*>(material->diffuse_map);
  ASSERT_NE(texture, nullptr);
  EXPECT_NE(texture->pixmap, nullptr);
  // A change of size builds the tiles again at the next draw.
  wall->size = 2;
  wall->WhenAttributeChanged(&wall->size);
  // The change removes the old tiles at once; they stay away until the next build.
  EXPECT_TRUE(Tiles(wall).empty());
  wall->BuildThumbWall();
  // Positions grow with the size: twice (-5, 4).
  EXPECT_EQ(Tiles(wall)[0]->center, (XYZ{-10, 8, 0}));
}

TEST_F(ThumbWalls, LeadingThumbnailsAreSkipped) {
  Thumb3D* wall = NewWall(12, 11);
  wall->BuildThumbWall();
  ASSERT_EQ(Tiles(wall).size(), 1u);
  // Record 11 keeps its own place in the grid, second column and second row, and does not move up
  // to the first.
  EXPECT_EQ(Tiles(wall)[0]->center, (XYZ{-4, 3, 0}));
  wall->start_num = -3;
  wall->WhenAttributeChanged(&wall->start_num);
  // A negative start is set to zero when the change is reported.
  EXPECT_EQ(wall->start_num, 0);
  // The records are numbered 0 to 11, so 12 is the first start beyond them.
  wall->start_num = 12;
  wall->BuildThumbWall();
  EXPECT_TRUE(Tiles(wall).empty()) << "no thumbnail is left";
}

TEST_F(ThumbWalls, TilesSpreadOverASurfaceEndWithItsGrid) {
  Thumb3D* wall = NewWall(12);
  auto* grid = dynamic_cast<Plane*>(context_.GetObjectClass("Plane")->NewObject("grid", wall));
  grid->i_num = 3;
  grid->j_num = 3;
  grid->Initialize();
  // The reference is set by hand, so the wall must also be entered as a user of the plane.
  wall->distribute = grid;
  grid->AddRefObject(wall);
  wall->BuildThumbWall();
  // The plane offers 3 x 3 places; the last three of the twelve thumbnails get no tile.
  EXPECT_EQ(Tiles(wall).size(), 9u);
}

TEST_F(ThumbWalls, AMissingOrBrokenIndexLeavesTheWallEmpty) {
  Thumb3D* wall = NewWall(3);
  // Overwrites the good index after Initialize; an empty wall shows that the build reads the file
  // as it is then.
  std::ofstream(folder_ / "img_ythumb.yspc", std::ios::binary | std::ios::trunc) << "object : IconImage { rect = ";
  wall->BuildThumbWall();
  EXPECT_TRUE(Tiles(wall).empty());
  MemFree(wall->path);
  wall->path = NewString((folder_ / "missing.yspc").c_str());
  wall->BuildThumbWall();
  EXPECT_TRUE(Tiles(wall).empty());
  // An index whose grid picture is missing.
  std::ofstream(folder_ / "img_ythumb.yspc", std::ios::binary | std::ios::trunc) << IndexText(3);
  // The index is whole again, so only the missing picture can keep the wall empty.
  std::remove((folder_ / "grid.png").c_str());
  MemFree(wall->path);
  wall->path = NewString((folder_ / "img_ythumb.yspc").c_str());
  wall->BuildThumbWall();
  EXPECT_TRUE(Tiles(wall).empty());
}

}  // namespace
