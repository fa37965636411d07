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

#include "engine/app/classified_catalogue.h"
#include "engine/app/file_icon_cache.h"
#include "engine/app/file_index.h"
#include "engine/app/language_tables.h"
#include "engine/app/library/system_state.h"
#include "engine/app/media_object_registry.h"
#include "engine/app/pick_struct.h"
#include "engine/app/resource_manager.h"
#include "engine/app/timer_queue.h"
#include "engine/platform/draw/font_node_fonts.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/wym_cursor.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/system/context_folders.h"
#include "engine/script/system/global_timeout.h"

// Milliseconds of the monotonic clock, wrapping at 32 bits.
uint32_t GetSysTime();

class AppImageFiles;
class AppSetting;
class FontNameNode;
class ThreadPreloadPackage;
class InterfaceStyle;

class AppContext : public PlatformContext {
 public:
  explicit AppContext(long nameTableSize = kDefaultNameTableSize);
  ~AppContext() override;

  // Frees the application object and its tree as the end of a run does:
  // the exit blocks run, the values go while the types declared in the
  // tree are there, then the objects. The context does it when it goes.
  void FreeApplication();

  // The working path becomes the folder of `path` (the current directory
  // when it has none) and the application name its file name up to the
  // first '.'.
  void SetAppPathAndName(const char* path);
  // Also empties the file index.
  void ClearAppPathAndName();

  // The file index (see FileIndex): the number of the entry of a source.
  int RegisterNewFileIndex(const char* folder, const char* internetPath, const char* webPath) override;
  // The texts of entry `index`; all null for a number the index never gave.
  void GetFileIndexContent(long index, const char*& folder, const char*& internetPath, const char*& webPath) const;
  // The texts of the object's source; for an object without an entry, the
  // application's working folder and its internet paths.
  virtual void GetObjFileIndexContent(NamedObject* object, const char*& folder, const char*& internetPath,
                                      const char*& webPath);

  // ---- Screen updates
  // Requests of drawables of the application object's window, and of 3D
  // worlds in the loaded window object that stands for it, are joined: the
  // regions into one, the objects into the smallest drawable subtree that
  // holds them all, redrawn once by UpdateApplication. Other requests are
  // redrawn at once.
  void RequestUpdate(NamedDrawingObject* object, std::optional<os::Region> region) override;
  void UpdateApplication() override;
  uint32_t StandardColor(int entry) override;
  // Redraws `region` (window pixels) of `object` now: of a top-level
  // window, the region's box in its first drawable child, else the window
  // itself.
  void RedrawArea(NamedObject* object, const os::Region& region);

  // ---- Window-level services
  // With `wrap`, top-level drawables made as children of the application
  // object get a window wrapper of their own ("WinWrapper" of its
  // win_style); without, nothing changes.
  void SetDefaultWinStyle(unsigned char wrap) override;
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
  virtual std::string InterfaceStyleName(NamedObject* object);

