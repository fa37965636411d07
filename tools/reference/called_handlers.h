// The script handlers the engine's code calls by name: every text literal
// of the form "On<Name>" in the sources of a folder, outside comments and
// the classes' declarations of their events (DeclareEvents).
// Names of enumerators and set members that read the same ("OnTop") are the
// caller's to leave out.
#pragma once

#include <filesystem>
#include <map>
#include <string>

// Handler name to the first place ("file:line") that names it.
std::map<std::string, std::string> HandlerNamesInSources(const std::filesystem::path& folder);
