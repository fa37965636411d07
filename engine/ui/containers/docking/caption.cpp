/*
 * Builds a caption's title, logo, buttons and tool frame, draws them active or inactive, and turns
 * clicks on them into action codes for a work sheet. Initialize makes the parts that are still
 * missing and connects them, so that a press comes back to ActionNotify with the button as sender
 * and goes on to ActionTarget. ConfigureChildren lays the parts out, among other times when the
 * size changes. AdoptSheetCaption and ReleaseSheetCaption work as a pair: one brings the title and
 * tool buttons of an inner sheet into this caption, the other hands the buttons back.
 * CaptionTopLevel deals with its own eight buttons first and leaves the rest to Caption.
 */
#include "engine/ui/containers/docking/caption.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/core/core_context.h"
#include "engine/core/memory.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/win_constants.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/work_sheet.h"
#include "engine/ui/containers/docking/workspace.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/buttons/bitmap_spec.h"
#include "engine/ui/controls/buttons/button_shape.h"
#include "engine/ui/controls/label/label.h"

using dock_units::U;

namespace {

// The application colour table's entry, 0 without an application.
uint32_t ColourEntry(int entry) { return g_appContext ? g_appContext->colorTable[entry] : 0; }

// Entries of the caption colours: background, button face and title
// colour, each active then inactive.
constexpr int kCaptionBackground = 42;
constexpr int kCaptionButtonFace = 44;
constexpr int kCaptionTitleColour = 46;
constexpr float kTitleFontSize = 16;
constexpr int32_t kTitleFontWeight = 800;

}  // namespace

// Changes only the style bit: nothing is laid out or redrawn here, so a caller that needs the
// change on screen follows with UpdateSelf. An object that is not drawable is passed over, which
// lets callers hand in button slots unchecked.
void SetPartHidden(NamedObject* object, bool hidden) {
  NamedDrawingObject* drawable = DrawableOf(object);
  if (!drawable) return;
  if (hidden)
    drawable->draw_style |= kDrawStyleHidden;
  else
    drawable->draw_style &= ~kDrawStyleHidden;
}

namespace {

// Whether the application's windows and sheets move as outlines; the
// move-mode button switches it.
void SetOutlineDrag(bool on) {
  // Without an application, or with a model of another type, the switch has no effect.
  auto* model = g_appContext ? dynamic_cast<AppModel*>(g_appContext->appModel) : nullptr;
  if (!model) return;
  if (on)
    model->appStyle |= kAppOutlineWindowDrag;
  else
    model->appStyle &= ~static_cast<decltype(model->appStyle)>(kAppOutlineWindowDrag);
}

}  // namespace

Caption* CaptionOf(NamedObject* node) { return dynamic_cast<Caption*>(node); }

// ---- CaptionButton --------------------------------------------------------------------

CaptionButton::CaptionButton(unsigned long classId, const char* name, NamedObject* parent)
    : ButtonIcon(classId, name, parent) {}

// Null when the button's direct parent is not a caption, which CreateCaptionButton permits through
// its `owner` argument; callers test for it.
Caption* CaptionButton::OwnerCaption() { return CaptionOf(NamedObjectOf(parent)); }

BitmapSpec* CaptionButton::StyleImage(int32_t slot) {
  return g_appContext ? dynamic_cast<BitmapSpec*>(g_appContext->GetStyleImage(slot, this)) : nullptr;
}

// A window button and its counterpart for the inner sheet share one code, so `document` chooses
// between the "@W" and "@D" texts. The window-list buttons have other codes and reach the default
// case.
const char* CaptionButton::GetInfoText() {
  switch (code) {
    case kCapButtonMaximize:
      return document ? "@DMaximize" : "@WMaximize";
    case kCapButtonMinimize:
      return document ? "@DMinimize" : "@WMinimize";
    case kCapButtonClose:
      return document ? "@DClose" : "@WClose";
    case kCapButtonRestore:
      return document ? "@DRestore" : "@WRestore";
    default:
      return DrawingButton::GetInfoText();
  }
}

// With a style picture the size comes from ButtonIcon; without one it is 12 by 12 units plus the
// margins of the button's shape.
WH CaptionButton::DefaSize() {
  if (StyleImage(code)) return ButtonIcon::DefaSize();
  WH size{U(12), U(12)};
  AddShapeMargins(shape, size, this);
  return size;
}

