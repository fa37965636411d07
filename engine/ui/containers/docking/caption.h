// Caption bars of work sheets: `Caption` (script class "Caption") moves the
// sheet it is attached to and carries the logo, the title, the close,
// maximize and minimize buttons, three buttons for a maximized inner sheet
// and a frame of tool buttons; `CaptionTopLevel` (script class
// "CaptionTopLevel"), the caption of a window-filling sheet, adds eight
// buttons that drive the window list of the workspace inside that sheet.
// The buttons follow the caption arrangement of the interface style.
#pragma once

#include <cstdint>

#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/sashes/sash.h"

class WorkSheet;

// Button codes: each names the style images code - 1 (inactive or
// disabled), code (normal) and code + 1 (highlighted).
enum CaptionButtonCode : int32_t {
  kCapButtonMaximize = 25,
  kCapButtonMinimize = 28,
  kCapButtonClose = 31,
  kCapButtonRestore = 34,
  kCapButtonPrevious = 228,
  kCapButtonList = 231,
  kCapButtonCascade = 234,
  kCapButtonTileAcross = 237,
  kCapButtonTileDown = 240,
  kCapButtonCloseAll = 243,
  kCapButtonMoveMode = 246,
  kCapButtonNext = 249,
};

// Action codes a caption sends to its sheet.
enum CaptionAction : unsigned short {
  kCaptionToolPressed = 31,
  kCaptionClose = 100,
  kCaptionMinimize = 101,
  kCaptionMaximize = 102,
  kCaptionSheetClose = 104,
  kCaptionSheetMinimize = 105,
  kCaptionSheetRestore = 107,
};

// A window button of a caption; to scripts a "ButtonIcon".
class CaptionButton : public ButtonIcon {
 public:
  CaptionButton(unsigned long classId, const char* name, NamedObject* parent);

  const char* GetInfoText() override;
  WH DefaSize() override;
  void LoseFocus() override;
  void GetFocus() override;
  BitmapSpec* GetIcon() override;

  int32_t code = 0;
  // One of the three buttons that act on a maximized inner sheet.
  bool document = false;

 private:
  // The style image of a code, or null.
  BitmapSpec* StyleImage(int32_t slot);
  class Caption* OwnerCaption();
  // Redraws the whole caption when the button has style images, else only
  // the button.
  void RedrawAfterFocus();
};

class Caption : public Sash {
 public:
  Caption(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object side (caption.cpp)
  void Initialize() override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  bool ConfigureChildren(void* arg) override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  bool SizeConfigure(float w, float h, unsigned char apply) override;
  void Show(unsigned char update) override;
  void Hide(unsigned char update) override;
  const char* GetInfoText() override;
  const char* IndexName() override { return "Caption"; }
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  using NamedDrawingObject::DrawSelf;
  // Draws nothing over an iconized sheet; the style's title bar over a
  // sheet of a docking application.
  void DrawSelf(XY& position, WH& size) override;

  // Replaces the title (null keeps it) and shows it in the title object.
  using Frame::SetTitle;
  virtual void SetTitle(const char* text, unsigned char redraw);
  // The active or inactive colours.
  virtual void SetActive(unsigned char active);
  // Shows the maximized inner sheet of `sheetCaption` in this caption: the
  // two titles, its tool buttons and the three sheet buttons.
  virtual void AdoptSheetCaption(Caption* sheetCaption);
  virtual void ReleaseSheetCaption(Caption* sheetCaption);

  // A nameless caption button under `owner`, not saved, with the icon of
  // that name; a positive size sets its sides in pixels.
  CaptionButton* CreateCaptionButton(int32_t buttonCode, const char* iconName, NamedDrawingObject* owner, int size);
  void SetCaptionButtonIcon(CaptionButton* button, const char* iconName, int32_t buttonCode);
  // Frees the tool buttons.
  void ClearToolButtons(unsigned char redraw);
  // Takes the tool buttons of `from` into this caption's tool frame.
  void MoveToolButtons(Caption* from);

  // The sheet the caption lies on, or null.
  WorkSheet* ParentSheet();
  bool OverIconizedSheet();
  // The title object's text shown now.
  const char* ShownTitle();

  CaptionButton* close_button = nullptr;
  CaptionButton* maximize_button = nullptr;
  CaptionButton* minimize_button = nullptr;
  NamedObject* logo = nullptr;         // referenced
  NamedObject* title_image = nullptr;  // referenced
  CaptionButton* sheet_close_button = nullptr;
  CaptionButton* sheet_restore_button = nullptr;
  CaptionButton* sheet_minimize_button = nullptr;
  float tool_x = 0;
  float tool_width = 0;
  Frame* tool_frame = nullptr;

 protected:
  // ---- Layout (caption_layout.cpp)
  void ArrangeBar(bool iconized);
  // The caption's own action target: the attached object, else the parent.
  NamedObject* ActionTarget();
  // The six buttons of every caption.
  void StandardButtons(CaptionButton* (&out)[6]);
  // Shows or hides the caption's parts (the sheet buttons keep theirs).
  virtual void SetPartsHidden(bool hidden);
  void ConnectPart(NamedObject* part);

 private:
  void MakeTitleImage();
  void MakeLogo();
  void PlaceToolFrame(float w, float h);
  void ArrangeIconized(float w, float h, uint16_t arrangement);
  float ArrangeMacOSX(float w, float yW, float yD, float lm);
  float ArrangeClassicMac(float w, float yW, float yD, float lm, float rm);
  float ArrangeWindows(float w, float yW, float yD, float lm);
  void ShowTitleText(const char* text);
};

class CaptionTopLevel : public Caption {
 public:
  CaptionTopLevel(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  bool ConfigureChildren(void* arg) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  void SetTitle(const char* text, unsigned char redraw) override;
  void SetActive(unsigned char active) override;
  void AdoptSheetCaption(Caption* sheetCaption) override;
  void ReleaseSheetCaption(Caption* sheetCaption) override;

  // Places the eight window-list buttons after the title.
  void ArrangeWindowButtons();

  CaptionButton* prev_button = nullptr;
  CaptionButton* next_button = nullptr;
  CaptionButton* list_button = nullptr;
  CaptionButton* cascade_button = nullptr;
  CaptionButton* htile_button = nullptr;
  CaptionButton* vtile_button = nullptr;
  CaptionButton* close_all_button = nullptr;
  CaptionButton* move_mode_button = nullptr;

 protected:
  void SetPartsHidden(bool hidden) override;

 private:
  // The eight buttons in the order previous, next, list, cascade, tile
  // across, tile down, close all, move mode.
  void WindowButtons(CaptionButton* (&out)[8]);
};

// Sets or clears "Hidden" of a drawable part.
void SetPartHidden(NamedObject* object, bool hidden);

// The caption a node is, or null.
Caption* CaptionOf(NamedObject* node);
