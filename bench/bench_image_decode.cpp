// Reading and writing image files beside their anchors: JPEG decoding of a
// 4000 x 3000 photo at full size and at 1/2, 1/4 and 1/8, and its encoding
// at quality 75, beside the TurboJPEG API; RGBA, palette, 16-bit and
// interlaced PNG files beside libpng's simplified API; a GIF of many frames
// beside giflib's DGifSlurp. The engine reads through its file readers.
// Every input is made here in memory; before the runs the engine's pixels
// are checked against the anchor's (a run whose pixels differ reports an
// error). Like the engine, each anchor makes a new picture every run.
// After the runs one line per comparison prints
// "<work>: engine / <anchor> ratio = <x>" (below 1: the engine is faster).
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <png.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/core/list.h"
#include "engine/pixels/files/gif_file.h"
#include "engine/pixels/files/jpeg_codec.h"
#include "engine/pixels/files/png_file.h"
#include "engine/pixels/image_struct.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Both sides divide evenly by 8, so the scaled sizes come out whole at each denominator: 1/8 gives
// 500 x 375. The labels in Comparisons repeat these sizes as text and have to change with them.
constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;
constexpr int kPngWidth = 1920;
constexpr int kPngHeight = 1080;

// Red, green, blue (and alpha) of a smooth pattern with some noise at
// (x, y) of a w x h picture.
struct Pattern {
  uint32_t noise = 12345;
  // Red and green depend only on the position, but blue takes a step of the noise generator on
  // each call, so the same picture comes out only when the pixels are visited in the same order
  // from a fresh Pattern.
  void At(int x, int y, int w, int h, uint8_t* rgb) {
    noise = noise * 1103515245u + 12345u;
    rgb[0] = uint8_t(x * 255 / w);
    rgb[1] = uint8_t(y * 255 / h);
    // The top four bits of noise give 0 to 15, shifted to -8 to 7, and the sine adds at most 60
    // either way. Blue therefore stays between 60 and 195 and never wraps.
    rgb[2] = uint8_t(128 + (int(noise >> 28) - 8) + int(60 * std::sin(x * 0.01 + y * 0.02)));
  }
};

// Top-down packed rows of n channels (red first; alpha varies with x).
Bytes Picture(int w, int h, int n) {
  Bytes p(size_t(w) * size_t(h) * size_t(n));
  Pattern pattern;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* q = &p[(size_t(y) * size_t(w) + size_t(x)) * size_t(n)];
      pattern.At(x, y, w, h, q);
      // The product wraps at 256, so alpha runs through sawteeth along the row: x = 36 gives 252
      // and x = 37 gives 3.
      if (n == 4) q[3] = uint8_t(x * 7);
    }
  return p;
}

// A FILE reading a memory block; closed with the pointer.
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;
// The FILE reads the vector's own memory, so data must outlive the returned pointer; the callers
// pass the static files made below. Mode "rb" never writes, which is what makes the const_cast
// acceptable. The result is null when fmemopen fails, and callers test for that.
FilePtr ReadingFile(const Bytes& data) {
  return FilePtr(fmemopen(const_cast<uint8_t*>(data.data()), data.size(), "rb"));
}

// ---- JPEG ---------------------------------------------------------------------

struct TjHandle {
  // Owned here and destroyed at scope end, which also covers the early return in JpegDecodeTurbo.
  tjhandle handle;
  explicit TjHandle(tjhandle h) : handle(h) {}
  ~TjHandle() { tjDestroy(handle); }
};

// Built on the first call and shared from then on by PhotoJpeg and PhotoNative, so the file and
// the native rows show the same pixels.
const Bytes& Photo() {
  static const Bytes photo = Picture(kPhotoWidth, kPhotoHeight, 3);
  return photo;
}

const Bytes& PhotoJpeg() {
  static const Bytes jpeg = [] {
    TjHandle tj(tjInitCompress());
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Pitch 0 means tightly packed rows. With out null and size 0 TurboJPEG allocates the buffer
    // itself, so it has to go back through tjFree after the bytes are copied.
    tjCompress2(tj.handle, Photo().data(), kPhotoWidth, 0, kPhotoHeight, TJPF_RGB, &out, &size, TJSAMP_420, 90, 0);
    Bytes bytes(out, out + size);
    tjFree(out);
    return bytes;
  }();
  return jpeg;
}

