// The network-play wire format: frames cut from any split of the stream,
// the limits on frame length and names, and records that must be whole.
#include "engine/os/play_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace play_frames_test {

using namespace os::play;

// Payloads are encoded, read back and compared, and then damaged in small ways that the readers
// must refuse. Frames pass through EncodeFrame and a FrameReader, which is fed bytes in pieces and
// asked for frames until it needs more. Records inside the frames have a writer and a reader each,
// and so have the discovery datagrams, which travel without a frame. Writers return nothing for
// what breaks a limit; readers return nothing for what is not whole.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> bytes;
  for (int v : values) bytes.push_back(uint8_t(v));
  return bytes;
}

TEST(PlayFrames, FramesComeWholeFromAnySplitOfTheStream) {
  std::vector<uint8_t> stream;
  // A short text, an empty one and a long one: the empty payload checks that a frame of only its
  // type byte is still a frame.
  for (const std::string& text : {std::string("hi"), std::string(), std::string(3000, 'x')}) {
    const auto frame = EncodeFrame(FrameType::kDeliver, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    ASSERT_TRUE(frame);
    stream.insert(stream.end(), frame->begin(), frame->end());
  }
  // "hi" travels as its length 3, the type byte and the two letters.
  EXPECT_EQ(std::vector<uint8_t>(stream.begin(), stream.begin() + 7), Bytes({3, 0, 0, 0, 9, 'h', 'i'}));
  // Single bytes split even the length field, pieces of 5 fall across frame borders, and the last
  // size brings all three frames in one go.
  for (size_t piece : {size_t(1), size_t(5), stream.size()}) {
    FrameReader reader;
    std::vector<size_t> sizes;
    for (size_t at = 0; at < stream.size(); at += piece) {
      reader.Feed(std::span(stream).subspan(at, std::min(piece, stream.size() - at)));
      Frame frame;
      // One piece may complete several frames, so the reader is emptied before it is fed again.
      while (reader.Next(frame) == FrameReader::Step::kFrame) {
        EXPECT_EQ(frame.type, FrameType::kDeliver);
        sizes.push_back(frame.payload.size());
      }
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{2, 0, 3000})) << "pieces of " << piece;
  }
}

TEST(PlayFrames, ALengthOfNothingOrPastTheLimitOrAnUnknownTypeBreaksTheStream) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    FrameReader::Step step;
  };
  // The length is four bytes, lowest first, and counts the type byte with the payload. {1, 0, 1,
  // 0} is therefore 1 + 65536 = 65537, one too many, while {0, 0, 1, 0} is exactly 65536 and only
  // waits for its bytes.
  const Case cases[] = {
      {"no length", Bytes({0, 0, 0, 0, 10}), FrameReader::Step::kBroken},
      {"one past 64 KiB", Bytes({1, 0, 1, 0, 10}), FrameReader::Step::kBroken},
      {"four gigabytes", Bytes({0xFF, 0xFF, 0xFF, 0xFF}), FrameReader::Step::kBroken},
      {"type 0", Bytes({1, 0, 0, 0, 0}), FrameReader::Step::kBroken},
      {"type 11", Bytes({1, 0, 0, 0, 11}), FrameReader::Step::kBroken},
      {"64 KiB announced, not yet come", Bytes({0, 0, 1, 0, 10}), FrameReader::Step::kNeedMore},
      {"half a length", Bytes({1, 0}), FrameReader::Step::kNeedMore},
  };
  for (const Case& c : cases) {
    FrameReader reader;
    reader.Feed(c.bytes);
    Frame frame;
    EXPECT_EQ(reader.Next(frame), c.step) << c.what;
    if (c.step == FrameReader::Step::kBroken) {
      // A good frame after the bad bytes must not revive the reader, since the place where the
      // next frame starts is no longer known.
      reader.Feed(*EncodeFrame(FrameType::kKeepAlive, {}));
      EXPECT_EQ(reader.Next(frame), FrameReader::Step::kBroken) << c.what << ": a broken stream stays broken";
    }
  }
  // The type byte takes one of the kMaxFrameBody bytes, so the longest payload is one shorter; a
  // payload of the full size is refused when encoding.
  const std::vector<uint8_t> most(kMaxFrameBody - 1, 7);
  ASSERT_TRUE(EncodeFrame(FrameType::kSend, most));
  EXPECT_FALSE(EncodeFrame(FrameType::kSend, std::vector<uint8_t>(kMaxFrameBody, 7)));
  FrameReader reader;
  reader.Feed(*EncodeFrame(FrameType::kSend, most));
  Frame frame;
  ASSERT_EQ(reader.Next(frame), FrameReader::Step::kFrame);
  EXPECT_EQ(frame.payload.size(), most.size());
}

