// The script classes of the colour widgets and the colour field: the enum
// "ColorInputMode", "ColorInput", then "Gradient", "ColorPickBox" and
// "ColorScale".
#pragma once

// Registers the enum and the field, then the widgets; once, after
// "Sizable" and "Scale".
void InitializeColorDialogueClasses();
void InitializeColorWidgetClasses();
