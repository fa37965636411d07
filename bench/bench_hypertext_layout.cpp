// Laying out hypertext beside Pango: a 200 KB Latin text of 500 paragraphs,
// wrapped by words at 600 pixels in one font file at 16 pixels. The engine
// lays its hypertext out anew (every word measured, lines filled, runs
// placed); Pango lays each paragraph out in a PangoLayout of the same width
// with the same family (fontconfig gives both the same file) at the same em
// height (the engine's 16 pixels are the cell height). After the runs
// the line counts of both and
// "hypertext layout: engine / pango ratio = <x>" (below 1: the engine is
// faster).
#include <benchmark/benchmark.h>
#include <pango/pangoft2.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/app/app_context.h"
#include "engine/modules/engine_modules.h"
#include "engine/os/font.h"
#include "engine/platform/draw/font_node.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/hypertext/ht_element_font.h"
#include "engine/text/hypertext/ht_elements.h"
#include "engine/text/hypertext/ht_navigation.h"
#include "engine/text/hypertext/hyper_text.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

constexpr int kParagraphs = 500;
constexpr size_t kTextBytes = 200 * 1024;
constexpr int kWidthPixels = 600;
constexpr int kFontPixels = 16;

// Paragraphs of Latin words picked by a fixed sequence, about 400 bytes each.
const std::vector<std::string>& Paragraphs() {
  static const std::vector<std::string> paragraphs = [] {
    static const char* const words[] = {
        "lorem",   "ipsum",   "dolor",     "sit",        "amet",     "consectetur", "adipiscing", "elit",
        "sed",     "do",      "eiusmod",   "tempor",     "incididunt", "ut",        "labore",     "et",
        "dolore",  "magna",   "aliqua",    "enim",       "ad",       "minim",       "veniam",     "quis",
        "nostrud", "exercitation,", "ullamco", "laboris", "nisi",    "aliquip",     "ex",         "ea",
        "commodo", "consequat.", "duis",   "aute",       "irure",    "in",          "reprehenderit", "voluptate"};
    constexpr size_t kWords = sizeof(words) / sizeof(words[0]);
    std::vector<std::string> out(kParagraphs);
    const size_t each = kTextBytes / kParagraphs;
    uint32_t seed = 12345;
    for (std::string& paragraph : out) {
      while (paragraph.size() < each) {
        seed = seed * 1103515245u + 12345u;
        if (!paragraph.empty()) paragraph += ' ';
        paragraph += words[(seed >> 16) % kWords];
      }
    }
    return out;
  }();
  return paragraphs;
}

// The engine's side: an application context with its fonts and a
// hypertext of the paragraphs under a drawable.
struct EngineText {
  EngineText() {
    RegisterEngineModules();
    context = std::make_unique<AppContext>();
    context->LoadAppFonts();
    host = dynamic_cast<NamedDrawingObject*>(context->GetObjectClass("Drawable")->NewObject("host", nullptr));
    text = dynamic_cast<HyperText*>(context->GetObjectClass("HyperText")->NewObject("page", host));
    for (const std::string& words : Paragraphs()) {
      DocParagraph paragraph;
      paragraph.elements.emplace_back();
      paragraph.elements.back().text = words;
      TextStyleFields style;
      style.font_size = kFontPixels;
      paragraph.elements.back().style = style;
      text->AddParagraph(paragraph, true);
    }
  }
  ~EngineText() { TreeNode::Free(host); }
  size_t Lay() {
    text->UnRender();
    XY origin{0, 0};
    WH size{kWidthPixels * PixelLength(1), 1};
    text->RenderSelf(origin, size, nullptr);
    return text->Lines().size();
  }
  os::Font* Font() {
    HTPara* paragraph = GetFirstPara(text);
    FontNode* font = ElementFont(*GetParaFirstElement(paragraph, false), ParagraphTextStyle(*text, *paragraph), 1);
    return FontNode::FontID(font);
  }
  std::string Family() { return Font() ? Font()->Family() : std::string(); }
  // The engine's font size names the cell height; Pango is given the same
  // em height.
  int EmPixels() { return Font() ? Font()->Metrics().emHeight : kFontPixels; }

  std::unique_ptr<AppContext> context;
  NamedDrawingObject* host = nullptr;
  HyperText* text = nullptr;
};

EngineText& Engine() {
  static EngineText engine;
  return engine;
}

size_t g_engineLines = 0;
size_t g_pangoLines = 0;

void LayOutEngine(benchmark::State& state) {
  EngineText& engine = Engine();
  for (auto _ : state) g_engineLines = engine.Lay();
}

void LayOutPango(benchmark::State& state) {
  PangoFontMap* map = pango_ft2_font_map_new();
  pango_ft2_font_map_set_resolution(PANGO_FT2_FONT_MAP(map), 96, 96);
  PangoContext* context = pango_font_map_create_context(map);
  PangoFontDescription* font = pango_font_description_from_string(Engine().Family().c_str());
  pango_font_description_set_absolute_size(font, Engine().EmPixels() * PANGO_SCALE);
  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_width(layout, kWidthPixels * PANGO_SCALE);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  for (auto _ : state) {
    size_t lines = 0;
    for (const std::string& paragraph : Paragraphs()) {
      pango_layout_set_text(layout, paragraph.data(), int(paragraph.size()));
      lines += size_t(pango_layout_get_line_count(layout));
    }
    g_pangoLines = lines;
  }
  g_object_unref(layout);
  pango_font_description_free(font);
  g_object_unref(context);
  g_object_unref(map);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("HyperTextLayout/engine", LayOutEngine)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("HyperTextLayout/pango", LayOutPango)->Unit(benchmark::kMillisecond);
  bench::ComparisonReporter reporter({{"hypertext layout", "HyperTextLayout/engine", "HyperTextLayout/pango", "pango"}});
  const int status = bench::RunBenchmarks(argc, argv, reporter);
  std::printf("hypertext layout lines: engine %zu, pango %zu (font family \"%s\", em %d px)\n", g_engineLines,
              g_pangoLines, Engine().Family().c_str(), Engine().EmPixels());
  return status;
}
