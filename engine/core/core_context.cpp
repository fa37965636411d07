#include "engine/core/core_context.h"

#include <atomic>
#include <mutex>

#include "engine/core/work_counts.h"

CoreContext* g_coreContext = nullptr;

namespace {
std::mutex& GlobalMutex() {
  static std::mutex mutex;
  return mutex;
}
// How often the calling thread holds the global lock: only its first level
// takes the mutex, the nested ones count here alone.
thread_local int t_globalLockDepth = 0;
std::atomic<uint64_t> g_lockEntries{0};
std::atomic<uint64_t> g_lockAcquisitions{0};

// Only the holder of the lock writes the counts: no atomic add needed.
void CountUnderLock(std::atomic<uint64_t>& count) {
  count.store(count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}
}  // namespace

void EnterGlobalCriticalSection() {
  if (t_globalLockDepth++ == 0) {
    GlobalMutex().lock();
    CountUnderLock(g_lockAcquisitions);
  }
  CountUnderLock(g_lockEntries);
}

uint64_t GlobalLockEntries() { return g_lockEntries.load(std::memory_order_relaxed); }
uint64_t GlobalLockAcquisitions() { return g_lockAcquisitions.load(std::memory_order_relaxed); }

std::atomic<uint64_t> work_counts::g_listItemsScanned{0};

uint64_t ListItemsScanned() { return work_counts::g_listItemsScanned.load(std::memory_order_relaxed); }

void LeaveGlobalCriticalSection() {
  if (--t_globalLockDepth == 0) GlobalMutex().unlock();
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