// In GetIcon the picture of one button depends on the phases of its neighbours, so a focus change
// can alter the whole group and the caption is redrawn. Without style pictures that link does not
// exist and the button alone is enough.
void CaptionButton::RedrawAfterFocus() {
  Caption* owner = OwnerCaption();
  if (owner && StyleImage(code))
    owner->UpdateSelf(0);
  else
    UpdateSelf(0);
}

void CaptionButton::GetFocus() {
  ButtonIcon::GetFocus();
  // Only an idle button becomes focused, so a pressed phase is not overwritten.
  if (phase == kPhaseIdle) phase = kPhaseFocused;
  RedrawAfterFocus();
}

void CaptionButton::LoseFocus() {
  ButtonIcon::LoseFocus();
  phase = kPhaseIdle;
  Caption* owner = OwnerCaption();
  // On a cursor-leave event Caption::WhenEvent looks at the holder's pointerChild to decide
  // whether to hide the buttons of an iconized sheet. Naming the caption here keeps the button
  // just left from still counting as the child under the pointer, which would leave the buttons
  // showing.
  if (owner && owner->OverIconizedSheet())
    if (auto* window = dynamic_cast<DrawingComposite*>(GetViewHolder())) window->pointerChild = owner;
  RedrawAfterFocus();
}

// Picks one of three neighbouring style images; for the close button, code 31, they are 30 dim, 31
// normal and 32 light. The tests run in order of precedence: inert, iconized or inactive sheet,
// pushed level, toggle, group highlight, and last the button's own phase.
BitmapSpec* CaptionButton::GetIcon() {
  BitmapSpec* normal = StyleImage(code);
  if (!normal) return ButtonIcon::GetIcon();
  BitmapSpec* dim = StyleImage(code - 1);
  BitmapSpec* light = StyleImage(code + 1);
  // An interface style may lack the dim or light picture; the normal one then stands in.
  auto or_normal = [normal](BitmapSpec* picture) { return picture ? picture : normal; };
  if (style & kButtonInert) return or_normal(dim);
  Caption* owner = OwnerCaption();
  // The state of the sheet goes before that of the button: on an inactive sheet even a pushed or
  // focused button stays dim.
  if (WorkSheet* sheet = owner ? owner->ParentSheet() : nullptr) {
    if (sheet->IsIconized()) return or_normal(light);
    if (!sheet->IsActive()) return or_normal(dim);
  }
  if (level >= 0.5f) return or_normal(light);
  if (style & kButtonToggle) return normal;
  // Buttons light up in groups: the window-list buttons form one, the standard buttons of the
  // caption the other. Focus on minimize, for example, also lights maximize and close.
  if (owner) {
    const bool standard = code == kCapButtonMaximize || code == kCapButtonMinimize || code == kCapButtonClose ||
                          code == kCapButtonRestore;
    bool lit = false;
    // The move-mode button is not in this group; as a toggle it has already returned above.
    if (auto* top = dynamic_cast<CaptionTopLevel*>(owner); top && !standard) {
      for (CaptionButton* b : {top->prev_button, top->next_button, top->list_button, top->cascade_button,
                               top->htile_button, top->vtile_button})
        lit = lit || (b && b->phase == kPhaseFocused);
      // The close button counts in any phase but idle, the others only while focused. So a pressed
      // close button keeps its group lit, while a pressed maximize button no longer lights its
      // neighbours and is itself lit by the last line of the method.
      lit = lit || (top->close_all_button && top->close_all_button->phase != kPhaseIdle);
    } else if (standard) {
      for (CaptionButton* b : {owner->maximize_button, owner->minimize_button, owner->sheet_close_button,
                               owner->sheet_restore_button, owner->sheet_minimize_button})
        lit = lit || (b && b->phase == kPhaseFocused);
      lit = lit || (owner->close_button && owner->close_button->phase != kPhaseIdle);
    }
    if (lit && light) return light;
  }
  return (phase == kPhaseFocused || phase == kPhasePressed) ? or_normal(light) : normal;
}

// ---- Caption: object side --------------------------------------------------------------

