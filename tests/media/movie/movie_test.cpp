// The movie object: loading, frame ticks and their interval, the frame as a
// picture, key steps, the end of the stream, angles and start frames, and
// the animation commands.
#include "engine/media/movie/movie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/media/media_module.h"
#include "engine/os/display.h"
#include "engine/os/event_loop.h"
#include "engine/os/headless_display.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/content/content_store.h"
#include "engine/script/content/loader_content_hooks.h"
#include "engine/script/content/thread_preload.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_blocks.h"
#include "tests/support/fake_timer_queue.h"
#include "tests/support/movie_clip.h"
#include "tests/support/temp_folder.h"

namespace {

// Plays Movie objects made from script text against a small clip whose frame n is painted with red
// n * 20, so one pixel tells which frame is shown. In the timer tests the context is a fake timer
// queue: a tick happens when Fire is called, so the steps repeat exactly. The DirectShow tests run
// a real playing thread, so they poll a headless display's event loop against the wall clock and
// put up with skipped frames. One test loads the movie on a preload worker and takes it over
// afterwards.
inline constexpr EngineModule kMovieTestModules[] = {kDrawingModule, kMediaModule};

// The context's own loading, noting the worker each object file is loaded
// on.
class WorkerNotingHooks : public LoaderContentHooks {
 public:
  NamedObject* LoadObjFromSpec(const char* path, NamedObject* parent, long fileIndex, ObjType* type,
                               unsigned long options, const char* name, List<ObjScript*>* scripts,
                               ThreadPreload* worker) override {
    loadedOn = worker;
    return LoaderContentHooks::LoadObjFromSpec(path, parent, fileIndex, type, options, name, scripts, worker);
  }
  // Atomic because it is written while loading on the worker and read by the test thread.
  std::atomic<ThreadPreload*> loadedOn = nullptr;
};
using TimerListContext = testing_support::FakeTimerQueue<AppContext>;

class MovieObjectTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kMovieTestModules); }

  MovieObjectTest() {
    root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_.NameTable);
    context_.appModel = root_;
    MovieClipSpec spec;
    spec.width = 20;
    spec.height = 12;
    EXPECT_TRUE(MakeMovieClip(folder_ / "clip.avi", spec));
  }
  ~MovieObjectTest() override {
    // The tree must go while context_ still lives: scripts first, then the context's pointer to
    // the root so that it does not dangle, then the objects, and last whatever was queued for
    // deletion.
    context_.ClearAllScripts();
    context_.appModel = nullptr;
    TreeNode::Free(root_);
    context_.DeleteObjectInQueue();
  }

  // Puts `fields` inside the braces, so they must be whole statements ending in a semicolon, or
  // empty. The / binds tighter than +, so the clip's path is joined before the text around it. The
  // counter keeps the names apart: film1, film2. Answers null, with a failure noted, when no Movie
  // comes out.
  Movie* Make(const std::string& fields) {
    const std::string text = "Movie { source = \"" + folder_ / "clip.avi" + "\"; " + fields + " }";
    const std::string name = "film" + std::to_string(++made_);
    auto* made = dynamic_cast<Movie*>(CreateObjectFromDynamicSpec(text.c_str(), root_, name.c_str(), 3));
    EXPECT_NE(made, nullptr) << text;
    return made;
  }
  // The delays of the movie's armed frame ticks.
  std::vector<uint32_t> Ticks(Movie* movie) {
    // Timers with other codes, such as the one that waits for an AutoStart, are left out; an empty
    // list means no frame tick is armed.
    std::vector<uint32_t> delays;
    for (const auto& armed : context_.ArmedFor(movie))
      if (armed.code == kMovieTimerTick) delays.push_back(armed.delay);
    return delays;
  }
  // The red of the frame's picture at its middle.
  static int ShownRed(Movie* movie) {
    // The negative answers stand apart from red 0, which is the first frame: -1 is no picture, -2
    // a pixel that cannot be read. The colour comes as a fraction, so 20 / 255 becomes 20.5 and is
    // cut to 20.
    ImageStruct* picture = movie->GetPixmapImageStruct();
    if (!picture) return -1;
    float colour[4] = {};
    if (!picture->GetPixelColor(10, 6, colour, false)) return -2;
    return int(colour[0] * 255.0f + 0.5f);
  }

  // The colours a DirectShow movie shows while the main loop's route hands
  // it its notifications, until it stops or the time is over.
  std::vector<int> WatchGraph(Movie* movie, os::Display& display, std::chrono::milliseconds time) {
    // A colour is added when it differs from the one before, so a single pass gives a rising list
    // and a second round makes it fall. Frames that come and go between two looks are missed.
    std::vector<int> shown;
    for (auto until = std::chrono::steady_clock::now() + time;
         movie->IsPlaying() && std::chrono::steady_clock::now() < until;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      os::Event message;
      while (display.Loop().Peek(message)) context_.ProcessThreadMessage(message);
      if (const int red = ShownRed(movie); red >= 0 && (shown.empty() || shown.back() != red))
        shown.push_back(red);
    }
    return shown;
  }

  // Declared before the context, so the clip's folder outlives it on destruction.
  TempFolder folder_;
  TimerListContext context_;
  NamedObject* root_ = nullptr;
  int made_ = 0;
};

