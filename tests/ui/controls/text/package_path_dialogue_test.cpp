// The package path dialogue: "Okay", or Enter in its input, gives the typed
// path, "Cancel" none; an empty input gives none; unattended it cancels.
#include "engine/ui/controls/text/package_path_dialogue.h"

#include <gtest/gtest.h>

#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawable_child_search.h"
#include "engine/script/module_registry.h"
#include "engine/ui/controls/buttons/button_text.h"
#include "engine/ui/controls/text/text_line.h"
#include "engine/ui/ui_module.h"

namespace {

// Drives a PackagePathDialogue without a user: each test gets an initialised dialogue, puts text
// straight into its input, and presses buttons found by name. The outcome is read in two places,
// closeReason for how the dialogue was closed and GetInputDialogueText for the path. The dialogue
// object outlives its closing, so one test can press several buttons in a row, and TearDown frees
// it before the context goes.
constexpr EngineModule kPackagePathTestModules[] = {kDrawingModule, kUiModule};

class PackagePathDialogueTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kPackagePathTestModules); }
  void SetUp() override {
    context_.LoadAppFonts();
    dialogue_ = new PackagePathDialogue(nullptr);
    dialogue_->Initialize();
  }
  void TearDown() override { TreeNode::Free(dialogue_); }

  void Type(const char* text) { dialogue_->input->SetText(text, 0); }
  void Press(const char* name) {
    auto* button = dynamic_cast<ButtonText*>(FindChildDeep(dialogue_, name));
    // ASSERT_NE returns from the function it stands in, which is why Press returns void. A missing
    // button is recorded as a failure and the null pointer is not used, but the calling test goes
    // on.
    ASSERT_NE(button, nullptr) << name;
    button->AcceleratorKey(nullptr);
  }

  AppContext context_;
  PackagePathDialogue* dialogue_ = nullptr;
};

TEST_F(PackagePathDialogueTest, ItAsksWithTheTextTheInputAndTwoButtons) {
  ASSERT_NE(dialogue_->input, nullptr);
  EXPECT_NE(FindChildDeep(dialogue_, "Okay"), nullptr);
  EXPECT_NE(FindChildDeep(dialogue_, "Cancel"), nullptr);
  auto* caption = dynamic_cast<NamedDrawingObject*>(FindChildDeep(dialogue_, "__caption"));
  ASSERT_NE(caption, nullptr);
  EXPECT_STREQ(caption->GetText(), "Path where the package will be unpacked:");
  EXPECT_TRUE(dialogue_->win_style & kCompositeStyleEnableEsc) << "Esc cancels";
  // The buttons below the input show: the frame fills the dialogue.
  NamedDrawingObject* frame = dialogue_->ContentFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_FLOAT_EQ(frame->SizeBeforeTransform().w, GEO_SCALAR_X(320));
  EXPECT_FLOAT_EQ(frame->SizeBeforeTransform().h, GEO_SCALAR_Y(120));
}

TEST_F(PackagePathDialogueTest, OkayAndEnterGiveTheTypedPathAndCancelNone) {
  Type("/srv/games");
  Press("Okay");
  EXPECT_EQ(dialogue_->closeReason, kCloseOkay);
  EXPECT_EQ(GetInputDialogueText(dialogue_), "/srv/games");

  // The reason is set to Okay beforehand so that the Cancel read below can only come from the
  // button. The same holds for Enter, which starts from that Cancel.
  dialogue_->closeReason = kCloseOkay;
  Press("Cancel");
  EXPECT_EQ(dialogue_->closeReason, kCloseCancel);

  dialogue_->ActionNotify(dialogue_->input, kTextLineEnter, nullptr);
  EXPECT_EQ(dialogue_->closeReason, kCloseOkay) << "Enter in the input answers Okay";

  Type("");
  EXPECT_EQ(GetInputDialogueText(dialogue_), std::nullopt) << "an empty input names no folder";
}

TEST_F(PackagePathDialogueTest, NobodyToAnswerCancels) {
  testing::internal::CaptureStderr();
  // The proposed path must not come back as if it had been accepted. The captured output is read
  // and dropped, which also ends the capture.
  EXPECT_EQ(StartPackagePathDialogue(nullptr, "/tmp/proposed"), std::nullopt);
  testing::internal::GetCapturedStderr();
}

}  // namespace
