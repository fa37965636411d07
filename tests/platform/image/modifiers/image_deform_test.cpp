// Deformations about a centre, waves, wind and fluffy jitter: where each
// pixel reads the saved copy, the limits of their attributes, the grown
// colour-array form, and their script classes. Random filters are seeded
// through the engine generator.
#include "engine/platform/image/modifiers/image_deform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/random.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/platform/image/objects/image_modified.h"
#include "engine/platform/image/objects/image_object_class.h"
#include "engine/platform/image/objects/image_object_factories.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/files/image_files_fixture.h"
#include "tests/platform/image/modifiers/filter_pass.h"

namespace {

using filter_testing::FilterPixelAt;
using filter_testing::CoordinatePicture;
using filter_testing::RectPass;
using filter_testing::ReadPositionAt;
using filter_testing::OwnedFilter;

TEST(DeformFilter, ReadsAlongTheLineToTheCentreAndNeverMovesTheCentre) {
  // The colour of a pixel tells its position, so the place an output pixel was read from can be
  // worked out from the result.
  const std::vector<RGBA> picture = CoordinatePicture(20, 20);
  OwnedFilter<ImageDeform> deform;
  deform->force = 0;
  // Force 0 is tried on the four styles in turn: the pinch, which divides by the distance, must
  // keep the picture as well.
  for (uint16_t style : {kDeformBuldge, kDeformSwirl, kDeformTurbu, kDeformPinch}) {
    deform->style = style;
    EXPECT_EQ(RectPass(*deform, picture, 20, 20), picture) << "force 0, style " << style;
  }
  deform->force = 10;
  // (15, 10): 5 pixels right of the centre, reach sqrt(800): bulged by
  // 10 sin(5 pi / 28.28) = 5.27 toward the centre, rounded; pinched by
  // 10 / 5.
  const struct {
    uint16_t style;
    int x;
  } cases[] = {{kDeformBuldge, 10}, {kDeformPinch, 13}};
  for (const auto& c : cases) {
    deform->style = c.style;
    const std::vector<RGBA> out = RectPass(*deform, picture, 20, 20);
    // The bulge reads at 15 - 5.27 = 9.73, rounded to 10, and the pinch at 15 - 2 = 13. The line
    // to the centre is level here, so the row stays 10.
    EXPECT_EQ(ReadPositionAt(out, 20, 20, 15, 10).x, c.x) << c.style;
    EXPECT_EQ(ReadPositionAt(out, 20, 20, 15, 10).y, 10) << c.style;
    EXPECT_EQ(FilterPixelAt(out, 20, 20, 10, 10), FilterPixelAt(picture, 20, 20, 10, 10)) << "the centre, style " << c.style;
  }
}

TEST(DeformFilter, ForceIsLimitedAndGrowsTheObjectImage) {
  OwnedFilter<ImageDeform> deform;
  deform->force = 2000;
  int w = 8, h = 8, dx = 0, dy = 0;
  deform->ModifySize(w, h, dx, dy);
  // The limit is stored back into the attribute, and the growth uses the limited value: 8 + 2 x
  // 1000 = 2008, with the picture starting 1000 pixels further left.
  EXPECT_EQ(deform->force, 1000);
  EXPECT_EQ(w, 2008);
  EXPECT_EQ(dx, -1000);
  deform->style = kDeformPinch;
  // ModifySize adds to what it is given, so the size and offsets are set back before the next
  // call.
  w = h = 8;
  dx = dy = 0;
  deform->ModifySize(w, h, dx, dy);
  EXPECT_EQ(w, 8) << "a pinch keeps the size";

  deform->style = kDeformBuldge;
  deform->force = 3;
  const std::vector<RGBA> picture = CoordinatePicture(8, 8);
  PixelBlock out;
  w = h = 8;
  ASSERT_TRUE(deform->ModifyObjectImage(out, picture.data(), w, h));
  // The size is returned through the arguments: the force of 3 is added on each side, 8 + 2 x 3 =
  // 14.
  EXPECT_EQ(w, 14);
  EXPECT_EQ(h, 14);
  const auto* colors = reinterpret_cast<const RGBA*>(out.get());
  const std::vector<RGBA> grown(colors, colors + 14 * 14);
  EXPECT_EQ(FilterPixelAt(grown, 14, 14, 0, 0), (RGBA{0, 0, 0, 0})) << "outside the input: the background";
  // The old centre (4, 4) has moved by the 3 added pixels to (7, 7), and the deformation does not
  // move it.
  EXPECT_EQ(FilterPixelAt(grown, 14, 14, 7, 7), FilterPixelAt(picture, 8, 8, 4, 4)) << "the centre";
}

TEST(WaveFilter, DirectionZeroShiftsColumnsUpAndDown) {
  const std::vector<RGBA> picture = CoordinatePicture(8, 6);
  OwnedFilter<ImageWave> wave;
  // A step of 4 makes a wave of four columns, so each column is a quarter turn further than the
  // one before.
  wave->step = 4;
  wave->waveHeight = 2;
  const std::vector<RGBA> out = RectPass(*wave, picture, 8, 6);
  // Offsets trunc(cos(i x 1.57) x 2): 2, 0, -1, 0.
  EXPECT_EQ(ReadPositionAt(out, 8, 6, 0, 1).y, 3);
  // Column 4 begins the next wave and has the offset 2 again, like column 0.
  EXPECT_EQ(ReadPositionAt(out, 8, 6, 4, 1).y, 3);
  // Row 5 + 2 = 7 lies below the last row, which is 5.
  EXPECT_EQ(ReadPositionAt(out, 8, 6, 0, 5).y, 5) << "beyond the area the pixel keeps its colour";
  // The offset -1 reads one row higher; for row 0 of this column that would be outside, so the
  // next check expects it unchanged.
  EXPECT_EQ(ReadPositionAt(out, 8, 6, 2, 3).y, 2);
  EXPECT_EQ(ReadPositionAt(out, 8, 6, 2, 0).y, 0);
  EXPECT_EQ(ReadPositionAt(out, 8, 6, 1, 3).y, 3);
  // A quarter turn swaps the axes: the offset now depends on the row, and row 0 with offset 2
  // reads column 3 for column 1.
  wave->direction = kEngineHalfPi;
  const std::vector<RGBA> rows = RectPass(*wave, picture, 8, 6);
  EXPECT_EQ(ReadPositionAt(rows, 8, 6, 1, 0).x, 3) << "across: rows shift sideways";
  EXPECT_EQ(ReadPositionAt(rows, 8, 6, 1, 0).y, 0);
}

TEST(WaveFilter, SmallStepAndNegativeHeightAreRaisedAndEvolvingMovesThePhase) {
  const std::vector<RGBA> picture = CoordinatePicture(6, 6);
  OwnedFilter<ImageWave> wave;
  wave->step = 1;
  wave->waveHeight = -5;
  // A negative height counts as 0, so no pixel is moved, and the pass stores both corrected values
  // back for the checks below.
  EXPECT_EQ(RectPass(*wave, picture, 6, 6), picture);
  EXPECT_EQ(wave->step, 2);
  EXPECT_EQ(wave->waveHeight, 0);
  wave->waveHeight = 2;
  wave->evolving = 1;
  const std::vector<RGBA> first = RectPass(*wave, picture, 6, 6);
  // The pass itself moves the phase on, so the same filter with the same input gives another
  // picture next time.
  EXPECT_FLOAT_EQ(wave->phase, float(kEnginePi / 2));
  EXPECT_NE(RectPass(*wave, picture, 6, 6), first) << "the next pass is a quarter turn on";
}

TEST(WindFilter, SameSeedSamePictureAndTheStrengthIsLimited) {
  const std::vector<RGBA> picture = CoordinatePicture(16, 40);
  OwnedFilter<ImageWind> wind;
  // Without strength the picture must stay as it is, whatever the generator would give.
  wind->strength = 0;
  EXPECT_EQ(RectPass(*wind, picture, 16, 40), picture);
  wind->strength = 5000;
  wind->direction = 0.3;
  EngineSRand(7);
  const std::vector<RGBA> first = RectPass(*wind, picture, 16, 40);
  // Read after the pass, because the limit is applied and stored there and not when the value is
  // assigned.
  EXPECT_EQ(wind->strength, 1000);
  EngineSRand(7);
  EXPECT_EQ(RectPass(*wind, picture, 16, 40), first);
  // Another seed must give another picture; without this check, a filter that ignored the
  // generator would pass the one before.
  EngineSRand(8);
  EXPECT_NE(RectPass(*wind, picture, 16, 40), first);
  EXPECT_NE(first, picture);
}

TEST(FluffyFilter, JitterStaysWithinHalfTheStrengthAndFollowsTheSeed) {
  const std::vector<RGBA> picture = CoordinatePicture(30, 30);
  OwnedFilter<ImageFluffy> fluffy;
  fluffy->strength = 0;
  EXPECT_EQ(RectPass(*fluffy, picture, 30, 30), picture);
  fluffy->strength = 8;
  EngineSRand(3);
  const std::vector<RGBA> out = RectPass(*fluffy, picture, 30, 30);
  EngineSRand(3);
  EXPECT_EQ(RectPass(*fluffy, picture, 30, 30), out);
  int moved = 0;
  // Only pixels 5 or more away from the edge are checked: with a jitter of at most 4, reads stay
  // inside the picture, and the handling of outside reads plays no part.
  for (int y = 5; y < 25; ++y) {
    for (int x = 5; x < 25; ++x) {
      const filter_testing::Read from = ReadPositionAt(out, 30, 30, x, y);
      EXPECT_LE(std::abs(from.x - x), 4);
      EXPECT_LE(std::abs(from.y - y), 4);
      // The comparison counts as 0 or 1, so moved is the number of pixels read from another place.
      moved += from.x != x || from.y != y;
    }
  }
  // More than half of the 400 pixels checked must have moved, so a filter that does nothing cannot
  // pass on the limits alone.
  EXPECT_GT(moved, 200);
  fluffy->strength = 800;
  int w = 10, h = 10, dx = 0, dy = 0;
  fluffy->ModifySize(w, h, dx, dy);
  // The strength is limited to 500 and stored back. The picture grows by the full strength on each
  // side, 10 + 2 x 500 = 1010, although the jitter reaches only half as far.
  EXPECT_EQ(fluffy->strength, 500);
  EXPECT_EQ(w, 1010);
  EXPECT_EQ(dy, -500);
}

TEST(DistortionScriptClasses, ScriptsSetTheAttributesOfEachFilter) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  // The script's height sets the waveHeight member; the other attributes used here have the same
  // name on both sides.
  ASSERT_EQ(host.Compile("object d: ImageDeform { style = Pinch; force = 4.5; center = (0.25, 0.75); }"
                         " object w: ImageWave { step = 9; height = 3; evolving = True; }"
                         " object v: ImageWind { strength = 12; }"
                         " object f: ImageFluffy { strength = 7; }"),
            0);
  auto* deform = dynamic_cast<ImageDeform*>(NamedObjectOf(host.Root()->MyChild("d")));
  auto* wave = dynamic_cast<ImageWave*>(NamedObjectOf(host.Root()->MyChild("w")));
  auto* wind = dynamic_cast<ImageWind*>(NamedObjectOf(host.Root()->MyChild("v")));
  auto* fluffy = dynamic_cast<ImageFluffy*>(NamedObjectOf(host.Root()->MyChild("f")));
  ASSERT_TRUE(deform && wave && wind && fluffy);
  EXPECT_EQ(deform->style, kDeformPinch);
  EXPECT_FLOAT_EQ(deform->force, 4.5f);
  EXPECT_FLOAT_EQ(deform->center.y, 0.75f);
  EXPECT_EQ(wave->step, 9);
  EXPECT_EQ(wave->waveHeight, 3);
  EXPECT_EQ(wave->evolving, 1);
  EXPECT_EQ(wind->strength, 12);
  EXPECT_EQ(fluffy->strength, 7);
  for (const char* name : {"ImageWave", "ImageWind", "ImageFluffy", "ImageDeform"}) {
    auto* type = dynamic_cast<ImageModifierClassType*>(RegisteredType(name));
    ASSERT_NE(type, nullptr) << name;
    EXPECT_STREQ(type->ClassifiedGroup(), "Distort");
    EXPECT_TRUE(type->Listed());
  }
  host.Root()->FreeChildren();
}

