// The points of a contour outline: the base outline's points moved sideways
// by the contour's distance become the control points of the contour's
// line, with the loops of a flat result cut away.
#pragma once

class Outline;
class OutlineCurveLine;

// Nothing when the base has no points.
void ContourPoints(float distance, Outline& base, OutlineCurveLine& result);
