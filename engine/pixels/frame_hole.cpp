/*
 * Puts a picture into the hole of a frame and measures the borders around such a hole.
 * FitPictureIntoFrame runs the whole path: CreateFrameHoleMask finds the hole and its box, then
 * FitImageIntoFrameHole crops, scales and blends the picture through that mask into a copy of the
 * frame, which takes the picture's place. The mask and box belong together and must come from the
 * same frame. GetFrameHoleMargins works apart from this, by alpha alone, without mask or key
 * colour.
 */
#include "engine/pixels/frame_hole.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/pixels/gaussian_blur.h"
#include "engine/pixels/image_resize.h"

namespace {

// Mask values from this on take the picture pixel whole.
constexpr int kSolidMask = 252;
// Aspects closer than this are not cropped.
constexpr float kAspectSlack = 0.05f;
// Frames with a shorter side under 12 pixels get less, as CreateFrameHoleMask limits the margin to
// a quarter of that side: 8 pixels give 2.
constexpr int kFrameMargin = 3;

PixelBlock CopyPixels(const RGBA* pixels, int64_t count) {
  PixelBlock copy = NewPixelBlock(size_t(count) * sizeof(RGBA));
  if (copy) std::memcpy(copy.get(), pixels, size_t(count) * sizeof(RGBA));
  return copy;
}

// The rectangle of an RGBA picture as a new picture.
PixelBlock CropPixels(const RGBA* pixels, int width, const RECT& keep) {
  const int w = keep.right - keep.left;
  const int h = keep.bottom - keep.top;
  PixelBlock out = NewPixelBlock(size_t(w) * size_t(h) * sizeof(RGBA));
  if (!out) return nullptr;
  RGBA* to = reinterpret_cast<RGBA*>(out.get());
  for (int y = 0; y < h; ++y)
    std::memcpy(to + size_t(y) * size_t(w), pixels + size_t(keep.top + y) * size_t(width) + size_t(keep.left),
                size_t(w) * sizeof(RGBA));
  return out;
}

// A blend of picture and frame by the mask value.
RGBA MaskedPixel(RGBA picture, RGBA frame, int m) {
  if (m >= kSolidMask) return picture;
  if (m == 0) return frame;
  const auto mix = [m](int a, int b) { return uint8_t((a * m + b * (255 - m)) / 255); };
  return RGBA{mix(picture.red, frame.red), mix(picture.green, frame.green), mix(picture.blue, frame.blue),
              picture.alpha};
}

}  // namespace

PixelBlock CreateFrameHoleMask(const RGBA* frame, RECT& box, int width, int height, int margin, RGBA& key) {
  const int64_t count = ImagePixelCount(width, height);
  if (!frame || count == 0) return nullptr;
  margin = std::clamp(margin, 0, std::min(width, height) / 4);
  // Starts inside out, so that the first hole pixel sets all four sides through min and max.
  box = RECT{width - 1, height - 1, 0, 0};
  PixelBlock mask = NewPixelBlock(size_t(count));
  if (!mask) return nullptr;
  std::memset(mask.get(), 0, size_t(count));
  key = frame[size_t(height / 2) * size_t(width) + size_t(width / 2)];
  bool found = false;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const RGBA p = frame[size_t(y) * size_t(width) + size_t(x)];
      // The key's own alpha plays no part. Every pixel of that colour that is not fully opaque
      // counts, whether or not it touches the centre, so a distant match widens the box too.
      if (p.alpha == 255 || p.red != key.red || p.green != key.green || p.blue != key.blue) continue;
      mask[size_t(y) * size_t(width) + size_t(x)] = 255;
      box = RECT{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
      found = true;
    }
  }
  if (!found) box = RECT{width - 1, height - 1, 0, 0};
  if (found && margin > 0) {
    // The blur carries the mask past the hole's edge, and blending stops at the box, so the box
    // must grow to take in the soft edge. Columns 20 to 79 with margin 3 become 17 to 82.
    box = RECT{std::max(box.left - margin, 0), std::max(box.top - margin, 0), std::min(box.right + margin, width - 1),
               std::min(box.bottom + margin, height - 1)};
    const PixelBufferDescriptor d{mask.get(), nullptr, 0, 0, width, height, width, height, 1, 1};
    GaussianBlurImage(&d, 2 * margin, 2 * margin, false);
  }
  return mask;
}

RECT FrameHoleCrop(int pictureWidth, int pictureHeight, int holeWidth, int holeHeight) {
  const RECT whole{0, 0, pictureWidth, pictureHeight};
  if (pictureWidth <= 0 || pictureHeight <= 0 || holeWidth <= 0 || holeHeight <= 0) return whole;
  const float a = float(holeWidth) / float(holeHeight);
  const float p = float(pictureWidth) / float(pictureHeight);
  if (std::fabs(a - p) <= kAspectSlack) return whole;
  // The picture is relatively taller than the hole, so rows go: 300 x 400 for a 200 x 100 hole has
  // a = 2, keeps 150 rows and starts at row 125. In the other case 400 x 300 for a square hole
  // keeps columns 50 to 349.
  if (p <= a) {
    const int h = std::clamp(int(float(pictureWidth) / a), 1, pictureHeight);
    const int top = (pictureHeight - h) / 2;
    return RECT{0, top, pictureWidth, top + h};
  }
  const int w = std::clamp(int(float(pictureHeight) * a), 1, pictureWidth);
  const int left = (pictureWidth - w) / 2;
  return RECT{left, 0, left + w, pictureHeight};
}

