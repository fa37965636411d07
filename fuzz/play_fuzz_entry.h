// Network-play input from the network through its readers: a TCP stream
// cut into frames whose payloads are read as the records of their types,
// and datagrams read as discovery requests and answers. Whatever a reader
// accepts keeps the limits and writes back to the same bytes. Shared by
// the libFuzzer targets and the test that replays their corpora.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/os/play_frames.h"
#include "fuzz/fuzz_fail.h"

namespace play_fuzz {

inline void Fail(const char* what) { FuzzFail("network play", what); }

inline void SameBytes(const std::vector<uint8_t>& written, std::span<const uint8_t> read, const char* what) {
  if (written.size() != read.size() || !std::equal(written.begin(), written.end(), read.begin())) Fail(what);
}

inline void ReadPayload(const os::play::Frame& frame) {
  using namespace os::play;
  const std::span<const uint8_t> payload = frame.payload;
  if (payload.size() + 1 > kMaxFrameBody) Fail("a frame past the limit");
  if (auto join = ReadJoin(payload)) SameBytes(*JoinPayload(*join), payload, "a join reads back otherwise");
  if (auto welcome = ReadWelcome(payload)) {
    const auto written = WelcomePayload(*welcome);
    if (!written) Fail("a welcome read cannot be written");
    SameBytes(*written, payload, "a welcome reads back otherwise");
  }
  if (auto name = ReadName(payload)) {
    if (name->size() > kMaxNameLength) Fail("a name past the limit");
    SameBytes(*NamePayload(*name), payload, "a name reads back otherwise");
  }
  if (auto entry = ReadPlayerEntry(payload)) {
    if (entry->id == 0) Fail("a player of id 0");
    SameBytes(*PlayerEntryPayload(*entry), payload, "a player reads back otherwise");
  }
  if (auto id = ReadId(payload)) SameBytes(IdPayload(*id), payload, "an id reads back otherwise");
  if (auto addressed = ReadAddressed(payload))
    SameBytes(AddressedPayload(addressed->player, addressed->data), payload, "a message reads back otherwise");
}

// The bytes as a stream, fed in pieces of the first byte's size.
inline int RunFramesFuzzInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = size_t(data[0]) + 1;
  os::play::FrameReader reader;
  size_t frames = 0;
  for (size_t at = 1; at < size; at += piece) {
    reader.Feed({data + at, std::min(piece, size - at)});
    os::play::Frame frame;
    while (reader.Next(frame) == os::play::FrameReader::Step::kFrame) {
      ReadPayload(frame);
      if (++frames > size) Fail("more frames than bytes");
    }
  }
  return 0;
}

inline int RunDiscoveryFuzzInput(const uint8_t* data, size_t size) {
  using namespace os::play;
  const std::span<const uint8_t> datagram(data, size);
  if (auto guid = ReadDiscoveryRequest(datagram))
    SameBytes(DiscoveryRequest(*guid), datagram, "a request reads back otherwise");
  if (auto ad = ReadDiscoveryReply(datagram)) {
    if (ad->port == 0 || ad->sessionName.size() > kMaxNameLength) Fail("an answer past the limits");
    SameBytes(*DiscoveryReply(*ad), datagram, "an answer reads back otherwise");
  }
  return 0;
}

}  // namespace play_fuzz
