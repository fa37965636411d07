// The application context: the one record of a running engine that every
// subsystem reaches through the global context pointer. This holds its kernel
// core: the name table, the shared text buffer, the state flags and the run
// mode; the global lock lives beside it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/list.h"

class VNameTable;
class Lexica;
class Parser;
class NamedNode;
class NamedObject;
class Object;
class ObjType;
class ObjExpr;
class ObjScript;
class FontNode;
class SearchResult;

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
constexpr int kKernelTypeTableSize = 150;
// Class identifiers: 0 to 38 are fixed codes, fresh ones start at 64.
constexpr unsigned long kFirstFreshClassId = 64;
constexpr unsigned long kClassTableStep = 400;

class AppContext {
 public:
  explicit AppContext(long nameTableSize = kDefaultNameTableSize);
  virtual ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  VNameTable* GetGlobalNameTable() const { return NameTable; }
  bool IsHosted() const { return appMode == 4 || appMode == 5; }

  // The class table: class identifiers to types.
  void AddType(unsigned long code, ObjType* type);
  unsigned long AddType(ObjType* type);
  void DeleteType(unsigned long id);
  // The type of an identifier; the kernel type "Any" when there is none.
  ObjType* GetObjectType(unsigned long id);
  // The type registered under an identifier, or null.
  ObjType* ClassTableEntry(unsigned long id) const;
  const char* GetObjectClassName(unsigned long id);
  void ObjClassName(unsigned long id, char* buffer);
  bool IsClass(unsigned long id, const char* name);
  // The class of a name (see the class library); the kernel type "Void"
  // when no class bears it.
  ObjType* GetObjectClass(const char* name, const char* file = nullptr);
  // Made on first use.
  NamedNode* GetClassLibrary();
  // An instance of `type` under `parent` (the type's NewObject); null
  // without a type.
  virtual NamedObject* CreateObject(ObjType* type, const char* name, NamedObject* parent);
  // Loads the plug-in library of a class name so that it registers its
  // classes; true when one was loaded. The plug-in loader overrides it.
  virtual bool LoadClassPlugin(const char*) { return false; }

  // The running scripts: "enter" blocks registered by initialized objects.
  void RegisterScript(NamedObject* owner, ObjExpr* block);
  void UnregisterScript(NamedObject* owner);
  void PushScripts();
  void PopScripts();
  void ClearScripts();
  void ClearAllScripts();

  // Deferred deletion: queued objects are freed at the next pass.
  void DeleteObject(NamedObject* object);
  void DeleteObjectInQueue();

  // Reports a failed script statement of an object. Until report windows
  // exist the report goes to standard error and the error log; with the
  // WYM_DIALOG_ANSWER test hook the answer chooses its button (0 ignore,
  // 1 ignore all, 2 quit). Nothing while quitting or after "ignore all".
  virtual void ReportException(NamedObject* object);
  // Shows the run-time error report of the error log `path` (script text
  // compiled while the application runs) for `object`: standard error, and
  // with the test hook 0 quits, 1 ignores.
  virtual void DynamicReportError(const char* path, NamedObject* object);
  // A bare script name that the compiler's or the running code's scopes do
  // not know: the global name table, then the class library. Fills `result`;
  // answers the standard library object when the name was found there (none
  // exists yet), else null.
  NamedObject* SearchGlobalName(const char* name, SearchResult& result);
  // The icon object of that name for an object; null when none.
  virtual NamedObject* GetIcon(NamedObject*, const char*) { return nullptr; }
  // A text in the current language with its font; the text itself when no
  // language translates it.
  virtual const char* NationTranslation(NamedObject* context, const char* text, FontNode*& font);
  virtual const char* WorkingPath(NamedObject*) { return workingPath; }
  virtual const char* SystemPath() { return systemPath; }

  VNameTable* NameTable = nullptr;
  char TextBuffer[kTextBufferSize] = {};
  uint32_t StateFlags = kStateStartUp;
  int16_t appMode = 1;
  // The exit code of a posted quit; the main loop ends with it.
  std::optional<int> postedQuitCode;

  // The node under which every top-level type and class hangs.
  NamedNode* ClassLibrary = nullptr;
  ObjType* KernelTypes[kKernelTypeTableSize] = {};
  // The copy in progress and the roots of the outermost copy.
  Object* CopyTarget = nullptr;
  Object* CopySource = nullptr;
  Object* CopyTop = nullptr;
  Object* CopyTopSource = nullptr;
  // The application's folder and the engine's system folder (owned texts);
  // the system folder's "work" sub-folder holds the error log and the error
  // definitions.
  char* workingPath = nullptr;
  char* systemPath = nullptr;
  // The application object of the running application.
  NamedObject* appModel = nullptr;
  // The user chose to ignore every further script exception.
  bool ignoreAllExceptions = false;
  List<NamedObject*> DeletionQueue;
  List<ObjScript*> RunningScripts;


  char* studioPath = nullptr;  // the authoring studio's work folder (owned)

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
  struct SavedScripts {
    List<ObjScript*> scripts;
    LinkNode<ObjScript*>* cursor = nullptr;
  };
  void FreeScripts(List<ObjScript*>& list);
  void RemoveOwnerScripts(List<ObjScript*>& list, LinkNode<ObjScript*>*& cursor, NamedObject* owner);

  ObjType** classSlots_ = nullptr;
  unsigned long classCapacity_ = 0;
  unsigned long nextClassId_ = kFirstFreshClassId;
  DynamicStream<unsigned long> freeClassIds_{256};
  std::vector<std::unique_ptr<SavedScripts>> savedScripts_;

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
