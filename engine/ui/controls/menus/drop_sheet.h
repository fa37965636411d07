// DropSheet (script class "DropSheet"): the pop-up window of a drop item, a
// top-level composite that opens beside its item, takes the pointer and
// the keyboard while it shows and closes on a choice, on Escape, on a click
// outside or by script. Menu (script class "Menu") is a sheet whose keys
// move through its menu items.
#pragma once

#include "engine/core/geo_types.h"
#include "engine/platform/drawing_composite.h"

class DropSheet;

// Places a sheet whose parent is a 3D object inside a 3D model; false
// when the parent is none. Set by the 3D scene; null until then.
using ModelSheetPlacement = bool (*)(DropSheet* sheet, WH size, XY& position, XY& anchor);
extern ModelSheetPlacement g_modelSheetPlacement;

// Window styles of an open sheet: a floating one, and the others (a
// pop-up that never takes the focus, keeping what it covers).
constexpr unsigned long kSheetFloatingWindowStyle = 0x100101D;
constexpr unsigned long kSheetWindowStyle = 0x3815;

class DropSheet : public DrawingComposite {
 public:
  DropSheet(unsigned long classId, const char* name, NamedObject* parent);

  void OpenWindow(const char* title, unsigned char adjust) override;
  void CloseWindow() override;
  float MaxConfigureSize() override { return 0; }
  bool WhenKey(unsigned key, const char* text) override;
  // The interface style's sheet border, tiled around the sheet's frame.
  NamedDrawingObject* GetWindowBkgImage(unsigned long* style) override;
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  void Initialize() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  int ActionNotify(NamedObject* source, unsigned short code, void* data) override;
  // The closing animation's end closes the window; the opening one's end
  // lets events in again.
  void KPAnimationStop(KPAnimationInterface* animation) override;

  bool IsOpen() const { return opened_; }
  // Whether this sheet holds the window system's input grab.
  bool HoldsInputGrab() const { return inputGrab_; }
  XY AnchorFraction() const { return anchor_; }

  NamedObject* open_animation = nullptr;   // referenced
  NamedObject* close_animation = nullptr;  // referenced
  NamedObject* open_sound = nullptr;       // referenced
  NamedObject* close_sound = nullptr;      // referenced

 private:
  WH SheetSize();
  XY SheetPosition(const WH& size);
  // Whether the sheet opens silently: a sub-menu in menu mode.
  bool Silent();
  void TakeGrab();
  void ReleaseGrab();
  // A press outside every window of the application closes the chain of
  // sheets this one belongs to.
  bool PressedOutside(WinEventStruct* event);
  void CloseFromOutside();

  XY anchor_{0, 0};
  bool opened_ = false;
  bool inputGrab_ = false;
  bool opening_ = false;  // the opening animation runs
  bool closing_ = false;  // the closing animation runs; the window stays
};

class Menu : public DropSheet {
 public:
  using DropSheet::DropSheet;
  bool WhenKey(unsigned key, const char* text) override;
  // The interface style's menu border, else the sheet border.
  NamedDrawingObject* GetWindowBkgImage(unsigned long* style) override;
};

// The sheet a node is, or null.
DropSheet* DropSheetOf(NamedObject* object);
