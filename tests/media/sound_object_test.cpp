// Sound objects heard through the loopback device: the kind an extension
// chooses, gains of the volume table, pitch, the end poll with its
// "OnSoundStop", automatic starts and the effect-sound hooks.
#include "engine/media/sound/sound_object.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "engine/media/sound/output_volume.h"
#include "engine/os/display.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/script/module_registry.h"
#include "tests/media/sound_script_test.h"

namespace {

using sound_test::kRate;
using sound_test::Render;
using SoundObjects = sound_test::SoundScriptTest;

// Upper and lower case are treated alike. Only the extension of the last path part counts, so
// "dir.wav/j" has no kind. A longer extension does not pass for a shorter one in "f.aux", though
// "k.wave" is accepted as a wave. A null path is allowed and has no kind.
TEST(SoundKinds, ExtensionsChooseHowAFilePlays) {
  const struct {
    const char* path;
    uint16_t kind;
  } cases[] = {{"a.Wav", kSoundKindWave},   {"b.MIDI", kSoundKindDevice}, {"c.aiff", kSoundKindMedia},
               {"d.au", kSoundKindMedia},   {"e.AU", kSoundKindMedia},    {"f.aux", kSoundKindNone},
               {"g.ogg", kSoundKindNone},   {"h.rmi", kSoundKindDevice},  {"i.cda", kSoundKindDevice},
               {"dir.wav/j", kSoundKindNone}, {"k.wave", kSoundKindWave}, {nullptr, kSoundKindNone}};
  // A null path must not be streamed as a C string, so the message names it instead.
  for (const auto& c : cases) EXPECT_EQ(SoundKindOfPath(c.path), c.kind) << (c.path ? c.path : "null");
}

TEST(SoundKinds, VolumeTableGivesGains) {
  EXPECT_FLOAT_EQ(SoundVolumeGain(1), 1);
  EXPECT_FLOAT_EQ(SoundVolumeGain(0), 0);
  EXPECT_NEAR(SoundVolumeGain(0.9f), 0.3162278f, 1e-6);
  EXPECT_NEAR(SoundVolumeGain(0.5f), 0.0031623f, 1e-7);
  EXPECT_FLOAT_EQ(SoundVolumeGain(1.5f), 1);
}

// The script writes the answer of Play to the log as text, so the failure is seen as a script
// would see it, and the sound must still be stopped afterwards.
TEST_F(SoundObjects, PlayOfAnUnknownKindAnswersFalse) {
  const std::string aux = Clip("noise.aux", "RIFF");
  NamedObject* sound = Make("s", "Sound { func Try() { log.text = StrValueOf(Play(\"" + aux + "\", False)); } }");
  ASSERT_TRUE(Run(sound, "Try"));
  EXPECT_EQ(Log(), "False");
  EXPECT_EQ(static_cast<SoundObject*>(sound)->State(), kSoundStopped);
}

TEST_F(SoundObjects, LoopingToneSoundsAtTheTableGainAndStopsSilently) {
  const std::string tone = Tone("tone.wav", kRate / 10);
  SoundObject* full = MakeSound("full", "source = \"" + tone + "\";");
  ASSERT_TRUE(full && full->Play(nullptr, true));
  Render(1024);
  // Measured at full volume, so that the quiet sound can be judged by a ratio that does not depend
  // on how loud the tone in the file is.
  const double reference = Render(kRate / 2).Rms(0);
  EXPECT_GT(reference, 0.1);
  full->Stop();
  // A script sets the volume and plays: the gain of 0.9 is 10^-0.5.
  SoundObject* quiet = MakeSound("quiet", "source = \"" + tone +
                                              "\"; intensity = 0.9; func OnSoundStop() { log.text = \"stopped\"; } "
                                              "func Go() { Play(\"\", True); }");
  ASSERT_TRUE(Run(quiet, "Go"));
  EXPECT_EQ(quiet->State(), kSoundPlaying);
  Render(1024);
  EXPECT_NEAR(Render(kRate / 2).Rms(0) / reference, 0.3162278, 0.01);
  quiet->Stop();
  Render(1024);
  EXPECT_TRUE(Render(kRate / 10).Silent());
  // Long enough for an end poll to run, if one were still armed after the Stop.
  context_.RunUntil(5000);
  EXPECT_EQ(Log(), "") << "Stop raises no event";
}

TEST_F(SoundObjects, NonLoopingSoundRaisesOnSoundStopOnceAtItsEnd) {
  const std::string tone = Tone("short.wav", kRate / 5);
  NamedObject* sound = Make("s", "Sound { source = \"" + tone +
                                     "\"; func OnSoundStop() { log.text = log.text + \"stop;\"; } "
                                     "func Go() { log.text = StrValueOf(Play(\"\", False)) + \";\"; } }");
  ASSERT_TRUE(Run(sound, "Go"));
  EXPECT_EQ(Log(), "True;");
  context_.RunUntil(1000);  // the first poll finds it playing
  EXPECT_EQ(Log(), "True;");
  // Half a second is rendered for a clip of a fifth, so the device has played it out. The script
  // learns of it only when the clock moves on in the next line.
  Render(kRate / 2);
  context_.RunUntil(5000);
  EXPECT_EQ(Log(), "True;stop;");
  EXPECT_EQ(static_cast<SoundObject*>(sound)->State(), kSoundStopped);
  // Once the end has been reported, the poll must not stay armed, or it would go on running for a
  // stopped sound.
  EXPECT_TRUE(context_.ArmedFor(sound).empty());
}

// An AU file (big-endian 16-bit PCM) of a 441 Hz tone.
std::string AuTone(int frames) {
  const std::vector<uint8_t> little = audio_test::ToneSamples(441, frames);
  std::string file = ".snd";
  // The header is the tag and these five words: its own size (4 + 5 * 4 = 24), the bytes of sample
  // data, the encoding 3 for 16-bit linear PCM, the sample rate and one channel. The shifts from
  // 24 down to 0 write the highest byte first.
  for (uint32_t word : {24u, uint32_t(little.size()), 3u, uint32_t(kRate), 1u})
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(char((word >> shift) & 0xFF));
  // The tone comes as little-endian samples, so the two bytes of each are swapped.
  for (size_t i = 0; i + 1 < little.size(); i += 2) file += {char(little[i + 1]), char(little[i])};
  return file;
}

// Messages posted to the loop go where the main loop sends them.
void DeliverPosted(os::Display& display, AppContext& context) {
  // Messages are taken until none is waiting and are handled on the calling thread. The media
  // tests call this to let the script hear what a sound's worker has posted.
  os::Event message;
  while (display.Loop().Peek(message)) context.ProcessThreadMessage(message);
}

TEST_F(SoundObjects, MediaFileThreadIsHeardAndRaisesOnSoundStopOnce) {
  const std::unique_ptr<os::Display> display = os::Display::OpenHeadless();
  context_.display = display.get();
  const std::string tone = Clip("short.au", AuTone(kRate / 5));
  NamedObject* sound = Make("s", "Sound { source = \"" + tone +
                                     "\"; func OnSoundStop() { log.text = log.text + \"stop;\"; } "
                                     "func Go() { log.text = StrValueOf(Play(\"\", False)) + \";\"; } }");
  ASSERT_TRUE(Run(sound, "Go"));
  EXPECT_EQ(Log(), "True;");
  EXPECT_EQ(static_cast<SoundObject*>(sound)->State(), kSoundPlaying);
  double loudest = 0;
  // Ten steps render half a second in all, more than the clip's fifth, with pauses in which the
  // worker can queue its samples. The loudest step is kept because the steps before and after the
  // clip may be silent.
  for (int step = 0; step < 10; ++step) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    loudest = std::max(loudest, Render(kRate / 20).Rms(0));
  }
  EXPECT_GT(loudest, 0.1);
  // Waits up to two seconds for the end message and leaves as soon as the log changes.
  for (int wait = 0; wait < 100 && Log() == "True;"; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    DeliverPosted(*display, context_);
  }
  // A second stop event would need some time to arrive, so there is one more pause and delivery
  // before the log is compared.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  DeliverPosted(*display, context_);
  EXPECT_EQ(Log(), "True;stop;");
  EXPECT_EQ(static_cast<SoundObject*>(sound)->State(), kSoundStopped);
  // The display belongs to this test and is destroyed on return, while the context belongs to the
  // fixture and lives on, so the pointer must be cleared first.
  context_.display = nullptr;
}

