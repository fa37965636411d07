// Relief filters: each pixel's brightness is compared with that of the
// pixel `height` pixels away in the direction of `angle`, and the
// difference becomes an emboss value, 127 where both are equally bright.
// ImageEmboss paints it as grey, ImageStamp maps it between a paper colour
// and a high and a low colour, ImageFindEdge paints the pixels whose value
// leaves a tolerance band in an edge colour and the rest as paper.
//
// The pass makes one virtual call a row (EmbossRow); a filter derives from
// EmbossKernel<Filter>, whose EmbossRow calls the filter's non-virtual
// EmbossPixel for each pixel of weight above 0.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/image/modifiers/image_modifier.h"

// A colour as the packed word the pixel functions mix in: red in the low
// byte, then green, blue and alpha.
inline uint32_t ReliefColorWord(const RGBA& c) {
  return uint32_t(c.red) | uint32_t(c.green) << 8 | uint32_t(c.blue) << 16 | uint32_t(c.alpha) << 24;
}

enum FindEdgeStyle : uint16_t { kFindAllEdges = 0, kFindLightEdgesOnly = 1, kFindDarkEdgesOnly = 2 };

class ImageEmboss : public ImageModifier {
 public:
  ImageEmboss(const char* name, NamedObject* parent);
  ImageEmboss(unsigned long classId, const char* name, NamedObject* parent);

  // Reads the whole area's compared brightness first, then writes every
  // pixel of weight above 0; the pressure and the coverage map take no
  // part. A stop request before the first write leaves the picture alone.
  void Modify(ImageInBlocks* coverage) override;
  bool SupportObjectModify() override { return false; }
  bool IsAreaDependent() override { return true; }
  // The pixels of the current row (row members set) whose weight is above
  // 0; the base paints the emboss value as grey.
  virtual void EmbossRow();
  void EmbossPixel();

  int reliefHeight = 2;  // the attribute "height"
  double angle = 0.78539815;
  int amount = 100;
  int tolerance = 0;
  RGBA pixelColor{0, 0, 0, 0};
  uint8_t embossValue = 127;
  int threshold = 0;
  float amountFactor = 1.0f;
  uint8_t* targetPixel = nullptr;
  int weight = 255;

 protected:
  // Sets the current pixel's members for column c of the current row.
  void EnterPixel(int c) {
    weight = rowWeights_[size_t(c)];
    targetPixel = rowTargets_ + size_t(c) * size_t(bytesPerPixel);
    embossValue = rowValues_[size_t(c)];
  }
  // The weight of the current pixel times the amount factor.
  float Strength() const { return float(weight) * amountFactor; }
  // A full write of the colour's red, green and blue by the pixel format.
  void PutColor(const RGBA& color);

  std::vector<uint8_t> rowWeights_;
  std::vector<uint8_t> rowValues_;
  uint8_t* rowTargets_ = nullptr;

 private:
  // Half the brightness of the compared pixel of every area pixel.
  std::vector<uint8_t> ComparedHalves(int dr, int dc) const;
  // The weights of area row r (weight picture bottom-up when the picture
  // is, and the mask).
  void WeighRow(int r);
};

// The row loop of a relief filter whose pixel is Filter::EmbossPixel.
template <class Filter>
class EmbossKernel : public ImageEmboss {
 public:
  using ImageEmboss::ImageEmboss;
  void EmbossRow() override {
    auto* filter = static_cast<Filter*>(this);
    const int count = AreaWidth();
    for (int c = 0; c < count; ++c) {
      if (rowWeights_[size_t(c)] == 0) continue;
      EnterPixel(c);
      filter->Filter::EmbossPixel();
    }
  }
};

class ImageStamp : public EmbossKernel<ImageStamp> {
 public:
  ImageStamp(const char* name, NamedObject* parent);
  ImageStamp(unsigned long classId, const char* name, NamedObject* parent);
  // A tolerance outside 0 ... 100 is refused: the picture is left as it is.
  void Modify(ImageInBlocks* coverage) override;
  void EmbossPixel();

  RGBA highColor{255, 255, 255, 255};
  RGBA lowColor{0, 0, 0, 255};
  RGBA paperColor{128, 128, 128, 255};
  float sharpness = 0.5f;
};

class ImageFindEdge : public EmbossKernel<ImageFindEdge> {
 public:
  ImageFindEdge(const char* name, NamedObject* parent);
  ImageFindEdge(unsigned long classId, const char* name, NamedObject* parent);
  void EmbossPixel();

  RGBA edgeColor{0, 0, 0, 255};
  RGBA paperColor{255, 255, 255, 255};
  uint16_t style = kFindAllEdges;
};

class ObjClass;
// Registers "ImageEmboss", "ImageFindEdge" and "ImageStamp" with the enum
// "FindEdgeStyle"; answers the class "ImageEmboss".
ObjClass* InitializeEmbossClasses(ObjClass* modifierClass);
