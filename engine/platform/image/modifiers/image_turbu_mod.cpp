/*
 * Distorts a picture by reading each pixel from a position displaced by layered noise. StartModify
 * draws the noise grid and works out one shift per column and per row; KernelOp then only looks
 * these up, and EndModify frees them. ModifyObjectImage makes the same two calls around its own
 * loop, but sums the noise afresh at each pixel in two dimensions.
 */
#include "engine/platform/image/modifiers/image_turbu_mod.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/random.h"
#include "engine/pixels/image_struct.h"
#include "engine/pixels/pixel_mixing.h"
#include "engine/pixels/smooth_noise.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"

namespace {

// The noise grid has scatter x scatter values.
constexpr int kLargestScatter = 1024;
// Octaves summed at most (an intensity of 2^64 times the smallest).
constexpr int kMostOctaves = 64;

uint32_t PackedWithAlpha(const uint8_t* pixel, int format) {
  const ColorOffsets at = ColorOffsetsOf(format);
  const uint32_t alpha = format == 32 ? pixel[3] : format == 34 ? pixel[0] : 255;
  return uint32_t(pixel[at.red]) | uint32_t(pixel[at.green]) << 8 | uint32_t(pixel[at.blue]) << 16 | alpha << 24;
}

}  // namespace

ImageTurbuMod::ImageTurbuMod(const char* name, NamedObject* parent)
    : ImageTurbuMod(ClassIdByName("ImageTurbuMod"), name, parent) {}

ImageTurbuMod::ImageTurbuMod(unsigned long classId, const char* name, NamedObject* parent)
    : PixelKernel(classId, name, parent) {}

bool ImageTurbuMod::AllowAttrChange(void* field, TaggedValue& value) {
  if (field == &scatter && value.tag && value.value.i > kLargestScatter) {
    if (g_scriptContext)
      g_scriptContext->LogRefusal("a turbulence scatter of " + std::to_string(value.value.i) + " (the most is " +
                                  std::to_string(kLargestScatter) + ")");
    return false;
  }
  return PixelKernel::AllowAttrChange(field, value);
}

void ImageTurbuMod::StartModify() {
  areaWidth_ = AreaWidth();
  areaHeight_ = AreaHeight();
  // The corrected scatter is written back to the attribute itself. The upper limit is applied
  // again for values that did not come through AllowAttrChange, and both steps must precede the
  // sizing of the grid.
  if (scatter <= 0) scatter = 100;
  scatter = std::min(scatter, kLargestScatter);
  grid_.resize(size_t(scatter) * size_t(scatter));
  for (float& value : grid_) value = float(EngineRand() * (1.0 / 32670) - 0.5);
  // An eighth of the intensity ends the sum after three octaves: 4 adds sizes 4, 2 and 1 and stops
  // at 0.5. An intensity that is zero, negative or not a number gets 0.001, which no octave then
  // exceeds, so nothing is shifted.
  smallestOctave_ = intensity * 0.125f;
  if (!(smallestOctave_ > 0)) smallestOctave_ = 0.001f;
  phase += 0.01f;
  if (!(phase <= 1)) phase = 0;
  columnShift_.resize(size_t(areaWidth_));
  rowShift_.resize(size_t(areaHeight_));
  // A column's shift depends on the column alone and a row's on the row alone, so octaves are
  // summed once per line, not per pixel. The area is stretched over the grid: with scatter 100 and
  // 200 columns, column 50 has the noise coordinate 25.
  for (int c = 0; c < areaWidth_; ++c)
    columnShift_[size_t(c)] = Turbulence(float(scatter) * float(c) / float(areaWidth_), phase);
  for (int r = 0; r < areaHeight_; ++r)
    rowShift_[size_t(r)] = Turbulence(phase, float(scatter) * float(r) / float(areaHeight_));
}

void ImageTurbuMod::EndModify() {
  grid_ = {};
  columnShift_ = {};
  rowShift_ = {};
}

// Each halving of the size halves an octave's strength and doubles its frequency, as the
// coordinates are divided by it: a = 8 is read at 2 for size 4 and at 4 for size 2.
float ImageTurbuMod::Turbulence(float a, float b) const {
  if (grid_.empty()) return 0;
  float sum = 0;
  float size = intensity;
  for (int octave = 0; octave < kMostOctaves && size > smallestOctave_; ++octave, size /= 2)
    sum += size * SmoothNoise(grid_.data(), scatter, a / size, b / size);
  return sum;
}

