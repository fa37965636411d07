// AppDialogue: the engine's dialogue box (script class "Dialogue"). A
// top-level window that hands a close reason to a modal caller, presses an
// enter actor on Enter, steps through key actors with the arrow keys, plays
// open and close animations and sounds, and in demonstration mode ignores
// the user's input. Message boxes and the other built-in dialogues are
// AppDialogues made through VCreateDialog; an application's own dialogues
// are script objects of class "Dialogue".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/drawing_composite.h"

class ObjEnvironment;

// Members of the set DialogStyle (bit n = member n).
enum DialogStyleBit : unsigned long {
  kDialogStyleForbidden = 1ul << 0,
  kDialogStyleModal = 1ul << 1,
  kDialogStyleFloating = 1ul << 2,
  kDialogStyleEnableEsc = 1ul << 3,
  kDialogStyleNoTitlebar = 1ul << 4,
  kDialogStyleCustomDialog = 1ul << 5,
  kDialogStyleMessageOnly = 1ul << 6,
  kDialogStyleTransparent = 1ul << 7,
  kDialogStyleShowHelpHint = 1ul << 8,
  kDialogStyleInDemo = 1ul << 9,
  kDialogStyleFixedSize = 1ul << 10,
};

// Values of the enumeration CloseReason.
enum CloseReason : uint16_t {
  kCloseOkay = 0,
  kCloseCancel = 1,
  kCloseRetry = 2,
  kCloseIgnore = 3,
  kCloseIgnoreForever = 4,
  kCloseQuit = 5,
  kCloseReason6 = 6,
};

// Action kinds a dialogue's children send it: 200 to 204 close it.
constexpr unsigned short kActionCloseOkay = 200;
constexpr unsigned short kActionCloseQuit = 204;
// Action kinds an enter actor receives.
constexpr unsigned short kActionEnterArmed = 53;
constexpr unsigned short kActionEnterDisarmed = 54;
constexpr unsigned short kActionEnterUnarmed = 55;
constexpr unsigned short kActionEnterDropped = 56;
// Bits of an enter actor's drawable state.
constexpr unsigned long kStateEnterActor = 0x10000000;
constexpr unsigned long kStateEnterArmed = 0x20000000;
// Object flag of a dialogue made by VCreateDialog.
constexpr unsigned long kObjMadeByCreateDialog = 0x40;

// The ways SetEnterActor treats the armed state.
enum EnterActorMode : unsigned short { kEnterKeepArmed = 0, kEnterArm = 1, kEnterDisarm = 2 };

class AppDialogue : public DrawingComposite {
 public:
  // Without a class id: the script class "Dialogue".
  AppDialogue(const char* name, NamedObject* parent);
  AppDialogue(unsigned long classId, const char* name, NamedObject* parent);

  unsigned long DialogStyle() override { return style; }

  // ---- Life cycle
  void Initialize() override;
  void BeforeChildClearance() override;
  void Clearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  // ---- The window
  // Opens the window, or raises it when it is open already.
  void OpenWindow(const char* title, unsigned char keepOnScreen) override;
  // Closes the window, after the closing animation when there is one.
  void CloseWindow() override;
  void WhenDestroy(WinObject* win) override;
  void KPAnimationStop(KPAnimationInterface* animation) override;
  unsigned long DragStyle() override;
  // Sizes the title bar to the new width before the composite lays out.
  bool SizeConfigure(float w, float h, unsigned char force) override;
  // The height of the built-in title bar; 0 without one.
  float TitleMargin();
  // Waits in `owner`'s modal loop (without one, the application's) until
  // the open dialogue closes. With no user to answer it (the headless back
  // end) it closes at once, keeping its close reason (Cancel unless its
  // scripts set another), and says so on standard error. With the
  // WYM_DIALOG_ANSWER test hook set to a close reason it closes at once
  // with that reason, its title on standard error.
  void RunModal(DrawingComposite* owner);

  // ---- Input
  int ActionNotify(NamedObject* from, unsigned short kind, void* data) override;
  bool WhenKey(unsigned key, const char* text) override;
  int WhenWindowEvent(WinObject* win, int code, WinEventStruct* event) override;

