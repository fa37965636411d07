// The fill kinds: rainbows, colour meshes and textures, their geometry and
// the pixels they paint into a shape.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/app_image_files.h"
#include "engine/platform/draw/texture_style.h"
#include "engine/platform/image/image_create.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value.h"
#include "engine/vector/fills/rainbow_drawing.h"
#include "engine/vector/fills/v_fill_mesh.h"
#include "engine/vector/fills/v_fill_texture.h"
#include "engine/vector/v_graph.h"
#include "engine/vector/v_shape.h"
#include "tests/vector/vector_kinds_test_support.h"
#include "tests/vector/vector_pixels_test_support.h"

namespace {

// The tests attach rainbow, mesh and texture fills to square shapes, then check their geometry,
// their values or the pixels they paint. A fill is made with a shape as its parent and becomes the
// one that shape paints with through TakeFill(). Pixel tests create a recording surface first,
// draw the shape at that surface's size and read single pixels back. Positions of shapes and
// rainbows are shares of the drawing, from 0 to 1, while pixel checks count from the top left.
class FillKinds : public VectorKindsFixture {
 protected:
  // A square outline from (x, y).
  VShape* Square(NamedObject* parent, float x, float y, float side) {
    // The fifth point repeats the first, which closes the outline.
    return Shape(parent, {{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}, {x, y, 0}});
  }
  void Draw(VShape* shape, WH size) {
    XY origin{0, 0};
    shape->DrawSelf(origin, size);
  }
};

// Alpha is not compared, so a wrong alpha alone would pass.
void ExpectNear(os::Color32 seen, RGBA wanted, int tolerance, const char* where) {
  EXPECT_NEAR(seen.r, wanted.red, tolerance) << where;
  EXPECT_NEAR(seen.g, wanted.green, tolerance) << where;
  EXPECT_NEAR(seen.b, wanted.blue, tolerance) << where;
}

TEST(ConicalSweeps, EachPairOfColoursSweepsItsShareOfTheTurn) {
  // Three colours make two pairs, so each sweep gets half the turn: an angle of pi and 150 of the
  // 300 steps.
  const std::vector<ConicalSweep> even = ConicalSweeps(3, {});
  ASSERT_EQ(even.size(), size_t(2));
  for (const ConicalSweep& sweep : even) {
    EXPECT_EQ(sweep.steps, 150);
    EXPECT_NEAR(sweep.angle, 3.1415926, 1e-6);
  }
  // Given shares set the steps directly: 0.25 × 300 = 75. The 1.5 is cut to 1 and gives 300.
  const float shares[] = {0.25f, 1.5f};
  const std::vector<ConicalSweep> shared = ConicalSweeps(3, shares);
  EXPECT_EQ(shared[0].steps, 75);
  EXPECT_EQ(shared[1].steps, 300) << "a share above 1 is taken as 1";
  // One colour has no pair to sweep between.
  EXPECT_TRUE(ConicalSweeps(1, {}).empty());
}

// The polygon count can be traced as two radius steps between three colours plus the outer ring,
// three rings in all, with one quad per edge: 3 × 3 = 9.
TEST(RainbowQuads, TheStylesCoverTheUnitSquare) {
  ColorEvolvement evolve;
  const RGBA colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  evolve.SetValue(colours, {});
  // Linear: the part before the start, one band per pair, the part after.
  EXPECT_EQ(RainbowQuads({kVFillLinear, {0, 0.5f}, {1, 0.5f}, 30}, colours, evolve).size(), size_t(4));
  // Polygon: a ring of quads for every radius step and the outer ring.
  EXPECT_EQ(RainbowQuads({kVFillPolygon, {0.5f, 0.5f}, {1, 0.5f}, 3}, colours, evolve).size(), size_t(9));
  // Conical: 149 wedges for each of two sweeps.
  EXPECT_EQ(RainbowQuads({kVFillConical, {0.5f, 0.5f}, {1, 0.5f}, 30}, colours, evolve).size(), size_t(298));
  EXPECT_TRUE(RainbowQuads({kVFillNone, {0, 0}, {1, 0}, 30}, colours, evolve).empty());
}

TEST(RainbowQuads, ARainbowOfMoreQuadsThanAreDrawnMakesNone) {
  ColorEvolvement evolve;
  std::vector<RGBA> many(2000, RGBA{1, 2, 3, 255});
  evolve.SetValue(many, {});
  // 2000 colours with 4096 edges would need 2000 × 4096 = 8,192,000 quads. Such a rainbow is
  // dropped whole, not cut short.
  EXPECT_TRUE(RainbowQuads({kVFillPolygon, {0.5f, 0.5f}, {1, 0.5f}, 4096}, many, evolve).empty());
  std::vector<float> shares(1999, 1.0f);
  // Full shares give each of the 1999 sweeps 300 steps, so the conical style runs over the limit
  // as well.
  evolve.SetValue(many, shares);
  EXPECT_TRUE(RainbowQuads({kVFillConical, {0.5f, 0.5f}, {1, 0.5f}, 30}, many, evolve).empty());
  // Too many edges alone are no reason to refuse: 100000 becomes 4096, and three colours make
  // three rings of that many quads.
  EXPECT_EQ(RainbowQuads({kVFillPolygon, {0.5f, 0.5f}, {1, 0.5f}, 100000}, std::span(many).first(3), evolve).size(),
            size_t(3 * 4096)) << "edges are taken up to 4096";
}

TEST_F(FillKinds, ALinearRainbowRunsAcrossTheShapesBox) {
  PixelDrawGC gc(40, 10);
  VShape* shape = Square(Graph(root_, 40, 10), 0, 0, 1);
  auto* rainbow = new VFillRainbow(nullptr, shape);
  rainbow->startPos = XY{0, 0.5f};
  rainbow->endPos = XY{1, 0.5f};
  const RGBA colours[] = {{255, 0, 0, 255}, {0, 0, 255, 255}};
  rainbow->colours.SetValue(colours, {});
  shape->TakeFill(rainbow);
  Draw(shape, WH{40, 10});
  ExpectNear(gc.At(0, 5), {255, 0, 0, 255}, 12, "left");
  // Pixel 20 is halfway across the 40, so red and blue each stand near 127.
  ExpectNear(gc.At(20, 5), {127, 0, 127, 255}, 12, "middle");
  ExpectNear(gc.At(39, 5), {0, 0, 255, 255}, 12, "right");
}

TEST_F(FillKinds, AConicalRainbowTurnsAboutItsStart) {
  PixelDrawGC gc(40, 40);
  VShape* shape = Square(Graph(root_, 40, 40), 0, 0, 1);
  auto* rainbow = new VFillRainbow(nullptr, shape);
  rainbow->style = kVFillConical;
  rainbow->startPos = XY{0.5f, 0.5f};
  rainbow->endPos = XY{1, 0.5f};
  const RGBA colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  rainbow->colours.SetValue(colours, {});
  shape->TakeFill(rainbow);
  // The sweep goes downwards from the right. Row 21 lies just below the middle and so just past
  // the start; a pixel just above the middle would be near the blue end.
  Draw(shape, WH{40, 40});
  // Half a turn from red at the right to green at the left, then on to blue.
  ExpectNear(gc.At(39, 21), {255, 0, 0, 255}, 20, "start of the sweep");
  ExpectNear(gc.At(1, 20), {0, 255, 0, 255}, 20, "half a turn");
  // Three quarters of the turn is halfway from green to blue, so blue should be near 127.
  EXPECT_GT(gc.At(20, 1).b, 100) << "three quarters, on the way to blue";
}

TEST_F(FillKinds, TransformsTurnARainbowAndMoveAMesh) {
  VShape* shape = Square(Graph(root_, 10, 10), 0, 0, 1);
  auto* rainbow = new VFillRainbow(nullptr, shape);
  rainbow->startPos = XY{0, 0.5f};
  rainbow->endPos = XY{1, 0.5f};
  shape->TakeFill(rainbow);
  Matrix3 quarter;
  // The start (0, 0.5) lies half a box left of the middle. A quarter turn carries it to (0.5, 0),
  // and the end (1, 0.5) to (0.5, 1).
  rotation_2d(1.5707963f, quarter);
  shape->TransformOutline(quarter);
  EXPECT_NEAR(rainbow->startPos.x, 0.5f, 1e-5);
  EXPECT_NEAR(rainbow->startPos.y, 0, 1e-5) << "a quarter turn about the middle of the box";
  EXPECT_NEAR(rainbow->endPos.y, 1, 1e-5);

  auto* mesh = new VFillMesh(nullptr, shape);
  // The mesh is built first so that there are points for the transform to move.
  mesh->BuildMesh(XYWH{0, 0, 1, 1});
  Matrix3 shift;
  translation_2d(2, 3, shift);
  mesh->Transform(shift, shape);
  EXPECT_EQ(mesh->mesh->Points()[0], (XY{2, 3}));
}

TEST_F(FillKinds, AMeshFollowsItsColourMatrix) {
  VShape* shape = Square(Graph(root_, 10, 10), 0, 0, 1);
  auto* mesh = new VFillMesh(nullptr, shape);
  shape->TakeFill(mesh);
  EXPECT_EQ(mesh->PatchRows(), 2) << "two by two without colours";
  // Colours sit on the corners of patches, so 3 × 4 colours span 2 × 3 patches.
  mesh->colors = NewColorMatrix(3, 4);
  EXPECT_EQ(mesh->PatchRows(), 2);
  EXPECT_EQ(mesh->PatchColumns(), 3);
  mesh->BuildMesh(XYWH{0, 0, 1, 1});
  ASSERT_TRUE(mesh->mesh);
  // Each patch adds three rows or columns of points and shares its edge with its neighbour: 3 × 2
  // + 1 = 7 rows and 3 × 3 + 1 = 10 columns.
  EXPECT_EQ(mesh->mesh->rows, 7);
  EXPECT_EQ(mesh->mesh->columns, 10);
}

TEST_F(FillKinds, DamagedMeshesAreRefusedAndTheFillKeepsItsOwn) {
  VShape* shape = Square(Graph(root_, 10, 10), 0, 0, 1);
  auto* mesh = new VFillMesh(nullptr, shape);
  shape->TakeFill(mesh);
  mesh->BuildMesh(XYWH{0, 0, 1, 1});
  XYMatrix* kept = mesh->mesh;
  struct Case {
    void* field;
    void* block;
  };
  // Five rows do not fit the pattern of three per patch plus one, which allows 4 or 7. A single
  // row of colours encloses no patch, and the 100 × 100 matrix is regular but too large.
  XYMatrix* ragged = NewXYMatrix(5, 7);
  ColorMatrix* single = NewColorMatrix(1, 4);
  ColorMatrix* huge = NewColorMatrix(100, 100);
  for (const Case& c : {Case{&mesh->mesh, ragged}, Case{&mesh->colors, single}, Case{&mesh->colors, huge}}) {
    TaggedValue value;
    value.value.p = c.block;
    // The call only asks whether the change is allowed. The field itself must stay as it was,
    // which the checks after the loop confirm.
    EXPECT_FALSE(mesh->AllowAttrChange(c.field, value));
  }
  EXPECT_EQ(mesh->mesh, kept);
  EXPECT_EQ(mesh->colors, nullptr);
  // The refused blocks were never handed to the fill, so the test still has to free them.
  for (void* block : {static_cast<void*>(ragged), static_cast<void*>(single), static_cast<void*>(huge)}) MemFree(block);
}

TEST_F(FillKinds, AMeshWithoutColoursRunsFromRedOverBlueToYellow) {
  PixelDrawGC gc(30, 30);
  VShape* shape = Square(Graph(root_, 30, 30), 0, 0, 1);
  auto* mesh = new VFillMesh(nullptr, shape);
  shape->TakeFill(mesh);
  const std::vector<RGBA> corners = mesh->CornerColours();
  // Two by two patches have 3 × 3 corners, stored row by row: index 2 is the top right and index 6
  // the bottom left.
  ASSERT_EQ(corners.size(), size_t(9));
  EXPECT_EQ(corners[0], (RGBA{255, 0, 0, 255}));
  EXPECT_EQ(corners[2], (RGBA{0, 0, 255, 255}));
  EXPECT_EQ(corners[6], (RGBA{255, 255, 0, 255}));
  Draw(shape, WH{30, 30});
  ExpectNear(gc.At(0, 0), {255, 0, 0, 255}, 20, "top left");
  ExpectNear(gc.At(29, 0), {0, 0, 255, 255}, 20, "top right");
  ExpectNear(gc.At(0, 29), {255, 255, 0, 255}, 20, "bottom left");
}

TEST_F(FillKinds, AMeshIsFittedAgainWhenItsShapesPointsAreDropped) {
  PixelDrawGC gc(40, 40);
  VShape* shape = Square(Graph(root_, 40, 40), 0, 0, 0.5f);
  auto* mesh = new VFillMesh(nullptr, shape);
  shape->TakeFill(mesh);
  Draw(shape, WH{40, 40});
  ASSERT_TRUE(mesh->mesh);
  // This pointer leads into the current mesh block. It is fetched again after the second draw,
  // since fitting may put another block in its place.
  const XY* corners = mesh->mesh->Points();
  const int64_t last = mesh->mesh->PointCount() - 1;
  EXPECT_NEAR(corners[last].x, 0.5f, 1e-4);
  auto* line = dynamic_cast<OutlineCurveLine*>(shape->outline);
  ASSERT_NE(line, nullptr);
  line->SetControlPoints(std::vector<XYZ>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
  // Dropping the shape's points is what makes the next draw fit the mesh again; the corner should
  // then move from 0.5 to 1.
  shape->ClearInternalPoints();
  Draw(shape, WH{40, 40});
  corners = mesh->mesh->Points();
  EXPECT_NEAR(corners[last].x, 1, 1e-4) << "the mesh spans the new outline";
  EXPECT_NEAR(corners[last].y, 1, 1e-4);
}

TEST_F(FillKinds, AMeshShowsItsPictureTintedByItsColours) {
  PixelDrawGC gc(40, 40);
  VShape* shape = Square(Graph(root_, 40, 40), 0, 0, 1);
  auto* mesh = new VFillMesh(nullptr, shape);
  shape->TakeFill(mesh);
  mesh->colors = NewColorMatrix(2, 2);
  // White corners leave the picture's colours as they are, so the first checks can ask for exact
  // pixels.
  for (int k = 0; k < 4; ++k) mesh->colors->Colors()[k] = RGBA{255, 255, 255, 255};
  // Two by two pixels, the bottom row first: blue and white below red and
  // green.
  PixelBlock pixels = NewPixelBlock(4 * sizeof(RGBA));
  auto* rgba = reinterpret_cast<RGBA*>(pixels.get());
  rgba[0] = RGBA{0, 0, 255, 255};
  rgba[1] = RGBA{255, 255, 255, 255};
  rgba[2] = RGBA{255, 0, 0, 255};
  rgba[3] = RGBA{0, 255, 0, 255};
  DataShared* picture =
      CreateSharedImage(*context_.imageFiles->SharedDataPool(), nullptr, std::move(pixels), 2, 2, true, RGBA{});
  ASSERT_NE(picture, nullptr);
  TaggedValue value(KernelType(kKernelImageStruct), ZeroValue());
  value.value.p = picture;
  ASSERT_TRUE(KernelType(kKernelImageStruct)->SetInstanceValue(&mesh->pixmap, value, mesh));
  Draw(shape, WH{40, 40});
  ExpectNear(gc.At(5, 5), {255, 0, 0, 255}, 0, "top left");
  ExpectNear(gc.At(35, 5), {0, 255, 0, 255}, 0, "top right");
  ExpectNear(gc.At(5, 35), {0, 0, 255, 255}, 0, "bottom left");

  // UFlip mirrors the picture; the corner colours tint it.
  mesh->style = kTextureUFlip;
  mesh->colors->Colors()[0] = RGBA{255, 0, 255, 255};
  // The colour was changed inside the matrix, with the field's pointer still the same, so the fill
  // has to be told.
  mesh->WhenAttributeChanged(&mesh->colors);
  Draw(shape, WH{40, 40});
  // The flip brings green to the top left. Magenta has no green, so the product is black at the
  // corner; the tolerance covers the tint fading towards white further in.
  ExpectNear(gc.At(1, 1), {0, 0, 0, 255}, 40, "green under a magenta corner");
  // Between the magenta and the white corners only the tint's green varies. Red has no green to
  // lose, so this pixel can be exact.
  ExpectNear(gc.At(38, 1), {255, 0, 0, 255}, 0, "top right");

  // Two repeats across: the second copy plainly again, or mirrored.
  mesh->style = 0;
  mesh->uNumber = 2;
  mesh->colors->Colors()[0] = RGBA{255, 255, 255, 255};
  mesh->WhenAttributeChanged(&mesh->colors);
  Draw(shape, WH{40, 40});
  // Each copy is 20 pixels wide, so x 25 is 5 pixels into the second one, in its left half.
  // Repeated plainly that half is red; mirrored it shows the picture's right half, green.
  ExpectNear(gc.At(25, 5), {255, 0, 0, 255}, 0, "the second copy's left");
  mesh->style = kTextureMirror;
  mesh->WhenAttributeChanged(&mesh->style);
  Draw(shape, WH{40, 40});
  ExpectNear(gc.At(25, 5), {0, 255, 0, 255}, 0, "the mirrored copy's left");

  // A copy of the fill shares the picture; freed first, it leaves the
  // picture to the fill.
  VGraph* other = Graph(root_, 40, 40);
  auto* copy = dynamic_cast<VFillMesh*>(mesh->Copy(Square(other, 0, 0, 1), nullptr, 0, 1));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->pixmap, mesh->pixmap);
  // The other graph is detached from the root before it is freed, and the copied fill goes with
  // it.
  other->RemoveForDelete();
  TreeNode::Free(other);
  mesh->uNumber = -1;
  Draw(shape, WH{40, 40});
  ExpectNear(gc.At(5, 5), {255, 0, 0, 255}, 0, "the picture stays");
}

TEST(VFillTextureTiles, ATileIsRepeatedOverTheWholeBox) {
  // Part of a tile counts as a whole one: 25 / 10 rounds up to 3 and 15 / 10 to 2.
  EXPECT_EQ(VFillTexture::TilePlaces(XYWH{0, 0, 25, 15}, 10, 10).size(), size_t(6)) << "3 × 2 copies";
  // Places start at the box's own corner, so the second and last tile is at 5 + 10 = 15.
  EXPECT_EQ(VFillTexture::TilePlaces(XYWH{5, 5, 20, 10}, 10, 10).back(), (XY{15, 5}));
  // A tile without width could never fill the box, so it gives no places.
  EXPECT_TRUE(VFillTexture::TilePlaces(XYWH{0, 0, 25, 15}, 0, 10).empty());
  // One-unit tiles over this box would come to 10^12 copies.
  EXPECT_TRUE(VFillTexture::TilePlaces(XYWH{0, 0, 1e6f, 1e6f}, 1, 1).empty()) << "more copies than are drawn";
}

TEST_F(FillKinds, ATiledTexturePaintsItsDrawableAcrossTheShape) {
  PixelDrawGC gc(25, 15);
  VShape* shape = Square(Graph(root_, 25, 15), 0, 0, 1);
  auto* texture = new VFillTexture(nullptr, shape);
  texture->style = kVTextureTile;
  VGraph* tile = Graph(texture, 10, 10);
  // Half of a 10 pixel tile makes a dot of 5 × 5 pixels at each tile's top left. Dots therefore
  // start at x 0, 10 and 20 and at y 0 and 10.
  VShape* dot = Square(tile, 0, 0, 0.5f);
  dot->pen.fillColor = RGBA{240, 240, 40, 255};
  texture->texture = tile;
  // The fill points at the tile, and the tile is told of the fill, as with any reference set by
  // hand in these tests.
  tile->AddRefObject(texture);
  shape->TakeFill(texture);
  Draw(shape, WH{25, 15});
  for (auto [x, y] : {std::pair{1, 1}, std::pair{11, 1}, std::pair{21, 1}, std::pair{1, 11}, std::pair{21, 11}})
    ExpectNear(gc.At(x, y), {240, 240, 40, 255}, 0, "a tile's dot");
  for (auto [x, y] : {std::pair{7, 7}, std::pair{17, 2}, std::pair{3, 7}})
    ExpectNear(gc.At(x, y), {0, 0, 0, 255}, 0, "between the dots");
}

TEST_F(FillKinds, FittedScatteredAndUnderlaidTextures) {
  struct Case {
    uint32_t style;
    int number;
    RGBA centre;
  };
  // Fit stretches the texture's dot over the top left quarter of the box;
  // no scattered copies leave the box in its own fill colour.
  for (const Case& c : {Case{kVTextureFit, 10, {240, 240, 40, 255}},
                        Case{kVTextureRandom | kVTextureUseFillColor, 0, {20, 40, 200, 255}},
                        Case{kVTextureRandom, 0, {0, 0, 0, 255}}}) {
    // Each case gets a new surface, so no pixels carry over from the one before.
    PixelDrawGC gc(20, 20);
    VShape* shape = Square(Graph(root_, 20, 20), 0, 0, 1);
    shape->pen.fillColor = RGBA{20, 40, 200, 255};
    auto* texture = new VFillTexture(nullptr, shape);
    texture->style = c.style;
    texture->number = c.number;
    VGraph* tile = Graph(texture, 4, 4);
    // At its own size the dot would cover only 2 × 2 pixels. Stretched from 4 to 20 it covers 10 ×
    // 10, which is why pixel (6, 6) tells whether the texture was fitted.
    Square(tile, 0, 0, 0.5f)->pen.fillColor = RGBA{240, 240, 40, 255};
    texture->texture = tile;
    tile->AddRefObject(texture);
    shape->TakeFill(texture);
    Draw(shape, WH{20, 20});
    ExpectNear(gc.At(6, 6), c.centre, 0, "inside the top left quarter");
  }
}

TEST_F(FillKinds, InBetweenFillsBlendTheirValuesAndTakeTheOthersStyleFromHalfway) {
  VGraph* graph = Graph(root_, 10, 10);
  VShape* near = Square(graph, 0, 0, 1);
  VShape* far = Square(graph, 0, 0, 1);
  auto* a = new VFillRainbow(nullptr, near);
  a->startPos = XY{0, 0};
  a->edges = 4;
  const RGBA red[] = {{255, 0, 0, 255}, {255, 0, 0, 255}};
  a->colours.SetValue(red, {});
  near->TakeFill(a);
  auto* b = new VFillRainbow(nullptr, far);
  b->style = kVFillConical;
  b->startPos = XY{1, 0.5f};
  b->edges = 7;
  const RGBA blue[] = {{0, 0, 255, 255}, {0, 0, 255, 255}};
  b->colours.SetValue(blue, {});
  far->TakeFill(b);
  VShape* middle = Square(graph, 0, 0, 1);
  // The far side is passed as a shape, and its fill is the one blended in. The new fill is also
  // installed in the third shape.
  auto* made = dynamic_cast<VFillRainbow*>(a->MakeInBetween(far, 0.5f, middle));
  ASSERT_TRUE(made);
  EXPECT_EQ(middle->fill, made);
  EXPECT_EQ(made->style, kVFillConical);
  EXPECT_EQ(made->startPos, (XY{0.5f, 0.25f}));
  // Whole numbers are cut, not rounded: halfway from 4 to 7 is 5.5, which gives 5.
  EXPECT_EQ(made->edges, 5);
  EXPECT_EQ(made->GetFillRGBA(), (RGBA{127, 0, 127, 255}));
  // Below halfway the style stays that of the near side, here the default linear one.
  EXPECT_EQ(dynamic_cast<VFillRainbow*>(a->MakeInBetween(far, 0.4f, Square(graph, 0, 0, 1)))->style, kVFillLinear);

  // Meshes move each corner colour towards the other's.
  auto* m1 = new VFillMesh(nullptr, Square(graph, 0, 0, 1));
  m1->colors = NewColorMatrix(2, 2);
  auto* m2 = new VFillMesh(nullptr, Square(graph, 0, 0, 1));
  VShape* meshShape = dynamic_cast<VShape*>(m2->ParentObject());
  // The mesh must be its shape's fill before the blend, because the blend reaches it only through
  // the shape.
  meshShape->TakeFill(m2);
  m2->colors = NewColorMatrix(3, 3);
  // All nine colours are alike, so the result does not depend on where the 3 × 3 grid is sampled
  // for the 2 × 2 one.
  for (int k = 0; k < 9; ++k) m2->colors->Colors()[k] = RGBA{200, 100, 0, 255};
  auto* mixed = dynamic_cast<VFillMesh*>(m1->MakeInBetween(meshShape, 0.5f, Square(graph, 0, 0, 1)));
  ASSERT_TRUE(mixed && mixed->colors);
  EXPECT_EQ(mixed->PatchRows(), 1) << "this side's grid";
  // The near matrix was left as created, with zero colours, so each part is half the far one: 200
  // gives 100, and alpha 255 gives 127.
  EXPECT_EQ(mixed->colors->Colors()[3], (RGBA{100, 50, 0, 127}));

  // A texture fill shares its texture with the new one.
  auto* t1 = new VFillTexture(nullptr, Square(graph, 0, 0, 1));
  EXPECT_EQ(t1->MakeInBetween(far, 0.5f, Square(graph, 0, 0, 1)), nullptr) << "no texture, no fill";
  VGraph* tile = Graph(t1, 4, 4);
  t1->texture = tile;
  tile->AddRefObject(t1);
  t1->number = 3;
  // The far shape holds a rainbow, not a texture, so there is no number to blend with and 3 is
  // kept.
  auto* shared = dynamic_cast<VFillTexture*>(t1->MakeInBetween(far, 0.5f, Square(graph, 0, 0, 1)));
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->texture, tile);
  EXPECT_EQ(shared->number, 3);
}

}  // namespace
