// The application's font cache: how fonts are keyed and made, and the list
// of installed families that font pickers show. The cache itself belongs to
// the application context (AppContext::GetFont and its neighbours).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/os/font.h"
#include "engine/script/objects/named_object.h"

// Fonts the cache makes at most; then the oldest unlocked one goes.
constexpr int32_t kMaxCachedFonts = 100;
// Characters of a face name kept in a font key.
constexpr size_t kMaxFontKeyFace = 240;
// Characters of a face name the window system takes.
constexpr size_t kMaxFontFace = 31;

// A CharSet code as the Windows character-set number of a font request
// (DEFAULT_CHARSET, 1, for codes without one).
int MapCharSet(uint16_t code);
// A Windows character-set number as a CharSet code, with its category name
// in the family list (null: none).
uint16_t CharSetCodeOf(int windowsCharSet, const char** category);

// The angle part of a font key: the angle (radians) in the key's units.
int FontAngleKey(double angle);
// The escapement of a font turned by `angle` (radians, clockwise), in
// tenths of a degree (3600 for no angle).
int FontEscapement(double angle);
// The height a turned font is made with: kept for escapements 0, 1800,
// 2700 and 3600, else 95 %.
int TurnedFontHeight(int height, int escapement);

// The cache key of a font: the face (cut at a tab, at most 240
// characters), a tab, then size, weight / 100 and style in hex, the angle
// key when there is an angle and the first 16 characters of the language.
std::string FontKey(const char* face, int size, int weight, unsigned long style, double angle, const char* language);

// Makes an os font of a face, style (FontStyle bits), weight, pixel height,
// CharSet code and angle; null when none can be made.
std::shared_ptr<os::Font> AllocFont(const char* face, unsigned long style, int weight, int height, uint16_t charSet,
                                    double angle);
// The same with the first installed face of a comma-separated list (none
// installed: the default face) and the height as given.
std::shared_ptr<os::Font> SelectFont(const char* faces, unsigned long style, int weight, int height, uint16_t charSet,
                                     double angle);

// One family of the font list.
class FontNameNode : public NamedNode {
 public:
  FontNameNode(const char* name, NamedNode* parent) : NamedNode(name, parent) {}

  uint8_t trueType = 0;
  uint8_t outline = 0;  // TrueType and not a "MingLiU" face
  uint16_t charSet = 0;
};
