// The largest and the smallest value of a growing window (script classes
// "MaxFilter" and "MinFilter"): the attribute radius counts passes of a
// 3 x 3 window over the working buffer, whose edge ring keeps the pixels
// around the area, so n passes give each pixel the extreme of the
// (2n + 1) x (2n + 1) window around it within the buffer. The passes are
// worked out at once, a row and then a column at a time, with running
// extremes over blocks of the window's width, so the cost does not grow
// with the window.
#pragma once

#include "engine/platform/image/modifiers/window_modifier.h"

class ExtremeFilter : public WindowPixelKernel<ExtremeFilter> {
 public:
  ExtremeFilter(unsigned long classId, const char* name, NamedObject* parent, bool minimum);

  bool StartModify() override;
  // The buffer and a second one of the same size.
  bool CreateWindowBuffer() override;
  // Every pass from the buffer into the second buffer, which then becomes
  // the buffer.
  void WalkWindow(int argument, ImageInBlocks* coverage) override;
  // The buffer mixed into the picture by each pixel's weight.
  void EndModify() override;
  void WindowKernel(int argument);

  // The number of 3 x 3 passes (attribute "radius").
  int passes = 3;
  int passesLeft = 0;
  PixelBlock secondBuffer;

 private:
  bool minimum_;
};

class MaxFilter : public ExtremeFilter {
 public:
  MaxFilter(const char* name, NamedObject* parent);
  MaxFilter(unsigned long classId, const char* name, NamedObject* parent);
};

class MinFilter : public ExtremeFilter {
 public:
  MinFilter(const char* name, NamedObject* parent);
  MinFilter(unsigned long classId, const char* name, NamedObject* parent);
};

// Register "MaxFilter" and "MinFilter" under "ImageModifier".
void InitializeMaxFilterClass(ObjClass* modifierClass);
void InitializeMinFilterClass(ObjClass* modifierClass);