TEST_F(MovieObjectTest, LoadingReadsSizeRateAndFrames) {
  Movie* movie = Make("");
  ASSERT_TRUE(movie);
  EXPECT_EQ(movie->sourceKind, kMovieVideo);
  EXPECT_EQ(movie->pixelWidth, 20);
  EXPECT_EQ(movie->pixelHeight, 12);
  EXPECT_EQ(movie->framesPerSecond, 10);
  EXPECT_EQ(movie->frameCount, 10);
  // Ten frames at ten a second are one second, counted in units of 100 ns.
  EXPECT_EQ(movie->GetDurationTime(), 10'000'000);
  EXPECT_FALSE(movie->player.HasVideoStream());
  // Registered for its player's notifications until it goes.
  EXPECT_EQ(context_.GetDirectShowObj(movie->player.notifyId), movie);
  // A file that is not there: no frames and the unknown size.
  Movie* missing =
      dynamic_cast<Movie*>(CreateObjectFromDynamicSpec("Movie { source = \"nowhere.avi\"; }", root_, "gone", 3));
  // The object is made even though its file is missing; the failure shows as a nonzero answer from
  // Start.
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->pixelWidth, 360);
  EXPECT_EQ(missing->pixelHeight, 240);
  EXPECT_EQ(missing->frameCount, 0);
  EXPECT_NE(missing->Start(true, true, true), 0);
  const long id = missing->player.notifyId;
  // Taken out of the tree before it is freed, so the fixture's release of the root does not meet
  // it again. The id was copied because the movie is gone at the lookup.
  missing->Detach();
  TreeNode::Free(missing);
  EXPECT_EQ(context_.GetDirectShowObj(id), nullptr);
}

TEST_F(MovieObjectTest, TicksShowFrameAfterFrameAndTheIntervalChangesThem) {
  Movie* movie = Make("");
  ASSERT_EQ(movie->Start(true, false, false), 0);
  EXPECT_EQ(Ticks(movie), std::vector<uint32_t>{100});
  // The first tick shows frame 0, so the reds are 0, 20, 40.
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_TRUE(context_.Fire());
    EXPECT_EQ(ShownRed(movie), frame * 20) << frame;
  }
  movie->interval = 40;
  // Writing the field from C++ tells the movie nothing, so the change is reported by hand. The new
  // delay is checked after one more tick, when the next one has been armed.
  movie->WhenAttributeChanged(&movie->interval);
  ASSERT_TRUE(context_.Fire());
  EXPECT_EQ(Ticks(movie), std::vector<uint32_t>{40});
  // Play keeps the interval; Start reads the file's rate again.
  movie->Stop();
  movie->Play();
  EXPECT_EQ(Ticks(movie), std::vector<uint32_t>{40});
  movie->Stop();
  movie->Start(true, false, false);
  EXPECT_EQ(Ticks(movie), std::vector<uint32_t>{100});
}

