// Palette files (".ypl"): the object text of one "Dictionary" object whose
// "ColorCell" children are the colours, in order, each with one attribute
// line "rgba = (r, g, b, a);". They are read as data: the reader builds
// colours and nothing else; other attributes, objects and script blocks
// in the file are skipped, never run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/geo_types.h"

struct PaletteColour {
  std::string name;  // empty: an anonymous cell
  RGBA rgba{0, 0, 0, 255};
};

struct PaletteData {
  std::string name;  // the dictionary's name; empty when anonymous
  std::vector<PaletteColour> colours;
};

// Limits of what a palette file may ask for.
constexpr size_t kMaxPaletteFileBytes = 4u << 20;
constexpr size_t kMaxPaletteColours = 65536;
constexpr size_t kMaxPaletteNameBytes = 1024;

// Reads palette text; false with a message naming the line of the fault
// when the text is no palette (no "Dictionary", broken structure, a bad
// rgba value, over a limit). A dictionary without cells reads as a palette
// without colours.
bool ReadPaletteText(std::span<const uint8_t> text, PaletteData& palette, std::string& error);
// The text of the palette file.
std::string PaletteText(const PaletteData& palette);

// Reads a palette file (at most kMaxPaletteFileBytes).
bool ReadPaletteFile(const char* path, PaletteData& palette, std::string& error);
// Writes the palette file through a temporary file and a rename, so that a
// failed write leaves an older file whole.
bool WritePaletteFile(const char* path, const PaletteData& palette, std::string& error);
