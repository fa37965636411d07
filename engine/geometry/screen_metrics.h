// The display metrics that geometric scalars and pixel conversions resolve
// against: screen size, resolution, the pixel lengths in inches, the display
// scale of the screen drawing context, the task bar and the scalar unit shown
// to users. One record per process, filled from the display at start-up (the
// headless display until a window system fills it) and read by geometry code
// on any thread; it is replaced only while no worker runs geometry.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"

// The unit in which plain geometric scalars are shown to users.
enum class ScalarUnit : int32_t { Inch = 0, Millimeter = 1, Pixel = 2, Point = 3, Centimeter = 4 };

enum class TaskBarEdge : int32_t { Left = 0, Top = 1, Right = 2, Bottom = 3 };

// The desktop's task bar (or panel) as the window system reports it.
struct TaskBar {
  static constexpr uint32_t kAutoHide = 1;
  static constexpr uint32_t kAlwaysOnTop = 2;

  bool found = false;  // the position query succeeded
  uint32_t state = 0;  // kAutoHide, kAlwaysOnTop
  TaskBarEdge edge = TaskBarEdge::Bottom;
  RECT bounds{0, 0, 0, 0};  // in screen pixels
};

constexpr int kPixelUnitCount = 12;

struct ScreenMetrics {
  int32_t screenWidth = 0;   // pixels
  int32_t screenHeight = 0;  // pixels
  float pixelsPerInchX = 0;
  float pixelsPerInchY = 0;
  // Inches per screen pixel (1 / pixelsPerInchX); serves both axes.
  float pixelSize = 0;
  // The lengths of 1 to 12 screen pixels in inches; entry 0 is the unit of
  // the pixel band of geometric scalars and the snapping grid.
  float pixelUnit[kPixelUnitCount] = {};
  // Display scale of the screen drawing context (1 unless the application zooms).
  float scaleX = 1;
  float scaleY = 1;
  ScalarUnit scalarUnit = ScalarUnit::Pixel;
  TaskBar taskBar;
  // The rectangle of a dockable frame being dragged; its x and y widen the
  // snapping of scale handles while a drag is on, 0 otherwise.
  XYWH dockDragRect = zeroRect;
  // The current 2D transform of the screen drawing context's device, or
  // null; asked by pen widths. Installed by the drawing layer.
  const Matrix3* (*currentTransform)() = nullptr;

  // Metrics of a display of the given size and resolution, with the derived
  // pixel lengths; a resolution of zero or less counts as 96.
  static ScreenMetrics FromDisplay(int32_t width, int32_t height, float dpiX, float dpiY);

  // A length in inches as whole device pixels through the screen drawing
  // context: scale × pitch × length, rounded half away from zero.
  int32_t PixelX(float length) const;
  int32_t PixelY(float length) const;
};

// The headless display: 1024 × 768 pixels at 96 dots per inch.
constexpr int32_t kHeadlessScreenWidth = 1024;
constexpr int32_t kHeadlessScreenHeight = 768;
constexpr float kDefaultDpi = 96.0f;

const ScreenMetrics& GetScreenMetrics();
void SetScreenMetrics(const ScreenMetrics& metrics);
// Counts the calls of SetScreenMetrics: values resolved from the metrics
// are stale once it moved.
uint64_t ScreenMetricsGeneration();

// A double as a 32-bit integer rounded half away from zero, saturated at the
// ends of the range; not-a-number gives 0.
int32_t RoundToInt32(double value);