// The photo as the engine keeps it: bottom-up blue, green, red rows padded
// to 4 bytes.
const Bytes& PhotoNative() {
  static const Bytes native = [] {
    // Rounds the row up to a multiple of 4 bytes: 4000 pixels take 12000 bytes and need no
    // padding, while 4001 would take 12003 and be padded to 12004.
    const size_t stride = (size_t(kPhotoWidth) * 3 + 3) / 4 * 4;
    Bytes rows(stride * kPhotoHeight);
    for (int y = 0; y < kPhotoHeight; ++y)
      for (int x = 0; x < kPhotoWidth; ++x) {
        const uint8_t* s = &Photo()[(size_t(y) * kPhotoWidth + size_t(x)) * 3];
        // Flips the picture: source row 0 lands in the last row, 2999, and source row 2999 at the
        // start of the block.
        uint8_t* d = &rows[stride * size_t(kPhotoHeight - 1 - y) + size_t(x) * 3];
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
      }
    return rows;
  }();
  return native;
}

// The facts about the full-size picture land in a local and are dropped; callers look only at the
// scaled pixels in out.
bool EngineJpeg(int denominator, JpegPixels& out) {
  JpegInfo full;
  return DecodeJpeg(PhotoJpeg(), denominator, full, out);
}

// TurboJPEG's decoding in the engine's layout (bottom-up BGR rows padded to
// 4 bytes) into a new block, as the engine gives a new picture.
bool TurboJpeg(tjhandle tj, int denominator, std::unique_ptr<uint8_t[]>& out, size_t& size, int& w, int& h) {
  const tjscalingfactor factor{1, denominator};
  // TJSCALED rounds up, as the decoder does for its output size, so the block below fits the
  // scaled picture exactly.
  w = TJSCALED(kPhotoWidth, factor);
  h = TJSCALED(kPhotoHeight, factor);
  const int pitch = (w * 3 + 3) / 4 * 4;
  size = size_t(pitch) * size_t(h);
  // Plain new[] leaves the bytes uninitialised, so no clearing is added to the timed decoding;
  // tjDecompress2 then fills the rows.
  out.reset(new uint8_t[size]);
  return tjDecompress2(tj, PhotoJpeg().data(), PhotoJpeg().size(), out.get(), w, pitch, h, TJPF_BGR,
                       TJFLAG_BOTTOMUP) == 0;
}

void JpegDecodeEngine(benchmark::State& state) {
  const int denominator = int(state.range(0));
  PhotoJpeg();  // made before the runs
  JpegPixels out;
  for (auto _ : state) {
    if (!EngineJpeg(denominator, out)) state.SkipWithError("the engine did not decode the photo");
    benchmark::DoNotOptimize(out.pixels.get());
  }
}

// Checks one decoding of each side before timing anything. The sizes are compared before memcmp,
// so both blocks are known to have the same dimensions when their bytes are read. Rows of 12000,
// 6000, 3000 and 1500 bytes are already multiples of 4, so the comparison meets no padding.
void JpegDecodeTurbo(benchmark::State& state) {
  const int denominator = int(state.range(0));
  TjHandle tj(tjInitDecompress());
  std::unique_ptr<uint8_t[]> anchor;
  size_t size = 0;
  int w = 0, h = 0;
  JpegPixels engine;
  if (!TurboJpeg(tj.handle, denominator, anchor, size, w, h) || !EngineJpeg(denominator, engine) ||
      engine.width != w || engine.height != h || std::memcmp(engine.pixels.get(), anchor.get(), size) != 0) {
    state.SkipWithError("the engine's pixels differ from TurboJPEG's");
    return;
  }
  for (auto _ : state) {
    TurboJpeg(tj.handle, denominator, anchor, size, w, h);
    benchmark::DoNotOptimize(anchor.get());
    // Frees the block within the run. Without this, the reset in TurboJpeg would allocate the next
    // block while the old one was still held.
    anchor.reset();
  }
}

