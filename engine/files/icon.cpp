// The object side of icons: references, texts, selection flags, focus
// sounds and animations, and renaming in place.
#include "engine/files/icon.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/handler_arguments.h"
#include "engine/platform/platform_context.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

// The editor is wider and taller than the text it holds.
constexpr float kEditorExtraWidthPixels = 16;
constexpr float kEditorExtraHeightPixels = 5;
// The action code a view hears when an item's text was edited.
constexpr unsigned short kNotifyTextEdited = 3;
// The drag machinery's codes: a dragged item entered and left.
constexpr unsigned short kDragEntered = 36;
constexpr unsigned short kDragLeft = 37;
// The object tag of icon views.
constexpr unsigned long kIconViewTag2 = 59;
// The animation codes of ExecuteAnimation: start and stop.
constexpr unsigned short kFocusAnimationStart = 2;
constexpr unsigned short kFocusAnimationStop = 3;

// A child of the right name but another class counts as no sound.
NamedObject* SoundChild(NamedObject* holder, const char* name) {
  NamedObject* found = NamedObjectOf(holder->MyChild(name));
  return found && found->IsObjectOf("Sound") ? found : nullptr;
}

// Pictures may be referenced from elsewhere; this tells those below the icon in the object tree
// from the ones it merely shows.
bool IsDrawableDescendant(NamedObject* child, NamedObject* of) {
  return child && of && of->IsAncestorOf(child, nullptr) && DrawableOf(child);
}

}  // namespace

Icon::Icon(unsigned long classId, const char* name, NamedObject* parent) : Sizable(classId, name, parent) {}

Icon* IconOf(TreeNode* node) { return dynamic_cast<Icon*>(node); }

// ---- View and presentation -----------------------------------------------------------------

Frame* Icon::GetView() {
  // The search starts at the parent and passes through enclosing icons, so nested items all reach
  // the same view.
  for (TreeNode* up = parent; up; up = up->parent)
    if (auto* object = NamedObjectOf(up); object && object->IsObjectOf("Frame")) return FrameOf(up);
  return nullptr;
}

unsigned long Icon::GetViewStyle() {
  if (Frame* view = GetView()) return view->GetShowStyle();
  NamedDrawingObject* up = DrawableOf(ParentObject());
  return up ? up->GetShowStyle() : 0;
}

bool Icon::IsListEntry() {
  return (text || InClassNamed(this, "StringIcon")) && !(GetViewStyle() & kShowTreeView);
}

bool Icon::IsTopLevel() { return !IconOf(parent); }

NamedDrawingObject* Icon::VisibleImage() {
  for (NamedObject* candidate : {image, image_open})
    if (NamedDrawingObject* shown = DrawableOf(candidate); shown && !(shown->draw_style & kDrawStyleHidden))
      return shown;
  return nullptr;
}

bool Icon::TextHidden() { return (GetViewStyle() & kShowHideText) || (style & kIconHideText); }

bool Icon::HasCheckBox() { return (GetViewStyle() & kShowMultiSel) || (style & kIconCheckBox); }

// ---- Object side ------------------------------------------------------------------------------

void Icon::Initialize() {
  Sizable::Initialize();
  // Entries answer every press as a press, and show no hints of their own;
  // icons know their double clicks and show hints.
  if (!IsListEntry()) draw_style |= kDrawStyleDoubleClick | kDrawStylePopHint;
  // An icon starts out collapsed, so its open picture is hidden from the beginning.
  if (NamedDrawingObject* open = DrawableOf(image_open)) open->draw_style |= kDrawStyleHidden | kDrawStyleNonClient;
  if (NamedDrawingObject* closed = DrawableOf(image)) closed->draw_style |= kDrawStyleNonClient;
  // The items of an icon view show hints when the view does.
  if (Frame* frame = GetView(); frame && frame->ObjTag2() == kIconViewTag2)
    draw_style = (draw_style & ~kDrawStylePopHint) | (frame->draw_style & kDrawStylePopHint);
  // A check box takes the double click bit off again. "MultiSel" in the view does so only without
  // "NodeAtRoot"; the icon's own "CheckBox" does so either way.
  const unsigned long view = GetViewStyle();
  if ((style & kIconCheckBox) || ((view & kShowMultiSel) && !(view & kShowNodeAtRoot)))
    draw_style &= ~kDrawStyleDoubleClick;
}

