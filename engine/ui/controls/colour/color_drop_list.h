// ColorDropList (script class "ColorDropList"): a drop list that picks a
// colour. Its head shows a swatch and the colour as text; its drop-down
// panel offers the recent palette, a colour pad editing the swatch and the
// buttons "clear", "okay" and "cancel". A colour chosen there raises
// "OnColorSelected".
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/draw/color.h"
#include "engine/ui/controls/menus/drop_list.h"

class ColorBox;
class ColorPad;
class PaletteDisplay;

class ColorDropList : public DropList {
 public:
  ColorDropList(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Operations of colour drop lists
  // Makes the head swatch under `holder`.
  virtual void CreateSwatch(NamedObject* holder);
  // Builds the panel once and lays it out from `top`; `width` becomes its
  // width (both in pixels).
  virtual void BuildPanel(float top, float& width);

  // The colour becomes `colour` (opaque unless alpha is shown); the swatch
  // and the head text follow.
  void SetColor(RGBA colour, bool update);
  void ShowColorText(bool update);
  bool GetSwatchColor(RGBA& out) const;
  // The head text as the list shows it: "(r, g, b)", "(r, g, b, a)" or
  // "null".
  std::string ColorText() const;
  PaletteDisplay* Palette() const { return palette_; }
  ColorPad* Pad() const { return pad_; }
  ColorBox* Swatch() const { return swatch_; }
  NamedObject* PanelButton(const char* name) const;

  // ---- Drop list
  void ResetHeadText() override;
  void CreateStandardList() override {}
  NamedDrawingObject* FirstSelection() override;
  NamedDrawingObject* NextSelection() override;
  void OpenSheet(unsigned char setFocus) override;
  void CloseSheet(unsigned char force) override;

  // ---- Object and drawable side
  void Initialize() override;
  bool ConfigureChildren(void* arg) override;
  int ActionNotify(NamedObject* source, unsigned short code, void* data) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void WhenAttributeChanged(void* member) override;
  char* GetRegiterString() override;
  void SetRegiterString(const char* value, unsigned char redraw) override;
  void Disable(unsigned char redraw) override;
  void Enable(unsigned char redraw) override;

  RGBA color{0, 0, 0, 255};
  uint16_t show_alpha = 0;  // Bool
  uint16_t shape = 1;  // the enum "Shape"; "Rect"

 protected:
  Frame* Panel() const { return panel_; }
  // The panel and its parts went with the sheet.
  virtual void PanelGone() {}
  // A palette swatch dragged away from its place is not a choice.
  static bool DraggedAway(NamedDrawingObject* swatch);
  // Whether `source` is a press of the panel's button `name`.
  bool IsPanelButton(NamedObject* source, unsigned short code, const char* name) const;

 private:
  // The colour leaves by "okay": the parent hears the choice, the sheet
  // closes and the script learns the colour.
  void Accept();
  void Cancel();
  void TakeSwatchColor();
  void RaiseColorSelected();
  void ForgetPanel();
  // The first selected swatch of the palette after `after` (from the start
  // without).
  ColorBox* SelectedSwatch(NamedDrawingObject* after) const;

  ColorBox* swatch_ = nullptr;        // a child of the head
  Frame* panel_ = nullptr;            // referenced while the sheet is open
  PaletteDisplay* palette_ = nullptr;  // a child of the panel
  ColorPad* pad_ = nullptr;            // a child of the panel
  RGBA saved_{0, 0, 0, 255};
  NamedDrawingObject* walked_ = nullptr;  // the selection walk's place
};

// Registers "ColorDropList" after "DropList", "ColorBox", "PaletteDisplay"
// and "ColorPad"; once.
void InitializeColorDropListClass();
