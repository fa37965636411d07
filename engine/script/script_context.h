// The script layer's part of the running engine: the class table and the
// class library, the kernel type table, the copy state, the running scripts,
// the deletion queue, the error log and the default parser. The hooks that
// only the application can answer are virtuals that the application context
// fills.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/core_context.h"
#include "engine/core/list.h"
#include "engine/script/deletion_queue.h"

class ContentStore;
class Lexica;
class Parser;
class NamedNode;
class NamedObject;
class Object;
class ObjType;
class ObjExpr;
class ObjScript;
class ObjEnvironment;
class SearchResult;
class FontNode;
class LanguageSpec;
struct FileSearchPlaces;

constexpr int kKernelTypeTableSize = 150;
// Class identifiers: 0 to 38 are fixed codes, fresh ones start at 64.
constexpr unsigned long kFirstFreshClassId = 64;
constexpr unsigned long kClassTableStep = 400;

// What a module above keeps for one context (the file-filter registry's
// map and extension table); the context frees it before its classes.
class ContextModuleState {
 public:
  virtual ~ContextModuleState() = default;
};

class ScriptContext : public CoreContext {
 public:
  explicit ScriptContext(long nameTableSize = kDefaultNameTableSize);
  ~ScriptContext() override;

  // The class table: class identifiers to types.
  void AddType(unsigned long code, ObjType* type);
  unsigned long AddType(ObjType* type);
  void DeleteType(unsigned long id);
  // The type of an identifier; the kernel type "Any" when there is none.
  ObjType* GetObjectType(unsigned long id);
  // The type registered under an identifier, or null.
  ObjType* ClassTableEntry(unsigned long id) const;
  // The identifiers below this may name a type.
  unsigned long ClassTableSize() const { return classSlots_.size(); }
  const char* GetObjectClassName(unsigned long id);
  // The class name of an identifier; empty when it has none.
  std::string ObjClassName(unsigned long id);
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
  // Steps every running script once, in `env` or in environments of their
  // own; finished scripts leave the list and their owners are told.
  void DoScript(ObjEnvironment* env);
  void UnregisterScript(NamedObject* owner);
  void PushScripts();
  void PopScripts();
  void ClearScripts();
  void ClearAllScripts();

  // Content loaded in the background and its workers; made on first use.
  ContentStore& Content();
  // An object is being freed: its preload workers are abandoned and the
  // trees parked for it freed.
  void ContentOwnerGone(NamedObject* owner);

  // Deferred deletion: queued objects are freed at the next pass.
  void DeleteObject(NamedObject* object);
  void DeleteObjectInQueue();
  // The passes of the main loop and of modal loops, counted: making an
  // object looks at its class files for a change at most once a pass.
  uint64_t LoopPass() const { return loopPass_; }
  void NextLoopPass() { ++loopPass_; }

