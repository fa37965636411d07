#include "engine/files/string_icon.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"

namespace {

using namespace object_natives::values;

// The longest text GetText answers.
constexpr size_t kStringIconTextLimit = 4096;

const char* StringIconTranslation(NamedObject* owner, const char* key) {
  FontNode* font = nullptr;
  const char* translation = g_appContext ? g_appContext->NationTranslation(owner, key, font) : nullptr;
  return translation ? translation : key;
}

// Whether `a` comes before `b`: by the bytes of their texts, ascending or
// descending; icons without a text stay behind the others.
bool StringIconSortsBefore(StringIcon* a, StringIcon* b, bool descending) {
  if (!a->text || !b->text) return a->text && !b->text;
  const int order = std::strcmp(a->text, b->text);
  return descending ? order > 0 : order < 0;
}

unsigned long AddStringIcon(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kString };
  auto* icon = dynamic_cast<StringIcon*>(self);
  SetObject(result, icon ? icon->Add(TextArg(args, kString)) : nullptr);
  return 0;
}

}  // namespace

StringIcon::StringIcon(const char* name, NamedObject* parent) : Icon(ClassIdByName("StringIcon"), name, parent) {}

const char* StringIcon::GetText() {
  const bool translate = !(style & kIconNoTranslate);
  const char* shown = text;
  if (!shown)
    shown = IsAnonymous() ? "" : translate ? StringIconTranslation(this, Name()) : Name();
  else if (shown[0] == '@' && translate)
    shown = StringIconTranslation(this, shown + 1);
  shownText_.assign(shown, std::min(std::strlen(shown), kStringIconTextLimit));
  return shownText_.c_str();
}

bool StringIcon::GetFontText(FontNode*& font, char* buffer, int size) {
  font = TextFont();
  if (!buffer || size <= 0) return false;
  buffer[0] = 0;
  const char* source = text ? text : IsAnonymous() ? nullptr : Name();
  if (!source) return false;
  const char* shown = source;
  // Own texts without "@" are shown as written, as is anything in a
  // language of its own; keys and names are looked up.
  const bool plain = (style & kIconNoTranslate) || (text && text[0] != '@') || language;
  if (!plain && g_appContext) {
    const char* key = source[0] == '@' ? source + 1 : source;
    FontNode* translatedFont = nullptr;
    const char* translation = g_appContext->NationTranslation(this, key, translatedFont, font_name, font_style,
                                                              font_weight, font_size, char_set, 0);
    shown = translation ? translation : key;
    if (translatedFont) font = translatedFont;
  }
  const size_t n = std::min(std::strlen(shown), size_t(size - 1));
  std::memcpy(buffer, shown, n);
  buffer[n] = 0;
  return true;
}

FontNode* StringIcon::TextFont() {
  if (!g_appContext) return nullptr;
  return g_appContext->GetFont(this, font_name, font_style, font_weight, font_size, char_set, 0, language, 0);
}

bool StringIcon::SetText(const char* value, unsigned char update) {
  SetIconText(value && *value ? value : nullptr);
  itemSize = WH{0, 0};
  if (flags & kObjConfigured) ConfigureChildren(nullptr);
  if (update) UpdateSelf(0);
  return true;
}

void StringIcon::WhenAttributeChanged(void* member) {
  const void* textFields[] = {&text, &font_name, &font_size, &font_style, &font_weight, &char_set, &language};
  if (std::find(std::begin(textFields), std::end(textFields), member) != std::end(textFields)) itemSize = WH{0, 0};
  Icon::WhenAttributeChanged(member);
}

bool StringIcon::RenameItem(const char* newText) {
  if (!newText || !*newText) return false;
  SetText(newText, 0);
  return true;
}

bool StringIcon::ExpandSorted(unsigned long viewStyle, NamedDrawingObject*) {
  if (!firstChild || !(viewStyle & kShowLeaf)) return false;
  std::vector<StringIcon*> children;
  for (TreeNode* n : ChildrenOf(this))
    if (auto* child = dynamic_cast<StringIcon*>(n)) children.push_back(child);
  const bool descending = style & kIconDescend;
  std::stable_sort(children.begin(), children.end(),
                   [descending](StringIcon* a, StringIcon* b) { return StringIconSortsBefore(a, b, descending); });
  for (StringIcon* child : children) SetToLast(child);
  return true;
}

NamedObject* StringIcon::NewObject(const char* name, NamedObject* parent) { return new StringIcon(name, parent); }

StringIcon* StringIcon::Add(const char* shown) {
  auto* child = new StringIcon(shown, this);
  child->font_name = font_name ? NewString(font_name) : nullptr;
  child->font_style = font_style;
  child->font_weight = font_weight;
  child->font_size = font_size;
  child->char_set = char_set;
  TaggedValue spoken;
  if (language && GetAttributeValue("language", spoken)) child->SetAttributeValue("language", spoken);
  spoken.Clearance();
  child->SetIconText(shown);
  child->Initialize();
  if (IsExpanded()) Collapse();
  Expand();
  UpdateSelf(0);
  return child;
}

void InitializeStringIconClass() {
  ObjType* icon = RegisteredType("Icon");
  if (!g_scriptContext || !icon || RegisteredType("StringIcon")) return;
  auto* cls = new MakingClass<StringIcon>("StringIcon", icon);
  SampleFields<StringIcon> f(cls);
  f.Add("font_style", RegisteredTypeOr("FontStyle", kKernelInt), &StringIcon::font_style);
  f.Add("font_weight", KernelType(kKernelFontWeight), &StringIcon::font_weight);
  f.Add("char_set", RegisteredTypeOr("CharSet", kKernelInt), &StringIcon::char_set);
  f.Add("language", KernelType(kKernelLanguage), &StringIcon::language);
  AddNativeMethods(cls, {{"Add", "StringIcon", AddStringIcon, {{"string"}}}}, 1, RegisteredTypeOrAny);
}
