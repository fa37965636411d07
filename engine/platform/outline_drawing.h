// How an outline is drawn with a stroke-and-fill style. Opaque fills and
// thin opaque pens go through the device's paths (Cairo's geometric pens,
// dashes, hatches and patterns); lit or calligraphic GDI-style pens draw
// segment by segment; everything else (dashed, smoothed, calligraphic or lit
// thin pens, translucent fills) takes the general case: OpenGL lines into
// the device's picture, or OpenGL polygons between the side points for pens
// wider than five pixels.
#pragma once

#include <optional>

#include "engine/platform/draw/stroke_and_fill_style.h"

// Bits of the drawing-mode word.
enum OutlineDrawFlag : unsigned long {
  kOutlineXorFeedback = 0x08,   // a one-pixel exclusive-or line, no fill
  kOutlineCopyFeedback = 0x10,  // a line in the shape's colours, no fill
  kOutlineDashFeedback = 0x20,
  kOutlinePenBehind = 0x80,
  kOutlineDashDotFeedback = 0x100,
  kOutlineDotFeedback = 0x200,
};

enum class OutlineRoad {
  kPath,              // the device's path operations
  kVariableWidthPen,  // segment by segment with the device's pens, fill by path
  kGeneral,           // OpenGL pens and blended fills
};

// The path operations of the path road, in order.
enum class OutlinePathSteps { kStrokeAndFill, kStrokeThenFill, kFillThenStroke, kFill, kStroke };

enum class OutlinePen { kThickStroke, kThinGL };

// The road for a style whose pen is `pixelWidth` device pixels wide.
OutlineRoad ChooseOutlineRoad(const StrokeAndFillStyle& style, long pixelWidth, bool penBehind);
// The path operations of a plain pen; none when the pen or fill is
// translucent (the general case).
std::optional<OutlinePathSteps> PlainPathSteps(const StrokeAndFillStyle& style, bool penBehind);
// The pen of the general case for a pen `width` logical units wide, the
// device's transform stretching it by `scaleFactor`; `pixelLength` is the
// logical length of one device pixel.
OutlinePen ChooseGeneralPen(const StrokeAndFillStyle& style, float width, float scaleFactor, float pixelLength);
// The width of a calligraphic pen on the segment (dx, dy).
float CalligraphicWidth(const StrokeAndFillStyle& style, float width, float dx, float dy);
