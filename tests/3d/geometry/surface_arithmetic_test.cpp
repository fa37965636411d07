/*
 * Checks the arithmetic behind surface grids without drawing anything: colour lookup and fill,
 * texture coordinates, blending, normals, plane heights, cubic patches and modifiers. Small
 * builders turn literal lists into engine streams and matrices, the tests pass their raw pointers
 * to the functions, and Owned holds both the inputs and the grids that come back. Grids are stored
 * row by row, so the expectations reach point (i, j) at i * columns + j. Most tests run a table of
 * cases, and the label streamed into each expectation tells which row failed.
 */
#include "engine/3d/geometry/surface_arithmetic.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/vector/modifiers/modifier.h"
#include "tests/3d/geometry/surface_test_support.h"

namespace surface_test {
namespace {

// Expected wherever a lookup or fill finds no colour of its own. Its three channels differ, so a
// result with red and blue exchanged would not pass.
constexpr RGBA kText{0x56, 0x34, 0x12, 255};
constexpr RGBA kRed{255, 0, 0, 255};
constexpr RGBA kGreen{0, 255, 0, 255};
constexpr RGBA kBlue{0, 0, 255, 255};

// An empty list is allowed and gives a stream of count 0, which the lookup test needs as a case of
// its own.
Owned<ColorStream> Colours(std::vector<RGBA> colours) {
  Owned<ColorStream> s(NewColorStream(int(colours.size())));
  for (size_t k = 0; k < colours.size(); ++k) (*s)[int(k)] = colours[k];
  return s;
}

Owned<IntegerStream> Integers(std::vector<int> values) {
  Owned<IntegerStream> s(NewIntegerStream(int(values.size())));
  for (size_t k = 0; k < values.size(); ++k) (*s)[int(k)] = values[k];
  return s;
}

// Fills the matrix row by row. The copy runs for as long as the list does, so the list must not
// hold more than rows * columns colours.
Owned<ColorMatrix> ColourGrid(int rows, int columns, std::vector<RGBA> colours) {
  Owned<ColorMatrix> m(NewColorMatrix(rows, columns));
  std::copy(colours.begin(), colours.end(), m->Colors());
  return m;
}

std::vector<RGBA> ColoursOf(ColorMatrix* m) { return {m->Colors(), m->Colors() + m->rows * m->columns}; }

using SurfaceArithmetic = SurfaceFixture;

TEST_F(SurfaceArithmetic, GetColorPicksByIndexOrPositionAndFallsBackToTheWindowText) {
  const Owned<ColorStream> three = Colours({kRed, kGreen, kBlue});
  const Owned<ColorStream> none = Colours({});
  const Owned<IntegerStream> index = Integers({2, -1, 5});
  struct Case {
    const ColorStream* colours;
    const IntegerStream* index;
    int k;
    RGBA want;
  };
  // Without an index, k is held to the range of the stream: 7 gives the last colour and -3 the
  // first, while an empty stream gives RGBA{}. With the index {2, -1, 5}, k = 0 reads entry 2,
  // blue. The text colour answers for the entry -1, for the entry 5 past three colours, and for k
  // = 3 past the index itself.
  const Case cases[] = {
      {three.get(), nullptr, 7, kBlue},   {three.get(), nullptr, 1, kGreen}, {three.get(), nullptr, -3, kRed},
      {none.get(), nullptr, 0, RGBA{}},   {three.get(), index.get(), 0, kBlue}, {three.get(), index.get(), 1, kText},
      {three.get(), index.get(), 2, kText}, {three.get(), index.get(), 3, kText},
  };
  for (const Case& c : cases) {
    RGBA got;
    GetColor(c.colours, c.index, c.k, got);
    EXPECT_EQ(got, c.want) << "k " << c.k << (c.index ? " indexed" : "");
    unsigned char bytes[4];
    // The overload for raw bytes has to agree with the RGBA one, in the byte order in which RGBA
    // is stored.
    GetColor(c.colours, c.index, c.k, bytes);
    EXPECT_EQ(std::memcmp(bytes, &c.want, 4), 0) << "bytes, k " << c.k;
  }
}

TEST_F(SurfaceArithmetic, InternalColorsTileKeepStretchAndCutByFaceStyle) {
  const RGBA black{0, 0, 0, 255};
  const RGBA white{255, 255, 255, 255};
  struct Case {
    const char* what;
    Owned<ColorMatrix> source;
    unsigned long style;
    int rows, columns;
    std::vector<RGBA> want;
  };
  // Stretching divides by the target count, not by the count less one, and drops the fraction:
  // black to white over four columns gives 255 * j / 4, that is 0, 63, 127, 191. Three rows give
  // 0, 85, 170. The last source colour is therefore not reached. A source longer than the target
  // is cut instead, and a copy taken as is leaves the points it doesn't cover in the text colour.
  Case cases[] = {
      {"tiled 2 x 2 into 3 x 3", ColourGrid(2, 2, {kRed, kGreen, kBlue, white}), 0x80, 3, 3,
       {kRed, kGreen, kRed, kBlue, white, kBlue, kRed, kGreen, kRed}},
      {"as is", ColourGrid(1, 1, {kRed}), 0x100, 2, 2, {kRed, kText, kText, kText}},
      {"no source", nullptr, 0, 1, 2, {kText, kText}},
      {"row stretched", ColourGrid(1, 2, {black, white}), 0, 1, 4,
       {black, RGBA{63, 63, 63, 255}, RGBA{127, 127, 127, 255}, RGBA{191, 191, 191, 255}}},
      {"row cut", ColourGrid(1, 3, {kRed, kGreen, kBlue}), 0, 1, 2, {kRed, kGreen}},
      {"column repeated, rows stretched", ColourGrid(2, 1, {black, white}), 0, 3, 2,
       {black, black, RGBA{85, 85, 85, 255}, RGBA{85, 85, 85, 255}, RGBA{170, 170, 170, 255},
        RGBA{170, 170, 170, 255}}},
  };
  for (Case& c : cases) {
    Owned<ColorMatrix> target(NewColorMatrix(c.rows, c.columns));
    GetInternalColors(c.source.get(), target.get(), c.style);
    EXPECT_EQ(ColoursOf(target.get()), c.want) << c.what;
  }
}

TEST_F(SurfaceArithmetic, InternalColorsOfAColourGridAreBilinear) {
  // Red of a 2 x 2 grid: 0, 100 over 200, 250.
  const unsigned char grid[16] = {0, 0, 0, 255, 100, 0, 0, 255, 200, 0, 0, 255, 250, 0, 0, 255};
  ColorMatrix* target = NewColorMatrix(3, 3);
  const Owned<ColorMatrix> owned(target);
  GetInternalColors(grid, 2, 2, target);
  const std::vector<RGBA> colours = ColoursOf(target);
  // Here the corners of the grid land on the corners of the target, unlike the stretch in the test
  // above. The middle is (0 + 100 + 200 + 250) / 4 = 137.5, stored as 137, and the middle of the
  // right edge is (100 + 250) / 2 = 175.
  const int reds[9] = {0, 50, 100, 100, 137, 175, 200, 225, 250};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(colours[size_t(k)].red, reds[k]) << "point " << k;
}

TEST_F(SurfaceArithmetic, TextureCoordinatesByArcLengthEvenAndMirrored) {
  // The columns stand at x = 0, 1 and 3, so the second one lies a third of the way along the row
  // by length, though halfway by count.
  const Owned<XYZMatrix> uneven = Grid(2, 3, [](int i, int j) { return XYZ{j == 2 ? 3.0f : float(j), float(i), 0}; });
  const Owned<XYMatrix> arc(GetTexCoord(uneven.get()));
  ASSERT_NE(arc, nullptr);
  const XY* uv = arc->Points();
  EXPECT_FLOAT_EQ(uv[1].x, 1 / 3.0f);
  EXPECT_FLOAT_EQ(uv[2].x, 1);
  EXPECT_FLOAT_EQ(uv[4].y, 1);
  // A single row has no extent in the other direction, and the answer is null rather than a grid.
  EXPECT_EQ(GetTexCoord(Grid(1, 3, [](int, int j) { return XYZ{float(j), 0, 0}; }).get()), nullptr);

  XYMatrix* even = NewXYMatrix(3, 5);
  const Owned<XYMatrix> ownedEven(even);
  GetTexCoord(even, 0);
  // Even spacing counts points only: row 1 of 3 and column 2 of 5 give (2 / 4, 1 / 2).
  EXPECT_EQ(even->Points()[1 * 5 + 2], (XY{0.5f, 0.5f}));
  // The other layout turns the coordinates: at the last column of the middle row v is 0 and u is
  // 0.5, where the first layout has u = 1.
  GetTexCoord(even, 1);
  EXPECT_EQ(even->Points()[1 * 5 + 4], (XY{0.5f, 0}));

  struct Case {
    int across;
    std::vector<float> u;
  };
  // With two tiles u runs up to 1 and back to 0. Five columns leave four intervals, so nine tiles
  // act as four: each interval then holds one whole tile and u alternates between 0 and 1.
  // Unlimited, column 1 would stand at 9 / 4 tiles.
  const Case cases[] = {{1, {0, 0.25f, 0.5f, 0.75f, 1}}, {2, {0, 0.5f, 1, 0.5f, 0}}, {9, {0, 1, 0, 1, 0}}};
  for (const Case& c : cases) {
    XYMatrix* mirrored = NewXYMatrix(2, 5);
    const Owned<XYMatrix> owned(mirrored);
    MirrorTexCoord(mirrored, 1, c.across);
    for (int j = 0; j < 5; ++j) {
      EXPECT_FLOAT_EQ(mirrored->Points()[j].x, c.u[size_t(j)]) << "across " << c.across << " column " << j;
      EXPECT_FLOAT_EQ(mirrored->Points()[5 + j].y, 1) << "second row";
    }
  }
}

TEST_F(SurfaceArithmetic, InBetweenOfGridsOfDifferentSizesTakesTheLargerSize) {
  const Owned<XYZMatrix> small = Grid(3, 3, [](int i, int j) { return XYZ{float(j), float(i), 0}; });
  const Owned<XYZMatrix> large = Grid(5, 4, [](int i, int j) { return XYZ{float(j), float(i), 10}; });
  const Owned<XYZMatrix> blend(MakeInBetween_3d(small.get(), large.get(), 0.5f));
  ASSERT_NE(blend, nullptr);
  EXPECT_EQ(blend->rows, 5);
  EXPECT_EQ(blend->columns, 4);
  // The last points of both grids meet, whatever their sizes: halfway between (2, 2, 0) and (3, 4,
  // 10) is (2.5, 3, 5).
  ExpectNear(blend->Points()[4 * 4 + 3], XYZ{2.5f, 3, 5}, "last point");
  // Row 2, column 1 of the 5 x 4 result falls on x = 1 * 2 / 3 and y = 2 * 2 / 4 = 1 in the small
  // grid. Averaged with (1, 2, 10) of the large one, that gives the expected values.
  ExpectNear(blend->Points()[2 * 4 + 1], XYZ{(2 / 3.0f + 1) / 2, 1.5f, 5}, "resampled point");
  EXPECT_EQ(MakeInBetween_3d(small.get(), nullptr, 0.5f), nullptr);

  // The overload with one grid and a factor multiplies each coordinate, so the last point (2, 2,
  // 0) becomes (4, 4, 0).
  const Owned<XYZMatrix> scaled(MakeInBetween_3d(small.get(), 2));
  ExpectNear(scaled->Points()[8], XYZ{4, 4, 0}, "scaled");

  const float line[6] = {0, 0, 0, 2, 4, 6};
  Owned<GeoStream> stream(NewGeoStream(6));
  std::copy(line, line + 6, stream->Elements());
  const Owned<GeoStream> three(adjust_point_num(3, 3, stream.get()));
  // Six floats are two points of three coordinates. Resampled to three points they make nine
  // floats, and element 4 is the y of the new middle point, (0 + 4) / 2 = 2.
  ASSERT_EQ(three->count, 9);
  EXPECT_FLOAT_EQ((*three)[4], 2);
  EXPECT_EQ(adjust_point_num(-1, 3, stream.get()), nullptr);
}

TEST_F(SurfaceArithmetic, FlatGridNormalsPointDownEverywhereAndCoincidingNeighboursAreReplaced) {
  // x grows with the column, z with the row.
  for (auto [rows, columns] : {std::pair{3, 4}, std::pair{2, 2}, std::pair{2, 5}}) {
    // The normal is the column direction crossed with the row direction: (0.5, 0, 0) x (0, 0,
    // 0.25) points along -y. The different steps make sure that the result is brought to unit
    // length. In the 2 x 2 grid each point is a corner, so neighbours exist on one side only.
    const Owned<XYZMatrix> grid = Grid(rows, columns, [](int i, int j) { return XYZ{0.5f * j, 0, 0.25f * i}; });
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < columns; ++j) {
        const std::string at = std::to_string(rows) + "x" + std::to_string(columns) + " (" + std::to_string(i) +
                               ", " + std::to_string(j) + ")";
        ExpectNear(GetPointNormal(i, j, grid.get()), XYZ{0, -1, 0}, "GetPointNormal " + at);
        ExpectNear(PointNormal(i, j, grid.get()), XYZ{0, -1, 0}, "PointNormal " + at);
      }
  }
  Owned<XYZMatrix> pinched = Grid(3, 3, [](int i, int j) { return XYZ{0.5f * j, 0, 0.25f * i}; });
  // The step to the east now has length zero and gives no direction, so the normal has to come
  // from the neighbours that remain.
  pinched->Points()[1] = pinched->Points()[0];
  ExpectNear(PointNormal(0, 0, pinched.get()), XYZ{0, -1, 0}, "first point with its east neighbour on it");
  // Valid indices end at 2 here. A row or column past the end gives the zero vector, which a
  // caller can tell from any real normal.
  ExpectNear(GetPointNormal(3, 0, pinched.get()), XYZ{0, 0, 0}, "out of range");
  ExpectNear(PointNormal(0, 3, pinched.get()), XYZ{0, 0, 0}, "out of range");
}

TEST_F(SurfaceArithmetic, QuadNormalsAndPlaneHeights) {
  // With the first edge of length zero the normal comes from the remaining points: (1, 0, 0) x (0,
  // 1, 0) is +z.
  ExpectNear(GetNormal(XYZ{0, 0, 0}, XYZ{0, 0, 0}, XYZ{1, 0, 0}, XYZ{0, 1, 0}), XYZ{0, 0, 1}, "p2 on p1");
  struct Case {
    const char* what;
    XYZ p[4];
    float x, y, want;
  };
  // The quad only defines a plane, so (7, -3) far outside it still has height 2. Four equal points
  // define none and give kUnsetValue. A vertical plane has no single height over a point, and the
  // answer there is 0.
  const Case cases[] = {
      {"horizontal", {{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}}, 7, -3, 2},
      {"degenerate", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, 0, 0, kUnsetValue},
      {"z = x", {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 0}}, 0.5f, 0.3f, 0.5f},
      {"vertical", {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, 0.5f, 0.3f, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(PlaneDepthAt(c.x, c.y, c.p[0], c.p[1], c.p[2], c.p[3]), c.want, 1e-5) << c.what;
}

TEST_F(SurfaceArithmetic, CubicPatchesSampleEachPatchAndShareTheirEdges) {
  struct Case {
    int rows, columns, steps;
    int wantRows, wantColumns;
  };
  // Each patch needs 4 x 4 control points and neighbouring patches share an edge, so a direction
  // with n points has (n - 3) * steps + 1 samples: six rows at ten steps give 31, five columns 21.
  // Fewer than four rows, or no steps, give null, which the table marks with zero counts.
  const Case cases[] = {{4, 4, 6, 7, 7}, {5, 4, 6, 13, 7}, {6, 5, 10, 31, 21}, {3, 4, 6, 0, 0}, {4, 4, 0, 0, 0}};
  for (const Case& c : cases) {
    const Owned<XYZMatrix> control = Grid(c.rows, c.columns, [](int i, int j) { return XYZ{float(j), float(i), 0}; });
    const Owned<XYZMatrix> points(CubicSurfaceInternalPoints(control.get(), c.steps, kCubicBSpline, nullptr));
    if (c.wantRows == 0) {
      EXPECT_EQ(points, nullptr) << c.rows << " x " << c.columns << " steps " << c.steps;
      continue;
    }
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->rows, c.wantRows);
    EXPECT_EQ(points->columns, c.wantColumns);
    // A B-spline reproduces a linear grid between its inner control points.
    ExpectNear(points->Points()[0], XYZ{1, 1, 0}, "first sample");
    ExpectNear(points->Points()[points->PointCount() - 1], XYZ{float(c.columns - 2), float(c.rows - 2), 0},
               "last sample");
  }

  // Catmull-Rom passes through the inner control points; a sharp point
  // bends the patch but keeps it there.
  const Owned<XYZMatrix> bumpy = Grid(4, 4, [](int i, int j) { return XYZ{float(j), float(i), 0.3f * i * j + j * j}; });
  const Owned<XYZMatrix> smooth(CubicSurfaceInternalPoints(bumpy.get(), 6, kCubicCatmullRom, nullptr));
  ExpectNear(smooth->Points()[0], bumpy->Points()[5], "corner (1, 1)");
  // One patch at six steps has 7 x 7 samples, so 6 * 7 + 6 is the last one. Control point 10 of
  // the 4 x 4 grid is (2, 2).
  ExpectNear(smooth->Points()[6 * 7 + 6], bumpy->Points()[10], "corner (2, 2)");
  Owned<IntMatrix> sharp(NewIntMatrix(4, 4));
  // Marks control point (1, 1), where the patch starts, as sharp.
  sharp->Values()[5] = 1;
  const Owned<XYZMatrix> creased(CubicSurfaceInternalPoints(bumpy.get(), 6, kCubicCatmullRom, sharp.get()));
  ExpectNear(creased->Points()[0], bumpy->Points()[5], "sharp corner");
  // Sample 7 opens the second row of samples, one step away from the sharp corner. The corner
  // itself stays put, so the bend shows only beside it.
  EXPECT_NE(creased->Points()[7].z, smooth->Points()[7].z);
}

// Moves every point one along x.
class Shift : public Modifier {
 public:
  using Modifier::Modifier;
  using Modifier::Modify;
  // The grid and stream overloads below call this for each point in place, so all three move
  // points alike.
  void Modify(XYZ& p) override { p.x += 1; }
  void Modify(XYZMatrix* grid) override {
    for (int64_t k = 0; k < grid->PointCount(); ++k) Modify(grid->Points()[k]);
  }
  void Modify(XYZStream* s) override {
    for (int k = 0; k < s->count; ++k) Modify((*s)[k]);
  }
};

TEST_F(SurfaceArithmetic, ModifiersWorkOnCopiesInListOrder) {
  Owned<XYZMatrix> grid = Grid(2, 2, [](int i, int j) { return XYZ{float(j), float(i), 0}; });
  unsigned char modified = 9;
  const ModifierList empty;
  // With nothing to apply, the very grid passed in comes back, not a copy, so the result must not
  // be freed as a new one. The flag starts at 9 to show that it is written, not just left alone.
  EXPECT_EQ(ModifyPoints(&empty, grid.get(), modified), grid.get());
  EXPECT_EQ(modified, 0);
  // The array overload has no grid to hand back, and answers null when there is no list.
  EXPECT_EQ(ModifyPoints(nullptr, 2, grid->Points()), nullptr);

  auto* shift = new Shift(0, nullptr, nullptr);
  // The same modifier stands in the list twice and is applied twice: x = 1 becomes 3.
  const ModifierList twice{shift, shift};
  const Owned<XYZMatrix> moved(ModifyPoints(&twice, grid.get(), modified));
  EXPECT_EQ(modified, 1);
  ExpectNear(moved->Points()[3], XYZ{3, 1, 0}, "moved grid");
  ExpectNear(grid->Points()[3], XYZ{1, 1, 0}, "original grid");
  const Owned<XYZStream> stream(ModifyPoints(&twice, 4, grid->Points()));
  ExpectNear((*stream)[1], XYZ{3, 0, 0}, "moved array");
  XYZ one{0, 0, 0};
  // Unlike the grid and array calls, this one changes the point it is given.
  ModifyPoint(&twice, one);
  EXPECT_EQ(one.x, 2);
  // Freed once by hand after its last use, although the list names it twice.
  TreeNode::Free(shift);
}

}  // namespace
}  // namespace surface_test
