// Registration of the script classes of the image modifiers.
#pragma once

// "ImageModifier" under "Object" and "ImageModifierGroup" under it.
void InitializeImageModifierBaseClass();
// The filter classes built so far: "ImageBrightContrast".
void InitializeImageModifierClasses();
