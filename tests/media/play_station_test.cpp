// The script classes of network play: the identifier made of the game's
// name, the providers SetProtocol offers, and two stations of one process
// on 127.0.0.1 that find each other, talk, and call each other's methods
// with literal arguments only (their receive threads run: label "threads").
#include "engine/media/play_station.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <thread>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/media/media_module.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/module_registry.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"
#include "tests/support/file_text.h"
#include "tests/support/script_calls.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace std::chrono_literals;

// Runs PlayStation objects made from script text, first alone for the identifier and provider
// rules, then as a host and a guest that play over loopback in one process. Script handlers append
// what they see to the text of a shared log object. The stations' events reach those handlers
// through DeliverPlayStationEvents, so a test waits in Await, which delivers and then looks at the
// log, before it checks what came over the network.
constexpr EngineModule kPlayTestModules[] = {kDrawingModule, kMediaModule};

// The zeroed address asks for port 0, so bind lets the system pick a free one and getsockname
// reads it back. The socket is closed so that a station can bind the port itself.
uint16_t FreePort() {
  const int udp = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(udp, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(udp, reinterpret_cast<sockaddr*>(&address), &length);
  close(udp);
  return ntohs(address.sin_port);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains `from` is not
  // replaced again: a to aa ends after one step. `from` must not be empty, since an empty text is
  // found everywhere.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

class PlayStationScript : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kPlayTestModules); }
  // Registers the drawing module alone again for suites that run later in the same process.
  static void TearDownTestSuite() { RegisterModules(std::span(&kDrawingModule, 1)); }

  PlayStationScript() {
    // Network play is asked about; the test hook answers "Allow".
    setenv("WYM_DIALOG_ANSWER", "0", 1);
    // The error log that Reports reads lies below this folder.
    context_.systemPath = folder_.Path();
    root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_.NameTable);
    context_.appModel = root_;
    // Named log under the root, where the test scripts reach it as log.text.
    log_ = Make("log", "Object { text : String = \"\"; }");
  }
  ~PlayStationScript() override {
    context_.ClearAllScripts();
    context_.appModel = nullptr;
    TreeNode::Free(root_);
    context_.DeleteObjectInQueue();
    // The environment belongs to the whole process, so the answer must not stay for later tests.
    unsetenv("WYM_DIALOG_ANSWER");
  }

  // Takes the text by value because it edits its own copy. Host and guest get the same port_ in
  // place of @ADDRESS@, so the guest looks where the host listens.
  NamedObject* Make(const char* name, std::string text) {
    ReplaceAll(text, "@ADDRESS@", "127.0.0.1:" + std::to_string(port_));
    NamedObject* made = CreateObjectFromDynamicSpec(text.c_str(), root_, name, 3);
    EXPECT_NE(made, nullptr) << text;
    return made;
  }
  PlayStation* Station(const char* name, const std::string& body) {
    return dynamic_cast<PlayStation*>(Make(name, "PlayStation { " + body + " }"));
  }
  static bool Run(NamedObject* object, const char* method) { return testing_support::RunScriptMethod(object, method); }
  std::string Log() { return testing_support::TextAttribute(log_); }
  // Raises the stations' events as the main loop does until the log holds
  // `text` (at most 8 s).
  bool Await(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + 8s;
    while (std::chrono::steady_clock::now() < deadline) {
      // Delivered before the look and from the test's own thread, so the log is read after the
      // handlers have run. The text may stand anywhere in the log, so an entry from an earlier
      // step matches too.
      DeliverPlayStationEvents();
      if (Log().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  std::string Reports() const { return ReadFileText(folder_ / "work/error.log"); }

  TempFolder folder_;
  AppContext context_;
  NamedObject* root_ = nullptr;
  NamedObject* log_ = nullptr;
  uint16_t port_ = FreePort();
};

TEST_F(PlayStationScript, TheGameNameFillsTheIdentifier) {
  PlayStation* station = Station("station", "");
  ASSERT_NE(station, nullptr);
  EXPECT_EQ(station->guid.Data1, 100) << "before any name";
  struct Case {
    const char* name;
    const char* bytes;  // the sixteen bytes, zeros as '.'
  };
  // A short name is filled up with zeros, a long one is cut after sixteen bytes, and one of just
  // sixteen leaves no room for an end mark.
  const Case cases[] = {
      {"Tank", "Tank............"},
      {"The Tank Battle Game", "The Tank Battle "},
      {"Exactly16Letters", "Exactly16Letters"},
  };
  int made = 0;
  for (const Case& c : cases) {
    // A fresh object name for each round, since the earlier setters stay under the root.
    const std::string setterName = "setter" + std::to_string(made++);
    const std::string setter = std::string("Object { func Set() { station.game_name = \"") + c.name + "\"; } }";
    ASSERT_TRUE(Run(Make(setterName.c_str(), setter), "Set")) << c.name;
    uint8_t bytes[16];
    std::memcpy(bytes, &station->guid, sizeof bytes);
    std::string shown;
    for (uint8_t b : bytes) shown += b ? char(b) : '.';
    EXPECT_EQ(shown, c.bytes) << c.name;
  }
  // Scripts read the parts of the tuple.
  ASSERT_TRUE(Run(Make("reader", "Object { func Read() { log.text = StrValueOf(station.guid.Data1); } }"), "Read"));
  // The last name set is still there: its first bytes 45 78 61 63, read lowest first, make
  // 0x63617845.
  EXPECT_EQ(Log(), "1667332165") << "\"Exac\" as a little-endian Int";
}

TEST_F(PlayStationScript, TheOneProviderIsTcpIp) {
  PlayStation* station = Station("station", "");
  ASSERT_NE(station, nullptr);
  struct Case {
    int protocol;
    const char* address;
    bool result;
    unsigned short type;
    const char* compound;
  };
  // The rows run in order on one station, so the address from the first row must survive the later
  // ones. Port 99999 is beyond 65535. Protocol 7 ends as IPX although the row before it set TCPIP,
  // so that is a fallback and not a kept value.
  const Case cases[] = {
      {kProtocolTCPIP, "127.0.0.1:4000", true, kProtocolTCPIP, "127.0.0.1:4000"},
      {kProtocolSerial, "127.0.0.1:5000", false, kProtocolSerial, "127.0.0.1:4000"},
      {kProtocolModem, "5551234", false, kProtocolModem, "127.0.0.1:4000"},
      {kProtocolIPX, nullptr, false, kProtocolIPX, "127.0.0.1:4000"},
      // Without an address (or with one that names no host) the provider alone.
      {kProtocolTCPIP, nullptr, true, kProtocolTCPIP, "127.0.0.1:4000"},
      {kProtocolTCPIP, "127.0.0.1:99999", true, kProtocolTCPIP, "127.0.0.1:4000"},
      {7, "127.0.0.1:6000", false, kProtocolIPX, "127.0.0.1:4000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(station->SetProtocol(c.protocol, c.address), c.result) << c.protocol;
    EXPECT_EQ(station->protocoltype, c.type) << c.protocol;
    EXPECT_STREQ(station->compoundaddress, c.compound) << c.protocol;
  }
  // A new station, since the first already has an address and could not show that none is built.
  PlayStation* serial = Station("serial", "");
  EXPECT_FALSE(serial->SetProtocol(kProtocolSerial, "127.0.0.1:4000"));
  EXPECT_EQ(serial->compoundaddress, nullptr) << "SERIAL never builds an address";
  // A call without a protocol fails: an exception report.
  testing::internal::CaptureStderr();
  Run(Make("caller", "Object { func Call() { serial.SetProtocol(); } }"), "Call");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("WYM Exception Report"), std::string::npos);
}

TEST_F(PlayStationScript, NetworkPlayIsAskedForAndRefusedWithNobodyToAnswer) {
  // Taken away before hosting is tried, so the question has no answer. SetProtocol still succeeds;
  // the refusal comes from StartAsServer.
  unsetenv("WYM_DIALOG_ANSWER");
  PlayStation* station = Station("station", "game_name = \"Tank\";");
  ASSERT_TRUE(station->SetProtocol(kProtocolTCPIP, "127.0.0.1:4000"));
  EXPECT_FALSE(station->StartAsServer("Arena"));
  EXPECT_FALSE(station->IsServer());
  EXPECT_TRUE(station->ListServer().empty());
  EXPECT_NE(Reports().find("network play at \"127.0.0.1:4000\""), std::string::npos) << Reports();
}

// Two stations of one process: the host's handlers log what happens.
class PlayStationThreads : public PlayStationScript {
 protected:
  // Runs outside the constructor, so the ASSERTs can end the test early. Open must come before
  // Enter, because the guest joins a game named Arena that has to exist. Greet is the one method
  // enabled for remote calls; Secret is not.
  void SetUp() override {
    host_ = Station("host", R"(
      game_name = "Tank"; station_name = "Arena";
      func OnPlayerJoin(player : Player) { log.text = log.text + "join " + player.name + ";"; }
      func OnPlayerLeave(player : Player) { log.text = log.text + "leave " + player.name + ";"; }
      func OnPlayerMessage(message : String, from : Player) {
        log.text = log.text + "message " + message + " from " + from.name + ";";
      }
      func Greet(who : String, times : Int) {
        log.text = log.text + "greet " + who + " " + StrValueOf(times) + ";";
      }
      func Secret() { log.text = log.text + "secret;"; }
      func Open() {
        SetProtocol(TCPIP, "@ADDRESS@");
        if (StartAsServer()) log.text = log.text + "hosting;";
        if (Join(False)) log.text = log.text + "player;";
        EnableRemoteCall(StrSeparate("Greet", False));
      }
    )");
    guest_ = Station("guest", R"(
      game_name = "Tank"; station_name = "ann";
      func Enter() {
        SetProtocol(TCPIP, "@ADDRESS@");
        if (JoinPlay("Arena")) log.text = log.text + "joined;";
      }
      func Talk() { SendMessage(null, "hello there"); }
      func OnPlayerMessage(message : String, from : Player) {
        log.text = log.text + "guest heard " + message + " from " + from.name + ";";
      }
      func Call(text : String) { AskPerform(null, text); }
      func OnBecomingServer() { log.text = log.text + "guest hosts;"; }
      func OnPlayerLeave(player : Player) { log.text = log.text + "guest saw " + player.name + " leave;"; }
    )");
    ASSERT_TRUE(host_ && guest_);
    ASSERT_TRUE(Run(host_, "Open"));
    ASSERT_EQ(Log(), "hosting;player;");
    ASSERT_TRUE(Run(guest_, "Enter"));
    // Enter writes the first entry itself, while the second comes from the host's handler during
    // Await, which fixes their order.
    ASSERT_TRUE(Await("joined;join ann;")) << Log();
  }
  // Hands `text` over as a value, so quotes in it need no escaping in script source. The value is
  // named text to match the parameter of the guest's Call.
  void Call(const std::string& text) {
    Dictionary* args = guest_->NewInputDictionary();
    args->Detach();
    TaggedValue value(KernelType(kKernelString), ZeroValue());
    value.value.s = NewString(text.c_str());
    new ObjectValue("text", args, value);
    TaggedValue result;
    guest_->CallScript("Call", args, result);
    result.Clearance();
  }

  PlayStation* host_ = nullptr;
  PlayStation* guest_ = nullptr;
};

TEST_F(PlayStationThreads, ATextMessageReachesTheHostsHandler) {
  EXPECT_TRUE(host_->IsServer());
  EXPECT_FALSE(guest_->IsServer());
  ASSERT_TRUE(Run(guest_, "Talk"));
  ASSERT_TRUE(Await("message hello there from ann;")) << Log();
  // The host's player joined before the guest: the guest reads the player
  // list again to name the sender.
  ASSERT_TRUE(host_->SendStationMessage(nullptr, kTextMessage, "welcome"));
  ASSERT_TRUE(Await("guest heard welcome from Arena;")) << Log();
  EXPECT_EQ(host_->EnumPlayers().size(), 2u);
  guest_->Leave();
  EXPECT_TRUE(Await("leave ann;")) << Log();
}

TEST_F(PlayStationThreads, ARemoteCallRunsWithLiteralArgumentsOnly) {
  Call("Greet(\"bob\", 3)");
  ASSERT_TRUE(Await("greet bob 3;")) << Log();
  // An argument that is an expression, a method not enabled, an argument
  // after a blank: none runs; a text message after them still arrives.
  Call("Greet(\"x\" + Secret(), 1)");
  Call("Secret()");
  Call("Greet \"bob\"");
  // Sent after the three refused calls, so its arrival marks that they have been dealt with;
  // without this wait the absence checks below could pass too early.
  ASSERT_TRUE(Run(guest_, "Talk"));
  ASSERT_TRUE(Await("message hello there")) << Log();
  EXPECT_EQ(Log().find("secret"), std::string::npos) << Log();
  EXPECT_EQ(Log().find("greet x"), std::string::npos) << Log();
  EXPECT_NE(Reports().find("its arguments are not literals"), std::string::npos) << Reports();
}

TEST_F(PlayStationThreads, WhenTheHostLeavesTheGuestHostsInItsPlace) {
  // The guest knows the host's player once it has listed the players.
  ASSERT_EQ(guest_->EnumPlayers().size(), 2u);
  host_->Leave();
  ASSERT_TRUE(Await("guest hosts;")) << Log();
  EXPECT_TRUE(guest_->IsServer());
  // Looked up without waiting: the leaving must already be logged by the time the guest becomes
  // host.
  EXPECT_NE(Log().find("guest saw Arena leave;"), std::string::npos) << Log();
}

}  // namespace
