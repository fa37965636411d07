// The script types and classes of the value inputs: the tuple
// "SetValueInputName", then "SetValueInput" and "ValueDisplay" (on "Frame")
// and "PaletteDisplay" (on "Frame"), "MultiThumbSlider" and "ColorBox" (on
// "Sizable").
#pragma once

// Once, and only after "Frame" and "ButtonText".
void InitializeValueInputClasses();
