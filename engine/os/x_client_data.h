// What other X clients hand over, read without a display: the file list of
// a drop ("text/uri-list"), the clipboard targets their owner offers (by
// name), and bitmaps, which travel between clients as ".bmp" files while
// the clipboard holds them as device-independent bitmaps; the desktop
// settings ("_XSETTINGS_SETTINGS") that the settings manager publishes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/os/clipboard.h"

namespace os {

// The targets text travels as, the preferred first.
std::span<const char* const> TextTargetNames();

// The local paths of a "text/uri-list": one address per line ("\r\n" or
// "\n", comments after '#'), "file:///a%20b" or "file://localhost/a%20b"
// giving "/a b"; other addresses, malformed escapes and addresses with raw
// control characters are passed over.
std::vector<std::string> PathsOfUriList(const std::vector<uint8_t>& data);

// The clipboard formats behind the offered target names, each once, in the
// order first offered: text targets as kClipboardText, "image/bmp" as
// kClipboardDib, a registered name (registered[i] is the format
// kFirstRegisteredFormat + i) as its format. Other names are passed over.
std::vector<ClipboardFormat> FormatsOfTargets(const std::vector<std::string>& targets,
                                              const std::vector<std::string>& registered);

// A device-independent bitmap as a ".bmp" file: the file header first,
// whose offset to the pixels counts the info header, the masks and the
// colour table.
std::vector<uint8_t> BmpFromDib(const std::vector<uint8_t>& dib);
// The device-independent bitmap of a ".bmp" file; nothing for data without
// the file header.
std::optional<std::vector<uint8_t>> DibFromBmp(const std::vector<uint8_t>& bmp);

// The text of the string setting `name` in the bytes of an
// "_XSETTINGS_SETTINGS" property (either byte order); none when it is
// missing, not a string, or the bytes are damaged. At most
// kMaxXSettingsCount settings are read.
inline constexpr uint32_t kMaxXSettingsCount = 4096;
std::optional<std::string> XSettingsString(const std::vector<uint8_t>& property, std::string_view name);

}  // namespace os