Caption::Caption(unsigned long classId, const char* name, NamedObject* parent) : Sash(classId, name, parent) {
  Sash::style = kMoveSash;
  // The two bits belong to WhenEvent, which answers double clicks, and to GetInfoText, which
  // supplies a file path as the hint.
  draw_style |= kDrawStyleDoubleClick | kDrawStylePopHint;
}

WorkSheet* Caption::ParentSheet() { return WorkSheetOf(NamedObjectOf(parent)); }

bool Caption::OverIconizedSheet() {
  WorkSheet* sheet = ParentSheet();
  return sheet && sheet->IsIconized();
}

NamedObject* Caption::ActionTarget() { return attached_to ? attached_to : NamedObjectOf(parent); }

// Makes the caption the receiver of the part's notifications; ActionNotify then tells the parts
// apart by the sender pointer.
void Caption::ConnectPart(NamedObject* part) {
  if (part) part->AddConnect(this, 1);
}

CaptionButton* Caption::CreateCaptionButton(int32_t buttonCode, const char* iconName, NamedDrawingObject* owner,
                                            int size) {
  auto* button = new CaptionButton(ClassIdByName("ButtonIcon"), nullptr, owner);
  button->flags |= kObjInternal;
  button->SetText(iconName, false);
  // Set before Initialize, because DefaSize and GetIcon choose the style picture by this code.
  button->code = buttonCode;
  button->draw_style |= kDrawStyleCursorSensitive;
  // Pixel lengths are stored as an offset from kGeoPixelZero, so a size of 16 becomes
  // kGeoPixelZero + 16. A size of 0 leaves width and height as the constructor set them.
  if (size > 0) {
    button->width = kGeoPixelZero + float(size);
    button->height = kGeoPixelZero + float(size);
  }
  button->Initialize();
  return button;
}

// Code and icon name change together, since the code selects the style picture and the named icon
// serves where there is none. What a press does is unaffected: ActionNotify compares pointers, so
// maximize_button still sends kCaptionMaximize after its code changes from 25 to 34. The caller
// has to redraw.
void Caption::SetCaptionButtonIcon(CaptionButton* button, const char* iconName, int32_t buttonCode) {
  if (!button) return;
  button->code = buttonCode;
  button->SetText(iconName, false);
}

void Caption::MakeTitleImage() {
  auto* label = new Label(ClassIdByName("Label"), nullptr, this);
  label->flags |= kObjInternal;
  // The first text is the title of the parent frame; the caption's own title is used only when the
  // parent is not a frame.
  Frame* up = FrameOf(parent);
  const char* text = up ? up->TitleString() : TitleString();
  label->SetText(text ? text : "", false);
  label->text.font_size = int32_t(kTitleFontSize);
  label->text.font_weight = kTitleFontWeight;
  // A starting colour; SetActive replaces it when the colour table has a non-zero title colour.
  label->color = ColourEntry(1);
  label->Initialize();
  label->draw_style |= kDrawStylePickDisable;
  title_image = label;
  // This reference is given back in BeforeChildClearance, and RefObjectDeleted clears the pointer
  // if the label goes first.
  label->AddRefObject(this);
  ConnectPart(label);
}

void Caption::MakeLogo() {
  auto* icon = new ButtonIcon(ClassIdByName("ButtonIcon"), nullptr, this);
  icon->flags |= kObjInternal;
  icon->SetText("WYMLogo", false);
  icon->Initialize();
  logo = icon;
  icon->AddRefObject(this);
  ConnectPart(icon);
}

