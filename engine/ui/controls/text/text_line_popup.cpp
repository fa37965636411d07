#include "engine/ui/controls/text/text_line_popup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/app/history_memo.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/app_dialogue.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_object.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/buttons/button_text.h"
#include "engine/ui/controls/label/label.h"
#include "engine/ui/controls/menus/drop_item.h"
#include "engine/ui/controls/menus/drop_sheet.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

constexpr std::string_view kHttpsWww = "https://www.";
constexpr std::string_view kHttpWww = "http://www.";
constexpr std::string_view kWww = "www.";
// Typed texts longer than this hide the list of entries.
constexpr int kCookieLongestTyped = 19;
constexpr int kCookieEntries = 100;
// The editor's sizes and the room its placement keeps, in pixels.
constexpr float kEditorWidth = 640;
constexpr float kEditorHeight = 112;
constexpr float kEditorLabelHeight = 142;
constexpr float kEditorBoxHeight = 135;
constexpr float kDisplayBottomRoom = 32;
// The shape of dialogue buttons.
constexpr uint16_t kDialogueButtonShape = 17;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

DrawingComposite* MainComposite() {
  WinObject* main = g_platformContext ? g_platformContext->mainWindow : nullptr;
  return main ? dynamic_cast<DrawingComposite*>(main->ParentObject()) : nullptr;
}

// A dialogue button: its text, 100 by 25 pixels, font size 16, not saved.
ButtonText* MakeDialogueButton(NamedObject* parent, const char* text, float x, float y) {
  auto* button = new ButtonText(ClassIdByName("ButtonText"), nullptr, parent);
  button->text.SetText(text);
  button->text.font_size = 16;
  button->shape = kDialogueButtonShape;
  button->x = PixelCode(x);
  button->y = PixelCode(y);
  button->width = PixelCode(100);
  button->height = PixelCode(25);
  button->flags |= kObjInternal;
  return button;
}

// Sends `code` to the frame's connections, else to the dialogue above it.
void CloseWith(Frame* frame, unsigned short code) {
  if (frame->NotifyConnection(frame, code, nullptr)) return;
  if (NamedObject* up = frame->ParentObject()) up->ActionNotify(frame, code, nullptr);
}

}  // namespace

// ---- Matching ----------------------------------------------------------------------------

size_t TypedUrlPrefix(std::string_view typed) {
  for (size_t n = std::min<size_t>(typed.size(), kHttpsWww.size()); n > 0; --n) {
    const std::string_view start = typed.substr(0, n);
    if (StartsWithNoCase(kHttpsWww, start) || (n <= kHttpWww.size() && StartsWithNoCase(kHttpWww, start)) ||
        (n <= kWww.size() && StartsWithNoCase(kWww, start)))
      return n;
  }
  return 0;
}

size_t StoredUrlPrefix(std::string_view entry) {
  for (std::string_view prefix : {kHttpsWww, kHttpWww, std::string_view("https://"), std::string_view("http://"), kWww})
    if (StartsWithNoCase(entry, prefix)) return prefix.size();
  return 0;
}

std::vector<std::string> CookieCandidates(std::string_view typed, bool urlMode,
                                          const std::vector<std::string>& entries) {
  std::vector<std::string> found;
  typed = SkipBlanks(typed);
  if (urlMode) typed.remove_prefix(TypedUrlPrefix(typed));
  if (typed.empty()) return found;
  for (const std::string& entry : entries) {
    std::string_view compared = entry;
    if (urlMode) compared.remove_prefix(StoredUrlPrefix(compared));
    if (compared.size() > typed.size() && StartsWithNoCase(compared, typed)) found.push_back(entry);
  }
  return found;
}

bool IsUrlCookie(const char* cookie) { return cookie && StartsWithNoCase(cookie, "URL"); }

XY PlaceBelowTextInput(TextLine* input, float width, float height) {
  const XY at = input->AbsolutePosition();
  const WH size = input->Size();
  XY place{at.x, at.y + size.h};
  if (place.x + width > DisplayWidth()) place.x = DisplayWidth() - width;
  if (place.y + height > DisplayHeight() - Pixels(kDisplayBottomRoom)) place.y = at.y - height;
  place.x = std::max(place.x, 0.0f);
  place.y = std::max(place.y, 0.0f);
  return place;
}

// ---- The one-line editor -----------------------------------------------------------------

