#include "engine/platform/platform_context.h"

#include "engine/platform/win_object.h"

PlatformContext* g_platformContext = nullptr;

PlatformContext::PlatformContext(long nameTableSize) : ScriptContext(nameTableSize) { g_platformContext = this; }

PlatformContext::~PlatformContext() {
  TreeNode::Free(desktopWindow);
  if (g_platformContext == this) g_platformContext = nullptr;
}
