// Edge filters: the edge values of the three kernels on flat areas and
// steps, the marking styles, the weights, and the script classes.
#include "engine/platform/image/modifiers/edge_modifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/platform/image/objects/image_modified.h"
#include "engine/platform/image/objects/image_object_class.h"
#include "engine/platform/image/objects/image_object_factories.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/files/image_files_fixture.h"

namespace {

// Runs the three edge filters over small pictures and compares the marked pixels with values
// worked out by hand. A test sets style, operator and colour on a filter, then RunEdgeFilter lends
// it the pixels, makes one pass and copies the result out. In the black-and-white style a pixel
// without an edge turns white and an edge shows its own value as a grey, so many tests use that
// style to read edge values directly. The last two tests reach the same filters through script
// classes and a modified image.
RGBA EdgeGrey(uint8_t v) { return RGBA{v, v, v, 255}; }

// One pass of the filter over a picture of w x h pixels (rows bottom-up).
std::vector<RGBA> RunEdgeFilter(EdgeModifier& filter, const std::vector<RGBA>& pixels, int w, int h,
                                const ModifierLoan::Weights& weights = {}) {
  ModifierLoan loan(filter, pixels.data(), w, h, 0, 0, w, h, weights);
  EXPECT_TRUE(loan.Lent());
  loan.Modify();
  PixelBlock result = loan.TakeResult();
  const auto* out = reinterpret_cast<const RGBA*>(result.get());
  // The block is released when the function returns, so the pixels are copied out first.
  return std::vector<RGBA>(out, out + pixels.size());
}

// A picture whose columns below `step` are white and the others black.
std::vector<RGBA> EdgeStepPicture(int w, int h, int step) {
  // The rows are all alike, so the bottom-up order makes no difference to a test that uses this
  // picture.
  std::vector<RGBA> pixels(size_t(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels[size_t(y * w + x)] = EdgeGrey(x < step ? 255 : 0);
  return pixels;
}

template <class Filter>
struct EdgeFilterHolder {
  // Filters are tree nodes and are released through the tree's own function, not with delete.
  ~EdgeFilterHolder() { TreeNode::Free(filter); }
  Filter* filter = new Filter(0, nullptr, nullptr);
};

TEST(EdgeFilters, FlatPicturesHaveNoEdges) {
  const std::vector<RGBA> flat(20, RGBA{90, 140, 30, 255});
  struct Case {
    uint16_t style;
    RGBA expected;
  };
  // Without an edge, the two black-and-white styles replace the pixel with white or black, while
  // the other four leave the source colour.
  const Case cases[] = {{kBlackWhiteEdge, EdgeGrey(255)}, {kWhiteBlackEdge, RGBA{0, 0, 0, 255}},
                        {kSharpenEdge, flat[0]},          {kDarkenEdge, flat[0]},
                        {kBrightenEdge, flat[0]},         {kColorEdge, flat[0]}};
  EdgeFilterHolder<OnePixelEdge> one;
  EdgeFilterHolder<ImageStandardEdge> standard;
  EdgeFilterHolder<ImageMorphEdge> morph;
  for (const Case& c : cases) {
    for (EdgeModifier* filter : {static_cast<EdgeModifier*>(one.filter), static_cast<EdgeModifier*>(standard.filter),
                                 static_cast<EdgeModifier*>(morph.filter)}) {
      filter->style = c.style;
      for (const RGBA& pixel : RunEdgeFilter(*filter, flat, 5, 4)) ASSERT_EQ(pixel, c.expected) << c.style;
    }
  }
  standard.filter->edgeOp = kEdgeKirsch;
  standard.filter->style = kBlackWhiteEdge;
  // Index 7 is column 2 of row 1, an inner pixel. Kirsch weights add up to 5 x 3 - 3 x 5 = 0, so
  // equal neighbours cancel out.
  EXPECT_EQ(RunEdgeFilter(*standard.filter, flat, 5, 4)[7], EdgeGrey(255));
}

TEST(EdgeFilters, SobelAcrossAVerticalStep) {
  const uint8_t window[9] = {255, 255, 0, 255, 255, 0, 255, 255, 0};
  // The pointer goes to the centre of the window, and 3 is the distance between rows.
  const SobelResult sobel = SobelEdge(window + 4, 3);
  // The white left column counts 1 + 2 + 1 times 255, which is 1020, and the right column adds
  // nothing. Top and bottom rows match, so gy is 0. The edge value 127 is 1020 / 8 without its
  // fraction.
  EXPECT_EQ(sobel.gx, 1020);
  EXPECT_EQ(sobel.gy, 0);
  EXPECT_EQ(sobel.e, 127);

  EdgeFilterHolder<ImageStandardEdge> standard;
  standard.filter->style = kBlackWhiteEdge;
  const std::vector<RGBA> out = RunEdgeFilter(*standard.filter, EdgeStepPicture(6, 3, 3), 6, 3);
  // The step lies between columns 2 and 3, and both have it within their 3 x 3 neighbourhood. The
  // first and last rows must give the same values although part of their neighbourhood is outside
  // the picture.
  const RGBA expected[6] = {EdgeGrey(255), EdgeGrey(255), EdgeGrey(127), EdgeGrey(127), EdgeGrey(255), EdgeGrey(255)};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(out[size_t(y * 6 + x)], expected[x]) << x << ", " << y;
}

TEST(EdgeFilters, KirschAndMorphEdgesOfAStep) {
  EdgeFilterHolder<ImageStandardEdge> kirsch;
  kirsch.filter->edgeOp = kEdgeKirsch;
  kirsch.filter->style = kBlackWhiteEdge;
  const std::vector<RGBA> steps = RunEdgeFilter(*kirsch.filter, EdgeStepPicture(6, 3, 3), 6, 3);
  // Index 8 is column 2 of the middle row, the last white column before the step; index 7 is
  // column 1, whose neighbours are all white.
  EXPECT_EQ(steps[8], EdgeGrey(255)) << "all of the weight 5 side on the dark columns";
  EXPECT_EQ(steps[7], EdgeGrey(255)) << "flat: no edge";
  // After a pass the weights stand in this order again, three of 5 followed by five of -3.
  EXPECT_EQ(kirsch.filter->compass, (std::array<int, 8>{5, 5, 5, -3, -3, -3, -3, -3}));

  EdgeFilterHolder<ImageMorphEdge> morph;
  EXPECT_EQ(morph.filter->NeighborSize(), 2);
  morph.filter->style = kBlackWhiteEdge;
  const std::vector<RGBA> out = RunEdgeFilter(*morph.filter, EdgeStepPicture(8, 5, 4), 8, 5);
  // Only the columns on either side of the step are marked, although the neighbour size is 2.
  // Offset 16 below is the start of row 2, the middle one of five.
  const uint8_t expected[8] = {255, 255, 255, 63, 63, 255, 255, 255};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(out[size_t(16 + x)], EdgeGrey(expected[x])) << x;
}

TEST(EdgeFilters, OnePixelEdgeIsTheStepFromTheDarkestNeighbourTimesTheGain) {
  std::vector<RGBA> pixels(9, EdgeGrey(0));
  pixels[4] = RGBA{0x60, 0, 0, 255};  // the 3-3-2 byte 96
  EdgeFilterHolder<OnePixelEdge> one;
  one.filter->style = kBlackWhiteEdge;
  // The colour's alpha is the gain. With 1, the centre scores (96 - 0) x 1 = 96; the corner is as
  // dark as its darkest neighbour, scores 0 and turns white.
  one.filter->color = RGBA{255, 255, 255, 1};
  EXPECT_EQ(RunEdgeFilter(*one.filter, pixels, 3, 3)[4], EdgeGrey(96));
  EXPECT_EQ(RunEdgeFilter(*one.filter, pixels, 3, 3)[0], EdgeGrey(255));
  one.filter->color = RGBA{255, 255, 255, 255};
  // 96 x 255 is 24480, and its low byte is 160: the product wraps and isn't capped at 255.
  EXPECT_EQ(RunEdgeFilter(*one.filter, pixels, 3, 3)[4], EdgeGrey(160)) << "256 - 96";
}

TEST(EdgeFilters, BinaryEdgesAtTheThreshold) {
  // With an operator outside the enumeration the edge value is the byte:
  // 99 and 100 as 3-3-2 colours.
  const std::vector<RGBA> pixels = {RGBA{0x60, 0, 0xC0, 255}, RGBA{0x60, 0x20, 0, 255}};
  EdgeFilterHolder<ImageStandardEdge> standard;
  // In 3-3-2 form the first pixel is 011 000 11, or 99, and the second 011 001 00, or 100, so they
  // fall on either side of the threshold.
  standard.filter->edgeOp = 9;
  standard.filter->isBin = 1;
  standard.filter->threshold = 100;
  standard.filter->style = kDarkenEdge;
  const std::vector<RGBA> out = RunEdgeFilter(*standard.filter, pixels, 2, 1);
  EXPECT_EQ(out[0], pixels[0]) << "99 is below the threshold: no edge";
  // Darkening takes 15 off red and green, while blue is already 0 and stays there.
  EXPECT_EQ(out[1], (RGBA{0x60 - 15, 0x20 - 15, 0, 255})) << "100 marks with 255";
  standard.filter->threshold = 400;
  RunEdgeFilter(*standard.filter, pixels, 2, 1);
  // The pass limits the threshold to the largest byte value and writes the limit back into the
  // field.
  EXPECT_EQ(standard.filter->threshold, 255);
}

TEST(EdgeFilters, MarkingStyles) {
  struct Case {
    uint16_t style;
    int e;
    int weight;
    RGBA expected;
  };
  // Edge value 32 moves a channel by 10 and 320 by 15. Sharpening raises 200 and 160 but lowers
  // 100; at weight 128 about half the change remains, so 100 becomes 94. For the colour style, 51
  // / 255 is a fifth of the way to green: 200 to 160, 100 to 131, 160 to 128. Alpha stays 7
  // throughout, and style 4 changes nothing.
  const Case cases[] = {
      {kSharpenEdge, 32, 255, RGBA{210, 90, 170, 7}},     {kSharpenEdge, 32, 128, RGBA{205, 94, 165, 7}},
      {kDarkenEdge, 32, 255, RGBA{190, 90, 150, 7}},      {kBrightenEdge, 320, 255, RGBA{215, 115, 175, 7}},
      {kColorEdge, 51, 255, RGBA{160, 131, 128, 7}},      {kBlackWhiteEdge, 32, 255, RGBA{32, 32, 32, 7}},
      {kWhiteBlackEdge, 32, 255, RGBA{223, 223, 223, 7}}, {4, 32, 255, RGBA{200, 100, 160, 7}},
  };
  EdgeFilterHolder<ImageStandardEdge> standard;
  standard.filter->color = RGBA{0, 255, 0, 255};
  for (const Case& c : cases) {
    RGBA pixel{200, 100, 160, 7};
    // MarkEdge is called here without a pass, so the test itself supplies the pixel to write to
    // and the weight.
    standard.filter->targetPixel = &pixel.red;
    standard.filter->style = c.style;
    standard.filter->weight = c.weight;
    standard.filter->MarkEdge(c.e);
    EXPECT_EQ(pixel, c.expected) << "style " << c.style << ", e " << c.e;
  }
}

TEST(EdgeFilters, AStopBeforeThePassLeavesThePictureUnchanged) {
  EdgeFilterHolder<ImageStandardEdge> standard;
  ModifierStop stop{kModifierStopBit};
  standard.filter->stop = &stop;
  standard.filter->style = kBlackWhiteEdge;
  const std::vector<RGBA> step = EdgeStepPicture(6, 3, 3);
  // The result starts out as the source pixels, so a pass stopped before it begins hands them back
  // as they were.
  EXPECT_EQ(RunEdgeFilter(*standard.filter, step, 6, 3), step);
  // The stop object is destroyed before the filter, so the filter must not keep pointing at it.
  standard.filter->stop = nullptr;
}

TEST(EdgeFilters, PixelsOfWeightZeroAreLeftAlone) {
  const std::vector<RGBA> flat(6, EdgeGrey(80));
  std::vector<RGBA> weights(6, RGBA{0, 0, 0, 255});
  // The weight is taken from alpha. Pixel 0 keeps its grey of 80, while its neighbours are treated
  // as flat and turn white.
  weights[0].alpha = 0;
  EdgeFilterHolder<OnePixelEdge> one;
  one.filter->style = kBlackWhiteEdge;
  const std::vector<RGBA> out = RunEdgeFilter(*one.filter, flat, 3, 2, {weights.data(), 3, 2, nullptr});
  // The weight picture's rows are taken bottom-up like the picture's.
  EXPECT_EQ(out[0], EdgeGrey(80));
  EXPECT_EQ(out[1], EdgeGrey(255));
}

TEST(EdgeFilterScriptClasses, ScriptsMakeTheEdgeFilters) {
  testing_support::DrawableScriptHost host;
  // The classes have to be registered before the script that names them is compiled.
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  ASSERT_EQ(host.Compile("object one: OnePixelEdge { style = DarkenEdge; }"
                         " object standard: ImageStandardEdge { edge_op = Kirsch; threshold = 40; is_bin = True;"
                         " style = BlackWhiteEdge; }"
                         " object morph: ImageMorphEdge { mode = Hue; color = (255, 0, 0, 255); }"),
            0);
  auto* one = dynamic_cast<OnePixelEdge*>(NamedObjectOf(host.Root()->MyChild("one")));
  auto* standard = dynamic_cast<ImageStandardEdge*>(NamedObjectOf(host.Root()->MyChild("standard")));
  auto* morph = dynamic_cast<ImageMorphEdge*>(NamedObjectOf(host.Root()->MyChild("morph")));
  ASSERT_TRUE(one && standard && morph);
  EXPECT_EQ(one->style, kDarkenEdge);
  // The script sets no colour or mode for this object, so these are class defaults; the standard
  // filter's default colour is black instead of white.
  EXPECT_EQ(one->color, (RGBA{255, 255, 255, 255}));
  EXPECT_EQ(one->mode, kEdgeLightness);
  EXPECT_EQ(standard->edgeOp, kEdgeKirsch);
  EXPECT_EQ(standard->threshold, 40);
  EXPECT_EQ(standard->isBin, 1);
  EXPECT_EQ(standard->style, kBlackWhiteEdge);
  EXPECT_EQ(standard->color, (RGBA{0, 0, 0, 255}));
  EXPECT_EQ(morph->mode, kEdgeHue);
  EXPECT_EQ(morph->color, (RGBA{255, 0, 0, 255}));
  EXPECT_EQ(morph->radius, 2);
  for (const char* name : {"OnePixelEdge", "ImageStandardEdge", "ImageMorphEdge"}) {
    auto* cls = dynamic_cast<ImageModifierClassType*>(RegisteredType(name));
    ASSERT_NE(cls, nullptr) << name;
    EXPECT_STREQ(cls->ClassifiedGroup(), "Stylize");
    EXPECT_TRUE(cls->Listed());
  }
  EXPECT_STREQ(dynamic_cast<ImageModifierClassType*>(RegisteredType("ImageMorphEdge"))->DisplayName(), "Morph Edge");
  host.Root()->FreeChildren();
}

TEST(EdgeFilterScriptClasses, AModifiedImageShowsTheEdgesOfItsSource) {
  testing_support::DrawableScriptHost host;
  image_files_testing::TestServices services;
  DrawGC gc;
  DefineImageTypes();
  InitializeImageObjectClasses();
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  gc.logicalPitchX = gc.logicalPitchY = 1;
  // The current drawing context is a pointer to a local, which is why it is cleared again at the
  // end.
  SetCurrentDrawGC(&gc);
  ASSERT_EQ(host.Compile("object box: Blank { x = 0; y = 0; width = 100; height = 100; }"), 0);
  ImageObject* source = CreateEmptyImageObject("src", host.Drawable("box"), 6, 3, EdgeGrey(255), true);
  ASSERT_NE(source, nullptr);
  RGBA* sourcePixels = source->GetPixmapImageStruct()->RGBABuffer();
  ASSERT_NE(sourcePixels, nullptr);
  const std::vector<RGBA> step = EdgeStepPicture(6, 3, 3);
  // The step is written straight into the source's buffer, and this must happen before the script
  // runs Modify.
  std::copy(step.begin(), step.end(), sourcePixels);
  ASSERT_EQ(host.Compile("object m: ImageModified { source = box.src;"
                         " object edges: ImageStandardEdge { style = BlackWhiteEdge; } }"
                         " func run(): Int { m.Modify(True, False); return m.RawWidth(); }"),
            0);
  // The returned raw width is that of the 6-pixel source, so the modified picture keeps its size.
  EXPECT_EQ(host.RunInt(), 6);
  auto* shown = dynamic_cast<ImageModified*>(host.Drawable("m"));
  ASSERT_NE(shown, nullptr);
  ImageStruct* picture = shown->GetPixmapImageStruct();
  ASSERT_TRUE(picture && picture->RGBABuffer());
  const RGBA* out = picture->RGBABuffer();
  // These are the values of the Sobel test above, since the script leaves the operator unset.
  // Offset 6 selects the middle row.
  const uint8_t expected[6] = {255, 255, 127, 127, 255, 255};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(out[6 + x], EdgeGrey(expected[x])) << x;
  // The script objects go first, while the drawing context and services they were made with still
  // exist.
  host.Root()->FreeChildren();
  SetCurrentDrawGC(nullptr);
}

}  // namespace