TEST_F(SoundObjects, LoopingMediaThreadStartsAgainWithOnSoundComplete) {
  const std::unique_ptr<os::Display> display = os::Display::OpenHeadless();
  context_.display = display.get();
  SoundObject* sound = MakeSound("s", "source = \"" + Clip("tick.au", AuTone(kRate / 10)) +
                                          "\"; func OnSoundComplete() { log.text = \"again\"; } "
                                          "func OnSoundStop() { log.text = \"stopped\"; }");
  ASSERT_TRUE(sound && sound->Play(nullptr, true));
  // The clip lasts a tenth of a second and each step renders half of that, so a round ends after a
  // few steps. The loop stops at the first event.
  for (int step = 0; step < 100 && Log() != "again"; ++step) {
    Render(kRate / 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    DeliverPosted(*display, context_);
  }
  EXPECT_EQ(Log(), "again");
  EXPECT_EQ(sound->State(), kSoundPlaying);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_GT(Render(kRate / 10).Rms(0), 0.1) << "the second round is heard";
  sound->Stop();
  // Messages posted before the Stop may still be waiting. Delivering them must not raise an event,
  // and "stopped" would overwrite "again" in the log if one came.
  DeliverPosted(*display, context_);
  EXPECT_EQ(Log(), "again");
  context_.display = nullptr;
}

TEST_F(SoundObjects, StoppingAMediaSoundJoinsItsThreadAndRaisesNothing) {
  const std::unique_ptr<os::Display> display = os::Display::OpenHeadless();
  context_.display = display.get();
  SoundObject* sound = MakeSound("s", "source = \"" + Clip("long.au", AuTone(kRate)) +
                                          "\"; func OnSoundStop() { log.text = \"stopped\"; }");
  ASSERT_TRUE(sound);
  // Playing the same object again and again shows that each Stop leaves it ready to start. The
  // clip lasts a second and a round renders a twentieth, so no round comes near its natural end.
  for (int round = 0; round < 5; ++round) {
    ASSERT_TRUE(sound->Play(nullptr, false));
    Render(kRate / 20);
    sound->Pause();
    EXPECT_EQ(sound->State(), kSoundPaused);
    sound->Resume();
    sound->Stop();
  }
  Render(kRate / 20);
  EXPECT_TRUE(Render(kRate / 10).Silent());
  // Anything the five workers left in the queue is delivered here, and none of it may reach the
  // script.
  DeliverPosted(*display, context_);
  EXPECT_EQ(Log(), "");
  context_.display = nullptr;
}

// What a playing media sound sounds like now: its worker has time to
// queue, the ramp of a change passes, then a fifth of a second is heard.
audio_test::Rendered MediaHeard() {
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  Render(1024);
  return Render(kRate / 5);
}

TEST_F(SoundObjects, MediaThreadPlaysAtItsVolumeAndHearsChangesWhilePlaying) {
  // Two seconds are enough for the five measurements of the quiet sound, each a little over a
  // fifth of a second. The silence found at the end therefore comes from the volume and not from a
  // clip that has run out.
  const std::string clip = Clip("level.au", AuTone(2 * kRate));
  SoundObject* full = MakeSound("full", "source = \"" + clip + "\";");
  ASSERT_TRUE(full && full->Play(nullptr, false));
  const double reference = MediaHeard().Rms(0);
  EXPECT_GT(reference, 0.1);
  full->Stop();
  SoundObject* quiet = MakeSound("quiet", "source = \"" + clip +
                                              "\"; intensity = 0.9; func Go() { Play(\"\", False); } "
                                              "func Softer() { SetVolume(0.8); } "
                                              "func Speakers() { SetSpeakerVolume(32767, 32767, 1); }");
  ASSERT_TRUE(Run(quiet, "Go"));
  EXPECT_NEAR(MediaHeard().Rms(0) / reference, 0.3162278, 0.01) << "the volume set before playing";
  ASSERT_TRUE(Run(quiet, "Softer"));
  // The volume table gives 10^-1 for 0.8, a tenth of the reference.
  EXPECT_NEAR(MediaHeard().Rms(0) / reference, 0.1, 0.005) << "a volume set while playing";
  ASSERT_TRUE(Run(quiet, "Speakers"));
  // 32767 is half of the full 65535, and the two gains multiply: 0.1 * 0.5 = 0.05.
  EXPECT_NEAR(MediaHeard().Rms(0) / reference, 0.05, 0.003) << "half the output volume";
  // The output volume is not a property of the sound, so it has to be put back to full here;
  // stopping the sound would not do it.
  SetWaveOutVolume(0xFFFF, 0xFFFF);
  quiet->SetVolume(1);
  quiet->SetChannel(-1);
  const audio_test::Rendered left = MediaHeard();
  EXPECT_GT(left.Rms(0), 4 * left.Rms(1)) << "the balance places the mono sound";
  quiet->SetVolume(0);
  EXPECT_TRUE(MediaHeard().Silent());
  quiet->Stop();
}

TEST_F(SoundObjects, PlayStartsAtTheFileRatePlusPitchAndSetPitchAdds) {
  const std::string tone = Tone("slow.wav", kRate / 2, 22050);
  SoundObject* sound = MakeSound("s", "source = \"" + tone + "\"; pitch = 1000;");
  ASSERT_TRUE(sound);
  // Each start begins again from the rate of the file: 22050 + 1000 = 23050. If the pitch were
  // added to the rate last played, the second round would give 24050.
  for (int play = 0; play < 3; ++play) {
    ASSERT_TRUE(sound->Play(nullptr, true));
    EXPECT_EQ(sound->Frequency(), 23050) << "play " << play;
    sound->Stop();
  }
  ASSERT_TRUE(sound->Play(nullptr, true));
  // While the sound plays, the value is added to the current frequency and does not replace it:
  // 23050 + 1000 = 24050.
  sound->SetFrequency(1000);
  EXPECT_EQ(sound->Frequency(), 24050);
  sound->SetFrequency(1000);
  EXPECT_EQ(sound->Frequency(), 25050);
  sound->SetFrequency(-30000);
  // 25050 - 30000 would be negative, so the frequency stops at its lower limit of 100.
  EXPECT_EQ(sound->Frequency(), 100);
  // Heard: the file's 441 Hz tone at 22050 Hz doubled to 44100 Hz.
  sound->SetFrequency(43900);
  // The sum starts from the limited value and not from the negative one: 100 + 43900 = 44000.
  EXPECT_EQ(sound->Frequency(), 44000);
  Render(2048);
  // The pitch heard scales with the playing rate: 441 * 44000 / 22050 = 880 Hz, with 4 Hz allowed
  // for the measurement.
  EXPECT_NEAR(Render(kRate).Frequency(), 441.0 * 44000 / 22050, 4);
}

TEST_F(SoundObjects, SettersClampAndStore) {
  const std::string tone = Tone("tone.wav", kRate / 10);
  SoundObject* sound = MakeSound("s", "source = \"" + tone + "\";");
  ASSERT_TRUE(sound && sound->Play(nullptr, true));
  sound->SetVolume(1.5f);
  EXPECT_EQ(sound->intensity, 1.0f);
  sound->SetVolume(-2);
  EXPECT_EQ(sound->intensity, 0.0f);
  Render(1024);
  EXPECT_TRUE(Render(kRate / 10).Silent());
  sound->SetChannel(3);
  EXPECT_EQ(sound->balance, 1.0f);
  sound->SetDopplerFactor(-1);  // refused by the listener
  EXPECT_FLOAT_EQ(sound->dopler_factor, 0.1f);
  sound->SetDopplerFactor(2);
  EXPECT_FLOAT_EQ(sound->dopler_factor, 2);
}

// Channel 0 is the left side and 1 the right; -1 and 1 are the ends of the balance. The far side
// need not be silent, only less than a quarter as loud.
TEST_F(SoundObjects, BalancePlacesAMonoSoundToOneSide) {
  const std::string tone = Tone("tone.wav", kRate / 10);
  SoundObject* sound = MakeSound("s", "source = \"" + tone + "\"; balance = -1;");
  ASSERT_TRUE(sound && sound->Play(nullptr, true));
  // The start, like the change of balance below, gets some frames to settle before the sides are
  // compared.
  Render(2048);
  const audio_test::Rendered left = Render(kRate / 4);
  EXPECT_GT(left.Rms(0), 4 * left.Rms(1));
  sound->SetChannel(1);
  Render(2048);
  const audio_test::Rendered right = Render(kRate / 4);
  EXPECT_GT(right.Rms(1), 4 * right.Rms(0));
}

// The two properties share one bit, so each is set through one name and read through the other.
TEST_F(SoundObjects, LoopIsTheLoopBitOfStyle) {
  SoundObject* bySet = MakeSound("a", "style = (Loop);");
  SoundObject* byBool = MakeSound("b", "loop = True;");
  ASSERT_TRUE(bySet && byBool);
  EXPECT_TRUE(bySet->loop);
  EXPECT_EQ(byBool->style, kSoundLoop);
  // Clearing loop leaves no other style bit behind in a. Assigning a style to b replaces the whole
  // set, so its Loop bit goes although only AutoStart is named.
  NamedObject* changer = Make("c", "Object { func Go() { a.loop = False; b.style = (AutoStart); } }");
  ASSERT_TRUE(Run(changer, "Go"));
  EXPECT_EQ(bySet->style, 0u);
  EXPECT_FALSE(byBool->loop);
}

// The cone angles are Angle values (eight bytes): a script that sets one
// leaves the other and the volume after them as they were.
TEST_F(SoundObjects, ConeAnglesSetByAScriptKeepTheirNeighbours) {
  // The intensity is set to a value of its own, so that a write running past the angles would
  // show.
  SoundObject* sound = MakeSound("s", "intensity = 0.5;");
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->volume_angle, kSoundAngleUnset);
  EXPECT_EQ(sound->cut_off, kSoundAngleUnset);
  // cut_off is written first and volume_angle second, so a store that is too wide in either
  // direction changes a value checked below.
  NamedObject* changer = Make("c", "Object { func Go() { s.cut_off = 1.5 rad; s.volume_angle = 0.25 rad; } }");
  ASSERT_TRUE(Run(changer, "Go"));
  EXPECT_DOUBLE_EQ(sound->volume_angle, 0.25);
  EXPECT_DOUBLE_EQ(sound->cut_off, 1.5);
  EXPECT_EQ(sound->intensity, 0.5f);
  NamedObject* reader =
      Make("r", "Object { func Go() { log.text = StrValueOf(s.cut_off) + \" \" + StrValueOf(s.volume_angle); } }");
  ASSERT_TRUE(Run(reader, "Go"));
  // A script gets the angles as degrees with two decimals: 1.5 rad is 85.94 and 0.25 rad is 14.32.
  EXPECT_EQ(Log(), "85.94 14.32") << "the angles in degrees";
}