void JpegEncodeEngine(benchmark::State& state) {
  PhotoNative();  // made before the runs
  for (auto _ : state) {
    char* data = nullptr;
    size_t size = 0;
    // The stream grows a malloc block as the encoder writes. data and size are only dependable
    // after a flush or close, hence fclose comes before data is used, and the block is then ours
    // to free.
    FILE* file = open_memstream(&data, &size);
    if (!EncodeJpeg(file, PhotoNative().data(), kPhotoWidth, kPhotoHeight, 3, 75))
      state.SkipWithError("the engine did not encode the photo");
    std::fclose(file);
    benchmark::DoNotOptimize(data);
    std::free(data);
  }
}

void JpegEncodeTurbo(benchmark::State& state) {
  TjHandle tj(tjInitCompress());
  const int pitch = (kPhotoWidth * 3 + 3) / 4 * 4;
  for (auto _ : state) {
    // Starting from null each time makes TurboJPEG allocate a new buffer per run, matching the new
    // memory stream of the engine's side.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(tj.handle, PhotoNative().data(), kPhotoWidth, pitch, kPhotoHeight, TJPF_BGR, &out, &size,
                TJSAMP_420, 75, TJFLAG_BOTTOMUP);
    benchmark::DoNotOptimize(out);
    tjFree(out);
  }
}

// ---- PNG ----------------------------------------------------------------------

enum PngKind { kPngRgba, kPngPalette, kPng16, kPngInterlaced };

// libpng calls this for each piece of output; the io pointer is the Bytes that MakePng handed to
// png_set_write_fn.
void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// The palette of the palette file: 6 x 6 x 6 colours.
std::vector<png_color> CubePalette() {
  // Blue varies fastest, so colour (r, g, b) sits at index r * 36 + g * 6 + b. MakePng computes
  // its indices by the same formula, and the two must stay in step.
  std::vector<png_color> palette;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) palette.push_back(png_color{uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51)});
  return palette;
}

// A kPngWidth x kPngHeight file of the kind, written with libpng.
Bytes MakePng(PngKind kind) {
  const int channels = kind == kPngRgba ? 4 : kind == kPngPalette ? 1 : 3;
  const int depth = kind == kPng16 ? 16 : 8;
  // The palette kind also starts from three channels, which are reduced to one index per pixel
  // below; that is why the source step differs from channels.
  const Bytes picture = Picture(kPngWidth, kPngHeight, kind == kPngRgba ? 4 : 3);
  const size_t rowBytes = size_t(kPngWidth) * size_t(channels) * size_t(depth / 8);
  Bytes rows(rowBytes * kPngHeight);
  for (size_t k = 0; k < size_t(kPngWidth) * kPngHeight; ++k) {
    const uint8_t* s = &picture[k * (kind == kPngRgba ? 4 : 3)];
    if (kind == kPngPalette) {
      // Integer division picks the cube level at or below each sample: (120, 200, 130) gives
      // levels 2, 3, 2 and index 72 + 18 + 2 = 92, whose colour is (102, 153, 102). Even a sample
      // of 255 gives level 5, so the index never passes 215.
      rows[k] = uint8_t((s[0] / 51) * 36 + (s[1] / 51) * 6 + s[2] / 51);
    } else if (kind == kPng16) {
      for (int c = 0; c < 3; ++c) {
        // PNG stores 16-bit samples high byte first. The low byte is made to differ from the high
        // one, so a reader that kept the wrong byte would fail the check: 0x10 becomes the sample
        // 0x104A.
        rows[k * 6 + size_t(c) * 2] = s[c];
        rows[k * 6 + size_t(c) * 2 + 1] = uint8_t(s[c] ^ 0x5A);
      }
    } else {
      std::memcpy(&rows[k * size_t(channels)], s, size_t(channels));
    }
  }
  Bytes file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &file, AppendPngBytes, nullptr);
  const int colorType = kind == kPngRgba ? PNG_COLOR_TYPE_RGBA
                        : kind == kPngPalette ? PNG_COLOR_TYPE_PALETTE
                                              : PNG_COLOR_TYPE_RGB;
  png_set_IHDR(png, info, kPngWidth, kPngHeight, depth, colorType,
               kind == kPngInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  const std::vector<png_color> palette = CubePalette();
  // The palette must be set before png_write_info, which writes the chunks that precede the
  // pixels.
  if (kind == kPngPalette) png_set_PLTE(png, info, palette.data(), int(palette.size()));
  png_write_info(png, info);
  // png_write_image needs pointers to the whole picture because it makes the Adam7 passes itself
  // for the interlaced file, visiting the rows several times.
  std::vector<png_bytep> pointers(kPngHeight);
  for (int y = 0; y < kPngHeight; ++y) pointers[size_t(y)] = &rows[rowBytes * size_t(y)];
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return file;
}

