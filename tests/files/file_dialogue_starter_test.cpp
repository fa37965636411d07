// The file dialogue starter answered by the WYM_DIALOG_ANSWER test hook: OK
// (0) proposes the file name in the initial folder (given, in the
// "(folder).ext" form, or the last "recent" folder of the data kind), a
// folder pick without a name the folder, and the dialogue's checks follow
// (an open needs an existing file, a save gets the filter's extension); a
// name-less open, another answer or no hook chooses nothing. Modules below reach it through the registry,
// which without the files module frees the filters and answers none. The
// palette display's dialogues name no file, so OK there chooses nothing.
#include "engine/files/file_dialogue_starter.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/history_memo.h"
#include "engine/core/memory.h"
#include "engine/files/files_module.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/module_registry.h"
#include "engine/script/types/type_stream.h"
#include "engine/ui/controls/colour/palette_display.h"
#include "engine/ui/ui_module.h"
#include "tests/support/temp_folder.h"

namespace {

// RegisterModules replaces the earlier set, so a test that registers fewer modules must put this
// one back for the tests after it.
constexpr EngineModule kStarterTestModules[] = {kDrawingModule, kUiModule, kFilesModule};

// Makes a new list on each call, since the dialogue call takes it over and nobody here frees it.
// The bracketed "(.ypl)" is the extension a save can append.
StringStream* OneFilter() {
  StringStream* filters = NewStringStream(1);
  filters->Texts()[0] = NewString("ULM Palette files(.ypl)");
  return filters;
}

// The single chosen path, none when nothing was chosen.
std::optional<std::string> Chosen(StringStream* paths) {
  // A null list is the only thing read as "nothing chosen". An empty list, several paths or one
  // null entry end as "(not one path)", so they can't pass for a cancel.
  if (!paths) return std::nullopt;
  std::optional<std::string> first;
  // The text is copied into the string before the list that holds it is deleted.
  if (paths->count == 1 && paths->Texts()[0]) first = paths->Texts()[0];
  DeleteStringStream(paths);
  return first ? first : std::optional<std::string>("(not one path)");
}

class FileDialogueStarterTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kStarterTestModules); }
  static void TearDownTestSuite() { RegisterModules(std::span(&kDrawingModule, 1)); }
  void SetUp() override {
    context_.workingPath = folder_.Path();
    std::filesystem::create_directory(folder_ / "pals");
    // The slash binds tighter than the plus, so the name is appended to the string for pals,
    // giving "pals/greys.ypl" below the temporary folder. The unnamed stream closes at the end of
    // its statement, so the file is complete before a test runs.
    for (const char* name : {"greys.ypl", "a.ypl"}) std::ofstream(folder_ / "pals" + "/" + name) << "palette";
  }
  // The environment belongs to the process and would carry the answer into the next test.
  void TearDown() override { unsetenv("WYM_DIALOG_ANSWER"); }

  // Runs one dialogue through the registry. A null answer means no hook, so a variable left by an
  // earlier call has to be removed, not just left alone.
  std::optional<std::string> Run(const char* answer, const char* path, const char* dataKind, const char* name,
                                 unsigned long type) {
    if (answer)
      setenv("WYM_DIALOG_ANSWER", answer, 1);
    else
      unsetenv("WYM_DIALOG_ANSWER");
    testing::internal::CaptureStderr();
    StringStream* paths = StartRegisteredFileDialogue("Open Palette", path, OneFilter(), dataKind, name, nullptr,
                                                      type, nullptr);
    testing::internal::GetCapturedStderr();
    return Chosen(paths);
  }

  // Declared before the context, so it is destroyed after it, and workingPath names a live folder
  // for the context's whole life.
  TempFolder folder_;
  AppContext context_;
};

