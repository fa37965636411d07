// The volume words of the wave and music outputs: kept by the engine, read
// and set by the library's speaker built-ins, and heard as gains.
#include "engine/media/sound/output_volume.h"

#include <gtest/gtest.h>

#include "tests/media/sound_script_test.h"

namespace {

using sound_test::kRate;
using sound_test::Render;

class OutputVolumes : public sound_test::SoundScriptTest {
 protected:
  OutputVolumes() { Reset(); }
  ~OutputVolumes() override { Reset(); }
  static void Reset() {
    SetWaveOutVolume(0xFFFF, 0xFFFF);
    SetMidiOutVolume(0xFFFF, 0xFFFF);
  }
  // What the script statement leaves in the log.
  std::string Said(const std::string& statements) {
    NamedObject* runner = Make("run", "Object { func Go() { " + statements + " } }");
    Run(runner, "Go");
    runner->RemoveForDelete();
    TreeNode::Free(runner);
    return Log();
  }
};

TEST_F(OutputVolumes, SpeakerBuiltInsReadAndSetTheHalves) {
  EXPECT_EQ(Said("log.text = StrValueOf(GetSpeakerVolume());"), "65535");
  EXPECT_EQ(Said("SetSpeakerVolume(1000, 2000, 1); log.text = StrValueOf(GetSpeakerVolume()) + \" \" + "
                 "StrValueOf(GetSpeakerVolume(1, 0)) + \" \" + StrValueOf(GetSpeakerVolume(2));"),
            "1000 2000 65535");
  // A left-out half keeps its value; device type 0 sets both outputs.
  EXPECT_EQ(Said("SetSpeakerVolume(-1, 300); log.text = StrValueOf(GetSpeakerVolume(1)) + \" \" + "
                 "StrValueOf(GetSpeakerVolume(1, 0)) + \" \" + StrValueOf(GetSpeakerVolume(2, 0));"),
            "1000 300 300");
  EXPECT_EQ(GetMidiOutVolume(true), 65535);
}

TEST_F(OutputVolumes, TheWaveWordIsHeardAsAGain) {
  const std::string tone = Tone("tone.wav", kRate / 10);
  SoundObject* sound = MakeSound("s", "source = \"" + tone + "\";");
  ASSERT_TRUE(sound && sound->Play(nullptr, true));
  Render(1024);
  const double full = Render(kRate / 4).Rms(0);
  Said("SetSpeakerVolume(16384, 16384, 1);");
  Render(2048);
  EXPECT_NEAR(Render(kRate / 4).Rms(0) / full, 16384.0 / 65535, 0.01);
  // The volume factor scales the reference volume (the left half) into both.
  Said("SetVolumeFactor(0.5);");
  EXPECT_EQ(GetWaveOutVolume(true), 8192);
  EXPECT_EQ(GetWaveOutVolume(false), 8192);
  Render(2048);
  EXPECT_NEAR(Render(kRate / 4).Rms(0) / full, 8192.0 / 65535, 0.01);
}

}  // namespace
