// Where the engine's system folder ("WorkDir") is when the player names none.
#pragma once

#include <string>

// WYM_WORKDIR when set, else $XDG_DATA_HOME/wym, else ~/.local/share/wym;
// empty when none of them is known. The registry's "WorkDir" value ranks
// after WYM_WORKDIR once the registry store reads it.
std::string SystemFolderSetting();
