#include "engine/core/core_context.h"

#include <mutex>

CoreContext* g_coreContext = nullptr;

namespace {
std::recursive_mutex& GlobalMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}
// How often the calling thread holds the global lock.
thread_local int t_globalLockDepth = 0;
thread_local long t_globalLockEntries = 0;
}  // namespace

long GlobalLockEntries() { return t_globalLockEntries; }

void EnterGlobalCriticalSection() {
  GlobalMutex().lock();
  ++t_globalLockDepth;
  ++t_globalLockEntries;
}

void LeaveGlobalCriticalSection() {
  --t_globalLockDepth;
  GlobalMutex().unlock();
}

GlobalUnlock::GlobalUnlock() : depth_(t_globalLockDepth) {
  for (int i = 0; i < depth_; ++i) LeaveGlobalCriticalSection();
}

GlobalUnlock::~GlobalUnlock() {
  for (int i = 0; i < depth_; ++i) EnterGlobalCriticalSection();
}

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
