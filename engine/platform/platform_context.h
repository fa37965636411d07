// The platform layer's part of the running engine: the engine-wide input
// state that window objects, events and drawables share (the modifier
// state, the pointer, the last press), the records a drawable's teardown
// clears, and the hooks that only the application model can answer (hints,
// hyperlinks, cursors, the focus window). The application context derives
// from it and fills the hooks.
#pragma once

#include <cstdint>

#include "engine/geometry/geo_types.h"
#include "engine/os/region.h"
#include "engine/platform/display_metrics.h"
#include "engine/script/script_context.h"

class NamedDrawingObject;
class WinObject;
namespace os {
class Display;
}

// Bit of the pop-up flags: hint pop-ups are suppressed.
constexpr uint32_t kPopupHintsSuppressed = 0x1;

class PlatformContext : public ScriptContext {
 public:
  explicit PlatformContext(long nameTableSize = kDefaultNameTableSize);
  ~PlatformContext() override;

  // The system's window text colour, as LoadDisplayMetrics read it.
  uint32_t GetWindowTextColor() override { return displayMetrics.windowTextColor; }
  // Shows the engine's tool message box with one button: the text (a
  // leading "@" names the "message" entry of that tool information) under
  // the name; answers the button pressed.
  virtual int StartToolMessageDialogue(const char* /*name*/, const char* /*text*/, const char* /*button*/) { return 0; }

  // ---- Hooks of the application model (nothing here; the application
  // context answers them)
  // Hides the hint pop-up of that owner (null: any).
  virtual void HideHintInfo(NamedDrawingObject*) {}
  // Arms the hint pop-up of an object that the cursor entered.
  virtual void HintInfoPending(NamedDrawingObject*) {}
  // Follows a hyperlink into the named target window or frame; null when
  // it fails.
  virtual NamedDrawingObject* LoadHyperTarget(const char* /*link*/, const char* /*target*/,
                                              NamedDrawingObject* /*source*/) {
    return nullptr;
  }
  // Shows the cursor in the window that holds the object and records the
  // object as the cursor owner.
  virtual void ChangeCursor(NamedDrawingObject* object, NamedObject* /*cursor*/) { cursorOwner = object; }
  // The window object under the pointer (null: none), told to the model.
  virtual void SetFocusWindow(WinObject*) {}
  // Deletes every timer event of the object (the application's timers).
  virtual void DeleteTimerEvents(NamedObject*) {}
  // Adds the object to the application's object group of that name, making
  // the group when missing, unless the object is a member already (the
  // application's object groups).
  virtual void JoinObjectGroup(const char* /*group*/, NamedObject* /*member*/) {}

  // 4 and 5 are the embedded modes, in which a host runs the message loop.
  int16_t appMode = 1;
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
  // In drawing modes 2 and 3 an off-screen buffer that reuses a device
  // copies its picture instead of taking over its handles.
  int16_t drawingMode = 0;
  // The display as LoadDisplayMetrics read it.
  DisplayMetrics displayMetrics;
  // The colours windows draw their frames and backgrounds in: the first is
  // the background a window's device starts with, the second the system's
  // window text colour (colour words, red in the low byte).
  uint32_t defaultColors[2] = {0xFFFFFF, 0};
  // The window object "winDesktop" that stands for the whole screen (see
  // CreateDesktopTop); owned, freed with the context.
  WinObject* desktopWindow = nullptr;

  // The application's main window object; null until it opens.
  WinObject* mainWindow = nullptr;
  // Records that point to a drawable; its teardown clears them.
  NamedDrawingObject* cursorOwner = nullptr;
  NamedObject* currentEventTarget = nullptr;
  NamedDrawingObject* dragSource = nullptr;
  NamedDrawingObject* draggedObject = nullptr;
  NamedDrawingObject* pendingUpdateRoot = nullptr;
  os::Region pendingUpdateRegion;
};

extern PlatformContext* g_platformContext;
