// The languages of an application: the language list, the native language
// in which texts are shown and the reference language that stands in for
// it, and one translation dictionary for each. The tables belong to the
// application's settings; the list and the dictionaries hang under the
// settings' object and go with it.
#pragma once

class Dictionary;
class LanguageSpec;
class NamedObject;

struct LanguageTables {
  // The object the list and the dictionaries are children of.
  NamedObject* owner = nullptr;
  // The language list: its LanguageSpec children by name.
  NamedObject* list = nullptr;
  LanguageSpec* native = nullptr;
  LanguageSpec* reference = nullptr;
  // "_dic_<language>": DictionaryItem children named by key, each holding
  // its translation text.
  Dictionary* nativeDictionary = nullptr;
  Dictionary* refDictionary = nullptr;
};
