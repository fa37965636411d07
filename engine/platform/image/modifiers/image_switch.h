// Filters for making tiles. Switch exchanges the halves of the area (left
// with right, top with bottom, or both) so that the former edges meet in
// the middle; ImageWeld blends each edge of the area with the opposite
// edge over a border so that the picture repeats without seams. Both
// rewrite the whole area, whatever the weights.
#pragma once

#include <cstdint>

#include "engine/platform/image/modifiers/image_modifier.h"

enum SwitchMode : uint16_t { kSwitchLeftRight = 0, kSwitchTopDown = 1, kSwitchCross = 2 };

class Switch : public ImageModifier {
 public:
  Switch(const char* name, NamedObject* parent);
  Switch(unsigned long classId, const char* name, NamedObject* parent);

  bool IsAreaDependent() override { return true; }
  bool NeedCopy() override { return true; }
  // Rolls the columns (LeftRight, Cross) and then the rows (TopDown,
  // Cross) by half the area, the larger half first on odd sizes.
  void Modify(ImageInBlocks* coverage) override;

  uint16_t mode = kSwitchLeftRight;

 private:
  void SwitchColumns();
  void SwitchRows();
};

class ImageWeld : public ImageModifier {
 public:
  ImageWeld(const char* name, NamedObject* parent);
  ImageWeld(unsigned long classId, const char* name, NamedObject* parent);

  bool IsAreaDependent() override { return true; }
  bool NeedCopy() override { return true; }
  void Modify(ImageInBlocks* coverage) override;

  uint16_t mode = kSwitchLeftRight;
  int border = 10;

 private:
  // Pixel (r, c) from the saved copy mixed with the saved copy's (mr, mc).
  void MixWithMirror(int r, int c, int mr, int mc, int weight);
  void WeldColumns(int border);
  void WeldRows(int border);
};

// "Switch" and "ImageWeld" under "ImageModifier", with the enumeration
// "SwitchMode" they share.
void InitializeSwitchClass(ObjClass* modifierClass);
void InitializeWeldClass(ObjClass* modifierClass);
