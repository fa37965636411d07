// The application context: the one record of a running engine. It is built
// on the platform layer's context (itself built on the script layer's and
// the kernel core's) and adds what only the application knows: the posted
// quit and the way the user is told of failures.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/platform/platform_context.h"
#include "engine/script/system/context_folders.h"
#include "engine/script/system/global_timeout.h"

class AppContext : public PlatformContext {
 public:
  explicit AppContext(long nameTableSize = kDefaultNameTableSize);
  ~AppContext() override;

  bool IsHosted() const { return appMode == 4 || appMode == 5; }

  // Tells the user that the name table is full, then asks to quit.
  void NameTableFull() override;
  // The script layer's reports, answered through the WYM_DIALOG_ANSWER
  // test hook when it is set: an exception report's 0 ignores, 1 ignores
  // all, 2 quits; a run-time error report's 0 quits (not in the studio's
  // mode 2), 1 ignores.
  void ReportException(NamedObject* object) override;
  void DynamicReportError(const char* path, NamedObject* object) override;
  // Loads the plug-in named after the class (see LoadPlugin).
  bool LoadClassPlugin(const char* name) override;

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