TEST(PlayFrames, NamesOfMoreThan255BytesAreRefused) {
  EXPECT_TRUE(NamePayload(std::string(255, 'n')));
  EXPECT_FALSE(NamePayload(std::string(256, 'n')));
  // The limit holds wherever a name is written, also for a player in an entry and for the
  // session's name in a welcome.
  EXPECT_FALSE(PlayerEntryPayload(PlayerEntry{1, std::string(256, 'n'), "127.0.0.1", 5, false}));
  EXPECT_FALSE(WelcomePayload(Welcome{std::string(300, 's'), 4, {}}));
}

TEST(PlayFrames, RecordsReadBackAndMustBeWhole) {
  Welcome welcome{"Arena", 8, {{1, "ann", "127.0.0.1", 4000, true}, {2, "bob", "::1", 4001, false}}};
  const auto payload = WelcomePayload(welcome);
  ASSERT_TRUE(payload);
  const auto read = ReadWelcome(*payload);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->sessionName, "Arena");
  EXPECT_EQ(read->maxPlayers, 8u);
  ASSERT_EQ(read->players.size(), 2u);
  EXPECT_EQ(read->players[1].name, "bob");
  EXPECT_EQ(read->players[1].address, "::1");
  EXPECT_TRUE(read->players[0].hostsSession);
  // Every shorter beginning of the payload is tried, so a cut inside any field must be noticed.
  for (size_t cut = 0; cut < payload->size(); ++cut)
    EXPECT_FALSE(ReadWelcome(std::span(*payload).first(cut))) << "cut at " << cut;
  std::vector<uint8_t> longer = *payload;
  // One byte too many is refused as well: a record must fill its payload exactly.
  longer.push_back(0);
  EXPECT_FALSE(ReadWelcome(longer));
  // A count of players far beyond what the frame can hold.
  std::vector<uint8_t> counted = *WelcomePayload(Welcome{"A", 1, {}});
  // With no players listed, the count is the last thing in the payload, so changing the final byte
  // makes it claim players that are not there.
  counted[counted.size() - 1] = 0x7F;
  EXPECT_FALSE(ReadWelcome(counted));

  EXPECT_FALSE(ReadPlayerEntry(*PlayerEntryPayload(PlayerEntry{0, "zero", "", 0, false}))) << "ids are never 0";
  JoinRequest join{{1, 2, 3}, 4000, 7};
  const auto joined = ReadJoin(*JoinPayload(join));
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->guid, join.guid);
  EXPECT_EQ(joined->returningPlayer, 7u);
  // The player's number is written ahead of the data, and the six data bytes come back without it.
  const auto addressed = ReadAddressed(AddressedPayload(3, Bytes({0, 0, 0, 0, 'h', 'i'})));
  ASSERT_TRUE(addressed);
  EXPECT_EQ(addressed->player, 3u);
  EXPECT_EQ(addressed->data.size(), 6u);
  // Three bytes are too few even for the number.
  EXPECT_FALSE(ReadAddressed(Bytes({1, 2, 3})));
}

TEST(PlayFrames, DiscoveryCarriesTheApplicationsIdentifier) {
  const Guid guid{'T', 'a', 'n', 'k'};
  const auto asked = ReadDiscoveryRequest(DiscoveryRequest(guid));
  ASSERT_TRUE(asked);
  EXPECT_EQ(*asked, guid);
  const auto reply = DiscoveryReply(SessionAd{guid, 4000, "Arena", 2, 16});
  ASSERT_TRUE(reply);
  EXPECT_FALSE(ReadDiscoveryRequest(*reply)) << "an answer is no request";
  EXPECT_FALSE(ReadDiscoveryReply(DiscoveryRequest(guid))) << "a request is no answer";
  const auto ad = ReadDiscoveryReply(*reply);
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->sessionName, "Arena");
  EXPECT_EQ(ad->port, 4000);
  EXPECT_EQ(ad->maxPlayers, 16u);
  // A reply with port 0 can be written, but the reader refuses it because nobody could connect to
  // it.
  EXPECT_FALSE(ReadDiscoveryReply(*DiscoveryReply(SessionAd{guid, 0, "Arena", 2, 16}))) << "no port";
  std::vector<uint8_t> other = DiscoveryRequest(guid);
  // Changing the first byte is enough to make the request unrecognised.
  other[0] = 'X';
  EXPECT_FALSE(ReadDiscoveryRequest(other));
  for (size_t cut = 0; cut < reply->size(); ++cut) EXPECT_FALSE(ReadDiscoveryReply(std::span(*reply).first(cut)));
}

}  // namespace play_frames_test
