// The sound dialogue: its bar of Play, Pause and Rewind beside the body,
// and the dialogue's own sound playing the chosen file through the
// loopback device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/files/file_dialogue.h"
#include "engine/files/file_view.h"
#include "engine/files/files_module.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/text_line.h"
#include "engine/ui/ui_module.h"
#include "tests/media/sound_script_test.h"

namespace {

using sound_test::kRate;
using sound_test::Render;

constexpr EngineModule kSoundDialogueModules[] = {kDrawingModule, kUiModule, kFilesModule, kMediaModule};

class SoundDialogueTest : public sound_test::SoundScriptTest {
 protected:
  static void SetUpTestSuite() {
    RegisterModules(kSoundDialogueModules);
    // The last argument keeps a driver already chosen in the environment; otherwise no real sound
    // device is needed.
    setenv("ALSOFT_DRIVERS", "null", 0);
  }
  static void TearDownTestSuite() { RegisterModules(std::span(&kDrawingModule, 1)); }
  // The dialogues are freed here, before the base class gives up what its own members hold, the
  // folder they point at among them.
  ~SoundDialogueTest() override {
    for (FileDialogue* dialogue : made_) TreeNode::Free(dialogue);
  }

  // The kind and the folder are set before Initialize, which builds the bar of buttons only for
  // the sound kind. The fixture frees the dialogue.
  FileDialogue* Make(const char* kind) {
    auto* dialogue = new FileDialogue(ClassIdByName("FileDialog"), nullptr, nullptr);
    made_.push_back(dialogue);
    dialogue->dialogType = kFileDialogueLoad;
    dialogue->dataKind = kind;
    dialogue->path = NewString(folder_.Path().c_str());
    dialogue->Initialize();
    return dialogue;
  }
  // The sound is a direct child of the dialogue; null means that none has been made yet.
  static SoundObject* SoundOf(FileDialogue* dialogue) {
    for (TreeNode* node : ChildrenOf(dialogue))
      if (auto* sound = dynamic_cast<SoundObject*>(node)) return sound;
    return nullptr;
  }
  // Sends the notice a pressed button would send, without any mouse input: 0 is Play, 1 is Pause
  // and 2 is Rewind.
  static void Press(FileDialogue* dialogue, int which) {
    dialogue->ActionNotify(dialogue->soundButtons[which], kFileViewButtonPressed, nullptr);
  }

  std::vector<FileDialogue*> made_;
};

TEST_F(SoundDialogueTest, OnlyTheSoundKindHasTheBarOfThreeStackedButtons) {
  EXPECT_EQ(Make("image")->soundButtons[0], nullptr);
  FileDialogue* dialogue = Make("sound");
  const char* hints[] = {"@Play", "@Pause", "@Rewind"};
  // The shapes do not follow the order of the buttons: Pause has 23 and Rewind 22.
  const uint16_t shapes[] = {21, 23, 22};
  const float tops[] = {30, 54, 78};
  for (int i = 0; i < 3; ++i) {
    ButtonIcon* button = dialogue->soundButtons[i];
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->info, hints[i]);
    EXPECT_EQ(button->shape, shapes[i]);
    auto* bar = DrawableOf(button->parent);
    ASSERT_NE(bar, nullptr);
    // Tops are measured from where the bar's children start and scaled by Pixels, so the check
    // does not depend on the display scale. The buttons stand 24 units apart.
    EXPECT_NEAR(button->Position().y - bar->ChildStartXY().y, Pixels(tops[i]), 1e-3) << hints[i];
    EXPECT_NEAR(bar->Size().w, Pixels(25), 1e-3);
  }
  EXPECT_EQ(dialogue->body->parent, dialogue->soundButtons[0]->parent->parent) << "the body follows the bar";
}

TEST_F(SoundDialogueTest, PlayPausesRewindsAndForgetsWithoutAChoice) {
  const std::string first = Tone("first.wav", kRate);
  const std::string second = Tone("second.wav", kRate);
  FileDialogue* dialogue = Make("sound");
  Press(dialogue, 1);
  EXPECT_EQ(SoundOf(dialogue), nullptr) << "no sound before Play";

  // Play reads the name field and joins it to the dialogue's folder, which gives the full path
  // compared below.
  dialogue->body->nameField->SetText("first.wav", 0);
  Press(dialogue, 0);
  SoundObject* sound = SoundOf(dialogue);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->State(), kSoundPlaying);
  EXPECT_EQ(dialogue->LoadedSound(), first);
  // The first block is rendered and dropped, so the level is measured over a tenth of a second of
  // sound already under way.
  Render(1024);
  EXPECT_GT(Render(kRate / 10).Rms(0), 0.1);
  Press(dialogue, 1);
  EXPECT_EQ(sound->State(), kSoundPaused);
  Press(dialogue, 0);
  EXPECT_EQ(sound->State(), kSoundPlaying) << "Play goes on after Pause";
  Press(dialogue, 2);
  EXPECT_EQ(sound->State(), kSoundStopped);

  // A new name makes the next Play load that file into the same sound object, so the pointer taken
  // earlier stays good.
  dialogue->body->nameField->SetText("second.wav", 0);
  Press(dialogue, 0);
  EXPECT_EQ(SoundOf(dialogue), sound) << "made once";
  EXPECT_EQ(dialogue->LoadedSound(), second);
  EXPECT_STREQ(sound->source, second.c_str());

  dialogue->body->nameField->SetText("", 0);
  // With no name, Play stops the sound and clears the loaded path, but the object itself remains.
  Press(dialogue, 0);
  EXPECT_EQ(sound->State(), kSoundStopped);
  EXPECT_EQ(dialogue->LoadedSound(), "");
}

}  // namespace
