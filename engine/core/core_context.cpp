#include "engine/core/core_context.h"

#include <mutex>

CoreContext* g_coreContext = nullptr;

namespace {
std::recursive_mutex& GlobalMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}
}  // namespace

void EnterGlobalCriticalSection() { GlobalMutex().lock(); }
void LeaveGlobalCriticalSection() { GlobalMutex().unlock(); }

CoreContext::CoreContext(long nameTableSize) : nameTable_(std::make_unique<VNameTable>(nameTableSize, this)) {
  NameTable = nameTable_.get();
  g_coreContext = this;
}

CoreContext::~CoreContext() {
  FreeNameTable();
  if (g_coreContext == this) g_coreContext = nullptr;
}

void CoreContext::FreeNameTable() {
  nameTable_.reset();
  NameTable = nullptr;
}

void CoreContext::NameTableFull() { StateFlags |= kStateQuit; }

char* SharedTextBuffer() {
  thread_local char buffer[kTextBufferSize];
  return buffer;
}
