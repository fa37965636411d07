// The script side of image objects: the enumerations "MaskBlendMode" and
// "BlendMode" and the class "Image" (under "Drawable") with its attributes
// and native methods.
#pragma once

// Registers them in this order; a second call changes nothing.
void InitializeImageObjectClasses();