TEST_F(SoundObjects, AutoStartWaitsItsStartTime) {
  const std::string tone = Tone("tone.wav", kRate / 10);
  NamedObject* soon = Make("soon", "Sound { source = \"" + tone + "\"; style = (AutoStart); start_time = 0; }");
  NamedObject* never = Make("never", "Sound { source = \"" + tone + "\"; style = (AutoStart); start_time = -1; }");
  ASSERT_EQ(context_.ArmedFor(soon).size(), 1u);
  // A start time of 0 does not start the sound at once: its timer is armed with a delay of 50. A
  // start time of -1 arms none, so that sound waits for an explicit Play.
  EXPECT_EQ(context_.ArmedFor(soon)[0].delay, 50u);
  EXPECT_TRUE(context_.ArmedFor(never).empty());
  // Just past the 50 of the armed timer.
  context_.RunUntil(60);
  EXPECT_EQ(static_cast<SoundObject*>(soon)->State(), kSoundPlaying);
}

TEST_F(SoundObjects, EffectSoundHooksPlayAndStop) {
  const std::string tone = Tone("tone.wav", kRate);
  NamedObject* sound = Make("s", "Sound { source = \"" + tone + "\"; }");
  const SoundHooks hooks = RegisteredSoundHooks();
  // All three hooks are called below, so a missing one must end the test here.
  ASSERT_TRUE(hooks.play && hooks.stop && hooks.playing);
  // The hook accepts any named object and has to find out for itself that this one is not a sound.
  EXPECT_FALSE(hooks.play(log_, nullptr, 0)) << "not a sound";
  EXPECT_TRUE(hooks.play(sound, nullptr, 0));
  EXPECT_TRUE(hooks.playing(sound));
  EXPECT_GT(Render(kRate / 10).Rms(0), 0.1);
  hooks.stop(sound);
  EXPECT_FALSE(hooks.playing(sound));
}

