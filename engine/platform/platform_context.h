// The platform layer's part of the running engine: the engine-wide input
// state that window objects, events and drawables share (the modifier
// state, the pointer, the last press), the records a drawable's teardown
// clears, and the hooks that only the application model can answer (hints,
// hyperlinks, cursors, the focus window). The application context derives
// from it and fills the hooks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/os/mask1.h"
#include "engine/os/region.h"
#include "engine/platform/display_metrics.h"
#include "engine/platform/drag_record.h"
#include "engine/platform/guest_policy.h"
#include "engine/script/script_context.h"

class Dictionary;
class DrawingComposite;
struct HttpRequest;
class NamedDrawingObject;
class ThreadPreload;
class WinObject;
namespace os {
class Display;
class Window;
struct Event;
}  // namespace os

// Bit of the pop-up flags: hint pop-ups are suppressed.
constexpr uint32_t kPopupHintsSuppressed = 0x1;
// The interaction mode while a drawable drags its window.
constexpr uint16_t kInteractionDragWindow = 21;
// Entries of the stock cursor table.
enum StockCursorEntryIndex : int { kStockPointer = 0, kStockMove4Way = 17, kStockHand = 18, kStockHandPoint = 20 };

class PlatformContext : public ScriptContext {
 public:
  explicit PlatformContext(long nameTableSize = kDefaultNameTableSize);
  ~PlatformContext() override;

  // ---- Hooks of the application model (nothing here; the application
  // context answers them)
  // Hides the hint pop-up of that owner (null: any).
  virtual void HideHintInfo(NamedDrawingObject*) {}
  // Arms the hint pop-up of an object that the cursor entered.
  virtual void HintInfoPending(NamedDrawingObject*) {}
  // Whether the hint pop-up is shown or armed for the object.
  virtual bool HintShownFor(NamedDrawingObject*) { return false; }
  // The application's global script value of that name holds the object
  // (of its own class) / is deleted.
  virtual void SetGlobalObject(const char* /*name*/, NamedObject* /*object*/) {}
  virtual void DeleteGlobal(const char* /*name*/) {}
  // Follows a hyperlink into the named target window or frame; null when
  // it fails.
  virtual NamedDrawingObject* LoadHyperTarget(const char* /*link*/, const char* /*target*/,
                                              NamedDrawingObject* /*source*/) {
    return nullptr;
  }
  // Shows the cursor in the window that holds the object and records the
  // object as the cursor owner.
  virtual void ChangeCursor(NamedDrawingObject* object, NamedObject* /*cursor*/) { cursorOwner = object; }
  // Shows the engine's tool message box with one button: the text (a
  // leading "@" names the "message" entry of that tool information) under
  // the name; answers the button pressed.
  virtual int StartToolMessageDialogue(const char* /*name*/, const char* /*text*/, const char* /*button*/) { return 0; }
  // The "message" page of the tool information of that name; none when
  // there is no such page.
  virtual std::optional<std::string> GetToolMessage(const char* /*name*/) { return std::nullopt; }
  // Deletes every timer event of the object (the application's timers).
  virtual void DeleteTimerEvents(NamedObject*) {}
  // An entry of the application's standard colour table (a colour word);
  // 0, no colour, before an application has one.
  virtual uint32_t StandardColor(int /*entry*/) { return 0; }
  // The window that holds the keyboard focus (null: none of ours), and
  // giving it to a window; SetFocus answers the window that held it.
  virtual os::Window* GetFocus();
  virtual os::Window* SetFocus(os::Window* window);
  // The display's settings changed: its metrics are read again.
  virtual void ReloadDisplayMetrics() {}
  // A top-level window other than the application's own closed.
  virtual void WindowClosed(DrawingComposite*) {}
  // Adds the object to the application's object group of that name, making
  // the group when missing, unless the object is a member already (the
  // application's object groups).
  virtual void JoinObjectGroup(const char* /*group*/, NamedObject* /*member*/) {}
  // Removes the object's item from the group of that name, when both exist.
  virtual void LeaveObjectGroup(const char* /*group*/, NamedObject* /*member*/) {}
  // Every member of the object group of that name, in group order.
  virtual std::vector<NamedObject*> ObjectGroupObjects(const char* /*group*/) { return {}; }
  // The drawable members of the object group of that name, in group order.
  std::vector<NamedDrawingObject*> ObjectGroupMembers(const char* group);
  // The "focus_animation" of the object's interface style; null when none.
  virtual NamedObject* FocusAnimation(NamedDrawingObject* /*object*/) { return nullptr; }