  // ---- Fonts (app_fonts.cpp)
  // The shared font of a face, style, weight, pixel size (at font scale 1;
  // 0, -65535 and 65535 stand for 16, 12 and 24), character set, angle
  // (radians) and language (null: the owner's); a face null or "Default"
  // asks for the language's font. Fonts are cached by a key that packs all
  // of these; at most kMaxCachedFonts are made, the oldest unlocked one
  // goes first. The default font when none can be made; null before
  // LoadAppFonts.
  FontNode* GetFont(NamedObject* owner, const char* face, unsigned long style, int weight, int size,
                    unsigned short charSet, double angle, LanguageSpec* language, unsigned char flag) override;
  // The face at 16 pixels times the font scale, weight 400, plain.
  virtual FontNode* GetFont(const char* face, unsigned char flag);
  // The font to draw `font` with under the font scale: the face at the
  // default size (the font itself at scale 1).
  virtual FontNode* GetScaledFont(FontNode* font);
  // The size of the first `length` bytes of `text` in `font`.
  virtual WH TextInfo(const char* text, int length, FontNode* font);
  void LockFont(FontNode* font) override;
  void UnlockFont(FontNode* font) override;
  // Makes the cache ("work/font.yspc" of the system folder, else empty)
  // with the stock fonts, which stay with every font before them; then the
  // languages' default fonts. Once.
  void LoadAppFonts();
  // The installed families ("Default" first), built on the first call.
  Dictionary* GetFontList();
  // The entry of the font list for a family name, or for the family a
  // Windows face name stands for ("Arial": "Liberation Sans"); null when
  // the system has no such font.
  FontNameNode* FindFontName(const char* name);
  // Frees the oldest unlocked font made after the permanent ones; false
  // when there is none.
  bool DiscardOneFont();
  // Frees every unlocked font made after the permanent ones.
  void DiscardAllFonts();
  // Frees a font of the cache unless it is a stock font or locked.
  void FreeFont(FontNode* font);
  // The application's default font (null: none yet).
  FontNode* DefaultFont() const;

  // ---- Colours (app_colors.cpp)
  // The colour list ("palettes/default.ypl", else the built-in colours)
  // and the standard colour table. Once.
  void LoadAppColors();
  // A colour by name (any letter case): the list's cell, else a fixed
  // name; true with its palette-relative word, else false with the window
  // text colour.
  bool GetColor(const char* name, uint32_t& colour);
  // The same as an RGBA word (0xAABBGGRR); fixed names and unknown ones
  // are opaque.
  bool GetRGBAColor(const char* name, uint32_t& colour);

  // ---- Cursors (app_cursors.cpp)
  // "$CursorDic" with the stock cursors. Once.
  virtual void LoadAppCursors();
  // The cursor of that name in "$CursorDic", else "Pointer".
  WYMCursor* GetCursor(const char* name) override;
  Dictionary* CursorDictionary() override { return cursorDictionary; }
  NamedObject* StockCursor(int entry) override;
  // Shows `cursor` in the window that holds `object` (null: the
  // application's window).
  void ChangeCursor(NamedDrawingObject* object, NamedObject* cursor) override;
  // Shows a cursor object that the context then owns (the previous one is
  // freed).
  void SetTempCursorObject(NamedDrawingObject* object, WYMCursor* cursor);
  // Shows the wait cursor, or ends it by showing the cursor it replaced.
  void ShowWaitingCursor(bool on, NamedDrawingObject* object) override;

  // ---- The application's window on the screen (app_window_services.cpp)
  // Bit 0x8 of the application object's "app_style": its windows are
  // dragged as an outline.
  bool OutlineWindowDrag() override;
  // Bit 25 of the application settings' options word.
  bool IsFullScreenApplication() override;
  // An application object, or the loaded window object standing for the
  // application, whose "app_style" lacks NoEscQuit.
  bool EscapeClosesApplicationWindow(const DrawingComposite* window) override;

  // ---- Interface styles and icons (app_styles.cpp)
  // The image of a style slot (0-279) of the owner's settings; null when
  // none.
  NamedObject* GetStyleImage(int slot, NamedObject* owner);
  // The owner's settings' current style; null when none.
  InterfaceStyle* GetInterfaceStyle(NamedObject* owner);
  // The colour of a style index (see StyleColorIndex), with the standard
  // colours when there is no style.
  uint32_t GetStyleColor(int index, NamedObject* owner);
  // The "focus_animation" of the object's interface style.
  NamedObject* FocusAnimation(NamedDrawingObject* object) override;
  // The application's object groups (library/object_groups.cpp).
  void JoinObjectGroup(const char* group, NamedObject* member) override;
  void LeaveObjectGroup(const char* group, NamedObject* member) override;
  std::vector<NamedObject*> ObjectGroupObjects(const char* group) override;
  // The icon of that name in the owner's settings' "$IconDic".
  NamedObject* GetIcon(NamedObject* owner, const char* name) override;
  // Loads "icon/<name>.yspc" of the working folder, else of the system
  // folder, into `icons`.
  void LoadAppIconFile(const char* name, Dictionary* icons);
  // Loads "AppIcons" into `icons` and fills the icon table from it.
  void LoadAppIcons(Dictionary* icons);
  // The built-in glyphs of the icon library, before its icon file is read.
  void MakeStockIcons(Dictionary* icons);
  // Makes `styleName` the owner's settings' interface style (null: none),
  // read from "icon/<style>/styleimage.yspc".
  void LoadStyleImages(const char* styleName, NamedObject* owner);

