/*
 * Drives an animated image through its commands, timer events and frame edits, and checks the
 * frame it lands on, the number it answers and how often it tells that the sequence has ended. The
 * objects are made by compiling small scripts, whose OnSectionEnd handler counts the events in an
 * attribute that the tests read back. Pictures are written to a temporary folder, or read from the
 * test data, and reach the object through its pixmap as a stream of frames. Timers are not waited
 * for: the script host records them in a list, and the tests call WhenTimerEvent themselves.
 * Frames are counted from 0, while commands answer with the frame plus one.
 */
#include "engine/platform/image/objects/animate_image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/pixels/image_stream.h"
#include "engine/pixels/image_struct.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/image/objects/image_object_class.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/kernel_types.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/files/image_files_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using image_files_testing::BmpBytes;
using image_files_testing::GifBytes;
using image_files_testing::TestServices;
using testing_support::DrawableScriptHost;

class AnimateImageTest : public ::testing::Test {
 protected:
  AnimateImageTest() {
    DefineImageTypes();
    InitializeImageObjectClasses();
  }
  // This body runs before the members are destroyed, so the script objects are freed while the
  // services, the folder and the host still exist.
  ~AnimateImageTest() override { host.Root()->FreeChildren(); }

  // An animated image that counts its "OnSectionEnd" events in "ends",
  // showing the file (none when empty).
  AnimateImage* Animated(const std::string& file, const std::string& name = "anim") {
    // With no file the pixmap attribute is left out altogether, which gives an object without a
    // picture rather than one whose file failed to load.
    const std::string pixmap = file.empty() ? "" : "pixmap = \"" + file + "\";";
    const std::string body =
        "object " + name + ": AnimateImage { " + pixmap + " ends: Int = 0; func OnSectionEnd() { ends = ends + 1; } }";
    if (host.Compile(body) != 0) return nullptr;
    return dynamic_cast<AnimateImage*>(NamedObjectOf(host.Root()->MyChild(name.c_str())));
  }
  AnimateImage* ThreeFrames() { return Animated(WriteFile("three.gif", GifBytes(3))); }

  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = folder / name;
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the path is handed to a script.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Answers -1 if the object has no such attribute, which cannot be mistaken for a count of 0.
  static int SectionEnds(AnimateImage* image) {
    TaggedValue value;
    return image->GetAttributeValue("ends", value) ? value.value.i : -1;
  }
  // The object must have a pixmap, because it is used here without a check. The stream still
  // belongs to the pixmap data, so callers must not delete it.
  static ImageStream* Stream(AnimateImage* image) {
    return static_cast<ImageStream*>(image->pixmap->GetDataInType(KernelType(kKernelImageStream)));
  }
  // This is the host's own list and not a copy: clearing it in a test really removes the recorded
  // timers.
  std::vector<testing_support::DrawableScriptContext::Timer>& Timers() { return host.Context().timers; }

  DrawableScriptHost host;
  TestServices services;
  TempFolder folder;
};

TEST_F(AnimateImageTest, TheClassIsAnImageThatAnimates) {
  AnimateImage* image = Animated("");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->ObjTag(), 16781313u);
  EXPECT_EQ(image->interval, 50);
  EXPECT_EQ(image->startDelay, -1);
  EXPECT_TRUE(InClassNamed(image, "Image"));
  List<NamedObject*> animations;
  // The object answers with itself and also adds itself to the list, so the list holds one entry
  // afterwards.
  EXPECT_EQ(image->IsAnimateObj(animations), image);
  EXPECT_EQ(animations.Size(), 1u);
  // Nothing to show: every command answers -1 and nothing is raised.
  EXPECT_EQ(image->ExecuteAnimation(kAnimateNext), -1);
  EXPECT_EQ(image->ExecuteAnimation(kAnimateGoto, 3), -1);
  EXPECT_EQ(image->GetImageNumber(), 0);
  EXPECT_EQ(SectionEnds(image), 0);
}

