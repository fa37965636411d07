// The library (libcurl) path of HTTP downloads, reaching the scripted
// server through the resolver seam: heads of the final answer, bodies
// re-cut into the socket path's blocks, redirects kept within http.
#include "engine/os/curl_http.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_net_servers.h"

namespace {

class CurlHttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const uint16_t port = server.Port();
    // The port is captured by value because the redirect outlives this function's locals.
    os::SetNetRedirect([port](const os::NetEndpoint&) { return os::NetEndpoint{"127.0.0.1", port}; });
  }
  // An empty function takes the redirect out again, so later tests aren't sent to the port of a
  // server that is gone.
  void TearDown() override { os::SetNetRedirect({}); }
  os::CurlFetchResult Fetch(const std::string& path, std::vector<size_t>& blocks, os::HttpHead& head) {
    os::CurlFetch fetch;
    fetch.url = "http://www.example.org" + path;
    // The head is copied out before the status is judged, so a test can also inspect the head of
    // an answer it declined.
    fetch.accept = [&head](const os::HttpHead& seen) {
      head = seen;
      return seen.status == 200;
    };
    fetch.onBlock = [&blocks](std::string_view block) {
      blocks.push_back(block.size());
      return true;
    };
    return os::FetchWithCurl(fetch);
  }

  // The space after each path makes the match cover the whole path; any other path gets the 404.
  net_test::ScriptedHttpServer server{[](const std::string& request) {
    net_test::HttpReply reply;
    if (request.starts_with("GET /moved "))
      reply.pieces = {"HTTP/1.0 302 Found\r\nLast-Modified: Tue, 15 Nov 1994 08:12:31 GMT\r\n"
                      "Location: http://www.example.org/big\r\n\r\n"};
    else if (request.starts_with("GET /away "))
      reply.pieces = {"HTTP/1.0 302 Found\r\nLocation: ftp://www.example.org/big\r\n\r\n"};
    else if (request.starts_with("GET /big "))
      reply = {{"HTTP/1.0 200 OK\r\nContent-Length: 12001\r\n\r\n"}, 12001};
    else
      reply.pieces = {"HTTP/1.0 404 Not Found\r\nContent-Length: 4\r\n\r\ngone"};
    return reply;
  }};
};

TEST_F(CurlHttpTest, ThreadRedirectsWithinHttpAreFollowedAndBodiesRecut) {
  std::vector<size_t> blocks;
  os::HttpHead head;
  EXPECT_EQ(Fetch("/moved", blocks, head), os::CurlFetchResult::kDone);
  // The head is the final answer's: the redirect's date is not kept.
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.contentLength, 12001);
  EXPECT_FALSE(head.lastModified);
  // 12001 bytes arrive as two full blocks of 5000 and a rest of 2001.
  EXPECT_EQ(blocks, (std::vector<size_t>{5000, 5000, 2001}));
  const std::vector<std::string> requests = server.Requests();
  // Must stop the test on failure, since requests[1], the request for /big after the redirect, is
  // read next.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[1].find("User-Agent: Microsoft Internet Explorer\r\n"), std::string::npos);
}

TEST_F(CurlHttpTest, ThreadOtherSchemesAndDeclinedAnswersEndWithoutABody) {
  std::vector<size_t> blocks;
  os::HttpHead head;
  EXPECT_EQ(Fetch("/away", blocks, head), os::CurlFetchResult::kFailed);
  EXPECT_EQ(Fetch("/none", blocks, head), os::CurlFetchResult::kDeclined);
  EXPECT_EQ(head.status, 404);
  // Both fetches share this vector, so it also shows that the 404's "gone" was not delivered.
  EXPECT_TRUE(blocks.empty());
}

}  // namespace
