// The script classes of the colour field, the colour pad, the colour
// dialogue and the colour widgets: the enum "ColorInputMode" and
// "ColorInput", "ColorPad", the dialogue's "ColorDisplayMode",
// "ColorDialogSettings" and "ColorDialog", then the widgets "ColorSlider",
// "Gradient", "ColorSpectrumSlider", "ColorPickBox" and "ColorScale".
#pragma once

// Registers the enum, the field, the pad and the dialogue, then the
// widgets; once, after "Sizable", "Scale", "MultiThumbSlider", "ColorBox",
// "UpDownInput" and "CompositeSettings".
void InitializeColorDialogueClasses();
void InitializeColorWidgetClasses();
