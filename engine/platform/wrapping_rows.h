// Placing objects side by side in rows that wrap: the layout of a
// container's children and of the windows a wrapping application gathers.
#pragma once

#include <span>

class NamedDrawingObject;

// Places each object in turn at the next place of its row (its
// PositionConfigure) and leaves `gap` after it; a row ends once its next
// place lies at `width` or beyond, and the next row starts `gap` below the
// tallest object of the ended one.
void PlaceInWrappingRows(std::span<NamedDrawingObject* const> objects, float width, float gap);
