// Texture coordinates of point grids by a texture's wrap settings: every
// mapping on points with known answers, the tiles and their mirrored form,
// the window, the flips, the drawn-range form, and a shape that takes its
// coordinates from its material's texture.
#include "engine/3d/scene/shape_3d_texcoord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/scene/texture.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_matrix.h"

namespace texcoord_test {
namespace {

// Feeds small hand-made point grids to the texture coordinate functions and compares the u and v
// of each point with values worked out by hand. Grids and returned coordinates are raw memory
// blocks held by Owned, while textures belong to the world and go with it in TearDown. The plain
// tile and flip helpers are tested first, then the mappings built on a texture's settings, and
// finally surfaces and shapes that pass their own grids in.
constexpr EngineModule kTexCoordTestModules[] = {kDrawingModule, k3DModule};

struct BlockFree {
  // The matrices are blocks to be released with MemFree, so the default delete of unique_ptr would
  // be wrong for them.
  void operator()(void* block) const { MemFree(block); }
};
template <class T>
using Owned = std::unique_ptr<T, BlockFree>;

Owned<XYZMatrix> Row(std::vector<XYZ> points) {
  // A single row suits mappings that look only at a point's position; those that follow the order
  // of the grid need Grid below.
  Owned<XYZMatrix> grid(NewXYZMatrix(1, int(points.size()), 0, 0));
  for (size_t k = 0; k < points.size(); ++k) grid->Points()[k] = points[k];
  return grid;
}

// rows x columns points p(i, j).
template <class Point>
Owned<XYZMatrix> Grid(int rows, int columns, Point&& p) {
  // Points are stored row by row, so point (i, j) sits at i * columns + j.
  Owned<XYZMatrix> grid(NewXYZMatrix(rows, columns, 0, 0));
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) grid->Points()[i * columns + j] = p(i, j);
  return grid;
}

class TextureCoordinates : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kTexCoordTestModules); }
  void SetUp() override {
    world_ = dynamic_cast<Model3D*>(context_.GetObjectClass("World3D")->NewObject("world", nullptr));
    ASSERT_NE(world_, nullptr);
  }
  void TearDown() override { TreeNode::Free(world_); }

  Texture* NewTexture(int mode, int axis = kWrapDimensionY, int uNumber = -1, uint32_t style = 0) {
    // The world is the parent, so callers drop the returned pointer without freeing it.
    auto* texture = new Texture(RegisteredType("Texture")->ClassID(), nullptr, world_);
    texture->wrap_mode = mode;
    texture->wrap_axis = axis;
    texture->u_number = uNumber;
    texture->style = style;
    return texture;
  }

  AppContext context_;
  Model3D* world_ = nullptr;
};

void ExpectCoords(const XYMatrix* coords, std::vector<XY> want, const std::string& what) {
  ASSERT_NE(coords, nullptr) << what;
  // The count is checked before the loop, which would otherwise read past the end of a shorter
  // result. A failed ASSERT leaves only this helper, and the calling test goes on.
  ASSERT_EQ(coords->PointCount(), int64_t(want.size())) << what;
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_NEAR(coords->Points()[k].x, want[k].x, 1e-5) << what << ", u of point " << k;
    EXPECT_NEAR(coords->Points()[k].y, want[k].y, 1e-5) << what << ", v of point " << k;
  }
}

