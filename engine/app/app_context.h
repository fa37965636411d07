// The application context: the one record of a running engine. It is built
// on the platform layer's context (itself built on the script layer's and
// the kernel core's) and adds what only the application knows: the posted
// quit and the way the user is told of failures.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/file_index.h"
#include "engine/app/language_tables.h"
#include "engine/app/media_object_registry.h"
#include "engine/app/resource_manager.h"
#include "engine/app/timer_queue.h"
#include "engine/platform/draw/font_node_fonts.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/platform_context.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/system/context_folders.h"
#include "engine/script/system/global_timeout.h"

// Milliseconds of the monotonic clock, wrapping at 32 bits.
uint32_t GetSysTime();

class AppSetting;

class AppContext : public PlatformContext {
 public:
  explicit AppContext(long nameTableSize = kDefaultNameTableSize);
  ~AppContext() override;

  // The working path becomes the folder of `path` (the current directory
  // when it has none) and the application name its file name up to the
  // first '.'.
  void SetAppPathAndName(const char* path);
  // Also empties the file index.
  void ClearAppPathAndName();

  // The file index (see FileIndex): the number of the entry of a source.
  int RegisterNewFileIndex(const char* folder, const char* internetPath, const char* webPath);
  // The texts of entry `index`; all null for a number the index never gave.
  void GetFileIndexContent(long index, const char*& folder, const char*& internetPath, const char*& webPath) const;
  // The texts of the object's source; for an object without an entry, the
  // application's working folder and its internet paths.
  virtual void GetObjFileIndexContent(NamedObject* object, const char*& folder, const char*& internetPath,
                                      const char*& webPath);

  // ---- Screen updates
  // Requests of drawables of the application object's window are joined:
  // the regions into one, the objects into the smallest drawable subtree
  // that holds them all, redrawn once by UpdateApplication. Requests of
  // objects in other top-level windows are redrawn at once.
  void RequestUpdate(NamedDrawingObject* object, std::optional<os::Region> region) override;
  void UpdateApplication() override;
  // Redraws `region` (window pixels) of `object` now: of a top-level
  // window, the region's box in its first drawable child, else the window
  // itself.
  void RedrawArea(NamedObject* object, const os::Region& region);

  // ---- Window-level services
  // With `wrap`, top-level drawables made as children of the application
  // object get a window wrapper of their own ("WinWrapper" of its
  // win_style); without, nothing changes.
  void SetDefaultWinStyle(bool wrap);
  // Tell the menu of that name in `menuBar` that an item got or lost its
  // check mark, or became enabled or disabled: its script handler
  // "CheckMenu" (or "EnableMenu") gets "item" and "check" (or "enable").
  // Nothing without such a menu.
  void CheckMenu(const char* menu, const char* item, bool check);
  void EnableMenu(const char* menu, const char* item, bool enable);
  // The samples folder of an application kind, "samples/<folder>" (and
  // "/<subfolder>" when given) under the working folder, when it exists.
  std::optional<std::string> GetDefaultOpenDirectory(const char* folder, const char* subfolder);

  // ---- Persistent objects and settings
  // "$Registry": the persistent objects loaded so far; made on first use.
  Dictionary* RegistryRoot();
  // The persistent registry (see persistent_registry.h).
  const char* GetRegistryValue(const char* group, const char* name, const char* key, const char* fallback) override;
  void SetRegistryValue(const char* group, const char* name, const char* key, const char* value, bool save) override;
  // The application's settings, whatever the object: the persistent entry
  // "settings" when one was written, else new defaults; kept from then on.
  // Their font scale becomes the context's.
  virtual AppSetting* GetEnvironment(NamedObject* object);

  // The media objects that wait for their players' notifications (see
  // MediaObjectRegistry). Removing answers 0.
  long GetDirectShowValue(NamedObject* object) { return mediaObjects.Register(object); }
  long RemoveDirectShowObj(NamedObject* object);
  NamedObject* GetDirectShowObj(long id) const { return mediaObjects.Find(id); }

