/*
 * Builds textures by copying pixels into new surfaces that the caller owns. Both the drawable and
 * the picture route end in TextureFromPixels, which turns the rows over; the picture route then
 * lowers the alpha in place by the mask.
 */
#include "engine/vector/texture_pictures.h"

#include <algorithm>

#include "engine/pixels/image_struct.h"
#include "engine/platform/drawable_capture.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/platform/named_drawing_object.h"

namespace {

// The RGBA pixels of a picture, bottom row first; null without any.
const RGBA* PictureRows(ImageStruct& picture) {
  int rowBytes = 0;
  const RGBA* rows = picture.GetRGBABuffer(rowBytes, false);
  // Callers step through the rows without gaps, so a buffer with padded rows is refused.
  return rows && rowBytes == picture.Width() * int(sizeof(RGBA)) ? rows : nullptr;
}

}  // namespace

std::unique_ptr<os::Surface> TextureFromPixels(const uint8_t* rgba, int width, int height) {
  if (!rgba || width < 1 || height < 1) return nullptr;
  std::unique_ptr<os::Surface> out = os::Surface::Create(width, height);
  if (!out) return nullptr;
  for (int y = 0; y < height; ++y) {
    // Source rows run upwards: with a height of 3, surface row 0 is read from source row 2.
    const uint8_t* in = rgba + size_t(height - 1 - y) * size_t(width) * 4;
    uint32_t* row = out->Row(y);
    for (int x = 0; x < width; ++x, in += 4) row[x] = os::Color32::FromRGB(in[0], in[1], in[2], in[3]).Packed();
  }
  return out;
}

std::unique_ptr<os::Surface> TextureOfDrawable(NamedDrawingObject& drawable, WinObject* window) {
  int width = 0, height = 0;
  if (auto* image = dynamic_cast<ImageObject*>(&drawable)) {
    const uint8_t* picture = image->GetOriginalRGBAPixels(width, height, false);
    return TextureFromPixels(picture, width, height);
  }
  // The pixels live only in this vector, which is enough because the surface gets its own copy.
  const std::vector<uint8_t> pixels = UprightRGBAPixelsIn(drawable, window, width, height);
  return pixels.empty() ? nullptr : TextureFromPixels(pixels.data(), width, height);
}

std::unique_ptr<os::Surface> TextureOfPicture(ImageStruct* picture, ImageStruct* mask) {
  const RGBA* rows = picture ? PictureRows(*picture) : nullptr;
  if (!rows) return nullptr;
  std::unique_ptr<os::Surface> out =
      TextureFromPixels(reinterpret_cast<const uint8_t*>(rows), picture->Width(), picture->Height());
  // A mask without usable rows counts as no mask, and the picture comes back unchanged.
  const RGBA* maskRows = mask ? PictureRows(*mask) : nullptr;
  if (!out || !maskRows) return out;
  const int w = out->Width(), h = out->Height(), mw = mask->Width(), mh = mask->Height();
  for (int y = 0; y < h; ++y) {
    // The nearest mask row is taken, then counted from the bottom: for a picture 100 high and a
    // mask 50 high, y = 99 gives 49, which is stored row 0.
    const RGBA* maskRow = maskRows + size_t(mh - 1 - std::min(mh - 1, y * mh / h)) * size_t(mw);
    uint32_t* row = out->Row(y);
    for (int x = 0; x < w; ++x) {
      const RGBA m = maskRow[std::min(mw - 1, x * mw / w)];
      os::Color32 c = os::Color32::FromPacked(row[x]);
      // White keeps the alpha and black clears it; pure red has a grey of 85, so an alpha of 255
      // becomes 85. Colours stay as they are because the alpha is straight.
      const int grey = (m.red + m.green + m.blue) / 3;
      c.a = uint8_t(c.a * grey / 255);
      row[x] = c.Packed();
    }
  }
  return out;
}
