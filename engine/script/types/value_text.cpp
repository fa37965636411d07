/*
 * Turns a script value into listing text, handling missing types, absent blocks and unnamed enum
 * codes before or after asking the type itself.
 */
#include "engine/script/types/value_text.h"

#include <vector>

#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value_kind.h"

std::string ValueText(TaggedValue value) {
  ObjType* type = value.Type();
  if (!type) return "none";
  DynamicString out;
  if (value.Kind() == kValueTuple && !value.value.p) {
    // The extra Value keeps the buffer non-empty even when StaticSize is 0.
    std::vector<char> zero(type->StaticSize() + sizeof(Value), 0);
    type->ValueName(out, zero.data(), nullptr);
    return out.Text();
  }
  if (KindFacts(value.Kind()).width == ValueWidth::kPointer && !value.value.p) return "none";
  value.ValueName(out, nullptr);
  if (!*out.Text() && value.Kind() == kValueEnum) return std::to_string(value.value.w);
  return out.Text();
}
