/*
 * Checks how a surface turns its control grid into the grid that is drawn, and which changes drop
 * the grids, boxes and normals derived from it. Surfaces are made from script text under the
 * fixture's root, or hung below a holder node that plays the part of a shape and supplies style,
 * material and texture coordinates. A test then writes fields directly and either reports the
 * change, so that derived data is dropped, or stays silent to show that a cache still stands.
 * Points are stored row by row: point (i, j) sits at i * columns + j.
 */
#include "engine/3d/geometry/surface.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/3d/geometry/surface_arithmetic.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/object_3d.h"
#include "engine/3d/scene/texture.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/v3d_textures.h"
#include "tests/3d/geometry/surface_test_support.h"

namespace surface_test {
namespace {

// A node that holds a surface as a shape does: a material, texture
// coordinates and a count of dropped caches.
class Holder : public Object3D, public SurfaceHolder {
 public:
  // Looks the class up in the type registry, so the modules must be registered first; the fixture
  // does that once per suite.
  Holder(NamedObject* parent) : Object3D(RegisteredType("Object3D")->ClassID(), "holder", parent) {}
  unsigned long ShapeStyle() override { return style; }
  NamedObject* ShapeMaterial() override { return material; }
  const XYMatrix* ShapeTexCoords() override { return coords.get(); }
  void ClearShapeCaches() override { ++cleared; }

