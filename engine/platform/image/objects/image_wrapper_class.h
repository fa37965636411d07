#pragma once

// Registers, under "Image", the generated images "ImageDynamic" and
// "ImageTurbu" (with the set "ImageTurbuStyle") and the glass image
// "ImageGlass".
void InitializeImageWrapperClasses();
