// Copies and blends of evolving values, used when shapes, strokes and fills
// are copied or made in between. Each first frees the destination's lists
// (values and spacings, or colours and distribution). The side with more
// values leads a blend: its spacing sets where the other side is sampled.
#pragma once

#include "engine/core/geo_types.h"
#include "engine/script/types/evolvement.h"

void CopyFloatEvolvement(FloatEvolvement& dst, const FloatEvolvement& src);
void CopyAngleEvolvement(AngleEvolvement& dst, const AngleEvolvement& src);
void CopyColorEvolvement(ColorEvolvement& dst, const ColorEvolvement& src);
// dst between a (t = 0) and b (t = 1).
void BlendFloatEvolvement(FloatEvolvement& dst, FloatEvolvement& a, FloatEvolvement& b, float t);
void BlendAngleEvolvement(AngleEvolvement& dst, AngleEvolvement& a, AngleEvolvement& b, float t);
void BlendColorEvolvement(ColorEvolvement& dst, ColorEvolvement& a, ColorEvolvement& b, float t);
// Each colour of src moved toward `colour` by t; nothing when src has none.
void TintColorEvolvement(ColorEvolvement& dst, const ColorEvolvement& src, RGBA colour, float t);