  // ---- Enter actor, key actors, focus records
  void SetEnterActor(NamedDrawingObject* actor, unsigned char redraw, unsigned short mode);
  NamedDrawingObject* GetCurrentNotifier() { return currentNotifier; }
  // Appends an object of the dialogue's subtree to the key actors (with
  // enterActor it also becomes the armed enter actor); others are ignored.
  void RegisterKeyActor(NamedDrawingObject* object, bool enterActor);
  void ClearFocusRecord(NamedObject* object) override;
  virtual void ClearChildrenFocusRecord(NamedDrawingObject* object);

  // ---- Info frame
  virtual void CreateInfoFrame();
  virtual void DeleteInfoFrame();

  // The dialogue's only child of class "Frame" other than the title bar;
  // null with CustomDialog, with none or with more than one.
  NamedDrawingObject* ContentFrame();

  char* title = nullptr;  // owned
  unsigned long style = kDialogStyleModal;
  NamedDrawingObject* currentNotifier = nullptr;
  NamedDrawingObject* titleBar = nullptr;
  NamedDrawingObject* infoButton = nullptr;
  NamedDrawingObject* closeButton = nullptr;
  NamedDrawingObject* logo = nullptr;
  NamedDrawingObject* caption = nullptr;
  // The blinking "@ClickForHelp" of the style ShowHelpHint.
  NamedDrawingObject* helpHint = nullptr;
  NamedDrawingObject* infoFrame = nullptr;
  char* settingsName = nullptr;  // owned
  char* action_file = nullptr;   // owned
  NamedDrawingObject* enterActor = nullptr;
  std::vector<NamedDrawingObject*> keyActors;
  size_t keyCursor = 0;
  uint16_t closeReason = kCloseCancel;
  // Counted references.
  NamedObject* open_animation = nullptr;
  NamedObject* close_animation = nullptr;
  NamedObject* open_sound = nullptr;
  NamedObject* close_sound = nullptr;

 private:
  void initDialogue();
  bool IsModal() const { return style & (kDialogStyleForbidden | kDialogStyleModal); }
  bool TakeOverCheck(int code, WinEventStruct* event);
  void HandleCharacter(WinObject* win, WinEventStruct* event);
  void EscapeWithHandler();
  void PressKeyActor(NamedDrawingObject* actor);
  void StepKeyActor(bool forward);
  void PressShortcut(unsigned key);
  void FrontMainWindow();
  void DropReference(NamedObject*& slot);

  // The composite whose modal loop waits for this dialogue.
  DrawingComposite* loopOwner_ = nullptr;
};

// The title bar (logo, caption, Info and close buttons) and the frame of
// the content are controls, which install these when they register.
struct DialogueTitleBarHooks {
  // Builds the bar under a dialogue that has none.
  void (*make)(AppDialogue& dialogue) = nullptr;
  // Sizes and places the bar for a dialogue `width` wide.
  void (*arrange)(AppDialogue& dialogue, float width) = nullptr;
  // Gives the dialogue's content frame the border of a dialogue.
  void (*borderContent)(NamedDrawingObject& content) = nullptr;
};
extern DialogueTitleBarHooks g_dialogueTitleBar;

// Whether a real (not replayed) event still reaches a dialogue in
// demonstration mode: every code except buttons, keys, cursor enter and
// leave, moves and the wheel, and characters other than Esc.
bool PassesDemoFilter(int code, WinEventStruct* event);

// Wraps `content` in a dialogue (or takes `content` when it is a
// "Dialogue"), opens it and, for a modal style, runs `owner`'s modal loop
// until it closes: the close reason; 0 for a non-modal dialogue. A settings
// name ("memo" of scripts) that is not a plain file name is not used.
unsigned short VCreateDialog(DrawingComposite* owner, NamedObject* content, const char* title, const char* settingsName,
                             unsigned long style, WH& size, ObjEnvironment* environment);

// Reads the dialogue class `name` from its spec file ("<name>.dlg", a class
// derived from "Dialogue"), makes one under `owner`, titled `title` when
// given, and opens it without waiting: the dialogue; null when the file
// cannot be read or makes no dialogue.
AppDialogue* CreateAppDialogue(const char* name, const char* title, NamedObject* owner);

// The files an info frame tries, in order, for a dialogue's settings name
// ("dialogue" without one); a name that is not a plain, bounded file name
// only gets the "no help" page.
std::vector<std::string> InfoFileChain(const char* settingsName);