TEST(TileFractions, TheLastTilesFarEdgeIsOneAndMirroredTilesRunBack) {
  // With tiles 1 wide, 2.0 is the far edge of the second and last tile and gives 1, while the
  // inner border at 1.0 already starts the next tile at 0. Values below zero pass unchanged, and a
  // nearly zero tile size gives 0 rather than a huge quotient.
  EXPECT_FLOAT_EQ(GetTileFraction(2.0f, 1.0f, 2), 1);
  EXPECT_FLOAT_EQ(GetTileFraction(1.0f, 1.0f, 2), 0);
  EXPECT_FLOAT_EQ(GetTileFraction(-0.5f, 1.0f, 2), -0.5f);
  EXPECT_FLOAT_EQ(GetTileFraction(0.5f, 0.0000001f, 2), 0);
  // 1.25 lies a quarter into the second tile, which runs backwards: 1 - 0.25 = 0.75. The third
  // tile runs forwards again, so its far edge is 1.
  EXPECT_FLOAT_EQ(GetMirroredTileFraction(1.25f, 1.0f, 3), 0.75f);
  EXPECT_FLOAT_EQ(GetMirroredTileFraction(3.0f, 1.0f, 3), 1);
  EXPECT_FLOAT_EQ(GetMirroredTileFraction(0.25f, 1.0f, 3), 0.25f);
}

TEST(TextureFlips, FlipsComeBeforeTheTranspose) {
  XY uv{0.2f, 0.3f};
  // The flip turns u from 0.2 into 0.8 and the swap then gives (0.3, 0.8). Swapping first would
  // end at (0.7, 0.2).
  const XY out = ApplyTextureFlips(&uv, uint32_t(kTextureUFlip) | kTextureTranspose);
  EXPECT_FLOAT_EQ(out.x, 0.3f);
  EXPECT_FLOAT_EQ(out.y, 0.8f);
  XY both{0.2f, 0.3f};
  // The return value is ignored here because the function also changes the point it is given.
  ApplyTextureFlips(&both, kTextureUFlip | kTextureVFlip);
  EXPECT_FLOAT_EQ(both.x, 0.8f);
  EXPECT_FLOAT_EQ(both.y, 0.7f);
}

TEST_F(TextureCoordinates, EachMappingPlacesKnownPoints) {
  struct Case {
    const char* what;
    int mode, axis, uNumber;
    uint32_t style;
    std::vector<XYZ> points;
    std::vector<XY> want;
  };
  // The planes span x from 0 to 2, so two tiles are 1 wide each: x = 1 restarts at 0, and x = 2
  // ends at 1, or at 0 when mirrored. On the +x box face y / x = 0.5 / 2 = 0.25, which maps from
  // -1..1 to 0..1 as (0.25 + 1) / 2 = 0.625. In the six-face layout that value is squeezed into a
  // sixth of v that starts at 0.5. The cylinder scales v by the height of the points, so y = 1 of
  // 0..2 gives 0.5.
  const Case cases[] = {
      {"sphere about y: the poles", kWrapSphere, kWrapDimensionY, -1, 0, {{0, 1, 0}, {0, -1, 0}}, {{0, 0}, {0, 1}}},
      {"sphere about y: the equator", kWrapSphere, kWrapDimensionY, -1, 0, {{0, 0, 1}}, {{0.75f, 0.5f}}},
      {"plane, two tiles along x",
       kWrapPlane,
       kWrapDimensionZ,
       2,
       0,
       {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {2, 1, 0}},
       {{0, 0}, {0.5f, 0}, {0, 0}, {1, 1}}},
      {"plane, mirrored second tile",
       kWrapPlane,
       kWrapDimensionZ,
       2,
       kTextureMirror,
       {{0, 0, 0}, {1.25f, 0, 0}, {1.5f, 0, 0}, {2, 1, 0}},
       {{0, 0}, {0.75f, 0}, {0.5f, 0}, {0, 1}}},
      {"box: the +x face", kWrapBox, kWrapDimensionY, -1, 0, {{2, 0.5f, 0}}, {{0.5f, 0.625f}}},
      {"box: no face takes the origin", kWrapBox, kWrapDimensionY, -1, 0, {{0, 0, 0}}, {{0.5f, 0.5f}}},
      {"six faces: +y in the second sixth", kWrapBoxSix, kWrapDimensionY, -1, 0, {{0, 2, 0}}, {{0.5f, 0.25f}}},
      {"six faces: +x in the fourth sixth", kWrapBoxSix, kWrapDimensionY, -1, 0, {{2, 0.5f, 0}},
       {{0.5f, 0.625f * 0.1666667f + 0.50000012f}}},
      {"cylinder about y (a point on the axis takes the middle)",
       kWrapCylinder,
       kWrapDimensionY,
       -1,
       0,
       {{1, 0, 0}, {0, 2, 0}, {-1, 1, 0}},
       {{0.25f, 0}, {0.5f, 0.5f}, {0.75f, 0.5f}}},
      {"a tile count of 0 maps like 1", kWrapSphere, kWrapDimensionY, 0, 0, {{0, 0, 1}}, {{0.75f, 0.5f}}},
      {"sphere with VFlip", kWrapSphere, kWrapDimensionY, -1, kTextureVFlip, {{0, 1, 0}}, {{0, 1}}},
  };
  for (const Case& c : cases) {
    Texture* texture = NewTexture(c.mode, c.axis, c.uNumber, c.style);
    Owned<XYZMatrix> grid = Row(c.points);
    // The result is a new block that the caller has to release, which Owned does at the end of
    // each round.
    Owned<XYMatrix> coords(GetTexCoord(texture, grid.get()));
    ExpectCoords(coords.get(), c.want, c.what);
  }
}

