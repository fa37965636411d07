// The engine's anonymous FTP client against a scripted server: replies of
// one or several lines, the login, PORT and the data connection that must
// come from the control connection's peer.
#include "engine/os/ftp_client.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_net_servers.h"

namespace {

// TakeFtpReply removes one complete reply from the front of the buffer and returns its code.
// Without a complete reply it returns nullopt and leaves the buffer alone, so the caller can
// append more bytes and try again. In the second case three lines go as one reply and "331 next"
// stays for the next call. A line that starts with a blank before the code does not end a
// continued reply.
TEST(FtpReplies, LinesAndContinuedRepliesAreTakenWhole) {
  struct Case {
    std::string pending;
    std::optional<int> code;
    std::string left;
  };
  const Case cases[] = {
      {"220 ready\r\n", 220, ""},
      {"220-Welcome\r\n220-to the\r\n220 server\r\n331 next\r\n", 220, "331 next\r\n"},
      {"220-Welcome\r\n 220 inside\r\n220 end\r\n", 220, ""},
      {"220-Welcome\r\n220-still\r\n", std::nullopt, "220-Welcome\r\n220-still\r\n"},
      {"22", std::nullopt, "22"},
      {"abc def\r\n", os::kFtpNoReply, "abc def\r\n"},
      {"2200 no\r\n", os::kFtpNoReply, "2200 no\r\n"},
      {"230\r\n", 230, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pending);
    std::string pending = c.pending;
    EXPECT_EQ(os::TakeFtpReply(pending), c.code);
    // After a malformed reply the buffer's content is not compared, so the third column has no
    // effect in those rows.
    if (c.code != os::kFtpNoReply) {
      EXPECT_EQ(pending, c.left);
    }
  }
  // Four bytes plus the cap without a line end exceed the limit. The result must be an error,
  // since nullopt would keep the caller reading without end.
  std::string endless = "220-" + std::string(os::kFtpReplyCap, 'a');
  EXPECT_EQ(os::TakeFtpReply(endless), os::kFtpNoReply);
}

class FtpClientTest : public ::testing::Test {
 protected:
  // The redirect is global and would otherwise stay in force for later tests.
  void TearDown() override { os::SetNetRedirect({}); }
  os::FtpConnection Connect(const net_test::ScriptedFtpServer& server) {
    // The port is copied into the lambda, which outlives this call and is used when the connection
    // is made.
    const uint16_t port = server.Port();
    os::SetNetRedirect([port](const os::NetEndpoint& asked) {
      // The host is given without a port, so the client must ask for FTP's standard port 21 before
      // the redirect swaps in the scripted server.
      EXPECT_EQ(asked.port, 21);
      return os::NetEndpoint{"127.0.0.1", port};
    });
    return os::ConnectFtpServer("ftp.example.org");
  }
  // Retrieves `path`; the bytes that arrived, none when it failed.
  std::optional<std::string> Retrieve(net_test::ScriptedFtpServer& server, const std::string& path) {
    os::FtpConnection connection = Connect(server);
    if (!connection.Valid()) return std::nullopt;
    std::string data;
    const bool ok = connection.FtpRetrieveFile(path, [&data](std::string_view block) {
      // The file comes in blocks, and returning true asks for the next one.
      data.append(block);
      return true;
    });
    // QUIT follows a failed transfer as well. Bytes that arrived before a failure are dropped
    // below.
    connection.Quit();
    return ok ? std::optional(data) : std::nullopt;
  }
};

TEST_F(FtpClientTest, ThreadAFileArrivesOverTheDataConnection) {
  net_test::ScriptedFtpServer::Script script;
  script.banner = "220-Welcome\r\n220-to the test\r\n220 server\r\n";
  // The path holds a space, which must reach the server unescaped.
  script.files["/pub/a b.txt"] = std::string(3000, 'z');
  net_test::ScriptedFtpServer server(script);
  EXPECT_EQ(Retrieve(server, "/pub/a b.txt"), std::string(3000, 'z'));
  const std::vector<std::string> commands = server.Commands();
  ASSERT_EQ(commands.size(), 5u);
  EXPECT_EQ(commands[0], "USER anonymous");
  EXPECT_EQ(commands[1], "PASS fomir");
  // Only the address part is compared, because the two numbers after it encode a listening port
  // that changes from run to run.
  EXPECT_TRUE(commands[2].starts_with("PORT 127,0,0,1,")) << commands[2];
  EXPECT_EQ(commands[3], "RETR /pub/a b.txt");
  EXPECT_EQ(commands[4], "QUIT");
}

TEST_F(FtpClientTest, ThreadLoginNeedsA230ToThePassword) {
  struct Case {
    const char* banner;
    const char* user;
    const char* pass;
    bool loggedIn;
    // How many commands the server should have seen: 2 for USER and PASS, 1 when USER is refused,
    // and 0 when the banner already turns the client away.
    size_t commands;
  };
  const Case cases[] = {
      {"220 ok\r\n", "230 already\r\n", "230 fine\r\n", true, 2},  // the password goes anyway
      {"220 ok\r\n", "331 pass\r\n", "202 superfluous\r\n", false, 2},
      {"220 ok\r\n", "530 no anonymous\r\n", "230 fine\r\n", false, 1},
      {"421 busy\r\n", "331 pass\r\n", "230 fine\r\n", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    net_test::ScriptedFtpServer::Script script;
    script.banner = c.banner;
    script.user = c.user;
    script.pass = c.pass;
    net_test::ScriptedFtpServer server(script);
    os::FtpConnection connection = Connect(server);
    EXPECT_EQ(connection.Valid(), c.loggedIn);
    connection.Close();
    // The server may record a command slightly after the client has finished, so this polls for up
    // to about a second (100 times 10 ms) before the exact count is compared.
    for (int wait = 0; wait < 100 && server.Commands().size() < c.commands; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server.Commands().size(), c.commands);
  }
}

TEST_F(FtpClientTest, ThreadRetrievalFailures) {
  struct Case {
    const char* what;
    // Each lambda captures nothing and so converts to a plain function pointer. It spoils one step
    // of a script that starts out with a file to fetch.
    void (*change)(net_test::ScriptedFtpServer::Script&);
  };
  const Case cases[] = {
      {"PORT answered 250", [](auto& s) { s.port = "250 fine anyway\r\n"; }},
      {"RETR refused", [](auto& s) { s.retr = "550 no such file\r\n"; }},
      {"final reply 451", [](auto& s) { s.final = "451 aborted\r\n"; }},
      {"data from another address", [](auto& s) { s.dataFrom = "127.0.0.2"; }},
      {"an empty file", [](auto& s) { s.files["/f"] = ""; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    net_test::ScriptedFtpServer::Script script;
    script.files["/f"] = "content";
    c.change(script);
    net_test::ScriptedFtpServer server(script);
    // An empty file counts as a failure too, although the server reports no error for it.
    EXPECT_FALSE(Retrieve(server, "/f"));
  }
  // A path with a line break is never sent.
  net_test::ScriptedFtpServer server(net_test::ScriptedFtpServer::Script{});
  // CR LF ends a command on the control connection, so sending this path as it is would make the
  // server read a second command, DELE.
  EXPECT_FALSE(Retrieve(server, "/f\r\nDELE /x"));
  for (const std::string& command : server.Commands()) EXPECT_FALSE(command.starts_with("DELE")) << command;
}

}  // namespace
