// The system clipboard: data in several formats at once, each format named.
// Text is 8-bit text in the application's code page; named formats carry
// bytes unchanged. Without a display the clipboard lives in the process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace os {

using ClipboardFormat = uint32_t;

// Predefined formats; registered names get numbers from 0xC000 on.
constexpr ClipboardFormat kClipboardText = 1;  // code-page text, no terminating zero
constexpr ClipboardFormat kClipboardDib = 8;   // a device-independent bitmap (".bmp" without file header)
constexpr ClipboardFormat kFirstRegisteredFormat = 0xC000;

struct ClipboardItem {
  ClipboardFormat format = 0;
  std::vector<uint8_t> data;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // The same name always gives the same number; empty names give 0.
  ClipboardFormat RegisterFormat(const std::string& name);
  // The name of a registered format; empty for predefined or unknown ones.
  std::string FormatName(ClipboardFormat format) const;

  // Puts the items on the clipboard; without empty_first the formats that
  // were there stay beside them (a format given again is replaced).
  virtual bool Set(const std::vector<ClipboardItem>& items, bool empty_first) = 0;
  // The formats on the clipboard, in the order their owner offers them.
  virtual std::vector<ClipboardFormat> Formats(int timeout_ms) = 0;
  // The data in one format; nothing when it is not there or the owner did
  // not answer within the time-out.
  virtual std::optional<std::vector<uint8_t>> Get(ClipboardFormat format, int timeout_ms) = 0;
  // Whether the data on the clipboard was put there by this process.
  virtual bool HeldByThisProcess() = 0;

 protected:
  std::vector<std::string> names_;  // names_[i] is format kFirstRegisteredFormat + i
};

}  // namespace os