TEST_F(AnimateImageTest, CommandsMoveThroughTheFramesAndTellWhereTheSequenceStartsOver) {
  AnimateImage* image = ThreeFrames();
  ASSERT_TRUE(image);
  ASSERT_EQ(image->GetImageNumber(), 3);
  // Next and Step wrap from frame 2 to 0 and raise the event, while Back wraps from 0 to 2 without
  // it. End raises it only when the frame was not yet the last. Goto keeps the number as given and
  // raises it when that number is a multiple of 3: 6 and 0 do, 4 does not. Code 8 is no command
  // here, so frame 1 stays and the answer is 2. From 6, Next gives 7 mod 3 = 1.
  const struct {
    int from;
    unsigned short code;
    int frame;  // of Goto
    int result;
    int current;
    int ends;
  } cases[] = {
      {0, kAnimateNext, 0, 2, 1, 0}, {2, kAnimateNext, 0, 1, 0, 1},  {2, kAnimateStep, 0, 1, 0, 1},
      {0, kAnimateBack, 0, 3, 2, 0}, {2, kAnimateBack, 0, 2, 1, 0},  {0, kAnimateEnd, 0, 3, 2, 1},
      {2, kAnimateEnd, 0, 3, 2, 0},  {2, kAnimateBegin, 0, 1, 0, 0}, {1, kAnimateGoto, 6, 7, 6, 1},
      {1, kAnimateGoto, 4, 5, 4, 0}, {1, kAnimateGoto, 0, 1, 0, 1},  {1, 8, 0, 2, 1, 0},
      {6, kAnimateNext, 0, 2, 1, 0},
  };
  for (const auto& c : cases) {
    image->currentFrame = c.from;
    // The counter runs on through all rows, so each row compares only the difference.
    const int before = SectionEnds(image);
    const int result =
        c.code == kAnimateGoto ? image->ExecuteAnimation(c.code, c.frame) : image->ExecuteAnimation(c.code);
    EXPECT_EQ(result, c.result) << c.from << " " << c.code;
    EXPECT_EQ(image->currentFrame, c.current) << c.from << " " << c.code;
    EXPECT_EQ(SectionEnds(image) - before, c.ends) << c.from << " " << c.code;
  }
}

TEST_F(AnimateImageTest, AFramePastTheEndShowsTheFirstAndBecomesIt) {
  AnimateImage* image = ThreeFrames();
  ASSERT_TRUE(image);
  // Goto stores 6 and answers 7. Fetching the picture is what puts the current frame back to 0, so
  // the order of the next two checks matters.
  EXPECT_EQ(image->ExecuteAnimation(kAnimateGoto, 6), 7);
  EXPECT_EQ(image->GetPixmapImageStruct(), Stream(image)->Frame(0));
  EXPECT_EQ(image->currentFrame, 0);
  image->ExecuteAnimation(kAnimateGoto, -4);  // before the first: the same
  EXPECT_EQ(image->GetPixmapImageStruct(), Stream(image)->Frame(0));
  EXPECT_EQ(image->currentFrame, 0);
  image->ExecuteAnimation(kAnimateGoto, 2);
  EXPECT_EQ(image->GetPixmapImageStruct(), Stream(image)->Frame(2));
  // Far frames neither overflow nor reach a frame that is not there.
  EXPECT_EQ(image->ExecuteAnimation(kAnimateGoto, 2147483647), 2147483647);
  EXPECT_EQ(image->ExecuteAnimation(kAnimateNext), 3);  // 2147483648 mod 3 is 2
  // The lowest int is written as a subtraction because 2147483648 by itself is not an int. Back
  // from there must not subtract past the limit; it lands on the last frame, 2, and answers 3.
  image->ExecuteAnimation(kAnimateGoto, -2147483647 - 1);
  EXPECT_EQ(image->ExecuteAnimation(kAnimateBack), 3);
}

TEST_F(AnimateImageTest, PlayingStepsOnTheFrameTimerUntilStopped) {
  AnimateImage* image = ThreeFrames();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->ExecuteAnimation(kAnimatePlay), 1);
  ASSERT_EQ(Timers().size(), 1u);
  EXPECT_EQ(Timers()[0].code, 8u);
  EXPECT_EQ(Timers()[0].interval, 50u);
  image->ExecuteAnimation(kAnimatePlay);  // already playing: no second timer
  EXPECT_EQ(Timers().size(), 1u);
  // The third event goes from frame 2 to 0, which raises the first section end. The counts in ends
  // are running totals, so the fourth entry is still 1.
  const int shown[] = {1, 2, 0, 1};
  const int ends[] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    Timers().clear();  // the one-shot event has fired
    image->WhenTimerEvent(kAnimateTimerFrame, nullptr);
    EXPECT_EQ(image->currentFrame, shown[i]) << i;
    EXPECT_EQ(SectionEnds(image), ends[i]) << i;
    EXPECT_EQ(Timers().size(), 1u) << i;  // armed for one more interval
  }
  // Stopping keeps the position: the frame is 1, so the answer is 2. It also takes the waiting
  // timer away.
  EXPECT_EQ(image->ExecuteAnimation(kAnimateStop), 2);
  EXPECT_TRUE(Timers().empty());
  EXPECT_EQ(image->playing, 0);
  image->WhenTimerEvent(kAnimateTimerFrame, nullptr);  // one late event steps once, without arming
  EXPECT_EQ(image->currentFrame, 2);
  EXPECT_TRUE(Timers().empty());
  // Begin ends playback as well as rewinding, so the timer armed by this Play has to be gone
  // afterwards.
  image->ExecuteAnimation(kAnimatePlay);
  EXPECT_EQ(image->ExecuteAnimation(kAnimateBegin), 1);
  EXPECT_TRUE(Timers().empty());
  EXPECT_EQ(image->playing, 0);
}

