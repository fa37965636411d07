/*
 * Supplies the application's colours from two sources, a dictionary of named colours and a fixed
 * table of 128 entries, both set up by LoadAppColors. GetColor and GetRGBAColor lower the name and
 * try the dictionary, so an entry there wins over a fixed name. Next come the fixed names, whose
 * colours are read from the table, and last the window text colour with a false result.
 */
#include "engine/app/app_colors.h"

#include <cstring>
#include <iterator>
#include <string>

#include "engine/app/app_context.h"
#include "engine/core/text_utils.h"
#include "engine/geometry/hit_settings.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/color_cell.h"
#include "engine/script/objects/dictionary.h"

namespace {

// Characters of a colour name that are compared.
constexpr int kMaxColorName = 511;

struct StandardColor {
  int entry;
  uint8_t red, green, blue;
};

// The list has gaps: entries 10, 20 to 39, 41 and 55 to 127 appear neither here nor in
// kRepeatedColors, so FillStandardColors leaves them as they were.
constexpr StandardColor kStandardColors[] = {
    {0, 0, 0, 0},        {1, 255, 255, 255},  {2, 229, 229, 229},  {3, 192, 192, 192}, {4, 0, 255, 0},
    {5, 0, 0, 255},      {6, 255, 0, 0},      {7, 0, 255, 255},    {8, 255, 0, 255},   {9, 153, 102, 51},
    {11, 153, 255, 255}, {12, 51, 204, 102},  {13, 0, 204, 255},   {14, 255, 102, 0},  {15, 255, 153, 204},
    {16, 255, 255, 0},   {17, 102, 102, 102}, {18, 255, 255, 200}, {19, 0, 0, 127},    {44, 148, 148, 220},
    {54, 255, 255, 255},
};

// The entry of the selection outlines' colour.
constexpr int kOutlineColorEntry = 54;

// Entries that repeat another entry.
constexpr std::pair<int, int> kRepeatedColors[] = {{40, 1}, {42, 19}, {43, 17}, {45, 3},  {46, 1}, {47, 1},
                                                   {48, 3}, {49, 0},  {50, 3},  {51, 17}, {52, 0}, {53, 0}};

constexpr std::pair<const char*, int> kColorNames[] = {
    {"black", 0},      {"blue", 5},    {"brown", 9}, {"cyan", 7},  {"dim gray", 17},  {"dim grey", 17},
    {"dark blue", 19}, {"green", 4},   {"grey", 3},  {"gray", 3},  {"light gray", 2}, {"light grey", 2},
    {"magenta", 8},    {"orange", 14}, {"red", 6},   {"white", 1}, {"yellow", 16},
};

std::string LowerName(const char* name) {
  char lower[kMaxColorName + 1];
  LowercaseString(lower, name ? name : "", kMaxColorName + 1);
  return lower;
}

}  // namespace

void FillStandardColors(uint32_t (&table)[128]) {
  // Base colours go first because the second loop copies out of the table: entry 42 takes entry
  // 19, which holds (0, 0, 127) by then.
  for (const StandardColor& c : kStandardColors) table[c.entry] = AllocColor(c.red, c.green, c.blue);
  for (const auto& [entry, from] : kRepeatedColors) table[entry] = table[from];
}

bool StandardColorByName(AppContext& context, const char* lowerCaseName, uint32_t& colour) {
  for (const auto& [name, entry] : kColorNames) {
    if (lowerCaseName && std::strcmp(name, lowerCaseName) == 0) {
      colour = context.colorTable[entry];
      return true;
    }
  }
  // The colour is set on failure too, so a caller that ignores the result still has one; a null
  // name also ends here.
  colour = context.GetWindowTextColor();
  return false;
}

uint32_t AppContext::StandardColor(int entry) {
  return entry >= 0 && entry < int(std::size(colorTable)) ? colorTable[entry] : 0;
}

void AppContext::LoadAppColors() {
  // An existing dictionary marks the work as done, so a repeated call changes neither the table
  // nor the hit settings.
  if (colorDictionary) return;
  colorDictionary = LoadDictionary("palettes/default.ypl");
  if (!colorDictionary) {
    colorDictionary = new Dictionary("$ColorList", nullptr);
    LoadNamedColors(colorDictionary);
  }
  SetColorList(colorDictionary);
  FillStandardColors(colorTable);
  outlineColor = colorTable[kOutlineColorEntry];
  // Lines count as hit within two pixels (entry 1 of the pixel lengths).
  HitSettings hit = GetHitSettings();
  hit.hitTolerance = GetScreenMetrics().pixelUnit[1];
  SetHitSettings(hit);
}

bool AppContext::GetColor(const char* name, uint32_t& colour) {
  const std::string lower = LowerName(name);
  if (ColorCell* cell = FindColorCell(colorDictionary, lower.c_str())) {
    colour = cell->ColorWord();
    return true;
  }
  return StandardColorByName(*this, lower.c_str(), colour);
}

bool AppContext::GetRGBAColor(const char* name, uint32_t& colour) {
  const std::string lower = LowerName(name);
  if (ColorCell* cell = FindColorCell(colorDictionary, lower.c_str())) {
    colour = cell->RGBAColor();
    return true;
  }
  uint32_t standard = 0;
  const bool known = StandardColorByName(*this, lower.c_str(), standard);
  uint32_t red, green, blue;
  DecomposeColor(standard, red, green, blue);
  // Packs alpha, blue, green and red from the top byte down, with alpha full: orange, (255, 102,
  // 0), gives 0xFF0066FF. For an unknown name the window text colour is packed the same way.
  colour = 0xFF000000u + (blue << 16) + (green << 8) + red;
  return known;
}
