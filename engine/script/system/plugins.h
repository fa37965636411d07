// Engine plug-ins: shared libraries (".so") in the "plugin" folder of the
// engine's system folder; a library in a world-writable folder, or one that
// is world-writable itself, is never loaded. Each exports extern "C"
// "PluginVersion" (float, exactly 3.0 is accepted) and, optionally,
// "PluginInitialize", which is handed the context to register its classes
// and filters.
#pragma once

#include <string>

#include "engine/os/dynamic_library.h"

// Loads "plugin/<group>/<name>.so" or, without a group, "plugin/<name>.so"
// and then "plugin/object/<name>.so"; null when none loads or its version
// is not 3.0. Names are letters, digits and '_' only.
os::LibraryHandle LoadPlugin(const char* group, const char* name);
// Loads every plug-in of "plugin/<group>"; they stay loaded.
void LoadPlugins(const char* group);
// Loads every plug-in of "<root>/<group>", `root` being a "plugin" folder
// the user trusts as the system folder's.
void LoadPluginsFrom(const std::string& root, const char* group);
void ReleasePlugin(os::LibraryHandle plugin);
void* GetPluginFunction(os::LibraryHandle plugin, const char* name);
// A new string naming the file type of an extension (without the dot), or
// null.
char* GetFileTypeDescription(const char* extension);
