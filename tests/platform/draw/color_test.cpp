/*
 * Checks how a colour word is packed, with red in the lowest byte and a 2 in the top byte, and
 * taken apart again.
 */
#include "engine/platform/draw/color.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorTest, AllocAndDecomposeColor) {
  const uint32_t c = AllocColor(255, 128, 0);
  EXPECT_EQ(c, 0x020080FFu);
  uint32_t r = 0, g = 0, b = 0;
  DecomposeColor(c, r, g, b);
  EXPECT_EQ(r, 255u);
  EXPECT_EQ(g, 128u);
  EXPECT_EQ(b, 0u);
  EXPECT_EQ(Color2RGB(c), (RGB{255, 128, 0}));
  EXPECT_EQ(AllocColor(0x1FF, 0, 0), 0x020000FFu);  // only the low byte of each channel
}

}  // namespace
