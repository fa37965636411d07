// The sounds of particle contacts: a shield contact plays the system's
// shield sound; an object contact plays the object's own "hit_sound" only
// while the system has no shield sound, and never the system's.
#include "engine/3d/objects/particles/particle_system.h"
#include "engine/3d/three_d_module.h"
#include "engine/vector/vector_module.h"
#include "tests/media/sound_script_test.h"
#include "tests/support/compile_body.h"

namespace particle_sound_test {
namespace {

inline constexpr EngineModule kParticleSoundModules[] = {kDrawingModule, kVectorModule, k3DModule, kMediaModule};

class ParticleSounds : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterModules(kParticleSoundModules);
    // The last argument of 0 keeps a driver already chosen in the environment. The variable has to
    // be set before a sound device is opened, since OpenAL Soft reads it when it starts.
    setenv("ALSOFT_DRIVERS", "null", 0);
  }
  ParticleSounds() {
    // The loopback is asked for first, before any object that could open a device exists.
    EXPECT_TRUE(os::AudioDevice::UseLoopback(audio_test::kRate));
    context_.systemPath = folder_.Path();
    root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_.NameTable);
    context_.appModel = root_;
  }
  // The order matters: the scripts go and the context lets go of the root before the tree is
  // freed, then the queued deletions run, and only when the sound objects are gone is the device
  // closed under them.
  ~ParticleSounds() override {
    context_.ClearAllScripts();
    context_.appModel = nullptr;
    TreeNode::Free(root_);
    context_.DeleteObjectInQueue();
    CloseSoundDevice();
    os::AudioDevice::Close();
  }
  NamedObject* Child(NamedObject* parent, const char* name) { return NamedObjectOf(parent->MyChild(name)); }
  SoundObject* Sound(NamedObject* parent, const char* name) { return dynamic_cast<SoundObject*>(Child(parent, name)); }

  TempFolder folder_;
  testing_support::FakeTimerQueue<AppContext> context_;
  NamedObject* root_ = nullptr;
  std::string text_;
};

TEST_F(ParticleSounds, AnObjectContactWithAShieldSoundSetPlaysNoSoundAtAll) {
  const std::string tone = std::string(folder_ / "tone.wav");
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before the script below names it as a source. The half second of tone leaves time to see it
  // playing.
  std::ofstream(tone, std::ios::binary) << audio_test::WaveFile(
      audio_test::ToneSamples(441, audio_test::kRate / 2, 1, audio_test::kRate), 1, audio_test::kRate);
  // Both sound objects are made from the same text and file but have states of their own, so the
  // checks can tell which of them was started.
  const std::string sound = "Sound { source = \"" + tone + "\"; }";
  ASSERT_EQ(CompileBodyInto(root_,
                            "object ding : " + sound + ";\n object world : World3D { object wall : Group3D { "
                            "object hit_sound : " + sound + "; }; object jet : ParticleSystem { }; };",
                            text_),
            0);
  NamedObject* world = Child(root_, "world");
  auto* jet = dynamic_cast<ParticleSystem*>(Child(world, "jet"));
  NamedObject* wall = Child(world, "wall");
  SoundObject* ding = Sound(root_, "ding");
  SoundObject* own = Sound(wall, "hit_sound");
  ASSERT_TRUE(jet && wall && ding && own);
  // The particle lives on the stack and is not appended to the system; it is only handed to the
  // contact methods.
  ParticleNode p;
  p.v = 1;
  p.life = 1000;

  jet->scollision_sound = ding;
  jet->HitObject(&p, wall, 0);
  EXPECT_EQ(ding->State(), kSoundStopped) << "no system sound for an object contact";
  EXPECT_EQ(own->State(), kSoundStopped) << "nor the object's own while a shield sound is set";

  // This is the counterpart to the silence above: the same sound and particle do play on a shield
  // contact, so the silence did not come from a sound that cannot play.
  jet->shield = wall;
  jet->HitShield(&p, 0);
  EXPECT_EQ(ding->State(), kSoundPlaying) << "a shield contact plays the shield sound";
  EXPECT_EQ(own->State(), kSoundStopped);
  jet->shield = nullptr;
  // The sound is stopped so that the last check of its state speaks of the object contact alone.
  ding->Stop();

  jet->scollision_sound = nullptr;
  jet->HitObject(&p, wall, 0);
  EXPECT_EQ(own->State(), kSoundPlaying) << "without a shield sound the object's own plays";
  EXPECT_EQ(ding->State(), kSoundStopped);
  own->Stop();
}

}  // namespace
}  // namespace particle_sound_test
