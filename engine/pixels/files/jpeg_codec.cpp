#include "engine/pixels/files/jpeg_codec.h"

// clang-format off
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstring>
#include <vector>

#include "engine/pixels/row_bytes.h"

namespace {

// Progressive files with more scans than this are refused (each scan walks
// the whole picture).
constexpr int kMaxJpegScans = 500;
// The library's own working memory for one picture.
constexpr long kMaxJpegWorkingMemory = 1024L << 20;

// The library reports errors by calling error_exit, which must not return:
// it jumps back into the one confined function that made the call. Those
// functions hold no object with a destructor, so nothing is skipped.
struct JpegErrors {
  jpeg_error_mgr manager;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
};

extern "C" void JpegErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }

// Warnings (a file that ends early, corrupt data the library gets past)
// are not printed.
extern "C" void JpegOutputMessage(j_common_ptr) {}

extern "C" void JpegProgress(j_common_ptr info) {
  if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJpegScans)
    info->err->error_exit(info);
}

void InstallErrors(JpegErrors& errors) {
  jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JpegErrorExit;
  errors.manager.output_message = JpegOutputMessage;
  errors.progress = {};
  errors.progress.progress_monitor = JpegProgress;
}

// ---- Confined library calls: each sets its own return point.

bool ReadHeaderConfined(jpeg_decompress_struct* info, JpegErrors* errors, const uint8_t* data, size_t size) {
  if (setjmp(errors->jump)) return false;
  jpeg_mem_src(info, data, static_cast<unsigned long>(size));
  return jpeg_read_header(info, TRUE) == JPEG_HEADER_OK;
}

bool PrepareOutputConfined(jpeg_decompress_struct* info, JpegErrors* errors, int scaleDenominator) {
  if (setjmp(errors->jump)) return false;
  info->out_color_space = info->num_components == 4 ? JCS_CMYK : JCS_EXT_BGR;
  info->scale_num = 1;
  info->scale_denom = static_cast<unsigned int>(scaleDenominator);
  jpeg_calc_output_dimensions(info);
  return true;
}

bool ReadRowsConfined(jpeg_decompress_struct* info, JpegErrors* errors, uint8_t* const* rows) {
  if (setjmp(errors->jump)) return false;
  jpeg_start_decompress(info);
  while (info->output_scanline < info->output_height) {
    JSAMPROW row = rows[info->output_scanline];
    if (jpeg_read_scanlines(info, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(info);
  return true;
}

struct EncodeSettings {
  int width;
  int height;
  int channels;
  int quality;
};

bool EncodeConfined(jpeg_compress_struct* info, JpegErrors* errors, FILE* file, const EncodeSettings* settings,
                    uint8_t* const* rows) {
  if (setjmp(errors->jump)) return false;
  jpeg_stdio_dest(info, file);
  info->image_width = static_cast<JDIMENSION>(settings->width);
  info->image_height = static_cast<JDIMENSION>(settings->height);
  info->input_components = settings->channels;
  // Four channels go through as they are, compressed as a four-channel file.
  info->in_color_space = settings->channels == 4 ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_set_defaults(info);
  jpeg_set_quality(info, settings->quality, TRUE);
  // Dots per inch; the densities are written afterwards.
  info->density_unit = 1;
  jpeg_start_compress(info, TRUE);
  while (info->next_scanline < info->image_height) {
    JSAMPROW row = rows[info->next_scanline];
    jpeg_write_scanlines(info, &row, 1);
  }
  jpeg_finish_compress(info);
  return true;
}

// Row pointers for a bottom-up buffer, top row first.
std::vector<uint8_t*> TopDownRows(uint8_t* pixels, int height, size_t rowBytes) {
  std::vector<uint8_t*> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) rows[size_t(y)] = pixels + size_t(height - 1 - y) * rowBytes;
  return rows;
}

// One decompressor, destroyed on every path.
class Decompressor {
 public:
  Decompressor() {
    InstallErrors(errors_);
    info_.err = &errors_.manager;
    info_.progress = &errors_.progress;
    jpeg_create_decompress(&info_);
    info_.mem->max_memory_to_use = kMaxJpegWorkingMemory;
  }
  ~Decompressor() { jpeg_destroy_decompress(&info_); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  bool ReadHeader(std::span<const uint8_t> data, JpegInfo& info) {
    if (data.empty() || !ReadHeaderConfined(&info_, &errors_, data.data(), data.size())) return false;
    info.width = int(info_.image_width);
    info.height = int(info_.image_height);
    info.channels = info_.num_components;
    return true;
  }

  jpeg_decompress_struct info_{};
  JpegErrors errors_{};
};

}  // namespace

bool ReadJpegInfo(std::span<const uint8_t> data, JpegInfo& info) {
  Decompressor decompressor;
  return decompressor.ReadHeader(data, info);
}

bool DecodeJpeg(std::span<const uint8_t> data, int scaleDenominator, JpegInfo& full, JpegPixels& out) {
  Decompressor decompressor;
  if (!decompressor.ReadHeader(data, full) || ImagePixelCount(full.width, full.height) == 0) return false;
  if (full.channels != 1 && full.channels != 3 && full.channels != 4) return false;
  if (!PrepareOutputConfined(&decompressor.info_, &decompressor.errors_, scaleDenominator)) return false;
  const int width = int(decompressor.info_.output_width);
  const int height = int(decompressor.info_.output_height);
  const int channels = full.channels == 4 ? 4 : 3;
  if (ImagePixelCount(width, height) == 0) return false;
  const size_t rowBytes = size_t(RowBytes(width, channels * 8, 4));
  PixelBlock pixels = NewPixelBlock(rowBytes * size_t(height));
  if (!pixels) return false;
  // The decoder writes every pixel; only the padding of the rows is set
  // here.
  const size_t used = size_t(width) * size_t(channels);
  for (int y = 0; y < height && used < rowBytes; ++y) std::memset(pixels.get() + rowBytes * size_t(y) + used, 0, rowBytes - used);
  const std::vector<uint8_t*> rows = TopDownRows(pixels.get(), height, rowBytes);
  if (!ReadRowsConfined(&decompressor.info_, &decompressor.errors_, rows.data())) return false;
  out.width = width;
  out.height = height;
  out.channels = channels;
  out.pixels = std::move(pixels);
  return true;
}

bool EncodeJpeg(FILE* file, const uint8_t* pixels, int width, int height, int channels, int quality) {
  if (!file || !pixels || width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return false;
  JpegErrors errors{};
  InstallErrors(errors);
  jpeg_compress_struct info{};
  info.err = &errors.manager;
  jpeg_create_compress(&info);
  const size_t rowBytes = size_t(RowBytes(width, channels * 8, 4));
  // The library reads the rows and never writes them.
  const std::vector<uint8_t*> rows = TopDownRows(const_cast<uint8_t*>(pixels), height, rowBytes);
  const EncodeSettings settings{width, height, channels, quality < 0 ? 0 : quality > 100 ? 100 : quality};
  const bool written = EncodeConfined(&info, &errors, file, &settings, rows.data());
  jpeg_destroy_compress(&info);
  return written;
}
