/*
 * Builds the find and replace dialogue and carries its requests to the editor. FindTemplate owns
 * the controls and turns button presses into action codes; FindDialog hosts it, receives those
 * codes, and forwards them with a FindRequest to its target, or to its parent when it has none.
 * Cancel closes the window instead. OpenFindDialogue sets the options first, initialises, and then
 * ties the dialogue to the editor, whose deletion clears the target and closes the window.
 */
#include "engine/text/editor/find_dialogue.h"

#include "engine/app/app_context.h"
#include "engine/app/interface_style.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/editor/input_history.h"
#include "engine/text/editor/text_edit_frame.h"
#include "engine/ui/controls/buttons/bitmap_spec.h"
#include "engine/ui/controls/buttons/button_shape.h"
#include "engine/ui/controls/buttons/button_text.h"
#include "engine/ui/controls/label/label.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

// Places and sizes in inches, the plain unit of geometric scalars.
constexpr float kLeftColumn = 0.1f;
constexpr float kFieldColumn = 1.0f;
constexpr float kFieldWidth = 2.0f;
constexpr float kFieldHeight = 0.2f;
constexpr float kFindRow = 0.1f;
constexpr float kReplaceRow = 0.4f;
constexpr float kButtonColumn = 3.9f;
constexpr float kButtonWidth = 1.2f;
constexpr float kCheckBoxRow = 0.8f;
constexpr float kDirectionColumn = 2.4f;
constexpr float kRowStep = 0.3f;
constexpr float kDialogueWidth = 5.2f;
constexpr float kDialogueHeight = 2.0f;

constexpr unsigned long kCheckBoxStyle = kButtonToggle | kButtonShapeAsIcon | kButtonIconDrawOnActive;

bool IsOn(ButtonText* button) { return button && button->IsOn(); }

BitmapSpec* TableIcon(int entry) {
  // Null without an application context, or when the entry is no BitmapSpec.
  return g_appContext ? dynamic_cast<BitmapSpec*>(g_appContext->iconTable[entry]) : nullptr;
}

// A control of the template: made by the engine, initialised with it.
template <class Control>
Control* Made(Control* control, float x, float y) {
  control->flags |= kObjInternal;
  control->x = x;
  control->y = y;
  return control;
}

}  // namespace

// ---- The template ----------------------------------------------------------

FindTemplate::FindTemplate(unsigned long classId, const char* name, NamedObject* parent)
    : Frame(classId, name, parent) {
  bkg_color = PaintSilver();
  show_style |= kShowMultiSel;
}

void FindTemplate::Initialize() {
  // The find field is built whatever the options say, so it serves as the mark that the controls
  // exist and a second call does not build them again.
  if (!findField) BuildControls();
  Frame::Initialize();
  Group();
}

InputHistory* FindTemplate::AddField(const char* caption, const char* name, float y) {
  auto* label = Made(new Label(ClassIdByName("Label"), nullptr, this), kLeftColumn, y);
  label->SetText(caption, 0);
  label->Initialize();
  auto* field = Made(new InputHistory(ClassIdByName("InputHistory"), name, this), kFieldColumn, y);
  field->width = kFieldWidth;
  field->height = kFieldHeight;
  field->Initialize();
  return field;
}

// `placed` is the row to use and is raised for the next button: the third button stands at 0.1 +
// 0.3 * 2 = 0.7 inches.
ButtonText* FindTemplate::AddPushButton(const char* text, int& placed) {
  auto* button = Made(new ButtonText(ClassIdByName("ButtonText"), text, this), kButtonColumn,
                      kFindRow + kRowStep * float(placed++));
  button->text.SetText(text);
  button->width = kButtonWidth;
  button->style = kButtonTextCenter;
  button->shape = kButtonShapeRect;
  button->Initialize();
  button->AddConnect(this, 1);
  return button;
}

// Not connected to the template, unlike the push and direction buttons: its state is read when
// Request gathers the search.
ButtonText* FindTemplate::AddCheckBox(const char* text, int& placed) {
  auto* box = Made(new ButtonText(ClassIdByName("ButtonText"), text, this), kLeftColumn,
                   kCheckBoxRow + kRowStep * float(placed++));
  box->text.SetText(text);
  box->style = kCheckBoxStyle;
  box->shape = kButtonShapeRect;
  box->focus_icon = TableIcon(kIconCheck);
  box->Initialize();
  return box;
}

