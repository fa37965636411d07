/*
 * Blurs a rectangle of a pixel buffer one line at a time. The blur entry points lead to RunBlur,
 * which checks the descriptor, caps the radii and runs a LinePass over the columns, then the rows.
 * The pass fetches a line through the region cursor, hands each channel as a list of ints to a
 * LineBlur and stores the bytes back. Each direction gets its own blur object, whose constructor
 * works out the weights from BlurSigma once for all lines.
 */
#include "engine/pixels/gaussian_blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

const double kLogFloor = std::log(1.0 / 255.0);

// The blur of one line of values, as the two forms do it.
class LineBlur {
 public:
  virtual ~LineBlur() = default;
  // `in` must hold at least one value, since both forms read its front and back, and `out` must
  // already have the size of `in`.
  virtual void Blur(const std::vector<int>& in, std::vector<int>& out) = 0;
};

// The run-length form: weights c(-L) ... c(L) and their running sums.
class RunLengthBlur final : public LineBlur {
 public:
  explicit RunLengthBlur(double radius) {
    const double sigma = BlurSigma(radius);
    // The root undoes BlurSigma and gives back |radius| + 1. For radius 5 that is 6, so n is 12,
    // then 13, and length_ is 6; rounding in the root can lift it to 7.
    int n = 2 * int(std::ceil(std::sqrt(-2 * sigma * sigma * kLogFloor)));
    if (n % 2 == 0) ++n;
    length_ = n / 2;
    sums_.assign(size_t(2 * length_ + 2), 0);
    // S(k) is the sum of the weights of the offsets below k, with S(-length_) = 0. A run over
    // offsets i ... j - 1 then weighs S(j) - S(i), one subtraction however long it is.
    for (int k = -length_ + 1; k <= length_ + 1; ++k) sums_[Index(k)] = sums_[Index(k - 1)] + Weight(k - 1, sigma);
    // Covers offsets -length_ ... length_ - 1, the same half-open window as in Blur, so a flat
    // line keeps its value. The centre weight of 255 is in it, so Blur never divides by 0.
    total_ = S(length_) - S(-length_);
  }

  void Blur(const std::vector<int>& in, std::vector<int>& out) override {
    const int count = int(in.size());
    EncodeRuns(in);
    const int64_t first = in.front();
    const int64_t last = in.back();
    for (int p = 0; p < count; ++p) {
      const int start = p < length_ ? -p : -length_;
      // The loop stops before the last position, which the `last` term counts together with the
      // positions past the end. With count 10, length_ 6 and p 7, start is -6 and end is 2: the
      // loop covers positions 1 ... 8 and `last` stands in for offsets 2 ... 5.
      const int end = count <= p + length_ ? count - 1 - p : length_;
      int64_t sum = 0;
      if (start != -length_) sum += first * (S(start) - S(-length_));
      int i = start;
      int at = p + start;
      while (i < end) {
        const int next = std::min(i + runs_[size_t(at)], end);
        sum += int64_t(in[size_t(at)]) * (S(next) - S(i));
        at += next - i;
        i = next;
      }
      if (end != length_) sum += last * (S(length_) - S(end));
      out[size_t(p)] = int(sum / total_);
    }
  }

 private:
  static int64_t Weight(int i, double sigma) {
    if (i == 0) return 255;
    return int64_t(std::exp(-double(i) * double(i) / (2 * sigma * sigma)) * 255);
  }
  size_t Index(int k) const { return size_t(k + length_); }
  int64_t S(int k) const { return sums_[Index(k)]; }

  // Each position: the number of equal values from it to the end of its
  // run.
  void EncodeRuns(const std::vector<int>& in) {
    runs_.resize(in.size());
    int run = 0;
    // Goes from back to front, as each entry builds on the one after it: 7 7 3 gives 2 1 1.
    for (size_t i = in.size(); i-- > 0;) {
      run = (i + 1 < in.size() && in[i] == in[i + 1]) ? run + 1 : 1;
      runs_[i] = run;
    }
  }

  int length_ = 0;
  std::vector<int64_t> sums_;
  int64_t total_ = 1;
  std::vector<int> runs_;
};

