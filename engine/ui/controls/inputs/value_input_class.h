// The script types and classes of the value inputs, in this order: the
// tuple "SetValueInputName" (the entries of a "SetValueInput"), then
// "SetValueInput" and "ValueDisplay" (on "Frame"), "ColorBox" (on
// "Sizable"), "PaletteDisplay" (on "Frame"), "MultiThumbSlider" and the
// image input "ImageInput" (on "Sizable").
#pragma once

// Once, and only after "Frame", "Sizable" and "ButtonText".
void InitializeValueInputClasses();
