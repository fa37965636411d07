// The reader of Windows cursor files: pictures, masks, hot spots, animated
// cursors, and files that are broken in every way a file can be.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/os/cursor.h"

namespace os {
namespace {

// The helpers build cursor files byte by byte in memory, and the tests hand the bytes to
// ParseCursorFile and check the frames and steps it returns. Dib makes one bitmap, CursorFile puts
// images behind a directory, and AniFile wraps whole cursor files in RIFF chunks. Numbers are
// written least significant byte first. The tests of broken files start from a good file and
// overwrite fields at fixed offsets, so they depend on the layout the helpers write: a 6-byte
// header, 16 bytes for each entry, then the images, which puts the image of a one-entry file at
// byte 22.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
// Overwrites four bytes in place and never grows the vector, so at + 4 must not pass its end.
void Set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A bitmap entry: info header, palette, colour rows and mask rows, both
// bottom-up. colour(x, y) gives the palette index or the pixel; masked(x, y)
// sets the AND bit.
template <typename Colour, typename Masked>
std::vector<uint8_t> Dib(int w, int h, int bpp, std::vector<uint32_t> palette, Colour colour, Masked masked) {
  std::vector<uint8_t> out;
  Put32(out, 40);
  Put32(out, uint32_t(w));
  // The height field counts the colour rows and the mask rows together: a picture 32 high is
  // written as 64.
  Put32(out, uint32_t(2 * h));
  Put16(out, 1);
  Put16(out, uint32_t(bpp));
  // Six zero fields take the header from byte 16 to its full 40 bytes. The colour count at byte 32
  // is one of them and is filled in next.
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  Set32(out, 32, uint32_t(palette.size()));
  for (uint32_t c : palette) Put32(out, c);
  // Rows are padded to a multiple of four bytes: 32 pixels of 1 bit give (32 + 31) / 32 * 4 = 4
  // bytes, 16 pixels of 32 bits give 64.
  const size_t stride = (size_t(w) * bpp + 31) / 32 * 4;
  for (int y = h - 1; y >= 0; --y) {
    std::vector<uint8_t> row(stride, 0);
    for (int x = 0; x < w; ++x) {
      const uint32_t v = colour(x, y);
      if (bpp == 32) {
        // The pixel is copied in the machine's byte order, so on a little-endian machine
        // 0xAARRGGBB lies in the file as blue, green, red, alpha.
        std::memcpy(&row[size_t(x) * 4], &v, 4);
      } else {
        const size_t bit = size_t(x) * bpp;
        // The leftmost pixel takes the highest bits of its byte. With 1 bit and x = 3 the shift is
        // 8 - 1 - 3 = 4, which sets 0x10. The index must fit in bpp bits, or it would spill into
        // its neighbours.
        row[bit / 8] |= uint8_t(v << (8 - bpp - bit % 8));
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  // The mask has 1 bit a pixel whatever the colour depth, so it needs its own row length: 48
  // pixels take 8 bytes, not 6.
  const size_t mask_stride = (size_t(w) + 31) / 32 * 4;
  for (int y = h - 1; y >= 0; --y) {
    std::vector<uint8_t> row(mask_stride, 0);
    for (int x = 0; x < w; ++x) {
      if (masked(x, y)) row[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// One picture of a cursor file. The side serves as both width and height, and the image is either
// the output of Dib or a whole PNG file.
struct Entry {
  int side;
  int hot_x, hot_y;
  std::vector<uint8_t> image;
};

std::vector<uint8_t> CursorFile(const std::vector<Entry>& entries, int type = 2) {
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, uint32_t(type));
  Put16(out, uint32_t(entries.size()));
  // The first image starts right after the directory: at 22 with one entry, at 54 with three. Each
  // entry then moves the offset on by the size of its image, in the order in which the images are
  // appended below.
  size_t offset = 6 + 16 * entries.size();
  for (const Entry& e : entries) {
    // Width and height have one byte each, so 256 does not fit and is written as 0.
    out.push_back(uint8_t(e.side == 256 ? 0 : e.side));
    out.push_back(uint8_t(e.side == 256 ? 0 : e.side));
    out.push_back(0);
    out.push_back(0);
    // In a cursor these two fields hold the hot spot; an icon file uses the same place for planes
    // and bit depth.
    Put16(out, uint32_t(e.hot_x));
    Put16(out, uint32_t(e.hot_y));
    Put32(out, uint32_t(e.image.size()));
    Put32(out, uint32_t(offset));
    offset += e.image.size();
  }
  for (const Entry& e : entries) out.insert(out.end(), e.image.begin(), e.image.end());
  return out;
}

// A 1-bit cursor with all four cases of picture bit and mask bit in row 0.
std::vector<uint8_t> MonochromeCursor() {
  // Row 0 has its mask bit clear at x = 0 and 1 and set from x = 2 on, while the picture bit is
  // set at 1 and 3. That gives black, white, clear and inverting in this order. All other rows are
  // masked with picture bit 0, so they are clear.
  return CursorFile({{32, 5, 7,
                      Dib(32, 32, 1, {0x000000, 0xFFFFFF},
                          [](int x, int y) { return uint32_t(y == 0 && (x == 1 || x == 3)); },
                          [](int x, int y) { return y != 0 || x >= 2; })}});
}

// The id must have at least four characters. The size field counts the body alone; the zero byte
// that brings an odd body to an even length is not included.
std::vector<uint8_t> Chunk(const char* id, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> out(id, id + 4);
  Put32(out, uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() & 1) out.push_back(0);
  return out;
}

// Without a sequence the header gives as many steps as frames and the flag value 1. With one it
// gives the length of the sequence and the flag value 3, whose second bit announces the "seq "
// chunk.
std::vector<uint8_t> AniFile(uint32_t frames, const std::vector<uint32_t>& sequence, uint32_t rate) {
  std::vector<uint8_t> header;
  Put32(header, 36);
  Put32(header, frames);
  Put32(header, uint32_t(sequence.empty() ? frames : sequence.size()));
  for (int i = 0; i < 4; ++i) Put32(header, 0);
  Put32(header, rate);
  Put32(header, sequence.empty() ? 1 : 3);
  std::vector<uint8_t> list{'f', 'r', 'a', 'm'};
  for (uint32_t i = 0; i < frames; ++i) {
    // Frame 0 is red and every later frame blue, so a test can tell from one pixel which frame it
    // got.
    const uint32_t colour = i == 0 ? 0xFFFF0000 : 0xFF0000FF;
    const auto icon = Chunk("icon", CursorFile({{16, 1, 2,
                                                 Dib(16, 16, 32, {}, [colour](int, int) { return colour; },
                                                     [](int, int) { return false; })}}));
    list.insert(list.end(), icon.begin(), icon.end());
  }
  std::vector<uint8_t> body{'A', 'C', 'O', 'N'};
  for (const auto& part : {Chunk("anih", header), Chunk("LIST", list)}) body.insert(body.end(), part.begin(), part.end());
  if (!sequence.empty()) {
    std::vector<uint8_t> seq;
    for (uint32_t s : sequence) Put32(seq, s);
    const auto chunk = Chunk("seq ", seq);
    body.insert(body.end(), chunk.begin(), chunk.end());
  }
  return Chunk("RIFF", body);
}

TEST(CursorFileTest, MonochromePictureAndMaskBecomeArgb) {
  const auto bytes = MonochromeCursor();
  const std::optional<CursorImage> image = ParseCursorFile(bytes.data(), bytes.size());
  ASSERT_TRUE(image.has_value());
  ASSERT_EQ(image->frames.size(), 1u);
  EXPECT_TRUE(image->steps.empty());
  const CursorFrame& f = image->frames[0];
  EXPECT_EQ(f.width, 32);
  EXPECT_EQ(f.height, 32);
  EXPECT_EQ(f.hot_x, 5);
  EXPECT_EQ(f.hot_y, 7);
  EXPECT_EQ(f.pixels[0], 0xFF000000u);  // black, shown
  EXPECT_EQ(f.pixels[1], 0xFFFFFFFFu);  // white, shown
  EXPECT_EQ(f.pixels[2], 0x00000000u);  // clear
  EXPECT_EQ(f.pixels[3], 0xFF000000u);  // inverting: shown black
}

TEST(CursorFileTest, PicksEntryNearestCursorSizeAndKeepsAlpha) {
  // Each size has its own colour, so the pixel check below also proves which entry was read.
  auto solid = [](int side, uint32_t colour) {
    return Dib(side, side, 32, {}, [colour](int, int) { return colour; }, [](int, int) { return false; });
  };
  const auto bytes = CursorFile({{16, 0, 0, solid(16, 0xFF00FF00)}, {32, 3, 4, solid(32, 0x80FF0000)},
                                 {48, 0, 0, solid(48, 0xFF0000FF)}});
  const auto image = ParseCursorFile(bytes.data(), bytes.size());
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->frames[0].width, 32);
  EXPECT_EQ(image->frames[0].hot_x, 3);
  // Pixel 100 is column 4 of row 3. Its red stays 0xFF beside an alpha of 0x80, so the colour is
  // not multiplied by alpha.
  EXPECT_EQ(image->frames[0].pixels[100], 0x80FF0000u);
}

// Every pixel has alpha 0, which read literally would make the whole picture invisible. The mask
// decides instead: x = 0 becomes opaque, x = 5 becomes clear.
TEST(CursorFileTest, ThirtyTwoBitsWithoutAlphaUseTheMask) {
  const auto bytes = CursorFile({{8, 0, 0,
                                  Dib(8, 8, 32, {}, [](int, int) { return 0x00123456u; },
                                      [](int x, int) { return x >= 4; })}});
  const auto image = ParseCursorFile(bytes.data(), bytes.size());
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->frames[0].pixels[0], 0xFF123456u);
  EXPECT_EQ(image->frames[0].pixels[5], 0u);
}

TEST(CursorFileTest, PngEntriesAreRead) {
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
  cairo_t* cr = cairo_create(picture);
  cairo_set_source_rgba(cr, 0, 0, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::vector<uint8_t> png;
  cairo_surface_write_to_png_stream(
      picture,
      [](void* closure, const unsigned char* data, unsigned int length) {
        // The PNG may arrive in several pieces, so each call appends to what is already there.
        auto* out = static_cast<std::vector<uint8_t>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(picture);
  const auto bytes = CursorFile({{4, 2, 1, png}});
  const auto image = ParseCursorFile(bytes.data(), bytes.size());
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->frames[0].width, 4);
  EXPECT_EQ(image->frames[0].hot_y, 1);
  EXPECT_EQ(image->frames[0].pixels[5], 0xFF0000FFu);
}

TEST(CursorFileTest, AnimatedCursorFollowsItsSequenceAndRate) {
  const auto bytes = AniFile(2, {0, 1, 1, 0}, 6);
  const auto image = ParseCursorFile(bytes.data(), bytes.size());
  ASSERT_TRUE(image.has_value());
  // The steps refer to frames by index, so four steps share the two stored pictures.
  ASSERT_EQ(image->frames.size(), 2u);
  ASSERT_EQ(image->steps.size(), 4u);
  EXPECT_EQ(image->steps[1].frame, 1);
  EXPECT_EQ(image->steps[3].frame, 0);
  EXPECT_EQ(image->steps[0].delay_ms, 100u);  // six sixtieths of a second
  EXPECT_EQ(image->frames[1].pixels[0], 0xFF0000FFu);
  EXPECT_EQ(image->frames[0].hot_y, 2);
}

TEST(CursorFileTest, BrokenFilesGiveNothing) {
  std::vector<uint8_t> bad_count = MonochromeCursor();
  // Byte 4 is the low byte of the entry count, which turns 1 into 0.
  bad_count[4] = 0;
  std::vector<uint8_t> bad_type = MonochromeCursor();
  bad_type[2] = 3;
  std::vector<uint8_t> far_offset = MonochromeCursor();
  // Byte 18 is the image offset of the first entry: 6 bytes of header and 12 into the entry.
  Set32(far_offset, 18, 0x7FFFFFFF);
  std::vector<uint8_t> odd_height = MonochromeCursor();
  // From here on the fields lie in the bitmap header at byte 22. A height of 63 cannot be halved
  // into equal picture and mask rows.
  Set32(odd_height, 22 + 8, 63);
  std::vector<uint8_t> odd_depth = MonochromeCursor();
  odd_depth[22 + 14] = 7;
  std::vector<uint8_t> huge_width = MonochromeCursor();
  Set32(huge_width, 22 + 4, 100000);
  std::vector<uint8_t> big_palette = MonochromeCursor();
  Set32(big_palette, 22 + 32, 100000);
  const std::vector<std::vector<uint8_t>> cases = {
      {},
      {0, 0, 2, 0},
      bad_count,
      bad_type,
      far_offset,
      odd_height,
      odd_depth,
      huge_width,
      big_palette,
      AniFile(2, {0, 2}, 6),   // a step names a missing frame
      AniFile(0, {}, 6),       // no frames
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_FALSE(ParseCursorFile(cases[i].data(), cases[i].size()).has_value()) << "case " << i;
  }
  EXPECT_FALSE(ParseCursorFile(nullptr, 100).has_value());
  EXPECT_FALSE(LoadCursorFile("/nonexistent/cursor.cur").has_value());
}

// Every cut and every flipped byte of a good file must be read safely (the
// sanitizers watch); cuts inside the picture data must be refused.
TEST(CursorFileTest, TruncatedAndCorruptedFilesNeverReadOutside) {
  for (const std::vector<uint8_t>& good : {MonochromeCursor(), AniFile(2, {1, 0}, 3)}) {
    for (size_t cut = 0; cut < good.size(); ++cut) {
      std::vector<uint8_t> head(good.begin(), good.begin() + long(cut));
      const auto image = ParseCursorFile(head.data(), head.size());
      // Damage may leave a file that can still be read, so acceptance is no failure here; an
      // accepted picture must be consistent in itself.
      if (image) {
        for (const CursorFrame& f : image->frames) EXPECT_EQ(f.pixels.size(), size_t(f.width) * f.height);
      }
    }
    // The fixed seed makes every run damage the same bytes, so a failure can be repeated.
    uint32_t seed = 12345;
    for (int round = 0; round < 2000; ++round) {
      std::vector<uint8_t> copy = good;
      for (int k = 0; k < 3; ++k) {
        seed = seed * 214013 + 2531011;
        // The position comes from bits 8 and up and the value from the top byte, because the
        // lowest bits of such a generator repeat after few steps.
        copy[(seed >> 8) % copy.size()] = uint8_t(seed >> 24);
      }
      const auto image = ParseCursorFile(copy.data(), copy.size());
      if (image) {
        for (const CursorFrame& f : image->frames) {
          EXPECT_EQ(f.pixels.size(), size_t(f.width) * f.height);
          EXPECT_LT(f.hot_x, f.width);
        }
        // A step's frame is used as an index into the frames, so it must stay below their number
        // even in a damaged file.
        for (const CursorStep& s : image->steps) EXPECT_LT(size_t(s.frame), image->frames.size());
      }
    }
  }
  // A cut inside the mask of the monochrome file leaves it incomplete.
  const auto good = MonochromeCursor();
  // Rows are stored bottom-up, so the last byte of the file belongs to the mask of row 0.
  EXPECT_FALSE(ParseCursorFile(good.data(), good.size() - 1).has_value());
}

}  // namespace
}  // namespace os