  // Makes a dictionary's names visible to bare-name lookups, newest first;
  // with `expand`, a dictionary of dictionaries opens its members instead.
  // An empty dictionary is ignored. A dictionary is closed before it goes.
  void OpenDictionary(Dictionary* dictionary, bool expand);
  void CloseDictionary(Dictionary* dictionary);
  void SearchOpenDictionaries(const char* name, SearchResult& result) override;
  // Loads a dictionary file found in the working folder, its "supp" and
  // "supp/dictionary" folders, then the system folder's two: a name with a
  // '.' is an object file, any other a key-value file. Null when unread.
  Dictionary* LoadDictionary(const char* name);
  // The application's variables, read from the working folder's
  // "supp/dictionary/variables" on first use (empty when unread), written
  // back and freed when the context goes.
  MapDictionary* GetAppVariableDic();
  // Writes the variables back and frees them (the first step of teardown).
  void SaveAppVariableDic();
  // The object groups and the global values (see object_groups.h and
  // global_values.h): frees every group with its memberships, or every
  // global value.
  void ClearGroupList();
  void ClearGlobalValues();

  // ---- Languages and translation
  // The language tables of the settings that govern `object`; without
  // settings of its own, the context's.
  virtual LanguageTables& Languages(NamedObject* object);
  // Loads "lang/lang.yspc" of the working folder, else of the system
  // folder, once.
  void LoadLanguageList();
  // The dictionary "_dic_<language>" of the native (reference) language,
  // kept when it is already that language's, else made empty.
  Dictionary* SetNativeLanguage(LanguageSpec* language);
  Dictionary* SetRefLanguage(LanguageSpec* language);
  // `key` in the native language, else the reference language, else
  // itself; what follows a '#', '(' or '_' is kept ("Open file#3" gives
  // "Ouvrir#3"). A suffixed answer lives in a buffer that the next
  // translation reuses. `font` receives the chosen language's font, the
  // context's default font without one.
  const char* NationTranslation(NamedObject* object, const char* key, FontNode*& font) override;
  // The same in the one chosen language, with the font of these
  // parameters in it; an untranslated "@key" answers "key".
  const char* NationTranslation(NamedObject* object, const char* key, FontNode*& font, const char* fontName,
                                unsigned long style, int weight, int size, unsigned short charSet, double angle);
  // The listed language of that name, else of its first word
  // ("FrenchCanada" finds "French"), else the native or reference one.
  LanguageSpec* GetLanguage(const char* name, NamedObject* object) override;
  LanguageSpec* SettingsLanguage(NamedObject* object, const char* name) override;

  // ---- Resources
  // Takes one record of `user` off the resource's users.
  void ReleaseResource(VResource* resource, NamedObject* user) { resourceManager->ReleaseResource(resource, user); }

  // ---- File search
  // The folder, internet address and path of the object's source, the
  // system folder, the language folders (native, then reference, else the
  // first listed language) and the interface style.
  void GetSearchPlaces(NamedObject* object, FileSearchPlaces& places) override;
  // The name of the interface style whose icon folder '#' names use.
  virtual std::string InterfaceStyleName(NamedObject*) { return "Default"; }

  bool IsHosted() const { return appMode == 4 || appMode == 5; }

  // Tells the user that the name table is full, then asks to quit.
  void NameTableFull() override;
  // The script layer's reports, answered through the WYM_DIALOG_ANSWER
  // test hook when it is set: an exception report's 0 ignores, 1 ignores
  // all, 2 quits; a run-time error report's 0 quits (not in the studio's
  // mode 2), 1 ignores.
  void ReportException(NamedObject* object) override;
  void DynamicReportError(const char* path, NamedObject* object) override;
  // Loads the plug-in named after the class (see LoadPlugin).
  bool LoadClassPlugin(const char* name) override;
  // Tells the application object (AppModel::WindowClosed).
  void WindowClosed(DrawingComposite* closed) override;
  // The help page of member `name` in help group `group` for the class of
  // `object` (its vendor's page of the class, the vendor's page, then the
  // engine's), found as a language file of the kind "hypertext"; none when
  // no page exists.
  std::optional<std::string> GetToolInformation(const char* name, const char* group, NamedObject* object);
  // The engine's page of `name` in `group`.
  std::optional<std::string> GetNativeHypertext(const char* name, const char* group);
  // A message box under the name: a text beginning with '@' shows the
  // "message" page of that tool (the text without '@' when it has none).
  int StartToolMessageDialogue(const char* name, const char* text, const char* button) override;
  // GetToolInformation of the name in the group "message".
  std::optional<std::string> GetToolMessage(const char* name) override;
  // A new object of `type`; a drawable made directly under an application
  // object in wrapper mode gets a window wrapper of its own.
  NamedObject* CreateObject(ObjType* type, const char* name, NamedObject* parent) override;
  // The display's settings changed (a window's event 1107).
  void ReloadDisplayMetrics() override;

