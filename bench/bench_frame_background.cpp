// A frame's own picture beside the same picture drawn by hand with Cairo: a
// 1920 x 1080 frame whose border is a nine-slice image with 16-pixel
// borders and whose client area repeats a 64 x 64 PNG picture, painted
// whole and as a 200 x 200 repaint (an update, as after a scroll or a
// change). The engine paints through the frame's drawing on the headless
// display; the hand-written side fills an EXTEND_REPEAT pattern and nine
// rectangles of the slices. Both flush the painted area to the window's
// picture. Prints "<work>: engine / cairo ratio = <x>" and the partial
// repaint's share of the whole.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pixman.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/bench_window.h"
#include "engine/core/memory.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/pixels/files/png_file.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/image_environment_hooks.h"
#include "engine/platform/draw/win_draw_device.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/image/image_create.h"
#include "engine/platform/win_os_object.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/kernel_types.h"
#include "engine/ui/containers/frame/border_image.h"
#include "engine/ui/containers/frame/frame.h"

namespace {

using bench::Px;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kTile = 64;
constexpr int kBorder = 16;
constexpr int kRingSide = 3 * kBorder;  // the border picture: 16 + 16 + 16
constexpr int kUpdate = 200;
constexpr int kUpdateX = 860;
constexpr int kUpdateY = 440;

// A picture's pixels through a PNG file: made, written, read back.
std::vector<RGBA> PngPixels(int side, RGBA (*colour)(int x, int y)) {
  PixelBlock pixels = NewPixelBlock(size_t(side) * size_t(side) * sizeof(RGBA));
  auto* rgba = reinterpret_cast<RGBA*>(pixels.get());
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) rgba[y * side + x] = colour(x, y);
  ImageStruct* made = CreateImage(std::move(pixels), side, side, true, RGBA{}, true);
  FILE* file = std::tmpfile();
  std::vector<RGBA> out;
  if (made && file && WritePNGImage(file, made, false, 24)) {
    std::rewind(file);
    if (ImageStruct* read = ReadPNGImage(file)) {
      int rowBytes = 0;
      const RGBA* back = read->GetRGBABuffer(rowBytes, false);
      if (back) out.assign(back, back + size_t(side) * size_t(side));
      delete read;
    }
  }
  if (file) std::fclose(file);
  delete made;
  return out;
}

RGBA TileColour(int x, int y) { return RGBA{uint8_t(x * 4), uint8_t(y * 4), uint8_t((x ^ y) * 4), 255}; }

RGBA RingColour(int x, int y) {
  const bool sideX = x < kBorder || x >= 2 * kBorder;
  const bool sideY = y < kBorder || y >= 2 * kBorder;
  return sideX && sideY ? RGBA{200, 60, 60, 255} : sideX || sideY ? RGBA{60, 200, 60, 255} : RGBA{0, 0, 0, 255};
}

// ---- The engine's side

