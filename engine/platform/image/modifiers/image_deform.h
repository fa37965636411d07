// Distortions that give each pixel the colour of another pixel of the saved
// copy: deformations about a centre ("ImageDeform": bulge, swirl,
// turbulence, waves, pinch), rows or columns shifted along a cosine
// ("ImageWave"), random streaks along a direction ("ImageWind") and random
// jitter ("ImageFluffy"). The displacement by a map ("ImageDisplace") lives
// in image_displace.h and shares the kernel and the whole-picture form of
// this file.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/pixels/image_struct.h"
#include "engine/pixels/pixel_mixing.h"
#include "engine/platform/image/modifiers/image_1x1_modifier.h"

// The per-pixel walk of a distortion: Filter::ReadPosition(column, row, x,
// y) answers the area position to read from (false: the pixel stays); the
// saved copy there, limited to the edges, is written whole at weight 255,
// else mixed from the source pixel by the weight.
template <class Filter>
class DistortionKernel : public PixelKernel<Filter> {
 public:
  using PixelKernel<Filter>::PixelKernel;

  void KernelOp() {
    int x = 0, y = 0;
    if (!static_cast<Filter*>(this)->ReadPosition(this->column, this->row, x, y)) return;
    WriteFound(this->GetModifyPixelInCopy2(y, x));
  }

  // Over a colour array: the output grows by ModifySize; each output pixel
  // takes the input pixel at the position the kernel would read, or the
  // background colour where that lies outside the input.
  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) override {
    if (!in || ImagePixelCount(pictureWidth, pictureHeight) == 0) return false;
    int outWidth = pictureWidth, outHeight = pictureHeight, dx = 0, dy = 0;
    this->ModifySize(outWidth, outHeight, dx, dy);
    const int64_t count = ImagePixelCount(outWidth, outHeight);
    if (count == 0) return false;
    if (!out) out = NewPixelBlock(size_t(count) * sizeof(RGBA));
    if (!out) return false;
    this->area = RECT{0, 0, pictureWidth - 1, pictureHeight - 1};
    this->width = pictureWidth;
    this->height = pictureHeight;
    this->weight = 255;
    auto* filter = static_cast<Filter*>(this);
    filter->StartModify();
    auto* colors = reinterpret_cast<RGBA*>(out.get());
    for (int i = 0; i < outHeight; ++i) {
      RGBA* line = colors + size_t(outHeight - 1 - i) * size_t(outWidth);
      for (int j = 0; j < outWidth; ++j) {
        // A pixel the kernel leaves alone keeps its own place.
        int x = j + dx, y = i + dy;
        filter->ReadPosition(j + dx, i + dy, x, y);
        const bool inside = x >= 0 && y >= 0 && x < pictureWidth && y < pictureHeight;
        line[j] = inside ? in[size_t(pictureHeight - 1 - y) * size_t(pictureWidth) + size_t(x)] : this->background;
      }
    }
    filter->EndModify();
    pictureWidth = outWidth;
    pictureHeight = outHeight;
    return true;
  }

 protected:
  void WriteFound(const uint8_t* found) {
    if (!found) return;
    const int format = this->pixelFormat;
    const ColorOffsets at = ColorOffsetsOf(format);
    if (this->weight == 255) {
      const int first = format == 34 ? 1 : 0;
      std::memcpy(this->targetPixel + first, found + first, 3);
      return;
    }
    const uint32_t packed = uint32_t(found[at.red]) | uint32_t(found[at.green]) << 8 | uint32_t(found[at.blue]) << 16;
    MixColorFromSource(format, this->targetPixel, this->sourcePixel, packed, this->weight);
  }
};

enum DeformStyle : uint16_t { kDeformBuldge = 0, kDeformSwirl = 1, kDeformTurbu = 2, kDeformWavy = 3, kDeformPinch = 4 };

class ImageDeform : public DistortionKernel<ImageDeform> {
 public:
  ImageDeform(const char* name, NamedObject* parent);
  ImageDeform(unsigned long classId, const char* name, NamedObject* parent);

  bool IsAreaDependent() override { return true; }
  bool NeedCopy() override { return true; }
  void ModifySize(int& width, int& height, int& dx, int& dy) override;
  void StartModify() override;
  bool ReadPosition(int c, int r, int& x, int& y) const;

  XY center{0.5f, 0.5f};
  float force = 10.0f;
  uint16_t style = kDeformBuldge;

 private:
  float centerX_ = 0;
  float centerY_ = 0;
  float reach_ = 1;
};

class ImageWave : public DistortionKernel<ImageWave> {
 public:
  ImageWave(const char* name, NamedObject* parent);
  ImageWave(unsigned long classId, const char* name, NamedObject* parent);

  bool NeedCopy() override { return true; }
  void ModifySize(int& width, int& height, int& dx, int& dy) override;
  void StartModify() override;
  void EndModify() override;
  bool ReadPosition(int c, int r, int& x, int& y) const;

  int32_t step = 20;
  int32_t waveHeight = 10;  // the attribute "height"
  double direction = 0;  // radians
  uint16_t evolving = 0;
  float phase = 0;

 private:
  std::vector<int32_t> offsets_;
  bool alongColumns_ = true;
  int areaWidth_ = 0;
  int areaHeight_ = 0;
};

class ImageWind : public DistortionKernel<ImageWind> {
 public:
  ImageWind(const char* name, NamedObject* parent);
  ImageWind(unsigned long classId, const char* name, NamedObject* parent);

  void ModifySize(int& width, int& height, int& dx, int& dy) override;
  void StartModify() override;
  void EndModify() override;
  bool ReadPosition(int c, int r, int& x, int& y) const;

  double direction = 0;  // radians
  int32_t strength = 6;

 private:
  float cos_ = 1;
  float sin_ = 0;
  std::vector<float> table_;
};

class ImageFluffy : public DistortionKernel<ImageFluffy> {
 public:
  ImageFluffy(const char* name, NamedObject* parent);
  ImageFluffy(unsigned long classId, const char* name, NamedObject* parent);

  bool NeedCopy() override { return true; }
  void ModifySize(int& width, int& height, int& dx, int& dy) override;
  // Draws two values of the engine generator per pixel.
  bool ReadPosition(int c, int r, int& x, int& y);

  int32_t strength = 20;
};

// Registration in the order of the class table: "ImageWave", "ImageWind",
// "ImageFluffy", "ImageDeform" (with its enum "DeformStyle").
void InitializeWaveClass(ObjClass* modifierClass);
void InitializeWindClass(ObjClass* modifierClass);
void InitializeFluffyClass(ObjClass* modifierClass);
void InitializeDeformClass(ObjClass* modifierClass);