// Makes only parts whose slot is still null, so parts assigned beforehand are kept and a repeated
// call adds no duplicates.
void Caption::Initialize() {
  bkg_style |= kBkgSolid;
  // Repeats the constructor's setting, so a style assigned between construction and this call does
  // not last.
  Sash::style = kMoveSash;
  draw_style &= ~kDrawStyleNonClient;
  if (!title_image) MakeTitleImage();
  if (!logo) MakeLogo();
  const struct {
    CaptionButton** slot;
    int32_t code;
    const char* icon;
    bool document;
  } buttons[] = {
      {&sheet_close_button, kCapButtonClose, "Close", true},
      {&sheet_minimize_button, kCapButtonMinimize, "Minimize", true},
      {&sheet_restore_button, kCapButtonRestore, "Restore", true},
      {&close_button, kCapButtonClose, "Close", false},
      {&minimize_button, kCapButtonMinimize, "Minimize", false},
      {&maximize_button, kCapButtonMaximize, "Maximize", false},
  };
  for (const auto& b : buttons) {
    if (*b.slot) continue;
    CaptionButton* button = CreateCaptionButton(b.code, b.icon, this, 0);
    button->document = b.document;
    button->draw_style |= kDrawStylePopHint;
    // The three inner-sheet buttons stay hidden until AdoptSheetCaption reveals them.
    if (b.document) button->draw_style |= kDrawStyleHidden;
    ConnectPart(button);
    *b.slot = button;
  }
  if (!tool_frame) {
    tool_frame = new Frame(ClassIdByName("Frame"), nullptr, this);
    tool_frame->layout = kLayHorizontal | kLayUseMaxW;
    tool_frame->hspacing = kGeoPixelZero + 2;
    tool_frame->Initialize();
  }
  // The base class runs last, when the parts already exist.
  Sash::Initialize();
}

// `member` is the address of the field about to change. The outgoing logo or title is disconnected
// first, so it stops notifying a caption that no longer shows it.
bool Caption::AllowAttrChange(void* member, TaggedValue& newValue) {
  if (member == &logo && logo) logo->Disconnect(this);
  if (member == &title_image && title_image) title_image->Disconnect(this);
  return Frame::AllowAttrChange(member, newValue);
}

// Returns the references taken in MakeLogo and MakeTitleImage before the children are cleared
// away.
void Caption::BeforeChildClearance() {
  for (NamedObject* part : {logo, title_image})
    if (part) part->SubRefObject(this);
  Sash::BeforeChildClearance();
}

// Clears whichever pointer names the deleted object, so none is left dangling. The tests on `gone`
// keep a null argument from matching an empty slot.
void* Caption::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** part : {&logo, &title_image})
    if (gone && *part == gone) {
      *part = nullptr;
      // For the two referenced parts the address of the cleared field is returned and the base
      // class is not asked; buttons and the tool frame go on to it.
      return part;
    }
  CaptionButton** buttons[] = {&close_button,       &maximize_button,      &minimize_button,
                               &sheet_close_button, &sheet_restore_button, &sheet_minimize_button};
  for (CaptionButton** button : buttons)
    if (gone && *button == gone) *button = nullptr;
  if (gone && gone == tool_frame) tool_frame = nullptr;
  return Sash::RefObjectDeleted(gone);
}

void Caption::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** part : {&logo, &title_image})
    if (old && *part == old) *part = now;
  Sash::RefObjectChanged(old, now);
}

// The caption is cursor sensitive only over an iconized sheet, because only there does WhenEvent
// use the enter and leave events to show and hide the buttons. The tool frame is placed after
// ArrangeBar, from tool_x and tool_width as they stand then.
bool Caption::ConfigureChildren(void*) {
  const bool iconized = OverIconizedSheet();
  if (iconized)
    draw_style |= kDrawStyleCursorSensitive;
  else
    draw_style &= ~kDrawStyleCursorSensitive;
  ArrangeBar(iconized);
  const WH size = SizeBeforeTransform();
  PlaceToolFrame(tool_width, size.h);
  flags |= kObjConfigured;
  return true;
}

void Caption::PlaceToolFrame(float w, float h) {
  if (!tool_frame) return;
  tool_frame->PositionConfigure(tool_x, 0, true);
  tool_frame->SetGeometric(w, h);
}

// The parts are laid out again only when the base class reports a changed size.
bool Caption::SizeConfigure(float w, float h, unsigned char apply) {
  const bool changed = Sash::SizeConfigure(w, h, apply);
  if (changed) ConfigureChildren(nullptr);
  return changed;
}

// ---- Titles, colours and adoption -------------------------------------------------------

void Caption::ShowTitleText(const char* text) {
  // Changes the displayed text only and leaves `title` alone; ReleaseSheetCaption relies on this
  // to restore the plain title. Nothing is redrawn.
  if (NamedDrawingObject* shown = DrawableOf(title_image)) shown->SetText(text, false);
}

// Can differ from `title`: while an inner sheet is adopted, the label holds the combined text.
const char* Caption::ShownTitle() {
  NamedDrawingObject* shown = DrawableOf(title_image);
  return shown ? shown->GetText() : nullptr;
}