// The first call makes the four files together. The kind is used as the index, so the initialisers
// must keep the order of PngKind.
const Bytes& PngFile(PngKind kind) {
  static const Bytes files[] = {MakePng(kPngRgba), MakePng(kPngPalette), MakePng(kPng16), MakePng(kPngInterlaced)};
  return files[kind];
}

// libpng's simplified reading: RGBA for the RGBA file, RGB for the others
// (16-bit samples as 16-bit linear values, which the check cuts to their
// high bytes, as the engine does).
bool SimplifiedPng(PngKind kind, Bytes& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  const Bytes& file = PngFile(kind);
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
  // The format is set between the two calls: the header has been read by then, and both
  // PNG_IMAGE_SIZE and the final read depend on it.
  image.format = kind == kPngRgba ? PNG_FORMAT_RGBA : kind == kPng16 ? PNG_FORMAT_LINEAR_RGB : PNG_FORMAT_RGB;
  out.resize(PNG_IMAGE_SIZE(image));
  // Row stride 0 asks for tightly packed rows from the top, the layout SamePngPixels indexes.
  return png_image_finish_read(&image, nullptr, out.data(), 0, nullptr) != 0;
}

// The caller owns the picture and releases it with DeleteImageStruct; null means the file could
// not be opened or read.
ImageStruct* EnginePng(PngKind kind) {
  const FilePtr file = ReadingFile(PngFile(kind));
  return file ? ReadPNGImage(file.get()) : nullptr;
}

// The engine's picture shows the anchor's pixels: channel values through
// GetPixelColor (y from the top, as the anchor's rows run).
bool SamePngPixels(PngKind kind, ImageStruct& picture, const Bytes& anchor) {
  if (picture.Width() != kPngWidth || picture.Height() != kPngHeight) return false;
  const int channels = kind == kPngRgba ? 4 : 3;
  for (int y = 0; y < kPngHeight; ++y)
    for (int x = 0; x < kPngWidth; ++x) {
      float colour[4];
      if (!picture.GetPixelColor(x, y, colour, false)) return false;
      const size_t k = size_t(y) * kPngWidth + size_t(x);
      for (int c = 0; c < channels; ++c) {
        // The linear format gives 16-bit values in the machine's byte order, unlike the file, so a
        // shift yields the high byte: 0x104A becomes 0x10.
        const int expected = kind == kPng16 ? reinterpret_cast<const uint16_t*>(anchor.data())[k * 3 + size_t(c)] >> 8
                                            : anchor[k * size_t(channels) + size_t(c)];
        // Rounding rather than truncating keeps a float just under its value, such as 127.99999,
        // from counting as 127.
        if (int(std::lround(colour[c] * 255)) != expected) return false;
      }
    }
  return true;
}

void PngEngine(benchmark::State& state) {
  const PngKind kind = PngKind(state.range(0));
  PngFile(kind);  // made before the runs
  for (auto _ : state) {
    ImageStruct* picture = EnginePng(kind);
    if (!picture) state.SkipWithError("the engine did not read the file");
    benchmark::DoNotOptimize(picture);
    DeleteImageStruct(picture);
  }
}

void PngSimplified(benchmark::State& state) {
  const PngKind kind = PngKind(state.range(0));
  Bytes anchor;
  ImageStruct* picture = EnginePng(kind);
  // The order matters: SimplifiedPng fills anchor before SamePngPixels reads it, and a failure on
  // either side stops the chain and is reported as a difference.
  const bool same = picture && SimplifiedPng(kind, anchor) && SamePngPixels(kind, *picture, anchor);
  DeleteImageStruct(picture);
  if (!same) {
    state.SkipWithError("the engine's pixels differ from libpng's");
    return;
  }
  for (auto _ : state) {
    Bytes fresh;
    SimplifiedPng(kind, fresh);
    benchmark::DoNotOptimize(fresh.data());
  }
}

