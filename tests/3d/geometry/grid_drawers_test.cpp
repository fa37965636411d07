// The grid drawers' utilities: triangles from face index lists, tile
// coordinates, the plain polyline of a grid, and the state a filled grid
// leaves behind.
#include "engine/3d/geometry/grid_drawers.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/3d/geometry/surface.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/texture.h"
#include "tests/3d/geometry/surface_draw_support.h"

namespace {

using namespace surface_draw_test;

std::vector<int32_t> Triangles(const std::vector<int32_t>& faces) {
  Block<IntegerStream> in(NewIntegerStream(int(faces.size())));
  std::copy(faces.begin(), faces.end(), in->Elements());
  Block<IntegerStream> out(GetTriangleIndex(in.get()));
  EXPECT_NE(out, nullptr);
  return out ? std::vector<int32_t>(out->Elements(), out->Elements() + out->count) : std::vector<int32_t>{};
}

TEST(GridDrawers, FaceListsBecomeFansOfTriangles) {
  struct Case {
    std::vector<int32_t> faces, triangles;
  } cases[] = {
      {{0, 1, 2, 3, -1}, {0, 1, 2, -1, 0, 2, 3, -1}},
      {{4, 5, -1}, {4, 5, 4, -1}},
      {{7, -1}, {7, 7, 7, -1}},
      {{}, {}},
      {{0, 1, 2, 3, 0, -1}, {0, 1, 2, -1, 0, 2, 3, -1}},  // closed by its first index
      {{0, 1, 2, 3, 4, -5, 6, 7, 8}, {0, 1, 2, -1, 0, 2, 3, -1, 0, 3, 4, -1, 6, 7, 8}},
      {{-1, -1, 9}, {9, 9, 9}},  // empty faces; a last face without its end
  };
  for (const Case& c : cases) EXPECT_EQ(Triangles(c.faces), c.triangles);
  EXPECT_EQ(GetTriangleIndex(nullptr), nullptr);
}

TEST(GridDrawers, TileCoordinatesSpanOneTileFlippedOrTransposed) {
  struct Case {
    uint32_t style;
    XY first, last;  // at (1, 1) and (3, 2), the tile's corners
  } cases[] = {
      {0, {0, 0}, {1, 1}},
      {kTextureUFlip, {1, 0}, {0, 1}},
      {kTextureVFlip, {0, 1}, {1, 0}},
      {kTextureTranspose, {0, 0}, {1, 1}},
      {uint32_t(kTextureTranspose) | kTextureUFlip, {0, 1}, {1, 0}},
  };
  for (const Case& c : cases) {
    std::vector<XY> coords(4 * 3, XY{9, 9});
    FillTileTexCoords(coords.data(), 1, 1, 3, 2, 3, c.style);
    EXPECT_EQ(coords[1 * 3 + 1], c.first) << c.style;
    EXPECT_EQ(coords[3 * 3 + 2], c.last) << c.style;
    EXPECT_EQ(coords[0], (XY{9, 9}));
    EXPECT_EQ(coords[2 * 3 + 0], (XY{9, 9}));
  }
  std::vector<XY> mid(4 * 3, XY{9, 9});
  FillTileTexCoords(mid.data(), 1, 1, 3, 2, 3, kTextureTranspose);
  EXPECT_EQ(mid[2 * 3 + 2], (XY{0.5f, 1}));  // (t, s)
  FillTileTexCoords(mid.data(), 2, 0, 2, 2, 3, 0);  // no face row: nothing
  EXPECT_EQ(mid[2 * 3 + 0], (XY{9, 9}));
}

using GridDrawing = SurfaceDrawFixture;

TEST_F(GridDrawing, ASimpleSurfaceIsAStripThroughItsFirstRowCountOfPoints) {
  auto grid = Grid(3, 4);
  Block<ColorMatrix> colours(NewColorMatrix(3, 4));
  for (int n = 0; n < 12; ++n) colours->Colors()[n] = RGBA{uint8_t(n), 0, 0, 255};
  glEnable(GL_LIGHTING);
  device.EnableRenderList();
  SimpleSurface(grid.get(), colours.get(), 0);
  SimpleSurface(grid.get(), nullptr, 0);
  SimpleSurface(nullptr, nullptr, 0);
  const std::vector<Batch> batches = Recorded();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].primitive, GL_LINE_STRIP);
  EXPECT_EQ(CellsOf(batches[0]), (std::vector<Cell>{{0, 0}, {0, 1}, {0, 2}}));
  EXPECT_EQ(batches[0].colours, (std::vector<RGBA>{{0, 0, 0, 255}, {1, 0, 0, 255}, {2, 0, 0, 255}}));
  EXPECT_EQ(batches[1].points.size(), 3u);
  EXPECT_EQ(batches[1].colours[0].alpha, 255);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

