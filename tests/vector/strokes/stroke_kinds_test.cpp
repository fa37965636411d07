// The stroke kinds: ink graphs bent along an outline and ink copies placed
// along it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/app_image_files.h"
#include "engine/geometry/path_measure.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/data_pool.h"
#include "engine/vector/strokes/ribbon.h"
#include "engine/vector/strokes/v_stroke_bend.h"
#include "engine/vector/strokes/v_stroke_repeat.h"
#include "engine/vector/v_graph.h"
#include "engine/vector/v_shape.h"
#include "tests/support/script_calls.h"
#include "tests/vector/vector_kinds_test_support.h"
#include "tests/vector/vector_pixels_test_support.h"

namespace {

// Gives strokes to shapes and checks what they make of their ink, first as numbers and then as
// drawn pixels. Give ties a new stroke to a shape and to an ink from one of the makers below. A
// bending stroke turns a graph ink into pieces along the outline and any other ink into a ribbon
// of its picture, while a repeating stroke places whole copies. Strokes keep their results, so a
// test that changes a field directly calls ClearResult before it asks again.
class StrokeKinds : public VectorKindsFixture {
 public:
  template <class Stroke>
  Stroke* Give(VShape* shape, NamedDrawingObject* (StrokeKinds::*makeInk)(NamedObject*)) {
    auto* stroke = new Stroke(nullptr, shape);
    // The ink is made with the stroke as its parent and then records the stroke as a user. It has
    // to be in place before Initialize runs.
    stroke->ink = (this->*makeInk)(stroke);
    stroke->ink->AddRefObject(stroke);
    stroke->Initialize();
    // The link is set in both directions: the shape points to its stroke, and the stroke records
    // the shape as its user.
    shape->stroke = stroke;
    stroke->AddRefObject(shape);
    return stroke;
  }
  // An ink graph with one triangle across its whole width.
  NamedDrawingObject* Arrow(NamedObject* parent) {
    VGraph* ink = Graph(parent, 1, 0.5f);
    // Points are fractions of the graph's size, so the base fills the left edge and the tip lies
    // halfway up the right edge.
    Shape(ink, {{0, 0, 0}, {1, 0.5f, 0}, {0, 1, 0}, {0, 0, 0}})->pen.fillColor = RGBA{90, 160, 255, 255};
    return ink;
  }
  // An ink graph with a line of three points along its middle.
  NamedDrawingObject* Marks(NamedObject* parent) {
    VGraph* ink = Graph(parent, 1, 1);
    // With anchors at 0.2 and 0.8 one point falls in the start cap, one in the middle and one in
    // the end cap.
    Shape(ink, {{0.1f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.9f, 0.5f, 0}});
    return ink;
  }
  // An image of 20 × 10 pixels, red on its left half and blue on its right.
  NamedDrawingObject* Picture(NamedObject* parent) {
    auto* image = dynamic_cast<ImageObject*>(context_.GetObjectClass("Image")->NewObject("pic", parent));
    PixelBlock pixels = NewPixelBlock(20 * 10 * sizeof(RGBA));
    auto* rgba = reinterpret_cast<RGBA*>(pixels.get());
    // The remainder of k by 20 is the column, so columns 0 to 9 of each row are red and 10 to 19
    // blue.
    for (int k = 0; k < 200; ++k) rgba[k] = k % 20 < 10 ? RGBA{255, 0, 0, 255} : RGBA{0, 0, 255, 255};
    image->pixmap = CreateSharedImage(*context_.imageFiles->SharedDataPool(), nullptr, std::move(pixels), 20, 10, true,
                                      RGBA{0, 0, 0, 0});
    // The image is registered as a user of the shared picture before it is initialized.
    image->pixmap->Register(image);
    image->Initialize();
    return image;
  }
  // An image without a picture.
  NamedDrawingObject* Blank(NamedObject* parent) {
    auto* image = dynamic_cast<ImageObject*>(context_.GetObjectClass("Image")->NewObject("blank", parent));
    image->Initialize();
    return image;
  }
  NamedDrawingObject* Bead(NamedObject* parent) {
    VGraph* ink = Graph(parent, 10, 10);
    Shape(ink, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}})->pen.fillColor = RGBA{250, 120, 40, 255};
    return ink;
  }
};