TEST_F(MovieObjectTest, TheEndStopsTheMovieOrStartsItAgainWithLoop) {
  Movie* movie = Make("");
  movie->Start(true, false, false);
  // Ten ticks show the ten frames and the eleventh meets the end.
  for (int tick = 0; tick < 11 && movie->IsPlaying(); ++tick) context_.Fire();
  EXPECT_EQ(movie->playState, kMovieStopped);
  EXPECT_TRUE(Ticks(movie).empty());
  Movie* looping = Make("style = Loop;");
  looping->Start(true, false, false);
  // The eleventh tick meets the end and starts over, so the twelfth shows frame 0 again.
  for (int tick = 0; tick < 12; ++tick) context_.Fire();
  EXPECT_TRUE(looping->IsPlaying());
  EXPECT_EQ(ShownRed(looping), 0);
}

TEST_F(MovieObjectTest, DirectShowMovieThreadShowsItsFramesAndStopsAtTheEnd) {
  // Without a sound track the wall clock paces the frames; they and the
  // end come as notifications through the main loop's route.
  const std::unique_ptr<os::Display> display = os::Display::OpenHeadless();
  // Cleared again at the end of the test, because `display` is destroyed before the fixture's
  // teardown, which still uses the context.
  context_.display = display.get();
  Movie* movie = Make("style = DirectShow;");
  ASSERT_EQ(movie->Start(true, true, true), 0);
  EXPECT_TRUE(movie->IsPlaying());
  EXPECT_FALSE(movie->NextFrame(false)) << "the graph shows the frames";
  const std::vector<int> shown = WatchGraph(movie, *display, std::chrono::seconds(3));
  EXPECT_EQ(movie->playState, kMovieStopped);
  EXPECT_FALSE(movie->player.HasGraph());
  // Polling may skip frames, so three different colours are enough, but the last must be frame 9
  // with red 9 * 20 = 180, and none may come out of order.
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown.back(), 180);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  context_.display = nullptr;
}

TEST_F(MovieObjectTest, DirectShowLoopThreadStartsAgainAndStopJoinsIt) {
  const std::unique_ptr<os::Display> display = os::Display::OpenHeadless();
  context_.display = display.get();
  Movie* movie = Make("style = DirectShow;");
  movie->style |= kMovieLoop;
  ASSERT_EQ(movie->Play(), 0);
  const std::vector<int> shown = WatchGraph(movie, *display, std::chrono::milliseconds(2500));
  EXPECT_TRUE(movie->IsPlaying());
  ASSERT_TRUE(movie->player.HasGraph());
  // Frames may be passed over on a slow machine, but a second round shows
  // earlier frames again.
  EXPECT_FALSE(std::is_sorted(shown.begin(), shown.end())) << "the clip started again";
  movie->Pause();
  // Pause halts the graph but keeps it, so Continue can set it running again; Stop lets go of it.
  EXPECT_FALSE(movie->player.graph->Running());
  movie->Continue();
  EXPECT_TRUE(movie->player.graph->Running());
  movie->Stop();
  EXPECT_FALSE(movie->player.HasGraph());
  context_.display = nullptr;
}