  // Reports a failed script statement of an object: until report windows
  // exist, to standard error and the error log, as a report no one answers.
  // Nothing while quitting or after the user chose to ignore all exceptions.
  virtual void ReportException(NamedObject* object);
  // What a failed evaluation found wrong (an index outside its collection),
  // told with the next report of an unhandled failure.
  void NoteRunTimeFault(std::string fault) {
    runTimeFault_ = std::move(fault);
    failedCall_ = {};
  }
  // A call that failed, as its text names it ("the call of MoveTo on "box"
  // at line 13, ..."). The innermost one, the first told after the fault, is
  // kept for the next report.
  void NoteFailedCall(std::string call) {
    if (failedCall_.empty()) failedCall_ = std::move(call);
  }
  bool FailedCallNoted() const { return !failedCall_.empty(); }
  // Where the failed statement that is being reported stands ("line 20,
  // column 5 of ..."); empty when that is unknown or no statement is.
  void NoteFailedStatement(std::string place) { failedStatement_ = std::move(place); }
  // The report of an unhandled failure in `object`: it names the object,
  // the fault noted last and, on a line of its own, the call that failed
  // (then forgotten), else the failed statement's place and the call
  // running, in whose code the failure lies.
  std::string ExceptionReportText(NamedObject* object);
  // What such a report text says beyond the fixed text: where and why,
  // empty when it says neither.
  static std::string ExceptionCause(const std::string& text);
  // Appends that report to the error log.
  void LogException(const std::string& text);
  // A report that no one answers (the engine runs unattended) is made
  // kRepeatedReportsMade times for the same text; later ones, and those of
  // texts beyond the first kReportTextsCounted, are counted instead. True
  // when this one is made.
  bool MakeUnattendedReport(const std::string& text);
  // Writes the closing line of the run's unattended reports, how many were
  // counted and not made, to standard error and the error log (nothing when
  // none), and starts counting afresh. The context writes it when it goes.
  void CloseUnattendedReports();
  // Shows the run-time error report of the error log `path` (script text
  // compiled while the application runs) for `object`: standard error.
  virtual void DynamicReportError(const char* path, NamedObject* object);
  // The lines of a report with the hint of each logged entry that has one
  // ("hint: ...") on the line after it. Hints are never written to the log.
  std::vector<std::string> WithHints(const std::vector<std::string>& lines);
  // A bare script name that the compiler's or the running code's scopes do
  // not know: the global name table, the class library, the members of the
  // standard library object, then the open dictionaries. Fills `result`;
  // answers the standard library object when the name was found there,
  // else null.
  NamedObject* SearchGlobalName(const char* name, SearchResult& result);
  // The names of the dictionaries the application opened; none here.
  virtual void SearchOpenDictionaries(const char*, SearchResult&) {}
  // The icon object of that name for an object; null when none.
  virtual NamedObject* GetIcon(NamedObject*, const char*) { return nullptr; }
  // A text in the current language with its font; the text itself when no
  // language translates it.
  virtual const char* NationTranslation(NamedObject* context, const char* text, FontNode*& font);
  // The application's folder and the engine's system folder; null when
  // unset. The system folder's "work" sub-folder holds the error log and
  // the error definitions.
  virtual const char* WorkingPath(NamedObject*) { return TextOrNull(workingPath); }
  virtual const char* SystemPath() { return TextOrNull(systemPath); }
  // True when the application's scripts may write `path` (an object file, a
  // recording). Scripts are guests: the platform judges their writes by
  // the application's places and asks the user elsewhere; without it every
  // write of a script is refused. Writes the engine makes for itself do not
  // ask.
  virtual bool ScriptMayChange(const char* /*path*/) { return false; }
  // The application's unit of lengths (the ScalarUnit codes: 0 inch,
  // 1 millimetre, 2 pixel, 3 point, 4 centimetre); pixels until the
  // application model tells otherwise.
  virtual unsigned short GetGeoScalarUnit() { return 2; }
  // The system's colour of text in windows (red in the low byte, then
  // green and blue); black until the platform tells.
  virtual uint32_t GetWindowTextColor() { return 0; }
  // Fonts and languages, which the application keeps. The shared font of
  // these parameters (null when none can be made); whoever keeps one locks
  // it and unlocks it when letting go.
  virtual FontNode* GetFont(NamedObject* /*owner*/, const char* /*face*/, unsigned long /*style*/, int /*weight*/,
                            int /*size*/, unsigned short /*charSet*/, double /*angle*/, LanguageSpec* /*language*/,
                            unsigned char /*flag*/) {
    return nullptr;
  }
  virtual void LockFont(FontNode*) {}
  virtual void UnlockFont(FontNode*) {}
  // The loaded language of that name; null when none.
  virtual LanguageSpec* GetLanguage(const char* /*name*/, NamedObject* /*context*/) { return nullptr; }
  // The language of that name in the language list of the settings that
  // govern `context`; null when none.
  virtual LanguageSpec* SettingsLanguage(NamedObject* /*context*/, const char* /*name*/) { return nullptr; }
  // The folders in which the files that `object` names are looked for
  // (see SearchFile): here the working and system folders.
  virtual void GetSearchPlaces(NamedObject* object, FileSearchPlaces& places);
  // The application kernel's table of the places files were fetched from:
  // the index of the entry for the local folder, the web site and the
  // folder on the site, made when missing. -1 until the kernel keeps one.
  virtual int RegisterNewFileIndex(const char* /*folder*/, const char* /*site*/, const char* /*webFolder*/) {
    return -1;
  }
  // The default style of the application's windows: non-zero asks for the
  // wrapping window that animated class-file applications need. Nothing
  // until the application kernel keeps the style.
  virtual void SetDefaultWinStyle(unsigned char /*wrap*/) {}
  // The application's persistent registry: the value of `key` in the map
  // "group\name", else `fallback`; and setting one (written at once with
  // `save`). The fallback and nothing until the application kernel keeps it.
  virtual const char* GetRegistryValue(const char* /*group*/, const char* /*name*/, const char* /*key*/,
                                       const char* fallback) {
    return fallback;
  }
  virtual void SetRegistryValue(const char* /*group*/, const char* /*name*/, const char* /*key*/,
                                const char* /*value*/, bool /*save*/) {}
  // A preloaded tree was taken into use: the timer events held back for its
  // objects join the timer queue. Nothing until the application kernel
  // keeps timers.
  virtual void ClearTimerPending() {}

