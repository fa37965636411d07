#include "engine/platform/platform_context.h"

PlatformContext* g_platformContext = nullptr;

PlatformContext::PlatformContext(long nameTableSize) : ScriptContext(nameTableSize) { g_platformContext = this; }

PlatformContext::~PlatformContext() {
  if (g_platformContext == this) g_platformContext = nullptr;
}
