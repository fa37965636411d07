// The edge mark (script class "ImageEdgeMark"): finds the edges of the area
// with the Shen-Castan detector (an infinite symmetric exponential
// smoothing, the sign of the Laplacian it gives, zero crossings weighed by
// an adaptive gradient, thresholds from a histogram of their strengths,
// hysteresis and thinning along the contours) and paints the edge pixels
// in the edge colour.
//
// The detector works on a copy of the area repeated around itself by the
// border and two pixels more; no edges are sought within `border` of that
// copy's edges.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/image/modifiers/edge_modifier.h"

class ImageEdgeMark : public ImageModifier {
 public:
  ImageEdgeMark(const char* name, NamedObject* parent);
  ImageEdgeMark(unsigned long classId, const char* name, NamedObject* parent);

  // One pass; refused (logged, the picture unchanged) when the border, the
  // window size or the smooth factor lies outside its range.
  void Modify(ImageInBlocks* coverage) override;

  static constexpr int kLargestBorder = 1024;
  static constexpr int kLargestWindow = 63;

  uint16_t style = kEdgeBrightness;
  float smoothFactor = 0.9f;
  float ratio = 0.99f;
  int windowSize = 7;
  uint16_t hysteresis = 1;
  int thinFactor = 0;
  int border = 25;
  RGBA edgeColor{0, 0, 0, 255};
  double lowThreshold = 20.0;
  double highThreshold = 22.0;

 private:
  // The parameters a pass can run with; logs the first that it cannot.
  bool ParametersUsable() const;
  void MakeWorkingValues();
  void Smooth();
  void MarkLaplacianSigns();
  void FindZeroCrossings();
  float EdgeStrength(int i, int j) const;
  void EstimateThresholds();
  void MarkContours();
  void FollowContour(int i, int j);
  void Paint();
  bool InFrame(int i, int j) const;
  size_t At(int i, int j) const { return size_t(i) * size_t(workWidth_) + size_t(j); }

  int areaWidth_ = 0;
  int areaHeight_ = 0;
  int margin_ = 0;
  int workWidth_ = 0;
  int workHeight_ = 0;
  int histogramSize_ = 256;
  std::vector<float> values_;
  std::vector<float> smoothed_;
  std::vector<uint8_t> laplacian_;
  std::vector<uint8_t> edges_;
};

// Registers "ImageEdgeMark" under "ImageModifier" (and the edge
// enumerations it uses).
void InitializeEdgeMarkClass(ObjClass* modifierClass);