TEST_F(SoundObjects, DrawablesHearTheirEffectSounds) {
  const std::string tone = Tone("tone.wav", kRate);
  // The sound is declared inside the drawable, so it is a child of it and is looked up by its name
  // below.
  auto* drawable = dynamic_cast<NamedDrawingObject*>(
      Make("d", "Drawable { object press_sound : Sound { source = \"" + tone + "\"; }; }"));
  ASSERT_TRUE(drawable);
  NamedObject* sound = NamedObjectOf(drawable->MyChild("press_sound"));
  ASSERT_TRUE(sound);
  EXPECT_FALSE(drawable->EffectSoundPlaying(sound));
  // The flag chooses the direction: true starts the sound and false, further down, stops it.
  drawable->PlayEffectSound(sound, true);
  EXPECT_TRUE(drawable->EffectSoundPlaying(sound));
  EXPECT_GT(Render(kRate / 10).Rms(0), 0.1);
  drawable->PlayEffectSound(sound, false);
  EXPECT_FALSE(drawable->EffectSoundPlaying(sound));
  Render(1024);
  // The clip is a second long and only a little over a tenth of it has been rendered, so the
  // silence comes from the stop and not from the end of the clip.
  EXPECT_TRUE(Render(kRate / 10).Silent());
}

}  // namespace
