#include "engine/script/objects/language_spec.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "engine/core/memory.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/compiler/symbol_codes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/kernel_value_type.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/type_tuple.h"
#include "engine/script/types/value_blocks.h"

namespace {

void FreeText(char*& text) {
  MemFree(text);
  text = nullptr;
}

LanguageSpec* FindLanguage(const char* name, NamedObject* context) {
  return g_scriptContext && name ? g_scriptContext->GetLanguage(name, context) : nullptr;
}

bool EndsItem(unsigned long sym) {
  return sym == kSymEnd || sym == kSymRParen || sym == kSymRBrace || sym == kSymSemicolon || sym == kSymComma;
}

// A name of the settings' language list, or its part before the first "_".
bool ListedLanguage(const char* name, NamedObject* context, LanguageSpec*& found) {
  if (!g_scriptContext) return false;
  found = g_scriptContext->SettingsLanguage(context, name);
  if (found) return true;
  const char* underscore = std::strchr(name, '_');
  if (!underscore) return false;
  found = g_scriptContext->SettingsLanguage(context, std::string(name, underscore).c_str());
  return found != nullptr;
}

// The font types that the font code registers; made here when it has not.
void EnsureFontTypes() {
  ScriptContext& context = *g_scriptContext;
  if (!context.KernelTypes[kKernelFontSize])
    context.KernelTypes[kKernelFontSize] = new KernelValueType(kValueInt, "FontSize", KernelType(kKernelIntegral));
  if (!context.KernelTypes[kKernelFontWeight])
    context.KernelTypes[kKernelFontWeight] = new KernelValueType(kValueInt, "FontWeight", KernelType(kKernelIntegral));
  if (context.GetObjectClass("FontStyle") == KernelType(kKernelVoid)) {
    auto* style = new TypeSet("FontStyle");
    unsigned short bit = 0;
    for (const char* name :
         {"AsIs", "Oblique", "Italic", "Smallcap", "Modern", "Roman", "Script", "Cursive", "Fantasy"})
      style->AddName(name, bit++);
  }
  if (context.GetObjectClass("CharSet") == KernelType(kKernelVoid)) {
    auto* charSet = new TypeEnum("CharSet");
    unsigned short code = 0;
    for (const char* name :
         {"Default", "Ansi", "Unicode", "Symbol", "ShiftJis", "Hangeul", "ChineseBig5", "GB2312", "Johab", "Hebrew",
          "Arabic", "Greek", "Turkish", "Thai", "EastEurope", "Russian", "Mac", "Baltic", "Vietnamese"})
      charSet->AddName(name, code++);
  }
}

ObjType* FontTuple() {
  ScriptContext& context = *g_scriptContext;
  if (ObjType* font = context.GetObjectClass("Font"); font != KernelType(kKernelVoid)) return font;
  auto* font = new TypeTuple("Font");
  font->AddElement("font_name", KernelType(kKernelString), offsetof(FontSpec, fontName), nullptr);
  font->AddElement("style", context.GetObjectClass("FontStyle"), offsetof(FontSpec, style), nullptr);
  font->AddElement("weight", KernelType(kKernelFontWeight), offsetof(FontSpec, weight), nullptr);
  font->AddElement("size", KernelType(kKernelFontSize), offsetof(FontSpec, size), nullptr);
  font->AddElement("char_set", context.GetObjectClass("CharSet"), offsetof(FontSpec, charSet), nullptr);
  font->Initialize();
  return font;
}

}  // namespace

// ---- LanguageSpec ------------------------------------------------------------------------------

LanguageSpec::LanguageSpec(const char* name, NamedObject* parent)
    : NamedObject(ClassIdByName("LanguageSpec"), name, static_cast<NamedNode*>(parent)) {}

FontNode* LanguageSpec::GetDefaFont() {
  if (!defaultFont && g_scriptContext)
    ReplaceFont(
        g_scriptContext->GetFont(this, font.fontName, font.style, font.weight, font.size, font.charSet, 0.0, this, 1));
  return defaultFont;
}

const char* LanguageSpec::MapFontName(const char* name) {
  if (!fontMap) return nullptr;
  const char* mapped = fontMap->Map(name);
  return mapped && *mapped ? mapped : name;
}

void LanguageSpec::ReplaceFont(FontNode* newFont) {
  if (!g_scriptContext) return;
  if (defaultFont) g_scriptContext->UnlockFont(defaultFont);
  defaultFont = newFont;
  if (defaultFont) g_scriptContext->LockFont(defaultFont);
}

void LanguageSpec::WhenAttributeChanged(void* field) {
  auto* at = static_cast<char*>(field);
  auto* begin = reinterpret_cast<char*>(&font);
  const bool fontPart = at >= begin && at < begin + sizeof font;
  if (fontPart && (flags & kObjInitialized) && g_scriptContext)
    ReplaceFont(g_scriptContext->GetFont(this, font.fontName, font.style, font.weight, font.size, font.charSet, 0.0,
                                         nullptr, 1));
  NamedObject::WhenAttributeChanged(field);
}

void LanguageSpec::Clearance() {
  FreeText(font.fontName);
  FreeText(identifyName);
  FreeText(nativeName);
  FreeText(dateFormat);
  FreeText(timeFormat);
  if (defaultFont && g_scriptContext) g_scriptContext->UnlockFont(defaultFont);
  defaultFont = nullptr;
  NamedObject::Clearance();
}

// ---- The type "Language" -----------------------------------------------------------------------

TypeLanguage::TypeLanguage() : ObjType(kValueTypeDefined, "Language", KernelType(kKernelAny)) {}

