// A keystroke in a code editor: one letter typed into the middle of a
// program and taken back with Backspace, in a program of 30 lines and in
// one of 30,000 lines. An edit inside a line measures that line alone, so
// both should cost the same; prints
// "keystroke in 30000 lines: engine / 30 lines ratio = <x>" (near 1: the
// document's length does not count).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_ratio.h"
#include "engine/app/app_context.h"
#include "engine/modules/engine_modules.h"
#include "engine/script/types/key_code.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/editor/code_edit_frame.h"
#include "engine/text/editor/multiline_text.h"

namespace {

struct Program {
  explicit Program(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += "while (x < " + std::to_string(i) + ") x = x + 1; // step\n";
    frame = dynamic_cast<CodeEditFrame*>(Context().GetObjectClass("CodeEditFrame")->NewObject(nullptr, nullptr));
    frame->width = 300;
    frame->height = 200;
    frame->Initialize();
    frame->SetEditorText(text.c_str(), 0);
    frame->Refresh(0);
    CodeLine* middle = frame->firstLine;
    for (int i = 0; i < lines / 2; ++i) middle = middle->NextLine();
    frame->MoveCaretTo(middle, 6);
  }
  ~Program() { TreeNode::Free(frame); }

  static AppContext& Context() {
    static const std::unique_ptr<AppContext> context = [] {
      RegisterEngineModules();
      auto made = std::make_unique<AppContext>();
      made->LoadAppFonts();
      return made;
    }();
    return *context;
  }

  CodeEditFrame* frame = nullptr;
};

void Keystroke(benchmark::State& state) {
  Program program(int(state.range(0)));
  for (auto _ : state) {
    program.frame->WhenKey('q', "q");
    program.frame->WhenKey(kKeyBack, "");
  }
  benchmark::DoNotOptimize(program.frame->caretColumn);
}

BENCHMARK(Keystroke)->Arg(30)->Arg(30000)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  bench::ComparisonReporter reporter({{"keystroke in 30000 lines", "Keystroke/30000/repeats:5", "Keystroke/30/repeats:5"}}, "30 lines");
  return bench::RunBenchmarks(argc, argv, reporter);
}
