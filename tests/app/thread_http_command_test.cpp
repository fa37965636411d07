/*
 * Runs HTTP commands against a loopback server and checks what their owner gets to hear.
 * StartHTTPCommand hangs a worker below the owner, and the result waits until
 * ProcessFinishedHttpCommands is called on the test's thread, which raises OnHTTPFinish and
 * removes the worker. Failures take the same path with an empty text, while a deleted owner hears
 * nothing.
 */
#include "engine/app/thread_http_command.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/platform/form_data.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"
#include "tests/support/loopback_http_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// The handler calls of the objects below, as "handler text length".
std::vector<std::string> calls;

// Stands in for a scripted object. CallScript owns the argument dictionary it is given, so the
// text and length are copied into calls before the dictionary is unlinked and freed.
struct Recorder : NamedObject {
  using NamedObject::NamedObject;
  unsigned char CallScript(const char* name, Dictionary* args, TaggedValue&) override {
    TaggedValue text;
    auto* string = static_cast<ObjectValue*>(args->Lookup("string"));
    auto* length = static_cast<ObjectValue*>(args->Lookup("leng"));
    const char* chars = string && string->ToValue(text) && text.value.s ? text.value.s : "";
    calls.push_back(std::string(name) + " " + chars + " " + (length ? std::to_string(length->value.value.i) : "-"));
    args->Remove();
    TreeNode::Free(args);
    return true;
  }
};

class HttpCommands : public ::testing::Test {
 protected:
  // The list is global and would otherwise carry over the entries of the test before.
  void SetUp() override { calls.clear(); }
  void TearDown() override { TreeNode::Free(root); }
  // Takes the ended commands until one came or 10 s passed.
  int AwaitFinished() {
    for (int wait = 0; wait < 1000; ++wait) {
      // Handlers run inside this call, so calls is filled by the time a count comes back.
      if (int count = ProcessFinishedHttpCommands()) return count;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }

  AppContext context;
  NamedObject* root = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context.NameTable);
  Recorder* owner = new Recorder(KernelType(kKernelObject)->ClassID(), "owner", static_cast<NamedNode*>(root));
};

TEST_F(HttpCommands, ThreadAnswerRaisesOnHTTPFinishAndFreesTheWorker) {
  LoopbackHttpServer server("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nhello there");
  HttpRequest request = MakeHttpRequest("POST", server.Url("/form?x=1").c_str(), "a=1", true);
  ASSERT_TRUE(StartHTTPCommand(owner, request));
  // While it runs, the command is a child of its owner. The check after the finish shows that the
  // child is gone.
  EXPECT_NE(owner->firstChild, nullptr);
  EXPECT_EQ(AwaitFinished(), 1);
  // Only the body is handed over, without the header lines: hello there has 11 characters.
  EXPECT_EQ(calls, (std::vector<std::string>{"OnHTTPFinish hello there 11"}));
  EXPECT_EQ(owner->firstChild, nullptr);
  // The client may finish before the server thread does, so the recorded request is read only
  // after Done, or after 5 s.
  for (int wait = 0; wait < 500 && !server.Done(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(server.Request().starts_with("POST /form?x=1 HTTP/1.0\r\n")) << server.Request();
  EXPECT_NE(server.Request().find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
}

TEST_F(HttpCommands, ThreadFailuresAnswerAnEmptyText) {
  LoopbackHttpServer server("HTTP/1.0 404 Not Found\r\n\r\nmissing");
  // The body of a 404 is not passed on. The handler gets an empty text and length 0, which leaves
  // two blanks in the logged line.
  ASSERT_TRUE(StartHTTPCommand(owner, MakeHttpRequest("GET", server.Url("/none").c_str(), "", false)));
  EXPECT_EQ(AwaitFinished(), 1);
  ASSERT_TRUE(StartHTTPCommand(owner, MakeHttpRequest("GET", "http://127.0.0.1:1/refused", "", false)));
  EXPECT_EQ(AwaitFinished(), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"OnHTTPFinish  0", "OnHTTPFinish  0"}));
  // Without a URL or an owner the start itself fails, and no event follows.
  EXPECT_FALSE(StartHTTPCommand(owner, MakeHttpRequest("GET", "", "", false)));
  EXPECT_FALSE(StartHTTPCommand(nullptr, MakeHttpRequest("GET", "http://127.0.0.1:1/", "", false)));
}

TEST_F(HttpCommands, ThreadOfARefusedCommandFailsWithoutSending) {
  LoopbackHttpServer server("HTTP/1.0 200 OK\r\n\r\nsecret kept");
  HttpRequest request = MakeHttpRequest("POST", server.Url("/form").c_str(), "secret=1", false);
  request.refused = true;
  // A refused request still starts. Its failure arrives later as a finish event, like a network
  // error, but the server must not see a connection.
  ASSERT_TRUE(StartHTTPCommand(owner, request));
  EXPECT_EQ(AwaitFinished(), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"OnHTTPFinish  0"}));
  EXPECT_FALSE(server.Received());
}

TEST_F(HttpCommands, ThreadOfADeletedOwnerClosesItsSocketAndRaisesNothing) {
  LoopbackHttpServer server("", true);
  ASSERT_TRUE(StartHTTPCommand(owner, MakeHttpRequest("GET", server.Url("/slow").c_str(), "", false)));
  // The owner may go only after the request has arrived. Otherwise the test could pass without a
  // worker that is waiting on its socket.
  for (int wait = 0; wait < 500 && !server.Received(); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(server.Received());
  const Clock::time_point start = Clock::now();
  root->DeleteChild(owner, 0, 1);
  // Deleting the owner must cut the wait for an answer short, not sit it out.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  for (int wait = 0; wait < 500 && !server.ClientClosed(); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(server.ClientClosed());
  // The ended command is not counted either, so no handler is called on the deleted owner.
  EXPECT_EQ(ProcessFinishedHttpCommands(), 0);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
