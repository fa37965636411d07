// The window modifier's walk and its script classes: the weights from the
// coverage map and the reference pixels, the pressure that may not fall
// below 1, and the window filters as scripts make and list them.
#include "engine/platform/image/modifiers/window_modifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/image/modifiers/eliminate_object_smooth.h"
#include "engine/platform/image/modifiers/image_halftone.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/platform/image/modifiers/max_filter.h"
#include "engine/platform/image/modifiers/median_filter.h"
#include "engine/platform/image/modifiers/window_3x3.h"
#include "engine/platform/image/objects/image_modified.h"
#include "engine/platform/image/objects/image_object_class.h"
#include "engine/platform/image/objects/image_object_factories.h"
#include "engine/script/objects/dictionary.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/files/image_files_fixture.h"
#include "tests/platform/image/modifiers/filter_pass.h"

namespace {

using testing_support::FilterPass;

// The same two grey pixels go through two passes, and pixel 1 is the telling one because its left
// neighbour holds another value: weight 0 would leave it at 200, full weight turns it into 100,
// and a weight in between gives a mix.
TEST(WindowModifierPass, CoverageAndReferencePixelsWeighTheWindow) {
  Window3x3* window = new Window3x3(0, nullptr, nullptr);
  // Each pixel takes its left neighbour's value.
  window->m22 = window->m23 = window->m11 = window->m12 = window->m13 = 0;
  // Only m21 is left at its default of 1, so the weights add up to 1 and the filtered value is the
  // left neighbour's own value, unscaled.
  window->m31 = window->m32 = window->m33 = 0;
  const std::vector<RGBA> greys = {RGBA{100, 100, 100, 255}, RGBA{200, 200, 200, 255}};
  ImageInBlocks coverage(2, 1, 1, 128);
  window->pressure = 50;
  const std::vector<RGBA> covered = FilterPass(*window, greys, 2, 1, {}, {}, &coverage);
  // 255 x 50 / 100 is 127 once the fraction is dropped, and (128 x 200 + 127 x 100) / 255 = 38300
  // / 255 comes to 150.
  EXPECT_EQ(covered[1].red, ((255 - 127) * 200 + 127 * 100) / 255) << "coverage 255 at pressure 50: weight 127";

  // Reference pixels of the area (rows top-down): black gives weight 0.
  const std::vector<RGBA> reference = {RGBA{0, 0, 0, 255}, RGBA{255, 255, 255, 255}};
  // Full pressure again, so that a weight below 255 in the second pass can come from the reference
  // pixels alone.
  window->pressure = 100;
  // The reference pixels are set after the loan is made and before Modify, which needs them for
  // its weights.
  ModifierLoan loan(*window, greys.data(), 2, 1);
  window->SetReferencePixels(reinterpret_cast<const uint8_t*>(reference.data()));
  loan.Modify();
  const PixelBlock result = loan.TakeResult();
  // This pointer looks into the block that result holds, so result has to stay in scope until the
  // last comparison.
  const auto* out = reinterpret_cast<const RGBA*>(result.get());
  EXPECT_EQ(out[0], greys[0]);
  EXPECT_EQ(out[1], (RGBA{100, 100, 100, 255}));
  TreeNode::Free(window);
}

TEST(WindowFilterScriptClasses, ScriptsMakeListAndGuardTheWindowFilters) {
  testing_support::DrawableScriptHost host;
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  // Attributes left out matter as much as those set: m12 and the radius of MinFilter are read back
  // below as defaults. The assignments inside run take effect only at RunInt, so checks placed
  // before that call see the values from the object bodies.
  ASSERT_EQ(host.Compile("object w: Window3x3 { m11 = 0; m33 = -2; }"
                         " object med: MedianFilter { weight = 30; }"
                         " object grow: MaxFilter { radius = 2; }"
                         " object shrink: MinFilter { }"
                         " object small: EliminateObjectSmooth { win_size = 4; bkg_color = 0x102030; tolerance = 5; }"
                         " object tone: ImageHalftone { threshold = 90; }"
                         " func run(): Int { w.pressure = 0; small.pressure = 1; small.amount = 2;"
                         " return w.pressure + small.pressure; }"),
            0);
  const struct {
    const char* object;
    const char* category;
    const char* title;
  } rows[] = {{"w", "Window", "3x3 Custom Window"},          {"med", "Window", "Median Filter"},
              {"grow", "Window", "Maximum Filter"},          {"shrink", "Window", "Minimum Filter"},
              {"small", "Smooth", "Eliminate Small Objects"}, {"tone", "Pixelate", "Halftone"}};
  for (const auto& row : rows) {
    // The cast gives null for an object that is not a window filter, and the assertion then stops
    // the test with the name of the row.
    auto* made = dynamic_cast<WindowModifier*>(NamedObjectOf(host.Root()->MyChild(row.object)));
    ASSERT_NE(made, nullptr) << row.object;
    auto* cls = dynamic_cast<ImageModifierClassType*>(made->MyClass());
    ASSERT_NE(cls, nullptr) << row.object;
    EXPECT_STREQ(cls->ClassifiedGroup(), row.category);
    EXPECT_STREQ(cls->DisplayName(), row.title);
    EXPECT_TRUE(cls->Listed());
  }
  auto* w = dynamic_cast<Window3x3*>(NamedObjectOf(host.Root()->MyChild("w")));
  EXPECT_EQ(w->m11, 0);
  EXPECT_EQ(w->m12, 1);
  EXPECT_EQ(w->m33, -2);
  EXPECT_EQ(dynamic_cast<MedianFilter*>(NamedObjectOf(host.Root()->MyChild("med")))->weightPercent, 30);
  auto* grow = dynamic_cast<MaxFilter*>(NamedObjectOf(host.Root()->MyChild("grow")));
  EXPECT_EQ(grow->passes, 2);
  // The script's radius of 2 ends up in passes, while the neighbourhood reported for the filter
  // stays at 1.
  EXPECT_EQ(grow->NeighborSize(), 1);
  EXPECT_EQ(dynamic_cast<MinFilter*>(NamedObjectOf(host.Root()->MyChild("shrink")))->passes, 3);
  auto* small = dynamic_cast<EliminateObjectSmooth*>(NamedObjectOf(host.Root()->MyChild("small")));
  EXPECT_EQ(small->radius, 4);
  // In the script's 0x102030 red is 0x10, the highest of the three bytes; the stored colour has
  // red in the lowest byte, hence 0x302010. The mask keeps the top byte out of the comparison.
  EXPECT_EQ(small->backgroundColor & 0xFFFFFFu, 0x302010u) << "scripts write colours red first";
  EXPECT_EQ(small->tolerance, 5);
  EXPECT_EQ(dynamic_cast<ImageHalftone*>(NamedObjectOf(host.Root()->MyChild("tone")))->threshold, 90);
  // The refused 0 leaves w.pressure at 100. This call also sets small.amount to 2, so the radius
  // of 4 has to be checked before it and the radius of 2 after it.
  EXPECT_EQ(host.RunInt(), 100 + 1) << "a pressure of 0 is refused, 1 is taken";
  EXPECT_EQ(small->radius, 2) << "amount is the radius too";
  EXPECT_EQ(small->NeighborSize(), 2);
  const std::vector<std::string>& listed = ListedImageFilterClasses();
  // Presence is checked, not position, so the order of the list may change without failing this
  // loop.
  for (const char* name : {"Lighten", "Darken", "Sponge", "EliminateObjectSmooth", "ImageHalftone", "ImageNoise",
                           "MaxFilter", "MinFilter", "MedianFilter", "Window3x3"})
    EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
  host.Root()->FreeChildren();
}

// What an author sees: a modified image whose group darkens its grey
// source and then dithers it.
TEST(WindowFilterScriptClasses, AModifiedImageShowsTheFiltersOfItsGroup) {
  testing_support::DrawableScriptHost host;
  image_files_testing::TestServices services;
  DefineImageTypes();
  InitializeImageObjectClasses();
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  DrawGC gc;
  gc.logicalPitchX = gc.logicalPitchY = 1;
  // The current context is a pointer to this local variable, so it is set back to null at the end,
  // before gc goes out of scope.
  SetCurrentDrawGC(&gc);
  ASSERT_EQ(host.Compile("object box: Blank { x = 0; y = 0; width = 100; height = 100; }"), 0);
  // The source is put into the box before the next script is compiled, since that script names it
  // as box.src.
  CreateEmptyImageObject("src", host.Drawable("box"), 8, 8, RGBA{100, 100, 100, 255}, true);
  // The order inside the group matters. Darken takes 20 percent of 255, which is 51, off the grey,
  // and the halftone then leaves pure black and white. The other way round, white would be
  // darkened to 204 and fail the test of each pixel below.
  ASSERT_EQ(host.Compile("object m: ImageModified { source = box.src;"
                         " object chain: ImageModifierGroup { object d: Darken { amount = 20; };"
                         " object h: ImageHalftone { }; }; }"
                         " func run(): Int { m.Modify(True, False); return 0; }"),
            0);
  auto* shown = dynamic_cast<ImageModified*>(host.Drawable("m"));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(host.RunInt(), 0);
  ImageStruct* picture = shown->GetPixmapImageStruct();
  ASSERT_TRUE(picture && picture->RGBABuffer());
  int white = 0;
  for (int i = 0; i < 64; ++i) {
    const RGBA p = picture->RGBABuffer()[i];
    EXPECT_TRUE(p == (RGBA{255, 255, 255, 255}) || p == (RGBA{0, 0, 0, 255})) << i;
    white += p.red == 255;
  }
  // The 8 x 8 picture has 64 pixels, four lots of 16, so 4 x 4 = 16 of them are white.
  EXPECT_EQ(white, 16) << "grey 100 darkened by 51 is 49: 4 white in every 16";
  host.Root()->FreeChildren();
  SetCurrentDrawGC(nullptr);
}

}  // namespace
