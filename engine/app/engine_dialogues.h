// The engine's own questions as the player shows them: the launch
// confirmation, the package's destination and start-file questions and the
// print dialogue become modal message dialogues over the application's
// window (on X11). When nobody can answer (headless) they go to standard
// error and answer with their refusing button: nothing starts, unpacks
// where it was not agreed or prints.
#pragma once

#include <string>

// Installs the dialogues for the launcher, packages and printing.
void InstallEngineDialogues();

// The launcher's button list ("@Yes, @No") as message dialogue labels
// ("Yes,No"): each label without its '@' and surrounding blanks.
std::string MessageButtonLabels(const char* buttons);
