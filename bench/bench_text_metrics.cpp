// Text measuring beside the bare font: the width of a 4000-byte paragraph
// with blanks and tabs (GetMixedStringSize) and the byte under a position
// near its end (GetPosInText), and the same inside one 4000-byte word,
// where the position walk measures the word's prefixes character by
// character. The anchor is os::Font::TextExtent of the same bytes: the sum
// of the glyph advances in one call. A ratio that stays flat between the
// paragraph and the long word shows that the walk is linear in the word's
// length. Prints "<work>: engine / <anchor> ratio = <x>" from CPU times.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_ratio.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/draw/font_types.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"

namespace {

constexpr int kBytes = 4000;

std::string Paragraph() {
  std::string text;
  const char* words[] = {"animation", "engine", "draws", "text", "\t", "quickly", "and", "well-known"};
  for (int i = 0; int(text.size()) < kBytes; ++i) {
    text += words[i % 8];
    text += ' ';
  }
  text.resize(kBytes);
  return text;
}

std::string LongWord() { return std::string(kBytes, 'w'); }

struct Fonts {
  Fonts() {
    RegisterKernelValueTypes();
    InitializeFontClasses();
    node = new FontNode("bench", nullptr);
    os::FontRequest request;
    request.face = "Arial";
    request.height = -16;
    node->SetFont(os::Font::Open(request));
  }
  ~Fonts() { TreeNode::Free(node); }
  ScriptContext context;
  FontNode* node = nullptr;
};

Fonts& TheFonts() {
  static Fonts fonts;
  return fonts;
}

void Engine(benchmark::State& state, const std::string& text) {
  FontNode* font = TheFonts().node;
  const float width = font->GetMixedStringSize(text.c_str(), kBytes, 4).w;
  for (auto _ : state) {
    benchmark::DoNotOptimize(font->GetMixedStringSize(text.c_str(), kBytes, 4));
    benchmark::DoNotOptimize(font->GetPosInText(text.c_str(), width * 0.99f, 4, true));
  }
}

void Anchor(benchmark::State& state, const std::string& text) {
  const os::Font& font = *TheFonts().node->fontHandle;
  for (auto _ : state) {
    // Two passes, as the engine measures the text once and walks it once.
    benchmark::DoNotOptimize(font.TextExtent(text));
    benchmark::DoNotOptimize(font.TextExtent(text));
  }
}

const std::vector<bench::Comparison> kComparisons = {
    {"paragraph width and position", "Paragraph/engine", "Paragraph/font"},
    {"long word width and position", "LongWord/engine", "LongWord/font"},
};

}  // namespace

int main(int argc, char** argv) {
  static const std::string paragraph = Paragraph();
  static const std::string word = LongWord();
  benchmark::RegisterBenchmark("Paragraph/engine", [](benchmark::State& s) { Engine(s, paragraph); });
  benchmark::RegisterBenchmark("Paragraph/font", [](benchmark::State& s) { Anchor(s, paragraph); });
  benchmark::RegisterBenchmark("LongWord/engine", [](benchmark::State& s) { Engine(s, word); });
  benchmark::RegisterBenchmark("LongWord/font", [](benchmark::State& s) { Anchor(s, word); });
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::ComparisonReporter reporter(kComparisons, "font text extent");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
