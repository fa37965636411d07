// The player's dialogues for the launcher, packages and printing: with
// nobody to answer each question that would start, unpack or print
// something answers its refusing button.
#include "engine/app/engine_dialogues.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/app_context.h"
#include "engine/app/package.h"
#include "engine/app/program_launcher.h"
#include "engine/platform/printing.h"
#include "tests/support/temp_folder.h"

namespace {

// The dialogues are installed process-wide, so the package dialogues are saved before the engine's
// own replace them and put back afterwards. The launch and print dialogues are simply reset to
// none.
class EngineDialogues : public ::testing::Test {
 protected:
  EngineDialogues() {
    // An answer left in the environment would press buttons in the tests that rely on nobody being
    // there.
    unsetenv("WYM_DIALOG_ANSWER");
    saved = GetPackageDialogues();
    InstallEngineDialogues();
  }
  ~EngineDialogues() override {
    GetPackageDialogues() = saved;
    SetLaunchMessageDialogue(nullptr);
    SetPrintDialogue(nullptr);
    unsetenv("WYM_DIALOG_ANSWER");
  }

  AppContext context;
  PackageDialogues saved{};
};

// Labels are split at commas, trimmed, and lose their leading "@". An empty part is dropped: "
// Retry ,, Cancel" has three parts, of which two remain.
TEST(MessageButtonLabelsTest, LauncherButtonsBecomePlainLabels) {
  EXPECT_EQ(MessageButtonLabels("@Yes, @No"), "Yes,No");
  EXPECT_EQ(MessageButtonLabels("@Okay"), "Okay");
  EXPECT_EQ(MessageButtonLabels(" Retry ,, Cancel"), "Retry,Cancel");
  EXPECT_EQ(MessageButtonLabels(nullptr), "");
}

TEST_F(EngineDialogues, NobodyToAnswerRefusesEveryQuestion) {
  // The result is the index of the pressed button. With "@Yes, @No" the refusing button is the
  // last one, index 1, whereas a single "@Okay" can only give 0.
  EXPECT_EQ(StartLaunchMessage("Confirmation", "@Yes, @No", "Start it?"), 1);
  EXPECT_FALSE(ConfirmProgramStart("/bin/true"));
  EXPECT_EQ(StartLaunchMessage("Error", "@Okay", "No browser"), 0) << "a message only informs";
  EXPECT_FALSE(GetPackageDialogues().confirmStart("/tmp/start.yobj"));
  EXPECT_EQ(GetPackageDialogues().askDestination("/tmp/proposal", nullptr), std::nullopt);
  std::string error;
  EXPECT_EQ(StartPrintJob(true, error), nullptr);
  EXPECT_EQ(error, "Printing was cancelled");
  EXPECT_EQ(StartPrintJob(false, error), nullptr) << "printing without the dialogue is asked about too";
  EXPECT_EQ(error, "Printing was refused");
}

TEST_F(EngineDialogues, TheTestHookAnswersThem) {
  // The hook's answer is a button index as well, so "0" presses the first button, which is the
  // agreeing one in these questions. The destination question then returns the proposed path
  // unchanged.
  setenv("WYM_DIALOG_ANSWER", "0", 1);
  EXPECT_TRUE(ConfirmProgramStart("/bin/true"));
  EXPECT_TRUE(GetPackageDialogues().confirmStart("/tmp/start.yobj"));
  EXPECT_EQ(GetPackageDialogues().askDestination("/tmp/proposal", nullptr), "/tmp/proposal");
}

TEST_F(EngineDialogues, PrintingWithoutTheDialogueIsAskedOnceInTheRun) {
  TempFolder folder;
  // Print output goes to a file in the temporary folder, so the jobs that are allowed need no
  // printer.
  setenv("WYM_PRINT_FILE", (folder / "pages.pdf").c_str(), 1);
  std::string error;
  EXPECT_EQ(StartPrintJob(false, error), nullptr);
  setenv("WYM_DIALOG_ANSWER", "0", 1);
  EXPECT_EQ(StartPrintJob(false, error), nullptr) << "the refusal holds for the run";
  // Installing the dialogues again forgets the remembered refusal. Without this step the hook's
  // "0" would not be asked for, as the call before it shows.
  InstallEngineDialogues();
  EXPECT_NE(StartPrintJob(false, error), nullptr);
  EXPECT_NE(StartPrintJob(true, error), nullptr) << "the print dialogue answered \"Print\"";
  // With the hook gone, nobody answers any more. A job without the dialogue still starts on the
  // earlier permission, while one with the dialogue is asked afresh and cancelled.
  unsetenv("WYM_DIALOG_ANSWER");
  EXPECT_NE(StartPrintJob(false, error), nullptr) << "the permission holds for the run";
  EXPECT_EQ(StartPrintJob(true, error), nullptr) << "the print dialogue asks every time";
  unsetenv("WYM_PRINT_FILE");
}

}  // namespace
