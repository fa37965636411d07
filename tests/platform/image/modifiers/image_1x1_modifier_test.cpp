// The per-pixel walk: the weight of each pixel from the weight picture
// (rows in the image's order), the mask and the coverage map, the kernel
// called only for weights above 0, and the default blend of the source.
#include "engine/platform/image/modifiers/image_1x1_modifier.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the weight of every pixel its kernel is called for.
class WeightProbe : public PixelKernel<WeightProbe> {
 public:
  WeightProbe() : PixelKernel(0, nullptr, nullptr) {}
  void KernelOp() { seen.push_back(weight); }
  std::vector<int> seen;
};

// A modifier freed at the end of the test.
template <class T>
struct Owned {
  explicit Owned(T* made) : object(made) {}
  ~Owned() { TreeNode::Free(object); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  T* operator->() { return object; }
  T* object;
};

uint8_t* WalkBytes(std::vector<RGBA>& pixels) { return reinterpret_cast<uint8_t*>(pixels.data()); }

TEST(PerPixelWalk, KernelRunsOnlyWhereTheWeightIsAboveZero) {
  Owned<WeightProbe> probe(new WeightProbe);
  std::vector<RGBA> pixels(4, RGBA{1, 2, 3, 4});
  std::vector<RGBA> clear(4, RGBA{9, 9, 9, 0});
  ASSERT_TRUE(probe->SetImagePixels(WalkBytes(pixels), nullptr, 2, 2, 0, 0, 2, 2, true, clear.data(), 2, 2, nullptr, 0,
                                    32));
  probe->Modify(nullptr);
  EXPECT_TRUE(probe->seen.empty());

  // Mask 128 with alpha 255 gives 128; mask 255 with alpha 1 gives 1.
  std::vector<RGBA> weights = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 255}, {0, 0, 0, 255}};
  std::vector<uint8_t> mask = {255, 255, 128, 128};
  ASSERT_TRUE(probe->SetImagePixels(WalkBytes(pixels), nullptr, 2, 2, 0, 0, 2, 2, true, weights.data(), 2, 2,
                                    mask.data(), 0, 32));
  probe->Modify(nullptr);
  // Top row first: the weight picture's and the mask's last rows.
  EXPECT_EQ(probe->seen, (std::vector<int>{128, 128, 1, 1}));
}

TEST(PerPixelWalk, CoverageWithPressureFiftyHalvesAFullWeight) {
  Owned<WeightProbe> probe(new WeightProbe);
  std::vector<RGBA> pixels(2, RGBA{});
  ImageInBlocks coverage(2, 1, 1, 128);
  ASSERT_TRUE(probe->SetImagePixels(WalkBytes(pixels), nullptr, 2, 1, 0, 0, 2, 1, true, nullptr, 0, 0, nullptr, 0, 32));
  probe->pressure = 50;
  probe->Modify(&coverage);
  EXPECT_EQ(probe->seen, (std::vector<int>{127, 127}));
}

TEST(PerPixelWalk, DefaultKernelBlendsTheSavedCopyByWeightAndAlpha) {
  Owned<Image1x1Modifier> blend(new Image1x1Modifier(0, nullptr, nullptr));
  blend->useCopy = true;
  const std::vector<RGBA> before(2, RGBA{200, 200, 200, 100});
  std::vector<RGBA> pixels = {{0, 0, 0, 50}, {0, 0, 0, 50}};
  ImageInBlocks copy(2, 1, 4, 128);
  copy.wholePicture = reinterpret_cast<const uint8_t*>(before.data());
  std::vector<RGBA> weights = {{0, 0, 0, 200}, {0, 0, 0, 255}};
  ASSERT_TRUE(blend->SetImagePixels(WalkBytes(pixels), &copy, 2, 1, 0, 0, 2, 1, true, weights.data(), 2, 1, nullptr, 0,
                                    32));
  blend->Modify(nullptr);
  EXPECT_EQ(pixels[0], (RGBA{78, 78, 78, 100}));
  EXPECT_EQ(pixels[1], before[1]) << "weight 255 copies the whole pixel";

  // Three-byte pixels blend their colour by the weight alone.
  std::vector<uint8_t> rgb = {100, 100, 100, 0}, saved = {200, 0, 255, 0};
  ImageInBlocks rgbCopy(1, 1, 3, 128);
  rgbCopy.wholePicture = saved.data();
  std::vector<RGBA> half = {{0, 0, 0, 51}};
  ASSERT_TRUE(blend->SetImagePixels(rgb.data(), &rgbCopy, 1, 1, 0, 0, 1, 1, true, half.data(), 1, 1, nullptr, 0, 24));
  blend->Modify(nullptr);
  EXPECT_EQ(rgb, (std::vector<uint8_t>{120, 80, 131, 0}));
}

}  // namespace
