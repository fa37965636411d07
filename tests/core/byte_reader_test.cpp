#include "engine/core/byte_reader.h"

#include <gtest/gtest.h>

#include <array>

TEST(ByteReader, ReadsLittleEndianValuesInOrder) {
  ByteWriter out;
  out.U8(0xFE);
  out.U16(0xBEEF);
  out.U32(0x12345678);
  out.I32(-2);
  out.U64(0x0102030405060708ull);
  out.Float(1.5f);
  out.Double(-0.25);
  ASSERT_EQ(out.Size(), 1u + 2 + 4 + 4 + 8 + 4 + 8);
  EXPECT_EQ(out.Data()[1], 0xEF) << "low byte first";

  ByteReader in(out.Data());
  EXPECT_EQ(in.U8(), 0xFE);
  EXPECT_EQ(in.U16(), 0xBEEF);
  EXPECT_EQ(in.U32(), 0x12345678u);
  EXPECT_EQ(in.I32(), -2);
  EXPECT_EQ(in.U64(), 0x0102030405060708ull);
  EXPECT_EQ(in.Float(), 1.5f);
  EXPECT_EQ(in.Double(), -0.25);
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_FALSE(in.Failed());
}

// The reader sees the first five bytes of a larger buffer: the guard bytes
// behind them must never show up in a result.
TEST(ByteReader, ReadsPastTheEndFailWithoutTouchingLaterBytes) {
  const std::array<uint8_t, 13> buffer = {1, 2, 3, 4, 5, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
  const std::span<const uint8_t> five(buffer.data(), 5);

  struct Case {
    const char* what;
    size_t position;
    uint64_t (*read)(ByteReader&);
  };
  const Case cases[] = {
      {"u8 at the end", 5, [](ByteReader& r) { return uint64_t(r.U8()); }},
      {"u16 across the end", 4, [](ByteReader& r) { return uint64_t(r.U16()); }},
      {"u32 across the end", 2, [](ByteReader& r) { return uint64_t(r.U32()); }},
      {"i32 across the end", 3, [](ByteReader& r) { return uint64_t(uint32_t(r.I32())); }},
      {"u64 longer than everything", 0, [](ByteReader& r) { return r.U64(); }},
      {"float across the end", 4, [](ByteReader& r) { return uint64_t(r.Float() != 0.0f); }},
      {"double across the end", 1, [](ByteReader& r) { return uint64_t(r.Double() != 0.0); }},
      {"bytes across the end", 3, [](ByteReader& r) { return uint64_t(r.Bytes(3).size()); }},
  };
  for (const Case& c : cases) {
    ByteReader in(five);
    ASSERT_TRUE(in.Seek(c.position)) << c.what;
    EXPECT_EQ(c.read(in), 0u) << c.what;
    EXPECT_TRUE(in.Failed()) << c.what;
    EXPECT_EQ(in.Position(), c.position) << c.what << ": a failed read leaves the cursor";
  }
}

TEST(ByteReader, FailureIsStickyUntilCleared) {
  const uint8_t bytes[] = {7, 8};
  ByteReader in(bytes, sizeof bytes);
  EXPECT_EQ(in.U32(), 0u);
  EXPECT_TRUE(in.Failed());
  EXPECT_EQ(in.U8(), 7) << "a read that fits still answers its byte";
  EXPECT_TRUE(in.Failed()) << "but the failure stays";
  in.ClearFailure();
  EXPECT_EQ(in.U8(), 8);
  EXPECT_FALSE(in.Failed());
}

TEST(ByteReader, SkipSeekAndSpansStayInside) {
  const uint8_t bytes[] = {10, 20, 30, 40, 50, 60};
  ByteReader in(bytes, sizeof bytes);
  EXPECT_TRUE(in.Skip(2));
  EXPECT_EQ(in.Remaining(), 4u);
  const std::span<const uint8_t> middle = in.Bytes(3);
  ASSERT_EQ(middle.size(), 3u);
  EXPECT_EQ(middle[0], 30);
  EXPECT_EQ(middle[2], 50);

  EXPECT_FALSE(in.Skip(2));
  EXPECT_TRUE(in.Failed());
  EXPECT_EQ(in.Position(), 5u);
  in.ClearFailure();

  EXPECT_TRUE(in.Seek(6)) << "the end itself is a place";
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_TRUE(in.Bytes(0).empty());
  EXPECT_FALSE(in.Failed());
  EXPECT_FALSE(in.Seek(7));
  EXPECT_TRUE(in.Failed());
  EXPECT_EQ(in.Position(), 6u);

  EXPECT_TRUE(in.Contains(0, 6));
  EXPECT_TRUE(in.Contains(6, 0));
  EXPECT_FALSE(in.Contains(5, 2));
  EXPECT_FALSE(in.Contains(7, 0));
  EXPECT_FALSE(in.Contains(1, SIZE_MAX)) << "no wrap-around of offset + length";
  EXPECT_FALSE(in.Skip(SIZE_MAX));
}

TEST(ByteReader, NoBytesReadsNothing) {
  ByteReader empty;
  EXPECT_EQ(empty.U8(), 0);
  EXPECT_TRUE(empty.Failed());
  ByteReader null(nullptr, 100);
  EXPECT_EQ(null.Size(), 0u) << "a null pointer has no bytes whatever its size";
  EXPECT_EQ(null.U16(), 0);
  EXPECT_TRUE(null.Failed());
}
