/*
 * Gives the controls their drawing calls, standard colours and pixel lengths, all tied to the
 * drawing context that is current at the moment of the call. The drawing functions look up the
 * device anew and do nothing when there is none, so callers need no check of their own. Some take
 * a colour, while the plain arc and pie rely on the pen and brush set on the device beforehand.
 */
#include "engine/ui/controls/paint/paint_device.h"

#include <algorithm>

#include "engine/app/app_colors.h"
#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"

namespace {

// The colour table's entry, else the colour it holds by default.
uint32_t StandardPaintColour(int entry, uint32_t fallback) {
  // A table value of 0 counts as unset, just like a missing application context, so the fallback
  // applies in both cases. The entry is not range-checked and must be a valid index of the table.
  const uint32_t colour = g_appContext ? g_appContext->colorTable[entry] : 0;
  return colour ? colour : fallback;
}

}  // namespace

DrawDeviceInterface* CurrentPaintDevice() { return CurrentDrawGC().GetDrawDevice(); }

float PixelLength(int n) {
  const ScreenMetrics& metrics = GetScreenMetrics();
  // Lengths outside the table are clamped, so 0 or a negative n still gives one pixel and a large
  // n gives the longest entry.
  const int index = std::clamp(n, 1, kPixelUnitCount) - 1;
  if (metrics.pixelUnit[index] > 0) return metrics.pixelUnit[index];
  // Used while the metrics hold no unit for this length: at a pitch of 96, n = 3 gives 3 / 96 =
  // 0.03125. The horizontal pitch serves both directions.
  return float(index + 1) / CurrentDrawGC().logicalPitchX;
}

uint32_t PaintBlack() { return StandardPaintColour(kStdBlack, AllocColor(0, 0, 0)); }
uint32_t PaintWhite() { return StandardPaintColour(kStdWhite, AllocColor(255, 255, 255)); }
uint32_t PaintLightGrey() { return StandardPaintColour(kStdLightGray, AllocColor(229, 229, 229)); }
uint32_t PaintSilver() { return StandardPaintColour(kStdGray, AllocColor(192, 192, 192)); }
uint32_t PaintDimGrey() { return StandardPaintColour(kStdDimGray, AllocColor(102, 102, 102)); }
uint32_t PaintGrey(uint8_t level) { return AllocColor(level, level, level); }

// The top byte is ignored, so 0xFF102030 and 0x00102030 count as the same colour.
bool SamePaintColour(uint32_t a, uint32_t b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }

// The weights add up to 10, so a grey keeps its own level; red 255, green 255, blue 128 gives 2296
// / 10, cut to 229.
int ColourBrightness(uint32_t colour) {
  uint32_t r, g, b;
  DecomposeColor(colour, r, g, b);
  return int((3 * r + 5 * g + 2 * b) / 10);
}

// Goes to the integer device pixel and back, so positions that fall in the same pixel give the
// same result.
float SnapToPixelsX(float v) { return GEO_SCALAR_X(int32_t(CurrentDrawGC().PixelX(v))); }
float SnapToPixelsY(float v) { return GEO_SCALAR_Y(int32_t(CurrentDrawGC().PixelY(v))); }

void DrawPenLineOnDevice(float x1, float y1, float x2, float y2, float width, uint32_t colour) {
  if (DrawDeviceInterface* device = CurrentPaintDevice()) device->DrawLine(x1, y1, x2, y2, width, colour);
}

void DrawPixelLineOnDevice(float x1, float y1, float x2, float y2, uint32_t colour) {
  DrawPenLineOnDevice(x1, y1, x2, y2, PixelLength(1), colour);
}

void DrawWaveLineOnDevice(float x1, float y1, float x2, float y2, float width, uint32_t colour) {
  if (DrawDeviceInterface* device = CurrentPaintDevice()) device->DrawZigzagLine(x1, y1, x2, y2, width, colour);
}

void DrawPolylineOnDevice(float x, float y, const XY* points, int count, float width, uint32_t colour) {
  if (DrawDeviceInterface* device = CurrentPaintDevice()) device->DrawPolyline(x, y, points, count, width, colour);
}

void DrawPolygonOutlineOnDevice(float x, float y, const XY* points, int count, float width, uint32_t colour) {
  if (DrawDeviceInterface* device = CurrentPaintDevice())
    device->DrawPolygonFrame(x, y, points, count, width, colour);
}

void DrawDeviceRectFrame(float x, float y, float w, float h, uint32_t colour) {
  if (DrawDeviceInterface* device = CurrentPaintDevice()) device->DrawRectFrame(x, y, w, h, colour, PixelLength(1));
}

void FillCurrentDeviceRect(float x, float y, float w, float h, uint32_t colour) {
  if (DrawDeviceInterface* device = CurrentPaintDevice()) {
    // FillRect takes no colour, so it has to be set on the device first. Pen and brush keep this
    // colour afterwards, which later calls without a colour will pick up.
    SetPaintPenAndBrush(colour, colour);
    device->FillRect(x, y, w, h);
  }
}

void FillPolygonOnDevice(float x, float y, const XY* points, int count, uint32_t colour) {
  if (DrawDeviceInterface* device = CurrentPaintDevice()) {
    SetPaintPenAndBrush(colour, colour);
    device->FillPolygon(x, y, points, count);
  }
}

// Takes neither width nor colour: call SetPaintPenAndBrush first, or use DrawPenArcOnDevice, which
// passes both along.
void DrawArcOnDevice(float x, float y, float w, float h, int start, int sweep) {
  if (DrawDeviceInterface* device = CurrentPaintDevice()) device->DrawArc(x, y, w, h, start, sweep);
}

void DrawPenArcOnDevice(float x, float y, float w, float h, float width, uint32_t colour, int start, int sweep) {
  if (DrawDeviceInterface* device = CurrentPaintDevice()) device->DrawArc(x, y, w, h, width, colour, start, sweep);
}

void FillPieOnDevice(float x, float y, float w, float h, int start, int sweep) {
  if (DrawDeviceInterface* device = CurrentPaintDevice()) device->FillPie(x, y, w, h, start, sweep);
}

void FillColorPieOnDevice(float x, float y, float w, float h, uint32_t colour, int start, int sweep) {
  if (DrawDeviceInterface* device = CurrentPaintDevice()) {
    SetPaintPenAndBrush(colour, colour);
    device->FillPie(x, y, w, h, start, sweep);
  }
}

void SetPaintPenAndBrush(uint32_t pen, uint32_t brush) {
  if (DrawDeviceInterface* device = CurrentPaintDevice()) {
    // The cast cuts fractions off, so a thickness of 0.75 would become 0; the maximum keeps the
    // pen at least 1 wide.
    device->SetPen(0, std::max(1, int(ActualThickness(PixelLength(1)))), pen);
    device->SetBrush(0, nullptr, brush);
  }
}
