// What the shading of pens (engine/geometry/pen_shading.h) reads of a
// stroke and fill style.
#pragma once

#include "engine/geometry/pen_shading.h"
#include "engine/platform/draw/stroke_and_fill_style.h"

PenShadeStyle PenShadeStyleOf(const StrokeAndFillStyle& style);