void Caption::SetTitle(const char* text, unsigned char redraw) {
  if (text) Frame::SetTitle(text);
  // The label receives the stored `title`, not `text`, so a null argument shows the existing title
  // again.
  if (NamedDrawingObject* shown = DrawableOf(title_image)) shown->SetText(title, redraw);
}

// Only sets colours; redrawing is left to the caller. Each pair of table entries holds the active
// colour first, so the background is entry 42 when active and 43 when inactive. An entry of 0
// keeps the present background or title colour.
void Caption::SetActive(unsigned char active) {
  if (const uint32_t colour = ColourEntry(active ? kCaptionBackground : kCaptionBackground + 1)) bkg_color = colour;
  CaptionButton* buttons[6];
  StandardButtons(buttons);
  // Buttons that have a style picture keep their background colour; the face colour is for those
  // drawn without one.
  for (CaptionButton* button : buttons)
    if (button && !dynamic_cast<BitmapSpec*>(g_appContext ? g_appContext->GetStyleImage(button->code, this) : nullptr))
      button->bkg_color = ColourEntry(active ? kCaptionButtonFace : kCaptionButtonFace + 1);
  if (const uint32_t colour = ColourEntry(active ? kCaptionTitleColour : kCaptionTitleColour + 1))
    if (auto* label = dynamic_cast<Label*>(title_image)) label->color = colour;
}

// Slots may be null, so callers test each pointer.
void Caption::StandardButtons(CaptionButton* (&out)[6]) {
  CaptionButton* list[6] = {close_button,       maximize_button,      minimize_button,
                            sheet_close_button, sheet_restore_button, sheet_minimize_button};
  for (int i = 0; i < 6; ++i) out[i] = list[i];
}

void Caption::AdoptSheetCaption(Caption* sheetCaption) {
  if (!sheetCaption) return;
  // With the titles "Editor" and "notes.txt" the caption shows "Editor - [notes.txt]". If either
  // title is null, the displayed text stays as it is.
  if (title && sheetCaption->title) ShowTitleText((std::string(title) + " - [" + sheetCaption->title + "]").c_str());
  MoveToolButtons(sheetCaption);
  for (CaptionButton* button : {sheet_close_button, sheet_restore_button, sheet_minimize_button})
    SetPartHidden(button, false);
  // The layout follows the new text, the moved tool buttons and the revealed sheet buttons, so it
  // comes after all three; the redraw comes last.
  ConfigureChildren(nullptr);
  UpdateSelf(0);
}

// Undoes AdoptSheetCaption. With a null `sheetCaption` the tool buttons stay here, but the title
// is still restored and the sheet buttons are hidden.
void Caption::ReleaseSheetCaption(Caption* sheetCaption) {
  if (title) ShowTitleText(title);
  if (sheetCaption) sheetCaption->MoveToolButtons(this);
  for (CaptionButton* button : {sheet_close_button, sheet_restore_button, sheet_minimize_button})
    SetPartHidden(button, true);
  ConfigureChildren(nullptr);
  UpdateSelf(0);
}

void Caption::MoveToolButtons(Caption* from) {
  // Excluding `from == this` matters: the loop below would attach each node to the very frame it
  // is emptying and never end.
  if (!from || from == this || !from->tool_frame || !tool_frame) return;
  Frame* source = from->tool_frame;
  // The buttons move between a Hide of the source frame and a Show of the target frame, each done
  // only if that caption is not hidden itself. The bit is first set to the opposite state, so that
  // Hide and Show start from a frame marked as needing the change.
  if (!(from->draw_style & kDrawStyleHidden)) {
    source->draw_style &= ~kDrawStyleHidden;
    source->Hide(0);
  }
  // Detaching makes the next node the first child, so the loop ends when the source frame is
  // empty.
  while (TreeNode* node = source->firstChild) {
    node->Detach();
    node->Attach(tool_frame);
  }
  tool_frame->ConfigureChildren(nullptr);
  if (!(draw_style & kDrawStyleHidden)) {
    tool_frame->draw_style |= kDrawStyleHidden;
    tool_frame->Show(0);
  }
}

