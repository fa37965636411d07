/*
 * Combines pixels with the texels of a texture picture. StartModify fetches either the grey or the
 * colour buffer, depending on the mode, and leaves both null when there is nothing to use; the
 * pixel code tests for that before anything else. TexelAt then picks the texel and Combine
 * computes the new colour together with the weight to write it with. KernelOp does this for the
 * current pixel of an area walk, ModifyObjectImage for a whole colour array. The mode must not
 * change between StartModify and the last pixel, since Combine relies on it to know which buffer
 * is set.
 */
#include "engine/platform/image/modifiers/texturizer.h"

#include <algorithm>

#include "engine/pixels/image_struct.h"
#include "engine/pixels/row_bytes.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"

namespace {

uint8_t TextureByte(int v) { return uint8_t(std::clamp(v, 0, 255)); }

RGBA OffsetChannels(RGBA c, int offset) {
  return RGBA{TextureByte(c.red + offset), TextureByte(c.green + offset), TextureByte(c.blue + offset), c.alpha};
}

}  // namespace

Texturizer::Texturizer(const char* name, NamedObject* parent) : Texturizer(ClassIdByName("Texturizer"), name, parent) {}

Texturizer::Texturizer(unsigned long classId, const char* name, NamedObject* parent)
    : PixelKernel(classId, name, parent) {}

// The pointer is cleared after unregistering, so a second call does not unregister the same
// texture again.
void Texturizer::Clearance() {
  if (texture) UnregisterSharedData(texture, this);
  texture = nullptr;
  PixelKernel::Clearance();
}

void Texturizer::StartModify() {
  // Cleared first, so that the early returns below leave no pointer from an earlier run.
  grey_ = nullptr;
  texels_ = nullptr;
  fraction_ = std::clamp(float(amount) * 0.01f, 0.0f, 1.0f);
  ImageStruct* picture = texture ? SharedEntryPicture(texture) : nullptr;
  if (!picture || ImagePixelCount(picture->Width(), picture->Height()) == 0) return;
  textureWidth_ = picture->Width();
  textureHeight_ = picture->Height();
  // Texels per area pixel, used only by the fit-size style; an area size of 0 counts as 1 to avoid
  // dividing by it.
  scaleX_ = float(textureWidth_) / float(std::max(1, AreaWidth()));
  scaleY_ = float(textureHeight_) / float(std::max(1, AreaHeight()));
  // The modes from Add on work with colour texels, the three before them with grey ones.
  if (mode > kTextureShadow) {
    texels_ = picture->RGBABuffer();
    return;
  }
  grey_ = picture->GrayBuffer();
  if (!grey_) return;
  // The range is taken over the whole texture, not just the part that falls on the area. For greys
  // 40 to 200 the middle is 40 + int(161 * 0.5) = 120.
  const auto [low, high] = std::minmax_element(grey_, grey_ + ImagePixelCount(textureWidth_, textureHeight_));
  low_ = *low;
  high_ = *high;
  middle_ = low_ + int((high_ - low_ + 1) * 0.5);
}

void Texturizer::TexelAt(int r, int c, int left, int top, int& x, int& y) const {
  if (style & kTexturizeFitSize) {
    // Rounding may reach one past the last texel of a texture under half
    // the area's size.
    x = std::min(int(float(c) * scaleX_ + 0.5f), textureWidth_ - 1);
    y = std::min(int(float(r) * scaleY_ + 0.5f), textureHeight_ - 1);
  } else {
    // Adding the area's origin ties the tiles to the picture and not to the area: with left 30,
    // column 50 and a texture 64 wide, the texel column is 80 % 64 = 16.
    x = (left + c) % textureWidth_;
    y = (top + r) % textureHeight_;
  }
}

RGBA Texturizer::Combine(RGBA c, int x, int y, bool alpha, int pixelWeight, int& writeWeight) const {
  const size_t at = size_t(y) * size_t(textureWidth_) + size_t(x);
  const bool colour = !(style & kTexturizeAlpha);
  // Blend puts the pixel's weight into its own mix below, so it asks for a full write; otherwise
  // the weight would count twice. The other modes leave the amount to the writer: 255 at amount 50
  // becomes 127.
  writeWeight = mode == kTextureBlend ? 255 : int(float(pixelWeight) * fraction_);
  if (mode <= kTextureShadow) {
    const int t = grey_[at];
    // The base decides the direction of the change. With greys 40 to 200, a texel of 150 adds 30
    // against the middle, adds 110 against the low end and takes off 50 against the high end; so
    // Highlight never darkens and Shadow never brightens.
    const int base = mode == kTextureAverage ? middle_ : mode == kTextureHighlight ? low_ : high_;
    if (colour) c = OffsetChannels(c, t - base);
    // The darkest texel allows an alpha of 255 and lighter ones less: with low_ 40, a texel of 150
    // caps it at 145. The alpha is never raised.
    if (alpha) c.alpha = uint8_t(std::min<int>(c.alpha, low_ + 255 - t));
    return c;
  }
  const RGBA t = texels_[at];
  // Starts as the input, so a mode outside the list changes nothing.
  RGBA n = c;
  switch (mode) {
    case kTextureAdd:
      n = RGBA{TextureByte(c.red + t.red), TextureByte(c.green + t.red), TextureByte(c.blue + t.red),
               TextureByte(c.alpha + t.alpha)};
      break;
    case kTextureMax:
      n = RGBA{std::max(c.red, t.red), std::max(c.green, t.green), std::max(c.blue, t.blue),
               std::max(c.alpha, t.alpha)};
      break;
    case kTextureMin:
      n = RGBA{std::min(c.red, t.red), std::min(c.green, t.green), std::min(c.blue, t.blue),
               std::min(c.alpha, t.alpha)};
      break;
    case kTextureDifference:
      n = RGBA{TextureByte(c.red - t.red), TextureByte(c.green - t.red), TextureByte(c.blue - t.red),
               TextureByte(c.alpha - t.alpha)};
      break;
    case kTextureBlend: {
      // Pixel weight and amount together, from 0 to 1: weight 128 at amount 50 gives 0.251, which
      // takes 100 towards 200 as far as 125. The alpha follows the amount alone.
      const float s = float(pixelWeight) * fraction_ * (1.0f / 255.0f);
      const auto mix = [s](uint8_t from, uint8_t to) { return uint8_t((1 - s) * float(from) + s * float(to)); };
      n = RGBA{mix(c.red, t.red), mix(c.green, t.green), mix(c.blue, t.blue),
               uint8_t((1 - fraction_) * float(c.alpha) + fraction_ * float(t.alpha))};
      break;
    }
    case kTextureMultiply:
      // The shift divides by 256 and not 255, so even 255 times 255 comes out as 254.
      n = RGBA{uint8_t(c.red * t.red >> 8), uint8_t(c.green * t.red >> 8), uint8_t(c.blue * t.red >> 8),
               uint8_t(t.alpha * c.alpha >> 8)};
      break;
    default:
      break;
  }
  // The result was worked out for all four channels; the style decides which of them replace the
  // old ones.
  if (colour) {
    c.red = n.red;
    c.green = n.green;
    c.blue = n.blue;
  }
  if (alpha) c.alpha = n.alpha;
  return c;
}