  // The full screen of a host that embeds the engine; the engine's own
  // windows are never switched.
  virtual bool IsFullScreen() { return false; }
  virtual void ResizeFullScreen() {}
  virtual void RestoreSize() {}

  // Tells the user that the name table is full, then asks to quit.
  void NameTableFull() override;
  // The error reports (see error_reports.h). The exception report offers
  // "ignore", "ignoreall" and, when no object is named, "quit"; nothing is
  // shown while quitting, after "ignoreall" or while one is open. With no
  // one to answer, repeated reports are counted (see MakeUnattendedReport).
  void ReportException(NamedObject* object) override;
  // The modal run-time report of the error log `path`: "Quit" (disabled in
  // the studio's mode 2) quits, "Ignore" goes on. Nothing when the file
  // cannot be read.
  void DynamicReportError(const char* path, NamedObject* object) override;
  // Replaces the contents of `window` by the report of the file `path`,
  // whose "Quit" quits. Nothing without a window or a readable file.
  virtual void ReportError(const char* path, NamedObject* window);
  // Opens a web address or document with the desktop's own program
  // (xdg-open, the address as its one argument), without waiting.
  virtual void OpenOutsideEngine(const char* address);
  // The application model's hyperlinks, help pop-ups and hints.
  NamedDrawingObject* LoadHyperTarget(const char* link, const char* target, NamedDrawingObject* source) override;
  // The file a link names, searched by the application object as its other
  // files are; nothing is fetched from the internet (`url` stays empty).
  bool SearchLinkFile(const char* link, NamedObject* object, const char* baseFolder, std::string& found,
                      std::string& url) override;
  // A file of the kind ("cursor", ...) searched by the application object
  // as its other files are, with the kind as the sub-folder.
  std::string SearchFile(const char* name, NamedObject* object, const char* kind) override;
  void HintInfoPending(NamedDrawingObject* object) override;
  void HideHintInfo(NamedDrawingObject* object) override;
  bool HintShownFor(NamedDrawingObject* object) override;
  void SetGlobalObject(const char* name, NamedObject* object) override;
  void DeleteGlobal(const char* name) override;
  void WhatIsThis(NamedDrawingObject* object, bool floating, const char* path) override;
  // A small icon for the file from the cache of file icons; null when it
  // has none. `isProgram` is set for a program ("exe"). A file whose
  // icon is not cached yet is asked of its program once: programs here
  // carry no icon resources, so it is cached as having none.
  os::Surface* GetFileIcon(const char* file, bool& isProgram);
  // Ends the run because of an error report: the player exits with 1.
  void QuitAfterReport();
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
  // WM_USER+107, an abandoned worker has ended: it is freed; +93, HTTP
  // commands have ended; +112, package downloads have ended; +108, network-play
  // events wait for the media module. The thumbnail
  // messages (+114 to +117) have no workers yet and are ignored.
  void ProcessThreadMessage(const os::Event& message) override;

