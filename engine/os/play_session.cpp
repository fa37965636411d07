/*
 * Runs one network play session, as its host or as a station joined to one. The owner's calls and
 * a background thread share a State behind one mutex: the calls change it, put frames in a peer's
 * outbox and wake the thread, which polls the sockets, moves the bytes and turns received frames
 * into events that the owner collects with TakeEvents. Stations are connected to the host alone,
 * which relays their messages. When the host is lost, the stations pick the lowest remaining
 * player id from their own lists; that station starts hosting and the others reconnect to it.
 */
#include "engine/os/play_session.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>

namespace os::play {

namespace {

using Clock = std::chrono::steady_clock;

// How long a station waits for the host's answer, and for a connection.
constexpr std::chrono::milliseconds kAnswerWait{5000};
constexpr int kConnectWaitMs = 3000;
// The most stations a host keeps connected, and the most bytes waiting to
// go to one station before it counts as gone.
constexpr size_t kMostPeers = 256;
// 4 MiB, or 63 frames of the largest size (65540 bytes with the length).
constexpr size_t kOutboxCap = 4u << 20;
// The longest the thread sleeps in poll, so silence and deadlines are looked at even when no
// socket stirs.
constexpr int kPollMs = 200;
// What is read of one station in one turn, and how much the owner may have
// waiting before the stations are read no more.
constexpr int kPiecesPerTurn = 16;
constexpr size_t kEventBacklog = 16u << 20;

// Holds an IPv4 or IPv6 address. Before a call that fills it in, length must be set to the size of
// the storage, since the system reads it as the room available and writes back what it used.
struct Address {
  sockaddr_storage storage{};
  socklen_t length = 0;
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
};

bool IsNumericHost(const std::string& host) {
  in6_addr scratch{};
  return inet_pton(AF_INET, host.c_str(), &scratch) == 1 || inet_pton(AF_INET6, host.c_str(), &scratch) == 1;
}

std::optional<Address> Resolve(const std::string& host, uint16_t port, int socketType) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = socketType;
  // A numeric host is marked as such, which keeps getaddrinfo from asking a name server. A real
  // name may block here for as long as the lookup takes. Of several results the first is used.
  hints.ai_flags = AI_NUMERICSERV | (IsNumericHost(host) ? AI_NUMERICHOST : 0);
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) return std::nullopt;
  Address address;
  std::memcpy(&address.storage, found->ai_addr, found->ai_addrlen);
  address.length = found->ai_addrlen;
  freeaddrinfo(found);
  return address;
}

std::string NumericHost(const sockaddr* address, socklen_t length) {
  char host[NI_MAXHOST] = {};
  if (getnameinfo(address, length, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0) return {};
  return host;
}

// Asks the system for the port really bound, so it also works for a listener bound to port 0.
// Gives 0 when the socket cannot be asked.
uint16_t PortOf(int fd) {
  Address address;
  address.length = sizeof address.storage;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address.storage), &address.length) != 0) return 0;
  if (address.storage.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&address.storage)->sin_port);
  if (address.storage.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&address.storage)->sin6_port);
  return 0;
}

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK); }

// Leaves -1 behind, so closing twice does no harm, and Sweep can tell by the negative number which
// peers to erase.
void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

