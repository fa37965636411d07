// The movie's media player: frame times and counts, seeks, the sound
// worker and its wave output, and frames as pixel rows.
#include "engine/media/movie/movie_control.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/media/movie/device_wave_output.h"
#include "engine/media/movie/surface_pixels.h"
#include "engine/os/audio_device.h"
#include "tests/support/audio_loopback.h"
#include "tests/support/movie_clip.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct FakeOwner : MoviePlayerOwner {
  void SetFrameSize(int w, int h) override { width = w, height = h; }
  void SetFramesPerSecond(int f) override { fps = f; }
  int FrameCount() const override { return frames; }
  void SetFrameCount(int count) override { frames = count; }
  bool IsPlaying() const override { return playing; }
  void SetPlaying() override { playing = true; }
  void OpenForSound() override { player->OpenVideoForPlay(false); }
  void ShowFrameNow() override {
    ++shown;
    player->UpdateVideoSample();
  }
  void MoveKeySteps(int64_t ms, bool) override { keyStepsFrom = ms; }

  MovieControlStruct* player = nullptr;
  int width = -1, height = -1, fps = 0, frames = 0, shown = 0;
  bool playing = false;
  int64_t keyStepsFrom = -1;
};

// An output that plays nothing: a block counts as played when the test
// says so.
struct FakeOutput : WaveOutput {
  bool Queue(std::span<const uint8_t> block) override {
    std::lock_guard lock(mutex);
    queued.push_back(block.size());
    return true;
  }
  int TakePlayed() override {
    std::lock_guard lock(mutex);
    return std::exchange(played, 0);
  }
  void Play(int count) {
    std::lock_guard lock(mutex);
    played += count;
  }
  std::vector<size_t> Queued() {
    std::lock_guard lock(mutex);
    return queued;
  }
  std::mutex mutex;
  std::vector<size_t> queued;
  int played = 0;
};

class MovieControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("wym_movie_control_" + std::to_string(getpid()));
    fs::create_directories(folder_);
    MovieClipSpec spec;
    spec.audioSeconds = 1.0;
    ASSERT_TRUE(MakeMovieClip(Clip("clip.avi"), spec));
    player_.filePath = Clip("clip.avi");
    player_.owner = &owner_;
    owner_.player = &player_;
  }
  void TearDown() override {
    player_.ReleaseAudioStream();
    SetWaveOutputMaker(OpenDeviceWaveOutput);
    fs::remove_all(folder_);
  }
  std::string Clip(const char* name) const { return (folder_ / name).string(); }
  // Sound goes to fake outputs, the last one made kept here.
  void UseFakeOutput() {
    SetWaveOutputMaker([this](const os::PcmFormat&, int) {
      auto made = std::make_unique<FakeOutput>();
      output_ = made.get();
      return made;
    });
  }

  fs::path folder_;
  MovieControlStruct player_;
  FakeOwner owner_;
  FakeOutput* output_ = nullptr;
};

