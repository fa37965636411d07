// The icons of objects: every object shows its class's icon, and a class
// shows its own (or the nearest one up its base classes). Drawables draw
// theirs through NamedDrawingObject::DrawIcon; these serve any object.
#pragma once

#include "engine/core/geo_types.h"

class NamedObject;

// Draws the object's class icon of that kind (kIconLarge, kIconOpen) at
// (x, y): at w x h when both are above 0 and differ from the icon's own
// size, else at its own size. Nothing when the class has no icon.
void DrawObjectIcon(NamedObject* object, float x, float y, unsigned long kind, float w, float h);

// The size of icons of that kind: 32 pixels square with kIconLarge, else 16,
// grown with the display's resolution beyond 96 dots per inch.
WH ObjectIconSize(unsigned long kind);
