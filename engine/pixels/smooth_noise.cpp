/*
 * Blends the four grid values around a point, first along x and then along y.
 */
#include "engine/pixels/smooth_noise.h"

#include "engine/pixels/image_struct.h"

float SmoothNoise(const float* grid, int n, float x, float y) {
  const int i = PixelIndex(x);
  const int j = PixelIndex(y);
  const float fx = x - float(i);
  const float fy = y - float(j);
  // The second % lifts negative cells into range: with n = 4, -1 stays -1 and then becomes 3.
  const int i0 = ((i % n) + n) % n;
  const int j0 = ((j % n) + n) % n;
  const int i1 = (i0 + 1) % n;
  const int j1 = (j0 + 1) % n;
  const auto v = [&](int p, int q) { return grid[p * n + q]; };
  const float top = v(i0, j0) + fx * (v(i1, j0) - v(i0, j0));
  const float bottom = v(i0, j1) + fx * (v(i1, j1) - v(i0, j1));
  return top + fy * (bottom - top);
}
