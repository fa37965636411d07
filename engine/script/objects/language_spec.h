// The languages an application supports: each a LanguageSpec object with its
// default font, a map of font names to use instead in this language, its
// identifying and native names, character set and date and time formats.
// Script attributes name a language with the value type "Language", whose
// value is the LanguageSpec (null for the default language).
#pragma once

#include <cstdint>

#include "engine/script/objects/named_object.h"
#include "engine/script/types/obj_type.h"

class MapDictionary;
class FontNode;

// The record of the tuple type "Font".
struct FontSpec {
  char* fontName;    // owned
  uint32_t style;    // "FontStyle" bits
  int32_t weight;    // "FontWeight"
  int32_t size;      // "FontSize"
  uint16_t charSet;  // "CharSet"
};

class LanguageSpec : public NamedObject {
 public:
  // Of the script class "LanguageSpec"; every field empty.
  LanguageSpec(const char* name, NamedObject* parent);

  // The language's font, asked of the application once and kept locked;
  // null when the application has none.
  FontNode* GetDefaFont();
  // Null without a font map; else the name mapped for this language, or the
  // name itself when the map gives none (or an empty one).
  const char* MapFontName(const char* name);
  // A new "font" of an initialized language replaces the kept font.
  void WhenAttributeChanged(void* field) override;
  void Clearance() override;

  char* identifyName = nullptr;
  char* nativeName = nullptr;
  char* dateFormat = nullptr;
  char* timeFormat = nullptr;
  uint16_t charSet = 0;
  FontSpec font{};
  FontNode* defaultFont = nullptr;
  MapDictionary* fontMap = nullptr;

 private:
  void ReplaceFont(FontNode* font);
};

// The value type "Language": a LanguageSpec pointer written as the
// language's name in double quotes, or Default for none.
class TypeLanguage : public ObjType {
 public:
  TypeLanguage();

  unsigned InstanceSize(void*) override { return unsigned(sizeof(void*)); }
  unsigned StaticSize() override { return unsigned(sizeof(void*)); }
  unsigned GetInstanceValue(void* address, TaggedValue& out, unsigned char deepCopy) override;
  unsigned GetInstanceValueAndClearValue(void* address, TaggedValue& out, NamedObject* owner) override;
  // A language, or a text naming one (the text is freed).
  bool SetInstanceValue(void* address, TaggedValue& in, NamedObject* owner) override;
  bool ClearInstanceValue(void* address, NamedObject*, unsigned char) override;
  bool IsCustomized() override { return true; }
  long InstanceConvertTo(ObjType* to, TaggedValue& out, TaggedValue& in, NamedObject* context) override;
  long InstanceConvertFrom(TaggedValue& out, TaggedValue& in, NamedObject* context) override;
  using ObjType::ValueName;
  void ValueName(DynamicString& out, void* address, NamedObject* owner) override;
  // A string names a loaded language; a bare name at the end of an item
  // ("Default", a name of the settings' language list or its part before
  // "_", or "English") is read too.
  long ReadInstanceValue(SYCompiler* compiler, TaggedValue& out, NamedObject* owner) override;
};

// Merges the languages of `source` into `target`: a language that `target`
// lists under the same name takes over the attributes of the source's,
// any other is copied in under its name.
void MergeLanguageSpecs(NamedObject* target, NamedObject* source);

// The font types when the font code has not made them, the tuple "Font",
// the class "LanguageSpec" and the type "Language".
void InitializeLanguageClasses();