// Keeps each slot and its reference in step. Setting the same object again returns early, as
// releasing it first could give up the last reference.
void Icon::TakeReference(NamedObject*& slot, NamedObject* now) {
  if (slot == now) return;
  if (slot) slot->SubRefObject(this);
  slot = now;
  if (slot) slot->AddRefObject(this);
}

// Sounds are stopped while they are still referenced. A second call finds the slots null and does
// nothing, so both clearance steps may call it.
void Icon::ReleaseReferences() {
  for (NamedObject* sound : {grab_sound, lose_sound})
    if (sound && EffectSoundPlaying(sound)) PlayEffectSound(sound, false);
  for (NamedObject** slot :
       {&image, &image_open, &text_image, &grab_animation, &lose_animation, &grab_sound, &lose_sound})
    TakeReference(*slot, nullptr);
}

void Icon::MarkDestroy() {
  EndEditing(false);
  expansionRecord.expanded.clear();
  Sizable::MarkDestroy();
}

void Icon::Clearance() {
  EndEditing(false);
  expansionRecord.expanded.clear();
  // A rename timer still pending would otherwise fire for an object that is gone.
  if (g_platformContext && (iconFlags & kIconTimerArmed)) g_platformContext->DeleteTimerEvents(this);
  MemFree(text);
  text = nullptr;
  MemFree(font_name);
  font_name = nullptr;
  ReleaseReferences();
  Sizable::Clearance();
}

void Icon::BeforeChildClearance() {
  ReleaseReferences();
  Sizable::BeforeChildClearance();
}

// Clears the slot that held the vanished object and returns the slot's address. The reference is
// not released here, because the object it counts on is itself going away. Losing the editor also
// ends the editing state.
void* Icon::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == editor) {
    editor = nullptr;
    iconFlags &= ~kIconEditing;
    return &editor;
  }
  for (NamedObject** slot :
       {&image, &image_open, &text_image, &grab_animation, &lose_animation, &grab_sound, &lose_sound})
    if (gone && *slot == gone) {
      *slot = nullptr;
      return slot;
    }
  return Sizable::RefObjectDeleted(gone);
}

// One object may fill several slots, so the search goes on after a match, and TakeReference moves
// the reference along with each slot.
void Icon::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** slot :
       {&image, &image_open, &text_image, &grab_animation, &lose_animation, &grab_sound, &lose_sound})
    if (old && *slot == old) TakeReference(*slot, now);
  Sizable::RefObjectChanged(old, now);
}

// `member` is the address of the changed field, which is compared with the icon's own fields to
// pick the work to do.
void Icon::WhenAttributeChanged(void* member) {
  if (member == &x || member == &y) {
    for (NamedObject* picture : {image, image_open, text_image})
      if (NamedDrawingObject* d = DrawableOf(picture)) d->ClearTransformMatrix();
  }
  if (member == &image || member == &image_open) {
    NamedObject* picture = member == &image ? image : image_open;
    if (NamedDrawingObject* d = DrawableOf(picture); d && IsDrawableDescendant(picture, this)) {
      d->draw_style |= kDrawStyleNonClient;
      // Just one of the two pictures fits the present state: the closed one is hidden while
      // expanded, the open one while collapsed.
      const bool hide = member == &image ? IsExpanded() : !IsExpanded();
      if (hide) d->draw_style |= kDrawStyleHidden;
    }
  }
  if (member == &image || member == &image_open || member == &text_image) {
    NamedObject* picture = *static_cast<NamedObject**>(member);
    if (picture && picture->IsObjectOf("Image")) picture->WhenAttributeChanged(nullptr);
  }
  if (!IsListEntry() && (flags & kObjConfigured)) SizeLaidOut();
  Sizable::WhenAttributeChanged(member);
}

void Icon::RemoveForDelete() {
  if (Frame* view = GetView()) {
    // The selected items are gathered first, because deselecting changes the list being walked.
    // Items below this icon are included, as they leave the view with it.
    std::vector<NamedDrawingObject*> going;
    for (NamedDrawingObject* c = view->selection_list.First(); c; c = view->selection_list.Next())
      if (c == this || IsAncestorOf(c, nullptr)) going.push_back(c);
    for (NamedDrawingObject* c : going) view->Deselect(c);
  }
  Sizable::RemoveForDelete();
}

