/*
 * Builds a panel for choosing a font by category and keeps the categories and their fonts in
 * persistent memos. Build creates the parts, connects them to the panel and fills the lists; from
 * then on ActionNotify receives their events and routes them to the sample, the lists, the memos
 * or the owner. A category is a name in the category memo, and its fonts are the items of a second
 * memo that bears that name. The head text of the category list is the only record of the category
 * shown, so the list of fonts must be refilled whenever that text changes.
 */
#include "engine/ui/controls/inputs/font_chooser_panel.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/app_fonts.h"
#include "engine/app/history_memo.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/border_style.h"
#include "engine/ui/controls/buttons/button_text.h"
#include "engine/ui/controls/inputs/font_drop_list.h"
#include "engine/ui/controls/label/label.h"
#include "engine/ui/controls/menus/drop_item.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

constexpr const char* kFontMemoGroup = "font";
constexpr const char* kCategoryMemo = "category";
constexpr const char* kRecentFonts = "Recent";
constexpr const char* kAllTrueType = "All True Type";
constexpr const char* kAllFonts = "All Fonts";
constexpr const char* kFavourites = "Favorite";
// The fonts chosen last that an "All" list offers after the current one.
constexpr size_t kRecentFontsShown = 5;
// Stand-ins for the first three recent fonts when fewer were chosen.
constexpr const char* kStandInFonts[] = {"Times New Roman", "Arial Black", "Courier New"};
constexpr uint16_t kSymbolCharSet = 3;
constexpr int kListFontSize = 18;
// The font list: thin scroll bars in both directions in the default
// colours, cruising; its entries can be dragged out.
constexpr unsigned long kFontListShow = 0x80001c2;
constexpr unsigned long kFontListDrag = 0x80;
constexpr unsigned long kAddFrameTitlePos = 5;
constexpr unsigned short kCategoryChosen = 11;
constexpr unsigned short kCategoryTyped = 3;
// More than this much of the chosen entry in view leaves the sample as is.
constexpr float kSampleVisibleSlack = 4;
// The width of the panel's frames inside its margins and border, in pixels.
constexpr float kPartWidth = 200;
// The add frame's category list: 186 of its 200 pixels.
constexpr float kAddListShare = 9300;

// Names that begin with "All" stand for the built-in lists, so IsUserCategory refuses every one of
// them, "Alloy" included. The comparison heeds case.
bool StartsWithAll(const std::string& name) { return name.rfind("All", 0) == 0; }

// An empty name counts as blank too, because the search then finds nothing.
bool IsBlank(const std::string& name) { return name.find_first_not_of(' ') == std::string::npos; }

FontNameNode* KnownFont(const std::string& name) {
  return g_appContext && !name.empty() ? g_appContext->FindFontName(name.c_str()) : nullptr;
}

// Runs `use` on the persistent memo of the group "font" named `name`.
template <typename Use>
void WithMemo(const std::string& name, NamedObject* owner, Use use) {
  VHistoryMemo* memo = RequestPersistMemo(kFontMemoGroup, name.c_str(), owner, 0);
  if (!memo) return;
  use(*memo);
  ReleaseHistoryMemo(memo, owner);
}

// Returns a copy, which stays valid after the entry is deleted; no entry and no text both give an
// empty string.
std::string EntryTextOf(NamedObject* entry) {
  const char* text = entry ? entry->GetText() : nullptr;
  return text ? text : "";
}

// Skips the frame's non-client children, which are not entries of the list, and returns the first
// entry whose text matches exactly.
NamedDrawingObject* EntryNamed(Frame* frame, const std::string& text) {
  for (TreeNode* node : ChildrenOf(frame))
    if (NamedDrawingObject* entry = DrawableOf(node);
        entry && !(entry->draw_style & kDrawStyleNonClient) && EntryTextOf(entry) == text)
      return entry;
  return nullptr;
}