ButtonText* FindTemplate::AddDirectionButton(const char* text, float y) {
  auto* button = Made(new ButtonText(ClassIdByName("ButtonText"), text, this), kDirectionColumn, y);
  button->text.SetText(text);
  button->style = kCheckBoxStyle;
  button->shape = kButtonShapeRound;
  // The icon table's dot is the mark of the chosen direction.
  button->focus_icon = TableIcon(kIconDot);
  button->Initialize();
  button->AddConnect(this, 1);
  return button;
}

// Each option bit leaves a control out. The counters rise just for controls that are built, so no
// gaps appear: without Replace and Replace All, Cancel moves up to the second row, at 0.4 inches.
// Code that uses an optional control has to allow for a null pointer.
void FindTemplate::BuildControls() {
  findField = AddField("Find what: ", "FindListHistory", kFindRow);
  if (!(options & kFindWithoutReplaceRow)) replaceField = AddField("Replace with: ", "ReplaceListHistory", kReplaceRow);
  int pushed = 0;
  if (!(options & kFindWithoutFindNext)) findNextButton = AddPushButton("Find Next", pushed);
  if (!(options & kFindWithoutReplace)) replaceButton = AddPushButton("Replace", pushed);
  if (!(options & kFindWithoutReplaceAll)) replaceAllButton = AddPushButton("Replace All", pushed);
  cancelButton = AddPushButton("Cancel", pushed);
  int checked = 0;
  if (!(options & kFindWithoutFindNext)) wholeWordBox = AddCheckBox("Match Whole Word", checked);
  if (!(options & kFindWithoutMatchCase)) matchCaseBox = AddCheckBox("Match Case Word Only", checked);
  if (!(options & kFindWithoutRegularExpression)) regularExpressionBox = AddCheckBox("Regular Expression", checked);
  if (!(options & kFindWithoutAllDocuments)) allDocumentsBox = AddCheckBox("Search All Documents", checked);
  if (!(options & kFindWithoutUp)) upButton = AddDirectionButton("Up", kCheckBoxRow);
  if (!(options & kFindWithoutDown)) {
    // Down stands below Up at 1.1 inches, or takes its place at 0.8 when Up is left out.
    downButton = AddDirectionButton("Down", kCheckBoxRow + (upButton ? kRowStep : 0.0f));
    // Searches go down until the user picks Up.
    downButton->SetState(1, 0);
  }
}

// Takes a snapshot of the controls. A check box or button that was not built reads as off, and
// without a replace field the replace text keeps its default.
FindRequest FindTemplate::Request() {
  FindRequest request;
  request.matchCase = IsOn(matchCaseBox);
  request.wholeWord = IsOn(wholeWordBox);
  request.regularExpression = IsOn(regularExpressionBox);
  request.allDocuments = IsOn(allDocumentsBox);
  request.upward = IsOn(upButton);
  if (findField) request.findText = findField->InputText();
  if (replaceField) request.replaceText = replaceField->InputText();
  return request;
}

void FindTemplate::NotifyTarget(unsigned short code) {
  // An explicit target goes first; a template used without one reports to its parent.
  NamedObject* to = notifyTarget ? notifyTarget : ParentObject();
  if (!to) return;
  if (code == kFindCancelAction) {
    to->ActionNotify(this, code, nullptr);
    return;
  }
  // The request lives on this stack frame, so a receiver must copy what it wants to keep after the
  // call.
  FindRequest request = Request();
  to->ActionNotify(this, code, &request);
}

// Makes the two toggles act as a pair, and must be called with one of them. If the click turned
// the chosen button off, it is pressed again, so clicking Down twice leaves Down on. The other
// button is released when it is on.
void FindTemplate::ChooseDirection(ButtonText* changed) {
  ButtonText* other = changed == upButton ? downButton : upButton;
  if (!changed->IsOn()) changed->ButtonPress();
  if (other && other->IsOn()) other->Deselected(1);
}

int FindTemplate::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  // The null test matters: controls left out by the options are null, and a null sender would
  // match one of them.
  if (sender && code == kNotifyPushActivated) {
    const unsigned short action = sender == findNextButton     ? kFindNextAction
                                  : sender == replaceButton    ? kFindReplaceAction
                                  : sender == replaceAllButton ? kFindReplaceAllAction
                                  : sender == cancelButton     ? kFindCancelAction
                                                               : 0;
    // Senders that are none of the four buttons give 0 and go on to the base class.
    if (action) {
      NotifyTarget(action);
      return 0;
    }
  }
  if (sender && code == kNotifyToggleActivated && (sender == upButton || sender == downButton)) {
    ChooseDirection(static_cast<ButtonText*>(sender));
    return 0;
  }
  // Enter in the find field looks for the next match, as Find Next does.
  if (sender && sender == findField && code == kTextLineEnter && findNextButton) {
    NotifyTarget(kFindNextAction);
    return 0;
  }
  return Frame::ActionNotify(sender, code, data);
}

