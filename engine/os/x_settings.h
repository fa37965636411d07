// The settings a desktop publishes to X clients (the XSETTINGS manager's
// "_XSETTINGS_SETTINGS" property), read without a display.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace os {

// The integer setting of that name in the property's bytes; none when the
// bytes hold no such integer or are malformed (a short or overrunning
// record ends the search).
std::optional<int32_t> XSettingsInteger(std::span<const uint8_t> property, std::string_view name);

// The double-click time in milliseconds that a display uses when the
// desktop names none.
inline constexpr uint32_t kDefaultDoubleClickMs = 500;

}  // namespace os