std::string FirstEntryText(DropList* list) {
  for (TreeNode* node : ChildrenOf(list->ListFrame()))
    if (list->IsEntry(NamedObjectOf(node))) return EntryTextOf(NamedObjectOf(node));
  return {};
}

void AddStringEntry(DropList* list, const std::string& text) {
  ObjType* type = RegisteredType("StringIcon");
  Frame* frame = list ? list->ListFrame() : nullptr;
  NamedObject* entry = type && frame ? CreateObject(type, nullptr, frame) : nullptr;
  if (!entry) return;
  entry->SetText(text.c_str(), 0);
  entry->Initialize();
}

// More than a few pixels of the entry lie in the list's shown part.
bool MostlyInView(Frame* list, NamedDrawingObject* entry) {
  const XY at = entry->AbsolutePosition();
  const XY top = list->AbsolutePosition();
  const float from = std::max(at.y, top.y);
  const float to = std::min(at.y + entry->Size().h, top.y + list->Size().h);
  return to - from > Pixels(kSampleVisibleSlack);
}

void Relayout(NamedDrawingObject* part) {
  part->ConfigureChildren(nullptr);
  part->UpdateSelf(0);
}

}  // namespace

std::vector<std::string> FontMemo(const std::string& name, NamedObject* owner) {
  std::vector<std::string> entries;
  WithMemo(name, owner, [&](VHistoryMemo& memo) {
    for (const char* item = memo.FirstItem(); item; item = memo.NextItem()) entries.emplace_back(item);
  });
  return entries;
}

void AddToFontMemo(const std::string& name, const std::string& item, NamedObject* owner) {
  WithMemo(name, owner, [&](VHistoryMemo& memo) { memo.AddItem(item.c_str()); });
}

// The bytes are in the code page that belongs to the kind, not in UTF-8, so the text showing them
// needs the matching char_set. Kinds without a case, the symbol set among them, get the Latin
// sample.
std::string FontSampleText(unsigned kind) {
  switch (kind) {
    case 4:  // Japanese, Shift-JIS
      return "\x93\xFA\x96\x7B\x8A\xBF\x8E\x9A";
    case 5:  // Korean, code page 949
    case 8:
      return "\xC4\xDA\xB8\xAE\xBE\xC6\xC4\xDA\xB5\xE5";
    case 6:  // traditional Chinese, Big5
      return "\xA4\xA4\xA4\xE5\xA6\x72\xC5\xE9";
    case 7:  // simplified Chinese, GB2312
      return "\xD6\xD0\xCE\xC4\xD7\xD6\xCC\xE5\xB7\xB6\xC0\xFD";
    default:
      return "AaBbCc";
  }
}

// The guard for every change to a category: the built-in lists and blank names can be neither
// created nor removed, and fonts cannot be added to or removed from them by the buttons.
bool IsUserCategory(const std::string& name) { return !IsBlank(name) && !StartsWithAll(name) && name != kRecentFonts; }

std::vector<std::string> LeadingFonts(const std::string& current, const std::vector<std::string>& recentFonts) {
  std::vector<std::string> recent = recentFonts;
  std::vector<std::string> lead;
  if (!current.empty()) {
    lead.push_back(current);
    // Without this the current font would appear a second time among the recent ones.
    std::erase(recent, current);
  } else if (!recent.empty()) {
    lead.push_back(recent.front());
    recent.erase(recent.begin());
  } else {
    lead.emplace_back("Arial");
  }
  for (size_t i = 0; i < kRecentFontsShown; ++i) {
    if (i < recent.size())
      lead.push_back(recent[i]);
    else if (i < std::size(kStandInFonts))
      lead.emplace_back(kStandInFonts[i]);
    else
      break;
  }
  return lead;
}

// ---- Making the panel --------------------------------------------------------------------

FontChooserPanel::FontChooserPanel(NamedObject* parent) : Frame(ClassIdByName("Frame"), nullptr, parent) {
  flags |= kObjInternal;
  bkg_color = 1;
  border_style = kBorderExtrude;
  vmargin = Pixels(8);
  hmargin = Pixels(8);
}

