/*
 * Turns the area into one number per pixel, finds where the smoothed numbers cross the originals,
 * and paints the crossings that survive thresholding. Modify runs the steps in a fixed order over
 * four work-sized buffers. values_ changes meaning on the way: picture values up to
 * MarkLaplacianSigns, edge strengths from FindZeroCrossings on. Likewise edges_ holds walk marks
 * during MarkContours and a mask of 0 (edge) and 255 afterwards, which Paint reads.
 */
#include "engine/platform/image/modifiers/image_edge_mark.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/pixels/pixel_mixing.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace edge_mark_detail {

// n modulo m, never negative.
int Repeat(int n, int m) {
  // The remainder takes the sign of n, so it is lifted by m when negative: row -27 of a 100-row
  // area gives -27, then 73. m must be above 0.
  const int r = n % m;
  return r < 0 ? r + m : r;
}

void Refuse(const std::string& what) {
  if (g_scriptContext) g_scriptContext->LogRefusal(what);
}

}  // namespace edge_mark_detail

ImageEdgeMark::ImageEdgeMark(const char* name, NamedObject* parent)
    : ImageEdgeMark(ClassIdByName("ImageEdgeMark"), name, parent) {}

ImageEdgeMark::ImageEdgeMark(unsigned long classId, const char* name, NamedObject* parent)
    : ImageModifier(classId, name, parent) {}

// Reports only the first bad value. ratio and thinFactor are not tested here.
bool ImageEdgeMark::ParametersUsable() const {
  using edge_mark_detail::Refuse;
  if (border < 0 || border > kLargestBorder) {
    Refuse("an edge mark border of " + std::to_string(border) + " (0 to " + std::to_string(kLargestBorder) + ")");
    return false;
  }
  if (windowSize < 0 || windowSize > kLargestWindow) {
    Refuse("an edge mark window size of " + std::to_string(windowSize) + " (0 to " + std::to_string(kLargestWindow) +
           ")");
    return false;
  }
  // Written as a negated range so that NaN, for which both comparisons are false, is refused too.
  // The lower limit also keeps the divisor 1 + b in Smooth at 1 or more.
  if (!(smoothFactor >= 0 && smoothFactor <= 1)) {
    Refuse("an edge mark smooth factor of " + std::to_string(smoothFactor) + " (0 to 1)");
    return false;
  }
  return true;
}

void ImageEdgeMark::Modify(ImageInBlocks* /*coverage*/) {
  if (!imageBits || !ParametersUsable()) return;
  areaWidth_ = AreaWidth();
  areaHeight_ = AreaHeight();
  // The margin is wider than the frame InFrame cuts off, so the area's own border pixels are still
  // searched. With a border of 25, an area 100 wide sits at work columns 27 to 126 of 154, and the
  // frame spans 25 to 128.
  margin_ = border + 2;
  workWidth_ = areaWidth_ + 2 * margin_;
  workHeight_ = areaHeight_ + 2 * margin_;
  histogramSize_ = style == kEdgeHue ? 360 : 256;
  MakeWorkingValues();
  Smooth();
  MarkLaplacianSigns();
  FindZeroCrossings();
  // After a stop, values_ can hold strengths in its first rows and picture values in the rest. The
  // steps below would read all of it as strengths, so they are skipped.
  if (!StopAsked()) {
    EstimateThresholds();
    MarkContours();
    Paint();
  }
  values_ = {};
  smoothed_ = {};
  laplacian_ = {};
  edges_ = {};
}

void ImageEdgeMark::MakeWorkingValues() {
  values_.assign(size_t(workWidth_) * size_t(workHeight_), 0);
  // The untouched copy is read only when it is both wanted and not disabled; otherwise the values
  // come from the live picture, which is still unpainted at this point.
  const bool original = useCopy && !copyDisabled;
  for (int i = 0; i < workHeight_; ++i) {
    const int r = edge_mark_detail::Repeat(i - margin_, areaHeight_);
    for (int j = 0; j < workWidth_; ++j) {
      const int c = edge_mark_detail::Repeat(j - margin_, areaWidth_);
      const uint8_t* pixel = original ? GetModifyPixelInCopy(r, c) : GetModifyPixel(r, c);
      float v;
      if (style == kEdgeHue)
        v = float(PixelHueDegrees(pixel, pixelFormat));
      else if (style == kEdgeLightness)
        v = float(PixelRGB332(pixel, pixelFormat));
      else
        v = float(PixelBrightness(pixel, pixelFormat));
      values_[At(i, j)] = v;
    }
  }
}

