// Replays every input of the image fuzzer's corpus through its whole entry
// (the readers, then the file as a layered image and as a plug-in's file)
// with every class of the engine and one context for all inputs, as the
// fuzzer has them: under the sanitizers, any crash, leak or disagreement
// fails the test. With WYM_WRITE_IMAGE_SEEDS=1 the layered and plug-in
// seeds are first written anew into tests/data/fuzz_images.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/modules/engine_modules.h"
#include "engine/pixels/image_struct.h"
#include "fuzz/fuzz_target_host.h"
#include "fuzz/image_file_fuzz_entry.h"
#include "tests/platform/image/files/image_files_fixture.h"
#include "tests/platform/image/objects/layered_image_files.h"
#include "tests/support/fuzz_corpus.h"
#include "tests/support/temp_folder.h"

namespace {

using layered_testing::kTwoLayerStart;
using layered_testing::LayeredBytes;
using layered_testing::Member;
using layered_testing::SmallPng;
using layered_testing::ZipBytes;

std::string LayeredSeedPath(const char* name) { return std::string(WYM_TEST_DATA) + "/fuzz_images/" + name; }

void WriteLayeredSeed(const char* name, const std::string& bytes) {
  std::ofstream(LayeredSeedPath(name), std::ios::binary | std::ios::trunc) << bytes;
}

std::string TwoLayerArchive(const std::string& start) {
  return ZipBytes({Member("start.yobj", start), Member("base.png", SmallPng()),
                   Member("top.bmp", image_files_testing::BmpBytes(3, 1, 10, 20, 30))});
}

// A sound layered file, one whose picture part begins with a zero byte (the
// plug-in's honest way), and damaged and hostile ones.
void WriteLayeredSeeds() {
  const std::string sound = TwoLayerArchive(kTwoLayerStart);
  WriteLayeredSeed("layered_two_layers.png", LayeredBytes(SmallPng(), sound));
  WriteLayeredSeed("layered_plugin_honest", LayeredBytes(std::string(1, '\0') + "picture", sound, "yjpg"));
  WriteLayeredSeed("layered_cut_archive.png", LayeredBytes(SmallPng(), sound.substr(0, sound.size() / 2)));
  WriteLayeredSeed("layered_parent_member.png",
                   LayeredBytes(SmallPng(), ZipBytes({Member("start.yobj", kTwoLayerStart), Member("../x", "x")})));
  WriteLayeredSeed("layered_no_image.png", LayeredBytes(SmallPng(), TwoLayerArchive("object plain : Object {};")));
}

// A picture seed with a byte choosing the plug-in's way before it.
void WritePluginSeed(const char* name, uint8_t way, const char* picture) {
  WriteLayeredSeed(name, std::string(1, char(way)) + ReadFuzzCorpusInput(LayeredSeedPath(picture)));
}

void WritePluginSeeds() {
  WritePluginSeed("plugin_honest_two_frames", image_file_fuzz::kHonest, "two_frames.gif");
  WritePluginSeed("plugin_over_count_two_frames", image_file_fuzz::kOverCount, "two_frames.gif");
  WritePluginSeed("plugin_fail_after_reading_bmp", image_file_fuzz::kFailAfterReading, "rgb_2x2.bmp");
  WritePluginSeed("plugin_one_picture_png", image_file_fuzz::kOnePicture, "rgba_2x2.png");
}

int ReplayImageCorpus(compile_fuzz::CompileHost& host, const std::string& work) {
  int failed = 0;
  for (const auto& input : FuzzCorpusInputs("fuzz_images")) {
    SCOPED_TRACE(input.filename().string());
    const std::string bytes = ReadFuzzCorpusInput(input);
    const int answer =
        image_file_fuzz::RunImageFileFuzzInput(host, work, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(answer, 0);
    if (answer != 0) ++failed;
  }
  return failed;
}

TEST(ImageFileFuzzCorpus, EveryInputLoadsSafely) {
  const char* write = std::getenv("WYM_WRITE_IMAGE_SEEDS");
  if (write && std::string(write) == "1") {
    WriteLayeredSeeds();
    WritePluginSeeds();
  }
  RegisterEngineModules();
  compile_fuzz::CompileHost host;
  TempFolder work;
  EXPECT_EQ(ReplayImageCorpus(host, work.Path()), 0);
}

// The fuzzer's own context, made before the plug-in's registration and
// destroyed at exit after every input: its filter classes leave the
// registry cleanly on the way out (a sanitizer report ends the process
// with another status).
TEST(ImageFileFuzzCorpusDeathTest, TheContextTheInputsLeaveGoesCleanlyAtExit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempFolder work;
  EXPECT_EXIT(std::exit(ReplayImageCorpus(fuzz_target::Host(), work.Path())), testing::ExitedWithCode(0), "");
}

// The seeds are what they claim: the sound layered seed's image and layer
// show the pictures of its archive, the damaged ones give nothing, and the
// plug-in's ways give their pictures or none.
TEST(ImageFileFuzzCorpus, TheLayeredSeedsLoadAsTheySay) {
  RegisterEngineModules();
  compile_fuzz::CompileHost host;
  testing::internal::CaptureStderr();
  ImageObject* image = LoadLayeredImageFile(LayeredSeedPath("layered_two_layers.png").c_str(), host.Root());
  ASSERT_TRUE(image);
  ASSERT_TRUE(image->GetPixmapImageStruct());
  EXPECT_EQ(image->GetPixmapImageStruct()->Width(), 2);
  auto* top = dynamic_cast<ImageObject*>(NamedObjectOf(image->MyChild("top")));
  ASSERT_TRUE(top);
  ASSERT_TRUE(top->GetPixmapImageStruct());
  EXPECT_EQ(top->GetPixmapImageStruct()->Width(), 3);
  for (const char* name : {"layered_cut_archive.png", "layered_parent_member.png", "layered_no_image.png"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(IsVImageFile(LayeredSeedPath(name).c_str()), 0);
    EXPECT_EQ(LoadLayeredImageFile(LayeredSeedPath(name).c_str(), host.Root()), nullptr);
  }
  const struct {
    const char* name;
    unsigned long flags;
    int answer;
  } plugins[] = {
      {"plugin_honest_two_frames", 0, 2},
      {"plugin_over_count_two_frames", 0, 3},
      {"plugin_fail_after_reading_bmp", 0, -1},
      {"plugin_one_picture_png", 0, 1},
      {"plugin_honest_two_frames", kLoadOnePicture, 1},
  };
  image_file_fuzz::RegisterFuzzFilter();
  TempFolder work;
  for (const auto& plugin : plugins) {
    SCOPED_TRACE(plugin.name);
    const std::string bytes = ReadFuzzCorpusInput(LayeredSeedPath(plugin.name));
    const std::string path = image_file_fuzz::WriteInput(work.Path(), "seed.fzpic",
                                                         reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    List<ImageStruct*> pictures;
    EXPECT_EQ(ReadImageFile(path.c_str(), pictures, plugin.flags, path.c_str(), nullptr), plugin.answer);
    DeleteImageList(pictures);
  }
  testing::internal::GetCapturedStderr();
  host.Clear();
}

}  // namespace
