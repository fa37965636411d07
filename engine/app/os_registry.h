// The registry of the operating system as this engine keeps it: string
// values named by a full registry path, a root name ("HKEY_LOCAL_MACHINE",
// "HKEY_USERS", "HKEY_CURRENT_USER" or "HKEY_CLASSES_ROOT", with case), the
// key path and the value name (after the last backslash; empty for the
// key's default value), separated by backslashes.
//
// The values live in two key-value files named "registry": the user's in
// "$XDG_CONFIG_HOME/corlund/" (else "~/.config/corlund/"), which is written,
// and the machine's in "/etc/xdg/corlund/", which is only read. A value is
// looked up in the user's file first. Key paths compare without case, as
// the Windows registry's do.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The longest value a read answers, with its closing zero.
constexpr size_t kOSRegistryValueLimit = 256;

// Stores `value` (null: the empty text) under the registry path in the
// user's file; false for a null or malformed path or a failed write.
bool SetOSRegistryString(const char* path, const char* value);
// The string value of the registry path; none for a null or malformed path,
// a missing value, a value that is not a text, or one of
// kOSRegistryValueLimit bytes or more.
std::optional<std::string> GetOSRegistryString(const char* path);
// The user's registry file; empty without a configuration folder.
std::string UserRegistryFile();