  // The timer events of the timer queue.
  void AddTimerEvent(uint16_t repeat, NamedObject* target, uint32_t code, void* data, uint32_t interval) override;
  void DeleteTimerEvent(NamedObject* target, uint32_t code) override;
  void DeleteTimerEvents(NamedObject* target) override;
  // Runs the callback of an expired time-out slot, or (outside 0-15) of
  // every expired slot, lowest first.
  void CheckTimer(int slot) override;
  // Timer events of objects in a tree still parked by a preload are held
  // back until the tree is taken into use.
  void ClearTimerPending() override;
  // The application object's unit of lengths; pixels without one.
  unsigned short GetGeoScalarUnit() override;
  // Applies the results of the preload workers that have ended, through
  // the content store; the worker named is not looked at.
  void PreloadFinish(ThreadPreload* worker) override;
  // WM_USER+107, an abandoned worker has ended: it is freed. The thumbnail
  // messages (+114 to +117) have no workers yet and are ignored.
  void ProcessThreadMessage(const os::Event& message) override;

  // The exit code of a posted quit; the main loop ends with it.
  std::optional<int> postedQuitCode;
  // The folders the path functions resolve, and the global time-outs.
  ContextFolders folders;
  GlobalTimeOuts timeOuts;
  // The timer events; slot 0 of the time-outs drives them once StartTimer
  // found the main window.
  TimerQueue timers{GetSysTime};
  std::string appName;
  // The path part of the application's internet address; empty when none.
  std::string internetPath;
  // Folder names of per-application folders: the product's below the
  // user's special folders, the vendor's in front of it.
  std::string productFolder;
  std::string vendorFolder;
  float fontScale = 1.0f;
  uint32_t hintDelay = 1000;                 // milliseconds before a hint pops up
  Dictionary* registryDictionary = nullptr;  // owned
  AppSetting* settings = nullptr;            // owned
  FileIndex fileIndex;
  // The menu bar whose menus CheckMenu and EnableMenu tell; set by a host.
  NamedObject* menuBar = nullptr;
  MediaObjectRegistry mediaObjects;
  std::vector<Dictionary*> openDictionaries;  // newest first, not owned
  MapDictionary* variableDictionary = nullptr;
  // The named object groups and the global values; made on first use.
  Dictionary* groupRoot = nullptr;
  Dictionary* globalValues = nullptr;
  // The graphics context and the font answers the drawing layer uses,
  // installed for the life of the context.
  std::unique_ptr<WinDrawGC> drawGC;
  std::unique_ptr<FontNodeFonts> deviceFonts;
  // The shared resources; lives as long as the context.
  VResourceManager* resourceManager = nullptr;
  // The application's languages until its settings keep them.
  LanguageTables languages;

 private:
  // Holds the language list and dictionaries of `languages`.
  NamedObject* languageOwner_ = nullptr;
  // The answer of a translation with a suffix.
  std::string translation_;
};

extern AppContext* g_appContext;

// The seed of the C library's random generator for the time `now` (seconds
// since 1970, taken as an unsigned 32-bit number): ten formulas chosen by the
// last decimal digit spread neighbouring start times apart.
uint32_t RandomSeedFromTime(uint32_t now);

// The engine's version number.
double WYMVersion();

// Ends the application: posts the quit (unless hosted) and sets the quit bit.
void QuitApp(int exitCode);
