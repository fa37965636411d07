// The display facts the application context keeps: screen size, colour
// depth, resolution and refresh rate, the scale unit (the length of one
// screen pixel in logical units) with its multiples, and the system's window
// text colour. LoadDisplayMetrics reads them from the display at start-up and
// again after the display changed.
#pragma once

#include <cstdint>
#include <memory>

class PlatformContext;
class WinDrawGC;
namespace os {
class Display;
}

constexpr int kUnitMultipleCount = 12;

struct DisplayMetrics {
  int screenWidth = 0;   // pixels
  int screenHeight = 0;  // pixels
  uint32_t windowTextColor = 0;
  int bitsPerPixel = 0;
  // Palette facts of an indexed display; 0 on true-colour screens.
  int reservedPaletteEntries = 0;
  int paletteSize = 0;
  float pixelsPerInchX = 0;
  float pixelsPerInchY = 0;
  int refreshRate = 0;  // per second, 0 when unknown
  // The longest time between the two presses of a double click.
  uint32_t doubleClickMs = 500;
  // u = 1 / pixelsPerInchX, and u, 2u ... 12u.
  float unit = 0;
  float unitMultiples[kUnitMultipleCount] = {};
  // Two lengths of 32u and two of u for the interface's spacing.
  float longLengths[2] = {};
  float shortLengths[2] = {};
};

// The metrics of `display`; without one, those of the headless screen.
DisplayMetrics ReadDisplayMetrics(os::Display* display);

// Fills the context's display metrics (and the engine-wide screen metrics
// that geometry resolves against) from its display, the headless screen
// without one. When `drawGC` already holds a graphics context (the display
// changed), it is replaced by a new one at the new resolution, the main
// window is limited to the new screen, and the new context gets a back
// buffer of the screen's size.
void LoadDisplayMetrics(PlatformContext& context, std::unique_ptr<WinDrawGC>& drawGC);
