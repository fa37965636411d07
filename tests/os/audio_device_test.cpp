/*
 * Renders the audio device through a loopback, so levels, pitch and playback state are checked on
 * computed frames with no sound hardware. The fixture opens the loopback before a test creates its
 * contexts and closes it after those locals are gone. Time advances by the frames a test renders,
 * so kRate frames stand for one second. The last test opens and closes the device itself, because
 * it checks when the device refuses.
 */
#include "engine/os/audio_device.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/audio_loopback.h"

namespace {

using audio_test::kRate;
using audio_test::Render;
using audio_test::ToneSamples;

class AudioDeviceLoopback : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(os::AudioDevice::UseLoopback(kRate)); }
  void TearDown() override { os::AudioDevice::Close(); }

  // Loads one second of tone, which holds whole cycles for a whole number of hertz, so the loop
  // joins without a jump. Looping itself is chosen later by Play(true).
  static std::unique_ptr<os::AudioSource> LoopingTone(os::AudioContext& context, double hertz) {
    auto source = os::AudioSource::Create(context);
    const std::vector<uint8_t> tone = ToneSamples(hertz, kRate);
    // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function that yields
    // a value.
    EXPECT_TRUE(source->Load({1, 16, kRate}, tone));
    return source;
  }
};

TEST_F(AudioDeviceLoopback, MixesEveryContextOfTheDevice) {
  auto first = os::AudioContext::Create();
  auto second = os::AudioContext::Create();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(os::AudioDevice::ContextCount(), 2);
  auto low = LoopingTone(*first, 441);
  auto high = LoopingTone(*second, 882);
  low->Play(true);
  const double alone = Render(kRate / 2).Rms(0);
  high->Play(true);
  const double both = Render(kRate / 2).Rms(0);
  // Rules out silence, which would make the ratio below meaningless.
  EXPECT_GT(alone, 0.1);
  // Two uncorrelated tones of equal level add in power.
  EXPECT_NEAR(both / alone, std::sqrt(2.0), 0.05);
}

TEST_F(AudioDeviceLoopback, GainScalesAndStopSilences) {
  auto context = os::AudioContext::Create();
  ASSERT_TRUE(context);
  auto source = LoopingTone(*context, 441);
  source->Play(true);
  const double full = Render(kRate / 4).Rms(0);
  source->SetGain(0.25f);
  Render(1024);  // the gain change fades in
  const double quarter = Render(kRate / 4).Rms(0);
  EXPECT_NEAR(quarter / full, 0.25, 0.01);
  source->Stop();
  // The stop shows in the state before another frame is rendered.
  EXPECT_EQ(source->State(), os::AudioState::kStopped);
  Render(1024);
  EXPECT_TRUE(Render(kRate / 10).Silent());
}

TEST_F(AudioDeviceLoopback, PitchMultipliesTheFrequency) {
  auto context = os::AudioContext::Create();
  ASSERT_TRUE(context);
  auto source = LoopingTone(*context, 441);
  source->SetPitch(1.5f);
  source->Play(true);
  EXPECT_NEAR(Render(kRate).Frequency(), 661.5, 3);
}

TEST_F(AudioDeviceLoopback, NonLoopingSourceStopsAtItsEnd) {
  auto context = os::AudioContext::Create();
  auto source = os::AudioSource::Create(*context);
  const std::vector<uint8_t> tone = ToneSamples(441, kRate / 10);
  ASSERT_TRUE(source->Load({1, 16, kRate}, tone));
  source->Play(false);
  EXPECT_EQ(source->State(), os::AudioState::kPlaying);
  // The tone lasts a tenth of a second, so its end falls inside this fifth.
  Render(kRate / 5);
  EXPECT_EQ(source->State(), os::AudioState::kStopped);
}

TEST_F(AudioDeviceLoopback, RefusesLayoutsItCannotPlay) {
  auto context = os::AudioContext::Create();
  auto source = os::AudioSource::Create(*context);
  // The same bytes serve all three calls, so the format alone decides the refusal.
  const std::vector<uint8_t> bytes(64);
  EXPECT_FALSE(source->Load({3, 16, kRate}, bytes));
  EXPECT_FALSE(source->Load({1, 12, kRate}, bytes));
  EXPECT_FALSE(source->Load({1, 16, 0}, bytes));
  EXPECT_FALSE(source->Loaded());
}

TEST_F(AudioDeviceLoopback, StreamPlaysItsQueueAndCountsFrames) {
  auto context = os::AudioContext::Create();
  auto stream = os::AudioStream::Create(*context, 2);
  ASSERT_TRUE(stream);
  const std::vector<uint8_t> tone = ToneSamples(441, kRate / 10);
  EXPECT_TRUE(stream->Queue({1, 16, kRate}, tone));
  EXPECT_TRUE(stream->Queue({1, 16, kRate}, tone));
  EXPECT_FALSE(stream->Queue({1, 16, kRate}, tone));  // both buffers are out
  stream->Play();
  EXPECT_GT(Render(kRate / 20).Rms(0), 0.1);
  EXPECT_EQ(stream->PlayedFrames(), kRate / 20);
  // Now 3/20 of a second is rendered: the first buffer (2/20) is finished and the second is half
  // played.
  Render(kRate / 10);
  EXPECT_EQ(stream->FreeBuffers(), 1);  // the first came back
  EXPECT_EQ(stream->Pending(), 1);
  Render(kRate / 10);
  // 5/20 were rendered but 4/20 were queued; the silence after the end is not counted.
  EXPECT_EQ(stream->PlayedFrames(), kRate / 5);
  EXPECT_EQ(stream->State(), os::AudioState::kStopped);  // ran dry
  stream->Stop();
  EXPECT_EQ(stream->FreeBuffers(), 2);
  EXPECT_EQ(stream->PlayedFrames(), 0);
}

TEST(AudioDeviceClosed, LoopbackRefusedWhileContextsLive) {
  ASSERT_TRUE(os::AudioDevice::UseLoopback(kRate));
  {
    // A living context blocks the switch; leaving this scope releases it.
    auto context = os::AudioContext::Create();
    EXPECT_FALSE(os::AudioDevice::UseLoopback(kRate));
  }
  EXPECT_EQ(os::AudioDevice::ContextCount(), 0);
  os::AudioDevice::Close();
  std::vector<float> frames(8);
  EXPECT_FALSE(os::AudioDevice::RenderLoopback(frames));
}

}  // namespace