// Only a found pixel at full weight is copied byte for byte; the background is not stored in the
// picture's pixel format, so it is mixed in even at 255.
void ImageTurbuMod::WriteWithAlpha(const uint8_t* found) {
  if (found && weight == 255) {
    std::memcpy(targetPixel, found, size_t(bytesPerPixel));
    return;
  }
  uint32_t packed = 0;
  if (found) {
    packed = PackedWithAlpha(found, pixelFormat);
  } else {
    packed = uint32_t(background.red) | uint32_t(background.green) << 8 | uint32_t(background.blue) << 16 |
             uint32_t(background.alpha) << 24;
  }
  MixColorWithAlphaFromSource(pixelFormat, targetPixel, sourcePixel, packed, weight);
}

// The row and column index the shift tables directly, so they must lie in the area StartModify
// measured. The border bit is tested first and wins when both are set.
void ImageTurbuMod::KernelOp() {
  const int r = ClampedPixelIndex(rowShift_[size_t(row)] * yfactor + float(row));
  const int c = ClampedPixelIndex(columnShift_[size_t(column)] * xfactor + float(column));
  const uint8_t* found = (style & kTurbulenceBorder) ? GetModifyPixelInCopy2(r, c)
                         : (style & kTurbulenceWrap) ? GetModifyPixelInCopy3(r, c)
                                                     : GetModifyPixelInCopy(r, c);
  WriteWithAlpha(found);
}

bool ImageTurbuMod::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  const int64_t count = ImagePixelCount(pictureWidth, pictureHeight);
  if (!in || count == 0) return false;
  // A block passed in is reused, so it must already have room for width times height RGBA values.
  if (!out) out = NewPixelBlock(size_t(count) * sizeof(RGBA));
  if (!out) return false;
  const int w = pictureWidth, h = pictureHeight;
  area = RECT{0, 0, w - 1, h - 1};
  width = w;
  height = h;
  StartModify();
  auto* colors = reinterpret_cast<RGBA*>(out.get());
  for (int i = 0; i < h; ++i) {
    for (int j = 0; j < w; ++j) {
      const float g = Turbulence(float(scatter) * float(j) / float(w), float(scatter) * float(i) / float(h));
      int y = ClampedPixelIndex(float(i) + g * yfactor);
      int x = ClampedPixelIndex(g * xfactor + float(j));
      if (style & kTurbulenceBorder) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
      } else if (style & kTurbulenceWrap) {
        // A remainder in C++ takes the sign of the dividend, hence the second step: with w = 10, x
        // = -3 gives -3 and then 7.
        x = ((x % w) + w) % w;
        y = ((y % h) + h) % h;
      }
      const bool inside = x >= 0 && y >= 0 && x < w && y < h;
      colors[size_t(h - 1 - i) * size_t(w) + size_t(j)] =
          inside ? in[size_t(h - 1 - y) * size_t(w) + size_t(x)] : background;
    }
  }
  EndModify();
  return true;
}

void InitializeTurbuModClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageTurbuMod")) return;
  if (!RegisteredType("TurbulenceStyle")) {
    auto* styles = new TypeSet("TurbulenceStyle");
    // The set takes bit numbers, so 0 and 1 here match the masks 0x1 and 0x2.
    styles->AddName("Wrap", 0);
    styles->AddName("Border", 1);
  }
  auto* cls = new ImageFilterClass<ImageTurbuMod>("ImageTurbuMod", modifierClass, "Distort", "Turbulence", true);
  SampleFields<ImageTurbuMod> fields(cls);
  ObjType* number = KernelType(kKernelFloat);
  ObjType* fraction = KernelType(kKernelFloat01);
  fields.Add("style", RegisteredTypeOrAny("TurbulenceStyle"), &ImageTurbuMod::style);
  fields.Add("intensity", number, &ImageTurbuMod::intensity, FloatValue(4.0f));
  fields.AddAsMade("scatter", KernelType(kKernelInt), &ImageTurbuMod::scatter);
  fields.Add("xfactor", fraction, &ImageTurbuMod::xfactor, FloatValue(1.0f));
  fields.Add("yfactor", fraction, &ImageTurbuMod::yfactor, FloatValue(1.0f));
}