int BoundSocket(const Address& address, int socketType) {
  const int fd = socket(address.storage.ss_family, socketType | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int on = 1;
  // Lets a host listen again on a port whose old connections still linger in the system. UDP goes
  // without it, because on Linux it could let two sockets share one discovery port.
  if (socketType == SOCK_STREAM) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (bind(fd, address.get(), address.length) != 0 || (socketType == SOCK_STREAM && listen(fd, 16) != 0)) {
    close(fd);
    return -1;
  }
  SetNonBlocking(fd);
  return fd;
}

// A non-blocking connection to the address, made within the wait.
int Connect(const Address& address) {
  const int fd = socket(address.storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  // A non-blocking connect normally fails with EINPROGRESS. The socket turns writable once the
  // attempt ends, well or badly, and SO_ERROR then tells which; being writable alone does not mean
  // connected.
  if (connect(fd, address.get(), address.length) != 0) {
    pollfd waiting{fd, POLLOUT, 0};
    int error = 0;
    socklen_t size = sizeof error;
    if (errno != EINPROGRESS || poll(&waiting, 1, kConnectWaitMs) != 1 ||
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
      close(fd);
      return -1;
    }
  }
  // Frames are often small; without this the system may hold them back to merge them with later
  // ones.
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

// A listener beside a connected socket: on its local address, any port.
int ListenerBeside(int connected) {
  // The local end of the connection is an address on the way to the host. Clearing the port makes
  // the system choose a free one, which the join request then reports through PortOf.
  Address local;
  local.length = sizeof local.storage;
  if (getsockname(connected, reinterpret_cast<sockaddr*>(&local.storage), &local.length) != 0) return -1;
  if (local.storage.ss_family == AF_INET) reinterpret_cast<sockaddr_in*>(&local.storage)->sin_port = 0;
  if (local.storage.ss_family == AF_INET6) reinterpret_cast<sockaddr_in6*>(&local.storage)->sin6_port = 0;
  return BoundSocket(local, SOCK_STREAM);
}

bool IsBroadcast(const Address& address) {
  // Counts the IPv4 address with every bit set, and nothing else; IPv6 has no broadcast.
  return address.storage.ss_family == AF_INET &&
         reinterpret_cast<const sockaddr_in*>(&address.storage)->sin_addr.s_addr == htonl(INADDR_BROADCAST);
}

}  // namespace

// Takes "host", "host:2300", "[::1]", "[::1]:2300" and "::1". Exactly one colon means a port
// follows; several without brackets mean a bare IPv6 address. Without a port the endpoint keeps
// its default one.
std::optional<Endpoint> ParseEndpoint(const std::string& address) {
  Endpoint endpoint;
  std::string_view port;
  const size_t colons = size_t(std::count(address.begin(), address.end(), ':'));
  if (!address.empty() && address.front() == '[') {
    const size_t close = address.find(']');
    if (close == std::string::npos) return std::nullopt;
    endpoint.host = address.substr(1, close - 1);
    std::string_view rest(address);
    rest.remove_prefix(close + 1);
    // After the bracket comes either nothing or a colon with something behind it: "[::1]x" and
    // "[::1]:" are both refused.
    if (!rest.empty() && (rest.front() != ':' || rest.size() == 1)) return std::nullopt;
    if (!rest.empty()) port = rest.substr(1);
  } else if (colons == 1) {
    const size_t colon = address.find(':');
    endpoint.host = address.substr(0, colon);
    port = std::string_view(address).substr(colon + 1);
    if (port.empty()) return std::nullopt;
  } else {
    // No port, or an IPv6 address without brackets.
    endpoint.host = address;
  }
  if (endpoint.host.empty()) return std::nullopt;
  if (!port.empty()) {
    unsigned value = 0;
    // The number must use up the whole text and lie within 1 to 65535, so "23x", "0" and "65536"
    // are refused.
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (error != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535) return std::nullopt;
    endpoint.port = uint16_t(value);
  }
  return endpoint;
}

// ---- The state the session's thread and its owner share -----------------------------------

struct PlaySession::State {
  // A joined station has at most one peer, its host, and none while it is changing hosts. A
  // hosting one has a peer for each connected station.
  enum class Mode { kClosed, kHosting, kJoined };
  struct Peer {
    int fd = -1;
    FrameReader reader;
    std::vector<uint8_t> outbox;
    // When bytes last came from the peer and when a frame was last queued for it. Both start at
    // the present, so a new connection gets the full silence limit.
    Clock::time_point heard = Clock::now();
    Clock::time_point spoke = Clock::now();
    uint32_t player = 0;  // host: the player of that station
    bool joined = false;  // host: its join was accepted
    // Set where a peer fails, while the closing and erasing is left to Sweep. Peers can thus be
    // marked in the middle of a loop over them without upsetting it.
    bool gone = false;
    std::string address;  // numeric, as the host sees it
    uint16_t listenPort = 0;
  };
  // What a call of the owner is waiting for. The thread sets it back to kNone and notifies
  // `answered` when the answer has come.
  enum class Pending { kNone, kWelcome, kPlayer };

  // Guards the members below. The methods of State do not lock by themselves: their callers in
  // PlaySession hold the mutex, which is not recursive.
  mutable std::mutex mutex;
  std::condition_variable answered;
  int wake = -1;
  bool stop = false;

  Mode mode = Mode::kClosed;
  Guid guid{};
  std::string sessionName;
  uint32_t maxPlayers = 0;
  Endpoint served;  // where the discovery socket was bound
  int listener = -1;
  int discovery = -1;
  std::vector<Peer> peers;
  std::vector<PlayerEntry> players;
  // Host after a take-over: players whose stations have not come back, and
  // until when they may.
  std::vector<std::pair<uint32_t, Clock::time_point>> returning;
  // A station whose host has gone: the station to connect to next.
  std::optional<Endpoint> newHost;
  uint32_t localPlayer = 0;
  // Starts at 1 because 0 means no player, or everyone as an addressee. It only grows during a
  // session, so the id of a player who left is not handed out again by this host.
  uint32_t nextId = 1;

  Pending pending = Pending::kNone;
  bool refused = false;
  uint32_t createdId = 0;
  std::vector<PlayEvent> events;
  // The rough size of the waiting events, which Backlogged compares with its limit, and below it
  // how many of them the owner has been told about. Both start over whenever the events are taken
  // or cleared.
  size_t eventBytes = 0;
  size_t announced = 0;

  ~State() {
    CloseSockets();
    CloseFd(wake);
  }

  void CloseSockets() {
    for (Peer& peer : peers) CloseFd(peer.fd);
    peers.clear();
    CloseFd(listener);
    CloseFd(discovery);
  }

  void Wake() const {
    const uint64_t one = 1;
    // Adds to the counter of the eventfd, which ends the thread's poll. Several wake-ups before it
    // gets to run merge into one.
    if (wake >= 0) (void)!write(wake, &one, sizeof one);
  }

  // Sends nothing yet: WritePeer does that in the thread. A payload too long for a frame is
  // dropped. A peer whose outbox would pass the cap is marked as gone, since a lost frame in the
  // middle would leave it with a wrong picture of the session.
  void Queue(Peer& peer, FrameType type, std::span<const uint8_t> payload) {
    auto frame = EncodeFrame(type, payload);
    if (!frame || peer.gone) return;
    if (peer.outbox.size() + frame->size() > kOutboxCap) {
      peer.gone = true;
      return;
    }
    peer.outbox.insert(peer.outbox.end(), frame->begin(), frame->end());
    peer.spoke = Clock::now();
  }

  void Event(PlayEventKind kind, uint32_t player, std::string name = {}, std::vector<uint8_t> data = {}) {
    // Counted before the moves below, which would leave the name and data empty. The size of the
    // event itself is included so that a flood of empty messages also reaches the limit.
    eventBytes += sizeof(PlayEvent) + name.size() + data.size();
    events.push_back(PlayEvent{kind, player, std::move(name), std::move(data)});
  }

  PlayerEntry* FindPlayer(uint32_t id) {
    auto found = std::find_if(players.begin(), players.end(), [id](const PlayerEntry& p) { return p.id == id; });
    return found == players.end() ? nullptr : &*found;
  }

  // Callers ask for ids other than 0; with 0 it would find a station that has no player yet.
  Peer* PeerOf(uint32_t player) {
    auto found =
        std::find_if(peers.begin(), peers.end(), [player](const Peer& p) { return p.player == player && !p.gone; });
    return found == peers.end() ? nullptr : &*found;
  }

  // ---- Host
  void Broadcast(FrameType type, std::span<const uint8_t> payload, const Peer* except) {
    // Stations that joined but have no player yet are included, which keeps their player lists
    // current.
    for (Peer& peer : peers)
      if (&peer != except && peer.joined) Queue(peer, type, payload);
  }

  // Used on both sides, but only the host tells others. The id is also struck from `returning`, so
  // a player given up there is not removed a second time.
  void RemovePlayer(uint32_t id, const Peer* except) {
    std::erase_if(players, [id](const PlayerEntry& p) { return p.id == id; });
    std::erase_if(returning, [id](const auto& r) { return r.first == id; });
    if (mode == Mode::kHosting) Broadcast(FrameType::kPlayerRemoved, IdPayload(id), except);
    Event(PlayEventKind::kPlayerLeft, id);
  }

  std::optional<uint32_t> AddPlayer(const std::string& name, const std::string& address, uint16_t port,
                                    const Peer* except) {
    if (players.size() >= maxPlayers || name.size() > kMaxNameLength) return std::nullopt;
    // A null `except` means the host's own player, as no station asked for it, and marks the entry
    // as hosting. With nextId at 4 the player gets 4 and the next one 5.
    PlayerEntry entry{nextId++, name, address, port, except == nullptr};
    auto payload = PlayerEntryPayload(entry);
    // The entry is encoded before it is listed, so a failure here leaves the player list as it
    // was.
    if (!payload) return std::nullopt;
    players.push_back(entry);
    Broadcast(FrameType::kPlayerAdded, *payload, except);
    return entry.id;
  }

  // Queues the reason and leaves the connection open.
  void Refuse(Peer& peer, RefusalReason reason) {
    const uint8_t code = uint8_t(reason);
    Queue(peer, FrameType::kRefused, std::span<const uint8_t>(&code, 1));
  }

  void HostJoin(Peer& peer, const JoinRequest& join) {
    if (join.guid != guid || peer.joined) {
      Refuse(peer, RefusalReason::kOtherApplication);
      return;
    }
    if (join.returningPlayer != 0) {
      // An old player id is accepted only after a take-over, while the id is still awaited and no
      // connected station has it.
      const bool awaited = std::any_of(returning.begin(), returning.end(),
                                       [&](const auto& r) { return r.first == join.returningPlayer; });
      if (!awaited || PeerOf(join.returningPlayer)) {
        Refuse(peer, RefusalReason::kNoSuchPlayer);
        return;
      }
      // The player is back, so its deadline must go too, or KeepAlive would remove it when the
      // time ran out.
      std::erase_if(returning, [&](const auto& r) { return r.first == join.returningPlayer; });
      peer.player = join.returningPlayer;
    }
    peer.joined = true;
    peer.listenPort = join.listenPort;
    if (auto welcome = WelcomePayload(Welcome{sessionName, maxPlayers, players}))
      Queue(peer, FrameType::kWelcome, *welcome);
    else
      Refuse(peer, RefusalReason::kSessionFull);
  }

  void HostCreatePlayer(Peer& peer, const std::string& name) {
    // A station gets one player. The others learn of it through kPlayerAdded; the asking station
    // is left out of that and gets its id in kPlayerCreated instead.
    const std::optional<uint32_t> id =
        peer.player == 0 ? AddPlayer(name, peer.address, peer.listenPort, &peer) : std::nullopt;
    if (!id) {
      Refuse(peer, RefusalReason::kSessionFull);
      return;
    }
    peer.player = *id;
    Queue(peer, FrameType::kPlayerCreated, IdPayload(*id));
    Event(PlayEventKind::kPlayerJoined, *id, name);
  }

  // Data from `from` to one player or (0) every other one; the host's own
  // player receives it as an event.
  void Relay(uint32_t from, uint32_t to, std::span<const uint8_t> data) {
    // The host puts in the sender's id it knows for the connection, so a station cannot speak for
    // another player. With players 1 (host), 2 and 3, a message from 2 to 0 goes to the station of
    // 3 and becomes an event for 1.
    const std::vector<uint8_t> stamped = AddressedPayload(from, data);
    if (to == 0) {
      for (Peer& peer : peers)
        if (peer.joined && peer.player != 0 && peer.player != from) Queue(peer, FrameType::kDeliver, stamped);
    } else if (Peer* peer = PeerOf(to)) {
      Queue(*peer, FrameType::kDeliver, stamped);
    }
    if (localPlayer != 0 && from != localPlayer && (to == 0 || to == localPlayer))
      Event(PlayEventKind::kMessage, from, {}, {data.begin(), data.end()});
  }

  // False makes HandleFrames drop the peer, so it is kept for malformed frames and those a station
  // may not send, or not before joining.
  bool HostFrame(Peer& peer, const Frame& frame) {
    switch (frame.type) {
      case FrameType::kJoin:
        if (auto join = ReadJoin(frame.payload)) {
          HostJoin(peer, *join);
          return true;
        }
        return false;
      case FrameType::kCreatePlayer:
        if (auto name = ReadName(frame.payload); name && peer.joined) {
          HostCreatePlayer(peer, *name);
          return true;
        }
        return false;
      case FrameType::kSend:
        if (auto sent = ReadAddressed(frame.payload); sent && peer.joined) {
          // A joined station without a player has no id to send under; its data is ignored, but it
          // stays connected.
          if (peer.player != 0) Relay(peer.player, sent->player, sent->data);
          return true;
        }
        return false;
      case FrameType::kKeepAlive:
        return frame.payload.empty();
      default:
        return false;
    }
  }

  void HostPeerGone(Peer& peer) {
    if (peer.player != 0 && FindPlayer(peer.player)) RemovePlayer(peer.player, &peer);
  }

  void AnswerDiscovery() {
    uint8_t datagram[1024];
    for (;;) {
      Address from;
      from.length = sizeof from.storage;
      const ssize_t got = recvfrom(discovery, datagram, sizeof datagram, MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&from.storage), &from.length);
      // Reads until nothing is waiting, so a burst of requests is answered in one turn.
      if (got < 0) return;
      const auto asked = ReadDiscoveryRequest({datagram, size_t(got)});
      if (!asked || *asked != guid) continue;
      const auto reply =
          DiscoveryReply(SessionAd{guid, PortOf(listener), sessionName, uint32_t(players.size()), maxPlayers});
      if (reply) sendto(discovery, reply->data(), reply->size(), MSG_DONTWAIT, from.get(), from.length);
    }
  }

  void Accept() {
    for (;;) {
      Address from;
      from.length = sizeof from.storage;
      const int fd =
          accept4(listener, reinterpret_cast<sockaddr*>(&from.storage), &from.length, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) return;
      if (mode != Mode::kHosting || peers.size() >= kMostPeers) {
        // Accepted and closed at once: left in the queue, the connection would keep poll returning
        // without pause.
        close(fd);
        continue;
      }
      const int on = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      Peer peer;
      peer.fd = fd;
      peer.address = NumericHost(from.get(), from.length);
      // May move the whole vector, so Accept must not run while a reference to a peer is in use;
      // Run calls it before its loop over the peers.
      peers.push_back(std::move(peer));
    }
  }

  // ---- Joined station
  bool StationFrame(const Frame& frame) {
    switch (frame.type) {
      case FrameType::kWelcome:
        if (auto welcome = ReadWelcome(frame.payload)) {
          sessionName = welcome->sessionName;
          maxPlayers = welcome->maxPlayers;
          players = std::move(welcome->players);
          // After a change of hosts a welcome arrives that nobody waits for; it must not end the
          // wait of a CreatePlayer call.
          if (pending == Pending::kWelcome) pending = Pending::kNone;
          answered.notify_all();
          return true;
        }
        return false;
      case FrameType::kRefused:
        if (frame.payload.size() == 1) {
          refused = true;
          pending = Pending::kNone;
          answered.notify_all();
          return true;
        }
        return false;
      case FrameType::kPlayerCreated:
        if (auto id = ReadId(frame.payload); id && *id != 0) {
          // Only passes the id on. CreatePlayer, waiting in the owner's thread, makes it the local
          // player.
          createdId = *id;
          pending = Pending::kNone;
          answered.notify_all();
          return true;
        }
        return false;
      case FrameType::kPlayerAdded:
        if (auto entry = ReadPlayerEntry(frame.payload)) {
          // A player already in the list is accepted without a second event.
          if (FindPlayer(entry->id)) return true;
          players.push_back(*entry);
          Event(PlayEventKind::kPlayerJoined, entry->id, entry->name);
          return true;
        }
        return false;
      case FrameType::kPlayerRemoved:
        if (auto id = ReadId(frame.payload)) {
          if (FindPlayer(*id)) RemovePlayer(*id, nullptr);
          return true;
        }
        return false;
      case FrameType::kDeliver:
        if (auto delivered = ReadAddressed(frame.payload)) {
          Event(PlayEventKind::kMessage, delivered->player, {}, std::move(delivered->data));
          return true;
        }
        return false;
      case FrameType::kKeepAlive:
        return frame.payload.empty();
      default:
        return false;
    }
  }

  void Lose() {
    CloseSockets();
    players.clear();
    mode = Mode::kClosed;
    Event(PlayEventKind::kSessionLost, 0);
  }

  // The host has gone: its players leave, and the lowest remaining player
  // hosts from now on.
  void HostGone() {
    for (Peer& peer : peers) CloseFd(peer.fd);
    peers.clear();
    // Collected first, because RemovePlayer erases from the list being looped over.
    std::vector<uint32_t> left;
    for (const PlayerEntry& entry : players)
      if (entry.hostsSession) left.push_back(entry.id);
    for (uint32_t id : left) RemovePlayer(id, nullptr);
    if (players.empty() || listener < 0) {
      Lose();
      return;
    }
    auto lowest = std::min_element(players.begin(), players.end(),
                                   [](const PlayerEntry& a, const PlayerEntry& b) { return a.id < b.id; });
    // If this host is lost as well, the mark makes the next round remove its player and move on.
    // With players 1 (host), 2 and 3, losing 1 makes 2 the host, and 3 connects to the address
    // listed for 2.
    lowest->hostsSession = true;
    if (lowest->id == localPlayer) {
      TakeOver();
      return;
    }
    // The thread connects without holding the lock.
    newHost = Endpoint{lowest->address, lowest->port};
  }

  // The connection to the new host, -1 when it could not be made.
  void Reconnected(int fd) {
    // Takes over the socket, closing it when it cannot be used. The lock was not held while
    // connecting, so the mode is looked at again.
    if (fd < 0 || mode != Mode::kJoined) {
      if (fd >= 0) close(fd);
      if (mode == Mode::kJoined) Lose();
      return;
    }
    Peer host;
    host.fd = fd;
    peers.push_back(std::move(host));
    if (auto join = JoinPayload(JoinRequest{guid, PortOf(listener), localPlayer}))
      Queue(peers.back(), FrameType::kJoin, *join);
  }

  // The listener has been open since Join, so the other stations can connect at once. Their
  // players stay listed and get until the deadline to come back under their old ids.
  void TakeOver() {
    mode = Mode::kHosting;
    // New ids must lie above those in use: with players 2 and 5 the next one is 6.
    for (PlayerEntry& entry : players) nextId = std::max(nextId, entry.id + 1);
    const auto deadline = Clock::now() + kSilenceLimit;
    for (const PlayerEntry& entry : players)
      if (entry.id != localPlayer) returning.emplace_back(entry.id, deadline);
    // Sessions are found at the old address again when it is free.
    if (const auto address = Resolve(served.host, served.port, SOCK_DGRAM))
      discovery = BoundSocket(*address, SOCK_DGRAM);
    Event(PlayEventKind::kBecameHost, localPlayer);
  }

  // ---- Either side
  // Whether the owner has more waiting than it should: the stations are
  // not read until it takes its events.
  bool Backlogged() const { return eventBytes > kEventBacklog; }

  // Reads a few pieces of what the peer sent, each handled before the next.
  void ReadPeer(Peer& peer) {
    uint8_t buffer[16384];
    // At most 16 pieces of 16 KiB, 256 KiB in a turn, so that one busy station cannot keep the
    // others waiting.
    for (int piece = 0; piece < kPiecesPerTurn && !peer.gone && !Backlogged(); ++piece) {
      const ssize_t got = recv(peer.fd, buffer, sizeof buffer, MSG_DONTWAIT);
      // 0 means that the other side closed the connection. The errors left out here mean that
      // there is nothing to read just now.
      if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        peer.gone = true;
        return;
      }
      if (got < 0) return;
      peer.heard = Clock::now();
      peer.reader.Feed({buffer, size_t(got)});
      HandleFrames(peer);
    }
  }

  void HandleFrames(Peer& peer) {
    Frame frame;
    for (;;) {
      const FrameReader::Step step = peer.reader.Next(frame);
      if (step == FrameReader::Step::kNeedMore) return;
      // The mode is looked up for each frame, as it decides which side's rules apply. A broken
      // stream and a frame not taken end the same way, because there is no telling where to go on.
      const bool taken =
          step == FrameReader::Step::kFrame && (mode == Mode::kHosting ? HostFrame(peer, frame) : StationFrame(frame));
      if (!taken) {
        peer.gone = true;
        return;
      }
    }
  }

  void WritePeer(Peer& peer) {
    while (!peer.outbox.empty()) {
      // MSG_NOSIGNAL turns a write to a closed connection into an error; without it the signal
      // would by default end the process.
      const ssize_t put = send(peer.fd, peer.outbox.data(), peer.outbox.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
      if (put < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) peer.gone = true;
        return;
      }
      // The system may take just a part. The rest stays in front, and Run asks for POLLOUT as long
      // as the outbox is not empty.
      peer.outbox.erase(peer.outbox.begin(), peer.outbox.begin() + put);
    }
  }

  void KeepAlive() {
    const auto now = Clock::now();
    for (Peer& peer : peers) {
      // While the owner is behind, the silence is ours.
      if (Backlogged()) peer.heard = now;
      if (now - peer.heard > kSilenceLimit) peer.gone = true;
      if (!peer.gone && now - peer.spoke >= kKeepAliveInterval) Queue(peer, FrameType::kKeepAlive, {});
    }
    if (mode != Mode::kHosting) return;
    // Again a copy of the ids, because RemovePlayer erases from `returning`.
    std::vector<uint32_t> late;
    for (const auto& [id, deadline] : returning)
      if (now > deadline) late.push_back(id);
    for (uint32_t id : late) RemovePlayer(id, nullptr);
  }

  void Sweep() {
    if (mode == Mode::kJoined && std::any_of(peers.begin(), peers.end(), [](const Peer& p) { return p.gone; })) {
      HostGone();
      return;
    }
    for (Peer& peer : peers) {
      if (!peer.gone) continue;
      // Done before closing, while the peer still names its player. Telling the others can
      // overfill their outboxes and mark them as gone too.
      HostPeerGone(peer);
      CloseFd(peer.fd);
    }
    // Goes by the closed socket and not by `gone`: a peer marked during the loop after its turn
    // had passed stays until the next sweep, which then removes its player properly.
    std::erase_if(peers, [](const Peer& p) { return p.fd < 0; });
  }
};

