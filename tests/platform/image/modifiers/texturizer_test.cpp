// Texturizer: the grey and colour modes, tiling and stretching, the amount
// as write weight, the alpha styles, pictures without a texture, and the
// script class.
#include "engine/platform/image/modifiers/texturizer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/platform/image/image_create.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/data_pool.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/files/image_files_fixture.h"
#include "tests/platform/image/modifiers/colour_filter_fixture.h"

namespace {

using colour_filter_testing::FilterOwner;
using colour_filter_testing::GreyPixel;
using colour_filter_testing::RunPass;

// Members are destroyed in reverse order, so the texturizer goes first, while the services whose
// pool holds its texture and the script host still exist. Keep it declared last.
class TexturizerFilter : public ::testing::Test {
 protected:
  TexturizerFilter() { DefineImageTypes(); }
  // A texture of one row of texels given to the texturizer in place of the
  // one it had.
  void Texture(const std::vector<RGBA>& texels) {
    // Each Register needs its Unregister. The hold on the old texture is given up before the
    // pointer is overwritten, as afterwards nothing here could reach it.
    if (texturizer->texture) UnregisterSharedData(texturizer->texture, texturizer.get());
    PixelBlock pixels = NewPixelBlock(texels.size() * sizeof(RGBA));
    std::memcpy(pixels.get(), texels.data(), texels.size() * sizeof(RGBA));
    // The picture is as wide as the list of texels and one row high, so column x of a one-row pass
    // meets texel x until the texture repeats.
    texturizer->texture =
        CreateSharedImage(*services.pool, nullptr, std::move(pixels), int(texels.size()), 1, true, RGBA{0, 0, 0, 0});
    ASSERT_NE(texturizer->texture, nullptr);
    texturizer->texture->Register(texturizer.get());
  }

