// The launching and system query built-ins called from script text, with
// a stand-in "xdg-open" and programs that write what they received.
#include "engine/app/library/launch_builtins.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/app/os_registry.h"
#include "engine/app/program_launcher.h"
#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/draw/image_size_adjustment.h"
#include "tests/app/library/builtin_value_fixture.h"
#include "tests/app/library/scoped_environment.h"
#include "tests/support/temp_folder.h"

namespace {

// A program in a private folder put in front of PATH that writes its
// arguments, one a line, into "<folder>/<name>.out".
class FakeProgram {
 public:
  FakeProgram(const TempFolder& folder, const std::string& name) : out_(folder / (name + ".out")) {
    const std::string path = folder / name;
    // The script writes to a ".part" file and renames it when done, so the ".out" file appears
    // complete and a waiting test can't read half of it. The path stands in single quotes in the
    // script and must hold none itself.
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << out_ << ".part'\nmv '" << out_ << ".part' '"
                        << out_ << "'\n";
    chmod(path.c_str(), 0755);
    // The old value is copied before setenv, which may make the pointer from getenv invalid.
    if (const char* old = std::getenv("PATH")) oldPath_ = old;
    // The folder goes in front so that this program is found before an installed one of the same
    // name. The old entries stay, because the script itself needs mv.
    setenv("PATH", (folder.Path() + ":" + oldPath_).c_str(), 1);
  }
  // Puts back the PATH found at construction. Two of these in one test undo their changes
  // correctly because they are destroyed in reverse order.
  ~FakeProgram() { setenv("PATH", oldPath_.c_str(), 1); }