// ---- The dialogue ----------------------------------------------------------

FindDialog::FindDialog(unsigned long classId, const char* name, NamedObject* parent)
    : AppDialogue(classId, name, parent) {}

// The template reads its options while building the controls, so they must be set before its
// Initialize. An existing template is kept when this runs again.
void FindDialog::Initialize() {
  if (!findTemplate) {
    findTemplate = new FindTemplate(ClassIdByName("FindTemplate"), nullptr, this);
    findTemplate->options = options;
    findTemplate->Initialize();
    findTemplate->SetSize(kDialogueWidth, kDialogueHeight);
    findTemplate->notifyTarget = this;
  }
  AppDialogue::Initialize();
}

void FindDialog::BeforeChildClearance() {
  // Undoes the AddRefObject made when the dialogue was opened, while the target is still known.
  if (target) target->SubRefObject(this);
  target = nullptr;
  // The template is a child of this dialogue, so the pointer is dropped before the children are
  // cleared.
  findTemplate = nullptr;
  AppDialogue::BeforeChildClearance();
}

void* FindDialog::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == target) {
    // Cleared before closing, so that a clearance set off by the close does not call SubRefObject
    // on the object that is going.
    target = nullptr;
    CloseFindWindow();
    return &target;
  }
  return AppDialogue::RefObjectDeleted(gone);
}

void FindDialog::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // Follows the editor when another object takes its place; if that is null, requests go to the
  // parent.
  if (old && old == target) target = now;
  AppDialogue::RefObjectChanged(old, now);
}

int FindDialog::ActionNotify(NamedObject* from, unsigned short kind, void* data) {
  if (from && from == findTemplate) {
    if (kind == kFindNextAction || kind == kFindReplaceAction || kind == kFindReplaceAllAction) {
      // Read afresh from the controls; the `data` that came with the notification is not used. The
      // editor sees this dialogue as the sender, not the template.
      FindRequest request = findTemplate->Request();
      if (NamedObject* to = target ? target : ParentObject()) to->ActionNotify(this, kind, &request);
      return 0;
    }
    if (kind == kFindCancelAction) {
      CloseFindWindow();
      return 0;
    }
  }
  return AppDialogue::ActionNotify(from, kind, data);
}

void FindDialog::OpenFindWindow() { OpenWindow(Name(), 1); }

// Stores the pointer and nothing more. The caller must also add this dialogue to the editor's
// references, since BeforeChildClearance takes it off again.
void FindDialog::SetFindTarget(NamedObject* editor) { target = editor; }

void FindDialog::CloseFindWindow() { CloseWindow(); }

FindDialog* OpenFindDialogue(TextEditFrame* editor, bool replace) {
  NamedDrawingObject* holder = editor ? editor->GetViewHolder() : nullptr;
  // An editor without a view holder gives no parent for the dialogue, so none is made and the
  // caller gets null.
  if (!holder) return nullptr;
  auto* dialogue = new FindDialog(ClassIdByName("FindDialog"), "Find Dialog", holder);
  dialogue->SetDynamic();
  // Not modal, so that the user edits while it is open; it goes when its
  // window closes.
  dialogue->style = kDialogStyleFloating;
  dialogue->flags |= kObjMadeByCreateDialog;
  // Has to come before Initialize, which hands the options to the template. 0 leaves nothing out,
  // so the replace dialogue shows the full set of controls.
  dialogue->options = replace ? 0 : kFindOnlyOptions;
  dialogue->win_width = kDialogueWidth;
  dialogue->win_height = kDialogueHeight;
  dialogue->Initialize();
  dialogue->SetFindTarget(editor);
  dialogue->ConfigureChildren(nullptr);
  // Lets the editor tell the dialogue of its deletion or replacement; balanced by SubRefObject in
  // BeforeChildClearance.
  editor->AddRefObject(dialogue);
  dialogue->OpenFindWindow();
  return dialogue;
}

void RegisterFindDialogue() {
  ObjType* frame = RegisteredType("Frame");
  ObjType* dialogue = RegisteredType("Dialogue");
  // Both base classes must be registered beforehand, or nothing happens. Finding "FindDialog"
  // already there makes a repeated call do nothing.
  if (!frame || !dialogue || RegisteredType("FindDialog")) return;
  new MakingClass<FindTemplate>("FindTemplate", frame);
  // Looks the type up by name, so it has to follow the creation of the class above.
  RedeclareAsMade(RegisteredType("FindTemplate"), {"bkg_color", "show_style"});
  new MakingClass<FindDialog>("FindDialog", dialogue);
}