TEST_F(AnimateImageTest, TheDelayedStartStartsPlaying) {
  AnimateImage* image = ThreeFrames();
  ASSERT_TRUE(image);
  // The start event goes through to playing: it sets the flag and arms the frame timer, just as
  // the Play command does.
  image->WhenTimerEvent(kAnimateTimerStart, nullptr);
  EXPECT_EQ(image->playing, 1);
  ASSERT_EQ(Timers().size(), 1u);
  EXPECT_EQ(Timers()[0].code, 8u);
}

TEST_F(AnimateImageTest, StreamsWithoutFramesAnswerZeroAndStepsOnlyTell) {
  AnimateImage* image = Animated("");
  ASSERT_TRUE(image);
  // An empty stream is registered by hand, so there is a picture without any frame. Commands then
  // answer 0, unlike the -1 given when there is no pixmap at all.
  image->pixmap = services.pool->RegisterData(nullptr, NewImageStream(), KernelType(kKernelImageStream), image);
  ASSERT_TRUE(image->pixmap);
  EXPECT_EQ(image->ExecuteAnimation(kAnimateNext), 0);
  EXPECT_EQ(image->ExecuteAnimation(kAnimateGoto, 6), 0);
  EXPECT_EQ(SectionEnds(image), 0);
  EXPECT_EQ(image->GetPixmapImageStruct(), nullptr);
  // Even with no frame to move to, a step forward raises the section end. The step back after it
  // does not, so the count stays at 1.
  image->DoAnimationStep(0, kAnimateStepNext);
  EXPECT_EQ(SectionEnds(image), 1);
  image->DoAnimationStep(0, kAnimateStepPrevious);
  EXPECT_EQ(SectionEnds(image), 1);
}

TEST_F(AnimateImageTest, AnimationStepsGoBackForwardOrToAFrame) {
  AnimateImage* image = ThreeFrames();
  ASSERT_TRUE(image);
  // The step is either one of the two named directions or a frame number: in the last row, 2 means
  // frame 2.
  const struct {
    int from;
    int step;
    int current;
    int ends;
  } cases[] = {{0, kAnimateStepPrevious, 2, 0},
               {2, kAnimateStepPrevious, 1, 0},
               {1, kAnimateStepNext, 2, 0},
               {2, kAnimateStepNext, 0, 1},
               {0, 2, 2, 0}};
  for (const auto& c : cases) {
    image->currentFrame = c.from;
    image->state &= ~kDrawStateChanged;
    const int before = SectionEnds(image);
    image->DoAnimationStep(c.from, c.step);
    EXPECT_EQ(image->currentFrame, c.current) << c.from << " " << c.step;
    EXPECT_EQ(SectionEnds(image) - before, c.ends) << c.from << " " << c.step;
  }
  // The same frame again marks nothing for redrawing.
  image->state &= ~kDrawStateChanged;
  // The last row left frame 2 current, so this call changes nothing, while the later SetFrame(1)
  // is a real change and sets the flag.
  image->SetFrame(image->currentFrame, true);
  EXPECT_FALSE(image->state & kDrawStateChanged);
  image->SetFrame(1, true);
  EXPECT_TRUE(image->state & kDrawStateChanged);
}

TEST_F(AnimateImageTest, TheStartFrameIsADelayAtTheFrameRate) {
  AnimateImage* image = Animated("");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->AnimateStartFrame(0), 1.0f);  // no delay
  // Start frame 11 means ten frames of waiting: 10 x 50 ms = 500, and back again 500 / 50 + 1 =
  // 11. A rate of 0 uses the object's own interval; a rate of 10 makes each frame 100 ms and the
  // delay 1000.
  image->SetAnimateStartFrame(11, 0);
  EXPECT_EQ(image->startDelay, 500);
  EXPECT_EQ(image->AnimateStartFrame(0), 11.0f);
  image->SetAnimateStartFrame(11, 10);
  EXPECT_EQ(image->startDelay, 1000);
  image->interval = 0;  // 20 frames a second
  // With no interval the rate falls back to 20 a second, or 50 ms a frame: (3 - 1) x 50 = 100.
  image->SetAnimateStartFrame(3, 0);
  EXPECT_EQ(image->startDelay, 100);
  EXPECT_EQ(image->AnimateStartFrame(0), 3.0f);
  image->SetAnimateStartFrame(0, 0);
  EXPECT_LT(image->startDelay, 0);
  image->SetAnimateStartFrame(2147483647, 1e-30f);  // kept within int
  EXPECT_EQ(image->startDelay, 2147483647);
}

