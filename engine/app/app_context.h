// The application context: the one record of a running engine. It is built
// on the script layer's context (itself built on the kernel core) and adds
// what only the application knows: the run mode, the posted quit and the way
// the user is told of failures.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/script/script_context.h"
#include "engine/script/system/context_folders.h"
#include "engine/script/system/global_timeout.h"

class AppContext : public ScriptContext {
 public:
  explicit AppContext(long nameTableSize = kDefaultNameTableSize);
  ~AppContext() override;

  bool IsHosted() const { return appMode == 4 || appMode == 5; }

  // Tells the user that the name table is full, then asks to quit.
  void NameTableFull() override;
  // Loads the plug-in named after the class (see LoadPlugin).
  bool LoadClassPlugin(const char* name) override;

  int16_t appMode = 1;
  // The exit code of a posted quit; the main loop ends with it.
  std::optional<int> postedQuitCode;
  // The folders the path functions resolve, and the global time-outs.
  ContextFolders folders;
  GlobalTimeOuts timeOuts;
};

extern AppContext* g_appContext;

// Ends the application: posts the quit (unless hosted) and sets the quit bit.
void QuitApp(int exitCode);
// Milliseconds of the monotonic clock, wrapping at 32 bits.
uint32_t GetSysTime();
