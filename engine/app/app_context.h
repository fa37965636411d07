// The application context: the one record of a running engine. It is built
// on the platform layer's context (itself built on the script layer's and
// the kernel core's) and adds what only the application knows: the posted
// quit and the way the user is told of failures.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/platform/platform_context.h"

class AppContext : public PlatformContext {
 public:
  explicit AppContext(long nameTableSize = kDefaultNameTableSize);
  ~AppContext() override;

  bool IsHosted() const { return appMode == 4 || appMode == 5; }

  // Tells the user that the name table is full, then asks to quit.
  void NameTableFull() override;
  // Reports a failed script statement. Until report windows exist the
  // report goes to standard error and the error log; with the
  // WYM_DIALOG_ANSWER test hook the answer chooses its button (0 ignore,
  // 1 ignore all, 2 quit). Nothing while quitting or after "ignore all".
  void ReportException(NamedObject* object) override;
  // Shows the run-time error report of the error log `path`: standard
  // error, and with the test hook 0 quits, 1 ignores.
  void DynamicReportError(const char* path, NamedObject* object) override;

  // The user chose to ignore every further script exception.
  bool ignoreAllExceptions = false;

  // The exit code of a posted quit; the main loop ends with it.
  std::optional<int> postedQuitCode;
};

extern AppContext* g_appContext;

// Ends the application: posts the quit (unless hosted) and sets the quit bit.
void QuitApp(int exitCode);
// Milliseconds of the monotonic clock, wrapping at 32 bits.
uint32_t GetSysTime();