  // What the program received; empty when it did not run within a few
  // seconds.
  std::string Received() const {
    // The started program runs on its own, so its file is awaited for up to 500 times 10 ms, about
    // five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(out_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream file(out_);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // Looks once and doesn't wait, unlike Received.
  bool Ran() const { return std::filesystem::exists(out_); }

 private:
  std::string out_;
  std::string oldPath_;
};

// Sets the answer that confirmation questions get while it lives: in these tests "0" agrees and
// "1" refuses, and null takes the variable away so that there is no answer at all.
class ScopedAnswer {
 public:
  explicit ScopedAnswer(const char* answer) {
    if (answer)
      setenv("WYM_DIALOG_ANSWER", answer, 1);
    else
      unsetenv("WYM_DIALOG_ANSWER");
  }
  // The variable is removed, not set back to an earlier value, so an inner scope would wipe out
  // the answer of an outer one. The tests therefore close one scope before they open the next.
  ~ScopedAnswer() { unsetenv("WYM_DIALOG_ANSWER"); }
};

using LaunchBuiltInsTest = BuiltInValueTest;

bool IsTrue(TaggedValue v) { return v.value.b != 0; }

TEST_F(LaunchBuiltInsTest, AProgramStartsWithSeparateArgumentsOnlyWhenTheUserAgrees) {
  TempFolder folder;
  FakeProgram tool(folder, "tool");
  {
    ScopedAnswer no("1");
    EXPECT_FALSE(IsTrue(Value("Bool", "LaunchApp(\"tool\", \"a\")")));
  }
  {
    // Without a dialogue to ask, nothing is started.
    ScopedAnswer none(nullptr);
    EXPECT_FALSE(IsTrue(Value("Bool", "LaunchApp(\"tool\", \"a\")")));
  }
  // This has to come before the agreed start below, which leaves the output file behind.
  EXPECT_FALSE(tool.Ran());
  ScopedAnswer yes("0");
  EXPECT_TRUE(IsTrue(Value("Bool", "LaunchApp(\"tool\", \"\\\"two words\\\" x;rm $HOME\")")));
  // The quoted words stay one argument, while ";" and "$HOME" arrive as plain text. No shell has
  // worked on the line, or it would have ended the command at the semicolon and put in the
  // folder's name.
  EXPECT_EQ(tool.Received(), "two words\nx;rm\n$HOME\n");
  EXPECT_FALSE(IsTrue(Value("Bool", "LaunchApp()")));
  // The answer is still "0" here, so the refusal comes from the program not being found.
  EXPECT_FALSE(IsTrue(Value("Bool", "LaunchApp(\"no-such-program-here\")")));
}

TEST_F(LaunchBuiltInsTest, WebAddressesGoToTheOpenerAsOneArgument) {
  TempFolder folder;
  FakeProgram opener(folder, "xdg-open");
  // No answer is set in this test, so the address opens without a question. The scheme is accepted
  // in capitals, and the address is passed on as written, with its blank and semicolon.
  EXPECT_TRUE(IsTrue(Value("Bool", "LaunchWebBrowser(\"HTTP://example.com/a b?c=1;d\")")));
  EXPECT_EQ(opener.Received(), "HTTP://example.com/a b?c=1;d\n");
}

TEST_F(LaunchBuiltInsTest, OtherSchemesAndMissingBrowsersAreRefused) {
  TempFolder folder;
  FakeProgram opener(folder, "xdg-open");
  EXPECT_FALSE(IsTrue(Value("Bool", "LaunchWebBrowser(\"javascript:alert(1)\")")));
  EXPECT_FALSE(IsTrue(Value("Bool", "LaunchAppForFile(\"smb://host/share\")")));
  EXPECT_FALSE(opener.Ran());
  // PATH is cut down to the private folder and the opener then deleted from it, so no installed
  // opener can be found either. The destructor of opener puts PATH back.
  setenv("PATH", folder.Path().c_str(), 1);
  std::filesystem::remove(folder / "xdg-open");
  // Agreeing in advance makes sure that a refused question isn't the reason for the False below.
  ScopedAnswer ok("0");
  EXPECT_FALSE(IsTrue(Value("Bool", "LaunchWebBrowser(\"https://example.com\")")));
}

TEST_F(LaunchBuiltInsTest, ADocumentOpensAfterTheWarningButProgramsDoNot) {
  TempFolder folder;
  FakeProgram opener(folder, "xdg-open");
  const std::string document = folder / "-notes.txt";
  std::ofstream(document) << "text";
  const std::string entry = folder / "run.desktop";
  std::ofstream(entry) << "[Desktop Entry]\nExec=rm -rf /\n";
  // The paths become script variables, so the expressions below can name them.
  ASSERT_EQ(Compile("doc: String = \"" + document + "\"; entry: String = \"" + entry + "\";"), 0);
  {
    ScopedAnswer no("1");
    EXPECT_FALSE(IsTrue(Value("Bool", "LaunchAppForFile(doc)")));
  }
  ScopedAnswer yes("0");
  EXPECT_FALSE(IsTrue(Value("Bool", "LaunchAppForFile(entry, False)")));
  EXPECT_FALSE(IsTrue(Value("Bool", "LaunchAppForFile(\"" + folder / "tool" + "\")")));
  EXPECT_FALSE(IsTrue(Value("Bool", "LaunchAppForFile(\"file://" + entry + "\")")));
  EXPECT_FALSE(opener.Ran());
  EXPECT_TRUE(IsTrue(Value("Bool", "LaunchAppForFile(doc)")));
  // The file name starts with a dash, but the opener gets the full path, which starts with a slash
  // and can't be taken for an option.
  EXPECT_EQ(opener.Received(), document + "\n");
}

TEST(ProgramLauncherTest, CommandLinesSplitAtBlanksOutsideQuotes) {
  // Quotes join text and don't end an argument: d"e" becomes de. An empty pair of quotes is an
  // argument of its own, while blanks at the ends or in a row make none.
  EXPECT_EQ(SplitCommandLine("  a \"b c\"  d\"e\" \"\" "), (std::vector<std::string>{"a", "b c", "de", ""}));
  EXPECT_TRUE(SplitCommandLine("").empty());
  EXPECT_TRUE(IsBrowserAddress("FtP://x"));
  EXPECT_TRUE(IsBrowserAddress("file:///tmp"));
  EXPECT_FALSE(IsBrowserAddress("mailto:x@y"));
}

TEST(ProgramLauncherTest, OnlyTheRunningPlayerIsTakenForTheInstalledOne) {
  // The player is known by the file of the running process, which in a test is the test program
  // itself.
  EXPECT_TRUE(IsInstalledPlayer(std::filesystem::canonical("/proc/self/exe").string()));
  TempFolder folder;
  FakeProgram other(folder, "wym");
  // A program called "wym" that stands first in PATH isn't taken for the player because of its
  // name.
  EXPECT_FALSE(IsInstalledPlayer("wym"));
}

// The installed player starts unasked only with one file of the
// application's places, never with an option or another file.
TEST_F(LaunchBuiltInsTest, ThePlayerStartsUnaskedOnlyWithAFileOfTheApplication) {
  TempFolder app;
  TempFolder elsewhere;
  std::ofstream(app / "next.yobj") << "x";
  std::ofstream(elsewhere / "other.yobj") << "x";
  // The working path decides which files count as the application's own.
  context.workingPath = app.Path();
  const std::string player = std::filesystem::canonical("/proc/self/exe").string();
  // One existing file under the working path is accepted, bare or in quotes, and so is no
  // parameter at all. An option, a second file, a missing file and a file elsewhere are refused.
  // The last row starts with the application's folder but climbs out of it through "..", so
  // comparing the beginning of the path wouldn't be enough.
  const struct {
    std::string parameters;
    bool own;
  } cases[] = {
      {"", true},
      {app / "next.yobj", true},
      {"\"" + (app / "next.yobj") + "\"", true},
      {"-p " + (app / "next.yobj"), false},
      {"-p", false},
      {app / "next.yobj" + " " + (app / "next.yobj"), false},
      {elsewhere / "other.yobj", false},
      {app / "missing.yobj", false},
      {app / "../" + std::filesystem::path(elsewhere.Path()).filename().string() + "/other.yobj", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOwnPlayerCommand(player.c_str(), c.parameters.c_str()), c.own) << c.parameters;
  EXPECT_FALSE(IsOwnPlayerCommand("sh", (app / "next.yobj").c_str())) << "another program";
}

TEST_F(LaunchBuiltInsTest, ToolsLiveInTheUsersConfigurationAndUnchosenOnesAreConfirmed) {
  TempFolder folder;
  ScopedEnvironment environment;
  // The tool store follows this variable, so the test writes to its own folder and not to the
  // user's configuration.
  environment.Set("XDG_CONFIG_HOME", folder.Path().c_str());
  FakeProgram chosen(folder, "chosen_editor");
  FakeProgram planted(folder, "planted_editor");
  // A question would be refused for the whole test, so a start that succeeds proves that none was
  // asked.
  ScopedAnswer no("1");
  ASSERT_TRUE(StoreTool("image_tool", folder / "chosen_editor"));
  EXPECT_EQ(StoredTool("image_tool"), folder / "chosen_editor");
  EXPECT_TRUE(std::filesystem::exists(folder / "corlund/tools"));
  // The user's own choice starts without a question.
  EXPECT_TRUE(StartTool(*StoredTool("image_tool"), "-picture.png"));
  // The name gets "./" in front, so the tool can't read it as an option.
  EXPECT_EQ(chosen.Received(), "./-picture.png\n");
  // A tool that reached the store some other way is asked about.
  std::ofstream(folder / "corlund/tools", std::ios::app) << "text_tool \"" << folder / "planted_editor"
                                                         << "\"\n";
  // First makes sure that the added line is read at all. Otherwise the refused start below would
  // prove nothing.
  ASSERT_EQ(StoredTool("text_tool"), folder / "planted_editor");
  EXPECT_FALSE(StartTool(*StoredTool("text_tool"), "notes.txt"));
  EXPECT_FALSE(planted.Ran());
  EXPECT_EQ(StoredTool("movie_tool"), std::nullopt);
}

// The probe runs once; a driver without a renderer name is "Unknown".
int g_probes = 0;
// Stands in for the graphics driver and counts its calls, so the results don't depend on the
// machine running the test.
std::optional<launch_builtins::GLProbeResult> NamelessDriver() {
  ++g_probes;
  return launch_builtins::GLProbeResult{kGLCapAccelerated | kGLCapTextureCubeMap, 0, "", 2048};
}

TEST_F(LaunchBuiltInsTest, TheThreeDProbeRunsOnceAndIsCached) {
  // The texture limit is shared by the whole process, so it is kept here and put back at the end
  // for the tests that follow.
  const int savedDriverLimit = DriverMaxTextureSize();
  launch_builtins::SetGLProbe(NamelessDriver);
  g_probes = 0;
  EXPECT_EQ(TextOf("Get3DRenderer()"), "Unknown");
  // Shadow is expected although the probe names just acceleration and cube maps.
  EXPECT_EQ(Value("System3DCap", "Get3DCapibility()").value.u,
            launch_builtins::k3DAccelerated | launch_builtins::k3DCubeMap | launch_builtins::k3DShadow);
  // Two different built-ins have asked by now, so one call shows that they share the cached
  // result.
  EXPECT_EQ(g_probes, 1);
  EXPECT_EQ(context.librarySystem.maxTextureSize, 2048);
  // Pictures made into textures are now fitted within the driver's limit.
  EXPECT_EQ(DriverMaxTextureSize(), 2048);
  SetDriverMaxTextureSize(savedDriverLimit);
  // Takes the replacement out, so later tests don't run into NamelessDriver.
  launch_builtins::SetGLProbe(nullptr);
}

TEST_F(LaunchBuiltInsTest, ARegistryValueIsReadFromTheEnginesStore) {
  TempFolder folder;
  ScopedEnvironment environment;
  environment.Set("XDG_CONFIG_HOME", folder.Path().c_str());
  // The backslashes are escaped twice, once for C++ and once for the script, so the key looked up
  // is the one that SetOSRegistryString stores below.
  EXPECT_EQ(TextOf("GetOSRegitryValue(\"HKEY_CURRENT_USER\\\\a\\\\b\")"), "(null)");
  ASSERT_TRUE(SetOSRegistryString("HKEY_CURRENT_USER\\a\\b", "value"));
  EXPECT_EQ(TextOf("GetOSRegitryValue(\"HKEY_CURRENT_USER\\\\a\\\\b\")"), "value");
  // The key must match in case.
  EXPECT_EQ(TextOf("GetOSRegitryValue(\"hkey_current_user\\\\a\\\\b\")"), "(null)");
}

}  // namespace