  testing_support::DrawableScriptHost host;
  image_files_testing::TestServices services;
  FilterOwner<Texturizer> texturizer{new Texturizer(0, nullptr, nullptr)};
};

TEST_F(TexturizerFilter, WithoutATextureNothingChanges) {
  const std::vector<RGBA> colours = {GreyPixel(10), GreyPixel(20)};
  EXPECT_EQ(RunPass(*texturizer, colours, 2, 1), colours);
  PixelBlock out;
  int width = 2, height = 1;
  // An object picture is refused with false and no block is made, while a pass hands the colours
  // back as they were.
  EXPECT_FALSE(texturizer->ModifyObjectImage(out, colours.data(), width, height));
  EXPECT_FALSE(out);
}

TEST_F(TexturizerFilter, GreyModesOffsetByTheTexturesRange) {
  Texture({GreyPixel(90), GreyPixel(90)});
  const std::vector<RGBA> colours = {GreyPixel(10), {200, 100, 0, 255}};
  // The offset is texel minus middle, 90 - 90 = 0.
  EXPECT_EQ(RunPass(*texturizer, colours, 2, 1), colours) << "an even texture: its middle is its only grey";
  Texture({GreyPixel(40), GreyPixel(120)});
  // Lowest 40, highest 120, middle 40 + 81 / 2 = 80.
  const std::pair<TexturizerMode, std::vector<RGBA>> cases[] = {
      {kTextureAverage, {GreyPixel(60), {240, 140, 40, 255}}},
      {kTextureHighlight, {GreyPixel(100), {255, 180, 80, 255}}},
      {kTextureShadow, {GreyPixel(20), {200, 100, 0, 255}}},
  };
  // The first pixel meets texel 40, the second 120. Average offsets by texel minus middle, -40 and
  // +40: 100 becomes 60 and 200 becomes 240. Highlight measures from the lowest, 0 and +80, so it
  // only lightens, and 200 stops at 255. Shadow measures from the highest, -80 and 0, so it only
  // darkens.
  for (const auto& [mode, expected] : cases) {
    texturizer->mode = mode;
    EXPECT_EQ(RunPass(*texturizer, {GreyPixel(100), {200, 100, 0, 255}}, 2, 1), expected) << "mode " << mode;
  }
}

TEST_F(TexturizerFilter, ColourModesCombineWithTheTexel) {
  Texture({{255, 0, 0, 100}});
  const std::pair<TexturizerMode, RGBA> cases[] = {
      {kTextureAdd, {255, 255, 255, 255}},    {kTextureMax, {255, 60, 90, 255}}, {kTextureMin, {30, 0, 0, 255}},
      {kTextureDifference, {0, 0, 0, 255}},   {kTextureBlend, {255, 0, 0, 255}}, {kTextureMultiply, {29, 59, 89, 255}},
      {TexturizerMode(9), {30, 60, 90, 255}},
  };
  // Max, Min and Blend work channel by channel. The results of Add, Difference and Multiply take
  // the texel's 255 for all three channels: green under Multiply is 60 x 255 / 256 = 59, though
  // the texel's green is 0. A mode with no name leaves the pixel alone. The texel's alpha of 100
  // shows in none of the results, as no alpha style is set.
  for (const auto& [mode, expected] : cases) {
    texturizer->mode = mode;
    EXPECT_EQ(RunPass(*texturizer, {{30, 60, 90, 255}}, 1, 1)[0], expected) << "mode " << mode;
  }
}

TEST_F(TexturizerFilter, TheAmountWeighsTheWrite) {
  Texture({{255, 0, 0, 255}});
  texturizer->mode = kTextureAdd;
  texturizer->amount = 50;
  // Adding 255 to black gives 255 before weighting, so the result is the weight itself.
  EXPECT_EQ(RunPass(*texturizer, {GreyPixel(0)}, 1, 1)[0], GreyPixel(127)) << "weight 255 x 0.5 = 127";
  EXPECT_EQ(colour_filter_testing::RunObjectImage(*texturizer, {GreyPixel(0)}, 1, 1)[0], GreyPixel(127));
}

TEST_F(TexturizerFilter, TilesOrStretchesTheTexture) {
  Texture({GreyPixel(0), GreyPixel(255)});
  // Max makes the texel's place visible: 100 stays under the black texel and turns to 255 under
  // the white one.
  texturizer->mode = kTextureMax;
  const std::vector<RGBA> colours(4, GreyPixel(100));
  EXPECT_EQ(RunPass(*texturizer, colours, 4, 1),
            (std::vector<RGBA>{GreyPixel(100), GreyPixel(255), GreyPixel(100), GreyPixel(255)}));
  // Stretched, the last column's rounded place lies one past the texture:
  // it takes the last texel.
  texturizer->style = kTexturizeFitSize;
  // Two texels over four columns put the columns at 0, 0.5, 1 and 1.5, rounded to 0, 1, 1 and 2.
  // Place 2 is held at texel 1, so white covers three columns.
  EXPECT_EQ(RunPass(*texturizer, colours, 4, 1),
            (std::vector<RGBA>{GreyPixel(100), GreyPixel(255), GreyPixel(255), GreyPixel(255)}));
  EXPECT_EQ(colour_filter_testing::RunObjectImage(*texturizer, colours, 4, 1),
            (std::vector<RGBA>{GreyPixel(100), GreyPixel(255), GreyPixel(255), GreyPixel(255)}));
}

TEST_F(TexturizerFilter, AlphaStylesChangeTheAlphaOfFourBytePixelsOnly) {
  Texture({{255, 0, 0, 100}});
  texturizer->mode = kTextureMin;
  texturizer->style = kTexturizeAlpha;
  // The alpha style alone leaves the colour as it is, even though Min would take green and blue to
  // 0.
  EXPECT_EQ(RunPass(*texturizer, {{30, 60, 90, 255}}, 1, 1)[0], (RGBA{30, 60, 90, 100}));
  // Three-byte pixels have no alpha to write, so this style does nothing to them.
  EXPECT_EQ(colour_filter_testing::RunPixelPass(*texturizer, {30, 60, 90}, 24), (std::vector<uint8_t>{30, 60, 90}));
  texturizer->style = kTexturizeRGBA;
  // The combined style changes both: Min gives the colour (30, 0, 0), and alpha becomes 100.
  EXPECT_EQ(RunPass(*texturizer, {{30, 60, 90, 255}}, 1, 1)[0], (RGBA{30, 0, 0, 100}));
  EXPECT_EQ(colour_filter_testing::RunObjectImage(*texturizer, {{30, 60, 90, 255}}, 1, 1)[0], (RGBA{30, 0, 0, 100}));
}

TEST(TexturizerFilterScriptClass, ScriptsSetTheStyleAndTheMode) {
  testing_support::DrawableScriptHost host;
  DefineImageTypes();
  InitializeImageModifierBaseClass();
  InitializeImageModifierClasses();
  // style takes a list of names and joins them as flags, while mode takes a single name.
  ASSERT_EQ(host.Compile("object t: Texturizer { style = (RGBA, FitSize); mode = Multiply; amount = 40; }"), 0);
  auto* texturizer = dynamic_cast<Texturizer*>(NamedObjectOf(host.Root()->MyChild("t")));
  ASSERT_NE(texturizer, nullptr);
  EXPECT_EQ(texturizer->style, kTexturizeRGBA | kTexturizeFitSize);
  EXPECT_EQ(texturizer->mode, kTextureMultiply);
  EXPECT_EQ(texturizer->amount, 40);
  // A texturizer for which the script names no texture starts with a null pointer, the case in
  // which the filter changes nothing.
  EXPECT_EQ(texturizer->texture, nullptr);
  host.Root()->FreeChildren();
}

}  // namespace
