// The script classes of the animators and modifiers: the set
// "AnimateStyle", the set "ModifierStyle", the enumerations of the flashing
// animator, then "AnimateObject", "AnimateFlashing", "Modifier",
// "ModifierGroup" and the transform modifiers; each modifier class is made
// by name. The modified outline ("OutlineModified", "OutlineTrans")
// registers with the outlines.
#pragma once

void InitializeModifierClasses();
// "OutlineModified" and its second name "OutlineTrans", once the outline
// classes are there.
void InitializeModifiedOutlineClasses();
