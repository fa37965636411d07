// One fuzz input through the readers of what other X clients hand over: a
// drop's "text/uri-list", the clipboard targets an owner offers (names
// separated by zero bytes), a ".bmp" file offered for a bitmap and the
// UTF-8 text of the clipboard; and a bitmap of the engine's own as the
// ".bmp" file it is offered as. Shared by the libFuzzer target and the
// test that replays its corpus.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/os/code_page.h"
#include "engine/os/x_client_data.h"
#include "fuzz/fuzz_fail.h"

namespace x_client_data_fuzz {

inline void Fail(const char* what) { FuzzFail("X client data", what); }

inline void CheckUriList(const std::vector<uint8_t>& data) {
  const size_t lines = size_t(std::count(data.begin(), data.end(), '\n')) + 1;
  const std::vector<std::string> paths = os::PathsOfUriList(data);
  if (paths.size() > lines) Fail("more paths than lines");
  for (const std::string& path : paths)
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) Fail("a path that is not local");
}

inline void CheckTargets(const std::vector<uint8_t>& data) {
  std::vector<std::string> names(1);
  for (uint8_t byte : data) {
    if (byte)
      names.back().push_back(char(byte));
    else
      names.emplace_back();
  }
  const std::vector<std::string> registered = {"ScriptY", "ScriptYFile", "YIMG"};
  const std::vector<os::ClipboardFormat> formats = os::FormatsOfTargets(names, registered);
  if (formats.size() > names.size()) Fail("more formats than targets");
  for (size_t i = 0; i < formats.size(); ++i) {
    const os::ClipboardFormat f = formats[i];
    if (f != os::kClipboardText && f != os::kClipboardDib &&
        (f < os::kFirstRegisteredFormat || f >= os::kFirstRegisteredFormat + registered.size()))
      Fail("a format nobody offered");
    if (std::find(formats.begin() + long(i) + 1, formats.end(), f) != formats.end()) Fail("a format twice");
  }
}

inline uint32_t Little32(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
         uint32_t(bytes[at + 3]) << 24;
}

inline void CheckBitmaps(const std::vector<uint8_t>& data) {
  (void)os::DibFromBmp(data);
  const std::vector<uint8_t> bmp = os::BmpFromDib(data);
  if (bmp.size() != data.size() + 14 || Little32(bmp, 2) != uint32_t(bmp.size())) Fail("a file of the wrong size");
  if (Little32(bmp, 10) < 14 || Little32(bmp, 10) > bmp.size()) Fail("pixels past the file");
  if (os::DibFromBmp(bmp) != data) Fail("the bitmap does not come back from its file");
}

inline void CheckText(const std::vector<uint8_t>& data) {
  const std::u32string chars = os::DecodeUtf8(std::string(data.begin(), data.end()));
  for (char32_t c : chars)
    if (c > 0x10FFFF) Fail("a character past Unicode");
}

inline int RunXClientDataFuzzInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::vector<uint8_t> rest(data + 1, data + size);
  switch (data[0] % 4) {
    case 0:
      CheckUriList(rest);
      break;
    case 1:
      CheckTargets(rest);
      break;
    case 2:
      CheckBitmaps(rest);
      break;
    default:
      CheckText(rest);
      break;
  }
  return 0;
}

}  // namespace x_client_data_fuzz