// ---- Texts ------------------------------------------------------------------------------------

void Icon::SetIconText(const char* value) {
  MemFree(text);
  text = value ? NewString(value) : nullptr;
}

bool Icon::SetText(const char* value, unsigned char update) {
  if (IsListEntry() || !text_image) {
    // Entries and icons without a text image keep the text themselves.
    SetIconText(value);
    // Asked again on purpose: giving a plain icon a text can turn it into a list entry, which
    // needs no new layout here.
    if (!IsListEntry() && (flags & kObjConfigured)) SizeLaidOut();
    if (update) UpdateSelf(0);
    return true;
  }
  if (!value || !text_image->SetText(value, update)) return false;
  SizeLaidOut();
  return true;
}

// The icon's own text wins, then the text image's, then that of the visible image unless it begins
// with '['. The object's name comes last, and an anonymous icon has none to give.
const char* Icon::GetText() {
  if (text) return text;
  if (text_image) return text_image->GetText();
  if (NamedDrawingObject* shown = VisibleImage()) {
    const char* own = shown->GetText();
    if (own && own[0] != '[') return own;
  }
  return IsAnonymous() ? nullptr : Name();
}

// Follows the same order as GetText but copies into the caller's buffer and also reports the font.
// `font` is set even when the answer is false; the buffer is then empty if it was usable at all.
bool Icon::GetFontText(FontNode*& font, char* buffer, int size) {
  font = TextFont();
  if (!buffer || size <= 0) return false;
  buffer[0] = 0;
  const char* shown = text;
  if (!shown && text_image) return DrawableOf(text_image) && DrawableOf(text_image)->GetFontText(font, buffer, size);
  if (!shown)
    if (NamedDrawingObject* picture = VisibleImage())
      if (const char* own = picture->GetText(); own && own[0] && own[0] != '[') shown = own;
  if (!shown && !IsAnonymous()) {
    shown = Name();
    // Only a name is translated, never a text given to the icon, and the translation may bring its
    // own font.
    if (!(style & kIconNoTranslate) && g_appContext) {
      FontNode* translatedFont = nullptr;
      if (const char* translated = g_appContext->NationTranslation(this, shown, translatedFont)) shown = translated;
      if (translatedFont) font = translatedFont;
    } else if (g_appContext && !font_name) {
      font = g_appContext->DefaultFont();
    }
  }
  if (!shown) return false;
  // Cuts by bytes and leaves room for the closing zero: a buffer of 256 takes at most 255 bytes of
  // text.
  const size_t n = std::min(std::strlen(shown), size_t(size - 1));
  std::memcpy(buffer, shown, n);
  buffer[n] = 0;
  return true;
}

FontNode* Icon::TextFont() {
  if (!g_appContext) return nullptr;
  return g_appContext->GetFont(this, font_name, 0, 0, font_size, 0, 0, nullptr, 0);
}

// Offers the text as a hint only when it may not be readable in place: hidden, wider than the
// item, past the view's right edge or partly off the screen. In a view at x 0 that is 250 wide, an
// item at 180 with a width of 100 ends at 280, so its text is returned.
const char* Icon::GetInfoText() {
  const char* shown = GetText();
  if (!shown || IsListEntry()) return Sizable::GetInfoText();
  if (TextHidden()) return shown;
  FontNode* font = nullptr;
  char buffer[256];
  const WH item = ThisItemSize();
  if (GetFontText(font, buffer, sizeof buffer) && font && font->StringSize(buffer).w > item.w) return shown;
  if (Frame* view = GetView()) {
    const XY at = DrawPositionBeforeTransform(nullptr);
    const XY origin = view->DrawPositionBeforeTransform(nullptr);
    if (at.x + item.w > origin.x + view->SizeBeforeTransform().w) return shown;
  }
  const XY onScreen = AbsolutePosition();
  if (onScreen.x < 0 || onScreen.y < 0 || onScreen.x + item.w > DisplayWidth() || onScreen.y + item.h > DisplayHeight())
    return shown;
  return nullptr;
}

unsigned long Icon::GetForegroundColor(unsigned char any) {
  // A colour of 0 counts as not set and leaves the choice to the base class.
  if (color) return color;
  return Sizable::GetForegroundColor(any);
}