// The filled drawer reads the builder: colours switch the colour material
// on for the sides the style names, Normalization switches GL_NORMALIZE on,
// and both are off again afterwards.
TEST_F(GridDrawing, AFilledGridSwitchesItsStatesOnlyWhileItDraws) {
  auto grid = Grid(2, 2);
  Block<ColorMatrix> colours(NewColorMatrix(2, 2));
  RenderListBuilder& b = device.renderListBuilder;
  b.externalVertices = grid->Points();
  b.externalColors = colours->Colors();
  b.gridSize[0] = 2;
  b.gridSize[1] = 2;
  SurfaceRenderStruct r;
  r.points = grid.get();
  r.face_style = kFaceNormalization | kFaceColorBackOnly;
  device.EnableRenderList();
  DrawSurfaceGrid(&r);
  const std::vector<Batch> batches = Recorded();
  GLint face = 0;
  glGetIntegerv(GL_COLOR_MATERIAL_FACE, &face);
  EXPECT_EQ(face, GL_BACK);
  EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
  EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(CellsOf(batches[0]), (std::vector<Cell>{{1, 0}, {0, 0}, {1, 1}, {0, 1}}));
  EXPECT_EQ(batches[0].colours.size(), 4u);
  ClearRenderListBuilder(device);
}

// A surface whose vertex normals are given: its grid is 2 x 3 points at
// (j, i, 0), two faces side by side.
class GivenNormalsSurface : public Surface {
 public:
  using Surface::Surface;
  XYZMatrix* GetNormals() override { return given.get(); }
  Block<XYZMatrix> given;
};

class FrontWire : public SurfaceDrawFixture {
 protected:
  void SetUp() override {
    SurfaceDrawFixture::SetUp();
    surface_ = new GivenNormalsSurface("surface", node_);
    surface_->points = Grid(2, 3).release();
    surface_->given.reset(NewXYZMatrix(2, 3, 0, 0));
    SetNormals(XYZ{1, 0, 0});
  }
  void SetNormals(XYZ n) {
    for (int k = 0; k < 6; ++k) surface_->given->Points()[k] = n;
  }
  SurfaceRenderStruct FrontRecord(uint16_t mode) {
    SurfaceRenderStruct r = Record(surface_->GetDrawPoints(), node_);
    r.surface = surface_;
    r.draw_mode = mode;
    return r;
  }
  // The faces outlined, by their first column, after drawing `r`.
  std::vector<int> Outlined(SurfaceRenderStruct& r) {
    device.EnableRenderList();
    DrawSurface(&r);
    std::vector<int> faces;
    for (const Batch& b : Recorded()) {
      EXPECT_EQ(b.primitive, GL_LINE_LOOP);
      const std::vector<Cell> cells = CellsOf(b);
      const int j = cells[0].j;
      EXPECT_EQ(cells, (std::vector<Cell>{{0, j}, {0, j + 1}, {1, j + 1}, {1, j}}));
      faces.push_back(j);
    }
    return faces;
  }

  GivenNormalsSurface* surface_ = nullptr;
};

// Perspective: each face is seen from its own centre; orthogonal: along the
// world's view. The eye lies beside the grid, left of the second face.
TEST_F(FrontWire, FacesTowardTheEyeAreOutlined) {
  world_->eye = XYZ{1, 0.5f, 0.1f};
  world_->centre = XYZ{0, 0, 0};
  SurfaceRenderStruct r = FrontRecord(kSurfaceFrontWirePerspective);
  EXPECT_EQ(Outlined(r), (std::vector<int>{0}));
  r = FrontRecord(kSurfaceFrontWireOrtho);
  EXPECT_EQ(Outlined(r), (std::vector<int>{0, 1}));
  // The geometry matrix moves the faces (and turns their normals) first.
  Matrix4 shift = {{1, 0, 0, -1}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  r = FrontRecord(kSurfaceFrontWirePerspective);
  r.geometry_matrix = &shift;
  EXPECT_EQ(Outlined(r), (std::vector<int>{0, 1}));
  // A face seen exactly edge-on is not outlined.
  SetNormals(XYZ{0, 0, 1});
  world_->eye = XYZ{0, 10, 0};
  r = FrontRecord(kSurfaceFrontWireOrtho);
  EXPECT_TRUE(Outlined(r).empty());
}

TEST_F(FrontWire, OutlinesTakeTheCornerColoursWithTheRecordsAlpha) {
  world_->eye = XYZ{1, 0.5f, 0.1f};
  Block<ColorMatrix> colours(NewColorMatrix(2, 3));
  for (int n = 0; n < 6; ++n) colours->Colors()[n] = RGBA{uint8_t(n), 0, 0, 200};
  glEnable(GL_LIGHTING);
  device.EnableRenderList();
  SurfaceRenderStruct r = FrontRecord(kSurfaceFrontWirePerspective);
  r.colors = colours.get();
  r.alpha = 0.5f;
  DrawSurface(&r);
  const std::vector<Batch> batches = Recorded();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].colours,
            (std::vector<RGBA>{{0, 0, 0, 100}, {1, 0, 0, 100}, {4, 0, 0, 100}, {3, 0, 0, 100}}));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

TEST_F(FrontWire, NormalsAreDrawnAsLinesFromTheirPoints) {
  SetNormals(XYZ{0, 0, 2});
  glEnable(GL_LIGHTING);
  device.EnableRenderList();
  SurfaceRenderStruct r = FrontRecord(kSurfaceFilled);
  r.normal_color = 0x0000FF;
  r.start_j = 1;
  r.end_i = 0;
  DrawNormals(&r);
  r.surface = nullptr;
  DrawNormals(&r);
  const std::vector<Batch> batches = Recorded();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].primitive, GL_LINES);
  EXPECT_EQ(batches[0].points, (std::vector<XYZ>{{1, 0, 0}, {1, 0, 2}, {2, 0, 0}, {2, 0, 2}}));
  EXPECT_EQ(batches[0].colours[0], (RGBA{255, 0, 0, 255}));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

}  // namespace
