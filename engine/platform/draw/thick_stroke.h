// Thick pens as filled polygons: the two side-point streams of a stroke
// (its left and right borders, already mitred and widened by the pen
// outline) become a quad strip (Miter corners) or one polygon a segment
// with Bevel or Round joins between them, and open strokes get caps. The
// pieces are built first, as plain geometry, and then drawn with OpenGL.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/geometry/sub_stream.h"
#include "engine/platform/draw/stroke_and_fill_style.h"

enum class StrokePieceKind { kQuadStrip, kPolygon, kTriangleFan, kLineStrip, kLines };

struct StrokeVertex {
  XY point;
  RGBA colour;
};

// A run of `count` vertices from `first` of the stroke's vertices.
struct StrokePiece {
  StrokePieceKind kind;
  uint32_t first;
  uint32_t count;
};

// The pieces of a stroke over one array of vertices, kept by the caller
// from one stroke to the next.
struct StrokePieces {
  std::vector<StrokeVertex> vertices;
  std::vector<StrokePiece> pieces;

  std::span<const StrokeVertex> VerticesOf(const StrokePiece& piece) const {
    return std::span<const StrokeVertex>(vertices).subspan(piece.first, piece.count);
  }
};

struct ThickStrokeInput {
  // One pair of side points a point of the drawn range, as many left as
  // right.
  std::span<const XY> left;
  std::span<const XY> right;
  // The first and last points of the whole path (they decide whether it
  // is open) and its directions there (for the light on the caps).
  XY pathStart;
  XY pathEnd;
  XY startDirection;
  XY endDirection;
};

// The pieces of the stroke in drawing order, in place of what `out` held;
// none for fewer than two points or without a pen colour.
void BuildThickStroke(const StrokeAndFillStyle& style, const ThickStrokeInput& input, StrokePieces& out);

// Points agree when both coordinates differ by less than 0.001.
bool NearlyAt(XY a, XY b);