// Along columns into the smoothed image (its row n - 2 and last column stay
// 0), then along its rows in place. The column pass runs row after row over
// all columns at once, keeping one row of the backward sums.
void ImageEdgeMark::Smooth() {
  // The weights of the two running sums add up to 1, so flat regions away from the ends keep their
  // level. For b = 0.9, b1 is about 0.053 and b2 about 0.047; the forward sum contributes 0.526
  // and the backward one 0.474. A larger b smooths more widely.
  const float b = smoothFactor;
  const float b1 = (1 - b) / (1 + b);
  const float b2 = b * b1;
  const int n = workHeight_, m = workWidth_;
  smoothed_.assign(values_.size(), 0);
  const int columns = m - 1;
  for (int j = 0; j < columns; ++j) smoothed_[At(0, j)] = b1 * values_[At(0, j)];
  for (int i = 1; i < n; ++i)
    for (int j = 0; j < columns; ++j) smoothed_[At(i, j)] = b1 * values_[At(i, j)] + b * smoothed_[At(i - 1, j)];
  std::vector<float> backward(size_t(m), 0);
  for (int j = 0; j < columns; ++j) backward[size_t(j)] = b2 * values_[At(n - 1, j)];
  // backward still holds the sum of the rows below i when it is added, and takes in row i only
  // afterwards. Swapping the two lines would count the pixel itself twice.
  for (int i = n - 2; i >= 0; --i) {
    for (int j = 0; j < columns; ++j) {
      smoothed_[At(i, j)] = i == n - 2 ? 0 : smoothed_[At(i, j)] + backward[size_t(j)];
      backward[size_t(j)] = b2 * values_[At(i, j)] + b * backward[size_t(j)];
    }
  }
  // The row is overwritten from right to left, so its forward sums are finished first in a
  // separate buffer. x saves the old value before the write because the backward sum needs the
  // unsmoothed input.
  std::vector<float> forward(static_cast<size_t>(m));
  for (int i = 0; i < n; ++i) {
    float* row = &smoothed_[At(i, 0)];
    forward[0] = b1 * row[0];
    for (int j = 1; j < m; ++j) forward[size_t(j)] = b1 * row[j] + b * forward[size_t(j - 1)];
    float next = b2 * row[m - 1];
    row[m - 1] = forward[size_t(m - 1)];
    for (int j = m - 2; j >= 0; --j) {
      const float x = row[j];
      row[j] = forward[size_t(j)] + next;
      next = b2 * x + b * next;
    }
  }
}

// Inside the frame that keeps `border` (at least one pixel, so that every
// pixel in it has its eight neighbours) from the working picture's edges.
bool ImageEdgeMark::InFrame(int i, int j) const {
  const int inset = std::max(border, 1);
  return i >= inset && j >= inset && i < workHeight_ - inset && j < workWidth_ - inset;
}

void ImageEdgeMark::MarkLaplacianSigns() {
  // The smoothed value minus the original stands in for the Laplacian. A 1 marks a pixel darker
  // than its smoothed surroundings, the low side of an edge; pixels outside the frame stay 0.
  laplacian_.assign(values_.size(), 0);
  for (int i = 0; i < workHeight_; ++i)
    for (int j = 0; j < workWidth_; ++j)
      if (InFrame(i, j) && smoothed_[At(i, j)] - values_[At(i, j)] > 0) laplacian_[At(i, j)] = 1;
}

// Mean smoothed value of the 0 pixels around (i, j) minus that of the 1 pixels: means of 140 and
// 100 give 40. The window is clipped at the work picture's sides, and a group without pixels
// counts as 0. Halving makes sizes 6 and 7 both cover 7 by 7 pixels; sizes 0 and 1 cover the pixel
// alone.
float ImageEdgeMark::EdgeStrength(int i, int j) const {
  const int half = windowSize / 2;
  double zeroSum = 0, oneSum = 0;
  int zeros = 0, ones = 0;
  for (int y = std::max(i - half, 0); y <= std::min(i + half, workHeight_ - 1); ++y) {
    for (int x = std::max(j - half, 0); x <= std::min(j + half, workWidth_ - 1); ++x) {
      if (laplacian_[At(y, x)]) {
        oneSum += smoothed_[At(y, x)];
        ++ones;
      } else {
        zeroSum += smoothed_[At(y, x)];
        ++zeros;
      }
    }
  }
  return float((zeros ? zeroSum / zeros : 0) - (ones ? oneSum / ones : 0));
}

