// A whole frame of an animated application beside the same frame drawn by
// hand with Cairo and pixman: 1,000 drawables in one window (900 filled
// rectangles and 100 texts, overlapping), a tenth of them moving each
// frame. The engine moves each one and erases its old area as a script's
// move does (the background painted, what lies in the old and the new area
// redrawn, the area flushed to the window) on the headless display; the
// hand-written side draws the same rectangles and texts into a surface of
// the same size with the same damage per move and flushes it to the
// window's picture. Prints "<work>: engine / <anchor> ratio = <x>" from
// CPU times and the frames per second of both.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pixman.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/bench_window.h"
#include "engine/os/font.h"
#include "engine/os/headless_display.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/draw/font_types.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_os_object.h"
#include "engine/script/types/kernel_types.h"

namespace {

using bench::Px;

constexpr int kObjects = 1000;
constexpr int kTextEvery = 10;  // every tenth object is a text: 100 texts
constexpr int kMovingEvery = 10;
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kBoxWidth = 40;
constexpr int kBoxHeight = 24;
constexpr int kFontPixels = 12;
constexpr uint32_t kBackground = AllocColor(32, 48, 96);

bool IsText(int i) { return i % kTextEvery == kTextEvery / 2; }
uint32_t ColourOf(int i) { return AllocColor(uint8_t(i * 53), uint8_t(i * 97), uint8_t(120 + i % 100)); }
std::string LabelOf(int i) { return "Item " + std::to_string(i); }

// Where object i stands in a frame, in pixels: a spread over the window
// that the moving objects walk along.
os::IPoint PlaceOf(int i, int step) {
  return os::IPoint{(i * 37 + step * 7) % (kWidth - kBoxWidth), (i * 53 + step * 5) % (kHeight - kBoxHeight)};
}

// How many moves object i has made before `frame`.
int StepsBefore(int i, int frame) { return (frame + kMovingEvery - 1 - i % kMovingEvery) / kMovingEvery; }

// ---- The engine's side

class Item : public NamedDrawingObject {
 public:
  Item(NamedObject* parentObject, int index, FontNode* font)
      : NamedDrawingObject(0, nullptr, parentObject), index_(index), font_(IsText(index) ? font : nullptr),
        label_(LabelOf(index)) {
    MoveTo(PlaceOf(index, 0));
  }
  void MoveTo(os::IPoint p) {
    x = Px(float(p.x));
    y = Px(float(p.y));
  }
  WH MySize() override { return WH{Px(kBoxWidth), Px(kBoxHeight)}; }
  bool IsTransparent() override { return font_ != nullptr; }
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& pos, WH& size) override {
    DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice();
    if (!device) return;
    if (font_)
      device->DrawTextEx(pos.x, pos.y, label_.c_str(), int(label_.size()), font_, ColourOf(index_), 0);
    else
      device->FillRect(pos.x, pos.y, size.w, size.h, ColourOf(index_));
  }

 private:
  int index_;
  FontNode* font_;
  std::string label_;
};

struct EngineScene {
  EngineScene() {
    RegisterKernelValueTypes();
    InitializeFontClasses();
    font = new FontNode("label", nullptr);
    os::FontRequest request;
    request.face = "Liberation Sans";
    request.height = -kFontPixels;
    font->SetFont(os::Font::Open(request));
    WinOSObject* window = shown.Window();
    composite = new bench::ScreenDrawable(window, "frame", WH{Px(kWidth), Px(kHeight)});
    shown.Show(composite);
    for (int i = 0; i < kObjects; ++i) items.push_back(new Item(composite, i, font));
    // The first picture: everything drawn once.
    window->StartDraw();
    XY pos{0, 0};
    WH size = composite->MySize();
    composite->Draw(pos, size, window);
    window->EndDraw();
  }
  ~EngineScene() {
    TreeNode::Free(composite);
    TreeNode::Free(font);
  }
  // One frame: each moving object goes to its next place and its old area
  // is erased, as a script's move with an update does.
  void Frame(int frame) {
    for (int i = frame % kMovingEvery; i < kObjects; i += kMovingEvery) {
      Item* item = items[size_t(i)];
      const XY at = item->DrawPosition();
      const WH size = item->Size();
      XYWH old{at.x, at.y, size.w, size.h};
      const os::IPoint to = PlaceOf(i, StepsBefore(i, frame) + 1);
      item->PositionConfigure(Px(float(to.x)), Px(float(to.y)), 1);
      item->Erase(&old, true, nullptr, nullptr);
    }
  }
  bench::EngineWindow shown{"frame", kWidth, kHeight, kBackground};
  FontNode* font = nullptr;
  bench::ScreenDrawable* composite = nullptr;
  std::vector<Item*> items;
};

// ---- The hand-written side

