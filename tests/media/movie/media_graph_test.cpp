// The media player's graph route: a worker plays the whole file, its
// pictures paced by what the listener has heard, and tells of its frames
// and its end by notifications; pausing, seeking and stopping join it.
#include "engine/media/movie/media_graph.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/media/movie/movie_control.h"
#include "engine/os/audio_device.h"
#include "engine/platform/win_constants.h"
#include "tests/support/audio_loopback.h"
#include "tests/support/movie_clip.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The notifications the graph's worker sent.
struct Notices {
  void Tell(uint32_t message, long id) {
    std::lock_guard lock(mutex);
    told.emplace_back(message, id);
  }
  size_t Count() {
    std::lock_guard lock(mutex);
    return told.size();
  }
  std::mutex mutex;
  std::vector<std::pair<uint32_t, long>> told;
};

// The red byte of a frame's first pixel (blue, green, red, alpha).
int Red(const os::VideoSurface& frame) { return frame.pixels.size() >= 4 ? frame.pixels[2] : -1; }

class GraphThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "null", 0);
    ASSERT_TRUE(os::AudioDevice::UseLoopback(audio_test::kRate));
    folder_ = fs::temp_directory_path() / ("wym_media_graph_" + std::to_string(getpid()));
    fs::create_directories(folder_);
    MovieClipSpec spec;
    spec.audioSeconds = 1.0;
    clip_ = (folder_ / "clip.avi").string();
    ASSERT_TRUE(MakeMovieClip(clip_, spec));
    player_.filePath = clip_;
    player_.notifyId = 7;
    player_.notify = [this](uint32_t message, long id) { notices_.Tell(message, id); };
  }
  void TearDown() override {
    player_.ReleaseGraph();
    EXPECT_EQ(os::AudioDevice::ContextCount(), 0);
    os::AudioDevice::Close();
    fs::remove_all(folder_);
  }
  // Renders `seconds` of the mix in steps, giving the worker time to
  // refill; the loudest step's level.
  double Listen(double seconds) {
    double loudest = 0;
    const int step = audio_test::kRate / 20;
    for (int done = 0; done < int(seconds * audio_test::kRate); done += step) {
      loudest = std::max(loudest, audio_test::Render(step).Rms(0));
      std::this_thread::sleep_for(10ms);
    }
    return loudest;
  }
  // Takes events until the end comes or two seconds pass: the frames and
  // the ends taken.
  std::pair<int, int> TakeEventsUntilEnd() {
    int frames = 0, ends = 0;
    for (auto until = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < until;) {
      long code = 0;
      while (player_.graph->TakeEvent(code)) (code == kGraphComplete ? ends : frames)++;
      if (ends) break;
      std::this_thread::sleep_for(5ms);
    }
    return {frames, ends};
  }

  fs::path folder_;
  std::string clip_;
  MovieControlStruct player_;
  Notices notices_;
};

TEST_F(GraphThreadTest, TheFileIsHeardAndItsEndIsToldOnce) {
  ASSERT_EQ(player_.RunGraph(), 0);
  ASSERT_TRUE(player_.graph->HasSound());
  ASSERT_TRUE(player_.graph->HasPicture());
  const double heard = Listen(1.5);
  EXPECT_GT(heard, 0.1);
  const auto [frames, ends] = TakeEventsUntilEnd();
  EXPECT_EQ(ends, 1);
  EXPECT_GT(frames, 0);
  // The worker has ended: joining it is immediate, and it told nothing
  // more.
  player_.Pause(kMediaGraphOnly);
  long code = 0;
  EXPECT_FALSE(player_.graph->TakeEvent(code)) << "nothing after the end";
  // Every notification is a sound's (the player has no owner movie) with
  // the player's number; one of them is the end's.
  ASSERT_GE(notices_.Count(), 2u);
  for (const auto& [message, id] : notices_.told) {
    EXPECT_EQ(message, uint32_t(kMsgSoundNotify));
    EXPECT_EQ(id, 7);
  }
  EXPECT_TRUE(audio_test::Render(audio_test::kRate / 10).Silent());
}

TEST_F(GraphThreadTest, PicturesWaitForTheSoundClock) {
  ASSERT_EQ(player_.RunGraph(), 0);
  // Nothing is heard yet: only the first frame (red 0) may show.
  std::this_thread::sleep_for(150ms);
  os::VideoSurface frame;
  ASSERT_TRUE(player_.graph->TakeFrame(frame));
  EXPECT_EQ(Red(frame), 0);
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(player_.graph->TakeFrame(frame));
  // Half a second heard (and a little): the frame of 0.5 s (red 100).
  Listen(0.55);
  for (auto until = std::chrono::steady_clock::now() + 1s;
       Red(frame) != 100 && std::chrono::steady_clock::now() < until;) {
    player_.graph->TakeFrame(frame);
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(Red(frame), 100);
  std::this_thread::sleep_for(100ms);
  player_.graph->TakeFrame(frame);
  EXPECT_EQ(Red(frame), 100) << "no frame runs ahead of the sound";
}

TEST_F(GraphThreadTest, PauseSeekAndStopJoinTheWorker) {
  for (int round = 0; round < 10; ++round) {
    ASSERT_EQ(player_.RunGraph(), 0);
    EXPECT_TRUE(player_.graph->Running());
    audio_test::Render(audio_test::kRate / 20);
    player_.Seek(int64_t(round % 3) * 4'000'000, false);
    EXPECT_TRUE(player_.graph->Running());
    player_.Pause(kMediaGraphOnly);
    EXPECT_FALSE(player_.graph->Running());
    if (round % 2) player_.Stop(kMediaGraphOnly);
  }
  // A graph seek to 1.5 s lands at 1 s, and a run goes on from there.
  ASSERT_EQ(player_.RunGraph(), 0);
  player_.Pause(kMediaGraphOnly);
  player_.Seek(15'000'000, false);
  EXPECT_EQ(player_.graphPosition, 1.0);
  // The graph runs on from 1 s at once: the worker may have moved it a
  // little by now, never back to the 1.5 s asked for.
  EXPECT_GE(player_.graph->Position(), 1.0);
  EXPECT_LT(player_.graph->Position(), 1.25);
  player_.Stop(kMediaGraphOnly);
  EXPECT_FALSE(player_.HasGraph());
  EXPECT_EQ(player_.graphPosition, 0.0);
}

TEST(GraphOpenTest, AFileWithoutMediaGivesNoGraph) {
  const fs::path path = fs::temp_directory_path() / ("wym_media_graph_text_" + std::to_string(getpid()) + ".mp3");
  { std::ofstream(path) << "not a sound"; }
  MovieControlStruct player;
  player.filePath = path.string();
  EXPECT_LT(player.RunGraph(), 0);
  EXPECT_FALSE(player.HasGraph());
  fs::remove(path);
}

}  // namespace
