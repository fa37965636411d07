// The background shapes of buttons: the room a shape needs around the
// content, the interface style's pictures of the shapes and the pieces
// they are drawn from.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"

class BitmapSpec;
class DrawingButton;
class NamedDrawingObject;
class NamedObject;

// Values of the enum "Shape" (and the numbers native code uses) that the
// buttons tell apart.
enum ButtonShapeKind : uint16_t {
  kButtonShapeNone = 0,
  kButtonShapeRect = 1,
  kButtonShapeRound = 2,
  kButtonShapePlainRect = 3,
  kButtonShapeOvalRect = 4,
  kButtonShapeRhombus = 9,
  kButtonShapeTopTag = 11,
  kButtonShapeBottomTag = 12,
  kButtonShapeLeftTag = 13,
  kButtonShapeRightTag = 14,
  kButtonShapePush = 17,
  kButtonShapeRadio = 24,
  kButtonShapeLast = 32,
};

// The horizontal and vertical inset the shape needs around the content of
// a button of that size.
void GetShapeInsets(uint16_t shape, const WH& size, NamedObject* owner, float& dx, float& dy);
// Grows a content size by twice the insets.
void AddShapeMargins(uint16_t shape, WH& size, NamedObject* owner);

// The interface style's picture `index` of the owner's application; with
// the disabled paint flag its "index - 1" variant, else with the pressed
// flag its "index + 1" variant, where those exist. Null without picture
// `index`.
BitmapSpec* GetStateStyleImage(int index, unsigned paintFlags, NamedObject* owner);
// Picture "index - 1" for an off button, "index" for an on one; the other
// when that one is missing.
BitmapSpec* GetToggleStyleImage(int index, DrawingButton* button);

// A middle piece stretched between a start and an end piece of their own
// widths (heights); the middle alone covers what the missing ends leave.
void DrawThreePartBitmapH(BitmapSpec* middle, BitmapSpec* start, BitmapSpec* end, const XY& at, const WH& size);
// The middle alone over the whole rectangle when an end is missing.
void DrawThreePartBitmapV(BitmapSpec* middle, BitmapSpec* start, BitmapSpec* end, const XY& at, const WH& size);
// The picture stretched across the width with fixed ends of 4 pixels.
void DrawRectStyleImage(BitmapSpec* image, const XY& at, const WH& size);