// The recursive form: a forward and a backward fourth-order filter.
class RecursiveBlur final : public LineBlur {
 public:
  explicit RecursiveBlur(double radius) {
    const double sigma = BlurSigma(radius);
    const double div = std::sqrt(2 * std::numbers::pi) * sigma;
    const double x0 = -1.783 / sigma, x1 = -1.723 / sigma, x2 = 0.6318 / sigma, x3 = 1.997 / sigma;
    const double x4 = 1.6803 / div, x5 = 3.735 / div, x6 = -0.6803 / div, x7 = -0.2598 / div;
    np_[0] = x4 + x6;
    np_[1] = std::exp(x1) * (x7 * std::sin(x3) - (x6 + 2 * x4) * std::cos(x3)) +
             std::exp(x0) * (x5 * std::sin(x2) - (2 * x6 + x4) * std::cos(x2));
    np_[2] = 2 * std::exp(x0 + x1) *
                 ((x4 + x6) * std::cos(x3) * std::cos(x2) - x5 * std::cos(x3) * std::sin(x2) -
                  x7 * std::cos(x2) * std::sin(x3)) +
             x4 * std::exp(2 * x1) + x6 * std::exp(2 * x0);
    np_[3] = std::exp(x1 + 2 * x0) * (x7 * std::sin(x3) - x6 * std::cos(x3)) +
             std::exp(x0 + 2 * x1) * (x5 * std::sin(x2) - x4 * std::cos(x2));
    np_[4] = 0;
    dp_[0] = 0;
    dp_[1] = -2 * std::exp(x1) * std::cos(x3) - 2 * std::exp(x0) * std::cos(x2);
    dp_[2] = 4 * std::cos(x3) * std::cos(x2) * std::exp(x0 + x1) + std::exp(2 * x1) + std::exp(2 * x0);
    dp_[3] = -2 * std::cos(x2) * std::exp(x0 + 2 * x1) - 2 * std::cos(x3) * std::exp(x1 + 2 * x0);
    dp_[4] = std::exp(2 * x0 + 2 * x1);
    nm_[0] = 0;
    // The backward filter leaves out the centre: with nm_[0] at 0, the value at the position
    // itself enters only through np_[0] and is not counted twice when Blur adds the two results.
    for (int i = 1; i <= 4; ++i) nm_[i] = np_[i] - dp_[i] * np_[0];
    double sumNp = 0, sumNm = 0, sumD = 0;
    for (int i = 0; i <= 4; ++i) {
      sumNp += np_[i];
      sumNm += nm_[i];
      sumD += dp_[i];
    }
    for (int i = 0; i <= 4; ++i) {
      // For a constant input c the forward filter settles at c * sumNp / (1 + sumD). These
      // products are the feedback of that settled state, so Blur can start as if the edge value
      // had gone on for ever.
      bdp_[i] = dp_[i] * sumNp / (1 + sumD);
      bdm_[i] = dp_[i] * sumNm / (1 + sumD);
    }
  }

  void Blur(const std::vector<int>& in, std::vector<int>& out) override {
    const int count = int(in.size());
    forward_.assign(in.size(), 0.0);
    backward_.assign(in.size(), 0.0);
    const double first = in.front();
    const double last = in.back();
    for (int k = 0; k < count; ++k) {
      const int t = std::min(k, 4);
      double vp = 0, vm = 0;
      const int b = count - 1 - k;
      for (int i = 0; i <= t; ++i) {
        // forward_ fills upwards and backward_ downwards, so the outputs read at i >= 1 are final.
        // At i = 0 the slot is still empty and dp_[0] = 0 cancels it.
        vp += np_[i] * in[size_t(k - i)] - dp_[i] * forward_[size_t(k - i)];
        vm += nm_[i] * in[size_t(b + i)] - dp_[i] * backward_[size_t(b + i)];
      }
      for (int j = t + 1; j <= 4; ++j) {
        vp += (np_[j] - bdp_[j]) * first;
        vm += (nm_[j] - bdm_[j]) * last;
      }
      forward_[size_t(k)] = vp;
      backward_[size_t(b)] = vm;
    }
    // The feedback sets no bound on the sum, unlike the mean of the run-length form, so it is
    // clamped before LinePass narrows it to a byte.
    for (int k = 0; k < count; ++k) out[size_t(k)] = int(std::clamp(forward_[size_t(k)] + backward_[size_t(k)], 0.0, 255.0));
  }

 private:
  double np_[5], dp_[5], nm_[5], bdp_[5], bdm_[5];
  std::vector<double> forward_, backward_;
};

