// The script vocabulary of fonts: the style and decoration sets, the
// character-set enumeration, the size and weight types with their relative
// values, the tuple "Font" and the class "FontSpec" whose objects are
// FontNodes.
#pragma once

#include <cstdint>
#include <string>

#include "engine/script/types/type_numeric.h"

// Relative values of FontSize and FontWeight.
constexpr int32_t kFontPercentBase = 65535;  // 65535 + p: p percent larger
constexpr int32_t kFontSizeLarger = 65575;
constexpr int32_t kFontWeightBolder = 65565;

// FontSize and FontWeight: a 32-bit value that script text writes as a
// number, a keyword or a relative value.
class FontMeasureType : public TypeIntWord {
 public:
  enum class Kind { kSize, kWeight };
  FontMeasureType(const char* name, Kind kind);

  bool AcceptType(ObjType* from) override;
  using ObjType::ValueName;
  void ValueName(DynamicString& out, void* address, NamedObject* context) override;
  // 4 with the value read, 0 with nothing read.
  long ReadInstanceValue(SYCompiler* compiler, TaggedValue& out, NamedObject* owner) override;

  // The text a value is written as.
  std::string TextOf(int32_t value) const;

 private:
  Kind kind_;
};

// Registers FontStyle, FontSize, FontWeight, CharSet, TextDeco, the class
// FontSpec and the tuple Font; a second call changes nothing.
void InitializeFontClasses();
