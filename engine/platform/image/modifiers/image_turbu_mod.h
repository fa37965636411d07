// The turbulence filter (script class "ImageTurbuMod"): each pixel reads
// the saved copy at a position shifted by a sum of octaves of value noise,
// the columns along one axis of the noise and the rows along the other.
// The noise grid is drawn from the engine generator on every pass and the
// phase moves by 0.01 a pass, so that successive passes animate.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/image/modifiers/image_1x1_modifier.h"

// TurbulenceStyle bits: wrap around the picture; clamp to its edges.
enum : uint32_t { kTurbulenceWrap = 0x1, kTurbulenceBorder = 0x2 };

class ImageTurbuMod : public PixelKernel<ImageTurbuMod> {
 public:
  ImageTurbuMod(const char* name, NamedObject* parent);
  ImageTurbuMod(unsigned long classId, const char* name, NamedObject* parent);

  // A scatter above the largest noise grid is refused with a logged error.
  bool AllowAttrChange(void* field, TaggedValue& value) override;
  bool NeedCopy() override { return true; }
  // One noise value shifts both axes of each element.
  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  void StartModify() override;
  void EndModify() override;
  void KernelOp();
  // The noise summed over the octaves intensity, intensity / 2, ... above
  // the smallest octave.
  float Turbulence(float a, float b) const;

  uint32_t style = 0;
  float intensity = 4.0f;
  int32_t scatter = 100;
  float xfactor = 1.0f;
  float yfactor = 1.0f;
  float phase = 0;

 private:
  // Writes the colour found (or the background) with its alpha by the
  // weight.
  void WriteWithAlpha(const uint8_t* found);

  std::vector<float> grid_;
  float smallestOctave_ = 0.5f;
  int areaWidth_ = 0;
  int areaHeight_ = 0;
  // The shift of each column and of each row in this pass.
  std::vector<float> columnShift_;
  std::vector<float> rowShift_;
};

// Registers "ImageTurbuMod" under "ImageModifier" with its set
// "TurbulenceStyle".
void InitializeTurbuModClass(ObjClass* modifierClass);
