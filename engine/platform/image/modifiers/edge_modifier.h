// Edge filters: the area, widened by the window radius, is reduced to one
// byte a pixel (brightness, a packed 3-3-2 colour or the hue); an edge
// kernel measures an edge value at each pixel from the bytes around it, and
// the marking shared by all of them changes the pixel by the edge style.
//
// OnePixelEdge measures the step down to the darkest neighbour,
// ImageStandardEdge the Sobel or Kirsch operators (or a quarter of the
// byte), ImageMorphEdge a morphological measure on local sums.
//
// The walk makes one virtual call a row (EdgeRow); a filter derives from
// EdgeKernels<Filter>, whose EdgeRow calls the filter's non-virtual
// EdgeKernel for each pixel of weight above 0.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/pixels/pixel_mixing.h"
#include "engine/platform/image/modifiers/image_modifier.h"

enum EdgeMarkMode : uint16_t { kEdgeBrightness = 0, kEdgeLightness = 1, kEdgeHue = 2 };
enum EdgeMarkStyle : uint16_t {
  kSharpenEdge = 0,
  kDarkenEdge = 1,
  kBrightenEdge = 2,
  kColorEdge = 3,
  kBlackWhiteEdge = 5,
  kWhiteBlackEdge = 6,
};
enum EdgeOP : uint16_t { kEdgeSobel = 0, kEdgeKirsch = 1, kEdgePseudoLaplace = 2 };

// The weight of each pixel of area row r, by the weight picture's alpha
// (rows taken bottom-up when the picture is) times the mask byte / 255,
// else the mask byte, else 255.
void EdgeRowWeights(const ImageModifier& modifier, int r, uint8_t* weights);
// One byte of a pixel by the mode: the brightness, the hue (0 ... 255) or,
// for any other mode, the packed 3-3-2 colour.
uint8_t EdgeChannelByte(const uint8_t* pixel, int format, int mode);

class EdgeModifier : public ImageModifier {
 public:
  EdgeModifier(unsigned long classId, const char* name, NamedObject* parent);

  // Reduces the widened area, then walks it row by row.
  void Modify(ImageInBlocks* coverage) override;
  bool NeedCopy() override { return true; }
  int NeighborSize() override { return radius; }
  bool UseOriginal() override {
    return useCopy && (style == kBlackWhiteEdge || style == kWhiteBlackEdge || !copyDisabled);
  }
  virtual void StartModify() {}
  virtual void EndModify() {}
  // The widened area, (area width + 2r) x (area height + 2r) bytes, rows
  // top-down; positions outside the picture take the nearest pixel in it.
  virtual std::vector<uint8_t> CreateChannelBuffer();
  // The pixels of the current row whose weight is above 0.
  virtual void EdgeRow() = 0;

  // Changes the target pixel by the edge value and the style, mixed by the
  // weight.
  void MarkEdge(int e) const;

  uint16_t mode = kEdgeLightness;
  int radius = 1;
  int areaWidth = 0;
  int areaHeight = 0;
  int bufferWidth = 0;
  int bufferHeight = 0;
  int r = 1;
  std::vector<uint8_t> channel;
  uint8_t* targetPixel = nullptr;
  // The channel byte of the target pixel; its neighbours lie one byte to
  // either side and one buffer row (bufferWidth bytes) above and below.
  const uint8_t* channelPosition = nullptr;
  int weight = 255;
  uint16_t style = kSharpenEdge;
  RGBA color{255, 255, 255, 255};

 protected:
  // Sets the current pixel for column c of the row.
  void EnterPixel(int c) {
    weight = rowWeights_[c];
    targetPixel = rowTargets_ + size_t(c) * size_t(bytesPerPixel);
    channelPosition = rowChannel_ + c;
  }

  uint8_t* rowTargets_ = nullptr;
  const uint8_t* rowChannel_ = nullptr;
  const uint8_t* rowWeights_ = nullptr;

 private:
  std::vector<uint8_t> weights_;
};

template <class Filter>
class EdgeKernels : public EdgeModifier {
 public:
  using EdgeModifier::EdgeModifier;
  void EdgeRow() override {
    auto* filter = static_cast<Filter*>(this);
    for (int c = 0; c < areaWidth; ++c) {
      if (rowWeights_[c] == 0) continue;
      EnterPixel(c);
      filter->Filter::EdgeKernel(0);
    }
  }
};

// The step from the darkest pixel of the 3 x 3 window, times the gain (the
// fourth byte of `color`), modulo 256.
class OnePixelEdge : public EdgeKernels<OnePixelEdge> {
 public:
  OnePixelEdge(const char* name, NamedObject* parent);
  OnePixelEdge(unsigned long classId, const char* name, NamedObject* parent);
  void EdgeKernel(int);
};

// The Sobel gradients of a 3 x 3 window around `centre` in rows of `stride`
// bytes (the row above first) and the edge value (|gx| + |gy|) / 8.
struct SobelResult {
  int gx;
  int gy;
  int e;
};
SobelResult SobelEdge(const uint8_t* centre, int stride);

class ImageStandardEdge : public EdgeKernels<ImageStandardEdge> {
 public:
  ImageStandardEdge(const char* name, NamedObject* parent);
  ImageStandardEdge(unsigned long classId, const char* name, NamedObject* parent);
  // Limits the threshold; the Kirsch operator's compass weights.
  void StartModify() override;
  void EdgeKernel(int);

  // In the order right, above-right, above, above-left, left, below-left,
  // below, below-right.
  std::array<int, 8> compass{};
  uint16_t edgeOp = kEdgeSobel;
  uint16_t isBin = 0;
  int threshold = 100;

 private:
  int KirschEdge() const;
  // The eight rotations of the compass weights, made by StartModify.
  std::array<std::array<int, 8>, 8> rotations_{};
};

// min(s0 - smallest, largest - s0) / 8 over the sums of the eight
// neighbours of the centre and of each of its neighbours (s0 the centre's).
class ImageMorphEdge : public EdgeKernels<ImageMorphEdge> {
 public:
  ImageMorphEdge(const char* name, NamedObject* parent);
  ImageMorphEdge(unsigned long classId, const char* name, NamedObject* parent);
  void EdgeKernel(int);
};

// Registers "EdgeMarkMode", "EdgeMarkStyle" and "EdgeOP" (each once).
void InitializeEdgeEnums();
// Registers "OnePixelEdge", "ImageStandardEdge" and "ImageMorphEdge" under
// "ImageModifier", with their enumerations.
void InitializeEdgeClasses(ObjClass* modifierClass);
