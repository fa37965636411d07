#include "engine/ui/controls/text/text_value.h"

#include <cstddef>
#include <cstring>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/script/objects/language_spec.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_tuple.h"

namespace {

// The font style "AsIs": keep the text's own style.
constexpr uint32_t kFontStyleAsIs = 1;

FontNode* ContextDefaultFont() { return g_appContext ? g_appContext->DefaultFont() : nullptr; }

FontNode* LanguageOrContextFont(LanguageSpec* language) {
  FontNode* font = language ? language->GetDefaFont() : nullptr;
  return font ? font : ContextDefaultFont();
}

void CopyCut(std::string& out, const char* text, size_t maxLength) {
  out.assign(text ? text : "", text ? std::min(std::strlen(text), maxLength) : 0);
}

ObjType* TextElementType(const char* name) { return RegisteredTypeOr(name, kKernelInt); }

}  // namespace

void Text::Clearance() {
  MemFree(font_name);
  font_name = nullptr;
  MemFree(string);
  string = nullptr;
}

bool Text::SetText(const char* text) {
  if (!text) return false;
  const size_t length = std::strlen(text);
  if (string && std::strlen(string) == length) {
    std::memcpy(string, text, length);
    return true;
  }
  MemFree(string);
  string = NewString(text);
  return true;
}

bool Text::GetTextString(NamedObject* owner, FontNode*& font, std::string& out, const char* fallback, size_t maxLength,
                         double scale, bool raw) const {
  const char* source = string ? string : fallback;
  font = nullptr;
  if (!source) {
    out.clear();
    font = LanguageOrContextFont(language);
    return false;
  }
  const bool plain = raw || (string && string[0] != '@');
  if (plain || language) {
    CopyCut(out, source, maxLength);
    if (g_appContext)
      font = g_appContext->GetFont(owner, font_name, font_style, font_weight, font_size, char_set, scale, language, 0);
    if (!font) font = LanguageOrContextFont(language);
    return true;
  }
  const char* key = source[0] == '@' ? source + 1 : source;
  const char* translation = g_appContext ? g_appContext->NationTranslation(owner, key, font, font_name, font_style,
                                                                           font_weight, font_size, char_set, scale)
                                         : nullptr;
  CopyCut(out, translation, maxLength);
  if (!font) font = ContextDefaultFont();
  return true;
}

void InitializeTextType() {
  if (!g_scriptContext || g_scriptContext->GetObjectClass("Text") != KernelType(kKernelVoid)) return;
  auto* text = new TypeTuple("Text");
  text->AddElement("language", KernelType(kKernelLanguage), offsetof(Text, language), nullptr);
  text->AddElement("font_name", KernelType(kKernelString), offsetof(Text, font_name), nullptr);
  text->AddElement("font_style", TextElementType("FontStyle"), offsetof(Text, font_style), nullptr);
  text->AddElement("font_weight", KernelType(kKernelFontWeight), offsetof(Text, font_weight), nullptr);
  text->AddElement("font_size", KernelType(kKernelFontSize), offsetof(Text, font_size), nullptr);
  text->AddElement("string", KernelType(kKernelString), offsetof(Text, string), nullptr);
  text->AddElement("char_set", TextElementType("CharSet"), offsetof(Text, char_set), nullptr);
  text->Initialize();
}

StyleFontOverride::StyleFontOverride(Text& text, const FontSpec* entry) : text_(text) {
  if (!entry) return;
  active_ = true;
  fontName_ = text.font_name;
  style_ = text.font_style;
  weight_ = text.font_weight;
  size_ = text.font_size;
  charSet_ = text.char_set;
  if (entry->fontName && *entry->fontName) text.font_name = entry->fontName;
  if (entry->style && entry->style != kFontStyleAsIs) text.font_style = entry->style;
  if (entry->weight) text.font_weight = entry->weight;
  if (entry->size) text.font_size = entry->size;
  if (entry->charSet) text.char_set = entry->charSet;
}

StyleFontOverride::~StyleFontOverride() {
  if (!active_) return;
  text_.font_name = fontName_;
  text_.font_style = style_;
  text_.font_weight = weight_;
  text_.font_size = size_;
  text_.char_set = charSet_;
}