void Caption::ClearToolButtons(unsigned char redraw) {
  if (!tool_frame) return;
  // The buttons are collected first because deleting them changes the child list being walked.
  // Children that are not a ButtonIcon stay in the frame.
  std::vector<NamedDrawingObject*> buttons;
  for (TreeNode* node : ChildrenOf(tool_frame))
    if (auto* button = dynamic_cast<ButtonIcon*>(node)) buttons.push_back(button);
  for (NamedDrawingObject* button : buttons) {
    button->RemoveForDelete();
    if (g_platformContext) g_platformContext->DeleteObject(button);
  }
  // One layout after all deletions is enough.
  tool_frame->ConfigureChildren(nullptr);
  if (redraw) tool_frame->UpdateSelf(1);
}

// ---- Showing, events and actions ---------------------------------------------------------

void Caption::SetPartsHidden(bool hidden) {
  SetPartHidden(this, hidden);
  // The three inner-sheet buttons are left out, since AdoptSheetCaption and ReleaseSheetCaption
  // decide whether they show.
  for (NamedObject* part : {static_cast<NamedObject*>(close_button), static_cast<NamedObject*>(maximize_button),
                            static_cast<NamedObject*>(minimize_button), logo, title_image})
    SetPartHidden(part, hidden);
}

void Caption::Show(unsigned char update) {
  SetPartsHidden(false);
  if (tool_frame) {
    // Marked hidden first, so that Show starts from a hidden frame whatever its state was; Hide
    // below does the reverse.
    tool_frame->draw_style |= kDrawStyleHidden;
    tool_frame->Show(0);
  }
  if (update) UpdateSelf(0);
}

void Caption::Hide(unsigned char update) {
  if (tool_frame) {
    tool_frame->draw_style &= ~kDrawStyleHidden;
    tool_frame->Hide(0);
  }
  SetPartsHidden(true);
  if (update)
    if (NamedDrawingObject* up = DrawableOf(parent)) up->UpdateSelf(0);
}

// The hint is a file path. The returned pointer belongs to the sheet's file_path string and holds
// only while that string is unchanged.
const char* Caption::GetInfoText() {
  WorkSheet* sheet = ParentSheet();
  if (!sheet) return nullptr;
  // A sheet that fills the window and has a workspace stands for its maximized inner sheet: that
  // sheet's path is given, or null if none is maximized or it has no path.
  if (sheet->IsWindowFilling())
    if (VWorkspace* space = WorkspaceOf(sheet->sheet)) {
      WorkSheet* active = space->ActiveSheet();
      return active && active->IsMaximized() && !active->file_path.empty() ? active->file_path.c_str() : nullptr;
    }
  return sheet->file_path.empty() ? nullptr : sheet->file_path.c_str();
}

int Caption::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  // Once the script tree has been freed, a double click sends no action and passes to the base
  // class like other events.
  const bool tearingDown = g_scriptContext && (g_scriptContext->StateFlags & kStateTreeFreed);
  if (code == kEventDoubleClick && !tearingDown) {
    // A double click sends the same action as the maximize button, but with null data where the
    // button sends itself.
    if (NamedObject* target = ActionTarget()) target->ActionNotify(this, kCaptionMaximize, nullptr);
    return 0;
  }
  if (WorkSheet* sheet = ParentSheet(); sheet && sheet->IsIconized()) {
    if (code == kEventButtonPress) {
      if (VWorkspace* space = sheet->Workspace()) space->ActivateWorksheet(sheet, true);
      // Set here as well, so the sheet is marked active even when it has no workspace to activate
      // it.
      sheet->sheet_state |= kSheetActive;
    } else if (code == kEventCursorEnter) {
      for (CaptionButton* button : {close_button, maximize_button, minimize_button}) SetPartHidden(button, false);
      UpdateSelf(0);
    } else if (code == kEventCursorLeave) {
      // Moving from the caption onto one of its own buttons also leaves the caption. The buttons
      // are therefore hidden only if the child now under the pointer is not a child of this
      // caption.
      auto* holder = dynamic_cast<DrawingComposite*>(GetViewHolder());
      NamedDrawingObject* under = holder ? holder->pointerChild : nullptr;
      if (!under || under->parent != this) {
        for (CaptionButton* button : {close_button, maximize_button, minimize_button}) SetPartHidden(button, true);
        // The sheet is redrawn because DrawSelf paints nothing for the caption over an iconized
        // sheet.
        sheet->UpdateSelf(0);
      }
    }
  }
  return Sash::WhenEvent(window, code, event);
}