TEST_F(MovieObjectTest, DirectShowMovieThreadShowsItsFramesInAChildWindowOverIt) {
  // The graph's frames go to a child of the movie's window at the movie's
  // place and size (twice the clip's); the window follows the movie and
  // goes with the graph, and the last frame is then the movie's to draw.
  const std::unique_ptr<os::Display> display = os::Display::OpenHeadless();
  context_.display = display.get();
  const std::string text = "Composite { win_width = 120p; win_height = 60p; bkg_color = (0, 0, 0); "
                           "object film : Movie { x = 50p; y = 10p; width = 40p; height = 24p; source = \"" +
                           folder_ / "clip.avi" + "\"; style = DirectShow; }; }";
  auto* window = dynamic_cast<DrawingComposite*>(CreateObjectFromDynamicSpec(text.c_str(), root_, "screen", 3));
  ASSERT_NE(window, nullptr);
  window->OpenWindow(nullptr, 1);
  auto* movie = dynamic_cast<Movie*>(NamedObjectOf(window->MyChild("film")));
  ASSERT_NE(movie, nullptr);
  movie->style |= kMovieLoop;
  ASSERT_EQ(movie->Play(), 0);
  ASSERT_NE(movie->player.videoWindow, nullptr);
  // A reference into the player's window, good until Stop below lets that window go.
  const auto& shown = static_cast<const os::HeadlessWindow&>(movie->player.videoWindow->Native());
  EXPECT_EQ(shown.Kind(), os::WindowKind::kChild);
  EXPECT_EQ(shown.Geometry(), (os::IRect{50, 10, 90, 34}));
  EXPECT_TRUE(shown.IsVisible());
  // Frames arrive through the main loop's route, each shown over the whole
  // window.
  std::vector<int> reds;
  // Ends at the third change of colour or after three seconds, so a stalled graph fails the check
  // below instead of hanging.
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
       reds.size() < 3 && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    os::Event message;
    while (display->Loop().Peek(message)) context_.ProcessThreadMessage(message);
    const os::Color32 corner = shown.Contents().GetPixel(0, 0);
    // (39, 23) is the last pixel of the 40 by 24 window. A frame has one colour, so both corners
    // agree once it is stretched over the whole window.
    if (corner == shown.Contents().GetPixel(39, 23) && (reds.empty() || reds.back() != corner.r))
      reds.push_back(corner.r);
  }
  EXPECT_GE(reds.size(), 3u);
  movie->Hide(1);
  EXPECT_FALSE(shown.IsVisible());
  movie->Show(1);
  EXPECT_TRUE(shown.IsVisible());
  const XY at = movie->ActualDrawPosition();
  movie->PositionConfigure(at.x * 1.2f, at.y, 1);  // from 50 to 60 pixels
  // The width stays 40 pixels, so the right edge moves along from 90 to 100.
  EXPECT_EQ(shown.Geometry(), (os::IRect{60, 10, 100, 34}));
  movie->Stop();
  EXPECT_EQ(movie->player.videoWindow, nullptr);
  window->CloseWindow();
  context_.display = nullptr;
}

TEST_F(MovieObjectTest, KeyStepsFireOnePerTickAsTheStreamPassesThem) {
  Movie* movie = Make("");
  void* block = NewStreamBlock(KernelType(kKernelTime), false, 3);
  const int32_t times[] = {0, 250, 600};
  const StreamView view = ViewStream(RegisteredType("TimeStream"), block);
  for (int i = 0; i < 3; ++i) StoreU32(view.data + i * ElementSize(view.element), uint32_t(times[i]));
  movie->key_steps = block;
  movie->Start(true, false, false);
  std::vector<int> indexAfterTick;
  for (int tick = 0; tick < 8; ++tick) {
    context_.Fire();
    // The index names the next step still to come, which equals the number passed: 1 after the
    // frame at 0 ms, and 3 when the list is used up.
    indexAfterTick.push_back(movie->keyStepIndex);
  }
  // Frames at 0, 100, ... ms: the step at 250 ms is passed by the frame at
  // 300 ms, the one at 600 ms by the frame at 600 ms.
  EXPECT_EQ(indexAfterTick, (std::vector<int>{1, 1, 1, 2, 2, 2, 3, 3}));
  // A seek moves to the first step at or after the place.
  movie->player.Seek(3'000'000, true);
  // The place is 300 ms; steps 0 and 250 lie before it, so the index falls back from 3 to 2, the
  // step at 600.
  EXPECT_EQ(movie->keyStepIndex, 2);
}

TEST_F(MovieObjectTest, AnglesStartFramesAndTheAnimationCommands) {
  Movie* movie = Make("start_time = 1000;");
  movie->SetAngle(-0.5);
  // Angles are brought into one turn: -0.5 + 2 pi = 5.7831852, and 7 - 2 pi = 0.7168148.
  EXPECT_FLOAT_EQ(float(movie->angle), 5.7831852f);
  movie->SetAngle(7.0);
  EXPECT_FLOAT_EQ(float(movie->angle), 0.7168148f);
  // Start frames count from 1: 1000 ms at 25 a second is 25 frames in, so frame 26, and a start
  // time of 0 is frame 1.
  EXPECT_EQ(movie->AnimateStartFrame(25), 26.0f);
  movie->SetAnimateStartFrame(0, 25);
  EXPECT_EQ(movie->start_time, 0);
  EXPECT_EQ(movie->AnimateStartFrame(25), 1.0f);
  // Frame by frame: the stream opens paused.
  EXPECT_EQ(movie->ExecuteAnimation(1), 10);
  EXPECT_EQ(movie->playState, kMoviePaused);
  EXPECT_EQ(ShownRed(movie), 180);
  // The answers count frames from 1, so the red is (answer - 1) * 20. Commands 6 and 4 step back
  // and on from the present frame, 10 to 9 here and 4 to 5 below, so the order of these calls
  // matters.
  EXPECT_EQ(movie->ExecuteAnimation(6), 9);
  EXPECT_EQ(ShownRed(movie), 160);
  EXPECT_EQ(movie->ExecuteAnimation(7, 3), 4);
  EXPECT_EQ(ShownRed(movie), 60);
  EXPECT_EQ(movie->ExecuteAnimation(4), 5);
  EXPECT_EQ(ShownRed(movie), 80);
  EXPECT_EQ(movie->ExecuteAnimation(0), 1);
  EXPECT_EQ(ShownRed(movie), 0);
}

