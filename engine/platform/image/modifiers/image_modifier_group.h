// A modifier whose child modifiers run one after another, in child order,
// on the same lent picture and area, under the group's pressure, flags and
// stop record.
#pragma once

#include "engine/platform/image/modifiers/image_modifier.h"

class ImageModifierGroup : public ImageModifier {
 public:
  ImageModifierGroup(const char* name, NamedObject* parent);
  ImageModifierGroup(unsigned long classId, const char* name, NamedObject* parent);

  // Lends the picture to the group and to every child; true.
  bool SetImagePixels(uint8_t* pixels, ImageInBlocks* copy, int width, int height, int x, int y, int w, int h,
                      bool bottomUp, const RGBA* weights, int weightWidth, int weightHeight, const uint8_t* mask,
                      uint8_t extraFlag, int pixelFormat) override;
  // Each child in turn; from the second on, a child that needs a copy sees
  // a snapshot of the picture as the children before it left it. A stop
  // request ends the pass between two children.
  void Modify(ImageInBlocks* coverage) override;
  // Each child's picture is the input of the next; `out` stays as passed
  // without children.
  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  bool IsAreaDependent() override;

  ImageModifier* FirstModifier();
  ImageModifier* NextModifier(ImageModifier* child);

 private:
  // Hands the group's settings for the pass to the child.
  void Instruct(ImageModifier* child) const;
  // The lent picture is the group's own (not another pass's leftovers).
  bool lent_ = false;
};

// Registers "ImageModifierGroup" under "ImageModifier".
void InitializeModifierGroupClass(ObjClass* modifierClass);
