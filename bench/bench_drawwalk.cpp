// The drawing walk and erasing of drawables beside the same work done by
// hand with pixman: erasing one object among 500 overlapping siblings (the
// covered test against the siblings on top, picking, the background painted
// over the erased area, the redraw of what lies in it and the flush of the
// area to the window), and drawing a tree of 1,000 drawables (own and
// children clip regions and visibility per object). Every drawable fills
// its rectangle with its colour, on both sides through the clip of its
// redraw. Runs on the headless display.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <vector>

#include "bench/bench_ratio.h"
#include "bench/bench_window.h"
#include "engine/os/headless_display.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_os_object.h"

namespace {

using bench::Px;

constexpr int kSiblings = 500;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

constexpr uint32_t kBackground = AllocColor(32, 48, 96);
constexpr uint32_t kBlockColour = AllocColor(200, 120, 40);

// An opaque drawable of its own size that fills itself with its colour.
class Block : public NamedDrawingObject {
 public:
  Block(const char* name, NamedObject* parentObject, float px, float py, float w, float h)
      : NamedDrawingObject(0, name, parentObject), extent{Px(w), Px(h)} {
    x = Px(px);
    y = Px(py);
  }
  WH MySize() override { return extent; }
  bool IsTransparent() override { return false; }
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& pos, WH& size) override {
    if (DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice())
      device->FillRect(pos.x, pos.y, size.w, size.h, kBlockColour);
  }
  WH extent;
};

// The window's holder: the window paints its background, the holder
// nothing of its own.
class Composite : public Block {
 public:
  Composite(WinObject* shownIn) : Block("composite", nullptr, 0, 0, kWidth, kHeight), window(shownIn) {}
  using Block::DrawSelf;
  void DrawSelf(XY& /*pos*/, WH& /*size*/) override {}
  unsigned long ObjTag() override { return kTagDrawable | kTagTopLevelWindow; }
  WinObject* Window() override { return window; }
  bool HasWindow() override { return true; }
  bool HasOSWindow() override { return true; }
  WinObject* window;
};

// The position of sibling i: a spread of overlapping 60 x 40 blocks.
os::IRect SiblingRect(int i) {
  const int px = (i * 37) % (kWidth - 60);
  const int py = (i * 53) % (kHeight - 40);
  return os::IRect{px, py, px + 60, py + 40};
}

struct Scene {
  Scene() {
    composite = new Composite(shown.Window());
    shown.Show(composite);
    for (int i = 0; i < kSiblings; ++i) {
      const os::IRect r = SiblingRect(i);
      Block* b = new Block(nullptr, composite, float(r.left), float(r.top), float(r.Width()), float(r.Height()));
      if (i == kSiblings / 2) erased = b;
    }
    // A tree of 1,000 drawables: 10 panels of 10 rows of 9 cells, with the
    // root, the panels and the rows.
    tree = new Block("tree", nullptr, 0, 0, kWidth, kHeight);
    for (int p = 0; p < 10; ++p) {
      Block* panel = new Block(nullptr, tree, float(p % 5) * 120, float(p / 5) * 200, 110, 190);
      for (int r = 0; r < 10; ++r) {
        Block* row = new Block(nullptr, panel, 0, float(r) * 18, 110, 17);
        for (int c = 0; c < 9; ++c) new Block(nullptr, row, float(c) * 12, 0, 11, 16);
      }
    }
  }
  ~Scene() {
    TreeNode::Free(tree);
    TreeNode::Free(composite);
  }
  bench::EngineWindow shown{"walk", kWidth, kHeight, kBackground};
  Composite* composite = nullptr;
  Block* erased = nullptr;
  Block* tree = nullptr;
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void EngineErase(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) scene.erased->Erase(nullptr, false, nullptr, nullptr);
}

// The pixels of the erase by hand: a back buffer and the window's picture.
struct PixmanTarget {
  PixmanTarget()
      : back(pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, nullptr, 0)),
        window(pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, nullptr, 0)) {}
  ~PixmanTarget() {
    pixman_image_unref(back);
    pixman_image_unref(window);
  }
  PixmanTarget(const PixmanTarget&) = delete;
  PixmanTarget& operator=(const PixmanTarget&) = delete;
  // Fills the boxes of `region` with a colour of the engine's.
  void Fill(pixman_region32_t& region, uint32_t colour) {
    const os::Color32 c = ToColor32(colour);
    const pixman_color_t fill{uint16_t(c.r * 257), uint16_t(c.g * 257), uint16_t(c.b * 257), 0xFFFF};
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&region, &count);
    if (count > 0) pixman_image_fill_boxes(PIXMAN_OP_SRC, back, &fill, count, boxes);
  }
  // Copies the region from the back buffer to the window's picture.
  void Flush(pixman_region32_t& region) {
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&region, &count);
    for (int i = 0; i < count; ++i) {
      const pixman_box32_t& b = boxes[i];
      pixman_image_composite32(PIXMAN_OP_SRC, back, nullptr, window, b.x1, b.y1, 0, 0, b.x1, b.y1, b.x2 - b.x1,
                               b.y2 - b.y1);
    }
  }
  pixman_image_t* back;
  pixman_image_t* window;
};