struct EngineScene {
  EngineScene() {
    RegisterKernelValueTypes();
    InitializeImageEnvironment();
    SetScreenMetrics(ScreenMetrics::FromDisplay(kWidth, kHeight, bench::kPitch, bench::kPitch));
    // The back buffer covers the whole frame, not only the headless screen.
    static_cast<WinDrawGC&>(CurrentDrawGC()).SetBackBufferSize(kWidth, kHeight);
    WinOSObject* window = shown.Window();
    composite = new bench::ScreenDrawable(window, "screen", WH{Px(kWidth), Px(kHeight)});
    shown.Show(composite);
    outer = new Frame(0, "outer", composite);
    outer->PositionConfigure(0, 0, 1);
    outer->SizeConfigure(Px(kWidth), Px(kHeight), 1);
    ring = new BorderImage(0, "ring", outer);
    ring->left_border = ring->right_border = ring->top_border = ring->bottom_border = Px(kBorder);
    Show(ring, PngPixels(kRingSide, RingColour), kRingSide);
    outer->background = ring;
    ring->draw_style |= kDrawStyleHidden | kDrawStyleNonClient;
    outer->bkg_style = kBkgNoClient;
    inner = new Frame(0, "inner", outer);
    inner->PositionConfigure(Px(kBorder), Px(kBorder), 1);
    inner->SizeConfigure(Px(kWidth - 2 * kBorder), Px(kHeight - 2 * kBorder), 1);
    tile = new ImageObject(0, "tile", inner);
    Show(tile, PngPixels(kTile, TileColour), kTile);
    inner->background = tile;
    tile->draw_style |= kDrawStyleHidden | kDrawStyleNonClient;
    inner->bkg_style = kBkgTile;
    for (NamedDrawingObject* d : {static_cast<NamedDrawingObject*>(outer), static_cast<NamedDrawingObject*>(inner)})
      d->flags |= kObjInitialized;
    // The first picture: everything drawn once.
    window->StartDraw();
    XY pos{0, 0};
    WH size = composite->MySize();
    composite->Draw(pos, size, window);
    window->EndDraw();
  }
  ~EngineScene() {
    outer->background = nullptr;
    inner->background = nullptr;
    TreeNode::Free(composite);
    TreeNode::Free(pool);
  }
  // The opaque picture as the PNG reader gives it: 24-bit rows of blue,
  // green and red, padded to 4 bytes, the bottom row first.
  void Show(ImageObject* image, const std::vector<RGBA>& rgba, int side) {
    const size_t rowBytes = (size_t(side) * 3 + 3) & ~size_t(3);
    PixelBlock pixels = NewPixelBlock(rowBytes * size_t(side));
    for (int y = 0; y < side && !rgba.empty(); ++y) {
      uint8_t* row = pixels.get() + rowBytes * size_t(y);
      for (int x = 0; x < side; ++x) {
        const RGBA c = rgba[size_t(y) * size_t(side) + size_t(x)];
        row[x * 3] = c.blue;
        row[x * 3 + 1] = c.green;
        row[x * 3 + 2] = c.red;
      }
    }
    image->pixmap = CreateSharedImage(*pool, nullptr, std::move(pixels), side, side, false, RGBA{0, 0, 0, 255});
    if (image->pixmap) image->pixmap->Register(image);
  }
  // The area painted by the frame's drawing (its picture, then its
  // children's) under the area's clip and flushed to the window.
  void Paint(int x, int y, int w, int h) {
    XYWH area{Px(float(x)), Px(float(y)), Px(float(w)), Px(float(h))};
    ClipRegion clip;
    ClipRegion saved;
    outer->StartDraw(area, clip, saved, false);
    XY pos{0, 0};
    WH size{Px(kWidth), Px(kHeight)};
    outer->Draw(pos, size, nullptr);
    outer->EndDraw(clip, saved, false);
  }
  bench::EngineWindow shown{"frame", kWidth, kHeight, AllocColor(0, 0, 0)};
  DataPool* pool = new DataPool(nullptr, nullptr);
  bench::ScreenDrawable* composite = nullptr;
  Frame* outer = nullptr;
  Frame* inner = nullptr;
  BorderImage* ring = nullptr;
  ImageObject* tile = nullptr;
};

// ---- The hand-written side