void FontChooserPanel::Initialize() {
  // Build sets built_, so a panel already built, for an owner or by an earlier call, does not get
  // its parts twice.
  if (built_) return;
  Build(nullptr);
  Group();
}

// The text, hint and size are set before Initialize, and the panel is connected last, so that the
// button's events reach ActionNotify.
ButtonText* FontChooserPanel::MakeButton(NamedObject* parent, const char* text, const char* info, float x, float y,
                                         float w) {
  auto* button = new ButtonText(ClassIdByName("ButtonText"), nullptr, parent);
  button->flags |= kObjInternal;
  button->text.SetText(text);
  button->info = NewString(info);
  button->x = PixelCode(x);
  button->y = PixelCode(y);
  button->width = PixelCode(w);
  button->height = PixelCode(25);
  button->Initialize();
  button->AddConnect(this, 1);
  return button;
}

// Unlike x and y, w is passed on unconverted, so callers give a relative width code rather than
// pixels. A list that is not read-only also accepts a typed category name.
DropList* FontChooserPanel::MakeCategoryList(NamedObject* parent, float x, float y, float w, bool readOnly) {
  auto* list = new DropList(ClassIdByName("DropList"), nullptr, parent);
  list->flags |= kObjInternal;
  if (readOnly) list->style |= kDropReadOnly;
  list->x = PixelCode(x);
  list->y = PixelCode(y);
  list->width = w;
  list->item_type = RegisteredType("StringIcon");
  list->Initialize();
  list->AddConnect(this, 1);
  return list;
}

// Creates the parts from top to bottom, then fills them. Since built_ stays false until the end,
// events that arrive meanwhile go to the base class and do not touch parts still to be made.
void FontChooserPanel::Build(FontDropList* owner) {
  owner_ = owner;
  sample_frame = new Frame(ClassIdByName("Frame"), nullptr, this);
  sample_frame->flags |= kObjInternal;
  sample_frame->width = Pixels(kPartWidth);
  sample_frame->height = Pixels(64);
  sample_frame->bkg_color = PaintWhite();
  sample_frame->border_style = kBorderEmboss;
  sample = new Label(ClassIdByName("Label"), nullptr, sample_frame);
  sample->flags |= kObjInternal;
  sample->x = kGeoCenter;
  sample->y = kGeoCenter;
  sample->text.SetText("abcdefg");
  sample->text.font_size = 48;
  sample->color = PaintBlack();
  sample->Initialize();
  sample_frame->Initialize();

  categories = MakeCategoryList(this, 0, 68, kGeoRelativeFull, true);

  fonts = new Frame(ClassIdByName("Frame"), nullptr, this);
  fonts->flags |= kObjInternal;
  fonts->width = Pixels(kPartWidth);
  fonts->height = Pixels(200);
  fonts->layout = kLayVertical;
  fonts->bkg_color = PaintWhite();
  fonts->border_style = kBorderEmboss;
  fonts->show_style = kFontListShow;
  fonts->drag_style = kFontListDrag;
  fonts->Initialize();
  fonts->AddConnect(this, 1);

  apply = MakeButton(this, "@Apply", "@SelFont", 0, 300, 94);
  cancel = MakeButton(this, "@Cancel", "@Cancel", 96, 300, 102);
  apply->text.font_weight = 900;
  cancel->text.font_weight = 900;
  remove_font = MakeButton(this, "@RemoveFont", "@DelFont", 0, 328, 94);
  remove_group = MakeButton(this, "@RemoveGroup", "@DelFontCat", 96, 328, 102);

  adding = new Frame(ClassIdByName("Frame"), nullptr, this);
  adding->flags |= kObjInternal;
  adding->width = Pixels(kPartWidth);
  adding->height = Pixels(73);
  adding->border_style = kBorderSimple;
  adding->title_pos = kAddFrameTitlePos;
  adding->title = NewString("@AddRemoveFont");
  // The list spans 4 to 190 pixels, as 93 % of 200 is 186; the right-hand button below ends at the
  // same place, 88 + 102 = 190.
  add_categories = MakeCategoryList(adding, 4, 2, kGeoRelativeZero + kAddListShare, false);
  add_font = MakeButton(adding, "@AddAFont", "@AddFont", 4, 28, 82);
  add_group = MakeButton(adding, "@AddGroup", "@AddFontCat", 88, 28, 102);
  adding->Initialize();

  FillCategoryList(categories, 1);
  std::string category = owner ? owner->category : std::string();
  if (category.empty()) category = FirstEntryText(categories);
  // Falls back when the wanted category has no fonts, for example "Recent" before any font was
  // chosen, so the panel does not open on an empty category. The choice is written back so that
  // the owner agrees with the list shown.
  if (!StartsWithAll(category) && FontMemo(category, this).empty()) category = kAllTrueType;
  if (owner) owner->category = category;
  categories->SetHeadText(category.c_str(), false, false);
  FillFontList(category, owner ? owner->CurrentFont() : std::string());
  FillCategoryList(add_categories, 2);
  add_categories->SetHeadText(FirstEntryText(add_categories).c_str(), false, false);
  EnableRemoveButtons(category);
  // Set before the base class initialises, so that from here on ConfigureChildren places the rows
  // and ActionNotify handles events.
  built_ = true;
  Frame::Initialize();
}

