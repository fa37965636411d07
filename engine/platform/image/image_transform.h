// A picture mapped through a 3 x 3 projective matrix into a new picture.
#pragma once

#include "engine/core/geo_types.h"
#include "engine/pixels/image_struct.h"

// Resampling of TransformImageStruct; any other mode leaves every pixel of
// the result at 255.
enum ImageTransformMode : int {
  kImageTransformBilinear = 1,
  kImageTransformBicubic = 2,
};

// The picture of `source` (its RGBA pixels when their alpha counts, else
// its 24-bit native pixels) mapped through `matrix`, which takes a point
// (x, y, 1) with y counted from the top to the result's coordinates. The
// result spans the bounds of the four mapped corners, one pixel more than
// their difference each way; points that map from outside the picture take
// `background`. Null for a null or empty source, a singular matrix, or a
// result larger than kMaxTransformSide on a side. The caller owns the result.
ImageStruct* TransformImageStruct(ImageStruct* source, const Matrix3& matrix, int mode, RGBA background);

// The largest side of a transformed picture.
constexpr int kMaxTransformSide = 16384;
