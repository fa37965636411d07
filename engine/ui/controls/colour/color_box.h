// ColorBox (script class "ColorBox"): the colour swatch. It shows one colour
// in a button shape, is selected by a click (deselecting its sibling
// swatches), is dragged onto another swatch or into a palette, and tells its
// owner and the script ("OnColorChanged") when its colour changes. A click
// with Shift, Control or Alt starts the eyedropper: the box takes the colour
// of the screen pixel under the pointer as it moves, until the next click.
#pragma once

#include <cstdint>

#include "engine/platform/sizable.h"
#include "engine/ui/controls/paint/colour_boxes.h"

class ImageStruct;

// The kind tag (ObjTag2) of colour boxes.
constexpr unsigned long kKindColorBox = 211;

// Action codes of colour boxes.
enum ColorBoxAction : unsigned short {
  kColorChanged = 3,
  kColorSelected = 11,
  kColorDropped = 23,
  kColorPickMoved = 24,  // the eyedropper took a colour; no script event yet
};

// Shapes drawn as a text-colour sample.
constexpr uint16_t kShapeText = 24;
constexpr uint16_t kShapeTextDeco = 25;

class ColorBox : public Sizable {
 public:
  ColorBox(unsigned long classId, const char* name, NamedObject* parent);
  // Of the script class "ColorBox".
  ColorBox(const char* name, NamedObject* parent);

  unsigned long ObjTag2() override { return kKindColorBox; }
  WH MySize() override;
  WH DefaSize() override;
  RGBA GetRGBA() override { return color; }
  void WhenAttributeChanged(void* member) override;
  bool AcceptAtNormal(NamedObject* object) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;
  unsigned short DragReason() override;
  unsigned long DragStyle() override;
  void DrawWhenStartDrag(XY& position, unsigned long style) override;
  void DrawWhenDrag(XY& position, unsigned long style) override;
  void DrawWhenEndDrag(XY& position, unsigned long style) override;
  NamedObject* GetCursor() override;
  unsigned char Selected(unsigned char update) override;
  unsigned char Deselected(unsigned char update) override;
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  char* GetRegiterString() override;
  void SetRegiterString(const char* text, unsigned char update) override;

  // Selects the box and deselects its sibling boxes; with `notify` the
  // parent hears kColorSelected.
  void SelectBox(bool notify);
  // Takes red, green and blue of a 0x00BBGGRR screen colour, alpha 255.
  void SetPickedColor(uint32_t screenColour);
  // The colour becomes `colour`; the parent hears kColorChanged and the
  // script "OnColorChanged".
  void ChangeColor(RGBA colour);
  // Opens the colour dialogue on the box (a double click); on OK the
  // parent and the script hear the change, else the old colour returns.
  void EditInDialogue();

  RGBA color{0, 0, 0, 255};
  uint16_t shape = 1;         // the enum "Shape"; "Rect"
  uint16_t border_style = 3;  // the enum "BorderStyle"; "Emboss"
  uint8_t alpha_editable = 1;
  // A picture the colour dialogue offers to pick colours from.
  ImageStruct* source_image = nullptr;  // not owned

 private:
  void TellParent(unsigned short code);
  // The parent hears kColorChanged, then the script "OnColorChanged".
  void AnnounceColourChange();
  // Asks "@DelConfirm" and on "Yes" leaves the palette.
  void AskToDelete();
  void StartPicking();
  void EndPicking();
  void PickUnderPointer();
  // Black on light colours, white on dark ones.
  uint32_t ContrastColour() const;
  void DrawTransparentShare(const XY& at, const WH& size);
  // The window's own picture returns where the dragged swatch was painted.
  void PutBackUnderDrag();
  bool InPalette() const;

  uint32_t pick_options_ = 0;  // kPicking, kPickArmed
  CoveredPixels under_drag_;   // what the dragged copy covers
};