TEST_F(FileDialogueStarterTest, TheHookChoosesTheProposedPathOrCancels) {
  const std::string pals = folder_ / "pals";
  const std::string parenthesised = "(" + pals + ").ypl";
  // The rows hold pointers into pals and parenthesised, which must outlive the table. In the
  // second row "greys" becomes "greys.ypl" in the folder taken from the brackets. The two
  // "missing.ypl" rows differ only in type: a load refuses the absent file, a pick accepts it.
  struct Case {
    const char* answer;
    const char* path;
    const char* name;
    unsigned long type;
    std::optional<std::string> chosen;
  } const cases[] = {
      {"0", pals.c_str(), "greys.ypl", kFileDialogueLoad, pals + "/greys.ypl"},
      {"0", parenthesised.c_str(), "greys", kFileDialogueSave, pals + "/greys.ypl"},
      {"0", pals.c_str(), "missing.ypl", kFileDialogueLoad, std::nullopt},
      {"0", pals.c_str(), "missing.ypl", kFileDialoguePick, pals + "/missing.ypl"},
      {"0", pals.c_str(), nullptr, kFileDialoguePickFolder, pals},
      {"0", pals.c_str(), nullptr, kFileDialogueLoad, std::nullopt},
      {"0", pals.c_str(), "", kFileDialogueSave, std::nullopt},
      {"1", pals.c_str(), "greys.ypl", kFileDialogueLoad, std::nullopt},
      {"2", pals.c_str(), "greys.ypl", kFileDialogueSave, std::nullopt},
      {nullptr, pals.c_str(), "greys.ypl", kFileDialogueLoad, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Run(c.answer, c.path, nullptr, c.name, c.type), c.chosen)
        << "answer " << (c.answer ? c.answer : "none") << ", path " << c.path << ", type " << c.type;
}

TEST_F(FileDialogueStarterTest, WithoutAGivenFolderTheRecentFolderOfTheDataKindIsTaken) {
  const std::string pals = folder_ / "pals";
  // The memo's name is the data kind later passed to Run. It is filled and released before the
  // dialogue starts, so the starter has to find the folder through the memo.
  VHistoryMemo* memo = RequestPersistMemo("recent", "paldir", nullptr, 10);
  ASSERT_NE(memo, nullptr);
  memo->AddItem(pals.c_str());
  ReleaseHistoryMemo(memo, nullptr);
  EXPECT_EQ(Run("0", nullptr, "paldir", "a.ypl", kFileDialogueLoad), pals + "/a.ypl");
  EXPECT_EQ(Run("0", (folder_ / "gone").c_str(), "paldir", "a.ypl", kFileDialogueLoad), pals + "/a.ypl")
      << "a given folder that does not exist gives way";

  // The memo still names this folder, but it is gone now, so the remembered entry must give way to
  // the current folder. The check uses a pick because "a.ypl" need not exist there.
  std::filesystem::remove_all(pals);
  std::error_code error;
  const std::string current = std::filesystem::current_path(error).string();
  EXPECT_EQ(Run("0", nullptr, "paldir", "a.ypl", kFileDialoguePick), current + "/a.ypl")
      << "a pick without a folder starts in the current folder";
}

TEST_F(FileDialogueStarterTest, WithoutTheFilesModuleNobodyChooses) {
  RegisterModules(std::span(&kDrawingModule, 1));
  EXPECT_EQ(Run("0", (folder_ / "pals").c_str(), nullptr, "a.ypl", kFileDialogueLoad), std::nullopt);
  // Suite set-up runs once, so the modules are restored here. The check above is an EXPECT, which
  // lets the test reach this line even when it fails.
  RegisterModules(kStarterTestModules);
  EXPECT_EQ(Run("0", (folder_ / "pals").c_str(), nullptr, "a.ypl", kFileDialogueLoad), folder_ / "pals/a.ypl");
}

TEST_F(FileDialogueStarterTest, ThePaletteDialoguesNameNoFileSoTheHookChoosesNothing) {
  setenv("WYM_DIALOG_ANSWER", "0", 1);
  auto* palette = new PaletteDisplay(nullptr, nullptr);
  palette->Initialize();
  // With a box in it the palette is not empty, so that can't be why the save gives false.
  palette->AddBox("Sky", RGBA{135, 206, 235, 255});
  testing::internal::CaptureStderr();
  EXPECT_FALSE(palette->SavePalette());
  EXPECT_EQ(palette->OpenPalette(folder_ / "pals/old.ypl"), folder_ / "pals/old.ypl");
  std::istringstream told(testing::internal::GetCapturedStderr());
  std::string dialogues;
  // Keeps only the lines that mention a palette, so other output on stderr doesn't disturb the
  // comparison. Nothing follows the colon in either line because no file name is proposed.
  for (std::string line; std::getline(told, line);)
    if (line.find("Palette") != std::string::npos) dialogues += line + "\n";
  EXPECT_EQ(dialogues, "Save Palette: \nOpen Palette: \n");
  VHistoryMemo* memo = RequestPersistMemo(kPaletteMemoGroup, kPaletteMemo, nullptr, 16);
  EXPECT_EQ(memo->FirstItem(), nullptr) << "nothing was saved or opened";
  ReleaseHistoryMemo(memo, nullptr);
  TreeNode::Free(palette);
}

}  // namespace