TEST_F(TextureCoordinates, PerFaceAndArcLengthMapTheGridsOwnOrder) {
  // Columns at x = 0, 1 and 3: a third and all of each row's length.
  Owned<XYZMatrix> grid = Grid(2, 3, [](int i, int j) { return XYZ{j == 2 ? 3.0f : float(j), 2.0f * i, 0}; });
  // Without a texture the arc-length mapping applies: the middle column lies 1 along a row of
  // length 3, so u is 1/3.
  Owned<XYMatrix> arc(GetTexCoord(nullptr, grid.get()));
  ExpectCoords(arc.get(), {{0, 0}, {1.0f / 3, 0}, {1, 0}, {0, 1}, {1.0f / 3, 1}, {1, 1}}, "arc length");
  // Each cell shows the whole image, so u alternates 0, 1, 0 across the columns and neighbouring
  // cells mirror each other.
  Owned<XYMatrix> faces(GetTexCoord(NewTexture(kWrapPerFace), grid.get()));
  ExpectCoords(faces.get(), {{0, 0}, {1, 0}, {0, 0}, {0, 1}, {1, 1}, {0, 1}}, "per face");

  Texture* windowed = NewTexture(kWrapUseDefault);
  // The window squeezes u into 0.25..0.75, so the middle column moves from 1/3 to 0.25 + 0.5 / 3,
  // about 0.417. The window covers all of v, which stays as it was.
  windowed->start_xy = {0.25f, 0};
  windowed->end_xy = {0.75f, 1};
  Owned<XYMatrix> inWindow(GetTexCoord(windowed, grid.get()));
  ExpectCoords(inWindow.get(), {{0.25f, 0}, {0.25f + 0.5f / 3, 0}, {0.75f, 0}, {0.25f, 1}, {0.25f + 0.5f / 3, 1}, {0.75f, 1}},
               "window (0.25, 0)-(0.75, 1)");

  // Mirrored: two tiles down each column, the second running back.
  Owned<XYZMatrix> tall = Grid(5, 2, [](int i, int j) { return XYZ{float(j), float(i), 0}; });
  Owned<XYMatrix> mirrored(GetTexCoord(NewTexture(kWrapUseDefault, kWrapDimensionY, 2, kTextureMirror), tall.get()));
  ASSERT_NE(mirrored, nullptr);
  // Five rows make four steps, two for each tile: v climbs to 1 at row 2 and runs back to 0 at row
  // 4.
  const float v[] = {0, 0.5f, 1, 0.5f, 0};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(mirrored->Points()[i * 2].y, v[i], 1e-5) << "row " << i;
}

