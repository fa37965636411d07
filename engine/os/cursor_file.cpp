// Reader of the Windows cursor formats: icon directories (".cur", ".ico")
// with device-independent bitmaps or PNG pictures, and RIFF animated cursors
// (".ani"). Every read is bounds-checked; a malformed file gives nothing.
#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>

#include "engine/core/byte_reader.h"
#include "engine/os/cursor.h"

namespace os {
namespace {

// The largest side in pixels that the decoders accept; it also keeps the products of width, height
// and depth below small.
constexpr int kMaxCursorSide = 256;
constexpr uint32_t kMaxAniFrames = 1024;
// Limits the words kept from a rate or sequence chunk as well as the steps built from them.
constexpr uint32_t kMaxAniSteps = 4096;
constexpr size_t kMaxCursorFileSize = 64u << 20;
constexpr int kPreferredSide = 32;

// Reads at absolute offsets, as the directory and chunk formats address
// their parts; a read outside the file fails the reader and answers 0.
uint32_t U8At(ByteReader& in, size_t at) { return in.Seek(at) ? in.U8() : 0; }
uint32_t U16At(ByteReader& in, size_t at) { return in.Seek(at) ? in.U16() : 0; }
uint32_t U32At(ByteReader& in, size_t at) { return in.Seek(at) ? in.U32() : 0; }

// The length bytes at offset, or an empty span (and a failed reader).
std::span<const uint8_t> BytesAt(ByteReader& in, size_t at, size_t length) {
  return in.Seek(at) ? in.Bytes(length) : std::span<const uint8_t>();
}

// Compares exactly four bytes, so the tag must have at least four characters; a shorter span does
// not match.
bool StartsWith(std::span<const uint8_t> bytes, const char* tag) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), tag, 4) == 0;
}

uint32_t Pack(uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  return uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16 | uint32_t(a) << 24;
}

// Cairo asks for the file piece by piece. The reader behind closure keeps its position between
// calls, so each call continues where the last one stopped, and running past the end becomes a
// read error.
cairo_status_t ReadPngBytes(void* closure, unsigned char* out, unsigned int length) {
  auto* in = static_cast<ByteReader*>(closure);
  const std::span<const uint8_t> bytes = in->Bytes(length);
  if (in->Failed()) return CAIRO_STATUS_READ_ERROR;
  std::copy(bytes.begin(), bytes.end(), out);
  return CAIRO_STATUS_SUCCESS;
}

std::optional<CursorFrame> DecodePng(std::span<const uint8_t> data) {
  ByteReader in(data);
  cairo_surface_t* image = cairo_image_surface_create_from_png_stream(ReadPngBytes, &in);
  std::optional<CursorFrame> frame;
  // On failure cairo returns an error surface and not null, so this query and the destroy at the
  // end are valid either way.
  const cairo_format_t format = cairo_image_surface_get_format(image);
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS &&
      (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24)) {
    const int w = cairo_image_surface_get_width(image);
    const int h = cairo_image_surface_get_height(image);
    if (w > 0 && h > 0 && w <= kMaxCursorSide && h <= kMaxCursorSide) {
      cairo_surface_flush(image);
      const uint8_t* bits = cairo_image_surface_get_data(image);
      const int stride = cairo_image_surface_get_stride(image);
      frame.emplace();
      frame->width = w;
      frame->height = h;
      frame->pixels.resize(size_t(w) * h);
      for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(bits + size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
          // Cairo keeps premultiplied colour; cursors here keep it straight.
          const uint32_t p = row[x];
          const uint32_t a = format == CAIRO_FORMAT_RGB24 ? 255 : p >> 24;
          // Divides the alpha back out, with a / 2 added for rounding. A stored 64 under alpha 128
          // gives (64 * 255 + 64) / 128 = 128. Alpha 0 holds no colour and would divide by zero,
          // so it gives 0; the limit of 255 catches a colour larger than its alpha.
          auto unmul = [a](uint32_t c) { return a ? uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a)) : 0; };
          frame->pixels[size_t(y) * w + x] = Pack(unmul(p & 0xFF), unmul(p >> 8 & 0xFF), unmul(p >> 16 & 0xFF), uint8_t(a));
        }
      }
    }
  }
  cairo_surface_destroy(image);
  return frame;
}

