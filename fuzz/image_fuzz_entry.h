// One fuzz input through every image file reader (BMP, GIF frames and
// first frame, PNG, JPEG): whatever a reader accepts must be a picture
// whose pixels fill its size. The input is also read as a JPEG file's EXIF
// block and as an EXIF block wrapped in a JPEG stream, with its values and
// its thumbnail, and as a clipboard bitmap block, whose picture must copy
// back into a block of the same size. Shared by the libFuzzer target and the test
// that replays its corpus.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/core/list.h"
#include "engine/pixels/files/bmp_file.h"
#include "engine/pixels/files/clipboard_dib.h"
#include "engine/pixels/files/exif_data.h"
#include "engine/pixels/files/gif_file.h"
#include "engine/pixels/files/jpeg_file.h"
#include "engine/pixels/files/png_file.h"
#include "engine/pixels/image_stream.h"
#include "engine/pixels/row_bytes.h"
#include "fuzz/fuzz_fail.h"

namespace image_fuzz {

inline void Fail(const char* what) { FuzzFail("image", what); }

// Reads the last byte of a buffer of `size` bytes, so that a buffer shorter
// than its picture shows under AddressSanitizer.
inline void TouchEnd(const uint8_t* pixels, size_t size) {
  if (!pixels) Fail("a picture without pixels");
  const volatile uint8_t last = pixels[size - 1];
  (void)last;
}

inline void CheckPicture(ImageStruct* image) {
  if (!image) return;
  const int width = image->Width(), height = image->Height();
  if (width <= 0 || height <= 0) Fail("a picture without a size");
  if (image->rgbaPixels) TouchEnd(image->rgbaPixels.get(), size_t(width) * size_t(height) * 4);
  if (image->nativePixels) {
    const DibInfo* info = image->BitmapInfo();
    if (!info) Fail("native pixels without a header");
    TouchEnd(image->nativePixels.get(), size_t(RowBytes(width, info->header.bitCount, 4)) * size_t(height));
    if (info->header.bitCount <= 8 && info->ColorCount() == 0) Fail("palette pixels without a table");
  }
  DeleteImageStruct(image);
}

// A stream over the input for the readers that take a file.
inline FILE* OpenInput(const uint8_t* data, size_t size) {
  FILE* file = std::tmpfile();
  if (file && size) std::fwrite(data, 1, size, file);
  if (file) std::rewind(file);
  return file;
}

// The block's values and its thumbnail as a picture.
inline void CheckExifBlock(ExifBlock block) {
  if (!block) return;
  ExifFields fields;
  ResetExifFields(fields);
  FillExifFields(block.get(), fields);
  ClearExifFields(fields);
  const std::span<const uint8_t> thumbnail = ExifThumbnailBytes(block.get());
  if (!thumbnail.empty()) TouchEnd(thumbnail.data(), thumbnail.size());
  DibHeader header;
  const PixelBlock pixels = IJL_DecodeJPGBuffer(thumbnail, header, 0, 1.0f);
  if (pixels) TouchEnd(pixels.get(), size_t(RowBytes(header.width, header.bitCount, 4)) * size_t(header.height));
}

// The input as the EXIF block of an APP1 segment in a JPEG stream, cut to
// one segment's length.
inline std::vector<uint8_t> ExifWrappedInJpeg(const uint8_t* data, size_t size) {
  const size_t payload = std::min<size_t>(size, 65535 - 2 - 6);
  const size_t length = payload + 2 + 6;
  std::vector<uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length), 'E', 'x', 'i', 'f', 0, 0};
  if (payload) jpeg.insert(jpeg.end(), data, data + payload);
  jpeg.insert(jpeg.end(), {0xFF, 0xD9});
  return jpeg;
}

inline void CheckClipboardBlock(std::span<const uint8_t> block) {
  ImageStruct* image = ImageFromDibBlock(block);
  PixelBlock pixels;
  int width = 0, height = 0, bits = 0;
  if (PixelsFromDibBlock(block, pixels, width, height, bits) != (image != nullptr)) {
    Fail("the clipboard readers disagree about a block");
  }
  if (pixels) TouchEnd(pixels.get(), size_t(RowBytes(width, bits, 4)) * size_t(height));
  if (!image) return;
  ImageStruct* copy = ImageFromDibBlock(DibBlockFromImage(image));
  if (!copy || copy->Width() != image->Width() || copy->Height() != image->Height()) {
    Fail("a pasted picture does not copy back");
  }
  CheckPicture(copy);
  CheckPicture(image);
}

inline int RunImageFuzzInput(const uint8_t* data, size_t size) {
  FILE* file = OpenInput(data, size);
  if (!file) return 0;
  CheckPicture(LoadBmpImage(file));
  CheckPicture(ReadPNGImage(file));
  CheckPicture(LoadGifFirstFrame(file));
  List<ImageStruct*> frames;
  const bool read = ReadGifFrames(file, frames);
  if (read == frames.Empty()) Fail("the frame reader's answer and its list disagree");
  for (ImageStruct* frame = frames.First(); frame; frame = frames.Next()) {
    if (frame->Width() <= 0 || frame->Height() <= 0) Fail("a frame without a size");
  }
  DeleteImageList(frames);
  std::fclose(file);

  DibHeader header;
  const PixelBlock pixels = IJL_DecodeJPGBuffer(std::span<const uint8_t>(data, size), header, 0, 1.0f);
  if (pixels) TouchEnd(pixels.get(), size_t(RowBytes(header.width, header.bitCount, 4)) * size_t(header.height));

  CheckExifBlock(ReadExifBlock(std::span<const uint8_t>(data, size)));
  CheckExifBlock(ReadExifBlock(ExifWrappedInJpeg(data, size)));
  CheckClipboardBlock(std::span<const uint8_t>(data, size));
  return 0;
}

}  // namespace image_fuzz
