// The desktop settings property read without a display: an integer found
// by name in either byte order past settings of every kind, and damaged
// properties answering nothing.
#include "engine/os/x_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a property in the manager's layout.
class Property {
 public:
  explicit Property(bool msb) : msb_(msb) {}
  Property& Integer(const std::string& name, int32_t value) {
    Head(0, name);
    U32(uint32_t(value));
    ++count_;
    return *this;
  }
  Property& String(const std::string& name, const std::string& value) {
    Head(1, name);
    U32(uint32_t(value.size()));
    Text(value);
    ++count_;
    return *this;
  }
  Property& Colour(const std::string& name) {
    Head(2, name);
    for (int i = 0; i < 8; ++i) body_.push_back(0xAB);
    ++count_;
    return *this;
  }
  std::vector<uint8_t> Bytes(uint32_t count) const {
    Property head(msb_);
    head.body_ = {uint8_t(msb_ ? 1 : 0), 0, 0, 0};
    head.U32(7);
    head.U32(count);
    std::vector<uint8_t> all = head.body_;
    all.insert(all.end(), body_.begin(), body_.end());
    return all;
  }
  std::vector<uint8_t> Bytes() const { return Bytes(count_); }

 private:
  void Head(uint8_t type, const std::string& name) {
    body_.push_back(type);
    body_.push_back(0);
    const uint16_t n = uint16_t(name.size());
    if (msb_) {
      body_.push_back(uint8_t(n >> 8));
      body_.push_back(uint8_t(n));
    } else {
      body_.push_back(uint8_t(n));
      body_.push_back(uint8_t(n >> 8));
    }
    Text(name);
    U32(3);
  }
  void Text(const std::string& text) {
    body_.insert(body_.end(), text.begin(), text.end());
    while (body_.size() % 4) body_.push_back(0);
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) body_.push_back(uint8_t(msb_ ? v >> (24 - 8 * i) : v >> (8 * i)));
  }
  bool msb_;
  uint32_t count_ = 0;
  std::vector<uint8_t> body_;
};

TEST(XSettingsTest, FindsTheIntegerByNameInEitherByteOrderPastOtherSettings) {
  for (bool msb : {false, true}) {
    Property p(msb);
    p.String("Net/ThemeName", "Adwaita-dark").Colour("Gtk/Colour").Integer("Net/DoubleClick", 1).Integer(
        "Net/DoubleClickTime", 400);
    EXPECT_EQ(os::XSettingsInteger(p.Bytes(), "Net/DoubleClickTime"), 400) << "msb " << msb;
    EXPECT_EQ(os::XSettingsInteger(p.Bytes(), "Net/DoubleClick"), 1);
    EXPECT_EQ(os::XSettingsInteger(p.Bytes(), "Net/ThemeName"), std::nullopt) << "a string is no integer";
    EXPECT_EQ(os::XSettingsInteger(p.Bytes(), "Net/Missing"), std::nullopt);
  }
}

TEST(XSettingsTest, DamagedPropertiesAnswerNothing) {
  Property p(false);
  p.String("Net/ThemeName", "Adwaita").Integer("Net/DoubleClickTime", 250);
  const std::vector<uint8_t> whole = p.Bytes();
  ASSERT_EQ(os::XSettingsInteger(whole, "Net/DoubleClickTime"), 250);
  // Every shortened property: the integer is found only when it is whole.
  for (size_t size = 0; size < whole.size(); ++size)
    EXPECT_EQ(os::XSettingsInteger(std::span(whole.data(), size), "Net/DoubleClickTime"), std::nullopt) << size;
  // A count beyond the records, and an absurd count.
  EXPECT_EQ(os::XSettingsInteger(p.Bytes(3), "Net/Other"), std::nullopt);
  EXPECT_EQ(os::XSettingsInteger(p.Bytes(0xFFFFFFFF), "Net/Other"), std::nullopt);
  // A string whose length runs past the end.
  Property overrun(false);
  overrun.String("Net/ThemeName", "x");
  std::vector<uint8_t> bytes = overrun.Integer("Net/DoubleClickTime", 9).Bytes();
  bytes[12 + 4 + 16 + 4] = 0xFF;  // low byte of the string's length
  bytes[12 + 4 + 16 + 4 + 3] = 0x7F;
  EXPECT_EQ(os::XSettingsInteger(bytes, "Net/DoubleClickTime"), std::nullopt);
}

}  // namespace