  // ---- Hooks of links and their contents (nothing here; the application
  // context answers them)
  // Searches the file a link names, relative to baseFolder when given, and
  // fetches it when it lies on the internet: true when found, with the
  // local path in `found` and, for a fetched file, its URL in `url`.
  virtual bool SearchLinkFile(const char* /*link*/, NamedObject* /*object*/, const char* /*baseFolder*/,
                              std::string& /*found*/, std::string& /*url*/) {
    return false;
  }
  // The wait cursor for the object while a content loads.
  virtual void ShowWaitingCursor(bool /*show*/, NamedDrawingObject* /*object*/) {}
  // Makes the uninitialised child of `container` that shows a data file:
  // an (animated) image for category 1, a hypertext for text (category 2)
  // and hypertext files, a movie for category 4 (the last three made by
  // the modules that own those classes). Null when it cannot.
  virtual NamedDrawingObject* MakeContentObject(NamedObject* container, const char* path, uint16_t fileType,
                                                uint16_t category);
  // Scrolls a hypertext to the anchor of that name.
  virtual void ScrollToHTAnchor(NamedDrawingObject* hypertext, const char* anchor);

  // The "What is this" help of the object: floating or in the help window,
  // from the help file `path` (null: the application's).
  virtual void WhatIsThis(NamedDrawingObject* /*object*/, bool /*floating*/, const char* /*path*/) {}
  // The application's cursor of that name (its cursor dictionary
  // "$CursorDic"); null when none.
  virtual NamedObject* GetCursor(const char* /*name*/) { return nullptr; }
  // The cursor dictionary itself, which cursors loaded by name join; null
  // while the application has none.
  virtual Dictionary* CursorDictionary() { return nullptr; }
  // The path of the application file of that kind ("cursor", ...) for the
  // object; empty when none is found.
  virtual std::string SearchFile(const char* /*name*/, NamedObject* /*object*/, const char* /*kind*/) { return {}; }
  // Sends a request on a worker thread (which keeps its own copy) for the
  // object; its end raises "OnHTTPFinish" on the object.
  virtual void StartHttpCommand(NamedDrawingObject* /*object*/, const HttpRequest& /*request*/) {}
  // Where the running application is at home (see guest_policy.h): here its
  // working folder, no host.
  virtual GuestPlaces ApplicationPlaces();
  // What the application's scripts may change and where they may send
  // requests; asks the user where the places do not answer.
  bool ScriptMayChange(const char* path) override { return guestPolicy.MayChange(path, ApplicationPlaces()); }
  bool ScriptMaySend(std::string_view address) { return guestPolicy.MaySend(address, ApplicationPlaces()); }
  bool ScriptMayPlay(const std::string& endpoint) { return guestPolicy.MayPlay(endpoint, ApplicationPlaces()); }
  // The modal memo pop-up: edits the memo of the category, starting at
  // `current`; the chosen text, or none when cancelled.
  virtual std::optional<std::string> StartCookieEditDialogue(const char* category, const char* memo,
                                                             const char* current, const char* title,
                                                             const char* help, NamedDrawingObject* object);

  // ---- Hooks of the application kernel (nothing here; the application
  // context answers them)
  // Timer events: `target`'s WhenTimerEvent(code, data) runs after
  // `interval` ms, again and again when `repeat` is not 0. Any thread.
  virtual void AddTimerEvent(uint16_t /*repeat*/, NamedObject* /*target*/, uint32_t /*code*/, void* /*data*/,
                             uint32_t /*interval*/) {}
  // Removes the target's events of that code; a code that is negative as a
  // signed number stands for every code. Any thread.
  virtual void DeleteTimerEvent(NamedObject* /*target*/, uint32_t /*code*/) {}
  // Runs the callback of an expired time-out slot (the message of an
  // expiry carries the slot); a slot outside 0-15 runs every expired one.
  virtual void CheckTimer(int /*slot*/) {}
  // A preload worker has announced its end: the results of the workers
  // that have ended are applied on the main thread. The worker a message
  // names may be gone by then and is not relied on.
  virtual void PreloadFinish(ThreadPreload* /*worker*/) {}
  // A worker thread's result message (WM_USER+93, +107, +112, +114 to
  // +117).
  virtual void ProcessThreadMessage(const os::Event& /*message*/) {}
  // Asks for `region` of `object` (none: the object's own clip region) to
  // be redrawn; requests of the main window are joined into one redraw
  // that UpdateApplication makes.
  virtual void RequestUpdate(NamedDrawingObject* /*object*/, std::optional<os::Region> /*region*/) {}
  // Redraws the joined requests and forgets them; the loops call it before
  // they hand a message to a window.
  virtual void UpdateApplication() {}

  uint32_t GetWindowTextColor() override { return displayMetrics.windowTextColor; }

  // 4 and 5 are the embedded modes, in which a host runs the message loop.
  int16_t appMode = 1;
  bool IsHosted() const { return appMode == 4 || appMode == 5; }
  // Shift, Ctrl and Alt (KeyStatusFlag) as the key messages left them.
  uint32_t modifierState = 0;
  // The keyboard as of the input event being handled (KeyStatusFlag): what
  // events read when they rebuild their flags from the keyboard.
  uint32_t keyboardState = 0;
  // The pointer's last position, and the position of the last button press
  // (which follows the pointer while a button is held), in logical units.
  XY lastPointerPosition{0, 0};
  XY lastPressPosition{0, 0};
  uint32_t popupFlags = 0;

  // The display that the window objects open their windows on; null: none.
  os::Display* display = nullptr;
  // Set by the quit event; the loops end when they see it.
  bool quitRequested = false;