TEST(DistortionScriptClasses, ModifiedImageShowsTheGrownDeformation) {
  testing_support::DrawableScriptHost host;
  image_files_testing::TestServices services;
  DefineImageTypes();
  InitializeImageObjectClasses();
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  DrawGC gc;
  gc.logicalPitchX = gc.logicalPitchY = 1;
  // The current context is a pointer to this local, so it is set back to null before the test
  // ends.
  SetCurrentDrawGC(&gc);
  ASSERT_EQ(host.Compile("object box: Blank { x = 0; y = 0; width = 100; height = 100; }"), 0);
  // The picture has to exist before the next Compile, whose script takes box.src as its source.
  CreateEmptyImageObject("src", host.Drawable("box"), 6, 4, RGBA{200, 100, 50, 255}, true);
  ASSERT_EQ(host.Compile("object m: ImageModified { source = box.src; object bulge: ImageDeform { force = 3; }; }"
                         " func run(): Int { m.Modify(False, False); return m.RawWidth() * 100 + m.RawHeight(); }"),
            0);
  // Width and height are packed into one number: 6 + 2 x 3 = 12 and 4 + 2 x 3 = 10 give 1210.
  EXPECT_EQ(host.RunInt(), 12 * 100 + 10) << "the picture grows by the force on every side";
  auto* shown = dynamic_cast<ImageModified*>(host.Drawable("m"));
  ASSERT_NE(shown, nullptr);
  ImageStruct* picture = shown->GetPixmapImageStruct();
  ASSERT_NE(picture, nullptr);
  const RGBA* pixels = picture->RGBABuffer();
  ASSERT_NE(pixels, nullptr);
  // The input was opaque all over, so a clear corner can only come from the added margin.
  EXPECT_EQ(pixels[0], (RGBA{0, 0, 0, 0})) << "a corner no pixel reaches";
  // The index is row 5, column 6 of a picture 12 wide: the old centre (3, 2) moved by 3 in both
  // directions.
  EXPECT_EQ(pixels[5 * 12 + 6], (RGBA{200, 100, 50, 255})) << "the middle";
  // The objects go first, while the drawing context is still set; shown, picture and pixels must
  // not be used after this.
  host.Root()->FreeChildren();
  SetCurrentDrawGC(nullptr);
}

}  // namespace
