// A small white bitmap device at 96 pixels per inch that the widget
// painters draw on while it lives, with the colours they use.
#pragma once

#include "engine/os/surface.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/win_draw_device.h"
#include "tests/platform/draw/draw_test_support.h"

struct PaintSurface {
  PaintSurface(int width, int height) : gc(&device) { device.CreateDeviceBitmap(width, height); }
  os::Color32 At(int x, int y) { return device.DeviceBitmap()->GetPixel(x, y); }
  const os::Surface& Bitmap() { return *device.DeviceBitmap(); }
  void Fill(os::Color32 c) { device.DeviceBitmap()->Fill(c); }

  WinDrawDevice device;
  DeviceGC gc;
};

inline os::Color32 Grey(uint8_t level) { return os::Color32::FromRGB(level, level, level); }
inline const os::Color32 kPaintWhite = Grey(255);
inline const os::Color32 kPaintBlack = Grey(0);
inline const os::Color32 kPaintLightGrey = Grey(229);
inline const os::Color32 kPaintSilver = Grey(192);
inline const os::Color32 kPaintDimGrey = Grey(102);
// A background none of the painters' colours takes.
inline const os::Color32 kGreen = os::Color32::FromRGB(0, 200, 0);

inline uint32_t GreyWord(uint8_t level) { return AllocColor(level, level, level); }

// Whether two surfaces of one size hold the same pixels.
inline bool SamePixels(const os::Surface& a, const os::Surface& b) {
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (!(a.GetPixel(x, y) == b.GetPixel(x, y))) return false;
  return true;
}

inline int CountNotWhite(const os::Surface& s) {
  int n = 0;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) n += !(s.GetPixel(x, y) == kPaintWhite);
  return n;
}