// A device-independent bitmap with its colour picture above an AND mask,
// both bottom-up, as icon and cursor entries store them.
std::optional<CursorFrame> DecodeDib(std::span<const uint8_t> data) {
  ByteReader dib(data);
  const size_t length = data.size();
  const uint32_t header = dib.U32();
  const int32_t width = dib.I32();
  const int32_t double_height = dib.I32();
  dib.Skip(2);  // planes
  const uint32_t bpp = dib.U16();
  const uint32_t compression = dib.U32();
  dib.Skip(12);  // image size and resolution
  const uint32_t colours_used = dib.U32();
  // One test covers the reads above, before their values are used. The header size must be at
  // least 40 and lie within the data, because the palette position is computed from it.
  if (dib.Failed() || header < 40 || header > length) return std::nullopt;
  if (width <= 0 || width > kMaxCursorSide || double_height <= 0 || double_height % 2 != 0 ||
      double_height / 2 > kMaxCursorSide)
    return std::nullopt;
  if (compression != 0 && !(compression == 3 && bpp == 32)) return std::nullopt;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return std::nullopt;
  // The stored height counts the colour and mask rows together: 64 means a picture of 32 rows.
  const int height = double_height / 2;

  size_t palette_size = 0;
  if (bpp <= 8) {
    // A count of zero means the full palette, for example 16 entries at 4 bits per pixel.
    palette_size = colours_used ? colours_used : (1u << bpp);
    if (palette_size > 256) return std::nullopt;
  }
  const size_t palette_at = header + (compression == 3 ? 12 : 0);
  const size_t colour_at = palette_at + palette_size * 4;
  // Rows are padded to whole 32-bit words. A 24-bit row of 5 pixels has 120 bits, and (120 + 31) /
  // 32 * 4 makes it 16 bytes; the mask uses the same rule with one bit per pixel.
  const size_t colour_stride = (size_t(width) * bpp + 31) / 32 * 4;
  const size_t mask_stride = (size_t(width) + 31) / 32 * 4;
  const size_t mask_at = colour_at + colour_stride * height;
  if (!dib.Contains(palette_at, palette_size * 4) || !dib.Contains(colour_at, colour_stride * height))
    return std::nullopt;
  // Some writers leave the AND mask out of 32-bit pictures.
  const bool has_mask = dib.Contains(mask_at, mask_stride * height);
  if (!has_mask && bpp != 32) return std::nullopt;

  CursorFrame frame;
  frame.width = width;
  frame.height = height;
  frame.pixels.resize(size_t(width) * height);
  bool any_alpha = false;
  for (int y = 0; y < height; ++y) {
    // The output has its top row first, so row 0 is read from the last stored row.
    const size_t row = colour_at + colour_stride * (height - 1 - y);
    const size_t mrow = mask_at + mask_stride * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      // The leftmost pixel is the highest bit of its byte: x = 10 is found in byte 1, at bit 5.
      const bool masked = has_mask && (U8At(dib, mrow + x / 8) >> (7 - x % 8) & 1);
      uint32_t pixel = 0;
      if (bpp == 32) {
        pixel = U32At(dib, row + size_t(x) * 4);
        any_alpha = any_alpha || (pixel >> 24) != 0;
      } else if (bpp == 24) {
        const size_t p = row + size_t(x) * 3;
        pixel = Pack(uint8_t(U8At(dib, p)), uint8_t(U8At(dib, p + 1)), uint8_t(U8At(dib, p + 2)), 0);
      } else {
        const size_t bit = size_t(x) * bpp;
        // Pixels are packed from the high bits down. At 4 bits per pixel, x = 5 starts at bit 20,
        // so it lies in byte 2 with a shift of 0, the low half; x = 4 has a shift of 4 in the same
        // byte.
        const uint32_t index = U8At(dib, row + bit / 8) >> (8 - bpp - bit % 8) & ((1u << bpp) - 1);
        // An index past a short palette reads as black.
        pixel = index < palette_size ? U32At(dib, palette_at + size_t(index) * 4) & 0xFFFFFF : 0;
      }
      uint32_t& out = frame.pixels[size_t(y) * width + x];
      if (bpp == 32) {
        // The mask is not applied yet: whether it is needed is known only when any_alpha has seen
        // the whole picture.
        out = pixel;
      } else if (!masked) {
        out = (pixel & 0xFFFFFF) | 0xFF000000u;
      } else {
        // A masked pixel with colour would invert the screen, which an ARGB
        // cursor cannot do; it is shown black. Without colour it is clear.
        out = (pixel & 0xFFFFFF) ? Pack(0, 0, 0, 255) : 0;
      }
    }
  }
  if (dib.Failed()) return std::nullopt;
  if (bpp == 32 && !any_alpha) {
    // A 32-bit picture without alpha takes its transparency from the mask.
    for (int y = 0; y < height; ++y) {
      const size_t mrow = mask_at + mask_stride * (height - 1 - y);
      for (int x = 0; x < width; ++x) {
        const bool masked = has_mask && (U8At(dib, mrow + x / 8) >> (7 - x % 8) & 1);
        uint32_t& p = frame.pixels[size_t(y) * width + x];
        // Without a mask no pixel counts as masked, and the whole picture becomes opaque.
        p = masked ? 0 : (p | 0xFF000000u);
      }
    }
  }
  return frame;
}

