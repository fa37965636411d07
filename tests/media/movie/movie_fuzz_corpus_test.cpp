// The movie fuzz target's corpus, and broken forms of a clip made here
// (cut short, bytes overwritten, a frame size of all bits), replayed through
// its entry: nothing crashes or hangs.
#include <gtest/gtest.h>

#include <string>

#include "engine/media/movie/device_wave_output.h"
#include "fuzz/movie_fuzz_entry.h"
#include "tests/support/fuzz_corpus.h"
#include "tests/support/movie_clip.h"
#include "tests/support/temp_folder.h"

namespace {

void Replay(const std::string& bytes) {
  movie_fuzz::RunMovieFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(MovieFuzzCorpus, EveryInputRunsThrough) {
  const auto inputs = FuzzCorpusInputs("fuzz_movie");
  ASSERT_FALSE(inputs.empty());
  for (const auto& input : inputs) Replay(ReadFuzzCorpusInput(input));
  SetWaveOutputMaker(OpenDeviceWaveOutput);
}

TEST(MovieFuzzCorpus, BrokenClipsRunThrough) {
  TempFolder folder;
  MovieClipSpec spec;
  spec.width = 4;
  spec.height = 4;
  spec.frames = 3;
  spec.audioSeconds = 0.2;
  ASSERT_TRUE(MakeMovieClip(folder / "clip.avi", spec));
  const std::string clip = ReadFuzzCorpusInput(folder / "clip.avi");
  Replay(clip);
  for (size_t cut = 0; cut < clip.size(); cut += clip.size() / 23 + 1) Replay(clip.substr(0, cut));
  for (size_t at = 0; at + 4 < 600 && at + 4 < clip.size(); at += 7) {
    std::string broken = clip;
    broken.replace(at, 4, "\xff\xff\xff\x7f");
    Replay(broken);
  }
  SetWaveOutputMaker(OpenDeviceWaveOutput);
}

}  // namespace
