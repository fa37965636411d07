// The script side of image objects: the enumerations "MaskBlendMode" and
// "BlendMode", the class "Image" (under "Drawable") with its attributes
// and native methods, and the animated image "AnimateImage" under it.
#pragma once

// Registers them in this order; a second call changes nothing.
void InitializeImageObjectClasses();
