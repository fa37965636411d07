// The RIFF walks of wave and CD audio track files, with the fuzz corpora
// replayed through their entries.
#include "engine/media/sound/riff_wave.h"

#include <gtest/gtest.h>

#include <string>

#include "fuzz/wave_fuzz_entry.h"
#include "tests/support/fuzz_corpus.h"

namespace {

// The span borrows the characters of the string, so the string must live as long as the span is
// read. A temporary passed inside one full expression lasts just long enough.
std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string Corpus(const char* folder, const char* name) {
  return ReadFuzzCorpusInput(std::filesystem::path(WYM_TEST_DATA) / folder / name);
}

TEST(RiffWaveWalk, AcceptsAndRefusesTheCorpusCases) {
  const struct {
    const char* name;
    bool parses;
    size_t dataSize;
  } cases[] = {
      {"pcm16_mono", true, 16},
      {"odd_chunk_first", true, 2},       // a padded odd chunk before the format
      {"riff_size_past_end", true, 4},    // the walk stops at the end of the file
      {"data_past_end", false, 0},        // every chunk must fit
      {"short_pcm_fmt", false, 0},        // PCM needs 16 bytes of format
      {"no_data", false, 0},
      {"empty", false, 0},
      {"not_riff", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is kept in a named local because the parser is handed only a view of it.
    const std::string file = Corpus("fuzz_wave", c.name);
    WaveFormat format;
    std::span<const uint8_t> data;
    EXPECT_EQ(ParseRiffWave(Bytes(file), format, data), c.parses);
    // After a refusal neither format nor data is looked at, so the dataSize of 0 in those rows is
    // a filler and not an expectation.
    if (!c.parses) continue;
    EXPECT_EQ(data.size(), c.dataSize);
    EXPECT_EQ(format.formatTag, kWaveFormatPcm);
    const os::AudioFormat output = OutputFormat(format);
    EXPECT_TRUE(output.Playable());
    EXPECT_EQ(output.sampleRate, 8000);
  }
}

TEST(RiffWaveWalk, RiffSizeEndsTheWalkBeforeTheFileEnds) {
  std::string file = Corpus("fuzz_wave", "pcm16_mono");
  // The RIFF header takes 12 bytes, the chunk header 8 and the PCM format 16, so the format chunk
  // ends at byte 36.
  const std::string fmtOnly = file.substr(0, 12 + 8 + 16);
  // The RIFF size covers only the format chunk; the data after it is not
  // the file's.
  std::string cut = file;
  // A RIFF size does not count the tag and the size field themselves: 36 - 8 = 28.
  const uint32_t size = uint32_t(fmtOnly.size() - 8);
  // The size sits in bytes 4 to 7, lowest byte first, so 28 is written as 1C 00 00 00. The data
  // chunk stays in the file but now lies past the stated end.
  for (int i = 0; i < 4; ++i) cut[size_t(4 + i)] = char((size >> (8 * i)) & 0xFF);
  WaveFormat format;
  std::span<const uint8_t> data;
  EXPECT_FALSE(ParseRiffWave(Bytes(cut), format, data));
}

// Being PCM is not enough to be playable: the 24-bit row and the six-channel row are both refused
// despite their PCM tag.
TEST(RiffWaveWalk, OutputFormatPlaysOnlyPcmAndFloatSamples) {
  const struct {
    WaveFormat format;
    bool playable;
  } cases[] = {
      {{kWaveFormatPcm, 2, 44100, 0, 4, 16}, true},
      {{kWaveFormatPcm, 1, 11025, 0, 1, 8}, true},
      {{kWaveFormatFloat, 2, 48000, 0, 8, 32}, true},
      {{kWaveFormatPcm, 1, 8000, 0, 3, 24}, false},
      {{2, 1, 8000, 0, 2, 4}, false},  // compressed
      {{kWaveFormatPcm, 6, 44100, 0, 12, 16}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(OutputFormat(c.format).Playable(), c.playable) << c.format.bitsPerSample;
}

// A track number is returned as it is, and -1 stands for each kind of refusal, the empty file
// included.
TEST(CdaTrackFile, GivesItsTrackNumber) {
  EXPECT_EQ(ParseCdaTrack(Bytes(Corpus("fuzz_cda", "track7.cda"))), 7);
  EXPECT_EQ(ParseCdaTrack(Bytes(Corpus("fuzz_cda", "short_fmt"))), -1);
  EXPECT_EQ(ParseCdaTrack(Bytes(Corpus("fuzz_cda", "wave_form"))), -1);
  EXPECT_EQ(ParseCdaTrack(Bytes(Corpus("fuzz_cda", "empty"))), -1);
}

// Both entries get the inputs of both folders, so the wave walk also meets track files and the
// track reader also meets waves.
TEST(SoundFuzzCorpus, EveryInputReadsSafely) {
  for (const char* folder : {"fuzz_wave", "fuzz_cda"}) {
    const auto inputs = FuzzCorpusInputs(folder);
    // Without this check a missing or empty corpus folder would let the test pass without running
    // a single input.
    ASSERT_FALSE(inputs.empty());
    for (const auto& input : inputs) {
      SCOPED_TRACE(input.filename().string());
      const std::string bytes = ReadFuzzCorpusInput(input);
      const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
      EXPECT_EQ(wave_fuzz::RunWaveFuzzInput(data, bytes.size()), 0);
      EXPECT_EQ(wave_fuzz::RunCdaFuzzInput(data, bytes.size()), 0);
    }
  }
}

}  // namespace
