// The engine's HTTP/1.0 client: the request text, the reading of answer
// heads (split, long, without a blank line), Last-Modified dates, the form
// request of scripts, and time-outs and cancelling against stalled servers.
#include "engine/os/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/scripted_net_servers.h"

namespace {

using Clock = std::chrono::steady_clock;

// Points every host at the server's port on 127.0.0.1, and a short
// time-out, for the life of the test.
class HttpClientTest : public ::testing::Test {
 protected:
  void RouteTo(uint16_t port) {
    // The requested endpoint is ignored, so made-up hosts such as files.example reach the scripted
    // server. The port is captured by value because the redirect outlives this call.
    os::SetNetRedirect([port](const os::NetEndpoint&) { return os::NetEndpoint{"127.0.0.1", port}; });
  }
  void SetTimeout(std::chrono::milliseconds timeout) {
    // The settings are replaced as a whole, so the current ones are read first and only the
    // time-out is changed.
    os::NetSettings settings = os::GetNetSettings();
    settings.timeout = timeout;
    os::SetNetSettings(settings);
  }
  void TearDown() override {
    // Redirect and settings are both global, so they go back to their defaults before the next
    // test.
    os::SetNetRedirect({});
    os::SetNetSettings(os::NetSettings{});
  }
  // The head as ReadHttpHead reads it from a server that sends `pieces`.
  std::optional<os::HttpHead> HeadFrom(std::vector<std::string> pieces, std::string* bytes = nullptr) {
    net_test::ScriptedHttpServer server([pieces](const std::string&) { return net_test::HttpReply{pieces}; });
    RouteTo(server.Port());
    os::SocketHandle socket = os::ConnectHttpServer("files.example");
    std::string read;
    // A failed connection or send gives the same nullopt as an unreadable head. In that case
    // `bytes` stays untouched, whereas after a refused head it holds what was read.
    if (!socket || !os::SendHttpGet(socket.Fd(), "/a")) return std::nullopt;
    std::optional<os::HttpHead> head = os::ReadHttpHead(socket.Fd(), read);
    if (bytes) *bytes = read;
    return head;
  }
};

TEST(HttpDate, OnlyWholeDatesWithAZoneAreRead) {
  struct Case {
    const char* text;
    bool read;
    // The fields stay zero in rows that must not be read, where they are never compared.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  };
  const Case cases[] = {
      {"Tue, 15 Nov 1994 08:12:31 GMT", true, 1994, 11, 15, 8, 12, 31},
      {"Sunday, 06 nOV 2022 23:59:59 GMT", true, 2022, 11, 6, 23, 59, 59},
      {"Tue, 15 Nov 1994 08:12:31", false},   // nothing after the seconds
      {"Tue, 15 Nov 1994 08:12:31 ", false},  // a space but no zone
      {"Tue, 15 Foo 1994 08:12:31 GMT", false},
      {"Tue, 40 Nov 1994 08:12:31 GMT", false},
      {"Tue, 15 Nov 1994 8:99:31 GMT", false},
      {"", false},
      {"Tue,", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<os::HttpDate> date = os::ParseHttpDate(c.text);
    // The table shows what is tolerated and what is not: a long weekday name and a month in mixed
    // case are fine, while day 40 or minute 99 makes the whole date unreadable.
    ASSERT_EQ(date.has_value(), c.read);
    if (!date) continue;
    EXPECT_EQ(date->year, c.year);
    EXPECT_EQ(date->month, c.month);
    EXPECT_EQ(date->day, c.day);
    EXPECT_EQ(date->hour, c.hour);
    EXPECT_EQ(date->minute, c.minute);
    EXPECT_EQ(date->second, c.second);
  }
  // Greenwich time: 1994-11-15 08:12:31 UTC.
  EXPECT_EQ(os::ParseHttpDate("Tue, 15 Nov 1994 08:12:31 GMT")->ToTime(), 784887151);
}

TEST(HttpHeadParse, StatusLengthAndDateComeFromBeforeTheBlankLine) {
  // The two blanks before the status line are deliberate, since the parser has to skip them.
  const std::string head =
      "  HTTP/1.0 200 OK\r\nContent-length: 12\r\nLast-Modified: Tue, 15 Nov 1994 08:12:31 GMT\r\n\r\nbody";
  const std::optional<os::HttpHead> parsed = os::ParseHttpHead(head);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->status, 200);
  EXPECT_EQ(parsed->contentLength, 12);
  ASSERT_TRUE(parsed->lastModified);
  // bodyStart is an index into the text that was parsed, just past the blank line.
  EXPECT_EQ(head.substr(parsed->bodyStart), "body");
  // Headers after the blank line belong to the body.
  const auto late = os::ParseHttpHead("HTTP/1.1 404 Not Found\r\n\r\nContent-Length: 3\r\n\r\n");
  ASSERT_TRUE(late);
  EXPECT_EQ(late->status, 404);
  EXPECT_FALSE(late->contentLength);
  // Without the blank line the head is incomplete and there is no result at all.
  EXPECT_FALSE(os::ParseHttpHead("HTTP/1.0 200 OK\r\nContent-Length: 3\r\n"));
  // A complete head with an unreadable status line still parses, with status 0, so callers must
  // check the status as well as the result.
  EXPECT_EQ(os::ParseHttpHead("garbage\r\n\r\n")->status, 0);
  EXPECT_EQ(os::ParseHttpHead("HTTP/1.0 -20 OK\r\n\r\n")->status, 0);
  // A negative length is dropped as if the header were absent, and the rest of the head stays
  // usable.
  EXPECT_FALSE(os::ParseHttpHead("HTTP/1.0 200 OK\r\nContent-Length: -5\r\n\r\n")->contentLength);
}

TEST(HttpRequestPath, SpacesAndHighBytesAreEscapedAndLineBreaksRefused) {
  EXPECT_EQ(os::RequestPath("/a dir/b c.txt"), "/a%20dir/b%20c.txt");
  // Bytes are escaped one by one, so the two UTF-8 bytes of one letter become two escapes.
  EXPECT_EQ(os::RequestPath("/caf\xC3\xA9"), "/caf%C3%A9");
  // An existing percent sign is not escaped again: "%41" stays as it is and does not become
  // "%2541". The query characters stay as well.
  EXPECT_EQ(os::RequestPath("/keep%41?x=1&y"), "/keep%41?x=1&y");
  EXPECT_FALSE(os::RequestPath("/a\r\nHost: evil"));
  // The length is given because a string built from the bare literal would end at the zero byte
  // and be just "/a".
  EXPECT_FALSE(os::RequestPath(std::string("/a\0b", 4)));
  EXPECT_FALSE(os::RequestPath(""));
  // With the slash the path is one byte longer than the cap.
  EXPECT_FALSE(os::RequestPath("/" + std::string(os::kHttpPathCap, 'a')));
}

TEST_F(HttpClientTest, ThreadGetIsTheBareRequestLine) {
  net_test::ScriptedHttpServer server("HTTP/1.0 200 OK\r\n\r\n");
  RouteTo(server.Port());
  os::SocketHandle socket = os::ConnectHttpServer("www.example.org");
  ASSERT_TRUE(socket);
  ASSERT_TRUE(os::SendHttpGet(socket.Fd(), "/my dir/a b.txt"));
  std::string bytes;
  // Reading the answer also makes sure the server has received the request before Requests() is
  // examined.
  EXPECT_TRUE(os::ReadHttpHead(socket.Fd(), bytes));
  ASSERT_EQ(server.Requests().size(), 1u);
  // The request has no headers at all, not even Host, which HTTP/1.0 does not require.
  EXPECT_EQ(server.Requests()[0], "GET /my%20dir/a%20b.txt HTTP/1.0\r\n\r\n");
  EXPECT_FALSE(os::SendHttpGet(socket.Fd(), "/a\nb"));
}

TEST_F(HttpClientTest, ThreadHeadsSplitAcrossReadsAreJoinedAndLongOnesFail) {
  std::string bytes;
  // The pieces break inside a header name and between the CR and LF of the blank line, so neither
  // may be searched for in a single read only.
  const auto split = HeadFrom({"HTTP/1.0 200 OK\r\nContent-", "Length: 5\r\n\r", "\nhel", "lo"}, &bytes);
  ASSERT_TRUE(split);
  EXPECT_EQ(split->contentLength, 5);
  // Only the start of the body is checked, because the last piece may not have arrived when the
  // head was complete.
  EXPECT_TRUE(bytes.substr(split->bodyStart).starts_with("hel"));
  // The blank line after byte 512 is too late.
  const std::string longHeader = "X-Long: " + std::string(520, 'a') + "\r\n";
  // The status line takes 17 bytes and the long header 530, so the blank line starts at byte 547,
  // past the limit.
  EXPECT_FALSE(HeadFrom({"HTTP/1.0 200 OK\r\n" + longHeader + "\r\nbody"}));
  // A server that closes before the blank line.
  EXPECT_FALSE(HeadFrom({"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n"}));
}

TEST_F(HttpClientTest, ThreadBodiesArriveInBlocksUntilTheServerCloses) {
  net_test::ScriptedHttpServer server([](const std::string&) {
    net_test::HttpReply reply{{"HTTP/1.0 200 OK\r\n\r\n"}};
    // The server adds 12000 body bytes after the head.
    reply.fill = 12000;
    return reply;
  });
  RouteTo(server.Port());
  os::SocketHandle socket = os::ConnectHttpServer("example.org:8080");
  ASSERT_TRUE(socket && os::SendHttpGet(socket.Fd(), "/big"));
  std::string bytes;
  const auto head = os::ReadHttpHead(socket.Fd(), bytes);
  ASSERT_TRUE(head);
  // The read that completed the head may have taken body bytes along. They are not delivered
  // again, so the total starts with them.
  size_t total = bytes.size() - head->bodyStart;
  // The head carries no Content-Length, so the end of the body is the server closing the
  // connection.
  const auto received = os::ReceiveHttpBody(socket.Fd(), [&](std::string_view block) {
    EXPECT_LE(block.size(), os::kHttpBlockSize);
    total += block.size();
    return true;
  });
  ASSERT_TRUE(received);
  EXPECT_EQ(total, 12000u);
}

TEST_F(HttpClientTest, ThreadFormRequestsSendTheirBodyByItsLength) {
  net_test::ScriptedHttpServer server("HTTP/1.0 200 OK\r\nServer: test\r\n\r\nanswer");
  RouteTo(server.Port());
  os::HttpFormRequest request;
  request.method = "POST";
  request.url = "http://forms.example/send?id=1";
  // The body contains a zero byte, so its length is given explicitly: a, =, 1, the zero and b make
  // the 5 announced in Content-Length.
  request.body = std::string("a=1\0b", 5);
  // This adds the Content-Encoding header only. The body goes out exactly as the caller supplied
  // it, so compressing it is up to the caller.
  request.gzip = true;
  // The result is the answer's body alone, without status line or headers.
  EXPECT_EQ(os::FormatHttpFormRequest(request), "answer");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0], std::string("POST /send?id=1 HTTP/1.0\r\nContent-Length: 5\r\n"
                                               "Content-Type: application/x-www-form-urlencoded\r\n"
                                               "Content-Encoding: x-gzip\r\n\r\n") +
                                       request.body);
  // Only GET and POST are sent; other addresses are refused unsent.
  for (const char* method : {"DELETE", "GET\r\nX: y", ""}) {
    request.method = method;
    EXPECT_FALSE(os::FormatHttpFormRequest(request));
  }
  request.method = "GET";
  request.url = "ftp://forms.example/send";
  EXPECT_FALSE(os::FormatHttpFormRequest(request));
  // The count is still that of the first request, so none of the refused ones reached the server.
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(HttpClientTest, ThreadFormRequestsFailOnErrorStatusesAndOverCap) {
  net_test::ScriptedHttpServer missing("HTTP/1.0 404 Not Found\r\n\r\nmissing");
  RouteTo(missing.Port());
  os::HttpFormRequest request;
  request.url = "http://forms.example/";
  EXPECT_FALSE(os::FormatHttpFormRequest(request));
  net_test::ScriptedHttpServer large("HTTP/1.0 200 OK\r\n\r\n0123456789");
  RouteTo(large.Port());
  // An answer of 10 bytes against a cap of 9 fails as a whole and is not cut short. A cap of
  // exactly 10 accepts it.
  request.responseCap = 9;
  EXPECT_FALSE(os::FormatHttpFormRequest(request));
  request.responseCap = 10;
  EXPECT_EQ(os::FormatHttpFormRequest(request), "0123456789");
}

TEST_F(HttpClientTest, ThreadAStalledServerEndsByTheTimeout) {
  net_test::ScriptedHttpServer server([](const std::string&) {
    net_test::HttpReply reply{{"HTTP/1.0 200 OK\r\n\r\npart"}};
    // The server sends part of a body and then keeps the connection open, so only the client's
    // time-out can end the transfer.
    reply.stall = true;
    return reply;
  });
  RouteTo(server.Port());
  SetTimeout(std::chrono::milliseconds(300));
  os::HttpFormRequest request;
  request.url = "http://slow.example/";
  const auto start = Clock::now();
  EXPECT_FALSE(os::FormatHttpFormRequest(request));
  // The limit is far above the 300 ms time-out to allow for slow machines. The partial body is not
  // returned as a result.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

TEST_F(HttpClientTest, ThreadShuttingTheSocketDownEndsTheTransferAtOnce) {
  net_test::ScriptedHttpServer server([](const std::string&) {
    net_test::HttpReply reply{{}};
    reply.stall = true;
    return reply;
  });
  RouteTo(server.Port());
  // The watcher stores the descriptor of the running transfer here, and -1 means there is none. It
  // is atomic because the cancelling thread reads it while the transfer writes it.
  std::atomic<int> published = -1;
  os::HttpFormRequest request;
  request.url = "http://slow.example/";
  request.watcher = [&published](int fd) { published = fd; };
  const auto start = Clock::now();
  std::thread canceller([&published, &server] {
    // Waits, for about five seconds at most, until the descriptor is published and the request has
    // arrived, so the shutdown hits a transfer that is waiting for its answer.
    for (int wait = 0; wait < 500 && (published < 0 || server.Requests().empty()); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    os::ShutdownSocket(published);
  });
  // A fatal assertion would return before the join, and destroying a thread that can still be
  // joined terminates the program.
  EXPECT_FALSE(os::FormatHttpFormRequest(request));
  canceller.join();
  // Well before the 30-second time-out.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  // The watcher is called once more with -1 when the transfer ends, so nobody shuts down a
  // descriptor number that may since have been reused.
  EXPECT_EQ(published, -1);
}

TEST(HttpHostPort, HostsWithPortsAndMalformedOnes) {
  EXPECT_EQ(os::SplitHostPort("example.org", 80)->port, 80);
  EXPECT_EQ(os::SplitHostPort("example.org:8080", 80)->port, 8080);
  // The brackets only separate an IPv6 address from the port and are not part of the host.
  EXPECT_EQ(os::SplitHostPort("[::1]:81", 80)->host, "::1");
  // Ports must lie within 1 to 65535, which rules out 0 and 70000. A user name or a path is
  // refused, not stripped.
  for (const char* bad : {"", ":80", "a:0", "a:70000", "a:x", "a b", "user@host", "[::1", "a/b"})
    EXPECT_FALSE(os::SplitHostPort(bad, 80)) << bad;
}

}  // namespace