// ---- PlaySession ------------------------------------------------------------------------

PlaySession::PlaySession(std::function<void()> announce)
    : announce_(std::move(announce)), state_(std::make_shared<State>()) {
  // Non-blocking, so that the thread can read it each turn, even when nobody has woken it.
  state_->wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

PlaySession::~PlaySession() { Close(); }

void PlaySession::StartThread() {
  // A thread that outlived a lost session is still running and serves the next one.
  if (thread_.joinable()) return;
  {
    std::lock_guard lock(state_->mutex);
    state_->stop = false;
  }
  // The thread gets its own hold on the state and its own copy of the callback, so it does not
  // touch the PlaySession object.
  thread_ = std::thread([state = state_, announce = announce_] { Run(state, announce); });
}

void PlaySession::StopThread() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(state_->mutex);
    state_->stop = true;
    state_->Wake();
  }
  // Joined after the lock is released, since the thread needs the mutex to see `stop`. It must not
  // be called from the session's thread, which would wait for itself.
  thread_.join();
}

void PlaySession::Close() {
  // The thread ends first, writing what it still can, so that nothing polls or reads the sockets
  // closed below. Events not yet taken are dropped. Calling it again is harmless.
  StopThread();
  std::lock_guard lock(state_->mutex);
  State& s = *state_;
  s.CloseSockets();
  s.mode = State::Mode::kClosed;
  s.players.clear();
  s.returning.clear();
  s.localPlayer = 0;
  s.nextId = 1;
  s.pending = State::Pending::kNone;
  s.newHost.reset();
  s.events.clear();
  s.eventBytes = 0;
  s.announced = 0;
}

