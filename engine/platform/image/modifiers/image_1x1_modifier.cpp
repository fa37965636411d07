/*
 * Walks the area row by row: the row's target pointer, weights and sources are set up first, then
 * KernelRow works through the pixels. The weight and source buffers are allocated once for the
 * walk and refilled for each row, so a kernel must not keep pointers into them. StartModify and
 * EndModify run even when there is no image.
 */
#include "engine/platform/image/modifiers/image_1x1_modifier.h"

#include <algorithm>
#include <cstring>

#include "engine/pixels/pixel_mixing.h"

Image1x1Modifier::Image1x1Modifier(unsigned long classId, const char* name, NamedObject* parent)
    : ImageModifier(classId, name, parent) {}

void Image1x1Modifier::Modify(ImageInBlocks* coverage) {
  StartModify();
  if (imageBits) {
    const int count = AreaWidth();
    weights_.assign(size_t(count), 0);
    // An empty list means working in place: rowSources_ stays null and EnterPixel makes the target
    // its own source.
    sources_.assign(UseOriginal() ? size_t(count) : 0, nullptr);
    rowWeights_ = weights_.data();
    for (int r = 0; r < AreaHeight(); ++r) {
      row = r;
      rowTargets_ = GetModifyPixel(r, 0);
      WeighRow(r, coverage);
      if (!sources_.empty()) {
        for (int c = 0; c < count; ++c) sources_[size_t(c)] = GetModifyPixelInCopy(r, c);
        rowSources_ = sources_.data();
      } else {
        rowSources_ = nullptr;
      }
      KernelRow();
    }
  }
  EndModify();
}

// The weight picture is taken bottom-up here when the image is.
void Image1x1Modifier::WeighRow(int r, ImageInBlocks* coverage) {
  const int count = AreaWidth();
  const RGBA* weightRow = nullptr;
  if (weights) {
    const int wy = bottomUp ? weightHeight - weightOffsetY - r - 1 : weightOffsetY + r;
    if (wy >= 0 && wy < weightHeight) weightRow = weights + size_t(wy) * size_t(weightWidth);
  }
  rowWeightPixels_ = weightRow && weightOffsetX < weightWidth ? weightRow + weightOffsetX : nullptr;
  rowWeightPixelCount_ = rowWeightPixels_ ? weightWidth - weightOffsetX : 0;
  const uint8_t* maskRow = mask ? mask + size_t(height - area.top - r - 1) * size_t(width) + size_t(area.left) : nullptr;
  for (int c = 0; c < count; ++c) {
    int w = 255;
    if (weights) {
      const int wx = weightOffsetX + c;
      w = weightRow && wx < weightWidth ? weightRow[wx].alpha : 0;
      // Mask and alpha multiply: 128 and 128 give 16384 / 255 = 64.
      if (maskRow) w = maskRow[c] * w / 255;
    } else if (maskRow) {
      w = maskRow[c];
    }
    if (coverage) w = CoverageWeight(coverage, area.left + c, area.top + r, w);
    weights_[size_t(c)] = uint8_t(w);
  }
}

void Image1x1Modifier::KernelRow() {
  const int count = AreaWidth();
  for (int c = 0; c < count; ++c) {
    if (rowWeights_[c] == 0) continue;
    EnterPixel(c);
    KernelOp();
  }
}

void Image1x1Modifier::KernelOp() {
  if (weight == 255) {
    // Working in place makes both pointers equal, and memcpy does not allow overlapping ranges.
    if (sourcePixel != targetPixel) std::memcpy(targetPixel, sourcePixel, size_t(bytesPerPixel));
    return;
  }
  if (pixelFormat == 32) {
    // The source's alpha caps the weight: weight 200 with alpha 100 blends at 100, so 10 over 110
    // gives 18050 / 255 = 70. The target's alpha can rise here but not fall.
    const int a = std::min<int>(weight, sourcePixel[3]);
    for (int i = 0; i < 3; ++i) targetPixel[i] = uint8_t((a * sourcePixel[i] + (255 - a) * targetPixel[i]) / 255);
    targetPixel[3] = uint8_t(std::max<int>(a, targetPixel[3]));
    return;
  }
  // In format 34 the blend covers bytes 1 to 3 and leaves byte 0 alone.
  const int first = pixelFormat == 34 ? 1 : 0;
  for (int i = first; i < first + 3; ++i)
    targetPixel[i] = uint8_t((weight * sourcePixel[i] + (255 - weight) * targetPixel[i]) / 255);
}

RGBA Image1x1Modifier::CurrentColor() const {
  const uint8_t* pixel = sourcePixel;
  const ColorOffsets at = ColorOffsetsOf(pixelFormat);
  return RGBA{pixel[at.red], pixel[at.green], pixel[at.blue], bytesPerPixel == 4 ? pixel[3] : uint8_t(255)};
}

void Image1x1Modifier::WriteColor(const RGBA& color) {
  const uint32_t packed = uint32_t(color.red) | uint32_t(color.green) << 8 | uint32_t(color.blue) << 16;
  MixPackedColor(pixelFormat, targetPixel, packed, weight);
}
