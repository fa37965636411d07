// The font layer's answers to the drawing device: a font node draws with
// its own os font, metrics measured by the device are kept in the node,
// and scaled or turned text gets a cached copy of its font. Its owner (the
// application context) installs it with SetDeviceFonts; it uninstalls
// itself when it goes.
#pragma once

#include <memory>
#include <vector>

#include "engine/platform/draw/device_fonts.h"

class FontNode;

class FontNodeFonts : public DeviceFonts {
 public:
  FontNodeFonts();
  ~FontNodeFonts() override;

  // The application's default font (null: the canvas's own font).
  void SetDefaultFont(FontNode* font) { defaultFont_ = font; }

  std::shared_ptr<os::Font> OsFont(FontNode* font) override;
  FontNode* StyleFont() override { return defaultFont_; }
  FontNode* DefaultFont() override { return defaultFont_; }
  void StoreMetrics(FontNode* font, const os::FontMetrics& metrics) override;
  float Angle(FontNode* font) override;
  FontNode* TransformedFont(FontNode* font, float scale, float angle) override;
  int CharBytes(FontNode* font, const char* text) override;

 private:
  struct Copy {
    FontNode* original;
    os::FontRequest request;
    FontNode* node;  // owned
  };
  FontNode* defaultFont_ = nullptr;
  std::vector<Copy> copies_;  // oldest first, at most kMaxCopies
};
