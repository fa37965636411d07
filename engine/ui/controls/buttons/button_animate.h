// ButtonAnimate (script class "Button"): the image button. It shows one of
// three drawables (idle or disabled, focused, pressed or on), plays a
// key-point animation and a sound when it gains or loses the focus and
// when it is pressed or released, and places its images inside its shape.
#pragma once

#include <cstdint>

#include "engine/ui/controls/buttons/drawing_button.h"

class ButtonAnimate : public DrawingButton {
 public:
  ButtonAnimate(unsigned long classId, const char* name, NamedObject* parent);

  // The natural size of the active, else focus, else gray image.
  virtual WH ImageSize();
  // Where an image stands centred in the button.
  virtual XY ImagePosition(NamedDrawingObject* image);
  // The image to show now; the other two are hidden.
  virtual NamedDrawingObject* GetImage();
  void ResetButtonImage() override;

  // ---- Effects
  void GetFocus() override;
  void LoseFocus() override;
  void ButtonPress() override;
  void ButtonRelease() override;

  // ---- Object side
  void Initialize() override;
  void BeforeChildClearance() override;
  void WhenAttributeChanged(void* member) override;
  bool ConfigureChildren(void* unused) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  NamedObject* IsAnimateObj(List<NamedObject*>& out) override;

  // ---- Drawable side
  bool SetText(const char* text, unsigned char redraw) override;
  RGBA GetRGBA() override;
  void SetFillColor(const RGBA& color, bool changeAlpha) override;
  using DrawingButton::DrawSelf;
  void DrawSelf(XY& at, WH& size) override;
  bool IsTransparent() override;
  float TopMargin() override { return contentOffset.y; }
  float LeftMargin() override { return contentOffset.x; }
  void PickHit(ObjectTreeList& list, const os::Region& region, NamedDrawingObject* stopAt, const XY* offset,
               const Matrix3* matrix) override;
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;
  WH DefaChildrenSize() override;
  WH DefaSize() override;
  bool SizeConfigure(float w, float h, unsigned char force) override;

  NamedDrawingObject* gray_image = nullptr;    // referenced
  NamedDrawingObject* focus_image = nullptr;   // referenced
  NamedDrawingObject* active_image = nullptr;  // referenced
  uint32_t bkg_color = 0;
  NamedObject* grab_animation = nullptr;  // referenced
  NamedObject* lose_animation = nullptr;
  NamedObject* press_animation = nullptr;
  NamedObject* release_animation = nullptr;
  NamedObject* grab_sound = nullptr;  // referenced
  NamedObject* lose_sound = nullptr;
  NamedObject* press_sound = nullptr;
  NamedObject* release_sound = nullptr;
  XY contentOffset{0, 0};

 private:
  // Set while the images are asked for their default size: an image that
  // asks the button back gets the fallback size instead of a loop.
  bool askingImages_ = false;
  NamedDrawingObject** ImageSlots(int i);
  NamedObject** ReferenceSlot(int i);
  // The button's own pair, else the owners' (found from the parent).
  void FocusSoundPair(NamedObject*& lose, NamedObject*& grab);
  void PressSoundPair(NamedObject*& press, NamedObject*& release);
  void SwitchAnimations(NamedObject* ending, NamedObject* starting);
  void RedrawForFocusAnimation(NamedObject* animation);
  void PlaceImage(NamedDrawingObject* image, const XY& boxAt, const WH& box);
};
