// What scripts may change and where they may send: paths judged after ".."
// and symbolic links, the places and their closed folders, hosts of
// addresses, and questions asked once per folder or host, refused when
// nobody answers and written to the error log.
#include "engine/platform/guest_policy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/composite_class.h"
#include "engine/platform/platform_context.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::DrawableScriptHost;

// The folders of a guest: the application's, with the link "out" to the
// home folder beside it, and the system folder, whose error log the test
// reads; nobody answers questions.
class GuestFoldersTest : public ::testing::Test {
 protected:
  // The link makes app/out/x.txt look like a path below app although it leads to home. The answer
  // variable is cleared so that a value inherited from the environment cannot answer a question.
  GuestFoldersTest() {
    fs::create_directories(root / "app");
    fs::create_directories(root / "home");
    fs::create_symlink(root / "home", root / "app/out");
    unsetenv("WYM_DIALOG_ANSWER");
  }
  // The environment belongs to the whole process, so an answer set by one test would otherwise
  // reach the next.
  ~GuestFoldersTest() override { unsetenv("WYM_DIALOG_ANSWER"); }

  std::string SystemFolder() const { return root / "system"; }
  // Reads the whole log anew at each call. A log that does not exist yet gives an empty text, so a
  // search in it simply finds nothing.
  std::string ErrorLog() {
    std::ifstream log(root / "system/work/error.log");
    std::stringstream text;
    text << log.rdbuf();
    return text.str();
  }

  TempFolder root;
};

class GuestPolicyTest : public GuestFoldersTest {
 protected:
  // The folder system/bin is closed although it lies inside the open folder system, so the table
  // of paths can show that a closed folder wins over the open one around it.
  GuestPolicyTest() {
    fs::create_directories(root / "app/sub");
    fs::create_directories(root / "system/bin");
    places.application = "Album";
    places.folders = {root / "app", root / "system"};
    places.closed = {root / "system/bin"};
    context.systemPath = SystemFolder();
  }

  // Combines the two steps in their needed order: the path is resolved first and only then
  // compared with the places.
  bool Inside(const std::string& path) { return InsidePlaces(JudgedPath(path.c_str()), places); }

  GuestPlaces places;
  PlatformContext context;
  GuestPolicy policy;
};

