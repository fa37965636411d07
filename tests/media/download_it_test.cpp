// Downloads into the downloads folder: local names below the folder only,
// reuse of local copies, what a failed or refused answer leaves, FTP, the
// library path and the events raised around each download.
#include "engine/media/download_it.h"

#include <gtest/gtest.h>
#include <sys/xattr.h>
#include <utime.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/date_time.h"
#include "engine/core/files.h"
#include "engine/media/http_download.h"
#include "engine/script/content/content_store.h"
#include "engine/script/content/thread_preload.h"
#include "tests/media/download_test_support.h"
#include "tests/support/scripted_net_servers.h"

namespace {

namespace fs = std::filesystem;
using download_test::DownloadTest;
using download_test::Events;
using download_test::ReadAll;
using Clock = std::chrono::steady_clock;

// Sets a file's last write `days` days back.
void Age(const std::string& path, int days) {
  // Access and last-write times get the same value: Age(copy, 3) puts both 3 * 86400 = 259200
  // seconds before now. The copy is therefore never younger than the days asked for when the
  // download looks at it.
  const time_t when = time(nullptr) - time_t(days) * 86400;
  const utimbuf times{when, when};
  utime(path.c_str(), &times);
}

// Files left under the folder, the ".part" ones included.
std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  // The error-code overloads report instead of throwing, so a folder that was never made, or was
  // removed after a failure, gives an empty list. An error during the walk ends it with the files
  // found so far.
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file()) files.push_back(it->path().string());
  return files;
}

// The length matches the five bytes of "hello", so this answer counts as complete. Its date is the
// moment that the date test below writes as 784887151 seconds.
const char* const kDated = "HTTP/1.0 200 OK\r\nContent-Length: 5\r\nLast-Modified: Tue, 15 Nov 1994 08:12:31 GMT\r\n\r\nhello";

using DownloadItTest = DownloadTest;