// ---- Filling the lists -------------------------------------------------------------------

void FontChooserPanel::FillCategoryList(DropList* list, int mode) {
  Frame* frame = list ? list->ListFrame() : nullptr;
  if (!frame) return;
  frame->DeleteAllChildren(1, 1, 1);
  std::vector<std::string> names;
  // The names are copied while the memo is held, and the entries are made after its release. Mode
  // 1 stores the built-in lists and shows every name; mode 2 shows only the user's categories, as
  // fonts can be added to no others.
  WithMemo(kCategoryMemo, this, [&](VHistoryMemo& memo) {
    if (mode == 1)
      for (const char* builtIn : {kAllTrueType, kAllFonts, kRecentFonts}) memo.AddItem(builtIn);
    memo.AddItem(kFavourites);
    for (const char* item = memo.FirstItem(); item; item = memo.NextItem()) names.emplace_back(item);
  });
  for (const std::string& name : names)
    if (mode == 1 || IsUserCategory(name)) AddStringEntry(list, name);
  frame->width = -1;
  frame->height = -1;
  list->ConfigureChildren(nullptr);
}

void FontChooserPanel::AddFontItem(const std::string& name) {
  const FontNameNode* font = KnownFont(name);
  // A memo may name a font that the application does not know; such a name gets no entry.
  if (!font) return;
  if (g_fontIconMaker) {
    g_fontIconMaker(fonts, name.c_str(), kListFontSize, false);
    return;
  }
  // Without the icon classes the entry is a plain text in its own font.
  ObjType* type = RegisteredType("StringIcon");
  NamedObject* entry = type ? CreateObject(type, nullptr, fonts) : nullptr;
  if (!entry) return;
  entry->SetText(name.c_str(), 0);
  // A symbol font would draw its own name as symbols, so its entry keeps the default font and
  // stays readable.
  if (font->charSet != kSymbolCharSet) {
    TaggedValue face;
    object_natives::values::SetText(face, name.c_str(), kKernelString);
    entry->SetAttributeValue("font_name", face);
    face.Clearance();
  }
  entry->Initialize();
}

