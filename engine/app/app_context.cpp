#include "engine/app/app_context.h"

#include <ctime>

#include "engine/app/message_box.h"

AppContext* g_appContext = nullptr;

AppContext::AppContext(long nameTableSize) : PlatformContext(nameTableSize) { g_appContext = this; }

AppContext::~AppContext() {
  if (g_appContext == this) g_appContext = nullptr;
}

void AppContext::NameTableFull() {
  ShowMessageBox("Too many objects. System hash table full", "Exception Reporting", MessageIcon::Error);
  PlatformContext::NameTableFull();
}

void QuitApp(int exitCode) {
  if (!g_appContext) return;
  if (!g_appContext->IsHosted()) g_appContext->postedQuitCode = exitCode;
  g_appContext->StateFlags |= kStateQuit;
}

uint32_t GetSysTime() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u);
}