// The values image becomes the strength of each zero crossing (0 elsewhere).
void ImageEdgeMark::FindZeroCrossings() {
  // A crossing is a 1 pixel with a 0 pixel directly beside it, towards which the smoothed values
  // rise. Overwriting values_ during the scan is harmless because the test and EdgeStrength read
  // only laplacian_ and smoothed_.
  const auto lap = [this](int i, int j) { return laplacian_[At(i, j)]; };
  const auto sm = [this](int i, int j) { return smoothed_[At(i, j)]; };
  for (int i = 0; i < workHeight_; ++i) {
    if (StopAsked()) return;
    for (int j = 0; j < workWidth_; ++j) {
      float strength = 0;
      if (InFrame(i, j) && lap(i, j) == 1) {
        const float vertical = sm(i + 1, j) - sm(i - 1, j);
        const float horizontal = sm(i, j + 1) - sm(i, j - 1);
        const bool candidate = (lap(i + 1, j) == 0 && vertical > 0) || (lap(i, j + 1) == 0 && horizontal > 0) ||
                               (lap(i - 1, j) == 0 && vertical < 0) || (lap(i, j - 1) == 0 && horizontal < 0);
        if (candidate) strength = EdgeStrength(i, j);
      }
      values_[At(i, j)] = strength;
    }
  }
}

void ImageEdgeMark::EstimateThresholds() {
  // The strengths' range starts from an inner pixel (row and column 20 of
  // pictures large enough).
  const float start = std::abs(values_[At(std::min(20, workHeight_ / 2), std::min(20, workWidth_ / 2))]);
  double smallest = start, largest = start;
  for (int i = 0; i < workHeight_; ++i)
    for (int j = 0; j < workWidth_; ++j)
      if (InFrame(i, j)) {
        smallest = std::min<double>(smallest, values_[At(i, j)]);
        largest = std::max<double>(largest, values_[At(i, j)]);
      }
  // The added 1 keeps the divisor above 0 when all strengths are equal. Strengths from 0 to 99
  // give a scale of 2.56 with 256 bins, so a strength of 50 falls into bin 128.
  const double scale = histogramSize_ / (largest - smallest + 1);
  std::vector<int64_t> histogram(size_t(histogramSize_), 0);
  for (int i = 0; i < workHeight_; ++i)
    for (int j = 0; j < workWidth_; ++j)
      if (InFrame(i, j)) {
        const int bin = std::clamp(int((values_[At(i, j)] - smallest) * scale), 0, histogramSize_ - 1);
        ++histogram[size_t(bin)];
      }
  // Bins are summed from the strongest down until they hold this many pixels. The target counts
  // the whole work picture, the histogram only the frame. A 154 by 154 picture at ratio 0.99 wants
  // 23478, but its frame for border 25 holds 10816; k then stays -1 and the high threshold lies
  // one bin below the smallest strength.
  const double wanted = std::trunc(double(workWidth_) * ratio * double(workHeight_));
  int k = -1;
  int64_t sum = 0;
  for (int bin = histogramSize_ - 1; bin >= 0; --bin) {
    sum += histogram[size_t(bin)];
    if (double(sum) >= wanted) {
      k = bin;
      break;
    }
  }
  // Both thresholds are results of the pass, so values set beforehand are overwritten.
  highThreshold = smallest + k / scale;
  lowThreshold = hysteresis ? highThreshold / 2 : highThreshold;
}

void ImageEdgeMark::MarkContours() {
  edges_.assign(values_.size(), 0);
  for (int i = 0; i < workHeight_; ++i)
    for (int j = 0; j < workWidth_; ++j)
      if (InFrame(i, j) && values_[At(i, j)] > highThreshold) FollowContour(i, j);
  // During the walks 0 meant not yet visited, so this conversion has to wait until the last
  // contour is done. Unvisited pixels become 255 along with the dropped ones.
  for (uint8_t& e : edges_) e = e == 1 ? 0 : 255;
}