// ---- GIF ----------------------------------------------------------------------

constexpr int kGifFrames = 60;
constexpr int kGifWidth = 480;
constexpr int kGifHeight = 360;

// giflib takes the returned count as the number of bytes written; anything but length would signal
// a write error.
int AppendGifBytes(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

// kGifFrames full frames over a 256-colour global palette, each frame a
// moving pattern.
const Bytes& GifFile() {
  static const Bytes file = [] {
    Bytes bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, AppendGifBytes, &error);
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = GifColorType{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
    gif->SWidth = kGifWidth;
    gif->SHeight = kGifHeight;
    gif->SColorResolution = 8;
    gif->SBackGroundColor = 0;
    gif->SColorMap = GifMakeMapObject(256, colours);
    // Declared outside the frame loop so the noise runs on from frame to frame instead of
    // repeating.
    Pattern pattern;
    for (int f = 0; f < kGifFrames; ++f) {
      SavedImage* frame = GifMakeSavedImage(gif, nullptr);
      frame->ImageDesc = GifImageDesc{0, 0, kGifWidth, kGifHeight, false, nullptr};
      frame->RasterBits = static_cast<GifByteType*>(std::malloc(size_t(kGifWidth) * kGifHeight));
      for (int y = 0; y < kGifHeight; ++y)
        for (int x = 0; x < kGifWidth; ++x) {
          uint8_t rgb[3];
          // The shift moves the gradient by 8 pixels a frame. Beyond the width the red value
          // passes 255 and wraps: the last column of the last frame, 479 + 472 = 951, gives 505,
          // stored as 249.
          pattern.At(x + f * 8, y, kGifWidth, kGifHeight, rgb);
          // The shifted blue is at most 12, so it disturbs only the low four bits of the gradient.
          // Any resulting byte is a valid index, as the palette has 256 entries.
          frame->RasterBits[size_t(y) * kGifWidth + size_t(x)] = uint8_t(rgb[0] ^ (rgb[2] >> 4));
        }
    }
    // Writes the screen, palette and frames through AppendGifBytes and then closes gif, so gif
    // must not be used afterwards.
    EGifSpew(gif);
    return bytes;
  }();
  return file;
}

// The pair holds the file and the position reached. A request beyond the end is cut to what is
// left, so asking for 256 bytes with 100 remaining returns 100, and giflib sees the short count.
int ReadGifBytes(GifFileType* gif, GifByteType* data, int length) {
  auto* in = static_cast<std::pair<const Bytes*, size_t>*>(gif->UserData);
  const size_t n = std::min(size_t(length), in->first->size() - in->second);
  std::memcpy(data, in->first->data() + in->second, n);
  in->second += n;
  return int(n);
}

// The pair read from lives only in this call. That is enough because DGifSlurp takes in the whole
// file before returning; callers may use the decoded frames and close the result, but not read
// further through it.
GifFileType* SlurpGif() {
  std::pair<const Bytes*, size_t> in{&GifFile(), 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&in, ReadGifBytes, &error);
  if (gif && DGifSlurp(gif) != GIF_OK) {
    DGifCloseFile(gif, &error);
    return nullptr;
  }
  return gif;
}

// Leaves the list empty, so the same list can take the frames of the next run.
void FreeFrames(List<ImageStruct*>& frames) {
  while (!frames.Empty()) DeleteImageStruct(frames.RemoveHead());
}

// The frames added to the list belong to the caller, who releases them with FreeFrames.
bool EngineGif(List<ImageStruct*>& frames) {
  const FilePtr file = ReadingFile(GifFile());
  return file && ReadGifFrames(file.get(), frames);
}

bool SameGifPixels(List<ImageStruct*>& frames, GifFileType& gif) {
  // Equal counts are required first, since the loop below walks the list and giflib's array in
  // step.
  if (frames.Size() != (unsigned long)gif.ImageCount) return false;
  ImageStruct* picture = frames.First();
  for (int f = 0; f < gif.ImageCount; ++f, picture = frames.Next()) {
    const SavedImage& frame = gif.SavedImages[f];
    for (int y = 0; y < kGifHeight; ++y)
      for (int x = 0; x < kGifWidth; ++x) {
        float colour[4];
        if (!picture->GetPixelColor(x, y, colour, false)) return false;
        // The frames carry no palette of their own, so indices go through the global one. Each
        // frame covers the whole screen from (0, 0), so screen and raster positions coincide.
        const GifColorType& c = gif.SColorMap->Colors[frame.RasterBits[size_t(y) * kGifWidth + size_t(x)]];
        if (std::lround(colour[0] * 255) != c.Red || std::lround(colour[1] * 255) != c.Green ||
            std::lround(colour[2] * 255) != c.Blue)
          return false;
      }
  }
  return true;
}

void GifEngine(benchmark::State& state) {
  GifFile();  // made before the runs
  List<ImageStruct*> frames;
  for (auto _ : state) {
    if (!EngineGif(frames)) state.SkipWithError("the engine did not read the frames");
    benchmark::DoNotOptimize(frames.Size());
    // Freeing is timed here, as closing the file is in GifSlurp, so both sides pay for releasing
    // their frames.
    FreeFrames(frames);
  }
}

void GifSlurp(benchmark::State& state) {
  List<ImageStruct*> frames;
  GifFileType* gif = SlurpGif();
  const bool same = gif && EngineGif(frames) && SameGifPixels(frames, *gif);
  // Both sets of frames from the check are released before the result is looked at, so the failing
  // path leaves nothing behind.
  FreeFrames(frames);
  int error = 0;
  if (gif) DGifCloseFile(gif, &error);
  if (!same) {
    state.SkipWithError("the engine's frames differ from giflib's");
    return;
  }
  for (auto _ : state) {
    gif = SlurpGif();
    benchmark::DoNotOptimize(gif);
    if (gif) DGifCloseFile(gif, &error);
  }
}

std::vector<bench::Comparison> Comparisons() {
  std::vector<bench::Comparison> list;
  for (const char* d : {"1", "2", "4", "8"}) {
    const std::string work = std::string("decode JPEG 4000x3000 at 1/") + d;
    // The names must equal those the library builds by appending the argument to the registered
    // name: "JpegDecode/engine" with Arg(2) runs as "JpegDecode/engine/2".
    list.push_back({work, std::string("JpegDecode/engine/") + d, std::string("JpegDecode/turbojpeg/") + d,
                    "TurboJPEG"});
  }
  list.push_back({"encode JPEG 4000x3000 at quality 75", "JpegEncode/engine", "JpegEncode/turbojpeg", "TurboJPEG"});
  const char* kinds[] = {"RGBA", "palette", "16-bit", "interlaced"};
  // k is the numeric value of PngKind, so the labels must follow the order of the enum.
  for (int k = 0; k < 4; ++k) {
    list.push_back({std::string("decode PNG 1920x1080 ") + kinds[k], "PngDecode/engine/" + std::to_string(k),
                    "PngDecode/libpng_simplified/" + std::to_string(k), "libpng simplified"});
  }
  list.push_back({"decode GIF of 60 frames 480x360", "GifDecode/engine", "GifDecode/DGifSlurp", "giflib DGifSlurp"});
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("JpegDecode/engine", JpegDecodeEngine)->Arg(1)->Arg(2)->Arg(4)->Arg(8);
  benchmark::RegisterBenchmark("JpegDecode/turbojpeg", JpegDecodeTurbo)->Arg(1)->Arg(2)->Arg(4)->Arg(8);
  benchmark::RegisterBenchmark("JpegEncode/engine", JpegEncodeEngine);
  benchmark::RegisterBenchmark("JpegEncode/turbojpeg", JpegEncodeTurbo);
  // The range includes both ends, giving the arguments 0, 1, 2 and 3, one for each PngKind.
  benchmark::RegisterBenchmark("PngDecode/engine", PngEngine)->DenseRange(0, 3);
  benchmark::RegisterBenchmark("PngDecode/libpng_simplified", PngSimplified)->DenseRange(0, 3);
  benchmark::RegisterBenchmark("GifDecode/engine", GifEngine);
  benchmark::RegisterBenchmark("GifDecode/DGifSlurp", GifSlurp);
  bench::ComparisonReporter reporter(Comparisons());
  return bench::RunBenchmarks(argc, argv, reporter);
}
