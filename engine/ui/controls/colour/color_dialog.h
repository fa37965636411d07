// ColorDialog (script class "ColorDialog"): the content of the engine's
// modal colour dialogue. It shows the old colour and the colour being made,
// edits it as numbers in one of eight colour models and shows it in four
// others, picks it in a colour field or from a picture, from a palette or by
// name, sets its opacity when asked, and closes with OK or Cancel.
// ColorDialogSettings ("ColorDialogSettings") keeps its last state and the
// window's place between runs.
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/composite_records.h"
#include "engine/platform/draw/color.h"
#include "engine/ui/containers/frame/frame.h"

class ButtonIcon;
class ColorBox;
class ColorInput;
class DrawingComposite;
class ImagePickFrame;
class ImageStruct;
class Label;
class ObjValueDropList;
class PaletteDisplay;
class TextLine;
class UpDownInput;
class ValueDisplay;

// The values of the enum "ColorDisplayMode": the model of the dialogue's
// number inputs.
enum ColorDisplayMode : uint16_t {
  kDisplayRGB = 0,
  kDisplayHLS = 1,
  kDisplayHSB = 2,
  kDisplayCMYK = 3,
  kDisplayCMYK255 = 4,
  kDisplayCMY = 5,
  kDisplayGray = 6,
  kDisplayYIQ = 7,
};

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
  // The two swatches may be dragged out; nothing else of the dialogue.
  unsigned long ChildRequestDragStyle(NamedDrawingObject* child) override;
  unsigned short ChildRequestDragReason(NamedDrawingObject* child) override;

  void SetInputMode(uint16_t mode);
  // The channel labels, inputs, ranges and value displays follow the model.
  void SetDisplayMode(uint16_t mode);
  // The value displays show the current colour in the models they name.
  void ShowValues();
  // The channel inputs show the current colour in the display mode.
  void ShowColorInInputs();
  // The current colour from the channel inputs shown.
  void ColorFromInputs();
  // The new swatch, and the target swatch live, take the current colour.
  void SyncSwatches(bool redraw);
  void ApplyColor(bool redraw);
  // The colour field takes the current colour.
  void UpdateField();

  ColorInput* Field() const { return field_; }
  ImagePickFrame* Picker() const { return picker_; }
  ColorBox* OldSwatch() const { return old_swatch_; }
  ColorBox* NewSwatch() const { return new_swatch_; }
  TextLine* NameLine() const { return name_line_; }
  PaletteDisplay* Palette() const { return palette_; }
  ObjValueDropList* DisplayModeList() const { return mode_list_; }
  Label* ChannelLabel(int k) const { return channel_labels_[k]; }
  UpDownInput* ChannelInput(int k) const { return channel_inputs_[k]; }
  ValueDisplay* Values(int k) const { return value_displays_[k]; }
  UpDownInput* OpacityInput() const { return opacity_; }
  NamedObject* ModeButton(int k) const { return mode_buttons_[k]; }

  uint16_t input_mode = 0;    // "ColorInputMode"
  uint16_t display_mode = 0;  // "ColorDisplayMode"
  RGBA old_color{192, 192, 192, 255};
  RGBA current{255, 255, 255, 255};
  bool show_opacity = false;
  ImageStruct* image = nullptr;  // not owned
  ColorBox* target = nullptr;    // not owned
  std::string palette_path;

 private:
  void Build();
  void BuildSwatches();
  void BuildChannels();
  void BuildOpacity();
  void BuildNameAndPalette();
  void BuildFieldOrPicker();
  void BuildButtons();
  ButtonIcon* MakeIconButton(const char* icon, uint16_t shape, float x, float y, float w, float h);
  UpDownInput* MakeNumberInput(NamedObject* parent, float x, float y, float w);
  void Close(unsigned short code);
  void TakeColor(RGBA colour, bool withField);
  void TakePaletteColor(ColorBox* box);
  void ChannelEntered();
  uint8_t OpacityAlpha();
  void ShowOpacity();
  bool IsChannelInput(NamedObject* sender) const;
  void Pushed(NamedObject* button);

  ColorBox* old_swatch_ = nullptr;
  ColorBox* new_swatch_ = nullptr;
  NamedObject* swap_up_ = nullptr;
  NamedObject* swap_down_ = nullptr;
  TextLine* name_line_ = nullptr;
  PaletteDisplay* palette_ = nullptr;
  ColorInput* field_ = nullptr;
  ImagePickFrame* picker_ = nullptr;
  ObjValueDropList* mode_list_ = nullptr;
  Frame* channels_ = nullptr;
  Label* channel_labels_[4] = {};
  UpDownInput* channel_inputs_[4] = {};
  ValueDisplay* value_displays_[4] = {};
  UpDownInput* opacity_ = nullptr;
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
// either way. With `image` a picker of that picture replaces the colour
// field; `showOpacity` adds an opacity input. With the WYM_DIALOG_ANSWER
// test hook no window opens: the caption goes to standard error and the
// hook answers (0 is OK).
unsigned char StartColorDialogue(ColorBox* box, RGBA& colour, ImageStruct* image, unsigned char showOpacity,
                                 const char* captionKey, DrawingComposite* owner);

// Registers "ColorDisplayMode", "ColorDialogSettings" and "ColorDialog"
// after "ColorInput" and "CompositeSettings"; once, with the colour field.
void RegisterColorDialogClasses();
