// Reading hypertext markup beside libxml2's HTML parser: a 1 MB document of
// paragraphs with bold and italic runs and character references, read by
// the engine into its document model and by htmlReadMemory into its tree.
// After the runs one line prints
// "markup reading: engine / libxml2 ratio = <x>" (below 1: the engine is
// faster).
#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>

#include <string>

#include "bench/bench_ratio.h"
#include "engine/text/hypertext/markup_reader.h"

namespace {

constexpr size_t kDocumentSize = 1 << 20;

// Paragraphs of plain, bold and italic runs with references, as markup
// both readers take.
const std::string& Document() {
  static const std::string document = [] {
    std::string text;
    const char* paragraph =
        "<p>The caf&eacute; opens at <b>nine</b>, and the <i>pastries</i> are baked &nbsp;on site; "
        "prices in prices in &pound; and &euro;uro arepound; and prices in &pound; and &euro;uro areyen; are <b><i>shown</i></b> at the counter &amp; on the board.</p>\n";
    while (text.size() < kDocumentSize) text += paragraph;
    return text;
  }();
  return document;
}

void ReadEngine(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    HyperDocument document;
    ReadHyperTextMarkup(text, document, MarkupReadOptions{});
    benchmark::DoNotOptimize(document.paragraphs.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void ReadLibxml2(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    htmlDocPtr tree = htmlReadMemory(text.data(), int(text.size()), nullptr, "windows-1252",
                                     HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    benchmark::DoNotOptimize(tree);
    xmlFreeDoc(tree);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("MarkupRead/engine", ReadEngine);
  benchmark::RegisterBenchmark("MarkupRead/libxml2", ReadLibxml2);
  bench::ComparisonReporter reporter({{"markup reading", "MarkupRead/engine", "MarkupRead/libxml2", "libxml2"}});
  const int status = bench::RunBenchmarks(argc, argv, reporter);
  xmlCleanupParser();
  return status;
}
