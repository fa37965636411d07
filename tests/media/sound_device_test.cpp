// The context's sound device: its 256 slots, the sound a full device gives
// up, music through the synthesiser and CD tracks that are not played.
#include "engine/media/sound/sound_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/media/sound_script_test.h"

namespace {

using sound_test::kRate;
using sound_test::Render;
using SoundSlots = sound_test::SoundScriptTest;

// Counts the stop reports an owner receives.
struct StopCounter : NamedObject {
  using NamedObject::NamedObject;
  // Any other action code is ignored, and the answer is 0 in either case.
  int ActionNotify(NamedObject*, unsigned short code, void*) override {
    if (code == kActionSoundStopped) ++stops;
    return 0;
  }
  int stops = 0;
};

TEST_F(SoundSlots, FullDeviceGivesUpItsFirstNonLoopingSound) {
  const std::string tone = Tone("tone.wav", kRate / 20);
  auto* owner = new StopCounter(KernelType(kKernelObject)->ClassID(), "owner", root_);
  std::vector<SoundObject*> sounds;
  // One sound more than the device has slots. Only the first, w0, loops, which makes w1 the
  // earliest one that may be given up.
  for (int i = 0; i < SoundDevice::kSlots + 1; ++i) {
    const std::string name = "w" + std::to_string(i);
    sounds.push_back(MakeSound(name.c_str(), "source = \"" + tone + "\";" + (i == 0 ? " style = (Loop);" : "")));
    ASSERT_TRUE(sounds.back());
    sounds.back()->owner = owner;
  }
  SoundDevice& device = TheSoundDevice();
  EXPECT_EQ(device.SlotCount(), 256);
  for (int i = 0; i < SoundDevice::kSlots; ++i) ASSERT_TRUE(device.Play(sounds[size_t(i)])) << i;
  EXPECT_EQ(sounds[0]->Slot(), 0);
  EXPECT_EQ(sounds[255]->Slot(), 255);
  // The 257th takes the slot of the first that does not loop.
  ASSERT_TRUE(device.Play(sounds[256]));
  // The search passes over slot 0, whose sound loops, and takes slot 1 from w1.
  EXPECT_EQ(sounds[256]->Slot(), 1);
  EXPECT_EQ(sounds[0]->Slot(), 0);
  // The sound that was given up loses its slot number at once. If it kept the 1, its later Stop
  // would silence the new owner of that slot.
  EXPECT_EQ(sounds[1]->Slot(), -1);
  EXPECT_EQ(sounds[1]->State(), kSoundStopped);
  EXPECT_EQ(owner->stops, 1);
  // Its later Stop leaves the new sound alone.
  sounds[1]->Stop();
  EXPECT_EQ(sounds[256]->State(), kSoundPlaying);
  EXPECT_TRUE(device.SlotPlaying(1));
  EXPECT_EQ(owner->stops, 1);
}

TEST_F(SoundSlots, FullDeviceOfLoopingSoundsRefusesMore) {
  const std::string tone = Tone("tone.wav", kRate / 20);
  std::vector<SoundObject*> sounds;
  for (int i = 0; i < SoundDevice::kSlots + 1; ++i) {
    const std::string name = "l" + std::to_string(i);
    sounds.push_back(MakeSound(name.c_str(), "source = \"" + tone + "\"; style = (Loop);"));
  }
  for (int i = 0; i < SoundDevice::kSlots; ++i) ASSERT_TRUE(TheSoundDevice().Play(sounds[size_t(i)])) << i;
  // No sound here may be given up, so Play fails, the newcomer gets no slot and the sounds already
  // playing go on.
  EXPECT_FALSE(TheSoundDevice().Play(sounds[256]));
  EXPECT_EQ(sounds[256]->Slot(), -1);
  EXPECT_EQ(sounds[0]->State(), kSoundPlaying);
}

TEST_F(SoundSlots, StopEmptiesTheSlotAndPauseHolds) {
  const std::string tone = Tone("tone.wav", kRate);
  SoundObject* sound = MakeSound("s", "source = \"" + tone + "\";");
  ASSERT_TRUE(TheSoundDevice().Play(sound));
  EXPECT_GT(Render(kRate / 10).Rms(0), 0.1);
  TheSoundDevice().Pause(sound);
  EXPECT_EQ(sound->State(), kSoundPaused);
  // These frames are thrown away: the change in level needs a moment to pass before silence can be
  // expected.
  Render(1024);
  EXPECT_TRUE(Render(kRate / 10).Silent());
  TheSoundDevice().Resume(sound);
  EXPECT_EQ(sound->State(), kSoundPlaying);
  EXPECT_GT(Render(kRate / 10).Rms(0), 0.1);
  TheSoundDevice().Stop(sound);
  EXPECT_EQ(sound->Slot(), -1);
  EXPECT_EQ(sound->State(), kSoundStopped);
  Render(1024);
  EXPECT_TRUE(Render(kRate / 10).Silent());
}

TEST_F(SoundSlots, ThreadMidiAndRmidFilesAreHeardAndEnd) {
  const std::string tune = sound_test::MidiTune();
  std::string rmid = "RIFF";
  // The RIFF size counts the form type (4), the data chunk's header (8), the tune and its padding.
  // A tune of 101 bytes would give 4 + 8 + 101 + 1 = 114.
  const uint32_t riffSize = uint32_t(4 + 8 + tune.size() + tune.size() % 2);
  audio_test::Put32(rmid, riffSize);
  rmid += "RMIDdata";
  // The chunk's own size leaves the padding byte out, so the same tune would be stated as 101.
  audio_test::Put32(rmid, uint32_t(tune.size()));
  rmid += tune;
  if (tune.size() % 2) rmid.push_back('\0');
  // The log is not cleared between the two files, so the expected text grows by one "end;" for
  // each.
  std::string ends;
  for (const auto& [name, bytes] : {std::pair{"tune.mid", tune}, std::pair{"tune.rmi", rmid}}) {
    SCOPED_TRACE(name);
    const std::string path = Clip(name, bytes);
    NamedObject* sound = Make(name, "Sound { source = \"" + path +
                                        "\"; func OnSoundStop() { log.text = log.text + \"end;\"; } }");
    auto* music = static_cast<SoundObject*>(sound);
    ASSERT_TRUE(music->Play(nullptr, false));
    EXPECT_EQ(TheSoundDevice().CurrentMciSound(), music);
    double loudest = 0;
    // The synthesiser is fed from another thread, so the first renders may still be silent. The
    // loop gives it up to 40 tries and ends as soon as something is heard.
    for (int i = 0; i < 40 && loudest < 0.001; ++i) {
      loudest = std::max(loudest, Render(kRate / 20).Rms(0));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(loudest, 0.001);
    // The feeder renders ahead; the loopback device plays what it queued.
    for (int i = 0; i < 400 && TheSoundDevice().SlotPlaying(music->Slot()); ++i) {
      Render(kRate / 20);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Rendering does not move the context's clock. The script hears of the end only when that
    // clock runs on, so it is advanced before the log is read.
    context_.RunUntil(context_.now + 2000);
    ends += "end;";
    EXPECT_EQ(Log(), ends);
    EXPECT_EQ(music->Slot(), -1);
    // The end of a tune must also clear the device's current MCI sound, and not only the slot.
    EXPECT_EQ(TheSoundDevice().CurrentMciSound(), nullptr);
  }
}

TEST_F(SoundSlots, ThreadLoopingMidiRaisesOnSoundCompleteEachRound) {
  const std::string path = Clip("tune.mid", sound_test::MidiTune());
  NamedObject* sound = Make("m", "Sound { source = \"" + path +
                                     "\"; func OnSoundComplete() { log.text = log.text + \"round;\"; } "
                                     "func OnSoundStop() { log.text = log.text + \"stop;\"; } }");
  auto* music = static_cast<SoundObject*>(sound);
  ASSERT_TRUE(music->Play(nullptr, true));
  // The tune lasts half a second: let the feeder go round at least twice.
  for (int i = 0; i < 400 && TheSoundDevice().TakeCompletions(music->Slot()) == 0; ++i) {
    Render(kRate / 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (int i = 0; i < 400 && Log().empty(); ++i) {
    Render(kRate / 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    context_.RunUntil(context_.now + 1000);
  }
  // Several rounds may have been logged by now, so only the first six characters are compared:
  // "round;round;" passes as well.
  EXPECT_EQ(Log().substr(0, 6), "round;");
  EXPECT_EQ(Log().find("stop;"), std::string::npos);
  EXPECT_EQ(music->State(), kSoundPlaying);
  music->Stop();
  EXPECT_EQ(music->Slot(), -1);
}

TEST_F(SoundSlots, CdTracksAreNotPlayed) {
  std::string cda = "RIFF";
  // 4 bytes of form type, 8 of chunk header and 24 of format give a RIFF size of 36.
  audio_test::Put32(cda, 4 + 8 + 24);
  cda += "CDDAfmt ";
  audio_test::Put32(cda, 24);
  // The length 4 is given because the literal contains zero bytes; without it the string would end
  // after the first byte. With the 20 zeros it fills the 24 bytes stated above.
  cda += std::string("\x01\x00\x03\x00", 4) + std::string(20, '\0');
  const std::string path = Clip("Track03.cda", cda);
  SoundObject* sound = MakeSound("cd", "source = \"" + path + "\";");
  EXPECT_FALSE(sound->Play(nullptr, false));
  // The refused Play leaves nothing behind: no slot is held and the state is still stopped.
  EXPECT_EQ(sound->Slot(), -1);
  EXPECT_EQ(sound->State(), kSoundStopped);
}

}  // namespace
