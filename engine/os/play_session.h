// One station's side of a network-play session over TCP and UDP. The host
// accepts stations, gives every player a non-zero id, answers discovery
// datagrams that carry its application's identifier and relays messages,
// stamping each with its real sender. Stations send a keep-alive every
// second; one silent for five seconds is dropped. When the host goes, the
// player with the lowest id takes over and the others connect to it.
// All sockets belong to the session's own thread, which only queues what
// happened: the owner takes the events on its own thread (`TakeEvents`)
// after the announcement the session makes from its thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/os/play_frames.h"

namespace os::play {

// The port of an address given without one.
inline constexpr uint16_t kDefaultPort = 47700;
inline constexpr std::chrono::milliseconds kKeepAliveInterval{1000};
inline constexpr std::chrono::milliseconds kSilenceLimit{5000};

// "host[:port]" (IPv6 hosts in brackets) split; none when the port is not
// a number from 1 to 65535 or the host is empty.
struct Endpoint {
  std::string host;
  uint16_t port = kDefaultPort;
};
std::optional<Endpoint> ParseEndpoint(const std::string& address);

struct FoundSession {
  std::string name;
  std::string host;  // numeric address of the host that answered
  uint16_t port = 0;
};

enum class PlayEventKind { kPlayerJoined, kPlayerLeft, kMessage, kSessionLost, kBecameHost };

struct PlayEvent {
  PlayEventKind kind = PlayEventKind::kMessage;
  uint32_t player = 0;  // the player who joined or left, or the sender
  std::string name;     // of a player who joined
  std::vector<uint8_t> data;
};

struct PlayerInfo {
  uint32_t id = 0;
  std::string name;
};

class PlaySession {
 public:
  // `announce` is called on the session's thread whenever events wait.
  explicit PlaySession(std::function<void()> announce);
  ~PlaySession();
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  // Sends a discovery request for `guid` to `address` and gathers answers
  // for `wait`; with `wanted` it stops at the first session of that name.
  // Datagrams go to broadcast addresses only with `broadcast`.
  static std::vector<FoundSession> FindSessions(const Guid& guid, const Endpoint& address,
                                                std::chrono::milliseconds wait, const std::string* wanted,
                                                bool broadcast);

  // Opens a session at `address` (its TCP listener and discovery socket on
  // that address and port); false when either cannot be bound or a session
  // is open already.
  bool Host(const Guid& guid, const Endpoint& address, const std::string& sessionName, uint32_t maxPlayers);
  // Joins the host's session; false when it cannot be reached or refuses.
  bool Join(const Guid& guid, const FoundSession& session);
  // Creates this station's player; its id, none when refused (the session
  // full, a name too long, a player made already, no session).
  std::optional<uint32_t> CreatePlayer(const std::string& name);
  // Sends data from this station's player to one player, or to all others
  // with 0; false without a player or when the data are too long.
  bool Send(uint32_t to, std::span<const uint8_t> data);
  // Leaves the session and closes every socket.
  void Close();

  std::vector<PlayEvent> TakeEvents();
  std::vector<PlayerInfo> Players() const;
  bool IsHost() const;
  bool InSession() const;
  uint32_t LocalPlayer() const;
  // The port the host listens on; 0 when not hosting.
  uint16_t HostPort() const;

 private:
  struct State;
  std::function<void()> announce_;
  std::shared_ptr<State> state_;
  std::thread thread_;

  void StartThread();
  void StopThread();
  static void Run(const std::shared_ptr<State>& shared, const std::function<void()>& announce);
};

}  // namespace os::play