void TextEditPopupFrame::Layout(const char* label, const char* cookieName) {
  layout = kLayUseMaxW | kLayUseMaxH;
  bkg_color = 1;
  hmargin = Pixels(8);
  vmargin = Pixels(8);
  const bool labelled = label != nullptr;
  if (labelled && *label) {
    auto* caption = new Label(ClassIdByName("Label"), nullptr, this);
    caption->text.SetText(label);
    caption->text.font_size = 16;
    caption->x = PixelCode(8);
    caption->y = PixelCode(0);
    caption->flags |= kObjInternal;
  }
  const float inputY = labelled ? 30 : 0;
  input = new TextLine(ClassIdByName("TextInput"), nullptr, this);
  input->x = PixelCode(0);
  input->y = PixelCode(inputY);
  input->width = kGeoRelativeFull;
  input->height = PixelCode(25);
  input->bkg_color = PaintWhite();
  input->border_style = 3;
  input->lineState |= kTextLineInEditor;
  input->flags |= kObjInternal;
  if (cookieName) input->cookie = NewString(cookieName);
  input->AddConnect(this, 1);
  okay = MakeDialogueButton(this, "@Okay", 25, inputY + 40);
  cancel = MakeDialogueButton(this, "@Cancel", 150, inputY + 40);
  okay->AddConnect(this, 1);
  cancel->AddConnect(this, 1);
}

int TextEditPopupFrame::ActionNotify(NamedObject* sender, unsigned short code, void* /*data*/) {
  if ((sender == input && code == kTextLineEnter) || (sender == okay && code == kDropActivated)) {
    CloseWith(this, kActionCloseOkay);
    return 0;
  }
  if (sender == cancel && code == kDropActivated) {
    CloseWith(this, kActionCloseOkay + kCloseCancel);
    return 0;
  }
  return 0;
}

bool StartTextEditDialogue(const char* text, std::string& result, const char* title, const char* cookie,
                           const char* label, const char* helpName, const XY* position, DrawingComposite* owner) {
  if (!owner) owner = MainComposite();
  auto* dialogue = new AppDialogue(nullptr, owner);
  dialogue->flags |= kObjInternal;
  const float height = label ? kEditorLabelHeight : kEditorHeight;
  dialogue->win_width = Pixels(kEditorWidth);
  dialogue->win_height = Pixels(height);
  if (position) {
    dialogue->win_x = position->x;
    dialogue->win_y = position->y;
    dialogue->style |= kDialogStyleModal;
  } else {
    dialogue->win_style |= kCompositeStyleCenter;
  }
  auto* frame = new TextEditPopupFrame(ClassIdByName("Frame"), nullptr, dialogue);
  frame->flags |= kObjInternal;
  frame->Layout(label, cookie);
  frame->input->SetText(text ? text : "", 0);
  dialogue->settingsName = NewString(helpName ? helpName : "textedit");
  dialogue->title = NewString(title ? title : "Text Line Edit");
  dialogue->Initialize();
  dialogue->ConfigureChildren(nullptr);
  dialogue->OpenWindow(nullptr, 1);
  frame->input->SetGrabKeyboard();
  dialogue->RunModal(owner);
  const char* edited = frame->input->GetText();
  result = edited ? edited : "";
  const bool okay = dialogue->closeReason == kCloseOkay;
  dialogue->RemoveForDelete();
  TreeNode::Free(dialogue);
  return okay;
}

// ---- The list editor ---------------------------------------------------------------------

namespace {

constexpr float kHistoryListWidth = 540;
constexpr float kHistoryListAddWidth = 580;
constexpr float kHistoryListHeight = 200;

VHistoryMemo* RequestMemo(const std::string& group, const std::string& name, NamedObject* owner) {
  if (!name.empty()) return RequestPersistMemo(group.c_str(), name.c_str(), owner, 0);
  return RequestHistoryMemo(group.c_str(), 0, nullptr, owner);
}

NamedObject* NewStringEntry(Frame* list, const char* text) {
  ObjType* type = RegisteredType("StringIcon");
  NamedObject* entry = type ? CreateObject(type, nullptr, list) : nullptr;
  if (!entry) return nullptr;
  entry->SetText(text, 0);
  entry->Initialize();
  return entry;
}

bool IsStringEntry(TreeNode* node) {
  NamedDrawingObject* entry = DrawableOf(node);
  return entry && InClassNamed(entry, "StringIcon");
}

}  // namespace

template <class Change>
void HistoryListFrame::ChangeHistory(Change change) {
  VHistoryMemo* memo = RequestMemo(group, name, this);
  if (!memo) return;
  change(*memo);
  ReleaseHistoryMemo(memo, this);
}

