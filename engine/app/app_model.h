// AppModel: the application object, the root of the running application's
// object tree and its main top-level window (script class "AppModel"). It finds the engine's folders,
// loads the application file, opens the main window, runs the main loop and
// quits. One exists; the context holds it as `appModel` and frees it when
// the context goes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/drawing_composite.h"

class Dictionary;
class FontNode;
class LanguageSpec;
class RunTimeLimit;
class ThreadPreload;
class ObjectClipboard;
namespace os {
class Display;
struct Event;
}  // namespace os

// Bits of `modelFlags`.
enum AppModelFlag : uint32_t {
  kModelClearingSounds = 0x1,
  kModelHintHidden = 0x2,
  kModelInEmergency = 0x4,
};

// Bits of `appStyle` (the flag set "AppStyle").
// 0x8 has no script name: windows are dragged as an outline, not live.
enum AppStyleBit : uint32_t {
  kAppNoEscQuit = 0x1,
  kAppUse3DAcc = 0x2,
  kAppSaveRegistry = 0x4,
  kAppOutlineWindowDrag = 0x8
};

// Draw-state bit: the application file could not be loaded.
constexpr unsigned long kDrawStateLoadFailed = 0x10000ul;

// The answers of "OnDisplayUnmatch" (the enumeration "DisplayChange").
enum DisplayChange : int { kDisplayDontCare = 0, kDisplayQuitIfNoMatch = 1, kDisplayNearest = 2, kDisplayConfirm = 3 };

// The environment change sent to every drawable when the application's
// "scalar_unit" changed: lengths are written again in the new unit.
constexpr unsigned short kEnvironmentScalarUnit = 3;

// Window style bit: the composite is deleted once its window closed.
constexpr unsigned long kCompositeStyleDeleteOnClose = 1ul << 21;

// Whether the destruction of the application's window quits; code that
// re-creates the window clears it for that moment.
extern bool g_quitOnMainWindowClose;

class AppModel : public DrawingComposite {
 public:
  explicit AppModel(const char* name);
  AppModel(unsigned long classId, const char* name);
  ~AppModel() override;

  // ---- Start-up
  // Takes the application file from the command line (blanks and one pair
  // of quotes cut off; a leading "My Documents", "Desktop" or
  // "Application Data" is the user's folder), becomes the context's
  // application object and fills the folders the context lacks.
  virtual void AppInitialize(const char* commandLine);
  // Opens the display, loads the application and runs the main loop until
  // the application quits.
  virtual void StartApplication();
  // `how` 0 and 1 reload a running application (1 closes the old window
  // first); 2 and more load for the first time. False when the file could
  // not be loaded.
  virtual bool LoadApplication(const char* path, unsigned short how);
  // The error definitions and the empty error log of the system folder.
  virtual void LoadAppResources();
  // The engine-made default font: "Arial", else "Times New Roman".
  void CreateAppDefaFont();
  virtual NamedDrawingObject* CreateDefaultApplication() { return nullptr; }

  // ---- The display and the main window
  // Opens the display (X11, else headless) unless the context has one, reads
  // its metrics and wraps the desktop; the display's loop then carries the
  // time-outs and the preload wake-ups, and the object clipboard is attached
  // to its clipboard.
  void OpenDisplay();
  // The object clipboard of the open display; null before it opens.
  ObjectClipboard* Clipboard() { return clipboard_.get(); }
  // Keeps the window's position and size for a later opening.
  void CloseWindow() override;
  // The destruction of the main window quits (unless the window is being
  // re-created).
  void WhenDestroy(WinObject* window) override;
  // Another top-level window closed: one marked for it is deleted, and the
  // application forgets a window drawn inside its own as its focus and grab
  // window.
  void WindowClosed(DrawingComposite* closed);
  // The application's own window: this object's, or the loaded window
  // object that stands for it.
  bool IsApplicationWindow(const NamedDrawingObject* window) const {
    return window && (window == this || window == contentWindow_);
  }

