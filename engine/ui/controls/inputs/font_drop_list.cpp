#include "engine/ui/controls/inputs/font_drop_list.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/app_fonts.h"
#include "engine/app/history_memo.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

constexpr const char* kFontMemoGroup = "font";
constexpr const char* kRecentFonts = "Recent";
constexpr const char* kAllFonts = "All Fonts";
constexpr const char* kAllTrueType = "All True Type";
// The fonts chosen last that an "All" list offers after the current one.
constexpr int kRecentFontsShown = 5;
// Stand-ins for the first three recent fonts when fewer were chosen.
constexpr const char* kStandInFonts[] = {"Times New Roman", "Arial Black", "Courier New"};

// The character-set code of symbol fonts.
constexpr uint16_t kSymbolCharSet = 3;

bool IsAllCategory(const std::string& category) { return category.rfind("All", 0) == 0; }

FontNameNode* KnownFont(const std::string& name) {
  return g_appContext && !name.empty() ? g_appContext->FindFontName(name.c_str()) : nullptr;
}

// The entries of a persistent font memo, most recent first.
std::vector<std::string> MemoFonts(const char* name, NamedObject* owner) {
  std::vector<std::string> fonts;
  VHistoryMemo* memo = RequestPersistMemo(kFontMemoGroup, name, owner, 0);
  if (!memo) return fonts;
  for (const char* item = memo->FirstItem(); item; item = memo->NextItem()) fonts.emplace_back(item);
  ReleaseHistoryMemo(memo, owner);
  return fonts;
}

void RememberRecentFont(const std::string& name, NamedObject* owner) {
  VHistoryMemo* memo = RequestPersistMemo(kFontMemoGroup, kRecentFonts, owner, 0);
  if (!memo) return;
  memo->AddItem(name.c_str());
  ReleaseHistoryMemo(memo, owner);
}

// The fonts that head an "All" list: the current one (else the first
// recent one, else "Arial") and up to five more recent ones, where the
// first three missing ones are stood in for.
std::vector<std::string> LeadingFonts(const std::string& current, NamedObject* owner) {
  std::vector<std::string> recent = MemoFonts(kRecentFonts, owner);
  std::vector<std::string> lead;
  if (!current.empty()) {
    lead.push_back(current);
    std::erase(recent, current);
  } else if (!recent.empty()) {
    lead.push_back(recent.front());
    recent.erase(recent.begin());
  } else {
    lead.emplace_back("Arial");
  }
  for (int i = 0; i < kRecentFontsShown; ++i) {
    if (i < int(recent.size())) {
      lead.push_back(recent[size_t(i)]);
    } else if (i < int(std::size(kStandInFonts))) {
      if (std::find(lead.begin(), lead.end(), kStandInFonts[i]) == lead.end()) lead.emplace_back(kStandInFonts[i]);
    } else {
      break;
    }
  }
  return lead;
}

// An entry that shows the font's name drawn in that font; symbol fonts
// show their names in the default font, as their glyphs are no letters.
void AddFontEntry(ObjType* entryType, Frame* frame, const std::string& name) {
  NamedObject* entry = entryType ? CreateObject(entryType, nullptr, frame) : nullptr;
  if (!entry) return;
  entry->SetText(name.c_str(), 0);
  const FontNameNode* font = KnownFont(name);
  if (font && font->charSet != kSymbolCharSet) {
    TaggedValue face;
    object_natives::values::SetText(face, name.c_str(), kKernelString);
    entry->SetAttributeValue("font_name", face);
    face.Clearance();
  }
  entry->Initialize();
}

void AddSeparator(Frame* frame) {
  auto* line = new Frame(ClassIdByName("Frame"), nullptr, frame);
  line->flags |= kObjInternal;
  line->width = kGeoPixelZero + 200;
  line->height = kGeoPixelZero + 2;
  line->bkg_color = PaintDimGrey();
  line->Initialize();
}

}  // namespace

void FontDropList::Initialize() {
  style |= kDropReadOnly;
  if (!item_type) item_type = RegisteredType("StringIcon");
  DropList::Initialize();
  // A remembered font that is no longer installed gives way to the default.
  if (!SetText(fontName.empty() ? "Default" : fontName.c_str(), 0)) SetText("Default", 0);
}

