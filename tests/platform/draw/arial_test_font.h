// Test support of text: a font node of Arial (which the system's fonts
// stand in for), with the script types and the font classes it needs.
#pragma once

#include "engine/os/font.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/draw/font_types.h"
#include "engine/script/types/kernel_types.h"

namespace testing_support {

// A new font node of Arial, `pixels` high (the character height, as a
// negative font height asks); the caller frees it.
inline FontNode* NewArialTestFont(int pixels) {
  RegisterKernelValueTypes();
  InitializeFontClasses();
  auto* font = new FontNode("test", nullptr);
  os::FontRequest request;
  request.face = "Arial";
  request.height = -pixels;
  font->SetFont(os::Font::Open(request));
  return font;
}

}  // namespace testing_support