  // The application's main window object; null until it opens.
  WinObject* mainWindow = nullptr;
  // The open pop-up menu, the object clicked to open it and the menu's
  // owner; the menu state's kMenuStateClosing bit is set while it closes.
  DrawingComposite* popupMenu = nullptr;
  NamedDrawingObject* popupMenuTarget = nullptr;
  NamedDrawingObject* popupMenuOwner = nullptr;
  uint32_t menuState = 0;
  // Closes the open pop-up menu and queues it for deletion with the window
  // that holds it (else with the application); nothing without one.
  void DeletePopMenu();
  // Records that point to a drawable; its teardown clears them.
  NamedDrawingObject* cursorOwner = nullptr;
  // The drawable the current cursor was shown for.
  NamedDrawingObject* cursorObject = nullptr;
  // The cursor last shown and the one the wait cursor replaced; a cursor
  // clears them when it goes.
  NamedObject* currentCursor = nullptr;
  NamedObject* waitCursor = nullptr;
  NamedObject* currentEventTarget = nullptr;
  NamedDrawingObject* dragSource = nullptr;
  NamedDrawingObject* draggedObject = nullptr;
  NamedDrawingObject* pendingUpdateRoot = nullptr;
  os::Region pendingUpdateRegion;

  // In drawing modes 2 and 3 an off-screen buffer that reuses a device
  // copies its picture instead of taking over its handles.
  int16_t drawingMode = 0;
  // The display as LoadDisplayMetrics read it.
  DisplayMetrics displayMetrics;
  // The colours windows draw their frames and backgrounds in: the first is
  // the background a window's device starts with, the second the system's
  // window text colour (colour words, red in the low byte).
  uint32_t defaultColors[2] = {0xFFFFFF, 0};
  // The colour selection outlines are drawn in (a colour word); the
  // application sets it with its standard colours.
  uint32_t outlineColor = 0xFFFFFF;
  // The colour of objects that have none of their own.
  RGBA defaultRGBA{0, 0, 0, 255};
  // Holds the last info text a drawable answered.
  std::string infoText;
  // The window object "winDesktop" that stands for the whole screen (see
  // CreateDesktopTop); owned, freed with the context.
  WinObject* desktopWindow = nullptr;

  // ---- Interaction with drawables: blinking, window drags, resize drags
  // The stock cursor of that entry of the table (0 "Pointer"); null while
  // the application's cursors are not loaded.
  virtual NamedObject* StockCursor(int /*entry*/) { return nullptr; }
  // Milliseconds between two blink steps.
  uint32_t blinkInterval = 500;
  // The interaction under way (kInteractionDragWindow while a drawable
  // drags its window; 0 none).
  uint16_t interactionMode = 0;
  // Where the window drag started, in logical units.
  XY dragStartPoint{0, 0};
  // The hit flags of the last pick (bit 0x1: a press hit an object).
  unsigned long pickState = 0;
  // The flags word that picking under the pointer hands to the hit tests
  // (HitFlag bits).
  unsigned long pickFlags = 0;
  // A resize drag: the distance between the pointer and the dragged edges,
  // and the code of the dragged handle.
  XY dragGrip{0, 0};
  uint16_t dragHandle = 0;
  // The hit flags that the last hover over a frame left (CheckHitState's
  // word), and the frame they were taken on (only compared, never used).
  unsigned long hoverHitFlags = 0;
  const NamedDrawingObject* hoverHitObject = nullptr;
  // Set while a child answers its drag style; DragStyle clears it.
  uint8_t dragStyleFlag = 0;
  // The rubber-band rectangle of an outline window drag; x unset (100000)
  // when none is shown.
  XYWH dragRect{100000.0f, 100000.0f, 0, 0};
  // The drag of objects under way (drawable_drag_drop.cpp).
  DragRecord drag;

  // ---- Window drags and the screen
  // Whether the application drags its top-level windows as an outline
  // (bit 0x8 of the application's "app_style"); else they move live.
  virtual bool OutlineWindowDrag() { return false; }
  // Whether Escape closes `window` as the application's own window: its
  // "app_style" lacks NoEscQuit.
  virtual bool EscapeClosesApplicationWindow(const DrawingComposite*) { return false; }
  // Whether the application runs full screen (bit 25 of its options word):
  // its main window covers the screen and the cursor is hidden in it.
  virtual bool IsFullScreenApplication() { return false; }
  // The 1-bit mask of the drag feedback: where its bit is 1 the back buffer
  // is ANDed onto the screen, where it is 0 ORed (MaskedBlitToWindow).
  std::optional<os::Mask1> dragMask;
  // The run's answers about folders and hosts outside the places.
  GuestPolicy guestPolicy;
};

extern PlatformContext* g_platformContext;

// The list editor of a string history that StartCookieEditDialogue runs;
// the controls install it, and without it nothing is chosen.
using CookieEditDialogueFn = std::optional<std::string> (*)(const char* category, const char* memo,
                                                             const char* current, const char* title,
                                                             const char* help, NamedDrawingObject* object);
extern CookieEditDialogueFn g_cookieEditDialogue;