  // ---- Settings
  // Takes what the persistent settings entry remembers (when it was read
  // from its file): languages, window place and size, hint delay, font
  // scale, application style, unit and title; also into the context's
  // settings when those are another object.
  void GetAppRegistry();
  // Stores the application's settings into the persistent entry, which
  // SaveRegistry writes.
  void SetAppRegistry();
  // A new "internet_path" splits into the settings' address (scheme and
  // host) and the context's internet path; a new "scalar_unit" is told to
  // every drawable, and the application redrawn when one of them took it.
  void WhenAttributeChanged(void* member) override;
  // The window's title: `text`, else the "title" attribute, else the name.
  void SetAppTitle(const char* text);
  unsigned long Background() const { return backgroundColor; }

  // ---- Clearing away
  // Frees the loaded application (children, scripts, timer events, paths)
  // so that another can be loaded into this object.
  void ClearEnvironment();
  void BeforeChildClearance() override;
  void Clearance() override;

  // ---- The main loop (one pass: HandleEmergency, then one message)
  virtual void DispatchEvents();
  // The kernel's work of every pass: the deletion queue, then one step of
  // every running script. Not re-entered.
  virtual void HandleEmergency();
  // Handles one message of the loop: a private message of the engine here,
  // any other through the window it belongs to. With a timer message, a
  // waiting message of the window system is taken into `held`.
  void HandleMessage(const os::Event& message, std::optional<os::Event>& held);

  // ---- The display mode
  // The settings' wish against the screen: calls "OnDisplayUnmatch" when the
  // wish differs and acts on its answer. Zero stands for "no wish".
  void CheckDisplayMode(int width, int height, int colorMode);
  // Asks first when `confirm` is set: "Ignore" keeps the mode, "Quit" quits.
  void ChangeDisplayMode(int width, int height, int bits, bool confirm);

  // ---- Files
  // The file an application names, opened for reading ("rb"): a special
  // folder name is made real; a name with '%' lies in the system folder;
  // an absolute one opens as it is; a relative one is looked for with and
  // without `subFolder` in the first folder, the base folder, the folder
  // of the object's source and the system folder ('@' names first in the
  // language folders "lang/<language>", '#' names in the style folders
  // "icon/<style>"). When nothing opens, the packed form of the extension
  // is tried ("pic.bmp" as "pic.yd01"). `found` receives the path opened
  // (empty when none). A plain name that none of the folders holds is
  // fetched from the application's web site when it has one; `downloaded`
  // then becomes true.
  FILE* SearchFile(const char* name, std::string& found, NamedObject* object, const char* subFolder,
                   const char* firstFolder, const char* baseFolder, bool* downloaded, ThreadPreload* preload);
  // "<working>/<folder>/<name>", else the same in the system folder.
  FILE* OpenAppFile(const char* name, const char* folder, const char* mode);

  // ---- Languages
  // Makes `language` the native one: its dictionary is read from
  // "lang/<name>/dictionary" of the working folder, else of the system
  // folder, and its font becomes the default font.
  void SetNativeLanguage(LanguageSpec* language);
  // The same for the reference language; nothing while the reference and
  // native languages are one object. Fonts stay.
  void SetReferenceLanguage(LanguageSpec* language);
  // Sets the native language, first copying its language pack from a
  // CD or DVD when its dictionary is missing and `askForDisk` is set;
  // false when the user gave up.
  bool InstallLanguage(LanguageSpec* language, bool askForDisk);
  // Adds the pairs of a translation file to `dictionary`; false when it
  // cannot be opened.
  static bool LoadTranslationDictionary(const char* path, Dictionary* dictionary);

  // ---- Hyperlinks, help pop-ups and hints (app_model_links.cpp)
  // Follows a link from `source` into the target that `target` names
  // ("main.info" from the source upwards) or the nearest frame that shows
  // links. A link "!action rest" runs the action: "quit" quits, any other
  // raises "OnAction" with the action and the rest as the link; a web page
  // opens outside the engine. Answers the object that took the link, or
  // null.
  NamedDrawingObject* LoadHyperTarget(const char* link, const char* target, NamedDrawingObject* source);
  // Shows the help pop-up of `object` next to it: the content `spec` when
  // given, else the object's help text ("#<width>text" gives the width in
  // points, 300 without). `flag` makes the pop-up stay (window style bit 3).
  void WhatIsThis(NamedObject* object, uint8_t flag, const char* spec);
  // Hints: pending after the pointer entered an object (shown after the
  // context's hint delay, at once when a hint was hidden less than 500 ms
  // ago), shown, hidden (null: any).
  void HintInfoPending(NamedDrawingObject* object);
  void PopupHintInfo(NamedDrawingObject* object);
  void HideHintInfo(NamedDrawingObject* object);
  // In a window-wrapping application ("WinWrapper") the top-level windows
  // are placed in rows from the top left, 4 pixels apart, a new row when a
  // row reaches the display's width; otherwise the composite's own layout.
  bool ConfigureChildren(void* data) override;
  // Stops the hint time-outs and forgets the hint records.
  void ForgetHints();
  // Records the first exception of the run; later ones keep it.
  void LogException(uint32_t code, void* data);

