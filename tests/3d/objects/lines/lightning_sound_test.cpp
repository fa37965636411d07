// A lightning's sound follows its flash: played when the flash starts
// running, stopped when it stops, and stopped when the lightning goes.
#include <gtest/gtest.h>

#include "engine/3d/objects/lines/lightning.h"
#include "engine/3d/three_d_module.h"
#include "engine/animation/animation_module.h"
#include "engine/animation/animators/animate_flashing.h"
#include "engine/files/files_module.h"
#include "engine/vector/vector_module.h"
#include "tests/media/sound_script_test.h"

namespace {

using sound_test::kRate;

constexpr EngineModule kLightningSoundModules[] = {kDrawingModule, kFilesModule, kVectorModule,
                                                   kAnimationModule, kMediaModule, k3DModule};

class LightningSoundTest : public sound_test::SoundScriptTest {
 protected:
  static void SetUpTestSuite() {
    RegisterModules(kLightningSoundModules);
    // OpenAL Soft's null driver needs no sound hardware. The last argument, 0, leaves a value
    // already set in the environment alone.
    setenv("ALSOFT_DRIVERS", "null", 0);
  }

  Lightning* BoltWithSound() {
    SoundObject* thunder = MakeSound("thunder", "source = \"" + Tone("thunder.wav", kRate) + "\";");
    auto* bolt = dynamic_cast<Lightning*>(Make("bolt", "Lightning { }"));
    if (!thunder || !bolt) return nullptr;
    bolt->sound = thunder;
    // The sound learns that the bolt refers to it, matching the pointer set just before.
    thunder->AddRefObject(bolt);
    return bolt;
  }
  static void Run(Lightning& bolt, bool running) {
    auto* flash = dynamic_cast<AnimateFlashing*>(bolt.flash_animate);
    flash->running = running;
    flash->frame = 1;
    // The fields are written directly, so the lightning hears of the change only through this
    // call, which takes the animator itself as the changed member.
    bolt.WhenAttributeChanged(flash);
  }
};

TEST_F(LightningSoundTest, TheSoundPlaysWhileTheFlashRuns) {
  Lightning* bolt = BoltWithSound();
  ASSERT_NE(bolt, nullptr);
  auto* thunder = dynamic_cast<SoundObject*>(bolt->sound);
  EXPECT_EQ(thunder->State(), kSoundStopped);
  Run(*bolt, true);
  EXPECT_EQ(thunder->State(), kSoundPlaying);
  Run(*bolt, false);
  EXPECT_EQ(thunder->State(), kSoundStopped);
  // The flash is started again so that the sound is playing when the lightning goes; otherwise the
  // last check would prove nothing.
  Run(*bolt, true);
  EXPECT_EQ(thunder->State(), kSoundPlaying);
  // The lightning going away stops its sound.
  bolt->RemoveForDelete();
  TreeNode::Free(bolt);
  // The sound is read through the pointer taken at the start, since the bolt is already freed and
  // its member can no longer be used.
  EXPECT_EQ(thunder->State(), kSoundStopped);
}

}  // namespace