TEST(VStrokeBendPieces, RepeatedPiecesShareTheOutline) {
  EXPECT_FLOAT_EQ(VStrokeBend::PieceLength(30, 3, 0, 1), 10);
  // Three pieces have two gaps between them: (30 − 2 × 3) / 3 = 8.
  EXPECT_FLOAT_EQ(VStrokeBend::PieceLength(30, 3, 3, 1), 8);
  // Each piece is 10 long, and 10 / 0.5 = 20.
  EXPECT_FLOAT_EQ(VStrokeBend::PieceLength(30, 3, 0, 0.5f), 20) << "in units of the ink's width";
}

TEST_F(StrokeKinds, ThreeRepeatsWithoutSpacingBendThreePiecesOfATenth) {
  VShape* shape = Shape(Graph(root_, 30, 30), {{0, 0, 0}, {30, 0, 0}});
  auto* stroke = Give<VStrokeBend>(shape, &StrokeKinds::Arrow);
  stroke->repeatNumber = 3;
  VGraph* bent = stroke->BentGraph(shape->outline);
  ASSERT_TRUE(bent);
  std::vector<float> starts;
  // The pieces are expected in their order along the outline, so the starts are compared unsorted
  // with 0, 10 and 20.
  for (TreeNode* node : ChildrenOf(bent)) {
    auto* piece = dynamic_cast<VShape*>(NamedObjectOf(node));
    ASSERT_TRUE(piece && piece->outline);
    const XYWH box = piece->outline->BoundRect(0);
    EXPECT_NEAR(box.w, 10, 1e-3);
    starts.push_back(box.x);
  }
  ASSERT_EQ(starts.size(), size_t(3));
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(starts[i], 10.0f * float(i), 1e-3);
  EXPECT_EQ(stroke->BentGraph(shape->outline), bent) << "kept until the stroke changes";
  stroke->ClearResult();
  // A new graph may have any address, so the check is only that one is made.
  EXPECT_NE(stroke->BentGraph(shape->outline), nullptr);
}

TEST_F(StrokeKinds, AnchorsKeepTheInksEndsAndStretchItsMiddle) {
  VShape* shape = Shape(Graph(root_, 10, 10), {{0, 0, 0}, {10, 0, 0}});
  auto* stroke = Give<VStrokeBend>(shape, &StrokeKinds::Marks);
  stroke->startAnchor = 0.2f;
  stroke->endAnchor = 0.8f;
  VGraph* bent = stroke->BentGraph(shape->outline);
  ASSERT_TRUE(bent);
  auto* marks = dynamic_cast<VShape*>(NamedObjectOf(bent->firstChild));
  ASSERT_TRUE(marks && marks->outline);
  const GeoStream* points = marks->outline->GetDrawPoints();
  ASSERT_EQ(PointCount(points, 2), 3);
  // The start cap keeps its 0.1, the middle runs to half the outline, the
  // end cap ends 0.1 short of its end.
  const float along[] = {0.1f, 5.0f, 9.9f};
  // The ink is 1 wide and the outline 10 long. The caps keep 0.2 each, which leaves 0.2 to 9.8 for
  // the ink between 0.2 and 0.8. The mark at 0.5 is halfway through that part, at 0.2 + 0.5 × 9.6
  // = 5, and the one at 0.9 ends at 10 − 0.1 = 9.9.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(PathPoint(points, 2, k).x, along[k], 1e-4) << k;
  // Without this the graph bent with the old anchors would be returned again.
  stroke->ClearResult();
  stroke->startAnchor = 1;
  ASSERT_TRUE(stroke->BentGraph(shape->outline));
  // The graph is still made but has no children, so a caller must not take a non-null result for
  // something to draw.
  EXPECT_EQ(stroke->BentGraph(shape->outline)->firstChild, nullptr) << "an anchor past the end bends nothing";
}

TEST_F(StrokeKinds, ABentInkIsDrawnInPlaceOfThePen) {
  PixelDrawGC gc(60, 20);
  VShape* shape = Shape(Graph(root_, 60, 20), {{0, 0.5f, 0}, {1, 0.5f, 0}});
  shape->pen.penColor = RGBA{255, 255, 255, 255};
  Give<VStrokeBend>(shape, &StrokeKinds::Arrow);
  XY origin{0, 0};
  WH size{60, 20};
  shape->DrawSelf(origin, size);
  const os::Color32 mid = gc.At(5, 10);
  EXPECT_EQ(mid.b, 255) << "the ink's blue, not the white pen";
  // White also has a blue of 255, so it is the red of 90 that tells the ink from the pen.
  EXPECT_EQ(mid.r, 90);
  EXPECT_EQ(gc.At(55, 2).b, 0) << "the arrow narrows to its tip";
}

