// The previews of sound files that the file information panel makes through
// the media module: made stopped, played, paused and played on from where
// they stood, and stopped at their start.
#include <gtest/gtest.h>

#include "engine/script/module_registry.h"
#include "tests/media/sound_script_test.h"

namespace {

using audio_test::kRate;
using audio_test::Render;
using sound_test::SoundScriptTest;

using MediaPreviews = SoundScriptTest;

TEST_F(MediaPreviews, ASoundPreviewPlaysPausesAndRewinds) {
  const MediaPreviewHooks hooks = RegisteredMediaPreviewHooks();
  ASSERT_TRUE(hooks.make && hooks.play && hooks.pause && hooks.rewind);
  auto* sound = dynamic_cast<SoundObject*>(hooks.make(Tone("tone.wav", kRate).c_str(), false, root_));
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->State(), kSoundStopped);
  hooks.play(sound);
  EXPECT_EQ(sound->State(), kSoundPlaying);
  Render(1024);
  EXPECT_GT(Render(kRate / 10).Rms(0), 0.1);
  hooks.pause(sound);
  EXPECT_EQ(sound->State(), kSoundPaused);
  hooks.play(sound);
  EXPECT_EQ(sound->State(), kSoundPlaying) << "a later Play plays again";
  hooks.rewind(sound);
  EXPECT_EQ(sound->State(), kSoundStopped);
  EXPECT_EQ(hooks.make(nullptr, false, root_), nullptr);
}

}  // namespace