bool Icon::WhenKey(unsigned key, const char* keyText) {
  if (IsListEntry()) return Sizable::WhenKey(key, keyText);
  return true;
}

// ---- Selection flags --------------------------------------------------------------------------

unsigned char Icon::Selected(unsigned char update) {
  // The answer tells whether the state changed, so an item already selected gives 0 and is not
  // redrawn.
  if (iconFlags & kIconSelected) return 0;
  iconFlags |= kIconSelected;
  if (update) UpdateSelf(0);
  return 1;
}

unsigned char Icon::Deselected(unsigned char update) {
  const bool was = iconFlags & kIconSelected;
  iconFlags &= ~(kIconSelected | kIconRenamePending);
  // Deselecting accepts a running edit: a non-empty text is handed to RenameItem.
  EndEditing(true);
  if (update) UpdateSelf(0);
  return was;
}

// ---- Focus ------------------------------------------------------------------------------------

void Icon::FindFocusSounds(NamedObject*& lose, NamedObject*& grab) {
  lose = grab = nullptr;
  Frame* view = GetView();
  for (NamedObject* at = this; at; at = at->ParentObject()) {
    if (Icon* icon = IconOf(at); icon && (icon->grab_sound || icon->lose_sound)) {
      lose = icon->lose_sound;
      grab = icon->grab_sound;
      return;
    }
    if (at == view) {
      lose = SoundChild(at, "lose_sound");
      grab = SoundChild(at, "grab_sound");
      if (!grab) grab = SoundChild(at, "focus_sound");
      return;
    }
  }
}

void Icon::GetFocus() {
  Sizable::GetFocus();
  NamedObject* lose = nullptr;
  NamedObject* grab = nullptr;
  FindFocusSounds(lose, grab);
  // The opposite sound and animation are stopped before the new ones start, so that quick focus
  // changes do not leave both running. LoseFocus mirrors this.
  if (lose && EffectSoundPlaying(lose)) PlayEffectSound(lose, false);
  if (grab) PlayEffectSound(grab, true);
  if (lose_animation) lose_animation->ExecuteAnimation(kFocusAnimationStop);
  if (grab_animation) grab_animation->ExecuteAnimation(kFocusAnimationStart);
}

void Icon::LoseFocus() {
  Sizable::LoseFocus();
  NamedObject* lose = nullptr;
  NamedObject* grab = nullptr;
  FindFocusSounds(lose, grab);
  if (grab && EffectSoundPlaying(grab)) PlayEffectSound(grab, false);
  if (lose) PlayEffectSound(lose, true);
  if (grab_animation) grab_animation->ExecuteAnimation(kFocusAnimationStop);
  if (lose_animation) lose_animation->ExecuteAnimation(kFocusAnimationStart);
}

// ---- Drop feedback and the editor's report ---------------------------------------------------

int Icon::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  // The input line reports here when it loses the keyboard, which completes the edit. After
  // `editor` is cleared, a late report no longer matches.
  if (sender && sender == editor && code == kTextLineKeyboardLost) {
    EditingFinished();
    return 1;
  }
  if (!IsListEntry() && (code == kDragEntered || code == kDragLeft)) {
    Frame* view = GetView();
    const unsigned long drag = view ? view->ChildRequestDragStyle(this) : 0;
    if (drag & (kFrameDragAcceptDroppedIcon | kFrameDragAcceptDropped)) {
      if (code == kDragEntered) {
        iconFlags |= kIconDropTarget | kIconDropFeedback;
        UpdateSelf(0);
        // The feedback bit is up only during the update call, while the drop target bit stays
        // until the dragged item leaves.
        iconFlags &= ~kIconDropFeedback;
      } else {
        iconFlags &= ~kIconDropTarget;
        UpdateSelf(0);
      }
    }
    return 1;
  }
  if (code == kActionMenuChosen && !IsListEntry())
    if (Frame* view = GetView()) return view->ActionNotify(this, code, data);
  return Sizable::ActionNotify(sender, code, data);
}

NamedObject* Icon::IsAnimateObj(List<NamedObject*>& out) {
  NamedObject* found = Sizable::IsAnimateObj(out);
  return found && grab_animation ? grab_animation : found;
}

