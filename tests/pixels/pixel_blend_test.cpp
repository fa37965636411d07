// Alpha, mask and colour operations on RGBA buffers and rectangle copies.
#include "engine/pixels/pixel_blend.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PixelBlendTest, AlphaMaskAndChannelFactors) {
  std::vector<RGBA> p(4, RGBA{10, 20, 30, 200});
  EXPECT_EQ(SetAlpha(2, 2, 0.5f, p), 127);
  EXPECT_EQ(p[3].alpha, 127);
  EXPECT_EQ(SetAlpha(2, 2, 7.0f, p), 255);
  EXPECT_EQ(SetAlpha(3, 2, 1.0f, p), -1) << "too few pixels";

  const std::vector<RGBA> mask = {{255, 255, 255, 0}, {30, 30, 30, 0}, {0, 0, 0, 0}, {10, 20, 31, 0}};
  ASSERT_TRUE(SetMask(2, 2, 0.5f, p, mask));
  EXPECT_EQ(p[0].alpha, 127);
  EXPECT_EQ(p[1].alpha, 15);
  EXPECT_EQ(p[2].alpha, 0);
  EXPECT_EQ(p[3].alpha, 10);
  EXPECT_EQ(p[0].red, 10) << "colours stay";

  const std::vector<RGBA> src(4, RGBA{100, 200, 250, 200});
  PixelBlock out;
  ASSERT_TRUE(BlendAlpha(2, 2, 0.5f, out, src));
  const RGBA* blended = reinterpret_cast<const RGBA*>(out.get());
  EXPECT_EQ(blended[1], (RGBA{100, 200, 250, 100}));
  out.reset();
  ASSERT_TRUE(BlendRGBA(2, 2, 1.0f, 0.5f, 2.0f, 1.0f, out, src));
  blended = reinterpret_cast<const RGBA*>(out.get());
  EXPECT_EQ(blended[2], (RGBA{50, 255, 250, 200})) << "a factor above 1 stops at 255";
}

// A w x h 32-bit buffer of one colour.
std::vector<uint8_t> Solid32(int w, int h, RGBA c) {
  std::vector<uint8_t> p;
  for (int k = 0; k < w * h; ++k) p.insert(p.end(), {c.red, c.green, c.blue, c.alpha});
  return p;
}

TEST(PixelBlendTest, CopyPixelRectModesAndClipping) {
  std::vector<uint8_t> src = Solid32(2, 2, {200, 100, 50, 128});
  std::vector<uint8_t> dst = Solid32(3, 3, {0, 0, 0, 255});
  const PixelRectBuffer s{src, 2, 2, true, false};
  const PixelRectBuffer d{dst, 3, 3, true, false};
  // Mode 111 copies only onto the key colour: none here.
  ASSERT_TRUE(CopyPixelRect(s, d, 0, 0, 0, 0, 2, 2, kPixelCopyOnKey, {}, 0x00FFFFFF));
  EXPECT_EQ(dst, Solid32(3, 3, {0, 0, 0, 255}));
  // A blend at half alpha, clipped at the right and bottom: the top-left
  // pixel (buffer row 2) stays, pixel (2, 2) from the top (buffer row 0)
  // changes.
  ASSERT_TRUE(CopyPixelRect(s, d, 0, 0, 1, 1, 5, 5, kPixelBlendSourceAlpha, {}, 0));
  EXPECT_EQ(dst[8 * 3 + 0], 0);
  const uint8_t* changed = &dst[2 * 4];
  EXPECT_EQ(changed[0], 100);
  EXPECT_EQ(changed[1], 50);
  EXPECT_EQ(changed[3], 128);
  // Negative origins are clipped, not read before the buffer.
  ASSERT_TRUE(CopyPixelRect(s, d, -1, -1, 0, 0, 3, 3, kPixelCopy, {}, 0));
  // 32 to 24 bits with a mask byte per destination pixel.
  std::vector<uint8_t> rgb(8, 0);  // 2 x 1, padded
  const std::vector<uint8_t> mask = {255, 0};
  ASSERT_TRUE(CopyPixelRect(s, PixelRectBuffer{rgb, 2, 1, false, true}, 0, 0, 0, 0, 2, 1, 0, mask, 0));
  EXPECT_EQ(rgb, (std::vector<uint8_t>{50, 100, 200, 0, 0, 0, 0, 0}));
  // 24 to 32 bits: opaque unless the alpha is kept.
  std::vector<uint8_t> back = Solid32(2, 1, {0, 0, 0, 7});
  ASSERT_TRUE(CopyPixelRect(PixelRectBuffer{rgb, 2, 1, false, true}, PixelRectBuffer{back, 2, 1, true, false}, 0, 0,
                            0, 0, 1, 1, kPixelCopyKeepAlpha, {}, 0));
  EXPECT_EQ(back[0], 200);
  EXPECT_EQ(back[3], 7);
  EXPECT_FALSE(CopyPixelRect(PixelRectBuffer{rgb, 9, 9, false, true}, d, 0, 0, 0, 0, 1, 1, 0, {}, 0))
      << "a buffer shorter than its size";
}

TEST(PixelBlendTest, ScaledCopyResizesTheSourceRectangleFirst) {
  std::vector<uint8_t> src = Solid32(2, 2, {9, 8, 7, 255});
  std::vector<uint8_t> dst = Solid32(4, 4, {0, 0, 0, 0});
  ASSERT_TRUE(CopyPixelRectScaled(PixelRectBuffer{src, 2, 2, true, false}, PixelRectBuffer{dst, 4, 4, true, false},
                                  0, 0, 2, 2, 0, 0, 4, 4, kPixelCopy, 0, {}, 0));
  EXPECT_EQ(dst, Solid32(4, 4, {9, 8, 7, 255}));
}

}  // namespace
