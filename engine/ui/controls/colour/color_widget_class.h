// The script classes of the colour field and the colour widgets: the enum
// "ColorInputMode" and "ColorInput", then "ColorSlider", "Gradient",
// "ColorSpectrumSlider", "ColorPickBox" and "ColorScale"; the colour pad
// "ColorPad".
#pragma once

// Registers the enum and the field, then the widgets; once, after
// "Sizable", "Scale" and "MultiThumbSlider".
void InitializeColorDialogueClasses();
void InitializeColorWidgetClasses();
// Registers "ColorPad"; once, after "Frame", "ColorBox" and "UpDownInput".
void InitializeColorPadClass();
