// The Gaussian blur of the area of a pixel buffer, in place, in two forms:
// sums over runs of equal values (cheap on flat areas and small radii) and
// a fourth-order recursive filter whose cost does not grow with the radius.
// Both blur the columns first, then the rows; the picture's edges are
// extended with a line's first and last values. A radius below 1 skips its
// direction; radii are capped at kMaxBlurRadius.
#pragma once

#include "engine/pixels/pixel_region.h"

constexpr double kMaxBlurRadius = 1024;

// With `keepAlpha` the fourth byte of 4-byte pixels stays as it is.
void GaussianBlurImage(const PixelBufferDescriptor* descriptor, double horizontal, double vertical, bool keepAlpha);
// Blurs every byte of the pixel.
void GaussianBlurIIR(const PixelBufferDescriptor* descriptor, double horizontal, double vertical);

// The forms above over the first `channels` bytes of each pixel only.
void GaussianBlurRuns(const PixelBufferDescriptor& descriptor, double horizontal, double vertical, int channels);
void GaussianBlurRecursive(const PixelBufferDescriptor& descriptor, double horizontal, double vertical, int channels);

// The sigma of the curve of a blur radius: the curve falls to 1/255 at
// |radius| + 1.
double BlurSigma(double radius);
