#pragma once

// Registers the image wrapper "ImageWrapper" (with the set "WrapperStyle")
// under "Drawable" and, under "Image", the generated images "ImageDynamic"
// and "ImageTurbu" (with the set "ImageTurbuStyle") and the glass image
// "ImageGlass".
void InitializeImageWrapperClasses();
