// The side points outline drawing needs before it draws a thick pen.
#pragma once

#include "engine/geometry/pen_outline.h"

class Outline;

// Nothing when the outline has both sides already; otherwise its side
// points for a pen `width` wide (a width not above 0 is a fifth of a device
// pixel) in the outline's own units, which drawing scales by `scaleX`, with
// the pen's calligraphy and merging on. Nothing for a scale not above 0.
void EnsureSidePoints(Outline& outline, float width, float scaleX, PenShape pen);