TEST_F(StrokeKinds, RepeatedCopiesArePlacedAlongTheOutline) {
  PixelDrawGC gc(100, 20);
  VShape* shape = Shape(Graph(root_, 100, 20), {{0, 0.5f, 0}, {1, 0.5f, 0}});
  auto* stroke = Give<VStrokeRepeat>(shape, &StrokeKinds::Bead);
  const auto& placements = stroke->Placements(shape->outline, WH{100, 20});
  ASSERT_EQ(placements.size(), size_t(1));
  // Copies of the ink's own size, edge to edge: ten over 100 units.
  ASSERT_EQ(placements[0].positions.size(), size_t(10));
  // Positions are the upper left corners of the copies: the line runs at y = 10, and a bead 10
  // high starts at 5.
  EXPECT_NEAR(placements[0].positions[0].x, 0, 1e-3);
  EXPECT_NEAR(placements[0].positions[1].x, 10, 1e-3);
  EXPECT_NEAR(placements[0].positions[0].y, 5, 1e-3);
  EXPECT_NEAR(placements[0].sizes[3].w, 10, 1e-3);
  // The width of 0 is ignored here because kept placements are returned whatever size is passed.
  // Only after ClearResult does the new size count.
  EXPECT_TRUE(stroke->Placements(shape->outline, WH{0, 20}).size() == 1) << "the kept placements";
  stroke->ClearResult();
  EXPECT_TRUE(stroke->Placements(shape->outline, WH{0, 20}).empty()) << "no size, no copies";
}

// The evolving values are the records themselves: a script that sets one
// changes that record and leaves the record after it as it was.
TEST_F(StrokeKinds, EvolvementsSetByAScriptLandInTheirOwnRecords) {
  auto* stroke = dynamic_cast<VStrokeRepeat*>(CreateObjectFromDynamicSpec(
      "VStrokeRepeat { func Go() { size_evolve.const_val = 50; size_evolve.max_val = 80; "
      "angle_evolve.const_val = 0.5 rad; } }",
      root_, "beads", 3));
  ASSERT_NE(stroke, nullptr);
  // A reference, so that whatever the script writes into this record shows below. Its constant is
  // copied first, to have the earlier value to compare with.
  const FloatEvolvement& next = stroke->flatnessEvolve;
  const float nextConstant = next.constValue;
  ASSERT_TRUE(testing_support::RunScriptMethod(stroke, "Go"));
  EXPECT_EQ(stroke->sizeEvolve.constValue, 50.0f);
  EXPECT_EQ(stroke->sizeEvolve.maxValue, 80.0f);
  EXPECT_DOUBLE_EQ(stroke->angleEvolve.constValue, 0.5);
  // These pointers would no longer be null if the values meant for another record had been written
  // over this one.
  EXPECT_EQ(next.base.widths, nullptr);
  EXPECT_EQ(next.base.values, nullptr);
  EXPECT_EQ(next.constValue, nextConstant);
}

TEST_F(StrokeKinds, InBetweenStrokesBlendTheirValues) {
  VGraph* graph = Graph(root_, 10, 10);
  VShape* near = Shape(graph, {{0, 0.5f, 0}, {1, 0.5f, 0}});
  VShape* far = Shape(graph, {{0, 0.5f, 0}, {1, 0.5f, 0}});
  auto* a = Give<VStrokeBend>(near, &StrokeKinds::Arrow);
  auto* b = Give<VStrokeBend>(far, &StrokeKinds::Arrow);
  a->repeatNumber = 1;
  b->repeatNumber = 4;
  b->style = kVStrokeCalligraphic1;
  b->scale = 3;
  VShape* middle = Shape(graph, {{0, 0.5f, 0}, {1, 0.5f, 0}});
  auto* made = dynamic_cast<VStrokeBend*>(a->MakeInBetween(far, 0.5f, middle));
  ASSERT_TRUE(made);
  EXPECT_EQ(middle->stroke, made);
  // Halfway between 1 and 4 is 2.5, and the whole number of repeats drops the fraction.
  EXPECT_EQ(made->repeatNumber, 2);
  EXPECT_FLOAT_EQ(made->scale, 2);
  // A style cannot be blended; the far stroke's bit shows up in the result.
  EXPECT_EQ(made->style, uint32_t(kVStrokeCalligraphic1));
  ASSERT_TRUE(dynamic_cast<VGraph*>(made->ink)) << "the inks' in-between";
  // The blended ink belongs to the new stroke, not to either of the two it was made from.
  EXPECT_EQ(made->ink->ParentObject(), made);

  VShape* beads = Shape(graph, {{0, 0.5f, 0}, {1, 0.5f, 0}});
  auto* r1 = Give<VStrokeRepeat>(beads, &StrokeKinds::Bead);
  r1->sizeShift = 10;
  // The shape called near carries a bending stroke, so there is nothing of the same kind to blend
  // with. The result takes over the values and the ink of r1.
  auto* copy = dynamic_cast<VStrokeRepeat*>(r1->MakeInBetween(near, 0.5f, Shape(graph, {{0, 0, 0}, {1, 1, 0}})));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->ink, r1->ink) << "the ink is shared";
  EXPECT_FLOAT_EQ(copy->sizeShift, 10) << "copied from a stroke of another kind";
  // A return of 0 means the news was taken, and 1 that it was not. Both the sender and the code
  // have to match.
  EXPECT_EQ(r1->ActionNotify(r1->ink, '&', nullptr), 0) << "the ink asks for the shape's update";
  EXPECT_EQ(r1->ActionNotify(r1->ink, 'x', nullptr), 1);
  EXPECT_EQ(r1->ActionNotify(beads, '&', nullptr), 1) << "only the ink's news are taken";
  unsigned char isDefault = 0;
  // The return value tells whether the attribute is known, and isDefault carries the answer. It
  // starts at 0, so the call itself must set it.
  EXPECT_TRUE(copy->IsDefaultAttrValue(&copy->sizeEvolve.base.style, nullptr, isDefault));
  EXPECT_TRUE(isDefault);
}

