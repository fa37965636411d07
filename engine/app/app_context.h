// The application context: the one record of a running engine that every
// subsystem reaches through the global context pointer. This holds its kernel
// core: the name table, the shared text buffer, the state flags and the run
// mode; the global lock lives beside it.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>

class VNameTable;
class Lexica;
class Parser;

// StateFlags bits.
enum : uint32_t {
  kStateStartUp = 0x1,          // types entered under a fixed code are not built-in
  kStateQuit = 0x2,             // quit requested: the main loop ends at its next pass
  kStateClassTeardown = 0x4,    // the class library's instances are being freed
  kStateTreeFreed = 0x8,        // rest of the teardown: referrers are not told
  kStateWritingObject = 0x10,   // object text is being written
  kStateErrorReported = 0x40,
  kStateDestroying = 0x800000,
};

constexpr int kTextBufferSize = 4096;
constexpr long kDefaultNameTableSize = 17387;

class AppContext {
 public:
  explicit AppContext(long nameTableSize = kDefaultNameTableSize);
  virtual ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  VNameTable* GetGlobalNameTable() const { return NameTable; }
  bool IsHosted() const { return appMode == 4 || appMode == 5; }

  VNameTable* NameTable = nullptr;
  char TextBuffer[kTextBufferSize] = {};
  uint32_t StateFlags = kStateStartUp;
  int16_t appMode = 1;
  // The exit code of a posted quit; the main loop ends with it.
  std::optional<int> postedQuitCode;

  // ---- Folders (MemAlloc texts, owned; null when unset)
  // The engine's system folder: its "work" sub-folder holds the error log
  // and the error definitions.
  virtual char* SystemPath() { return systemPath; }
  char* systemPath = nullptr;
  char* studioPath = nullptr;  // the authoring studio's work folder

  // ---- Script errors
  // Appends the error report of the lexer's current source to
  // "work/error.log" of the system folder, once per source name.
  void LogErrors(Lexica* lexer);
  // Empties the error log and forgets the logged sources.
  virtual void ClearErrorLog();
  // The error part of loading the application's resources: the definitions
  // of "work/error.def" (of the system folder, else of the studio folder),
  // then an empty error log.
  void LoadErrorResources();

  // The plain dialect that every lexer starts with.
  Parser* defaultParser = nullptr;
  // Error definitions by key; null until they are loaded.
  VNameTable* errorNameTable = nullptr;

 private:
  // Serialises the log: workers that load content compile too.
  std::mutex errorLogMutex;
  std::set<std::string> loggedErrorSources;
};

extern AppContext* g_appContext;

// The global lock: one process-wide recursive lock (the engine nests it).
void EnterGlobalCriticalSection();
void LeaveGlobalCriticalSection();

class GlobalLock {
 public:
  GlobalLock() { EnterGlobalCriticalSection(); }
  ~GlobalLock() { LeaveGlobalCriticalSection(); }
  GlobalLock(const GlobalLock&) = delete;
  GlobalLock& operator=(const GlobalLock&) = delete;
};

// The context's shared text buffer (a per-thread one when no context runs).
char* SharedTextBuffer();

// Ends the application: posts the quit (unless hosted) and sets the quit bit.
void QuitApp(int exitCode);
// Milliseconds of the monotonic clock, wrapping at 32 bits.
uint32_t GetSysTime();