std::vector<FoundSession> PlaySession::FindSessions(const Guid& guid, const Endpoint& address,
                                                    std::chrono::milliseconds wait, const std::string* wanted,
                                                    bool broadcast) {
  std::vector<FoundSession> found;
  const auto target = Resolve(address.host, address.port, SOCK_DGRAM);
  if (!target || (IsBroadcast(*target) && !broadcast)) return found;
  const int fd = socket(target->storage.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return found;
  if (IsBroadcast(*target)) {
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  } else if (connect(fd, target->get(), target->length) != 0) {
    // A search of one host takes its answers alone, on the address that
    // leads there.
    close(fd);
    return found;
  }
  const std::vector<uint8_t> request = DiscoveryRequest(guid);
  const auto deadline = Clock::now() + wait;
  // Asked twice, in case a datagram is lost.
  auto askAgain = Clock::now() + wait / 2;
  sendto(fd, request.data(), request.size(), 0, target->get(), target->length);
  for (;;) {
    const auto now = Clock::now();
    if (now >= deadline) break;
    if (now >= askAgain) {
      sendto(fd, request.data(), request.size(), 0, target->get(), target->length);
      askAgain = deadline;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(std::min(deadline, askAgain) - now);
    pollfd waiting{fd, POLLIN, 0};
    // At least 1 ms, because a remainder below that rounds to 0 and would make the loop spin until
    // the deadline.
    if (poll(&waiting, 1, int(std::max<int64_t>(1, left.count()))) <= 0) continue;
    uint8_t datagram[1024];
    Address from;
    from.length = sizeof from.storage;
    const ssize_t got =
        recvfrom(fd, datagram, sizeof datagram, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from.storage), &from.length);
    if (got < 0) continue;
    const auto ad = ReadDiscoveryReply({datagram, size_t(got)});
    if (!ad || ad->guid != guid) continue;
    // The host's address is taken from the sender of the datagram, while its port comes from the
    // advertisement.
    FoundSession session{ad->sessionName, NumericHost(from.get(), from.length), ad->port};
    // The second request brings a second answer from the same host, which must not be listed
    // twice.
    const bool known = std::any_of(found.begin(), found.end(), [&](const FoundSession& f) {
      return f.host == session.host && f.port == session.port;
    });
    if (!known && !session.host.empty()) found.push_back(session);
    if (wanted && ad->sessionName == *wanted) break;
  }
  close(fd);
  return found;
}

bool PlaySession::Host(const Guid& guid, const Endpoint& address, const std::string& sessionName, uint32_t maxPlayers) {
  // InSession takes the lock itself, so it has to be called before the lock below.
  if (sessionName.size() > kMaxNameLength || InSession()) return false;
  const auto tcp = Resolve(address.host, address.port, SOCK_STREAM);
  const auto udp = Resolve(address.host, address.port, SOCK_DGRAM);
  if (!tcp || !udp) return false;
  int listener = BoundSocket(*tcp, SOCK_STREAM);
  int discovery = BoundSocket(*udp, SOCK_DGRAM);
  // Both sockets or none: a session that listens but cannot be found, or the reverse, is not
  // started.
  if (listener < 0 || discovery < 0) {
    CloseFd(listener);
    CloseFd(discovery);
    return false;
  }
  {
    std::lock_guard lock(state_->mutex);
    State& s = *state_;
    s.guid = guid;
    s.sessionName = sessionName;
    s.maxPlayers = maxPlayers;
    s.served = address;
    s.listener = listener;
    s.discovery = discovery;
    s.mode = State::Mode::kHosting;
  }
  StartThread();
  return true;
}

bool PlaySession::Join(const Guid& guid, const FoundSession& session) {
  if (InSession()) return false;
  const auto address = Resolve(session.host, session.port, SOCK_STREAM);
  int fd = address ? Connect(*address) : -1;
  int listener = fd >= 0 ? ListenerBeside(fd) : -1;
  if (fd < 0 || listener < 0) {
    CloseFd(fd);
    CloseFd(listener);
    return false;
  }
  std::unique_lock lock(state_->mutex);
  State& s = *state_;
  s.guid = guid;
  s.served = Endpoint{session.host, session.port};
  s.listener = listener;
  s.mode = State::Mode::kJoined;
  s.refused = false;
  // Set before the thread starts, so the answer cannot arrive before there is a wait for it to
  // end.
  s.pending = State::Pending::kWelcome;
  State::Peer host;
  host.fd = fd;
  s.peers.push_back(std::move(host));
  if (auto join = JoinPayload(JoinRequest{guid, PortOf(listener), 0})) s.Queue(s.peers.back(), FrameType::kJoin, *join);
  // StartThread takes the same mutex, so it must be free during the call.
  lock.unlock();
  StartThread();
  lock.lock();
  // The wait releases the mutex while it sleeps, which lets the thread handle the welcome or the
  // refusal.
  const bool welcomed = s.answered.wait_for(lock, kAnswerWait, [&] { return s.pending != State::Pending::kWelcome; });
  const bool joined = welcomed && !s.refused && s.mode == State::Mode::kJoined;
  // Close locks as well. It also stops the thread, so a failed join leaves nothing running.
  lock.unlock();
  if (!joined) Close();
  return joined;
}

std::optional<uint32_t> PlaySession::CreatePlayer(const std::string& name) {
  if (name.size() > kMaxNameLength) return std::nullopt;
  std::unique_lock lock(state_->mutex);
  State& s = *state_;
  if (s.localPlayer != 0 || s.mode == State::Mode::kClosed) return std::nullopt;
  if (s.mode == State::Mode::kHosting) {
    // The host needs no frames to itself: its player is added directly, and the wake-up sends the
    // news to the stations without delay.
    const auto id = s.AddPlayer(name, {}, 0, nullptr);
    if (id) s.localPlayer = *id;
    s.Wake();
    return id;
  }
  auto payload = NamePayload(name);
  if (!payload || s.peers.empty()) return std::nullopt;
  // Clears what an earlier request left behind, or its refusal would be taken for the answer to
  // this one.
  s.refused = false;
  s.createdId = 0;
  s.pending = State::Pending::kPlayer;
  s.Queue(s.peers.front(), FrameType::kCreatePlayer, *payload);
  s.Wake();
  const bool answered = s.answered.wait_for(lock, kAnswerWait, [&] { return s.pending != State::Pending::kPlayer; });
  if (!answered || s.refused || s.createdId == 0) {
    s.pending = State::Pending::kNone;
    return std::nullopt;
  }
  s.localPlayer = s.createdId;
  // The host does not announce a player to the station that asked for it, so the station lists it
  // here. HostGone needs it in the list to see that this station is next to host.
  if (!s.FindPlayer(s.localPlayer))
    s.players.push_back(PlayerEntry{s.localPlayer, name, {}, PortOf(s.listener), false});
  return s.localPlayer;
}

bool PlaySession::Send(uint32_t to, std::span<const uint8_t> data) {
  std::lock_guard lock(state_->mutex);
  State& s = *state_;
  // The 5 bytes are the type and the player id, which leaves 65531 for the data. Relay adds the
  // same amount, so what is accepted here also fits when the host passes it on.
  if (s.localPlayer == 0 || data.size() + 5 > kMaxFrameBody) return false;
  if (s.mode == State::Mode::kHosting) {
    s.Relay(s.localPlayer, to, data);
  } else if (s.mode == State::Mode::kJoined && !s.peers.empty()) {
    s.Queue(s.peers.front(), FrameType::kSend, AddressedPayload(to, data));
  } else {
    return false;
  }
  s.Wake();
  // Means that the message was handed on for sending, not that it arrived.
  return true;
}

std::vector<PlayEvent> PlaySession::TakeEvents() {
  std::lock_guard lock(state_->mutex);
  state_->announced = 0;
  // With the count back at 0 the session is no longer backlogged, and the thread reads the
  // stations again when it next sets up its poll.
  state_->eventBytes = 0;
  return std::exchange(state_->events, {});
}

std::vector<PlayerInfo> PlaySession::Players() const {
  std::lock_guard lock(state_->mutex);
  std::vector<PlayerInfo> players;
  for (const PlayerEntry& entry : state_->players) players.push_back(PlayerInfo{entry.id, entry.name});
  return players;
}

bool PlaySession::IsHost() const {
  std::lock_guard lock(state_->mutex);
  return state_->mode == State::Mode::kHosting;
}

bool PlaySession::InSession() const {
  std::lock_guard lock(state_->mutex);
  return state_->mode != State::Mode::kClosed;
}

uint32_t PlaySession::LocalPlayer() const {
  std::lock_guard lock(state_->mutex);
  return state_->localPlayer;
}

uint16_t PlaySession::HostPort() const {
  std::lock_guard lock(state_->mutex);
  // Asks the socket for its port, so after a take-over this is the port of the listener opened in
  // Join.
  return state_->mode == State::Mode::kHosting && state_->listener >= 0 ? PortOf(state_->listener) : 0;
}

// The session's thread: waits on every socket and the wake-up counter,
// handles what came, keeps the peers alive and announces new events.
void PlaySession::Run(const std::shared_ptr<State>& shared, const std::function<void()>& announce) {
  State& s = *shared;
  std::vector<pollfd> waiting;
  for (;;) {
    std::optional<Endpoint> newHost;
    {
      std::lock_guard lock(s.mutex);
      // Taken out under the lock, while resolving and connecting happen without it; these can take
      // seconds, and the owner's calls would otherwise be stuck for as long.
      newHost = std::exchange(s.newHost, std::nullopt);
    }
    if (newHost) {
      const auto address = Resolve(newHost->host, newHost->port, SOCK_STREAM);
      const int fd = address ? Connect(*address) : -1;
      std::lock_guard lock(s.mutex);
      s.Reconnected(fd);
    }
    {
      std::lock_guard lock(s.mutex);
      if (s.stop) {
        for (State::Peer& peer : s.peers) s.WritePeer(peer);
        return;
      }
      waiting.assign(1, pollfd{s.wake, POLLIN, 0});
      // A joined station does not poll its listener. Stations that connect before it has noticed
      // the loss of the host wait in the listen queue until it takes over.
      if (s.mode == State::Mode::kHosting) {
        if (s.listener >= 0) waiting.push_back(pollfd{s.listener, POLLIN, 0});
        if (s.discovery >= 0) waiting.push_back(pollfd{s.discovery, POLLIN, 0});
      }
      // Not reading lets the system's buffers fill, and TCP then slows the senders down. Outboxes
      // are still written meanwhile.
      const short reading = s.Backlogged() ? 0 : POLLIN;
      for (const State::Peer& peer : s.peers)
        waiting.push_back(pollfd{peer.fd, short(reading | (peer.outbox.empty() ? 0 : POLLOUT)), 0});
    }
    poll(waiting.data(), waiting.size(), kPollMs);
    bool tell = false;
    {
      std::lock_guard lock(s.mutex);
      if (s.stop) {
        // What the owner sent last still goes out, as far as the sockets
        // take it at once.
        for (State::Peer& peer : s.peers) s.WritePeer(peer);
        return;
      }
      // Reading sets the counter back to 0; otherwise poll would return at once from then on.
      uint64_t count = 0;
      (void)!read(s.wake, &count, sizeof count);
      if (s.mode == State::Mode::kHosting) {
        if (s.discovery >= 0) s.AnswerDiscovery();
        if (s.listener >= 0) s.Accept();
      }
      for (State::Peer& peer : s.peers) {
        // Found by socket and not by position, because Accept may have added peers since the list
        // was made. Those have no entry yet and are read in the next turn.
        const auto polled =
            std::find_if(waiting.begin(), waiting.end(), [&](const pollfd& p) { return p.fd == peer.fd; });
        const short seen = polled == waiting.end() ? 0 : polled->revents;
        // A hang-up or an error is read as well: recv then reports it, and the peer is marked as
        // gone.
        if (seen & (POLLIN | POLLHUP | POLLERR)) s.ReadPeer(peer);
        if (!peer.gone) s.WritePeer(peer);
      }
      // Comes before Sweep, so that a peer found silent is removed in the same turn.
      s.KeepAlive();
      s.Sweep();
      // Frames queued while sweeping (a take-over's join) go out at once.
      for (State::Peer& peer : s.peers) s.WritePeer(peer);
      // Speaks up only when events were added since the last time, not for those the owner already
      // knows to be waiting.
      tell = s.events.size() > s.announced;
      s.announced = s.events.size();
    }
    // Called without the lock, so the owner may take the events right here. It runs on the
    // session's thread, so it must not call Close, which waits for this thread to end.
    if (tell && announce) announce();
  }
}

}  // namespace os::play
