// The script classes of the animators and modifiers: the set
// "AnimateStyle", the set "ModifierStyle", the enumerations of the flashing
// animator, then "AnimateObject", "AnimateFlashing", "Modifier" and
// "ModifierGroup"; each modifier class is made by name.
#pragma once

void InitializeModifierClasses();
