// What other X clients hand over, read without a display.
#include "engine/os/x_client_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

uint32_t Little32(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
         uint32_t(bytes[at + 3]) << 24;
}

TEST(XClientData, AUriListGivesTheLocalPathsOnly) {
  const std::string list =
      "# comment\r\nfile:///home/a%20b.yobj\r\nfile://localhost/tmp/x\r\nhttp://example.com/y\r\n"
      "file://other/z\r\nfile:///bad%2\r\nfile:///nul%00\r\nfile:///tab\there\r\n\r\nfile:///last";
  EXPECT_EQ(os::PathsOfUriList(Bytes(list)), (std::vector<std::string>{"/home/a b.yobj", "/tmp/x", "/last"}));
  // A raw zero byte would cut the path short where it is opened.
  EXPECT_TRUE(os::PathsOfUriList(Bytes(std::string("file:///etc/passwd\0.yobj", 24))).empty());
}

TEST(XClientData, OfferedTargetsGiveEachFormatOnceInTheirOrder) {
  const std::vector<std::string> registered = {"ScriptY", "YIMG"};
  EXPECT_EQ(os::FormatsOfTargets({"TARGETS", "image/bmp", "UTF8_STRING", "YIMG", "STRING", "unknown", "image/bmp"},
                                 registered),
            (std::vector<os::ClipboardFormat>{os::kClipboardDib, os::kClipboardText, os::kFirstRegisteredFormat + 1}));
}

TEST(XClientData, ABitmapTravelsAsAFileWhoseOffsetCountsItsHeaderAndColours) {
  std::vector<uint8_t> dib(40 + 256 * 4 + 4, 0);
  dib[0] = 40;
  dib[14] = 8;  // bits per pixel, no colour count: a full table
  const std::vector<uint8_t> bmp = os::BmpFromDib(dib);
  ASSERT_EQ(bmp.size(), dib.size() + 14);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(Little32(bmp, 2), bmp.size());
  EXPECT_EQ(Little32(bmp, 10), 14u + 40u + 256u * 4u);
  EXPECT_EQ(os::DibFromBmp(bmp), dib);
  EXPECT_FALSE(os::DibFromBmp(Bytes("XM0123456789abcdef")).has_value());
  EXPECT_FALSE(os::DibFromBmp(Bytes("BM")).has_value());
}

// A header size that does not fit the bitmap once wrapped the offset
// around; the offset now stays inside the file.
TEST(XClientData, ADamagedHeaderCannotPointPastTheFile) {
  std::vector<uint8_t> dib(44, 0);
  dib[0] = 0xF0;
  dib[1] = dib[2] = dib[3] = 0xFF;
  dib[14] = 24;
  const std::vector<uint8_t> bmp = os::BmpFromDib(dib);
  EXPECT_EQ(Little32(bmp, 10), bmp.size());
}

}  // namespace