// The picture and its size change together at the very end, so each early return leaves them as
// they were.
void FitImageIntoFrameHole(PixelBlock& picture, int& pictureWidth, int& pictureHeight, const RGBA* frame,
                           const uint8_t* mask, int frameWidth, int frameHeight, const RECT& box) {
  const int w = box.right - box.left + 1;
  const int h = box.bottom - box.top + 1;
  if (w <= 0 || h <= 0 || !picture || !frame || !mask || ImagePixelCount(pictureWidth, pictureHeight) == 0) return;
  if (box.left < 0 || box.top < 0 || box.right >= frameWidth || box.bottom >= frameHeight) return;
  const int64_t frameCount = ImagePixelCount(frameWidth, frameHeight);
  if (frameCount == 0) return;

  const RECT keep = FrameHoleCrop(pictureWidth, pictureHeight, w, h);
  // `source` moves from the picture to the cropped and then the scaled pixels. Their owners are
  // declared at function level because the blend loop still reads through it.
  const RGBA* source = reinterpret_cast<const RGBA*>(picture.get());
  PixelBlock cropped;
  int croppedWidth = pictureWidth;
  int croppedHeight = pictureHeight;
  if (keep.right - keep.left != pictureWidth || keep.bottom - keep.top != pictureHeight) {
    cropped = CropPixels(source, pictureWidth, keep);
    if (!cropped) return;
    source = reinterpret_cast<const RGBA*>(cropped.get());
    croppedWidth = keep.right - keep.left;
    croppedHeight = keep.bottom - keep.top;
  }
  std::vector<uint8_t> scaled;
  // The scaling goes to exactly w x h, so a picture left whole for a small difference in aspect is
  // stretched slightly: 104 x 100 fills a 100 x 100 hole.
  if (croppedWidth != w || croppedHeight != h) {
    scaled = ImageResize32({reinterpret_cast<const uint8_t*>(source), size_t(croppedWidth) * size_t(croppedHeight) * 4},
                           croppedWidth, croppedHeight, w, h);
    if (scaled.empty()) return;
    source = reinterpret_cast<const RGBA*>(scaled.data());
  }

  PixelBlock result = CopyPixels(frame, frameCount);
  if (!result) return;
  RGBA* out = reinterpret_cast<RGBA*>(result.get());
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) {
      // The frame and mask are indexed by frame position, the scaled picture by its distance from
      // the box's corner.
      const size_t at = size_t(y) * size_t(frameWidth) + size_t(x);
      out[at] = MaskedPixel(source[size_t(y - box.top) * size_t(w) + size_t(x - box.left)], frame[at], mask[at]);
    }
  }
  // Frees the old pixels, which `source` may still point to, so this has to follow the loop.
  picture = std::move(result);
  pictureWidth = frameWidth;
  pictureHeight = frameHeight;
}

void FitPictureIntoFrame(PixelBlock& picture, ImageStruct* frame, int& width, int& height, RECT* out) {
  int rowBytes = 0;
  const RGBA* framePixels = frame ? frame->GetRGBABuffer(rowBytes, true) : nullptr;
  if (!framePixels) return;
  const int frameWidth = frame->Width();
  const int frameHeight = frame->Height();
  const int64_t frameCount = ImagePixelCount(frameWidth, frameHeight);
  if (frameCount == 0) return;
  // With no picture to fit, the hole is not looked for and `out` is not written.
  if (width == 0 || height == 0 || !picture) {
    PixelBlock copy = CopyPixels(framePixels, frameCount);
    if (!copy) return;
    picture = std::move(copy);
    width = frameWidth;
    height = frameHeight;
    return;
  }
  RECT box{};
  RGBA key{};
  const PixelBlock mask = CreateFrameHoleMask(framePixels, box, frameWidth, frameHeight, kFrameMargin, key);
  if (!mask) return;
  FitImageIntoFrameHole(picture, width, height, framePixels, mask.get(), frameWidth, frameHeight, box);
  if (out) *out = box;
}

namespace {

// Hole pixels are at most this opaque.
constexpr uint8_t kHoleAlphaLimit = 60;

// The first index from `start` on, stepping by `step` within [0, count),
// whose pixel is opaque beyond the hole's limit; -1 or count when none.
int FirstBorderPixel(const RGBA* pixels, int start, int step, int count, int stride) {
  int i = start;
  while (i >= 0 && i < count && pixels[size_t(i) * size_t(stride)].alpha <= kHoleAlphaLimit) i += step;
  return i;
}

}  // namespace

std::array<int, 4> GetFrameHoleMargins(const RGBA* pixels, int width, int height) {
  if (!pixels || ImagePixelCount(width, height) == 0) return {0, 0, 0, 0};
  const int cx = width / 2;
  const int cy = height / 2;
  const RGBA* row = pixels + size_t(cy) * size_t(width);
  const RGBA* column = pixels + cx;
  const int left = FirstBorderPixel(row, cx, -1, width, 1);
  const int right = FirstBorderPixel(row, cx, 1, width, 1);
  const int bottom = FirstBorderPixel(column, cy, -1, height, width);
  const int top = FirstBorderPixel(column, cy, 1, height, width);
  // A scan that runs off the picture ends at -1 or at the count, which makes its border 0. In a
  // row 10 wide with border pixels found at 2 and 8, left is 3 and right is 2.
  return {left + 1, width - right, bottom + 1, height - top};
}