  // ---- Workers
  // Posts a private message to the main loop; safe from any thread. False
  // when there is no loop (no display) to post to.
  bool PostMainMessage(uint32_t message, uint64_t wparam = 0, int64_t lparam = 0);
  // Sends the request on a worker thread for the object.
  void StartHttpCommand(NamedDrawingObject* object, const HttpRequest& request) override;
  // The application's folder, the engine's system folder (less its "bin"
  // and "plugin" folders, which hold code), the persistent folder the
  // engine keeps for it and the run's temporary folder; the host of the
  // address it was loaded from.
  GuestPlaces ApplicationPlaces() override;
  // Starts the download of a package on a worker thread (mode 1: download
  // only; 2: then process it); null without an address or when no thread
  // could be started.
  virtual ThreadPreloadPackage* StartDownLoadThread(const char* url, const char* destination, int mode);
  // Main thread, WM_USER+112 (1136): the downloads that have ended are
  // processed (mode 2, when the download worked) and freed.
  void PackageDownloadFinished();

  // The exit code of a posted quit; the main loop ends with it.
  std::optional<int> postedQuitCode;
  // A run-time error report (script error or unhandled exception) was
  // shown: whatever its answer, the run did not go as written.
  bool runTimeErrorReported = false;
  // The folders the path functions resolve, and the global time-outs.
  ContextFolders folders;
  GlobalTimeOuts timeOuts;
  // The timer events; slot 0 of the time-outs drives them once StartTimer
  // found the main window.
  TimerQueue timers{GetSysTime};
  std::string appName;
  // "host:port" of the address the application was loaded from; empty for
  // an application loaded from a file.
  std::string homeHost;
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
  // The pool of shared pictures and the loaders' messages.
  std::unique_ptr<AppImageFiles> imageFiles;
  // The icons of file types and programs.
  FileIconCache fileIconCache;
  // The catalogue of classified classes; made by the first filing.
  std::unique_ptr<ClassifiedCategory> classifiedClassRoot;
  // The application's languages until its settings keep them.
  LanguageTables languages;
  // The font cache: FontNode children in order of making; the count of
  // fonts it made and has not freed; its last permanent font (null: none).
  Dictionary* fontCache = nullptr;  // owned
  int32_t fontCacheCount = 0;
  FontNode* lastPermanentFont = nullptr;
  FontNode* stockFont = nullptr;   // the variable-pitch stock font, in the cache
  Dictionary* fontList = nullptr;  // owned; FontNameNode children
  // The application's character set (a CharSet code; 0: each font's own).
  uint16_t charCodeMode = 0;
  // The colour list and the standard colours (palette-relative words).
  Dictionary* colorDictionary = nullptr;  // owned
  uint32_t colorTable[128] = {};
  // The docking workspace made last and not yet taken apart (null: none).
  NamedObject* currentWorkspace = nullptr;
  // A dock slot whose toolbar changed its size while nothing was redrawn:
  // its dock frame stacks its slots again when a work sheet is next
  // activated (null: none).
  NamedObject* deferredDockSlot = nullptr;
  // "$CursorDic", the stock cursors by entry and the temporary cursor
  // object.
  Dictionary* cursorDictionary = nullptr;  // owned
  WYMCursor* cursorTable[128] = {};
  WYMCursor* tempCursorObject = nullptr;  // owned
  // The stock icons by entry (see kIconTable... in interface_style.h).
  NamedObject* iconTable[64] = {};
  // The 3D probe's findings and the volume bookkeeping of the built-ins.
  LibrarySystemState librarySystem;
  // What the last pick or collision hit.
  PickStruct pickInfo;

 private:
  // Frees the font cache and list, the colour list, the cursors and the
  // temporary cursor object.
  void FreeFontsColorsAndCursors();
  // An exception report is on screen.
  bool exceptionReportOpen_ = false;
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

// Whether `path` lies inside the application's own content folders: its
// folder and the engine's system folder (after ".." steps and symbolic
// links are resolved). Code in object files from anywhere else, such as a
// folder the user browses, is never run: such files are read as data.
bool IsApplicationContent(const char* path);