unsigned TypeLanguage::GetInstanceValue(void* address, TaggedValue& out, unsigned char) {
  out = TaggedValue(this, ZeroValue());
  if (!address) return 0;
  out.value.p = LoadPointer(address);
  return unsigned(sizeof(void*));
}

unsigned TypeLanguage::GetInstanceValueAndClearValue(void* address, TaggedValue& out, NamedObject*) {
  const unsigned size = GetInstanceValue(address, out, 0);
  if (address) StorePointer(address, nullptr);
  return size;
}

bool TypeLanguage::SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) {
  if (!address) return false;
  if (in.Kind() == kValueString) {
    // An attribute read as text names its language.
    StorePointer(address, FindLanguage(in.value.s, owner));
    FreeText(in.value.s);
    return true;
  }
  StorePointer(address, in.tag == this ? in.value.p : nullptr);
  return true;
}

bool TypeLanguage::ClearInstanceValue(void* address, NamedObject*, unsigned char) {
  if (address) StorePointer(address, nullptr);
  return false;
}

long TypeLanguage::InstanceConvertTo(ObjType* to, TaggedValue& out, TaggedValue& in, NamedObject* context) {
  if (to != this) return -2;
  return InstanceConvertFrom(out, in, context);
}

long TypeLanguage::InstanceConvertFrom(TaggedValue& out, TaggedValue& in, NamedObject* context) {
  if (in.tag == this) {
    out = TaggedValue(this, in.value);
    return 0;
  }
  if (in.Kind() == kValueString && in.value.s) {
    out = TaggedValue(this, ZeroValue());
    out.value.p = FindLanguage(in.value.s, context);
    return 1;
  }
  return -2;
}

void TypeLanguage::ValueName(DynamicString& out, void* address, NamedObject*) {
  auto* language = address ? static_cast<LanguageSpec*>(LoadPointer(address)) : nullptr;
  if (!language) {
    out.PutString("Default");
    return;
  }
  out.PutChar('"');
  out.PutString(language->Name() ? language->Name() : "");
  out.PutChar('"');
}

long TypeLanguage::ReadInstanceValue(SYCompiler* compiler, TaggedValue& out, NamedObject* owner) {
  if (!compiler) return 0;
  Lexica& lexer = compiler->Lexer();
  LanguageSpec* language = nullptr;
  if (lexer.Sym() == kSymString) {
    char* name = lexer.GetString();
    language = FindLanguage(name, owner);
    MemFree(name);
  } else if (lexer.Sym() == kSymIdentifier) {
    const std::string name = lexer.Text();
    const unsigned long next = lexer.PeerSym();
    lexer.RestoreSym();
    if (!EndsItem(next)) return 0;
    if (strcasecmp(name.c_str(), "Default") != 0 && !ListedLanguage(name.c_str(), owner, language) &&
        strcasecmp(name.c_str(), "English") != 0)
      return 0;
  } else {
    return 0;
  }
  lexer.GetSym();
  out = TaggedValue(this, ZeroValue());
  out.value.p = language;
  return 4;
}

// ---- Merging language lists --------------------------------------------------------------------

namespace {

// The child of `parent` of class `classId` named `name`; null when none.
NamedObject* ChildOfClass(NamedObject* parent, const char* name, unsigned long classId) {
  for (TreeNode* node : ChildrenOf(parent)) {
    NamedObject* child = NamedObjectOf(node);
    if (child && child->ClassID() == classId && !child->IsAnonymous() && std::strcmp(child->Name(), name) == 0)
      return child;
  }
  return nullptr;
}

}  // namespace

void MergeLanguageSpecs(NamedObject* target, NamedObject* source) {
  if (!target || !source || !g_scriptContext) return;
  const unsigned long classId = ClassIdByName("LanguageSpec");
  if (!classId) return;
  for (TreeNode* node : ChildrenOf(source)) {
    NamedObject* language = NamedObjectOf(node);
    if (!language || language->ClassID() != classId) continue;
    const char* name = language->IsAnonymous() ? nullptr : language->Name();
    if (NamedObject* listed = name ? ChildOfClass(target, name, classId) : nullptr)
      language->TransferAttributes(listed, nullptr);
    else
      language->Copy(target, name, 0, 1);
  }
}

// ---- Registration ------------------------------------------------------------------------------

void InitializeLanguageClasses() {
  if (!g_scriptContext || g_scriptContext->KernelTypes[kKernelLanguage]) return;
  EnsureFontTypes();
  ObjType* font = FontTuple();
  ObjType* super = KernelType(kKernelObject) ? KernelType(kKernelObject) : KernelType(kKernelAnyObject);
  auto* type = new MakingClass<LanguageSpec, MakeForm::kByName>("LanguageSpec", super);
  auto* sample = new LanguageSpec(nullptr, nullptr);
  type->AddField("font", font, FieldAt(sample, &sample->font), ZeroValue(), 1);
  type->AddField("font_map", "MapDictionary", FieldAt(sample, &sample->fontMap), ZeroValue(), 1);
  type->AddField("identify_name", KernelType(kKernelString), FieldAt(sample, &sample->identifyName), ZeroValue(),
                 1);
  type->AddField("native_name", KernelType(kKernelString), FieldAt(sample, &sample->nativeName), ZeroValue(), 1);
  type->AddField("char_set", "CharSet", FieldAt(sample, &sample->charSet), ZeroValue(), 1);
  type->AddField("date_format", KernelType(kKernelString), FieldAt(sample, &sample->dateFormat), ZeroValue(), 1);
  type->AddField("time_format", KernelType(kKernelString), FieldAt(sample, &sample->timeFormat), ZeroValue(), 1);
  TreeNode::Free(sample);
  g_scriptContext->KernelTypes[kKernelLanguage] = new TypeLanguage;
}
