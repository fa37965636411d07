// The script classes of the colour field and the colour widgets: the enum
// "ColorInputMode" and "ColorInput", then "ColorSlider", "Gradient",
// "ColorSpectrumSlider", "ColorPickBox" and "ColorScale".
#pragma once

// Registers the enum and the field, then the widgets; once, after
// "Sizable", "Scale" and "MultiThumbSlider".
void InitializeColorDialogueClasses();
void InitializeColorWidgetClasses();
