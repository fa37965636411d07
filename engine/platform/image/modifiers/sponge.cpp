/*
 * Recolours pixels by hue band: a colour is turned into hue, lightness and saturation, looked up
 * in the tables its hue selects, and turned back into RGB. The values of the bands live in arrays,
 * and the visible hue, saturation and lightness are a window onto one entry of them, which edit
 * moves. The tables have to be built from those arrays before the first pixel is converted;
 * StartModify does so for KernelOp, and ModifyObjectImage does it for itself. Both paths then meet
 * in SpongeColor, which only reads the tables.
 */
#include "engine/platform/image/modifiers/sponge.h"

#include <algorithm>
#include <string>

#include "engine/pixels/color_hls.h"
#include "engine/pixels/pixel_mixing.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/script_context.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/value.h"

namespace {

// A band value scaled and truncated, kept far enough inside int for any sum.
int Scaled(double value, double factor) { return int(std::clamp(value * factor, -1.0e6, 1.0e6)); }

// The colour band of a hue (0 ... 255): reds around 0, magentas below 234.
int HueBand(int hue) {
  // The ends are exclusive: hue 20 is band 0, hue 21 is band 1. Hues from 234 up pass every test
  // and return to band 0, since reds lie on both sides of the wrap.
  constexpr int kBandEnds[] = {21, 64, 106, 149, 192, 234};
  for (int band = 0; band < kSpongeColorBands; ++band)
    if (hue < kBandEnds[band]) return band;
  return 0;
}

// Turns the hue round a circle of 255 steps with one wrap in either direction: 250 shifted by 20
// gives 270 and so 15; 10 shifted by -30 gives -20 and so 235.
int ShiftedHue(int x, int shift) {
  int h = x + shift;
  if (h < 0) h += 255;
  if (h >= 256) h -= 255;
  // Shifts beyond a whole turn are held at the ends of the scale.
  return std::clamp(h, 0, 255);
}

// Negative k pulls x towards 0 and positive k towards 255, so the result stays in 0 ... 255. For x
// = 100, k = -127 gives 100 * 128 / 255 = 50, and k = 127 gives 100 + 155 * 127 / 255 = 177. The
// two early returns hold k beyond the ends, where the formulas would leave the range.
int ScaledLightness(int x, int k) {
  if (k < -255) return 0;
  if (k >= 256) return 255;
  if (k < 0) return x * (k + 255) / 255;
  return x + (255 - x) * k / 255;
}

// k = -255 removes the saturation, 0 keeps it and 255 doubles it, with the product capped: 200 at
// k = 255 would be 400 and becomes 255.
int ScaledSaturation(int x, int k) { return std::min(x * (std::clamp(k, -255, 255) + 255) / 255, 255); }

}  // namespace

uint32_t SpongeColor(const SpongeTables& tables, RGBA color) {
  int h = color.red, l = color.green, s = color.blue;
  ConvertRGBToHLS(h, l, s);
  // The band comes from the hue before its shift, so one band's row serves all three lookups even
  // when the shifted hue falls into another band.
  const size_t band = size_t(HueBand(h));
  h = tables.hue[band][size_t(std::clamp(h, 0, 255))];
  l = tables.lightness[band][size_t(std::clamp(l, 0, 255))];
  s = tables.saturation[band][size_t(std::clamp(s, 0, 255))];
  // The conversion works in place: from here h, l and s hold red, green and blue.
  ConvertHLSToRGB(h, l, s);
  const auto byte = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
  return byte(h) | byte(l) << 8 | byte(s) << 16;
}

Sponge::Sponge(const char* name, NamedObject* parent) : Sponge(ClassIdByName("Sponge"), name, parent) {}

Sponge::Sponge(unsigned long classId, const char* name, NamedObject* parent) : PixelKernel(classId, name, parent) {}

// Keeps the index inside the seven-entry band arrays whatever edit holds.
int Sponge::Band() const { return edit >= 0 && edit < kSpectrumBands ? int(edit) : int(kSpectrumMaster); }

void Sponge::StoreBand() {
  const size_t band = size_t(Band());
  hueBands[band] = hue;
  saturationBands[band] = saturation;
  lightnessBands[band] = lightness;
}

// The attribute is recognised by the address of its member. On a change of edit nothing is stored
// first: the fields still show the previous band, and storing them now would write them over the
// band just chosen.
void Sponge::WhenAttributeChanged(void* attribute) {
  if (attribute == &edit) {
    const size_t band = size_t(Band());
    hue = Scaled(hueBands[band], 1);
    saturation = Scaled(saturationBands[band], 1);
    lightness = Scaled(lightnessBands[band], 1);
  } else {
    StoreBand();
  }
  PixelKernel::WhenAttributeChanged(attribute);
}