TEST_F(MovieObjectTest, PowerOfTwoFramesGoUpStraightOthersScaledFirst) {
  struct Case {
    int width, height;
    bool straight;
    int textureWidth, textureHeight;
  };
  // Sides that are powers of two keep their size; for 320 by 240 one side shrinks to 256 and the
  // other grows to it.
  for (const Case& c : {Case{256, 256, true, 256, 256}, Case{320, 240, false, 256, 256}, Case{64, 32, true, 64, 32}}) {
    MovieClipSpec spec;
    spec.width = c.width;
    spec.height = c.height;
    spec.frames = 1;
    const std::string name = "sized" + std::to_string(c.width) + ".avi";
    ASSERT_TRUE(MakeMovieClip(folder_ / name, spec));
    const std::string text = "Movie { source = \"" + folder_ / name + "\"; }";
    auto* movie = dynamic_cast<Movie*>(CreateObjectFromDynamicSpec(text.c_str(), root_, name.substr(0, 8).c_str(), 3));
    ASSERT_TRUE(movie);
    ASSERT_EQ(movie->Start(false, false, false), 0);
    ASSERT_TRUE(movie->NextFrame(false));
    MovieTexturePixels upload;
    ASSERT_TRUE(movie->TexturePixels(upload)) << c.width;
    EXPECT_EQ(upload.straight, c.straight) << c.width;
    EXPECT_EQ(upload.width, c.textureWidth) << c.width;
    EXPECT_EQ(upload.height, c.textureHeight) << c.width;
    // The straight case hands out a view of the player's own surface, not a copy, so it is good
    // while that surface stays as it is.
    if (c.straight) {
      // The decoded rows themselves, 32 bits a pixel.
      EXPECT_EQ(upload.pixels.data(), movie->player.videoSurface.pixels.data());
      EXPECT_EQ(upload.format, kV3dTextureBGRAasRGB);
    } else {
      EXPECT_EQ(upload.format, kV3dTextureBGR);
      // Three bytes a pixel with no padding between rows: 256 * 3 * 256 = 196608.
      EXPECT_EQ(upload.pixels.size(), size_t(c.textureWidth) * 3 * size_t(c.textureHeight));
    }
  }
}

TEST_F(MovieObjectTest, PauseLoadAndDurationFollowThePlayState) {
  Movie* movie = Make("");
  // Pausing a stopped movie changes nothing and still answers the time.
  EXPECT_GT(movie->Pause(), 0u);
  EXPECT_EQ(movie->playState, kMovieStopped);
  ASSERT_EQ(movie->Start(true, false, false), 0);
  movie->Pause();
  EXPECT_EQ(movie->playState, kMoviePaused);
  EXPECT_TRUE(Ticks(movie).empty());
  movie->Continue();
  EXPECT_EQ(Ticks(movie), std::vector<uint32_t>{100});
  // Media longer than the Time type holds answer its largest value.
  movie->frameCount = 100'000;
  // 100,000 frames at ten a second are 10,000 seconds, or 100,000,000,000 units, so the answer is
  // held at 2^31 - 1.
  EXPECT_EQ(movie->GetDurationTime(), 2147483647);
}

