// AppContext: the language list, the dictionaries of the native and
// reference languages and the translation of texts shown to the user.
#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "engine/app/app_context.h"
#include "engine/core/paths.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/language_spec.h"

namespace {

// The translation of `key` in a dictionary; null when it has none.
const char* LookupTranslation(Dictionary* dictionary, const char* key) {
  if (!dictionary || !key) return nullptr;
  auto* item = dynamic_cast<DictionaryItem*>(dictionary->Lookup(key));
  return item ? static_cast<const char*>(item->data) : nullptr;
}

// A key cut before its suffix: at the first '#', else '(', else '_',
// moved left over the blanks before it. "Close (x)" looks up "Close".
struct CutKey {
  explicit CutKey(const char* key) : text(key) {
    size_t cut = text.find('#');
    if (cut == std::string::npos) cut = text.find('(');
    if (cut == std::string::npos) cut = text.find('_');
    if (cut == std::string::npos) return;
    while (cut > 0 && text[cut - 1] == ' ') --cut;
    cutChar = text[cut];
    rest = text.substr(cut + 1);
    text.resize(cut);
  }
  // The translation with the suffix put back; an '_' comes back as '#'
  // ("Save_2" gives "<translation>#2").
  std::string Suffixed(const char* translated) const {
    return std::string(translated) + (cutChar == '_' ? '#' : cutChar) + rest;
  }

  std::string text;
  char cutChar = 0;  // none without a cut
  std::string rest;  // after the cut character
};

LanguageSpec* ListedLanguage(const LanguageTables& tables, const std::string& name) {
  if (!tables.list || name.empty()) return nullptr;
  return dynamic_cast<LanguageSpec*>(NamedObjectOf(tables.list->MyChild(name.c_str())));
}

}  // namespace

LanguageTables& AppContext::Languages(NamedObject*) {
  if (!languageOwner_) {
    languageOwner_ = new Dictionary(nullptr, nullptr);
    languages.owner = languageOwner_;
  }
  return languages;
}

void AppContext::LoadLanguageList() {
  LanguageTables& tables = Languages(nullptr);
  if (tables.list) return;
  const char* working = WorkingPath(nullptr);
  if (working) {
    const std::string path = MakeResFileName(working, "lang", "lang.yspc");
    tables.list = ::LoadObjFromSpec(path.c_str(), tables.owner, -1, nullptr, kLoadReport | kLoadInitialize);
    // The list is the application's own file: never written back.
    if (tables.list) tables.list->flags |= kObjInternal;
  }
  const char* system = SystemPath();
  if (!tables.list && system && (!working || std::strcmp(system, working) != 0)) {
    const std::string path = MakeResFileName(system, "lang", "lang.yspc");
    tables.list = ::LoadObjFromSpec(path.c_str(), tables.owner, -1, nullptr, kLoadReport | kLoadInitialize);
  }
}

namespace {

Dictionary* MakeDictionary(LanguageTables& tables, Dictionary*& held, LanguageSpec* language) {
  const std::string name = std::string("_dic_") + (language ? language->Name() : "");
  if (held && std::strcmp(held->Name(), name.c_str()) == 0) return held;
  if (held) {
    Dictionary* old = held;
    held = nullptr;
    if (old->parent)
      NamedObjectOf(old->parent)->DeleteChild(old, 0, 1);
    else
      TreeNode::Free(old);
  }
  held = new Dictionary(name.c_str(), tables.owner);
  // The font exists from now on.
  if (language) language->GetDefaFont();
  return held;
}

}  // namespace

Dictionary* AppContext::SetNativeLanguage(LanguageSpec* language) {
  LanguageTables& tables = Languages(nullptr);
  return MakeDictionary(tables, tables.nativeDictionary, language);
}

Dictionary* AppContext::SetRefLanguage(LanguageSpec* language) {
  LanguageTables& tables = Languages(nullptr);
  return MakeDictionary(tables, tables.refDictionary, language);
}

const char* AppContext::NationTranslation(NamedObject* object, const char* key, FontNode*& font) {
  LanguageTables& tables = Languages(object);
  font = nullptr;
  const char* result = nullptr;
  if (key) {
    const CutKey cut(key);
    const char* translated = LookupTranslation(tables.nativeDictionary, cut.text.c_str());
    if (translated) {
      if (tables.native) font = tables.native->GetDefaFont();
    } else if ((translated = LookupTranslation(tables.refDictionary, cut.text.c_str()))) {
      if (tables.reference) font = tables.reference->GetDefaFont();
    }
    result = translated ? translated : key;
    if (translated && cut.cutChar) {
      translation_ = cut.Suffixed(translated);
      result = translation_.c_str();
    }
  } else if (tables.native) {
    font = tables.native->GetDefaFont();
  } else if (tables.reference) {
    font = tables.reference->GetDefaFont();
  }
  if (!font) font = DefaultFont();
  // Drawn under the application's font scale.
  font = GetScaledFont(font);
  return result;
}

const char* AppContext::NationTranslation(NamedObject* object, const char* key, FontNode*& font, const char* fontName,
                                          unsigned long style, int weight, int size, unsigned short charSet,
                                          double angle) {
  LanguageTables& tables = Languages(object);
  LanguageSpec* language = tables.native ? tables.native : tables.reference;
  Dictionary* dictionary = tables.native ? tables.nativeDictionary : tables.refDictionary;
  FontNode* fallback = deviceFonts ? deviceFonts->DefaultFont() : nullptr;
  if (!language || !dictionary) {
    font = GetFont(object, fontName, style, weight, size, charSet, angle, nullptr, 0);
    if (!font) font = fallback;
    return key;
  }
  const char* translated = nullptr;
  std::optional<CutKey> cut;
  if (key) {
    cut.emplace(key);
    translated = LookupTranslation(dictionary, cut->text.c_str());
    if (!translated && tables.reference && tables.reference != language) {
      translated = LookupTranslation(tables.refDictionary, cut->text.c_str());
      if (translated) language = tables.reference;
    }
  }
  font = GetFont(object, fontName, style, weight, size, charSet, angle, language, 0);
  if (!font) font = fallback;
  if (!key) return nullptr;
  if (!translated) return key[0] == '@' ? key + 1 : key;
  if (!cut->cutChar) return translated;
  translation_ = cut->Suffixed(translated);
  return translation_.c_str();
}

LanguageSpec* AppContext::SettingsLanguage(NamedObject* object, const char* name) {
  LoadLanguageList();
  return name ? ListedLanguage(Languages(object), name) : nullptr;
}

LanguageSpec* AppContext::GetLanguage(const char* name, NamedObject* object) {
  LanguageTables& tables = Languages(object);
  LoadLanguageList();
  const std::string wanted = name ? name : "";
  if (LanguageSpec* found = ListedLanguage(tables, wanted)) return found;
  if (!wanted.empty()) {
    // "EnglishUS" finds "English": the part before the second capital.
    size_t at = 1;
    while (at < wanted.size() && std::islower(static_cast<unsigned char>(wanted[at]))) ++at;
    if (at < wanted.size() && std::isupper(static_cast<unsigned char>(wanted[at])))
      if (LanguageSpec* found = ListedLanguage(tables, wanted.substr(0, at))) return found;
  }
  return tables.native ? tables.native : tables.reference;
}