// Translates a press into an action code by comparing the sender with the button slots. A press on
// close_button reaches the target as code 100 with the button as data; a press from any other
// sender, such as a tool button, arrives as code 31 with its original data.
int Caption::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (code != kNotifyPushActivated) return Sash::ActionNotify(sender, code, data);
  unsigned short action = kCaptionToolPressed;
  if (sender == minimize_button)
    action = kCaptionMinimize;
  else if (sender == maximize_button)
    action = kCaptionMaximize;
  else if (sender == close_button)
    action = kCaptionClose;
  else if (sender == sheet_minimize_button)
    action = kCaptionSheetMinimize;
  else if (sender == sheet_restore_button)
    action = kCaptionSheetRestore;
  else if (sender == sheet_close_button)
    action = kCaptionSheetClose;
  NamedObject* target = ActionTarget();
  if (target) target->ActionNotify(this, action, action == kCaptionToolPressed ? data : sender);
  return 0;
}

void Caption::DrawSelf(XY& position, WH& size) {
  WorkSheet* sheet = ParentSheet();
  if (sheet && sheet->IsIconized()) return;
  if (sheet && g_appContext && CurrentWorkspace()) {
    // The active pictures are one slot above the inactive ones: an active sheet uses slots 1, 3
    // and 5, an inactive one 0, 2 and 4. Without the middle picture the base class draws the bar.
    const int base = sheet->IsActive() ? 1 : 0;
    auto picture = [this](int slot) { return dynamic_cast<BitmapSpec*>(g_appContext->GetStyleImage(slot, this)); };
    if (BitmapSpec* middle = picture(base)) {
      DrawThreePartBitmapH(middle, picture(2 + base), picture(4 + base), position, size);
      return;
    }
  }
  Sash::DrawSelf(position, size);
}

// ---- CaptionTopLevel ----------------------------------------------------------------------

CaptionTopLevel::CaptionTopLevel(unsigned long classId, const char* name, NamedObject* parent)
    : Caption(classId, name, parent) {}

void CaptionTopLevel::WindowButtons(CaptionButton* (&out)[8]) {
  CaptionButton* list[8] = {prev_button,  next_button,  list_button,      cascade_button,
                            htile_button, vtile_button, close_all_button, move_mode_button};
  for (int i = 0; i < 8; ++i) out[i] = list[i];
}

void CaptionTopLevel::Initialize() {
  show_style |= kShowMultiSel;
  const struct {
    CaptionButton** slot;
    int32_t code;
    const char* icon;
    const char* info;
  } buttons[] = {
      {&next_button, kCapButtonNext, "NextWin", "@NextWin"},
      {&prev_button, kCapButtonPrevious, "PrevWin", "@PrevWin"},
      {&list_button, kCapButtonList, "MoreWin", "@MoreWin"},
      {&cascade_button, kCapButtonCascade, "CascWin", "@CascWin"},
      {&htile_button, kCapButtonTileAcross, "HTileWin", "@HTileWin"},
      {&vtile_button, kCapButtonTileDown, "VTileWin", "@VTileWin"},
      {&close_all_button, kCapButtonCloseAll, "CloseAllWin", "@CloseAllWin"},
      {&move_mode_button, kCapButtonMoveMode, "MoveWMode", "@MoveWMode"},
  };
  for (const auto& b : buttons) {
    if (*b.slot) continue;
    CaptionButton* button = CreateCaptionButton(b.code, b.icon, this, 0);
    button->info = NewString(b.info);
    button->draw_style |= kDrawStylePopHint;
    // As a toggle it reports kNotifyToggleActivated, which ActionNotify handles apart from the
    // presses of the other seven.
    if (b.slot == &move_mode_button) button->style |= kButtonToggle;
    ConnectPart(button);
    *b.slot = button;
  }
  // Runs after the loop, so the window-list buttons exist before the standard parts are made and
  // before the base class initializes.
  Caption::Initialize();
}