void Texturizer::KernelOp() {
  if (!grey_ && !texels_) return;
  int x = 0, y = 0;
  TexelAt(row, column, area.left, area.top, x, y);
  int writeWeight = 0;
  const RGBA combined = Combine(CurrentColor(), x, y, ChangesAlpha(), weight, writeWeight);
  if (!(style & kTexturizeAlpha) && writeWeight > 0) {
    // WriteColor takes no weight of its own, so the scaled weight has to be in the member before
    // the call.
    weight = writeWeight;
    WriteColor(combined);
  }
  if (ChangesAlpha()) targetPixel[3] = combined.alpha;
}

bool Texturizer::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  const int64_t count = ImagePixelCount(pictureWidth, pictureHeight);
  if (!in || count == 0) return false;
  weight = 255;
  // Runs before any allocation: without usable texture pixels the call fails and out is left as it
  // was.
  StartModify();
  if (!grey_ && !texels_) return false;
  if (!out) out = NewPixelBlock(size_t(count) * sizeof(RGBA));
  if (!out) return false;
  // StartModify took the scales from the area, which need not match this array, so they are set
  // again from the array's size.
  scaleX_ = float(textureWidth_) / float(pictureWidth);
  scaleY_ = float(textureHeight_) / float(pictureHeight);
  // The style alone decides here; the pixel format test of ChangesAlpha does not apply, as an RGBA
  // array has an alpha.
  const bool alpha = style & (kTexturizeAlpha | kTexturizeRGBA);
  auto* colors = reinterpret_cast<RGBA*>(out.get());
  for (int64_t i = 0; i < count; ++i) {
    row = int(i / pictureWidth);
    column = int(i % pictureWidth);
    int x = 0, y = 0, w = 0;
    TexelAt(row, column, 0, 0, x, y);
    const RGBA& old = in[i];
    const RGBA n = Combine(old, x, y, alpha, 255, w);
    // Weighted mean in whole numbers, truncated: w = 127 with 200 over 100 gives 38200 / 255 =
    // 149.
    const auto mix = [w](uint8_t to, uint8_t from) { return uint8_t((to * w + from * (255 - w)) / 255); };
    if (style & kTexturizeAlpha)
      colors[i] = RGBA{old.red, old.green, old.blue, mix(n.alpha, old.alpha)};
    else if (w == 255)
      colors[i] = n;
    else
      colors[i] = RGBA{mix(n.red, old.red), mix(n.green, old.green), mix(n.blue, old.blue), n.alpha};
  }
  return true;
}

void InitializeTexturizerClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("Texturizer")) return;
  ObjType* styles = RegisteredType("TexturizerStyle");
  if (!styles) {
    auto* set = new TypeSet("TexturizerStyle");
    int bit = 0;
    // A set takes bit numbers, not masks: 0, 1 and 2 stand for the kTexturize values 1, 2 and 4,
    // and the order must keep to them.
    for (const char* name : {"Alpha", "RGBA", "FitSize"}) set->AddName(name, bit++);
    styles = set;
  }
  ObjType* modes = RegisteredType("TexturizerMode");
  if (!modes) {
    auto* names = new TypeEnum("TexturizerMode");
    unsigned short value = 0;
    // The values follow list order and must match TexturizerMode. The grey modes have to stay the
    // first three, because StartModify and Combine tell them apart by comparing with
    // kTextureShadow.
    for (const char* name : {"Average", "Highlight", "Shadow", "Add", "Max", "Min", "Difference", "Blend", "Multiply"})
      names->AddName(name, value++);
    modes = names;
  }
  auto* cls = new ImageFilterClass<Texturizer>("Texturizer", modifierClass, "Stylize", "Texturizer", true);
  SampleFields<Texturizer> fields(cls);
  fields.Add("style", styles, &Texturizer::style);
  fields.Add("mode", modes, &Texturizer::mode);
  fields.Add("texture", KernelType(kKernelImageStruct), &Texturizer::texture);
  fields.Add("amount", KernelType(kKernelInt100), &Texturizer::amount, IntValue(100));
}
