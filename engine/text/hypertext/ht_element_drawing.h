// How the elements of a hypertext look and draw: the font, text colour and
// decoration of an element, and the drawing of its text with them.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/text/hypertext/ht_elements.h"

class FontNode;

struct HTElementLook {
  FontNode* font = nullptr;
  uint32_t colour = 0;
  uint32_t deco = 0;
  uint32_t decoColour = 0;
  float decoInset = 0;  // the width of the decoration lines
};

// The element's look: linked text takes the hypertext's link colour and
// decoration; other text its style's, else its paragraph's, else the
// hypertext's or its holder's colour.
HTElementLook LookOfElement(HTElement& element);

// Draws the decoration lines of the box inside its corners moved in by
// `inset` (and one pixel more on the right and bottom); nothing when the
// decoration has no lines.
void DrawHTDecoration(XY topLeft, XY bottomRight, float inset, uint32_t deco, uint32_t colour);

// Draws `length` bytes of text with the element's look at `at`, decorated.
void DrawHTElementText(HTElement& element, XY at, const char* text, int length);
