// PaletteDisplay (script class "PaletteDisplay"): a frame that shows a
// palette, one ColorBox per colour, and loads and saves it as a palette
// file (".ypl"). Swatches dropped on it from elsewhere join the palette;
// a swatch pressed with Control held leaves it after a confirmation.
#pragma once

#include <optional>
#include <string>

#include "engine/geometry/geo_stream.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/colour/palette_file.h"

class ColorBox;

class PaletteDisplay : public Frame {
 public:
  PaletteDisplay(unsigned long classId, const char* name, NamedObject* parent);
  // Of the script class "PaletteDisplay".
  PaletteDisplay(const char* name, NamedObject* parent);

  void Initialize() override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  char* GetRegiterString() override;
  void SetRegiterString(const char* text, unsigned char update) override;

  // Appends one box per colour (a named colour gives a box of that name).
  void LoadPalette(const PaletteData& palette);
  // The same from a palette object: its "ColorCell" children.
  void LoadPalette(NamedObject* palette);
  // Deletes every box, then shows the palette when one is given (none: an
  // empty palette).
  void ReplacePalette(const PaletteData* palette);
  // The boxes as a palette named `name`.
  PaletteData MakePalette(const std::string& name);
  // Adds one initialised "ColorCell" per box to a palette object.
  void MakePaletteObject(NamedObject* palette);
  // A new stream of the boxes' colours; null without boxes.
  ColorStream* GetColors();
  void AddColors(const ColorStream* colours);

  // The palette of the first entry of the memo "recent"/"palette", else
  // the application's colour list; the path loaded, or none.
  std::optional<std::string> LoadRecentPalette();
  // Shows the palette file; true when it was a palette. The memos learn
  // its folder and path. A broken file is reported and changes nothing.
  bool OpenPaletteFile(const std::string& path);
  // Shows the palette file chosen in the file dialogue, which starts in the
  // folder of `path` (empty: the last palette folder). The path of the
  // palette now shown: the chosen one, else `path`.
  std::string OpenPalette(const std::string& path);
  // Writes the boxes to the file, named after the title; nothing else.
  bool SavePalette(const std::string& path);
  // Writes the boxes to the palette file chosen in the file dialogue, named
  // after it; the memos learn its folder and path only when the file was
  // written. False when cancelled or not written.
  bool SavePalette();

  ColorBox* AddBox(const char* name, RGBA colour);

 private:
  void RememberPalettePath(const std::string& path);
};

// The memo category and names of the palettes used last.
constexpr char kPaletteMemoGroup[] = "recent";
constexpr char kPaletteMemo[] = "palette";
constexpr char kPaletteFolderMemo[] = "paldir";
