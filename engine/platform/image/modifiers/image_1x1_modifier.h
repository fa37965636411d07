// The base of the modifiers that compute each pixel from the pixel at the
// same place: the walk over the area that weighs each pixel by the weight
// picture, the mask and the coverage map, and hands whole rows to the
// kernel.
//
// The walk makes one virtual call a row (KernelRow); a filter derives from
// PixelKernel<Filter>, whose KernelRow calls the filter's non-virtual
// KernelOp for each pixel of weight above 0 with the current pixel's
// members set, so the kernel is inlined into the row loop.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/platform/image/modifiers/image_modifier.h"

class Image1x1Modifier : public ImageModifier {
 public:
  Image1x1Modifier(unsigned long classId, const char* name, NamedObject* parent);

  // StartModify, the walk over the rows, EndModify.
  void Modify(ImageInBlocks* coverage) override;
  virtual void StartModify() {}
  virtual void EndModify() {}
  // The pixels of `row` (row member set) whose weights are above 0; the
  // base blends the source pixel into the target.
  virtual void KernelRow();
  // The blend of the source pixel into the target by the weight.
  void KernelOp();

  // The current pixel of the walk.
  const uint8_t* sourcePixel = nullptr;
  uint8_t* targetPixel = nullptr;
  const RGBA* weightPixel = nullptr;
  int weight = 255;
  int column = 0;
  int row = 0;

 protected:
  // The current row: its first target pixel, its sources (null: the
  // targets), the weight of each column and the weight picture's pixel of
  // column 0 (null without one or outside it).
  uint8_t* rowTargets_ = nullptr;
  const uint8_t* const* rowSources_ = nullptr;
  const uint8_t* rowWeights_ = nullptr;
  const RGBA* rowWeightPixels_ = nullptr;
  int rowWeightPixelCount_ = 0;

  // Sets the current pixel's members for column c of the row.
  void EnterPixel(int c) {
    column = c;
    weight = rowWeights_[c];
    targetPixel = rowTargets_ + size_t(c) * size_t(bytesPerPixel);
    sourcePixel = rowSources_ ? rowSources_[c] : targetPixel;
    weightPixel = c < rowWeightPixelCount_ ? rowWeightPixels_ + c : nullptr;
  }
  // The colour to work on: the source pixel's, which is the target with
  // the saved copy not in use (red, green, blue by the format; alpha byte
  // 3 of four-byte pixels).
  RGBA CurrentColor() const;
  // A full write of the colour (weight 255) or a weighted one.
  void WriteColor(const RGBA& color);

 private:
  void WeighRow(int r, ImageInBlocks* coverage);

  std::vector<const uint8_t*> sources_;
  std::vector<uint8_t> weights_;
};

// The row loop of a filter whose kernel is Filter::KernelOp.
template <class Filter, class Base = Image1x1Modifier>
class PixelKernel : public Base {
 public:
  using Base::Base;
  void KernelRow() override {
    auto* filter = static_cast<Filter*>(this);
    const int count = this->AreaWidth();
    for (int c = 0; c < count; ++c) {
      if (this->rowWeights_[c] == 0) continue;
      this->EnterPixel(c);
      filter->Filter::KernelOp();
    }
  }

 protected:
  // An object's whole picture, for filters that lay their pattern over it
  // outside the row walk: after the filter's set-up, while ready() holds,
  // lay(r, c, pixel) is handed every pixel of a copy of the picture, rows
  // counted from the bottom as the walk counts them.
  template <class Ready, class Lay>
  bool LayOverWholePicture(PixelBlock& out, const RGBA* in, int width, int height, Ready ready, Lay lay) {
    const int64_t count = ImagePixelCount(width, height);
    if (!in || count == 0) return false;
    out = NewPixelBlock(size_t(count) * sizeof(RGBA));
    if (!out) return false;
    this->area = this->requestedArea = RECT{0, 0, width - 1, height - 1};
    this->weight = 255;
    this->StartModify();
    auto* colors = reinterpret_cast<RGBA*>(out.get());
    std::copy(in, in + count, colors);
    for (int r = 0; r < height && ready(); ++r) {
      RGBA* line = colors + size_t(height - 1 - r) * size_t(width);
      for (int c = 0; c < width; ++c) lay(r, c, line[c]);
    }
    this->EndModify();
    this->Reset();
    return true;
  }
};