// An icon directory (".ico", ".cur"): picks the entry nearest the usual
// cursor size, preferring more colours.
std::optional<CursorFrame> ParseIconDirectory(ByteReader& in) {
  in.Seek(0);
  const uint32_t reserved = in.U16();
  const uint32_t type = in.U16();
  const uint32_t count = in.U16();
  if (in.Failed() || reserved != 0 || (type != 1 && type != 2) || count == 0) return std::nullopt;
  int best = -1;
  int best_distance = 0;
  uint32_t best_bpp = 0;
  for (uint32_t i = 0; i < count; ++i) {
    // The directory has a 6-byte head followed by entries of 16 bytes, so entry 2 starts at 38.
    in.Seek(6 + size_t(i) * 16);
    const uint32_t width = in.U8();
    in.Skip(7);
    const uint32_t bytes = in.U32();
    const uint32_t offset = in.U32();
    if (in.Failed()) return std::nullopt;
    // An entry whose data lies outside the file is passed over, whereas a directory that is cut
    // short rejects the file.
    if (!in.Contains(offset, bytes)) continue;
    // The width byte cannot hold 256, so 0 stands for it.
    const int side = width ? int(width) : 256;
    // A DIB entry names its depth in its header; PNG entries count as 32.
    uint32_t bpp = 32;
    if (in.Contains(offset, 4) && !StartsWith(BytesAt(in, offset, 4), "\x89PNG"))
      bpp = in.Contains(size_t(offset) + 14, 2) ? U16At(in, size_t(offset) + 14) : 0;
    const int distance = std::abs(side - kPreferredSide);
    // Distance from 32 counts first and depth only breaks a tie: sides 16 and 48 are both 16 away,
    // so the deeper one wins, but a 32-pixel entry beats both at whatever depth. On a full tie the
    // earlier entry stays.
    if (best < 0 || distance < best_distance || (distance == best_distance && bpp > best_bpp)) {
      best = int(i);
      best_distance = distance;
      best_bpp = bpp;
    }
  }
  if (best < 0) return std::nullopt;
  // Goes back to the chosen entry, past its first four bytes. The next two words are the hot spot
  // in a cursor but mean something else in an icon, hence the type test further down.
  in.Seek(6 + size_t(best) * 16 + 4);
  const uint32_t hot_x = in.U16();
  const uint32_t hot_y = in.U16();
  const uint32_t bytes = in.U32();
  const uint32_t offset = in.U32();
  const std::span<const uint8_t> data = BytesAt(in, offset, bytes);
  if (in.Failed() || bytes < 8) return std::nullopt;
  // The choice is final: when this picture does not decode, the other entries are not tried.
  std::optional<CursorFrame> frame = StartsWith(data, "\x89PNG") ? DecodePng(data) : DecodeDib(data);
  if (!frame) return std::nullopt;
  // Only cursors (type 2) have a hot spot; icons point with their corner.
  frame->hot_x = type == 2 ? std::min<int>(int(hot_x), frame->width - 1) : 0;
  // The hot spot is kept inside the picture: a value of 40 in a picture of 32 rows becomes 31.
  frame->hot_y = type == 2 ? std::min<int>(int(hot_y), frame->height - 1) : 0;
  return frame;
}

bool ChunkIs(ByteReader& in, size_t at, const char* id) { return StartsWith(BytesAt(in, at, 4), id); }

struct AniHeader {
  uint32_t frames = 0;
  uint32_t steps = 0;
  uint32_t rate = 0;
  uint32_t flags = 0;
};