// ---- Renaming in place ------------------------------------------------------------------------

bool Icon::RenameItem(const char* newText) {
  if (newText) Rename(newText);
  return false;
}

void Icon::Editable(NamedDrawingObject* host) {
  iconFlags |= kIconEditing;
  // An edit already open keeps its input line, so a second request does not make another.
  if (editor || !host) return;
  FontNode* font = nullptr;
  char current[256];
  if (!GetFontText(font, current, sizeof current)) current[0] = 0;
  auto* line = new TextLine(ClassIdByName("TextInput"), nullptr, host);
  line->flags |= kObjContent;
  line->SetText(current, 0);
  // An empty text is measured as a space, which gives the editor a line's height to start from.
  const WH extent = font ? font->StringSize(current[0] ? current : " ") : WH{0, 0};
  const XY at = DrawPositionBeforeTransform(nullptr);
  const XY origin = host->DrawPositionBeforeTransform(nullptr);
  line->Initialize();
  // The editor is placed relative to its host: an icon drawn at 140, 60 in a host drawn at 100, 20
  // gets its editor at 40, 40.
  line->PositionConfigure(at.x - origin.x, at.y - origin.y, 1);
  line->SizeConfigure(extent.w + Pixels(kEditorExtraWidthPixels), extent.h + Pixels(kEditorExtraHeightPixels), 1);
  // The connection brings the line's reports to ActionNotify, and the reference lets
  // RefObjectDeleted clear `editor` if the line goes first.
  line->AddConnect(this, 1);
  line->AddRefObject(this);
  // Set before the keyboard is grabbed, because ActionNotify recognizes the line by this pointer.
  editor = line;
  line->GrabKeyboard();
}

void Icon::EditingFinished() {
  iconFlags &= ~kIconEditing;
  NamedDrawingObject* line = editor;
  if (!line) return;
  FontNode* font = nullptr;
  char before[256];
  if (!GetFontText(font, before, sizeof before)) before[0] = 0;
  const std::string edited = line->GetText() ? line->GetText() : "";
  const bool changed = edited != before;
  // An emptied text does not rename the object, yet it counts as a change and is still reported
  // below.
  if (changed && !edited.empty()) RenameItem(edited.c_str());
  // The rename is already done, so the line is closed without keeping its text, which would rename
  // a second time.
  EndEditing(false);
  Frame* view = GetView();
  if (view) view->FocusOnChild(this, 0, 1);
  if (changed) {
    // The report goes out after the editor is gone and the focus is back on the item. Without a
    // view, the parent hears it.
    NamedObject* told = view ? static_cast<NamedObject*>(view) : ParentObject();
    if (told) told->ActionNotify(this, kNotifyTextEdited, nullptr);
  }
}

void Icon::EndEditing(bool keep) {
  iconFlags &= ~kIconEditing;
  NamedDrawingObject* line = editor;
  if (!line) return;
  // Cleared before anything else is called, so that a nested call caused by the rename or the
  // removal finds no editor and returns.
  editor = nullptr;
  if (keep && line->GetText() && line->GetText()[0]) {
    // A copy, so that the text does not depend on the line while RenameItem runs.
    const std::string edited = line->GetText();
    RenameItem(edited.c_str());
  }
  // The reference and the connection are given up before the host deletes the line, so its end is
  // not reported back to this icon.
  line->SubRefObject(this);
  line->Disconnect(this);
  line->Erase(nullptr, false, nullptr, nullptr);
  if (NamedObject* host = line->ParentObject()) host->DeleteChild(line, 0, 1);
}

// ---- Helpers of the view ----------------------------------------------------------------------

void Icon::RaiseOnView(const char* event) { CallItemScriptEvent(event, GetView(), this); }

void Icon::Notify(unsigned short code) {
  if (Frame* view = GetView()) view->ActionNotify(this, code, nullptr);
}

// Without a view there is no selection to change, and the call does nothing.
void Icon::SelectCode(Frame* view, unsigned char code) {
  if (view) view->Select(this, code, 1, 1);
}

void Icon::SelectAlone(Frame* view) {
  SelectCode(view, kSelectAlone);
  // Raised after the selection is made, so a script handler finds the new state.
  RaiseOnView("OnItemSelected");
}
