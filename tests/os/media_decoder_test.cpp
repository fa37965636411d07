// The FFmpeg reader: frames as 32-bit pixels, frame-exact seeks, the sound
// as 16-bit samples, and files it must not open.
#include "engine/os/media_decoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/movie_clip.h"

namespace os {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder with a small generated movie that has one second of sound, opens
// it through MediaDecoder as video or as audio, and compares pixels, times and byte counts with
// what the clip is known to hold. Frame i is plain red of strength i * 20, so a pixel tells which
// frame was decoded. Positions count 10,000,000 to the second. The folder is removed after each
// test.
class MediaDecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    folder_ = fs::temp_directory_path() / ("wym_media_decoder_" + std::to_string(getpid()));
    fs::create_directories(folder_);
    clip_ = (folder_ / "clip.avi").string();
    MovieClipSpec spec;
    spec.audioSeconds = 1.0;
    ASSERT_TRUE(MakeMovieClip(clip_, spec));
  }
  void TearDown() override { fs::remove_all(folder_); }

  static uint32_t Pixel(const VideoSurface& surface, int x, int y) {
    // Rows are pitch bytes apart, which may be more than width * 4. The bytes of a pixel lie as
    // blue, green, red, so frame 3 with red 60 reads as 0x3C0000; the fourth byte is left out.
    const uint8_t* p = surface.pixels.data() + y * surface.pitch + x * 4;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }

  fs::path folder_;
  std::string clip_;
};

TEST_F(MediaDecoderTest, FramesComeInOrderAsThirtyTwoBitPixels) {
  int error = 0;
  auto video = MediaDecoder::Open(clip_, MediaKind::kVideo, &error);
  ASSERT_TRUE(video) << error;
  EXPECT_EQ(video->Width(), 16);
  EXPECT_EQ(video->Height(), 16);
  // Ten frames of 1,000,000 make up the whole duration of 10,000,000.
  EXPECT_EQ(video->FrameDuration(), 1'000'000);
  EXPECT_EQ(video->Duration(), 10'000'000);
  VideoSurface surface;
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(video->NextFrame(surface), MediaRead::kData) << i;
    EXPECT_EQ(surface.bitCount, 32);
    EXPECT_EQ(surface.redMask, 0xFF0000u);
    EXPECT_EQ(Pixel(surface, 3, 7), uint32_t(i * 20) << 16) << i;
    // Time() gives the start of the frame just read, so it is 0 after the first one and not one
    // frame duration.
    EXPECT_EQ(video->Time(), i * 1'000'000LL);
  }
  EXPECT_EQ(video->NextFrame(surface), MediaRead::kEnd);
}

TEST_F(MediaDecoderTest, SeekLandsOnTheFrameThatCoversThePosition) {
  auto video = MediaDecoder::Open(clip_, MediaKind::kVideo, nullptr);
  ASSERT_TRUE(video);
  VideoSurface surface;
  // A position inside a frame belongs to that frame: 5,500,000 lies in frame 5, and 9,999,999 is
  // still frame 9. The order jumps forward and back, so seeking must work both ways.
  for (const auto& [position, frame] : {std::pair{5'500'000LL, 5}, {0LL, 0}, {9'999'999LL, 9}, {2'000'000LL, 2}}) {
    ASSERT_TRUE(video->Seek(position));
    ASSERT_EQ(video->NextFrame(surface), MediaRead::kData);
    EXPECT_EQ(Pixel(surface, 0, 0), uint32_t(frame * 20) << 16) << position;
    EXPECT_EQ(video->Time(), frame * 1'000'000LL);
  }
}

TEST_F(MediaDecoderTest, SoundComesAsSixteenBitSamples) {
  auto audio = MediaDecoder::Open(clip_, MediaKind::kAudio, nullptr);
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->Format().channels, 1);
  EXPECT_EQ(audio->Format().BytesPerSecond(), 16000);
  std::vector<uint8_t> buffer(6001);  // an odd size takes whole samples only
  size_t total = 0, filled = 0;
  while (audio->ReadAudio(buffer, filled) == MediaRead::kData) {
    // One channel of 16-bit samples means two bytes a sample, so an odd count would have cut one
    // in half.
    EXPECT_EQ(filled % 2, 0u);
    total += filled;
  }
  EXPECT_EQ(total, 16000u);
  // Seeking also has to work after the end was reached. Half a second in, 8000 of the 16000 bytes
  // are left.
  ASSERT_TRUE(audio->Seek(5'000'000));
  ASSERT_EQ(audio->ReadAudio(buffer, filled), MediaRead::kData);
  size_t rest = filled;
  while (audio->ReadAudio(buffer, filled) == MediaRead::kData) rest += filled;
  EXPECT_EQ(rest, 8000u);
}

TEST_F(MediaDecoderTest, RefusesWhatIsNoPlainMediaFile) {
  const std::string list = (folder_ / "list.ffconcat").string();
  // The list names the real clip beside it, so a reader that followed such lists would succeed in
  // opening it.
  std::ofstream(list) << "ffconcat version 1.0\nfile clip.avi\n";
  const std::string text = (folder_ / "text.avi").string();
  std::ofstream(text) << "not a movie";
  for (const std::string& path :
       {list, text, (folder_ / "missing.avi").string(), std::string("http://127.0.0.1/a.avi")}) {
    int error = 0;
    EXPECT_FALSE(MediaDecoder::Open(path, MediaKind::kVideo, &error)) << path;
    // The error must be set on each refusal, and it is negative, as FFmpeg's own codes are.
    EXPECT_LT(error, 0) << path;
  }
  // A clip without sound has no audio to open.
  const std::string silent = (folder_ / "silent.avi").string();
  ASSERT_TRUE(MakeMovieClip(silent, MovieClipSpec{}));
  EXPECT_FALSE(MediaDecoder::Open(silent, MediaKind::kAudio, nullptr));
}

TEST_F(MediaDecoderTest, NamesOfAnyLengthAndWithColonsOpen) {
  fs::path deep = folder_;
  // Six folder names of 60 letters with their separators already make 366 characters, past the 260
  // checked below.
  for (int i = 0; i < 6; ++i) deep /= std::string(60, char('a' + i));
  fs::create_directories(deep);
  // The name also holds a colon, a space and a letter of two UTF-8 bytes.
  const fs::path named = deep / "a:b \xC3\xA9.avi";
  fs::copy_file(clip_, named);
  ASSERT_GT(named.string().size(), 260u);
  EXPECT_TRUE(MediaDecoder::Open(named.string(), MediaKind::kVideo, nullptr));
}

}  // namespace
}  // namespace os
