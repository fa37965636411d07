// The memory of the file dialogues: the "recent" memo keeps the ten folders
// last closed in, newest first and without duplicates whatever the case of
// their letters; a second dialogue of a data kind opens where the first
// closed; without a memo the data kind's own folder, the "DefaultPath"
// entry and the documents or current folder follow in turn; the shared
// settings keep the left pane's width and the view mode; data kinds that
// are no plain names keep no memos.
#include "engine/files/file_dialogue_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <strings.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/history_memo.h"
#include "engine/app/persistent_registry.h"
#include "engine/files/file_dialogue_starter.h"
#include "engine/files/files_module.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/module_registry.h"
#include "engine/script/types/type_stream.h"
#include "engine/ui/ui_module.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr EngineModule kSettingsTestModules[] = {kDrawingModule, kUiModule, kFilesModule};

// Copies the texts in the memo's own order, so the list stays valid after the memo has been
// released.
std::vector<std::string> Items(VHistoryMemo* memo) {
  std::vector<std::string> items;
  for (const char* item = memo->FirstItem(); item; item = memo->NextItem()) items.emplace_back(item);
  return items;
}

class FileDialogueSettingsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kSettingsTestModules); }
  static void TearDownTestSuite() { RegisterModules(std::span(&kDrawingModule, 1)); }
  void SetUp() override {
    // The working folder is where the memos are stored, under persistent/recent, and where
    // relative folders are looked up, so each test starts without memos.
    context_.workingPath = work_.Path();
    // The memos and the documents folder of a home of the test's own.
    for (const char* name : kHomeVariables)
      if (const char* value = getenv(name)) saved_.emplace_back(name, value);
    setenv("HOME", home_.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
    std::filesystem::create_directories(home_ / "Documents");
  }
  void TearDown() override {
    // Cleared here and not in the test that sets it, so that an assertion leaving that test early
    // cannot pass the answer on to the next.
    unsetenv("WYM_DIALOG_ANSWER");
    for (const char* name : kHomeVariables) unsetenv(name);
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  // Creates the folder as well as naming it, because a dialogue passes over a folder that does not
  // exist.
  std::string Folder(const std::string& name) {
    std::filesystem::create_directories(work_ / name);
    return work_ / name;
  }
  // Opens a dialogue of the kind and closes it in `closeIn` (or where it
  // opened); answers the folder it opened in.
  std::string OpenAndClose(const char* kind, const char* path, unsigned long type, const std::string& closeIn = "") {
    FileDialogueState dialogue(nullptr, type);
    GetFileDialogueSetting(dialogue, "FileDialog", kind, path, nullptr, 640, 480);
    // The folder is noted before closeIn overwrites it. With closeIn empty the dialogue closes
    // where it opened, and that folder is remembered too.
    const std::string opened = dialogue.folder;
    if (!closeIn.empty()) dialogue.folder = closeIn;
    KeepFileDialogueSetting(dialogue, 90, kViewDetailShow);
    return opened;
  }

  static constexpr const char* kHomeVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
  AppContext context_;
  TempFolder work_, home_;
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(FileDialogueSettingsTest, TheRecentMemoKeepsTheTenNewestFoldersOnce) {
  std::vector<std::string> folders;
  // Eleven folders are one more than the memo holds. Closed in order from f1 to f11, they leave
  // f11 down to f2.
  for (int i = 1; i <= 11; ++i) folders.push_back(Folder("f" + std::to_string(i)));
  for (const std::string& folder : folders) OpenAndClose("image", nullptr, kFileDialogueLoad, folder);
  std::string upper = folders[4];
  // Changes the last two characters, so f5 becomes F5. Ignoring case it is already in the memo and
  // moves to the front without adding an entry: F5, f11, f10 to f6, f4, f3, f2, ten in all. Hence
  // items[1] is f11 and items[9] is f2.
  for (size_t i = upper.size() - 2; i < upper.size(); ++i) upper[i] = char(std::toupper(upper[i]));
  OpenAndClose("image", nullptr, kFileDialogueLoad, upper);

  VHistoryMemo* memo = RequestPersistMemo("recent", "image", nullptr, kFileDialogueMemoItems);
  ASSERT_NE(memo, nullptr);
  const std::vector<std::string> items = Items(memo);
  ReleaseHistoryMemo(memo, nullptr);
  ASSERT_EQ(items.size(), 10u);
  // Compared without case, as the test leaves open which of the two spellings the memo keeps.
  EXPECT_TRUE(strcasecmp(items[0].c_str(), folders[4].c_str()) == 0) << items[0];
  EXPECT_EQ(items[1], folders[10]);
  EXPECT_EQ(items[9], folders[1]) << "the oldest, f1, went";
  // This dialogue saves while the earlier ones loaded: the memo belongs to the data kind, not to
  // the type of dialogue.
  EXPECT_EQ(OpenAndClose("image", nullptr, kFileDialogueSave), items[0]) << "the next dialogue opens where one closed";
}

TEST_F(FileDialogueSettingsTest, InitialFoldersFallBackInTurn) {
  const std::string own = Folder("sound");
  const std::string given = Folder("given");
  SetRegistryValue("settings", "DefaultPath", "movie", "media/films", false);
  const std::string films = Folder("media/films");
  // This entry leads out of the working folder, so it is passed over and the "escape" kind ends in
  // the current folder.
  SetRegistryValue("settings", "DefaultPath", "escape", "../outside", false);
  std::error_code error;
  const std::string current = std::filesystem::current_path(error).string();
  // A given path comes first if it exists, also when written in brackets with an extension after
  // them. Next come the folder named like the kind and the kind's DefaultPath entry. With none of
  // these, saving starts in the documents folder and loading in the current one. The relative
  // "Documents" is not looked up in the home folder.
  struct Case {
    const char* kind;
    std::string path;
    unsigned long type;
    std::string opened;
  } const cases[] = {
      {"sound", "", kFileDialogueLoad, own},
      {"sound", "(" + given + ").jpg", kFileDialogueLoad, given},
      {"sound", work_ / "none", kFileDialogueLoad, own},
      {"movie", "", kFileDialogueLoad, films},
      {"escape", "", kFileDialogueLoad, current},
      {nullptr, "", kFileDialogueSave, home_ / "Documents"},
      {nullptr, "", kFileDialogueLoad, current},
      {nullptr, "Documents", kFileDialogueLoad, current},
  };
  for (const Case& c : cases) {
    // The dialogues are not closed through KeepFileDialogueSetting, so no memo arises. Otherwise
    // the first "sound" case would decide where the later ones open.
    FileDialogueState dialogue(nullptr, c.type);
    GetFileDialogueSetting(dialogue, "FileDialog", c.kind, c.path.c_str(), "name.txt", 640, 480);
    EXPECT_EQ(dialogue.folder, c.opened) << (c.kind ? c.kind : "no kind") << ", \"" << c.path << "\"";
    EXPECT_EQ(dialogue.fileName, "name.txt");
  }
}

TEST_F(FileDialogueSettingsTest, TheSettingsKeepThePaneWidthAndTheViewMode) {
  struct Case {
    uint32_t style;
    // The style may carry several view flags, but one mode is kept: detail and column each win
    // over list, unrelated bits are dropped, and a style with none of the three gives 0. Detail
    // together with column is not covered.
    int32_t mode;
  } const cases[] = {{kViewDetailShow | kViewListShow, kViewDetailShow},
                     {kViewColumnShow | kViewListShow, kViewColumnShow},
                     {kViewListShow | 1, kViewListShow},
                     {0x10, 0}};
  for (const Case& c : cases) {
    FileDialogueState dialogue(nullptr, kFileDialogueLoad);
    // The returned settings are read after the dialogue's values were kept, so the checks below
    // see what KeepFileDialogueSetting wrote into the shared object.
    FileDialogueSettings* settings = GetFileDialogueSetting(dialogue, "FileDialog", nullptr, nullptr, nullptr, 640, 480);
    ASSERT_NE(settings, nullptr);
    EXPECT_GT(dialogue.rect.w, 0);
    KeepFileDialogueSetting(dialogue, 123, c.style);
    EXPECT_EQ(settings->mode, c.mode) << c.style;
    EXPECT_EQ(settings->left_w, 123);
  }
}

TEST_F(FileDialogueSettingsTest, ADamagedMemoKeepsItsFoldersAndIsReportedOnce) {
  const std::string kept = Folder("kept");
  const std::string other = work_ / "persistent/recent/recent_sound";
  std::filesystem::create_directories(work_ / "persistent/recent");
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the memo is first asked for. One quoted folder stands between the garbage and must be
  // recovered.
  std::ofstream(work_ / "persistent/recent/recent_image") << "{ 12 garbage ;\n\"" << kept << "\"\n)))";
  std::ofstream(other) << "\"" << kept << "\"\n";
  testing::internal::CaptureStderr();
  EXPECT_EQ(OpenAndClose("image", nullptr, kFileDialogueLoad), kept);
  const std::string log = testing::internal::GetCapturedStderr();
  size_t reports = 0;
  // Counts the reports by searching on from one character past each hit. A message for every bad
  // piece of the file would give more than one.
  for (size_t at = log.find("is damaged"); at != std::string::npos; at = log.find("is damaged", at + 1)) ++reports;
  EXPECT_EQ(reports, 1u) << log;
  std::ifstream untouched(other);
  // The well-formed memo of another kind must keep its exact bytes: repairing one file does not
  // rewrite its neighbour.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(untouched), {}), "\"" + kept + "\"\n");
}

TEST_F(FileDialogueSettingsTest, KindsThatAreNoPlainNamesKeepNoMemos) {
  // The kind becomes part of a file name, as in recent_image, so separators, a colon and ".." are
  // refused. The dialogue still gets its settings, but its recent memo stays null. A space, as in
  // "my kind", is allowed.
  for (const char* kind : {"../x", "a/b", "a\\b", "c:d", ".."}) {
    EXPECT_FALSE(IsPlainDataKind(kind)) << kind;
    FileDialogueState dialogue(nullptr, kFileDialogueLoad);
    testing::internal::CaptureStderr();
    GetFileDialogueSetting(dialogue, "FileDialog", kind, nullptr, nullptr, 640, 480);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no plain name"), std::string::npos) << kind;
    EXPECT_EQ(dialogue.recent, nullptr) << kind;
  }
  for (const char* kind : {"image", "multimedia", "my kind"}) EXPECT_TRUE(IsPlainDataKind(kind)) << kind;
}

TEST_F(FileDialogueSettingsTest, TheStarterClosesInItsFolderAndRemembersIt) {
  const std::string pals = Folder("pals");
  testing::internal::CaptureStderr();
  // The variable answers the dialogue in place of a user: "1" cancels it and "0" accepts it.
  setenv("WYM_DIALOG_ANSWER", "1", 1);
  EXPECT_EQ(StartRegisteredFileDialogue("Open", pals.c_str(), nullptr, "palette", "a.ypl", nullptr, kFileDialoguePick,
                                        nullptr),
            nullptr)
      << "Cancel gives no list";
  setenv("WYM_DIALOG_ANSWER", "0", 1);
  std::error_code error;
  const std::string current = std::filesystem::current_path(error).string();
  // No path is given, so this dialogue would open in pals if the cancelled one had been
  // remembered. It opens in the current folder instead.
  StringStream* afterCancel =
      StartRegisteredFileDialogue("Open", nullptr, nullptr, "palette", "b.ypl", nullptr, kFileDialoguePick, nullptr);
  ASSERT_NE(afterCancel, nullptr);
  EXPECT_EQ(std::string(afterCancel->Texts()[0]), current + "/b.ypl") << "the cancelled dialogue left no folder behind";
  DeleteStringStream(afterCancel);
  StringStream* first =
      StartRegisteredFileDialogue("Open", pals.c_str(), nullptr, "palette", "a.ypl", nullptr, kFileDialoguePick, nullptr);
  // The same call as after the cancel, but now a dialogue was accepted in pals. The answer joins
  // the remembered folder and the given name, pals plus "/b.ypl".
  StringStream* second =
      StartRegisteredFileDialogue("Open", nullptr, nullptr, "palette", "b.ypl", nullptr, kFileDialoguePick, nullptr);
  // Ends the capture begun at the top and drops its text, since googletest allows one stderr
  // capture at a time.
  testing::internal::GetCapturedStderr();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(std::string(second->Texts()[0]), pals + "/b.ypl") << "the second opens where the first closed";
  // An accepted dialogue hands its list to the caller, who has to delete it.
  DeleteStringStream(first);
  DeleteStringStream(second);
}

}  // namespace