void HistoryListFrame::Layout(const char* groupName, const char* memoName, const char* value) {
  group = groupName ? groupName : "";
  name = memoName ? memoName : "";
  addValue = value ? value : "";
  layout = kLayVertical | kLayUseMaxW | kLayUseMaxH;
  bkg_color = 1;
  hmargin = Pixels(8);
  vmargin = Pixels(8);
  list = new Frame(ClassIdByName("Frame"), nullptr, this);
  list->flags |= kObjInternal;
  list->layout = kLayVertical | kLayUseMaxW | kLayUseMaxH | kLayAttachTop;
  list->show_style = kShowHScroll | kShowVScroll | kShowScrollDefaultColor | kShowMultiSel;
  list->bkg_color = PaintWhite();
  list->border_style = 3;
  list->hmargin = Pixels(4);
  list->vmargin = Pixels(4);
  list->AddConnect(this, 1);
  std::vector<std::string> entries;
  ChangeHistory([&](VHistoryMemo& memo) {
    for (const char* item = memo.FirstItem(); item; item = memo.NextItem()) entries.emplace_back(item);
  });
  for (const std::string& entry : entries) NewStringEntry(list, entry.c_str());
  list->Initialize();
  list->ConfigureChildren(nullptr);
  const WH content = list->ChildrenSize(true);
  const bool adding = !addValue.empty();
  list->width = std::max(content.w, Pixels(adding ? kHistoryListAddWidth : kHistoryListWidth));
  list->height = std::max(content.h, Pixels(kHistoryListHeight));
  auto* bar = new Frame(ClassIdByName("Frame"), nullptr, this);
  bar->flags |= kObjInternal;
  bar->layout = kLayFloatingY | kLayUseMaxW | kLayAttachBottom;
  bar->height = PixelCode(48);
  const float step = adding ? 110 : 125;
  float x = adding ? 20 : 25;
  auto button = [&](const char* text) {
    ButtonText* made = MakeDialogueButton(bar, text, x, 12);
    made->AddConnect(this, 1);
    x += step;
    return made;
  };
  select = button("@Select");
  if (adding) add = button("@Add");
  remove = button("@Remove");
  clear = button("@Clear");
  close = button("@Close");
  bar->Initialize();
  width = list->width + Pixels(28);
  height = list->height + Pixels(68);
}

std::optional<std::string> HistoryListFrame::Chosen() {
  NamedDrawingObject* chosen = list ? list->FirstSelected() : nullptr;
  const char* text = chosen ? chosen->GetText() : nullptr;
  if (!text) return std::nullopt;
  return std::string(text);
}

void HistoryListFrame::AddEntry(const char* text) {
  bool added = false;
  ChangeHistory([&](VHistoryMemo& memo) { added = memo.AddItem(text); });
  if (added && NewStringEntry(list, text)) {
    list->ConfigureChildren(nullptr);
    list->UpdateSelf(0);
  }
}

void HistoryListFrame::RemoveChosen() {
  std::vector<NamedDrawingObject*> chosen;
  for (NamedDrawingObject* entry = list->FirstSelected(); entry; entry = list->NextSelected())
    if (IsStringEntry(entry)) chosen.push_back(entry);
  if (chosen.empty()) return;
  // The entry that takes the selection: the next one left, else the one
  // before.
  const std::vector<TreeNode*> all = ChildrenOf(list);
  NamedDrawingObject* following = nullptr;
  NamedDrawingObject* before = nullptr;
  bool passed = false;
  for (TreeNode* node : all) {
    if (!IsStringEntry(node)) continue;
    auto* entry = DrawableOf(node);
    const bool removed = std::find(chosen.begin(), chosen.end(), entry) != chosen.end();
    if (removed) {
      passed = true;
    } else if (passed && !following) {
      following = entry;
    } else if (!passed) {
      before = entry;
    }
  }
  ChangeHistory([&](VHistoryMemo& memo) {
    for (NamedDrawingObject* entry : chosen)
      if (const char* text = entry->GetText()) memo.DeleteItem(text);
  });
  for (NamedDrawingObject* entry : chosen) {
    entry->RemoveForDelete();
    TreeNode::Free(entry);
  }
  if (NamedDrawingObject* next = following ? following : before) list->Select(next, kSelectAlone, 0, 0);
  list->ConfigureChildren(nullptr);
  list->UpdateSelf(0);
}