  NamedDrawingObject* hintTarget = nullptr;
  NamedDrawingObject* pendingHintTarget = nullptr;
  NamedDrawingObject* hintOwner = nullptr;
  DrawingComposite* hintWindow = nullptr;  // "$_helper", a child of the application
  uint32_t exceptionCode = 0;
  void* exceptionData = nullptr;

  LanguageSpec* nativeLanguage = nullptr;
  LanguageSpec* refLanguage = nullptr;
  // "<folder>/lang/<language>" of the dictionaries read; empty when none.
  std::string nativeLanguageFolder;
  std::string refLanguageFolder;

  std::string programFolder;
  std::string appFile;
  std::string loadedFile;
  char* title = nullptr;  // owned
  int16_t charCodeMode = 0;
  int16_t scalarUnit = 2;
  uint32_t modelFlags = 0;
  uint32_t appStyle = 0;
  char* internetAddress = nullptr;  // owned; script attribute "internet_path"
  uint32_t backgroundColor = 0;
  // The failed load's frame was shown: the run ends with status 1.
  bool loadFailed = false;
  // No application file was given and none was made: the request for one
  // was shown instead of a run.
  bool fileRequested = false;
  // With a limit, StartApplication ends the run that many milliseconds
  // after the application was loaded (see RunTimeLimit).
  std::optional<uint32_t> runTimeLimitMs;
  // The run was ended by its limit.
  bool TimedOut() const;

 private:
  void initialize();
  void CloseDisplay();
  // Stops watching the run's time, keeping whether it ran out.
  void StopRunTimeLimit();
  // The hint container "$_helper" showing the object's hint file, else its
  // info text; opened below the pointer. Null when there is nothing to show.
  DrawingComposite* MakeHintWindow(NamedDrawingObject* object);
  void ShowLoadFailure(const char* path);
  void EndFailedLoad();
  void ShowAboutFrame();
  // `loaded` is what the application file made; when it is a window object
  // of its own, it is the application's window and this object opens none.
  void OpenMainWindow(NamedObject* loaded);

  std::unique_ptr<os::Display> display_;
  // The loaded window object that stands for the application's window:
  // its closing quits. Only compared, never followed.
  const DrawingComposite* contentWindow_ = nullptr;
  std::unique_ptr<RunTimeLimit> runTimeLimit_;  // watches display_'s loop
  bool timedOut_ = false;
  std::unique_ptr<ObjectClipboard> clipboard_;
  FontNode* stockFont_ = nullptr;  // owned; the default font without a font cache
};

// The bits of a colour-depth code: 1 gives 4, 2 gives 8, 3 gives 16, 4
// gives 24, 5 gives 32, anything else 0.
int ColorDepthBits(int16_t code);

// Raises "OnHyperLink" on the target with "action" and "link" (null when
// empty); true when its handler answered true.
bool HyperLinkEvent(NamedObject* target, const char* action, const char* link);
// Raises "OnAction" with "action" and "link" on the nearest object from
// `object` upwards whose class handles it; false when none does.
bool RaiseOnActionEvent(NamedObject* object, const char* action, const char* link);
// The width (points) and text of a help pop-up: "#<digits>text" gives the
// digits and the text after them, anything else 300 and the whole text.
struct HelpPopup {
  int width;
  std::string text;
};
HelpPopup ParseHelpText(const std::string& help);
// The pop-up's object text for `help`, the text escaped so that it stays
// the hypertext's text.
std::string HelpPopupSource(const HelpPopup& help);

// Quits the application: closes its window and sets the quit flag; the
// main loop returns at the end of its pass and the player deletes the
// context. Hosted, the host is asked instead.
void QuitApplication(AppModel* application);

// Registers the value types and classes of the application: the script
// class "AppModel" with its methods.
void InitializeAppClasses();
