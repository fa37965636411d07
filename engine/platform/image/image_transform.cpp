// Projective transform of a picture: every pixel of the result is sampled
// from the source point that the inverse matrix gives for it, bilinearly
// or with the Catmull-Rom cubic.
#include "engine/platform/image/image_transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/geometry/matrix.h"
#include "engine/pixels/projective_map.h"
#include "engine/pixels/row_bytes.h"
#include "engine/platform/image/image_create.h"

namespace {

// The farthest corner of a result from the origin, in pixels.
constexpr double kMaxCoordinate = 1 << 30;

// A picture's pixels as the transform reads them: rows bottom-up, y counted
// from the top, points beyond an edge taken from the nearest edge pixel.
struct PixelGrid {
  const uint8_t* data;
  int width;
  int height;
  int channels;  // 4: red, green, blue, alpha; 3: blue, green, red
  size_t stride;

  const uint8_t* At(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return data + size_t(height - 1 - y) * stride + size_t(x) * size_t(channels);
  }
};

// The taps of one resampling along one axis: `count` source pixels from
// `first` on, with their weights.
struct Taps {
  int first = 0;
  int count = 0;
  float weight[4] = {};
};

// The lowest and highest floor of a source coordinate a mode accepts are
// `low` and `extent + high`.
struct ModeRange {
  int low;
  int high;
};

std::optional<ModeRange> RangeOf(int mode) {
  if (mode == kImageTransformBilinear) return ModeRange{-1, -1};
  if (mode == kImageTransformBicubic) return ModeRange{-2, 0};
  return std::nullopt;
}

// The taps at coordinate `v` (floor `base`, fraction t).
Taps TapsAt(int mode, int base, float t) {
  Taps taps;
  if (mode == kImageTransformBilinear) {
    taps.first = base;
    taps.count = 2;
    taps.weight[0] = 1 - t;
    taps.weight[1] = t;
    return taps;
  }
  // 0.5 x (2 p1 + (p2 - p0) t + (2 p0 - 5 p1 + 4 p2 - p3) t^2 + (3 p1 - p0 - 3 p2 + p3) t^3)
  const float t2 = t * t;
  const float t3 = t2 * t;
  taps.first = base - 1;
  taps.count = 4;
  taps.weight[0] = 0.5f * (-t + 2 * t2 - t3);
  taps.weight[1] = 0.5f * (2 - 5 * t2 + 3 * t3);
  taps.weight[2] = 0.5f * (t + 4 * t2 - 3 * t3);
  taps.weight[3] = 0.5f * (-t2 + t3);
  return taps;
}

uint8_t RoundToByte(float value) { return uint8_t(std::clamp(std::lround(value), 0L, 255L)); }

// One pixel interpolated from the taps in x and y. For RGBA pixels the
// colour is interpolated premultiplied by alpha, so that clear neighbours
// lend it no colour.
void Interpolate(const PixelGrid& grid, const Taps& across, const Taps& down, uint8_t* out) {
  float sums[4] = {};
  float premultiplied[3] = {};
  for (int j = 0; j < down.count; ++j) {
    for (int i = 0; i < across.count; ++i) {
      const float w = across.weight[i] * down.weight[j];
      const uint8_t* p = grid.At(across.first + i, down.first + j);
      for (int c = 0; c < grid.channels; ++c) sums[c] += w * float(p[c]);
      if (grid.channels == 4)
        for (int c = 0; c < 3; ++c) premultiplied[c] += w * float(p[c]) * float(p[3]);
    }
  }
  if (grid.channels == 3) {
    for (int c = 0; c < 3; ++c) out[c] = RoundToByte(sums[c]);
    return;
  }
  const float alpha = std::clamp(sums[3], 0.0f, 255.0f);
  out[3] = RoundToByte(alpha);
  // A clear result keeps the plain interpolated colour.
  for (int c = 0; c < 3; ++c) out[c] = RoundToByte(alpha > 0 ? premultiplied[c] / alpha : sums[c]);
}

// The background in the pixel order of the grid.
void WriteBackground(RGBA background, int channels, uint8_t* out) {
  if (channels == 4) {
    const uint8_t bytes[4] = {background.red, background.green, background.blue, background.alpha};
    std::memcpy(out, bytes, 4);
  } else {
    const uint8_t bytes[3] = {background.blue, background.green, background.red};
    std::memcpy(out, bytes, 3);
  }
}

// The point that the matrix maps (x, y) to; false when it is not a finite
// point.
bool Project(const Matrix3& m, double x, double y, double& outX, double& outY) {
  ProjectPoint3x3(m, x, y, outX, outY);
  return std::isfinite(outX) && std::isfinite(outY);
}

// The result's bounds: from the truncated lowest to the truncated highest
// mapped corner.
struct Bounds {
  int left;
  int top;
  int width;
  int height;
};

std::optional<Bounds> MappedBounds(const Matrix3& m, int width, int height) {
  const double corners[4][2] = {{0, 0}, {double(width), 0}, {0, double(height)}, {double(width), double(height)}};
  double low[2] = {HUGE_VAL, HUGE_VAL};
  double high[2] = {-HUGE_VAL, -HUGE_VAL};
  for (const auto& corner : corners) {
    double p[2];
    if (!Project(m, corner[0], corner[1], p[0], p[1])) return std::nullopt;
    for (int k = 0; k < 2; ++k) {
      low[k] = std::min(low[k], std::trunc(p[k]));
      high[k] = std::max(high[k], std::trunc(p[k]));
    }
  }
  const double w = high[0] - low[0] + 1;
  const double h = high[1] - low[1] + 1;
  if (w > kMaxTransformSide || h > kMaxTransformSide) return std::nullopt;
  // Far-off results are refused before their corner overflows an int.
  if (std::abs(low[0]) > kMaxCoordinate || std::abs(low[1]) > kMaxCoordinate) return std::nullopt;
  return Bounds{int(low[0]), int(low[1]), int(w), int(h)};
}

// Samples the result pixel whose source point is (sx, sy).
void Sample(const PixelGrid& grid, int mode, ModeRange range, double sx, double sy, RGBA background, uint8_t* out) {
  const double fx = std::floor(sx);
  const double fy = std::floor(sy);
  if (!std::isfinite(fx) || !std::isfinite(fy) || fx < range.low || fx > grid.width + range.high || fy < range.low ||
      fy > grid.height + range.high) {
    WriteBackground(background, grid.channels, out);
    return;
  }
  const Taps across = TapsAt(mode, int(fx), float(sx - fx));
  const Taps down = TapsAt(mode, int(fy), float(sy - fy));
  Interpolate(grid, across, down, out);
}

// The source's pixels to transform; a picture whose native pixels are not
// 24-bit is read through a 24-bit copy held in `converted`.
std::optional<PixelGrid> SourceGrid(ImageStruct* source, ImagePtr& converted) {
  const int width = source->Width();
  const int height = source->Height();
  if (ImagePixelCount(width, height) == 0 || !source->TakeBackPooledPixels()) return std::nullopt;
  if (source->control.a & kImageUseAlpha) {
    const RGBA* rgba = source->RGBABuffer();
    if (!rgba) return std::nullopt;
    return PixelGrid{reinterpret_cast<const uint8_t*>(rgba), width, height, 4, size_t(width) * 4};
  }
  ImageStruct* native = source;
  if (const DibInfo* info = source->BitmapInfo(); info && info->header.bitCount != 24 && source->nativePixels) {
    converted.reset(source->Clone());
    if (!converted) return std::nullopt;
    converted->ConvertToRGB24();
    native = converted.get();
  }
  const uint8_t* bits = native->NativeBuffer();
  if (!bits) return std::nullopt;
  return PixelGrid{bits, width, height, 3, size_t(RowBytes(width, 24, 4))};
}

}  // namespace

