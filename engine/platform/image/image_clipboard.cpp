/*
 * Moves pictures to and from the clipboard as encoded byte blocks. Copying encodes the picture as
 * a bitmap block and as PNG data and hands both over in a single call; pasting asks for one format
 * after another and decodes the first that answers. PNG coding runs through in-memory files,
 * because the PNG reader and writer work on FILE streams.
 */
#include "engine/platform/image/image_clipboard.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/pixels/files/clipboard_dib.h"
#include "engine/pixels/files/png_file.h"
#include "engine/script/system/object_clipboard.h"

namespace {

constexpr char kEngineImageFormat[] = "YIMG";
constexpr char kPngFormat[] = "image/png";

struct FileClose {
  void operator()(FILE* file) const { std::fclose(file); }
};

// The picture as PNG data: with its alpha when it is drawn through it.
std::vector<uint8_t> PngOf(ImageStruct* image) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&buffer, &size);
  if (!stream) return {};
  const bool written = WritePNGImage(stream, image, false, IfDrawAlpha(image) ? 32 : 24);
  // The buffer and size of a memory stream are settled only once it is flushed or closed, so the
  // close comes before they are read. The buffer then belongs to this function and must go back
  // through free.
  std::fclose(stream);
  const std::unique_ptr<char, decltype(&std::free)> owned(buffer, &std::free);
  if (!written || !buffer) return {};
  return std::vector<uint8_t>(buffer, buffer + size);
}

ImageStruct* ImageOfPng(std::vector<uint8_t>& png) {
  if (png.empty()) return nullptr;
  const std::unique_ptr<FILE, FileClose> stream(fmemopen(png.data(), png.size(), "rb"));
  return stream ? ReadPNGImage(stream.get()) : nullptr;
}

std::optional<std::vector<uint8_t>> Read(os::Clipboard& clipboard, os::ClipboardFormat format) {
  return clipboard.Get(format, kClipboardReadTimeoutMs);
}

}  // namespace

bool PutImageToClipboard(os::Clipboard& clipboard, ImageStruct* image) {
  const std::vector<uint8_t> block = DibBlockFromImage(image);
  if (block.empty()) return false;
  std::vector<os::ClipboardItem> items{{clipboard.RegisterFormat(kEngineImageFormat), block},
                                       {os::kClipboardDib, block}};
  // PNG is an extra: when it cannot be written, the block formats are still offered.
  std::vector<uint8_t> png = PngOf(image);
  if (!png.empty()) items.push_back({clipboard.RegisterFormat(kPngFormat), std::move(png)});
  return clipboard.Set(items, true);
}

bool PutImageToClipboard(os::Clipboard& clipboard, const uint8_t* pixels, int width, int height, int bits) {
  const std::vector<uint8_t> block = DibBlockFromPixels(pixels, width, height, bits);
  return !block.empty() && clipboard.Set({{os::kClipboardDib, block}}, true);
}

ImageStruct* GetImageFromClipboard(os::Clipboard& clipboard) {
  for (os::ClipboardFormat format : {clipboard.RegisterFormat(kEngineImageFormat), os::kClipboardDib}) {
    // The first format that answers decides the result, so PNG is asked for only when neither
    // block format has data.
    if (std::optional<std::vector<uint8_t>> block = Read(clipboard, format)) return ImageFromDibBlock(*block);
  }
  std::optional<std::vector<uint8_t>> png = Read(clipboard, clipboard.RegisterFormat(kPngFormat));
  return png ? ImageOfPng(*png) : nullptr;
}

bool GetImageFromClipboard(os::Clipboard& clipboard, PixelBlock& pixels, int& width, int& height, int& bits) {
  const std::optional<std::vector<uint8_t>> block = Read(clipboard, os::kClipboardDib);
  return block && PixelsFromDibBlock(*block, pixels, width, height, bits);
}