bool Sponge::AllowAttrChange(void* attribute, TaggedValue& value) {
  // The value is read as 16 bits, the width of edit, and is used only when the attribute is edit.
  const int band = int16_t(value.value.w);
  if (attribute == &edit && (band < 0 || band >= kSpectrumBands)) {
    if (g_scriptContext)
      g_scriptContext->LogFault("Sponge: edit " + std::to_string(band) + " names no band; it stays " +
                                std::to_string(edit));
    return false;
  }
  return PixelKernel::AllowAttrChange(attribute, value);
}

// The tables are not copied, because they are rebuilt from the band arrays before use.
void Sponge::TransferAttributes(Object* other, Dictionary* map) {
  auto* target = dynamic_cast<Sponge*>(other);
  if (!target) return;
  target->edit = edit;
  target->hueBands = hueBands;
  target->lightnessBands = lightnessBands;
  target->saturationBands = saturationBands;
  Object::TransferAttributes(other, map);
}

void Sponge::BuildSpongeTables() {
  // Takes in values written straight to the fields, which did not pass through
  // WhenAttributeChanged.
  StoreBand();
  for (size_t b = 0; b < kSpongeColorBands; ++b) {
    // Index 0 is the master band, so colour band b is entry b + 1. Master and band are added
    // before scaling: lightness 20 and 30 give 50 * 1.27 = 63 after truncation, which lifts a
    // lightness of 100 to 138.
    const int shift = Scaled(hueBands[0] + hueBands[b + 1], 0.7083333333333334);
    const int lightK = Scaled(lightnessBands[0] + lightnessBands[b + 1], 1.27);
    const int saturationK = Scaled(saturationBands[0] + saturationBands[b + 1], 2.55);
    for (int x = 0; x < 256; ++x) {
      tables.hue[b][size_t(x)] = ShiftedHue(x, shift);
      tables.lightness[b][size_t(x)] = ScaledLightness(x, lightK);
      tables.saturation[b][size_t(x)] = ScaledSaturation(x, saturationK);
    }
  }
}

void Sponge::Modify(ImageInBlocks* coverage) { Image1x1Modifier::Modify(weights || mask ? coverage : nullptr); }

void Sponge::StartModify() { BuildSpongeTables(); }

void Sponge::KernelOp() {
  const uint8_t* source = GetModifyPixelInCopy(row, column);
  // Without a saved source pixel the target stays as it is.
  if (!source) return;
  const ColorOffsets at = ColorOffsetsOf(pixelFormat);
  MixPackedColor(pixelFormat, targetPixel,
                 SpongeColor(tables, RGBA{source[at.red], source[at.green], source[at.blue], 255}), weight);
}

bool Sponge::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  const int64_t count = ImagePixelCount(pictureWidth, pictureHeight);
  if (!in || count == 0) return false;
  // A block handed in is used as it stands, so it must already have room for count colours.
  if (!out) out = NewPixelBlock(size_t(count) * sizeof(RGBA));
  if (!out) return false;
  BuildSpongeTables();
  auto* colors = reinterpret_cast<RGBA*>(out.get());
  for (int64_t i = 0; i < count; ++i) {
    const uint32_t packed = SpongeColor(tables, in[i]);
    // Undoes SpongeColor's packing, red in the low byte; the alpha comes from the input, as the
    // tables do not touch it.
    colors[i] = RGBA{uint8_t(packed), uint8_t(packed >> 8), uint8_t(packed >> 16), in[i].alpha};
  }
  return true;
}

void InitializeSpongeClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("Sponge")) return;
  if (!RegisteredType("Spectrum")) {
    auto* bands = new TypeEnum("Spectrum");
    unsigned short value = 0;
    // The numbers are handed out in list order from 0 and must match the Spectrum constants,
    // because edit indexes the band arrays with them.
    for (const char* name : {"Master", "Reds", "Yellows", "Greens", "Cyans", "Blues", "Magentas"})
      bands->AddName(name, value++);
  }
  auto* cls = new ImageFilterClass<Sponge>("Sponge", modifierClass, "Adjust", "Saturate or Desaturate", true);
  SampleFields<Sponge> fields(cls);
  ObjType* integer = KernelType(kKernelInt);
  // The registered defaults are 10, although the objects start at 0 and
  // at the master band.
  fields.AddAsMade("hue", integer, &Sponge::hue);
  fields.AddAsMade("saturation", integer, &Sponge::saturation);
  fields.AddAsMade("lightness", integer, &Sponge::lightness);
  fields.AddAsMade("edit", RegisteredTypeOrAny("Spectrum"), &Sponge::edit);
}