// Replaces all entries. In "Recent" and the user's categories the current font is selected if
// present; in an "All" list it leads the entries instead, and nothing is selected.
void FontChooserPanel::FillFontList(const std::string& category, const std::string& current) {
  fonts->DeleteAllChildren(1, 1, 1);
  if (!StartsWithAll(category)) {
    std::vector<std::string> names = FontMemo(category, this);
    // "Recent" keeps the order of use; the user's categories go by name.
    if (category != kRecentFonts) std::sort(names.begin(), names.end());
    for (const std::string& name : names) AddFontItem(name);
    if (NamedDrawingObject* chosen = EntryNamed(fonts, current)) fonts->Select(chosen, kSelectAloneQuiet, 0, 0);
    return;
  }
  // The leading fonts stand above a thin line and the full list below it, so a font can appear in
  // both places.
  for (const std::string& name : LeadingFonts(current, FontMemo(kRecentFonts, this))) AddFontItem(name);
  auto* line = new Frame(ClassIdByName("Frame"), nullptr, fonts);
  line->flags |= kObjInternal;
  line->width = Pixels(200);
  line->height = Pixels(2);
  line->bkg_color = PaintDimGrey();
  line->Initialize();
  const bool trueTypeOnly = category == kAllTrueType;
  if (!g_appContext) return;
  for (TreeNode* node : ChildrenOf(g_appContext->GetFontList())) {
    auto* font = static_cast<FontNameNode*>(node);
    // "All Fonts" takes every named font, while "All True Type" takes only those marked trueType.
    if (font->Name() && (!trueTypeOnly || font->trueType)) AddFontItem(font->Name());
  }
}

// ---- Touching and choosing ---------------------------------------------------------------

std::string FontChooserPanel::ShownCategory() {
  const char* text = categories ? categories->GetText() : nullptr;
  return text ? text : "";
}

std::string FontChooserPanel::ChosenFont() { return EntryTextOf(fonts ? fonts->FirstSelected() : nullptr); }

// Accepts a null item, which gives the Latin sample with no font name. The character set has to be
// stored before the text is chosen, because FontSampleText works from it.
void FontChooserPanel::UpdateSample(NamedDrawingObject* item) {
  const std::string name = EntryTextOf(item);
  const FontNameNode* font = KnownFont(name);
  // The label owns its font name, so the old string is freed before a new copy takes its place.
  MemFree(sample->text.font_name);
  sample->text.font_name = name.empty() ? nullptr : NewString(name.c_str());
  sample->text.char_set = font ? font->charSet : 0;
  sample->text.SetText(FontSampleText(sample->text.char_set).c_str());
  sample->Initialize();
  Relayout(sample_frame);
}

void FontChooserPanel::EnableRemoveButtons(const std::string& category) {
  for (ButtonText* button : {remove_font, remove_group})
    if (IsUserCategory(category))
      button->Enable(1);
    else
      button->Disable(1);
}

// Refills the fonts and sets the buttons but leaves the head text alone; a caller that switches
// category by itself must set that text too.
void FontChooserPanel::SelectCategory(const std::string& name) {
  EnableRemoveButtons(name);
  FillFontList(name, owner_ ? owner_->CurrentFont() : std::string());
  Relayout(fonts);
}

void FontChooserPanel::AddCategory(const std::string& name) {
  Frame* top = categories->ListFrame();
  // A name already listed is left alone, so callers may call this without checking first. They
  // must test the name with IsUserCategory themselves.
  if (!top || EntryNamed(top, name)) return;
  AddStringEntry(categories, name);
  AddStringEntry(add_categories, name);
  for (DropList* list : {categories, add_categories}) Relayout(list->ListFrame());
  AddToFontMemo(kCategoryMemo, name, this);
}

// Takes the shown category out of both lists and the category memo; the memo with its fonts is not
// touched here. Returns false when the category is built in or has no entry, and the caller then
// leaves the panel as it is.
bool FontChooserPanel::RemoveCategory() {
  const std::string name = ShownCategory();
  NamedDrawingObject* entry = IsUserCategory(name) ? EntryNamed(categories->ListFrame(), name) : nullptr;
  if (!entry) return false;
  categories->ListFrame()->DeleteChild(entry, 0, 0);
  if (NamedDrawingObject* other = EntryNamed(add_categories->ListFrame(), name))
    add_categories->ListFrame()->DeleteChild(other, 0, 0);
  WithMemo(kCategoryMemo, this, [&](VHistoryMemo& memo) { memo.DeleteItem(name.c_str()); });
  return true;
}

