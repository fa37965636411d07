// The wire format of network play. Stations speak over TCP in frames: a
// 32-bit little-endian length, then a type byte and its payload (the length
// counts both, at most 64 KiB). Sessions are found by UDP datagrams that
// carry the application's 16-byte identifier. Every reader here takes
// bytes from the network: it answers nothing for anything malformed and
// never reads outside what it was given.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace os::play {

using Guid = std::array<uint8_t, 16>;

// The most bytes of a frame after its length (type byte and payload).
inline constexpr size_t kMaxFrameBody = 64 * 1024;
// The longest player or session name.
inline constexpr size_t kMaxNameLength = 255;

enum class FrameType : uint8_t {
  kJoin = 1,           // station -> host: JoinRequest
  kWelcome = 2,        // host -> station: Welcome
  kRefused = 3,        // host -> station: a reason byte
  kCreatePlayer = 4,   // station -> host: a name
  kPlayerCreated = 5,  // host -> station: the new player's id
  kPlayerAdded = 6,    // host -> stations: PlayerEntry
  kPlayerRemoved = 7,  // host -> stations: the player's id
  kSend = 8,           // station -> host: the addressee's id (0 all) and the data
  kDeliver = 9,        // host -> station: the real sender's id and the data
  kKeepAlive = 10,     // either way, empty
};

enum class RefusalReason : uint8_t { kOtherApplication = 1, kSessionFull = 2, kNoSuchPlayer = 3, kBadRequest = 4 };

struct Frame {
  FrameType type = FrameType::kKeepAlive;
  std::vector<uint8_t> payload;
};

// A frame's bytes on the wire; none when the payload is too long.
std::optional<std::vector<uint8_t>> EncodeFrame(FrameType type, std::span<const uint8_t> payload);

// Cuts a byte stream into frames.
class FrameReader {
 public:
  enum class Step { kFrame, kNeedMore, kBroken };
  // Appends bytes received.
  void Feed(std::span<const uint8_t> bytes);
  // The next whole frame; kBroken (for good) for a length of 0 or past the
  // limit, or an unknown type.
  Step Next(Frame& frame);

 private:
  std::vector<uint8_t> buffer_;
  size_t start_ = 0;
  bool broken_ = false;
};

// One player as the host tells it: where its station listens (numeric
// address and port) lets the others reach it when it takes over as host.
struct PlayerEntry {
  uint32_t id = 0;
  std::string name;
  std::string address;
  uint16_t port = 0;
  bool hostsSession = false;
};

struct JoinRequest {
  Guid guid{};
  uint16_t listenPort = 0;
  // The player of a station that comes back after the host changed; 0 new.
  uint32_t returningPlayer = 0;
};

struct Welcome {
  std::string sessionName;
  uint32_t maxPlayers = 0;
  std::vector<PlayerEntry> players;
};

struct Addressed {
  uint32_t player = 0;  // the addressee of kSend, the sender of kDeliver
  std::vector<uint8_t> data;
};

// Payload writers; a name past kMaxNameLength gives none.
std::optional<std::vector<uint8_t>> JoinPayload(const JoinRequest& join);
std::optional<std::vector<uint8_t>> WelcomePayload(const Welcome& welcome);
std::optional<std::vector<uint8_t>> NamePayload(const std::string& name);
std::optional<std::vector<uint8_t>> PlayerEntryPayload(const PlayerEntry& entry);
std::vector<uint8_t> IdPayload(uint32_t id);
std::vector<uint8_t> AddressedPayload(uint32_t player, std::span<const uint8_t> data);

// Payload readers: the whole payload must be one well-formed record.
std::optional<JoinRequest> ReadJoin(std::span<const uint8_t> payload);
std::optional<Welcome> ReadWelcome(std::span<const uint8_t> payload);
std::optional<std::string> ReadName(std::span<const uint8_t> payload);
std::optional<PlayerEntry> ReadPlayerEntry(std::span<const uint8_t> payload);
std::optional<uint32_t> ReadId(std::span<const uint8_t> payload);
std::optional<Addressed> ReadAddressed(std::span<const uint8_t> payload);

// ---- Discovery datagrams
struct SessionAd {
  Guid guid{};
  uint16_t port = 0;  // of the host's TCP listener
  std::string sessionName;
  uint32_t players = 0;
  uint32_t maxPlayers = 0;
};

std::vector<uint8_t> DiscoveryRequest(const Guid& guid);
// The identifier a request asks for; none when the datagram is no request.
std::optional<Guid> ReadDiscoveryRequest(std::span<const uint8_t> datagram);
std::optional<std::vector<uint8_t>> DiscoveryReply(const SessionAd& ad);
std::optional<SessionAd> ReadDiscoveryReply(std::span<const uint8_t> datagram);

}  // namespace os::play
