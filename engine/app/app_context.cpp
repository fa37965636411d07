#include "engine/app/app_context.h"

#include <ctime>
#include <mutex>

#include "engine/core/memory.h"
#include "engine/core/name_table.h"
#include "engine/core/named_node.h"
#include "engine/script/compiler/parser.h"

AppContext* g_appContext = nullptr;

namespace {
std::recursive_mutex& GlobalMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}
}  // namespace

void EnterGlobalCriticalSection() { GlobalMutex().lock(); }
void LeaveGlobalCriticalSection() { GlobalMutex().unlock(); }

AppContext::AppContext(long nameTableSize) {
  g_appContext = this;
  NameTable = new VNameTable(nameTableSize);
  defaultParser = new Parser;
}

NamedNode* AppContext::GetClassLibrary() {
  if (!ClassLibrary) ClassLibrary = new NamedNode("$ClassLibrary", NameTable);
  return ClassLibrary;
}

AppContext::~AppContext() {
  StateFlags |= kStateDestroying;
  DeleteObjectInQueue();
  StateFlags |= kStateClassTeardown | kStateTreeFreed;
  TreeNode::Free(ClassLibrary);
  ClassLibrary = nullptr;
  ClearAllScripts();
  MemFree(classSlots_);
  delete errorNameTable;
  errorNameTable = nullptr;
  delete defaultParser;
  defaultParser = nullptr;
  MemFree(workingPath);
  MemFree(systemPath);
  MemFree(studioPath);
  workingPath = systemPath = studioPath = nullptr;
  delete NameTable;
  NameTable = nullptr;
  if (g_appContext == this) g_appContext = nullptr;
}

char* SharedTextBuffer() {
  if (g_appContext) return g_appContext->TextBuffer;
  thread_local char fallback[kTextBufferSize];
  return fallback;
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
