// Saturate or desaturate (script class "Sponge"): shifts the hue and scales
// the lightness and saturation of each of six colour bands by its own
// values plus the master band's. The attributes hue, saturation and
// lightness show the band that edit names; the values of the other bands
// are kept in the object.
#pragma once

#include <array>
#include <cstdint>

#include "engine/platform/image/modifiers/image_1x1_modifier.h"

// The values of the enumeration "Spectrum": the master band, then the six
// colour bands.
enum Spectrum : int16_t {
  kSpectrumMaster = 0,
  kSpectrumReds = 1,
  kSpectrumYellows = 2,
  kSpectrumGreens = 3,
  kSpectrumCyans = 4,
  kSpectrumBlues = 5,
  kSpectrumMagentas = 6
};
constexpr int kSpectrumBands = 7;
constexpr int kSpongeColorBands = 6;

// Per colour band, what each hue, lightness and saturation becomes.
struct SpongeTables {
  using Table = std::array<std::array<int, 256>, kSpongeColorBands>;
  Table hue{}, lightness{}, saturation{};
};

// The colour (red | green << 8 | blue << 16) through the tables of its hue's
// band.
uint32_t SpongeColor(const SpongeTables& tables, RGBA color);

class Sponge : public PixelKernel<Sponge> {
 public:
  Sponge(const char* name, NamedObject* parent);
  Sponge(unsigned long classId, const char* name, NamedObject* parent);

  // A change of edit shows that band's values; a change of the others is
  // kept as the values of the band shown.
  void WhenAttributeChanged(void* attribute) override;
  // Only an edit that names a band is taken.
  bool AllowAttrChange(void* attribute, TaggedValue& value) override;
  // Between sponges: edit and the values of every band, then the
  // attributes; nothing at all to other objects.
  void TransferAttributes(Object* other, Dictionary* map) override;

  // The walk weighs by the coverage map only where a weight picture or a
  // mask gives the pixels their weights.
  void Modify(ImageInBlocks* coverage) override;
  void StartModify() override;
  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  // Reads the saved copy whatever the copy flags say.
  void KernelOp();

  // Keeps hue, saturation and lightness as the values of the band shown
  // and builds the tables from every band's values.
  void BuildSpongeTables();

  int16_t edit = kSpectrumMaster;
  int hue = 0;
  int saturation = 0;
  int lightness = 0;
  std::array<double, kSpectrumBands> hueBands{}, lightnessBands{}, saturationBands{};
  SpongeTables tables;

 private:
  // The band edit names (the master band for a value that names none).
  int Band() const;
  void StoreBand();
};

// Registers "Sponge" under "ImageModifier" with its enumeration "Spectrum".
void InitializeSpongeClass(ObjClass* modifierClass);
