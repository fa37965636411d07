/*
 * Tests a value against inclusive bounds and reports one outside them through the script context
 * if there is one; the answer does not depend on the logging, and leaving the picture alone is up
 * to the caller.
 */
#include "engine/platform/image/modifiers/modifier_value_check.h"

#include <string>

#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"

bool ModifierValueInRange(NamedObject& filter, const char* className, const char* attribute, int64_t value,
                          int64_t low, int64_t high) {
  if (value >= low && value <= high) return true;
  if (g_scriptContext) {
    const char* name = filter.Name();
    g_scriptContext->LogFault(std::string(className) + " \"" + (name ? name : "") + "\": " + attribute + " " +
                              std::to_string(value) + " is outside " + std::to_string(low) + " ... " +
                              std::to_string(high) + "; the picture is left as it is");
  }
  return false;
}