int HistoryListFrame::ActionNotify(NamedObject* sender, unsigned short code, void* /*data*/) {
  const bool pressed = code == kDropActivated;
  if ((sender == list && (code == kDropDoubleChosen || code == kDropChosen)) || (pressed && sender == select)) {
    CloseWith(this, kActionCloseOkay);
  } else if (pressed && sender == close) {
    CloseWith(this, kActionCloseOkay + kCloseCancel);
  } else if (pressed && sender == add && add) {
    AddEntry(addValue.c_str());
  } else if (pressed && sender == remove) {
    RemoveChosen();
  } else if (pressed && sender == clear) {
    ChangeHistory([](VHistoryMemo& memo) { memo.DeleteAllItems(); });
    for (TreeNode* node : ChildrenOf(list))
      if (IsStringEntry(node)) {
        NamedDrawingObject* entry = DrawableOf(node);
        entry->RemoveForDelete();
        TreeNode::Free(entry);
      }
    list->DeselectAll(1);
  }
  return 0;
}

std::optional<std::string> StartCookieEditDialogue(const char* group, const char* name, const char* addValue,
                                                   const char* title, const char* helpName,
                                                   NamedDrawingObject* object) {
  if (!group) return std::nullopt;
  auto* owner = object ? dynamic_cast<DrawingComposite*>(object->GetViewHolder()) : nullptr;
  if (!owner) owner = MainComposite();
  auto* dialogue = new AppDialogue(nullptr, owner);
  dialogue->flags |= kObjInternal;
  dialogue->style |= kDialogStyleModal;
  dialogue->settingsName = NewString(helpName ? helpName : "cookieedit");
  if (title) dialogue->title = NewString(title);
  auto* frame = new HistoryListFrame(ClassIdByName("Frame"), nullptr, dialogue);
  frame->flags |= kObjInternal;
  frame->Layout(group, name, addValue);
  dialogue->win_width = frame->width + Pixels(4);
  dialogue->win_height = frame->height + Pixels(24);
  if (TextLine* input = TextLineOf(object)) {
    const XY place = PlaceBelowTextInput(input, dialogue->win_width, dialogue->win_height);
    dialogue->win_x = place.x;
    dialogue->win_y = place.y;
  } else {
    dialogue->win_style |= kCompositeStyleCenter;
  }
  dialogue->Initialize();
  dialogue->ConfigureChildren(nullptr);
  dialogue->OpenWindow(nullptr, 1);
  dialogue->RunModal(owner);
  std::optional<std::string> result;
  if (dialogue->closeReason == kCloseOkay) result = frame->Chosen();
  dialogue->RemoveForDelete();
  TreeNode::Free(dialogue);
  return result;
}

// ---- The input's side --------------------------------------------------------------------

void TextLine::StartPopupEdit(const char* title) {
  if (KeepsSecrets()) return;
  const XY place = PlaceBelowTextInput(this, Pixels(kEditorWidth), Pixels(kEditorBoxHeight));
  std::string result;
  const std::string start = Content();
  if (!StartTextEditDialogue(start.c_str(), result, title, cookie, nullptr, nullptr, &place,
                             dynamic_cast<DrawingComposite*>(GetViewHolder())))
    return;
  SetText(result.c_str(), 1);
  NotifyConnection(this, kTextLineCommitted, nullptr);
  NotifyConnection(this, kTextLineEnter, nullptr);
  WhenTextureChanged();
}

void TextLine::RememberText() {
  if (!cookie || KeepsSecrets()) return;
  const std::string_view committed = SkipBlanks(Content());
  if (committed.empty()) return;
  VHistoryMemo* memo = RequestPersistMemo("cookie", cookie, this, kCookieEntries);
  if (!memo) return;
  memo->AddItem(std::string(committed).c_str());
  ReleaseHistoryMemo(memo, this);
}

std::vector<std::string> TextLine::CookieEntries() {
  std::vector<std::string> entries;
  VHistoryMemo* memo = cookie ? RequestPersistMemo("cookie", cookie, this, kCookieEntries) : nullptr;
  if (!memo) return entries;
  for (const char* item = memo->FirstItem(); item; item = memo->NextItem()) entries.emplace_back(item);
  ReleaseHistoryMemo(memo, this);
  return entries;
}

