// The places of the user's system: the XDG user folders, private temporary
// folders and the mounted file systems.
#pragma once

#include <string>
#include <vector>

namespace os {

// A user folder of xdg-user-dirs by its key ("DOCUMENTS", "DESKTOP",
// "PICTURES", "MUSIC", "VIDEOS", "DOWNLOAD"); its default below the home
// folder when the user named none; empty without a home folder.
std::string UserFolder(const std::string& key);
// $XDG_CONFIG_HOME, else ~/.config; empty without a home folder.
std::string ConfigHomeFolder();
// $XDG_DATA_HOME, else ~/.local/share; empty without a home folder.
std::string DataHome();
// $XDG_CACHE_HOME, else ~/.cache; empty without a home folder.
std::string CacheHome();
// $XDG_STATE_HOME, else ~/.local/state; empty without a home folder.
std::string StateHome();
// A new folder only this user can use, made under $TMPDIR (else /tmp);
// empty when none could be made.
std::string MakePrivateTempFolder();
// The mount points of real file systems, "/" first.
std::vector<std::string> MountPoints();
// The mount points of CD and DVD file systems (ISO 9660, UDF).
std::vector<std::string> OpticalMountPoints();

}  // namespace os