  unsigned long style = 0;
  // Borrowed, not freed here: the test that sets it makes the material as a child of this node.
  NamedObject* material = nullptr;
  // Owned by the holder and released with MemFree. A reset frees the old block, so a pointer taken
  // from it earlier must not be used again.
  Owned<XYMatrix> coords;
  int cleared = 0;
};

class SurfaceGrid : public SurfaceFixture {
 protected:
  // A surface that stands below the holder as its child.
  static Surface* HeldSurface(Holder* holder) {
    // Built without script text, so the caller sets the fields and then calls Initialize itself.
    auto* s = new Surface("s", nullptr);
    holder->AppendChildren(s);
    return s;
  }
  // Each surface under a name of its own.
  Surface* NewSurface(const std::string& body = "") {
    const std::string name = "s" + std::to_string(made_++);
    return MakeAs<Surface>(name.c_str(), "Surface { " + body + " }");
  }
  // Gives the surface a control grid of its own.
  static void SetPoints(Surface* s, Owned<XYZMatrix> grid) {
    // The surface owns its control grid: the old block is freed before the new one is released
    // into the field, and the report afterwards lets the surface drop what it derived from the old
    // points.
    MemFree(s->points);
    s->points = grid.release();
    s->WhenAttributeChanged(&s->points);
  }
  // The field must be a member of s, because the surface tells which attribute changed by the
  // address it is given.
  static void Change(Surface* s, int32_t& field, int value) {
    field = value;
    s->WhenAttributeChanged(&field);
  }
  int made_ = 0;
};

TEST_F(SurfaceGrid, ANewSurfaceDrawsTenByTenPointsATenthApartInTheGroundPlane) {
  Surface* s = NewSurface();
  XYZMatrix* grid = s->GetDrawPoints();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->rows, 10);
  EXPECT_EQ(grid->columns, 10);
  EXPECT_EQ(grid, s->points) << "nothing to add: the draw grid is the control grid";
  // Columns run along x and rows along y, so row 3, column 7 is at index 37 and lies at x = 7 *
  // 0.1, y = 3 * 0.1.
  ExpectNear(grid->Points()[3 * 10 + 7], XYZ{0.7f, 0.3f, 0}, "point (3, 7)");
  EXPECT_EQ(s->SurfaceType(), 0u);
}

TEST_F(SurfaceGrid, InvertedRangesResetAtInitialisationAndGetFromToIsExclusive) {
  Surface* inverted = NewSurface("start_i = 5; end_i = 3; start_j = 4; end_j = 2;");
  EXPECT_EQ(inverted->start_i, -1);
  EXPECT_EQ(inverted->end_i, -1);
  EXPECT_EQ(inverted->start_j, -1);
  EXPECT_EQ(inverted->end_j, -1);

  struct Case {
    int start_i, end_i, end_j;
    int from, to, toColumn;
  };
  // The end fields are inclusive and -1 means up to the last one, while the results are one past
  // the end. With 7 rows and 5 columns, end_i = 3 gives 4 and end_j = 2 gives 3. Values outside
  // the grid are clamped: -2 .. 9 becomes 0 .. 7, and end_j = 5 gives 5.
  const Case cases[] = {{0, -1, -1, 0, 7, 5}, {0, 3, 2, 0, 4, 3}, {-2, 9, 4, 0, 7, 5}, {2, 6, 5, 2, 7, 5}};
  for (const Case& c : cases) {
    Surface* s = NewSurface("i_num = 7; j_num = 5;");
    // Written after creation and without a report, so GetFromTo itself has to cope with the raw
    // values.
    s->start_i = c.start_i;
    s->end_i = c.end_i;
    s->end_j = c.end_j;
    // No expected result is -9, so a value left unwritten would show up.
    int from = -9, fromColumn = -9, to = -9, toColumn = -9;
    ASSERT_TRUE(s->GetFromTo(from, fromColumn, to, toColumn));
    EXPECT_EQ(from, c.from) << c.start_i << ".." << c.end_i;
    EXPECT_EQ(fromColumn, 0);
    EXPECT_EQ(to, c.to) << c.start_i << ".." << c.end_i;
    EXPECT_EQ(toColumn, c.toColumn) << "end_j " << c.end_j;
    // Unlinked before it is freed, so that root_ keeps no pointer to it when the fixture frees the
    // tree.
    s->Remove();
    TreeNode::Free(s);
  }
}

TEST_F(SurfaceGrid, ChangingTheRowCountResamplesTheControlGrid) {
  Surface* s = NewSurface();
  // Builds the default 10 x 10 grid first, so that the new row count has old points to resample.
  s->GetDrawPoints();
  Change(s, s->i_num, 5);
  XYZMatrix* grid = s->GetControlPoints();
  ASSERT_EQ(grid->rows, 5);
  ASSERT_EQ(grid->columns, 10);
  // Row 1 of 5 lies a quarter down the old 0 .. 0.9.
  ExpectNear(grid->Points()[1 * 10 + 2], XYZ{0.2f, 0.225f, 0}, "row 1");
  // The column count is still 10, so index 40 starts row 4, the last of the five; it keeps the old
  // end at y = 0.9.
  ExpectNear(s->GetDrawPoints()->Points()[4 * 10], XYZ{0, 0.9f, 0}, "last row");
  Change(s, s->j_num, 1);
  // A count of 1 is raised to 2 when the change is reported.
  EXPECT_EQ(s->j_num, 2);
  EXPECT_EQ(s->GetDrawPoints()->columns, 2);

  // A count that would make a grid beyond the matrix limit is refused.
  TaggedValue huge(KernelType(kKernelInt), IntValue(int32_t(kMaxMatrixElements)));
  // With j_num now 2, this many rows would need twice the limit, whereas 1000 rows need just 2000
  // points.
  EXPECT_FALSE(s->AllowAttrChange(&s->i_num, huge));
  TaggedValue fair(KernelType(kKernelInt), IntValue(1000));
  EXPECT_TRUE(s->AllowAttrChange(&s->i_num, fair));
}

TEST_F(SurfaceGrid, TheBoundBoxCoversTheDrawnRangeAndWidensAFlatAxis) {
  Surface* s = NewSurface("i_num = 4; j_num = 3;");
  EXPECT_EQ(s->i_num, 4);
  EXPECT_EQ(s->j_num, 3);
  XYZWHD box;
  s->BoundBox(box, 0);
  EXPECT_FLOAT_EQ(box.x, 0);
  // Three columns span two steps of 0.1 and four rows span three, hence 0.2 by 0.3.
  EXPECT_FLOAT_EQ(box.w, 0.2f);
  EXPECT_FLOAT_EQ(box.h, 0.3f);
  EXPECT_GT(box.d, 0);
  EXPECT_FLOAT_EQ(box.z, -box.d / 2) << "centred on the plane";

  // Leaves rows 2 and 3, so the box starts at y = 0.2 and is one step high.
  Change(s, s->start_i, 2);
  s->BoundBox(box, 0);
  EXPECT_FLOAT_EQ(box.y, 0.2f);
  EXPECT_FLOAT_EQ(box.h, 0.1f);
  // The cached box stands until something drops it.
  s->end_i = 2;
  // end_i was written without a report. A fresh box would hold row 2 alone, so the unchanged
  // height of 0.1 shows that the stored box was returned.
  s->BoundBox(box, 0);
  EXPECT_FLOAT_EQ(box.h, 0.1f);
  // This kind ignores the drawn range and covers all four rows of the control grid.
  s->BoundBox(box, kBoxControlPoints);
  EXPECT_FLOAT_EQ(box.h, 0.3f);
  s->BoundBox(box, 0);
  EXPECT_FLOAT_EQ(box.h, 0.3f) << "every kind refreshes the cache";
}

TEST_F(SurfaceGrid, FlipMirrorsTheControlGridAndDropsTheDrawGrid) {
  Surface* s = NewSurface("i_num = 3; j_num = 2;");
  s->GetDrawPoints();
  // Without a position the mirror lies in the middle of the grid. Rows at y = 0, 0.1 and 0.2
  // mirror about 0.1, so the first point moves to 0.2.
  s->Flip(kAxisY, kUnsetValue);
  ExpectNear(s->points->Points()[0], XYZ{0, 0.2f, 0}, "mirrored about the middle in y");
  EXPECT_EQ(s->drawPoints.get(), nullptr);
  // A given position p maps x to 2p - x: the second point goes from 0.1 to 1.9.
  s->Flip(kAxisX, 1);
  ExpectNear(s->points->Points()[1], XYZ{1.9f, 0.2f, 0}, "mirrored at x = 1");
  // Builds the draw grid again, so that the last check can show that Flip drops it even for an
  // axis code it does not know.
  s->GetDrawPoints();
  s->Flip(9, 1);
  ExpectNear(s->points->Points()[1], XYZ{1.9f, 0.2f, 0}, "another axis code moves nothing");
  EXPECT_EQ(s->drawPoints.get(), nullptr);
}

TEST_F(SurfaceGrid, TheEditMeshKeepsClosedSeamsAndPoles) {
  // The drawn point is the control point plus its offset, after which seams and poles are made to
  // match. For the plain case, point 4 is row 1, column 1: (1, 1, 0) + (11, 0, 1) = (12, 1, 1).
  struct Case {
    const char* what;
    uint32_t flags;
    // The draw point that must equal another, and that other.
    int point, sameAs;
    XYZ want;
  };
  // Offsets (10 i + j, 0, 1) on a 3 x 3 grid of points (j, i, 0).
  const Case cases[] = {
      {"plain", 0, 4, 4, XYZ{12, 1, 1}},
      {"rows closed: the last row repeats the first", kGridRowsClosed, 7, 1, XYZ{2, 0, 1}},
      {"columns closed: the last point repeats the first", kGridColumnsClosed, 5, 3, XYZ{10, 1, 1}},
      {"top pole: row 0 is its first point", kGridTopPole, 2, 0, XYZ{0, 0, 1}},
      {"bottom pole: the last row is its first point", kGridBottomPole, 8, 6, XYZ{20, 2, 1}},
  };
  for (const Case& c : cases) {
    Surface* s = NewSurface();
    SetPoints(s, Grid(3, 3, [](int i, int j) { return XYZ{float(j), float(i), 0}; }));
    // The offsets differ from row to row and column to column, so a seam or pole would come apart
    // if its points were simply added up. The surface takes over the released mesh.
    s->edit_mesh = Grid(3, 3, [](int i, int j) { return XYZ{10.0f * i + j, 0, 1}; }).release();
    s->grid_flags = c.flags;
    const XYZMatrix* drawn = s->GetDrawPoints();
    ASSERT_NE(drawn, s->points) << c.what;
    ExpectNear(drawn->Points()[c.point], drawn->Points()[c.sameAs], c.what);
    ExpectNear(drawn->Points()[c.sameAs], c.want, c.what);
    ExpectNear(s->points->Points()[8], XYZ{2, 2, 0}, "the control grid keeps its points");
    s->Remove();
    TreeNode::Free(s);
  }
  Surface* s = NewSurface();
  // The default grid is 10 x 10, so a 2 x 2 mesh does not fit it.
  s->edit_mesh = Grid(2, 2, [](int, int) { return XYZ{1, 1, 1}; }).release();
  EXPECT_EQ(s->GetDrawPoints(), s->points) << "a mesh of another size is ignored";
}

TEST_F(SurfaceGrid, TheMaterialsDisplacementMapMovesPointsAlongTheirNormals) {
  auto* holder = new Holder(root_);
  holder->Initialize();
  // The range maps byte 0 to a shift of 0 and byte 255 to a shift of 2.
  auto* material = MakeAs<Material>("m", "Material { displace_min = 0; displace_max = 2; }", holder);
  auto* map = MakeAs<Texture>("map", "Texture { }", material);
  // Left half 0, right half 255 in the first byte.
  std::vector<uint8_t> pixels(2 * 1 * 4, 0);
  // A pixel takes four bytes, so index 4 is the first byte of the second pixel.
  pixels[4] = 255;
  ASSERT_TRUE(map->SetTexture(pixels, 2, 1, kV3dTextureRGBA, false));
  material->displace_map = map;
  holder->material = material;
  // The coordinates need the same rows and columns as the surface below, or the map is not
  // applied.
  holder->coords.reset(NewXYMatrix(2, 3));
  XYMatrix* coords = holder->coords.get();
  GetTexCoord(coords, 0);

  Surface* s = HeldSurface(holder);
  // Set before Initialize, so the grid has the 2 x 3 size of the coordinates from the start.
  s->i_num = 2;
  s->j_num = 3;
  s->Initialize();
  const XYZMatrix* drawn = s->GetDrawPoints();
  ASSERT_NE(drawn, s->points);
  // u = 0 reads the left pixel, 0.5 and 1 the right one; normals are +z.
  ExpectNear(drawn->Points()[0], XYZ{0, 0, 0}, "u = 0");
  ExpectNear(drawn->Points()[1], XYZ{0.1f, 0, 2}, "u = 0.5");
  ExpectNear(drawn->Points()[5], XYZ{0.2f, 0.1f, 2}, "u = 1");
  EXPECT_TRUE(s->grid_flags & kGridDisplaced);
  // Takes the displaced mark away together with the draw grid, and reaches the holder's caches
  // too.
  s->ClearInternalPoints();
  EXPECT_FALSE(s->grid_flags & kGridDisplaced);
  EXPECT_GT(holder->cleared, 0);

  holder->coords.reset(NewXYMatrix(3, 3));
  EXPECT_EQ(s->GetDrawPoints(), s->points) << "coordinates of another size: no displacement";
  // The map was put straight into the field, so it is taken out the same way before the tree is
  // freed.
  material->displace_map = nullptr;
}

TEST_F(SurfaceGrid, RangeChangesDropTheShapesCaches) {
  auto* holder = new Holder(root_);
  holder->Initialize();
  Surface* s = HeldSurface(holder);
  s->Initialize();
  // Counted after Initialize, so that clearing done during set-up does not blur the step of
  // exactly one.
  const int before = holder->cleared;
  Change(s, s->end_j, 3);
  EXPECT_EQ(holder->cleared, before + 1);
  holder->style = 0x201;
  EXPECT_EQ(s->GetStyle(), 0x201u);
  // A surface with no holder above it reports style 0.
  EXPECT_EQ(NewSurface()->GetStyle(), 0u);
}

TEST_F(SurfaceGrid, NormalsOfAFlatGridFaceUpAndAreCached) {
  Surface* s = NewSurface("i_num = 3; j_num = 4;");
  XYZMatrix* vertex = s->GetNormals();
  ASSERT_NE(vertex, nullptr);
  EXPECT_EQ(s->GetNormals(), vertex);
  XYZMatrix* faces = s->GetFaceNormal();
  ASSERT_NE(faces, nullptr);
  for (int64_t k = 0; k < faces->PointCount(); ++k) ExpectNear(faces->Points()[k], XYZ{0, 0, 1}, "face normal");
  // The crease angle is in radians; about half a turn lets faces at any slope be averaged.
  XYZStream* corners = s->GetPosNormals(3.1415926);
  // Four corners for each of the 2 * 3 cells, 24 in all.
  ASSERT_EQ(corners->count, 4 * 2 * 3);
  for (int k = 0; k < corners->count; ++k) ExpectNear((*corners)[k], XYZ{0, 0, 1}, "corner normal");
  Matrix4 scale;
  scale_3d(1, 1, 3, scale);
  XYZStream* scaled = s->GetScaledPosNormals(3.1415926, &scale);
  ASSERT_NE(scaled, corners);
  // The result is not brought back to unit length: (0, 0, 1) becomes (0, 0, 3).
  ExpectNear((*scaled)[5], XYZ{0, 0, 3}, "turned by the scale");
  EXPECT_EQ(s->GetScaledPosNormals(3.1415926, &scale), scaled) << "cached";
  // Drops the normal caches, so vertex, corners and scaled must not be read after this call.
  s->ClearInternalPoints();
  EXPECT_EQ(s->vertexNormals, nullptr);
  EXPECT_EQ(s->cornerNormals, nullptr);
  EXPECT_EQ(s->transformedCornerNormals, nullptr);
}

TEST_F(SurfaceGrid, CornerNormalsAverageOnlyWithinTheCreaseAngle) {
  // A roof: the first cell column rises along x, the second falls.
  Surface* s = NewSurface();
  SetPoints(s, Grid(2, 3, [](int i, int j) { return XYZ{float(j), float(i), j == 1 ? 1.0f : 0.0f}; }));
  const XYZStream* sharp = s->GetPosNormals(0);
  // Copied by value, because the stream it comes from is dropped below.
  const XYZ face = (*sharp)[0];
  ExpectNear((*sharp)[1], face, "no crease smoothing at angle 0");
  // Drops the corner normals made for angle 0, so that the next call works them out for the wider
  // angle.
  s->ClearPointNormals();
  const XYZStream* smooth = s->GetPosNormals(3.1415926);
  // The corner on the ridge averages both slopes: straight up.
  ExpectNear((*smooth)[1], XYZ{0, 0, 1}, "ridge corner");
  ExpectNear((*smooth)[0], face, "outer corner keeps its face normal");
}

TEST_F(SurfaceGrid, WritingWhileEditingAddsTheEditMeshOnlyToTheWrittenPoints) {
  Surface* s = NewSurface();
  SetPoints(s, Grid(1, 2, [](int, int j) { return XYZ{float(j), 0, 0}; }));
  s->edit_mesh = Grid(1, 2, [](int, int) { return XYZ{0, 0, 40}; }).release();
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  int lines = 0;
  // Nothing but 0 and 1 occurs in the control points, so a 40 in the text comes from the mesh.
  s->WriteToFileWhenEditing(nullptr, nullptr, root_, f, lines, 0, 0);
  // A stream open for both needs a reposition between writing and reading.
  std::rewind(f);
  std::string text;
  // An int holds every byte value and EOF apart; a char could not.
  for (int c; (c = std::fgetc(f)) != EOF;) text += char(c);
  std::fclose(f);
  EXPECT_NE(text.find("40"), std::string::npos) << text;
  ExpectNear(s->points->Points()[1], XYZ{1, 0, 0}, "the control grid is unchanged");
}

TEST_F(SurfaceGrid, AnInBetweenSurfaceBlendsTheDrawGrids) {
  Surface* a = NewSurface("i_num = 2; j_num = 2;");
  Surface* b = MakeAs<Surface>("b", "Surface { i_num = 3; j_num = 2; }");
  Surface* blend = MakeInBetweenSurface(a, b, 0.5f, root_);
  ASSERT_NE(blend, nullptr);
  EXPECT_EQ(blend->GetDrawPoints()->rows, 3);
  EXPECT_EQ(blend->points, nullptr) << "the blend is a draw grid only";
  // The blend takes the larger row count, 3. The last point is at y = 0.1 in a and 0.2 in b, so
  // halfway gives 0.15, while x is 0.1 in both.
  ExpectNear(blend->GetDrawPoints()->Points()[5], XYZ{0.1f, 0.15f, 0}, "last point");
  EXPECT_EQ(MakeInBetweenSurface(a, nullptr, 0.5f, root_), nullptr);
}

}  // namespace
}  // namespace surface_test