TEST_F(GuestPolicyTest, PathsAreJudgedAfterDotsAndLinks) {
  // The rows cover the edges of the comparison: an open folder itself is not inside, only what
  // lies below it; "apple" shares its first letters with "app" but is another folder; and
  // deeper.txt counts as inside although its folder "new" does not exist.
  const struct {
    std::string path;
    bool inside;
  } cases[] = {
      {root / "app/x.txt", true},
      {root / "app/sub/new/deeper.txt", true},
      {root / "app/sub/../x.txt", true},
      {root / "app/../home/x.txt", false},
      {root / "app/sub/../../home/x.txt", false},
      {root / "app/out/x.txt", false},
      {root / "app/out", false},
      {root / "app", false},
      {root / "home/x.txt", false},
      {root / "system/work/error.log", true},
      {root / "system/bin/wym", false},
      {root / "system/bin", false},
      {root / "apple/x.txt", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Inside(c.path), c.inside) << c.path;
  // The temporary folder may itself be reached through a link, so the expected text starts from
  // its canonical path. The part app/out is replaced by home, the target of the link.
  EXPECT_EQ(JudgedPath((root / "app/out/x.txt").c_str()), fs::canonical(root.Path()).string() + "/home/x.txt");
  EXPECT_EQ(JudgedPath(nullptr), "");
  EXPECT_EQ(JudgedPath("C:/x.txt"), "") << "a drive letter names nothing";
}

TEST_F(GuestPolicyTest, AHostIsItsNameAndPort) {
  const struct {
    const char* address;
    const char* host;
  } cases[] = {
      {"http://Example.COM/x?y", "example.com:80"},
      {"http://127.0.0.1:8080/form", "127.0.0.1:8080"},
      {"HTTP://user:pw@site.org:81", "site.org:81"},
      {"http://evil.org@site.org/", "site.org:80"},
      {"ftp://files.org/a", "files.org:21"},
      {"http://[::1]:99/x", "[::1]:99"},
      {"http://[::1]/x", "[::1]:80"},
      {"http://site.org:/x", "site.org:80"},
      {"https://site.org/", "site.org:443"},
      {"HTTPS://site.org:8443/x", "site.org:8443"},
      {"file:///etc/passwd", ""},
      {"http:///x", ""},
      {"relative/page.html", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HostOf(c.address), c.host) << c.address;
}

TEST_F(GuestPolicyTest, OutsideThePlacesNobodyToAnswerRefusesAndTheLogNamesThePath) {
  EXPECT_TRUE(policy.MayChange((root / "app/x.txt").c_str(), places));
  EXPECT_FALSE(policy.MayChange((root / "home/x.txt").c_str(), places));
  EXPECT_FALSE(policy.MayChange((root / "app/out/y.txt").c_str(), places)) << "through the link";
  EXPECT_FALSE(policy.MayChange("", places));
  // The log holds the resolved path, not the one passed in: the request for app/out/y.txt is found
  // as home/y.txt.
  const std::string log = ErrorLog();
  EXPECT_NE(log.find(fs::canonical(root.Path()).string() + "/home/x.txt"), std::string::npos) << log;
  EXPECT_NE(log.find(fs::canonical(root.Path()).string() + "/home/y.txt"), std::string::npos) << log;
}

TEST_F(GuestPolicyTest, AFolderIsAskedOnceAndTheAnswerHoldsForTheRun) {
  // Answer 0 allows and 1 refuses. The home folder is allowed first, so b.txt passes even while
  // the answer is 1. The root folder is then refused for x.txt, so y.txt fails even after the
  // answer is back to 0. Permission for home does not extend to the folder above it.
  setenv("WYM_DIALOG_ANSWER", "0", 1);
  EXPECT_TRUE(policy.MayChange((root / "home/a.txt").c_str(), places));
  setenv("WYM_DIALOG_ANSWER", "1", 1);
  EXPECT_TRUE(policy.MayChange((root / "home/b.txt").c_str(), places)) << "the same folder is not asked again";
  EXPECT_FALSE(policy.MayChange((root / "x.txt").c_str(), places)) << "another folder is asked";
  setenv("WYM_DIALOG_ANSWER", "0", 1);
  EXPECT_FALSE(policy.MayChange((root / "y.txt").c_str(), places)) << "a refusal holds too";
}

TEST_F(GuestPolicyTest, OnlyTheHomeHostIsFreeAndOthersAreAskedOnce) {
  // This refusal comes before the home host is set, yet the same address is allowed right after:
  // the home host is compared before any remembered answer counts.
  EXPECT_FALSE(policy.MaySend("http://127.0.0.1:8080/a", places)) << "a local application asks for every host";
  places.home = "127.0.0.1:8080";
  EXPECT_TRUE(policy.MaySend("http://127.0.0.1:8080/a", places));
  EXPECT_FALSE(policy.MaySend("http://127.0.0.1:8081/a", places)) << "another port is another host";
  setenv("WYM_DIALOG_ANSWER", "0", 1);
  EXPECT_FALSE(policy.MaySend("http://127.0.0.1:8081/b", places)) << "the refusal holds for the run";
  EXPECT_TRUE(policy.MaySend("http://site.org/", places));
  unsetenv("WYM_DIALOG_ANSWER");
  EXPECT_TRUE(policy.MaySend("http://SITE.org:80/other", places)) << "the allowed host is not asked again";
  EXPECT_TRUE(policy.MaySend("https://127.0.0.1:8080/", places)) << "a secure address of the home host";
  EXPECT_NE(ErrorLog().find("http://127.0.0.1:8081/a"), std::string::npos);
}

TEST_F(GuestPolicyTest, OwnFilesAreExistingFilesOfThePlaces) {
  // Both files must exist, so that the refusals for other.yobj below come from where it lies and
  // not from its absence.
  std::ofstream(root / "app/start.yobj") << "x";
  std::ofstream(root / "home/other.yobj") << "x";
  EXPECT_TRUE(GuestPolicy::IsOwnFile((root / "app/start.yobj").c_str(), places));
  EXPECT_FALSE(GuestPolicy::IsOwnFile((root / "app/missing.yobj").c_str(), places));
  EXPECT_FALSE(GuestPolicy::IsOwnFile((root / "app/sub").c_str(), places)) << "a folder is no file";
  EXPECT_FALSE(GuestPolicy::IsOwnFile((root / "app/out/other.yobj").c_str(), places));
  EXPECT_FALSE(GuestPolicy::IsOwnFile((root / "home/other.yobj").c_str(), places));
}

// The writers scripts reach, judged by the application's places (here
// "app" only): object files in each form of SaveToClass and a window's
// recording (written into the working folder) are written inside; outside,
// also through ".." or a link, nothing is written, and with nobody to answer
// the error log names the refused file.
class GuestWritersTest : public GuestFoldersTest {
 protected:
  // The composite classes must be there before the script declares an object of type Composite.
  // The system folder is not among the places, yet the error log is still written there, since the
  // places bind scripts only.
  GuestWritersTest() {
    InitializeCompositeClasses();
    GuestPlaces places;
    places.folders = {root / "app"};
    host.Context().places = places;
    host.Context().systemPath = SystemFolder();
  }

  DrawableScriptHost host;
};

TEST_F(GuestWritersTest, ScriptsWriteObjectFilesAndRecordingsOnlyInsideThePlaces) {
  const std::string app = root / "app";
  const std::string home = root / "home";
  // The column file says where a write would land once ".." and links are resolved, so
  // app/out/plain.txt is looked for as home/plain.txt. Each refused row has a file name of its own
  // in home, because the log grows from row to row and an older entry must not satisfy a later
  // check.
  const struct {
    std::string statement;
    std::string workingFolder;
    std::string file;  // below the test's folder
    bool written;
  } cases[] = {
      {"note.SaveToClass(\"note\", \"" + app + "\", \"yobj\", True);", app, "app/note.yobj", true},
      {"note.SaveToClass(\"note\", \"" + home + "\", \"yobj\", True);", app, "home/note.yobj", false},
      {"note.SaveToClass(\"Knob\", \"" + app + "\", \"ycls\");", app, "app/Knob.ycls", true},
      {"note.SaveToClass(\"Knob\", \"" + app + "/../home\", \"ycls\");", app, "home/Knob.ycls", false},
      {"note.SaveToClass(\"\", \"" + app + "/plain.txt\");", app, "app/plain.txt", true},
      {"note.SaveToClass(\"\", \"" + app + "/out/plain.txt\");", app, "home/plain.txt", false},
      {"w.StartRecord(\"clicks.rec\"); w.StopRecord();", app, "app/clicks.rec", true},
      {"w.StartRecord(\"clicks.rec\"); w.StopRecord();", home, "home/clicks.rec", false},
  };
  ASSERT_EQ(host.Compile("object note: Object {} object w: Composite {}"), 0);
  int row = 0;
  for (const auto& c : cases) {
    // All rows are compiled into the same host, so each gets its own function name: row1, row2 and
    // so on. Its result of 1 shows that a refused write does not stop the script.
    const std::string method = "row" + std::to_string(++row);
    // StartRecord gets a bare file name, so this folder alone decides whether the recording is
    // allowed; the last two rows differ in nothing else.
    host.Context().workingPath = c.workingFolder;
    ASSERT_EQ(host.Compile("func " + method + "(): Int { " + c.statement + " return 1; }"), 0) << c.statement;
    ASSERT_EQ(host.RunInt(method.c_str()), 1) << c.statement;
    EXPECT_EQ(fs::exists(root / c.file), c.written) << c.statement;
    if (!c.written) {
      EXPECT_NE(ErrorLog().find(fs::canonical(root.Path()).string() + "/" + c.file), std::string::npos)
          << c.statement << "\n" << ErrorLog();
    }
  }
}

}  // namespace
