// The text of a remote call: a method name and an argument list in
// parentheses. Only literals are arguments (numbers, strings in double
// quotes, True, False and null): a peer's text is data and never becomes
// script that runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct RemoteNull {
  bool operator==(const RemoteNull&) const = default;
};
using RemoteLiteral = std::variant<RemoteNull, int32_t, double, bool, std::string>;

struct RemoteCall {
  std::string method;
  std::vector<RemoteLiteral> arguments;
};

// The call the text writes; none when it is anything but a name, "(", a
// list of literals separated by commas and ")".
std::optional<RemoteCall> ReadRemoteCall(std::string_view text);