TEST_F(MovieObjectTest, AutoStartWaitsForTheStartTime) {
  for (const auto& [startTime, delay] : {std::pair{0, 50u}, std::pair{300, 300u}}) {
    // A start time of 0 still waits 50 ms; 300 ms is taken as it is.
    Movie* movie = Make("style = AutoStart; start_time = " + std::to_string(startTime) + ";");
    const auto armed = context_.ArmedFor(movie);
    ASSERT_EQ(armed.size(), 1u);
    EXPECT_EQ(armed[0].code, unsigned(kMovieTimerStart));
    EXPECT_EQ(armed[0].delay, delay);
    context_.Fire();
    EXPECT_TRUE(movie->IsPlaying());
    EXPECT_EQ(Ticks(movie), std::vector<uint32_t>{100});
    // Both rounds share one queue, so a tick left from the first movie could fire in place of the
    // second's start timer.
    movie->Stop();
  }
}

TEST_F(MovieObjectTest, AutoStartWaitsEveryHalfSecondUntilItsPreloadIsDone) {
  Movie* movie = Make("style = AutoStart;");
  // The start timer was armed at creation, so the flag is set in time for its first firing.
  movie->flags |= kObjLoadedDetached;
  context_.Fire();
  context_.Fire();
  EXPECT_FALSE(movie->IsPlaying());
  auto armed = context_.ArmedFor(movie);
  ASSERT_EQ(armed.size(), 1u);
  EXPECT_EQ(armed[0].code, unsigned(kMovieTimerStart));
  EXPECT_EQ(armed[0].delay, 500u);
  // Fired at 50 and at 50 + 500 = 550 ms, finding the flag both times. With the flag gone, the
  // third firing at 1050 ms starts the movie.
  EXPECT_EQ(context_.now, 550u);
  movie->flags &= ~kObjLoadedDetached;
  context_.Fire();
  EXPECT_EQ(context_.now, 1050u);
  EXPECT_TRUE(movie->IsPlaying());
  EXPECT_EQ(Ticks(movie), std::vector<uint32_t>{100});
  movie->Stop();
}

TEST_F(MovieObjectTest, PreloadThreadReadsTheClipItsSceneNames) {
  // The scene's movie is compiled on the worker and reads the clip there:
  // the parked movie knows its size and frames before the main thread
  // takes the scene.
  const std::string scene = folder_ / "scene.yobj";
  std::filesystem::copy_file(std::filesystem::path(WYM_TEST_DATA) / "movie" / "preloaded_film.yobj", scene);
  auto hooks = std::make_unique<WorkerNotingHooks>();
  // The store takes ownership of the hooks, so a plain pointer is kept to read them afterwards.
  WorkerNotingHooks* noting = hooks.get();
  ContentStore& store = context_.Content();
  store.hooks = std::move(hooks);
  EXPECT_EQ(root_->Preload(scene.c_str(), nullptr, "scene", nullptr, 0), nullptr);
  ThreadPreload* worker = store.FindPreloadWorker(nullptr, "scene", root_);
  ASSERT_NE(worker, nullptr);
  // Waiting comes first, since the checks below read what the worker wrote.
  worker->WaitFinish();
  EXPECT_EQ(noting->loadedOn, worker);

  NamedObject* parked = store.FindContentRecord(nullptr, "scene", root_);
  ASSERT_NE(parked, nullptr);
  auto* film = dynamic_cast<Movie*>(NamedObjectOf(parked->MyChild("film")));
  ASSERT_NE(film, nullptr);
  EXPECT_TRUE(film->flags & kObjLoadedDetached);
  EXPECT_EQ(film->player.filePath, folder_ / "clip.avi");
  EXPECT_EQ(film->pixelWidth, 20);
  EXPECT_EQ(film->pixelHeight, 12);
  EXPECT_EQ(film->frameCount, 10);
  EXPECT_FALSE(film->player.HasVideoStream()) << "the worker keeps no stream open";

  NamedObject* taken = root_->LoadContent(scene.c_str(), nullptr, "scene", nullptr, nullptr);
  // The same object comes back rather than a second load, so `film` stays valid and is played
  // below.
  ASSERT_EQ(taken, parked);
  EXPECT_EQ(taken->parent, root_);
  ASSERT_EQ(film->Start(true, false, false), 0);
  context_.Fire();
  EXPECT_EQ(ShownRed(film), 0);
  context_.Fire();
  EXPECT_EQ(ShownRed(film), 20);
  film->Stop();
}

}  // namespace