// Reads, blurs and writes back the lines of one direction: the first
// `channels` bytes of each pixel go through the blur, the others stay.
class LinePass {
 public:
  LinePass(const PixelBufferDescriptor& d, int channels) : d_(d), channels_(channels) {
    // One buffer serves both directions, so it takes the longer side. d_ is a reference, so the
    // descriptor must outlive the pass.
    const size_t longest = size_t(std::max(d.x2 - d.x1, d.y2 - d.y1));
    line_.resize(longest * size_t(d.bytesPerPixel));
    in_.reserve(longest);
    out_.reserve(longest);
  }

  void Columns(const RegionCursor& cursor, LineBlur& blur) {
    const int n = d_.y2 - d_.y1;
    for (int x = d_.x1; x < d_.x2; ++x) {
      GetRegionColumn(&cursor, line_.data(), x, d_.y1, n);
      BlurLine(n, blur);
      SetRegionColumn(&cursor, line_.data(), x, d_.y1, n);
    }
  }

  void Rows(const RegionCursor& cursor, LineBlur& blur) {
    const int n = d_.x2 - d_.x1;
    for (int y = d_.y1; y < d_.y2; ++y) {
      GetRegionRow(&cursor, line_.data(), d_.x1, y, n);
      BlurLine(n, blur);
      SetRegionRow(&cursor, line_.data(), d_.x1, y, n);
    }
  }

 private:
  void BlurLine(int n, LineBlur& blur) {
    const int size = d_.bytesPerPixel;
    in_.resize(size_t(n));
    out_.resize(size_t(n));
    for (int c = 0; c < channels_; ++c) {
      for (int i = 0; i < n; ++i) in_[size_t(i)] = line_[size_t(i * size + c)];
      blur.Blur(in_, out_);
      for (int i = 0; i < n; ++i) line_[size_t(i * size + c)] = uint8_t(out_[size_t(i)]);
    }
  }

  const PixelBufferDescriptor& d_;
  int channels_;
  std::vector<uint8_t> line_;
  std::vector<int> in_;
  std::vector<int> out_;
};

template <class Blur>
void RunBlur(const PixelBufferDescriptor& d, double horizontal, double vertical, int channels) {
  if (!ValidDescriptor(d) || d.x2 <= d.x1 || d.y2 <= d.y1 || channels < 1) return;
  horizontal = std::min(horizontal, kMaxBlurRadius);
  vertical = std::min(vertical, kMaxBlurRadius);
  // The negated comparisons also turn away a NaN radius, which a plain `< 1` would let through.
  if (!(horizontal >= 1) && !(vertical >= 1)) return;
  channels = std::min(channels, d.bytesPerPixel);
  LinePass pass(d, channels);
  // The first pass reads the tiles when there are any; the second reads
  // what the first wrote.
  RegionCursor cursor;
  if (!InitImageRegion(&cursor, &d, d.x1, d.y1, d.x2 - d.x1, d.y2 - d.y1, true)) return;
  if (vertical >= 1) {
    Blur blur(vertical);
    pass.Columns(cursor, blur);
    // Left on, the row pass would read the tiles again and lose the column blur.
    cursor.fromTiles = false;
  }
  if (horizontal >= 1) {
    Blur blur(horizontal);
    pass.Rows(cursor, blur);
  }
}

}  // namespace

double BlurSigma(double radius) {
  const double reach = std::abs(radius) + 1;
  // Solves exp(-reach² / (2 sigma²)) = 1/255 for sigma. Radius 5 gives reach 6 and a sigma of
  // about 1.80.
  return std::sqrt(-(reach * reach) / (2 * kLogFloor));
}

void GaussianBlurRuns(const PixelBufferDescriptor& descriptor, double horizontal, double vertical, int channels) {
  RunBlur<RunLengthBlur>(descriptor, horizontal, vertical, channels);
}

void GaussianBlurRecursive(const PixelBufferDescriptor& descriptor, double horizontal, double vertical, int channels) {
  RunBlur<RecursiveBlur>(descriptor, horizontal, vertical, channels);
}

void GaussianBlurImage(const PixelBufferDescriptor* descriptor, double horizontal, double vertical, bool keepAlpha) {
  if (!descriptor) return;
  const int channels = keepAlpha && descriptor->bytesPerPixel == 4 ? 3 : descriptor->bytesPerPixel;
  GaussianBlurRuns(*descriptor, horizontal, vertical, channels);
}

void GaussianBlurIIR(const PixelBufferDescriptor* descriptor, double horizontal, double vertical) {
  if (descriptor) GaussianBlurRecursive(*descriptor, horizontal, vertical, descriptor->bytesPerPixel);
}