// Differs from Caption's layout in two ways: the window-list buttons are arranged between the bar
// and the tool frame, and the frame is sized by its content, not by tool_width. Over an iconized
// sheet neither step is done.
bool CaptionTopLevel::ConfigureChildren(void*) {
  const bool iconized = OverIconizedSheet();
  if (iconized)
    draw_style |= kDrawStyleCursorSensitive;
  else
    draw_style &= ~kDrawStyleCursorSensitive;
  ArrangeBar(iconized);
  if (!iconized) {
    ArrangeWindowButtons();
    if (tool_frame) {
      tool_frame->PositionConfigure(tool_x, 0, true);
      const WH content = tool_frame->ChildrenSize(true);
      // A negative content width counts as 0, so the frame is at least U(4) wide.
      tool_frame->SetGeometric(std::max(content.w, 0.0f) + U(4), SizeBeforeTransform().h);
    }
  }
  flags |= kObjConfigured;
  return true;
}

void* CaptionTopLevel::RefObjectDeleted(NamedObject* gone) {
  CaptionButton** slots[] = {&prev_button,  &next_button,  &list_button,      &cascade_button,
                             &htile_button, &vtile_button, &close_all_button, &move_mode_button};
  for (CaptionButton** slot : slots)
    if (gone && *slot == gone) *slot = nullptr;
  return Caption::RefObjectDeleted(gone);
}

int CaptionTopLevel::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  // The list buttons drive the workspace inside the attached sheet. They look at attached_to alone
  // and, unlike ActionTarget, do not fall back to the parent.
  WorkSheet* sheet = WorkSheetOf(attached_to);
  VWorkspace* space = sheet ? WorkspaceOf(sheet->sheet) : nullptr;
  if (code == kNotifyPushActivated) {
    const bool windowButton = sender && (sender == prev_button || sender == next_button || sender == list_button ||
                                         sender == cascade_button || sender == htile_button || sender == vtile_button ||
                                         sender == close_all_button);
    if (windowButton) {
      // Without a workspace the press is used up here and does not reach the sheet as a tool
      // press.
      if (!space) return 0;
      if (sender == prev_button) space->PrevWorksheet();
      if (sender == next_button) space->NextWorksheet();
      if (sender == list_button) space->ListWindows();
      if (sender == cascade_button) space->CascadeWorksheet();
      if (sender == htile_button) space->HTileWorksheet();
      if (sender == vtile_button) space->VTileWorksheet();
      if (sender == close_all_button) space->CloseAllWorksheet(false);
      return 0;
    }
  }
  if (code == kNotifyToggleActivated && sender && sender == move_mode_button) {
    // The sense is inverted: level 0, the button up, turns outline dragging on, and level 1 turns
    // it off.
    SetOutlineDrag(move_mode_button->level <= 0.5f);
    return 0;
  }
  return Caption::ActionNotify(sender, code, data);
}

void CaptionTopLevel::SetTitle(const char* text, unsigned char redraw) {
  Caption::SetTitle(text, redraw);
  // The buttons stand after the title, so a new text can shift them.
  ArrangeWindowButtons();
}

void CaptionTopLevel::SetActive(unsigned char active) {
  Caption::SetActive(active);
  CaptionButton* buttons[8];
  WindowButtons(buttons);
  // Unlike the standard buttons, these take the face colour even when they have style pictures.
  for (CaptionButton* button : buttons)
    if (button) button->bkg_color = ColourEntry(active ? kCaptionButtonFace : kCaptionButtonFace + 1);
}

void CaptionTopLevel::AdoptSheetCaption(Caption* sheetCaption) {
  Caption::AdoptSheetCaption(sheetCaption);
  // Caption::AdoptSheetCaption already reaches the buttons through the virtual ConfigureChildren,
  // though not over an iconized sheet; this call arranges them in either case.
  ArrangeWindowButtons();
}

void CaptionTopLevel::ReleaseSheetCaption(Caption* sheetCaption) {
  Caption::ReleaseSheetCaption(sheetCaption);
  ArrangeWindowButtons();
}

// Called from Caption::Show and Caption::Hide, so the eight extra buttons appear and vanish with
// the rest.
void CaptionTopLevel::SetPartsHidden(bool hidden) {
  Caption::SetPartsHidden(hidden);
  CaptionButton* buttons[8];
  WindowButtons(buttons);
  for (CaptionButton* button : buttons) SetPartHidden(button, hidden);
}
