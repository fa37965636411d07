/*
 * Turns the records of network play into bytes and back, and cuts a TCP byte stream into frames.
 * Small helpers write and read a name, an identifier, a player entry and the head of a datagram;
 * the payload and datagram functions are built from these in pairs, so a writer and its reader
 * must keep the same field order. A payload then goes through EncodeFrame, and on the other side
 * FrameReader gives it back for the matching reader. The readers return an empty optional for a
 * record that is cut short or has bytes left over.
 */
#include "engine/os/play_frames.h"

#include <algorithm>

#include "engine/core/byte_reader.h"

namespace os::play {

namespace {

constexpr uint8_t kDiscoveryMagic[4] = {'W', 'Y', 'M', 'P'};
constexpr uint8_t kDiscoveryVersion = 1;
constexpr uint8_t kDiscoveryAsk = 1;
constexpr uint8_t kDiscoveryAnswer = 2;
// Bounds the players a welcome may list, so that a count read from the
// wire reserves nothing by itself.
constexpr size_t kMostListedPlayers = kMaxFrameBody / 8;

// Relies on the frame types being numbered without gaps; a type added past kKeepAlive has to move
// the upper bound, or FrameReader breaks the stream on it.
bool KnownType(uint8_t type) { return type >= uint8_t(FrameType::kJoin) && type <= uint8_t(FrameType::kKeepAlive); }

// The length goes out as one byte, which kMaxNameLength (255) just fits. Nothing of the name is
// written when it is too long, but fields before it may be, so callers drop the writer on false.
bool WriteName(ByteWriter& out, const std::string& name) {
  if (name.size() > kMaxNameLength) return false;
  out.U8(uint8_t(name.size()));
  out.Bytes({reinterpret_cast<const uint8_t*>(name.data()), name.size()});
  return true;
}

std::optional<std::string> ReadNameFrom(ByteReader& in) {
  const uint8_t length = in.U8();
  const std::span<const uint8_t> bytes = in.Bytes(length);
  if (in.Failed() || bytes.size() != length) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

void WriteGuid(ByteWriter& out, const Guid& guid) { out.Bytes(guid); }

bool ReadGuid(ByteReader& in, Guid& guid) {
  const std::span<const uint8_t> bytes = in.Bytes(guid.size());
  if (bytes.size() != guid.size()) return false;
  std::copy(bytes.begin(), bytes.end(), guid.begin());
  return true;
}

bool WriteEntry(ByteWriter& out, const PlayerEntry& entry) {
  out.U32(entry.id);
  if (!WriteName(out, entry.name) || !WriteName(out, entry.address)) return false;
  out.U16(entry.port);
  out.U8(entry.hostsSession ? 1 : 0);
  return true;
}

// The fields are read straight through and checked once at the end. Id 0 is refused because it
// stands for no player, or for everyone as an addressee.
std::optional<PlayerEntry> ReadEntryFrom(ByteReader& in) {
  PlayerEntry entry;
  entry.id = in.U32();
  auto name = ReadNameFrom(in);
  auto address = ReadNameFrom(in);
  entry.port = in.U16();
  const uint8_t flags = in.U8();
  if (in.Failed() || !name || !address || entry.id == 0 || flags > 1) return std::nullopt;
  entry.name = std::move(*name);
  entry.address = std::move(*address);
  entry.hostsSession = flags == 1;
  return entry;
}

// The record is whole when nothing failed and nothing is left over.
template <typename T>
std::optional<T> Whole(const ByteReader& in, std::optional<T> value) {
  if (in.Failed() || in.Remaining() != 0) return std::nullopt;
  return value;
}

bool ReadDiscoveryHead(ByteReader& in, uint8_t kind) {
  const std::span<const uint8_t> magic = in.Bytes(sizeof kDiscoveryMagic);
  if (magic.size() != sizeof kDiscoveryMagic || !std::equal(magic.begin(), magic.end(), kDiscoveryMagic)) return false;
  // The version byte comes before the kind, and && keeps the two reads in that order.
  return in.U8() == kDiscoveryVersion && in.U8() == kind && !in.Failed();
}

void WriteDiscoveryHead(ByteWriter& out, uint8_t kind) {
  out.Bytes(kDiscoveryMagic);
  out.U8(kDiscoveryVersion);
  out.U8(kind);
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodeFrame(FrameType type, std::span<const uint8_t> payload) {
  // The extra 1 is the type byte, so the longest payload is 65535 bytes. A 4-byte id goes out as
  // length 5, the type and the id: 9 bytes on the wire.
  if (payload.size() + 1 > kMaxFrameBody) return std::nullopt;
  ByteWriter out;
  out.U32(uint32_t(payload.size() + 1));
  out.U8(uint8_t(type));
  out.Bytes(payload);
  return out.Data();
}

void FrameReader::Feed(std::span<const uint8_t> bytes) {
  if (broken_) return;
  // Drops the frames already handed out before growing.
  if (start_ > 0 && start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  } else if (start_ > kMaxFrameBody) {
    // Moving the rest to the front costs a copy, so it waits until more than 64 KiB have been
    // handed out instead of running after each frame.
    buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(start_));
    start_ = 0;
  }
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

FrameReader::Step FrameReader::Next(Frame& frame) {
  if (broken_) return Step::kBroken;
  // Reading starts over at start_ on each call, and start_ moves only past a whole frame, so a
  // half-received frame is simply tried again after the next Feed.
  ByteReader in(std::span<const uint8_t>(buffer_).subspan(start_));
  const uint32_t length = in.U32();
  if (in.Failed()) return Step::kNeedMore;
  // Checked before waiting for the body, so that a huge length ends the stream at once and does
  // not make the buffer grow towards it.
  if (length == 0 || length > kMaxFrameBody) {
    broken_ = true;
    return Step::kBroken;
  }
  if (in.Remaining() < length) return Step::kNeedMore;
  const uint8_t type = in.U8();
  if (!KnownType(type)) {
    broken_ = true;
    return Step::kBroken;
  }
  const std::span<const uint8_t> payload = in.Bytes(length - 1);
  frame.type = FrameType(type);
  frame.payload.assign(payload.begin(), payload.end());
  // The 4 bytes of the length itself are not counted in it: for length 5 the next frame starts 9
  // bytes on.
  start_ += 4 + length;
  return Step::kFrame;
}

std::optional<std::vector<uint8_t>> JoinPayload(const JoinRequest& join) {
  ByteWriter out;
  WriteGuid(out, join.guid);
  out.U16(join.listenPort);
  out.U32(join.returningPlayer);
  return out.Data();
}

std::optional<std::vector<uint8_t>> WelcomePayload(const Welcome& welcome) {
  ByteWriter out;
  if (!WriteName(out, welcome.sessionName)) return std::nullopt;
  out.U32(welcome.maxPlayers);
  out.U32(uint32_t(welcome.players.size()));
  for (const PlayerEntry& entry : welcome.players)
    if (!WriteEntry(out, entry)) return std::nullopt;
  // Leaves room for the type byte, so a welcome that passes here also passes EncodeFrame.
  if (out.Size() + 1 > kMaxFrameBody) return std::nullopt;
  return out.Data();
}

std::optional<std::vector<uint8_t>> NamePayload(const std::string& name) {
  ByteWriter out;
  if (!WriteName(out, name)) return std::nullopt;
  return out.Data();
}

std::optional<std::vector<uint8_t>> PlayerEntryPayload(const PlayerEntry& entry) {
  ByteWriter out;
  if (!WriteEntry(out, entry)) return std::nullopt;
  return out.Data();
}

std::vector<uint8_t> IdPayload(uint32_t id) {
  ByteWriter out;
  out.U32(id);
  return out.Data();
}

// The data carries no length of its own: it runs to the end of the payload, which is how
// ReadAddressed finds its end.
std::vector<uint8_t> AddressedPayload(uint32_t player, std::span<const uint8_t> data) {
  ByteWriter out;
  out.U32(player);
  out.Bytes(data);
  return out.Data();
}

std::optional<JoinRequest> ReadJoin(std::span<const uint8_t> payload) {
  ByteReader in(payload);
  JoinRequest join;
  if (!ReadGuid(in, join.guid)) return std::nullopt;
  join.listenPort = in.U16();
  join.returningPlayer = in.U32();
  return Whole(in, std::optional(join));
}

std::optional<Welcome> ReadWelcome(std::span<const uint8_t> payload) {
  ByteReader in(payload);
  Welcome welcome;
  auto name = ReadNameFrom(in);
  welcome.maxPlayers = in.U32();
  const uint32_t count = in.U32();
  // The smallest entry takes 9 bytes (id 4, two empty names 2, port 2, flag 1), so a frame holds
  // fewer entries than the limit of 8192 and no list that fits is turned away here.
  if (in.Failed() || !name || count > kMostListedPlayers) return std::nullopt;
  welcome.sessionName = std::move(*name);
  for (uint32_t i = 0; i < count; ++i) {
    auto entry = ReadEntryFrom(in);
    if (!entry) return std::nullopt;
    welcome.players.push_back(std::move(*entry));
  }
  return Whole(in, std::optional(std::move(welcome)));
}

std::optional<std::string> ReadName(std::span<const uint8_t> payload) {
  ByteReader in(payload);
  auto name = ReadNameFrom(in);
  return Whole(in, std::move(name));
}

std::optional<PlayerEntry> ReadPlayerEntry(std::span<const uint8_t> payload) {
  ByteReader in(payload);
  auto entry = ReadEntryFrom(in);
  return Whole(in, std::move(entry));
}

std::optional<uint32_t> ReadId(std::span<const uint8_t> payload) {
  ByteReader in(payload);
  const uint32_t id = in.U32();
  return Whole(in, std::optional(id));
}

std::optional<Addressed> ReadAddressed(std::span<const uint8_t> payload) {
  ByteReader in(payload);
  Addressed addressed;
  addressed.player = in.U32();
  if (in.Failed()) return std::nullopt;
  // Takes whatever is left, so there is no remainder to check for; empty data is a valid message.
  const std::span<const uint8_t> data = in.Bytes(in.Remaining());
  addressed.data.assign(data.begin(), data.end());
  return addressed;
}

std::vector<uint8_t> DiscoveryRequest(const Guid& guid) {
  ByteWriter out;
  WriteDiscoveryHead(out, kDiscoveryAsk);
  WriteGuid(out, guid);
  return out.Data();
}

std::optional<Guid> ReadDiscoveryRequest(std::span<const uint8_t> datagram) {
  ByteReader in(datagram);
  Guid guid{};
  if (!ReadDiscoveryHead(in, kDiscoveryAsk) || !ReadGuid(in, guid)) return std::nullopt;
  return Whole(in, std::optional(guid));
}

// With the longest name a reply is 288 bytes: head 6, identifier 16, port 2, name 256, two counts
// 8.
std::optional<std::vector<uint8_t>> DiscoveryReply(const SessionAd& ad) {
  ByteWriter out;
  WriteDiscoveryHead(out, kDiscoveryAnswer);
  WriteGuid(out, ad.guid);
  out.U16(ad.port);
  if (!WriteName(out, ad.sessionName)) return std::nullopt;
  out.U32(ad.players);
  out.U32(ad.maxPlayers);
  return out.Data();
}

std::optional<SessionAd> ReadDiscoveryReply(std::span<const uint8_t> datagram) {
  ByteReader in(datagram);
  SessionAd ad;
  if (!ReadDiscoveryHead(in, kDiscoveryAnswer) || !ReadGuid(in, ad.guid)) return std::nullopt;
  ad.port = in.U16();
  auto name = ReadNameFrom(in);
  ad.players = in.U32();
  ad.maxPlayers = in.U32();
  // Port 0 cannot be connected to, so such an advertisement is useless. A read past the end is
  // caught by Whole below.
  if (!name || ad.port == 0) return std::nullopt;
  ad.sessionName = std::move(*name);
  return Whole(in, std::optional(std::move(ad)));
}

}  // namespace os::play