std::optional<CursorImage> ParseAni(ByteReader& in) {
  // The RIFF size leaves out the 8 bytes of tag and size. The smaller of the two ends counts, so
  // neither a size too large for the file nor bytes after the RIFF data lead the chunk loop
  // astray.
  const size_t riff_end = std::min<size_t>(in.Size(), size_t(U32At(in, 4)) + 8);
  if (in.Failed() || !ChunkIs(in, 8, "ACON")) return std::nullopt;
  AniHeader header;
  bool have_header = false;
  std::vector<uint32_t> rates;
  std::vector<uint32_t> sequence;
  CursorImage image;

  auto read_words = [&](size_t at, uint32_t size, std::vector<uint32_t>& out) {
    out.clear();
    // Takes whole words only: a chunk of 10 bytes gives 2 and its last 2 bytes are ignored.
    for (size_t i = 0; i + 4 <= size && out.size() < kMaxAniSteps; i += 4) out.push_back(U32At(in, at + i));
  };

  // The chunks start after the RIFF tag, the size and the form type, 4 bytes each.
  size_t at = 12;
  while (at + 8 <= riff_end) {
    const uint32_t size = U32At(in, at + 4);
    const size_t body = at + 8;
    // The loop condition ensures that body is not past riff_end, so the subtraction cannot wrap.
    // Testing the size this way round also avoids an overflow from adding a huge size to body.
    if (in.Failed() || size > riff_end - body) return std::nullopt;
    if (ChunkIs(in, at, "anih")) {
      // The flags are the last field read and end at byte 36.
      if (size < 36) return std::nullopt;
      header.frames = U32At(in, body + 4);
      header.steps = U32At(in, body + 8);
      header.rate = U32At(in, body + 28);
      header.flags = U32At(in, body + 32);
      have_header = true;
    } else if (ChunkIs(in, at, "rate")) {
      read_words(body, size, rates);
    } else if (ChunkIs(in, at, "seq ")) {
      read_words(body, size, sequence);
    } else if (ChunkIs(in, at, "LIST") && size >= 4 && ChunkIs(in, body, "fram")) {
      size_t sub = body + 4;
      const size_t list_end = body + size;
      while (sub + 8 <= list_end) {
        const uint32_t sub_size = U32At(in, sub + 4);
        if (in.Failed() || sub_size > list_end - sub - 8) return std::nullopt;
        if (ChunkIs(in, sub, "icon")) {
          if (image.frames.size() >= kMaxAniFrames) return std::nullopt;
          ByteReader icon(BytesAt(in, sub + 8, sub_size));
          std::optional<CursorFrame> frame = ParseIconDirectory(icon);
          // One unreadable icon rejects the animation: steps name frames by position, and leaving
          // one out would shift those after it.
          if (!frame) return std::nullopt;
          image.frames.push_back(std::move(*frame));
        }
        // Chunks begin at even offsets, so an odd size is followed by one padding byte that the
        // size does not count: 7 bytes of data move the position by 8 + 7 + 1 = 16.
        sub += 8 + sub_size + (sub_size & 1);
      }
    }
    in.ClearFailure();
    at = body + size + (size & 1);
  }
  // Only frames stored as icons are understood (flag 1 of the header).
  if (!have_header || !(header.flags & 1) || image.frames.empty()) return std::nullopt;
  if (header.frames != image.frames.size()) return std::nullopt;
  const bool has_sequence = header.flags & 2;
  // The rate and sequence chunks may come before or after the header chunk, so steps are built
  // only after the loop. A step count of zero means one step for each frame.
  const uint32_t steps = std::min(header.steps ? header.steps : header.frames, kMaxAniSteps);
  for (uint32_t i = 0; i < steps; ++i) {
    // Without a sequence, step i shows frame i, so a header with more steps than frames fails the
    // range test below.
    uint32_t frame = i;
    if (has_sequence) {
      if (i >= sequence.size()) return std::nullopt;
      frame = sequence[i];
    }
    if (frame >= image.frames.size()) return std::nullopt;
    // Steps beyond the rate chunk use the header's rate. The value is held between 1 and 3600: 6
    // gives 100 ms, 0 counts as 1 and gives 16 ms, and the longest delay is 60000 ms.
    const uint32_t jiffies = i < rates.size() ? rates[i] : header.rate;
    // Rates are in sixtieths of a second.
    image.steps.push_back(CursorStep{int(frame), std::max<uint32_t>(1, std::min<uint32_t>(jiffies, 60 * 60)) * 1000 / 60});
  }
  return image;
}

}  // namespace

std::optional<CursorImage> ParseCursorFile(const uint8_t* data, size_t size) {
  if (!data || size < 6 || size > kMaxCursorFileSize) return std::nullopt;
  ByteReader in(data, size);
  // The tag alone decides the kind, not a file name. The 12 bytes cover the RIFF head with its
  // form type; other input is read as an icon directory, which gives one frame and no steps.
  if (size >= 12 && StartsWith(in.All(), "RIFF")) return ParseAni(in);
  std::optional<CursorFrame> frame = ParseIconDirectory(in);
  if (!frame) return std::nullopt;
  CursorImage image;
  image.frames.push_back(std::move(*frame));
  return image;
}

std::optional<CursorImage> LoadCursorFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  file.seekg(0, std::ios::end);
  const std::streamoff length = file.tellg();
  // The length is tested before the buffer is allocated, so a huge file costs no memory; a
  // negative length means that the position could not be told. An empty file passes here and is
  // turned down by the minimum size in ParseCursorFile.
  if (length < 0 || size_t(length) > kMaxCursorFileSize) return std::nullopt;
  file.seekg(0);
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  if (!file.read(reinterpret_cast<char*>(bytes.data()), length)) return std::nullopt;
  return ParseCursorFile(bytes.data(), bytes.size());
}

}  // namespace os