// Marks the contour through (i, j) depth first, on a stack of its own: a
// pixel is marked 1 above the low threshold and 255 (dropped) otherwise,
// and with a thin factor every pixel that led on at a level that is not a
// multiple of it is dropped too.
void ImageEdgeMark::FollowContour(int i, int j) {
  static constexpr int kSteps[8][2] = {{0, 1}, {0, -1}, {1, 1}, {1, 0}, {1, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
  const auto enter = [this](int y, int x) {
    if (y < 0 || x < 0 || y >= workHeight_ || x >= workWidth_) return false;
    const size_t at = At(y, x);
    // A visited pixel or one without a crossing ends the walk in this direction. A weak crossing
    // is dropped but still answers true, so the contour goes on beyond it.
    if (edges_[at] != 0 || values_[at] == 0) return false;
    edges_[at] = values_[at] > lowThreshold ? 1 : 255;
    return true;
  };
  // next is the index in kSteps to try when the walk returns to this pixel, and level its distance
  // from the start along the walk.
  struct Step {
    int y, x, level, next;
    bool ledOn;
  };
  if (!enter(i, j)) return;
  std::vector<Step> stack{{i, j, 0, 0, false}};
  while (!stack.empty()) {
    Step& top = stack.back();
    if (top.next < 8) {
      const int y = top.y + kSteps[top.next][0], x = top.x + kSteps[top.next][1], level = top.level + 1;
      ++top.next;
      if (enter(y, x)) {
        // Must be set before push_back, which may move the stack's storage and leave top dangling.
        // The position and level were copied out for the same reason.
        top.ledOn = true;
        stack.push_back({y, x, level, 0, false});
      }
      continue;
    }
    // Decided only after all eight neighbours were tried. With a thin factor of 3, levels 3 and 6
    // stay while 1, 2, 4 and 5 go, unless the walk ended there; the start is kept, and a factor of
    // 0 thins nothing.
    if (top.ledOn && top.level > 0 && thinFactor > 0 && top.level % thinFactor != 0) edges_[At(top.y, top.x)] = 255;
    stack.pop_back();
  }
}

// The area's outermost rows and columns are never painted.
void ImageEdgeMark::Paint() {
  const uint32_t colour = uint32_t(edgeColor.red) | uint32_t(edgeColor.green) << 8 | uint32_t(edgeColor.blue) << 16;
  std::vector<uint8_t> rowWeights(static_cast<size_t>(areaWidth_));
  for (int r = 1; r < areaHeight_ - 1; ++r) {
    // A stop here leaves the rows painted so far in the picture.
    if (StopAsked()) return;
    EdgeRowWeights(*this, r, rowWeights.data());
    uint8_t* row = GetModifyPixel(r, 0);
    for (int c = 1; c < areaWidth_ - 1; ++c) {
      if (edges_[At(r + margin_, c + margin_)] == 255) continue;
      MixPackedColor(pixelFormat, row + size_t(c) * size_t(bytesPerPixel), colour, rowWeights[size_t(c)]);
    }
  }
}

void InitializeEdgeMarkClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageEdgeMark")) return;
  // Comes before the fields so that "EdgeMarkMode" can be found by name below.
  InitializeEdgeEnums();
  auto* cls = new ImageFilterClass<ImageEdgeMark>("ImageEdgeMark", modifierClass, "Stylize", "Mark Edge", true);
  SampleFields<ImageEdgeMark> fields(cls);
  ObjType* integer = KernelType(kKernelInt);
  ObjType* real = KernelType(kKernelFloat);
  fields.Add("style", RegisteredTypeOrAny("EdgeMarkMode"), &ImageEdgeMark::style);
  fields.Add("smooth_factor", real, &ImageEdgeMark::smoothFactor, FloatValue(0.9f));
  fields.Add("ratio", real, &ImageEdgeMark::ratio, FloatValue(0.99f));
  fields.Add("window_size", integer, &ImageEdgeMark::windowSize, IntValue(7));
  fields.Add("thin_factor", integer, &ImageEdgeMark::thinFactor);
  fields.Add("border", integer, &ImageEdgeMark::border, IntValue(25));
  // Registered with the default 25, though the flag starts true.
  fields.AddAsMade("hysteresis", KernelType(kKernelBool), &ImageEdgeMark::hysteresis);
  fields.Add("edge_color", KernelType(kKernelRGBA), &ImageEdgeMark::edgeColor, WordValue(0xFF000000u));
}
