// Opening a file with its editing program from script text: the desktop's
// default program is found in a MIME database and desktop entries of the
// test's own, offered with "@Yes,@Other,@Cancel" and kept for the kind
// only when the user took it; a program that a script wrote into the
// registry starts only after the user agreed to it.
#include "engine/files/file_editor_launch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/app/persistent_registry.h"
#include "engine/files/desktop_applications.h"
#include "engine/files/files_module.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/module_registry.h"
#include "engine/ui/ui_module.h"
#include "tests/app/library/builtin_value_fixture.h"
#include "tests/app/library/scoped_environment.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr EngineModule kEditorTestModules[] = {kDrawingModule, kUiModule, kFilesModule};

// A program that writes its arguments, one a line, into "<its path>.out".
class RecordingProgram {
 public:
  explicit RecordingProgram(std::string path) : path_(std::move(path)), out_(path_ + ".out") {
    std::ofstream(path_) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << out_ << ".part'\nmv '" << out_ << ".part' '"
                         << out_ << "'\n";
    chmod(path_.c_str(), 0755);
  }
  const std::string& Path() const { return path_; }
  // What it received; empty when it did not run within a few seconds.
  std::string Received() const {
    for (int i = 0; i < 500 && !std::filesystem::exists(out_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream file(out_);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  bool Ran() const { return std::filesystem::exists(out_); }

 private:
  std::string path_;
  std::string out_;
};

class FileEditorLaunchTest : public BuiltInValueTest {
 protected:
  static void SetUpTestSuite() { RegisterModules(kEditorTestModules); }
  static void TearDownTestSuite() { RegisterModules(std::span(&kDrawingModule, 1)); }

  void SetUp() override {
    context.workingPath = folder_.Path();
    for (const char* sub : {"data/mime", "data/applications", "config", "none", "docs"})
      std::filesystem::create_directories(folder_ / sub);
    environment_.Set("XDG_DATA_HOME", (folder_ / "data").c_str());
    environment_.Set("XDG_DATA_DIRS", (folder_ / "none").c_str());
    environment_.Set("XDG_CONFIG_HOME", (folder_ / "config").c_str());
    environment_.Set("XDG_CONFIG_DIRS", (folder_ / "none").c_str());
    environment_.Set("WYM_DIALOG_ANSWER", nullptr);
    std::ofstream(folder_ / "data/mime/globs2") << "# comment\n50:text/x-sketch:*.sketch\n"
                                                   "40:text/x-sketch-old:*.sketch\n10:text/x-any:*\n";
    std::ofstream(folder_ / "data/applications/sketcher.desktop")
        << "[Desktop Action New]\nExec=/bin/false\n[Desktop Entry]\nName=Sketcher\nExec=\"" << sketcher_.Path()
        << "\" --new-window %F\n";
    std::ofstream(folder_ / "config/mimeapps.list")
        << "[Added Associations]\ntext/x-sketch=other.desktop;\n"
           "[Default Applications]\ntext/x-sketch=missing.desktop;sketcher.desktop;\n";
    std::ofstream(drawing_) << "lines";
  }

  // LaunchEditor of the drawing, the dialogues answered with `answer`
  // (none: nobody answers); the dialogues' texts land in `shown`.
  bool Launch(const char* answer, const std::string& registry, std::string* shown = nullptr) {
    environment_.Set("WYM_DIALOG_ANSWER", answer);
    testing::internal::CaptureStderr();
    const bool launched = TruthOf("LaunchEditor(\"" + drawing_ + "\", \"" + registry + "\")");
    const std::string text = testing::internal::GetCapturedStderr();
    if (shown) *shown = text;
    return launched;
  }

  static std::string Stored(const char* key) {
    const char* value = GetRegistryValue("Options", "Options", key, nullptr);
    return value ? value : "";
  }

  TempFolder folder_;
  ScopedEnvironment environment_;
  RecordingProgram sketcher_{folder_ / "sketcher"};
  std::string drawing_ = folder_ / "docs/plan.sketch";
};

TEST_F(FileEditorLaunchTest, TheDesktopsDefaultProgramIsReadFromTheMimeDatabase) {
  EXPECT_EQ(MimeTypeOfName("/x/Plan.SKETCH"), "text/x-sketch") << "the heavier glob wins, in any case";
  EXPECT_EQ(MimeTypeOfName("plan.txt"), "") << "only '*.ext' globs are taken";
  EXPECT_EQ(DefaultDesktopEntry("text/x-sketch"), "sketcher.desktop") << "an entry not installed is passed over";
  EXPECT_EQ(DesktopEntryProgram("sketcher.desktop"), sketcher_.Path()) << "the main entry's program";
  EXPECT_EQ(DesktopEntryProgram("../applications/sketcher.desktop"), "");
  EXPECT_EQ(DefaultProgramForFile(drawing_), sketcher_.Path());
  EXPECT_EQ(DefaultProgramForFile(folder_ / "plan.unknown"), "");
}

TEST_F(FileEditorLaunchTest, TheSuggestedProgramIsOfferedAndKeptOnlyWhenTaken) {
  // Cancel, and nobody to answer, start nothing and keep nothing.
  std::string shown;
  EXPECT_FALSE(Launch("2", "Options", &shown));
  EXPECT_NE(shown.find("editing sketch files"), std::string::npos) << shown;
  EXPECT_NE(shown.find("<b>sketcher</b>"), std::string::npos) << shown;
  EXPECT_FALSE(Launch(nullptr, "Options"));
  EXPECT_FALSE(sketcher_.Ran());
  EXPECT_EQ(Stored("sketch_tool"), "");
  // Yes starts it with the file as its one argument and keeps it.
  EXPECT_TRUE(Launch("0", "Options"));
  EXPECT_EQ(sketcher_.Received(), drawing_ + "\n");
  EXPECT_EQ(Stored("sketch_tool"), sketcher_.Path());
}

TEST_F(FileEditorLaunchTest, AKindAfterTheSlashNamesTheKey) {
  EXPECT_TRUE(Launch("0", "Options/image"));
  EXPECT_EQ(Stored("image_tool"), sketcher_.Path());
  EXPECT_EQ(Stored("sketch_tool"), "");
}

TEST_F(FileEditorLaunchTest, AProgramAScriptStoredStartsOnlyWithTheUsersConsent) {
  RecordingProgram planted(folder_ / "planted");
  SetRegistryValue("Options", "Options", "sketch_tool", planted.Path().c_str(), true);
  // No to starting it; then Other opens the program dialogue, which is
  // cancelled.
  std::string shown;
  EXPECT_FALSE(Launch("1", "Options", &shown));
  EXPECT_NE(shown.find("<b>" + planted.Path() + "</b>"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Select program for sketch files"), std::string::npos) << shown;
  EXPECT_FALSE(planted.Ran());
  EXPECT_FALSE(sketcher_.Ran());
  EXPECT_EQ(Stored("sketch_tool"), planted.Path());
  EXPECT_TRUE(Launch("0", "Options"));
  EXPECT_EQ(planted.Received(), drawing_ + "\n");
}

TEST_F(FileEditorLaunchTest, SelectEditorAsksForAProgramAndStartsNothing) {
  environment_.Set("WYM_DIALOG_ANSWER", "0");
  ASSERT_EQ(Compile("func choose() { SelectEditor(\"png\", \"Options/image\"); SelectEditor(); }"), 0);
  testing::internal::CaptureStderr();
  TaggedValue result;
  EXPECT_TRUE(Run("choose", result));
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("Select tool for png files"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Select tool for  files"), std::string::npos) << shown;
  EXPECT_EQ(Stored("png_tool"), "");
  EXPECT_FALSE(sketcher_.Ran());
  EXPECT_FALSE(IsProgramFile(drawing_));
  EXPECT_TRUE(IsProgramFile(sketcher_.Path()));
  EXPECT_FALSE(IsProgramFile(folder_.Path()));
}

}  // namespace