TEST_F(TextureCoordinates, ACylinderWithoutHeightAndAMissingGridHaveNoCoordinates) {
  // All points share y = 0, so there is no height to scale v by, and the answer is null instead of
  // a matrix.
  Owned<XYZMatrix> flat = Row({{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}});
  EXPECT_EQ(GetTexCoord(NewTexture(kWrapCylinder), flat.get()), nullptr);
  EXPECT_EQ(GetTexCoord(NewTexture(kWrapSphere), nullptr), nullptr);
  EXPECT_EQ(GetSurfaceTexCoord(NewTexture(kWrapSphere), nullptr), nullptr);
}

TEST_F(TextureCoordinates, TheLocalStyleMeasuresOnlyTheDrawnRows) {
  auto* surface = new Surface("s", world_);
  // release() gives up the helper's ownership, as the surface goes on using the grid after this
  // statement. The field is set directly, so the change is reported next.
  surface->points = Grid(4, 2, [](int i, int j) { return XYZ{float(j), float(i), 0}; }).release();
  surface->WhenAttributeChanged(&surface->points);
  surface->start_i = 2;
  surface->end_i = 3;
  // Rows 2 and 3 are the drawn range, so they take v = 0 and v = 1. Measured over all four rows,
  // row 2 would lie at 2/3, as the last check shows.
  Owned<XYMatrix> local(GetSurfaceTexCoord(NewTexture(kWrapUseDefault, kWrapDimensionY, -1, kTextureLocal), surface));
  ASSERT_NE(local, nullptr);
  EXPECT_NEAR(local->Points()[2 * 2].y, 0, 1e-5) << "the drawn range starts at row 2";
  EXPECT_NEAR(local->Points()[3 * 2 + 1].y, 1, 1e-5);
  EXPECT_NEAR(local->Points()[3 * 2 + 1].x, 1, 1e-5);
  Owned<XYMatrix> whole(GetSurfaceTexCoord(NewTexture(kWrapUseDefault), surface));
  EXPECT_NEAR(whole->Points()[2 * 2].y, 2.0f / 3, 1e-5) << "without Local the whole grid counts";
}

TEST_F(TextureCoordinates, AShapeTakesItsCoordinatesFromItsMaterialsTexture) {
  auto* shape = new Shape3D("ball", world_);
  auto* surface = new Surface("s", nullptr);
  const XYZ points[] = {{0, 1, 0}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}};
  // The lambda may capture the local array by reference because Grid calls it before returning.
  surface->points = Grid(2, 2, [&](int i, int j) { return points[i * 2 + j]; }).release();
  shape->SetSurface(surface);
  auto* paint = new Material("paint", shape);
  shape->material = paint;
  paint->AddRefObject(shape);
  paint->diffuse_map = NewTexture(kWrapSphere);
  paint->diffuse_map->AddRefObject(paint);
  // Runs only once surface, material and texture are linked, so the shape is set up with all three
  // in place.
  shape->Initialize();
  // The coordinates belong to the shape, so they are not wrapped in Owned. The +x point has the
  // same v = 0.5 as +z, but its u is 0.
  ExpectCoords(shape->GetInternalTexCoord(), {{0, 0}, {0.75f, 0.5f}, {0, 1}, {0, 0.5f}},
               "sphere mapping through the shape");
}

TEST_F(TextureCoordinates, TheViewProjectedMatrixIsTheIdentityOutsideAWorld) {
  // With no parent the shape has no world above it to take a view from, and the test has to free
  // it itself.
  auto* loose = new Shape3D("loose", nullptr);
  Matrix4 m;
  GetViewProjectedTextureMatrix(loose, m);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_FLOAT_EQ(m[i][j], i == j ? 1 : 0);
  TreeNode::Free(loose);
}

}  // namespace
}  // namespace texcoord_test
