// ButtonIcon (script class "ButtonIcon"): a button that shows a named
// picture in the middle of its shape, with pictures of its own for the on
// and the disabled look.
#pragma once

#include <cstdint>

#include "engine/ui/controls/buttons/drawing_button.h"

class BitmapSpec;

class ButtonIcon : public DrawingButton {
 public:
  ButtonIcon(unsigned long classId, const char* name, NamedObject* parent);

  // Look the picture up in the application's icon library; a name that
  // is not there changes nothing and is logged.
  void SetFocusIcon(const char* name);
  void SetActiveIcon(const char* name);
  void SetGrayIcon(const char* name);
  // A picture name: it becomes the focus icon when found and new.
  bool SetText(const char* name, unsigned char redraw) override;
  // The picture of the current look; a disabled button without a gray
  // picture takes the library's "g<name>" of its focus picture.
  virtual BitmapSpec* GetIcon();

  unsigned long GetBackgroundColor(unsigned char inherit) override;
  RGBA GetRGBA() override;
  void SetFillColor(const RGBA& color, bool changeAlpha) override;
  using DrawingButton::DrawSelf;
  void DrawSelf(XY& at, WH& size) override;
  // The icon's size (16 pixels square without one) with the shape's room.
  WH DefaSize() override;
  // An unusable width or height takes the default size.
  bool ConfigureChildren(void* unused) override;

  BitmapSpec* focus_icon = nullptr;   // not owned
  BitmapSpec* active_icon = nullptr;  // not owned
  BitmapSpec* gray_icon = nullptr;    // not owned
  uint32_t bkg_color = 0;             // 0 inherit, 1 the interface style's

 protected:
  // The enter-actor outline of a "Push" button of a dialogue.
  void DrawEnterActorOutline(const XY& at, const WH& size);
  // Draws the picture at its natural size in the middle of the box.
  static void DrawIconInBox(BitmapSpec* icon, const XY& at, const WH& box, bool disabled);
  // The face colour the shape is painted with.
  uint32_t FaceColour();

 private:
  BitmapSpec* LookUpIcon(const char* name, bool logMissing);
};