TEST_F(MovieControlTest, OpeningReadsTheRateTheSizeAndTheCount) {
  ASSERT_EQ(player_.OpenVideoForPlay(true), 0);
  EXPECT_EQ(player_.frameDuration, 1'000'000);
  EXPECT_EQ(owner_.fps, 10);
  EXPECT_EQ(owner_.width, 16);
  EXPECT_EQ(owner_.height, 16);
  EXPECT_EQ(owner_.frames, 10);
  EXPECT_TRUE(owner_.playing);
  // "interval" set a duration: opening without reset keeps it.
  player_.ReleaseVideoStream();
  player_.frameDuration = 400'000;
  ASSERT_EQ(player_.OpenVideoForPlay(false), 0);
  EXPECT_EQ(player_.frameDuration, 400'000);
  player_.filePath = Clip("missing.avi");
  EXPECT_LT(player_.OpenVideoForPlay(true), 0);
}

TEST_F(MovieControlTest, UnknownRatesPlayAtThirtyThreeMsAndCountAtFifteen) {
  MovieClipSpec spec;
  spec.frames = 1;
  spec.unknownRate = true;
  spec.codec = AV_CODEC_ID_FFV1;
  spec.pixelFormat = AV_PIX_FMT_YUV420P;
  ASSERT_TRUE(MakeMovieClip(Clip("norate.mkv"), spec));
  player_.filePath = Clip("norate.mkv");
  ASSERT_EQ(player_.OpenVideoForPlay(true), 0);
  EXPECT_EQ(player_.frameDuration, kDefaultTimePerFrame);
  EXPECT_EQ(owner_.fps, 30);
  // Counting with no frame duration counts 15 frames a second.
  player_.filePath = Clip("clip.avi");
  player_.ReleaseVideoStream();
  ASSERT_EQ(player_.OpenVideoStream(), 0);
  player_.frameDuration = 0;
  owner_.frames = 0;
  EXPECT_EQ(player_.CountFrames(), 15);
  EXPECT_EQ(player_.frameDuration, kCountingFrameDuration);
}

TEST_F(MovieControlTest, SeekPlacesStreamAndGraphPositions) {
  ASSERT_EQ(player_.OpenVideoForPlay(true), 0);
  player_.Seek(kMediaEnd, true);
  EXPECT_EQ(player_.streamPosition, 10'000'000);
  EXPECT_EQ(player_.graphPosition, 0.0);
  player_.Seek(15'000'000, true);
  EXPECT_EQ(player_.graphPosition, 1.0);
  player_.Seek(-15'000'000, false);
  EXPECT_EQ(player_.graphPosition, -1.0);
  // The frame at the new place is shown at once, and key steps go on from
  // there.
  owner_.shown = 0;
  player_.Seek(5'500'000, true);
  EXPECT_EQ(owner_.shown, 1);
  EXPECT_EQ(owner_.keyStepsFrom, 550);
  EXPECT_EQ(player_.videoStream->Time(), 5'000'000);
  EXPECT_EQ(player_.videoSurface.pixels[2], 100);
}

TEST_F(MovieControlTest, SoundNeedsAnOutputAndIsRefusedAfterAnUnreadableFormat) {
  // No sound device: the initialisation fails instead of writing to none.
  SetWaveOutputMaker([](const os::PcmFormat&, int) { return std::unique_ptr<WaveOutput>(); });
  EXPECT_EQ(player_.AudioStreamInitialize(), kMediaNoOutput);
  SetWaveOutputMaker(nullptr);
  EXPECT_EQ(player_.AudioStreamInitialize(), kMediaNoOutput);
  EXPECT_FALSE(player_.audioStream);
  UseFakeOutput();
  EXPECT_EQ(player_.AudioStreamInitialize(), 0);
  EXPECT_EQ(player_.audioBufferSize, 16000u);
  // A track whose decoder is missing: refused until the file is loaded
  // again.
  MovieClipSpec spec;
  spec.audioSeconds = 1.0;
  spec.unreadableAudio = true;
  ASSERT_TRUE(MakeMovieClip(Clip("badsound.avi"), spec));
  player_.ReleaseAudioStream();
  player_.ReleaseVideoStream();
  player_.filePath = Clip("badsound.avi");
  EXPECT_LT(player_.AudioStreamInitialize(), 0);
  EXPECT_TRUE(player_.audioFailed);
  EXPECT_EQ(player_.AudioStreamInitialize(), kMediaRefused);
  EXPECT_EQ(player_.AudioStreamInitialize(), int32_t(0x80004003u));
  EXPECT_FALSE(player_.StartAudioThread());
  // Without an owner there is no video stream to open it for.
  MovieControlStruct alone;
  alone.filePath = Clip("clip.avi");
  EXPECT_EQ(alone.AudioStreamInitialize(), kMediaNoStream);
}

TEST_F(MovieControlTest, TheSoundThreadWritesTheTrackAndStopsWhenAsked) {
  UseFakeOutput();
  ASSERT_EQ(player_.OpenVideoForPlay(true), 0);
  ASSERT_TRUE(player_.StartAudioThread());
  // One second of sound: one full buffer, then the end queues nothing more.
  player_.audioThread.join();
  ASSERT_TRUE(output_);
  EXPECT_EQ(output_->Queued(), std::vector<size_t>{16000});
  // From the middle: half a second, queued at the end.
  player_.streamPosition = 5'000'000;
  ASSERT_TRUE(player_.StartAudioThread());
  player_.audioThread.join();
  EXPECT_EQ(output_->Queued(), (std::vector<size_t>{16000, 8000}));
}

TEST_F(MovieControlTest, PlayPauseAndSeekLoopsEndTheThreadEachTime) {
  MovieClipSpec spec;
  spec.audioSeconds = 4.0;
  spec.frames = 40;
  ASSERT_TRUE(MakeMovieClip(Clip("long.avi"), spec));
  player_.filePath = Clip("long.avi");
  UseFakeOutput();
  ASSERT_EQ(player_.OpenVideoForPlay(true), 0);
  for (int round = 0; round < 20; ++round) {
    ASSERT_TRUE(player_.StartAudioThread());
    EXPECT_EQ(player_.UpdateVideoSample(), os::MediaRead::kData);
    if (round % 2) player_.Seek(int64_t(round) * 100'000, false);
    player_.Pause(0);
    EXPECT_FALSE(player_.AudioThreadRunning());
  }
  // A worker blocked on an output that plays nothing still ends.
  ASSERT_TRUE(player_.StartAudioThread());
  std::this_thread::sleep_for(30ms);
  player_.Stop(0);
  EXPECT_FALSE(player_.AudioThreadRunning());
  EXPECT_FALSE(player_.HasVideoStream());
}

TEST_F(MovieControlTest, TheSoundTrackIsHeardThroughTheDevice) {
  ASSERT_TRUE(os::AudioDevice::UseLoopback(audio_test::kRate));
  ASSERT_EQ(player_.OpenVideoForPlay(true), 0);
  ASSERT_TRUE(player_.StartAudioThread());
  // The clip's one second of sound fits one buffer, queued before the
  // worker ends.
  player_.audioThread.join();
  const audio_test::Rendered heard = audio_test::Render(audio_test::kRate / 4);
  EXPECT_GT(heard.Rms(0), 0.1);
  EXPECT_NEAR(heard.Frequency(), 400, 20);
  player_.ReleaseAudioStream();
  EXPECT_EQ(os::AudioDevice::ContextCount(), 0);
  os::AudioDevice::Close();
}

TEST(WaveOutPlayerTest, TwoAndAHalfSecondsFillTwoBuffersAndWaitForTheDeviceThread) {
  auto output = std::make_unique<FakeOutput>();
  FakeOutput* out = output.get();
  WaveOutPlayer player(std::move(output), 2, 1000);
  std::atomic<bool> stop{false};
  const std::vector<uint8_t> data(2500, 7);
  std::thread device([out] {
    std::this_thread::sleep_for(50ms);
    out->Play(1);
  });
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_TRUE(player.Write(data, stop));
  EXPECT_GE(std::chrono::steady_clock::now() - begin, 40ms);
  device.join();
  EXPECT_EQ(out->Queued(), (std::vector<size_t>{1000, 1000}));
  EXPECT_EQ(player.Pending(), 500u);
  // The next full buffer waits again; a raised stop flag ends the wait.
  stop = true;
  EXPECT_FALSE(player.Write(std::vector<uint8_t>(600, 1), stop));
  EXPECT_EQ(out->Queued().size(), 3u);
}

TEST(WaveOutPlayerTest, AnOutputThatNeverPlaysEndsTheWaitInTime) {
  auto output = std::make_unique<FakeOutput>();
  WaveOutPlayer player(std::move(output), 2, 100, 30ms);
  std::atomic<bool> stop{false};
  EXPECT_FALSE(player.Write(std::vector<uint8_t>(300, 1), stop));
}

os::VideoSurface Surface(int width, int height, int bits, uint32_t red, uint32_t green, uint32_t blue) {
  os::VideoSurface surface{width, height, bits, red, green, blue, (width * bits / 8 + 3) / 4 * 4, {}};
  surface.pixels.resize(size_t(surface.pitch) * size_t(height));
  for (size_t i = 0; i < surface.pixels.size(); ++i) surface.pixels[i] = uint8_t(i);
  return surface;
}

TEST(SurfacePixelsTest, RowsAreBottomUpInTheSurfacesOrderOrRgba) {
  const os::VideoSurface rgb = Surface(5, 2, 24, 0xFF0000, 0xFF00, 0xFF);
  PixelBlock rows = CopySurfaceToPixels(&rgb, 5, 2, false, false, 1.0f);
  ASSERT_TRUE(rows);
  EXPECT_EQ(SurfacePixelRowBytes(5, false), 16u);
  // The top surface row is the last output row; padding is zero.
  EXPECT_EQ(rows[16], 0);
  EXPECT_EQ(rows[17], 1);
  EXPECT_EQ(rows[31], 0);
  EXPECT_EQ(rows[0], rgb.pixels[16]);
  const os::VideoSurface bgra = Surface(2, 2, 32, 0xFF0000, 0xFF00, 0xFF);
  rows = CopySurfaceToPixels(&bgra, 2, 2, true, false, 0.5f);
  // Bottom row first, as red, green, blue, alpha.
  EXPECT_EQ((std::vector<int>{rows[0], rows[1], rows[2], rows[3]}), (std::vector<int>{10, 9, 8, 127}));
  // Red below blue, or a flip, gives top-down rows with bytes exchanged.
  rows = CopySurfaceToPixels(&bgra, 2, 2, false, true, 1.0f);
  EXPECT_EQ((std::vector<int>{rows[0], rows[1], rows[2]}), (std::vector<int>{2, 1, 0}));
  const os::VideoSurface rgb565 = Surface(1, 1, 16, 0xF800, 0x7E0, 0x1F);
  os::VideoSurface white = rgb565;
  white.pixels = {0xFF, 0xFF, 0, 0};
  rows = CopySurfaceToPixels(&white, 1, 1, true, false, 1.0f);
  EXPECT_EQ((std::vector<int>{rows[0], rows[1], rows[2], rows[3]}), (std::vector<int>{248, 252, 248, 255}));
}

// The decoder's layout is converted several pixels at a time: rows whose
// width is not a multiple of the step come out the same as pixel by pixel.
TEST(SurfacePixelsTest, EveryPixelOfWideDecoderRowsBecomesRgba) {
  const int width = 7, height = 3;
  const os::VideoSurface bgrx = Surface(width, height, 32, 0xFF0000, 0xFF00, 0xFF);
  PixelBlock rows = CopySurfaceToPixels(&bgrx, width, height, true, false, 0.5f);
  ASSERT_TRUE(rows);
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* in = bgrx.pixels.data() + size_t(row) * size_t(bgrx.pitch) + 4 * size_t(x);
      const uint8_t* out = rows.get() + (size_t(height - 1 - row) * size_t(width) + size_t(x)) * 4;
      EXPECT_EQ((std::vector<int>{out[0], out[1], out[2], out[3]}), (std::vector<int>{in[2], in[1], in[0], 127}))
          << x << "," << row;
    }
  }
}

TEST(SurfacePixelsTest, OtherDepthsAndShortSurfacesGiveNothing) {
  for (int bits : {15, 8, 1, 0, 48}) {
    const os::VideoSurface surface = Surface(4, 4, bits, 0x7C00, 0x3E0, 0x1F);
    EXPECT_FALSE(CopySurfaceToPixels(&surface, 4, 4, false, false, 1.0f)) << bits;
  }
  const os::VideoSurface small = Surface(4, 4, 32, 0xFF0000, 0xFF00, 0xFF);
  EXPECT_FALSE(CopySurfaceToPixels(&small, 5, 4, true, false, 1.0f));
  EXPECT_FALSE(CopySurfaceToPixels(nullptr, 4, 4, true, false, 1.0f));
}

}  // namespace
