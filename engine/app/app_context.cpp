#include "engine/app/app_context.h"

#include <cstdlib>

#include "engine/app/message_box.h"
#include "engine/os/tick.h"
#include "engine/script/system/plugins.h"

AppContext* g_appContext = nullptr;

AppContext::AppContext(long nameTableSize) : PlatformContext(nameTableSize) {
  g_appContext = this;
  timeOuts.InitializeTimer(this, nullptr);
}

AppContext::~AppContext() {
  if (g_appContext == this) g_appContext = nullptr;
}

void AppContext::NameTableFull() {
  ShowMessageBox("Too many objects. System hash table full", "Exception Reporting", MessageIcon::Error);
  PlatformContext::NameTableFull();
}

namespace {

// The button the WYM_DIALOG_ANSWER test hook chooses; -1 when it is unset.
int HookAnswer() {
  const char* answer = std::getenv("WYM_DIALOG_ANSWER");
  return answer ? std::atoi(answer) : -1;
}

}  // namespace

void AppContext::ReportException(NamedObject* object) {
  if ((StateFlags & kStateQuit) || ignoreAllExceptions) return;
  PlatformContext::ReportException(object);
  const int answer = HookAnswer();
  if (answer == 1) ignoreAllExceptions = true;
  if (answer == 2) QuitApp(1);
}

void AppContext::DynamicReportError(const char* path, NamedObject* object) {
  PlatformContext::DynamicReportError(path, object);
  if (HookAnswer() == 0 && appMode != 2) QuitApp(1);
}

bool AppContext::LoadClassPlugin(const char* name) { return LoadPlugin(nullptr, name) != nullptr; }

void QuitApp(int exitCode) {
  if (!g_appContext) return;
  if (!g_appContext->IsHosted()) g_appContext->postedQuitCode = exitCode;
  g_appContext->StateFlags |= kStateQuit;
}

uint32_t GetSysTime() { return os::TickMs(); }
