// The "Log On" dialogue: only a typed text whose scrambled form has exactly
// the expected bytes closes it with "Okay"; a wrong or empty one shows
// "Invalid Password." and keeps it open; "@Cancel" cancels; a block the
// scrambler can never match is refused; its input keeps the password to
// itself.
#include "engine/ui/controls/text/log_on_dialogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/core/string_scramble.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawable_child_search.h"
#include "engine/script/module_registry.h"
#include "engine/ui/controls/buttons/button_text.h"
#include "engine/ui/controls/text/text_line.h"
#include "engine/ui/ui_module.h"

namespace {

constexpr EngineModule kLogOnTestModules[] = {kDrawingModule, kUiModule};

std::vector<uint8_t> Scrambled(const char* password) {
  char* bytes = nullptr;
  int length = 0;
  EncrypteString(password, bytes, length);
  std::vector<uint8_t> out(bytes, bytes + length);
  MemFree(bytes);
  return out;
}

class LogOnDialogueTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kLogOnTestModules); }
  void SetUp() override {
    context_.LoadAppFonts();
    setenv("WYM_DIALOG_ANSWER", "0", 1);
  }
  void TearDown() override {
    unsetenv("WYM_DIALOG_ANSWER");
    TreeNode::Free(dialogue_);
  }

  LogOnDialogue* Make(const std::vector<uint8_t>& expected) {
    dialogue_ = new LogOnDialogue(nullptr, expected);
    dialogue_->Initialize();
    return dialogue_;
  }
  // Types `typed` into the password input and presses the button `name`;
  // what the press printed.
  std::string Press(const char* typed, const char* name) {
    TextLine* input = dialogue_->password;
    MemFree(input->text);
    input->text = NewString(typed);
    auto* button = dynamic_cast<ButtonText*>(FindChildDeep(dialogue_, name));
    EXPECT_NE(button, nullptr) << name;
    testing::internal::CaptureStderr();
    if (button) button->AcceleratorKey(nullptr);
    return testing::internal::GetCapturedStderr();
  }

  AppContext context_;
  LogOnDialogue* dialogue_ = nullptr;
};

TEST_F(LogOnDialogueTest, OnlyTheScrambledPasswordWithItsExactBytesIsAccepted) {
  const std::vector<uint8_t> expected = Scrambled("opensesame");
  std::vector<uint8_t> longer = expected;
  longer.push_back(expected.back());
  const struct {
    const std::vector<uint8_t>* block;
    const char* typed;
    bool accepted;
  } cases[] = {
      {&expected, "opensesame", true},  {&expected, "opensesamE", false}, {&expected, "opensesam", false},
      {&expected, "opensesame!", false}, {&expected, "", false},          {&expected, nullptr, false},
      {&longer, "opensesame", false},
  };
  for (const auto& c : cases) {
    auto* dialogue = new LogOnDialogue(nullptr, *c.block);
    EXPECT_EQ(dialogue->Accepts(c.typed), c.accepted) << (c.typed ? c.typed : "(none)");
    TreeNode::Free(dialogue);
  }
}

TEST_F(LogOnDialogueTest, AWrongPasswordKeepsItOpenAndTheRightOneClosesItWithOkay) {
  Make(Scrambled("secret"));
  ASSERT_NE(dialogue_->password, nullptr);
  EXPECT_TRUE(dialogue_->password->KeepsSecrets()) << "the input is in the Password style";
  // The buttons below the input show: the frame fills the dialogue.
  NamedDrawingObject* frame = dialogue_->ContentFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_FLOAT_EQ(frame->SizeBeforeTransform().h, GEO_SCALAR_Y(200));
  for (const char* wrong : {"Secret", ""}) {
    EXPECT_NE(Press(wrong, "@Okay").find("Invalid Password."), std::string::npos) << wrong;
    EXPECT_EQ(dialogue_->closeReason, kCloseCancel) << "still open after " << wrong;
  }
  EXPECT_EQ(Press("secret", "@Okay").find("Invalid Password."), std::string::npos);
  EXPECT_EQ(dialogue_->closeReason, kCloseOkay);
}

TEST_F(LogOnDialogueTest, CancelClosesItWithCancelWhateverWasTyped) {
  Make(Scrambled("secret"));
  dialogue_->closeReason = kCloseOkay;
  EXPECT_EQ(Press("secret", "@Cancel"), "");
  EXPECT_EQ(dialogue_->closeReason, kCloseCancel);
}

TEST_F(LogOnDialogueTest, BlocksTheScramblerCannotMatchAreRefusedAndNobodyHeadlessAnswers) {
  unsetenv("WYM_DIALOG_ANSWER");
  testing::internal::CaptureStderr();
  // Blocks of 128 to 254 bytes are asked for, longer ones refused.
  EXPECT_EQ(RunLogOnDialogue(std::vector<uint8_t>(255, 7)), kCloseCancel);
  EXPECT_EQ(RunLogOnDialogue(std::vector<uint8_t>(200, 7)), kCloseCancel);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("255 bytes is refused"), std::string::npos) << said;
  EXPECT_NE(said.find("Log On: no user to answer"), std::string::npos) << said;
  EXPECT_EQ(said.find("200 bytes"), std::string::npos) << said;
  EXPECT_FALSE(g_coreContext->StateFlags & kStateLoggingOn);
}

}  // namespace
