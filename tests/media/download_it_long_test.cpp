// The long form of DownLoadIt: an application file on its web site,
// looked for first in its kind folder and then beside it, fetched into the
// application's own folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/memory.h"
#include "engine/media/download_it.h"
#include "engine/app/app_setting.h"
#include "engine/script/module_registry.h"
#include "tests/media/download_test_support.h"
#include "tests/support/scripted_net_servers.h"

namespace {

using download_test::DownloadTest;
using download_test::Events;
using download_test::ReadAll;

using DownloadItLongForm = DownloadTest;

TEST_F(DownloadItLongForm, ThreadTheKindFolderIsTriedFirstThenTheFileBesideIt) {
  net_test::ScriptedHttpServer server([](const std::string& request) {
    if (request.starts_with("GET /app/a.png ")) return net_test::HttpReply{{"HTTP/1.0 200 OK\r\n\r\npicture"}};
    return net_test::HttpReply{{"HTTP/1.0 404 Not Found\r\n\r\n"}};
  });
  RouteTo(server.Port());
  const std::string root = folder / "app";
  ASSERT_TRUE(DownLoadIt("http://site.example", "/app", root.c_str(), nullptr, "a.png", nullptr, "image", false,
                         nullptr, nullptr));
  EXPECT_EQ(ReadAll(root + "/a.png"), "picture");
  EXPECT_FALSE(std::filesystem::exists(root + "/image")) << "the folder made for the first pass goes";
  std::vector<std::string> lines;
  for (const std::string& request : server.Requests()) lines.push_back(request.substr(0, request.find('\r')));
  // The socket path and the library path on the first pass, then the file
  // beside the kind folder.
  EXPECT_EQ(lines, (std::vector<std::string>{"GET /app/image/a.png HTTP/1.0", "GET /app/image/a.png HTTP/1.1",
                                             "GET /app/a.png HTTP/1.0"}));
  EXPECT_EQ(Events(), (std::vector<std::string>{"OnDownloadStart http://site.example /app a.png",
                                                "OnDownloading 0 7", "OnDownloadFinish True"}));
  // Asked again, the kind folder is tried once more (on the site now known
  // to work over sockets: no library path); then the recent copy beside it
  // is used, reported as nothing new.
  Events().clear();
  EXPECT_TRUE(DownLoadIt("http://site.example", "/app", root.c_str(), nullptr, "a.png", nullptr, "image", false,
                         nullptr, nullptr));
  EXPECT_EQ(server.Requests().size(), 4u);
  EXPECT_EQ(Events(), (std::vector<std::string>{"OnDownloadStart http://site.example /app a.png",
                                                "OnDownloadFinish False"}));
  EXPECT_EQ(WebSiteMethod("http://site.example"), WebMethod::kSockets);
}

TEST_F(DownloadItLongForm, ThreadRefusedNamesAndPlaces) {
  net_test::ScriptedHttpServer server("HTTP/1.0 200 OK\r\n\r\nbody");
  RouteTo(server.Port());
  const std::string root = folder / "app";
  // The logo is never fetched.
  EXPECT_FALSE(DownLoadIt("http://site.example", "/app", root.c_str(), nullptr, "wym_logo.bmp", nullptr, "image",
                          false, nullptr, nullptr));
  EXPECT_EQ(Events(), (std::vector<std::string>{"OnDownloadFinish False"}));
  // Without a web site: nothing to fetch from.
  Events().clear();
  EXPECT_FALSE(DownLoadIt(nullptr, nullptr, root.c_str(), nullptr, "a.txt", nullptr, nullptr, false, nullptr, nullptr));
  EXPECT_EQ(Events(), (std::vector<std::string>{"OnDownloadFinish False"}));
  // A name that climbs out of the application's folder.
  Events().clear();
  EXPECT_FALSE(DownLoadIt("http://site.example", "/app", root.c_str(), root.c_str(), "../../escape.txt", nullptr,
                          "class", false, nullptr, nullptr));
  EXPECT_EQ(server.Connections(), 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "escape.txt"));
}

TEST_F(DownloadItLongForm, ThreadFilesMissingLocallyComeFromTheApplicationsWebSite) {
  net_test::ScriptedHttpServer server([](const std::string& request) {
    if (request.starts_with("GET /app/docs/note.txt ")) return net_test::HttpReply{{"HTTP/1.0 200 OK\r\n\r\nnote"}};
    return net_test::HttpReply{{"HTTP/1.0 404 Not Found\r\n\r\n"}};
  });
  RouteTo(server.Port());
  const std::string root = folder / "app";
  std::filesystem::create_directories(root);
  context->workingPath = root;
  AppSetting* settings = context->GetEnvironment(nullptr);
  MemFree(settings->internetAddress);
  settings->internetAddress = NewString("http://site.example");
  context->internetPath = "/app";
  const DownloadHooks downloads = RegisteredDownloadHooks();
  ASSERT_NE(downloads.fetchSiteFile, nullptr);
  std::string local;
  // Another host than the application's own is not asked unattended.
  EXPECT_FALSE(downloads.fetchSiteFile(nullptr, "docs/note.txt", nullptr, nullptr, local));
  EXPECT_EQ(server.Connections(), 0);
  context->homeHost = "site.example:80";
  ASSERT_TRUE(downloads.fetchSiteFile(nullptr, "docs/note.txt", nullptr, nullptr, local));
  EXPECT_EQ(local, root + "/docs/note.txt");
  EXPECT_EQ(ReadAll(local), "note");
}

}  // namespace
