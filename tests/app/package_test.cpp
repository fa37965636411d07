/*
 * Builds small archives and sends them through package handling: the archive comment yields a mode
 * and a start file, ProcessYPKG unpacks into a new folder below TMPDIR, and a start file leads to
 * a question and then to the player. The fixture points TMPDIR at a folder of its own and replaces
 * the dialogues with recorders, so the tests judge a run by the folders left there and by
 * Questions::asked. The last tests use a worker thread or a loopback download; after a download,
 * PackageDownloadFinished has to be called once the worker has ended.
 */
#include "engine/app/package.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/thread_preload_package.h"
#include "engine/core/core_context.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_writer.h"

namespace {

namespace fs = std::filesystem;

// Tag and mode letter are matched without regard to case, and only mode E keeps a start file. No
// tag, or a bare tag, gives 'A', where the user is asked; an unknown character after the tag gives
// 0, which ProcessYPKG refuses.
TEST(PackageComment, TheTagAndTheModeLetterChooseWhatHappens) {
  // Together with the five characters of "ypkgE" this makes a comment of 250, whose start file is
  // dropped. The last case is one shorter, 249, and keeps it.
  const std::string longName(250 - 5, 'n');
  const struct {
    std::string comment;
    char mode;
    std::string start;
  } cases[] = {
      {"ypkgD", 'D', ""},
      {"YPKGd", 'D', ""},
      {"ypkgE", 'E', ""},
      {"ypkgEgame/start.yobj", 'E', "game/start.yobj"},
      {"ypkgDstart.yobj", 'D', ""},
      {"ypkga", 'A', ""},
      {"ypkgX", 0, ""},
      {"ypkg5", 0, ""},
      {"", 'A', ""},
      {"ypkg", 'A', ""},
      {"zip of things", 'A', ""},
      {"ypkgE" + longName, 'E', ""},
      {"ypkgE" + longName.substr(1), 'E', longName.substr(1)},
  };
  for (const auto& c : cases) {
    const PackageComment parsed = ParsePackageComment(c.comment);
    EXPECT_EQ(parsed.mode, c.mode) << c.comment;
    EXPECT_EQ(parsed.startFile, c.start) << c.comment;
  }
}

// What the package asked the user, answered by the test.
struct Questions {
  // Static because Confirm and Warn are static functions with no object to record into. SetUp
  // empties the list and resets the answer, so nothing carries over between tests.
  static inline std::vector<std::string> asked;
  static inline bool agree = false;
  static bool Confirm(const std::string& file) {
    asked.push_back("start " + file);
    return agree;
  }
  static void Warn() { asked.push_back("missing"); }
};

class Packages : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    if (tmp) savedTmp = tmp;
    // The archive lies in root, outside this folder, so Unpacked() does not count it.
    temp = root / "tmp";
    fs::create_directories(temp);
    setenv("TMPDIR", temp.c_str(), 1);
    // An answer left in the outer environment would otherwise choose for the user.
    unsetenv("WYM_DIALOG_ANSWER");
    saved = GetPackageDialogues();
    GetPackageDialogues().confirmStart = Questions::Confirm;
    GetPackageDialogues().warnMissingStart = Questions::Warn;
    Questions::asked.clear();
    Questions::agree = false;
    package = root / "content.ypkg";
  }
  void TearDown() override {
    // The dialogues are shared by the whole process, so later tests would call the recorders if
    // they were not put back.
    GetPackageDialogues() = saved;
    if (savedTmp)
      setenv("TMPDIR", savedTmp->c_str(), 1);
    else
      unsetenv("TMPDIR");
    unsetenv("WYM_DIALOG_ANSWER");
  }
  // The folders made under the temporary folder.
  std::vector<std::string> Unpacked() {
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(temp)) folders.push_back(entry.path().string());
    return folders;
  }

  TempFolder root;
  std::string temp;
  std::string package;
  // Empty when TMPDIR was not set at all, so that TearDown removes the variable instead of setting
  // it to an empty text.
  std::optional<std::string> savedTmp;
  PackageDialogues saved{};
  AppContext context;
};