// The erase by hand: the area with its margin, the opaque siblings on top
// cut out of it, every sibling's rectangle tested against what is left; the
// background painted over the box of the area, each picked sibling filled
// through its rectangle cut by the area, and the area flushed.
void PixmanErase(benchmark::State& state) {
  std::vector<pixman_box32_t> boxes;
  for (int i = 0; i < kSiblings; ++i) {
    const os::IRect r = SiblingRect(i);
    boxes.push_back(pixman_box32_t{r.left, r.top, r.right, r.bottom});
  }
  PixmanTarget target;
  const int index = kSiblings / 2;
  for (auto _ : state) {
    pixman_region32_t k;
    const pixman_box32_t& own = boxes[index];
    pixman_region32_init_rect(&k, own.x1 - 2, own.y1 - 2, unsigned(own.x2 - own.x1 + 4), unsigned(own.y2 - own.y1 + 4));
    bool covered = false;
    for (int i = index + 1; i < kSiblings && !covered; ++i) {
      pixman_region32_t sibling;
      pixman_region32_init_rect(&sibling, boxes[i].x1, boxes[i].y1, unsigned(boxes[i].x2 - boxes[i].x1),
                                unsigned(boxes[i].y2 - boxes[i].y1));
      if (pixman_region32_contains_rectangle(&k, &boxes[i]) != PIXMAN_REGION_OUT)
        pixman_region32_subtract(&k, &k, &sibling);
      covered = !pixman_region32_not_empty(&k);
      pixman_region32_fini(&sibling);
    }
    std::vector<int> picked;
    for (int i = 0; i < kSiblings && !covered; ++i)
      if (i != index && pixman_region32_contains_rectangle(&k, &boxes[i]) != PIXMAN_REGION_OUT) picked.push_back(i);
    if (!covered) {
      pixman_region32_t box;
      pixman_region32_init_rect(&box, k.extents.x1, k.extents.y1, unsigned(k.extents.x2 - k.extents.x1),
                                unsigned(k.extents.y2 - k.extents.y1));
      pixman_region32_intersect(&box, &box, &k);
      target.Fill(box, kBackground);
      pixman_region32_fini(&box);
      for (int i : picked) {
        pixman_region32_t clip;
        pixman_region32_init_rect(&clip, boxes[i].x1, boxes[i].y1, unsigned(boxes[i].x2 - boxes[i].x1),
                                  unsigned(boxes[i].y2 - boxes[i].y1));
        pixman_region32_intersect(&clip, &clip, &k);
        target.Fill(clip, kBlockColour);
        pixman_region32_fini(&clip);
      }
      target.Flush(k);
    }
    benchmark::DoNotOptimize(picked.data());
    pixman_region32_fini(&k);
  }
}

void EngineDrawTree(benchmark::State& state) {
  Scene& scene = TheScene();
  scene.shown.Window()->StartDraw();
  for (auto _ : state) {
    XY pos{0, 0};
    WH size = scene.tree->extent;
    scene.tree->Draw(pos, size, scene.shown.Window());
  }
  scene.shown.Window()->EndDraw();
}

// The walk by hand: every object's own clip (its rectangle cut by the clip
// around it), a visibility test, the object filled through its clip, and
// for objects with children the children's clip cut by it.
void PixmanDrawTree(benchmark::State& state) {
  struct Node {
    pixman_box32_t box;
    std::vector<Node> children;
  };
  Node tree{{0, 0, kWidth, kHeight}, {}};
  for (int p = 0; p < 10; ++p) {
    const int px = (p % 5) * 120, py = (p / 5) * 200;
    Node panel{{px, py, px + 110, py + 190}, {}};
    for (int r = 0; r < 10; ++r) {
      Node row{{px, py + r * 18, px + 110, py + r * 18 + 17}, {}};
      for (int c = 0; c < 9; ++c)
        row.children.push_back(Node{{px + c * 12, row.box.y1, px + c * 12 + 11, row.box.y1 + 16}, {}});
      panel.children.push_back(row);
    }
    tree.children.push_back(panel);
  }
  PixmanTarget target;
  auto walk = [&target](auto& self, const Node& node, const pixman_region32_t& around) -> void {
    pixman_region32_t own;
    pixman_region32_init_rect(&own, node.box.x1, node.box.y1, unsigned(node.box.x2 - node.box.x1),
                              unsigned(node.box.y2 - node.box.y1));
    if (pixman_region32_contains_rectangle(const_cast<pixman_region32_t*>(&around), &node.box) != PIXMAN_REGION_OUT) {
      pixman_region32_intersect(&own, &own, const_cast<pixman_region32_t*>(&around));
      target.Fill(own, kBlockColour);
      if (!node.children.empty()) {
        pixman_region32_t inner;
        pixman_region32_init_rect(&inner, node.box.x1, node.box.y1, unsigned(node.box.x2 - node.box.x1),
                                  unsigned(node.box.y2 - node.box.y1));
        pixman_region32_intersect(&inner, &inner, &own);
        for (const Node& child : node.children) self(self, child, inner);
        pixman_region32_fini(&inner);
      }
    }
    pixman_region32_fini(&own);
  };
  pixman_region32_t screen;
  pixman_region32_init_rect(&screen, 0, 0, kWidth, kHeight);
  for (auto _ : state) walk(walk, tree, screen);
  pixman_region32_fini(&screen);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("EraseAmong500/engine", EngineErase)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("EraseAmong500/pixman", PixmanErase)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("DrawTree1000/engine", EngineDrawTree)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("DrawTree1000/pixman", PixmanDrawTree)->Unit(benchmark::kMicrosecond);
  bench::ComparisonReporter reporter(
      {{"erase one of 500 overlapping siblings", "EraseAmong500/engine", "EraseAmong500/pixman"},
       {"draw a tree of 1000 drawables", "DrawTree1000/engine", "DrawTree1000/pixman"}},
      "pixman");
  return bench::RunBenchmarks(argc, argv, reporter);
}
