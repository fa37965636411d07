#pragma once

// Registers the generated images "ImageDynamic" and "ImageTurbu" (with the
// set "ImageTurbuStyle") under "Image".
void InitializeImageWrapperClasses();