void FontChooserPanel::TellOwner(unsigned short code) {
  if (owner_) owner_->ActionNotify(this, code, nullptr);
}

bool FontChooserPanel::ConfigureChildren(void* arg) {
  const bool done = Frame::ConfigureChildren(arg);
  // Until Build has finished, some of the part pointers used below may not be set.
  if (!built_) return done;
  // The parts keep their places from the top, whatever the free layout
  // made of the frames among them.
  const struct {
    NamedDrawingObject* part;
    float y;
  } rows[] = {{sample_frame, 0}, {fonts, 94}, {adding, 356}};
  for (const auto& row : rows) row.part->PositionConfigure(LeftMargin(), TopMargin() + Pixels(row.y), 1);
  return done;
}

// Events from the lists are handled first, by source and code; what remains must be an activation
// of one of the buttons. Handled events return 0, and the rest go to the base class.
int FontChooserPanel::ActionNotify(NamedObject* source, unsigned short code, void* data) {
  if (!source || !built_) return Frame::ActionNotify(source, code, data);
  if (source == categories && code == kCategoryChosen) {
    SelectCategory(ShownCategory());
    return 0;
  }
  if (source == add_categories && code == kCategoryTyped) {
    const char* typed = add_categories->GetText();
    if (typed && IsUserCategory(typed)) AddCategory(typed);
    return 0;
  }
  if (source == fonts && data) {
    auto* item = static_cast<NamedDrawingObject*>(data);
    if (code == kDropSelection) UpdateSample(item);
    if (code == 12) {
      // The sample follows this event's item only while no chosen entry is in view; otherwise it
      // keeps showing the chosen font.
      NamedDrawingObject* chosen = fonts->FirstSelected();
      if (!chosen || !MostlyInView(fonts, chosen)) UpdateSample(item);
    }
    // A double choice in the list tells the owner the same as the apply button does.
    if (code == kDropDoubleChosen) TellOwner(kDropSelectionMade);
    return 0;
  }
  if (code != kDropActivated) return Frame::ActionNotify(source, code, data);
  // Both texts are copied up front, so they remain valid when the branches below delete entries or
  // change the lists.
  const std::string category = ShownCategory();
  const std::string font = ChosenFont();
  if (source == apply) {
    TellOwner(kDropSelectionMade);
  } else if (source == cancel) {
    TellOwner(kDropEscape);
  } else if (source == add_font) {
    const char* target = add_categories->GetText();
    const std::string into = target ? target : "";
    // Adding to the category on show is left out, as its fonts are already listed. AddCategory
    // comes first, so that a newly typed category exists in the lists before its memo receives the
    // font.
    if (!font.empty() && IsUserCategory(into) && into != category) {
      AddCategory(into);
      AddToFontMemo(into, font, this);
    }
  } else if (source == remove_font) {
    NamedDrawingObject* entry = fonts->FirstSelected();
    if (entry && !font.empty() && IsUserCategory(category)) {
      // The memo and the visible list are changed together, so the font does not come back when
      // the category is filled again.
      WithMemo(category, this, [&](VHistoryMemo& memo) { memo.DeleteItem(font.c_str()); });
      fonts->DeleteChild(entry, 0, 0);
      Relayout(fonts);
    }
  } else if (source == remove_group) {
    if (RemoveCategory()) {
      // The head text still names the removed category, and ShownCategory reads it, so it is
      // replaced before the fonts of "All True Type" are filled in.
      categories->SetHeadText(kAllTrueType, false, true);
      SelectCategory(kAllTrueType);
    }
  } else if (source == add_group) {
    const char* typed = add_categories->GetText();
    if (typed && IsUserCategory(typed)) AddCategory(typed);
  } else {
    return Frame::ActionNotify(source, code, data);
  }
  return 0;
}
