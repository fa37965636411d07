// The kernel core of a running engine: the global name table, the state
// flags and the global lock. The script layer's context is built on it and
// the application context on that; the constructor of each layer sets that
// layer's global pointer.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/core/name_table.h"

// StateFlags bits.
enum : uint32_t {
  kStateStartUp = 0x1,         // types entered under a fixed code are not built-in
  kStateQuit = 0x2,            // quit requested: the main loop ends at its next pass
  kStateClassTeardown = 0x4,   // the class library's instances are being freed
  kStateTreeFreed = 0x8,       // rest of the teardown: referrers are not told
  kStateWritingObject = 0x10,  // object text is being written
  kStateDrawing = 0x20,        // a window draws: between its outermost StartDraw and EndDraw
  kStateErrorReported = 0x40,
  kStateLoggingOn = 0x80,      // the "Log On" dialogue asks for a password
  kStateDestroying = 0x800000,
};

constexpr int kTextBufferSize = 4096;
constexpr long kDefaultNameTableSize = 17387;

class CoreContext : public NameTableOwner {
 public:
  explicit CoreContext(long nameTableSize = kDefaultNameTableSize);
  virtual ~CoreContext();
  CoreContext(const CoreContext&) = delete;
  CoreContext& operator=(const CoreContext&) = delete;

  VNameTable* GetGlobalNameTable() const { return NameTable; }

  // The name table could not take a name: the engine asks to quit. The
  // application context also tells the user.
  void NameTableFull() override;

  // Atomic: workers read the quit bit while the main thread sets it.
  std::atomic<uint32_t> StateFlags = kStateStartUp;
  VNameTable* NameTable = nullptr;

 protected:
  // Frees the name table and every root tree still entered in it; layers
  // above free their own trees first and then call this.
  void FreeNameTable();

 private:
  std::unique_ptr<VNameTable> nameTable_;
};

extern CoreContext* g_coreContext;

// The global lock: one process-wide recursive lock (the engine nests it).
// The object model belongs to the main thread; a worker touches it only
// while holding this lock, reads included.
void EnterGlobalCriticalSection();
void LeaveGlobalCriticalSection();

class GlobalLock {
 public:
  GlobalLock() { EnterGlobalCriticalSection(); }
  ~GlobalLock() { LeaveGlobalCriticalSection(); }
  GlobalLock(const GlobalLock&) = delete;
  GlobalLock& operator=(const GlobalLock&) = delete;
};

// Lets go of every level of the global lock that the calling thread holds
// and takes them again at the end of its scope: a thread that waits for
// another thread (joining a worker) must not hold the lock that thread may
// need to finish.
class GlobalUnlock {
 public:
  GlobalUnlock();
  ~GlobalUnlock();
  GlobalUnlock(const GlobalUnlock&) = delete;
  GlobalUnlock& operator=(const GlobalUnlock&) = delete;

 private:
  int depth_;
};

// The calling thread's text buffer (kTextBufferSize bytes): name and path
// functions format their results into it; a text there is valid until the
// same thread uses the buffer again.
char* SharedTextBuffer();