void TextLine::MakeCookieSheet() {
  cookieSheet = DropSheetOf(CreateObject(RegisteredType("DropSheet"), nullptr, this));
  if (!cookieSheet) return;
  cookieSheet->flags |= kObjInternal;
  auto* holder = new Frame(ClassIdByName("Frame"), nullptr, cookieSheet);
  holder->border_style = 11;
  holder->flags |= kObjInternal;
  cookieList = new Frame(ClassIdByName("Frame"), nullptr, holder);
  cookieList->flags |= kObjInternal;
  cookieList->border_style = 6;
  cookieList->layout = kLayVertical | kLayUseMaxW | kLayUseMaxH;
  cookieList->show_style = kShowThinScroll | kShowHScroll | kShowVScroll | kShowScrollDefaultColor | kShowCruise;
  cookieList->bkg_color = PaintWhite();
  cookieList->color = PaintDimGrey();
  cookieList->hspacing = Pixels(2);
  cookieList->Initialize();
  cookieList->AddConnect(this, 1);
  holder->Initialize();
  cookieSheet->Initialize();
}

void TextLine::ShowCookie() {
  if (!cookie || KeepsSecrets()) return HideCookie();
  const int length = line ? line->Length() : 0;
  if (length < 1 || length > kCookieLongestTyped) return HideCookie();
  const std::vector<std::string> candidates = CookieCandidates(Content(), IsUrlCookie(cookie), CookieEntries());
  if (candidates.empty()) return HideCookie();
  if (!cookieSheet) MakeCookieSheet();
  if (!cookieSheet || !cookieList) return;
  cookieList->DeleteAllChildren(1, 1, 1);
  ObjType* entryType = RegisteredType("StringIcon");
  for (const std::string& candidate : candidates)
    if (NamedObject* entry = entryType ? CreateObject(entryType, nullptr, cookieList) : nullptr) {
      entry->SetText(candidate.c_str(), 0);
      entry->Initialize();
    }
  cookieList->width = -1;
  cookieList->height = -1;
  cookieList->ConfigureChildren(nullptr);
  WH size = cookieList->ChildrenSize(true);
  size.w += cookieList->LeftMargin() + cookieList->RightMargin() + Pixels(4);
  size.h += cookieList->TopMargin() + cookieList->BottomMargin() + Pixels(4);
  size.w = std::clamp(size.w, std::min(Size().w, DisplayWidth()), DisplayWidth());
  size.h = std::clamp(size.h, Pixels(25), Pixels(256));
  cookieList->ConfigureChildren(nullptr);
  for (TreeNode* node : ChildrenOf(cookieList))
    if (NamedDrawingObject* entry = DrawableOf(node); entry && InClassNamed(entry, "StringIcon"))
      entry->SizeConfigure(size.w, entry->Size().h, 1);
  if (cookieSheet->IsOpen()) {
    const WH shown = cookieList->Size();
    if (std::abs(shown.w - size.w) <= Pixels(1) && std::abs(shown.h - size.h) <= Pixels(1)) {
      cookieList->UpdateSelf(0);
      return;
    }
    cookieSheet->CloseWindow();
  }
  cookieList->SizeConfigure(size.w, size.h, 1);
  XY anchor{0, 0};
  const XY at = AbsolutePosition();
  const XY place = GetPopupPosition(at, Size(), kPopUnset, kPopUnset, 0, size, anchor);
  cookieSheet->win_x = place.x;
  cookieSheet->win_y = place.y;
  cookieSheet->OpenWindow(nullptr, 0);
}

void TextLine::HideCookie() {
  if (cookieSheet && cookieSheet->IsOpen()) cookieSheet->CloseWindow();
}

void TextLine::PickCookie() {
  NamedDrawingObject* chosen = cookieList ? cookieList->FirstSelected() : nullptr;
  const char* picked = chosen && InClassNamed(chosen, "StringIcon") ? chosen->GetText() : nullptr;
  if (picked) {
    const std::string text = picked;
    SetText(text.c_str(), 1);
    NotifyConnection(this, kTextLineCommitted, nullptr);
    NotifyConnection(this, kTextLineEnter, nullptr);
    WhenTextureChanged();
  }
  HideCookie();
  ReleaseKeyboard();
}

void TextLine::EditCookie() {
  if (!cookie || KeepsSecrets() || !g_platformContext) return;
  const std::optional<std::string> chosen = g_platformContext->StartCookieEditDialogue(
      "cookie", cookie, nullptr, "@EditCookie", "edit_hist", this);
  if (!chosen) return;
  SetText(chosen->c_str(), 1);
  NotifyConnection(this, kTextLineCommitted, nullptr);
  NotifyConnection(this, kTextLineEnter, nullptr);
  WhenTextureChanged();
}
