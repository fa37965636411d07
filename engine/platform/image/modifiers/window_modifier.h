// The base of the filters whose result for a pixel depends on a square
// window of pixels around it. A pass copies the area, widened by the radius
// on every side (edge pixels repeated beyond the picture), into a working
// buffer whose rows follow the picture's row order, and walks the area in
// that order with the window centred on the buffer pixel of each target
// pixel.
//
// The walk makes one virtual call a row (WindowRow); a filter derives from
// WindowPixelKernel<Filter>, whose WindowRow calls the filter's non-virtual
// WindowKernel for each pixel of weight above 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/image/modifiers/image_modifier.h"

// The largest window radius a pass takes.
constexpr int kMaxWindowRadius = 100;

class WindowModifier : public ImageModifier {
 public:
  WindowModifier(unsigned long classId, const char* name, NamedObject* parent);

  // StartModify, the buffer, the walk, EndModify; nothing without image
  // bits, when StartModify refuses the pass or without memory.
  void Modify(ImageInBlocks* coverage) override;
  int NeighborSize() override { return radius; }
  // A pressure below 1 is refused.
  bool AllowAttrChange(void* attribute, TaggedValue& value) override;

  // Before the buffer is made; false refuses the pass (the picture stays).
  virtual bool StartModify() { return true; }
  virtual void EndModify() {}
  // The walk over the area: each pixel's weight from the weight picture,
  // the mask, the coverage map and the reference pixel, then WindowRow for
  // each row.
  virtual void WalkWindow(int argument, ImageInBlocks* coverage);
  // The area widened by r on every side, from the saved copy when the
  // original is used, else from the image bits; false without memory.
  virtual bool CreateWindowBuffer();
  // The pixels of the current row; the base does nothing.
  virtual void WindowRow(int /*argument*/) {}

  int radius = 1;

  // The pass: the working buffer, its size and the area's.
  PixelBlock buffer;
  int areaWidth = 0;
  int areaHeight = 0;
  int bufferWidth = 0;
  int bufferHeight = 0;
  int r = 0;
  // The current pixel: the target in the image bits, the window centre in
  // the buffer, the weight and the reference pixel (or null).
  uint8_t* targetPixel = nullptr;
  uint8_t* windowCentre = nullptr;
  int weight = 255;
  const uint8_t* referencePixel = nullptr;
  // The current row and column of the walk, counted from 0 in the
  // buffer's row order (the window centre's buffer row is walkRow + r).
  int walkRow = 0;
  int walkColumn = 0;

 protected:
  size_t BufferStride() const { return size_t(bufferWidth) * size_t(bytesPerPixel); }
  uint8_t* BufferPixel(int bufferRow, int bufferColumn) const {
    return buffer.get() + size_t(bufferRow) * BufferStride() + size_t(bufferColumn) * size_t(bytesPerPixel);
  }
  // The area row, counted top-down, of a row of the walk.
  int AreaRowOfWalk(int k) const { return bottomUp ? areaHeight - 1 - k : k; }
  // The walk with or without the coverage map and the reference weight.
  void WalkRows(int argument, ImageInBlocks* coverage, bool referenceWeights);
  // Sets the current pixel's members for column j of the row.
  void EnterPixel(int j) {
    walkColumn = j;
    weight = rowWeights_[size_t(j)];
    targetPixel = rowTarget_ + size_t(j) * size_t(bytesPerPixel);
    windowCentre = rowCentre_ + size_t(j) * size_t(bytesPerPixel);
    referencePixel = rowReference_ ? rowReference_ + size_t(j) * size_t(bytesPerPixel) : nullptr;
  }
  // Logs that a pass or an attribute value was refused.
  void LogRefused(const std::string& what);

  std::vector<uint8_t> rowWeights_;

 private:
  void WeighRow(int areaRow, ImageInBlocks* coverage, bool referenceWeights);
  void FillBufferRow(int k);

  uint8_t* rowTarget_ = nullptr;
  uint8_t* rowCentre_ = nullptr;
  const uint8_t* rowReference_ = nullptr;
};

// The row loop of a window filter whose kernel is Filter::WindowKernel.
template <class Filter, class Base = WindowModifier>
class WindowPixelKernel : public Base {
 public:
  using Base::Base;
  void WindowRow(int argument) override {
    auto* filter = static_cast<Filter*>(this);
    const int count = this->areaWidth;
    for (int j = 0; j < count; ++j) {
      if (this->rowWeights_[size_t(j)] == 0) continue;
      this->EnterPixel(j);
      filter->Filter::WindowKernel(argument);
    }
  }
};
