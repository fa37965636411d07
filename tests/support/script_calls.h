// Test support: running an object's script methods and reading back the
// text a script has written, for tests that drive objects through script.
#pragma once

#include <string>

#include "engine/script/objects/named_object.h"
#include "engine/script/types/value.h"

namespace testing_support {

// Runs the method of that name (without arguments) of the object; false
// when there is no object or it has no such method.
inline bool RunScriptMethod(NamedObject* object, const char* method) {
  TaggedValue result;
  const bool ran = object && object->CallScript(method, nullptr, result);
  result.Clearance();
  return ran;
}

// The "text" attribute of the object; "<none>" when there is no object or
// it has no such attribute.
inline std::string TextAttribute(NamedObject* object) {
  TaggedValue value;
  if (!object || !object->GetAttributeValue("text", value)) return "<none>";
  const std::string shown = value.value.s ? value.value.s : "";
  value.Clearance();
  return shown;
}

}  // namespace testing_support