cairo_surface_t* CairoPicture(const std::vector<RGBA>& rgba, int side) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < side && !rgba.empty(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    // The picture's rows run from the bottom.
    for (int x = 0; x < side; ++x) {
      const RGBA c = rgba[size_t(side - 1 - y) * size_t(side) + size_t(x)];
      row[x] = uint32_t(c.alpha) << 24 | uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

struct CairoScene {
  CairoScene()
      : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight)),
        cr(cairo_create(surface)),
        back(pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight,
                                      reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface)),
                                      cairo_image_surface_get_stride(surface))),
        window(pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, nullptr, 0)),
        tile(CairoPicture(PngPixels(kTile, TileColour), kTile)),
        ring(CairoPicture(PngPixels(kRingSide, RingColour), kRingSide)) {}
  ~CairoScene() {
    cairo_surface_destroy(ring);
    cairo_surface_destroy(tile);
    pixman_image_unref(window);
    pixman_image_unref(back);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  CairoScene(const CairoScene&) = delete;
  CairoScene& operator=(const CairoScene&) = delete;

  // One slice (sx, sy, sw, sh) of the border picture stretched over the
  // rectangle (x, y, w, h).
  void Slice(int sx, int sy, int sw, int sh, int x, int y, int w, int h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, double(w) / sw, double(h) / sh);
    cairo_set_source_surface(cr, ring, -sx, -sy);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  void Paint(int ux, int uy, int uw, int uh) {
    cairo_save(cr);
    cairo_rectangle(cr, ux, uy, uw, uh);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_pattern_t* repeat = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(repeat, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t shift;
    cairo_matrix_init_translate(&shift, -kBorder, -kBorder);
    cairo_pattern_set_matrix(repeat, &shift);
    cairo_set_source(cr, repeat);
    cairo_rectangle(cr, kBorder, kBorder, kWidth - 2 * kBorder, kHeight - 2 * kBorder);
    cairo_fill(cr);
    cairo_pattern_destroy(repeat);
    const int b = kBorder;
    const int mw = kWidth - 2 * b;
    const int mh = kHeight - 2 * b;
    Slice(0, 0, b, b, 0, 0, b, b);
    Slice(b, 0, b, b, b, 0, mw, b);
    Slice(2 * b, 0, b, b, kWidth - b, 0, b, b);
    Slice(0, b, b, b, 0, b, b, mh);
    Slice(2 * b, b, b, b, kWidth - b, b, b, mh);
    Slice(0, 2 * b, b, b, 0, kHeight - b, b, b);
    Slice(b, 2 * b, b, b, b, kHeight - b, mw, b);
    Slice(2 * b, 2 * b, b, b, kWidth - b, kHeight - b, b, b);
    cairo_restore(cr);
    cairo_surface_flush(surface);
    pixman_image_composite32(PIXMAN_OP_SRC, back, nullptr, window, ux, uy, 0, 0, ux, uy, uw, uh);
  }
  cairo_surface_t* surface;
  cairo_t* cr;
  pixman_image_t* back;
  pixman_image_t* window;
  cairo_surface_t* tile;
  cairo_surface_t* ring;
};

void EngineFull(benchmark::State& state) {
  EngineScene scene;
  for (auto _ : state) scene.Paint(0, 0, kWidth, kHeight);
}

void EnginePartial(benchmark::State& state) {
  EngineScene scene;
  for (auto _ : state) scene.Paint(kUpdateX, kUpdateY, kUpdate, kUpdate);
}

void CairoFull(benchmark::State& state) {
  CairoScene scene;
  for (auto _ : state) scene.Paint(0, 0, kWidth, kHeight);
}

void CairoPartial(benchmark::State& state) {
  CairoScene scene;
  for (auto _ : state) scene.Paint(kUpdateX, kUpdateY, kUpdate, kUpdate);
}

// The comparison lines, then the share of the partial repaint.
class PaintReporter : public bench::ComparisonReporter {
 public:
  PaintReporter()
      : ComparisonReporter({{"full paint of a 1920 x 1080 frame", "Paint/engine/full", "Paint/cairo/full"},
                            {"200 x 200 repaint of the frame", "Paint/engine/partial", "Paint/cairo/partial"}},
                           "cairo") {}
  void Finalize() override {
    ComparisonReporter::Finalize();
    const auto full = Times().find("Paint/engine/full");
    const auto part = Times().find("Paint/engine/partial");
    if (full != Times().end() && part != Times().end() && full->second > 0)
      std::printf("partial repaint: %.1f %% of the full paint\n", 100.0 * part->second / full->second);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("Paint/engine/full", EngineFull)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Paint/cairo/full", CairoFull)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Paint/engine/partial", EnginePartial)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Paint/cairo/partial", CairoPartial)->Unit(benchmark::kMicrosecond);
  PaintReporter reporter;
  return bench::RunBenchmarks(argc, argv, reporter);
}