struct CairoScene {
  CairoScene()
      : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight)),
        cr(cairo_create(surface)),
        back(pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight,
                                      reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface)),
                                      cairo_image_surface_get_stride(surface))),
        window(pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, nullptr, 0)) {
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kFontPixels);
    for (int i = 0; i < kObjects; ++i) {
      places.push_back(PlaceOf(i, 0));
      labels.push_back(LabelOf(i));
    }
    pixman_region32_t all;
    pixman_region32_init_rect(&all, 0, 0, kWidth, kHeight);
    Redraw(all);
    pixman_region32_fini(&all);
  }
  ~CairoScene() {
    pixman_image_unref(window);
    pixman_image_unref(back);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  CairoScene(const CairoScene&) = delete;
  CairoScene& operator=(const CairoScene&) = delete;

  static void SetColour(cairo_t* c, uint32_t colour) {
    const os::Color32 p = ToColor32(colour);
    cairo_set_source_rgb(c, p.r / 255.0, p.g / 255.0, p.b / 255.0);
  }
  pixman_box32_t BoxOf(int i) const {
    const os::IPoint p = places[size_t(i)];
    return pixman_box32_t{p.x, p.y, p.x + kBoxWidth, p.y + kBoxHeight};
  }
  // The damage: the background over it, every object that meets it drawn
  // back to front through it, and the damage flushed to the window.
  void Redraw(pixman_region32_t& damage) {
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&damage, &count);
    cairo_save(cr);
    for (int b = 0; b < count; ++b)
      cairo_rectangle(cr, boxes[b].x1, boxes[b].y1, boxes[b].x2 - boxes[b].x1, boxes[b].y2 - boxes[b].y1);
    cairo_clip(cr);
    SetColour(cr, kBackground);
    cairo_paint(cr);
    for (int i = 0; i < kObjects; ++i) {
      pixman_box32_t box = BoxOf(i);
      if (pixman_region32_contains_rectangle(&damage, &box) == PIXMAN_REGION_OUT) continue;
      SetColour(cr, ColourOf(i));
      if (IsText(i)) {
        cairo_move_to(cr, box.x1, box.y1 + kFontPixels);
        cairo_show_text(cr, labels[size_t(i)].c_str());
      } else {
        cairo_rectangle(cr, box.x1, box.y1, kBoxWidth, kBoxHeight);
        cairo_fill(cr);
      }
    }
    cairo_restore(cr);
    cairo_surface_flush(surface);
    for (int b = 0; b < count; ++b)
      pixman_image_composite32(PIXMAN_OP_SRC, back, nullptr, window, boxes[b].x1, boxes[b].y1, 0, 0, boxes[b].x1,
                               boxes[b].y1, boxes[b].x2 - boxes[b].x1, boxes[b].y2 - boxes[b].y1);
  }
  // One frame with the engine's damage per move: the old area widened by a
  // pixel on every side and the new area.
  void Frame(int frame) {
    for (int i = frame % kMovingEvery; i < kObjects; i += kMovingEvery) {
      const pixman_box32_t old = BoxOf(i);
      places[size_t(i)] = PlaceOf(i, StepsBefore(i, frame) + 1);
      const pixman_box32_t now = BoxOf(i);
      pixman_region32_t damage;
      pixman_region32_init_rect(&damage, old.x1 - 1, old.y1 - 1, kBoxWidth + 2, kBoxHeight + 2);
      pixman_region32_union_rect(&damage, &damage, now.x1, now.y1, kBoxWidth, kBoxHeight);
      Redraw(damage);
      pixman_region32_fini(&damage);
    }
  }
  cairo_surface_t* surface;
  cairo_t* cr;
  pixman_image_t* back;
  pixman_image_t* window;
  std::vector<os::IPoint> places;
  std::vector<std::string> labels;
};

void EngineFrame(benchmark::State& state) {
  EngineScene scene;
  int frame = 0;
  for (auto _ : state) scene.Frame(frame++);
}

void CairoFrame(benchmark::State& state) {
  CairoScene scene;
  int frame = 0;
  for (auto _ : state) scene.Frame(frame++);
}

// The comparison line, then the frames per second of both sides.
class FrameReporter : public bench::ComparisonReporter {
 public:
  FrameReporter() : ComparisonReporter({{"frame of 1000 drawables", "Frame/engine", "Frame/cairo"}}, "Cairo + pixman") {}
  void Finalize() override {
    ComparisonReporter::Finalize();
    for (const char* name : {"Frame/engine", "Frame/cairo"}) {
      const auto t = Times().find(name);
      if (t != Times().end() && t->second > 0) std::printf("%s: %.0f frames per second\n", name, 1e6 / t->second);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("Frame/engine", EngineFrame)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Frame/cairo", CairoFrame)->Unit(benchmark::kMicrosecond);
  FrameReporter reporter;
  return bench::RunBenchmarks(argc, argv, reporter);
}