TEST_F(StrokeKinds, AStrokeWithoutInkDrawsAndHitsNothing) {
  VShape* shape = Shape(Graph(root_, 10, 10), {{0, 0.5f, 0}, {1, 0.5f, 0}});
  // Give is not used, as it would supply an ink. Hits, colour and placements must all cope with a
  // null ink: a miss, opaque white and an empty list.
  auto* stroke = new VStrokeRepeat(nullptr, shape);
  stroke->Initialize();
  unsigned long code = 0;
  WH size{10, 10};
  EXPECT_EQ(stroke->HitTest(0.5f, 0.5f, code, shape->outline, size), kStrokeMissed);
  EXPECT_EQ(stroke->GetRGBA(), (RGBA{255, 255, 255, 255}));
  EXPECT_TRUE(stroke->Placements(shape->outline, size).empty());
}

TEST(RibbonStrips, CapsAndTilesShareTheOutlineWithTheirPartsOfThePicture) {
  const std::vector<XY> line{{0, 0}, {0.5f, 0}, {1, 0}};
  // Anchors beyond their ranges are taken at the nearest end: 0.6 as 0.4
  // and 0.3 as 0.6.
  std::vector<RibbonStrip> strips = CutRibbon(line, RibbonLayout{0.2f, 0.6f, 0.3f, 3});
  ASSERT_EQ(strips.size(), size_t(5)) << "start cap, three tiles, end cap";
  // The start cap is as long as its part of the picture: 0.4 × 0.2 = 0.08. The end cap takes the
  // same from the other end and starts at 0.92, which leaves 0.84 for three tiles of 0.28.
  EXPECT_NEAR(strips[0].centres.back().x, 0.08f, 1e-5);
  EXPECT_FLOAT_EQ(strips[0].u.front(), 0);
  EXPECT_FLOAT_EQ(strips[0].u.back(), 0.4f);
  EXPECT_FLOAT_EQ(strips[1].u.front(), 0.4f);
  EXPECT_FLOAT_EQ(strips[1].u.back(), 0.6f);
  EXPECT_NEAR(strips[2].centres.front().x, 0.08f + 0.28f, 1e-5);
  EXPECT_EQ(strips[2].centres.size(), size_t(3)) << "the outline's point between the ends is kept";
  // The second tile runs from 0.36 to 0.64, so the outline's point at 0.5 lies halfway along it
  // and shows the picture at 0.4 + 0.2 × 0.5 = 0.5.
  EXPECT_NEAR(strips[2].u[1], 0.4f + 0.2f * (0.5f - 0.36f) / 0.28f, 1e-5);
  EXPECT_FLOAT_EQ(strips[4].u.back(), 1);
  EXPECT_NEAR(strips[4].centres.front().x, 0.92f, 1e-5);

  // Without a repeat count as many tiles fit as the picture's length
  // gives; without anchors there are no caps.
  EXPECT_EQ(CutRibbon(line, RibbonLayout{0.2f, 0, 1, 0}).size(), size_t(5));
  // Between the anchors lies 0.2 of the picture, or 0.04 of the line: 0.84 / 0.04 = 21 tiles, and
  // two caps.
  EXPECT_EQ(CutRibbon(line, RibbonLayout{0.2f, 0.6f, 0.3f, 0}).size(), size_t(21 + 2));
  // The requested count is limited, so a script's huge number cannot ask for that many strips.
  EXPECT_EQ(CutRibbon(line, RibbonLayout{0.2f, 0, 1, 2000000000}).size(), size_t(kMostRibbonTiles));
  // A single point has no length to cut, and a picture of length 0 gives no tile length; both
  // return an empty list.
  EXPECT_TRUE(CutRibbon(std::vector<XY>{{0, 0}}, RibbonLayout{0.2f, 0, 1, 1}).empty());
  EXPECT_TRUE(CutRibbon(line, RibbonLayout{0, 0, 1, 1}).empty());
}