  // The node under which every top-level type and class hangs.
  NamedNode* ClassLibrary = nullptr;
  ObjType* KernelTypes[kKernelTypeTableSize] = {};
  // The copy in progress and the roots of the outermost copy.
  Object* CopyTarget = nullptr;
  Object* CopySource = nullptr;
  Object* CopyTop = nullptr;
  Object* CopyTopSource = nullptr;
  std::string workingPath;
  std::string systemPath;
  std::string studioPath;  // the authoring studio's work folder
  std::string workFolder;  // the folder that holds the "persistent" folder
  // When set, object texts that begin with it are written relative to it.
  std::string basePath;
  // The application object of the running application.
  NamedObject* appModel = nullptr;
  // The file-filter registry's state, made on first use.
  std::unique_ptr<ContextModuleState> fileFilterState;
  // The standard library object, on which the built-ins are called; owned
  // by the application context.
  NamedObject* standardLibrary = nullptr;
  // The user chose to ignore every further script exception.
  bool ignoreAllExceptions = false;
  ObjectDeletionQueue DeletionQueue;
  List<ObjScript*> RunningScripts;

  // ---- Script errors
  // Appends the error report of the lexer's current source to
  // "work/error.log" of the system folder, once per source name.
  void LogErrors(Lexica* lexer);
  // Writes to the error log and standard error that a script was refused
  // `what` (a change of a file, a request to a host); the line stays in the
  // log for the rest of the run.
  void LogRefusal(const std::string& what);
  // Writes a fault of the engine's own work (a picture format plug-in that
  // failed) to the error log and standard error.
  void LogFault(const std::string& what);
  // Empties the error log and forgets the logged sources.
  virtual void ClearErrorLog();
  // Forgets the logged sources and keeps the log (when the application's
  // objects are cleared away).
  void ForgetLoggedErrorSources();
  // The error part of loading the application's resources: the definitions
  // of "work/error.def" (of the system folder, else of the studio folder),
  // then an empty error log.
  void LoadErrorResources();

  // The plain dialect that every lexer starts with.
  std::unique_ptr<Parser> defaultParser;
  // Error definitions by key; null until they are loaded.
  std::unique_ptr<VNameTable> errorNameTable;

 private:
  std::string runTimeFault_;
  std::string failedCall_;
  std::string failedStatement_;
  static constexpr int kRepeatedReportsMade = 10;
  static constexpr size_t kReportTextsCounted = 256;
  // How often each report text was made unattended, and the reports not made.
  std::unordered_map<std::string, int> unattendedReports_;
  uint64_t droppedReports_ = 0;
  uint64_t loopPass_ = 0;
  // Appends a line to the error log; the caller holds errorLogMutex.
  void AppendErrorLogLine(const std::string& line);
  struct SavedScripts {
    List<ObjScript*> scripts;
    LinkNode<ObjScript*>* cursor = nullptr;
  };
  static const char* TextOrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }
  void FreeScripts(List<ObjScript*>& list);
  void RemoveOwnerScripts(List<ObjScript*>& list, LinkNode<ObjScript*>*& cursor, NamedObject* owner);

  // Grows in steps of kClassTableStep.
  std::vector<ObjType*> classSlots_;
  unsigned long nextClassId_ = kFirstFreshClassId;
  DynamicStream<unsigned long> freeClassIds_{256};
  std::vector<std::unique_ptr<SavedScripts>> savedScripts_;
  // The last record given back, taken again by the next PushScripts.
  std::unique_ptr<SavedScripts> spareScripts_;
  std::unique_ptr<ContentStore> content_;

  // Serialises the log: workers that load content compile too.
  std::mutex errorLogMutex;
  std::set<std::string> loggedErrorSources;
  // The hints of the logged entries, by the line a report shows of each.
  std::map<std::string, std::string> errorHints_;
  // The run's refusals, written again whenever the log is emptied; the
  // first kKeptRefusalLines are kept.
  static constexpr size_t kKeptRefusalLines = 64;
  std::vector<std::string> refusalLines_;
  // The system folder whose log was emptied last and not written since:
  // emptying it again (every object made from a text does) leaves the file
  // alone.
  std::string emptiedErrorLogRoot_;
};

extern ScriptContext* g_scriptContext;

// While one lives, the scripts that the calling thread registers go to
// `list` instead of the running scripts: a tree loaded apart (by a preload
// worker, or before its scripts run) keeps its own.
class ScriptCollector {
 public:
  explicit ScriptCollector(List<ObjScript*>& list);
  ~ScriptCollector();
  ScriptCollector(const ScriptCollector&) = delete;
  ScriptCollector& operator=(const ScriptCollector&) = delete;

 private:
  List<ObjScript*>* previous_;
};
