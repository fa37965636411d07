// What other X clients hand over, read without a display.
#include "engine/os/x_client_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Feeds hand-built byte buffers to the readers of URI lists, offered targets, bitmaps and desktop
// settings, and compares what comes back. Bytes turns text into a buffer, and Little32 reads
// header fields out of a produced bitmap. The settings test appends records to an
// XSettingsBuilder, then calls Take for a copy with the count patched in, so one builder can give
// several properties that differ only in their count. Damaged inputs are mostly made by changing
// one part of a sound one.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Needs at + 3 to be inside bytes, since operator[] does not check. The bytes 0x36, 0x04, 0, 0
// give 0x436, which is 1078.
uint32_t Little32(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
         uint32_t(bytes[at + 3]) << 24;
}

TEST(XClientData, AUriListGivesTheLocalPathsOnly) {
  // Three entries survive. Dropped are the comment, another scheme, another host, a percent escape
  // cut short, an escape that decodes to zero, a raw tab and the empty line. The last entry has no
  // line end and must still count.
  const std::string list =
      "# comment\r\nfile:///home/a%20b.yobj\r\nfile://localhost/tmp/x\r\nhttp://example.com/y\r\n"
      "file://other/z\r\nfile:///bad%2\r\nfile:///nul%00\r\nfile:///tab\there\r\n\r\nfile:///last";
  EXPECT_EQ(os::PathsOfUriList(Bytes(list)), (std::vector<std::string>{"/home/a b.yobj", "/tmp/x", "/last"}));
  // A raw zero byte would cut the path short where it is opened.
  EXPECT_TRUE(os::PathsOfUriList(Bytes(std::string("file:///etc/passwd\0.yobj", 24))).empty());
}

TEST(XClientData, OfferedTargetsGiveEachFormatOnceInTheirOrder) {
  // A registered name's id is kFirstRegisteredFormat plus its index here, so "YIMG" gives + 1.
  const std::vector<std::string> registered = {"ScriptY", "YIMG"};
  // UTF8_STRING and STRING both stand for text, so the second adds nothing, as does the repeated
  // image/bmp.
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
  // 14 + 40 + 1024 = 1078: the pixels start after the file header, the bitmap header and 256
  // entries of four bytes.
  EXPECT_EQ(Little32(bmp, 10), 14u + 40u + 256u * 4u);
  EXPECT_EQ(os::DibFromBmp(bmp), dib);
  EXPECT_FALSE(os::DibFromBmp(Bytes("XM0123456789abcdef")).has_value());
  EXPECT_FALSE(os::DibFromBmp(Bytes("BM")).has_value());
}

// A header size that does not fit the bitmap once wrapped the offset
// around; the offset now stays inside the file.
TEST(XClientData, ADamagedHeaderCannotPointPastTheFile) {
  // The header claims a size of 0xFFFFFFF0 in a bitmap of 44 bytes.
  std::vector<uint8_t> dib(44, 0);
  dib[0] = 0xF0;
  dib[1] = dib[2] = dib[3] = 0xFF;
  dib[14] = 24;
  const std::vector<uint8_t> bmp = os::BmpFromDib(dib);
  EXPECT_EQ(Little32(bmp, 10), bmp.size());
}

}  // namespace

namespace {

// An "_XSETTINGS_SETTINGS" property: byte order, serial, count, settings.
class XSettingsBuilder {
 public:
  explicit XSettingsBuilder(bool bigEndian) : big_(bigEndian) {
    bytes_ = {uint8_t(bigEndian ? 1 : 0), 0, 0, 0};
    Word(7);
    Word(0);  // the count, set by Take
  }
  void Integer(const std::string& name, uint32_t value) {
    Head(0, name);
    Word(value);
  }
  void String(const std::string& name, const std::string& value) {
    Head(1, name);
    Word(uint32_t(value.size()));
    Padded(value);
  }
  void Colour(const std::string& name) {
    Head(2, name);
    for (int i = 0; i < 8; ++i) bytes_.push_back(0xCC);
  }
  // Overwrites bytes 8 to 11 of a copy, after the order word and the serial. The count is not
  // checked against the records, so a test may claim too many.
  std::vector<uint8_t> Take(uint32_t count) {
    std::vector<uint8_t> out = bytes_;
    for (int i = 0; i < 4; ++i) out[8 + size_t(i)] = uint8_t(big_ ? count >> (24 - 8 * i) : count >> (8 * i));
    return out;
  }

 private:
  // Type, an unused byte and a 16-bit length make four bytes, so the name starts aligned. The
  // length excludes padding: "Net/ThemeName" is stored as 13 but takes 16 bytes. The closing word
  // is the setting's serial.
  void Head(uint8_t type, const std::string& name) {
    bytes_.push_back(type);
    bytes_.push_back(0);
    const uint16_t length = uint16_t(name.size());
    bytes_.push_back(uint8_t(big_ ? length >> 8 : length));
    bytes_.push_back(uint8_t(big_ ? length : length >> 8));
    Padded(name);
    Word(3);
  }
  void Word(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(uint8_t(big_ ? v >> (24 - 8 * i) : v >> (8 * i)));
  }
  // Pads the whole buffer, not the text. The two agree because each part before it ends on a
  // multiple of four.
  void Padded(const std::string& text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    while (bytes_.size() % 4) bytes_.push_back(0);
  }
  bool big_;
  std::vector<uint8_t> bytes_;
};

TEST(XClientData, DesktopSettingsGiveTheirStringsInEitherByteOrder) {
  for (bool big : {false, true}) {
    XSettingsBuilder settings(big);
    // The string looked up first is stored last, so the reader must step over an integer, a colour
    // and another string correctly to reach it.
    settings.Integer("Net/DoubleClickTime", 400);
    settings.Colour("Gtk/Colour");
    settings.String("Net/ThemeName", "Plain");
    settings.String("Net/IconThemeName", "Adwaita");
    const std::vector<uint8_t> property = settings.Take(4);
    EXPECT_EQ(os::XSettingsString(property, "Net/IconThemeName"), "Adwaita") << big;
    EXPECT_EQ(os::XSettingsString(property, "Net/ThemeName"), "Plain");
    EXPECT_EQ(os::XSettingsString(property, "Net/DoubleClickTime"), std::nullopt) << "not a string";
    EXPECT_EQ(os::XSettingsString(property, "Net/Missing"), std::nullopt);
    // A count past the settings, a cut property and an unknown byte order read as missing.
    EXPECT_EQ(os::XSettingsString(settings.Take(0xFFFFFFFF), "Net/Missing"), std::nullopt);
    // "Adwaita" is seven bytes and one of padding, so losing only the final byte leaves the value
    // whole. The longest cut tried therefore drops two bytes.
    for (size_t cut = 0; cut + 1 < property.size(); ++cut)  // the last byte is padding
      EXPECT_NE(os::XSettingsString({property.begin(), property.begin() + long(cut)}, "Net/IconThemeName"),
                "Adwaita") << cut;
    std::vector<uint8_t> odd = property;
    odd[0] = 2;
    EXPECT_EQ(os::XSettingsString(odd, "Net/IconThemeName"), std::nullopt);
  }
}

}  // namespace
