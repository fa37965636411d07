// Small drawn icons of file views: a page with a folded corner, the light
// yellow object page and a folder, open or closed.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"

// A page with its top right corner cut off; a style other than 0 also
// draws the fold.
void PaintFileIcon(XY at, WH size, uint32_t fill, int style);
// The page in light yellow, whatever the colour.
void PaintObjectIcon(XY at, WH size, uint32_t colour, int style);
// A folder with its tab; open 1 adds the open flap.
void PaintFileFolder(XY at, WH size, uint32_t fill, int open);