ImageStruct* TransformImageStruct(ImageStruct* source, const Matrix3& matrix, int mode, RGBA background) {
  if (!source) return nullptr;
  ImagePtr converted;
  const std::optional<PixelGrid> grid = SourceGrid(source, converted);
  if (!grid) return nullptr;
  Matrix3 inverse;
  std::memcpy(inverse, matrix, sizeof(Matrix3));
  if (!GetInverseMatrix(inverse)) return nullptr;
  const std::optional<Bounds> bounds = MappedBounds(matrix, grid->width, grid->height);
  if (!bounds) return nullptr;

  const size_t stride = grid->channels == 4 ? size_t(bounds->width) * 4 : size_t(RowBytes(bounds->width, 24, 4));
  PixelBlock output = NewPixelBlock(stride * size_t(bounds->height));
  if (!output) return nullptr;
  std::memset(output.get(), 255, stride * size_t(bounds->height));
  if (const std::optional<ModeRange> range = RangeOf(mode)) {
    for (int y = 0; y < bounds->height; ++y) {
      uint8_t* row = output.get() + size_t(bounds->height - 1 - y) * stride;
      for (int x = 0; x < bounds->width; ++x) {
        double sx = 0;
        double sy = 0;
        uint8_t* out = row + size_t(x) * size_t(grid->channels);
        if (Project(inverse, double(x + bounds->left), double(y + bounds->top), sx, sy))
          Sample(*grid, mode, *range, sx, sy, background, out);
        else
          WriteBackground(background, grid->channels, out);
      }
    }
  }
  if (grid->channels == 4) return CreateImage(std::move(output), nullptr, bounds->width, bounds->height, false);
  return CreateImage(nullptr, std::move(output), bounds->width, bounds->height, false);
}