TEST_F(AnimateImageTest, FramesAreInsertedAndRemovedAtTheCurrentOne) {
  AnimateImage* image = ThreeFrames();
  ASSERT_TRUE(image);
  ImageStream* stream = Stream(image);
  image->currentFrame = 1;
  ImageStruct* current = stream->Frame(1);
  // Index -1 stands for the current frame, here 1. With no picture given, the last argument
  // chooses between a copy of the current frame and a blank one.
  EXPECT_EQ(image->InsertOneFrame(-1, nullptr, true), 1);
  ASSERT_EQ(image->GetImageNumber(), 4);
  EXPECT_NE(stream->Frame(1), current);  // a copy, before the frame it copies
  EXPECT_EQ(stream->Frame(1)->Width(), current->Width());
  EXPECT_EQ(stream->Frame(2), current);
  // Index 9 is past the end, so the frame is appended at 4, the count before the call.
  EXPECT_EQ(image->InsertOneFrame(9, nullptr, false), 4);  // a blank frame at the end
  EXPECT_EQ(image->GetImageNumber(), 5);
  ImageStruct* removed = nullptr;
  // The copy at index 1 is taken out and handed to the caller, who has to delete it. The frame it
  // was copied from moves back from 2 to 1.
  EXPECT_EQ(image->DeleteOneFrame(-1, removed), 1);
  ASSERT_TRUE(removed);
  DeleteImageStruct(removed);
  EXPECT_EQ(stream->Frame(1), current);
  // An index out of range removes nothing and clears the pointer, which until here still held the
  // address of the deleted frame.
  EXPECT_EQ(image->DeleteOneFrame(7, removed), -1);
  EXPECT_EQ(removed, nullptr);
  // Without a picture the index comes back and nothing is taken.
  AnimateImage* empty = Animated("", "empty");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->InsertOneFrame(3, nullptr, true), 3);
  EXPECT_EQ(empty->DeleteOneFrame(2, removed), 2);
}

TEST_F(AnimateImageTest, TheCheckedInPictureShowsARedAGreenAndABlueFrame) {
  AnimateImage* image = Animated(std::string(WYM_TEST_DATA) + "/image_objects/three_frames.gif");
  ASSERT_TRUE(image);
  ASSERT_EQ(image->GetImageNumber(), 3);
  const float colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int frame = 0; frame < 3; ++frame) {
    image->currentFrame = frame;
    ImageStruct* shown = image->GetPixmapImageStruct();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Width(), 8);
    float colour[4] = {};
    // The pixel at 7, 7 is in the far corner of an 8 wide frame, so the frame has to be decoded to
    // its edge. Only the first three channels are compared.
    ASSERT_TRUE(shown->GetPixelColor(7, 7, colour, false));
    for (int channel = 0; channel < 3; ++channel) EXPECT_EQ(colour[channel], colours[frame][channel]) << frame;
  }
}

TEST_F(AnimateImageTest, APlainPictureIsOneFrame) {
  AnimateImage* image = Animated(WriteFile("plain.bmp", BmpBytes(4, 3, 10, 20, 30)));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->GetImageNumber(), 1);
  EXPECT_EQ(image->RawSize().w, 4);
  // With one frame the next one is the same again: the answer is 1, and the step counts as the end
  // of the sequence.
  EXPECT_EQ(image->ExecuteAnimation(kAnimateNext), 1);
  EXPECT_EQ(SectionEnds(image), 1);
}

// A plain image showing the same GIF reads its first frame without
// turning the shared stream into that one picture: the animation keeps
// every frame and goes on stepping.
TEST_F(AnimateImageTest, APlainImageSharingTheGifLeavesTheAnimationItsFrames) {
  const std::string gif = WriteFile("shared.gif", GifBytes(3));
  ASSERT_EQ(host.Compile("object still: Image { pixmap = \"" + gif + "\"; }"), 0);
  AnimateImage* moving = Animated(gif);
  ASSERT_TRUE(moving);
  auto* still = dynamic_cast<ImageObject*>(NamedObjectOf(host.Root()->MyChild("still")));
  ASSERT_TRUE(still);
  // Both objects must hold the same pixmap data, or the rest of the test would pass without any
  // sharing.
  ASSERT_EQ(still->pixmap, moving->pixmap);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ImageStruct* shown = still->GetPixmapImageStruct();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown, Stream(moving)->Frame(0));
    EXPECT_EQ(moving->GetImageNumber(), 3);
    // Frame 1 answers 2 in the first round and frame 2 answers 3 in the second. The sequence never
    // starts over, so no section end is counted.
    EXPECT_EQ(moving->ExecuteAnimation(kAnimateNext), 2 + round);
  }
  EXPECT_EQ(still->GetPixmapImageStruct(), Stream(moving)->Frame(0));
  EXPECT_EQ(SectionEnds(moving), 0);
}

}  // namespace
