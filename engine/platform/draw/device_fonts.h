// What the 2D device asks of the application's fonts. The font layer
// installs its answers; until it does, every font node draws with the
// canvas's stock system font.
#pragma once

#include <memory>

#include "engine/os/font.h"

class FontNode;

class DeviceFonts {
 public:
  virtual ~DeviceFonts() = default;
  // The font that draws a font node; null for the canvas's own font.
  virtual std::shared_ptr<os::Font> OsFont(FontNode* font) = 0;
  // The current style's font, else the application's default font.
  virtual FontNode* StyleFont() = 0;
  virtual FontNode* DefaultFont() = 0;
  // Keeps a font's metrics, measured in pixels, in it (each × 0.013837).
  virtual void StoreMetrics(FontNode* font, const os::FontMetrics& metrics) = 0;
  // The font's rotation in degrees, counter-clockwise.
  virtual float Angle(FontNode* font) = 0;
  // The copy of a font made for a scaled and rotated text, or null when the
  // font keeps its own size and angle (see DrawTextEx).
  virtual FontNode* TransformedFont(FontNode* font, float scale, float angle) = 0;
  // Bytes of the character at `text` (a multi-byte character is one).
  virtual int CharBytes(FontNode* font, const char* text) = 0;
};

// The installed answers; null until the font layer installs them.
DeviceFonts* GetDeviceFonts();
void SetDeviceFonts(DeviceFonts* fonts);