TEST_F(StrokeKinds, AnInkThatIsNoGraphIsDrawnAsARibbonOfItsPicture) {
  PixelDrawGC gc(100, 20);
  VShape* shape = Shape(Graph(root_, 100, 20), {{0, 0.5f, 0}, {1, 0.5f, 0}});
  shape->pen.penColor = RGBA{255, 255, 255, 255};
  shape->pen.penWidth = 10;
  auto* stroke = Give<VStrokeBend>(shape, &StrokeKinds::Picture);
  XY origin{0, 0};
  WH size{100, 20};
  shape->DrawSelf(origin, size);
  // One tile stretched over the whole line, as wide as the pen.
  EXPECT_EQ(gc.At(10, 10), os::Color32::FromRGB(255, 0, 0)) << "the picture's left half";
  EXPECT_EQ(gc.At(90, 10), os::Color32::FromRGB(0, 0, 255)) << "its right half";
  EXPECT_EQ(gc.At(50, 1), os::Color32::FromRGB(0, 0, 0)) << "outside the pen";

  // Tiles of the picture's own proportion, a pen high: 0.2 of the line.
  stroke->repeatNumber = 0;
  stroke->WhenAttributeChanged(&stroke->repeatNumber);
  // The surface is cleared to black before each new drawing, so that pixels from the one before
  // cannot satisfy the checks.
  gc.GetDrawDevice()->FillRect(0, 0, 100, 20, 0);
  shape->DrawSelf(origin, size);
  // The picture is 20 × 10 and the pen 10 high, so a tile is 20 wide. The second covers 20 to 40
  // and changes from red to blue at 30.
  EXPECT_EQ(gc.At(25, 10), os::Color32::FromRGB(255, 0, 0)) << "the second tile's left half";
  EXPECT_EQ(gc.At(35, 10), os::Color32::FromRGB(0, 0, 255)) << "the second tile's right half";

  // Half drawn, the ribbon stops halfway; a thinner pen than a pixel or an
  // image without a picture draw nothing.
  shape->drawEnd = 0.5f;
  gc.GetDrawDevice()->FillRect(0, 0, 100, 20, 0);
  shape->DrawSelf(origin, size);
  // The drawn part ends at x = 50. The pixel at 35 is still blue, so the tile there did not shift
  // when the line was shortened.
  EXPECT_EQ(gc.At(35, 10), os::Color32::FromRGB(0, 0, 255));
  EXPECT_EQ(gc.At(75, 10), os::Color32::FromRGB(0, 0, 0));
  // The full length is restored first, so that the missing pixels below are due to the thin pen
  // alone.
  shape->drawEnd = 1;
  shape->pen.penWidth = 0.5f;
  gc.GetDrawDevice()->FillRect(0, 0, 100, 20, 0);
  shape->DrawSelf(origin, size);
  // Black also shows that the white pen is not drawn in place of a ribbon that cannot be made. The
  // same holds for the image without a picture below.
  EXPECT_EQ(gc.At(35, 10), os::Color32::FromRGB(0, 0, 0));
  shape->pen.penWidth = 10;
  VShape* bare = Shape(Graph(root_, 100, 20), {{0, 0.5f, 0}, {1, 0.5f, 0}});
  bare->pen.penColor = RGBA{255, 255, 255, 255};
  bare->pen.penWidth = 10;
  Give<VStrokeBend>(bare, &StrokeKinds::Blank);
  bare->DrawSelf(origin, size);
  EXPECT_EQ(gc.At(35, 10), os::Color32::FromRGB(0, 0, 0));
}

}  // namespace