TEST_F(Packages, ModeDUnpacksIntoAFreshPrivateFolderAndStartsNothing) {
  for (const char* comment : {"ypkgD", "YpKgd", "ypkgE"}) {
    SCOPED_TRACE(comment);
    // Each round starts with an empty folder, so the count of one below belongs to this comment
    // alone.
    fs::remove_all(temp);
    fs::create_directories(temp);
    ASSERT_TRUE(WriteTestZip(package, {{"app/main.yobj", "object main {};"}}, comment));
    EXPECT_TRUE(ProcessYPKG(package.c_str(), nullptr));
    const std::vector<std::string> folders = Unpacked();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_TRUE(fs::exists(folders[0] + "/app/main.yobj"));
    struct stat info {};
    ASSERT_EQ(stat(folders[0].c_str(), &info), 0);
    // Only the owner may enter the folder or read its list.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
  EXPECT_TRUE(Questions::asked.empty());
}

TEST_F(Packages, AnUnknownModeOrAMissingFileWritesNothing) {
  ASSERT_TRUE(WriteTestZip(package, {{"a.txt", "a"}}, "ypkgX"));
  EXPECT_FALSE(ProcessYPKG(package.c_str(), nullptr));
  EXPECT_FALSE(ProcessYPKG((root / "missing.ypkg").c_str(), nullptr));
  EXPECT_FALSE(ProcessYPKG(nullptr, nullptr));
  EXPECT_TRUE(Unpacked().empty());
}

TEST_F(Packages, WithoutACommentTheUserChoosesAndCancelWritesNothing) {
  ASSERT_TRUE(WriteTestZip(package, {{"a.txt", "a"}}));
  // Answer 1 cancels, and having no answer at all counts the same; only 0 goes on to unpack.
  setenv("WYM_DIALOG_ANSWER", "1", 1);
  EXPECT_FALSE(ProcessYPKG(package.c_str(), nullptr));
  EXPECT_TRUE(Unpacked().empty());
  unsetenv("WYM_DIALOG_ANSWER");
  EXPECT_FALSE(ProcessYPKG(package.c_str(), nullptr));
  EXPECT_TRUE(Unpacked().empty());
  setenv("WYM_DIALOG_ANSWER", "0", 1);
  EXPECT_TRUE(ProcessYPKG(package.c_str(), nullptr));
  const std::vector<std::string> folders = Unpacked();
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_TRUE(fs::exists(folders[0] + "/a.txt"));
}

TEST_F(Packages, AFailedExtractionAnswersFalse) {
  ASSERT_TRUE(WriteTestZip(package, {{"a.txt", "a"}, {"../evil.txt", "evil"}}, "ypkgD"));
  EXPECT_FALSE(ProcessYPKG(package.c_str(), nullptr));
  // The folders are made directly below temp, so one step up from any of them would put the file
  // here.
  EXPECT_FALSE(fs::exists(temp + "/evil.txt"));
}

TEST_F(Packages, AStartFileOpensOnlyWhenAskedForAndPresent) {
  // 5 + 245 = 250 characters, so the start name is dropped and the package is unpacked with
  // neither question nor warning.
  ASSERT_TRUE(WriteTestZip(package, {{"a.txt", "a"}}, ("ypkgE" + std::string(245, 'n')).c_str()));
  EXPECT_TRUE(ProcessYPKG(package.c_str(), nullptr));
  EXPECT_TRUE(Questions::asked.empty());
  // A start file the archive lacks brings a warning but no failure: the answer tells only that the
  // unpacking worked.
  ASSERT_TRUE(WriteTestZip(package, {{"a.txt", "a"}}, "ypkgEgone.yobj"));
  EXPECT_TRUE(ProcessYPKG(package.c_str(), nullptr));
  EXPECT_EQ(Questions::asked, (std::vector<std::string>{"missing"}));
  Questions::asked.clear();
  // This name leads out of the unpacked folder and is treated like a missing file, without asking
  // the user to start it.
  ASSERT_TRUE(WriteTestZip(package, {{"a.txt", "a"}}, "ypkgE../a.txt"));
  EXPECT_TRUE(ProcessYPKG(package.c_str(), nullptr));
  EXPECT_EQ(Questions::asked, (std::vector<std::string>{"missing"}));
}

TEST_F(Packages, AStartFileRunsInThePlayerOnlyAfterTheUserAgrees) {
  // A stand-in player that writes its arguments, one a line.
  const std::string system = root / "system";
  const std::string log = root / "player.log";
  fs::create_directories(system + "/bin");
  // The script writes to a ".part" file and renames it, so once the log exists it is complete and
  // the wait below cannot read half of it.
  std::ofstream(system + "/bin/wym") << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << log << ".part'\nmv '" << log
                                     << ".part' '" << log << "'\n";
  fs::permissions(system + "/bin/wym", fs::perms::owner_all);
  context.systemPath = system;
  ASSERT_TRUE(WriteTestZip(package, {{"my game/start here.yobj", "object main {};"}}, "ypkgEmy game/start here.yobj"));
  EXPECT_TRUE(ProcessYPKG(package.c_str(), nullptr));
  ASSERT_EQ(Questions::asked.size(), 1u);
  // The user was asked and refused, so the player did not run although the call answered true.
  EXPECT_FALSE(fs::exists(log));
  Questions::agree = true;
  EXPECT_TRUE(ProcessYPKG(package.c_str(), nullptr));
  std::string started;
  // The player may still be running when ProcessYPKG returns, so the log is awaited for about 5 s.
  for (int wait = 0; wait < 500 && !fs::exists(log); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream file(log);
  started.assign(std::istreambuf_iterator<char>(file), {});
  ASSERT_EQ(Questions::asked.size(), 2u);
  // Cuts the six characters of "start " that Confirm puts before the file name.
  const std::string path = Questions::asked[1].substr(6);
  EXPECT_TRUE(path.ends_with("/my game/start here.yobj")) << path;
  // The count of 1 shows that a path with spaces reaches the player as a single argument.
  EXPECT_EQ(started, "1\n" + path + "\n");
}

TEST_F(Packages, ThreadProcessYPKGUnpacksOnAThreadOfItsOwn) {
  ASSERT_TRUE(WriteTestZip(package, {{"a.txt", "a"}}, "ypkgD"));
  ASSERT_TRUE(Thread_ProcessYPKG(package.c_str(), nullptr));
  bool unpacked = false;
  for (int wait = 0; wait < 1000 && !unpacked; ++wait) {
    // The pause comes before the lock is taken, as the worker cannot unpack while this thread
    // holds it.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The thread holds the global lock for the whole package.
    GlobalLock lock;
    for (const std::string& folder : Unpacked()) unpacked = unpacked || fs::exists(folder + "/a.txt");
  }
  EXPECT_TRUE(unpacked);
}

// Waits up to 10 s for the download worker's thread to end.
void AwaitDownload(ThreadPreloadPackage* worker) {
  for (int wait = 0; wait < 1000 && worker->IsAlive(); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(worker->IsAlive());
}

TEST_F(Packages, ThreadDownloadedPackageIsProcessedOnTheMainThread) {
  ASSERT_TRUE(WriteTestZip(package, {{"fetched.txt", "over the wire"}}, "ypkgD"));
  std::ifstream file(package, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(file), {});
  // The reply gives no length, so the body ends where the server closes the connection.
  LoopbackHttpServer server("HTTP/1.0 200 OK\r\nContent-Type: application/zip\r\n\r\n" + bytes);
  ThreadPreloadPackage* worker = context.StartDownLoadThread(server.Url("/files/content.ypkg").c_str(), nullptr,
                                                             ThreadPreloadPackage::kDownloadAndProcess);
  ASSERT_NE(worker, nullptr);
  AwaitDownload(worker);
  EXPECT_TRUE(worker->succeeded);
  EXPECT_TRUE(worker->localPath.ends_with("/content.ypkg")) << worker->localPath;
  // The count covers the body alone, without the header lines.
  EXPECT_EQ(worker->totalTransferred, int32_t(bytes.size()));
  context.PackageDownloadFinished();
  int unpacked = 0;
  // Counts the folders that hold the file and expects exactly one, so a package processed twice
  // would fail.
  for (const std::string& folder : Unpacked()) unpacked += fs::exists(folder + "/fetched.txt");
  EXPECT_EQ(unpacked, 1);
}

TEST_F(Packages, ThreadDownloadOfALocalPathUnpacksNothing) {
  ASSERT_TRUE(WriteTestZip(package, {{"a.txt", "a"}}, "ypkgD"));
  ThreadPreloadPackage* worker =
      context.StartDownLoadThread(package.c_str(), nullptr, ThreadPreloadPackage::kDownloadAndProcess);
  ASSERT_NE(worker, nullptr);
  AwaitDownload(worker);
  EXPECT_FALSE(worker->succeeded);
  // After a failed download this call must still be harmless and process nothing.
  context.PackageDownloadFinished();
  EXPECT_TRUE(Unpacked().empty());
  EXPECT_EQ(context.StartDownLoadThread(nullptr, nullptr, 2), nullptr);
}

}  // namespace
