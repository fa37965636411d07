// Network play between sessions of one process on 127.0.0.1: discovery,
// joining, player ids, relayed messages stamped with their real sender,
// the limits a host keeps, keep-alive and the take-over when the host
// leaves. Every session runs its own thread (label "threads").
#include "engine/os/play_session.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace play_session_test {

using namespace os::play;
using namespace std::chrono_literals;

// Real sessions talk over loopback sockets. The fixture hosts one called "Arena" on a free port,
// and Station objects find it, join it and gather their events by polling until a condition holds
// or time runs out. HandStation speaks the same protocol with raw frames, so it can also send what
// a real session would not. Since each session works on its own thread, a test waits for the event
// that proves a step has arrived before it relies on that step. This identifier marks the
// application, and sessions with another one are kept apart.
const Guid kTank{'T', 'a', 'n', 'k'};

// A UDP and TCP port of 127.0.0.1 that nobody uses just now.
uint16_t FreePort() {
  for (int attempt = 0; attempt < 50; ++attempt) {
    const int udp = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is left at 0, which lets the kernel pick a free one for the UDP socket; getsockname
    // then reads which it was.
    socklen_t length = sizeof address;
    bind(udp, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(udp, reinterpret_cast<sockaddr*>(&address), &length);
    const int tcp = socket(AF_INET, SOCK_STREAM, 0);
    // The same number must be free for TCP too, as the session uses both; if it is taken, the next
    // attempt gets a new number.
    const bool free = bind(tcp, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(udp);
    close(tcp);
    if (free) return ntohs(address.sin_port);
  }
  // Port 0 means that no attempt succeeded, and SetUp stops on it.
  return 0;
}

// A session whose events the test collects.
struct Station {
  Station() : session([this] { ++announcements; }) {}
  // Waits (at most 8 s) until the collected events satisfy `done`.
  bool WaitFor(const std::function<bool(const std::vector<PlayEvent>&)>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 8s;
    while (std::chrono::steady_clock::now() < deadline) {
      // Taken events are added to the earlier ones and stay, so a later wait also finds what
      // arrived before it began.
      for (PlayEvent& event : session.TakeEvents()) events.push_back(std::move(event));
      if (done(events)) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  // An event that was collected earlier satisfies this at once, so it cannot tell a second event
  // of the same kind and player from the first.
  bool WaitForKind(PlayEventKind kind, uint32_t player) {
    return WaitFor([&](const std::vector<PlayEvent>& seen) {
      for (const PlayEvent& e : seen)
        if (e.kind == kind && e.player == player) return true;
      return false;
    });
  }
  // This looks only at events already collected and gives the first message of that player; it
  // does not take new ones from the session.
  std::string MessageFrom(uint32_t player) const {
    for (const PlayEvent& e : events)
      if (e.kind == PlayEventKind::kMessage && e.player == player) return std::string(e.data.begin(), e.data.end());
    return "<none>";
  }
  // The session's thread raises this count while the test reads it, hence the atomic. It stands
  // before the session so that it is made first and destroyed last, and the callback finds it
  // alive throughout.
  std::atomic<int> announcements{0};
  PlaySession session;
  std::vector<PlayEvent> events;
};

// The result only points into the string. A temporary made in the call lasts until the whole
// expression ends, which is enough for a direct Send or AddressedPayload, but the span must not be
// kept.
std::span<const uint8_t> Text(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class PlaySessionThreads : public testing::Test {
 protected:
  // A test may call this again after closing the host: it then takes a new port and the current
  // maxPlayers_.
  void SetUp() override {
    port_ = FreePort();
    ASSERT_NE(port_, 0);
    ASSERT_TRUE(host_.session.Host(kTank, Endpoint{"127.0.0.1", port_}, "Arena", maxPlayers_));
  }
  FoundSession Arena() {
    const std::string wanted = "Arena";
    // Naming the wanted session lets the search end as soon as it answers, without using up the
    // 2000 ms.
    const auto found = PlaySession::FindSessions(kTank, Endpoint{"127.0.0.1", port_}, 2000ms, &wanted, false);
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? FoundSession{} : found.front();
  }
  // A station of the session with a player of that name: its id.
  uint32_t Enter(Station& station, const std::string& name) {
    // Joining and having a player are two steps: a station that has only joined is in the session
    // but has no id and cannot send. Here 0 stands for failure, since real ids are never 0.
    EXPECT_TRUE(station.session.Join(kTank, Arena()));
    const auto id = station.session.CreatePlayer(name);
    EXPECT_TRUE(id);
    return id.value_or(0);
  }

  uint32_t maxPlayers_ = 16;
  uint16_t port_ = 0;
  Station host_;
};

TEST_F(PlaySessionThreads, StationsFindJoinAndTalkThroughTheHost) {
  const FoundSession arena = Arena();
  EXPECT_EQ(arena.name, "Arena");
  EXPECT_EQ(arena.host, "127.0.0.1");
  EXPECT_EQ(arena.port, port_);
  EXPECT_TRUE(
      PlaySession::FindSessions(Guid{'O', 't', 'h', 'e', 'r'}, Endpoint{"127.0.0.1", port_}, 300ms, nullptr, false)
          .empty())
      << "another application's sessions are not found";

  const auto hostPlayer = host_.session.CreatePlayer("hostess");
  ASSERT_TRUE(hostPlayer);
  Station ann, bob;
  const uint32_t annId = Enter(ann, "ann");
  const uint32_t bobId = Enter(bob, "bob");
  EXPECT_NE(annId, 0u);
  EXPECT_NE(annId, bobId);
  EXPECT_NE(annId, *hostPlayer);
  // Both waits come before any message is sent, so that the host and ann are known to have heard
  // of bob by then.
  ASSERT_TRUE(host_.WaitForKind(PlayEventKind::kPlayerJoined, bobId));
  ASSERT_TRUE(ann.WaitForKind(PlayEventKind::kPlayerJoined, bobId)) << "ann hears of bob";
  // The three are the hostess, ann and bob himself.
  EXPECT_EQ(bob.session.Players().size(), 3u) << "bob is told of everyone on joining";

  // To everyone: the host and bob hear ann; to one player: only bob.
  ASSERT_TRUE(ann.session.Send(0, Text("hi all")));
  ASSERT_TRUE(ann.session.Send(bobId, Text("hi bob")));
  ASSERT_TRUE(host_.WaitForKind(PlayEventKind::kMessage, annId));
  ASSERT_TRUE(bob.WaitFor([&](const auto& seen) { return seen.size() >= 2 && bob.MessageFrom(annId) != "<none>"; }));
  EXPECT_EQ(host_.MessageFrom(annId), "hi all");
  // Bob must hear both messages, the general one and his own, so the messages from ann are counted
  // until there are exactly two.
  ASSERT_TRUE(bob.WaitFor([&](const std::vector<PlayEvent>& seen) {
    int heard = 0;
    for (const PlayEvent& e : seen) heard += e.kind == PlayEventKind::kMessage && e.player == annId;
    return heard == 2;
  }));
  ASSERT_TRUE(host_.session.Send(annId, Text("from the host")));
  ASSERT_TRUE(ann.WaitForKind(PlayEventKind::kMessage, *hostPlayer));
  EXPECT_EQ(ann.MessageFrom(*hostPlayer), "from the host");
  EXPECT_GT(host_.announcements.load(), 0) << "the receive thread announces what it queued";

  // Closing a station's session is announced to the host and, through it, to the stations that
  // remain.
  bob.session.Close();
  EXPECT_TRUE(host_.WaitForKind(PlayEventKind::kPlayerLeft, bobId));
  EXPECT_TRUE(ann.WaitForKind(PlayEventKind::kPlayerLeft, bobId));
}

TEST_F(PlaySessionThreads, TheHostRefusesPlayersBeyondItsMostAndNamesTooLong) {
  host_.session.Close();
  maxPlayers_ = 2;
  // The fixture has already started a host for 16 players, so it is closed above and started again
  // with the limit of 2.
  SetUp();
  ASSERT_TRUE(host_.session.CreatePlayer("hostess"));
  Station ann, bob;
  // With the hostess in the first place, ann takes the second and last one.
  EXPECT_NE(Enter(ann, "ann"), 0u);
  // The limit is on players and not on connections: bob may join, and only his player is refused.
  ASSERT_TRUE(bob.session.Join(kTank, Arena()));
  EXPECT_FALSE(bob.session.CreatePlayer("bob")) << "a third player of two";
  Station carl;
  ASSERT_TRUE(carl.session.Join(kTank, Arena()));
  EXPECT_FALSE(carl.session.CreatePlayer(std::string(256, 'c')));
  EXPECT_FALSE(carl.session.Send(0, Text("no player"))) << "a station without a player sends nothing";
}

// A station made by hand: raw frames over a socket of its own.
class HandStation {
 public:
  // The constructor only connects; Enter or Put must follow before the host knows who this is.
  explicit HandStation(uint16_t port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~HandStation() { close(fd_); }
  bool Connected() const { return connected_; }
  // The host may have closed the connection already, and MSG_NOSIGNAL keeps that from ending the
  // test process with a signal. The result is dropped on purpose. The socket blocks, so a full
  // buffer holds the caller here.
  void Put(const std::vector<uint8_t>& bytes) { (void)!send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  void Put(FrameType type, const std::vector<uint8_t>& payload) { Put(*EncodeFrame(type, payload)); }
  // Reads frames until one of the type comes (at most 3 s).
  std::optional<Frame> Await(FrameType type) {
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < deadline) {
      Frame frame;
      // Frames left from the previous read are looked at before waiting for more, as one read can
      // bring several. Those of other types are thrown away, so waiting for types in the wrong
      // order would lose frames.
      while (reader_.Next(frame) == FrameReader::Step::kFrame)
        if (frame.type == type) return frame;
      pollfd waiting{fd_, POLLIN, 0};
      // Each wait lasts at most 100 ms, so the deadline is looked at regularly even when nothing
      // arrives.
      if (poll(&waiting, 1, 100) != 1) continue;
      uint8_t buffer[4096];
      const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
      if (got <= 0) return std::nullopt;
      reader_.Feed({buffer, size_t(got)});
    }
    return std::nullopt;
  }
  // Whether the host closed the connection (within 8 s).
  bool Closed() {
    // The time allowed must be longer than the five seconds of silence after which a station is
    // dropped.
    const auto deadline = std::chrono::steady_clock::now() + 8s;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd waiting{fd_, POLLIN, 0};
      if (poll(&waiting, 1, 100) != 1) continue;
      uint8_t buffer[4096];
      // Data still on its way is read and ignored; an end of stream or an error such as a reset
      // both count as closed.
      if (recv(fd_, buffer, sizeof buffer, 0) <= 0) return true;
    }
    return false;
  }
  // The host answers each step, so the order is fixed: join, wait for the welcome, ask for a
  // player, wait for its id. If an answer fails to come, the result is 0.
  uint32_t Enter(const std::string& name) {
    Put(FrameType::kJoin, *JoinPayload(JoinRequest{kTank, 0, 0}));
    if (!Await(FrameType::kWelcome)) return 0;
    Put(FrameType::kCreatePlayer, *NamePayload(name));
    const auto created = Await(FrameType::kPlayerCreated);
    return created ? ReadId(created->payload).value_or(0) : 0;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
  // The reader is kept between calls, so half a frame read in one Await is completed in the next.
  FrameReader reader_;
};

TEST_F(PlaySessionThreads, TheHostDropsStationsThatBreakTheProtocolOrFallSilent) {
  ASSERT_TRUE(host_.session.CreatePlayer("hostess"));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Each case starts from a proper player, so what gets it dropped is the bytes alone. The first
  // announces 65537 bytes, the third a name of 200 bytes with one present, and the empty one sends
  // nothing more.
  const std::vector<Case> cases = {
      {"a frame longer than 64 KiB", {0x01, 0x00, 0x01, 0x00, 8}},
      {"a frame only the host sends", *EncodeFrame(FrameType::kDeliver, AddressedPayload(1, Text("posing")))},
      {"a malformed record", *EncodeFrame(FrameType::kCreatePlayer, std::vector<uint8_t>{200, 'x'})},
      {"nothing at all for five seconds", {}},
  };
  for (const Case& c : cases) {
    HandStation hand(port_);
    ASSERT_TRUE(hand.Connected());
    const uint32_t id = hand.Enter("hand");
    ASSERT_NE(id, 0u) << c.what;
    // The host's joined event is waited for first, so that the departure checked below belongs to
    // a player it had announced.
    ASSERT_TRUE(host_.WaitForKind(PlayEventKind::kPlayerJoined, id)) << c.what;
    if (!c.bytes.empty()) hand.Put(c.bytes);
    EXPECT_TRUE(hand.Closed()) << c.what;
    EXPECT_TRUE(host_.WaitForKind(PlayEventKind::kPlayerLeft, id)) << c.what;
  }
  // The second case claimed to be player 1; the host must not have taken that as a message.
  EXPECT_EQ(host_.MessageFrom(1), "<none>") << "nobody posed as the host's player";
}

TEST_F(PlaySessionThreads, AFloodWaitsInTheSocketWhileTheOwnerIsBehind) {
  ASSERT_TRUE(host_.session.CreatePlayer("hostess"));
  HandStation hand(port_);
  ASSERT_TRUE(hand.Connected());
  ASSERT_NE(hand.Enter("flood"), 0u);
  // 48 MiB of messages, sent on a thread of its own: the socket takes only
  // what the host reads.
  const std::vector<uint8_t> message =
      *EncodeFrame(FrameType::kSend, AddressedPayload(0, std::vector<uint8_t>(60000, 'f')));
  // 800 messages of 60000 bytes make 48,000,000 bytes, about three times what may wait for the
  // owner.
  constexpr int kMessages = 800;
  std::thread flood([&] {
    for (int i = 0; i < kMessages; ++i) hand.Put(message);
  });
  // One counter holds the sum of all bytes taken, the other the largest amount found waiting at a
  // single time.
  size_t taken = 0;
  size_t most = 0;
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (taken < size_t(kMessages) * 60000 && std::chrono::steady_clock::now() < deadline) {
    // The owner is slow: the host goes on reading only after it took its events.
    std::this_thread::sleep_for(300ms);
    size_t bytes = 0;
    for (const PlayEvent& event : host_.session.TakeEvents()) bytes += event.data.size();
    most = std::max(most, bytes);
    taken += bytes;
  }
  // The thread uses hand and message by reference, so it must end before they go out of scope.
  flood.join();
  EXPECT_EQ(taken, size_t(kMessages) * 60000) << "every message arrived";
  // The bound of 18 MiB leaves room above 16 MiB for what was already read when the limit was
  // reached.
  EXPECT_LE(most, size_t(18) << 20) << "never much more than 16 MiB waited for the owner";
}

TEST_F(PlaySessionThreads, AStationOfAnotherApplicationIsRefused) {
  HandStation hand(port_);
  ASSERT_TRUE(hand.Connected());
  // The request is well formed in all but the identifier, so that alone is the reason for the
  // refusal.
  hand.Put(FrameType::kJoin, *JoinPayload(JoinRequest{Guid{'O', 't', 'h', 'e', 'r'}, 0, 0}));
  const auto refused = hand.Await(FrameType::kRefused);
  ASSERT_TRUE(refused);
  // The payload is a single byte that holds the reason.
  EXPECT_EQ(refused->payload, std::vector<uint8_t>{uint8_t(RefusalReason::kOtherApplication)});
}

TEST_F(PlaySessionThreads, TheLowestPlayerTakesOverWhenTheHostLeaves) {
  ASSERT_TRUE(host_.session.CreatePlayer("hostess"));
  const uint32_t hostId = host_.session.LocalPlayer();
  Station ann, bob;
  const uint32_t annId = Enter(ann, "ann");
  const uint32_t bobId = Enter(bob, "bob");
  // The lowest remaining id decides who becomes the host, so the rest of the test depends on ann's
  // being below bob's.
  ASSERT_LT(annId, bobId);
  // Ann has to know of bob before the host goes, or she could not be expected to count him among
  // her players.
  ASSERT_TRUE(ann.WaitForKind(PlayEventKind::kPlayerJoined, bobId));

  host_.session.Close();
  ASSERT_TRUE(ann.WaitForKind(PlayEventKind::kBecameHost, annId));
  EXPECT_TRUE(ann.WaitForKind(PlayEventKind::kPlayerLeft, hostId));
  EXPECT_TRUE(ann.session.IsHost());
  // Bob learns that the old host left but must not take over himself.
  ASSERT_TRUE(bob.WaitForKind(PlayEventKind::kPlayerLeft, hostId));
  EXPECT_FALSE(bob.session.IsHost());
  // Bob comes back to ann, who relays as the old host did; while bob
  // connects to her he has nobody to send to.
  ASSERT_TRUE(bob.WaitFor([&](const auto&) { return bob.session.Send(annId, Text("still here")); }));
  // The message reaches ann over the new connection and still carries bob's old id.
  ASSERT_TRUE(ann.WaitFor([&](const auto&) { return ann.MessageFrom(bobId) != "<none>"; }));
  EXPECT_EQ(ann.MessageFrom(bobId), "still here");
  // The old host's player is gone from the list, which leaves ann and bob.
  EXPECT_EQ(ann.session.Players().size(), 2u);
}

TEST_F(PlaySessionThreads, AStationLosesTheSessionWhenNoPlayerIsLeftToHost) {
  ASSERT_TRUE(host_.session.CreatePlayer("hostess"));
  // The watcher joins without creating a player, so once the host leaves there is no id that could
  // take over.
  Station watcher;
  ASSERT_TRUE(watcher.session.Join(kTank, Arena()));
  host_.session.Close();
  // The loss concerns no single player, so the event carries 0.
  ASSERT_TRUE(watcher.WaitForKind(PlayEventKind::kSessionLost, 0));
  EXPECT_FALSE(watcher.session.InSession());
  EXPECT_TRUE(watcher.session.Players().empty());
}

TEST_F(PlaySessionThreads, DiscoveryGoesToABroadcastAddressOnlyWhenAsked) {
  const auto start = std::chrono::steady_clock::now();
  // The last argument is false, which forbids broadcasting, so the search gives up at once
  // although 2000 ms were allowed.
  EXPECT_TRUE(PlaySession::FindSessions(kTank, Endpoint{"255.255.255.255", port_}, 2000ms, nullptr, false).empty());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms) << "nothing was sent, so nothing is waited for";
  const std::string wanted = "Arena";
  const auto quick = std::chrono::steady_clock::now();
  // The same flag does not hinder a search at an ordinary address.
  EXPECT_EQ(PlaySession::FindSessions(kTank, Endpoint{"127.0.0.1", port_}, 5000ms, &wanted, false).size(), 1u);
  EXPECT_LT(std::chrono::steady_clock::now() - quick, 2000ms) << "the search ends at the session wanted";
}

TEST(PlayAddresses, AnAddressNamesAHostAndAPort) {
  struct Case {
    const char* text;
    bool valid;
    const char* host;
    uint16_t port;
  };
  // Without a port the default is used, and "::1" counts as a host alone in spite of its colons;
  // an IPv6 address needs brackets to carry a port. A colon must be followed by a whole number
  // from 1 to 65535, so an empty port, 0, 65536 and "4x" are all refused, as is an empty host.
  const Case cases[] = {
      {"127.0.0.1", true, "127.0.0.1", kDefaultPort},
      {"127.0.0.1:4000", true, "127.0.0.1", 4000},
      {"[::1]:4000", true, "::1", 4000},
      {"::1", true, "::1", kDefaultPort},
      {"games.example:80", true, "games.example", 80},
      {"127.0.0.1:", false, "", 0},
      {"127.0.0.1:0", false, "", 0},
      {"127.0.0.1:65536", false, "", 0},
      {"127.0.0.1:4x", false, "", 0},
      {":4000", false, "", 0},
      {"", false, "", 0},
      {"[::1", false, "", 0},
  };
  for (const Case& c : cases) {
    const auto endpoint = ParseEndpoint(c.text);
    ASSERT_EQ(endpoint.has_value(), c.valid) << c.text;
    // For refused texts there is nothing more to compare.
    if (!endpoint) continue;
    EXPECT_EQ(endpoint->host, c.host) << c.text;
    EXPECT_EQ(endpoint->port, c.port) << c.text;
  }
}

}  // namespace play_session_test