void FontDropList::OpenSheet(unsigned char setFocus) {
  if (state & kDrawStateDisabled) return;
  FillList();
  DropList::OpenSheet(setFocus);
}

void FontDropList::Activate() {
  DropList::Activate();
  if (!fontName.empty() && fontName != "Default") RememberRecentFont(fontName, this);
}

void FontDropList::FillList() {
  Frame* frame = ListFrame();
  if (!frame || !g_appContext) return;
  frame->DeleteAllChildren(1, 1, 1);
  if (category.empty()) category = kAllFonts;
  if (!IsAllCategory(category)) {
    std::vector<std::string> names = MemoFonts(category.c_str(), this);
    // "Recent" keeps the order of use; the user's categories go by name.
    if (category != kRecentFonts) std::sort(names.begin(), names.end());
    for (const std::string& name : names)
      if (KnownFont(name)) AddFontEntry(item_type, frame, name);
  } else {
    for (const std::string& name : LeadingFonts(fontName == "Default" ? "" : fontName, this))
      if (KnownFont(name)) AddFontEntry(item_type, frame, name);
    AddSeparator(frame);
    const bool trueTypeOnly = category == kAllTrueType;
    for (TreeNode* node : ChildrenOf(g_appContext->GetFontList())) {
      auto* font = static_cast<FontNameNode*>(node);
      if (trueTypeOnly && !font->trueType) continue;
      AddFontEntry(item_type, frame, font->Name());
    }
  }
  frame->width = -1;
  frame->height = -1;
  ConfigureChildren(nullptr);
}

NamedDrawingObject* FontDropList::GetInitialFocusItem() {
  Frame* frame = ListFrame();
  NamedDrawingObject* first = nullptr;
  for (TreeNode* node : ChildrenOf(frame)) {
    NamedObject* child = NamedObjectOf(node);
    if (!IsEntry(child)) continue;
    NamedDrawingObject* entry = DrawableOf(child);
    if (!first) first = entry;
    if (EntryText(entry) == fontName) return entry;
  }
  return first;
}

bool FontDropList::SetText(const char* value, unsigned char flag) {
  const std::string name = value && *value ? value : "Default";
  if (!KnownFont(name)) {
    if (g_scriptContext) g_scriptContext->LogRefusal("the font \"" + name + "\", which is not installed");
    return false;
  }
  fontName = name;
  return DropList::SetText(name.c_str(), flag);
}

void FontDropList::SetHeadText(const char* text, bool, bool redraw) { SetText(text, redraw ? 1 : 0); }

char* FontDropList::GetRegiterString() {
  if (fontName.empty()) return NewString("Default");
  return NewString((category.empty() ? fontName : fontName + "," + category).c_str());
}

void FontDropList::SetRegiterString(const char* value, unsigned char redraw) {
  const std::string text = value ? value : "";
  const size_t comma = text.find(',');
  const std::string name = text.substr(0, comma);
  if (comma != std::string::npos) category = text.substr(comma + 1);
  // Before the head is made the name waits for it; Initialize checks it.
  if (redraw && list_head)
    SetText(name.c_str(), 1);
  else
    fontName = name;
}

namespace {

using object_natives::values::BoolArg;
using object_natives::values::TextArg;

unsigned long SetFont(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  if (auto* fonts = dynamic_cast<FontDropList*>(self)) fonts->SetText(TextArg(args, "font"), BoolArg(args, "update"));
  return 0;
}

unsigned long GetFont(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  auto* fonts = dynamic_cast<FontDropList*>(self);
  object_natives::values::SetText(result, fonts ? fonts->GetText() : nullptr, kKernelString);
  return 0;
}

}  // namespace

void InitializeFontDropListClass() {
  ObjType* base = RegisteredType("DropList");
  if (!g_scriptContext || !base || RegisteredType("FontDropList")) return;
  auto* cls = new MakingClass<FontDropList>("FontDropList", base);
  AddNativeMethods(cls,
                   {
                       {"SetFont", nullptr, SetFont, {{"font", "String"}, {"update", "Bool"}}},
                       {"GetFont", "String", GetFont, {}},
                   },
                   1, RegisteredTypeOrObject);
}
