// One character of a font as vector outlines.
#pragma once

#include "engine/core/geo_types.h"

class FontNode;
class NamedObject;

// Builds one OutlineGroup under `parent` for every closed contour of the
// character's glyph, made of OutlineCurveLine and quadratic
// OutlineCurveBSpline curves, in logical units: x from the pen position, y
// down from the top of the cell (yUp false) or up from its bottom (yUp
// true), the base line at the font's Ascent from the top. `cell` receives
// the glyph's advance and the font's Height. Without a font or an outline
// nothing is made and `cell` is left as it was. Answers the number of groups
// made.
int GetTextoutline(unsigned character, FontNode* font, NamedObject* parent, unsigned char yUp, WH& cell);
