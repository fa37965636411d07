/*
 * Registers the script set type "TextureStyle" with its twenty member names. It does nothing
 * without a script context or when the type is already registered, so calling it again is
 * harmless.
 */
#include "engine/platform/draw/texture_style.h"

#include <cstring>

#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_set.h"

void RegisterTextureStyle() {
  if (!g_scriptContext || RegisteredType("TextureStyle")) return;
  auto* style = new TypeSet("TextureStyle");
  const char* const names[] = {"UFlip",     "VFlip",    "UClamp",       "VClamp",       "UEye",        "VEye",
                               "USphere",   "VSphere",  "FrontOnly",    "BackOnly",     "Antialiasing", "AlwaysUpdate",
                               "Mirror",    "Transparent", "Reflective", "UseMipmaps",  "Transpose",   "KeepRatio",
                               "Local",     "KeepPixmap"};
  // Members are numbered by position, UFlip 1 to KeepPixmap 20, so inserting, removing or moving a
  // name renumbers those after it.
  unsigned short bit = 1;
  for (const char* name : names) {
    NameSetValue* member = style->AddName(name, bit++);
    // The face choices are read from old texts but neither offered nor
    // written.
    if (std::strcmp(name, "FrontOnly") == 0 || std::strcmp(name, "BackOnly") == 0)
      member->nameFlags |= kNameSecondBitName;
  }
}