TEST(DownloadLocalPath, NamesFromUrlsStayBelowTheRoot) {
  TempFolder root;
  // The answers are compared as whole strings against a resolved root, so the base must be
  // resolved too. Otherwise a temporary folder reached through a link would not match.
  const std::string base = fs::weakly_canonical(root.Path()).string();
  struct Case {
    const char* path;
    const char* local;  // below "<root>/host", null when refused
  };
  // Escapes are decoded before the parts are judged: "%2e%2e" is refused just as ".." is, and
  // "%2f" would count as a separator. An incomplete escape such as "%4" stays as text, and
  // repeated slashes become one. Single dots, colons, a zero byte and a path that names no file
  // are refused, not repaired.
  const Case cases[] = {
      {"/dir/a.jpg", "/dir/a.jpg"},
      {"/a%20b/c.txt", "/a b/c.txt"},
      {"//x///y", "/x/y"},
      {"/100%", "/100%"},
      {"/50%4", "/50%4"},
      {"/../a", nullptr},
      {"/dir/../../a", nullptr},
      {"/%2e%2e/%2E%2e/a", nullptr},
      {"/.%2E/a", nullptr},
      {"/./a", nullptr},
      {"/c:/windows/a", nullptr},
      {"/a%00b", nullptr},
      {"/", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto local = LocalPathBelow(root.Path(), "host", c.path);
    ASSERT_EQ(local.has_value(), c.local != nullptr);
    if (local) {
      EXPECT_EQ(*local, base + "/host" + c.local);
    }
  }
  // The host becomes a folder name, so it is held to the same rules as the parts of the path.
  EXPECT_FALSE(LocalPathBelow(root.Path(), "..", "/a"));
  EXPECT_FALSE(LocalPathBelow(root.Path(), "h:80", "/a"));
  // A link inside the root that leads out of it is refused too.
  fs::create_directories(root / "host");
  // "/out/a" has nothing in its text to refuse; only resolving the link shows that it ends in
  // /tmp.
  fs::create_directory_symlink("/tmp", root / "host/out");
  EXPECT_FALSE(LocalPathBelow(root.Path(), "host", "/out/a"));
}

TEST_F(DownloadItTest, ThreadAWwwHostIsStoredWithoutItsPrefixAndRaisesItsEvents) {
  // The head is 15 characters and two line ends, 19 bytes, so the first read of 512 holds 493
  // bytes of body. One block of 5000 brings the total to 5493, and the last 1507 bytes make 7000.
  net_test::ScriptedHttpServer server("HTTP/1.0 200 OK\r\n\r\n" + std::string(7000, 'a'));
  RouteTo(server.Port());
  std::string local;
  ASSERT_TRUE(DownLoadIt("http://WWW.Example.org/dir/a b.jpg", local, false, nullptr, nullptr));
  EXPECT_EQ(local, fs::weakly_canonical(Downloads()).string() + "/Example.org/dir/a b.jpg");
  EXPECT_EQ(ReadAll(local), std::string(7000, 'a'));
  // The blank is escaped for the request while the local name keeps it.
  EXPECT_EQ(server.Requests()[0], "GET /dir/a%20b.jpg HTTP/1.0\r\n\r\n");
  // Without Content-Length the size is 0 in every progress event: the body
  // after the head in the first 512 bytes, then blocks of 5000.
  EXPECT_EQ(Events(), (std::vector<std::string>{"OnDownloadStart http://WWW.Example.org  /dir/a b.jpg",
                                                "OnDownloading 0 493", "OnDownloading 0 5493", "OnDownloading 0 7000",
                                                "OnDownloadFinish True"}));
  EXPECT_EQ(WebSiteMethod("http://WWW.Example.org"), WebMethod::kSockets);
  // The copy is used again without a connection.
  Events().clear();
  EXPECT_TRUE(DownLoadIt("http://WWW.Example.org/dir/a b.jpg", local, false, nullptr, nullptr));
  // Still the one connection of the first call: without the check flag an existing copy is enough,
  // and no event is raised for it.
  EXPECT_EQ(server.Connections(), 1);
  EXPECT_TRUE(Events().empty());
}

TEST_F(DownloadItTest, ThreadFailedAnswersLeaveNoFile) {
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"404 with a date", {"HTTP/1.0 404 Not Found\r\nLast-Modified: Tue, 15 Nov 1994 08:12:31 GMT\r\n\r\nmissing"}},
      {"short body", {"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n", "only part"}},
      {"early close in the head", {"HTTP/1.0 200 OK\r\nContent-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Events().clear();
    const std::vector<std::string> pieces = c.pieces;
    // The library path, tried next, gets the same answer.
    net_test::ScriptedHttpServer server([pieces](const std::string&) { return net_test::HttpReply{pieces}; });
    RouteTo(server.Port());
    std::string local;
    EXPECT_FALSE(DownLoadIt("http://files.example/a/b.txt", local, false, nullptr, nullptr));
    EXPECT_TRUE(FilesBelow(Downloads()).empty());
    EXPECT_FALSE(fs::exists(Downloads() + "/files.example")) << "the folders made for it go too";
    ASSERT_FALSE(Events().empty());
    EXPECT_EQ(Events().back(), "OnDownloadFinish False");
    // The cases share one host, so anything remembered about it would carry over and could change
    // the route the next case takes.
    ForgetWebSites();
  }
}

TEST_F(DownloadItTest, ThreadAClimbingUrlWritesNothingAnywhere) {
  net_test::ScriptedHttpServer server("HTTP/1.0 200 OK\r\n\r\nbad");
  RouteTo(server.Port());
  std::string local;
  // Joined plainly to the host's folder, each of these would name escape.txt in the cache folder,
  // just above the downloads folder. In the third, the climb appears only once "%2f" has been
  // decoded to a slash.
  for (const char* url : {"http://h.example/../../escape.txt", "http://h.example/%2e%2e/%2e%2e/escape.txt",
                          "http://h.example/a/..%2f..%2f..%2fescape.txt"}) {
    EXPECT_FALSE(DownLoadIt(url, local, false, nullptr, nullptr)) << url;
  }
  // No connection and no event: the address is refused before the download begins, not after its
  // answer has arrived.
  EXPECT_EQ(server.Connections(), 0);
  // The search starts at the private folder, two levels above the downloads folder, because a file
  // that had climbed out would not be found below Downloads().
  EXPECT_TRUE(FilesBelow(folder.Path()).empty());
  EXPECT_TRUE(Events().empty());
}

TEST_F(DownloadItTest, ThreadServerDatesDecideWhetherACopyIsCurrent) {
  net_test::ScriptedHttpServer server(kDated);
  RouteTo(server.Port());
  const std::string path = folder / "copy.txt";
  std::tm parts{};
  const time_t lastModified = 784887151;  // 1994-11-15 08:12:31 GMT
  // File descriptions hold local dates and times, so the server's GMT moment is converted first.
  // The test then holds in whatever time zone it runs.
  localtime_r(&lastModified, &parts);
  FileDescription description;
  SetDate(description.creationDate, short(parts.tm_year + 1900), short(parts.tm_mon + 1), short(parts.tm_mday));
  // The 999 milliseconds show that fractions do not count: 08:12:31.999 GMT is as new as 08:12:31.
  // Taking 1999 off later leaves 08:12:30.000, exactly one second older than the server's file.
  SetTime(description.creationTime, short(parts.tm_hour), short(parts.tm_min), short(parts.tm_sec), 999);
  std::ofstream(path) << "old";
  // As new as the server's file, to the second: nothing is written.
  {
    os::SocketHandle socket = os::ConnectHttpServer("h.example");
    // ReceiveHttpFile only reads the answer, so the request has to be sent on the same socket
    // before it.
    ASSERT_TRUE(os::SendHttpGet(socket.Fd(), "/copy.txt"));
    EXPECT_EQ(ReceiveHttpFile(socket.Fd(), path.c_str(), &description, nullptr), kTransferCurrent);
    EXPECT_EQ(ReadAll(path), "old");
  }
  // A second older: the file is fetched, and keeps the server's date as
  // its creation time.
  description.creationTime -= 1999;
  {
    os::SocketHandle socket = os::ConnectHttpServer("h.example");
    ASSERT_TRUE(os::SendHttpGet(socket.Fd(), "/copy.txt"));
    EXPECT_EQ(ReceiveHttpFile(socket.Fd(), path.c_str(), &description, nullptr), kTransferWritten);
    EXPECT_EQ(ReadAll(path), "hello");
  }
  FileDescription read;
  ASSERT_TRUE(GetFileSpec(path.c_str(), read, true));
  int32_t day = 0, time = 0;
  SetDate(day, short(parts.tm_year + 1900), short(parts.tm_mon + 1), short(parts.tm_mday));
  SetTime(time, short(parts.tm_hour), short(parts.tm_min), short(parts.tm_sec), 0);
  char attribute[32];
  // Not every file system stores extended attributes. Where the attribute is present, the server's
  // date is read back as the creation time; elsewhere the last write carries that date instead.
  if (getxattr(path.c_str(), kCreationTimeAttribute, attribute, sizeof attribute) > 0) {
    EXPECT_EQ(read.creationDate, day);
    EXPECT_EQ(read.creationTime, time);
    // The last write stays the download's own.
    EXPECT_GT(read.lastWriteDate, day);
  } else {
    EXPECT_EQ(read.lastWriteDate, day);
  }
}

TEST_F(DownloadItTest, ThreadWithTheCheckFlagACurrentCopyStaysAndTheFinishIsFalse) {
  net_test::ScriptedHttpServer server(kDated);
  RouteTo(server.Port());
  std::string local;
  ASSERT_TRUE(DownLoadIt("http://dated.example/f.txt", local, false, nullptr, nullptr));
  // In a later run, old enough to be asked for again: the server's file is
  // no newer.
  Age(local, 10);
  // Ten days is past the three-day limit, so the server is asked again, yet far later than its
  // date in 1994. Forgetting the sites stands for the new run.
  ForgetWebSites();
  Events().clear();
  FileDescription description;
  ASSERT_TRUE(GetFileSpec(local.c_str(), description, true));
  // False means here that nothing new was written, not that the copy is lost: the file and its
  // text are still there.
  EXPECT_FALSE(DownLoadIt("http://dated.example/f.txt", local, true, &description, nullptr));
  EXPECT_EQ(ReadAll(local), "hello");
  ASSERT_FALSE(Events().empty());
  EXPECT_EQ(Events().back(), "OnDownloadFinish False");
  // One connection for the download and one for the check. A copy found current is a final answer
  // and is not asked for again by the library path.
  EXPECT_EQ(server.Connections(), 2);
}

TEST_F(DownloadItTest, ThreadCopiesAreRecentForThreeDays) {
  net_test::ScriptedHttpServer server("HTTP/1.0 200 OK\r\n\r\nfresh");
  RouteTo(server.Port());
  // The copy is placed by hand where the download would store it, so the first call finds it
  // without any earlier transfer.
  const std::string copy = Downloads() + "/recent.example/f.txt";
  fs::create_directories(fs::path(copy).parent_path());
  std::ofstream(copy) << "kept";
  std::string local;
  // By the time it is examined the copy is at least three full days old and still counts as
  // recent; at four days it is fetched again and replaced.
  Age(copy, 3);
  EXPECT_TRUE(DownLoadIt("http://recent.example/f.txt", local, true, nullptr, nullptr));
  EXPECT_EQ(server.Connections(), 0);
  Age(copy, 4);
  EXPECT_TRUE(DownLoadIt("http://recent.example/f.txt", local, true, nullptr, nullptr));
  EXPECT_EQ(server.Connections(), 1);
  EXPECT_EQ(ReadAll(copy), "fresh");
}

TEST_F(DownloadItTest, ThreadLongHeadsFallBackToTheLibraryPath) {
  // The padding makes the head 17 + 7 + 600 + 4 = 628 bytes, more than the 512 of the first read,
  // so the socket route cannot find its end there.
  const std::string longHead = "HTTP/1.0 200 OK\r\nX-Pad: " + std::string(600, 'p') + "\r\n\r\nvia library";
  net_test::ScriptedHttpServer server(longHead);
  RouteTo(server.Port());
  std::string local;
  ASSERT_TRUE(DownLoadIt("http://long.example/f.txt", local, false, nullptr, nullptr));
  EXPECT_EQ(ReadAll(local), "via library");
  EXPECT_EQ(WebSiteMethod("http://long.example"), WebMethod::kLibrary);
  // A site on the library path is asked there directly.
  fs::remove(local);
  // The copy had to be removed first, since a local copy would be used again and no request made
  // at all.
  ASSERT_TRUE(DownLoadIt("http://long.example/f.txt", local, false, nullptr, nullptr));
  EXPECT_EQ(server.Connections(), 4);
}

TEST_F(DownloadItTest, ThreadFtpFilesArriveWithoutProgressEvents) {
  net_test::ScriptedFtpServer::Script script;
  script.files["/pub/f.bin"] = std::string(5000, 'f');
  net_test::ScriptedFtpServer server(script);
  RouteTo(server.Port());
  std::string local;
  ASSERT_TRUE(DownLoadIt("ftp://ftp.example/pub/f.bin", local, false, nullptr, nullptr));
  EXPECT_EQ(ReadAll(local), std::string(5000, 'f'));
  EXPECT_EQ(Events(), (std::vector<std::string>{"OnDownloadStart ftp://ftp.example  /pub/f.bin",
                                                "OnDownloadFinish True"}));
}

TEST_F(DownloadItTest, ThreadAStalledServerEndsByItsTimeoutAndCancellingEndsAtOnce) {
  net_test::ScriptedHttpServer server([](const std::string&) {
    net_test::HttpReply reply{{"HTTP/1.0 200 OK\r\n\r\nsome"}};
    reply.stall = true;
    return reply;
  });
  RouteTo(server.Port());
  os::NetSettings settings;
  // Short enough for both routes to time out one after the other within the five seconds allowed
  // below.
  settings.timeout = std::chrono::milliseconds(400);
  os::SetNetSettings(settings);
  std::string local;
  auto start = Clock::now();
  EXPECT_FALSE(DownLoadIt("http://stall.example/f.txt", local, false, nullptr, nullptr));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(FilesBelow(Downloads()).empty());

  // A worker's transfer, with the 30-second time-out, ended by its stop.
  os::SetNetSettings(os::NetSettings{});
  ContentStore& store = context->Content();
  auto* worker = new ThreadPreload(store, store.ThreadList());
  // It starts as true, so the false checked at the end must have been stored by the worker. The
  // worker writes through a reference, so it has to end before this function does.
  std::atomic<bool> result = true;
  ASSERT_TRUE(worker->Start([&result, worker](ThreadControl&) {
    std::string path;
    result = DownLoadIt("http://stall.example/g.txt", path, false, nullptr, worker);
  }));
  // The first download used two connections, one for each route, so the third is the worker's. The
  // wait gives up after 500 * 10 ms, five seconds.
  for (int wait = 0; wait < 500 && server.Connections() < 3; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // A little longer, so that the worker has passed the connection and is waiting for more data
  // when it is stopped.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  start = Clock::now();
  worker->Terminate();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  EXPECT_FALSE(worker->IsAlive());
  EXPECT_FALSE(result);
  // The worker is taken out of the store's thread list before it is freed, and only after it has
  // ended.
  worker->RemoveForDelete();
  TreeNode::Free(worker);
}

TEST_F(DownloadItTest, ThreadHostsAnswerWhetherTheyCanBeReachedAndPathsMapBelowABase) {
  {
    net_test::ScriptedHttpServer server("HTTP/1.0 200 OK\r\n\r\n");
    RouteTo(server.Port());
    EXPECT_TRUE(IsInternetConnecting("www.example.org"));
  }
  // Port 1 of the local machine stands for a host that refuses connections.
  os::SetNetRedirect([](const os::NetEndpoint&) { return os::NetEndpoint{"127.0.0.1", 1}; });
  EXPECT_FALSE(IsInternetConnecting("www.example.org"));
  EXPECT_FALSE(IsInternetConnecting(nullptr));
  std::string local;
  // Backslashes are read as slashes, and the host is dropped: only "/dir/a.jpg" is put below the
  // base.
  ASSERT_TRUE(GetInternetLocalPath("http://www.example.org\\dir\\a.jpg", "/base", local));
  EXPECT_EQ(local, "/base/dir/a.jpg");
  EXPECT_FALSE(GetInternetLocalPath("file:///a", "/base", local));
}

}  // namespace
