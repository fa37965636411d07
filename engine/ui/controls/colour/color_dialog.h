// ColorDialog (script class "ColorDialog"): the content of the engine's
// modal colour dialogue. It shows the old colour and the colour being made,
// picks it in a colour field, from a palette or by name, and closes with
// OK or Cancel. ColorDialogSettings ("ColorDialogSettings") keeps its last
// state between runs.
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/composite_records.h"
#include "engine/platform/draw/color.h"
#include "engine/ui/containers/frame/frame.h"

class ColorBox;
class ColorInput;
class DrawingComposite;
class PaletteDisplay;
class TextLine;

class ColorDialogSettings : public CompositeSettings {
 public:
  ColorDialogSettings(unsigned long classId, const char* name, NamedObject* parent);

  uint16_t imode = 0;
  uint16_t dmode = 0;
  RGBA oldcolor{192, 192, 192, 255};
  RGBA newcolor{255, 255, 255, 255};
  RGBA blend[4] = {{255, 255, 255, 255}, {255, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}};
};

class ColorDialog : public Frame {
 public:
  ColorDialog(unsigned long classId, const char* name, NamedObject* parent);

  void Initialize() override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  RGBA GetRGBA() override;

  void SetInputMode(uint16_t mode);
  // The new swatch, and the target swatch live, take the current colour.
  void SyncSwatches(bool redraw);
  void ApplyColor(bool redraw) { SyncSwatches(redraw); }
  // The colour field takes the current colour.
  void UpdateField();

  ColorInput* Field() const { return field_; }
  ColorBox* OldSwatch() const { return old_swatch_; }
  TextLine* NameLine() const { return name_line_; }
  PaletteDisplay* Palette() const { return palette_; }

  uint16_t input_mode = 0;    // "ColorInputMode"
  uint16_t display_mode = 0;  // "ColorDisplayMode"
  RGBA old_color{192, 192, 192, 255};
  RGBA current{255, 255, 255, 255};
  ColorBox* target = nullptr;  // not owned
  std::string palette_path;

 private:
  void Build();
  void Close(unsigned short code);
  void TakeColor(RGBA colour, bool withField);

  ColorBox* old_swatch_ = nullptr;
  ColorBox* new_swatch_ = nullptr;
  NamedObject* swap_up_ = nullptr;
  NamedObject* swap_down_ = nullptr;
  TextLine* name_line_ = nullptr;
  PaletteDisplay* palette_ = nullptr;
  ColorInput* field_ = nullptr;
  NamedObject* mode_buttons_[8] = {};
  NamedObject* okay_ = nullptr;
  NamedObject* cancel_ = nullptr;
};

// The name a swatch accepted with `wanted` takes in its palette: `wanted`,
// else `wanted` followed by 2, 3, … until no other child of the palette has
// it.
std::string FreeSwatchName(NamedNode* palette, NamedNode* swatch, const std::string& wanted);

// The persistent record "settings"/"ColorDialog", fetched or made; null
// before its class is registered.
ColorDialogSettings* ColorDialogRecord();

// Opens the colour dialogue modally for `box` (or a bare colour) and
// answers 1 when it closed with OK; `colour` gets the dialogue's colour
// either way. With the WYM_DIALOG_ANSWER test hook no window opens: the
// caption goes to standard error and the hook answers (0 is OK).
unsigned char StartColorDialogue(ColorBox* box, RGBA& colour, const char* captionKey, DrawingComposite* owner);

// Registers "ColorDisplayMode", "ColorDialogSettings" and "ColorDialog"
// after "ColorInput" and "CompositeSettings"; once.
void InitializeColorDialogClass();
